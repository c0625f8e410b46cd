// The milestone's standard game through the real program (milestone_standard.h): a first run that starts the game,
// plays three days by the mouse and saves on the fourth, and a second run that loads the saved game and wins it. The
// second run is played twice, each in a fresh process from the same saved file, and must end in the same state.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "game_io.h"
#include "game_mode.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_highscores.h"
#include "kit_sav_header.h"
#include "kit_screen.h"
#include "kit_walk_maps.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "milestone_standard.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "settings.h"
#include "walk_fixture.h"
#include "world.h"

namespace {
    // Both runs play with this seed: it fixes the chest's gold and the computers' play.
    const std::string milestoneSeed = "21";
    const std::string milestoneSaveName = "milestone";
    const std::string milestonePlayer = "Wayfarer";
    // The saved games are listed by name: "AUTOSAVE" first, then the first run's game.
    constexpr int milestoneSavedRow = 1;

    // How many listed lines contain `text`.
    size_t milestoneListedContaining( const std::vector<std::string> & lines, const std::string & text )
    {
        return static_cast<size_t>(
            std::count_if( lines.begin(), lines.end(), [&text]( const std::string & line ) { return kit::contains( line, text ); } ) );
    }

    bool milestoneHolds( const std::vector<uint8_t> & bytes, const std::string & text )
    {
        return std::search( bytes.begin(), bytes.end(), text.begin(), text.end() ) != bytes.end();
    }

    // The error lines a run may write: the languages the data set has no catalogue of, the high-score file not yet
    // written, and a headless machine without an accelerated renderer. Anything else (a damaged or missing sheet on
    // the way) fails the test.
    std::vector<std::string> milestoneUnexpectedErrors( const kit::ProgramOutcome & run )
    {
        const std::vector<std::string> allowed = { "Translation file ", "norvane.hgs: No such file", "createRenderer:" };
        std::vector<std::string> unexpected;
        for ( const std::string & line : run.errorLines ) {
            if ( kit::contains( line, ": [ERROR]\t" ) && std::none_of( allowed.begin(), allowed.end(), [&line]( const std::string & part ) {
                     return kit::contains( line, part );
                 } ) ) {
                unexpected.push_back( line );
            }
        }
        return unexpected;
    }

    // What the first run's three days left in its saved game, read back by the program's own loader in this process:
    // the day, the objects taken from the map, the hero's level and army, the recruits and the gold.
    struct MilestoneSavedState
    {
        int loaded{ -1 };
        uint32_t day{ 0 };
        MP2::MapObjectType chestTile{ MP2::OBJ_NONE };
        MP2::MapObjectType ghostsTile{ MP2::OBJ_NONE };
        size_t blueHeroes{ 0 };
        int heroLevel{ 0 };
        uint32_t heroCavalry{ 0 };
        uint32_t townPeasants{ 0 };
        uint32_t peasantsLeft{ 0 };
        int32_t gold{ 0 };
    };

    MilestoneSavedState milestoneReadSavedGame( const std::string & path )
    {
        MilestoneSavedState state;
        const kit::IsolatedRoots roots;
        const kit::VideoSession video;
        Settings & conf = Settings::Get();
        const Maps::FileInfo savedInfo = conf.CurrentFileInfo();
        const int savedType = conf.GameType();
        conf.SetGameType( Settings::TYPE_STANDARD );
        state.loaded = Game::Load( path );
        if ( state.loaded == norvane::GAME_START_GAME ) {
            state.day = world.CountDay();
            state.chestTile = world.GetTiles( kit::walkMilestoneChest ).GetObject();
            state.ghostsTile = world.GetTiles( kit::walkMilestoneGhosts ).GetObject();
            const Kingdom & blue = world.GetKingdom( Color::BLUE );
            state.blueHeroes = blue.GetHeroes().size();
            if ( !blue.GetHeroes().empty() ) {
                const Heroes & hero = *blue.GetHeroes().front();
                state.heroLevel = hero.GetLevel();
                state.heroCavalry = hero.GetArmy().GetCountMonsters( Monster( Monster::CAVALRY ) );
            }
            const Castle * town = world.getCastleEntrance( Maps::GetPoint( kit::walkMilestoneBlueTown ) );
            if ( town != nullptr ) {
                state.townPeasants = town->GetArmy().GetCountMonsters( Monster( Monster::PEASANT ) );
                state.peasantsLeft = town->GetDwellingPopulations()[0];
            }
            state.gold = blue.GetFunds().gold;
        }
        world.Reset();
        conf.GetPlayers().clear();
        conf.SetCurrentFileInfo( savedInfo );
        conf.SetGameType( savedType );
        return state;
    }

