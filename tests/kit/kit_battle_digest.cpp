/*
 * Flattens the state of a battle into bytes, and those into a checksum, so that two battles can be
 * compared. Fields are appended in a fixed order and width, with counts ahead of the variable
 * lists, so the order of the calls is itself the format. Moving, adding or resizing a field
 * changes every digest recorded earlier.
 */
#include "kit_battle_digest.h"

#include "battle_arena.h"
#include "battle_bridge.h"
#include "battle_grave.h"
#include "battle_tower.h"
#include "battle_troop.h"
#include "heroes_base.h"
#include "rand.h"
#include "tools.h"

namespace {
    class StateBytes
    {
    public:
        // Low byte first whatever the machine's own order: 300 in 4 bytes is 44, 1, 0, 0. Bits
        // above the given size are dropped.
        void add( uint64_t value, const size_t size )
        {
            for ( size_t i = 0; i < size; ++i ) {
                _bytes.push_back( static_cast<uint8_t>( value & 0xFF ) );
                value >>= 8;
            }
        }

        void addSigned( const int64_t value, const size_t size ) { add( static_cast<uint64_t>( value ), size ); }

        void addUnit( const Battle::Unit & unit )
        {
            add( unit.GetUID(), 4 );
            addSigned( unit.GetID(), 4 );
            add( unit.GetCount(), 4 );
            add( unit.GetHitPoints(), 8 );
            add( unit.GetDead(), 4 );
            add( unit.GetModes(), 4 );
            addSigned( unit.GetCurrentColor(), 4 );
            const Battle::Position & position = unit.GetPosition();
            // -1 marks a missing cell, since 0 is a real board index.
            addSigned( position.GetHead() != nullptr ? position.GetHead()->GetIndex() : -1, 4 );
            addSigned( position.GetTail() != nullptr ? position.GetTail()->GetIndex() : -1, 4 );
        }

        // Moves the bytes out, so it has to be the last call on the object.
        std::vector<uint8_t> take() { return std::move( _bytes ); }

    private:
        std::vector<uint8_t> _bytes;
    };
} // namespace

// Towers, board, graveyard, castle and bridge are asked of the Arena class, not of the object
// passed in, so arena must be the battle those static calls answer for.
std::vector<uint8_t> kit::battleStateBytes( const Battle::Arena & arena, const bool withSeed )
{
    StateBytes state;
    for ( const Battle::Force * force : { &arena.GetForce1(), &arena.GetForce2() } ) {
        state.add( force->size(), 4 );
        for ( const Battle::Unit * unit : *force ) {
            state.addUnit( *unit );
        }
        const HeroBase * commander = force->GetCommander();
        // The marker keeps a side without a commander distinct from one whose commander has 0
        // spell points.
        state.add( commander != nullptr ? commander->GetSpellPoints() : 0xFFFFFFFFu, 4 );
    }
    for ( const int type : { 1, 2, 4 } ) {
        if ( const Battle::Tower * tower = Battle::Arena::GetTower( type ); tower != nullptr ) {
            state.addUnit( *tower );
        }
        else {
            // A missing tower takes 4 zero bytes where a present one takes the 40 of addUnit().
            state.add( 0, 4 );
        }
    }

    const Battle::Result & result = arena.GetResult();
    state.add( result.army1, 4 );
    state.add( result.army2, 4 );
    state.add( result.exp1, 4 );
    state.add( result.exp2, 4 );
    state.add( result.killed, 4 );
    state.add( arena.GetCurrentTurn(), 4 );

    const Battle::Board * board = Battle::Arena::GetBoard();
    const Battle::Graveyard * graveyard = Battle::Arena::GetGraveyard();
    for ( int32_t index = 0; index < Battle::Board::sizeInCells; ++index ) {
        state.addSigned( board->cellAt( index )->GetObject(), 4 );
        const Battle::TroopUIDs uids = graveyard->GetTroopUIDs( index );
        state.add( uids.size(), 4 );
        for ( const uint32_t uid : uids ) {
            state.add( uid, 4 );
        }
    }

    if ( Battle::Arena::GetCastle() != nullptr ) {
        for ( int target = Battle::CAT_WALL1; target <= Battle::CAT_CENTRAL_TOWER; ++target ) {
            state.addSigned( arena.GetCastleTargetValue( target ), 4 );
        }
        const Battle::Bridge * bridge = Battle::Arena::GetBridge();
        // A missing bridge is written like one that is neither down nor destroyed.
        state.add( bridge != nullptr && bridge->isDown() ? 1 : 0, 1 );
        state.add( bridge != nullptr && bridge->isDestroy() ? 1 : 0, 1 );
    }

    // Without the seed, battles that differ just in their random generator's state compare equal.
    if ( withSeed ) {
        state.add( arena.GetRandomGenerator().GetSeed(), 4 );
    }
    return state.take();
}

// Different digests prove different states, but equal ones do not quite prove equality; compare
// battleStateBytes() to find where two battles part.
uint32_t kit::battleDigest( const Battle::Arena & arena, const bool withSeed )
{
    const std::vector<uint8_t> bytes = battleStateBytes( arena, withSeed );
    return norvane::calculateCRC32( bytes.data(), bytes.size() );
}
