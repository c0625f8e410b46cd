// The unit action animations on the real battle screen: walking and flying paced by the
// records' speeds, blows and shots with their missiles, winces and deaths, where effects
// go over a unit, and the log lines of each action. Every presented frame is recorded by
// a hook on the display with the animation clock's time, the watched unit's state and the
// battle surface, which the kit's decoder reads back. Time is a clock the test moves.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg_async.h"
#include "agg_image.h"
#include "audio.h"
#include "battle_animation.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_command.h"
#include "battle_scene.h"
#include "battle_troop.h"
#include "bin_info.h"
#include "color_cycling.h"
#include "cursor.h"
#include "game_delays.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "image_tool.h"
#include "kit_battle_scene_setup.h"
#include "m82.h"
#include "kit_battle.h"
#include "kit_battle_action_sheets.h"
#include "kit_clock.h"
#include "kit_dataset.h"
#include "kit_element_sheets.h"
#include "kit_frm.h"
#include "kit_hero.h"
#include "kit_image.h"
#include "kit_icn_modified.h"
#include "kit_m82.h"
#include "kit_map_sheets.h"
#include "kit_monster_records.h"
#include "kit_screen.h"
#include "kit_sound.h"
#include "kit_widget_sheets.h"
#include "monster.h"
#include "monster_info.h"
#include "race.h"
#include "screen.h"
#include "screen_effects.h"
#include "settings.h"
#include "spell.h"
#include "tools.h"

namespace {
    using Battle::BattleScreen;

    // The walk test expects one cell to take 450 ms plain, 292 ms hasted and 675 ms slowed. That
    // is 0.65 and 1.5 times this value, with 292.5 cut down to 292, so changing it means working
    // those numbers out again.
    constexpr uint32_t wolfMoveSpeed = 450;
    // For a flier this is the time of one wing cycle, not of one cell. The flight test expects 500
    // ms plain, 400 hasted and 600 slowed, a narrower spread than a walker gets.
    constexpr uint32_t griffinMoveSpeed = 500;
    // The step length along the flight line: the flight test passes the same constant to
    // GetEuclideanLine to work out which points the griffins must pass.
    constexpr uint32_t griffinFlightSpeed = 100;

    // Everything but the speed stays as the numbered record has it, so the wolves' frame sequences
    // are the kit's and only the pace is this program's own.
    kit::FrmRecord wolfRecord()
    {
        kit::FrmRecord record = kit::numberedFrmRecord();
        record.moveSpeed = wolfMoveSpeed;
        return record;
    }

    kit::FrmRecord griffinRecord()
    {
        kit::FrmRecord record = kit::numberedFrmRecord();
        record.moveSpeed = griffinMoveSpeed;
        record.flightSpeed = griffinFlightSpeed;
        return record;
    }

    // The field's sheets and the records of the monsters these tests animate. The program keeps the first valid
    // record it reads, so the Peasant and the Archer take the data set's own, and the others records that no other
    // test of the program serves.
    std::vector<kit::AggEntry> actionEntries()
    {
        // A copy that the function extends, so the kit's own list keeps its contents. The fixture
        // hands the result to its data set before any test body runs.
        std::vector<kit::AggEntry> entries = kit::datasetWidgetEntries();
        const std::vector<kit::AggEntry> & sheets = kit::datasetMapSheetEntries();
        entries.insert( entries.end(), sheets.begin(), sheets.end() );
        // The rainbow of good luck.
        for ( kit::AggEntry & entry : kit::datasetElementEntries() ) {
            entries.push_back( std::move( entry ) );
        }
        // The entry name comes from Bin_Info, the same place the program takes it from, so a
        // record is found under its monster without spelling a file name here.
        entries.push_back( { Bin_Info::GetFilename( Monster::PEASANT ), kit::frmBytes( kit::datasetPeasantRecord() ) } );
        entries.push_back( { Bin_Info::GetFilename( Monster::ARCHER ), kit::frmBytes( kit::datasetArcherRecord() ) } );
        entries.push_back( { Bin_Info::GetFilename( Monster::WOLF ), kit::frmBytes( wolfRecord() ) } );
        entries.push_back( { Bin_Info::GetFilename( Monster::GRIFFIN ), kit::frmBytes( griffinRecord() ) } );
        entries.push_back( { Bin_Info::GetFilename( Monster::CYCLOPS ), kit::frmBytes( kit::numberedFrmRecord() ) } );
        return entries;
    }

    // What the display showed at one presentation.
    struct PresentedFrame
    {
        // Read straight from the test's time variable, in milliseconds. The state and frame below
        // stay 0 when no unit is watched.
        uint64_t time{ 0 };
        int state{ 0 };
        int frame{ 0 };
        // The unit pointers are kept for comparing only. They outlive neither the battle nor the
        // unit, so a test must finish with its frames while the battle still stands.
        const Battle::Unit * walking{ nullptr };
        const Battle::Unit * flying{ nullptr };
        norvane::Point moveTarget;
        norvane::Point flightStart;
        norvane::Image surface;
        // Kept only when the recorder asks for it: most tests look at the field alone.
        norvane::Image display;
    };

    // The recorder owns nothing but the frames. Screen, unit and clock are borrowed and must stay
    // alive from record() until stopRecording().
    struct FrameRecorder
    {
        BattleScreen * screen{ nullptr };
        const Battle::Unit * watched{ nullptr };
        const uint64_t * clock{ nullptr };
        bool keepDisplay{ false };
        std::vector<PresentedFrame> frames;
    };

    // The display's hook takes no arguments, so it finds its recorder through this pointer. It
    // points into the running fixture and has to be null again before that fixture is destroyed.
    FrameRecorder * activeRecorder = nullptr;

    // The waits of the screen effects, in place of sleeping them.
    std::vector<uint32_t> * effectWaits = nullptr;

    // Takes the place of the real wait through setEffectDelay, so a fade runs without sleeping and
    // its timing can be checked from the list. With no list set, the wait is simply dropped.
    void recordEffectWait( const uint32_t ms )
    {
        if ( effectWaits != nullptr ) {
            effectWaits->push_back( ms );
        }
    }

    // Runs on each presentation while subscribed and copies out what the tests look at later,
    // because the screen goes on drawing over the same surface and changing the same focus.
    void recordPresentedFrame()
    {
        FrameRecorder * recorder = activeRecorder;
        if ( recorder == nullptr || recorder->screen == nullptr ) {
            return;
        }
        PresentedFrame shown;
        // Taken from the variable and not through the animation clock: a reading of that clock
        // moves it on, so recording would otherwise change the very timing being measured.
        shown.time = *recorder->clock;
        if ( recorder->watched != nullptr ) {
            shown.state = recorder->watched->GetAnimationState();
            shown.frame = recorder->watched->GetFrame();
        }
        // The focus is read at the moment of presentation. Once an action is over its pointers are
        // null again, as expectAllClear checks, so this is the time to learn who was walking or
        // flying.
        const BattleScreen::SceneFocus & focus = recorder->screen->focus();
        shown.walking = focus.walkingUnit;
        shown.flying = focus.flyingUnit;
        shown.moveTarget = focus.moveTarget;
        shown.flightStart = focus.flightStart;
        shown.surface = recorder->screen->battleSurface();
        if ( recorder->keepDisplay ) {
            const norvane::Display & display = norvane::Display::instance();
            // A plain image of the display's size, filled by Copy, holds the pixels apart from the
            // display, which the next step of a fade changes in place.
            shown.display = norvane::Image( display.width(), display.height() );
            norvane::Copy( display, shown.display );
        }
        // Moved, since each frame carries at least one whole picture and long animations record
        // many of them.
        recorder->frames.push_back( std::move( shown ) );
    }

