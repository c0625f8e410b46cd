/*
 * Puts the status window into a known state, moves it with clicks, focus changes, a hand-driven
 * clock and calls from other code, then reads back its state, its redraw requests or the decoded
 * picture. The fixture shares the program-wide interface, settings, players and world, so SetUp
 * brings them to a fixed start and TearDown undoes what a test changed. A found resource is the
 * one state with a time limit: the timer's call leaves a mark, and the next TimerEventProcessing
 * on the main thread acts on it. Tests that check for absent redraw requests call Redraw first,
 * which drops the pending ones.
 */
#include "interface_status.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "interface_basic.h"
#include "kit_bar_sheets.h"
#include "kit_clock.h"
#include "kit_dialogs.h"
#include "kit_element_sheets.h"
#include "kit_events.h"
#include "kit_hero.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_screen.h"
#include "kit_status_timer.h"
#include "kit_world.h"
#include "localevent.h"
#include "monster.h"
#include "players.h"
#include "race.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "world.h"

namespace {
    // Layout limits are counted in this height: two stones and 14 make 158, three stones and 14
    // make 230.
    constexpr int32_t stoneHeight = 72;

    // Joins the test sheets of the map, dialogs, elements and bars into one list, from which the
    // fixture's data set is built.
    std::vector<kit::AggEntry> statusEntries()
    {
        std::vector<kit::AggEntry> entries = kit::datasetMapSheetEntries();
        for ( auto list : { kit::datasetDialogEntries(), kit::datasetElementEntries(), kit::datasetBarEntries() } ) {
            entries.insert( entries.end(), list.begin(), list.end() );
        }
        return entries;
    }

    // What Blue has selected. By clicks the army state is reached only with Hero or Town;
    // EmptyTown behaves like None, because a town without troops has no army to show.
    enum class FocusKind
    {
        None,
        Hero,
        EmptyTown,
        Town
    };

    // The adventure screen's status window on a display of the test's height, with Blue the human player in turn, a
    // manual clock and a timer that only the clock runs out.
    class StatusTest : public ::testing::Test
    {
    protected:
        // If the session is not ready, the assertion leaves SetUp and the test body is skipped,
        // yet TearDown still runs.
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            Settings::Get().SetEvilInterface( false );
            Settings::Get().SetHideInterface( false );
            kit::emptySpriteStore();

            Players & players = Settings::Get().GetPlayers();
            players.Init( Color::BLUE | Color::RED );
            Players::Get( Color::BLUE )->SetControl( CONTROL_HUMAN );
            players.setCurrentColor( Color::BLUE );
            kit::WorldBuilder( 8, 8 ).build();
            // Day 3 does not begin a week, so tests that set no date of their own start from an
            // ordinary day.
            world.SetCalendar( 3, 1, 1 );

            // Reset comes first, because a display left running would refuse later state changes.
            // The closing Redraw and clearRequests empty the redraw mask and the request list, so
            // a test sees only what it caused itself.
            window().Reset();
            setHeight( 480, 72 );
            basic().Redraw();
            basic().clearRequests();
        }

        void TearDown() override
        {
            // The focus was given the address of a fixture member and the players outlive the
            // fixture, so it has to be cleared before those members are destroyed.
            focus( FocusKind::None );
            // Stops a timer still running while the clock and the timer guard exist.
            window().Reset();
            basic().Redraw();
            basic().clearRequests();
            Settings::Get().SetHideInterface( false );
            Settings::Get().SetEvilInterface( false );
            Settings::Get().GetPlayers().setCurrentColor( -1 );
            Settings::Get().SetAIMoveSpeed( _aiSpeed );
            norvane::Display::instance().resize( 640, 480 );
            kit::emptySpriteStore();
        }

        static Interface::Basic & basic() { return Interface::Basic::Get(); }
        static Interface::StatusWindow & window() { return basic().GetStatusWindow(); }

        // The display's picture of that height, and the window in the column at x = W - 160 reaching to 16 pixels
        // above the bottom, `height` high.
        static void setHeight( const int32_t displayHeight, const int32_t height )
        {
            norvane::Display & display = norvane::Display::instance();
            // The qualified call picks the base class's resize even if Display has its own. It has
            // to come before SetPos, which is given no height and works it out from the display:
            // for 768 and 184, y is 568 and 768 - 16 - 568 gives 184 again.
            display.Image::resize( 640, displayHeight );
            display.fill( 0 );
            window().SetPos( 480, displayHeight - 16 - height );
        }

