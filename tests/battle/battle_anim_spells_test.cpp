// The spell animations on the battle screen: which frames each one presents and what
// they show, the sounds it asks for, the log lines it writes and the units it leaves
// behind. Every presented frame is observed through the display's presentation hook
// (decoded with the kit's picture decoder, or compared with the picture it must be);
// time is a clock that moves only when read, so every wait ends after a fixed number
// of passes whatever the machine's speed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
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
#include "battle_figures.h"
#include "battle_scene.h"
#include "battle_troop.h"
#include "bin_info.h"
#include "color.h"
#include "color_cycling.h"
#include "game_delays.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "image_tool.h"
#include "kit_battle.h"
#include "kit_battle_scene_setup.h"
#include "kit_battle_spell_sheets.h"
#include "kit_commanded_battle.h"
#include "kit_dataset.h"
#include "kit_frm.h"
#include "kit_hero.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_m82.h"
#include "kit_map_sheets.h"
#include "kit_monster_records.h"
#include "kit_screen.h"
#include "kit_sound.h"
#include "kit_wav.h"
#include "kit_widget_sheets.h"
#include "m82.h"
#include "monster.h"
#include "pal.h"
#include "race.h"
#include "rand.h"
#include "screen.h"
#include "screen_effects.h"
#include "settings.h"
#include "spell.h"
#include "tools.h"

namespace {
    using Battle::BattleScreen;

    // The display takes a plain function pointer as its subscriber, which cannot carry captures,
    // so the function to run is kept in this one static slot. There is a single slot: a second
    // hook set while the first still lives replaces it.
    std::function<void()> & spellTestPresentHook()
    {
        static std::function<void()> hook;
        return hook;
    }

    // This is the function handed to the display. The check matters because calling an empty
    // std::function throws std::bad_function_call.
    void spellTestPresented()
    {
        if ( spellTestPresentHook() ) {
            spellTestPresentHook()();
        }
    }

    // Calls the function at every presentation of the display while it lives.
    class PresentationHook
    {
    public:
        explicit PresentationHook( std::function<void()> onFrame )
        {
            // Idle presentations of the colour cycling would come between the frames.
            norvane::pauseColorCycling();
            // The function is stored before the subscription is made, so the first presentation
            // already finds it. Whatever it captures by reference must outlive this object; the
            // tests declare their vectors and counters before the hook for that reason.
            spellTestPresentHook() = std::move( onFrame );
            norvane::Display::instance().subscribe( nullptr, &spellTestPresented );
        }
        PresentationHook( const PresentationHook & ) = delete;
        PresentationHook & operator=( const PresentationHook & ) = delete;
        // Undoes the constructor backwards: the display is unsubscribed before the function is
        // dropped, and colour cycling resumes last, so its own presentations cannot reach a hook
        // whose captured locals are about to go away.
        ~PresentationHook()
        {
            norvane::Display::instance().subscribe( nullptr, nullptr );
            spellTestPresentHook() = {};
            norvane::resumeColorCycling();
        }
    };

    // The sound effects asked for while it lives.
    class SoundRequests
    {
    public:
        SoundRequests()
        {
            AGG::SetAudioRequestListener( [this]( const AGG::AudioRequest & request ) {
                // Music requests are left out, so a test can compare the whole vector with the
                // exact list of effects it expects.
                if ( !request.music ) {
                    sounds.push_back( request.id );
                }
            } );
        }
        // The listener holds the address of this object, so a copy would have its own vector that
        // nothing fills, and destroying either one would clear the listener for both.
        SoundRequests( const SoundRequests & ) = delete;
        SoundRequests & operator=( const SoundRequests & ) = delete;
        ~SoundRequests() { AGG::SetAudioRequestListener( {} ); }

        // Kept in the order of the requests, with repeats. A sound asked for twice therefore makes
        // an expected one-element list fail.
        std::vector<int> sounds;
    };

    // Reduces a picture to one number so that a test can keep one value per presented frame
    // instead of a full copy. Two pictures count as equal when the CRC32 of the bytes from
    // kit::imageLayer agrees.
    uint32_t spellTestChecksum( const norvane::Image & image )
    {
        const std::vector<uint8_t> layer = kit::imageLayer( image );
        return norvane::calculateCRC32( layer.data(), layer.size() );
    }

    // The frame at a pixel, read from the eight pixels that start there (decoding a whole frame is slow).
    kit::SheetFrame frameAt( const norvane::Image & image, const int32_t x, const int32_t y )
    {
        // The sheet, the frame number and whether it is mirrored are all read from this 8 by 1
        // strip, so the whole strip has to lie inside the sprite that is looked for. Callers pass
        // a point two pixels in from the sprite's corner.
        return kit::DecodedPicture( norvane::Crop( image, x, y, 8, 1 ) ).at( 0, 0 );
    }

    norvane::Point cellCentre( const int32_t index )
    {
        // The cell pointer is used without a check, so the index has to name a cell of the board.
        // Halves are whole numbers: a cell at x 100 with width 45 has its centre at 122.
        const norvane::Rect & rect = Battle::Board::GetCell( index )->GetPos();
        return { rect.x + rect.width / 2, rect.y + rect.height / 2 };
    }

    std::vector<std::string> logLines( BattleScreen & screen )
    {
        // Returned by value, so a list taken before an action stays as it was while the screen
        // goes on logging. Tests take its size before a call and look only at the lines past that
        // size afterwards.
        return screen.statusLog().messages();
    }

    class BattleSpellAnimationTest : public testing::Test
    {
    protected:
        // A failed assertion here leaves SetUp at once and GoogleTest then skips the test body,
        // but it still runs TearDown, which copes with options that were never created.
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            _options.emplace();
            // Every read of the clock moves it on, so each wait ends after a fixed number of passes.
            Game::setDelayClock( [this]() { return _now += 25; } );
            // Called after the test clock is in place, and again in TearDown after the clock is
            // taken out, so the delays are set up afresh on each change of clock.
            Game::AnimateDelaysInitialize();
        }

        // The clock function captures this fixture, so it has to be replaced before the fixture is
        // destroyed. The scene options go first, in the reverse of the order in which SetUp made
        // them.
        void TearDown() override
        {
            _options.reset();
            Game::setDelayClock( {} );
            Game::AnimateDelaysInitialize();
        }

        // Casts the arena's current interface to the battle screen, so a battle built with shown()
        // must be alive when it is called. EXPECT is used because the ASSERT macros return without
        // a value and do not compile in a function that returns one.
        static BattleScreen & screen()
        {
            auto * shown = dynamic_cast<BattleScreen *>( Battle::Arena::GetInterface() );
            EXPECT_NE( shown, nullptr );
            return *shown;
        }

        // Peasants of Blue at cell 34 against Goblins at 40 and 62, without commanders.
        static std::unique_ptr<kit::TestBattle> plainBattle()
        {
            // The order of these calls gives the indexes used by the tests: attacker( 0 ) is the
            // Peasants at 34, defender( 0 ) the Goblins at 40 and defender( 1 ) the Goblins at 62.
            // The caller has to hold the returned pointer for as long as it uses the screen or the
            // units.
            return kit::BattleBuilder()
                .attacker( Monster::PEASANT, 10, 34 )
                .defender( Monster::GOBLIN, 5, 40 )
                .defender( Monster::GOBLIN, 5, 62 )
                .shown()
                .build();
        }

        // Moved on by 25 at each read: the first read gives 25, the next 50. It starts at 0 for
        // each test because GoogleTest creates a new fixture object for every one.
        uint64_t _now{ 0 };
        // Declared before the sheets and the options, so it is constructed first and destroyed
        // last, after everything that was set up on top of it.
        kit::VideoSession _session;
        kit::SheetDataSet _sheets{ kit::battleFieldEntries() };
        // Optional so that SetUp can create it only once the video session has reported ready, and
        // TearDown can drop it at a chosen moment, before the real clock returns.
        std::optional<kit::BattleSceneOptions> _options;
    };

    // The same battle led by Blue's hero against Red's, both played by a function, so that a side's commander is the
    // current one while its unit acts.
    class CommandedSpellBattle
    {
    public:
        // With commanders the colours come from the heroes; without them the builder is given the
        // same two colours directly. Either way the attacker is Blue and the defender Red, so the
        // units and their indexes are the same in both forms.
        explicit CommandedSpellBattle( const bool attackerCommander )
            : blue( Race::WIZARD )
            , red( Race::WARLOCK )
            , _commanders( attackerCommander )
        {
            blue.control = CONTROL_AI;
            blue.color = Color::BLUE;
            red.control = CONTROL_AI;
            red.color = Color::RED;
            kit::BattleBuilder builder;
            builder.attacker( Monster::PEASANT, 10, 34 ).defender( Monster::GOBLIN, 5, 40 ).defender( Monster::GOBLIN, 5, 62 ).shown();
            if ( attackerCommander ) {
                builder.attackerCommander( blue ).defenderCommander( red );
            }
            else {
                builder.attackerColor( Color::BLUE ).defenderColor( Color::RED );
            }
            battle = builder.build();
        }

        // Runs the action once, in the turn of the attacker's first unit, then plays the round out with skips. Without
        // commanders no side has one whatever its turn, and the action runs at once.
        void duringAttackerTurn( const std::function<void( BattleScreen & screen, Battle::Arena & arena )> & action )
        {
            // No turn is played in this branch, so the action sees the battle exactly as it was
            // built. The screen is fetched here because a lambda in a test receives it as a
            // parameter.
            if ( !_commanders ) {
                action( *dynamic_cast<BattleScreen *>( Battle::Arena::GetInterface() ), battle->arena() );
                return;
            }
            // Shared with the opponent function by reference. That function is asked again for
            // later units, and without the flag the action would run for each unit of the
            // attacker.
            bool done = false;
            // Both heroes are under computer control, so the decisions for both sides come to this
            // function. The object has to live until Turns() has returned, which is why it is a
            // local of this method.
            kit::FunctionOpponent opponent( [&]( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) {
                // The colour check holds the action back until a unit of the first army is up,
                // since another side's unit may act before it. The current commander is then the
                // attacker's, as the caster's figure needs.
                if ( !done && unit.GetColor() == arena.GetArmyColor1() ) {
                    done = true;
                    action( *dynamic_cast<BattleScreen *>( Battle::Arena::GetInterface() ), arena );
                }
                // Added for each unit, also the one in whose turn the action ran, so every turn is
                // ended by a command and the round can come to its end.
                actions.emplace_back( Battle::CommandType::SKIP, static_cast<int32_t>( unit.GetUID() ), -1, -1, -1 );
            } );
            battle->arena().Turns();
            // An action that never ran would leave the caller's vectors empty and its own checks
            // unexecuted; this makes that a failure in its own right.
            EXPECT_TRUE( done );
        }

        // The battle works with these very objects, not copies: one test gives the hero a spell
        // book and spell points after the battle was built, and the cast uses them. They are
        // declared before the battle so that they are destroyed after it.
        kit::HeroStub blue;
        kit::HeroStub red;
        std::unique_ptr<kit::TestBattle> battle;

    private:
        bool _commanders;
    };
} // namespace

