/*
 * Keeps one side of a battle: a list of unit pointers that can be sorted and searched, and a force
 * that fills such a list from an army's slots. The force owns its units and deletes them; other
 * lists copied from it share the pointers and must not outlive it. One uid is remembered per army
 * slot, and through these the validity test and the final sync find the unit that came from a
 * troop, while units without a slot are left out. Attack, defense, morale and luck are read once a
 * round at the first request.
 */
#include "battle_army.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "army.h"
#include "artifact.h"
#include "battle_animation.h"
#include "battle_troop.h"
#include "heroes_base.h"
#include "monster.h"
#include "resource.h"
#include "skill.h"
#include "troop.h"
#include "troops.h"

namespace {
    // The start cell of an army slot: spread over every other row, or grouped in the middle rows.
    int32_t formationCell( const size_t slot, const bool spread, const bool reflect )
    {
        const int32_t row = static_cast<int32_t>( slot );
        // Rows are 11 cells wide. Slot 4 starts at cell 88 when spread and 66 when grouped;
        // reflected, at 98 and 76.
        const int32_t cell = spread ? 22 * row : 11 * row + 22;
        // The defender starts on the right edge.
        return reflect ? cell + 10 : cell;
    }
} // namespace

Battle::Units::Units()
{
    reserve( 16 );
}

Battle::Units::Units( const Units & list, const bool onlyValid )
{
    reserve( std::max<size_t>( 16, list.size() ) );
    for ( Unit * unit : list ) {
        if ( !onlyValid || unit->isValid() ) {
            push_back( unit );
        }
    }
}

void Battle::Units::SortFastest()
{
    sortBySpeed( true );
}

void Battle::Units::SortSlowest()
{
    sortBySpeed( false );
}

void Battle::Units::sortBySpeed( const bool fastestFirst )
{
    // A stable insertion sort by speeds read once: the arena sorts both sides at every pick of
    // the next unit, and a side holds a handful of units, too few for a sort that takes a
    // buffer of its own. Equal speeds keep their order, as with any stable sort.
    std::array<std::pair<uint32_t, Unit *>, 32> keyed;
    // The fixed array holds 32 units; a longer list takes the library sort, which is stable as
    // well.
    if ( size() > keyed.size() ) {
        std::stable_sort( begin(), end(), fastestFirst ? Army::FastestTroop : Army::SlowestTroop );
        return;
    }
    const size_t count = size();
    for ( size_t i = 0; i < count; ++i ) {
        keyed[i] = { ( *this )[i]->GetSpeed(), ( *this )[i] };
    }
    // Strict both ways: equal speeds stop the shift below, which is what keeps the sort stable.
    const auto before = [fastestFirst]( const uint32_t first, const uint32_t second ) {
        return fastestFirst ? second < first : first < second;
    };
    // Speeds 4, 6, 6, 5 fastest first become 6, 4, 6, 5, then 6, 6, 4, 5, then 6, 6, 5, 4.
    for ( size_t i = 1; i < count; ++i ) {
        const std::pair<uint32_t, Unit *> moving = keyed[i];
        size_t j = i;
        for ( ; j > 0 && before( moving.first, keyed[j - 1].first ); --j ) {
            keyed[j] = keyed[j - 1];
        }
        keyed[j] = moving;
    }
    for ( size_t i = 0; i < count; ++i ) {
        ( *this )[i] = keyed[i].second;
    }
}

void Battle::Units::SortArchers()
{
    // Stable, so that the planner's "first of equals" is the same on every library.
    std::stable_partition( begin(), end(), []( const Unit * unit ) { return unit->isArchers(); } );
}

Battle::Unit * Battle::Units::FindUID( const uint32_t uid ) const
{
    const auto it = std::find_if( begin(), end(), [uid]( const Unit * unit ) { return unit->isUID( uid ); } );
    return it != end() ? *it : nullptr;
}

Battle::Unit * Battle::Units::FindMode( const uint32_t mask ) const
{
    const auto it = std::find_if( begin(), end(), [mask]( const Unit * unit ) { return unit->Modes( mask ); } );
    return it != end() ? *it : nullptr;
}

