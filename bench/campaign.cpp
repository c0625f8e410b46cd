// The campaign tables' two lookups that run often: the map-file index, built once per
// run over every file of the data roots' "maps" folders (5,000 files here: within
// 1.3x of listing the folder and at most 20 ms), and the held awards of a campaign
// played through both sides (23 won scenarios, 12 held ids: within 5x of a plain scan
// of the same id lists and at most 20 us).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "campaign_awards.h"
#include "campaign_data.h"
#include "campaign_savedata.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "settings.h"
#include "system.h"

namespace {
    constexpr size_t campaignBenchFiles = 5000;

    struct MapFolder
    {
        MapFolder()
        {
            const std::string maps = roots.first() + "/maps";
            kit::makeDirs( maps );
            for ( size_t i = 0; i < campaignBenchFiles; ++i ) {
                // Mixed letter cases, as data sets copied between systems have them.
                const std::string name = ( i % 3 == 0 ? "CAMP" : "camp" ) + std::to_string( i ) + ( i % 2 == 0 ? ".QXC" : ".kxc" );
                kit::writeFile( maps + "/" + name, { 0 } );
            }
        }

        kit::IsolatedRoots roots;
    };

    MapFolder & mapFolder()
    {
        static MapFolder folder;
        return folder;
    }

    void BM_ListMapsFolder( benchmark::State & state )
    {
        mapFolder();
        for ( auto _ : state ) {
            ListFiles files = Settings::FindFiles( "maps", "", false );
            benchmark::DoNotOptimize( files );
        }
    }
    BENCHMARK( BM_ListMapsFolder )->Unit( benchmark::kMillisecond );

    void BM_CampaignMapIndex( benchmark::State & state )
    {
        mapFolder();
        for ( auto _ : state ) {
            const Campaign::MapFileIndex index( Settings::FindFiles( "maps", "", false ) );
            benchmark::DoNotOptimize( index.size() );
        }
    }
    BENCHMARK( BM_CampaignMapIndex )->Unit( benchmark::kMillisecond );

    // Both sides of the base edition won, every award id of the tables held.
    void fillAwardsProgress()
    {
        Campaign::CampaignSaveData & progress = Campaign::CampaignSaveData::Get();
        progress.reset();
        for ( const int campaignId : { 0, 1 } ) {
            for ( const Campaign::ScenarioData & scenario : Campaign::CampaignData::getCampaignData( campaignId ).getAllScenarios() ) {
                progress.setCurrentScenarioInfoId( scenario.getScenarioInfoId() );
                progress.addCurrentMapToFinished();
            }
        }
        for ( int id = 0; id < 12; ++id ) {
            progress.addCampaignAward( id );
        }
    }

    void BM_ObtainedCampaignAwards( benchmark::State & state )
    {
        fillAwardsProgress();
        const Campaign::CampaignSaveData & progress = Campaign::CampaignSaveData::Get();
        for ( auto _ : state ) {
            std::vector<Campaign::CampaignAwardData> awards = progress.getObtainedCampaignAwards();
            benchmark::DoNotOptimize( awards.data() );
        }
        state.counters["won"] = static_cast<double>( progress.getFinishedMaps().size() );
    }
    BENCHMARK( BM_ObtainedCampaignAwards )->Unit( benchmark::kMicrosecond );

    // The baseline: the same award ids of the won scenarios, taken once, scanned against the held ids.
    void BM_ScanAwardIdLists( benchmark::State & state )
    {
        fillAwardsProgress();
        std::vector<std::vector<int32_t>> idLists;
        for ( const Campaign::ScenarioInfoId & won : Campaign::CampaignSaveData::Get().getFinishedMaps() ) {
            std::vector<int32_t> ids;
            for ( const Campaign::CampaignAwardData & award : Campaign::CampaignAwardData::getCampaignAwardData( won ) ) {
                ids.push_back( award.id );
            }
            idLists.push_back( std::move( ids ) );
        }
        std::vector<int32_t> held;
        for ( int32_t id = 0; id < 12; ++id ) {
            held.push_back( id );
        }
        for ( auto _ : state ) {
            std::vector<int32_t> found;
            for ( const std::vector<int32_t> & ids : idLists ) {
                for ( const int32_t id : ids ) {
                    if ( std::find( held.begin(), held.end(), id ) != held.end() ) {
                        found.push_back( id );
                    }
                }
            }
            benchmark::DoNotOptimize( found.data() );
            benchmark::DoNotOptimize( idLists.data() );
        }
    }
    BENCHMARK( BM_ScanAwardIdLists )->Unit( benchmark::kMicrosecond );
} // namespace
