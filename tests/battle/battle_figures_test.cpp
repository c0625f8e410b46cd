// The commanders' figures beside the battle field: which sheet and frames each commander
// takes, where the figure and its flag stand on each side, which animations hold and
// which return to standing, when the figure idles, and how the screen draws them. Frames
// are read back with the kit's decoder; time is a manual clock.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "battle_arena.h"
#include "battle_figures.h"
#include "battle_scene.h"
#include "bin_info.h"
#include "color.h"
#include "game_delays.h"
#include "heroes_base.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kit_battle.h"
#include "kit_battle_figure_sheets.h"
#include "kit_clock.h"
#include "kit_dataset.h"
#include "kit_frm.h"
#include "kit_hero.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_monster_records.h"
#include "kit_screen.h"
#include "kit_widget_sheets.h"
#include "monster.h"
#include "race.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"

namespace {
    using Battle::OpponentSprite;

    // Joins the kit's widget sheets and map sheets with one unit record into a single list of
    // entries for the fixture's data set. The entries are copied, so the kit's own lists stay as
    // they were for other tests.
    std::vector<kit::AggEntry> figureEntries()
    {
        std::vector<kit::AggEntry> entries = kit::datasetWidgetEntries();
        const std::vector<kit::AggEntry> & sheets = kit::datasetMapSheetEntries();
        entries.insert( entries.end(), sheets.begin(), sheets.end() );
        // The units drawn beside the figures take the data set's own record, whichever test ran first.
        entries.push_back( { Bin_Info::GetFilename( Monster::PEASANT ), kit::frmBytes( kit::datasetPeasantRecord() ) } );
        return entries;
    }

    // The gallery goes through the races in this order and its checksum runs over the pictures in
    // sequence, so reordering the list changes the checksum even if no picture changes.
    const int figureRaces[] = { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER };

    // Gives each test a video session, a data set with the figure sheets and a way to open a
    // battle screen. The members are built before SetUp runs and destroyed after TearDown, so the
    // sheets are in place for the whole test body. Tests build a battle with shown() and then
    // reach its screen through screen().
    class BattleFiguresTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal failure in SetUp keeps the test body from running, so no test draws without
            // a working session.
            ASSERT_TRUE( _session.isReady() );
            // The same size as the area given to most figures below, so positions on the screen
            // and in those areas agree.
            norvane::Display::instance().resize( 640, 480 );
            _savedGrid = Settings::Get().BattleShowGrid();
            // Grid lines would be drawn into the battle surface and change the pixels that are
            // decoded and checksummed.
            Settings::Get().SetBattleGrid( false );
            // The arena makes its interface through this function. It captures nothing, so it does
            // not depend on the fixture object.
            Battle::Interface::SetMaker( []( Battle::Arena & arena, const int32_t tileIndex ) {
                return std::make_unique<Battle::BattleScreen>( arena, tileIndex );
            } );
        }

        void TearDown() override
        {
            // The maker belongs to the program and not to the fixture, so it is emptied again for
            // tests that fight without a screen.
            Battle::Interface::SetMaker( {} );
            // Later tests draw the grid option as the program starts with it.
            Settings::Get().SetBattleGrid( _savedGrid );
        }

        // Looks the screen up afresh through the arena's static interface, so it has to be called
        // after a shown battle is built and while that battle is alive. The reference must not be
        // kept past the battle's end.
        static Battle::BattleScreen & screen()
        {
            auto * shown = dynamic_cast<Battle::BattleScreen *>( Battle::Arena::GetInterface() );
            EXPECT_NE( shown, nullptr );
            return *shown;
        }

        // A captain differs from a hero just by its type field, so both kinds come from one stub.
        // The caller owns the result and has to keep it longer than the figure or battle using it,
        // because a figure hands back the same pointer from GetHero().
        static std::unique_ptr<kit::HeroStub> commander( const int race, const bool captain )
        {
            auto hero = std::make_unique<kit::HeroStub>( race );
            if ( captain ) {
                hero->type = HeroBase::CAPTAIN;
            }
            return hero;
        }

        // Plays steps until the figure shows an animation other than the one given, at most a bound of steps.
        static void stepWhile( OpponentSprite & figure, const int animation, const int bound = 40 )
        {
            // The bound stops an animation that never ends from hanging the run; the caller's next
            // check of the animation then fails instead.
            for ( int step = 0; step < bound && figure.getAnimation() == animation; ++step ) {
                figure.Update();
            }
        }

        kit::VideoSession _session;
        // Declared after the session, so it is built after it and destroyed before it.
        kit::SheetDataSet _sheets{ figureEntries() };
        bool _savedGrid{ false };
    };

    // An environment variable chooses the folder. Unset or empty, it falls back to "gallery" under
    // the current folder.
    std::string figureGalleryFolder()
    {
        const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
        if ( folder != nullptr && folder[0] != '\0' ) {
            return folder;
        }
        return ( std::filesystem::current_path() / "gallery" ).string();
    }
} // namespace

