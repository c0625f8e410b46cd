#include "maps_tiles.h"

#include "world.h"

MP2::MapObjectType Maps::Tiles::GetObject( const bool ignoreObjectUnderHero ) const
{
    if ( ignoreObjectUnderHero || _mp2Object != MP2::OBJ_HEROES ) {
        return _mp2Object;
    }

    // The object under a hero is kept by the hero; until heroes stand on the map no hero
    // is found, which reads as no object.
    return MP2::OBJ_NONE;
}

void Maps::Tiles::SetObject( const MP2::MapObjectType object )
{
    _mp2Object = object;
}