TEST_F( BattleSpellAnimationTest, SheetsOnACellPlayOnceOrTwiceCentredOnItAndTheTargetsStandAfterwards )
{
    struct Case
    {
        int spell;
        int sheet;
        // How often the whole sheet runs for a single cast. Only the meteor shower has 2 here.
        uint32_t plays;
    };
    const Case cases[] = { { Spell::FIREBALL, ICN::FIREBALL, 1 }, { Spell::FIREBLAST, ICN::FIREBAL2, 1 }, { Spell::METEOR_SHOWER, ICN::METEOR, 2 } };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( Spell( test.spell ).GetName() );
        const auto battle = plainBattle();
        BattleScreen & shown = screen();
        Battle::Unit & goblin = battle->defender( 0 );
        // The second record keeps a null unit although it carries damage, so the animation has to
        // skip it without touching the pointer.
        Battle::TargetsInfo targets( 2 );
        targets[0].unit = &goblin;
        targets[0].damage = 12;
        // A record without a unit is passed over.
        targets[1].damage = 3;

        std::vector<int> shownFrames;
        std::vector<norvane::Rect> firstFrameBounds;
        const norvane::Point centre = cellCentre( 40 );
        // Only this square of 120 by 120 pixels is decoded at each presentation. It must contain
        // the whole first frame of each sheet in the table, or the bounds read from it would come
        // out too small.
        const norvane::Rect around( centre.x - 60, centre.y - 60, 120, 120 );
        const PresentationHook hook( [&]() {
            const kit::DecodedPicture picture( norvane::Crop( shown.battleSurface(), around.x, around.y, around.width, around.height ) );
            const std::vector<uint32_t> frames = picture.framesOf( test.sheet );
            // Exactly one frame of the sheet may be visible at a time. No frame, or remains of an
            // earlier one beside the current one, is recorded as -1 and breaks the comparison with
            // the expected order.
            shownFrames.push_back( frames.size() == 1 ? static_cast<int>( frames.front() ) : -1 );
            // The bounds are asked for frame 0 at every presentation, but only the first entry is
            // compared, since that is when frame 0 is due. They are relative to the cropped square
            // and are moved back to screen coordinates on the next line.
            const norvane::Rect bounds = picture.bounds( test.sheet, 0 );
            firstFrameBounds.push_back( { bounds.x + around.x, bounds.y + around.y, bounds.width, bounds.height } );
        } );
        const SoundRequests requests;
        // The null caster means that no hero's pose is played, so each presentation counted here
        // belongs to the sheet itself.
        shown.RedrawActionSpellCastPart1( Spell( test.spell ), 40, nullptr, targets );

        std::vector<int> expected;
        const uint32_t count = kit::battleSpellSheetFrames( test.sheet );
        // A sheet of three frames would give 0, 1, 2 for one play and 0, 1, 2, 0, 1, 2 for two.
        // Comparing the whole vector also catches a frame presented twice or one too many at the
        // end.
        for ( uint32_t play = 0; play < test.plays; ++play ) {
            for ( uint32_t frame = 0; frame < count; ++frame ) {
                expected.push_back( static_cast<int>( frame ) );
            }
        }
        EXPECT_EQ( shownFrames, expected );
        const norvane::Sprite & first = norvane::AGG::GetICN( test.sheet, 0 );
        ASSERT_FALSE( firstFrameBounds.empty() );
        // The sprite's own offsets are added to the centre of the cell. A centre of 300, 200 with
        // offsets -20, -30 puts the top left corner at 280, 170.
        EXPECT_EQ( firstFrameBounds.front(), norvane::Rect( centre.x + first.x(), centre.y + first.y(), first.width(), first.height() ) );
        // One request per cast, even for the meteor shower that plays its sheet twice.
        EXPECT_EQ( requests.sounds, std::vector<int>{ M82::FromSpell( test.spell ) } );
        // The struck unit must not be left in a hit pose, and on the next line no unit may stay
        // marked as acting, or later redraws would still treat it as the one in action.
        EXPECT_EQ( goblin.GetAnimationState(), Monster_Info::ANIM_STAND );
        EXPECT_EQ( shown.focus().actingUnit, nullptr );
    }
}

TEST_F( BattleSpellAnimationTest, SheetsOverTargetsFollowEveryUnitAndOnlyTheShieldTurnsWithAUnitFacingLeft )
{
    struct Case
    {
        int spell;
        int sheet;
        // Whether the sheet is drawn flipped over a unit that faces left. The Goblins are that
        // unit; the Peasants face right.
        bool mirroredForLeft;
    };
    const Case cases[] = { { Spell::MASS_SHIELD, ICN::SHIELD, true }, { Spell::MASS_HASTE, ICN::HASTE, false }, { Spell::MASS_CURSE, ICN::CURSE, false } };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( Spell( test.spell ).GetName() );
        const auto battle = plainBattle();
        BattleScreen & shown = screen();
        Battle::Unit & peasant = battle->attacker( 0 );
        Battle::Unit & goblin = battle->defender( 1 );
        // The meaning of the mirrored column rests on these two facts, so the test stops here if
        // the armies ever face otherwise.
        ASSERT_FALSE( peasant.isReflect() );
        ASSERT_TRUE( goblin.isReflect() );
        // The third record has no unit. It must neither be drawn nor disturb the other two.
        Battle::TargetsInfo targets( 3 );
        targets[0].unit = &peasant;
        targets[1].unit = &goblin;

        struct Seen
        {
            bool peasantFrame;
            bool goblinFrame;
            bool goblinMirrored;
        };
        std::vector<Seen> seen;
        // Counts presentations, and so is also the number of the sheet frame due at each of them.
        // That holds only while every presentation shows exactly one new frame, which the size
        // check after the cast confirms.
        uint32_t frame = 0;
        const PresentationHook hook( [&]() {
            const norvane::Image & surface = shown.battleSurface();
            const norvane::Sprite & sprite = norvane::AGG::GetICN( test.sheet, frame );
            // Worked out anew for each frame and each unit, because the position depends on the
            // offsets of the particular sprite as well as on the unit.
            const norvane::Point overPeasant = Battle::CalculateSpellPosition( peasant, test.sheet, sprite );
            const norvane::Point overGoblin = Battle::CalculateSpellPosition( goblin, test.sheet, sprite );
            const kit::SheetFrame atGoblin = frameAt( surface, overGoblin.x + 2, overGoblin.y + 2 );
            seen.push_back( { frameAt( surface, overPeasant.x + 2, overPeasant.y + 2 ).is( test.sheet, frame ), atGoblin.is( test.sheet, frame ),
                              atGoblin.mirrored } );
            ++frame;
        } );
        const SoundRequests requests;
        // These spells have no cell of their own, so -1 is passed and the targets alone decide
        // where the sheet appears.
        shown.RedrawActionSpellCastPart1( Spell( test.spell ), -1, nullptr, targets );

        // The loop below would pass on an empty vector, so the number of presentations is settled
        // first. One per sheet frame also shows that both units are served by the same frames and
        // not one after the other.
        ASSERT_EQ( seen.size(), kit::battleSpellSheetFrames( test.sheet ) );
        for ( const Seen & each : seen ) {
            EXPECT_TRUE( each.peasantFrame );
            EXPECT_TRUE( each.goblinFrame );
            EXPECT_EQ( each.goblinMirrored, test.mirroredForLeft );
        }
        EXPECT_EQ( requests.sounds, std::vector<int>{ M82::FromSpell( test.spell ) } );
    }
}

