#include "kit_kingdom_records.h"

#include "kit_bytes.h"
#include "kit_save_records.h"

namespace kit {
    namespace {
        void appendBE32List( std::vector<uint8_t> & bytes, const std::vector<int32_t> & values )
        {
            appendBE32( bytes, static_cast<uint32_t>( values.size() ) );
            for ( const int32_t value : values ) {
                appendBE32( bytes, static_cast<uint32_t>( value ) );
            }
        }
    } // namespace

    std::vector<uint8_t> puzzleRecord( const PuzzleRecord & puzzle )
    {
        std::vector<uint8_t> bytes;
        appendBEString( bytes, puzzle.opened );
        for ( const std::vector<uint8_t> & zone : puzzle.zones ) {
            bytes.push_back( static_cast<uint8_t>( zone.size() ) );
            bytes.insert( bytes.end(), zone.begin(), zone.end() );
        }
        return bytes;
    }

    std::vector<uint8_t> recruitRecord( const RecruitRecord & recruit, const uint16_t version )
    {
        std::vector<uint8_t> bytes;
        appendBE32( bytes, recruit.id );
        if ( version > 9800 ) {
            appendBE32( bytes, recruit.surrenderDay );
        }
        return bytes;
    }

    std::vector<uint8_t> kingdomRecord( const KingdomRecord & kingdom, const uint16_t version )
    {
        std::vector<uint8_t> bytes;
        appendBE32( bytes, kingdom.modes );
        appendBE32( bytes, static_cast<uint32_t>( kingdom.color ) );
        for ( const int32_t amount : kingdom.funds ) {
            appendBE32( bytes, static_cast<uint32_t>( amount ) );
        }
        appendBE32( bytes, kingdom.lostTownDays );
        appendBE32List( bytes, kingdom.castles );
        appendBE32List( bytes, kingdom.heroes );
        for ( const RecruitRecord & recruit : { kingdom.recruit1, kingdom.recruit2 } ) {
            const std::vector<uint8_t> slot = recruitRecord( recruit, version );
            bytes.insert( bytes.end(), slot.begin(), slot.end() );
        }
        if ( version <= 9800 ) {
            appendBE32( bytes, static_cast<uint32_t>( kingdom.oldHireHero ) );
            appendBE32( bytes, kingdom.oldHireDay );
        }
        appendBE32( bytes, static_cast<uint32_t>( kingdom.visits.size() ) );
        for ( const std::array<int32_t, 2> & visit : kingdom.visits ) {
            appendBE32( bytes, static_cast<uint32_t>( visit[0] ) );
            appendBE32( bytes, static_cast<uint32_t>( visit[1] ) );
        }
        const std::vector<uint8_t> puzzle = puzzleRecord( kingdom.puzzle );
        bytes.insert( bytes.end(), puzzle.begin(), puzzle.end() );
        appendBE32( bytes, kingdom.visitedTents );
        appendBE32List( bytes, kingdom.heroesCondLoss );
        appendBE32( bytes, static_cast<uint32_t>( kingdom.lastBattleWinner ) );
        if ( version > 9700 ) {
            appendBE32( bytes, static_cast<uint32_t>( kingdom.overviewPosition ) );
        }
        return bytes;
    }

    std::vector<uint8_t> kingdomsRecord( const uint32_t count, const std::vector<KingdomRecord> & kingdoms, const uint16_t version )
    {
        std::vector<uint8_t> bytes;
        appendBE32( bytes, count );
        for ( const KingdomRecord & kingdom : kingdoms ) {
            const std::vector<uint8_t> record = kingdomRecord( kingdom, version );
            bytes.insert( bytes.end(), record.begin(), record.end() );
        }
        return bytes;
    }
} // namespace kit
