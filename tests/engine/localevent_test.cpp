/*
 * Checks how LocalEvent turns SDL's event queue into mouse, wheel, key, close and signal state
 * that the game can query. A test pushes events, has HandleEvents read them in one poll, and asks
 * what that poll left. Some state lasts for one poll and some carries over, and a successful click
 * query changes it, so the order of polls and queries matters throughout. All fixtures share the
 * one input object through InputTest, which resets it before a test and removes the filters
 * afterwards. The others add a virtual controller, finger events, or a window with sound, and a
 * manual clock makes timed behaviour exact.
 */
#include "localevent.h"

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include <signal.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include "audio.h"
#include "end_signals.h"
#include "kit_clock.h"
#include "kit_events.h"
#include "screen.h"

namespace {
    // The two areas do not overlap, so a point in one also stands for a point outside the other:
    // (15, 15) is in the first, (105, 105) in the second.
    const norvane::Rect button( 10, 10, 20, 20 );
    const norvane::Rect elsewhere( 100, 100, 20, 20 );

    // The recording functions below are plain functions with no object of their own, so they write
    // to these file-level lists. TearDown empties them, or a later test would find the records of
    // an earlier one.
    std::vector<std::pair<int32_t, int32_t>> filteredKeys;
    std::vector<std::pair<int32_t, int32_t>> filteredMoves;

    void recordKey( const int32_t keyCode, const int32_t modifiers )
    {
        // This is SDL's own key code, not a KeySym, which is why a key unknown to the game, such
        // as Caps Lock, can be recorded.
        filteredKeys.emplace_back( keyCode, modifiers );
    }

    void recordMove( const int32_t x, const int32_t y )
    {
        filteredMoves.emplace_back( x, y );
    }

    // WindowTest sets both counters to zero as the last step of its set-up, so frames drawn while
    // it is being set up do not count.
    int inputPreRenders = 0;
    int inputPostRenders = 0;

    void countInputPreRender()
    {
        ++inputPreRenders;
    }

    void countInputPostRender()
    {
        ++inputPostRenders;
    }

    // SDL's queue running, time standing still and the input object cleared
    // before each test; the filters and event delivery put back afterwards.
    class InputTest : public testing::Test
    {
    protected:
        // Derived fixtures inherit this pair. One that declares its own pair hides these functions
        // and has to call them itself, as ControllerTest does.
        static void SetUpTestSuite() { ASSERT_EQ( SDL_InitSubSystem( SDL_INIT_VIDEO ), 0 ) << SDL_GetError(); }
        static void TearDownTestSuite()
        {
            // The window goes before the video subsystem that owns it.
            norvane::Display::instance().release();
            SDL_QuitSubSystem( SDL_INIT_VIDEO );
        }

        void SetUp() override
        {
            SDL_FlushEvents( SDL_FIRSTEVENT, SDL_LASTEVENT );
            LocalEvent & le = LocalEvent::GetClean();
            // GetClean leaves the wheel flag alone, so a turn from an earlier test has to be reset
            // separately.
            le.ResetModes( LocalEvent::MOUSE_WHEEL );
            // A poll right after the flush also ends what lasts for a single poll, such as a
            // button release.
            le.HandleEvents( false );
        }

        void TearDown() override
        {
            LocalEvent & le = LocalEvent::Get();
            le.SetGlobalFilterKeysEvents( nullptr );
            le.SetGlobalFilterMouseEvents( nullptr );
            // SDL has one event filter for the whole process, so one left installed would go on
            // running for the events of later tests.
            SDL_SetEventFilter( nullptr, nullptr );
            filteredKeys.clear();
            filteredMoves.clear();
        }

        // One poll over exactly these events.
        static LocalEvent & poll( const std::vector<SDL_Event> & events, const bool allowExit = false )
        {
            // EXPECT is used because an ASSERT cannot stand in a function that returns a value.
            EXPECT_TRUE( kit::pushEvents( events ) );
            LocalEvent & le = LocalEvent::Get();
            // This helper requires the poll to return true. Tests in which a quit ends the poll,
            // or a signal throws, call HandleEvents themselves.
            EXPECT_TRUE( le.HandleEvents( false, allowExit ) );
            // This is the same object at each call, so a reference taken from one poll shows the
            // state after later polls too.
            return le;
        }

        // Time stands still unless a test moves it: no poll presents an idle frame or moves the controller's pointer
        // because the machine was slow.
        kit::ManualClock _clock;
    };
} // namespace

TEST_F( InputTest, APressInsideAndAReleaseOutsideIsNoClickThere )
{
    LocalEvent & le = poll( { kit::mouseDown( SDL_BUTTON_LEFT, 15, 15 ) } );
    EXPECT_TRUE( le.MousePressLeft() );
    EXPECT_TRUE( le.MousePressLeft( button ) );
    EXPECT_FALSE( le.MousePressLeft( elsewhere ) );
    EXPECT_FALSE( le.MousePressRight() );
    EXPECT_FALSE( le.MouseReleaseLeft() );

    // The button stays held over polls without events.
    poll( {} );
    EXPECT_TRUE( le.MousePressLeft( button ) );

    poll( { kit::mouseUp( SDL_BUTTON_LEFT, 105, 105 ) } );
    EXPECT_FALSE( le.MousePressLeft() );
    // A click in an area needs both the press and the release there. The press was at (15, 15) and
    // the release at (105, 105), so neither area has both. These failed queries consume nothing,
    // and the release and the click can still be asked for below.
    EXPECT_FALSE( le.MouseClickLeft( button ) );
    EXPECT_FALSE( le.MouseClickLeft( elsewhere ) );
    EXPECT_TRUE( le.MouseReleaseLeft( elsewhere ) );
    EXPECT_FALSE( le.MouseReleaseLeft( button ) );
    EXPECT_TRUE( button.contains( le.GetMousePressLeft() ) );
    EXPECT_EQ( le.GetMouseCursor(), norvane::Point( 105, 105 ) );

    // Still a click somewhere, and the release lasts for this poll only.
    EXPECT_TRUE( le.MouseClickLeft() );
    poll( {} );
    EXPECT_FALSE( le.MouseReleaseLeft() );
}

// A press and its release in the same poll (a touchpad's tap) are a press for that poll as well as a click, so that
// whatever acts on a press takes a tap as it takes a slower click; the next poll holds nothing.
TEST_F( InputTest, APressReleasedInItsOwnPollIsHeldForThatPollOnly )
{
    struct Case
    {
        const char * name;
        std::vector<SDL_Event> tap;
        // True if the tap must act as the left button, false if it must act as the right one.
        bool left;
    };
    // A controller button event carries no position, so those rows first move the pointer to (15,
    // 15), where the press then counts.
    const Case cases[] = {
        { "left button", { kit::mouseDown( SDL_BUTTON_LEFT, 15, 15 ), kit::mouseUp( SDL_BUTTON_LEFT, 15, 15 ) }, true },
        { "right button", { kit::mouseDown( SDL_BUTTON_RIGHT, 15, 15 ), kit::mouseUp( SDL_BUTTON_RIGHT, 15, 15 ) }, false },
        { "controller A",
          { kit::mouseMotion( 15, 15 ), kit::controllerButtonDown( SDL_CONTROLLER_BUTTON_A ),
            kit::controllerButtonUp( SDL_CONTROLLER_BUTTON_A ) },
          true },
        { "controller B",
          { kit::mouseMotion( 15, 15 ), kit::controllerButtonDown( SDL_CONTROLLER_BUTTON_B ),
            kit::controllerButtonUp( SDL_CONTROLLER_BUTTON_B ) },
          false },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        LocalEvent & le = poll( c.tap );
        EXPECT_EQ( le.MousePressLeft( button ), c.left );
        EXPECT_EQ( le.MousePressRight( button ), !c.left );
        EXPECT_FALSE( le.MousePressLeft( elsewhere ) );
        // The click is asked for after the presses because a successful click query changes the
        // state.
        EXPECT_TRUE( c.left ? le.MouseClickLeft( button ) : le.MouseClickRight( button ) );

        poll( {} );
        EXPECT_FALSE( le.MousePressLeft() );
        EXPECT_FALSE( le.MousePressRight() );
    }

    // Pressed again in the same poll, the button is held on.
    LocalEvent & le = poll(
        { kit::mouseDown( SDL_BUTTON_LEFT, 15, 15 ), kit::mouseUp( SDL_BUTTON_LEFT, 15, 15 ), kit::mouseDown( SDL_BUTTON_LEFT, 16, 16 ) } );
    EXPECT_TRUE( le.MousePressLeft( button ) );
    poll( {} );
    EXPECT_TRUE( le.MousePressLeft( button ) );
    // The click is judged by the second press at (16, 16) and this release.
    poll( { kit::mouseUp( SDL_BUTTON_LEFT, 16, 16 ) } );
    EXPECT_FALSE( le.MousePressLeft() );
    EXPECT_TRUE( le.MouseClickLeft( button ) );
}

