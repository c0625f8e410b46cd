/*
 * Holds the image drawing functions against expected pixels, for images with a transform layer and
 * for single-layer ones, whose stored transform bytes drawing leaves alone. Small tests build an
 * image from literal bytes, draw, and read both layers back; two larger ones compare Blit with its
 * own one-pixel calls and with referenceBlit. In a transform layer 0 is opaque, 1 transparent, 2
 * to 15 recolour what lies below, and larger values draw nothing. Tests that change the game
 * palette must mind the nearest-colour cache, shared state which keeps the palette it was built
 * from.
 */
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "image.h"
#include "kit_image.h"
#include "pal.h"

using kit::imageLayer;
using kit::makeImage;
using kit::makeUniformImage;
using kit::transformLayer;
using norvane::Image;
using norvane::Point;
using norvane::Rect;
using norvane::Size;

namespace {
    using Bytes = std::vector<uint8_t>;

    // Works on its own copy and returns it, so a test can build a single-layer image in one
    // expression. The transform bytes given to makeImage stay stored and can still be read through
    // transformLayer.
    Image singleLayer( Image image )
    {
        image._disableTransformLayer();
        return image;
    }

    // The pixels of an image that hold the colour, as points.
    std::set<std::pair<int, int>> pixelsOf( const Image & image, const uint8_t colour )
    {
        // A set makes the comparison independent of drawing order. The transform layer is not
        // consulted, so a transparent pixel that holds the colour counts too.
        std::set<std::pair<int, int>> pixels;
        const Bytes colours = imageLayer( image );
        for ( int y = 0; y < image.height(); ++y ) {
            for ( int x = 0; x < image.width(); ++x ) {
                if ( colours[y * image.width() + x] == colour ) {
                    pixels.emplace( x, y );
                }
            }
        }
        return pixels;
    }

    // Builds the nearest-colour cache from the game palette as it is now, before a test changes the palette.
    void warmColourCache()
    {
        norvane::GetPALColorId( 0, 0, 0 );
    }

    Bytes randomBytes( std::mt19937 & random, const size_t size, const int maximum )
    {
        // The range includes both ends, so a maximum of 255 gives every byte value. The
        // distribution works on int because the standard does not define it for uint8_t, hence the
        // cast below.
        std::uniform_int_distribution<int> value( 0, maximum );
        Bytes bytes( size );
        for ( uint8_t & byte : bytes ) {
            byte = static_cast<uint8_t>( value( random ) );
        }
        return bytes;
    }
} // namespace

TEST( Blit, LayerRulesForEveryKindOfPixel )
{
    // One input pixel kind over one output pixel kind. For a single-layer output, outTransform is
    // the byte stored before the layer is switched off, and expectedTransform shows that it
    // survives. As an example, input transform 3 over an opaque 40 gives transformTable[3][40],
    // which is 44, while over a transparent pixel the input's own 7 and 3 are copied.
    struct Case
    {
        const char * name;
        bool outputSingleLayer;
        uint8_t inTransform;
        uint8_t outColour;
        uint8_t outTransform;
        uint8_t expectedColour;
        uint8_t expectedTransform;
    };
    // The input colour is always 7.
    const Case cases[] = {
        { "opaque over opaque", false, 0, 40, 0, 7, 0 },
        { "opaque over transparent", false, 0, 40, 1, 7, 0 },
        { "transparent leaves both layers", false, 1, 40, 3, 40, 3 },
        { "shadow darkens an opaque pixel", false, 3, 40, 0, 44, 0 },
        { "shadow over transparent stays a shadow", false, 3, 40, 1, 7, 3 },
        { "shadow over shadow replaces it", false, 3, 40, 2, 7, 3 },
        { "tint over opaque", false, 14, 40, 0, 37, 0 },
        { "value beyond the table draws nothing", false, 20, 40, 0, 40, 0 },
        { "single: opaque writes the colour only", true, 0, 40, 9, 7, 9 },
        { "single: transparent", true, 1, 40, 9, 40, 9 },
        { "single: shadow recolours", true, 3, 40, 9, 44, 9 },
        { "single: value beyond the table", true, 200, 40, 9, 40, 9 },
    };

    // Widths 1 and 3 take the pixel path, 8 and 19 the eight-at-once path and its tail.
    for ( const int width : { 1, 3, 8, 19 } ) {
        for ( const Case & c : cases ) {
            // Two rows, so that the step from one row to the next is covered as well. Width 19
            // makes two groups of eight and a tail of three in each.
            const Image in = makeUniformImage( width, 2, 7, c.inTransform );
            Image out = makeUniformImage( width, 2, c.outColour, c.outTransform );
            if ( c.outputSingleLayer ) {
                out._disableTransformLayer();
            }

            norvane::Blit( in, out );

            const size_t size = static_cast<size_t>( width ) * 2;
            EXPECT_EQ( imageLayer( out ), Bytes( size, c.expectedColour ) ) << c.name << ", width " << width;
            EXPECT_EQ( transformLayer( out ), Bytes( size, c.expectedTransform ) ) << c.name << ", width " << width;
        }
    }
}

TEST( Blit, WholeRowsAgreeWithPixelByPixelDrawing )
{
    // Runs of one transform value make the block paths fire (eight at once, 64 at once for long opaque runs); random
    // stretches make them fall back to single pixels.
    struct Run
    {
        // An index into the row-major bytes, not a column, so a run may cross rows: in the 37 wide
        // case, start 40 is column 3 of row 1. The sum of start and length must stay within width
        // times height, since std::fill below checks nothing; 300 + 150 ends exactly at the 450
        // pixels of the second case.
        size_t start;
        size_t length;
        uint8_t transform;
    };
    struct Case
    {
        int32_t width;
        int32_t height;
        std::vector<Run> runs;
    };
    const Case cases[] = {
        { 37, 4, { { 0, 16, 0 }, { 40, 16, 1 } } },
        { 150, 3, { { 3, 140, 0 }, { 150, 70, 0 }, { 230, 9, 1 }, { 300, 150, 0 } } },
        { 7, 2, { { 0, 7, 0 } } },
    };

    std::mt19937 random( 12345 );
    for ( const Case & c : cases ) {
        const size_t size = static_cast<size_t>( c.width ) * static_cast<size_t>( c.height );
        // The noise goes in first and the runs are written over it, so each run lies between
        // stretches of mixed values from 0 to 4.
        Bytes transforms = randomBytes( random, size, 4 );
        for ( const Run & run : c.runs ) {
            std::fill( transforms.begin() + run.start, transforms.begin() + run.start + run.length, run.transform );
        }
        const Image in = makeImage( c.width, c.height, randomBytes( random, size, 255 ), transforms );
        const Image below = makeImage( c.width, c.height, randomBytes( random, size, 255 ), randomBytes( random, size, 3 ) );

        for ( const bool single : { false, true } ) {
            for ( const bool flip : { false, true } ) {
                // Both start from the same picture, so a difference afterwards can only come from
                // the way the input was drawn.
                Image whole = below;
                Image byPixel = below;
                if ( single ) {
                    whole._disableTransformLayer();
                    byPixel._disableTransformLayer();
                }

                norvane::Blit( in, 0, 0, whole, 0, 0, c.width, c.height, flip );
                for ( int32_t y = 0; y < c.height; ++y ) {
                    for ( int32_t x = 0; x < c.width; ++x ) {
                        // The same x serves input and output even when flipped, because a flipped
                        // area counts its input column from the right edge: at width 37, x 0 reads
                        // column 36, just as the whole-row call does for its first pixel.
                        norvane::Blit( in, x, y, byPixel, x, y, 1, 1, flip );
                    }
                }
                EXPECT_EQ( imageLayer( whole ), imageLayer( byPixel ) ) << c.width << " single " << single << " flip " << flip;
                EXPECT_EQ( transformLayer( whole ), transformLayer( byPixel ) ) << c.width << " single " << single << " flip " << flip;
            }
        }
    }
}

