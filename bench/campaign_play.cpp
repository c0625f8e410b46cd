// The completion of a won campaign scenario as a loaded save completes it (no save is
// written): Brannock's scenario that completes the artifact set, its awards granted and
// the pieces regrouped. The data set holds none of its end videos, so their search still
// runs; it is timed alone beside it, with the audio reset around the videos, the one
// lookup of the held awards that completion makes several times, and the plain copy of a
// record of the progress's size as the physical floor. Duvizu's Crown scenario has no end
// video at all: its completion is the procedure's own work alone.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "agg_async.h"
#include "campaign_awards.h"
#include "campaign_play.h"
#include "campaign_savedata.h"
#include "game_video.h"
#include "kit_dataset.h"

namespace {
    // Brannock's scenarios 0, 1, 5 and 6 won, the pieces of scenarios 1 and 5 held, scenario 6 just won.
    void holdBrannockPieces()
    {
        Campaign::CampaignSaveData & progress = Campaign::CampaignSaveData::Get();
        progress.reset();
        for ( const int scenarioId : { 0, 1, 5, 6 } ) {
            progress.setCurrentScenarioInfoId( { 2, scenarioId } );
            progress.addCurrentMapToFinished();
        }
        progress.addCampaignAward( 0 );
        progress.addCampaignAward( 3 );
    }

    kit::IsolatedRoots & benchRoots()
    {
        static kit::IsolatedRoots roots;
        return roots;
    }

    void BM_CompleteLoadedCampaignScenario( benchmark::State & state )
    {
        benchRoots();
        for ( auto _ : state ) {
            state.PauseTiming();
            holdBrannockPieces();
            state.ResumeTiming();
            benchmark::DoNotOptimize( Game::CompleteCampaignScenario( true ) );
        }
    }
    BENCHMARK( BM_CompleteLoadedCampaignScenario )->Unit( benchmark::kMicrosecond );

    // Duvizu's scenarios up to the Crown won, the Crown just won: its artifact award is granted and regrouped, and
    // no end video is searched for, since the scenario has none.
    void holdDuvizuCrown()
    {
        Campaign::CampaignSaveData & progress = Campaign::CampaignSaveData::Get();
        progress.reset();
        for ( const int scenarioId : { 0, 1, 3, 4, 5, 7 } ) {
            progress.setCurrentScenarioInfoId( { 0, scenarioId } );
            progress.addCurrentMapToFinished();
        }
    }

    // Timed with its setup (pausing the clock costs more than the completion itself); the setup is timed alone next.
    void BM_CompleteLoadedScenarioWithoutVideos( benchmark::State & state )
    {
        benchRoots();
        for ( auto _ : state ) {
            holdDuvizuCrown();
            benchmark::DoNotOptimize( Game::CompleteCampaignScenario( true ) );
        }
    }
    BENCHMARK( BM_CompleteLoadedScenarioWithoutVideos )->Unit( benchmark::kMicrosecond );

    void BM_HoldDuvizuCrown( benchmark::State & state )
    {
        for ( auto _ : state ) {
            holdDuvizuCrown();
            benchmark::ClobberMemory();
        }
    }
    BENCHMARK( BM_HoldDuvizuCrown )->Unit( benchmark::kMicrosecond );

    // The same state set up, timed alone: what the pause above may leave in the figure.
    void BM_HoldBrannockPieces( benchmark::State & state )
    {
        benchRoots();
        for ( auto _ : state ) {
            state.PauseTiming();
            state.ResumeTiming();
            holdBrannockPieces();
        }
    }
    BENCHMARK( BM_HoldBrannockPieces )->Unit( benchmark::kMicrosecond );

    void BM_ObtainedAwardsOnce( benchmark::State & state )
    {
        holdBrannockPieces();
        const Campaign::CampaignSaveData & progress = Campaign::CampaignSaveData::Get();
        for ( auto _ : state ) {
            std::vector<Campaign::CampaignAwardData> awards = progress.getObtainedCampaignAwards();
            benchmark::DoNotOptimize( awards.data() );
        }
    }
    BENCHMARK( BM_ObtainedAwardsOnce )->Unit( benchmark::kMicrosecond );

    // The physical floor: copying a record of the progress's size.
    void BM_CopyProgressSizedRecord( benchmark::State & state )
    {
        std::vector<uint8_t> from( 256, 7 );
        std::vector<uint8_t> to( 256 );
        for ( auto _ : state ) {
            std::memcpy( to.data(), from.data(), from.size() );
            benchmark::DoNotOptimize( to.data() );
            benchmark::ClobberMemory();
        }
    }
    BENCHMARK( BM_CopyProgressSizedRecord );
} // namespace

namespace {
    // The parts completion spends its time in besides its own work: the search for an end video that the data set
    // does not hold, and the audio reset around the videos.
    void BM_SearchMissingVideo( benchmark::State & state )
    {
        benchRoots();
        for ( auto _ : state ) {
            std::string path;
            benchmark::DoNotOptimize( Video::isVideoFile( "BRN7.SMK", path ) );
        }
    }
    BENCHMARK( BM_SearchMissingVideo )->Unit( benchmark::kMicrosecond );

    void BM_ResetAudio( benchmark::State & state )
    {
        for ( auto _ : state ) {
            AGG::ResetAudio();
        }
    }
    BENCHMARK( BM_ResetAudio )->Unit( benchmark::kMicrosecond );
} // namespace
