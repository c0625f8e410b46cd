/*
 * Scales, tiles, mirrors, crops, blurs, outlines and shadows 8-bit pictures. Most functions read
 * their input and fill a new image, whose unreached pixels stay transparent because the buffer is
 * reset first; Resize, Transpose and updateShadow write into an image the caller supplies. Resize
 * checks both areas, then hands over to a plain copy, a nearest-pixel scaler or a smoothing
 * scaler. Work that mixes colours averages palette components and turns the result back into an
 * index through GetPALColorId. A single-layer input is treated as opaque throughout, so its
 * transform bytes never influence a result.
 */
#include "image_tool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "pal.h"

namespace {
    using norvane::Image;

    // Whether an area lies inside an image of the given size; the sums are 64-bit so that no position can wrap.
    bool isAreaInside( const int32_t x, const int32_t y, const int32_t width, const int32_t height, const int32_t imageWidth,
                       const int32_t imageHeight )
    {
        // The helpers behind Resize rely on sides above 0: a negative target length would become a
        // huge vector size, and an empty source range would still have its first pixel read.
        return x >= 0 && y >= 0 && width > 0 && height > 0 && int64_t{ x } + width <= imageWidth && int64_t{ y } + height <= imageHeight;
    }

    // The nearest pixel of a source range of inLength for every position of a target range of outLength.
    std::vector<int32_t> nearestPositions( const int32_t inLength, const int32_t outLength )
    {
        // Multiplying before dividing keeps the spacing even: 3 source pixels spread over 5 give
        // 0, 0, 1, 1, 2, and 4 reduced to 2 give 0, 2. The index i stays below outLength, so a
        // position stays below inLength. The product is 64-bit because two long sides can exceed
        // the int range.
        std::vector<int32_t> positions( static_cast<size_t>( outLength ) );
        for ( int32_t i = 0; i < outLength; ++i ) {
            positions[i] = static_cast<int32_t>( int64_t{ i } * inLength / outLength );
        }
        return positions;
    }

    // Picks one source byte for each entry of columns, so the same column table serves the image
    // layer and the transform layer of every row. The target must have room for columns.size()
    // bytes.
    void gatherRow( const uint8_t * source, const std::vector<int32_t> & columns, uint8_t * target )
    {
        const int32_t * column = columns.data();
        const size_t count = columns.size();
        size_t x = 0;
        // Eight pixels are gathered into one word and stored at once.
        for ( ; x + 8 <= count; x += 8 ) {
            uint64_t word = 0;
            for ( size_t i = 0; i < 8; ++i ) {
                // Source pixel x + i goes into bits 8 * i of the word. The memcpy below then
                // stores the pixels in left-to-right order on a little-endian machine, which this
                // step relies on.
                word |= uint64_t{ source[column[x + i]] } << ( 8 * i );
            }
            std::memcpy( target + x, &word, sizeof( word ) );
        }
        // Handles the up to 7 pixels left after the groups of eight: a width of 21 takes two
        // groups and then 5 single pixels.
        for ( ; x < count; ++x ) {
            target[x] = source[column[x]];
        }
    }

    // Scales by repeating or skipping source pixels, without making new colours. Each output row
    // maps to one source row, and the column table is worked out once for all rows. Both areas
    // must already lie inside their images, as Resize checks.
    void resizeNearest( const Image & in, const int32_t inX, const int32_t inY, const int32_t inWidth, const int32_t inHeight, Image & out,
                        const int32_t outX, const int32_t outY, const int32_t outWidth, const int32_t outHeight )
    {
        // The transform layer is skipped only when both images are single-layer. A two-layer input
        // always takes the gathering branch below, so withTransform must be true for it, or
        // repeated rows would copy the colours and leave their transforms behind.
        const bool withTransform = !in.singleLayer() || !out.singleLayer();
        // A single-layer input is opaque; its transform bytes mean nothing.
        const bool opaque = in.singleLayer();
        const std::vector<int32_t> columns = nearestPositions( inWidth, outWidth );

        const size_t inStride = static_cast<size_t>( in.width() );
        const size_t outStride = static_cast<size_t>( out.width() );
        const size_t inOffset = static_cast<size_t>( inY ) * inStride + static_cast<size_t>( inX );
        const size_t outOffset = static_cast<size_t>( outY ) * outStride + static_cast<size_t>( outX );

        const uint8_t * inImage = in.image() + inOffset;
        const uint8_t * inTransform = in.transform() + inOffset;
        uint8_t * outImage = out.image() + outOffset;
        uint8_t * outTransform = out.transform() + outOffset;

        // No source row is -1, so the first output row is always gathered. The copy branch
        // therefore never reaches for a row above the output area.
        int32_t previousRow = -1;
        for ( int32_t y = 0; y < outHeight; ++y ) {
            // Follows the same rule as the column table: 2 source rows over 5 output rows give 0,
            // 0, 0, 1, 1, so rows 0 and 3 are gathered and the other three are copied from the row
            // above.
            const int32_t row = static_cast<int32_t>( int64_t{ y } * inHeight / outHeight );
            uint8_t * outImageRow = outImage + static_cast<size_t>( y ) * outStride;
            uint8_t * outTransformRow = outTransform + static_cast<size_t>( y ) * outStride;

            // Enlarging repeats source rows: the row just built is copied instead of gathered again.
            if ( row == previousRow ) {
                std::memcpy( outImageRow, outImageRow - outStride, static_cast<size_t>( outWidth ) );
                if ( withTransform ) {
                    std::memcpy( outTransformRow, outTransformRow - outStride, static_cast<size_t>( outWidth ) );
                }
                continue;
            }
            previousRow = row;

            gatherRow( inImage + static_cast<size_t>( row ) * inStride, columns, outImageRow );
            if ( !opaque ) {
                gatherRow( inTransform + static_cast<size_t>( row ) * inStride, columns, outTransformRow );
            }
            else if ( withTransform ) {
                std::memset( outTransformRow, 0, static_cast<size_t>( outWidth ) );
            }
        }
    }

