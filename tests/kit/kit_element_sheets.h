// The sheets of the synthetic data set that lists and dialog elements draw from:
// the list box pieces, the artifact pictures, the resource icons with the artifact
// frame, the luck, morale and experience symbols, the primary and secondary skill
// cards with their icons, and the spell icons. Every picture is plain geometry:
// a bordered plate in a colour of its own with a mark that tells its index apart,
// so that a drawn element can be found and told from its neighbours on a screen
// shot. Sizes differ between the kinds (and, for icons, within a sheet) so that
// centring and bottom alignment show.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"
#include "kit_agg.h"

namespace kit {
    // "LISTBOX.ICN", 11 sprites: 0 to 2 the list frame's top (256 x 6), middle (256 x 8) and bottom (256 x 6); 3 / 4 the
    // up button released / pressed and 5 / 6 the down button (16 x 16 each); 7 to 9 the scroll track's top, middle and
    // bottom (16 x 6, 16 x 8, 16 x 6); 10 the slider (12 x 20).
    std::vector<norvane::Sprite> datasetListBoxSheet();

    // "ARTIFACT.ICN": sprite i (i from 1 to 103) the 64 x 64 picture of artifact i - 1; sprite 0 unused.
    std::vector<norvane::Sprite> datasetArtifactSheet();

    // "RESOURCE.ICN": sprites 0 to 6 the icons of wood, mercury, ore, sulfur, crystal, gems and gold (widths 40 to 48,
    // heights 26 to 32); sprite 7 the artifact frame, 76 x 76.
    std::vector<norvane::Sprite> datasetResourceSheet();

    // "EXPMRL.ICN": 0 / 1 good / bad luck (28 x 30), 2 / 3 good / bad morale (30 x 28), 4 experience (36 x 32).
    std::vector<norvane::Sprite> datasetLuckMoraleSheet();

    // "PRIMSKIL.ICN": 0 to 3 the icons of attack, defense, spell power and knowledge (60 x 52), 4 the card (100 x 100).
    std::vector<norvane::Sprite> datasetPrimarySkillSheet();

    // "SECSKILL.ICN": 1 to 14 the icons of the secondary skills (44 x 40; sprite 0 unused), 15 the card (80 x 72).
    std::vector<norvane::Sprite> datasetSecondarySkillSheet();

    // "SPELLS.ICN": 60 spell icons, widths 36 to 54 and heights 30 to 42.
    std::vector<norvane::Sprite> datasetSpellSheet();

    // All of the above as archive entries.
    std::vector<AggEntry> datasetElementEntries();
} // namespace kit
