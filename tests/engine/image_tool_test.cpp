/*
 * Runs the norvane image operations (scaling, stretching, flipping, cropping, blurring, contours,
 * shadows and others) on small pictures built in memory and compares the resulting bytes with
 * literal expectations. Pictures carry a colour layer and a transform layer, where 0 is opaque, 1
 * is transparent and higher values are shadow or tint pixels. The helpers draw such pictures from
 * text, number their pixels, or work out the palette colour that a blend should give. Each test
 * builds its own images, so the tests can run in any order; what they share is the game palette,
 * which they just read. Many tests seed the target or the raw transform bytes with a marker first,
 * so that an unwanted write or copy shows up.
 */
#include "image_tool.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_image.h"
#include "pal.h"

namespace {
    using norvane::Image;
    using norvane::Point;
    using norvane::Rect;
    using norvane::Sprite;

    using Art = std::vector<std::string>;

    // A picture drawn in text, one string per row: '#' an opaque pixel of the colour, '.' a transparent pixel, a digit
    // 2 to 9 a pixel of that transform value (colour 0).
    Image fromArt( const Art & art, const uint8_t colour = 5 )
    {
        // The width comes from the first row, so the art needs at least one row and all rows must
        // be equally long. A longer row would be written past its place, because the pixel index
        // below uses that row's own length.
        Image image( static_cast<int32_t>( art.front().size() ), static_cast<int32_t>( art.size() ) );
        for ( size_t y = 0; y < art.size(); ++y ) {
            for ( size_t x = 0; x < art[y].size(); ++x ) {
                const size_t pixel = y * art[y].size() + x;
                const char c = art[y][x];
                image.image()[pixel] = c == '#' ? colour : 0;
                // The digit is stored as its numeric value, so '6' becomes transform 6. '#' and
                // '.' are the readable spellings of 0 and 1.
                image.transform()[pixel] = c == '#' ? 0 : c == '.' ? 1 : static_cast<uint8_t>( c - '0' );
            }
        }
        return image;
    }

    // The transform layer as text, in the notation of fromArt ('?' for values above 9).
    Art transformArt( const Image & image )
    {
        Art art;
        for ( int32_t y = 0; y < image.height(); ++y ) {
            std::string row;
            for ( int32_t x = 0; x < image.width(); ++x ) {
                // Reads the raw bytes whether or not the image uses its transform layer. Tests
                // compare the text instead of the numbers so that a failure prints a recognisable
                // picture.
                const uint8_t value = image.transform()[y * image.width() + x];
                row += value == 0 ? '#' : value == 1 ? '.' : value <= 9 ? static_cast<char>( '0' + value ) : '?';
            }
            art.push_back( row );
        }
        return art;
    }

    // A picture whose every pixel has a different colour, all opaque.
    Image numbered( const int32_t width, const int32_t height, const uint8_t first = 0 )
    {
        Image image( width, height );
        for ( int32_t i = 0; i < width * height; ++i ) {
            // The cast wraps after 255, so colours stay distinct in pictures of up to 256 pixels.
            // In a larger one, such as 20 x 20, pixel 256 has the same colour as pixel 0 when
            // first is 0.
            image.image()[i] = static_cast<uint8_t>( first + i );
            image.transform()[i] = 0;
        }
        return image;
    }

    // The nearest colour of the average of palette colours, the way a blend is expected to look it up.
    uint8_t nearestOfAverage( const std::vector<uint8_t> & indices )
    {
        const uint8_t * palette = norvane::getGamePalette();
        uint32_t sums[3] = { 0, 0, 0 };
        for ( const uint8_t index : indices ) {
            for ( int c = 0; c < 3; ++c ) {
                // The palette holds three consecutive bytes per colour, so the components of
                // colour 14 start at byte 42.
                sums[c] += palette[index * 3 + c];
            }
        }
        // The division below truncates, so components 10 and 13 average to 11. The list must not
        // be empty, as the count is the divisor.
        const auto count = static_cast<uint32_t>( indices.size() );
        return norvane::GetPALColorId( static_cast<uint8_t>( sums[0] / count ), static_cast<uint8_t>( sums[1] / count ),
                                       static_cast<uint8_t>( sums[2] / count ) );
    }

    // The smoothed scaling's colour half-way between four pixels: equal weights, rounded.
    uint8_t evenBlend( const std::vector<uint8_t> & indices )
    {
        const uint8_t * palette = norvane::getGamePalette();
        uint8_t blended[3];
        for ( int c = 0; c < 3; ++c ) {
            // Starting at 0.5 turns the truncating cast below into rounding to the nearest: an
            // average of 11.5 gives 12, where nearestOfAverage would give 11. The weight of 0.25
            // assumes exactly four indices.
            double sum = 0.5;
            for ( const uint8_t index : indices ) {
                sum += palette[index * 3 + c] * 0.25;
            }
            blended[c] = static_cast<uint8_t>( sum );
        }
        return norvane::GetPALColorId( blended[0], blended[1], blended[2] );
    }
} // namespace

