/*
 * Builds small solid-colour videos and replaces the display's engine, the input source and the
 * delay clock, so that a screen runs on scripted time. VideoScreenEvents moves the clock only as a
 * poll begins, and RecordingEngine stamps each presentation with that clock. The recorder and its
 * engine share one log. Both helpers hook into global objects and unhook in their destructors, so
 * they must live as long as the screen under test runs.
 */
#include "kit_video_screen.h"

#include <utility>

#include "game_delays.h"
#include "kit_events.h"
#include "kit_files.h"
#include "screen.h"

namespace {
    constexpr uint32_t introWidth = 64;
    constexpr uint32_t introHeight = 48;
    constexpr uint32_t introFrames = 4;
    constexpr uint32_t introSampleRate = 22050;

    std::vector<uint8_t> solidFrame( const uint32_t width, const uint32_t height, const uint8_t colour )
    {
        return std::vector<uint8_t>( static_cast<size_t>( width ) * height, colour );
    }

    // The test palette with its first colours turned around, so that it differs from the test palette.
    std::vector<uint8_t> otherPalette()
    {
        std::vector<uint8_t> palette = kit::smkTestPalette();
        for ( size_t i = 0; i < palette.size(); ++i ) {
            // Mirrors each component within 0 to 63: 0 becomes 63 and 10 becomes 53. A component
            // above 63 would wrap in the cast.
            palette[i] = static_cast<uint8_t>( 63 - palette[i] );
        }
        return palette;
    }

    // Holds the log by shared pointer, so the log stays valid for the engine whichever of the two
    // owners goes first.
    class RecordingEngine final : public norvane::BaseRenderEngine
    {
    public:
        RecordingEngine( std::shared_ptr<kit::PresentationLog> log, const size_t keptFrames )
            : _log( std::move( log ) ), _keptFrames( keptFrames )
        {}

        void setTitle( const std::string & /* title */ ) override {}

        void setVSync( const bool /* enable */ ) override {}

        void clear() override {}

        void render( const norvane::Display & display, const norvane::Rect & area ) override
        {
            kit::Presentation presentation;
            presentation.area = area;
            presentation.timeMs = Game::DelayClockNow();
            presentation.paletteChanges = _log->paletteChanges;
            // Limits the memory a long run takes: later entries still carry area, time and palette
            // count, but an empty frame.
            if ( _log->presentations.size() < _keptFrames ) {
                presentation.frame = norvane::Image( display.width(), display.height() );
                norvane::Copy( display, presentation.frame );
            }
            _log->presentations.push_back( std::move( presentation ) );
        }

        bool allocate( int32_t & /* width */, int32_t & /* height */, const bool /* isFullScreen */ ) override { return true; }

        bool isMouseCursorActive() const override { return true; }

        void updatePalette( const std::vector<uint8_t> & /* colourIds */ ) override { ++_log->paletteChanges; }

    private:
        std::shared_ptr<kit::PresentationLog> _log;
        const size_t _keptFrames;
    };

    // An empty display has no size to keep, hence the fallback.
    norvane::Size currentDisplaySize()
    {
        const norvane::Display & display = norvane::Display::instance();
        if ( display.empty() ) {
            return { 640, 480 };
        }
        return { display.width(), display.height() };
    }
} // namespace

namespace kit {
    SmkVideo plainVideo( const uint32_t width, const uint32_t height, const uint32_t frames, const int32_t frameRate )
    {
        SmkVideo video;
        video.width = width;
        video.height = height;
        video.frameRate = frameRate;
        video.frames.resize( frames );
        for ( uint32_t i = 0; i < frames; ++i ) {
            // The colour is one byte, so it wraps to 0 at frame 246 and colours repeat from frame
            // 256 on.
            video.frames[i].pixels = solidFrame( width, height, static_cast<uint8_t>( 10 + i ) );
        }
        if ( frames > 0 ) {
            // Only the first frame carries a palette, and the check keeps a video of no frames
            // from being indexed.
            video.frames[0].palette = smkTestPalette();
        }
        return video;
    }

