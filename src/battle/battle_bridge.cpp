#include "battle_bridge.h"

#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_grave.h"
#include "battle_troop.h"
#include "castle.h"

void Battle::Bridge::SetDestroy()
{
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
