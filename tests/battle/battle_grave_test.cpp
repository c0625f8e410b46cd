#include "battle_grave.h"

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "battle_troop.h"
#include "kit_battle.h"
#include "monster.h"
#include "rand.h"
#include "troop.h"

namespace {
    // Corpses need cells of the running board, so every test runs a battle.
    class GraveyardTest : public ::testing::Test
    {
    protected:
        // A unit of the uid with its tail on the cell (its head one cell to the right when wide).
        Battle::Unit unit( const int monster, const int32_t tailCell, const uint32_t uid )
        {
            return Battle::Unit( Troop( Monster( monster ), 1 ), tailCell, false, _generator, uid );
        }

        // Corpses share a cell only because each died before the next stood there: a living unit keeps its cells.
        static void die( Battle::Unit & unit ) { unit.SetCount( 0 ); }

        std::unique_ptr<kit::TestBattle> _battle{ kit::BattleBuilder().build() };
        Rand::DeterministicRandomGenerator _generator{ 3 };
        Battle::Graveyard _graveyard;
    };
} // namespace

TEST_F( GraveyardTest, TheLastToDieLiesOnTop )
{
    Battle::Unit first = unit( Monster::ARCHER, 40, 3 );
    die( first );
    _graveyard.AddTroop( first );
    Battle::Unit second = unit( Monster::PIKEMAN, 40, 7 );
    die( second );
    _graveyard.AddTroop( second );
    EXPECT_EQ( _graveyard.GetLastTroopUID( 40 ), 7u );
    EXPECT_EQ( _graveyard.GetTroopUIDs( 40 ), ( Battle::TroopUIDs{ 3, 7 } ) );

    // Raising the top corpse uncovers the one below; raising that empties the cell, which stays listed.
    _graveyard.RemoveTroop( second );
    EXPECT_EQ( _graveyard.GetLastTroopUID( 40 ), 3u );
    _graveyard.RemoveTroop( first );
    EXPECT_EQ( _graveyard.GetLastTroopUID( 40 ), 0u );
    EXPECT_EQ( _graveyard.GetTroopUIDs( 40 ), Battle::TroopUIDs() );
    EXPECT_EQ( _graveyard.GetClosedCells(), ( Battle::Indexes{ 40 } ) );

    // A uid that is not there changes nothing.
    _graveyard.AddTroop( first );
    _graveyard.RemoveTroop( second );
    EXPECT_EQ( _graveyard.GetTroopUIDs( 40 ), ( Battle::TroopUIDs{ 3 } ) );
}

TEST_F( GraveyardTest, AWideUnitLiesOnBothCells )
{
    Battle::Unit below = unit( Monster::ARCHER, 52, 4 );
    die( below );
    _graveyard.AddTroop( below );
    Battle::Unit wide = unit( Monster::CAVALRY, 51, 9 );
    ASSERT_EQ( wide.GetHeadIndex(), 52 );
    die( wide );
    _graveyard.AddTroop( wide );
    EXPECT_EQ( _graveyard.GetLastTroopUID( 51 ), 9u );
    EXPECT_EQ( _graveyard.GetLastTroopUID( 52 ), 9u );
    EXPECT_EQ( _graveyard.GetClosedCells(), ( Battle::Indexes{ 51, 52 } ) );

    _graveyard.RemoveTroop( wide );
    EXPECT_EQ( _graveyard.GetLastTroopUID( 51 ), 0u );
    EXPECT_EQ( _graveyard.GetLastTroopUID( 52 ), 4u );
}

TEST_F( GraveyardTest, CellsWithoutCorpses )
{
    EXPECT_EQ( _graveyard.GetTroopUIDs( 12 ), Battle::TroopUIDs() );
    EXPECT_EQ( _graveyard.GetLastTroopUID( 12 ), 0u );
    EXPECT_EQ( _graveyard.GetLastTroopUID( -1 ), 0u );
    EXPECT_TRUE( _graveyard.GetClosedCells().empty() );

    // A unit that stands nowhere leaves no corpse.
    const Battle::Unit nowhere = unit( Monster::ARCHER, -1, 5 );
    _graveyard.AddTroop( nowhere );
    EXPECT_TRUE( _graveyard.GetClosedCells().empty() );

    // Removing from a cell that had no entry makes an empty one, in ascending order with the others.
    _graveyard.AddTroop( unit( Monster::ARCHER, 60, 6 ) );
    _graveyard.RemoveTroop( unit( Monster::ARCHER, 20, 6 ) );
    EXPECT_EQ( _graveyard.GetClosedCells(), ( Battle::Indexes{ 20, 60 } ) );
    EXPECT_EQ( _graveyard.GetLastTroopUID( 60 ), 6u );
}
