/*
 * Builds each record from four-byte big-endian words in a fixed order, with negative numbers kept
 * as their two's complement bits.
 */
#include "kit_rules.h"

#include "kit_bytes.h"

std::vector<uint8_t> kit::fundsRecord( const std::array<int32_t, 7> & amounts )
{
    std::vector<uint8_t> bytes;
    for ( const int32_t amount : amounts ) {
        // Seven amounts make 28 bytes; an amount of -1 becomes FF FF FF FF.
        appendBE32( bytes, static_cast<uint32_t>( amount ) );
    }
    return bytes;
}

std::vector<uint8_t> kit::weekRecord( const int32_t type, const int32_t monster )
{
    std::vector<uint8_t> bytes;
    appendBE32( bytes, static_cast<uint32_t>( type ) );
    appendBE32( bytes, static_cast<uint32_t>( monster ) );
    return bytes;
}

std::vector<uint8_t> kit::primarySkillsRecord( const int32_t attack, const int32_t defense, const int32_t knowledge, const int32_t power )
{
    std::vector<uint8_t> bytes;
    for ( const int32_t value : { attack, defense, knowledge, power } ) {
        appendBE32( bytes, static_cast<uint32_t>( value ) );
    }
    return bytes;
}

std::vector<uint8_t> kit::secSkillsRecord( const std::vector<std::array<int32_t, 2>> & entries, const int64_t count )
{
    std::vector<uint8_t> bytes;
    // Any negative count stands for the real one, and the 64-bit type leaves every unsigned 32-bit
    // value free to be claimed. Two entries with a count of 5 give a record that announces five
    // but holds 16 bytes of entries.
    appendBE32( bytes, static_cast<uint32_t>( count < 0 ? static_cast<int64_t>( entries.size() ) : count ) );
    for ( const std::array<int32_t, 2> & entry : entries ) {
        appendBE32( bytes, static_cast<uint32_t>( entry[0] ) );
        appendBE32( bytes, static_cast<uint32_t>( entry[1] ) );
    }
    return bytes;
}
