/*
 * Checks what a battle arena reports about units, commanders, spells, castle targets and the dead,
 * mostly on a battle that has been set up but not played. Each test builds its battle with
 * kit::BattleBuilder, takes the arena from it and compares answers, often by running a table of
 * cases through one loop. No turn is run, so the current force is the defender's while the current
 * colour is still 0, and several expectations rest on that split. Hero stubs are declared ahead of
 * the battle that uses them, so they outlive it. Towns are added to a kingdom only once the battle
 * exists.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_bridge.h"
#include "battle_cell.h"
#include "battle_grave.h"
#include "battle_tower.h"
#include "battle_troop.h"
#include "castle.h"
#include "color.h"
#include "heroes_base.h"
#include "kingdom.h"
#include "kit_battle.h"
#include "kit_hero.h"
#include "monster.h"
#include "race.h"
#include "spell.h"
#include "world.h"

namespace {
    // A town in the kingdom of the colour for as long as the test needs it.
    class KingdomTown
    {
    public:
        explicit KingdomTown( const int color ) : _town( Race::KNIGHT, color, "Haven", { 2, 2 }, BUILD_CASTLE ), _color( color )
        {
            // The kingdom is handed the address of a member, so this object has to stay where it
            // was created until its destructor runs.
            world.GetKingdom( _color ).AddCastle( &_town );
        }
        // A copy would hold a town at another address that was never added to the kingdom, yet its
        // destructor would still try to remove it.
        KingdomTown( const KingdomTown & ) = delete;
        KingdomTown & operator=( const KingdomTown & ) = delete;
        // The body runs before _town is destroyed, so the kingdom lets go of the pointer while the
        // castle still exists.
        ~KingdomTown() { world.GetKingdom( _color ).RemoveCastle( &_town ); }

    private:
        Castle _town;
        // Kept because the destructor has to find the same kingdom that the constructor added the
        // town to.
        int _color;
    };
} // namespace

TEST( BattleArenaQueries, UnitsByUidAndCell )
{
    auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 5, 12 ).defender( Monster::GOBLIN, 5, 20 ).build();
    Battle::Arena & arena = battle->arena();
    // A const reference picks the const overloads of the lookups below, so both versions are
    // checked against the same table.
    const Battle::Arena & constArena = arena;

    struct Case
    {
        uint32_t uid;
        const Battle::Unit * unit;
    };
    // Units are numbered from 1 in the order they are placed: the archers get 1 and the goblins 2.
    // The other values, 0, 3 and the largest 32-bit number, belong to nobody and must give null.
    const Case byUid[] = { { 1, &battle->attacker( 0 ) }, { 2, &battle->defender( 0 ) }, { 0, nullptr }, { 3, nullptr }, { 0xFFFFFFFF, nullptr } };
    for ( const Case & c : byUid ) {
        EXPECT_EQ( arena.GetTroopUID( c.uid ), c.unit ) << c.uid;
        EXPECT_EQ( constArena.GetTroopUID( c.uid ), c.unit ) << c.uid;
    }

    struct CellCase
    {
        int32_t index;
        const Battle::Unit * unit;
    };
    // Cell 13 is an empty cell beside the archers, while -1 and 99 check that an index without a
    // cell gives null too.
    const CellCase byCell[] = { { 12, &battle->attacker( 0 ) }, { 20, &battle->defender( 0 ) }, { 13, nullptr }, { -1, nullptr }, { 99, nullptr } };
    for ( const CellCase & c : byCell ) {
        EXPECT_EQ( arena.GetTroopBoard( c.index ), c.unit ) << c.index;
        EXPECT_EQ( constArena.GetTroopBoard( c.index ), c.unit ) << c.index;
    }

    // No unit has acted yet: the current side is the defender's by the colour rule.
    EXPECT_EQ( arena.GetCurrentColor(), 0 );
    // Addresses are compared, so this asks for the very same force object and not merely an equal
    // one.
    EXPECT_EQ( &arena.GetCurrentForce(), &arena.GetForce2() );
    EXPECT_EQ( arena.GetCurrentTurn(), 0u );
    EXPECT_EQ( Battle::Arena::GetInterface(), nullptr );
    // The battle is built without a siege, so the static tower lookup has to answer null both for
    // a named tower and for the plain number 3.
    EXPECT_EQ( Battle::Arena::GetTower( Battle::TOWER_MAIN ), nullptr );
    EXPECT_EQ( Battle::Arena::GetTower( 3 ), nullptr );
    EXPECT_FALSE( Battle::Arena::isAnyTowerPresent() );
}

TEST( BattleArenaQueries, RetreatAndSurrender )
{
    // Declared outside the loop because a defender may point to it while his battle lives. It only
    // puts the hero inside a town; whether his kingdom owns one is set separately by KingdomTown.
    Castle home( Race::KNIGHT, Color::RED, "Keep", { 5, 5 }, BUILD_CASTLE );

    struct Case
    {
        const char * name;
        bool attackerHero;
        int attackerType;
        bool defenderHero;
        int defenderType;
        bool defenderInTown;
        bool attackerHasTown;
        bool defenderHasTown;
        bool attackerRetreats;
        bool defenderRetreats;
        bool attackerSurrenders;
        bool defenderSurrenders;
    };
    const int heroes = HeroBase::HEROES;
    const int captain = HeroBase::CAPTAIN;
    // Retreat and surrender have different conditions. With a captain or nobody opposite, the
    // attacker may still retreat but not surrender. A kingdom without towns also loses surrender
    // only, and being inside a town takes away retreat only. A side led by a captain can do
    // neither.
    const Case cases[] = {
        { "two heroes in the field", true, heroes, true, heroes, false, true, true, true, true, true, true },
        { "defender inside his town", true, heroes, true, heroes, true, true, true, true, false, true, true },
        { "defender a captain", true, heroes, true, captain, false, true, true, true, false, false, false },
        { "no defending commander", true, heroes, false, heroes, false, true, true, true, false, false, false },
        { "attacker's kingdom without towns", true, heroes, true, heroes, false, false, true, true, true, false, true },
        { "no commanders", false, heroes, false, heroes, false, true, true, false, false, false, false },
    };

    for ( const Case & c : cases ) {
        kit::HeroStub attacker;
        kit::HeroStub defender;
        attacker.type = c.attackerType;
        defender.type = c.defenderType;
        defender.castle = c.defenderInTown ? &home : nullptr;

        kit::BattleBuilder builder;
        builder.attacker( Monster::ARCHER, 5 ).defender( Monster::GOBLIN, 5 );
        // The stub exists in every case but leads the army only when attached, so the type in a
        // row without a commander has no effect.
        if ( c.attackerHero ) {
            builder.attackerCommander( attacker );
        }
        if ( c.defenderHero ) {
            builder.defenderCommander( defender );
        }
        auto battle = builder.build();
        // The battle's new world comes first: it starts the kingdoms without towns.
        std::unique_ptr<KingdomTown> attackerTown = c.attackerHasTown ? std::make_unique<KingdomTown>( Color::BLUE ) : nullptr;
        // Declared after the battle, so the towns are destroyed first and leave their kingdoms
        // before the battle goes.
        std::unique_ptr<KingdomTown> defenderTown = c.defenderHasTown ? std::make_unique<KingdomTown>( Color::RED ) : nullptr;
        const Battle::Arena & arena = battle->arena();

        EXPECT_EQ( arena.CanRetreatOpponent( Color::BLUE ), c.attackerRetreats ) << c.name;
        EXPECT_EQ( arena.CanRetreatOpponent( Color::RED ), c.defenderRetreats ) << c.name;
        EXPECT_EQ( arena.CanSurrenderOpponent( Color::BLUE ), c.attackerSurrenders ) << c.name;
        EXPECT_EQ( arena.CanSurrenderOpponent( Color::RED ), c.defenderSurrenders ) << c.name;
    }
}

TEST( BattleArenaQueries, CastingPermissionAndItsMessage )
{
    struct Case
    {
        const char * name;
        int spell;
        bool sphere;
        bool castThisRound;
        bool earthElementalFights;
        bool blockSummonCells;
        bool siege;
        bool disabled;
        const char * message;
    };
    // The rows also fix which reason wins: with both the sphere and an earlier cast in the round,
    // the sphere's message is the one given. The two earthquake rows differ only in the siege,
    // which alone turns the refusal into permission.
    const Case cases[] = {
        { "sphere", Spell::BLESS, true, false, false, false, false, true,
          "The Sphere of Negation artifact is in effect for this battle, disabling all combat spells." },
        { "sphere before a second cast", Spell::BLESS, true, true, false, false, false, true,
          "The Sphere of Negation artifact is in effect for this battle, disabling all combat spells." },
        { "second cast in a round", Spell::BLESS, false, true, false, false, false, true, "You have already cast a spell this round." },
        { "earthquake in the field", Spell::EARTHQUAKE, false, false, false, false, false, true, "That spell will affect no one!" },
        { "earthquake in a siege", Spell::EARTHQUAKE, false, false, false, false, true, false, "" },
        // Before any unit has acted the current colour is none, which has no cells beside a commander.
        { "a summon before any unit acted", Spell::SUMMON_EARTH_ELEMENTAL, false, false, false, false, false, true,
          "There is no open space adjacent to your hero to summon an Elemental to." },
        { "a blessing with units", Spell::BLESS, false, false, false, false, false, false, "" },
        { "resurrection without the dead", Spell::RESURRECT, false, false, false, false, false, true, "That spell will affect no one!" },
        { "no spell", Spell::NONE, false, false, false, false, false, false, "" },
    };

    for ( const Case & c : cases ) {
        // The defender's commander is the current side's before any unit has acted.
        kit::HeroStub defender;
        defender.power = 2;
        if ( c.sphere ) {
            defender.artifacts[Artifact::SPHERE_OF_NEGATION] = 1;
        }
        if ( c.castThisRound ) {
            defender.SetModes( HeroBase::SPELL_CAST_THIS_ROUND );
        }

        kit::BattleBuilder builder;
        builder.attacker( Monster::ARCHER, 5, 12 ).defender( Monster::GOBLIN, 5, 54 ).defenderCommander( defender );
        if ( c.blockSummonCells ) {
            builder.defender( Monster::GOBLIN, 1, 32 ).defender( Monster::GOBLIN, 1, 43 );
        }
        if ( c.siege ) {
            builder.siege( kit::SiegeSpec{} );
        }
        auto battle = builder.build();
        Battle::Arena & arena = battle->arena();
        if ( c.earthElementalFights ) {
            ASSERT_NE( arena.CreateElemental( Spell( Spell::SUMMON_EARTH_ELEMENTAL ) ), nullptr ) << c.name;
            ASSERT_EQ( arena.GetTroopBoard( 21 )->GetID(), Monster::EARTH_ELEMENTAL ) << c.name;
        }

        // A new string for each case keeps the text of one refusal from leaking into the next
        // comparison.
        std::string message;
        EXPECT_EQ( arena.isDisableCastSpell( Spell( c.spell ), &message ), c.disabled ) << c.name;
        EXPECT_EQ( message, c.message ) << c.name;
        // This broader query follows the sphere alone: in the row "second cast in a round" it
        // stays false although the spell itself is refused.
        EXPECT_EQ( arena.isSpellcastDisabled(), c.sphere ) << c.name;
        // The check returns its findings as strings, so comparing with an empty list makes a
        // failure print what was broken, followed by the board.
        EXPECT_EQ( kit::checkBattleInvariants( arena ), std::vector<std::string>() ) << c.name << kit::printBoard( arena );
    }
}

TEST( BattleArenaQueries, ElementalsAppearBesideTheirCommander )
{
    struct Case
    {
        const char * name;
        std::vector<int32_t> occupied;
        int color;
        int32_t cell;
    };
    // Candidates are tried in a fixed order 11 cells apart: 21, 32, 43 for the defender and 11,
    // 22, 33 for the attacker. With 11 and 22 taken the attacker gets 33; with all three taken, or
    // for a colour that is not fighting, the result is -1.
    const Case cases[] = {
        { "defender prefers 21", {}, Color::RED, 21 },
        { "defender 21 taken", { 21 }, Color::RED, 32 },
        { "defender all taken", { 21, 32, 43 }, Color::RED, -1 },
        { "attacker prefers 11", {}, Color::BLUE, 11 },
        { "attacker 11 and 22 taken", { 11, 22 }, Color::BLUE, 33 },
        { "a colour in neither army", {}, Color::GREEN, -1 },
    };
    for ( const Case & c : cases ) {
        kit::BattleBuilder builder;
        // Cells 0 and 10 are outside both candidate lists, so the two armies themselves never
        // block a summoning cell.
        builder.attacker( Monster::ARCHER, 5, 0 ).defender( Monster::GOBLIN, 5, 10 );
        for ( const int32_t index : c.occupied ) {
            // The blockers are the defender's even in the attacker's rows, which shows that a unit
            // of either side closes a cell.
            builder.defender( Monster::PEASANT, 1, index );
        }
        auto battle = builder.build();
        // No commander is attached here, so the position is found from the colour alone.
        EXPECT_EQ( battle->arena().GetFreePositionNearHero( c.color ), c.cell ) << c.name;
    }

    // Before any unit has acted there is no current side to summon for.
    kit::HeroStub defender;
    // The goblins stand on 54, away from 21, 32 and 43, so the null result cannot come from
    // blocked cells.
    auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 5 ).defender( Monster::GOBLIN, 5, 54 ).defenderCommander( defender ).build();
    EXPECT_EQ( battle->arena().CreateElemental( Spell( Spell::SUMMON_AIR_ELEMENTAL ) ), nullptr );
}

TEST( BattleArenaQueries, ElementalNeedsACommander )
{
    // With no commander on either side the call must return null instead of failing, so callers
    // have to check the result.
    auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 5 ).defender( Monster::GOBLIN, 5 ).build();
    EXPECT_EQ( battle->arena().CreateElemental( Spell( Spell::SUMMON_AIR_ELEMENTAL ) ), nullptr );
}

TEST( BattleArenaQueries, MirrorImageIsLinkedToItsUnit )
{
    auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 5, 12 ).defender( Monster::GOBLIN, 7, 54 ).build();
    Battle::Arena & arena = battle->arena();
    Battle::Unit & goblins = battle->defender( 0 );

    // The target position is worked out for the goblins themselves, and 43 is a free cell next to
    // their own 54.
    Battle::Unit * image = arena.CreateMirrorImage( goblins, Battle::Position::GetPositionWhenMoved( goblins, 43 ) );
    ASSERT_NE( image, nullptr );
    EXPECT_EQ( image->GetHeadIndex(), 43 );
    EXPECT_EQ( image->GetCount(), 7u );
    EXPECT_EQ( image->GetID(), Monster::GOBLIN );
    EXPECT_TRUE( image->Modes( Battle::MODE_IS_MIRROR_IMAGE ) );
    EXPECT_TRUE( goblins.Modes( Battle::MODE_HAS_MIRROR_IMAGE ) );
    // The link runs both ways while the mode flags differ, so code that removes one of the pair
    // has to consider the other.
    EXPECT_EQ( image->GetMirror(), &goblins );
    EXPECT_EQ( goblins.GetMirror(), image );
    EXPECT_EQ( image->GetArmy(), goblins.GetArmy() );
    // The image has a number of its own and is found through the ordinary unit lookup.
    EXPECT_EQ( arena.GetTroopUID( image->GetUID() ), image );
    EXPECT_EQ( kit::checkBattleInvariants( arena ), std::vector<std::string>() ) << kit::printBoard( arena );
}

TEST( BattleArenaQueries, CastleTargets )
{
    auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 5 ).defender( Monster::GOBLIN, 5 ).siege( kit::SiegeSpec{} ).build();
    Battle::Arena & arena = battle->arena();

    // Walls at their strength, the bridge and the ballista standing, no turrets built.
    struct Case
    {
        int target;
        int value;
    };
    // Zero has two meanings: a target with nothing left to hit, as with 5 and 6, and a number that
    // is no target at all, as with 0, 9 and -1.
    const Case initial[] = { { 1, 2 }, { 2, 2 }, { 3, 2 }, { 4, 2 }, { 5, 0 }, { 6, 0 }, { 7, 1 }, { 8, 1 }, { 0, 0 }, { 9, 0 }, { -1, 0 } };
    for ( const Case & c : initial ) {
        EXPECT_EQ( arena.GetCastleTargetValue( c.target ), c.value ) << c.target;
    }
    // Only the walls are listed. Targets 7 and 8 have a value of 1 but are left out, so a non-zero
    // value does not by itself put a target on this list.
    EXPECT_EQ( arena.GetCastleTargets(), ( std::vector<int>{ 1, 2, 3, 4 } ) );

    arena.SetCastleTargetValue( 2, 1 );
    // An unknown target number must be accepted quietly, and wall 2 still reads 1 afterwards.
    arena.SetCastleTargetValue( 9, 0 );
    EXPECT_EQ( arena.GetCastleTargetValue( 2 ), 1 );
    // The strength of wall 2 also shows as the object on cell 29, so the target value and the
    // board have to agree.
    EXPECT_EQ( battle->board().cellAt( 29 )->GetObject(), 1 );

    // The bridge comes down as it breaks.
    arena.SetCastleTargetValue( 7, 0 );
    EXPECT_TRUE( Battle::Arena::GetBridge()->isDestroy() );
    EXPECT_TRUE( Battle::Arena::GetBridge()->isDown() );
    EXPECT_EQ( arena.GetCastleTargetValue( 7 ), 0 );

    // Wall 2 goes from 1 to 0 and the others from 2 to 0. Target 8 was never touched, so the empty
    // list confirms again that it is not counted.
    for ( const int wall : { 1, 2, 3, 4 } ) {
        arena.SetCastleTargetValue( wall, 0 );
    }
    EXPECT_TRUE( arena.GetCastleTargets().empty() );
}

TEST( BattleArenaQueries, GraveyardAndResurrection )
{
    kit::HeroStub defender;
    defender.power = 5;
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::ARCHER, 5, 12 )
                      .defender( Monster::GOBLIN, 3, 54 )
                      .defender( Monster::PEASANT, 2, 32 )
                      .defenderCommander( defender )
                      .build();
    Battle::Arena & arena = battle->arena();
    Battle::Unit & goblins = battle->defender( 0 );
    Battle::Unit & peasants = battle->defender( 1 );

    // The damage is far more than either small stack can take, so both die whole and leave a body
    // on their cell.
    goblins.ApplyDamage( battle->attacker( 0 ), 1000 );
    peasants.ApplyDamage( battle->attacker( 0 ), 1000 );
    battle->board().Reset();

    // The graveyard returns the same unit object that fought, so references to a dead unit stay
    // usable during the battle.
    EXPECT_EQ( arena.GraveyardLastTroop( 54 ), &goblins );
    EXPECT_EQ( arena.GraveyardLastTroop( 55 ), nullptr );
    EXPECT_EQ( arena.GetGraveyardTroops( 54 ), ( std::vector<Battle::Unit *>{ &goblins } ) );
    // The cells come back in ascending order, although the goblins on 54 died before the peasants
    // on 32.
    EXPECT_EQ( arena.GraveyardClosedCells(), ( Battle::Indexes{ 32, 54 } ) );

    const Spell resurrect( Spell::RESURRECT );
    EXPECT_TRUE( arena.GraveyardAllowResurrect( 54, resurrect ) );
    // A body alone is not enough: the spell must be one that raises the dead. The next two checks
    // keep the right spell but use a cell without a body and an invalid index.
    EXPECT_FALSE( arena.GraveyardAllowResurrect( 54, Spell( Spell::BLESS ) ) );
    EXPECT_FALSE( arena.GraveyardAllowResurrect( 55, resurrect ) );
    EXPECT_FALSE( arena.GraveyardAllowResurrect( -1, resurrect ) );
    // The same spell is refused in the casting table when nobody has died, so here it is the
    // bodies that make it available.
    EXPECT_FALSE( arena.isDisableCastSpell( resurrect ) );

    // A living unit on the body's cell closes it.
    battle->attacker( 0 ).SetPosition( Battle::Position::GetPositionWhenMoved( battle->attacker( 0 ), 54 ) );
    EXPECT_FALSE( arena.GraveyardAllowResurrect( 54, resurrect ) );
    // The living unit closes only the cell it stands on; the peasants' body elsewhere can still be
    // raised.
    EXPECT_TRUE( arena.GraveyardAllowResurrect( 32, resurrect ) );
}

TEST( BattleArenaQueries, AutomaticCombatNeedsAHumanCommander )
{
    struct Case
    {
        bool commander;
        int control;
        bool canToggle;
    };
    // Control counts only through an attached commander: in the last row the stub is human but
    // leads nobody, so the switch is refused.
    const Case cases[] = { { true, CONTROL_HUMAN, true }, { true, CONTROL_AI, false }, { false, CONTROL_HUMAN, false } };
    for ( const Case & c : cases ) {
        kit::HeroStub defender;
        defender.control = c.control;
        kit::BattleBuilder builder;
        builder.attacker( Monster::ARCHER, 5 ).defender( Monster::GOBLIN, 5 );
        if ( c.commander ) {
            // Only the defender gets a commander, because his force is the current one until a
            // unit acts.
            builder.defenderCommander( defender );
        }
        auto battle = builder.build();
        EXPECT_EQ( battle->arena().CanToggleAutoBattle(), c.canToggle ) << c.commander << c.control;
        // Before any unit acts the current colour is none, so no automatic combat is running.
        EXPECT_FALSE( battle->arena().AutoBattleInProgress() );
    }
}
