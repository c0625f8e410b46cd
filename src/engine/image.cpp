#include "image.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "logging.h"
#include "pal.h"

// A function whose accesses neither the sanitizers nor the fuzzer's coverage instrument.
#if defined( __clang__ )
#define NORVANE_UNCHECKED __attribute__( ( no_sanitize( "address", "undefined", "coverage" ) ) )
#else
#define NORVANE_UNCHECKED __attribute__( ( no_sanitize( "address", "undefined" ) ) )
#endif

namespace {
    constexpr size_t colourCacheSize = 64 * 64 * 64;

    // Eight transform bytes at once: rows of a sprite are mostly runs of opaque or transparent pixels.
    constexpr uint64_t allTransparent = 0x0101010101010101ULL;

    // Opaque runs of a blit up to this length are copied eight pixels at a time, longer ones with memcpy.
    constexpr ptrdiff_t shortRun = 64;
    // Opaque stretches are checked and copied in slices of this many pixels, which stay in the nearest cache between
    // the check and the copy.
    constexpr ptrdiff_t opaqueSlice = 2048;

    uint64_t load8( const uint8_t * data )
    {
        uint64_t value;
        std::memcpy( &value, data, sizeof( value ) );
        return value;
    }

    // Copies [first, last) to `to` in reverse order, eight bytes at a time: the mirrored rows of flipped sprites.
    void reverseCopy( const uint8_t * first, const uint8_t * last, uint8_t * to )
    {
        while ( last - first >= 8 ) {
            last -= 8;
            const uint64_t bytes = __builtin_bswap64( load8( last ) );
            std::memcpy( to, &bytes, sizeof( bytes ) );
            to += 8;
        }
        while ( last != first ) {
            *to++ = *--last;
        }
    }

    // Whether `size` bytes (a multiple of 64) all hold the byte of `pattern` (eight copies of it): the test that lets a
    // blit copy an opaque stretch as one block or pass over a transparent one. Nothing is decided before the end, so a
    // long stretch costs one test.
    bool allEqual( const uint8_t * data, const size_t size, const uint64_t pattern )
    {
        // Sixteen bytes at a time, read from any address: the copies into the lanes compile to unaligned loads.
        using Lanes = uint64_t __attribute__( ( vector_size( 16 ) ) );
        const Lanes expected = { pattern, pattern };
        Lanes any = { 0, 0 };
        for ( size_t offset = 0; offset < size; offset += 64 ) {
            Lanes lanes[4];
            std::memcpy( lanes, data + offset, sizeof( lanes ) );
            any |= ( ( lanes[0] ^ expected ) | ( lanes[1] ^ expected ) ) | ( ( lanes[2] ^ expected ) | ( lanes[3] ^ expected ) );
        }
        return ( any[0] | any[1] ) == 0;
    }

    std::vector<uint8_t> & nearestColourStore()
    {
        static std::vector<uint8_t> cache;
        return cache;
    }

    // The nearest-colour cache of the game palette at first use; kept until forgotten.
    const uint8_t * nearestColourCache()
    {
        std::vector<uint8_t> & cache = nearestColourStore();
        if ( cache.empty() ) {
            cache.resize( colourCacheSize );
            norvane::fillNearestColourTable( norvane::getGamePalette(), cache.data() );
        }
        return cache.data();
    }

    uint8_t cachedColourId( const uint8_t * cache, const uint32_t red, const uint32_t green, const uint32_t blue )
    {
        return cache[red + 64 * green + 4096 * blue];
    }

    // An area of a drawing call, widened so that clipping arithmetic cannot overflow.
    struct Area
    {
        int64_t inX;
        int64_t inY;
        int64_t outX;
        int64_t outY;
        int64_t width;
        int64_t height;
    };

    // Moves the area inside the output (a negative output position skips input pixels) and cuts what overhangs the
    // right and bottom edges of either image. False when nothing is left.
    bool clipToBoth( Area & area, const int64_t inWidth, const int64_t inHeight, const int64_t outWidth, const int64_t outHeight )
    {
        if ( area.outX < 0 ) {
            if ( area.width <= -area.outX ) {
                return false;
            }
            area.inX -= area.outX;
            area.width += area.outX;
            area.outX = 0;
        }
        if ( area.outY < 0 ) {
            if ( area.height <= -area.outY ) {
                return false;
            }
            area.inY -= area.outY;
            area.height += area.outY;
            area.outY = 0;
        }

        if ( area.outX > outWidth || area.outY > outHeight ) {
            return false;
        }

        const auto cut = []( const int64_t position, int64_t & length, const int64_t limit ) {
            if ( position + length > limit ) {
                const int64_t excess = position + length - limit;
                if ( excess >= length ) {
                    return false;
                }
                length -= excess;
            }
            return true;
        };

        return cut( area.inX, area.width, inWidth ) && cut( area.inY, area.height, inHeight ) && cut( area.outX, area.width, outWidth ) &&
               cut( area.outY, area.height, outHeight );
    }

    // The clipping of every two-image area call. Negative input positions are not clipped: they draw nothing.
    bool Verify( const norvane::Image & in, int32_t & inX, int32_t & inY, const norvane::Image & out, int32_t & outX, int32_t & outY,
                 int32_t & width, int32_t & height )
    {
        if ( width <= 0 || height <= 0 ) {
            return false;
        }
        if ( inX < 0 || inY < 0 || inX > in.width() || inY > in.height() ) {
            return false;
        }

        Area area{ inX, inY, outX, outY, width, height };
        if ( !clipToBoth( area, in.width(), in.height(), out.width(), out.height() ) ) {
            return false;
        }

        inX = static_cast<int32_t>( area.inX );
        inY = static_cast<int32_t>( area.inY );
        outX = static_cast<int32_t>( area.outX );
        outY = static_cast<int32_t>( area.outY );
        width = static_cast<int32_t>( area.width );
        height = static_cast<int32_t>( area.height );
        return true;
    }

