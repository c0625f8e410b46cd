#include <cstdint>
#include <vector>

#include "ai.h"

namespace {
    std::vector<AI::HeroesActionCall> & heroesActionCalls()
    {
        static std::vector<AI::HeroesActionCall> calls;
        return calls;
    }
} // namespace

void AI::HeroesAction( Heroes & hero, const int32_t index )
{
    heroesActionCalls().push_back( { &hero, index } );
}

const std::vector<AI::HeroesActionCall> & AI::GetHeroesActionCalls()
{
    return heroesActionCalls();
}

void AI::ClearHeroesActionCalls()
{
    heroesActionCalls().clear();
}
