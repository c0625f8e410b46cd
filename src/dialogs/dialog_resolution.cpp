/*
 * Lets the player pick a display size from the engine's list and applies the pick.
 * SelectResolution saves the screen area it will cover, draws the shadow and hands the sizes to
 * chooseResolution, whose event loop returns the accepted size, or 0 x 0 for none. The resize
 * comes after that loop has ended, so the positions worked out from the display's size hold for as
 * long as the window runs. ResolutionList reports an accepting click through a flag, which the
 * loop reads after passing events to the list.
 */
#include "dialog_resolution.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "agg_image.h"
#include "cursor.h"
#include "dialog.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "interface_list.h"
#include "localevent.h"
#include "logging.h"
#include "math_base.h"
#include "program_icon.h"
#include "screen.h"
#include "text.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_dialog.h"
#include "ui_scrollbar.h"
#include "ui_text.h"

namespace {
    // Both the slider's length and the number of rows the list shows come from this count, so the
    // two agree.
    constexpr int32_t resolutionVisibleRows = 11;

    constexpr norvane::FontType resolutionFontYellow( norvane::FontSize::NORMAL, norvane::FontColor::YELLOW );
    constexpr norvane::FontType resolutionFontWhite( norvane::FontSize::NORMAL, norvane::FontColor::WHITE );

    // Places inside the chooser, from the panel's top-left corner.
    constexpr int32_t resolutionTitleWidth = 377;
    constexpr int32_t resolutionTitleTop = 30;
    const norvane::Rect resolutionRowArea{ 41, 58, 266, 215 };
    const norvane::Rect resolutionInfoBox{ 41, 287, 266, 21 };
    const norvane::Rect resolutionScrollTrack{ 328, 73, 12, 180 };
    const norvane::Point resolutionScrollUp{ 327, 55 };
    const norvane::Point resolutionScrollDown{ 327, 257 };
    const norvane::Point resolutionOkayPosition{ 34, 315 };
    const norvane::Point resolutionCancelPosition{ 244, 315 };
    // The shadow lies 16 pixels left of the panel and 16 below it; the saved screen area is
    // widened by the same offset.
    const norvane::Point resolutionShadowOffset{ -16, 16 };

    // Rows, the size box and the log share this wording: 1024 by 768 gives "1024 x 768".
    std::string GetResolutionString( const norvane::Size & size )
    {
        return std::to_string( size.width ) + " x " + std::to_string( size.height );
    }

    // The rows of the chooser; a click on the row that is already current accepts it.
    class ResolutionList : public Interface::ListBox<norvane::Size>
    {
    public:
        using Interface::ListBox<norvane::Size>::ListBox;

        void RedrawItem( const norvane::Size & size, const int32_t dstx, const int32_t dsty, const bool current ) override
        {
            const Text text( GetResolutionString( size ), current ? LegacyFont::YELLOW_NORMAL : LegacyFont::NORMAL );
            // Centred in the row: a text 100 pixels wide starts ( 266 - 100 ) / 2 = 83 pixels
            // right of dstx.
            text.Blit( dstx + ( resolutionRowArea.width - text.w() ) / 2, dsty, resolutionRowArea.width, norvane::Display::instance() );
        }

        // The picture is that of the whole panel and would cover the title, the buttons and the
        // size box, so these must be drawn after the list.
        void RedrawBackground( const norvane::Point & dst ) override
        {
            norvane::Blit( norvane::AGG::GetICN( ICN::REQBKG, 0 ), norvane::Display::instance(), dst.x, dst.y );
        }

        // The arrow keys only move the selection.
        void ActionCurrentUp() override {}
        void ActionCurrentDn() override {}

        // Nothing is returned from here: the flag makes the loop take the same path as the Okay
        // button.
        void ActionListDoubleClick( norvane::Size & /* size */ ) override { isDoubleClicked = true; }
        void ActionListSingleClick( norvane::Size & /* size */ ) override {}
        void ActionListPressRight( norvane::Size & /* size */ ) override {}

        // Not set back to false, as the loop returns in the pass that finds it set.
        bool isDoubleClicked{ false };
    };