    // A source position of the smoothed scaling: the pixel, the fraction towards the next one, and whether the position
    // lies on the last pixel, where there is nothing to blend with.
    struct SubpixelPosition
    {
        int32_t index{ 0 };
        // Lies from 0 up to but not including 1, and is the weight of the next pixel; the pixel at
        // index gets the rest.
        double fraction{ 0 };
        bool atEdge{ false };
    };

    // For 3 source pixels over 4 targets the positions are 0, 0.75, 1.5 and 2.25. The third has
    // index 1 and fraction 0.5, half way between pixels 1 and 2; the fourth is past the last pair
    // and is marked as edge.
    std::vector<SubpixelPosition> subpixelPositions( const int32_t inLength, const int32_t outLength )
    {
        std::vector<SubpixelPosition> positions( static_cast<size_t>( outLength ) );
        for ( int32_t i = 0; i < outLength; ++i ) {
            const double position = static_cast<double>( int64_t{ i } * inLength ) / outLength;
            SubpixelPosition & entry = positions[i];
            entry.index = static_cast<int32_t>( position );
            entry.fraction = position - entry.index;
            // This mark keeps the smoothing from reading index + 1 beyond the source area. A
            // source one pixel long is at the edge for every position.
            entry.atEdge = position >= inLength - 1;
        }
        return positions;
    }

    // Blends the four source pixels around each position in palette components, then looks up the
    // nearest palette index. The blend is used only where all four are opaque; elsewhere the
    // top-left pixel is taken over unchanged. Both areas must have been checked by the caller.
    void resizeSmooth( const Image & in, const int32_t inX, const int32_t inY, const int32_t inWidth, const int32_t inHeight, Image & out,
                       const int32_t outX, const int32_t outY, const int32_t outWidth, const int32_t outHeight )
    {
        const bool withTransform = !in.singleLayer() || !out.singleLayer();
        // A single-layer input is opaque: every inner pixel blends, and a two-layer output becomes opaque.
        const bool opaque = in.singleLayer();
        const std::vector<SubpixelPosition> columns = subpixelPositions( inWidth, outWidth );
        const std::vector<SubpixelPosition> rows = subpixelPositions( inHeight, outHeight );
        const uint8_t * palette = norvane::getGamePalette();

        const size_t inStride = static_cast<size_t>( in.width() );
        const size_t outStride = static_cast<size_t>( out.width() );
        const size_t inOffset = static_cast<size_t>( inY ) * inStride + static_cast<size_t>( inX );
        const size_t outOffset = static_cast<size_t>( outY ) * outStride + static_cast<size_t>( outX );

        const uint8_t * inImage = in.image() + inOffset;
        const uint8_t * inTransform = in.transform() + inOffset;
        uint8_t * outImage = out.image() + outOffset;
        uint8_t * outTransform = out.transform() + outOffset;

        for ( int32_t y = 0; y < outHeight; ++y ) {
            const SubpixelPosition & row = rows[y];
            const size_t topRow = static_cast<size_t>( row.index ) * inStride;

            for ( int32_t x = 0; x < outWidth; ++x ) {
                const SubpixelPosition & column = columns[x];
                const size_t topLeft = topRow + static_cast<size_t>( column.index );
                const size_t outPixel = static_cast<size_t>( y ) * outStride + static_cast<size_t>( x );

                if ( withTransform ) {
                    // Transforms are never blended, since they select an operation and are not
                    // amounts. The top-left sample decides, so the outline of a shape is as hard
                    // as with nearest scaling.
                    outTransform[outPixel] = opaque ? 0 : inTransform[topLeft];
                }

                if ( row.atEdge || column.atEdge ) {
                    outImage[outPixel] = inImage[topLeft];
                    continue;
                }

                // The order is top-left, top-right, bottom-left, bottom-right and must match the
                // order of weights below. The edge test above guarantees that the right column and
                // the lower row exist inside the source area.
                const size_t samples[4] = { topLeft, topLeft + 1, topLeft + inStride, topLeft + inStride + 1 };
                // A transparent or recolouring neighbour has no colour of its own to blend with.
                if ( !opaque && ( inTransform[samples[0]] != 0 || inTransform[samples[1]] != 0 || inTransform[samples[2]] != 0 ||
                                  inTransform[samples[3]] != 0 ) ) {
                    outImage[outPixel] = inImage[topLeft];
                    continue;
                }

                const double fx = column.fraction;
                const double fy = row.fraction;
                // The four weights add up to 1, so the blend stays within the range of its
                // samples. With fx 0.25 and fy 0.5 they are 0.375, 0.125, 0.375 and 0.125.
                const double weights[4] = { ( 1 - fx ) * ( 1 - fy ), fx * ( 1 - fy ), ( 1 - fx ) * fy, fx * fy };

                uint8_t components[3];
                for ( int component = 0; component < 3; ++component ) {
                    // Starting at one half makes the cast below round to the nearest value instead
                    // of cutting off: components 10 and 20 blended at 0.25 give 12.5, which
                    // becomes 13.
                    double value = 0.5;
                    for ( int i = 0; i < 4; ++i ) {
                        value += palette[inImage[samples[i]] * 3 + component] * weights[i];
                    }
                    components[component] = static_cast<uint8_t>( value );
                }
                outImage[outPixel] = norvane::GetPALColorId( components[0], components[1], components[2] );
            }
        }
    }

