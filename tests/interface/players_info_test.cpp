// The player setup rows: their layout from the row anchors, the swap of two players,
// the mouse handling driven through the test event source one poll at a time, and the
// drawing read back from the coded frames of the data set's sheets.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL_keycode.h>
#include <SDL_mouse.h>
#include <gtest/gtest.h>

#include "agg_image.h"
#include "color.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_picture_checks.h"
#include "kit_scenario_sheets.h"
#include "kit_scenarioinfo_sheets.h"
#include "kit_screen.h"
#include "localevent.h"
#include "logging.h"
#include "maps_fileinfo.h"
#include "pal.h"
#include "players.h"
#include "players_info.h"
#include "race.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "ui_text.h"

namespace players_rows_test {
    namespace {
        using Polls = std::vector<std::vector<SDL_Event>>;

        // Both rows start at the same x, so the race icon of a column lies straight below its
        // colour icon; just y differs, by 100 pixels.
        const norvane::Point opponentAnchor{ 100, 100 };
        const norvane::Point classAnchor{ 100, 200 };
        // Display index that the drawing tests fill the screen with before RedrawInfo. A pixel
        // that still holds it afterwards is read as "nothing was drawn here".
        constexpr uint8_t rowsBackdrop = 0;

        // The tests address these four by position: column 0 is Blue, 1 Green, 2 Red and 3 Yellow,
        // the order in which the player list holds them.
        constexpr int blueToYellow = Color::BLUE | Color::GREEN | Color::RED | Color::YELLOW;

        // Blue open to people only, Red to the computer only, Green and Yellow to both; Yellow's race is fixed.
        Maps::FileInfo mixedMap()
        {
            Maps::FileInfo info;
            info.name = "Mixed";
            info.file = "/maps/mixed.mp2";
            info.kingdomColors = blueToYellow;
            info.colorsAvailableForHumans = Color::BLUE | Color::GREEN | Color::YELLOW;
            info.colorsAvailableForComp = Color::GREEN | Color::RED | Color::YELLOW;
            // Yellow is missing from this mask, and that is what fixes its race: clicks, wheel
            // turns and swaps must all leave it a Warlock.
            info.colorsOfRandomRaces = Color::BLUE | Color::GREEN | Color::RED;
            // The first four slots belong to Blue, Green, Red and Yellow in turn. The two zeros
            // are for colours outside kingdomColors; a test that adds such a colour has to give it
            // a race itself.
            info.races = { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, 0, 0 };
            return info;
        }

        // Reads the controls from the live settings in column order, so one comparison covers all
        // four seats. With fewer than four players the remaining entries stay 0, and players after
        // the fourth are left out.
        std::array<int, 4> controlsOf()
        {
            std::array<int, 4> controls{};
            const auto & players = Settings::Get().GetPlayers().getVector();
            for ( size_t i = 0; i < controls.size() && i < players.size(); ++i ) {
                controls[i] = players[i]->GetControl();
            }
            return controls;
        }

        // The companion of controlsOf for races, with the same order and the same limit of four
        // entries. Comparing both after a swap shows whether the person moved, the races moved, or
        // neither.
        std::array<int, 4> racesOf()
        {
            std::array<int, 4> races{};
            const auto & players = Settings::Get().GetPlayers().getVector();
            for ( size_t i = 0; i < races.size() && i < players.size(); ++i ) {
                races[i] = players[i]->GetRace();
            }
            return races;
        }

        // Uses EXPECT because the fatal ASSERT macros work just in functions that return void. The
        // failure message carries the colour value that was looked up.
        Player & playerOf( const int color )
        {
            Player * player = Players::Get( color );
            EXPECT_NE( player, nullptr ) << color;
            return *player;
        }

        // The division rounds towards the top left corner, so for an area at least one pixel wide
        // and high the result lies inside it. An empty area yields its own corner, which no hit
        // test accepts.
        norvane::Point middleOf( const norvane::Rect & area )
        {
            return { area.x + area.width / 2, area.y + area.height / 2 };
        }

        // Motion and wheel turn share one poll, the motion first, so that the cursor is already
        // over the point when the rows are asked. A vertical step of 1 is up, -1 is down.
        Polls wheelAt( const norvane::Point & point, const bool up )
        {
            return { { kit::mouseMotion( point.x, point.y ), kit::mouseWheel( 0, up ? 1 : -1 ) } };
        }

        // Press and release lie in two polls because a help box may open between them. Over an
        // icon the box takes the second poll and closes on the release; over empty space the loop
        // in play reads it and makes no further hand-over.
        Polls rightHoldAt( const norvane::Point & point )
        {
            return { { kit::mouseMotion( point.x, point.y ), kit::mouseDown( SDL_BUTTON_RIGHT, point.x, point.y ) },
                     { kit::mouseUp( SDL_BUTTON_RIGHT, point.x, point.y ) } };
        }

        // Gives each test a fresh set of rows over mixedMap and puts the shared settings back
        // afterwards. The members are built before SetUp and destroyed after TearDown, so the
        // sheets and the session are still there while TearDown works.
        class PlayerRowsTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                // A fatal failure here ends SetUp and skips the test body, but TearDown still
                // runs.
                ASSERT_TRUE( _session.isReady() );
                norvane::Display::instance().resize( 640, 480 );
                norvane::setGamePalette( kit::datasetPalette() );
                Game::HotKeysDefaults();
                // The pause lasts until TearDown, so every test body runs with cycling stopped.
                LocalEvent::Get().PauseCycling();
                useMap( mixedMap(), Settings::TYPE_STANDARD );
            }

