/*
 * Tells the decoder how many frames the trading and arena sheets have and how large each one is.
 * The count table and the shape lookup share the same two constants, so a frame number below its
 * sheet's count always has a shape and one at or above it has none. Sizes come from the header's
 * constants, which tests can use as well.
 */
#include "kit_market_sheets.h"

#include "icn.h"

namespace kit {
    namespace {
        // 19 frames the window draws, and a spare one last: the evil sheet's pressed buttons are rebuilt by the sprite
        // store's corrections, and a sheet's last frame is the one that checks arrive as stored.
        constexpr uint32_t tradeSheetFrames = 20;
        // Raising this alone adds arena frames, since they all share one size.
        constexpr uint32_t arenaSheetFrames = 8;

        // The tests run in rising order and each relies on the ones before it: frame 5 fails the
        // first three and stops at "<= 6", giving a 16 x 16 arrow. A new range must go in at its
        // place in that order. Frame 20 falls through to false with width and height unwritten.
        bool tradeFrameSize( const uint32_t frame, int32_t & width, int32_t & height )
        {
            if ( frame == 0 ) {
                width = marketExchangeWidth;
                height = marketExchangeHeight;
            }
            else if ( frame == 1 ) {
                width = marketTrackWidth;
                height = marketTrackHeight;
            }
            else if ( frame == 2 ) {
                width = marketSliderWidth;
                height = marketSliderHeight;
            }
            else if ( frame <= 6 ) {
                width = marketArrowSide;
                height = marketArrowSide;
            }
            else if ( frame <= 13 ) {
                width = marketCellSide;
                height = marketCellSide;
            }
            else if ( frame == 14 ) {
                width = marketSelectionSide;
                height = marketSelectionSide;
            }
            else if ( frame <= 16 ) {
                width = marketTradeButtonWidth;
                height = marketTradeButtonHeight;
            }
            else if ( frame <= 18 ) {
                width = marketExitButtonWidth;
                height = marketExitButtonHeight;
            }
            else if ( frame < tradeSheetFrames ) {
                width = marketCellSide;
                height = marketCellSide;
            }
            else {
                return false;
            }
            return true;
        }
    } // namespace

    void addMarketSheetCounts( std::map<int, uint32_t> & counts )
    {
        counts[ICN::TRADPOST] = tradeSheetFrames;
        counts[ICN::TRADPOSE] = tradeSheetFrames;
        counts[ICN::XPRIMARY] = arenaSheetFrames;
    }

    // Offsets are written only once a size has been found, so a refused sheet or frame leaves all
    // four outputs as the caller had them.
    bool marketSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY )
    {
        if ( sheet == ICN::TRADPOST || sheet == ICN::TRADPOSE ) {
            if ( !tradeFrameSize( frame, width, height ) ) {
                return false;
            }
        }
        else if ( sheet == ICN::XPRIMARY && frame < arenaSheetFrames ) {
            width = arenaPictureWidth;
            height = arenaPictureHeight;
        }
        else {
            return false;
        }
        offsetX = 0;
        offsetY = 0;
        return true;
    }
} // namespace kit
