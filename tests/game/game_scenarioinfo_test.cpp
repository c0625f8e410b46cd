// The new-game setup screen run through its real input loop over map files written
// into an isolated maps folder: which map it opens on, the hot-seat count, the
// difficulty and its rating, the player rows, the remembered setup, quitting, and
// starting the game. Clicks go to places computed from the kit's sheet sizes; what the
// screen drew is read back from the coded frames of the data set. A gallery of the
// screen closes the file.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <SDL_keycode.h>
#include <SDL_mouse.h>
#include <gtest/gtest.h>

#include "agg_image.h"
#include "color.h"
#include "cursor.h"
#include "game.h"
#include "game_hotkeys.h"
#include "game_scenarioinfo.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_mp2.h"
#include "kit_mp2_header.h"
#include "kit_picture_checks.h"
#include "kit_program_script.h"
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
#include "tools.h"
#include "ui_text.h"

namespace scenario_screen_test {
    namespace {
        using Polls = std::vector<std::vector<SDL_Event>>;

        // The races of a map header: 0 Knight .. 5 Necromancer, 6 Multi, 7 Random.
        constexpr uint8_t headerKnight = 0;
        constexpr uint8_t headerBarbarian = 1;
        constexpr uint8_t headerSorceress = 2;
        constexpr uint8_t headerRandom = 7;

        // Places on the setup panel, as offsets from its top left corner. A click point is a
        // control's corner plus a few pixels inward, so that it lands inside the control. Where
        // the panel stands is held in origin alone, so another display size needs another
        // SetupLayout and no other change.
        struct SetupLayout
        {
            norvane::Point origin;

            norvane::Point at( const int32_t x, const int32_t y ) const { return { origin.x + x, origin.y + y }; }
            norvane::Point select() const { return at( 309 + 5, 45 + 5 ); }
            norvane::Point ok() const { return at( 31 + 10, 380 + 10 ); }
            norvane::Point cancel() const { return at( 287 + 10, 380 + 10 ); }
            // The area of the difficulty mark for a level from 0 to 4; the index is not checked.
            // The levels stand 77, 76, 77 and 77 pixels apart, so their offsets come from a table
            // and not from a fixed step. Level 2, for example, starts 174 pixels right of the
            // origin and 91 below it.
            norvane::Rect level( const int index ) const
            {
                const int32_t xs[] = { 21, 98, 174, 251, 328 };
                return { origin.x + xs[index], origin.y + 91, kit::setupMarkWidth, kit::setupMarkHeight };
            }
            // The top left corner of the rating text, as showsText needs it. A test that wants the
            // pointer on the text adds a small offset itself.
            norvane::Point rating() const { return at( 166, 383 ); }
            // The middle of a column's colour icon or race icon, of `count` columns.
            norvane::Point colour( const int index, const int count ) const
            {
                // The column offset comes from the program's own GetStep4Player, so the points
                // follow the spacing the program uses. The index counts columns on the panel, and
                // count has to be the number of kingdoms on the map shown, or the point falls in
                // the wrong place.
                return at( 24 + Game::GetStep4Player( index, kit::setupColourWidth, count ) + 10, 202 + 10 );
            }
            // The same columns as colour(), 80 pixels lower.
            norvane::Point race( const int index, const int count ) const
            {
                return at( 24 + Game::GetStep4Player( index, kit::setupColourWidth, count ) + 10, 282 + 10 );
            }
        };

        // Centres the panel on the display, with the halves rounded to whole pixels. The sizes
        // have to be those the display has while the screen runs; the fixture's own layout is made
        // for 640 x 480.
        SetupLayout layoutFor( const int32_t displayWidth, const int32_t displayHeight )
        {
            return { { ( displayWidth - kit::setupPanelWidth ) / 2, ( displayHeight - kit::setupPanelHeight ) / 2 } };
        }

        Polls clickAt( const norvane::Point & point )
        {
            return kit::leftClick( point.x, point.y );
        }

        // One poll holding both events. The motion goes first, so the pointer already stands on
        // the target when the wheel turns. The wheel event itself is built without a place.
        Polls wheelOn( const norvane::Point & point, const bool up )
        {
            return { { kit::mouseMotion( point.x, point.y ), kit::mouseWheel( 0, up ? 1 : -1 ) } };
        }

        // Two polls, the press in the first and the release in the second, so the button is still
        // held when the first poll has been handled. Both events in one poll would leave no moment
        // at which it is down.
        Polls rightHoldOn( const norvane::Point & point )
        {
            return { { kit::mouseMotion( point.x, point.y ), kit::mouseDown( SDL_BUTTON_RIGHT, point.x, point.y ) },
                     { kit::mouseUp( SDL_BUTTON_RIGHT, point.x, point.y ) } };
        }

        Polls keyOf( const int32_t code )
        {
            return { kit::keyStroke( code ) };
        }

        // Scripts shared by the tests. They are joined with + into longer ones, one key or one
        // close request to a poll, which keeps the poll numbers in the tests easy to count.
        const Polls escapeKey = keyOf( SDLK_ESCAPE );
        const Polls enterKey = keyOf( SDLK_RETURN );
        const Polls quitRequest = { { kit::quitEvent() } };

