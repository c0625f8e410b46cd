/*
 * Decides for each unit whether the gate of a besieged castle is open, and moves the drawbridge to
 * suit that unit's step. SetPassable writes its answer into the gate cell's object, which the
 * passability tests of Cell then read, while Action asks NeedDown and stores the new state. Both
 * rest on isBridgeOccupied, which looks at standing units as well as the graveyard.
 */
#include "battle_bridge.h"

#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_grave.h"
#include "battle_troop.h"
#include "castle.h"

void Battle::Bridge::SetDestroy()
{
    // Clearing the gate cell here opens it at once, without waiting for the next SetPassable.
    _isDestroyed = true;
    if ( Cell * gate = Board::GetCell( gateIndex ); gate != nullptr ) {
        gate->SetObject( OBJECT_NONE );
    }
}

bool Battle::Bridge::isBridgeOccupied() const
{
    const Graveyard * graveyard = Arena::GetGraveyard();
    for ( const int index : { frontIndex, gateIndex } ) {
        const Cell * cell = Board::GetCell( index );
        if ( cell != nullptr && cell->GetUnit() != nullptr ) {
            return true;
        }
        // A UID of 0 means that no corpse lies on the cell; without a graveyard only standing
        // units count.
        if ( graveyard != nullptr && graveyard->GetLastTroopUID( index ) != 0 ) {
            return true;
        }
    }
    return false;
}

bool Battle::Bridge::isPassable( const Unit & unit ) const
{
    if ( isDown() ) {
        return true;
    }
    const Castle * castle = Arena::GetCastle();
    return castle != nullptr && unit.GetColor() == castle->GetColor() && !isBridgeOccupied();
}

bool Battle::Bridge::AllowUp() const
{
    return !_isDestroyed && _isDown && !isBridgeOccupied();
}

bool Battle::Bridge::NeedDown( const Unit & unit, const int32_t destination ) const
{
    const Castle * castle = Arena::GetCastle();
    if ( isDown() || castle == nullptr || unit.GetColor() != castle->GetColor() || isBridgeOccupied() ) {
        return false;
    }

    if ( unit.isFlying() ) {
        return destination == gateIndex;
    }

    const int32_t head = unit.GetHeadIndex();
    if ( destination == gateIndex ) {
        // The cells inside the walls that lead into the gate.
        return head == 39 || head == 51 || head == 61;
    }
    return destination == frontIndex && head != gateIndex;
}

void Battle::Bridge::SetPassable( const Unit & unit ) const
{
    Cell * gate = Board::GetCell( gateIndex );
    if ( gate == nullptr ) {
        return;
    }
    const Castle * castle = Arena::GetCastle();
    // The exact opposite of isPassable: a raised, intact bridge shuts the gate even to the
    // castle's own units while something stands or lies on it.
    const bool closed = !_isDestroyed && !_isDown && ( castle == nullptr || unit.GetColor() != castle->GetColor() || isBridgeOccupied() );
    gate->SetObject( closed ? OBJECT_BLOCKED : OBJECT_NONE );
}

void Battle::Bridge::Action( const Unit & unit, const int32_t destination )
{
    if ( _isDestroyed ) {
        return;
    }
    // NeedDown answers false for a bridge that is already down, so calling this on a lowered one
    // raises it. The animation is asked for before _isDown changes.
    const bool down = NeedDown( unit, destination );
    if ( Interface * screen = Arena::GetInterface(); screen != nullptr ) {
        screen->RedrawBridgeAnimation( down );
    }
    _isDown = down;
}