    // The fixture sets up the session, the data set and a hand-moved clock, and lends each test a
    // recorder. The usual order in a test is: build a shown battle, fetch screen(), record(), run
    // one action, stopRecording(), then check frames().
    class BattleAnimUnitsTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // A failure here skips the test body, but TearDown still runs. It then works from the
            // defaults: an empty _options and a _speed of 4.
            ASSERT_TRUE( _session.isReady() );
            // An idle presentation of the colour cycling on a slow machine would come between the recorded frames.
            norvane::pauseColorCycling();
            // Held in an optional so that its life can begin after the session is known to be
            // ready and end in TearDown before the battle speed is put back.
            _options.emplace();
            Settings & settings = Settings::Get();
            // The speed lives in settings shared by the whole program, so it is saved before the
            // tests' fixed speed of 4 replaces it.
            _speed = settings.BattleSpeed();
            settings.SetBattleSpeed( 4 );
            // Every reading of the animation clock moves it on by a millisecond, so loops always end.
            Game::setDelayClock( [this]() { return _now += _step; } );
            // Comes after the change of clock, here as in TearDown, so that the delays start
            // afresh on the clock they will be read against.
            Game::AnimateDelaysInitialize();
        }

        void TearDown() override
        {
            // Comes first because a failed assertion can leave a test between record() and
            // stopRecording(). The hook would then stay on the display and point into a fixture
            // about to be destroyed.
            stopRecording();
            _options.reset();
            // The settings windows of other tests show the speed too.
            Settings::Get().SetBattleSpeed( _speed );
            // The clock set in SetUp captures this fixture, so it must be taken away before the
            // fixture goes.
            Game::setDelayClock( {} );
            Game::AnimateDelaysInitialize();
        }

        // The arena reaches its interface through a static call, so this gives the screen of the
        // battle now standing. Call it after building a battle with shown(), and drop the
        // reference when that battle ends.
        static BattleScreen & screen()
        {
            auto * shown = dynamic_cast<BattleScreen *>( Battle::Arena::GetInterface() );
            EXPECT_NE( shown, nullptr );
            return *shown;
        }

        // Starts a fresh recording. Pass the unit whose animation state matters, or null when only
        // the picture counts; keepDisplay adds a copy of the whole display to each frame and is
        // worth its cost only where the area around the field matters.
        void record( BattleScreen & shown, const Battle::Unit * watched, const bool keepDisplay = false )
        {
            _recorder.screen = &shown;
            _recorder.keepDisplay = keepDisplay;
            _recorder.watched = watched;
            _recorder.clock = &_now;
            // This empties the earlier recording, so any reference taken from frames() must no
            // longer be used once record() is called again.
            _recorder.frames.clear();
            activeRecorder = &_recorder;
            // Subscribed last, when the recorder is filled in and activeRecorder points to it, so
            // that the first presentation already finds everything it reads.
            norvane::Display::instance().subscribe( nullptr, &recordPresentedFrame );
        }

        // Takes the hook off before clearing the pointer. The frames stay readable afterwards, and
        // a second call, such as the one TearDown makes, only repeats the same resets.
        void stopRecording()
        {
            norvane::Display::instance().subscribe( nullptr, nullptr );
            activeRecorder = nullptr;
        }

        const std::vector<PresentedFrame> & frames() const { return _recorder.frames; }

        // Returns a reference into the log itself, so compare it at once: a further log line can
        // move the stored strings. Before anything is logged it gives an empty text.
        static const std::string & lastLogLine( BattleScreen & shown )
        {
            // Static, so that the reference returned for an empty log refers to something that
            // outlasts the call.
            static const std::string none;
            const std::vector<std::string> & lines = shown.statusLog().messages();
            return lines.empty() ? none : lines.back();
        }

        // Each action borrows the unit, or a sprite, for drawing and must let go of it at its end.
        // A pointer left behind would make the next redraw treat the unit as still moving.
        static void expectAllClear( const BattleScreen & shown )
        {
            EXPECT_EQ( shown.focus().walkingUnit, nullptr );
            EXPECT_EQ( shown.focus().flyingUnit, nullptr );
            EXPECT_EQ( shown.focus().actingUnitSprite, nullptr );
        }

        // The order of the members matters: they are built from the top down and destroyed from
        // the bottom up, so the data set stands inside the session and _options, declared after
        // both, goes before them.
        kit::VideoSession _session;
        kit::ManualClock _clock;
        kit::SheetDataSet _sheets{ actionEntries() };
        // Milliseconds. The first reading with a step of 1 returns 1001, as the clock adds the
        // step before it answers.
        uint64_t _now{ 1000 };
        // How far one reading moves the clock. A test that has to wait out a long bound raises it
        // to 15 to get there in fewer passes; pace measurements need it at 1.
        uint64_t _step{ 1 };
        FrameRecorder _recorder;
        std::optional<kit::BattleSceneOptions> _options;
        int _speed{ 4 };
    };

    std::string actionGalleryFolder()
    {
        // The folder can be chosen from outside. A variable that is set but empty counts as not
        // set, and the pictures go to a gallery folder under the working directory.
        const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
        if ( folder != nullptr && folder[0] != '\0' ) {
            return folder;
        }
        return ( std::filesystem::current_path() / "gallery" ).string();
    }
} // namespace

// Walks two cells and measures from the end of the first to the end of the second, so whatever the
// action spends before the first step does not enter the measured time.
TEST_F( BattleAnimUnitsTest, EachCellOfAWalkPlaysTheWholeCycleInTheFrameTimeOfTheUnitsPace )
{
    struct Case
    {
        const char * name;
        uint32_t modes;
        uint32_t cellTime;
    };
    for ( const Case & test : { Case{ "plain", 0, 450 }, Case{ "hasted", Battle::SPELL_HASTE, 292 }, Case{ "slowed", Battle::SPELL_SLOW, 675 } } ) {
        SCOPED_TRACE( test.name );
        // A new battle for each case, so the modes of one case do not reach the next and the log
        // line checked below is this walk's own.
        const auto battle = kit::BattleBuilder().attacker( Monster::WOLF, 5, 23 ).defender( Monster::PEASANT, 5, 87 ).shown().build();
        BattleScreen & shown = screen();
        Battle::Unit & wolves = battle->attacker( 0 );
        wolves.SetModes( test.modes );
        // The number of frames in the walking sequence. It is the unit for all that follows:
        // frames per cell, the rounding of the time and the slack.
        const uint32_t cycle = wolves.GetAnimation().getAnimationVector( Monster_Info::ANIM_MOVE ).size();
        // With a single frame the check could not tell a whole cycle per cell from one picture per
        // cell.
        ASSERT_GT( cycle, 1u );

        record( shown, &wolves );
        shown.RedrawActionMove( wolves, { 24, 25 } );
        stopRecording();

        // Every frame of the cycle once per cell, the last one of each cell at the end of its share of time.
        std::vector<uint64_t> cellEnds;
        uint32_t walkingFrames = 0;
        for ( const PresentedFrame & shownFrame : frames() ) {
            // Frames shown before or after the steps, with the wolves standing, belong to no cell
            // and would upset the count.
            if ( shownFrame.state != Monster_Info::ANIM_MOVE ) {
                continue;
            }
            ++walkingFrames;
            EXPECT_EQ( shownFrame.walking, &wolves );
            // Counts through the cycle: if it had 4 frames, the 4th and the 8th walking frame
            // would end the two cells.
            if ( walkingFrames % cycle == 0 ) {
                cellEnds.push_back( shownFrame.time );
            }
        }
        // Exactly two cycles for two cells, so a frame shown twice or left out fails here, before
        // the times are compared.
        ASSERT_EQ( walkingFrames, 2 * cycle );
        ASSERT_EQ( cellEnds.size(), 2u );
        // The cell's time is shared out in whole milliseconds per frame, so the remainder is lost.
        // With 4 frames, 450 ms would give 112 each and 448 for the cell.
        const uint64_t paced = cycle * ( test.cellTime / cycle );
        // Each pass reads the clock a few times; the slack is far below the difference between the paces.
        EXPECT_GE( cellEnds[1] - cellEnds[0], paced );
        // The slack is 20 ms per frame. With 4 frames the plain walk would have to stay under 528
        // ms, well short of the 672 ms of a slowed one.
        EXPECT_LT( cellEnds[1] - cellEnds[0], paced + 20 * cycle );

        EXPECT_EQ( wolves.GetHeadIndex(), 25 );
        EXPECT_EQ( wolves.GetAnimationState(), Monster_Info::ANIM_STAND );
        // One line for the whole walk, naming the first and the last head cell and not the cell
        // between.
        EXPECT_EQ( lastLogLine( shown ), "Moved Wolves: 23, 25" );
        EXPECT_EQ( shown.status().upperLine().text(), "Moved Wolves: 23, 25" );
        expectAllClear( shown );
    }
}

