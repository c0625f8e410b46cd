/*
 * Shows a modal window in which the player picks one map from a given list, and returns a pointer
 * into the caller's vector, or null when nothing is chosen. The maps are first copied into one
 * list per size filter; the list box shows one of those lists at a time and also paints the
 * window's background with the details of the selected map. An event loop then feeds the list box,
 * tests the accept and cancel inputs, switches lists when a filter fires, shows help for a held
 * right button and repaints at most once per pass. Since the lists are local copies, the chosen
 * map is looked up again in the caller's vector by its file path. The width of the last filter
 * outlives the call, so the next opening starts with it.
 */
#include "dialog_selectscenario.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "agg_image.h"
#include "color.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_message.h"
#include "difficulty.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "icn_derived.h"
#include "keys.h"
#include "localevent.h"
#include "screen.h"
#include "settings.h"
#include "system.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_button_group.h"
#include "ui_dialog.h"
#include "ui_scrollbar.h"
#include "ui_text.h"

// Named, so that no other source of a unity build meets these names.
namespace scenario_chooser {
    namespace {
        // Used both for the list area and for the slider's length in setMaps, so the two have to
        // change together.
        constexpr int32_t visibleRows = 9;

        // Positions relative to the dialog's origin.
        const norvane::Rect listArea{ 55, 55, 270, 175 };
        const norvane::Point scrollUpPlace{ 327, 55 };
        const norvane::Point scrollDownPlace{ 327, 217 };
        // The track lies between the two scroll buttons: it starts at 73, below the upper one at
        // 55, and ends at 73 + 140 = 213, above the lower one at 217.
        const norvane::Rect scrollTrack{ 328, 73, 12, 140 };
        const norvane::Point okayPlace{ 140, 410 };
        // Negative x and positive y: the shadow reaches out to the left of the window and below
        // it. The area restored on closing is widened by the same amounts.
        const norvane::Point shadowOffset{ -16, 16 };

        // "REQUESTS.ICN" frames.
        constexpr uint32_t okayReleased = 1;
        constexpr uint32_t okayPressed = 2;
        constexpr uint32_t scrollUpReleased = 5;
        constexpr uint32_t scrollUpPressed = 6;
        constexpr uint32_t scrollDownReleased = 7;
        constexpr uint32_t scrollDownPressed = 8;
        constexpr uint32_t playersIconFirst = 19;
        constexpr uint32_t sizeIconFirst = 26;
        constexpr uint32_t otherSizeIcon = 30;
        constexpr uint32_t victoryIconFirst = 30;
        constexpr uint32_t lossIconFirst = 36;
        // The limits keep each kind within its own run of frames: players end at 19 + 6 = 25, just
        // before the sizes at 26; victory conditions end at 30 + 5 = 35, just before the losses at
        // 36; losses end at 36 + 3 = 39. The player limit is inclusive, since zero players has a
        // frame too, while the other two are exclusive.
        constexpr int maxPlayers = 6;
        constexpr int victoryConditions = 6;
        constexpr int lossConditions = 4;

        // "ESCROLL.ICN" frame of the slider.
        constexpr uint32_t sliderFrame = 3;

        // The edition icons of the generated sheet: 0 the base edition, 1 the expansion.
        constexpr int mapTypeSheet = norvane::AGG::SCENARIO_LIST_ICONS;

        // The widths of the four standard sizes, in the order of their filters and icons.
        constexpr std::array<uint16_t, 4> standardSizes{ 36, 72, 108, 144 };

        // The name of the selected map, the description and the name column: what is drawn there stays inside them.
        const norvane::Rect selectedNameArea{ 107, 264, 166, 18 };
        const norvane::Rect descriptionArea{ 42, 316, 292, 90 };
        // A right edge relative to the window, not a width: 102 + 166 = 268, where the victory
        // column of the rows begins.
        constexpr int32_t nameColumnRight = 102 + 166;
        // Lines are centred in this width from x = 45, so their middle is 45 + 145 = 190, the same
        // as the middle of the selected name, 107 + 83.
        constexpr int32_t descriptionWidth = 290;
        const norvane::Point descriptionPlace{ 45, 320 };

