// The world record of a saved game and the pass that rebuilds, after a load or for a
// new map, what the record does not keep.
//
// The reader trusts nothing it reads: every count is weighed against the bytes left
// before anything is allocated, and the record is checked against itself (tiles against
// the map size, heroes against the tiles that name them, indexes against the map)
// before the world is used. A refused record leaves the world as it was, never half of
// a new one.
#include <algorithm>
#include <memory>
#include <utility>

#include "ai.h"
#include "color.h"
#include "game.h"
#include "logging.h"
#include "maps.h"
#include "maps_actions.h"
#include "rand.h"
#include "serialize.h"
#include "world.h"

namespace {
    // Saves up to this version carry two week records after the month, which are skipped.
    constexpr uint16_t LAST_VERSION_WITH_SAVED_WEEKS = 9801;
    // Two weeks of two 32-bit values each.
    constexpr uint32_t savedWeeksBytes = 16;

    // Map sizes run from the battle-only world to the largest map.
    constexpr uint16_t smallestSavedMapSide = 1;
    constexpr uint16_t largestSavedMapSide = 144;

    // The smallest record of each counted entry, to bound a count by the bytes left.
    // A tile: index, sprite, passability, uid, seven bytes of object and contents, hero,
    // road, two empty addon lists and the layer byte.
    constexpr uint64_t smallestSavedTileBytes = 4 + 2 + 2 + 4 + 7 + 1 + 1 + 4 + 4 + 1;
    // A rumour: an empty text.
    constexpr uint64_t smallestSavedRumorBytes = 4;
    // A dated event: seven resources, the flag, three 32-bit values and two empty texts.
    constexpr uint64_t smallestSavedEventBytes = 7 * 4 + 1 + 4 + 4 + 4 + 4 + 4;
    // A captured object: index, type, colour, a troop of two values and the split.
    constexpr uint64_t smallestSavedCapturedBytes = 4 + 4 + 4 + 8 + 4;
    // A tile action list: index and an empty list.
    constexpr uint64_t smallestSavedActionListBytes = 4 + 4;

    bool savedCountFits( StreamBase & stream, const uint32_t count, const uint64_t entryBytes, const char * what )
    {
        if ( static_cast<uint64_t>( count ) * entryBytes > stream.sizeg() ) {
            ERROR_LOG( "The saved world claims " << count << " " << what << ", more than its record holds" );
            return false;
        }
        return true;
    }

    // A tile holds a hero only when both its object and its hero byte say so: the game
    // finds the hero standing on a tile through the two together.
    bool savedTileHoldsHero( const Maps::Tiles & tile, const int heroId )
    {
        return tile.isObject( MP2::OBJ_HEROES ) && tile.getNamedHeroId() == heroId;
    }

    // Every tile that names a hero holds the hero standing there, every hero tile names
    // one, and every hero of a player that is not guarding a town stands on a tile that
    // holds it.
    bool savedHeroesMatchTiles( const World & w )
    {
        for ( int32_t index = 0; index < w.getSize(); ++index ) {
            const int heroId = w.GetTiles( index ).getNamedHeroId();
            if ( heroId < 0 ) {
                if ( w.GetTiles( index ).isObject( MP2::OBJ_HEROES ) ) {
                    ERROR_LOG( "Saved tile " << index << " holds a hero but names none" );
                    return false;
                }
                continue;
            }
            const Heroes * hero = w.GetHeroes( heroId );
            if ( hero == nullptr || hero->GetCenter() != Maps::GetPoint( index ) ) {
                ERROR_LOG( "Saved tile " << index << " names hero " << heroId << ", who does not stand there" );
                return false;
            }
        }

        for ( const Heroes * hero : w.GetAllHeroes() ) {
            if ( hero == nullptr || !hero->isValid() || hero->GetColor() == Color::NONE || hero->Modes( Heroes::TOWN_GUARDIAN ) ) {
                continue;
            }
            const norvane::Point & center = hero->GetCenter();
            if ( !Maps::isValidAbsPoint( center.x, center.y ) || !savedTileHoldsHero( w.GetTiles( center.x, center.y ), hero->GetID() ) ) {
                ERROR_LOG( "Saved hero " << hero->GetID() << " stands at " << center.x << ", " << center.y
                                         << ", a tile that does not hold it" );
                return false;
            }
        }
        return true;
    }

