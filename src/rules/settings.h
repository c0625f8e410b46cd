// The one process-wide configuration object and the search for the files the
// program reads.
//
// Settings is created on first use (Settings::Get) and lives until the program
// ends. It holds the user's preferences (display, sound, speeds, interface
// panels, battle display, language), the optional rules of the four extended
// option sets, the game being set up or played (difficulty, game type, the chosen
// map's header and its players) and a few start-up facts (program path, first
// run, intro). The settings record of a saved game carries the game's part of it.
//
// The file search looks in an ordered list of root directories (GetRootDirs):
// "./norvane", the folder named by NORVANE_DATA, the program's folder, the
// platform's data folders, then the per-user configuration and data folders.
// FindFiles lists matching files root by root, in that order; GetLastFile picks
// the match of the latest root, so a user's own copy wins over a shipped one.
// Neither keeps any state: the list is rebuilt on every call.
//
// The preferences persist in two files of the per-user configuration folder: the
// text file "norvane.cfg" (Save, Read), readable and editable by hand, and the
// 50-byte big-endian file "norvane.bin" (BinarySave, BinaryLoad) for the extended
// option sets and the adventure-screen panel positions. Both are written beside
// their target and renamed over it only when complete, so a failed write reports
// failure and leaves the old file whole. The object writes "norvane.bin" when it
// ends, inside a game or not, so what the player changed during any game is kept.
//
// A game read from a saved file plays by the rule sets the file carries (world,
// addons and battle). The player's own are kept aside meanwhile: "norvane.bin" is
// always written with them, and they come back in force as soon as a game type
// without TYPE_LOADFILE is set, which every way out of such a game does.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>

#include "maps_fileinfo.h"
#include "math_base.h"
#include "players.h"
#include "system.h"

class StreamBase;

class Settings
{
public:
    // The global option word: one bit per switch.
    enum : uint32_t
    {
        GLOBAL_FIRST_RUN = 0x00000001,
        GLOBAL_SHOW_INTRO = 0x00000002,
        GLOBAL_BRANNOCK_SUPPORT = 0x00000004,
        GLOBAL_RENDER_VSYNC = 0x00000008,
        GLOBAL_TEXT_SUPPORT_MODE = 0x00000010,
        GLOBAL_SHOW_CONTROL_PANEL = 0x00000040,
        GLOBAL_SHOW_RADAR = 0x00000080,
        GLOBAL_SHOW_ICONS = 0x00000100,
        GLOBAL_SHOW_BUTTONS = 0x00000200,
        GLOBAL_SHOW_STATUS = 0x00000400,
        GLOBAL_FULLSCREEN = 0x00008000,
        GLOBAL_BATTLE_SHOW_ARMY_ORDER = 0x00400000,
        GLOBAL_BATTLE_SHOW_GRID = 0x00800000,
        GLOBAL_BATTLE_SHOW_MOUSE_SHADOW = 0x01000000,
        GLOBAL_BATTLE_SHOW_MOVE_SHADOW = 0x02000000,
        GLOBAL_BATTLE_AUTO_RESOLVE = 0x04000000,
        GLOBAL_BATTLE_AUTO_SPELLCAST = 0x08000000,

        // The four adventure-screen panels that the hidden interface replaces by the control panel.
        GLOBAL_SHOW_PANELS = GLOBAL_SHOW_RADAR | GLOBAL_SHOW_ICONS | GLOBAL_SHOW_BUTTONS | GLOBAL_SHOW_STATUS,

        // First run, intro, radar, icons, buttons, status, battle grid, both battle shadows and automatic spell casting.
        GLOBAL_DEFAULTS = 0x0B800783
    };

    // Extended options: the top four bits of an id name its option set (1 to 4), the low 28 bits its flag in
    // that set's word. Only set 1 may change while a game runs.
    enum : uint32_t
    {
        GAME_AUTOSAVE_BEGIN_DAY = 0x10000010,
        GAME_REMEMBER_LAST_FOCUS = 0x10000020,
        GAME_SAVE_REWRITE_CONFIRM = 0x10000040,
        GAME_SHOW_SYSTEM_INFO = 0x10000100,
        GAME_USE_FADE = 0x10000400,
        GAME_EVIL_INTERFACE = 0x10001000,
        GAME_HIDE_INTERFACE = 0x10002000,
        GAME_BATTLE_SHOW_DAMAGE = 0x10100000,
        GAME_CONTINUE_AFTER_VICTORY = 0x10200000,

