#include "ai.h"
#include "ai_battle_planner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "artifact.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_target.h"
#include "battle_troop.h"
#include "heroes_base.h"
#include "monster.h"
#include "speed.h"
#include "spell.h"
#include "spell_storage.h"
#include "troop.h"

namespace {
    // Every value is in units of army strength; a spell is worth casting only when it
    // buys more than this share of the own strength, scaled by the own superiority.
    constexpr double thresholdShare = 0.04;


    bool isDisabled( const Battle::Unit & unit )
    {
        return unit.Modes( Battle::MASK_DISABLED );
    }

    // What one unit's part of a damage spell is worth, and whether that part would wipe out
    // the acting unit. A retreating commander counts whole creatures killed: it will not see
    // the wounded ones again.
    struct DamageWorth
    {
        double value;
        bool wipesOutActingUnit;
    };

    DamageWorth damageWorth( const Battle::Unit & target, const uint64_t baseDamage, const uint32_t power, const Spell & spell,
                             const Battle::Unit & actingUnit, const bool retreating )
    {
        const uint32_t resist = std::min<uint32_t>( target.GetMagicResist( spell, power ), 100 );
        const uint64_t damage = baseDamage * ( 100 - resist ) / 100;

        double value = 0;
        if ( retreating ) {
            value = target.HowManyWillKilled( damage ) * target.GetMonsterStrength( -1, -1 );
        }
        else {
            double share = std::min( static_cast<double>( damage ) / static_cast<double>( target.GetHitPoints() ), 1.0 );
            // Any damage wakes a disabled unit: a blow that does not destroy it frees it.
            if ( isDisabled( target ) ) {
                share = 2 * share - 1;
            }
            value = share * target.GetStrength();
        }

        const bool wipesOut =
            retreating && target.GetUID() == actingUnit.GetUID() && std::fabs( value - actingUnit.GetStrength() ) < AI::equalityMargin;
        return { value, wipesOut };
    }

    // The worth of the units a spell strikes: enemies count for it, the own side against it.
    // False when the blast would wipe out the acting unit of a retreating commander.
    bool areaWorth( const Battle::TargetsInfo & targets, const int ownColor, const uint64_t baseDamage, const uint32_t power,
                    const Spell & spell, const Battle::Unit & actingUnit, const bool retreating, double & total )
    {
        total = 0;
        for ( const Battle::TargetInfo & info : targets ) {
            if ( info.unit == nullptr ) {
                continue;
            }
            const DamageWorth worth = damageWorth( *info.unit, baseDamage, power, spell, actingUnit, retreating );
            if ( info.unit->GetCurrentColor() != ownColor ) {
                total += worth.value;
                continue;
            }
            if ( worth.wipesOutActingUnit ) {
                return false;
            }
            total -= worth.value;
        }
        return true;
    }

    uint32_t commanderPower( const HeroBase & commander )
    {
        return static_cast<uint32_t>( std::max( commander.GetPower(), 0 ) );
    }

    // A unit list's choice: the sum for a mass spell, else the unit of the strictly greatest value.
    void addToChoice( AI::SpellTargetValue & choice, const bool mass, const Battle::Unit & unit, const double value )
    {
        if ( mass ) {
            choice.value += value;
        }
        else if ( value > choice.value ) {
            choice.cell = unit.GetHeadIndex();
            choice.value = value;
        }
    }
} // namespace

double AI::ReduceEffectivenessByDistance( const Battle::Unit & unit )
{
    return Battle::Board::DistanceFromOriginX( unit.GetHeadIndex(), unit.isReflect() );
}

