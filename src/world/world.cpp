#include "world.h"

#include <utility>

#include "ai.h"
#include "color.h"
#include "logging.h"
#include "maps_fileinfo.h"
#include "mp2_records.h"
#include "players.h"
#include "rand.h"
#include "serialize.h"
#include "settings.h"

namespace GameStatic {
    // The map loader sets it from the map file; ids handed out later follow on from there.
    uint32_t uniq = 0;
} // namespace GameStatic

World & world = World::Get();

World & World::Get()
{
    static World instance;
    return instance;
}

World::World() = default;

World::~World()
{
    Reset();
}

void World::Reset()
{
    _width = 0;
    _height = 0;
    _tiles.clear();
    rebuildFogCopy();
    _kingdoms.clear();
    _eventsDate.clear();
    _rumors.clear();
    _castles.Clear();
    _heroes.clear();
    _capturedObjects.clear();
    _mapActions.clear();
    _mapObjects.clear();
    _ultimateArtifact.Reset();
    _day = 0;
    _week = 0;
    _month = 0;
    _heroIdAsWinCondition = NO_HERO;
    _heroIdAsLossCondition = NO_HERO;
    _mapSeed = 0;
}

void World::Defaults()
{
    _kingdoms.Init();
    _mapSeed = Rand::Get( 0xFFFFFFFF, 0 );
    _heroes.Init();
    _castles.Init();
}

void World::InitKingdoms()
{
    _kingdoms.Init();
}

void World::NewMaps( const int32_t width, const int32_t height )
{
    Reset();

    if ( width <= 0 || height <= 0 ) {
        ERROR_LOG( "Invalid map size " << width << " x " << height );
        return;
    }

    _width = width;
    _height = height;

    Maps::FileInfo info;
    info.width = static_cast<uint16_t>( width );
    info.height = static_cast<uint16_t>( height );
    Settings & conf = Settings::Get();
    if ( conf.isBrannockSupported() ) {
        info.version = 1;
    }
    conf.SetCurrentFileInfo( info );

    _kingdoms.Init();
    _mapSeed = Rand::Get( 0xFFFFFFFF, 0 );
    _heroes.Init();
    _castles.Init();

    _tiles.resize( static_cast<size_t>( width ) * static_cast<size_t>( height ) );
    for ( size_t i = 0; i < _tiles.size(); ++i ) {
        // Open water: each tile draws its ground picture and then its mirror shape.
        MP2::mp2tile_t mp2tile;
        mp2tile.groundSprite = static_cast<uint16_t>( Rand::Get( 16, 19 ) );
        mp2tile.flipFlags = static_cast<uint8_t>( Rand::Get( 0, 3 ) );
        _tiles[i].Init( static_cast<int32_t>( i ), mp2tile );
    }
    rebuildFogCopy();
}

const Castle * World::getCastleEntrance( const norvane::Point & point ) const
{
    return isValidCastleEntrance( point ) ? _castles.Get( point ) : nullptr;
}

Castle * World::getCastleEntrance( const norvane::Point & point )
{
    return isValidCastleEntrance( point ) ? _castles.Get( point ) : nullptr;
}

bool World::isValidCastleEntrance( const norvane::Point & point ) const
{
    return Maps::isValidAbsPoint( point.x, point.y ) && GetTiles( point.x, point.y ).GetObject( false ) == MP2::OBJ_CASTLE;
}

std::pair<Heroes *, Heroes *> World::GetHeroes( const Castle & castle ) const
{
    return { _heroes.GetGuest( castle ), _heroes.GetGuard( castle ) };
}

void World::ClearFog( const int color ) const
{
    const int friends = Players::GetPlayerFriends( color );
    _castles.Scoute( friends );
    _heroes.Scoute( friends );
    // One colour at a time: the fog is cleared for the friends of the colour given, and a
    // mask of several colours names no player, so it would clear nothing.
    for ( const int friendColor : Colors( friends ) ) {
        _capturedObjects.ClearFog( friendColor );
    }
}

uint32_t World::GetUniq()
{
    return ++GameStatic::uniq;
}