TEST_F( BattleSpellAnimationTest, TheColdRingPlaysOnBothSidesOfItsCell )
{
    const auto battle = plainBattle();
    BattleScreen & shown = screen();
    Battle::TargetsInfo targets( 1 );
    targets[0].unit = &battle->defender( 0 );
    targets[0].damage = 4;

    std::vector<bool> bothSides;
    uint32_t frame = 0;
    // The ring's centre is cell 51, while the only target stands at 40: the sheet has to follow
    // the cell and not the unit.
    const norvane::Point centre = cellCentre( 51 );
    const PresentationHook hook( [&]() {
        const norvane::Sprite & sprite = norvane::AGG::GetICN( ICN::COLDRING, frame );
        const kit::SheetFrame right = frameAt( shown.battleSurface(), centre.x + sprite.x() + 2, centre.y + sprite.y() + 2 );
        // The left copy is the right one reflected in the vertical line through the centre. With
        // an offset of 5 and a width of 30 the right sprite covers centre + 5 to centre + 35, so
        // the left one starts at centre - 35 and ends at centre - 5.
        const kit::SheetFrame left = frameAt( shown.battleSurface(), centre.x - sprite.width() - sprite.x() + 2, centre.y + sprite.y() + 2 );
        // Both halves must show the same frame in the same presentation, the right one as stored
        // and the left one mirrored. Two unmirrored copies would be recorded as false.
        bothSides.push_back( right.is( ICN::COLDRING, frame ) && !right.mirrored && left.is( ICN::COLDRING, frame ) && left.mirrored );
        ++frame;
    } );
    const SoundRequests requests;
    shown.RedrawActionSpellCastPart1( Spell( Spell::COLD_RING ), 51, nullptr, targets );

    // The expected vector has one true per frame of the sheet, so this checks the number of
    // presentations as well as each of them.
    EXPECT_EQ( bothSides, std::vector<bool>( kit::battleSpellSheetFrames( ICN::COLDRING ), true ) );
    EXPECT_EQ( requests.sounds, std::vector<int>{ M82::FromSpell( Spell::COLD_RING ) } );
    EXPECT_EQ( battle->defender( 0 ).GetAnimationState(), Monster_Info::ANIM_STAND );
}

TEST_F( BattleSpellAnimationTest, ACellOffTheBoardShowsNothing )
{
    const auto battle = plainBattle();
    BattleScreen & shown = screen();
    uint32_t frames = 0;
    const PresentationHook hook( [&frames]() { ++frames; } );
    // One index past the end of the board and one before its start. The cold ring has a drawing
    // function of its own, so its handling of a wrong cell has to be tried separately.
    shown.RedrawTargetsWithFrameAnimation( 99, {}, ICN::FIREBALL, M82::UNKNOWN, 1 );
    shown.RedrawActionColdRingSpell( -1, {} );
    EXPECT_EQ( frames, 0u );
}

TEST_F( BattleSpellAnimationTest, TheColdRayLeavesATrailFromTheCasterAndIsLeftOutWithoutAFigureButStillHeard )
{
    for ( const bool commanders : { true, false } ) {
        SCOPED_TRACE( commanders ? "with commanders" : "without commanders" );
        CommandedSpellBattle fight( commanders );
        // One entry per presentation: how many pixels of any cold ray frame are visible. The
        // vectors live outside the action because they are checked after the turn has ended.
        std::vector<uint32_t> trailPixels;
        std::vector<bool> firstSpriteKept;
        std::vector<int> sounds;
        size_t points = 0;
        fight.duringAttackerTurn( [&]( BattleScreen & shown, Battle::Arena & /* arena */ ) {
            Battle::Unit & goblin = fight.battle->defender( 0 );
            // Without commanders there is no starting point to narrow the search, so the whole 640
            // by 480 screen is examined for traces of a ray.
            norvane::Rect around( 0, 0, 640, 480 );
            if ( commanders ) {
                ASSERT_NE( shown.attackerFigure(), nullptr );
                const norvane::Point start = shown.attackerFigure()->GetCastPosition();
                const norvane::Point end = goblin.GetCenterPoint();
                // The number of steps the ray should take from the caster's hand to the middle of
                // the target. The spacing of 18 has to agree with the one used by the animation,
                // or the comparison step by step would cover the wrong frames.
                points = norvane::GetEuclideanLine( start, end, 18 ).size();
                // The rectangle spans the line with 20 pixels to spare on each side, cut off at
                // the screen's edges. From x 30 to x 330 it starts at 10 and is min( 630, 300 + 40
                // ) = 340 wide, so it ends at 350.
                around.x = std::max( 0, std::min( start.x, end.x ) - 20 );
                around.y = std::max( 0, std::min( start.y, end.y ) - 20 );
                around.width = std::min( 640 - around.x, std::abs( start.x - end.x ) + 40 );
                around.height = std::min( 480 - around.y, std::abs( start.y - end.y ) + 40 );
            }
            const PresentationHook hook( [&]() {
                const kit::DecodedPicture picture( norvane::Crop( shown.battleSurface(), around.x, around.y, around.width, around.height ) );
                uint32_t pixels = 0;
                // The pixels of all frames are added up because the trail is made of several
                // different sprites that are visible together.
                for ( uint32_t frame = 0; frame < kit::battleSpellSheetFrames( ICN::COLDRAY ); ++frame ) {
                    pixels += picture.count( ICN::COLDRAY, frame );
                }
                trailPixels.push_back( pixels );
                // Pixels of frame 0 must still be found in later steps. A ray that only moved
                // along would lose them.
                firstSpriteKept.push_back( picture.count( ICN::COLDRAY, 0 ) > 0 );
            } );
            const SoundRequests requests;
            shown.RedrawActionColdRaySpell( goblin );
            // Copied out while the listener still exists; it goes away with the action, before the
            // checks run.
            sounds = requests.sounds;
        } );

        // The ice cloud that follows has no sound of its own.
        EXPECT_EQ( sounds, std::vector<int>{ M82::COLDRAY } );
        if ( !commanders ) {
            // The list need not be empty, since the cloud over the target is still presented. What
            // must not happen is that any of those presentations contains a piece of the ray.
            EXPECT_EQ( std::count_if( trailPixels.begin(), trailPixels.end(), []( const uint32_t pixels ) { return pixels > 0; } ), 0 );
            continue;
        }
        // Stays 0 if the action stopped early. More than two points are needed for the loop to
        // compare at least two steps.
        ASSERT_GT( points, 2u );
        ASSERT_GE( trailPixels.size(), points );
        // One sprite more each step, none taken away: the trail stays from the caster to the target.
        for ( size_t step = 1; step < points; ++step ) {
            EXPECT_GT( trailPixels[step], trailPixels[step - 1] ) << step;
            EXPECT_TRUE( firstSpriteKept[step] ) << step;
        }
    }
}

TEST( BattleSpellLightning, ABoltIsHalvedThreeToFiveTimesByItsLengthAndNeverHasMoreThan243Segments )
{
    struct Passes
    {
        int32_t length;
        uint32_t passes;
    };
    // The borders are tested on both sides: 349 still gives 3 and 350 gives 4, 449 gives 4 and 450
    // gives 5. From there the value stays at 5 however long the bolt is, and a length of 0 still
    // gets 3.
    const Passes table[] = { { 0, 3 }, { 120, 3 }, { 249, 3 }, { 250, 3 }, { 349, 3 }, { 350, 4 }, { 449, 4 }, { 450, 5 }, { 480, 5 }, { 5000, 5 } };
    for ( const Passes & row : table ) {
        EXPECT_EQ( BattleScreen::LightningPasses( row.length ), row.passes ) << row.length;
    }

    struct Case
    {
        norvane::Point from;
        norvane::Point to;
        uint32_t passes;
        // Where the first piece of the main line ends, before its random offset across the line.
        int32_t firstRun;
    };
    // Lengths 120 and 480, across the screen and straight down: the first piece is always 15 pixels long.
    const Case cases[] = { { { 10, 100 }, { 130, 100 }, 3, 15 }, { { 10, 100 }, { 490, 100 }, 5, 15 }, { { 100, 0 }, { 100, 480 }, 5, 15 } };
    // The first piece is the length halved once per pass: 120 gives 60, 30, 15 in three passes,
    // and 480 gives 240, 120, 60, 30, 15 in five. That is why two such different bolts share the
    // same first run.
    for ( const Case & test : cases ) {
        // Offsets and side branches are random, so each bolt is generated 40 times and the limits
        // have to hold every time.
        for ( int draw = 0; draw < 40; ++draw ) {
            const std::vector<BattleScreen::LightningSegment> bolt = BattleScreen::GenerateLightning( test.from, test.to );
            // Each pass turns a segment into at least two, so three passes give 8 or more and five
            // give 32 or more. This also guarantees that front() below has an element to return.
            ASSERT_GE( bolt.size(), 1u << test.passes );
            uint32_t most = 1;
            for ( uint32_t pass = 0; pass < test.passes; ++pass ) {
                // Three to the power of the passes, the most there can be if every split also
                // grows a branch: 27 after three passes and 243 after five.
                most *= 3;
            }
            ASSERT_LE( bolt.size(), most );
            ASSERT_LE( bolt.size(), 243u );

            // The front of the list has to be the piece that touches the start of the bolt, with
            // the full thickness of 5. The order of the segments is part of what is tested here.
            const BattleScreen::LightningSegment & first = bolt.front();
            EXPECT_EQ( first.first.x, test.from.x );
            EXPECT_EQ( first.first.y, test.from.y );
            EXPECT_EQ( first.first.thickness, 5u );
            if ( test.from.y == test.to.y ) {
                // Only the coordinate along the line is compared, because the end of this piece is
                // moved across the line by a random amount.
                EXPECT_EQ( first.second.x, test.from.x + test.firstRun );
            }
            else {
                // Turned a quarter: the run is along y now.
                EXPECT_EQ( first.second.y, test.from.y + test.firstRun );
            }
        }
    }
}

