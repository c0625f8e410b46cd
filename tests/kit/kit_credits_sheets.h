// What the credit pages draw, beyond the sheets the battle field's kit already holds,
// as coded frames of the map sheets' decoder (kit_map_sheets), so that a page shows
// which frame lies where:
//   "CBKGLAVA.ICN", "CBKGSWMP.ICN", "CBKGWATR.ICN"   frame 0 a backdrop of 640 x
//                   creditsBackdropHeight at (0, 0), as high as a battle backdrop of the
//                   game, so that the credits' strip has its room above the pages;
//   "DRAGBLAK.ICN", "PALADIN2.ICN", "MAGE1.ICN", "VAMPIRE2.ICN", "MAGE2.ICN"   the
//                   creature frames up to the one a page draws, each with an offset
//                   from its feet as the battle sheets have;
//   "TWNWUP_3.ICN"  frame 0, a small picture.
// The other creatures the pages draw ("CYCLOPS", "HYDRA", "GOBLIN", "ARCH_MSL",
// "CMBTCAPZ", "MONS32") come from the battle and item bar sheets.
#pragma once

#include <cstdint>
#include <vector>

#include "kit_agg.h"

namespace kit {
    constexpr int32_t creditsBackdropHeight = 443;

    std::vector<AggEntry> datasetCreditsEntries();

    // Everything the credits screen draws: these sheets, the other creatures' sheets and both fonts, the letters in
    // the text colours that the yellow fonts' recolouring keeps.
    std::vector<AggEntry> creditsScreenEntries();

    // The entries of `base` with every entry of `extra` in place of the one of the same name, the others added.
    std::vector<AggEntry> withEntries( std::vector<AggEntry> base, const std::vector<AggEntry> & extra );
} // namespace kit
