/*
 * Manages a set of creature slots: joins, merges, splits, sorts and trades stacks between sets.
 * The set owns a Troop object for each slot, and emptying a slot resets that object instead of
 * removing it, so positions survive. Creatures that arrive through JoinTroop have their id
 * resolved, while rearranging goes through placeStack, which keeps it. Additions to a stack are
 * checked against the 32-bit limit first, and a stack that does not fit stays where it was. Which
 * stack is stronger, weaker or slower is decided by the comparison functions of Army.
 */
#include "troops.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "army.h"
#include "castle.h"
#include "kingdom.h"
#include "world.h"

namespace {
    // Stores a stack of the source's monster without resolving its id: arranging and
    // splitting move creatures that are already there, so they must not be drawn again.
    void placeStack( Troop & slot, const Monster & source, const uint32_t count )
    {
        // A share of nothing empties the slot, so no monster id is left behind with a count of 0.
        if ( count == 0 ) {
            slot.Reset();
            return;
        }
        slot.SetMonster( source );
        slot.SetCount( count );
    }

    // Adds creatures to a stack unless its count would wrap; a stack that cannot take them
    // leaves them where they are.
    bool addToStack( Troop & stack, const uint32_t count )
    {
        // Compared by subtraction because the sum itself could wrap. A stack of 4294967290 accepts
        // 5 more creatures but refuses 6.
        if ( count > UINT32_MAX - stack.GetCount() ) {
            return false;
        }
        stack.SetCount( stack.GetCount() + count );
        return true;
    }

    // Whether building a Monster from the id gives a creature: ids beyond the
    // placeholders give none.
    bool resolvesToCreature( const Monster & monster )
    {
        return monster.isValid() && monster.GetID() <= Monster::RANDOM_MONSTER;
    }

    // Leaves the strongest stack at the back, where JoinStrongest can read and remove it cheaply.
    void sortWeakestFirst( std::vector<Troop> & stacks )
    {
        std::sort( stacks.begin(), stacks.end(),
                   []( const Troop & first, const Troop & second ) { return Army::WeakestTroop( &first, &second ); } );
    }
} // namespace

// Copies every slot, empty ones included, so indexes match the source. Each copy is a plain Troop,
// whatever class the source slot has, with the count its virtual GetCount reports.
Troops::Troops( const Troops & troops )
{
    _troops.reserve( troops._troops.size() );
    for ( const auto & troop : troops._troops ) {
        _troops.push_back( std::make_unique<Troop>( *troop, troop->GetCount() ) );
    }
}

Troop * Troops::GetTroop( const size_t index )
{
    return index < _troops.size() ? _troops[index].get() : nullptr;
}

const Troop * Troops::GetTroop( const size_t index ) const
{
    return index < _troops.size() ? _troops[index].get() : nullptr;
}

// Counts occupied slots, not creatures; Size also includes the empty ones.
uint32_t Troops::GetCount() const
{
    return static_cast<uint32_t>( std::count_if( _troops.begin(), _troops.end(), []( const auto & troop ) { return troop->isValid(); } ) );
}

bool Troops::isValid() const
{
    return std::any_of( _troops.begin(), _troops.end(), []( const auto & troop ) { return troop->isValid(); } );
}

bool Troops::HasMonster( const Monster & monster ) const
{
    return std::any_of( _troops.begin(), _troops.end(),
                        [&monster]( const auto & troop ) { return troop->isValid() && *troop == monster; } );
}

uint32_t Troops::GetCountMonsters( const Monster & monster ) const
{
    // Each stack may hold up to the 32-bit limit, so a few of them overflow a 32-bit sum and would show
    // a handful of creatures where there are billions.
    uint64_t total = 0;
    for ( const auto & troop : _troops ) {
        if ( troop->isValid() && *troop == monster ) {
            total += troop->GetCount();
        }
    }
    // Held at the limit: two stacks of 3000000000 give 4294967295, not the wrapped 1705032704.
    return static_cast<uint32_t>( std::min<uint64_t>( total, std::numeric_limits<uint32_t>::max() ) );
}

// Empty slots do not count against the answer, so a set without any valid troop also gives true.
bool Troops::AllTroopsAreUndead() const
{
    return std::all_of( _troops.begin(), _troops.end(), []( const auto & troop ) { return !troop->isValid() || troop->isUndead(); } );
}

