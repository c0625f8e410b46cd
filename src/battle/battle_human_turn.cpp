/*
 * Decides what a player's turn means in two halves that meet in the cursor number. The first half
 * looks at the hovered cell and picks a cursor and a hover text; the second takes that cursor with
 * the clicked cell and appends the commands for it. A sword cursor therefore also carries the side
 * the blow comes from, and the Teleport cursor marks both clicks of that spell. Nothing is stored
 * here between calls: the only state that lasts, the Teleport's source cell, belongs to the
 * caller. The board may change between the halves, so the second checks the cell and its unit
 * again.
 */
#include "battle_human_turn.h"

#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_command.h"
#include "battle_scene.h"
#include "battle_troop.h"
#include "game_hotkeys.h"
#include "spell.h"
#include "tools.h"
#include "translations.h"

namespace {
    // The order in which the sides of an enemy's cell are tried as a place to strike from.
    constexpr int humanTurnTestedDirections[] = { Battle::BOTTOM_RIGHT, Battle::BOTTOM_LEFT, Battle::RIGHT,
                                                  Battle::TOP_RIGHT,    Battle::TOP_LEFT,    Battle::LEFT };

    // Frames of the spell cursor sheet by spell id, -1 where a spell has none.
    constexpr int humanTurnSpellCursorFrames[49] = {
        -1, // no spell
        8,  9,  4,  5,  10, 6,  -1, 13, 12, 14, // 1 to 10
        -1, 1,  -1, 21, 7,  -1, 31, 30, 3,  -1, // 11 to 20
        22, 23, 17, 18, -1, 38, 19, 16, 11, 24, // 21 to 30
        20, 37, 36, 35, 34, 28, 29, 32, 27, 25, // 31 to 40
        26, 15, -1, -1, -1, -1, -1, 33,         // 41 to 48
    };

    // Stands in the lower line wherever a click on the field would do nothing, so that no earlier
    // offer stays on show.
    std::string humanTurnIdleText( const Battle::Arena & arena )
    {
        std::string text = Translation::gettext( "Turn %{turn}" );
        StringReplace( text, "%{turn}", static_cast<int>( arena.GetCurrentTurn() ) );
        return text;
    }

    // A cell the board does not have and an empty cell both give nullptr, so callers need a single
    // test.
    const Battle::Unit * humanTurnUnitOn( const int32_t cell )
    {
        const Battle::Cell * found = Battle::Board::GetCell( cell );
        return found == nullptr ? nullptr : found->GetUnit();
    }

    // A dead unit the spell may raise from the cell, when it could rise where it lies.
    const Battle::Unit * humanTurnRaisableCorpse( const Battle::Arena & arena, const int32_t cell, const Spell & spell )
    {
        if ( !arena.GraveyardAllowResurrect( cell, spell ) ) {
            return nullptr;
        }
        const Battle::Unit * dead = arena.GraveyardLastTroop( cell );
        if ( dead == nullptr ) {
            return nullptr;
        }
        // The corpse keeps the position it died at, and another unit may stand there by now. The
        // spell cursor asks only about an empty hovered cell, so for a two-cell corpse these
        // checks matter for its other cell.
        const Battle::Position & position = dead->GetPosition();
        if ( position.GetHead() == nullptr || position.GetHead()->GetUnit() != nullptr ) {
            return nullptr;
        }
        // A two-cell unit needs both cells: with its head on cell 40 and its tail on 41, a unit
        // standing on 41 keeps it from being raised through 40.
        if ( dead->isWide() && ( position.GetTail() == nullptr || position.GetTail()->GetUnit() != nullptr ) ) {
            return nullptr;
        }
        return dead;
    }

    // Sorts a cast into three outcomes: a target that accepts the spell is named, a spell meant
    // for troops without such a target is refused, and any other spell is offered on the cell
    // itself. A null target goes straight to the last two.
    int humanTurnCastOn( const Battle::Unit & acting, const Battle::Unit * target, const Spell & spell, std::string & text )
    {
        if ( target != nullptr && target->AllowApplySpell( spell, acting.GetCurrentOrArmyCommander() ) ) {
            text = Translation::gettext( "Cast %{spell} on %{monster}" );
            StringReplace( text, "%{spell}", spell.GetName() );
            StringReplace( text, "%{monster}", target->GetName() );
            return Battle::GetCursorFromSpell( spell.GetID() );
        }
        if ( spell.isApplyToFriends() || spell.isApplyToEnemies() || spell.isApplyToAnyTroops() ) {
            text = Translation::gettext( "Select spell target" );
            // This cursor also blocks the click, because AppendSpellClickCommands sends nothing
            // for it.
            return Battle::BATTLE_CURSOR_NONE;
        }
        text = Translation::gettext( "Cast %{spell}" );
        StringReplace( text, "%{spell}", spell.GetName() );
        return Battle::GetCursorFromSpell( spell.GetID() );
    }
} // namespace

