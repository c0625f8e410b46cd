/*
 * Holds the rules for hero skills: constant tables per race and per skill, the four primary
 * values, single secondary skills, a hero's list of them, and the necromancy, morale and luck
 * bonuses. Race and skill numbers enter through the GameStatic lookups, which answer null for
 * anything outside the tables, and callers turn that into 0, UNKNOWN or no change. Level-ups are
 * weighted draws from the race tables, driven by seeds the caller supplies. Secondary skills are
 * normalised whenever they are built or read from a saved game, so later table lookups can
 * subtract one from id and level.
 */
#include "skill.h"

#include <algorithm>
#include <limits>

#include "artifact.h"
#include "heroes.h"
#include "kingdom.h"
#include "logging.h"
#include "race.h"
#include "rand.h"
#include "serialize.h"
#include "tools.h"
#include "translations.h"
#include "world.h"

namespace {
    // Shrines and spades together count for at most this many. Each adds 10 percent, so the
    // largest bonus is 70, which brings Expert Necromancy (30) to exactly 100.
    constexpr uint32_t maxNecromancyBonus = 7;
    constexpr uint32_t maxNecromancyPercent = 100;

    // Secondary skill ids in the alphabetical order of the race and witch's hut tables.
    constexpr std::array<int, 14> alphabeticalSkills{
        Skill::Secondary::ARCHERY,   Skill::Secondary::BALLISTICS, Skill::Secondary::DIPLOMACY,  Skill::Secondary::EAGLEEYE,
        Skill::Secondary::ESTATES,   Skill::Secondary::LEADERSHIP, Skill::Secondary::LOGISTICS,  Skill::Secondary::LUCK,
        Skill::Secondary::MYSTICISM, Skill::Secondary::NAVIGATION, Skill::Secondary::NECROMANCY, Skill::Secondary::PATHFINDING,
        Skill::Secondary::SCOUTING,  Skill::Secondary::WISDOM
    };

    // The order in which a race's starting skills are added to a new list.
    constexpr std::array<int, 14> startingSkillOrder{
        Skill::Secondary::ARCHERY,    Skill::Secondary::DIPLOMACY,  Skill::Secondary::EAGLEEYE,   Skill::Secondary::ESTATES,
        Skill::Secondary::LOGISTICS,  Skill::Secondary::LUCK,       Skill::Secondary::MYSTICISM,  Skill::Secondary::PATHFINDING,
        Skill::Secondary::LEADERSHIP, Skill::Secondary::BALLISTICS, Skill::Secondary::NAVIGATION, Skill::Secondary::SCOUTING,
        Skill::Secondary::NECROMANCY, Skill::Secondary::WISDOM
    };

