#include "settings.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "logging.h"
#include "serialize.h"
#include "translations.h"

namespace {
    const char * const programName = "norvane";

    // A variable that is set but empty would turn the search to the file-system root or to
    // wherever the program was started, so it counts as unset.
    const char * getEnvironment( const char * name )
    {
        const char * value = std::getenv( name );
        return ( value != nullptr && *value != '\0' ) ? value : nullptr;
    }

    constexpr int versionMajor = 0;
    constexpr int versionMinor = 9;
    constexpr int versionPatch = 13;

    // The top four bits of an extended option id name its set, the low 28 bits its flag.
    constexpr uint32_t optionSetOf( const uint32_t id )
    {
        return id >> 28;
    }

    constexpr uint32_t optionFlagOf( const uint32_t id )
    {
        return id & 0x0FFFFFFF;
    }

    struct OptionLabel
    {
        uint32_t id;
        const char * label;
    };

    // The labels of the option list, in the order of the ids.
    constexpr OptionLabel optionLabels[] = {
        { Settings::GAME_AUTOSAVE_BEGIN_DAY, "game: autosave will be made at the beginning of the day" },
        { Settings::GAME_REMEMBER_LAST_FOCUS, "game: remember last focus" },
        { Settings::GAME_SAVE_REWRITE_CONFIRM, "game: always confirm for rewrite savefile" },
        { Settings::GAME_SHOW_SYSTEM_INFO, "game: show system info" },
        { Settings::GAME_USE_FADE, "game: use fade" },
        { Settings::GAME_EVIL_INTERFACE, "game: use evil interface" },
        { Settings::GAME_HIDE_INTERFACE, "game: hide interface" },
        { Settings::GAME_BATTLE_SHOW_DAMAGE, "battle: show damage info" },
        { Settings::GAME_CONTINUE_AFTER_VICTORY, "game: offer to continue the game afer victory condition" },
        { Settings::WORLD_ALLOW_SET_GUARDIAN, "world: allow to set guardian to objects" },
        { Settings::WORLD_ARTIFACT_CRYSTAL_BALL, "world: Crystal Ball gives Identify Hero and Visions spells" },
        { Settings::WORLD_SCOUTING_EXTENDED, "world: Scouting skill shows extended content info" },
        { Settings::WORLD_BUY_BOOK_FROM_SHRINES, "heroes: allow buy a spellbook from Shrines" },
        { Settings::WORLD_SHOW_TERRAIN_PENALTY, "world: show terrain penalty" },
        { Settings::WORLD_ALLOW_TRANSCRIBING_SCROLL, "heroes: allow transcribing scrolls (needs: Eye Eagle skill)" },
        { Settings::CASTLE_ALLOW_GUARDIANS, "castle: allow guardians" },
        { Settings::HEROES_COST_DEPENDED_FROM_LEVEL, "heroes: recruit cost depends on hero level" },
        { Settings::HEROES_REMEMBER_POINTS_RETREAT, "heroes: remember move points for retreat/surrender result" },
        { Settings::CASTLE_MAGEGUILD_POINTS_TURN, "castle: higher mage guilds regenerate more spell points/turn (20/40/60/80/100%)" },
        { Settings::WORLD_NEUTRAL_ARMY_DIFFICULTY_SCALING, "world: Neutral armies scale with game difficulty" },
        { Settings::HEROES_ARENA_ANY_SKILLS, "heroes: allow to choose any primary skill in Arena" },
        { Settings::WORLD_USE_UNIQUE_ARTIFACTS_RS, "world: use unique artifacts providing resources" },
        { Settings::WORLD_USE_UNIQUE_ARTIFACTS_PS, "world: use unique artifacts affecting primary skills" },
        { Settings::WORLD_USE_UNIQUE_ARTIFACTS_SS, "world: use unique artifacts affecting secondary skills" },
        { Settings::WORLD_DISABLE_BARROW_MOUNDS, "world: disable Barrow Mounds" },
        { Settings::WORLD_EXT_OBJECTS_CAPTURED, "world: Windmills, Water Wheels and Magic Gardens can be captured" },
        { Settings::BATTLE_DETERMINISTIC_RESULT, "battle: deterministic events" },
        { Settings::BATTLE_SOFT_WAITING, "battle: allow soft wait for troops" },
        { Settings::BATTLE_REVERSE_WAIT_ORDER, "battle: reverse wait order (fast, average, slow)" },
    };

    constexpr bool labelsFollowIds()
    {
        for ( size_t i = 1; i < std::size( optionLabels ); ++i ) {
            if ( optionLabels[i - 1].id >= optionLabels[i].id ) {
                return false;
            }
        }
        return true;
    }

