/*
 * Turns colour bits and masks into table slots, counts, lists and names. One array of the six
 * colour bits drives every walk over a mask, so a slot number is a position in that array and bits
 * outside it are ignored. The barrier and tent names use a separate code from 1 to 8 and share one
 * range check.
 */
#include "color.h"

#include <cstddef>
#include <iterator>

#include "translations.h"

namespace {
    // The rising bit order matters: GetIndex returns the position, GetFirst takes the first match
    // as the lowest bit, and Colors lists its colours in this order.
    constexpr int colorOrder[] = { Color::BLUE, Color::GREEN, Color::RED, Color::YELLOW, Color::ORANGE, Color::PURPLE };

    // Indexed by code; code 0 stands for every code outside 1 to 8.
    constexpr const char * barrierNames[] = {
        "None",          "barrier|Aqua",   "barrier|Blue",   "barrier|Brown", "barrier|Gold",
        "barrier|Green", "barrier|Orange", "barrier|Purple", "barrier|Red",
    };

    constexpr const char * tentNames[] = {
        "None", "tent|Aqua", "tent|Blue", "tent|Brown", "tent|Gold", "tent|Green", "tent|Orange", "tent|Purple", "tent|Red",
    };

    // The array reference admits only tables of nine entries, so a code that passes the check
    // stays inside the table.
    const char * codeName( const char * const ( &names )[9], const int code )
    {
        if ( code < 1 || code > 8 ) {
            return names[0];
        }
        return Translation::gettext( names[code] );
    }
} // namespace

const char * Color::String( const int color )
{
    switch ( color ) {
        case BLUE:
            return Translation::gettext( "Blue" );
        case GREEN:
            return Translation::gettext( "Green" );
        case RED:
            return Translation::gettext( "Red" );
        case YELLOW:
            return Translation::gettext( "Yellow" );
        case ORANGE:
            return Translation::gettext( "Orange" );
        case PURPLE:
            return Translation::gettext( "Purple" );
        case UNUSED:
            return "Unknown";
        default:
            return "None";
    }
}

int Color::GetIndex( const int color )
{
    for ( size_t i = 0; i < std::size( colorOrder ); ++i ) {
        if ( colorOrder[i] == color ) {
            return static_cast<int>( i );
        }
    }
    return 6;
}

// A mask of 133 (BLUE, RED and UNUSED) counts as 2.
int Color::Count( const int mask )
{
    int count = 0;
    for ( const int color : colorOrder ) {
        if ( mask & color ) {
            ++count;
        }
    }
    return count;
}

// A mask such as 5 (BLUE and RED) equals no single entry, so GetIndex gives 6 and the result is
// NONE.
int Color::FromInt( const int value )
{
    return GetIndex( value ) < 6 ? value : NONE;
}

int Color::GetFirst( const int mask )
{
    for ( const int color : colorOrder ) {
        if ( mask & color ) {
            return color;
        }
    }
    return NONE;
}

Colors::Colors( const int mask )
{
    reserve( std::size( colorOrder ) );
    for ( const int color : colorOrder ) {
        if ( mask & color ) {
            push_back( color );
        }
    }
}

const char * norvane::getBarrierColorName( const int code )
{
    return codeName( barrierNames, code );
}

const char * norvane::getTentColorName( const int code )
{
    return codeName( tentNames, code );
}