    // Rows in skill id order 1 to 14; the race rows in race bit order.
    // clang-format off
    constexpr std::array<Skill::values_t, 14> skillValues{ {
        { "pathfinding", { 25, 50, 100 } },
        { "archery", { 10, 25, 50 } },
        { "logistics", { 10, 20, 30 } },
        { "scouting", { 1, 2, 3 } },
        { "diplomacy", { 25, 50, 100 } },
        { "navigation", { 33, 66, 100 } },
        { "leadership", { 1, 2, 3 } },
        { "wisdom", { 3, 4, 5 } },
        { "mysticism", { 2, 3, 4 } },
        { "luck", { 1, 2, 3 } },
        { "ballistics", { 0, 0, 0 } },
        { "eagleeye", { 20, 30, 40 } },
        { "necromancy", { 10, 20, 30 } },
        { "estates", { 100, 250, 500 } },
    } };
    // Flags in alphabetical order, to be paired with alphabeticalSkills and not with skill ids.
    // The zeros at positions 5 and 10 keep Leadership and Necromancy out of the huts.
    constexpr std::array<uint8_t, 14> fromWitchsHut{ 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1 };
    // The two lists of 14 numbers in a row, starting levels and level-up weights, are in
    // alphabetical skill order, unlike skillValues. In the Knight's starting list the ones at
    // positions 1 and 5 therefore mean Basic Ballistics and Basic Leadership. Reordering
    // alphabeticalSkills would silently reassign these numbers.
    constexpr std::array<Skill::stats_t, 6> raceStats{ {
        // Knight (1)
        { "knight", { 1, 1, 1, 1 }, { 2, 2, 1, 1 }, 0, 0, { 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0 }, 10, { 35, 45, 10, 10 }, { 25, 25, 25, 25 }, { 2, 4, 3, 1, 3, 5, 3, 1, 1, 2, 0, 3, 2, 2 } },
        // Barbarian (2)
        { "barbarian", { 1, 1, 1, 1 }, { 3, 1, 1, 1 }, 0, 0, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0 }, 10, { 55, 35, 5, 5 }, { 30, 30, 20, 20 }, { 3, 3, 2, 1, 2, 3, 3, 2, 1, 3, 0, 4, 4, 1 } },
        // Sorceress (4)
        { "sorceress", { 0, 0, 2, 2 }, { 0, 0, 2, 3 }, 1, 15, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1 }, 10, { 10, 10, 30, 50 }, { 20, 20, 30, 30 }, { 3, 3, 2, 2, 2, 1, 2, 3, 3, 4, 0, 2, 1, 4 } },
        // Warlock (8)
        { "warlock", { 0, 0, 2, 2 }, { 0, 0, 3, 2 }, 1, 19, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1 }, 10, { 10, 10, 50, 30 }, { 20, 20, 30, 30 }, { 1, 3, 2, 3, 2, 1, 2, 1, 3, 2, 1, 2, 4, 5 } },
        // Wizard (16)
        { "wizard", { 0, 0, 2, 2 }, { 0, 1, 2, 2 }, 1, 17, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2 }, 10, { 10, 10, 40, 40 }, { 20, 20, 30, 30 }, { 1, 3, 2, 3, 2, 2, 2, 2, 4, 2, 0, 2, 2, 5 } },
        // Necromancer (32)
        { "necromancer", { 0, 0, 2, 2 }, { 1, 0, 2, 2 }, 1, 10, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1 }, 10, { 15, 15, 35, 35 }, { 25, 25, 25, 25 }, { 1, 3, 2, 3, 2, 0, 2, 1, 3, 2, 5, 3, 1, 4 } },
    } };
    // clang-format on

    // Translation keys of the names, in skill id order 1 to 14.
    constexpr std::array<const char *, 14> skillNames{ "Pathfinding", "Archery",    "Logistics",  "Scouting",  "Diplomacy",
                                                       "Navigation",  "Leadership", "Wisdom",     "Mysticism", "Luck",
                                                       "Ballistics",  "Eagle Eye",  "Necromancy", "Estates" };

    // Translation keys of the names with a level, in skill id order 1 to 14.
    constexpr std::array<std::array<const char *, 3>, 14> skillLevelNames{ {
        { "Basic Pathfinding", "Advanced Pathfinding", "Expert Pathfinding" },
        { "Basic Archery", "Advanced Archery", "Expert Archery" },
        { "Basic Logistics", "Advanced Logistics", "Expert Logistics" },
        { "Basic Scouting", "Advanced Scouting", "Expert Scouting" },
        { "Basic Diplomacy", "Advanced Diplomacy", "Expert Diplomacy" },
        { "Basic Navigation", "Advanced Navigation", "Expert Navigation" },
        { "Basic Leadership", "Advanced Leadership", "Expert Leadership" },
        { "Basic Wisdom", "Advanced Wisdom", "Expert Wisdom" },
        { "Basic Mysticism", "Advanced Mysticism", "Expert Mysticism" },
        { "Basic Luck", "Advanced Luck", "Expert Luck" },
        { "Basic Ballistics", "Advanced Ballistics", "Expert Ballistics" },
        { "Basic Eagle Eye", "Advanced Eagle Eye", "Expert Eagle Eye" },
        { "Basic Necromancy", "Advanced Necromancy", "Expert Necromancy" },
        { "Basic Estates", "Advanced Estates", "Expert Estates" },
    } };

    // The range check that must precede any lookup with skill - 1 in the tables kept in id order.
    // It relies on the ids from PATHFINDING to ESTATES being contiguous.
    bool isSkillId( const int skill )
    {
        return skill >= Skill::Secondary::PATHFINDING && skill <= Skill::Secondary::ESTATES;
    }

    // NONE counts as a proper level here, so passing this check is not enough to index the level
    // names with level - 1.
    bool isLevelValue( const int level )
    {
        return level >= Skill::Level::NONE && level <= Skill::Level::EXPERT;
    }

    // The place of a skill in the alphabetical tables; -1 for anything but skills 1 to 14.
    int alphabeticalIndex( const int skill )
    {
        const auto it = std::find( alphabeticalSkills.begin(), alphabeticalSkills.end(), skill );
        return it == alphabeticalSkills.end() ? -1 : static_cast<int>( it - alphabeticalSkills.begin() );
    }

    // Gives 0 for an unknown skill and for level NONE, so callers can add the result without
    // checking first. Advanced Archery, for example, gives 25.
    uint32_t skillValue( const int skill, const int level )
    {
        const Skill::values_t * values = GameStatic::GetSkillValues( skill );
        if ( values == nullptr ) {
            return 0;
        }
        switch ( level ) {
            case Skill::Level::BASIC:
                return values->values.basic;
            case Skill::Level::ADVANCED:
                return values->values.advanced;
            case Skill::Level::EXPERT:
                return values->values.expert;
            default:
                return 0;
        }
    }

    // The Leadership and Luck bonuses: their value, and a modifier line when a list is given.
    int appendSkillModifier( const int skill, const int level, std::string * list )
    {
        const Skill::Secondary secondary( skill, level );
        const int value = static_cast<int>( secondary.GetValues() );
        // A value of 0 adds no line, so a hero without the skill gets no empty entry in the list.
        // Expert Luck appends "Expert Luck +3" and a line break.
        if ( list != nullptr && value != 0 ) {
            list->append( secondary.GetName() );
            Skill::StringAppendModifiers( *list, value );
            list->append( "\n" );
        }
        return value;
    }
} // namespace

