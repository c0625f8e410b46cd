// The spell list reader of saved games (a hero's spell book): a 32-bit count, then the
// spell ids. The first input byte picks the byte order (bit 0). A list never holds more
// spells than the bytes could carry, every spell read holds an id of the table, and
// every question asked of the list stays inside it.
#include <cstdlib>
#include <vector>

#include "fuzz_target.h"
#include "kit_spell.h"
#include "serialize.h"
#include "spell_storage.h"

namespace fuzz_spell_list {
    namespace {
        void check( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }
    } // namespace

    FuzzSeeds seeds()
    {
        FuzzSeeds seeds;
        for ( const bool bigEndian : { true, false } ) {
            for ( const std::vector<int32_t> & ids :
                  std::vector<std::vector<int32_t>>{ { 1, 15, 32, 44, 59, 72 }, {}, { 0, 73, -1, 66 } } ) {
                std::vector<uint8_t> seed{ static_cast<uint8_t>( bigEndian ? 1 : 0 ) };
                const std::vector<uint8_t> list = kit::spellListRecord( ids, bigEndian );
                seed.insert( seed.end(), list.begin(), list.end() );
                seeds.push_back( seed );
            }
        }
        return seeds;
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size == 0 ) {
            return 0;
        }
        StreamBuf stream( data + 1, size - 1 );
        stream.setbigendian( ( data[0] & 1 ) != 0 );

        SpellStorage storage;
        stream >> storage;
        check( storage.size() * 4 <= size );
        if ( stream.fail() ) {
            check( storage.empty() );
        }

        for ( const Spell & spell : storage ) {
            check( spell.GetID() >= Spell::NONE && spell.GetID() <= Spell::PETRIFICATION );
            check( storage.isPresentSpell( spell ) );
        }
        for ( int level = -1; level <= 5; ++level ) {
            check( storage.GetSpells( level ).size() <= storage.size() );
            static_cast<void>( storage.hasAdventureSpell( level ) );
        }
        static_cast<void>( storage.String() );

        // Appending a list to an empty one drops the repeats.
        SpellStorage unique;
        unique.Append( storage );
        check( unique.size() <= storage.size() );
        return 0;
    }
} // namespace fuzz_spell_list