// Reads the tables alone, with no drawing, and so runs without the fixture and its video session.
TEST( BattleFigureTables, EachCommanderTakesTheSheetTypeAndFramesOfItsRaceAndKind )
{
    struct Case
    {
        int race;
        int type;
        int heroSheet;
        int captainSheet;
        std::vector<int> heroIdle;
        std::vector<int> heroSecondIdle;
    };
    // The last two rows have no race of their own: they get type 0 and the Knight's idle frames,
    // but no sheet, so such a commander has frames listed and no picture to take them from.
    const Case cases[] = {
        { Race::KNIGHT, 0, ICN::CMBTHROK, ICN::CMBTCAPK, { 15, 16, 17 }, { 18, 19 } },
        { Race::BARBARIAN, 1, ICN::CMBTHROB, ICN::CMBTCAPB, { 15, 16, 17 }, { 18 } },
        { Race::SORCERESS, 2, ICN::CMBTHROS, ICN::CMBTCAPS, { 13, 14, 15 }, { 16 } },
        { Race::WARLOCK, 3, ICN::CMBTHROW, ICN::CMBTCAPW, { 15, 16 }, { 6 } },
        { Race::WIZARD, 4, ICN::CMBTHROZ, ICN::CMBTCAPZ, { 16, 17 }, { 18 } },
        { Race::NECROMANCER, 5, ICN::CMBTHRON, ICN::CMBTCAPN, { 17 }, { 18, 19 } },
        { Race::NONE, 0, ICN::UNKNOWN, ICN::UNKNOWN, { 15, 16, 17 }, { 18, 19 } },
        { Race::MULTI, 0, ICN::UNKNOWN, ICN::UNKNOWN, { 15, 16, 17 }, { 18, 19 } },
    };
    const std::vector<int> standing{ 1 };
    const std::vector<int> sorrow{ 2, 3, 4, 5, 4, 5, 4, 3, 2 };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( "race " + std::to_string( test.race ) );
        kit::HeroStub hero( test.race );
        kit::HeroStub captain( test.race );
        captain.type = HeroBase::CAPTAIN;

        EXPECT_EQ( Battle::matchHeroType( &hero ), test.type );
        // Captains share type 6 whatever their race, so they also share one row of frames. The
        // race still decides which captain sheet is used, as the next checks show.
        EXPECT_EQ( Battle::matchHeroType( &captain ), 6 );
        EXPECT_EQ( Battle::GetOpponentSheet( &hero ), test.heroSheet );
        EXPECT_EQ( Battle::GetOpponentSheet( &captain ), test.captainSheet );

        EXPECT_EQ( Battle::getHeroAnimation( &hero, Battle::OP_IDLE ), test.heroIdle );
        EXPECT_EQ( Battle::getHeroAnimation( &hero, Battle::OP_IDLE2 ), test.heroSecondIdle );
        EXPECT_EQ( Battle::getHeroAnimation( &hero, Battle::OP_STATIC ), standing );
        EXPECT_EQ( Battle::getHeroAnimation( &hero, Battle::OP_SORROW ), sorrow );
        // A captain has no grief of its own and answers with the standing frame, while its second
        // idle list is empty. Code that plays an animation must therefore cope with a list of no
        // frames.
        EXPECT_EQ( Battle::getHeroAnimation( &captain, Battle::OP_SORROW ), standing );
        EXPECT_EQ( Battle::getHeroAnimation( &captain, Battle::OP_IDLE ), std::vector<int>{ 8 } );
        EXPECT_TRUE( Battle::getHeroAnimation( &captain, Battle::OP_IDLE2 ).empty() );
    }

    // A few rows of the table that the poses use, and the ends of the id range.
    kit::HeroStub wizard( Race::WIZARD );
    kit::HeroStub necromancer( Race::NECROMANCER );
    EXPECT_EQ( Battle::getHeroAnimation( &wizard, Battle::OP_CAST_MASS_RETURN ), ( std::vector<int>{ 12, 11, 10, 6 } ) );
    EXPECT_EQ( Battle::getHeroAnimation( &necromancer, Battle::OP_CAST_DOWN ), ( std::vector<int>{ 7, 12, 13, 14, 16 } ) );
    EXPECT_EQ( Battle::getHeroAnimation( &necromancer, Battle::OP_JOY ), ( std::vector<int>{ 6, 7, 6, 7, 6, 7 } ) );
    // Ids on either side of the table, -1 and 11, give an empty list and not an entry from outside
    // it. Without a commander the standing frame is still returned.
    EXPECT_TRUE( Battle::getHeroAnimation( &wizard, -1 ).empty() );
    EXPECT_TRUE( Battle::getHeroAnimation( &wizard, 11 ).empty() );
    EXPECT_EQ( Battle::getHeroAnimation( nullptr, Battle::OP_STATIC ), standing );
}

