// Writer of data archives: a u16 entry count, a 12-byte record per entry (an
// unused u32, the data's offset, its size; little-endian), the entries' data,
// and the names in 15-byte fields at the very end of the file. Names longer
// than 15 bytes are cut; a name of exactly 15 bytes has no terminating zero.
//
// Nothing is checked, so that a test can write the damaged archives the reader
// must refuse: repeated names, records pointing past the end of the file, a
// count the file is too small for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kit {
    struct AggEntry
    {
        std::string name;
        std::vector<uint8_t> data;

        // Where the record says the data are, instead of where they were written.
        std::optional<uint32_t> offset{};
        std::optional<uint32_t> size{};
    };

    // The archive of the entries, in the order given.
    std::vector<uint8_t> aggArchive( const std::vector<AggEntry> & entries );

    // `fileSize` bytes whose count field says `count` and whose last 15 x names.size() bytes hold the
    // names (when they fit); every other byte is 0. For archives sized right at the reader's limit.
    std::vector<uint8_t> aggShell( uint16_t count, size_t fileSize, const std::vector<std::string> & names = {} );

    bool writeAgg( const std::string & path, const std::vector<AggEntry> & entries );

    // The archive of the entries stretched to `fileSize` bytes (when larger) by a hole before the names: a sparse file
    // that takes no room on the disk, in which records may declare entries of gigabytes that lie inside the file.
    bool writeSparseAgg( const std::string & path, const std::vector<AggEntry> & entries, uint64_t fileSize );

    // Empties the program's four archive handles by opening an empty file written into `folder`: an empty file is no
    // archive, so the next search of the data set opens whatever a test serves next.
    void closeArchives( const std::string & folder );
} // namespace kit