// Race values are single bits (1, 2, 4 up to 32), not consecutive numbers, so they are mapped to
// rows by a switch. Any other value, including a combination of races, gives null, which callers
// have to check. The pointer refers to a constant table and is not to be freed.
const Skill::stats_t * GameStatic::GetSkillStats( const int race )
{
    switch ( race ) {
        case Race::KNIGHT:
            return &raceStats[0];
        case Race::BARBARIAN:
            return &raceStats[1];
        case Race::SORCERESS:
            return &raceStats[2];
        case Race::WARLOCK:
            return &raceStats[3];
        case Race::WIZARD:
            return &raceStats[4];
        case Race::NECROMANCER:
            return &raceStats[5];
        default:
            return nullptr;
    }
}

const Skill::values_t * GameStatic::GetSkillValues( const int skill )
{
    // Ids start at 1 and rows at 0, hence the shift. The check runs first because id 0 would
    // otherwise become a huge index.
    return isSkillId( skill ) ? &skillValues[static_cast<size_t>( skill - 1 )] : nullptr;
}

const Skill::secondary_t & GameStatic::GetSkillForWitchsHut()
{
    return fromWitchsHut;
}

const char * Skill::Level::String( const int level )
{
    switch ( level ) {
        case BASIC:
            return Translation::gettext( "skill|Basic" );
        case ADVANCED:
            return Translation::gettext( "skill|Advanced" );
        case EXPERT:
            return Translation::gettext( "skill|Expert" );
        default:
            return "None";
    }
}

// Builds the short form for tight places, such as "Basic+2" for a necromancer whose kingdom bonus
// is 2. GetNameWithBonus gives the long form of the same information. Skills other than Necromancy
// get the bare level name.
std::string Skill::Level::StringWithBonus( const Heroes & hero, const Secondary & skill )
{
    std::string text = String( skill.Level() );
    if ( skill.isSkill( Secondary::NECROMANCY ) ) {
        const uint32_t bonus = GetNecromancyBonus( hero );
        if ( bonus != 0 ) {
            text += "+" + std::to_string( bonus );
        }
    }
    return text;
}

// Asks the getters, so the result is whatever they compute. GetOwnSkillValue reads the stored
// fields directly; keep the two apart when a value is to be written back through SetOwnSkillValue.
// An unknown skill gives 0.
int Skill::Primary::GetSkillValue( const int skill ) const
{
    switch ( skill ) {
        case ATTACK:
            return GetAttack();
        case DEFENSE:
            return GetDefense();
        case POWER:
            return GetPower();
        case KNOWLEDGE:
            return GetKnowledge();
        default:
            return 0;
    }
}

int Skill::Primary::GetOwnSkillValue( const int skill ) const
{
    switch ( skill ) {
        case ATTACK:
            return attack;
        case DEFENSE:
            return defense;
        case POWER:
            return power;
        case KNOWLEDGE:
            return knowledge;
        default:
            return 0;
    }
}

// Stores the value as given, without any range check, and ignores an unknown skill.
void Skill::Primary::SetOwnSkillValue( const int skill, const int value )
{
    switch ( skill ) {
        case ATTACK:
            attack = value;
            break;
        case DEFENSE:
            defense = value;
            break;
        case POWER:
            power = value;
            break;
        case KNOWLEDGE:
            knowledge = value;
            break;
        default:
            break;
    }
}

// Copies the starting values for a captain or a hero of the race. An unknown race or another type
// leaves all four fields as they were, so the object must already hold meaningful values before
// the call.
void Skill::Primary::LoadDefaults( const int type, const int race )
{
    const stats_t * stats = GameStatic::GetSkillStats( race );
    if ( stats == nullptr ) {
        return;
    }

    const primary_t * values = nullptr;
    if ( type == HeroBase::CAPTAIN ) {
        values = &stats->captainPrimary;
    }
    else if ( type == HeroBase::HEROES ) {
        values = &stats->initialPrimary;
    }
    else {
        return;
    }

    attack = values->attack;
    defense = values->defense;
    power = values->power;
    knowledge = values->knowledge;
}