    // Adds one row's colour components to the per-column sums of the blur window, or takes them out again.
    void updateColumnSums( const uint8_t * imageRow, const int32_t width, const uint8_t * palette, std::vector<uint32_t> & sums,
                           const bool add )
    {
        for ( int32_t x = 0; x < width; ++x ) {
            // A palette entry is three consecutive bytes, so the colour index is multiplied by 3.
            // The sums use the same layout, with three counters per column.
            const uint8_t * colour = palette + imageRow[x] * 3;
            uint32_t * columnSums = sums.data() + static_cast<size_t>( x ) * 3;
            for ( int component = 0; component < 3; ++component ) {
                if ( add ) {
                    columnSums[component] += colour[component];
                }
                else {
                    // The counters are unsigned, so only a row that was added earlier may be taken
                    // out; otherwise they would wrap.
                    columnSums[component] -= colour[component];
                }
            }
        }
    }

    // A shadow may fall to the left, downwards, both, or nowhere. The functions below depend on
    // these signs when they size their images and offset their pointers.
    bool isValidShadowOffset( const norvane::Point & offset )
    {
        return offset.x <= 0 && offset.y >= 0;
    }
} // namespace

namespace norvane {
    // Scales an area of in into an area of out. An area that is not wholly inside its image is
    // refused and not clipped, because clipping one side would change the scale; out is then left
    // unchanged.
    void Resize( const Image & in, const int32_t inX, const int32_t inY, const int32_t inWidth, const int32_t inHeight, Image & out,
                 const int32_t outX, const int32_t outY, const int32_t outWidth, const int32_t outHeight, const bool isSubpixelAccuracy )
    {
        if ( in.empty() || out.empty() ) {
            return;
        }
        if ( !isAreaInside( inX, inY, inWidth, inHeight, in.width(), in.height() ) ||
             !isAreaInside( outX, outY, outWidth, outHeight, out.width(), out.height() ) ) {
            return;
        }

        // At equal size both methods would pick each pixel once, so a verbatim copy does the same
        // work faster and spares the smoothing its colour lookups.
        if ( inWidth == outWidth && inHeight == outHeight ) {
            Copy( in, inX, inY, out, outX, outY, inWidth, inHeight );
            return;
        }

        if ( isSubpixelAccuracy ) {
            resizeSmooth( in, inX, inY, inWidth, inHeight, out, outX, outY, outWidth, outHeight );
        }
        else {
            resizeNearest( in, inX, inY, inWidth, inHeight, out, outX, outY, outWidth, outHeight );
        }
    }

    // The present size of out is the target size, so the caller must have given out its dimensions
    // beforehand.
    void Resize( const Image & in, Image & out, const bool isSubpixelAccuracy )
    {
        if ( in.empty() || out.empty() ) {
            return;
        }
        Resize( in, 0, 0, in.width(), in.height(), out, 0, 0, out.width(), out.height(), isSubpixelAccuracy );
    }

