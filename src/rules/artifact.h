// Artifacts, the items heroes and captains carry. An Artifact is a small value: an id
// into the fixed artifact table (0 to 102; 103 is no artifact and marks an empty slot)
// and one extra number, the spell written on a spell scroll. The table gives every id
// its name, description, level, bonus kind and bonus value; the rules of skills,
// spells, battles, movement and income read them through this class.
//
// Every Artifact holds an id of the table: any other id, built or read from a saved
// game, becomes 103. The names and descriptions are fixed for the run. Beside them the
// table keeps two marks per id that live for one game and are not saved: excluded from
// random choice, and already handed out by it; random choice hands every eligible
// artifact out once before it repeats any. The marks and the random draws belong to
// the main thread.
#pragma once

#include <cstdint>
#include <string>

class Spell;
class StreamBase;

namespace Maps {
    class FileInfo;
}

class Artifact
{
public:
    enum type_t : int
    {
        ULTIMATE_BOOK_OF_KNOWLEDGE = 0,
        ULTIMATE_SWORD_OF_DOMINION = 1,
        ULTIMATE_CLOAK_OF_PROTECTION = 2,
        ULTIMATE_WAND_OF_MAGIC = 3,
        ULTIMATE_SHIELD = 4,
        ULTIMATE_STAFF = 5,
        ULTIMATE_CROWN = 6,
        GOLDEN_GOOSE = 7,
        ARCANE_NECKLACE_OF_MAGIC = 8,
        CASTERS_BRACELET_OF_MAGIC = 9,
        MAGES_RING_OF_POWER = 10,
        WITCHS_BROACH_OF_MAGIC = 11,
        MEDAL_OF_VALOR = 12,
        MEDAL_OF_COURAGE = 13,
        MEDAL_OF_HONOR = 14,
        MEDAL_OF_DISTINCTION = 15,
        FIZBIN_OF_MISFORTUNE = 16,
        THUNDER_MACE_OF_DOMINION = 17,
        ARMORED_GAUNTLETS_OF_PROTECTION = 18,
        DEFENDER_HELM_OF_PROTECTION = 19,
        GIANT_FLAIL_OF_DOMINION = 20,
        BALLISTA_OF_QUICKNESS = 21,
        STEALTH_SHIELD_OF_PROTECTION = 22,
        DRAGON_SWORD_OF_DOMINION = 23,
        POWER_AXE_OF_DOMINION = 24,
        DIVINE_BREASTPLATE_OF_PROTECTION = 25,
        MINOR_SCROLL_OF_KNOWLEDGE = 26,
        MAJOR_SCROLL_OF_KNOWLEDGE = 27,
        SUPERIOR_SCROLL_OF_KNOWLEDGE = 28,
        FOREMOST_SCROLL_OF_KNOWLEDGE = 29,
        ENDLESS_SACK_OF_GOLD = 30,
        ENDLESS_BAG_OF_GOLD = 31,
        ENDLESS_PURSE_OF_GOLD = 32,
        NOMAD_BOOTS_OF_MOBILITY = 33,
        TRAVELERS_BOOTS_OF_MOBILITY = 34,
        LUCKY_RABBITS_FOOT = 35,
        GOLDEN_HORSESHOE = 36,
        GAMBLERS_LUCKY_COIN = 37,
        FOUR_LEAF_CLOVER = 38,
        TRUE_COMPASS_OF_MOBILITY = 39,
        SAILORS_ASTROLABE_OF_MOBILITY = 40,
        EVIL_EYE = 41,
        ENCHANTED_HOURGLASS = 42,
        GOLD_WATCH = 43,
        SKULLCAP = 44,
        ICE_CLOAK = 45,
        FIRE_CLOAK = 46,
        LIGHTNING_HELM = 47,
        EVERCOLD_ICICLE = 48,
        EVERHOT_LAVA_ROCK = 49,
        LIGHTNING_ROD = 50,
        SNAKE_RING = 51,
        ANKH = 52,
        BOOK_OF_ELEMENTS = 53,
        ELEMENTAL_RING = 54,
        HOLY_PENDANT = 55,
        PENDANT_OF_FREE_WILL = 56,
        PENDANT_OF_LIFE = 57,
        SERENITY_PENDANT = 58,
        SEEING_EYE_PENDANT = 59,
        KINETIC_PENDANT = 60,
        PENDANT_OF_DEATH = 61,
        WAND_OF_NEGATION = 62,
        GOLDEN_BOW = 63,
        TELESCOPE = 64,
        STATESMANS_QUILL = 65,
        WIZARDS_HAT = 66,
        POWER_RING = 67,
        AMMO_CART = 68,
        TAX_LIEN = 69,
        HIDEOUS_MASK = 70,
        ENDLESS_POUCH_OF_SULFUR = 71,
        ENDLESS_VIAL_OF_MERCURY = 72,
        ENDLESS_POUCH_OF_GEMS = 73,
        ENDLESS_CORD_OF_WOOD = 74,
        ENDLESS_CART_OF_ORE = 75,
        ENDLESS_POUCH_OF_CRYSTAL = 76,
        SPIKED_HELM = 77,
        SPIKED_SHIELD = 78,
        WHITE_PEARL = 79,
        BLACK_PEARL = 80,
        MAGIC_BOOK = 81,
        DUMMY_1 = 82,
        DUMMY_2 = 83,
        DUMMY_3 = 84,
        DUMMY_4 = 85,
        SPELL_SCROLL = 86,
        ARM_OF_THE_MARTYR = 87,
        BREASTPLATE_OF_ANDURAN = 88,
        BROACH_OF_SHIELDING = 89,
        BATTLE_GARB_OF_ANDURAN = 90,
        CRYSTAL_BALL = 91,
        HEART_OF_FIRE = 92,
        HEART_OF_ICE = 93,
        HELMET_OF_ANDURAN = 94,
        HOLY_HAMMER = 95,
        LEGENDARY_SCEPTER = 96,
        MASTHEAD = 97,
        SPHERE_OF_NEGATION = 98,
        STAFF_OF_WIZARDRY = 99,
        SWORD_BREAKER = 100,
        SWORD_OF_ANDURAN = 101,
        SPADE_OF_NECROMANCY = 102,
        UNKNOWN = 103,
    };

