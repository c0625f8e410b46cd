// The town list of the Town Portal spell: the player's towns without a guest hero, one
// row each, from which a town is chosen to travel to.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace Dialog {
    // The map index of the chosen town, or -1 when the window is cancelled, closed with
    // OK and no town chosen, or the input loop ends. A double click on a row (a click on
    // the row already chosen) chooses it and closes the window as OK does.
    int32_t SelectTownPortal( std::vector<int32_t> & townIndexes );
} // namespace Dialog
