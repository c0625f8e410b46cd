// The opening team screen: one line on black that fades out over about two seconds
// before the intro, cut short by any key or click, or by an end signal.
#include <cstdint>

#include "game_credits.h"
#include "game_delays.h"
#include "image.h"
#include "localevent.h"
#include "math_base.h"
#include "screen.h"
#include "text.h"
#include "translations.h"
#include "ui_text.h"

namespace {
    // The line wraps at this width, so a long translation stays well inside the smallest display.
    constexpr uint32_t teamLineWidth = 500;

    // One fade step every 40 ms: 250, 245, ... 25, the last step above the end value.
    constexpr uint64_t fadeStepMs = 40;
    constexpr int32_t firstAlpha = 250;
    constexpr int32_t alphaStep = 5;
    constexpr int32_t lastAlpha = 20;

    // Palette cycling would present the whole display between the steps and undo the fade of the area; it sleeps
    // while the screen runs, also when the screen leaves by an exception.
    class CyclingPause
    {
    public:
        CyclingPause() { LocalEvent::Get().PauseCycling(); }
        CyclingPause( const CyclingPause & ) = delete;
        CyclingPause & operator=( const CyclingPause & ) = delete;
        ~CyclingPause() { LocalEvent::Get().ResumeCycling(); }
    };

    // Ctrl-C or a termination request needs no test here: the poll itself ends the program on one.
    bool isEnded( LocalEvent & le )
    {
        return le.KeyPress( le.KeyValue() ) || le.MouseClickLeft() || le.MouseClickMiddle() || le.MouseClickRight();
    }
} // namespace

void norvane::showTeamInfo()
{
    const CyclingPause pause;

    TextBox line( Translation::gettext( "The norvane project presents" ), LegacyFont::LARGE, teamLineWidth );
    Image text( line.w(), line.h() );
    text.fill( 0 );
    line.Blit( 0, 0, text );

    Display & display = Display::instance();
    display.fill( 0 );
    const Rect area( ( display.width() - text.width() ) / 2, ( display.height() - text.height() ) / 2, text.width(), text.height() );
    Copy( text, 0, 0, display, area.x, area.y, area.width, area.height );
    display.render();

    LocalEvent & le = LocalEvent::Get();
    int32_t alpha = firstAlpha;
    while ( alpha > lastAlpha && le.HandleEvents( Game::isCustomDelayNeeded( fadeStepMs ), false ) ) {
        if ( isEnded( le ) ) {
            break;
        }
        if ( !Game::validateCustomAnimationDelay( fadeStepMs ) ) {
            continue;
        }
        // Each step darkens the untouched line, so the steps do not add up.
        ApplyAlpha( text, 0, 0, display, area.x, area.y, area.width, area.height, static_cast<uint8_t>( alpha ) );
        display.render( area );
        alpha -= alphaStep;
    }
}
