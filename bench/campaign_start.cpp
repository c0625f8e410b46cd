// Starting a campaign scenario on the largest map, while the player waits after pressing
// Okay: at most 60 ms and within 1.1 times loading the same map file, which is the bulk
// of the work. The scenario is Duvizu's tenth with three held awards (an artifact, the
// carried army and a defeated hero) and an artifact bonus, so every step of the start
// runs: header, players, map, bonus, awards. The floor of both is bringing the file's
// bytes into memory.
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "artifact.h"
#include "bench_floor.h"
#include "bench_large_map.h"
#include "campaign_bonus.h"
#include "campaign_data.h"
#include "campaign_play.h"
#include "campaign_savedata.h"
#include "campaign_scenariodata.h"
#include "color.h"
#include "kingdom.h"
#include "kit_campaign.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_mp2.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "settings.h"
#include "troops.h"
#include "world.h"

namespace {
    constexpr int32_t startMapSide = 144;

    // Duvizu's scenario 9: the awards of scenarios 6, 7 and 8 apply from it on.
    const Campaign::ScenarioInfoId startScenarioId( 0, 9 );
    constexpr int lordCorlagon = 55;

    // The largest map a campaign could bring: Blue played by a person, five computer kingdoms, about 20000 addons,
    // 72 towns, 144 captured objects, 24 heroes and a few hundred other object records.
    std::vector<uint8_t> largeCampaignMap()
    {
        kit::Mp2Map map = bench::largeMp2Map( startMapSide );
        map.header.name = "Final Justice";
        map.header.setColors( 0x3F, 0x01, 0x3E );

        // Heroes with the sprites of the first kingdoms, as the map bench places them.
        for ( int32_t i = 0; i < 23; ++i ) {
            map.tieRecord( 136 * startMapSide + 4 * i, MP2::OBJ_HEROES, kit::mp2HeroRecord( {} ), static_cast<uint8_t>( i % 42 ) );
        }
        // The hero whose defeat is one of the awards, with a Green sprite.
        kit::Mp2HeroRecord corlagon;
        corlagon.customPortrait = 1;
        corlagon.portrait = static_cast<uint8_t>( lordCorlagon );
        map.tieRecord( 138 * startMapSide + 40, MP2::OBJ_HEROES, kit::mp2HeroRecord( corlagon ), 7 );
        bench::addDatedEventsAndRumours( map );
        return map.bytes();
    }

    std::string startMapFileName()
    {
        for ( const kit::CampaignMapFile & file : kit::campaignMapFiles() ) {
            if ( file.campaignId == startScenarioId.campaignId && file.scenarioId == startScenarioId.scenarioId ) {
                return file.fileName;
            }
        }
        return {};
    }

    // Every campaign's maps in a data root of its own, the started scenario's replaced by the large one: the map
    // index lists the folder once, on its first use.
    struct StartBenchData
    {
        kit::IsolatedRoots roots;
        std::string mapPath;
        bool written{ false };

        StartBenchData()
        {
            const std::string maps = roots.first() + "/maps";
            mapPath = maps + "/" + startMapFileName();
            written = kit::makeDirs( maps ) && kit::writeCampaignMaps( maps, { 0, 1, 2, 3, 4, 5 } )
                      && kit::writeFile( mapPath, largeCampaignMap() );
        }
    };

    StartBenchData & startBenchData()
    {
        static StartBenchData data;
        return data;
    }

    // Scenarios 0, 6, 7 and 8 won, their awards held, an army carried over.
    void holdDuvizuAwards()
    {
        Campaign::CampaignSaveData & progress = Campaign::CampaignSaveData::Get();
        progress.reset();
        for ( const int scenarioId : { 0, 6, 7, 8 } ) {
            progress.setCurrentScenarioInfoId( { 0, scenarioId } );
            progress.addCurrentMapToFinished();
        }
        for ( const int award : { 2, 3, 4 } ) {
            progress.addCampaignAward( award );
        }
        Troops carried;
        carried.PushBack( Monster::CRUSADER, 9 );
        carried.PushBack( Monster::ARCHER, 30 );
        progress.setCarryOverTroops( carried );
        progress.setCurrentScenarioInfoId( startScenarioId );
    }

    void BM_CampaignStartScenario_144( benchmark::State & state )
    {
        const StartBenchData & data = startBenchData();
        const Campaign::ScenarioData * scenario = Campaign::CampaignData::getScenario( startScenarioId );
        if ( !data.written || scenario == nullptr ) {
            state.SkipWithError( "the campaign maps could not be written" );
            return;
        }
        const Campaign::ScenarioBonusData bonus( Campaign::ScenarioBonusData::ARTIFACT, Artifact::MEDAL_OF_VALOR, 1 );
        holdDuvizuAwards();
        if ( !Campaign::startScenario( startScenarioId, *scenario, bonus ) || world.w() != startMapSide ) {
            state.SkipWithError( "the scenario does not start" );
            return;
        }
        for ( auto _ : state ) {
            state.PauseTiming();
            holdDuvizuAwards();
            state.ResumeTiming();
            const bool started = Campaign::startScenario( startScenarioId, *scenario, bonus );
            benchmark::DoNotOptimize( started );
        }
        state.counters["towns"] = static_cast<double>( world.GetAllCastles().size() );
        state.counters["blueHeroes"] = static_cast<double>( world.GetKingdom( Color::BLUE ).GetHeroes().size() );
        world.Reset();
    }

    // The map file alone, loaded by the world as the start loads it.
    void BM_WorldLoadCampaignMapMP2_144( benchmark::State & state )
    {
        const StartBenchData & data = startBenchData();
        const Campaign::ScenarioData * scenario = Campaign::CampaignData::getScenario( startScenarioId );
        if ( !data.written || scenario == nullptr ) {
            state.SkipWithError( "the campaign maps could not be written" );
            return;
        }
        // The same players in the settings as the start puts there.
        Settings::Get().SetCurrentFileInfo( scenario->loadMap() );
        Settings::Get().GetPlayers().SetStartGame();
        for ( auto _ : state ) {
            const bool loaded = world.LoadMapMP2( data.mapPath );
            benchmark::DoNotOptimize( loaded );
        }
        state.counters["towns"] = static_cast<double>( world.GetAllCastles().size() );
        world.Reset();
    }

    // The physical floor: the file's bytes copied into memory once.
    void BM_CampaignMapBytesMemcpy_144( benchmark::State & state )
    {
        bench::copyBytesEachIteration( state, largeCampaignMap() );
    }
} // namespace

BENCHMARK( BM_CampaignStartScenario_144 )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_WorldLoadCampaignMapMP2_144 )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_CampaignMapBytesMemcpy_144 )->Unit( benchmark::kMicrosecond );
