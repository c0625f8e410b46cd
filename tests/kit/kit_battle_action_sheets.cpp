/*
 * Supplies the frame counts and frame shapes of the sheets for unit action animations. One
 * function enters the counts in the caller's table, the other works out size and offsets from a
 * sheet and a frame number. Both cover the same seven sheets, so a sheet added to one has to be
 * added to the other.
 */
#include "kit_battle_action_sheets.h"

#include "icn.h"
#include "kit_battle_scene_sheets.h"

namespace {
    bool isActionMissileSheet( const int sheet )
    {
        return sheet == ICN::ARCH_MSL || sheet == ICN::ORC__MSL || sheet == ICN::LICH_MSL;
    }
}

namespace kit {
    void addBattleActionSheetCounts( std::map<int, uint32_t> & counts )
    {
        counts[ICN::ARCH_MSL] = battleActionMissileFrames;
        counts[ICN::ORC__MSL] = battleActionMissileFrames;
        counts[ICN::LICH_MSL] = battleActionMissileFrames;
        counts[ICN::MORALEG] = 4;
        counts[ICN::MORALEB] = 4;
        counts[ICN::CLOUDLUK] = 8;
        counts[ICN::GRIFFIN] = battleSceneMonsterFrames;
    }

    // The frame is not compared with the counts: missile frame 9 would simply come out 38 wide.
    bool battleActionSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY )
    {
        if ( isActionMissileSheet( sheet ) ) {
            setBattleSheetShape( width, height, offsetX, offsetY, battleActionMissileWidth( frame ), battleActionMissileHeight, 0, 0 );
        }
        else if ( sheet == ICN::MORALEG || sheet == ICN::MORALEB ) {
            setBattleSheetShape( width, height, offsetX, offsetY, 30, 30, -15, -40 );
        }
        else if ( sheet == ICN::CLOUDLUK ) {
            setBattleSheetShape( width, height, offsetX, offsetY, 40, 24, -20, -battleActionCloudReach );
        }
        else if ( sheet == ICN::GRIFFIN ) {
            // As the field's monster sheets: offsets that move a little from frame to frame.
            const auto f = static_cast<int32_t>( frame );
            // Frame 7 lands at (-13, -42), since 7 % 3 is 1 and 7 % 5 is 2; the pair of offsets
            // repeats after 15 frames.
            setBattleSheetShape( width, height, offsetX, offsetY, battleSceneMonsterWidth, battleSceneMonsterHeight, -14 + f % 3, -44 + f % 5 );
        }
        else {
            return false;
        }
        return true;
    }
} // namespace kit
