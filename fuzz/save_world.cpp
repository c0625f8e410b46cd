// The world record of a saved game on any bytes: a big-endian version word (9700, 9800,
// 9801 or the current version; any other word picks one of them), then the record as
// the saved game's block holds it once inflated. A read that did not fail leaves a
// world that passes the world's invariants, whose heroes stand on the tiles that name
// them, whose ultimate artifact lies on a tile of the map or on none, and which writes
// back to bytes that read back to the same bytes; a refused read leaves the empty world
// it started from. From every hero's tile of a read world one search of the player's
// pathfinder and one of the computer's run, and every route they build, like every
// route the record held, leads step by step over neighbouring tiles of the map.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "color.h"
#include "direction.h"
#include "fuzz_target.h"
#include "game.h"
#include "kit_bytes.h"
#include "kit_world.h"
#include "kit_world_records.h"
#include "maps.h"
#include "maps_actions.h"
#include "maps_objects.h"
#include "mp2_records.h"
#include "route.h"
#include "serialize.h"
#include "world.h"
#include "world_pathfinding.h"

namespace fuzz_save_world {
    namespace {
        constexpr std::array<uint16_t, 4> savedWorldVersions{ 9700, 9800, 9801, Game::SAVE_FORMAT_VERSION };
        // Larger inputs add nothing a smaller one cannot reach.
        constexpr size_t savedWorldInputLimit = 4 * 1024 * 1024;

        void checkSavedWorld( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }

        // Each step leaves the tile the previous one reached, in a direction that stays on the map, for the tile its
        // direction leads to.
        bool savedRouteChains( const int32_t start, const std::list<Route::Step> & steps )
        {
            int32_t expected = start;
            for ( const Route::Step & step : steps ) {
                const int32_t from = step.GetFrom();
                if ( from != expected || !Maps::isValidAbsIndex( from ) || !Maps::isValidDirection( from, step.GetDirection() ) ||
                     step.GetIndex() != Maps::GetDirectionIndex( from, step.GetDirection() ) ) {
                    return false;
                }
                expected = step.GetIndex();
            }
            return true;
        }

        // Routes to a few tiles spread over the map, so that long and short chains are built.
        std::vector<int32_t> savedRouteTargets( const int32_t start )
        {
            const int32_t size = world.getSize();
            return { 0, size - 1, size / 2, ( start + size / 3 ) % size };
        }

        // One search of each pathfinder from the hero's tile, and the routes they build.
        void searchFromSavedHero( const Heroes & hero, AIWorldPathfinder & computer )
        {
            const int32_t start = hero.GetIndex();
            for ( const int32_t target : savedRouteTargets( start ) ) {
                checkSavedWorld( savedRouteChains( start, world.getPath( hero, target ) ) );
            }

            computer.reEvaluateIfNeeded( hero );
            for ( const int32_t target : savedRouteTargets( start ) ) {
                checkSavedWorld( savedRouteChains( start, computer.buildPath( target, false ) ) );
                checkSavedWorld( savedRouteChains( start, computer.buildPath( target, true ) ) );
            }
        }

        std::vector<uint8_t> savedWorldRecordBytes()
        {
            StreamBuf stream;
            stream.setbigendian( true );
            stream << world;
            return stream.getRaw();
        }

        template <class Record>
        std::vector<uint8_t> savedSectionBytes( const Record & record )
        {
            StreamBuf stream;
            stream.setbigendian( true );
            stream << record;
            return stream.getRaw();
        }

        void placeSeedObject( const int32_t index, const MP2::MapObjectType object, const uint8_t spriteIndex, const uint32_t uid )
        {
            world.GetTiles( index ).Init( index, kit::objectRecord( object, spriteIndex, uid ) );
        }

        // A 6 x 6 world with two Stone Liths, a blue hero, a captured mine and a tile action list.
        kit::WorldRecord savedWorldSeedRecord()
        {
            constexpr int32_t side = 6;
            constexpr int32_t heroTile = 14;
            constexpr int32_t mineTile = 20;
            kit::WorldBuilder( side, side ).build();
            placeSeedObject( 7, MP2::OBJ_STONE_LITHS, 2, 3 );
            placeSeedObject( 28, MP2::OBJ_STONE_LITHS, 2, 4 );
            placeSeedObject( mineTile, MP2::OBJ_MINES, 1, 5 );
            Heroes * hero = world.GetHeroes( 0 );
            hero->SetCenter( Maps::GetPoint( heroTile ) );
            hero->SetColor( Color::BLUE );
            world.GetTiles( heroTile ).SetHeroes( hero );
            // A route of two steps to the right, which the record keeps.
            const std::list<Route::Step> steps = { Route::Step( heroTile, Direction::RIGHT, 100 ),
                                                   Route::Step( heroTile + 1, Direction::RIGHT, 100 ) };
            hero->GetPath().setPath( steps, heroTile + 2 );

            kit::WorldRecord record;
            record.width = side;
            record.height = side;
            for ( int32_t index = 0; index < world.getSize(); ++index ) {
                const std::vector<uint8_t> tile = savedSectionBytes( world.GetTiles( index ) );
                record.tiles.insert( record.tiles.end(), tile.begin(), tile.end() );
            }
            record.heroPool = savedSectionBytes( world.GetAllHeroes() );
            record.castles = savedSectionBytes( world.GetAllCastles() );
            record.kingdoms[0].color = Color::BLUE;
            record.kingdoms[0].heroes = { 0 };
            record.kingdoms[0].funds = { 5, 5, 5, 5, 5, 5, 1000 };
            record.rumors = { "Gold lies north" };
            kit::EventDateRecord event;
            event.funds[6] = 300;
            event.first = 2;
            event.subsequent = 7;
            event.colors = Color::BLUE;
            event.message = "Tax";
            record.events = { event };
            record.captured = { { mineTile, MP2::OBJ_MINES, Color::BLUE, 1, 10, 1 } };
            record.day = 15;
            record.week = 3;
            record.month = 1;
            record.oldWeeks = { { { 2, 0 }, { 3, 0 } } };

            ListActions actions;
            auto message = std::make_unique<ActionMessage>();
            message->SetUID( 40 );
            message->message = "Who goes there?";
            actions.push_back( std::move( message ) );
            StreamBuf actionStream;
            actionStream.setbigendian( true );
            actionStream << mineTile << actions;
            record.actionListCount = 1;
            record.actionLists = actionStream.getRaw();

            MapObjects objects;
            auto sign = std::make_unique<MapSign>();
            sign->SetUID( 41 );
            sign->SetCenter( Maps::GetPoint( 30 ) );
            sign->message = "Beware";
            objects.add( std::move( sign ) );
            const std::vector<uint8_t> objectBytes = savedSectionBytes( objects );
            record.mapObjectCount = 1;
            record.mapObjects.assign( objectBytes.begin() + 4, objectBytes.end() );
            record.mapSeed = 2024;
            return record;
        }
    } // namespace