int Battle::GetSwordCursorDirection( const int direction )
{
    switch ( direction ) {
    case TOP_LEFT:
        return BATTLE_CURSOR_SWORD_TOP_LEFT;
    case TOP_RIGHT:
        return BATTLE_CURSOR_SWORD_TOP_RIGHT;
    case RIGHT:
        return BATTLE_CURSOR_SWORD_RIGHT;
    case BOTTOM_RIGHT:
        return BATTLE_CURSOR_SWORD_BOTTOM_RIGHT;
    case BOTTOM_LEFT:
        return BATTLE_CURSOR_SWORD_BOTTOM_LEFT;
    case LEFT:
        return BATTLE_CURSOR_SWORD_LEFT;
    default:
        return 0;
    }
}

// The click handler is given only the cursor, so this is how it learns the side picked while
// hovering. The two switches must stay exact opposites; a sword missing here would give 0 and its
// click would do nothing.
int Battle::GetDirectionFromCursorSword( const int cursor )
{
    switch ( cursor ) {
    case BATTLE_CURSOR_SWORD_TOP_LEFT:
        return TOP_LEFT;
    case BATTLE_CURSOR_SWORD_TOP_RIGHT:
        return TOP_RIGHT;
    case BATTLE_CURSOR_SWORD_RIGHT:
        return RIGHT;
    case BATTLE_CURSOR_SWORD_BOTTOM_RIGHT:
        return BOTTOM_RIGHT;
    case BATTLE_CURSOR_SWORD_BOTTOM_LEFT:
        return BOTTOM_LEFT;
    case BATTLE_CURSOR_SWORD_LEFT:
        return LEFT;
    default:
        return 0;
    }
}

bool Battle::CursorAttack( const int cursor )
{
    // The swords are tested as one numeric range that ends at 0x200e, so renumbering the cursor
    // constants changes the answer.
    return cursor == BATTLE_CURSOR_SHOOT || cursor == BATTLE_CURSOR_SHOOT_PENALTY
           || ( cursor >= BATTLE_CURSOR_SWORD_BOTTOM_LEFT && cursor <= BATTLE_CURSOR_ATTACK_EXTRA_2 );
}

int Battle::GetCursorFromSpell( const int spellId )
{
    // The range test has to come before the lookup: the table has 49 entries, and ids 0 to 48 are
    // its only indexes.
    if ( spellId < 1 || spellId > 48 || humanTurnSpellCursorFrames[spellId] < 0 ) {
        return BATTLE_CURSOR_NONE;
    }
    // Spell 5 has frame 10 and gives 0x300a, which is SPELL_CURSOR_TELEPORT; spell 41 has frame 26
    // and gives 0x301a, which is SPELL_CURSOR_MIRROR_IMAGE. Those constants are compared with this
    // result, so they and the table must change together.
    return 0x3000 + humanTurnSpellCursorFrames[spellId];
}

int Battle::ChooseStrikeDirection( int counting, int triangle )
{
    // Only the six sides can be struck from: the centre is a step of the ring below and
    // never counts, whatever the caller passed.
    counting &= AROUND;
    if ( counting == 0 ) {
        return 0;
    }
    // No triangle, or one with bits outside the hexagon, is treated as the centre, so the search
    // below starts from a place on the ring.
    if ( triangle == NO_DIRECTION || ( triangle & ~( AROUND | CENTER ) ) != 0 ) {
        triangle = CENTER;
    }
    // The side under the mouse wins when it can be struck from. The centre never matches, as its
    // bit was masked out of counting.
    if ( ( counting & triangle ) != 0 ) {
        return triangle;
    }
    // Clearing the lowest bit leaves zero only when a single side is set, and then that side is
    // taken wherever the mouse is.
    if ( ( counting & ( counting - 1 ) ) == 0 ) {
        return counting;
    }

    // Around the hexagon both ways at once, clockwise first; the ring is the six sides
    // and the centre between LEFT and TOP_LEFT.
    int clockwise = triangle;
    int counterClockwise = triangle;
    // With the mouse on RIGHT and only LEFT and TOP_LEFT open, the first step tries BOTTOM_RIGHT
    // and TOP_RIGHT, the second BOTTOM_LEFT and then TOP_LEFT, which is returned. At equal
    // distance the clockwise side wins: TOP_RIGHT and BOTTOM_RIGHT open gives BOTTOM_RIGHT.
    for ( int step = 0; step < 7; ++step ) {
        clockwise = clockwise == CENTER ? TOP_LEFT : clockwise << 1;
        if ( ( counting & clockwise ) != 0 ) {
            return clockwise;
        }
        counterClockwise = counterClockwise == TOP_LEFT ? CENTER : counterClockwise >> 1;
        if ( ( counting & counterClockwise ) != 0 ) {
            return counterClockwise;
        }
    }
    return 0;
}

