/*
 * Checks the sound ids: their archive names, the sound a spell plays, and the ambient loop that
 * belongs to a map object. Lookups with no answer end in the id UNKNOWN, but the object lookup
 * returns a loop index, not a sound id, and uses 255 for none. That index has to pass through
 * GetLOOP00XX to become a sound.
 */
#include "m82.h"

#include <climits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "mp2.h"
#include "spell.h"

TEST( M82, NamesSoundEntriesAndUnknownOutsideTheTable )
{
    struct Case
    {
        int m82;
        const char * name;
    };
    // The loops lie in one run, 127 + 27 = 154, and 308 is the last sound.
    const Case cases[] = {
        { 0, "AELMATTK.82M" },   { 68, "ELF_ATTK.82M" },  { 106, "QXMINE.82M" },   { 127, "LOOP0000.82M" },
        { 154, "LOOP0027.82M" }, { 171, "METEOR~1.82M" }, { 308, "ZOMBWNCE.82M" }, { 309, "UNKNOWN" },
        { 310, "UNKNOWN" },      { -1, "UNKNOWN" },       { INT_MIN, "UNKNOWN" },
    };
    for ( const Case & c : cases ) {
        EXPECT_STREQ( M82::GetString( c.m82 ), c.name ) << c.m82;
    }
    // The enumerator has an underscore because a tilde cannot stand in a C++ identifier; the
    // archive name keeps the tilde.
    EXPECT_STREQ( M82::GetString( M82::METEOR_1 ), "METEOR~1.82M" );
    EXPECT_EQ( M82::UNKNOWN, 309 );
}

TEST( M82, EverySoundHasItsOwnEntry )
{
    std::set<std::string> seen;
    for ( int m82 = 0; m82 <= 308; ++m82 ) {
        const std::string name = M82::GetString( m82 );
        // An UNKNOWN inside the range would fail here, as its last four characters are NOWN.
        EXPECT_EQ( name.substr( name.size() - 4 ), ".82M" ) << m82;
        EXPECT_TRUE( seen.insert( name ).second ) << m82 << " repeats " << name;
    }
}

TEST( M82, SoundOfEachKindOfSpell )
{
    struct Case
    {
        int spell;
        const char * sound;
    };
    // Related spells may share a sound, and 73 is the first number after PETRIFICATION.
    const Case cases[] = {
        { Spell::NONE, "UNKNOWN" },
        { Spell::FIREBALL, "FIREBALL.82M" },
        { Spell::FIREBLAST, "FIREBALL.82M" },
        { Spell::HOLY_WORD, "UNKNOWN" },
        { Spell::HOLY_SHOUT, "UNKNOWN" },
        { Spell::MASS_DISPEL, "DIPMAGK.82M" },
        { Spell::METEOR_SHOWER, "METEOR~1.82M" },
        { Spell::DEATH_RIPPLE, "MNRDEATH.82M" },
        { Spell::DEATH_WAVE, "MNRDEATH.82M" },
        { Spell::ANIMATE_DEAD, "RESURECT.82M" },
        { Spell::SUMMON_EARTH_ELEMENTAL, "SUMNELM.82M" },
        { Spell::SUMMON_WATER_ELEMENTAL, "SUMNELM.82M" },
        { Spell::EARTHQUAKE, "ERTHQUAK.82M" },
        { Spell::VIEW_MINES, "UNKNOWN" },
        { Spell::VISIONS, "UNKNOWN" },
        { Spell::HAUNT, "QXMINE.82M" },
        { Spell::SET_EARTH_GUARDIAN, "UNKNOWN" },
        { Spell::RANDOM_5, "UNKNOWN" },
        { Spell::PETRIFICATION, "PARALIZE.82M" },
        { 73, "UNKNOWN" },
        { -1, "UNKNOWN" },
        { INT_MAX, "UNKNOWN" },
    };
    for ( const Case & c : cases ) {
        EXPECT_STREQ( M82::GetString( M82::FromSpell( c.spell ) ), c.sound ) << c.spell;
    }
    EXPECT_EQ( Spell::PETRIFICATION, 72 );
}

TEST( M82, AmbientLoopsByIndex )
{
    EXPECT_STREQ( M82::GetString( M82::GetLOOP00XX( 0 ) ), "LOOP0000.82M" );
    EXPECT_STREQ( M82::GetString( M82::GetLOOP00XX( 27 ) ), "LOOP0027.82M" );
    // The index needs its own bound: 127 + 28 = 155 is a valid id of another sound, and 127 +
    // ULONG_MAX would wrap to 126.
    EXPECT_EQ( M82::GetLOOP00XX( 28 ), M82::UNKNOWN );
    EXPECT_EQ( M82::GetLOOP00XX( ULONG_MAX ), M82::UNKNOWN );
}

TEST( M82, AmbientLoopOfMapObjects )
{
    struct Case
    {
        int object;
        int loop;
    };
    const Case cases[] = {
        { 0, 255 }, { 27, 255 }, { MP2::OBJ_COAST, 2 }, { 81, 21 },  { 104, 13 },  { 131, 0 }, { 159, 18 }, { 202, 18 }, { 203, 18 },
        { 160, 1 }, { 219, 1 },  { 220, 255 },          { 32, 255 }, { 255, 255 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( M82::GetIndexLOOP00XXFromObject( static_cast<MP2::MapObjectType>( c.object ) ), c.loop ) << c.object;
    }

    // Every loop index an object gives names a loop sound.
    int withLoop = 0;
    // Covers each value one byte can hold.
    for ( int object = 0; object < 256; ++object ) {
        const int loop = M82::GetIndexLOOP00XXFromObject( static_cast<MP2::MapObjectType>( object ) );
        // Compare with 255, not 0, because 0 is a real loop, as object 131 shows.
        if ( loop != 255 ) {
            ++withLoop;
            EXPECT_NE( M82::GetLOOP00XX( static_cast<unsigned long>( loop ) ), M82::UNKNOWN ) << object;
        }
    }
    // Counts objects, not loops: 159, 202 and 203 all share loop 18.
    EXPECT_EQ( withLoop, 28 );
}
