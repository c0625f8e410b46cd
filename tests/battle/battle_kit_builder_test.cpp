// The kit's battle builder read from a compact text: what each item builds, and a clear
// refusal of text it cannot read.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_bridge.h"
#include "battle_cell.h"
#include "battle_interface.h"
#include "battle_scene.h"
#include "battle_tower.h"
#include "battle_troop.h"
#include "castle.h"
#include "color.h"
#include "icn.h"
#include "kit_battle.h"
#include "kit_hero.h"
#include "maps.h"
#include "monster.h"
#include "race.h"
#include "skill.h"
#include "spell.h"
#include "world.h"

// One text goes through the parser and each clause is then looked up in the finished battle:
// stacks first, then the commander, then the town. Semicolons part the sides and the castle,
// commas part the items, and the stray blanks around the separators must not matter.
TEST( KitBattleText, BuildsWhatTheTextDescribes )
{
    auto battle = kit::BattleBuilder( "attacker: 10 Archers, 3 Griffins spread, commander attack 2 defense 1 power 3 knowledge 4, "
                                      "spell Bless, spell Chain Lightning, artifact Gold Watch;"
                                      " defender: 5 Goblins, 1 Black Dragon grouped ; castle: moat, towers, bridge down" )
                      .seed( 9 )
                      .build();
    Battle::Arena & arena = battle->arena();

    // The sizes are asserted, not merely expected, because the stack lookups below need both
    // stacks to exist.
    ASSERT_EQ( arena.GetForce1().size(), 2u );
    EXPECT_EQ( battle->attacker( 0 ).GetID(), Monster::ARCHER );
    EXPECT_EQ( battle->attacker( 0 ).GetCount(), 10u );
    // The formation word decides the cells. Spread slots lie 22 cells apart, so slot 0 is cell 0
    // and slot 1 is cell 22. Grouped slots lie 11 apart, so the defender's goblins take 32 and the
    // dragon 43. The griffins and the dragon are checked by their tail, because that is the end
    // standing on the edge where a one-cell stack would be.
    EXPECT_EQ( battle->attacker( 0 ).GetHeadIndex(), 0 );
    EXPECT_EQ( battle->attacker( 1 ).GetID(), Monster::GRIFFIN );
    EXPECT_EQ( battle->attacker( 1 ).GetTailIndex(), 22 );
    ASSERT_EQ( arena.GetForce2().size(), 2u );
    EXPECT_EQ( battle->defender( 0 ).GetHeadIndex(), 32 );
    EXPECT_EQ( battle->defender( 1 ).GetID(), Monster::BLACK_DRAGON );
    EXPECT_EQ( battle->defender( 1 ).GetTailIndex(), 43 );
    // The text names no colors, so blue and red are what the builder gives by itself.
    EXPECT_EQ( arena.GetArmyColor1(), Color::BLUE );
    EXPECT_EQ( arena.GetArmyColor2(), Color::RED );

    kit::HeroStub * hero = battle->attackerCommander();
    ASSERT_NE( hero, nullptr );
    EXPECT_EQ( arena.GetCommander1(), hero );
    EXPECT_EQ( hero->GetColor(), Color::BLUE );
    EXPECT_EQ( hero->GetAttack(), 2 );
    EXPECT_EQ( hero->GetDefense(), 1 );
    EXPECT_EQ( hero->GetPower(), 3 );
    EXPECT_EQ( hero->GetKnowledge(), 4 );
    // No item names a spell book. The two spell items bring it, since a commander needs one to
    // hold spells.
    EXPECT_TRUE( hero->HaveSpellBook() );
    EXPECT_TRUE( hero->HaveSpell( Spell( Spell::BLESS ) ) );
    EXPECT_TRUE( hero->HaveSpell( Spell( Spell::CHAIN_LIGHTNING ) ) );
    EXPECT_FALSE( hero->HaveSpell( Spell( Spell::HASTE ) ) );
    // Ten points for each point of knowledge: 4 * 10 = 40.
    EXPECT_EQ( hero->GetSpellPoints(), 40u );
    EXPECT_TRUE( hero->hasArtifact( Artifact( Artifact::GOLD_WATCH ) ) );
    // The commander's own attack counts for its units.
    EXPECT_EQ( battle->attacker( 0 ).GetAttack(), Monster( Monster::ARCHER ).GetAttack() + 2 );
    // No defending item calls for a commander, so both the kit and the arena must report none.
    EXPECT_EQ( battle->defenderCommander(), nullptr );
    EXPECT_EQ( arena.GetCommander2(), nullptr );

    // The town is the defender's, with its castle, and the bridge is down from the start.
    ASSERT_NE( battle->town(), nullptr );
    EXPECT_EQ( Battle::Arena::GetCastle(), battle->town() );
    EXPECT_EQ( battle->town()->GetColor(), Color::RED );
    EXPECT_TRUE( battle->town()->isBuild( BUILD_MOAT ) );
    EXPECT_TRUE( battle->town()->isBuild( BUILD_LEFTTURRET ) );
    EXPECT_TRUE( battle->town()->isBuild( BUILD_RIGHTTURRET ) );
    EXPECT_FALSE( battle->town()->isFortificationBuild() );
    ASSERT_NE( Battle::Arena::GetBridge(), nullptr );
    EXPECT_TRUE( Battle::Arena::GetBridge()->isDown() );
    EXPECT_TRUE( Battle::Arena::GetBridge()->isValid() );
    // Cell 8 is a piece of the wall. It is weak here because the text asks for no fortification;
    // the fortified town in the next test has a strong one in the same cell.
    EXPECT_EQ( battle->board().cellAt( 8 )->GetObject(), Battle::OBJECT_WALL_WEAK );
    // The check returns a list of complaints, so an empty list means that every rule it tests
    // holds. The board is printed only when the comparison fails.
    EXPECT_EQ( kit::checkBattleInvariants( arena ), std::vector<std::string>() ) << kit::printBoard( arena );
}

