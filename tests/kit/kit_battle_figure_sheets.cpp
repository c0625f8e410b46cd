/*
 * Answers, for three runs of sheet numbers, how many frames each sheet has and what size and
 * offsets a frame gets. The counting function walks the same first and last sheet numbers that the
 * shape function tests through the helpers, so a change to a run has to be made in both.
 */
#include "kit_battle_figure_sheets.h"

#include "icn.h"

namespace {
    bool isFigureHeroSheet( const int sheet )
    {
        return sheet >= ICN::CMBTHROB && sheet <= ICN::CMBTHROZ;
    }

    bool isFigureCaptainSheet( const int sheet )
    {
        return sheet >= ICN::CMBTCAPB && sheet <= ICN::CMBTCAPZ;
    }

    bool isFigureFlagSheet( const int sheet )
    {
        return sheet >= ICN::HEROFL00 && sheet <= ICN::HEROFL06;
    }
} // namespace

namespace kit {
    void addBattleFigureSheetCounts( std::map<int, uint32_t> & counts )
    {
        for ( int sheet = ICN::CMBTHROB; sheet <= ICN::CMBTHROZ; ++sheet ) {
            counts[sheet] = 20;
        }
        for ( int sheet = ICN::CMBTCAPB; sheet <= ICN::CMBTCAPZ; ++sheet ) {
            counts[sheet] = 11;
        }
        for ( int sheet = ICN::HEROFL00; sheet <= ICN::HEROFL06; ++sheet ) {
            counts[sheet] = 5;
        }
    }

    bool battleFigureSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                                 int32_t & offsetY )
    {
        const auto f = static_cast<int32_t>( frame );
        if ( isFigureHeroSheet( sheet ) ) {
            width = battleFigureWidth;
            height = battleFigureHeight;
            // 4 and 5 share no factor, so the 20 frames get 20 different offset pairs; frame 7
            // gets 5 and 2.
            offsetX = 2 + f % 4;
            offsetY = f % 5;
        }
        else if ( isFigureCaptainSheet( sheet ) ) {
            width = battleCaptainWidth;
            height = battleCaptainHeight;
            // 3 and 4 give 12 different pairs, enough for the 11 frames; frame 10 gets 2 and 2.
            offsetX = 1 + f % 3;
            offsetY = f % 4;
        }
        else if ( isFigureFlagSheet( sheet ) ) {
            width = battleFlagWidth;
            height = battleFlagHeight;
            offsetX = 50 + f;
            offsetY = 10;
        }
        else {
            return false;
        }
        return true;
    }
} // namespace kit