// A diagonal step changes the height as well, so this test reads from the pictures how far down
// the sprite stands at each frame and compares that with its place in the step.
TEST_F( BattleAnimUnitsTest, AWalkerGoesDownItsDiagonalStepFrameByFrame )
{
    const auto battle = kit::BattleBuilder().attacker( Monster::WOLF, 5, 23 ).defender( Monster::PEASANT, 5, 87 ).shown().build();
    BattleScreen & shown = screen();
    Battle::Unit & wolves = battle->attacker( 0 );
    const int32_t below = Battle::Board::GetIndexDirection( 23, Battle::BOTTOM_RIGHT );
    // The height between the two rows in pixels, taken from the board so that the test does not
    // depend on the cell size.
    const int32_t drop = Battle::Board::GetCell( below )->GetPos().y - Battle::Board::GetCell( 23 )->GetPos().y;
    ASSERT_GT( drop, 0 );
    const norvane::Rect start = wolves.GetRectPosition();
    const std::vector<int> step = wolves.GetAnimation().getAnimationVector( Monster_Info::ANIM_MOVE );
    // With more than two frames at least one lies between the first and the last, so a unit that
    // jumps straight to its target would be noticed.
    ASSERT_GT( step.size(), 2u );

    record( shown, &wolves );
    shown.RedrawActionMove( wolves, { below } );
    stopRecording();

    // Where each walking frame stands, less the frame's own offset: the share of the way down its place in the step says.
    std::vector<int32_t> expected;
    std::vector<int32_t> drawn;
    for ( const PresentedFrame & f : frames() ) {
        if ( f.state != Monster_Info::ANIM_MOVE ) {
            continue;
        }
        // The first place where the frame occurs in the sequence is taken as its place in the
        // step, which needs the frames of the sequence to differ from one another.
        const auto at = std::find( step.begin(), step.end(), f.frame );
        ASSERT_NE( at, step.end() );
        const int32_t k = static_cast<int32_t>( at - step.begin() );
        const norvane::Rect bounds = kit::DecodedPicture( f.surface ).bounds( ICN::WOLF, static_cast<uint32_t>( f.frame ) );
        ASSERT_GT( bounds.height, 0 ) << "frame " << f.frame;
        // Sprites of one animation have different heights above the ground. Taking off the frame's
        // own offset leaves only the movement of the unit.
        const int32_t offsetY = norvane::AGG::GetICN( ICN::WOLF, static_cast<uint32_t>( f.frame ) ).y();
        // A unit's ground line lies 9 pixels above the bottom of its rectangle. What remains is
        // the way down from the ground line of the starting cell, 0 on the first frame.
        drawn.push_back( bounds.y - offsetY - ( start.y + start.height - 9 ) );
        // Multiplied before dividing, so that little is lost to rounding. A drop of 42 over 6
        // frames would give 0, 7, 14, 21, 28 and 35; the last frame stops short of the full drop
        // and the standing unit makes up the rest.
        expected.push_back( drop * k / static_cast<int32_t>( step.size() ) );
    }
    // Two empty lists would compare equal, so the test first makes sure that walking frames were
    // seen at all.
    ASSERT_FALSE( drawn.empty() );
    EXPECT_EQ( drawn, expected );
    EXPECT_GT( drawn.back(), drop / 2 );
    EXPECT_EQ( wolves.GetHeadIndex(), below );
}

// A wide unit holds a head and a tail cell. Ordered onto its own tail it covers the same two cells
// as before, so the only thing to change is its direction.
TEST_F( BattleAnimUnitsTest, AWideUnitSteppingOntoItsTailOnlyTurnsAbout )
{
    const auto battle = kit::BattleBuilder().attacker( Monster::WOLF, 5, 23 ).defender( Monster::PEASANT, 5, 87 ).shown().build();
    BattleScreen & shown = screen();
    Battle::Unit & wolves = battle->attacker( 0 );
    ASSERT_TRUE( wolves.isWide() );
    // Facing and tail are read before the move, because the move exchanges both.
    const bool facing = wolves.isReflect();
    const int32_t tail = wolves.GetTailIndex();

    record( shown, &wolves );
    shown.RedrawActionMove( wolves, { tail } );
    stopRecording();

    // Head and tail trade places; the unit keeps its two cells.
    EXPECT_NE( wolves.isReflect(), facing );
    EXPECT_EQ( wolves.GetHeadIndex(), tail );
    EXPECT_EQ( wolves.GetTailIndex(), 23 );
    // Looks for the walking state only. It holds for an empty recording too, so the turn may be
    // shown or not, as long as no step is played.
    EXPECT_TRUE( std::none_of( frames().begin(), frames().end(), []( const PresentedFrame & f ) { return f.state == Monster_Info::ANIM_MOVE; } ) );
    EXPECT_EQ( wolves.GetAnimationState(), Monster_Info::ANIM_STAND );
    expectAllClear( shown );
}

// A path can hold an index that is no cell. The walk must pass over it and still reach the cells
// that follow.
TEST_F( BattleAnimUnitsTest, AWalkSkipsACellOffTheBoard )
{
    const auto battle = kit::BattleBuilder().attacker( Monster::WOLF, 5, 23 ).defender( Monster::PEASANT, 5, 87 ).shown().build();
    BattleScreen & shown = screen();
    Battle::Unit & wolves = battle->attacker( 0 );

    // The bad index stands between two good ones, so the end on 25 shows that the walk went on
    // after it and did not merely stop before it.
    shown.RedrawActionMove( wolves, { 24, 500, 25 } );

    EXPECT_EQ( wolves.GetHeadIndex(), 25 );
    EXPECT_EQ( lastLogLine( shown ), "Moved Wolves: 23, 25" );
    expectAllClear( shown );
}

// Works out the flight line in the same way as the screen and checks each phase against it:
// take-off on the first point, one wing cycle on each further point, landing on the destination.
TEST_F( BattleAnimUnitsTest, AFlightTakesOffFliesTheLineAtItsPaceAndLands )
{
    struct Case
    {
        const char * name;
        uint32_t modes;
        uint32_t frameTime;
    };
    for ( const Case & test : { Case{ "plain", 0, 500 }, Case{ "hasted", Battle::SPELL_HASTE, 400 }, Case{ "slowed", Battle::SPELL_SLOW, 600 } } ) {
        SCOPED_TRACE( test.name );
        const auto battle = kit::BattleBuilder().attacker( Monster::GRIFFIN, 5, 12 ).defender( Monster::PEASANT, 5, 87 ).shown().build();
        BattleScreen & shown = screen();
        Battle::Unit & griffins = battle->attacker( 0 );
        ASSERT_TRUE( griffins.isFlying() );
        griffins.SetModes( test.modes );
        // Read before the action: afterwards the rectangle belongs to the destination.
        const norvane::Rect start = griffins.GetRectPosition();
        // The position holds head and tail together, so for a wide unit it settles which two cells
        // are taken with the head going to cell 57.
        const Battle::Position destination = Battle::Position::GetPositionWhenMoved( griffins, 57 );
        ASSERT_NE( destination.GetHead(), nullptr );
        norvane::Point to{ destination.GetHead()->GetPos().x, destination.GetHead()->GetPos().y };
        if ( griffins.isWide() && start.x < to.x ) {
            // The line joins left upper corners. A wide unit flying to the right has its tail on
            // the left of its head, so its corner lies 44 pixels left of the head's cell.
            to.x -= 44;
        }
        // The points are griffinFlightSpeed apart, with the start as the first of them. That one
        // serves the take-off and is left out of the expected flight below.
        const std::vector<norvane::Point> line = norvane::GetEuclideanLine( { start.x, start.y }, to, griffinFlightSpeed );
        // At least two points must follow the start, as the pace is measured between the ends of
        // two wing cycles.
        ASSERT_GT( line.size(), 2u );
        const uint32_t wings = griffins.GetAnimation().getAnimationVector( Monster_Info::ANIM_MOVE ).size();

        record( shown, &griffins );
        shown.RedrawActionFly( griffins, destination );
        stopRecording();

        // Take-off on the spot, then the points of the line one wing cycle each, then the landing on the cell.
        std::vector<norvane::Point> flown;
        std::vector<uint64_t> stepEnds;
        bool tookOff = false;
        bool landed = false;
        for ( const PresentedFrame & f : frames() ) {
            // Tested before the walking pointer, because the take-off also shows the griffins as
            // the walking unit and would otherwise be taken for the landing.
            if ( f.state == Monster_Info::ANIM_TAKEOFF ) {
                tookOff = true;
                EXPECT_EQ( f.walking, &griffins );
                EXPECT_EQ( f.moveTarget, line.front() );
            }
            else if ( f.flying == &griffins ) {
                // A whole wing cycle is shown on one point, so the same target comes up in many
                // frames running. Only a change of target adds a point.
                if ( flown.empty() || !( flown.back() == f.moveTarget ) ) {
                    flown.push_back( f.moveTarget );
                }
                // The last frame of the wing sequence marks the end of a step, as the last walking
                // frame marks the end of a cell for a walker.
                if ( f.frame == griffins.GetAnimation().getAnimationVector( Monster_Info::ANIM_MOVE ).back() ) {
                    stepEnds.push_back( f.time );
                }
            }
            else if ( f.walking == &griffins && tookOff ) {
                // A walking unit after the take-off is the landing. Without the flag, a frame
                // shown before the take-off would count as one.
                landed = true;
                EXPECT_EQ( f.moveTarget, to );
            }
        }
        EXPECT_TRUE( tookOff );
        EXPECT_TRUE( landed );
        // Compares every point in order, so a point skipped, added or taken out of turn fails, not
        // just a wrong end.
        EXPECT_EQ( flown, std::vector<norvane::Point>( line.begin() + 1, line.end() ) );
        ASSERT_GE( stepEnds.size(), 2u );
        // Rounded as for the walk: the time is split over the wing frames in whole milliseconds.
        // With 6 frames, 500 ms would give 83 each and 498 for the cycle.
        const uint64_t paced = wings * ( test.frameTime / wings );
        EXPECT_GE( stepEnds[1] - stepEnds[0], paced );
        EXPECT_LT( stepEnds[1] - stepEnds[0], paced + 20 * wings );

        EXPECT_EQ( griffins.GetHeadIndex(), 57 );
        EXPECT_EQ( griffins.GetAnimationState(), Monster_Info::ANIM_STAND );
        EXPECT_EQ( lastLogLine( shown ), "Moved Griffins: 12, 57" );
        expectAllClear( shown );
    }
}

