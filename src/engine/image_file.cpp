#include "image_file.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "pal.h"
#include "pending_file.h"

namespace {
    struct SurfaceDeleter
    {
        void operator()( SDL_Surface * surface ) const { SDL_FreeSurface( surface ); }
    };

    using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

    bool isPngPath( const std::string & path )
    {
        const std::string extension( ".png" );
        return path.size() > extension.size() && path.compare( path.size() - extension.size(), extension.size(), extension ) == 0;
    }

    bool SaveImage( const norvane::Image & image, const std::string & path )
    {
        std::array<uint8_t, 768> palette;
        const uint8_t * gamePalette = norvane::getGamePalette();
        for ( size_t i = 0; i < palette.size(); ++i ) {
            palette[i] = static_cast<uint8_t>( gamePalette[i] << 2 );
        }

        SurfacePtr surface( SDL_CreateRGBSurface( 0, image.width(), image.height(), 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000 ) );
        if ( !surface ) {
            return false;
        }

        const bool withAlpha = surface->format->Amask != 0;
        // A single-layer picture has no transparency: its transform bytes mean nothing.
        const bool opaque = image.singleLayer();
        const int32_t width = image.width();
        const uint8_t * imageLayer = image.image();
        const uint8_t * transformLayer = image.transform();

        for ( int32_t y = 0; y < image.height(); ++y ) {
            uint32_t * row =
                reinterpret_cast<uint32_t *>( static_cast<uint8_t *>( surface->pixels ) + static_cast<size_t>( y ) * surface->pitch );
            const size_t offset = static_cast<size_t>( y ) * static_cast<size_t>( width );
            for ( int32_t x = 0; x < width; ++x ) {
                const uint8_t transform = opaque ? 0 : transformLayer[offset + x];
                if ( withAlpha && transform == 1 ) {
                    row[x] = 0;
                    continue;
                }
                if ( withAlpha && transform == 2 ) {
                    row[x] = uint32_t{ 64 } << 24;
                    continue;
                }
                const uint8_t * colour = palette.data() + imageLayer[offset + x] * 3;
                row[x] =
                    uint32_t{ colour[0] } | ( uint32_t{ colour[1] } << 8 ) | ( uint32_t{ colour[2] } << 16 ) | ( uint32_t{ 255 } << 24 );
            }
        }

        norvane::PendingFile file( path );
        if ( !file.isOpen() ) {
            return false;
        }
        // The picture writers seek back to fill in sizes, so they get the file itself.
        SDL_RWops * stream = SDL_RWFromFP( file.stream(), SDL_FALSE );
        if ( stream == nullptr ) {
            return false;
        }
        const int written = isPngPath( path ) ? IMG_SavePNG_RW( surface.get(), stream, 0 ) : SDL_SaveBMP_RW( surface.get(), stream, 0 );
        SDL_RWclose( stream );
        return written == 0 && file.commit();
    }

    // Checks the header of a BMP file before the reader sees it: only 24-bit and 32-bit pictures are read, their size
    // must be one an image may have, and the file must be long enough to hold the rows it declares. So a damaged header
    // is refused before anything is allocated for it.
    bool isAcceptableBmp( SDL_RWops * stream )
    {
        std::array<uint8_t, 30> header{};
        if ( SDL_RWread( stream, header.data(), 1, header.size() ) != header.size() || header[0] != 'B' || header[1] != 'M' ) {
            return false;
        }

        const auto read16 = [&header]( const size_t offset ) {
            return static_cast<uint16_t>( header[offset] | ( header[offset + 1] << 8 ) );
        };
        const auto read32 = [&]( const size_t offset ) {
            return static_cast<uint32_t>( read16( offset ) ) | ( uint32_t{ read16( offset + 2 ) } << 16 );
        };

        int64_t width = 0;
        int64_t height = 0;
        uint16_t bitsPerPixel = 0;
        if ( read32( 14 ) == 12 ) {
            // The oldest header keeps its size in two 16-bit fields.
            width = read16( 18 );
            height = read16( 20 );
            bitsPerPixel = read16( 24 );
        }
        else {
            width = static_cast<int32_t>( read32( 18 ) );
            // A negative height marks rows stored top-down.
            height = static_cast<int32_t>( read32( 22 ) );
            height = height < 0 ? -height : height;
            bitsPerPixel = read16( 28 );
        }

        if ( ( bitsPerPixel != 24 && bitsPerPixel != 32 ) || !norvane::isValidImageSize( width, height ) ) {
            return false;
        }
        // Rows are padded to whole 4-byte words.
        const int64_t rowSize = ( width * bitsPerPixel + 31 ) / 32 * 4;
        return rowSize * height <= SDL_RWsize( stream );
    }