        // One filter button with its key and its help. The position in the table is the filter's
        // identity: the same index picks its button and its list.
        struct FilterInfo
        {
            // The map width the filter lets through. It is also the value remembered between
            // openings, where 0 means every map.
            uint16_t size;
            int32_t x;
            // The pressed picture is taken from the next frame, so 9 here means 9 released and 10
            // pressed.
            uint32_t released;
            KeySym key;
            // Header and body are kept untranslated and are looked up when the help is shown.
            const char * header;
            const char * body;
        };

        // In the order of the option group and of the checks: small, medium, large, extra large, all.
        const std::array<FilterInfo, 5> filters{ {
            { 36, 37, 9, KEY_S, "Small Maps", "View only maps of size small (36 x 36)." },
            { 72, 99, 11, KEY_M, "Medium Maps", "View only maps of size medium (72 x 72)." },
            { 108, 161, 13, KEY_L, "Large Maps", "View only maps of size large (108 x 108)." },
            { 144, 223, 15, KEY_X, "Extra Large Maps", "View only maps of size extra large (144 x 144)." },
            { 0, 285, 17, KEY_A, "All Maps", "View all maps, regardless of size." },
        } };

        // Index of the last entry of the table. Loops that stop before it visit just the real
        // sizes, so a new size has to go in front of the last entry and this index has to grow
        // with it.
        constexpr size_t allMapsFilter = 4;

        // Decides where the help comes from: a fixed text, the map of the row under the mouse, or
        // the selected map whose details stand below the list.
        enum class HelpKind
        {
            Text,
            RowDetails,
            RowVictory,
            RowLoss,
            SelectedVictory,
            SelectedLoss
        };

        struct HelpArea
        {
            norvane::Rect area;
            HelpKind kind;
            // Header and body are read for the Text kind alone; the other kinds build their
            // message from a map and leave both null.
            const char * header;
            const char * body;
        };

        const char * const playersHelp = "Indicates how many players total are in the scenario. Any positions not occupied by humans will "
                                         "be occupied by computer players.";
        const char * const sizeHelp =
            "Indicates whether the map\nis small (36 x 36), medium\n(72 x 72), large (108 x 108),\nor extra large (144 x 144).";
        const char * const mapTypeHelp = "Indicates whether the map is made for \"The Cairnholt\" or \"The Brannock\" version of the game.";

        // After the filter buttons and before the Okay button, in the order they are tested.
        const std::array<HelpArea, 14> helpAreas{ {
            { { 45, 55, 19, 175 }, HelpKind::Text, "Players Icon", playersHelp },
            { { 46, 264, 18, 18 }, HelpKind::Text, "Players Icon", playersHelp },
            { { 64, 55, 19, 175 }, HelpKind::Text, "Size Icon", sizeHelp },
            { { 65, 264, 18, 18 }, HelpKind::Text, "Size Icon", sizeHelp },
            { { 83, 55, 19, 175 }, HelpKind::Text, "Map Type", mapTypeHelp },
            { { 84, 264, 19, 18 }, HelpKind::Text, "Map Type", mapTypeHelp },
            { { 102, 55, 166, 175 }, HelpKind::RowDetails, nullptr, nullptr },
            { { 107, 264, 166, 18 }, HelpKind::Text, "Selected Name", "The name of the currently selected map." },
            { { 268, 55, 19, 175 }, HelpKind::RowVictory, nullptr, nullptr },
            { { 287, 55, 19, 175 }, HelpKind::RowLoss, nullptr, nullptr },
            { { 274, 264, 19, 18 }, HelpKind::SelectedVictory, nullptr, nullptr },
            { { 293, 264, 19, 18 }, HelpKind::SelectedLoss, nullptr, nullptr },
            { { 220, 292, 114, 20 },
              HelpKind::Text,
              "Selected Map Difficulty",
              "The map difficulty of the currently selected map.  The map difficulty is determined by the scenario designer. More "
              "difficult "
              "maps might include more or stronger enemies, fewer resources, or other special conditions making things tougher for the "
              "human player." },
            { { 42, 316, 292, 90 }, HelpKind::Text, "Selected Description", "The description of the currently selected map." },
        } };

        // Tables hold places relative to the window, while the mouse tests and the drawing need
        // display coordinates. With the origin at (100, 50), the area { 45, 55, 19, 175 } becomes
        // { 145, 105, 19, 175 }.
        norvane::Rect shifted( const norvane::Rect & area, const norvane::Point & origin )
        {
            return { origin.x + area.x, origin.y + area.y, area.width, area.height };
        }

