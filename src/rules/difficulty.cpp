/*
 * Looks up level names and the computer players' bonuses in one constant table with a row per
 * level. The getters go through difficultyInfo, which answers a level outside the table with a
 * neutral row, so no getter reads past the end.
 */
#include "difficulty.h"

#include <array>

#include "translations.h"

namespace {
    // Rows are filled by position, so a new field needs a value at the same place in every row,
    // the unknown one included.
    struct DifficultyInfo
    {
        const char * name;
        int scoutingBonus;
        double goldIncomeBonus;
        double unitGrowthBonus;
        int heroMovementBonus;
        double retreatRatio;
    };

    // One row per level, from Easy to Impossible.
    constexpr std::array<DifficultyInfo, 5> difficultyTable{ {
        { "difficulty|Easy", 0, 0.75, 1.0, 0, 100.0 / 6 },
        { "difficulty|Normal", 1, 1.0, 1.0, 0, 100.0 / 7.5 },
        { "difficulty|Hard", 2, 1.29, 1.2, 0, 100.0 / 8.5 },
        { "difficulty|Expert", 3, 1.45, 1.32, 75, 100.0 / 8.5 },
        { "difficulty|Impossible", 4, 1.6, 1.44, 75, 100.0 / 10 },
    } };

    // What a level outside the table gets: no bonus at all, and the most timid retreat.
    constexpr DifficultyInfo unknownDifficultyInfo{ "Unknown", 0, 1.0, 1.0, 0, 100.0 / 6 };

    const DifficultyInfo & difficultyInfo( const int level )
    {
        if ( level < Difficulty::EASY || level > Difficulty::IMPOSSIBLE ) {
            return unknownDifficultyInfo;
        }
        // The level is the index, so the rows must stay in the order of the enum values 0 to 4.
        return difficultyTable[static_cast<size_t>( level )];
    }
} // namespace

const char * Difficulty::String( const int level )
{
    // Checked here too, because the fallback name must not go through the translation.
    if ( level < EASY || level > IMPOSSIBLE ) {
        return unknownDifficultyInfo.name;
    }
    return Translation::gettext( difficultyInfo( level ).name );
}

int Difficulty::GetScoutingBonus( const int level )
{
    return difficultyInfo( level ).scoutingBonus;
}

// Easy has 0.75, a cut rather than a bonus: 1000 gold becomes 750.
double Difficulty::GetGoldIncomeBonus( const int level )
{
    return difficultyInfo( level ).goldIncomeBonus;
}

double Difficulty::GetUnitGrowthBonus( const int level )
{
    return difficultyInfo( level ).unitGrowthBonus;
}

int Difficulty::GetHeroMovementBonus( const int level )
{
    return difficultyInfo( level ).heroMovementBonus;
}

double Difficulty::GetAIRetreatRatio( const int level )
{
    return difficultyInfo( level ).retreatRatio;
}
