/*
 * Classifies the object codes and tileset bytes of map tiles: it supplies a code's display name,
 * the sprite sheet behind a byte, the sides from which an object is entered, and membership in
 * groups such as dwellings or pickups. Names and sheets come from constant tables indexed
 * directly, while the groups are switch statements whose default covers the codes not listed. Most
 * groups list the action form of an object, numbered 128 or above, so a non-action code has to
 * pass through getBaseActionObjectType before they recognise it. No state is kept here, but a few
 * answers read the current Settings and can change when an option does.
 */
#include "mp2.h"

#include <iterator>

#include "direction.h"
#include "icn.h"
#include "identifier_table.h"
#include "settings.h"
#include "translations.h"

namespace {
    // One row of the name table. StringObject tests translated first, then plural, so plural has
    // no effect in a row whose text is not translated.
    struct ObjectName
    {
        // Must equal the row's position, because the lookup goes by position. In the unnamed rows
        // the two hex digits of the text repeat it: 24 goes with OBJ_UNKNW_18.
        int id;
        // For translated rows this English text is also the key handed to gettext or ngettext, so
        // rewording it here without updating the translations breaks the match between the two.
        const char * name;
        // Only for objects whose name changes with their count.
        const char * plural;
        // The texts of unnamed codes are made up and are never translated.
        bool translated;
    };

