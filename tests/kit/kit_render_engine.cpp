/*
 * Swaps the display's engine for one that draws nothing and notes what it is asked, and swaps it
 * back on destruction. The display owns the engine, while the installer keeps a shared pointer to
 * the log, so a test can read the notes without reaching the engine. Both swaps follow the same
 * order: read the display's size, change the engine, then resize to that size.
 */
#include "kit_render_engine.h"

#include <algorithm>
#include <string>
#include <utility>

#include "screen.h"

namespace {
    class LoggingEngine final : public norvane::BaseRenderEngine
    {
    public:
        LoggingEngine( std::vector<norvane::Size> sizes, std::vector<norvane::Size> refused, std::shared_ptr<kit::EngineLog> log )
            : _sizes( std::move( sizes ) ), _refused( std::move( refused ) ), _log( std::move( log ) )
        {}

        std::vector<norvane::Size> getAvailableResolutions() const override { return _sizes; }

        void setTitle( const std::string & /* title */ ) override {}

        void setIcon( const norvane::Image & icon ) override { _log->icons.push_back( icon ); }

        void setVSync( const bool /* enable */ ) override {}

        void clear() override {}

        void render( const norvane::Display & /* display */, const norvane::Rect & /* area */ ) override {}

        // The request is logged before the decision, so refused sizes appear in the log too. The
        // size is passed by reference but left as it came, so a window is granted exactly as
        // asked. Refusal needs an equal size: with 800 x 600 refused, 800 x 601 is granted.
        bool allocate( int32_t & width, int32_t & height, const bool /* isFullScreen */ ) override
        {
            const norvane::Size request( width, height );
            _log->allocations.push_back( request );
            return std::find( _refused.begin(), _refused.end(), request ) == _refused.end();
        }

        bool isMouseCursorActive() const override { return true; }

        void updatePalette( const std::vector<uint8_t> & /* colourIds */ ) override {}

    private:
        const std::vector<norvane::Size> _sizes;
        const std::vector<norvane::Size> _refused;
        std::shared_ptr<kit::EngineLog> _log;
    };

    norvane::Size displaySizeOr640()
    {
        const norvane::Display & display = norvane::Display::instance();
        if ( display.empty() ) {
            return { 640, 480 };
        }
        return { display.width(), display.height() };
    }
} // namespace

namespace kit {
    InstalledEngine::InstalledEngine( std::vector<norvane::Size> sizes, std::vector<norvane::Size> refused )
        : _log( std::make_shared<EngineLog>() )
    {
        const norvane::Size size = displaySizeOr640();
        norvane::Display & display = norvane::Display::instance();
        display.installEngine( std::make_unique<LoggingEngine>( std::move( sizes ), std::move( refused ), _log ) );
        display.resize( size.width, size.height );
        // Whatever the resize above made the engine log is dropped, so a test starts with an empty
        // log.
        clearLog();
    }

    InstalledEngine::~InstalledEngine()
    {
        // Read anew instead of remembered from the constructor, so a size the test changed to is
        // carried over.
        const norvane::Size size = displaySizeOr640();
        norvane::Display & display = norvane::Display::instance();
        display.installEngine( nullptr );
        display.resize( size.width, size.height );
    }

    // Can be const because it changes the log pointed to, not the pointer; a reference taken from
    // log() stays valid and sees the lists emptied.
    void InstalledEngine::clearLog() const
    {
        _log->allocations.clear();
        _log->icons.clear();
    }
} // namespace kit
