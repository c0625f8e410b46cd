// Map object codes: the byte that every map tile carries for the object on it.
// Bit 7 marks an object's action tile (its entrance); its other tiles carry the
// non-action code, for most objects the action code less 128. Codes without a name
// are stored and compared like any other.
#pragma once

#include <cstdint>

namespace MP2 {
    enum MapObjectType : uint8_t
    {
        OBJ_NONE = 0,
        OBJ_NON_ACTION_ALCHEMIST_LAB = 1,
        OBJ_NON_ACTION_SKELETON = 4,
        OBJ_NON_ACTION_DAEMON_CAVE = 5,
        OBJ_NON_ACTION_FAERIE_RING = 7,
        OBJ_NON_ACTION_GAZEBO = 10,
        OBJ_NON_ACTION_GRAVEYARD = 12,
        OBJ_NON_ACTION_ARCHERS_HOUSE = 13,
        OBJ_NON_ACTION_DWARF_COTTAGE = 15,
        OBJ_NON_ACTION_PEASANT_HUT = 16,
        OBJ_NON_ACTION_DRAGON_CITY = 20,
        OBJ_NON_ACTION_LIGHTHOUSE = 21,
        OBJ_NON_ACTION_WATER_WHEEL = 22,
        OBJ_NON_ACTION_MINES = 23,
        OBJ_NON_ACTION_OBELISK = 25,
        OBJ_NON_ACTION_OASIS = 26,
        OBJ_COAST = 28,
        OBJ_NON_ACTION_SAWMILL = 29,
        OBJ_NON_ACTION_ORACLE = 30,
        OBJ_NON_ACTION_SHIPWRECK = 32,
        OBJ_NON_ACTION_DESERT_TENT = 34,
        OBJ_NON_ACTION_CASTLE = 35,
        OBJ_NON_ACTION_STONE_LITHS = 36,
        OBJ_NON_ACTION_WAGON_CAMP = 37,
        OBJ_NON_ACTION_WINDMILL = 40,
        OBJ_NON_ACTION_RANDOM_TOWN = 48,
        OBJ_NON_ACTION_RANDOM_CASTLE = 49,
        OBJ_NOTHING_SPECIAL = 56,
        OBJ_NOTHING_SPECIAL2 = 57,
        OBJ_NON_ACTION_WATCH_TOWER = 58,
        OBJ_NON_ACTION_TREE_HOUSE = 59,
        OBJ_NON_ACTION_TREE_CITY = 60,
        OBJ_NON_ACTION_RUINS = 61,
        OBJ_NON_ACTION_FORT = 62,
        OBJ_NON_ACTION_TRADING_POST = 63,
        OBJ_NON_ACTION_ABANDONED_MINE = 64,
        OBJ_NON_ACTION_TREE_OF_KNOWLEDGE = 68,
        OBJ_NON_ACTION_WITCH_DOCTORS_HUT = 69,
        OBJ_NON_ACTION_TEMPLE = 70,
        OBJ_NON_ACTION_HILL_FORT = 71,
        OBJ_NON_ACTION_HALFLING_HOLE = 72,
        OBJ_NON_ACTION_MERCENARY_CAMP = 73,
        OBJ_NON_ACTION_PYRAMID = 76,
        OBJ_NON_ACTION_CITY_OF_THE_DEAD = 77,
        OBJ_NON_ACTION_EXCAVATION = 78,
        OBJ_NON_ACTION_SPHINX = 79,
        OBJ_TAR_PIT = 81,
        OBJ_NON_ACTION_ARTESIAN_SPRING = 82,
        OBJ_NON_ACTION_TROLL_BRIDGE = 83,
        OBJ_NON_ACTION_WATERING_HOLE = 84,
        OBJ_NON_ACTION_WITCHS_HUT = 85,
        OBJ_NON_ACTION_XANADU = 86,
        OBJ_NON_ACTION_CAVE = 87,
        OBJ_NON_ACTION_MAGELLANS_MAPS = 89,
        OBJ_NON_ACTION_DERELICT_SHIP = 91,
        OBJ_NON_ACTION_MAGIC_WELL = 94,
        OBJ_NON_ACTION_OBSERVATION_TOWER = 96,
        OBJ_NON_ACTION_FREEMANS_FOUNDRY = 97,
        OBJ_TREES = 99,
        OBJ_MOUNTAINS = 100,
        OBJ_VOLCANO = 101,
        OBJ_FLOWERS = 102,
        OBJ_ROCK = 103,
        OBJ_WATER_LAKE = 104,
        OBJ_MANDRAKE = 105,
        OBJ_DEAD_TREE = 106,
        OBJ_STUMP = 107,
        OBJ_CRATER = 108,
        OBJ_CACTUS = 109,
        OBJ_MOUND = 110,
        OBJ_DUNE = 111,
        OBJ_LAVA_POOL = 112,
        OBJ_SHRUB = 113,
        OBJ_NON_ACTION_ARENA = 114,
        OBJ_NON_ACTION_BARROW_MOUNDS = 115,
        OBJ_NON_ACTION_MERMAID = 116,
        OBJ_NON_ACTION_SIRENS = 117,
        OBJ_NON_ACTION_HUT_OF_THE_MAGI = 118,
        OBJ_NON_ACTION_EYE_OF_THE_MAGI = 119,
        OBJ_NON_ACTION_TRAVELLERS_TENT = 120,
        OBJ_NON_ACTION_JAIL = 123,
        OBJ_NON_ACTION_FIRE_SUMMONING_ALTAR = 124,
        OBJ_NON_ACTION_AIR_SUMMONING_ALTAR = 125,
        OBJ_NON_ACTION_EARTH_SUMMONING_ALTAR = 126,
        OBJ_NON_ACTION_WATER_SUMMONING_ALTAR = 127,
        OBJ_SEA_CHEST = 128,
        OBJ_ALCHEMIST_LAB = 129,
        OBJ_SIGN = 130,
        OBJ_BUOY = 131,
        OBJ_SKELETON = 132,
        OBJ_DAEMON_CAVE = 133,
        OBJ_TREASURE_CHEST = 134,
        OBJ_FAERIE_RING = 135,
        OBJ_CAMPFIRE = 136,
        OBJ_FOUNTAIN = 137,
        OBJ_GAZEBO = 138,
        OBJ_GENIE_LAMP = 139,
        OBJ_GRAVEYARD = 140,
        OBJ_ARCHERS_HOUSE = 141,
        OBJ_GOBLIN_HUT = 142,
        OBJ_DWARF_COTTAGE = 143,
        OBJ_PEASANT_HUT = 144,
        OBJ_EVENT = 147,
        OBJ_DRAGON_CITY = 148,
        OBJ_LIGHTHOUSE = 149,
        OBJ_WATER_WHEEL = 150,
        OBJ_MINES = 151,
        OBJ_MONSTER = 152,
        OBJ_OBELISK = 153,
        OBJ_OASIS = 154,
        OBJ_RESOURCE = 155,
        OBJ_SAWMILL = 157,
        OBJ_ORACLE = 158,
        OBJ_SHRINE_OF_THE_FIRST_CIRCLE = 159,
        OBJ_SHIPWRECK = 160,
        OBJ_DESERT_TENT = 162,
        OBJ_CASTLE = 163,
        OBJ_STONE_LITHS = 164,
        OBJ_WAGON_CAMP = 165,
        OBJ_WHIRLPOOL = 167,
        OBJ_WINDMILL = 168,
        OBJ_ARTIFACT = 169,
        OBJ_BOAT = 171,
        OBJ_RANDOM_ULTIMATE_ARTIFACT = 172,
        OBJ_RANDOM_ARTIFACT = 173,
        OBJ_RANDOM_RESOURCE = 174,
        OBJ_RANDOM_MONSTER = 175,
        OBJ_RANDOM_TOWN = 176,
        OBJ_RANDOM_CASTLE = 177,
        OBJ_RANDOM_MONSTER_WEAK = 179,
        OBJ_RANDOM_MONSTER_MEDIUM = 180,
        OBJ_RANDOM_MONSTER_STRONG = 181,
        OBJ_RANDOM_MONSTER_VERY_STRONG = 182,
        OBJ_HEROES = 183,
        OBJ_WATCH_TOWER = 186,
        OBJ_TREE_HOUSE = 187,
        OBJ_TREE_CITY = 188,
        OBJ_RUINS = 189,
        OBJ_FORT = 190,
        OBJ_TRADING_POST = 191,
        OBJ_ABANDONED_MINE = 192,
        OBJ_THATCHED_HUT = 193,
        OBJ_STANDING_STONES = 194,
        OBJ_IDOL = 195,
        OBJ_TREE_OF_KNOWLEDGE = 196,
        OBJ_WITCH_DOCTORS_HUT = 197,
        OBJ_TEMPLE = 198,
        OBJ_HILL_FORT = 199,
        OBJ_HALFLING_HOLE = 200,
        OBJ_MERCENARY_CAMP = 201,
        OBJ_SHRINE_OF_THE_SECOND_CIRCLE = 202,
        OBJ_SHRINE_OF_THE_THIRD_CIRCLE = 203,
        OBJ_PYRAMID = 204,
        OBJ_CITY_OF_THE_DEAD = 205,
        OBJ_EXCAVATION = 206,
        OBJ_SPHINX = 207,
        OBJ_WAGON = 208,
        OBJ_ARTESIAN_SPRING = 210,
        OBJ_TROLL_BRIDGE = 211,
        OBJ_WATERING_HOLE = 212,
        OBJ_WITCHS_HUT = 213,
        OBJ_XANADU = 214,
        OBJ_CAVE = 215,
        OBJ_LEAN_TO = 216,
        OBJ_MAGELLANS_MAPS = 217,
        OBJ_FLOTSAM = 218,
        OBJ_DERELICT_SHIP = 219,
        OBJ_SHIPWRECK_SURVIVOR = 220,
        OBJ_BOTTLE = 221,
        OBJ_MAGIC_WELL = 222,
        OBJ_MAGIC_GARDEN = 223,
        OBJ_OBSERVATION_TOWER = 224,
        OBJ_FREEMANS_FOUNDRY = 225,
        OBJ_REEFS = 233,
        OBJ_NON_ACTION_ALCHEMISTS_TOWER = 234,
        OBJ_NON_ACTION_STABLES = 235,
        OBJ_MERMAID = 236,
        OBJ_SIRENS = 237,
        OBJ_HUT_OF_THE_MAGI = 238,
        OBJ_EYE_OF_THE_MAGI = 239,
        OBJ_ALCHEMISTS_TOWER = 240,
        OBJ_STABLES = 241,
        OBJ_ARENA = 242,
        OBJ_BARROW_MOUNDS = 243,
        OBJ_RANDOM_ARTIFACT_TREASURE = 244,
        OBJ_RANDOM_ARTIFACT_MINOR = 245,
        OBJ_RANDOM_ARTIFACT_MAJOR = 246,
        OBJ_BARRIER = 247,
        OBJ_TRAVELLERS_TENT = 248,
        OBJ_JAIL = 251,
        OBJ_FIRE_SUMMONING_ALTAR = 252,
        OBJ_AIR_SUMMONING_ALTAR = 253,
        OBJ_EARTH_SUMMONING_ALTAR = 254,
        OBJ_WATER_SUMMONING_ALTAR = 255,
    };

