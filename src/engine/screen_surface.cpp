/*
 * Copies the 8-bit frame into SDL memory and turns images into RGBA pictures. A presentation cuts
 * the requested rectangle to frame and surface, then writes it row by row to the same position:
 * through the colour table for 32 bits, byte for byte for 8 bits, or not at all when the frame
 * already lives in the surface. The rectangle that comes back is the one to pass on for locating
 * the pixels. Linking shares the surface's memory with the display, so the destructor has to undo
 * the link before that memory goes.
 */
#include "screen_surface.h"

#include <algorithm>
#include <cstring>

#if defined( __SSE2__ )
#include <emmintrin.h>
#endif

#include "screen.h"

namespace {
    // The rectangle cut to both the frame and the surface; false when nothing is left.
    bool clipToBoth( norvane::Rect & area, const int64_t frameWidth, const int64_t frameHeight, const int64_t surfaceWidth,
                     const int64_t surfaceHeight )
    {
        // The edges are computed in 64 bits, so x + width cannot overflow for a rectangle near the
        // int limits.
        const int64_t left = std::max<int64_t>( area.x, 0 );
        const int64_t top = std::max<int64_t>( area.y, 0 );
        const int64_t right = std::min( { int64_t{ area.x } + area.width, frameWidth, surfaceWidth } );
        const int64_t bottom = std::min( { int64_t{ area.y } + area.height, frameHeight, surfaceHeight } );
        // Also catches rectangles with zero or negative size; the caller's rectangle is then left
        // unchanged.
        if ( left >= right || top >= bottom ) {
            return false;
        }
        // For example, x = -10 and width = 50 on a 640-pixel frame give left 0 and right 40, so x
        // becomes 0 and width 40.
        area = { static_cast<int>( left ), static_cast<int>( top ), static_cast<int>( right - left ), static_cast<int>( bottom - top ) };
        return true;
    }

    // One store per pixel is what limits this loop, so pixels are stored four at a time where the processor allows,
    // sixteen per iteration with no branch between them.
    void convertRow( const uint8_t * in, uint8_t * out, const int32_t count, const uint32_t * colours )
    {
        // Both loops share this counter: with 35 pixels the first handles 32 and the second the
        // last 3. Without SSE2 the second loop does the whole row.
        int32_t i = 0;
#if defined( __SSE2__ )
        for ( ; i + 16 <= count; i += 16 ) {
            uint64_t indices[2];
            // Sixteen palette indices are fetched with two 8-byte loads; memcpy allows any
            // alignment of the input. Pixel 5 is then bits 40 to 47 of the first word, which
            // relies on the little-endian order of SSE2 processors.
            std::memcpy( indices, in + i, sizeof( indices ) );
            const auto pixel = [colours, &indices]( const int index ) {
                return _mm_cvtsi32_si128( static_cast<int>( colours[( indices[index / 8] >> ( 8 * ( index % 8 ) ) ) & 0xFF] ) );
            };
            const auto four = [&pixel]( const int first ) {
                // The inner unpacks pair pixels 0,1 and 2,3, and the outer one joins the pairs, so
                // the store writes them in the order 0, 1, 2, 3.
                return _mm_unpacklo_epi64( _mm_unpacklo_epi32( pixel( first ), pixel( first + 1 ) ),
                                           _mm_unpacklo_epi32( pixel( first + 2 ), pixel( first + 3 ) ) );
            };
            __m128i * pixels = reinterpret_cast<__m128i *>( out + static_cast<size_t>( i ) * 4 );
            // Unaligned stores are needed because a rectangle may begin at any pixel of a row.
            _mm_storeu_si128( pixels, four( 0 ) );
            _mm_storeu_si128( pixels + 1, four( 4 ) );
            _mm_storeu_si128( pixels + 2, four( 8 ) );
            _mm_storeu_si128( pixels + 3, four( 12 ) );
        }
#endif
        for ( ; i < count; ++i ) {
            std::memcpy( out + static_cast<size_t>( i ) * 4, colours + in[i], 4 );
        }
    }

