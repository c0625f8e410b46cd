// TEMPORARY: stands in for the spell valuation until it lands; the commander casts nothing.
#include "ai_battle_planner.h"

AI::SpellChoice AI::BattlePlanner::selectBestSpell( Battle::Arena & /* arena */, const Battle::Unit & /* currentUnit */,
                                                    bool /* retreating */ ) const
{
    return {};
}

AI::SpellTargetValue AI::BattlePlanner::spellDamageValue( const Spell & /* spell */, Battle::Arena & /* arena */,
                                                          const Battle::Unit & /* currentUnit */, const Battle::Units & /* friendly */,
                                                          const Battle::Units & /* enemies */, bool /* retreating */ ) const
{
    return {};
}

double AI::BattlePlanner::spellEffectValue( const Spell & /* spell */, const Battle::Unit & /* target */, bool /* targetIsLast */,
                                            bool /* forDispel */ ) const
{
    return 0.0;
}

AI::SpellTargetValue AI::BattlePlanner::spellEffectValue( const Spell & /* spell */, const Battle::Units & /* targets */ ) const
{
    return {};
}

AI::SpellTargetValue AI::BattlePlanner::spellDispellValue( const Spell & /* spell */, const Battle::Units & /* friendly */,
                                                           const Battle::Units & /* enemies */ ) const
{
    return {};
}

AI::SpellTargetValue AI::BattlePlanner::spellResurrectValue( const Spell & /* spell */, const Battle::Arena & /* arena */ ) const
{
    return {};
}

AI::SpellTargetValue AI::BattlePlanner::spellSummonValue( const Spell & /* spell */, const Battle::Arena & /* arena */,
                                                          int /* heroColor */ ) const
{
    return {};
}

double AI::BattlePlanner::getSpellHasteRatio( const Battle::Unit & /* target */ ) const
{
    return 0.0;
}

double AI::BattlePlanner::getSpellSlowRatio( const Battle::Unit & /* target */ ) const
{
    return 0.0;
}

double AI::BattlePlanner::getSpellDisruptingRayRatio( const Battle::Unit & /* target */ ) const
{
    return 0.0;
}

double AI::BattlePlanner::spellDurationMultiplier( const Battle::Unit & /* target */ ) const
{
    return 0.0;
}

double AI::ReduceEffectivenessByDistance( const Battle::Unit & /* unit */ )
{
    return 0.0;
}