    // The clipping of the one-image area calls (Fill, FillTransform, ApplyTransform).
    bool clipToImage( const norvane::Image & image, int32_t & x, int32_t & y, int32_t & width, int32_t & height )
    {
        if ( image.empty() || width <= 0 || height <= 0 ) {
            return false;
        }

        int64_t left = x;
        int64_t top = y;
        int64_t areaWidth = width;
        int64_t areaHeight = height;

        if ( left < 0 ) {
            if ( -left >= areaWidth ) {
                return false;
            }
            areaWidth += left;
            left = 0;
        }
        if ( top < 0 ) {
            if ( -top >= areaHeight ) {
                return false;
            }
            areaHeight += top;
            top = 0;
        }
        if ( left > image.width() || top > image.height() ) {
            return false;
        }

        areaWidth = std::min<int64_t>( areaWidth, image.width() - left );
        areaHeight = std::min<int64_t>( areaHeight, image.height() - top );
        if ( areaWidth <= 0 || areaHeight <= 0 ) {
            return false;
        }

        x = static_cast<int32_t>( left );
        y = static_cast<int32_t>( top );
        width = static_cast<int32_t>( areaWidth );
        height = static_cast<int32_t>( areaHeight );
        return true;
    }

    size_t offsetOf( const norvane::Image & image, const int32_t x, const int32_t y )
    {
        return static_cast<size_t>( y ) * static_cast<size_t>( image.width() ) + static_cast<size_t>( x );
    }

    // One input pixel drawn onto a single-layer output pixel: only the colour changes. Written as selections rather
    // than branches, since the pixels of a sprite's edge vary without pattern; a value above 15 has no table row and
    // leaves the pixel alone.
    void blitPixelOntoSingleLayer( const uint8_t colour, const uint8_t transform, uint8_t & outColour )
    {
        const uint8_t recoloured = norvane::transformTable[transform & 15][outColour];
        const bool recolours = transform > 1 && transform < 16;
        const uint8_t kept = recolours ? recoloured : outColour;
        outColour = ( transform == 0 ) ? colour : kept;
    }

    // One input pixel drawn onto a two-layer output pixel. A recolouring pixel darkens an opaque output pixel; over a
    // transparent or recolouring output pixel it is stored as it is, so that it takes effect when the output is drawn.
    void blitPixelOntoTwoLayers( const uint8_t colour, const uint8_t transform, uint8_t & outColour, uint8_t & outTransform )
    {
        const bool skips = transform == 1 || transform > 15;
        const bool darkens = !skips && transform > 1 && outTransform == 0;
        const uint8_t recoloured = norvane::transformTable[transform & 15][outColour];
        const uint8_t stored = darkens ? recoloured : colour;
        outColour = skips ? outColour : stored;
        outTransform = ( skips || darkens ) ? outTransform : transform;
    }

    void store8( uint8_t * to, const uint64_t value )
    {
        std::memcpy( to, &value, sizeof( value ) );
    }

    // Eight pixels of one input layer from output column i on, as one word whose bytes lie in the order of the output
    // columns. With flip, output column i takes the pixel i places to the left of the first one, so the bytes come
    // reversed.
    template <bool flip>
    uint64_t eightPixels( const uint8_t * row, const ptrdiff_t i )
    {
        return flip ? __builtin_bswap64( load8( row - i - 7 ) ) : load8( row + i );
    }

    // One row of a blit (or several rows that lie back to back in both images). Sprite rows are mostly runs of opaque
    // or transparent pixels, so eight transform bytes are checked at once: an opaque stretch is found 64 pixels at a
    // time and copied as one block, a group of drawn and skipped pixels only is merged through a byte mask, and only
    // a group that holds a recolouring pixel goes pixel by pixel.
    template <bool twoLayers, bool flip>
    void blitRow( const uint8_t * inImage, const uint8_t * inTransform, uint8_t * outImage, uint8_t * outTransform, const ptrdiff_t width )
    {
        const auto drawPixel = [&]( const ptrdiff_t i ) {
            const ptrdiff_t source = flip ? -i : i;
            if constexpr ( twoLayers ) {
                blitPixelOntoTwoLayers( inImage[source], inTransform[source], outImage[i], outTransform[i] );
            }
            else {
                blitPixelOntoSingleLayer( inImage[source], inTransform[source], outImage[i] );
            }
        };

        // The end of the opaque stretch that starts at column i, looked for in slices small enough that the
        // transform bytes just checked are still at hand when the colours are copied: all whole blocks of 64 pixels
        // up to the end of the slice at once first.
        const auto sameBlocks = [&]( const ptrdiff_t from, const ptrdiff_t size, const uint64_t pattern ) {
            return allEqual( flip ? inTransform - from - size + 1 : inTransform + from, static_cast<size_t>( size ), pattern );
        };

        const auto opaqueEnd = [&]( ptrdiff_t i ) {
            const ptrdiff_t limit = std::min( width, i + opaqueSlice );
            const auto zero = [&]( const ptrdiff_t from, const ptrdiff_t size ) {
                return from + size <= limit && sameBlocks( from, size, 0 );
            };
            if ( !zero( i, 64 ) ) {
                return i;
            }
            i += 64;
            const ptrdiff_t blocks = ( limit - i ) / 64 * 64;
            if ( blocks > 64 && zero( i, blocks ) ) {
                i += blocks;
            }
            while ( zero( i, 64 ) ) {
                i += 64;
            }
            // A row that ends opaque ends its run: the last 64 pixels, counted back from the end, settle it at once.
            if ( limit == width && width - i < 64 && zero( width - 64, 64 ) ) {
                return width;
            }
            while ( i + 8 <= limit && eightPixels<flip>( inTransform, i ) == 0 ) {
                i += 8;
            }
            return i;
        };

        // A short run of whole groups of eight is cheaper to copy in place than through a call.
        const auto copyRun = [&]( const ptrdiff_t from, const ptrdiff_t to ) {
            if ( to - from <= shortRun && ( to - from ) % 8 == 0 ) {
                for ( ptrdiff_t k = from; k < to; k += 8 ) {
                    store8( outImage + k, eightPixels<flip>( inImage, k ) );
                    if constexpr ( twoLayers ) {
                        store8( outTransform + k, 0 );
                    }
                }
                return;
            }
            if constexpr ( flip ) {
                reverseCopy( inImage - to + 1, inImage - from + 1, outImage + from );
            }
            else {
                std::memcpy( outImage + from, inImage + from, static_cast<size_t>( to - from ) );
            }
            if constexpr ( twoLayers ) {
                std::memset( outTransform + from, 0, static_cast<size_t>( to - from ) );
            }
        };

        // Eight pixels the same way whatever they hold, so that the varying edges of sprites cost no mispredicted
        // branches: drawn and skipped pixels merge through a byte mask (0 and 1 times 255 do not carry, so 0xFF marks
        // each pixel that is left alone); only a group with a recolouring pixel goes pixel by pixel.
        const auto drawGroup = [&]( const ptrdiff_t i ) {
            const uint64_t transforms = eightPixels<flip>( inTransform, i );
            if ( ( transforms & ~allTransparent ) != 0 ) {
                for ( ptrdiff_t k = i; k < i + 8; ++k ) {
                    drawPixel( k );
                }
                return;
            }
            const uint64_t keep = transforms * 0xFF;
            store8( outImage + i, ( eightPixels<flip>( inImage, i ) & ~keep ) | ( load8( outImage + i ) & keep ) );
            if constexpr ( twoLayers ) {
                store8( outTransform + i, load8( outTransform + i ) & keep );
            }
        };

        ptrdiff_t i = 0;
        while ( i + 64 <= width ) {
            const ptrdiff_t end = opaqueEnd( i );
            if ( end > i ) {
                copyRun( i, end );
                i = end;
                continue;
            }
            // Wide transparent areas are passed over without touching the output.
            if ( sameBlocks( i, 64, allTransparent ) ) {
                i += 64;
                continue;
            }
            for ( const ptrdiff_t blockEnd = i + 64; i < blockEnd; i += 8 ) {
                drawGroup( i );
            }
        }
        for ( ; i + 8 <= width; i += 8 ) {
            drawGroup( i );
        }
        for ( ; i < width; ++i ) {
            drawPixel( i );
        }
    }