            void TearDown() override
            {
                // RightPressShowsTheHelpOfTheIcon switches this mode on. Switching it off here
                // instead of at the end of that test also covers the case in which one of its
                // ASSERT lines leaves the body early.
                Logging::setTextSupportMode( false );
                LocalEvent::Get().ResumeCycling();
                // Game type first and map second, the same order as in useMap.
                Settings::Get().SetGameType( _savedType );
                Settings::Get().SetCurrentFileInfo( _savedInfo );
                kit::emptySpriteStore();
            }

            // Starts over with a map: the seats get the map's controls and races again, whatever
            // an earlier case did to them. UpdateInfo has to come last, since the columns keep
            // plain pointers to the players in the settings and take their places from the number
            // of players.
            void useMap( const Maps::FileInfo & info, const int gameType )
            {
                Settings::Get().SetGameType( gameType );
                Settings::Get().SetCurrentFileInfo( info );
                _rows.UpdateInfo( Settings::Get().GetPlayers(), opponentAnchor, classAnchor );
            }

            // Plays each gesture through the input loop's poll and hands the event to the rows after the poll that
            // completes it (the release of a click, a right press, a wheel turn); a dialog the rows open reads the
            // gesture's further polls. Returns what each hand-over answered.
            std::vector<bool> play( const std::vector<Polls> & gestures )
            {
                // One entry per hand-over, so comparing with { true } also checks the count: it
                // fails when the rows were never asked and when they were asked twice.
                std::vector<bool> answers;
                for ( const Polls & gesture : gestures ) {
                    // A new event source for each gesture, alive until the gesture is played out,
                    // so polls() starts from the beginning of that gesture.
                    kit::DialogEvents events( gesture );
                    LocalEvent & le = LocalEvent::Get();
                    // The poll count is tested before HandleEvents is called, so the loop itself
                    // never polls past the script. Polls that a dialog reads inside
                    // QueueEventProcessing count too: after a rename of 27 polls the loop finds
                    // nothing left and ends.
                    while ( events.polls() < gesture.size() && le.HandleEvents( false, false ) ) {
                        // The press of the left button is not in this list, so a click leads to
                        // one hand-over, on its release. Key strokes are not in it either; they
                        // reach the rows through a dialog.
                        if ( le.MouseReleaseLeft() || le.MousePressRight() || le.MouseWheelUp() || le.MouseWheelDn() ) {
                            answers.push_back( _rows.QueueEventProcessing() );
                        }
                    }
                    EXPECT_EQ( events.overrun(), 0u );
                }
                return answers;
            }

            // Clicks the centre of an area. Callers must pass an area that is not empty, so not
            // the swapRect of the last column.
            std::vector<bool> click( const norvane::Rect & area )
            {
                const norvane::Point point = middleOf( area );
                return play( { kit::leftClick( point.x, point.y ) } );
            }

            // at() checks the range, so a missing column stops the test instead of reading past
            // the end. The reference points into _rows; the tests fetch it again after each
            // useMap, which rebuilds the layout.
            const Interface::PlayerInfo & column( const size_t index ) const
            {
                return _rows.columns().at( index );
            }