    // The display name of an object code, translated. Water wheels, windmills and
    // magic gardens have a plural form, chosen by `count`; every other code ignores
    // it. A code without a name gives "OBJ_UNKNW_" and its two upper-case hex
    // digits, untranslated.
    const char * StringObject( MapObjectType object, int count );

    // The sprite sheet of a map sprite's tileset byte (bits 2-7 pick the sheet; bit 0
    // marks an animated sprite, bit 1 a road). ICN::UNKNOWN, which callers treat as
    // no sprite, for bytes that name no sheet and for the expansion's three location
    // sheets while the expansion is not supported.
    int GetICNObject( uint8_t tileset );

    // Sprites left out of the obelisk puzzle picture: boats, artifacts, monsters,
    // flags and heroes (tileset bytes below 88), resources, and the one dirt sprite
    // that is a hole.
    bool isHiddenForPuzzle( uint8_t tileset, uint8_t index );

    // The action code of a non-action code, the code itself for every other one.
    MapObjectType getBaseActionObjectType( MapObjectType object );

    // An object's entrance: a code with bit 7 set that a hero can act upon. Markers
    // (events, reefs) and the non-action codes above 128 are not entrances.
    bool isActionObject( MapObjectType object );
    // What a hero aboard a boat can act upon; with the expansion every entrance but a
    // town and a boat.
    bool isWaterActionObject( MapObjectType object );
    bool isActionObject( MapObjectType object, bool locatedOnWater );

