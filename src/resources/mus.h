// Music track ids. Every music track is addressed by a plain int: 2 to 43 are the
// game's tracks, UNKNOWN (44) and the untitled ids 0 and 1 mean no music. The
// lookups choose the track of a terrain, a race, a visited map object or a battle,
// and name the external music files of a track.
//
// Every function is pure and takes constant time, so any thread may call it;
// GetBattleRandom draws from the calling thread's ordinary generator.
#pragma once

#include <string>

#include "mp2.h"

namespace MUS {
    // The tracks, named after their titles; the three titled with a number are
    // TRACK_ and that number.
    enum MusId : int
    {
        BATTLE_1 = 2,
        BATTLE_2 = 3,
        BATTLE_3 = 4,
        SORCERESS_CASTLE = 5,
        WARLOCK_CASTLE = 6,
        NECROMANCER_CASTLE = 7,
        KNIGHT_CASTLE = 8,
        BARBARIAN_CASTLE = 9,
        WIZARD_CASTLE = 10,
        LAVA_THEME = 11,
        WASTELAND_THEME = 12,
        DESERT_THEME = 13,
        SNOW_THEME = 14,
        SWAMP_THEME = 15,
        OCEAN_THEME = 16,
        DIRT_THEME = 17,
        GRASS_THEME = 18,
        LOST_GAME = 19,
        NEW_WEEK = 20,
        NEW_MONTH = 21,
        VIVEDADAD_CAMPAIGN = 22,
        MAP_PUZZLE = 23,
        DUVIZU_CAMPAIGN = 24,
        TRACK_25 = 25,
        TRACK_26 = 26,
        TRACK_27 = 27,
        AI_TURN = 28,
        BATTLE_WON = 29,
        BATTLE_LOST = 30,
        DUNGEON = 31,
        WATERSPRING = 32,
        ARABIAN = 33,
        HILLFORT = 34,
        TREEHOUSE = 35,
        DEMONCAVE = 36,
        EXPERIENCE = 37,
        SKILL = 38,
        WATCHTOWER = 39,
        XANADU = 40,
        ULTIMATE_ARTIFACT = 41,
        MAIN_MENU = 42,
        SCENARIO_VICTORY = 43,
        UNKNOWN = 44,
    };

    // How the external music files of a track are named.
    enum OGG_MUSIC_TYPE : int
    {
        // "02 Battle 1.ogg": the id, a blank and the title.
        OGG_TITLED = 0,
        // "valdrath_01.ogg": the id less one.
        OGG_NUMBERED = 1,
        // "Track02.ogg".
        OGG_TRACK = 2
    };

    // The external file name of a track in a naming scheme; empty for any other
    // scheme. Numbers are at least two digits wide.
    std::string GetString( int mus, OGG_MUSIC_TYPE type );

    // The track of a ground bit, of a race bit; UNKNOWN for any other value.
    int FromGround( int ground );
    int FromRace( int race );

    // The track played while a hero visits a map object. The archives' MIDI tunes
    // have no such tracks, so while the music comes from MIDI (`musicMIDI`) every
    // object gives UNKNOWN.
    int FromMapObject( MP2::MapObjectType object, bool musicMIDI );

    // The same, with the music source read from the settings.
    int FromMapObject( MP2::MapObjectType object );

    // One of the three battle tracks, drawn at random.
    int GetBattleRandom();
} // namespace MUS
