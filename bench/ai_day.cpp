// The computer's day on the largest map: five computer kingdoms on the kit's generated
// 144 x 144 map, the whole day (the calendar step and every kingdom's turn, AI speed 0,
// nothing shown) on days 10, 30 and 50 of one game. A day should stay within 2 s and
// within 25 times its baseline: one full computer search from every hero in play, the
// least a day can do if each hero looks at the map once. The survey that opens a kingdom's
// turn should stay within 5 ms and 100 times one pass over the tiles reading each tile's
// object code.
//
// The game is played once, untimed, to the eve of each measured day, and the world of
// that evening kept as its record; each measurement starts from a copy read back from it.
//
// Counters: the day and its baseline in milliseconds and their ratio, the heroes in play,
// the full searches the computer made per hero that day; the survey and its baseline in
// microseconds (medians) and their ratio.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <vector>

#include <benchmark/benchmark.h>

#include "ai.h"
#include "bench_timing.h"
#include "color.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_ai_day.h"
#include "kit_mp2_generator.h"
#include "kit_world.h"
#include "maps_fileinfo.h"
#include "maps_tiles.h"
#include "players.h"
#include "rand.h"
#include "serialize.h"
#include "settings.h"
#include "world.h"
#include "world_pathfinding.h"

namespace {
    constexpr uint32_t dayMapSeed = 10;
    constexpr int32_t dayMapSide = 144;
    constexpr int dayMapKingdoms = 5;
    constexpr uint32_t dayRunSeed = 33;

    struct Evening
    {
        std::vector<uint8_t> players;
        std::vector<uint8_t> world;
    };

    AI::Normal & opponent()
    {
        return dynamic_cast<AI::Normal &>( AI::Get() );
    }

    // The options the game changes, put back before the program's end writes the options file.
    class KeptOptions
    {
    public:
        KeptOptions()
            : _aiSpeed( Settings::Get().AIMoveSpeed() )
            , _deterministic( Settings::Get().ExtBattleDeterministicResult() )
        {}
        ~KeptOptions()
        {
            Settings::Get().SetAIMoveSpeed( _aiSpeed );
            if ( !_deterministic ) {
                Settings::Get().ExtResetModes( Settings::BATTLE_DETERMINISTIC_RESULT );
            }
        }
        KeptOptions( const KeptOptions & ) = delete;
        KeptOptions & operator=( const KeptOptions & ) = delete;

    private:
        int _aiSpeed;
        bool _deterministic;
    };

    void startDayGame()
    {
        // Made after the settings, so gone before them.
        static const KeptOptions kept;
        const std::vector<uint8_t> bytes = kit::generateMap( dayMapSeed, dayMapSide, dayMapKingdoms );
        Maps::FileInfo info;
        if ( !info.ReadMP2( "bench.mp2", bytes ) ) {
            return;
        }
        Rand::CurrentThreadRandomDevice().seed( dayRunSeed );
        kit::resetKingdomsKeptByANewMap();
        Settings & conf = Settings::Get();
        conf.SetAIMoveSpeed( 0 );
        conf.ExtSetModes( Settings::BATTLE_DETERMINISTIC_RESULT );
        conf.SetCurrentFileInfo( info );
        conf.GetPlayers().Init( info );
        for ( const int color : Colors( info.kingdomColors ) ) {
            Players::SetPlayerControl( color, CONTROL_AI );
        }
        conf.GetPlayers().SetStartGame();
        StreamBuf personality;
        personality << static_cast<int>( AI::WARRIOR );
        AI::operator>>( personality, AI::Get() );
        world.LoadMapMP2( bytes.data(), bytes.size() );
    }

    // The evenings before the measured days, played once for the whole program.
    const std::map<uint32_t, Evening> & evenings()
    {
        static const std::map<uint32_t, Evening> kept = []() {
            std::map<uint32_t, Evening> result;
            startDayGame();
            kit::runComputerTurns();
            for ( const uint32_t day : { 9u, 29u, 49u } ) {
                while ( world.CountDay() < day ) {
                    kit::runComputerDay();
                }
                StreamBuf players;
                players.setbigendian( true );
                players << Settings::Get().GetPlayers();
                result[day + 1] = { players.getRaw(), kit::worldRecordBytes() };
            }
            return result;
        }();
        return kept;
    }

