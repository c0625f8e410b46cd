#include "luck_morale.h"

#include <algorithm>
#include <array>

#include "translations.h"

namespace {
    constexpr int lowest = -3;
    constexpr int highest = 3;

    // Names from the lowest level to the highest.
    using LevelNames = std::array<const char *, highest - lowest + 1>;

    // Help texts for a negative, a zero and a positive level.
    struct SignTexts
    {
        const char * negative;
        const char * neutral;
        const char * positive;
    };

    constexpr LevelNames luckNames{ "luck|Cursed", "luck|Awful", "luck|Bad", "luck|Normal", "luck|Good", "luck|Great", "luck|Irish" };
    constexpr LevelNames moraleNames{ "morale|Treason", "morale|Awful", "morale|Poor",  "morale|Normal",
                                      "morale|Good",    "morale|Great", "morale|Blood!" };

    constexpr SignTexts luckTexts{ "Bad luck sometimes falls on your armies in combat, causing their attacks to only do half damage.",
                                   "Neutral luck means your armies will never get lucky or unlucky attacks on the enemy.",
                                   "Good luck sometimes lets your armies get lucky attacks (double strength) in combat." };
    constexpr SignTexts moraleTexts{ "Bad morale may cause your armies to freeze in combat.",
                                     "Neutral morale means your armies will never be blessed with extra attacks or freeze in combat.",
                                     "Good morale may give your armies extra attacks in combat." };

    bool isNamed( const int level )
    {
        return level >= lowest && level <= highest;
    }

    const char * levelName( const LevelNames & names, const int level )
    {
        if ( !isNamed( level ) ) {
            return "Unknown";
        }
        return Translation::gettext( names[static_cast<size_t>( level - lowest )] );
    }

    const char * signText( const SignTexts & texts, const int level )
    {
        if ( !isNamed( level ) ) {
            return "Unknown";
        }
        if ( level < 0 ) {
            return Translation::gettext( texts.negative );
        }
        return Translation::gettext( level == 0 ? texts.neutral : texts.positive );
    }

    int clampLevel( const int level )
    {
        return std::clamp( level, lowest, highest );
    }
} // namespace

const char * Luck::String( const int level )
{
    return levelName( luckNames, level );
}

const char * Luck::Description( const int level )
{
    return signText( luckTexts, level );
}

int Luck::Normalize( const int level )
{
    return clampLevel( level );
}

const char * Morale::String( const int level )
{
    return levelName( moraleNames, level );
}

const char * Morale::Description( const int level )
{
    return signText( moraleTexts, level );
}

int Morale::Normalize( const int level )
{
    return clampLevel( level );
}