// Compares each valid stack with the first valid one. A set with one stack or none therefore gives
// true.
bool Troops::AllTroopsAreTheSame() const
{
    const Troop * first = nullptr;
    for ( const auto & troop : _troops ) {
        if ( !troop->isValid() ) {
            continue;
        }
        if ( first == nullptr ) {
            first = troop.get();
        }
        else if ( troop->GetID() != first->GetID() ) {
            return false;
        }
    }
    return true;
}

Troop * Troops::GetFirstValid()
{
    for ( const auto & troop : _troops ) {
        if ( troop->isValid() ) {
            return troop.get();
        }
    }
    return nullptr;
}

// Null when no slot is occupied. The pointer leads to the set's own stack, not a copy, so changing
// it changes the set; JoinStrongest relies on this to swap and reduce the stack.
Troop * Troops::GetWeakestTroop() const
{
    Troop * weakest = nullptr;
    for ( const auto & troop : _troops ) {
        if ( troop->isValid() && ( weakest == nullptr || Army::WeakestTroop( troop.get(), weakest ) ) ) {
            weakest = troop.get();
        }
    }
    return weakest;
}

Troop * Troops::GetSlowestTroop() const
{
    Troop * slowest = nullptr;
    for ( const auto & troop : _troops ) {
        if ( troop->isValid() && ( slowest == nullptr || Army::SlowestTroop( troop.get(), slowest ) ) ) {
            slowest = troop.get();
        }
    }
    return slowest;
}

double Troops::GetStrength() const
{
    double strength = 0;
    for ( const auto & troop : _troops ) {
        if ( troop->isValid() ) {
            strength += troop->GetStrength();
        }
    }
    return strength;
}

// No count is passed, so a stack of the same monster is accepted here without asking whether its
// count has room; JoinTroop checks that.
bool Troops::CanJoinTroop( const Monster & monster ) const
{
    return std::any_of( _troops.begin(), _troops.end(),
                        [&monster]( const auto & troop ) { return ( troop->isValid() && *troop == monster ) || !troop->isValid(); } );
}

// Rehearses the join on a copy, because the stacks compete for room: with one free slot, two new
// kinds of monster would each fit alone but not together. Neither set is changed.
bool Troops::CanJoinTroops( const Troops & troops ) const
{
    if ( this == &troops ) {
        return false;
    }

    Troops copy( *this );
    for ( const auto & troop : troops._troops ) {
        if ( troop->isValid() && !copy.JoinTroop( *troop ) ) {
            return false;
        }
    }
    return true;
}

// Returns a new set without empty slots, with equal monsters gathered in order of first
// appearance: 10 of A, an empty slot, 5 of B and 7 of A become 17 of A and 5 of B. A stack that
// would overflow the one found gets a stack of its own, so no creatures are lost.
Troops Troops::GetOptimized() const
{
    Troops result;
    for ( const auto & troop : _troops ) {
        if ( !troop->isValid() ) {
            continue;
        }
        const auto found = std::find_if( result._troops.begin(), result._troops.end(),
                                         [&troop]( const auto & stack ) { return stack->GetID() == troop->GetID(); } );
        if ( found == result._troops.end() || !addToStack( **found, troop->GetCount() ) ) {
            result._troops.push_back( std::make_unique<Troop>( *troop, troop->GetCount() ) );
        }
    }
    return result;
}

// Measures the gain on a copy: both sets are pooled, equal monsters merged, the strongest stacks
// kept up to the army limit, and the strength before is subtracted from the strength after.
double Troops::getReinforcementValue( const Troops & reinforcement ) const
{
    Troops combined( *this );
    const double initialStrength = combined.GetStrength();

    // Insert appends slots without regard to the army limit, so the copy may grow past it until
    // the loop below trims it.
    combined.Insert( reinforcement.GetOptimized() );
    combined.MergeTroops();
    // Sorting has to come before the trimming, since PopBack removes whatever stands last.
    combined.SortStrongest();
    while ( combined.Size() > Army::maximumTroopCount ) {
        combined.PopBack();
    }

    return combined.GetStrength() - initialStrength;
}

// Copies slot by slot, and both sides advance together even over an invalid troop, so gaps keep
// their position. Surplus slots stay empty and surplus troops are ignored.
void Troops::Assign( const Troop * begin, const Troop * end )
{
    if ( _troops.empty() ) {
        return;
    }

    Clean();
    for ( auto slot = _troops.begin(); slot != _troops.end() && begin != end; ++slot, ++begin ) {
        if ( begin->isValid() ) {
            ( *slot )->Set( *begin );
        }
    }
}

