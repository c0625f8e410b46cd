// The file of a completed campaign scenario, named after the map: the first byte chooses
// the game type (and so the extension), the rest is the map's name, any bytes. The game
// (an empty world) is saved under that name; whether or not the save succeeds, nothing
// is written anywhere but directly in the save folder, and a save that succeeded wrote
// the name's file there: the last saved game, ending in "_Complete" and the extension.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz_target.h"
#include "game.h"
#include "game_io.h"
#include "kit_files.h"
#include "maps_fileinfo.h"
#include "settings.h"
#include "system.h"
#include "world.h"

namespace fuzz_completed_save_name {
    namespace {
        // Longer names only fail as too long for the file system, which a shorter one reaches as well.
        constexpr size_t completedNameInputLimit = 600;

        constexpr int completedNameGameTypes[] = { Settings::TYPE_CAMPAIGN, Settings::TYPE_STANDARD, Settings::TYPE_HOTSEAT,
                                                   Settings::TYPE_BATTLEONLY };

        void checkCompletedName( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }

        bool endsWith( const std::string & text, const std::string & end )
        {
            return text.size() >= end.size() && text.compare( text.size() - end.size(), end.size(), end ) == 0;
        }

        // Every file below the per-user data folder lies directly in the save folder; all of them are removed for the
        // next input.
        bool onlySaveFolderFilesWritten( const std::string & saveDir )
        {
            const std::filesystem::path root = System::GetDataDirectory( "norvane" );
            bool onlyThere = true;
            std::error_code error;
            std::vector<std::filesystem::path> written;
            for ( auto entry = std::filesystem::recursive_directory_iterator( root, error );
                  !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment( error ) ) {
                if ( entry->is_directory() ) {
                    // The only folders are those start-up makes.
                    const std::string folder = entry->path().string();
                    onlyThere = onlyThere && ( folder == System::GetDirname( saveDir ) || folder == saveDir );
                    continue;
                }
                onlyThere = onlyThere && entry->path().parent_path().string() == saveDir;
                written.push_back( entry->path() );
            }
            for ( const std::filesystem::path & file : written ) {
                std::filesystem::remove( file, error );
            }
            return onlyThere && !error;
        }
    } // namespace

    FuzzSeeds seeds()
    {
        const auto seed = []( const uint8_t type, const std::string & name ) {
            std::vector<uint8_t> bytes{ type };
            bytes.insert( bytes.end(), name.begin(), name.end() );
            return bytes;
        };
        return { seed( 0, "Land of Lakes" ),
                 seed( 0, "" ),
                 seed( 1, "a/b\\c:d" ),
                 seed( 2, "../../up" ),
                 seed( 3, std::string( "bell\x07\tend\n", 10 ) ),
                 seed( 0, ".." ),
                 seed( 0, "AUTOSAVE" ) };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size < 1 || size > completedNameInputLimit ) {
            return 0;
        }

        const std::string saveDir = Game::GetSaveDir();
        if ( saveDir.empty() || !kit::makeDirs( saveDir ) ) {
            return 0;
        }

        Settings & conf = Settings::Get();
        conf.SetGameType( completedNameGameTypes[data[0] % 4] );
        Maps::FileInfo map;
        map.name.assign( reinterpret_cast<const char *>( data + 1 ), size - 1 );
        conf.SetCurrentFileInfo( map );
        world.Reset();
        Game::SetLastSavename( "" );

        const bool saved = Game::SaveCompletedCampaignScenario();
        if ( saved ) {
            const std::string path = Game::GetLastSavename();
            checkCompletedName( System::GetDirname( path ) == saveDir );
            const std::string name = path.substr( saveDir.size() + 1 );
            checkCompletedName( name.find( '/' ) == std::string::npos && name.find( '\\' ) == std::string::npos );
            checkCompletedName( endsWith( name, "_Complete" + Game::GetSaveFileExtension() ) );
            checkCompletedName( std::filesystem::is_regular_file( path ) );
        }
        else {
            checkCompletedName( Game::GetLastSavename().empty() );
        }
        checkCompletedName( onlySaveFolderFilesWritten( saveDir ) );

        conf.SetCurrentFileInfo( Maps::FileInfo() );
        return 0;
    }
} // namespace fuzz_completed_save_name
