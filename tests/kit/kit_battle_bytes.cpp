/*
 * Turns a run of bytes into calls on a battle builder, and writes such runs. Both sides draw on
 * one reader, so the defender starts at the byte where the attacker stopped, and each modulo folds
 * a byte into its range instead of rejecting it. The writer has to mirror the reader's order and
 * thresholds, or everything after the first difference is misread.
 */
#include "kit_battle_bytes.h"

#include <cstdio>
#include <cstdlib>

#include "kit_battle.h"
#include "kit_bytes.h"

uint32_t kit::BattleByteReader::le32()
{
    uint32_t value = 0;
    for ( int shift = 0; shift < 32; shift += 8 ) {
        // Widened before the shift, because a plain byte would be promoted to a signed int and the
        // last shift is by 24.
        value |= static_cast<uint32_t>( byte() ) << shift;
    }
    return value;
}

uint32_t kit::BattleByteReader::count()
{
    const uint8_t small = byte();
    return small < 250 ? small : le32();
}

namespace {
    struct BattleSideBytes
    {
        bool attacker;
        bool grouped;
        bool withCommander;
        uint8_t spellLimit;
    };

    // Grouping consumes no bytes; it comes from the flags alone.
    void readBattleSideBytes( kit::BattleByteReader & reader, kit::BattleBuilder & builder, const BattleSideBytes & side )
    {
        const uint8_t stacks = reader.byte() % 6;
        for ( uint8_t i = 0; i < stacks; ++i ) {
            const int monster = reader.byte() % 67;
            const uint32_t count = reader.count();
            side.attacker ? builder.attacker( monster, count ) : builder.defender( monster, count );
        }
        if ( side.grouped ) {
            side.attacker ? builder.attackerGrouped() : builder.defenderGrouped();
        }
        if ( !side.withCommander ) {
            return;
        }

        kit::CommanderSpec spec;
        spec.attack = reader.byte();
        spec.defense = reader.byte();
        // Gives 1 to 255: byte 254 becomes 255, while byte 255 wraps to 1.
        spec.power = 1 + reader.byte() % 255;
        spec.knowledge = reader.byte();
        // At most spellLimit - 1 spells. A side with a commander needs a spellLimit above zero, as
        // it is the divisor here.
        const uint8_t spells = reader.byte() % side.spellLimit;
        for ( uint8_t i = 0; i < spells; ++i ) {
            spec.spells.push_back( reader.byte() % 73 );
        }
        const uint8_t artifacts = reader.byte() % 4;
        for ( uint8_t i = 0; i < artifacts; ++i ) {
            spec.artifacts.push_back( 1 + reader.byte() % 102 );
        }
        side.attacker ? builder.attackerCommander( spec ) : builder.defenderCommander( spec );
    }
} // namespace

void kit::readBattleSides( BattleByteReader & reader, BattleBuilder & builder, const uint8_t flags, const uint8_t spellLimit )
{
    readBattleSideBytes( reader, builder, { true, ( flags & ATTACKER_GROUPED ) != 0, ( flags & ATTACKER_COMMANDER ) != 0, spellLimit } );
    readBattleSideBytes( reader, builder, { false, ( flags & DEFENDER_GROUPED ) != 0, ( flags & DEFENDER_COMMANDER ) != 0, spellLimit } );
}

void kit::abortOnErrors( const Battle::Arena & arena, const std::vector<std::string> & errors, const char * step )
{
    if ( errors.empty() ) {
        return;
    }
    std::fprintf( stderr, "after %s:\n", step );
    for ( const std::string & error : errors ) {
        std::fprintf( stderr, "  %s\n", error.c_str() );
    }
    std::fprintf( stderr, "%s", printBoard( arena ).c_str() );
    std::abort();
}

kit::BattleByteWriter & kit::BattleByteWriter::add( std::initializer_list<uint8_t> values )
{
    bytes.insert( bytes.end(), values );
    return *this;
}

kit::BattleByteWriter & kit::BattleByteWriter::stack( const uint8_t monster, const uint32_t count )
{
    bytes.push_back( monster );
    // The same limit as in BattleByteReader::count(): 249 takes one byte, while 300 is written as
    // 255, 44, 1, 0, 0.
    if ( count < 250 ) {
        bytes.push_back( static_cast<uint8_t>( count ) );
    }
    else {
        bytes.push_back( 255 );
        appendLE32( bytes, count );
    }
    return *this;
}

// The two list sizes are written unreduced, so they must stay below the reader's moduli: four
// artifacts would read back as none, and their bytes would be taken for what follows. Power is
// written raw too, so a byte of 4 reads back as 5.
kit::BattleByteWriter & kit::BattleByteWriter::commander( std::initializer_list<uint8_t> skills, std::initializer_list<uint8_t> spells,
                                                          std::initializer_list<uint8_t> artifacts )
{
    add( skills );
    bytes.push_back( static_cast<uint8_t>( spells.size() ) );
    add( spells );
    bytes.push_back( static_cast<uint8_t>( artifacts.size() ) );
    // The reader adds one to every artifact byte.
    for ( const uint8_t artifact : artifacts ) {
        bytes.push_back( static_cast<uint8_t>( artifact - 1 ) );
    }
    return *this;
}