TEST( KitBattleText, NamesCountsAndOptions )
{
    // Singular and plural names, an empty slot stated as 0, the largest count, a fortified town with a destroyed bridge.
    auto battle = kit::BattleBuilder( "attacker: 1 Archer, 0 Peasants, 4294967295 Peasant; defender: 2 Earth Elementals; "
                                      "castle: fortification, left turret, bridge destroyed" )
                      .build();
    // Three stacks are named but only two units stand, because a count of 0 makes no unit.
    ASSERT_EQ( battle->arena().GetForce1().size(), 2u );
    EXPECT_EQ( battle->attacker( 0 ).GetCount(), 1u );
    EXPECT_EQ( battle->attacker( 1 ).GetID(), Monster::PEASANT );
    // 4294967295 is 2^32 - 1, the largest value a 32-bit count holds. The refusal cases below try
    // the next number up.
    EXPECT_EQ( battle->attacker( 1 ).GetCount(), 4294967295u );
    // The empty slot still takes its place: the second unit is in slot 2, so it stands at 2 * 22 =
    // 44 and not at 22.
    EXPECT_EQ( battle->attacker( 1 ).GetHeadIndex(), 44 );
    // One entry for each of the five slots, with 0 for an empty one. Unit ids run on without a
    // gap, so the unit in slot 2 has id 2, not 3.
    EXPECT_EQ( battle->arena().GetForce1().getSlotUids(), ( std::vector<uint32_t>{ 1, 0, 2, 0, 0 } ) );
    EXPECT_EQ( battle->defender( 0 ).GetID(), Monster::EARTH_ELEMENTAL );
    EXPECT_TRUE( battle->town()->isFortificationBuild() );
    EXPECT_TRUE( battle->town()->isBuild( BUILD_LEFTTURRET ) );
    EXPECT_FALSE( battle->town()->isBuild( BUILD_RIGHTTURRET ) );
    EXPECT_FALSE( battle->town()->isBuild( BUILD_MOAT ) );
    EXPECT_TRUE( Battle::Arena::GetBridge()->isDestroy() );
    // A destroyed bridge must leave nothing standing in the gate's cell.
    EXPECT_EQ( battle->board().cellAt( Battle::Bridge::gateIndex )->GetObject(), Battle::OBJECT_NONE );
    EXPECT_EQ( battle->board().cellAt( 8 )->GetObject(), Battle::OBJECT_WALL_STRONG );
}

