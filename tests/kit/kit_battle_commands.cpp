/*
 * Converts between described battle commands and a compact byte stream. Writing fits each command
 * to what its header can express, then emits the header, a raw type where needed, and the
 * arguments. Reading walks the bytes once and builds a command per header, folding values into
 * range, so arbitrary input still decodes. The constants at the top are shared by both directions
 * and fix the format; changing one alters the meaning of streams already stored.
 */
#include "kit_battle_commands.h"

#include <algorithm>
#include <utility>

#include "kit_bytes.h"

namespace {
    constexpr uint8_t typedBit = 0x80;
    // The highest value of four bits, leaving codes 0 to 14 for the small types.
    constexpr uint8_t rawTypeCode = 15;
    constexpr int32_t smallestTypeCode = -2;
    constexpr int32_t smallestCell = -5;
    constexpr int32_t cellChoices = 206;
    constexpr int32_t spellChoices = 101;
    constexpr size_t typedArguments = 4;
    // The count has three bits in the header, between the type code and typedBit.
    constexpr size_t mostPushedArguments = 7;

    void appendArgument( std::vector<uint8_t> & bytes, const kit::StreamArgument & argument )
    {
        bytes.push_back( static_cast<uint8_t>( argument.kind ) );
        switch ( argument.kind ) {
            case kit::CommandArgument::CELL:
                // Shifted to start at zero: cell -5 is byte 0 and cell 200 is byte 205.
                bytes.push_back( static_cast<uint8_t>( argument.value - smallestCell ) );
                break;
            case kit::CommandArgument::RAW:
                kit::appendLE32( bytes, static_cast<uint32_t>( argument.value ) );
                break;
            default:
                // Keeps the low byte: a SMALL of -1 is written as 255 and read back through int8_t
                // as -1.
                bytes.push_back( static_cast<uint8_t>( argument.value ) );
                break;
        }
    }

    class ByteReader
    {
    public:
        ByteReader( const uint8_t * data, const size_t size ) : _data( data ), _size( size ) {}

        bool atEnd() const { return _position >= _size; }

        // The position stops at the end, so atEnd() stays true however many missing bytes are
        // asked for.
        uint8_t byte()
        {
            if ( atEnd() ) {
                return 0;
            }
            return _data[_position++];
        }

        int32_t le32()
        {
            uint32_t value = 0;
            for ( int shift = 0; shift < 32; shift += 8 ) {
                value |= static_cast<uint32_t>( byte() ) << shift;
            }
            return static_cast<int32_t>( value );
        }

    private:
        const uint8_t * _data;
        size_t _size;
        size_t _position{ 0 };
    };

    int32_t readArgument( ByteReader & reader, const std::vector<uint32_t> & uids )
    {
        switch ( static_cast<kit::CommandArgument>( reader.byte() % 5 ) ) {
            case kit::CommandArgument::UID: {
                // Read even when there are no uids, so that the next argument starts at the same
                // byte whatever list is passed.
                const uint8_t index = reader.byte();
                return uids.empty() ? 0 : static_cast<int32_t>( uids[index % uids.size()] );
            }
            case kit::CommandArgument::CELL:
                return smallestCell + reader.byte() % cellChoices;
            case kit::CommandArgument::SPELL:
                return reader.byte() % spellChoices;
            case kit::CommandArgument::SMALL:
                return static_cast<int8_t>( reader.byte() );
            case kit::CommandArgument::RAW:
                return reader.le32();
        }
        return 0;
    }
} // namespace

std::vector<uint8_t> kit::commandStream( const std::vector<StreamCommand> & commands )
{
    std::vector<uint8_t> bytes;
    for ( const StreamCommand & command : commands ) {
        // True for -2 to 12; type 13 already needs the raw form.
        const bool smallType = command.type >= smallestTypeCode && command.type < smallestTypeCode + rawTypeCode;
        const uint8_t typeCode = smallType ? static_cast<uint8_t>( command.type - smallestTypeCode ) : rawTypeCode;

        std::vector<StreamArgument> arguments = command.arguments;
        if ( command.typed ) {
            arguments.resize( typedArguments, StreamArgument{ CommandArgument::SMALL, -1 } );
        }
        else {
            arguments.resize( std::min( arguments.size(), mostPushedArguments ) );
        }

        // Three pushed arguments give 0x30, and with type 1, whose code is 3, the header is 0x33.
        // Seven give 0x70, which still leaves typedBit clear.
        const uint8_t shape = command.typed ? typedBit : static_cast<uint8_t>( arguments.size() << 4 );
        bytes.push_back( static_cast<uint8_t>( shape | typeCode ) );
        if ( !smallType ) {
            appendLE32( bytes, static_cast<uint32_t>( command.type ) );
        }
        for ( const StreamArgument & argument : arguments ) {
            appendArgument( bytes, argument );
        }
    }
    return bytes;
}

Battle::Actions kit::readCommandStream( const uint8_t * data, const size_t size, const std::vector<uint32_t> & uids )
{
    Battle::Actions actions;
    ByteReader reader( data, size );
    // Every pass consumes at least the header, so the loop ends. A lone byte 0x33 still yields a
    // command of type 1 with three arguments, each read as kind 0, index 0: the first uid, or 0
    // without uids.
    while ( !reader.atEnd() ) {
        const uint8_t header = reader.byte();
        const uint8_t typeCode = header & 0x0F;
        const auto type = static_cast<Battle::CommandType>( typeCode == rawTypeCode ? reader.le32() : typeCode + smallestTypeCode );

        if ( header & typedBit ) {
            // Filled one by one before the constructor call, because C++ does not fix the order in
            // which call arguments are evaluated.
            int32_t arguments[typedArguments];
            for ( int32_t & argument : arguments ) {
                argument = readArgument( reader, uids );
            }
            actions.emplace_back( type, arguments[0], arguments[1], arguments[2], arguments[3] );
            continue;
        }

        Battle::Command command( type );
        const size_t count = ( header >> 4 ) & 0x07;
        for ( size_t i = 0; i < count; ++i ) {
            command << readArgument( reader, uids );
        }
        // Pushed in stream order; turned over so that they also read back in stream order.
        command.ReverseParameters();
        actions.push_back( std::move( command ) );
    }
    return actions;
}
