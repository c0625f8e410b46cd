// Start and end of the platform. A HardwareInitializer brackets the whole run
// and has nothing to prepare on this platform. A CoreInitializer starts SDL with
// the components the program asks for (always with SDL's timers), opens the
// audio device and the game controller when theirs are among them, and shuts all
// of it down again when it ends. Only a failure of SDL itself is fatal: without
// a sound device or a controller the program runs on without them.
//
// Main thread only; one CoreInitializer exists at a time.
#pragma once

#include <set>

namespace norvane {
    enum class SystemInitializationComponent : int
    {
        Audio = 0,
        Video = 1,
        GameController = 2
    };

    class HardwareInitializer
    {
    public:
        HardwareInitializer() = default;
        HardwareInitializer( const HardwareInitializer & ) = delete;
        HardwareInitializer & operator=( const HardwareInitializer & ) = delete;
        ~HardwareInitializer() = default;
    };

    class CoreInitializer
    {
    public:
        // Throws std::logic_error "Core module initialization failed." when SDL
        // cannot start.
        explicit CoreInitializer( const std::set<SystemInitializationComponent> & components );
        CoreInitializer( const CoreInitializer & ) = delete;
        CoreInitializer & operator=( const CoreInitializer & ) = delete;
        ~CoreInitializer();
    };

    // Whether the component's SDL subsystem runs. A value that names no component
    // asks whether any SDL subsystem runs.
    bool isComponentInitialized( SystemInitializationComponent component );
} // namespace norvane