    // Level bits. Random choice takes the ordinary levels (1, 2, 4; 7 for any of them)
    // or the ultimate one; the other bits keep an artifact out of it.
    enum level_t : int
    {
        ART_NONE = 0,
        ART_LEVEL_TREASURE = 1,
        ART_LEVEL_MINOR = 2,
        ART_LEVEL_MAJOR = 4,
        ART_LEVEL_ALL_NORMAL = ART_LEVEL_TREASURE | ART_LEVEL_MINOR | ART_LEVEL_MAJOR,
        ART_ULTIMATE = 8,
        // An artifact of the expansion edition; on its maps it gains the level of BrannockLevel.
        ART_EXPANSION = 16,
        ART_NORANDOM = 32
    };

    // Bonus kinds (Type): they decide whether every copy a hero carries counts.
    enum bonus_t : int
    {
        BONUS_OTHER = 0,
        BONUS_LUCK_MORALE = 1,
        BONUS_INCOME = 2,
        BONUS_PRIMARY_SKILL = 3,
        BONUS_SECONDARY_SKILL = 4
    };

    // Ids outside 0 to 102 (negative ones included) become UNKNOWN.
    constexpr Artifact( const int id = UNKNOWN ) : _id( static_cast<uint32_t>( id ) < UNKNOWN ? id : UNKNOWN ) {}

    // Artifacts compare by id: two scrolls of different spells are equal. A bare id would
    // convert to an Artifact and to a Spell alike: compare GetID() with it instead.
    constexpr bool operator==( const Artifact & other ) const { return _id == other._id; }
    constexpr bool operator!=( const Artifact & other ) const { return _id != other._id; }
    // Whether the artifact carries the spell: a scroll its own, the Battle Garb of Anduran
    // Town Portal, the Crystal Ball Identify Hero and Visions.
    bool operator==( const Spell & spell ) const;

