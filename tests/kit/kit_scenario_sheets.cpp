/*
 * Supplies the shapes of the scenario chooser's sheets and a folder of map headers for it to list.
 * The map sheets' decoder learns how many frames exist from addScenarioSheetCounts() and how large
 * each is from scenarioSheetShape(), so the two must agree. scenarioRequestsEntry() draws its
 * frames through that decoder and packs them into an archive entry. Separately,
 * scenarioHeaderFiles() derives varied headers from a running index, and writeScenarioHeaders()
 * puts them on disk.
 */
#include "kit_scenario_sheets.h"

#include <algorithm>
#include <array>

#include "color.h"
#include "icn.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_map_sheets.h"

namespace {
    // Frames 0, 3 and 4 match none of the ranges and fall through to the 8 x 8 block. From frame
    // 42 on it returns false and leaves both sizes as they were.
    bool scenarioRequestsShape( const uint32_t frame, int32_t & width, int32_t & height )
    {
        if ( frame == 1 || frame == 2 ) {
            width = kit::scenarioOkayWidth;
            height = kit::scenarioOkayHeight;
        }
        else if ( frame >= 5 && frame <= 8 ) {
            width = kit::scenarioScrollButtonSide;
            height = kit::scenarioScrollButtonSide;
        }
        else if ( frame >= 9 && frame <= 18 ) {
            width = kit::scenarioFilterWidth;
            height = kit::scenarioFilterHeight;
        }
        else if ( frame >= 19 && frame < kit::scenarioRequestsFrames ) {
            // The width is 15 plus the frame modulo 4: frame 19 is 18 wide, 20 is 15 and 21 is 16,
            // so neighbouring icons always differ.
            width = kit::scenarioIconWidth( frame );
            height = kit::scenarioIconHeight;
        }
        else if ( frame < kit::scenarioRequestsFrames ) {
            width = 8;
            height = 8;
        }
        else {
            return false;
        }
        return true;
    }

    // Every name a map file can hold is at most 16 bytes; the long ones fill the field.
    const std::array<const char *, 12> scenarioHeaderNames{ "Ashen Crossroads", "Brook",       "Cinderfall Vales", "Dunmere",
                                                            "Eastwatch Harbor", "Fenhollow",   "Greystone Passes", "Hollin",
                                                            "Ironwood Marches", "Juniper Gap", "Kestrel Highland", "Lowmarsh" };

    // 200 bytes, the whole description field, in words that wrap over more lines than the chooser has room for.
    std::string longDescription( const size_t index )
    {
        std::string text = "Scenario " + std::to_string( index ) + ": ";
        const char * words[] = {
            "rivers", "ridges", "ruined", "towers", "wait", "beyond", "the", "northern", "passes", "for", "a", "bold"
        };
        // Adds words until the field is full or overrun, starting at a word chosen by the index:
        // for 2 the text begins "Scenario 2: ruined towers". The resize below then only trims,
        // perhaps in the middle of a word.
        for ( size_t i = 0; text.size() < kit::mp2DescriptionSize; ++i ) {
            text += words[( i + index ) % std::size( words )];
            text += ' ';
        }
        text.resize( kit::mp2DescriptionSize );
        return text;
    }
} // namespace

namespace kit {
    void addScenarioSheetCounts( std::map<int, uint32_t> & counts )
    {
        // Each count must match the frames scenarioSheetShape() accepts for that sheet; an entry
        // already in the table is replaced.
        counts[ICN::REQSBKG] = 2;
        counts[ICN::REQUESTS] = scenarioRequestsFrames;
        counts[ICN::ESCROLL] = 4;
    }

    bool scenarioSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                             int32_t & offsetY )
    {
        if ( sheet == ICN::REQSBKG && frame < 2 ) {
            width = scenarioBackgroundWidth;
            height = scenarioBackgroundHeight;
        }
        else if ( sheet == ICN::REQUESTS ) {
            if ( !scenarioRequestsShape( frame, width, height ) ) {
                return false;
            }
        }
        else if ( sheet == ICN::ESCROLL && frame < 4 ) {
            width = frame == 3 ? scenarioSliderWidth : 16;
            height = frame == 3 ? scenarioSliderHeight : 16;
        }
        else {
            return false;
        }
        // The offsets are set only once the shape is known, so a refused sheet or frame leaves all
        // four arguments untouched.
        offsetX = 0;
        offsetY = 0;
        return true;
    }

    AggEntry scenarioRequestsEntry()
    {
        std::vector<norvane::Sprite> sprites;
        // Sprites are added in frame order, so a sprite's position in the entry is its frame
        // number.
        for ( uint32_t frame = 0; frame < scenarioRequestsFrames; ++frame ) {
            sprites.push_back( mapSheetSprite( ICN::REQUESTS, frame ) );
        }
        return sheetEntry( ICN::REQUESTS, sprites );
    }

    std::vector<AggEntry> datasetScenarioEntries()
    {
        std::vector<AggEntry> entries = datasetBaseEntries();
        // The other entries keep their order, and a set without the palette comes back unchanged.
        entries.erase( std::remove_if( entries.begin(), entries.end(), []( const AggEntry & entry ) { return entry.name == "KB.PAL"; } ),
                       entries.end() );
        return entries;
    }

    std::vector<ScenarioHeaderFile> scenarioHeaderFiles()
    {
        constexpr uint8_t sizes[] = { 36, 72, 108, 144, 50 };
        std::vector<ScenarioHeaderFile> files;
        // Each property follows the index with its own period, which mixes them. File 5 is 36 x 36
        // with difficulty 0, victory 5, loss 2, a short description and the name "chooser5.mx2".
        for ( size_t i = 0; i < scenarioHeaderNames.size(); ++i ) {
            Mp2Header header;
            header.width = sizes[i % std::size( sizes )];
            header.height = header.width;
            header.difficulty = static_cast<uint16_t>( i % 5 );
            header.setColors( Color::BLUE | Color::GREEN | Color::RED, Color::BLUE, Color::BLUE | Color::GREEN | Color::RED );
            header.victory = static_cast<uint8_t>( i % 6 );
            // A side victory needs the size of the first side; losing a hero is never paired with the plain victory,
            // which a header reads as a side victory when the hero belongs to another colour.
            header.victoryParam1 = 1;
            // The shift by one keeps the pairs apart: victory 0 falls on files 0 and 6, whose
            // losses are 1 and 3, and loss 2 meets only victories 1, 5 and 3. Changing either
            // cycle or the shift can break this.
            header.loss = static_cast<uint8_t>( ( i + 1 ) % 4 );
            header.name = scenarioHeaderNames[i];
            header.description = i % 2 == 0 ? longDescription( i ) : "A short tale of " + std::string( scenarioHeaderNames[i] ) + ".";
            std::string name = "chooser" + std::to_string( i ) + ( i % 3 == 2 ? ".mx2" : ".mp2" );
            files.push_back( { std::move( name ), header } );
        }
        return files;
    }

    bool writeScenarioHeaders( const std::string & mapsFolder )
    {
        if ( !makeDirs( mapsFolder ) ) {
            return false;
        }
        for ( const ScenarioHeaderFile & file : scenarioHeaderFiles() ) {
            // Both extensions get the same header encoding. The first failure ends the loop, and
            // files written before it stay in the folder.
            if ( !writeFile( mapsFolder + "/" + file.name, mp2Header( file.header ) ) ) {
                return false;
            }
        }
        return true;
    }
} // namespace kit