TEST_F( BattleSpellAnimationTest, LightningSoundsForOneBoltOrAChainAndSparksOnEveryTargetWithAUnit )
{
    struct Case
    {
        const char * name;
        bool commanders;
        bool chain;
        // The one sound expected for the whole cast, whatever the number of units struck.
        int sound;
    };
    const Case cases[] = { { "bolt", true, false, M82::LIGHTBLT },
                           { "chain", true, true, M82::CHAINLTE },
                           { "bolt without a figure", false, false, M82::LIGHTBLT },
                           { "chain without a figure", false, true, M82::CHAINLTE } };
    const uint32_t sparks = kit::battleSpellSheetFrames( ICN::SPARKS );
    for ( const Case & test : cases ) {
        SCOPED_TRACE( test.name );
        CommandedSpellBattle fight( test.commanders );
        Battle::Unit & near = fight.battle->defender( 0 );
        Battle::Unit & far = fight.battle->defender( 1 );
        // The units on which sparks must be visible. A single bolt hits only the nearer one, and
        // the hook must then not ask for sparks on the other.
        std::vector<const Battle::Unit *> struck{ &near };
        if ( test.chain ) {
            struck.push_back( &far );
        }

        std::vector<bool> sparksOnTargets;
        std::vector<int> sounds;
        fight.duringAttackerTurn( [&]( BattleScreen & shown, Battle::Arena & /* arena */ ) {
            const PresentationHook hook( [&]() {
                // Every spark frame has the same size.
                const norvane::Sprite & spark = norvane::AGG::GetICN( ICN::SPARKS, 0 );
                // True only when every struck unit shows a spark in the same presentation, so
                // targets that were served one after another would be recorded as false.
                bool onEach = true;
                for ( const Battle::Unit * unit : struck ) {
                    const norvane::Rect rect = unit->GetRectPosition();
                    // The spark is centred over the unit and starts at its top edge. A unit at x
                    // 200 with width 60 and a spark 40 wide gives 200 + 30 - 20 = 210, and the
                    // pixel is read at 212. Only the sheet is compared, not the frame number.
                    onEach = onEach && frameAt( shown.battleSurface(), rect.x + rect.width / 2 - spark.width() / 2 + 2, rect.y + 2 ).sheet == ICN::SPARKS;
                }
                sparksOnTargets.push_back( onEach );
            } );
            const SoundRequests requests;
            if ( test.chain ) {
                // The record in the middle has no unit, so the chain must pass over it and still
                // reach the third one.
                Battle::TargetsInfo targets( 3 );
                targets[0].unit = &near;
                targets[2].unit = &far;
                shown.RedrawActionChainLightningSpell( targets );
            }
            else {
                shown.RedrawActionLightningBoltSpell( near );
            }
            sounds = requests.sounds;
        } );

        EXPECT_EQ( sounds, std::vector<int>{ test.sound } );
        // Has to be an assertion that stops the test: the iterator end() - sparks on the way to
        // the last frames would be invalid for a shorter vector.
        ASSERT_GE( sparksOnTargets.size(), sparks );
        // The bolts come first, then the sparks, frame after frame; without a figure only the sparks.
        const std::vector<bool> last( sparksOnTargets.end() - sparks, sparksOnTargets.end() );
        EXPECT_EQ( last, std::vector<bool>( sparks, true ) );
        // With a figure there is a place for the bolt to start from, so there must be additional
        // presentations before the sparks. Without one the count has to match exactly.
        if ( test.commanders ) {
            EXPECT_GT( sparksOnTargets.size(), sparks );
        }
        else {
            EXPECT_EQ( sparksOnTargets.size(), sparks );
        }
    }
}

TEST_F( BattleSpellAnimationTest, HolyWordAndShoutBlurTheFieldUpAndDownThenPlayTheirSheetOverTheTargets )
{
    struct Case
    {
        int spell;
        // The strength passed to the blur, the only thing in which the two spells differ here. The
        // alphas, the sheet and the sound are the same for both.
        int strength;
    };
    const Case cases[] = { { Spell::HOLY_WORD, 2 }, { Spell::HOLY_SHOUT, 4 } };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( Spell( test.spell ).GetName() );
        const auto battle = plainBattle();
        BattleScreen & shown = screen();
        // The field is drawn once before it is copied, so that the still picture is the one the
        // spell finds on the surface when it starts.
        shown.Redraw();
        norvane::Image still;
        norvane::Copy( shown.battleSurface(), still );
        const norvane::Image blurred = norvane::CreateBlurredImage( still, test.strength );

        Battle::TargetsInfo targets( 1 );
        targets[0].unit = &battle->defender( 0 );
        targets[0].damage = 9;
        std::vector<int> alphas;
        // Nine values up, 30, 55, ... 230, then nine down, 255, 230, ... 55. The full 255 opens
        // the second run and is shown once, which makes 18 blended frames in all.
        for ( int alpha = 30; alpha <= 230; alpha += 25 ) {
            alphas.push_back( alpha );
        }
        for ( int alpha = 255; alpha >= 55; alpha -= 25 ) {
            alphas.push_back( alpha );
        }

        std::vector<uint32_t> checksums;
        std::vector<int> sheetFrames;
        const PresentationHook hook( [&]() {
            // Recorded first, so the size already includes the present frame. At the 19th
            // presentation the frame due is 19 - 18 - 1 = 0, the first of the sheet. During the
            // blur the number stays at 0 and the entries made then are not compared.
            checksums.push_back( spellTestChecksum( shown.battleSurface() ) );
            // Each frame of the sheet has its own offsets: look where the frame due now is drawn.
            const uint32_t due = checksums.size() > alphas.size() ? static_cast<uint32_t>( checksums.size() - alphas.size() - 1 ) : 0;
            const norvane::Point over = Battle::CalculateSpellPosition( *targets[0].unit, ICN::MAGIC08, norvane::AGG::GetICN( ICN::MAGIC08, due ) );
            const kit::SheetFrame seen = frameAt( shown.battleSurface(), over.x + 2, over.y + 2 );
            sheetFrames.push_back( seen.sheet == ICN::MAGIC08 ? static_cast<int>( seen.frame ) : -1 );
        } );
        const SoundRequests requests;
        shown.RedrawActionSpellCastPart1( Spell( test.spell ), -1, nullptr, targets );

        std::vector<uint32_t> expected;
        // Each expected picture starts from an untouched copy of the still field. Blending into
        // the previous result instead would let the blur pile up and give other checksums.
        for ( const int alpha : alphas ) {
            norvane::Image frame;
            norvane::Copy( still, frame );
            norvane::AlphaBlit( blurred, frame, static_cast<uint8_t>( alpha ) );
            expected.push_back( spellTestChecksum( frame ) );
        }
        const size_t sheetCount = kit::battleSpellSheetFrames( ICN::MAGIC08 );
        // Settles the total before the vectors are divided at expected.size(): the blended frames
        // come first, and everything after them belongs to the sheet.
        ASSERT_EQ( checksums.size(), expected.size() + sheetCount );
        EXPECT_EQ( std::vector<uint32_t>( checksums.begin(), checksums.begin() + static_cast<std::ptrdiff_t>( expected.size() ) ), expected );
        const std::vector<int> sheet( sheetFrames.begin() + static_cast<std::ptrdiff_t>( expected.size() ), sheetFrames.end() );
        EXPECT_EQ( sheet, ( std::vector<int>{ 0, 1, 2, 3, 4 } ) );
        EXPECT_EQ( requests.sounds, std::vector<int>{ M82::MASSCURS } );
    }
}

