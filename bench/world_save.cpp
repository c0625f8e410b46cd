// Saving and loading the world of a 144 x 144 map (an addon on every tile, 72 towns, 48
// heroes of six colours, 144 captured objects, 300 signs): writing the record and
// compressing it as a saved game's block does, beside zlib's compress of the same
// bytes; writing the record alone, which should cost at most half of compressing it;
// and inflating the block and reading the record back, beside zlib's uncompress.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include "castle.h"
#include "color.h"
#include "kit_block.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_objects.h"
#include "race.h"
#include "serialize.h"
#include "world.h"
#include "zzlib.h"

namespace {
    // The positions below are made for this side: the last captured object has index 143 * 143 + 1
    // = 20450 and the last sign 299 * 67 = 20033, both under the 20736 tiles. A smaller map would
    // put them outside.
    constexpr int32_t savedMapSide = 144;

    void buildSavedWorld()
    {
        kit::WorldBuilder builder( savedMapSide, savedMapSide );
        for ( int32_t index = 0; index < savedMapSide * savedMapSide; ++index ) {
            if ( index % 7 == 0 ) {
                builder.ground( index, kit::groundDesert );
            }
            // One sprite in the tile record, the second in an addon.
            builder.spriteByTileset( index, 0x40, static_cast<uint8_t>( index % 50 ), static_cast<uint32_t>( index + 1 ) );
            // Both sprites of a tile share one uid, the index plus 1, so that no uid is 0.
            builder.spriteByTileset( index, 0x44, static_cast<uint8_t>( index % 30 ), static_cast<uint32_t>( index + 1 ), 0, true );
        }
        builder.build();

        const int colors[] = { Color::BLUE, Color::GREEN, Color::RED, Color::YELLOW, Color::ORANGE, Color::PURPLE };
        // Nine towns to a row and eight rows, from 4,4 to 132,116 in steps of 16. The six colours
        // get 12 towns each.
        for ( int town = 0; town < 72; ++town ) {
            const norvane::Point point( 4 + ( town % 9 ) * 16, 4 + ( town / 9 ) * 16 );
            world.GetAllCastles().AddCastle(
                std::make_unique<Castle>( Race::KNIGHT, colors[town % 6], "Town " + std::to_string( town ), point, BUILD_CASTLE ) );
        }
        for ( int id = 0; id < 48; ++id ) {
            // The hero objects already belong to the world and are only changed here, unlike the
            // towns and signs, which are created and handed over. The position is recorded twice,
            // in the hero and in his tile, and the two must agree. Hero 47 stands at 120,110.
            Heroes * hero = world.GetHeroes( id );
            const int32_t index = Maps::GetIndexFromAbsPoint( 8 + ( id % 8 ) * 16, 10 + ( id / 8 ) * 20 );
            hero->SetCenter( Maps::GetPoint( index ) );
            hero->SetColor( colors[id % 6] );
            world.GetTiles( index ).SetHeroes( hero );
        }
        for ( int32_t object = 0; object < 144; ++object ) {
            world.GetCapturedObjects().Set( object * 143 + 1, MP2::OBJ_MINES, colors[object % 6] );
        }
        for ( uint32_t sign = 0; sign < 300; ++sign ) {
            auto object = std::make_unique<MapSign>();
            // Tile sprites use uids up to 20736, so numbering from 100000 keeps the signs apart
            // from them.
            object->SetUID( 100000 + sign );
            object->SetCenter( Maps::GetPoint( static_cast<int32_t>( sign * 67 ) ) );
            object->message = "A sign by the road";
            world.GetMapObjects().add( std::move( object ) );
        }
        for ( int rumor = 0; rumor < 10; ++rumor ) {
            world.GetRumorsList().push_back( "A rumour heard in the tavern" );
        }
        world.SetCalendar( 60, 9, 3 );
    }

    std::vector<uint8_t> benchRecordBytes()
    {
        // Must write with the same byte order and operator as the timed loops, so that the
        // baselines work on exactly the bytes the game's own path produces. The world has to be
        // built before the call.
        StreamBuf stream;
        stream.setbigendian( true );
        stream << world;
        return stream.getRaw();
    }

