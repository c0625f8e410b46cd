// What a person's battle turn decides: the cursor and the hover text over the field,
// the direction a melee blow comes from, and the commands each click or hotkey sends.
// These are free functions of the running battle, apart from the window, so that every
// decision can be checked without an input loop; the screen (battle_scene.h) runs the
// loop, opens the windows and hands the results to the rules as commands.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "math_base.h"

class Spell;

namespace Battle {
    class Actions;
    class Arena;
    class Unit;

    // The two attack cursors that show the damage pop-up but come from no rule of the
    // turn: a click with either does nothing.
    constexpr int BATTLE_CURSOR_ATTACK_EXTRA_1 = 0x200d;
    constexpr int BATTLE_CURSOR_ATTACK_EXTRA_2 = 0x200e;
    // The spell cursors with a rule of their own: 0x3000 plus their frame.
    constexpr int SPELL_CURSOR_TELEPORT = 0x300a;
    constexpr int SPELL_CURSOR_MIRROR_IMAGE = 0x301a;

    // The sword cursor of a direction bit, 0 for anything else, and the reverse.
    int GetSwordCursorDirection( int direction );
    int GetDirectionFromCursorSword( int cursor );
    // Shots, the six swords and the two extra attack cursors.
    bool CursorAttack( int cursor );
    // 0x3000 plus the spell's frame of the spell cursor sheet; BATTLE_CURSOR_NONE for a
    // spell without one and for ids outside 1 to 48.
    int GetCursorFromSpell( int spellId );

    // The side of the enemy's cell a blow comes from. `counting` holds the direction bits
    // the attacker can strike from; `triangle` is the triangle of the hexagon under the
    // mouse (0 and CENTER both mean the centre). 0 when nothing counts.
    int ChooseStrikeDirection( int counting, int triangle );
    // The directions of the cell the unit can strike from, as bits.
    int StrikeDirections( const Unit & acting, int32_t cell );

    // Cursor and hover text for a click on the cell; `mouse` is the pointer relative to
    // the battle area, used to pick the sword.
    int GetBattleCursor( const Arena & arena, const Unit * acting, int32_t hoverCell, const norvane::Point & mouse, std::string & text );
    // The same while the spell waits for its target; teleportSource is -1 until the
    // Teleport's unit is chosen.
    int GetBattleSpellCursor( const Arena & arena, const Unit * acting, int32_t hoverCell, const Spell & spell, int32_t teleportSource,
                              std::string & text );

    enum class BoardClick
    {
        NOTHING,
        // The commands that end the unit's action were appended.
        TURN_DONE,
        // The unit on the cell is to be shown in the troop window.
        SHOW_INFO
    };

    // The commands of a left click on the cell with the cursor.
    BoardClick AppendBoardClickCommands( int cursor, int32_t cell, const Unit & acting, Actions & actions );

    // The commands of a left click on the cell while the spell waits for its target; true
    // when the cast was sent. The first Teleport click only stores its source.
    bool AppendSpellClickCommands( int cursor, const Spell & spell, int32_t cell, int32_t & teleportSource, Actions & actions );

    // The hardness of the skip a hotkey asks for: 1 to the end of the round, 0 a wait,
    // -1 for an event that is no skip. The soft-skip key waits only with soft waiting on.
    int SkipHardnessOfHotkey( int event, bool softWait );
    void AppendSkipCommand( const Unit & unit, bool hard, Actions & actions );
} // namespace Battle