        const norvane::Sprite & requestsIcon( const uint32_t frame )
        {
            return norvane::AGG::GetICN( ICN::REQUESTS, frame );
        }

        // A file records one byte per count or condition, so every value must be checked before it picks a frame: a
        // condition past the last one would otherwise show the first icon of the next kind. Null for no icon.
        const norvane::Sprite * playersIcon( const Maps::FileInfo & info )
        {
            // The count is taken from the colours of the kingdoms in the map, so 4 colours give
            // frame 19 + 4 = 23.
            const int players = Color::Count( info.kingdomColors );
            return players >= 0 && players <= maxPlayers ? &requestsIcon( playersIconFirst + static_cast<uint32_t>( players ) ) : nullptr;
        }

        const norvane::Sprite * victoryIcon( const Maps::FileInfo & info )
        {
            // Type 5 gives frame 35, the last victory icon; type 6 gives null instead of frame 36,
            // which is the first loss icon.
            return info.victoryConditionType < victoryConditions ? &requestsIcon( victoryIconFirst + info.victoryConditionType ) : nullptr;
        }

        const norvane::Sprite * lossIcon( const Maps::FileInfo & info )
        {
            return info.lossConditionType < lossConditions ? &requestsIcon( lossIconFirst + info.lossConditionType ) : nullptr;
        }

        // Where an icon is missing the next one keeps its column: the place is measured with the first icon of the kind.
        int32_t iconWidth( const norvane::Sprite * icon, const uint32_t standIn )
        {
            return icon != nullptr ? icon->width() : requestsIcon( standIn ).width();
        }

        // Accepts the null that the icon choosers return for a value out of range and then draws
        // nothing, so the callers need no test of their own.
        void blitIcon( const norvane::Sprite * icon, norvane::Image & output, const int32_t x, const int32_t y )
        {
            if ( icon != nullptr ) {
                norvane::Blit( *icon, output, x, y );
            }
        }

        // The icon for the details below the list. The width alone is compared: 72 is at index 1
        // and gives frame 26 + 1 = 27, and a width outside the four gives frame 30.
        const norvane::Sprite & detailsSizeIcon( const Maps::FileInfo & info )
        {
            for ( size_t i = 0; i < standardSizes.size(); ++i ) {
                if ( info.width == standardSizes[i] ) {
                    return requestsIcon( sizeIconFirst + static_cast<uint32_t>( i ) );
                }
            }
            return requestsIcon( otherSizeIcon );
        }

        const norvane::Sprite & mapTypeIcon( const Maps::FileInfo & info )
        {
            // Any version other than 1 gets the icon of the base edition, unlike the details
            // window, which names no edition for a version it does not know.
            return norvane::AGG::GetICN( mapTypeSheet, info.version == 1 ? 1 : 0 );
        }

        // The longest start of the text that is at most `maxWidth` wide on one line. Widths only grow with the length,
        // so the cut is found by halving.
        std::string fitToWidth( const std::string & text, const norvane::FontType font, const int32_t maxWidth )
        {
            if ( norvane::Text( text, font ).width() <= maxWidth ) {
                return text;
            }
            // Through the whole loop the first `fits` characters fit and the first `tooLong` do
            // not; it ends when the two are neighbours. For 10 characters of which 6 fit, the
            // tries are 5 (fits), 7 (too long) and 6 (fits), and 6 are kept. If not even one
            // character fits, the result is empty.
            size_t fits = 0;
            size_t tooLong = text.size();
            while ( tooLong - fits > 1 ) {
                const size_t middle = fits + ( tooLong - fits ) / 2;
                if ( norvane::Text( text.substr( 0, middle ), font ).width() <= maxWidth ) {
                    fits = middle;
                }
                else {
                    tooLong = middle;
                }
            }
            return text.substr( 0, fits );
        }

        // Draws through a copy of the area, so that no pixel outside it changes whatever the texts hold; `draw` gets the
        // copy and the position of the display's origin on it.
        template <typename Draw>
        void drawInside( const norvane::Rect & area, norvane::Image & output, const Draw & draw )
        {
            // The copy starts with the pixels already on the output, so the background stays
            // visible around the letters when the area is copied back.
            norvane::Image canvas( area.width, area.height );
            norvane::Copy( output, area.x, area.y, canvas, 0, 0, area.width, area.height );
            // Adding this shift turns a display position into one on the copy: for an area at x =
            // 207, a text meant for x = 240 is drawn at 240 - 207 = 33. Every position used by
            // `draw` needs it.
            draw( canvas, norvane::Point{ -area.x, -area.y } );
            norvane::Copy( canvas, 0, 0, output, area.x, area.y, area.width, area.height );
        }

