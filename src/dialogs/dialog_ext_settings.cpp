#include "dialog_ext_settings.h"

#include <algorithm>
#include <string>
#include <utility>

#include "agg_image.h"
#include "cursor.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "localevent.h"
#include "pal.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_scrollbar.h"
#include "ui_text.h"
#include "ui_window.h"

// Named, so that the unity build keeps these apart from the other dialogs' helpers.
namespace ExtSettingsLayout {
    namespace {
        // Every position is relative to the corner of the window's inner area.
        constexpr int32_t windowWidth = 320;
        constexpr int32_t windowHeight = 400;
        constexpr int32_t titleTop = 6;

        const norvane::Rect listBackground{ 15, 25, 280, 336 };
        const norvane::Rect rowArea{ 10, 30, 290, 345 };
        constexpr int32_t visibleRows = 8;

        constexpr int32_t scrollColumnX = 295;
        constexpr int32_t scrollUpY = 25;
        constexpr int32_t scrollDownY = 345;
        // The track sprite is drawn in two halves, its top rows and its bottom rows, so that it fills the column between
        // the buttons whatever its own height is.
        constexpr int32_t trackTopY = 41;
        constexpr int32_t trackBottomY = 193;
        constexpr int32_t trackHalfHeight = 152;
        constexpr int32_t trackWidth = 16;
        const norvane::Rect sliderTrack{ 298, 44, 10, 298 };

        constexpr uint32_t trackFrame = 1;
        constexpr uint32_t sliderFrame = 3;
        constexpr uint32_t scrollUpReleased = 4;
        constexpr uint32_t scrollUpPressed = 5;
        constexpr uint32_t scrollDownReleased = 6;
        constexpr uint32_t scrollDownPressed = 7;

        constexpr uint32_t checkBoxFrame = 1;
        constexpr uint32_t checkMarkFrame = 2;
        const norvane::Point checkMarkOffset{ 3, 2 };
        constexpr int32_t labelGap = 5;
        constexpr uint32_t labelWidth = 250;
        constexpr int32_t oneLineLabelTop = 4;
        constexpr int32_t twoLineLabelTop = -1;

        // The OK button is centred on the 310 pixels from x 5 and stands on y 395.
        constexpr int32_t okSpanLeft = 5;
        constexpr int32_t okSpanWidth = 310;
        constexpr int32_t okBottom = 395;
        const norvane::Point okShadowOffset{ -4, 6 };

        // Every option the dialog offers. The evil and the hidden interface belong to the system options, which redraw
        // the adventure screen when they change.
        constexpr uint32_t listedOptions[] = {
            Settings::GAME_AUTOSAVE_BEGIN_DAY,
            Settings::GAME_REMEMBER_LAST_FOCUS,
            Settings::GAME_SAVE_REWRITE_CONFIRM,
            Settings::GAME_SHOW_SYSTEM_INFO,
            Settings::GAME_USE_FADE,
            Settings::GAME_BATTLE_SHOW_DAMAGE,
            Settings::GAME_CONTINUE_AFTER_VICTORY,
            Settings::WORLD_ALLOW_SET_GUARDIAN,
            Settings::WORLD_ARTIFACT_CRYSTAL_BALL,
            Settings::WORLD_SCOUTING_EXTENDED,
            Settings::WORLD_BUY_BOOK_FROM_SHRINES,
            Settings::WORLD_SHOW_TERRAIN_PENALTY,
            Settings::WORLD_ALLOW_TRANSCRIBING_SCROLL,
            Settings::CASTLE_ALLOW_GUARDIANS,
            Settings::HEROES_COST_DEPENDED_FROM_LEVEL,
            Settings::HEROES_REMEMBER_POINTS_RETREAT,
            Settings::CASTLE_MAGEGUILD_POINTS_TURN,
            Settings::WORLD_NEUTRAL_ARMY_DIFFICULTY_SCALING,
            Settings::HEROES_ARENA_ANY_SKILLS,
            Settings::WORLD_USE_UNIQUE_ARTIFACTS_RS,
            Settings::WORLD_USE_UNIQUE_ARTIFACTS_PS,
            Settings::WORLD_USE_UNIQUE_ARTIFACTS_SS,
            Settings::WORLD_DISABLE_BARROW_MOUNDS,
            Settings::WORLD_EXT_OBJECTS_CAPTURED,
            Settings::BATTLE_DETERMINISTIC_RESULT,
            Settings::BATTLE_SOFT_WAITING,
            Settings::BATTLE_REVERSE_WAIT_ORDER,
        };
    } // namespace
} // namespace ExtSettingsLayout