// Draws one primary skill by the race's weights, raises it by one and returns which it was.
// UNKNOWN means that nothing was raised, either because the race has no table or because the draw
// had no candidates.
int Skill::Primary::LevelUp( const int race, const int level, const uint32_t seed )
{
    const stats_t * stats = GameStatic::GetSkillStats( race );
    if ( stats == nullptr ) {
        return UNKNOWN;
    }

    // The comparison is strict: a hero whose level equals overLevel already uses the second set of
    // weights.
    const primary_t & weights = level < stats->overLevel ? stats->maturePrimaryUnder : stats->maturePrimaryOver;
    Rand::Queue percents( 4 );
    percents.Push( ATTACK, weights.attack );
    percents.Push( DEFENSE, weights.defense );
    percents.Push( POWER, weights.power );
    percents.Push( KNOWLEDGE, weights.knowledge );

    // A skill read from a saved game may already stand at the top of its range: it stays there.
    const auto raise = []( int & value ) {
        // Adding one to the largest int would be undefined behaviour. The skill is still returned
        // as the drawn one when it stays at that limit.
        if ( value < std::numeric_limits<int>::max() ) {
            ++value;
        }
    };
    // The queue is checked before the draw, so an empty one leads to UNKNOWN and the default
    // branch below.
    const int skill = percents.Size() != 0 ? percents.GetWithSeed( seed ) : UNKNOWN;
    switch ( skill ) {
        case ATTACK:
            raise( attack );
            break;
        case DEFENSE:
            raise( defense );
            break;
        case POWER:
            raise( power );
            break;
        case KNOWLEDGE:
            raise( knowledge );
            break;
        default:
            return UNKNOWN;
    }
    return skill;
}

// Returns 0 both for a race without a table and for races whose table has no starting spell, such
// as the Knight, so a caller can't tell the two apart.
int Skill::Primary::GetInitialSpell( const int race )
{
    const stats_t * stats = GameStatic::GetSkillStats( race );
    return stats != nullptr ? stats->initialSpell : 0;
}

const char * Skill::Primary::String( const int skill )
{
    switch ( skill ) {
        case ATTACK:
            return Translation::gettext( "Attack Skill" );
        case DEFENSE:
            return Translation::gettext( "Defense Skill" );
        case POWER:
            return Translation::gettext( "Spell Power" );
        case KNOWLEDGE:
            return Translation::gettext( "Knowledge" );
        default:
            return "Unknown";
    }
}

// Returns the general explanation of a primary skill and, when a hero is given, the list of what
// currently changes it. A null hero gives the explanation alone, and an unknown skill gives an
// empty string.
std::string Skill::Primary::StringDescription( const int skill, const Heroes * hero )
{
    std::string text;
    std::string modifiers;

    switch ( skill ) {
        case ATTACK:
            text = Translation::gettext( "Your attack skill is a bonus added to each creature's attack skill." );
            if ( hero != nullptr ) {
                // Called for the text it writes to modifiers; the number it returns is not used.
                // The other three cases work in the same way.
                hero->GetAttack( &modifiers );
            }
            break;
        case DEFENSE:
            text = Translation::gettext( "Your defense skill is a bonus added to each creature's defense skill." );
            if ( hero != nullptr ) {
                hero->GetDefense( &modifiers );
            }
            break;
        case POWER:
            text = Translation::gettext( "Your spell power determines the length or power of a spell." );
            if ( hero != nullptr ) {
                hero->GetPower( &modifiers );
            }
            break;
        case KNOWLEDGE:
            text = Translation::gettext(
                "Your knowledge determines how many spell points your hero may have. Under normal circumstances, a hero is "
                "limited to 10 spell points per level of knowledge." );
            if ( hero != nullptr ) {
                hero->GetKnowledge( &modifiers );
            }
            break;
        default:
            return {};
    }

    // The heading is added only if the hero's getter reported something, so it never stands above
    // an empty list.
    if ( !modifiers.empty() ) {
        text += "\n \n";
        text += Translation::gettext( "Current Modifiers:" );
        text += "\n \n";
        text += modifiers;
    }
    return text;
}

// Both parts go through the checking setters and are judged separately: a good id with a bad level
// keeps the id and gets level NONE, while a bad id becomes UNKNOWN but keeps a good level.
Skill::Secondary::Secondary( const int skill, const int level )
{
    SetSkill( skill );
    SetLevel( level );
}

void Skill::Secondary::Reset()
{
    _skill = UNKNOWN;
    _level = ::Skill::Level::NONE;
}

// Copies without checking, since the source object has already been through the checks in its own
// setters.
void Skill::Secondary::Set( const Secondary & skill )
{
    _skill = skill._skill;
    _level = skill._level;
}

// Anything but ids 1 to 14 is stored as UNKNOWN. GetValues, GetName and the list operations rely
// on _skill holding nothing else.
void Skill::Secondary::SetSkill( const int skill )
{
    _skill = isSkillId( skill ) ? skill : UNKNOWN;
}

void Skill::Secondary::SetLevel( const int level )
{
    _level = isLevelValue( level ) ? level : ::Skill::Level::NONE;
}

// Stops at EXPERT, so repeated calls can't push the level past the last column of the name and
// value tables. From NONE it goes to BASIC, which is how a newly learned skill gets its first
// level.
void Skill::Secondary::NextLevel()
{
    if ( _level < ::Skill::Level::EXPERT ) {
        ++_level;
    }
}

uint32_t Skill::Secondary::GetValues() const
{
    return skillValue( _skill, _level );
}

// The sprite index equals the skill id, with 0 for an object that has no skill.
int Skill::Secondary::GetIndexSprite1() const
{
    return isSkillId( _skill ) ? _skill : 0;
}

