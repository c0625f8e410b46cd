#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "artifact.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_troop.h"
#include "heroes_base.h"
#include "monster.h"
#include "monster_info.h"
#include "rand.h"
#include "skill.h"
#include "spell.h"

namespace {
    // 2^64 is the first double above the range of a 64-bit unsigned number; UINT64_MAX itself
    // rounds up to it, so it cannot serve as the bound.
    constexpr double unsigned64Limit = 18446744073709551616.0;
    constexpr double signed32Max = 2147483647.0;

    // Damage is never negative; a value past the range saturates instead of being undefined.
    uint64_t toUnsigned64( const double value )
    {
        if ( !( value > 0 ) ) {
            return 0;
        }
        if ( value >= unsigned64Limit ) {
            return std::numeric_limits<uint64_t>::max();
        }
        return static_cast<uint64_t>( value );
    }

    int32_t toSigned32( const double value )
    {
        if ( value != value ) {
            return 0;
        }
        return static_cast<int32_t>( std::clamp( value, -signed32Max, signed32Max ) );
    }

    // A draw between two damages. Within 32 bits it is the generator's own draw, so battles
    // of ordinary stacks repeat draw for draw; a larger range scales one 32-bit draw over it
    // (floor of (span + 1) * r / 2^32, which reaches both ends), still with a single draw.
    uint64_t drawDamage( const Rand::DeterministicRandomGenerator & generator, const uint64_t low, const uint64_t high )
    {
        if ( high <= UINT32_MAX ) {
            return generator.Get( static_cast<uint32_t>( low ), static_cast<uint32_t>( high ) );
        }

        const uint64_t r = generator.Get( 0, UINT32_MAX );
        const uint64_t buckets = high - low + 1;
        // buckets * r / 2^32 without a 128-bit product: the whole 2^32 parts times r, plus the rest.
        const uint64_t offset = ( buckets >> 32 ) * r + ( ( buckets & UINT32_MAX ) * r >> 32 );
        return low + offset;
    }

    bool hates( const Monster & attacker, const Monster & target )
    {
        switch ( attacker.GetID() ) {
            case Monster::CRUSADER:
                return target.isUndead();
            case Monster::EARTH_ELEMENTAL:
                return target.GetID() == Monster::AIR_ELEMENTAL;
            case Monster::AIR_ELEMENTAL:
                return target.GetID() == Monster::EARTH_ELEMENTAL;
            case Monster::FIRE_ELEMENTAL:
                return target.GetID() == Monster::WATER_ELEMENTAL;
            case Monster::WATER_ELEMENTAL:
                return target.GetID() == Monster::FIRE_ELEMENTAL;
            default:
                return false;
        }
    }

    // The unit standing on a cell of the running board, or null.
    const Battle::Unit * unitOn( const int32_t index )
    {
        const Battle::Board * board = Battle::Arena::GetBoard();
        const Battle::Cell * cell = board != nullptr ? board->cellAt( index ) : nullptr;
        return cell != nullptr ? cell->GetUnit() : nullptr;
    }

    // The spell a creature's strike may cast, for the creatures whose value counts it.
    int strikeSpell( const int monsterId )
    {
        switch ( monsterId ) {
            case Monster::CYCLOPS:
                return Spell::PARALYZE;
            case Monster::UNICORN:
                return Spell::BLIND;
            case Monster::MEDUSA:
                return Spell::PETRIFICATION;
            default:
                return Spell::NONE;
        }
    }
} // namespace

uint64_t Battle::Unit::CalculateDamageUnit( const Unit & target, const double baseDamage ) const
{
    return damageAgainst( target, baseDamage, isArchers() && isHandFighting() );
}

