/*
 * Pins down the monster table and the texts and numbers derived from it. The tests read rows
 * through getMonsterData, either spot values or rules that must hold across the creature rows,
 * then check what the dump, the property sentences and the spell resistances make of those rows.
 * Ids outside the table are tried as well, because each function has a defined answer for them.
 * Translation is state shared by the tests: those that compare whole English texts reset it first,
 * and the one that binds a catalogue resets it at the end. One golden file covers the full table,
 * so a changed row normally shows up there as well as in a focused test.
 */
#include "monster_info.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "icn.h"
#include "kit_files.h"
#include "kit_golden.h"
#include "kit_mo.h"
#include "m82.h"
#include "monster.h"
#include "race.h"
#include "spell.h"
#include "translations.h"

namespace {
    using norvane::MonsterAbility;
    using norvane::MonsterAbilityType;
    using norvane::MonsterWeakness;
    using norvane::MonsterWeaknessType;

    using Sentences = std::vector<std::string>;

    // Every row as its dump, its sentences and the spells it resists at all.
    std::string monsterTable()
    {
        std::string text;
        // The bound is inclusive and the loop starts at 0, so the empty row and the RANDOM_MONSTER
        // row are part of the text as well as the creatures.
        for ( int id = 0; id <= Monster::RANDOM_MONSTER; ++id ) {
            text += norvane::getMonsterDescription( id );
            text += "Properties:\n";
            // These sentences already carry their full stop, so only the indent and the line break
            // are added here.
            for ( const std::string & sentence : norvane::getMonsterPropertiesDescription( id ) ) {
                text += "   " + sentence + "\n";
            }
            text += "Resists:";
            // Starting at Spell::NONE records the answer for the empty spell too: Black Dragon
            // resists it at 100, while Dwarf gives 0 and so gets no entry for it.
            for ( int spell = Spell::NONE; spell <= Spell::PETRIFICATION; ++spell ) {
                const uint32_t resistance = norvane::getSpellResistance( id, spell );
                // Zeros are left out to keep the line short. A resistance that appears or vanishes
                // therefore shows up as an added or missing entry rather than a changed number.
                if ( resistance > 0 ) {
                    // Spells are written as numeric ids followed by the percentage, so renumbering
                    // the spells changes this text even when no resistance has changed.
                    text += " " + std::to_string( spell ) + ":" + std::to_string( resistance );
                }
            }
            text += "\n";
        }
        return text;
    }

    // The four sounds every creature has are named after one prefix.
    std::string soundPrefix( const norvane::MonsterData & row )
    {
        // The melee attack name is the reference: its first four characters are what
        // EveryCreatureRowIsComplete joins with KILL, MOVE and WNCE to get the other three names.
        return std::string( M82::GetString( row.sounds.meleeAttack ) ).substr( 0, 4 );
    }
} // namespace