    // The Direction bits from which a hero may enter the object's action tile: all
    // nine, the centre and bottom (towns), every side but the three upper ones, or 0.
    // It becomes the passability of the tile.
    int getActionObjectDirection( MapObjectType object );

    // When a remembered visit of the object expires: after a day, a week, a month, or
    // the visiting hero's next battle. Weekly objects also refresh their contents.
    bool isDayLife( MapObjectType object );
    bool isWeekLife( MapObjectType object );
    bool isMonthLife( MapObjectType object );
    bool isBattleLife( MapObjectType object );

    // Objects whose contents lie in the tile's quantity bytes.
    bool isQuantityObject( MapObjectType object );
    // Objects that vanish when visited.
    bool isPickupObject( MapObjectType object );
    // Objects that may hold an artifact.
    bool isArtifactObject( MapObjectType object );
    // Objects that raise a hero's skills.
    bool isHeroUpgradeObject( MapObjectType object );
    bool isMonsterDwelling( MapObjectType object );
    // Objects that may carry guards; the capturable mills and gardens follow the
    // same world option as isCaptureObject.
    bool isProtectedObject( MapObjectType object );
    // Tiles a computer player may head for to lift the fog: everything that is not
    // an entrance, and signs, stone liths and whirlpools.
    bool isSafeForFogDiscoveryObject( MapObjectType object );
    // Both codes of an abandoned mine.
    bool isAbandonedMine( MapObjectType object );
    // Objects a hero visits from the neighbouring tile without stepping onto them.
    bool isNeedStayFront( MapObjectType object );

    // Objects that take an owner colour and may keep guards: mines, mills, labs,
    // lighthouses, abandoned mines and towns; water wheels, windmills and magic gardens
    // too while the world option that lets them be captured is on.
    bool isCaptureObject( MapObjectType object );
} // namespace MP2