        // A header whose colours are given as bit masks: those on the map, those people may play
        // and those the computer may play. A colour in both of the last two is open to either.
        // With Blue and Red on the map, Blue for people and both for the computer, Blue is open
        // and Red is for the computer only. The races are fixed ones, so a test that changes a
        // race on the screen first puts headerRandom in that colour's slot.
        kit::Mp2Header headerOf( const std::string & name, const int kingdoms, const int humans, const int computers )
        {
            kit::Mp2Header header;
            header.name = name;
            header.setColors( kingdoms, humans, computers );
            header.races = { headerKnight, headerBarbarian, headerSorceress, headerKnight, headerBarbarian, headerSorceress };
            return header;
        }

        // What one run of the screen left behind. The frames are numbered like the polls of the
        // script: frame n is the picture as poll n found it, before the events of that poll took
        // effect. To see the result of a click, a test therefore puts an empty poll after it and
        // reads the frame with that poll's number.
        struct Shown
        {
            norvane::GameMode result{ -1 };
            std::vector<std::string> boxes;
            std::vector<std::string> errors;
            std::vector<norvane::Image> frames;
        };

        // The first line of each box, its heading. A box without a line break is kept whole, since
        // find then gives npos and substr takes everything.
        std::vector<std::string> headersOf( const std::vector<std::string> & boxes )
        {
            std::vector<std::string> lines;
            for ( const std::string & box : boxes ) {
                lines.push_back( box.substr( 0, box.find( '\n' ) ) );
            }
            return lines;
        }

        // Who holds each colour of the current map, in the order Blue, Green, Red, Yellow, Orange,
        // Purple, with colours missing from the map left out. It reads the global settings, so it
        // tells what the latest run left there.
        std::vector<int> controlsNow()
        {
            std::vector<int> controls;
            for ( const auto & player : Settings::Get().GetPlayers().getVector() ) {
                controls.push_back( player->GetControl() );
            }
            return controls;
        }

        int raceOf( const int color )
        {
            return Players::GetPlayerRace( color );
        }

        // The rating line as the screen should draw it for the settings in force at the moment of
        // the call. A test that looks at an older frame first has to put back the difficulty that
        // frame was drawn with.
        std::string ratingText()
        {
            std::string text = "Rating %{rating}%";
            StringReplace( text, "%{rating}", Game::GetRating() );
            return text;
        }

        // Runs the setup screen against global state: the settings, the difficulty, the pointer
        // and the display. The const members read the old values while the fixture is constructed,
        // before SetUp changes them, and TearDown puts them back. A test writes its maps, sets the
        // game type and the count of people, then calls run and looks at both the returned Shown
        // and the settings the screen changed.
        class ScenarioScreenTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                ASSERT_TRUE( _session.isReady() );
                norvane::Display::instance().resize( 640, 480 );
                norvane::setGamePalette( kit::datasetPalette() );
                Game::HotKeysDefaults();
                // Paused until TearDown, so that a frame depends on the script alone and not on
                // how much time has passed; the pictures are compared by pixel.
                LocalEvent::Get().PauseCycling();
                // In this mode the boxes are also written as text to the error stream, which is
                // where run reads them from.
                Logging::setTextSupportMode( true );
                Settings & conf = Settings::Get();
                conf.SetGameType( Settings::TYPE_STANDARD );
                // With no earlier map to come back to, the screen opens on the first map of its
                // list.
                conf.SetCurrentFileInfo( Maps::FileInfo() );
                conf.SetPreferablyCountPlayers( 0 );
                // The rating test counts on this level: its first step expects the mark on level 1
                // before any click.
                Game::saveDifficulty( 1 );
                ASSERT_TRUE( kit::makeDirs( mapsFolder() ) );
            }

            void TearDown() override
            {
                Logging::setTextSupportMode( false );
                LocalEvent::Get().ResumeCycling();
                Settings & conf = Settings::Get();
                conf.SetGameType( _savedType );
                conf.SetCurrentFileInfo( _savedInfo );
                conf.SetPreferablyCountPlayers( 0 );
                conf.EnableBrannockSupport( _brannock );
                Game::saveDifficulty( _savedDifficulty );
                // The gallery ends on a 1024 x 768 display, while the fixture's layout and the
                // other tests count on 640 x 480.
                norvane::Display::instance().resize( 640, 480 );
                kit::emptySpriteStore();
            }

            std::string mapsFolder() const { return _roots.first() + "/maps"; }

            // Writes the header alone. That is enough for the map to be listed and shown on the
            // screen, but starting a game on such a file fails, which the test of OK makes use of.
            void writeMap( const std::string & file, const kit::Mp2Header & header ) const
            {
                ASSERT_TRUE( kit::writeFile( mapsFolder() + "/" + file, kit::mp2Header( header ) ) ) << file;
            }

