#include "world.h"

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

uint32_t World::GetUniq()
{
    return ++GameStatic::uniq;
}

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
