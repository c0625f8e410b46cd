// A creature kind: a small value object that holds one monster id and reads every
// statistic from the monster table, so that it never goes stale. Building one from
// a random-monster placeholder id draws the creature at once, so no Monster built
// from an id keeps a placeholder.
//
// Main thread only: the random draws use the calling thread's ordinary generator.
#pragma once

#include <cstdint>

class Monster
{
public:
    enum monster_t : int
    {
        UNKNOWN = 0,
        PEASANT = 1,
        ARCHER = 2,
        RANGER = 3,
        PIKEMAN = 4,
        VETERAN_PIKEMAN = 5,
        SWORDSMAN = 6,
        MASTER_SWORDSMAN = 7,
        CAVALRY = 8,
        CHAMPION = 9,
        PALADIN = 10,
        CRUSADER = 11,
        GOBLIN = 12,
        ORC = 13,
        ORC_CHIEF = 14,
        WOLF = 15,
        OGRE = 16,
        OGRE_LORD = 17,
        TROLL = 18,
        WAR_TROLL = 19,
        CYCLOPS = 20,
        SPRITE = 21,
        DWARF = 22,
        BATTLE_DWARF = 23,
        ELF = 24,
        GRAND_ELF = 25,
        DRUID = 26,
        GREATER_DRUID = 27,
        UNICORN = 28,
        PHOENIX = 29,
        CENTAUR = 30,
        GARGOYLE = 31,
        GRIFFIN = 32,
        MINOTAUR = 33,
        MINOTAUR_KING = 34,
        HYDRA = 35,
        GREEN_DRAGON = 36,
        RED_DRAGON = 37,
        BLACK_DRAGON = 38,
        HALFLING = 39,
        BOAR = 40,
        IRON_GOLEM = 41,
        STEEL_GOLEM = 42,
        ROC = 43,
        MAGE = 44,
        ARCHMAGE = 45,
        GIANT = 46,
        TITAN = 47,
        SKELETON = 48,
        ZOMBIE = 49,
        MUTANT_ZOMBIE = 50,
        MUMMY = 51,
        ROYAL_MUMMY = 52,
        VAMPIRE = 53,
        VAMPIRE_LORD = 54,
        LICH = 55,
        POWER_LICH = 56,
        BONE_DRAGON = 57,
        ROGUE = 58,
        NOMAD = 59,
        GHOST = 60,
        GENIE = 61,
        MEDUSA = 62,
        EARTH_ELEMENTAL = 63,
        AIR_ELEMENTAL = 64,
        FIRE_ELEMENTAL = 65,
        WATER_ELEMENTAL = 66,
        // Placeholders of a random monster, resolved on construction.
        RANDOM_MONSTER_LEVEL_1 = 67,
        RANDOM_MONSTER_LEVEL_2 = 68,
        RANDOM_MONSTER_LEVEL_3 = 69,
        RANDOM_MONSTER_LEVEL_4 = 70,
        RANDOM_MONSTER = 71
    };

    // The random-unit level, from the weakest group of creatures to the strongest. It is
    // not the tier of the monster table.
    enum LevelType : int
    {
        LEVEL_ANY = 0,
        LEVEL_1 = 1,
        LEVEL_2 = 2,
        LEVEL_3 = 3,
        LEVEL_4 = 4
    };

    // Ids up to 66 are kept as they are (negative ids too, which read the table's row 0);
    // 67 to 71 become a random monster of their level; anything above 71 is no monster.
    Monster( const int id );
    Monster( const Monster & ) = default;
    Monster & operator=( const Monster & ) = default;
    virtual ~Monster() = default;

    int GetID() const { return _id; }

    // The speed grade of the table row.
    uint32_t GetSpeed() const;

    // A creature of the level's group, each equally likely; any level draws from all
    // 66 kinds. A level beyond 4 is no monster.
    static Monster Rand( const LevelType level );

private:
    int _id;
};
