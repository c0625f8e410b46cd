/*
 * Checks how a puzzle of 48 pieces opens as obelisks are visited, and how it goes through text and
 * a byte stream. The pieces lie in four zones, each with an order of its own, and an update opens
 * them zone by zone in that order. The stream tests either write a puzzle and read it back or feed
 * records built by the kit to a reader that reports whether the stream failed. Damage is made one
 * change at a time on a default record, so each refusal has a single cause.
 */
#include "puzzle.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_kingdom_records.h"
#include "serialize.h"

namespace {
    size_t openedInZone( const Puzzle & puzzle, const size_t zone )
    {
        // A zone lists piece numbers in opening order, so each number is looked up in the puzzle's
        // flags rather than counted by its position.
        const std::vector<uint8_t> & pieces = puzzle.zone( zone );
        return static_cast<size_t>(
            std::count_if( pieces.begin(), pieces.end(), [&puzzle]( const uint8_t piece ) { return puzzle.test( piece ); } ) );
    }

    Puzzle readPuzzle( const std::vector<uint8_t> & bytes, bool & failed )
    {
        Puzzle puzzle;
        StreamBuf stream( bytes );
        // The byte order must be set before reading, as the records hold their numbers big-endian.
        stream.setbigendian( true );
        stream >> puzzle;
        failed = stream.fail();
        return puzzle;
    }
} // namespace

TEST( Puzzle, ObelisksOpenTheOuterRingFirst )
{
    struct Case
    {
        uint32_t visited;
        uint32_t total;
        std::array<size_t, 4> opened;
    };
    // The share is 48 * visited / total, spent on the zones of 24, 16, 4 and 4 in turn. Seven of 8
    // gives 42 pieces: 24, then 16, then the last 2 from the third zone. A total of zero opens
    // nothing.
    const Case cases[] = {
        { 0, 8, { 0, 0, 0, 0 } },
        { 1, 8, { 6, 0, 0, 0 } },
        { 4, 8, { 24, 0, 0, 0 } },
        { 5, 8, { 24, 6, 0, 0 } },
        { 7, 8, { 24, 16, 2, 0 } },
        { 8, 8, { 24, 16, 4, 4 } },
        { 3, 0, { 0, 0, 0, 0 } },
        // More visits than obelisks opens what there is.
        { 20, 8, { 24, 16, 4, 4 } },
    };
    for ( const Case & c : cases ) {
        Puzzle puzzle;
        puzzle.Update( c.visited, c.total );
        for ( size_t zone = 0; zone < Puzzle::ZONES; ++zone ) {
            EXPECT_EQ( openedInZone( puzzle, zone ), c.opened[zone] ) << c.visited << " of " << c.total << ", zone " << zone;
        }
    }
}

TEST( Puzzle, RepeatingAnUpdateOpensNothingAndFewerVisitsCloseNothing )
{
    Puzzle puzzle;
    puzzle.Update( 1, 8 );
    const std::string after = puzzle.to_string();
    puzzle.Update( 1, 8 );
    EXPECT_EQ( puzzle.to_string(), after );
    puzzle.Update( 0, 8 );
    // Zero visits after one keeps the 6 pieces (48 / 8) already open.
    EXPECT_EQ( puzzle.count(), 6U );

    // Within a zone the shuffled order decides: the first six of the outer ring.
    for ( size_t i = 0; i < puzzle.zone( 0 ).size(); ++i ) {
        EXPECT_EQ( puzzle.test( puzzle.zone( 0 )[i] ), i < 6 ) << i;
    }
}

TEST( Puzzle, PieceNumbersOutsideThePictureAreNeverOpen )
{
    Puzzle puzzle;
    // 47 is the last valid number; setting 48 or 1000 is ignored, so the count below stays at 1.
    puzzle.set( 47 );
    puzzle.set( 48 );
    puzzle.set( 1000 );
    EXPECT_TRUE( puzzle.test( 47 ) );
    EXPECT_FALSE( puzzle.test( 48 ) );
    EXPECT_FALSE( puzzle.test( 1000 ) );
    EXPECT_EQ( puzzle.count(), 1U );
}