    // The title and, once a size is known, the size in the box under the rows.
    void RedrawInfo( const norvane::Point & origin, const norvane::Size & size )
    {
        norvane::Display & display = norvane::Display::instance();

        const Text title( Translation::gettext( "Select Game Resolution" ), LegacyFont::YELLOW_NORMAL );
        title.Blit( origin.x + ( resolutionTitleWidth - title.w() ) / 2, origin.y + resolutionTitleTop, display );

        if ( size.width > 0 && size.height > 0 ) {
            const Text text( GetResolutionString( size ), LegacyFont::YELLOW_NORMAL );
            text.Blit( origin.x + resolutionInfoBox.x + ( resolutionInfoBox.width - text.w() ) / 2,
                       origin.y + resolutionInfoBox.y + ( resolutionInfoBox.height - text.h() ) / 2, resolutionInfoBox.width, display );
        }
    }

    // Runs the list and returns the size accepted, or 0 x 0 when the player leaves without one.
    norvane::Size chooseResolution( std::vector<norvane::Size> & resolutions )
    {
        norvane::Display & display = norvane::Display::instance();
        const norvane::Sprite & panel = norvane::AGG::GetICN( ICN::REQBKG, 0 );
        // SelectResolution works out the same origin for the shadow and the saved area; the two
        // must stay equal, or the panel would be drawn outside the area that is put back.
        const norvane::Point origin{ ( display.width() - panel.width() ) / 2, ( display.height() - panel.height() ) / 2 };

        norvane::Button buttonOkay( origin.x + resolutionOkayPosition.x, origin.y + resolutionOkayPosition.y, ICN::REQUEST, 1, 2 );
        norvane::Button buttonCancel( origin.x + resolutionCancelPosition.x, origin.y + resolutionCancelPosition.y, ICN::REQUEST, 3, 4 );

        ResolutionList list( origin );
        norvane::Blit( panel, display, origin.x, origin.y );
        list.SetScrollButtonUp( ICN::REQUESTS, 5, 6, { origin.x + resolutionScrollUp.x, origin.y + resolutionScrollUp.y } );
        list.SetScrollButtonDn( ICN::REQUESTS, 7, 8, { origin.x + resolutionScrollDown.x, origin.y + resolutionScrollDown.y } );

        const norvane::Sprite & sliderSprite = norvane::AGG::GetICN( ICN::ESCROLL, 3 );
        const norvane::Rect track{ origin.x + resolutionScrollTrack.x, origin.y + resolutionScrollTrack.y, resolutionScrollTrack.width,
                                   resolutionScrollTrack.height };
        list.setScrollBarImage( norvane::generateScrollbarSlider( sliderSprite, false, track.height, resolutionVisibleRows,
                                                                  static_cast<int32_t>( resolutions.size() ),
                                                                  { 0, 0, sliderSprite.width(), 8 }, { 0, 7, sliderSprite.width(), 8 } ) );
        list.setScrollBarArea( track );
        list.SetAreaMaxItems( resolutionVisibleRows );
        list.SetAreaItems(
            { origin.x + resolutionRowArea.x, origin.y + resolutionRowArea.y, resolutionRowArea.width, resolutionRowArea.height } );
        list.SetListContent( resolutions );

        // Until the loop takes it from the current row, the box under the rows shows a size only when the display's
        // own is listed.
        norvane::Size selected;
        const norvane::Size current( display.width(), display.height() );
        const auto found = std::find( resolutions.begin(), resolutions.end(), current );
        if ( found != resolutions.end() ) {
            // The row index is the distance from the front, 2 for the third size, so the content
            // has to be set before this call.
            list.SetCurrent( static_cast<int32_t>( found - resolutions.begin() ) );
            list.SetCurrentVisible();
            selected = *found;
        }

        // The list goes first because its background covers the whole panel; rendering comes last,
        // when the frame is complete.
        const auto redraw = [&]() {
            list.Redraw();
            buttonOkay.draw( display );
            buttonCancel.draw( display );
            RedrawInfo( origin, selected );
            display.render();
        };
        redraw();

        LocalEvent & le = LocalEvent::Get();
        // When HandleEvents returns false the loop ends and the result is 0 x 0, the same as for
        // Cancel.
        while ( le.HandleEvents( true, false ) ) {
            le.MousePressLeft( buttonOkay.area() ) ? buttonOkay.drawOnPress( display ) : buttonOkay.drawOnRelease( display );
            le.MousePressLeft( buttonCancel.area() ) ? buttonCancel.drawOnPress( display ) : buttonCancel.drawOnRelease( display );

            // Runs before the checks below, so that an accepting click on a row counts in the same
            // pass.
            list.QueueEventProcessing();

            if ( le.MouseClickLeft( buttonOkay.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) || list.isDoubleClicked ) {
                // Okay without a current row also gives 0 x 0, which the caller treats as no
                // change.
                return list.isSelected() ? list.GetCurrent() : norvane::Size{};
            }
            if ( le.MouseClickLeft( buttonCancel.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ) {
                return {};
            }
            if ( le.MousePressRight( buttonCancel.area() ) ) {
                norvane::showMessage(
                    norvane::Text( Translation::gettext( "Cancel" ), resolutionFontYellow ),
                    norvane::Text( Translation::gettext( "Exit this menu without doing anything." ), resolutionFontWhite ), Dialog::ZERO );
            }
            else if ( le.MousePressRight( buttonOkay.area() ) ) {
                norvane::showMessage(
                    norvane::Text( Translation::gettext( "Okay" ), resolutionFontYellow ),
                    norvane::Text( Translation::gettext( "Click to apply the selected resolution." ), resolutionFontWhite ), Dialog::ZERO );
            }

            // Taken over before the redraw, so that the box shows the row just selected.
            if ( list.isSelected() ) {
                selected = list.GetCurrent();
            }

            if ( list.IsNeedRedraw() ) {
                // The size text is drawn on top of what is there; a fresh panel wipes the former
                // size first.
                norvane::Blit( panel, display, origin.x, origin.y );
                redraw();
            }
        }
        return {};
    }
} // namespace

bool Dialog::SelectResolution()
{
    std::vector<norvane::Size> resolutions = norvane::engine().getAvailableResolutions();
    // Leaves before the cursor or the screen is touched.
    if ( resolutions.empty() ) {
        return false;
    }

    const CursorRestorer cursorRestorer( true, 0x1000 );

    norvane::Display & display = norvane::Display::instance();
    const norvane::Sprite & panel = norvane::AGG::GetICN( ICN::REQBKG, 0 );
    const norvane::Point origin{ ( display.width() - panel.width() ) / 2, ( display.height() - panel.height() ) / 2 };
    // With the shadow offset of -16 and 16, the area starts 16 pixels left of the panel and is 16
    // pixels wider and 16 taller than it.
    norvane::ImageRestorer restorer( display, origin.x + resolutionShadowOffset.x, origin.y, panel.width() - resolutionShadowOffset.x,
                                     panel.height() + resolutionShadowOffset.y );
    norvane::Blit( norvane::AGG::GetICN( ICN::REQBKG, 1 ), display, origin.x + resolutionShadowOffset.x,
                   origin.y + resolutionShadowOffset.y );

    const norvane::Size chosen = chooseResolution( resolutions );
    // Read before any resize, as it is the size to return to when the chosen one fails.
    const norvane::Size previous( display.width(), display.height() );
    if ( chosen.width <= 0 || chosen.height <= 0 || chosen == previous ) {
        return false;
    }

    // Kept until the new window shows: a size the engine cannot show is taken back with the picture as it was.
    const norvane::Image shown( display );
    if ( !display.resize( chosen.width, chosen.height ) ) {
        ERROR_LOG( "The display cannot show " << GetResolutionString( chosen ) << ": it keeps " << GetResolutionString( previous ) );
        if ( !display.resize( previous.width, previous.height ) ) {
            ERROR_LOG( "The display cannot show " << GetResolutionString( previous ) << " again either" );
        }
        // The copy was taken with the chooser still on screen; the restorer, which goes out of
        // scope at the return, then puts back what the window covered.
        norvane::Copy( shown, display );
        // The resize attempts may have replaced the window, so the icon is set again on this path
        // too.
        norvane::setProgramIcon();
        return false;
    }

    // The saved area belonged to the old frame; the caller draws the new one from scratch.
    restorer.reset();
    norvane::setProgramIcon();
    return true;
}