        void focus( const FocusKind kind )
        {
            // Always works on Blue's focus, the human player set up in SetUp.
            Focus & focus = Players::Get( Color::BLUE )->GetFocus();
            switch ( kind ) {
                case FocusKind::None:
                    focus.Reset();
                    break;
                case FocusKind::Hero:
                    focus.Set( &_hero );
                    break;
                case FocusKind::EmptyTown:
                    focus.Set( &_emptyTown );
                    break;
                case FocusKind::Town:
                    // The troops are what separates this town from the empty one. They stay in the
                    // town after the focus moves on, and a second call in the same test would add
                    // another 20.
                    _town.GetArmy().JoinTroop( Monster( Monster::PEASANT ), 20, true );
                    focus.Set( &_town );
                    break;
            }
        }

        // A left click on the middle of the window, through the real input, as the human turn hands it over.
        static void click()
        {
            // With the window at 480, 392 and 144 by 72 in size, the click lands on 552, 428.
            const norvane::Rect & area = window().GetArea();
            kit::ScriptedEvents events( kit::leftClick( area.x + area.width / 2, area.y + area.height / 2 ) );
            // The window is asked after each poll and not once at the end, so input that lasts for
            // a single poll is not missed.
            for ( int poll = 0; poll < 2; ++poll ) {
                LocalEvent::Get().HandleEvents( false );
                window().QueueEventProcessing();
            }
        }

        static void redraw()
        {
            // Old pixels are wiped first, since the picture is decoded from the whole display and
            // a sprite left from an earlier pass would count as drawn.
            norvane::Display::instance().fill( 0 );
            window().Redraw();
        }

        // Members are built in this order and destroyed in reverse: the session exists before the
        // sheets and outlives them, and the timer guard goes before the clock.
        kit::VideoSession _session;
        // The computers' speed, which a test may change, lives in the settings of the whole program.
        const int _aiSpeed{ Settings::Get().AIMoveSpeed() };
        kit::SheetDataSet _sheets{ statusEntries() };
        kit::ManualClock _clock;
        kit::StatusTimerGuard _timer;
        kit::HeroStub _hero;
        Castle _emptyTown{ Race::KNIGHT, Color::BLUE, "Emptyhold", { 3, 3 } };
        Castle _town{ Race::KNIGHT, Color::BLUE, "Fullhold", { 5, 5 } };
    };

    // A timer of a window made by the test, which tells whether it was stopped after the window is gone.
    class WatchedTimer final : public Interface::StatusWindow::ExpiryTimer
    {
    public:
        // The flag is shared, so the test can still read it after the window has destroyed the
        // timer. The data pointer is a plain address in the test and must outlive the timer.
        WatchedTimer( std::shared_ptr<bool> running, void ** data ) : _running( std::move( running ) ), _data( data ) {}

        // Never makes the callback. It keeps the data the window handed over, so that the test can
        // make the late call by hand.
        void run( uint32_t /* intervalMs */, SDL_TimerCallback /* callback */, void * data ) override
        {
            *_running = true;
            *_data = data;
        }
        void remove() override { *_running = false; }
        // The same flag that run sets and remove clears, so the window sees a running timer until
        // it stops it itself.
        bool valid() const override { return *_running; }

    private:
        std::shared_ptr<bool> _running;
        void ** _data;
    };
} // namespace

TEST_F( StatusTest, TheWindowReachesTo16PixelsAboveTheBottomUnlessTheInterfaceIsHidden )
{
    struct Case
    {
        int32_t displayHeight;
        int32_t y;
        bool hidden;
        int32_t height;
    };
    // Without hiding, the height is display height - 16 - y: 480 - 16 - 392 = 72 and 768 - 16 -
    // 520 = 232. The last two cases differ only in the hidden flag, which brings the height back
    // to 72.
    const Case cases[] = { { 480, 392, false, 72 }, { 600, 488, false, 96 }, { 768, 520, false, 232 }, { 768, 520, true, 72 } };
    for ( const Case & c : cases ) {
        // Set before SetPos, where the height is worked out.
        Settings::Get().SetHideInterface( c.hidden );
        norvane::Display::instance().Image::resize( 640, c.displayHeight );
        window().SetPos( 480, c.y );
        EXPECT_EQ( window().GetArea().height, c.height ) << c.displayHeight << ( c.hidden ? " hidden" : "" );
        EXPECT_EQ( window().GetArea().width, 144 );
    }
}

