/*
 * Drives an ArmyBar with synthetic mouse and keyboard events and compares the army behind it, slot
 * by slot, with the expected result. A test fills an army, lays out a bar over it, queues a
 * gesture on a cell and then calls QueueEventProcessing, which acts on that gesture. When two bars
 * trade, the bar under the pointer does the processing and gets the other one as an argument.
 * Selection carries over from one processed click to the next, so the order of clicks matters.
 * Dialogs that open during processing are answered by scripted events, and the troop window and
 * monster chooser by preset answers in _pickers.
 */
#include "army_bar.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bar_screen.h"
#include "castle.h"
#include "color.h"
#include "dialog.h"
#include "dialog_frame.h"
#include "kingdom.h"
#include "kit_hero.h"
#include "race.h"
#include "resource.h"
#include "world.h"

using norvane::Point;

namespace {
    using Script = std::vector<std::vector<SDL_Event>>;

    // Monster id and count of each of the army's five slots.
    using Slots = std::vector<std::pair<int, uint32_t>>;

    // Overwrites the whole army: each slot is reset first, so nothing from an earlier case
    // survives. Slots past the end of the list stay empty, and so does a {} entry, which is
    // value-initialized to { 0, 0 } and fails the count check.
    void fill( Army & army, const Slots & slots )
    {
        for ( size_t i = 0; i < army.Size(); ++i ) {
            Troop & troop = *army.GetTroop( i );
            troop.Reset();
            if ( i < slots.size() && slots[i].second > 0 ) {
                troop.Set( Monster( slots[i].first ), slots[i].second );
            }
        }
    }

    // Empty slots read as { 0, 0 }; a slot that names a creature with a count of 0 shows as it is.
    Slots slotsOf( const Army & army )
    {
        // The result has one entry per army slot, empty ones included, so an expected list must
        // name all five slots and not just the filled ones.
        Slots slots;
        for ( size_t i = 0; i < army.Size(); ++i ) {
            const Troop & troop = *army.GetTroop( i );
            slots.emplace_back( troop.GetID(), troop.GetCount() );
        }
        return slots;
    }

    // Plain int constants let std::make_pair( archer, 4U ) deduce the same pair type as an element
    // of Slots. Creatures named straight from the enum need a cast to int for that comparison.
    constexpr int peasant = Monster::PEASANT;
    constexpr int archer = Monster::ARCHER;
    constexpr int goblin = Monster::GOBLIN;

    class ArmyBarTest : public bar_test::BarScreen
    {
    protected:
        // The colour ties the hero to the blue kingdom, whose funds the upgrade test empties and
        // refills.
        ArmyBarTest() { _hero.color = Color::BLUE; }

        // Normal cells of "STRIP.ICN" (82 x 93), 6 apart, the first bar at (20, 30), a second one at (20, 200).
        static void layOut( ArmyBar & bar, const int32_t y = 30 )
        {
            // Grid and spacing are set before the position. Tests with two bars pass another y, so
            // that a point lies over one bar only.
            bar.SetGrid( 5, 1 );
            bar.SetHorizontalSpace( 6 );
            bar.SetPos( 20, y );
        }

        // Returns a point 10 pixels inside the cell. The step of 88 is the cell width of 82 plus
        // the gap of 6, so cell 2 of a bar at x = 20 gives 20 + 176 + 10 = 206. This holds for the
        // normal cells only; the editor test, with its narrower cells, uses plain coordinates.
        static Point cell( const ArmyBar & bar, const size_t index )
        {
            return { bar.GetArea().x + static_cast<int32_t>( index ) * 88 + 10, bar.GetArea().y + 10 };
        }

        kit::HeroStub _hero{ Race::KNIGHT };
        // Guards without a commander: they may give away every creature.
        Army _guards;
    };

    // The split dialog answered with a script; its frame is where the dialog puts it for fast splits.
    norvane::Rect splitFrameArea()
    {
        // A frame is built just to read the area it computes, so the click point follows the
        // dialog's own placement. The second argument comes to 0 / 2 + 160 - 100 = 60.
        const Dialog::NonFixedFrameBox probe( 100, ( 480 - 480 ) / 2 + 160 - 100, true );
        return probe.area;
    }
} // namespace