AI::SpellChoice AI::BattlePlanner::selectBestSpell( Battle::Arena & arena, const Battle::Unit & currentUnit, const bool retreating ) const
{
    SpellChoice best;
    if ( _commander == nullptr ) {
        return best;
    }

    const SpellStorage spells = _commander->GetSpells( -1 );
    const Battle::Units friendly( arena.getForce( _myColor ), true );
    const Battle::Units enemies( arena.getEnemyForce( _myColor ), true );

    // The stronger the own side, the more a spell must bring to be worth the turn. Against
    // many shooters any help counts sooner; with little mana left it must count more.
    double threshold = thresholdShare * _myArmyStrength * _myArmyStrength / _enemyArmyStrength;
    if ( _enemyShooterStr / _enemyArmyStrength > 0.5 ) {
        threshold /= 2;
    }
    if ( _commander->GetSpellPoints() * 2 < _commander->GetMaxSpellPoints() ) {
        threshold *= 2;
    }

    for ( const Spell & spell : spells ) {
        if ( !_commander->HaveSpellPoints( spell ) || !spell.isCombat() || ( retreating && !spell.isDamage() ) ) {
            continue;
        }

        SpellTargetValue found;
        if ( spell.isDamage() ) {
            found = spellDamageValue( spell, arena, currentUnit, friendly, enemies, retreating );
        }
        else if ( spell.isEffectDispel() ) {
            found = spellDispellValue( spell, friendly, enemies );
        }
        else if ( spell.isSummon() ) {
            found = spellSummonValue( spell, arena, _commander->GetColor() );
        }
        else if ( spell.isResurrect() ) {
            found = spellResurrectValue( spell, arena );
        }
        else if ( spell.isApplyToFriends() ) {
            found = spellEffectValue( spell, friendly );
        }
        else if ( spell.isApplyToEnemies() ) {
            found = spellEffectValue( spell, enemies );
        }
        else {
            continue;
        }

        bool taken = false;
        if ( retreating ) {
            // The last spell before fleeing: whatever it destroys is a gain, whatever it costs.
            taken = found.value > best.value;
        }
        else {
            // Expensive spells must bring more: the mana is gone for the rest of the battle.
            found.value /= std::sqrt( spell.SpellPoint( _commander ) / 3.0 );
            // Bringing back the dead is always worth it when nothing better is at hand.
            taken = found.value > best.value && ( spell.isResurrect() || found.value > threshold );
        }

        if ( taken ) {
            best.spellId = spell.GetID();
            best.cell = found.cell;
            best.value = found.value;
        }
    }

    return best;
}

AI::SpellTargetValue AI::BattlePlanner::spellDamageValue( const Spell & spell, Battle::Arena & arena, const Battle::Unit & currentUnit,
                                                          const Battle::Units & friendly, const Battle::Units & enemies,
                                                          const bool retreating ) const
{
    SpellTargetValue best;
    if ( _commander == nullptr || !spell.isDamage() ) {
        return best;
    }

    // No artifact, golem or elemental change: the valuation is a guide, not the cast.
    const uint32_t power = commanderPower( *_commander );
    const uint64_t baseDamage = static_cast<uint64_t>( power ) * spell.Damage();

    if ( spell.isSingleTarget() ) {
        for ( const Battle::Unit * enemy : enemies ) {
            const double value = damageWorth( *enemy, baseDamage, power, spell, currentUnit, retreating ).value;
            if ( value > best.value ) {
                best.cell = enemy->GetHeadIndex();
                best.value = value;
            }
        }
        return best;
    }

    if ( spell.isApplyWithoutFocusObject() ) {
        double total = 0;
        for ( const Battle::Unit * enemy : enemies ) {
            total += damageWorth( *enemy, baseDamage, power, spell, currentUnit, retreating ).value;
        }
        for ( const Battle::Unit * own : friendly ) {
            const DamageWorth worth = damageWorth( *own, baseDamage, power, spell, currentUnit, retreating );
            // A commander does not flee by blasting away the very unit it is fleeing with.
            if ( worth.wipesOutActingUnit ) {
                return {};
            }
            total -= worth.value;
        }
        if ( total > 0 ) {
            best.value = total;
        }
        return best;
    }

    // The target lists make the draws a cast would, so a battle fought again by the same
    // planner draws the same numbers: enemies and cells are asked in a fixed order.
    if ( spell.GetID() == Spell::CHAIN_LIGHTNING ) {
        for ( const Battle::Unit * enemy : enemies ) {
            if ( !enemy->AllowApplySpell( spell, _commander, nullptr, false ) ) {
                continue;
            }
            const Battle::TargetsInfo targets = arena.GetTargetsForSpells( _commander, spell, enemy->GetHeadIndex(), nullptr );
            double total = 0;
            if ( areaWorth( targets, _myColor, baseDamage, power, spell, currentUnit, retreating, total ) && total > best.value ) {
                best.cell = enemy->GetHeadIndex();
                best.value = total;
            }
        }
        return best;
    }

    for ( int32_t cell = 0; cell < Battle::Board::sizeInCells; ++cell ) {
        const Battle::TargetsInfo targets = arena.GetTargetsForSpells( _commander, spell, cell, nullptr );
        double total = 0;
        if ( areaWorth( targets, _myColor, baseDamage, power, spell, currentUnit, retreating, total ) && total > best.value ) {
            best.cell = cell;
            best.value = total;
        }
    }
    return best;
}

