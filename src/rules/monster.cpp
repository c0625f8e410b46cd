/*
 * Defines what a creature is from its id alone: statistics, names, abilities, upgrades, dwelling,
 * random stack size and a strength rating. The constructors settle the id first, turning random
 * placeholders, spells or a race with a building into one creature, or leaving UNKNOWN when
 * nothing fits. The getters then read that creature's row of the monster table, while small
 * constant tables here hold the relations between ids. Those tables use plain numbers, so they
 * depend on the ids staying as they are. Battle code should ask for abilities through
 * isAbilityPresent, which answers from bits gathered once.
 */
#include "monster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "game.h"
#include "icn.h"
#include "icn_derived.h"
#include "race.h"
#include "rand.h"
#include "settings.h"
#include "spell.h"
#include "translations.h"

namespace {
    using norvane::MonsterAbilityType;

    uint32_t abilityBitsOfRow( const int monsterId )
    {
        uint32_t bits = 0;
        for ( const norvane::MonsterAbility & ability : norvane::getMonsterData( monsterId ).battleStats.abilities ) {
            const uint32_t bit = static_cast<uint32_t>( ability.type );
            // A shift by 32 or more is undefined, so higher ability numbers are left out here and
            // isAbilityPresent looks them up in the row itself.
            if ( bit < 32 ) {
                bits |= 1u << bit;
            }
        }
        return bits;
    }

    // The abilities of every monster as bits, read from the table once: a battle asks whether a
    // unit is wide, flies or strikes twice in its innermost loops. Ids off the table read the
    // row the table gives them.
    uint32_t abilityBitsOf( const int monsterId )
    {
        // Filled on the first call and never refreshed, so the monster table has to be complete by
        // then and later changes to it would not show in these bits.
        static const std::array<uint32_t, Monster::RANDOM_MONSTER + 1> rows = []() {
            std::array<uint32_t, Monster::RANDOM_MONSTER + 1> bits{};
            for ( size_t id = 0; id < bits.size(); ++id ) {
                bits[id] = abilityBitsOfRow( static_cast<int>( id ) );
            }
            return bits;
        }();
        if ( monsterId < 0 || static_cast<size_t>( monsterId ) >= rows.size() ) {
            return abilityBitsOfRow( monsterId );
        }
        return rows[static_cast<size_t>( monsterId )];
    }

    // The random-unit groups, each in ascending id order, from the weakest to the strongest.
    // clang-format off
    constexpr std::array<int, 10> levelOneMonsters{ 1, 2, 12, 13, 21, 30, 39, 48, 49, 58 };
    constexpr std::array<int, 15> levelTwoMonsters{ 3, 4, 5, 14, 15, 22, 23, 24, 25, 31, 40, 41, 50, 51, 59 };
    constexpr std::array<int, 27> levelThreeMonsters{ 6, 7, 8, 9, 16, 17, 18, 19, 26, 27, 32, 33, 34, 42,
                                                      43, 44, 45, 52, 53, 54, 55, 60, 62, 63, 64, 65, 66 };
    constexpr std::array<int, 14> levelFourMonsters{ 10, 11, 20, 28, 29, 35, 36, 37, 38, 46, 47, 56, 57, 61 };

    // Each creature with an upgrade and the creature it becomes.
    struct UpgradeStep
    {
        int from;
        int to;
    };

    // No id occurs twice on the same side, so the first match is the only one. A creature with two
    // upgrades takes two steps: 36 becomes 37, and 37 becomes 38.
    constexpr std::array<UpgradeStep, 21> upgradeChain{ { { 2, 3 }, { 4, 5 }, { 6, 7 }, { 8, 9 }, { 10, 11 }, { 13, 14 }, { 16, 17 },
                                                          { 18, 19 }, { 22, 23 }, { 24, 25 }, { 26, 27 }, { 33, 34 }, { 36, 37 },
                                                          { 37, 38 }, { 41, 42 }, { 44, 45 }, { 46, 47 }, { 49, 50 }, { 51, 52 },
                                                          { 53, 54 }, { 55, 56 } } };

