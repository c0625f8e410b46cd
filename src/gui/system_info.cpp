/*
 * Builds a line of clock time and frame rate and draws it around each presentation. The hook
 * before it makes the state if needed, feeds the meter and shows the line; the hook after it hides
 * the line, which puts back the covered pixels. Both hooks and the release function share the
 * state through one pointer.
 */
#include "system_info.h"

#include <cmath>
#include <ctime>

#include "screen.h"
#include "settings.h"
#include "text.h"
#include "translations.h"
#include "ui_text.h"

namespace {
    constexpr size_t rateCount = 10;

    struct SystemInfo
    {
        norvane::FrameRateMeter meter{ norvane::FrameRateMeter::Clock::now() };
        TextSprite line;
    };

    // Made on first use and freed explicitly: a static would outlive the display it draws into.
    SystemInfo * systemInfo = nullptr;

    std::string localTime()
    {
        const std::time_t now = std::time( nullptr );
        std::tm local{};
        if ( localtime_r( &now, &local ) == nullptr ) {
            return {};
        }
        char buffer[16] = {};
        const size_t length = std::strftime( buffer, sizeof( buffer ), "%H:%M:%S", &local );
        return std::string( buffer, length );
    }
} // namespace

namespace norvane {
    std::string FrameRateMeter::update( const Clock::time_point now )
    {
        const double elapsedMs = std::chrono::duration<double, std::milli>( now - _previous ).count();
        _previous = now;

        // A frame 20 ms after the previous one gives 50; the guard also keeps a zero gap out of
        // the division.
        _rates.push_front( elapsedMs < 1 ? 0 : 1000 / elapsedMs );
        while ( _rates.size() > rateCount ) {
            _rates.pop_back();
        }

        double sum = 0;
        for ( const double rate : _rates ) {
            sum += rate;
        }
        const double average = sum / static_cast<double>( _rates.size() );
        const double whole = std::trunc( average );

        std::string text = Translation::gettext( ", FPS: " );
        text += std::to_string( static_cast<int64_t>( whole ) );
        // Both parts are cut, not rounded: a mean of 7.58 reads 7.5.
        if ( average < 10 ) {
            text += '.';
            text += std::to_string( static_cast<int>( std::trunc( ( average - whole ) * 10 ) ) );
        }
        return text;
    }

    void PreRenderSystemInfo()
    {
        if ( !Settings::Get().ExtGameShowSystemInfo() ) {
            return;
        }
        if ( systemInfo == nullptr ) {
            systemInfo = new SystemInfo;
        }

        const std::string text = localTime() + systemInfo->meter.update( FrameRateMeter::Clock::now() );
        TextSprite & line = systemInfo->line;
        // The hook after the previous frame has hidden the line, so moving it captures no old
        // letters; SetText then captures again for the new width.
        line.SetPos( 26, Display::instance().height() - 30 );
        line.SetText( text );
        line.Show();
    }

    void PostRenderSystemInfo()
    {
        // Asks the line and not the option, so a line already drawn is still taken away if the
        // option goes off in between.
        if ( systemInfo != nullptr && systemInfo->line.isShow() ) {
            systemInfo->line.Hide();
        }
    }

    void ReleaseSystemInfo()
    {
        PostRenderSystemInfo();
        delete systemInfo;
        systemInfo = nullptr;
    }
} // namespace norvane
