#include "battle_command.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "spell.h"

namespace {
    // How many of the typed constructor's four arguments each type keeps, by type value.
    // The spell cast is the one type whose count depends on an argument.
    constexpr int commandParameterCount[] = {
        2, // MOVE: unit, destination cell
        4, // ATTACK: attacker, defender, target cell, direction
        2, // SPELLCAST: spell, target cell (Teleport: three, see below)
        2, // MORALE: unit, good or bad
        0, // CATAPULT: filled shot by shot
        2, // TOWER: tower type, target unit
        0, // RETREAT
        0, // SURRENDER
        2, // SKIP: unit, hard or soft
        1, // END_TURN: unit
        1, // AUTO_BATTLE: player colour
    };

    int commandParameters( const Battle::CommandType type, const int32_t firstParameter )
    {
        const int32_t index = static_cast<int32_t>( type );
        if ( index < 0 || index >= static_cast<int32_t>( std::size( commandParameterCount ) ) ) {
            return 0;
        }
        // Teleport names both the unit's cell and the destination.
        if ( type == Battle::CommandType::SPELLCAST && firstParameter == Spell::TELEPORT ) {
            return 3;
        }
        return commandParameterCount[index];
    }

    uint32_t foldIntoSeed( const uint32_t seed, const uint32_t value )
    {
        return seed ^ ( value + 0x9e3779b9U + ( seed << 6 ) + ( seed >> 2 ) );
    }
} // namespace

Battle::Command::Command( const CommandType type, const int32_t p1, const int32_t p2, const int32_t p3, const int32_t p4 ) : _type( type )
{
    const int32_t arguments[] = { p1, p2, p3, p4 };
    const int count = commandParameters( type, p1 );

    // Pushed last argument first, so that popping gives them back in argument order.
    _parameters.reserve( static_cast<size_t>( count ) );
    for ( int i = count - 1; i >= 0; --i ) {
        _parameters.push_back( arguments[i] );
    }
}

Battle::Command & Battle::Command::operator<<( const int32_t value )
{
    _parameters.push_back( value );
    return *this;
}

Battle::Command & Battle::Command::operator>>( int32_t & value )
{
    if ( !_parameters.empty() ) {
        value = _parameters.back();
        _parameters.pop_back();
    }
    return *this;
}

int32_t Battle::Command::GetValue()
{
    int32_t value = 0;
    *this >> value;
    return value;
}

void Battle::Command::ReverseParameters()
{
    std::reverse( _parameters.begin(), _parameters.end() );
}

uint32_t Battle::FoldCommandsIntoSeed( uint32_t seed, const Actions & actions )
{
    for ( const Command & command : actions ) {
        if ( command.GetType() == CommandType::AUTO_BATTLE ) {
            continue;
        }
        seed = foldIntoSeed( seed, static_cast<uint32_t>( command.GetType() ) );
        for ( const int32_t parameter : command.GetParameters() ) {
            seed = foldIntoSeed( seed, static_cast<uint32_t>( parameter ) );
        }
    }
    return seed;
}
