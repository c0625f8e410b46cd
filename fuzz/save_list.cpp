// The saved-game chooser's list over a save folder of a few files with random names
// (any bytes a file name may hold, the extension in any case or none) and random
// contents: random bytes, sound headers, headers cut short and headers of another game
// type. The list, its rows, the details of each row and the load face with a row
// current must not crash; every listed path is a regular file of the save folder
// whose header reads, every file whose header reads is listed, in order, and
// accepting the current row gives back its own path.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include <strings.h>

#include "color.h"
#include "dialog_selectfile.h"
#include "fuzz_screen_stage.h"
#include "fuzz_target.h"
#include "game.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "kit_dialogs.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_sav_header.h"
#include "kit_screen.h"
#include "kit_selectfile_sheets.h"
#include "localevent.h"
#include "maps_fileinfo.h"
#include "screen.h"
#include "settings.h"
#include "system.h"

namespace fuzz_save_list {
    namespace {
        constexpr size_t saveListMostFiles = 8;
        constexpr size_t saveListInputLimit = 4096;

        const char * const saveListExtensions[] = { ".sav", ".SAV", ".Sav", ".savc", ".SAVH", ".savh", ".savm", ".sa", "" };
        constexpr int saveListGameTypes[] = { Settings::TYPE_STANDARD, Settings::TYPE_CAMPAIGN, Settings::TYPE_HOTSEAT,
                                              Settings::TYPE_BATTLEONLY };

        std::vector<kit::AggEntry> saveListEntries()
        {
            std::vector<kit::AggEntry> entries = kit::datasetSelectFileEntries();
            for ( kit::AggEntry & entry : kit::datasetDialogEntries() ) {
                entries.push_back( std::move( entry ) );
            }
            return entries;
        }

        bool saveListStage()
        {
            return fuzz::prepareScreenStage( saveListEntries );
        }

        class SaveListReader
        {
        public:
            SaveListReader( const uint8_t * data, const size_t size ) : _data( data ), _size( size ) {}

            bool empty() const { return _next >= _size; }

            uint8_t byte() { return _next < _size ? _data[_next++] : 0; }

            std::vector<uint8_t> bytes( const size_t count )
            {
                const size_t taken = std::min( count, _size - std::min( _next, _size ) );
                std::vector<uint8_t> result( _data + _next, _data + _next + taken );
                _next += taken;
                return result;
            }

        private:
            const uint8_t * _data;
            size_t _size;
            size_t _next{ 0 };
        };

        bool endsWithoutCase( const std::string & name, const std::string & ending )
        {
            return name.size() >= ending.size() && strcasecmp( name.c_str() + name.size() - ending.size(), ending.c_str() ) == 0;
        }

        std::vector<uint8_t> saveListSeed( const std::vector<std::vector<uint8_t>> & files, const uint8_t gameType )
        {
            std::vector<uint8_t> bytes{ gameType };
            for ( const std::vector<uint8_t> & file : files ) {
                bytes.insert( bytes.end(), file.begin(), file.end() );
            }
            return bytes;
        }

        // One file of a seed: its name, the extension's index, the kind of content and its length or cut.
        std::vector<uint8_t> saveListSeedFile( const std::string & name, const uint8_t extension, const uint8_t kind, const uint8_t length )
        {
            std::vector<uint8_t> bytes;
            bytes.reserve( 4 + name.size() );
            bytes.push_back( static_cast<uint8_t>( name.size() ) );
            bytes.insert( bytes.end(), name.begin(), name.end() );
            bytes.push_back( extension );
            bytes.push_back( kind );
            bytes.push_back( length );
            return bytes;
        }
    } // namespace

    FuzzSeeds seeds()
    {
        return { saveListSeed( { saveListSeedFile( "Game", 1, 1, 0 ), saveListSeedFile( "alpha", 0, 1, 3 ),
                                 saveListSeedFile( "broken", 0, 2, 40 ), saveListSeedFile( "\xE9t\xE9", 2, 1, 9 ),
                                 saveListSeedFile( "noise", 0, 0, 16 ) },
                               0 ),
                 saveListSeed(
                     { saveListSeedFile( "hot", 5, 1, 1 ), saveListSeedFile( "HOT", 4, 1, 2 ), saveListSeedFile( "other", 5, 3, 0 ) }, 2 ),
                 saveListSeed(
                     { saveListSeedFile( "a\\b", 0, 1, 7 ), saveListSeedFile( ".", 8, 1, 0 ), saveListSeedFile( "..x", 0, 1, 200 ) }, 0 ) };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size > saveListInputLimit || !saveListStage() ) {
            return 0;
        }