int Skill::Secondary::GetIndexSprite2() const
{
    return _skill <= ESTATES ? _skill - 1 : 255;
}

const char * Skill::Secondary::String( const int skill )
{
    return isSkillId( skill ) ? Translation::gettext( skillNames[static_cast<size_t>( skill - 1 )] ) : "Unknown";
}

const char * Skill::Secondary::GetName() const
{
    // Both numbers are used with one subtracted below. A skill at level NONE is a legal object but
    // would turn into a huge column index, so it must be turned away here along with an unknown
    // skill.
    if ( !isSkillId( _skill ) || _level < ::Skill::Level::BASIC || _level > ::Skill::Level::EXPERT ) {
        return "unknown";
    }
    return Translation::gettext( skillLevelNames[static_cast<size_t>( _skill - 1 )][static_cast<size_t>( _level - 1 )] );
}

// For Necromancy the bonus from shrines and spades is added in brackets, as in "Basic Necromancy
// (+3)". It is the count of those sources, not a percentage. Nothing is added when the count is 0.
std::string Skill::Secondary::GetNameWithBonus( const Heroes & hero ) const
{
    std::string name = GetName();
    if ( _skill == NECROMANCY ) {
        const uint32_t bonus = GetNecromancyBonus( hero );
        if ( bonus != 0 ) {
            name += " (+" + std::to_string( bonus ) + ")";
        }
    }
    return name;
}

// Picks a sentence with placeholders by skill and level and fills them in at the end, so that
// translations can place the name and number freely. The text stays "unknown" for an unknown
// skill, and also for Pathfinding, Wisdom, Ballistics and Eagle Eye at level NONE, as those choose
// their sentence by level.
std::string Skill::Secondary::GetDescription( const Heroes & hero ) const
{
    // A signed 64-bit number, because the Necromancy case below subtracts one unsigned percentage
    // from another before adding a third.
    int64_t count = GetValues();
    std::string text = "unknown";

    switch ( _skill ) {
        case PATHFINDING:
            if ( _level == ::Skill::Level::BASIC || _level == ::Skill::Level::ADVANCED ) {
                text = Translation::gettext( "%{skill} reduces the movement penalty for rough terrain by %{count} percent." );
            }
            else if ( _level == ::Skill::Level::EXPERT ) {
                text = Translation::gettext( "%{skill} eliminates the movement penalty for rough terrain." );
            }
            break;
        case ARCHERY:
            text = Translation::gettext( "%{skill} increases the damage done by range attacking creatures by %{count} percent." );
            break;
        case LOGISTICS:
            text = Translation::gettext( "%{skill} increases your hero's movement points by %{count} percent." );
            break;
        case SCOUTING:
            // The value decides between singular and plural: Basic Scouting has 1 and takes the
            // first form, Expert has 3 and takes the second.
            text = Translation::ngettext( "%{skill} increases your hero's viewable area by one square.",
                                          "%{skill} increases your hero's viewable area by %{count} squares.",
                                          static_cast<unsigned long>( count ) );
            break;
        case DIPLOMACY:
            // The trailing space separates this sentence from the one that is appended for the
            // level.
            text = Translation::gettext( "%{skill} allows you to negotiate with monsters who are weaker than your group. " );
            if ( _level == ::Skill::Level::BASIC || _level == ::Skill::Level::ADVANCED ) {
                text += Translation::gettext( "Approximately %{count} percent of the creatures may offer to join you." );
            }
            else if ( _level == ::Skill::Level::EXPERT ) {
                text += Translation::gettext( "All of the creatures may offer to join you." );
            }
            break;
        case NAVIGATION:
            text = Translation::gettext( "%{skill} increases your hero's movement points over water by %{count} percent." );
            break;
        case LEADERSHIP:
            text = Translation::gettext( "%{skill} increases your hero's troops morale by %{count}." );
            break;
        case WISDOM:
            if ( _level == ::Skill::Level::BASIC ) {
                text = Translation::gettext( "%{skill} allows your hero to learn third level spells." );
            }
            else if ( _level == ::Skill::Level::ADVANCED ) {
                text = Translation::gettext( "%{skill} allows your hero to learn fourth level spells." );
            }
            else if ( _level == ::Skill::Level::EXPERT ) {
                text = Translation::gettext( "%{skill} allows your hero to learn fifth level spells." );
            }
            break;
        case MYSTICISM:
            text = Translation::ngettext( "%{skill} regenerates one of your hero's spell points per day.",
                                          "%{skill} regenerates %{count} of your hero's spell points per day.",
                                          static_cast<unsigned long>( count ) );
            break;
        case LUCK:
            text = Translation::gettext( "%{skill} increases your hero's luck by %{count}." );
            break;
        // Ballistics has the value 0 at every level in the table, so its sentences carry no number
        // and only the wording differs.
        case BALLISTICS:
            if ( _level == ::Skill::Level::BASIC ) {
                text = Translation::gettext(
                    "%{skill} gives your hero's catapult shots a greater chance to hit and do damage to castle walls." );
            }
            else if ( _level == ::Skill::Level::ADVANCED ) {
                text = Translation::gettext( "%{skill} gives your hero's catapult an extra shot, and each shot has a greater chance to hit "
                                             "and do damage to castle walls." );
            }
            else if ( _level == ::Skill::Level::EXPERT ) {
                text = Translation::gettext( "%{skill} gives your hero's catapult an extra shot, and each shot automatically destroys any "
                                             "wall, except a fortified wall in a Knight castle." );
            }
            break;
        case EAGLEEYE:
            if ( _level == ::Skill::Level::BASIC ) {
                text = Translation::gettext( "%{skill} gives your hero a %{count} percent chance to learn any given 1st or 2nd level enemy "
                                             "spell used against him in a combat." );
            }
            else if ( _level == ::Skill::Level::ADVANCED ) {
                text = Translation::gettext( "%{skill} gives your hero a %{count} percent chance to learn any given 3rd level spell (or "
                                             "below) used against him in combat." );
            }
            else if ( _level == ::Skill::Level::EXPERT ) {
                text = Translation::gettext( "%{skill} gives your hero a %{count} percent chance to learn any given 4th level spell (or "
                                             "below) used against him in combat." );
            }
            break;
        case NECROMANCY:
            // What this level would give the hero together with its shrines and spades.
            count = static_cast<int64_t>( GetNecromancyPercent( hero ) ) - hero.GetSecondaryValues( NECROMANCY ) + count;
            text = Translation::gettext(
                "%{skill} allows %{count} percent of the creatures killed in combat to be brought back from the dead as Skeletons." );
            break;
        case ESTATES:
            text = Translation::gettext( "Your hero produces %{count} gold pieces per day as tax revenue from estates." );
            break;
        default:
            break;
    }

    // The name is inserted only now, when the sentence is complete. Necromancy shows its bonus in
    // the name as well, which explains a percentage above the one for the level alone.
    StringReplace( text, "%{skill}", _skill == NECROMANCY ? GetNameWithBonus( hero ) : std::string( GetName() ) );
    StringReplace( text, "%{count}", std::to_string( count ) );
    return text;
}