    // Builds a picture of any size from an area by repeating its middle and edges and placing its
    // corners once, without scaling a pixel. Later pieces overwrite earlier ones: the middle tiles
    // first, then the edges, then the corners. An unusable area or size gives an empty image.
    Image Stretch( const Image & in, const int32_t inX, const int32_t inY, const int32_t inWidth, const int32_t inHeight,
                   const int32_t width, const int32_t height )
    {
        if ( in.empty() || !isAreaInside( inX, inY, inWidth, inHeight, in.width(), in.height() ) || width < 1 || height < 1 ) {
            return {};
        }

        Image out( width, height );
        if ( out.empty() ) {
            return out;
        }
        // Narrow targets leave pixels that no piece covers; they stay transparent rather than undefined.
        out.reset();

        // The pieces are cut from the smaller of source and target, so two corners and a middle
        // always fit the target. A source 30 wide and a target 100 wide give corners of 10, a
        // middle of 10 and 10 tiles. For a target 20 wide the corners are 6 and the middle is 8.
        const int32_t minWidth = std::min( width, inWidth );
        const int32_t minHeight = std::min( height, inHeight );
        const int32_t cornerWidth = minWidth / 3;
        const int32_t cornerHeight = minHeight / 3;
        // The middle takes what the division by 3 leaves over, so it is at least 1 and the
        // divisions by it below are valid: a side of 1 gives corners of 0 and a middle of 1.
        const int32_t middleWidth = minWidth - 2 * cornerWidth;
        const int32_t middleHeight = minHeight - 2 * cornerHeight;

        const int32_t sourceX = inX + ( inWidth - cornerWidth ) / 2;
        const int32_t sourceY = inY + ( inHeight - cornerHeight ) / 2;

        const int32_t countX = width / middleWidth;
        // The tiles are centred and the remainder is split between both ends. With a width of 20
        // and a middle of 8, two tiles start at 2 and cover columns 2 to 17; the edge and corner
        // pieces, 6 wide, cover the rest.
        const int32_t startX = ( width % middleWidth ) / 2;
        const int32_t countY = height / middleHeight;
        const int32_t startY = ( height % middleHeight ) / 2;

        const int32_t rightX = inX + inWidth - cornerWidth;
        const int32_t bottomY = inY + inHeight - cornerHeight;

        // The middle equals the whole side only when the target is 1 or 2 pixels long there and
        // the corners are 0. The inside is not tiled in that case.
        if ( middleWidth < width && middleHeight < height ) {
            for ( int32_t j = 0; j < countY; ++j ) {
                for ( int32_t i = 0; i < countX; ++i ) {
                    Copy( in, sourceX, sourceY, out, startX + i * middleWidth, startY + j * middleHeight, middleWidth, middleHeight );
                }
            }
        }

        // The top and bottom edges run the full width, under the places where the corners go. The
        // corners must therefore be copied last.
        for ( int32_t i = 0; i < countX; ++i ) {
            const int32_t x = startX + i * middleWidth;
            Copy( in, sourceX, inY, out, x, 0, middleWidth, cornerHeight );
            Copy( in, sourceX, bottomY, out, x, height - cornerHeight, middleWidth, cornerHeight );
        }

        for ( int32_t j = 0; j < countY; ++j ) {
            const int32_t y = startY + j * middleHeight;
            Copy( in, inX, sourceY, out, 0, y, cornerWidth, middleHeight );
            Copy( in, rightX, sourceY, out, width - cornerWidth, y, cornerWidth, middleHeight );
        }

        Copy( in, inX, inY, out, 0, 0, cornerWidth, cornerHeight );
        Copy( in, rightX, inY, out, width - cornerWidth, 0, cornerWidth, cornerHeight );
        Copy( in, inX, bottomY, out, 0, height - cornerHeight, cornerWidth, cornerHeight );
        Copy( in, rightX, bottomY, out, width - cornerWidth, height - cornerHeight, cornerWidth, cornerHeight );

        return out;
    }

    // Gives a mirrored two-layer copy. Both layers go through the same reordering, so each pixel
    // keeps its transform value.
    Image Flip( const Image & in, const bool horizontally, const bool vertically )
    {
        if ( in.empty() ) {
            return {};
        }

        const int32_t width = in.width();
        const int32_t height = in.height();
        Image out( width, height );

        if ( !horizontally && !vertically ) {
            Copy( in, 0, 0, out, 0, 0, width, height );
            return out;
        }

        const size_t stride = static_cast<size_t>( width );
        const size_t size = stride * static_cast<size_t>( height );
        const uint8_t * layers[2] = { in.image(), in.transform() };
        uint8_t * outLayers[2] = { out.image(), out.transform() };

        // A single-layer picture is opaque, mirrored or not.
        const int layerCount = in.singleLayer() ? 1 : 2;
        if ( in.singleLayer() ) {
            std::memset( out.transform(), 0, size );
        }

        for ( int layer = 0; layer < layerCount; ++layer ) {
            const uint8_t * source = layers[layer];
            uint8_t * target = outLayers[layer];

            if ( horizontally && vertically ) {
                // Turning by 180 degrees reverses the whole layer.
                std::reverse_copy( source, source + size, target );
            }
            else if ( horizontally ) {
                for ( size_t offset = 0; offset < size; offset += stride ) {
                    std::reverse_copy( source + offset, source + offset + stride, target + offset );
                }
            }
            else {
                for ( size_t row = 0; row < static_cast<size_t>( height ); ++row ) {
                    // Target row r comes from source row height - 1 - r, whose start is size - (r
                    // + 1) * stride.
                    std::memcpy( target + row * stride, source + size - ( row + 1 ) * stride, stride );
                }
            }
        }

        return out;
    }

