/*
 * Checks what a commander gains from the town it stands in, by reading its modifiers with and
 * without a castle attached. One test subtracts the two readings for several races and building
 * sets, so only the town's share is compared. The other collects the explanation text of
 * artifacts, town and army separately and expects the commander's own explanation to be exactly
 * those pieces joined in that order.
 */
#include "heroes_base.h"

#include <string>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "kit_hero.h"
#include "monster.h"
#include "race.h"

namespace {
    struct TownBonuses
    {
        int attack;
        int defense;
        int power;
        int knowledge;
        int morale;
        int luck;
    };

    // The braces fill the struct by position, so the calls must stay in the order of its fields.
    // Swapping two of them would still compile and compare the wrong bonuses.
    TownBonuses bonusesOf( const HeroBase & commander )
    {
        return { commander.GetAttackModificator(),    commander.GetDefenseModificator(), commander.GetPowerModificator(),
                 commander.GetKnowledgeModificator(), commander.GetMoraleModificator(),  commander.GetLuckModificator() };
    }
} // namespace

TEST( HeroBaseTownBonus, ACommanderInATownAddsItsBuildingsBonuses )
{
    struct Case
    {
        int race;
        uint32_t buildings;
        TownBonuses added;
    };
    // The rows separate the tavern from the special building: the tavern alone gives the sorceress
    // 1 morale, so the barbarian's 3 is that 1 plus 2 from BUILD_SPEC.
    const Case cases[] = {
        { Race::BARBARIAN, BUILD_CASTLE | BUILD_TAVERN | BUILD_SPEC, { 0, 0, 0, 0, 3, 0 } },
        { Race::KNIGHT, BUILD_CASTLE | BUILD_TAVERN | BUILD_SPEC, { 0, 0, 0, 0, 1, 0 } },
        { Race::NECROMANCER, BUILD_CASTLE | BUILD_SPEC, { 0, 0, 2, 0, 0, 0 } },
        { Race::SORCERESS, BUILD_CASTLE | BUILD_SPEC, { 0, 0, 0, 0, 0, 2 } },
        { Race::SORCERESS, BUILD_CASTLE | BUILD_TAVERN, { 0, 0, 0, 0, 1, 0 } },
        { Race::WARLOCK, BUILD_CASTLE | BUILD_SPEC, { 0, 0, 0, 0, 0, 0 } },
    };

    for ( const Case & c : cases ) {
        Castle town( c.race, Color::BLUE, "Hall", norvane::Point( 3, 3 ), c.buildings );
        kit::HeroStub hero;
        hero.army.JoinTroop( Monster( Monster::PEASANT ), 4, false );
        hero.army.JoinTroop( Monster( Monster::GOBLIN ), 4, false );
        hero.artifacts[Artifact::MEDAL_OF_VALOR] = 1;
        // Read before the castle is attached. What the mixed army and the medal contribute is in
        // both readings and cancels in the subtraction.
        const TownBonuses outside = bonusesOf( hero );
        hero.castle = &town;
        const TownBonuses inside = bonusesOf( hero );
        EXPECT_EQ( inside.attack - outside.attack, c.added.attack ) << c.race;
        EXPECT_EQ( inside.defense - outside.defense, c.added.defense ) << c.race;
        EXPECT_EQ( inside.power - outside.power, c.added.power ) << c.race;
        EXPECT_EQ( inside.knowledge - outside.knowledge, c.added.knowledge ) << c.race;
        EXPECT_EQ( inside.morale - outside.morale, c.added.morale ) << c.race;
        EXPECT_EQ( inside.luck - outside.luck, c.added.luck ) << c.race;
    }
}

TEST( HeroBaseTownBonus, TheExplanationListsArtifactsThenTheTownThenTheArmy )
{
    Castle town( Race::BARBARIAN, Color::BLUE, "Arena", norvane::Point( 3, 3 ), BUILD_CASTLE | BUILD_TAVERN | BUILD_SPEC );
    kit::HeroStub hero;
    // Undead in the army lower its morale, so the army has a line of its own.
    hero.army.JoinTroop( Monster( Monster::PEASANT ), 4, false );
    hero.army.JoinTroop( Monster( Monster::SKELETON ), 4, false );
    hero.artifacts[Artifact::MEDAL_OF_VALOR] = 1;

    std::string artifacts;
    ArtifactsModifiersMorale( hero, &artifacts );
    std::string townLines;
    town.GetMoraleModificator( &townLines );
    std::string army;
    hero.army.GetMoraleModificator( &army );
    ASSERT_FALSE( artifacts.empty() );
    ASSERT_FALSE( army.empty() );
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with the tavern's name.
    ASSERT_EQ( townLines.rfind( town.GetStringBuilding( BUILD_TAVERN ), 0 ), 0u );

    hero.castle = &town;
    std::string explanation;
    hero.GetMoraleModificator( &explanation );
    EXPECT_EQ( explanation, artifacts + townLines + army );

    // Spell power: the Storm's line carries no line break of its own.
    Castle crypt( Race::NECROMANCER, Color::BLUE, "Crypt", norvane::Point( 3, 3 ), BUILD_CASTLE | BUILD_SPEC );
    hero.castle = &crypt;
    std::string power;
    EXPECT_EQ( hero.GetPowerModificator( &power ), 2 );
    EXPECT_EQ( power.find( '\n' ), std::string::npos );
    EXPECT_EQ( power.rfind( crypt.GetStringBuilding( BUILD_SPEC ), 0 ), 0u );
}