    // The creature of each dwelling for the six races in race-bit order: Knight,
    // Barbarian, Sorceress, Warlock, Wizard, Necromancer. Rows run from dwelling 1 (bit
    // 20) to the second upgrade of dwelling 6 (bit 31).
    constexpr std::array<std::array<int, 6>, 12> dwellingMonsters{ {
        { 1, 12, 21, 30, 39, 48 },
        { 2, 13, 22, 31, 40, 49 },
        { 4, 15, 24, 32, 41, 51 },
        { 6, 16, 26, 33, 43, 53 },
        { 8, 18, 28, 35, 44, 55 },
        { 10, 20, 29, 36, 46, 57 },
        { 3, 14, 23, 31, 40, 50 },
        { 5, 15, 25, 32, 42, 52 },
        { 7, 17, 27, 34, 43, 54 },
        { 9, 19, 28, 35, 45, 56 },
        { 11, 20, 29, 37, 47, 57 },
        { 11, 20, 29, 38, 47, 57 }
    } };

    // The dwelling bit of every id from 0 to 57 (ids beyond have none).
    constexpr uint32_t DW1 = 0x00100000, DW2 = 0x00200000, DW3 = 0x00400000, DW4 = 0x00800000, DW5 = 0x01000000, DW6 = 0x02000000;
    // The upgrade bits follow straight after DW6, so shifting DW1 by 0 to 11 reaches all twelve
    // dwellings. UP7 is the second upgrade of dwelling 6.
    constexpr uint32_t UP2 = 0x04000000, UP3 = 0x08000000, UP4 = 0x10000000, UP5 = 0x20000000, UP6 = 0x40000000, UP7 = 0x80000000;
    // This is the reverse of dwellingMonsters and must change along with it: id 3 has UP2 here,
    // and the UP2 row there holds 3 for the Knight. Where a race lacks an upgrade, that table
    // repeats the creature the race does have, but this one names only the creature's own
    // dwelling.
    constexpr std::array<uint32_t, 58> monsterDwellings{
        0,
        DW1, DW2, UP2, DW3, UP3, DW4, UP4, DW5, UP5, DW6, UP6,
        DW1, DW2, UP2, DW3, DW4, UP4, DW5, UP5, DW6,
        DW1, DW2, UP2, DW3, UP3, DW4, UP4, DW5, DW6,
        DW1, DW2, DW3, DW4, UP4, DW5, DW6, UP6, UP7,
        DW1, DW2, DW3, UP3, DW4, DW5, UP5, DW6, UP6,
        DW1, DW2, UP2, DW3, UP3, DW4, UP4, DW5, UP5, DW6
    };
    // clang-format on

    template <size_t Count>
    int drawFrom( const std::array<int, Count> & group )
    {
        return group[Rand::Get( static_cast<uint32_t>( Count - 1 ), 0 )];
    }

    template <size_t Count>
    bool contains( const std::array<int, Count> & group, const int id )
    {
        return std::find( group.begin(), group.end(), id ) != group.end();
    }

    int drawAnyCreature()
    {
        // The result is at most WATER_ELEMENTAL, so the constructor stores it as it is and does
        // not draw again.
        return static_cast<int>( Rand::Get( Monster::PEASANT, Monster::WATER_ELEMENTAL ) );
    }

    // Finds the table row of a single dwelling bit. DW3 is DW1 shifted by 2 and gives row 2; a
    // mask of two dwellings equals none of the shifted values and gives -1, as does any other
    // building.
    int dwellingRow( const uint32_t building )
    {
        for ( int row = 0; row < 12; ++row ) {
            if ( building == ( DW1 << row ) ) {
                return row;
            }
        }
        return -1;
    }

