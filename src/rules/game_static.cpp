/*
 * Answers questions about the rules with fixed numbers. The plain getters return one constant
 * each, while the three lookups search or index a constant table and answer 0 for a key beyond it.
 * Units differ between getters: some return counts, others percentages out of 100.
 */
#include "game_static.h"

#include <array>

#include "translations.h"

namespace {
    // Indexed by viewer kind. Stored as bytes: no radius comes near 256 tiles.
    constexpr std::array<uint8_t, 6> overviewDistances{ 4, 5, 4, 1, 20, 9 };

    // Indexed by mage guild level; a town without a guild restores nothing.
    constexpr std::array<uint32_t, 6> mageGuildRestorePercents{ 0, 20, 40, 60, 80, 100 };

    struct VisitModifier
    {
        MP2::MapObjectType type;
        int8_t change;
    };

    // Morale objects first, then luck objects.
    constexpr std::array<VisitModifier, 12> visitModifiers{ {
        { MP2::OBJ_BUOY, 1 },
        { MP2::OBJ_OASIS, 1 },
        { MP2::OBJ_WATERING_HOLE, 1 },
        { MP2::OBJ_TEMPLE, 2 },
        { MP2::OBJ_GRAVEYARD, -1 },
        { MP2::OBJ_DERELICT_SHIP, -1 },
        { MP2::OBJ_SHIPWRECK, -1 },
        { MP2::OBJ_MERMAID, 1 },
        { MP2::OBJ_FAERIE_RING, 1 },
        { MP2::OBJ_FOUNTAIN, 1 },
        { MP2::OBJ_IDOL, 1 },
        { MP2::OBJ_PYRAMID, -2 },
    } };
} // namespace

uint32_t GameStatic::GetLostOnWhirlpoolPercent()
{
    // A percentage: a troop of 40 loses 20. How an odd count is rounded is up to the caller.
    return 50;
}

uint32_t GameStatic::GetGameOverLostDays()
{
    return 7;
}

uint32_t GameStatic::GetHeroesRestoreSpellPointsPerDay()
{
    return 1;
}

uint32_t GameStatic::GetKingdomMaxHeroes()
{
    return 8;
}

uint32_t GameStatic::GetCastleGrownWell()
{
    return 2;
}

uint32_t GameStatic::GetCastleGrownWel2()
{
    return 8;
}

uint32_t GameStatic::GetCastleGrownWeekOf()
{
    return 5;
}

uint32_t GameStatic::GetCastleGrownMonthOf()
{
    // A percentage, where the bonus for the week is a plain count: a stock of 12 gains another 12.
    return 100;
}

uint32_t GameStatic::GetBattleMoatReduceDefense()
{
    return 3;
}

uint32_t GameStatic::GetOverViewDistance( const uint32_t kind )
{
    // Kind 4 gives 20 tiles and kind 6 gives 0. The kind is unsigned, so one comparison covers the
    // whole range.
    return kind < overviewDistances.size() ? overviewDistances[kind] : 0;
}

uint32_t GameStatic::GetMageGuildRestoreSpellPointsPercentDay( const int level )
{
    // The sign is tested before the cast, which would turn a negative level into a huge index.
    // Level 3 gives 60.
    if ( level < 0 || static_cast<size_t>( level ) >= mageGuildRestorePercents.size() ) {
        return 0;
    }
    return mageGuildRestorePercents[static_cast<size_t>( level )];
}

int32_t GameStatic::ObjectVisitedModifiers( const MP2::MapObjectType type )
{
    // No type has two rows, so the first match settles it. The first seven rows are morale and the
    // last five luck, but the result does not carry that difference.
    for ( const VisitModifier & modifier : visitModifiers ) {
        if ( modifier.type == type ) {
            return modifier.change;
        }
    }
    return 0;
}

const char * norvane::getExperienceName()
{
    return Translation::gettext( "Experience" );
}

const char * norvane::getExperienceDescription()
{
    return Translation::gettext( "Experience allows your heroes to go up levels, increasing their primary and secondary skills." );
}