    // Swaps rows and columns. The caller must have sized out with the sides exchanged; any
    // mismatch, or an empty input, makes out fully transparent. The two images must be different,
    // because a square picture transposed onto itself would read pixels already overwritten.
    void Transpose( const Image & in, Image & out )
    {
        if ( in.empty() || in.width() != out.height() || in.height() != out.width() ) {
            if ( !out.empty() ) {
                out.reset();
            }
            return;
        }

        const size_t width = static_cast<size_t>( in.width() );
        const size_t height = static_cast<size_t>( in.height() );
        const uint8_t * layers[2] = { in.image(), in.transform() };
        uint8_t * outLayers[2] = { out.image(), out.transform() };

        // A single-layer picture is opaque.
        const int layerCount = in.singleLayer() ? 1 : 2;
        if ( in.singleLayer() ) {
            std::memset( out.transform(), 0, width * height );
        }

        for ( int layer = 0; layer < layerCount; ++layer ) {
            const uint8_t * source = layers[layer];
            uint8_t * target = outLayers[layer];
            for ( size_t y = 0; y < height; ++y ) {
                for ( size_t x = 0; x < width; ++x ) {
                    // A row of out is height pixels long, so source column x becomes row x there.
                    // In a picture 3 wide and 2 high, pixel (2, 0) moves from index 2 to index 4.
                    target[x * height + y] = source[y * width + x];
                }
            }
        }
    }

    // Cuts out an area, clipped to the picture, and keeps its clipped top-left position as the
    // sprite's offset. Drawn relative to the same origin as the picture, the piece lands where it
    // came from.
    Sprite Crop( const Image & in, int32_t x, int32_t y, int32_t width, int32_t height )
    {
        if ( in.empty() || width < 1 || height < 1 ) {
            return {};
        }

        if ( x < 0 ) {
            // The negation is done in 64 bits because the lowest int has no positive counterpart.
            // An x of -3 with a width of 10 loses 3 columns and goes on as x 0 and width 7.
            if ( width <= -int64_t{ x } ) {
                return {};
            }
            width += x;
            x = 0;
        }
        if ( y < 0 ) {
            if ( height <= -int64_t{ y } ) {
                return {};
            }
            height += y;
            y = 0;
        }

        if ( x > in.width() || y > in.height() ) {
            return {};
        }

        // With x now between 0 and the picture's width, the subtraction cannot overflow, which a
        // test on x + width could. An x equal to the picture's width leaves a width of 0 and so no
        // pixels.
        width = std::min( width, in.width() - x );
        height = std::min( height, in.height() - y );

        Sprite out( width, height, x, y );
        // The flag is set before the copy, so that Copy writes colours only and the piece stays a
        // plain picture like its source.
        if ( in.singleLayer() ) {
            out._disableTransformLayer();
        }
        Copy( in, x, y, out, 0, 0, width, height );
        return out;
    }

