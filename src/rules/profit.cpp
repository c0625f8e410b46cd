/*
 * Looks up fixed incomes by id and returns each one as a Funds value. Building and mine incomes
 * are written straight into switches, while artifact incomes sit in a constant table of packed
 * prices that is searched row by row and widened into Funds on a match. An id without an income
 * gives empty Funds, so callers can add the result without checking first.
 */
#include "profit.h"

#include <array>

#include "artifact.h"
#include "castle.h"
#include "race.h"

namespace {
    // The amounts of cost_t are unsigned, so an expense can only be listed here as a positive
    // amount.
    struct ArtifactIncome
    {
        int artifact;
        cost_t income;
    };

    // clang-format off
    constexpr std::array<ArtifactIncome, 11> artifactIncomes{ {
        { Artifact::GOLDEN_GOOSE, { 10000, 0, 0, 0, 0, 0, 0 } },
        { Artifact::ENDLESS_SACK_OF_GOLD, { 1000, 0, 0, 0, 0, 0, 0 } },
        { Artifact::ENDLESS_BAG_OF_GOLD, { 750, 0, 0, 0, 0, 0, 0 } },
        { Artifact::ENDLESS_PURSE_OF_GOLD, { 500, 0, 0, 0, 0, 0, 0 } },
        { Artifact::TAX_LIEN, { 250, 0, 0, 0, 0, 0, 0 } }, // an expense
        { Artifact::ENDLESS_POUCH_OF_SULFUR, { 0, 0, 0, 0, 1, 0, 0 } },
        { Artifact::ENDLESS_VIAL_OF_MERCURY, { 0, 0, 1, 0, 0, 0, 0 } },
        { Artifact::ENDLESS_POUCH_OF_GEMS, { 0, 0, 0, 0, 0, 0, 1 } },
        { Artifact::ENDLESS_CORD_OF_WOOD, { 0, 1, 0, 0, 0, 0, 0 } },
        { Artifact::ENDLESS_CART_OF_ORE, { 0, 0, 0, 1, 0, 0, 0 } },
        { Artifact::ENDLESS_POUCH_OF_CRYSTAL, { 0, 0, 0, 0, 0, 1, 0 } },
    } };
    // clang-format on
} // namespace

// The building must equal one of the cases exactly; the race matters only for BUILD_SPEC.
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
    // An artifact missing from the table falls through to zero income.
    for ( const ArtifactIncome & row : artifactIncomes ) {
        if ( row.artifact == artifact ) {
            return Funds( row.income );
        }
    }
    return {};
}

// Passing the matched id on to Funds fills just that resource: ORE gives 2 ore and nothing else.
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
