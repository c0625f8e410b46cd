// The committed tables of the long walks: each row begins with "== " and the name of what
// it describes, followed by its lines up to the next row. A walk compares the table it
// wrote with the committed one row by row, and writes its own in place of the committed
// one when NORVANE_REGENERATE_GALLERY is set.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kit {
    // True when the walks should write their tables instead of checking them.
    bool regeneratingWalkTables();

    // The rows of a table, by name.
    std::map<std::string, std::string> readWalkTable( const std::string & text );

    // A text on one table line: newlines and backslashes escaped.
    std::string walkTableEscaped( const std::string & text );

    // The 64-bit FNV-1a hash of the bytes, as the tables record world digests.
    uint64_t walkDigestOf( const std::vector<uint8_t> & bytes );
}