Battle::Force::Force( Army & army, const bool reflect, Rand::DeterministicRandomGenerator & randomGenerator,
                      TroopsUidGenerator & uidGenerator )
    : _army( army )
{
    _uids.reserve( army.Size() );

    for ( size_t slot = 0; slot < army.Size(); ++slot ) {
        const Troop * troop = army.GetTroop( slot );
        if ( troop == nullptr || !troop->isValid() ) {
            // An empty slot still takes an entry, so that an index into _uids is always the army
            // slot.
            _uids.push_back( 0 );
            continue;
        }

        const uint32_t uid = uidGenerator.GetUniqueId();
        auto unit = std::make_unique<Unit>( *troop, formationCell( slot, army.isSpreadFormat(), reflect ), reflect, randomGenerator, uid );
        unit->SetArmy( army );
        push_back( unit.release() );
        _uids.push_back( uid );
    }
}

Battle::Force::~Force()
{
    for ( Unit * unit : *this ) {
        delete unit;
    }
}

HeroBase * Battle::Force::GetCommander()
{
    return _army.GetCommander();
}

const HeroBase * Battle::Force::GetCommander() const
{
    return _army.GetCommander();
}

int Battle::Force::GetColor() const
{
    return _army.GetColor();
}

int Battle::Force::GetControl() const
{
    return _army.GetControl();
}

// Dead units count too, as validity is not tested.
bool Battle::Force::HasMonster( const Monster & monster ) const
{
    return std::any_of( begin(), end(), [&monster]( const Unit * unit ) { return unit->GetID() == monster.GetID(); } );
}

// With wholeForce, one valid unit of any origin is enough; without it, one survivor among the
// units that came from army slots is needed.
bool Battle::Force::isValid( const bool wholeForce ) const
{
    if ( wholeForce ) {
        return std::any_of( begin(), end(), []( const Unit * unit ) { return unit->isValid(); } );
    }

    // The outcome counts only the army's own creatures: summoned help never wins a battle.
    for ( size_t slot = 0; slot < _uids.size(); ++slot ) {
        const Troop * troop = _army.GetTroop( slot );
        if ( troop == nullptr || !troop->isValid() ) {
            continue;
        }
        const Unit * unit = FindUID( _uids[slot] );
        // Of 10 creatures, 9 dead still pass and 10 dead do not.
        if ( unit != nullptr && unit->GetDead() < unit->GetInitialCount() ) {
            return true;
        }
    }
    return false;
}

// The price is the gold cost of the valid units, cut by the commander's rate; without a commander
// it is the full cost. A cost of 10,000 with expert diplomacy and no quill gives 10,000 * 0.5 *
// 0.4 = 2,000.
uint32_t Battle::Force::GetSurrenderCost() const
{
    double total = 0;
    for ( const Unit * unit : *this ) {
        if ( unit->isValid() ) {
            total += unit->GetCost().gold;
        }
    }

    if ( const HeroBase * commander = GetCommander(); commander != nullptr ) {
        const Artifact quill( Artifact::STATESMANS_QUILL );
        double rate = commander->hasArtifact( quill ) ? quill.ExtraValue() / 100.0 : 0.5;
        switch ( commander->GetLevelSkill( Skill::Secondary::DIPLOMACY ) ) {
            case Skill::Level::BASIC:
                rate *= 0.8;
                break;
            case Skill::Level::ADVANCED:
                rate *= 0.6;
                break;
            case Skill::Level::EXPERT:
                rate *= 0.4;
                break;
            default:
                break;
        }
        total *= rate;
    }

    if ( total < 1 ) {
        return 1;
    }
    // Huge armies ask more than any treasury holds: the price stops there, unaffordable.
    constexpr double largestGold = std::numeric_limits<int32_t>::max();
    if ( total + 0.5 >= largestGold ) {
        return static_cast<uint32_t>( largestGold );
    }
    return static_cast<uint32_t>( total + 0.5 );
}