TEST_F( InputTest, TheFirstSuccessfulClickQueryConsumesTheClick )
{
    // The pointer may move between press and release: (12, 12) and (28, 28) are different points
    // but both lie inside the area.
    LocalEvent & le = poll( { kit::mouseDown( SDL_BUTTON_LEFT, 12, 12 ), kit::mouseUp( SDL_BUTTON_LEFT, 28, 28 ) } );
    // Queries that fail, here for the other two buttons, leave the click for the one that matches.
    EXPECT_FALSE( le.MouseClickRight() );
    EXPECT_FALSE( le.MouseClickMiddle() );
    EXPECT_TRUE( le.MouseClickLeft( button ) );
    EXPECT_FALSE( le.MouseClickLeft( button ) );
    EXPECT_FALSE( le.MouseClickLeft() );
    // Consuming the click takes the release with it, so code that needs both must ask for the
    // release first.
    EXPECT_FALSE( le.MouseReleaseLeft() );
}

TEST_F( InputTest, AClickOfOneButtonIsNotConsumedByTheOthersQuery )
{
    struct Case
    {
        uint8_t button;
        // The click queries also exist in a form that takes an area. The type of this pointer
        // picks the form without arguments.
        bool ( LocalEvent::*click )();
    };
    const Case cases[] = { { SDL_BUTTON_LEFT, &LocalEvent::MouseClickLeft },
                           { SDL_BUTTON_MIDDLE, &LocalEvent::MouseClickMiddle },
                           { SDL_BUTTON_RIGHT, &LocalEvent::MouseClickRight } };

    for ( const Case & clicked : cases ) {
        LocalEvent & le = poll( { kit::mouseDown( clicked.button, 40, 40 ), kit::mouseUp( clicked.button, 40, 40 ) } );
        for ( const Case & other : cases ) {
            if ( other.button != clicked.button ) {
                // The button is a uint8_t, which a stream would print as a character, hence the
                // conversion to int.
                EXPECT_FALSE( ( le.*other.click )() ) << int( clicked.button ) << " " << int( other.button );
            }
        }
        // The matching query runs after the other two, so it would fail if one of them had
        // consumed the click.
        EXPECT_TRUE( ( le.*clicked.click )() ) << int( clicked.button );
    }

    LocalEvent & le = poll( { kit::mouseDown( SDL_BUTTON_RIGHT, 12, 12 ), kit::mouseUp( SDL_BUTTON_RIGHT, 14, 14 ) } );
    EXPECT_FALSE( le.MouseClickLeft( button ) );
    // Asking for the release consumes nothing, so the click query after it still succeeds.
    EXPECT_TRUE( le.MouseReleaseRight( button ) );
    EXPECT_TRUE( le.MouseClickRight( button ) );
}

TEST_F( InputTest, AResetLeftPressCanNoLongerClick )
{
    // The press is at (0, 0), the first pixel of the area used below. The reset point (-1, -1)
    // lies outside that area, whereas a reset to (0, 0) would still count as a press inside it.
    LocalEvent & le = poll( { kit::mouseDown( SDL_BUTTON_LEFT, 0, 0 ) } );
    le.ResetPressLeft();
    EXPECT_EQ( le.GetMousePressLeft(), norvane::Point( -1, -1 ) );
    EXPECT_FALSE( le.MousePressLeft( norvane::Rect( 0, 0, 640, 480 ) ) );

    poll( { kit::mouseUp( SDL_BUTTON_LEFT, 0, 0 ) } );
    EXPECT_FALSE( le.MouseClickLeft( norvane::Rect( 0, 0, 640, 480 ) ) );
    // Only the click is lost. The release is still reported, so code that waits for the button to
    // come up keeps working after a reset.
    EXPECT_TRUE( le.MouseReleaseLeft( norvane::Rect( 0, 0, 640, 480 ) ) );
}

TEST_F( InputTest, TheWheelCountsForOnePollAndWhereThePointerIs )
{
    // The area forms compare the pointer's position, which the motion event sets in the same poll.
    LocalEvent & le = poll( { kit::mouseMotion( 15, 15 ), kit::mouseWheel( 0, 1 ) } );
    EXPECT_TRUE( le.MouseMotion() );
    EXPECT_TRUE( le.MouseWheelUp() );
    EXPECT_FALSE( le.MouseWheelDn() );
    EXPECT_TRUE( le.MouseWheelUp( button ) );
    EXPECT_FALSE( le.MouseWheelUp( elsewhere ) );
    EXPECT_TRUE( le.MouseCursor( button ) );

    poll( {} );
    EXPECT_FALSE( le.MouseMotion() );
    EXPECT_FALSE( le.MouseWheelUp() );

    // SDL reports a turn towards the user as a negative y, and its size does not matter here. The
    // pointer has not moved since the first poll, so the turn still counts inside the area.
    poll( { kit::mouseWheel( 0, -2 ) } );
    EXPECT_TRUE( le.MouseWheelDn() );
    EXPECT_TRUE( le.MouseWheelDn( button ) );
    EXPECT_FALSE( le.MouseWheelUp() );

    // A sideways turn is no turn up or down.
    poll( { kit::mouseWheel( 3, 0 ) } );
    EXPECT_FALSE( le.MouseWheelUp() );
    EXPECT_FALSE( le.MouseWheelDn() );
}

// A poll that does not allow exit drops the quit; no poll keeps it for later unless closes are kept.
TEST_F( InputTest, QuitEndsThePollAtOnceOnlyWhenExitIsAllowed )
{
    ASSERT_TRUE( kit::pushEvents( { kit::keyDown( SDLK_a ), kit::quitEvent(), kit::keyDown( SDLK_b ) } ) );
    LocalEvent & le = LocalEvent::Get();
    // The result is false because the quit ended the poll. The key in front of it has already been
    // read, so its press can still be queried.
    EXPECT_FALSE( le.HandleEvents( false, true ) );
    EXPECT_TRUE( le.KeyPress( KEY_A ) );

    // The events behind the quit wait for the next poll.
    EXPECT_TRUE( le.HandleEvents( false, true ) );
    EXPECT_TRUE( le.KeyPress( KEY_B ) );

    // With exit not allowed the quit is skipped and reading goes on, so the key behind it arrives
    // in the same poll.
    poll( { kit::quitEvent(), kit::keyDown( SDLK_c ) }, false );
    EXPECT_TRUE( le.KeyPress( KEY_C ) );
    // This poll would return false if the dropped quit had been saved up for a poll that allows
    // exit.
    EXPECT_TRUE( le.HandleEvents( false, true ) );
    EXPECT_FALSE( le.takeKeptClose() );
}