        WORLD_ALLOW_SET_GUARDIAN = 0x20000008,
        WORLD_ARTIFACT_CRYSTAL_BALL = 0x20000020,
        WORLD_SCOUTING_EXTENDED = 0x20000040,
        WORLD_BUY_BOOK_FROM_SHRINES = 0x20000200,
        WORLD_SHOW_TERRAIN_PENALTY = 0x20004000,
        WORLD_ALLOW_TRANSCRIBING_SCROLL = 0x20020000,
        CASTLE_ALLOW_GUARDIANS = 0x20080000,
        HEROES_COST_DEPENDED_FROM_LEVEL = 0x20800000,
        HEROES_REMEMBER_POINTS_RETREAT = 0x21000000,

        CASTLE_MAGEGUILD_POINTS_TURN = 0x30000001,
        WORLD_NEUTRAL_ARMY_DIFFICULTY_SCALING = 0x30000020,
        HEROES_ARENA_ANY_SKILLS = 0x30000080,
        WORLD_USE_UNIQUE_ARTIFACTS_RS = 0x30000200,
        WORLD_USE_UNIQUE_ARTIFACTS_PS = 0x30000400,
        WORLD_USE_UNIQUE_ARTIFACTS_SS = 0x30000800,
        WORLD_DISABLE_BARROW_MOUNDS = 0x30001000,
        WORLD_EXT_OBJECTS_CAPTURED = 0x30004000,

        BATTLE_DETERMINISTIC_RESULT = 0x40008000,
        BATTLE_SOFT_WAITING = 0x40010000,
        BATTLE_REVERSE_WAIT_ORDER = 0x40020000
    };

    // Game type bits; 0 is the main menu.
    enum : int
    {
        TYPE_MENU = 0,
        TYPE_STANDARD = 0x01,
        TYPE_CAMPAIGN = 0x02,
        TYPE_HOTSEAT = 0x04,
        TYPE_NETWORK = 0x08,
        TYPE_BATTLEONLY = 0x10,
        // Added by the saved-game loader.
        TYPE_LOADFILE = 0x80
    };

    // Where the music comes from.
    enum : int
    {
        MUSIC_MIDI_ORIGINAL = 0,
        MUSIC_MIDI_EXPANSION = 1,
        MUSIC_EXTERNAL = 2
    };

    // The option sets a saved game carries besides the game set: world (set 2), addons (set 3) and battle (set 4).
    struct RuleSets
    {
        BitModes world;
        BitModes battle;
        BitModes addons;
    };

    Settings( const Settings & ) = delete;
    Settings & operator=( const Settings & ) = delete;

    static Settings & Get();

    ~Settings();

    // The program's own version, "major.minor.patch".
    static std::string GetVersion();

    // The root directories in search order; the entries need not exist.
    static std::list<std::string> GetRootDirs();

    // The regular files found in subDirectory (the root itself when empty) of every root, root by
    // root in list order and, within a folder, in listing order. With `exactName` a file's whole name
    // must equal `filter`, otherwise it must end with it (every file for an empty filter); letter case
    // is ignored in both, and in the folder path too.
    static ListFiles FindFiles( const std::string & subDirectory, const std::string & filter, bool exactName );

    // The exact-name match of the latest root, or `name` itself when there is none.
    static std::string GetLastFile( const std::string & subDirectory, const std::string & name );

    // The whole text of "norvane.cfg": a header with the version, then a comment, the key line and an empty line for
    // every key ("text support mode" last, without the empty line).
    std::string String() const;

    // Writes String() into the file `fileName` of the configuration folder. False, with an error line, for an empty
    // name, without a configuration folder, or when any write fails; the old file then stays as it was.
    bool Save( const std::string & fileName ) const;

    // Applies every key of a text configuration file, then reads "norvane.bin" and applies the hidden-interface
    // fix. False, with an error line and nothing changed, when the file cannot be read or holds none of the keys
    // (it is no configuration file then).
    bool Read( const std::string & path );

    // "norvane.bin" in the configuration folder, with the player's own rule sets; false, with an error line, when it
    // cannot be written.
    bool BinarySave() const;

    // Reads "norvane.bin" from the configuration folder, or else the last one of the root folders, or else the
    // working folder's. False, with everything left as it was, when there is none, it cannot be read or it is
    // shorter than its 50 bytes (with an error line then); its format number is not checked, and bytes past the 50
    // are not read. Its rule sets are the player's own: while a loaded game's are in force they replace the ones kept
    // aside.
    bool BinaryLoad();