TEST_F( BattleFiguresTest, FiguresStandFromTheLeftEdgeOrMirroredAgainstTheRightAndACaptainFurtherOutAndHigher )
{
    const norvane::Rect area{ 0, 0, 640, 480 };
    const norvane::Sprite & hero = norvane::AGG::GetICN( ICN::CMBTHROB, 1 );
    const norvane::Sprite & captain = norvane::AGG::GetICN( ICN::CMBTCAPB, 1 );
    ASSERT_EQ( hero.width(), kit::battleFigureWidth );
    // With a sprite offset of zero, a figure that ignored the offset or failed to mirror it would
    // still pass the position checks below.
    ASSERT_NE( hero.x(), 0 );

    struct Case
    {
        bool captain;
        bool mirrored;
        norvane::Rect expected;
    };
    // Unmirrored figures are placed from the point (30, 183), mirrored ones from (610, 148), where
    // 610 is 640 - 30. Mirroring turns the offset round: a sprite 20 wide with x offset 4 would
    // start at 34 on the left, and at 610 - 24 = 586 on the right. A captain moves 6 pixels
    // towards its own edge and 13 up on either side.
    const Case cases[] = {
        { false, false, { 30 + hero.x(), 183 + hero.y(), hero.width(), hero.height() } },
        { false, true, { 610 - ( hero.x() + hero.width() ), 148 + hero.y(), hero.width(), hero.height() } },
        { true, false, { 30 + captain.x() - 6, 183 + captain.y() - 13, captain.width(), captain.height() } },
        { true, true, { 610 - ( captain.x() + captain.width() ) + 6, 148 + captain.y() - 13, captain.width(), captain.height() } },
    };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( std::string( test.captain ? "captain" : "hero" ) + ( test.mirrored ? ", facing left" : ", facing right" ) );
        const auto barbarian = commander( Race::BARBARIAN, test.captain );
        const OpponentSprite figure( area, barbarian.get(), test.mirrored );
        EXPECT_EQ( figure.GetArea(), test.expected );

        // Drawn where the area says, mirrored on the defender's side.
        norvane::Image surface( 640, 480 );
        surface.fill( 0 );
        figure.Redraw( surface );
        const kit::DecodedPicture picture( surface );
        // The area is compared with the pixels actually drawn, so an error in Redraw shows even
        // when GetArea is right.
        EXPECT_EQ( picture.bounds( figure.getSheet(), 1 ), test.expected );
        // Sampled two pixels inside the corner, so the point belongs to the figure and tells which
        // way round it was drawn.
        EXPECT_EQ( picture.at( test.expected.x + 2, test.expected.y + 2 ).mirrored, test.mirrored );

        // In a battle area placed elsewhere, everything moves with it.
        const OpponentSprite moved( { 100, 50, 640, 480 }, barbarian.get(), test.mirrored );
        // The area starts at (100, 50) with the same size, so each expected position shifts by
        // exactly that much, on the mirrored side too.
        EXPECT_EQ( moved.Offset(), norvane::Point( 100, 50 ) );
        EXPECT_EQ( moved.GetArea(),
                   norvane::Rect( test.expected.x + 100, test.expected.y + 50, test.expected.width, test.expected.height ) );
    }
}