    std::vector<uint8_t> benchCompress( const std::vector<uint8_t> & raw )
    {
        // compressBound gives the largest size the output can need. compress takes that capacity
        // in produced and replaces it with the size really written, to which the vector is then
        // cut.
        uLongf produced = compressBound( static_cast<uLong>( raw.size() ) );
        std::vector<uint8_t> output( produced );
        compress( output.data(), &produced, raw.data(), static_cast<uLong>( raw.size() ) );
        output.resize( produced );
        return output;
    }

    void BM_WorldSaveWriteRecord( benchmark::State & state )
    {
        buildSavedWorld();
        for ( auto _ : state ) {
            // A new stream for each iteration keeps the records from piling up one after another,
            // and makes the growth of the buffer part of the cost.
            StreamBuf stream;
            stream.setbigendian( true );
            stream << world;
            benchmark::DoNotOptimize( stream.data() );
        }
        // Writes the record once more outside the timing, and must run before the reset empties
        // the world.
        state.counters["bytes"] = static_cast<double>( benchRecordBytes().size() );
        world.Reset();
    }

    void BM_WorldSaveWriteAndCompress( benchmark::State & state )
    {
        buildSavedWorld();
        for ( auto _ : state ) {
            StreamBuf stream;
            stream.setbigendian( true );
            stream << world;
            // Taking the bytes out of the stream is timed here too, a step that the compression
            // baseline does not have.
            const std::vector<uint8_t> raw = stream.getRaw();
            std::vector<uint8_t> compressed = benchCompress( raw );
            benchmark::DoNotOptimize( compressed.data() );
        }
        world.Reset();
    }

    // The baseline: zlib alone on the same bytes.
    void BM_WorldSaveBaselineCompress( benchmark::State & state )
    {
        buildSavedWorld();
        const std::vector<uint8_t> raw = benchRecordBytes();
        // The bytes are already taken, so the world can go before the timing starts.
        world.Reset();
        for ( auto _ : state ) {
            std::vector<uint8_t> compressed = benchCompress( raw );
            benchmark::DoNotOptimize( compressed.data() );
        }
    }

    void BM_WorldSaveUncompressAndRead( benchmark::State & state )
    {
        buildSavedWorld();
        const std::vector<uint8_t> block = kit::blockBytes( benchRecordBytes() );
        for ( auto _ : state ) {
            // Each iteration needs a new stream to read the block from its start, with the byte
            // order the record was written in.
            ZStreamFile stream;
            stream.setbigendian( true );
            stream.readBlock( block.data(), block.size() );
            // The world is not reset between iterations, so each read replaces the contents left
            // by the builder or by the read before.
            stream >> world;
            if ( stream.fail() ) {
                state.SkipWithError( "the saved world was refused" );
                // SkipWithError does not leave the loop by itself, so the break is needed. The
                // reset below still runs.
                break;
            }
        }
        world.Reset();
    }

    // The baseline: zlib alone inflating the same block.
    void BM_WorldSaveBaselineUncompress( benchmark::State & state )
    {
        buildSavedWorld();
        const std::vector<uint8_t> raw = benchRecordBytes();
        world.Reset();
        const std::vector<uint8_t> compressed = benchCompress( raw );
        std::vector<uint8_t> output( raw.size() );
        for ( auto _ : state ) {
            // Set again each time, because uncompress takes the capacity from it and overwrites it
            // with the size produced. The output has exactly the size of the raw record.
            uLongf produced = static_cast<uLongf>( output.size() );
            uncompress( output.data(), &produced, compressed.data(), static_cast<uLong>( compressed.size() ) );
            benchmark::DoNotOptimize( output.data() );
        }
    }
} // namespace

// All five use one unit, so each case can be read directly against its baseline.
BENCHMARK( BM_WorldSaveWriteRecord )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_WorldSaveWriteAndCompress )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_WorldSaveBaselineCompress )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_WorldSaveUncompressAndRead )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_WorldSaveBaselineUncompress )->Unit( benchmark::kMillisecond );
