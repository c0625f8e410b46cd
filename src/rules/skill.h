// Primary and secondary skills of heroes and captains, and the per-race rule table
// from which they start and grow.
//
// Skill::Primary holds the four primary skills (attack, defense, spell power,
// knowledge) and is the first base of every commander; the commander answers the
// effective values with all its modifiers. Skill::Secondary is one of the fourteen
// secondary skills at one of three levels, Skill::SecSkills a hero's list of at most
// eight of them. The tables (race rows, skill values, the witch's hut flags) are
// constant and built into the program; callers may keep pointers into them.
//
// Skill and level values are checked wherever they enter: a skill id outside 0 to 14
// or a level outside 0 to 3 becomes 0, so no look-up ever leaves a table. Level-up
// choices are drawn with the caller's seed and repeat exactly for the same seed;
// the witch's hut uses the calling thread's ordinary generator. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class HeroBase;
class Heroes;
class StreamBase;

namespace Skill {
    class Secondary;

    namespace Level {
        enum : int
        {
            NONE = 0,
            BASIC = 1,
            ADVANCED = 2,
            EXPERT = 3
        };

        // The translated "Basic", "Advanced" or "Expert"; "None", untranslated, otherwise.
        const char * String( int level );
        // String() of the skill's level; for Necromancy followed by "+" and the hero's
        // necromancy bonus when it is not 0 ("Basic+2").
        std::string StringWithBonus( const Heroes & hero, const Secondary & skill );
    } // namespace Level

    // Attack, defense, power and knowledge as one row of unsigned bytes.
    struct primary_t
    {
        uint8_t attack;
        uint8_t defense;
        uint8_t power;
        uint8_t knowledge;
    };

    // One byte per secondary skill, in the alphabetical order of the English names:
    // Archery, Ballistics, Diplomacy, Eagle Eye, Estates, Leadership, Logistics, Luck,
    // Mysticism, Navigation, Necromancy, Pathfinding, Scouting, Wisdom.
    using secondary_t = std::array<uint8_t, 14>;

    // The rule row of one race.
    struct stats_t
    {
        // The race's name in lower case; no rule reads it.
        const char * id;
        primary_t captainPrimary;
        primary_t initialPrimary;
        // 1 for the spell-casting races; no rule reads it.
        uint8_t initialBook;
        // A spell id, 0 for none.
        uint8_t initialSpell;
        secondary_t initialSecondary;
        // Heroes below this level raise their primary skills by the first weights.
        uint8_t overLevel;
        primary_t maturePrimaryUnder;
        primary_t maturePrimaryOver;
        // Level-up weights of the secondary skills.
        secondary_t matureSecondary;
    };

    struct level_t
    {
        uint16_t basic;
        uint16_t advanced;
        uint16_t expert;
    };

    // The values of one secondary skill at its three levels.
    struct values_t
    {
        // The English name in lower case without blanks; no rule reads it.
        const char * id;
        level_t values;
    };

    class Primary
    {
    public:
        enum : int
        {
            UNKNOWN = 0,
            ATTACK = 1,
            DEFENSE = 2,
            POWER = 3,
            KNOWLEDGE = 4
        };

        Primary() = default;
        Primary( const Primary & ) = default;
        Primary & operator=( const Primary & ) = default;
        virtual ~Primary() = default;

        // The skills with every modifier of the commander.
        virtual int GetAttack() const = 0;
        virtual int GetDefense() const = 0;
        virtual int GetPower() const = 0;
        virtual int GetKnowledge() const = 0;
        virtual int GetMorale() const = 0;
        virtual int GetLuck() const = 0;
        virtual int GetRace() const = 0;
        // One of the four skills by its id, with every modifier; 0 for any other id.
        int GetSkillValue( int skill ) const;
        // The skill's own value, without modifiers; 0 for any other id. The battle-only set-up edits it.
        int GetOwnSkillValue( int skill ) const;
        // Any other id changes nothing.
        void SetOwnSkillValue( int skill, int value );

        // The race's starting skills: a captain's for type 1, a hero's for type 2; any
        // other type or a race without a row changes nothing.
        void LoadDefaults( int type, int race );

        // Raises one skill by 1, drawn by the race's weights for that level with the
        // seed, and returns its id; 0, raising nothing, for a race without a row.
        int LevelUp( int race, int level, uint32_t seed );

        // The race's starting spell id, 0 for none.
        static int GetInitialSpell( int race );

        // The translated name of a skill; "Unknown", untranslated, for any other value.
        static const char * String( int skill );
        // The help text of a skill, with the hero's modifiers when it has any; empty for
        // an unknown skill.
        static std::string StringDescription( int skill, const Heroes * hero );

    protected:
        int32_t attack{ 0 };
        int32_t defense{ 0 };
        int32_t power{ 0 };
        int32_t knowledge{ 0 };

        friend StreamBase & operator<<( StreamBase & stream, const Primary & skill );
        friend StreamBase & operator>>( StreamBase & stream, Primary & skill );
    };

    class Secondary
    {
    public:
        enum : int
        {
            UNKNOWN = 0,
            PATHFINDING = 1,
            ARCHERY = 2,
            LOGISTICS = 3,
            SCOUTING = 4,
            DIPLOMACY = 5,
            NAVIGATION = 6,
            LEADERSHIP = 7,
            WISDOM = 8,
            MYSTICISM = 9,
            LUCK = 10,
            BALLISTICS = 11,
            EAGLEEYE = 12,
            NECROMANCY = 13,
            ESTATES = 14
        };

