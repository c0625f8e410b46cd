/*
 * Turns a stack size into the text a player may see, drawing afresh on each call for scouting
 * levels 1 and 2 and leaving the size words to Army::SizeString.
 */
#include "game_count_texts.h"

#include <cmath>

#include "army.h"
#include "rand.h"
#include "tools.h"

std::string Game::CountScoute( const uint32_t count, const int scoutingLevel, const bool shortForm )
{
    if ( scoutingLevel == 3 ) {
        // GetStringShort takes an int: counts beyond its range are written in full.
        if ( shortForm && count <= 0x7FFFFFFF ) {
            return GetStringShort( static_cast<int>( count ) );
        }
        return std::to_string( count );
    }

    if ( scoutingLevel != 1 && scoutingLevel != 2 ) {
        return Army::SizeString( count );
    }

    const double spread = static_cast<double>( count ) * ( scoutingLevel == 1 ? 30 : 15 ) / 100;
    const auto low = static_cast<uint32_t>( std::floor( count - spread + 0.5 ) );
    const auto high = static_cast<uint32_t>( std::floor( count + spread + 0.5 ) );
    const uint32_t drawn = Rand::Get( low, high );

    // The draw replaces the end on its own side of the count, so the range still holds it: 20 at
    // level 2 spans 17 to 23, a draw of 22 gives 17-22 and a draw of 18 gives 18-23.
    const uint32_t first = drawn > count ? low : drawn;
    const uint32_t second = drawn > count ? drawn : high;
    if ( first == second ) {
        return std::to_string( first );
    }
    return std::to_string( first ) + "-" + std::to_string( second );
}

std::string Game::CountThievesGuild( const uint32_t count, const int guilds )
{
    return guilds == 1 ? std::string( "???" ) : Army::SizeString( count );
}