// There is no line to fly when start and end are the same, so the call must return before it draws
// or logs anything.
TEST_F( BattleAnimUnitsTest, AFlightToTheCellTheUnitHoldsDoesNothing )
{
    const auto battle = kit::BattleBuilder().attacker( Monster::GRIFFIN, 5, 12 ).defender( Monster::PEASANT, 5, 87 ).shown().build();
    BattleScreen & shown = screen();
    Battle::Unit & griffins = battle->attacker( 0 );
    // The battle may have logged something already, so the test compares the count before and
    // after and does not expect an empty log.
    const size_t logged = shown.statusLog().messages().size();

    record( shown, &griffins );
    shown.RedrawActionFly( griffins, griffins.GetPosition() );
    stopRecording();

    EXPECT_TRUE( frames().empty() );
    EXPECT_EQ( shown.statusLog().messages().size(), logged );
}

// Part one of an attack chooses the animation from where the two units stand. Each case sets
// archer and target down afresh and compares the state the archer is left in, and whether an arrow
// was seen.
TEST_F( BattleAnimUnitsTest, AnArcherShootsByTheAngleExceptAlongItsRowAndFightsInMeleeWhenBlocked )
{
    struct Case
    {
        const char * name;
        int32_t archerCell;
        int32_t targetCell;
        int state;
        bool missile;
    };
    const Case cases[] = {
        // Same row: level, whatever the offsets make of the angle.
        { "along the row", 44, 52, Monster_Info::ANIM_SHOOT_FRONT, true },
        // Far below and close: a steep shot down.
        { "steeply down", 11, 89, Monster_Info::ANIM_SHOOT_DOWN, true },
        { "steeply up", 89, 11, Monster_Info::ANIM_SHOOT_UP, true },
        // Next to an enemy: a blow, no missile.
        { "in hand", 44, 45, Monster_Info::ANIM_ATTACK_FRONT, false },
    };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( test.name );
        const auto battle
            = kit::BattleBuilder().attacker( Monster::ARCHER, 5, test.archerCell ).defender( Monster::PEASANT, 5, test.targetCell ).shown().build();
        BattleScreen & shown = screen();
        Battle::Unit & archers = battle->attacker( 0 );
        Battle::Unit & peasants = battle->defender( 0 );
        // The target carries no damage, so part two has only the return of the blow or shot to
        // show for the archer and no deaths to play.
        Battle::TargetsInfo targets{ Battle::TargetInfo( &peasants ) };

        record( shown, &archers );
        shown.RedrawActionAttackPart1( archers, peasants, targets );
        stopRecording();

        // Part one leaves the attacker on its blow or shot.
        EXPECT_EQ( archers.GetAnimationState(), test.state );
        // The last frame of the blow is held so that part two can play the return from there.
        EXPECT_TRUE( archers.isFinishAnimFrame() );
        bool missileSeen = false;
        for ( const PresentedFrame & f : frames() ) {
            // The arrow need show in one frame only. For the archer fighting hand to hand it must
            // be missing from all of them.
            if ( !kit::DecodedPicture( f.surface ).framesOf( ICN::ARCH_MSL ).empty() ) {
                missileSeen = true;
            }
        }
        EXPECT_EQ( missileSeen, test.missile );
        if ( test.state == Monster_Info::ANIM_SHOOT_FRONT ) {
            // The level frame of the record's angles 90, 45, 0, -45, -90.
            const std::vector<uint32_t> drawn = kit::DecodedPicture( frames().back().surface ).framesOf( ICN::ARCH_MSL );
            EXPECT_EQ( drawn, std::vector<uint32_t>{ 2 } );
        }

        // The second part has to follow the first: it takes the archer from the held frame back to
        // standing.
        shown.RedrawActionAttackPart2( archers, targets );
        EXPECT_EQ( archers.GetAnimationState(), Monster_Info::ANIM_STAND );
        expectAllClear( shown );
    }
}

// The second attack set is kept under the shooting states, so a melee monster ending on
// ANIM_SHOOT_FRONT here means the wider blow and not a missile.
TEST_F( BattleAnimUnitsTest, AMonsterHittingTwoCellsTakesTheSecondAttackSetOnlyWithTwoTargets )
{
    const auto battle = kit::BattleBuilder()
                            .attacker( Monster::CYCLOPS, 5, 45 )
                            .defender( Monster::PEASANT, 5, 47 )
                            .defender( Monster::PEASANT, 5, 48 )
                            .shown()
                            .build();
    BattleScreen & shown = screen();
    Battle::Unit & cyclopes = battle->attacker( 0 );
    // The choice exists only for monsters with this ability, so the test makes sure the Cyclops
    // has it.
    ASSERT_TRUE( cyclopes.isDoubleCellAttack() );
    Battle::Unit & front = battle->defender( 0 );
    Battle::Unit & behind = battle->defender( 1 );

    shown.RedrawActionAttackPart1( cyclopes, front, { Battle::TargetInfo( &front ) } );
    EXPECT_EQ( cyclopes.GetAnimationState(), Monster_Info::ANIM_ATTACK_FRONT );
    // Plays the first blow out, so the second attack below starts from a standing unit and not
    // from the held frame of the first.
    shown.RedrawActionAttackPart2( cyclopes, { Battle::TargetInfo( &front ) } );

    // The same attacker and the same defender as before; only the longer target list makes the
    // difference.
    shown.RedrawActionAttackPart1( cyclopes, front, { Battle::TargetInfo( &front ), Battle::TargetInfo( &behind ) } );
    EXPECT_EQ( cyclopes.GetAnimationState(), Monster_Info::ANIM_SHOOT_FRONT );
}

// One battle serves all the cases, since each begins by putting the wolves into its own state and
// ends with them standing.
TEST_F( BattleAnimUnitsTest, TheSecondPartPlaysTheReturnOfTheBlowOrShotAndLeavesAReturnAsItIs )
{
    struct Case
    {
        int before;
        int played;
    };
    const Case cases[] = {
        { Monster_Info::ANIM_ATTACK_UP, Monster_Info::ANIM_ATTACK_UP_RETURN },
        { Monster_Info::ANIM_ATTACK_FRONT, Monster_Info::ANIM_ATTACK_FRONT_RETURN },
        { Monster_Info::ANIM_ATTACK_DOWN, Monster_Info::ANIM_ATTACK_DOWN_RETURN },
        { Monster_Info::ANIM_SHOOT_UP, Monster_Info::ANIM_SHOOT_UP_RETURN },
        { Monster_Info::ANIM_SHOOT_FRONT, Monster_Info::ANIM_SHOOT_FRONT_RETURN },
        { Monster_Info::ANIM_SHOOT_DOWN, Monster_Info::ANIM_SHOOT_DOWN_RETURN },
        // A return is not followed by the next blow.
        { Monster_Info::ANIM_ATTACK_UP_RETURN, Monster_Info::ANIM_ATTACK_UP_RETURN },
        { Monster_Info::ANIM_SHOOT_FRONT_RETURN, Monster_Info::ANIM_SHOOT_FRONT_RETURN },
    };
    const auto battle = kit::BattleBuilder().attacker( Monster::WOLF, 5, 23 ).defender( Monster::PEASANT, 5, 87 ).shown().build();
    BattleScreen & shown = screen();
    Battle::Unit & wolves = battle->attacker( 0 );
    for ( const Case & test : cases ) {
        SCOPED_TRACE( test.before );
        // Sets the state directly, without an attack, so each direction can be tried wherever the
        // units stand. The assertion also shows that the wolves' record holds the sequence.
        ASSERT_TRUE( wolves.SwitchAnimation( test.before ) );
        record( shown, &wolves );
        // An empty target list leaves the attacker's own return as the only thing to play.
        shown.RedrawActionAttackPart2( wolves, {} );
        stopRecording();
        ASSERT_FALSE( frames().empty() );
        // The very first frame must already be the return, so the blow is not shown again on the
        // way there.
        EXPECT_EQ( frames().front().state, test.played );
        for ( const PresentedFrame & f : frames() ) {
            EXPECT_TRUE( f.state == test.played || f.state == Monster_Info::ANIM_STAND ) << f.state;
        }
        EXPECT_EQ( wolves.GetAnimationState(), Monster_Info::ANIM_STAND );
    }
}

