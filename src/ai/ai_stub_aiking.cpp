// TEMPORARY stand-ins for functions built elsewhere in the same issue; removed at merge.
#include "ai_castle.h"
#include "ai_hero_move.h"

void AI::HeroesMove( Heroes & /* hero */ ) {}

void AI::ReinforceHeroInCastle( Heroes & /* hero */, Castle & /* castle */, const Funds & /* budget */ ) {}