TEST_F( StatusTest, TheLayoutChangesPastTwoAndThreeStonesAnd14 )
{
    focus( FocusKind::Hero );
    struct Case
    {
        int32_t height;
        // Small shows funds alone; medium and tall show the date over them.
        bool dateWithFunds;
        // A click in the army state goes to the funds in the medium layout only.
        bool medium;
    };
    // The heights are 158, 159, 230 and 231, the last and first of neighbouring layouts: small up
    // to 158, medium from 159 to 230, tall from 231.
    const Case cases[] = { { 2 * stoneHeight + 14, false, false },
                           { 2 * stoneHeight + 15, true, true },
                           { 3 * stoneHeight + 14, true, true },
                           { 3 * stoneHeight + 15, true, false } };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.height );
        setHeight( 768, c.height );
        const norvane::Rect area = window().GetArea();
        // The pass before ended in another state, so each height starts again from the day.
        window().Reset();
        window().SetState( Interface::STATUS_FUNDS );
        redraw();
        const kit::DecodedPicture picture( norvane::Display::instance() );
        if ( c.dateWithFunds ) {
            EXPECT_EQ( picture.bounds( ICN::SUNMOON, 0 ), norvane::Rect( area.x, area.y + 1, 140, 28 ) );
            // Under the date the funds begin 72 + 5 + 3 = 80 pixels down, against 3 when they
            // stand alone.
            EXPECT_EQ( picture.bounds( ICN::RESSMALL, 0 ), norvane::Rect( area.x + 6, area.y + stoneHeight + 5 + 3, 132, 24 ) );
        }
        else {
            // A width of 0 means that the sprite is nowhere in the picture.
            EXPECT_EQ( picture.bounds( ICN::SUNMOON, 0 ).width, 0 );
            EXPECT_EQ( picture.bounds( ICN::RESSMALL, 0 ), norvane::Rect( area.x + 6, area.y + 3, 132, 24 ) );
        }

        // The date over the funds does not decide this step: medium and tall both show it, yet
        // tall goes on to the day as small does.
        window().SetState( Interface::STATUS_ARMY );
        window().NextState();
        EXPECT_EQ( window().GetState(), c.medium ? Interface::STATUS_FUNDS : Interface::STATUS_DAY );
    }
}

TEST_F( StatusTest, ClicksCycleByLayoutAndFocus )
{
    using Interface::STATUS_ARMY;
    using Interface::STATUS_DAY;
    using Interface::STATUS_FUNDS;
    struct Case
    {
        const char * name;
        int32_t height;
        FocusKind focus;
        // The first entry is the state after Reset and the others follow one click each, so four
        // entries take three clicks.
        std::vector<Interface::StatusType> states;
    };
    // 159, the lowest height of the medium layout.
    const int32_t medium = 2 * stoneHeight + 15;
    // In the medium layout the day is left with the first click and does not come back: a hero
    // alternates between funds and army, and a town without troops stays on the funds.
    const std::vector<Case> cases{
        { "small, hero", 72, FocusKind::Hero, { STATUS_DAY, STATUS_FUNDS, STATUS_ARMY, STATUS_DAY } },
        { "small, no focus", 72, FocusKind::None, { STATUS_DAY, STATUS_FUNDS, STATUS_DAY } },
        { "small, town without troops", 72, FocusKind::EmptyTown, { STATUS_DAY, STATUS_FUNDS, STATUS_DAY } },
        { "small, town with troops", 72, FocusKind::Town, { STATUS_DAY, STATUS_FUNDS, STATUS_ARMY, STATUS_DAY } },
        { "medium, hero", medium, FocusKind::Hero, { STATUS_DAY, STATUS_FUNDS, STATUS_ARMY, STATUS_FUNDS, STATUS_ARMY } },
        { "medium, town without troops", medium, FocusKind::EmptyTown, { STATUS_DAY, STATUS_FUNDS, STATUS_FUNDS } },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        setHeight( 768, c.height );
        focus( c.focus );
        window().Reset();
        // A wrong start would make each later comparison meaningless, so the test stops here.
        ASSERT_EQ( window().GetState(), c.states.front() );
        for ( size_t i = 1; i < c.states.size(); ++i ) {
            click();
            EXPECT_EQ( window().GetState(), c.states[i] ) << "after click " << i;
        }
        focus( FocusKind::None );
    }
}