    // Switches the font alphabet and the translation catalogue to a language: the empty text for English, a
    // two-letter code or an English language name ("de", "german", in any case). The catalogue is the last file of
    // "files/lang" in the root folders whose name ends with the language and ".mo". Any other value is refused with
    // an error line and English is used. False when the language is not in force with its catalogue: the interface
    // texts are then English, with the chosen language's alphabet.
    bool setGameLanguage( const std::string & language );

    // A null pointer keeps the stored path.
    void SetProgramPath( const char * path );
    const std::string & GetProgramPath() const { return _programPath; }

    // Global options.
    bool isFirstGameRun() const { return globalOption( GLOBAL_FIRST_RUN ); }
    void resetFirstGameRun() { setGlobalOption( GLOBAL_FIRST_RUN, false ); }
    bool isShowIntro() const { return globalOption( GLOBAL_SHOW_INTRO ); }
    void setShowIntro( const bool on ) { setGlobalOption( GLOBAL_SHOW_INTRO, on ); }
    bool isVSyncEnabled() const { return globalOption( GLOBAL_RENDER_VSYNC ); }
    void setVSync( const bool on ) { setGlobalOption( GLOBAL_RENDER_VSYNC, on ); }
    // Dialog texts also written to standard error; switching it also switches the logging's mode.
    bool isTextSupportModeEnabled() const { return globalOption( GLOBAL_TEXT_SUPPORT_MODE ); }
    void setTextSupportMode( bool on );
    bool ShowControlPanel() const { return globalOption( GLOBAL_SHOW_CONTROL_PANEL ); }
    bool ShowRadar() const { return globalOption( GLOBAL_SHOW_RADAR ); }
    bool ShowIcons() const { return globalOption( GLOBAL_SHOW_ICONS ); }
    bool ShowButtons() const { return globalOption( GLOBAL_SHOW_BUTTONS ); }
    bool ShowStatus() const { return globalOption( GLOBAL_SHOW_STATUS ); }
    // This program never runs on an embedded device, where the screen would always be full.
    bool FullScreen() const { return globalOption( GLOBAL_FULLSCREEN ) || System::isEmbededDevice(); }
    bool BattleShowArmyOrder() const { return globalOption( GLOBAL_BATTLE_SHOW_ARMY_ORDER ); }
    bool BattleShowGrid() const { return globalOption( GLOBAL_BATTLE_SHOW_GRID ); }
    bool BattleShowMouseShadow() const { return globalOption( GLOBAL_BATTLE_SHOW_MOUSE_SHADOW ); }
    bool BattleShowMoveShadow() const { return globalOption( GLOBAL_BATTLE_SHOW_MOVE_SHADOW ); }
    bool BattleAutoResolve() const { return globalOption( GLOBAL_BATTLE_AUTO_RESOLVE ); }
    bool BattleAutoSpellcast() const { return globalOption( GLOBAL_BATTLE_AUTO_SPELLCAST ); }

    void SetShowPanel( const bool on ) { setGlobalOption( GLOBAL_SHOW_CONTROL_PANEL, on ); }
    void SetShowRadar( const bool on ) { setGlobalOption( GLOBAL_SHOW_RADAR, on ); }
    void SetShowIcons( const bool on ) { setGlobalOption( GLOBAL_SHOW_ICONS, on ); }
    void SetShowButtons( const bool on ) { setGlobalOption( GLOBAL_SHOW_BUTTONS, on ); }
    void SetShowStatus( const bool on ) { setGlobalOption( GLOBAL_SHOW_STATUS, on ); }
    void setFullScreen( const bool on ) { setGlobalOption( GLOBAL_FULLSCREEN, on ); }
    void setBattleShowArmyOrder( const bool on ) { setGlobalOption( GLOBAL_BATTLE_SHOW_ARMY_ORDER, on ); }
    void SetBattleGrid( const bool on ) { setGlobalOption( GLOBAL_BATTLE_SHOW_GRID, on ); }
    void SetBattleMouseShaded( const bool on ) { setGlobalOption( GLOBAL_BATTLE_SHOW_MOUSE_SHADOW, on ); }
    void SetBattleMovementShaded( const bool on ) { setGlobalOption( GLOBAL_BATTLE_SHOW_MOVE_SHADOW, on ); }
    void setBattleAutoResolve( const bool on ) { setGlobalOption( GLOBAL_BATTLE_AUTO_RESOLVE, on ); }
    void setBattleAutoSpellcast( const bool on ) { setGlobalOption( GLOBAL_BATTLE_AUTO_SPELLCAST, on ); }