TEST( ImageTool, NearestResizePicksSourceColumnsAndRowsByIntegerDivision )
{
    struct Case
    {
        int32_t inWidth;
        int32_t inHeight;
        int32_t outWidth;
        int32_t outHeight;
        // Target column x takes source column x * inWidth / outWidth, rounded down, and rows work
        // the same way. From 16 to 9 columns, x = 2 gives 32 / 9 = 3, hence colour 13, and x = 8
        // gives 128 / 9 = 14, hence colour 24.
        std::vector<uint8_t> expected;
    };
    // Source pixels are numbered 10, 11, 12, ... row by row.
    const std::vector<Case> cases = {
        { 2, 1, 4, 1, { 10, 10, 11, 11 } },
        { 2, 1, 1, 1, { 10 } },
        { 3, 1, 2, 1, { 10, 11 } },
        { 4, 2, 2, 1, { 10, 12 } },
        { 2, 2, 3, 3, { 10, 10, 11, 10, 10, 11, 12, 12, 13 } },
        { 3, 2, 2, 4, { 10, 11, 10, 11, 13, 14, 13, 14 } },
        { 3, 1, 11, 1, { 10, 10, 10, 10, 11, 11, 11, 11, 12, 12, 12 } },
        { 16, 1, 9, 1, { 10, 11, 13, 15, 17, 18, 20, 22, 24 } },
    };
    for ( const Case & c : cases ) {
        Image in = numbered( c.inWidth, c.inHeight, 10 );
        // Marks one source pixel with a shadow value, so the transform layer has something to
        // follow. Numbering starts at 10, so an expected colour of 10 identifies this pixel in the
        // check below.
        in.transform()[0] = 3;
        Image out( c.outWidth, c.outHeight );
        out.fill( 0 );
        norvane::Resize( in, out, false );
        EXPECT_EQ( kit::imageLayer( out ), c.expected ) << c.inWidth << "x" << c.inHeight << " to " << c.outWidth << "x" << c.outHeight;
        // The transform layer follows the colours: the shadow pixel lands wherever source pixel 0 lands.
        for ( size_t i = 0; i < c.expected.size(); ++i ) {
            EXPECT_EQ( out.transform()[i], c.expected[i] == 10 ? 3 : 0 );
        }
    }
}

TEST( ImageTool, ResizeWritesOnlyTheTargetArea )
{
    const Image in = numbered( 2, 2, 10 );
    Image out( 4, 4 );
    out.fill( 99 );
    // The 2 x 2 source goes to the 3 x 2 area at (1, 1). Its columns map to 0, 0 and 1, which
    // gives 10 10 11 and 12 12 13, and the border around them must keep the 99 it was filled with.
    norvane::Resize( in, 0, 0, 2, 2, out, 1, 1, 3, 2, false );
    EXPECT_EQ( kit::imageLayer( out ), ( std::vector<uint8_t>{ 99, 99, 99, 99, 99, 10, 10, 11, 99, 12, 12, 13, 99, 99, 99, 99 } ) );
}

TEST( ImageTool, ResizeBetweenSingleLayerImagesLeavesTheTransformBytes )
{
    Image in = numbered( 2, 1, 10 );
    in._disableTransformLayer();
    // A byte stored while the layer is disabled. It must not reach the target, whether that target
    // has one layer or two.
    in.transform()[0] = 7;
    Image out( 4, 1 );
    out._disableTransformLayer();
    // The 9s are a marker: they survive if the scaling does not write the transform bytes of a
    // single-layer target.
    std::memset( out.transform(), 9, 4 );
    norvane::Resize( in, out, false );
    EXPECT_EQ( kit::imageLayer( out ), ( std::vector<uint8_t>{ 10, 10, 11, 11 } ) );
    EXPECT_EQ( kit::transformLayer( out ), ( std::vector<uint8_t>{ 9, 9, 9, 9 } ) );

    // Into a two-layer image a single-layer picture is opaque; from a two-layer picture the values come along.
    Image twoLayer( 4, 1 );
    norvane::Resize( in, twoLayer, false );
    EXPECT_EQ( kit::transformLayer( twoLayer ), ( std::vector<uint8_t>{ 0, 0, 0, 0 } ) );

    Image withTransforms = numbered( 2, 1, 10 );
    withTransforms.transform()[0] = 7;
    // Here the same single-layer target does receive transform bytes, because the source has two
    // layers. The 9s left from the first call are replaced by 7 7 0 0.
    norvane::Resize( withTransforms, out, false );
    EXPECT_EQ( kit::transformLayer( out ), ( std::vector<uint8_t>{ 7, 7, 0, 0 } ) );
}

TEST( ImageTool, ResizeOfEqualAreasIsAVerbatimCopy )
{
    // A copy from a single-layer picture makes the area opaque, where scaling would have carried the raw bytes along.
    Image in = numbered( 3, 2, 10 );
    in._disableTransformLayer();
    // A raw 1 would mean transparent in the two-layer target, so the six zeros expected below
    // prove that these bytes are not taken over.
    std::memset( in.transform(), 1, 6 );
    Image out( 3, 2 );
    out.reset();
    norvane::Resize( in, out, false );
    EXPECT_EQ( kit::imageLayer( out ), kit::imageLayer( in ) );
    EXPECT_EQ( kit::transformLayer( out ), std::vector<uint8_t>( 6, 0 ) );
}

