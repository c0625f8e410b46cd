/*
 * Checks how a theme number selects the mouse cursor's sprite and its offset from the mouse, and
 * when a change of cursor presents the screen. The fixture puts the mouse at (100, 200), and the
 * expected positions are that point, or the one passed to Move or Redraw, plus the theme's offset.
 * The cursor objects are shared by all tests, so a test that needs a known starting theme forces
 * it, and the software emulation each fixture test turns on is turned off again at the end. The
 * presentation counter belongs to the widget stage and is cleared once the set-up is done.
 */
#include "cursor.h"

#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "icn.h"
#include "kit_events.h"
#include "kit_image.h"
#include "localevent.h"
#include "widget_screen.h"

using widget_test::presentations;

namespace {
    // Themes from 0x4000 on draw from this sheet: the table below expects 0x4009 to show its
    // sprite 9.
    constexpr int movementCursorSheet = 904;

    class CursorThemeTest : public widget_test::WidgetScreen
    {
    protected:
        void SetUp() override
        {
            WidgetScreen::SetUp();
            moveMouse( 100, 200 );
            // Input handling presents an idle frame when the cycling interval has passed, which a slow machine may
            // reach during the set-up: only what the test itself does counts.
            presentations = 0;
        }

        void TearDown() override
        {
            // Emulation is a global switch, so leaving it on would change how later tests' cursors
            // behave.
            norvane::cursor().enableSoftwareEmulation( false );
            WidgetScreen::TearDown();
        }

        static void moveMouse( const int32_t x, const int32_t y )
        {
            kit::ScriptedEvents events( { { kit::mouseMotion( x, y ) } } );
            LocalEvent::Get().HandleEvents( false, false );
            // The position is checked here because the expected cursor coordinates are counted
            // from it.
            ASSERT_EQ( LocalEvent::Get().GetMouseCursor(), norvane::Point( x, y ) );
        }
    };
} // namespace

// A base is a multiple of 8 from 0x4000 to 0x4030, and the day count adds days - 1 to it, with
// counts above 8 treated as 8. Zero days give 0x1000 whatever the theme, and a theme that is not a
// base comes back unchanged.
TEST( CursorThemes, DayCountsGoOnlyOnMovementFamilyBases )
{
    struct Case
    {
        int theme;
        uint32_t days;
        int expected;
    };

    // For example, 0x4008 with 20 days is capped at 8 and gives 0x4008 + 7 = 0x400f, while 0x4001
    // is inside a family but not its base and stays as it is.
    const Case cases[] = {
        { 0x4000, 3, 0x4002 }, { 0x4008, 20, 0x400f }, { 0x4030, 8, 0x4037 }, { 0x4030, 1, 0x4030 }, { 0x4020, 0, 0x1000 },
        { 0x1003, 0, 0x1000 }, { 0x1003, 5, 0x1003 },  { 0x4001, 2, 0x4001 }, { 0x4038, 2, 0x4038 }, { 0x3fff, 2, 0x3fff },
    };
    for ( const Case & c : cases ) {
        // std::hex stays in force on the stream, so std::dec is needed before the day count.
        EXPECT_EQ( Cursor::DistanceThemes( c.theme, c.days ), c.expected ) << std::hex << c.theme << " " << std::dec << c.days;
    }

    // The way back rounds down to a multiple of 8, but only from 0x4000 to 0x4037: 0x4037 becomes
    // 0x4030, while 0x4038 and 0x3fff stay. The day count is not used here.
    const Case inverse[] = {
        { 0x4037, 0, 0x4030 }, { 0x4008, 0, 0x4008 }, { 0x4001, 0, 0x4000 }, { 0x400f, 0, 0x4008 },
        { 0x4038, 0, 0x4038 }, { 0x3fff, 0, 0x3fff }, { 0x1021, 0, 0x1021 },
    };
    for ( const Case & c : inverse ) {
        EXPECT_EQ( Cursor::WithoutDistanceThemes( c.theme ), c.expected ) << std::hex << c.theme;
    }

    // Every theme with a day count goes back to its base, and the base with the same count comes back.
    for ( int base = 0x4000; base < 0x4038; base += 8 ) {
        // Eight is the largest count that still gives a theme of its own. For example, 0x4010 with
        // 5 days is 0x4014, which goes back to 0x4010.
        for ( uint32_t days = 1; days <= 8; ++days ) {
            const int theme = Cursor::DistanceThemes( base, days );
            EXPECT_EQ( Cursor::WithoutDistanceThemes( theme ), base );
        }
    }
}

