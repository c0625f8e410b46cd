// The services of later subsystems that the world and its tiles call: the opponent's
// hooks, the battle entry, the game dialogs and the adventure screen's requests.
#include <memory>

#include <gtest/gtest.h>

#include "ai.h"
#include "army.h"
#include "battle_interface.h"
#include "battle_loader.h"
#include "color.h"
#include "dialog_game.h"
#include "game_hotkeys.h"
#include "interface_basic.h"
#include "kit_adventure_script.h"
#include "kit_battle.h"
#include "kit_events.h"
#include "kit_hero.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "mp2_records.h"
#include "players.h"
#include "settings.h"
#include "view_world.h"
#include "world.h"

TEST( WorldServices, OneOpponentRecordsRevealedTilesTwice )
{
    // Compares addresses: whatever type is asked for, even the number 7, the same opponent object
    // comes back.
    AI::Base & opponent = AI::Get();
    EXPECT_EQ( &AI::Get( AI::NORMAL ), &opponent );
    EXPECT_EQ( &AI::Get( static_cast<AI::AI_TYPE>( 7 ) ), &opponent );
    const int personality = opponent.GetPersonality();
    EXPECT_EQ( AI::Get().GetPersonality(), personality );

    // The list of seen objects is reached through AI::Normal, so the cast relies on AI::Get
    // returning an object of that class.
    auto & normal = static_cast<AI::Normal &>( opponent );
    // The opponent is shared by the whole program and may already have entries, so the test counts
    // from the present size instead of from zero.
    const size_t before = normal.GetMapObjects().size();
    const Maps::Tiles tile = kit::objectTile( 31, MP2::OBJ_MINES );
    normal.revealFog( tile );
    normal.revealFog( tile );
    // Revealing the same tile twice adds two entries; the list does not filter out duplicates.
    ASSERT_EQ( normal.GetMapObjects().size(), before + 2 );
    EXPECT_EQ( normal.GetMapObjects().back(), IndexObject( 31, MP2::OBJ_MINES ) );

    // The base hooks do nothing.
    kit::HeroStub hero;
    opponent.HeroesAdd( hero );
    opponent.HeroesLevelUp( hero );
    EXPECT_EQ( opponent.HeroesString( hero ), "" );
    VecHeroes heroes;
    EXPECT_TRUE( opponent.HeroesTurn( heroes ) );
}

TEST( WorldServices, BattleEntryWithoutAndWithAResolver )
{
    kit::HeroStub attacker;
    kit::HeroStub defender;
    // Only the attacker gets troops here. The defender's army stays empty for the first two
    // battles.
    attacker.army.GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 10 );

    // An empty army loses without a fight; two empty armies give the attacker the win.
    Battle::Result result = Battle::Loader( attacker.army, defender.army, 5 );
    EXPECT_TRUE( result.AttackerWins() );
    EXPECT_EQ( result.army2, 0u );
    // The same armies with their roles swapped, so the empty one now attacks and loses. The winner
    // gets no experience, as nobody was beaten.
    result = Battle::Loader( defender.army, attacker.army, 5 );
    EXPECT_TRUE( result.DefenderWins() );
    EXPECT_EQ( result.army1, 0u );
    EXPECT_EQ( result.GetExperienceDefender(), 0u );

    defender.army.GetTroop( 0 )->Set( Monster( Monster::GOBLIN ), 4 );
    // The person's battle would be shown; where no screen can be made the opponent plays it.
    {
        // Limited to this block, so the setting ends as soon as the battle is over.
        const kit::UnshownBattles unshown;
        result = Battle::Loader( attacker.army, defender.army, 5 );
    }
    // Without a resolver the arena fights; the opponent that only ends turns lets the
    // rounds run out, and the attacker counts as having retreated.
    EXPECT_TRUE( result.DefenderWins() );
    EXPECT_EQ( result.AttackerResult(), Battle::RESULT_RETREAT );

    // Each value written here comes back in a check below: the map index 77 as experience, and the
    // troop count cut from 4 to 1, which shows that the resolver works on the real army.
    Battle::SetResolver( []( Army & /* attacker */, Army & defenderArmy, const int32_t mapIndex, Battle::Result & outcome ) {
        outcome.army1 = Battle::RESULT_WINS;
        outcome.army2 = Battle::RESULT_LOSS | Battle::RESULT_RETREAT;
        outcome.exp1 = static_cast<uint32_t>( mapIndex );
        defenderArmy.GetTroop( 0 )->SetCount( 1 );
    } );
    result = Battle::Loader( attacker.army, defender.army, 77 );
    // The resolver is global, so it is removed before the results are checked and does not reach
    // other tests.
    Battle::SetResolver( nullptr );
    EXPECT_TRUE( result.AttackerWins() );
    EXPECT_EQ( result.AttackerResult(), Battle::RESULT_WINS );
    // The outcome holds both the loss and the retreat flag; the retreat is what gets reported.
    EXPECT_EQ( result.DefenderResult(), Battle::RESULT_RETREAT );
    EXPECT_EQ( result.GetExperienceAttacker(), 77u );
    EXPECT_EQ( defender.army.GetTroop( 0 )->GetCount(), 1u );
}

