// The fixed rule data of every creature kind, one row per monster id: its battle
// sprite sheet, its animation record in the data archives, its sounds, its battle
// statistics with its abilities and weaknesses, and its names, faction, tier, growth
// and price.
//
// The table is a constant of the program: rows never move or change, so a caller
// may keep a reference to a row for the whole run, and any thread may read it.
// Monster ids are plain ints: 0 is no monster, 1 to 66 the creature kinds, 67 to 71
// the random-monster placeholders; every other id reads row 0. Beside the table live
// the texts of abilities and weaknesses and the spell resistance of a creature, all
// pure functions of their arguments and the table; the texts are translated, so they
// belong to the main thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "resource.h"

namespace norvane {
    enum class MonsterAbilityType : int
    {
        NONE = 0,
        TWO_CELLS = 1,
        FLYER = 2,
        DRAGON = 3,
        UNDEAD = 4,
        ELEMENTAL = 5,
        DOUBLE_SHOT = 6,
        DOUBLE_STRIKE = 7,
        DOUBLE_DAMAGE_TO_UNDEAD = 8,
        // Percentage: the chance to resist.
        MAGIC_RESISTANCE = 9,
        MIND_SPELL_IMMUNITY = 10,
        ELEMENTAL_SPELL_IMMUNITY = 11,
        FIRE_SPELL_IMMUNITY = 12,
        COLD_SPELL_IMMUNITY = 13,
        // Percentage: the chance to resist; value: the spell id.
        SPELL_RESISTANCE = 14,
        // Percentage: the share of the damage taken.
        REDUCED_ELEMENTAL_SPELL_DAMAGE = 15,
        // Percentage: the chance to cast; value: the spell id.
        SPELL_ON_ATTACK = 16,
        REGENERATION = 17,
        // The attack also hits the cell behind the target.
        TWO_CELL_ATTACK = 18,
        ALWAYS_RETALIATES = 19,
        ALL_ADJACENT_ATTACK = 20,
        NO_MELEE_PENALTY = 21,
        NO_ENEMY_RETALIATION = 22,
        HP_DRAIN = 23,
        CLOUD_ATTACK = 24,
        // Value: by how much the enemy's morale drops.
        LOWERS_MORALE = 25,
        // Percentage: the chance to halve the enemy troop.
        HALVES_ENEMY = 26,
        SOUL_EATER = 27
    };

    enum class MonsterWeaknessType : int
    {
        NONE = 0,
        DOUBLE_FIRE_DAMAGE = 1,
        DOUBLE_COLD_DAMAGE = 2,
        // Percentage: the extra share of damage; value: the spell id.
        EXTRA_SPELL_DAMAGE = 3
    };

    struct MonsterAbility
    {
        constexpr MonsterAbility() = default;

        constexpr explicit MonsterAbility( const MonsterAbilityType type_ ) : type( type_ ) {}

        constexpr MonsterAbility( const MonsterAbilityType type_, const int percentage_, const int value_ )
            : type( type_ ), percentage( percentage_ ), value( value_ )
        {}

        constexpr bool operator==( const MonsterAbility & other ) const
        {
            return type == other.type && percentage == other.percentage && value == other.value;
        }

        MonsterAbilityType type{ MonsterAbilityType::NONE };
        int percentage{ 0 };
        int value{ 0 };
    };

    struct MonsterWeakness
    {
        constexpr MonsterWeakness() = default;

        constexpr explicit MonsterWeakness( const MonsterWeaknessType type_ ) : type( type_ ) {}

        constexpr MonsterWeakness( const MonsterWeaknessType type_, const int percentage_, const int value_ )
            : type( type_ ), percentage( percentage_ ), value( value_ )
        {}

        constexpr bool operator==( const MonsterWeakness & other ) const
        {
            return type == other.type && percentage == other.percentage && value == other.value;
        }

        MonsterWeaknessType type{ MonsterWeaknessType::NONE };
        int percentage{ 0 };
        int value{ 0 };
    };

    // An ordered list of at most Capacity items that can live in a constant table. A row
    // with more items than that does not compile.
    template <typename T, size_t Capacity>
    class FixedList
    {
    public:
        constexpr FixedList() = default;

        constexpr FixedList( std::initializer_list<T> items )
        {
            for ( const T & item : items ) {
                if ( _size == Capacity ) {
                    throw std::length_error( "too many items for a fixed list" );
                }
                _items[_size] = item;
                ++_size;
            }
        }

        constexpr size_t size() const { return _size; }
        constexpr bool empty() const { return _size == 0; }
        constexpr const T * begin() const { return _items.data(); }
        constexpr const T * end() const { return _items.data() + _size; }
        constexpr const T & operator[]( const size_t index ) const { return _items[index]; }

    private:
        std::array<T, Capacity> _items{};
        size_t _size{ 0 };
    };

    // The longest lists of the table: the dragons' five abilities, the Air Elemental's three weaknesses.
    using MonsterAbilities = FixedList<MonsterAbility, 5>;
    using MonsterWeaknesses = FixedList<MonsterWeakness, 3>;

    // Sound ids; a sound the monster lacks is the "UNKNOWN" sound.
    struct MonsterSound
    {
        int meleeAttack;
        int death;
        int movement;
        int wince;
        int rangeAttack;
        int takeoff;
        int landing;
        int explosion;
    };

    struct MonsterBattleStats
    {
        int attack;
        int defense;
        int damageMin;
        int damageMax;
        int hp;
        // A speed grade, 0 to 9.
        int speed;
        // 0 for creatures that cannot shoot.
        int shots;
        MonsterAbilities abilities;
        MonsterWeaknesses weaknesses;
    };

    struct MonsterGeneralStats
    {
        // Untranslated text keys.
        const char * name;
        const char * pluralName;
        int baseGrowth;
        // A race bit, 0 for neutral creatures.
        int race;
        // The tier, 1 to 6 (0 for the rows without a creature).
        int level;
        cost_t cost;
    };

    struct MonsterData
    {
        // The battle sprite sheet.
        int icnId;
        // The name of the animation record in the data archives.
        const char * binFileName;
        MonsterSound sounds;
        MonsterBattleStats battleStats;
        MonsterGeneralStats generalStats;
    };

    // The row of a monster id; ids below 0 or beyond the table give row 0.
    const MonsterData & getMonsterData( const int monsterId );

    // The translated text of one ability or weakness. The short form, used where the
    // creature's picture already shows it, leaves out what needs no words (size, flight,
    // dragon kind, an empty entry) and calls an elemental by what it means in battle.
    std::string getMonsterAbilityDescription( const MonsterAbility & ability, const bool shortForm );
    std::string getMonsterWeaknessDescription( const MonsterWeakness & weakness, const bool shortForm );

    // How many percent, 0 to 100, of a spell the monster resists; 100 means the spell has
    // no effect on it. An unknown spell id counts as the empty spell.
    uint32_t getSpellResistance( const int monsterId, const int spellId );

    // The sentences of the troop information window, each ending in a full stop: one per
    // ability, one per share of spell resistance, one per weakness and one per share of
    // extra spell damage.
    std::vector<std::string> getMonsterPropertiesDescription( const int monsterId );

    // Every field of a row as lines of text, for debugging; empty for an id outside the table.
    std::string getMonsterDescription( const int monsterId );

    // Spell ids sorted and without repeats, with the mass form of a spell left out where its
    // single-target form is listed, so that a list of spells names each effect once.
    std::vector<int> replaceMassSpells( const std::vector<int> & spellIds );
} // namespace norvane
