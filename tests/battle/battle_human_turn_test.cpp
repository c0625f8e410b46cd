// A person's battle turn: which cursor and hover text a cell gets, from which side a blow
// comes, and the exact commands each click and key sends. The decisions are checked on
// battles built in memory; the modal runs feed the real screen with scripted input.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_command.h"
#include "battle_human_turn.h"
#include "battle_scene.h"
#include "battle_troop.h"
#include "game_hotkeys.h"
#include "kit_battle.h"
#include "monster.h"
#include "spell.h"

namespace {
    using Battle::BoardClick;

    // A command as the producer gave it: its type, then its parameters in reading order.
    std::vector<int32_t> humanTurnCommand( const Battle::Command & command )
    {
        std::vector<int32_t> out{ static_cast<int32_t>( command.GetType() ) };
        const std::vector<int32_t> & stack = command.GetParameters();
        out.insert( out.end(), stack.rbegin(), stack.rend() );
        return out;
    }

    std::vector<std::vector<int32_t>> humanTurnCommands( const Battle::Actions & actions )
    {
        std::vector<std::vector<int32_t>> out;
        for ( const Battle::Command & command : actions ) {
            out.push_back( humanTurnCommand( command ) );
        }
        return out;
    }

    constexpr int32_t MOVE = 0;
    constexpr int32_t ATTACK = 1;
    constexpr int32_t SPELLCAST = 2;
    constexpr int32_t SKIP = 8;
    constexpr int32_t END_TURN = 9;

    // A point of the cell's hexagon in the triangle of the direction (CENTER: the exact centre).
    norvane::Point humanTurnPointIn( const int32_t index, const int direction )
    {
        const Battle::Cell & cell = *Battle::Board::GetCell( index );
        const norvane::Rect & pos = cell.GetPos();
        // The middle of the triangle lies between the centre and the side; scan from there outwards.
        for ( int32_t y = pos.y; y <= pos.y + pos.height; ++y ) {
            for ( int32_t x = pos.x; x <= pos.x + pos.width; ++x ) {
                if ( cell.GetTriangleDirection( { x, y } ) == direction ) {
                    return { x, y };
                }
            }
        }
        ADD_FAILURE() << "no point of direction " << direction << " in cell " << index;
        return {};
    }

    std::string humanTurnIdle( const Battle::Arena & arena )
    {
        return "Turn " + std::to_string( arena.GetCurrentTurn() );
    }
} // namespace

TEST( BattleHumanTurnCursors, SwordsDirectionsAttackCursorsAndSpellCursors )
{
    const std::pair<int, int> swords[] = { { Battle::TOP_LEFT, 0x2009 },     { Battle::TOP_RIGHT, 0x200a },   { Battle::RIGHT, 0x200b },
                                           { Battle::BOTTOM_RIGHT, 0x200c }, { Battle::BOTTOM_LEFT, 0x2007 }, { Battle::LEFT, 0x2008 } };
    for ( const auto & [direction, cursor] : swords ) {
        EXPECT_EQ( Battle::GetSwordCursorDirection( direction ), cursor ) << direction;
        EXPECT_EQ( Battle::GetDirectionFromCursorSword( cursor ), direction ) << cursor;
    }
    for ( const int other : { 0, static_cast<int>( Battle::CENTER ), 3, 128, -1 } ) {
        EXPECT_EQ( Battle::GetSwordCursorDirection( other ), 0 ) << other;
    }
    for ( const int other : { 0x2000, 0x2003, 0x2006, 0x200d, 0x200e, 0x200f, 0x3009 } ) {
        EXPECT_EQ( Battle::GetDirectionFromCursorSword( other ), 0 ) << other;
    }

    for ( int cursor = 0x2000; cursor <= 0x2010; ++cursor ) {
        const bool attack = cursor == 0x2003 || ( cursor >= 0x2007 && cursor <= 0x200f );
        EXPECT_EQ( Battle::CursorAttack( cursor ), attack ) << std::hex << cursor;
    }

    // Frames by spell id; -1 where the spell has no cursor.
    const int frames[50] = { -1, 8,  9,  4,  5,  10, 6,  -1, 13, 12, 14, -1, 1,  -1, 21, 7,  -1, 31, 30, 3,  -1, 22, 23, 17, 18,
                             -1, 38, 19, 16, 11, 24, 20, 37, 36, 35, 34, 28, 29, 32, 27, 25, 26, 15, -1, -1, -1, -1, -1, 33, -1 };
    for ( int id = 0; id < 50; ++id ) {
        EXPECT_EQ( Battle::GetCursorFromSpell( id ), frames[id] < 0 ? 0x2000 : 0x3000 + frames[id] ) << id;
    }
    EXPECT_EQ( Battle::GetCursorFromSpell( -1 ), 0x2000 );
    EXPECT_EQ( Battle::GetCursorFromSpell( Spell::TELEPORT ), Battle::SPELL_CURSOR_TELEPORT );
    EXPECT_EQ( Battle::GetCursorFromSpell( Spell::MIRROR_IMAGE ), Battle::SPELL_CURSOR_MIRROR_IMAGE );
}