    class MilestoneStandard : public Walk
    {
    protected:
        std::string highScoreFile() const { return saveFolder() + "/norvane.hgs"; }

        kit::ProgramOutcome playFirstRun()
        {
            // Only text support set: everything else is the first run's default, the intro on.
            EXPECT_TRUE( kit::writeTextFile( userFolder() + "/norvane.cfg", "text support mode = on\n" ) );
            kit::ProgramScript script;
            milestoneFirstRunToMainMenu( script );
            milestoneNewStandardGame( script );
            milestoneFirstDay( script );
            milestoneSecondDay( script );
            milestoneThirdDay( script );
            milestoneSaveAs( script, milestoneSaveName );
            milestoneQuitFromAdventure( script );
            return play( script, { { "NORVANE_TEST_SEED", milestoneSeed } } );
        }

        kit::ProgramOutcome playSecondRun( const std::string & digest )
        {
            kit::ProgramScript script;
            milestoneLaterRunToMainMenu( script );
            milestoneLoadStandardGame( script, milestoneSavedRow );
            milestoneFourthDayVictory( script );
            milestoneVictoryToTable( script, milestonePlayer );
            milestoneQuitFromMainMenu( script );
            return play( script, { { "NORVANE_TEST_SEED", milestoneSeed }, { "NORVANE_TEST_DIGEST", digest } } );
        }
    };