uint64_t Battle::Unit::damageAgainst( const Unit & target, const double baseDamage, const bool handFighting ) const
{
    double damage = baseDamage;

    if ( isArchers() ) {
        if ( handFighting ) {
            if ( !isAbilityPresent( norvane::MonsterAbilityType::NO_MELEE_PENALTY ) ) {
                damage /= 2;
            }
        }
        else {
            const HeroBase * commander = GetCommander();
            if ( commander != nullptr ) {
                const double archery = commander->GetSecondaryValues( Skill::Secondary::ARCHERY );
                damage = damage + damage * archery / 100;
            }
            const Arena * arena = GetArena();
            if ( arena != nullptr && arena->IsShootingPenalty( *this, target ) ) {
                damage /= 2;
            }
            if ( target.Modes( SPELL_SHIELD ) ) {
                damage /= Spell( Spell::SHIELD ).ExtraValue();
            }
        }
    }

    if ( _blindAnswer ) {
        damage /= 2;
    }
    if ( target.Modes( SPELL_PETRIFIED ) ) {
        damage /= 2;
    }
    if ( hates( *this, target ) ) {
        damage *= 2;
    }

    // Wide enough that no commander's skills overflow the difference.
    int64_t difference = static_cast<int64_t>( GetAttack() ) - target.GetDefense();
    if ( target.isDragons() && Modes( SPELL_DRAGON_SLAYER ) ) {
        difference += Spell( Spell::DRAGON_SLAYER ).ExtraValue();
    }

    // Written as the rule states it: at -16 the factor comes out just under 0.2, so base 10 gives 1.
    const double factor = difference <= 0 ? 1 + static_cast<double>( std::max<int64_t>( difference, -16 ) ) * 0.05
                                          : 1 + static_cast<double>( std::min<int64_t>( difference, 20 ) ) * 0.1;

    const uint64_t result = toUnsigned64( factor * damage );
    return result == 0 ? 1 : result;
}

uint64_t Battle::Unit::CalculateMinDamage( const Unit & target ) const
{
    return CalculateDamageUnit( target, static_cast<double>( GetDamageMin() ) );
}

uint64_t Battle::Unit::CalculateMaxDamage( const Unit & target ) const
{
    return CalculateDamageUnit( target, static_cast<double>( GetDamageMax() ) );
}

uint64_t Battle::Unit::GetDamage( const Unit & target ) const
{
    uint64_t damage = 0;
    if ( Modes( SPELL_BLESS ) ) {
        damage = CalculateMaxDamage( target );
    }
    else if ( Modes( SPELL_CURSE ) ) {
        damage = CalculateMinDamage( target );
    }
    else {
        damage = drawDamage( _randomGenerator, CalculateMinDamage( target ), CalculateMaxDamage( target ) );
    }

    if ( Modes( MODE_GOOD_LUCK ) ) {
        damage = damage > std::numeric_limits<uint64_t>::max() / 2 ? std::numeric_limits<uint64_t>::max() : damage * 2;
    }
    else if ( Modes( MODE_BAD_LUCK ) ) {
        damage /= 2;
    }
    return damage;
}

uint32_t Battle::Unit::HowManyWillKilled( const uint64_t damage ) const
{
    const uint32_t count = GetCount();
    if ( damage >= _hitPoints ) {
        return count;
    }
    // The top creature takes damage until its last hit point is gone.
    const uint32_t survivors = Monster::GetCountFromHitPoints( *this, _hitPoints - damage );
    return survivors < count ? count - survivors : 0;
}

uint32_t Battle::Unit::ApplyDamage( uint64_t damage )
{
    const uint32_t count = GetCount();
    if ( damage == 0 || count == 0 ) {
        return 0;
    }

    uint32_t killed = HowManyWillKilled( damage );
    // An image is gone at the first touch.
    if ( Modes( MODE_IS_MIRROR_IMAGE ) ) {
        damage = _hitPoints;
        killed = count;
    }

    if ( Modes( SPELL_PARALYZE | SPELL_PETRIFIED ) ) {
        ResetModes( SPELL_PARALYZE | SPELL_PETRIFIED );
        SetModes( MODE_RESPONDED | MODE_MOVED );
        _affected.RemoveMode( SPELL_PARALYZE | SPELL_PETRIFIED );
    }
    // Unlike paralysis, a blinded unit woken by a blow still answers it.
    if ( Modes( SPELL_BLIND ) ) {
        ResetModes( SPELL_BLIND );
        SetModes( MODE_MOVED );
        _affected.RemoveMode( SPELL_BLIND );
    }

    const uint32_t lost = std::min( killed, count );
    _deadCount += lost;
    SetCount( count - lost );

    _hitPoints = damage < _hitPoints ? _hitPoints - damage : 0;
    return killed;
}