TEST( ImageTool, ResizeRefusesAreasOutsideTheImages )
{
    struct Case
    {
        int32_t inX, inY, inWidth, inHeight, outX, outY, outWidth, outHeight;
    };
    // The source is 4 x 2 and the target 4 x 4. The cases cover negative positions, areas one
    // pixel too large, zero sizes, and values near INT_MAX, where adding position and size in 32
    // bits would overflow. A bounds check therefore has to compare without forming that sum as an
    // int.
    const std::vector<Case> cases = {
        { -1, 0, 2, 2, 0, 0, 4, 4 },      { 0, 0, 5, 2, 0, 0, 4, 4 },       { 0, 0, 4, 3, 0, 0, 4, 4 }, { 0, 0, 0, 2, 0, 0, 4, 4 },
        { 0, 0, 2, 2, 1, 0, 4, 4 },       { 0, 0, 2, 2, 0, -1, 4, 4 },      { 0, 0, 2, 2, 0, 0, 4, 0 }, { INT_MAX, 0, 2, 2, 0, 0, 4, 4 },
        { 0, 0, 2, 2, 2, 2, INT_MAX, 1 }, { 1, 1, INT_MAX, 1, 0, 0, 4, 4 },
    };
    const Image in = numbered( 4, 2 );
    // Both scaling modes must apply the same checks and leave the target untouched on refusal.
    for ( const bool smooth : { false, true } ) {
        for ( const Case & c : cases ) {
            Image out( 4, 4 );
            out.fill( 99 );
            norvane::Resize( in, c.inX, c.inY, c.inWidth, c.inHeight, out, c.outX, c.outY, c.outWidth, c.outHeight, smooth );
            EXPECT_EQ( kit::imageLayer( out ), std::vector<uint8_t>( 16, 99 ) )
                << c.inX << " " << c.inWidth << " " << c.outX << " " << c.outWidth;
        }
    }

    // An empty source leaves the target as it was, and an empty target stays empty instead of
    // being given a size.
    Image empty;
    Image out( 4, 4 );
    out.fill( 99 );
    norvane::Resize( empty, out, false );
    norvane::Resize( in, empty, true );
    EXPECT_EQ( kit::imageLayer( out ), std::vector<uint8_t>( 16, 99 ) );
    EXPECT_TRUE( empty.empty() );
}

TEST( ImageTool, SmoothResizeBlendsInsideAndTakesTheNearestPixelAtTheEdges )
{
    // Four colours of the built-in palette that differ from each other.
    const std::vector<uint8_t> corners = { 14, 37, 110, 62 };
    const Image in = kit::makeImage( 2, 2, corners, { 0, 0, 0, 0 } );
    Image out( 4, 4 );
    // Doubling the size makes each target step half a source pixel: column 1 samples at 0.5 and
    // column 2 at 1.0. Pixel indices in the checks are y * 4 + x, so index 5 is (1, 1).
    norvane::Resize( in, out, true );

    // (0, 0) samples exactly the first pixel: its own colour, looked up again.
    EXPECT_EQ( out.image()[0], nearestOfAverage( { 14 } ) );
    // (1, 1) lies half-way between all four pixels.
    EXPECT_EQ( out.image()[5], evenBlend( corners ) );
    // From column 2 and row 2 on the position reaches the last pixel: the top-left sample is taken as it is.
    EXPECT_EQ( out.image()[2], 37 );
    EXPECT_EQ( out.image()[3], 37 );
    EXPECT_EQ( out.image()[8], 110 );
    EXPECT_EQ( out.image()[15], 62 );
    EXPECT_EQ( kit::transformLayer( out ), std::vector<uint8_t>( 16, 0 ) );
}

TEST( ImageTool, SmoothResizeDoesNotBlendAcrossTransparentPixels )
{
    // The top-right pixel alone is transparent. It is one of the four samples of target pixel (1,
    // 1), which is enough to rule out blending there.
    const Image in = kit::makeImage( 2, 2, { 14, 37, 110, 62 }, { 0, 1, 0, 0 } );
    Image out( 4, 4 );
    norvane::Resize( in, out, true );
    // (1, 1) has a transparent sample: it takes the top-left pixel, colour and transform.
    EXPECT_EQ( out.image()[5], 14 );
    EXPECT_EQ( out.transform()[5], 0 );
    // (2, 0) takes the transparent top-right pixel with its transform.
    EXPECT_EQ( out.transform()[2], 1 );

    // Between single-layer pictures transforms mean nothing and every inner pixel is blended.
    Image single = in;
    single._disableTransformLayer();
    Image singleOut( 4, 4 );
    singleOut._disableTransformLayer();
    // Marker bytes again: the smoothed path, like the nearest one, must not write them when both
    // pictures have a single layer.
    std::memset( singleOut.transform(), 9, 16 );
    norvane::Resize( single, singleOut, true );
    EXPECT_EQ( singleOut.image()[5], evenBlend( { 14, 37, 110, 62 } ) );
    EXPECT_EQ( kit::transformLayer( singleOut ), std::vector<uint8_t>( 16, 9 ) );
}

TEST( ImageTool, StretchTilesCentreAndEdgesBetweenTheCorners )
{
    // Two pictures of the same area: one tells the source column of a pixel, the other its source row.
    Image columns( 90, 90 );
    Image rows( 90, 90 );
    for ( int32_t y = 0; y < 90; ++y ) {
        for ( int32_t x = 0; x < 90; ++x ) {
            columns.image()[y * 90 + x] = static_cast<uint8_t>( x );
            rows.image()[y * 90 + x] = static_cast<uint8_t>( y );
        }
    }
    // The source is made fully opaque, so a transparent pixel in the result can only be one that
    // no piece covered.
    std::memset( columns.transform(), 0, 90 * 90 );
    std::memset( rows.transform(), 0, 90 * 90 );

    // The 90 pixels split into thirds of 30. The centre fits six whole tiles across, leaving (200
    // - 180) / 2 = 10 columns on each side, and three down, leaving (100 - 90) / 2 = 5 rows.
    const Image outColumns = norvane::Stretch( columns, 0, 0, 90, 90, 200, 100 );
    const Image outRows = norvane::Stretch( rows, 0, 0, 90, 90, 200, 100 );
    ASSERT_EQ( outColumns.width(), 200 );
    ASSERT_EQ( outColumns.height(), 100 );

    // Corners of 30 x 30, centre piece 30 x 30 from (30, 30), six columns of it from x 10, three rows from y 5.
    struct Case
    {
        Point out;
        Point source;
    };
    // Edge tiles run on the same grid as the centre, and the corners cover their ends. Output (30,
    // 0) is 20 columns into the tile that starts at 10, so it shows source column 30 + 20 = 50.
    // Output (169, 94) is 159 columns from the start, and 159 % 30 = 9 gives column 39; its row is
    // 60 + (94 - 70) = 84.
    const std::vector<Case> cases = {
        { { 0, 0 }, { 0, 0 } },      { { 29, 29 }, { 29, 29 } },  { { 170, 0 }, { 60, 0 } },  { { 199, 99 }, { 89, 89 } },
        { { 0, 70 }, { 0, 60 } },    { { 40, 35 }, { 30, 30 } },  { { 45, 50 }, { 35, 45 } }, { { 169, 94 }, { 39, 84 } },
        { { 40, 10 }, { 30, 10 } },  { { 40, 80 }, { 30, 70 } },  { { 10, 35 }, { 10, 30 } }, { { 180, 35 }, { 70, 30 } },
        { { 189, 50 }, { 79, 45 } }, { { 100, 99 }, { 30, 89 } }, { { 30, 0 }, { 50, 0 } },   { { 69, 69 }, { 59, 34 } },
    };
    for ( const Case & c : cases ) {
        const int32_t pixel = c.out.y * 200 + c.out.x;
        EXPECT_EQ( outColumns.image()[pixel], c.source.x ) << "at " << c.out.x << ", " << c.out.y;
        EXPECT_EQ( outRows.image()[pixel], c.source.y ) << "at " << c.out.x << ", " << c.out.y;
    }
    // Every pixel is covered.
    EXPECT_EQ( kit::transformLayer( outColumns ), std::vector<uint8_t>( 200 * 100, 0 ) );
}