// Checks how the line is put together: the damage of all targets is added up, the dead are
// counted, and the wording follows the number of dead and of targets.
TEST_F( BattleAnimUnitsTest, TheDamageMessageNamesTheDeadInTheRightNumberAndSkipsAbsentTargets )
{
    const auto battle = kit::BattleBuilder()
                            .attacker( Monster::WOLF, 5, 23 )
                            .defender( Monster::PEASANT, 1, 47 )
                            .defender( Monster::PEASANT, 20, 49 )
                            .defender( Monster::PEASANT, 20, 51 )
                            .shown()
                            .build();
    BattleScreen & shown = screen();
    Battle::Unit & wolves = battle->attacker( 0 );
    Battle::Unit & lone = battle->defender( 0 );
    Battle::Unit & many = battle->defender( 1 );
    Battle::Unit & more = battle->defender( 2 );

    Battle::TargetInfo one( &lone );
    // The whole stack is one Peasant, so damage equal to its hit points kills it. The damage is
    // really applied here, as the dying animation needs a unit that is dead.
    one.damage = lone.GetHitPoints();
    one.killed = lone.ApplyDamage( wolves, one.damage );
    ASSERT_EQ( one.killed, 1u );
    shown.RedrawActionAttackPart2( wolves, { one } );
    EXPECT_EQ( lastLogLine( shown ), "Wolves do " + std::to_string( one.damage ) + " damage. 1 Peasant perishes." );
    EXPECT_EQ( shown.status().lowerLine().text(), "" );
    // The dead keep their last frame of dying.
    EXPECT_EQ( lone.GetAnimationState(), Monster_Info::ANIM_DEATH );
    EXPECT_TRUE( lone.isFinishAnimFrame() );

    // From here the numbers are made up and no damage is applied. Only the text is checked, and
    // the stacks stay at 20.
    Battle::TargetInfo first( &many );
    first.damage = 3;
    first.killed = 2;
    Battle::TargetInfo second( &more );
    second.damage = 4;
    second.killed = 1;
    // The sums are 3 + 4 = 7 damage and 2 + 1 = 3 dead. With two stacks hit the line speaks of
    // creatures instead of naming one, and the last record, having no unit, adds nothing.
    shown.RedrawActionAttackPart2( wolves, { first, second, Battle::TargetInfo() } );
    EXPECT_EQ( lastLogLine( shown ), "Wolves do 7 damage. 3 creatures perish." );
    // Without any dead the second sentence is left out altogether.
    first.killed = 0;
    shown.RedrawActionAttackPart2( wolves, { first } );
    EXPECT_EQ( lastLogLine( shown ), "Wolves do 3 damage." );

    // A single record without its unit counts as no target: the return plays, nothing is logged.
    const size_t logged = shown.statusLog().messages().size();
    // Part two answers the state it finds, so the wolves are put into a blow first. Otherwise
    // there would be no return to see.
    ASSERT_TRUE( wolves.SwitchAnimation( Monster_Info::ANIM_ATTACK_FRONT ) );
    shown.RedrawActionAttackPart2( wolves, { Battle::TargetInfo() } );
    EXPECT_EQ( shown.statusLog().messages().size(), logged );
    EXPECT_EQ( wolves.GetAnimationState(), Monster_Info::ANIM_STAND );
    expectAllClear( shown );
}

// The loop waits for winces to finish. A target without damage never begins one, so waiting for it
// would keep the loop from ending.
TEST_F( BattleAnimUnitsTest, AnUnharmedTargetDoesNotWinceNorHoldTheLoop )
{
    const auto battle
        = kit::BattleBuilder().attacker( Monster::WOLF, 5, 23 ).defender( Monster::CYCLOPS, 5, 47 ).defender( Monster::PEASANT, 5, 51 ).shown().build();
    BattleScreen & shown = screen();
    Battle::Unit & cyclopes = battle->defender( 0 );
    Battle::Unit & peasants = battle->defender( 1 );
    Battle::TargetInfo hit( &cyclopes );
    // Damage without a kill is what makes a target wince. The second target is left at no damage
    // at all.
    hit.damage = 1;
    const Battle::TargetInfo unharmed( &peasants );

    // The unharmed unit is the one watched, so any wince in the recording would be its own.
    record( shown, &peasants );
    shown.RedrawActionWincesKills( { hit, unharmed }, nullptr );
    stopRecording();

    const size_t wince = cyclopes.GetAnimation().getAnimationVector( Monster_Info::ANIM_WINCE ).size();
    for ( const PresentedFrame & f : frames() ) {
        EXPECT_NE( f.state, Monster_Info::ANIM_WINCE );
    }
    // The wince plays once through and the loop ends on the pass that sees it done.
    EXPECT_EQ( frames().size(), wince + 1 );
    EXPECT_EQ( cyclopes.GetAnimationState(), Monster_Info::ANIM_STAND );

    // Nothing to animate: one pass.
    record( shown, nullptr );
    shown.RedrawActionWincesKills( {}, nullptr );
    stopRecording();
    EXPECT_TRUE( frames().empty() );
}

// The reactions are drawn by chance, so the test repeats the same death many times and counts.
// Both sides need a commander, as the figures belong to them.
TEST_F( BattleAnimUnitsTest, AKillMakesTheWinningCommanderCheerThreeTimesInFiveElseTheLoserGrieveFourInFive )
{
    kit::HeroStub knight( Race::KNIGHT );
    kit::HeroStub warlock( Race::WARLOCK );
    const auto battle = kit::BattleBuilder()
                            .attacker( Monster::WOLF, 5, 23 )
                            .attackerCommander( knight )
                            .defender( Monster::PEASANT, 1000, 47 )
                            .defenderCommander( warlock )
                            .shown()
                            .build();
    BattleScreen & shown = screen();
    Battle::Unit & peasants = battle->defender( 0 );
    // The figures' timers never run out, so the animations set here stay.
    Settings::Get().SetBattleSpeed( 10 );
    // Carries the new speed from the settings over to the animation delays.
    Game::UpdateGameSpeed();
    // The whole stack dies once, before the draws. Each draw then shows the same dead unit again
    // as a kill.
    peasants.ApplyDamage( peasants.GetHitPoints() );
    ASSERT_FALSE( peasants.isValid() );

    constexpr int draws = 600;
    int cheers = 0;
    int griefs = 0;
    for ( int draw = 0; draw < draws; ++draw ) {
        // Both figures go back to standing still before each draw, otherwise a cheer or a grief
        // from an earlier draw would be counted again.
        shown.attackerFigure()->SetAnimation( Battle::OP_STATIC );
        shown.defenderFigure()->SetAnimation( Battle::OP_STATIC );
        Battle::TargetInfo killed( &peasants );
        // Without damage the target would count as unharmed and nobody would react to it.
        killed.damage = 1;
        shown.RedrawActionWincesKills( { killed }, nullptr );
        cheers += shown.attackerFigure()->getAnimation() == Battle::OP_JOY ? 1 : 0;
        griefs += shown.defenderFigure()->getAnimation() == Battle::OP_SORROW ? 1 : 0;
    }
    // Expected 360 cheers and 192 griefs; the bounds lie over six deviations away.
    EXPECT_GT( cheers, 288 );
    EXPECT_LT( cheers, 432 );
    EXPECT_GT( griefs, 126 );
    EXPECT_LT( griefs, 258 );
    // The loser grieves only when the winner does not cheer, so the two together can never pass
    // the number of draws.
    EXPECT_LE( cheers + griefs, draws );
}