    // The expansion archive was found and its content is enabled. Disabling it also moves expansion
    // MIDI music back to the original MIDI tunes.
    void EnableBrannockSupport( bool enable );
    bool isBrannockSupported() const { return globalOption( GLOBAL_BRANNOCK_SUPPORT ); }

    // With the hidden interface the four panels give way to the control panel.
    void PostLoad();

    // Extended options. Ids of any other set than 1 to 4 are false and change nothing.
    bool ExtModes( uint32_t id ) const;
    void ExtSetModes( uint32_t id );
    void ExtResetModes( uint32_t id );
    // The translated label of an option; empty for an unknown id.
    static std::string ExtName( uint32_t id );
    static bool CanChangeInGame( uint32_t id );

    bool ExtGameAutosaveBeginOfDay() const { return ExtModes( GAME_AUTOSAVE_BEGIN_DAY ); }
    bool ExtGameRememberLastFocus() const { return ExtModes( GAME_REMEMBER_LAST_FOCUS ); }
    bool ExtGameRewriteConfirm() const { return ExtModes( GAME_SAVE_REWRITE_CONFIRM ); }
    bool ExtGameShowSystemInfo() const { return ExtModes( GAME_SHOW_SYSTEM_INFO ); }
    // Fading is drawn for the original screen size only.
    bool ExtGameUseFade() const { return ExtModes( GAME_USE_FADE ) && _videoMode == norvane::Size( 640, 480 ); }
    bool ExtGameEvilInterface() const { return ExtModes( GAME_EVIL_INTERFACE ); }
    bool ExtGameHideInterface() const { return ExtModes( GAME_HIDE_INTERFACE ); }
    bool ExtBattleShowDamage() const { return ExtModes( GAME_BATTLE_SHOW_DAMAGE ); }
    bool ExtGameContinueAfterVictory() const { return ExtModes( GAME_CONTINUE_AFTER_VICTORY ); }
    bool ExtWorldAllowSetGuardian() const { return ExtModes( WORLD_ALLOW_SET_GUARDIAN ); }
    bool ExtWorldArtifactCrystalBall() const { return ExtModes( WORLD_ARTIFACT_CRYSTAL_BALL ); }
    bool ExtWorldScouteExtended() const { return ExtModes( WORLD_SCOUTING_EXTENDED ); }
    bool ExtHeroBuySpellBookFromShrine() const { return ExtModes( WORLD_BUY_BOOK_FROM_SHRINES ); }
    bool ExtWorldShowTerrainPenalty() const { return ExtModes( WORLD_SHOW_TERRAIN_PENALTY ); }
    bool ExtHeroAllowTranscribingScroll() const { return ExtModes( WORLD_ALLOW_TRANSCRIBING_SCROLL ); }
    bool ExtCastleAllowGuardians() const { return ExtModes( CASTLE_ALLOW_GUARDIANS ); }
    bool ExtHeroRecruitCostDependedFromLevel() const { return ExtModes( HEROES_COST_DEPENDED_FROM_LEVEL ); }
    bool ExtHeroRememberPointsForRetreating() const { return ExtModes( HEROES_REMEMBER_POINTS_RETREAT ); }
    bool ExtCastleGuildRestorePointsTurn() const { return ExtModes( CASTLE_MAGEGUILD_POINTS_TURN ); }
    bool ExtWorldNeutralArmyDifficultyScaling() const { return ExtModes( WORLD_NEUTRAL_ARMY_DIFFICULTY_SCALING ); }
    bool ExtHeroArenaCanChoiseAnySkills() const { return ExtModes( HEROES_ARENA_ANY_SKILLS ); }
    bool ExtWorldUseUniqueArtifactsRS() const { return ExtModes( WORLD_USE_UNIQUE_ARTIFACTS_RS ); }
    bool ExtWorldUseUniqueArtifactsPS() const { return ExtModes( WORLD_USE_UNIQUE_ARTIFACTS_PS ); }
    bool ExtWorldUseUniqueArtifactsSS() const { return ExtModes( WORLD_USE_UNIQUE_ARTIFACTS_SS ); }
    bool ExtWorldDisableBarrowMounds() const { return ExtModes( WORLD_DISABLE_BARROW_MOUNDS ); }
    bool ExtWorldExtObjectsCaptured() const { return ExtModes( WORLD_EXT_OBJECTS_CAPTURED ); }
    bool ExtBattleDeterministicResult() const { return ExtModes( BATTLE_DETERMINISTIC_RESULT ); }
    bool ExtBattleSoftWait() const { return ExtModes( BATTLE_SOFT_WAITING ); }
    bool ExtBattleReverseWaitOrder() const { return ExtModes( BATTLE_REVERSE_WAIT_ORDER ); }