// While closes are kept, a quit ends no poll, whatever the poll allows: the events around it are read in the same
// poll, and the close waits, once however many came, for whoever answers it.
TEST_F( InputTest, AKeptCloseEndsNoPollAndWaitsToBeAnsweredOnce )
{
    LocalEvent & le = LocalEvent::Get();
    ASSERT_FALSE( le.isKeepClose() );
    {
        // The scope switches the keeping on for this block and puts back the earlier setting at
        // its end, which is why the block is followed by a check that it is off again.
        const KeepCloseScope keep( true );
        for ( const bool allowExit : { true, false } ) {
            SCOPED_TRACE( allowExit ? "exit allowed" : "exit not allowed" );
            ASSERT_TRUE( kit::pushEvents( { kit::keyDown( SDLK_a ), kit::quitEvent(), kit::quitEvent(), kit::mouseMotion( 30, 40 ) } ) );
            EXPECT_TRUE( le.HandleEvents( false, allowExit ) );
            EXPECT_TRUE( le.MouseMotion() );
            EXPECT_TRUE( le.KeyPress( KEY_A ) );
            // Taking the close also clears it. Two quits were pushed, yet the second call finds
            // nothing, because what is kept is a flag and not a count.
            EXPECT_TRUE( le.takeKeptClose() );
            EXPECT_FALSE( le.takeKeptClose() );
        }

        // A scope inside hands closes to the screens again, and the kept one still waits after it.
        poll( { kit::quitEvent() }, false );
        {
            const KeepCloseScope read( false );
            ASSERT_TRUE( kit::pushEvents( { kit::quitEvent() } ) );
            // With keeping off and exit allowed, the quit ends the poll as usual. It is used up by
            // that and does not add to the close already kept.
            EXPECT_FALSE( le.HandleEvents( false, true ) );
        }
        EXPECT_TRUE( le.isKeepClose() );
        EXPECT_TRUE( le.takeKeptClose() );
        EXPECT_FALSE( le.takeKeptClose() );
    }
    EXPECT_FALSE( le.isKeepClose() );

    // Forgotten with the rest of the input, and the keeping with it.
    le.setKeepClose( true );
    poll( { kit::quitEvent() }, false );
    le.forgetInput();
    EXPECT_FALSE( le.isKeepClose() );
    EXPECT_FALSE( le.takeKeptClose() );
}

TEST_F( InputTest, ASignalWaitsThroughPollsUnlessTheyEndTheProgramOnOneThenTheFirstTakesIt )
{
    // SIGTERM and SIGINT end a process by default, so this object has to exist before the first
    // raise and stay alive through the last.
    const norvane::EndSignals watch;
    LocalEvent & le = LocalEvent::Get();
    ASSERT_FALSE( le.isEndOnSignal() );

    // No quit request, whether the poll allows one or not: the signal waits for the screen that answers it.
    ASSERT_TRUE( kit::pushEvents( { kit::keyDown( SDLK_a ) } ) );
    // raise returns after the signal's handler has run, so the signal is already waiting when the
    // next line polls.
    ASSERT_EQ( raise( SIGTERM ), 0 );
    EXPECT_TRUE( le.HandleEvents( false, true ) );
    EXPECT_TRUE( le.KeyPress( KEY_A ) );
    EXPECT_TRUE( le.HandleEvents( false, false ) );
    EXPECT_TRUE( norvane::endSignalPending() );

    {
        const EndOnSignalScope outsideAGame( true );
        // Taken before the queue: the key behind it waits for the next poll, as events behind a quit event do.
        ASSERT_TRUE( kit::pushEvents( { kit::keyDown( SDLK_b ) } ) );
        // EndRequested is thrown even though this poll does not allow exit: that argument governs
        // quit events and not signals. Throwing also takes the signal, so the following poll runs
        // normally.
        EXPECT_THROW( le.HandleEvents( false, false ), norvane::EndRequested );
        EXPECT_FALSE( norvane::endSignalPending() );
        EXPECT_TRUE( le.HandleEvents( false, false ) );
        EXPECT_TRUE( le.KeyPress( KEY_B ) );

        // Two signals before a poll are one answer.
        ASSERT_EQ( raise( SIGINT ), 0 );
        ASSERT_EQ( raise( SIGTERM ), 0 );
        EXPECT_THROW( le.HandleEvents( false, true ), norvane::EndRequested );
        EXPECT_TRUE( le.HandleEvents( false, true ) );

        // Nested scopes put back what they found.
        {
            // With the inner scope set to false the signal only waits. It is taken by hand before
            // the scope ends, since otherwise the next poll under the outer scope would throw.
            const EndOnSignalScope inAGame( false );
            ASSERT_EQ( raise( SIGINT ), 0 );
            EXPECT_TRUE( le.HandleEvents( false, true ) );
            EXPECT_TRUE( norvane::takeEndSignal() );
        }
        EXPECT_TRUE( le.isEndOnSignal() );
    }
    EXPECT_FALSE( le.isEndOnSignal() );
}

// A restorer that polls while an exception unwinds the screens must not throw a second one, which would end the
// program on the spot.
TEST_F( InputTest, APollDuringUnwindingLeavesTheSignalWaiting )
{
    const norvane::EndSignals watch;
    const EndOnSignalScope outsideAGame( true );
    struct PollsOnItsWayOut
    {
        // This runs while the runtime_error below is unwinding the stack. An exception leaving a
        // destructor at that moment makes C++ call std::terminate, so the poll has to return
        // normally.
        ~PollsOnItsWayOut() { polled = LocalEvent::Get().HandleEvents( false, false ); }
        bool & polled;
    };
    // Declared outside the try block so that the result outlives the restorer. It starts as false,
    // and true later shows both that the destructor ran and that its poll returned true.
    bool polled = false;
    ASSERT_EQ( raise( SIGINT ), 0 );
    try {
        const PollsOnItsWayOut restorer{ polled };
        throw std::runtime_error( "unwinding" );
    }
    catch ( const std::runtime_error & ) {
    }
    EXPECT_TRUE( polled );
    EXPECT_TRUE( norvane::endSignalPending() );
    // Once the exception has been caught, an ordinary poll meets the same waiting signal and
    // throws for it.
    EXPECT_THROW( LocalEvent::Get().HandleEvents( false, false ), norvane::EndRequested );
}

TEST_F( InputTest, AKeyCountsAsPressedForThePollItWentDownIn )
{
    // The keypad's Enter is turned into KEY_RETURN before it is stored, so it answers to the same
    // query as the main key.
    LocalEvent & le = poll( { kit::keyDown( SDLK_KP_ENTER ) } );
    EXPECT_TRUE( le.KeyPress( KEY_RETURN ) );
    EXPECT_EQ( le.KeyValue(), KEY_RETURN );

    // Held, but no longer newly pressed.
    poll( {} );
    EXPECT_FALSE( le.KeyPress( KEY_RETURN ) );

    poll( { kit::keyUp( SDLK_RETURN ) } );
    EXPECT_FALSE( le.KeyPress( KEY_RETURN ) );
    // KeyValue keeps naming the last key after its release. It says which key was last, and
    // KeyPress says whether that key went down in this poll.
    EXPECT_EQ( le.KeyValue(), KEY_RETURN );

    // The last key is the released one once no key went down in the poll.
    poll( { kit::keyUp( SDLK_x ) } );
    EXPECT_EQ( le.KeyValue(), KEY_X );
    EXPECT_FALSE( le.KeyPress( KEY_X ) );
}