TEST( BattleHumanTurnCursors, TheStrikeDirectionSearchTurnsClockwiseFirstAndNeverCountsTheCentre )
{
    constexpr int TL = Battle::TOP_LEFT, TR = Battle::TOP_RIGHT, R = Battle::RIGHT, BR = Battle::BOTTOM_RIGHT, BL = Battle::BOTTOM_LEFT,
                  L = Battle::LEFT, C = Battle::CENTER, ALL = Battle::AROUND;
    struct Case
    {
        int counting;
        int triangle;
        int expected;
    };
    const Case cases[] = {
        // From the centre: top-left, else left, else top-right, and so on around.
        { ALL, C, TL },
        { ALL & ~TL, C, L },
        { ALL & ~( TL | L ), C, TR },
        { BR | BL, C, BL },
        { BR, 0, BR },
        // The triangle itself when it counts.
        { ALL, R, R },
        { ALL, BL, BL },
        // A single direction wherever the mouse is.
        { BL, TR, BL },
        // Clockwise before counter-clockwise at the same distance.
        { TR | BR, R, BR },
        { L | TR, TL, TR },
        // The centre is a step of the ring: from top-left, left is two steps away, right too, clockwise first.
        { L | R, TL, R },
        { L | BR, TL, L },
        // The centre never counts, even when the caller claims it.
        { C, C, 0 },
        { C | BR, TL, BR },
        { 0, C, 0 },
        // A triangle that is no direction counts as the centre.
        { ALL, 0, TL },
        { ALL, 0x80, TL },
    };
    for ( const Case & test : cases ) {
        EXPECT_EQ( Battle::ChooseStrikeDirection( test.counting, test.triangle ), test.expected ) << test.counting << " from " << test.triangle;
    }
}