    FuzzSeeds seeds()
    {
        const kit::WorldRecord record = savedWorldSeedRecord();
        FuzzSeeds seeds;
        for ( const uint16_t version : savedWorldVersions ) {
            std::vector<uint8_t> seed;
            kit::appendBE16( seed, version );
            const std::vector<uint8_t> body = kit::worldRecord( record, version );
            seed.insert( seed.end(), body.begin(), body.end() );
            seeds.push_back( seed );
        }

        // An ultimate artifact buried on the map, and one a tile past its end.
        for ( const int32_t tileIndex : { 35, 36 } ) {
            kit::WorldRecord ultimate = record;
            ultimate.ultimate.artifact.id = 5;
            ultimate.ultimate.tileIndex = tileIndex;
            std::vector<uint8_t> seed;
            kit::appendBE16( seed, Game::SAVE_FORMAT_VERSION );
            const std::vector<uint8_t> body = kit::worldRecord( ultimate, Game::SAVE_FORMAT_VERSION );
            seed.insert( seed.end(), body.begin(), body.end() );
            seeds.push_back( seed );
        }
        world.Reset();
        return seeds;
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size < 2 || size > savedWorldInputLimit ) {
            return 0;
        }

        const uint16_t word = static_cast<uint16_t>( ( data[0] << 8 ) | data[1] );
        uint16_t version = savedWorldVersions[word % savedWorldVersions.size()];
        for ( const uint16_t known : savedWorldVersions ) {
            if ( word == known ) {
                version = known;
            }
        }

        // Every input starts from an empty world, so that a finding does not depend on the inputs before it.
        world.Reset();
        Game::SetLoadVersion( version );
        StreamBuf stream( data + 2, size - 2 );
        stream.setbigendian( true );
        stream >> world;
        Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );

        for ( const std::string & error : kit::checkWorldInvariants() ) {
            std::fprintf( stderr, "%s\n", error.c_str() );
            std::abort();
        }
        if ( stream.fail() ) {
            // A refused record leaves the world as it was: empty.
            checkSavedWorld( world.getSize() == 0 && world.w() == 0 && world.GetMapObjects().size() == 0 );
            return 0;
        }

        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            const Heroes * hero = world.GetTiles( index ).GetHeroes();
            checkSavedWorld( hero == nullptr || hero->GetCenter() == Maps::GetPoint( index ) );
            // Teleports lead only to tiles of this map.
            for ( const int32_t exit : world.GetTeleportEndPoints( index ) ) {
                checkSavedWorld( Maps::isValidAbsIndex( exit ) );
            }
        }
        for ( const auto & [index, list] : world.GetMapActions() ) {
            checkSavedWorld( Maps::isValidAbsIndex( index ) );
        }
        // The puzzle and digging look for the ultimate artifact on a tile of this map, if anywhere.
        const int32_t ultimateIndex = world.GetUltimateArtifact().getTileIndex();
        checkSavedWorld( ultimateIndex == -1 || Maps::isValidAbsIndex( ultimateIndex ) );

        // Every route read leads on from its hero's tile over the map; both pathfinders search from every hero on the map
        // and build routes that do the same.
        AIWorldPathfinder computer;
        computer.reset();
        for ( const Heroes * hero : world.GetAllHeroes() ) {
            if ( hero == nullptr ) {
                continue;
            }
            const std::list<Route::Step> & route = hero->GetPath();
            checkSavedWorld( route.empty() || savedRouteChains( hero->GetIndex(), route ) );
            if ( Maps::isValidAbsIndex( hero->GetIndex() ) && world.GetTiles( hero->GetIndex() ).GetHeroes() == hero ) {
                searchFromSavedHero( *hero, computer );
            }
        }

        // What was read writes back, and that reads back to the same bytes.
        const std::vector<uint8_t> written = savedWorldRecordBytes();
        StreamBuf again( written );
        again.setbigendian( true );
        again >> world;
        checkSavedWorld( !again.fail() );
        checkSavedWorld( again.sizeg() == 0 );
        checkSavedWorld( savedWorldRecordBytes() == written );
        return 0;
    }
} // namespace fuzz_save_world