    template <bool twoLayers, bool flip>
    void blitRows( const uint8_t * inImage, const uint8_t * inTransform, const int32_t inWidth, uint8_t * outImage, uint8_t * outTransform,
                   const int32_t outWidth, const int32_t width, const int32_t height )
    {
        // Whole rows on both sides lie back to back: one long row.
        if ( !flip && width == inWidth && width == outWidth ) {
            blitRow<twoLayers, flip>( inImage, inTransform, outImage, outTransform, static_cast<ptrdiff_t>( width ) * height );
            return;
        }

        for ( int32_t y = 0; y < height; ++y ) {
            blitRow<twoLayers, flip>( inImage, inTransform, outImage, outTransform, width );
            inImage += inWidth;
            inTransform += inWidth;
            outImage += outWidth;
            if constexpr ( twoLayers ) {
                outTransform += outWidth;
            }
        }
    }

    // Copies between two areas, or moves when the images are the same (overlap is the caller's mistake, but it must
    // not read freed or foreign memory).
    void copyBytes( uint8_t * to, const uint8_t * from, const size_t size, const bool sameImage )
    {
        if ( sameImage ) {
            std::memmove( to, from, size );
        }
        else {
            std::memcpy( to, from, size );
        }
    }

    // Recolours the opaque pixels of the input area (all of a single-layer input) through a 256-entry table into the
    // output colours.
    void applyTable( const norvane::Image & in, int32_t inX, int32_t inY, norvane::Image & out, int32_t outX, int32_t outY, int32_t width,
                     int32_t height, const uint8_t * table )
    {
        if ( in.empty() || out.empty() || !Verify( in, inX, inY, out, outX, outY, width, height ) ) {
            return;
        }

        const uint8_t * inImage = in.image() + offsetOf( in, inX, inY );
        const uint8_t * inTransform = in.transform() + offsetOf( in, inX, inY );
        uint8_t * outImage = out.image() + offsetOf( out, outX, outY );
        const bool opaque = in.singleLayer();

        for ( int32_t y = 0; y < height; ++y ) {
            for ( int32_t x = 0; x < width; ++x ) {
                if ( opaque || inTransform[x] == 0 ) {
                    outImage[x] = table[inImage[x]];
                }
            }
            inImage += in.width();
            inTransform += in.width();
            outImage += out.width();
        }
    }

    void setOpaquePixel( norvane::Image & image, const int64_t x, const int64_t y, const uint8_t colour )
    {
        const size_t offset = static_cast<size_t>( y ) * static_cast<size_t>( image.width() ) + static_cast<size_t>( x );
        image.image()[offset] = colour;
        image.transform()[offset] = 0;
    }

    // The transform layer a copy of the image gets: its own, or opaque for a single-layer image, whose bytes mean nothing.
    void copyTransformLayer( const norvane::Image & from, uint8_t * to, const size_t size )
    {
        if ( from.singleLayer() ) {
            std::memset( to, 0, size );
        }
        else {
            std::memcpy( to, from.transform(), size );
        }
    }

    // An area of a single-layer picture mirrored onto out: it is opaque, so every pixel is drawn.
    void copyMirrored( const uint8_t * inImage, const int32_t inWidth, uint8_t * outImage, uint8_t * outTransform, const int32_t outWidth,
                       const int32_t width, const int32_t height )
    {
        for ( int32_t y = 0; y < height; ++y ) {
            reverseCopy( inImage - width + 1, inImage + 1, outImage );
            if ( outTransform != nullptr ) {
                std::memset( outTransform, 0, static_cast<size_t>( width ) );
                outTransform += outWidth;
            }
            inImage += inWidth;
            outImage += outWidth;
        }
    }
} // namespace

