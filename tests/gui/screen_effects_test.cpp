#include "screen_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "color_cycling.h"
#include "image.h"
#include "image_tool.h"
#include "kit_dataset.h"
#include "kit_image.h"
#include "kit_screen.h"
#include "pal.h"
#include "screen.h"
#include "widget_screen.h"

namespace {
    using norvane::Image;

    constexpr double pi = 3.14159265358979323846;

    // Each pixel's colour is its row (so shifts can be read back), every transform value its column's parity.
    Image rowPicture( const int32_t width, const int32_t height )
    {
        std::vector<uint8_t> colours;
        std::vector<uint8_t> transforms;
        for ( int32_t y = 0; y < height; ++y ) {
            for ( int32_t x = 0; x < width; ++x ) {
                colours.push_back( static_cast<uint8_t>( y ) );
                transforms.push_back( static_cast<uint8_t>( x % 2 ) );
            }
        }
        return kit::makeImage( width, height, colours, transforms );
    }

    uint8_t colourAt( const Image & image, const int32_t x, const int32_t y )
    {
        return image.image()[static_cast<size_t>( y ) * static_cast<size_t>( image.width() ) + static_cast<size_t>( x )];
    }

    uint8_t transformAt( const Image & image, const int32_t x, const int32_t y )
    {
        return image.transform()[static_cast<size_t>( y ) * static_cast<size_t>( image.width() ) + static_cast<size_t>( x )];
    }

    // The shift a death wave gave a column of a row picture, read in the middle row, which every allowed shift moves.
    int32_t shiftOf( const Image & out, const int32_t column )
    {
        const int32_t middle = out.height() / 2 - 1;
        return middle - colourAt( out, column, middle );
    }

    // Checks that the column holds the input shifted by `shift` over the rows a death wave moves, and the input's own
    // pixels (in both layers) everywhere else.
    void expectShiftedColumn( const Image & in, const Image & out, const int32_t column, const int32_t shift )
    {
        const int32_t height = in.height();
        for ( int32_t row = 0; row < height; ++row ) {
            const bool moved = shift >= 0 ? ( row >= shift && row <= height - 2 - shift ) : ( row <= height - 2 + shift );
            const int32_t from = moved ? row - shift : row;
            ASSERT_EQ( colourAt( out, column, row ), colourAt( in, column, from ) ) << "column " << column << " row " << row;
            ASSERT_EQ( transformAt( out, column, row ), transformAt( in, column, from ) ) << "column " << column << " row " << row;
        }
    }

    std::vector<uint32_t> delays;

    void recordDelay( const uint32_t ms )
    {
        delays.push_back( ms );
    }

    using widget_test::countPresentation;
    using widget_test::presentations;

    // The display at 640 x 480 with presentations counted and delays recorded instead of slept.
    class EffectsOnDisplay : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            // The darkening's nearest-colour cache is built from the game palette of its first use in the program:
            // the data set's palette, as in the gallery that may run after these tests.
            norvane::setGamePalette( kit::datasetPalette() );
            norvane::Display & display = norvane::Display::instance();
            display.resize( 640, 480 );
            ASSERT_EQ( display.width(), 640 );
            for ( int32_t y = 0; y < 480; ++y ) {
                norvane::Fill( display, 0, y, 640, 1, static_cast<uint8_t>( 16 + y % 200 ) );
            }
            display.subscribe( nullptr, countPresentation );
            presentations = 0;
            delays.clear();
            _previousDelay = norvane::setEffectDelay( recordDelay );
        }

        void TearDown() override
        {
            norvane::setEffectDelay( _previousDelay );
            norvane::Display::instance().subscribe( nullptr, nullptr );
        }

        static Image displayCopy()
        {
            Image copy( 640, 480 );
            norvane::Copy( norvane::Display::instance(), 0, 0, copy, 0, 0, 640, 480 );
            return copy;
        }

        kit::GamePaletteGuard _palette;
        kit::VideoSession _session;
        norvane::EffectDelay _previousDelay{ nullptr };
    };
} // namespace