double AI::BattlePlanner::spellEffectValue( const Spell & spell, const Battle::Unit & target, const bool targetIsLast,
                                            const bool forDispel ) const
{
    const int spellId = spell.GetID();
    // Valuing an effect already in force (for a dispel) asks what it is worth, not whether it could be cast.
    if ( !forDispel ) {
        if ( isDisabled( target ) && spellId != Spell::ANTI_MAGIC ) {
            return 0;
        }
        if ( target.isUnderSpellEffect( spell ) || !target.AllowApplySpell( spell, _commander, nullptr, false ) ) {
            return 0;
        }
    }

    double ratio = 0;
    switch ( spellId ) {
        case Spell::HASTE:
        case Spell::MASS_HASTE:
            ratio = getSpellHasteRatio( target );
            break;
        case Spell::SLOW:
        case Spell::MASS_SLOW:
            ratio = getSpellSlowRatio( target );
            break;
        case Spell::BLIND:
            // Disabling the last enemy only hands it a free turn later: the battle does not move on.
            if ( targetIsLast ) {
                return 0;
            }
            ratio = 0.85;
            break;
        case Spell::BLESS:
        case Spell::MASS_BLESS:
            // Creatures that always strike for the same damage gain nothing from the best roll.
            if ( target.GetDamageMax() == target.GetDamageMin() ) {
                return 0;
            }
            ratio = target.Modes( Battle::SPELL_CURSE ) ? 0.3 : 0.15;
            break;
        case Spell::CURSE:
        case Spell::MASS_CURSE:
            ratio = target.Modes( Battle::SPELL_BLESS ) ? 0.3 : 0.15;
            break;
        case Spell::STONESKIN:
        case Spell::BLOOD_LUST:
            ratio = 0.1;
            break;
        case Spell::STEELSKIN:
            ratio = 0.2;
            break;
        case Spell::ANTI_MAGIC:
            if ( !target.Modes( Battle::MASK_GOOD_SPELLS ) && _enemySpellStrength > 200 ) {
                // A unit the commander could still raise is better left open to its own spells.
                bool canRaise = false;
                if ( _commander != nullptr ) {
                    for ( const Spell & own : _commander->GetSpells( -1 ) ) {
                        if ( own.isResurrect() && _commander->HaveSpellPoints( own ) &&
                             target.AllowApplySpell( own, _commander, nullptr, false ) ) {
                            canRaise = true;
                            break;
                        }
                    }
                }
                ratio = std::min( canRaise ? 0.15 : 0.9, _enemySpellStrength / 200 * 0.06 );
                // The protection also ends what already harms the unit.
                if ( target.Modes( Battle::MASK_BAD_SPELLS ) ) {
                    ratio *= 2;
                }
            }
            break;
        case Spell::BERSERKER:
            if ( targetIsLast ) {
                return 0;
            }
            ratio = 0.95;
            // A melee unit far from its own side has no one of its own to strike.
            if ( !target.isArchers() ) {
                ratio /= ReduceEffectivenessByDistance( target );
            }
            break;
        case Spell::PARALYZE:
            if ( targetIsLast ) {
                return 0;
            }
            ratio = 0.9;
            break;
        case Spell::HYPNOTIZE:
            if ( targetIsLast ) {
                return 0;
            }
            ratio = 1.5;
            break;
        case Spell::DISRUPTING_RAY:
            ratio = getSpellDisruptingRayRatio( target );
            break;
        case Spell::MIRROR_IMAGE:
            ratio = target.isArchers() ? 1.0 : ( target.isFlying() ? 0.55 : 0.33 );
            // An image of a slow unit dies before it strikes.
            if ( _enemyAverageSpeed > target.GetSpeed() ) {
                ratio /= 5;
            }
            break;
        default:
            // Dragon Slayer and the spells without a table value bring nothing the planner can weigh.
            return 0;
    }

    return ratio * target.GetStrength() * spellDurationMultiplier( target );
}