    SurfacePtr loadBmp( const std::string & path )
    {
        SDL_RWops * stream = SDL_RWFromFile( path.c_str(), "rb" );
        if ( stream == nullptr ) {
            return nullptr;
        }
        if ( !isAcceptableBmp( stream ) || SDL_RWseek( stream, 0, RW_SEEK_SET ) != 0 ) {
            SDL_RWclose( stream );
            return nullptr;
        }
        return SurfacePtr( SDL_LoadBMP_RW( stream, 1 ) );
    }

    // The transform value of a 32-bit pixel comes from its alpha: a half-transparent black pixel is a shadow.
    void setPixel( uint8_t & colour, uint8_t & transform, const uint8_t red, const uint8_t green, const uint8_t blue, const uint8_t alpha )
    {
        if ( alpha == 0 ) {
            return;
        }
        if ( alpha < 255 && red == 0 && green == 0 && blue == 0 ) {
            transform = 2;
            return;
        }
        colour = norvane::GetColorId( red, green, blue );
        transform = 0;
    }
} // namespace

namespace norvane {
    bool Save( const Image & image, const std::string & path )
    {
        if ( image.empty() || path.empty() ) {
            return false;
        }
        return SaveImage( image, path );
    }

    bool Save( const Image & image, const std::string & path, const uint8_t background )
    {
        if ( image.empty() || path.empty() ) {
            return false;
        }
        if ( image.singleLayer() ) {
            // Nothing of the background shows through an opaque picture.
            return SaveImage( image, path );
        }

        Image picture( image.width(), image.height() );
        picture.fill( background );
        Blit( image, picture, 0, 0, false );
        return SaveImage( picture, path );
    }

    bool Load( const std::string & path, Image & image )
    {
        const SurfacePtr loaded = loadBmp( path );
        if ( !loaded ) {
            return false;
        }

        const int bytesPerPixel = loaded->format->BytesPerPixel;
        if ( bytesPerPixel != 3 && bytesPerPixel != 4 ) {
            return false;
        }

        // Whatever channel order the file declares, the pixels are read as the bytes blue, green, red, alpha. A picture
        // without an alpha channel comes out opaque.
        const SurfacePtr surface( SDL_ConvertSurfaceFormat( loaded.get(), SDL_PIXELFORMAT_BGRA32, 0 ) );
        if ( !surface ) {
            return false;
        }

        const int32_t width = surface->w;
        const int32_t height = surface->h;
        image.resize( width, height );
        if ( image.width() != width || image.height() != height ) {
            return false;
        }

        const size_t size = static_cast<size_t>( width ) * static_cast<size_t>( height );
        if ( bytesPerPixel == 3 ) {
            std::memset( image.transform(), 0, size );
        }
        else {
            image.reset();
        }

        uint8_t * imageLayer = image.image();
        uint8_t * transformLayer = image.transform();
        for ( int32_t y = 0; y < height; ++y ) {
            const uint8_t * row = static_cast<const uint8_t *>( surface->pixels ) + static_cast<size_t>( y ) * surface->pitch;
            const size_t offset = static_cast<size_t>( y ) * static_cast<size_t>( width );
            for ( int32_t x = 0; x < width; ++x ) {
                const uint8_t * bytes = row + static_cast<size_t>( x ) * 4;
                if ( bytesPerPixel == 3 ) {
                    imageLayer[offset + x] = GetColorId( bytes[2], bytes[1], bytes[0] );
                }
                else {
                    setPixel( imageLayer[offset + x], transformLayer[offset + x], bytes[2], bytes[1], bytes[0], bytes[3] );
                }
            }
        }
        return true;
    }
} // namespace norvane