TEST_F( InputTest, AKeyTappedWithinOnePollIsSeenOnce )
{
    LocalEvent & le = poll( { kit::keyDown( SDLK_q ), kit::keyUp( SDLK_q ) } );
    EXPECT_TRUE( le.KeyPress( KEY_Q ) );
    poll( {} );
    EXPECT_FALSE( le.KeyPress( KEY_Q ) );

    // Two taps in one poll: the later one is reported.
    poll( { kit::keyDown( SDLK_q ), kit::keyUp( SDLK_q ), kit::keyDown( SDLK_w ), kit::keyUp( SDLK_w ) } );
    EXPECT_TRUE( le.KeyPress( KEY_W ) );

    // A controller button tapped within one poll too.
    poll( { kit::controllerButtonDown( SDL_CONTROLLER_BUTTON_X ), kit::controllerButtonUp( SDL_CONTROLLER_BUTTON_X ) } );
    EXPECT_TRUE( le.KeyPress( KEY_E ) );
}

TEST_F( InputTest, UnknownKeysChangeNothingButTheKeyFilterSeesThem )
{
    // Called in the test itself because TearDown removes SDL's event filter after each test, and
    // with it the delivery to the key filter.
    LocalEvent::SetStateDefaults();
    LocalEvent & le = LocalEvent::Get();
    le.SetGlobalFilterKeysEvents( recordKey );

    poll( { kit::keyDown( SDLK_g ) } );
    ASSERT_TRUE( le.KeyPress( KEY_G ) );

    ASSERT_TRUE( kit::pushEvents( { kit::keyDown( SDLK_g ) } ) );
    le.HandleEvents( false );
    SDL_Event capsLock = kit::keyDown( SDLK_CAPSLOCK, KMOD_CAPS | KMOD_LSHIFT );
    // Caps Lock is queued but not yet polled, so the checks below show what queuing alone does:
    // the filter has heard of it while the key state is still that of the second G.
    ASSERT_TRUE( kit::pushEvents( { capsLock } ) );

    // The filter runs as the event is queued, before any poll.
    const std::vector<std::pair<int32_t, int32_t>> expected = { { SDLK_g, 0 }, { SDLK_g, 0 }, { SDLK_CAPSLOCK, KMOD_CAPS | KMOD_LSHIFT } };
    EXPECT_EQ( filteredKeys, expected );

    // Caps Lock leaves the key of the earlier poll and its pressed state alone.
    EXPECT_TRUE( le.KeyPress( KEY_G ) );
    // This poll reads nothing but Caps Lock. The press of G ends because a new poll has begun, and
    // Caps Lock does not take its place as the last key.
    le.HandleEvents( false );
    EXPECT_FALSE( le.KeyPress( KEY_G ) );
    EXPECT_EQ( le.KeyValue(), KEY_G );

    // Key releases are not filtered.
    poll( { kit::keyUp( SDLK_g ) } );
    EXPECT_EQ( filteredKeys.size(), 3u );
}

TEST_F( InputTest, TheMouseFilterSeesEveryMoveAsItIsQueued )
{
    LocalEvent::SetStateDefaults();
    LocalEvent & le = LocalEvent::Get();
    le.SetGlobalFilterMouseEvents( recordMove );

    // The button press at (9, 9) moves the stored pointer when it is polled, but it is no motion
    // event, so the filter records two moves and not three.
    ASSERT_TRUE( kit::pushEvents( { kit::mouseMotion( 5, 6 ), kit::mouseMotion( 7, 8 ), kit::mouseDown( SDL_BUTTON_LEFT, 9, 9 ) } ) );
    const std::vector<std::pair<int32_t, int32_t>> expected = { { 5, 6 }, { 7, 8 } };
    EXPECT_EQ( filteredMoves, expected );

    le.HandleEvents( false );
    // Reading the moves from the queue must not report them a second time.
    EXPECT_EQ( filteredMoves, expected );
    EXPECT_EQ( le.GetMouseCursor(), norvane::Point( 9, 9 ) );
}

TEST_F( InputTest, DefaultDeliveryLeavesFingersAndSystemEventsOut )
{
    // SDL keeps these settings for the whole process, so they are set here before they are
    // checked.
    LocalEvent::SetStateDefaults();

    struct Case
    {
        uint32_t type;
        uint8_t state;
    };
    const Case cases[] = { { SDL_USEREVENT, SDL_ENABLE },
                           { SDL_KEYDOWN, SDL_ENABLE },
                           { SDL_KEYUP, SDL_ENABLE },
                           { SDL_MOUSEMOTION, SDL_ENABLE },
                           { SDL_MOUSEBUTTONDOWN, SDL_ENABLE },
                           { SDL_MOUSEBUTTONUP, SDL_ENABLE },
                           { SDL_QUIT, SDL_ENABLE },
                           { SDL_JOYAXISMOTION, SDL_ENABLE },
                           { SDL_JOYBUTTONUP, SDL_ENABLE },
                           { SDL_JOYBUTTONDOWN, SDL_ENABLE },
                           { SDL_JOYBALLMOTION, SDL_IGNORE },
                           { SDL_JOYHATMOTION, SDL_IGNORE },
                           { SDL_SYSWMEVENT, SDL_IGNORE },
                           { SDL_FINGERDOWN, SDL_IGNORE },
                           { SDL_FINGERUP, SDL_IGNORE },
                           { SDL_FINGERMOTION, SDL_IGNORE },
                           { SDL_WINDOWEVENT, SDL_ENABLE },
                           { SDL_MOUSEWHEEL, SDL_ENABLE },
                           { SDL_CONTROLLERBUTTONDOWN, SDL_ENABLE } };
    for ( const Case & c : cases ) {
        // SDL_QUERY makes SDL_EventState return the current setting without changing it.
        EXPECT_EQ( SDL_EventState( c.type, SDL_QUERY ), c.state ) << std::hex << c.type;
    }

    LocalEvent::SetState( SDL_FINGERDOWN, true );
    EXPECT_EQ( SDL_EventState( SDL_FINGERDOWN, SDL_QUERY ), SDL_ENABLE );
    LocalEvent::SetState( SDL_FINGERDOWN, false );
    EXPECT_EQ( SDL_EventState( SDL_FINGERDOWN, SDL_QUERY ), SDL_IGNORE );
}

TEST_F( InputTest, ControllerButtonsActAsMouseButtonsAndKeys )
{
    LocalEvent & le = poll( { kit::mouseMotion( 15, 16 ) } );

    poll( { kit::controllerButtonDown( SDL_CONTROLLER_BUTTON_A ) } );
    EXPECT_TRUE( le.MousePressLeft( button ) );
    EXPECT_EQ( le.GetMousePressLeft(), norvane::Point( 15, 16 ) );
    // Button A acts as a mouse button and presses no key, so whatever key was last is not pressed
    // anew.
    EXPECT_FALSE( le.KeyPress( le.KeyValue() ) );

    // The pointer moves to (20, 20) while A is held. The press at (15, 16) and the release here
    // are both inside the area, so it is a click.
    poll( { kit::mouseMotion( 20, 20 ), kit::controllerButtonUp( SDL_CONTROLLER_BUTTON_A ) } );
    EXPECT_FALSE( le.MousePressLeft() );
    EXPECT_TRUE( le.MouseClickLeft( button ) );

    // The pointer is still at (20, 20), so a tap of B is a right click inside the area.
    poll( { kit::controllerButtonDown( SDL_CONTROLLER_BUTTON_B ), kit::controllerButtonUp( SDL_CONTROLLER_BUTTON_B ) } );
    EXPECT_FALSE( le.MouseClickLeft() );
    EXPECT_TRUE( le.MouseClickRight( button ) );

    struct Case
    {
        uint8_t button;
        KeySym key;
    };
    // The order matters to the check after the loop: the last row leaves Space as the last key.
    const Case cases[] = { { SDL_CONTROLLER_BUTTON_X, KEY_E },
                           { SDL_CONTROLLER_BUTTON_Y, KEY_C },
                           { SDL_CONTROLLER_BUTTON_BACK, KEY_F },
                           { SDL_CONTROLLER_BUTTON_START, KEY_RETURN },
                           { SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KEY_H },
                           { SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KEY_T },
                           { SDL_CONTROLLER_BUTTON_DPAD_DOWN, KEY_SPACE } };
    for ( const Case & c : cases ) {
        poll( { kit::controllerButtonDown( c.button ) } );
        EXPECT_TRUE( le.KeyPress( c.key ) ) << int( c.button );
        poll( { kit::controllerButtonUp( c.button ) } );
        EXPECT_FALSE( le.KeyPress( c.key ) ) << int( c.button );
    }

    // A button without a key presses the previous key again.
    poll( { kit::controllerButtonDown( SDL_CONTROLLER_BUTTON_DPAD_UP ) } );
    EXPECT_TRUE( le.KeyPress( KEY_SPACE ) );
}