// The theme's low byte is the sprite index and the bits above it choose the sheet: 0x1022 is
// sprite 34 of the adventure sheet. Themes without a fixed offset are centred by half of the size
// less the sprite's own offset, so for 0x1026 that is (24 - 2) / 2 = 11 and (16 + 4) / 2 = 10.
TEST_F( CursorThemeTest, ThemesTakeTheirSpriteAndPlaceItByTheHotSpot )
{
    norvane::cursor().enableSoftwareEmulation( true );

    struct Case
    {
        int theme;
        int sheet;
        uint32_t index;
        norvane::Point offset;
    };

    // Sprite 38 of the adventure sheet is 24 x 16 at offset (2, -4): its centre is 11 right of and 10 below its corner.
    // The other sprites are at offset (0, 0): sprite 1 of the battle sheet is 22 x 22, sprite 2 of the spell sheet 14 x 18,
    // sprite 1 of the adventure sheet 18 x 18.
    const Case cases[] = {
        { 0x1000, ICN::ADVMCO, 0, { 0, 0 } },
        { 0x1022, ICN::ADVMCO, 34, { -15, 0 } },
        { 0x1021, ICN::ADVMCO, 33, { -15, 0 } },
        { 0x1023, ICN::ADVMCO, 35, { -20, -20 } },
        { 0x1025, ICN::ADVMCO, 37, { 0, -15 } },
        { 0x1026, ICN::ADVMCO, 38, { -11, -10 } },
        { 0x2001, ICN::CMSECO, 1, { -11, -11 } },
        { 0x2006, ICN::CMSECO, 6, { 0, 0 } },
        { 0x2007, ICN::CMSECO, 7, { -20, -5 } },
        { 0x2008, ICN::CMSECO, 8, { -25, -7 } },
        { 0x200c, ICN::CMSECO, 12, { -5, -5 } },
        { 0x3002, ICN::SPELCO, 2, { -7, -9 } },
        { 0x4009, movementCursorSheet, 9, { 0, 0 } },
        // Unknown sheets fall back to the adventure sheet.
        { 0x5001, ICN::ADVMCO, 1, { -9, -9 } },
    };

    for ( const Case & c : cases ) {
        // Forced, so that the theme is applied even if an earlier test left the same one current.
        Cursor::Get().SetThemes( c.theme, true );
        EXPECT_EQ( Cursor::Get().Themes(), c.theme );

        const norvane::Sprite & expected = norvane::AGG::GetICN( c.sheet, c.index );
        const norvane::Sprite & shown = norvane::cursor().image();
        // Two empty sprites would compare equal, so an absent sprite has to fail here.
        ASSERT_FALSE( expected.empty() ) << std::hex << c.theme;
        EXPECT_EQ( kit::imageLayer( shown ), kit::imageLayer( expected ) ) << std::hex << c.theme;
        EXPECT_EQ( kit::transformLayer( shown ), kit::transformLayer( expected ) ) << std::hex << c.theme;
        EXPECT_EQ( shown.x(), 100 + c.offset.x ) << std::hex << c.theme;
        EXPECT_EQ( shown.y(), 200 + c.offset.y ) << std::hex << c.theme;
    }
    // Changing the theme moves and replaces the image but leaves presenting the screen to others.
    EXPECT_EQ( presentations, 0 );

    // The theme's offset follows the mouse.
    Cursor::Get().SetThemes( 0x1022 );
    // The offset of 0x1022 is (-15, 0), so the image goes to 300 - 15 = 285 and stays at 40.
    Cursor::Get().Move( 300, 40 );
    EXPECT_EQ( norvane::cursor().image().x(), 285 );
    EXPECT_EQ( norvane::cursor().image().y(), 40 );
}

TEST_F( CursorThemeTest, SettingTheCurrentThemeChangesNothingUnlessForced )
{
    norvane::cursor().enableSoftwareEmulation( true );
    Cursor & cursor = Cursor::Get();
    cursor.SetThemes( 0x2003, true );

    // Moved by hand: only a theme that is applied again puts it back by the mouse.
    norvane::cursor().image().setPosition( 1, 1 );
    // The return value tells whether the theme was applied; false means the image kept its
    // hand-set position.
    EXPECT_FALSE( cursor.SetThemes( 0x2003, false ) );
    EXPECT_EQ( norvane::cursor().image().x(), 1 );

    EXPECT_TRUE( cursor.SetThemes( 0x2003, true ) );
    EXPECT_NE( norvane::cursor().image().x(), 1 );

    norvane::cursor().image().setPosition( 1, 1 );
    // Refresh applies the current theme again, as a forced call does, so the image returns to the
    // mouse.
    Cursor::Refresh();
    EXPECT_NE( norvane::cursor().image().x(), 1 );
}

