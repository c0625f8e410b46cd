// Streams of battle commands as bytes, for the fuzz target and tests that feed a
// battle arbitrary commands: any type (the known ones and others), any number of
// parameters, uids of the battle's units and of none, cells a little off the board,
// spell ids and raw integers. The writer states a stream as the very bytes the
// reader takes, so fuzz seeds and tests describe commands the same way.
//
// Layout, command after command until the bytes run out:
//   header byte: low four bits the type code (0 to 14 give the types -2 to 12, 15 a
//   raw little-endian 32-bit type follows); bit 7 set builds the command with the
//   typed constructor from exactly four arguments, clear pushes bits 4 to 6 (0 to 7)
//   arguments so that they read back in stream order;
//   argument: a kind byte (taken modulo 5, `CommandArgument`) and its value bytes.
// A stream cut short reads the missing bytes as 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle_command.h"

namespace kit {
    enum class CommandArgument : uint8_t
    {
        // One byte: an index into the reader's uid list (modulo its size; 0 when the list is empty).
        UID = 0,
        // One byte: the cell -5 + byte modulo 206, so -5 to 200.
        CELL = 1,
        // One byte: the spell id byte modulo 101, so 0 to 100.
        SPELL = 2,
        // One byte as a signed value, -128 to 127: flags, directions, colours, tower types, shot counts.
        SMALL = 3,
        // Four bytes, little-endian: any value.
        RAW = 4
    };

    struct StreamArgument
    {
        CommandArgument kind;
        // For a uid the index into the reader's list; otherwise the value itself. A value
        // outside its kind's range is written as the reader would wrap it.
        int32_t value;
    };

    struct StreamCommand
    {
        int32_t type;
        // Through the typed constructor (missing arguments of the four are written as SMALL -1,
        // extra ones dropped), or pushed (at most 7 arguments, extra ones dropped).
        bool typed;
        std::vector<StreamArgument> arguments;
    };

    std::vector<uint8_t> commandStream( const std::vector<StreamCommand> & commands );

    // The commands of a stream; uids are the values UID arguments choose from (for a battle:
    // living and dead units, towers, 0 and a uid of no unit).
    Battle::Actions readCommandStream( const uint8_t * data, size_t size, const std::vector<uint32_t> & uids );
} // namespace kit