namespace norvane {
    bool isValidImageSize( const int64_t width, const int64_t height )
    {
        return width > 0 && height > 0 && width <= maxImageSide && height <= maxImageSide && width * height <= maxImagePixels;
    }

    Image::Image( const int32_t width, const int32_t height )
    {
        if ( width <= 0 || height <= 0 ) {
            return;
        }
        if ( !isValidImageSize( width, height ) ) {
            ERROR_LOG( "Refused image size " << width << " x " << height );
            return;
        }
        allocate( width, height );
    }

    Image::Image( const Image & image )
    {
        if ( image.empty() ) {
            return;
        }
        allocate( image._width, image._height );
        std::memcpy( _data.get(), image.image(), pixelCount() );
        copyTransformLayer( image, transform(), pixelCount() );
    }

    Image::Image( Image && image ) noexcept
        : _width( std::exchange( image._width, 0 ) ), _height( std::exchange( image._height, 0 ) ), _data( std::move( image._data ) ),
          _singleLayer( std::exchange( image._singleLayer, false ) )
    {}

    Image & Image::operator=( const Image & image )
    {
        if ( this != &image ) {
            copy( image );
        }
        return *this;
    }

    Image & Image::operator=( Image && image ) noexcept
    {
        if ( this != &image ) {
            std::swap( _width, image._width );
            std::swap( _height, image._height );
            std::swap( _data, image._data );
        }
        return *this;
    }

    bool Image::resize( const int32_t width, const int32_t height )
    {
        if ( width == _width && height == _height ) {
            return true;
        }
        if ( width <= 0 || height <= 0 ) {
            clear();
            return true;
        }
        if ( !isValidImageSize( width, height ) ) {
            ERROR_LOG( "Refused image size " << width << " x " << height );
            clear();
            return false;
        }
        allocate( width, height );
        return true;
    }

    void Image::allocate( const int32_t width, const int32_t height )
    {
        // Allocate before touching the fields, so that a failed allocation leaves the image as it was.
        std::unique_ptr<uint8_t[]> data( new uint8_t[2 * static_cast<size_t>( width ) * static_cast<size_t>( height )] );
        _data = std::move( data );
        _width = width;
        _height = height;
    }

    void Image::clear()
    {
        _data.reset();
        _width = 0;
        _height = 0;
    }

    void Image::fill( const uint8_t colour )
    {
        if ( empty() ) {
            return;
        }
        std::memset( image(), colour, pixelCount() );
        std::memset( transform(), 0, pixelCount() );
    }

    void Image::reset()
    {
        if ( empty() ) {
            return;
        }
        std::memset( image(), 0, pixelCount() );
        std::memset( transform(), 1, pixelCount() );
    }

    void Image::copy( const Image & image )
    {
        if ( this == &image ) {
            return;
        }
        if ( image.empty() ) {
            clear();
            return;
        }

        resize( image._width, image._height );
        if ( _width != image._width || _height != image._height ) {
            // A derived image that keeps its own size takes nothing.
            return;
        }

        // Through image(): a picture that keeps its colours in foreign memory (the display) is copied as shown.
        std::memcpy( this->image(), image.image(), pixelCount() );
        copyTransformLayer( image, transform(), pixelCount() );
    }

    Sprite::Sprite( const int32_t width, const int32_t height, const int32_t x, const int32_t y ) : Image( width, height ), _x( x ), _y( y )
    {}

    Sprite::Sprite( const Image & image, const int32_t x, const int32_t y ) : Image( image ), _x( x ), _y( y ) {}

    Sprite::Sprite( const Sprite & sprite ) : Image( sprite ), _x( sprite._x ), _y( sprite._y ) {}

    Sprite::Sprite( Sprite && sprite ) noexcept
        : Image( std::move( sprite ) ), _x( std::exchange( sprite._x, 0 ) ), _y( std::exchange( sprite._y, 0 ) )
    {}

    Sprite & Sprite::operator=( const Sprite & sprite )
    {
        if ( this != &sprite ) {
            Image::operator=( sprite );
            _x = sprite._x;
            _y = sprite._y;
        }
        return *this;
    }

    Sprite & Sprite::operator=( Sprite && sprite ) noexcept
    {
        if ( this != &sprite ) {
            Image::operator=( std::move( sprite ) );
            std::swap( _x, sprite._x );
            std::swap( _y, sprite._y );
        }
        return *this;
    }

    void Sprite::setPosition( const int32_t x, const int32_t y )
    {
        _x = x;
        _y = y;
    }

    ImageRestorer::ImageRestorer( Image & image ) : ImageRestorer( image, 0, 0, image.width(), image.height() ) {}

    ImageRestorer::ImageRestorer( Image & image, const int32_t x, const int32_t y, const int32_t width, const int32_t height )
        : _image( image ), _x( x ), _y( y ), _width( width ), _height( height )
    {
        if ( _image.singleLayer() ) {
            _copy._disableTransformLayer();
        }
        _updateRoi();
        _updateImage();
    }

    ImageRestorer::~ImageRestorer()
    {
        if ( !_isRestored ) {
            Copy( _copy, 0, 0, _image, _x, _y, _width, _height );
        }
    }

    void ImageRestorer::update( const int32_t x, const int32_t y, const int32_t width, const int32_t height )
    {
        _isRestored = false;
        _x = x;
        _y = y;
        _width = width;
        _height = height;
        _updateRoi();
        _updateImage();
    }

    void ImageRestorer::restore()
    {
        _isRestored = true;
        Copy( _copy, 0, 0, _image, _x, _y, _width, _height );
    }

    void ImageRestorer::reset()
    {
        _isRestored = true;
    }

