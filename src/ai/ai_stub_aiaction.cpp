// Stand-ins for what another part of the computer opponent provides; removed when it does.
#include "ai_hero_move.h"

int AIGetAllianceColors()
{
    return 0;
}

bool AIHeroesShowAnimation( const Heroes & /* hero */, const uint32_t /* observerColours */ )
{
    return false;
}
