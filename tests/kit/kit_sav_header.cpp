/*
 * Writes the plain header of a saved game, and takes whole files apart and puts them together
 * again. Behind the header lies a block of three big-endian words (raw size, compressed size,
 * zero) and a zlib stream. Splitting searches for that block instead of parsing the header, so it
 * works whatever the header's length; joining writes the same layout.
 */
#include "kit_sav_header.h"

#include <cstddef>

#include <zlib.h>

#include "kit_bytes.h"

namespace {
    uint32_t savedGameBE32( const std::vector<uint8_t> & bytes, const size_t at )
    {
        return ( static_cast<uint32_t>( bytes[at] ) << 24 ) | ( static_cast<uint32_t>( bytes[at + 1] ) << 16 )
               | ( static_cast<uint32_t>( bytes[at + 2] ) << 8 ) | bytes[at + 3];
    }
} // namespace

namespace kit {
    std::vector<uint8_t> savHeader( const SavHeader & header )
    {
        std::vector<uint8_t> bytes;
        appendBE16( bytes, header.marker );
        appendBEString( bytes, header.versionText );
        appendBE16( bytes, header.version );
        appendBE16( bytes, header.status );
        const std::vector<uint8_t> map = mapHeaderRecord( header.map );
        bytes.insert( bytes.end(), map.begin(), map.end() );
        appendBE32( bytes, static_cast<uint32_t>( header.gameType ) );
        return bytes;
    }

    bool splitSavedGame( const std::vector<uint8_t> & file, SavedGameParts & parts )
    {
        // The bound leaves room for the three words and at least one compressed byte, so the
        // unchecked reads stay inside the file. In a file of 112 bytes, a block at offset 40 must
        // state a compressed size of 112 - 40 - 12 = 60.
        for ( size_t offset = 0; offset + 12 < file.size(); ++offset ) {
            const uint32_t rawSize = savedGameBE32( file, offset );
            const uint32_t compressedSize = savedGameBE32( file, offset + 4 );
            if ( compressedSize != file.size() - offset - 12 || savedGameBE32( file, offset + 8 ) != 0 || rawSize == 0 ) {
                continue;
            }
            std::vector<uint8_t> game( rawSize );
            uLongf produced = rawSize;
            // The buffer holds just the stated raw size, so a longer stream fails for lack of
            // room, and a shorter one is caught by comparing `produced`. Either way the search
            // goes on at the next offset.
            if ( uncompress( game.data(), &produced, file.data() + offset + 12, compressedSize ) != Z_OK || produced != rawSize ) {
                continue;
            }
            // The caller's parts are first touched here, so a failed search leaves them as they
            // were.
            parts.header.assign( file.begin(), file.begin() + static_cast<std::ptrdiff_t>( offset ) );
            parts.game = std::move( game );
            return true;
        }
        return false;
    }

    std::vector<uint8_t> joinSavedGame( const SavedGameParts & parts )
    {
        // Sized for zlib's worst case, then cut to the bytes really produced, since the stated
        // compressed size has to reach exactly to the file's end.
        std::vector<uint8_t> compressed( compressBound( static_cast<uLong>( parts.game.size() ) ) );
        uLongf produced = static_cast<uLongf>( compressed.size() );
        if ( compress( compressed.data(), &produced, parts.game.data(), static_cast<uLong>( parts.game.size() ) ) != Z_OK ) {
            return {};
        }
        compressed.resize( produced );
        std::vector<uint8_t> file = parts.header;
        appendBE32( file, static_cast<uint32_t>( parts.game.size() ) );
        appendBE32( file, static_cast<uint32_t>( compressed.size() ) );
        appendBE32( file, 0 );
        file.insert( file.end(), compressed.begin(), compressed.end() );
        return file;
    }
} // namespace kit