void Troops::Assign( const Troops & troops )
{
    if ( _troops.empty() ) {
        return;
    }

    Clean();
    for ( size_t i = 0; i < _troops.size() && i < troops._troops.size(); ++i ) {
        if ( troops._troops[i]->isValid() ) {
            _troops[i]->Set( *troops._troops[i] );
        }
    }
}

// Appends new slots with copies of all the given ones, empty slots included; it neither fills free
// slots nor merges.
void Troops::Insert( const Troops & troops )
{
    for ( const auto & troop : troops._troops ) {
        _troops.push_back( std::make_unique<Troop>( *troop, troop->GetCount() ) );
    }
}

void Troops::PushBack( const Monster & monster, const uint32_t count )
{
    _troops.push_back( std::make_unique<Troop>( monster, count ) );
}

void Troops::PopBack()
{
    if ( !_troops.empty() ) {
        _troops.pop_back();
    }
}

void Troops::Clean()
{
    for ( const auto & troop : _troops ) {
        troop->Reset();
    }
}

// Looks for one slot that can take the whole count, never dividing it. The flag decides whether a
// free slot or a stack of the same monster is tried first; the other kind is the fallback. On
// false nothing has changed, so the caller still owns the creatures and must reduce the source
// itself on true.
bool Troops::JoinTroop( const Monster & monster, const uint32_t count, const bool emptySlotFirst )
{
    // A stored id beyond the table would become no creature in its new slot: such a
    // stack stays where it is.
    if ( !resolvesToCreature( monster ) || count == 0 ) {
        return false;
    }

    // A matching stack without room for the whole count is passed over, so the search can go on to
    // another stack or a free slot.
    const auto sameMonster = [&monster, count]( const auto & troop ) {
        return troop->isValid() && *troop == monster && count <= UINT32_MAX - troop->GetCount();
    };
    const auto emptySlot = []( const auto & troop ) { return !troop->isValid(); };

    auto target = emptySlotFirst ? std::find_if( _troops.begin(), _troops.end(), emptySlot )
                                 : std::find_if( _troops.begin(), _troops.end(), sameMonster );
    if ( target == _troops.end() ) {
        target = emptySlotFirst ? std::find_if( _troops.begin(), _troops.end(), sameMonster )
                                : std::find_if( _troops.begin(), _troops.end(), emptySlot );
    }
    if ( target == _troops.end() ) {
        return false;
    }

    // An occupied target can only have come from sameMonster, which already checked the room, so
    // the result of addToStack needs no test.
    if ( ( *target )->isValid() ) {
        addToStack( **target, count );
    }
    else {
        ( *target )->Set( monster, count );
    }
    return true;
}

bool Troops::JoinTroop( const Troop & troop )
{
    return troop.isValid() && JoinTroop( troop, troop.GetCount(), false );
}

bool Troops::JoinTroops( Troops & troops )
{
    // Joined to itself, a stack would find itself as the match, double its count and then be
    // reset, losing its creatures.
    if ( this == &troops ) {
        return false;
    }

    bool everythingJoined = true;
    for ( const auto & troop : troops._troops ) {
        if ( !troop->isValid() ) {
            continue;
        }
        // A stack without a place here stays with its owner rather than vanish.
        if ( JoinTroop( *troop, troop->GetCount(), false ) ) {
            troop->Reset();
        }
        else {
            everythingJoined = false;
        }
    }
    return everythingJoined;
}

// Moves what fits but leaves the source at least one creature. With 10 of A and 5 of B and room
// for both, A moves whole, then B is the last stack and sends 4. If A finds no place, B moves
// whole and A stays behind complete.
void Troops::MoveTroops( Troops & from )
{
    if ( this == &from ) {
        return;
    }

    uint32_t stacksLeft = from.GetCount();
    for ( const auto & troop : from._troops ) {
        if ( !troop->isValid() ) {
            continue;
        }

        if ( stacksLeft == 1 ) {
            // The source keeps one creature of its last stack.
            if ( troop->GetCount() != 1 && JoinTroop( *troop, troop->GetCount() - 1, false ) ) {
                troop->SetCount( 1 );
                return;
            }
        }
        else if ( JoinTroop( *troop, troop->GetCount(), false ) ) {
            troop->Reset();
            // Counted down only after a successful move, so a stack that was refused still counts
            // as remaining with the source.
            --stacksLeft;
        }
    }
}

