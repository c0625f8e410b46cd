/*
 * Checks the sprite sheet ids against the names and numbers that callers depend on, then the
 * lookups built on those ids: portraits, castle sheets, flags, animation frames and the sprites
 * drawn above heroes. The tests mostly walk a local table of inputs and expected results, and
 * stream the inputs into the failure message so that the failing row can be found. Frame tests
 * pass the expansion switch as the last argument, which keeps them independent of the global
 * settings. The last test leaves that argument out, so the switch comes from the shared Settings
 * object, which it must put back.
 */
#include "icn.h"

#include <climits>
#include <cstdint>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "color.h"
#include "race.h"
#include "settings.h"

namespace {
    bool endsWith( const std::string & text, const std::string & end )
    {
        // The size check has to come first: with a text shorter than the ending the subtraction
        // would wrap to a huge position, and compare throws for a position past the end.
        return text.size() >= end.size() && text.compare( text.size() - end.size(), end.size(), end ) == 0;
    }
} // namespace

TEST( Icn, NamesArchiveSheetsAndCallsEveryOtherIdCustom )
{
    struct Case
    {
        int icn;
        const char * name;
    };
    // The rows sit on the edges of the id range: 871 is the last id with a sheet name and 872 the
    // first that answers CUSTOM. Negative ids must answer CUSTOM too instead of reaching in front
    // of a table.
    const Case cases[] = {
        { 0, "UNKNOWN" },      { 1, "ADVBORDE.ICN" },   { 18, "B-BFLG32.ICN" },  { 228, "ELF__MSL.ICN" }, { 248, "FONT.ICN" },
        { 279, "HEROES.ICN" }, { 547, "PORT0090.ICN" }, { 591, "SMALFONT.ICN" }, { 791, "TWNWUP5B.ICN" }, { 871, "ZOMBIE.ICN" },
        { 872, "CUSTOM" },     { 873, "CUSTOM" },       { 917, "CUSTOM" },       { -1, "CUSTOM" },        { INT_MIN, "CUSTOM" },
    };
    for ( const Case & c : cases ) {
        EXPECT_STREQ( ICN::GetString( c.icn ), c.name ) << c.icn;
    }
}

TEST( Icn, EveryArchiveSheetHasItsOwnShortIcnEntry )
{
    std::set<std::string> seen;
    // Id 0 is left out because its name, UNKNOWN, has no .ICN ending. From 872 on the shared name
    // CUSTOM would fail both the ending and the uniqueness check.
    for ( int icn = 1; icn <= 871; ++icn ) {
        const std::string name = ICN::GetString( icn );
        EXPECT_TRUE( endsWith( name, ".ICN" ) ) << icn << " " << name;
        // Twelve is eight characters, a dot and three more, as in ADVBORDE.ICN.
        EXPECT_LE( name.size(), 12u ) << icn << " " << name;
        // The second member of insert's result is false when the name is already in the set, so a
        // duplicate is reported at the higher of its two ids.
        EXPECT_TRUE( seen.insert( name ).second ) << icn << " repeats " << name;
    }
}

TEST( Icn, NamedIdsAreTheirEntries )
{
    EXPECT_STREQ( ICN::GetString( ICN::B_BFLG32 ), "B-BFLG32.ICN" );
    EXPECT_STREQ( ICN::GetString( ICN::OBJNMUL2 ), "OBJNMUL2.ICN" );
    EXPECT_STREQ( ICN::GetString( ICN::X_LOC3 ), "X_LOC3.ICN" );
    // Pins the number as well as the name, since the loop above relies on 871 being the last
    // sheet.
    EXPECT_EQ( ICN::ZOMBIE, 871 );
}

TEST( Icn, PortraitOfEachHero )
{
    struct Case
    {
        int hero;
        int icn;
    };
    // Up to hero 70 the rows fit 476 + hero: 59 gives 535 and 70 gives 546. Hero 71 leaves that
    // rule and shares 535 with hero 59. From 72 on, and for negative numbers, the answer is 0.
    const Case cases[] = { { 0, 476 }, { 59, 535 }, { 70, 546 }, { 71, 535 }, { 72, 0 }, { -1, 0 }, { INT_MAX, 0 } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( ICN::PORTxxxx( c.hero ), c.icn ) << c.hero;
    }
    EXPECT_STREQ( ICN::GetString( ICN::PORTxxxx( 70 ) ), "PORT0070.ICN" );
}