        SaveListReader input( data, size );
        const int gameType = saveListGameTypes[input.byte() % std::size( saveListGameTypes )];
        Settings::Get().SetGameType( gameType );
        const std::string extension = Game::GetSaveFileExtension();

        const std::string folder = Game::GetSaveDir();
        std::error_code error;
        std::filesystem::remove_all( folder, error );
        if ( folder.empty() || !kit::makeDirs( folder ) ) {
            std::abort();
        }

        // The name each file was written under, with whether its header reads for this game type.
        std::map<std::string, bool> written;
        for ( size_t i = 0; i < saveListMostFiles && !input.empty(); ++i ) {
            std::string name;
            for ( const uint8_t c : input.bytes( input.byte() % 32 ) ) {
                // A file name holds any byte but these two.
                name.push_back( c == '/' || c == 0 ? '_' : static_cast<char>( c ) );
            }
            name += saveListExtensions[input.byte() % std::size( saveListExtensions )];
            const uint8_t kind = input.byte() % 4;
            const uint8_t length = input.byte();
            if ( name.empty() || name == "." || name == ".." || name.size() > 255 ) {
                continue;
            }

            kit::SavHeader header;
            header.map.file = "map.mp2";
            header.map.name = name;
            header.map.kingdomColors = Color::BLUE;
            header.map.timestamp = static_cast<uint32_t>( length ) * 86400U * 97U;
            header.gameType =
                kind == 3 ? ( gameType == Settings::TYPE_STANDARD ? Settings::TYPE_HOTSEAT : Settings::TYPE_STANDARD ) : gameType;
            std::vector<uint8_t> contents = kit::savHeader( header );
            if ( kind == 0 ) {
                contents = input.bytes( length );
            }
            else if ( kind == 2 ) {
                contents.resize( std::min<size_t>( length, contents.size() ) );
            }
            if ( !kit::writeFile( folder + "/" + name, contents ) ) {
                continue;
            }
            Maps::FileInfo probe;
            written[name] = Game::LoadSAV2FileInfo( folder + "/" + name, probe );
        }

        const std::vector<Maps::FileInfo> list = Dialog::GetSortedMapsFileInfoList();
        for ( const Maps::FileInfo & info : list ) {
            const std::string name = System::GetBasename( info.file );
            Maps::FileInfo probe;
            if ( System::GetDirname( info.file ) != folder || !std::filesystem::is_regular_file( info.file, error ) ||
                 !endsWithoutCase( name, extension ) || !Game::LoadSAV2FileInfo( info.file, probe ) || written.count( name ) == 0 ) {
                std::abort();
            }
        }
        for ( const auto & file : written ) {
            const bool listed = std::any_of( list.begin(), list.end(), [&file]( const Maps::FileInfo & info ) {
                return System::GetBasename( info.file ) == file.first;
            } );
            if ( listed != ( file.second && endsWithoutCase( file.first, extension ) ) ) {
                std::abort();
            }
        }
        if ( !std::is_sorted( list.begin(), list.end(), Maps::FileInfo::FileSorting ) ) {
            std::abort();
        }

        // Every row drawn, current or not, and its details shown until the script's end closes them.
        Dialog::FileInfoListBox rows( { 0, 0 } );
        for ( size_t i = 0; i < list.size(); ++i ) {
            rows.RedrawItem( list[i], 40, 55, i % 2 == 0 );
            kit::DialogEvents events;
            Maps::FileInfo shown = list[i];
            rows.ActionListPressRight( shown );
        }

        fuzz::endScreenStageAtExit();

        // The load face shows a row's name and accepts that row's own file.
        if ( !list.empty() ) {
            const Maps::FileInfo & chosen = list[input.byte() % list.size()];
            Game::SetLastSavename( chosen.file );
            std::string result;
            {
                kit::DialogEvents events( { kit::keyStroke( SDLK_RETURN ) } );
                result = Dialog::SelectFileLoad();
            }
            Game::SetLastSavename( "" );
            if ( result != chosen.file ) {
                std::abort();
            }
        }
        return 0;
    }
} // namespace fuzz_save_list