TEST_F( InputTest, GetCleanForgetsButtonsAndKeysButKeepsTheWheel )
{
    LocalEvent & le = poll( { kit::mouseDown( SDL_BUTTON_LEFT, 15, 15 ), kit::keyDown( SDLK_k ), kit::mouseWheel( 0, 1 ) } );
    ASSERT_TRUE( le.MousePressLeft() );
    ASSERT_TRUE( le.KeyPress( KEY_K ) );

    LocalEvent::GetClean();
    EXPECT_FALSE( le.MousePressLeft() );
    EXPECT_FALSE( le.KeyPress( KEY_K ) );
    // Code that calls GetClean to start afresh must reset the wheel as well, or a turn from this
    // poll is still reported afterwards.
    EXPECT_TRUE( le.MouseWheelUp() );

    le.ResetModes( LocalEvent::MOUSE_WHEEL );
    EXPECT_FALSE( le.MouseWheelUp() );
    // Setting the flag alone brings the left press back, so GetClean clears the flag but not the
    // memory of which button it was.
    le.SetModes( LocalEvent::MOUSE_PRESSED );
    EXPECT_TRUE( le.MousePressLeft() );
}

TEST_F( InputTest, ForgottenInputLeavesNothingForTheNextPoll )
{
    LocalEvent & le = LocalEvent::Get();
    le.SetGlobalFilterKeysEvents( recordKey );
    le.SetGlobalFilterMouseEvents( recordMove );
    // Two polls build up state of both kinds: a left button and a key that stay down, and then a
    // right click that lasts for one poll.
    poll( { kit::mouseDown( SDL_BUTTON_LEFT, 15, 15 ), kit::keyDown( SDLK_k ), kit::mouseWheel( 0, 1 ) } );
    poll( { kit::mouseDown( SDL_BUTTON_RIGHT, 105, 105 ), kit::mouseUp( SDL_BUTTON_RIGHT, 105, 105 ) } );
    // Emptied before the input is forgotten, so a record found at the end could only come from
    // after it.
    filteredKeys.clear();
    filteredMoves.clear();

    le.forgetInput();
    EXPECT_FALSE( le.MousePressLeft() );
    EXPECT_FALSE( le.MouseClickRight() );
    EXPECT_FALSE( le.MouseReleaseRight() );
    EXPECT_FALSE( le.KeyPress( KEY_K ) );
    EXPECT_FALSE( le.MouseWheelUp() );
    EXPECT_EQ( le.GetMouseCursor(), norvane::Point() );
    EXPECT_EQ( le.GetMousePressLeft(), norvane::Point() );

    // A release with no press before it makes no click, and no filter hears of it.
    poll( { kit::mouseUp( SDL_BUTTON_LEFT, 15, 15 ), kit::keyDown( SDLK_j ) } );
    EXPECT_FALSE( le.MouseClickLeft( button ) );
    EXPECT_TRUE( le.KeyPress( KEY_J ) );
    EXPECT_TRUE( filteredKeys.empty() );
    EXPECT_TRUE( filteredMoves.empty() );
}

TEST_F( InputTest, AScriptPlaysOneBatchOfEventsPerPoll )
{
    // The second batch has a key on each side of the quit, which shows that a scripted quit cuts a
    // poll short just as a pushed one does.
    kit::ScriptedEvents script( { { kit::mouseDown( SDL_BUTTON_LEFT, 15, 15 ), kit::mouseUp( SDL_BUTTON_LEFT, 15, 15 ) },
                                  { kit::keyDown( SDLK_RETURN ), kit::quitEvent(), kit::keyDown( SDLK_ESCAPE ) } } );
    LocalEvent & le = LocalEvent::Get();

    EXPECT_TRUE( le.HandleEvents( false, true ) );
    EXPECT_TRUE( le.MouseClickLeft( button ) );
    // One of the two batches has been played, so the script still has something to give.
    EXPECT_FALSE( script.finished() );

    // The quit ends this poll after Return. Escape stays in SDL's queue and not in the script.
    EXPECT_FALSE( le.HandleEvents( false, true ) );
    EXPECT_TRUE( le.KeyPress( KEY_RETURN ) );

    // What the quit left behind comes first; the script has nothing more.
    EXPECT_TRUE( le.HandleEvents( false, true ) );
    EXPECT_TRUE( le.KeyPress( KEY_ESCAPE ) );
    EXPECT_TRUE( script.finished() );

    // A script that has run out adds nothing, so further polls see an empty queue and return true.
    EXPECT_TRUE( le.HandleEvents( false, true ) );
    EXPECT_FALSE( le.KeyPress( KEY_ESCAPE ) );
}

namespace {
    // A virtual game controller, opened by the input object, on a 640 x 480 frame.
    class ControllerTest : public InputTest
    {
    protected:
        static void SetUpTestSuite()
        {
            // The base functions are hidden by these and must be called. The controller subsystem
            // starts after video and is closed before it.
            InputTest::SetUpTestSuite();
            ASSERT_EQ( SDL_InitSubSystem( SDL_INIT_GAMECONTROLLER ), 0 ) << SDL_GetError();
        }

        static void TearDownTestSuite()
        {
            SDL_QuitSubSystem( SDL_INIT_GAMECONTROLLER );
            InputTest::TearDownTestSuite();
        }

        void SetUp() override
        {
            // The frame's size sets the limits within which the stick can move the pointer.
            norvane::Display::instance().resize( 640, 480 );
            _device = SDL_JoystickAttachVirtual( SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0 );
            ASSERT_GE( _device, 0 ) << SDL_GetError();
            // The controller is opened before the base set-up, whose flush and poll then deal with
            // events that attaching and opening have queued.
            LocalEvent::Get().OpenController();
            InputTest::SetUp();
        }

        void TearDown() override
        {
            // The controller is closed while its device still exists, and the device is detached
            // after that.
            LocalEvent::Get().CloseController();
            SDL_JoystickDetachVirtual( _device );
            // The input object outlives the test and remembers the sticks' last values. Without
            // these zeros, a stick left tilted would act in the next controller test.
            poll( { kit::controllerAxis( SDL_CONTROLLER_AXIS_LEFTX, 0 ), kit::controllerAxis( SDL_CONTROLLER_AXIS_LEFTY, 0 ),
                    kit::controllerAxis( SDL_CONTROLLER_AXIS_RIGHTX, 0 ), kit::controllerAxis( SDL_CONTROLLER_AXIS_RIGHTY, 0 ) } );
            norvane::cursor().enableSoftwareEmulation( false );
            // Called last so that the poll above still runs before the base removes the filters
            // and empties the records.
            InputTest::TearDown();
        }