    // The largest random stack of a creature on the adventure map: a few kinds have
    // their own, the others take the one of their tier.
    uint32_t randomStackBound( const int id, const int tier )
    {
        // These kinds are settled before the tier is looked at, so a change to tierBounds does not
        // touch them.
        switch ( id ) {
            case Monster::PEASANT:
                return 80;
            case Monster::PIKEMAN:
            case Monster::VETERAN_PIKEMAN:
            case Monster::WOLF:
            case Monster::ELF:
            case Monster::GRAND_ELF:
                return 30;
            case Monster::CAVALRY:
            case Monster::CHAMPION:
                return 18;
            case Monster::PALADIN:
            case Monster::CRUSADER:
            case Monster::CYCLOPS:
            case Monster::PHOENIX:
                return 12;
            case Monster::UNICORN:
            case Monster::MINOTAUR:
            case Monster::MINOTAUR_KING:
            case Monster::ROC:
            case Monster::VAMPIRE:
            case Monster::VAMPIRE_LORD:
                return 16;
            case Monster::GARGOYLE:
                return 25;
            case Monster::ROGUE:
                return 40;
            case Monster::GHOST:
            case Monster::MEDUSA:
                return 20;
            default:
                break;
        }

        // Indexed by tier. Tier 0 and tiers outside the table give 0, which GetRNDSize turns into
        // a stack of one.
        constexpr std::array<uint32_t, 7> tierBounds{ 0, 50, 30, 25, 25, 12, 8 };
        return ( tier >= 0 && tier <= 6 ) ? tierBounds[static_cast<size_t>( tier )] : 0;
    }

    // The percentage by which neutral stacks grow at each difficulty.
    uint32_t difficultyScale( const int difficulty )
    {
        constexpr std::array<uint32_t, 5> scales{ 80, 100, 130, 160, 190 };
        // An unknown difficulty leaves the size as it is, at 100 percent.
        return ( difficulty >= 0 && difficulty <= 4 ) ? scales[static_cast<size_t>( difficulty )] : 100;
    }
} // namespace

// Placeholders are resolved here, once, so the object holds a real creature from then on and two
// objects built from the same placeholder may differ. Other ids above WATER_ELEMENTAL become
// UNKNOWN. Ids below the first creature are kept as given, which is why the lookups by id check
// their lower bound.
Monster::Monster( const int id ) : _id( UNKNOWN )
{
    if ( id <= WATER_ELEMENTAL ) {
        _id = id;
    }
    else if ( id == RANDOM_MONSTER ) {
        _id = drawAnyCreature();
    }
    else if ( id >= RANDOM_MONSTER_LEVEL_1 && id <= RANDOM_MONSTER_LEVEL_4 ) {
        // The placeholders run parallel to the levels: RANDOM_MONSTER_LEVEL_1 plus 2 gives
        // LEVEL_3. The drawn id is an ordinary creature, so the nested construction ends there.
        _id = Rand( static_cast<LevelType>( id - RANDOM_MONSTER_LEVEL_1 + LEVEL_1 ) )._id;
    }
}

// The summoning and the guardian spell of an element give the same creature. A spell that brings
// no creature leaves UNKNOWN, which the caller has to expect.
Monster::Monster( const Spell & spell ) : _id( UNKNOWN )
{
    switch ( spell.GetID() ) {
        case Spell::SUMMON_EARTH_ELEMENTAL:
        case Spell::SET_EARTH_GUARDIAN:
            _id = EARTH_ELEMENTAL;
            break;
        case Spell::SUMMON_AIR_ELEMENTAL:
        case Spell::SET_AIR_GUARDIAN:
            _id = AIR_ELEMENTAL;
            break;
        case Spell::SUMMON_FIRE_ELEMENTAL:
        case Spell::SET_FIRE_GUARDIAN:
            _id = FIRE_ELEMENTAL;
            break;
        case Spell::SUMMON_WATER_ELEMENTAL:
        case Spell::SET_WATER_GUARDIAN:
            _id = WATER_ELEMENTAL;
            break;
        case Spell::HAUNT:
            _id = GHOST;
            break;
        default:
            break;
    }
}