    // clang-format off
    constexpr ObjectName objectNames[] = {
        { MP2::OBJ_NONE, "No object", nullptr, true },
        { MP2::OBJ_NON_ACTION_ALCHEMIST_LAB, "Alchemist Lab", nullptr, true },
        { 2, "OBJ_UNKNW_02", nullptr, false },
        { 3, "OBJ_UNKNW_03", nullptr, false },
        { MP2::OBJ_NON_ACTION_SKELETON, "Skeleton", nullptr, true },
        { MP2::OBJ_NON_ACTION_DAEMON_CAVE, "Daemon Cave", nullptr, true },
        { 6, "OBJ_UNKNW_06", nullptr, false },
        { MP2::OBJ_NON_ACTION_FAERIE_RING, "Faerie Ring", nullptr, true },
        { 8, "OBJ_UNKNW_08", nullptr, false },
        { 9, "OBJ_UNKNW_09", nullptr, false },
        { MP2::OBJ_NON_ACTION_GAZEBO, "Gazebo", nullptr, true },
        { 11, "OBJ_UNKNW_0B", nullptr, false },
        { MP2::OBJ_NON_ACTION_GRAVEYARD, "Graveyard", nullptr, true },
        { MP2::OBJ_NON_ACTION_ARCHERS_HOUSE, "Archer's House", nullptr, true },
        { 14, "OBJ_UNKNW_0E", nullptr, false },
        { MP2::OBJ_NON_ACTION_DWARF_COTTAGE, "Dwarf Cottage", nullptr, true },
        { MP2::OBJ_NON_ACTION_PEASANT_HUT, "Peasant Hut", nullptr, true },
        { 17, "OBJ_UNKNW_11", nullptr, false },
        { 18, "OBJ_UNKNW_12", nullptr, false },
        { 19, "OBJ_UNKNW_13", nullptr, false },
        { MP2::OBJ_NON_ACTION_DRAGON_CITY, "Dragon City", nullptr, true },
        { MP2::OBJ_NON_ACTION_LIGHTHOUSE, "Lighthouse", nullptr, true },
        { MP2::OBJ_NON_ACTION_WATER_WHEEL, "Water Wheel", "Water Wheels", true },
        { MP2::OBJ_NON_ACTION_MINES, "Mines", nullptr, true },
        { 24, "OBJ_UNKNW_18", nullptr, false },
        { MP2::OBJ_NON_ACTION_OBELISK, "Obelisk", nullptr, true },
        { MP2::OBJ_NON_ACTION_OASIS, "Oasis", nullptr, true },
        { 27, "OBJ_UNKNW_1B", nullptr, false },
        { MP2::OBJ_COAST, "Beach", nullptr, true },
        { MP2::OBJ_NON_ACTION_SAWMILL, "Sawmill", nullptr, true },
        { MP2::OBJ_NON_ACTION_ORACLE, "Oracle", nullptr, true },
        { 31, "OBJ_UNKNW_1F", nullptr, false },
        { MP2::OBJ_NON_ACTION_SHIPWRECK, "Shipwreck", nullptr, true },
        { 33, "OBJ_UNKNW_21", nullptr, false },
        { MP2::OBJ_NON_ACTION_DESERT_TENT, "Desert Tent", nullptr, true },
        { MP2::OBJ_NON_ACTION_CASTLE, "Castle", nullptr, true },
        { MP2::OBJ_NON_ACTION_STONE_LITHS, "Stone Liths", nullptr, true },
        { MP2::OBJ_NON_ACTION_WAGON_CAMP, "Wagon Camp", nullptr, true },
        { 38, "OBJ_UNKNW_26", nullptr, false },
        { 39, "OBJ_UNKNW_27", nullptr, false },
        { MP2::OBJ_NON_ACTION_WINDMILL, "Windmill", "Windmills", true },
        { 41, "OBJ_UNKNW_29", nullptr, false },
        { 42, "OBJ_UNKNW_2A", nullptr, false },
        { 43, "OBJ_UNKNW_2B", nullptr, false },
        { 44, "OBJ_UNKNW_2C", nullptr, false },
        { 45, "OBJ_UNKNW_2D", nullptr, false },
        { 46, "OBJ_UNKNW_2E", nullptr, false },
        { 47, "OBJ_UNKNW_2F", nullptr, false },
        { MP2::OBJ_NON_ACTION_RANDOM_TOWN, "Random Town", nullptr, true },
        { MP2::OBJ_NON_ACTION_RANDOM_CASTLE, "Random Castle", nullptr, true },
        { 50, "OBJ_UNKNW_32", nullptr, false },
        { 51, "OBJ_UNKNW_33", nullptr, false },
        { 52, "OBJ_UNKNW_34", nullptr, false },
        { 53, "OBJ_UNKNW_35", nullptr, false },
        { 54, "OBJ_UNKNW_36", nullptr, false },
        { 55, "OBJ_UNKNW_37", nullptr, false },
        { MP2::OBJ_NOTHING_SPECIAL, "Nothing Special", nullptr, true },
        { MP2::OBJ_NOTHING_SPECIAL2, "Nothing Special", nullptr, true },
        { MP2::OBJ_NON_ACTION_WATCH_TOWER, "Watch Tower", nullptr, true },
        { MP2::OBJ_NON_ACTION_TREE_HOUSE, "Tree House", nullptr, true },
        { MP2::OBJ_NON_ACTION_TREE_CITY, "Tree City", nullptr, true },
        { MP2::OBJ_NON_ACTION_RUINS, "Ruins", nullptr, true },
        { MP2::OBJ_NON_ACTION_FORT, "Fort", nullptr, true },
        { MP2::OBJ_NON_ACTION_TRADING_POST, "Trading Post", nullptr, true },
        { MP2::OBJ_NON_ACTION_ABANDONED_MINE, "Abandoned Mine", nullptr, true },
        { 65, "OBJ_UNKNW_41", nullptr, false },
        { 66, "OBJ_UNKNW_42", nullptr, false },
        { 67, "OBJ_UNKNW_43", nullptr, false },
        { MP2::OBJ_NON_ACTION_TREE_OF_KNOWLEDGE, "Tree of Knowledge", nullptr, true },
        { MP2::OBJ_NON_ACTION_WITCH_DOCTORS_HUT, "Witch Doctor's Hut", nullptr, true },
        { MP2::OBJ_NON_ACTION_TEMPLE, "Temple", nullptr, true },
        { MP2::OBJ_NON_ACTION_HILL_FORT, "Hill Fort", nullptr, true },
        { MP2::OBJ_NON_ACTION_HALFLING_HOLE, "Halfling Hole", nullptr, true },
        { MP2::OBJ_NON_ACTION_MERCENARY_CAMP, "Mercenary Camp", nullptr, true },
        { 74, "OBJ_UNKNW_4A", nullptr, false },
        { 75, "OBJ_UNKNW_4B", nullptr, false },
        { MP2::OBJ_NON_ACTION_PYRAMID, "Pyramid", nullptr, true },
        { MP2::OBJ_NON_ACTION_CITY_OF_THE_DEAD, "City of the Dead", nullptr, true },
        { MP2::OBJ_NON_ACTION_EXCAVATION, "Excavation", nullptr, true },
        { MP2::OBJ_NON_ACTION_SPHINX, "Sphinx", nullptr, true },
        { 80, "OBJ_UNKNW_50", nullptr, false },
        { MP2::OBJ_TAR_PIT, "Tar Pit", nullptr, true },
        { MP2::OBJ_NON_ACTION_ARTESIAN_SPRING, "Artesian Spring", nullptr, true },
        { MP2::OBJ_NON_ACTION_TROLL_BRIDGE, "Troll Bridge", nullptr, true },
        { MP2::OBJ_NON_ACTION_WATERING_HOLE, "Watering Hole", nullptr, true },
        { MP2::OBJ_NON_ACTION_WITCHS_HUT, "Witch's Hut", nullptr, true },
        { MP2::OBJ_NON_ACTION_XANADU, "Xanadu", nullptr, true },
        { MP2::OBJ_NON_ACTION_CAVE, "Cave", nullptr, true },
        { 88, "OBJ_UNKNW_58", nullptr, false },
        { MP2::OBJ_NON_ACTION_MAGELLANS_MAPS, "Magellan's Maps", nullptr, true },
        { 90, "OBJ_UNKNW_5A", nullptr, false },
        { MP2::OBJ_NON_ACTION_DERELICT_SHIP, "Derelict Ship", nullptr, true },
        { 92, "OBJ_UNKNW_5C", nullptr, false },
        { 93, "OBJ_UNKNW_5D", nullptr, false },
        { MP2::OBJ_NON_ACTION_MAGIC_WELL, "Magic Well", nullptr, true },
        { 95, "OBJ_UNKNW_5F", nullptr, false },
        { MP2::OBJ_NON_ACTION_OBSERVATION_TOWER, "Observation Tower", nullptr, true },
        { MP2::OBJ_NON_ACTION_FREEMANS_FOUNDRY, "Freeman's Foundry", nullptr, true },
        { 98, "OBJ_UNKNW_62", nullptr, false },
        { MP2::OBJ_TREES, "Trees", nullptr, true },
        { MP2::OBJ_MOUNTAINS, "Mountains", nullptr, true },
        { MP2::OBJ_VOLCANO, "Volcano", nullptr, true },
        { MP2::OBJ_FLOWERS, "Flowers", nullptr, true },
        { MP2::OBJ_ROCK, "Rock", nullptr, true },
        { MP2::OBJ_WATER_LAKE, "Water Lake", nullptr, true },
        { MP2::OBJ_MANDRAKE, "Mandrake", nullptr, true },
        { MP2::OBJ_DEAD_TREE, "Dead Tree", nullptr, true },
        { MP2::OBJ_STUMP, "Stump", nullptr, true },
        { MP2::OBJ_CRATER, "Crater", nullptr, true },
        { MP2::OBJ_CACTUS, "Cactus", nullptr, true },
        { MP2::OBJ_MOUND, "Mound", nullptr, true },
        { MP2::OBJ_DUNE, "Dune", nullptr, true },
        { MP2::OBJ_LAVA_POOL, "Lava Pool", nullptr, true },
        { MP2::OBJ_SHRUB, "Shrub", nullptr, true },
        { MP2::OBJ_NON_ACTION_ARENA, "Arena", nullptr, true },
        { MP2::OBJ_NON_ACTION_BARROW_MOUNDS, "Barrow Mounds", nullptr, true },
        { MP2::OBJ_NON_ACTION_MERMAID, "Mermaid", nullptr, true },
        { MP2::OBJ_NON_ACTION_SIRENS, "Sirens", nullptr, true },
        { MP2::OBJ_NON_ACTION_HUT_OF_THE_MAGI, "Hut of the Magi", nullptr, true },
        { MP2::OBJ_NON_ACTION_EYE_OF_THE_MAGI, "Eye of the Magi", nullptr, true },
        { MP2::OBJ_NON_ACTION_TRAVELLERS_TENT, "Traveller's Tent", nullptr, true },
        { 121, "OBJ_UNKNW_79", nullptr, false },
        { 122, "OBJ_UNKNW_7A", nullptr, false },
        { MP2::OBJ_NON_ACTION_JAIL, "Jail", nullptr, true },
        { MP2::OBJ_NON_ACTION_FIRE_SUMMONING_ALTAR, "Fire Summoning Altar", nullptr, true },
        { MP2::OBJ_NON_ACTION_AIR_SUMMONING_ALTAR, "Air Summoning Altar", nullptr, true },
        { MP2::OBJ_NON_ACTION_EARTH_SUMMONING_ALTAR, "Earth Summoning Altar", nullptr, true },
        { MP2::OBJ_NON_ACTION_WATER_SUMMONING_ALTAR, "Water Summoning Altar", nullptr, true },
        { MP2::OBJ_SEA_CHEST, "Sea Chest", nullptr, true },
        { MP2::OBJ_ALCHEMIST_LAB, "Alchemist Lab", nullptr, true },
        { MP2::OBJ_SIGN, "Sign", nullptr, true },
        { MP2::OBJ_BUOY, "Buoy", nullptr, true },
        { MP2::OBJ_SKELETON, "Skeleton", nullptr, true },
        { MP2::OBJ_DAEMON_CAVE, "Daemon Cave", nullptr, true },
        { MP2::OBJ_TREASURE_CHEST, "Treasure Chest", nullptr, true },
        { MP2::OBJ_FAERIE_RING, "Faerie Ring", nullptr, true },
        { MP2::OBJ_CAMPFIRE, "Campfire", nullptr, true },
        { MP2::OBJ_FOUNTAIN, "Fountain", nullptr, true },
        { MP2::OBJ_GAZEBO, "Gazebo", nullptr, true },
        { MP2::OBJ_GENIE_LAMP, "Genie Lamp", nullptr, true },
        { MP2::OBJ_GRAVEYARD, "Graveyard", nullptr, true },
        { MP2::OBJ_ARCHERS_HOUSE, "Archer's House", nullptr, true },
        { MP2::OBJ_GOBLIN_HUT, "Goblin Hut", nullptr, true },
        { MP2::OBJ_DWARF_COTTAGE, "Dwarf Cottage", nullptr, true },
        { MP2::OBJ_PEASANT_HUT, "Peasant Hut", nullptr, true },
        { 145, "OBJ_UNKNW_91", nullptr, false },
        { 146, "OBJ_UNKNW_92", nullptr, false },
        { MP2::OBJ_EVENT, "Event", nullptr, true },
        { MP2::OBJ_DRAGON_CITY, "Dragon City", nullptr, true },
        { MP2::OBJ_LIGHTHOUSE, "Lighthouse", nullptr, true },
        { MP2::OBJ_WATER_WHEEL, "Water Wheel", "Water Wheels", true },
        { MP2::OBJ_MINES, "Mines", nullptr, true },
        { MP2::OBJ_MONSTER, "Monster", nullptr, true },
        { MP2::OBJ_OBELISK, "Obelisk", nullptr, true },
        { MP2::OBJ_OASIS, "Oasis", nullptr, true },
        { MP2::OBJ_RESOURCE, "Resource", nullptr, true },
        { 156, "OBJ_UNKNW_9C", nullptr, false },
        { MP2::OBJ_SAWMILL, "Sawmill", nullptr, true },
        { MP2::OBJ_ORACLE, "Oracle", nullptr, true },
        { MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE, "Shrine of the First Circle", nullptr, true },
        { MP2::OBJ_SHIPWRECK, "Shipwreck", nullptr, true },
        { 161, "OBJ_UNKNW_A1", nullptr, false },
        { MP2::OBJ_DESERT_TENT, "Desert Tent", nullptr, true },
        { MP2::OBJ_CASTLE, "Castle", nullptr, true },
        { MP2::OBJ_STONE_LITHS, "Stone Liths", nullptr, true },
        { MP2::OBJ_WAGON_CAMP, "Wagon Camp", nullptr, true },
        { 166, "OBJ_UNKNW_A6", nullptr, false },
        { MP2::OBJ_WHIRLPOOL, "Whirlpool", nullptr, true },
        { MP2::OBJ_WINDMILL, "Windmill", "Windmills", true },
        { MP2::OBJ_ARTIFACT, "Artifact", nullptr, true },
        { 170, "OBJ_UNKNW_AA", nullptr, false },
        { MP2::OBJ_BOAT, "Boat", nullptr, true },
        { MP2::OBJ_RANDOM_ULTIMATE_ARTIFACT, "Random Ultimate Artifact", nullptr, true },
        { MP2::OBJ_RANDOM_ARTIFACT, "Random Artifact", nullptr, true },
        { MP2::OBJ_RANDOM_RESOURCE, "Random Resource", nullptr, true },
        { MP2::OBJ_RANDOM_MONSTER, "Random Monster", nullptr, true },
        { MP2::OBJ_RANDOM_TOWN, "Random Town", nullptr, true },
        { MP2::OBJ_RANDOM_CASTLE, "Random Castle", nullptr, true },
        { 178, "OBJ_UNKNW_B2", nullptr, false },
        { MP2::OBJ_RANDOM_MONSTER_WEAK, "Random Monster - weak", nullptr, true },
        { MP2::OBJ_RANDOM_MONSTER_MEDIUM, "Random Monster - medium", nullptr, true },
        { MP2::OBJ_RANDOM_MONSTER_STRONG, "Random Monster - strong", nullptr, true },
        { MP2::OBJ_RANDOM_MONSTER_VERY_STRONG, "Random Monster - very strong", nullptr, true },
        { MP2::OBJ_HEROES, "Heroes", nullptr, true },
        { 184, "OBJ_UNKNW_B8", nullptr, false },
        { 185, "OBJ_UNKNW_B9", nullptr, false },
        { MP2::OBJ_WATCH_TOWER, "Watch Tower", nullptr, true },
        { MP2::OBJ_TREE_HOUSE, "Tree House", nullptr, true },
        { MP2::OBJ_TREE_CITY, "Tree City", nullptr, true },
        { MP2::OBJ_RUINS, "Ruins", nullptr, true },
        { MP2::OBJ_FORT, "Fort", nullptr, true },
        { MP2::OBJ_TRADING_POST, "Trading Post", nullptr, true },
        { MP2::OBJ_ABANDONED_MINE, "Abandoned Mine", nullptr, true },
        { MP2::OBJ_THATCHED_HUT, "Thatched Hut", nullptr, true },
        { MP2::OBJ_STANDING_STONES, "Standing Stones", nullptr, true },
        { MP2::OBJ_IDOL, "Idol", nullptr, true },
        { MP2::OBJ_TREE_OF_KNOWLEDGE, "Tree of Knowledge", nullptr, true },
        { MP2::OBJ_WITCH_DOCTORS_HUT, "Witch Doctor's Hut", nullptr, true },
        { MP2::OBJ_TEMPLE, "Temple", nullptr, true },
        { MP2::OBJ_HILL_FORT, "Hill Fort", nullptr, true },
        { MP2::OBJ_HALFLING_HOLE, "Halfling Hole", nullptr, true },
        { MP2::OBJ_MERCENARY_CAMP, "Mercenary Camp", nullptr, true },
        { MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE, "Shrine of the Second Circle", nullptr, true },
        { MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE, "Shrine of the Third Circle", nullptr, true },
        { MP2::OBJ_PYRAMID, "Pyramid", nullptr, true },
        { MP2::OBJ_CITY_OF_THE_DEAD, "City of the Dead", nullptr, true },
        { MP2::OBJ_EXCAVATION, "Excavation", nullptr, true },
        { MP2::OBJ_SPHINX, "Sphinx", nullptr, true },
        { MP2::OBJ_WAGON, "Wagon", nullptr, true },
        { 209, "OBJ_UNKNW_D1", nullptr, false },
        { MP2::OBJ_ARTESIAN_SPRING, "Artesian Spring", nullptr, true },
        { MP2::OBJ_TROLL_BRIDGE, "Troll Bridge", nullptr, true },
        { MP2::OBJ_WATERING_HOLE, "Watering Hole", nullptr, true },
        { MP2::OBJ_WITCHS_HUT, "Witch's Hut", nullptr, true },
        { MP2::OBJ_XANADU, "Xanadu", nullptr, true },
        { MP2::OBJ_CAVE, "Cave", nullptr, true },
        { MP2::OBJ_LEAN_TO, "Lean-To", nullptr, true },
        { MP2::OBJ_MAGELLANS_MAPS, "Magellan's Maps", nullptr, true },
        { MP2::OBJ_FLOTSAM, "Flotsam", nullptr, true },
        { MP2::OBJ_DERELICT_SHIP, "Derelict Ship", nullptr, true },
        { MP2::OBJ_SHIPWRECK_SURVIVOR, "Shipwreck Survivor", nullptr, true },
        { MP2::OBJ_BOTTLE, "Bottle", nullptr, true },
        { MP2::OBJ_MAGIC_WELL, "Magic Well", nullptr, true },
        { MP2::OBJ_MAGIC_GARDEN, "Magic Garden", "Magic Gardens", true },
        { MP2::OBJ_OBSERVATION_TOWER, "Observation Tower", nullptr, true },
        { MP2::OBJ_FREEMANS_FOUNDRY, "Freeman's Foundry", nullptr, true },
        { 226, "OBJ_UNKNW_E2", nullptr, false },
        { 227, "OBJ_UNKNW_E3", nullptr, false },
        { 228, "OBJ_UNKNW_E4", nullptr, false },
        { 229, "OBJ_UNKNW_E5", nullptr, false },
        { 230, "OBJ_UNKNW_E6", nullptr, false },
        { 231, "OBJ_UNKNW_E7", nullptr, false },
        { 232, "OBJ_UNKNW_E8", nullptr, false },
        { MP2::OBJ_REEFS, "Reefs", nullptr, true },
        { MP2::OBJ_NON_ACTION_ALCHEMISTS_TOWER, "Alchemist's Tower", nullptr, true },
        { MP2::OBJ_NON_ACTION_STABLES, "Stables", nullptr, true },
        { MP2::OBJ_MERMAID, "Mermaid", nullptr, true },
        { MP2::OBJ_SIRENS, "Sirens", nullptr, true },
        { MP2::OBJ_HUT_OF_THE_MAGI, "Hut of the Magi", nullptr, true },
        { MP2::OBJ_EYE_OF_THE_MAGI, "Eye of the Magi", nullptr, true },
        { MP2::OBJ_ALCHEMISTS_TOWER, "Alchemist's Tower", nullptr, true },
        { MP2::OBJ_STABLES, "Stables", nullptr, true },
        { MP2::OBJ_ARENA, "Arena", nullptr, true },
        { MP2::OBJ_BARROW_MOUNDS, "Barrow Mounds", nullptr, true },
        { MP2::OBJ_RANDOM_ARTIFACT_TREASURE, "Random Artifact - Treasure", nullptr, true },
        { MP2::OBJ_RANDOM_ARTIFACT_MINOR, "Random Artifact - Minor", nullptr, true },
        { MP2::OBJ_RANDOM_ARTIFACT_MAJOR, "Random Artifact - Major", nullptr, true },
        { MP2::OBJ_BARRIER, "Barrier", nullptr, true },
        { MP2::OBJ_TRAVELLERS_TENT, "Traveller's Tent", nullptr, true },
        { 249, "OBJ_UNKNW_F9", nullptr, false },
        { 250, "OBJ_UNKNW_FA", nullptr, false },
        { MP2::OBJ_JAIL, "Jail", nullptr, true },
        { MP2::OBJ_FIRE_SUMMONING_ALTAR, "Fire Summoning Altar", nullptr, true },
        { MP2::OBJ_AIR_SUMMONING_ALTAR, "Air Summoning Altar", nullptr, true },
        { MP2::OBJ_EARTH_SUMMONING_ALTAR, "Earth Summoning Altar", nullptr, true },
        { MP2::OBJ_WATER_SUMMONING_ALTAR, "Water Summoning Altar", nullptr, true },
    };
    // clang-format on