std::vector<uint32_t> Dialog::ExtSettingsIds()
{
    const bool listFade = Settings::Get().VideoMode() == norvane::Size( 640, 480 );

    // Each label is translated once, not at every comparison.
    std::vector<std::pair<std::string, uint32_t>> labelled;
    for ( const uint32_t id : ExtSettingsLayout::listedOptions ) {
        if ( id == Settings::GAME_USE_FADE && !listFade ) {
            continue;
        }
        labelled.emplace_back( Settings::ExtName( id ), id );
    }

    // std::string compares its bytes as unsigned values, so that the letters of a translation above 127 sort after
    // the plain ones and a label sorts after its own beginning. Equal labels keep the table's order.
    std::stable_sort( labelled.begin(), labelled.end(),
                      []( const std::pair<std::string, uint32_t> & first, const std::pair<std::string, uint32_t> & second ) {
                          return first.first.compare( second.first ) > 0;
                      } );

    std::vector<uint32_t> ids;
    ids.reserve( labelled.size() );
    for ( const auto & entry : labelled ) {
        ids.push_back( entry.second );
    }
    return ids;
}

Dialog::SettingsListBox::SettingsListBox( const norvane::Point & origin, const bool inGame )
    : Interface::ListBox<uint32_t>( origin ), _inGame( inGame ),
      _background( norvane::Display::instance(), origin.x + ExtSettingsLayout::listBackground.x,
                   origin.y + ExtSettingsLayout::listBackground.y, ExtSettingsLayout::listBackground.width,
                   ExtSettingsLayout::listBackground.height )
{}

bool Dialog::SettingsListBox::isLocked( const uint32_t id ) const
{
    return _inGame && !Settings::CanChangeInGame( id );
}

void Dialog::SettingsListBox::toggle( const uint32_t id ) const
{
    if ( isLocked( id ) ) {
        return;
    }
    Settings & conf = Settings::Get();
    if ( conf.ExtModes( id ) ) {
        conf.ExtResetModes( id );
    }
    else {
        conf.ExtSetModes( id );
    }
}

void Dialog::SettingsListBox::RedrawItem( const uint32_t & id, const int32_t x, const int32_t y, const bool /* current */ )
{
    using namespace ExtSettingsLayout;

    norvane::Display & display = norvane::Display::instance();

    const norvane::Sprite & box = norvane::AGG::GetICN( ICN::CELLWIN, checkBoxFrame );
    norvane::Blit( box, display, x, y );
    if ( Settings::Get().ExtModes( id ) ) {
        norvane::Blit( norvane::AGG::GetICN( ICN::CELLWIN, checkMarkFrame ), display, x + checkMarkOffset.x, y + checkMarkOffset.y );
    }

    int font = LegacyFont::SMALL;
    if ( isLocked( id ) ) {
        // The whole box goes grey, its mark with it.
        norvane::ApplyPalette( display, x, y, display, x, y, box.width(), box.height(), PAL::GetPalette( PAL::PaletteType::GRAY ) );
        font = LegacyFont::GRAY_SMALL;
    }

    TextBox label( Settings::ExtName( id ), font, labelWidth );
    label.SetAlign( 1 );
    label.Blit( x + box.width() + labelGap, y + ( label.lineCount() < 2 ? oneLineLabelTop : twoLineLabelTop ), display );
}

