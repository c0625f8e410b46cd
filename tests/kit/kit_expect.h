// Test-side checks shared by the test programs: sprite and sheet comparisons
// that say which pixel layer differs, pixel access by position, and waiting for
// something the real clock drives (mixing, timers). Header-only, since it uses
// GoogleTest's assertions, which the kit library itself does not link.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "image.h"
#include "kit_image.h"

namespace kit {
    using SpriteList = std::vector<norvane::Sprite>;
    using norvane::Sprite;

    inline void expectSprite( const Sprite & actual, const Sprite & expected, const std::string & what )
    {
        ASSERT_EQ( actual.width(), expected.width() ) << what;
        ASSERT_EQ( actual.height(), expected.height() ) << what;
        EXPECT_EQ( actual.x(), expected.x() ) << what;
        EXPECT_EQ( actual.y(), expected.y() ) << what;
        EXPECT_EQ( kit::imageLayer( actual ), kit::imageLayer( expected ) ) << what;
        EXPECT_EQ( kit::transformLayer( actual ), kit::transformLayer( expected ) ) << what;
    }

    inline void expectSheet( const SpriteList & actual, const SpriteList & expected, const std::string & what )
    {
        ASSERT_EQ( actual.size(), expected.size() ) << what;
        for ( size_t i = 0; i < actual.size(); ++i ) {
            expectSprite( actual[i], expected[i], what + ", sprite " + std::to_string( i ) );
        }
    }

    inline size_t offsetOf( const norvane::Image & image, const int32_t x, const int32_t y )
    {
        return static_cast<size_t>( y ) * static_cast<size_t>( image.width() ) + static_cast<size_t>( x );
    }

    inline uint8_t colourAt( const norvane::Image & image, const int32_t x, const int32_t y )
    {
        return image.image()[offsetOf( image, x, y )];
    }

    inline uint8_t transformAt( const norvane::Image & image, const int32_t x, const int32_t y )
    {
        return image.transform()[offsetOf( image, x, y )];
    }

    inline void setPixel( norvane::Image & image, const int32_t x, const int32_t y, const uint8_t colour, const uint8_t transform = 0 )
    {
        image.image()[offsetOf( image, x, y )] = transform == 0 ? colour : 0;
        image.transform()[offsetOf( image, x, y )] = transform;
    }

    // The sheet as the store serves it, loaded (and corrected) on this request if it was not yet.
    inline const SpriteList & servedSheet( const int icnId )
    {
        norvane::AGG::GetICNCount( icnId );
        return norvane::AGG::icnSheet( icnId );
    }

    // A picture whose every pixel is opaque and tells its position: colour 1 + (x + 3 y) % 200.
    inline Sprite positionPicture( const int32_t width, const int32_t height, const int32_t x = 0, const int32_t y = 0 )
    {
        Sprite picture( width, height, x, y );
        for ( int32_t row = 0; row < height; ++row ) {
            for ( int32_t column = 0; column < width; ++column ) {
                setPixel( picture, column, row, static_cast<uint8_t>( 1 + ( column + 3 * row ) % 200 ) );
            }
        }
        return picture;
    }

    // Polls the condition every 5 ms until it holds or the timeout passes.
    inline bool waitUntil( const std::function<bool()> & condition, const std::chrono::milliseconds timeout = std::chrono::seconds( 60 ) )
    {
        const std::chrono::steady_clock::time_point end = std::chrono::steady_clock::now() + timeout;
        while ( !condition() ) {
            if ( std::chrono::steady_clock::now() > end ) {
                return false;
            }
            std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
        }
        return true;
    }
} // namespace kit