uint32_t Battle::Unit::ApplyDamage( Unit & attacker, const uint64_t damage )
{
    const uint32_t killed = ApplyDamage( damage );
    if ( killed == 0 ) {
        return killed;
    }

    switch ( attacker.GetID() ) {
        case Monster::VAMPIRE_LORD:
            attacker.Resurrect( static_cast<uint64_t>( killed ) * Monster::GetHitPoints(), false, false );
            break;
        case Monster::GHOST:
            attacker.Resurrect( static_cast<uint64_t>( killed ) * attacker.Monster::GetHitPoints(), true, false );
            break;
        default:
            break;
    }
    return killed;
}

uint32_t Battle::Unit::Resurrect( const uint64_t points, const bool allowOverflow, const bool isTemporary )
{
    const uint64_t hitPoints = _hitPoints;
    const uint32_t count = GetCount();

    // A unit back from death has lost its turn for this round.
    if ( hitPoints == 0 ) {
        SetModes( MODE_MOVED );
    }

    _hitPoints = hitPoints + points;
    uint32_t newCount = std::max( Monster::GetCountFromHitPoints( *this, _hitPoints ), count );

    // Without overflow the count stops at the initial count. Ghosts may grow past it, but
    // never past what a saved game can hold, so the survivors can always be written back;
    // a stack already beyond that (joined in memory) only heals.
    const uint32_t limit = std::max( allowOverflow ? Troop::maxCount : _initialCount, count );
    newCount = std::min( newCount, limit );
    // The hit points follow a count that was held back.
    _hitPoints = std::min( _hitPoints, static_cast<uint64_t>( newCount ) * Monster::GetHitPoints() );
    if ( allowOverflow && newCount > _initialCount ) {
        _initialCount = newCount;
    }

    const uint32_t added = newCount - count;
    SetCount( newCount );

    if ( !isTemporary ) {
        _deadCount = _deadCount > added ? _deadCount - added : 0;
    }
    return added;
}

bool Battle::Unit::AllowResponse() const
{
    if ( Modes( SPELL_BLIND ) && !_blindAnswer ) {
        return false;
    }
    if ( Modes( SPELL_PARALYZE | SPELL_PETRIFIED | SPELL_HYPNOTIZE ) ) {
        return false;
    }
    if ( isAbilityPresent( norvane::MonsterAbilityType::ALWAYS_RETALIATES ) ) {
        return true;
    }
    return !Modes( MODE_RESPONDED );
}

void Battle::Unit::ResetBlind()
{
    if ( !Modes( SPELL_BLIND ) ) {
        return;
    }
    ResetModes( SPELL_BLIND );
    SetModes( MODE_MOVED );
    _affected.RemoveMode( SPELL_BLIND );
}

uint64_t Battle::Unit::CalculateRetaliationDamage( const uint64_t damageTaken ) const
{
    if ( _hitPoints < damageTaken ) {
        return 0;
    }
    if ( Modes( MODE_IS_MIRROR_IMAGE ) || ( Modes( SPELL_BLIND ) && !_blindAnswer ) ||
         Modes( SPELL_PARALYZE | SPELL_PETRIFIED | SPELL_HYPNOTIZE ) ) {
        return 0;
    }
    if ( !isAbilityPresent( norvane::MonsterAbilityType::ALWAYS_RETALIATES ) && Modes( MODE_RESPONDED ) ) {
        return 0;
    }

    uint64_t perCreature = 0;
    if ( Modes( SPELL_CURSE ) ) {
        perCreature = Monster::GetDamageMin();
    }
    else if ( Modes( SPELL_BLESS ) ) {
        perCreature = Monster::GetDamageMax();
    }
    else {
        perCreature = ( static_cast<uint64_t>( Monster::GetDamageMin() ) + Monster::GetDamageMax() ) / 2;
    }

    const uint64_t creatureHitPoints = Monster::GetHitPoints();
    if ( creatureHitPoints == 0 ) {
        return 0;
    }
    return ( _hitPoints - damageTaken ) / creatureHitPoints * perCreature;
}

