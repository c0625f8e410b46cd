// The whole program from a clean checkout, played by scripts through the real binary in
// three processes on the kit's full data set, as a player would meet it:
//
// 1. the first run's steps, a new standard game on "Wyrmfall" at Normal, three days
//    played by the mouse (a chest's gold, a fight won by the auto-battle key and its
//    level-up, recruits bought in the home town), the game saved on the fourth day;
// 2. the saved game loaded and won (the victory, its video, a name in the high scores);
//    then a two-player hot-seat duel until Red is vanquished and Blue wins; then a new
//    campaign whose first scenario is won and saved as a completed scenario;
// 3. the completed scenario's file loaded, which completes it again and opens the next
//    scenario's screen, left back to the main menu.
//
// The text-support listing of the three runs is committed (milestone_listing.txt), as are
// the digests of the final states of runs 2 and 3; run 2 is played twice from the same
// files and must end the same. With NORVANE_REGENERATE_GALLERY set the test writes the
// listing instead of comparing it.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "castle.h"
#include "color.h"
#include "game.h"
#include "game_io.h"
#include "game_mode.h"
#include "game_over.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_bytes.h"
#include "kit_campaign.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_highscores.h"
#include "kit_sav_header.h"
#include "kit_screen.h"
#include "kit_walk_maps.h"
#include "kit_walk_table.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "milestone_campaign.h"
#include "milestone_standard.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "serialize.h"
#include "settings.h"
#include "spell.h"
#include "spell_storage.h"
#include "walk_fixture.h"
#include "world.h"

namespace {
    constexpr const char * milestoneListingPath = NORVANE_TEST_DATA_DIR "/milestone_listing.txt";

    // Every run plays with this seed: it fixes the chest's gold, the computers' play and the classes left to chance.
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

    uint32_t milestoneBE32( const std::vector<uint8_t> & bytes, const size_t at )
    {
        return ( static_cast<uint32_t>( bytes[at] ) << 24 ) | ( static_cast<uint32_t>( bytes[at + 1] ) << 16 )
               | ( static_cast<uint32_t>( bytes[at + 2] ) << 8 ) | bytes[at + 3];
    }

    // The race of a person's colour in a saved game's players record: the first place where control (1, a person),
    // the colour, a race of one bit, the friends and an empty name (the colour's own) follow each other. 0 when there
    // is none.
    uint32_t milestoneRaceOf( const std::vector<uint8_t> & game, const uint32_t colour )
    {
        for ( size_t at = 0; at + 20 <= game.size(); ++at ) {
            const uint32_t race = milestoneBE32( game, at + 8 );
            if ( milestoneBE32( game, at ) == 1 && milestoneBE32( game, at + 4 ) == colour && race != 0 && race <= 0x80
                 && ( race & ( race - 1 ) ) == 0 && milestoneBE32( game, at + 16 ) == 0 ) {
                return race;
            }
        }
        return 0;
    }

    // The error lines a run may write: a headless machine without an accelerated renderer. Anything else (a damaged
    // or missing sheet on the way, a word about the languages the data set has no catalogue of, or about the
    // high-score file that a fresh install has not written yet) fails the test.
    std::vector<std::string> milestoneUnexpectedErrors( const kit::ProgramOutcome & run )
    {
        const std::vector<std::string> allowed = { "createRenderer:" };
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
        // The spells the town's guild offers, and how many of them the hero's book holds.
        size_t guildSpells{ 0 };
        size_t guildSpellsKnown{ 0 };
    };