TEST( BattleHumanTurnCursors, EachCellGetsTheCursorAndTextOfItsClick )
{
    // Peasants at 23 beside Goblins at 24; Archers of the same side further back; more Goblins out of reach.
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::PEASANT, 10, 23 )
                      .attacker( Monster::ARCHER, 5, 45 )
                      .defender( Monster::GOBLIN, 7, 24 )
                      .defender( Monster::GOBLIN, 3, 98 )
                      .build();
    Battle::Arena & arena = battle->arena();
    Battle::Unit & peasants = battle->attacker( 0 );
    Battle::Unit & archers = battle->attacker( 1 );
    arena.GetBoard()->SetScanPassability( peasants );

    std::string text;
    // No cell, no unit.
    EXPECT_EQ( Battle::GetBattleCursor( arena, &peasants, -1, {}, text ), Battle::BATTLE_CURSOR_NONE );
    EXPECT_EQ( text, humanTurnIdle( arena ) );
    EXPECT_EQ( Battle::GetBattleCursor( arena, nullptr, 22, {}, text ), Battle::BATTLE_CURSOR_NONE );
    EXPECT_EQ( text, humanTurnIdle( arena ) );

    // A free cell in reach, and one out of reach.
    EXPECT_EQ( Battle::GetBattleCursor( arena, &peasants, 22, {}, text ), Battle::BATTLE_CURSOR_MOVE );
    EXPECT_EQ( text, "Move Peasants here" );
    EXPECT_EQ( Battle::GetBattleCursor( arena, &peasants, 10, {}, text ), Battle::BATTLE_CURSOR_NONE );
    EXPECT_EQ( text, humanTurnIdle( arena ) );

    // The unit itself and a unit of its side.
    EXPECT_EQ( Battle::GetBattleCursor( arena, &peasants, 23, {}, text ), Battle::BATTLE_CURSOR_INFO );
    EXPECT_EQ( text, "View Peasants info" );
    EXPECT_EQ( Battle::GetBattleCursor( arena, &peasants, 45, {}, text ), Battle::BATTLE_CURSOR_INFO );
    EXPECT_EQ( text, "View Archers info" );

    // The adjacent enemy: struck from the peasants' own cell to its left, wherever the mouse is in the hexagon
    // when that is the only side in reach; an enemy nobody can reach gives the idle text.
    const int counting = Battle::StrikeDirections( peasants, 24 );
    EXPECT_NE( counting & Battle::LEFT, 0 );
    EXPECT_EQ( Battle::GetBattleCursor( arena, &peasants, 24, humanTurnPointIn( 24, Battle::LEFT ), text ), Battle::BATTLE_CURSOR_SWORD_LEFT );
    EXPECT_EQ( text, "Attack Goblins" );
    EXPECT_EQ( Battle::GetBattleCursor( arena, &peasants, 24, humanTurnPointIn( 24, Battle::CENTER ), text ),
               Battle::GetSwordCursorDirection( Battle::ChooseStrikeDirection( counting, Battle::CENTER ) ) );
    EXPECT_EQ( Battle::GetBattleCursor( arena, &peasants, 98, humanTurnPointIn( 98, Battle::CENTER ), text ), Battle::BATTLE_CURSOR_NONE );
    EXPECT_EQ( text, humanTurnIdle( arena ) );

    // The archers shoot at any enemy while no enemy stands beside them.
    arena.GetBoard()->SetScanPassability( archers );
    EXPECT_EQ( Battle::GetBattleCursor( arena, &archers, 98, {}, text ), Battle::BATTLE_CURSOR_SHOOT );
    EXPECT_EQ( text, "Shoot Goblins (" + std::to_string( archers.GetShots() ) + " shots left)" );
}

TEST( BattleHumanTurnCursors, AnArcherBesideAnEnemyStrikesAndAFlyerFlies )
{
    auto battle = kit::BattleBuilder( "attacker: 5 Archers, 2 Griffins; defender: 5 Goblins" ).build();
    Battle::Arena & arena = battle->arena();
    Battle::Unit & archers = battle->attacker( 0 );
    Battle::Unit & griffins = battle->attacker( 1 );
    Battle::Unit & goblins = battle->defender( 0 );
    archers.SetPosition( 34 );
    goblins.SetPosition( 35 );
    arena.GetBoard()->SetScanPassability( archers );

    std::string text;
    EXPECT_EQ( Battle::GetBattleCursor( arena, &archers, 35, humanTurnPointIn( 35, Battle::LEFT ), text ), Battle::BATTLE_CURSOR_SWORD_LEFT );
    EXPECT_EQ( text, "Attack Goblins" );

    arena.GetBoard()->SetScanPassability( griffins );
    const int32_t free = 60;
    ASSERT_TRUE( Battle::Board::GetCell( free )->isReachableForHead() );
    EXPECT_EQ( Battle::GetBattleCursor( arena, &griffins, free, {}, text ), Battle::BATTLE_CURSOR_FLY );
    EXPECT_EQ( text, "Fly Griffins here" );
}

