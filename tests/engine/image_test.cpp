/*
 * Pins down how Image and Sprite own, copy and move their colour and transform layers, how
 * ImageRestorer saves and writes back an area, and what the transform table holds. Most tests
 * build a tiny image from literal bytes, run one operation and compare both layers byte by byte.
 * The single-layer flag runs through many of them: while it is set, the transform bytes still
 * exist but mean nothing, and each way of copying, moving or restoring treats it by its own rule.
 * The table tests compare chosen entries and whole rows with fixed values and with the PAL
 * palettes.
 */
#include "image.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_image.h"
#include "pal.h"

using kit::imageLayer;
using kit::makeImage;
using kit::makeUniformImage;
using kit::transformLayer;
using norvane::Image;
using norvane::ImageRestorer;
using norvane::Sprite;

namespace {
    using Bytes = std::vector<uint8_t>;

    // An image whose colours live in memory it does not own, the way the screen keeps them.
    class ForeignLayerImage : public Image
    {
    public:
        // The base constructor allocates layers of its own as well. Only the colours are
        // redirected by the overrides below; the transform bytes remain in the base. Virtual calls
        // made during base construction do not reach the overrides, so _foreign is not used before
        // it exists.
        ForeignLayerImage( const int32_t width, const int32_t height )
            : Image( width, height ), _foreign( static_cast<size_t>( width ) * static_cast<size_t>( height ) )
        {}

        uint8_t * image() override { return _foreign.data(); }

        const uint8_t * image() const override { return _foreign.data(); }

        Bytes & foreign() { return _foreign; }

    private:
        // Sized once in the constructor and not by resize, so width x height has to stay the same
        // for the overrides to cover every pixel.
        Bytes _foreign;
    };
} // namespace

TEST( Image, SizesBelowOneGiveAnEmptyImage )
{
    struct Case
    {
        int32_t width;
        int32_t height;
    };
    // One side below one is enough to make the image empty, and then both sides are reported as 0:
    // 10 x -1 does not keep its width of 10.
    const Case cases[] = { { 0, 10 }, { 10, -1 }, { -3, -3 }, { 0, 0 } };

    for ( const Case & c : cases ) {
        const Image image( c.width, c.height );
        EXPECT_TRUE( image.empty() ) << c.width << " x " << c.height;
        EXPECT_EQ( image.width(), 0 );
        EXPECT_EQ( image.height(), 0 );
        EXPECT_EQ( image.image(), nullptr );
        EXPECT_EQ( image.transform(), nullptr );
    }

    Image image( 4, 4 );
    image.resize( 0, 0 );
    EXPECT_TRUE( image.empty() );
    EXPECT_EQ( image.width(), 0 );
}

TEST( Image, SizesBeyondAnyScreenAreRefusedWithAnErrorLine )
{
    struct Case
    {
        int64_t width;
        int64_t height;
        bool valid;
    };
    // The second row is the largest legal width with as many rows as the pixel limit allows. 8193
    // x 8192 has two legal sides but too many pixels, and the sides of 2^31 would not fit into
    // int32_t, which is why the check is fed with int64_t.
    const Case cases[] = {
        { 1, 1, true },
        { norvane::maxImageSide, norvane::maxImagePixels / norvane::maxImageSide, true },
        { norvane::maxImageSide + 1, 1, false },
        { 1, norvane::maxImageSide + 1, false },
        { 8193, 8192, false },
        { int64_t{ 1 } << 31, int64_t{ 1 } << 31, false },
        { 0, 5, false },
        { -1, -1, false },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( norvane::isValidImageSize( c.width, c.height ), c.valid ) << c.width << " x " << c.height;
    }

    // Capturing has to begin before the two refused images are made, because the error lines are
    // written during construction and resize.
    testing::internal::CaptureStderr();
    const Image refused( 10000, 10000 );
    Image resized( 2, 2 );
    // A refused resize does not keep the old 2 x 2 pixels: the image is empty afterwards.
    resized.resize( 1, norvane::maxImageSide + 1 );
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_TRUE( refused.empty() );
    EXPECT_TRUE( resized.empty() );
    EXPECT_NE( log.find( "Refused image size 10000 x 10000" ), std::string::npos ) << log;
    EXPECT_NE( log.find( "Refused image size 1 x 16385" ), std::string::npos ) << log;
}