TEST( KitBattleText, CommandersCountArtifactsAsHeroesDo )
{
    // A bare commander has the least power a hero holds; copies of a skill artifact count, copies of others count once.
    auto battle = kit::BattleBuilder( "attacker: 1 Archer, commander; defender: 1 Goblin, artifact Power Axe of Dominion, "
                                      "artifact Power Axe of Dominion, artifact Gold Watch, artifact Gold Watch" )
                      .build();
    const kit::HeroStub * attacker = battle->attackerCommander();
    ASSERT_NE( attacker, nullptr );
    // The word "commander" alone gives power 1 and attack 0. This is why the text parser accepts
    // power only from 1 but attack from 0.
    EXPECT_EQ( attacker->GetPower(), 1 );
    EXPECT_EQ( attacker->GetAttack(), 0 );
    EXPECT_FALSE( attacker->HaveSpellBook() );
    const kit::HeroStub * defender = battle->defenderCommander();
    // The defender's text never says "commander"; an artifact item is enough to create one.
    ASSERT_NE( defender, nullptr );
    EXPECT_EQ( defender->artifactCount( Artifact( Artifact::POWER_AXE_OF_DOMINION ) ), 2u );
    EXPECT_EQ( defender->artifactCount( Artifact( Artifact::GOLD_WATCH ) ), 1u );
    // The bag really holds both watches. The limit of one is applied when artifacts are counted
    // for their effect, not when they are put in the bag.
    EXPECT_EQ( defender->GetBagArtifacts().Count( Artifact( Artifact::GOLD_WATCH ) ), 2u );

    // One spell book, whether named or brought by the spells.
    battle.reset();
    // The old battle is released before this line because an assignment builds its right side
    // first, and two battles would otherwise exist at once while the arena and the world are
    // global.
    battle = kit::BattleBuilder( "attacker: 1 Archer, artifact Magic Book, spell Bless, artifact Magic Book" ).build();
    EXPECT_EQ( battle->attackerCommander()->GetBagArtifacts().Count( Artifact( Artifact::MAGIC_BOOK ) ), 1u );
    EXPECT_TRUE( battle->attackerCommander()->HaveSpell( Spell( Spell::BLESS ) ) );
}