    void ImageRestorer::_updateRoi()
    {
        int64_t x = _x;
        int64_t y = _y;
        int64_t width = std::max( _width, 0 );
        int64_t height = std::max( _height, 0 );

        if ( x < 0 ) {
            width = ( width < -x ) ? 0 : width + x;
            x = 0;
        }
        if ( y < 0 ) {
            height = ( height < -y ) ? 0 : height + y;
            y = 0;
        }

        if ( x >= _image.width() || y >= _image.height() ) {
            x = 0;
            y = 0;
            width = 0;
            height = 0;
        }
        else {
            width = std::min<int64_t>( width, _image.width() - x );
            height = std::min<int64_t>( height, _image.height() - y );
        }

        _x = static_cast<int32_t>( x );
        _y = static_cast<int32_t>( y );
        _width = static_cast<int32_t>( width );
        _height = static_cast<int32_t>( height );
    }

    void ImageRestorer::_updateImage()
    {
        _copy.resize( _width, _height );
        Copy( _image, _x, _y, _copy, 0, 0, _width, _height );
    }

    void Blit( const Image & in, Image & out, const bool flip )
    {
        Blit( in, 0, 0, out, 0, 0, in.width(), in.height(), flip );
    }

    void Blit( const Image & in, Image & out, const int32_t outX, const int32_t outY, const bool flip )
    {
        Blit( in, 0, 0, out, outX, outY, in.width(), in.height(), flip );
    }

    void Blit( const Image & in, const Point & inPos, Image & out, const Point & outPos, const Size & size, const bool flip )
    {
        if ( inPos.x < 0 || inPos.y < 0 ) {
            return;
        }
        Blit( in, inPos.x, inPos.y, out, outPos.x, outPos.y, size.width, size.height, flip );
    }

    void Blit( const Image & in, int32_t inX, int32_t inY, Image & out, int32_t outX, int32_t outY, int32_t width, int32_t height,
               const bool flip )
    {
        if ( in.empty() || out.empty() ) {
            return;
        }
        // A single-layer picture is opaque: drawing it is copying it (colours only into a single-layer output).
        if ( in.singleLayer() && !flip ) {
            Copy( in, inX, inY, out, outX, outY, width, height );
            return;
        }
        if ( !Verify( in, inX, inY, out, outX, outY, width, height ) ) {
            return;
        }

        const int32_t inWidth = in.width();
        const int32_t outWidth = out.width();

        // With flip the input is its own mirror image: column inX counts from the right edge.
        const int32_t firstColumn = flip ? inWidth - 1 - inX : inX;
        const uint8_t * inImage = in.image() + offsetOf( in, firstColumn, inY );
        uint8_t * outImage = out.image() + offsetOf( out, outX, outY );

        if ( in.singleLayer() ) {
            uint8_t * outTransform = out.singleLayer() ? nullptr : out.transform() + offsetOf( out, outX, outY );
            copyMirrored( inImage, inWidth, outImage, outTransform, outWidth, width, height );
            return;
        }

        const uint8_t * inTransform = in.transform() + offsetOf( in, firstColumn, inY );

        if ( out.singleLayer() ) {
            if ( flip ) {
                blitRows<false, true>( inImage, inTransform, inWidth, outImage, nullptr, outWidth, width, height );
            }
            else {
                blitRows<false, false>( inImage, inTransform, inWidth, outImage, nullptr, outWidth, width, height );
            }
            return;
        }

        uint8_t * outTransform = out.transform() + offsetOf( out, outX, outY );
        if ( flip ) {
            blitRows<true, true>( inImage, inTransform, inWidth, outImage, outTransform, outWidth, width, height );
        }
        else {
            blitRows<true, false>( inImage, inTransform, inWidth, outImage, outTransform, outWidth, width, height );
        }
    }

    void Copy( const Image & in, int32_t inX, int32_t inY, Image & out, int32_t outX, int32_t outY, int32_t width, int32_t height )
    {
        if ( in.empty() || out.empty() || !Verify( in, inX, inY, out, outX, outY, width, height ) ) {
            return;
        }

        const bool sameImage = ( &in == &out );
        const size_t inWidth = static_cast<size_t>( in.width() );
        const size_t outWidth = static_cast<size_t>( out.width() );
        const size_t rowSize = static_cast<size_t>( width );

        const uint8_t * inImage = in.image() + offsetOf( in, inX, inY );
        uint8_t * outImage = out.image() + offsetOf( out, outX, outY );

        // Whole rows on both sides lie back to back: one block per layer.
        const bool contiguous = ( rowSize == inWidth && rowSize == outWidth );
        const size_t blockSize = contiguous ? rowSize * static_cast<size_t>( height ) : rowSize;
        const int32_t blocks = contiguous ? 1 : height;

        for ( int32_t i = 0; i < blocks; ++i ) {
            copyBytes( outImage + i * outWidth, inImage + i * inWidth, blockSize, sameImage );
        }

        if ( out.singleLayer() ) {
            return;
        }

        uint8_t * outTransform = out.transform() + offsetOf( out, outX, outY );
        if ( in.singleLayer() ) {
            for ( int32_t i = 0; i < blocks; ++i ) {
                std::memset( outTransform + i * outWidth, 0, blockSize );
            }
            return;
        }

        const uint8_t * inTransform = in.transform() + offsetOf( in, inX, inY );
        for ( int32_t i = 0; i < blocks; ++i ) {
            copyBytes( outTransform + i * outWidth, inTransform + i * inWidth, blockSize, sameImage );
        }
    }

    void Copy( const Image & in, Image & out )
    {
        if ( &in == &out ) {
            return;
        }
        out.resize( in.width(), in.height() );
        Copy( in, 0, 0, out, 0, 0, in.width(), in.height() );
    }

    void AlphaBlit( const Image & in, Image & out, const uint8_t alpha, const bool flip )
    {
        AlphaBlit( in, 0, 0, out, 0, 0, in.width(), in.height(), alpha, flip );
    }

    void AlphaBlit( const Image & in, Image & out, const int32_t outX, const int32_t outY, const uint8_t alpha, const bool flip )
    {
        AlphaBlit( in, 0, 0, out, outX, outY, in.width(), in.height(), alpha, flip );
    }