TEST( WorldServices, DialogsCancelUnlessScripted )
{
    kit::HeroStub hero;
    const Troop troop( Monster( Monster::ORC ), 8 );
    EXPECT_EQ( Dialog::ArmyJoinFree( troop, hero ), 0 );
    EXPECT_EQ( Dialog::RecruitMonster( Monster( Monster::ORC ), 8, false, 0 ).GetCount(), 0u );
    EXPECT_FALSE( Dialog::SelectGoldOrExp( "", "", 1000, 500, hero ) );
    EXPECT_EQ( Dialog::SelectSkillFromArena(), 0 );
    EXPECT_EQ( Dialog::LevelUpSelectSkill( "", "", Skill::Secondary(), Skill::Secondary(), hero ), 0 );

    // Overrides just two questions. The others fall back to the base class, which is why
    // ArmyJoinWithCost still gives 0 below.
    struct Scripted : Dialog::Answerer
    {
        int ArmyJoinFree( const Troop & /* troop */, Heroes & /* hero */ ) override { return 1; }
        int SelectSkillFromArena() override { return 3; }
    };
    Dialog::SetAnswerer( std::make_unique<Scripted>() );
    EXPECT_EQ( Dialog::ArmyJoinFree( troop, hero ), 1 );
    EXPECT_EQ( Dialog::SelectSkillFromArena(), 3 );
    EXPECT_EQ( Dialog::ArmyJoinWithCost( troop, 8, 100, hero ), 0 );
    // Removes the scripted answers, as the answerer is shared by all dialogs; the next call
    // confirms that cancelling is the default again.
    Dialog::SetAnswerer( nullptr );
    EXPECT_EQ( Dialog::ArmyJoinFree( troop, hero ), 0 );
}

TEST( WorldServices, AdventureScreenRecordsWhatItIsAsked )
{
    Interface::Basic & basic = Interface::Basic::Get();
    // The screen is a single shared object, so requests recorded by earlier tests are dropped
    // before the exact list is compared.
    basic.clearRequests();
    basic.GetRadar().SetRedraw();
    basic.GetIconsPanel().ResetIcons( Interface::ICON_ANY );
    basic.GetStatusWindow().SetResource( 64, 500 );
    // Ending the found-resource display at once asks for the status window to be drawn again.
    basic.GetStatusWindow().ResetTimer();
    // Resetting the icons is recorded as a request but adds no bit of its own to the mask.
    EXPECT_EQ( basic.GetRedrawMask(), Interface::REDRAW_RADAR | Interface::REDRAW_STATUS );
    basic.Redraw( Interface::REDRAW_GAMEAREA );
    // A redraw uses up everything that was pending, not just the part it was called for.
    EXPECT_EQ( basic.GetRedrawMask(), 0 );

    Castle town( 1, 1, "Hold", { 3, 3 } );
    Game::OpenCastleDialog( town );
    {
        // The world view runs until its exit key.
        const kit::VideoSession video;
        // The keys have to be assigned before the script is made, because the scripted press is
        // built from the exit event. Without that press the view would not return.
        Game::HotKeysDefaults();
        const kit::ScriptedEvents leave( { kit::hotKeyPress( Game::EVENT_DEFAULT_EXIT ) } );
        ViewWorld::ViewWorldWindow( 1, 6, basic );
    }
    // Compares content and order. The ResetTimer, ResetFocus and SetRedraw entries after the
    // castle dialog are not called by the test itself; they follow from the larger calls.
    EXPECT_EQ( basic.requests(),
               ( std::vector<std::string>{ "Radar::SetRedraw", "IconsPanel::ResetIcons 3", "StatusWindow::SetResource 64 500",
                                           "StatusWindow::ResetTimer", "Redraw 81", "Game::OpenCastleDialog Hold from map",
                                           "StatusWindow::ResetTimer", "ResetFocus 1", "StatusWindow::SetRedraw",
                                           "ViewWorld::ViewWorldWindow 1 6" } ) );

    // The focus is the current player's.
    Players & players = Settings::Get().GetPlayers();
    // Focus is stored with the current player, so a player has to exist and be current before
    // SetFocus has anything to act on.
    players.Init( Color::BLUE );
    players.setCurrentColor( Color::BLUE );
    kit::HeroStub hero;
    basic.SetFocus( &hero );
    EXPECT_EQ( basic.GetFocusHeroes(), &hero );
    EXPECT_EQ( basic.GetFocusCastle(), nullptr );
    // The cast states that a hero is meant. Clearing the focus matters because the hero is a local
    // object and the players outlive it.
    basic.SetFocus( static_cast<Heroes *>( nullptr ) );
    players.clear();

    // The answer is made up from the arguments, 10 + 14 = 24, which shows that both reach the
    // answerer in the right order.
    basic.SetDimensionDoorAnswerer( []( const int32_t from, const int32_t distance, bool /* water */ ) { return from + distance; } );
    EXPECT_EQ( basic.GetDimensionDoorDestination( 10, 14, false ), 24 );
    // Takes the answerer and the recorded requests off the shared screen again, so later tests
    // find it as this one did.
    basic.SetDimensionDoorAnswerer( nullptr );
    basic.clearRequests();
}
