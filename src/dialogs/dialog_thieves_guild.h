// The player rankings that a thieves' guild or an oracle shows: every kingdom still in
// play compared on ten statistics, and per kingdom its best hero, that hero's primary
// skills, its personality and its strongest monster.
//
// The rankings are rules and run without a display: Rankings::Compute gives the whole
// table, which the window only draws. A ranking holds one entry per distinct value in
// descending order, so kingdoms with equal values share an entry and a place, and the
// next value takes the next place. The hero list is not ranked: one entry per kingdom in
// colour order.
//
// Main thread only; the rankings read the world's kingdoms and heroes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "math_base.h"

class Colors;

struct ValueColors
{
    ValueColors() = default;
    ValueColors( const int value_, const int color_ ) : value( value_ ), color( color_ ) {}

    // Descending order of values.
    static bool SortValueGreat( const ValueColors & first, const ValueColors & second ) { return first.value > second.value; }

    int value{ 0 };
    // The colour bits of every kingdom that has exactly this value.
    int color{ 0 };
};

namespace Rankings {
    // The ten ranked rows in the order the window lists them.
    enum Row : size_t
    {
        TOWNS,
        CASTLES,
        HEROES,
        GOLD,
        WOOD_ORE,
        GEMS_CRYSTAL_SULFUR_MERCURY,
        OBELISKS,
        ARTIFACTS,
        ARMY,
        INCOME,
        ROW_COUNT
    };

    // The guild count from which a ranked row shows its flags.
    uint32_t firstGuildCountOfRow( Row row );

    // The guild count of the viewer: 255 for an oracle, which shows everything; otherwise the thieves' guilds built in
    // the towns of the kingdom whose turn it is.
    uint32_t guildCount( bool oracle );

    struct Table
    {
        std::array<std::vector<ValueColors>, ROW_COUNT> rankings;
        // One entry per kingdom in colour order: the best hero's id, or 72 for a kingdom without heroes.
        std::vector<ValueColors> bestHeroes;
    };

    // Every ranking and the hero list for the kingdoms of the colours.
    Table Compute( const Colors & colors );

    // Adds a kingdom's value: ORs the colour into the entry of that value, or appends a new entry.
    void UpdateValuesColors( std::vector<ValueColors> & result, int value, int color );

    // Each empties the result, adds every kingdom's value in colour order and sorts by descending value.
    void GetTownsInfo( std::vector<ValueColors> & result, const Colors & colors );
    void GetCastlesInfo( std::vector<ValueColors> & result, const Colors & colors );
    void GetHeroesInfo( std::vector<ValueColors> & result, const Colors & colors );
    void GetGoldsInfo( std::vector<ValueColors> & result, const Colors & colors );
    void GetWoodOreInfo( std::vector<ValueColors> & result, const Colors & colors );
    void GetGemsCrSlfMerInfo( std::vector<ValueColors> & result, const Colors & colors );
    void GetObelisksInfo( std::vector<ValueColors> & result, const Colors & colors );
    void GetArtifactsInfo( std::vector<ValueColors> & result, const Colors & colors );
    // Army strengths are fractional and unbounded: each is truncated toward zero after being held to the int range,
    // so that huge armies rank first instead of wrapping.
    void GetArmyInfo( std::vector<ValueColors> & result, const Colors & colors );
    void GetIncomesInfo( std::vector<ValueColors> & result, const Colors & colors );
    // Unranked: one entry per kingdom, the best hero's id or 72.
    void GetBestHeroArmyInfo( std::vector<ValueColors> & result, const Colors & colors );

    // The int a strength stands for: truncated toward zero, held to the int range.
    int strengthValue( double strength );
} // namespace Rankings

namespace Dialog {
    // The flags of the first `count` places of a ranking on the display, place i centred near point.x + step * i.
    void DrawFlags( const std::vector<ValueColors> & ranking, const norvane::PointBase2D<int> & point, int step, unsigned long count );

    // The per-kingdom rows, column i centred near point.x + step * i: the best heroes' framed portraits (from the hero
    // list; nothing for 72), their attack, defence, power and knowledge, each kingdom's personality ("Human" for a
    // person) and its strongest monster (nothing without one).
    void DrawHeroIcons( const std::vector<ValueColors> & heroes, const norvane::PointBase2D<int> & point, int step );
    void DrawHeroStats( const std::vector<ValueColors> & heroes, const norvane::PointBase2D<int> & point, int step );
    void DrawPersonality( const Colors & colors, const norvane::PointBase2D<int> & point, int step );
    void DrawBestMonsterIcons( const Colors & colors, const norvane::PointBase2D<int> & point, int step );
} // namespace Dialog

namespace Dialog::Windows {
    // The rankings window until the player closes it; `oracle` shows every row.
    void ThievesGuild( bool oracle );
} // namespace Dialog::Windows
