/*
 * Supplies the coded frames of the guild and tavern windows in two ways. The count and shape
 * functions describe picture sheets to the map sheets' decoder, and must agree on which sheets
 * those are. The entry builder takes the base data set, drops its palette and swaps in two shared
 * sheets painted by codedFrame.
 */
#include "kit_guild_sheets.h"

#include <algorithm>
#include <string>
#include <utility>

#include "icn.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_icn_modified.h"
#include "kit_map_sheets.h"

namespace {
    const int guildPictureSheets[] = { ICN::MAGEGLDK, ICN::MAGEGLDB, ICN::MAGEGLDS, ICN::MAGEGLDW, ICN::MAGEGLDZ, ICN::MAGEGLDN };

    bool isGuildPictureSheet( const int sheet )
    {
        return std::find( std::begin( guildPictureSheets ), std::end( guildPictureSheets ), sheet ) != std::end( guildPictureSheets );
    }

    // Removes every entry of the same name, then appends, so exactly one remains, at the end of
    // the list. The search reads the new entry's name, so the move must come after it.
    void replaceEntry( std::vector<kit::AggEntry> & entries, kit::AggEntry entry )
    {
        entries.erase(
            std::remove_if( entries.begin(), entries.end(), [&entry]( const kit::AggEntry & other ) { return other.name == entry.name; } ),
            entries.end() );
        entries.push_back( std::move( entry ) );
    }
} // namespace

namespace kit {
    void addGuildSheetCounts( std::map<int, uint32_t> & counts )
    {
        for ( const int sheet : guildPictureSheets ) {
            counts[sheet] = guildPictureFrames;
        }
        counts[ICN::TAVWIN] = tavernFrames;
    }

    // Outputs are written only for a known sheet. Guild frame 4, for example, gives 120 + 25 * 4 =
    // 220 by 150 + 30 * 4 = 270.
    bool guildSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY )
    {
        if ( isGuildPictureSheet( sheet ) ) {
            width = guildPictureWidth( frame );
            height = guildPictureHeight( frame );
            offsetX = 0;
            offsetY = 0;
            return true;
        }
        if ( sheet != ICN::TAVWIN ) {
            return false;
        }
        if ( frame == 0 ) {
            width = tavernPictureWidth;
            height = tavernPictureHeight;
            offsetX = 0;
            offsetY = 0;
        }
        else if ( frame == 1 ) {
            width = tavernSceneWidth;
            height = tavernSceneHeight;
            offsetX = 0;
            offsetY = 0;
        }
        else {
            // Frames from 2 up share this size and differ by offset: frame 2 stands at x 6 + 14 *
            // 7 = 104, y 8 + 2 * 14 = 36.
            width = tavernFigureWidth;
            height = tavernFigureHeight;
            offsetX = tavernFigureOffsetX( frame );
            offsetY = tavernFigureOffsetY( frame );
        }
        return true;
    }

    norvane::Sprite codedFrame( const int sheet, const uint32_t frame, const int32_t width, const int32_t height )
    {
        norvane::Sprite sprite( width, height );
        // Must precede the loop, since filling later would overwrite the coded colours.
        sprite.fill( 0 );
        for ( int32_t y = 0; y < height; ++y ) {
            for ( int32_t x = 0; x < width; ++x ) {
                sprite.image()[y * width + x] = mapSheetColour( sheet, frame, x, y );
            }
        }
        return sprite;
    }

    std::vector<AggEntry> datasetGuildEntries()
    {
        std::vector<AggEntry> entries = datasetBaseEntries();
        entries.erase( std::remove_if( entries.begin(), entries.end(), []( const AggEntry & entry ) { return entry.name == "KB.PAL"; } ),
                       entries.end() );

        std::vector<norvane::Sprite> slots{ codedFrame( ICN::TOWNWIND, 0, guildOpenSlotWidth, guildSlotHeight ),
                                            codedFrame( ICN::TOWNWIND, 1, guildClosedSlotWidth, guildSlotHeight ) };
        // The spinner of the count dialogs reads frames 4 to 8.
        const std::vector<norvane::Sprite> spinner = datasetSpinnerSheet();
        // Each spinner frame has to keep its own index, so 2 and 3 become one-pixel transparent
        // fillers and copying starts at 4.
        while ( slots.size() < spinner.size() ) {
            slots.push_back( slots.size() < 4 ? transparentSprite( 1, 1 ) : spinner[slots.size()] );
        }
        replaceEntry( entries, sheetEntry( ICN::TOWNWIND, slots ) );

        replaceEntry( entries, sheetEntry( ICN::WELLXTRA, { codedFrame( ICN::WELLXTRA, 0, guildExitWidth, guildExitHeight ),
                                                            codedFrame( ICN::WELLXTRA, 1, guildExitWidth, guildExitHeight ),
                                                            codedFrame( ICN::WELLXTRA, 2, guildBarWidth, guildBarHeight ) } ) );
        return entries;
    }
} // namespace kit
