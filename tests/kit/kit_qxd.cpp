/*
 * Lays out a container in memory in two passes, first summing the index's length and then writing
 * records whose offsets already point past it, and builds the image entries such a container can
 * hold.
 */
#include "kit_qxd.h"

#include "kit_bytes.h"

namespace kit {
    std::vector<uint8_t> qxdContainer( const std::vector<QxdRecord> & records, const std::optional<uint32_t> count )
    {
        std::vector<uint8_t> bytes = { 'Q', 'X', 'D', 0 };
        appendLE32( bytes, count.value_or( static_cast<uint32_t>( records.size() ) ) );

        // Ends up at the first data byte: 8 bytes of magic and count, then 12 plus the name for
        // each record. Names "a" and "bc" give 8 + 13 + 14 = 35.
        size_t offset = bytes.size();
        for ( const QxdRecord & record : records ) {
            offset += 12 + record.name.size();
        }
        for ( const QxdRecord & record : records ) {
            appendLE32( bytes, record.offset.value_or( static_cast<uint32_t>( offset ) ) );
            appendLE32( bytes, record.size.value_or( static_cast<uint32_t>( record.data.size() ) ) );
            appendLE32( bytes, record.nameLength.value_or( static_cast<uint32_t>( record.name.size() ) ) );
            bytes.insert( bytes.end(), record.name.begin(), record.name.end() );
            // Advances by the real data length, not by an overridden size, so a false field in one
            // record leaves the computed offsets of later ones right.
            offset += record.data.size();
        }
        for ( const QxdRecord & record : records ) {
            bytes.insert( bytes.end(), record.data.begin(), record.data.end() );
        }
        return bytes;
    }

    std::vector<uint8_t> qxdImageRecord( const uint32_t width, const uint32_t height, const int32_t x, const int32_t y,
                                         const std::vector<uint8_t> & colours, const std::vector<uint8_t> & transforms )
    {
        std::vector<uint8_t> bytes;
        appendLE32( bytes, width );
        appendLE32( bytes, height );
        // The cast keeps the two's complement bits: -1 is written as FF FF FF FF.
        appendLE32( bytes, static_cast<uint32_t>( x ) );
        appendLE32( bytes, static_cast<uint32_t>( y ) );
        bytes.insert( bytes.end(), colours.begin(), colours.end() );
        bytes.insert( bytes.end(), transforms.begin(), transforms.end() );
        return bytes;
    }
} // namespace kit