    class SurfaceLock
    {
    public:
        // The member stays null both when no lock is needed and when locking fails, so the
        // destructor unlocks only what was really locked.
        explicit SurfaceLock( SDL_Surface * surface )
            : _surface( SDL_MUSTLOCK( surface ) && SDL_LockSurface( surface ) == 0 ? surface : nullptr )
        {}
        // A copy would unlock the same surface a second time.
        SurfaceLock( const SurfaceLock & ) = delete;
        SurfaceLock & operator=( const SurfaceLock & ) = delete;

        ~SurfaceLock()
        {
            if ( _surface != nullptr ) {
                SDL_UnlockSurface( _surface );
            }
        }

    private:
        SDL_Surface * _surface;
    };
} // namespace

namespace norvane {
    FrameSurface::FrameSurface( const int32_t width, const int32_t height, const int depth )
    {
        // A refused size or depth leaves the pointer null, which valid() and depth() report as
        // false and 0.
        if ( width < 1 || height < 1 || ( depth != 8 && depth != 32 ) ) {
            return;
        }
        // Zero masks let SDL choose its default layout for the depth. Colour table entries must
        // already be in that layout, since convertRow copies them unchanged.
        _surface.reset( SDL_CreateRGBSurface( 0, width, height, depth, 0, 0, 0, 0 ) );
    }

    FrameSurface::~FrameSurface()
    {
        // If the display's image is no longer this surface's memory, it was linked elsewhere or
        // unlinked meanwhile and must be left alone. The surface itself is freed only after this
        // body, so its pixels can still be read below.
        if ( _linkedDisplay == nullptr || !_surface || _linkedDisplay->image() != _surface->pixels ) {
            return;
        }

        // The display keeps its picture in its own buffer once the surface is gone.
        _linkedDisplay->linkRenderSurface( nullptr );
        // After the unlinking, image() is the display's own buffer. A display resized since then
        // has a buffer of another size, so the rows are copied only when both dimensions agree.
        if ( _linkedDisplay->width() == _surface->w && _linkedDisplay->height() == _surface->h ) {
            const uint8_t * in = static_cast<const uint8_t *>( _surface->pixels );
            uint8_t * out = _linkedDisplay->image();
            for ( int32_t y = 0; y < _surface->h; ++y ) {
                std::memcpy( out + static_cast<size_t>( y ) * static_cast<size_t>( _surface->w ),
                             in + static_cast<size_t>( y ) * _surface->pitch, static_cast<size_t>( _surface->w ) );
            }
        }
    }

    bool FrameSurface::valid() const
    {
        return _surface && _surface->w > 0 && _surface->h > 0 && _surface->pixels != nullptr;
    }

    int FrameSurface::depth() const
    {
        return _surface ? _surface->format->BitsPerPixel : 0;
    }

    void FrameSurface::linkDisplay( Display & display )
    {
        // A surface that must be locked has a dependable pixel address only while locked, but the
        // display would keep the address for much longer.
        if ( !valid() || depth() != 8 || SDL_MUSTLOCK( _surface.get() ) ) {
            return;
        }

        uint8_t * pixels = static_cast<uint8_t *>( _surface->pixels );
        // The copy has to come before the link: afterwards image() would return the surface itself
        // and the old picture could not be reached.
        if ( display.width() == _surface->w && display.height() == _surface->h ) {
            const uint8_t * in = display.image();
            for ( int32_t y = 0; y < _surface->h; ++y ) {
                std::memcpy( pixels + static_cast<size_t>( y ) * _surface->pitch,
                             in + static_cast<size_t>( y ) * static_cast<size_t>( _surface->w ), static_cast<size_t>( _surface->w ) );
            }
        }

        // The frame's rows have no padding, so only a surface without padding can be its image layer.
        if ( _surface->w % 4 == 0 ) {
            // SDL pads 8-bit rows to a multiple of four bytes: width 800 has pitch 800 and is
            // linked, width 1366 has pitch 1368 and is not. The display is held by plain pointer
            // and must outlive this object, whose destructor calls it.
            display.linkRenderSurface( pixels );
            _linkedDisplay = &display;
        }
    }