TEST_F( BattleFiguresTest, SpellsLeaveTheFigureFromItsFrontEdgeByRaceAndKind )
{
    struct Case
    {
        int race;
        bool captain;
        int32_t dx;
        int32_t dy;
    };
    const Case cases[] = {
        { Race::KNIGHT, false, 13, -7 },   { Race::BARBARIAN, false, 16, -15 }, { Race::WIZARD, false, 1, -9 },
        { Race::NECROMANCER, true, 5, 6 }, { Race::WARLOCK, true, 2, 5 },       { Race::SORCERESS, true, 0, 3 },
        { Race::NONE, false, 0, 0 },
    };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( "race " + std::to_string( test.race ) + ( test.captain ? " captain" : "" ) );
        const auto hero = commander( test.race, test.captain );
        const OpponentSprite left( { 0, 0, 640, 480 }, hero.get(), false );
        const norvane::Rect & a = left.GetArea();
        // The front of an unmirrored figure is its right edge, so dx is counted inwards from there
        // and dy from half its height. For the Knight the point lies 13 pixels inside the right
        // edge and 7 above the middle.
        EXPECT_EQ( left.GetCastPosition(), norvane::Point( a.x + a.width - test.dx, a.y + a.height / 2 + test.dy ) );
        const OpponentSprite right( { 0, 0, 640, 480 }, hero.get(), true );
        const norvane::Rect & b = right.GetArea();
        // A mirrored figure faces left, so dx is added to its left edge; the vertical part is the
        // same as on the other side.
        EXPECT_EQ( right.GetCastPosition(), norvane::Point( b.x + test.dx, b.y + b.height / 2 + test.dy ) );
    }
}

TEST_F( BattleFiguresTest, PosesAreHeldOnTheirLastFrameAndEveryOtherAnimationReturnsToStanding )
{
    // This clock is not moved during the test, so the idle timer cannot run out and start an idle
    // animation in a figure that has just returned to standing.
    const kit::ManualClock clock;
    const auto knight = commander( Race::KNIGHT, false );
    const auto captain = commander( Race::KNIGHT, true );
    for ( const HeroBase * hero : { static_cast<const HeroBase *>( knight.get() ), static_cast<const HeroBase *>( captain.get() ) } ) {
        // Counts through the animation ids from joy to sorrow, so it relies on those constants
        // being consecutive numbers. Standing is skipped because it is the state the others return
        // to.
        for ( int animation = Battle::OP_JOY; animation <= Battle::OP_SORROW; ++animation ) {
            if ( animation == Battle::OP_STATIC ) {
                continue;
            }
            SCOPED_TRACE( std::string( hero->isCaptain() ? "captain" : "hero" ) + ", animation " + std::to_string( animation ) );
            OpponentSprite figure( { 0, 0, 640, 480 }, hero, false );
            figure.SetAnimation( animation );
            const std::vector<int> & frames = Battle::getHeroAnimation( hero, animation );
            // Far more steps than any animation has frames.
            for ( int step = 0; step < 30; ++step ) {
                figure.Update();
            }
            // The three casting poses stay on their last frame until another animation is set, so
            // the figure can hold the gesture while a spell is shown.
            const bool held = animation == Battle::OP_CAST_MASS || animation == Battle::OP_CAST_UP || animation == Battle::OP_CAST_DOWN;
            if ( held ) {
                EXPECT_EQ( figure.getAnimation(), animation );
                EXPECT_EQ( figure.getFrame(), frames.back() );
                EXPECT_TRUE( figure.isFinishFrame() );
            }
            else {
                EXPECT_EQ( figure.getAnimation(), Battle::OP_STATIC );
                EXPECT_EQ( figure.getFrame(), 1 );
            }
        }
    }

    // The captain's empty second idle list is finished at once, and the next step stands the figure again.
    OpponentSprite figure( { 0, 0, 640, 480 }, captain.get(), true );
    figure.SetAnimation( Battle::OP_IDLE2 );
    // With no frames to play, the animation counts as finished before any step. If it did not,
    // code waiting for the last frame would wait for ever.
    EXPECT_TRUE( figure.isFinishFrame() );
    figure.Update();
    EXPECT_EQ( figure.getAnimation(), Battle::OP_STATIC );
}