TEST( Image, ResizeToTheSameSizeKeepsThePixels )
{
    Image image = makeImage( 2, 2, { 1, 2, 3, 4 }, { 0, 1, 2, 3 } );
    const uint8_t * buffer = image.image();

    image.resize( 2, 2 );
    // The same pointer proves that nothing was reallocated, so a pointer taken before such a
    // resize is still valid after it.
    EXPECT_EQ( image.image(), buffer );
    EXPECT_EQ( imageLayer( image ), ( Bytes{ 1, 2, 3, 4 } ) );
    EXPECT_EQ( transformLayer( image ), ( Bytes{ 0, 1, 2, 3 } ) );

    image._disableTransformLayer();
    image.resize( 3, 1 );
    EXPECT_EQ( image.width(), 3 );
    EXPECT_EQ( image.height(), 1 );
    // A resize to a different size replaces the pixels but keeps the single-layer flag.
    EXPECT_TRUE( image.singleLayer() );
}

TEST( Image, FillMakesOpaqueAndResetMakesTransparent )
{
    Image image( 2, 2 );
    image._disableTransformLayer();

    // Even with the flag set, fill and reset write both layers: fill sets the transforms to 0,
    // reset sets them to 1 and the colours to 0.
    image.fill( 7 );
    EXPECT_EQ( imageLayer( image ), ( Bytes{ 7, 7, 7, 7 } ) );
    EXPECT_EQ( transformLayer( image ), ( Bytes{ 0, 0, 0, 0 } ) );

    image.reset();
    EXPECT_EQ( imageLayer( image ), ( Bytes{ 0, 0, 0, 0 } ) );
    EXPECT_EQ( transformLayer( image ), ( Bytes{ 1, 1, 1, 1 } ) );

    Image empty;
    // Both calls have to do nothing on an image without pixels, whose layer pointers are null.
    empty.fill( 3 );
    empty.reset();
    EXPECT_TRUE( empty.empty() );
}

TEST( Image, CopiesAreTwoLayerAndOpaqueWhereTheSourceIsSingleLayer )
{
    // The transform bytes of a single-layer picture mean nothing: its copy is opaque.
    Image source = makeImage( 2, 1, { 5, 6 }, { 1, 9 } );
    source._disableTransformLayer();

    const Image copied( source );
    EXPECT_FALSE( copied.singleLayer() );
    EXPECT_EQ( imageLayer( copied ), ( Bytes{ 5, 6 } ) );
    EXPECT_EQ( transformLayer( copied ), ( Bytes{ 0, 0 } ) );
    // Different addresses show that the copy has its own pixels and does not share those of the
    // source.
    EXPECT_NE( copied.image(), source.image() );

    Image assigned = makeImage( 1, 1, { 3 }, { 2 } );
    // The 1 x 1 target takes the new size. Its old transform 2 is gone, and the source bytes 1 and
    // 9 are replaced by 0 instead of being copied.
    assigned = source;
    EXPECT_FALSE( assigned.singleLayer() );
    EXPECT_EQ( imageLayer( assigned ), ( Bytes{ 5, 6 } ) );
    EXPECT_EQ( transformLayer( assigned ), ( Bytes{ 0, 0 } ) );

    // A two-layer source gives its own bytes, and assignment keeps the target's own flag.
    Image target( 7, 7 );
    target._disableTransformLayer();
    target = makeImage( 1, 1, { 3 }, { 2 } );
    EXPECT_TRUE( target.singleLayer() );
    EXPECT_EQ( imageLayer( target ), Bytes{ 3 } );
    EXPECT_EQ( transformLayer( target ), Bytes{ 2 } );

    // Copying an empty image empties the target but leaves its single-layer flag set.
    target.copy( Image() );
    EXPECT_TRUE( target.empty() );
    EXPECT_TRUE( target.singleLayer() );

    const Image fromEmpty( target );
    EXPECT_TRUE( fromEmpty.empty() );
}