TEST( RippleEffect, ShiftsRowsAlongASineOnAWiderCanvas )
{
    const Image in = rowPicture( 7, 4 );
    struct Case
    {
        int32_t frame;
        int32_t margin;
        // Where row 0 (sine 0) and row 1 (sine 1 at this frequency) land.
        int32_t rowZero;
        int32_t rowOne;
    };
    const Case cases[] = {
        { 0, 0, 0, 0 }, { 20, 0, 0, 0 }, { 40, 0, 0, 0 }, { 10, 6, 12, 0 }, { 30, 5, 0, 10 },
    };
    // A frequency of 2 / pi: a period of 2 rows, and row 1 at exactly a quarter wave.
    const double frequency = 2 / pi;
    for ( const Case & c : cases ) {
        const Image out = norvane::CreateRippleEffect( in, c.frame, 0.05, frequency );
        ASSERT_EQ( out.width(), in.width() + 2 * c.margin ) << c.frame;
        ASSERT_EQ( out.height(), in.height() ) << c.frame;
        for ( int32_t row = 0; row < in.height(); ++row ) {
            const int32_t left = row % 2 == 0 ? c.rowZero : c.rowOne;
            for ( int32_t x = 0; x < out.width(); ++x ) {
                const bool inside = x >= left && x < left + in.width();
                EXPECT_EQ( transformAt( out, x, row ), inside ? transformAt( in, x - left, row ) : 1 ) << c.frame << " " << x << "," << row;
                EXPECT_EQ( colourAt( out, x, row ), inside ? row : 0 ) << c.frame << " " << x << "," << row;
            }
        }
    }
}

TEST( RippleEffect, AFrequencyBelowOneOverPiOrAnEmptyInputGivesAPlainResult )
{
    const Image in = rowPicture( 7, 4 );
    for ( const double frequency : { 0.0, 0.3, -5.0, std::nan( "" ) } ) {
        const Image out = norvane::CreateRippleEffect( in, 10, 0.05, frequency );
        EXPECT_EQ( kit::imageLayer( out ), kit::imageLayer( in ) ) << frequency;
        EXPECT_EQ( kit::transformLayer( out ), kit::transformLayer( in ) ) << frequency;
    }
    EXPECT_TRUE( norvane::CreateRippleEffect( Image(), 10, 0.05, 20 ).empty() );
}

TEST( RippleEffect, TheBattleFramesStayInsideTheirCanvas )
{
    const Image in = rowPicture( 40, 120 );
    for ( int32_t frame = 0; frame <= 58; frame += 2 ) {
        const Image out = norvane::CreateRippleEffect( in, frame, 0.05, 20 );
        const int32_t margin = ( out.width() - in.width() ) / 2;
        ASSERT_GE( margin, 0 );
        ASSERT_EQ( out.width(), in.width() + 2 * margin );
        // Every row is there once, whole (row 0 is left out: its colour 0 cannot be told from the empty canvas).
        for ( int32_t row = 1; row < in.height(); ++row ) {
            int32_t count = 0;
            for ( int32_t x = 0; x < out.width(); ++x ) {
                count += transformAt( out, x, row ) != 1 || colourAt( out, x, row ) != 0 ? 1 : 0;
            }
            EXPECT_EQ( count, in.width() ) << frame << " row " << row;
        }
    }
}

TEST( DeathWaveEffect, ColumnsOutsideTheWaveAreAnUnchangedCopy )
{
    const Image in = rowPicture( 30, 40 );
    struct Case
    {
        int32_t x;
        int32_t length;
    };
    // x - L at or past the width, x + L below 0, and wave lengths that cover nothing.
    const Case cases[] = { { 40, 10 }, { 30, 0 }, { -11, 10 }, { 15, 0 }, { 15, -4 } };
    for ( const Case & c : cases ) {
        const Image out = norvane::CreateDeathWaveEffect( in, c.x, c.length, 10 );
        EXPECT_EQ( kit::imageLayer( out ), kit::imageLayer( in ) ) << c.x << " " << c.length;
        EXPECT_EQ( kit::transformLayer( out ), kit::transformLayer( in ) ) << c.x << " " << c.length;
    }
    EXPECT_TRUE( norvane::CreateDeathWaveEffect( Image(), 10, 30, 10 ).empty() );
}