    static_assert( std::size( objectNames ) == 256 );
    // Order matters as much as the count: StringObject indexes the table by code and does not read
    // id, so if two rows were swapped, each code would show the other's name. To name an unnamed
    // code, replace its row in place instead of adding one; 256 rows cover the codes 0 to 255.
    static_assert( rowsFollowIds( objectNames ) );

    // The sheet of each sheet number (the tileset byte shifted right by 2). The last
    // three are the expansion's location sheets.
    // clang-format off
    constexpr int objectSheets[64] = {
        ICN::UNKNOWN, // 0
        ICN::UNKNOWN, // 1
        ICN::UNKNOWN, // 2
        ICN::UNKNOWN, // 3
        ICN::UNKNOWN, // 4
        ICN::UNKNOWN, // 5
        ICN::BOAT32, // 6
        ICN::UNKNOWN, // 7
        ICN::UNKNOWN, // 8
        ICN::UNKNOWN, // 9
        ICN::UNKNOWN, // 10
        ICN::OBJNARTI, // 11
        ICN::MONS32, // 12
        ICN::UNKNOWN, // 13
        ICN::FLAG32, // 14
        ICN::UNKNOWN, // 15
        ICN::UNKNOWN, // 16
        ICN::UNKNOWN, // 17
        ICN::UNKNOWN, // 18
        ICN::UNKNOWN, // 19
        ICN::UNKNOWN, // 20
        ICN::MINIHERO, // 21
        ICN::MTNSNOW, // 22
        ICN::MTNSWMP, // 23
        ICN::MTNLAVA, // 24
        ICN::MTNDSRT, // 25
        ICN::MTNDIRT, // 26
        ICN::MTNMULT, // 27
        ICN::UNKNOWN, // 28
        ICN::EXTRAOVR, // 29
        ICN::ROAD, // 30
        ICN::MTNCRCK, // 31
        ICN::MTNGRAS, // 32
        ICN::TREJNGL, // 33
        ICN::TREEVIL, // 34
        ICN::OBJNTOWN, // 35
        ICN::OBJNTWBA, // 36
        ICN::OBJNTWSH, // 37
        ICN::OBJNTWRD, // 38
        ICN::OBJNXTRA, // 39
        ICN::OBJNWAT2, // 40
        ICN::OBJNMUL2, // 41
        ICN::TRESNOW, // 42
        ICN::TREFIR, // 43
        ICN::TREFALL, // 44
        ICN::STREAM, // 45
        ICN::OBJNRSRC, // 46
        ICN::UNKNOWN, // 47
        ICN::OBJNGRA2, // 48
        ICN::TREDECI, // 49
        ICN::OBJNWATR, // 50
        ICN::OBJNGRAS, // 51
        ICN::OBJNSNOW, // 52
        ICN::OBJNSWMP, // 53
        ICN::OBJNLAVA, // 54
        ICN::OBJNDSRT, // 55
        ICN::OBJNDIRT, // 56
        ICN::OBJNCRCK, // 57
        ICN::OBJNLAV3, // 58
        ICN::OBJNMULT, // 59
        ICN::OBJNLAV2, // 60
        ICN::X_LOC1, // 61
        ICN::X_LOC2, // 62
        ICN::X_LOC3, // 63
    };
    // clang-format on