// Calls the missile animation directly with two points and an angle, so no unit has to shoot and
// the drawing can be checked pixel by pixel.
TEST_F( BattleAnimUnitsTest, TheMagesBoltIsFiveLinesAfterAPauseAndMissilesToTheLeftAreMirroredAndShifted )
{
    const auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 5, 23 ).defender( Monster::PEASANT, 5, 87 ).shown().build();
    BattleScreen & shown = screen();

    record( shown, nullptr );
    const uint64_t before = _now;
    shown.RedrawMissileAnimation( { 100, 200 }, { 300, 200 }, 0, Monster::MAGE );
    stopRecording();
    ASSERT_FALSE( frames().empty() );
    // Measured from just before the call to the first picture, so this is the pause before any of
    // the bolt is seen.
    EXPECT_GE( frames().front().time - before, 115u );
    // The last frame has the bolt at full length. The reference points into the recording and must
    // not be used after the next record().
    const norvane::Image & bolt = frames().back().surface;
    const uint8_t colours[] = { 119, 181, 188, 181, 119 };
    for ( int32_t d = -2; d <= 2; ++d ) {
        // Reads one column, x = 150 on the way from 100 to 300, over the rows 198 to 202. The
        // colours run the same way from the middle line up and down.
        EXPECT_EQ( bolt.image()[( 200 + d ) * bolt.width() + 150], colours[d + 2] ) << d;
    }

    // Flying left: drawn mirrored, its right edge on the point.
    record( shown, nullptr );
    shown.RedrawMissileAnimation( { 400, 150 }, { 100, 150 }, 0, Monster::ARCHER );
    stopRecording();
    ASSERT_FALSE( frames().empty() );
    // Only the first frame is used, as there the missile still stands on its starting point and
    // its place can be compared with the coordinates passed in.
    const kit::DecodedPicture first( frames().front().surface );
    const std::vector<kit::SheetFrame> seen = first.frames();
    const auto arrow = std::find_if( seen.begin(), seen.end(), []( const kit::SheetFrame & f ) { return f.sheet == ICN::ARCH_MSL; } );
    ASSERT_NE( arrow, seen.end() );
    EXPECT_TRUE( arrow->mirrored );
    const norvane::Rect drawn = first.bounds( ICN::ARCH_MSL, arrow->frame );
    // A mirrored picture grows to the left of the point, so x + width gives 400. Without the shift
    // its left edge would be there instead.
    EXPECT_EQ( drawn.x + drawn.width, 400 );
    EXPECT_EQ( drawn.y, 150 );
}

TEST_F( BattleAnimUnitsTest, EffectsSitOverTheUnitByTheirSheetAndStayOnTheScreenAtTheTopEdge )
{
    const auto battle = kit::BattleBuilder().attacker( Monster::WOLF, 5, 1 ).defender( Monster::PEASANT, 5, 47 ).shown().build();
    Battle::Unit & wolves = battle->attacker( 0 );
    Battle::Unit & peasants = battle->defender( 0 );
    const norvane::Sprite & morale = norvane::AGG::GetICN( ICN::MORALEG, 0 );
    const norvane::Sprite & cloud = norvane::AGG::GetICN( ICN::CLOUDLUK, 0 );

    const norvane::Rect r = peasants.GetRectPosition();
    // The offset of the picture the unit shows at this moment. Some effects follow half of it, so
    // their height goes with the size of the unit.
    const int32_t unitY = norvane::AGG::GetICN( peasants.GetMonsterSprite(), static_cast<uint32_t>( peasants.GetFrame() ) ).y();
    EXPECT_EQ( Battle::CalculateSpellPosition( peasants, ICN::MORALEG, morale ),
               norvane::Point( r.x + morale.x() + r.width / 2, r.y + r.height + morale.y() - 9 + unitY / 2 ) );
    // The same sprite with another sheet number: the number picks the rule and the sprite gives
    // only the offsets, so the half of the unit's height drops out.
    EXPECT_EQ( Battle::CalculateSpellPosition( peasants, ICN::STONSKIN, morale ),
               norvane::Point( r.x + morale.x() + r.width / 2, r.y + r.height + morale.y() - 9 ) );

    // A cloud reaching 120 pixels up over a unit in the top row would leave the screen: it comes down to its reach.
    const norvane::Point top = Battle::CalculateSpellPosition( wolves, ICN::CLOUDLUK, cloud );
    EXPECT_EQ( top.y, kit::battleActionCloudReach + cloud.y() );
    // The sprite's offset is exactly the negative of the reach, so the two cancel and the cloud's
    // upper edge lies on the first row.
    EXPECT_EQ( top.y, 0 );
}

TEST_F( BattleAnimUnitsTest, LuckShowsAWideningRainbowOrACloudKeptOnTheScreenWhileItsSoundPlays )
{
    // Sounds far longer than the test, so that each loop ends on its bound of the animation clock.
    kit::AudioDevice device;
    kit::SoundArchives archives{ { kit::soundEntry( M82::GOODLUCK, kit::m82Sound( kit::m82SamplesFor( 30000 ) ) ),
                                   kit::soundEntry( M82::BADLUCK, kit::m82Sound( kit::m82SamplesFor( 30000 ) ) ) } };
    kit::SoundState sound;
    // The loops run until the clock reaches their bound, so larger steps get them there in fewer
    // passes.
    _step = 15;

    const auto battle = kit::BattleBuilder().attacker( Monster::WOLF, 5, 1 ).defender( Monster::PEASANT, 5, 47 ).shown().build();
    BattleScreen & shown = screen();
    Battle::Unit & peasants = battle->defender( 0 );
    Battle::Unit & wolves = battle->attacker( 0 );

    // Good luck: a centred strip of the rainbow, 2 pixels wide twice, then 3 more each frame while narrower than it.
    shown.Redraw();
    // The field without any effect. The rainbow is found by comparing each recorded frame with
    // this picture, so nothing else on the field may change in between.
    const norvane::Image before = shown.battleSurface();
    const norvane::Sprite & rainbow = norvane::AGG::GetICN( ICN::EXPMRL, 0 );
    ASSERT_GT( rainbow.width(), 8 );
    peasants.SetModes( Battle::MODE_GOOD_LUCK );
    record( shown, nullptr );
    shown.RedrawActionLuck( peasants );
    stopRecording();
    EXPECT_EQ( lastLogLine( shown ), "Good luck shines on the Peasants." );
    const norvane::Rect r = peasants.GetRectPosition();
    std::vector<int32_t> widths;
    for ( const PresentedFrame & f : frames() ) {
        // Starting beyond both edges lets the first changed pixel set both values. If nothing
        // changed, right stays below left and the assertion after the loops catches it.
        int32_t left = before.width();
        int32_t right = -1;
        for ( int32_t y = 0; y < before.height(); ++y ) {
            for ( int32_t x = 0; x < before.width(); ++x ) {
                const size_t at = static_cast<size_t>( y ) * static_cast<size_t>( before.width() ) + static_cast<size_t>( x );
                if ( f.surface.image()[at] != before.image()[at] ) {
                    left = std::min( left, x );
                    right = std::max( right, x );
                }
            }
        }
        ASSERT_GE( right, left );
        widths.push_back( right - left + 1 );
        // The strip is centred on the unit with whole pixels: in a rectangle 44 wide, a strip of 5
        // would start 19 pixels in, as 39 / 2 gives 19.
        EXPECT_EQ( left, r.x + ( r.width - widths.back() ) / 2 );
    }
    std::vector<int32_t> expected;
    // The widths come from the screen's own function, which stops at the width of the rainbow, so
    // the number of frames follows from the sheet.
    for ( uint32_t step = 0; BattleScreen::LuckRainbowWidth( step ) < rainbow.width(); ++step ) {
        expected.push_back( BattleScreen::LuckRainbowWidth( step ) );
    }
    ASSERT_GE( expected.size(), 4u );
    // The first four widths are written out as well, since comparing the screen with its own
    // function alone would let both change together.
    EXPECT_EQ( std::vector<int32_t>( expected.begin(), expected.begin() + 4 ), ( std::vector<int32_t>{ 2, 2, 5, 8 } ) );
    EXPECT_EQ( widths, expected );

    // Bad luck over the top row: the cloud comes down to the sheet's reach, frames 0 to 7 once each.
    wolves.SetModes( Battle::MODE_BAD_LUCK );
    const norvane::Rect top = wolves.GetRectPosition();
    // Makes sure of the case meant: the ground line lies lower than the top edge by less than the
    // cloud's reach, so an unmoved cloud would begin above the screen.
    ASSERT_LT( top.y + top.height - 9, kit::battleActionCloudReach );
    record( shown, nullptr );
    shown.RedrawActionLuck( wolves );
    stopRecording();
    EXPECT_EQ( lastLogLine( shown ), "Bad luck descends on the Wolves." );
    ASSERT_EQ( frames().size(), 8u );
    for ( uint32_t frame = 0; frame < 8; ++frame ) {
        const kit::DecodedPicture picture( frames()[frame].surface );
        // Frame n of the recording holds cloud picture n and no other, so the order is checked
        // along with the count.
        EXPECT_EQ( picture.framesOf( ICN::CLOUDLUK ), std::vector<uint32_t>{ frame } );
        EXPECT_EQ( picture.bounds( ICN::CLOUDLUK, frame ).y, 0 );
    }
}

