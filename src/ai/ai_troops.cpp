/*
 * Rearranges an army's troops among its slots, shooters first and the rest by speed. The valid
 * troops are copied into two ranked lists, the army is emptied, and the copies are put back one by
 * one along a slot order picked by the number of shooters. The copying has to be finished before
 * the army is emptied, since the lists are then all that holds the troops.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai.h"
#include "army.h"
#include "troop.h"

namespace {
    struct RankedTroop
    {
        Troop troop;
        double strength;
        uint32_t speed;
        bool flying;
    };

    // The slots the troops take, best first, by the number of shooters: shooters take the
    // outer slots 0 and 4 first, where the enemy reaches them last.
    constexpr std::array<std::array<size_t, 5>, 6> slotOrders = {
        { { 2, 1, 3, 0, 4 }, { 0, 2, 1, 3, 4 }, { 0, 4, 2, 1, 3 }, { 0, 4, 2, 1, 3 }, { 0, 4, 2, 3, 1 }, { 0, 4, 1, 2, 3 } }
    };
} // namespace

void AI::OptimizeTroopsOrder( Army & army )
{
    std::vector<RankedTroop> archers;
    std::vector<RankedTroop> others;
    for ( size_t slot = 0; slot < army.Size(); ++slot ) {
        const Troop * troop = army.GetTroop( slot );
        if ( troop == nullptr || !troop->isValid() ) {
            continue;
        }
        RankedTroop ranked{ Troop( troop->GetMonster(), troop->GetCount() ), troop->GetStrength(), troop->GetSpeed(), troop->isFlying() };
        ( troop->isArchers() ? archers : others ).push_back( ranked );
    }

    // Weakest first, so that the strongest is taken from the back first.
    std::stable_sort( archers.begin(), archers.end(),
                      []( const RankedTroop & left, const RankedTroop & right ) { return left.strength < right.strength; } );
    // Speed decides first, then flying, then strength, so the back of the list gives the fastest,
    // and a flyer before a walker of equal speed.
    std::stable_sort( others.begin(), others.end(), []( const RankedTroop & left, const RankedTroop & right ) {
        if ( left.speed != right.speed ) {
            return left.speed < right.speed;
        }
        if ( left.flying != right.flying ) {
            return !left.flying;
        }
        return left.strength < right.strength;
    } );

    // With one shooter the order is 0, 2, 1, 3, 4: the shooter takes slot 0 and the fastest of the
    // others slot 2.
    const std::array<size_t, 5> & order = slotOrders[std::min<size_t>( archers.size(), slotOrders.size() - 1 )];

    army.Clean();
    for ( const size_t slot : order ) {
        std::vector<RankedTroop> & from = !archers.empty() ? archers : others;
        if ( from.empty() ) {
            break;
        }
        Troop * target = army.GetTroop( slot );
        if ( target == nullptr ) {
            continue;
        }
        target->Set( from.back().troop );
        from.pop_back();
    }
}