namespace {
    // The drawing rules written out pixel by pixel, clipping included, to hold the block paths of Blit against.
    void referenceBlit( const Image & in, int64_t inX, int64_t inY, Image & out, int64_t outX, int64_t outY, int64_t width, int64_t height,
                        const bool flip )
    {
        // An input position equal to the width or height passes this check but leaves nothing
        // after the cut to the input below. The 64-bit parameters keep the negations and sums here
        // from overflowing for any 32-bit argument.
        if ( in.empty() || out.empty() || width <= 0 || height <= 0 || inX < 0 || inY < 0 || inX > in.width() || inY > in.height() ) {
            return;
        }
        if ( outX < 0 ) {
            if ( width <= -outX ) {
                return;
            }
            // The part left of the output is dropped from the input too. With inX 0, outX -5 and
            // width 10, drawing starts at input column 5 with 5 columns left. An area that ends at
            // or before column 0 has already returned.
            inX -= outX;
            width += outX;
            outX = 0;
        }
        if ( outY < 0 ) {
            if ( height <= -outY ) {
                return;
            }
            inY -= outY;
            height += outY;
            outY = 0;
        }
        if ( outX > out.width() || outY > out.height() ) {
            return;
        }
        // Cuts to whatever runs out first. The result can be negative when the shift above moved
        // inX past the input's right edge, so the check that follows is needed before any index is
        // formed.
        width = std::min<int64_t>( { width, in.width() - inX, out.width() - outX } );
        height = std::min<int64_t>( { height, in.height() - inY, out.height() - outY } );
        if ( width <= 0 || height <= 0 ) {
            return;
        }

        for ( int64_t y = 0; y < height; ++y ) {
            for ( int64_t x = 0; x < width; ++x ) {
                // Mirroring comes after clipping. For an input 10 wide drawn at outX -2 with width
                // 4, inX has become 2 by now, so the columns read are 7 and then 6.
                const int64_t column = flip ? in.width() - 1 - inX - x : inX + x;
                const size_t from = static_cast<size_t>( ( inY + y ) * in.width() + column );
                const size_t to = static_cast<size_t>( ( outY + y ) * out.width() + outX + x );
                const uint8_t colour = in.image()[from];
                // A single-layer input is opaque everywhere.
                const uint8_t transform = in.singleLayer() ? 0 : in.transform()[from];
                uint8_t & outColour = out.image()[to];
                // This test comes before transformTable is indexed, so only rows up to 15 are ever
                // looked up.
                if ( transform == 1 || transform > 15 ) {
                    continue;
                }
                if ( out.singleLayer() ) {
                    outColour = ( transform == 0 ) ? colour : norvane::transformTable[transform][outColour];
                    continue;
                }
                uint8_t & outTransform = out.transform()[to];
                // Only an opaque pixel below is recoloured. Over a transparent or recolouring
                // pixel the input's colour and transform are both copied, so a shadow replaces a
                // shadow instead of adding to it. An opaque input pixel takes the same copying
                // branch.
                if ( transform > 1 && outTransform == 0 ) {
                    outColour = norvane::transformTable[transform][outColour];
                }
                else {
                    outColour = colour;
                    outTransform = transform;
                }
            }
        }
    }

    // Transform bytes as sprites have them: runs of one kind (opaque, transparent, shadow, beyond the table) of random
    // lengths, some of them long enough for the block paths, and stretches of noise.
    Bytes spriteTransforms( std::mt19937 & random, const size_t size )
    {
        // Fills the bytes run by run. Kinds 0 to 2 are opaque, 3 and 4 transparent and 6 shadow;
        // kind 5 mixes opaque and transparent byte by byte, and 7 to 9 draw each byte from 0 to
        // 20, where 16 and above lie beyond the table.
        Bytes transforms( size );
        std::uniform_int_distribution<int> kind( 0, 9 );
        std::uniform_int_distribution<int> value( 0, 20 );
        size_t i = 0;
        while ( i < size ) {
            const int k = kind( random );
            // Lengths are 1 to 3000 for kind 0 and 1 to 90 for the others, cut to the space left.
            // The added 1 makes each pass advance, so the loop ends.
            const size_t length = std::min( size - i, static_cast<size_t>( ( k == 0 ) ? random() % 3000 : random() % 90 ) + 1 );
            for ( size_t n = 0; n < length; ++n ) {
                uint8_t t = 0;
                switch ( k ) {
                    case 0:
                    case 1:
                    case 2:
                        t = 0;
                        break;
                    case 3:
                    case 4:
                        t = 1;
                        break;
                    case 5:
                        t = static_cast<uint8_t>( random() % 2 );
                        break;
                    case 6:
                        t = 3;
                        break;
                    default:
                        t = static_cast<uint8_t>( value( random ) );
                        break;
                }
                transforms[i + n] = t;
            }
            i += length;
        }
        return transforms;
    }
} // namespace