void Dialog::SettingsListBox::RedrawBackground( const norvane::Point & origin )
{
    using namespace ExtSettingsLayout;

    _background.restore();

    norvane::Display & display = norvane::Display::instance();
    const norvane::Sprite & track = norvane::AGG::GetICN( ICN::ESCROLL, trackFrame );
    const int32_t x = origin.x + scrollColumnX;
    norvane::Blit( track, 0, 0, display, x, origin.y + trackTopY, trackWidth, trackHalfHeight );
    // A track shorter than both halves is drawn from its top in both places rather than from a row above it.
    const int32_t bottomRows = std::max( 0, track.height() - trackHalfHeight );
    norvane::Blit( track, 0, bottomRows, display, x, origin.y + trackBottomY, trackWidth, trackHalfHeight );
}

void Dialog::ExtSettings( const bool inGame )
{
    using namespace ExtSettingsLayout;

    const CursorRestorer cursorRestorer( true, Cursor::POINTER );

    norvane::Display & display = norvane::Display::instance();
    const norvane::StandardWindow window( windowWidth, windowHeight, display );
    const norvane::Rect & area = window.activeArea();

    const Text title( Translation::gettext( "Experimental Game Settings" ), LegacyFont::YELLOW_NORMAL );
    title.Blit( area.x + ( windowWidth - title.w() ) / 2, area.y + titleTop, display );

    std::vector<uint32_t> ids = ExtSettingsIds();

    SettingsListBox list( { area.x, area.y }, inGame );
    list.SetScrollButtonUp( ICN::ESCROLL, scrollUpReleased, scrollUpPressed, { area.x + scrollColumnX, area.y + scrollUpY } );
    list.SetScrollButtonDn( ICN::ESCROLL, scrollDownReleased, scrollDownPressed, { area.x + scrollColumnX, area.y + scrollDownY } );

    const norvane::Sprite & slider = norvane::AGG::GetICN( ICN::ESCROLL, sliderFrame );
    list.setScrollBarImage( norvane::generateScrollbarSlider( slider, false, sliderTrack.height, visibleRows,
                                                              static_cast<int32_t>( ids.size() ), { 0, 0, slider.width(), 8 },
                                                              { 0, 7, slider.width(), 8 } ) );
    list.setScrollBarArea( { area.x + sliderTrack.x, area.y + sliderTrack.y, sliderTrack.width, sliderTrack.height } );
    list.SetAreaMaxItems( visibleRows );
    list.SetAreaItems( { area.x + rowArea.x, area.y + rowArea.y, rowArea.width, rowArea.height } );
    list.SetListContent( ids );
    list.Redraw();

    const bool evil = Settings::Get().ExtGameEvilInterface();
    const int okSheet = evil ? ICN::SPANBTNE : ICN::SPANBTN;
    const norvane::Sprite & okReleased = norvane::AGG::GetICN( okSheet, 0 );
    norvane::ButtonSprite buttonOk = norvane::makeButtonWithShadow( area.x + okSpanLeft + ( okSpanWidth - okReleased.width() ) / 2,
                                                                    area.y + okBottom - okReleased.height(), okReleased,
                                                                    norvane::AGG::GetICN( okSheet, 1 ), display, okShadowOffset );
    buttonOk.draw( display );
    display.render();

    LocalEvent & le = LocalEvent::Get();
    while ( true ) {
        // A quit request of the window system does not close the dialog.
        le.HandleEvents( true, false );

        if ( le.MousePressLeft( buttonOk.area() ) ) {
            buttonOk.drawOnPress( display );
        }
        else {
            buttonOk.drawOnRelease( display );
        }

        if ( le.MouseClickLeft( buttonOk.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ||
             Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
            break;
        }

        list.QueueEventProcessing();
        if ( list.IsNeedRedraw() ) {
            list.Redraw();
            display.render();
        }
    }

    // Every toggle stands whichever way the dialog was left; a failed write has already logged its error line and
    // there is nothing the player could do about it here.
    Settings::Get().BinarySave();
}
