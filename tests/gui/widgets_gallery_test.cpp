// One of each widget drawn from the synthetic data set through the real archive
// search and sprite store onto a 640 x 480 screen, written as a picture to look at
// and compared with a checksum of its pixels, so that any change to how a widget
// looks shows up as a diff someone must explain.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg.h"
#include "agg_image.h"
#include "cursor.h"
#include "dialog_frame.h"
#include "icn.h"
#include "image_file.h"
#include "image_tool.h"
#include "kit_agg.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_screen.h"
#include "pal.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"
#include "ui_button.h"
#include "ui_movable_sprite.h"
#include "ui_scrollbar.h"
#include "ui_window.h"

namespace {
    class WidgetGallery : public testing::Test
    {
    protected:
        WidgetGallery() { kit::emptySpriteStore(); }

        ~WidgetGallery() override
        {
            Settings::Get().SetEvilInterface( false );
            kit::closeArchives( _scratch.path() );
            kit::emptySpriteStore();
        }

        kit::VideoSession _session;
        kit::IsolatedRoots _roots;
        kit::TempDir _scratch;
        kit::GamePaletteGuard _palette;
    };

    // A hollow box two pixels wide: the selection frame of the gallery.
    norvane::Sprite selectionFrame( const int32_t width, const int32_t height )
    {
        norvane::Sprite frame( width, height );
        frame.reset();
        norvane::Fill( frame, 0, 0, width, 2, 188 );
        norvane::Fill( frame, 0, height - 2, width, 2, 188 );
        norvane::Fill( frame, 0, 0, 2, height, 188 );
        norvane::Fill( frame, width - 2, 0, 2, height, 188 );
        return frame;
    }
} // namespace

TEST_F( WidgetGallery, EveryWidgetDrawsFromTheDataSet )
{
    ASSERT_TRUE( _session.isReady() );
    ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );

    norvane::Display & display = norvane::Display::instance();
    display.resize( 640, 480 );
    ASSERT_EQ( display.width(), 640 );
    display.fill( 160 );
    Settings::Get().SetEvilInterface( false );

    // A standard window holding buttons in every look and a selection frame.
    const norvane::StandardWindow window( 32, 48, 256, 160, display );
    const norvane::Rect & active = window.activeArea();
    norvane::Button released( active.x + 16, active.y + 16, ICN::SYSTEM, 1, 2 );
    norvane::Button pressed( active.x + 128, active.y + 16, ICN::SYSTEM, 3, 4 );
    pressed.press();
    norvane::Button disabled( active.x + 16, active.y + 64, ICN::SYSTEM, 5, 6 );
    disabled.disable();
    for ( const norvane::Button * button : { &released, &pressed, &disabled } ) {
        button->draw( display );
    }
    const norvane::ButtonSprite shadowed = norvane::makeButtonWithShadow(
        active.x + 128, active.y + 64, norvane::AGG::GetICN( ICN::SYSTEM, 7 ), norvane::AGG::GetICN( ICN::SYSTEM, 8 ), display, { -4, 4 } );
    shadowed.draw( display );
    norvane::MovableSprite selection( selectionFrame( 104, 33 ) );
    selection.hide();
    selection.setPosition( active.x + 12, active.y + 12 );

    // A bordered window in the other skin with a list's scrollbar and one of that skin's buttons.
    Settings::Get().SetEvilInterface( true );
    Dialog::FrameBorder border( 16 );
    border.SetPosition( 352, 32, 240, 140 );
    Dialog::FrameBorder::RenderRegular( border.GetRect() );
    const norvane::Rect & inner = border.GetArea();
    const norvane::Button evilButton( inner.x + 8, inner.y + 8, ICN::SYSTEME, 1, 2 );
    evilButton.draw( display );
    norvane::Scrollbar scrollbar;
    // The slider: the corner of a blank standard button, stretched to show five of twelve lines.
    const norvane::Sprite slider = norvane::Crop( norvane::AGG::GetICN( ICN::SYSTEM, 0 ), 0, 0, 16, 20 );
    scrollbar.setImage( norvane::generateScrollbarSlider( slider, false, inner.height, 5, 12, { 0, 0, 16, 4 }, { 0, 4, 16, 3 } ) );
    scrollbar.setArea( { inner.x + inner.width - 20, inner.y, 16, inner.height } );
    scrollbar.setRange( 0, 7 );
    scrollbar.moveToIndex( 3 );
    Settings::Get().SetEvilInterface( false );

    // A message box frame with its row of buttons.
    const Dialog::NonFixedFrameBox messageFrame( 70, 250, true );
    const norvane::Rect & message = messageFrame.area;
    const norvane::Button okay( message.x, message.y + message.height - 25, ICN::SYSTEM, 1, 2 );
    const norvane::Button cancel( message.x + message.width - 96, message.y + message.height - 25, ICN::SYSTEM, 3, 4 );
    okay.draw( display );
    cancel.draw( display );

    // A row of cursors: the pointer, scrolling, shooting, a sword, a spell and movement with day counts.
    norvane::cursor().enableSoftwareEmulation( true );
    int32_t x = 40;
    for ( const int theme : { 0x1000, 0x1022, 0x2003, 0x2007, 0x3002, 0x4002, 0x4013 } ) {
        Cursor::Get().SetThemes( theme, true );
        Cursor::Get().Move( x, 440 );
        const norvane::Sprite & image = norvane::cursor().image();
        norvane::Blit( image, display, image.x(), image.y() );
        x += 80;
    }
    norvane::cursor().enableSoftwareEmulation( false );

    const std::string directory = NORVANE_GALLERY_DIR;
    std::filesystem::create_directories( directory );
    ASSERT_TRUE( norvane::Save( display, directory + "/widgets.png" ) );

    const uint32_t checksum = norvane::calculateCRC32( display.image(), static_cast<size_t>( display.width() ) * display.height() );
    EXPECT_EQ( checksum, 0x6ad71a2fU ) << std::hex << checksum;
}