// Draws each random case four times, for both output forms and both directions, with Blit and with
// referenceBlit from the same starting picture, and compares both layers. The round number selects
// the special shapes through its remainders, so they turn up at fixed rounds; round 24, for
// instance, is large, whole and has a single-layer input.
TEST( Blit, AgreesWithThePixelRulesOverRandomShapesPositionsAndClipping )
{
    // The seed is fixed and all rounds share one generator, so adding or removing a draw changes
    // the pictures of every round after it.
    std::mt19937 random( 2024 );
    std::uniform_int_distribution<int> side( 1, 300 );
    for ( int round = 0; round < 400; ++round ) {
        // Some inputs are wide and whole, so that long opaque stretches run over many rows.
        const bool large = round % 8 == 0;
        const int32_t inWidth = large ? 700 : side( random );
        const int32_t inHeight = large ? 9 : 1 + side( random ) % 6;
        const int32_t outWidth = large ? 700 : side( random );
        const int32_t outHeight = large ? 9 : 1 + side( random ) % 6;
        const size_t inSize = static_cast<size_t>( inWidth ) * static_cast<size_t>( inHeight );
        const size_t outSize = static_cast<size_t>( outWidth ) * static_cast<size_t>( outHeight );

        Image in = makeImage( inWidth, inHeight, randomBytes( random, inSize, 255 ), spriteTransforms( random, inSize ) );
        const Image below = makeImage( outWidth, outHeight, randomBytes( random, outSize, 255 ), spriteTransforms( random, outSize ) );
        if ( round % 7 == 3 ) {
            in._disableTransformLayer();
        }

        // Whole images, areas inside both, and areas that hang over any edge.
        const bool whole = round % 3 == 0;
        std::uniform_int_distribution<int> shift( -20, 20 );
        // Runs from 0 to one past the width, and in every eleventh round from -1 to the width, so
        // that positions Blit must refuse occur on both sides.
        const int32_t inX =
            whole ? 0 : static_cast<int32_t>( random() % static_cast<uint32_t>( inWidth + 2 ) ) - ( round % 11 == 5 ? 1 : 0 );
        const int32_t inY = whole ? 0 : static_cast<int32_t>( random() % static_cast<uint32_t>( inHeight + 1 ) );
        // Reaches from -20 to 19 past the last column. Vertically the remainder keeps the sign of
        // the shift, so outY reaches from -2 to 2 past the last row.
        const int32_t outX = whole ? 0 : shift( random ) + static_cast<int32_t>( random() % static_cast<uint32_t>( outWidth ) );
        const int32_t outY = whole ? 0 : shift( random ) % 3 + static_cast<int32_t>( random() % static_cast<uint32_t>( outHeight ) );
        // Ranges from -19 to 320, so zero and negative widths occur; both functions must then
        // leave the output as it was.
        const int32_t width = whole ? inWidth : side( random ) + shift( random );
        const int32_t height = whole ? inHeight : 1 + side( random ) % 7;

        for ( const bool single : { false, true } ) {
            for ( const bool flip : { false, true } ) {
                Image fast = below;
                Image expected = below;
                if ( single ) {
                    fast._disableTransformLayer();
                    expected._disableTransformLayer();
                }
                norvane::Blit( in, inX, inY, fast, outX, outY, width, height, flip );
                referenceBlit( in, inX, inY, expected, outX, outY, width, height, flip );

                const std::string what =
                    "round " + std::to_string( round ) + " single " + std::to_string( single ) + " flip " + std::to_string( flip );
                // Stops at the first difference, whose message names the round, since later rounds
                // would tend to repeat the same mismatch at length.
                ASSERT_EQ( imageLayer( fast ), imageLayer( expected ) ) << what;
                ASSERT_EQ( transformLayer( fast ), transformLayer( expected ) ) << what;
            }
        }
    }
}

TEST( Blit, NegativeAndFlippedPositions )
{
    // Each pixel holds its own column number, so the expected bytes read directly as the input
    // columns drawn, with 99 where the output was left alone.
    const Image in = makeImage( 10, 1, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } );

    struct Case
    {
        const char * name;
        int32_t inX;
        int32_t outX;
        int32_t width;
        bool flip;
        Bytes expected;
    };
    // The flipped inner area shows the arithmetic: inX 2 of a 10 wide input starts at column 10 -
    // 1 - 2 = 7 and goes left, so 7, 6, 5 land from output column 1 on.
    const Case cases[] = {
        { "negative output position skips input columns", 0, -5, 10, false, { 5, 6, 7, 8, 9, 99, 99, 99, 99, 99 } },
        { "negative input position draws nothing", -1, 0, 10, false, Bytes( 10, 99 ) },
        { "flip takes columns from the right edge", 0, 0, 3, true, { 9, 8, 7, 99, 99, 99, 99, 99, 99, 99 } },
        { "flip clips before mirroring", 0, -2, 4, true, { 7, 6, 99, 99, 99, 99, 99, 99, 99, 99 } },
        { "flip of an inner area", 2, 1, 3, true, { 99, 7, 6, 5, 99, 99, 99, 99, 99, 99 } },
        { "area beyond the output is cut", 0, 8, 10, false, { 99, 99, 99, 99, 99, 99, 99, 99, 0, 1 } },
        { "output position past the edge draws nothing", 0, 11, 10, false, Bytes( 10, 99 ) },
    };

    for ( const Case & c : cases ) {
        Image out = makeUniformImage( 10, 1, 99, 0 );
        norvane::Blit( in, c.inX, 0, out, c.outX, 0, c.width, 1, c.flip );
        EXPECT_EQ( imageLayer( out ), c.expected ) << c.name;
    }

    Image out = makeUniformImage( 10, 1, 99, 0 );
    // The form taking points and a size must refuse a negative input position too. The output
    // therefore still holds 99 everywhere when the next call draws the flipped image at column 3,
    // where 7 of its 10 columns fit: 9 down to 3.
    norvane::Blit( in, Point( -1, 0 ), out, Point( 0, 0 ), Size( 10, 1 ) );
    EXPECT_EQ( imageLayer( out ), Bytes( 10, 99 ) );
    norvane::Blit( in, out, 3, 0, true );
    EXPECT_EQ( imageLayer( out ), ( Bytes{ 99, 99, 99, 9, 8, 7, 6, 5, 4, 3 } ) );
}

TEST( Blit, OfASingleLayerImageDrawsEveryPixelOpaque )
{
    // Its stored transform bytes (transparent, shadow, beyond the table) are never looked at.
    const Image in = singleLayer( makeImage( 4, 1, { 1, 2, 3, 4 }, { 1, 0, 4, 200 } ) );

    struct Case
    {
        const char * name;
        bool outSingle;
        bool flip;
        Bytes colours;
    };
    const Case cases[] = {
        { "onto a single-layer image", true, false, { 1, 2, 3, 4 } },
        { "flipped onto a single-layer image", true, true, { 4, 3, 2, 1 } },
        { "onto a two-layer image", false, false, { 1, 2, 3, 4 } },
        { "flipped onto a two-layer image", false, true, { 4, 3, 2, 1 } },
    };
    for ( const Case & c : cases ) {
        // Transparent, shadow and opaque pixels lie below, so the result shows that the kind of
        // pixel underneath makes no difference to an opaque input.
        Image out = makeImage( 4, 1, { 50, 50, 50, 50 }, { 1, 3, 0, 1 } );
        if ( c.outSingle ) {
            out._disableTransformLayer();
        }
        norvane::Blit( in, out, c.flip );
        EXPECT_EQ( imageLayer( out ), c.colours ) << c.name;
        // Into a single-layer image colours only; a two-layer image becomes opaque.
        EXPECT_EQ( transformLayer( out ), c.outSingle ? ( Bytes{ 1, 3, 0, 1 } ) : Bytes( 4, 0 ) ) << c.name;
    }

    // A flipped area counts its columns from the right edge, as for any image.
    Image out = singleLayer( makeUniformImage( 4, 1, 50, 0 ) );
    // Clipping moves the input position from 1 to 2 and leaves two columns; counted from the right
    // edge of 4 these are columns 1 and 0, which hold the colours 2 and 1.
    norvane::Blit( in, 1, 0, out, -1, 0, 3, 1, true );
    EXPECT_EQ( imageLayer( out ), ( Bytes{ 2, 1, 50, 50 } ) );
}