        // Puts the pointer somewhere and restarts the controller's clock.
        static LocalEvent & placePointer( const int x, const int y ) { return poll( { kit::mouseMotion( x, y ) } ); }

        int _device{ -1 };
    };
} // namespace

TEST_F( ControllerTest, AnOpenControllerDrawsTheCursorInSoftware )
{
    EXPECT_TRUE( norvane::cursor().isSoftwareEmulation() );

    // Unplugged: forgotten, and the system cursor is back.
    SDL_JoystickDetachVirtual( _device );
    // Detaching only queues SDL's notice. The input object learns of the loss when this poll reads
    // it.
    poll( {} );
    EXPECT_FALSE( norvane::cursor().isSoftwareEmulation() );

    // Plugged in again: taken as the controller.
    _device = SDL_JoystickAttachVirtual( SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0 );
    ASSERT_GE( _device, 0 ) << SDL_GetError();
    poll( {} );
    EXPECT_TRUE( norvane::cursor().isSoftwareEmulation() );
}

TEST_F( ControllerTest, SmallLeftStickDeflectionsDoNotMoveThePointer )
{
    struct Case
    {
        int16_t value;
        bool moves;
    };
    // The dead zone reaches to 4000 inclusive on both sides, so 4001 is the first value that moves
    // the pointer.
    const Case cases[] = { { 3000, false }, { 4000, false }, { -4000, false }, { 4001, true },
                           { -4001, true }, { 32767, true }, { -32768, true } };

    for ( const uint8_t axis : { SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY } ) {
        for ( const Case & c : cases ) {
            LocalEvent & le = placePointer( 320, 240 );
            poll( { kit::controllerAxis( axis, c.value ) } );
            // The clock does not advance here, so the pointer has had no time to travel. A stick
            // beyond the dead zone counts as motion all the same.
            EXPECT_EQ( le.MouseMotion(), c.moves ) << int( axis ) << " " << c.value;
            if ( !c.moves ) {
                EXPECT_EQ( le.GetMouseCursor(), norvane::Point( 320, 240 ) );
            }
            // The stick returns to zero before the next row, where it would otherwise act on the
            // newly placed pointer.
            poll( { kit::controllerAxis( axis, 0 ) } );
            EXPECT_FALSE( le.MouseMotion() );
        }
    }

    // Triggers are no stick.
    poll( { kit::controllerAxis( SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767 ) } );
    EXPECT_FALSE( LocalEvent::Get().MouseMotion() );
}

TEST_F( ControllerTest, TheLeftStickMovesThePointerWithTheTimeHeld )
{
    // Full deflection covers about 224 pixels a second: 32767 ^ 1.03 x 5e-6 = 0.2237 per millisecond. The pointer
    // shows the whole pixels of a position that keeps its fractions from poll to poll.
    struct Case
    {
        std::vector<uint64_t> pollsAfterMs;
        int16_t x;
        int16_t y;
        norvane::Point moved;
    };
    // The fractions explain the uneven pairs. After 200 ms the stick has covered about 44.8
    // pixels: 300 + 44.8 shows as 344, which is 44 to the right, and 300 - 44.8 shows as 255,
    // which is 45 up. In the row of five 4 ms polls a single step is about 0.9 pixels, so rounding
    // down at each poll would leave the rightward move at 0 instead of 4.
    const Case cases[] = { { { 0 }, 32767, -32767, { 0, 0 } },
                           { { 200 }, 32767, -32767, { 44, -45 } },
                           { { 1000 }, 32767, -32767, { 223, -224 } },
                           { { 100, 100 }, 32767, -32767, { 44, -45 } },
                           { { 4, 4, 4, 4, 4 }, 32767, -32767, { 4, -5 } },
                           { { 200 }, -32768, 32767, { -45, 44 } },
                           { { 1000 }, 16384, -16384, { 109, -110 } } };

    for ( const Case & c : cases ) {
        LocalEvent & le = placePointer( 300, 300 );
        // The stick is tilted at time zero, so this poll moves the pointer by nothing and the
        // later polls measure from here.
        poll( { kit::controllerAxis( SDL_CONTROLLER_AXIS_LEFTX, c.x ), kit::controllerAxis( SDL_CONTROLLER_AXIS_LEFTY, c.y ) } );
        const norvane::Point start = le.GetMouseCursor();
        EXPECT_EQ( start, norvane::Point( 300, 300 ) );
        for ( const uint64_t ms : c.pollsAfterMs ) {
            // The time must advance before the poll, which moves the pointer by what has passed
            // since the previous one.
            _clock.advance( ms );
            poll( {} );
            EXPECT_TRUE( le.MouseMotion() );
        }
        EXPECT_EQ( le.GetMouseCursor() - start, c.moved ) << c.x << " " << c.y << " " << c.pollsAfterMs.size();
        poll( { kit::controllerAxis( SDL_CONTROLLER_AXIS_LEFTX, 0 ), kit::controllerAxis( SDL_CONTROLLER_AXIS_LEFTY, 0 ) } );
    }
}

TEST_F( ControllerTest, ThePointerStopsAtTheFrameEdges )
{
    LocalEvent & le = LocalEvent::Get();
    le.SetGlobalFilterMouseEvents( recordMove );
    placePointer( 630, 5 );
    poll( { kit::controllerAxis( SDL_CONTROLLER_AXIS_LEFTX, 32767 ), kit::controllerAxis( SDL_CONTROLLER_AXIS_LEFTY, -32767 ) } );
    // 100 ms is worth about 22 pixels. From (630, 5) that would lead to about (652, -17), outside
    // the frame on both axes.
    _clock.advance( 100 );
    poll( {} );
    EXPECT_EQ( le.GetMouseCursor(), norvane::Point( 639, 0 ) );

    // The filter follows the controller's pointer.
    ASSERT_FALSE( filteredMoves.empty() );
    // The filter gets the position after it has been held to the frame, not the one the stick
    // alone would have reached.
    EXPECT_EQ( filteredMoves.back(), std::make_pair( 639, 0 ) );

    // Back from the edge at once: the clamped position is where motion resumes, 20 ms x 0.2237 pixels away.
    poll( { kit::controllerAxis( SDL_CONTROLLER_AXIS_LEFTX, -32767 ), kit::controllerAxis( SDL_CONTROLLER_AXIS_LEFTY, 0 ) } );
    // 639 minus about 4.5 is 634.5, shown as 634. Had the overshoot to about 652 been kept, the
    // pointer would still be at the edge.
    _clock.advance( 20 );
    poll( {} );
    EXPECT_EQ( le.GetMouseCursor(), norvane::Point( 634, 0 ) );
}