TEST_F( StatusTest, AFoundResourceShowsFor2500MillisecondsAndTheMainThreadEndsIt )
{
    focus( FocusKind::Hero );
    // The state to come back to is the one held when the resource is found, here the army.
    window().SetState( Interface::STATUS_ARMY );
    window().SetResource( Resource::GEMS, 6 );
    EXPECT_EQ( window().GetState(), Interface::STATUS_RESOURCE );
    // The request names the resource by its number, 32 for gems, and then the amount, 6. The list
    // holds this entry alone, so the state change before it asked for nothing here.
    EXPECT_EQ( basic().requests(), std::vector<std::string>{ "StatusWindow::SetResource 32 6" } );

    // A focus change does not cut it short.
    window().SetState( Interface::STATUS_FUNDS );
    // The refused state is not remembered either: the display ends in the army below, not in the
    // funds.
    EXPECT_EQ( window().GetState(), Interface::STATUS_RESOURCE );

    // One millisecond short of the limit nothing is due; the next step makes it exactly 2500.
    _clock.advance( 2499 );
    EXPECT_FALSE( _timer.timer().fireDue() );
    EXPECT_FALSE( window().TimerEventProcessing() );
    _clock.advance( 1 );
    EXPECT_TRUE( _timer.timer().fireDue() );

    // The timer's call changed nothing of the window: the main thread's next poll does.
    EXPECT_EQ( window().GetState(), Interface::STATUS_RESOURCE );
    // The timer's call may run on another thread, so even the redraw request waits for the main
    // thread.
    EXPECT_EQ( basic().GetRedrawMask() & Interface::REDRAW_STATUS, 0 );
    EXPECT_TRUE( window().TimerEventProcessing() );
    EXPECT_EQ( window().GetState(), Interface::STATUS_ARMY );
    EXPECT_EQ( basic().GetRedrawMask() & Interface::REDRAW_STATUS, Interface::REDRAW_STATUS );
    EXPECT_FALSE( _timer.timer().valid() );
    // The mark is used up when it is taken, so a second poll finds nothing to end.
    EXPECT_FALSE( window().TimerEventProcessing() ) << "applied once";
}

TEST_F( StatusTest, AClickEndsTheDisplayAndTheTimerLaterChangesNothing )
{
    focus( FocusKind::Hero );
    window().SetState( Interface::STATUS_DAY );
    window().SetResource( Resource::WOOD, 5 );
    click();
    // The click leads from the resource to the army. It neither restores the day held before nor
    // moves on from the day to the funds.
    EXPECT_EQ( window().GetState(), Interface::STATUS_ARMY );

    // Drops the click's own redraw request, so the mask checked at the end can only come from the
    // timer.
    basic().Redraw();
    _clock.advance( 2500 );
    // The click left the timer running and it still fires. With no display left to end, the poll
    // has to ignore it, or it would throw the player back to the day.
    EXPECT_TRUE( _timer.timer().fireDue() );
    EXPECT_FALSE( window().TimerEventProcessing() );
    EXPECT_EQ( window().GetState(), Interface::STATUS_ARMY );
    EXPECT_EQ( basic().GetRedrawMask(), 0 );
}

