// A campaign carried on from a won scenario's file by the real program: the file saved at
// the first scenario's win is loaded through Load Game, Campaign; the next scenario's
// screen starts the second scenario, whose adventure screen takes the player's keys from
// its first day on, and that scenario is won and saved in its turn.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_campaign.h"
#include "kit_files.h"
#include "kit_program_script.h"
#include "milestone_campaign.h"
#include "milestone_keys.h"
#include "milestone_standard.h"
#include "walk_fixture.h"

namespace {
    const std::string campaignSecondCompletedFile = "Annexation_Complete.savc";

    class CampaignFromAWonScenario : public Walk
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

    TEST_F( CampaignFromAWonScenario, TheLoadedWinStartsTheNextScenarioOnItsFirstDayAndItIsPlayedToItsWin )
    {
        // The first process wins the first scenario, which saves it, and leaves.
        kit::ProgramScript first;
        milestoneNewCampaign( first );
        milestoneFirstScenario( first );
        milestoneLeaveScenarioScreen( first );
        milestoneQuitFromMainMenu( first );
        const kit::ProgramOutcome won = play( first );
        ASSERT_EQ( won.exitCode, 0 ) << kit::joinedLines( won.errorLines );
        ASSERT_EQ( savedFiles(), std::vector<std::string>{ milestoneCompletedFile } );

        // The second loads that file: the completion leads to the second scenario's screen, whose Okay (Enter) starts
        // it. Its hero walks north into Green's only town on the first day, which wins the scenario at once; its
        // completion saves it and opens the third scenario's screen, left for the main menu.
        kit::ProgramScript second;
        second.waitMode( 2 ).key( 'l' ).waitMode( 4 ).waitPolls( 10 ).key( 'c' ).waitMode( 15 ).waitPolls( 30 ).key( milestoneReturn );
        second.waitMode( 25 ).waitText( "campaign, scenario 2: Annexation" ).waitPolls( 30 ).key( milestoneReturn );
        second.waitMode( 20 ).waitPolls( 60 );
        milestoneSteps( second, milestoneUp, kit::campaignSecondRise );
        second.waitPolls( 100 ).key( milestoneEscape );
        second.waitMode( 24 ).waitMode( 23 ).waitText( "campaign, scenario 3: Save the Dwarves" );
        second.waitPolls( 30 ).key( milestoneEscape ).waitMode( 2 );
        milestoneQuitFromMainMenu( second );
        const std::string digest = scratch( "second.digest" );
        const kit::ProgramOutcome next = play( second, { { "NORVANE_TEST_DIGEST", digest } } );
        ASSERT_EQ( next.exitCode, 0 ) << kit::joinedLines( next.errorLines );

        // Nobody was vanquished and nothing was lost on the way: the second scenario was played and won on the first
        // day of its own calendar, with Blue the person and Green the computer.
        const std::vector<std::string> lines = listing( next );
        const std::string text = kit::joinedLines( lines );
        EXPECT_EQ(
            std::count_if( lines.begin(), lines.end(), []( const std::string & line ) { return kit::contains( line, "vanquished" ); } ), 0 )
            << text;
        const std::map<std::string, std::string> state = walkDigestOf( digest );
        EXPECT_EQ( state.at( "map" ), "Annexation" );
        EXPECT_EQ( state.at( "day" ), "1" );
        EXPECT_EQ( state.at( "player-Blue" ).substr( 0, 2 ), "1 " );
        EXPECT_EQ( state.at( "player-Green" ).substr( 0, 2 ), "4 " );
        EXPECT_EQ( savedFiles(), ( std::vector<std::string>{ campaignSecondCompletedFile, milestoneCompletedFile } ) );
    }
} // namespace