    void readEvening( const Evening & evening )
    {
        StreamBuf players( evening.players );
        players.setbigendian( true );
        players >> Settings::Get().GetPlayers();
        StreamBuf stream( evening.world );
        stream.setbigendian( true );
        stream >> world;
        Rand::CurrentThreadRandomDevice().seed( dayRunSeed );
    }

    double millisecondsSince( const std::chrono::steady_clock::time_point start )
    {
        return std::chrono::duration<double, std::milli>( std::chrono::steady_clock::now() - start ).count();
    }

    std::vector<const Heroes *> heroesInPlay()
    {
        std::vector<const Heroes *> heroes;
        for ( const int color : Colors( Settings::Get().GetPlayers().GetColors() ) ) {
            for ( const Heroes * hero : world.GetKingdom( color ).GetHeroes() ) {
                heroes.push_back( hero );
            }
        }
        return heroes;
    }

    void BM_ComputerDay144( benchmark::State & state )
    {
        const Evening & evening = evenings().at( static_cast<uint32_t>( state.range( 0 ) ) );
        double dayTime = 0;
        double baselineTime = 0;
        size_t heroes = 0;
        uint64_t searches = 0;
        for ( auto _ : state ) {
            // The baseline: a full search from every hero in play, on the evening's world.
            readEvening( evening );
            const std::vector<const Heroes *> inPlay = heroesInPlay();
            heroes = inPlay.size();
            AIWorldPathfinder pathfinder;
            const auto baselineStart = std::chrono::steady_clock::now();
            for ( const Heroes * hero : inPlay ) {
                pathfinder.reset();
                pathfinder.reEvaluateIfNeeded( *hero );
            }
            baselineTime = millisecondsSince( baselineStart );
            benchmark::DoNotOptimize( pathfinder.getSearchCount() );

            readEvening( evening );
            const uint64_t searchesBefore = opponent().GetPathfinder().getSearchCount();
            const auto dayStart = std::chrono::steady_clock::now();
            kit::runComputerDay();
            dayTime = millisecondsSince( dayStart );
            searches = opponent().GetPathfinder().getSearchCount() - searchesBefore;
            state.SetIterationTime( dayTime / 1e3 );
        }
        state.counters["day_ms"] = dayTime;
        state.counters["baseline_ms"] = baselineTime;
        state.counters["ratio"] = baselineTime > 0 ? dayTime / baselineTime : 0;
        state.counters["heroes"] = static_cast<double>( heroes );
        state.counters["searches_per_hero"] = heroes == 0 ? 0 : static_cast<double>( searches ) / static_cast<double>( heroes );
    }

    void BM_ComputerSurvey144( benchmark::State & state )
    {
        readEvening( evenings().at( 30 ) );
        const Kingdom & kingdom = world.GetKingdom( Color::BLUE );
        std::vector<double> surveyTimes;
        std::vector<double> baselineTimes;
        for ( auto _ : state ) {
            const auto start = std::chrono::steady_clock::now();
            const std::vector<AI::EnemyArmy> enemies = opponent().surveyMap( kingdom );
            const double elapsed = millisecondsSince( start );
            benchmark::DoNotOptimize( enemies.data() );
            surveyTimes.push_back( elapsed * 1e3 );
            state.SetIterationTime( elapsed / 1e3 );

            // The baseline: one pass over the tiles reading each tile's object code.
            const auto baselineStart = std::chrono::steady_clock::now();
            uint32_t sum = 0;
            const int32_t size = world.getSize();
            for ( int32_t index = 0; index < size; ++index ) {
                sum += static_cast<uint32_t>( world.GetTiles( index ).GetObject( true ) );
            }
            benchmark::DoNotOptimize( sum );
            baselineTimes.push_back( millisecondsSince( baselineStart ) * 1e3 );
        }
        const double surveyMedian = bench::median( surveyTimes );
        const double baselineMedian = bench::median( baselineTimes );
        state.counters["survey_us"] = surveyMedian;
        state.counters["baseline_us"] = baselineMedian;
        state.counters["ratio"] = baselineMedian > 0 ? surveyMedian / baselineMedian : 0;
        state.counters["known_objects"] = static_cast<double>( opponent().GetMapObjects().size() );
    }
} // namespace

// The argument is the measured day.
BENCHMARK( BM_ComputerDay144 )->Arg( 10 )->Arg( 30 )->Arg( 50 )->Iterations( 1 )->UseManualTime()->Unit( benchmark::kMillisecond );
BENCHMARK( BM_ComputerSurvey144 )->Iterations( 50 )->UseManualTime()->Unit( benchmark::kMicrosecond );