TEST( MonsterTable, IdsOutsideTheTableReadTheEmptyRow )
{
    // Held by reference, not copied, because the loop below compares addresses.
    const norvane::MonsterData & empty = norvane::getMonsterData( 0 );
    // Ids on both sides of the table, including the extremes of int, so that a range check which
    // does arithmetic on the id first would be caught.
    for ( const int id : { -1, 72, 1000, INT_MIN, INT_MAX } ) {
        // Comparing addresses is stricter than comparing contents: an id outside the table has to
        // give row 0 itself, not another row that looks the same.
        EXPECT_EQ( &norvane::getMonsterData( id ), &empty ) << id;
    }

    EXPECT_STREQ( empty.generalStats.name, "Unknown Monster" );
    EXPECT_STREQ( empty.generalStats.pluralName, "Unknown Monsters" );
    // Speed is the one number checked here that is not zero in the empty row. The random monster
    // rows below share the value 2.
    EXPECT_EQ( empty.battleStats.speed, 2 );
    // A loop over a braced list needs elements of one type, which is why the gold amount is cast
    // to int alongside the others.
    for ( const int value : { empty.battleStats.attack, empty.battleStats.defense, empty.battleStats.damageMin, empty.battleStats.damageMax,
                              empty.battleStats.hp, empty.battleStats.shots, empty.generalStats.baseGrowth, empty.generalStats.race,
                              empty.generalStats.level, static_cast<int>( empty.generalStats.cost.gold ) } ) {
        EXPECT_EQ( value, 0 );
    }
    EXPECT_TRUE( empty.battleStats.abilities.empty() );
    EXPECT_TRUE( empty.battleStats.weaknesses.empty() );
    // Missing pictures, records and sounds are marked by UNKNOWN values, not by null or an empty
    // name, so code that reads a row can test for the marker.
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
        // The levelled rows carry their own level, 1 and 4 in the cases below, while plain
        // RANDOM_MONSTER carries 0.
        int level;
    };
    const Case cases[] = { { Monster::RANDOM_MONSTER_LEVEL_1, "Random Monster 1", "Random Monsters 1", 1 },
                           { Monster::RANDOM_MONSTER_LEVEL_4, "Random Monster 4", "Random Monsters 4", 4 },
                           { Monster::RANDOM_MONSTER, "Random Monster", "Random Monsters", 0 } };
    for ( const Case & c : cases ) {
        const norvane::MonsterData & row = norvane::getMonsterData( c.id );
        // Ids outside the table fall back to row 0, so a different address proves that these ids
        // have rows of their own.
        EXPECT_NE( &row, &norvane::getMonsterData( 0 ) );
        EXPECT_STREQ( row.generalStats.name, c.name );
        EXPECT_STREQ( row.generalStats.pluralName, c.pluralName );
        EXPECT_EQ( row.generalStats.level, c.level );
        EXPECT_EQ( row.battleStats.speed, 2 );
        // Zero hit points and zero gold set these rows apart from creatures, and they would fail
        // EveryCreatureRowIsComplete, whose loop stops at WATER_ELEMENTAL.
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
        // Filled by position, gold first. Cyclops, for example, has 750 in the first place and 1
        // in the sixth, which the dump test shows as gold: 750 and crystal: 1.
        cost_t cost;
    };
    // The rows cover six races and Race::NONE, creatures with and without shots, and costs with
    // and without a second resource. A column shifted by one in the table would disturb several of
    // them.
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
        // All rows fail on the same source lines, so the trace names the creature. It uses the
        // expected name, which stays right even if the row's own name is wrong.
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
        // The resources are compared one by one so that a failure tells which of them is off.
        const cost_t & cost = row.generalStats.cost;
        EXPECT_EQ( cost.gold, c.cost.gold );
        EXPECT_EQ( cost.wood, c.cost.wood );
        EXPECT_EQ( cost.mercury, c.cost.mercury );
        EXPECT_EQ( cost.ore, c.cost.ore );
        EXPECT_EQ( cost.sulfur, c.cost.sulfur );
        EXPECT_EQ( cost.crystal, c.cost.crystal );
        EXPECT_EQ( cost.gems, c.cost.gems );
    }

    // Plural names are stored in the table. These two could not be formed by adding an s to the
    // singular.
    EXPECT_STREQ( norvane::getMonsterData( Monster::CAVALRY ).generalStats.pluralName, "Cavalries" );
    EXPECT_STREQ( norvane::getMonsterData( Monster::ARCHMAGE ).generalStats.pluralName, "Archmagi" );
}

