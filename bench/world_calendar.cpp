// A new day on the largest map: six kingdoms, 72 towns and 48 heroes. An ordinary day
// must stay far below a frame, a week's first day (growth, refills, tributes, hire
// slots) below a few frames, and a month's first day that spreads the month's monsters
// over the whole map below a second's fraction the player does not notice.
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "castle.h"
#include "color.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "settings.h"
#include "week.h"
#include "world.h"

namespace {
    constexpr int32_t calendarMapSize = 144;

    void buildCalendarWorld()
    {
        Settings & conf = Settings::Get();
        conf.GetPlayers().Init( Color::ALL );
        for ( const int color : Colors( Color::ALL ) ) {
            Players::SetPlayerControl( color, color == Color::BLUE ? CONTROL_HUMAN : CONTROL_AI );
            Players::SetPlayerInGame( color, true );
        }
        conf.ExtSetModes( Settings::WORLD_EXT_OBJECTS_CAPTURED );

        kit::WorldBuilder builder( calendarMapSize, calendarMapSize );
        // Objects every few tiles for the month's monsters to gather around, and mills
        // that refill weekly and pay tribute.
        for ( int32_t y = 3; y < calendarMapSize; y += 6 ) {
            for ( int32_t x = 3; x < calendarMapSize; x += 6 ) {
                builder.object( y * calendarMapSize + x, ( x + y ) % 4 == 0 ? MP2::OBJ_WINDMILL : MP2::OBJ_TREASURE_CHEST );
            }
        }
        builder.build();

        const std::vector<int> colors{ Color::BLUE, Color::GREEN, Color::RED, Color::YELLOW, Color::ORANGE, Color::PURPLE, Color::NONE };
        const std::vector<int> races{ Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER };
        std::vector<Castle *> towns;
        for ( int n = 0; n < 72; ++n ) {
            const norvane::Point center( 6 + ( n % 12 ) * 12, 8 + ( n / 12 ) * 22 );
            const int color = colors[static_cast<size_t>( n ) % colors.size()];
            const uint32_t buildings = BUILD_CASTLE | BUILD_WELL | BUILD_WEL2 | DWELLING_MONSTER1 | DWELLING_MONSTER2 | DWELLING_MONSTER3
                                       | DWELLING_MONSTER4 | DWELLING_MONSTER5 | DWELLING_MONSTER6 | DWELLING_UPGRADE2;
            world.GetAllCastles().AddCastle(
                std::make_unique<Castle>( races[static_cast<size_t>( n ) % races.size()], color, "Town", center, buildings ) );
            towns.push_back( world.GetAllCastles().Get( center ) );
        }
        world.GetKingdoms().AddCastles( towns );

        for ( int id = 0; id < 48; ++id ) {
            const int32_t index = ( 10 + ( id / 8 ) * 20 ) * calendarMapSize + 10 + ( id % 8 ) * 16;
            Heroes * hero = kit::placeHero( index, id );
            const int color = colors[static_cast<size_t>( id ) % 6];
            hero->SetColor( color );
            world.GetKingdom( color ).AddHeroes( hero );
        }

        int32_t mill = 0;
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            if ( world.GetTiles( index ).GetObject() == MP2::OBJ_WINDMILL ) {
                world.GetCapturedObjects().Set( index, MP2::OBJ_WINDMILL, colors[static_cast<size_t>( mill++ ) % 6] );
            }
        }
    }

    void runCalendarDay( benchmark::State & state, const uint32_t day, const uint32_t week, const uint32_t month )
    {
        buildCalendarWorld();
        for ( auto _ : state ) {
            world.SetCalendar( day, week, month );
            world.NewDay();
            benchmark::ClobberMemory();
        }
        world.Reset();
    }

    void BM_WorldNewDayOrdinary( benchmark::State & state )
    {
        runCalendarDay( state, 9, 2, 1 );
    }

    void BM_WorldNewDayWeekBegins( benchmark::State & state )
    {
        runCalendarDay( state, 14, 2, 1 );
    }

    // Month 2 is always some creature's month. Each day gets a fresh map, so that the
    // monsters of the last run do not crowd out this one's.
    void BM_WorldNewDayMonthOfMonsters( benchmark::State & state )
    {
        for ( auto _ : state ) {
            state.PauseTiming();
            buildCalendarWorld();
            world.SetCalendar( 28, 5, 2 );
            if ( world.GetWeekType().GetType() != Week::MONSTERS ) {
                state.SkipWithError( "month 2 is no creature's" );
                break;
            }
            world.SetCalendar( 28, 4, 1 );
            state.ResumeTiming();
            world.NewDay();
            benchmark::ClobberMemory();
        }
        world.Reset();
    }

    // The baseline: copying the map's tiles once.
    void BM_WorldNewDayBaselineMemcpy( benchmark::State & state )
    {
        const size_t bytes = static_cast<size_t>( calendarMapSize ) * calendarMapSize * sizeof( Maps::Tiles );
        std::vector<uint8_t> from( bytes, 1 );
        std::vector<uint8_t> to( bytes );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( from.data() );
            std::memcpy( to.data(), from.data(), bytes );
            benchmark::DoNotOptimize( to.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( bytes ) );
    }
} // namespace

BENCHMARK( BM_WorldNewDayOrdinary )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_WorldNewDayWeekBegins )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_WorldNewDayMonthOfMonsters )->Unit( benchmark::kMicrosecond )->Iterations( 10 );
BENCHMARK( BM_WorldNewDayBaselineMemcpy )->Unit( benchmark::kMicrosecond );
