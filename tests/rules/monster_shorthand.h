// One-letter names of the monsters that the army tables of the rules tests use
// most, so that a row of slots reads as { { P, 5 }, { A, 5 } }.
#pragma once

#include "monster.h"

namespace monster_shorthand {
    constexpr int P = Monster::PEASANT;
    constexpr int A = Monster::ARCHER;
    constexpr int R = Monster::RANGER;
    constexpr int G = Monster::GOBLIN;
} // namespace monster_shorthand