// Both the race and the building must be found in the table. The Knight is column 0 and DW2 is row
// 1, which gives creature 2; a race without a column or a building that is no dwelling leaves
// UNKNOWN.
Monster::Monster( const int race, const uint32_t building ) : _id( UNKNOWN )
{
    const int column = Race::TableColumn( race );
    const int row = dwellingRow( building );
    if ( column >= 0 && row >= 0 ) {
        _id = dwellingMonsters[static_cast<size_t>( row )][static_cast<size_t>( column )];
    }
}

Monster Monster::FromDwelling( const int race, const uint32_t building )
{
    return Monster( race, building );
}

int Monster::GetAttack() const
{
    return data().battleStats.attack;
}

int Monster::GetDefense() const
{
    return data().battleStats.defense;
}

int Monster::GetColor() const
{
    // The value of Color::NONE: a bare creature belongs to no player.
    return 0;
}

int Monster::GetMorale() const
{
    // The normal level, neither good nor bad; luck below is the same.
    return 0;
}

int Monster::GetLuck() const
{
    return 0;
}

int Monster::GetRace() const
{
    return data().generalStats.race;
}

uint32_t Monster::GetDamageMin() const
{
    return static_cast<uint32_t>( data().battleStats.damageMin );
}

uint32_t Monster::GetDamageMax() const
{
    return static_cast<uint32_t>( data().battleStats.damageMax );
}

uint32_t Monster::GetShots() const
{
    // Zero marks a creature that cannot shoot; isArchers relies on it.
    return static_cast<uint32_t>( data().battleStats.shots );
}

uint32_t Monster::GetHitPoints() const
{
    return static_cast<uint32_t>( data().battleStats.hp );
}

uint32_t Monster::GetSpeed() const
{
    return static_cast<uint32_t>( data().battleStats.speed );
}

uint32_t Monster::GetGrown() const
{
    return static_cast<uint32_t>( data().generalStats.baseGrowth );
}

// The tier from the monster table, which randomStackBound uses. It is a different scale from the
// four random levels of GetRandomUnitLevel.
int Monster::GetMonsterLevel() const
{
    return data().generalStats.level;
}

int Monster::GetMonsterSprite() const
{
    return data().icnId;
}

const char * Monster::GetName() const
{
    return Translation::gettext( data().generalStats.name );
}

const char * Monster::GetMultiName() const
{
    return Translation::gettext( data().generalStats.pluralName );
}

// Only a count of exactly 1 takes the singular, so 0 reads as a plural.
const char * Monster::GetPluralName( const uint32_t count ) const
{
    return count == 1 ? GetName() : GetMultiName();
}

Funds Monster::GetCost() const
{
    return Funds( data().generalStats.cost );
}

uint32_t Monster::GetSpriteIndex() const
{
    // Sprites count from 0 and creatures from 1. The check keeps an id of 0 from wrapping round to
    // a huge unsigned index.
    return _id < PEASANT ? 0 : static_cast<uint32_t>( _id - 1 );
}

int Monster::ICNMonh() const
{
    // Creature 1 maps to MONH0000 itself, so the picture constants must be consecutive and in the
    // order of the ids.
    return ( _id >= PEASANT && _id <= WATER_ELEMENTAL ) ? ICN::MONH0000 - 1 + _id : ICN::UNKNOWN;
}

uint32_t Monster::GetDwelling() const
{
    // The table ends at id 57; later creatures belong to no town dwelling and give 0.
    return ( _id >= 0 && _id < static_cast<int>( monsterDwellings.size() ) ) ? monsterDwellings[static_cast<size_t>( _id )] : 0;
}

