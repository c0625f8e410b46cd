/*
 * Answers what a town screen asks about a building. The name, description and click area lookups
 * share one path: the building's single set bit becomes a row index, Race::TableColumn() turns the
 * race into a column, and a constant table gives the cell. Row order must therefore match bit
 * order, and columns must match the race order. Text is stored untranslated and goes through
 * Translation::gettext() on its way out. The painting order works differently: a switch on the
 * race appends fixed lists to a vector. No state is kept between calls.
 */
#include "building_tables.h"

#include <array>

#include "race.h"
#include "translations.h"

namespace {
    // Position of a single building bit, -1 for anything but one bit.
    int buildingBitPosition( const building_t building )
    {
        // Unsigned, so that right shifts fill with zeros and the top bit, 31, also ends as exactly
        // 1.
        const uint32_t bits = building;
        // Subtracting 1 clears the lowest set bit and sets those below it, so the AND is zero only
        // if no other bit is set: 0x100 & 0xFF is 0, while 0x0C & 0x0B leaves 0x08 and gives -1.
        // Zero needs its own test, as it would pass this one and the loop below would never meet
        // 1.
        if ( bits == 0 || ( bits & ( bits - 1 ) ) != 0 ) {
            return -1;
        }
        int position = 0;
        // With exactly one bit set, the value reaches 1 after as many steps as the bit's index, 31
        // at most. For 0x100 it stops at 8, the row of the Farm and its counterparts.
        while ( ( bits >> position ) != 1 ) {
            ++position;
        }
        return position;
    }

    // One row of text, used for names and descriptions alike. If common is set it wins and the
    // race column is not looked at, so a row fills one of the two. If the race's own cell is null
    // as well, the lookup gives null.
    struct BuildingTexts
    {
        // Shared by every race (and by race values outside the six); null where the
        // text depends on the race.
        const char * common;
        // Knight, Barbarian, Sorceress, Warlock, Wizard, Necromancer.
        std::array<const char *, 6> race;
    };

    constexpr std::array<const char *, 6> noRaceTexts{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };

    // One row per building bit, lowest bit first.
    // clang-format off
    constexpr std::array<BuildingTexts, 32> buildingNames{ {
        { "Thieves' Guild", noRaceTexts },
        { "Tavern", noRaceTexts },
        { "Shipyard", noRaceTexts },
        { "Well", noRaceTexts },
        { "Statue", noRaceTexts },
        { "Left Turret", noRaceTexts },
        { "Right Turret", noRaceTexts },
        { "Marketplace", noRaceTexts },
        { nullptr, { "Farm", "Garbage Heap", "Crystal Garden", "Waterfall", "Orchard", "Skull Pile" } },
        { "Moat", noRaceTexts },
        { nullptr, { "Fortifications", "Coliseum", "Rainbow", "Dungeon", "Library", "Storm" } },
        { "Castle", noRaceTexts },
        { "Captain's Quarters", noRaceTexts },
        { nullptr, { nullptr, nullptr, nullptr, nullptr, nullptr, "Shrine" } },
        { "Mage Guild, Level 1", noRaceTexts },
        { "Mage Guild, Level 2", noRaceTexts },
        { "Mage Guild, Level 3", noRaceTexts },
        { "Mage Guild, Level 4", noRaceTexts },
        { "Mage Guild, Level 5", noRaceTexts },
        { "Tent", noRaceTexts },
        { nullptr, { "Thatched Hut", "Hut", "Treehouse", "Cave", "Habitat", "Excavation" } },
        { nullptr, { "Archery Range", "Stick Hut", "Cottage", "Crypt", "Pen", "Graveyard" } },
        { nullptr, { "Blacksmith", "Den", "Archery Range", "Nest", "Foundry", "Pyramid" } },
        { nullptr, { "Armory", "Adobe", "Stonehenge", "Maze", "Cliff Nest", "Mansion" } },
        { nullptr, { "Jousting Arena", "Bridge", "Fenced Meadow", "Swamp", "Ivory Tower", "Mausoleum" } },
        { nullptr, { "Cathedral", "Pyramid", "Red Tower", "Green Tower", "Cloud Castle", "Laboratory" } },
        { nullptr, { "Upg. Archery Range", "Upg. Stick Hut", "Upg. Cottage", nullptr, nullptr, "Upg. Graveyard" } },
        { nullptr, { "Upg. Blacksmith", nullptr, "Upg. Archery Range", nullptr, "Upg. Foundry", "Upg. Pyramid" } },
        { nullptr, { "Upg. Armory", "Upg. Adobe", "Upg. Stonehenge", "Upg. Maze", nullptr, "Upg. Mansion" } },
        { nullptr, { "Upg. Jousting Arena", "Upg. Bridge", nullptr, nullptr, "Upg. Ivory Tower", "Upg. Mausoleum" } },
        { nullptr, { "Upg. Cathedral", nullptr, nullptr, "Red Tower", "Upg. Cloud Castle", nullptr } },
        { nullptr, { nullptr, nullptr, nullptr, "Black Tower", nullptr, nullptr } },
    } };