TEST( DeathWaveEffect, ShiftsFollowTheTangentThenTheSine )
{
    // The battle screen's wave: height 10, length 30, here on a picture tall enough for every shift.
    const Image in = rowPicture( 100, 240 );
    const int32_t x = 50;
    const int32_t length = 30;
    const int32_t height = 10;
    const Image out = norvane::CreateDeathWaveEffect( in, x, length, height );
    for ( int32_t column = 0; column < in.width(); ++column ) {
        const int32_t distance = column - x;
        int32_t expected = 0;
        if ( distance >= -length && distance < length && 2 * distance != -length ) {
            const double angle = distance / ( length / pi );
            const double shift = distance < length / pi ? std::tan( angle ) * 0.5 * height : std::sin( angle ) * height;
            expected = static_cast<int32_t>( std::max( -119.0, std::min( 119.0, shift ) ) );
        }
        EXPECT_EQ( shiftOf( out, column ), expected ) << column;
        expectShiftedColumn( in, out, column, expected );
    }
    // The left half rises and falls steeply, the right half is a gentle downward sine.
    EXPECT_LT( shiftOf( out, x - 10 ), 0 );
    EXPECT_GT( shiftOf( out, x - 20 ), 0 );
    EXPECT_EQ( shiftOf( out, x + 15 ), 10 );
}

TEST( DeathWaveEffect, EveryEvenWaveLengthKeepsShiftsBelowHalfTheHeightAndThePoleUnchanged )
{
    for ( const int32_t pictureHeight : { 1, 2, 5, 16, 33 } ) {
        const Image in = rowPicture( 64, pictureHeight );
        for ( int32_t length = 2; length <= 70; length += 2 ) {
            for ( const int32_t waveHeight : { 10, 15, 200 } ) {
                const int32_t x = 30;
                const Image out = norvane::CreateDeathWaveEffect( in, x, length, waveHeight );
                ASSERT_EQ( out.width(), in.width() );
                ASSERT_EQ( out.height(), in.height() );
                for ( int32_t column = 0; column < in.width(); ++column ) {
                    const int32_t shift = pictureHeight < 3 ? 0 : shiftOf( out, column );
                    ASSERT_LT( 2 * std::abs( shift ), pictureHeight ) << length << " " << column;
                    if ( 2 * ( column - x ) == -length ) {
                        ASSERT_EQ( shift, 0 );
                    }
                    expectShiftedColumn( in, out, column, shift );
                }
            }
        }
    }
}

TEST( PictureEffects, TakeASingleLayerPictureAsOpaque )
{
    // The battle screen's settings: the ripple at its widest, the death wave mid-run.
    const auto ripple = []( const Image & in ) { return norvane::CreateRippleEffect( in, 10, 0.05, 20 ); };
    const auto wave = []( const Image & in ) { return norvane::CreateDeathWaveEffect( in, 20, 30, 10 ); };

    // Inputs of 50 x 40 pixels in the colours of their rows: the reference is two-layer and opaque.
    const Image opaque = [] {
        Image picture = rowPicture( 50, 40 );
        std::memset( picture.transform(), 0, 50 * 40 );
        return picture;
    }();
    // Single-layer pictures whose transform bytes hold transparent and out-of-table values, or whatever a crop of a
    // single-layer picture left there (its transform bytes are never written).
    Image transparent = opaque;
    std::memset( transparent.transform(), 1, 50 * 40 );
    transparent._disableTransformLayer();
    Image beyondTable = opaque;
    std::memset( beyondTable.transform(), 200, 50 * 40 );
    beyondTable._disableTransformLayer();
    Image screen( 70, 60 );
    screen._disableTransformLayer();
    norvane::Copy( opaque, 0, 0, screen, 10, 5, 50, 40 );
    const Image cropped = norvane::Crop( screen, 10, 5, 50, 40 );
    ASSERT_TRUE( cropped.singleLayer() );

    for ( const auto & effect : { std::function<Image( const Image & )>( ripple ), std::function<Image( const Image & )>( wave ) } ) {
        const Image expected = effect( opaque );
        // The picture itself is opaque: only the ripple's empty margins are transparent.
        const std::vector<uint8_t> transforms = kit::transformLayer( expected );
        const size_t opaquePixels = static_cast<size_t>( std::count( transforms.begin(), transforms.end(), 0 ) );
        ASSERT_EQ( opaquePixels, size_t{ 50 * 40 } );

        const Image * inputs[] = { &transparent, &beyondTable, &cropped };
        for ( const Image * in : inputs ) {
            const Image out = effect( *in );
            EXPECT_FALSE( out.singleLayer() );
            EXPECT_EQ( kit::imageLayer( out ), kit::imageLayer( expected ) );
            EXPECT_EQ( kit::transformLayer( out ), transforms );
        }
    }
}

