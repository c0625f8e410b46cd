#include "world.h"

#include "castle.h"
#include "logging.h"
#include "maps_tiles.h"
#include "serialize.h"

namespace {
    bool isIndexOfWorldMap( const int32_t index )
    {
        return index >= 0 && index < world.getSize();
    }
} // namespace

void CapturedObjects::Set( const int32_t index, const int32_t objectType, const int32_t color )
{
    CapturedObject & object = _objects[index];
    if ( object.objCol.color != color && object.guardians.isValid() ) {
        object.guardians.Reset();
    }
    object.objCol.objectType = objectType;
    object.objCol.color = color;
}

int32_t CapturedObjects::GetColor( const int32_t index ) const
{
    const auto found = _objects.find( index );
    return found == _objects.end() ? 0 : found->second.objCol.color;
}

uint32_t CapturedObjects::GetCount( const int32_t objectType, const int32_t color ) const
{
    uint32_t count = 0;
    for ( const auto & [index, object] : _objects ) {
        if ( isIndexOfWorldMap( index ) && object.objCol.objectType == objectType && object.objCol.color == color ) {
            ++count;
        }
    }
    return count;
}
