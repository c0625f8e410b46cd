/*
 * Starts SDL once with a combined set of flags, then opens the devices that depend on it; the
 * destructor closes them before it ends SDL. No record of the requested components is kept: the
 * destructor asks SDL which subsystems run. One helper maps components to SDL flags for both
 * start-up and the later query.
 */
#include "core.h"

#include <cstdint>
#include <stdexcept>

#include <SDL.h>

#include "audio.h"
#include "localevent.h"
#include "logging.h"

namespace {
    uint32_t sdlFlag( const norvane::SystemInitializationComponent component )
    {
        switch ( component ) {
            case norvane::SystemInitializationComponent::Audio:
                return SDL_INIT_AUDIO;
            case norvane::SystemInitializationComponent::Video:
                return SDL_INIT_VIDEO;
            case norvane::SystemInitializationComponent::GameController:
                return SDL_INIT_GAMECONTROLLER;
            default:
                // Zero leaves the combined start-up flags unchanged.
                return 0;
        }
    }

    void initCoreInternally( const std::set<norvane::SystemInitializationComponent> & components )
    {
        uint32_t flags = SDL_INIT_TIMER;
        // Audio and Video together, for example, give SDL_INIT_TIMER | SDL_INIT_AUDIO |
        // SDL_INIT_VIDEO.
        for ( const norvane::SystemInitializationComponent component : components ) {
            flags |= sdlFlag( component );
        }

        if ( SDL_Init( flags ) < 0 ) {
            ERROR_LOG( SDL_GetError() );
            throw std::logic_error( "Core module initialization failed." );
        }

        if ( components.count( norvane::SystemInitializationComponent::Audio ) > 0 ) {
            Audio::Init();
        }

        if ( components.count( norvane::SystemInitializationComponent::GameController ) > 0 ) {
            LocalEvent::Get().OpenController();
        }

        // Runs whatever components were asked for, unlike the two steps above.
        LocalEvent::Get().OpenTouchpad();
    }
} // namespace

namespace norvane {
    CoreInitializer::CoreInitializer( const std::set<SystemInitializationComponent> & components )
    {
        initCoreInternally( components );
    }

    CoreInitializer::~CoreInitializer()
    {
        if ( SDL_WasInit( SDL_INIT_GAMECONTROLLER ) != 0 ) {
            LocalEvent::Get().CloseController();
        }

        // The device has to close while its subsystem still runs, so this comes before SDL_Quit().
        if ( SDL_WasInit( SDL_INIT_AUDIO ) != 0 ) {
            Audio::Quit();
        }

        SDL_Quit();
    }

    bool isComponentInitialized( const SystemInitializationComponent component )
    {
        return SDL_WasInit( sdlFlag( component ) ) != 0;
    }
} // namespace norvane
