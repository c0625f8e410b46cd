// TEMPORARY stand-ins for functions built elsewhere in the same issue; removed at merge.
#include "ai_castle.h"

void AI::ReinforceHeroInCastle( Heroes & /* hero */, Castle & /* castle */, const Funds & /* budget */ ) {}