    // Replaces each pixel by the average colour of a window around it. The transform layer of the
    // input is not consulted: transparent pixels contribute their stored colour, and the result is
    // opaque. A radius below 1 returns a copy that keeps its transforms.
    Image CreateBlurredImage( const Image & in, const int32_t blurRadius )
    {
        if ( in.empty() ) {
            return {};
        }
        if ( blurRadius < 1 ) {
            return in;
        }

        const int32_t width = in.width();
        const int32_t height = in.height();
        // Limiting the radius to the picture's sides keeps the window sums below small enough for
        // int, however large the requested radius is.
        const int32_t radius = std::min( { blurRadius, width, height } );
        const uint8_t * palette = getGamePalette();
        const uint8_t * inImage = in.image();

        Image out( width, height );
        uint8_t * outImage = out.image();
        std::memset( out.transform(), 0, static_cast<size_t>( width ) * static_cast<size_t>( height ) );

        // The window of pixel (X, Y) spans r pixels before it and r - 1 after it. Sliding it costs two rows per output row
        // and two columns per output pixel, and gives the same sums as adding the whole window up every time.
        std::vector<uint32_t> columnSums( static_cast<size_t>( width ) * 3, 0 );
        // Prepares the window of row 0, which has no rows above it and so holds rows 0 to radius -
        // 1.
        for ( int32_t row = 0; row < std::min( radius, height ); ++row ) {
            updateColumnSums( inImage + static_cast<size_t>( row ) * width, width, palette, columnSums, true );
        }

        for ( int32_t y = 0; y < height; ++y ) {
            if ( y > 0 ) {
                // Moving down one row takes in the new lowest row and drops the one that has just
                // left. With radius 2, row 5 averages rows 3 to 6, so row 6 is added and row 2
                // removed. Outside the picture there is nothing to add or remove.
                if ( y + radius - 1 < height ) {
                    updateColumnSums( inImage + static_cast<size_t>( y + radius - 1 ) * width, width, palette, columnSums, true );
                }
                if ( y - radius - 1 >= 0 ) {
                    updateColumnSums( inImage + static_cast<size_t>( y - radius - 1 ) * width, width, palette, columnSums, false );
                }
            }
            // Counts the rows really in the window, which is cut off at the borders. With radius
            // 2, row 0 has 2 rows and row 1 has 3, so border pixels are averaged over fewer
            // samples and do not darken.
            const uint64_t windowHeight = static_cast<uint64_t>( std::min( height, y + radius ) - std::max( 0, y - radius ) );

            uint64_t sums[3] = { 0, 0, 0 };
            // The window of column 0 is built afresh for every row, because the column sums have
            // changed since the row before.
            for ( int32_t column = 0; column < std::min( radius, width ); ++column ) {
                for ( int component = 0; component < 3; ++component ) {
                    sums[component] += columnSums[static_cast<size_t>( column ) * 3 + component];
                }
            }

            uint8_t * outRow = outImage + static_cast<size_t>( y ) * width;
            for ( int32_t x = 0; x < width; ++x ) {
                // The same sliding step as for rows, applied to whole columns of sums. Both
                // conditions mirror the limits used for windowWidth below, and the two must change
                // together.
                if ( x > 0 ) {
                    for ( int component = 0; component < 3; ++component ) {
                        if ( x + radius - 1 < width ) {
                            sums[component] += columnSums[static_cast<size_t>( x + radius - 1 ) * 3 + component];
                        }
                        if ( x - radius - 1 >= 0 ) {
                            sums[component] -= columnSums[static_cast<size_t>( x - radius - 1 ) * 3 + component];
                        }
                    }
                }
                const uint64_t windowWidth = static_cast<uint64_t>( std::min( width, x + radius ) - std::max( 0, x - radius ) );
                const uint64_t count = windowWidth * windowHeight;
                outRow[x] = GetPALColorId( static_cast<uint8_t>( sums[0] / count ), static_cast<uint8_t>( sums[1] / count ),
                                           static_cast<uint8_t>( sums[2] / count ) );
            }
        }

        return out;
    }

    // Draws a one-pixel outline around the opaque shape, on the pixels just outside it, and leaves
    // the rest transparent, the shape included. The picture is not enlarged, so a shape that
    // touches the border gets no line on that side.
    Sprite CreateContour( const Image & in, const uint8_t colour )
    {
        if ( in.empty() ) {
            return {};
        }

        const int32_t width = in.width();
        const int32_t height = in.height();
        Sprite out( width, height, 0, 0 );
        out.reset();
        // An opaque picture (every single-layer one) has no empty pixel around its shape.
        if ( width < 2 || height < 2 || in.singleLayer() ) {
            return out;
        }

        const uint8_t * transform = in.transform();
        uint8_t * outImage = out.image();
        uint8_t * outTransform = out.transform();
        const size_t stride = static_cast<size_t>( width );

        for ( int32_t y = 0; y < height; ++y ) {
            for ( int32_t x = 0; x < width; ++x ) {
                const size_t pixel = static_cast<size_t>( y ) * stride + static_cast<size_t>( x );
                // Dark shadows (rows 2 to 5) are outlined like empty space; tints and glows are not.
                if ( transform[pixel] < 1 || transform[pixel] > 5 ) {
                    continue;
                }
                // Only the four direct neighbours count, so corners are not filled diagonally. The
                // test reads the input and not the output, which keeps the line one pixel thick:
                // transforms 1 1 0 0 1 in a row mark the second and the last pixel.
                const bool touchesShape = ( x > 0 && transform[pixel - 1] == 0 ) || ( x + 1 < width && transform[pixel + 1] == 0 ) ||
                                          ( y > 0 && transform[pixel - stride] == 0 ) ||
                                          ( y + 1 < height && transform[pixel + stride] == 0 );
                if ( touchesShape ) {
                    outImage[pixel] = colour;
                    outTransform[pixel] = 0;
                }
            }
        }
        return out;
    }

    // Keeps the pixels that are identical in all pictures, in colour and transform, and leaves the
    // others transparent. Colours 40, 40 and 41 at one place in three pictures therefore give a
    // transparent pixel. Pictures of differing sizes or a null pointer give an empty image.
    Image ExtractCommonPattern( const std::vector<const Image *> & input )
    {
        if ( input.empty() || input.front() == nullptr ) {
            return {};
        }
        // A single picture has everything in common with itself and is returned as a copy.
        if ( input.size() == 1 ) {
            return *input.front();
        }

        const Image & first = *input.front();
        if ( first.empty() ) {
            return {};
        }
        for ( const Image * image : input ) {
            if ( image == nullptr || image->width() != first.width() || image->height() != first.height() ) {
                return {};
            }
        }

        Image out( first.width(), first.height() );
        out.reset();

        const size_t size = static_cast<size_t>( first.width() ) * static_cast<size_t>( first.height() );
        const uint8_t * firstImage = first.image();
        uint8_t * outImage = out.image();
        uint8_t * outTransform = out.transform();

        // A single-layer picture counts as opaque everywhere.
        const auto transformAt = []( const Image & image, const size_t pixel ) -> uint8_t {
            return image.singleLayer() ? 0 : image.transform()[pixel];
        };

        for ( size_t pixel = 0; pixel < size; ++pixel ) {
            const uint8_t firstTransform = transformAt( first, pixel );
            // The first picture is the reference, so the comparison starts at the second. Equal
            // colours are not enough: an opaque pixel and a shadow may store the same index.
            const bool shared = std::all_of( input.begin() + 1, input.end(), [&]( const Image * image ) {
                return image->image()[pixel] == firstImage[pixel] && transformAt( *image, pixel ) == firstTransform;
            } );
            if ( shared ) {
                outImage[pixel] = firstImage[pixel];
                outTransform[pixel] = firstTransform;
            }
        }
        return out;
    }

