// What the well's "buy all" offers: for the dwelling levels from the top down, as many
// creatures of each as the kingdom can still pay for after the levels above, as long as
// the town's defenders have a slot for them. Pure rules over the town and the funds; the
// window (Castle::OpenWell) shows the offer and recruits it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resource.h"
#include "troop.h"

class Castle;

namespace norvane {
    struct WellPurchase
    {
        // In the order they are recruited: the highest level first.
        std::vector<Troop> troops;
        Funds total;
        // One line per troop: the creature's name for the count, " - " and the count.
        std::string text;
    };

    // How many creatures of that price the funds left pay for, at most the population: the smallest quotient over the
    // resources the price asks for (a price of nothing buys the whole population). Funds below 0 buy nothing.
    uint32_t wellAffordableCount( const Funds & fundsLeft, const Funds & price, uint32_t population );

    // The offer of the town's well with the kingdom's funds, worked out on a copy of the defenders' troops so that a
    // level whose creature finds no slot (a full army of other kinds) is left out.
    WellPurchase planWellPurchase( const Castle & castle, const Funds & funds );
} // namespace norvane