// Gathers equal monsters into the earliest of their slots and leaves the others empty without
// closing the gaps: 10 of A, 5 of B, 7 of A becomes 17 of A, 5 of B and a free slot.
void Troops::MergeTroops()
{
    for ( size_t i = 0; i < _troops.size(); ++i ) {
        Troop & target = *_troops[i];
        if ( !target.isValid() ) {
            continue;
        }
        for ( size_t j = i + 1; j < _troops.size(); ++j ) {
            Troop & other = *_troops[j];
            if ( other.isValid() && other.GetID() == target.GetID() && addToStack( target, other.GetCount() ) ) {
                other.Reset();
            }
        }
    }
}

void Troops::UpgradeMonsters( const Monster & monster )
{
    for ( const auto & troop : _troops ) {
        if ( troop->isValid() && *troop == monster ) {
            troop->Upgrade();
        }
    }
}

void Troops::UpgradeTroops( const Castle & castle )
{
    for ( const auto & troop : _troops ) {
        // A stack without an upgrade would only be charged its price to stay as it is.
        if ( !troop->isValid() || !troop->isAllowUpgrade() ) {
            continue;
        }

        // The price is taken before Upgrade changes the monster it is computed from.
        const Funds cost = troop->GetUpgradeCost();
        Kingdom & kingdom = world.GetKingdom( castle.GetColor() );
        // Funds are tested anew for each stack, after the earlier ones have paid. Slot order thus
        // decides who is served first, and a stack that is too dear does not stop a cheaper one
        // later on.
        if ( castle.GetRace() == troop->GetRace() && castle.isBuild( troop->GetUpgrade().GetDwelling() ) && kingdom.AllowPayment( cost ) ) {
            kingdom.OddFundsResource( cost );
            troop->Upgrade();
        }
    }
}

// Reorders the owning pointers, not the troops: a Troop pointer held elsewhere still leads to the
// same stack, but its index may change.
void Troops::SortStrongest()
{
    std::sort( _troops.begin(), _troops.end(),
               []( const auto & first, const auto & second ) { return Army::StrongestTroop( first.get(), second.get() ); } );
}

// Merges equal monsters and moves the stacks to the front slots; if just one stack results, it is
// spread around the middle slot according to its size. Sets that do not have exactly the army's
// number of slots are left alone.
void Troops::ArrangeForBattle( const bool upgrade )
{
    if ( _troops.size() != Army::maximumTroopCount ) {
        return;
    }

    // A separate copy, which must be taken before Clean empties the slots it is built from. It
    // cannot hold more stacks than there were slots, so the indexing below stays in range.
    const Troops optimized = GetOptimized();
    Clean();

    if ( optimized.Size() != 1 ) {
        for ( size_t i = 0; i < optimized.Size(); ++i ) {
            placeStack( *_troops[i], *optimized._troops[i], optimized._troops[i]->GetCount() );
        }
        return;
    }

    const Troop & stack = *optimized._troops[0];
    const uint32_t count = stack.GetCount();
    Troop & middle = *_troops[2];

    if ( count <= 20 ) {
        placeStack( middle, stack, count );
        return;
    }

    if ( count < 50 ) {
        // The middle takes the remainder of the division, so no creature is lost: 40 becomes 13,
        // 14 and 13.
        const uint32_t third = count / 3;
        placeStack( *_troops[1], stack, third );
        placeStack( middle, stack, count - 2 * third );
        placeStack( *_troops[3], stack, third );
    }
    else {
        // The same with all five slots: 53 gives 10, 10, 13, 10 and 10.
        const uint32_t fifth = count / 5;
        placeStack( *_troops[0], stack, fifth );
        placeStack( *_troops[1], stack, fifth );
        placeStack( middle, stack, count - 4 * fifth );
        placeStack( *_troops[3], stack, fifth );
        placeStack( *_troops[4], stack, fifth );
    }

    // Reached only when a single stack was split, so a stack of 20 or fewer is not upgraded. Only
    // the middle part changes, and no funds are charged here.
    if ( upgrade && middle.isAllowUpgrade() ) {
        middle.Upgrade();
    }
}

