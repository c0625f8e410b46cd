// Town development and the troops of computer kingdoms. Main thread only.
#pragma once

class Castle;
class Funds;
class Heroes;

namespace AI {
    // Equips the hero standing in the town (spell book, upgrades, recruits, the best troops) within the budget.
    void ReinforceHeroInCastle( Heroes & hero, Castle & castle, const Funds & budget );
} // namespace AI