TEST( ImageTool, StretchOfASinglePixelFillsTheWholeTarget )
{
    // A third of one pixel rounds down to nothing, so this input has no corner or edge pieces to
    // work with. The result must still be filled completely.
    const Image in = kit::makeImage( 1, 1, { 42 }, { 0 } );
    const Image out = norvane::Stretch( in, 0, 0, 1, 1, 5, 3 );
    EXPECT_EQ( kit::imageLayer( out ), std::vector<uint8_t>( 15, 42 ) );
    EXPECT_EQ( kit::transformLayer( out ), std::vector<uint8_t>( 15, 0 ) );
}

TEST( ImageTool, StretchOfASingleLayerPictureIsOpaque )
{
    Image in = numbered( 9, 9 );
    in._disableTransformLayer();
    // With the layer disabled these 1s carry no meaning. Read as transforms they would make the
    // whole result transparent.
    std::memset( in.transform(), 1, 81 );
    const Image out = norvane::Stretch( in, 0, 0, 9, 9, 20, 20 );
    EXPECT_FALSE( out.singleLayer() );
    EXPECT_EQ( kit::transformLayer( out ), std::vector<uint8_t>( 400, 0 ) );
}

TEST( ImageTool, StretchLeavesUncoveredPixelsOfNarrowTargetsTransparent )
{
    const Image in = numbered( 90, 90 );
    // Two columns are too narrow for corners: only the top and bottom bands are copied.
    const Image out = norvane::Stretch( in, 0, 0, 90, 90, 2, 100 );
    ASSERT_EQ( out.width(), 2 );
    for ( int32_t y = 0; y < 100; ++y ) {
        // The bands are a third of the source height, 30 rows each: the top one covers rows 0 to
        // 29 and the bottom one starts at 100 - 30 = 70. The rows between keep transform 1.
        const bool covered = y < 30 || y >= 70;
        EXPECT_EQ( out.transform()[y * 2], covered ? 0 : 1 ) << "row " << y;
    }
}

TEST( ImageTool, StretchRefusesBadAreas )
{
    const Image in = numbered( 10, 10 );
    struct Case
    {
        int32_t x, y, width, height, newWidth, newHeight;
    };
    // The picture is 10 x 10. An area at 6 of size 5 ends at 11, one past the edge, and INT_MAX
    // plus 5 would overflow an int. A new size of zero or less is refused too; each refusal gives
    // an empty image.
    const std::vector<Case> cases = {
        { -1, 0, 5, 5, 20, 20 }, { 0, 0, 11, 5, 20, 20 }, { 6, 6, 5, 5, 20, 20 },       { 0, 0, 0, 5, 20, 20 },
        { 0, 0, 5, 5, 0, 20 },   { 0, 0, 5, 5, 20, -1 },  { INT_MAX, 0, 5, 5, 20, 20 },
    };
    for ( const Case & c : cases ) {
        EXPECT_TRUE( norvane::Stretch( in, c.x, c.y, c.width, c.height, c.newWidth, c.newHeight ).empty() ) << c.x << " " << c.width;
    }
    EXPECT_TRUE( norvane::Stretch( Image(), 0, 0, 1, 1, 5, 5 ).empty() );
}

TEST( ImageTool, FlipMirrorsBothLayers )
{
    struct Case
    {
        bool horizontally;
        bool vertically;
        std::vector<uint8_t> expected;
    };
    // A 3 x 2 picture: 1 2 3 / 4 5 6, with the transform layer holding the same numbers.
    const std::vector<Case> cases = {
        { false, false, { 1, 2, 3, 4, 5, 6 } },
        { true, false, { 3, 2, 1, 6, 5, 4 } },
        { false, true, { 4, 5, 6, 1, 2, 3 } },
        { true, true, { 6, 5, 4, 3, 2, 1 } },
    };
    const std::vector<uint8_t> values = { 1, 2, 3, 4, 5, 6 };
    const Image in = kit::makeImage( 3, 2, values, values );
    for ( const Case & c : cases ) {
        // With both flags off the result is a plain copy, and with both on the pixels come out in
        // reverse order. Using the same numbers in both layers shows that they move together.
        const Image out = norvane::Flip( in, c.horizontally, c.vertically );
        EXPECT_EQ( kit::imageLayer( out ), c.expected ) << c.horizontally << c.vertically;
        EXPECT_EQ( kit::transformLayer( out ), c.expected ) << c.horizontally << c.vertically;
    }
    EXPECT_TRUE( norvane::Flip( Image(), true, true ).empty() );
}

