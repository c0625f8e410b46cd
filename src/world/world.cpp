#include "world.h"

#include <utility>

#include "ai.h"
#include "logging.h"
#include "rand.h"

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
    _kingdoms.clear();
    _eventsDate.clear();
    _rumors.clear();
    _castles.Clear();
    _heroes.clear();
    _capturedObjects.clear();
    _mapObjects.clear();
    _ultimateArtifact.Reset();
    _day = 0;
    _week = 0;
    _month = 0;
    _heroIdAsWinCondition = NO_HERO;
    _heroIdAsLossCondition = NO_HERO;
    _mapSeed = 0;
}

void World::InitKingdoms()
{
    _kingdoms.Init();
}

uint32_t World::GetUniq()
{
    return ++GameStatic::uniq;
}

void World::resetPathfinder()
{
    _pathfinder.reset();
    AI::Get().resetPathfinder();
}