TEST_F( ArmyBarTest, SplitKeysMoveOneOrHalfIntoTheFirstEmptySlot )
{
    // Four filled slots leave slot 4 as the single empty one, so the first split also fills the
    // army and prepares the full-army check below.
    fill( _hero.army, { { peasant, 10 }, { archer, 1 }, { goblin, 7 }, { Monster::ORC, 2 } } );
    ArmyBar bar( &_hero.army, false, false );
    layOut( bar );

    bar_test::click( cell( bar, 0 ), SDLK_LCTRL );
    bar.QueueEventProcessing( nullptr );
    EXPECT_EQ( slotsOf( _hero.army ), ( Slots{ { peasant, 9 }, { archer, 1 }, { goblin, 7 }, { Monster::ORC, 2 }, { peasant, 1 } } ) );
    // A split by key acts at once and leaves no selection; otherwise the next click would be taken
    // as the second half of a move.
    EXPECT_FALSE( bar.isSelected() );

    // A stack of one stays, and so does everything in a full army.
    bar_test::click( cell( bar, 1 ), SDLK_LCTRL );
    bar.QueueEventProcessing( nullptr );
    bar_test::click( cell( bar, 2 ), SDLK_LSHIFT );
    bar.QueueEventProcessing( nullptr );
    EXPECT_EQ( slotsOf( _hero.army ), ( Slots{ { peasant, 9 }, { archer, 1 }, { goblin, 7 }, { Monster::ORC, 2 }, { peasant, 1 } } ) );
    EXPECT_FALSE( bar.isSelected() );

    // Emptying slot 3 makes room again, and the same Shift click that did nothing before now
    // works: of 7 goblins 3 move and 4 stay, so the odd creature remains in the clicked stack.
    _hero.army.GetTroop( 3 )->Reset();
    bar_test::click( cell( bar, 2 ), SDLK_LSHIFT );
    bar.QueueEventProcessing( nullptr );
    EXPECT_EQ( slotsOf( _hero.army ), ( Slots{ { peasant, 9 }, { archer, 1 }, { goblin, 4 }, { goblin, 3 }, { peasant, 1 } } ) );

    // Alt gathers every stack of the monster into the clicked one.
    bar_test::releaseKey( SDLK_LSHIFT );
    // The 9 peasants of slot 0 join the 1 in slot 4, which makes 10 there and empties slot 0. The
    // goblin stacks in slots 2 and 3 stay apart, as the gathering concerns the clicked monster
    // alone.
    bar_test::click( cell( bar, 4 ), SDLK_LALT );
    bar.QueueEventProcessing( nullptr );
    EXPECT_EQ( slotsOf( _hero.army ), ( Slots{ { 0, 0 }, { archer, 1 }, { goblin, 4 }, { goblin, 3 }, { peasant, 10 } } ) );

    // Without a key the click selects.
    bar_test::releaseKey( SDLK_LALT );
    bar_test::click( cell( bar, 1 ) );
    EXPECT_TRUE( bar.QueueEventProcessing( nullptr ) );
    EXPECT_TRUE( bar.isSelected() );
}