int Monster::GetRandomUnitLevel() const
{
    if ( contains( levelOneMonsters, _id ) ) {
        return LEVEL_1;
    }
    if ( contains( levelTwoMonsters, _id ) ) {
        return LEVEL_2;
    }
    if ( contains( levelThreeMonsters, _id ) ) {
        return LEVEL_3;
    }
    if ( contains( levelFourMonsters, _id ) ) {
        return LEVEL_4;
    }
    if ( _id >= RANDOM_MONSTER_LEVEL_1 && _id <= RANDOM_MONSTER_LEVEL_4 ) {
        return _id - RANDOM_MONSTER_LEVEL_1 + LEVEL_1;
    }
    if ( _id == RANDOM_MONSTER ) {
        // This rolls anew on each call, so a caller that needs a stable level must keep the
        // result.
        return static_cast<int>( Rand::Get( 0, 3 ) ) + 1;
    }
    return LEVEL_ANY;
}

bool Monster::isAbilityPresent( const norvane::MonsterAbilityType type ) const
{
    const uint32_t bit = static_cast<uint32_t>( type );
    // Ability numbers that do not fit into the 32 bits are searched for in the row, which is
    // slower but gives the same kind of answer.
    if ( bit >= 32 ) {
        const norvane::MonsterAbilities & abilities = data().battleStats.abilities;
        return std::any_of( abilities.begin(), abilities.end(),
                            [type]( const norvane::MonsterAbility & ability ) { return ability.type == type; } );
    }
    return ( abilityBitsOf( _id ) & ( 1u << bit ) ) != 0;
}

bool Monster::isWide() const
{
    return isAbilityPresent( MonsterAbilityType::TWO_CELLS );
}

bool Monster::isFlying() const
{
    return isAbilityPresent( MonsterAbilityType::FLYER );
}

bool Monster::isDragons() const
{
    return isAbilityPresent( MonsterAbilityType::DRAGON );
}

bool Monster::isUndead() const
{
    return isAbilityPresent( MonsterAbilityType::UNDEAD );
}

bool Monster::isElemental() const
{
    return isAbilityPresent( MonsterAbilityType::ELEMENTAL );
}

// Covers both shooting and striking twice; a caller that must tell them apart has to ask for the
// ability itself.
bool Monster::isTwiceAttack() const
{
    return isAbilityPresent( MonsterAbilityType::DOUBLE_SHOT ) || isAbilityPresent( MonsterAbilityType::DOUBLE_STRIKE );
}

bool Monster::isRegenerating() const
{
    return isAbilityPresent( MonsterAbilityType::REGENERATION );
}

bool Monster::isDoubleCellAttack() const
{
    return isAbilityPresent( MonsterAbilityType::TWO_CELL_ATTACK );
}

bool Monster::isAllAdjacentCellsAttack() const
{
    return isAbilityPresent( MonsterAbilityType::ALL_ADJACENT_ATTACK );
}

bool Monster::ignoreRetaliation() const
{
    return isAbilityPresent( MonsterAbilityType::NO_ENEMY_RETALIATION );
}

bool Monster::isArchers() const
{
    return GetShots() > 0;
}

bool Monster::isAffectedByMorale() const
{
    return !isUndead() && !isElemental();
}

// Goes one step up the chain, so 36 gives 37 and not 38. A creature without an upgrade comes back
// unchanged, and isAllowUpgrade and GetUpgradeCost detect that case by comparing the two.
Monster Monster::GetUpgrade() const
{
    for ( const UpgradeStep & step : upgradeChain ) {
        if ( step.from == _id ) {
            return Monster( step.to );
        }
    }
    return Monster( _id );
}

// Reads the same chain backwards, one step at a time; a creature that is nobody's upgrade comes
// back unchanged.
Monster Monster::GetDowngrade() const
{
    for ( const UpgradeStep & step : upgradeChain ) {
        if ( step.to == _id ) {
            return Monster( step.from );
        }
    }
    return Monster( _id );
}

void Monster::Upgrade()
{
    _id = GetUpgrade()._id;
}

bool Monster::isAllowUpgrade() const
{
    return GetUpgrade() != *this;
}

Funds Monster::GetUpgradeCost() const
{
    const Monster upgraded = GetUpgrade();
    // The price of an upgrade is the difference between the two costs. With no upgrade the result
    // is the full cost, not zero, so isAllowUpgrade is the way to find out whether there is one.
    return upgraded == *this ? GetCost() : upgraded.GetCost() - GetCost();
}

