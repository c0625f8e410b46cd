// The spell reader of saved games. The first input byte picks the byte order (bit 0);
// the rest is read as a spell list (a count and the ids, as a spell book is kept),
// then as single spells until the bytes run out. Every spell read must hold an id of
// the table, and every look-up with it, the cost for a commander with any number of
// cost-cutting artifacts and the resistance of every creature, must stay inside the
// tables.
#include <cstdlib>
#include <vector>

#include "artifact.h"
#include "fuzz_target.h"
#include "kit_hero.h"
#include "kit_spell.h"
#include "monster_info.h"
#include "serialize.h"
#include "spell.h"

namespace fuzz_spell {
    namespace {
        class FuzzHero : public kit::HeroStub
        {
        public:
            explicit FuzzHero( const uint32_t copies ) : _copies( copies ) {}

            uint32_t artifactCount( const Artifact & /* artifact */ ) const override { return _copies; }

        private:
            uint32_t _copies;
        };

        void check( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }

        void useSpell( const Spell & spell, const uint32_t copies )
        {
            check( spell.GetID() >= Spell::NONE && spell.GetID() <= Spell::PETRIFICATION );
            check( spell.GetName() != nullptr && spell.GetDescription() != nullptr );

            const FuzzHero hero( copies );
            check( spell.SpellPoint( &hero ) >= 1 && spell.SpellPoint( nullptr ) >= 1 );
            check( spell.Level() >= 0 && spell.Level() <= 5 );
            check( spell.isCombat() != spell.isAdventure() );
            check( spell.Damage() <= spell.ExtraValue() && spell.Restore() <= spell.ExtraValue() );

            for ( int monster = -1; monster <= 72; ++monster ) {
                check( norvane::getSpellResistance( monster, spell.GetID() ) <= 100 );
            }
        }
    } // namespace

    FuzzSeeds seeds()
    {
        FuzzSeeds seeds;
        for ( const bool bigEndian : { true, false } ) {
            std::vector<uint8_t> seed{ static_cast<uint8_t>( bigEndian ? 1 : 0 ) };
            const std::vector<uint8_t> book = kit::spellListRecord( { 1, 15, 32, 44, 59, 72 }, bigEndian );
            seed.insert( seed.end(), book.begin(), book.end() );
            for ( const int32_t id : { 0, 19, 73, -1 } ) {
                const std::vector<uint8_t> single = kit::spellRecord( id, bigEndian );
                seed.insert( seed.end(), single.begin(), single.end() );
            }
            seeds.push_back( seed );
        }
        return seeds;
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size == 0 ) {
            return 0;
        }
        const bool bigEndian = ( data[0] & 1 ) != 0;
        // The cost-cutting artifacts count with the second byte, a whole word when it is odd.
        const uint32_t copies = size > 1 ? ( ( data[1] & 1 ) != 0 ? 0xFFFFFFFFu : data[1] ) : 0;

        StreamBuf stream( data + 1, size - 1 );
        stream.setbigendian( bigEndian );

        std::vector<Spell> book;
        stream >> book;
        // A list never holds more spells than the bytes could carry.
        check( book.size() <= size );
        for ( const Spell & spell : book ) {
            useSpell( spell, copies );
        }

        while ( !stream.fail() && stream.size() > 0 ) {
            Spell spell( Spell::FIREBALL );
            stream >> spell;
            useSpell( spell, copies );
        }
        return 0;
    }
} // namespace fuzz_spell