void Battle::Unit::PostAttackAction()
{
    if ( isArchers() && !isHandFighting() ) {
        const HeroBase * commander = GetCommander();
        if ( commander == nullptr || !commander->hasArtifact( Artifact( Artifact::AMMO_CART ) ) ) {
            --_shots;
        }
    }

    // Berserk rage and hypnosis last for one strike.
    removeEffect( SPELL_BERSERKER );
    removeEffect( SPELL_HYPNOTIZE );

    ResetModes( MODE_GOOD_LUCK | MODE_BAD_LUCK );
}

void Battle::Unit::SetRandomMorale()
{
    const int morale = GetMorale();
    if ( morale > 0 ) {
        if ( static_cast<uint32_t>( morale ) >= _randomGenerator.Get( 1, 24 ) ) {
            SetModes( MODE_GOOD_MORALE );
        }
        return;
    }
    if ( morale == 0 ) {
        return;
    }

    if ( -static_cast<int64_t>( morale ) < _randomGenerator.Get( 1, 12 ) ) {
        return;
    }
    // The computer's units get a second chance that a human player's never do.
    if ( isControlHuman() || _randomGenerator.Get( 1, 4 ) != 1 ) {
        SetModes( MODE_BAD_MORALE );
    }
}

void Battle::Unit::SetRandomLuck()
{
    const int64_t luck = GetLuck();
    // Drawn whatever the luck is, so that every strike moves the generator on alike.
    const int64_t draw = _randomGenerator.Get( 1, 24 );
    if ( luck > 0 && luck >= draw ) {
        SetModes( MODE_GOOD_LUCK );
    }
    else if ( luck < 0 && -luck >= draw ) {
        SetModes( MODE_BAD_LUCK );
    }
}

bool Battle::Unit::isHandFighting() const
{
    if ( GetCount() == 0 || Modes( MODE_TOWER ) ) {
        return false;
    }

    const int32_t head = GetHeadIndex();
    const int32_t tail = GetTailIndex();
    const int color = GetCurrentColor();
    // The neighbours are walked in place: the planner asks this for every pair it values.
    for ( const int32_t cell : { head, tail } ) {
        for ( const HexDirection direction : Board::aroundDirections ) {
            if ( !Board::isValidDirection( cell, direction ) ) {
                continue;
            }
            const int32_t index = Board::GetIndexDirection( cell, direction );
            if ( index == head || index == tail ) {
                continue;
            }
            const Unit * other = unitOn( index );
            // A berserk unit has no side: anybody next to it is an enemy.
            if ( other != nullptr && other->GetColor() != color ) {
                return true;
            }
        }
    }
    return false;
}

bool Battle::Unit::isHandFighting( const Unit & attacker, const Unit & defender )
{
    if ( !attacker.isValid() || attacker.Modes( MODE_TOWER ) || !defender.isValid() ) {
        return false;
    }
    if ( defender.GetColor() == attacker.GetCurrentColor() ) {
        return false;
    }

    const int32_t attackerHead = attacker.GetHeadIndex();
    const int32_t defenderHead = defender.GetHeadIndex();
    if ( Board::isNearIndexes( attackerHead, defenderHead ) ) {
        return true;
    }
    if ( defender.isWide() && Board::isNearIndexes( attackerHead, defender.GetTailIndex() ) ) {
        return true;
    }
    if ( attacker.isWide() && Board::isNearIndexes( attacker.GetTailIndex(), defenderHead ) ) {
        return true;
    }
    return attacker.isWide() && defender.isWide() && Board::isNearIndexes( attacker.GetTailIndex(), defender.GetTailIndex() );
}

bool Battle::Unit::canReach( const int32_t index ) const
{
    if ( !Board::isValidIndex( index ) ) {
        return false;
    }
    if ( isFlying() || ( isArchers() && !isHandFighting() ) ) {
        return true;
    }

    const int32_t head = GetHeadIndex();
    // A two-cell unit that faces away from the cell measures from its tail.
    const bool fromTail = isWide() && _isReflect == Board::isNegativeDistance( head, index );
    const int32_t from = fromTail ? GetTailIndex() : head;
    return Board::GetDistance( from, index ) <= GetSpeed( true, true );
}

