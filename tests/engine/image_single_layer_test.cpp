// A single-layer picture read by any operation counts as opaque everywhere: the
// result is the one of the same colours in a two-layer picture whose transform
// layer is all 0, whatever the single-layer picture's transform bytes hold (a
// pattern of transparent, shadow and out-of-table values, or the bytes of a
// fresh allocation, which a crop leaves there).
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image.h"
#include "image_tool.h"
#include "kit_image.h"

namespace single_layer_test {
    using norvane::Image;
    using norvane::Point;
    using norvane::Rect;
    using norvane::Sprite;
    using Bytes = std::vector<uint8_t>;

    // The sides differ and are both odd, so swapped dimensions or a wrong middle column or row
    // would change the result.
    constexpr int32_t width = 9;
    constexpr int32_t height = 5;
    constexpr size_t size = static_cast<size_t>( width ) * height;

    // What the transform layer of the tested picture holds.
    enum class Layer
    {
        opaqueTwoLayer,    // the reference: a two-layer picture, every transform 0
        singleMixed,       // single-layer, transform bytes of every kind
        singleTransparent, // single-layer, every transform byte 1
        singleUnwritten,   // single-layer, transform bytes never written
    };

    Sprite picture( const Layer layer )
    {
        // The offset is not zero, so that an operation that takes it into account is compared with
        // a real value.
        Sprite sprite( width, height, 2, 3 );
        for ( size_t i = 0; i < size; ++i ) {
            // Colours along the game palette's ramps, so that blends and recolouring change them.
            sprite.image()[i] = static_cast<uint8_t>( 10 + ( i * 7 ) % 120 );
        }
        // Values 0 to 3 and 7 have a meaning in a two-layer picture; 16 and 200 lie past the last
        // table row, 15. With eight entries over rows of nine pixels, the pattern shifts by one
        // from row to row.
        const uint8_t mixed[] = { 1, 3, 0, 7, 200, 1, 2, 16 };
        switch ( layer ) {
            case Layer::opaqueTwoLayer:
                std::memset( sprite.transform(), 0, size );
                // The reference returns before the flag is changed below, which is what keeps it
                // two-layer.
                return sprite;
            case Layer::singleMixed:
                for ( size_t i = 0; i < size; ++i ) {
                    sprite.transform()[i] = mixed[i % sizeof( mixed )];
                }
                break;
            case Layer::singleTransparent:
                std::memset( sprite.transform(), 1, size );
                break;
            // The transform layer is left just as the constructor gave it.
            case Layer::singleUnwritten:
                break;
        }
        // The flag is set after the bytes are written; it changes how they are read, not what they
        // hold.
        sprite._disableTransformLayer();
        return sprite;
    }

    // A two-layer image with opaque, transparent and shadow pixels to draw onto.
    Image canvas( const int32_t canvasWidth, const int32_t canvasHeight )
    {
        // Each side is widened before the multiplication, so the product is formed in size_t.
        const size_t canvasSize = static_cast<size_t>( canvasWidth ) * static_cast<size_t>( canvasHeight );
        Bytes colours( canvasSize );
        Bytes transforms( canvasSize );
        for ( size_t i = 0; i < canvasSize; ++i ) {
            colours[i] = static_cast<uint8_t>( 40 + i % 20 );
            // Pixels cycle through transforms 0, 1 and 4 while the colours run from 40 to 59. An
            // operation that skips a pixel it should cover therefore leaves a recognisable trace.
            transforms[i] = static_cast<uint8_t>( i % 3 == 2 ? 4 : i % 3 );
        }
        return kit::makeImage( canvasWidth, canvasHeight, colours, transforms );
    }

    // Both layers of a two-layer result; a single-layer result is compared as drawn onto a canvas.
    Bytes layersOf( const Image & image )
    {
        // A single-layer result has no transform bytes worth comparing. Drawing it onto a canvas
        // shows how a reader would see it, and the canvas is two-layer, so the recursion ends
        // after one step.
        if ( image.singleLayer() ) {
            Image drawn = canvas( image.width(), image.height() );
            norvane::Blit( image, drawn );
            return layersOf( drawn );
        }
        Bytes layers = kit::imageLayer( image );
        const Bytes transforms = kit::transformLayer( image );
        // Colours come first and transforms after them, so a 12 x 7 image gives 168 bytes, and a
        // difference at index 84 or later lies in the transform layer.
        layers.insert( layers.end(), transforms.begin(), transforms.end() );
        return layers;
    }

    Bytes rectBytes( const Rect & rect )
    {
        // The cast keeps the low eight bits, enough for an area within a 9 x 5 picture, and lets a
        // rectangle be compared like pixel data.
        return { static_cast<uint8_t>( rect.x ), static_cast<uint8_t>( rect.y ), static_cast<uint8_t>( rect.width ),
                 static_cast<uint8_t>( rect.height ) };
    }