uint32_t World::GetWeekSeed() const
{
    // Hash-combine, in unsigned 32-bit arithmetic that wraps.
    const uint32_t seed = _mapSeed;
    return seed ^ ( _week + 0x9E3779B9u + ( seed << 6 ) + ( seed >> 2 ) );
}

uint32_t World::GetDay() const
{
    return ( _day % 7 == 0 ) ? 7 : _day % 7;
}

uint32_t World::GetWeek() const
{
    return ( _week % 4 == 0 ) ? 4 : _week % 4;
}

bool World::BeginWeek() const
{
    return _day % 7 == 1;
}

bool World::BeginMonth() const
{
    return _week % 4 == 1 && _day % 7 == 1;
}

bool World::LastDay() const
{
    return _day % 7 == 0;
}

bool World::FirstWeek() const
{
    return _week % 4 == 1;
}

bool World::LastWeek() const
{
    return _week % 4 == 0;
}

void World::SetCalendar( const uint32_t day, const uint32_t week, const uint32_t month )
{
    _day = day;
    _week = week;
    _month = month;
}

namespace {
    // The week last drawn, with the counter and the seed it was drawn for. It outlives
    // resets and loads: a different week or seed draws again.
    struct WeekTypeCache
    {
        bool filled{ false };
        uint32_t week{ 0 };
        uint32_t seed{ 0 };
        Week type;
    };

    WeekTypeCache & weekTypeCache()
    {
        static WeekTypeCache cache;
        return cache;
    }
} // namespace

const Week & World::GetWeekType() const
{
    WeekTypeCache & cache = weekTypeCache();
    const uint32_t seed = GetWeekSeed();
    if ( !cache.filled || cache.week != _week || cache.seed != seed ) {
        cache.type = Week::RandomWeek( _month, _week, _week % 4 == 1, seed );
        cache.week = _week;
        cache.seed = seed;
        cache.filled = true;
    }
    return cache.type;
}

uint32_t World::CountObeliskOnMaps() const
{
    uint32_t count = 0;
    for ( const Maps::Tiles & tile : _tiles ) {
        if ( tile.GetObject( false ) == MP2::OBJ_OBELISK ) {
            ++count;
        }
    }
    // The puzzle divides by the number of obelisks.
    return count > 0 ? count : 6;
}

void World::ActionForMagellanMaps( const int color )
{
    const int friendColors = Players::GetPlayerFriends( color );
    for ( Maps::Tiles & tile : _tiles ) {
        if ( tile.isWater() ) {
            tile.ClearFog( friendColors );
        }
    }
}

MapEvent * World::GetMapEvent( const norvane::Point & point )
{
    // Signs and sphinxes may stand at a point too: only an event is an event.
    for ( MapObjectSimple * object : _mapObjects.get( point ) ) {
        MapEvent * event = asMapEvent( object );
        if ( event != nullptr ) {
            return event;
        }
    }
    return nullptr;
}

MapObjectSimple * World::GetMapObject( const uint32_t uid )
{
    return uid == 0 ? nullptr : _mapObjects.get( uid );
}

void World::RemoveMapObject( const MapObjectSimple * object )
{
    if ( object != nullptr ) {
        _mapObjects.remove( object->GetUID() );
    }
}

void World::resetPathfinder()
{
    _pathfinder.reset();
    AI::Get().resetPathfinder();
}

bool EventDate::isAllow( const int color, const uint32_t date ) const
{
    const bool dayMatches = ( date == first ) || ( subsequent != 0 && first < date && ( date - first ) % subsequent == 0 );
    return dayMatches && ( color & colors ) != 0;
}

StreamBase & operator<<( StreamBase & stream, const EventDate & event )
{
    // The flag comes right after the resources, unlike the order in memory.
    return stream << event.resource << event.computer << event.first << event.subsequent << event.colors << event.message << event.title;
}

StreamBase & operator>>( StreamBase & stream, EventDate & event )
{
    return stream >> event.resource >> event.computer >> event.first >> event.subsequent >> event.colors >> event.message >> event.title;
}
