#include "settings.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "logging.h"
#include "serialize.h"
#include "tinyconfig.h"
#include "tools.h"
#include "translations.h"
#include "ui_language.h"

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

    const char * const binaryConfigurationName = "norvane.bin";

    // The binary file: format number, four option words and four points.
    constexpr uint16_t binaryFormat = 9803;
    constexpr size_t binaryFileSize = 2 + 4 * 4 + 4 * 8;

    // The debug levels a user writes in the text file and the logging masks they stand for; any other value is
    // taken as a mask itself, without the development bits.
    constexpr int debugLevelMasks[] = { 0x1554, 0x2AA8, 0x3FFC, 0x000C, 0x02A0, 0x02B0, 0x03A0, 0x02E0, 0x0030, 0x02A0, 0x03A0, 0x03E0 };

    int debugMaskOfLevel( const int level )
    {
        if ( level >= 0 && static_cast<size_t>( level ) < std::size( debugLevelMasks ) ) {
            return debugLevelMasks[level];
        }
        return level & ~( 0x4000 | 0x8000 );
    }

    // The keys of the text file in the order in which they are written, each with the comment written above it.
    struct TextKey
    {
        const char * key;
        const char * comment;
    };

    constexpr TextKey textKeys[] = {
        { "videomode", "video mode (game resolution)" },
        { "music", "music: original, expansion, external" },
        { "sound volume", "sound volume: 0 - 10" },
        { "music volume", "music volume: 0 - 10" },
        { "fullscreen", "run in fullscreen mode: on/off (use F4 key to switch between modes)" },
        { "debug", "print debug messages (only for development, see src/engine/logging for possible values)" },
        { "heroes speed", "heroes movement speed: 1 - 10" },
        { "ai speed", "AI movement speed: 0 - 10" },
        { "battle speed", "battle speed: 1 - 10" },
        { "scroll speed", "scroll speed: 1 - 4" },
        { "battle grid", "show battle grid: on/off" },
        { "battle shadow movement", "show battle shadow movement: on/off" },
        { "battle shadow cursor", "show battle shadow cursor: on/off" },
        { "auto resolve battles", "auto resolve battles: on/off" },
        { "auto spell casting", "auto combat spell casting: on/off" },
        { "battle army order", "show army order during battle: on/off" },
        { "lang", "game language (an empty value means English)" },
        { "controller pointer speed", "controller pointer speed: 0 - 100" },
        { "first time game run", "first time game run (show additional hints): on/off" },
        { "show game intro", "show game intro (splash screen and video): on/off" },
        { "v-sync", "enable V-Sync (Vertical Synchronization) for rendering" },
        { "text support mode", "enable text support mode to output extra information in console window" },
    };

    const char * const musicTypeNames[] = { "original", "expansion", "external" };

    const char * onOff( const bool on )
    {
        return on ? "on" : "off";
    }

    // The configuration folder's file, or the empty text (with an error line) when there is no such folder: an
    // empty folder would put the file at the file-system root.
    std::string configurationFile( const std::string & name )
    {
        const std::string dir = System::GetConfigDirectory( programName );
        if ( dir.empty() ) {
            ERROR_LOG( "No configuration folder is known: " << name << " cannot be written" );
            return {};
        }
        return System::ConcatePath( dir, name );
    }
} // namespace

Settings & Settings::Get()
{
    static Settings settings;
    return settings;
}

Settings::~Settings()
{
    // Also inside a game read from a saved file: the file gets the player's own rule sets, never the game's, and the
    // game options and panel places the player changed in that game are theirs.
    BinarySave();
}

std::string Settings::String() const
{
    const std::string values[] = {
        std::to_string( _videoMode.width ) + "x" + std::to_string( _videoMode.height ),
        ( _musicType >= 0 && _musicType <= MUSIC_EXTERNAL ) ? musicTypeNames[_musicType] : musicTypeNames[MUSIC_EXTERNAL],
        std::to_string( _soundVolume ),
        std::to_string( _musicVolume ),
        onOff( globalOption( GLOBAL_FULLSCREEN ) ),
        std::to_string( _debug ),
        std::to_string( _heroesMoveSpeed ),
        std::to_string( _aiMoveSpeed ),
        std::to_string( _battleSpeed ),
        std::to_string( _scrollSpeed ),
        onOff( BattleShowGrid() ),
        onOff( BattleShowMoveShadow() ),
        onOff( BattleShowMouseShadow() ),
        onOff( BattleAutoResolve() ),
        onOff( BattleAutoSpellcast() ),
        onOff( BattleShowArmyOrder() ),
        _gameLanguage,
        std::to_string( _controllerPointerSpeed ),
        onOff( isFirstGameRun() ),
        onOff( isShowIntro() ),
        onOff( isVSyncEnabled() ),
        onOff( isTextSupportModeEnabled() ),
    };
    static_assert( std::size( values ) == std::size( textKeys ), "Every key of the text file needs its value" );

    std::string text = "# norvane configuration file (saved by version " + GetVersion() + ")\n";
    for ( size_t i = 0; i < std::size( textKeys ); ++i ) {
        text += "\n# ";
        text += textKeys[i].comment;
        text += "\n";
        text += textKeys[i].key;
        text += " = " + values[i] + "\n";
    }
    return text;
}