TEST( KitBattleText, RefusesTextItCannotRead )
{
    struct Case
    {
        const char * text;
        // Only a piece of the expected error text, so a row can leave out the common opening
        // words.
        const char * message;
    };
    // Rows worth noting: 4294967296 is one past the largest count and is reported as out of range,
    // while the eleven-digit number is refused in quotes, as text. "-3" does not start a count at
    // all, so the whole item is refused. The last word of a skill item is its level: "Eagle Eye"
    // is read as skill "Eagle" at level "Eye", and the name is refused first. A bare "castle"
    // without a colon is a valid part, which is why the row with two castles fails on the second
    // one.
    const Case cases[] = {
        { "attacker: 10 Archerz", "kit::BattleBuilder cannot read \"10 Archerz\": no monster is called \"Archerz\"" },
        { "attacker: Archers", "kit::BattleBuilder cannot read \"Archers\": a side has stacks" },
        { "attacker: 10", "cannot read \"10\": a count needs a monster" },
        { "attacker: 4294967296 Archers", "\"4294967296 Archers\": 4294967296 is not a number from 0 to 4294967295" },
        { "attacker: 99999999999 Archers", "\"99999999999\" is not a number from 0 to 4294967295" },
        { "attacker: -3 Archers", "cannot read \"-3 Archers\": a side has stacks" },
        { "fighter: 3 Archers", "cannot read \"fighter: 3 Archers\": a part starts with \"attacker:\", \"defender:\" or \"castle:\"" },
        { "attacker 3 Archers", "a part starts with" },
        { "attacker: 1 Archer; attacker: 2 Archers", "cannot read \"attacker: 2 Archers\": the attacker is described twice" },
        { "castle; castle: moat", "the castle is described twice" },
        { "attacker: 1 Archer, 1 Archer, 1 Archer, 1 Archer, 1 Archer, 1 Archer", "an army holds at most five stacks" },
        { "attacker: 1 Archer,, 2 Goblins", "cannot read \"\": an empty item" },
        { "defender: commander power 0", "cannot read \"commander power 0\": 0 is not a number from 1 to 255" },
        { "defender: commander attack 256", "256 is not a number from 0 to 255" },
        { "defender: commander luck 3", "a commander has attack, defense, power and knowledge, not \"luck\"" },
        { "defender: commander attack", "\"attack\" needs a value" },
        { "defender: spell Fireballs", "cannot read \"spell Fireballs\": no spell is called \"Fireballs\"" },
        { "defender: artifact Golden Watch", "no artifact is called \"Golden Watch\"" },
        { "defender: skill Flying 2", "cannot read \"skill Flying 2\": no skill is called \"Flying\"" },
        { "defender: skill Ballistics 4", "4 is not a number from 1 to 3" },
        { "defender: skill Eagle Eye", "no skill is called \"Eagle\"" },
        { "defender: skill Ballistics", "a skill needs a name and a level" },
        { "castle: drawbridge", "cannot read \"drawbridge\": a castle has \"moat\"" },
    };
    for ( const Case & c : cases ) {
        try {
            // Reading happens in the constructor, so bad text must throw here, before anything is
            // built. Reaching the next line means that the text was accepted; that failure is
            // recorded and the loop goes on to the other rows.
            kit::BattleBuilder builder( c.text );
            ADD_FAILURE() << c.text << " was read";
        }
        catch ( const std::invalid_argument & error ) {
            EXPECT_NE( std::string( error.what() ).find( c.message ), std::string::npos ) << c.text << "\n  " << error.what();
        }
    }

    // More artifacts than a bag holds show when the commander is made.
    std::string crowded = "attacker: 1 Archer, spell Bless";
    // Fourteen watches and the book that Bless brings make fifteen items.
    for ( int i = 0; i < 14; ++i ) {
        crowded += ", artifact Gold Watch";
    }
    // Built outside the throw check on purpose: the text itself is readable, and only build() may
    // refuse it.
    kit::BattleBuilder builder( crowded );
    EXPECT_THROW( builder.build(), std::invalid_argument );
    // A build that throws must not leave a global arena behind, or the next battle would meet it.
    EXPECT_EQ( Battle::GetArena(), nullptr );

    // So does a secondary skill that does not exist, or a level beyond expert.
    for ( const kit::SkillSpec & skill :
          { kit::SkillSpec{ 0, 1 }, kit::SkillSpec{ 15, 1 }, kit::SkillSpec{ 1, 0 }, kit::SkillSpec{ 1, 4 } } ) {
        // The spec is handed over directly, so the parser's own limits do not apply and build()
        // has to check it. The rows try ids 0 and 15 at a valid level, then levels 0 and 4, either
        // side of the range 1 to 3.
        kit::CommanderSpec spec;
        spec.skills.push_back( skill );
        EXPECT_THROW( kit::BattleBuilder().attackerCommander( spec ).attacker( Monster::ARCHER, 1 ).build(), std::invalid_argument )
            << skill.skill << " at " << skill.level;
        EXPECT_EQ( Battle::GetArena(), nullptr );
    }
}