AI::SpellTargetValue AI::BattlePlanner::spellEffectValue( const Spell & spell, const Battle::Units & targets ) const
{
    SpellTargetValue best;
    const bool targetIsLast = targets.size() == 1;
    const bool mass = spell.isMassActions();
    for ( const Battle::Unit * target : targets ) {
        addToChoice( best, mass, *target, spellEffectValue( spell, *target, targetIsLast, false ) );
    }
    return best;
}

AI::SpellTargetValue AI::BattlePlanner::spellDispellValue( const Spell & spell, const Battle::Units & friendly,
                                                           const Battle::Units & enemies ) const
{
    SpellTargetValue best;
    const bool dispel = spell.GetID() == Spell::DISPEL_MAGIC || spell.GetID() == Spell::MASS_DISPEL;
    const bool mass = spell.isMassActions();

    // Own units gain what harms them; a dispel also takes away what helps them.
    for ( const Battle::Unit * unit : friendly ) {
        if ( !unit->Modes( Battle::MASK_SPELLS ) ) {
            continue;
        }
        double value = 0;
        for ( const Spell & effect : unit->getCurrentSpellEffects() ) {
            if ( effect.isApplyToEnemies() ) {
                value += spellEffectValue( effect, *unit, false, true );
            }
            else if ( dispel && effect.isApplyToFriends() ) {
                value -= spellEffectValue( effect, *unit, false, true );
            }
        }
        addToChoice( best, mass, *unit, value );
    }

    if ( !dispel ) {
        return best;
    }

    // Enemy units lose what helps them and are freed of what harms them.
    const bool targetIsLast = enemies.size() == 1;
    for ( const Battle::Unit * unit : enemies ) {
        if ( !unit->Modes( Battle::MASK_SPELLS ) ) {
            continue;
        }
        double value = 0;
        for ( const Spell & effect : unit->getCurrentSpellEffects() ) {
            const double effectValue = spellEffectValue( effect, *unit, targetIsLast, true );
            value += effect.isApplyToFriends() ? effectValue : -effectValue;
        }
        addToChoice( best, mass, *unit, value );
    }
    return best;
}

AI::SpellTargetValue AI::BattlePlanner::spellResurrectValue( const Spell & spell, const Battle::Arena & arena ) const
{
    SpellTargetValue best;
    const Battle::Board * board = Battle::Arena::GetBoard();
    if ( _commander == nullptr || board == nullptr ) {
        return best;
    }

    const uint32_t ankhFactor = _commander->hasArtifact( Artifact( Artifact::ANKH ) ) ? 2 : 1;
    const uint64_t points = static_cast<uint64_t>( spell.Resurrect() ) * ankhFactor * commanderPower( *_commander );
    // Creatures that stay after the battle are worth more to a side that is winning anyway.
    const bool lasting = _myArmyStrength > _enemyArmyStrength && spell.GetID() != Spell::RESURRECT;

    for ( const Battle::Unit * unit : arena.getForce( _myColor ) ) {
        if ( !unit->AllowApplySpell( spell, _commander, nullptr, false ) ) {
            continue;
        }
        // A corpse under a living unit cannot rise.
        if ( !unit->isValid() ) {
            const Battle::Cell * head = board->cellAt( unit->GetHeadIndex() );
            if ( head == nullptr || head->GetUnit() != nullptr ) {
                continue;
            }
        }
        const uint32_t creatureHitPoints = static_cast<const Monster &>( *unit ).GetHitPoints();
        double value =
            static_cast<double>( std::min( unit->GetMissingHitPoints(), points ) ) * unit->GetMonsterStrength( -1, -1 ) / creatureHitPoints;
        if ( lasting ) {
            value *= 1.5;
        }
        if ( value > best.value ) {
            best.cell = unit->GetHeadIndex();
            best.value = value;
        }
    }
    return best;
}