TEST_F( StatusTest, ASecondResourceReturnsToTheStateBeforeTheFirst )
{
    focus( FocusKind::Hero );

    // As a hero's action does it: the first display ended before the second begins.
    window().SetState( Interface::STATUS_DAY );
    window().SetResource( Resource::WOOD, 5 );
    _clock.advance( 1000 );
    // Ends the display after 1000 of its 2500 milliseconds and restores the day at once, without
    // waiting for a poll.
    Interface::StatusWindow::ResetTimer();
    EXPECT_EQ( window().GetState(), Interface::STATUS_DAY );
    // Accepted only because no display is running any more; during one it would be ignored.
    window().SetState( Interface::STATUS_FUNDS );
    window().SetResource( Resource::ORE, 3 );
    _clock.advance( 2500 );
    EXPECT_TRUE( _timer.timer().fireDue() );
    EXPECT_TRUE( window().TimerEventProcessing() );
    EXPECT_EQ( window().GetState(), Interface::STATUS_FUNDS );

    // The first display ran out, but before the main thread took the mark a second began: the late mark of the
    // first is not taken for the second, which returns to the state before the first.
    window().SetResource( Resource::WOOD, 5 );
    _clock.advance( 2500 );
    EXPECT_TRUE( _timer.timer().fireDue() );
    // Starts while the window still shows a resource. The saved state has to stay the funds:
    // saving the current one would make the display return to itself.
    window().SetResource( Resource::ORE, 3 );
    EXPECT_FALSE( window().TimerEventProcessing() );
    EXPECT_EQ( window().GetState(), Interface::STATUS_RESOURCE );
    // The second display gets its full 2500 milliseconds, counted from its own start.
    _clock.advance( 2500 );
    EXPECT_TRUE( _timer.timer().fireDue() );
    EXPECT_TRUE( window().TimerEventProcessing() );
    EXPECT_EQ( window().GetState(), Interface::STATUS_FUNDS );
}

TEST_F( StatusTest, ResetAndResetTimerStopTheTimer )
{
    window().SetState( Interface::STATUS_FUNDS );
    window().SetResource( Resource::GOLD, 100 );
    window().Reset();
    // Reset goes to the day, not back to the funds held before the display.
    EXPECT_EQ( window().GetState(), Interface::STATUS_DAY );
    EXPECT_FALSE( _timer.timer().valid() );
    // Twice the display time, so a timer that was still running would be due.
    _clock.advance( 5000 );
    EXPECT_FALSE( _timer.timer().fireDue() );

    // Without a display running, ResetTimer asks for nothing.
    basic().Redraw();
    Interface::StatusWindow::ResetTimer();
    EXPECT_EQ( basic().GetRedrawMask(), 0 );
    EXPECT_EQ( window().GetState(), Interface::STATUS_DAY );
}

TEST_F( StatusTest, ADestroyedWindowStopsItsTimerAndALateCallReachesNoWindow )
{
    auto running = std::make_shared<bool>( false );
    void * data = nullptr;
    auto owned = std::make_unique<Interface::StatusWindow>( basic() );
    // The timer has to be in place before SetResource, which starts it and so fills in the data
    // used below.
    owned->setExpiryTimer( std::make_unique<WatchedTimer>( running, &data ) );
    owned->SetResource( Resource::CRYSTAL, 2 );
    EXPECT_TRUE( *running );
    owned.reset();
    EXPECT_FALSE( *running );

    // A call that SDL had already begun when the window went: it writes no window (the sanitizer would tell).
    EXPECT_EQ( Interface::StatusWindow::ResetResourceStatus( 2500, data ), 0u );
    EXPECT_EQ( Interface::StatusWindow::ResetResourceStatus( 2500, nullptr ), 0u );
    // The adventure screen's own window must not pick up the late call meant for the other one.
    EXPECT_FALSE( window().TimerEventProcessing() );
}

TEST_F( StatusTest, TheDateShowsTheMoonOnTheFirstDayOfAWeek )
{
    struct Case
    {
        uint32_t day;
        uint32_t week;
        uint32_t month;
        uint32_t sprite;
    };
    // On the first day of a week the frame here is (week - 1) % 4 + 1, so week 5 gives 4 % 4 + 1 =
    // 1 and week 3 gives 3. The very first day is the exception and shows frame 0, as the days
    // within a week do.
    const Case cases[] = { { 1, 1, 1, 0 }, { 29, 5, 2, 1 }, { 15, 3, 1, 3 }, { 22, 4, 1, 4 },
                           { 2, 1, 1, 0 }, { 7, 1, 1, 0 },  { 16, 3, 1, 0 } };
    for ( const bool evil : { false, true } ) {
        Settings::Get().SetEvilInterface( evil );
        for ( const Case & c : cases ) {
            world.SetCalendar( c.day, c.week, c.month );
            redraw();
            const kit::DecodedPicture picture( norvane::Display::instance() );
            // The whole list is compared, so a second frame drawn beside the right one fails too.
            // The evil interface changes the sheet but not the frame.
            EXPECT_EQ( picture.framesOf( evil ? ICN::SUNMOONE : ICN::SUNMOON ), std::vector<uint32_t>{ c.sprite } )
                << "day " << c.day << ", week " << c.week << ", month " << c.month;
            EXPECT_FALSE( picture.framesOf( evil ? ICN::STONBAKE : ICN::STONBACK ).empty() );
        }
    }
}