TEST( KitBattleText, CommandersLearnSecondarySkills )
{
    // A skill named again keeps its last level; the values come from the skill table.
    auto battle =
        kit::BattleBuilder( "attacker: 1 Archer, skill Ballistics 3, skill Eagle Eye 1, skill Eagle Eye 2; defender: 1 Goblin" ).build();
    const kit::HeroStub * hero = battle->attackerCommander();
    ASSERT_NE( hero, nullptr );
    EXPECT_EQ( hero->GetLevelSkill( Skill::Secondary::BALLISTICS ), Skill::Level::EXPERT );
    EXPECT_EQ( hero->GetLevelSkill( Skill::Secondary::EAGLEEYE ), Skill::Level::ADVANCED );
    // The expected value is taken from the game's table, so a change of balance there does not
    // break this test.
    EXPECT_EQ( hero->GetSecondaryValues( Skill::Secondary::EAGLEEYE ),
               Skill::Secondary( Skill::Secondary::EAGLEEYE, Skill::Level::ADVANCED ).GetValues() );
    EXPECT_EQ( hero->GetLevelSkill( Skill::Secondary::ARCHERY ), Skill::Level::NONE );
    // Three skill items but two skills: the second Eagle Eye replaces the level of the first and
    // takes no new place.
    EXPECT_EQ( hero->secondary.Count(), 2 );
    EXPECT_FALSE( hero->HaveSpellBook() );
}

namespace {
    // Every cell's object code, for comparing two fields.
    std::vector<int> objectCodes( const Battle::Board & board )
    {
        // Codes are copied out in cell order, so two lists compare cell by cell and stay usable
        // after their board is gone.
        std::vector<int> codes;
        for ( const Battle::Cell & cell : board ) {
            codes.push_back( cell.GetObject() );
        }
        return codes;
    }

    // A screen maker installed for as long as the test needs it: one whose screen only exists, or one that makes none.
    class InstalledMaker
    {
    public:
        explicit InstalledMaker( const bool makesOne )
        {
            // The maker belongs to the Interface class and not to one battle, so it affects each
            // shown battle until it is cleared. The flag is captured by value because the lambda
            // outlives this constructor.
            Battle::Interface::SetMaker( [makesOne]( Battle::Arena &, int32_t ) {
                return makesOne ? std::make_unique<Battle::Interface>() : std::unique_ptr<Battle::Interface>();
            } );
        }
        // A copy would clear the maker in its destructor while the first object still counts on
        // it.
        InstalledMaker( const InstalledMaker & ) = delete;
        InstalledMaker & operator=( const InstalledMaker & ) = delete;
        ~InstalledMaker() { Battle::Interface::SetMaker( {} ); }
    };
} // namespace