    // Keeps an opaque pixel only if it has an opaque neighbour in its row and another in its
    // column. Lone pixels go, and so do one-pixel lines away from the border. Pixels that are not
    // opaque, shadows included, come out transparent.
    Image FilterOnePixelNoise( const Image & input )
    {
        const int32_t width = input.width();
        const int32_t height = input.height();
        // Every pixel of an opaque picture (a single-layer one) has opaque neighbours to hold it.
        if ( width <= 2 || height <= 2 || input.singleLayer() ) {
            return input;
        }

        Image out( width, height );
        out.reset();

        const size_t stride = static_cast<size_t>( width );
        const uint8_t * image = input.image();
        const uint8_t * transform = input.transform();
        uint8_t * outImage = out.image();
        uint8_t * outTransform = out.transform();

        for ( int32_t y = 0; y < height; ++y ) {
            const bool edgeRow = ( y == 0 || y == height - 1 );
            for ( int32_t x = 0; x < width; ++x ) {
                const size_t pixel = static_cast<size_t>( y ) * stride + static_cast<size_t>( x );
                if ( transform[pixel] != 0 ) {
                    continue;
                }
                // At the border a direction counts as supported, and these tests come first so
                // that no neighbour outside the layer is read. Support is judged on the input, so
                // removing one pixel does not cause its neighbours to be removed in turn.
                const bool horizontalSupport = x == 0 || x == width - 1 || transform[pixel - 1] == 0 || transform[pixel + 1] == 0;
                const bool verticalSupport = edgeRow || transform[pixel - stride] == 0 || transform[pixel + stride] == 0;
                if ( horizontalSupport && verticalSupport ) {
                    outImage[pixel] = image[pixel];
                    outTransform[pixel] = 0;
                }
            }
        }
        return out;
    }

    // Finds the smallest rectangle holding all visible pixels: opaque ones and those with a
    // transform of at least minTransformValue. A value of 2 ignores just the transparent pixels,
    // while 6 also ignores transforms 2 to 5. Without a visible pixel the result is an empty
    // rectangle.
    Rect GetActiveROI( const Image & image, const uint8_t minTransformValue )
    {
        if ( image.empty() ) {
            return {};
        }

        const int32_t width = image.width();
        const int32_t height = image.height();
        if ( image.singleLayer() ) {
            // Opaque everywhere.
            return { 0, 0, width, height };
        }
        const uint8_t * transform = image.transform();
        const auto isVisible = [minTransformValue]( const uint8_t value ) { return value == 0 || value >= minTransformValue; };
        const auto rowHasVisible = [&]( const int32_t y ) {
            const uint8_t * row = transform + static_cast<size_t>( y ) * width;
            return std::any_of( row, row + width, isVisible );
        };

        int32_t top = 0;
        while ( top < height && !rowHasVisible( top ) ) {
            ++top;
        }
        if ( top == height ) {
            return {};
        }
        int32_t bottom = height - 1;
        // The top row is known to hold a visible pixel, so the search can stop there without
        // testing it again.
        while ( bottom > top && !rowHasVisible( bottom ) ) {
            --bottom;
        }

        // Both start outside the picture so that the first visible pixel always improves them. Row
        // top has one, so left and right are valid when the loop ends.
        int32_t left = width;
        int32_t right = -1;
        for ( int32_t y = top; y <= bottom; ++y ) {
            const uint8_t * row = transform + static_cast<size_t>( y ) * width;
            // Each row is searched only where it could still widen the result. Once left is 5,
            // later rows are examined in columns 0 to 4 only, and the right side is narrowed
            // likewise.
            for ( int32_t x = 0; x < left; ++x ) {
                if ( isVisible( row[x] ) ) {
                    left = x;
                    break;
                }
            }
            for ( int32_t x = width - 1; x > right; --x ) {
                if ( isVisible( row[x] ) ) {
                    right = x;
                    break;
                }
            }
        }

        return { left, top, right - left + 1, bottom - top + 1 };
    }