TEST_F( BattleSpellAnimationTest, DeathWaveAndRippleRunTheirWaveAcrossTheFieldThenTheirSheet )
{
    struct Case
    {
        int spell;
        int strength;
        // The width of the wave in pixels. It also decides how many frames there are, because the
        // wave runs on until it has left the field completely.
        int32_t width;
    };
    const Case cases[] = { { Spell::DEATH_WAVE, 15, 40 }, { Spell::DEATH_RIPPLE, 10, 30 } };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( Spell( test.spell ).GetName() );
        const auto battle = plainBattle();
        BattleScreen & shown = screen();
        shown.Redraw();
        norvane::Image before;
        norvane::Copy( shown.battleSurface(), before );
        // Only the upper 444 rows take part in the wave. What lies below them is compared with the
        // field as it was before the cast.
        const norvane::Sprite picture = norvane::Crop( before, 0, 0, 640, 444 );

        // x = 10, 13, ... while below 640 plus the wave's width.
        const size_t waveFrames = static_cast<size_t>( ( 640 + test.width - 10 + 2 ) / 3 );
        // Held apart from the target records, which are made after the hook: the hook needs the
        // unit to work out where the sheet is drawn.
        const Battle::Unit & struck = battle->defender( 1 );
        std::vector<uint32_t> checksums;
        std::vector<int> sheetFrames;
        const PresentationHook hook( [&]() {
            checksums.push_back( spellTestChecksum( shown.battleSurface() ) );
            // The present frame is already counted in checksums, so the first one past the wave
            // has sheetFrames still empty and looks for frame 0.
            if ( checksums.size() > waveFrames ) {
                // Each frame of the sheet has its own offsets: look where the frame due now is drawn.
                const auto due = static_cast<uint32_t>( sheetFrames.size() );
                const norvane::Point over = Battle::CalculateSpellPosition( struck, ICN::REDDEATH, norvane::AGG::GetICN( ICN::REDDEATH, due ) );
                const kit::SheetFrame seen = frameAt( shown.battleSurface(), over.x + 2, over.y + 2 );
                sheetFrames.push_back( seen.sheet == ICN::REDDEATH ? static_cast<int>( seen.frame ) : -1 );
            }
        } );
        const SoundRequests requests;
        Battle::TargetsInfo targets( 1 );
        targets[0].unit = &battle->defender( 1 );
        targets[0].damage = 20;
        shown.RedrawActionSpellCastPart1( Spell( test.spell ), -1, nullptr, targets );

        // For a width of 40 the wave takes ( 640 + 40 - 10 + 2 ) / 3 = 224 frames, the last at x
        // 679, just below 680. For 30 it takes 220, the last at 667. Adding 2 before the division
        // rounds up.
        ASSERT_EQ( checksums.size(), waveFrames + kit::battleSpellSheetFrames( ICN::REDDEATH ) );
        // The first, the middle and the last frame of the wave are rebuilt. With 224 frames these
        // are 0, 112 and 223, which stand for x 10, 346 and 679.
        for ( const size_t index : { size_t{ 0 }, waveFrames / 2, waveFrames - 1 } ) {
            norvane::Image frame;
            norvane::Copy( before, frame );
            const int32_t x = 10 + 3 * static_cast<int32_t>( index );
            // The effect is made each time from the picture taken before the cast, never from an
            // earlier frame, so the distortion does not add up as the wave moves on.
            norvane::Blit( norvane::CreateDeathWaveEffect( picture, x, test.width, test.strength ), frame, 0, 0 );
            EXPECT_EQ( checksums[index], spellTestChecksum( frame ) ) << "x " << x;
        }
        EXPECT_EQ( sheetFrames, ( std::vector<int>{ 0, 1, 2, 3, 4, 5 } ) );
        EXPECT_EQ( requests.sounds, std::vector<int>{ M82::MNRDEATH } );
    }
}

TEST_F( BattleSpellAnimationTest, ArmageddonDarkensNineTimesAndWithoutSoundDoesNotShake )
{
    const auto battle = plainBattle();
    BattleScreen & shown = screen();
    shown.Redraw();
    norvane::Image before;
    norvane::Copy( shown.battleSurface(), before );

    std::vector<uint32_t> checksums;
    const PresentationHook hook( [&]() { checksums.push_back( spellTestChecksum( shown.battleSurface() ) ); } );
    const SoundRequests requests;
    // The spell takes the whole field, so neither a cell nor any targets are needed. No audio
    // device is opened in this test, which is the state without sound that the test's name speaks
    // of.
    shown.RedrawActionSpellCastPart1( Spell( Spell::ARMAGEDDON ), -1, nullptr, {} );

    std::vector<uint32_t> expected;
    norvane::Sprite dark = norvane::Crop( before, 0, 0, 640, 443 );
    for ( int frame = 0; frame < 9; ++frame ) {
        // The palette is applied again to the picture that is already dark, so each of the nine
        // frames is darker than or equal to the one before. Starting over from the clean field
        // would make all nine the same.
        norvane::ApplyPalette( dark, 9 );
        norvane::Image picture;
        norvane::Copy( before, picture );
        norvane::Blit( dark, picture, 0, 0 );
        expected.push_back( spellTestChecksum( picture ) );
    }
    // Equal vectors mean nine presentations and no more. Any shaking afterwards would add frames
    // and fail here.
    EXPECT_EQ( checksums, expected );
    EXPECT_EQ( requests.sounds, std::vector<int>{ M82::ARMGEDN } );
}

TEST_F( BattleSpellAnimationTest, TheElementalStormTilesTheWholeFieldSixtyTimes )
{
    const auto battle = plainBattle();
    BattleScreen & shown = screen();
    const uint32_t count = kit::battleSpellSheetFrames( ICN::STORM );
    std::vector<bool> tiled;
    uint32_t step = 0;
    const PresentationHook hook( [&]() {
        // Decoding every frame would only repeat these two.
        if ( step == 0 || step == 31 ) {
            bool all = true;
            // Tiles of 54 pixels cover the screen past its edges: nine rows, since 8 * 54 = 432 is
            // still below 480, and twelve columns, since 11 * 54 = 594 is below 640. That makes
            // 108 tiles to check.
            for ( int32_t row = 0; row * 54 < 480; ++row ) {
                for ( int32_t column = 0; column * 54 < 640; ++column ) {
                    // Neighbouring tiles are out of step with each other: one column to the right
                    // is three frames ahead and one row down is one ahead. At step 31 the tile in
                    // column 2 and row 1 shows frame ( 31 + 6 + 1 ) % count.
                    all = all && frameAt( shown.battleSurface(), column * 54 + 2, row * 54 + 2 ).is( ICN::STORM, ( step + 3 * column + row ) % count );
                }
            }
            tiled.push_back( all );
        }
        ++step;
    } );
    const SoundRequests requests;
    Battle::TargetsInfo targets( 1 );
    targets[0].unit = &battle->defender( 0 );
    targets[0].damage = 7;
    shown.RedrawActionSpellCastPart1( Spell( Spell::ELEMENTAL_STORM ), -1, nullptr, targets );

    EXPECT_EQ( step, 60u );
    // Two entries, one for each step examined, and both must have matched in every tile.
    EXPECT_EQ( tiled, std::vector<bool>( 2, true ) );
    EXPECT_EQ( requests.sounds, std::vector<int>{ M82::FromSpell( Spell::ELEMENTAL_STORM ) } );
    EXPECT_EQ( battle->defender( 0 ).GetAnimationState(), Monster_Info::ANIM_STAND );
    EXPECT_EQ( shown.focus().actingUnit, nullptr );
}

TEST_F( BattleSpellAnimationTest, DamageSpellsLogTheirDamageByTheKindOfCreatureTheyHurt )
{
    struct Target
    {
        uint64_t damage;
        uint32_t killed;
        // Marks the unit as a mirror image before the damage is reported. Neither its damage nor
        // its losses may then appear in the log.
        bool image;
    };
    struct Case
    {
        int spell;
        std::vector<Target> targets;
        // The complete list of new lines in their order, apart from those about mirror images. An
        // empty list means that the spell must log nothing.
        std::vector<std::string> lines;
    };
    // The names are taken from the spells themselves, so the expected lines do not depend on how a
    // spell is called.
    const std::string word = Spell( Spell::HOLY_WORD ).GetName();
    const std::string ripple = Spell( Spell::DEATH_RIPPLE ).GetName();
    const std::string bolt = Spell( Spell::LIGHTNING_BOLT ).GetName();
    const std::string fireball = Spell( Spell::FIREBALL ).GetName();
    const Case cases[] = {
        // The largest single damage first, then the total.
        { Spell::HOLY_WORD,
          { { 30, 0, false }, { 50, 2, false } },
          { "The " + word + " does 50 damage to all undead creatures.", "The " + word + " does 80 damage, 2 creatures perish." } },
        { Spell::HOLY_WORD, { { 40, 1, false } }, { "The " + word + " does 40 damage to one undead creature.", "1 creature perishes." } },
        { Spell::DEATH_RIPPLE,
          { { 12, 0, false }, { 8, 0, false } },
          { "The " + ripple + " does 12 damage to all living creatures.", "The " + ripple + " does 20 damage." } },
        { Spell::DEATH_RIPPLE, { { 25, 0, false } }, { "The " + ripple + " does 25 damage to one living creature." } },
        { Spell::LIGHTNING_BOLT, { { 25, 3, false } }, { "The " + bolt + " does 25 damage.", "3 creatures perish." } },
        // An image's damage is no real damage.
        { Spell::FIREBALL, { { 20, 0, false }, { 100, 4, true } }, { "The " + fireball + " does 20 damage." } },
        { Spell::FIREBALL, { { 0, 0, false } }, {} },
        { Spell::BLESS, { { 0, 0, false } }, {} },
    };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( Spell( test.spell ).GetName() );
        const auto battle = plainBattle();
        BattleScreen & shown = screen();
        Battle::TargetsInfo targets;
        for ( size_t index = 0; index < test.targets.size(); ++index ) {
            // There are only two Goblin stacks to hand out, so a case can have at most two
            // targets.
            Battle::Unit & unit = index == 0 ? battle->defender( 0 ) : battle->defender( 1 );
            if ( test.targets[index].image ) {
                unit.SetModes( Battle::MODE_IS_MIRROR_IMAGE );
            }
            Battle::TargetInfo target( &unit );
            target.damage = test.targets[index].damage;
            target.killed = test.targets[index].killed;
            targets.push_back( target );
        }
        // A record without a unit adds nothing.
        Battle::TargetInfo empty;
        // Large and unusual values, so that counting this record by mistake would change the
        // total, the largest damage and the number of creatures in the expected lines.
        empty.damage = 1000;
        empty.killed = 9;
        targets.push_back( empty );
        // Puts a text in the status bar that the call must take away. Without it the check of the
        // lower line could pass although nothing had been cleared.
        shown.status().SetMessage( "hover", false );

        // Building and showing the battle may already have logged something. Only the lines past
        // this point are compared.
        const size_t logged = logLines( shown ).size();
        shown.RedrawActionSpellCastPart2( Spell( test.spell ), targets );

        std::vector<std::string> lines;
        const std::vector<std::string> all = logLines( shown );
        for ( size_t index = logged; index < all.size(); ++index ) {
            const std::string & line = all[index];
            // Removing a struck image logs its own line.
            if ( line.find( "mirror image" ) == std::string::npos ) {
                lines.push_back( line );
            }
        }
        EXPECT_EQ( lines, test.lines );
        EXPECT_EQ( shown.status().lowerLine().text(), " " );
        EXPECT_EQ( shown.focus().walkingUnit, nullptr );
    }
}

