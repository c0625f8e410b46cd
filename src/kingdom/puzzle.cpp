/*
 * Keeps which of the 48 puzzle pieces are open and the order in which the rest will open. A new
 * puzzle shuffles each ring once; Update then turns the share of visited obelisks into a number of
 * open pieces and opens the missing ones ring by ring. The stream operators carry both the flags
 * and the shuffled order, so a loaded puzzle goes on opening as it would have.
 */
#include "puzzle.h"

#include "logging.h"
#include "rand.h"
#include "serialize.h"

namespace {
    // The four rings of the 8 x 6 picture before shuffling: the border, the ring inside
    // it, and the two groups of the middle.
    const std::array<std::vector<uint8_t>, Puzzle::ZONES> & puzzleInitialZones()
    {
        static const std::array<std::vector<uint8_t>, Puzzle::ZONES> zones{
            std::vector<uint8_t>{ 0, 1, 2, 3, 4, 5, 6, 11, 12, 17, 18, 23, 24, 29, 30, 35, 36, 41, 42, 43, 44, 45, 46, 47 },
            std::vector<uint8_t>{ 7, 8, 9, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37, 38, 39, 40 }, std::vector<uint8_t>{ 14, 15, 32, 33 },
            std::vector<uint8_t>{ 20, 21, 26, 27 }
        };
        return zones;
    }
} // namespace

Puzzle::Puzzle() : _zones( puzzleInitialZones() )
{
    // Pieces change places only within their own ring, so the border still opens before the
    // middle.
    for ( std::vector<uint8_t> & zone : _zones ) {
        Rand::Shuffle( zone );
    }
}

void Puzzle::Update( const uint32_t visited, const uint32_t total )
{
    // No obelisk on the map gives no share to open.
    if ( total == 0 ) {
        return;
    }

    // Rounds down: 3 of 5 obelisks give 144 / 5 = 28 pieces, the 24 of the border and 4 of the
    // next ring. With all visited it is exactly 48.
    const uint64_t target = static_cast<uint64_t>( visited ) * PIECES / total;
    const size_t opened = _opened.count();
    if ( opened >= target ) {
        return;
    }

    uint64_t toOpen = target - opened;
    for ( const std::vector<uint8_t> & zone : _zones ) {
        for ( const uint8_t piece : zone ) {
            if ( toOpen == 0 ) {
                return;
            }
            if ( piece < PIECES && !_opened.test( piece ) ) {
                _opened.set( piece );
                --toOpen;
            }
        }
    }
}

Puzzle & Puzzle::operator=( const std::string & text )
{
    for ( const char symbol : text ) {
        // The first character ends up in the highest bit. It takes 48 characters to push out all
        // the old flags, so a shorter text needs a reset first.
        _opened <<= 1;
        if ( symbol == '1' ) {
            _opened.set( 0 );
        }
    }
    return *this;
}

bool Puzzle::zonesPartitionPieces() const
{
    std::bitset<PIECES> seen;
    size_t total = 0;
    for ( const std::vector<uint8_t> & zone : _zones ) {
        for ( const uint8_t piece : zone ) {
            if ( piece >= PIECES || seen.test( piece ) ) {
                return false;
            }
            seen.set( piece );
            ++total;
        }
    }
    // With no repeats and no number out of range, a count of 48 means that no piece is missing.
    return total == PIECES;
}

StreamBase & operator<<( StreamBase & stream, const Puzzle & puzzle )
{
    stream << puzzle.to_string();
    for ( const std::vector<uint8_t> & zone : puzzle._zones ) {
        stream << static_cast<uint8_t>( zone.size() );
        for ( const uint8_t piece : zone ) {
            stream << piece;
        }
    }
    return stream;
}

StreamBase & operator>>( StreamBase & stream, Puzzle & puzzle )
{
    std::string opened;
    stream >> opened;

    // Only a full set of 48 flags can be the record this program writes; anything else
    // would keep pieces of whatever the set held before.
    if ( opened.size() != Puzzle::PIECES || opened.find_first_not_of( "01" ) != std::string::npos ) {
        ERROR_LOG( "Obelisk puzzle: the opened pieces are not 48 flags" );
        stream.setfail( true );
        return stream;
    }
    puzzle.reset();
    puzzle = opened;

    for ( std::vector<uint8_t> & zone : puzzle._zones ) {
        uint8_t size = 0;
        stream >> size;
        zone.resize( size );
        for ( uint8_t & piece : zone ) {
            stream >> piece;
        }
    }

    // By now the puzzle already holds what was read; a failure is reported only through the
    // stream.
    if ( !stream.fail() && !puzzle.zonesPartitionPieces() ) {
        ERROR_LOG( "Obelisk puzzle: the zones do not hold each of the 48 pieces once" );
        stream.setfail( true );
    }
    return stream;
}