        void drawSelectedName( const std::string & name, const norvane::Point & origin, norvane::Image & output )
        {
            const Text text( name, LegacyFont::NORMAL );
            // The smaller of the full width and the width of the part that fits, never more than
            // 166. A name 100 wide starts at 190 - 50 = 140, and one that fills the area starts at
            // 190 - 83 = 107, its left edge.
            const int32_t shown = std::min( text.w(), Text::getFitWidth( name, LegacyFont::NORMAL, selectedNameArea.width ) );
            // Centred on the area's middle; a longer name is cut after its last letter that fits.
            const int32_t left = origin.x + selectedNameArea.x + selectedNameArea.width / 2 - shown / 2;
            drawInside( shifted( selectedNameArea, origin ), output, [&]( norvane::Image & canvas, const norvane::Point & shift ) {
                text.Blit( left + shift.x, origin.y + 265 + shift.y, shown + 1, canvas );
            } );
        }

        void drawDescription( const std::string & description, const norvane::Point & origin, norvane::Image & output )
        {
            // The box is used just to break the text into lines at 290 pixels; the lines are drawn
            // one by one below so that the drawing can stop at the area's end.
            const TextBox box( description, LegacyFont::NORMAL, descriptionWidth );
            const norvane::Rect area = shifted( descriptionArea, origin );
            drawInside( area, output, [&]( norvane::Image & canvas, const norvane::Point & shift ) {
                const int32_t left = origin.x + descriptionPlace.x + shift.x;
                int32_t top = origin.y + descriptionPlace.y;
                // Whole lines only, as far down as the description's area reaches: below it lies the Okay button.
                for ( const Text & line : box.lines() ) {
                    if ( top + line.h() > area.y + area.height ) {
                        break;
                    }
                    // An empty line draws nothing but still moves the next one down, which keeps
                    // the blank lines between paragraphs.
                    if ( line.Size() > 0 ) {
                        line.Blit( left + ( descriptionWidth - line.w() ) / 2, top + shift.y, canvas );
                    }
                    top += line.h();
                }
            } );
        }

        void showMessageWhileHeld( const char * header, const char * body )
        {
            // Translation happens here, at the moment of showing, which is why the tables can be
            // constants. Header and body must not be null.
            Dialog::Message( Translation::gettext( header ), Translation::gettext( body ), LegacyFont::NORMAL, Dialog::BUTTONS_NONE );
        }

        void VictoryConditionInfo( const Maps::FileInfo & info )
        {
            static const std::array<const char *, victoryConditions> bodies{ "Defeat all enemy heroes and towns.",
                                                                             "Capture a specific town.",
                                                                             "Defeat a specific hero.",
                                                                             "Find a specific artifact.",
                                                                             "Your side defeats the opposing side.",
                                                                             "Accumulate a large amount of gold." };
            // The table has as many entries as there are victory icons, so a type without an icon
            // has no message either and the right press shows nothing.
            if ( info.victoryConditionType < bodies.size() ) {
                showMessageWhileHeld( "Victory Condition", bodies[info.victoryConditionType] );
            }
        }

        void LossConditionInfo( const Maps::FileInfo & info )
        {
            static const std::array<const char *, lossConditions> bodies{ "Lose all your heroes and towns.", "Lose a specific town.",
                                                                          "Lose a specific hero.",
                                                                          "Run out of time. Fail to win by a certain point." };
            if ( info.lossConditionType < bodies.size() ) {
                showMessageWhileHeld( "Loss Condition", bodies[info.lossConditionType] );
            }
        }

