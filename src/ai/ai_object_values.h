// Whether a computer hero may and should visit an object now, and whether a town is
// worth a visit. Main thread only.
#pragma once

#include <cstdint>

class AIWorldPathfinder;
class Heroes;

bool HeroesValidObject( const Heroes & hero, int32_t index, const AIWorldPathfinder & pathfinder );
bool AIShouldVisitCastle( const Heroes & hero, int32_t index );