AI::SpellTargetValue AI::BattlePlanner::spellSummonValue( const Spell & spell, const Battle::Arena & arena, const int heroColor ) const
{
    if ( _commander == nullptr || !spell.isSummon() || arena.GetFreePositionNearHero( heroColor ) < 0 ) {
        return {};
    }

    uint32_t count = spell.ExtraValue() * commanderPower( *_commander );
    if ( _commander->hasArtifact( Artifact( Artifact::BOOK_OF_ELEMENTS ) ) ) {
        count *= 2;
    }

    const Troop elementals( Monster( spell ), count );
    double value = elementals.GetStrengthWithBonus( _commander->GetAttack(), _commander->GetDefense() );
    // A side far ahead needs no more creatures to win.
    if ( _myArmyStrength > 2 * _enemyArmyStrength ) {
        value /= 2;
    }
    return { -1, value };
}

double AI::BattlePlanner::getSpellHasteRatio( const Battle::Unit & target ) const
{
    const uint32_t speed = target.GetSpeed( false, true );
    double ratio = ( Speed::GetHasteSpeedFromSpell( static_cast<int>( speed ) ) - static_cast<int>( speed ) ) * 0.05;
    // Outpacing a faster enemy changes who strikes first.
    if ( _enemyAverageSpeed > speed ) {
        ratio *= 3;
    }
    if ( target.Modes( Battle::SPELL_SLOW ) ) {
        ratio *= 2;
    }
    else if ( target.isArchers() || _defensiveTactics ) {
        // Units that stay where they are have little use for speed.
        ratio /= 2;
    }
    return ratio;
}

double AI::BattlePlanner::getSpellSlowRatio( const Battle::Unit & target ) const
{
    // Shooters do not need to walk, and behind the walls the attackers must come anyway.
    if ( target.isArchers() || _attackingCastle ) {
        return 0.01;
    }

    const uint32_t speed = target.GetSpeed( false, true );
    double ratio = ( static_cast<int>( speed ) - Speed::GetSlowSpeedFromSpell( static_cast<int>( speed ) ) ) * 0.15;
    if ( _myArmyAverageSpeed > speed ) {
        ratio /= 3;
    }
    if ( target.Modes( Battle::SPELL_HASTE ) ) {
        ratio *= 2;
    }
    else if ( !target.isFlying() ) {
        // A walker that is still far away needs several turns to arrive anyway.
        ratio /= ReduceEffectivenessByDistance( target );
    }
    return ratio;
}

double AI::BattlePlanner::getSpellDisruptingRayRatio( const Battle::Unit & target ) const
{
    const int defense = target.GetDefense();
    if ( defense <= 1 ) {
        return 0;
    }

    const int reduction = static_cast<int>( Spell( Spell::DISRUPTING_RAY ).ExtraValue() );
    double ratio = reduction >= defense ? ( defense - 1 ) * 0.2 / reduction : 0.2;
    // A ray on a unit stronger than the whole own side cannot change its fate much.
    const double strength = target.GetStrength();
    if ( strength > _myArmyStrength ) {
        ratio *= _myArmyStrength / strength;
    }
    return ratio;
}

double AI::BattlePlanner::spellDurationMultiplier( const Battle::Unit & target ) const
{
    if ( _commander == nullptr ) {
        return 1;
    }

    const uint32_t hats = _commander->artifactCount( Artifact( Artifact::WIZARDS_HAT ) ) * Artifact( Artifact::WIZARDS_HAT ).ExtraValue();
    const uint32_t hourglasses =
        _commander->artifactCount( Artifact( Artifact::ENCHANTED_HOURGLASS ) ) * Artifact( Artifact::ENCHANTED_HOURGLASS ).ExtraValue();
    // An effect of one round ends before a unit that has acted can use it.
    if ( static_cast<int64_t>( _commander->GetPower() ) + hats + hourglasses <= 1 && target.Modes( Battle::MODE_MOVED ) ) {
        return 0;
    }
    return 1;
}