    void SetEvilInterface( bool on );
    void SetHideInterface( bool on );

    // The logging mask; setting it also applies it to the logging.
    int Debug() const { return _debug; }
    void SetDebug( int debug );

    // The size the display is opened at; stored without checks (start-up falls back to 640 x 480 when the display
    // cannot take it).
    const norvane::Size & VideoMode() const { return _videoMode; }
    void SetVideoMode( const norvane::Size & mode ) { _videoMode = mode; }

    // Stored without checks.
    int GameDifficulty() const { return _gameDifficulty; }
    void SetGameDifficulty( const int difficulty ) { _gameDifficulty = difficulty; }

    // Language codes; the empty text is English.
    const std::string & getGameLanguage() const { return _gameLanguage; }
    // The language of the last saved game read, so that the loader can tell a game saved in another language. A
    // refused load puts back the one it found: the saved-game record does not carry it.
    const std::string & loadedFileLanguage() const { return _loadedFileLanguage; }
    void setLoadedFileLanguage( const std::string & language ) { _loadedFileLanguage = language; }

    // Speeds, each clamped to its range: heroes 1 to 10, computer moves 0 to 10 (0: not shown), battle 1 to 10,
    // scrolling 1 to 4.
    int HeroesMoveSpeed() const { return _heroesMoveSpeed; }
    int AIMoveSpeed() const { return _aiMoveSpeed; }
    int BattleSpeed() const { return _battleSpeed; }
    int ScrollSpeed() const { return _scrollSpeed; }
    int controllerPointerSpeed() const { return _controllerPointerSpeed; }
    // Clamped to 0 .. 100.
    void setControllerPointerSpeed( int speed );
    void SetHeroesMoveSpeed( int speed );
    void SetAIMoveSpeed( int speed );
    void SetBattleSpeed( int speed );
    void SetScrollSpeed( int speed );

    // Clamped to 0 .. 10.
    void SetSoundVolume( int volume );
    int SoundVolume() const { return _soundVolume; }
    void SetMusicVolume( int volume );
    int MusicVolume() const { return _musicVolume; }

    // Values above MUSIC_EXTERNAL become MUSIC_EXTERNAL.
    void SetMusicType( int type );
    int MusicType() const { return _musicType; }
    bool MusicMIDI() const { return _musicType == MUSIC_MIDI_ORIGINAL || _musicType == MUSIC_MIDI_EXPANSION; }

    // The count of players a new game asks for: 0, or at most 6.
    void SetPreferablyCountPlayers( int count );
    int PreferablyCountPlayers() const { return _preferablyCountPlayers; }

    int GameType() const { return _gameType; }
    // A type without TYPE_LOADFILE leaves a game read from a saved file: the player's own rule sets come back.
    void SetGameType( int type );
    // Marks the running game as read from a saved file, whose rule sets are in force while it lasts; `player` are the
    // player's own from before the file was read (playerRuleSets()), kept aside until the game is left. The loader
    // sets them aside before it reads the file's, so that no way out of a load loses them.
    void SetLoadedGame( const RuleSets & player );
    // The player's own rule sets: those in force, or those kept aside while a loaded game's are.
    RuleSets playerRuleSets() const;
    bool isCampaignGameType() const { return ( _gameType & TYPE_CAMPAIGN ) != 0; }
    // The running game was read from a saved file.
    bool LoadedGameVersion() const { return ( _gameType & TYPE_LOADFILE ) != 0; }

    const norvane::Point & PosRadar() const { return _posRadar; }
    const norvane::Point & PosButtons() const { return _posButtons; }
    const norvane::Point & PosIcons() const { return _posIcons; }
    const norvane::Point & PosStatus() const { return _posStatus; }
    void SetPosRadar( const norvane::Point & pos ) { _posRadar = pos; }
    void SetPosButtons( const norvane::Point & pos ) { _posButtons = pos; }
    void SetPosIcons( const norvane::Point & pos ) { _posIcons = pos; }
    void SetPosStatus( const norvane::Point & pos ) { _posStatus = pos; }

