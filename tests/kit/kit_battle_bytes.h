// Kit battles from raw bytes, for the fuzz targets that build a battle from their input,
// and the writer their seeds are made with.
//
// A side reads: a byte of stacks (modulo 6), each stack a monster byte (modulo 67, 0 an
// empty slot) and a count byte (below 250 the count itself, else a little-endian 32-bit
// count follows); then, with a commander, attack, defense, power (1 + byte modulo 255, the
// range heroes hold) and knowledge bytes, a byte of spells (modulo the side's spellLimit)
// with a spell byte each (modulo 73) and a byte of artifacts (modulo 4) with an artifact
// byte each (1 + byte modulo 102).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace Battle {
    class Arena;
}

namespace kit {
    class BattleBuilder;

    // Reads past the end give 0 bytes, so that any input builds some battle.
    class BattleByteReader
    {
    public:
        BattleByteReader( const uint8_t * data, const size_t size ) : _data( data ), _size( size ) {}

        bool atEnd() const { return _position >= _size; }
        uint8_t byte() { return _position < _size ? _data[_position++] : 0; }
        uint32_t le32();
        // A byte below 250 is the count itself; any other byte announces a 32-bit count.
        uint32_t count();

        const uint8_t * rest() const { return _data + ( _position < _size ? _position : _size ); }
        size_t restSize() const { return _position < _size ? _size - _position : 0; }

    private:
        const uint8_t * _data;
        size_t _size;
        size_t _position{ 0 };
    };

    // The bits of a flags byte that shape the sides.
    enum BattleSideFlags : uint8_t
    {
        ATTACKER_GROUPED = 0x01,
        DEFENDER_GROUPED = 0x02,
        ATTACKER_COMMANDER = 0x04,
        DEFENDER_COMMANDER = 0x08
    };

    // Both sides in the layout above, attacker first, into the builder; a commander reads
    // its count of spell bytes modulo spellLimit.
    void readBattleSides( BattleByteReader & reader, BattleBuilder & builder, uint8_t flags, uint8_t spellLimit );

    // With any errors, prints them as found after the step, then the board, and aborts:
    // a fuzz target's way of reporting a broken battle.
    void abortOnErrors( const Battle::Arena & arena, const std::vector<std::string> & errors, const char * step );

    // Writes the layout above, for seeds; ids go in as they are.
    class BattleByteWriter
    {
    public:
        BattleByteWriter & add( std::initializer_list<uint8_t> values );
        BattleByteWriter & stack( uint8_t monster, uint32_t count );
        // Attack, defense, power, knowledge, then the spells and the artifacts.
        BattleByteWriter & commander( std::initializer_list<uint8_t> skills, std::initializer_list<uint8_t> spells,
                                      std::initializer_list<uint8_t> artifacts );

        std::vector<uint8_t> bytes;
    };
} // namespace kit
