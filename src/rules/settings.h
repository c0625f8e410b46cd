// The one process-wide configuration object and the search for the files the
// program reads.
//
// Settings is created on first use (Settings::Get) and lives until the program
// ends. It holds the global option word, the program path, the sound volume and
// the music type that the data loader and the sound players read.
//
// The file search looks in an ordered list of root directories (GetRootDirs):
// "./norvane", the folder named by NORVANE_DATA, the program's folder, the
// platform's data folders, then the per-user configuration and data folders.
// FindFiles lists matching files root by root, in that order; GetLastFile picks
// the match of the latest root, so a user's own copy wins over a shipped one.
// Neither keeps any state: the list is rebuilt on every call.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "system.h"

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

        // First run, intro, radar, icons, buttons, status, battle grid, both battle shadows and automatic spell casting.
        GLOBAL_DEFAULTS = 0x0B800783
    };

    // Where the music comes from.
    enum : int
    {
        MUSIC_MIDI_ORIGINAL = 0,
        MUSIC_MIDI_EXPANSION = 1,
        MUSIC_EXTERNAL = 2
    };

    Settings( const Settings & ) = delete;
    Settings & operator=( const Settings & ) = delete;

    static Settings & Get();

    // The root directories in search order; the entries need not exist.
    static std::list<std::string> GetRootDirs();

    // The regular files found in subDirectory (the root itself when empty) of every root, root by
    // root in list order and, within a folder, in listing order. With `exactName` a file's whole name
    // must equal `filter`, otherwise it must end with it (every file for an empty filter); letter case
    // is ignored in both, and in the folder path too.
    static ListFiles FindFiles( const std::string & subDirectory, const std::string & filter, bool exactName );

    // The exact-name match of the latest root, or `name` itself when there is none.
    static std::string GetLastFile( const std::string & subDirectory, const std::string & name );

    // A null pointer keeps the stored path.
    void SetProgramPath( const char * path );
    const std::string & GetProgramPath() const { return _programPath; }

    // The expansion archive was found and its content is enabled. Disabling it also moves expansion
    // MIDI music back to the original MIDI tunes.
    void EnableBrannockSupport( bool enable );
    bool isBrannockSupported() const { return ( _optGlobal & GLOBAL_BRANNOCK_SUPPORT ) != 0; }

    // Values above MUSIC_EXTERNAL become MUSIC_EXTERNAL.
    void SetMusicType( int type );
    int MusicType() const { return _musicType; }
    bool MusicMIDI() const { return _musicType == MUSIC_MIDI_ORIGINAL || _musicType == MUSIC_MIDI_EXPANSION; }

    // Clamped to 0 .. 10.
    void SetSoundVolume( int volume );
    int SoundVolume() const { return _soundVolume; }

private:
    Settings() = default;

    uint32_t _optGlobal{ GLOBAL_DEFAULTS };
    std::string _programPath;
    int _soundVolume{ 6 };
    int _musicType{ MUSIC_EXTERNAL };

    // Interface options used by the widgets
public:
    // Extended options: the top four bits of an id name the option set (1 to 4), the low 28 bits the flag in it.
    enum : uint32_t
    {
        GAME_SHOW_SYSTEM_INFO = 0x10000100
    };

    // Ids of any other set are never on and cannot be changed.
    bool ExtModes( uint32_t id ) const;
    void ExtSetModes( uint32_t id );
    void ExtResetModes( uint32_t id );

    bool ExtGameShowSystemInfo() const { return ExtModes( GAME_SHOW_SYSTEM_INFO ); }

private:
    // Game, world, more world and battle options, all off by default.
    uint32_t _optExtended[4]{};
};