TEST_F( StatusTest, ResourcesShowInTheShortFormAndGoldInFull )
{
    // Two amounts that read the same in the short form draw the same picture; amounts in full never do.
    struct Case
    {
        int resource;
        int32_t first;
        int32_t second;
        bool same;
    };
    // 1500 and 1999 look alike, but 1000 and 1001 do not, so 1000 itself is still written in full.
    // The gems show that millions are shortened as well: counted in thousands, 2500 and 2999 would
    // differ. For gold a difference of one is visible even in the millions.
    const Case cases[] = { { Resource::WOOD, 999, 1000, false },
                           { Resource::WOOD, 1500, 1999, true },
                           { Resource::WOOD, 1000, 1001, false },
                           { Resource::GEMS, 2500000, 2999999, true },
                           { Resource::GOLD, 2500000, 2500001, false } };
    const auto render = []( const int resource, const int32_t amount ) {
        Kingdom & kingdom = world.GetKingdom( Color::BLUE );
        // Funds are added rather than set, so the change is the difference to the present amount,
        // negative when the kingdom has more.
        Funds change;
        *change.GetPtr( resource ) = amount - kingdom.GetFunds().Get( resource );
        kingdom.AddFundsResource( change );
        EXPECT_EQ( kingdom.GetFunds().Get( resource ), amount );
        window().SetState( Interface::STATUS_FUNDS );
        redraw();
        const norvane::Display & display = norvane::Display::instance();
        // A copy, one byte per pixel, because the next call draws over the display.
        return std::vector<uint8_t>( display.image(), display.image() + display.width() * display.height() );
    };
    for ( const Case & c : cases ) {
        // Amounts of other resources left by earlier cases are the same in both pictures, so only
        // the tested amount can make a difference. Each call sets its own amount, so it does not
        // matter which runs first.
        EXPECT_EQ( render( c.resource, c.first ) == render( c.resource, c.second ), c.same ) << c.first << " and " << c.second;
    }
}

TEST_F( StatusTest, TheHourglassSandWrapsEveryTenStepsAndOnlyPlayersHaveACrest )
{
    Settings::Get().SetAIMoveSpeed( 0 );
    struct Case
    {
        int colour;
        uint32_t step;
        // -1: no crest and no sand.
        int crest;
        uint32_t sand;
    };
    // The sand frame is step % 10 + 1: steps 0 and 10 give 1, step 7 gives 8 and step 19 gives 10.
    const Case cases[] = { { Color::BLUE, 0, 0, 1 },
                           { Color::BLUE, 10, 0, 1 },
                           { Color::RED, 7, 2, 8 },
                           { Color::PURPLE, 19, 5, 10 },
                           { Color::NONE, 3, -1, 0 } };
    const norvane::Rect & area = window().GetArea();
    // The hourglass, 44 by 60, is centred in the window of 144 by 72: 50 pixels from its left edge
    // and 6 from its top.
    const int32_t hx = area.x + ( 144 - 44 ) / 2;
    const int32_t hy = area.y + ( 72 - 60 ) / 2;
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.step );
        Settings::Get().GetPlayers().setCurrentColor( c.colour );
        window().SetState( Interface::STATUS_AITURN );
        // Hands over the step; the redraw after it starts from a cleared display, so only the sand
        // of this step is in the picture.
        window().RedrawTurnProgress( c.step );
        redraw();
        const kit::DecodedPicture picture( norvane::Display::instance() );
        EXPECT_EQ( picture.bounds( ICN::HOURGLAS, 0 ).x, hx );
        // Has to come before the casts below, where -1 would turn into a huge frame number.
        // Without a crest the hourglass itself is the only frame drawn from its sheet.
        if ( c.crest < 0 ) {
            EXPECT_TRUE( picture.framesOf( ICN::BRCREST ).empty() );
            EXPECT_EQ( picture.framesOf( ICN::HOURGLAS ), std::vector<uint32_t>{ 0 } );
            continue;
        }
        EXPECT_EQ( picture.bounds( ICN::BRCREST, static_cast<uint32_t>( c.crest ) ), norvane::Rect( hx + 2, hy + 2, 16, 16 ) );
        const norvane::Rect sand = picture.bounds( ICN::HOURGLAS, c.sand );
        const int32_t sx = static_cast<int32_t>( c.sand % 3 );
        const int32_t sy = 20 + static_cast<int32_t>( c.sand );
        // Position and size depend on the frame, so a wrong one cannot pass. For frame 8 in the
        // window at 480, 392 the sand is at 561, 428 and measures 10 by 14.
        EXPECT_EQ( sand, norvane::Rect( hx + 44 - 10 - sx - 1, hy + 2 + sy, 10, 6 + static_cast<int32_t>( c.sand ) ) );
    }
}

