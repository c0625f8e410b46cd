/*
 * Gives frame counts and sizes for the construction tile and town panel sheets. The two lists of
 * race sheets serve both functions, so a sheet counted in one is also recognised by the other.
 * Sizes are chosen without checking the frame against the count.
 */
#include "kit_tile_sheets.h"

#include "icn.h"

namespace {
    constexpr int buildingSheets[] = { ICN::CSTLKNGT, ICN::CSTLBARB, ICN::CSTLSORC, ICN::CSTLWRLK, ICN::CSTLWZRD, ICN::CSTLNECR };
    constexpr int captainSheets[] = { ICN::CSTLCAPK, ICN::CSTLCAPB, ICN::CSTLCAPS, ICN::CSTLCAPW, ICN::CSTLCAPZ, ICN::CSTLCAPN };

    // The reference to an array of 6 ties both lists to that length; a list of another length
    // would not compile.
    bool isOneOf( const int sheet, const int ( &sheets )[6] )
    {
        for ( const int candidate : sheets ) {
            if ( candidate == sheet ) {
                return true;
            }
        }
        return false;
    }
} // namespace

namespace kit {
    void addTileSheetCounts( std::map<int, uint32_t> & counts )
    {
        counts[ICN::BLDGXTRA] = 1;
        for ( const int sheet : buildingSheets ) {
            counts[sheet] = tileBuildingFrames;
        }
        for ( const int sheet : captainSheets ) {
            counts[sheet] = 2;
        }
        counts[ICN::TREASURY] = 3;
        counts[ICN::TOWNNAME] = 1;
    }

    bool tileSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY )
    {
        if ( sheet == ICN::BLDGXTRA ) {
            width = tileBackgroundWidth;
            height = tileBackgroundHeight;
        }
        else if ( isOneOf( sheet, buildingSheets ) ) {
            width = tileBuildingWidth;
            height = tileBuildingHeight;
        }
        else if ( isOneOf( sheet, captainSheets ) ) {
            // Every frame but 0 is read as the built picture, which keeps the index inside the
            // two-element size arrays.
            const uint32_t index = frame == 0 ? 0 : 1;
            width = tileCaptainWidth[index];
            height = tileCaptainHeight[index];
        }
        else if ( sheet == ICN::TREASURY ) {
            width = frame == 0 ? 82 : treasuryButtonWidth;
            height = frame == 0 ? 192 : treasuryButtonHeight;
        }
        else if ( sheet == ICN::TOWNNAME ) {
            width = townNameWidth;
            height = townNameHeight;
        }
        else {
            return false;
        }
        // Reached by known sheets only; the branch above has returned before any of the caller's
        // values was written.
        offsetX = 0;
        offsetY = 0;
        return true;
    }
} // namespace kit
