// Whole games of the real program, played headless from the main menu by a script: won,
// lost, saved and loaded in another process, and the setup of new games on the scenario
// screen. The walks' maps (kit_walk_maps) make the way to the end fixed: the Blue hero
// walks round a channel in three days, one tile per arrow key.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <signal.h>

#include <gtest/gtest.h>

#include "kit_campaign.h"
#include "kit_config.h"
#include "kit_highscores.h"
#include "kit_sav_header.h"
#include "kit_selectfile_sheets.h"
#include "kit_walk_maps.h"
#include "milestone_campaign.h"
#include "walk_fixture.h"

namespace {
    // SDL's key codes of the keys the walks press.
    constexpr int32_t walksReturn = 13;
    constexpr int32_t walksEscape = 27;
    constexpr int32_t walksBackspace = 8;
    constexpr int32_t walksRight = 0x4000004F;
    constexpr int32_t walksDown = 0x40000051;
    constexpr int32_t walksUp = 0x40000052;

    const std::string walksQuitQuestion = "Are you sure you want to quit?";
    const std::string walksVictoryText = "You captured Ashford!";

    // The scenario chooser lists the single-player maps by name: "Sample", "Three Days", "Victory Road".
    constexpr int walksDayLimitRow = 1;
    constexpr int walksVictoryRow = 2;

    // The hero steps `count` tiles: the first press of an arrow shows the way, the second sets off, and the polls
    // after it let the step end before the next key (the delay clock moves by the polls, not by the machine).
    kit::ProgramScript & walksSteps( kit::ProgramScript & script, const int32_t arrow, const int count )
    {
        for ( int i = 0; i < count; ++i ) {
            script.key( arrow ).waitPolls( 5 ).key( arrow ).waitPolls( 60 );
        }
        return script;
    }

    // "e" ends the turn of a hero without move points: no question; the computers play and the next day begins.
    kit::ProgramScript & walksEndTurn( kit::ProgramScript & script )
    {
        return script.key( 'e' ).waitPolls( 200 );
    }

    // Ten steps a day: down the western shore, round the channel's end and up to the town's gate.
    kit::ProgramScript & walksFirstDay( kit::ProgramScript & script )
    {
        walksSteps( script, walksDown, 10 );
        return walksEndTurn( script );
    }

    kit::ProgramScript & walksSecondDay( kit::ProgramScript & script )
    {
        walksSteps( script, walksDown, 1 );
        walksSteps( script, walksRight, 6 );
        walksSteps( script, walksUp, 3 );
        return walksEndTurn( script );
    }

    // The last step takes the town and opens its screen; Escape closes it and the victory is told.
    kit::ProgramScript & walksThirdDay( kit::ProgramScript & script )
    {
        walksSteps( script, walksUp, 8 );
        return script.waitPolls( 100 ).key( walksEscape ).waitText( walksVictoryText );
    }

    // Quits from the adventure screen: Escape asks, Enter answers YES.
    kit::ProgramScript & walksQuitFromAdventure( kit::ProgramScript & script )
    {
        return script.key( walksEscape ).waitText( walksQuitQuestion ).key( walksReturn );
    }

    // Hard, the third of the five marks.
    constexpr int32_t walksHardX = walkMarkX( 174 );

    class WalkGame : public Walk
    {
    protected:
        void SetUp() override
        {
            Walk::SetUp();
            writeWalkConfig( userFolder() );
        }

        std::string highScoreFile() const { return saveFolder() + "/norvane.hgs"; }
    };

    TEST_F( WalkGame, VictoryOnTheThirdDayEndsInTheHighScoreTable )
    {
        kit::ProgramScript script;
        walkStartStandardGame( script, walksVictoryRow );
        walksFirstDay( script );
        walksSecondDay( script );
        walksThirdDay( script );
        walkVictoryToTable( script, "Tester" );
        // Exit leaves the table for the main menu.
        script.key( walksEscape );
        quitFromMainMenu( script );
        const std::string digest = scratch( "victory.digest" );
        const kit::ProgramOutcome run = play( script, { { "NORVANE_TEST_SEED", "11" }, { "NORVANE_TEST_DIGEST", digest } } );
        ASSERT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );

        EXPECT_EQ( listed( run, walksVictoryText ), 1u ) << kit::joinedLines( run.errorLines );
        EXPECT_EQ( listed( run, "You are victorious." ), 1u );
        const std::map<std::string, std::string> state = walkDigestOf( digest );
        EXPECT_EQ( state.at( "map" ), kit::walkVictoryMapName );
        EXPECT_EQ( state.at( "day" ), "3" );
        // The save folder had no table before this first win: that is no error.
        EXPECT_TRUE( std::none_of( run.errorLines.begin(), run.errorLines.end(),
                                   []( const std::string & line ) { return kit::contains( line, "norvane.hgs" ); } ) )
            << kit::joinedLines( run.errorLines );

        // The file holds the built-in rows and the new one, ten at most, best first.
        kit::HighScoreFile table;
        ASSERT_TRUE( kit::readHighScoreFile( highScoreFile(), table ) );
        ASSERT_EQ( table.rows.size(), 10u );
        const auto won =
            std::find_if( table.rows.begin(), table.rows.end(), []( const kit::HighScoreRow & row ) { return row.player == "Tester"; } );
        ASSERT_NE( won, table.rows.end() ) << "best " << table.rows.front().player << ", last " << table.rows.back().player;
        EXPECT_EQ( won->land, kit::walkVictoryMapName );
        EXPECT_EQ( won->days, 3u );
        EXPECT_GT( won->rating, 0u );
        EXPECT_TRUE( std::is_sorted( table.rows.begin(), table.rows.end(),
                                     []( const kit::HighScoreRow & a, const kit::HighScoreRow & b ) { return a.rating > b.rating; } ) );
        EXPECT_EQ( std::count_if( table.rows.begin(), table.rows.end(),
                                  []( const kit::HighScoreRow & row ) { return row.player == "Unknown Hero"; } ),
                   0 );
    }

    // A Ctrl-C answered on the first day is gone for good: the victory video, which waits for a key after its last
    // frame, plays in full, and the high scores come only after that key.
    TEST_F( WalkGame, AfterAnAnsweredSignalTheVictoryVideoPlaysInFull )
    {
        kit::ProgramScript script;
        walkStartStandardGame( script, walksVictoryRow );
        script.signal( SIGINT ).waitText( walksQuitQuestion ).key( walksEscape ).waitPolls( 30 );
        walksFirstDay( script );
        walksSecondDay( script );
        walksThirdDay( script );
        script.key( walksReturn ).waitPolls( 300 ).key( walksReturn ).waitMode( 5 ).waitPolls( 30 ).key( walksReturn ).waitPolls( 30 );
        script.key( walksEscape );
        quitFromMainMenu( script );
        const kit::ProgramOutcome run = play( script, { { "NORVANE_TEST_SEED", "11" } } );
        EXPECT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
        EXPECT_EQ( listed( run, walksQuitQuestion ), 2u );
    }

    // A Ctrl-C while the won game closes waits through its closing screens: the name is still asked and written, the
    // table shown until its Exit, and only the main menu after it answers, by ending the program without a question.
    TEST_F( WalkGame, ASignalWhileTheWonGameClosesWaitsUntilTheScoreIsWritten )
    {
        enum class Moment
        {
            VictoryText,
            VictoryVideo,
            NameBox
        };
        struct Case
        {
            const char * when;
            Moment moment;
            int number;
        };
        const Case cases[] = {
            { "the victory text", Moment::VictoryText, SIGTERM },
            { "the victory video", Moment::VictoryVideo, SIGINT },
            { "the name box", Moment::NameBox, SIGINT },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.when );
            std::filesystem::remove( highScoreFile() );

            kit::ProgramScript script;
            walkStartStandardGame( script, walksVictoryRow );
            walksFirstDay( script );
            walksSecondDay( script );
            walksThirdDay( script );
            const auto signalAt = [&script, &c]( const Moment moment ) {
                if ( c.moment == moment ) {
                    script.signal( c.number ).waitPolls( 10 );
                }
            };
            signalAt( Moment::VictoryText );
            script.key( walksReturn ).waitPolls( 60 );
            signalAt( Moment::VictoryVideo );
            script.key( walksReturn ).waitMode( 5 ).waitPolls( 30 );
            signalAt( Moment::NameBox );
            for ( int i = 0; i < 12; ++i ) {
                script.key( walksBackspace );
            }
            script.text( "Tester" ).key( walksReturn ).waitPolls( 30 ).key( walksEscape ).waitMode( 2 );
            const kit::ProgramOutcome run = play( script, { { "NORVANE_TEST_SEED", "11" } } );
            EXPECT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
            EXPECT_EQ( listed( run, walksQuitQuestion ), 0u ) << kit::joinedLines( run.errorLines );
            kit::HighScoreFile table;
            if ( !kit::readHighScoreFile( highScoreFile(), table ) ) {
                ADD_FAILURE() << "no high-score file";
                continue;
            }
            EXPECT_EQ( std::count_if( table.rows.begin(), table.rows.end(),
                                      []( const kit::HighScoreRow & row ) { return row.player == "Tester" && row.days == 3; } ),
                       1 );
        }
    }

    // The same in a campaign: a signal while the second scenario ends waits through its completion, which saves the
    // win and plays the scenario's end videos in full, and the next scenario's screen that follows ends the program
    // without a question.
    TEST_F( WalkGame, ASignalWhileACampaignScenarioClosesLeavesItsWinSaved )
    {
        kit::ProgramScript script;
        milestoneNewCampaign( script );
        milestoneFirstScenario( script );
        script.waitPolls( 30 ).key( milestoneReturn ).waitMode( 20 ).waitPolls( 60 );
        milestoneSteps( script, milestoneUp, kit::campaignSecondRise );
        script.waitPolls( 100 ).key( milestoneEscape ).waitText( "Green player has been vanquished!" ).signal( SIGINT ).waitPolls( 10 );
        script.key( milestoneReturn ).waitMode( 24 ).waitMode( 23 ).waitText( "campaign, scenario 3: Save the Dwarves" );
        const kit::ProgramOutcome run = play( script );
        ASSERT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );

        EXPECT_EQ( listed( run, walksQuitQuestion ), 0u ) << kit::joinedLines( run.errorLines );
        EXPECT_EQ( savedFiles(), ( std::vector<std::string>{ "Annexation_Complete.savc", milestoneCompletedFile } ) );
    }

    TEST_F( WalkGame, GameSavedOnTheSecondDayIsWonByEachProcessThatLoadsIt )
    {
        // The first process plays the first day and saves at the start of the second. A separator cannot be typed
        // into the name: the file lands in the save folder.
        kit::ProgramScript saving;
        walkStartStandardGame( saving, walksVictoryRow );
        walksFirstDay( saving );
        walkSaveAs( saving, "../escape" );
        walksQuitFromAdventure( saving );
        const kit::ProgramOutcome saved = play( saving, { { "NORVANE_TEST_SEED", "5" } } );
        ASSERT_EQ( saved.exitCode, 0 ) << kit::joinedLines( saved.errorLines );
        ASSERT_TRUE( std::filesystem::is_regular_file( saveFolder() + "/..escape.sav" ) );
        EXPECT_FALSE( std::filesystem::exists( userFolder() + "/files/escape.sav" ) );

        // Load Game, Standard: the chooser lists "..escape" first (before "AUTOSAVE"), and Enter loads it. The game
        // goes on from the second day to the victory.
        kit::ProgramScript loading;
        loading.waitMode( 2 ).key( 'l' ).waitMode( 4 ).waitPolls( 10 ).key( 's' ).waitPolls( 30 ).key( walksReturn );
        loading.waitMode( 20 ).waitPolls( 60 );
        walksSecondDay( loading );
        walksThirdDay( loading );
        walkVictoryToTable( loading, "Tester" );
        loading.key( walksEscape );
        quitFromMainMenu( loading );

        std::vector<std::map<std::string, std::string>> digests;
        for ( const char * name : { "second.digest", "third.digest" } ) {
            SCOPED_TRACE( name );
            const std::string digest = scratch( name );
            const kit::ProgramOutcome run = play( loading, { { "NORVANE_TEST_SEED", "5" }, { "NORVANE_TEST_DIGEST", digest } } );
            ASSERT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
            EXPECT_EQ( listed( run, walksVictoryText ), 1u );
            // Every kingdom came back with its towns: nobody is vanquished on loading.
            for ( const std::string & line : listing( run ) ) {
                EXPECT_FALSE( kit::contains( line, "vanquished" ) ) << line;
            }
            digests.push_back( walkDigestOf( digest ) );
        }
        // The same file and seed give the same end; the second winner's row equals the first and is not added twice.
        EXPECT_EQ( digests[0], digests[1] );
        const std::map<std::string, std::string> expected = { { "world", "0acabe8321067596" },
                                                              { "settings", "960079f59f7f8274" },
                                                              { "game-over", "2bc5822166bf4786" },
                                                              { "campaign", "4aae0f539cbc4d6d" },
                                                              { "high-scores", "d6fd6de2afc3d07d" },
                                                              { "map", "Victory Road" },
                                                              { "difficulty", "1" },
                                                              { "day", "3" },
                                                              { "player-Blue", "1 1 Blue" },
                                                              { "player-Green", "4 2 Green" },
                                                              { "player-Red", "4 4 Red" } };
        EXPECT_EQ( digests[0], expected );
    }

    TEST_F( WalkGame, DayLimitEndsTheGameInDefeatWithoutAName )
    {
        // The hero stays at home: each "e" is asked about and answered YES. The fourth day is past the limit.
        kit::ProgramScript script;
        walkStartStandardGame( script, walksDayLimitRow );
        for ( int day = 1; day <= kit::walkDayLimit; ++day ) {
            script.key( 'e' ).waitText( "One or more heroes may still move, are you sure you want to end your turn?" ).key( walksReturn );
            script.waitPolls( 200 );
        }
        // The defeat text, then a key ends the defeat video and the main menu comes back.
        script.waitText( "You have failed to complete your quest in time." ).key( walksReturn ).waitPolls( 60 ).key( walksReturn );
        quitFromMainMenu( script );
        const std::string digest = scratch( "defeat.digest" );
        const kit::ProgramOutcome run = play( script, { { "NORVANE_TEST_SEED", "3" }, { "NORVANE_TEST_DIGEST", digest } } );
        ASSERT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );

        EXPECT_EQ( listed( run, "You have failed to complete your quest in time." ), 1u ) << kit::joinedLines( run.errorLines );
        EXPECT_EQ( listed( run, "All is lost." ), 1u );
        EXPECT_EQ( listed( run, walksVictoryText ), 0u );
        EXPECT_EQ( walkDigestOf( digest ).at( "day" ), "4" );
        // No name was asked and no table shown: the high-score file was never written.
        EXPECT_FALSE( std::filesystem::exists( highScoreFile() ) );
    }

    TEST_F( WalkGame, VictoryWithTheContinueOptionRecordsTheScoreAndPlaysOn )
    {
        // Only the game option to continue after a victory.
        kit::SettingsBinary options;
        options.options = { 0x00200000, 0, 0, 0 };
        ASSERT_TRUE( kit::writeFile( userFolder() + "/norvane.bin", kit::settingsBinary( options ) ) );

        kit::ProgramScript script;
        walkStartStandardGame( script, walksVictoryRow );
        walksFirstDay( script );
        walksSecondDay( script );
        walksThirdDay( script );
        // OK to the victory, a key to the video; YES to go on: the name and the table come at once.
        script.key( walksReturn ).waitPolls( 60 ).key( walksReturn );
        script.waitText( "Do you wish to continue the game?" ).key( walksReturn ).waitPolls( 30 );
        for ( int i = 0; i < 12; ++i ) {
            script.key( walksBackspace );
        }
        script.text( "Tester" ).key( walksReturn ).waitPolls( 30 ).key( walksEscape ).waitPolls( 30 );
        // Back on the map, the game goes on into the fourth day; the victory is not told again.
        script.key( 'e' ).waitText( "One or more heroes may still move, are you sure you want to end your turn?" ).key( walksReturn );
        script.waitPolls( 200 );
        walksQuitFromAdventure( script );
        const std::string digest = scratch( "continued.digest" );
        const kit::ProgramOutcome run = play( script, { { "NORVANE_TEST_SEED", "11" }, { "NORVANE_TEST_DIGEST", digest } } );
        ASSERT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );

        EXPECT_EQ( listed( run, walksVictoryText ), 1u ) << kit::joinedLines( run.errorLines );
        EXPECT_EQ( walkDigestOf( digest ).at( "day" ), "4" );
        kit::HighScoreFile table;
        ASSERT_TRUE( kit::readHighScoreFile( highScoreFile(), table ) );
        EXPECT_EQ( std::count_if( table.rows.begin(), table.rows.end(),
                                  []( const kit::HighScoreRow & row ) { return row.player == "Tester" && row.days == 3; } ),
                   1 );
    }

    TEST_F( WalkGame, LoadMenusOfferOnlyTheFilesOfTheirType )
    {
        ASSERT_TRUE( kit::makeDirs( saveFolder() ) );
        for ( const kit::SavedGameFile & file : kit::datasetSavedGames() ) {
            if ( file.header.gameType == 4 ) {
                ASSERT_TRUE( kit::writeFile( saveFolder() + "/" + file.name, kit::savHeader( file.header ) ) );
            }
        }

        // Only hot-seat games: Standard and Campaign have nothing to offer; Multi-Player goes on to its own menu,
        // where Hot Seat opens the chooser (left with Escape), and Cancel goes back to the load menu.
        kit::ProgramScript onlyHotSeat;
        onlyHotSeat.waitMode( 2 ).key( 'l' ).waitMode( 4 ).waitPolls( 10 );
        onlyHotSeat.key( 's' ).waitText( "No save files to load." ).key( walksReturn ).waitPolls( 10 );
        onlyHotSeat.key( 'c' ).waitText( "No save files to load." ).key( walksReturn ).waitPolls( 10 );
        onlyHotSeat.key( 'm' ).waitMode( 16 ).waitPolls( 10 ).key( 'h' ).waitMode( 17 ).waitPolls( 30 ).key( walksEscape );
        onlyHotSeat.waitMode( 4 ).waitPolls( 10 ).key( walksEscape );
        quitFromMainMenu( onlyHotSeat );
        const kit::ProgramOutcome hotSeat = play( onlyHotSeat );
        ASSERT_EQ( hotSeat.exitCode, 0 ) << kit::joinedLines( hotSeat.errorLines );
        EXPECT_EQ( listed( hotSeat, "No save files to load." ), 2u ) << kit::joinedLines( hotSeat.errorLines );

        // A standard game's file under a campaign name: the campaign menu finds a file of its extension and opens the
        // chooser, but the chooser lists only campaign games, so Enter has nothing to load and no warning comes.
        kit::SavHeader stray = kit::datasetSavedGames().front().header;
        stray.gameType = 1;
        ASSERT_TRUE( kit::writeFile( saveFolder() + "/Stray.savc", kit::savHeader( stray ) ) );
        kit::ProgramScript campaign;
        campaign.waitMode( 2 ).key( 'l' ).waitMode( 4 ).waitPolls( 10 ).key( 'c' ).waitPolls( 30 ).key( walksReturn ).waitPolls( 30 );
        campaign.key( walksEscape ).waitMode( 4 ).waitPolls( 10 ).key( walksEscape );
        quitFromMainMenu( campaign );
        const kit::ProgramOutcome refused = play( campaign );
        ASSERT_EQ( refused.exitCode, 0 ) << kit::joinedLines( refused.errorLines );
        EXPECT_EQ( listed( refused, "Invalid file game type. Please ensure that you are running the latest type of save files." ), 0u );
        EXPECT_EQ( listed( refused, "Load Game" ), 2u ) << kit::joinedLines( refused.errorLines );
        EXPECT_EQ( listed( refused, "No save files to load." ), 0u );
    }

    // On the scenario screen of "Three Days" (three columns: Blue, Green, Red), Green is made the human by a click on
    // its colour, renamed, and its class stepped once by the wheel (down: forward, from Random to Knight).
    kit::ProgramScript & walksSetUpGreen( kit::ProgramScript & script, const std::string & name )
    {
        script.click( walkColumnMiddle( 1, 3 ), walkColourY ).waitPolls( 10 );
        script.click( walkColumnMiddle( 1, 3 ), walkNameY ).waitPolls( 20 ).text( name ).key( walksReturn ).waitPolls( 20 );
        return script.move( walkColumnMiddle( 1, 3 ), walkRaceY ).wheel( -1 ).waitPolls( 10 );
    }

    TEST_F( WalkGame, StandardGameStartsWithTheSetupOfTheScenarioScreen )
    {
        kit::ProgramScript script;
        script.waitMode( 2 ).key( 'n' ).waitMode( 3 ).key( 's' );
        // The second map through the chooser, then Hard.
        script.waitMode( 18 ).waitPolls( 30 ).key( 's' ).waitPolls( 30 ).key( walksDown ).waitPolls( 5 ).key( walksReturn ).waitPolls( 30 );
        script.click( walksHardX, walkMarkY ).waitPolls( 10 );
        // Twenty-five letters typed, twenty kept.
        walksSetUpGreen( script, "ABCDEFGHIJKLMNOPQRSTUVWXY" );
        // OK: Blue, now the computer's, plays first; then Green's first turn, and YES to quitting.
        script.key( walksReturn ).waitMode( 20 ).waitPolls( 300 );
        walksQuitFromAdventure( script );
        const std::string digest = scratch( "standard.digest" );
        const kit::ProgramOutcome run = play( script, { { "NORVANE_TEST_SEED", "7" }, { "NORVANE_TEST_DIGEST", digest } } );
        ASSERT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );

        // Controls: 1 human, 4 computer; races as bits: 1 Knight, 4 Sorceress. A class left to chance would have come
        // out as the Necromancer (32) with this seed.
        const std::map<std::string, std::string> expected = { { "world", "ad455e10d993dad4" },
                                                              { "settings", "d4bb5cec0d6e3116" },
                                                              { "game-over", "2bc5822166bf4786" },
                                                              { "campaign", "4aae0f539cbc4d6d" },
                                                              { "high-scores", "none" },
                                                              { "map", "Three Days" },
                                                              { "difficulty", "2" },
                                                              { "day", "1" },
                                                              { "player-Blue", "4 1 Blue" },
                                                              { "player-Green", "1 1 ABCDEFGHIJKLMNOPQRST" },
                                                              { "player-Red", "4 4 Red" } };
        EXPECT_EQ( walkDigestOf( digest ), expected );
    }

    TEST_F( WalkGame, HotSeatForThreeSwapsTwoColoursAndHandsOverToBlue )
    {
        // N, M, H, "3": the hot-seat maps for three people; "Crossing" comes first. Its four columns: Blue, Green and
        // Red made human for the count, Yellow open to either. A click on Red and one on Yellow swap them.
        kit::ProgramScript script;
        script.waitMode( 2 ).key( 'n' ).waitMode( 3 ).key( 'm' ).waitMode( 11 ).key( 'h' ).waitMode( 12 ).waitPolls( 30 ).key( '3' );
        script.waitMode( 18 ).waitPolls( 30 );
        script.click( walkColumnMiddle( 2, 4 ), walkColourY )
            .waitPolls( 10 )
            .click( walkColumnMiddle( 3, 4 ), walkColourY )
            .waitPolls( 10 );
        script.key( walksReturn ).waitMode( 20 ).waitText( "Blue player's turn." ).key( walksReturn ).waitPolls( 60 );
        walksQuitFromAdventure( script );
        const std::string digest = scratch( "hotseat.digest" );
        const kit::ProgramOutcome run = play( script, { { "NORVANE_TEST_SEED", "7" }, { "NORVANE_TEST_DIGEST", digest } } );
        ASSERT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );

        EXPECT_EQ( listed( run, "Blue player's turn." ), 1u ) << kit::joinedLines( run.errorLines );
        const std::map<std::string, std::string> state = walkDigestOf( digest );
        EXPECT_EQ( state.at( "map" ), kit::walkHotSeatMapName );
        // Red went to the computer, Yellow to a person; the fixed races stayed with their colours.
        EXPECT_EQ( state.at( "player-Blue" ), "1 1 Blue" );
        EXPECT_EQ( state.at( "player-Green" ), "1 2 Green" );
        EXPECT_EQ( state.at( "player-Red" ), "4 4 Red" );
        EXPECT_EQ( state.at( "player-Yellow" ).substr( 0, 2 ), "1 " );
    }

    TEST_F( WalkGame, ScenarioScreenRemembersTheSetupAfterCancel )
    {
        kit::ProgramScript script;
        script.waitMode( 2 ).key( 'n' ).waitMode( 3 ).key( 's' );
        script.waitMode( 18 ).waitPolls( 30 ).key( 's' ).waitPolls( 30 ).key( walksDown ).waitPolls( 5 ).key( walksReturn ).waitPolls( 30 );
        walksSetUpGreen( script, "Aster" );
        // Cancel, back at the main menu, and a second visit: OK at once.
        script.key( walksEscape ).waitMode( 2 ).key( 'n' ).waitMode( 3 ).key( 's' ).waitMode( 18 ).waitPolls( 30 );
        script.key( walksReturn ).waitMode( 20 ).waitPolls( 300 );
        walksQuitFromAdventure( script );
        const std::string digest = scratch( "again.digest" );
        const kit::ProgramOutcome run = play( script, { { "NORVANE_TEST_SEED", "7" }, { "NORVANE_TEST_DIGEST", digest } } );
        ASSERT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );

        const std::map<std::string, std::string> state = walkDigestOf( digest );
        EXPECT_EQ( state.at( "map" ), kit::walkDayLimitMapName );
        EXPECT_EQ( state.at( "player-Green" ), "1 1 Aster" );
        EXPECT_EQ( state.at( "player-Blue" ), "4 1 Blue" );
    }
} // namespace