TEST_F( ControllerTest, TheRightStickHoldsAKeypadArrow )
{
    struct Case
    {
        int16_t x;
        int16_t y;
        KeySym key;
    };
    // A direction counts beyond 25000, not at it, and SDL's y grows downwards, so a negative y is
    // up. When both axes are beyond the limit the horizontal one wins, as (-30000, -30000) gives
    // KEY_KP_4. In (20000, 30000) x is too small, so y decides and gives KEY_KP_2.
    const Case cases[] = { { 25000, 0, KEY_NONE },       { 0, -25000, KEY_NONE },    { 25001, 0, KEY_KP_6 },
                           { -25001, 0, KEY_KP_4 },      { 0, -30000, KEY_KP_8 },    { 0, 30000, KEY_KP_2 },
                           { -30000, -30000, KEY_KP_4 }, { 30000, 30000, KEY_KP_6 }, { 20000, 30000, KEY_KP_2 } };

    LocalEvent & le = LocalEvent::Get();
    for ( const Case & c : cases ) {
        poll( { kit::controllerAxis( SDL_CONTROLLER_AXIS_RIGHTX, c.x ), kit::controllerAxis( SDL_CONTROLLER_AXIS_RIGHTY, c.y ) } );
        if ( c.key == KEY_NONE ) {
            // Which key was last does not matter here. The check is that the stick has not pressed
            // it anew.
            EXPECT_FALSE( le.KeyPress( le.KeyValue() ) ) << c.x << " " << c.y;
            continue;
        }
        EXPECT_TRUE( le.KeyPress( c.key ) ) << c.x << " " << c.y;

        // Pressed anew on every poll while held, and no more once let go.
        poll( {} );
        EXPECT_TRUE( le.KeyPress( c.key ) ) << c.x << " " << c.y;
        poll( { kit::controllerAxis( SDL_CONTROLLER_AXIS_RIGHTX, 0 ), kit::controllerAxis( SDL_CONTROLLER_AXIS_RIGHTY, 0 ) } );
        EXPECT_FALSE( le.KeyPress( c.key ) ) << c.x << " " << c.y;
    }

    // A key typed in the poll where the stick comes back stays pressed.
    poll( { kit::controllerAxis( SDL_CONTROLLER_AXIS_RIGHTX, 30000 ) } );
    // The stick's return comes first in the queue and the key second. Ending the stick's press
    // must not take away the press of M from the same poll.
    poll( { kit::controllerAxis( SDL_CONTROLLER_AXIS_RIGHTX, 0 ), kit::keyDown( SDLK_m ) } );
    EXPECT_TRUE( le.KeyPress( KEY_M ) );
}

TEST_F( InputTest, SticksMoveNothingWithoutAnOpenController )
{
    LocalEvent & le = poll( { kit::mouseMotion( 50, 50 ) } );
    // The axis values are the full deflection that moves the pointer or presses an arrow in the
    // controller tests. The difference here is that OpenController was not called.
    poll( { kit::controllerAxis( SDL_CONTROLLER_AXIS_LEFTX, 32767 ), kit::controllerAxis( SDL_CONTROLLER_AXIS_RIGHTX, 32767 ) } );
    poll( {} );
    EXPECT_FALSE( le.MouseMotion() );
    EXPECT_FALSE( le.KeyPress( KEY_KP_6 ) );
    EXPECT_EQ( le.GetMouseCursor(), norvane::Point( 50, 50 ) );
    // The axes are put back to zero because the input object is shared and a later test could open
    // a controller on it.
    poll( { kit::controllerAxis( SDL_CONTROLLER_AXIS_LEFTX, 0 ), kit::controllerAxis( SDL_CONTROLLER_AXIS_RIGHTX, 0 ) } );
}

namespace {
    // Finger events switched on, over a 640 x 480 frame in its window.
    class TouchTest : public InputTest
    {
    protected:
        void SetUp() override
        {
            norvane::Display::instance().resize( 640, 480 );
            // DefaultDeliveryLeavesFingersAndSystemEventsOut expects finger events to be ignored
            // by default, so they must be switched on before a test can push them.
            for ( const uint32_t type : { SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION } ) {
                LocalEvent::SetState( type, true );
            }
            InputTest::SetUp();
        }

        void TearDown() override
        {
            for ( const uint32_t type : { SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION } ) {
                // The setting belongs to the whole process, so it is undone here for the fixtures
                // that expect no fingers.
                LocalEvent::SetState( type, false );
            }
            InputTest::TearDown();
        }

        // A finger event that lands on frame pixel (x, y): finger coordinates cover
        // the whole screen, of which the window is a part.
        static SDL_Event fingerAt( const uint32_t type, const SDL_FingerID finger, const int x, const int y, const SDL_TouchID device = 0 )
        {
            const norvane::Rect window = norvane::engine().getActiveWindowROI();
            const norvane::Size screen = norvane::engine().getCurrentScreenResolution();
            const norvane::Display & display = norvane::Display::instance();
            // Aim at the middle of the pixel, so that rounding cannot move it.
            const double screenX = window.x + ( x + 0.5 ) * window.width / display.width();
            const double screenY = window.y + ( y + 0.5 ) * window.height / display.height();
            return kit::finger( type, device, finger, static_cast<float>( screenX / screen.width ),
                                static_cast<float>( screenY / screen.height ) );
        }
    };
} // namespace

TEST_F( TouchTest, TheFirstFingerIsTheLeftMouseButton )
{
    const norvane::Rect window = norvane::engine().getActiveWindowROI();
    // fingerAt scales by the window's size. With a width or height of zero, different frame pixels
    // would give the same finger position and the checks below would mean nothing.
    ASSERT_GT( window.width, 0 );
    ASSERT_GT( window.height, 0 );

    LocalEvent & le = LocalEvent::Get();
    le.SetGlobalFilterMouseEvents( recordMove );

    // One touch does the work of two mouse events: it moves the pointer to the finger and presses
    // the left button there.
    poll( { fingerAt( SDL_FINGERDOWN, 11, 15, 16 ) } );
    EXPECT_TRUE( le.MouseMotion() );
    EXPECT_TRUE( le.MousePressLeft( button ) );
    EXPECT_EQ( le.GetMousePressLeft(), norvane::Point( 15, 16 ) );

    poll( { fingerAt( SDL_FINGERMOTION, 11, 320, 240 ) } );
    EXPECT_EQ( le.GetMouseCursor(), norvane::Point( 320, 240 ) );
    EXPECT_TRUE( le.MousePressLeft() );

    // The detour to (320, 240) does not spoil the click. What counts is the press at (15, 16) and
    // the release at (25, 25), both inside the area.
    poll( { fingerAt( SDL_FINGERMOTION, 11, 25, 25 ), fingerAt( SDL_FINGERUP, 11, 25, 25 ) } );
    EXPECT_FALSE( le.MousePressLeft() );
    EXPECT_TRUE( le.MouseReleaseLeft( button ) );
    EXPECT_TRUE( le.MouseClickLeft( button ) );

    // The filter follows the finger as it does the mouse.
    const std::vector<std::pair<int32_t, int32_t>> expected = { { 15, 16 }, { 320, 240 }, { 25, 25 }, { 25, 25 } };
    EXPECT_EQ( filteredMoves, expected );
}

TEST_F( TouchTest, ATapIsAPressForItsOwnPoll )
{
    // The touch and the lift arrive together, and the press still has to be visible to code that
    // looks once per poll.
    LocalEvent & le = poll( { fingerAt( SDL_FINGERDOWN, 4, 15, 16 ), fingerAt( SDL_FINGERUP, 4, 15, 16 ) } );
    EXPECT_TRUE( le.MousePressLeft( button ) );
    EXPECT_TRUE( le.MouseClickLeft( button ) );
    poll( {} );
    EXPECT_FALSE( le.MousePressLeft() );
}

TEST_F( TouchTest, OnlyTheFirstFingerDownMovesThePointer )
{
    // The second finger touches while the first is down, so it neither moves the pointer to (200,
    // 200) nor presses anything.
    LocalEvent & le = poll( { fingerAt( SDL_FINGERDOWN, 1, 15, 15 ), fingerAt( SDL_FINGERDOWN, 2, 200, 200 ) } );
    EXPECT_EQ( le.GetMouseCursor(), norvane::Point( 15, 15 ) );

    // Lifting the second finger must not release the button, which belongs to the first.
    poll( { fingerAt( SDL_FINGERMOTION, 2, 300, 300 ), fingerAt( SDL_FINGERUP, 2, 300, 300 ) } );
    EXPECT_FALSE( le.MouseMotion() );
    EXPECT_FALSE( le.MouseReleaseLeft() );
    EXPECT_TRUE( le.MousePressLeft() );

    poll( { fingerAt( SDL_FINGERUP, 1, 16, 16 ) } );
    EXPECT_TRUE( le.MouseClickLeft( button ) );

    // With every finger lifted, the next one to touch leads.
    poll( { fingerAt( SDL_FINGERDOWN, 2, 105, 105 ) } );
    EXPECT_TRUE( le.MousePressLeft( elsewhere ) );
    // Lifted again so that the shared input object does not leave the test with a finger still
    // leading.
    poll( { fingerAt( SDL_FINGERUP, 2, 105, 105 ) } );
}

