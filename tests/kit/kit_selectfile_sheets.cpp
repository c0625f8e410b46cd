/*
 * Supplies the saved-game chooser's test data: sheet shapes for the map sheets' decoder, the
 * archive entries that hold the sheets, and a folder of saved games. The shapes are asked for
 * frame by frame, while the entries are picked by name out of the map sheets' full list.
 * writeDatasetSaves turns the list from datasetSavedGames into files, so a test can compare the
 * folder with that same list.
 */
#include "kit_selectfile_sheets.h"

#include "color.h"
#include "icn.h"
#include "kit_files.h"
#include "kit_map_sheets.h"
#include "kit_scenario_sheets.h"

namespace kit {
    void addSelectFileSheetCounts( std::map<int, uint32_t> & counts )
    {
        counts[ICN::REQBKG] = 2;
        counts[ICN::REQUEST] = 5;
    }

    bool selectFileSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                               int32_t & offsetY )
    {
        if ( sheet == ICN::REQBKG && frame < 2 ) {
            width = selectFileWindowWidth;
            height = selectFileWindowHeight;
        }
        else if ( sheet == ICN::REQUEST && frame >= 1 && frame <= 4 ) {
            // Frame 0 is counted in the sheet but refused here, so its shape stays the caller's.
            width = selectFileButtonWidth;
            height = selectFileButtonHeight;
        }
        else {
            return false;
        }
        offsetX = 0;
        offsetY = 0;
        return true;
    }

    std::vector<AggEntry> datasetSelectFileEntries()
    {
        std::vector<AggEntry> entries{ scenarioRequestsEntry() };
        for ( const int sheet : { ICN::REQBKG, ICN::REQUEST, ICN::ESCROLL } ) {
            const std::string name = ICN::GetString( sheet );
            // Entries follow the order of the sheet list, after the scroll arrows; a sheet without
            // an entry of that name adds nothing.
            for ( const AggEntry & entry : datasetMapSheetEntries() ) {
                if ( entry.name == name ) {
                    entries.push_back( entry );
                }
            }
        }
        return entries;
    }

    std::vector<SavedGameFile> datasetSavedGames()
    {
        // Each game names the same map file, whatever its map name. Green is in both the human and
        // the computer colours, blue only in the human ones.
        const auto game = []( const std::string & name, const std::string & mapName, const int32_t gameType, const uint32_t timestamp ) {
            SavedGameFile file;
            file.name = name;
            file.header.map.file = "meadow.mp2";
            file.header.map.name = mapName;
            file.header.map.kingdomColors = Color::BLUE | Color::GREEN;
            file.header.map.humanColors = Color::BLUE | Color::GREEN;
            file.header.map.computerColors = Color::GREEN;
            file.header.map.timestamp = timestamp;
            file.header.gameType = gameType;
            return file;
        };

        // 1 standard, 2 campaign, 4 hot seat, 0x10 battle only; 0x80 marks a game that was loaded once.
        std::vector<SavedGameFile> games{
            game( "Meadow_0003.sav", "Meadow", 1, 1700000000U ),   game( "Meadow_0017.SAV", "Meadow", 1 | 0x80, 1705000000U ),
            game( "Ironvale_0042.savc", "Ironvale", 2, 1710000000U ),  game( "Hotseat_0001.savh", "Meadow", 4, 1690000000U ),
            game( "Hotseat_0009.SavH", "Meadow", 4, 1720000000U ), game( "Duel_0001.savm", "Battle", 0x10, 1725000000U )
        };
        SavedGameFile damaged = game( "Damaged_0005.sav", "Damaged", 1, 1715000000U );
        // Only the marker differs from a good header, so the file's name and extension give no
        // hint of the damage.
        damaged.header.marker = 0x1234;
        games.push_back( damaged );
        return games;
    }

    bool writeDatasetSaves( const std::string & folder )
    {
        if ( !makeDirs( folder ) ) {
            return false;
        }
        for ( const SavedGameFile & file : datasetSavedGames() ) {
            if ( !writeFile( folder + "/" + file.name, savHeader( file.header ) ) ) {
                // The first failure ends the work; files written before it stay in the folder.
                return false;
            }
        }
        return true;
    }
} // namespace kit