// Gathers the stacks at the front and splits one creature off the frailest kind: 12 of them become
// 11 and a separate 1. When the merged stacks already fill an army there is no slot for that, and
// the set keeps its old arrangement.
void Troops::ArrangeForWhirlpool()
{
    const Troops optimized = GetOptimized();
    if ( optimized.Size() == Army::maximumTroopCount || optimized.Size() > _troops.size() ) {
        return;
    }

    Clean();
    for ( size_t i = 0; i < optimized.Size(); ++i ) {
        placeStack( *_troops[i], *optimized._troops[i], optimized._troops[i]->GetCount() );
    }

    // The whirlpool takes its toll from the frailest stack: give it a single creature to take.
    Troop * frailest = nullptr;
    for ( const auto & troop : _troops ) {
        // Compares the hit points of one creature; the qualified call avoids Troop's total for the
        // whole stack. On a tie the earlier slot is kept.
        if ( troop->isValid() && ( frailest == nullptr || troop->Monster::GetHitPoints() < frailest->Monster::GetHitPoints() ) ) {
            frailest = troop.get();
        }
    }
    if ( frailest == nullptr || frailest->GetCount() == 1 ) {
        return;
    }

    const auto freeSlot = std::find_if( _troops.begin(), _troops.end(), []( const auto & troop ) { return !troop->isValid(); } );
    if ( freeSlot != _troops.end() ) {
        placeStack( **freeSlot, *frailest, 1 );
        frailest->SetCount( frailest->GetCount() - 1 );
    }
}

// Takes the strongest stacks of both sets into this one and leaves the rest with the giver. Stacks
// are first joined wherever they fit; only if the giver still holds some are the remainders ranked
// and exchanged for weaker stacks here.
void Troops::JoinStrongest( Troops & giver, const bool keepOne )
{
    if ( this == &giver ) {
        return;
    }

    // Stacks first stay in their own slot when it is free or holds the same monster.
    for ( size_t i = 0; i < _troops.size() && i < giver._troops.size(); ++i ) {
        Troop & given = *giver._troops[i];
        Troop & own = *_troops[i];
        if ( !given.isValid() ) {
            continue;
        }
        if ( own.isValid() && own.GetID() == given.GetID() ) {
            if ( addToStack( own, given.GetCount() ) ) {
                given.Reset();
            }
        }
        else if ( !own.isValid() && resolvesToCreature( given ) ) {
            own.Set( given );
            given.Reset();
        }
    }

    // Free slots are tried before equal stacks, so what did not fit in its own slot spreads over
    // the set before it is merged.
    for ( const auto & given : giver._troops ) {
        if ( given->isValid() && JoinTroop( *given, given->GetCount(), true ) ) {
            given->Reset();
        }
    }

    if ( giver.isValid() ) {
        std::vector<Troop> scratch;
        const Troops optimized = giver.GetOptimized();
        for ( const auto & troop : optimized._troops ) {
            scratch.emplace_back( *troop, troop->GetCount() );
        }
        // From here until the return loop below, scratch holds the only copy of the giver's
        // remaining stacks; leaving this block early would lose them.
        giver.Clean();
        sortWeakestFirst( scratch );

        // Merging may free slots that the earlier passes filled with separate stacks of one
        // monster.
        MergeTroops();

        uint32_t occupied = GetCount();
        while ( occupied < Army::maximumTroopCount && !scratch.empty() ) {
            const Troop & strongest = scratch.back();
            if ( !JoinTroop( strongest, strongest.GetCount(), false ) ) {
                break;
            }
            // Removed only after the join, because strongest refers to this very element.
            scratch.pop_back();
            ++occupied;
        }

        // Only a strictly stronger stack replaces the weakest, so every exchange makes
        // this set stronger and the loop ends.
        while ( !scratch.empty() ) {
            Troop * weakest = GetWeakestTroop();
            if ( weakest == nullptr || !Army::WeakestTroop( weakest, &scratch.back() ) ) {
                break;
            }
            // The replaced stack lands in scratch, so it must be sorted again before the back is
            // the strongest once more. With strengths 9 and 3 here and 5 offered, 5 replaces 3;
            // then 3 is offered against 5 and the loop stops.
            Army::SwapTroops( *weakest, scratch.back() );
            sortWeakestFirst( scratch );
        }

        // The giver was emptied, so it has room for every stack it gave.
        for ( auto stack = scratch.rbegin(); stack != scratch.rend(); ++stack ) {
            // JoinTroop refuses an id that resolves to no creature; the fallback puts such a stack
            // into a free slot with its id unchanged.
            if ( !giver.JoinTroop( *stack, stack->GetCount(), false ) ) {
                giver.AssignToFirstFreeSlot( *stack, stack->GetCount() );
            }
        }
    }

    if ( keepOne && !giver.isValid() ) {
        Troop * weakest = GetWeakestTroop();
        // The giver receives its creature before the stack here is reduced, so a refused join
        // costs nothing.
        if ( weakest != nullptr && giver.JoinTroop( *weakest, 1, false ) ) {
            if ( weakest->GetCount() == 1 ) {
                weakest->Reset();
            }
            else {
                weakest->SetCount( weakest->GetCount() - 1 );
            }
        }
    }
}

