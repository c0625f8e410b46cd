// A kingdom's obelisk puzzle: 48 pieces covering the picture of the land around the
// buried ultimate artifact. Visiting obelisks uncovers a share of the pieces, the
// outer ring first, then the ring inside it, then the two middle groups, each ring in
// an order shuffled once when the kingdom is made. Opened pieces never close again.
//
// Piece numbers run from 0 to 47; every query and change takes any number and treats a
// number outside that range as a piece that does not exist (never opened, never
// opens), because saved games can carry anything.
//
// Save record, in the stream's byte order: the opened set as a 48-character text of
// '0' and '1' (first character piece 47, last piece 0), then each of the four zones as
// an 8-bit size followed by that many 8-bit piece numbers. A record whose text is not
// 48 such characters, or whose zones do not share out 0..47 each exactly once, sets the
// stream's fail bit. Main thread only.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class StreamBase;

namespace norvane {
    class Image;
}

class Puzzle
{
public:
    static constexpr size_t PIECES = 48;
    static constexpr size_t ZONES = 4;

    // Nothing opened; the zones shuffled with the calling thread's generator.
    Puzzle();

    // Opens pieces until `visited` obelisks of `total` show their share of the 48
    // pieces (rounded down). A total of 0 opens nothing.
    void Update( uint32_t visited, uint32_t total );

    // Bounds-checked: false for a piece number outside 0..47.
    bool test( const size_t piece ) const { return piece < PIECES && _opened.test( piece ); }
    // Opens the piece; a number outside 0..47 changes nothing.
    void set( const size_t piece )
    {
        if ( piece < PIECES ) {
            _opened.set( piece );
        }
    }
    size_t count() const { return _opened.count(); }
    // Closes every piece; the zone orders stay.
    void reset() { _opened.reset(); }

    // The opened set from a text of '0' and '1': every character shifts the set one
    // piece up (piece 47 drops out) and opens piece 0 when it is '1'.
    Puzzle & operator=( const std::string & text );
    // The opened set as its 48-character text.
    std::string to_string() const { return _opened.to_string(); }

    // The zones in their (shuffled) opening order, the outer ring first.
    const std::vector<uint8_t> & zone( const size_t index ) const { return _zones[index]; }

    // Whether the zones hold every piece number 0..47 exactly once.
    bool zonesPartitionPieces() const;

    // Drawing: the puzzle screen over the adventure map, with the world's puzzle picture
    // (nothing at all when the map has no picture to show), or with a picture of the
    // caller's. It plays the puzzle's track and gives the previous one back afterwards.
    void ShowMapsDialog() const;
    void ShowMapsDialog( const norvane::Image & picture ) const;

private:
    std::bitset<PIECES> _opened;
    std::array<std::vector<uint8_t>, ZONES> _zones;

    friend StreamBase & operator<<( StreamBase & stream, const Puzzle & puzzle );
    friend StreamBase & operator>>( StreamBase & stream, Puzzle & puzzle );
};

StreamBase & operator<<( StreamBase & stream, const Puzzle & puzzle );
StreamBase & operator>>( StreamBase & stream, Puzzle & puzzle );
