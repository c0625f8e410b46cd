#include "profit.h"

#include <array>

#include "castle.h"
#include "race.h"

namespace {
    struct ArtifactIncome
    {
        // artifact id
        int artifact;
        cost_t income;
    };

    // clang-format off
    constexpr std::array<ArtifactIncome, 11> artifactIncomes{ {
        // Golden Goose
        { 7, { 10000, 0, 0, 0, 0, 0, 0 } },
        // Endless Sack of Gold
        { 30, { 1000, 0, 0, 0, 0, 0, 0 } },
        // Endless Bag of Gold
        { 31, { 750, 0, 0, 0, 0, 0, 0 } },
        // Endless Purse of Gold
        { 32, { 500, 0, 0, 0, 0, 0, 0 } },
        // Tax Lien: an expense
        { 69, { 250, 0, 0, 0, 0, 0, 0 } },
        // Endless Pouch of Sulfur
        { 71, { 0, 0, 0, 0, 1, 0, 0 } },
        // Endless Vial of Mercury
        { 72, { 0, 0, 1, 0, 0, 0, 0 } },
        // Endless Pouch of Gems
        { 73, { 0, 0, 0, 0, 0, 0, 1 } },
        // Endless Cord of Wood
        { 74, { 0, 1, 0, 0, 0, 0, 0 } },
        // Endless Cart of Ore
        { 75, { 0, 0, 0, 1, 0, 0, 0 } },
        // Endless Pouch of Crystal
        { 76, { 0, 0, 0, 0, 0, 1, 0 } },
    } };
    // clang-format on
} // namespace

Funds ProfitConditions::FromBuilding( const unsigned building, const int race )
{
    switch ( building ) {
        case BUILD_CASTLE:
            return Funds( Resource::GOLD, 1000 );
        case BUILD_STATUE:
        case BUILD_TENT:
            return Funds( Resource::GOLD, 250 );
        case BUILD_SPEC:
            // Only the Warlock's special building, the Dungeon, earns.
            return race == Race::WARLOCK ? Funds( Resource::GOLD, 500 ) : Funds();
        default:
            return {};
    }
}

Funds ProfitConditions::FromArtifact( const int artifact )
{
    for ( const ArtifactIncome & row : artifactIncomes ) {
        if ( row.artifact == artifact ) {
            return Funds( row.income );
        }
    }
    return {};
}

Funds ProfitConditions::FromMine( const int resource )
{
    switch ( resource ) {
        case Resource::WOOD:
        case Resource::ORE:
            return Funds( resource, 2 );
        case Resource::MERCURY:
        case Resource::SULFUR:
        case Resource::CRYSTAL:
        case Resource::GEMS:
            return Funds( resource, 1 );
        case Resource::GOLD:
            return Funds( Resource::GOLD, 1000 );
        default:
            return {};
    }
}
