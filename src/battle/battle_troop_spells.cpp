/*
 * Decides whether a spell may touch a battle unit and then carries it out as damage, healing or a
 * lasting effect. ApplySpell is the way in: it asks AllowApplySpell first and then hands over to
 * one of three actions, according to the kind of spell. A lasting effect lives in two places, a
 * bit in the unit's modes and a timed entry in _affected, and addEffect and removeEffect change
 * both together. Damage ends in ApplyDamage and raising the dead in Resurrect, so hit points,
 * count and dead count are kept there. The remaining queries read the same flags, for resistance,
 * for effects already present and for listing them.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "army.h"
#include "artifact.h"
#include "battle_arena.h"
#include "battle_grave.h"
#include "battle_interface.h"
#include "battle_troop.h"
#include "heroes_base.h"
#include "monster.h"
#include "monster_info.h"
#include "rand.h"
#include "spell.h"
#include "spell_formulas.h"
#include "tools.h"
#include "translations.h"

namespace {
    // Blood Lust lasts this many rounds whoever casts it.
    constexpr uint32_t bloodLustDuration = 3;

    // The artifact that keeps a spell off every unit of its carrier's army.
    int protectingArtifact( const int spellId )
    {
        switch ( spellId ) {
            case Spell::BLIND:
                return Artifact::SEEING_EYE_PENDANT;
            case Spell::CURSE:
            case Spell::MASS_CURSE:
                return Artifact::HOLY_PENDANT;
            case Spell::HOLY_WORD:
            case Spell::HOLY_SHOUT:
                return Artifact::PENDANT_OF_DEATH;
            // Mass Dispel goes through the wand.
            case Spell::DISPEL_MAGIC:
                return Artifact::WAND_OF_NEGATION;
            case Spell::BERSERKER:
                return Artifact::SERENITY_PENDANT;
            case Spell::PARALYZE:
                return Artifact::KINETIC_PENDANT;
            case Spell::HYPNOTIZE:
                return Artifact::PENDANT_OF_FREE_WILL;
            case Spell::DEATH_RIPPLE:
            case Spell::DEATH_WAVE:
                return Artifact::PENDANT_OF_LIFE;
            // AllowApplySpell still builds an Artifact from this value and asks the commander for
            // it, so a spell without a guard passes only while no hero counts as carrying UNKNOWN.
            default:
                return Artifact::UNKNOWN;
        }
    }

    bool carries( const HeroBase * hero, const int artifactId )
    {
        // No hero means nothing carried, so callers may pass the commander of an army that has
        // none.
        return hero != nullptr && hero->hasArtifact( Artifact( artifactId ) );
    }

    uint64_t raisedByPercent( const uint64_t damage, const int artifactId )
    {
        // Multiplied before dividing, so only the added part is rounded down: 25 raised by 50
        // percent gains 1250 / 100 = 12 and becomes 37.
        return damage + damage * Artifact( artifactId ).ExtraValue() / 100;
    }

    uint64_t loweredByPercent( const uint64_t damage, const int artifactId )
    {
        // The part taken off is rounded down, so the result rounds up: 25 lowered by 50 percent
        // loses 12 and leaves 13. The percentage must not exceed 100, or the unsigned subtraction
        // would wrap to a huge damage.
        return damage - damage * Artifact( artifactId ).ExtraValue() / 100;
    }

    // The artifacts of the caster and of the defending commander, each step taken on the
    // result of the one before.
    uint64_t damageWithArtifacts( uint64_t damage, const int spellId, const HeroBase & caster, const HeroBase * defender )
    {
        // The order of the steps shows in the rounding. With a cloak worth 50 percent, 25 damage
        // drops to 13 and the opposite heart then doubles it to 26; doubling first would give 50
        // and then 25.
        switch ( spellId ) {
            case Spell::FIREBALL:
            case Spell::FIREBLAST:
                if ( carries( &caster, Artifact::EVERHOT_LAVA_ROCK ) ) {
                    damage = raisedByPercent( damage, Artifact::EVERHOT_LAVA_ROCK );
                }
                if ( carries( defender, Artifact::FIRE_CLOAK ) ) {
                    damage = loweredByPercent( damage, Artifact::FIRE_CLOAK );
                }
                if ( carries( defender, Artifact::HEART_OF_FIRE ) ) {
                    damage = loweredByPercent( damage, Artifact::HEART_OF_FIRE );
                }
                // The two hearts mirror each other: each lowers its own element and doubles the
                // other. A defender with both gets the reduction and then the doubling.
                if ( carries( defender, Artifact::HEART_OF_ICE ) ) {
                    damage *= 2;
                }
                break;
            case Spell::LIGHTNING_BOLT:
            case Spell::CHAIN_LIGHTNING:
                if ( carries( &caster, Artifact::LIGHTNING_ROD ) ) {
                    damage = raisedByPercent( damage, Artifact::LIGHTNING_ROD );
                }
                if ( carries( defender, Artifact::LIGHTNING_HELM ) ) {
                    damage = loweredByPercent( damage, Artifact::LIGHTNING_HELM );
                }
                break;
            case Spell::ARMAGEDDON:
            case Spell::ELEMENTAL_STORM:
                // Only the defender's side counts for these two spells; nothing the caster carries
                // changes them here.
                if ( carries( defender, Artifact::BROACH_OF_SHIELDING ) ) {
                    damage /= 2;
                }
                break;
            case Spell::COLD_RAY:
            case Spell::COLD_RING:
                if ( carries( &caster, Artifact::EVERCOLD_ICICLE ) ) {
                    damage = raisedByPercent( damage, Artifact::EVERCOLD_ICICLE );
                }
                if ( carries( defender, Artifact::ICE_CLOAK ) ) {
                    damage = loweredByPercent( damage, Artifact::ICE_CLOAK );
                }
                if ( carries( defender, Artifact::HEART_OF_ICE ) ) {
                    damage = loweredByPercent( damage, Artifact::HEART_OF_ICE );
                }
                if ( carries( defender, Artifact::HEART_OF_FIRE ) ) {
                    damage *= 2;
                }
                break;
            default:
                break;
        }
        return damage;
    }

    // Golems shrug off half of the elements; each elemental takes double from its opposite.
    uint64_t damageByMonster( const uint64_t damage, const int spellId, const int monsterId )
    {
        switch ( monsterId ) {
            case Monster::IRON_GOLEM:
            case Monster::STEEL_GOLEM:
                switch ( spellId ) {
                    case Spell::FIREBALL:
                    case Spell::FIREBLAST:
                    case Spell::LIGHTNING_BOLT:
                    case Spell::CHAIN_LIGHTNING:
                    case Spell::ARMAGEDDON:
                    case Spell::ELEMENTAL_STORM:
                    case Spell::COLD_RAY:
                    case Spell::COLD_RING:
                        // An odd damage loses its half point: 75 becomes 37.
                        return damage / 2;
                    default:
                        return damage;
                }
            case Monster::AIR_ELEMENTAL:
                // Armageddon is in none of the elemental cases, so elementals take it unchanged,
                // while the golems above halve it.
                return spellId == Spell::LIGHTNING_BOLT || spellId == Spell::CHAIN_LIGHTNING || spellId == Spell::ELEMENTAL_STORM
                           ? damage * 2
                           : damage;
            case Monster::FIRE_ELEMENTAL:
                return spellId == Spell::COLD_RAY || spellId == Spell::COLD_RING ? damage * 2 : damage;
            case Monster::WATER_ELEMENTAL:
                return spellId == Spell::FIREBALL || spellId == Spell::FIREBLAST ? damage * 2 : damage;
            default:
                return damage;
        }
    }

    uint32_t heroPower( const HeroBase & hero )
    {
        // A negative power has to stop at 0 before the cast: -1 would turn into 4294967295 and
        // then serve as a damage multiplier or a duration.
        return static_cast<uint32_t>( std::max( hero.GetPower(), 0 ) );
    }

    uint32_t saturated( const uint64_t value )
    {
        // Caps instead of cutting off the upper bits, which would turn 2^32 rounds into 0.
        return static_cast<uint32_t>( std::min<uint64_t>( value, std::numeric_limits<uint32_t>::max() ) );
    }
} // namespace

// Changes nothing on the unit, so it can be asked for planning as well as before a cast. The
// message is optional and is filled only when an artifact is the reason for the refusal; the other
// refusals leave it as it was.
bool Battle::Unit::AllowApplySpell( const Spell & spell, const HeroBase * hero, std::string * message, const bool forAllies ) const
{
    if ( Modes( MODE_IS_MIRROR_IMAGE ) && ( spell.GetID() == Spell::ANTI_MAGIC || spell.GetID() == Spell::MIRROR_IMAGE ) ) {
        return false;
    }
    // A unit has one image at a time; the flag on the original blocks a second one.
    if ( Modes( MODE_HAS_MIRROR_IMAGE ) && spell.GetID() == Spell::MIRROR_IMAGE ) {
        return false;
    }

    // The army's colour decides, so a hypnotized or berserk unit keeps its side for spells.
    if ( hero != nullptr ) {
        // The side is checked only when a hero casts. A spell cast by a creature comes with a null
        // hero and skips both colour tests.
        if ( spell.isApplyToFriends() && GetColor() != hero->GetColor() ) {
            return false;
        }
        // forAllies lifts this test alone; a spell meant for friends is still refused on the other
        // side.
        if ( spell.isApplyToEnemies() && GetColor() == hero->GetColor() && !forAllies ) {
            return false;
        }
    }

    // Has to be tested here because spellResistance, called below, does not look at this flag. It
    // turns away helpful spells too.
    if ( Modes( SPELL_ANTI_MAGIC ) ) {
        return false;
    }

    // Only Hypnotize's resistance depends on the caster's power, and the power reads the
    // caster's whole bag: spell choices ask this of every unit for every spell.
    const uint32_t power = hero != nullptr && spell.GetID() == Spell::HYPNOTIZE ? heroPower( *hero ) : 0;
    // Only full resistance refuses the spell. A lower value is not drawn against here or in
    // ApplySpell: a unit with 20 percent resistance passes this test.
    if ( spellResistance( spell, power ) > 99 ) {
        return false;
    }

    const HeroBase * commander = GetCommander();
    if ( commander == nullptr ) {
        return true;
    }

    // The commander of the target is asked, whoever casts, so the artifact also keeps its owner's
    // own spell of that kind off the army.
    const Artifact guard( protectingArtifact( spell.GetID() ) );
    if ( !commander->hasArtifact( guard ) ) {
        return true;
    }
    if ( message != nullptr ) {
        *message = Translation::gettext( "The %{artifact} artifact is in effect for this battle, disabling %{spell} spell." );
        // Filled in after translation, so a translated sentence has to keep both markers
        // unchanged.
        StringReplace( *message, "%{artifact}", guard.GetName() );
        StringReplace( *message, "%{spell}", spell.GetName() );
    }
    return false;
}

// The target is both input and output: for Chain Lightning its damage field arrives holding the
// jump number and leaves holding the damage dealt. A false result means neither the unit nor the
// target was touched. True means the spell was let through, even if its damage then came out as 0.
bool Battle::Unit::ApplySpell( const Spell & spell, const HeroBase * hero, TargetInfo & target )
{
    // The chain of lightning may jump to the caster's own units.
    if ( !AllowApplySpell( spell, hero, nullptr, spell.GetID() == Spell::CHAIN_LIGHTNING ) ) {
        return false;
    }

    // A creature casts as a caster of power 3.
    const uint32_t power = hero != nullptr ? heroPower( *hero ) : 3;

    if ( spell.isDamage() ) {
        SpellApplyDamage( spell, power, hero, target );
    }
    else if ( spell.isRestore() ) {
        SpellRestoreAction( spell, power, hero );
    }
    else {
        // Takes whatever is neither damage nor restoration, including spells that SpellModesAction
        // has no case for, which then change nothing. The power passed here becomes the base
        // duration in rounds.
        SpellModesAction( spell, power, hero );
    }
    return true;
}

void Battle::Unit::SpellApplyDamage( const Spell & spell, const uint32_t spellPower, const HeroBase * hero, TargetInfo & target )
{
    const int spellId = spell.GetID();
    // Widened before multiplying, so a great power cannot overflow 32 bits. A spell worth 25 cast
    // by a creature gives 25 * 3 = 75, which a golem then halves to 37.
    uint64_t damage = static_cast<uint64_t>( spell.Damage() ) * spellPower;
    damage = damageByMonster( damage, spellId, GetID() );

    // Both heroes' artifacts are weighed only when a hero casts; for a creature's spell the damage
    // stays as the monster type left it.
    if ( hero != nullptr ) {
        damage = damageWithArtifacts( damage, spellId, *hero, GetCommander() );

        // Each jump of the chain strikes with half the force of the one before.
        if ( spellId == Spell::CHAIN_LIGHTNING ) {
            // Read before the field is overwritten below. The jump numbers 1, 2 and 3 turn 200
            // into 100, 50 and 25; any other number, such as 0 for the first unit struck, leaves
            // the full force.
            switch ( target.damage ) {
                case 1:
                    damage /= 2;
                    break;
                case 2:
                    damage /= 4;
                    break;
                case 3:
                    damage /= 8;
                    break;
                default:
                    break;
            }
        }
    }

    // A caster with power 0 ends here, with the target's fields left as they came in.
    if ( damage == 0 ) {
        return;
    }

    // This is the strength of the blow, not the hit points lost, so it may be larger than what the
    // unit had left. ApplyDamage also wakes a blinded, paralyzed or petrified unit.
    target.damage = damage;
    target.killed = ApplyDamage( damage );
}

void Battle::Unit::SpellRestoreAction( const Spell & spell, const uint32_t spellPower, const HeroBase * hero )
{
    switch ( spell.GetID() ) {
        case Spell::CURE:
        case Spell::MASS_CURE: {
            // Only harmful effects are lifted; helpful ones such as Bless stay, unlike under
            // Dispel Magic.
            const uint32_t harmful = GetModes() & MASK_BAD_SPELLS;
            if ( harmful != 0 ) {
                ResetModes( harmful );
                _affected.RemoveMode( harmful );
            }

            // Cure heals wounds; it never brings back the dead.
            const uint64_t full = static_cast<uint64_t>( GetCount() ) * Monster::GetHitPoints();
            // The test keeps full - _hitPoints from wrapping below zero. Comparing the healing
            // with the missing points also avoids a sum that could overflow: three creatures of 25
            // have 75 in full, so at 60 a healing of 10 gives 70 and one of 50 stops at 75.
            if ( _hitPoints < full ) {
                const uint64_t healed = static_cast<uint64_t>( spell.Restore() ) * spellPower;
                _hitPoints = healed < full - _hitPoints ? _hitPoints + healed : full;
            }
            break;
        }
        case Spell::RESURRECT:
        case Spell::RESURRECT_TRUE:
        case Spell::ANIMATE_DEAD: {
            // Must be asked before Resurrect raises the count. Otherwise the fallen unit would
            // look alive and stay listed in the graveyard while standing on the board again.
            if ( !isValid() ) {
                Graveyard * graveyard = Arena::GetGraveyard();
                if ( graveyard != nullptr ) {
                    graveyard->RemoveTroop( *this );
                }
            }

            // The creatures Resurrect brings back fall again when the battle ends.
            const uint32_t points = norvane::getResurrectPoints( spell, spellPower, hero );
            // Without overflow the count stops at the initial one. The last argument leaves
            // _deadCount alone for Resurrect. Take 4 left of 10, at 25 hit points each and 6 dead:
            // 100 points add 4 creatures, and the dead count drops to 2 for the other two spells
            // but stays 6 for Resurrect.
            const uint32_t added = Resurrect( points, false, spell.GetID() == Spell::RESURRECT );

            // Back on the cells it died on.
            const Position position = _position;
            // The argument is a copy, so it does not refer to the unit's own _position while the
            // position is being set.
            SetPosition( position );

            // A battle may run without an interface; the unit is raised all the same and only the
            // message is left out.
            if ( Interface * screen = Arena::GetInterface(); screen != nullptr ) {
                std::string status( Translation::gettext( "%{count} %{name} rise(s) from the dead!" ) );
                // The count is unsigned, so it is capped at the largest int before the cast; a
                // larger value could show as negative.
                StringReplace( status, "%{count}", static_cast<int>( std::min<uint32_t>( added, 0x7FFFFFFF ) ) );
                StringReplace( status, "%{name}", GetName() );
                screen->SetStatus( status, true );
            }
            break;
        }
        default:
            break;
    }
}

// Arrives with the caster's power as the duration in rounds, which artifacts may lengthen before
// the effect is set.
void Battle::Unit::SpellModesAction( const Spell & spell, uint32_t duration, const HeroBase * hero )
{
    // Each kind of these artifacts counts once, however many copies the hero carries.
    if ( hero != nullptr ) {
        const Artifact hat( Artifact::WIZARDS_HAT );
        const Artifact hourglass( Artifact::ENCHANTED_HOURGLASS );
        // Each kind adds its artifactCount times its ExtraValue. With power 5 and one hat worth 10
        // the effect lasts 15 rounds, and a count of 2 would make it 25. The products are 64 bits
        // wide, so the sum does not wrap before it is capped.
        const uint64_t extra = static_cast<uint64_t>( hero->artifactCount( hat ) ) * hat.ExtraValue() +
                               static_cast<uint64_t>( hero->artifactCount( hourglass ) ) * hourglass.ExtraValue();
        duration = saturated( duration + extra );
    }

    switch ( spell.GetID() ) {
        case Spell::HASTE:
        case Spell::MASS_HASTE:
            // Opposite effects replace each other, here and in the pairs below, so the latest cast
            // wins and does not fight an older flag.
            removeEffect( SPELL_SLOW );
            addEffect( SPELL_HASTE, duration );
            break;
        case Spell::SLOW:
        case Spell::MASS_SLOW:
            removeEffect( SPELL_HASTE );
            addEffect( SPELL_SLOW, duration );
            break;
        case Spell::BLIND:
            addEffect( SPELL_BLIND, duration );
            // While _blindAnswer is set, AllowResponse lets a blinded unit strike back. A fresh
            // blinding has to clear it, or the unit would go on answering.
            _blindAnswer = false;
            break;
        case Spell::BLESS:
        case Spell::MASS_BLESS:
            // Leaving both flags set would make results disagree: GetDamage looks at Bless first,
            // while CalculateRetaliationDamage looks at Curse first.
            removeEffect( SPELL_CURSE );
            addEffect( SPELL_BLESS, duration );
            break;
        case Spell::STONESKIN:
            removeEffect( SPELL_STEELSKIN );
            addEffect( SPELL_STONESKIN, duration );
            break;
        case Spell::STEELSKIN:
            removeEffect( SPELL_STONESKIN );
            addEffect( SPELL_STEELSKIN, duration );
            break;
        case Spell::CURSE:
        case Spell::MASS_CURSE:
            removeEffect( SPELL_BLESS );
            addEffect( SPELL_CURSE, duration );
            break;
        case Spell::ANTI_MAGIC:
            // Every other effect stops working at once; their timed entries run out on their own.
            _modes = ( _modes & ~MASK_SPELLS ) | SPELL_ANTI_MAGIC;
            // The flag is already set by the assignment above, which keeps the bits outside
            // MASK_SPELLS such as MODE_MOVED, so only the timed entry is added here.
            _affected.AddMode( SPELL_ANTI_MAGIC, duration );
            break;
        case Spell::DISPEL_MAGIC:
        case Spell::MASS_DISPEL:
            // Takes away helpful and harmful effects alike, flags and timed entries together.
            if ( Modes( MASK_SPELLS ) ) {
                ResetModes( MASK_SPELLS );
                _affected.RemoveMode( MASK_SPELLS );
            }
            break;
        case Spell::BERSERKER:
            addEffect( SPELL_BERSERKER, duration );
            break;
        case Spell::PARALYZE:
            addEffect( SPELL_PARALYZE, duration );
            break;
        case Spell::HYPNOTIZE: {
            const uint32_t watches = hero != nullptr ? hero->artifactCount( Artifact( Artifact::GOLD_WATCH ) ) : 0;
            if ( watches > 0 ) {
                // Doubles once and then multiplies by the number of watches: 5 rounds become 10
                // with one, 20 with two and 30 with three. Computed in 64 bits and capped, since
                // the duration may already be at its limit.
                duration = saturated( static_cast<uint64_t>( duration ) * 2 * watches );
            }
            addEffect( SPELL_HYPNOTIZE, duration );
            break;
        }
        // A counter, not a flag: casts add up, the duration is not used, and neither Cure nor
        // Dispel Magic lowers it.
        case Spell::DISRUPTING_RAY:
            // For the rest of the battle.
            ++_disruptingRaysNum;
            break;
        case Spell::DRAGON_SLAYER:
            addEffect( SPELL_DRAGON_SLAYER, duration );
            break;
        case Spell::BLOOD_LUST:
            // The duration worked out above is ignored, so neither power nor artifacts lengthen
            // this effect.
            addEffect( SPELL_BLOOD_LUST, bloodLustDuration );
            break;
        case Spell::SHIELD:
        case Spell::MASS_SHIELD:
            addEffect( SPELL_SHIELD, duration );
            break;
        case Spell::PETRIFICATION:
            addEffect( SPELL_PETRIFIED, duration );
            break;
        default:
            // Images do not expire: Mirror Image leaves no timed entry behind.
            break;
    }
}

// The value is a percentage, where 100 means the spell cannot take hold. GetScoreQuality uses 100
// minus this as the chance that a creature's strike casts its spell.
uint32_t Battle::Unit::GetMagicResist( const Spell & spell, const uint32_t spellPower ) const
{
    if ( Modes( SPELL_ANTI_MAGIC ) ) {
        return 100;
    }
    return spellResistance( spell, spellPower );
}

// Besides the creature's own resistance, this returns 100 when the spell would find nothing to do
// or the unit is too strong for it. AllowApplySpell refuses such a value, so the cast is not
// wasted. Anti-Magic is left to the callers.
uint32_t Battle::Unit::spellResistance( const Spell & spell, const uint32_t spellPower ) const
{
    switch ( spell.GetID() ) {
        case Spell::CURE:
        case Spell::MASS_CURE:
            // A wounded unit is worth curing whatever spells it is under.
            if ( isHaveDamage() ) {
                break;
            }
            return Modes( MASK_SPELLS ) ? norvane::getSpellResistance( GetID(), spell.GetID() ) : 100;
        case Spell::DISPEL_MAGIC:
        case Spell::MASS_DISPEL:
            if ( !Modes( MASK_SPELLS ) ) {
                return 100;
            }
            break;
        case Spell::RESURRECT:
        case Spell::RESURRECT_TRUE:
        case Spell::ANIMATE_DEAD:
            // Only missing creatures count, not wounds: a stack of 10 out of 10 with a hurt top
            // creature is refused.
            if ( GetCount() == _initialCount ) {
                return 100;
            }
            break;
        case Spell::HYPNOTIZE:
            // The one case that uses spellPower. A unit exactly at the limit can still be
            // hypnotized: with a limit of 75, 75 hit points pass and 76 resist.
            if ( _hitPoints > norvane::getHypnorizeMonsterHPPoints( spell, spellPower, nullptr ) ) {
                return 100;
            }
            break;
        default:
            break;
    }
    return norvane::getSpellResistance( GetID(), spell.GetID() );
}

// Several spells share one answer, so true can mean that a related effect is present and not this
// very spell.
bool Battle::Unit::isUnderSpellEffect( const Spell & spell ) const
{
    switch ( spell.GetID() ) {
        case Spell::HASTE:
        case Spell::MASS_HASTE:
            return Modes( SPELL_HASTE );
        case Spell::SLOW:
        case Spell::MASS_SLOW:
            return Modes( SPELL_SLOW );
        case Spell::BLIND:
        case Spell::PARALYZE:
        case Spell::PETRIFICATION:
            // Modes is true if any bit of the mask is set, so asking about Blind also gives true
            // for a unit held by another effect in this mask.
            return Modes( MASK_DISABLED );
        case Spell::BLESS:
        case Spell::MASS_BLESS:
            return Modes( SPELL_BLESS );
        case Spell::STONESKIN:
        case Spell::STEELSKIN:
            return Modes( SPELL_STONESKIN | SPELL_STEELSKIN );
        case Spell::CURSE:
        case Spell::MASS_CURSE:
            return Modes( SPELL_CURSE );
        case Spell::ANTI_MAGIC:
            return Modes( SPELL_ANTI_MAGIC );
        case Spell::BERSERKER:
            return Modes( SPELL_BERSERKER );
        case Spell::HYPNOTIZE:
            return Modes( SPELL_HYPNOTIZE );
        case Spell::DISRUPTING_RAY:
            // The ray sets no flag, so the defence itself is judged: with an ExtraValue of 3, a
            // unit at defence 2 counts as affected and one at 3 does not, whatever lowered it.
            return GetDefense() < static_cast<int64_t>( spell.ExtraValue() );
        case Spell::DRAGON_SLAYER:
            return Modes( SPELL_DRAGON_SLAYER );
        case Spell::BLOOD_LUST:
            return Modes( SPELL_BLOOD_LUST );
        case Spell::MIRROR_IMAGE:
            return Modes( MODE_HAS_MIRROR_IMAGE );
        case Spell::SHIELD:
        case Spell::MASS_SHIELD:
            return Modes( SPELL_SHIELD );
        default:
            return false;
    }
}

std::vector<Spell> Battle::Unit::getCurrentSpellEffects() const
{
    // In the order the information window lists them; Anti-Magic is not shown.
    struct Effect
    {
        uint32_t mode;
        int spellId;
    };
    // The order of the entries is the order of the result. A new lasting effect needs a line here
    // to be listed.
    constexpr Effect effects[] = { { SPELL_BLESS, Spell::BLESS },
                                   { SPELL_CURSE, Spell::CURSE },
                                   { SPELL_HASTE, Spell::HASTE },
                                   { SPELL_SLOW, Spell::SLOW },
                                   { SPELL_SHIELD, Spell::SHIELD },
                                   { SPELL_BLOOD_LUST, Spell::BLOOD_LUST },
                                   { SPELL_STONESKIN, Spell::STONESKIN },
                                   { SPELL_STEELSKIN, Spell::STEELSKIN },
                                   { SPELL_BLIND, Spell::BLIND },
                                   { SPELL_PARALYZE, Spell::PARALYZE },
                                   { SPELL_PETRIFIED, Spell::PETRIFICATION },
                                   { SPELL_DRAGON_SLAYER, Spell::DRAGON_SLAYER },
                                   { SPELL_BERSERKER, Spell::BERSERKER },
                                   { SPELL_HYPNOTIZE, Spell::HYPNOTIZE },
                                   { MODE_HAS_MIRROR_IMAGE, Spell::MIRROR_IMAGE } };

    std::vector<Spell> spells;
    for ( const Effect & effect : effects ) {
        if ( Modes( effect.mode ) ) {
            // Mass spells set the same flag as the single ones, so a unit under Mass Haste is
            // listed with Haste.
            spells.emplace_back( effect.spellId );
        }
    }
    return spells;
}

// Although const, a call may advance the battle's random generator. Asking twice for one strike
// could give two different answers and would shift every later draw.
int Battle::Unit::GetSpellMagic() const
{
    for ( const norvane::MonsterAbility & ability : data().battleStats.abilities ) {
        if ( ability.type != norvane::MonsterAbilityType::SPELL_ON_ATTACK ) {
            continue;
        }
        // Only the first such ability counts, and only a creature that has one draws.
        const uint32_t draw = _randomGenerator.Get( 1, 100 );
        // The draw runs from 1 to 100, so a percentage of 20 succeeds on 1 to 20, 0 fails on every
        // draw and 100 succeeds on every draw. Returning either way ends the search at the first
        // such ability.
        return ability.percentage >= static_cast<int64_t>( draw ) ? ability.value : Spell::NONE;
    }
    return Spell::NONE;
}

// Flag and timed entry go together; clearing just one would leave an effect with no end, or an
// entry still running for an effect that is gone.
void Battle::Unit::removeEffect( const uint32_t mode )
{
    ResetModes( mode );
    _affected.RemoveMode( mode );
}

void Battle::Unit::addEffect( const uint32_t mode, const uint32_t duration )
{
    SetModes( mode );
    _affected.AddMode( mode, duration );
}
