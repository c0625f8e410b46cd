// The windows of a creature dwelling: the recruit window, in which the player chooses
// how many creatures to buy (and, in towns, which form of an upgraded creature), and
// the read-only pop-up a town shows while the right button is held over a dwelling.
//
// The recruit window only chooses: the caller takes the funds, places the troop and
// lowers the dwelling's stock. The kingdom is the current player's; its funds are read,
// never changed. The count's rules (the largest affordable count, and the Max / Min
// label that follows the count) are plain functions, so that they can be checked
// without a window.
//
// The windows draw onto the display and put back what they covered. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "monster.h"
#include "resource.h"
#include "troop.h"

class Kingdom;

namespace norvane {
    class ButtonBase;
}

namespace Dialog {
    // The largest count not above `available` of which the funds pay every resource of the unit cost. Worked out
    // per resource in 64 bits: a dwelling may hold billions of creatures, and no count is tried one by one. A cost
    // that asks for nothing limits nothing.
    uint32_t CalculateMax( const Funds & unitCost, const Funds & funds, uint32_t available );
    uint32_t CalculateMax( const Monster & monster, const Kingdom & kingdom, uint32_t available );

    // The Max and Min buttons share one place, and only one of them is enabled. With neither enabled (nothing can be
    // bought) nothing changes and the label is empty; at the maximum Min is offered and the label reads "Max",
    // otherwise Max is offered and the label reads "Min".
    std::string SwitchMaxMinButtons( norvane::ButtonBase & maxButton, norvane::ButtonBase & minButton, bool atMax );

    // The forms the recruit window cycles through: the monster, then each cheaper form down to the basic one.
    std::vector<Monster> RecruitForms( const Monster & monster );

    namespace Windows {
        // The troop to buy: the form shown last and the count chosen, 0 when cancelled. yOffset moves the window down
        // from the display's centre.
        Troop RecruitMonster( const Monster & monster, uint32_t available, bool allowDowngrade, int32_t yOffset );

        // Shown while the right button is held.
        void DwellingInfo( const Monster & monster, uint32_t available );
    } // namespace Windows
} // namespace Dialog