bool Battle::Unit::canReach( const Unit & unit ) const
{
    if ( unit.Modes( MODE_TOWER ) ) {
        return false;
    }
    const bool toTail = unit.isWide() && Board::isNegativeDistance( GetHeadIndex(), unit.GetHeadIndex() ) == _isReflect;
    return canReach( toTail ? unit.GetTailIndex() : unit.GetHeadIndex() );
}

bool Battle::Unit::isArchers() const
{
    return Monster::isArchers() && _shots > 0;
}

bool Battle::Unit::isTwiceAttack() const
{
    return strikesTwice( shootsTwiceOnly() && isHandFighting() );
}

bool Battle::Unit::shootsTwiceOnly() const
{
    switch ( GetID() ) {
        case Monster::RANGER:
        case Monster::ELF:
        case Monster::GRAND_ELF:
            return true;
        default:
            return false;
    }
}

bool Battle::Unit::strikesTwice( const bool handFighting ) const
{
    return shootsTwiceOnly() ? !handFighting : Monster::isTwiceAttack();
}

int32_t Battle::Unit::GetScoreQuality( const Unit & defender ) const
{
    const Unit & attacker = *this;

    // What the defender's answer would do to the attacker.
    const double received = static_cast<double>(
        defender.CalculateDamageUnit( attacker, static_cast<double>( defender.GetDamageMin() + defender.GetDamageMax() ) * 0.5 ) );
    const bool sureLoss =
        attacker.Modes( MODE_IS_MIRROR_IMAGE ) || defender.Modes( MODE_TOWER ) || received >= static_cast<double>( attacker._hitPoints );
    const double loss = sureLoss ? 1 : received / static_cast<double>( attacker._hitPoints );

    const bool shooter = attacker.isArchers();
    // Asked once: both the strike and the second blow depend on it.
    const bool handFighting = ( shooter || attacker.shootsTwiceOnly() ) && attacker.isHandFighting();
    double value = static_cast<double>( attacker.damageAgainst(
        defender, static_cast<double>( attacker.GetDamageMin() + attacker.GetDamageMax() ) * 0.5, shooter && handFighting ) );

    // A shooter reaches anything, so it is not asked.
    if ( !shooter && !defender.Modes( MODE_TOWER ) && !attacker.canReach( defender ) ) {
        value /= 2;
    }

    if ( attacker.strikesTwice( handFighting ) ) {
        if ( shooter || attacker.ignoreRetaliation() || defender.Modes( MODE_RESPONDED ) ) {
            value *= 2;
        }
        else {
            // The second blow lands only as far as the answer leaves the attacker standing.
            value += value * ( 1 - loss );
        }
    }

    switch ( attacker.GetID() ) {
        case Monster::CYCLOPS:
        case Monster::UNICORN:
        case Monster::MEDUSA: {
            const double chance =
                defender.Modes( SPELL_ANTI_MAGIC ) ? 0 : 100.0 - defender.GetMagicResist( Spell( strikeSpell( attacker.GetID() ) ), 3 );
            value += chance * ( received * 0.2 ) / 100;
            break;
        }
        case Monster::VAMPIRE_LORD:
            value *= 1.3;
            break;
        case Monster::GHOST:
            value *= 3;
            break;
        case Monster::GENIE:
            value *= 2;
            break;
        default:
            break;
    }

    if ( attacker.Modes( MODE_IS_MIRROR_IMAGE ) ) {
        value *= 10;
    }

    if ( attacker.Modes( SPELL_BERSERKER | SPELL_HYPNOTIZE ) ) {
        value = -value;
    }
    else if ( attacker.GetColor() == defender.GetColor() ) {
        if ( !attacker.Modes( MODE_TOWER ) ) {
            value *= -2;
        }
    }
    else if ( attacker.Modes( MASK_DISABLED ) ) {
        value = 0;
    }

    // A shooter fears no answer from a unit that cannot shoot back.
    if ( !shooter || defender.isArchers() ) {
        value *= loss;
    }

    return toSigned32( value * 100 );
}

int Battle::Unit::M82Attk() const
{
    return isArchers() && !isHandFighting() ? data().sounds.rangeAttack : data().sounds.meleeAttack;
}