    static_assert( labelsFollowIds(), "Option labels must follow the option ids" );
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
    setGlobalOption( GLOBAL_BRANNOCK_SUPPORT, enable );
    // Expansion tunes are no longer there to play.
    if ( !enable && _musicType == MUSIC_MIDI_EXPANSION ) {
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

std::string Settings::GetVersion()
{
    return std::to_string( versionMajor ) + "." + std::to_string( versionMinor ) + "." + std::to_string( versionPatch );
}

void Settings::setGlobalOption( const uint32_t bit, const bool on )
{
    if ( on ) {
        _optGlobal |= bit;
    }
    else {
        _optGlobal &= ~bit;
    }
}

void Settings::PostLoad()
{
    if ( ExtGameHideInterface() ) {
        setGlobalOption( GLOBAL_SHOW_PANELS, false );
        setGlobalOption( GLOBAL_SHOW_CONTROL_PANEL, true );
    }
}

const BitModes * Settings::optionSet( const uint32_t id ) const
{
    switch ( optionSetOf( id ) ) {
        case 1:
            return &_optGame;
        case 2:
            return &_optWorld;
        case 3:
            return &_optAddons;
        case 4:
            return &_optBattle;
        default:
            return nullptr;
    }
}

BitModes * Settings::optionSet( const uint32_t id )
{
    return const_cast<BitModes *>( static_cast<const Settings &>( *this ).optionSet( id ) );
}

bool Settings::ExtModes( const uint32_t id ) const
{
    const BitModes * modes = optionSet( id );
    return modes != nullptr && modes->Modes( optionFlagOf( id ) );
}

void Settings::ExtSetModes( const uint32_t id )
{
    if ( BitModes * modes = optionSet( id ); modes != nullptr ) {
        modes->SetModes( optionFlagOf( id ) );
    }
}

void Settings::ExtResetModes( const uint32_t id )
{
    if ( BitModes * modes = optionSet( id ); modes != nullptr ) {
        modes->ResetModes( optionFlagOf( id ) );
    }
}

std::string Settings::ExtName( const uint32_t id )
{
    for ( const OptionLabel & option : optionLabels ) {
        if ( option.id == id ) {
            return Translation::gettext( option.label );
        }
    }
    return {};
}

bool Settings::CanChangeInGame( const uint32_t id )
{
    return optionSetOf( id ) == 1;
}

void Settings::SetEvilInterface( const bool on )
{
    on ? ExtSetModes( GAME_EVIL_INTERFACE ) : ExtResetModes( GAME_EVIL_INTERFACE );
}

void Settings::SetHideInterface( const bool on )
{
    on ? ExtSetModes( GAME_HIDE_INTERFACE ) : ExtResetModes( GAME_HIDE_INTERFACE );
}

void Settings::SetDebug( const int debug )
{
    _debug = debug;
    Logging::SetDebugLevel( debug );
}

void Settings::SetHeroesMoveSpeed( const int speed )
{
    _heroesMoveSpeed = std::clamp( speed, 1, 10 );
}

void Settings::SetAIMoveSpeed( const int speed )
{
    _aiMoveSpeed = std::clamp( speed, 0, 10 );
}

void Settings::SetBattleSpeed( const int speed )
{
    _battleSpeed = std::clamp( speed, 1, 10 );
}

void Settings::SetScrollSpeed( const int speed )
{
    _scrollSpeed = std::clamp( speed, 1, 4 );
}

void Settings::SetMusicVolume( const int volume )
{
    _musicVolume = std::clamp( volume, 0, 10 );
}

void Settings::SetPreferablyCountPlayers( const int count )
{
    _preferablyCountPlayers = std::min( count, 6 );
}

void Settings::SetCurrentFileInfo( const Maps::FileInfo & info )
{
    _currentFileInfo = info;
    _players.Init( info );
    _preferablyCountPlayers = 0;
}

StreamBase & operator<<( StreamBase & stream, const Settings & conf )
{
    stream << conf._gameLanguage;
    Maps::operator<<( stream, conf._currentFileInfo );
    return stream << conf._gameDifficulty << conf._gameType << conf._preferablyCountPlayers << conf._debug << conf._optGame
                  << conf._optWorld << conf._optBattle << conf._optAddons << conf._players;
}

StreamBase & operator>>( StreamBase & stream, Settings & conf )
{
    std::string language;
    Maps::FileInfo info;
    int difficulty = 0;
    int gameType = 0;
    int preferablyCountPlayers = 0;
    int debug = 0;
    // The game options of a saved game are not taken: the player's own stay, since they may change during a game.
    BitModes savedGameOptions;
    BitModes world;
    BitModes battle;
    BitModes addons;

    stream >> language;
    Maps::operator>>( stream, info );
    stream >> difficulty >> gameType >> preferablyCountPlayers >> debug >> savedGameOptions >> world >> battle >> addons;

    // The players take their record only when everything before and in it was sound.
    stream >> conf._players;
    if ( stream.fail() ) {
        ERROR_LOG( "The settings record is damaged" );
        return stream;
    }

    conf._loadedFileLanguage = std::move( language );
    conf._currentFileInfo = std::move( info );
    conf._gameDifficulty = difficulty;
    conf._gameType = gameType;
    conf._preferablyCountPlayers = preferablyCountPlayers;
    // Stored only: a saved game does not change what the logging prints.
    conf._debug = debug;
    conf._optWorld = world;
    conf._optBattle = battle;
    conf._optAddons = addons;

    return stream;
}