TEST_F( ArmyBarTest, ClicksWithASelectionMergeExchangeAndMoveAndEndUnselected )
{
    // Two peasant stacks, one archer stack and two empty slots give one target for each kind of
    // second click: same monster, other monster and empty slot.
    fill( _hero.army, { { peasant, 4 }, { archer, 3 }, { peasant, 6 } } );
    ArmyBar bar( &_hero.army, false, false );
    layOut( bar );

    std::string message;
    bar_test::hover( cell( bar, 0 ) );
    bar.QueueEventProcessing( &message );
    EXPECT_EQ( message, "Select Peasants" );

    // From here on slot 0 is selected, and the hover texts depend on how the hovered slot relates
    // to it. Hovering must not disturb the selection, because the merge after the loop still
    // starts from slot 0.
    bar_test::click( cell( bar, 0 ) );
    bar.QueueEventProcessing( &message );
    const struct
    {
        size_t cell;
        const char * text;
    } hovers[] = { { 0, "View Peasants" },
                   { 1, "Exchange Peasants with Archers" },
                   { 2, "Combine Peasants armies" },
                   { 3, "Move or right click to redistribute Peasants" } };
    for ( const auto & h : hovers ) {
        bar_test::hover( cell( bar, h.cell ) );
        bar.QueueEventProcessing( &message );
        EXPECT_EQ( message, h.text ) << h.cell;
    }

    // Onto the same monster: merged.
    bar_test::click( cell( bar, 2 ) );
    bar.QueueEventProcessing( nullptr );
    EXPECT_EQ( slotsOf( _hero.army ), ( Slots{ { 0, 0 }, { archer, 3 }, { peasant, 10 }, { 0, 0 }, { 0, 0 } } ) );
    EXPECT_FALSE( bar.isSelected() );

    // Onto another monster: exchanged; onto an empty slot: moved.
    bar_test::click( cell( bar, 1 ) );
    bar.QueueEventProcessing( nullptr );
    bar_test::click( cell( bar, 2 ) );
    bar.QueueEventProcessing( nullptr );
    EXPECT_EQ( slotsOf( _hero.army ), ( Slots{ { 0, 0 }, { peasant, 10 }, { archer, 3 }, { 0, 0 }, { 0, 0 } } ) );
    bar_test::click( cell( bar, 2 ) );
    bar.QueueEventProcessing( nullptr );
    bar_test::click( cell( bar, 4 ) );
    bar.QueueEventProcessing( nullptr );
    EXPECT_EQ( slotsOf( _hero.army ), ( Slots{ { 0, 0 }, { peasant, 10 }, { 0, 0 }, { 0, 0 }, { archer, 3 } } ) );
    EXPECT_FALSE( bar.isSelected() );

    // A middle click over a stack moves one creature out.
    bar_test::poll( { kit::mouseMotion( cell( bar, 1 ).x, cell( bar, 1 ).y ),
                      kit::mouseDown( SDL_BUTTON_MIDDLE, cell( bar, 1 ).x, cell( bar, 1 ).y ),
                      kit::mouseUp( SDL_BUTTON_MIDDLE, cell( bar, 1 ).x, cell( bar, 1 ).y ) } );
    // Nothing is selected here, so the middle click works on the stack under the pointer. One of
    // the 10 peasants goes to slot 0, the first empty slot, and 9 stay.
    EXPECT_TRUE( bar.QueueEventProcessing( nullptr ) );
    EXPECT_EQ( slotsOf( _hero.army ), ( Slots{ { peasant, 1 }, { peasant, 9 }, { 0, 0 }, { 0, 0 }, { archer, 3 } } ) );
}

TEST_F( ArmyBarTest, RightClickRedistributionOpensTheSplitDialogWithItsMaxAndCount )
{
    ArmyBar bar( &_hero.army, false, false );
    layOut( bar );

    // One row of the table: the army before, the events fed to the dialog and the army after. The
    // gesture is the same for all rows, slot 0 selected and slot 2 right-clicked, so the content
    // of slot 2 decides which variant of the dialog opens.
    struct Case
    {
        const char * name;
        Slots before;
        Script script;
        Slots after;
    };
    // The wheel adds one to the count the dialog opened with; typing 99 gives its maximum.
    const Case cases[] = {
        { "onto an empty slot: count 5",
          { { peasant, 10 }, { archer, 1 } },
          { { kit::mouseWheel( 0, 1 ) }, kit::keyStroke( SDLK_RETURN ) },
          { { peasant, 4 }, { archer, 1 }, { peasant, 6 }, { 0, 0 }, { 0, 0 } } },
        { "onto an empty slot: max 10",
          { { peasant, 10 }, { archer, 1 } },
          { kit::keyStroke( SDLK_9 ), kit::keyStroke( SDLK_9 ), kit::keyStroke( SDLK_RETURN ) },
          { { 0, 0 }, { archer, 1 }, { peasant, 10 }, { 0, 0 }, { 0, 0 } } },
        { "onto the same monster: count 1",
          { { peasant, 10 }, { archer, 1 }, { peasant, 3 } },
          { kit::keyStroke( SDLK_RETURN ) },
          { { peasant, 9 }, { archer, 1 }, { peasant, 4 }, { 0, 0 }, { 0, 0 } } },
        { "cancelled",
          { { peasant, 10 }, { archer, 1 } },
          { kit::keyStroke( SDLK_ESCAPE ) },
          { { peasant, 10 }, { archer, 1 }, { 0, 0 }, { 0, 0 }, { 0, 0 } } },
    };
    for ( const Case & c : cases ) {
        fill( _hero.army, c.before );
        // One bar serves all the cases, so the army is handed to it again after each refill and
        // before the first click.
        bar.SetArmy( &_hero.army );
        bar_test::click( cell( bar, 0 ) );
        bar.QueueEventProcessing( nullptr );
        bar_test::rightClick( cell( bar, 2 ) );
        {
            kit::DialogEvents events( c.script );
            EXPECT_TRUE( bar.QueueEventProcessing( nullptr ) ) << c.name;
            // No overrun, together with as many polls as script entries, shows that the dialog
            // closed exactly on the last scripted step. A dialog that never opened would leave the
            // script unread and fail the second check.
            EXPECT_EQ( events.overrun(), 0U ) << c.name;
            EXPECT_EQ( events.polls(), c.script.size() ) << c.name;
        }
        EXPECT_EQ( slotsOf( _hero.army ), c.after ) << c.name;
        // The selection is dropped after a cancelled dialog too, not just after a completed move.
        EXPECT_FALSE( bar.isSelected() ) << c.name;
    }
}