    constexpr int firstExpansionSheet = 61;

    // Objects a hero may enter from every side and from the tile itself.
    bool isAllSidesEntrance( const MP2::MapObjectType object )
    {
        // Apart from OBJ_COAST, which sits at 28 in the name table, these are codes of 128 and
        // above. getActionObjectDirection asks this function before it tests for an action object,
        // so OBJ_COAST gets its sides although isActionObject rejects it.
        switch ( object ) {
            case MP2::OBJ_COAST:
            case MP2::OBJ_SEA_CHEST:
            case MP2::OBJ_BUOY:
            case MP2::OBJ_TREASURE_CHEST:
            case MP2::OBJ_CAMPFIRE:
            case MP2::OBJ_GENIE_LAMP:
            case MP2::OBJ_MONSTER:
            case MP2::OBJ_RESOURCE:
            case MP2::OBJ_WHIRLPOOL:
            case MP2::OBJ_ARTIFACT:
            case MP2::OBJ_BOAT:
            case MP2::OBJ_HEROES:
            case MP2::OBJ_FLOTSAM:
            case MP2::OBJ_SHIPWRECK_SURVIVOR:
            case MP2::OBJ_BOTTLE:
            case MP2::OBJ_BARRIER:
            case MP2::OBJ_JAIL:
                return true;
            default:
                return false;
        }
    }