TEST( MonsterTable, AbilitiesAndWeaknessesKeepTheirOrderAndValues )
{
    // Order matters because the property sentences follow it: Crusader's list gives double strike,
    // then undead damage, then the curse immunity.
    const norvane::MonsterAbilities & crusader = norvane::getMonsterData( Monster::CRUSADER ).battleStats.abilities;
    // The fatal form ends the test here if the size is wrong, so the indexing below cannot run
    // past the end of the list.
    ASSERT_EQ( crusader.size(), 4u );
    EXPECT_EQ( crusader[0], MonsterAbility( MonsterAbilityType::DOUBLE_STRIKE ) );
    EXPECT_EQ( crusader[1], MonsterAbility( MonsterAbilityType::DOUBLE_DAMAGE_TO_UNDEAD ) );
    // The second argument is a percentage and the meaning of the third depends on the type. Here
    // it is the spell resisted; for LOWERS_MORALE below it is the number of morale points.
    EXPECT_EQ( crusader[2], MonsterAbility( MonsterAbilityType::SPELL_RESISTANCE, 100, Spell::CURSE ) );
    EXPECT_EQ( crusader[3], MonsterAbility( MonsterAbilityType::SPELL_RESISTANCE, 100, Spell::MASS_CURSE ) );

    const norvane::MonsterAbilities & boneDragon = norvane::getMonsterData( Monster::BONE_DRAGON ).battleStats.abilities;
    ASSERT_EQ( boneDragon.size(), 5u );
    EXPECT_EQ( boneDragon[0].type, MonsterAbilityType::UNDEAD );
    EXPECT_EQ( boneDragon[4], MonsterAbility( MonsterAbilityType::LOWERS_MORALE, 100, 1 ) );

    const norvane::MonsterAbilities & dwarf = norvane::getMonsterData( Monster::DWARF ).battleStats.abilities;
    ASSERT_EQ( dwarf.size(), 1u );
    // The 25 is what getSpellResistance returns for harmful spells such as Fireball. Helpful ones
    // such as Haste still give 0 for a Dwarf.
    EXPECT_EQ( dwarf[0], MonsterAbility( MonsterAbilityType::MAGIC_RESISTANCE, 25, 0 ) );

    // The percentage is the chance that the spell follows an attack, so this entry reads as 20%
    // chance to Petrify.
    EXPECT_EQ( norvane::getMonsterData( Monster::MEDUSA ).battleStats.abilities[1],
               MonsterAbility( MonsterAbilityType::SPELL_ON_ATTACK, 20, Spell::PETRIFICATION ) );
    EXPECT_EQ( norvane::getMonsterData( Monster::GENIE ).battleStats.abilities[0],
               MonsterAbility( MonsterAbilityType::HALVES_ENEMY, 10, 0 ) );
    EXPECT_EQ( norvane::getMonsterData( Monster::GHOST ).battleStats.abilities[0].type, MonsterAbilityType::SOUL_EATER );

    const norvane::MonsterWeaknesses & air = norvane::getMonsterData( Monster::AIR_ELEMENTAL ).battleStats.weaknesses;
    ASSERT_EQ( air.size(), 3u );
    // The percentage is the extra damage on top of the normal 100, so 100 here is worded as 200%
    // damage in the sentences.
    EXPECT_EQ( air[0], MonsterWeakness( MonsterWeaknessType::EXTRA_SPELL_DAMAGE, 100, Spell::LIGHTNING_BOLT ) );
    EXPECT_EQ( air[1], MonsterWeakness( MonsterWeaknessType::EXTRA_SPELL_DAMAGE, 100, Spell::CHAIN_LIGHTNING ) );
    EXPECT_EQ( air[2], MonsterWeakness( MonsterWeaknessType::EXTRA_SPELL_DAMAGE, 100, Spell::ELEMENTAL_STORM ) );

    const norvane::MonsterWeaknesses & fire = norvane::getMonsterData( Monster::FIRE_ELEMENTAL ).battleStats.weaknesses;
    ASSERT_EQ( fire.size(), 1u );
    // This type stands for cold spells as a group, so it needs neither a percentage nor a spell,
    // unlike EXTRA_SPELL_DAMAGE above.
    EXPECT_EQ( fire[0], MonsterWeakness( MonsterWeaknessType::DOUBLE_COLD_DAMAGE ) );
    EXPECT_EQ( norvane::getMonsterData( Monster::WATER_ELEMENTAL ).battleStats.weaknesses[0].type,
               MonsterWeaknessType::DOUBLE_FIRE_DAMAGE );

    // An empty ability list is valid for a real creature, not only for the empty row.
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
    // Sheet and record do not go in step: Ranger and Vampire Lord have a second sheet but a record
    // without a 2 in its name, while Champion and Titan have a numbered record. Neither name can
    // be derived from the other.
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
        // Shot, takeoff, landing and explosion are optional sounds, with M82::UNKNOWN meaning the
        // creature has none. Among these rows only Vampire Lord takes off and lands with a sound,
        // and only Power Lich has an explosion.
        EXPECT_EQ( row.sounds.rangeAttack, c.shot );
        EXPECT_EQ( row.sounds.takeoff, c.takeoff );
        EXPECT_EQ( row.sounds.landing, c.landing );
        EXPECT_EQ( row.sounds.explosion, c.explosion );
    }
}