TEST( ImageTool, FlipOfASingleLayerPictureIsOpaque )
{
    Image in = kit::makeImage( 2, 1, { 1, 2 }, { 1, 7 } );
    in._disableTransformLayer();
    // Even without mirroring this is not a byte copy: the unused values 1 and 7 become 0, since
    // the result has a working transform layer.
    EXPECT_EQ( kit::transformLayer( norvane::Flip( in, false, false ) ), ( std::vector<uint8_t>{ 0, 0 } ) );
    EXPECT_EQ( kit::imageLayer( norvane::Flip( in, true, false ) ), ( std::vector<uint8_t>{ 2, 1 } ) );
    EXPECT_EQ( kit::transformLayer( norvane::Flip( in, true, false ) ), ( std::vector<uint8_t>{ 0, 0 } ) );
    EXPECT_FALSE( norvane::Flip( in, true, false ).singleLayer() );
}

TEST( ImageTool, TransposeExchangesRowsAndColumns )
{
    const std::vector<uint8_t> values = { 1, 2, 3, 4, 5, 6 };
    const Image in = kit::makeImage( 3, 2, values, values );
    // The target must already have the exchanged size, because Transpose does not resize it.
    // Target pixel (x, y) takes source pixel (y, x), so the column 1 4 becomes the first row.
    Image out( 2, 3 );
    norvane::Transpose( in, out );
    EXPECT_EQ( kit::imageLayer( out ), ( std::vector<uint8_t>{ 1, 4, 2, 5, 3, 6 } ) );
    EXPECT_EQ( kit::transformLayer( out ), ( std::vector<uint8_t>{ 1, 4, 2, 5, 3, 6 } ) );

    // A target of the wrong size is not left alone: it becomes fully transparent, with colour 0
    // and transform 1. The fill with 9 makes that visible, and an empty source has the same effect
    // below.
    Image wrong( 3, 2 );
    wrong.fill( 9 );
    norvane::Transpose( in, wrong );
    EXPECT_EQ( kit::imageLayer( wrong ), std::vector<uint8_t>( 6, 0 ) );
    EXPECT_EQ( kit::transformLayer( wrong ), std::vector<uint8_t>( 6, 1 ) );

    Image target( 2, 3 );
    target.fill( 9 );
    norvane::Transpose( Image(), target );
    EXPECT_EQ( kit::transformLayer( target ), std::vector<uint8_t>( 6, 1 ) );

    Image empty;
    norvane::Transpose( in, empty );
    EXPECT_TRUE( empty.empty() );
}

TEST( ImageTool, CropClipsTheAreaAndKeepsItsPositionAsOffset )
{
    struct Case
    {
        Rect area;
        Rect expected; // offset and size of the sprite
    };
    // Parts left of or above the picture are cut off: x -5 with width 10 leaves 5 columns at
    // offset 0. An area starting exactly at the right edge is empty but keeps its offset (20, 3),
    // while one starting beyond it gives offset (0, 0). INT_MIN plus INT_MAX is -1, so that area
    // ends before the picture.
    const std::vector<Case> cases = {
        { { -5, 0, 10, 10 }, { 0, 0, 5, 10 } },
        { { 30, 0, 5, 5 }, { 0, 0, 0, 0 } },
        { { 20, 3, 5, 5 }, { 20, 3, 0, 0 } },
        { { 15, 15, 10, 10 }, { 15, 15, 5, 5 } },
        { { 2, 3, 4, 5 }, { 2, 3, 4, 5 } },
        { { -5, 0, 5, 10 }, { 0, 0, 0, 0 } },
        { { 0, -3, 4, 4 }, { 0, 0, 4, 1 } },
        { { 0, 0, 0, 4 }, { 0, 0, 0, 0 } },
        { { 0, 0, 4, -1 }, { 0, 0, 0, 0 } },
        { { INT_MIN, 0, INT_MAX, 4 }, { 0, 0, 0, 0 } },
        { { 5, 5, INT_MAX, INT_MAX }, { 5, 5, 15, 15 } },
    };
    const Image in = numbered( 20, 20 );
    for ( const Case & c : cases ) {
        const Sprite out = norvane::Crop( in, c.area.x, c.area.y, c.area.width, c.area.height );
        EXPECT_EQ( Rect( out.x(), out.y(), out.width(), out.height() ), c.expected ) << c.area.x << ", " << c.area.y;
        if ( !out.empty() ) {
            EXPECT_EQ( out.image()[0], in.image()[out.y() * 20 + out.x()] );
            // Checking the last pixel as well as the first catches a wrong row step, which the
            // first pixel alone would not reveal.
            EXPECT_EQ( out.image()[out.width() * out.height() - 1],
                       in.image()[( out.y() + out.height() - 1 ) * 20 + out.x() + out.width() - 1] );
        }
    }
    EXPECT_TRUE( norvane::Crop( Image(), 0, 0, 5, 5 ).empty() );
}

TEST( ImageTool, CropKeepsTheLayerModeOfItsInput )
{
    Image in = kit::makeImage( 2, 2, { 1, 2, 3, 4 }, { 5, 6, 7, 8 } );
    const Sprite twoLayer = norvane::Crop( in, 1, 0, 1, 2 );
    EXPECT_FALSE( twoLayer.singleLayer() );
    // Column 1 of the transforms 5 6 / 7 8 is 6 and 8, so the values are copied as they are and
    // not reset to opaque.
    EXPECT_EQ( kit::transformLayer( twoLayer ), ( std::vector<uint8_t>{ 6, 8 } ) );

    in._disableTransformLayer();
    const Sprite single = norvane::Crop( in, 1, 0, 1, 2 );
    EXPECT_TRUE( single.singleLayer() );
    EXPECT_EQ( kit::imageLayer( single ), ( std::vector<uint8_t>{ 2, 4 } ) );
}