// Filled at the first request and kept until NewTurn, so later changes to the commander or the
// army show only in the next round. The returned reference must not be kept across NewTurn, which
// clears the value.
const Battle::Force::Figures & Battle::Force::GetFigures() const
{
    if ( !_figures ) {
        const HeroBase * commander = _army.GetCommander();
        Figures figures;
        figures.attack = commander != nullptr ? commander->GetAttack() : 0;
        figures.defense = commander != nullptr ? commander->GetDefense() : 0;
        figures.morale = _army.GetMorale();
        figures.luck = _army.GetLuck();
        _figures = figures;
    }
    return *_figures;
}

void Battle::Force::NewTurn()
{
    if ( HeroBase * commander = GetCommander(); commander != nullptr ) {
        commander->ResetModes( HeroBase::SPELL_CAST_THIS_ROUND );
    }
    // Dropped before the units are renewed, so that none of them can read last round's figures.
    _figures.reset();
    for ( Unit * unit : *this ) {
        unit->NewTurn();
    }
}

Troops Battle::Force::GetKilledTroops() const
{
    Troops killed;
    for ( const Unit * unit : *this ) {
        killed.PushBack( Monster( unit->GetID() ), unit->GetDead() );
    }
    return killed;
}

uint64_t Battle::Force::GetDeadCounts() const
{
    uint64_t dead = 0;
    for ( const Unit * unit : *this ) {
        dead += unit->GetDead();
    }
    return dead;
}

uint64_t Battle::Force::GetDeadHitPoints() const
{
    uint64_t hitPoints = 0;
    for ( const Unit * unit : *this ) {
        // The base class gives the hit points here, and the widening comes before the product: 100
        // points times 50,000,000 dead would not fit in 32 bits.
        hitPoints += static_cast<uint64_t>( unit->Monster::GetHitPoints() ) * unit->GetDead();
    }
    return hitPoints;
}

// Writes the survivors back to the army by slot; units outside _uids never reach it.
void Battle::Force::SyncArmyCount()
{
    for ( size_t slot = 0; slot < _uids.size(); ++slot ) {
        Troop * troop = _army.GetTroop( slot );
        if ( troop == nullptr || !troop->isValid() ) {
            continue;
        }
        const Unit * unit = FindUID( _uids[slot] );
        if ( unit == nullptr ) {
            continue;
        }
        // The army itself decides later whether an emptied slot goes.
        const uint32_t initial = unit->GetInitialCount();
        const uint32_t dead = unit->GetDead();
        // 20 creatures with 6 dead leave 14; the test keeps the unsigned difference from wrapping
        // if the dead exceed the start.
        troop->SetCount( initial > dead ? initial - dead : 0 );
    }
}

// An idle animation plays to its last frame and returns to standing; a standing unit starts one
// when its delay is over. The result tells whether any unit changed.
bool Battle::Force::animateIdleUnits()
{
    bool changed = false;
    for ( Unit * unit : *this ) {
        if ( !unit->isValid() || unit->Modes( MASK_DISABLED ) ) {
            continue;
        }
        if ( unit->isIdling() ) {
            if ( unit->isFinishAnimFrame() ) {
                unit->SwitchAnimation( Monster_Info::ANIM_STAND );
            }
            else {
                unit->IncreaseAnimFrame();
            }
            changed = true;
        }
        else if ( unit->GetAnimationState() == Monster_Info::ANIM_STAND && unit->checkIdleDelay() ) {
            unit->SwitchAnimation( Monster_Info::ANIM_IDLE );
            changed = true;
        }
    }
    return changed;
}

// Restarts the delay of standing units only; an idle animation already playing runs on.
void Battle::Force::resetIdleAnimation()
{
    for ( Unit * unit : *this ) {
        if ( unit->isValid() && !unit->Modes( MASK_DISABLED ) && unit->GetAnimationState() == Monster_Info::ANIM_STAND ) {
            unit->resetIdleDelay();
        }
    }
}
