#include "payment.h"

#include <algorithm>
#include <cstdint>

#include "building_info.h"
#include "settings.h"

namespace {
    constexpr cost_t boatCost{ 1000, 10, 0, 0, 0, 0, 0 };
    constexpr cost_t alchemistCost{ 750, 0, 0, 0, 0, 0, 0 };
    constexpr cost_t heroCost{ 2500, 0, 0, 0, 0, 0, 0 };

    constexpr int32_t heroCostPerLevel = 500;

    // Indexed by shrine circle; index 0 is a town's mage guild and the fallback.
    constexpr cost_t spellBookCosts[] = {
        { 500, 0, 0, 0, 0, 0, 0 }, { 1250, 0, 0, 0, 0, 0, 0 }, { 1000, 0, 0, 0, 0, 0, 0 }, { 750, 0, 0, 0, 0, 0, 0 }
    };
} // namespace

Funds PaymentConditions::BuyBuilding( const int race, const unsigned building )
{
    return BuildingInfo::GetCost( building, race );
}

Funds PaymentConditions::BuyBoat()
{
    return Funds( boatCost );
}

Funds PaymentConditions::BuySpellBook( const int shrine )
{
    return Funds( spellBookCosts[shrine >= 1 && shrine <= 3 ? shrine : 0] );
}

Funds PaymentConditions::RecruitHero( const int level )
{
    Funds cost( heroCost );
    if ( level > 1 && Settings::Get().ExtHeroRecruitCostDependedFromLevel() ) {
        // Funds holds its amounts at the 32-bit limit, so a huge level cannot wrap the price.
        cost += Funds( Resource::GOLD, static_cast<uint32_t>( heroCostPerLevel ) ) * static_cast<uint32_t>( level - 1 );
    }
    return cost;
}

Funds PaymentConditions::ForAlchemist()
{
    return Funds( alchemistCost );
}
