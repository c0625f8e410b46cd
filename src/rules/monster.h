// A creature kind: a small value object that holds one monster id and reads every
// statistic from the monster table, so that it never goes stale. Building one from
// a random-monster placeholder id draws the creature at once, so no Monster built
// from an id keeps a placeholder (a troop may still store one, see troop.h).
//
// Besides the table reads, a monster knows the upgrade chain, the dwelling that
// hires it, the random-unit level it belongs to, the size of a random stack on the
// adventure map and its fighting strength. The strength reads the virtual attack
// and defense, so that a troop in an army includes its commander's skills.
//
// Main thread only: the random draws use the calling thread's ordinary generator.
#pragma once

#include <cstdint>
#include <string>

#include "monster_info.h"
#include "resource.h"

class Spell;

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
    Monster( const int id = UNKNOWN );
    // The creature a summoning or guardian spell brings; no monster for any other spell.
    explicit Monster( const Spell & spell );
    // The creature of a race's dwelling (a town building bit); no monster for anything else.
    Monster( const int race, const uint32_t building );
    Monster( const Monster & ) = default;
    Monster & operator=( const Monster & ) = default;
    virtual ~Monster() = default;

    bool operator==( const Monster & other ) const { return _id == other._id; }
    bool operator!=( const Monster & other ) const { return _id != other._id; }

    int GetID() const { return _id; }
    bool isValid() const { return _id != UNKNOWN; }

    // Troops in an army add their commander's skills and take its colour, morale and luck.
    virtual int GetAttack() const;
    virtual int GetDefense() const;
    virtual int GetColor() const;
    virtual int GetMorale() const;
    virtual int GetLuck() const;
    virtual int GetRace() const;

    // Plain reads of the table row.
    uint32_t GetDamageMin() const;
    uint32_t GetDamageMax() const;
    uint32_t GetShots() const;
    uint32_t GetHitPoints() const;
    // The speed grade of the table row.
    uint32_t GetSpeed() const;
    // The base weekly growth.
    uint32_t GetGrown() const;
    // The tier, 1 to 6.
    int GetMonsterLevel() const;
    int GetMonsterSprite() const;
    const char * GetName() const;
    const char * GetMultiName() const;
    // The singular name for a count of 1, the plural otherwise.
    const char * GetPluralName( const uint32_t count ) const;
    Funds GetCost() const;

    // The frame in the sheets of small monster pictures.
    uint32_t GetSpriteIndex() const;
    // The portrait sheet; 0 outside the creature kinds.
    int ICNMonh() const;
    // The building bit of the dwelling that hires the creature; 0 for none.
    uint32_t GetDwelling() const;
    // The random-unit level of the creature; a random one for the any-level placeholder.
    int GetRandomUnitLevel() const;

    bool isAbilityPresent( const norvane::MonsterAbilityType type ) const;
    bool isWide() const;
    bool isFlying() const;
    bool isDragons() const;
    bool isUndead() const;
    bool isElemental() const;
    bool isTwiceAttack() const;
    bool isRegenerating() const;
    bool isDoubleCellAttack() const;
    bool isAllAdjacentCellsAttack() const;
    bool ignoreRetaliation() const;
    bool isArchers() const;
    bool isAffectedByMorale() const;

    // The next and the previous creature of the upgrade chain, or the creature itself at
    // its end.
    Monster GetUpgrade() const;
    Monster GetDowngrade() const;
    void Upgrade();
    bool isAllowUpgrade() const;
    // The price difference to the upgraded creature; the full price without an upgrade.
    Funds GetUpgradeCost() const;

    // The number of creatures of a stack placed on the adventure map. Without scaling,
    // or with the neutral-army scaling option off, it lies between half the creature's
    // bound and the bound; otherwise the bound grows or shrinks with the difficulty.
    uint32_t GetRNDSize( const bool withoutScaling ) const;

    // The fighting value of one creature; -1 for either argument takes the virtual value.
    double GetMonsterStrength( int attack = -1, int defense = -1 ) const;

    // A creature of the level's group, each equally likely; any level draws from all
    // 66 kinds. A level beyond 4 is no monster.
    static Monster Rand( const LevelType level );

    static Monster FromDwelling( const int race, const uint32_t building );

    // The missile sheet of a shooting creature; 0 for the others.
    static int GetMissileICN( const uint32_t monsterId );

    // How many creatures hold that many hit points, rounded up. A creature without hit
    // points (no monster, the placeholders) holds nothing, so the answer is 0.
    static uint32_t GetCountFromHitPoints( const Monster & monster, const uint64_t hitPoints );

protected:
    const norvane::MonsterData & data() const { return norvane::getMonsterData( _id ); }

    int _id;
};