TEST( KitBattleBuilder, AFieldIsTheWorldsTileAndClearUnlessSceneryIsAsked )
{
    auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 5 ).defender( Monster::GOBLIN, 5 ).build();
    const int32_t tileIndex = battle->tileIndex();
    ASSERT_TRUE( Maps::isValidAbsIndex( tileIndex ) );
    EXPECT_EQ( world.getCastleEntrance( Maps::GetPoint( tileIndex ) ), nullptr );
    EXPECT_EQ( battle->town(), nullptr );
    // The arena says 0 for no cover, whereas SetScenery says ICN::UNKNOWN; the loop below
    // translates between the two.
    EXPECT_EQ( battle->arena().GetICNCovr(), 0 );
    // Round brackets matter: they make sizeInCells entries of OBJECT_NONE, where braces would make
    // a list of just two numbers.
    EXPECT_EQ( objectCodes( battle->board() ), std::vector<int>( Battle::Board::sizeInCells, Battle::OBJECT_NONE ) );
    // The field is clear because the map gives this tile none, not because it was swept.
    Battle::Board field;
    // This call returns the cover and also places the obstacles on the board, so the comparison
    // after it must come second.
    EXPECT_EQ( field.SetScenery( tileIndex ), ICN::UNKNOWN );
    EXPECT_EQ( objectCodes( field ), objectCodes( battle->board() ) );

    // The battle takes its world away.
    battle.reset();
    EXPECT_EQ( world.getSize(), 0 );

    // A named map seed gives the field what the map gives the tile, cover or obstacles.
    int withScenery = 0;
    for ( uint32_t mapSeed = 0; mapSeed < 10; ++mapSeed ) {
        battle = kit::BattleBuilder().attacker( Monster::ARCHER, 5 ).defender( Monster::GOBLIN, 5 ).scenery( mapSeed ).build();
        Battle::Board expected;
        // The expected field is made while the battle still lives, since its tile lies in a world
        // that goes away with it.
        const ICN::IcnId cover = expected.SetScenery( battle->tileIndex() );
        EXPECT_EQ( battle->arena().GetICNCovr(), cover == ICN::UNKNOWN ? 0 : static_cast<int>( cover ) ) << mapSeed;
        EXPECT_EQ( objectCodes( battle->board() ), objectCodes( expected ) ) << mapSeed;
        // Counts the seeds whose field has at least one object; a cover alone does not add to it.
        withScenery += objectCodes( expected ) != std::vector<int>( Battle::Board::sizeInCells, Battle::OBJECT_NONE ) ? 1 : 0;
        battle.reset();
    }
    // Without this, ten empty fields would agree with each other and the loop would prove nothing.
    EXPECT_GT( withScenery, 0 );
}

TEST( KitBattleBuilder, ATownStandsInTheWorldAtTheBattlesTile )
{
    struct Case
    {
        const char * name;
        uint32_t buildings;
        bool attackerCommander;
        bool siege;
        // Listed in the order left, main, right, the order in which the loop below collects them,
        // because vectors compare in order.
        std::vector<int> towers;
        bool catapult;
    };
    // A siege depends on BUILD_CASTLE alone, and brings the main tower with it. Each turret adds
    // its own tower. The catapult needs an attacking commander as well, so the last row has a full
    // siege without one.
    const Case cases[] = {
        { "a village without its castle", BUILD_TAVERN, true, false, {}, false },
        { "a castle without turrets", BUILD_CASTLE, true, true, { Battle::TOWER_MAIN }, true },
        { "a castle with its left turret", BUILD_CASTLE | BUILD_LEFTTURRET, true, true, { Battle::TOWER_LEFT, Battle::TOWER_MAIN }, true },
        { "a castle with both turrets, no attacking commander",
          BUILD_CASTLE | BUILD_LEFTTURRET | BUILD_RIGHTTURRET,
          false,
          true,
          { Battle::TOWER_LEFT, Battle::TOWER_MAIN, Battle::TOWER_RIGHT },
          false },
    };
    for ( const Case & c : cases ) {
        Castle town( Race::SORCERESS, Color::RED, "Glade", { 4, 2 }, c.buildings );
        kit::BattleBuilder builder;
        builder.castle( town ).attacker( Monster::PIKEMAN, 5 ).defender( Monster::ARCHER, 5 );
        if ( c.attackerCommander ) {
            builder.attackerCommander( kit::CommanderSpec{} );
        }
        auto battle = builder.build();

        // The world's copy of the town, at its own entrance.
        const Castle * copy = battle->town();
        ASSERT_NE( copy, nullptr ) << c.name;
        // The builder must put its own copy into the world, so the local town is never the one
        // that fights.
        EXPECT_NE( copy, &town ) << c.name;
        EXPECT_EQ( Maps::GetPoint( battle->tileIndex() ), town.GetCenter() ) << c.name;
        EXPECT_EQ( world.getCastleEntrance( town.GetCenter() ), copy ) << c.name;
        EXPECT_EQ( copy->GetRace(), Race::SORCERESS ) << c.name;
        EXPECT_EQ( copy->GetColor(), Color::RED ) << c.name;
        EXPECT_EQ( copy->GetName(), "Glade" ) << c.name;
        EXPECT_EQ( copy->GetBuildings(), c.buildings ) << c.name;

        // A village still has a town in the world, but the arena does not treat it as a castle:
        // town() is set while GetCastle() is null.
        EXPECT_EQ( Battle::Arena::GetCastle(), c.siege ? copy : nullptr ) << c.name;
        EXPECT_EQ( Battle::Arena::GetBridge() != nullptr, c.siege ) << c.name;
        std::vector<int> towers;
        for ( const int type : { Battle::TOWER_LEFT, Battle::TOWER_MAIN, Battle::TOWER_RIGHT } ) {
            const Battle::Tower * tower = Battle::Arena::GetTower( type );
            if ( tower != nullptr ) {
                towers.push_back( type );
                EXPECT_EQ( tower->GetColor(), Color::RED ) << c.name;
            }
        }
        EXPECT_EQ( towers, c.towers ) << c.name;
        // The catapult answers with its shots only when the arena made one.
        EXPECT_EQ( battle->arena().CatapultAction().has_value(), c.catapult ) << c.name;
        // Nothing but the siege pieces on the field.
        for ( const Battle::Cell & cell : battle->board() ) {
            // Only the village is checked for a bare field, since a siege puts walls on it.
            if ( !c.siege ) {
                EXPECT_EQ( cell.GetObject(), Battle::OBJECT_NONE ) << c.name << " cell " << cell.GetIndex();
            }
        }
        EXPECT_EQ( kit::checkBattleInvariants( battle->arena() ), std::vector<std::string>() ) << c.name << "\n"
                                                                                               << kit::printBoard( battle->arena() );
    }
}