// Unlike Blit, Copy does not interpret the input's transforms: the colour of a transparent pixel
// is written like any other. What happens to the output's transform bytes depends on which of the
// two images is single-layer.
TEST( Copy, LayerRules )
{
    struct Case
    {
        const char * name;
        bool inSingle;
        bool outSingle;
        Bytes expectedTransforms;
    };
    const Case cases[] = {
        { "two-layer to two-layer copies both layers", false, false, { 1, 3 } },
        { "single-layer input makes the area opaque", true, false, { 0, 0 } },
        { "single-layer output keeps its transform bytes", false, true, { 5, 5 } },
        { "single to single keeps the output's bytes", true, true, { 5, 5 } },
    };

    for ( const Case & c : cases ) {
        Image in = makeImage( 2, 1, { 1, 2 }, { 1, 3 } );
        Image out = makeUniformImage( 2, 1, 9, 5 );
        if ( c.inSingle ) {
            in._disableTransformLayer();
        }
        if ( c.outSingle ) {
            out._disableTransformLayer();
        }
        norvane::Copy( in, 0, 0, out, 0, 0, 2, 1 );
        EXPECT_EQ( imageLayer( out ), ( Bytes{ 1, 2 } ) ) << c.name;
        EXPECT_EQ( transformLayer( out ), c.expectedTransforms ) << c.name;
    }
}

TEST( Copy, AreaClipping )
{
    // A 4 x 3 input of colours 0 .. 11 into a 4 x 3 output of 99.
    Bytes colours( 12 );
    for ( size_t i = 0; i < colours.size(); ++i ) {
        colours[i] = static_cast<uint8_t>( i );
    }
    const Image in = makeImage( 4, 3, colours );

    struct Case
    {
        const char * name;
        int32_t inX, inY, outX, outY, width, height;
        Bytes expected;
    };
    // With the input numbered by rows, a pixel's colour is 4 * y + x. Output position -1, -1
    // therefore starts at colour 5 and leaves a 3 x 2 area. The two cases with INT32 limits need
    // wider arithmetic than 32 bits: 1 + INT32_MAX has no int32_t value, and neither has the
    // negation of INT32_MIN.
    const Case cases[] = {
        { "whole image", 0, 0, 0, 0, 4, 3, colours },
        { "negative output moves the input", 0, 0, -1, -1, 4, 3, { 5, 6, 7, 99, 9, 10, 11, 99, 99, 99, 99, 99 } },
        { "input overhang is cut", 2, 1, 0, 0, 5, 5, { 6, 7, 99, 99, 10, 11, 99, 99, 99, 99, 99, 99 } },
        { "output overhang is cut", 0, 0, 3, 2, 4, 3, { 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 0 } },
        { "input position at the edge", 4, 0, 0, 0, 1, 1, Bytes( 12, 99 ) },
        { "input position past the edge", 5, 0, 0, 0, 1, 1, Bytes( 12, 99 ) },
        { "output position past the edge", 0, 0, 0, 4, 1, 1, Bytes( 12, 99 ) },
        { "negative input", 0, -1, 0, 0, 4, 3, Bytes( 12, 99 ) },
        { "zero width", 0, 0, 0, 0, 0, 3, Bytes( 12, 99 ) },
        { "output shifted out completely", 0, 0, -4, 0, 4, 3, Bytes( 12, 99 ) },
        { "huge sizes do not overflow", 1, 1, 0, 0, INT32_MAX, INT32_MAX, { 5, 6, 7, 99, 9, 10, 11, 99, 99, 99, 99, 99 } },
        { "far negative output", 0, 0, INT32_MIN, 0, INT32_MAX, 3, Bytes( 12, 99 ) },
    };

    for ( const Case & c : cases ) {
        Image out = makeUniformImage( 4, 3, 99, 0 );
        norvane::Copy( in, c.inX, c.inY, out, c.outX, c.outY, c.width, c.height );
        EXPECT_EQ( imageLayer( out ), c.expected ) << c.name;
    }
}

TEST( Copy, WholeImageResizesTheOutput )
{
    // Made larger than the input on purpose: this form takes over the input's size instead of
    // clipping to the output, and an empty input leaves the output empty.
    Image out = makeUniformImage( 5, 5, 1, 0 );
    norvane::Copy( makeImage( 2, 1, { 3, 4 }, { 0, 1 } ), out );
    EXPECT_EQ( out.width(), 2 );
    EXPECT_EQ( imageLayer( out ), ( Bytes{ 3, 4 } ) );
    EXPECT_EQ( transformLayer( out ), ( Bytes{ 0, 1 } ) );

    norvane::Copy( Image(), out );
    EXPECT_TRUE( out.empty() );
    EXPECT_EQ( out.width(), 0 );

    // Copying an image onto itself leaves it alone.
    Image self = makeImage( 2, 1, { 3, 4 } );
    norvane::Copy( self, self );
    EXPECT_EQ( imageLayer( self ), ( Bytes{ 3, 4 } ) );
}

