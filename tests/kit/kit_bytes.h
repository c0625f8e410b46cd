// Little- and big-endian integers in byte vectors: the building blocks of every
// writer in the kit. The put forms write at a position and grow the vector when
// it is too short; the append forms add to the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {
    void appendLE16( std::vector<uint8_t> & bytes, uint16_t value );
    void appendLE32( std::vector<uint8_t> & bytes, uint32_t value );
    void appendBE16( std::vector<uint8_t> & bytes, uint16_t value );
    void appendBE32( std::vector<uint8_t> & bytes, uint32_t value );

    void putLE16( std::vector<uint8_t> & bytes, size_t position, uint16_t value );
    void putLE32( std::vector<uint8_t> & bytes, size_t position, uint32_t value );

    // Reads past the end give zero bytes.
    uint16_t getLE16( const std::vector<uint8_t> & bytes, size_t position );
    uint32_t getLE32( const std::vector<uint8_t> & bytes, size_t position );
} // namespace kit