TEST( ImageTool, BlurAveragesTheWindowBeforeEachPixel )
{
    // A literal reading of the window rule serves as reference for the sliding sums.
    const auto reference = []( const Image & in, int32_t radius, int32_t X, int32_t Y ) {
        // The radius is capped at the smaller side, so on this 7 x 5 picture a radius of 100 acts
        // like 5.
        radius = std::min( { radius, in.width(), in.height() } );
        std::vector<uint8_t> window;
        // The window is half-open: it reaches radius pixels back but only radius - 1 forward, and
        // it is clipped to the picture. It always contains the pixel itself for a radius of 1 or
        // more, so the average never divides by zero.
        for ( int32_t y = std::max( 0, Y - radius ); y < std::min( in.height(), Y + radius ); ++y ) {
            for ( int32_t x = std::max( 0, X - radius ); x < std::min( in.width(), X + radius ); ++x ) {
                window.push_back( in.image()[y * in.width() + x] );
            }
        }
        return nearestOfAverage( window );
    };

    const std::vector<uint8_t> palette = { 14, 23, 30, 37, 42, 50, 108, 112, 120, 198, 202, 210, 230, 0 };
    Image in( 7, 5 );
    for ( int32_t i = 0; i < 35; ++i ) {
        // The i / 3 term shifts the sequence so that it is not a plain step of 5. For i = 3 the
        // index is (15 + 1) % 14 = 2, which picks colour 30.
        in.image()[i] = palette[( i * 5 + i / 3 ) % palette.size()];
        // Mixes opaque, transparent and shadow pixels. The reference ignores these values, so
        // transparent pixels count in the average too, and the blurred result must be opaque
        // throughout.
        in.transform()[i] = static_cast<uint8_t>( i % 3 );
    }

    for ( const int32_t radius : { 1, 2, 3, 4, 100 } ) {
        const Image out = norvane::CreateBlurredImage( in, radius );
        ASSERT_EQ( out.width(), 7 );
        ASSERT_EQ( out.height(), 5 );
        EXPECT_EQ( kit::transformLayer( out ), std::vector<uint8_t>( 35, 0 ) );
        for ( int32_t y = 0; y < 5; ++y ) {
            for ( int32_t x = 0; x < 7; ++x ) {
                EXPECT_EQ( out.image()[y * 7 + x], reference( in, radius, x, y ) ) << "radius " << radius << " at " << x << ", " << y;
            }
        }
    }

    // Radius 1: the 2 x 2 block that ends at the pixel.
    const Image one = norvane::CreateBlurredImage( in, 1 );
    EXPECT_EQ( one.image()[1 * 7 + 1], nearestOfAverage( { in.image()[0], in.image()[1], in.image()[7], in.image()[8] } ) );
}

TEST( ImageTool, BlurWithoutRadiusIsAPlainCopy )
{
    const Image in = kit::makeImage( 2, 1, { 14, 37 }, { 1, 3 } );
    // Zero and negative radii keep the transform layer, unlike a positive radius, which makes the
    // whole result opaque.
    for ( const int32_t radius : { 0, -4 } ) {
        const Image out = norvane::CreateBlurredImage( in, radius );
        EXPECT_EQ( kit::imageLayer( out ), kit::imageLayer( in ) );
        EXPECT_EQ( kit::transformLayer( out ), kit::transformLayer( in ) );
    }
    EXPECT_TRUE( norvane::CreateBlurredImage( Image(), 3 ).empty() );
}

TEST( ImageTool, ContourMarksTransparentAndShadowPixelsBesideTheShape )
{
    const Image in = fromArt( {
        ".....",
        "..#..",
        ".6...",
        "3#..#",
        "..9#.",
    } );
    // Neighbours are the four pixels across, above and below. Pixel (1, 0) touches the shape at
    // (2, 1) only by its corner and stays clear, and (0, 2) lies between a tinted and a shadow
    // pixel, neither of which counts as shape.
    const Sprite out = norvane::CreateContour( in, 77 );
    EXPECT_EQ( out.x(), 0 );
    EXPECT_EQ( out.y(), 0 );
    // The shape itself and the tinted pixels (6, 9) never become contour; a shadow pixel (3) does when it touches the shape.
    EXPECT_EQ( transformArt( out ), ( Art{
                                        "..#..",
                                        ".#.#.",
                                        "..#.#",
                                        "#.##.",
                                        ".#..#",
                                    } ) );
    // Marked pixels carry the requested colour with transform 0; the rest have colour 0. The
    // result has the size of the input, so contour that would fall outside is lost.
    for ( int32_t i = 0; i < 25; ++i ) {
        EXPECT_EQ( out.image()[i], out.transform()[i] == 0 ? 77 : 0 );
    }
}

TEST( ImageTool, ContourOfALineIsTransparent )
{
    // The pixels on both sides of the '#' would be marked in a taller picture, but one with a
    // single row gets no contour at all.
    const Sprite out = norvane::CreateContour( fromArt( { "..#.." } ), 77 );
    EXPECT_EQ( transformArt( out ), ( Art{ "....." } ) );
    EXPECT_TRUE( norvane::CreateContour( Image(), 77 ).empty() );
}