TEST( MonsterTable, EveryCreatureRowIsComplete )
{
    // Relies on the creature ids running without a gap from PEASANT to WATER_ELEMENTAL. A creature
    // added outside that range would not be checked here.
    for ( int id = Monster::PEASANT; id <= Monster::WATER_ELEMENTAL; ++id ) {
        const norvane::MonsterData & row = norvane::getMonsterData( id );
        SCOPED_TRACE( row.generalStats.name );
        const std::string prefix = soundPrefix( row );
        // With a prefix of ABCD the death sound must be ABCDKILL.82M. The right side is a
        // std::string, so the names are compared by content.
        EXPECT_EQ( M82::GetString( row.sounds.death ), prefix + "KILL.82M" );
        EXPECT_EQ( M82::GetString( row.sounds.movement ), prefix + "MOVE.82M" );
        EXPECT_EQ( M82::GetString( row.sounds.wince ), prefix + "WNCE.82M" );
        // A shooter, and only a shooter, has a shot sound.
        EXPECT_EQ( row.battleStats.shots > 0, row.sounds.rangeAttack != M82::UNKNOWN );

        const std::string sheet = ICN::GetString( row.icnId );
        EXPECT_EQ( sheet.substr( sheet.size() - 4 ), ".ICN" );
        const std::string record = row.binFileName;
        // Takes the last seven characters, so the name must be at least that long. PEAS_FRM.BIN
        // has 12, and the part from index 5 on is FRM.BIN.
        EXPECT_EQ( record.substr( record.size() - 7 ), "FRM.BIN" );

        EXPECT_GE( row.generalStats.level, 1 );
        EXPECT_LE( row.generalStats.level, 6 );
        // Equality is allowed: a Peasant deals exactly 1 to 1.
        EXPECT_LE( row.battleStats.damageMin, row.battleStats.damageMax );
        EXPECT_GT( row.battleStats.hp, 0 );
        EXPECT_GT( row.generalStats.cost.gold, 0 );
        EXPECT_GT( row.generalStats.baseGrowth, 0 );
    }
}

TEST( MonsterTable, DumpSentencesAndResistancesMatchTheGoldenText )
{
    // The text has to be built with no catalogue bound, or translated words would end up in the
    // comparison.
    Translation::reset();
    // Any intended change to a row, a sentence, a resistance or a spell id has to be made in
    // monster_table.txt as well.
    kit::expectGoldenText( monsterTable(), NORVANE_TEST_DATA_DIR, "monster_table.txt" );
}

