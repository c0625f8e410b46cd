// The sheets the unit action animations draw, in the synthetic data set, as coded frames
// of the map sheets' decoder (kit_map_sheets):
//   - the missile sheets of the kit's shooters ("ARCH_MSL" of the Archer and Ranger, also
//     the magic arrow; "ORC__MSL" of the Orcs, also the castle towers; "LICH_MSL"),
//     battleActionMissileFrames frames each, one per projectile angle of the Archer's
//     record: frame f is (20 + 2f) x 8 at (0, 0), so a frame tells its width apart;
//   - "MORALEG" and "MORALEB", 4 frames of 30 x 30 at (-15, -40);
//   - "CLOUDLUK", 8 frames of 40 x 24 at (-20, -120): the sheet reaches 120 pixels above its
//     anchor, so that over the top row it would leave the screen;
//   - the battle sheet of the Griffin, a flyer, shaped as the field's monster sheets are.
#pragma once

#include <cstdint>
#include <map>

namespace kit {
    constexpr uint32_t battleActionMissileFrames = 5;
    constexpr int32_t battleActionMissileHeight = 8;
    constexpr int32_t battleActionCloudReach = 120;

    constexpr int32_t battleActionMissileWidth( const uint32_t frame )
    {
        return 20 + 2 * static_cast<int32_t>( frame );
    }

    void addBattleActionSheetCounts( std::map<int, uint32_t> & counts );

    // False, touching nothing, for other sheets.
    bool battleActionSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );
} // namespace kit