    void AlphaBlit( const Image & in, int32_t inX, int32_t inY, Image & out, int32_t outX, int32_t outY, int32_t width, int32_t height,
                    const uint8_t alpha, const bool flip )
    {
        if ( alpha == 0 ) {
            return;
        }
        if ( alpha == 255 ) {
            Blit( in, inX, inY, out, outX, outY, width, height, flip );
            return;
        }
        if ( in.empty() || out.empty() || !Verify( in, inX, inY, out, outX, outY, width, height ) ) {
            return;
        }

        const uint8_t * palette = getGamePalette();
        const uint8_t * cache = nearestColourCache();
        const uint32_t inAlpha = alpha;
        const uint32_t outAlpha = 255 - inAlpha;

        const int32_t firstColumn = flip ? in.width() - 1 - inX : inX;
        const int32_t step = flip ? -1 : 1;
        const uint8_t * inImage = in.image() + offsetOf( in, firstColumn, inY );
        const uint8_t * inTransform = in.transform() + offsetOf( in, firstColumn, inY );
        uint8_t * outImage = out.image() + offsetOf( out, outX, outY );
        const bool opaque = in.singleLayer();

        for ( int32_t y = 0; y < height; ++y ) {
            for ( int32_t x = 0; x < width; ++x ) {
                const uint8_t transform = opaque ? 0 : inTransform[x * step];
                if ( transform == 1 || transform > 15 ) {
                    continue;
                }
                const uint8_t below = outImage[x];
                const uint8_t colour = ( transform == 0 ) ? inImage[x * step] : transformTable[transform][below];

                const uint8_t * source = palette + 3 * colour;
                const uint8_t * destination = palette + 3 * below;
                const uint32_t red = ( source[0] * inAlpha + destination[0] * outAlpha ) / 255;
                const uint32_t green = ( source[1] * inAlpha + destination[1] * outAlpha ) / 255;
                const uint32_t blue = ( source[2] * inAlpha + destination[2] * outAlpha ) / 255;
                outImage[x] = cachedColourId( cache, red, green, blue );
            }
            inImage += in.width();
            inTransform += in.width();
            outImage += out.width();
        }
    }

    bool FitToRoi( const Image & in, Point & inPos, const Image & out, Point & outPos, Size & size, const Rect & roi )
    {
        if ( out.empty() || roi.width < 1 || roi.height < 1 || roi.x < 0 || roi.y < 0 ) {
            return false;
        }
        if ( static_cast<int64_t>( roi.x ) + roi.width > out.width() || static_cast<int64_t>( roi.y ) + roi.height > out.height() ) {
            return false;
        }

        if ( in.empty() || size.width < 1 || size.height < 1 || inPos.x < 0 || inPos.y < 0 || inPos.x > in.width() ||
             inPos.y > in.height() ) {
            return false;
        }

        Area area{ inPos.x,    inPos.y,    static_cast<int64_t>( outPos.x ) - roi.x, static_cast<int64_t>( outPos.y ) - roi.y,
                   size.width, size.height };
        if ( !clipToBoth( area, in.width(), in.height(), roi.width, roi.height ) ) {
            return false;
        }

        inPos = { static_cast<int32_t>( area.inX ), static_cast<int32_t>( area.inY ) };
        outPos = { static_cast<int32_t>( area.outX + roi.x ), static_cast<int32_t>( area.outY + roi.y ) };
        size = { static_cast<int32_t>( area.width ), static_cast<int32_t>( area.height ) };
        return true;
    }

    void ApplyPalette( Image & image, const std::vector<uint8_t> & palette )
    {
        ApplyPalette( image, 0, 0, image, 0, 0, image.width(), image.height(), palette );
    }

    void ApplyPalette( const Image & in, Image & out, const std::vector<uint8_t> & palette )
    {
        ApplyPalette( in, 0, 0, out, 0, 0, in.width(), in.height(), palette );
    }

    void ApplyPalette( const Image & in, const int32_t inX, const int32_t inY, Image & out, const int32_t outX, const int32_t outY,
                       const int32_t width, const int32_t height, const std::vector<uint8_t> & palette )
    {
        if ( palette.size() != 256 ) {
            return;
        }
        applyTable( in, inX, inY, out, outX, outY, width, height, palette.data() );
    }

    void ApplyPalette( Image & image, const uint8_t row )
    {
        ApplyPalette( image, 0, 0, image, 0, 0, image.width(), image.height(), row );
    }

    void ApplyPalette( const Image & in, Image & out, const uint8_t row )
    {
        ApplyPalette( in, 0, 0, out, 0, 0, in.width(), in.height(), row );
    }

    void ApplyPalette( const Image & in, const int32_t inX, const int32_t inY, Image & out, const int32_t outX, const int32_t outY,
                       const int32_t width, const int32_t height, const uint8_t row )
    {
        if ( row > 15 ) {
            return;
        }
        applyTable( in, inX, inY, out, outX, outY, width, height, transformTable[row] );
    }

    void ApplyAlpha( const Image & in, Image & out, const uint8_t alpha )
    {
        ApplyAlpha( in, 0, 0, out, 0, 0, in.width(), in.height(), alpha );
    }

    void ApplyAlpha( const Image & in, const int32_t inX, const int32_t inY, Image & out, const int32_t outX, const int32_t outY,
                     const int32_t width, const int32_t height, const uint8_t alpha )
    {
        const uint8_t * palette = getGamePalette();
        const uint8_t * cache = nearestColourCache();

        uint8_t table[256];
        for ( uint32_t i = 0; i < 256; ++i ) {
            const uint8_t * colour = palette + 3 * i;
            table[i] = cachedColourId( cache, colour[0] * alpha / 255U, colour[1] * alpha / 255U, colour[2] * alpha / 255U );
        }
        applyTable( in, inX, inY, out, outX, outY, width, height, table );
    }