TEST( AlphaBlit, BlendsPaletteColoursAndLeavesTheTransformLayer )
{
    // Has to come before the palette changes below. Blending reads its components from the changed
    // palette but looks the result up in the cache, so filling the cache later could give other
    // indices.
    warmColourCache();
    kit::GamePaletteGuard guard;
    std::vector<uint8_t> palette( norvane::getGamePalette(), norvane::getGamePalette() + 768 );
    // Three components per index, each from 0 to 63.
    palette[3 * 100 + 0] = 63; // index 100: red
    palette[3 * 100 + 1] = 0;
    palette[3 * 100 + 2] = 0;
    palette[3 * 101 + 0] = 0; // index 101: blue
    palette[3 * 101 + 1] = 0;
    palette[3 * 101 + 2] = 63;
    norvane::setGamePalette( palette );

    // Alpha 128 weighs the input by 128 and the output by 127. Red gives 63 * 128 / 255 = 31 and
    // blue 63 * 127 / 255 = 31, both rounded down.
    const uint8_t purple = norvane::GetPALColorId( 31, 0, 31 );

    Image in = makeImage( 3, 1, { 100, 100, 100 }, { 0, 1, 0 } );
    Image out = makeImage( 3, 1, { 101, 101, 101 }, { 0, 0, 1 } );
    // The middle input pixel is transparent and leaves 101. The third output pixel is transparent
    // itself, yet its colour is blended and its transform byte stays 1.
    norvane::AlphaBlit( in, out, 128 );
    EXPECT_EQ( imageLayer( out ), ( Bytes{ purple, 101, purple } ) );
    EXPECT_EQ( transformLayer( out ), ( Bytes{ 0, 0, 1 } ) );

    // A recolouring pixel blends the recoloured destination.
    const Image shadow = makeImage( 1, 1, { 100 }, { 2 } );
    Image below = makeImage( 1, 1, { 40 } );
    norvane::AlphaBlit( shadow, below, 128 );
    const uint8_t * p = norvane::getGamePalette();
    // The colour stored in the shadow pixel, 100, plays no part: the blend is between the
    // recoloured 40 at weight 128 and the plain 40 at weight 127.
    const uint8_t dark = norvane::transformTable[2][40];
    EXPECT_EQ( imageLayer( below )[0],
               norvane::GetPALColorId( static_cast<uint8_t>( ( p[3 * dark] * 128 + p[3 * 40] * 127 ) / 255 ),
                                       static_cast<uint8_t>( ( p[3 * dark + 1] * 128 + p[3 * 40 + 1] * 127 ) / 255 ),
                                       static_cast<uint8_t>( ( p[3 * dark + 2] * 128 + p[3 * 40 + 2] * 127 ) / 255 ) ) );

    // Alpha 0 draws nothing; 255 is a plain Blit, transform layer included.
    Image untouched = makeImage( 1, 1, { 101 }, { 1 } );
    norvane::AlphaBlit( makeImage( 1, 1, { 100 } ), untouched, 0 );
    EXPECT_EQ( imageLayer( untouched )[0], 101 );
    // The pixel still has transform 1 here. A blend would leave that byte alone, so the 0 expected
    // below tells a plain Blit from a blend.
    norvane::AlphaBlit( makeImage( 1, 1, { 100 } ), untouched, 255 );
    EXPECT_EQ( imageLayer( untouched )[0], 100 );
    EXPECT_EQ( transformLayer( untouched )[0], 0 );

    // Flipped at a position.
    Image wide = makeUniformImage( 3, 1, 101, 0 );
    // Flipping brings the transparent column to output column 1, which stays 101, and the opaque
    // one to column 2, which is blended.
    norvane::AlphaBlit( makeImage( 2, 1, { 100, 100 }, { 0, 1 } ), wide, 1, 0, 128, true );
    EXPECT_EQ( imageLayer( wide ), ( Bytes{ 101, 101, purple } ) );
}

TEST( ApplyPalette, RecoloursOpaquePixelsOnly )
{
    // Maps each colour to 255 minus itself, so the opaque 1 becomes 254 while the transparent and
    // the shadow pixel keep 2 and 3.
    std::vector<uint8_t> table( 256 );
    for ( size_t i = 0; i < table.size(); ++i ) {
        table[i] = static_cast<uint8_t>( 255 - i );
    }

    Image image = makeImage( 3, 1, { 1, 2, 3 }, { 0, 1, 2 } );
    norvane::ApplyPalette( image, table );
    EXPECT_EQ( imageLayer( image ), ( Bytes{ 254, 2, 3 } ) );

    // One entry short of the 256 that a colour byte can select. Such a table is refused as a
    // whole, and so is the transform number 16 in the next call.
    const std::vector<uint8_t> shortTable( 255, 0 );
    norvane::ApplyPalette( image, shortTable );
    norvane::ApplyPalette( image, uint8_t{ 16 } );
    EXPECT_EQ( imageLayer( image ), ( Bytes{ 254, 2, 3 } ) );

    // The row form reads the input's colour, not the output's.
    const Image in = makeImage( 2, 1, { 40, 40 }, { 0, 1 } );
    Image out = makeUniformImage( 3, 1, 9, 1 );
    // Output column 1 receives the recoloured 40 of the input, which is 46, although it held 9.
    // Column 2 stays 9 because the input pixel there is transparent. The output's transform bytes
    // are neither consulted nor changed.
    norvane::ApplyPalette( in, 0, 0, out, 1, 0, 2, 1, uint8_t{ 2 } );
    EXPECT_EQ( imageLayer( out ), ( Bytes{ 9, 46, 9 } ) );
    EXPECT_EQ( transformLayer( out ), ( Bytes{ 1, 1, 1 } ) );

    norvane::ApplyPalette( in, out, PAL::GetPalette( PAL::PaletteType::GRAY ) );
    EXPECT_EQ( imageLayer( out )[0], PAL::GetPalette( PAL::PaletteType::GRAY )[40] );
}

TEST( ApplyAlpha, ScalesBrightnessThroughTheNearestColours )
{
    const uint8_t * p = norvane::getGamePalette();
    Bytes colours{ 14, 40, 115 };
    const Image in = makeImage( 3, 1, colours );

    Image full( 3, 1 );
    // Even at full alpha the result goes through the nearest-colour search, so the test expects
    // the index found for the colour's components and not simply the input index.
    norvane::ApplyAlpha( in, full, 255 );
    Image none( 3, 1 );
    norvane::ApplyAlpha( in, none, 0 );
    Image half( 3, 1 );
    norvane::ApplyAlpha( in, half, 100 );

    for ( size_t i = 0; i < colours.size(); ++i ) {
        const uint8_t * c = p + 3 * colours[i];
        EXPECT_EQ( imageLayer( full )[i], norvane::GetPALColorId( c[0], c[1], c[2] ) );
        EXPECT_EQ( imageLayer( none )[i], norvane::GetPALColorId( 0, 0, 0 ) );
        // The product is formed before the division and rounded down: a component of 63 at alpha
        // 100 becomes 6300 / 255 = 24.
        EXPECT_EQ( imageLayer( half )[i],
                   norvane::GetPALColorId( static_cast<uint8_t>( c[0] * 100 / 255 ), static_cast<uint8_t>( c[1] * 100 / 255 ),
                                           static_cast<uint8_t>( c[2] * 100 / 255 ) ) );
    }
}

TEST( ApplyTransform, SingleLayerRecoloursEveryPixelTwoLayerOnlyOpaqueOnes )
{
    Image twoLayer = makeImage( 3, 1, { 40, 40, 40 }, { 0, 1, 3 } );
    norvane::ApplyTransform( twoLayer, 0, 0, 3, 1, 2 );
    EXPECT_EQ( imageLayer( twoLayer ), ( Bytes{ 46, 40, 40 } ) );

    Image single = singleLayer( makeImage( 3, 1, { 40, 40, 40 }, { 0, 1, 3 } ) );
    // Starting at column -1 with width 3 leaves columns 0 and 1, and the height of 5 is cut to the
    // single row. Column 1 is recoloured although its stored byte says transparent, because a
    // single-layer image does not use those bytes.
    norvane::ApplyTransform( single, -1, 0, 3, 5, 2 );
    EXPECT_EQ( imageLayer( single ), ( Bytes{ 46, 46, 40 } ) );

    // Neither call may change anything: 16 is past the last usable transform, and column 3 is
    // already outside an image 3 wide.
    norvane::ApplyTransform( single, 0, 0, 3, 1, 16 );
    norvane::ApplyTransform( single, 3, 0, 3, 1, 2 );
    EXPECT_EQ( imageLayer( single ), ( Bytes{ 46, 46, 40 } ) );

    // Rows 0 and 1 turn every touched pixel into colour 0.
    norvane::ApplyTransform( single, 2, 0, 1, 1, 1 );
    EXPECT_EQ( imageLayer( single ), ( Bytes{ 46, 46, 0 } ) );
}