TEST_F( ArmyBarTest, FastSplitSpreadsTheLargerSharesFirst )
{
    // Slots 1 to 3 are empty and the archers close the row, so the peasants can be spread over at
    // most four stacks, their own slot included.
    fill( _hero.army, { { peasant, 11 }, {}, {}, {}, { archer, 2 } } );
    ArmyBar bar( &_hero.army, false, false );
    layOut( bar );

    // Three empty slots: pictures of splits into 2, 3 and 4 stacks; the third is the split into 4.
    const norvane::Rect area = splitFrameArea();
    const int32_t centre = area.x + area.width / 2;
    // The point is built from the centre and top of the probed frame, so it lands on the third
    // picture wherever the frame is placed.
    const Point fourStacks{ centre + 22 + 5 + 5 + 10, area.y + 95 + 10 };

    bar_test::click( cell( bar, 0 ) );
    bar.QueueEventProcessing( nullptr );
    bar_test::rightClick( cell( bar, 1 ) );
    Script script = kit::leftClick( fourStacks.x, fourStacks.y );
    script.push_back( kit::keyStroke( SDLK_RETURN ) );
    {
        kit::DialogEvents events( script );
        bar.QueueEventProcessing( nullptr );
        EXPECT_EQ( events.overrun(), 0U );
    }
    // 11 peasants in 4 stacks give 2 each with 3 left over, and the first three stacks take one
    // more: 3, 3, 3, 2. The archers are not touched.
    EXPECT_EQ( slotsOf( _hero.army ), ( Slots{ { peasant, 3 }, { peasant, 3 }, { peasant, 3 }, { peasant, 2 }, { archer, 2 } } ) );
}

TEST_F( ArmyBarTest, HeroNeverGivesAwayItsLastCreature )
{
    // The hero's whole army is a single peasant, so any move without something in return would
    // leave him with no army. The guards offer an empty slot, an equal single stack, a larger
    // equal stack and another monster.
    fill( _hero.army, { { peasant, 1 } } );
    fill( _guards, { {}, { peasant, 1 }, { peasant, 5 }, { archer, 2 } } );
    ArmyBar heroBar( &_hero.army, false, false );
    ArmyBar guardsBar( &_guards, false, false );
    layOut( heroBar );
    layOut( guardsBar, 200 );
    const Slots heroBefore = slotsOf( _hero.army );
    const Slots guardsBefore = slotsOf( _guards );

    const auto selectHeroStack = [&]() {
        // The selection is cleared first because a click on an already selected stack opens the
        // troop window instead of selecting it. The ASSERT leaves just this lambda, not the test,
        // when it fails.
        heroBar.ResetSelected();
        bar_test::click( cell( heroBar, 0 ) );
        heroBar.QueueEventProcessing( guardsBar, nullptr );
        ASSERT_TRUE( heroBar.isSelected() );
    };

    std::string message;
    selectHeroStack();
    for ( const size_t target : { 0, 1, 2 } ) {
        bar_test::hover( cell( guardsBar, target ) );
        guardsBar.QueueEventProcessing( heroBar, &message );
        EXPECT_EQ( message, "Cannot move last troop" ) << target;
    }
    // An exchange is allowed even for the last troop: the hero gets the 2 archers for his peasant
    // and still has an army.
    bar_test::hover( cell( guardsBar, 3 ) );
    guardsBar.QueueEventProcessing( heroBar, &message );
    EXPECT_EQ( message, "Exchange Peasant with Archers" );

    // Clicks, right clicks and drags onto an empty slot or a single peasant.
    for ( const size_t target : { 0, 1 } ) {
        selectHeroStack();
        bar_test::click( cell( guardsBar, target ) );
        guardsBar.QueueEventProcessing( heroBar, nullptr );
        selectHeroStack();
        bar_test::rightClick( cell( guardsBar, target ) );
        guardsBar.QueueEventProcessing( heroBar, nullptr );
        // A drag needs no selection beforehand. It starts over the hero's bar and ends over the
        // guards' bar, and the bar where it ends processes it.
        bar_test::drag( cell( heroBar, 0 ), cell( guardsBar, target ) );
        guardsBar.QueueEventProcessing( heroBar, nullptr );
        EXPECT_EQ( slotsOf( _hero.army ), heroBefore ) << target;
        EXPECT_EQ( slotsOf( _guards ), guardsBefore ) << target;
    }

    // A click onto five peasants moves all but one: nothing.
    selectHeroStack();
    // Here the number to move is 1 - 1 = 0. The click still counts as handled and ends the
    // selection, though both armies stay as they were.
    bar_test::click( cell( guardsBar, 2 ) );
    guardsBar.QueueEventProcessing( heroBar, nullptr );
    EXPECT_EQ( slotsOf( _hero.army ), heroBefore );
    EXPECT_EQ( slotsOf( _guards ), guardsBefore );
    EXPECT_FALSE( heroBar.isSelected() );
}

