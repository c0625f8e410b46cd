/*
 * Writes a saved world as one growing byte vector, each part appended straight after the last with
 * no tags or padding, so the order of the statements is the file layout. The version is handed on
 * to the kingdom records and decides here about the puzzle offset and the week records. Nothing is
 * checked for consistency: counts and raw byte blocks go out as the caller gave them.
 */
#include "kit_world_records.h"

#include "kit_army.h"
#include "kit_bytes.h"
#include "kit_rules.h"
#include "kit_save_records.h"

namespace kit {
    namespace {
        // Saves up to this version carry the two week records.
        constexpr uint16_t lastWorldVersionWithWeeks = 9801;
        // Saves from this version on carry the ultimate artifact's puzzle offset.
        constexpr uint16_t firstWorldVersionWithPuzzleOffset = 9700;

        void appendWorldBytes( std::vector<uint8_t> & bytes, const std::vector<uint8_t> & more )
        {
            bytes.insert( bytes.end(), more.begin(), more.end() );
        }

        // A count that is set wins over the real number: a rumorCount of 5 with two rumors writes
        // 5 and then two strings.
        template <class Entry>
        uint32_t worldCountOf( const std::optional<uint32_t> & count, const std::vector<Entry> & entries )
        {
            return count.value_or( static_cast<uint32_t>( entries.size() ) );
        }
    } // namespace

    std::vector<uint8_t> worldRecord( const WorldRecord & record, const uint16_t version )
    {
        std::vector<uint8_t> bytes;
        appendBE16( bytes, record.width );
        appendBE16( bytes, record.height );
        // The width is widened first, because two uint16_t values would be multiplied as int and
        // 65535 x 65535 overflows that; as uint32_t it fits.
        appendBE32( bytes, record.tileCount.value_or( static_cast<uint32_t>( record.width ) * record.height ) );
        // The tiles need the count written above, while the pool and the towns bring their own
        // counts inside their bytes.
        appendWorldBytes( bytes, record.tiles );
        appendWorldBytes( bytes, record.heroPool );
        appendWorldBytes( bytes, record.castles );
        appendWorldBytes( bytes, kingdomsRecord( static_cast<uint32_t>( record.kingdoms.size() ), record.kingdoms, version ) );

        appendBE32( bytes, worldCountOf( record.rumorCount, record.rumors ) );
        for ( const std::string & rumor : record.rumors ) {
            appendBEString( bytes, rumor );
        }

        appendBE32( bytes, worldCountOf( record.eventCount, record.events ) );
        for ( const EventDateRecord & event : record.events ) {
            appendWorldBytes( bytes, fundsRecord( event.funds ) );
            bytes.push_back( event.computer ? 1 : 0 );
            appendBE32( bytes, event.first );
            appendBE32( bytes, event.subsequent );
            appendBE32( bytes, static_cast<uint32_t>( event.colors ) );
            appendBEString( bytes, event.message );
            appendBEString( bytes, event.title );
        }

        appendBE32( bytes, worldCountOf( record.capturedCount, record.captured ) );
        for ( const CapturedObjectRecord & object : record.captured ) {
            // The casts keep the bit pattern, so an index of -1 is written as FF FF FF FF.
            appendBE32( bytes, static_cast<uint32_t>( object.index ) );
            appendBE32( bytes, static_cast<uint32_t>( object.objectType ) );
            appendBE32( bytes, static_cast<uint32_t>( object.color ) );
            appendWorldBytes( bytes, troopRecord( object.monster, object.count ) );
            appendBE32( bytes, static_cast<uint32_t>( object.split ) );
        }

        // Works on a copy because the record is const. Whatever withOffset the caller set is
        // replaced: the version alone decides.
        UltimateArtifactRecord ultimate = record.ultimate;
        ultimate.withOffset = version >= firstWorldVersionWithPuzzleOffset;
        appendWorldBytes( bytes, ultimateArtifactRecord( ultimate ) );

        appendBE32( bytes, record.day );
        appendBE32( bytes, record.week );
        appendBE32( bytes, record.month );
        // Versions 9700 to 9801 carry both the puzzle offset and the weeks.
        if ( version <= lastWorldVersionWithWeeks ) {
            for ( const std::array<int32_t, 2> & week : record.oldWeeks ) {
                appendWorldBytes( bytes, weekRecord( week[0], week[1] ) );
            }
        }
        appendBE32( bytes, static_cast<uint32_t>( record.winHero ) );
        appendBE32( bytes, static_cast<uint32_t>( record.lossHero ) );

        // The lists are raw bytes, so their number cannot be worked out here; the caller has to
        // keep the count in step, as for the map objects below.
        appendBE32( bytes, record.actionListCount );
        appendWorldBytes( bytes, record.actionLists );
        appendBE32( bytes, record.mapObjectCount );
        appendWorldBytes( bytes, record.mapObjects );
        appendBE32( bytes, record.mapSeed );
        return bytes;
    }
} // namespace kit
