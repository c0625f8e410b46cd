// One of each text widget and screen effect drawn from the synthetic data set onto
// a 640 x 480 display, written as "gallery/text.png" in the test's working folder
// (or in the folder NORVANE_GALLERY_DIR names) for people to look at, and checked
// against the checksum of its pixels.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg.h"
#include "agg_file.h"
#include "agg_font.h"
#include "agg_image.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "image_tool.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_screen.h"
#include "pal.h"
#include "screen.h"
#include "screen_effects.h"
#include "statusbar.h"
#include "text.h"
#include "tools.h"
#include "ui_text.h"

namespace {
    using norvane::FontColor;
    using norvane::FontSize;

    // The checksum of the gallery's pixels; a change to any text or effect drawing shows up here and must be looked at.
    // The large letters are scaled through the nearest-colour cache, which is built from the game palette of its first
    // use in the program: the data set's palette, here and in every test of this program that darkens pictures.
    constexpr uint32_t galleryChecksum = 3140186648U;

    constexpr uint8_t backgroundColour = 40;
    constexpr uint8_t frameColour = 214;

    std::string galleryFolder()
    {
        const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
        if ( folder != nullptr && folder[0] != '\0' ) {
            return folder;
        }
        return ( std::filesystem::current_path() / "gallery" ).string();
    }

    class TextGallery : public testing::Test
    {
    protected:
        TextGallery() { kit::emptySpriteStore(); }

        ~TextGallery() override
        {
            const std::string empty = _scratch.file( "empty" );
            kit::writeFile( empty, {} );
            for ( norvane::AGGFile * archive :
                  { &AGG::valdrath_agg, &AGG::valdrathx_agg, &AGG::g_midiValdrathAGG, &AGG::g_midiValdrathxAGG } ) {
                archive->open( empty );
            }
            kit::emptySpriteStore();
        }

        // Taken before the isolated roots move the working folder.
        const std::string _folder{ galleryFolder() };
        kit::IsolatedRoots _roots;
        kit::TempDir _scratch;
        kit::GamePaletteGuard _palette;
        kit::VideoSession _session;
    };

    void drawFontTexts( norvane::Image & display )
    {
        const norvane::FontType fonts[] = {
            { FontSize::SMALL, FontColor::WHITE },  { FontSize::SMALL, FontColor::GRAY },  { FontSize::SMALL, FontColor::YELLOW },
            { FontSize::NORMAL, FontColor::WHITE }, { FontSize::NORMAL, FontColor::GRAY }, { FontSize::NORMAL, FontColor::YELLOW },
            { FontSize::LARGE, FontColor::WHITE },
        };
        int32_t y = 6;
        for ( const norvane::FontType & font : fonts ) {
            const norvane::Text text( "The quick fox 0123 ?!", font );
            text.draw( 8, y, display );
            y += text.height() + 2;
        }
    }

    void drawLegacyTexts( norvane::Image & display )
    {
        const int fonts[] = { LegacyFont::SMALL,       LegacyFont::NORMAL,     LegacyFont::YELLOW_NORMAL, LegacyFont::YELLOW_SMALL,
                              LegacyFont::GRAY_NORMAL, LegacyFont::GRAY_SMALL, LegacyFont::LARGE };
        int32_t y = 6;
        for ( const int font : fonts ) {
            const Text text( "Legacy " + std::to_string( font ), font );
            text.Blit( 632 - text.w(), y, display );
            y += text.h();
        }
    }

    void drawEffects( norvane::Image & display )
    {
        const norvane::Sprite & picture = norvane::AGG::GetICN( ICN::HEROES, 0 );
        const norvane::Image piece = norvane::Crop( picture, 200, 150, 120, 90 );

        // The ripple at its widest, the death wave in the middle of its run, and the darkened surroundings of a
        // target, each in a frame of its own.
        const norvane::Image ripple = norvane::CreateRippleEffect( piece, 10, 0.05, 20 );
        norvane::Blit( ripple, display, 10, 372 );
        norvane::DrawRect( display, { 9, 371, ripple.width() + 2, ripple.height() + 2 }, frameColour );

        const norvane::Image wave = norvane::CreateDeathWaveEffect( piece, 60, 30, 10 );
        norvane::Blit( wave, display, 160, 372 );
        norvane::DrawRect( display, { 159, 371, wave.width() + 2, wave.height() + 2 }, frameColour );

        norvane::Blit( piece, display, 300, 372 );
        norvane::InvertedShadow( display, { 300, 372, 120, 90 }, { 340, 400, 40, 30 }, 5, 3 );
        norvane::DrawRect( display, { 299, 371, 122, 92 }, frameColour );
        norvane::DrawRect( display, { 339, 399, 42, 32 }, frameColour );
    }
} // namespace

TEST_F( TextGallery, EveryTextWidgetAndEffectFromTheDataSet )
{
    ASSERT_TRUE( _session.isReady() );
    ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );

    norvane::Display & display = norvane::Display::instance();
    display.resize( 640, 480 );
    ASSERT_EQ( display.width(), 640 );
    display.fill( backgroundColour );

    drawFontTexts( display );
    drawLegacyTexts( display );

    const std::string message = "Every row of this box is broken at a blank before it reaches 244 pixels, and every row is centred "
                                "in the box.\nA newline starts a new piece; an empty one takes no room.\n\nLegacy text box.";
    TextBox box( message, LegacyFont::NORMAL, 244 );
    box.Blit( 8, 190, display );
    norvane::DrawRect( display, { 7, 189, 246, box.h() + 2 }, frameColour );

    norvane::MultiFontText multi;
    multi.add( norvane::Text( "Several fonts ", { FontSize::NORMAL, FontColor::YELLOW } ) );
    multi.add( norvane::Text( "share rows in one text, ", { FontSize::SMALL, FontColor::WHITE } ) );
    multi.add( norvane::Text( "balanced and centred ", { FontSize::NORMAL, FontColor::WHITE } ) );
    multi.add( norvane::Text( "at a width of 300 pixels.", { FontSize::SMALL, FontColor::GRAY } ) );
    multi.draw( 300, 190, 300, display );
    norvane::DrawRect( display, { 299, 189, 302, multi.height( 300 ) + 2 }, frameColour );

    const norvane::Text balanced( "A single font text of two rows is rewrapped at the narrowest width that keeps two rows.",
                                  { FontSize::SMALL, FontColor::YELLOW } );
    balanced.draw( 300, 290, 300, display );
    norvane::DrawRect( display, { 299, 289, 302, balanced.height( 300 ) + 2 }, frameColour );

    drawEffects( display );

    StatusBar bar;
    bar.SetCenter( 560, 420 );
    bar.ShowMessage( "Status bar" );

    norvane::Image picture( 640, 480 );
    norvane::Copy( display, 0, 0, picture, 0, 0, 640, 480 );
    std::filesystem::create_directories( _folder );
    const std::string path = _folder + "/text.png";
    ASSERT_TRUE( norvane::Save( picture, path ) ) << path;

    const std::vector<uint8_t> pixels = kit::imageLayer( picture );
    EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), galleryChecksum ) << "see " << path;
}