// Collects the skills whose flag is set and picks one of them, without regard to the hero's race
// or the skills already known. Flags and alphabeticalSkills share the same position i.
int Skill::Secondary::RandForWitchsHut()
{
    const secondary_t & flags = GameStatic::GetSkillForWitchsHut();
    std::vector<int> skills;
    skills.reserve( flags.size() );
    for ( size_t i = 0; i < flags.size(); ++i ) {
        if ( flags[i] != 0 ) {
            skills.push_back( alphabeticalSkills[i] );
        }
    }
    // Without this check an empty list would make size - 1 wrap around to a huge upper bound.
    if ( skills.empty() ) {
        return UNKNOWN;
    }
    return skills[Rand::Get( 0, static_cast<uint32_t>( skills.size() - 1 ) )];
}

Skill::SecSkills::SecSkills()
{
    _skills.reserve( maxSkills );
}

// Fills the list from the race's starting levels. An unknown race gives an empty list. The other
// constructor runs first, so the room for maxSkills entries is already reserved.
Skill::SecSkills::SecSkills( const int race ) : SecSkills()
{
    const stats_t * stats = GameStatic::GetSkillStats( race );
    if ( stats == nullptr ) {
        return;
    }
    // The walk follows startingSkillOrder, which decides the order of the entries in the list. A
    // Knight therefore gets Leadership before Ballistics, although Ballistics comes first in the
    // table.
    for ( const int skill : startingSkillOrder ) {
        // The index can't be -1 here, as every skill in startingSkillOrder also appears in
        // alphabeticalSkills.
        const int level = stats->initialSecondary[static_cast<size_t>( alphabeticalIndex( skill ) )];
        if ( level != ::Skill::Level::NONE ) {
            AddSkill( Secondary( skill, level ) );
        }
    }
}

// NONE means that the hero doesn't have the skill; there is no separate error result.
int Skill::SecSkills::GetLevel( const int skill ) const
{
    const auto it = std::find_if( _skills.begin(), _skills.end(), [skill]( const Secondary & entry ) { return entry.isSkill( skill ); } );
    return it == _skills.end() ? ::Skill::Level::NONE : it->Level();
}

uint32_t Skill::SecSkills::GetValues( const int skill ) const
{
    const auto it = std::find_if( _skills.begin(), _skills.end(), [skill]( const Secondary & entry ) { return entry.isSkill( skill ); } );
    return it == _skills.end() ? 0 : it->GetValues();
}

// Counts only valid entries. The list may also hold invalid placeholders, so this can be less than
// the size of the vector, and it is the number to use when asking whether a hero is full.
int Skill::SecSkills::Count() const
{
    return static_cast<int>( std::count_if( _skills.begin(), _skills.end(), []( const Secondary & entry ) { return entry.isValid(); } ) );
}