TEST( Image, MovesCarryTheFlagOnlyOnConstruction )
{
    Image single = makeImage( 2, 1, { 1, 2 } );
    single._disableTransformLayer();

    Image moved( std::move( single ) );
    EXPECT_TRUE( moved.singleLayer() );
    EXPECT_EQ( imageLayer( moved ), ( Bytes{ 1, 2 } ) );
    EXPECT_TRUE( single.empty() ); // NOLINT(bugprone-use-after-move): a moved-from image is defined to be empty
    // The flag moves along with the pixels on construction, and the source is reset to an empty
    // two-layer image.
    EXPECT_FALSE( single.singleLayer() );
    EXPECT_EQ( single.width(), 0 );

    // Move assignment exchanges the pixels and leaves both flags where they were.
    Image target = makeImage( 1, 1, { 9 } );
    target._disableTransformLayer();
    Image twoLayer = makeImage( 3, 1, { 4, 5, 6 } );
    target = std::move( twoLayer );
    EXPECT_TRUE( target.singleLayer() );
    EXPECT_EQ( imageLayer( target ), ( Bytes{ 4, 5, 6 } ) );
    EXPECT_FALSE( twoLayer.singleLayer() ); // NOLINT(bugprone-use-after-move)
    // After the exchange the source holds the former pixel 9 of the target. Code that moves by
    // assignment must not expect the source to be empty, unlike after move construction.
    EXPECT_EQ( imageLayer( twoLayer ), Bytes{ 9 } );
}

TEST( Image, CopiesReadColoursKeptInForeignMemory )
{
    ForeignLayerImage screen( 2, 2 );
    screen.fill( 0 );
    // Exactly four values, to match the 2 x 2 size; the overrides hand out whatever this vector
    // holds.
    screen.foreign() = { 11, 12, 13, 14 };

    // Copying has to go through the virtual image(). Taking the colours from the base buffer
    // instead would miss 11 to 14, which were put only into the foreign memory.
    const Image copied( screen );
    EXPECT_EQ( imageLayer( copied ), ( Bytes{ 11, 12, 13, 14 } ) );

    Image assigned;
    assigned = screen;
    EXPECT_EQ( imageLayer( assigned ), ( Bytes{ 11, 12, 13, 14 } ) );

    // Writing into it lands in the foreign memory too.
    screen.copy( makeImage( 2, 2, { 1, 2, 3, 4 } ) );
    // The source has the same 2 x 2 size, so no resize comes into play and the bytes land in the
    // existing vector.
    EXPECT_EQ( screen.foreign(), ( Bytes{ 1, 2, 3, 4 } ) );
}

TEST( Sprite, OffsetTravelsWithCopiesAndMoves )
{
    // An empty sprite still has a position, and copying must not drop it just because there are no
    // pixels.
    const Sprite emptyAt( 0, 0, 3, 4 );
    const Sprite emptyCopy( emptyAt );
    EXPECT_TRUE( emptyCopy.empty() );
    EXPECT_EQ( emptyCopy.x(), 3 );
    EXPECT_EQ( emptyCopy.y(), 4 );

    Image single = makeImage( 1, 1, { 8 } );
    single._disableTransformLayer();
    // Building a sprite from a single-layer image follows the rule for copies: the result is
    // two-layer and opaque, even though makeImage was given no transforms.
    const Sprite fromImage( single, -2, 5 );
    EXPECT_FALSE( fromImage.singleLayer() );
    EXPECT_EQ( fromImage.x(), -2 );
    EXPECT_EQ( imageLayer( fromImage ), Bytes{ 8 } );
    EXPECT_EQ( transformLayer( fromImage ), Bytes{ 0 } );

    Sprite source( makeImage( 1, 1, { 6 } ), 7, 8 );
    Sprite moved( std::move( source ) );
    EXPECT_EQ( moved.x(), 7 );
    EXPECT_EQ( moved.y(), 8 );
    EXPECT_TRUE( source.empty() ); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ( source.x(), 0 );
    // Move construction leaves the source empty and sets its offset back to 0, 0.
    EXPECT_EQ( source.y(), 0 );

    Sprite other( makeImage( 2, 1, { 1, 2 } ), 1, 1 );
    // Here offset and pixels are exchanged together: other takes 7 and pixel 6, while moved ends
    // up with the former 1 and the pixels 1, 2.
    other = std::move( moved );
    EXPECT_EQ( other.x(), 7 );
    EXPECT_EQ( imageLayer( other ), Bytes{ 6 } );
    EXPECT_EQ( moved.x(), 1 ); // NOLINT(bugprone-use-after-move): move assignment exchanges
    EXPECT_EQ( imageLayer( moved ), ( Bytes{ 1, 2 } ) );

    Sprite assigned;
    assigned = emptyAt;
    EXPECT_EQ( assigned.x(), 3 );
    assigned.setPosition( -1, -1 );
    EXPECT_EQ( assigned.x(), -1 );
    EXPECT_EQ( assigned.y(), -1 );
}