// Draws the size of a neutral stack between half its upper bound and the bound itself. An invalid
// creature gives 0; a valid one gives at least 1.
uint32_t Monster::GetRNDSize( const bool withoutScaling ) const
{
    if ( !isValid() ) {
        return 0;
    }

    const uint32_t upper = randomStackBound( _id, GetMonsterLevel() );
    if ( withoutScaling || !Settings::Get().ExtWorldNeutralArmyDifficultyScaling() ) {
        // A Peasant, with a bound of 80, draws from 40 to 80. For a bound of 1 the half would be 0
        // and could draw an empty stack, so bounds below 2 give 1 directly.
        return upper > 1 ? Rand::Get( upper / 2, upper ) : 1;
    }

    // The product is formed before the division so that little is lost to whole numbers: a Wolf's
    // 30 at 130 percent gives 39 and draws from 19 to 39.
    const uint32_t scaled = upper * difficultyScale( Game::getDifficulty() ) / 100;
    return scaled > 1 ? Rand::Get( scaled / 2, scaled ) : 1;
}

// Rates one creature as the attack and defence factor, times the square root of damage times hit
// points, times a factor for its kind. Attack 5, defence 4, damage 2 to 3, 10 hit points and speed
// 4 without abilities give 1.7 * 5 * 1.0, or 8.5.
double Monster::GetMonsterStrength( int attack, int defense ) const
{
    // A value of -1 stands for the creature's own statistic, so a caller can pass in a changed
    // attack or defence and leave the other alone.
    if ( attack == -1 ) {
        attack = GetAttack();
    }
    if ( defense == -1 ) {
        defense = GetDefense();
    }

    // A point of attack weighs twice as much as a point of defence.
    const double attackDefenseFactor = 1.0 + attack * 0.1 + defense * 0.05;

    // One look at the table row and one pass over the abilities: the computer player rates
    // every stack it sees, every unit's turn of a battle.
    const norvane::MonsterBattleStats & stats = data().battleStats;
    uint32_t abilityBits = 0;
    for ( const norvane::MonsterAbility & ability : stats.abilities ) {
        abilityBits |= 1u << static_cast<uint32_t>( ability.type );
    }
    const auto has = [abilityBits]( const MonsterAbilityType type ) {
        return ( abilityBits & ( 1u << static_cast<uint32_t>( type ) ) ) != 0;
    };

    const bool noRetaliation = has( MonsterAbilityType::NO_ENEMY_RETALIATION );
    // As isArchers, GetHitPoints, GetDamageMin, GetDamageMax and GetSpeed read the row.
    const bool archer = static_cast<uint32_t>( stats.shots ) > 0;

    double hitPointValue = static_cast<uint32_t>( stats.hp );
    // A creature that takes no blow in return lasts longer, so this counts as extra hit points
    // rather than damage.
    if ( noRetaliation ) {
        hitPointValue *= 1.4;
    }

    double damageValue =
        ( static_cast<double>( static_cast<uint32_t>( stats.damageMin ) ) + static_cast<uint32_t>( stats.damageMax ) ) * 0.5;
    if ( has( MonsterAbilityType::DOUBLE_SHOT ) || has( MonsterAbilityType::DOUBLE_STRIKE ) ) {
        // The second blow counts in full only when no retaliation can come between, as for
        // shooters; otherwise it is worth three quarters.
        damageValue *= ( archer || noRetaliation ) ? 2.0 : 1.75;
    }
    if ( has( MonsterAbilityType::DOUBLE_DAMAGE_TO_UNDEAD ) ) {
        damageValue *= 1.15;
    }
    if ( has( MonsterAbilityType::TWO_CELL_ATTACK ) ) {
        damageValue *= 1.2;
    }
    if ( has( MonsterAbilityType::ALWAYS_RETALIATES ) ) {
        damageValue *= 1.25;
    }
    // Either ability earns this once; a creature with both does not get it twice.
    if ( has( MonsterAbilityType::ALL_ADJACENT_ATTACK ) || has( MonsterAbilityType::CLOUD_ATTACK ) ) {
        damageValue *= 1.3;
    }

    double kindFactor = 1.0;
    if ( archer ) {
        kindFactor = has( MonsterAbilityType::NO_MELEE_PENALTY ) ? 1.5 : 1.4;
    }
    if ( has( MonsterAbilityType::FLYER ) ) {
        // The bonuses from here on are added, not multiplied: a flying shooter with the melee
        // penalty has 1.4 + 0.3, or 1.7.
        kindFactor += 0.3;
    }
    // These bonuses go by id, on top of what the creature has earned through its abilities.
    switch ( _id ) {
        case CYCLOPS:
        case UNICORN:
        case MEDUSA:
            kindFactor += 0.2;
            break;
        case VAMPIRE_LORD:
            kindFactor += 0.3;
            break;
        case GHOST:
            kindFactor += 2.0;
            break;
        case GENIE:
            kindFactor += 1.0;
            break;
        default:
            break;
    }
    const int speed = static_cast<int>( static_cast<uint32_t>( stats.speed ) );
    // Speed 4 is neutral. Slowness costs twice what quickness earns: speed 2 takes 0.2 away, speed
    // 6 adds 0.1.
    kindFactor += speed < 4 ? ( speed - 4 ) * 0.1 : ( speed - 4 ) * 0.05;

    return attackDefenseFactor * std::sqrt( damageValue * hitPointValue ) * kindFactor;
}