    void ApplyTransform( Image & image, int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t row )
    {
        if ( row > 15 || !clipToImage( image, x, y, width, height ) ) {
            return;
        }

        const uint8_t * table = transformTable[row];
        uint8_t * imageRow = image.image() + offsetOf( image, x, y );
        const uint8_t * transformRow = image.transform() + offsetOf( image, x, y );
        const bool everyPixel = image.singleLayer();

        for ( int32_t j = 0; j < height; ++j ) {
            for ( int32_t i = 0; i < width; ++i ) {
                if ( everyPixel || transformRow[i] == 0 ) {
                    imageRow[i] = table[imageRow[i]];
                }
            }
            imageRow += image.width();
            transformRow += image.width();
        }
    }

    void ReplaceColorId( Image & image, const uint8_t oldColour, const uint8_t newColour )
    {
        if ( image.empty() ) {
            return;
        }
        uint8_t * data = image.image();
        std::replace( data, data + offsetOf( image, 0, image.height() ), oldColour, newColour );
    }

    void ReplaceColorIdByTransformId( Image & image, const uint8_t colour, const uint8_t transformValue )
    {
        if ( image.empty() || image.singleLayer() || transformValue > 15 ) {
            return;
        }

        const uint8_t * data = image.image();
        uint8_t * transform = image.transform();
        const size_t size = offsetOf( image, 0, image.height() );
        for ( size_t i = 0; i < size; ++i ) {
            if ( transform[i] == 0 && data[i] == colour ) {
                transform[i] = transformValue;
            }
        }
    }

    void AddTransparency( Image & image, const uint8_t colour )
    {
        ReplaceColorIdByTransformId( image, colour, 1 );
    }

    void CopyTransformLayer( const Image & in, Image & out )
    {
        if ( in.empty() || out.empty() || in.singleLayer() || out.singleLayer() || in.width() != out.width() ||
             in.height() != out.height() || &in == &out ) {
            return;
        }
        std::memcpy( out.transform(), in.transform(), offsetOf( in, 0, in.height() ) );
    }

    void Fill( Image & image, int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t colour )
    {
        if ( !clipToImage( image, x, y, width, height ) ) {
            return;
        }
        if ( width == image.width() && height == image.height() ) {
            image.fill( colour );
            return;
        }

        uint8_t * imageRow = image.image() + offsetOf( image, x, y );
        uint8_t * transformRow = image.transform() + offsetOf( image, x, y );
        if ( width == image.width() ) {
            const size_t size = offsetOf( image, 0, height );
            std::memset( imageRow, colour, size );
            std::memset( transformRow, 0, size );
            return;
        }
        for ( int32_t j = 0; j < height; ++j ) {
            std::memset( imageRow, colour, static_cast<size_t>( width ) );
            std::memset( transformRow, 0, static_cast<size_t>( width ) );
            imageRow += image.width();
            transformRow += image.width();
        }
    }

    void FillTransform( Image & image, int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t transformValue )
    {
        if ( transformValue > 15 || !clipToImage( image, x, y, width, height ) ) {
            return;
        }

        uint8_t * imageRow = image.image() + offsetOf( image, x, y );
        uint8_t * transformRow = image.transform() + offsetOf( image, x, y );
        for ( int32_t j = 0; j < height; ++j ) {
            std::memset( imageRow, 0, static_cast<size_t>( width ) );
            std::memset( transformRow, transformValue, static_cast<size_t>( width ) );
            imageRow += image.width();
            transformRow += image.width();
        }
    }

    void SetPixel( Image & image, const int32_t x, const int32_t y, const uint8_t colour )
    {
        if ( x >= 0 && y >= 0 && x < image.width() && y < image.height() ) {
            setOpaquePixel( image, x, y, colour );
        }
    }

    void SetPixel( Image & image, const std::vector<Point> & points, const uint8_t colour )
    {
        for ( const Point & point : points ) {
            SetPixel( image, point.x, point.y, colour );
        }
    }

    void SetTransformPixel( Image & image, const int32_t x, const int32_t y, const uint8_t transformValue )
    {
        if ( transformValue > 15 || x < 0 || y < 0 || x >= image.width() || y >= image.height() ) {
            return;
        }
        const size_t offset = offsetOf( image, x, y );
        image.image()[offset] = 0;
        image.transform()[offset] = transformValue;
    }

    void DrawLine( Image & image, const Point & start, const Point & end, const uint8_t colour, const Rect & roi )
    {
        if ( image.empty() ) {
            return;
        }

        int64_t left = 0;
        int64_t top = 0;
        int64_t right = image.width();
        int64_t bottom = image.height();
        if ( roi.width >= 1 && roi.height >= 1 ) {
            left = std::max<int64_t>( roi.x, 0 );
            top = std::max<int64_t>( roi.y, 0 );
            right = std::min<int64_t>( static_cast<int64_t>( roi.x ) + roi.width, image.width() );
            bottom = std::min<int64_t>( static_cast<int64_t>( roi.y ) + roi.height, image.height() );
        }
        if ( left >= image.width() || top >= image.height() ) {
            return;
        }

        const auto plot = [&]( const int64_t x, const int64_t y ) {
            if ( x >= left && x < right && y >= top && y < bottom ) {
                setOpaquePixel( image, x, y, colour );
            }
        };

        const int64_t dx = std::abs( static_cast<int64_t>( end.x ) - start.x );
        const int64_t dy = std::abs( static_cast<int64_t>( end.y ) - start.y );
        int64_t x = start.x;
        int64_t y = start.y;

        if ( dy >= dx ) {
            int64_t error = dy / 2;
            for ( int64_t i = 0; i <= dy; ++i ) {
                plot( x, y );
                error -= dx;
                if ( error < 0 ) {
                    x += ( x < end.x ) ? 1 : -1;
                    error += dy;
                }
                y += ( y < end.y ) ? 1 : -1;
            }
            return;
        }

        int64_t error = dx / 2;
        for ( int64_t i = 0; i <= dx; ++i ) {
            plot( x, y );
            error -= dy;
            if ( error < 0 ) {
                y += ( y < end.y ) ? 1 : -1;
                error += dx;
            }
            x += ( x < end.x ) ? 1 : -1;
        }
    }

