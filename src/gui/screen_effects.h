// Full-screen and picture effects built from 8-bit images: the distorted pictures
// of two battle spells, fades of the display or of a picture shown on it, the
// darkening of everything around a rectangle, and a guard that shows the display
// through another palette for a while.
//
// The picture effects are pure: they read an image and return a new two-layer one,
// opaque wherever the input is a single-layer picture (as the fades take it). The
// fades and the animated darkening draw into the display, present it once per
// step and sleep between steps, blocking the main thread without reading input;
// they leave presenting the final picture to the caller. Recolouring goes through
// the engine's transform tables (0 to 15; other ids change nothing). Real numbers
// are truncated towards zero when they become pixels. Main thread only.
#pragma once

#include <cstdint>

#include "image.h"
#include "math_base.h"

namespace norvane {
    // The picture of the death wave at column x: columns within waveLength of x shift up and down, steeply (a
    // tangent) left of the wave's middle and gently (a sine) right of it, by at most waveHeight and never by half the
    // picture's height; the tangent's pole column stays as it is. An empty input gives an empty image.
    Image CreateDeathWaveEffect( const Image & in, int32_t x, int32_t waveLength, int32_t waveHeight );

    // The picture of the disrupting ray at an animation frame: every row shifted sideways along a sine of the row
    // number, on a canvas widened by twice the largest shift. Frames repeat every 40; frames 0, 20 and 40 shift
    // nothing. A wave frequency below 1 / pi gives an unshifted copy.
    Image CreateRippleEffect( const Image & in, int32_t frame, double scaleX, double waveFrequency );

    // Darkens the display in 24 presented steps, delayMs x 10 / 240 milliseconds apart, then puts its picture back
    // without presenting it.
    void FadeDisplay( int32_t delayMs );

    // Shows a picture at pos darker and darker, from full brightness down in steps of 10 while the brightness is
    // above alpha + 15, presenting each step.
    void FadeDisplay( const Image & top, const Point & pos, uint8_t alpha, int32_t delayMs );

    // Puts the picture on the display at pos frameCount times, darkened once more through the transform table at
    // every step, presenting each step delayMs / frameCount milliseconds apart.
    void FadeDisplayWithPalette( const Image & top, const Point & pos, uint8_t paletteId, int32_t delayMs, int32_t frameCount );

    // Darkens the parts of roi outside excludedRoi through the transform table frameCount times, presenting the
    // display after each time and waiting delayMs / frameCount milliseconds.
    void InvertedFadeWithPalette( Image & image, const Rect & roi, const Rect & excludedRoi, uint8_t paletteId, int32_t delayMs,
                                  int32_t frameCount );

    // The same darkening applied count times at once, without presenting.
    void InvertedShadow( Image & image, const Rect & roi, const Rect & excludedRoi, uint8_t paletteId, int32_t count );

    // How the fades wait between steps: a sleep by default. Tests put in one that only counts. Returns the one it
    // replaces; null puts the sleep back.
    using EffectDelay = void ( * )( uint32_t ms );
    EffectDelay setEffectDelay( EffectDelay delay );

    // Shows the display through other palettes while it lives, with the palette colour cycling paused; at its end the
    // game palette is back and the cycling goes on.
    class ScreenPaletteRestorer
    {
    public:
        ScreenPaletteRestorer();
        ScreenPaletteRestorer( const ScreenPaletteRestorer & ) = delete;
        ScreenPaletteRestorer & operator=( const ScreenPaletteRestorer & ) = delete;
        ~ScreenPaletteRestorer();

        // 768 bytes, 8 bits per component, kept alive by the caller while shown.
        void changePalette( const uint8_t * palette ) const;
    };
} // namespace norvane
