#include "monster_info.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "icn.h"
#include "m82.h"
#include "monster.h"
#include "race.h"
#include "spell.h"

namespace {
    using norvane::MonsterAbility;
    using norvane::MonsterAbilityType;
    using norvane::MonsterWeakness;
    using norvane::MonsterWeaknessType;

    // The four sounds every creature has are named after one prefix.
    std::string soundPrefix( const norvane::MonsterData & row )
    {
        return std::string( M82::GetString( row.sounds.meleeAttack ) ).substr( 0, 4 );
    }
} // namespace

TEST( MonsterTable, IdsOutsideTheTableReadTheEmptyRow )
{
    const norvane::MonsterData & empty = norvane::getMonsterData( 0 );
    for ( const int id : { -1, 72, 1000, INT_MIN, INT_MAX } ) {
        EXPECT_EQ( &norvane::getMonsterData( id ), &empty ) << id;
    }

    EXPECT_STREQ( empty.generalStats.name, "Unknown Monster" );
    EXPECT_STREQ( empty.generalStats.pluralName, "Unknown Monsters" );
    EXPECT_EQ( empty.battleStats.speed, 2 );
    for ( const int value : { empty.battleStats.attack, empty.battleStats.defense, empty.battleStats.damageMin, empty.battleStats.damageMax,
                              empty.battleStats.hp, empty.battleStats.shots, empty.generalStats.baseGrowth, empty.generalStats.race,
                              empty.generalStats.level, static_cast<int>( empty.generalStats.cost.gold ) } ) {
        EXPECT_EQ( value, 0 );
    }
    EXPECT_TRUE( empty.battleStats.abilities.empty() );
    EXPECT_TRUE( empty.battleStats.weaknesses.empty() );
    EXPECT_EQ( empty.icnId, ICN::UNKNOWN );
    EXPECT_STREQ( empty.binFileName, "UNKNOWN" );
    EXPECT_EQ( empty.sounds.meleeAttack, M82::UNKNOWN );
    EXPECT_EQ( empty.sounds.explosion, M82::UNKNOWN );
}

TEST( MonsterTable, RandomMonsterRowsHoldNoCreature )
{
    struct Case
    {
        int id;
        const char * name;
        const char * pluralName;
        int level;
    };
    const Case cases[] = { { Monster::RANDOM_MONSTER_LEVEL_1, "Random Monster 1", "Random Monsters 1", 1 },
                           { Monster::RANDOM_MONSTER_LEVEL_4, "Random Monster 4", "Random Monsters 4", 4 },
                           { Monster::RANDOM_MONSTER, "Random Monster", "Random Monsters", 0 } };
    for ( const Case & c : cases ) {
        const norvane::MonsterData & row = norvane::getMonsterData( c.id );
        EXPECT_NE( &row, &norvane::getMonsterData( 0 ) );
        EXPECT_STREQ( row.generalStats.name, c.name );
        EXPECT_STREQ( row.generalStats.pluralName, c.pluralName );
        EXPECT_EQ( row.generalStats.level, c.level );
        EXPECT_EQ( row.battleStats.speed, 2 );
        EXPECT_EQ( row.battleStats.hp, 0 );
        EXPECT_EQ( row.generalStats.cost.gold, 0 );
        EXPECT_EQ( row.icnId, ICN::UNKNOWN );
        EXPECT_STREQ( row.binFileName, "UNKNOWN" );
        EXPECT_EQ( row.sounds.death, M82::UNKNOWN );
    }
}