TEST( ImageTool, CommonPatternKeepsPixelsEqualInColourAndTransform )
{
    const Image a = kit::makeImage( 4, 1, { 1, 2, 3, 4 }, { 0, 0, 3, 0 } );
    const Image b = kit::makeImage( 4, 1, { 1, 2, 3, 9 }, { 0, 1, 3, 0 } );
    const Image c = kit::makeImage( 4, 1, { 1, 2, 3, 4 }, { 0, 1, 3, 0 } );
    // Column 1 drops out because its transform is 0 in one picture and 1 in the others, column 3
    // because its colour is 4 or 9. A dropped pixel gets colour 0 and transform 1. The shadow in
    // column 2 agrees in all three and is kept.
    const Image out = norvane::ExtractCommonPattern( { &a, &b, &c } );
    EXPECT_EQ( kit::imageLayer( out ), ( std::vector<uint8_t>{ 1, 0, 3, 0 } ) );
    EXPECT_EQ( kit::transformLayer( out ), ( std::vector<uint8_t>{ 0, 1, 3, 1 } ) );

    const Image single = norvane::ExtractCommonPattern( { &b } );
    EXPECT_EQ( kit::imageLayer( single ), kit::imageLayer( b ) );
    EXPECT_EQ( kit::transformLayer( single ), kit::transformLayer( b ) );

    // An empty list, a differing size, empty pictures and a null pointer each give an empty
    // result.
    const Image other( 2, 2 );
    const Image empty;
    EXPECT_TRUE( norvane::ExtractCommonPattern( {} ).empty() );
    EXPECT_TRUE( norvane::ExtractCommonPattern( { &a, &other } ).empty() );
    EXPECT_TRUE( norvane::ExtractCommonPattern( { &empty, &empty } ).empty() );
    EXPECT_TRUE( norvane::ExtractCommonPattern( { &a, nullptr } ).empty() );
}

TEST( ImageTool, OnePixelNoiseNeedsANeighbourEachWay )
{
    const Image in = fromArt( {
        "#.##..#",
        "..##...",
        ".##.#..",
        ".....#.",
        "..##.#.",
        "#....##",
    } );
    // Neighbours are looked up in the input, not in the partly filtered result. In row 2, (1, 2)
    // goes because nothing is above or below it, yet it still counts as the neighbour across that
    // keeps (2, 2). Pixel (5, 4) has neighbours above and below but none across, so it goes.
    const Image out = norvane::FilterOnePixelNoise( in );
    // Inner rows need a neighbour across and one above or below; the first and last rows need only the one across,
    // and a pixel in the first or last column always has it.
    EXPECT_EQ( transformArt( out ), ( Art{
                                        "#.##..#",
                                        "..##...",
                                        "..#....",
                                        ".......",
                                        ".......",
                                        "#....##",
                                    } ) );
}

TEST( ImageTool, OnePixelNoiseLeavesNarrowPicturesAlone )
{
    // The lone pixel has no neighbour across and would be removed from a larger picture. Colour 9
    // instead of the default lets the colour check tell a real copy from a redrawn shape.
    const Image in = fromArt(
        {
            ".#.",
            "...",
        },
        9 );
    const Image out = norvane::FilterOnePixelNoise( in );
    EXPECT_EQ( transformArt( out ), transformArt( in ) );
    EXPECT_EQ( kit::imageLayer( out ), kit::imageLayer( in ) );
}

TEST( ImageTool, ActiveRoiBoundsTheVisiblePixels )
{
    struct Case
    {
        Art art;
        uint8_t minTransformValue;
        Rect expected;
    };
    // A pixel counts when its transform is 0 or at least the minimum. With minimum 3 the pixels
    // (1, 1) and (3, 2) span 3 x 2, while minimum 4 leaves only the 5. Minimum 1 counts
    // transparent pixels as well, so the whole picture is returned. If nothing qualifies, the
    // rectangle is all zero.
    const std::vector<Case> cases = {
        { { "........", "........", "...#...#", "........" }, 2, { 3, 2, 5, 1 } },
        { { "....", ".3..", "...5", "2..." }, 4, { 3, 2, 1, 1 } },
        { { "....", ".3..", "...5", "2..." }, 3, { 1, 1, 3, 2 } },
        { { "....", ".3..", "...5", "2..." }, 6, { 0, 0, 0, 0 } },
        { { "#...", "....", "....", "...#" }, 16, { 0, 0, 4, 4 } },
        { { "....", "...." }, 1, { 0, 0, 4, 2 } },
        { { "2222", "2222" }, 3, { 0, 0, 0, 0 } },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( norvane::GetActiveROI( fromArt( c.art ), c.minTransformValue ), c.expected ) << c.art[0];
    }
    EXPECT_EQ( norvane::GetActiveROI( Image(), 0 ), Rect() );
}

TEST( ImageTool, ShadowIsTheShapeMovedLeftAndDown )
{
    const Sprite sprite( fromArt( {
                             "..#",
                             ".##",
                             "#.3",
                         } ),
                         4, 4 );
    // The result grows by the offset: 3 + 2 = 5 columns and 3 + 1 = 4 rows. It moves 2 to the left
    // but keeps its top at 4, because the extra row is added below. Only opaque pixels cast a
    // shadow, so the 3 in the last row leaves none.
    const Sprite shadow = norvane::makeShadow( sprite, { -2, 1 }, 3 );
    EXPECT_EQ( shadow.x(), 2 );
    EXPECT_EQ( shadow.y(), 4 );
    EXPECT_EQ( transformArt( shadow ), ( Art{
                                           ".....",
                                           "..3..",
                                           ".33..",
                                           "3....",
                                       } ) );
    EXPECT_EQ( kit::imageLayer( shadow ), std::vector<uint8_t>( 20, 0 ) );

    // The sprite drawn over its shadow: its own shadow pixel (3) falls on a transparent pixel and stays a shadow.
    const Sprite combined = norvane::addShadow( sprite, { -2, 1 }, 3 );
    EXPECT_EQ( combined.x(), 2 );
    EXPECT_EQ( combined.y(), 4 );
    EXPECT_EQ( transformArt( combined ), ( Art{
                                             "....#",
                                             "..3##",
                                             ".3#.3",
                                             "3....",
                                         } ) );
    // Index 4 is the sprite's top-right pixel, now at column 2 + 2 = 4. It has its own colour, so
    // the sprite lies on top.
    EXPECT_EQ( combined.image()[4], 5 );
}

