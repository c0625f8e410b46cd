// The army record of saved games: any bytes as an army record. A record is taken
// whole or not at all: a refused one (a slot count other than five, a negative
// count, a record cut short) leaves the army as it was; a taken one has five slots
// bound to the army, no commander, and writes back into a record that reads the same.
#include <cstdlib>
#include <vector>

#include "army.h"
#include "fuzz_target.h"
#include "kit_army.h"
#include "serialize.h"

namespace fuzz_army_record {
    namespace {
        void check( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }

        std::vector<uint8_t> written( const Army & army )
        {
            StreamBuf stream;
            stream.setbigendian( true );
            stream << army;
            return { stream.data(), stream.data() + stream.size() };
        }
    } // namespace

    FuzzSeeds seeds()
    {
        return {
            kit::armyRecord( 5, { { 38, 3 }, { 0, 0 }, { 1, 10 }, { 0, 0 }, { 0, 0 } }, 1, 2 ),
            kit::armyRecord( 5, { { 67, 1 }, { 71, 2 }, { -7, 3 }, { 1000, 4 }, { 66, 0x7FFFFFFF } }, 0, 128 ),
            kit::armyRecord( 4, { { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 } }, 1, 0 ),
            kit::armyRecord( 0xFFFFFFFF, {}, 1, 0 ),
        };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        Army army;
        army.GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 5 );
        const std::vector<uint8_t> original = written( army );

        StreamBuf stream( data, size );
        stream.setbigendian( true );
        stream >> army;
        if ( stream.fail() ) {
            check( written( army ) == original );
            return 0;
        }

        check( army.Size() == Army::maximumTroopCount && army.GetCommander() == nullptr );
        for ( size_t i = 0; i < army.Size(); ++i ) {
            check( static_cast<const ArmyTroop *>( army.GetTroop( i ) )->GetArmy() == &army );
            check( army.GetTroop( i )->GetCount() <= Troop::maxCount );
        }
        army.GetStrength();
        army.GetMorale();
        army.GetStrongestMonster();
        army.String();
        army.isMeleeDominantArmy();

        const std::vector<uint8_t> first = written( army );
        Army copy;
        StreamBuf again( first );
        again.setbigendian( true );
        again >> copy;
        check( !again.fail() && written( copy ) == first );
        return 0;
    }
} // namespace fuzz_army_record