    Rect FrameSurface::write( const Image & frame, const Rect & area, const std::vector<uint32_t> & colours )
    {
        if ( !valid() || frame.empty() ) {
            return {};
        }

        Rect roi( area );
        if ( !clipToBoth( roi, frame.width(), frame.height(), _surface->w, _surface->h ) ) {
            return {};
        }

        const uint8_t * in = frame.image();
        // Equal addresses mean there is nothing to copy, yet the cut rectangle is still returned
        // because the caller needs to know what changed.
        if ( depth() == 8 && in == _surface->pixels ) {
            // The display draws straight into the surface.
            return roi;
        }

        const SurfaceLock lock( _surface.get() );
        const size_t frameWidth = static_cast<size_t>( frame.width() );
        uint8_t * out = static_cast<uint8_t *>( _surface->pixels );
        const size_t pitch = static_cast<size_t>( _surface->pitch );

        if ( depth() == 32 ) {
            // Until the colour table is built there is nothing to convert with.
            if ( colours.size() >= 256 ) {
                // With a 640-pixel frame and pitch 2560, a rectangle at (16, 2) reads from offset
                // 2 * 640 + 16 = 1296 and writes to 2 * 2560 + 16 * 4 = 5184.
                for ( int32_t y = roi.y; y < roi.y + roi.height; ++y ) {
                    convertRow( in + y * frameWidth + roi.x, out + y * pitch + static_cast<size_t>( roi.x ) * 4, roi.width,
                                colours.data() );
                }
            }
            return roi;
        }

        for ( int32_t y = roi.y; y < roi.y + roi.height; ++y ) {
            std::memcpy( out + y * pitch + roi.x, in + y * frameWidth + roi.x, static_cast<size_t>( roi.width ) );
        }
        return roi;
    }

    const void * FrameSurface::pixels( const Rect & area ) const
    {
        if ( !valid() ) {
            return nullptr;
        }
        // Clamping keeps the address inside the surface even for an area outside it; valid() has
        // ensured that both upper bounds are at least 0.
        const int64_t x = std::clamp<int64_t>( area.x, 0, _surface->w - 1 );
        const int64_t y = std::clamp<int64_t>( area.y, 0, _surface->h - 1 );
        return static_cast<const uint8_t *>( _surface->pixels ) + y * _surface->pitch + x * _surface->format->BytesPerPixel;
    }

    SurfacePtr createRGBASurface( const Image & image, const uint8_t * palette, const uint8_t recolourAlpha )
    {
        if ( image.empty() || palette == nullptr ) {
            return {};
        }

        SurfacePtr surface( SDL_CreateRGBSurface( 0, image.width(), image.height(), 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000 ) );
        if ( !surface ) {
            return {};
        }

        const SurfaceLock lock( surface.get() );
        const SDL_PixelFormat * format = surface->format;
        const bool hasAlpha = format->Amask != 0;
        // Without an alpha channel both special colours fall back to plain black.
        const uint32_t transparent = hasAlpha ? SDL_MapRGBA( format, 0, 0, 0, 0 ) : SDL_MapRGB( format, 0, 0, 0 );
        const uint32_t shadow = hasAlpha ? SDL_MapRGBA( format, 0, 0, 0, recolourAlpha ) : SDL_MapRGB( format, 0, 0, 0 );

        const uint8_t * colours = image.image();
        const uint8_t * transforms = image.transform();
        // A single-layer picture is opaque: its transform bytes mean nothing.
        const bool opaque = image.singleLayer();
        const size_t width = static_cast<size_t>( image.width() );
        for ( int32_t y = 0; y < image.height(); ++y ) {
            // The pitch counts bytes, so the row offset is added before the cast to 32-bit pixels.
            uint32_t * out =
                reinterpret_cast<uint32_t *>( static_cast<uint8_t *>( surface->pixels ) + static_cast<size_t>( y ) * surface->pitch );
            for ( size_t x = 0; x < width; ++x ) {
                const size_t index = y * width + x;
                // Transform 0 shows the palette colour, 1 is transparent, and all higher values
                // become the shadow colour.
                if ( opaque || transforms[index] == 0 ) {
                    // Each palette entry takes three bytes: colour 10 is read from bytes 30 to 32.
                    const uint8_t * rgb = palette + colours[index] * 3;
                    out[x] = hasAlpha ? SDL_MapRGBA( format, rgb[0], rgb[1], rgb[2], 255 ) : SDL_MapRGB( format, rgb[0], rgb[1], rgb[2] );
                }
                else {
                    out[x] = transforms[index] == 1 ? transparent : shadow;
                }
            }
        }
        return surface;
    }
} // namespace norvane