TEST( InvertedShadow, DarkensTheBandsAroundTheExcludedArea )
{
    Image picture( 20, 12 );
    picture.fill( 100 );
    const norvane::Rect roi( 2, 1, 16, 10 );
    const uint8_t once = norvane::transformTable[5][100];
    const uint8_t twice = norvane::transformTable[5][once];
    ASSERT_NE( once, 100 );

    // The excluded area equal to the area: nothing changes.
    Image same = picture;
    norvane::InvertedShadow( same, roi, roi, 5, 9 );
    EXPECT_EQ( kit::imageLayer( same ), kit::imageLayer( picture ) );

    // An empty excluded area inside: the whole area, twice.
    Image whole = picture;
    norvane::InvertedShadow( whole, roi, norvane::Rect( 8, 5, 0, 0 ), 5, 2 );
    for ( int32_t y = 0; y < 12; ++y ) {
        for ( int32_t x = 0; x < 20; ++x ) {
            const bool inside = x >= 2 && x < 18 && y >= 1 && y < 11;
            ASSERT_EQ( colourAt( whole, x, y ), inside ? twice : 100 ) << x << "," << y;
        }
    }

    // A hole in the middle stays as it was.
    Image holed = picture;
    norvane::InvertedShadow( holed, roi, norvane::Rect( 6, 4, 5, 3 ), 5, 1 );
    for ( int32_t y = 0; y < 12; ++y ) {
        for ( int32_t x = 0; x < 20; ++x ) {
            const bool inside = x >= 2 && x < 18 && y >= 1 && y < 11;
            const bool hole = x >= 6 && x < 11 && y >= 4 && y < 7;
            ASSERT_EQ( colourAt( holed, x, y ), inside && !hole ? once : 100 ) << x << "," << y;
        }
    }

    // An excluded area sticking out of the area, on one side or past a corner, or lying wholly beside it: only the
    // area is ever darkened, and each of its pixels once.
    const norvane::Rect outside[] = { { 6, 4, 5, 20 }, { 10, -5, 20, 9 }, { -4, -4, 9, 9 }, { 19, 0, 5, 5 } };
    for ( const norvane::Rect & hole : outside ) {
        Image shaded = picture;
        norvane::InvertedShadow( shaded, roi, hole, 5, 1 );
        for ( int32_t y = 0; y < 12; ++y ) {
            for ( int32_t x = 0; x < 20; ++x ) {
                const bool inside = x >= 2 && x < 18 && y >= 1 && y < 11;
                const bool excluded = x >= hole.x && x < hole.x + hole.width && y >= hole.y && y < hole.y + hole.height;
                ASSERT_EQ( colourAt( shaded, x, y ), inside && !excluded ? once : 100 )
                    << hole.x << "," << hole.y << " at " << x << "," << y;
            }
        }
    }
}