TEST( Icn, CastleSheetsOfEachRace )
{
    struct Case
    {
        int race;
        const char * castle;
        const char * building;
        const char * captain;
    };
    const Case cases[] = {
        { Race::KNIGHT, "CASTLEK.ICN", "CSTLKNGT.ICN", "CSTLCAPK.ICN" },
        { Race::BARBARIAN, "CASTLEB.ICN", "CSTLBARB.ICN", "CSTLCAPB.ICN" },
        { Race::SORCERESS, "CASTLES.ICN", "CSTLSORC.ICN", "CSTLCAPS.ICN" },
        { Race::WARLOCK, "CASTLEW.ICN", "CSTLWRLK.ICN", "CSTLCAPW.ICN" },
        { Race::WIZARD, "CASTLEZ.ICN", "CSTLWZRD.ICN", "CSTLCAPZ.ICN" },
        { Race::NECROMANCER, "CASTLEN.ICN", "CSTLNECR.ICN", "CSTLCAPN.ICN" },
    };
    for ( const Case & c : cases ) {
        EXPECT_STREQ( ICN::GetString( ICN::Get4Castle( c.race ) ), c.castle ) << c.race;
        EXPECT_STREQ( ICN::GetString( ICN::Get4Building( c.race ) ), c.building ) << c.race;
        EXPECT_STREQ( ICN::GetString( ICN::Get4Captain( c.race ) ), c.captain ) << c.race;
    }

    // Neither no race, nor a mask of two, nor a marker value has a castle.
    for ( const int race : { 0, 3, 64, 128, -1 } ) {
        // 0 is the id named UNKNOWN, so a caller can test the result for zero before it loads a
        // sheet.
        EXPECT_EQ( ICN::Get4Castle( race ), 0 ) << race;
        EXPECT_EQ( ICN::Get4Building( race ), 0 ) << race;
        EXPECT_EQ( ICN::Get4Captain( race ), 0 ) << race;
    }
}

TEST( Icn, FlagOfEachColourAndTheNeutralFlagOtherwise )
{
    struct Case
    {
        int color;
        int icn;
    };
    // The six colours take consecutive ids from 282 to 287. The lookup must match one colour
    // exactly: 3, 64, 128 and -1 end at 288 just as 0 does.
    const Case cases[] = { { Color::BLUE, 282 },
                           { Color::GREEN, 283 },
                           { Color::RED, 284 },
                           { Color::YELLOW, 285 },
                           { Color::ORANGE, 286 },
                           { Color::PURPLE, 287 },
                           { 0, 288 },
                           { 3, 288 },
                           { 64, 288 },
                           { 128, 288 },
                           { -1, 288 } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( ICN::GetFlagIcnId( c.color ), c.icn ) << c.color;
    }
}