            // Runs the screen with the script and checks that it used the script up and gave the cursor back.
            Shown run( const Polls & polls, const std::string & what )
            {
                // A pointer set from outside, so that the check after the run can tell whether the
                // screen put back the one it found.
                Cursor::Get().SetThemes( outsideTheme );
                Shown shown;
                {
                    kit::DialogEvents events( polls );
                    // Capturing starts just before the screen runs and ends right after it, so
                    // what the kit or an expectation writes is not taken for a box or an error
                    // line of the screen.
                    testing::internal::CaptureStderr();
                    shown.result = Game::ScenarioInfo();
                    const std::string said = testing::internal::GetCapturedStderr();
                    shown.boxes = kit::boxesSaid( said );
                    shown.errors = kit::errorLinesSaid( said );
                    // Copied out while the events still exist; they go at the end of this block.
                    shown.frames = events.frames();
                    // Both counts together hold the script to its exact length: the screen may not
                    // ask for more polls than were written, nor return while some are left. An
                    // extra box or a box that fails to open therefore shows up here, even if the
                    // result is the expected one.
                    EXPECT_EQ( events.overrun(), 0u ) << what;
                    EXPECT_EQ( events.polls(), polls.size() ) << what;
                }
                EXPECT_EQ( Cursor::Get().Themes(), outsideTheme ) << what;
                return shown;
            }

            static constexpr int outsideTheme = 0x2003;