    SmkVideo introVideo()
    {
        // 15 frames per second: a frame rate field in milliseconds would give 66 or 67, the tens of microseconds
        // give the exact rate.
        SmkVideo video = plainVideo( introWidth, introHeight, introFrames, -6667 );
        video.frames[2].palette = otherPalette();
        video.tracks[0] = { introSampleRate, 1, 8, false };
        for ( uint32_t i = 0; i < introFrames; ++i ) {
            // A rising tone, a frame's worth of samples per frame.
            std::vector<uint8_t> samples( introSampleRate / 15 );
            for ( size_t s = 0; s < samples.size(); ++s ) {
                // Samples stay between 112 and 143, around the 8-bit middle of 128. The step grows
                // with the frame: frame 0 repeats every 32 samples, frame 1 every 16.
                samples[s] = static_cast<uint8_t>( 128 + ( ( s * ( i + 1 ) ) % 32 ) - 16 );
            }
            video.frames[i].audio[0] = std::move( samples );
        }
        return video;
    }

    bool writeDatasetVideos( const std::string & root )
    {
        const std::string folder = root + "/anim";
        // The folder has to exist before the file is written; a failure stops the chain and gives
        // false.
        return makeDirs( folder ) && writeFile( folder + "/" + introVideoName, makeSmk( introVideo() ) );
    }

    PresentationRecorder::PresentationRecorder( const size_t keptFrames ) : _log( std::make_shared<PresentationLog>() )
    {
        // Read before the engine is exchanged, so that the resize asks for the size the display
        // had.
        const norvane::Size size = currentDisplaySize();
        norvane::Display & display = norvane::Display::instance();
        display.installEngine( std::make_unique<RecordingEngine>( _log, keptFrames ) );
        display.resize( size.width, size.height );
        // Drops whatever installing the engine and resizing logged, so a test starts with an empty
        // log.
        clearLog();
    }

    // The palette count restarts too, so later presentations count changes from the last clearing.
    // Frames are copied again as well, since the limit is compared with the log's length.
    void PresentationRecorder::clearLog() const
    {
        _log->presentations.clear();
        _log->paletteChanges = 0;
    }

    PresentationRecorder::~PresentationRecorder()
    {
        const norvane::Size size = currentDisplaySize();
        norvane::Display & display = norvane::Display::instance();
        display.installEngine( nullptr );
        display.resize( size.width, size.height );
    }

    VideoScreenEvents::VideoScreenEvents( const uint64_t stepMs, Answer answer, const size_t maxPolls, std::vector<norvane::Rect> escapes )
        : _stepMs( stepMs ), _answer( std::move( answer ) ), _maxPolls( maxPolls ), _escapes( std::move( escapes ) )
    {
        // The clock captures this object, which is why it must be taken out again before the
        // object goes. Time starts at 1000, so with a step of 10 the first poll sees 1010.
        Game::setDelayClock( [this]() { return _nowMs; } );
        LocalEvent::Get().setEventSource( this );
    }

    VideoScreenEvents::~VideoScreenEvents()
    {
        LocalEvent::Get().setEventSource( nullptr );
        Game::setDelayClock( {} );
        // Events the screen left unread would otherwise reach the next user of the SDL queue.
        SDL_FlushEvents( SDL_FIRSTEVENT, SDL_LASTEVENT );
        LocalEvent::GetClean();
    }

    bool VideoScreenEvents::poll( SDL_Event & event )
    {
        // Runs once per poll, not once per event: the flag stays set while the queued events are
        // handed out one call at a time.
        if ( !_pollStarted ) {
            _pollStarted = true;
            _nowMs += _stepMs;
            _cursorVisible.push_back( norvane::cursor().isVisible() );
            const VideoPoll info{ _pollCount, _nowMs };
            ++_pollCount;

            // The count is already raised here: with a limit of 2000, the polls of index 0 to 1999
            // are answered and index 2000 is the first overrun.
            if ( _pollCount <= _maxPolls ) {
                // Calling an empty std::function would throw, so without an answer the poll adds
                // no input.
                if ( _answer ) {
                    pushEvents( _answer( info ) );
                }
            }
            else {
                ++_overrun;
                std::vector<SDL_Event> ending{ keyDown( SDLK_ESCAPE ), keyUp( SDLK_ESCAPE ) };
                for ( const norvane::Rect & area : _escapes ) {
                    // The click lands on the region's top left corner, after a motion that brings
                    // the pointer there.
                    ending.push_back( mouseMotion( area.x, area.y ) );
                    ending.push_back( mouseDown( SDL_BUTTON_LEFT, area.x, area.y ) );
                    ending.push_back( mouseUp( SDL_BUTTON_LEFT, area.x, area.y ) );
                }
                pushEvents( ending );
            }
        }

        if ( SDL_PollEvent( &event ) != 0 ) {
            return true;
        }
        // The queue is empty: the next call begins a new poll and moves the clock on.
        _pollStarted = false;
        return false;
    }
} // namespace kit