TEST_F( BattleSpellAnimationTest, ARaisingSpellTellsHowManyRoseFromTheDead )
{
    struct Case
    {
        int spell;
        // Peasants (1 hit point each) of the 10 killed before the cast.
        uint64_t killed;
        std::string line;
    };
    const Case cases[] = {
        { Spell::RESURRECT, 4, "4 Peasants rise(s) from the dead!" },
        { Spell::RESURRECT_TRUE, 9, "9 Peasants rise(s) from the dead!" },
        // Only the creatures that came back are counted, not the whole stack.
        { Spell::RESURRECT_TRUE, 1, "1 Peasants rise(s) from the dead!" },
    };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( test.line );
        CommandedSpellBattle fight( true );
        // The book is activated before the spell is put into it, and both happen before the turns
        // are played, so the hero can cast when his unit comes up.
        fight.blue.SpellBookActivate();
        fight.blue.spellBook.Append( Spell( test.spell ) );
        fight.blue.spellPoints = 500;
        fight.blue.setPrimary( 0, 0, 2, 50 );
        Battle::Unit & peasants = fight.battle->attacker( 0 );
        BattleScreen & shown = screen();

        // The Peasants' commander casts in their first turn; every unit skips otherwise.
        bool cast = false;
        std::string upperAfterCast;
        kit::FunctionOpponent opponent( [&]( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) {
            if ( !cast && unit.GetColor() == arena.GetArmyColor1() ) {
                cast = true;
                // The damage is done in the same turn, directly before the cast, so the spell
                // finds exactly this many dead. With 4 killed there are 6 Peasants left when it
                // takes effect.
                peasants.ApplyDamage( test.killed );
                // The cast is put in front of the skip added below. The unit's turn is therefore
                // still ended after its commander has cast, and in later calls only the skip is
                // given.
                actions.emplace_back( Battle::CommandType::SPELLCAST, test.spell, 34, -1, -1 );
            }
            actions.emplace_back( Battle::CommandType::SKIP, static_cast<int32_t>( unit.GetUID() ), -1, -1, -1 );
        } );
        const size_t logged = logLines( shown ).size();
        fight.battle->arena().Turns();
        ASSERT_TRUE( cast );

        // The stack is whole again in every case, so the number in the message has to equal the
        // number killed and cannot be the 10 now standing.
        EXPECT_EQ( peasants.GetCount(), 10u );
        const std::vector<std::string> all = logLines( shown );
        // The smaller of the two sizes keeps the iterator within the list should the log hold
        // fewer lines at the end than before the turns.
        const std::vector<std::string> lines( all.begin() + static_cast<std::ptrdiff_t>( std::min( logged, all.size() ) ), all.end() );
        // The round logs other lines too, so the message is counted and not expected at a fixed
        // place. It must appear exactly once.
        EXPECT_EQ( std::count( lines.begin(), lines.end(), test.line ), 1 );
    }
}

TEST_F( BattleSpellAnimationTest, TeleportFadesOutInStepsOf15DownToNothingMovesAndFadesBackInEvenWithAnEndlessChannelPlaying )
{
    kit::AudioDevice device;
    // Both sounds of the teleport are given data, so that the fades have something to play along
    // with while the device is open.
    kit::SoundArchives archives( { kit::soundEntry( M82::TELPTOUT, kit::m82Sound( kit::m82SamplesFor( 4000 ) ) ),
                                   kit::soundEntry( M82::TELPTIN, kit::m82Sound( kit::m82SamplesFor( 4000 ) ) ) } );
    const kit::SoundState state;
    ASSERT_TRUE( Audio::isValid() );
    const std::vector<uint8_t> ambient = kit::toneWav( { 1, 8, 22050 }, 2205 );

    struct Case
    {
        // The unit's alpha before the cast. Starting at 250 shows what happens when the steps of
        // 15 do not end exactly on zero.
        uint32_t startAlpha;
        bool audio;
        // The alphas presented before the unit moves. Empty when there is no sound, because the
        // fade is then left out altogether.
        std::vector<uint32_t> fadeOut;
    };
    std::vector<uint32_t> from255;
    // The loop has no condition because the counter is unsigned: alpha >= 0 would always be true
    // and 0 - 15 would wrap round to a huge number. It leaves after 0 has been stored, which gives
    // 240, 225, ... 0.
    for ( uint32_t alpha = 240;; alpha -= 15 ) {
        from255.push_back( alpha );
        if ( alpha == 0 ) {
            break;
        }
    }
    std::vector<uint32_t> from250;
    // From 235 down to 10 there are 16 values. The next step would be -5, so the fade has to stop
    // at 0 instead, and that is the 17th value added after the loop.
    for ( int alpha = 235; alpha >= 10; alpha -= 15 ) {
        from250.push_back( static_cast<uint32_t>( alpha ) );
    }
    from250.push_back( 0 );
    ASSERT_EQ( from255.size(), 17u );
    ASSERT_EQ( from250.size(), 17u );
    std::vector<uint32_t> fadeIn;
    // Seventeen values from 15 to 255, so the last presentation already shows the unit whole.
    for ( uint32_t alpha = 15; alpha <= 255; alpha += 15 ) {
        fadeIn.push_back( alpha );
    }
    const Case cases[] = { { 255, true, from255 }, { 250, true, from250 }, { 255, false, {} } };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( std::to_string( test.startAlpha ) + ( test.audio ? " with sound" : " without sound" ) );
        const auto battle = plainBattle();
        BattleScreen & shown = screen();
        Battle::Unit & peasant = battle->attacker( 0 );
        peasant.SetCustomAlpha( test.startAlpha );

        int channel = -1;
        if ( test.audio ) {
            // A channel that never stops: only the waits' own bounds end them.
            channel = Mixer::Play( ambient.data(), static_cast<uint32_t>( ambient.size() ), -1, true );
            ASSERT_GE( channel, 0 );
        }
        else {
            // With the device closed the same call has to move the unit without waiting for any
            // sound. It is opened again at the end of the case.
            device.close();
        }

        std::vector<uint32_t> alphas;
        std::vector<int32_t> heads;
        const PresentationHook hook( [&]() {
            // Alpha and cell are recorded together, so the same index in both vectors tells what
            // the unit looked like and where it stood in one frame.
            alphas.push_back( peasant.GetCustomAlpha() );
            heads.push_back( peasant.GetHeadIndex() );
        } );
        const SoundRequests requests;
        shown.RedrawActionTeleportSpell( peasant, 57 );

        std::vector<uint32_t> expected = test.fadeOut;
        // The frame before the move, then the fade in.
        expected.push_back( test.fadeOut.empty() ? test.startAlpha : 0 );
        if ( test.audio ) {
            // With sound there are 17 + 1 + 17 = 35 presentations; without it there is only the
            // one before the move.
            expected.insert( expected.end(), fadeIn.begin(), fadeIn.end() );
        }
        EXPECT_EQ( alphas, expected );
        ASSERT_EQ( heads.size(), expected.size() );
        // The entry after the fade out, index 17 with sound and 0 without, must still show the old
        // cell: the unit is moved only after that frame.
        EXPECT_EQ( heads[test.fadeOut.size()], 34 );
        EXPECT_EQ( peasant.GetHeadIndex(), 57 );
        // The unit ends at the full 255 also when it began at 250; the earlier value is not put
        // back.
        EXPECT_EQ( peasant.GetCustomAlpha(), 255u );
        // Both sounds are asked for in each case, also with the device closed, since the listener
        // hears the request and not the playback.
        EXPECT_EQ( requests.sounds, ( std::vector<int>{ M82::TELPTOUT, M82::TELPTIN } ) );

        if ( test.audio ) {
            Mixer::Stop( channel );
        }
        else {
            device.open();
        }
    }
}