TEST( MonsterTable, SpotRowsHoldTheirStatistics )
{
    struct Case
    {
        int id;
        const char * name;
        int race;
        int level;
        int attack;
        int defense;
        int damageMin;
        int damageMax;
        int hp;
        int speed;
        int shots;
        int growth;
        cost_t cost;
    };
    const Case cases[] = {
        { Monster::PEASANT, "Peasant", Race::KNIGHT, 1, 1, 1, 1, 1, 1, 2, 0, 12, { 20, 0, 0, 0, 0, 0, 0 } },
        { Monster::CYCLOPS, "Cyclops", Race::BARBARIAN, 6, 12, 9, 12, 24, 80, 5, 0, 2, { 750, 0, 0, 0, 0, 1, 0 } },
        { Monster::PHOENIX, "Phoenix", Race::SORCERESS, 6, 12, 10, 20, 40, 100, 7, 0, 1, { 1500, 0, 1, 0, 0, 0, 0 } },
        { Monster::BLACK_DRAGON, "Black Dragon", Race::WARLOCK, 6, 14, 14, 25, 50, 300, 6, 0, 1, { 4000, 0, 0, 0, 2, 0, 0 } },
        { Monster::TITAN, "Titan", Race::WIZARD, 6, 15, 15, 20, 30, 300, 6, 24, 1, { 5000, 0, 0, 0, 0, 0, 2 } },
        { Monster::POWER_LICH, "Power Lich", Race::NECROMANCER, 5, 7, 13, 8, 10, 35, 6, 24, 2, { 900, 0, 0, 0, 0, 0, 0 } },
        { Monster::GENIE, "Genie", Race::NONE, 6, 10, 9, 20, 30, 50, 6, 0, 2, { 650, 0, 0, 0, 0, 0, 1 } },
        { Monster::WATER_ELEMENTAL, "Water Elemental", Race::NONE, 4, 6, 8, 3, 7, 45, 4, 0, 4, { 500, 0, 0, 0, 0, 0, 0 } },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        const norvane::MonsterData & row = norvane::getMonsterData( c.id );
        EXPECT_STREQ( row.generalStats.name, c.name );
        EXPECT_EQ( row.generalStats.race, c.race );
        EXPECT_EQ( row.generalStats.level, c.level );
        EXPECT_EQ( row.battleStats.attack, c.attack );
        EXPECT_EQ( row.battleStats.defense, c.defense );
        EXPECT_EQ( row.battleStats.damageMin, c.damageMin );
        EXPECT_EQ( row.battleStats.damageMax, c.damageMax );
        EXPECT_EQ( row.battleStats.hp, c.hp );
        EXPECT_EQ( row.battleStats.speed, c.speed );
        EXPECT_EQ( row.battleStats.shots, c.shots );
        EXPECT_EQ( row.generalStats.baseGrowth, c.growth );
        const cost_t & cost = row.generalStats.cost;
        EXPECT_EQ( cost.gold, c.cost.gold );
        EXPECT_EQ( cost.wood, c.cost.wood );
        EXPECT_EQ( cost.mercury, c.cost.mercury );
        EXPECT_EQ( cost.ore, c.cost.ore );
        EXPECT_EQ( cost.sulfur, c.cost.sulfur );
        EXPECT_EQ( cost.crystal, c.cost.crystal );
        EXPECT_EQ( cost.gems, c.cost.gems );
    }

    EXPECT_STREQ( norvane::getMonsterData( Monster::CAVALRY ).generalStats.pluralName, "Cavalries" );
    EXPECT_STREQ( norvane::getMonsterData( Monster::ARCHMAGE ).generalStats.pluralName, "Archmagi" );
}

TEST( MonsterTable, AbilitiesAndWeaknessesKeepTheirOrderAndValues )
{
    const norvane::MonsterAbilities & crusader = norvane::getMonsterData( Monster::CRUSADER ).battleStats.abilities;
    ASSERT_EQ( crusader.size(), 4u );
    EXPECT_EQ( crusader[0], MonsterAbility( MonsterAbilityType::DOUBLE_STRIKE ) );
    EXPECT_EQ( crusader[1], MonsterAbility( MonsterAbilityType::DOUBLE_DAMAGE_TO_UNDEAD ) );
    EXPECT_EQ( crusader[2], MonsterAbility( MonsterAbilityType::SPELL_RESISTANCE, 100, Spell::CURSE ) );
    EXPECT_EQ( crusader[3], MonsterAbility( MonsterAbilityType::SPELL_RESISTANCE, 100, Spell::MASS_CURSE ) );

    const norvane::MonsterAbilities & boneDragon = norvane::getMonsterData( Monster::BONE_DRAGON ).battleStats.abilities;
    ASSERT_EQ( boneDragon.size(), 5u );
    EXPECT_EQ( boneDragon[0].type, MonsterAbilityType::UNDEAD );
    EXPECT_EQ( boneDragon[4], MonsterAbility( MonsterAbilityType::LOWERS_MORALE, 100, 1 ) );

    const norvane::MonsterAbilities & dwarf = norvane::getMonsterData( Monster::DWARF ).battleStats.abilities;
    ASSERT_EQ( dwarf.size(), 1u );
    EXPECT_EQ( dwarf[0], MonsterAbility( MonsterAbilityType::MAGIC_RESISTANCE, 25, 0 ) );

    EXPECT_EQ( norvane::getMonsterData( Monster::MEDUSA ).battleStats.abilities[1],
               MonsterAbility( MonsterAbilityType::SPELL_ON_ATTACK, 20, Spell::PETRIFICATION ) );
    EXPECT_EQ( norvane::getMonsterData( Monster::GENIE ).battleStats.abilities[0],
               MonsterAbility( MonsterAbilityType::HALVES_ENEMY, 10, 0 ) );
    EXPECT_EQ( norvane::getMonsterData( Monster::GHOST ).battleStats.abilities[0].type, MonsterAbilityType::SOUL_EATER );

    const norvane::MonsterWeaknesses & air = norvane::getMonsterData( Monster::AIR_ELEMENTAL ).battleStats.weaknesses;
    ASSERT_EQ( air.size(), 3u );
    EXPECT_EQ( air[0], MonsterWeakness( MonsterWeaknessType::EXTRA_SPELL_DAMAGE, 100, Spell::LIGHTNING_BOLT ) );
    EXPECT_EQ( air[1], MonsterWeakness( MonsterWeaknessType::EXTRA_SPELL_DAMAGE, 100, Spell::CHAIN_LIGHTNING ) );
    EXPECT_EQ( air[2], MonsterWeakness( MonsterWeaknessType::EXTRA_SPELL_DAMAGE, 100, Spell::ELEMENTAL_STORM ) );

    const norvane::MonsterWeaknesses & fire = norvane::getMonsterData( Monster::FIRE_ELEMENTAL ).battleStats.weaknesses;
    ASSERT_EQ( fire.size(), 1u );
    EXPECT_EQ( fire[0], MonsterWeakness( MonsterWeaknessType::DOUBLE_COLD_DAMAGE ) );
    EXPECT_EQ( norvane::getMonsterData( Monster::WATER_ELEMENTAL ).battleStats.weaknesses[0].type,
               MonsterWeaknessType::DOUBLE_FIRE_DAMAGE );

    EXPECT_TRUE( norvane::getMonsterData( Monster::PEASANT ).battleStats.abilities.empty() );
    EXPECT_TRUE( norvane::getMonsterData( Monster::EARTH_ELEMENTAL ).battleStats.weaknesses.size() == 1 );
}