        void showMapDetails( const Maps::FileInfo & info )
        {
            const norvane::FontType yellow( norvane::FontSize::NORMAL, norvane::FontColor::YELLOW );
            const norvane::FontType white( norvane::FontSize::NORMAL, norvane::FontColor::WHITE );

            // A copy, since the separators are changed for display alone. The path in the info
            // itself must stay as it is: the chosen map is found again by comparing it.
            std::string location = info.file;
            StringReplace( location, "\\", "/" );

            norvane::MultiFontText body;
            body.add( norvane::Text( Translation::gettext( "Location: " ), yellow ) );
            body.add( norvane::Text( location, white ) );
            body.add( norvane::Text( Translation::gettext( "\n\nMap Type:\n" ), yellow ) );
            // For a version that is neither 0 nor 1 the "Map Type" heading is followed by nothing.
            if ( info.version == 0 ) {
                body.add( norvane::Text( Translation::gettext( "The Cairnholt" ), white ) );
            }
            else if ( info.version == 1 ) {
                body.add( norvane::Text( Translation::gettext( "The Brannock" ), white ) );
            }

            norvane::showMessage( norvane::Text( info.name, yellow ), body, Dialog::BUTTONS_NONE );
        }

        // The index of the current map of the settings in the list: the first with its name and its file's base name.
        size_t GetSelectedMapId( const std::vector<Maps::FileInfo> & maps )
        {
            const Maps::FileInfo & current = Settings::Get().CurrentFileInfo();
            const std::string currentBase = System::GetBasename( current.file );
            for ( size_t i = 0; i < maps.size(); ++i ) {
                // The folder is ignored: a file of the same name in another folder matches when
                // the map's name is equal too.
                if ( maps[i].name == current.name && System::GetBasename( maps[i].file ) == currentBase ) {
                    return i;
                }
            }
            // No match means the first map, so the window opens with a row selected. An empty list
            // also gives 0, which is not a valid index there; the caller compares the result with
            // the list's size.
            return 0;
        }
    } // namespace
} // namespace scenario_chooser

// Places every part relative to the window's origin. The slider's picture is not set here, because
// its length depends on the number of maps; setMaps supplies it and has to be called before the
// list is used.
ScenarioListBox::ScenarioListBox( const norvane::Point & origin ) : Interface::ListBox<Maps::FileInfo>( origin )
{
    using namespace scenario_chooser;

    SetAreaItems( shifted( listArea, origin ) );
    SetAreaMaxItems( visibleRows );
    SetScrollButtonUp( ICN::REQUESTS, scrollUpReleased, scrollUpPressed, { origin.x + scrollUpPlace.x, origin.y + scrollUpPlace.y } );
    SetScrollButtonDn( ICN::REQUESTS, scrollDownReleased, scrollDownPressed,
                       { origin.x + scrollDownPlace.x, origin.y + scrollDownPlace.y } );
    setScrollBarArea( shifted( scrollTrack, origin ) );

    // A transparent square with a coloured inside and the letter "N".
    constexpr int32_t side = 17;
    // The picture is built once here and then used for each row whose map is not one of the
    // standard squares. The fill covers 15 x 15 pixels from (1, 1), leaving a transparent edge one
    // pixel wide.
    _otherSizeIcon.resize( side, side );
    _otherSizeIcon.reset();
    norvane::Fill( _otherSizeIcon, 1, 1, side - 2, side - 2, norvane::GetColorId( 141, 115, 255 ) );
    const Text letter( "N", LegacyFont::SMALL );
    letter.Blit( ( side - letter.w() ) / 2, ( side - letter.h() ) / 2, _otherSizeIcon );
}

// Called for the first list and again at each change of filter. The vector is not copied, so the
// caller has to keep it alive and unchanged while the list box shows it.
void ScenarioListBox::setMaps( std::vector<Maps::FileInfo> & maps )
{
    using namespace scenario_chooser;

    const norvane::Sprite & slider = norvane::AGG::GetICN( ICN::ESCROLL, sliderFrame );
    // The slider is made anew for each list, since its length follows from the 9 visible rows
    // against the number of maps. The count is capped before it is narrowed to 32 bits, so a huge
    // list cannot turn negative.
    setScrollBarImage(
        norvane::generateScrollbarSlider( slider, false, scrollTrack.height, visibleRows,
                                          static_cast<int32_t>( std::min<size_t>( maps.size(), std::numeric_limits<int32_t>::max() ) ),
                                          { 0, 0, slider.width(), 8 }, { 0, 7, slider.width(), 8 } ) );
    SetListContent( maps );
}

