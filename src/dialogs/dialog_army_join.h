// The two offers of wandering creatures to join a hero: for nothing, or for gold. Each
// is a message box with YES and NO; while the question is open the player may open the
// hero screen to make room in the army and, for the paid offer, the marketplace to raise
// the gold, after which the box follows the new army and treasury. Neither window
// changes the game itself: accepting is the caller's business.
//
// The texts, the rate and the room rule are plain functions, so that they can be
// checked without a display. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class Heroes;
class Troop;
class Troops;

namespace Dialog::ArmyJoinParts {
    // The army takes the troop: a slot is free, or one already holds the same monster.
    bool hasRoomFor( const Troops & army, const Troop & troop );

    // The question of the free offer.
    std::string freeOfferText( const Troop & troop );

    // The question of the paid offer: one creature, all of them, or `join` of them for `gold`.
    std::string paidOfferText( const Troop & troop, uint32_t join, uint32_t gold );

    // The unit price of the joining creatures against what is asked, in per cent, without wrapping; 0 when nothing is
    // asked.
    uint64_t joinRate( uint32_t unitGold, uint32_t join, uint32_t gold );

    // "1500 (Total: 2000)": the price and the kingdom's gold.
    std::string goldLine( uint32_t gold, int32_t treasury );
} // namespace Dialog::ArmyJoinParts

namespace Dialog::Windows {
    // YES (1) or NO (4) as the player answered; 0 when input ends.
    int ArmyJoinFree( const Troop & troop, Heroes & hero );
    int ArmyJoinWithCost( const Troop & troop, uint32_t join, uint32_t gold, Heroes & hero );
} // namespace Dialog::Windows
