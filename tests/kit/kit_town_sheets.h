// The town view's sheets in the synthetic data set, as coded frames of the map sheets'
// decoder (kit_map_sheets), so that a test reads back which frame of which building
// landed where:
//   "TOWNBKG0.ICN" to "TOWNBKG5.ICN"   one 640 x 256 background per race at (0, 0);
//   "TWNKEXT0.ICN", "TWNBEXT0.ICN", "TWNSEXT0.ICN", "TWNWEXT0.ICN", "TWNZEXT0.ICN",
//   "TWNNEXT0.ICN"                     the water: frame 0 a strip along the bottom,
//                                      frames 1 to 5 its animation;
//   "TWNBEXT1.ICN"                     the Barbarian river, frames 1 to 5 (frame 0 unused),
//                                      reaching 14 pixels below the view;
//   "TWNBEXT2.ICN", "TWNBEXT3.ICN"     the Barbarian pieces between the mage guild and
//                                      the coliseum, and between the den and the
//                                      thieves' guild;
//   "TWNSEXT1.ICN"                     the Sorceress crystal garden beside the statue;
//   every building sheet of the six races (named "TWN", race letter, building code):
//     frame 0 covers the building's click area (the turrets, which have no area, a
//     20 x 40 picture at their place); a mage guild sheet has one such frame per level
//     (the Necromancer's at 0, 6, 12, 18, 24); the animation frames lie over the half
//     of the frame they animate, starting a quarter in;
//   the six boat sheets: frame 0 the right half of the shipyard's area, nine animation
//   frames over it;
//   "TWNKWEL2.ICN" and "TWNNCAPT.ICN" the sources of the generated Knight farm and
//   Necromancer captain's quarters; "TWNNCAPT.ICN" starts 21 columns left of the
//   captain's area, so that its cut right part covers the area.
// The two pictures of the program's own container (the Knight farm's left part and the
// Barbarian captain's quarters' left part) are coded with their generated sheet ids 909 and
// 913; the decoder does not report them, as the data set's sheets do not include them.
//
// Each animated sheet holds the frames its animation draws and no more: six for the
// sheets that run 1 to 5, seven for 1 to 6, eight for 1 to 7, ten for the boats, 13 for
// the Barbarian guild (5 to 12 animate its top level), 30 for the Necromancer guild.
//
// Sounds: "BUILDTWN.82M" and the six town tunes (short, one held note each).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "kit_agg.h"
#include "kit_qxd.h"

namespace kit {
    constexpr int32_t townViewWidth = 640;
    constexpr int32_t townViewHeight = 256;
    // The generated sheets read from the program's container.
    constexpr int townKnightFarmLeftSheet = 909;
    constexpr int townBarbarianCaptainLeftSheet = 913;

    constexpr uint32_t townBuildSoundMs = 50;
    constexpr uint32_t townTuneMs = 500;

    // Adds these sheets' frame counts to the decoder's table.
    void addTownSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other sheets.
    bool townSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );

    // The archive sheet named for the building of the race by the town sheets' naming rule, with its exceptions (the
    // Necromancer's shrine is its tavern sheet, the Necromancer has no tavern, only the Necromancer has a shrine); 0 for
    // none. The generated Knight farm and Necromancer captain's quarters are given as their archive sources.
    int townBuildingSheet( int race, uint32_t building );

    // The race's boat sheet; 0 for a value that is no race.
    int townBoatSheet( int race );

    // The archive entries of the town view's sheets alone (not the two container pictures), for a test that serves
    // nothing else.
    std::vector<AggEntry> datasetTownSheetEntries();

    // The records of the program's own container with the two pictures.
    std::vector<QxdRecord> townContainerRecords();

    // Puts the two pictures into the sprite store as the program's container would serve them, for tests that cannot rely
    // on the container search (it runs once per program). They stay until the store is emptied.
    void serveTownContainerPictures();

    // "BUILDTWN.82M" and the six town tunes.
    std::vector<AggEntry> datasetTownSoundEntries();
} // namespace kit