TEST( ReplaceColorId, ColourAndTransformEdits )
{
    // The steps below build on each other, so their order matters. Colour 5 appears as an opaque,
    // a transparent and a shadow pixel, to show which edits look at the transform.
    Image image = makeImage( 4, 1, { 5, 5, 6, 5 }, { 0, 1, 0, 2 } );

    norvane::ReplaceColorIdByTransformId( image, 5, 16 );
    EXPECT_EQ( transformLayer( image ), ( Bytes{ 0, 1, 0, 2 } ) );

    // Changes the opaque 5 only; the transparent and shadow pixels of the same colour keep their
    // bytes. ReplaceColorId further down ignores the transform and recolours all three.
    norvane::ReplaceColorIdByTransformId( image, 5, 4 );
    EXPECT_EQ( transformLayer( image ), ( Bytes{ 4, 1, 0, 2 } ) );

    norvane::AddTransparency( image, 6 );
    EXPECT_EQ( transformLayer( image ), ( Bytes{ 4, 1, 1, 2 } ) );

    norvane::ReplaceColorId( image, 5, 9 );
    EXPECT_EQ( imageLayer( image ), ( Bytes{ 9, 9, 6, 9 } ) );
    EXPECT_EQ( transformLayer( image ), ( Bytes{ 4, 1, 1, 2 } ) );
}

TEST( CopyTransformLayer, OnlyBetweenTwoLayerImagesOfOneSize )
{
    const Image in = makeImage( 2, 1, { 1, 2 }, { 3, 4 } );

    Image same = makeImage( 2, 1, { 7, 7 } );
    norvane::CopyTransformLayer( in, same );
    EXPECT_EQ( transformLayer( same ), ( Bytes{ 3, 4 } ) );
    EXPECT_EQ( imageLayer( same ), ( Bytes{ 7, 7 } ) );

    // Has two pixels like the input but in another shape, so a check that compared only the number
    // of pixels would let it through.
    Image other = makeImage( 1, 2, { 7, 7 } );
    norvane::CopyTransformLayer( in, other );
    EXPECT_EQ( transformLayer( other ), ( Bytes{ 0, 0 } ) );

    Image single = singleLayer( makeImage( 2, 1, { 7, 7 } ) );
    norvane::CopyTransformLayer( in, single );
    EXPECT_EQ( transformLayer( single ), ( Bytes{ 0, 0 } ) );
}

TEST( Fill, ClippedAreasAndPixels )
{
    // Starts transparent, so the comparison also shows that filling the whole area makes the
    // pixels opaque, as Image::fill does.
    Image whole = makeUniformImage( 4, 4, 1, 1 );
    Image byFill = makeUniformImage( 4, 4, 1, 1 );
    norvane::Fill( whole, 0, 0, 4, 4, 7 );
    byFill.fill( 7 );
    EXPECT_EQ( imageLayer( whole ), imageLayer( byFill ) );
    EXPECT_EQ( transformLayer( whole ), transformLayer( byFill ) );

    struct Case
    {
        const char * name;
        Rect area;
        std::set<std::pair<int, int>> filled;
    };
    // Areas are cut to the 4 x 4 image: a width of 5 from -3 ends before column 2 and leaves
    // columns 0 and 1, while a width of 5 from -5 ends before column 0 and leaves nothing.
    const Case cases[] = {
        { "negative corner", { -3, -3, 5, 5 }, { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } } },
        { "full rows", { -1, 2, 9, 1 }, { { 0, 2 }, { 1, 2 }, { 2, 2 }, { 3, 2 } } },
        { "overhang right", { 3, 3, 5, 5 }, { { 3, 3 } } },
        { "completely left", { -5, 0, 5, 4 }, {} },
        { "at the right edge", { 4, 0, 2, 2 }, {} },
        { "empty", { 1, 1, 0, 2 }, {} },
    };
    for ( const Case & c : cases ) {
        Image image = makeUniformImage( 4, 4, 1, 1 );
        norvane::Fill( image, c.area.x, c.area.y, c.area.width, c.area.height, 7 );
        EXPECT_EQ( pixelsOf( image, 7 ), c.filled ) << c.name;
        for ( const auto & pixel : c.filled ) {
            EXPECT_EQ( transformLayer( image )[pixel.second * 4 + pixel.first], 0 ) << c.name;
        }
    }

    Image image = makeUniformImage( 3, 1, 9, 0 );
    // Writes colour 0 along with the transform, and the width of 5 is cut to the two columns left.
    // The later call with transform 16 is refused and changes neither layer.
    norvane::FillTransform( image, 1, 0, 5, 1, 3 );
    EXPECT_EQ( imageLayer( image ), ( Bytes{ 9, 0, 0 } ) );
    EXPECT_EQ( transformLayer( image ), ( Bytes{ 0, 3, 3 } ) );
    norvane::FillTransform( image, 0, 0, 3, 1, 16 );
    EXPECT_EQ( transformLayer( image ), ( Bytes{ 0, 3, 3 } ) );

    // Points outside the image are skipped one by one, without dropping the valid ones in the same
    // list.
    norvane::SetPixel( image, { { 0, 0 }, { 3, 0 }, { -1, 0 }, { 0, 1 } }, 5 );
    EXPECT_EQ( imageLayer( image ), ( Bytes{ 5, 0, 0 } ) );
    // Setting a colour also makes the pixel opaque: the 3 that FillTransform left there becomes 0.
    norvane::SetPixel( image, 2, 0, 6 );
    EXPECT_EQ( transformLayer( image ), ( Bytes{ 0, 3, 0 } ) );
    // Sets the colour to 0 as well, so the 5 written above disappears. The two calls that follow
    // change nothing, one for its transform value of 200 and the other for its column.
    norvane::SetTransformPixel( image, 0, 0, 2 );
    norvane::SetTransformPixel( image, 1, 0, 200 );
    norvane::SetTransformPixel( image, 3, 0, 2 );
    EXPECT_EQ( imageLayer( image ), ( Bytes{ 0, 0, 6 } ) );
    EXPECT_EQ( transformLayer( image ), ( Bytes{ 2, 3, 0 } ) );
}

