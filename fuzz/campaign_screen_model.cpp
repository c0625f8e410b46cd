// The campaign scenario screen's model computed from any bytes read as a progress
// record, without drawing: the first byte picks the layout and the mode (restart or
// not), the rest is the record. For every record that is taken the screen either has
// nothing to show or offers only scenarios of the tables, draws only icons on its
// campaign's grid with frames of its sheets, one of the known tracks, and at most four
// award lines that name held awards.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "campaign_data.h"
#include "campaign_play.h"
#include "campaign_savedata.h"
#include "campaign_scenario_screen.h"
#include "fuzz_campaign_progress.h"
#include "fuzz_target.h"
#include "icn.h"
#include "kit_campaign.h"

namespace fuzz_campaign_screen_model {
    namespace {
        void check( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }

        std::vector<uint8_t> withMode( const uint8_t mode, const std::vector<uint8_t> & record )
        {
            std::vector<uint8_t> input;
            input.reserve( 1 + record.size() );
            input.push_back( mode );
            input.insert( input.end(), record.begin(), record.end() );
            return input;
        }

        bool isTrack( const int sheet )
        {
            return ( sheet >= ICN::CTRACK00 && sheet <= ICN::CTRACK06 ) || ( sheet >= ICN::X_TRACK1 && sheet <= ICN::X_TRACK4 );
        }
    } // namespace

    FuzzSeeds seeds()
    {
        kit::CampaignProgressRecord afterThree;
        afterThree.currentCampaign = 0;
        afterThree.currentScenario = 4;
        afterThree.won = { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 0, 3 } };
        afterThree.awards = { 0, 1, 2, 3, 4 };

        kit::CampaignProgressRecord afterBetrayal = afterThree;
        afterBetrayal.currentCampaign = 1;
        afterBetrayal.currentScenario = 5;
        afterBetrayal.won.push_back( { 0, 10 } );

        kit::CampaignProgressRecord mixed;
        mixed.currentCampaign = 2;
        mixed.currentScenario = 1;
        mixed.won = { { 1, 11 }, { 3, 2 } };

        return { withMode( 0, kit::campaignProgressBytes( afterThree ) ),    withMode( 2, kit::campaignProgressBytes( afterThree ) ),
                 withMode( 0, kit::campaignProgressBytes( afterBetrayal ) ), withMode( 1, kit::campaignProgressOldBytes( afterBetrayal ) ),
                 withMode( 0, kit::campaignProgressBytes( mixed ) ),         withMode( 0, kit::campaignProgressBytes( {} ) ) };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( !readFuzzedCampaignProgress( data, size ) ) {
            return 0;
        }
        const Campaign::CampaignSaveData & progress = Campaign::CampaignSaveData::Get();

        for ( const Campaign::ScenarioInfoId & won : progress.getFinishedMaps() ) {
            Campaign::isBetrayalScenario( won );
        }

        const bool restartMode = ( data[0] & 2 ) != 0;
        const Campaign::ScenarioScreenModel model( progress, restartMode );
        const Campaign::ScenarioInfoId & current = progress.getCurrentScenarioInfoId();
        check( model.isValid() == ( Campaign::CampaignData::getScenario( current ) != nullptr ) );
        if ( !model.isValid() ) {
            return 0;
        }

        check( isTrack( model.trackSheet() ) );
        check( !restartMode || model.selectable().size() == 1 );
        for ( const Campaign::ScenarioInfoId & scenario : model.selectable() ) {
            check( Campaign::CampaignData::getScenario( scenario ) != nullptr );
        }
        for ( const Campaign::ScenarioIcon & icon : model.icons() ) {
            check( Campaign::CampaignData::getScenario( icon.scenario ) != nullptr );
            // Inside the grid of 15 columns and 3 rows.
            check( icon.offset.x >= -2 && icon.offset.x <= 37 * 14 - 2 && icon.offset.y >= -2 && icon.offset.y <= 42 * 2 - 2 );
            const uint32_t lastFrame = icon.sheet == ICN::X_CMPEXT ? 13 : 17;
            check( icon.frame <= lastFrame && icon.pressedFrame <= lastFrame );
            if ( icon.kind == Campaign::ScenarioIcon::CHOOSABLE ) {
                check( std::find( model.selectable().begin(), model.selectable().end(), icon.scenario ) != model.selectable().end() );
            }
        }
        check( model.awardLines().size() <= 4 && model.awardLines().size() <= model.awards().size() );
        for ( const Campaign::AwardLine & line : model.awardLines() ) {
            check( line.award < model.awards().size() );
        }
        check( model.shownNumber() >= 1 && model.shownNumber() <= 12 );
        return 0;
    }
} // namespace fuzz_campaign_screen_model