    // Named once because the five guild levels, bits 14 to 18, each need a row of their own but
    // show the same sentence.
    constexpr const char * mageGuildDescription = "The Mage Guild allows heroes to learn spells and replenish their spell points.";

    // Dwellings and their upgrades have no description: the screens describe the creature.
    constexpr std::array<BuildingTexts, 20> buildingDescriptions{ {
        { "The Thieves' Guild provides information on enemy players. Thieves' Guilds can also provide scouting information on enemy towns. Additional Guilds provide more information.", noRaceTexts },
        { "The Tavern increases morale for troops defending the castle.", noRaceTexts },
        { "The Shipyard allows ships to be built.", noRaceTexts },
        { "The Well increases the growth rate of all dwellings by %{count} creatures per week.", noRaceTexts },
        { "The Statue increases your town's income by %{count} per day.", noRaceTexts },
        { "The Left Turret provides extra firepower during castle combat.", noRaceTexts },
        { "The Right Turret provides extra firepower during castle combat.", noRaceTexts },
        { "The Marketplace can be used to convert one type of resource into another. The more marketplaces you control, the better the exchange rate.", noRaceTexts },
        { nullptr, { "The Farm increases production of Peasants by %{count} per week.", "The Garbage Heap increases production of Goblins by %{count} per week.", "The Crystal Garden increases production of Sprites by %{count} per week.", "The Waterfall increases production of Centaurs by %{count} per week.", "The Orchard increases production of Halflings by %{count} per week.", "The Skull Pile increases production of Skeletons by %{count} per week." } },
        { "The Moat slows attacking units. Any unit entering the moat must end its turn there and becomes more vulnerable to attack.", noRaceTexts },
        { nullptr, { "The Fortifications increase the toughness of the walls, increasing the number of turns it takes to knock them down.", "The Coliseum provides inspiring spectacles to defending troops, raising their morale by two during combat.", "The Rainbow increases the luck of the defending units by two.", "The Dungeon increases the income of the town by %{count} / day.", "The Library increases the number of spells in the Guild by one for each level of the guild.", "The Storm adds +2 to the power of spells of a defending spell caster." } },
        { "The Castle improves town defense and increases income to %{count} gold per day.", noRaceTexts },
        { "The Captain's Quarters provides a captain to assist in the castle's defense when no hero is present.", noRaceTexts },
        { "The Shrine increases the necromancy skill of all your necromancers by 10 percent.", noRaceTexts },
        { mageGuildDescription, noRaceTexts },
        { mageGuildDescription, noRaceTexts },
        { mageGuildDescription, noRaceTexts },
        { mageGuildDescription, noRaceTexts },
        { mageGuildDescription, noRaceTexts },
        { "The Tent provides workers to build a castle, provided the materials and the gold are available.", noRaceTexts },
    } };

    // Click rectangles of one building in the six towns, with the same race columns as the text
    // tables, each as x, y, width and height. Four zeros mark a building without a place in that
    // town, such as the Tavern for the Necromancer or the Shrine for the other five.
    struct BuildingArea
    {
        // Labels the row for the reader. The lookup goes by row index and does not compare this
        // value, so swapping two rows would swap their click areas without any error.
        building_t building;
        std::array<norvane::RectBase2D<int, int>, 6> race;
    };