TEST_F( BattleFiguresTest, FiguresIdleOnlyWhileStandingAndOnlyAfterTheTimer )
{
    kit::ManualClock clock;
    const auto wizard = commander( Race::WIZARD, false );
    const auto captain = commander( Race::WIZARD, true );

    OpponentSprite figure( { 0, 0, 640, 480 }, wizard.get(), false );
    // The shortest wait is three quarters of 8000 ms.
    clock.advance( 5999 );
    for ( int step = 0; step < 5; ++step ) {
        figure.Update();
    }
    EXPECT_EQ( figure.getAnimation(), Battle::OP_STATIC );
    // Brings the total to 5999 + 4002 = 10001 ms, the wait this test takes as longer than any the
    // timer can choose.
    clock.advance( 4002 );
    figure.Update();
    // Which of the two idle animations comes up is left to chance, so either is accepted.
    EXPECT_TRUE( figure.getAnimation() == Battle::OP_IDLE || figure.getAnimation() == Battle::OP_IDLE2 ) << figure.getAnimation();
    stepWhile( figure, figure.getAnimation() );
    EXPECT_EQ( figure.getAnimation(), Battle::OP_STATIC );
    // Just back from idling: the timer started over when it ran out.
    figure.Update();
    // Had the timer not started over, this step would find it still expired and send the figure
    // straight back to idling.
    EXPECT_EQ( figure.getAnimation(), Battle::OP_STATIC );

    // A held pose outlasts any number of expiries.
    OpponentSprite casting( { 0, 0, 640, 480 }, wizard.get(), false );
    casting.SetAnimation( Battle::OP_CAST_UP );
    for ( int period = 0; period < 5; ++period ) {
        clock.advance( 10001 );
        // Two steps for each expiry: one that could react to the timer and one that could carry on
        // from there.
        casting.Update();
        casting.Update();
    }
    EXPECT_EQ( casting.getAnimation(), Battle::OP_CAST_UP );

    // A captain idles in its one idle animation every time, never in the empty one.
    OpponentSprite guard( { 0, 0, 640, 480 }, captain.get(), true );
    // The choice of idle animation is random, so one period could miss a pick of the empty list by
    // luck; thirty make that very unlikely.
    for ( int period = 0; period < 30; ++period ) {
        clock.advance( 10001 );
        guard.Update();
        ASSERT_EQ( guard.getAnimation(), Battle::OP_IDLE ) << "period " << period;
        // The figure has to be standing again before the clock moves, since the timer can start an
        // idle from the standing state alone.
        stepWhile( guard, Battle::OP_IDLE );
        ASSERT_EQ( guard.getAnimation(), Battle::OP_STATIC );
    }
}

