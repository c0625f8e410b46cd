/*
 * Describes the synthetic battle sheets by numbers alone: one function gives the frame count of a
 * sheet, another the size and offsets of a single frame. Both go by the same sheet ids, so a sheet
 * added to the counts also needs a branch among the shapes, unless the caller shapes it as it must
 * the covers and obstacles. The range tests rest on the ICN constants of a family standing in a
 * row.
 */
#include "kit_battle_scene_sheets.h"

#include "icn.h"

namespace {
    bool isSceneBackdrop( const int sheet )
    {
        // CBKGGRAV is taken out of the range, so it gets neither the backdrop count nor the
        // backdrop shape.
        return sheet >= ICN::CBKGBEAC && sheet <= ICN::CBKGWATR && sheet != ICN::CBKGGRAV;
    }

    bool isSceneCastle( const int sheet )
    {
        return sheet >= ICN::CASTLEB && sheet <= ICN::CASTLEZ;
    }

    bool isSceneCastleBackdrop( const int sheet )
    {
        return sheet >= ICN::CASTBKGB && sheet <= ICN::CASTBKGZ;
    }

    bool isSceneMonster( const int sheet )
    {
        for ( const int monster : kit::battleSceneMonsterSheets() ) {
            if ( monster == sheet ) {
                return true;
            }
        }
        return false;
    }
}

namespace kit {
    void setBattleSheetShape( int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY, const int32_t w, const int32_t h,
                              const int32_t x, const int32_t y )
    {
        width = w;
        height = h;
        offsetX = x;
        offsetY = y;
    }

    const std::vector<int> & battleSceneMonsterSheets()
    {
        // Built on the first call and kept, so the returned reference stays valid. Counts and
        // shapes both read this list, so a monster added here gets both.
        static const std::vector<int> sheets{ ICN::PEASANT, ICN::ARCHER, ICN::ARCHER2, ICN::CAVALRYR, ICN::WOLF,
                                              ICN::GOBLIN,  ICN::ORC,    ICN::CYCLOPS, ICN::HYDRA,    ICN::LICH };
        return sheets;
    }

    void addBattleSceneSheetCounts( std::map<int, uint32_t> & counts )
    {
        for ( int sheet = ICN::CBKGBEAC; sheet <= ICN::CBKGWATR; ++sheet ) {
            if ( isSceneBackdrop( sheet ) ) {
                // Assignment replaces a count the table already holds for this sheet; entries for
                // other sheets stay.
                counts[sheet] = 1;
            }
        }
        for ( int sheet = ICN::FRNG0002; sheet <= ICN::FRNG0013; ++sheet ) {
            counts[sheet] = 1;
        }
        for ( int sheet = ICN::COVR0001; sheet <= ICN::COVR0024; ++sheet ) {
            counts[sheet] = 1;
        }
        for ( int sheet = ICN::COBJ0000; sheet <= ICN::COBJ0031; ++sheet ) {
            counts[sheet] = 1;
        }
        for ( int sheet = ICN::CASTBKGB; sheet <= ICN::CASTBKGZ; ++sheet ) {
            counts[sheet] = 5;
        }
        for ( int sheet = ICN::CASTLEB; sheet <= ICN::CASTLEZ; ++sheet ) {
            counts[sheet] = 44;
        }
        counts[ICN::MOATWHOL] = 1;
        // The sprite keeps counting through the boulder's flight and impact, up to frame 9.
        counts[ICN::CATAPULT] = 10;
        counts[ICN::TEXTBAR] = 15;
        for ( const int sheet : battleSceneMonsterSheets() ) {
            counts[sheet] = battleSceneMonsterFrames;
        }
    }

    bool battleSceneSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY )
    {
        // Signed, because the monster offsets below are negative and unsigned arithmetic would
        // wrap them.
        const auto f = static_cast<int32_t>( frame );
        if ( isSceneBackdrop( sheet ) ) {
            setBattleSheetShape( width, height, offsetX, offsetY, 640, 480, 0, 0 );
        }
        else if ( sheet >= ICN::FRNG0002 && sheet <= ICN::FRNG0013 ) {
            setBattleSheetShape( width, height, offsetX, offsetY, 640, 16, 0, 0 );
        }
        else if ( isSceneCastleBackdrop( sheet ) ) {
            if ( frame == 1 ) {
                setBattleSheetShape( width, height, offsetX, offsetY, 100, 440, 540, 20 );
            }
            else {
                // Frames 0 and 2 get this column too, since only frame 1 is told apart.
                setBattleSheetShape( width, height, offsetX, offsetY, 40, 400, 470, 40 );
            }
        }
        else if ( sheet == ICN::MOATWHOL ) {
            setBattleSheetShape( width, height, offsetX, offsetY, 20, 400, 440, 40 );
        }
        else if ( isSceneCastle( sheet ) ) {
            if ( frame >= 17 && frame <= 19 ) {
                setBattleSheetShape( width, height, offsetX, offsetY, 24, 40, 0, 0 );
            }
            else {
                // Eight frames to a row: frame 20 lands at x 100 + 4 * 60 = 340 and y 20 + 2 * 70
                // = 160. The last one, 43, lands at 280, 370.
                setBattleSheetShape( width, height, offsetX, offsetY, 24, 40, 100 + ( f % 8 ) * 60, 20 + ( f / 8 ) * 70 );
            }
        }
        else if ( sheet == ICN::CATAPULT ) {
            setBattleSheetShape( width, height, offsetX, offsetY, 30, 40, 0, 0 );
        }
        else if ( sheet == ICN::TEXTBAR ) {
            if ( frame <= 1 ) {
                setBattleSheetShape( width, height, offsetX, offsetY, 48, 36, 0, 0 );
            }
            else if ( frame >= 10 ) {
                setBattleSheetShape( width, height, offsetX, offsetY, 20, 11, 0, 0 );
            }
            else {
                setBattleSheetShape( width, height, offsetX, offsetY, 48, 18, 0, 0 );
            }
        }
        else if ( isSceneMonster( sheet ) ) {
            // The remainders by 3 and by 5 repeat together only every 15 frames, so neighbouring
            // frames never share both offsets. Frame 7 gets x -14 + 1 = -13 and y -44 + 2 = -42.
            setBattleSheetShape( width, height, offsetX, offsetY, battleSceneMonsterWidth, battleSceneMonsterHeight, -14 + f % 3,
                        -battleSceneMonsterHeight + f % 5 );
        }
        else {
            // Covers and obstacles end here as well, although they are counted above.
            return false;
        }
        return true;
    }
} // namespace kit
