/*
 * Starts and destroys CoreInitializer against the real SDL library and checks what is running at
 * each point. SDL's own subsystem mask, isComponentInitialized and Audio::isValid are read while a
 * core lives and again after its block has ended, so the destructor is tested as much as the
 * constructor. The last test makes SDL fail and checks the exception and the logged error.
 */
#include "core.h"

#include <set>
#include <stdexcept>
#include <string>

#include <SDL.h>

#include <gtest/gtest.h>

#include "audio.h"
#include "kit_files.h"
#include "screen.h"

namespace {
    using norvane::SystemInitializationComponent;

    constexpr auto audio = SystemInitializationComponent::Audio;
    constexpr auto video = SystemInitializationComponent::Video;
    constexpr auto gameController = SystemInitializationComponent::GameController;
    // Cast from a bare number: the first test expects such a value to count as initialized while a
    // core lives and not afterwards.
    const auto unknownComponent = static_cast<SystemInitializationComponent>( 7 );
} // namespace

TEST( CoreInitializer, StartsTheRequestedComponentsWithTimersAndStopsThemAll )
{
    struct Case
    {
        std::set<SystemInitializationComponent> components;
        uint32_t sdlSubsystems;
    };
    // Video brings SDL's event queue along; the game controller its joysticks and events.
    const Case cases[] = { { {}, SDL_INIT_TIMER },
                           { { video }, SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_EVENTS },
                           { { audio, video }, SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_EVENTS },
                           { { audio }, SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_EVENTS } };

    for ( const Case & c : cases ) {
        {
            const norvane::CoreInitializer core( c.components );
            // SDL_WasInit( 0 ) returns the mask of all running subsystems, so the equality also
            // fails when one too many was started.
            EXPECT_EQ( SDL_WasInit( 0 ), c.sdlSubsystems ) << c.components.size();
            EXPECT_EQ( norvane::isComponentInitialized( audio ), c.components.count( audio ) > 0 );
            EXPECT_EQ( norvane::isComponentInitialized( video ), c.components.count( video ) > 0 );
            EXPECT_FALSE( norvane::isComponentInitialized( gameController ) );
            EXPECT_TRUE( norvane::isComponentInitialized( unknownComponent ) );

            // The sound device opens with the audio component only.
            EXPECT_EQ( Audio::isValid(), c.components.count( audio ) > 0 );
        }

        EXPECT_EQ( SDL_WasInit( 0 ), 0u );
        EXPECT_FALSE( norvane::isComponentInitialized( video ) );
        EXPECT_FALSE( norvane::isComponentInitialized( unknownComponent ) );
        EXPECT_FALSE( Audio::isValid() );
    }
}

TEST( CoreInitializer, OpensAPluggedInControllerAndClosesItOnShutdown )
{
    // The controller is plugged in before the game starts.
    ASSERT_EQ( SDL_InitSubSystem( SDL_INIT_JOYSTICK ), 0 ) << SDL_GetError();
    ASSERT_GE( SDL_JoystickAttachVirtual( SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0 ), 0 )
        << SDL_GetError();

    {
        const norvane::CoreInitializer core( { video, gameController } );
        EXPECT_TRUE( norvane::isComponentInitialized( gameController ) );
        EXPECT_TRUE( norvane::cursor().isSoftwareEmulation() );
        EXPECT_FALSE( Audio::isValid() );
        norvane::cursor().enableSoftwareEmulation( false );
    }

    // Zero here includes the joystick subsystem that the test started itself, before the core
    // existed.
    EXPECT_EQ( SDL_WasInit( 0 ), 0u );
}

TEST( CoreInitializer, AFailingSdlIsReportedAndThrown )
{
    // Must be set before the core is built, because SDL reads the variable when its video starts.
    const kit::ScopedEnv driver( "SDL_VIDEODRIVER", "no-such-video-driver" );

    testing::internal::CaptureStderr();
    try {
        const norvane::CoreInitializer core( { audio, video } );
        // Records the failure without leaving the test, so the captured output is still collected
        // below.
        ADD_FAILURE() << "the core started without a video driver";
    }
    catch ( const std::logic_error & error ) {
        EXPECT_STREQ( error.what(), "Core module initialization failed." );
    }
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_NE( errors.find( ": [ERROR]\tinitCoreInternally:  " ), std::string::npos ) << errors;
    EXPECT_NE( errors.find( "no-such-video-driver" ), std::string::npos ) << errors;
    EXPECT_FALSE( Audio::isValid() );
    // A constructor that throws gets no destructor call, so the test shuts down whatever SDL had
    // started.
    SDL_Quit();
}