TEST( MonsterTable, SpellResistance )
{
    struct Case
    {
        int monster;
        int spell;
        // A percentage: 100 means the spell has no effect on the monster, 0 means nothing holds it
        // back.
        uint32_t resistance;
    };
    // The groups follow the order in which the rules apply. For a Dwarf and Holy Word, the
    // undead-only rule gives 100 before the 25 of its magic resistance is looked at. Ids outside
    // the tables take the same path as the empty entries: monster 1000 counts as a living
    // creature, so Holy Word gives 100 as it does for a Peasant, while spell 1000 still meets the
    // Black Dragon's full resistance.
    const Case cases[] = {
        // Full magic resistance turns away every spell, helpful ones and the empty one too.
        { Monster::BLACK_DRAGON, Spell::CURE, 100 },
        { Monster::BLACK_DRAGON, Spell::HASTE, 100 },
        { Monster::BLACK_DRAGON, Spell::NONE, 100 },
        { Monster::GREEN_DRAGON, Spell::VIEW_ALL, 100 },
        // Partial magic resistance holds only against harm.
        { Monster::DWARF, Spell::FIREBALL, 25 },
        { Monster::DWARF, Spell::SLOW, 25 },
        { Monster::DWARF, Spell::HASTE, 0 },
        { Monster::DWARF, Spell::NONE, 0 },
        { Monster::BATTLE_DWARF, Spell::ARMAGEDDON, 25 },
        // Rules of nature come before magic resistance.
        { Monster::DWARF, Spell::HOLY_WORD, 100 },
        // Undead: the living-only and mind spells miss them, the undead-only ones hit.
        { Monster::SKELETON, Spell::BLESS, 100 },
        { Monster::SKELETON, Spell::HOLY_WORD, 0 },
        { Monster::SKELETON, Spell::ANIMATE_DEAD, 0 },
        { Monster::SKELETON, Spell::DEATH_RIPPLE, 100 },
        { Monster::VAMPIRE_LORD, Spell::HYPNOTIZE, 100 },
        { Monster::GHOST, Spell::BERSERKER, 100 },
        { Monster::PEASANT, Spell::HOLY_WORD, 100 },
        { Monster::PEASANT, Spell::ANIMATE_DEAD, 100 },
        { Monster::PEASANT, Spell::FIREBALL, 0 },
        // Elementals: no mind, no raising, and each immune to its own school and weak to another.
        { Monster::EARTH_ELEMENTAL, Spell::BLIND, 100 },
        { Monster::AIR_ELEMENTAL, Spell::RESURRECT_TRUE, 100 },
        { Monster::AIR_ELEMENTAL, Spell::CURE, 0 },
        { Monster::EARTH_ELEMENTAL, Spell::LIGHTNING_BOLT, 100 },
        { Monster::EARTH_ELEMENTAL, Spell::METEOR_SHOWER, 0 },
        { Monster::AIR_ELEMENTAL, Spell::METEOR_SHOWER, 100 },
        { Monster::AIR_ELEMENTAL, Spell::LIGHTNING_BOLT, 0 },
        { Monster::FIRE_ELEMENTAL, Spell::FIREBLAST, 100 },
        { Monster::FIRE_ELEMENTAL, Spell::COLD_RAY, 0 },
        { Monster::WATER_ELEMENTAL, Spell::COLD_RING, 100 },
        { Monster::WATER_ELEMENTAL, Spell::FIREBALL, 0 },
        // Immune to the elemental school, not to every spell that hurts.
        { Monster::PHOENIX, Spell::FIREBALL, 100 },
        { Monster::PHOENIX, Spell::LIGHTNING_BOLT, 100 },
        { Monster::PHOENIX, Spell::COLD_RAY, 100 },
        { Monster::PHOENIX, Spell::METEOR_SHOWER, 0 },
        { Monster::PHOENIX, Spell::ARMAGEDDON, 0 },
        // Resistance to named spells, and the mind immunity of giants.
        { Monster::CRUSADER, Spell::CURSE, 100 },
        { Monster::CRUSADER, Spell::MASS_CURSE, 100 },
        { Monster::CRUSADER, Spell::BLESS, 0 },
        { Monster::GIANT, Spell::PARALYZE, 100 },
        { Monster::TITAN, Spell::SLOW, 0 },
        // Reduced elemental damage is not a resistance.
        { Monster::IRON_GOLEM, Spell::FIREBALL, 0 },
        // Ids outside the tables: the empty row, the empty spell.
        { -1, Spell::FIREBALL, 0 },
        { 1000, Spell::HOLY_WORD, 100 },
        { Monster::BLACK_DRAGON, 1000, 100 },
        { Monster::DWARF, -5, 0 },
        { Monster::DWARF, INT_MAX, 0 },
    };
    for ( const Case & c : cases ) {
        // The ids are added to the message because the cases have no names. They are numbers, so
        // look them up in the Monster and Spell lists.
        EXPECT_EQ( norvane::getSpellResistance( c.monster, c.spell ), c.resistance ) << c.monster << " " << c.spell;
    }
}