// Divides the troop's count over free slots, starting next to the anchor. It does not reduce a
// troop that occupies a slot, so the caller has to settle the original count.
void Troops::SplitTroopIntoFreeSlots( const Troop & troop, const Troop & anchor, const uint32_t slots )
{
    const uint32_t freeSlots =
        static_cast<uint32_t>( std::count_if( _troops.begin(), _troops.end(), []( const auto & slot ) { return !slot->isValid(); } ) );
    // All the requested slots must be free, otherwise nothing is placed. Zero is refused here too,
    // as the count is divided by slots below.
    if ( slots == 0 || freeSlots < slots ) {
        return;
    }

    // Found by address, not by monster: several slots may hold the same creature, and only the
    // position matters.
    const auto anchorSlot =
        std::find_if( _troops.begin(), _troops.end(), [&anchor]( const auto & slot ) { return slot.get() == &anchor; } );
    if ( anchorSlot == _troops.end() ) {
        return;
    }

    // The troop may be one of these slots: take what it holds before anything changes.
    const Troop source( troop, troop.GetCount() );
    // The first stacks placed take one extra creature each until the remainder is used up: 17 over
    // 3 slots gives 6, 6 and 5.
    const uint32_t share = source.GetCount() / slots;
    uint32_t rest = source.GetCount() % slots;
    uint32_t stacksLeft = slots;

    const auto placeShare = [&]( Troop & slot ) {
        if ( stacksLeft == 0 || slot.isValid() ) {
            return;
        }
        placeStack( slot, source, share + ( rest > 0 ? 1 : 0 ) );
        if ( rest > 0 ) {
            --rest;
        }
        --stacksLeft;
    };

    const size_t anchorIndex = static_cast<size_t>( anchorSlot - _troops.begin() );
    // Goes right from the anchor first, then left from its neighbour down to slot 0. With the
    // anchor at index 2 and 0, 1 and 3 free, three shares land in 3, 1 and 0, in that order.
    for ( size_t i = anchorIndex + 1; i < _troops.size(); ++i ) {
        placeShare( *_troops[i] );
    }
    // The index runs one above the slot it addresses, because an unsigned counter could not drop
    // below 0 to end the loop.
    for ( size_t i = anchorIndex; i > 0; --i ) {
        placeShare( *_troops[i - 1] );
    }
}

// Does nothing when no slot is free, and reports nothing, so the caller must make sure of a place
// beforehand. The id is stored unresolved.
void Troops::AssignToFirstFreeSlot( const Troop & troop, const uint32_t count )
{
    const auto freeSlot = std::find_if( _troops.begin(), _troops.end(), []( const auto & slot ) { return !slot->isValid(); } );
    if ( freeSlot != _troops.end() ) {
        placeStack( **freeSlot, troop, count );
    }
}

// The target must be one of this set's own slots and is recognized by address; a mere copy of the
// troop changes nothing. A stack whose creatures would overflow the target keeps them.
void Troops::JoinAllTroopsOfType( const Troop & targetTroop )
{
    const auto target =
        std::find_if( _troops.begin(), _troops.end(), [&targetTroop]( const auto & slot ) { return slot.get() == &targetTroop; } );
    if ( target == _troops.end() ) {
        return;
    }

    Troop & gathered = **target;
    for ( const auto & troop : _troops ) {
        if ( troop.get() != &gathered && troop->isValid() && troop->GetID() == gathered.GetID() &&
             addToStack( gathered, troop->GetCount() ) ) {
            troop->Reset();
        }
    }
}