    TEST_F( MilestoneStandard, GameStartedSavedLoadedAndWonByMouse )
    {
        const kit::ProgramOutcome first = playFirstRun();
        ASSERT_EQ( first.exitCode, 0 ) << kit::joinedLines( first.errorLines );
        const std::vector<std::string> firstListing = listing( first );
        const std::string firstText = "The first run's listing:\n" + kit::joinedLines( firstListing );
        // The first run's steps were taken and the game ended its turn three times with the hero's move points left.
        EXPECT_EQ( listed( first, "Greetings!" ), 1u ) << firstText;
        EXPECT_EQ( listed( first, "Please Remember" ), 1u ) << firstText;
        EXPECT_EQ( listed( first, milestoneHeroesMayMove ), 3u ) << firstText;
        // The ghosts' defeat raised the hero one level, told once.
        EXPECT_EQ( milestoneListedContaining( firstListing, milestoneLevelUp ), 1u ) << firstText;
        EXPECT_EQ( listed( first, "Game saved successfully." ), 1u ) << firstText;
        EXPECT_EQ( listed( first, milestoneVictoryText ), 0u ) << firstText;
        EXPECT_EQ( configValue( walkFileText( userFolder() + "/norvane.cfg" ), "first time game run" ), "off" );
        EXPECT_EQ( milestoneUnexpectedErrors( first ), std::vector<std::string>{} );

        // The save folder holds the named game and the autosave of the fourth day's start. The named file's plain
        // header names the map, and a standard game's type closes it.
        const std::string saved = saveFolder() + "/" + milestoneSaveName + ".sav";
        ASSERT_TRUE( std::filesystem::is_regular_file( saved ) );
        EXPECT_TRUE( std::filesystem::is_regular_file( saveFolder() + "/AUTOSAVE.sav" ) );
        kit::SavedGameParts parts;
        ASSERT_TRUE( kit::splitSavedGame( kit::readFile( saved ), parts ) );
        ASSERT_GE( parts.header.size(), 6u );
        EXPECT_EQ( parts.header[0], 0xFF );
        EXPECT_EQ( parts.header[1], 0x03 );
        EXPECT_TRUE( milestoneHolds( parts.header, kit::walkMilestoneMapName ) );
        EXPECT_TRUE( milestoneHolds( parts.header, kit::walkMilestoneMapFile ) );
        EXPECT_EQ( std::vector<uint8_t>( parts.header.end() - 4, parts.header.end() ), ( std::vector<uint8_t>{ 0, 0, 0, 1 } ) );
        EXPECT_FALSE( parts.game.empty() );
        EXPECT_FALSE( std::filesystem::exists( highScoreFile() ) );

        // The fourth day's start: the chest and the ghosts are gone, the hero (the only one) is at the second level with
        // his Cavalry whole, the dwelling's twelve Peasants stand in the town, and the treasury holds the chest's gold:
        // 7500 at Normal, 1500 from the chest (with this seed) and three days' income of 1500 (1000 from the castle, 500
        // from the hero's Estates), less 240 for the Peasants. Had the chest been answered for experience, 1500 would
        // be missing.
        const MilestoneSavedState state = milestoneReadSavedGame( saved );
        ASSERT_EQ( state.loaded, norvane::GAME_START_GAME );
        EXPECT_EQ( state.day, 4u );
        EXPECT_NE( state.chestTile, MP2::OBJ_TREASURE_CHEST );
        EXPECT_NE( state.ghostsTile, MP2::OBJ_MONSTER );
        EXPECT_EQ( state.blueHeroes, 1u );
        EXPECT_EQ( state.heroLevel, 2 );
        EXPECT_EQ( state.heroCavalry, 5u );
        EXPECT_EQ( state.townPeasants, 12u );
        EXPECT_EQ( state.peasantsLeft, 0u );
        EXPECT_EQ( state.gold, 7500 + 1500 + 3 * 1500 - 12 * 20 );

        // The second run, twice from the same file: the same end each time.
        const std::vector<uint8_t> savedBytes = kit::readFile( saved );
        std::vector<std::map<std::string, std::string>> digests;
        for ( const char * name : { "won.digest", "won-again.digest" } ) {
            SCOPED_TRACE( name );
            ASSERT_EQ( kit::readFile( saved ), savedBytes );
            const std::string digest = scratch( name );
            const kit::ProgramOutcome second = playSecondRun( digest );
            ASSERT_EQ( second.exitCode, 0 ) << kit::joinedLines( second.errorLines );
            const std::string secondText = "The second run's listing:\n" + kit::joinedLines( listing( second ) );
            EXPECT_EQ( listed( second, milestoneVictoryText ), 1u ) << secondText;
            EXPECT_EQ( listed( second, "You are victorious." ), 1u ) << secondText;
            EXPECT_EQ( listed( second, "Greetings!" ), 0u ) << secondText;
            // Every kingdom came back with its towns: nobody is vanquished on loading.
            EXPECT_EQ( milestoneListedContaining( listing( second ), "vanquished" ), 0u ) << secondText;
            EXPECT_EQ( milestoneUnexpectedErrors( second ), std::vector<std::string>{} );
            digests.push_back( walkDigestOf( digest ) );
        }
        EXPECT_EQ( digests[0], digests[1] );
        // Won on the fourth day at Normal (1); Blue the person (control 1), the others the computer's (4), races as
        // bits: Knight 1, Barbarian 2, Sorceress 4, Warlock 8.
        const std::map<std::string, std::string> expected = { { "world", "5817a32231fd8abd" },
                                                              { "settings", "2e8015fd20c6a538" },
                                                              { "game-over", "c7182d0e0b96f81e" },
                                                              { "campaign", "4aae0f539cbc4d6d" },
                                                              { "high-scores", "1375a9e1a6f49e83" },
                                                              { "map", kit::walkMilestoneMapName },
                                                              { "difficulty", "1" },
                                                              { "day", "4" },
                                                              { "player-Blue", "1 1 Blue" },
                                                              { "player-Green", "4 2 Green" },
                                                              { "player-Red", "4 4 Red" },
                                                              { "player-Yellow", "4 8 Yellow" } };
        EXPECT_EQ( digests[0], expected );

        // The table holds the built-in rows and the winner's, ten at most, best first; the second win, equal to the
        // first, is not added twice.
        kit::HighScoreFile table;
        ASSERT_TRUE( kit::readHighScoreFile( highScoreFile(), table ) );
        ASSERT_EQ( table.rows.size(), 10u );
        EXPECT_EQ( std::count_if( table.rows.begin(), table.rows.end(),
                                  []( const kit::HighScoreRow & row ) { return row.player == milestonePlayer; } ),
                   1 );
        const auto won = std::find_if( table.rows.begin(), table.rows.end(),
                                       []( const kit::HighScoreRow & row ) { return row.player == milestonePlayer; } );
        ASSERT_NE( won, table.rows.end() );
        EXPECT_EQ( won->land, kit::walkMilestoneMapName );
        EXPECT_EQ( won->days, 4u );
        EXPECT_GT( won->rating, 0u );
        EXPECT_TRUE( std::is_sorted( table.rows.begin(), table.rows.end(),
                                     []( const kit::HighScoreRow & a, const kit::HighScoreRow & b ) { return a.rating > b.rating; } ) );
    }
} // namespace
