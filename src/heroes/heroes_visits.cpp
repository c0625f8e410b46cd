// Hero visits and turn state. A first cut that the full visits replace: what recruiting,
// creating and freeing heroes need.
#include <algorithm>

#include "heroes.h"
#include "maps_tiles.h"
#include "world.h"

void Heroes::SetVisited( const int32_t tileIndex, const Visit::type_t /* type */ )
{
    if ( !Maps::isValidAbsIndex( tileIndex ) ) {
        return;
    }
    const IndexObject visit( tileIndex, world.GetTiles( tileIndex ).GetObject( false ) );
    if ( std::find( _visitedObjects.begin(), _visitedObjects.end(), visit ) == _visitedObjects.end() ) {
        _visitedObjects.push_front( visit );
    }
}

void Heroes::ActionAfterBattle()
{
    SetModes( ACTED );
}

void Heroes::ActionPreBattle() {}

void Heroes::SetMove( const bool enable )
{
    if ( enable ) {
        ResetModes( SLEEPING );
        SetModes( MOVE_ENABLED );
    }
    else {
        ResetModes( MOVE_ENABLED );
    }
}

Castle * Heroes::inCastle() const
{
    return nullptr;
}

bool Heroes::PickupArtifact( const Artifact & artifact )
{
    return _bagArtifacts.PushArtifact( artifact );
}
