// The spell catalogue. A spell is nothing but a small integer id, 0 to 72; its name,
// level, cost, picture, strength, description and kind are looked up by id in one
// constant table and a few fixed id lists. The ids run in the order of that table:
// combat spells, adventure spells, the random placeholders that stand in map data
// until they are resolved, and Petrification, which has no level and is never drawn
// at random.
//
// A Spell always holds an id of the table: any other id, built or read from a saved
// game, becomes the empty spell 0. Look-ups are pure; the random draws use the calling
// thread's ordinary generator.
#pragma once

#include <cstdint>

class HeroBase;
class StreamBase;

class Spell
{
public:
    enum type_t : int32_t
    {
        NONE = 0,
        FIREBALL = 1,
        FIREBLAST = 2,
        LIGHTNING_BOLT = 3,
        CHAIN_LIGHTNING = 4,
        TELEPORT = 5,
        CURE = 6,
        MASS_CURE = 7,
        RESURRECT = 8,
        RESURRECT_TRUE = 9,
        HASTE = 10,
        MASS_HASTE = 11,
        SLOW = 12,
        MASS_SLOW = 13,
        BLIND = 14,
        BLESS = 15,
        MASS_BLESS = 16,
        STONESKIN = 17,
        STEELSKIN = 18,
        CURSE = 19,
        MASS_CURSE = 20,
        HOLY_WORD = 21,
        HOLY_SHOUT = 22,
        ANTI_MAGIC = 23,
        DISPEL_MAGIC = 24,
        MASS_DISPEL = 25,
        MAGIC_ARROW = 26,
        BERSERKER = 27,
        ARMAGEDDON = 28,
        ELEMENTAL_STORM = 29,
        METEOR_SHOWER = 30,
        PARALYZE = 31,
        HYPNOTIZE = 32,
        COLD_RAY = 33,
        COLD_RING = 34,
        DISRUPTING_RAY = 35,
        DEATH_RIPPLE = 36,
        DEATH_WAVE = 37,
        DRAGON_SLAYER = 38,
        BLOOD_LUST = 39,
        ANIMATE_DEAD = 40,
        MIRROR_IMAGE = 41,
        SHIELD = 42,
        MASS_SHIELD = 43,
        SUMMON_EARTH_ELEMENTAL = 44,
        SUMMON_AIR_ELEMENTAL = 45,
        SUMMON_FIRE_ELEMENTAL = 46,
        SUMMON_WATER_ELEMENTAL = 47,
        EARTHQUAKE = 48,
        VIEW_MINES = 49,
        VIEW_RESOURCES = 50,
        VIEW_ARTIFACTS = 51,
        VIEW_TOWNS = 52,
        VIEW_HEROES = 53,
        VIEW_ALL = 54,
        IDENTIFY_HERO = 55,
        SUMMON_BOAT = 56,
        DIMENSION_DOOR = 57,
        TOWN_GATE = 58,
        TOWN_PORTAL = 59,
        VISIONS = 60,
        HAUNT = 61,
        SET_EARTH_GUARDIAN = 62,
        SET_AIR_GUARDIAN = 63,
        SET_FIRE_GUARDIAN = 64,
        SET_WATER_GUARDIAN = 65,
        RANDOM = 66,
        RANDOM_1 = 67,
        RANDOM_2 = 68,
        RANDOM_3 = 69,
        RANDOM_4 = 70,
        RANDOM_5 = 71,
        PETRIFICATION = 72,
    };

    // Ids outside 0 to 72 become the empty spell.
    Spell( const int id = NONE );

    bool operator<( const Spell & other ) const { return _id < other._id; }
    bool operator==( const Spell & other ) const { return _id == other._id; }
    bool operator!=( const Spell & other ) const { return _id != other._id; }

    int GetID() const { return _id; }
    bool isValid() const { return _id != NONE; }

    // Translated texts; the description keeps its "%{count}" placeholder.
    const char * GetName() const;
    const char * GetDescription() const;

    // The casting cost, never below 1. With a hero, a cost-cutting artifact divides it by
    // twice the number of its copies that count (see HeroBase::artifactCount).
    uint32_t SpellPoint( const HeroBase * hero = nullptr ) const;
    uint32_t MovePoint() const;

    // 1 to 5 for the spells of ids 1 to 65, 0 for every other spell.
    int Level() const;
    bool isLevel( const int level ) const { return Level() == level; }

    // The frame of the spell's picture in the spell sprite sheets.
    uint32_t IndexSprite() const;
    // Damage, hit points or creatures per point of spell power, or a speed, attack or
    // defense amount, depending on the spell.
    uint32_t ExtraValue() const;

    // The extra value of a spell of that kind, else 0.
    uint32_t Damage() const;
    uint32_t Restore() const;
    uint32_t Resurrect() const;

    bool isCombat() const;
    bool isAdventure() const;
    bool isDamage() const;
    bool isRestore() const;
    bool isResurrect() const;
    bool isFire() const;
    bool isCold() const;
    // Haunt and the four Set Guardian spells.
    bool isGuardianType() const;
    bool isMindInfluence() const;
    bool isUndeadOnly() const;
    bool isALiveOnly() const;
    bool isSummon() const;
    bool isEffectDispel() const;
    bool isApplyToAnyTroops() const;
    bool isMassActions() const;
    bool isApplyToFriends() const;
    bool isApplyToEnemies() const;
    bool isSingleTarget() const;
    bool isApplyWithoutFocusObject() const;

    // Whether a mage guild of a town of that race may teach the spell: Necromancer towns
    // never teach the healing and holy spells and alone teach the death spells.
    bool isRaceCompatible( const int race ) const;

    // The reach of Dimension Door, in tiles.
    static int32_t CalculateDimensionDoorDistance();

    // A random spell of the level, an adventure spell or a combat spell; the empty spell
    // when the level has none of that kind.
    static Spell Rand( const int level, const bool adventure );
    static Spell RandCombat( const int level );
    // An adventure spell of the level, or a combat spell of it when there is none.
    static Spell RandAdventure( const int level );

private:
    friend StreamBase & operator>>( StreamBase & stream, Spell & spell );

    int32_t _id;
};

// One 32-bit id. A read id outside the table becomes the empty spell; a short read sets
// the stream's fail bit.
StreamBase & operator<<( StreamBase & stream, const Spell & spell );
StreamBase & operator>>( StreamBase & stream, Spell & spell );
