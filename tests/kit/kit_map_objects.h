// The object records of a map file that carry text: an event, a sphinx and a sign or
// bottle, little-endian as the map file holds them. Fields carry any value, so a test
// or a fuzz seed states a damaged record as easily as a sound one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {
    // Resource amounts in the record's order: wood, mercury, ore, sulfur, crystal, gems, gold.
    using MapFunds = std::array<int32_t, 7>;

    // The seven amounts as 32-bit little-endian numbers.
    void appendMapFunds( std::vector<uint8_t> & bytes, const MapFunds & funds );

    // 50 bytes and the message: marker byte 1, the gift, the two flags, ten unread
    // bytes (the record-kind marker 1 among them) and one byte per colour, Blue first.
    std::vector<uint8_t> mapEventRecord( const MapFunds & funds, uint16_t artifact, bool computer, bool singleVisit,
                                         const std::array<uint8_t, 6> & colors, const std::string & message, uint8_t marker = 1 );

    // 136 bytes and the riddle: marker byte 0, the reward, the answer count and eight
    // 13-byte answer slots (longer answers are cut).
    std::vector<uint8_t> mapSphinxRecord( const MapFunds & funds, uint16_t artifact, uint8_t answerCount,
                                          const std::vector<std::string> & slots, const std::string & riddle, uint8_t marker = 0 );

    // Nine bytes the sign reader skips (the first is the loader's marker 1), then the text.
    std::vector<uint8_t> mapSignRecord( const std::string & message );
} // namespace kit
