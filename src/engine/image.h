// 8-bit pictures and the operations that draw them into each other.
//
// An Image owns one buffer: an image layer of palette indices, row after row
// without padding, followed directly by a transform layer of the same size that
// says how each pixel combines with what lies below it when drawn: 0 draws the
// pixel, 1 leaves the destination alone, 2 to 15 recolour the destination through
// that row of transformTable (shadows, glows, tints). A single-layer image (the
// display, finished off-screen pictures) is a plain 8-bit picture: drawing into it
// writes colours only, and every operation that reads it takes it as opaque
// everywhere. Its transform bytes are never read: nothing is bound to write them
// (a crop or a restorer's copy leaves them as allocated), so they may hold
// anything. The image layer is always reached through the virtual image(), so that
// a derived class may keep it in foreign memory; the transform layer is always the
// image's own.
//
// Sizes: both sides are above 0 or the image is empty (0 x 0). Sizes beyond
// maxImageSide per side or maxImagePixels in total are refused with an error
// line and give an empty image; nothing on any screen of the game comes close.
//
// The drawing functions never fail: empty images, sizes below 1, areas outside
// an image, colour tables that do not have 256 entries and transform rows above
// 15 leave every image unchanged. A Sprite passed to them is a plain image: its
// offset is ignored. Transform values above 15 found in a transform layer are
// treated as transparent, so no lookup ever leaves its table.
//
// Colour arithmetic works on the game palette's 6-bit components. The nearest
// colour cache behind GetColorId, GetPALColorId, AlphaBlit and ApplyAlpha is
// built from the game palette of the moment it is first used and then kept, so
// the data set's palette must be set before the first lookup.
//
// Everything here belongs to the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "math_base.h"

namespace norvane {
    // The largest picture the program ever makes: far beyond any screen, small enough that a damaged size can never
    // ask for gigabytes.
    constexpr int32_t maxImageSide = 16384;
    constexpr int64_t maxImagePixels = int64_t{ 1 } << 26;

    // Whether an image of this size can exist (both sides above 0 and within the limits above).
    bool isValidImageSize( int64_t width, int64_t height );

    // Recolour rows: row = transform value, column = destination colour index, entry = new colour index.
    extern const uint8_t transformTable[16][256];

    class Image
    {
    public:
        Image() = default;
        Image( int32_t width, int32_t height );
        // Always a two-layer image; a copy of a single-layer image is opaque.
        Image( const Image & image );
        Image( Image && image ) noexcept;

        virtual ~Image() = default;

        Image & operator=( const Image & image );
        Image & operator=( Image && image ) noexcept;

        // The same size keeps the buffer and its pixels; any other size gives an uninitialised buffer. False when the
        // size is refused (the image is then empty); a size below 1 empties the image as asked.
        virtual bool resize( int32_t width, int32_t height );

        virtual uint8_t * image() { return _data.get(); }

        virtual const uint8_t * image() const { return _data.get(); }

        uint8_t * transform() { return _data ? _data.get() + pixelCount() : nullptr; }

        const uint8_t * transform() const { return _data ? _data.get() + pixelCount() : nullptr; }

        int32_t width() const { return _width; }

        int32_t height() const { return _height; }

        bool empty() const { return !_data; }

        bool singleLayer() const { return _singleLayer; }

        // Makes this a single-layer picture for good.
        void _disableTransformLayer() { _singleLayer = true; }

        void clear();

        // Every pixel the colour, opaque.
        void fill( uint8_t colour );

        // Every pixel colour 0, transparent.
        void reset();

        // Both layers of the source (an opaque transform layer from a single-layer source); the single-layer flag of this
        // image stays as it is.
        void copy( const Image & image );

    private:
        size_t pixelCount() const { return static_cast<size_t>( _width ) * static_cast<size_t>( _height ); }

        void allocate( int32_t width, int32_t height );

        int32_t _width{ 0 };
        int32_t _height{ 0 };
        std::unique_ptr<uint8_t[]> _data;
        bool _singleLayer{ false };
    };