// Compares the exact set of plotted pixels in an 8 x 8 image. An empty roi, written as {}, sets no
// limit beyond the image itself; otherwise only pixels inside both are drawn. The image starts
// transparent, so each plotted pixel must also have become opaque.
TEST( DrawLine, PlotsBothEndsWithinTheBounds )
{
    using Pixels = std::set<std::pair<int, int>>;
    struct Case
    {
        const char * name;
        Point start;
        Point end;
        Rect roi;
        Pixels expected;
    };
    // A line takes one pixel per step along its longer side: the steep one has a pixel in each of
    // its four rows. Drawn backwards, the shallow line gives the same four pixels.
    const Case cases[] = {
        { "shallow", { 0, 0 }, { 3, 1 }, {}, { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 1 } } },
        { "single point", { 2, 5 }, { 2, 5 }, {}, { { 2, 5 } } },
        { "steep", { 1, 0 }, { 0, 3 }, {}, { { 1, 0 }, { 1, 1 }, { 0, 2 }, { 0, 3 } } },
        { "backwards", { 3, 1 }, { 0, 0 }, {}, { { 3, 1 }, { 2, 1 }, { 1, 0 }, { 0, 0 } } },
        { "diagonal", { 0, 0 }, { 2, 2 }, {}, { { 0, 0 }, { 1, 1 }, { 2, 2 } } },
        { "clipped by the roi", { 0, 0 }, { 5, 0 }, { 2, 0, 2, 1 }, { { 2, 0 }, { 3, 0 } } },
        { "outside the image", { -3, -1 }, { 10, -1 }, {}, {} },
        { "crossing the image edge", { -2, 6 }, { 2, 6 }, {}, { { 0, 6 }, { 1, 6 }, { 2, 6 } } },
        { "roi outside the image", { 0, 0 }, { 5, 5 }, { 10, 0, 4, 4 }, {} },
    };

    for ( const Case & c : cases ) {
        Image image = makeUniformImage( 8, 8, 0, 1 );
        norvane::DrawLine( image, c.start, c.end, 7, c.roi );
        EXPECT_EQ( pixelsOf( image, 7 ), c.expected ) << c.name;
        for ( const auto & pixel : c.expected ) {
            EXPECT_EQ( transformLayer( image )[pixel.second * 8 + pixel.first], 0 ) << c.name;
        }
    }
}

TEST( DrawRect, DrawsExactlyTheBorderPixels )
{
    using Pixels = std::set<std::pair<int, int>>;
    struct Case
    {
        Rect rect;
        Pixels expected;
    };
    // Clipping must not create new edges. The rectangle at 4, -1 has its top row and right column
    // outside the 6 x 6 image, so only the left column and part of the bottom row appear, and
    // nothing closes it at the image's edge. INT_MIN with size INT_MAX ends at -1, still outside.
    const Case cases[] = {
        { { 0, 0, 1, 1 }, { { 0, 0 } } },
        { { 1, 1, 4, 3 }, { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 1, 2 }, { 4, 2 }, { 1, 3 }, { 2, 3 }, { 3, 3 }, { 4, 3 } } },
        { { 4, -1, 3, 3 }, { { 4, 0 }, { 4, 1 }, { 5, 1 } } },
        { { 0, 0, 0, 5 }, {} },
        // Edges beyond the int range: only the pixels inside the image are drawn.
        { { 3, 1, INT_MAX, 2 }, { { 3, 1 }, { 4, 1 }, { 5, 1 }, { 3, 2 }, { 4, 2 }, { 5, 2 } } },
        { { 1, 4, 2, INT_MAX }, { { 1, 4 }, { 2, 4 }, { 1, 5 }, { 2, 5 } } },
        { { INT_MAX - 1, 0, 2, 2 }, {} },
        { { INT_MAX, INT_MAX, INT_MAX, INT_MAX }, {} },
        { { INT_MIN, INT_MIN, INT_MAX, INT_MAX }, {} },
    };

    for ( const Case & c : cases ) {
        Image image = makeUniformImage( 6, 6, 0, 0 );
        norvane::DrawRect( image, c.rect, 7 );
        EXPECT_EQ( pixelsOf( image, 7 ), c.expected ) << c.rect.x << ", " << c.rect.y << ", " << c.rect.width << ", " << c.rect.height;
    }
}

TEST( DrawBorder, SkipCountRunsOnAroundTheFrame )
{
    using Pixels = std::set<std::pair<int, int>>;

    Image dotted = makeUniformImage( 4, 3, 0, 1 );
    norvane::DrawBorder( dotted, 7, 2 );
    // Going clockwise from the top-left corner, the frame has 10 pixels, numbered 0 to 9. Pixel 0
    // is drawn, then every second one from 1 on: 1, 3, 5, 7 and 9. The count does not start again
    // at a corner, which is why the corners 2, 2 apart differ: 3, 2 is drawn and 0, 2 is not.
    EXPECT_EQ( pixelsOf( dotted, 7 ), ( Pixels{ { 0, 0 }, { 1, 0 }, { 3, 0 }, { 3, 2 }, { 1, 2 }, { 0, 1 } } ) );
    EXPECT_EQ( transformLayer( dotted )[0], 0 );
    EXPECT_EQ( transformLayer( dotted )[2], 1 );

    // Both values draw the frame without gaps.
    for ( const uint32_t skip : { 0U, 1U } ) {
        Image solid = makeUniformImage( 4, 3, 0, 1 );
        norvane::DrawBorder( solid, 7, skip );
        EXPECT_EQ( pixelsOf( solid, 7 ),
                   ( Pixels{ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 0, 1 }, { 3, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 }, { 3, 2 } } ) );
    }

    // An image one pixel wide has no room for two sides, and the expected result is that nothing
    // is drawn at all.
    Image thin = makeUniformImage( 1, 3, 0, 1 );
    norvane::DrawBorder( thin, 7 );
    EXPECT_TRUE( pixelsOf( thin, 7 ).empty() );
}