TEST_F( BattleSpellAnimationTest, ASummonedUnitFadesInFrom20To220ThenShowsWhole )
{
    const auto battle = plainBattle();
    BattleScreen & shown = screen();
    Battle::Unit & goblin = battle->defender( 0 );
    std::vector<uint32_t> alphas;
    const PresentationHook hook( [&]() { alphas.push_back( goblin.GetCustomAlpha() ); } );
    const SoundRequests requests;
    shown.RedrawActionSummonElementalSpell( goblin );

    // Eleven values in steps of 20. The full 255 is set after the last presentation, so it is seen
    // on the unit but not in this list.
    EXPECT_EQ( alphas, ( std::vector<uint32_t>{ 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220 } ) );
    EXPECT_EQ( goblin.GetCustomAlpha(), 255u );
    EXPECT_EQ( requests.sounds, std::vector<int>{ M82::SUMNELM } );
}

TEST_F( BattleSpellAnimationTest, AMirrorImageSlidesToItsPlaceEveryFifthPointAndImagesFadeAwayWhenRemoved )
{
    const auto battle = plainBattle();
    BattleScreen & shown = screen();
    Battle::Unit & peasant = battle->attacker( 0 );
    Battle::Position place;
    // The place is built with the unit's own width and direction, so its rectangle can be compared
    // with the one the unit occupies now.
    place.Set( 56, peasant.isWide(), peasant.isReflect() );

    // A copy, because the palette on the next line must not change the shared sheet. The frame may
    // be negative when the unit has none, and frame 0 is then used.
    norvane::Sprite image( norvane::AGG::GetICN( peasant.GetMonsterSprite(), static_cast<uint32_t>( std::max( peasant.GetFrame(), 0 ) ) ) );
    norvane::ApplyPalette( image, PAL::GetPalette( PAL::PaletteType::MIRROR_IMAGE ) );
    const norvane::Rect fromRect = peasant.GetRectPosition();
    const norvane::Rect toRect = place.GetRect();
    // The path runs between the top left corners of the two rectangles and keeps one point in
    // five. Each point is one presentation, so the list also gives the expected number of frames.
    const std::vector<norvane::Point> points = norvane::GetLinePoints( { fromRect.x, fromRect.y }, { toRect.x, toRect.y }, 5 );
    ASSERT_GT( points.size(), 2u );

    shown.Redraw();
    norvane::Image scene;
    norvane::Copy( shown.battleSurface(), scene );
    std::vector<uint32_t> checksums;
    const PresentationHook hook( [&]() { checksums.push_back( spellTestChecksum( shown.battleSurface() ) ); } );
    const SoundRequests requests;
    shown.RedrawActionMirrorImageSpell( peasant, place );

    ASSERT_EQ( checksums.size(), points.size() );
    // The sprite does not start at the corner of the unit's rectangle. If it is drawn at x 110 and
    // the rectangle begins at 100, it keeps this distance of 10 along the path, and a point at x
    // 150 puts it at 160.
    const norvane::Point drawn = Battle::GetTroopPosition( peasant, image );
    // The first and the last position are enough to fix both ends of the slide. Each is drawn on a
    // clean copy of the scene, so an image left behind on the way would be noticed at the end.
    for ( const size_t index : { size_t{ 0 }, points.size() - 1 } ) {
        norvane::Image expected;
        norvane::Copy( scene, expected );
        norvane::Blit( image, expected, drawn.x - fromRect.x + points[index].x, drawn.y - fromRect.y + points[index].y, peasant.isReflect() );
        EXPECT_EQ( checksums[index], spellTestChecksum( expected ) ) << index;
    }
    EXPECT_EQ( logLines( shown ).back(), "The mirror image is created." );
    EXPECT_EQ( requests.sounds, std::vector<int>{ M82::MIRRORIM } );

    // Removal: both images through ten steps of alpha, then the message; nothing for no images.
    Battle::Unit & first = battle->defender( 0 );
    // Ordinary units do here, since only the fading of whatever is passed in is looked at.
    Battle::Unit & second = battle->defender( 1 );
    std::vector<std::pair<uint32_t, uint32_t>> alphas;
    // This hook takes the place of the one above while that object still exists, so the checksums
    // no longer grow. It is destroyed first, being declared later.
    const PresentationHook removal( [&]() { alphas.emplace_back( first.GetCustomAlpha(), second.GetCustomAlpha() ); } );
    const size_t logged = logLines( shown ).size();
    // An empty list must return before it shows or logs anything.
    shown.RedrawActionRemoveMirrorImage( {} );
    EXPECT_TRUE( alphas.empty() );
    EXPECT_EQ( logLines( shown ).size(), logged );

    shown.RedrawActionRemoveMirrorImage( { &first, &second } );
    std::vector<std::pair<uint32_t, uint32_t>> expected;
    // Ten pairs from 250 down to 25 in steps of 25. Both images have the same alpha in each frame,
    // so they fade together and the removal takes no longer for two than for one.
    for ( uint32_t level = 10; level > 0; --level ) {
        expected.emplace_back( 25 * level, 25 * level );
    }
    EXPECT_EQ( alphas, expected );
    // Left faint for the rules to take away.
    EXPECT_EQ( first.GetCustomAlpha(), 25u );
    EXPECT_EQ( logLines( shown ).back(), "The mirror image is destroyed!" );
}

TEST_F( BattleSpellAnimationTest, TheEarthquakeShakesEighteenFramesThenPlaysTheCloudsWithTheirOwnSound )
{
    const auto battle = plainBattle();
    BattleScreen & shown = screen();
    uint32_t frames = 0;
    const PresentationHook hook( [&frames]() { ++frames; } );
    const SoundRequests requests;
    shown.RedrawActionEarthQuakeSpell( { Battle::CAT_WALL1, Battle::CAT_WALL3 } );

    // Eighteen frames of shaking, then one presentation per frame of the cloud sheet. Two walls
    // are hit, yet the sheet is counted once: the clouds play at the same time.
    EXPECT_EQ( frames, 18u + norvane::AGG::GetICNCount( ICN::LICHCLOD ) );
    // The order matters: the quake is heard first, and the clouds ask for their sound only
    // afterwards.
    EXPECT_EQ( requests.sounds, ( std::vector<int>{ M82::ERTHQUAK, M82::CATSND02 } ) );
}

TEST_F( BattleSpellAnimationTest, SpellsWithoutAnAnimationAndEmptySheetsShowNothing )
{
    const auto battle = plainBattle();
    BattleScreen & shown = screen();
    uint32_t frames = 0;
    const PresentationHook hook( [&frames]() { ++frames; } );
    const SoundRequests requests;
    Battle::TargetsInfo targets( 1 );
    targets[0].unit = &battle->defender( 0 );
    // Part one of the cast draws nothing for these spells by itself. The null caster matters here,
    // because with a hero the frames of his pose would be counted.
    for ( const int spell : { Spell::TELEPORT, Spell::MIRROR_IMAGE, Spell::EARTHQUAKE, Spell::SUMMON_AIR_ELEMENTAL } ) {
        shown.RedrawActionSpellCastPart1( Spell( spell ), 40, nullptr, targets );
    }
    // "UNKNOWN" is never asked for; a sheet the data set lacks has no frames.
    shown.RedrawTargetsWithFrameAnimation( targets, ICN::MAGIC03, M82::UNKNOWN, true );
    EXPECT_EQ( frames, 0u );
    EXPECT_TRUE( requests.sounds.empty() );
    // The target was passed to every one of these calls, so it must not be left in another state
    // by an animation that never began.
    EXPECT_EQ( battle->defender( 0 ).GetAnimationState(), Monster_Info::ANIM_STAND );
}