bool Settings::Save( const std::string & fileName ) const
{
    if ( fileName.empty() ) {
        ERROR_LOG( "The configuration file has no name" );
        return false;
    }

    const std::string path = configurationFile( fileName );
    if ( path.empty() ) {
        return false;
    }

    const std::string text = String();
    return SaveMemToFile( std::vector<uint8_t>( text.begin(), text.end() ), path );
}

bool Settings::Read( const std::string & path )
{
    TinyConfig config( '=', '#' );
    if ( !config.Load( path ) ) {
        ERROR_LOG( "The configuration file " << path << " cannot be read" );
        return false;
    }

    // A file without a single known key is no configuration file (a damaged or foreign one): the defaults stay.
    if ( std::none_of( std::begin( textKeys ), std::end( textKeys ),
                       [&config]( const TextKey & entry ) { return config.Exists( entry.key ); } ) ) {
        ERROR_LOG( "The configuration file " << path << " holds no settings" );
        return false;
    }

    const auto readSwitch = [this, &config]( const char * key, const uint32_t bit ) {
        if ( config.Exists( key ) ) {
            setGlobalOption( bit, config.StrParams( key ) == "on" );
        }
    };

    // An absent key reads as 0, which the table maps to the usual mask.
    SetDebug( debugMaskOfLevel( config.IntParams( "debug" ) ) );

    // Applied later, through setGameLanguage.
    if ( std::string language = config.StrParams( "lang" ); !language.empty() ) {
        _gameLanguage = std::move( language );
    }

    _musicType = MUSIC_EXTERNAL;
    const std::string music = config.StrParams( "music" );
    for ( int type = MUSIC_MIDI_ORIGINAL; type <= MUSIC_EXTERNAL; ++type ) {
        if ( music == musicTypeNames[type] ) {
            _musicType = type;
        }
    }

    if ( config.Exists( "sound volume" ) ) {
        SetSoundVolume( config.IntParams( "sound volume" ) );
    }
    if ( config.Exists( "music volume" ) ) {
        SetMusicVolume( config.IntParams( "music volume" ) );
    }
    if ( config.Exists( "ai speed" ) ) {
        SetAIMoveSpeed( config.IntParams( "ai speed" ) );
    }
    if ( config.Exists( "heroes speed" ) ) {
        SetHeroesMoveSpeed( config.IntParams( "heroes speed" ) );
    }
    // Always read: a file without it gets the slowest scrolling, as stored files expect.
    SetScrollSpeed( config.IntParams( "scroll speed" ) );
    if ( config.Exists( "battle speed" ) ) {
        SetBattleSpeed( config.IntParams( "battle speed" ) );
    }

    readSwitch( "battle grid", GLOBAL_BATTLE_SHOW_GRID );
    readSwitch( "battle shadow movement", GLOBAL_BATTLE_SHOW_MOVE_SHADOW );
    readSwitch( "battle shadow cursor", GLOBAL_BATTLE_SHOW_MOUSE_SHADOW );
    readSwitch( "auto resolve battles", GLOBAL_BATTLE_AUTO_RESOLVE );
    readSwitch( "auto spell casting", GLOBAL_BATTLE_AUTO_SPELLCAST );
    readSwitch( "battle army order", GLOBAL_BATTLE_SHOW_ARMY_ORDER );

    if ( const std::string mode = StringLower( config.StrParams( "videomode" ) ); !mode.empty() ) {
        _videoMode = { 640, 480 };
        if ( const size_t separator = mode.find( 'x' ); separator != std::string::npos ) {
            _videoMode = { GetInt( mode.substr( 0, separator ) ), GetInt( mode.substr( separator + 1 ) ) };
        }
    }

    readSwitch( "fullscreen", GLOBAL_FULLSCREEN );

    if ( config.Exists( "controller pointer speed" ) ) {
        setControllerPointerSpeed( config.IntParams( "controller pointer speed" ) );
    }

    // Once cleared the first-run flag never comes back from the file.
    if ( config.Exists( "first time game run" ) && config.StrParams( "first time game run" ) == "off" ) {
        resetFirstGameRun();
    }

    readSwitch( "show game intro", GLOBAL_SHOW_INTRO );
    readSwitch( "v-sync", GLOBAL_RENDER_VSYNC );

    // Switching it off here leaves the logging's mode alone: another source may have switched it on.
    if ( config.Exists( "text support mode" ) ) {
        if ( config.StrParams( "text support mode" ) == "on" ) {
            setTextSupportMode( true );
        }
        else {
            setGlobalOption( GLOBAL_TEXT_SUPPORT_MODE, false );
        }
    }

    BinaryLoad();

    if ( _videoMode.width > 0 && _videoMode.height > 0 ) {
        PostLoad();
    }
    return true;
}