    void DrawRect( Image & image, const Rect & rect, const uint8_t colour )
    {
        if ( rect.width < 1 || rect.height < 1 ) {
            return;
        }

        // The edges may reach past the int range; every line is straight, so an end point moved to just outside the
        // image still draws the same pixels (and no more steps than the image is long).
        const auto column = [&image]( const int64_t x ) { return static_cast<int32_t>( std::clamp<int64_t>( x, -1, image.width() ) ); };
        const auto row = [&image]( const int64_t y ) { return static_cast<int32_t>( std::clamp<int64_t>( y, -1, image.height() ) ); };
        const int32_t left = column( rect.x );
        const int32_t top = row( rect.y );
        const int32_t right = column( int64_t{ rect.x } + rect.width );
        const int32_t bottom = row( int64_t{ rect.y } + rect.height );
        const int32_t lastColumn = column( int64_t{ rect.x } + rect.width - 1 );
        const int32_t lastRow = row( int64_t{ rect.y } + rect.height - 1 );
        DrawLine( image, { left, top }, { right, top }, colour, rect );
        DrawLine( image, { left, top }, { left, bottom }, colour, rect );
        DrawLine( image, { lastColumn, top }, { lastColumn, bottom }, colour, rect );
        DrawLine( image, { left, lastRow }, { right, lastRow }, colour, rect );
    }

    void DrawBorder( Image & image, const uint8_t colour, const uint32_t skipFactor )
    {
        if ( image.empty() || image.width() < 2 || image.height() < 2 ) {
            return;
        }

        const int32_t width = image.width();
        const int32_t height = image.height();

        if ( skipFactor < 2 ) {
            Fill( image, 0, 0, width, 1, colour );
            Fill( image, 0, height - 1, width, 1, colour );
            for ( int32_t y = 1; y < height - 1; ++y ) {
                setOpaquePixel( image, 0, y, colour );
                setOpaquePixel( image, width - 1, y, colour );
            }
            return;
        }

        // The count runs on around the corners, so the gaps stay evenly spaced along the whole frame.
        uint32_t counter = 0;
        const auto visit = [&]( const int32_t x, const int32_t y ) {
            if ( counter % skipFactor != 0 || counter == 0 ) {
                setOpaquePixel( image, x, y, colour );
            }
            ++counter;
        };

        for ( int32_t x = 0; x < width; ++x ) {
            visit( x, 0 );
        }
        for ( int32_t y = 1; y < height - 1; ++y ) {
            visit( width - 1, y );
        }
        for ( int32_t x = width - 1; x >= 0; --x ) {
            visit( x, height - 1 );
        }
        for ( int32_t y = height - 2; y >= 1; --y ) {
            visit( 0, y );
        }
    }

    uint8_t GetColorId( const uint8_t red, const uint8_t green, const uint8_t blue )
    {
        return GetPALColorId( red >> 2, green >> 2, blue >> 2 );
    }

    uint8_t GetPALColorId( const uint8_t red, const uint8_t green, const uint8_t blue )
    {
        const auto clamp = []( const uint8_t value ) { return std::min<uint32_t>( value, 63 ); };
        return cachedColourId( nearestColourCache(), clamp( red ), clamp( green ), clamp( blue ) );
    }

    void forgetNearestColourCache()
    {
        std::vector<uint8_t>().swap( nearestColourStore() );
    }

    // Every process that draws fills the table once: a quarter of a million entries of a search over the palette.
    // The loop reads the palette and its own fixed-size arrays and writes the table through one bounded copy per row,
    // and the sanitizers' and the fuzzer's checks of those accesses made it ten times slower in checked builds, where
    // it took a third of the time of a short drawing test. Its callers' accesses to the table stay checked. It calls
    // no library templates: they are instrumented, and a call into them from here is not inlined.
    NORVANE_UNCHECKED void fillNearestColourTable( const uint8_t * palette, uint8_t * table )
    {
        // The candidates are the colours the cycling-free row leaves, each once and in the order it first appears
        // there: as the search keeps the earlier of two equal distances, dropping repeats changes no entry.
        std::vector<uint8_t> candidates;
        bool seen[256] = {};
        for ( const uint8_t id : transformTable[15] ) {
            if ( !seen[id] ) {
                seen[id] = true;
                candidates.push_back( id );
            }
        }

        // For one green and blue pair, all 64 reds are searched together: the green and blue distance of a candidate
        // is shared and the inner loop over red runs without branches. A candidate whose shared part alone is beyond
        // the worst red's best distance so far cannot come closer for any red, and is passed over.
        int32_t best[64];
        uint8_t bestId[64];
        for ( int32_t blue = 0; blue < 64; ++blue ) {
            for ( int32_t green = 0; green < 64; ++green ) {
                for ( int32_t red = 0; red < 64; ++red ) {
                    best[red] = 195075;
                    bestId[red] = 0;
                }
                int32_t worst = 195075;

                for ( const uint8_t id : candidates ) {
                    const int32_t candidateRed = palette[3 * id];
                    const int32_t greenDistance = palette[3 * id + 1] - green;
                    const int32_t blueDistance = palette[3 * id + 2] - blue;
                    const int32_t shared = greenDistance * greenDistance + blueDistance * blueDistance;
                    if ( shared > worst ) {
                        continue;
                    }

                    int32_t newWorst = 0;
                    for ( int32_t red = 0; red < 64; ++red ) {
                        const int32_t redDistance = candidateRed - red;
                        const int32_t distance = shared + redDistance * redDistance;
                        const bool closer = distance < best[red];
                        best[red] = closer ? distance : best[red];
                        bestId[red] = closer ? id : bestId[red];
                        newWorst = best[red] > newWorst ? best[red] : newWorst;
                    }
                    worst = newWorst;
                }

                std::memcpy( table + 64 * green + 4096 * blue, bestId, 64 );
            }
        }
    }
} // namespace norvane
