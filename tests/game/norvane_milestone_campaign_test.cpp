// The milestone's hot-seat duel and campaign played by the real program: two people on
// "Border Duel" until Blue takes Red's only town, a new campaign whose first scenario is
// won and saved, and a second process that loads the saved win and completes it again.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "kit_bytes.h"
#include "kit_campaign.h"
#include "kit_files.h"
#include "kit_sav_header.h"
#include "milestone_campaign.h"
#include "walk_fixture.h"

namespace {
    class MilestoneCampaignWalk : public Walk
    {
    protected:
        void SetUp() override
        {
            Walk::SetUp();
            writeWalkConfig( userFolder() );
        }

        std::vector<std::string> savedFiles() const
        {
            std::vector<std::string> names;
            for ( const auto & entry : std::filesystem::directory_iterator( saveFolder() ) ) {
                names.push_back( entry.path().filename().string() );
            }
            std::sort( names.begin(), names.end() );
            return names;
        }
    };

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

    TEST_F( MilestoneCampaignWalk, HotSeatDuelAndTheFirstCampaignScenarioWonSavedAndLoaded )
    {
        kit::ProgramScript first;
        milestoneHotSeatSetup( first );
        milestoneHotSeatDuel( first );
        milestoneNewCampaign( first );
        milestoneFirstScenario( first );
        milestoneLeaveScenarioScreen( first );
        quitFromMainMenu( first );
        const kit::ProgramOutcome played = play( first, { { "NORVANE_TEST_SEED", "17" } } );
        const std::string firstListing = kit::joinedLines( listing( played ) );
        ASSERT_EQ( played.exitCode, 0 ) << kit::joinedLines( played.errorLines );

        // The hand-overs of two days, Red's only on the first; Red falls at the second's start, before Blue wins.
        EXPECT_EQ( listed( played, "Blue player's turn." ), 2u ) << firstListing;
        EXPECT_EQ( listed( played, "Red player's turn." ), 1u ) << firstListing;
        EXPECT_EQ( listed( played, milestoneRedVanquished ), 1u ) << firstListing;
        // The scenario screen's listing for the first scenario, then for the next one after the win.
        EXPECT_EQ( listed( played, "'Duvizu' campaign, scenario 1: Force of Arms" ), 1u ) << firstListing;
        EXPECT_EQ( listed( played, "'Duvizu' campaign, scenario 2: Annexation" ), 1u ) << firstListing;
        EXPECT_EQ( listed( played, "Press Enter to Start scenario." ), 2u ) << firstListing;
        EXPECT_EQ( listed( played, "Awards: None" ), 2u ) << firstListing;

        // The duel's seats were swapped: Blue plays the Knight that Red's class was set to, and Red's class, left to
        // chance, came out Warlock (8) with this seed (unswapped, Red would have kept the Knight).
        kit::SavedGameParts duel;
        ASSERT_TRUE( kit::splitSavedGame( kit::readFile( saveFolder() + "/AUTOSAVE.savh" ), duel ) );
        EXPECT_EQ( milestoneBE32( duel.header, duel.header.size() - 4 ), 4u );
        EXPECT_EQ( milestoneRaceOf( duel.game, 1 ), 1u );
        EXPECT_EQ( milestoneRaceOf( duel.game, 4 ), 8u );

        // The duel's autosave (of a day's start) and the won scenario's file, a campaign game after the standard
        // header.
        const std::vector<std::string> milestoneSaves = { "AUTOSAVE.savh", milestoneCompletedFile };
        ASSERT_EQ( savedFiles(), milestoneSaves );
        kit::SavedGameParts parts;
        ASSERT_TRUE( kit::splitSavedGame( kit::readFile( saveFolder() + "/" + milestoneCompletedFile ), parts ) );
        ASSERT_GE( parts.header.size(), 6u );
        EXPECT_EQ( parts.header[0], 0xFF );
        EXPECT_EQ( parts.header[1], 0x03 );
        EXPECT_EQ( milestoneBE32( parts.header, parts.header.size() - 4 ), 2u );
        const std::string mapName = "Force of Arms";
        EXPECT_NE( std::search( parts.header.begin(), parts.header.end(), mapName.begin(), mapName.end() ), parts.header.end() );

        // The campaign progress closes the game's bytes before the end marker: scenario 0, still current (which is how
        // a load knows the file for a won one), won in one day with the second bonus (the artifact), and nothing
        // awarded or carried over.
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
        ASSERT_GE( parts.game.size(), tail.size() );
        EXPECT_TRUE( std::equal( tail.begin(), tail.end(), parts.game.end() - static_cast<std::ptrdiff_t>( tail.size() ) ) );

        // The second process loads the file: the same end each time from the same file, seed and script.
        kit::ProgramScript second;
        milestoneLoadCompletedCampaign( second );
        quitFromMainMenu( second );
        std::vector<std::map<std::string, std::string>> digests;
        for ( const char * name : { "load1.digest", "load2.digest" } ) {
            SCOPED_TRACE( name );
            const std::string digest = scratch( name );
            const kit::ProgramOutcome run = play( second, { { "NORVANE_TEST_SEED", "17" }, { "NORVANE_TEST_DIGEST", digest } } );
            ASSERT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
            EXPECT_EQ( listed( run, "'Duvizu' campaign, scenario 2: Annexation" ), 1u ) << kit::joinedLines( listing( run ) );
            digests.push_back( walkDigestOf( digest ) );
        }
        EXPECT_EQ( digests[0], digests[1] );
        // Loading a won scenario's file completes it without saving it again or adding its days twice.
        EXPECT_EQ( savedFiles(), milestoneSaves );
        // The completed scenario's state: its world and the campaign progress moved on to scenario 1 (won 0, one day).
        const std::map<std::string, std::string> expected = {
            { "world", "be737671616dc831" }, { "settings", "0aa37922a4268708" }, { "game-over", "119fba90bad8c5c3" },
            { "campaign", "9968172f6955ac55" }, { "high-scores", "none" },
            { "map", "Force of Arms" }, { "difficulty", "1" }, { "day", "1" },
            { "player-Blue", "1 1 Blue" }, { "player-Red", "4 4 Red" } };
        EXPECT_EQ( digests[0], expected );
    }
} // namespace
