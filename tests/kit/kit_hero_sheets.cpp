/*
 * Describes the hero screen's sheets to the map sheets' decoder by frame count and frame size, and
 * assembles the one sheet that mixes a foreign frame with coded ones. The sizes of icons and
 * buttons come from tables indexed by frame, whose lengths are the same constants that are
 * registered as counts, so a new frame needs both its constant and its table row changed.
 */
#include "kit_hero_sheets.h"

#include "icn.h"
#include "kit_map_sheets.h"

namespace {
    struct HeroFrameSize
    {
        int32_t width;
        int32_t height;
    };

    // "HSICONS.ICN" by frame; frame 0 belongs to the item bars.
    constexpr HeroFrameSize heroIconSizes[kit::heroIconFrames] = {
        { 100, 80 }, { 34, 22 }, { 11, 17 }, { 9, 16 },  { 13, 18 }, { 12, 18 },
        { 11, 15 },  { 14, 19 }, { 34, 20 }, { 33, 20 }, { 33, 20 }, { 35, 22 }
    };

    // "HSBTNS.ICN" by frame.
    constexpr HeroFrameSize heroButtonSizes[kit::heroButtonFrames] = { { 36, 124 }, { 36, 124 }, { 36, 124 }, { 36, 124 }, { 22, 20 },
                                                                       { 22, 20 },  { 22, 20 },  { 22, 20 },  { 596, 20 } };
} // namespace

namespace kit {
    void addHeroSheetCounts( std::map<int, uint32_t> & counts )
    {
        counts[ICN::HEROBKG] = 1;
        counts[ICN::HEROEXTG] = 1;
        counts[ICN::HEROEXTE] = 1;
        counts[ICN::HSICONS] = heroIconFrames;
        counts[ICN::HSBTNS] = heroButtonFrames;
        counts[ICN::CREST] = heroCrestFrames;
    }

    // The size is gathered in a local first, so every false return leaves the caller's variables
    // as they were.
    bool heroSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY )
    {
        HeroFrameSize size{ 0, 0 };
        switch ( sheet ) {
            case ICN::HEROBKG:
                size = { 640, 480 };
                break;
            case ICN::HEROEXTG:
            case ICN::HEROEXTE:
                size = { 156, 24 };
                break;
            case ICN::HSICONS:
                // The tables have no row past the count, so the frame is checked before indexing:
                // icon 11 gives 35 by 22, while 12 returns false.
                if ( frame >= heroIconFrames ) {
                    return false;
                }
                size = heroIconSizes[frame];
                break;
            case ICN::HSBTNS:
                if ( frame >= heroButtonFrames ) {
                    return false;
                }
                size = heroButtonSizes[frame];
                break;
            case ICN::CREST:
                size = { 101, 95 };
                break;
            default:
                return false;
        }
        width = size.width;
        height = size.height;
        offsetX = 0;
        offsetY = 0;
        return true;
    }

    // The patch takes index 0 and the loop starts at 1, which keeps each coded icon at the index
    // its colours were coded for.
    std::vector<norvane::Sprite> heroIconSheet( const norvane::Sprite & cellPatch )
    {
        std::vector<norvane::Sprite> sprites{ cellPatch };
        for ( uint32_t frame = 1; frame < heroIconFrames; ++frame ) {
            sprites.push_back( mapSheetSprite( ICN::HSICONS, frame ) );
        }
        return sprites;
    }
} // namespace kit