int Skill::SecSkills::GetTotalLevel() const
{
    int total = 0;
    for ( const Secondary & entry : _skills ) {
        if ( entry.Skill() != Secondary::UNKNOWN ) {
            total += entry.Level();
        }
    }
    return total;
}

// Sets a skill to the given level rather than adding to it, so a lower level replaces a higher
// one. An invalid skill is ignored, and so is a new one when maxSkills valid entries are already
// held; the caller isn't told.
void Skill::SecSkills::AddSkill( const Secondary & skill )
{
    if ( !skill.isValid() ) {
        return;
    }

    // Looked up before any free place is sought, otherwise a known skill could enter the list
    // twice and the lookups, which stop at the first match, would miss the second entry.
    Secondary * held = FindSkill( skill.Skill() );
    if ( held != nullptr ) {
        held->SetLevel( skill.Level() );
        return;
    }

    // Invalid entries are reused before the list grows. A list padded by FillMax has its full size
    // already and could take no new skill without this step.
    const auto placeholder = std::find_if( _skills.begin(), _skills.end(), []( const Secondary & entry ) { return !entry.isValid(); } );
    if ( placeholder != _skills.end() ) {
        placeholder->Set( skill );
    }
    else if ( _skills.size() < maxSkills ) {
        _skills.push_back( skill );
    }
}

// The pointer leads into the vector itself. It stops being valid once the vector reallocates or is
// cleared, so don't keep it. Null means the skill isn't in the list.
Skill::Secondary * Skill::SecSkills::FindSkill( const int skill )
{
    const auto it = std::find_if( _skills.begin(), _skills.end(), [skill]( const Secondary & entry ) { return entry.isSkill( skill ); } );
    return it == _skills.end() ? nullptr : &*it;
}

// Each entry is followed by ", ", the last one included, and placeholders appear as "unknown".
std::string Skill::SecSkills::String() const
{
    std::string text;
    for ( const Secondary & entry : _skills ) {
        text += entry.GetName();
        text += ", ";
    }
    return text;
}

// Pads the list with copies of one entry up to maxSkills and leaves existing entries alone. Given
// an invalid skill, it creates the placeholders that AddSkill later overwrites.
void Skill::SecSkills::FillMax( const Secondary & skill )
{
    while ( _skills.size() < maxSkills ) {
        _skills.push_back( skill );
    }
}

// Chooses the two skills offered at a level-up, each at the level the hero would reach. With Basic
// Luck held, a draw of Luck offers Advanced Luck, while a skill not yet held is offered at Basic.
// The hero's own list isn't changed; the chosen skill has to be passed to AddSkill.
void Skill::SecSkills::FindSkillsForLevelUp( const int race, const uint32_t seedSkill1, const uint32_t seedSkill2, Secondary & sec1,
                                             Secondary & sec2 ) const
{
    std::vector<int> exclude;
    exclude.reserve( alphabeticalSkills.size() );
    for ( const Secondary & entry : _skills ) {
        // Expert skills can't go higher. Leaving them out also means that NextLevel below has a
        // level to move to for every skill drawn.
        if ( entry.Level() == ::Skill::Level::EXPERT ) {
            exclude.push_back( entry.Skill() );
        }
    }

    // A hero with eight skills can only improve them.
    if ( Count() >= static_cast<int>( maxSkills ) ) {
        for ( int skill = Secondary::PATHFINDING; skill <= Secondary::ESTATES; ++skill ) {
            if ( GetLevel( skill ) == ::Skill::Level::NONE ) {
                exclude.push_back( skill );
            }
        }
    }

    const int first = SecondaryPriorityFromRace( race, exclude, seedSkill1 );
    // With no candidate at all both output objects stay exactly as the caller passed them, so they
    // should be empty before the call.
    if ( first == Secondary::UNKNOWN ) {
        return;
    }
    sec1.SetSkill( first );
    // Keeps the second offer different from the first. If this was the last candidate, the second
    // draw finds nothing and sec2 gets the skill UNKNOWN, which callers have to expect.
    exclude.push_back( first );
    sec2.SetSkill( SecondaryPriorityFromRace( race, exclude, seedSkill2 ) );

    sec1.SetLevel( GetLevel( sec1.Skill() ) );
    sec1.NextLevel();
    sec2.SetLevel( GetLevel( sec2.Skill() ) );
    sec2.NextLevel();
}

// Translates the skill id into its alphabetical position before reading the race's weights.
// Pathfinding has id 1 but position 11, where the Knight has weight 3. An unknown race or skill
// weighs 0.
int Skill::SecondaryGetWeightSkillFromRace( const int race, const int skill )
{
    const stats_t * stats = GameStatic::GetSkillStats( race );
    const int index = alphabeticalIndex( skill );
    if ( stats == nullptr || index < 0 ) {
        return 0;
    }
    return stats->matureSecondary[static_cast<size_t>( index )];
}