    // An image with a drawing offset: where its top-left pixel lies relative to the point the caller places it at.
    class Sprite : public Image
    {
    public:
        Sprite() = default;
        Sprite( int32_t width, int32_t height, int32_t x = 0, int32_t y = 0 );
        Sprite( const Image & image, int32_t x = 0, int32_t y = 0 );
        Sprite( const Sprite & sprite );
        Sprite( Sprite && sprite ) noexcept;

        ~Sprite() override = default;

        Sprite & operator=( const Sprite & sprite );
        Sprite & operator=( Sprite && sprite ) noexcept;

        int32_t x() const { return _x; }

        int32_t y() const { return _y; }

        virtual void setPosition( int32_t x, int32_t y );

    private:
        int32_t _x{ 0 };
        int32_t _y{ 0 };
    };

    // Saves an area of an image and writes it back when destroyed, unless restored or reset before. The target must
    // outlive the restorer. The area is clipped to the target when captured.
    class ImageRestorer
    {
    public:
        explicit ImageRestorer( Image & image );
        ImageRestorer( Image & image, int32_t x, int32_t y, int32_t width, int32_t height );

        ImageRestorer( const ImageRestorer & ) = delete;
        ImageRestorer & operator=( const ImageRestorer & ) = delete;

        ~ImageRestorer();

        // Captures a new area (a moved sprite's background, for example).
        void update( int32_t x, int32_t y, int32_t width, int32_t height );

        int32_t x() const { return _x; }

        int32_t y() const { return _y; }

        int32_t width() const { return _width; }

        int32_t height() const { return _height; }

        Rect rect() const { return { _x, _y, _width, _height }; }

        bool isRestored() const { return _isRestored; }

        // Writes the saved pixels back (again, if called twice).
        void restore();

        // Drops the saved pixels: nothing is written back at destruction.
        void reset();

    private:
        void _updateRoi();
        void _updateImage();

        Image & _image;
        Image _copy;
        int32_t _x{ 0 };
        int32_t _y{ 0 };
        int32_t _width{ 0 };
        int32_t _height{ 0 };
        bool _isRestored{ false };
    };

    // Draws an area of in onto out honouring in's transform layer (a single-layer in is opaque: the area is copied, its
    // colours mirrored with flip). With flip the input is taken as its own horizontal mirror image; clipping comes
    // first, so inX counts from in's right edge. Negative input positions draw nothing.
    void Blit( const Image & in, int32_t inX, int32_t inY, Image & out, int32_t outX, int32_t outY, int32_t width, int32_t height,
               bool flip = false );
    void Blit( const Image & in, const Point & inPos, Image & out, const Point & outPos, const Size & size, bool flip = false );
    void Blit( const Image & in, Image & out, int32_t outX, int32_t outY, bool flip = false );
    void Blit( const Image & in, Image & out, bool flip = false );

    // Copies an area verbatim: into a single-layer image colours only; from a single-layer image colours and an opaque
    // transform; otherwise both layers. in and out must not be the same image with overlapping areas.
    void Copy( const Image & in, int32_t inX, int32_t inY, Image & out, int32_t outX, int32_t outY, int32_t width, int32_t height );

    // Resizes out to in's size (an empty in empties out), then copies the whole of in.
    void Copy( const Image & in, Image & out );

    // Blends an area onto out's colours: alpha 0 draws nothing, 255 is Blit. out's transform layer is not touched.
    void AlphaBlit( const Image & in, int32_t inX, int32_t inY, Image & out, int32_t outX, int32_t outY, int32_t width, int32_t height,
                    uint8_t alpha, bool flip = false );
    void AlphaBlit( const Image & in, Image & out, int32_t outX, int32_t outY, uint8_t alpha, bool flip = false );
    void AlphaBlit( const Image & in, Image & out, uint8_t alpha, bool flip = false );

    // Clips the positions and size of a coming blit to a rectangle of out, which must lie inside out. False when
    // nothing is left; the three values must then not be used.
    bool FitToRoi( const Image & in, Point & inPos, const Image & out, Point & outPos, Size & size, const Rect & roi );

