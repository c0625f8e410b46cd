// The high-score table and its screen: the file read and written apart from the
// program's own code by the kit, the registry's rules, the creatures by rating, and the
// screen driven poll by poll on the dummy video driver with the name asked only after a
// won game.
#include "game_highscores.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <SDL_keyboard.h>
#include <SDL_mouse.h>

#include <gtest/gtest.h>

#include "cursor.h"
#include "game.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "game_over.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_highscore_sheets.h"
#include "kit_highscores.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_picture_checks.h"
#include "kit_program_script.h"
#include "kit_screen.h"
#include "localevent.h"
#include "logging.h"
#include "maps_fileinfo.h"
#include "screen.h"
#include "serialize.h"
#include "settings.h"
#include "tools.h"
#include "world.h"

namespace highscores_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        // Worked out once, when the program's static objects are set up, so the variable has to be
        // set before the start. An empty value counts as unset, and the fallback is a folder under
        // the working directory.
        const std::string galleryFolder = [] {
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // Ratings alone are enough to check both order and content, and the row order is kept. The
        // overload below does the same for the kit's rows, so the program's table and a file read
        // by the kit can be compared with one list.
        std::vector<uint32_t> ratingsOf( const std::vector<hgs_t> & rows )
        {
            std::vector<uint32_t> ratings;
            for ( const hgs_t & row : rows ) {
                ratings.push_back( row.rating );
            }
            return ratings;
        }

        std::vector<uint32_t> ratingsOf( const std::vector<kit::HighScoreRow> & rows )
        {
            std::vector<uint32_t> ratings;
            for ( const kit::HighScoreRow & row : rows ) {
                ratings.push_back( row.rating );
            }
            return ratings;
        }

        // Best first, as the table keeps them. The lowest, 60, is what a new row has to beat to
        // stay among the ten.
        const std::vector<uint32_t> builtInRatings{ 150, 140, 130, 120, 110, 100, 90, 80, 70, 60 };

        std::string scoresPath()
        {
            // Asked anew on each call instead of being stored, so it follows the save directory in
            // force at that moment.
            return Game::GetSaveDir() + "/norvane.hgs";
        }

        // Puts a result into the game-over state through its saved-game form, the only way in from outside.
        void setGameResult( const uint32_t result )
        {
            // The fields must be written in the order and byte order in which the result reads
            // them: colours, result, then one byte. The colours are the current ones, so the
            // result is the value that is meant to change.
            StreamBuf bytes;
            bytes.setbigendian( true );
            bytes.put32( static_cast<uint32_t>( GameOver::Result::Get().GetColors() ) );
            bytes.put32( result );
            bytes.put8( 0 );
            bytes >> GameOver::Result::Get();
            // A failed ASSERT leaves this helper but not the test that called it; the test is
            // still marked as failed.
            ASSERT_FALSE( bytes.fail() );
            ASSERT_EQ( GameOver::Result::Get().GetResult(), result );
        }

        // GoogleTest makes a new fixture object for each test, so every test gets its own roots
        // and finds no score file from an earlier one. SetUp makes the last root, because path()
        // names a file directly in it.
        class HighScoreFileTest : public testing::Test
        {
        protected:
            void SetUp() override { ASSERT_TRUE( kit::makeDirs( _roots.last() ) ); }

            std::string path() const { return _roots.last() + "/norvane.hgs"; }

            kit::IsolatedRoots _roots;
        };
    } // namespace

    TEST( HighScoreTable, RegistryKeepsTheBestTenAndIgnoresTheSameWinTwice )
    {
        HGSData table;
        table.populateHighScoresStandard();
        EXPECT_EQ( ratingsOf( table.entries() ), builtInRatings );

        // 145 goes in between 150 and 140, and 60 drops off the end to keep ten rows.
        table.ScoreRegistry( "Tester", "Marsh", 50, 145 );
        EXPECT_EQ( ratingsOf( table.entries() ), ( std::vector<uint32_t>{ 150, 145, 140, 130, 120, 110, 100, 90, 80, 70 } ) );
        EXPECT_EQ( table.entries()[1].player, "Tester" );

        // Same player, land and days: nothing new, even with a better score.
        table.ScoreRegistry( "Tester", "Marsh", 50, 500 );
        // The size alone proves little, since a full table stays at ten whatever is added. That
        // 150 is still first shows the 500 was ignored.
        EXPECT_EQ( table.entries().size(), 10U );
        EXPECT_EQ( table.entries()[0].rating, 150U );
        // Another number of days is another win.
        table.ScoreRegistry( "Tester", "Marsh", 51, 500 );
        EXPECT_EQ( table.entries()[0].rating, 500U );
        EXPECT_EQ( table.entries().size(), 10U );
    }

    TEST( HighScoreTable, CreaturesGrowWithTheRating )
    {
        const HGSData table;
        // The pairs sit on both sides of a step: 3 and 4, 131 and 132, 134 and 135, 227 and 228.
        // The creature codes do not rise with the rating, so they are compared exactly. The last
        // case is the largest 32-bit rating, which must still give the top creature.
        const std::vector<std::pair<uint32_t, int>> cases{
            { 0, 1 },     { 3, 1 },    { 4, 12 },   { 128, 64 }, { 131, 64 },   { 132, 27 },
            { 134, 27 },  { 135, 65 }, { 225, 47 }, { 227, 47 }, { 228, 38 },   { 500, 38 },
            { 4294967295U, 38 },
        };
        for ( const auto & c : cases ) {
            EXPECT_EQ( table.creatureOfRating( c.first ), c.second ) << c.first;
        }
    }

    TEST_F( HighScoreFileTest, TheProgramsFileReadsBackByTheKitAndTheKitsFileByTheProgram )
    {
        // Writer and reader are different code here, so a mistake made alike in the program's Save
        // and Load cannot cancel itself out.
        HGSData table;
        table.populateHighScoresStandard();
        ASSERT_TRUE( table.Save( path() ) );
        kit::HighScoreFile file;
        ASSERT_TRUE( kit::readHighScoreFile( path(), file ) );
        EXPECT_EQ( file.marker, 0xF1F3 );
        EXPECT_EQ( ratingsOf( file.rows ), builtInRatings );
        EXPECT_EQ( file.rows[0].days, 70U );

        // Twelve rows (the program never writes more than ten): all are read, ten are shown and kept.
        kit::HighScoreFile twelve;
        for ( uint32_t i = 0; i < 12; ++i ) {
            // Ratings rise from 100 to 111, the opposite of the table's own order, which tells
            // apart a load that sorts and one that keeps the file's order.
            twelve.rows.push_back( { "P" + std::to_string( i ), "L", 7, 10 + i, 100 + i } );
        }
        ASSERT_TRUE( kit::writeHighScoreFile( path(), twelve ) );
        HGSData read;
        ASSERT_TRUE( read.Load( path() ) );
        ASSERT_EQ( read.entries().size(), 12U );
        // P3 stands fourth, as in the file. Sorted by rating it would be ninth, so Load leaves the
        // rows as they come.
        EXPECT_EQ( read.entries()[3].player, "P3" );
        EXPECT_EQ( read.entries()[3].time, 7U );
        // Registering is what sorts and trims. Of thirteen rows the new one with rating 1 and
        // those with 100 and 101 fall out, and 111 moves from last to first.
        read.ScoreRegistry( "New", "L", 1, 1 );
        EXPECT_EQ( read.entries().size(), 10U );
        EXPECT_EQ( read.entries().front().rating, 111U );
        ASSERT_TRUE( read.Save( path() ) );
        ASSERT_TRUE( kit::readHighScoreFile( path(), file ) );
        EXPECT_EQ( file.rows.size(), 10U );
    }

    // Every damaged file is refused with one error line naming it; a damaged count or row empties the table, damage
    // found before them leaves it as it was.
    TEST_F( HighScoreFileTest, DamagedFilesAreRefused )
    {
        kit::HighScoreFile good;
        good.rows = { { "A", "B", 1, 2, 3 }, { "C", "D", 4, 5, 6 } };
        // Each call overwrites the same file and returns a copy of its bytes, so the variants can
        // be prepared one after another and written back later.
        const auto fileOf = [this]( const kit::HighScoreFile & file ) {
            EXPECT_TRUE( kit::writeHighScoreFile( path(), file ) );
            return kit::readFile( path() );
        };
        const std::vector<uint8_t> sound = fileOf( good );
        // The cases below cut 6 bytes from the start, drop 3 from the end and change a byte past
        // the middle; the size makes sure those places exist.
        ASSERT_GT( sound.size(), 20U );

        struct Case
        {
            const char * what;
            std::vector<uint8_t> file;
            // What the table holds afterwards: the two rows it had, or nothing.
            bool keepsRows;
        };
        kit::HighScoreFile foreign = good;
        foreign.marker = 0xF1F2;
        kit::HighScoreFile huge = good;
        huge.count = 0xFFFFFFFFU;
        // Both rows are intact, but the count promises a third, so the reader runs out of data
        // after good rows. The half-read table must not survive.
        kit::HighScoreFile tooMany = good;
        tooMany.count = 3;
        kit::HighScoreFile cut = good;
        cut.cutAt = 30;
        std::vector<uint8_t> rawSizeZero = sound;
        // Zeroes the first four bytes, where the block keeps its raw size, and leaves the
        // compressed data as it was.
        std::fill( rawSizeZero.begin(), rawSizeZero.begin() + 4, uint8_t{ 0 } );
        std::vector<uint8_t> flipped = sound;
        // Changes a single bit and keeps the length, so the damage cannot be noticed by size
        // alone.
        flipped[sound.size() / 2 + 6] ^= 0x10;
        const std::vector<Case> cases{
            { "another marker", fileOf( foreign ), true },
            { "a count of 2^32 - 1", fileOf( huge ), false },
            { "a count one past the rows", fileOf( tooMany ), false },
            { "a row cut short", fileOf( cut ), false },
            { "an empty file", {}, true },
            { "cut inside the block's header", std::vector<uint8_t>( sound.begin(), sound.begin() + 6 ), true },
            { "cut inside the compressed data", std::vector<uint8_t>( sound.begin(), sound.end() - 3 ), true },
            { "a raw size of 0", rawSizeZero, true },
            { "a flipped compressed byte", flipped, true },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            HGSData table;
            // Two known rows make the outcomes distinct: the size stays 2 if the table was left
            // alone and becomes 0 if it was emptied.
            table.ScoreRegistry( "X", "Y", 1, 1 );
            table.ScoreRegistry( "Z", "Y", 2, 2 );
            ASSERT_TRUE( kit::writeFile( path(), c.file ) );
            // Capturing starts right before Load and ends right after it, so the lines counted
            // below come from this one call.
            testing::internal::CaptureStderr();
            EXPECT_FALSE( table.Load( path() ) );
            const std::vector<std::string> errors = kit::errorLinesSaid( testing::internal::GetCapturedStderr() );
            EXPECT_EQ( table.entries().size(), c.keepsRows ? 2U : 0U );
            // ASSERT, not EXPECT, because the next line reads errors[0].
            ASSERT_EQ( errors.size(), 1U ) << kit::joinedLines( errors );
            EXPECT_TRUE( kit::contains( errors[0], path() ) ) << errors[0];
        }

        // A missing file is also a failed load. The same table then loads a good file, so a
        // failure does not spoil later use.
        HGSData table;
        EXPECT_FALSE( table.Load( path() + ".missing" ) );
        ASSERT_TRUE( kit::writeHighScoreFile( path(), good ) );
        ASSERT_TRUE( table.Load( path() ) );
        // Rating 3 before 6: the file's order again, not the best first.
        EXPECT_EQ( ratingsOf( table.entries() ), ( std::vector<uint32_t>{ 3, 6 } ) );
    }

    namespace {
        // What one visit to the screen leaves behind, copied out so that the tests can look at it
        // after the event source is gone.
        struct ScreenRun
        {
            norvane::GameMode result{ 0 };
            std::vector<std::string> boxes;
            std::vector<std::string> errors;
            std::vector<norvane::Image> frames;
        };

        // Puts the global state the screen depends on into a known shape: display size, hot keys,
        // cursor, cycling and game result. SetUp and TearDown both reset the result, because a win
        // left over from another test would bring up the name box and use up keys meant for the
        // table.
        class HighScoreScreenTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                // Comes first because the display is used right after it; when it fails, the rest
                // of SetUp and the test body are skipped, while TearDown still runs.
                ASSERT_TRUE( _session.isReady() );
                norvane::Display::instance().resize( 640, 480 );
                // The tests write score files here themselves, before the screen has run.
                ASSERT_TRUE( kit::makeDirs( Game::GetSaveDir() ) );
                Game::HotKeysDefaults();
                LocalEvent::Get().PauseCycling();
                // A known theme and a hidden cursor; runScreen() checks that the screen puts both
                // back when it closes.
                Cursor::Get().SetThemes( 0x2000, true );
                norvane::cursor().show( false );
                GameOver::Result::Get().ResetResult();
            }

            void TearDown() override
            {
                GameOver::Result::Get().ResetResult();
                // Pairs with the pause in SetUp, so later tests in the same process find cycling
                // running.
                LocalEvent::Get().ResumeCycling();
            }

            static ScreenRun runScreen( const Script & script )
            {
                ScreenRun run;
                // Text mode goes on before the capture, because the message boxes are afterwards
                // recovered from what was written to stderr.
                Logging::setTextSupportMode( true );
                testing::internal::CaptureStderr();
                {
                    // The inner block ends the event source before the captured text is read.
                    // Frames and overrun have to be taken from it while it still lives.
                    kit::DialogEvents events( script );
                    run.result = Game::HighScores();
                    run.frames = events.frames();
                    EXPECT_EQ( events.overrun(), 0U );
                }
                // One text serves both lists: the boxes shown and the error lines are picked out
                // of it separately.
                const std::string said = testing::internal::GetCapturedStderr();
                run.boxes = kit::boxesSaid( said );
                run.errors = kit::errorLinesSaid( said );
                Logging::setTextSupportMode( false );
                EXPECT_EQ( Cursor::Get().Themes(), 0x2000 );
                EXPECT_FALSE( norvane::cursor().isVisible() );
                return run;
            }

            static Script keys( const std::vector<int32_t> & codes )
            {
                // Each key becomes a step of its own in the script. Steps are handed out in order,
                // so a key for a box must come before the key that leaves the table.
                Script script;
                for ( const int32_t code : codes ) {
                    script.push_back( kit::keyStroke( code ) );
                }
                return script;
            }

            // Members are built in this order and destroyed in reverse, so the roots exist before
            // the video session and the sheets and outlast both.
            kit::IsolatedRoots _roots;
            kit::VideoSession _session;
            kit::SheetDataSet _sheets{ kit::datasetHighScoreEntries() };
        };
    } // namespace

    TEST_F( HighScoreScreenTest, WithoutAFileTheBuiltInsAreShownAndWritten )
    {
        // Both keys must close the screen. The file is removed on each pass, since the first pass
        // writes one and the second would then no longer start without it.
        for ( const int32_t leave : { SDLK_ESCAPE, SDLK_RETURN } ) {
            std::remove( scoresPath().c_str() );
            const ScreenRun run = runScreen( keys( { leave } ) );
            EXPECT_EQ( run.result, norvane::GAME_MAIN_MENU );
            EXPECT_TRUE( run.boxes.empty() ) << "no name is asked from the main menu";
            kit::HighScoreFile file;
            ASSERT_TRUE( kit::readHighScoreFile( scoresPath(), file ) );
            EXPECT_EQ( ratingsOf( file.rows ), builtInRatings );

            ASSERT_FALSE( run.frames.empty() );
            // The first frame shows the table before any key takes effect. The points lie a few
            // pixels inside each sprite, so (60, 41) tests a sprite whose corner is at (50, 31).
            const kit::DecodedPicture picture( run.frames.front() );
            EXPECT_TRUE( picture.at( 5, 5 ).is( ICN::HSBKG, 0 ) );
            EXPECT_TRUE( picture.at( 50 + 10, 31 + 10 ).is( ICN::HISCORE, 6 ) );
            // The exit button stands 36 pixels from the background's right edge.
            EXPECT_TRUE( picture.at( 640 - 36 + 5, 315 + 5 ).is( ICN::HISCORE, 4 ) );
        }
    }

    TEST_F( HighScoreScreenTest, AWinnerIsAskedForANameAndTheRowIsRegistered )
    {
        // The expected rating comes from the game itself. It has to be good enough for the ten
        // rows, or the new row would drop out and not be found below.
        const uint32_t score = static_cast<uint32_t>( Game::GetGameOverScores() );
        ASSERT_GT( score, 0U );
        Maps::FileInfo map;
        // The map's name is expected to turn up as the land of the registered row.
        map.name = "Marsh of Trials";
        Settings::Get().SetCurrentFileInfo( map );

        struct Case
        {
            const char * what;
            uint32_t result;
            Script typing;
            const char * registered;
        };
        // The name box starts with "Unknown Hero"; twelve backspaces empty it.
        Script erase;
        for ( int i = 0; i < 12; ++i ) {
            erase.push_back( kit::keyStroke( SDLK_BACKSPACE ) );
        }
        // Results 1, 16 and 2 count as wins and open the name box, while 0x100 does not. The
        // letters arrive without shift, which is why the registered name is in lower case. An
        // emptied name falls back to the default one.
        const std::vector<Case> cases{
            { "a typed name", 1, erase + keys( { SDLK_t, SDLK_e, SDLK_s, SDLK_t, SDLK_e, SDLK_r, SDLK_RETURN } ), "tester" },
            { "the name left as it stands", 16, keys( { SDLK_RETURN } ), "Unknown Hero" },
            { "an emptied name", 2, erase + keys( { SDLK_RETURN } ), "Unknown Hero" },
            { "a loss asks nothing", 0x100, {}, nullptr },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            // Without this, a case could pass on the row of the one before: two of them register
            // the same name with the same land and days.
            std::remove( scoresPath().c_str() );
            setGameResult( c.result );
            // The typing answers the name box, which opens first; Escape then leaves the table.
            // After a loss there is no typing, so Escape is the first key the screen sees.
            const ScreenRun run = runScreen( c.typing + keys( { SDLK_ESCAPE } ) );
            EXPECT_EQ( run.result, norvane::GAME_MAIN_MENU );
            kit::HighScoreFile file;
            ASSERT_TRUE( kit::readHighScoreFile( scoresPath(), file ) );
            // A loss leaves the built-in rows as they are and also keeps the result, whereas a win
            // clears it once the row is registered.
            if ( c.registered == nullptr ) {
                EXPECT_EQ( ratingsOf( file.rows ), builtInRatings );
                EXPECT_EQ( GameOver::Result::Get().GetResult(), c.result );
                continue;
            }
            ASSERT_EQ( file.rows.size(), 10U );
            // The loop checks matching rows but would pass silently if there were none, so the
            // flag proves that one was seen.
            bool found = false;
            for ( const kit::HighScoreRow & row : file.rows ) {
                if ( row.player == c.registered ) {
                    found = true;
                    EXPECT_EQ( row.land, "Marsh of Trials" );
                    EXPECT_EQ( row.rating, score );
                    EXPECT_EQ( row.days, world.CountDay() );
                }
            }
            EXPECT_TRUE( found );
            EXPECT_EQ( GameOver::Result::Get().GetResult(), 0U ) << "the result is used once";
        }
        // The settings outlive the test, so the made-up map is taken out again.
        Settings::Get().SetCurrentFileInfo( Maps::FileInfo() );
    }

    // A fresh install has no table until the high-score screen first shows it, and then writes the built-in rows:
    // neither the screen opened from the main menu nor the first win says a word of the missing file. A file that is
    // there and refused is told once, and the built-ins replace it.
    TEST_F( HighScoreScreenTest, OnlyAFileThatIsThereAndRefusedWritesAnErrorLine )
    {
        struct Case
        {
            const char * what;
            // None for no file at all.
            const char * file;
            uint32_t result;
            Script typing;
        };
        // Two questions are crossed: whether a file is there, and whether a game was won. A result
        // of 0 means no finished game, so no name is typed in those cases.
        const std::vector<Case> cases{
            { "no file, from the main menu", nullptr, 0, {} },
            { "no file, the first win", nullptr, 1, keys( { SDLK_RETURN } ) },
            { "a damaged file, from the main menu", "not a table", 0, {} },
            { "a damaged file, a win", "not a table", 1, keys( { SDLK_RETURN } ) },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            std::remove( scoresPath().c_str() );
            if ( c.file != nullptr ) {
                // Going through a string gives the bytes without the closing zero. The text is far
                // from a valid table, so the load refuses it.
                const std::string text = c.file;
                ASSERT_TRUE( kit::writeFile( scoresPath(), std::vector<uint8_t>( text.begin(), text.end() ) ) );
            }
            setGameResult( c.result );
            const ScreenRun run = runScreen( c.typing + keys( { SDLK_ESCAPE } ) );
            EXPECT_EQ( run.result, norvane::GAME_MAIN_MENU );

            if ( c.file == nullptr ) {
                EXPECT_TRUE( run.errors.empty() ) << kit::joinedLines( run.errors );
            }
            else {
                ASSERT_EQ( run.errors.size(), 1U ) << kit::joinedLines( run.errors );
                EXPECT_TRUE( kit::contains( run.errors[0], scoresPath() ) ) << run.errors[0];
            }
            kit::HighScoreFile file;
            ASSERT_TRUE( kit::readHighScoreFile( scoresPath(), file ) );
            // Ten rows in all four cases: a refused file ends up replaced by the built-in rows
            // just as a missing one does.
            ASSERT_EQ( file.rows.size(), 10U );
            const bool registered = std::any_of( file.rows.begin(), file.rows.end(),
                                                 []( const kit::HighScoreRow & row ) { return row.player == "Unknown Hero"; } );
            // Pressing Return alone accepts the default name, so that name is in the table exactly
            // when a win was set.
            EXPECT_EQ( registered, c.result != 0 );
        }
    }

    TEST_F( HighScoreScreenTest, HelpOfBothButtonsAndTheDisabledCampaignButton )
    {
        const auto rightHold = []( const int32_t x, const int32_t y ) {
            // Press and release are separate steps, so the help box has a poll in which the button
            // is held before the release closes it. The motion comes first, to have the pointer
            // over the button when it goes down.
            return Script{ { kit::mouseMotion( x, y ), kit::mouseDown( SDL_BUTTON_RIGHT, x, y ) }, { kit::mouseUp( SDL_BUTTON_RIGHT, x, y ) } };
        };
        // Ten pixels below the top of both buttons, which stand at the same height.
        const int32_t buttonY = 315 + 10;
        // The order matters: help for the exit button at x = 614, help for the campaign button at
        // x = 18, a left click on the campaign button, and last a left click on the exit, which
        // ends the screen.
        const ScreenRun run = runScreen( rightHold( 640 - 36 + 10, buttonY ) + rightHold( 8 + 10, buttonY ) + kit::leftClick( 8 + 10, buttonY )
                                         + kit::leftClick( 640 - 36 + 10, buttonY ) );
        EXPECT_EQ( run.result, norvane::GAME_MAIN_MENU );
        // Two boxes for two right holds: the left click on the campaign button opened none and did
        // not leave the screen.
        ASSERT_EQ( run.boxes.size(), 2U );
        EXPECT_NE( run.boxes[0].find( "Exit this menu." ), std::string::npos );
        EXPECT_NE( run.boxes[1].find( "View High Scores for Campaigns." ), std::string::npos );
    }

    TEST_F( HighScoreScreenTest, Gallery )
    {
        // Sums over the pixels of the first frame. A wanted change in the drawing changes them
        // too, and they then have to be replaced after looking at the saved pictures.
        const std::map<std::string, uint32_t> checksums{ { "high_scores_built_in.png", 1886572462U }, { "high_scores_creatures.png", 1435058550U } };
        std::filesystem::create_directories( galleryFolder );

        // With no file the first picture shows the built-in rows. That run also writes a file,
        // which the rows below replace before the second run.
        std::remove( scoresPath().c_str() );
        const ScreenRun builtIn = runScreen( keys( { SDLK_ESCAPE } ) );
        kit::HighScoreFile creatures;
        // A high, a middle and a zero rating, to get different creatures in one picture: 500 gives
        // creature 38 and 0 gives creature 1.
        creatures.rows = { { "Mighty", "Anywhere", 0, 10, 500 }, { "Middling", "Anywhere", 0, 20, 145 }, { "Modest", "Anywhere", 0, 30, 0 } };
        ASSERT_TRUE( kit::writeHighScoreFile( scoresPath(), creatures ) );
        const ScreenRun withCreatures = runScreen( keys( { SDLK_ESCAPE } ) );

        const std::pair<std::string, const ScreenRun *> pictures[] = { { "high_scores_built_in.png", &builtIn },
                                                                      { "high_scores_creatures.png", &withCreatures } };
        for ( const auto & picture : pictures ) {
            // Calling front() on an empty list is undefined, so an empty run has to stop the test
            // here.
            ASSERT_FALSE( picture.second->frames.empty() );
            const norvane::Image & frame = picture.second->frames.front();
            const std::string path = galleryFolder + "/" + picture.first;
            // Saved before the sum is compared, so when they differ the picture is already on disk
            // to be looked at.
            ASSERT_TRUE( norvane::Save( frame, path ) ) << path;
            const std::vector<uint8_t> pixels = kit::imageLayer( frame );
            EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), checksums.at( picture.first ) ) << "see " << path;
        }
    }
} // namespace highscores_test