TEST_F( BattleFiguresTest, AMonsterBattleHasOnlyTheAttackersFigureAndFlag )
{
    // Declared before the battle, so it is destroyed after it and the figure's pointer to it stays
    // good.
    const auto blue = commander( Race::KNIGHT, false );
    const auto battle = kit::BattleBuilder()
                            .attacker( Monster::PEASANT, 10, 0 )
                            .attackerCommander( *blue )
                            .defender( Monster::GOBLIN, 5, 10 )
                            .shown()
                            .build();
    Battle::BattleScreen & shown = screen();
    ASSERT_NE( shown.attackerFigure(), nullptr );
    EXPECT_EQ( shown.defenderFigure(), nullptr );
    EXPECT_EQ( shown.attackerFigure()->GetHero(), blue.get() );

    // A step other than zero shows that the flag's frame really follows the value set here and not
    // a fixed first frame.
    shown.setFlagFrame( 7 );
    shown.RedrawPartialStart();
    const kit::DecodedPicture picture( shown.battleSurface() );
    // The bounds cover the places where this frame was drawn, so a second Knight figure elsewhere
    // would widen them and fail the check.
    EXPECT_EQ( picture.bounds( ICN::CMBTHROK, 1 ), shown.attackerFigure()->GetArea() );
    // The blue flag's frame for step 7, placed as an unmirrored figure would be.
    const uint32_t flagFrame = ICN::AnimationFrame( ICN::HEROFL00, 0, 7, false );
    const norvane::Sprite & flag = norvane::AGG::GetICN( ICN::HEROFL00, flagFrame );
    EXPECT_EQ( picture.bounds( ICN::HEROFL00, flagFrame ), norvane::Rect( 30 + flag.x(), 183 + flag.y(), flag.width(), flag.height() ) );
    // No other colour's flag may appear, which shows that the monsters' side has neither a figure
    // nor a flag. The loop counts on the flag sheets having consecutive ids.
    for ( int sheet = ICN::HEROFL01; sheet <= ICN::HEROFL06; ++sheet ) {
        EXPECT_TRUE( picture.framesOf( sheet ).empty() ) << ICN::GetString( sheet );
    }

    // Animating no figure returns at once.
    shown.AnimateOpponents( nullptr );
}

TEST_F( BattleFiguresTest, BothCommandersStandWithTheirFlagsAndTheCaptainsShiftSparesTheFlag )
{
    const auto blue = commander( Race::SORCERESS, false );
    const auto red = commander( Race::WARLOCK, true );
    const auto battle = kit::BattleBuilder()
                            .attacker( Monster::PEASANT, 10, 0 )
                            .attackerCommander( *blue )
                            .defender( Monster::GOBLIN, 5, 10 )
                            .defenderCommander( *red )
                            .shown()
                            .build();
    Battle::BattleScreen & shown = screen();
    ASSERT_NE( shown.defenderFigure(), nullptr );
    EXPECT_TRUE( shown.defenderFigure()->isMirrored() );
    EXPECT_FALSE( shown.attackerFigure()->isMirrored() );

    shown.RedrawPartialStart();
    const kit::DecodedPicture picture( shown.battleSurface() );
    EXPECT_EQ( picture.bounds( ICN::CMBTHROS, 1 ), shown.attackerFigure()->GetArea() );
    EXPECT_EQ( picture.bounds( ICN::CMBTCAPW, 1 ), shown.defenderFigure()->GetArea() );

    const int redFlag = ICN::GetFlagIcnId( battle->arena().GetForce2().GetColor() );
    // If both sides used the same flag sheet, the bounds read below would span both flags and say
    // nothing about where either stands.
    ASSERT_NE( redFlag, ICN::HEROFL00 );
    const norvane::Sprite & flag = norvane::AGG::GetICN( redFlag, 0 );
    // Placed from 610 and 148 without the captain's 6 and 13 pixels: the flag hangs where a hero's
    // would, although the figure beside it has moved.
    EXPECT_EQ( picture.bounds( redFlag, 0 ),
               norvane::Rect( 610 - ( flag.x() + flag.width() ), 148 + flag.y(), flag.width(), flag.height() ) );
    EXPECT_TRUE( picture.at( 610 - ( flag.x() + flag.width() ) + 2, 148 + flag.y() + 2 ).mirrored );
}

