/*
 * Looks up building names, descriptions, castle areas and drawing orders by race and building
 * flag, and compares them with fixed expectations. The lookups are free functions called without
 * any setup, so the tests share no state and can run in any order. Race values such as 0 and 64
 * stand beside the named races, because some answers depend on the race and others do not. The
 * drawing order test also uses the name lookup: a building may be listed for a race only if it has
 * a name there.
 */
#include "building_tables.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "race.h"

namespace {
    // Turns a null name into a printable text, so that a missing building fits in the same case
    // table as a real name. Building a std::string from a null pointer is undefined, and returning
    // a std::string makes EXPECT_EQ compare characters instead of addresses.
    std::string buildingTextOrNull( const char * text )
    {
        return text == nullptr ? std::string( "<null>" ) : std::string( text );
    }
} // namespace

TEST( BuildingTables, NamesFollowTheRaceAndMissingBuildingsHaveNone )
{
    struct Case
    {
        int race;
        building_t building;
        const char * name;
    };
    // Race 64 still gets a name for the castle, but race 128 gets none for BUILD_SPEC, whose name
    // is chosen by race.
    const Case cases[] = {
        { Race::KNIGHT, BUILD_NOTHING, "" },
        { Race::KNIGHT, BUILD_THIEVESGUILD, "Thieves' Guild" },
        { Race::NECROMANCER, BUILD_TAVERN, "Tavern" },
        { 64, BUILD_CASTLE, "Castle" },
        { 0, BUILD_MAGEGUILD3, "Mage Guild, Level 3" },
        { Race::WARLOCK, BUILD_WEL2, "Waterfall" },
        { Race::NECROMANCER, BUILD_SPEC, "Storm" },
        { Race::KNIGHT, BUILD_SHRINE, "<null>" },
        { Race::NECROMANCER, BUILD_SHRINE, "Shrine" },
        { Race::SORCERESS, DWELLING_MONSTER3, "Archery Range" },
        { Race::SORCERESS, DWELLING_MONSTER6, "Red Tower" },
        { Race::WARLOCK, DWELLING_UPGRADE6, "Red Tower" },
        { Race::WARLOCK, DWELLING_UPGRADE7, "Black Tower" },
        { Race::WARLOCK, DWELLING_UPGRADE2, "<null>" },
        { Race::KNIGHT, DWELLING_UPGRADE7, "<null>" },
        { 128, BUILD_SPEC, "<null>" },
        { Race::WIZARD, DWELLING_UPGRADE5, "Upg. Ivory Tower" },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( buildingTextOrNull( norvane::getBuildingName( c.race, c.building ) ), c.name ) << c.race << " " << c.building;
    }
}

TEST( BuildingTables, DescriptionsKeepTheirPlaceholdersAndDwellingsHaveNone )
{
    EXPECT_STREQ( norvane::getBuildingDescription( Race::KNIGHT, BUILD_NOTHING ), "" );
    // The Knight has no name for the shrine, yet the description is found, so a description does
    // not tell whether a race can have the building.
    EXPECT_STREQ( norvane::getBuildingDescription( Race::KNIGHT, BUILD_SHRINE ),
                  "The Shrine increases the necromancy skill of all your necromancers by 10 percent." );
    // The placeholder comes back unfilled; the table holds no income figure.
    EXPECT_STREQ( norvane::getBuildingDescription( Race::WARLOCK, BUILD_SPEC ),
                  "The Dungeon increases the income of the town by %{count} / day." );
    EXPECT_STREQ( norvane::getBuildingDescription( Race::WIZARD, BUILD_MAGEGUILD5 ),
                  norvane::getBuildingDescription( 0, BUILD_MAGEGUILD1 ) );
    EXPECT_EQ( norvane::getBuildingDescription( Race::KNIGHT, DWELLING_MONSTER1 ), nullptr );
    EXPECT_EQ( norvane::getBuildingDescription( Race::KNIGHT, DWELLING_UPGRADE7 ), nullptr );
    // The text of BUILD_WEL2 depends on the race, so an unknown race gets null, while the tent
    // below has a text even for race 64.
    EXPECT_EQ( norvane::getBuildingDescription( 64, BUILD_WEL2 ), nullptr );
    EXPECT_NE( norvane::getBuildingDescription( 64, BUILD_TENT ), nullptr );
}