TEST( MonsterTable, PicturesRecordsAndSoundsOfSpotRows )
{
    struct Case
    {
        int id;
        int icn;
        const char * record;
        int shot;
        int takeoff;
        int landing;
        int explosion;
    };
    const Case cases[] = {
        { Monster::PEASANT, ICN::PEASANT, "PEAS_FRM.BIN", M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
        { Monster::RANGER, ICN::ARCHER2, "ARCHRFRM.BIN", M82::ARCHSHOT, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
        { Monster::CHAMPION, ICN::CAVALRYB, "CVLR2FRM.BIN", M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
        { Monster::GIANT, ICN::TITANBLU, "TITANFRM.BIN", M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
        { Monster::TITAN, ICN::TITANBLA, "TITA2FRM.BIN", M82::TITNSHOT, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
        { Monster::VAMPIRE_LORD, ICN::VAMPIRE2, "VAMPIFRM.BIN", M82::UNKNOWN, M82::VAMPEXT1, M82::VAMPEXT2, M82::UNKNOWN },
        { Monster::POWER_LICH, ICN::LICH2, "LICH_FRM.BIN", M82::LICHSHOT, M82::UNKNOWN, M82::UNKNOWN, M82::LICHEXPL },
        { Monster::EARTH_ELEMENTAL, ICN::EELEM, "FELEMFRM.BIN", M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
    };
    for ( const Case & c : cases ) {
        const norvane::MonsterData & row = norvane::getMonsterData( c.id );
        SCOPED_TRACE( row.generalStats.name );
        EXPECT_EQ( row.icnId, c.icn );
        EXPECT_STREQ( row.binFileName, c.record );
        EXPECT_EQ( row.sounds.rangeAttack, c.shot );
        EXPECT_EQ( row.sounds.takeoff, c.takeoff );
        EXPECT_EQ( row.sounds.landing, c.landing );
        EXPECT_EQ( row.sounds.explosion, c.explosion );
    }
}

TEST( MonsterTable, EveryCreatureRowIsComplete )
{
    for ( int id = Monster::PEASANT; id <= Monster::WATER_ELEMENTAL; ++id ) {
        const norvane::MonsterData & row = norvane::getMonsterData( id );
        SCOPED_TRACE( row.generalStats.name );
        const std::string prefix = soundPrefix( row );
        EXPECT_EQ( M82::GetString( row.sounds.death ), prefix + "KILL.82M" );
        EXPECT_EQ( M82::GetString( row.sounds.movement ), prefix + "MOVE.82M" );
        EXPECT_EQ( M82::GetString( row.sounds.wince ), prefix + "WNCE.82M" );
        // A shooter, and only a shooter, has a shot sound.
        EXPECT_EQ( row.battleStats.shots > 0, row.sounds.rangeAttack != M82::UNKNOWN );

        const std::string sheet = ICN::GetString( row.icnId );
        EXPECT_EQ( sheet.substr( sheet.size() - 4 ), ".ICN" );
        const std::string record = row.binFileName;
        EXPECT_EQ( record.substr( record.size() - 7 ), "FRM.BIN" );

        EXPECT_GE( row.generalStats.level, 1 );
        EXPECT_LE( row.generalStats.level, 6 );
        EXPECT_LE( row.battleStats.damageMin, row.battleStats.damageMax );
        EXPECT_GT( row.battleStats.hp, 0 );
        EXPECT_GT( row.generalStats.cost.gold, 0 );
        EXPECT_GT( row.generalStats.baseGrowth, 0 );
    }
}