TEST( IcnAnimation, FramesForTicks )
{
    struct Case
    {
        int icn;
        uint32_t start;
        uint32_t tick;
        uint32_t frame;
    };
    // Loops differ in whether the start is added and in where they begin, so each row spells out
    // its own formula. For TWNNMAGE, 100 + 1 + 7 mod 5 = 103, while BTNSHNGL adds no 1: 10 + 7 mod
    // 4 = 13. A result of 0 usually means no animation, but for HEROFL06 it is a real frame, so 0
    // alone does not tell the two apart.
    const Case cases[] = {
        // The whole sheet is the loop, whatever the start.
        { ICN::BTNSHNGL, 10, 7, 13 },         // start + tick mod 4
        { ICN::CMBTFLE1, 0, 43, 1 },          // tick mod 43 + 1
        { ICN::CMBTFLE1, 0, UINT32_MAX, 16 }, // the tick is unsigned and wraps
        { ICN::HEROFL06, 3, 5, 0 },           // frame 0 is part of the flag's loop
        { ICN::HEROFL06, 3, 9, 4 },           // tick mod 5
        { ICN::MINIMON, 20, 11, 26 },         // start + 1 + tick mod 6
        { ICN::OBJNHAUN, 0, 16, 1 },          // tick mod 15
        { ICN::SHNGANIM, 0, 39, 1 },          // tick mod 39 + 1
        { ICN::TAVWIN, 0, 19, 21 },           // tick mod 20 + 2
        { ICN::TWNNMAGE, 100, 7, 103 },       // start + 1 + tick mod 5
        { ICN::TWNBBOAT, 0, 8, 9 },           // tick mod 9 + 1
        { ICN::TWNKDW_4, 0, 7, 1 },           // tick mod 7 + 1
        // Only listed starts are animated.
        { ICN::OBJNLAV3, 15, 20, 22 },   // start + 1 + tick mod 14
        { ICN::OBJNLAV3, 16, 20, 0 },    // not listed
        { ICN::OBJNMUL2, 61, 8, 70 },    // tick mod 9 + 62
        { ICN::OBJNMUL2, 61, 9, 62 },    // back to the first frame
        { ICN::OBJNWATR, 0, 10, 11 },    // tick mod 11 + 1
        { ICN::OBJNWATR, 12, 7, 14 },    // start + 1 + tick mod 6
        { ICN::OBJNWATR, 166, 14, 181 }, // start + 1 + tick mod 15
        { ICN::OBJNWATR, 167, 14, 0 },   // not listed
        { ICN::TWNBMAGE, 4, 9, 6 },      // tick mod 8 + 5
        { ICN::TWNBMAGE, 3, 9, 0 },      // only start 4 is animated
        // Sheets that are not animated.
        { ICN::UNKNOWN, 0, 5, 0 },
        { ICN::ADVBORDE, 5, 5, 0 },
        { ICN::OBJNTOWN, 1, 5, 0 },
        { 917, 0, 5, 0 },
        { -1, 0, 5, 0 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( ICN::AnimationFrame( c.icn, c.start, c.tick, false, true ), c.frame ) << c.icn << " " << c.start << " " << c.tick;
    }
}

TEST( IcnAnimation, OneSpriteHasTwoLoopsChosenByTheFlag )
{
    // Twelve ticks run the loop of six twice, so the wrap is covered: tick 7 with the flag set
    // gives 191 + 1 = 192. Without the flag the frame stays at 197, the one right after that loop,
    // whatever the tick.
    for ( uint32_t tick = 0; tick < 12; ++tick ) {
        EXPECT_EQ( ICN::AnimationFrame( ICN::OBJNMUL2, 190, tick, false, false ), 197u ) << tick;
        EXPECT_EQ( ICN::AnimationFrame( ICN::OBJNMUL2, 190, tick, true, false ), 191 + tick % 6 ) << tick;
    }
    // Elsewhere the flag changes nothing.
    EXPECT_EQ( ICN::AnimationFrame( ICN::OBJNMUL2, 27, 4, true, false ), ICN::AnimationFrame( ICN::OBJNMUL2, 27, 4, false, false ) );
}

TEST( IcnAnimation, ExpansionSheetsAnimateOnlyWithTheExpansion )
{
    struct Case
    {
        int icn;
        uint32_t start;
        uint32_t loop;
    };
    const Case cases[] = { { ICN::X_LOC1, 4, 8 }, { ICN::X_LOC2, 102, 8 }, { ICN::X_LOC3, 50, 8 }, { ICN::X_LOC3, 102, 4 } };
    for ( const Case & c : cases ) {
        // Tick 11 is past the end of both loop lengths and leaves 3 with either, so it must give
        // the same frame as tick 3. For X_LOC1 that is 4 + 1 + 3 = 8.
        for ( const uint32_t tick : { 0u, 3u, 11u } ) {
            EXPECT_EQ( ICN::AnimationFrame( c.icn, c.start, tick, false, false ), 0u ) << c.icn << " " << c.start;
            EXPECT_EQ( ICN::AnimationFrame( c.icn, c.start, tick, false, true ), c.start + 1 + tick % c.loop ) << c.icn << " " << c.start;
        }
    }
    // Start 5 is not a listed start, so even tick 0 with the expansion on gives 0.
    EXPECT_EQ( ICN::AnimationFrame( ICN::X_LOC1, 5, 0, false, true ), 0u );
}

TEST( Icn, SpritesDrawnAboveHeroes )
{
    struct Case
    {
        int icn;
        uint32_t index;
        bool above;
    };
    // Neighbouring indexes mark the edges of the ranges: in OBJNDIRT 154 and 160 are above while
    // 153 and 161 are not. OBJNLAV3 still answers true for 99999, so the index is not limited
    // there.
    const Case cases[] = {
        { ICN::OBJNDIRT, 153, false },
        { ICN::OBJNDIRT, 154, true },
        { ICN::OBJNDIRT, 160, true },
        { ICN::OBJNDIRT, 161, false },
        { ICN::OBJNGRA2, 24, true },
        { ICN::OBJNGRA2, 31, false },
        { ICN::OBJNLAV2, 0, true },
        { ICN::OBJNLAV3, 99999, true },
        { ICN::OBJNMUL2, 35, true },
        { ICN::OBJNMUL2, 36, false },
        { ICN::OBJNMUL2, 82, true },
        { ICN::OBJNMULT, 44, true },
        { ICN::OBJNMULT, 45, false },
        { ICN::OBJNMULT, 118, true },
        { ICN::OBJNMULT, 119, false },
        { ICN::OBJNSNOW, 161, true },
        { ICN::OBJNSNOW, 104, false },
        { ICN::OBJNSWMP, 42, true },
        { ICN::OBJNTOWN, 0, false },
        { ICN::OBJNTOWN, 5, true },
        { ICN::OBJNTOWN, 6, false },
        { ICN::OBJNTOWN, 165, true },
        { ICN::OBJNTOWN, 166, false },
        { ICN::OBJNLAVA, 78, false },
        { 0, 0, false },
        { -1, 0, false },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( ICN::HighlyObjectSprite( c.icn, c.index ), c.above ) << c.icn << " " << c.index;
    }
}

TEST( IcnAnimation, ReadsTheExpansionSwitchFromTheSettings )
{
    Settings & settings = Settings::Get();
    // The settings object outlives the test, so its switch is restored at the end. The checks in
    // between are EXPECT, not ASSERT, which lets the test reach that line even after a failure.
    const bool saved = settings.isBrannockSupported();

    settings.EnableBrannockSupport( true );
    EXPECT_EQ( ICN::AnimationFrame( ICN::X_LOC1, 4, 3 ), ICN::AnimationFrame( ICN::X_LOC1, 4, 3, false, true ) );
    settings.EnableBrannockSupport( false );
    EXPECT_EQ( ICN::AnimationFrame( ICN::X_LOC1, 4, 3 ), 0u );

    settings.EnableBrannockSupport( saved );
}
