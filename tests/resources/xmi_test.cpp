/*
 * Checks the lookup from game music numbers to XMI tunes and from tunes to file names. Two tables
 * hold literal expectations, one for each function. A final sweep then chains the functions,
 * passing what XMI::FromMUS picks on to XMI::GetString.
 */
#include "xmi.h"

#include <climits>

#include <gtest/gtest.h>

#include "mus.h"

TEST( Xmi, NamesTunesAndUnknownOtherwise )
{
    struct Case
    {
        int xmi;
        const char * name;
    };
    // Tunes 1 and 23 are the outermost named ones here; 0, 24 and the negatives down to INT_MIN
    // must fall back to the placeholder name.
    const Case cases[] = { { 0, "UNKNOWN" },       { 1, "MIDI0002.XMI" }, { 17, "MIDI0043.XMI" }, { 18, "MIDI0009.XMI" },
                           { 23, "MIDI0006.XMI" }, { 24, "UNKNOWN" },     { -1, "UNKNOWN" },      { INT_MIN, "UNKNOWN" } };
    for ( const Case & c : cases ) {
        EXPECT_STREQ( XMI::GetString( c.xmi ), c.name ) << c.xmi;
    }
}

TEST( Xmi, TuneOfEachTrack )
{
    struct Case
    {
        int mus;
        int expansion;
        int base;
    };
    // The flag can change the tune: WARLOCK_CASTLE gives 5 with it and 21 without. Music without a
    // tune gives 0 either way.
    const Case cases[] = {
        { MUS::BATTLE_1, 1, 1 },
        { MUS::SORCERESS_CASTLE, 4, 4 },
        { MUS::WARLOCK_CASTLE, 5, 21 },
        { MUS::NECROMANCER_CASTLE, 6, 23 },
        { MUS::KNIGHT_CASTLE, 7, 18 },
        { MUS::BARBARIAN_CASTLE, 8, 19 },
        { MUS::WIZARD_CASTLE, 9, 22 },
        { MUS::LAVA_THEME, 10, 10 },
        { MUS::WASTELAND_THEME, 0, 0 },
        { MUS::OCEAN_THEME, 0, 0 },
        { MUS::GRASS_THEME, 15, 15 },
        { MUS::MAIN_MENU, 16, 16 },
        { MUS::SCENARIO_VICTORY, 17, 17 },
        { MUS::UNKNOWN, 0, 0 },
        { 0, 0, 0 },
        { 1, 0, 0 },
        { -1, 0, 0 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( XMI::FromMUS( c.mus, true ), c.expansion ) << c.mus;
        EXPECT_EQ( XMI::FromMUS( c.mus, false ), c.base ) << c.mus;
    }
}

TEST( Xmi, EveryChosenTuneHasAnEntry )
{
    // UNKNOWN is an allowed answer in this sweep, but a tune that is picked must have a name, and
    // 20 must not be picked.
    for ( int mus = 0; mus <= 44; ++mus ) {
        for ( const bool expansion : { false, true } ) {
            const int xmi = XMI::FromMUS( mus, expansion );
            EXPECT_NE( xmi, 20 ) << mus;
            if ( xmi != XMI::UNKNOWN ) {
                EXPECT_STRNE( XMI::GetString( xmi ), "UNKNOWN" ) << mus;
            }
        }
    }
}
