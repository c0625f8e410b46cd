#include "settings.h"

#include <algorithm>
#include <cstdlib>

namespace {
    const char * const programName = "norvane";

    // A variable that is set but empty would turn the search to the file-system root or to
    // wherever the program was started, so it counts as unset.
    const char * getEnvironment( const char * name )
    {
        const char * value = std::getenv( name );
        return ( value != nullptr && *value != '\0' ) ? value : nullptr;
    }
} // namespace

Settings & Settings::Get()
{
    static Settings settings;
    return settings;
}

std::list<std::string> Settings::GetRootDirs()
{
    std::list<std::string> dirs;

    dirs.emplace_back( std::string( "./" ) + programName );

    if ( const char * dataDir = getEnvironment( "NORVANE_DATA" ); dataDir != nullptr ) {
        dirs.emplace_back( dataDir );
    }

    // Before start-up stores the program path there is no program folder: an empty entry would
    // make every sub-directory an absolute path at the file-system root.
    if ( const std::string programDir = System::GetDirname( Get()._programPath ); !programDir.empty() ) {
        dirs.push_back( programDir );
    }

    for ( const std::string & dir : System::GetOSSpecificDirectories() ) {
        dirs.push_back( dir );
    }

    if ( std::string configDir = System::GetConfigDirectory( programName ); !configDir.empty() ) {
        dirs.push_back( std::move( configDir ) );
    }

    if ( std::string dataDir = System::GetDataDirectory( programName );
         !dataDir.empty() && std::find( dirs.begin(), dirs.end(), dataDir ) == dirs.end() ) {
        dirs.push_back( std::move( dataDir ) );
    }

    return dirs;
}

ListFiles Settings::FindFiles( const std::string & subDirectory, const std::string & filter, const bool exactName )
{
    ListFiles files;

    for ( const std::string & root : GetRootDirs() ) {
        const std::string dir = subDirectory.empty() ? root : System::ConcatePath( root, subDirectory );
        if ( !System::IsDirectory( dir ) ) {
            continue;
        }

        if ( exactName ) {
            files.FindFileInDir( dir, filter, false );
        }
        else {
            files.ReadDir( dir, filter, false );
        }
    }

    return files;
}

std::string Settings::GetLastFile( const std::string & subDirectory, const std::string & name )
{
    const ListFiles files = FindFiles( subDirectory, name, true );
    return files.empty() ? name : files.back();
}

void Settings::SetProgramPath( const char * path )
{
    if ( path != nullptr ) {
        _programPath = path;
    }
}

void Settings::EnableBrannockSupport( const bool enable )
{
    if ( enable ) {
        _optGlobal |= GLOBAL_BRANNOCK_SUPPORT;
        return;
    }

    _optGlobal &= ~static_cast<uint32_t>( GLOBAL_BRANNOCK_SUPPORT );
    // Expansion tunes are no longer there to play.
    if ( _musicType == MUSIC_MIDI_EXPANSION ) {
        _musicType = MUSIC_MIDI_ORIGINAL;
    }
}

void Settings::SetMusicType( const int type )
{
    _musicType = std::min( type, static_cast<int>( MUSIC_EXTERNAL ) );
}

void Settings::SetSoundVolume( const int volume )
{
    _soundVolume = std::clamp( volume, 0, 10 );
}

// Interface options used by the widgets
void Settings::SetEvilInterface( const bool enable )
{
    if ( enable ) {
        _widgetGameOptions |= GAME_EVIL_INTERFACE;
    }
    else {
        _widgetGameOptions &= ~GAME_EVIL_INTERFACE;
    }
}