    Image singleLayerCanvas( const int32_t canvasWidth, const int32_t canvasHeight )
    {
        Image out = canvas( canvasWidth, canvasHeight );
        // The transform bytes 0, 1 and 4 of the canvas remain in memory. Drawing onto it must go
        // by the flag and not be steered by them.
        out._disableTransformLayer();
        return out;
    }

    struct Operation
    {
        const char * name;
        // Runs the operation on the picture (which it may change) and gives what it made.
        std::function<Bytes( Sprite & in )> run;
    };

    const std::vector<uint8_t> & reversedTable()
    {
        // Built on the first call and shared afterwards. Entry i holds 255 - i, so colour 10
        // becomes 245 and none of the 256 colours maps to itself.
        static const std::vector<uint8_t> table = [] {
            std::vector<uint8_t> entries( 256 );
            for ( size_t i = 0; i < entries.size(); ++i ) {
                entries[i] = static_cast<uint8_t>( 255 - i );
            }
            return entries;
        }();
        return table;
    }

    const std::vector<Operation> & operations()
    {
        // The lambdas capture nothing and make their targets anew, so a run depends on the picture
        // passed in and can be repeated for each layer kind. To cover another operation, add an
        // entry that returns every byte it produced.
        static const std::vector<Operation> list = {
            { "Blit onto a two-layer image",
              []( Sprite & in ) {
                  Image out = canvas( 12, 7 );
                  norvane::Blit( in, out, 1, 1 );
                  return layersOf( out );
              } },
            { "Blit flipped onto a two-layer image",
              []( Sprite & in ) {
                  Image out = canvas( 12, 7 );
                  // Reads a 6 x 3 area from (2, 1) and puts it at (-1, 2), so one column falls off
                  // the left edge and clipping is tested together with mirroring.
                  norvane::Blit( in, 2, 1, out, -1, 2, 6, 3, true );
                  return layersOf( out );
              } },
            { "Blit onto a single-layer image",
              []( Sprite & in ) {
                  Image out = singleLayerCanvas( 12, 7 );
                  norvane::Blit( in, out, 1, 1 );
                  // Only the colours are compared here, as the transform bytes of a single-layer
                  // target carry no meaning.
                  return kit::imageLayer( out );
              } },
            { "Blit flipped onto a single-layer image",
              []( Sprite & in ) {
                  Image out = singleLayerCanvas( 12, 7 );
                  norvane::Blit( in, out, 3, 0, true );
                  return kit::imageLayer( out );
              } },
            { "AlphaBlit",
              []( Sprite & in ) {
                  Image out = canvas( 12, 7 );
                  norvane::AlphaBlit( in, out, 1, 1, 128 );
                  return layersOf( out );
              } },
            { "AlphaBlit flipped",
              []( Sprite & in ) {
                  Image out = canvas( 12, 7 );
                  norvane::AlphaBlit( in, out, 1, 1, 100, true );
                  return layersOf( out );
              } },
            { "ApplyPalette through a table into another image",
              []( Sprite & in ) {
                  Image out = canvas( width, height );
                  norvane::ApplyPalette( in, out, reversedTable() );
                  return layersOf( out );
              } },
            { "ApplyPalette through a transform row in place",
              []( Sprite & in ) {
                  // The explicit uint8_t selects the overload that takes a transform row instead
                  // of a table. It works in place, so the picture itself is the result; while it
                  // is still single-layer, layersOf compares it as drawn.
                  norvane::ApplyPalette( in, uint8_t{ 4 } );
                  return layersOf( in );
              } },
            { "ApplyAlpha",
              []( Sprite & in ) {
                  Image out = canvas( width, height );
                  norvane::ApplyAlpha( in, out, 90 );
                  return layersOf( out );
              } },
            { "ApplyTransform in place",
              []( Sprite & in ) {
                  norvane::ApplyTransform( in, 1, 1, 5, 3, 2 );
                  return layersOf( in );
              } },
            { "copy construction",
              []( Sprite & in ) {
                  const Image copy( in );
                  return layersOf( copy );
              } },
            { "copy assignment to a two-layer image",
              []( Sprite & in ) {
                  // The target starts at 2 x 2, so the assignment also has to change its size to 9
                  // x 5.
                  Image copy = canvas( 2, 2 );
                  copy = in;
                  return layersOf( copy );
              } },
            { "Copy of an area",
              []( Sprite & in ) {
                  Image out = canvas( 12, 7 );
                  norvane::Copy( in, 1, 1, out, 4, 2, 6, 3 );
                  return layersOf( out );
              } },
            { "nearest Resize larger",
              []( Sprite & in ) {
                  Image out = canvas( 14, 9 );
                  // The 13 x 8 destination at (1, 1) ends exactly at the corner of the 14 x 9
                  // target and leaves its first row and column as canvas.
                  norvane::Resize( in, 0, 0, width, height, out, 1, 1, 13, 8, false );
                  return layersOf( out );
              } },
            { "nearest Resize smaller",
              []( Sprite & in ) {
                  Image out = canvas( 4, 3 );
                  norvane::Resize( in, out, false );
                  return layersOf( out );
              } },
            { "smoothed Resize",
              []( Sprite & in ) {
                  Image out = canvas( 17, 9 );
                  norvane::Resize( in, out, true );
                  return layersOf( out );
              } },
            { "Stretch", []( Sprite & in ) { return layersOf( norvane::Stretch( in, 0, 0, width, height, 20, 11 ) ); } },
            { "Flip without mirroring", []( Sprite & in ) { return layersOf( norvane::Flip( in, false, false ) ); } },
            { "Flip horizontally", []( Sprite & in ) { return layersOf( norvane::Flip( in, true, false ) ); } },
            { "Flip vertically", []( Sprite & in ) { return layersOf( norvane::Flip( in, false, true ) ); } },
            { "Flip both ways", []( Sprite & in ) { return layersOf( norvane::Flip( in, true, true ) ); } },
            { "Transpose",
              []( Sprite & in ) {
                  // The sides are swapped on purpose: transposing a 9 x 5 picture needs a target
                  // of 5 x 9.
                  Image out( height, width );
                  norvane::Transpose( in, out );
                  return layersOf( out );
              } },
            { "Crop", []( Sprite & in ) { return layersOf( norvane::Crop( in, 2, 1, 5, 3 ) ); } },
            { "CreateBlurredImage", []( Sprite & in ) { return layersOf( norvane::CreateBlurredImage( in, 2 ) ); } },
            { "CreateContour", []( Sprite & in ) { return layersOf( norvane::CreateContour( in, 9 ) ); } },
            { "ExtractCommonPattern with an opaque copy",
              []( Sprite & in ) {
                  // The partner is the two-layer reference with the same colours, so the two
                  // pictures differ only in how their transform layer is stored, and the common
                  // pattern must not depend on that.
                  const Image other = picture( Layer::opaqueTwoLayer );
                  return layersOf( norvane::ExtractCommonPattern( { &in, &other } ) );
              } },
            { "ExtractCommonPattern of one picture", []( Sprite & in ) { return layersOf( norvane::ExtractCommonPattern( { &in } ) ); } },
            { "FilterOnePixelNoise", []( Sprite & in ) { return layersOf( norvane::FilterOnePixelNoise( in ) ); } },
            { "GetActiveROI", []( Sprite & in ) { return rectBytes( norvane::GetActiveROI( in, 3 ) ); } },
            { "makeShadow", []( Sprite & in ) { return layersOf( norvane::makeShadow( in, Point( -2, 1 ), 3 ) ); } },
            { "addShadow", []( Sprite & in ) { return layersOf( norvane::addShadow( in, Point( -2, 1 ), 3 ) ); } },
            { "updateShadow in place",
              []( Sprite & in ) {
                  norvane::updateShadow( in, Point( -1, 1 ), 3 );
                  return layersOf( in );
              } },
        };
        return list;
    }
} // namespace single_layer_test