            // Declared first and so destroyed last, after the data set, the palette guard and the
            // pointer restorer that are declared below it.
            kit::VideoSession _session;
            kit::SheetDataSet _sheets{ kit::datasetScenarioEntries() };
            kit::GamePaletteGuard _palette;
            kit::IsolatedRoots _roots;
            // The screen sets the pointer; the next test finds the one this test found.
            const CursorRestorer _pointer;
            // Holds for the size SetUp gives the display. A test that resizes the display makes
            // its own layout.
            const SetupLayout _layout{ layoutFor( 640, 480 ) };
            const Maps::FileInfo _savedInfo{ Settings::Get().CurrentFileInfo() };
            const int _savedType{ Settings::Get().GameType() };
            const int _savedDifficulty{ Game::getDifficulty() };
            const bool _brannock{ Settings::Get().isBrannockSupported() };
        };
    } // namespace

    TEST( ScenarioPaths, OnlyMapExtensionsInAnyCaseAfterAName )
    {
        struct Case
        {
            const char * path;
            bool playable;
        };
        // The extension alone is enough (".mx2"), but it needs its dot ("mp2" is refused). The two
        // shortest entries have fewer characters than an extension with its dot.
        const Case cases[] = {
            { "X.MX2", true }, { "/maps/a.mp2", true }, { "/maps/A.Mp2", true }, { ".mx2", true }, { "mp2", false },
            { "x2", false },   { "", false },           { "/maps/a.mp3", false }, { "/maps/a.sav", false },
        };
        for ( const Case & c : cases ) {
            EXPECT_EQ( Game::isPlayableMapPath( c.path ), c.playable ) << c.path;
        }
    }

    TEST( ScenarioPaths, SelectScenarioOnlyLeadsToTheScreen )
    {
        EXPECT_EQ( Game::SelectScenario(), norvane::GAME_SCENARIO_INFO );
    }

    // SetUp leaves the maps folder empty. The single Enter answers the warning, and since run
    // allows no further poll, the screen has to return straight after it.
    TEST_F( ScenarioScreenTest, NoMapsWarnsAndReturnsToTheMainMenu )
    {
        const Shown shown = run( enterKey, "no maps" );
        EXPECT_EQ( shown.result, norvane::GAME_MAIN_MENU );
        ASSERT_EQ( shown.boxes.size(), 1u );
        EXPECT_EQ( shown.boxes[0], "Warning\n\n\nNo maps available!\nPress Enter to choose OK.\n" );
    }

    TEST_F( ScenarioScreenTest, TheEarlierMapComesBackOnlyOnAFullMatch )
    {
        writeMap( "alpha.mp2", headerOf( "Alpha", Color::BLUE | Color::RED, Color::BLUE, Color::BLUE | Color::RED ) );
        writeMap( "beta.mp2", headerOf( "Beta", Color::BLUE | Color::RED, Color::BLUE, Color::BLUE | Color::RED ) );
        const std::string beta = mapsFolder() + "/beta.mp2";

        struct Case
        {
            const char * what;
            std::string name;
            std::string file;
            const char * opened;
        };
        // Alpha comes first in the list, so opening on Alpha means that the earlier map was not
        // found. Beta comes back when both its name and its full path agree; the other cases
        // change one of the two. The moved file keeps its file name and differs in its folder,
        // which shows that the whole path counts.
        const Case cases[] = {
            { "no earlier map", "", "", "Alpha" },
            { "the same map", "Beta", beta, "Beta" },
            { "the file moved", "Beta", _roots.home() + "/beta.mp2", "Alpha" },
            { "the map renamed", "Beta Two", beta, "Alpha" },
            { "another file of that name", "Beta", mapsFolder() + "/gamma.mp2", "Alpha" },
        };
        for ( const Case & c : cases ) {
            Maps::FileInfo earlier;
            earlier.name = c.name;
            earlier.file = c.file;
            // Set anew for each case, because the run before made the map it opened the current
            // one.
            Settings::Get().SetCurrentFileInfo( earlier );
            const Shown shown = run( escapeKey, c.what );
            EXPECT_EQ( shown.result, norvane::GAME_MAIN_MENU ) << c.what;
            EXPECT_EQ( Settings::Get().CurrentFileInfo().name, c.opened ) << c.what;
            ASSERT_FALSE( shown.frames.empty() );
            // The map's name, centred under "Scenario:".
            const Text name( c.opened, LegacyFont::NORMAL );
            // The first frame is drawn before any input, so it shows the map the screen opened on.
            // The text is measured with the same font to find where a centred name starts.
            EXPECT_TRUE( kit::showsText( shown.frames.front(), c.opened, LegacyFont::NORMAL,
                                         _layout.origin.x + ( kit::setupPanelWidth - name.w() ) / 2, _layout.origin.y + 48 ) )
                << c.what;
        }
    }

    // Blue, Red, Yellow and Orange may be human, Green only the computer: three people take the first three.
    TEST_F( ScenarioScreenTest, TheHotSeatCountMakesTheFirstHumanCapableColoursHuman )
    {
        constexpr int five = Color::BLUE | Color::GREEN | Color::RED | Color::YELLOW | Color::ORANGE;
        constexpr int humans = Color::BLUE | Color::RED | Color::YELLOW | Color::ORANGE;
        writeMap( "five.mp2", headerOf( "Five", five, humans, five ) );
        Settings::Get().SetGameType( Settings::TYPE_HOTSEAT );
        Settings::Get().SetPreferablyCountPlayers( 3 );

        const Shown shown = run( escapeKey, "three people" );
        EXPECT_EQ( shown.result, norvane::GAME_MAIN_MENU );
        EXPECT_EQ( Settings::Get().CurrentFileInfo().name, "Five" );
        // In the order Blue, Green, Red, Yellow, Orange: the three people pass over Green, which
        // the computer alone may play, and Orange stays open because nobody is left for it.
        EXPECT_EQ( controlsNow(), ( std::vector<int>{ CONTROL_HUMAN, CONTROL_AI, CONTROL_HUMAN, CONTROL_HUMAN, CONTROL_HUMAN_OR_AI } ) );
        // Making the map current forgot the count; the screen had read it before.
        EXPECT_EQ( Settings::Get().PreferablyCountPlayers(), 0 );

        // The screen draws Blue, Red and Yellow as human, Green for the computer only and Orange open.
        ASSERT_FALSE( shown.frames.empty() );
        const kit::DecodedPicture decoded( shown.frames.front() );
        // A frame number is a base for who may play, plus the colour's place, plus 24. The base is
        // 9 for a human, 15 for the computer only and 3 for an open seat, so Green is 15 + 1 + 24
        // = 40 and Orange 3 + 4 + 24 = 31.
        const uint32_t frames[] = { 9 + 0 + 24, 15 + 1 + 24, 9 + 2 + 24, 9 + 3 + 24, 3 + 4 + 24 };
        for ( int i = 0; i < 5; ++i ) {
            const norvane::Point point = _layout.colour( i, 5 );
            EXPECT_TRUE( decoded.at( point.x, point.y ).is( ICN::NGEXTRA, frames[i] ) ) << i;
        }
    }

    // The count read when the screen opened still holds for a map chosen later, although making the first map current
    // forgot it.
    TEST_F( ScenarioScreenTest, TheHotSeatCountHoldsForAMapChosenLater )
    {
        constexpr int five = Color::BLUE | Color::GREEN | Color::RED | Color::YELLOW | Color::ORANGE;
        constexpr int four = Color::BLUE | Color::GREEN | Color::RED | Color::YELLOW;
        writeMap( "five.mp2", headerOf( "Five", five, Color::BLUE | Color::RED | Color::YELLOW | Color::ORANGE, five ) );
        writeMap( "four.mp2", headerOf( "Four", four, four, four ) );
        Settings::Get().SetGameType( Settings::TYPE_HOTSEAT );
        Settings::Get().SetPreferablyCountPlayers( 3 );

        // Five comes before Four in the list, so the screen opens on Five and one Down in the
        // chooser reaches Four. Enter accepts it there, and Escape then leaves the setup screen.
        const Shown shown = run( clickAt( _layout.select() ) + keyOf( SDLK_DOWN ) + enterKey + escapeKey, "another map" );
        EXPECT_EQ( shown.result, norvane::GAME_MAIN_MENU );
        EXPECT_EQ( Settings::Get().CurrentFileInfo().name, "Four" );
        // Four colours open to everyone and three people: the first three are human and Yellow
        // stays open. Had the count been read again for this map, it would have been the 0 that
        // making Five current left behind.
        EXPECT_EQ( controlsNow(), ( std::vector<int>{ CONTROL_HUMAN, CONTROL_HUMAN, CONTROL_HUMAN, CONTROL_HUMAN_OR_AI } ) );
    }

    TEST_F( ScenarioScreenTest, TheHotSeatListTakesOnlyMapsForItsPeople )
    {
        // Two colours for people only: a map for two, never for one.
        writeMap( "duo.mp2", headerOf( "Duo", Color::BLUE | Color::RED, Color::BLUE | Color::RED, 0 ) );
        writeMap( "solo.mp2", headerOf( "Solo", Color::BLUE | Color::RED, Color::BLUE, Color::BLUE | Color::RED ) );

        run( escapeKey, "standard" );
        // Duo comes first by name, so opening on Solo means that the single-player list left Duo
        // out.
        EXPECT_EQ( Settings::Get().CurrentFileInfo().name, "Solo" );

        Settings::Get().SetGameType( Settings::TYPE_HOTSEAT );
        Settings::Get().SetPreferablyCountPlayers( 2 );
        run( escapeKey, "hot seat" );
        // Solo has one seat for a person, too few for the two asked for, which leaves Duo.
        EXPECT_EQ( Settings::Get().CurrentFileInfo().name, "Duo" );
        EXPECT_EQ( controlsNow(), ( std::vector<int>{ CONTROL_HUMAN, CONTROL_HUMAN } ) );
    }

    // The data set's own maps: the hot-seat ones never in the single-player list; three people on the six-colour map
    // take both colours reserved for people and the first open one.
    TEST_F( ScenarioScreenTest, TheDataSetsHotSeatMapsSeatTheirPeople )
    {
        ASSERT_TRUE( kit::makeDataset( _roots.first() ) );
        // The names in the order of the program's own list. For hot seat the list depends on the
        // preferred count of people, so that is set before the call.
        const auto names = []( const bool hotSeat ) {
            std::vector<std::string> found;
            for ( const Maps::FileInfo & info : Maps::PrepareMapsFileInfoList( hotSeat ) ) {
                found.push_back( info.name );
            }
            return found;
        };
        const std::vector<std::string> single = names( false );
        EXPECT_EQ( std::count( single.begin(), single.end(), "Two Banners" ), 0 );
        EXPECT_EQ( std::count( single.begin(), single.end(), "Six Banners" ), 0 );
        Settings::Get().SetPreferablyCountPlayers( 2 );
        EXPECT_EQ( names( true ), ( std::vector<std::string>{ "Six Banners", "Two Banners" } ) );

        Settings::Get().SetGameType( Settings::TYPE_HOTSEAT );
        // Set again, because the screen needs its own count and this one differs from the two
        // people the list was asked for above.
        Settings::Get().SetPreferablyCountPlayers( 3 );
        const Shown shown = run( escapeKey, "three on six" );
        EXPECT_EQ( shown.result, norvane::GAME_MAIN_MENU );
        EXPECT_EQ( Settings::Get().CurrentFileInfo().name, "Six Banners" );
        EXPECT_EQ( controlsNow(), ( std::vector<int>{ CONTROL_HUMAN, CONTROL_HUMAN, CONTROL_HUMAN, CONTROL_HUMAN_OR_AI, CONTROL_AI,
                                                      CONTROL_AI } ) );
    }

    // One chain of runs on the same map, where each run starts from the setup the earlier ones
    // left remembered, so their order matters. Green is the second column and has a random race in
    // the header, which lets the wheel change it.
    TEST_F( ScenarioScreenTest, OkAndCancelRememberTheSetupAndQuittingDoesNot )
    {
        kit::Mp2Header header = headerOf( "Alpha", Color::BLUE | Color::GREEN | Color::RED, Color::BLUE | Color::GREEN,
                                          Color::BLUE | Color::GREEN | Color::RED );
        header.races[1] = headerRandom;
        writeMap( "alpha.mp2", header );
        const norvane::Point greenRace = _layout.race( 1, 3 );

        // Random steps down to Knight; Cancel keeps it.
        Shown shown = run( wheelOn( greenRace, false ) + escapeKey, "cancel" );
        EXPECT_EQ( shown.result, norvane::GAME_MAIN_MENU );
        EXPECT_EQ( raceOf( Color::GREEN ), Race::KNIGHT );

        // Knight to Barbarian, then the window is closed and the quit confirmed: the change is not kept.
        shown = run( wheelOn( greenRace, false ) + quitRequest + enterKey, "quit" );
        EXPECT_EQ( shown.result, norvane::GAME_QUIT );
        EXPECT_EQ( headersOf( shown.boxes ), std::vector<std::string>{ "Are you sure you want to quit?" } );
        // The players still hold the change when the screen returns. That it was not remembered
        // shows at the next opening, which brings back Knight.
        EXPECT_EQ( raceOf( Color::GREEN ), Race::BARBARIAN );

        // A close request answered No goes on with the screen.
        shown = run( quitRequest + escapeKey + escapeKey, "quit refused" );
        EXPECT_EQ( shown.result, norvane::GAME_MAIN_MENU );
        EXPECT_EQ( raceOf( Color::GREEN ), Race::KNIGHT );

        // Green made human and renamed, then OK: the header-only file does not load, the player is told so, and the
        // setup stays.
        Polls rename = clickAt( { _layout.colour( 1, 3 ).x, _layout.origin.y + 202 + kit::setupColourHeight + 3 } );
        rename = rename + keyOf( SDLK_e ) + keyOf( SDLK_d ) + enterKey;
        // The click on Green's icon moves the human seat from Blue to Green. Then come the two
        // letters and Enter for the name, OK, and a last Enter for the box about the map that does
        // not load.
        shown = run( clickAt( _layout.colour( 1, 3 ) ) + rename + clickAt( _layout.ok() ) + enterKey, "ok" );
        EXPECT_EQ( shown.result, norvane::GAME_MAIN_MENU );
        EXPECT_EQ( headersOf( shown.boxes ), std::vector<std::string>{ "Map loading failure" } );

        shown = run( escapeKey, "back again" );
        // Opened again without a change, the screen shows the remembered setup: Blue is open now
        // that Green is the human, and Red stays with the computer.
        EXPECT_EQ( controlsNow(), ( std::vector<int>{ CONTROL_HUMAN_OR_AI, CONTROL_HUMAN, CONTROL_AI } ) );
        EXPECT_EQ( Players::Get( Color::GREEN )->GetName(), "ed" );
        EXPECT_EQ( raceOf( Color::GREEN ), Race::KNIGHT );
    }

    TEST_F( ScenarioScreenTest, TheRatingFollowsTheDifficultyAndIsRedrawnWithTheRows )
    {
        kit::Mp2Header header = headerOf( "Alpha", Color::BLUE | Color::RED, Color::BLUE, Color::BLUE | Color::RED );
        // Blue's race has to be open to choice for the wheel step in the script to change it.
        header.races[0] = headerRandom;
        header.difficulty = 2;
        writeMap( "alpha.mp2", header );

        // Hard, then a race change, then Impossible, then back to Easy.
        const Polls script = clickAt( _layout.level( 2 ).getPosition() + norvane::Point{ 5, 5 } ) + Polls{ {} } +
                             wheelOn( _layout.race( 0, 2 ), true ) + Polls{ {} } + clickAt( _layout.level( 4 ).getPosition() ) +
                             Polls{ {} } + clickAt( _layout.level( 0 ).getPosition() ) + Polls{ {} } + escapeKey;
        const Shown shown = run( script, "rating" );
        ASSERT_GE( shown.frames.size(), 12u );

        struct Step
        {
            size_t poll;
            int difficulty;
        };
        // The poll whose frame is looked at, and the level expected on it. Poll 0 shows the level
        // from SetUp. Poll 4 follows the change of race, when the level is still 2 and the rating
        // has to be drawn again along with the rows.
        const Step steps[] = { { 0, 1 }, { 2, 2 }, { 4, 2 }, { 7, 4 }, { 10, 0 } };
        for ( const Step & step : steps ) {
            // The expected text is worked out from the stored difficulty, which the run has since
            // moved on, so the step's own level is stored before the text is built.
            Game::saveDifficulty( step.difficulty );
            const norvane::Image & picture = shown.frames[step.poll];
            EXPECT_TRUE( kit::showsText( picture, ratingText(), LegacyFont::NORMAL, _layout.rating().x, _layout.rating().y ) )
                << "poll " << step.poll << ": " << ratingText();
            // The mark stands on that level alone.
            const kit::DecodedPicture decoded( picture );
            for ( int level = 0; level < 5; ++level ) {
                const norvane::Rect area = _layout.level( level );
                // The comparison checks both ways: the chosen level has to be filled by the mark
                // and the other four must not be.
                EXPECT_EQ( decoded.fills( area, ICN::NGEXTRA, 62 ), level == step.difficulty ) << "poll " << step.poll << " level " << level;
            }
        }
        EXPECT_EQ( Game::getDifficulty(), 0 );
        // Random stepped back to Necromancer.
        EXPECT_EQ( raceOf( Color::BLUE ), Race::NECROMANCER );
    }

    TEST_F( ScenarioScreenTest, TheChooserReplacesTheMapAndItsPlayers )
    {
        writeMap( "alpha.mp2", headerOf( "Alpha", Color::BLUE | Color::RED, Color::BLUE, Color::BLUE | Color::RED ) );
        // Six colours, with Green alone open to a person. The human seat therefore has to move
        // from Blue to Green when the map changes.
        writeMap( "beta.mp2", headerOf( "Beta", Color::ALL, Color::GREEN, Color::ALL ) );

        // The chooser opens on Alpha: one row down and accepted; a click on the select button, then the hotkey again,
        // cancelled.
        const Polls script = clickAt( _layout.select() ) + keyOf( SDLK_DOWN ) + enterKey + Polls{ {} } + escapeKey;
        const Shown shown = run( script, "chooser" );
        EXPECT_EQ( shown.result, norvane::GAME_MAIN_MENU );
        EXPECT_EQ( Settings::Get().CurrentFileInfo().name, "Beta" );
        EXPECT_EQ( controlsNow(), ( std::vector<int>{ CONTROL_AI, CONTROL_HUMAN, CONTROL_AI, CONTROL_AI, CONTROL_AI, CONTROL_AI } ) );

        // After the choice the panel shows the new name and six columns.
        ASSERT_GE( shown.frames.size(), 5u );
        const norvane::Image & picture = shown.frames[4];
        const Text name( "Beta", LegacyFont::NORMAL );
        EXPECT_TRUE( kit::showsText( picture, "Beta", LegacyFont::NORMAL, _layout.origin.x + ( kit::setupPanelWidth - name.w() ) / 2,
                                     _layout.origin.y + 48 ) );
        const kit::DecodedPicture decoded( picture );
        for ( int i = 0; i < 6; ++i ) {
            const norvane::Point point = _layout.colour( i, 6 );
            // Green human, every other colour for the computer only.
            const uint32_t expected = static_cast<uint32_t>( ( i == 1 ? 9 : 15 ) + i + 24 );
            EXPECT_TRUE( decoded.at( point.x, point.y ).is( ICN::NGEXTRA, expected ) ) << i;
        }
    }

    TEST_F( ScenarioScreenTest, HelpTellsWhatEachPartDoes )
    {
        writeMap( "alpha.mp2", headerOf( "Alpha", Color::BLUE | Color::RED, Color::BLUE, Color::BLUE | Color::RED ) );
        const Polls script = rightHoldOn( _layout.select() ) + rightHoldOn( _layout.level( 3 ).getPosition() ) +
                             rightHoldOn( _layout.rating() + norvane::Point{ 2, 2 } ) + rightHoldOn( _layout.ok() ) +
                             rightHoldOn( _layout.cancel() ) + rightHoldOn( _layout.colour( 0, 2 ) ) +
                             rightHoldOn( _layout.race( 1, 2 ) ) + rightHoldOn( _layout.at( 5, 5 ) ) + escapeKey;
        const Shown shown = run( script, "help" );
        // Eight places are held but seven boxes come: the last place is the bare corner of the
        // panel, which has no help.
        EXPECT_EQ( headersOf( shown.boxes ), ( std::vector<std::string>{ "Scenario", "Game Difficulty", "Difficulty Rating", "OK",
                                                                         "Cancel", "Opponents", "Class" } ) );
        EXPECT_EQ( shown.boxes[0], "Scenario\n\n\nClick here to select which scenario to play.\n" );
    }

    TEST_F( ScenarioScreenTest, AMapThatLoadsStartsTheGame )
    {
        Settings::Get().EnableBrannockSupport( true );
        // A whole map this time, not a header alone, so accepting it goes on to a started game.
        ASSERT_TRUE( kit::writeFile( mapsFolder() + "/X.MX2", kit::datasetMap().bytes() ) );
        Maps::FileInfo info;
        // Checked apart from the screen, so that a map whose header cannot be read fails here and
        // not as a puzzling result of the run.
        ASSERT_TRUE( info.ReadMP2( mapsFolder() + "/X.MX2" ) );

        const Shown shown = run( enterKey, "start" );
        EXPECT_EQ( shown.result, norvane::GAME_START_GAME );
        EXPECT_EQ( Settings::Get().CurrentFileInfo().file, mapsFolder() + "/X.MX2" );
        // Every player is in the game, and no seat is left to either side.
        for ( const auto & player : Settings::Get().GetPlayers().getVector() ) {
            EXPECT_TRUE( player->isPlay() );
            EXPECT_NE( player->GetControl(), CONTROL_HUMAN_OR_AI );
        }
    }

    // A map whose header reads but whose body does not, picked in the chooser and accepted: the player is told, the
    // error line names the map, and the game goes back to the main menu.
    TEST_F( ScenarioScreenTest, ADamagedMapPickedInTheChooserIsExplainedAndLeadsToTheMainMenu )
    {
        Settings::Get().EnableBrannockSupport( true );
        const std::vector<uint8_t> sound = kit::datasetMap().bytes();
        struct Case
        {
            const char * what;
            size_t size;
        };
        // Both cuts fall behind the header, so the map is still listed and can be chosen, and the
        // damage shows when the game is loaded.
        const Case cases[] = {
            { "cut in its tiles", 1000 },
            { "cut in half", sound.size() / 2 },
        };
        const std::string path = mapsFolder() + "/X.MX2";
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            ASSERT_TRUE(
                kit::writeFile( path, std::vector<uint8_t>( sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>( c.size ) ) ) );
            Maps::FileInfo info;
            // Holds the case to its purpose: if the cut reached the header, the map would not be
            // offered and the run would test something else.
            ASSERT_TRUE( info.ReadMP2( path ) );

            // The chooser, its only row accepted; then OK, and the box answered.
            const Shown shown = run( clickAt( _layout.select() ) + enterKey + Polls{ {} } + clickAt( _layout.ok() ) + enterKey, c.what );
            EXPECT_EQ( shown.result, norvane::GAME_MAIN_MENU );
            EXPECT_EQ( headersOf( shown.boxes ), std::vector<std::string>{ "Map loading failure" } );
            ASSERT_EQ( shown.errors.size(), 1u ) << kit::joinedLines( shown.errors );
            EXPECT_TRUE( kit::contains( shown.errors[0], path ) ) << shown.errors[0];
        }
    }

    // The screen for people to look at, checked against the checksum of its pixels: two players, six players with a
    // hot-seat selection and a long name cut under its icon, every race bright and dark, and the screen centred on a
    // larger display.
    TEST_F( ScenarioScreenTest, Gallery )
    {
        writeMap( "alpha.mp2", headerOf( "Alpha", Color::BLUE | Color::RED, Color::BLUE, Color::BLUE | Color::RED ) );
        // Blue is for a person only, Green and Red are open, and the other three belong to the
        // computer. The two people of the hot-seat picture fit into the first three columns.
        kit::Mp2Header six = headerOf( "Six Realms", Color::ALL, Color::BLUE | Color::GREEN | Color::RED,
                                       Color::GREEN | Color::RED | Color::YELLOW | Color::ORANGE | Color::PURPLE );
        six.races = { 0, 1, 2, 3, 4, 5 };
        writeMap( "six.mp2", six );
        // The same map with its races open to choice, so that the wheel can set them for the
        // bright picture.
        kit::Mp2Header sixRandom = six;
        sixRandom.name = "Six Chosen";
        sixRandom.races = { headerRandom, headerRandom, headerRandom, headerRandom, headerRandom, headerRandom };
        writeMap( "sixrandom.mp2", sixRandom );

        const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
        // An unset or empty variable falls back to a gallery folder under the current directory.
        const std::string galleryFolder =
            folder != nullptr && folder[0] != '\0' ? std::string( folder ) : ( std::filesystem::current_path() / "gallery" ).string();
        std::filesystem::create_directories( galleryFolder );
        // The picture is written before its checksum is compared, so after a mismatch the file is
        // there to be looked at. The checksum covers the pixels of the image and not the bytes of
        // the PNG. An ASSERT in here ends this call alone; the test goes on to the next picture.
        const auto keep = [&galleryFolder]( const norvane::Image & picture, const std::string & name, const uint32_t checksum ) {
            const std::string path = galleryFolder + "/" + name;
            ASSERT_TRUE( norvane::Save( picture, path ) ) << path;
            const std::vector<uint8_t> pixels = kit::imageLayer( picture );
            EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), checksum ) << "see " << path;
        };
        // Makes the screen open on a chosen map. The name and the full path both have to match, or
        // it opens on the first map of the list.
        const auto openOn = []( const std::string & name, const std::string & file ) {
            Maps::FileInfo earlier;
            earlier.name = name;
            earlier.file = file;
            Settings::Get().SetCurrentFileInfo( earlier );
        };

        openOn( "Alpha", mapsFolder() + "/alpha.mp2" );
        Shown shown = run( escapeKey, "two players" );
        ASSERT_FALSE( shown.frames.empty() );
        keep( shown.frames.front(), "setup_two_players.png", 3805604445U );

        // Six players in hot seat: Blue selected, Green renamed with a long name (races dark: none may change).
        Settings::Get().SetGameType( Settings::TYPE_HOTSEAT );
        openOn( "Six Realms", mapsFolder() + "/six.mp2" );
        // After the map: making one current forgets the count.
        Settings::Get().SetPreferablyCountPlayers( 2 );
        Polls rename = clickAt( { _layout.colour( 1, 6 ).x, _layout.origin.y + 202 + kit::setupColourHeight + 3 } );
        for ( const int32_t key : { SDLK_w, SDLK_o, SDLK_l, SDLK_f, SDLK_r, SDLK_a, SDLK_m, SDLK_b, SDLK_e, SDLK_r, SDLK_e, SDLK_n } ) {
            rename = rename + keyOf( key );
        }
        shown = run( rename + enterKey + clickAt( _layout.colour( 0, 6 ) ) + Polls{ {} } + escapeKey, "six players" );
        EXPECT_EQ( Settings::Get().CurrentFileInfo().name, "Six Realms" );
        // The click on the name takes 2 polls, the twelve letters 12, Enter 1 and the click on
        // Blue 2, which makes 17. The empty poll is therefore number 17, whose frame is kept
        // below, and with Escape there are 19 frames.
        ASSERT_EQ( shown.frames.size(), 19u );
        keep( shown.frames[17], "setup_six_players_dark.png", 2897128558U );

        // Every race bright: the map whose races are chosen, stepped by the wheel to Knight .. Necromancer.
        Settings::Get().SetGameType( Settings::TYPE_STANDARD );
        openOn( "Six Chosen", mapsFolder() + "/sixrandom.mp2" );
        Polls steps;
        for ( int i = 0; i < 6; ++i ) {
            // Column i gets i + 1 steps down from Random: one step makes Blue a Knight, and six
            // make Purple a Necromancer. That is 21 wheel steps in all.
            for ( int turn = 0; turn <= i; ++turn ) {
                steps = steps + wheelOn( _layout.race( i, 6 ), false );
            }
        }
        shown = run( steps + Polls{ {} } + escapeKey, "six bright" );
        ASSERT_EQ( shown.frames.size(), steps.size() + 2 );
        // The frame of the empty poll after the last wheel step, which is the first one with that
        // step drawn.
        keep( shown.frames[steps.size()], "setup_six_players_bright.png", 2567491961U );
        for ( int i = 0; i < 6; ++i ) {
            // The bits of the colours and of the races run in the same order here, so the colour
            // of column i and the race it was stepped to have the same value.
            EXPECT_EQ( raceOf( 1 << i ), 1 << i ) << i;
        }

        // The same screen centred on 1024 x 768.
        norvane::Display::instance().resize( 1024, 768 );
        // Cancelling the run before kept its setup and its map, so the chosen races come up again
        // without any input.
        shown = run( escapeKey, "centred" );
        ASSERT_FALSE( shown.frames.empty() );
        // The fixture's layout stands for 640 x 480; here the panel sits 192 pixels further right
        // and 144 lower.
        const SetupLayout large = layoutFor( 1024, 768 );
        // The top left corner of the background has to lie exactly at the computed origin, which
        // checks the place of the panel apart from the checksum of the whole picture.
        EXPECT_TRUE( kit::DecodedPicture( shown.frames.front() ).fills( { large.origin.x, large.origin.y, 8, 8 }, ICN::NGHSBKG, 0 ) );
        keep( shown.frames.front(), "setup_centred_1024.png", 4115356964U );
    }
} // namespace scenario_screen_test