void ScenarioListBox::RedrawItem( const Maps::FileInfo & info, const int32_t dstx, const int32_t dsty, const bool current )
{
    using namespace scenario_chooser;

    norvane::Display & display = norvane::Display::instance();
    // The row starts at the list's text position, 55 from the window's left, but its icons start
    // 10 further left, at 45, where the help area of the player icons begins.
    const int32_t x0 = dstx - 10;
    const int32_t y0 = dsty + 2;

    const norvane::Sprite * players = playersIcon( info );
    blitIcon( players, display, x0, y0 );
    int32_t x = x0 + iconWidth( players, playersIconFirst ) + 2;

    const norvane::Image * size = &_otherSizeIcon;
    // A standard icon needs a square map: 72 x 72 gives frame 27, while 72 x 36 keeps the "N"
    // picture made in the constructor.
    if ( info.width == info.height ) {
        const auto standard = std::find( standardSizes.begin(), standardSizes.end(), info.width );
        if ( standard != standardSizes.end() ) {
            size = &requestsIcon( sizeIconFirst + static_cast<uint32_t>( standard - standardSizes.begin() ) );
        }
    }
    norvane::Blit( *size, display, x, y0 );
    x += size->width() + 2;

    const norvane::Sprite & mapType = mapTypeIcon( info );
    norvane::Blit( mapType, display, x, y0 );

    // The name stays in its column, which ends where the victory column starts.
    const norvane::FontType font( norvane::FontSize::NORMAL, current ? norvane::FontColor::YELLOW : norvane::FontColor::WHITE );
    const int32_t nameX = dstx + 48;
    // Converts the column's window position to the display, taking `dstx` as the left of the list
    // area: dstx - 55 + 268 = dstx + 213. The name starts at dstx + 48, so it has 165 pixels and
    // ends before the victory icon at dstx + 214.
    const int32_t columnRight = dstx - listArea.x + nameColumnRight;
    const norvane::Text name( fitToWidth( info.name, font, columnRight - nameX ), font );
    name.draw( nameX, y0 + ( mapType.height() - name.height() ) / 2 + 2, display );

    const norvane::Sprite * victory = victoryIcon( info );
    blitIcon( victory, display, dstx + 214, y0 );
    blitIcon( lossIcon( info ), display, dstx + 216 + iconWidth( victory, victoryIconFirst ), y0 );
}

// Paints the entire window, not just the area of the rows, so it erases the buttons as well; they
// have to be drawn again after it, which is the order in redrawAll.
void ScenarioListBox::RedrawBackground( const norvane::Point & origin )
{
    using namespace scenario_chooser;

    norvane::Display & display = norvane::Display::instance();
    norvane::Blit( norvane::AGG::GetICN( ICN::REQSBKG, 0 ), display, origin.x, origin.y );

    // GetCurrent needs a selected row. Without one, as on the first call before a list is set, the
    // window shows the bare background.
    if ( getTopId() < 0 || !isSelected() ) {
        return;
    }
    const Maps::FileInfo & info = GetCurrent();
    const int32_t y = origin.y + 265;

    const norvane::Sprite * players = playersIcon( info );
    const int32_t playersWidth = iconWidth( players, playersIconFirst );
    blitIcon( players, display, origin.x + 46, y );
    const norvane::Sprite & size = detailsSizeIcon( info );
    norvane::Blit( size, display, origin.x + 46 + playersWidth + 2, y );
    norvane::Blit( mapTypeIcon( info ), display, origin.x + 46 + playersWidth + size.width() + 4, y );

    drawSelectedName( info.name, origin, display );

    const norvane::Sprite * victory = victoryIcon( info );
    blitIcon( victory, display, origin.x + 275, y );
    blitIcon( lossIcon( info ), display, origin.x + 277 + iconWidth( victory, victoryIconFirst ), y );

    const Text label( Translation::gettext( "Map difficulty:" ), LegacyFont::NORMAL );
    // The label is aligned to the right and ends at 210 whatever the length of its translation,
    // while the difficulty is centred on 275: a word 60 wide covers 245 to 305.
    label.Blit( origin.x + 210 - label.w(), origin.y + 290, display );
    const Text difficulty( Difficulty::String( info.difficulty ), LegacyFont::NORMAL );
    difficulty.Blit( origin.x + 275 - difficulty.w() / 2, origin.y + 290, display );

    drawDescription( info.description, origin, display );
}