TEST( ImageRestorer, AreaIsClippedToTheTarget )
{
    struct Case
    {
        norvane::Rect asked;
        norvane::Rect saved;
    };
    // Clipping works on each axis separately. An area from -5 with width 10 ends at 5, so 0 to 5
    // is kept. One from -20 ends at -10, so x becomes 0 with width 0 while y and height stay 10. A
    // negative width counts as 0 and does not move the position.
    const Case cases[] = {
        { { -5, -5, 10, 10 }, { 0, 0, 5, 5 } },     { { 100, 0, 10, 10 }, { 0, 0, 0, 0 } },    { { 0, 100, 10, 10 }, { 0, 0, 0, 0 } },
        { { 95, 95, 10, 10 }, { 95, 95, 5, 5 } },   { { -20, 10, 10, 10 }, { 0, 10, 0, 10 } }, { { 10, 10, -4, 3 }, { 10, 10, 0, 3 } },
        { { 0, 0, 100, 100 }, { 0, 0, 100, 100 } },
    };

    Image target( 100, 100 );
    target.fill( 0 );
    for ( const Case & c : cases ) {
        ImageRestorer restorer( target, c.asked.x, c.asked.y, c.asked.width, c.asked.height );
        EXPECT_EQ( restorer.rect(), c.saved ) << c.asked.x << ", " << c.asked.y << ", " << c.asked.width << ", " << c.asked.height;
    }

    const ImageRestorer whole( target );
    EXPECT_EQ( whole.rect(), norvane::Rect( 0, 0, 100, 100 ) );
}

TEST( ImageRestorer, WritesBackOnceUnlessReset )
{
    Image target = makeImage( 3, 1, { 1, 2, 3 } );

    {
        ImageRestorer restorer( target, 1, 0, 2, 1 );
        target.fill( 9 );
    }
    // The restorer saved columns 1 and 2 and wrote them back when its block ended. Column 0 was
    // outside the area and keeps the 9.
    EXPECT_EQ( imageLayer( target ), ( Bytes{ 9, 2, 3 } ) );

    {
        ImageRestorer restorer( target, 0, 0, 3, 1 );
        target.fill( 5 );
        // reset gives up the saved pixels without writing them, and afterwards the restorer counts
        // as restored, so its destructor leaves the 5s alone.
        restorer.reset();
        EXPECT_TRUE( restorer.isRestored() );
    }
    EXPECT_EQ( imageLayer( target ), ( Bytes{ 5, 5, 5 } ) );

    {
        ImageRestorer restorer( target );
        target.fill( 6 );
        restorer.restore();
        EXPECT_EQ( imageLayer( target ), ( Bytes{ 5, 5, 5 } ) );
        // Drawing after an explicit restore stays: destruction does not write again.
        target.fill( 7 );
    }
    EXPECT_EQ( imageLayer( target ), ( Bytes{ 7, 7, 7 } ) );
}

TEST( ImageRestorer, UpdateMovesTheSavedArea )
{
    Image target = makeImage( 4, 1, { 1, 2, 3, 4 } );
    ImageRestorer restorer( target, 0, 0, 1, 1 );
    restorer.restore();

    // update takes a new snapshot at once, here of column 2 with its value 3, and arms the
    // restorer again after the earlier restore. The fill has to come after it, or the saved value
    // would be 0.
    restorer.update( 2, 0, restorer.width(), restorer.height() );
    EXPECT_FALSE( restorer.isRestored() );
    target.fill( 0 );
    restorer.restore();
    EXPECT_EQ( imageLayer( target ), ( Bytes{ 0, 0, 3, 0 } ) );
}

