// Troop records of saved games, and the stack rules applied to what they hold: any
// bytes are read as troop records until they run out. A troop that is taken keeps the
// id it was given (placeholders and stray ids included) with a count below 2^31;
// every look-up with it stays inside the monster table, and the stacks it makes can
// be joined, arranged, merged and split without a creature appearing or vanishing.
#include <cstdlib>
#include <vector>

#include "army.h"
#include "fuzz_target.h"
#include "kit_army.h"
#include "serialize.h"
#include "troop.h"

namespace fuzz_troop_record {
    namespace {
        void check( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }

        uint64_t creaturesIn( const Troops & troops )
        {
            uint64_t total = 0;
            for ( size_t i = 0; i < troops.Size(); ++i ) {
                if ( troops.GetTroop( i )->isValid() ) {
                    total += troops.GetTroop( i )->GetCount();
                }
            }
            return total;
        }
    } // namespace

    FuzzSeeds seeds()
    {
        std::vector<uint8_t> several;
        for ( const auto & [monster, count] :
              std::vector<std::pair<int32_t, uint32_t>>{ { 1, 50 }, { 38, 3 }, { 67, 7 }, { -5, 2 }, { 1, 9 } } ) {
            const std::vector<uint8_t> record = kit::troopRecord( monster, count );
            several.insert( several.end(), record.begin(), record.end() );
        }
        return { kit::troopRecord( 38, 3 ), kit::troopRecord( 71, 0x7FFFFFFF ), kit::troopRecord( 2, 0x80000000 ), several };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        StreamBuf stream( data, size );
        stream.setbigendian( true );

        Troops read;
        while ( stream.sizeg() > 0 && read.Size() < 64 ) {
            Troop troop( Monster( Monster::PEASANT ), 3 );
            stream >> troop;
            if ( stream.fail() ) {
                // A refused record leaves the troop as it was.
                check( troop.GetID() == Monster::PEASANT && troop.GetCount() == 3 );
                break;
            }
            check( troop.GetCount() <= Troop::maxCount );
            troop.GetStrength();
            troop.GetCost();
            troop.GetUpgradeCost();
            troop.GetName();
            troop.GetHitPoints();
            read.PushBack( Monster( Monster::UNKNOWN ), 0 );
            read.GetTroop( read.Size() - 1 )->SetMonster( troop );
            read.GetTroop( read.Size() - 1 )->SetCount( troop.GetCount() );
        }

        // Whatever was read, the rules that move stacks keep every creature.
        Army army;
        const uint64_t before = creaturesIn( read );
        army.JoinTroops( read );
        check( creaturesIn( army ) + creaturesIn( read ) == before );
        const uint64_t inArmy = creaturesIn( army );
        army.ArrangeForBattle( true );
        check( creaturesIn( army ) == inArmy );
        army.MergeTroops();
        check( creaturesIn( army ) == inArmy );
        Army giver;
        giver.JoinTroops( read );
        const uint64_t both = creaturesIn( army ) + creaturesIn( giver );
        army.JoinStrongest( giver, true );
        check( creaturesIn( army ) + creaturesIn( giver ) == both );
        army.GetStrength();
        army.GetMoraleModificator( nullptr );
        return 0;
    }
} // namespace fuzz_troop_record