    // One row per building bit up to dwelling 6; upgrades use the area of their dwelling.
    constexpr std::array<BuildingArea, 26> buildingAreas{ {
        { BUILD_THIEVESGUILD, { { { 0, 130, 53, 63 }, { 466, 94, 87, 47 }, { 423, 167, 87, 50 }, { 520, 103, 64, 54 }, { 505, 50, 51, 49 }, { 275, 124, 62, 77 } } } },
        { BUILD_TAVERN, { { { 345, 114, 83, 62 }, { 0, 161, 136, 90 }, { 490, 141, 148, 91 }, { 476, 96, 82, 55 }, { 0, 149, 118, 76 }, { 0, 0, 0, 0 } } } },
        { BUILD_SHIPYARD, { { { 531, 211, 108, 45 }, { 505, 199, 134, 56 }, { 0, 208, 178, 48 }, { 517, 200, 122, 56 }, { 0, 206, 206, 49 }, { 500, 220, 139, 36 } } } },
        { BUILD_WELL, { { { 188, 214, 39, 42 }, { 268, 189, 50, 58 }, { 335, 205, 45, 29 }, { 342, 205, 67, 42 }, { 249, 139, 28, 33 }, { 215, 213, 29, 39 } } } },
        { BUILD_STATUE, { { { 478, 193, 46, 63 }, { 463, 154, 38, 81 }, { 152, 163, 28, 65 }, { 478, 161, 37, 63 }, { 464, 45, 24, 72 }, { 365, 154, 41, 93 } } } },
        { BUILD_LEFTTURRET, { { { 7, 33, 0, 0 }, { 5, 50, 0, 0 }, { 98, 99, 0, 0 }, { 311, 84, 0, 0 }, { 30, 17, 0, 0 }, { 330, 47, 0, 0 } } } },
        { BUILD_RIGHTTURRET, { { { 134, 37, 0, 0 }, { 118, 45, 0, 0 }, { 151, 98, 0, 0 }, { 359, 83, 0, 0 }, { 127, 17, 0, 0 }, { 360, 46, 0, 0 } } } },
        { BUILD_MARKETPLACE, { { { 219, 138, 120, 30 }, { 217, 166, 67, 43 }, { 404, 122, 69, 45 }, { 386, 171, 71, 40 }, { 255, 163, 108, 53 }, { 412, 193, 98, 61 } } } },
        { BUILD_WEL2, { { { 241, 102, 141, 24 }, { 240, 106, 73, 34 }, { 131, 185, 71, 53 }, { 60, 32, 63, 186 }, { 237, 208, 137, 39 }, { 263, 181, 90, 65 } } } },
        { BUILD_MOAT, { { { 0, 146, 311, 30 }, { 115, 138, 182, 42 }, { 0, 171, 272, 23 }, { 211, 166, 301, 21 }, { 0, 90, 223, 14 }, { 258, 171, 193, 19 } } } },
        { BUILD_SPEC, { { { 0, 78, 251, 22 }, { 210, 80, 197, 61 }, { 152, 0, 236, 84 }, { 0, 160, 59, 95 }, { 297, 95, 109, 78 }, { 0, 0, 640, 63 } } } },
        { BUILD_CASTLE, { { { 0, 49, 286, 116 }, { 0, 0, 214, 175 }, { 0, 0, 201, 179 }, { 241, 18, 181, 150 }, { 0, 0, 200, 99 }, { 289, 10, 134, 164 } } } },
        { BUILD_CAPTAIN, { { { 293, 107, 59, 35 }, { 206, 99, 46, 42 }, { 223, 122, 37, 52 }, { 418, 83, 53, 84 }, { 210, 52, 28, 35 }, { 441, 77, 22, 99 } } } },
        { BUILD_SHRINE, { { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 455, 39, 51, 103 } } } },
        { BUILD_MAGEGUILD1, { { { 397, 150, 84, 32 }, { 348, 118, 50, 25 }, { 280, 21, 60, 143 }, { 590, 135, 49, 35 }, { 585, 73, 54, 48 }, { 565, 131, 73, 74 } } } },
        { BUILD_MAGEGUILD2, { { { 397, 128, 84, 54 }, { 348, 94, 50, 49 }, { 280, 0, 60, 164 }, { 590, 108, 49, 60 }, { 585, 69, 54, 50 }, { 568, 102, 62, 104 } } } },
        { BUILD_MAGEGUILD3, { { { 397, 105, 84, 77 }, { 348, 72, 50, 72 }, { 280, 0, 60, 164 }, { 590, 77, 49, 90 }, { 585, 44, 54, 78 }, { 570, 79, 56, 130 } } } },
        { BUILD_MAGEGUILD4, { { { 397, 85, 84, 97 }, { 348, 48, 50, 96 }, { 280, 0, 60, 164 }, { 590, 45, 49, 125 }, { 585, 20, 54, 102 }, { 570, 61, 60, 146 } } } },
        { BUILD_MAGEGUILD5, { { { 397, 55, 84, 127 }, { 348, 20, 50, 124 }, { 280, 0, 60, 164 }, { 590, 14, 49, 155 }, { 585, 0, 54, 122 }, { 570, 45, 61, 162 } } } },
        { BUILD_TENT, { { { 69, 108, 67, 55 }, { 44, 109, 87, 52 }, { 104, 130, 59, 42 }, { 298, 135, 72, 31 }, { 58, 60, 49, 42 }, { 333, 115, 47, 70 } } } },
        { DWELLING_MONSTER1, { { { 192, 163, 69, 52 }, { 290, 138, 58, 45 }, { 472, 59, 111, 92 }, { 0, 64, 48, 50 }, { 467, 181, 38, 30 }, { 396, 177, 71, 35 } } } },
        { DWELLING_MONSTER2, { { { 135, 149, 73, 32 }, { 145, 195, 76, 52 }, { 338, 146, 93, 61 }, { 237, 168, 78, 79 }, { 231, 68, 192, 36 }, { 110, 174, 141, 45 } } } },
        { DWELLING_MONSTER3, { { { 240, 166, 91, 66 }, { 557, 48, 83, 83 }, { 51, 164, 106, 40 }, { 492, 50, 53, 39 }, { 152, 130, 96, 60 }, { 0, 28, 241, 142 } } } },
        { DWELLING_MONSTER4, { { { 323, 174, 132, 73 }, { 496, 136, 138, 64 }, { 198, 178, 143, 71 }, { 139, 163, 190, 83 }, { 593, 184, 46, 31 }, { 0, 107, 140, 129 } } } },
        { DWELLING_MONSTER5, { { { 0, 176, 152, 79 }, { 318, 174, 131, 54 }, { 263, 226, 296, 30 }, { 82, 92, 178, 68 }, { 411, 0, 49, 167 }, { 221, 127, 66, 84 } } } },
        { DWELLING_MONSTER6, { { { 445, 50, 194, 157 }, { 407, 0, 113, 106 }, { 179, 0, 84, 119 }, { 92, 0, 64, 255 }, { 160, 0, 178, 67 }, { 464, 72, 105, 124 } } } },
    } };
    // clang-format on

    const char * translatedBuildingText( const BuildingTexts & texts, const int race )
    {
        // Shared text is tried before the race is looked at, so the Well has a name even for a
        // race value without a column.
        if ( texts.common != nullptr ) {
            return Translation::gettext( texts.common );
        }
        const int column = Race::TableColumn( race );
        // A negative column means a race outside the six and must be caught before it is used as
        // an index. A null cell means no text for this race: bit 27 is null for the Barbarian,
        // while bit 8 for the Wizard, column 4, is the Orchard.
        if ( column < 0 || texts.race[column] == nullptr ) {
            return nullptr;
        }
        return Translation::gettext( texts.race[column] );
    }
} // namespace

