// The sheets of the synthetic data set that the item bars, the spell book and the
// monster lines draw from: the army strip, the small and the portrait monster
// pictures, the small artifact icons, the hero screen's icon patch, the small
// secondary skill icons, the swap window with the primary skill icons and the
// spell book. Every picture is plain geometry, a plate in a colour of its own with
// a mark that tells its index apart, so that a drawn cell can be found on a screen
// shot. Sizes differ within a sheet where the drawing code centres, crops or
// aligns, so that those rules show.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"
#include "kit_agg.h"

namespace kit {
    // "STRIP.ICN", 13 sprites: 1 the selection frame (82 x 93, a hollow border), 2 the cell background (82 x 93), 4 to
    // 10 the race backgrounds (82 x 93), 12 the upgrade picture's cell frame (94 x 105, a hollow border); 0, 3 and 11
    // unused.
    std::vector<norvane::Sprite> datasetStripSheet();

    // "MONS32.ICN": sprite i the small picture of monster i + 1, 66 of them; widths 24 to 52 and heights 20 to 48, so
    // that some are larger than a mini army cell (43 x 43); offsets (1, -2).
    std::vector<norvane::Sprite> datasetSmallMonsterSheet();

    // "MONH0000.ICN" to "MONH0065.ICN": one portrait of 70 x 80 at offset (6, 4) per monster.
    norvane::Sprite datasetMonsterPortrait( uint32_t monsterIndex );

    // "ARTFX.ICN": sprite i the 32 x 32 icon of artifact i, 103 of them.
    std::vector<norvane::Sprite> datasetSmallArtifactSheet();

    // "HSICONS.ICN": sprite 0, 100 x 80, its patch at (26, 21) to (58, 53) a bordered plate; sprites 1 to 11 the hero
    // screen's coded icons (kit_hero_sheets).
    std::vector<norvane::Sprite> datasetHeroIconSheet();

    // "MINISS.ICN": sprite i the 30 x 30 icon of secondary skill i + 1, 14 of them.
    std::vector<norvane::Sprite> datasetSmallSecondarySkillSheet();

    // "SWAPWIN.ICN": sprite 0, the meeting window of 640 x 480, with the 32 x 32 icons of attack, defense, spell power
    // and knowledge at x 217 and y 52, 85, 118 and 151, and an exchange arrow in each 45 x 20 area at x 295 and y 270,
    // 291, 363 and 384, the second and the fourth pointing left.
    std::vector<norvane::Sprite> datasetSwapWindowSheet();

    // "BOOK.ICN", 7 sprites: 0 a page (220 x 270, darker towards the spine), 3 / 4 / 5 the adventure, combat and close
    // bookmarks (30 x 20, 30 x 18, 30 x 22), 6 the spell-points bookmark (24 x 36); 1 and 2 unused.
    std::vector<norvane::Sprite> datasetSpellBookSheet();

    // All of the above as archive entries.
    std::vector<AggEntry> datasetBarEntries();
} // namespace kit