    // Recolours the opaque pixels of in (every pixel of a single-layer in) through a 256-entry table into out's colours.
    void ApplyPalette( Image & image, const std::vector<uint8_t> & palette );
    void ApplyPalette( const Image & in, Image & out, const std::vector<uint8_t> & palette );
    void ApplyPalette( const Image & in, int32_t inX, int32_t inY, Image & out, int32_t outX, int32_t outY, int32_t width, int32_t height,
                       const std::vector<uint8_t> & palette );

    // The same through a row of transformTable.
    void ApplyPalette( Image & image, uint8_t row );
    void ApplyPalette( const Image & in, Image & out, uint8_t row );
    void ApplyPalette( const Image & in, int32_t inX, int32_t inY, Image & out, int32_t outX, int32_t outY, int32_t width, int32_t height,
                       uint8_t row );

    // Scales the brightness of in's opaque pixels by alpha / 255 into out's colours.
    void ApplyAlpha( const Image & in, int32_t inX, int32_t inY, Image & out, int32_t outX, int32_t outY, int32_t width, int32_t height,
                     uint8_t alpha );
    void ApplyAlpha( const Image & in, Image & out, uint8_t alpha );

    // Recolours an area in place through a row of transformTable: every pixel of a single-layer image, only the opaque
    // ones of a two-layer image.
    void ApplyTransform( Image & image, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t row );

    void ReplaceColorId( Image & image, uint8_t oldColour, uint8_t newColour );

    // Opaque pixels of the colour get the transform value and keep their colour. A single-layer image has no transform
    // layer to change: nothing happens.
    void ReplaceColorIdByTransformId( Image & image, uint8_t colour, uint8_t transformValue );

    // Opaque pixels of the colour become transparent (not in a single-layer image, as above).
    void AddTransparency( Image & image, uint8_t colour );

    // The whole transform layer, when both images are two-layer and of the same size.
    void CopyTransformLayer( const Image & in, Image & out );

    // Colour and an opaque transform over the clipped area.
    void Fill( Image & image, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t colour );

    // Colour 0 and the transform value over the clipped area.
    void FillTransform( Image & image, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t transformValue );

    void SetPixel( Image & image, int32_t x, int32_t y, uint8_t colour );
    void SetPixel( Image & image, const std::vector<Point> & points, uint8_t colour );
    void SetTransformPixel( Image & image, int32_t x, int32_t y, uint8_t transformValue );

    // A one-pixel line with both end points, drawn only inside roi and the image (a roi without area means the whole
    // image).
    void DrawLine( Image & image, const Point & start, const Point & end, uint8_t colour, const Rect & roi = Rect() );

    // The border pixels of rect that lie in the image.
    void DrawRect( Image & image, const Rect & rect, uint8_t colour );

    // A frame along the edges of the whole image; skipFactor 2 or more leaves every skipFactor-th pixel of the
    // clockwise walk from the top-left corner out.
    void DrawBorder( Image & image, uint8_t colour, uint32_t skipFactor = 0 );

    // The palette index nearest to an 8-bit colour.
    uint8_t GetColorId( uint8_t red, uint8_t green, uint8_t blue );

    // The palette index nearest to a colour of 6-bit components (larger values count as 63). Ties go to the lower
    // index; the colour-cycling indices are never returned.
    uint8_t GetPALColorId( uint8_t red, uint8_t green, uint8_t blue );

    // The nearest-colour table of a palette of 768 bytes (6-bit components) into 262,144 entries, entry
    // red + 64 x green + 4096 x blue. The cache behind GetPALColorId is this table of the game palette at first use.
    void fillNearestColourTable( const uint8_t * palette, uint8_t * table );

    // Drops the cache, so that the next lookup builds it from the game palette of that moment. For tests, which run
    // with palettes of their own one after another in one process; the game never calls it.
    void forgetNearestColourCache();
} // namespace norvane
