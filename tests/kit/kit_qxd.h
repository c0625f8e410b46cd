// Writer of the program's own resource containers (QXD files): the magic
// "QXD" and a zero byte, a little-endian u32 record count, the index records
// (u32 data offset from the start of the file, u32 data size, u32 name length,
// the name's bytes) and the entries' data back to back, in record order.
//
// Records are written in the order given, names unsorted and repeated as the
// test wants, and every field can be overridden, so that a test can write the
// containers the reader must refuse or skip. Independent of the program's own
// writer, so that each checks the other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kit {
    struct QxdRecord
    {
        std::string name;
        std::vector<uint8_t> data;

        // What the record says instead of where and how long its data were written, and of the name's length.
        std::optional<uint32_t> offset{};
        std::optional<uint32_t> size{};
        std::optional<uint32_t> nameLength{};
    };

    // `count` instead of the number of records.
    std::vector<uint8_t> qxdContainer( const std::vector<QxdRecord> & records, std::optional<uint32_t> count = {} );

    // An image entry: u32 width, u32 height, s32 x and y offset, then the colour layer and the transform layer.
    std::vector<uint8_t> qxdImageRecord( uint32_t width, uint32_t height, int32_t x, int32_t y, const std::vector<uint8_t> & colours,
                                         const std::vector<uint8_t> & transforms );
} // namespace kit
