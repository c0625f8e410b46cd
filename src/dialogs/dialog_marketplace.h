// The resource exchange of a kingdom: the rate at which one resource is bought with
// another, its label, and the trading window that towns, trading posts, joining offers
// and surrenders open.
//
// Rates follow the number of marketplaces the kingdom owns (a trading post always
// trades as three do). A rate of 0 means the pair cannot be traded. Quantities of a
// trade are worked out in 64 bits, so that a treasury near the 32-bit limit never
// offers or pays a wrapped amount; what the kingdom receives is held at the limit of
// its treasury.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

class Kingdom;

// Units of the offered resource paid for one unit of the target; for gold as the target, the gold received for one unit
// of the offered resource. 0 for equal resources, ids that are no resource, or a kingdom without a marketplace away from
// a trading post.
uint32_t GetTradeCosts( const Kingdom & kingdom, int resourceFrom, int resourceTo, bool fromTradingPost );

// "n/a" for equal resources, else "1/" and the rate.
std::string GetStringTradeCosts( const Kingdom & kingdom, int resourceFrom, int resourceTo, bool fromTradingPost );

namespace Dialog::Windows {
    // The trading window: the kingdom's treasury changes with every trade made in it. Returns when the player leaves it
    // (exit button, Enter or Escape) or the input ends.
    void Marketplace( Kingdom & kingdom, bool fromTradingPost );
} // namespace Dialog::Windows