int Battle::StrikeDirections( const Unit & acting, const int32_t cell )
{
    int counting = 0;
    // Every side is tried and the bits are combined, so the order of the table does not change the
    // result. The neighbour must exist before its index is asked for.
    for ( const int direction : humanTurnTestedDirections ) {
        if ( Board::isValidDirection( cell, direction ) && Board::CanAttackUnitFromCell( acting, Board::GetIndexDirection( cell, direction ) ) ) {
            counting |= direction;
        }
    }
    return counting;
}

// Every path sets both the text and the cursor, so the caller never shows a text from one case
// with a cursor from another.
int Battle::GetBattleCursor( const Arena & arena, const Unit * acting, const int32_t hoverCell, const norvane::Point & mouse, std::string & text )
{
    const Cell * cell = Board::GetCell( hoverCell );
    if ( cell == nullptr || acting == nullptr ) {
        text = humanTurnIdleText( arena );
        return BATTLE_CURSOR_NONE;
    }

    const Unit * unit = cell->GetUnit();
    if ( unit == nullptr ) {
        // Reachability is read from the cell, not computed, so the board must have been scanned
        // for this unit first; HumanTurn does that before its loop. A cell only the tail can reach
        // counts too, and the click later corrects the destination.
        if ( cell->isReachableForHead() || cell->isReachableForTail() ) {
            const bool flying = acting->isFlying();
            text = Translation::gettext( flying ? "Fly %{monster} here" : "Move %{monster} here" );
            StringReplace( text, "%{monster}", acting->GetName() );
            return flying ? BATTLE_CURSOR_FLY : BATTLE_CURSOR_MOVE;
        }
        text = humanTurnIdleText( arena );
        return BATTLE_CURSOR_NONE;
    }

    if ( unit == acting || unit->GetCurrentColor() == acting->GetCurrentColor() ) {
        text = Translation::gettext( "View %{monster} info" );
        StringReplace( text, "%{monster}", unit->GetMultiName() );
        return BATTLE_CURSOR_INFO;
    }

    // An archer in hand-to-hand fighting drops through to the sword cursors below.
    if ( acting->isArchers() && !acting->isHandFighting() ) {
        const uint32_t shots = acting->GetShots();
        text = Translation::gettext( "Shoot %{monster}" );
        text += ' ';
        // The singular English form has no %{count}, so with 1 shot the replacement below finds
        // nothing to change; with 12 it yields "(12 shots left)".
        text += Translation::ngettext( "(1 shot left)", "(%{count} shots left)", shots );
        StringReplace( text, "%{monster}", unit->GetMultiName() );
        StringReplace( text, "%{count}", static_cast<int>( shots ) );
        return arena.IsShootingPenalty( *acting, *unit ) ? BATTLE_CURSOR_SHOOT_PENALTY : BATTLE_CURSOR_SHOOT;
    }

    const int direction = ChooseStrikeDirection( StrikeDirections( *acting, hoverCell ), cell->GetTriangleDirection( mouse ) );
    if ( direction == 0 ) {
        text = humanTurnIdleText( arena );
        return BATTLE_CURSOR_NONE;
    }
    text = Translation::gettext( "Attack %{monster}" );
    StringReplace( text, "%{monster}", unit->GetName() );
    return GetSwordCursorDirection( direction );
}

int Battle::GetBattleSpellCursor( const Arena & arena, const Unit * acting, const int32_t hoverCell, const Spell & spell, const int32_t teleportSource,
                                  std::string & text )
{
    const Cell * cell = Board::GetCell( hoverCell );
    if ( cell == nullptr || acting == nullptr || !spell.isValid() ) {
        text = Translation::gettext( "Select spell target" );
        return BATTLE_CURSOR_NONE;
    }

    // Cell 0 is a possible source, so only a negative value means that no unit has been chosen
    // yet.
    const bool teleporting = teleportSource >= 0;
    const Unit * unit = cell->GetUnit();
    if ( unit != nullptr ) {
        if ( teleporting ) {
            text = Translation::gettext( "Invalid teleport destination" );
            return BATTLE_CURSOR_NONE;
        }
        return humanTurnCastOn( *acting, unit, spell, text );
    }

    // A corpse counts only when this spell may raise it; otherwise the cell is handled as empty.
    const Unit * corpse = humanTurnRaisableCorpse( arena, hoverCell, spell );
    if ( corpse != nullptr ) {
        if ( teleporting ) {
            text = Translation::gettext( "Invalid teleport destination" );
            return BATTLE_CURSOR_NONE;
        }
        return humanTurnCastOn( *acting, corpse, spell, text );
    }

    if ( teleporting ) {
        // The unit is looked up from its source cell on each call, so the destination is refused
        // once nobody stands there.
        const Unit * travelling = humanTurnUnitOn( teleportSource );
        if ( travelling != nullptr && cell->isPassable3( *travelling, false ) ) {
            text = Translation::gettext( "Teleport here" );
            return SPELL_CURSOR_TELEPORT;
        }
        text = Translation::gettext( "Invalid teleport destination" );
        return BATTLE_CURSOR_NONE;
    }
    return humanTurnCastOn( *acting, nullptr, spell, text );
}

