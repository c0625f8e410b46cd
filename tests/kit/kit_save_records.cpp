/*
 * Turns plain structs into saved-game records by appending their fields to a byte vector in a
 * fixed order. That order is the format: no tag marks a field, so moving one append shifts what
 * follows it for a reader. settingsRecord() nests the output of mapHeaderRecord() and takes its
 * players as bytes already made, usually by playersRecord(). Values are written as given, without
 * checks.
 */
#include "kit_save_records.h"

#include "kit_bytes.h"

namespace kit {
    void appendBEString( std::vector<uint8_t> & bytes, const std::string & text )
    {
        // The length counts bytes, not characters, and nothing ends the text; an empty one is just
        // four zero bytes.
        appendBE32( bytes, static_cast<uint32_t>( text.size() ) );
        bytes.insert( bytes.end(), text.begin(), text.end() );
    }

    std::vector<uint8_t> playersRecord( const int32_t colors, const int32_t current, const std::vector<PlayerRecord> & players )
    {
        std::vector<uint8_t> bytes;
        appendBE32( bytes, static_cast<uint32_t>( colors ) );
        appendBE32( bytes, static_cast<uint32_t>( current ) );

        // No count goes before the players. Each takes 40 bytes plus its name, so one called "Lady
        // Wren" takes 49.
        for ( const PlayerRecord & player : players ) {
            appendBE32( bytes, player.modes );
            appendBE32( bytes, player.id );
            for ( const int32_t value : { player.control, player.color, player.race, player.friends } ) {
                appendBE32( bytes, static_cast<uint32_t>( value ) );
            }
            appendBEString( bytes, player.name );
            for ( const int32_t value : { player.focusType, player.focusIndex, player.personality } ) {
                appendBE32( bytes, static_cast<uint32_t>( value ) );
            }
        }
        return bytes;
    }

    std::vector<std::array<uint8_t, 2>> sixColourSlots()
    {
        // The second byte doubles from slot to slot, one bit per colour.
        return { { 0, 1 }, { 0, 2 }, { 0, 4 }, { 0, 8 }, { 0, 16 }, { 0, 32 } };
    }

    std::vector<uint8_t> mapHeaderRecord( const MapHeaderRecord & header )
    {
        std::vector<uint8_t> bytes;
        appendBEString( bytes, header.file );
        appendBEString( bytes, header.name );
        appendBEString( bytes, header.description );
        appendBE16( bytes, header.width );
        appendBE16( bytes, header.height );
        bytes.push_back( header.difficulty );

        // The count is a single byte, so it matches the slots only up to 255 of them; 256 would
        // write 0 and still append 512 bytes.
        bytes.push_back( static_cast<uint8_t>( header.slots.size() ) );
        for ( const std::array<uint8_t, 2> & slot : header.slots ) {
            bytes.insert( bytes.end(), slot.begin(), slot.end() );
        }

        // Seven single bytes in this order; the two flags become 0 or 1.
        bytes.insert( bytes.end(),
                      { header.kingdomColors, header.humanColors, header.computerColors, header.randomRaceColors, header.victory,
                        static_cast<uint8_t>( header.computerAlsoWins ), static_cast<uint8_t>( header.normalVictory ) } );
        appendBE16( bytes, header.victoryParams[0] );
        appendBE16( bytes, header.victoryParams[1] );
        bytes.push_back( header.loss );
        appendBE16( bytes, header.lossParams[0] );
        appendBE16( bytes, header.lossParams[1] );
        appendBE32( bytes, header.timestamp );
        bytes.push_back( static_cast<uint8_t>( header.startWithHero ) );
        appendBE32( bytes, static_cast<uint32_t>( header.version ) );
        return bytes;
    }

    std::vector<uint8_t> settingsRecord( const SettingsRecord & settings )
    {
        std::vector<uint8_t> bytes;
        appendBEString( bytes, settings.language );

        const std::vector<uint8_t> map = mapHeaderRecord( settings.map );
        // The map header goes in without a length of its own, so the settings after it start
        // wherever its texts and slots end.
        bytes.insert( bytes.end(), map.begin(), map.end() );

        for ( const int32_t value : { settings.difficulty, settings.gameType, settings.preferredPlayers, settings.debug } ) {
            appendBE32( bytes, static_cast<uint32_t>( value ) );
        }
        for ( const uint32_t value : { settings.gameOptions, settings.worldOptions, settings.battleOptions, settings.addonOptions } ) {
            appendBE32( bytes, value );
        }

        // Copied as it stands, so a damaged players record passes through unchanged.
        bytes.insert( bytes.end(), settings.players.begin(), settings.players.end() );
        return bytes;
    }
} // namespace kit