TEST( Puzzle, TextShiftsPiecesUpAndOpensPieceZeroOnOne )
{
    Puzzle puzzle;
    // The last character is piece 0, so in "101" the characters stand for pieces 2, 1 and 0.
    puzzle = std::string( "101" );
    EXPECT_TRUE( puzzle.test( 2 ) );
    EXPECT_FALSE( puzzle.test( 1 ) );
    EXPECT_TRUE( puzzle.test( 0 ) );
    // The first character of a full text is piece 47.
    puzzle.reset();
    puzzle = "1" + std::string( 47, '0' );
    EXPECT_TRUE( puzzle.test( 47 ) );
    EXPECT_EQ( puzzle.count(), 1U );
}

TEST( Puzzle, SavedAndReadBackKeepsOpenedPiecesAndZoneOrders )
{
    Puzzle saved;
    saved.Update( 5, 8 );

    StreamBuf stream;
    stream.setbigendian( true );
    stream << saved;

    // Read over a puzzle with other pieces open: nothing of it stays.
    Puzzle read;
    // Opens all 48 pieces, so any flag that survived the read would show in the comparison.
    read.Update( 8, 8 );
    stream >> read;
    ASSERT_FALSE( stream.fail() );
    EXPECT_EQ( read.to_string(), saved.to_string() );
    for ( size_t zone = 0; zone < Puzzle::ZONES; ++zone ) {
        EXPECT_EQ( read.zone( zone ), saved.zone( zone ) ) << zone;
    }
}

TEST( Puzzle, RecordOfTheKitReadsAsWritten )
{
    kit::PuzzleRecord record;
    record.opened = std::string( 46, '0' ) + "11";
    // Starts at the opposite of the expected result, so the check passes only if the reader has
    // set it.
    bool failed = true;
    const Puzzle puzzle = readPuzzle( kit::puzzleRecord( record ), failed );
    ASSERT_FALSE( failed );
    EXPECT_TRUE( puzzle.test( 0 ) && puzzle.test( 1 ) );
    EXPECT_EQ( puzzle.count(), 2U );
    EXPECT_EQ( puzzle.zone( 3 ), record.zones[3] );
}

TEST( Puzzle, DamagedRecordsAreRefused )
{
    struct Case
    {
        const char * name;
        kit::PuzzleRecord record;
    };
    std::vector<Case> cases;
    {
        kit::PuzzleRecord record;
        record.zones[3][0] = 48;
        cases.push_back( { "a piece of 48", record } );
    }
    {
        kit::PuzzleRecord record;
        // The number of entries stays the same, but one piece now appears in two zones and another
        // in none.
        record.zones[2][0] = record.zones[3][0];
        cases.push_back( { "a piece twice", record } );
    }
    {
        kit::PuzzleRecord record;
        record.zones[3].pop_back();
        cases.push_back( { "a piece missing", record } );
    }
    {
        kit::PuzzleRecord record;
        // Piece 47 already has a place, so this adds an entry and a duplicate at once.
        record.zones[3].push_back( 47 );
        cases.push_back( { "a piece too many", record } );
    }
    {
        kit::PuzzleRecord record;
        record.opened = "";
        cases.push_back( { "an empty text", record } );
    }
    {
        kit::PuzzleRecord record;
        record.opened = std::string( 47, '0' );
        cases.push_back( { "a short text", record } );
    }
    {
        kit::PuzzleRecord record;
        // The length of 48 is right, which leaves the foreign letter as the only reason to refuse.
        record.opened = std::string( 47, '0' ) + "x";
        cases.push_back( { "a text of other letters", record } );
    }
    for ( const Case & c : cases ) {
        bool failed = false;
        readPuzzle( kit::puzzleRecord( c.record ), failed );
        EXPECT_TRUE( failed ) << c.name;
    }

    // Zones of other sizes that still share out every piece are a puzzle.
    kit::PuzzleRecord moved;
    // The piece is copied before it is removed, so it ends up in exactly one zone and the last
    // zone grows from 4 to 5.
    moved.zones[3].push_back( moved.zones[0].back() );
    moved.zones[0].pop_back();
    bool failed = true;
    const Puzzle puzzle = readPuzzle( kit::puzzleRecord( moved ), failed );
    EXPECT_FALSE( failed );
    EXPECT_EQ( puzzle.zone( 3 ).size(), 5U );
}