    // Random placeholders are replaced while a map loads and are never entered.
    bool isRandomPlaceholder( const MP2::MapObjectType object )
    {
        // Two ranges are needed because the codes lie apart: 172 to 182 and 244 to 246 by their
        // rows in the name table. The first range also takes in the unnamed code 178. OBJ_BARRIER
        // at 247 comes right after the second range, so its upper bound must not grow. Both tests
        // rely on the numeric order of the enumerators.
        return ( object >= MP2::OBJ_RANDOM_ULTIMATE_ARTIFACT && object <= MP2::OBJ_RANDOM_MONSTER_VERY_STRONG ) ||
               ( object >= MP2::OBJ_RANDOM_ARTIFACT_TREASURE && object <= MP2::OBJ_RANDOM_ARTIFACT_MAJOR );
    }
} // namespace

// Returns the name shown for a code. The count matters only for rows with a plural form, which are
// the water wheel and windmill in both their forms and the magic garden; for other rows it is
// ignored.
const char * MP2::StringObject( const MapObjectType object, const int count )
{
    // The code serves as the row index just as it comes, so it has to lie in 0 to 255. Code 0 is a
    // normal row and yields "No object".
    const ObjectName & row = objectNames[object];
    // Made-up texts leave here before any translation call, so code 24 comes back as OBJ_UNKNW_18
    // in every language.
    if ( !row.translated ) {
        return row.name;
    }
    if ( row.plural != nullptr ) {
        // Both forms and the number go to ngettext, which chooses by the plural rule of the
        // language: three windmills pass "Windmill", "Windmills" and 3. The cast turns a negative
        // count into a very large number, so counts should be zero or more.
        return Translation::ngettext( row.name, row.plural, static_cast<unsigned long>( count ) );
    }
    return Translation::gettext( row.name );
}

// Tells which objects can be captured. Only action codes are listed: OBJ_NON_ACTION_MINES gives
// false, while the code getBaseActionObjectType makes of it, OBJ_MINES, gives true. What is listed
// here is also listed in isProtectedObject, under the same setting where one applies, so a change
// to one list usually concerns the other.
bool MP2::isCaptureObject( const MapObjectType object )
{
    switch ( object ) {
        case OBJ_ALCHEMIST_LAB:
        case OBJ_LIGHTHOUSE:
        case OBJ_MINES:
        case OBJ_SAWMILL:
        case OBJ_CASTLE:
        case OBJ_ABANDONED_MINE:
            return true;
        // These three count as capturable only while the option is on. It is read on each call, so
        // a stored answer can go stale when the option changes.
        case OBJ_WATER_WHEEL:
        case OBJ_WINDMILL:
        case OBJ_MAGIC_GARDEN:
            return Settings::Get().ExtWorldExtObjectsCaptured();
        default:
            return false;
    }
}

// Turns a tileset byte into the sprite sheet it stands for, or ICN::UNKNOWN when the sheet number
// has no entry or belongs to the expansion and the expansion is not supported.
int MP2::GetICNObject( const uint8_t tileset )
{
    // The two low bits are not part of the sheet number, so four neighbouring bytes share one
    // sheet: 184 to 187 all give 46, which is ICN::OBJNRSRC. A byte shifted right by 2 is at most
    // 63, so the index always fits the table of 64 entries.
    const int sheet = tileset >> 2;
    // Bytes from 244 up give sheets 61 to 63 and are refused while expansion support is off. Byte
    // 243 still gives sheet 60 and is looked up either way. The test has to come before the table,
    // which holds the real expansion sheets whatever the setting.
    if ( sheet >= firstExpansionSheet && !Settings::Get().isBrannockSupported() ) {
        return ICN::UNKNOWN;
    }
    return objectSheets[sheet];
}

// Decides whether a sprite is left out of the puzzle picture. Whole sheets are dropped by their
// tileset byte, and index matters for a single sprite of the ICN::OBJNDIRT sheet.
bool MP2::isHiddenForPuzzle( const uint8_t tileset, const uint8_t index )
{
    // Bytes below 88 are the boat, artifact, monster, flag and hero sheets.
    if ( tileset < 88 ) {
        // 88 is 22 times 4, the first byte of sheet 22, ICN::MTNSNOW, so this covers sheets 0 to
        // 21, including those that map to ICN::UNKNOWN. The limit depends on the order of
        // objectSheets: moving a sheet across position 22 would change what is hidden.
        return true;
    }
    // Going through GetICNObject means the two low bits of the byte do not matter here either.
    // With expansion support off, sheets 61 to 63 come back as ICN::UNKNOWN, match neither test
    // below and so are not hidden.
    const int sheet = GetICNObject( tileset );
    // The resource sheet is hidden for any index. On ICN::OBJNDIRT, bytes 224 to 227, only index
    // 140 is hidden: byte 224 with index 140 gives true, with index 139 false.
    return sheet == ICN::OBJNRSRC || ( sheet == ICN::OBJNDIRT && index == 140 );
}

