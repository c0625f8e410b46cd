// Builders that make new pictures out of existing ones: scaling (nearest pixel or
// smoothed through the game palette), nine-slice stretching of window frames,
// mirroring, transposing, cropping, blurring, outlines and shadows, the pixels
// several pictures share, removal of stray pixels and the bounding box of the
// visible pixels.
//
// Functions that return a picture return a new two-layer image (or sprite) and
// never change their input, unless stated otherwise. A single-layer input counts
// as opaque everywhere: its transform bytes are never read. None of them reports
// an error: bad arguments give an empty result or leave the output as it was.
// The smoothed Resize and CreateBlurredImage use the nearest-colour cache of the
// drawing code, so the data set's palette must be in place before they run.
//
// Shadows fall to the left and downwards: their offsets have x <= 0 and y >= 0.
//
// Everything here belongs to the main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"
#include "math_base.h"

namespace norvane {
    // Scales an area of in into an area of out; out keeps its size. Nothing happens unless both areas lie inside their
    // images. Areas of equal size are copied verbatim.
    void Resize( const Image & in, int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight, Image & out, int32_t outX, int32_t outY,
                 int32_t outWidth, int32_t outHeight, bool isSubpixelAccuracy );

    // The whole of in into the whole of out.
    void Resize( const Image & in, Image & out, bool isSubpixelAccuracy );

    // A width x height picture made of the area's corners, its tiled edges and its tiled centre (window frames).
    Image Stretch( const Image & in, int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight, int32_t width, int32_t height );

    Image Flip( const Image & in, bool horizontally, bool vertically );

    // Rows and columns exchanged, both layers. out must already have the exchanged size; otherwise it is made fully
    // transparent and nothing else happens.
    void Transpose( const Image & in, Image & out );

    // The area clipped to in; the sprite's offset is the clipped area's position and it keeps in's layer mode.
    Sprite Crop( const Image & in, int32_t x, int32_t y, int32_t width, int32_t height );

    // An opaque box-blurred copy; every pixel averages the colours of up to 2 x blurRadius pixels each way.
    Image CreateBlurredImage( const Image & in, int32_t blurRadius );

    // The transparent (or lightly shadowed) pixels that touch an opaque pixel, in the colour; drawn at the same point
    // as in, they outline its shape.
    Sprite CreateContour( const Image & in, uint8_t colour );

    // The pixels in which every picture agrees (colour and transform); all other pixels are transparent. Pictures must
    // all be of one size.
    Image ExtractCommonPattern( const std::vector<const Image *> & input );

    // A copy without the opaque pixels that have no opaque neighbour to hold them.
    Image FilterOnePixelNoise( const Image & input );

    // The smallest rectangle holding every pixel that is opaque or has a transform value of at least
    // minTransformValue; 0, 0, 0, 0 when there is none.
    Rect GetActiveROI( const Image & image, uint8_t minTransformValue );

    // Only the shadow of the sprite's shape, moved by the offset, on a canvas that covers both the sprite and its shadow.
    Sprite makeShadow( const Sprite & in, const Point & shadowOffset, uint8_t transformValue );

    // The shadow with the sprite drawn over it.
    Sprite addShadow( const Sprite & in, const Point & shadowOffset, uint8_t transformValue );

    // Lays the image's own shadow onto its transparent pixels, in place; colours are not touched.
    void updateShadow( Image & image, const Point & shadowOffset, uint8_t transformValue );
} // namespace norvane