const Maps::FileInfo * Dialog::SelectScenario( const std::vector<Maps::FileInfo> & maps )
{
    using namespace scenario_chooser;

    // The width of the filter last chosen, 0 for all maps; kept for the next opening.
    static int selectedMapSize = 0;

    // From here on the list of all maps holds at least one entry, so there is always a filter to
    // fall back on.
    if ( maps.empty() ) {
        return nullptr;
    }

    norvane::Display & display = norvane::Display::instance();
    LocalEvent & le = LocalEvent::Get();
    const CursorRestorer cursorRestorer( true, Cursor::POINTER );

    // A list per filter; the list box takes its content by reference, and the last one stands for every map.
    std::array<std::vector<Maps::FileInfo>, filters.size()> lists;
    for ( size_t i = 0; i < allMapsFilter; ++i ) {
        // Maps keep the caller's order. The width alone decides, and a map of any other width
        // appears just in the last list.
        std::copy_if( maps.begin(), maps.end(), std::back_inserter( lists[i] ),
                      [i]( const Maps::FileInfo & info ) { return info.width == filters[i].size; } );
    }
    lists[allMapsFilter] = maps;

    const norvane::Sprite & background = norvane::AGG::GetICN( ICN::REQSBKG, 0 );
    const norvane::Point origin{ ( display.width() - background.width() ) / 2, ( display.height() - background.height() ) / 2 };
    // Taken before the first drawing, and covering window and shadow together: 16 more to the left
    // and 16 more below. Every return after this point puts the old picture back.
    const norvane::ImageRestorer restorer( display, origin.x + shadowOffset.x, origin.y, background.width() - shadowOffset.x,
                                           background.height() + shadowOffset.y );
    // Drawn once and before the window, which then covers the part they share; redrawAll does not
    // repeat it.
    norvane::Blit( norvane::AGG::GetICN( ICN::REQSBKG, 1 ), display, origin.x + shadowOffset.x, origin.y + shadowOffset.y );

    norvane::Button buttonOk( origin.x + okayPlace.x, origin.y + okayPlace.y, ICN::REQUESTS, okayReleased, okayPressed );
    std::array<norvane::Button, filters.size()> filterButtons;
    for ( size_t i = 0; i < filters.size(); ++i ) {
        filterButtons[i].setICNInfo( ICN::REQUESTS, filters[i].released, filters[i].released + 1 );
        filterButtons[i].setPosition( origin.x + filters[i].x, origin.y + 22 );
    }

    size_t activeFilter = allMapsFilter;
    for ( size_t i = 0; i < allMapsFilter; ++i ) {
        // The remembered size counts only if the present maps include it. With 36 remembered and
        // no small map in the list, all maps are shown and the memory is set back to 0.
        if ( selectedMapSize == filters[i].size && !lists[i].empty() ) {
            activeFilter = i;
        }
    }
    if ( activeFilter == allMapsFilter ) {
        selectedMapSize = 0;
    }
    filterButtons[activeFilter].press();

    norvane::OptionButtonGroup filterGroup;
    for ( norvane::Button & button : filterButtons ) {
        // The group holds pointers to the buttons, so the array must neither move nor go away
        // before it.
        filterGroup.addButton( &button );
    }

    ScenarioListBox listbox( origin );
    listbox.RedrawBackground( origin );

    // A reference and not a copy: the list box keeps using this vector after setMaps returns.
    std::vector<Maps::FileInfo> & startList = lists[activeFilter];
    listbox.setMaps( startList );
    const size_t currentId = GetSelectedMapId( startList );
    if ( currentId < startList.size() ) {
        listbox.SetCurrent( static_cast<int32_t>( currentId ) );
        listbox.SetCurrentVisible();
    }

    const auto redrawAll = [&]() {
        // The list box comes first because its background covers the buttons' places; rendering
        // comes last so that the finished picture appears in one step.
        listbox.Redraw();
        buttonOk.draw( display );
        filterGroup.draw( display );
        display.render();
    };
    redrawAll();

    const norvane::Point & mouse = le.GetMouseCursor();
    // Shows the help of the first area the right button is held on, if any.
    const auto showHelp = [&]() {
        for ( size_t i = 0; i < filters.size(); ++i ) {
            if ( le.MousePressRight( filterButtons[i].area() ) ) {
                showMessageWhileHeld( filters[i].header, filters[i].body );
                // At most one help window per pass: the first match ends the search, here and in
                // the loop below.
                return;
            }
        }
        for ( const HelpArea & help : helpAreas ) {
            if ( !le.MousePressRight( shifted( help.area, origin ) ) ) {
                continue;
            }
            // A row's map, or the selected one: none below the last row or without a selection.
            const Maps::FileInfo * info = nullptr;
            if ( help.kind == HelpKind::RowDetails || help.kind == HelpKind::RowVictory || help.kind == HelpKind::RowLoss ) {
                // Rows are resolved from the mouse position, so the help is about the map pointed
                // at, which need not be the selected one.
                info = listbox.GetFromPosition( mouse );
            }
            else if ( listbox.isSelected() ) {
                info = &listbox.GetCurrent();
            }
            switch ( help.kind ) {
                case HelpKind::Text:
                    showMessageWhileHeld( help.header, help.body );
                    break;
                case HelpKind::RowDetails:
                    if ( info != nullptr ) {
                        showMapDetails( *info );
                    }
                    break;
                case HelpKind::RowVictory:
                case HelpKind::SelectedVictory:
                    if ( info != nullptr ) {
                        VictoryConditionInfo( *info );
                    }
                    break;
                case HelpKind::RowLoss:
                case HelpKind::SelectedLoss:
                    if ( info != nullptr ) {
                        LossConditionInfo( *info );
                    }
                    break;
            }
            // Also reached when there was no map to describe; the press still belongs to this area
            // and no other help is tried.
            return;
        }
        if ( le.MousePressRight( buttonOk.area() ) ) {
            showMessageWhileHeld( "Okay", "Accept the choice made." );
        }
    };

    bool accepted = false;
    while ( le.HandleEvents( true, false ) ) {
        // Repeated on each pass, so the button comes up again when the mouse leaves it while the
        // left button is still held.
        le.MousePressLeft( buttonOk.area() ) ? buttonOk.drawOnPress( display ) : buttonOk.drawOnRelease( display );
        for ( norvane::Button & button : filterButtons ) {
            if ( le.MousePressLeft( button.area() ) ) {
                button.drawOnPress( display );
            }
        }

        // Comes before the test for accepting, so a row confirmed in this pass closes the window
        // in the same pass.
        listbox.QueueEventProcessing();

        if ( ( buttonOk.isEnabled() && le.MouseClickLeft( buttonOk.area() ) ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ||
             listbox.isSelectOk() ) {
            accepted = true;
            break;
        }
        if ( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ) {
            // `accepted` is still false here, as it is when the event loop ends by itself, and
            // both lead to a null result.
            break;
        }

        bool filterFired = false;
        for ( size_t i = 0; i < filters.size(); ++i ) {
            // The click and the key do the same. The first filter that matches wins, and the
            // `break` at the end of the body allows one change per pass.
            if ( !le.MouseClickLeft( filterButtons[i].area() ) && !le.KeyPress( filters[i].key ) ) {
                continue;
            }
            filterFired = true;
            if ( lists[i].empty() ) {
                Dialog::Message( "", Translation::gettext( "No maps exist at that size" ), LegacyFont::NORMAL, Dialog::BUTTONS_OK );
                // The list and the remembered size stay as they were, so the button of the filter
                // still in force is shown pressed again.
                filterButtons[activeFilter].drawOnPress( display );
            }
            else {
                // The list, the button, the remembered size and the index change together; the
                // next attempt at an empty size relies on the index to find the right button.
                listbox.setMaps( lists[i] );
                filterButtons[i].press();
                selectedMapSize = filters[i].size;
                activeFilter = i;
            }
            break;
        }

        showHelp();

        // A filter that fired forces a repaint even when it had no maps, since the buttons' look
        // may have changed.
        if ( filterFired || listbox.IsNeedRedraw() ) {
            redrawAll();
        }
    }

    // Accepting without a selected row counts as choosing nothing.
    if ( !accepted || !listbox.isSelected() ) {
        return nullptr;
    }
    const std::string & chosen = listbox.GetCurrent().file;
    // The selected entry lives in a local list that ends with this call, so the result has to
    // point into the caller's vector instead. It stays valid as long as that vector is not
    // changed. If two entries have the same path, the first is returned.
    const auto found = std::find_if( maps.begin(), maps.end(), [&chosen]( const Maps::FileInfo & info ) { return info.file == chosen; } );
    return found != maps.end() ? &*found : nullptr;
}