// The table has 32 rows, one for each possible bit, so any position that is not negative is in
// range. If a row were left out, the later ones would move down and the last would be filled with
// nulls, without a compile error.
const char * norvane::getBuildingName( const int race, const building_t building )
{
    // Tested before the bit search: value 0 has no set bit and would otherwise come back as null,
    // not as an empty string.
    if ( building == BUILD_NOTHING ) {
        return "";
    }
    const int position = buildingBitPosition( building );
    if ( position < 0 ) {
        return nullptr;
    }
    return translatedBuildingText( buildingNames[position], race );
}

const char * norvane::getBuildingDescription( const int race, const building_t building )
{
    if ( building == BUILD_NOTHING ) {
        return "";
    }
    const int position = buildingBitPosition( building );
    // The table ends with the Tent, bit 19, so dwellings and upgrades, bits 20 to 31, give null
    // for every race. The sign is tested first, so the cast only sees values from 0 up.
    if ( position < 0 || static_cast<size_t>( position ) >= buildingDescriptions.size() ) {
        return nullptr;
    }
    return translatedBuildingText( buildingDescriptions[position], race );
}

// Folds 32 possible bits into 26 rows. BUILD_NOTHING needs no test of its own, as it has no bit
// position and leaves with the same empty result as an unknown race. Whether the race has the
// building is not checked: the third upgrade for the Barbarian still gives the rectangle of his
// dwelling 3.
norvane::RectBase2D<int, int> norvane::getCastleBuildingArea( const int race, const building_t building )
{
    const int column = Race::TableColumn( race );
    int position = buildingBitPosition( building );
    if ( column < 0 || position < 0 ) {
        return {};
    }
    // Upgrades 2 to 6 are bits 26 to 30 and the second upgrade of dwelling 6 bit 31;
    // each takes the area of its dwelling (bits 21 to 25).
    if ( position == 31 ) {
        // Must come before the general case, since 31 - 5 is 26, one past the last row. For the
        // Warlock, bits 25, 30 and 31 thus all give the same rectangle.
        position = 25;
    }
    else if ( position >= 26 ) {
        // Five upgrades line up with five dwellings in the same order, so one subtraction is
        // enough: upgrade 4 is bit 28 and becomes row 23, dwelling 4, for the Knight the rectangle
        // at 323, 174. Bits 0 to 25 are already row numbers.
        position -= 5;
    }
    return buildingAreas[position].race[column];
}