    void Reset()
    {
        _id = UNKNOWN;
        _ext = 0;
    }

    constexpr int GetID() const { return _id; }
    constexpr bool isValid() const { return _id != UNKNOWN; }
    constexpr bool isUltimate() const { return _id >= ULTIMATE_BOOK_OF_KNOWLEDGE && _id <= GOLDEN_GOOSE; }

    // Translated.
    const char * GetName() const;
    // The bonus kind, one of bonus_t.
    int Type() const;
    // The amount of the bonus: gold a day for the gold artifacts, points, percents or
    // turns for the others.
    uint32_t ExtraValue() const;
    // The level bits in force on the current map (see level_t).
    int Level() const;
    // The level an expansion artifact adds on maps of the expansion edition; 0 for every other id.
    int BrannockLevel() const;
    // The worth class used to rank artifacts: 0 to 3 for ordinary ones, 5 for ultimate ones.
    int getArtifactValue() const;
    // The cursed artifacts an alchemist's tower takes away.
    bool isAlchemistRemove() const;

    // The object on the adventure map ("OBJNARTI.ICN"), 0 for no artifact; the small
    // icon ("ARTFX.ICN") and the large one ("ARTIFACT.ICN").
    uint32_t IndexSprite() const { return isValid() ? static_cast<uint32_t>( _id ) * 2 + 1 : 0; }
    uint32_t IndexSprite32() const { return static_cast<uint32_t>( _id ); }
    uint32_t IndexSprite64() const { return static_cast<uint32_t>( _id ) + 1; }

    // The spell id of a scroll, 0 (no spell) for any other artifact.
    int GetSpell() const { return _id == SPELL_SCROLL ? _ext : 0; }
    // Sets the extra value to a spell id; the random spell placeholders are resolved to a
    // spell of their level. Draws one coin from the ordinary generator on every call.
    void SetSpell( int spellId );

    // The translated description with the name, the bonus or the scroll's spell filled in.
    std::string GetDescription() const;
    // The translated story shown when a hero picks the artifact up on the map; null for
    // the ids that have none (the ultimate artifacts, the Magic Book, the reserved rows, 103).
    static const char * getDiscoveryDescription( const Artifact & artifact );

    // A random id among those whose level shares a bit with the argument and that are not
    // excluded, preferring those not handed out yet; marks it handed out. 103 when none qualifies.
    static int Rand( int levelBits );
    // The artifact of a sprite index of "OBJNARTI.ICN"; the random artifact objects draw one.
    static Artifact FromMP2IndexSprite( uint32_t index );

private:
    friend StreamBase & operator<<( StreamBase & stream, const Artifact & artifact );
    friend StreamBase & operator>>( StreamBase & stream, Artifact & artifact );

    int32_t _id;
    int32_t _ext{ 0 };
};

// The id and the extra value as two 32-bit integers. A read id outside the table becomes
// no artifact, with an error line; so does a record cut short, which also sets the
// stream's fail bit.
StreamBase & operator<<( StreamBase & stream, const Artifact & artifact );
StreamBase & operator>>( StreamBase & stream, Artifact & artifact );

// The gold a map object gives in place of its artifact when the hero's bag is full; 0 for
// objects that give none.
uint32_t GoldInsteadArtifact( int objectType );

namespace norvane {
    // Clears both per-game marks of every artifact.
    void ResetArtifactStats();
    // Random choice never yields that artifact in this game. Ids outside the table are ignored.
    void ExcludeArtifactFromRandom( int id );
    // The start of a game on a map: clears the marks and excludes the artifact that the
    // map's victory condition asks a player to find (not the ultimate one). Loading a
    // saved game calls it too, since the marks are not saved.
    void ResetArtifactsForGame( const Maps::FileInfo & map );
} // namespace norvane