TEST_F( BattleFiguresTest, AnimatingAFigurePlaysItToItsLastFrameAndAnEmptyAnimationNotAtAll )
{
    uint64_t now = 0;
    // Each reading of the time moves it on by 50 ms, so the animation's delays pass without real
    // waiting. The function refers to the local variable now and must be taken out again before
    // this test returns.
    Game::setDelayClock( [&now]() { return now += 50; } );
    // Restarts the delays under the new clock, so none of them still counts from a time read off
    // the old one.
    Game::AnimateDelaysInitialize();
    const auto knight = commander( Race::KNIGHT, false );
    const auto captain = commander( Race::KNIGHT, true );
    const auto battle = kit::BattleBuilder()
                            .attacker( Monster::PEASANT, 10, 0 )
                            .attackerCommander( *knight )
                            .defender( Monster::GOBLIN, 5, 10 )
                            .defenderCommander( *captain )
                            .shown()
                            .build();
    Battle::BattleScreen & shown = screen();

    OpponentSprite & attacker = *shown.attackerFigure();
    attacker.SetAnimation( Battle::OP_JOY );
    // Returns once the figure has played to its end, so the frame can be checked directly. For the
    // Knight's joy that last frame is 6.
    shown.AnimateOpponents( &attacker );
    EXPECT_TRUE( attacker.isFinishFrame() );
    EXPECT_EQ( attacker.getFrame(), 6 );
    // The last step was drawn.
    EXPECT_FALSE( kit::DecodedPicture( shown.battleSurface() ).framesOf( ICN::CMBTHROK ).empty() );

    OpponentSprite & defender = *shown.defenderFigure();
    // A Knight captain has no second idle frames, so this animation is finished from the start and
    // the call must come back without waiting for a frame.
    defender.SetAnimation( Battle::OP_IDLE2 );
    shown.AnimateOpponents( &defender );
    EXPECT_TRUE( defender.isFinishFrame() );

    // An empty function takes the test's clock out, and the delays are then set up again so that
    // later tests do not inherit times from it.
    Game::setDelayClock( {} );
    Game::AnimateDelaysInitialize();
}

TEST_F( BattleFiguresTest, GalleryOfFiguresOnBothSides )
{
    const std::string folder = figureGalleryFolder();
    // Creates missing parent folders too and does nothing if the folder is already there.
    std::filesystem::create_directories( folder );
    std::vector<uint8_t> pixels;
    for ( const int race : figureRaces ) {
        // Two pictures for each race, the defender being first a hero and then a captain: 6 times
        // 2 makes 12 pictures.
        for ( const bool captainDefends : { false, true } ) {
            const auto attacker = commander( race, false );
            const auto defender = commander( race, captainDefends );
            // Built anew in each pass, after both commanders, so it is gone before they are and
            // before the next picture's battle begins.
            const auto battle = kit::BattleBuilder()
                                    .attacker( Monster::PEASANT, 10, 0 )
                                    .attackerCommander( *attacker )
                                    .defender( Monster::GOBLIN, 5, 10 )
                                    .defenderCommander( *defender )
                                    .shown()
                                    .build();
            screen().RedrawPartialStart();
            // The race's number and the captain suffix make each name unique, so a second run
            // replaces the pictures of the first and no picture overwrites another from the same
            // run.
            const std::string path = folder + "/battle_figures_" + std::to_string( race ) + ( captainDefends ? "_captain" : "" ) + ".png";
            EXPECT_TRUE( norvane::Save( screen().battleSurface(), path ) ) << path;
            const std::vector<uint8_t> layer = kit::imageLayer( screen().battleSurface() );
            // The layers are joined in loop order and checked as one run of bytes. A single
            // changed pixel fails the test without saying which picture it was in, hence the saved
            // files.
            pixels.insert( pixels.end(), layer.begin(), layer.end() );
        }
    }
    // A change to any of these pictures must be looked at, then the checksum updated.
    constexpr uint32_t galleryChecksum = 3644376178U;
    EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), galleryChecksum ) << "see " << folder << "/battle_figures_*.png";
}