TEST_F( EffectsOnDisplay, FadingTheDisplayPresents24StepsAndPutsThePictureBack )
{
    const Image before = displayCopy();
    norvane::FadeDisplay( 240 );
    EXPECT_EQ( presentations, 24 );
    EXPECT_EQ( delays, std::vector<uint32_t>( 24, 10 ) );
    EXPECT_EQ( kit::imageLayer( displayCopy() ), kit::imageLayer( before ) );

    delays.clear();
    norvane::FadeDisplay( -5 );
    EXPECT_EQ( delays, std::vector<uint32_t>( 24, 0 ) );
}

TEST_F( EffectsOnDisplay, FadingAPictureStopsAboveTheAlpha )
{
    Image picture( 30, 20 );
    picture.fill( 150 );
    struct Case
    {
        uint8_t alpha;
        int steps;
    };
    const Case cases[] = { { 0, 24 }, { 200, 4 }, { 239, 1 }, { 240, 0 }, { 255, 0 } };
    for ( const Case & c : cases ) {
        presentations = 0;
        delays.clear();
        norvane::FadeDisplay( picture, { 10, 10 }, c.alpha, 120 );
        EXPECT_EQ( presentations, c.steps ) << static_cast<int>( c.alpha );
        EXPECT_EQ( delays, std::vector<uint32_t>( static_cast<size_t>( c.steps ), 5 ) ) << static_cast<int>( c.alpha );
    }
}

TEST_F( EffectsOnDisplay, APaletteFadeDarkensStepByStep )
{
    Image picture( 30, 20 );
    picture.fill( 150 );
    norvane::FadeDisplayWithPalette( picture, { 100, 50 }, 5, 300, 5 );
    EXPECT_EQ( presentations, 5 );
    EXPECT_EQ( delays, std::vector<uint32_t>( 5, 60 ) );

    uint8_t expected = 150;
    for ( int i = 0; i < 5; ++i ) {
        expected = norvane::transformTable[5][expected];
    }
    const Image after = displayCopy();
    EXPECT_EQ( colourAt( after, 100, 50 ), expected );
    EXPECT_EQ( colourAt( after, 129, 69 ), expected );
    EXPECT_EQ( colourAt( after, 130, 69 ), colourAt( after, 130, 70 - 1 ) );

    presentations = 0;
    norvane::FadeDisplayWithPalette( picture, { 100, 50 }, 5, 300, 0 );
    EXPECT_EQ( presentations, 0 );
}

TEST_F( EffectsOnDisplay, TheInvertedFadePresentsEveryStep )
{
    norvane::Display & display = norvane::Display::instance();
    const Image before = displayCopy();
    const norvane::Rect roi( 0, 0, 640, 480 );
    const norvane::Rect hole( 100, 100, 50, 40 );
    norvane::InvertedFadeWithPalette( display, roi, hole, 5, 300, 9 );
    EXPECT_EQ( presentations, 9 );
    EXPECT_EQ( delays, std::vector<uint32_t>( 9, 33 ) );

    // The single-layer display darkens everywhere outside the hole, exactly as nine shadows of a copy.
    Image expected = before;
    norvane::InvertedShadow( expected, roi, hole, 5, 9 );
    EXPECT_EQ( kit::imageLayer( displayCopy() ), kit::imageLayer( expected ) );
    EXPECT_EQ( colourAt( displayCopy(), 120, 120 ), colourAt( before, 120, 120 ) );
    EXPECT_NE( kit::imageLayer( displayCopy() ), kit::imageLayer( before ) );
}

TEST_F( EffectsOnDisplay, APaletteRestorerPausesTheCyclingHooksWhileItLives )
{
    norvane::Display::instance().subscribe( nullptr, nullptr );
    norvane::registerColorCycling( nullptr, countPresentation );
    norvane::Display::instance().render();
    EXPECT_EQ( presentations, 1 );
    {
        const norvane::ScreenPaletteRestorer restorer;
        const std::array<uint8_t, 768> palette = kit::makeDistinctPalette();
        restorer.changePalette( palette.data() );
        norvane::Display::instance().render();
        EXPECT_EQ( presentations, 1 );
    }
    norvane::Display::instance().render();
    EXPECT_EQ( presentations, 2 );
    norvane::pauseColorCycling();
}