TEST( BattleHumanTurnCommands, EachBoardClickSendsItsCommands )
{
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::PEASANT, 10, 23 )
                      .attacker( Monster::ARCHER, 5, 45 )
                      .defender( Monster::GOBLIN, 7, 24 )
                      .defender( Monster::GOBLIN, 3, 98 )
                      .build();
    Battle::Arena & arena = battle->arena();
    Battle::Unit & peasants = battle->attacker( 0 );
    const int32_t p = static_cast<int32_t>( peasants.GetUID() );
    const int32_t a = static_cast<int32_t>( battle->attacker( 1 ).GetUID() );
    const int32_t g = static_cast<int32_t>( battle->defender( 0 ).GetUID() );
    const int32_t far = static_cast<int32_t>( battle->defender( 1 ).GetUID() );
    arena.GetBoard()->SetScanPassability( peasants );

    struct Case
    {
        const char * name;
        const Battle::Unit * acting;
        int cursor;
        int32_t cell;
        BoardClick result;
        std::vector<std::vector<int32_t>> commands;
    };
    const Case cases[] = {
        { "move", &peasants, Battle::BATTLE_CURSOR_MOVE, 22, BoardClick::TURN_DONE, { { MOVE, p, 22 }, { END_TURN, p } } },
        { "fly", &peasants, Battle::BATTLE_CURSOR_FLY, 12, BoardClick::TURN_DONE, { { MOVE, p, 12 }, { END_TURN, p } } },
        { "shot", &battle->attacker( 1 ), Battle::BATTLE_CURSOR_SHOOT, 98, BoardClick::TURN_DONE, { { ATTACK, a, far, 98, 0 }, { END_TURN, a } } },
        { "halved shot", &battle->attacker( 1 ), Battle::BATTLE_CURSOR_SHOOT_PENALTY, 98, BoardClick::TURN_DONE,
          { { ATTACK, a, far, 98, 0 }, { END_TURN, a } } },
        // From the cell it stands on: no move, the blow comes from the target's left, so the attacker strikes rightwards.
        { "sword from its own cell", &peasants, Battle::BATTLE_CURSOR_SWORD_LEFT, 24, BoardClick::TURN_DONE,
          { { ATTACK, p, g, 24, Battle::RIGHT }, { END_TURN, p } } },
        { "sword after a step", &peasants, Battle::BATTLE_CURSOR_SWORD_TOP_LEFT, 24, BoardClick::TURN_DONE,
          { { MOVE, p, Battle::Board::GetIndexDirection( 24, Battle::TOP_LEFT ) }, { ATTACK, p, g, 24, Battle::BOTTOM_RIGHT }, { END_TURN, p } } },
        { "info", &peasants, Battle::BATTLE_CURSOR_INFO, 24, BoardClick::SHOW_INFO, {} },
        // Pop-up cursors only, and attack cursors over an empty cell, do nothing.
        { "extra attack cursor", &peasants, Battle::BATTLE_CURSOR_ATTACK_EXTRA_1, 24, BoardClick::NOTHING, {} },
        { "other extra attack cursor", &peasants, Battle::BATTLE_CURSOR_ATTACK_EXTRA_2, 24, BoardClick::NOTHING, {} },
        { "shot at nobody", &peasants, Battle::BATTLE_CURSOR_SHOOT, 22, BoardClick::NOTHING, {} },
        { "sword at nobody", &peasants, Battle::BATTLE_CURSOR_SWORD_LEFT, 22, BoardClick::NOTHING, {} },
        { "info on nobody", &peasants, Battle::BATTLE_CURSOR_INFO, 22, BoardClick::NOTHING, {} },
        // A sword pointing off the board.
        { "sword off the board", &peasants, Battle::BATTLE_CURSOR_SWORD_LEFT, 0, BoardClick::NOTHING, {} },
        { "none", &peasants, Battle::BATTLE_CURSOR_NONE, 22, BoardClick::NOTHING, {} },
        { "move off the board", &peasants, Battle::BATTLE_CURSOR_MOVE, -1, BoardClick::NOTHING, {} },
    };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( test.name );
        Battle::Actions actions;
        EXPECT_EQ( Battle::AppendBoardClickCommands( test.cursor, test.cell, *test.acting, actions ), test.result );
        EXPECT_EQ( humanTurnCommands( actions ), test.commands );
    }
}