bool Settings::BinarySave() const
{
    const std::string path = configurationFile( binaryConfigurationName );
    if ( path.empty() ) {
        return false;
    }

    StreamBuf stream( binaryFileSize );
    stream.setbigendian( true );
    stream.putBE16( binaryFormat );
    const RuleSets own = playerRuleSets();
    stream << _optGame << own.world << own.battle << own.addons << _posRadar << _posButtons << _posIcons << _posStatus;

    const uint8_t * data = stream.data();
    return SaveMemToFile( std::vector<uint8_t>( data, data + stream.size() ), path );
}

bool Settings::BinaryLoad()
{
    // Without a configuration folder there is no user's own file: the roots alone are searched.
    const std::string configDir = System::GetConfigDirectory( programName );
    std::string path = configDir.empty() ? std::string() : System::ConcatePath( configDir, binaryConfigurationName );
    if ( path.empty() || !System::IsFile( path ) ) {
        // The last root's file, or one in the working folder.
        path = GetLastFile( "", binaryConfigurationName );
        if ( !System::IsFile( path ) ) {
            return false;
        }
    }

    // Only the bytes of the format are read, however large the file is.
    std::vector<uint8_t> bytes;
    {
        StreamFile file;
        if ( !file.open( path, "rb" ) ) {
            return false;
        }
        bytes = file.getRaw( std::min( binaryFileSize, file.size() ) );
    }

    StreamBuf stream( bytes );
    stream.setbigendian( true );
    BitModes game;
    BitModes world;
    BitModes battle;
    BitModes addons;
    norvane::Point radar;
    norvane::Point buttons;
    norvane::Point icons;
    norvane::Point status;
    // The format number is read past, not checked.
    stream.getBE16();
    stream >> game >> world >> battle >> addons >> radar >> buttons >> icons >> status;
    if ( stream.fail() ) {
        ERROR_LOG( "The file " << path << " is damaged: " << bytes.size() << " of its " << binaryFileSize << " bytes" );
        return false;
    }

    _optGame = game;
    if ( _playerRuleSets ) {
        _playerRuleSets = RuleSets{ world, battle, addons };
    }
    else {
        setRuleSets( { world, battle, addons } );
    }
    _posRadar = radar;
    _posButtons = buttons;
    _posIcons = icons;
    _posStatus = status;
    return true;
}

bool Settings::setGameLanguage( const std::string & language )
{
    // Only a language of the table may name a catalogue: the value comes from a file the user edits, and it becomes
    // part of a file name.
    const norvane::SupportedLanguage known = norvane::getLanguageFromAbbreviation( language );
    if ( !language.empty() && known == norvane::SupportedLanguage::English ) {
        ERROR_LOG( "Unknown language '" << language << "': English is used" );
        setGameLanguage( "" );
        return false;
    }

    norvane::updateAlphabet( language );
    _gameLanguage = language;

    // A catalogue bound before never outlives the switch: without a new one the texts are English.
    Translation::reset();
    if ( language.empty() ) {
        return true;
    }

    const ListFiles files = FindFiles( System::ConcatePath( "files", "lang" ), language + ".mo", false );
    if ( files.empty() ) {
        ERROR_LOG( "Translation file " << language << ".mo"
                                       << " is not found." );
        return false;
    }

    // The catalogue is known by the language's code, whichever way the user wrote the language.
    return Translation::bindDomain( norvane::getLanguageAbbreviation( known ), files.back().c_str() );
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

void Settings::SetGameType( const int type )
{
    _gameType = type;
    if ( ( type & TYPE_LOADFILE ) == 0 && _playerRuleSets ) {
        setRuleSets( *_playerRuleSets );
        _playerRuleSets.reset();
    }
}

void Settings::SetLoadedGame( const RuleSets & player )
{
    _gameType |= TYPE_LOADFILE;
    _playerRuleSets = player;
}

Settings::RuleSets Settings::playerRuleSets() const
{
    return _playerRuleSets ? *_playerRuleSets : RuleSets{ _optWorld, _optBattle, _optAddons };
}

void Settings::setRuleSets( const RuleSets & sets )
{
    _optWorld = sets.world;
    _optBattle = sets.battle;
    _optAddons = sets.addons;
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

void Settings::setControllerPointerSpeed( const int speed )
{
    _controllerPointerSpeed = std::clamp( speed, 0, 100 );
}

void Settings::setTextSupportMode( const bool on )
{
    setGlobalOption( GLOBAL_TEXT_SUPPORT_MODE, on );
    Logging::setTextSupportMode( on );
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
    // The game type comes straight from the record, so that a refused load puts back the running game's as it was:
    // only the loader sets the player's own sets aside and marks a game read from a file (SetLoadedGame).
    conf.setRuleSets( { world, battle, addons } );

    return stream;
}
