// The campaign progress record of saved games, in both layouts: the first byte picks
// the layout, the rest is the record. A record that is taken names only scenarios the
// campaign tables hold and carries at most one troop per army slot; the held awards,
// the scenarios after every won one and the current scenario's conditions are then
// looked up from it as the scenario screen and the adventure rules do.
#include <cstdlib>
#include <vector>

#include "campaign_data.h"
#include "campaign_savedata.h"
#include "fuzz_campaign_progress.h"
#include "fuzz_target.h"
#include "kit_campaign.h"

namespace fuzz_campaign_progress {
    namespace {
        void check( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }

        std::vector<uint8_t> withLayout( const bool oldLayout, const std::vector<uint8_t> & record )
        {
            std::vector<uint8_t> input;
            input.reserve( 1 + record.size() );
            input.push_back( static_cast<uint8_t>( oldLayout ? 1 : 0 ) );
            input.insert( input.end(), record.begin(), record.end() );
            return input;
        }
    } // namespace

    FuzzSeeds seeds()
    {
        kit::CampaignProgressRecord record;
        record.currentCampaign = 1;
        record.currentScenario = 6;
        record.bonusType = 7;
        record.bonusSubtype = 32;
        record.bonusAmount = 1;
        record.won = { { 1, 0 }, { 1, 1 }, { 1, 3 }, { 1, 4 }, { 1, 5 } };
        record.days = 90;
        record.awards = { 2, 3 };
        record.troops = { { 1, 10 }, { 0, 0 }, { 3, 5 }, { 0, 0 }, { 5, 2 } };

        kit::CampaignProgressRecord mixed;
        mixed.currentCampaign = 0;
        mixed.currentScenario = 6;
        mixed.won = { { 1, 0 }, { 1, 1 }, { 1, 2 }, { 1, 11 }, { 0, 5 } };
        mixed.awards = { 1 };

        FuzzSeeds seeds = { withLayout( false, kit::campaignProgressBytes( record ) ),
                            withLayout( true, kit::campaignProgressOldBytes( record ) ),
                            withLayout( false, kit::campaignProgressBytes( mixed ) ),
                            withLayout( false, kit::campaignProgressBytes( {} ) ) };
        for ( const kit::DamagedCampaignProgress & damaged : kit::damagedCampaignProgressRecords() ) {
            seeds.push_back( withLayout( damaged.oldLayout, damaged.bytes ) );
        }
        return seeds;
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( !readFuzzedCampaignProgress( data, size ) ) {
            return 0;
        }
        const Campaign::CampaignSaveData & progress = Campaign::CampaignSaveData::Get();

        const Campaign::ScenarioInfoId & current = progress.getCurrentScenarioInfoId();
        check( current == Campaign::ScenarioInfoId() || Campaign::CampaignData::getScenario( current ) != nullptr );
        check( progress.getCarryOverTroops().size() <= 5 );
        for ( const Campaign::ScenarioInfoId & won : progress.getFinishedMaps() ) {
            check( Campaign::CampaignData::getScenario( won ) != nullptr );
            for ( const Campaign::ScenarioInfoId & next : Campaign::CampaignData::getScenariosAfter( won ) ) {
                check( Campaign::CampaignData::getScenario( next ) != nullptr );
            }
        }
        if ( !progress.getFinishedMaps().empty() ) {
            check( progress.getLastCompletedScenarioInfoID() == progress.getFinishedMaps().back() );
        }
        progress.getObtainedCampaignAwards();
        const int victory = Campaign::getCurrentScenarioVictoryCondition();
        const int loss = Campaign::getCurrentScenarioLossCondition();
        check( victory >= 0 && victory <= 3 && loss >= 0 && loss <= 1 );
        return 0;
    }
} // namespace fuzz_campaign_progress