TEST_F( CursorThemeTest, OffsetsWithoutSpritesUseTheFixedTableOrTheGivenOffset )
{
    norvane::cursor().enableSoftwareEmulation( true );
    Cursor & cursor = Cursor::Get();

    struct Case
    {
        int theme;
        norvane::Point spriteOffset;
        norvane::Point expected;
    };

    // Themes in the fixed table ignore the given offset, as 0x1024 does with (0, -15). For the
    // others it is negated: (5, 6) becomes (-5, -6) for 0x1026.
    const Case cases[] = {
        { 0x1000, { 5, 6 }, { 0, 0 } },    { 0x400c, { 5, 6 }, { 0, 0 } },   { 0x1024, { 5, 6 }, { 0, -15 } },
        { 0x200a, { 5, 6 }, { -5, -20 } }, { 0x200b, { 5, 6 }, { -5, -7 } }, { 0x1026, { 5, 6 }, { -5, -6 } },
        { 0x4010, { -3, 2 }, { 3, -2 } },
    };
    for ( const Case & c : cases ) {
        // No theme is set here, so the move that follows shows the effect of SetOffset alone.
        cursor.SetOffset( c.theme, c.spriteOffset );
        cursor.Move( 50, 60 );
        EXPECT_EQ( norvane::cursor().image().x(), 50 + c.expected.x ) << std::hex << c.theme;
        EXPECT_EQ( norvane::cursor().image().y(), 60 + c.expected.y ) << std::hex << c.theme;
    }
}

TEST_F( CursorThemeTest, RedrawAndVideoPointerActOnlyUnderSoftwareEmulation )
{
    Cursor & cursor = Cursor::Get();
    // The cursor is visible, so the missing presentation below comes from the emulation being off
    // and not from a hidden cursor.
    norvane::cursor().show( true );

    cursor.SetThemes( 0x1000, true );
    norvane::cursor().image().setPosition( 7, 7 );
    Cursor::Redraw( 300, 300 );
    cursor.setVideoPlaybackCursor();
    EXPECT_EQ( norvane::cursor().image().x(), 7 );
    EXPECT_EQ( cursor.Themes(), 0x1000 );
    EXPECT_EQ( presentations, 0 );

    norvane::cursor().enableSoftwareEmulation( true );
    cursor.SetThemes( 0x1022, true );
    Cursor::Redraw( 300, 310 );
    EXPECT_EQ( norvane::cursor().image().x(), 285 );
    EXPECT_EQ( norvane::cursor().image().y(), 310 );
    // One redraw of a visible cursor presents once; the forced theme before it adds nothing.
    EXPECT_EQ( presentations, 1 );

    // A hidden cursor moves without a presentation.
    norvane::cursor().show( false );
    Cursor::Redraw( 320, 310 );
    EXPECT_EQ( norvane::cursor().image().x(), 305 );
    EXPECT_EQ( presentations, 1 );

    cursor.setVideoPlaybackCursor();
    // The theme is applied at the mouse, which never left (100, 200): the points given to Redraw
    // moved only the image.
    EXPECT_EQ( cursor.Themes(), 0x1028 );
    EXPECT_EQ( norvane::cursor().image().x(), 100 );
    EXPECT_EQ( norvane::cursor().image().y(), 200 );
}

TEST_F( CursorThemeTest, RestorersPutThemeAndVisibilityBackInStackOrder )
{
    norvane::cursor().enableSoftwareEmulation( true );
    Cursor & cursor = Cursor::Get();
    cursor.SetThemes( 0x1000, true );
    norvane::cursor().show( false );

    {
        // This restorer remembers the hidden cursor and theme 0x1000, then shows the cursor with
        // 0x2003 without presenting anything.
        const CursorRestorer outer( true, 0x2003 );
        EXPECT_TRUE( norvane::cursor().isVisible() );
        EXPECT_EQ( cursor.Themes(), 0x2003 );
        EXPECT_EQ( presentations, 0 );
        {
            // Without arguments the restorer only remembers the current state, here visible with
            // 0x2003.
            const CursorRestorer inner;
            cursor.SetThemes( 0x2007 );
            norvane::cursor().show( false );
        }
        EXPECT_TRUE( norvane::cursor().isVisible() );
        EXPECT_EQ( cursor.Themes(), 0x2003 );
        // The position is worked out anew for the restored theme: 0x2003 sits 7 left of the mouse,
        // while 0x2007 sat 20 left.
        EXPECT_EQ( norvane::cursor().image().x(), 100 - 7 );
    }
    EXPECT_FALSE( norvane::cursor().isVisible() );
    EXPECT_EQ( cursor.Themes(), 0x1000 );
    EXPECT_EQ( norvane::cursor().image().x(), 100 );
    // Each restorer that changed something presented the pixel under the mouse.
    EXPECT_EQ( presentations, 2 );

    // Nothing changed inside: nothing is done at the end.
    {
        const CursorRestorer unchanged;
    }
    EXPECT_EQ( presentations, 2 );
}