TEST_F( TouchTest, AFingerLiftedWithoutTouchingDoesNotLoseTheNextTouch )
{
    // The touch began while finger events were switched off.
    LocalEvent & le = poll( { fingerAt( SDL_FINGERUP, 3, 50, 50 ) } );
    EXPECT_FALSE( le.MouseReleaseLeft() );

    // The stray lift of finger 3 must leave no trace that would make finger 7 count as a second
    // finger and be ignored.
    poll( { fingerAt( SDL_FINGERDOWN, 7, 105, 105 ) } );
    EXPECT_TRUE( le.MousePressLeft( elsewhere ) );
    poll( { fingerAt( SDL_FINGERUP, 7, 106, 106 ) } );
    EXPECT_TRUE( le.MouseClickLeft( elsewhere ) );
}

TEST_F( TouchTest, AFingerDownWhenTheInputIsForgottenNoLongerLeads )
{
    LocalEvent & le = poll( { fingerAt( SDL_FINGERDOWN, 4, 15, 15 ) } );
    // Finger 4 is not lifted anywhere in this test. Without this call finger 5 would be the second
    // finger down, and its touch would do nothing.
    le.forgetInput();

    poll( { fingerAt( SDL_FINGERDOWN, 5, 105, 105 ) } );
    EXPECT_TRUE( le.MousePressLeft( elsewhere ) );
    poll( { fingerAt( SDL_FINGERUP, 5, 106, 106 ) } );
    EXPECT_TRUE( le.MouseClickLeft( elsewhere ) );
}

TEST_F( TouchTest, FingersOfAnotherTouchDeviceAreIgnored )
{
    // The last argument puts the touch on device 5, while the other tests use device 0. The mouse
    // first sets the pointer to (1, 1), so a touch that was wrongly taken would show as a pointer
    // at (15, 15).
    LocalEvent & le = poll( { kit::mouseMotion( 1, 1 ), fingerAt( SDL_FINGERDOWN, 1, 15, 15, 5 ) } );
    poll( { fingerAt( SDL_FINGERUP, 1, 15, 15, 5 ) } );
    EXPECT_FALSE( le.MouseReleaseLeft() );
    EXPECT_EQ( le.GetMouseCursor(), norvane::Point( 1, 1 ) );
}

namespace {
    // A 640 x 480 frame in a window, cycling registered with counting callbacks,
    // and the sound device open.
    class WindowTest : public InputTest
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ( SDL_InitSubSystem( SDL_INIT_AUDIO ), 0 ) << SDL_GetError();
            Audio::Init();
            ASSERT_TRUE( Audio::isValid() );
            // The focus test reads the volume of channel 1, so that channel has to exist.
            Mixer::SetChannels( 4 );
            // The sound and music volumes differ, so restoring one in place of the other would be
            // noticed.
            Mixer::Volume( -1, 100 );
            Music::Volume( 50 );

            norvane::Display::instance().resize( 640, 480 );
            LocalEvent::Get().RegisterCycling( countInputPreRender, countInputPostRender );
            InputTest::SetUp();
            // The counters are cleared after the resize and the base's poll, either of which may
            // already have drawn a frame.
            inputPreRenders = 0;
            inputPostRenders = 0;
        }

        void TearDown() override
        {
            // Cycling is paused first, so that polls made after this test force no frames through
            // these callbacks.
            LocalEvent::Get().PauseCycling();
            Audio::Quit();
            SDL_QuitSubSystem( SDL_INIT_AUDIO );
            InputTest::TearDown();
        }
    };
} // namespace

TEST_F( WindowTest, LosingFocusMutesAndRegainingItRepaintsAndRestoresTheSound )
{
    poll( { kit::windowEvent( SDL_WINDOWEVENT_FOCUS_LOST ) } );
    // A volume of -1 makes SDL_mixer return the current value without setting it.
    EXPECT_EQ( Mix_Volume( 1, -1 ), 0 );
    EXPECT_EQ( Mix_VolumeMusic( -1 ), 0 );
    EXPECT_EQ( inputPreRenders, 0 );

    poll( { kit::windowEvent( SDL_WINDOWEVENT_FOCUS_GAINED ) } );
    EXPECT_EQ( Mix_Volume( 1, -1 ), 100 );
    EXPECT_EQ( Mix_VolumeMusic( -1 ), 50 );
    // One repaint calls each callback once, so the counters rise together and either can serve to
    // count frames.
    EXPECT_EQ( inputPreRenders, 1 );
    EXPECT_EQ( inputPostRenders, 1 );

    poll( { kit::windowEvent( SDL_WINDOWEVENT_RESIZED ) } );
    EXPECT_EQ( inputPreRenders, 2 );

    // Other window events draw nothing.
    poll( { kit::windowEvent( SDL_WINDOWEVENT_MOVED ), kit::windowEvent( SDL_WINDOWEVENT_EXPOSED ) } );
    EXPECT_EQ( inputPreRenders, 2 );
}

TEST_F( WindowTest, AnIdleLoopStillPresentsAFrameEvery220Milliseconds )
{
    LocalEvent & le = LocalEvent::Get();

    // Drawing one frame first gives the interval a known start at the current time of the manual
    // clock.
    norvane::Display::instance().render();
    ASSERT_EQ( inputPostRenders, 1 );
    _clock.advance( 219 );
    le.HandleEvents( false );
    EXPECT_EQ( inputPostRenders, 1 );

    // 219 + 1 = 220 ms since the last frame, the first moment at which a poll presents one by
    // itself.
    _clock.advance( 1 );
    le.HandleEvents( false );
    EXPECT_EQ( inputPostRenders, 2 );
    // The forced frame restarts the interval, so a second poll at the same moment draws nothing.
    le.HandleEvents( false );
    EXPECT_EQ( inputPostRenders, 2 );

    // The interval counts from the last presentation, whoever asked for it.
    _clock.advance( 200 );
    // This direct call draws the third frame, 200 ms after the second. At the next poll 419 ms
    // have passed since the second frame but 219 since this one, so no frame is due yet.
    norvane::Display::instance().render();
    _clock.advance( 219 );
    le.HandleEvents( true );
    EXPECT_EQ( inputPostRenders, 3 );
    _clock.advance( 1 );
    // The same 220 ms hold whether HandleEvents gets true or false as its first argument.
    le.HandleEvents( true );
    EXPECT_EQ( inputPostRenders, 4 );

    // Paused cycling forces no frame.
    le.PauseCycling();
    // 1000 ms is well past the interval, so a frame would be due here if cycling were still
    // running.
    _clock.advance( 1000 );
    le.HandleEvents( false );
    EXPECT_EQ( inputPostRenders, 4 );
    EXPECT_EQ( inputPreRenders, 4 );

    // Resuming starts a new interval. If the paused time counted, 1219 ms would have passed at the
    // next poll and a frame would be drawn, but it comes only 220 ms after this call.
    le.ResumeCycling();
    _clock.advance( 219 );
    le.HandleEvents( false );
    EXPECT_EQ( inputPostRenders, 4 );
    _clock.advance( 1 );
    le.HandleEvents( false );
    EXPECT_EQ( inputPostRenders, 5 );
}