    bool savedMapObjectsInMap( const MapObjects & objects )
    {
        for ( const auto & [uid, object] : objects.objects() ) {
            const norvane::Point & center = object->GetCenter();
            if ( !Maps::isValidAbsPoint( center.x, center.y ) ) {
                ERROR_LOG( "Saved map object " << uid << " lies outside the map" );
                return false;
            }
        }
        return true;
    }

    bool savedHeroIdInRange( const int32_t id )
    {
        return id >= 0 && id <= World::NO_HERO;
    }

    // The largest id the counter handed to a sprite of the map, so that ids handed out
    // later never meet one in use. Map objects are keyed by their tile's index, not by a
    // counted id: counting them would send the ids of a game read back far past those of
    // the same game played on, and the two would part at the next flag or hole.
    uint32_t largestUidOfWorld( const World & w )
    {
        uint32_t largest = 0;
        for ( int32_t index = 0; index < w.getSize(); ++index ) {
            const Maps::Tiles & tile = w.GetTiles( index );
            largest = std::max( largest, tile.GetObjectUID() );
            for ( const Maps::TilesAddon & addon : tile.getLevel1Addons() ) {
                largest = std::max( largest, addon.uniq );
            }
            for ( const Maps::TilesAddon & addon : tile.getLevel2Addons() ) {
                largest = std::max( largest, addon.uniq );
            }
        }
        return largest;
    }
} // namespace

void World::PostLoad( const bool setTilePassabilities )
{
    rebuildFogCopy();
    if ( setTilePassabilities ) {
        for ( Maps::Tiles & tile : _tiles ) {
            tile.updateEmpty();
            tile.setInitialPassability();
        }
        // A tile's passability depends on its neighbours' initial passability: a second pass.
        for ( Maps::Tiles & tile : _tiles ) {
            tile.updatePassability();
        }
    }

    ComputeTeleportGroups();
    resetPathfinder();
    // The regions follow the teleport groups.
    ComputeStaticAnalysis();
}

StreamBase & operator<<( StreamBase & stream, const World & w )
{
    stream << static_cast<uint16_t>( w._width ) << static_cast<uint16_t>( w._height );

    stream.put32( static_cast<uint32_t>( w._tiles.size() ) );
    for ( const Maps::Tiles & tile : w._tiles ) {
        stream << tile;
    }

    stream << w._heroes << w._castles << w._kingdoms;

    stream.put32( static_cast<uint32_t>( w._rumors.size() ) );
    for ( const std::string & rumor : w._rumors ) {
        stream << rumor;
    }

    stream.put32( static_cast<uint32_t>( w._eventsDate.size() ) );
    for ( const EventDate & event : w._eventsDate ) {
        stream << event;
    }

    const auto & captured = w._capturedObjects.records();
    stream.put32( static_cast<uint32_t>( captured.size() ) );
    for ( const auto & [index, object] : captured ) {
        stream << index << object;
    }

    stream << w._ultimateArtifact << w._day << w._week << w._month << w._heroIdAsWinCondition << w._heroIdAsLossCondition;

    stream.put32( static_cast<uint32_t>( w._mapActions.size() ) );
    for ( const auto & [index, list] : w._mapActions ) {
        stream << index << list;
    }

    return stream << w._mapObjects << w._mapSeed;
}