// Maps the non-action code of an object to its action code, so that both kinds of tile can be
// tested against the same groups. Codes without such a partner, and codes that already are action
// codes, come back unchanged, so calling it twice does no harm.
MP2::MapObjectType MP2::getBaseActionObjectType( const MapObjectType object )
{
    switch ( object ) {
        case OBJ_NON_ACTION_ALCHEMIST_LAB:
        case OBJ_NON_ACTION_SKELETON:
        case OBJ_NON_ACTION_DAEMON_CAVE:
        case OBJ_NON_ACTION_FAERIE_RING:
        case OBJ_NON_ACTION_GAZEBO:
        case OBJ_NON_ACTION_GRAVEYARD:
        case OBJ_NON_ACTION_ARCHERS_HOUSE:
        case OBJ_NON_ACTION_DWARF_COTTAGE:
        case OBJ_NON_ACTION_PEASANT_HUT:
        case OBJ_NON_ACTION_DRAGON_CITY:
        case OBJ_NON_ACTION_LIGHTHOUSE:
        case OBJ_NON_ACTION_WATER_WHEEL:
        case OBJ_NON_ACTION_MINES:
        case OBJ_NON_ACTION_OBELISK:
        case OBJ_NON_ACTION_OASIS:
        case OBJ_NON_ACTION_SAWMILL:
        case OBJ_NON_ACTION_ORACLE:
        case OBJ_NON_ACTION_SHIPWRECK:
        case OBJ_NON_ACTION_DESERT_TENT:
        case OBJ_NON_ACTION_CASTLE:
        case OBJ_NON_ACTION_STONE_LITHS:
        case OBJ_NON_ACTION_WAGON_CAMP:
        case OBJ_NON_ACTION_WINDMILL:
        case OBJ_NON_ACTION_RANDOM_TOWN:
        case OBJ_NON_ACTION_RANDOM_CASTLE:
        case OBJ_NON_ACTION_WATCH_TOWER:
        case OBJ_NON_ACTION_TREE_HOUSE:
        case OBJ_NON_ACTION_TREE_CITY:
        case OBJ_NON_ACTION_RUINS:
        case OBJ_NON_ACTION_FORT:
        case OBJ_NON_ACTION_TRADING_POST:
        case OBJ_NON_ACTION_ABANDONED_MINE:
        case OBJ_NON_ACTION_TREE_OF_KNOWLEDGE:
        case OBJ_NON_ACTION_WITCH_DOCTORS_HUT:
        case OBJ_NON_ACTION_TEMPLE:
        case OBJ_NON_ACTION_HILL_FORT:
        case OBJ_NON_ACTION_HALFLING_HOLE:
        case OBJ_NON_ACTION_MERCENARY_CAMP:
        case OBJ_NON_ACTION_PYRAMID:
        case OBJ_NON_ACTION_CITY_OF_THE_DEAD:
        case OBJ_NON_ACTION_EXCAVATION:
        case OBJ_NON_ACTION_SPHINX:
        case OBJ_NON_ACTION_ARTESIAN_SPRING:
        case OBJ_NON_ACTION_TROLL_BRIDGE:
        case OBJ_NON_ACTION_WATERING_HOLE:
        case OBJ_NON_ACTION_WITCHS_HUT:
        case OBJ_NON_ACTION_XANADU:
        case OBJ_NON_ACTION_CAVE:
        case OBJ_NON_ACTION_MAGELLANS_MAPS:
        case OBJ_NON_ACTION_DERELICT_SHIP:
        case OBJ_NON_ACTION_MAGIC_WELL:
        case OBJ_NON_ACTION_OBSERVATION_TOWER:
        case OBJ_NON_ACTION_FREEMANS_FOUNDRY:
        case OBJ_NON_ACTION_ARENA:
        case OBJ_NON_ACTION_BARROW_MOUNDS:
        case OBJ_NON_ACTION_TRAVELLERS_TENT:
        case OBJ_NON_ACTION_JAIL:
        case OBJ_NON_ACTION_FIRE_SUMMONING_ALTAR:
        case OBJ_NON_ACTION_AIR_SUMMONING_ALTAR:
        case OBJ_NON_ACTION_EARTH_SUMMONING_ALTAR:
        case OBJ_NON_ACTION_WATER_SUMMONING_ALTAR:
            // For these codes the two forms lie exactly 128 apart: OBJ_NON_ACTION_CASTLE is 35 and
            // OBJ_CASTLE is 163. A code may join this list only if that distance holds; otherwise
            // it needs a case of its own, like those below.
            return static_cast<MapObjectType>( object + 128 );
        // Adding 128 would be wrong for the next four. The non-action mermaid is 116, and 116 +
        // 128 = 244 is OBJ_RANDOM_ARTIFACT_TREASURE, while OBJ_MERMAID is 236. Sirens, hut and eye
        // are shifted in the same way, by 120 instead of 128.
        case OBJ_NON_ACTION_MERMAID:
            return OBJ_MERMAID;
        case OBJ_NON_ACTION_SIRENS:
            return OBJ_SIRENS;
        case OBJ_NON_ACTION_HUT_OF_THE_MAGI:
            return OBJ_HUT_OF_THE_MAGI;
        case OBJ_NON_ACTION_EYE_OF_THE_MAGI:
            return OBJ_EYE_OF_THE_MAGI;
        // The tower and the stables have non-action codes that are themselves above 127, namely
        // 234 and 235. Adding 128 would leave the range of 256 codes, so their partners 240 and
        // 241 are named outright.
        case OBJ_NON_ACTION_ALCHEMISTS_TOWER:
            return OBJ_ALCHEMISTS_TOWER;
        case OBJ_NON_ACTION_STABLES:
            return OBJ_STABLES;
        // Reached by scenery such as OBJ_TREES, by OBJ_COAST, by the unnamed codes and by action
        // codes, none of which has another form to switch to.
        default:
            return object;
    }
}

// Judges an object by its code alone, as on land. Codes below 128 are refused at once; from 128 up
// a code counts as an action object unless it is listed, so a code of that range that must not
// trigger an action has to be added to the list.
bool MP2::isActionObject( const MapObjectType object )
{
    // This turns away OBJ_COAST too, although isWaterActionObject accepts it, so the two functions
    // can disagree about the same code.
    if ( object < 128 ) {
        return false;
    }
    // Markers and the unnamed codes; 234 and 235 are the expansion's non-action codes.
    switch ( static_cast<int>( object ) ) {
        // The switch works on int because many labels are bare numbers instead of enumerators.
        // These can be checked against the name table, where the same numbers stand in the
        // untranslated rows.
        case 145:
        case 146:
        case OBJ_EVENT:
        case 156:
        case 161:
        case 170:
        case 178:
        case 184:
        case 185:
        case 209:
        case 226:
        case 227:
        case 228:
        case 229:
        case 230:
        case 231:
        case 232:
        case OBJ_REEFS:
        // The range test above cannot catch these two, since they are 234 and 235. Without the
        // cases here, the non-action parts of the tower and the stables would be taken for action
        // objects.
        case OBJ_NON_ACTION_ALCHEMISTS_TOWER:
        case OBJ_NON_ACTION_STABLES:
        case 249:
        case 250:
            return false;
        // The random placeholders, such as OBJ_RANDOM_TOWN, also end up here and give true. A
        // caller that must leave them out needs a separate test, as getActionObjectDirection has.
        default:
            return true;
    }
}

// Tells whether an object triggers an action when its tile is water. The listed codes do so under
// any setting; for the rest the answer depends on expansion support.
bool MP2::isWaterActionObject( const MapObjectType object )
{
    switch ( object ) {
        // OBJ_COAST is the one code below 128 in this list. It has to be named, because the
        // default branch would refuse it through isActionObject even with expansion support on.
        case OBJ_COAST:
        case OBJ_SEA_CHEST:
        case OBJ_BUOY:
        case OBJ_MONSTER:
        case OBJ_RESOURCE:
        case OBJ_SHIPWRECK:
        case OBJ_WHIRLPOOL:
        case OBJ_ARTIFACT:
        case OBJ_MAGELLANS_MAPS:
        case OBJ_FLOTSAM:
        case OBJ_DERELICT_SHIP:
        case OBJ_SHIPWRECK_SURVIVOR:
        case OBJ_BOTTLE:
        case OBJ_MERMAID:
        case OBJ_SIRENS:
        case OBJ_BARRIER:
            return true;
        // Castles and boats pass isActionObject, so without these cases the default branch would
        // accept them on water as soon as expansion support is on. For example, OBJ_WINDMILL on
        // water changes from false to true with that setting, but OBJ_CASTLE stays false.
        case OBJ_CASTLE:
        case OBJ_BOAT:
            return false;
        default:
            // The expansion's maps put land objects on water too.
            return Settings::Get().isBrannockSupported() && isActionObject( object );
    }
}

