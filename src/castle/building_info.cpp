/*
 * Answers what a building costs for a race, from one constant price table. At compile time the
 * table is turned into an index by building bit and race slot, and GetCost() uses that index for a
 * single building and for a single race or race 0. Masks that the index has no slot for go through
 * a linear search instead. Both ways follow the same rule, that the first matching row wins, so
 * the order of the rows is part of the data.
 */
#include "building_info.h"

#include <array>

#include "castle.h"

namespace {
    // One price row. The same building can have several rows with different race bits, and a row
    // can serve several races at once, as the rows with 63 do.
    struct BuildingPrice
    {
        // Compared as a whole value and not as a mask, so a row needs exactly one building bit to
        // get into the index; 0 is kept for the end row.
        uint32_t building;
        // Race bits that pay this price; 63 is every race.
        uint8_t races;
        // The seven amounts go to Funds as they stand, so their order has to be that of cost_t.
        cost_t cost;
    };

    // Rows for every race, then the growth and special buildings race by race, the
    // shrine, and the dwellings race by race; an all-zero row ends the table.
    // clang-format off
    constexpr std::array<BuildingPrice, 87> buildingPrices{ {
        { BUILD_THIEVESGUILD, 63, { 750, 5, 0, 0, 0, 0, 0 } },
        { BUILD_TAVERN, 63, { 500, 5, 0, 0, 0, 0, 0 } },
        { BUILD_SHIPYARD, 63, { 2000, 20, 0, 0, 0, 0, 0 } },
        { BUILD_WELL, 63, { 500, 0, 0, 0, 0, 0, 0 } },
        { BUILD_STATUE, 63, { 1250, 0, 0, 5, 0, 0, 0 } },
        { BUILD_LEFTTURRET, 63, { 1500, 0, 0, 5, 0, 0, 0 } },
        { BUILD_RIGHTTURRET, 63, { 1500, 0, 0, 5, 0, 0, 0 } },
        { BUILD_MARKETPLACE, 63, { 500, 5, 0, 0, 0, 0, 0 } },
        { BUILD_MOAT, 63, { 750, 0, 0, 0, 0, 0, 0 } },
        { BUILD_CASTLE, 63, { 5000, 20, 0, 20, 0, 0, 0 } },
        { BUILD_CAPTAIN, 63, { 500, 0, 0, 0, 0, 0, 0 } },
        { BUILD_MAGEGUILD1, 63, { 2000, 5, 0, 5, 0, 0, 0 } },
        { BUILD_MAGEGUILD2, 63, { 1000, 5, 4, 5, 4, 4, 4 } },
        { BUILD_MAGEGUILD3, 63, { 1000, 5, 6, 5, 6, 6, 6 } },
        { BUILD_MAGEGUILD4, 63, { 1000, 5, 8, 5, 8, 8, 8 } },
        { BUILD_MAGEGUILD5, 63, { 1000, 5, 10, 5, 10, 10, 10 } },
        { BUILD_WEL2, 1, { 1000, 0, 0, 0, 0, 0, 0 } },
        { BUILD_WEL2, 2, { 1000, 0, 0, 0, 0, 0, 0 } },
        { BUILD_WEL2, 4, { 1000, 0, 0, 0, 0, 0, 0 } },
        { BUILD_WEL2, 8, { 1000, 0, 0, 0, 0, 0, 0 } },
        { BUILD_WEL2, 16, { 1000, 0, 0, 0, 0, 0, 0 } },
        { BUILD_WEL2, 32, { 1000, 0, 0, 0, 0, 0, 0 } },
        { BUILD_SPEC, 1, { 1500, 5, 0, 15, 0, 0, 0 } },
        { BUILD_SPEC, 2, { 2000, 10, 0, 10, 0, 0, 0 } },
        { BUILD_SPEC, 4, { 1500, 0, 0, 0, 0, 10, 0 } },
        { BUILD_SPEC, 8, { 3000, 5, 0, 10, 0, 0, 0 } },
        { BUILD_SPEC, 16, { 1500, 5, 5, 5, 5, 5, 5 } },
        { BUILD_SPEC, 32, { 1000, 0, 10, 0, 10, 0, 0 } },
        { BUILD_SHRINE, 32, { 4000, 10, 0, 0, 0, 10, 0 } },
        { DWELLING_MONSTER1, 1, { 200, 0, 0, 0, 0, 0, 0 } },
        { DWELLING_MONSTER2, 1, { 1000, 0, 0, 0, 0, 0, 0 } },
        { DWELLING_UPGRADE2, 1, { 1500, 5, 0, 0, 0, 0, 0 } },
        { DWELLING_MONSTER3, 1, { 1000, 0, 0, 5, 0, 0, 0 } },
        { DWELLING_UPGRADE3, 1, { 1500, 0, 0, 5, 0, 0, 0 } },
        { DWELLING_MONSTER4, 1, { 2000, 10, 0, 10, 0, 0, 0 } },
        { DWELLING_UPGRADE4, 1, { 2000, 5, 0, 5, 0, 0, 0 } },
        { DWELLING_MONSTER5, 1, { 3000, 20, 0, 0, 0, 0, 0 } },
        { DWELLING_UPGRADE5, 1, { 3000, 10, 0, 0, 0, 0, 0 } },
        { DWELLING_MONSTER6, 1, { 5000, 20, 0, 0, 0, 20, 0 } },
        { DWELLING_UPGRADE6, 1, { 5000, 10, 0, 0, 0, 10, 0 } },
        { DWELLING_MONSTER1, 2, { 300, 0, 0, 0, 0, 0, 0 } },
        { DWELLING_MONSTER2, 2, { 800, 5, 0, 0, 0, 0, 0 } },
        { DWELLING_UPGRADE2, 2, { 1200, 5, 0, 0, 0, 0, 0 } },
        { DWELLING_MONSTER3, 2, { 1000, 0, 0, 0, 0, 0, 0 } },
        { DWELLING_MONSTER4, 2, { 2000, 10, 0, 10, 0, 0, 0 } },
        { DWELLING_UPGRADE4, 2, { 3000, 5, 0, 5, 0, 0, 0 } },
        { DWELLING_MONSTER5, 2, { 4000, 0, 0, 20, 0, 0, 0 } },
        { DWELLING_UPGRADE5, 2, { 2000, 0, 0, 10, 0, 0, 0 } },
        { DWELLING_MONSTER6, 2, { 6000, 0, 0, 20, 0, 20, 0 } },
        { DWELLING_MONSTER1, 4, { 500, 5, 0, 0, 0, 0, 0 } },
        { DWELLING_MONSTER2, 4, { 1000, 5, 0, 0, 0, 0, 0 } },
        { DWELLING_UPGRADE2, 4, { 1500, 5, 0, 0, 0, 0, 0 } },
        { DWELLING_MONSTER3, 4, { 1500, 0, 0, 0, 0, 0, 0 } },
        { DWELLING_UPGRADE3, 4, { 1500, 5, 0, 0, 0, 0, 0 } },
        { DWELLING_MONSTER4, 4, { 2500, 0, 0, 10, 0, 0, 0 } },
        { DWELLING_UPGRADE4, 4, { 1500, 0, 5, 0, 0, 0, 0 } },
        { DWELLING_MONSTER5, 4, { 3000, 10, 0, 0, 0, 0, 10 } },
        { DWELLING_MONSTER6, 4, { 10000, 0, 20, 30, 0, 0, 0 } },
        { DWELLING_MONSTER1, 8, { 500, 0, 0, 0, 0, 0, 0 } },
        { DWELLING_MONSTER2, 8, { 1000, 0, 0, 10, 0, 0, 0 } },
        { DWELLING_MONSTER3, 8, { 2000, 0, 0, 0, 0, 0, 0 } },
        { DWELLING_MONSTER4, 8, { 3000, 0, 0, 0, 0, 0, 10 } },
        { DWELLING_UPGRADE4, 8, { 2000, 0, 0, 0, 0, 0, 5 } },
        { DWELLING_MONSTER5, 8, { 4000, 0, 0, 0, 10, 0, 0 } },
        { DWELLING_MONSTER6, 8, { 15000, 0, 0, 30, 20, 0, 0 } },
        { DWELLING_UPGRADE6, 8, { 5000, 0, 0, 5, 10, 0, 0 } },
        { DWELLING_UPGRADE7, 8, { 5000, 0, 0, 5, 10, 0, 0 } },
        { DWELLING_MONSTER1, 16, { 400, 0, 0, 0, 0, 0, 0 } },
        { DWELLING_MONSTER2, 16, { 800, 0, 0, 0, 0, 0, 0 } },
        { DWELLING_MONSTER3, 16, { 1500, 5, 0, 5, 0, 0, 0 } },
        { DWELLING_UPGRADE3, 16, { 1500, 0, 5, 0, 0, 0, 0 } },
        { DWELLING_MONSTER4, 16, { 3000, 5, 0, 0, 0, 0, 0 } },
        { DWELLING_MONSTER5, 16, { 3500, 5, 5, 5, 5, 5, 5 } },
        { DWELLING_UPGRADE5, 16, { 4000, 5, 0, 5, 0, 0, 0 } },
        { DWELLING_MONSTER6, 16, { 12500, 5, 0, 5, 0, 0, 20 } },
        { DWELLING_UPGRADE6, 16, { 12500, 5, 0, 5, 0, 0, 20 } },
        { DWELLING_MONSTER1, 32, { 400, 0, 0, 0, 0, 0, 0 } },
        { DWELLING_MONSTER2, 32, { 1000, 0, 0, 0, 0, 0, 0 } },
        { DWELLING_UPGRADE2, 32, { 1000, 0, 0, 0, 0, 0, 0 } },
        { DWELLING_MONSTER3, 32, { 1500, 0, 0, 10, 0, 0, 0 } },
        { DWELLING_UPGRADE3, 32, { 1500, 0, 0, 5, 0, 0, 0 } },
        { DWELLING_MONSTER4, 32, { 3000, 10, 0, 0, 0, 0, 0 } },
        { DWELLING_UPGRADE4, 32, { 4000, 5, 0, 0, 0, 10, 10 } },
        { DWELLING_MONSTER5, 32, { 4000, 10, 0, 0, 10, 0, 0 } },
        { DWELLING_UPGRADE5, 32, { 3000, 0, 0, 5, 0, 5, 0 } },
        { DWELLING_MONSTER6, 32, { 10000, 10, 5, 10, 5, 5, 5 } },
        { 0, 0, { 0, 0, 0, 0, 0, 0, 0 } },
    } };
    // clang-format on