            kit::VideoSession _session;
            kit::SheetDataSet _sheets{ kit::datasetScenarioEntries() };
            kit::GamePaletteGuard _palette;
            // This and _savedType are read while the fixture is being constructed, before SetUp
            // replaces the map and the game type. Moving the reads into SetUp after useMap would
            // save the test's own values.
            const Maps::FileInfo _savedInfo{ Settings::Get().CurrentFileInfo() };
            const int _savedType{ Settings::Get().GameType() };
            Interface::PlayersInfo _rows{ true, true, true };
        };
    } // namespace

    TEST( PlayerRowsStep, ColumnsAreCentredInSixIconWidths )
    {
        // The loop below runs to count and indexes offsets without a check, so the two must agree
        // in length.
        struct Case
        {
            int count;
            std::vector<int> offsets;
        };
        // Six widths of 50 make a row of 300 pixels, shared into equal slots with each icon
        // centred in its slot. For four columns a slot is 75 and leaves 25 spare: the first offset
        // is 25 / 2 = 12, the next 12 + 75 = 87. For one column it is 250 / 2 = 125.
        constexpr int w = 50;
        const Case cases[] = {
            { 1, { 125 } },
            { 2, { w, 4 * w } },
            { 3, { 25, 125, 225 } },
            { 4, { 12, 87, 162, 237 } },
            { 6, { 0, w, 2 * w, 3 * w, 4 * w, 5 * w } },
        };
        for ( const Case & c : cases ) {
            for ( int i = 0; i < c.count; ++i ) {
                EXPECT_EQ( Game::GetStep4Player( i, w, c.count ), c.offsets[static_cast<size_t>( i )] ) << c.count << " players, column " << i;
            }
        }
        // The divisions truncate one after the other: 5 x 7 / 4 = 8, then 1 x 7 x 6 / 5 = 8.
        EXPECT_EQ( Game::GetStep4Player( 1, 7, 5 ), 1 * 7 / 10 + 42 / 5 );
    }

    TEST_F( PlayerRowsTest, LayoutFollowsTheAnchorsAndTheLastColumnHasNoArrow )
    {
        // The swap areas take their width and height from this sprite, so the expected values
        // follow the data set instead of being written out.
        const norvane::Sprite & arrow = norvane::AGG::GetICN( ICN::ADVMCO, 8 );
        // Two colours leave wide gaps between the icons and six leave none, which covers both ends
        // of the gap formula below. The cast gives both list entries the type int, without which
        // the list has no common type to deduce.
        for ( const int colors : { Color::BLUE | Color::RED, static_cast<int>( Color::ALL ) } ) {
            Maps::FileInfo info = mixedMap();
            info.kingdomColors = static_cast<uint8_t>( colors );
            useMap( info, Settings::TYPE_STANDARD );
            const int count = Color::Count( colors );
            // Fatal, because the loop below fetches a column for every colour.
            ASSERT_EQ( _rows.columns().size(), static_cast<size_t>( count ) );
            for ( int i = 0; i < count; ++i ) {
                const Interface::PlayerInfo & c = column( static_cast<size_t>( i ) );
                const int offset = Game::GetStep4Player( i, kit::setupColourWidth, count );
                EXPECT_EQ( c.opponentRect, ( norvane::Rect{ opponentAnchor.x + offset, opponentAnchor.y, kit::setupColourWidth,
                                                            kit::setupColourHeight } ) );
                EXPECT_EQ( c.classRect,
                           ( norvane::Rect{ classAnchor.x + offset, classAnchor.y, kit::setupColourWidth, kit::setupColourHeight } ) );
                // The column holds the very object from the settings, not a copy. A change made by
                // a click is therefore visible through Players::Get and the other way round.
                EXPECT_EQ( c.player, Settings::Get().GetPlayers().getVector()[static_cast<size_t>( i )].get() );
                // The last column has no neighbour to swap with and so an empty area. Leaving the
                // loop body here also keeps the gap below from asking for a column after the last.
                if ( i + 1 == count ) {
                    EXPECT_EQ( c.swapRect, norvane::Rect() );
                    continue;
                }
                // Centred in the gap to the next race icon, 5 pixels to the left, 20 pixels below the icons.
                const int gap = Game::GetStep4Player( i + 1, kit::setupColourWidth, count ) - offset - kit::setupColourWidth;
                // With W as the icon width, two columns stand at W and 4W, so the gap is 2W and
                // the arrow starts at W + W - 5 from its race icon's left edge. With six columns
                // the gap is 0 and the arrow starts 5 pixels inside the icon's right edge.
                EXPECT_EQ( c.swapRect, ( norvane::Rect{ c.classRect.x + kit::setupColourWidth + gap / 2 - 5,
                                                        classAnchor.y + kit::setupColourHeight + 20, arrow.width(), arrow.height() } ) );
            }
        }
        // The empty area of the last column holds not even its own corner.
        EXPECT_EQ( _rows.GetFromOpponentChangeClick( { 0, 0 } ), nullptr );
    }

    TEST_F( PlayerRowsTest, HitTestsUseHalfOpenAreasAndTheNameStripUnderTheIcon )
    {
        const Interface::PlayerInfo & first = column( 0 );
        const norvane::Rect & icon = first.opponentRect;
        struct Case
        {
            norvane::Point point;
            bool onIcon;
            bool onName;
        };
        // The icon covers x to x + width - 1 and y to y + height - 1. The row at y + height
        // already belongs to the name strip, which is 10 rows high: row 9 below the icon hits, row
        // 10 misses. No point counts for both, so a click means either the seat or the name.
        const Case cases[] = {
            { { icon.x, icon.y }, true, false },
            { { icon.x + icon.width - 1, icon.y + icon.height - 1 }, true, false },
            { { icon.x + icon.width, icon.y }, false, false },
            { { icon.x, icon.y + icon.height }, false, true },
            { { icon.x + icon.width - 1, icon.y + icon.height + 9 }, false, true },
            { { icon.x, icon.y + icon.height + 10 }, false, false },
            { { icon.x - 1, icon.y + icon.height }, false, false },
        };
        for ( const Case & c : cases ) {
            EXPECT_EQ( _rows.GetFromOpponentClick( c.point ), c.onIcon ? first.player : nullptr ) << c.point.x << "," << c.point.y;
            EXPECT_EQ( _rows.GetFromOpponentNameClick( c.point ), c.onName ? first.player : nullptr ) << c.point.x << "," << c.point.y;
        }
        // Race icons and arrows have their own lookups. An arrow answers with the player on its
        // left, here the one of column 1.
        EXPECT_EQ( _rows.GetFromClassClick( middleOf( column( 2 ).classRect ) ), column( 2 ).player );
        EXPECT_EQ( _rows.GetFromOpponentChangeClick( middleOf( column( 1 ).swapRect ) ), column( 1 ).player );
    }

    TEST_F( PlayerRowsTest, SwapMovesAPersonOnlyBetweenSeatsOpenToBoth )
    {
        // Blue 1 (human only), Green 5, Red 4 (computer only), Yellow 5; Knight, Barbarian, Sorceress, Warlock.
        const std::array<int, 4> startControls{ CONTROL_HUMAN, CONTROL_HUMAN_OR_AI, CONTROL_AI, CONTROL_HUMAN_OR_AI };
        // Yellow's Warlock stands in every expected result below, since its race is fixed.
        const std::array<int, 4> startRaces{ Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK };
        struct Case
        {
            const char * what;
            int greenControl;
            int first;
            int second;
            bool swapped;
            std::array<int, 4> controls;
            std::array<int, 4> races;
        };
        // The result tells whether the swap was accepted, not whether anything changed: in the
        // last case it is true although controls and races stay the same. A person moves just when
        // both seats are open to both kinds; without a person on either seat, even a computer-only
        // colour can swap its race. The order of the two arguments makes no difference, as the two
        // Green and Yellow cases show.
        const Case cases[] = {
            { "a human-only seat keeps its person", CONTROL_HUMAN_OR_AI, Color::BLUE, Color::GREEN, false, startControls, startRaces },
            { "a computer-only seat takes no person", CONTROL_HUMAN, Color::GREEN, Color::RED, false,
              { CONTROL_HUMAN, CONTROL_HUMAN, CONTROL_AI, CONTROL_HUMAN_OR_AI }, startRaces },
            { "the person moves on, a fixed race stays", CONTROL_HUMAN, Color::GREEN, Color::YELLOW, true,
              { CONTROL_HUMAN, CONTROL_HUMAN_OR_AI, CONTROL_AI, CONTROL_HUMAN }, startRaces },
            { "the person comes from the second seat", CONTROL_HUMAN, Color::YELLOW, Color::GREEN, true,
              { CONTROL_HUMAN, CONTROL_HUMAN_OR_AI, CONTROL_AI, CONTROL_HUMAN }, startRaces },
            { "two computer seats exchange their races", CONTROL_HUMAN_OR_AI, Color::GREEN, Color::RED, true, startControls,
              { Race::KNIGHT, Race::SORCERESS, Race::BARBARIAN, Race::WARLOCK } },
            { "a fixed race is not exchanged", CONTROL_HUMAN_OR_AI, Color::RED, Color::YELLOW, true, startControls, startRaces },
        };
        for ( const Case & c : cases ) {
            // Each case changes controls or races, so the map is set anew before the next one.
            useMap( mixedMap(), Settings::TYPE_STANDARD );
            // Makes sure the reset worked; otherwise the comparisons below would report the
            // leftovers of the case before.
            ASSERT_EQ( controlsOf(), startControls ) << c.what;
            // Comes after the reset, which would undo it. Blue stays human as well, so the cases
            // with Green set to human start with two people.
            Players::SetPlayerControl( Color::GREEN, c.greenControl );
            EXPECT_EQ( _rows.SwapPlayers( playerOf( c.first ), playerOf( c.second ) ), c.swapped ) << c.what;
            EXPECT_EQ( controlsOf(), c.controls ) << c.what;
            EXPECT_EQ( racesOf(), c.races ) << c.what;
        }
    }

    TEST_F( PlayerRowsTest, SwapMovesCustomNamesAndLeavesColourNames )
    {
        struct Case
        {
            const char * green;
            const char * red;
            const char * greenAfter;
            const char * redAfter;
        };
        // An empty string means no custom name, and GetName then answers with the colour's name.
        // In the first row Aldric moves to Red and Green reads "Green" again; the word "Green"
        // itself is never handed to Red.
        const Case cases[] = {
            { "Aldric", "", "Green", "Aldric" },
            { "", "Maren", "Maren", "Red" },
            { "Aldric", "Maren", "Maren", "Aldric" },
            { "", "", "Green", "Red" },
        };
        for ( const Case & c : cases ) {
            useMap( mixedMap(), Settings::TYPE_STANDARD );
            Player & green = playerOf( Color::GREEN );
            Player & red = playerOf( Color::RED );
            green.SetName( c.green );
            red.SetName( c.red );
            // Neither seat has a person after useMap, so the swap is accepted and the names are
            // all that is in question.
            EXPECT_TRUE( _rows.SwapPlayers( green, red ) );
            EXPECT_EQ( green.GetName(), c.greenAfter ) << c.green << " / " << c.red;
            EXPECT_EQ( red.GetName(), c.redAfter ) << c.green << " / " << c.red;
        }
    }

    TEST_F( PlayerRowsTest, HotSeatSelectsThenSwapsAndKeepsTheSelectionWhenTheSwapFails )
    {
        useMap( mixedMap(), Settings::TYPE_HOTSEAT );
        // Hot seat makes every human-only colour human at once.
        Players::SetPlayerControl( Color::GREEN, CONTROL_HUMAN );
        // Taken after Green became human, so it is the state a refused swap has to leave in place.
        const std::array<int, 4> before = controlsOf();

        // A human colour, then a computer-only one: the swap fails and Green stays selected.
        EXPECT_EQ( click( column( 1 ).opponentRect ), std::vector<bool>{ true } );
        // The first click with nothing selected changes no seat; it just remembers the player. The
        // comparison is by address.
        EXPECT_EQ( _rows.selectedPlayer(), &playerOf( Color::GREEN ) );
        // The second click tries the swap. Red takes no person, so the swap is refused, yet the
        // answer is still true because the click did land on the rows.
        EXPECT_EQ( click( column( 2 ).opponentRect ), std::vector<bool>{ true } );
        EXPECT_EQ( controlsOf(), before );
        EXPECT_EQ( _rows.selectedPlayer(), &playerOf( Color::GREEN ) );
        // The selected colour again clears the selection.
        EXPECT_EQ( click( column( 1 ).opponentRect ), std::vector<bool>{ true } );
        EXPECT_EQ( _rows.selectedPlayer(), nullptr );

        // Green, then Yellow: the person moves to Yellow and nothing stays selected.
        click( column( 1 ).opponentRect );
        // Relies on the selection from the click before it. If the earlier selection had not been
        // cleared, that click would have switched Green off and this one would merely select
        // Yellow.
        click( column( 3 ).opponentRect );
        // Blue keeps its own person throughout. Green falls back to open for both, and Yellow
        // changes from open to human.
        EXPECT_EQ( controlsOf(), ( std::array<int, 4>{ CONTROL_HUMAN, CONTROL_HUMAN_OR_AI, CONTROL_AI, CONTROL_HUMAN } ) );
        EXPECT_EQ( _rows.selectedPlayer(), nullptr );
    }

    TEST_F( PlayerRowsTest, OutsideHotSeatAClickMovesTheOnePerson )
    {
        struct Case
        {
            const char * what;
            size_t column;
            std::array<int, 4> controls;
        };
        // There is no selection in this mode, so a single click is enough. In the last row the
        // person leaves Blue for Yellow, and Blue then counts as open for both, although
        // SwapPlayers refuses to exchange Blue with Green.
        const Case cases[] = {
            { "a computer-only colour", 2, { CONTROL_HUMAN, CONTROL_HUMAN_OR_AI, CONTROL_AI, CONTROL_HUMAN_OR_AI } },
            { "the human colour itself", 0, { CONTROL_HUMAN, CONTROL_HUMAN_OR_AI, CONTROL_AI, CONTROL_HUMAN_OR_AI } },
            { "an open colour", 3, { CONTROL_HUMAN_OR_AI, CONTROL_HUMAN_OR_AI, CONTROL_AI, CONTROL_HUMAN } },
        };
        for ( const Case & c : cases ) {
            useMap( mixedMap(), Settings::TYPE_STANDARD );
            // The caller redraws even when nothing changed.
            EXPECT_EQ( click( column( c.column ).opponentRect ), std::vector<bool>{ true } ) << c.what;
            EXPECT_EQ( controlsOf(), c.controls ) << c.what;
            EXPECT_EQ( _rows.selectedPlayer(), nullptr ) << c.what;
        }
    }

    TEST_F( PlayerRowsTest, RacesStepBothWaysAndFixedOrMultiRacesStay )
    {
        // The order matters, because neighbours in this list are what one step reaches. The ends
        // join: one step forward from Random gives Knight.
        const int cycle[] = { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER, Race::RANDOM };
        const size_t cycleLength = std::size( cycle );
        for ( size_t i = 0; i < cycleLength; ++i ) {
            for ( const bool up : { true, false } ) {
                // Set again before each gesture, so every step starts from cycle[i] and not from
                // the result of the previous one.
                Players::SetPlayerRace( Color::GREEN, cycle[i] );
                EXPECT_EQ( play( { wheelAt( middleOf( column( 1 ).classRect ), up ) } ), std::vector<bool>{ true } );
                // Up goes backwards. Adding cycleLength - 1 instead of subtracting 1 keeps the
                // unsigned index from wrapping below zero: for Knight, ( 0 + 6 ) % 7 = 6 gives
                // Random. Down from Random gives ( 6 + 1 ) % 7 = 0, Knight.
                const int expected = up ? cycle[( i + cycleLength - 1 ) % cycleLength] : cycle[( i + 1 ) % cycleLength];
                EXPECT_EQ( playerOf( Color::GREEN ).GetRace(), expected ) << cycle[i] << ( up ? " up" : " down" );
            }
            // A click steps forward like the wheel turned down.
            Players::SetPlayerRace( Color::GREEN, cycle[i] );
            EXPECT_EQ( click( column( 1 ).classRect ), std::vector<bool>{ true } );
            EXPECT_EQ( playerOf( Color::GREEN ).GetRace(), cycle[( i + 1 ) % cycleLength] ) << cycle[i] << " clicked";
        }

        struct Case
        {
            const char * what;
            int color;
            size_t column;
            int race;
        };
        // Two different reasons to stay put: Green's race may be changed, but Multi is not part of
        // the cycle; Warlock is part of the cycle, but Yellow's race is fixed by the map.
        const Case still[] = { { "Multi", Color::GREEN, 1, Race::MULTI }, { "a fixed race", Color::YELLOW, 3, Race::WARLOCK } };
        for ( const Case & c : still ) {
            Players::SetPlayerRace( c.color, c.race );
            const std::vector<bool> answers = play( { wheelAt( middleOf( column( c.column ).classRect ), true ),
                                                      wheelAt( middleOf( column( c.column ).classRect ), false ) } );
            // True means the event fell on a race icon, even though the race did not step. Compare
            // the wheel turn over a colour icon at the end, which answers false.
            EXPECT_EQ( answers, ( std::vector<bool>{ true, true } ) ) << c.what;
            EXPECT_EQ( click( column( c.column ).classRect ), std::vector<bool>{ true } ) << c.what;
            EXPECT_EQ( playerOf( c.color ).GetRace(), c.race ) << c.what;
        }

        // Off every race icon the wheel is not the rows'.
        EXPECT_EQ( play( { wheelAt( middleOf( column( 1 ).opponentRect ), true ) } ), std::vector<bool>{ false } );
    }

    TEST_F( PlayerRowsTest, SwapArrowsExchangeNeighboursAndEmptySpaceIsNotTheRows )
    {
        // Red open to people too: Blue 1, Green 5, Red 5, Yellow 5.
        Maps::FileInfo info = mixedMap();
        // Now Green and Red are both open to both kinds, so a person can pass between them. With
        // mixedMap as it stands, Red would refuse.
        info.colorsAvailableForHumans |= Color::RED;
        useMap( info, Settings::TYPE_STANDARD );
        const std::array<int, 4> start{ CONTROL_HUMAN, CONTROL_HUMAN_OR_AI, CONTROL_HUMAN_OR_AI, CONTROL_HUMAN_OR_AI };
        ASSERT_EQ( controlsOf(), start );

        // Blue's arrow: Blue is for people only, the swap fails, and the rows still answer.
        EXPECT_EQ( click( column( 0 ).swapRect ), std::vector<bool>{ true } );
        EXPECT_EQ( controlsOf(), start );
        // Green's arrow: two computer seats exchange their races.
        EXPECT_EQ( click( column( 1 ).swapRect ), std::vector<bool>{ true } );
        // Both seats have the same control, so the exchange shows in the races alone.
        EXPECT_EQ( controlsOf(), start );
        EXPECT_EQ( racesOf(), ( std::array<int, 4>{ Race::KNIGHT, Race::SORCERESS, Race::BARBARIAN, Race::WARLOCK } ) );
        // With the person on Green the same arrow moves the person to Red, and the races back.
        Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN_OR_AI );
        // The races are still in their exchanged order at this point. The next click exchanges
        // them a second time, which is why the map's own order is expected afterwards.
        Players::SetPlayerControl( Color::GREEN, CONTROL_HUMAN );
        EXPECT_EQ( click( column( 1 ).swapRect ), std::vector<bool>{ true } );
        EXPECT_EQ( controlsOf(), ( std::array<int, 4>{ CONTROL_HUMAN_OR_AI, CONTROL_HUMAN_OR_AI, CONTROL_HUMAN, CONTROL_HUMAN_OR_AI } ) );
        EXPECT_EQ( racesOf(), ( std::array<int, 4>{ Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK } ) );

        // Where the last column's arrow would be, and between the rows, nothing is hit.
        const norvane::Rect & last = column( 3 ).classRect;
        // An arrow's top edge lies 20 pixels below the race icons, so 25 is five rows into the
        // place an arrow would take.
        EXPECT_EQ( play( { kit::leftClick( last.x + last.width + 5, last.y + last.height + 25 ) } ), std::vector<bool>{ false } );
        EXPECT_EQ( play( { kit::leftClick( opponentAnchor.x, opponentAnchor.y + 60 ) } ), std::vector<bool>{ false } );
        // No help box opens here, so both polls of the gesture are read by the loop in play, and
        // still there is one answer: the release of the right button makes no hand-over.
        EXPECT_EQ( play( { rightHoldAt( { opponentAnchor.x, opponentAnchor.y + 60 } ) } ), std::vector<bool>{ false } );
    }

    TEST_F( PlayerRowsTest, RightPressShowsTheHelpOfTheIcon )
    {
        // In this mode the dialogs write their text to the error output, which lets the test read
        // a box's header without decoding pixels.
        Logging::setTextSupportMode( true );
        struct Case
        {
            norvane::Point point;
            const char * header;
        };
        const Case cases[] = { { middleOf( column( 0 ).opponentRect ), "Opponents" }, { middleOf( column( 3 ).classRect ), "Class" } };
        for ( const Case & c : cases ) {
            // Capturing starts before the press, as the box writes while it is open. The check
            // after it is an EXPECT, so GetCapturedStderr is reached and ends the capture even
            // when the answer is wrong; a second capture could not start otherwise.
            testing::internal::CaptureStderr();
            EXPECT_EQ( play( { rightHoldAt( c.point ) } ), std::vector<bool>{ true } ) << c.header;
            const std::vector<std::string> boxes = kit::boxesSaid( testing::internal::GetCapturedStderr() );
            // Fatal, because the next line reads the first box.
            ASSERT_EQ( boxes.size(), 1u ) << c.header;
            // The header is the first line of the box. For a box of one line find returns npos,
            // and substr then yields the whole text.
            EXPECT_EQ( boxes[0].substr( 0, boxes[0].find( '\n' ) ), c.header );
        }
    }

    // Renaming keeps at most 20 characters, however many are typed; an empty or cancelled input keeps the name.
    TEST_F( PlayerRowsTest, RenamingKeepsTwentyCharactersAndAnEmptyInputKeepsTheName )
    {
        const norvane::Rect & icon = column( 1 ).opponentRect;
        // Three rows below the icon is inside the name strip. The same click on the icon would
        // move the person instead of opening the name input.
        const Polls onName = kit::leftClick( icon.x + 2, icon.y + icon.height + 3 );
        Polls typed25;
        const std::string letters = "abcdefghijklmnopqrstuvwxy";
        for ( const char letter : letters ) {
            // One letter per poll, so the dialog takes the name in 25 separate steps, with the
            // limit reached after the 20th.
            typed25.push_back( kit::keyStroke( letter ) );
        }
        const Polls enter{ kit::keyStroke( SDLK_RETURN ) };
        const Polls escape{ kit::keyStroke( SDLK_ESCAPE ) };

        struct Case
        {
            const char * what;
            Polls script;
            std::string name;
        };
        // The cases build on each other, because the map is not set again between them. The first
        // stores the letters a to t, and the next two expect exactly that name to survive.
        // Reordering them would break those expectations.
        const Case cases[] = {
            { "25 letters typed", onName + typed25 + enter, "abcdefghijklmnopqrst" },
            { "nothing typed", onName + enter + escape, "abcdefghijklmnopqrst" },
            { "cancelled", onName + Polls{ kit::keyStroke( SDLK_z ) } + escape, "abcdefghijklmnopqrst" },
            { "a short name", onName + Polls{ kit::keyStroke( SDLK_q ) } + enter, "q" },
        };
        for ( const Case & c : cases ) {
            // The whole script is one gesture: the click opens the input, the input reads the key
            // polls, and a single answer comes back.
            EXPECT_EQ( play( { c.script } ), std::vector<bool>{ true } ) << c.what;
            EXPECT_EQ( playerOf( Color::GREEN ).GetName(), c.name ) << c.what;
            EXPECT_LE( playerOf( Color::GREEN ).GetName().size(), Interface::PlayersInfo::nameLimit ) << c.what;
        }
    }

    TEST_F( PlayerRowsTest, DrawingShowsWhoPlaysEachColourAndWhetherItsRaceMayChange )
    {
        // Red with a race value outside the table: no race icon, name or arrow after it. Purple, for the computer only,
        // is Multi; Blue a Necromancer.
        Maps::FileInfo info = mixedMap();
        // Orange stays out, so Purple stands in column 4 although its colour number in the frame
        // sum is 5.
        info.kingdomColors = blueToYellow | Color::PURPLE;
        info.colorsAvailableForComp |= Color::PURPLE;
        useMap( info, Settings::TYPE_STANDARD );
        playerOf( Color::BLUE ).SetRace( Race::NECROMANCER );
        playerOf( Color::RED ).SetRace( 3 );
        // mixedMap has 0 in Purple's race slot, so the race has to be set here.
        playerOf( Color::PURPLE ).SetRace( Race::MULTI );
        const norvane::Sprite & arrow = norvane::AGG::GetICN( ICN::ADVMCO, 8 );

        for ( const bool inGame : { false, true } ) {
            norvane::Display & display = norvane::Display::instance();
            // Wipes the picture of the setup pass. Without it the blank checks and icon checks of
            // the game pass could be met by old pixels.
            display.fill( rowsBackdrop );
            // In a game only Green and Purple still play.
            for ( const auto & player : Settings::Get().GetPlayers().getVector() ) {
                player->SetPlay( player->GetColor() == Color::GREEN || player->GetColor() == Color::PURPLE );
            }
            _rows.RedrawInfo( inGame );
            const kit::DecodedPicture decoded( display );

            // Colours with room for names: Blue human 9 + 0, Green open 3 + 1, Red computer only 15 + 2, Yellow open
            // 3 + 3, Purple computer only 15 + 5; each plus 24.
            const uint32_t colourFrames[] = { 33, 28, 41, 30, 44 };
            // Necromancer, Barbarian, none, Warlock (fixed), Multi.
            const uint32_t setupFrames[] = { 56, 52, 0, 73, 76 };
            // Blue no longer plays, so its Necromancer changes from 56 in setup to 75. Green plays
            // on and keeps 52. The Warlock has 73 in both passes: its fixed race already gives it
            // that frame in setup. Multi has one frame for both.
            const uint32_t gameFrames[] = { 75, 52, 0, 73, 76 };
            // The null entry stands for Red and selects the branch that expects nothing to be
            // drawn. "Necroman" is the shortened label the rows write under the icon.
            const char * raceNames[] = { "Necroman", "Barbarian", nullptr, "Warlock", Race::String( Race::MULTI ) };
            for ( size_t i = 0; i < 5; ++i ) {
                const Interface::PlayerInfo & c = column( i );
                const std::string where = std::to_string( i ) + ( inGame ? " in game" : " in setup" );
                EXPECT_TRUE( decoded.at( c.opponentRect.x + 1, c.opponentRect.y + 1 ).is( ICN::NGEXTRA, colourFrames[i] ) ) << where;
                // The 12 rows under the race icon, where the race name would be written.
                const norvane::Rect below{ c.classRect.x, c.classRect.y + kit::setupRaceHeight, c.classRect.width, 12 };
                if ( raceNames[i] == nullptr ) {
                    EXPECT_FALSE( decoded.at( c.classRect.x + 1, c.classRect.y + 1 ).found() ) << where;
                    for ( int32_t y = below.y; y < below.y + below.height; ++y ) {
                        for ( int32_t x = below.x; x < below.x + below.width; ++x ) {
                            // Fatal, so a name drawn here by mistake is reported once and not once
                            // per pixel.
                            ASSERT_EQ( display.image()[y * display.width() + x], rowsBackdrop ) << where << " " << x << "," << y;
                        }
                    }
                }
                else {
                    // The colour icon is recognised by one pixel, but the race icon has to fill
                    // its whole area with the expected frame.
                    EXPECT_TRUE( decoded.fills( c.classRect, ICN::NGEXTRA, inGame ? gameFrames[i] : setupFrames[i] ) ) << where;
                    const Text text( raceNames[i], LegacyFont::SMALL );
                    // The name is centred under the icon: the width left over is halved and
                    // rounded down, so an odd pixel goes to the right side. The text begins 2
                    // pixels below the icon.
                    EXPECT_TRUE( kit::showsText( display, raceNames[i], LegacyFont::SMALL,
                                                 c.classRect.x + ( c.classRect.width - text.w() ) / 2,
                                                 c.classRect.y + c.classRect.height + 2 ) )
                        << where;
                }
                // Arrows after Blue, Green and Yellow; none after Red's unknown race, none after the last column.
                if ( i == 0 || i == 1 || i == 3 ) {
                    EXPECT_TRUE( kit::showsSprite( display, arrow, c.swapRect.x, c.swapRect.y, false, { 0, 0, display.width(), display.height() } ) ) << where;
                }
                else if ( i == 2 ) {
                    // Red's swap area is not empty, since Red is not the last column, so a missing
                    // arrow has to be shown by untouched pixels. The last column needs no such
                    // check: its area is empty.
                    const norvane::Rect & gap = c.swapRect;
                    for ( int32_t y = gap.y; y < gap.y + gap.height; ++y ) {
                        for ( int32_t x = gap.x; x < gap.x + gap.width; ++x ) {
                            ASSERT_EQ( display.image()[y * display.width() + x], rowsBackdrop ) << where << " " << x << "," << y;
                        }
                    }
                }
            }
        }
    }

    TEST_F( PlayerRowsTest, NamesAreCutToTheIconAndTheSelectionIsFramed )
    {
        // Hot seat, because there a click on a colour selects it. In a standard game the click
        // would leave nothing selected and no frame to look for.
        useMap( mixedMap(), Settings::TYPE_HOTSEAT );
        // Fifteen letters: within the limit of 20 characters for a name, yet wider than an icon,
        // as the checks further down confirm.
        const std::string longName = "Wolframberendal";
        playerOf( Color::GREEN ).SetName( longName );
        click( column( 0 ).opponentRect );
        ASSERT_EQ( _rows.selectedPlayer(), &playerOf( Color::BLUE ) );

        norvane::Display & display = norvane::Display::instance();
        display.fill( rowsBackdrop );
        _rows.RedrawInfo( false );

        const norvane::Rect & blue = column( 0 ).opponentRect;
        // The frame is higher than the colour icon alone: it uses the height that includes the
        // name.
        const norvane::Rect frame{ blue.x, blue.y, kit::setupColourWidth, kit::setupNamedColourHeight };
        // The last pixel of the frame is at x + width - 1 and y + height - 1. Looking at all four
        // corners fixes both the place and the size of the frame.
        for ( const norvane::Point corner : { norvane::Point{ frame.x, frame.y }, norvane::Point{ frame.x + frame.width - 1, frame.y },
                                              norvane::Point{ frame.x, frame.y + frame.height - 1 },
                                              norvane::Point{ frame.x + frame.width - 1, frame.y + frame.height - 1 } } ) {
            // The display holds one palette index per pixel, row after row, so y * width + x finds
            // the pixel.
            EXPECT_EQ( display.image()[corner.y * display.width() + corner.x], 214 ) << corner.x << "," << corner.y;
        }
        // Only the selected colour is framed.
        const norvane::Rect & green = column( 1 ).opponentRect;
        EXPECT_NE( display.image()[green.y * display.width() + green.x], 214 );

        // The long name cut to W - 4, placed by the width of the part that fits.
        const int32_t room = kit::setupColourWidth - 4;
        // The width of the part that fits, used for the placing. The two checks after it make sure
        // that some of the name fits and that some of it is cut; otherwise the test would prove
        // nothing about cutting.
        const int32_t fits = Text::getFitWidth( longName, LegacyFont::SMALL, room );
        ASSERT_GT( fits, 0 );
        ASSERT_LT( fits, Text( longName, LegacyFont::SMALL ).w() );
        // The cut leaves out a letter that would end exactly at the limit.
        std::string shown = longName;
        // Ends with the longest beginning of the name that is narrower than room. With a room of
        // 40, a part exactly 40 wide would lose its last letter too.
        while ( Text( shown, LegacyFont::SMALL ).w() >= room ) {
            shown.pop_back();
        }
        // The 4 pixels taken off the width are split as 2 on each side, hence the + 2. If room
        // were 40 and fits 36, the text would start at 2 + 2 = 4 from the icon's left edge.
        EXPECT_TRUE( kit::showsText( display, shown, LegacyFont::SMALL, green.x + ( room - fits ) / 2 + 2, green.y + green.height - 1 ) );
        // Nothing of the name right of the icon.
        for ( int32_t y = green.y + green.height - 1; y < green.y + green.height + 12; ++y ) {
            // With four colours the columns are half an icon width apart, so these ten pixels lie
            // in the gap before Red's icon and stay backdrop unless the name runs over.
            for ( int32_t x = green.x + kit::setupColourWidth; x < green.x + kit::setupColourWidth + 10; ++x ) {
                EXPECT_EQ( display.image()[y * display.width() + x], rowsBackdrop ) << x << "," << y;
            }
        }
    }
} // namespace players_rows_test
