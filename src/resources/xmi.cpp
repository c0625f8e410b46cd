/*
 * Maps a music track to a MIDI tune id and a tune id to the name of its archive entry. FromMUS
 * goes first and settles which version of a castle tune is meant; GetString then looks the
 * resulting id up in one constant table. Neither keeps state, and an input without a match gives
 * UNKNOWN or the text "UNKNOWN" rather than an error.
 */
#include "xmi.h"

#include <cstdint>
#include <iterator>

#include "identifier_table.h"
#include "mus.h"

namespace {
    // clang-format off
    constexpr IdentifierName xmimap[] = {
        { 0, "UNKNOWN" },
        { 1, "MIDI0002.XMI" },
        { 2, "MIDI0003.XMI" },
        { 3, "MIDI0004.XMI" },
        { 4, "MIDI0005.XMI" },
        { 5, "MIDI0006.XMI" },
        { 6, "MIDI0007.XMI" },
        { 7, "MIDI0008.XMI" },
        { 8, "MIDI0009.XMI" },
        { 9, "MIDI0010.XMI" },
        { 10, "MIDI0011.XMI" },
        { 11, "MIDI0013.XMI" },
        { 12, "MIDI0014.XMI" },
        { 13, "MIDI0015.XMI" },
        { 14, "MIDI0017.XMI" },
        { 15, "MIDI0018.XMI" },
        { 16, "MIDI0042.XMI" },
        { 17, "MIDI0043.XMI" },
        { 18, "MIDI0009.XMI" },
        { 19, "MIDI0007.XMI" },
        { 20, "MIDI0005.XMI" },
        { 21, "MIDI0005.XMI" },
        { 22, "MIDI0008.XMI" },
        { 23, "MIDI0006.XMI" },
    };
    // clang-format on

    static_assert( std::size( xmimap ) == 24 );
    // GetString indexes the table with the id itself, so row n has to hold id n; a row added in
    // the middle would shift the names after it.
    static_assert( rowsFollowIds( xmimap ) );
} // namespace

const char * XMI::GetString( const int xmi )
{
    // The cast turns a negative id into a huge number, so one comparison rejects both ends: -1
    // becomes 4294967295, which is not below 24.
    if ( static_cast<uint32_t>( xmi ) < std::size( xmimap ) ) {
        return xmimap[xmi].name;
    }
    return "UNKNOWN";
}

int XMI::FromMUS( const int mus, const bool expansionTunes )
{
    // Tune 20 is chosen by no track.
    switch ( mus ) {
        case MUS::BATTLE_1:
            return 1;
        case MUS::BATTLE_2:
            return 2;
        case MUS::BATTLE_3:
            return 3;
        case MUS::SORCERESS_CASTLE:
            return 4;
        case MUS::WARLOCK_CASTLE:
            // The archives keep this tune under different entry names: id 5 is MIDI0006.XMI, id 21
            // is MIDI0005.XMI. The four castles below differ in the same way.
            return expansionTunes ? 5 : 21;
        case MUS::NECROMANCER_CASTLE:
            return expansionTunes ? 6 : 23;
        case MUS::KNIGHT_CASTLE:
            return expansionTunes ? 7 : 18;
        case MUS::BARBARIAN_CASTLE:
            return expansionTunes ? 8 : 19;
        case MUS::WIZARD_CASTLE:
            return expansionTunes ? 9 : 22;
        case MUS::LAVA_THEME:
            return 10;
        case MUS::DESERT_THEME:
            return 11;
        case MUS::SNOW_THEME:
            return 12;
        case MUS::SWAMP_THEME:
            return 13;
        case MUS::DIRT_THEME:
            return 14;
        case MUS::GRASS_THEME:
            return 15;
        case MUS::MAIN_MENU:
            return 16;
        case MUS::SCENARIO_VICTORY:
            return 17;
        default:
            return UNKNOWN;
    }
}