    constexpr size_t priceRaceSlots = 7;
    // One entry for each bit of the uint32_t building value, so no single-bit building can fall
    // outside the index.
    constexpr size_t priceBuildingBits = 32;
    using PriceRowIndex = std::array<std::array<int16_t, priceRaceSlots>, priceBuildingBits>;

    // Slot 0 asks for any race, slots 1 to 6 for one race bit; -1 for any other value.
    constexpr int priceRaceSlot( const int race )
    {
        // Race 4 is found at slot 3, since 1 << 2 is 4. A mask such as 3 equals no slot's value
        // and gives -1, which sends GetCost() to the linear search.
        for ( size_t slot = 0; slot < priceRaceSlots; ++slot ) {
            if ( race == ( slot == 0 ? 0 : 1 << ( slot - 1 ) ) ) {
                return static_cast<int>( slot );
            }
        }
        return -1;
    }

    // The first row of each building bit for each race slot, -1 where there is none. The
    // town screen and the computer player ask the price of all 32 bits many times a turn,
    // so the table is searched once, at compile time.
    constexpr PriceRowIndex makePriceRowIndex()
    {
        // The braces set every entry to 0, which is a real row number, so the loops below must
        // write -1 before any row is entered.
        PriceRowIndex index{};
        for ( size_t bit = 0; bit < priceBuildingBits; ++bit ) {
            for ( size_t slot = 0; slot < priceRaceSlots; ++slot ) {
                index[bit][slot] = -1;
            }
        }
        // The end row is tested before its contents are used, so it never gets into the index.
        for ( size_t row = 0; row < buildingPrices.size() && buildingPrices[row].building != 0; ++row ) {
            for ( size_t bit = 0; bit < priceBuildingBits; ++bit ) {
                if ( buildingPrices[row].building != ( 1u << bit ) ) {
                    continue;
                }
                for ( size_t slot = 0; slot < priceRaceSlots; ++slot ) {
                    // Slot 0 has no race bit to test, so any row of the building will do for it.
                    const uint32_t raceBit = slot == 0 ? 0 : 1u << ( slot - 1 );
                    // An entry is written only while it is still -1, which keeps the earliest row.
                    // For BUILD_SPEC, slot 0 therefore holds the row of race 1 (1500 and 5, 15),
                    // while slot 3 skips on to the row of race 4 (1500 and 10).
                    if ( index[bit][slot] == -1 && ( raceBit == 0 || ( buildingPrices[row].races & raceBit ) != 0 ) ) {
                        index[bit][slot] = static_cast<int16_t>( row );
                    }
                }
            }
        }
        return index;
    }