TEST( ImageRestorer, SingleLayerTargetGetsColoursOnly )
{
    Image target = makeImage( 2, 1, { 1, 2 }, { 4, 4 } );
    target._disableTransformLayer();

    {
        ImageRestorer restorer( target );
        // The value comes before the count: this writes two bytes of 8, and the next line two
        // bytes of 6.
        std::memset( target.image(), 8, 2 );
        std::memset( target.transform(), 6, 2 );
    }
    EXPECT_EQ( imageLayer( target ), ( Bytes{ 1, 2 } ) );
    // The transforms keep the 6 written later and do not return to the saved 4, since a restorer
    // on a single-layer target handles the colours alone.
    EXPECT_EQ( transformLayer( target ), ( Bytes{ 6, 6 } ) );

    // A single-layer copy written back into a two-layer target makes the area opaque.
    Image twoLayer = makeImage( 2, 1, { 1, 2 }, { 1, 1 } );
    // Made before the copy, so that it holds the transparent transforms 1, 1, which the copy then
    // turns to 0.
    ImageRestorer restorer( twoLayer );
    Image single = makeImage( 2, 1, { 3, 4 }, { 1, 1 } );
    single._disableTransformLayer();
    norvane::Copy( single, twoLayer );
    EXPECT_EQ( transformLayer( twoLayer ), ( Bytes{ 0, 0 } ) );
    restorer.restore();
    EXPECT_EQ( imageLayer( twoLayer ), ( Bytes{ 1, 2 } ) );
    EXPECT_EQ( transformLayer( twoLayer ), ( Bytes{ 1, 1 } ) );
}

TEST( TransformTable, RowsRecolourAlongTheRamps )
{
    struct Case
    {
        uint8_t row;
        uint8_t colour;
        uint8_t expected;
    };
    // Each case reads as row, colour, expected colour: row 2 turns 40 into 46, while row 3 leaves
    // 216 as it is. Entries that map to themselves are listed too, because a row may change some
    // ramps and not others.
    const Case cases[] = {
        { 2, 40, 46 },    { 5, 40, 41 },  { 14, 40, 37 },   { 2, 60, 62 },  { 15, 216, 188 }, { 3, 216, 216 }, { 15, 220, 118 },
        { 15, 236, 69 },  { 2, 231, 73 }, { 2, 241, 80 },   { 3, 241, 78 }, { 4, 235, 76 },   { 5, 231, 75 },  { 14, 222, 222 },
        { 14, 230, 229 }, { 2, 250, 0 },  { 14, 250, 250 }, { 6, 10, 10 },  { 13, 255, 10 },  { 10, 255, 10 }, { 2, 245, 245 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( norvane::transformTable[c.row][c.colour], c.expected ) << "row " << int( c.row ) << " colour " << int( c.colour );
    }

    // Colour 5 maps to 0 in each of the rows 2 to 13. Rows 14 and 15 are left out here.
    for ( uint8_t row = 2; row <= 13; ++row ) {
        EXPECT_EQ( norvane::transformTable[row][5], 0 ) << int( row );
    }
    // Rows 0 and 1 are nothing but zeros. Code that draws must therefore deal with opaque and
    // transparent pixels before it looks into the table, or an opaque pixel would turn into colour
    // 0.
    for ( int colour = 0; colour < 256; ++colour ) {
        EXPECT_EQ( norvane::transformTable[0][colour], 0 );
        EXPECT_EQ( norvane::transformTable[1][colour], 0 );
    }
}

TEST( TransformTable, SharedRowsMatchTheRemapTables )
{
    // The same recolourings are kept twice, once per user: they must never drift apart.
    const auto row = []( const int index ) { return Bytes( norvane::transformTable[index], norvane::transformTable[index] + 256 ); };
    // Each comparison covers all 256 entries of a row, so a change to one of these palettes has to
    // be made in the table too, and the other way round.
    EXPECT_EQ( row( 2 ), PAL::GetPalette( PAL::PaletteType::DARKENING ) );
    EXPECT_EQ( row( 14 ), PAL::GetPalette( PAL::PaletteType::MIRROR_IMAGE ) );
    EXPECT_EQ( row( 15 ), PAL::GetPalette( PAL::PaletteType::NO_CYCLE ) );
}
