// The video screen in tests: the data set's intro video, an input source that runs
// the delay clock one step per poll and lets the test answer each poll with input,
// and a render engine that logs every presentation, so that a test reads when a
// frame was presented, where, and how often the palette changed, without racing
// the machine's speed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL_events.h>

#include "image.h"
#include "kit_smk.h"
#include "localevent.h"
#include "math_base.h"

namespace kit {
    constexpr const char * introVideoName = "QXXINTRO.SMK";

    // A few frames of 64 x 48 at 15 frames per second, each frame one solid colour (frame i colour 10 + i), the third
    // frame with a palette of its own, and one sound track of 8-bit mono samples.
    SmkVideo introVideo();

    // A video of the given size and frame count whose frame i is filled with colour 10 + i; one palette throughout.
    SmkVideo plainVideo( uint32_t width, uint32_t height, uint32_t frames, int32_t frameRate );

    // Writes root/anim/QXXINTRO.SMK; false when it cannot be written.
    bool writeDatasetVideos( const std::string & root );

    struct Presentation
    {
        norvane::Rect area;
        // The delay clock as it was presented.
        uint64_t timeMs{ 0 };
        // How many palette changes reached the engine before this presentation, counted from the recorder's start.
        size_t paletteChanges{ 0 };
        // The whole display as presented.
        norvane::Image frame;
    };

    struct PresentationLog
    {
        std::vector<Presentation> presentations;
        size_t paletteChanges{ 0 };
    };

    // Puts an engine that logs presentations behind the display for its lifetime, the display keeping its size (640 x
    // 480 when it had none); afterwards the program's own engine is back. Frames are copied for the first presentations
    // only.
    class PresentationRecorder
    {
    public:
        explicit PresentationRecorder( size_t keptFrames = 64 );
        PresentationRecorder( const PresentationRecorder & ) = delete;
        PresentationRecorder & operator=( const PresentationRecorder & ) = delete;
        ~PresentationRecorder();

        const PresentationLog & log() const { return *_log; }

        // Forgets what was logged so far.
        void clearLog() const;

    private:
        std::shared_ptr<PresentationLog> _log;
    };

    struct VideoPoll
    {
        // From 0.
        size_t index{ 0 };
        uint64_t nowMs{ 0 };
    };

    // Installs itself as the event source and the delay clock for its lifetime. Every poll moves the clock on by
    // stepMs, then hands out what the answer gives for that poll. After maxPolls polls it hands out a key and a left
    // click in every region given, so that a screen that outlives its script ends; overrun() counts those polls.
    class VideoScreenEvents : public LocalEvent::EventSource
    {
    public:
        using Answer = std::function<std::vector<SDL_Event>( const VideoPoll & poll )>;

        VideoScreenEvents( uint64_t stepMs, Answer answer, size_t maxPolls = 2000, std::vector<norvane::Rect> escapes = {} );
        VideoScreenEvents( const VideoScreenEvents & ) = delete;
        VideoScreenEvents & operator=( const VideoScreenEvents & ) = delete;
        ~VideoScreenEvents() override;

        bool poll( SDL_Event & event ) override;

        uint64_t now() const { return _nowMs; }

        size_t polls() const { return _pollCount; }

        size_t overrun() const { return _overrun; }

        // Whether the cursor was visible as each poll began.
        const std::vector<bool> & cursorVisible() const { return _cursorVisible; }

    private:
        uint64_t _stepMs;
        Answer _answer;
        size_t _maxPolls;
        std::vector<norvane::Rect> _escapes;
        uint64_t _nowMs{ 1000 };
        size_t _pollCount{ 0 };
        size_t _overrun{ 0 };
        bool _pollStarted{ false };
        std::vector<bool> _cursorVisible;
    };
} // namespace kit