TEST_F( StatusTest, HiddenWithoutTheStatusOptionNothingIsDrawn )
{
    Settings::Get().SetHideInterface( true );
    Settings::Get().SetShowStatus( false );
    window().SetPos( 100, 100 );
    norvane::Display & display = norvane::Display::instance();
    display.fill( 0 );
    window().SetState( Interface::STATUS_DAY );
    window().Redraw();
    // The drawing of the computers' turns is called on its own, so it has to respect the option as
    // well.
    window().DrawAITurns();
    EXPECT_TRUE(
        std::all_of( display.image(), display.image() + display.width() * display.height(), []( const uint8_t c ) { return c == 0; } ) );
    // TearDown does not restore this option. The check above lets the test go on after a failure,
    // so this line is reached either way.
    Settings::Get().SetShowStatus( true );
}

TEST_F( StatusTest, Gallery )
{
    std::filesystem::create_directories( NORVANE_GALLERY_DIR );
    kit::GamePaletteGuard palette;
    // A town with troops gives the army shot something to show.
    focus( FocusKind::Town );
    struct Shot
    {
        const char * name;
        int32_t height;
        Interface::StatusType state;
        bool evil;
    };
    // 184 lies in the medium range of 159 to 230, and 232 is just inside the tall one.
    const Shot shots[] = {
        { "small_day", 72, Interface::STATUS_DAY, false },        { "small_funds", 72, Interface::STATUS_FUNDS, false },
        { "small_army", 72, Interface::STATUS_ARMY, false },      { "small_resource", 72, Interface::STATUS_RESOURCE, false },
        { "small_ai_turn", 72, Interface::STATUS_AITURN, false }, { "medium_funds", 184, Interface::STATUS_FUNDS, false },
        { "tall_day", 232, Interface::STATUS_DAY, false },        { "tall_day_evil", 232, Interface::STATUS_DAY, true }
    };
    for ( const Shot & shot : shots ) {
        Settings::Get().SetEvilInterface( shot.evil );
        setHeight( 768, shot.height );
        // Needed between shots: the resource shot leaves its display running, and the state of the
        // shot after it would be refused.
        window().Reset();
        if ( shot.state == Interface::STATUS_RESOURCE ) {
            // The resource state needs a resource and an amount to draw, which SetState does not
            // take.
            window().SetResource( Resource::GEMS, 6 );
        }
        else {
            window().SetState( shot.state );
        }
        redraw();
        const norvane::Rect & area = window().GetArea();
        // Only the window's own area is saved, 144 pixels wide and as high as the shot asks for.
        norvane::Image picture( area.width, area.height );
        norvane::Copy( norvane::Display::instance(), area.x, area.y, picture, 0, 0, area.width, area.height );
        EXPECT_TRUE( norvane::Save( picture, std::string( NORVANE_GALLERY_DIR ) + "/status_" + shot.name + ".png" ) );
    }
}
