// A render engine of the tests' own behind the display: it offers the sizes a test
// gives, opens no window, refuses the sizes a test names, and keeps a log of every
// window asked for and every icon handed over, so that a test sees what a screen
// asked of the engine.
//
// Main thread only; one installation at a time.
#pragma once

#include <memory>
#include <vector>

#include "image.h"
#include "math_base.h"

namespace kit {
    struct EngineLog
    {
        // Every size a window was asked for, in order (the request, not what the engine chose).
        std::vector<norvane::Size> allocations;
        std::vector<norvane::Image> icons;
    };

    // Installs the engine for its lifetime, with the display at the size it had; at its end the program's own engine is
    // back and the display at the size it had then, or 640 x 480 when it had none.
    class InstalledEngine
    {
    public:
        explicit InstalledEngine( std::vector<norvane::Size> sizes, std::vector<norvane::Size> refused = {} );
        InstalledEngine( const InstalledEngine & ) = delete;
        InstalledEngine & operator=( const InstalledEngine & ) = delete;
        ~InstalledEngine();

        const EngineLog & log() const { return *_log; }

        // Forgets what was logged so far.
        void clearLog() const;

    private:
        std::shared_ptr<EngineLog> _log;
    };
} // namespace kit