// Calls one status action after another on the same screen and reads the last line each time, so
// the order of the pairs matters.
TEST_F( BattleAnimUnitsTest, StatusActionsLogTheirLines )
{
    const auto battle = kit::BattleBuilder()
                            .attacker( Monster::WOLF, 5, 23 )
                            .attacker( Monster::CYCLOPS, 5, 34 )
                            .defender( Monster::PEASANT, 5, 47 )
                            .shown()
                            .build();
    BattleScreen & shown = screen();
    Battle::Unit & wolves = battle->attacker( 0 );
    Battle::Unit & peasants = battle->defender( 0 );

    // The same call gives two texts. This mode makes the difference between a skipped turn and a
    // waiting one, so it is taken off again before the second call.
    wolves.SetModes( Battle::MODE_HARD_SKIP );
    shown.RedrawActionSkipStatus( wolves );
    EXPECT_EQ( lastLogLine( shown ), "Wolves skip their turn." );
    wolves.ResetModes( Battle::MODE_HARD_SKIP );
    shown.RedrawActionSkipStatus( wolves );
    EXPECT_EQ( lastLogLine( shown ), "Wolves wait their turn." );

    // Text set without logging goes to the lower line. It is put there so that the next action has
    // something to clear.
    shown.SetStatus( "hover", false );
    shown.RedrawActionResistSpell( peasants, false );
    EXPECT_EQ( lastLogLine( shown ), "The Peasants resist the spell!" );
    EXPECT_EQ( shown.status().lowerLine().text(), "" );

    const Battle::TargetsInfo onPeasants{ Battle::TargetInfo( &peasants ) };
    // Cell 47 is where the Peasants stand, so the line names them.
    shown.RedrawActionSpellCastStatus( Spell( Spell::BLESS ), 47, "Sorsha", onPeasants );
    EXPECT_EQ( lastLogLine( shown ), "Sorsha casts " + std::string( Spell( Spell::BLESS ).GetName() ) + " on the Peasants." );
    // The same targets but an empty cell: the cell given decides whether the line names anyone,
    // not the list.
    shown.RedrawActionSpellCastStatus( Spell( Spell::BLESS ), 48, "Sorsha", onPeasants );
    EXPECT_EQ( lastLogLine( shown ), "Sorsha casts " + std::string( Spell( Spell::BLESS ).GetName() ) + "." );

    shown.RedrawActionNewTurn();
    EXPECT_EQ( lastLogLine( shown ), "Turn " + std::to_string( battle->arena().GetCurrentTurn() ) );

    shown.RedrawActionMorale( wolves, true );
    EXPECT_EQ( lastLogLine( shown ), "High morale enables the Wolves to attack again." );
    shown.RedrawActionMorale( wolves, false );
    EXPECT_EQ( lastLogLine( shown ), "Low morale causes the Wolves to freeze in panic." );
    EXPECT_EQ( wolves.GetAnimationState(), Monster_Info::ANIM_STAND );
}

// The text depends on the attacker alone, so the same Peasants are hit in each case and a new
// battle is built for each monster.
TEST_F( BattleAnimUnitsTest, AMonsterSpellFromAnAttackLogsTheMonstersText )
{
    struct Case
    {
        int monster;
        const char * text;
    };
    const Case cases[] = {
        { Monster::CYCLOPS, "The Peasants are paralyzed by the Cyclopes!" },
        { Monster::UNICORN, "The Unicorns' attack blinds the Peasants!" },
        { Monster::ARCHMAGE, "The Archmagi dispel all good spells on your Peasants!" },
        { Monster::MUMMY, "The Mummies' curse falls upon the Peasants!" },
        { Monster::ROYAL_MUMMY, "The Mummies' curse falls upon the Peasants!" },
        { Monster::MEDUSA, "The Medusas' gaze turns the Peasants to stone!" },
        { Monster::WOLF, nullptr },
    };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( test.monster );
        const auto battle = kit::BattleBuilder().attacker( test.monster, 5, 23 ).defender( Monster::PEASANT, 5, 47 ).shown().build();
        BattleScreen & shown = screen();
        const size_t logged = shown.statusLog().messages().size();
        shown.RedrawActionMonsterSpellCastStatus( battle->attacker( 0 ), Battle::TargetInfo( &battle->defender( 0 ) ) );
        if ( test.text == nullptr ) {
            // A monster without such a spell must add no line, so the count is compared. The last
            // line by itself could be one from before.
            EXPECT_EQ( shown.statusLog().messages().size(), logged );
        }
        else {
            EXPECT_EQ( lastLogLine( shown ), test.text );
        }
    }
}

// Here the arena carries out a real attack and calls the screen itself, so the test covers the
// link between the rules and the animations, which the others leave out by calling the screen
// directly.
TEST_F( BattleAnimUnitsTest, AnAttackOfTheRulesIsAnimatedAndLoggedOnTheScreen )
{
    // Fifty Peasants are enough for some to live through the first blow and answer it, and for the
    // second blow to find a target.
    const auto battle = kit::BattleBuilder().attacker( Monster::WOLF, 5, 45 ).defender( Monster::PEASANT, 50, 46 ).shown().build();
    BattleScreen & shown = screen();
    Battle::Unit & wolves = battle->attacker( 0 );
    Battle::Unit & peasants = battle->defender( 0 );
    const uint32_t before = peasants.GetCount();

    record( shown, &wolves );
    Battle::Command attack( Battle::CommandType::ATTACK, static_cast<int32_t>( wolves.GetUID() ), static_cast<int32_t>( peasants.GetUID() ), -1, -1 );
    battle->arena().ApplyAction( attack );
    stopRecording();

    const bool blowShown = std::any_of( frames().begin(), frames().end(),
                                        []( const PresentedFrame & f ) { return f.state == Monster_Info::ANIM_ATTACK_FRONT; } );
    EXPECT_TRUE( blowShown );
    // The blow, the answer, and the wolves' second blow, each with its damage line.
    const std::vector<std::string> & lines = shown.statusLog().messages();
    ASSERT_EQ( lines.size(), 3u );
    // The search starts and ends at position 0, which makes it a test of how the line begins. The
    // damage varies, so the rest is left open.
    EXPECT_EQ( lines[0].rfind( "Wolves do ", 0 ), 0u ) << lines[0];
    EXPECT_EQ( lines[1].rfind( "Peasants do ", 0 ), 0u ) << lines[1];
    EXPECT_EQ( lines[2].rfind( "Wolves do ", 0 ), 0u ) << lines[2];
    EXPECT_LT( peasants.GetCount(), before );
    EXPECT_EQ( wolves.GetAnimationState(), Monster_Info::ANIM_STAND );
    expectAllClear( shown );
}

