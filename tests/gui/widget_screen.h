// The stage of the widget tests: a 640 x 480 window on the dummy driver, the
// interface sheets of the synthetic data set served to the sprite store, the
// normal interface skin, and a count of the display's presentations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "image.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_screen.h"
#include "kit_widget_sheets.h"
#include "screen.h"
#include "settings.h"

namespace widget_test {
    inline int presentations = 0;

    inline void countPresentation()
    {
        ++presentations;
    }

    // Every pixel its own mix of x and y, so that anything drawn over it, or put back wrongly, shows.
    // The pattern is opaque: a two-layer picture gets its transform layer written too, so nothing drawn from it
    // depends on what the allocation happened to hold.
    inline void paintPattern( norvane::Image & image )
    {
        for ( int32_t y = 0; y < image.height(); ++y ) {
            for ( int32_t x = 0; x < image.width(); ++x ) {
                const size_t offset = static_cast<size_t>( y ) * static_cast<size_t>( image.width() ) + static_cast<size_t>( x );
                image.image()[offset] = static_cast<uint8_t>( ( x * 7 + y * 13 ) % 251 );
                if ( !image.singleLayer() ) {
                    image.transform()[offset] = 0;
                }
            }
        }
    }

    inline uint8_t pixel( const norvane::Image & image, const int32_t x, const int32_t y )
    {
        return image.image()[static_cast<size_t>( y ) * static_cast<size_t>( image.width() ) + static_cast<size_t>( x )];
    }

    inline uint8_t transformPixel( const norvane::Image & image, const int32_t x, const int32_t y )
    {
        return image.transform()[static_cast<size_t>( y ) * static_cast<size_t>( image.width() ) + static_cast<size_t>( x )];
    }

    // The colours of an area of an image, row after row.
    inline std::vector<uint8_t> areaColours( const norvane::Image & image, const norvane::Rect & area )
    {
        std::vector<uint8_t> colours;
        for ( int32_t y = area.y; y < area.y + area.height; ++y ) {
            for ( int32_t x = area.x; x < area.x + area.width; ++x ) {
                colours.push_back( pixel( image, x, y ) );
            }
        }
        return colours;
    }

    class WidgetScreen : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            norvane::Display & display = norvane::Display::instance();
            display.resize( 640, 480 );
            ASSERT_EQ( display.width(), 640 );
            ASSERT_EQ( display.height(), 480 );
            paintPattern( display );
            Settings::Get().SetEvilInterface( false );
            display.subscribe( nullptr, countPresentation );
            presentations = 0;
        }

        void TearDown() override
        {
            norvane::Display::instance().subscribe( nullptr, nullptr );
            Settings::Get().SetEvilInterface( false );
        }

        static norvane::Display & display() { return norvane::Display::instance(); }

        kit::VideoSession _session;
        kit::SheetDataSet _sheets{ kit::datasetWidgetEntries() };
    };
} // namespace widget_test