// Takes no account of what is built, so a caller that paints only standing buildings has to pick
// them out itself. In all six lists the tent comes before the castle, the castle before the
// turrets and the moat, and an upgrade directly after its dwelling, so that the later state covers
// the earlier one. Keep these pairs in order when moving an entry.
std::vector<building_t> norvane::getBuildingDrawingPriorities( const int race, const GameVersion version )
{
    std::vector<building_t> order;
    // One slot for each possible bit. The longest list, the Knight's, has 30 entries, so appending
    // does not reallocate.
    order.reserve( 32 );

    // Appends to the present end of the captured vector, so the place of the call within a race's
    // case decides how deep the guild lies in the scene. The levels run from 1 to 5 so that a
    // higher one is painted over the lower ones.
    const auto appendGuilds = [&order]() {
        order.insert( order.end(), { BUILD_MAGEGUILD1, BUILD_MAGEGUILD2, BUILD_MAGEGUILD3, BUILD_MAGEGUILD4, BUILD_MAGEGUILD5 } );
    };

    // clang-format off
    switch ( race ) {
    // The guild has to come before dwelling 6, the Cathedral: its area reaches x 481 and the
    // Cathedral's begins at 445, so the two overlap and the Cathedral lies in front.
    case Race::KNIGHT:
        order.insert( order.end(), { BUILD_TENT, BUILD_WEL2, BUILD_CASTLE, BUILD_SPEC, BUILD_CAPTAIN, BUILD_LEFTTURRET, BUILD_RIGHTTURRET, BUILD_MOAT,
                                     BUILD_MARKETPLACE, DWELLING_MONSTER2, DWELLING_UPGRADE2, BUILD_THIEVESGUILD, BUILD_TAVERN } );
        appendGuilds();
        order.insert( order.end(), { DWELLING_MONSTER5, DWELLING_UPGRADE5, DWELLING_MONSTER6, DWELLING_UPGRADE6, DWELLING_MONSTER1, DWELLING_MONSTER3,
                                     DWELLING_UPGRADE3, DWELLING_MONSTER4, DWELLING_UPGRADE4, BUILD_WELL, BUILD_SHIPYARD, BUILD_STATUE } );
        break;
    case Race::BARBARIAN:
        order.insert( order.end(), { BUILD_SPEC, BUILD_WEL2, DWELLING_MONSTER6 } );
        appendGuilds();
        order.insert( order.end(), { BUILD_CAPTAIN, BUILD_TENT, BUILD_CASTLE, BUILD_LEFTTURRET, BUILD_RIGHTTURRET, BUILD_MOAT, DWELLING_MONSTER3,
                                     BUILD_THIEVESGUILD, DWELLING_MONSTER1, BUILD_MARKETPLACE, DWELLING_MONSTER2, DWELLING_UPGRADE2, BUILD_TAVERN,
                                     DWELLING_MONSTER4, DWELLING_UPGRADE4, DWELLING_MONSTER5, DWELLING_UPGRADE5, BUILD_WELL, BUILD_STATUE, BUILD_SHIPYARD } );
        break;
    case Race::SORCERESS:
        order.insert( order.end(), { BUILD_SPEC, DWELLING_MONSTER6 } );
        appendGuilds();
        order.insert( order.end(), { BUILD_CAPTAIN, BUILD_TENT, BUILD_CASTLE, BUILD_LEFTTURRET, BUILD_RIGHTTURRET, BUILD_MOAT, DWELLING_MONSTER3,
                                     DWELLING_UPGRADE3, BUILD_SHIPYARD, BUILD_MARKETPLACE, DWELLING_MONSTER2, DWELLING_UPGRADE2, BUILD_THIEVESGUILD,
                                     DWELLING_MONSTER1, BUILD_TAVERN, BUILD_STATUE, BUILD_WEL2, DWELLING_MONSTER4, DWELLING_UPGRADE4, BUILD_WELL,
                                     DWELLING_MONSTER5 } );
        break;
    // The one list with DWELLING_UPGRADE7. The three stages of dwelling 6 follow each other, so
    // the latest ends on top.
    case Race::WARLOCK:
        order.insert( order.end(), { DWELLING_MONSTER5, DWELLING_MONSTER3, BUILD_TENT, BUILD_CASTLE, BUILD_LEFTTURRET, BUILD_RIGHTTURRET, BUILD_MOAT,
                                     BUILD_CAPTAIN, BUILD_SHIPYARD } );
        appendGuilds();
        order.insert( order.end(), { BUILD_TAVERN, BUILD_THIEVESGUILD, BUILD_MARKETPLACE, BUILD_STATUE, DWELLING_MONSTER1, BUILD_WEL2, BUILD_SPEC,
                                     DWELLING_MONSTER4, DWELLING_UPGRADE4, DWELLING_MONSTER2, DWELLING_MONSTER6, DWELLING_UPGRADE6, DWELLING_UPGRADE7,
                                     BUILD_WELL } );
        break;
    case Race::WIZARD:
        order.insert( order.end(), { DWELLING_MONSTER6, DWELLING_UPGRADE6, BUILD_TENT, BUILD_CASTLE, BUILD_LEFTTURRET, BUILD_RIGHTTURRET, BUILD_MOAT,
                                     BUILD_CAPTAIN, DWELLING_MONSTER2, BUILD_THIEVESGUILD, BUILD_TAVERN, BUILD_SHIPYARD, BUILD_WELL, DWELLING_MONSTER3,
                                     DWELLING_UPGRADE3, DWELLING_MONSTER5, DWELLING_UPGRADE5 } );
        appendGuilds();
        order.insert( order.end(), { BUILD_SPEC, BUILD_STATUE, DWELLING_MONSTER1, DWELLING_MONSTER4, BUILD_MARKETPLACE, BUILD_WEL2 } );
        break;
    case Race::NECROMANCER:
        // The Storm's area is a strip 640 wide along the top of the view, so it goes first, behind
        // everything else.
        order.push_back( BUILD_SPEC );
        // The shrine exists only on expansion maps.
        if ( version == GameVersion::BRANNOCK ) {
            // Added on its own because a braced list cannot skip an element. It stays right behind
            // the Storm, so the rest of the town is painted over it.
            order.push_back( BUILD_SHRINE );
        }
        order.insert( order.end(), { BUILD_TENT, BUILD_CASTLE, BUILD_LEFTTURRET, BUILD_RIGHTTURRET, BUILD_MOAT, BUILD_CAPTAIN, DWELLING_MONSTER6,
                                     DWELLING_MONSTER1, BUILD_THIEVESGUILD, DWELLING_MONSTER3, DWELLING_UPGRADE3, DWELLING_MONSTER5, DWELLING_UPGRADE5,
                                     DWELLING_MONSTER2, DWELLING_UPGRADE2, DWELLING_MONSTER4, DWELLING_UPGRADE4 } );
        appendGuilds();
        order.insert( order.end(), { BUILD_SHIPYARD, BUILD_WEL2, BUILD_MARKETPLACE, BUILD_STATUE, BUILD_WELL } );
        break;
    default:
        break;
    }
    // clang-format on
    return order;
}
