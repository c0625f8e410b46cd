#include <SDL.h>

#include <gtest/gtest.h>

#include "image.h"
#include "kit_image.h"
#include "kit_screen.h"
#include "screen.h"

namespace {
    // SDL video on the dummy driver, which shows and hides the system cursor but makes no colour cursors.
    class CursorTest : public testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE( _session.isReady() ) << SDL_GetError(); }

        kit::VideoSession _session;
    };

    bool isSystemCursorShown()
    {
        return SDL_ShowCursor( SDL_QUERY ) == SDL_ENABLE;
    }

    int refreshCalls = 0;

    // What the toolkit's refresh does: hand the current picture over again, in whatever mode is now on.
    void refreshPicture()
    {
        ++refreshCalls;
        norvane::cursor().update( kit::makeUniformImage( 4, 3, 7, 0 ), 2, 3 );
    }
} // namespace

TEST_F( CursorTest, SoftwareModeKeepsTheSystemCursorHiddenWhateverIsShown )
{
    norvane::Cursor & cursor = norvane::cursor();
    cursor.enableSoftwareEmulation( true );
    EXPECT_FALSE( isSystemCursorShown() );

    cursor.show( true );
    EXPECT_FALSE( isSystemCursorShown() );
    EXPECT_TRUE( cursor.isVisible() );

    cursor.show( false );
    EXPECT_FALSE( cursor.isVisible() );
}

TEST_F( CursorTest, SystemModeShowsTheSystemCursorAndAsksSdlOnlyWhileShown )
{
    norvane::Cursor & cursor = norvane::cursor();
    cursor.enableSoftwareEmulation( false );

    cursor.show( false );
    EXPECT_FALSE( isSystemCursorShown() );
    SDL_ShowCursor( SDL_ENABLE );
    EXPECT_FALSE( cursor.isVisible() );

    cursor.show( true );
    EXPECT_TRUE( isSystemCursorShown() );
    EXPECT_TRUE( cursor.isVisible() );
    SDL_ShowCursor( SDL_DISABLE );
    EXPECT_FALSE( cursor.isVisible() );

    // Leaving software mode restores the system cursor as last shown.
    cursor.show( true );
    cursor.enableSoftwareEmulation( true );
    EXPECT_FALSE( isSystemCursorShown() );
    cursor.enableSoftwareEmulation( false );
    EXPECT_TRUE( isSystemCursorShown() );
}

TEST_F( CursorTest, ModeSwitchesCallTheRefreshOnlyWhenTheModeChanges )
{
    norvane::Cursor & cursor = norvane::cursor();
    cursor.enableSoftwareEmulation( false );
    refreshCalls = 0;
    cursor.setRefreshCallback( refreshPicture );

    cursor.enableSoftwareEmulation( false );
    EXPECT_EQ( refreshCalls, 0 );

    cursor.enableSoftwareEmulation( true );
    EXPECT_EQ( refreshCalls, 1 );
    EXPECT_TRUE( cursor.isSoftwareEmulation() );
    // In software mode the picture is kept for drawing, placed at the hot spot until the toolkit moves it.
    EXPECT_EQ( kit::imageLayer( cursor.image() ), std::vector<uint8_t>( 12, 7 ) );
    EXPECT_EQ( cursor.image().x(), 2 );
    EXPECT_EQ( cursor.image().y(), 3 );

    cursor.enableSoftwareEmulation( true );
    EXPECT_EQ( refreshCalls, 1 );

    cursor.enableSoftwareEmulation( false );
    EXPECT_EQ( refreshCalls, 2 );
    EXPECT_FALSE( cursor.isSoftwareEmulation() );
}

TEST_F( CursorTest, SystemModeUpdateLeavesTheDrawnPictureAlone )
{
    norvane::Cursor & cursor = norvane::cursor();
    cursor.enableSoftwareEmulation( true );
    cursor.update( kit::makeUniformImage( 2, 2, 5, 0 ), 1, 1 );
    cursor.enableSoftwareEmulation( false );
    cursor.show( true );

    // The dummy driver refuses colour cursors: the system cursor stays as it was.
    cursor.update( kit::makeUniformImage( 3, 3, 9, 0 ), 0, 0 );
    cursor.update( norvane::Image(), 0, 0 );

    EXPECT_EQ( kit::imageLayer( cursor.image() ), std::vector<uint8_t>( 4, 5 ) );
    EXPECT_TRUE( cursor.isVisible() );
}