// Picks the rule by terrain: OBJ_COAST gives true on water and false on land, and OBJ_BOAT the
// reverse. Callers that know the terrain should use this overload, since the one without the flag
// applies the land rule.
bool MP2::isActionObject( const MapObjectType object, const bool locatedOnWater )
{
    // The call with one argument reaches the other overload, so there is no recursion, neither
    // here nor through isWaterActionObject, which uses that overload as well.
    return locatedOnWater ? isWaterActionObject( object ) : isActionObject( object );
}

// Returns a bit mask of the positions from which the object can be entered, with CENTER for the
// object's own tile, or Direction::UNKNOWN when it cannot be entered. The order of the tests
// matters: the two special shapes come first, then the refusals, and what remains gets the common
// shape. Terrain plays no part.
int MP2::getActionObjectDirection( const MapObjectType object )
{
    // Must stay ahead of the isActionObject test further down, which would turn OBJ_COAST, code
    // 28, into Direction::UNKNOWN.
    if ( isAllSidesEntrance( object ) ) {
        return Direction::CENTER | Direction::TOP_LEFT | Direction::TOP | Direction::TOP_RIGHT | Direction::RIGHT |
               Direction::BOTTOM_RIGHT | Direction::BOTTOM | Direction::BOTTOM_LEFT | Direction::LEFT;
    }
    // A town is entered through its gate only.
    if ( object == OBJ_CASTLE ) {
        // Castle is an ordinary action code, so without this early return it would also get LEFT,
        // RIGHT and the two lower corners from the last line.
        return Direction::CENTER | Direction::BOTTOM;
    }
    // Three separate refusals are needed. The first drops scenery, non-action parts and markers
    // such as OBJ_EVENT; code 166 and the random placeholders pass isActionObject, so each needs
    // its own test here.
    if ( !isActionObject( object ) || object == 166 || isRandomPlaceholder( object ) ) {
        return Direction::UNKNOWN;
    }
    // The common shape leaves out TOP, TOP_LEFT and TOP_RIGHT: an object such as OBJ_WINDMILL can
    // be entered from the sides and from below, but not from the three tiles above it.
    return Direction::CENTER | Direction::LEFT | Direction::BOTTOM_LEFT | Direction::BOTTOM | Direction::BOTTOM_RIGHT | Direction::RIGHT;
}

// One of four period groups, with isWeekLife, isMonthLife and isBattleLife. As the lists stand, no
// code is in more than one of them, so a caller may test them in any order.
bool MP2::isDayLife( const MapObjectType object )
{
    switch ( object ) {
        case OBJ_MAGIC_WELL:
            return true;
        default:
            return false;
    }
}

// The largest of the period groups. It contains every code listed in isMonsterDwelling, so a new
// dwelling normally has to be entered in both places.
bool MP2::isWeekLife( const MapObjectType object )
{
    switch ( object ) {
        // The only code here below 128; getBaseActionObjectType leaves it unchanged, so it is
        // still matched after that conversion.
        case OBJ_COAST:
        case OBJ_ARCHERS_HOUSE:
        case OBJ_GOBLIN_HUT:
        case OBJ_DWARF_COTTAGE:
        case OBJ_PEASANT_HUT:
        case OBJ_DRAGON_CITY:
        case OBJ_WATER_WHEEL:
        case OBJ_DESERT_TENT:
        case OBJ_WAGON_CAMP:
        case OBJ_WINDMILL:
        case OBJ_HEROES:
        case OBJ_WATCH_TOWER:
        case OBJ_TREE_HOUSE:
        case OBJ_TREE_CITY:
        case OBJ_RUINS:
        case OBJ_THATCHED_HUT:
        case OBJ_HALFLING_HOLE:
        case OBJ_CITY_OF_THE_DEAD:
        case OBJ_EXCAVATION:
        case OBJ_ARTESIAN_SPRING:
        case OBJ_TROLL_BRIDGE:
        case OBJ_CAVE:
        case OBJ_MAGIC_GARDEN:
        case OBJ_STABLES:
        case OBJ_BARROW_MOUNDS:
        case OBJ_FIRE_SUMMONING_ALTAR:
        case OBJ_AIR_SUMMONING_ALTAR:
        case OBJ_EARTH_SUMMONING_ALTAR:
        case OBJ_WATER_SUMMONING_ALTAR:
            return true;
        default:
            return false;
    }
}

// Castle is the only member, and in its action form alone: the surrounding OBJ_NON_ACTION_CASTLE
// tiles give false until they are converted.
bool MP2::isMonthLife( const MapObjectType object )
{
    switch ( object ) {
        case OBJ_CASTLE:
            return true;
        default:
            return false;
    }
}

// Shares no code with the day, week and month groups. Some members, such as OBJ_GRAVEYARD,
// OBJ_SHIPWRECK and OBJ_PYRAMID, are also in isQuantityObject, so belonging to one group does not
// rule out the other.
bool MP2::isBattleLife( const MapObjectType object )
{
    switch ( object ) {
        case OBJ_BUOY:
        case OBJ_FAERIE_RING:
        case OBJ_FOUNTAIN:
        case OBJ_GRAVEYARD:
        case OBJ_OASIS:
        case OBJ_SHIPWRECK:
        case OBJ_IDOL:
        case OBJ_TEMPLE:
        case OBJ_PYRAMID:
        case OBJ_WATERING_HOLE:
        case OBJ_DERELICT_SHIP:
        case OBJ_MERMAID:
            return true;
        default:
            return false;
    }
}

// The widest of three nested lists: whatever isPickupObject or isArtifactObject accepts is
// accepted here too. An object added to either of those should be added here as well to keep that
// relation.
bool MP2::isQuantityObject( const MapObjectType object )
{
    switch ( object ) {
        case OBJ_SEA_CHEST:
        case OBJ_SKELETON:
        case OBJ_DAEMON_CAVE:
        case OBJ_TREASURE_CHEST:
        case OBJ_CAMPFIRE:
        case OBJ_GENIE_LAMP:
        case OBJ_GRAVEYARD:
        case OBJ_WATER_WHEEL:
        case OBJ_RESOURCE:
        case OBJ_SHIPWRECK:
        case OBJ_WINDMILL:
        case OBJ_ARTIFACT:
        case OBJ_ABANDONED_MINE:
        case OBJ_PYRAMID:
        case OBJ_WAGON:
        case OBJ_LEAN_TO:
        case OBJ_FLOTSAM:
        case OBJ_DERELICT_SHIP:
        case OBJ_SHIPWRECK_SURVIVOR:
        case OBJ_BOTTLE:
        case OBJ_MAGIC_GARDEN:
            return true;
        default:
            return false;
    }
}

// A subset of isQuantityObject. What stays in place when visited, such as OBJ_WINDMILL or
// OBJ_WAGON, is in the wider list but not in this one. The nine codes here are also in
// isAllSidesEntrance and isNeedStayFront, so a new pickup touches several lists.
bool MP2::isPickupObject( const MapObjectType object )
{
    switch ( object ) {
        case OBJ_SEA_CHEST:
        case OBJ_TREASURE_CHEST:
        case OBJ_CAMPFIRE:
        case OBJ_GENIE_LAMP:
        case OBJ_RESOURCE:
        case OBJ_ARTIFACT:
        case OBJ_FLOTSAM:
        case OBJ_SHIPWRECK_SURVIVOR:
        case OBJ_BOTTLE:
            return true;
        default:
            return false;
    }
}