TEST( BattleHumanTurnCommands, SpellClicksSkipsAndWaits )
{
    auto battle = kit::BattleBuilder().attacker( Monster::PEASANT, 10, 23 ).defender( Monster::GOBLIN, 7, 24 ).build();
    const Battle::Unit & peasants = battle->attacker( 0 );
    const int32_t p = static_cast<int32_t>( peasants.GetUID() );

    {
        // Teleport: the first click chooses the unit, the second the destination.
        Battle::Actions actions;
        int32_t source = -1;
        EXPECT_FALSE( Battle::AppendSpellClickCommands( Battle::SPELL_CURSOR_TELEPORT, Spell( Spell::TELEPORT ), 23, source, actions ) );
        EXPECT_EQ( source, 23 );
        EXPECT_TRUE( actions.empty() );
        EXPECT_TRUE( Battle::AppendSpellClickCommands( Battle::SPELL_CURSOR_TELEPORT, Spell( Spell::TELEPORT ), 60, source, actions ) );
        EXPECT_EQ( source, -1 );
        EXPECT_EQ( humanTurnCommands( actions ), ( std::vector<std::vector<int32_t>>{ { SPELLCAST, Spell::TELEPORT, 23, 60 } } ) );
    }
    struct Case
    {
        int cursor;
        int spell;
        int32_t cell;
        bool sent;
        std::vector<std::vector<int32_t>> commands;
    };
    const Case cases[] = {
        { Battle::SPELL_CURSOR_MIRROR_IMAGE, Spell::MIRROR_IMAGE, 23, true, { { SPELLCAST, Spell::MIRROR_IMAGE, 23 } } },
        { Battle::GetCursorFromSpell( Spell::FIREBALL ), Spell::FIREBALL, 40, true, { { SPELLCAST, Spell::FIREBALL, 40 } } },
        { Battle::BATTLE_CURSOR_NONE, Spell::BLESS, 23, false, {} },
        { Battle::GetCursorFromSpell( Spell::BLESS ), Spell::BLESS, -1, false, {} },
        { Battle::GetCursorFromSpell( Spell::BLESS ), Spell::BLESS, 99, false, {} },
    };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( test.spell );
        Battle::Actions actions;
        int32_t source = -1;
        EXPECT_EQ( Battle::AppendSpellClickCommands( test.cursor, Spell( test.spell ), test.cell, source, actions ), test.sent );
        EXPECT_EQ( humanTurnCommands( actions ), test.commands );
        EXPECT_EQ( source, -1 );
    }

    // Hard skip always; the soft-skip key waits only with soft waiting.
    EXPECT_EQ( Battle::SkipHardnessOfHotkey( Game::EVENT_BATTLE_HARDSKIP, false ), 1 );
    EXPECT_EQ( Battle::SkipHardnessOfHotkey( Game::EVENT_BATTLE_HARDSKIP, true ), 1 );
    EXPECT_EQ( Battle::SkipHardnessOfHotkey( Game::EVENT_BATTLE_SOFTSKIP, false ), 1 );
    EXPECT_EQ( Battle::SkipHardnessOfHotkey( Game::EVENT_BATTLE_SOFTSKIP, true ), 0 );
    EXPECT_EQ( Battle::SkipHardnessOfHotkey( Game::EVENT_BATTLE_OPTIONS, true ), -1 );
    Battle::Actions actions;
    Battle::AppendSkipCommand( peasants, true, actions );
    Battle::AppendSkipCommand( peasants, false, actions );
    EXPECT_EQ( humanTurnCommands( actions ), ( std::vector<std::vector<int32_t>>{ { SKIP, p, 1 }, { SKIP, p, 0 } } ) );
}