    // Makes a sprite holding just the shadow: every opaque pixel of the input, moved by the
    // offset, gets the transform value. The canvas also covers the input's own place, so that
    // addShadow can draw the input into it. A 20 x 30 sprite with offset (-3, 5) gives 23 x 35.
    Sprite makeShadow( const Sprite & in, const Point & shadowOffset, const uint8_t transformValue )
    {
        if ( in.empty() || !isValidShadowOffset( shadowOffset ) ) {
            return {};
        }

        // The horizontal offset is 0 or negative, so subtracting it widens the canvas. The 64-bit
        // sums let extreme offsets reach the size check without wrapping.
        const int64_t outWidth = int64_t{ in.width() } - shadowOffset.x;
        const int64_t outHeight = int64_t{ in.height() } + shadowOffset.y;
        if ( !isValidImageSize( outWidth, outHeight ) ) {
            return {};
        }
        // A shadow whose drawing offset would fall outside the int range has no place to be drawn.
        const int64_t outX = int64_t{ in.x() } + shadowOffset.x;
        // One limit is enough, because a horizontal offset of 0 or less cannot push the position
        // above the int range.
        if ( outX < std::numeric_limits<int32_t>::min() ) {
            return {};
        }

        const int32_t width = in.width();
        const int32_t height = in.height();
        Sprite out( static_cast<int32_t>( outWidth ), static_cast<int32_t>( outHeight ), static_cast<int32_t>( outX ), in.y() );
        out.reset();

        const uint8_t * transform = in.transform();
        uint8_t * outTransform = out.transform();
        const size_t outStride = static_cast<size_t>( outWidth );
        // The shape of a single-layer sprite is its whole rectangle.
        const bool opaque = in.singleLayer();

        for ( int32_t y = 0; y < height; ++y ) {
            const uint8_t * row = transform + static_cast<size_t>( y ) * width;
            uint8_t * outRow = outTransform + static_cast<size_t>( y + shadowOffset.y ) * outStride;
            for ( int32_t x = 0; x < width; ++x ) {
                if ( opaque || row[x] == 0 ) {
                    // The column is not shifted, because the canvas itself begins further left by
                    // the offset. With offset -3, column 0 here lies 3 pixels left of the input's
                    // column 0.
                    outRow[x] = transformValue;
                }
            }
        }
        return out;
    }

    // Returns the sprite with its shadow beneath it. A wrong-signed offset gives the input back
    // unchanged, whereas a shadow that cannot be made gives an empty sprite.
    Sprite addShadow( const Sprite & in, const Point & shadowOffset, const uint8_t transformValue )
    {
        if ( in.empty() || !isValidShadowOffset( shadowOffset ) ) {
            return in;
        }

        Sprite out = makeShadow( in, shadowOffset, transformValue );
        // An empty shadow (one too large or too far away to exist) leaves nothing to draw on, and its offset may not
        // even be negated.
        if ( out.empty() ) {
            return out;
        }
        // Drawn second, the sprite covers its shadow, which stays visible through transparent
        // pixels. The shift cancels the move of the canvas: with offset -3 the sprite starts at
        // column 3 and keeps its place on the screen.
        Blit( in, out, -shadowOffset.x, 0, false );
        return out;
    }

    // Adds the shadow inside the existing picture, without enlarging it, so what would fall
    // outside is lost. Only fully transparent pixels take the shadow; opaque pixels and existing
    // shadows or tints keep their values.
    void updateShadow( Image & image, const Point & shadowOffset, const uint8_t transformValue )
    {
        // A single-layer picture has no transparent pixel to take a shadow, nor a transform layer to hold one.
        if ( image.empty() || image.singleLayer() || !isValidShadowOffset( shadowOffset ) ) {
            return;
        }

        const int32_t width = image.width();
        const int32_t height = image.height();
        // An offset as large as the picture moves the whole shadow out of it. Leaving here also
        // keeps lastColumn above 0 and the caster pointer within the layer.
        if ( -int64_t{ shadowOffset.x } >= width || shadowOffset.y >= height ) {
            return;
        }

        uint8_t * transform = image.transform();
        const size_t stride = static_cast<size_t>( width );
        // Columns from here on would have their caster beyond the right edge. With width 20 and
        // offset -3 the limit is 17, and column 16 reads caster column 19.
        const int32_t lastColumn = width + shadowOffset.x;

        for ( int32_t y = shadowOffset.y; y < height; ++y ) {
            uint8_t * row = transform + static_cast<size_t>( y ) * stride;
            // The pixel that casts its shadow onto (x, y) lies offset.x to the right and offset.y above.
            const uint8_t * casterRow = transform + static_cast<size_t>( y - shadowOffset.y ) * stride - shadowOffset.x;
            for ( int32_t x = 0; x < lastColumn; ++x ) {
                // The layer is changed while it is being read. This works for any transform value
                // other than 0, because only pixels of value 0 cast, so a shadow just written
                // casts none of its own.
                if ( row[x] == 1 && casterRow[x] == 0 ) {
                    row[x] = transformValue;
                }
            }
        }
    }
} // namespace norvane
