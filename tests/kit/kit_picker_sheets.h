// The sheets the item pickers draw from, taken from the synthetic data set: the list
// box pieces and the spell icons (kit_element_sheets), the small monster, artifact and
// secondary skill icons (kit_bar_sheets), the small hero portraits "MINIPORT.ICN", the
// window background "TEXTBAK2.ICN" and the cell background "CELLWIN.ICN" as coded
// frames of the map sheets (kit_icons_sheets, kit_battle_status_sheets), and the
// fonts, standard buttons and cursors of the dialogs (kit_dialogs). The data set
// already holds every one of them; nothing here adds a sheet.
#pragma once

#include <vector>

#include "kit_agg.h"

namespace kit {
    // Built once per program and then copied.
    std::vector<AggEntry> datasetPickerEntries();
} // namespace kit