TEST_F( BattleSpellAnimationTest, StoneAndBloodLustBlendTheUnitsOwnSpriteStepByStepWhileTheirSoundPlays )
{
    kit::AudioDevice device;
    kit::SoundArchives archives( { kit::soundEntry( M82::PARALIZE, kit::m82Sound( kit::m82SamplesFor( 4000 ) ) ),
                                   kit::soundEntry( M82::BLOODLUS, kit::m82Sound( kit::m82SamplesFor( 4000 ) ) ) } );
    const kit::SoundState state;
    ASSERT_TRUE( Audio::isValid() );
    // The tone that is looped below while the animations run. As it never ends, a wait for silence
    // would hang if it had no bound of its own.
    const std::vector<uint8_t> ambient = kit::toneWav( { 1, 8, 22050 }, 2205 );

    struct Case
    {
        const char * name;
        bool bloodLust;
        bool petrified;
        std::vector<int> alphas;
    };
    std::vector<int> stone;
    // Stone goes from 0 to 240 in steps of 10, 25 values. Blood lust rises from 0 to 180 and falls
    // from 200 to 20 in steps of 20, which is 20 values with the peak of 200 shown once.
    for ( int alpha = 0; alpha <= 240; alpha += 10 ) {
        stone.push_back( alpha );
    }
    std::vector<int> flush;
    for ( int alpha = 0; alpha <= 180; alpha += 20 ) {
        flush.push_back( alpha );
    }
    for ( int alpha = 200; alpha >= 20; alpha -= 20 ) {
        flush.push_back( alpha );
    }
    const Case cases[] = { { "stone", false, false, stone }, { "blood lust", true, false, flush }, { "blood lust on stone", true, true, flush } };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( test.name );
        const auto battle = plainBattle();
        BattleScreen & shown = screen();
        Battle::Unit & goblin = battle->defender( 0 );
        if ( test.petrified ) {
            // Set before the cast, so that the animation has to begin from the grey look the unit
            // already has.
            goblin.SetModes( Battle::SPELL_PETRIFIED );
        }
        const norvane::Sprite & frame = norvane::AGG::GetICN( goblin.GetMonsterSprite(), static_cast<uint32_t>( std::max( goblin.GetFrame(), 0 ) ) );
        // Two copies of the same frame: the source is what the unit looks like at alpha 0, and the
        // overlay is the look it is blended towards.
        norvane::Sprite source( frame );
        norvane::Sprite overlay( frame );
        const std::vector<uint8_t> & gray = PAL::GetPalette( PAL::PaletteType::GRAY );
        if ( test.bloodLust ) {
            std::vector<uint8_t> red = PAL::GetPalette( PAL::PaletteType::RED );
            if ( test.petrified ) {
                // On a petrified unit the source is grey already. The overlay is still made from
                // the plain frame, so it needs grey and red combined into one palette to match a
                // grey sprite turned red.
                norvane::ApplyPalette( source, gray );
                red = PAL::CombinePalettes( gray, red );
            }
            norvane::ApplyPalette( overlay, red );
        }
        else {
            norvane::ApplyPalette( overlay, gray );
        }
        std::vector<uint32_t> expected;
        // Each step blends the overlay into a fresh copy of the source. The alpha therefore stands
        // for the whole change so far and not for an addition to the previous step.
        for ( const int alpha : test.alphas ) {
            norvane::Sprite blended( source );
            norvane::AlphaBlit( overlay, blended, static_cast<uint8_t>( alpha ) );
            expected.push_back( spellTestChecksum( blended ) );
        }

        const int channel = Mixer::Play( ambient.data(), static_cast<uint32_t>( ambient.size() ), -1, true );
        ASSERT_GE( channel, 0 );
        std::vector<uint32_t> checksums;
        const PresentationHook hook( [&]() {
            // The blended sprite is read from the focus of the scene and not from the screen, so
            // the background and the other units have no influence on the checksum.
            const BattleScreen::SceneFocus & focus = shown.focus();
            EXPECT_EQ( focus.actingUnit, &goblin );
            ASSERT_NE( focus.actingUnitSprite, nullptr );
            checksums.push_back( spellTestChecksum( *focus.actingUnitSprite ) );
        } );
        const SoundRequests requests;
        if ( test.bloodLust ) {
            shown.RedrawActionBloodLustSpell( goblin );
        }
        else {
            shown.RedrawActionStoneSpell( goblin );
        }
        // Stopped by hand because the channel was started as an endless loop and would go on into
        // the next case.
        Mixer::Stop( channel );

        EXPECT_EQ( checksums, expected );
        EXPECT_EQ( requests.sounds, std::vector<int>{ test.bloodLust ? M82::BLOODLUS : M82::PARALIZE } );
        EXPECT_EQ( shown.focus().actingUnit, nullptr );
        // The blended sprite is needed only during the animation, so the focus must not keep
        // pointing to it afterwards.
        EXPECT_EQ( shown.focus().actingUnitSprite, nullptr );
    }
}

TEST_F( BattleSpellAnimationTest, TheCastersFigureTakesItsPoseAndGoesBackWhetherTheSpellHasATargetOrNot )
{
    for ( const bool targeted : { true, false } ) {
        SCOPED_TRACE( targeted ? "on a unit" : "without a target" );
        CommandedSpellBattle fight( true );
        BattleScreen & shown = screen();
        std::vector<int> animations;
        const PresentationHook hook( [&]() {
            // Only a change of pose is stored, so several frames of the same pose make one entry
            // and the length of each animation does not matter.
            const int animation = shown.attackerFigure()->getAnimation();
            if ( animations.empty() || animations.back() != animation ) {
                animations.push_back( animation );
            }
        } );
        // Left empty in the second case: the lack of targets is what makes the hero take the pose
        // for a mass spell.
        Battle::TargetsInfo targets;
        if ( targeted ) {
            targets.emplace_back( &fight.battle->defender( 0 ) );
        }
        // A spell that shows nothing itself: only the poses are drawn.
        shown.RedrawActionSpellCastPart1( Spell( targeted ? Spell::TELEPORT : Spell::EARTHQUAKE ), 40, &fight.blue, targets );
        // The way back is shown only when it has more than one frame; it is what the figure holds at the end.
        ASSERT_FALSE( animations.empty() );
        // The cast pose has to be the first thing shown. The return is looked up on the figure
        // itself, since it may have no presentation of its own.
        EXPECT_EQ( animations.front(), targeted ? Battle::OP_CAST_UP : Battle::OP_CAST_MASS );
        EXPECT_EQ( shown.attackerFigure()->getAnimation(), targeted ? Battle::OP_CAST_UP_RETURN : Battle::OP_CAST_MASS_RETURN );
        // The figure has to rest on the last frame of its return, not stop somewhere on the way
        // back.
        EXPECT_TRUE( shown.attackerFigure()->isFinishFrame() );
        // The defender's figure did not cast.
        EXPECT_NE( shown.defenderFigure()->getAnimation(), Battle::OP_CAST_UP );
    }
}

TEST_F( BattleSpellAnimationTest, GalleryOfTheMiddleFrameOfEverySpellEffect )
{
    const char * configured = std::getenv( "NORVANE_GALLERY_DIR" );
    // An unset variable and an empty one are treated alike: the pictures then go to a gallery
    // folder below the current directory.
    const std::string folder = configured != nullptr && configured[0] != '\0' ? configured : ( std::filesystem::current_path() / "gallery" ).string();
    std::filesystem::create_directories( folder );

    // The group effects, and the rays and bolts whose frames are all drawn here; the sheets played over one unit
    // belong to the unit animations' own gallery.
    const int spells[] = { Spell::FIREBALL,       Spell::FIREBLAST,     Spell::MASS_CURE,       Spell::MASS_HASTE,    Spell::MASS_SLOW,
                           Spell::MASS_BLESS,     Spell::MASS_CURSE,    Spell::HOLY_WORD,       Spell::HOLY_SHOUT,    Spell::MASS_DISPEL,
                           Spell::ARMAGEDDON,     Spell::ELEMENTAL_STORM, Spell::METEOR_SHOWER, Spell::COLD_RING,     Spell::DEATH_RIPPLE,
                           Spell::DEATH_WAVE,     Spell::MASS_SHIELD,   Spell::LIGHTNING_BOLT,  Spell::CHAIN_LIGHTNING, Spell::DISRUPTING_RAY };
    std::vector<uint8_t> pixels;
    for ( const int spell : spells ) {
        SCOPED_TRACE( Spell( spell ).GetName() );
        // Counted in a first run, taken in a second one that draws the same random shapes.
        size_t middle = 0;
        norvane::Image taken;
        // The first run only counts, the second takes the picture. Each has a battle of its own,
        // so the second does not start from units or a screen changed by the first.
        for ( const bool counting : { true, false } ) {
            CommandedSpellBattle fight( true );
            Battle::TargetsInfo targets( 2 );
            targets[0].unit = &fight.battle->defender( 0 );
            targets[0].damage = 5;
            targets[1].unit = &fight.battle->defender( 1 );
            targets[1].damage = 5;
            size_t frames = 0;
            fight.duringAttackerTurn( [&]( BattleScreen & shown, Battle::Arena & /* arena */ ) {
                // Nothing has drawn the field in this computer turn, and the spells that take the whole field work on
                // the picture they find: draw the scene as it stands first.
                shown.Redraw();
                // Seeded directly before the cast in both runs, so that random numbers used
                // earlier in the battle make no difference. Other shapes could change the number
                // of frames or the picture, and the middle of one run would not fit the other.
                Rand::CurrentThreadRandomDevice().seed( 108 );
                const PresentationHook hook( [&]() {
                    if ( !counting && frames == middle ) {
                        // Copied, since the surface is drawn over by the next frame.
                        norvane::Copy( shown.battleSurface(), taken );
                    }
                    ++frames;
                } );
                shown.RedrawActionSpellCastPart1( Spell( spell ), 40, nullptr, targets );
            } );
            if ( counting ) {
                ASSERT_GT( frames, 0u );
                // Nine frames, as for Armageddon, give 4, and as frames is counted from 0 this is
                // the fifth and middle one. A single frame gives 0 and is taken itself.
                middle = frames / 2;
            }
        }
        // Still empty if the second run had fewer frames than the first and never reached the
        // middle one.
        ASSERT_FALSE( taken.empty() );
        const std::string path = folder + "/battle_spell_" + std::to_string( spell ) + ".png";
        EXPECT_TRUE( norvane::Save( taken, path ) ) << path;
        const std::vector<uint8_t> layer = kit::imageLayer( taken );
        // The pictures are joined in the order of the spell list and summed up once at the end.
        // Moving, adding or removing a spell in that list changes the checksum even when every
        // picture stays the same.
        pixels.insert( pixels.end(), layer.begin(), layer.end() );
    }
    // A change to any of these pictures must be looked at, then the checksum updated.
    constexpr uint32_t galleryChecksum = 1830454160U;
    // The pictures are saved before this check, so after a failure the new ones are already in the
    // folder named in the message and can be looked at.
    EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), galleryChecksum ) << "see " << folder << "/battle_spell_*.png";
}
