// The fixed prices of the game: town buildings, boats, spell books, heroes for hire
// and the alchemist's service. Pure functions returning Funds; nothing is kept.
#pragma once

#include "resource.h"

namespace PaymentConditions {
    // The building's price for the race, from the building price table.
    Funds BuyBuilding( int race, unsigned building );
    Funds BuyBoat();
    // The price at a shrine of the first, second or third circle (1 to 3); any other
    // value, a town's mage guild among them, pays the lowest price.
    Funds BuySpellBook( int shrine = 0 );
    // 2500 gold; with the recruit-cost option, 500 gold more for every level above 1.
    Funds RecruitHero( int level );
    Funds ForAlchemist();
} // namespace PaymentConditions
