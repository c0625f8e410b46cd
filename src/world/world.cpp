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