    MilestoneSavedState milestoneReadSavedGame( const std::string & path )
    {
        MilestoneSavedState state;
        const kit::IsolatedRoots roots;
        const kit::VideoSession video;
        Settings & conf = Settings::Get();
        // What a load replaces beside the world: the settings' part of a saved game (the map, its players, the
        // difficulty, the rule options, the debug level), the end-of-game conditions and the last file's name.
        StreamBuf kept;
        kept << conf << GameOver::Result::Get();
        const std::string lastSaveName = Game::GetLastSavename();
        conf.SetGameType( Settings::TYPE_STANDARD );
        state.loaded = Game::Load( path );
        if ( state.loaded == norvane::GAME_START_GAME ) {
            const Heroes * hero = nullptr;
            state.day = world.CountDay();
            state.chestTile = world.GetTiles( kit::walkMilestoneChest ).GetObject();
            state.ghostsTile = world.GetTiles( kit::walkMilestoneGhosts ).GetObject();
            const Kingdom & blue = world.GetKingdom( Color::BLUE );
            state.blueHeroes = blue.GetHeroes().size();
            if ( !blue.GetHeroes().empty() ) {
                hero = blue.GetHeroes().front();
                state.heroLevel = hero->GetLevel();
                state.heroCavalry = hero->GetArmy().GetCountMonsters( Monster( Monster::CAVALRY ) );
            }
            const Castle * town = world.getCastleEntrance( Maps::GetPoint( kit::walkMilestoneBlueTown ) );
            if ( town != nullptr ) {
                state.townPeasants = town->GetArmy().GetCountMonsters( Monster( Monster::PEASANT ) );
                state.peasantsLeft = town->GetDwellingPopulations()[0];
                const SpellStorage offered = town->GetMageGuild().GetSpells( town->GetLevelMageGuild(), town->isLibraryBuild() );
                state.guildSpells = offered.size();
                if ( hero != nullptr ) {
                    const auto known = [hero]( const Spell & spell ) { return hero->GetSpellBook().isPresentSpell( spell ); };
                    state.guildSpellsKnown = static_cast<size_t>( std::count_if( offered.begin(), offered.end(), known ) );
                }
            }
            state.gold = blue.GetFunds().gold;
        }
        world.Reset();
        kept >> conf >> GameOver::Result::Get();
        EXPECT_FALSE( kept.fail() );
        Game::SetLastSavename( lastSaveName );
        Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );
        return state;
    }

    class Milestone : public Walk
    {
    protected:
        std::string highScoreFile() const { return saveFolder() + "/norvane.hgs"; }

        // The save folder as the first run left it, so that the second run can start from it twice.
        void keepSaveFolder()
        {
            std::filesystem::copy( saveFolder(), scratch( "kept-saves" ), std::filesystem::copy_options::recursive );
        }

        void restoreSaveFolder()
        {
            std::filesystem::remove_all( saveFolder() );
            std::filesystem::copy( scratch( "kept-saves" ), saveFolder(), std::filesystem::copy_options::recursive );
        }

        // The first run: the first steps, the standard game's three days, the save, quit.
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
            walkSaveAs( script, milestoneSaveName );
            milestoneQuitFromAdventure( script );
            return play( script, { { "NORVANE_TEST_SEED", milestoneSeed } } );
        }

        // The second run: the saved game won, the hot-seat duel, the campaign's first scenario, quit.
        kit::ProgramOutcome playSecondRun( const std::string & digest )
        {
            kit::ProgramScript script;
            milestoneLaterRunToMainMenu( script );
            milestoneLoadStandardGame( script, milestoneSavedRow );
            milestoneFourthDayVictory( script );
            milestoneVictoryToTable( script, milestonePlayer );
            milestoneHotSeatSetup( script );
            milestoneHotSeatDuel( script );
            milestoneNewCampaign( script );
            milestoneFirstScenario( script );
            milestoneLeaveScenarioScreen( script );
            milestoneQuitFromMainMenu( script );
            return play( script, { { "NORVANE_TEST_SEED", milestoneSeed }, { "NORVANE_TEST_DIGEST", digest } } );
        }

        // The third run: the completed scenario loaded and left.
        kit::ProgramOutcome playThirdRun( const std::string & digest )
        {
            kit::ProgramScript script;
            milestoneLoadCompletedCampaign( script );
            milestoneQuitFromMainMenu( script );
            return play( script, { { "NORVANE_TEST_SEED", milestoneSeed }, { "NORVANE_TEST_DIGEST", digest } } );
        }

        void checkFirstRun( const kit::ProgramOutcome & first )
        {
            const std::vector<std::string> lines = listing( first );
            const std::string text = "The first run's listing:\n" + kit::joinedLines( lines );
            EXPECT_EQ( listed( first, "Greetings!" ), 1u ) << text;
            EXPECT_EQ( listed( first, "Please Remember" ), 1u ) << text;
            // The turn was ended three times with the hero's move points left.
            EXPECT_EQ( listed( first, milestoneHeroesMayMove ), 3u ) << text;
            // The ghosts' defeat raised the hero one level, told once.
            EXPECT_EQ( milestoneListedContaining( lines, milestoneLevelUp ), 1u ) << text;
            EXPECT_EQ( listed( first, "Game saved successfully." ), 1u ) << text;
            EXPECT_EQ( listed( first, milestoneVictoryText ), 0u ) << text;
            EXPECT_EQ( configValue( walkFileText( userFolder() + "/norvane.cfg" ), "first time game run" ), "off" );
            EXPECT_EQ( milestoneUnexpectedErrors( first ), std::vector<std::string>{} );

            // The named game and the autosave of the fourth day's start. The named file's plain header names the map,
            // and a standard game's type closes it.
            const std::string saved = saveFolder() + "/" + milestoneSaveName + ".sav";
            ASSERT_EQ( savedFiles(), ( std::vector<std::string>{ "AUTOSAVE.sav", milestoneSaveName + ".sav" } ) );
            kit::SavedGameParts parts;
            ASSERT_TRUE( kit::splitSavedGame( kit::readFile( saved ), parts ) );
            ASSERT_GE( parts.header.size(), 6u );
            EXPECT_EQ( parts.header[0], 0xFF );
            EXPECT_EQ( parts.header[1], 0x03 );
            EXPECT_TRUE( milestoneHolds( parts.header, kit::walkMilestoneMapName ) );
            EXPECT_TRUE( milestoneHolds( parts.header, kit::walkMilestoneMapFile ) );
            EXPECT_EQ( milestoneBE32( parts.header, parts.header.size() - 4 ), 1u );
            EXPECT_FALSE( parts.game.empty() );

            // The fourth day's start: the chest and the ghosts are gone, the hero (the only one) is at the second level
            // with his Cavalry whole, the dwelling's twelve Peasants stand in the town, and the treasury holds the
            // chest's gold: 7500 at Normal, 1500 from the chest (with this seed) and three days' income of 1500 (1000
            // from the castle, 500 from the hero's Estates), less 240 for the Peasants. Had the chest been answered for
            // experience, 1500 would be missing.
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
            // The hero spent the second night in the town: its book holds every spell of the town's guild.
            EXPECT_GT( state.guildSpells, 0u );
            EXPECT_EQ( state.guildSpellsKnown, state.guildSpells );
        }

        static void checkSecondRun( const kit::ProgramOutcome & second )
        {
            const std::vector<std::string> lines = listing( second );
            const std::string text = "The second run's listing:\n" + kit::joinedLines( lines );
            EXPECT_EQ( listed( second, "Greetings!" ), 0u ) << text;
            // The loaded game won: every kingdom came back with its towns, so nobody was vanquished before the duel.
            EXPECT_EQ( listed( second, milestoneVictoryText ), 1u ) << text;
            // The duel: Blue's hand-overs of two days and none for Red, who falls with its town on the first, before
            // Blue wins. Both victories end in the same words.
            EXPECT_EQ( listed( second, "Blue player's turn." ), 2u ) << text;
            EXPECT_EQ( listed( second, "Red player's turn." ), 0u ) << text;
            EXPECT_EQ( listed( second, milestoneRedLostLastTown ), 0u ) << text;
            // Red is told vanquished twice, each time as its last town falls: in the duel and in the campaign.
            EXPECT_EQ( milestoneListedContaining( lines, "vanquished" ), 2u ) << text;
            EXPECT_EQ( listed( second, milestoneRedVanquished ), 2u ) << text;
            EXPECT_EQ( listed( second, milestoneDuelVictory ), 1u ) << text;
            EXPECT_EQ( listed( second, "You are victorious." ), 2u ) << text;
            // The campaign: the scenario screen's listing for the first scenario, then for the next one after the win.
            EXPECT_EQ( listed( second, "'Duvizu' campaign, scenario 1: Force of Arms" ), 1u ) << text;
            EXPECT_EQ( listed( second, "'Duvizu' campaign, scenario 2: Annexation" ), 1u ) << text;
            EXPECT_EQ( listed( second, "Press Enter to Start scenario." ), 2u ) << text;
            EXPECT_EQ( listed( second, "Awards: None" ), 2u ) << text;
            EXPECT_EQ( milestoneUnexpectedErrors( second ), std::vector<std::string>{} );
        }
    };

    TEST_F( Milestone, WholeProgramInThreeRuns )
    {
        std::vector<std::string> committed = { "== first run" };

        const kit::ProgramOutcome first = playFirstRun();
        ASSERT_EQ( first.exitCode, 0 ) << kit::joinedLines( first.errorLines );
        checkFirstRun( first );
        const std::vector<std::string> firstLines = listing( first );
        committed.insert( committed.end(), firstLines.begin(), firstLines.end() );
        keepSaveFolder();

        // The second run twice, each in a fresh process from the save folder the first run left: the same end.
        std::vector<std::map<std::string, std::string>> digests;
        for ( const char * name : { "second.digest", "second-again.digest" } ) {
            SCOPED_TRACE( name );
            restoreSaveFolder();
            const std::string digest = scratch( name );
            const kit::ProgramOutcome second = playSecondRun( digest );
            ASSERT_EQ( second.exitCode, 0 ) << kit::joinedLines( second.errorLines );
            checkSecondRun( second );
            digests.push_back( walkDigestOf( digest ) );
            if ( digests.size() == 1 ) {
                const std::vector<std::string> lines = listing( second );
                committed.push_back( "== second run" );
                committed.insert( committed.end(), lines.begin(), lines.end() );
            }
        }
        EXPECT_EQ( digests[0], digests[1] );
        // The last game played was the campaign's first scenario, won on its first day at the campaign's difficulty
        // (Normal, 1); Blue the person (control 1), Red the computer's (4).
        const std::map<std::string, std::string> secondExpected = {
            { "world", "47785535b17febdc" }, { "settings", "dd3628e85beb2bac" }, { "game-over", "5f4910070d449e0f" },
            { "campaign", "9968172f6955ac55" }, { "high-scores", "1375a9e1a6f49e83" },
            { "map", "Force of Arms" }, { "difficulty", "1" }, { "day", "1" },
            { "player-Blue", "1 1 Blue" }, { "player-Red", "4 4 Red" } };
        EXPECT_EQ( digests[0], secondExpected );

        // The save folder: the first run's two files, the duel's autosave of its second day, the won scenario's file and
        // the high scores.
        const std::vector<std::string> expectedFiles = { "AUTOSAVE.sav", "AUTOSAVE.savh", milestoneCompletedFile, milestoneSaveName + ".sav",
                                                         "norvane.hgs" };
        ASSERT_EQ( savedFiles(), expectedFiles );

        // The duel's seats were swapped: Blue plays the Knight that Red's class was set to, and Red's class, left to
        // chance, came out the Sorceress (4) with this seed (unswapped, Red would have kept the Knight).
        kit::SavedGameParts duel;
        ASSERT_TRUE( kit::splitSavedGame( kit::readFile( saveFolder() + "/AUTOSAVE.savh" ), duel ) );
        EXPECT_EQ( milestoneBE32( duel.header, duel.header.size() - 4 ), 4u );
        EXPECT_EQ( milestoneRaceOf( duel.game, Color::BLUE ), 1u );
        EXPECT_EQ( milestoneRaceOf( duel.game, Color::RED ), 4u );

        // The won scenario's file: a campaign game after the standard header, the campaign progress closing the
        // game's bytes before the end marker: scenario 0, still current (which is how a load knows the file for a won
        // one), won in one day with the second bonus (the artifact), nothing awarded or carried over.
        kit::SavedGameParts won;
        ASSERT_TRUE( kit::splitSavedGame( kit::readFile( saveFolder() + "/" + milestoneCompletedFile ), won ) );
        ASSERT_GE( won.header.size(), 6u );
        EXPECT_EQ( won.header[0], 0xFF );
        EXPECT_EQ( won.header[1], 0x03 );
        EXPECT_EQ( milestoneBE32( won.header, won.header.size() - 4 ), 2u );
        EXPECT_TRUE( milestoneHolds( won.header, "Force of Arms" ) );
        kit::CampaignProgressRecord progress;
        progress.currentCampaign = 0;
        progress.currentScenario = 0;
        progress.bonusType = 1;
        progress.bonusSubtype = Artifact::THUNDER_MACE_OF_DOMINION;
        progress.bonusAmount = 1;
        progress.won = { { 0, 0 } };
        progress.days = 1;
        std::vector<uint8_t> tail = kit::campaignProgressBytes( progress );
        kit::appendBE16( tail, 0xFF03 );
        ASSERT_GE( won.game.size(), tail.size() );
        EXPECT_TRUE( std::equal( tail.begin(), tail.end(), won.game.end() - static_cast<std::ptrdiff_t>( tail.size() ) ) );

        // The high scores: the built-in rows and the winner's, ten at most, best first; the second win, equal to the
        // first, was not added twice. The duel, a game of two people, adds no row.
        kit::HighScoreFile table;
        ASSERT_TRUE( kit::readHighScoreFile( highScoreFile(), table ) );
        ASSERT_EQ( table.rows.size(), 10u );
        const auto isWinner = []( const kit::HighScoreRow & row ) { return row.player == milestonePlayer; };
        EXPECT_EQ( std::count_if( table.rows.begin(), table.rows.end(), isWinner ), 1 );
        const auto winner = std::find_if( table.rows.begin(), table.rows.end(), isWinner );
        ASSERT_NE( winner, table.rows.end() );
        EXPECT_EQ( winner->land, kit::walkMilestoneMapName );
        EXPECT_EQ( winner->days, 4u );
        EXPECT_GT( winner->rating, 0u );
        EXPECT_TRUE( std::is_sorted( table.rows.begin(), table.rows.end(),
                                     []( const kit::HighScoreRow & a, const kit::HighScoreRow & b ) { return a.rating > b.rating; } ) );

        // The third run loads the won scenario's file: completed again without a second save or its days added twice,
        // the next scenario's screen, then back through the load menus.
        const std::string thirdDigest = scratch( "third.digest" );
        const kit::ProgramOutcome third = playThirdRun( thirdDigest );
        ASSERT_EQ( third.exitCode, 0 ) << kit::joinedLines( third.errorLines );
        const std::vector<std::string> thirdLines = listing( third );
        EXPECT_EQ( listed( third, "'Duvizu' campaign, scenario 2: Annexation" ), 1u ) << kit::joinedLines( thirdLines );
        EXPECT_EQ( milestoneUnexpectedErrors( third ), std::vector<std::string>{} );
        EXPECT_EQ( savedFiles(), expectedFiles );
        committed.push_back( "== third run" );
        committed.insert( committed.end(), thirdLines.begin(), thirdLines.end() );
        const std::map<std::string, std::string> thirdExpected = {
            { "world", "47785535b17febdc" }, { "settings", "dd3628e85beb2bac" }, { "game-over", "5f4910070d449e0f" },
            { "campaign", "9968172f6955ac55" }, { "high-scores", "1375a9e1a6f49e83" },
            { "map", "Force of Arms" }, { "difficulty", "1" }, { "day", "1" },
            { "player-Blue", "1 1 Blue" }, { "player-Red", "4 4 Red" } };
        EXPECT_EQ( walkDigestOf( thirdDigest ), thirdExpected );

        // The listing of the three runs, line by line.
        const std::string listingText = kit::joinedLines( committed );
        if ( kit::regeneratingWalkTables() ) {
            ASSERT_TRUE( kit::writeTextFile( milestoneListingPath, listingText ) );
        }
        else {
            EXPECT_EQ( walkFileText( milestoneListingPath ), listingText );
        }
    }
} // namespace