// Draws one skill by the race's weights from those not listed in exclude. Returns UNKNOWN when the
// queue ends up empty.
int Skill::SecondaryPriorityFromRace( const int race, const std::vector<int> & exclude, const uint32_t seed )
{
    Rand::Queue weights( static_cast<uint32_t>( alphabeticalSkills.size() ) );
    for ( int skill = Secondary::PATHFINDING; skill <= Secondary::ESTATES; ++skill ) {
        if ( std::find( exclude.begin(), exclude.end(), skill ) == exclude.end() ) {
            weights.Push( skill, static_cast<uint32_t>( SecondaryGetWeightSkillFromRace( race, skill ) ) );
        }
    }
    return weights.Size() != 0 ? weights.GetWithSeed( seed ) : Secondary::UNKNOWN;
}

// Counts the necromancy shrines of the kingdom that owns the hero plus the spades the hero
// carries, capped at 7: five shrines and three spades make 8 and are returned as 7.
uint32_t Skill::GetNecromancyBonus( const HeroBase & hero )
{
    const uint32_t shrines = world.GetKingdom( hero.GetColor() ).GetCountNecromancyShrineBuild();
    const uint32_t spades = hero.artifactCount( Artifact( Artifact::SPADE_OF_NECROMANCY ) );
    // Summed in 64 bits: a commander may report any count.
    return static_cast<uint32_t>( std::min<uint64_t>( static_cast<uint64_t>( shrines ) + spades, maxNecromancyBonus ) );
}

uint32_t Skill::GetNecromancyPercent( const HeroBase & hero )
{
    // Each bonus point is worth 10 percent, so Advanced Necromancy (20) with a bonus of 3 gives
    // 50. The sum is limited to 100 afterwards, since more than all of the fallen can't be raised.
    const uint64_t percent = static_cast<uint64_t>( hero.GetSecondaryValues( Secondary::NECROMANCY ) ) + 10u * GetNecromancyBonus( hero );
    return static_cast<uint32_t>( std::min<uint64_t>( percent, maxNecromancyPercent ) );
}

int Skill::GetLeadershipModifiers( const int level, std::string * list )
{
    return appendSkillModifier( Secondary::LEADERSHIP, level, list );
}

int Skill::GetLuckModifiers( const int level, std::string * list )
{
    return appendSkillModifier( Secondary::LUCK, level, list );
}

// Appends to the text without clearing it. The minus of a negative number comes from to_string,
// the plus has to be written here, and 0 is added without a leading space.
void Skill::StringAppendModifiers( std::string & text, const int value )
{
    if ( value < 0 ) {
        text += " " + std::to_string( value );
    }
    else if ( value > 0 ) {
        text += " +" + std::to_string( value );
    }
    else {
        text += "0";
    }
}

StreamBase & Skill::operator<<( StreamBase & stream, const Primary & skill )
{
    // Knowledge comes before power in saved games.
    return stream << skill.attack << skill.defense << skill.knowledge << skill.power;
}

StreamBase & Skill::operator>>( StreamBase & stream, Primary & skill )
{
    // Must read in the same order as the operator above writes; swapping knowledge and power in
    // just one of them would exchange the two values in every loaded game.
    return stream >> skill.attack >> skill.defense >> skill.knowledge >> skill.power;
}

StreamBase & Skill::operator<<( StreamBase & stream, const Secondary & skill )
{
    // Writes id and then level as two 32-bit numbers. The reader below and its entryBytes in the
    // list reader depend on this layout.
    return stream << skill.Skill() << skill.Level();
}

StreamBase & Skill::operator>>( StreamBase & stream, Secondary & skill )
{
    int32_t id = 0;
    int32_t level = 0;
    stream >> id >> level;
    // A damaged record must not carry an id or level that indexes past the tables.
    skill = Secondary( id, level );
    return stream;
}

StreamBase & Skill::operator<<( StreamBase & stream, const SecSkills & skills )
{
    return stream << skills.ToVector();
}

StreamBase & Skill::operator>>( StreamBase & stream, SecSkills & skills )
{
    // The size of one saved skill: a 32-bit id and a 32-bit level. It has to change together with
    // the operators for Secondary.
    constexpr size_t entryBytes = 8;

    skills._skills.clear();
    const uint32_t count = stream.get32();
    // Checked before the resize, so a damaged count can't ask for a huge amount of memory. The
    // product is formed in 64 bits: 536870912 entries of 8 bytes would wrap to 0 in 32 bits and
    // pass. On failure the list stays empty and the stream is marked as failed.
    if ( static_cast<uint64_t>( count ) * entryBytes > stream.sizeg() ) {
        ERROR_LOG( "Secondary skill list of " << count << " entries is longer than its record" );
        stream.setfail( true );
        return stream;
    }

    skills._skills.resize( count );
    for ( Secondary & skill : skills._skills ) {
        stream >> skill;
    }
    // Trimmed only after all entries have been read. Stopping at maxSkills in the loop would leave
    // the rest of the list in the stream, and whatever is loaded next would start in the wrong
    // place.
    if ( skills._skills.size() > SecSkills::maxSkills ) {
        skills._skills.resize( SecSkills::maxSkills );
    }
    return stream;
}
