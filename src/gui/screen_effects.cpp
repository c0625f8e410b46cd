#include "screen_effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "localevent.h"
#include "screen.h"
#include "timing.h"

namespace {
    constexpr double pi = 3.14159265358979323846;

    norvane::EffectDelay effectDelay = norvane::delayforMs;

    void waitStep( const int64_t ms )
    {
        effectDelay( static_cast<uint32_t>( std::clamp<int64_t>( ms, 0, std::numeric_limits<uint32_t>::max() ) ) );
    }

    // A two-layer copy of any image; a single-layer picture (the display) becomes opaque everywhere, so that the
    // recolouring tables reach every pixel of it.
    norvane::Image opaqueCopy( const norvane::Image & in )
    {
        norvane::Image out( in.width(), in.height() );
        norvane::Copy( in, 0, 0, out, 0, 0, in.width(), in.height() );
        return out;
    }

    size_t offsetOf( const norvane::Image & image, const int64_t x, const int64_t y )
    {
        return static_cast<size_t>( y ) * static_cast<size_t>( image.width() ) + static_cast<size_t>( x );
    }

    // Moves one column of both layers by shift rows (down when positive). The last row is never written, and a
    // positive shift also leaves as many rows at the bottom as it moves the top down. A single-layer input is opaque.
    void shiftColumn( const norvane::Image & in, norvane::Image & out, const int64_t column, const int64_t shift )
    {
        const int64_t height = in.height();
        const int64_t first = shift >= 0 ? 0 : -shift;
        const int64_t last = shift >= 0 ? height - 2 - 2 * shift : height - 2;
        const bool opaque = in.singleLayer();
        for ( int64_t row = first; row <= last; ++row ) {
            const size_t from = offsetOf( in, column, row );
            const size_t to = offsetOf( out, column, row + shift );
            out.image()[to] = in.image()[from];
            out.transform()[to] = opaque ? 0 : in.transform()[from];
        }
    }

    // The four bands of roi around excludedRoi: above, below, left and right of it.
    void shadeAround( norvane::Image & image, const norvane::Rect & roi, const norvane::Rect & excluded, const uint8_t paletteId )
    {
        // Only the part of the excluded area inside roi counts: one that sticks out would otherwise stretch the side
        // bands past roi's edges.
        const int32_t roiRight = roi.x + roi.width;
        const int32_t roiBottom = roi.y + roi.height;
        const int32_t left = std::clamp( excluded.x, roi.x, roiRight );
        const int32_t top = std::clamp( excluded.y, roi.y, roiBottom );
        const int32_t right = std::clamp( excluded.x + excluded.width, left, roiRight );
        const int32_t bottom = std::clamp( excluded.y + excluded.height, top, roiBottom );

        norvane::ApplyTransform( image, roi.x, roi.y, roi.width, top - roi.y, paletteId );
        norvane::ApplyTransform( image, roi.x, bottom, roi.width, roiBottom - bottom, paletteId );
        norvane::ApplyTransform( image, roi.x, top, left - roi.x, bottom - top, paletteId );
        norvane::ApplyTransform( image, right, top, roiRight - right, bottom - top, paletteId );
    }
} // namespace

namespace norvane {
    Image CreateDeathWaveEffect( const Image & in, const int32_t x, const int32_t waveLength, const int32_t waveHeight )
    {
        if ( in.empty() ) {
            return {};
        }

        // Two layers, opaque where the input is a single-layer picture.
        Image out( in );
        const int64_t centre = x;
        const int64_t length = waveLength;
        if ( centre + length < 0 || centre - length >= in.width() ) {
            return out;
        }

        // The angle runs from -pi to pi across the wave.
        const double period = static_cast<double>( length ) / pi;
        // No shift reaches half the height, so every shifted row stays inside the picture.
        const double maxShift = static_cast<double>( ( in.height() - 1 ) / 2 );
        const int64_t first = std::max<int64_t>( 0, centre - length );
        const int64_t end = std::min<int64_t>( centre + length, in.width() );
        for ( int64_t column = first; column < end; ++column ) {
            const int64_t distance = column - centre;
            if ( 2 * distance == -length ) {
                // The tangent's pole: no shift to speak of.
                continue;
            }
            const double angle = static_cast<double>( distance ) / period;
            const double shift =
                static_cast<double>( distance ) < period ? std::tan( angle ) * 0.5 * waveHeight : std::sin( angle ) * waveHeight;
            shiftColumn( in, out, column, static_cast<int64_t>( std::clamp( shift, -maxShift, maxShift ) ) );
        }
        return out;
    }