TEST_F( ArmyBarTest, HerosOnlyStackLeavesOneBehind )
{
    fill( _hero.army, { { peasant, 10 } } );
    fill( _guards, { {}, { peasant, 2 } } );
    ArmyBar heroBar( &_hero.army, false, false );
    ArmyBar guardsBar( &_guards, false, false );
    layOut( heroBar );
    layOut( guardsBar, 200 );

    // Onto an empty slot of the guards: all but one.
    bar_test::click( cell( heroBar, 0 ) );
    heroBar.QueueEventProcessing( guardsBar, nullptr );
    bar_test::click( cell( guardsBar, 0 ) );
    guardsBar.QueueEventProcessing( heroBar, nullptr );
    // The hero's only stack keeps one creature, so 9 of the 10 go to the empty slot. They don't
    // join the 2 peasants in the next slot: the clicked slot decides.
    EXPECT_EQ( slotsOf( _hero.army ), ( Slots{ { peasant, 1 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } } ) );
    EXPECT_EQ( slotsOf( _guards ), ( Slots{ { peasant, 9 }, { peasant, 2 }, { 0, 0 }, { 0, 0 }, { 0, 0 } } ) );
    EXPECT_FALSE( heroBar.isSelected() );
    EXPECT_FALSE( guardsBar.isSelected() );

    // Back to the hero: the guards may give everything; a drag onto the same monster asks with max 9 when the hero
    // gives, and 9 as typed 99 goes over.
    fill( _hero.army, { { peasant, 10 } } );
    fill( _guards, { { peasant, 3 } } );
    bar_test::click( cell( heroBar, 0 ) );
    heroBar.QueueEventProcessing( guardsBar, nullptr );
    bar_test::rightClick( cell( guardsBar, 0 ) );
    {
        kit::DialogEvents events( { kit::keyStroke( SDLK_9 ), kit::keyStroke( SDLK_9 ), kit::keyStroke( SDLK_RETURN ) } );
        guardsBar.QueueEventProcessing( heroBar, nullptr );
        EXPECT_EQ( events.overrun(), 0U );
    }
    // Typed 99 is cut to 9, not 10, since the hero must keep one creature: 10 - 9 = 1 stays and 3
    // + 9 = 12 stand with the guards. Within one army the same entry is cut to the full 10.
    EXPECT_EQ( slotsOf( _hero.army ), ( Slots{ { peasant, 1 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } } ) );
    EXPECT_EQ( slotsOf( _guards ), ( Slots{ { peasant, 12 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } } ) );
}

