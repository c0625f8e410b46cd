/*
 * Turns a settings structure into big-endian bytes and back, and looks up single options in it.
 * The writer and the reader go through the fields in the same order, so a change to one needs the
 * same change in the other.
 */
#include "kit_config.h"

#include "kit_bytes.h"

namespace kit {
    std::vector<uint8_t> settingsBinary( const SettingsBinary & file )
    {
        std::vector<uint8_t> bytes;
        appendBE16( bytes, file.format );
        for ( const uint32_t word : file.options ) {
            appendBE32( bytes, word );
        }
        for ( const int32_t value : file.points ) {
            appendBE32( bytes, static_cast<uint32_t>( value ) );
        }
        return bytes;
    }

    bool readSettingsBinary( const std::vector<uint8_t> & bytes, SettingsBinary & file )
    {
        // That is 2 + 4 * ( 4 + 8 ) = 50. It is checked before anything is read, because the reads
        // below test no range, and a refused file leaves the structure as it was.
        if ( bytes.size() != 2 + 4 * ( file.options.size() + file.points.size() ) ) {
            return false;
        }
        size_t at = 0;
        const auto next = [&bytes, &at]( const size_t size ) {
            uint32_t value = 0;
            for ( size_t i = 0; i < size; ++i ) {
                value = ( value << 8 ) | bytes[at++];
            }
            return value;
        };
        file.format = static_cast<uint16_t>( next( 2 ) );
        for ( uint32_t & word : file.options ) {
            word = next( 4 );
        }
        for ( int32_t & value : file.points ) {
            value = static_cast<int32_t>( next( 4 ) );
        }
        return true;
    }

    bool settingsBinaryHas( const SettingsBinary & file, const uint32_t option )
    {
        // The words stand in the file as the sets 1, 2, 4 and 3.
        const uint32_t setOfWord[4] = { 1, 2, 4, 3 };
        for ( size_t word = 0; word < file.options.size(); ++word ) {
            // Option 0x30000002 is of set 3, which stands in the last word, and tests bit 1 there.
            // A set outside 1 to 4 matches no word.
            if ( option >> 28 == setOfWord[word] ) {
                return ( file.options[word] & option & 0x0FFFFFFF ) != 0;
            }
        }
        return false;
    }
} // namespace kit
