#include "ui_movable_sprite.h"

#include <vector>

#include <gtest/gtest.h>

#include "kit_image.h"
#include "widget_screen.h"

using norvane::MovableSprite;
using norvane::Sprite;

namespace {
    class MovableSpriteTest : public widget_test::WidgetScreen
    {
    protected:
        const Sprite _picture{ kit::makeUniformImage( 8, 6, 9, 0 ), 40, 50 };
    };
} // namespace

TEST_F( MovableSpriteTest, ShowHideAndMovesDrawAndEraseWithoutTraces )
{
    const std::vector<uint8_t> before = kit::imageLayer( display() );
    {
        MovableSprite sprite;
        EXPECT_TRUE( sprite.isHidden() );
        sprite = _picture;
        EXPECT_TRUE( sprite.isHidden() );
        EXPECT_EQ( kit::imageLayer( display() ), before );

        sprite.show();
        EXPECT_FALSE( sprite.isHidden() );
        EXPECT_TRUE( widget_test::areaColours( display(), { 40, 50, 8, 6 } ) == std::vector<uint8_t>( 48, 9 ) );

        sprite.setPosition( 44, 52 );
        EXPECT_EQ( widget_test::pixel( display(), 40, 50 ), before[50 * 640 + 40] );
        EXPECT_EQ( widget_test::pixel( display(), 51, 57 ), 9 );

        sprite.hide();
        EXPECT_TRUE( sprite.isHidden() );
        EXPECT_EQ( kit::imageLayer( display() ), before );

        // Moving a hidden sprite shows it at the new place.
        sprite.setPosition( 0, 0 );
        EXPECT_FALSE( sprite.isHidden() );
        EXPECT_EQ( widget_test::pixel( display(), 0, 0 ), 9 );

        // Painted over by someone else, then redrawn: what it saved is put back first and saved again, so hiding it
        // shows what was under it before the paint.
        display().fill( 1 );
        sprite.redraw();
        EXPECT_EQ( widget_test::pixel( display(), 0, 0 ), 9 );
        sprite.hide();
        EXPECT_EQ( widget_test::pixel( display(), 7, 5 ), before[5 * 640 + 7] );
        EXPECT_EQ( widget_test::pixel( display(), 8, 5 ), 1 );
        widget_test::paintPattern( display() );

        sprite.show();
    }
    // The shown sprite was erased when it went.
    EXPECT_EQ( kit::imageLayer( display() ), before );
    EXPECT_EQ( widget_test::presentations, 0 );
}

TEST_F( MovableSpriteTest, ConstructorsSetTheShownFlagAsTheyDo )
{
    const std::vector<uint8_t> before = kit::imageLayer( display() );

    // A copied sprite counts as shown: show() does nothing until hide() has put back an empty area.
    MovableSprite copied( _picture );
    EXPECT_FALSE( copied.isHidden() );
    copied.show();
    EXPECT_EQ( kit::imageLayer( display() ), before );
    copied.hide();
    EXPECT_EQ( kit::imageLayer( display() ), before );
    copied.show();
    EXPECT_EQ( widget_test::pixel( display(), 40, 50 ), 9 );
    copied.hide();

    MovableSprite sized( 4, 4, 10, 10 );
    EXPECT_FALSE( sized.isHidden() );
    MovableSprite none( 0, 0, 10, 10 );
    EXPECT_TRUE( none.isHidden() );

    // The sized one saved what was under it: drawing over it and hiding it puts that back.
    display().fill( 2 );
    sized.hide();
    EXPECT_EQ( widget_test::pixel( display(), 10, 10 ), before[10 * 640 + 10] );
    EXPECT_EQ( widget_test::pixel( display(), 14, 10 ), 2 );
}