TEST( SingleLayerInput, EveryOperationTakesItAsOpaqueWhateverItsTransformBytesHold )
{
    using namespace single_layer_test;
    for ( const Operation & operation : operations() ) {
        // The expected bytes are made anew for each operation, because some of them change the
        // picture they are given.
        Sprite reference = picture( Layer::opaqueTwoLayer );
        const Bytes expected = operation.run( reference );
        for ( const Layer layer : { Layer::singleMixed, Layer::singleTransparent, Layer::singleUnwritten } ) {
            Sprite in = picture( layer );
            // The message shows the layer kind as its number in the enum: 1 for mixed bytes, 2 for
            // all transparent, 3 for unwritten.
            EXPECT_EQ( operation.run( in ), expected ) << operation.name << ", layer " << static_cast<int>( layer );
        }
    }
}

TEST( SingleLayerInput, TransformOnlyChangesLeaveItAlone )
{
    using namespace single_layer_test;
    // A single-layer picture has no transparency to add: its colours and its (meaningless) bytes stay as they were.
    Image in = kit::makeImage( 3, 1, { 7, 8, 7 }, { 0, 1, 5 } );
    in._disableTransformLayer();
    // Both calls name a colour that is in the picture, 7 twice and 8 once. The unchanged bytes
    // below are thus due to the single-layer flag and not to a search without a match.
    norvane::AddTransparency( in, 7 );
    norvane::ReplaceColorIdByTransformId( in, 8, 3 );
    EXPECT_EQ( kit::imageLayer( in ), ( Bytes{ 7, 8, 7 } ) );
    EXPECT_EQ( kit::transformLayer( in ), ( Bytes{ 0, 1, 5 } ) );

    // A single-layer picture drawn anywhere stays whole afterwards.
    Image out = kit::makeUniformImage( 3, 1, 50, 1 );
    // The target starts as colour 50 with transform 1 throughout. All three pixels must be
    // overwritten and turn opaque, although the second and third source bytes are 1 and 5.
    norvane::Blit( in, out );
    EXPECT_EQ( kit::imageLayer( out ), ( Bytes{ 7, 8, 7 } ) );
    EXPECT_EQ( kit::transformLayer( out ), ( Bytes{ 0, 0, 0 } ) );
}
