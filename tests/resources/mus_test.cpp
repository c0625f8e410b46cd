/*
 * Checks the music track numbers and the external file names made from them. Grounds, races, map
 * objects and battles are each turned into a track number, which GetString then formats in one of
 * three naming schemes. Map objects also depend on where the music comes from, either passed as a
 * flag or read from the shared Settings, which the last test changes and restores.
 */
#include "mus.h"

#include <climits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "ground.h"
#include "mp2.h"
#include "race.h"
#include "settings.h"

TEST( Mus, ExternalFileNamesInEachScheme )
{
    struct Case
    {
        int mus;
        int type;
        const char * name;
    };
    // The titled and track schemes print the number itself, padded to at least two digits, so 100
    // keeps all three. The numbered scheme prints one less: track 43 becomes 42. For INT_MIN that
    // is -2147483649, which does not fit an int, so the subtraction needs a wider type. A scheme
    // outside the three gives an empty name.
    const Case cases[] = {
        { 2, MUS::OGG_TITLED, "02 Battle 1.ogg" },
        { 25, MUS::OGG_TITLED, "25 25.ogg" },
        { 0, MUS::OGG_TITLED, "00 .ogg" },
        { 43, MUS::OGG_TITLED, "43 Scenario Victory.ogg" },
        { 44, MUS::OGG_TITLED, "44 UNKNOWN.ogg" },
        { 100, MUS::OGG_TITLED, "100 UNKNOWN.ogg" },
        { -1, MUS::OGG_TITLED, "-1 UNKNOWN.ogg" },
        { 2, MUS::OGG_NUMBERED, "valdrath_01.ogg" },
        { 43, MUS::OGG_NUMBERED, "valdrath_42.ogg" },
        { 1, MUS::OGG_NUMBERED, "valdrath_00.ogg" },
        { INT_MIN, MUS::OGG_NUMBERED, "valdrath_-2147483649.ogg" },
        { 2, MUS::OGG_TRACK, "Track02.ogg" },
        { 44, MUS::OGG_TRACK, "Track44.ogg" },
        { 2, 3, "" },
        { 2, -1, "" },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( MUS::GetString( c.mus, static_cast<MUS::OGG_MUSIC_TYPE>( c.type ) ), c.name ) << c.mus << " " << c.type;
    }
    EXPECT_EQ( MUS::GetString( MUS::MAIN_MENU, MUS::OGG_TITLED ), "42 Main Menu.ogg" );
}

TEST( Mus, TrackOfEachGround )
{
    struct Case
    {
        int ground;
        int mus;
    };
    // Beach and ocean share track 16. A value that is not exactly one ground, such as 0, 3 or 512,
    // gives 44, which is formatted as UNKNOWN.
    const Case cases[] = {
        { Maps::Ground::DESERT, 13 },
        { Maps::Ground::SNOW, 14 },
        { Maps::Ground::SWAMP, 15 },
        { Maps::Ground::WASTELAND, 12 },
        { Maps::Ground::BEACH, 16 },
        { Maps::Ground::LAVA, 11 },
        { Maps::Ground::DIRT, 17 },
        { Maps::Ground::GRASS, 18 },
        { Maps::Ground::OCEAN, 16 },
        { 0, 44 },
        { 3, 44 },
        { 512, 44 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( MUS::FromGround( c.ground ), c.mus ) << c.ground;
    }
    EXPECT_EQ( MUS::GetString( MUS::FromGround( Maps::Ground::OCEAN ), MUS::OGG_TITLED ), "16 Ocean Theme.ogg" );
}

TEST( Mus, CastleTrackOfEachRace )
{
    struct Case
    {
        int race;
        const char * name;
    };
    // Track order does not follow the race order, so the rows compare whole file names, and RANDOM
    // has no castle track.
    const Case cases[] = {
        { Race::KNIGHT, "08 Knight Castle.ogg" },
        { Race::BARBARIAN, "09 Barbarian Castle.ogg" },
        { Race::SORCERESS, "05 Sorceress Castle.ogg" },
        { Race::WARLOCK, "06 Warlock Castle.ogg" },
        { Race::WIZARD, "10 Wizard Castle.ogg" },
        { Race::NECROMANCER, "07 Necromancer Castle.ogg" },
        { 0, "44 UNKNOWN.ogg" },
        { 3, "44 UNKNOWN.ogg" },
        { Race::RANDOM, "44 UNKNOWN.ogg" },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( MUS::GetString( MUS::FromRace( c.race ), MUS::OGG_TITLED ), c.name ) << c.race;
    }
}

TEST( Mus, MapObjectsHaveTracksOnlyWithExternalMusic )
{
    struct Case
    {
        int object;
        int mus;
    };
    const Case cases[] = {
        { MP2::OBJ_XANADU, MUS::XANADU },   { 133, 36 }, { 138, 37 }, { 149, 40 }, { 210, 32 }, { 224, 39 },
        { MP2::OBJ_NON_ACTION_XANADU, 44 }, { 0, 44 },   { 225, 44 }, { 255, 44 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( MUS::FromMapObject( static_cast<MP2::MapObjectType>( c.object ), false ), c.mus ) << c.object;
    }

    std::set<int> chosen;
    for ( int object = 0; object < 256; ++object ) {
        const auto type = static_cast<MP2::MapObjectType>( object );
        EXPECT_EQ( MUS::FromMapObject( type, true ), MUS::UNKNOWN ) << object;
        chosen.insert( MUS::FromMapObject( type, false ) );
    }
    // The set holds every distinct answer over the 256 object values: nine tracks, and 44 for
    // objects without one. Track 34 is missing from the run, so a new or lost mapping shows up
    // here.
    EXPECT_EQ( chosen, ( std::set<int>{ 31, 32, 33, 35, 36, 37, 38, 39, 40, 44 } ) );
}

TEST( Mus, BattleTrackIsOneOfTheThree )
{
    std::set<int> drawn;
    // The result is random, so the loop draws often enough to see every track. With equal odds,
    // the chance that 300 draws miss one of three is below 1 in 10^50. Comparing whole sets also
    // catches a fourth track.
    for ( int i = 0; i < 300; ++i ) {
        drawn.insert( MUS::GetBattleRandom() );
    }
    EXPECT_EQ( drawn, ( std::set<int>{ MUS::BATTLE_1, MUS::BATTLE_2, MUS::BATTLE_3 } ) );
    EXPECT_EQ( MUS::BATTLE_1, 2 );
}

TEST( MusMapObject, ReadsTheMusicSourceFromTheSettings )
{
    Settings & settings = Settings::Get();
    // Saved because the settings are shared with the tests that run later in this process.
    const int saved = settings.MusicType();

    settings.SetMusicType( Settings::MUSIC_EXTERNAL );
    EXPECT_EQ( MUS::FromMapObject( MP2::OBJ_XANADU ), MUS::XANADU );
    // The same call must now answer differently, so the source has to be read on each call and not
    // remembered from the first.
    settings.SetMusicType( Settings::MUSIC_MIDI_ORIGINAL );
    EXPECT_EQ( MUS::FromMapObject( MP2::OBJ_XANADU ), MUS::UNKNOWN );

    settings.SetMusicType( saved );
}