        Secondary() = default;
        // A skill outside 0 to 14 or a level outside 0 to 3 becomes 0.
        Secondary( int skill, int level );

        void Reset();
        void Set( const Secondary & skill );
        void SetSkill( int skill );
        void SetLevel( int level );
        // None to basic to advanced to expert; expert stays expert.
        void NextLevel();

        int Skill() const { return _skill; }
        int Level() const { return _level; }
        bool isSkill( const int skill ) const { return _skill == skill; }
        // Both the skill and the level are set.
        bool isValid() const { return _skill != UNKNOWN && _level != ::Skill::Level::NONE; }

        // The table value of the skill at its level; 0 for no skill or no level.
        uint32_t GetValues() const;

        // The frame in "SECSKILL.ICN" (the skill id) and in "MINISS.ICN" (the id minus 1).
        int GetIndexSprite1() const;
        int GetIndexSprite2() const;

        // The translated name of skills 1 to 14; "Unknown", untranslated, otherwise.
        static const char * String( int skill );
        // The translated name with its level ("Advanced Eagle Eye"); "unknown",
        // untranslated, when the skill or the level is 0.
        const char * GetName() const;
        // GetName(); for Necromancy followed by " (+b)" when the hero's necromancy bonus b is not 0.
        std::string GetNameWithBonus( const Heroes & hero ) const;
        // The help text of the skill at its level for that hero.
        std::string GetDescription( const Heroes & hero ) const;

        // A skill a witch's hut may teach, drawn with equal chance; 0 when none may be taught.
        static int RandForWitchsHut();

    private:
        int32_t _skill{ UNKNOWN };
        int32_t _level{ ::Skill::Level::NONE };
    };

    // A hero's secondary skills in the order the hero screen shows them: at most eight
    // entries, some of which may be empty placeholders.
    class SecSkills
    {
    public:
        static constexpr size_t maxSkills = 8;

        SecSkills();
        // The race's starting skills; empty for anything but the six race bits.
        explicit SecSkills( int race );

        // Of the first entry with that id; 0 when the skill is not held.
        int GetLevel( int skill ) const;
        uint32_t GetValues( int skill ) const;

        // The number of valid entries, and the sum of the levels of every entry with a skill.
        int Count() const;
        int GetTotalLevel() const;

        // An invalid skill changes nothing. A held skill takes the new level (it may
        // fall); a new skill takes the place of the first invalid entry, else is appended
        // while fewer than eight entries exist, else is dropped.
        void AddSkill( const Secondary & skill );
        // The first entry with that id, or null; the caller may change it.
        Secondary * FindSkill( int skill );

        std::vector<Secondary> & ToVector() { return _skills; }
        const std::vector<Secondary> & ToVector() const { return _skills; }

        // The names of every entry, each followed by ", ".
        std::string String() const;

        // Appends copies of the skill until there are eight entries.
        void FillMax( const Secondary & skill );

        // The two skills offered at a new level, each at the next level after the one
        // held. Both stay as given when nothing can be offered; the second may be an
        // invalid skill when only one can.
        void FindSkillsForLevelUp( int race, uint32_t seedSkill1, uint32_t seedSkill2, Secondary & sec1, Secondary & sec2 ) const;

    private:
        std::vector<Secondary> _skills;

        friend StreamBase & operator>>( StreamBase & stream, SecSkills & skills );
    };

    // The race's level-up weight of a secondary skill; 0 without a race row or for an unknown skill.
    int SecondaryGetWeightSkillFromRace( int race, int skill );
    // A secondary skill drawn by the race's weights with the seed, leaving out the
    // listed ones; 0 when no skill has weight.
    int SecondaryPriorityFromRace( int race, const std::vector<int> & exclude, uint32_t seed );

    // The kingdom's necromancy shrines plus the Spades of Necromancy carried, at most 7.
    uint32_t GetNecromancyBonus( const HeroBase & hero );
    // The hero's Necromancy value plus 10 per bonus point, at most 100.
    uint32_t GetNecromancyPercent( const HeroBase & hero );

    // The morale (luck) bonus of a Leadership (Luck) level; with a list and a bonus, the
    // skill's name, the signed bonus and a line feed are appended to it.
    int GetLeadershipModifiers( int level, std::string * list );
    int GetLuckModifiers( int level, std::string * list );

    // Appends " -1", " +2" or "0" as modifier lists write a value.
    void StringAppendModifiers( std::string & text, int value );

    // Saved-game records. Primary: attack, defense, knowledge, power, as four 32-bit
    // integers. Secondary: the skill id and the level. SecSkills: a 32-bit count, then
    // every entry; a count the remaining bytes cannot hold sets the fail bit and leaves
    // the list empty, and a longer list is cut to its first eight entries.
    StreamBase & operator<<( StreamBase & stream, const Primary & skill );
    StreamBase & operator>>( StreamBase & stream, Primary & skill );
    StreamBase & operator<<( StreamBase & stream, const Secondary & skill );
    StreamBase & operator>>( StreamBase & stream, Secondary & skill );
    StreamBase & operator<<( StreamBase & stream, const SecSkills & skills );
    StreamBase & operator>>( StreamBase & stream, SecSkills & skills );
} // namespace Skill

namespace GameStatic {
    // The race's row for the six race bits; null for any other value.
    const Skill::stats_t * GetSkillStats( int race );
    // The values of skills 1 to 14; null for any other value.
    const Skill::values_t * GetSkillValues( int skill );
    // One flag per skill, in alphabetical order: whether a witch's hut may teach it.
    const Skill::secondary_t & GetSkillForWitchsHut();
} // namespace GameStatic