TEST( KitBattleBuilder, ShownOnlyWhenAskedAndAScreenCanBeMade )
{
    // NONE installs no maker, so the game's own screen is used; MAKES_NONE installs one that
    // returns an empty pointer.
    enum class Maker
    {
        NONE,
        MAKES_ONE,
        MAKES_NONE
    };
    struct Case
    {
        const char * name;
        Maker maker;
        bool shown;
        bool hasScreen;
        bool gamesScreen;
    };
    const Case cases[] = {
        { "not asked", Maker::NONE, false, false, false },
        { "asked, the game's own screen", Maker::NONE, true, true, true },
        { "not asked, a test's screen", Maker::MAKES_ONE, false, false, false },
        { "asked, a test's screen", Maker::MAKES_ONE, true, true, false },
        { "asked, a maker that makes none", Maker::MAKES_NONE, true, false, false },
    };
    for ( const Case & c : cases ) {
        // Declared before the battle so that it is destroyed after it: the maker stays installed
        // for the battle's whole life and is cleared before the next row.
        std::unique_ptr<InstalledMaker> screen = c.maker != Maker::NONE ? std::make_unique<InstalledMaker>( c.maker == Maker::MAKES_ONE ) : nullptr;
        kit::BattleBuilder builder;
        builder.attacker( Monster::ARCHER, 5 ).defender( Monster::GOBLIN, 5 );
        if ( c.shown ) {
            builder.shown();
        }
        auto battle = builder.build();
        EXPECT_EQ( Battle::Arena::GetInterface() != nullptr, c.hasScreen ) << c.name;
        // The cast tells the game's screen from the plain Interface a test makes. A null interface
        // casts to null, so rows without a screen expect false here too.
        EXPECT_EQ( dynamic_cast<Battle::BattleScreen *>( Battle::Arena::GetInterface() ) != nullptr, c.gamesScreen ) << c.name;
    }
}