TEST( MonsterTable, PropertySentencesGroupSpellsAndFoldMassForms )
{
    Translation::reset();
    // Four abilities give three sentences, because Curse and Mass Curse fold into the single form.
    // The parentheses around Sentences keep the macro from splitting the braced list at its
    // commas.
    EXPECT_EQ( norvane::getMonsterPropertiesDescription( Monster::CRUSADER ),
               ( Sentences{ "Double strike.", "Double damage to Undead.", "Immune to Curse." } ) );
    // The three weaknesses of equal strength share one sentence. Lightning Bolt and Chain
    // Lightning are named together as Lightning, and their extra 100 percent is added to the
    // normal 100 to give 200%.
    EXPECT_EQ( norvane::getMonsterPropertiesDescription( Monster::AIR_ELEMENTAL ),
               ( Sentences{ "No Morale.", "Immune to Meteor Shower.", "200% damage from Lightning, Elemental Storm." } ) );
    // The mirror image of the Air Elemental: the same spells, with immunity and weakness swapped.
    EXPECT_EQ( norvane::getMonsterPropertiesDescription( Monster::EARTH_ELEMENTAL ),
               ( Sentences{ "No Morale.", "Immune to Lightning, Elemental Storm.", "200% damage from Meteor Shower." } ) );
    // Size, flight and the dragon kind go without words.
    EXPECT_EQ( norvane::getMonsterPropertiesDescription( Monster::RED_DRAGON ),
               ( Sentences{ "100% magic resistance.", "Two hexes attack." } ) );
    EXPECT_TRUE( norvane::getMonsterPropertiesDescription( Monster::PEASANT ).empty() );
    // An id outside the table reads the empty row, which has no abilities or weaknesses, so there
    // is nothing to describe.
    EXPECT_TRUE( norvane::getMonsterPropertiesDescription( -3 ).empty() );
}

TEST( MonsterTable, ReplaceMassSpells )
{
    struct Case
    {
        std::vector<int> spells;
        // The result is in ascending order with duplicates removed, whatever the order of the
        // input.
        std::vector<int> expected;
    };
    // The numbers are spell ids. In the first case 20 is the mass form of 19: it is dropped
    // because 19 is present, and the repeated 19 is kept once. In the long case each pair is
    // written mass form first, so 4 goes with 3, 7 with 6, and so on through eight pairs.
    const Case cases[] = {
        { { 20, 19, 19 }, { 19 } },
        { { 4 }, { 4 } },
        { { 4, 3, 29 }, { 3, 29 } },
        { {}, {} },
        // Every pair at once: only the single forms remain.
        { { 4, 3, 7, 6, 20, 19, 16, 15, 11, 10, 43, 42, 25, 24, 13, 12 }, { 3, 6, 10, 12, 15, 19, 24, 42 } },
        // A mass form without its single form stays; a single form without a mass form too.
        { { 13, 7, 42 }, { 7, 13, 42 } },
        // Not a pair: Mass Cure does not fold into Haste, nor Fireblast into Fireball.
        { { 7, 10, 2, 1 }, { 1, 2, 7, 10 } },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( norvane::replaceMassSpells( c.spells ), c.expected );
    }
}