Monster Monster::Rand( const LevelType level )
{
    switch ( level ) {
        case LEVEL_ANY:
            // Draws over the creatures, not over the levels first, so a level with more creatures
            // comes up more often.
            return Monster( drawAnyCreature() );
        case LEVEL_1:
            return Monster( drawFrom( levelOneMonsters ) );
        case LEVEL_2:
            return Monster( drawFrom( levelTwoMonsters ) );
        case LEVEL_3:
            return Monster( drawFrom( levelThreeMonsters ) );
        case LEVEL_4:
            return Monster( drawFrom( levelFourMonsters ) );
        default:
            return Monster( UNKNOWN );
    }
}

// Only picks the picture in flight. UNKNOWN means that no picture is listed here, not that the
// creature cannot shoot, which is for isArchers to say.
int Monster::GetMissileICN( const uint32_t monsterId )
{
    switch ( monsterId ) {
        case ARCHER:
        case RANGER:
            return ICN::ARCH_MSL;
        case ORC:
        case ORC_CHIEF:
            return ICN::ORC__MSL;
        case TROLL:
            return ICN::TROLLMSL;
        case WAR_TROLL:
            return norvane::AGG::TROLL_MISSILE_RECOLOURED;
        case ELF:
        case GRAND_ELF:
        case CENTAUR:
            return ICN::ELF__MSL;
        case DRUID:
        case GREATER_DRUID:
            return ICN::DRUIDMSL;
        case HALFLING:
            return ICN::HALFLMSL;
        case TITAN:
            return ICN::TITANMSL;
        case LICH:
        case POWER_LICH:
            return ICN::LICH_MSL;
        default:
            return ICN::UNKNOWN;
    }
}

// The number of creatures needed to hold that many hit points, the last one perhaps wounded: 25
// points at 10 each make 3.
uint32_t Monster::GetCountFromHitPoints( const Monster & monster, const uint64_t hitPoints )
{
    const uint64_t perCreature = monster.GetHitPoints();
    // A creature without hit points would otherwise divide by zero.
    if ( hitPoints == 0 || perCreature == 0 ) {
        return 0;
    }

    // Rounding up through the remainder avoids adding to hitPoints first, which could overflow
    // near the 64-bit limit.
    const uint64_t count = hitPoints / perCreature + ( hitPoints % perCreature != 0 ? 1 : 0 );
    // A count too large for the result stops at the highest value instead of wrapping to a small
    // stack.
    return count > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>( count );
}