    // Being constexpr, the index is finished before the program starts, so a lookup from another
    // file's static initialisation would find it ready.
    constexpr PriceRowIndex priceRowIndex = makePriceRowIndex();
} // namespace

// A price that is not in the table comes back as empty Funds, not as an error, so a caller cannot
// tell a missing row from a building that costs nothing.
Funds BuildingInfo::GetCost( const uint32_t building, const int race )
{
    const int slot = priceRaceSlot( race );
    // Clearing the lowest set bit leaves 0 only for a single bit: 8 & 7 is 0, but 12 & 11 is 8.
    // Zero would pass that test too and must be ruled out first, as the loop below would never end
    // for it.
    if ( building != 0 && ( building & ( building - 1 ) ) == 0 && slot >= 0 ) {
        size_t bit = 0;
        // Finds the position of the only set bit; building 8 becomes 1 after three shifts, so bit
        // is 3.
        while ( ( building >> bit ) != 1 ) {
            ++bit;
        }
        const int16_t row = priceRowIndex[bit][static_cast<size_t>( slot )];
        // A negative entry must be caught before the cast to size_t. DWELLING_UPGRADE2 for race 8
        // is such a case, having no row of its own.
        return row < 0 ? Funds() : Funds( buildingPrices[static_cast<size_t>( row )].cost );
    }

    // A mask of several bits or races: the plain search of the table.
    for ( const BuildingPrice & row : buildingPrices ) {
        // Stopping here keeps building 0 from matching the end row.
        if ( row.building == 0 ) {
            break;
        }
        // The building has to be equal, while one shared race bit is enough. BUILD_SPEC with race
        // mask 3 stops at the row of race 1; a mask of two buildings equals no single-bit row and
        // ends in the empty result.
        if ( row.building == building && ( race == 0 || ( row.races & race ) != 0 ) ) {
            return Funds( row.cost );
        }
    }
    return {};
}