// Runs the fade with and without clearing the status and compares the whole display, not only the
// field, so that darkening outside the field shows up.
TEST_F( BattleAnimUnitsTest, TheClosingFadeStopsTheSoundShowsTheFieldAndDarkensOnlyItInFiveSteps )
{
    // Never part of a coded frame: what keeps it was never drawn over.
    constexpr uint8_t untouched = 64;
    kit::AudioDevice device;
    kit::SoundArchives archives{ { kit::soundEntry( M82::GOODLUCK, kit::m82Sound( kit::m82SamplesFor( 30000 ) ) ) } };
    kit::SoundState sound;
    std::vector<uint32_t> waits;
    // Points to a local list, so it is set back to null at the end, when the previous wait
    // function is in place again.
    effectWaits = &waits;
    const norvane::EffectDelay previousDelay = norvane::setEffectDelay( &recordEffectWait );

    for ( const bool clearStatus : { false, true } ) {
        SCOPED_TRACE( clearStatus ? "status cleared" : "status kept" );
        waits.clear();
        // A display larger than the field, so that the frame around the field and what lies outside it show.
        norvane::Display & display = norvane::Display::instance();
        display.resize( 800, 600 );
        display.fill( untouched );
        // Any theme but the battle's own.
        constexpr int cursorBefore = 0x1000;
        Cursor::Get().SetThemes( cursorBefore, true );
        {
            const auto battle = kit::BattleBuilder().attacker( Monster::WOLF, 5, 23 ).defender( Monster::PEASANT, 5, 87 ).shown().build();
            BattleScreen & shown = screen();
            shown.fullRedraw();
            // Puts a text on the upper status line, as the call after it does on the lower, so
            // both lines have something to keep or to lose.
            shown.RedrawActionSkipStatus( battle->attacker( 0 ) );
            shown.SetStatus( "hover", false );
            AGG::PlaySound( M82::GOODLUCK, false );
            // Shows that something really is playing, on any channel. Without that, the silence
            // checked after the fade would prove nothing.
            ASSERT_TRUE( Mixer::isPlaying( -1 ) );

            record( shown, nullptr, true );
            shown.FadeArena( clearStatus );
            stopRecording();

            EXPECT_FALSE( Mixer::isPlaying( -1 ) );
            EXPECT_EQ( shown.status().upperLine().text(), clearStatus ? "" : "Wolves wait their turn." );
            EXPECT_EQ( shown.status().lowerLine().text(), clearStatus ? "" : "hover" );

            // The field as it stands, then five steps each darker than the last by the fade table, then the last once
            // more; 300 ms in all, shared out between the steps.
            ASSERT_EQ( frames().size(), 7u );
            const norvane::Rect & field = shown.screenPosition();
            const norvane::Image & scene = frames()[0].display;
            // Above the status bar and its buttons, which lie on the field's bottom edge, the field shows as composed.
            const int32_t above = shown.buttonAuto().area().y - field.y;
            ASSERT_GT( above, 0 );
            EXPECT_EQ( kit::imageLayer( norvane::Crop( scene, field.x, field.y, field.width, above ) ),
                       kit::imageLayer( norvane::Crop( shown.battleSurface(), 0, 0, field.width, above ) ) );
            // The test builds the expected steps itself: it begins with the undimmed field and
            // darkens the same picture again each time, so step 3 has been through the table three
            // times.
            norvane::Image darker = norvane::Crop( scene, field.x, field.y, field.width, field.height );
            for ( size_t step = 1; step <= 5; ++step ) {
                SCOPED_TRACE( "step " + std::to_string( step ) );
                const std::vector<uint8_t> lighter = kit::imageLayer( darker );
                norvane::ApplyPalette( darker, 5 );
                const norvane::Image & shownStep = frames()[step].display;
                // The table must really change the picture. If the field were already as dark as
                // it gets, the comparison after it would pass without a fade.
                EXPECT_NE( kit::imageLayer( darker ), lighter );
                EXPECT_EQ( kit::imageLayer( norvane::Crop( shownStep, field.x, field.y, field.width, field.height ) ),
                           kit::imageLayer( darker ) );
                size_t changedOutside = 0;
                for ( int32_t y = 0; y < scene.height(); ++y ) {
                    for ( int32_t x = 0; x < scene.width(); ++x ) {
                        const size_t at = static_cast<size_t>( y ) * static_cast<size_t>( scene.width() ) + static_cast<size_t>( x );
                        // Compared with the first frame and not with the fill value, because the
                        // frame around the field is drawn there too and has to keep its colours.
                        if ( !field.contains( { x, y } ) && shownStep.image()[at] != scene.image()[at] ) {
                            ++changedOutside;
                        }
                    }
                }
                EXPECT_EQ( changedOutside, 0u );
            }
            EXPECT_EQ( kit::imageLayer( frames()[6].display ), kit::imageLayer( frames()[5].display ) );
            // Five waits of 60 ms make up the 300 ms of the fade. There is none for the first
            // picture or the closing one.
            EXPECT_EQ( waits, std::vector<uint32_t>( 5, 60 ) );
        }
        // Once the battle screen is gone, the display and the cursor are as they were before it opened.
        const std::vector<uint8_t> after = kit::imageLayer( display );
        EXPECT_EQ( std::count( after.begin(), after.end(), untouched ), static_cast<std::ptrdiff_t>( after.size() ) );
        EXPECT_EQ( Cursor::Get().Themes(), cursorBefore );
    }
    norvane::setEffectDelay( previousDelay );
    effectWaits = nullptr;
    // The display is one object for the whole program, so its size is set back after both rounds.
    norvane::Display::instance().resize( 640, 480 );
}

// Saves one picture for each effect and guards them all with a single checksum. The checks inside
// the loop confirm first that each effect is really to be seen.
TEST_F( BattleAnimUnitsTest, GalleryOfMissilesAndMoraleEffects )
{
    const std::string folder = actionGalleryFolder();
    std::filesystem::create_directories( folder );
    // The luck effects last as long as their sounds: sounds far longer than the test, so that each ends on its bound.
    kit::AudioDevice device;
    kit::SoundArchives archives{ { kit::soundEntry( M82::GOODLUCK, kit::m82Sound( kit::m82SamplesFor( 30000 ) ) ),
                                   kit::soundEntry( M82::BADLUCK, kit::m82Sound( kit::m82SamplesFor( 30000 ) ) ) } };
    kit::SoundState sound;
    const auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 5, 45 ).defender( Monster::PEASANT, 5, 52 ).shown().build();
    BattleScreen & shown = screen();
    Battle::Unit & archers = battle->attacker( 0 );
    shown.Redraw();
    // The field without effects, for the one picture whose effect the decoder cannot recognise.
    const std::vector<uint8_t> plain = kit::imageLayer( shown.battleSurface() );

    enum class Effect
    {
        Missile,
        Morale,
        Luck
    };
    struct Picture
    {
        // The angle is used by missiles only and good by morale and luck only. A sheet of UNKNOWN
        // switches the check to a comparison with the plain field.
        const char * name;
        Effect effect;
        double angle;
        int sheet;
        bool good;
    };
    const Picture pictures[] = {
        { "battle_missile_up", Effect::Missile, 60, ICN::ARCH_MSL, false },
        { "battle_missile_level", Effect::Missile, 0, ICN::ARCH_MSL, false },
        { "battle_missile_down", Effect::Missile, -60, ICN::ARCH_MSL, false },
        { "battle_morale_good", Effect::Morale, 0, ICN::MORALEG, true },
        { "battle_morale_bad", Effect::Morale, 0, ICN::MORALEB, false },
        // The rainbow is a plain plate, not a coded frame: it shows only as a change of the field.
        { "battle_luck_good", Effect::Luck, 0, ICN::UNKNOWN, true },
        { "battle_luck_bad", Effect::Luck, 0, ICN::CLOUDLUK, false },
    };
    std::vector<uint8_t> pixels;
    for ( const Picture & picture : pictures ) {
        SCOPED_TRACE( picture.name );
        record( shown, nullptr );
        switch ( picture.effect ) {
            case Effect::Missile:
                // All three missiles fly the same level path, so only the angle passed in makes
                // the arrow's picture differ.
                shown.RedrawMissileAnimation( { 150, 250 }, { 450, 250 }, picture.angle, Monster::ARCHER );
                break;
            case Effect::Morale:
                shown.RedrawActionMorale( archers, picture.good );
                break;
            case Effect::Luck:
                // One unit serves all the pictures, so both luck modes are taken off before the
                // wanted one is set. Otherwise bad luck would come on top of the good luck shown
                // before it.
                archers.ResetModes( Battle::MODE_GOOD_LUCK | Battle::MODE_BAD_LUCK );
                archers.SetModes( picture.good ? Battle::MODE_GOOD_LUCK : Battle::MODE_BAD_LUCK );
                // Fewer passes over the sound's bound; the frames shown do not depend on it.
                _step = 15;
                shown.RedrawActionLuck( archers );
                // Set back, so that the step of 15 stays with the luck effects.
                _step = 1;
                break;
        }
        stopRecording();
        ASSERT_FALSE( frames().empty() );
        // The middle of the recording, where an effect is well under way: of 8 frames, the one at
        // index 4. The check above makes sure that there is one to take.
        const norvane::Image & middle = frames()[frames().size() / 2].surface;
        const std::vector<uint8_t> layer = kit::imageLayer( middle );
        if ( picture.sheet != ICN::UNKNOWN ) {
            EXPECT_FALSE( kit::DecodedPicture( middle ).framesOf( picture.sheet ).empty() );
        }
        else {
            EXPECT_NE( layer, plain );
        }
        // Saved before the checksum is compared, so the pictures are there to look at when it does
        // not match.
        EXPECT_TRUE( norvane::Save( middle, folder + "/" + picture.name + ".png" ) );
        // All the pictures go into one run of bytes, so the checksum depends on their order and
        // number too. Adding or moving an entry in the table changes it.
        pixels.insert( pixels.end(), layer.begin(), layer.end() );
    }

    // A change to any of these pictures must be looked at, then the checksum updated.
    constexpr uint32_t galleryChecksum = 3883563704U;
    EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), galleryChecksum ) << "see the pictures in " << folder;
}