TEST_F( ArmyBarTest, DoubleClickOpensTheTroopWindowWithItsFlags )
{
    // The town is built with the dwelling of the archer's upgrade, and the hero is placed in it,
    // so that an upgrade can be offered at all.
    Castle town( Race::KNIGHT, Color::BLUE, "Ironford", { 5, 5 }, Monster( archer ).GetUpgrade().GetDwelling() );
    _hero.castle = &town;
    fill( _hero.army, { { archer, 4 }, { peasant, 2 } } );
    ArmyBar bar( &_hero.army, false, false );
    layOut( bar );
    Kingdom & kingdom = world.GetKingdom( Color::BLUE );
    // Taking away exactly what the kingdom owns leaves it unable to pay, whatever it started with.
    kingdom.OddFundsResource( kingdom.GetFunds() );

    // These are two separately processed clicks: the first selects the stack and the second, on
    // the selected stack, opens the window. As the second ends unselected, the helper can be
    // called again on the same slot.
    const auto doubleClick = [&]( const size_t index ) {
        bar_test::click( cell( bar, index ) );
        bar.QueueEventProcessing( nullptr );
        bar_test::click( cell( bar, index ) );
        EXPECT_TRUE( bar.QueueEventProcessing( nullptr ) );
        EXPECT_FALSE( bar.isSelected() );
    };

    // The upgrade is offered but cannot be paid: 15 + 96.
    _pickers.armyInfoAnswer = Dialog::UPGRADE;
    doubleClick( 0 );
    ASSERT_EQ( _pickers.armyInfoCalls.size(), 1U );
    EXPECT_EQ( _pickers.armyInfoCalls.back().first, 111 );
    EXPECT_FALSE( _pickers.armyInfoCalls.back().second );
    // The window answers UPGRADE although the money is lacking, so the bar must check the funds
    // itself before it changes the stack.
    EXPECT_EQ( slotsOf( _hero.army )[0], std::make_pair( archer, 4U ) );

    // With the money it is upgraded and paid for.
    const Funds cost = _hero.army.GetTroop( 0 )->GetUpgradeCost();
    kingdom.AddFundsResource( cost );
    doubleClick( 0 );
    EXPECT_EQ( _pickers.armyInfoCalls.back().first, 47 );
    EXPECT_EQ( slotsOf( _hero.army )[0], std::make_pair( static_cast<int>( Monster::RANGER ), 4U ) );
    // The kingdom had just enough for one upgrade, so being unable to pay the same cost again
    // shows that the price was taken.
    EXPECT_FALSE( kingdom.AllowPayment( cost ) );

    // Peasants have no upgrade; dismissing empties the slot.
    _pickers.armyInfoAnswer = Dialog::DISMISS;
    doubleClick( 1 );
    EXPECT_EQ( _pickers.armyInfoCalls.back().first, 15 );
    EXPECT_EQ( slotsOf( _hero.army )[1], std::make_pair( 0, 0U ) );

    // The last stack cannot be dismissed.
    doubleClick( 0 );
    // Dismissing the peasants left the rangers as the only stack. The window now opens with 8192
    // added, and the bar ignores the DISMISS answer that emptied slot 1 a moment ago.
    EXPECT_EQ( _pickers.armyInfoCalls.back().first, 15 + 8192 );
    EXPECT_EQ( slotsOf( _hero.army )[0], std::make_pair( static_cast<int>( Monster::RANGER ), 4U ) );
    // The town is a local object and is destroyed before the fixture's hero, so the hero must not
    // keep pointing to it.
    _hero.castle = nullptr;
}