Battle::BoardClick Battle::AppendBoardClickCommands( const int cursor, const int32_t cell, const Unit & acting, Actions & actions )
{
    const int32_t uid = static_cast<int32_t>( acting.GetUID() );
    const Unit * target = humanTurnUnitOn( cell );

    // Moves come before the target test because their cell is normally empty.
    if ( cursor == BATTLE_CURSOR_MOVE || cursor == BATTLE_CURSOR_FLY ) {
        if ( Board::GetCell( cell ) == nullptr ) {
            return BoardClick::NOTHING;
        }
        actions.emplace_back( CommandType::MOVE, uid, Board::FixupDestinationCell( acting, cell ), -1, -1 );
        actions.emplace_back( CommandType::END_TURN, uid, -1, -1, -1 );
        return BoardClick::TURN_DONE;
    }
    if ( target == nullptr ) {
        // The board changed since the cursor was chosen: nothing to act on.
        return BoardClick::NOTHING;
    }
    const int32_t targetUid = static_cast<int32_t>( target->GetUID() );

    if ( cursor == BATTLE_CURSOR_SHOOT || cursor == BATTLE_CURSOR_SHOOT_PENALTY ) {
        actions.emplace_back( CommandType::ATTACK, uid, targetUid, cell, 0 );
        actions.emplace_back( CommandType::END_TURN, uid, -1, -1, -1 );
        return BoardClick::TURN_DONE;
    }
    if ( cursor == BATTLE_CURSOR_INFO ) {
        return BoardClick::SHOW_INFO;
    }

    const int direction = GetDirectionFromCursorSword( cursor );
    if ( direction == 0 || !Board::isValidDirection( cell, direction ) ) {
        return BoardClick::NOTHING;
    }
    const int32_t stand = Board::FixupDestinationCell( acting, Board::GetIndexDirection( cell, direction ) );
    // A unit already on the striking cell gets no MOVE, only the blow.
    if ( stand != acting.GetHeadIndex() ) {
        actions.emplace_back( CommandType::MOVE, uid, stand, -1, -1 );
    }
    // The sword's direction leads from the enemy to the attacker, while the blow goes the other
    // way: a sword on the RIGHT side is sent as a strike to the LEFT.
    actions.emplace_back( CommandType::ATTACK, uid, targetUid, cell, Board::GetReflectDirection( direction ) );
    actions.emplace_back( CommandType::END_TURN, uid, -1, -1, -1 );
    return BoardClick::TURN_DONE;
}

bool Battle::AppendSpellClickCommands( const int cursor, const Spell & spell, const int32_t cell, int32_t & teleportSource, Actions & actions )
{
    if ( cursor == BATTLE_CURSOR_NONE || Board::GetCell( cell ) == nullptr ) {
        return false;
    }
    // The first click keeps the source and returns false, so the turn goes on; the second sends
    // both cells in one command and clears the source for the next cast.
    if ( cursor == SPELL_CURSOR_TELEPORT ) {
        if ( teleportSource < 0 ) {
            teleportSource = cell;
            return false;
        }
        actions.emplace_back( CommandType::SPELLCAST, Spell::TELEPORT, teleportSource, cell, -1 );
        teleportSource = -1;
        return true;
    }
    const int spellId = cursor == SPELL_CURSOR_MIRROR_IMAGE ? static_cast<int>( Spell::MIRROR_IMAGE ) : spell.GetID();
    actions.emplace_back( CommandType::SPELLCAST, spellId, cell, -1, -1 );
    return true;
}

int Battle::SkipHardnessOfHotkey( const int event, const bool softWait )
{
    switch ( event ) {
    case Game::EVENT_BATTLE_HARDSKIP:
        return 1;
    case Game::EVENT_BATTLE_SOFTSKIP:
        return softWait ? 0 : 1;
    default:
        return -1;
    }
}

void Battle::AppendSkipCommand( const Unit & unit, const bool hard, Actions & actions )
{
    // SKIP is sent alone, without the END_TURN that follows moves and attacks.
    actions.emplace_back( CommandType::SKIP, static_cast<int32_t>( unit.GetUID() ), hard ? 1 : 0, -1, -1 );
}