TEST( MonsterTable, AbilityAndWeaknessTexts )
{
    Translation::reset();
    struct AbilityCase
    {
        MonsterAbility ability;
        const char * longForm;
        // Empty where the ability is not worth a sentence. Elemental differs between the forms:
        // the short one states the effect, No Morale, instead of the kind.
        const char * shortForm;
    };
    // A resistance of 100 is worded as immunity, and a smaller one keeps its number. Spells with
    // their own verb, such as Paralyze or Curse, get a short phrase, while others such as Fireball
    // use the general cast wording. Type values with no text of their own, 28 and -1, must give an
    // empty text.
    const AbilityCase abilities[] = {
        { MonsterAbility( MonsterAbilityType::NONE ), "None", "" },
        { MonsterAbility( MonsterAbilityType::TWO_CELLS ), "2-hex monster", "" },
        { MonsterAbility( MonsterAbilityType::FLYER ), "Flyer", "" },
        { MonsterAbility( MonsterAbilityType::DRAGON ), "Dragon", "" },
        { MonsterAbility( MonsterAbilityType::UNDEAD ), "Undead", "Undead" },
        { MonsterAbility( MonsterAbilityType::ELEMENTAL ), "Elemental", "No Morale" },
        { MonsterAbility( MonsterAbilityType::MAGIC_RESISTANCE, 25, 0 ), "25% magic resistance", "25% magic resistance" },
        { MonsterAbility( MonsterAbilityType::SPELL_RESISTANCE, 100, Spell::CURSE ), "Immune to Curse", "Immune to Curse" },
        { MonsterAbility( MonsterAbilityType::SPELL_RESISTANCE, 50, Spell::SLOW ), "50% immunity to Slow spell",
          "50% immunity to Slow spell" },
        { MonsterAbility( MonsterAbilityType::REDUCED_ELEMENTAL_SPELL_DAMAGE, 50, 0 ), "50% damage from Elemental spells",
          "50% damage from Elemental spells" },
        { MonsterAbility( MonsterAbilityType::SPELL_ON_ATTACK, 20, Spell::PARALYZE ), "20% chance to Paralyze", "20% chance to Paralyze" },
        { MonsterAbility( MonsterAbilityType::SPELL_ON_ATTACK, 20, Spell::BLIND ), "20% chance to Blind", "20% chance to Blind" },
        { MonsterAbility( MonsterAbilityType::SPELL_ON_ATTACK, 30, Spell::CURSE ), "30% chance to Curse", "30% chance to Curse" },
        { MonsterAbility( MonsterAbilityType::SPELL_ON_ATTACK, 20, Spell::DISPEL_MAGIC ), "20% chance to Dispel beneficial spells",
          "20% chance to Dispel beneficial spells" },
        { MonsterAbility( MonsterAbilityType::SPELL_ON_ATTACK, 20, Spell::PETRIFICATION ), "20% chance to Petrify",
          "20% chance to Petrify" },
        { MonsterAbility( MonsterAbilityType::SPELL_ON_ATTACK, 5, Spell::FIREBALL ), "5% chance to cast Fireball spell",
          "5% chance to cast Fireball spell" },
        { MonsterAbility( MonsterAbilityType::LOWERS_MORALE, 100, 1 ), "Decreases enemy's morale by 1", "Decreases enemy's morale by 1" },
        { MonsterAbility( MonsterAbilityType::HALVES_ENEMY, 10, 0 ), "10% chance to halve enemy", "10% chance to halve enemy" },
        { MonsterAbility( MonsterAbilityType::SOUL_EATER ), "Soul Eater", "Soul Eater" },
        { MonsterAbility( static_cast<MonsterAbilityType>( 28 ) ), "", "" },
        { MonsterAbility( static_cast<MonsterAbilityType>( -1 ) ), "", "" },
    };
    for ( const AbilityCase & c : abilities ) {
        // The second argument picks the form: false for the long one, true for the short one. The
        // type is cast to int because a scoped enumeration cannot be streamed directly.
        EXPECT_EQ( norvane::getMonsterAbilityDescription( c.ability, false ), c.longForm ) << static_cast<int>( c.ability.type );
        EXPECT_EQ( norvane::getMonsterAbilityDescription( c.ability, true ), c.shortForm ) << static_cast<int>( c.ability.type );
    }

    struct WeaknessCase
    {
        MonsterWeakness weakness;
        const char * longForm;
        const char * shortForm;
    };
    // The stored percentage is the extra part: 50 for Lightning Bolt becomes 150%, and 100 for
    // Meteor Shower becomes 200%. A single weakness names the exact spell, whereas the grouped
    // sentences shorten it to Lightning.
    const WeaknessCase weaknesses[] = {
        { MonsterWeakness( MonsterWeaknessType::NONE ), "None", "" },
        { MonsterWeakness( MonsterWeaknessType::DOUBLE_FIRE_DAMAGE ), "200% damage from Fire spells", "200% damage from Fire spells" },
        { MonsterWeakness( MonsterWeaknessType::DOUBLE_COLD_DAMAGE ), "200% damage from Cold spells", "200% damage from Cold spells" },
        { MonsterWeakness( MonsterWeaknessType::EXTRA_SPELL_DAMAGE, 100, Spell::METEOR_SHOWER ), "200% damage from Meteor Shower spell",
          "200% damage from Meteor Shower spell" },
        { MonsterWeakness( MonsterWeaknessType::EXTRA_SPELL_DAMAGE, 50, Spell::LIGHTNING_BOLT ), "150% damage from Lightning Bolt spell",
          "150% damage from Lightning Bolt spell" },
        { MonsterWeakness( static_cast<MonsterWeaknessType>( 4 ) ), "", "" },
    };
    for ( const WeaknessCase & c : weaknesses ) {
        EXPECT_EQ( norvane::getMonsterWeaknessDescription( c.weakness, false ), c.longForm ) << static_cast<int>( c.weakness.type );
        EXPECT_EQ( norvane::getMonsterWeaknessDescription( c.weakness, true ), c.shortForm ) << static_cast<int>( c.weakness.type );
    }
}