// Cuts across the pickups: OBJ_TREASURE_CHEST and OBJ_SEA_CHEST are in both lists, while
// OBJ_SKELETON, OBJ_DAEMON_CAVE, OBJ_GRAVEYARD, OBJ_SHIPWRECK and OBJ_WAGON are here without being
// pickups. A true result therefore does not mean that the object is picked up.
bool MP2::isArtifactObject( const MapObjectType object )
{
    switch ( object ) {
        case OBJ_SEA_CHEST:
        case OBJ_SKELETON:
        case OBJ_DAEMON_CAVE:
        case OBJ_TREASURE_CHEST:
        case OBJ_GRAVEYARD:
        case OBJ_SHIPWRECK:
        case OBJ_ARTIFACT:
        case OBJ_WAGON:
        case OBJ_SHIPWRECK_SURVIVOR:
            return true;
        default:
            return false;
    }
}

// None of these codes is in a period group or in isQuantityObject. The three shrines have separate
// codes, 159, 202 and 203, which are not next to each other, so a range test could not replace the
// cases.
bool MP2::isHeroUpgradeObject( const MapObjectType object )
{
    switch ( object ) {
        case OBJ_GAZEBO:
        case OBJ_SHRINE_OF_THE_FIRST_CIRCLE:
        case OBJ_FORT:
        case OBJ_STANDING_STONES:
        case OBJ_TREE_OF_KNOWLEDGE:
        case OBJ_WITCH_DOCTORS_HUT:
        case OBJ_MERCENARY_CAMP:
        case OBJ_SHRINE_OF_THE_SECOND_CIRCLE:
        case OBJ_SHRINE_OF_THE_THIRD_CIRCLE:
        case OBJ_WITCHS_HUT:
        case OBJ_XANADU:
            return true;
        default:
            return false;
    }
}

// Every code here is in isWeekLife as well, but the reverse does not hold: OBJ_WATER_WHEEL,
// OBJ_STABLES and a few others are weekly without being dwellings. OBJ_CASTLE is not part of this
// group.
bool MP2::isMonsterDwelling( const MapObjectType object )
{
    switch ( object ) {
        case OBJ_ARCHERS_HOUSE:
        case OBJ_GOBLIN_HUT:
        case OBJ_DWARF_COTTAGE:
        case OBJ_PEASANT_HUT:
        case OBJ_DRAGON_CITY:
        case OBJ_DESERT_TENT:
        case OBJ_WAGON_CAMP:
        case OBJ_WATCH_TOWER:
        case OBJ_TREE_HOUSE:
        case OBJ_TREE_CITY:
        case OBJ_RUINS:
        case OBJ_THATCHED_HUT:
        case OBJ_HALFLING_HOLE:
        case OBJ_CITY_OF_THE_DEAD:
        case OBJ_EXCAVATION:
        case OBJ_TROLL_BRIDGE:
        case OBJ_CAVE:
        case OBJ_BARROW_MOUNDS:
        case OBJ_FIRE_SUMMONING_ALTAR:
        case OBJ_AIR_SUMMONING_ALTAR:
        case OBJ_EARTH_SUMMONING_ALTAR:
        case OBJ_WATER_SUMMONING_ALTAR:
            return true;
        default:
            return false;
    }
}

// Combines the codes of isCaptureObject with others such as OBJ_MONSTER, OBJ_ARTIFACT and
// OBJ_PYRAMID. Of the dwellings, only OBJ_DRAGON_CITY, OBJ_CITY_OF_THE_DEAD and OBJ_TROLL_BRIDGE
// are included.
bool MP2::isProtectedObject( const MapObjectType object )
{
    switch ( object ) {
        case OBJ_ALCHEMIST_LAB:
        case OBJ_DAEMON_CAVE:
        case OBJ_GRAVEYARD:
        case OBJ_DRAGON_CITY:
        case OBJ_LIGHTHOUSE:
        case OBJ_MINES:
        case OBJ_MONSTER:
        case OBJ_SAWMILL:
        case OBJ_SHIPWRECK:
        case OBJ_CASTLE:
        case OBJ_ARTIFACT:
        case OBJ_ABANDONED_MINE:
        case OBJ_PYRAMID:
        case OBJ_CITY_OF_THE_DEAD:
        case OBJ_TROLL_BRIDGE:
        case OBJ_DERELICT_SHIP:
            return true;
        // Tied to the same option as in isCaptureObject, so these three are capturable and
        // protected together or neither. Changing the condition in one function alone would split
        // the two answers.
        case OBJ_WATER_WHEEL:
        case OBJ_WINDMILL:
        case OBJ_MAGIC_GARDEN:
            return Settings::Get().ExtWorldExtObjectsCaptured();
        default:
            return false;
    }
}

// Nearly the same list as isAllSidesEntrance, but kept apart because the two differ in both
// directions: OBJ_COAST and OBJ_WHIRLPOOL are missing here, while OBJ_SKELETON, OBJ_SHIPWRECK,
// OBJ_MERMAID and OBJ_SIRENS are added.
bool MP2::isNeedStayFront( const MapObjectType object )
{
    switch ( object ) {
        case OBJ_SEA_CHEST:
        case OBJ_BUOY:
        case OBJ_SKELETON:
        case OBJ_TREASURE_CHEST:
        case OBJ_CAMPFIRE:
        case OBJ_GENIE_LAMP:
        case OBJ_MONSTER:
        case OBJ_RESOURCE:
        case OBJ_SHIPWRECK:
        case OBJ_ARTIFACT:
        case OBJ_BOAT:
        case OBJ_HEROES:
        case OBJ_FLOTSAM:
        case OBJ_SHIPWRECK_SURVIVOR:
        case OBJ_BOTTLE:
        case OBJ_MERMAID:
        case OBJ_SIRENS:
        case OBJ_BARRIER:
        case OBJ_JAIL:
            return true;
        default:
            return false;
    }
}

// Answers true for whatever isActionObject rejects, plus three action objects named as exceptions.
// Terrain is not considered, so an object on water is judged by the land rule as well.
bool MP2::isSafeForFogDiscoveryObject( const MapObjectType object )
{
    switch ( object ) {
        // All three are action objects by code, so the default branch would return false for them.
        case OBJ_SIGN:
        case OBJ_STONE_LITHS:
        case OBJ_WHIRLPOOL:
            return true;
        default:
            // Non-action parts, scenery, OBJ_COAST and markers such as OBJ_EVENT give true here. A
            // code newly listed as non-action in isActionObject changes this answer too.
            return !isActionObject( object );
    }
}

// Accepts both forms of the mine, so unlike the groups above it needs no call to
// getBaseActionObjectType first.
bool MP2::isAbandonedMine( const MapObjectType object )
{
    // Masking removes the bit worth 128, the distance between the two forms: 64 stays 64, and 192
    // & 0x7F is also 64. Among the codes 0 to 255 no other value gives 64. The same trick would
    // fail for pairs that are not 128 apart, such as the two mermaid codes 116 and 236.
    return ( object & 0x7F ) == OBJ_NON_ACTION_ABANDONED_MINE;
}
