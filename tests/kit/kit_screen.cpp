/*
 * Runs SDL video for a test and turns what the window shows into plain 0xRRGGBB numbers. A
 * VideoSession must be alive while the display is used; readScreen then finds the window, copies
 * its renderer's pixels and clears the unused byte. Colours from paletteColour have the same form,
 * so a test can compare them with the picture directly or through isFilled.
 */
#include "kit_screen.h"

#include <SDL.h>

#include "color_cycling.h"
#include "screen.h"

namespace {
    // Window identifiers count up from 1 while video runs; one test never makes more than a few windows.
    constexpr uint32_t maxWindowId = 4096;
} // namespace

namespace kit {
    VideoSession::VideoSession()
    {
        _isReady = SDL_Init( SDL_INIT_VIDEO ) == 0;
    }

    VideoSession::~VideoSession()
    {
        norvane::pauseColorCycling();

        // The picture is dropped in software mode, where the cursor only keeps it.
        norvane::Cursor & cursor = norvane::cursor();
        cursor.setRefreshCallback( nullptr );
        cursor.enableSoftwareEmulation( true );
        cursor.update( norvane::Image(), 0, 0 );
        cursor.enableSoftwareEmulation( false );
        cursor.show( false );

        norvane::Display & display = norvane::Display::instance();
        display.changePalette( nullptr, true );
        display.release();

        SDL_Quit();
    }

    std::array<uint8_t, 768> makeDistinctPalette()
    {
        std::array<uint8_t, 768> palette{};
        for ( size_t i = 0; i < 256; ++i ) {
            // The casts keep the low 8 bits: index 40 gets red 40, green 215 and blue 280 - 256 =
            // 24.
            palette[i * 3] = static_cast<uint8_t>( i );
            palette[i * 3 + 1] = static_cast<uint8_t>( 255 - i );
            palette[i * 3 + 2] = static_cast<uint8_t>( i * 7 );
        }
        return palette;
    }

    uint32_t paletteColour( const uint8_t * palette, const uint8_t index )
    {
        // Index 40 of makeDistinctPalette starts at byte 120 and gives 0x28D718.
        const uint8_t * rgb = palette + index * 3;
        return ( uint32_t{ rgb[0] } << 16 ) | ( uint32_t{ rgb[1] } << 8 ) | rgb[2];
    }

    SDL_Window * findDisplayWindow()
    {
        // The window with the lowest identifier wins, so a test that opens a window of its own
        // before the display's would get that one.
        for ( uint32_t id = 1; id <= maxWindowId; ++id ) {
            SDL_Window * window = SDL_GetWindowFromID( id );
            if ( window != nullptr ) {
                return window;
            }
        }
        return nullptr;
    }

    bool ScreenPicture::isFilled( const int32_t x, const int32_t y, const int32_t w, const int32_t h, const uint32_t colour ) const
    {
        // An empty rectangle counts as filled. The rectangle must lie inside the picture, because
        // at() does not check its range.
        for ( int32_t row = y; row < y + h; ++row ) {
            for ( int32_t column = x; column < x + w; ++column ) {
                if ( at( column, row ) != colour ) {
                    return false;
                }
            }
        }
        return true;
    }

    ScreenPicture readScreen()
    {
        ScreenPicture picture;
        SDL_Window * window = findDisplayWindow();
        SDL_Renderer * renderer = window != nullptr ? SDL_GetRenderer( window ) : nullptr;
        if ( renderer == nullptr || SDL_GetRendererOutputSize( renderer, &picture.width, &picture.height ) != 0 ) {
            // A fresh picture is returned so that a failure leaves no size without pixels.
            return {};
        }

        picture.pixels.resize( static_cast<size_t>( picture.width ) * static_cast<size_t>( picture.height ) );
        if ( SDL_RenderReadPixels( renderer, nullptr, SDL_PIXELFORMAT_RGB888, picture.pixels.data(), picture.width * 4 ) != 0 ) {
            return {};
        }
        for ( uint32_t & pixel : picture.pixels ) {
            // The top byte of this format carries no colour and would spoil comparisons with
            // paletteColour.
            pixel &= 0xFFFFFF;
        }
        return picture;
    }
} // namespace kit
