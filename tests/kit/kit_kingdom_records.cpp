/*
 * Builds kingdom records as big-endian bytes and, separately, checks the kingdoms of the live
 * world. The kingdomsRecord function calls kingdomRecord for each entry, which splices in two
 * recruit records and one puzzle record. The version is handed down the same path and decides
 * which fields are present. Nothing separates the fields, so the order of the appends is the
 * layout itself. The check shares no data with the builders and returns its findings as text.
 */
#include "kit_kingdom_records.h"

#include <cstddef>

#include "castle.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_bytes.h"
#include "kit_save_records.h"
#include "world.h"

namespace kit {
    namespace {
        // Writes the number of values, then the values. An empty list is still written as a count
        // of 0, and a negative value keeps its two's complement bits, so -1 becomes FF FF FF FF.
        void appendBE32List( std::vector<uint8_t> & bytes, const std::vector<int32_t> & values )
        {
            appendBE32( bytes, static_cast<uint32_t>( values.size() ) );
            for ( const int32_t value : values ) {
                appendBE32( bytes, static_cast<uint32_t>( value ) );
            }
        }
    } // namespace

    std::array<std::vector<uint8_t>, 4> puzzleZones()
    {
        // Read as eight rows of six pieces, the zones close in from the border to the four middle
        // pieces. Their sizes, 24 + 16 + 4 + 4, add up to 48, and each piece from 0 to 47 appears
        // once.
        return { std::vector<uint8_t>{ 0, 1, 2, 3, 4, 5, 6, 11, 12, 17, 18, 23, 24, 29, 30, 35, 36, 41, 42, 43, 44, 45, 46, 47 },
                 std::vector<uint8_t>{ 7, 8, 9, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37, 38, 39, 40 },
                 std::vector<uint8_t>{ 14, 15, 32, 33 }, std::vector<uint8_t>{ 20, 21, 26, 27 } };
    }

    std::vector<uint8_t> puzzleRecord( const PuzzleRecord & puzzle )
    {
        std::vector<uint8_t> bytes;
        appendBEString( bytes, puzzle.opened );
        for ( const std::vector<uint8_t> & zone : puzzle.zones ) {
            // The count takes one byte here, not four as in the other lists, so a zone can hold at
            // most 255 pieces before the count wraps.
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

    // Version 9700 writes the old hire pair and no overview position, 9750 writes both, and 9801
    // writes the overview position with a surrender day in each recruit slot instead of the old
    // pair.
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
        // The exact opposite of the test in recruitRecord, so one form or the other is written.
        // Both forms take 16 bytes: 4 + 4 + 8 up to 9800, 8 + 8 after it. A wrong version
        // therefore changes what these bytes mean without changing their length.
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
        // The count is written as given and not compared with the list, so the caller must keep
        // the two in step for a consistent record.
        appendBE32( bytes, count );
        for ( const KingdomRecord & kingdom : kingdoms ) {
            const std::vector<uint8_t> record = kingdomRecord( kingdom, version );
            bytes.insert( bytes.end(), record.begin(), record.end() );
        }
        return bytes;
    }
} // namespace kit

// Gathers every breach instead of stopping at the first; an empty result means that all the checks
// held.
std::vector<std::string> kit::checkKingdomInvariants()
{
    std::vector<std::string> errors;
    const Kingdoms & kingdoms = world.GetKingdoms();
    for ( size_t slot = 0; slot < kingdoms.size(); ++slot ) {
        const Kingdom & kingdom = *( kingdoms.begin() + static_cast<std::ptrdiff_t>( slot ) );
        const std::string name = "kingdom " + std::to_string( slot );
        const int color = kingdom.GetColor();
        // A kingdom has either no colour or the single bit of its own slot: slot 2 may have 0 or
        // 4, and nothing else.
        if ( color != 0 && color != ( 1 << slot ) ) {
            errors.push_back( name + " has colour " + std::to_string( color ) );
        }
        for ( const Heroes * hero : kingdom.GetHeroes() ) {
            // Empty places in the list are skipped. A kingdom without a colour may list no hero at
            // all, not even one whose colour is also 0.
            if ( hero != nullptr && ( color == 0 || hero->GetColor() != color ) ) {
                errors.push_back( name + " lists hero " + std::to_string( hero->GetID() ) + " of colour " +
                                  std::to_string( hero->GetColor() ) );
            }
        }
        for ( const Castle * castle : kingdom.GetCastles() ) {
            // Looser than the hero check: a town of colour 0 is accepted in a kingdom of colour 0.
            if ( castle != nullptr && castle->GetColor() != color ) {
                errors.push_back( name + " lists town " + castle->GetName() + " of colour " + std::to_string( castle->GetColor() ) );
            }
        }
        const Recruits & recruits = kingdom.GetCurrentRecruits();
        for ( const int id : { recruits.GetID1(), recruits.GetID2() } ) {
            // Both ends are accepted, so 0 and 72 pass while -1 and 73 are reported.
            if ( id < 0 || id > 72 ) {
                errors.push_back( name + " offers hero id " + std::to_string( id ) );
            }
        }
        if ( !kingdom.PuzzleMaps().zonesPartitionPieces() ) {
            errors.push_back( name + " has puzzle zones that do not share out the 48 pieces" );
        }
        const Funds & funds = kingdom.GetFunds();
        // Each resource is tested alone, so a surplus of one cannot hide a debt in another. Zero
        // passes.
        for ( const int32_t amount : { funds.wood, funds.mercury, funds.ore, funds.sulfur, funds.crystal, funds.gems, funds.gold } ) {
            if ( amount < 0 ) {
                errors.push_back( name + " owes " + std::to_string( amount ) );
            }
        }
    }
    return errors;
}
