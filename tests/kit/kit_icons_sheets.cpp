/*
 * Describes sheets by rule instead of by stored pictures: a count for the sheet, a size and offset
 * for the frame, and a strip painted over a sprite passed in. The painting asks the touched-row
 * function how far to go, so a caller that skips those rows agrees with what is drawn. No state is
 * kept between calls.
 */
#include "kit_icons_sheets.h"

#include "icn.h"

namespace {
    constexpr uint32_t buildMarkFrame = 24;
} // namespace

namespace kit {
    void addIconsPanelSheetCounts( std::map<int, uint32_t> & counts )
    {
        // Assignment replaces a count already in the table. A count is one past the last frame, so
        // 25 makes frame 24, the mark, the last one.
        counts[ICN::SCROLL] = 5;
        counts[ICN::SCROLLE] = 5;
        counts[ICN::LOCATORS] = 25;
        counts[ICN::LOCATORE] = 25;
        counts[ICN::MINIPORT] = 71;
        counts[ICN::MINICAPT] = 6;
        counts[ICN::MOBILITY] = 26;
        counts[ICN::MANA] = 26;
        counts[ICN::MISC4] = 15;
        counts[ICN::MISC6] = 12;
    }

    bool iconsPanelSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                               int32_t & offsetY )
    {
        int32_t shiftY = 0;
        switch ( sheet ) {
        case ICN::SCROLL:
        case ICN::SCROLLE:
            width = frame == 4 ? 10 : 14;
            height = frame == 4 ? 16 : 15;
            break;
        case ICN::LOCATORS:
        case ICN::LOCATORE:
            width = frame == buildMarkFrame ? 6 : 46;
            height = frame == buildMarkFrame ? 8 : 22;
            break;
        case ICN::MINIPORT:
        case ICN::MINICAPT:
            width = 30;
            height = 22;
            break;
        case ICN::MOBILITY:
        case ICN::MANA:
            width = 7;
            // Multiplying before dividing keeps the steps: frame 13 gives 2 + 260 / 25 = 12 and
            // frame 25 gives 22, while dividing first would leave 2 for every frame below 25.
            height = 2 + static_cast<int32_t>( frame ) * 20 / 25;
            shiftY = 22 - height;
            break;
        case ICN::MISC4:
            if ( frame == 14 ) {
                width = 10;
                height = 10;
                break;
            }
            // Frames other than 14 are refused before an output is written.
            return false;
        case ICN::MISC6:
            if ( frame == 11 ) {
                width = 8;
                height = 9;
                break;
            }
            return false;
        default:
            return false;
        }
        offsetX = 0;
        offsetY = shiftY;
        return true;
    }

    int32_t iconsPanelSheetTouchedRows( const int sheet, const uint32_t frame )
    {
        return ( sheet == ICN::LOCATORS || sheet == ICN::LOCATORE ) && frame == buildMarkFrame ? 1 : 0;
    }

    void touchUpIconsPanelSheet( const int sheet, const uint32_t frame, norvane::Sprite & sprite )
    {
        const int32_t rows = iconsPanelSheetTouchedRows( sheet, frame );
        if ( rows > 0 ) {
            norvane::Fill( sprite, 0, 0, sprite.width(), rows, mapBuildMarkColour );
        }
    }
} // namespace kit