TEST( BattleHumanTurnCursors, SpellTargetsTeleportDestinationsAndCorpses )
{
    auto battle = kit::BattleBuilder( "attacker: 10 Peasants, 5 Archers, 4 Peasants, spell Resurrect; defender: 7 Goblins" ).build();
    Battle::Arena & arena = battle->arena();
    Battle::Unit & peasants = battle->attacker( 0 );
    Battle::Unit & archers = battle->attacker( 1 );
    Battle::Unit & goblins = battle->defender( 0 );
    peasants.SetPosition( 23 );
    archers.SetPosition( 45 );
    goblins.SetPosition( 30 );
    Battle::Unit & fallen = battle->attacker( 2 );
    fallen.SetPosition( 52 );

    // The second peasants die where they stand.
    fallen.ApplyDamage( goblins, 100000 );
    fallen.PostKilledAction();
    ASSERT_EQ( Battle::Board::GetCell( 52 )->GetUnit(), nullptr );
    ASSERT_EQ( arena.GraveyardLastTroop( 52 ), &fallen );

    std::string text;
    const Spell teleport( Spell::TELEPORT );
    const Spell fireball( Spell::FIREBALL );

    // Without a spell or a cell.
    EXPECT_EQ( Battle::GetBattleSpellCursor( arena, &peasants, 23, Spell( Spell::NONE ), -1, text ), Battle::BATTLE_CURSOR_NONE );
    EXPECT_EQ( text, "Select spell target" );
    EXPECT_EQ( Battle::GetBattleSpellCursor( arena, &peasants, -1, fireball, -1, text ), Battle::BATTLE_CURSOR_NONE );
    EXPECT_EQ( text, "Select spell target" );

    // An area spell anywhere; a troop spell over an empty cell wants a target.
    EXPECT_EQ( Battle::GetBattleSpellCursor( arena, &peasants, 60, fireball, -1, text ), Battle::GetCursorFromSpell( Spell::FIREBALL ) );
    EXPECT_EQ( text, "Cast Fireball" );
    EXPECT_EQ( Battle::GetBattleSpellCursor( arena, &peasants, 60, Spell( Spell::BLESS ), -1, text ), Battle::BATTLE_CURSOR_NONE );
    EXPECT_EQ( text, "Select spell target" );
    EXPECT_EQ( Battle::GetBattleSpellCursor( arena, &peasants, 45, Spell( Spell::BLESS ), -1, text ), Battle::GetCursorFromSpell( Spell::BLESS ) );
    EXPECT_EQ( text, "Cast Bless on Archers" );

    // Teleport: a unit first, then only cells where that unit can stand.
    EXPECT_EQ( Battle::GetBattleSpellCursor( arena, &peasants, 45, teleport, -1, text ), Battle::SPELL_CURSOR_TELEPORT );
    EXPECT_EQ( text, "Cast Teleport on Archers" );
    EXPECT_EQ( Battle::GetBattleSpellCursor( arena, &peasants, 60, teleport, 45, text ), Battle::SPELL_CURSOR_TELEPORT );
    EXPECT_EQ( text, "Teleport here" );
    for ( const int32_t taken : { 23, 30, 45 } ) {
        EXPECT_EQ( Battle::GetBattleSpellCursor( arena, &peasants, taken, teleport, 45, text ), Battle::BATTLE_CURSOR_NONE ) << taken;
        EXPECT_EQ( text, "Invalid teleport destination" ) << taken;
    }
    // A blocked cell.
    Battle::Board::GetCell( 61 )->SetObject( Battle::OBJECT_OBSTACLE );
    EXPECT_EQ( Battle::GetBattleSpellCursor( arena, &peasants, 61, teleport, 45, text ), Battle::BATTLE_CURSOR_NONE );
    EXPECT_EQ( text, "Invalid teleport destination" );

    // Teleport raises nobody, so for its destination a corpse's cell is a free cell like any other.
    EXPECT_EQ( Battle::GetBattleSpellCursor( arena, &peasants, 52, teleport, 45, text ), Battle::SPELL_CURSOR_TELEPORT );
    EXPECT_EQ( text, "Teleport here" );
}
