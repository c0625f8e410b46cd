#include "ai.h"

namespace {
    std::vector<AI::HeroesActionCall> & aiHeroesActionCalls()
    {
        static std::vector<AI::HeroesActionCall> calls;
        return calls;
    }
} // namespace

void AI::HeroesAction( Heroes & hero, const int32_t index )
{
    aiHeroesActionCalls().push_back( { &hero, index } );
}

const std::vector<AI::HeroesActionCall> & AI::GetHeroesActionCalls()
{
    return aiHeroesActionCalls();
}

void AI::ClearHeroesActionCalls()
{
    aiHeroesActionCalls().clear();
}
