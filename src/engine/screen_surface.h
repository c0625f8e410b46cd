// The SDL surfaces of the screen: the frame's surface, from which the render engine fills its texture, and the RGBA
// pictures of window icons and system cursors.
//
// A FrameSurface is SDL memory of the frame's size, 32-bit (every presentation converts the presented rectangle of
// the 8-bit frame through a 256-entry colour table) or 8-bit (a plain copy, or none at all when the surface is the
// display's own image layer). Every rectangle is written to its own place in the surface and uploaded from there.
// An 8-bit surface may become the display's image layer; the link is dropped, and the picture handed back to the
// display's own buffer, before the memory is freed, so the display never points into a freed surface.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <SDL_surface.h>

#include "image.h"
#include "math_base.h"

namespace norvane {
    class Display;

    struct SurfaceDeleter
    {
        void operator()( SDL_Surface * surface ) const { SDL_FreeSurface( surface ); }
    };

    using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

    class FrameSurface
    {
    public:
        // depth is 8 or 32; any other depth gives no surface.
        FrameSurface( int32_t width, int32_t height, int depth );
        FrameSurface( const FrameSurface & ) = delete;
        FrameSurface & operator=( const FrameSurface & ) = delete;
        ~FrameSurface();

        // The surface exists and has the size it was made for.
        bool valid() const;

        SDL_Surface * surface() const { return _surface.get(); }

        // 8, 32, or 0 without a surface.
        int depth() const;

        // An 8-bit surface that needs no locking takes the display's picture when their sizes match and, when its rows
        // need no padding, becomes the display's image layer.
        void linkDisplay( Display & display );

        // Writes the area of the frame (cut to the frame and the surface) to its own place in the surface: through the
        // 256-entry colour table on a 32-bit surface, verbatim on an 8-bit surface unless that is the frame's own
        // image layer. Returns the area as cut, empty when nothing of it lies in both.
        Rect write( const Image & frame, const Rect & area, const std::vector<uint32_t> & colours );

        // Where the area's first pixel lies in the surface; the rows follow at the surface's pitch.
        const void * pixels( const Rect & area ) const;

    private:
        SurfacePtr _surface;
        Display * _linkedDisplay{ nullptr };
    };

    // A 32-bit RGBA surface of the image through a palette of 768 bytes (8 bits per component): opaque pixels in their
    // palette colour, transparent pixels fully transparent, recolouring pixels (shadows) black with the given alpha; a
    // single-layer image is opaque. Null when SDL refuses the surface.
    SurfacePtr createRGBASurface( const Image & image, const uint8_t * palette, uint8_t recolourAlpha );
} // namespace norvane