    // The chosen map. Choosing one also builds its players and forgets the preferred count of players.
    const Maps::FileInfo & CurrentFileInfo() const { return _currentFileInfo; }
    void SetCurrentFileInfo( const Maps::FileInfo & info );
    // Where the map was found when a saved game's map lies elsewhere.
    void SetMapsFile( const std::string & file ) { _currentFileInfo.file = file; }

    const std::string & MapsFile() const { return _currentFileInfo.file; }
    const std::string & MapsName() const { return _currentFileInfo.name; }
    const std::string & MapsDescription() const { return _currentFileInfo.description; }
    int MapsDifficulty() const { return _currentFileInfo.difficulty; }
    norvane::Size MapsSize() const { return { _currentFileInfo.width, _currentFileInfo.height }; }
    bool GameStartWithHeroes() const { return _currentFileInfo.startWithHeroInEachCastle; }
    // Whether the map lets the player of the colour choose its race.
    bool AllowChangeRace( const int color ) const { return ( _currentFileInfo.colorsOfRandomRaces & color ) != 0; }
    bool isCurrentMapBrannock() const { return _currentFileInfo.version == 1; }

    int ConditionWins() const { return _currentFileInfo.ConditionWins(); }
    int ConditionLoss() const { return _currentFileInfo.ConditionLoss(); }
    bool WinsCompAlsoWins() const { return _currentFileInfo.WinsCompAlsoWins(); }
    int WinsFindArtifactID() const { return _currentFileInfo.WinsFindArtifactID(); }
    bool WinsFindUltimateArtifact() const { return _currentFileInfo.WinsFindUltimateArtifact(); }
    uint32_t WinsAccumulateGold() const { return _currentFileInfo.WinsAccumulateGold(); }
    norvane::Point WinsMapsPositionObject() const { return _currentFileInfo.WinsMapsPositionObject(); }
    norvane::Point LossMapsPositionObject() const { return _currentFileInfo.LossMapsPositionObject(); }
    uint32_t LossCountDays() const { return _currentFileInfo.LossCountDays(); }

    Players & GetPlayers() { return _players; }
    const Players & GetPlayers() const { return _players; }

private:
    Settings() = default;

    bool globalOption( const uint32_t bit ) const { return ( _optGlobal & bit ) != 0; }
    void setRuleSets( const RuleSets & sets );
    void setGlobalOption( uint32_t bit, bool on );

    // The word of an option set, null for an id of no set.
    BitModes * optionSet( uint32_t id );
    const BitModes * optionSet( uint32_t id ) const;

    uint32_t _optGlobal{ GLOBAL_DEFAULTS };
    BitModes _optGame;
    BitModes _optBattle;
    BitModes _optWorld;
    BitModes _optAddons;
    // Only while TYPE_LOADFILE is set.
    std::optional<RuleSets> _playerRuleSets;

    int _debug{ 0 };
    norvane::Size _videoMode{ 640, 480 };
    // Normal.
    int _gameDifficulty{ 1 };

    std::string _programPath;
    std::string _gameLanguage;
    std::string _loadedFileLanguage;

    Maps::FileInfo _currentFileInfo;

    int _soundVolume{ 6 };
    int _musicVolume{ 6 };
    int _musicType{ MUSIC_EXTERNAL };
    int _controllerPointerSpeed{ 10 };
    int _heroesMoveSpeed{ 5 };
    int _aiMoveSpeed{ 5 };
    int _scrollSpeed{ 2 };
    int _battleSpeed{ 4 };

    int _gameType{ TYPE_MENU };
    int _preferablyCountPlayers{ 0 };

    norvane::Point _posRadar;
    norvane::Point _posButtons;
    norvane::Point _posIcons;
    norvane::Point _posStatus;

    Players _players;

    friend StreamBase & operator<<( StreamBase & stream, const Settings & conf );
    friend StreamBase & operator>>( StreamBase & stream, Settings & conf );
};

// The game's part of the settings in a saved game. Reading keeps the player's game option set and game language:
// the saved language goes to loadedFileLanguage(). A damaged record changes nothing and sets the fail bit.
StreamBase & operator<<( StreamBase & stream, const Settings & conf );
StreamBase & operator>>( StreamBase & stream, Settings & conf );