TEST( BuildingTables, UpgradesShareTheAreaOfTheirDwelling )
{
    using Rect = norvane::RectBase2D<int, int>;
    EXPECT_EQ( norvane::getCastleBuildingArea( Race::KNIGHT, BUILD_NOTHING ), Rect() );
    EXPECT_EQ( norvane::getCastleBuildingArea( 64, BUILD_CASTLE ), Rect() );
    // The Warlock has no name for this upgrade, but its area is still answered, so a filled
    // rectangle is no proof that the building exists.
    EXPECT_EQ( norvane::getCastleBuildingArea( Race::WARLOCK, DWELLING_UPGRADE2 ), Rect( 237, 168, 78, 79 ) );
    EXPECT_EQ( norvane::getCastleBuildingArea( Race::WARLOCK, DWELLING_UPGRADE7 ), Rect( 92, 0, 64, 255 ) );
    EXPECT_EQ( norvane::getCastleBuildingArea( Race::NECROMANCER, BUILD_TAVERN ), Rect() );
    EXPECT_EQ( norvane::getCastleBuildingArea( Race::NECROMANCER, BUILD_SHRINE ), Rect( 455, 39, 51, 103 ) );
    EXPECT_EQ( norvane::getCastleBuildingArea( Race::KNIGHT, BUILD_SHRINE ), Rect() );
    EXPECT_EQ( norvane::getCastleBuildingArea( Race::KNIGHT, BUILD_LEFTTURRET ), Rect( 7, 33, 0, 0 ) );
    EXPECT_EQ( norvane::getCastleBuildingArea( Race::SORCERESS, BUILD_MAGEGUILD5 ), Rect( 280, 0, 60, 164 ) );
}

TEST( BuildingTables, DrawingOrdersHoldEachBuildingOnceWithUpgradesAfterTheirDwelling )
{
    struct Case
    {
        int race;
        GameVersion version;
        size_t count;
    };
    const Case cases[] = {
        { Race::KNIGHT, GameVersion::CAIRNHOLT, 30 },
        { Race::BARBARIAN, GameVersion::BRANNOCK, 28 },
        { Race::SORCERESS, GameVersion::CAIRNHOLT, 28 },
        { Race::WARLOCK, GameVersion::CAIRNHOLT, 28 },
        { Race::WIZARD, GameVersion::CAIRNHOLT, 28 },
        { Race::NECROMANCER, GameVersion::CAIRNHOLT, 28 },
        { Race::NECROMANCER, GameVersion::BRANNOCK, 29 },
        { 0, GameVersion::BRANNOCK, 0 },
        { 64, GameVersion::CAIRNHOLT, 0 },
    };
    for ( const Case & c : cases ) {
        const std::vector<building_t> order = norvane::getBuildingDrawingPriorities( c.race, c.version );
        // A wrong count ends the whole test here, so the races after it are not checked. An
        // unknown race expects an empty list and skips the inner loop.
        ASSERT_EQ( order.size(), c.count ) << c.race;
        for ( size_t i = 0; i < order.size(); ++i ) {
            EXPECT_EQ( std::count( order.begin(), order.end(), order[i] ), 1 ) << c.race << " " << order[i];
            EXPECT_NE( norvane::getBuildingName( c.race, order[i] ), nullptr ) << c.race << " " << order[i];
            const uint32_t bit = order[i];
            if ( bit >= DWELLING_UPGRADE2 ) {
                ASSERT_GT( i, 0u );
                // Upgrades 2 to 6 lie five bits above their dwelling: DWELLING_UPGRADE3 >> 5 is
                // DWELLING_MONSTER3. The seventh upgrade breaks the pattern, as it must directly
                // follow the sixth upgrade.
                const uint32_t dwelling = bit == DWELLING_UPGRADE7 ? DWELLING_UPGRADE6 : bit >> 5;
                EXPECT_EQ( static_cast<uint32_t>( order[i - 1] ), dwelling ) << c.race << " " << bit;
            }
        }
    }
    const std::vector<building_t> necromancer = norvane::getBuildingDrawingPriorities( Race::NECROMANCER, GameVersion::BRANNOCK );
    // Index 1 is in range, because the loop has already asserted 29 entries for the same race and
    // version.
    EXPECT_EQ( necromancer[1], BUILD_SHRINE );
}
