// Looking at the screen in tests: SDL video on the dummy driver for the life of a
// session, a screen palette that gives every index a colour of its own, and the
// presented picture read back from the window.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <SDL_video.h>

namespace kit {
    // SDL video for the life of the object. At its end the display leaves no hooks, cursor mode or palette of a test
    // behind, its window is closed and its frame emptied, all before SDL stops.
    class VideoSession
    {
    public:
        VideoSession();
        VideoSession( const VideoSession & ) = delete;
        VideoSession & operator=( const VideoSession & ) = delete;
        ~VideoSession();

        bool isReady() const { return _isReady; }

    private:
        bool _isReady{ false };
    };

    // A screen palette (768 bytes, 8 bits per component) in which index i is shown with red i, so that every index
    // can be told from the picture.
    std::array<uint8_t, 768> makeDistinctPalette();

    // What a palette shows for an index, as 0xRRGGBB.
    uint32_t paletteColour( const uint8_t * palette, uint8_t index );

    // The display's window, or null while none exists.
    SDL_Window * findDisplayWindow();

    // The picture on screen, 0xRRGGBB per pixel, row after row; empty without a window.
    struct ScreenPicture
    {
        int32_t width{ 0 };
        int32_t height{ 0 };
        std::vector<uint32_t> pixels;

        uint32_t at( int32_t x, int32_t y ) const
        {
            return pixels[static_cast<size_t>( y ) * static_cast<size_t>( width ) + static_cast<size_t>( x )];
        }

        // Every pixel of the rectangle has the colour.
        bool isFilled( int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour ) const;
    };

    ScreenPicture readScreen();
} // namespace kit