TEST( FitToRoi, ClipsABlitToARectangleOfTheOutput )
{
    const Image in( 50, 50 );
    const Image out( 200, 200 );

    Point inPos( 0, 0 );
    Point outPos( 5, 20 );
    Size size( 20, 5 );
    // The call adjusts all three arguments. The area starts 5 columns left of the roi, so the
    // input position moves to 5, the output position to 10, and the width shrinks from 20 to 15.
    // Its rows lie inside the roi and stay as they are.
    ASSERT_TRUE( norvane::FitToRoi( in, inPos, out, outPos, size, Rect( 10, 10, 100, 100 ) ) );
    EXPECT_EQ( inPos, Point( 5, 0 ) );
    EXPECT_EQ( outPos, Point( 10, 20 ) );
    EXPECT_EQ( size, Size( 15, 5 ) );

    struct Case
    {
        const char * name;
        Point inPos;
        Point outPos;
        Size size;
        Rect roi;
    };
    // Touching is not overlapping: an area from column 0 with width 10 ends just where the roi
    // begins. A roi that sticks out of the output, such as 150 + 60 in a width of 200, is refused
    // and not cut.
    const Case refused[] = {
        { "roi without area", { 0, 0 }, { 0, 0 }, { 5, 5 }, { 0, 0, 0, 10 } },
        { "roi at a negative position", { 0, 0 }, { 0, 0 }, { 5, 5 }, { -1, 0, 10, 10 } },
        { "roi beyond the output", { 0, 0 }, { 0, 0 }, { 5, 5 }, { 150, 0, 60, 10 } },
        { "negative input position", { -1, 0 }, { 0, 0 }, { 5, 5 }, { 0, 0, 10, 10 } },
        { "input position past the input", { 51, 0 }, { 0, 0 }, { 5, 5 }, { 0, 0, 10, 10 } },
        { "empty size", { 0, 0 }, { 0, 0 }, { 0, 5 }, { 0, 0, 10, 10 } },
        { "left of the roi", { 0, 0 }, { 0, 20 }, { 10, 5 }, { 10, 10, 100, 100 } },
        { "below the roi", { 0, 0 }, { 20, 111 }, { 5, 5 }, { 10, 10, 100, 100 } },
    };
    for ( const Case & c : refused ) {
        // Copies, because the function takes its positions and size by reference and may change
        // them, while the cases are const.
        Point in2 = c.inPos;
        Point out2 = c.outPos;
        Size size2 = c.size;
        EXPECT_FALSE( norvane::FitToRoi( in, in2, out, out2, size2, c.roi ) ) << c.name;
    }

    Point emptyIn( 0, 0 );
    EXPECT_FALSE( norvane::FitToRoi( Image(), emptyIn, out, outPos, size, Rect( 0, 0, 10, 10 ) ) );
}

TEST( GetColorId, NearestColourCacheMatchesThePlainSearch )
{
    // A palette with many exact ties, including colours that only the cycling indices hold.
    std::mt19937 random( 777 );
    std::vector<uint8_t> palette = randomBytes( random, 768, 63 );
    for ( int i = 0; i < 768; i += 3 ) {
        if ( ( i / 3 ) % 5 == 0 ) {
            // Every fifth index becomes a gray of level index modulo 64; index 65, for example,
            // gets 1, 1, 1.
            palette[i] = palette[i + 1] = palette[i + 2] = static_cast<uint8_t>( ( i / 3 ) % 64 );
        }
    }
    for ( const int cycling : { 214, 218, 233 } ) {
        // Gives three cycling indices one exact colour. The search must pass over them, so looking
        // that colour up may not return 214 although it matches exactly.
        palette[3 * cycling] = 63;
        palette[3 * cycling + 1] = 1;
        palette[3 * cycling + 2] = 62;
    }
    // Makes index 7 equal to index 250, which is the gray 58 by now, so this has to follow the
    // gray loop. Both match exactly, and the lookup below expects the lower index.
    palette[3 * 7] = palette[3 * 250];
    palette[3 * 7 + 1] = palette[3 * 250 + 1];
    palette[3 * 7 + 2] = palette[3 * 250 + 2];

    // One entry for each combination of three 6-bit components, with red varying fastest: 63, 1,
    // 62 is found at 63 + 64 + 253952 = 254079.
    std::vector<uint8_t> table( 64 * 64 * 64 );
    norvane::fillNearestColourTable( palette.data(), table.data() );

    std::uniform_int_distribution<int> component( 0, 63 );
    for ( int sample = 0; sample < 3000; ++sample ) {
        const uint8_t r = static_cast<uint8_t>( component( random ) );
        const uint8_t g = static_cast<uint8_t>( component( random ) );
        const uint8_t b = static_cast<uint8_t>( component( random ) );
        // Only 3000 of the 262144 entries are compared, each with a full search through the
        // palette; the special colours set up above are checked on their own afterwards.
        ASSERT_EQ( table[r + 64 * g + 4096 * b], kit::plainNearestColour( palette.data(), r, g, b ) )
            << int( r ) << ", " << int( g ) << ", " << int( b );
    }
    EXPECT_EQ( table[63 + 64 * 1 + 4096 * 62], kit::plainNearestColour( palette.data(), 63, 1, 62 ) );
    EXPECT_NE( table[63 + 64 * 1 + 4096 * 62], 214 );
    EXPECT_EQ( table[palette[3 * 7] + 64 * palette[3 * 7 + 1] + 4096 * palette[3 * 7 + 2]], 7 );

    // The game's cache is the same table of the game palette.
    const uint8_t * game = norvane::getGamePalette();
    const std::array<uint8_t, 3> colours[] = { { 0, 0, 0 }, { 53, 53, 53 }, { 63, 63, 63 }, { 40, 30, 10 }, { 13, 18, 1 } };
    for ( const auto & colour : colours ) {
        EXPECT_EQ( norvane::GetPALColorId( colour[0], colour[1], colour[2] ),
                   kit::plainNearestColour( game, colour[0], colour[1], colour[2] ) );
    }
    // GetColorId takes components up to 255 and divides them by four, so both 212 and 215 become
    // 53. GetPALColorId takes them up to 63 and treats larger ones as 63.
    EXPECT_EQ( norvane::GetColorId( 255, 255, 255 ), norvane::GetPALColorId( 63, 63, 63 ) );
    EXPECT_EQ( norvane::GetColorId( 212, 212, 215 ), norvane::GetPALColorId( 53, 53, 53 ) );
    EXPECT_EQ( norvane::GetPALColorId( 200, 64, 64 ), norvane::GetPALColorId( 63, 63, 63 ) );
}

TEST( GetColorId, TheCacheKeepsThePaletteOfItsFirstUseUntilItIsForgotten )
{
    const kit::GamePaletteGuard guard;
    // Two palettes whose only pure red sits at another index; every other colour is black.
    std::vector<uint8_t> first( 768, 0 );
    std::vector<uint8_t> second( 768, 0 );
    // The red component of index 20; the second palette holds the same red at index 30, so the
    // returned index tells which palette the cache was built from.
    first[3 * 20] = 63;
    second[3 * 30] = 63;

    norvane::setGamePalette( first );
    // Needed because an earlier lookup in the same process may already have filled the cache from
    // another palette.
    norvane::forgetNearestColourCache();
    EXPECT_EQ( norvane::GetPALColorId( 63, 0, 0 ), 20 );

    norvane::setGamePalette( second );
    // Still 20: changing the palette alone does not touch the cache. A caller that wants indices
    // for the new palette has to forget the cache first, as the next line does.
    EXPECT_EQ( norvane::GetPALColorId( 63, 0, 0 ), 20 );
    norvane::forgetNearestColourCache();
    EXPECT_EQ( norvane::GetPALColorId( 63, 0, 0 ), 30 );
}
