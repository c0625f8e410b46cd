/*
 * Turns luck and morale levels into names and help texts, and clamps sums back into the range.
 * Luck and Morale are thin fronts over the same helpers and differ only in the tables they pass
 * in. The text functions do not clamp: a raw sum of 4 reads as "Unknown", so a caller that adds up
 * modifiers has to call Normalize first.
 */
#include "luck_morale.h"

#include <algorithm>
#include <array>

#include "translations.h"

namespace {
    // The two bounds also set the length of the name tables: 3 - (-3) + 1 is 7 entries.
    constexpr int lowestLevel = -3;
    constexpr int highestLevel = 3;

    // Keys from the lowest level to the highest.
    using LevelKeys = std::array<const char *, highestLevel - lowestLevel + 1>;

    // Help texts for a negative, a zero and a positive level.
    struct LevelSignTexts
    {
        // The texts are filled by position, so the order negative, neutral, positive must match
        // the tables below.
        const char * negative;
        const char * neutral;
        const char * positive;
    };

    // An entry's place is its level plus 3. A missing entry would still compile and leave a null
    // pointer at the end.
    constexpr LevelKeys luckNames{ "luck|Cursed", "luck|Awful", "luck|Bad", "luck|Normal", "luck|Good", "luck|Great", "luck|Irish" };
    constexpr LevelKeys moraleNames{ "morale|Treason", "morale|Awful", "morale|Poor",  "morale|Normal",
                                     "morale|Good",    "morale|Great", "morale|Blood!" };

    constexpr LevelSignTexts luckTexts{ "Bad luck sometimes falls on your armies in combat, causing their attacks to only do half damage.",
                                        "Neutral luck means your armies will never get lucky or unlucky attacks on the enemy.",
                                        "Good luck sometimes lets your armies get lucky attacks (double strength) in combat." };
    constexpr LevelSignTexts moraleTexts{ "Bad morale may cause your armies to freeze in combat.",
                                          "Neutral morale means your armies will never be blessed with extra attacks or freeze in combat.",
                                          "Good morale may give your armies extra attacks in combat." };

    bool isNamedLevel( const int level )
    {
        return level >= lowestLevel && level <= highestLevel;
    }

    const char * translatedLevelName( const LevelKeys & names, const int level )
    {
        if ( !isNamedLevel( level ) ) {
            return "Unknown";
        }
        // Subtracting the lowest level moves the range to 0 to 6: level -3 reads entry 0, level 0
        // entry 3 and level 3 entry 6.
        return Translation::gettext( names[static_cast<size_t>( level - lowestLevel )] );
    }

    const char * levelSignText( const LevelSignTexts & texts, const int level )
    {
        // Without this check a level of 7 would get the positive text, since only the sign is
        // looked at below.
        if ( !isNamedLevel( level ) ) {
            return "Unknown";
        }
        if ( level < 0 ) {
            return Translation::gettext( texts.negative );
        }
        return Translation::gettext( level == 0 ? texts.neutral : texts.positive );
    }

    int clampToNamedLevels( const int level )
    {
        // A sum of 5 becomes 3 and one of -4 becomes -3; levels within the range pass unchanged.
        return std::clamp( level, lowestLevel, highestLevel );
    }
} // namespace

const char * Luck::String( const int level )
{
    return translatedLevelName( luckNames, level );
}

const char * Luck::Description( const int level )
{
    return levelSignText( luckTexts, level );
}

int Luck::Normalize( const int level )
{
    return clampToNamedLevels( level );
}

const char * Morale::String( const int level )
{
    return translatedLevelName( moraleNames, level );
}

const char * Morale::Description( const int level )
{
    return levelSignText( moraleTexts, level );
}

int Morale::Normalize( const int level )
{
    return clampToNamedLevels( level );
}