TEST( MonsterTable, TextsGoThroughTranslation )
{
    kit::TempDir folder;
    kit::RawMo catalogue;
    // Deliberately incomplete: Immune to and Meteor Shower have no entry, so the test also shows
    // that missing texts stay English next to translated ones. The speed| part is a context prefix
    // that belongs to the lookup key and does not appear in the output.
    catalogue.pairs = { { "Lightning", "Foudre" },
                        { "% damage from ", "% de degats par " },
                        { "Elemental Storm", "Tempete" },
                        { "No Morale", "Sans moral" },
                        { "% chance to cast %{spell} spell", "% de chances de lancer %{spell}" },
                        { "Fireball", "Boule de feu" },
                        { "speed|Fast", "Rapide" } };
    const std::string path = folder.file( "monsters-fr.mo" );
    // Fatal checks, since without a bound catalogue every comparison below would fail for the
    // wrong reason.
    ASSERT_TRUE( kit::writeFile( path, catalogue.build() ) );
    ASSERT_TRUE( Translation::bindDomain( "monsters-fr", path.c_str() ) );

    // The last sentence is put together from pieces: 200, the translated damage text, then Foudre
    // and Tempete joined by a comma. Each spell name is translated separately.
    EXPECT_EQ( norvane::getMonsterPropertiesDescription( Monster::AIR_ELEMENTAL ),
               ( Sentences{ "Sans moral.", "Immune to Meteor Shower.", "200% de degats par Foudre, Tempete." } ) );
    // The translated pattern must keep %{spell}, because the spell name is filled in after the
    // lookup. That name is translated too, which gives Boule de feu.
    EXPECT_EQ( norvane::getMonsterAbilityDescription( MonsterAbility( MonsterAbilityType::SPELL_ON_ATTACK, 5, Spell::FIREBALL ), true ),
               "5% de chances de lancer Boule de feu" );
    // The dump keeps the untranslated names but not the speed word.
    const std::string dump = norvane::getMonsterDescription( Monster::PALADIN );
    // The line break at the end of the search text makes sure the whole value matches, not just
    // its beginning. The full dump is printed on failure.
    EXPECT_NE( dump.find( "Name: Paladin\n" ), std::string::npos ) << dump;
    EXPECT_NE( dump.find( "Speed: Rapide\n" ), std::string::npos ) << dump;

    // Unbinds the French texts so that they do not reach tests that run later in the same process.
    Translation::reset();
}

TEST( MonsterTable, DumpOfARow )
{
    Translation::reset();
    // Shows how the dump differs from the raw row: the cost starts with ore and ends with gold,
    // speed 5 is written as a word, and abilities use their short forms without the full stop that
    // the property sentences add.
    EXPECT_EQ( norvane::getMonsterDescription( Monster::CYCLOPS ),
               "----------\n"
               "Name: Cyclops\n"
               "Plural name: Cyclopes\n"
               "Base growth: 2\n"
               "Race: Barbarian\n"
               "Level: 6\n"
               "Cost: ore: 0, wood: 0, mercury: 0, sulfur: 0, crystal: 1, gems: 0, gold: 750\n"
               "Attack: 12\n"
               "Defense: 9\n"
               "Min damage: 12\n"
               "Max damage: 24\n"
               "Hit Points: 80\n"
               "Speed: Fast\n"
               "Number of shots: 0\n"
               "Abilities:\n"
               "   Two hexes attack\n"
               "   20% chance to Paralyze\n" );
    // Unlike getMonsterData, the dump does not fall back to row 0 for an id outside the table: it
    // returns an empty text. Row 0 and RANDOM_MONSTER are valid ids and do produce one, although
    // they describe no creature.
    EXPECT_EQ( norvane::getMonsterDescription( -1 ), "" );
    EXPECT_EQ( norvane::getMonsterDescription( 72 ), "" );
    EXPECT_NE( norvane::getMonsterDescription( 0 ), "" );
    EXPECT_NE( norvane::getMonsterDescription( Monster::RANDOM_MONSTER ), "" );
}