TEST( ImageTool, ShadowSizesFollowTheOffset )
{
    Sprite sprite( 10, 10, 4, 4 );
    sprite.fill( 5 );
    const Sprite shadow = norvane::makeShadow( sprite, { -2, 3 }, 2 );
    // Ten columns plus 2 and ten rows plus 3 make 12 x 13, and x moves from 4 to 2.
    EXPECT_EQ( Rect( shadow.x(), shadow.y(), shadow.width(), shadow.height() ), Rect( 2, 4, 12, 13 ) );
    // The shape's copy starts at row 3 and column 0.
    EXPECT_EQ( shadow.transform()[2 * 12], 1 );
    EXPECT_EQ( shadow.transform()[3 * 12], 2 );
    // The copy is ten columns wide, from 0 to 9, so column 10 of the same row is transparent
    // again.
    EXPECT_EQ( shadow.transform()[3 * 12 + 10], 1 );
}

TEST( ImageTool, ShadowsRefuseOffsetsUpwardsOrToTheRight )
{
    Sprite sprite( 2, 2, 7, 8 );
    sprite.fill( 5 );
    // Positive x and negative y are refused for their direction. The two extreme offsets point the
    // right way, but the size they call for does not fit an int.
    for ( const Point offset : { Point( 1, 1 ), Point( -1, -1 ), Point( INT_MIN, 0 ), Point( 0, INT_MAX ) } ) {
        EXPECT_TRUE( norvane::makeShadow( sprite, offset, 3 ).empty() ) << offset.x << ", " << offset.y;
    }
    for ( const Point offset : { Point( 1, 1 ), Point( -1, -1 ) } ) {
        // For a wrong direction makeShadow gives nothing, whereas addShadow still returns the
        // sprite, unchanged and in place.
        const Sprite copy = norvane::addShadow( sprite, offset, 3 );
        EXPECT_EQ( Rect( copy.x(), copy.y(), copy.width(), copy.height() ), Rect( 7, 8, 2, 2 ) );
        EXPECT_EQ( kit::imageLayer( copy ), kit::imageLayer( sprite ) );

        // updateShadow works in place, so it gets a copy and the sprite remains as the reference.
        Image image = sprite;
        norvane::updateShadow( image, offset, 3 );
        EXPECT_EQ( kit::transformLayer( image ), kit::transformLayer( sprite ) );
    }
    EXPECT_TRUE( norvane::makeShadow( Sprite(), { -1, 1 }, 3 ).empty() );
}

TEST( ImageTool, ShadowsOfSpritesNearTheIntLimits )
{
    Sprite sprite( 2, 2, INT_MIN + 2, INT_MAX );
    sprite.fill( 5 );

    // The offset just reaches the int range.
    const Sprite shadow = norvane::makeShadow( sprite, { -2, 1 }, 3 );
    EXPECT_EQ( Rect( shadow.x(), shadow.y(), shadow.width(), shadow.height() ), Rect( INT_MIN, INT_MAX, 4, 3 ) );
    EXPECT_EQ( norvane::addShadow( sprite, { -2, 1 }, 3 ).x(), INT_MIN );

    // One more column would lie outside it: there is no shadow and nothing to draw the sprite on.
    EXPECT_TRUE( norvane::makeShadow( sprite, { -3, 1 }, 3 ).empty() );
    // Here addShadow returns an empty sprite, unlike the wrong directions above, where it hands
    // back the sprite.
    EXPECT_TRUE( norvane::addShadow( sprite, { -3, 1 }, 3 ).empty() );
    // Nor is there one for an offset too far to be negated.
    EXPECT_TRUE( norvane::addShadow( Sprite( sprite.width(), sprite.height(), 0, 0 ), { INT_MIN, 0 }, 3 ).empty() );
}

TEST( ImageTool, UpdateShadowFillsOnlyTransparentPixels )
{
    struct Case
    {
        Point offset;
        Art expected;
    };
    const Art in = {
        "..#.",
        ".4..",
        "....",
        "..#.",
    };
    // Each opaque pixel casts value 2 at its own position plus the offset, and casts outside the
    // picture are dropped. For (-1, 2) the pixel (2, 0) lands on (1, 2), while for (-1, 1) it
    // meets the 4 at (1, 1), which stays. The 4 itself casts nothing.
    const std::vector<Case> cases = {
        { { 0, 0 }, in },
        { { -1, 2 }, { "..#.", ".4..", ".2..", "..#." } },
        { { -1, 1 }, { "..#.", ".4..", "....", "..#." } },
        { { 0, 1 }, { "..#.", ".42.", "....", "..#." } },
        { { -2, 0 }, { "2.#.", ".4..", "....", "2.#." } },
        { { -4, 0 }, in },
        { { 0, 4 }, in },
    };
    for ( const Case & c : cases ) {
        // The image is drawn afresh for each case, because updateShadow changes it and shadows of
        // earlier offsets would pile up.
        Image image = fromArt( in );
        norvane::updateShadow( image, c.offset, 2 );
        EXPECT_EQ( transformArt( image ), c.expected ) << c.offset.x << ", " << c.offset.y;
    }
}