TEST_F( ArmyBarTest, ReadOnlyBarSelectsAndExplainsButNeverChangesTheArmy )
{
    fill( _hero.army, { { peasant, 10 }, { archer, 3 }, {}, { peasant, 2 } } );
    ArmyBar bar( &_hero.army, false, true );
    layOut( bar );
    const Slots before = slotsOf( _hero.army );

    bar_test::click( cell( bar, 0 ) );
    EXPECT_TRUE( bar.QueueEventProcessing( nullptr ) );
    EXPECT_TRUE( bar.isSelected() );

    std::string message;
    // With slot 0 selected these cells would offer an exchange, a move and a merge in a normal
    // bar. Here no such text appears.
    for ( const size_t target : { 1, 2, 3 } ) {
        bar_test::hover( cell( bar, target ) );
        bar.QueueEventProcessing( &message );
        EXPECT_EQ( message, "" ) << target;
    }

    // The following gestures are a Shift split, an exchange, a redistribution onto the same
    // monster, a drag and a middle click. None may change anything, so one comparison after the
    // last of them is enough.
    bar_test::click( cell( bar, 2 ), SDLK_LSHIFT );
    bar.QueueEventProcessing( nullptr );
    bar_test::releaseKey( SDLK_LSHIFT );
    bar_test::click( cell( bar, 0 ) );
    bar.QueueEventProcessing( nullptr );
    bar_test::click( cell( bar, 1 ) );
    bar.QueueEventProcessing( nullptr );
    bar_test::rightClick( cell( bar, 3 ) );
    bar.QueueEventProcessing( nullptr );
    bar_test::drag( cell( bar, 0 ), cell( bar, 2 ) );
    bar.QueueEventProcessing( nullptr );
    bar_test::poll( { kit::mouseMotion( cell( bar, 0 ).x, cell( bar, 0 ).y ),
                      kit::mouseDown( SDL_BUTTON_MIDDLE, cell( bar, 0 ).x, cell( bar, 0 ).y ),
                      kit::mouseUp( SDL_BUTTON_MIDDLE, cell( bar, 0 ).x, cell( bar, 0 ).y ) } );
    bar.QueueEventProcessing( nullptr );
    EXPECT_EQ( slotsOf( _hero.army ), before );

    // The information window offers no dismissal.
    _pickers.armyInfoAnswer = Dialog::DISMISS;
    // Whatever selection the gestures above left is cleared, so that the next two clicks select
    // the archers and then open their window.
    bar.ResetSelected();
    bar_test::click( cell( bar, 1 ) );
    bar.QueueEventProcessing( nullptr );
    bar_test::click( cell( bar, 1 ) );
    bar.QueueEventProcessing( nullptr );
    ASSERT_FALSE( _pickers.armyInfoCalls.empty() );
    EXPECT_EQ( _pickers.armyInfoCalls.back().first, 15 + 8192 );
    bar_test::rightPress( cell( bar, 1 ) );
    bar.QueueEventProcessing( nullptr );
    // A right press shows the information with no flags at all, while the second click passes the
    // same value as for a last stack that cannot be dismissed.
    EXPECT_EQ( _pickers.armyInfoCalls.back().first, 0 );
    EXPECT_EQ( slotsOf( _hero.army ), before );
}

TEST_F( ArmyBarTest, EditorFillsEmptySlotsByChoiceAndRemovesWithARightPress )
{
    fill( _hero.army, { {}, { archer, 3 } } );
    ArmyBar bar( &_hero.army, true, false, true );
    layOut( bar );
    // The editor bar uses narrow cells of 43 with gaps of 6, so it is 239 wide and neighbouring
    // cells are 49 apart. Starting at (20, 30), x = 25 lies in the first cell and 25 + 49 in the
    // second.
    EXPECT_EQ( bar.GetArea().width, 5 * 43 + 4 * 6 );

    // Cancelling the monster chooser leaves the slot empty.
    bar_test::click( { 25, 40 } );
    EXPECT_TRUE( bar.QueueEventProcessing( nullptr ) );
    EXPECT_FALSE( bar.isSelected() );
    // The chooser opened once, with the peasant as its starting choice, and no monster has been
    // set as its answer yet, which counts as cancelling.
    ASSERT_EQ( _pickers.monsterCalls, std::vector<int>{ peasant } );
    EXPECT_EQ( slotsOf( _hero.army )[0], std::make_pair( 0, 0U ) );

    // A chosen monster asks for the count; typed 25 and confirmed.
    _pickers.monster = Monster( goblin );
    bar_test::click( { 25, 40 } );
    {
        // Backspace comes first so that the typed digits make up the whole count. Filling a slot
        // this way does not select it.
        kit::DialogEvents events(
            { kit::keyStroke( SDLK_BACKSPACE ), kit::keyStroke( SDLK_2 ), kit::keyStroke( SDLK_5 ), kit::keyStroke( SDLK_RETURN ) } );
        bar.QueueEventProcessing( nullptr );
        EXPECT_EQ( events.overrun(), 0U );
    }
    EXPECT_EQ( slotsOf( _hero.army )[0], std::make_pair( goblin, 25U ) );
    EXPECT_FALSE( bar.isSelected() );

    // A right press removes a troop, but not the last one.
    bar_test::rightPress( { 25 + 49, 40 } );
    EXPECT_TRUE( bar.QueueEventProcessing( nullptr ) );
    EXPECT_EQ( slotsOf( _hero.army ), ( Slots{ { goblin, 25 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } } ) );
    // The archers are gone, so the goblins are the last troop. The press is still reported as
    // handled, and no information window opens instead of the removal.
    bar_test::rightPress( { 25, 40 } );
    EXPECT_TRUE( bar.QueueEventProcessing( nullptr ) );
    EXPECT_EQ( slotsOf( _hero.army )[0], std::make_pair( goblin, 25U ) );
    EXPECT_TRUE( _pickers.armyInfoCalls.empty() );
}