    Image CreateRippleEffect( const Image & in, const int32_t frame, const double scaleX, const double waveFrequency )
    {
        if ( in.empty() ) {
            return {};
        }

        // A triangle wave between -10 and 10 with a period of 40 frames, growing weaker as the frames go on.
        const int64_t phase = ( static_cast<int64_t>( frame ) + 10 ) % 40;
        const int64_t triangle = std::abs( 20 - phase ) - 10;
        const double strength = static_cast<double>( 7 - frame / 10 );
        const double amplitude = static_cast<double>( triangle ) * ( scaleX * strength + 0.3 );
        const double period = waveFrequency * pi;
        if ( !( period >= 1 ) || !( std::abs( amplitude ) < maxImageSide ) ) {
            return in;
        }

        const int64_t margin = static_cast<int64_t>( std::abs( amplitude ) );
        Image out( static_cast<int32_t>( in.width() + 2 * margin ), in.height() );
        if ( out.empty() ) {
            return in;
        }
        out.reset();

        // Rows past the period's length repeat the wave; a period longer than the picture never repeats.
        const int64_t rowPeriod = period >= in.height() ? in.height() : static_cast<int64_t>( period );
        const size_t rowBytes = static_cast<size_t>( in.width() );
        for ( int64_t row = 0; row < in.height(); ++row ) {
            const double sine = std::sin( static_cast<double>( row % rowPeriod ) / waveFrequency );
            const int64_t left = std::clamp<int64_t>( static_cast<int64_t>( ( 2 * sine - 1 ) * amplitude ) + margin, 0, 2 * margin );
            std::memcpy( out.image() + offsetOf( out, left, row ), in.image() + offsetOf( in, 0, row ), rowBytes );
            // The rows of a single-layer picture are opaque; the margins around them stay transparent.
            uint8_t * transformRow = out.transform() + offsetOf( out, left, row );
            if ( in.singleLayer() ) {
                std::memset( transformRow, 0, rowBytes );
            }
            else {
                std::memcpy( transformRow, in.transform() + offsetOf( in, 0, row ), rowBytes );
            }
        }
        return out;
    }

    void FadeDisplay( const int32_t delayMs )
    {
        Display & display = Display::instance();
        if ( display.empty() ) {
            return;
        }

        const Image saved = opaqueCopy( display );
        const int64_t wait = static_cast<int64_t>( delayMs ) * 10 / 240;
        for ( int32_t alpha = 255; alpha >= 25; alpha -= 10 ) {
            ApplyAlpha( saved, display, static_cast<uint8_t>( alpha ) );
            display.render();
            waitStep( wait );
        }
        Copy( saved, 0, 0, display, 0, 0, saved.width(), saved.height() );
    }

    void FadeDisplay( const Image & top, const Point & pos, const uint8_t alpha, const int32_t delayMs )
    {
        Display & display = Display::instance();
        if ( top.empty() || display.empty() ) {
            return;
        }

        const Image source = opaqueCopy( top );
        Image step( source );
        const int64_t wait = static_cast<int64_t>( delayMs ) * 10 / 240;
        for ( int32_t brightness = 255; brightness > alpha + 15; brightness -= 10 ) {
            ApplyAlpha( source, step, static_cast<uint8_t>( brightness ) );
            Copy( step, 0, 0, display, pos.x, pos.y, step.width(), step.height() );
            display.render();
            waitStep( wait );
        }
    }

    void FadeDisplayWithPalette( const Image & top, const Point & pos, const uint8_t paletteId, const int32_t delayMs,
                                 const int32_t frameCount )
    {
        Display & display = Display::instance();
        if ( top.empty() || display.empty() || frameCount < 1 ) {
            return;
        }

        // The darkening adds up from step to step.
        Image step = opaqueCopy( top );
        for ( int32_t i = 0; i < frameCount; ++i ) {
            ApplyPalette( step, paletteId );
            Blit( step, display, pos.x, pos.y, false );
            display.render();
            waitStep( delayMs / frameCount );
        }
    }

    void InvertedFadeWithPalette( Image & image, const Rect & roi, const Rect & excludedRoi, const uint8_t paletteId, const int32_t delayMs,
                                  const int32_t frameCount )
    {
        if ( frameCount < 1 ) {
            return;
        }
        Display & display = Display::instance();
        for ( int32_t i = 0; i < frameCount; ++i ) {
            shadeAround( image, roi, excludedRoi, paletteId );
            display.render();
            waitStep( delayMs / frameCount );
        }
    }

    void InvertedShadow( Image & image, const Rect & roi, const Rect & excludedRoi, const uint8_t paletteId, const int32_t count )
    {
        for ( int32_t i = 0; i < count; ++i ) {
            shadeAround( image, roi, excludedRoi, paletteId );
        }
    }

    EffectDelay setEffectDelay( const EffectDelay delay )
    {
        const EffectDelay previous = effectDelay;
        effectDelay = delay != nullptr ? delay : delayforMs;
        return previous;
    }

    ScreenPaletteRestorer::ScreenPaletteRestorer()
    {
        LocalEvent::Get().PauseCycling();
    }

    ScreenPaletteRestorer::~ScreenPaletteRestorer()
    {
        Display::instance().changePalette( nullptr, false );
        LocalEvent::Get().ResumeCycling();
    }

    void ScreenPaletteRestorer::changePalette( const uint8_t * palette ) const
    {
        Display::instance().changePalette( palette, false );
    }
} // namespace norvane
