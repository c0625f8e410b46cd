#include "world.h"

#include "maps.h"
#include "rand.h"

namespace {
    // Every tile of the object, keyed by its sprite index, in increasing index.
    std::map<uint8_t, MapsIndexes> groupBySpriteIndex( const MP2::MapObjectType objectType )
    {
        std::map<uint8_t, MapsIndexes> groups;
        for ( const int32_t index : Maps::GetObjectPositions( objectType, true ) ) {
            groups[world.GetTiles( index ).GetObjectSpriteIndex()].push_back( index );
        }
        return groups;
    }

    // The members of the entrance's group, in group order. The groups date from the
    // last regrouping, so a member that no longer lies on this map is left out.
    const MapsIndexes * teleportGroupOf( const std::map<uint8_t, MapsIndexes> & groups, const int32_t index )
    {
        const auto found = groups.find( world.GetTiles( index ).GetObjectSpriteIndex() );
        return found == groups.end() ? nullptr : &found->second;
    }

    int32_t randomEndPoint( const MapsIndexes & endPoints, const int32_t index )
    {
        if ( endPoints.empty() ) {
            return index;
        }
        return endPoints[Rand::Get( static_cast<uint32_t>( endPoints.size() - 1 ), 0 )];
    }
} // namespace

void World::ComputeTeleportGroups()
{
    _allTeleports = groupBySpriteIndex( MP2::OBJ_STONE_LITHS );
    _allWhirlpools = groupBySpriteIndex( MP2::OBJ_WHIRLPOOL );
}

MapsIndexes World::GetTeleportEndPoints( const int32_t index ) const
{
    MapsIndexes result;
    if ( !Maps::isValidAbsIndex( index ) || GetTiles( index ).GetObject( false ) != MP2::OBJ_STONE_LITHS ) {
        return result;
    }

    const MapsIndexes * group = teleportGroupOf( _allTeleports, index );
    if ( group == nullptr ) {
        return result;
    }

    // Land liths lead to land liths and water liths to water liths.
    const bool entranceOnWater = GetTiles( index ).isWater();
    for ( const int32_t member : *group ) {
        if ( member == index || !Maps::isValidAbsIndex( member ) ) {
            continue;
        }
        const Maps::Tiles & tile = GetTiles( member );
        if ( tile.GetHeroes() != nullptr || tile.isWater() != entranceOnWater ) {
            continue;
        }
        result.push_back( member );
    }
    return result;
}

MapsIndexes World::GetWhirlpoolEndPoints( const int32_t index ) const
{
    MapsIndexes result;
    if ( !Maps::isValidAbsIndex( index ) || GetTiles( index ).GetObject( false ) != MP2::OBJ_WHIRLPOOL ) {
        return result;
    }

    const MapsIndexes * group = teleportGroupOf( _allWhirlpools, index );
    if ( group == nullptr ) {
        return result;
    }

    // The tiles of one whirlpool share its unique id and never lead into each other.
    const uint32_t entranceUid = GetTiles( index ).GetObjectUID();
    for ( const int32_t member : *group ) {
        if ( !Maps::isValidAbsIndex( member ) ) {
            continue;
        }
        const Maps::Tiles & tile = GetTiles( member );
        if ( tile.GetObjectUID() == entranceUid || tile.GetHeroes() != nullptr ) {
            continue;
        }
        result.push_back( member );
    }
    return result;
}

int32_t World::NextTeleport( const int32_t index ) const
{
    return randomEndPoint( GetTeleportEndPoints( index ), index );
}

int32_t World::NextWhirlpool( const int32_t index ) const
{
    return randomEndPoint( GetWhirlpoolEndPoints( index ), index );
}
