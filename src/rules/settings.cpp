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
namespace {
    // The option set of an id (1 to 4) as an index into the four words, -1 for any other set.
    int extendedSet( const uint32_t id )
    {
        const uint32_t set = id >> 28;
        return set >= 1 && set <= 4 ? static_cast<int>( set ) - 1 : -1;
    }

    constexpr uint32_t extendedFlags = 0x0FFFFFFF;
} // namespace

bool Settings::ExtModes( const uint32_t id ) const
{
    const int set = extendedSet( id );
    return set >= 0 && ( _optExtended[set] & id & extendedFlags ) != 0;
}

void Settings::ExtSetModes( const uint32_t id )
{
    const int set = extendedSet( id );
    if ( set >= 0 ) {
        _optExtended[set] |= id & extendedFlags;
    }
}

void Settings::ExtResetModes( const uint32_t id )
{
    const int set = extendedSet( id );
    if ( set >= 0 ) {
        _optExtended[set] &= ~( id & extendedFlags );
    }
}