StreamBase & operator>>( StreamBase & stream, World & w )
{
    // Trades everything a world record holds between the two worlds.
    const auto swapSavedContents = []( World & first, World & second ) {
        std::swap( first._width, second._width );
        std::swap( first._height, second._height );
        first._tiles.swap( second._tiles );
        static_cast<VecHeroes &>( first._heroes ).swap( static_cast<VecHeroes &>( second._heroes ) );
        first._castles.swap( second._castles );
        std::swap( first._kingdoms, second._kingdoms );
        first._rumors.swap( second._rumors );
        first._eventsDate.swap( second._eventsDate );
        std::swap( first._capturedObjects, second._capturedObjects );
        std::swap( first._ultimateArtifact, second._ultimateArtifact );
        std::swap( first._day, second._day );
        std::swap( first._week, second._week );
        std::swap( first._month, second._month );
        std::swap( first._heroIdAsWinCondition, second._heroIdAsWinCondition );
        std::swap( first._heroIdAsLossCondition, second._heroIdAsLossCondition );
        first._mapActions.swap( second._mapActions );
        first._mapObjects.swap( second._mapObjects );
        std::swap( first._mapSeed, second._mapSeed );
    };

    // False when the record is refused; the world is then in no usable state.
    const auto readRecord = [&stream, &w]() -> bool {
        uint16_t savedWidth = 0;
        uint16_t savedHeight = 0;
        stream >> savedWidth >> savedHeight;
        if ( stream.fail() || savedWidth < smallestSavedMapSide || savedWidth > largestSavedMapSide || savedHeight < smallestSavedMapSide ||
             savedHeight > largestSavedMapSide ) {
            ERROR_LOG( "The saved world's size " << savedWidth << " x " << savedHeight << " is not a map size" );
            return false;
        }
        // The records that follow check their points against the map: its size comes first.
        w._width = savedWidth;
        w._height = savedHeight;

        const uint32_t tileCount = stream.get32();
        if ( static_cast<uint64_t>( tileCount ) != static_cast<uint64_t>( savedWidth ) * savedHeight ) {
            ERROR_LOG( "The saved world holds " << tileCount << " tiles for a map of " << savedWidth << " x " << savedHeight );
            return false;
        }
        if ( !savedCountFits( stream, tileCount, smallestSavedTileBytes, "tiles" ) ) {
            return false;
        }
        w._tiles.clear();
        w._tiles.resize( tileCount );
        for ( uint32_t i = 0; i < tileCount; ++i ) {
            stream >> w._tiles[i];
            if ( stream.fail() ) {
                return false;
            }
            if ( w._tiles[i].GetIndex() != static_cast<int32_t>( i ) ) {
                ERROR_LOG( "Saved tile " << i << " carries index " << w._tiles[i].GetIndex() );
                return false;
            }
        }

        // Kingdom lists name heroes and towns of the world: the pool and the towns come first.
        stream >> w._heroes;
        if ( stream.fail() ) {
            return false;
        }
        stream >> w._castles;
        if ( stream.fail() ) {
            return false;
        }
        stream >> w._kingdoms;
        if ( stream.fail() ) {
            return false;
        }

        const uint32_t rumorCount = stream.get32();
        if ( !savedCountFits( stream, rumorCount, smallestSavedRumorBytes, "rumours" ) ) {
            return false;
        }
        w._rumors.assign( rumorCount, std::string() );
        for ( std::string & rumor : w._rumors ) {
            stream >> rumor;
        }

        const uint32_t eventCount = stream.get32();
        if ( stream.fail() || !savedCountFits( stream, eventCount, smallestSavedEventBytes, "dated events" ) ) {
            return false;
        }
        w._eventsDate.assign( eventCount, EventDate() );
        for ( EventDate & event : w._eventsDate ) {
            stream >> event;
        }

        const uint32_t capturedCount = stream.get32();
        if ( stream.fail() || !savedCountFits( stream, capturedCount, smallestSavedCapturedBytes, "captured objects" ) ) {
            return false;
        }
        w._capturedObjects.clear();
        for ( uint32_t i = 0; i < capturedCount; ++i ) {
            int32_t index = -1;
            CapturedObject object;
            stream >> index >> object;
            if ( stream.fail() ) {
                return false;
            }
            if ( !Maps::isValidAbsIndex( index ) ) {
                ERROR_LOG( "Saved captured object at " << index << " lies outside the map" );
                return false;
            }
            // A second record of one index is dropped: the first stays.
            w._capturedObjects.records().emplace( index, object );
        }

        stream >> w._ultimateArtifact;
        if ( stream.fail() ) {
            return false;
        }
        // The puzzle picture and digging both go to this tile.
        const int32_t ultimateIndex = w._ultimateArtifact.getTileIndex();
        if ( ultimateIndex != -1 && !Maps::isValidAbsIndex( ultimateIndex ) ) {
            ERROR_LOG( "The saved ultimate artifact lies at " << ultimateIndex << ", outside the map" );
            return false;
        }

        stream >> w._day >> w._week >> w._month;
        if ( Game::GetLoadVersion() <= LAST_VERSION_WITH_SAVED_WEEKS ) {
            // The current and the next week's types; the week type is drawn again from the seed.
            for ( uint32_t skipped = 0; skipped < savedWeeksBytes / 4; ++skipped ) {
                stream.get32();
            }
        }

        stream >> w._heroIdAsWinCondition >> w._heroIdAsLossCondition;
        if ( stream.fail() ) {
            return false;
        }
        if ( !savedHeroIdInRange( w._heroIdAsWinCondition ) || !savedHeroIdInRange( w._heroIdAsLossCondition ) ) {
            ERROR_LOG( "The saved win and loss heroes " << w._heroIdAsWinCondition << " and " << w._heroIdAsLossCondition
                                                        << " are no hero ids" );
            return false;
        }

        const uint32_t actionListCount = stream.get32();
        if ( stream.fail() || !savedCountFits( stream, actionListCount, smallestSavedActionListBytes, "tile action lists" ) ) {
            return false;
        }
        w._mapActions.clear();
        for ( uint32_t i = 0; i < actionListCount; ++i ) {
            int32_t index = -1;
            ListActions list;
            stream >> index >> list;
            if ( stream.fail() ) {
                return false;
            }
            if ( !Maps::isValidAbsIndex( index ) ) {
                ERROR_LOG( "Saved tile actions at " << index << " lie outside the map" );
                return false;
            }
            // A second list of one index is dropped with its actions: the first stays.
            w._mapActions.emplace( index, std::move( list ) );
        }

        stream >> w._mapObjects;
        if ( stream.fail() || !savedMapObjectsInMap( w._mapObjects ) ) {
            return false;
        }

        stream >> w._mapSeed;
        if ( stream.fail() ) {
            return false;
        }

        return savedHeroesMatchTiles( w );
    };

    // The record is read into the running world itself, because the readers of kingdom
    // lists and towns look heroes, towns and tiles up through it. The game in play waits
    // aside, every object where it was, and comes back whole when the record is refused.
    // The teleport groups, pathfinders and regions are not part of a record and stay.
    // Fresh kingdoms, the spare world's and those the record is read into, shuffle their
    // puzzles, and the record then replaces what they drew. The generator is put back
    // afterwards, so that reading a world, refused or not, never changes what the game
    // draws next: a game saved and read back goes on exactly as it would have.
    const Rand::Generator generator = Rand::CurrentThreadRandomDevice();
    const std::unique_ptr<World> inPlay( new World() );
    swapSavedContents( w, *inPlay );

    const bool read = readRecord();
    Rand::CurrentThreadRandomDevice() = generator;
    if ( !read ) {
        stream.setfail( true );
        // What was read contradicts itself or is cut short: it goes with the spare world.
        swapSavedContents( w, *inPlay );
        w.rebuildFogCopy();
        return stream;
    }

    w.PostLoad( false );
    // The record holds no counter. The ids go on from where this program has them, as they
    // would in the game that was saved, and past every id of the world read, so that none
    // is handed out twice: a game saved and read back at once hands out the same ids as
    // the game played on, and a program that starts with the file takes the largest one.
    GameStatic::uniq = std::max( GameStatic::uniq, largestUidOfWorld( w ) );
    return stream;
}

ListActions * World::GetListActions( const int32_t index )
{
    const auto found = _mapActions.find( index );
    return found == _mapActions.end() ? nullptr : &found->second;
}
