/*
 * Turns a speed grade into its translated name and works out the grade a creature moves with under
 * the Slow or Haste spell. The spell functions first ask the spell table for an amount; a non-zero
 * amount is added or subtracted directly, and 0 sends the grade to one of the two fixed tables
 * here.
 */
#include "speed.h"

#include <array>

#include "spell.h"
#include "translations.h"

namespace {
    // Indexed by grade; grade 0 stands still and gains nothing from either spell.
    constexpr std::array<int, 10> slowSpeeds{ 0, 1, 1, 2, 2, 3, 3, 4, 4, 5 };
    // From grade 1 on, each entry is the grade plus 2, held at 9: 6 gives 8, 8 gives 9.
    constexpr std::array<int, 10> fastSpeeds{ 0, 3, 4, 5, 6, 7, 8, 9, 9, 9 };

    int speedTableEntry( const std::array<int, 10> & table, const int speed )
    {
        // Tested before the cast below, which would turn -1 into a huge index.
        if ( speed < 1 || speed > Speed::INSTANT ) {
            return 0;
        }
        return table[static_cast<size_t>( speed )];
    }

    // The amount column of the spell table for the two speed spells: Slow carries
    // none, so it uses the slow table, and Haste carries 2 grades.
    int speedSpellAmount( const int spellId )
    {
        // Made signed so that the subtraction for Slow can go below 0 instead of wrapping.
        return static_cast<int>( Spell( spellId ).ExtraValue() );
    }
} // namespace

const char * Speed::String( const int speed )
{
    switch ( speed ) {
        case STANDING:
            return Translation::gettext( "speed|Standing" );
        case CRAWLING:
            return Translation::gettext( "speed|Crawling" );
        case VERYSLOW:
            return Translation::gettext( "speed|Very Slow" );
        case SLOW:
            return Translation::gettext( "speed|Slow" );
        case AVERAGE:
            return Translation::gettext( "speed|Average" );
        case FAST:
            return Translation::gettext( "speed|Fast" );
        case VERYFAST:
            return Translation::gettext( "speed|Very Fast" );
        case ULTRAFAST:
            return Translation::gettext( "speed|Ultra Fast" );
        case BLAZING:
            return Translation::gettext( "speed|Blazing" );
        case INSTANT:
            return Translation::gettext( "speed|Instant" );
        default:
            return "Unknown";
    }
}

int Speed::GetOriginalSlow( const int speed )
{
    return speedTableEntry( slowSpeeds, speed );
}

int Speed::GetOriginalFast( const int speed )
{
    return speedTableEntry( fastSpeeds, speed );
}

int Speed::GetSlowSpeedFromSpell( const int speed )
{
    // The amount is 0 in the spell table, so a grade 7 becomes 4 through the slow table.
    const int amount = speedSpellAmount( Spell::SLOW );
    return amount != 0 ? speed - amount : GetOriginalSlow( speed );
}

int Speed::GetHasteSpeedFromSpell( const int speed )
{
    const int amount = speedSpellAmount( Spell::HASTE );
    return amount != 0 ? speed + amount : GetOriginalFast( speed );
}
