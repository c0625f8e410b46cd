#include "battle_troop.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battle_animation.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_grave.h"
#include "castle.h"
#include "color.h"
#include "kit_battle.h"
#include "kit_hero.h"
#include "m82.h"
#include "monster.h"
#include "race.h"
#include "rand.h"
#include "troop.h"

namespace {
    // A unit whose state a test sets directly, where the operations that change it belong to other parts of the battle.
    class UnitState : public Battle::Unit
    {
    public:
        UnitState( const int monster, const uint32_t count, const int32_t index = -1, const bool reflect = false, const uint32_t uid = 100 )
            : Battle::Unit( Troop( Monster( monster ), count ), index, reflect, generator(), uid )
        {}

        void setHitPoints( const uint64_t hitPoints ) { _hitPoints = hitPoints; }
        void setDisruptingRays( const uint32_t rays ) { _disruptingRaysNum = rays; }
        void setShots( const uint32_t shots ) { _shots = shots; }
        void setDead( const uint32_t dead ) { _deadCount = dead; }
        // A spell effect with its timed entry, as the spells set them.
        void addEffect( const uint32_t mode, const uint32_t duration )
        {
            SetModes( mode );
            _affected.AddMode( mode, duration );
        }
        void kill()
        {
            SetCount( 0 );
            _hitPoints = 0;
        }

    private:
        static Rand::DeterministicRandomGenerator & generator()
        {
            static Rand::DeterministicRandomGenerator shared( 7 );
            return shared;
        }
    };

    std::pair<int32_t, int32_t> cellsOf( const Battle::Unit & unit )
    {
        return { unit.GetHeadIndex(), unit.GetTailIndex() };
    }

    // A unit of the force's army with its head on the cell, as elementals and images join a force; the force owns it.
    UnitState & addUnit( Battle::Force & force, const int monster, const uint32_t count, const int32_t head, const uint32_t uid )
    {
        auto unit = std::make_unique<UnitState>( monster, count, -1, false, uid );
        unit->SetPosition( head );
        force.push_back( unit.get() );
        return *unit.release();
    }
} // namespace

TEST( BattleUnit, BuiltFromATroop )
{
    Rand::DeterministicRandomGenerator generator( 1 );
    const Battle::Unit unit( Troop( Monster( Monster::ARCHER ), 7 ), -1, true, generator, 42 );
    EXPECT_EQ( unit.GetUID(), 42u );
    EXPECT_TRUE( unit.isUID( 42 ) );
    EXPECT_EQ( unit.GetCount(), 7u );
    EXPECT_EQ( unit.GetInitialCount(), 7u );
    EXPECT_EQ( unit.GetDead(), 0u );
    EXPECT_EQ( unit.GetHitPoints(), 70u );
    EXPECT_EQ( unit.GetShots(), 12u );
    EXPECT_EQ( unit.GetModes(), 0u );
    EXPECT_TRUE( unit.isReflect() );
    EXPECT_TRUE( unit.isValid() );
    EXPECT_TRUE( unit.isBattle() );
    EXPECT_EQ( unit.GetArmy(), nullptr );
    EXPECT_EQ( unit.GetControl(), CONTROL_AI );
    EXPECT_EQ( unit.GetCustomAlpha(), 255u );
    EXPECT_EQ( unit.GetMirror(), nullptr );
    EXPECT_FALSE( unit.isHaveDamage() );
    // Without a running battle a unit stands nowhere.
    EXPECT_EQ( cellsOf( unit ), std::make_pair( -1, -1 ) );
    EXPECT_EQ( unit.GetShotString(), "12" );
}

TEST( BattleUnit, HitPointsOfTheWholeStackAre64Bit )
{
    // More creatures than a saved game holds, as joins in memory make them.
    const UnitState huge( Monster::BLACK_DRAGON, UINT32_MAX );
    const uint64_t creature = Monster( Monster::BLACK_DRAGON ).GetHitPoints();
    EXPECT_EQ( huge.GetHitPoints(), uint64_t{ UINT32_MAX } * creature );
    EXPECT_EQ( huge.GetHitPointsLeft(), creature );
    EXPECT_EQ( huge.GetMissingHitPoints(), 0u );

    UnitState wounded( Monster::BLACK_DRAGON, UINT32_MAX );
    wounded.setHitPoints( uint64_t{ UINT32_MAX - 1 } * creature + 1 );
    EXPECT_EQ( wounded.GetHitPointsLeft(), 1u );
    EXPECT_EQ( wounded.GetMissingHitPoints(), creature - 1 );
    EXPECT_TRUE( wounded.isHaveDamage() );
}

TEST( BattleUnit, HitPointsOfTheTopCreature )
{
    struct Case
    {
        uint32_t count;
        uint64_t hitPoints;
        uint32_t left;
    };
    const Case cases[] = {
        { 5, 43, 3 },
        { 5, 50, 10 },
        { 1, 7, 7 },
        // A dead stack has no top creature, whatever its hit points say.
        { 0, 0, 0 },
        { 0, 25, 0 },
        // Never more than a creature holds, never less than nothing.
        { 5, 75, 10 },
        { 5, 30, 0 },
    };
    for ( const Case & c : cases ) {
        UnitState unit( Monster::ARCHER, 5 );
        unit.SetCount( c.count );
        unit.setHitPoints( c.hitPoints );
        EXPECT_EQ( unit.GetHitPointsLeft(), c.left ) << c.count << " creatures, " << c.hitPoints << " hit points";
    }

    UnitState unit( Monster::ARCHER, 5 );
    unit.setHitPoints( 43 );
    EXPECT_EQ( unit.GetMissingHitPoints(), 7u );
    // More hit points than the initial count held is no missing hit point at all.
    unit.setHitPoints( 60 );
    EXPECT_EQ( unit.GetMissingHitPoints(), 0u );
    EXPECT_FALSE( unit.isHaveDamage() );
}

TEST( BattleUnit, WideUnitsAreBuiltFromTheirTailCell )
{
    {
        auto battle = kit::BattleBuilder().build();
        struct Case
        {
            int monster;
            bool reflect;
            std::pair<int32_t, int32_t> cells;
        };
        const Case cases[] = {
            { Monster::CAVALRY, false, { 24, 23 } },
            { Monster::CAVALRY, true, { 22, 23 } },
            { Monster::ARCHER, false, { 23, -1 } },
            { Monster::ARCHER, true, { 23, -1 } },
        };
        for ( const Case & c : cases ) {
            const UnitState unit( c.monster, 3, 23, c.reflect );
            EXPECT_EQ( cellsOf( unit ), c.cells ) << c.monster << ( c.reflect ? " reflected" : "" );
            EXPECT_EQ( battle->board().cellAt( 23 )->GetUnit(), &unit );
        }
        // Every unit let go of its cells when it went.
        EXPECT_EQ( battle->board().cellAt( 23 )->GetUnit(), nullptr );
    }

    // The formations: spread attackers from cell 0 (a wide one from its tail), grouped defenders from cell 32.
    auto formations = kit::BattleBuilder()
                          .attacker( Monster::CAVALRY, 1 )
                          .attacker( Monster::ARCHER, 1 )
                          .defender( Monster::ARCHER, 1 )
                          .defender( Monster::CAVALRY, 1 )
                          .defenderGrouped()
                          .build();
    EXPECT_EQ( cellsOf( formations->attacker( 0 ) ), std::make_pair( 1, 0 ) );
    EXPECT_EQ( cellsOf( formations->attacker( 1 ) ), std::make_pair( 22, -1 ) );
    EXPECT_EQ( cellsOf( formations->defender( 0 ) ), std::make_pair( 32, -1 ) );
    EXPECT_EQ( cellsOf( formations->defender( 1 ) ), std::make_pair( 42, 43 ) );
    EXPECT_TRUE( formations->defender( 1 ).isReflect() );
    EXPECT_EQ( kit::checkBattleInvariants( formations->arena() ), std::vector<std::string>() ) << kit::printBoard( formations->arena() );
}

TEST( BattleUnit, DefenceUnderSkinsRaysAndTheMoat )
{
    auto battle = kit::BattleBuilder().build();
    kit::HeroStub hero;

    struct Case
    {
        int defense;
        uint32_t rays;
        uint32_t spell;
        int result;
    };
    const Case cases[] = {
        // Two rays take 6 off, but never below 1.
        { 4, 2, 0, 1 },
        { 6, 2, 0, 1 },
        { 7, 2, 0, 1 },
        { 9, 2, 0, 3 },
        { 9, 0, 0, 9 },
        // Skins come before the rays; Stoneskin wins over Steelskin.
        { 4, 1, Battle::SPELL_STONESKIN, 4 },
        { 4, 0, Battle::SPELL_STEELSKIN, 9 },
        { 4, 0, Battle::SPELL_STONESKIN | Battle::SPELL_STEELSKIN, 7 },
        // More rays than any defence: still 1.
        { 9, UINT32_MAX, 0, 1 },
    };
    for ( const Case & c : cases ) {
        // The Archer defends with 3; the commander adds the rest.
        hero.defense = c.defense - 3;
        UnitState unit( Monster::ARCHER, 5 );
        unit.SetArmy( hero.army );
        unit.setDisruptingRays( c.rays );
        unit.SetModes( c.spell );
        EXPECT_EQ( unit.GetDefense(), c.result ) << "defence " << c.defense << ", " << c.rays << " rays, modes " << c.spell;
    }

    // Blood Lust adds to the attack.
    hero.attack = 2;
    UnitState unit( Monster::ARCHER, 5 );
    unit.SetArmy( hero.army );
    EXPECT_EQ( unit.GetAttack(), 7 );
    unit.SetModes( Battle::SPELL_BLOOD_LUST );
    EXPECT_EQ( unit.GetAttack(), 10 );
}

TEST( BattleUnit, TheMoatLowersDefence )
{
    Castle town( Race::KNIGHT, Color::RED, "Moatholm", { 5, 5 }, BUILD_CASTLE | BUILD_MOAT );
    Castle dry( Race::KNIGHT, Color::RED, "Dryholm", { 5, 5 }, BUILD_CASTLE );
    kit::HeroStub hero;
    // Archers defending with 2.
    hero.defense = -1;

    struct Case
    {
        Castle * castle;
        int monster;
        int32_t head;
        int defense;
    };
    const Case cases[] = {
        { &town, Monster::ARCHER, 7, 1 },
        { &town, Monster::ARCHER, 6, 2 },
        { &dry, Monster::ARCHER, 7, 2 },
        { nullptr, Monster::ARCHER, 7, 2 },
        { &town, Monster::ARCHER, 49, 1 },
        { &town, Monster::ARCHER, 50, 2 },
        // A wide unit is in the moat with its head there.
        { &town, Monster::CAVALRY, 61, 5 },
    };
    for ( const Case & c : cases ) {
        kit::BattleBuilder builder;
        builder.attackerCommander( hero ).attacker( c.monster, 5, c.head );
        if ( c.castle != nullptr ) {
            builder.castle( *c.castle );
        }
        auto battle = builder.build();
        EXPECT_EQ( battle->attacker( 0 ).GetDefense(), c.defense )
            << c.monster << " on " << c.head << ( c.castle == &town ? " with a moat" : "" );
    }

    // Or with its tail: the defender's Cavalry faces left, its tail on moat cell 61.
    auto battle = kit::BattleBuilder().castle( town ).defender( Monster::CAVALRY, 5, 60 ).build();
    ASSERT_EQ( battle->defender( 0 ).GetTailIndex(), 61 );
    EXPECT_EQ( battle->defender( 0 ).GetDefense(), 6 );
}

TEST( BattleUnit, SpeedUnderHasteAndSlow )
{
    struct Case
    {
        uint32_t modes;
        bool dead;
        uint32_t speed;
        uint32_t standing;
        uint32_t moved;
    };
    // A Troll walks at speed 4; Haste makes it 6 and Slow 2.
    const Case cases[] = {
        { 0, false, 4, 4, 4 },
        { Battle::SPELL_HASTE, false, 6, 6, 6 },
        { Battle::SPELL_SLOW, false, 2, 2, 2 },
        { Battle::SPELL_HASTE | Battle::SPELL_SLOW, false, 6, 6, 6 },
        // Standing still counts only when asked to.
        { Battle::MODE_MOVED, false, 0, 4, 4 },
        { Battle::SPELL_BLIND | Battle::SPELL_HASTE, false, 0, 6, 0 },
        { Battle::SPELL_PETRIFIED, false, 0, 4, 0 },
        { Battle::SPELL_HASTE, true, 0, 6, 0 },
    };
    for ( const Case & c : cases ) {
        UnitState unit( Monster::TROLL, 5 );
        unit.SetModes( c.modes );
        if ( c.dead ) {
            unit.kill();
        }
        EXPECT_EQ( unit.GetSpeed(), c.speed ) << c.modes;
        EXPECT_EQ( unit.GetSpeed( true, false ), c.standing ) << c.modes;
        EXPECT_EQ( unit.GetSpeed( false, true ), c.moved ) << c.modes;
        EXPECT_EQ( unit.GetMoveRange(), c.speed ) << c.modes;
    }

    UnitState griffin( Monster::GRIFFIN, 2 );
    EXPECT_TRUE( griffin.isFlying() );
    EXPECT_EQ( griffin.GetMoveRange(), 99u );
    EXPECT_EQ( griffin.GetSpeedString(), "Average (4)" );
    griffin.SetModes( Battle::SPELL_SLOW );
    EXPECT_FALSE( griffin.isFlying() );
    EXPECT_EQ( griffin.GetMoveRange(), 2u );
    EXPECT_EQ( griffin.GetSpeedString(), "Very Slow (2)" );
}

TEST( BattleUnit, BoneDragonsLowerTheMoraleOfTheirEnemies )
{
    kit::HeroStub attacker;
    kit::HeroStub defender;
    struct Case
    {
        int heroMorale;
        int monster;
        bool enemyDragon;
        int morale;
    };
    const Case cases[] = {
        { 2, Monster::ARCHER, true, 1 },   { 2, Monster::ARCHER, false, 2 },  { -2, Monster::ARCHER, true, -3 },
        { -3, Monster::ARCHER, true, -3 }, { 1, Monster::SKELETON, true, 0 }, { 1, Monster::EARTH_ELEMENTAL, true, 0 },
    };
    for ( const Case & c : cases ) {
        attacker.morale = c.heroMorale;
        kit::BattleBuilder builder;
        builder.attackerCommander( attacker ).defenderCommander( defender ).attacker( c.monster, 5 ).attacker( Monster::BONE_DRAGON, 1 );
        builder.defender( c.enemyDragon ? Monster::BONE_DRAGON : Monster::ZOMBIE, 1 );
        auto battle = builder.build();
        EXPECT_EQ( battle->attacker( 0 ).GetMorale(), c.morale ) << c.monster << " at " << c.heroMorale;
    }
}

TEST( BattleUnit, BerserkAndHypnotizedUnitsChangeSides )
{
    kit::HeroStub attacker;
    attacker.control = CONTROL_HUMAN;
    kit::HeroStub defender;
    defender.control = CONTROL_AI;
    auto battle = kit::BattleBuilder()
                      .attackerCommander( attacker )
                      .defenderCommander( defender )
                      .attackerColor( Color::GREEN )
                      .defenderColor( Color::PURPLE )
                      .attacker( Monster::ARCHER, 5 )
                      .defender( Monster::ARCHER, 5 )
                      .build();
    Battle::Unit & unit = battle->attacker( 0 );
    Battle::Unit & enemy = battle->defender( 0 );

    struct Case
    {
        uint32_t modes;
        int color;
        int currentOrArmy;
        int control;
        const HeroBase * commander;
    };
    const Case cases[] = {
        { 0, Color::GREEN, Color::GREEN, CONTROL_HUMAN, &attacker },
        { Battle::SPELL_BERSERKER, -1, Color::GREEN, CONTROL_AI, &attacker },
        { Battle::SPELL_HYPNOTIZE, Color::PURPLE, Color::PURPLE, CONTROL_AI, &defender },
        { Battle::SPELL_BERSERKER | Battle::SPELL_HYPNOTIZE, -1, Color::GREEN, CONTROL_AI, &attacker },
    };
    for ( const Case & c : cases ) {
        unit.ResetModes( Battle::MASK_SPELLS );
        unit.SetModes( c.modes );
        EXPECT_EQ( unit.GetCurrentColor(), c.color ) << c.modes;
        EXPECT_EQ( unit.GetCurrentOrArmyColor(), c.currentOrArmy ) << c.modes;
        EXPECT_EQ( unit.GetCurrentControl(), c.control ) << c.modes;
        EXPECT_EQ( unit.GetCurrentOrArmyCommander(), c.commander ) << c.modes;
        // The army's side never changes.
        EXPECT_EQ( unit.GetColor(), Color::GREEN );
        EXPECT_EQ( unit.GetArmyColor(), Color::GREEN );
        EXPECT_EQ( unit.GetControl(), CONTROL_HUMAN );
        EXPECT_EQ( unit.GetCommander(), &attacker );
    }

    // A hypnotized defender fights for the attacker.
    enemy.SetModes( Battle::SPELL_HYPNOTIZE );
    EXPECT_EQ( enemy.GetCurrentColor(), Color::GREEN );
    EXPECT_EQ( enemy.GetCurrentControl(), CONTROL_HUMAN );
}

TEST( BattleUnit, FacingFollowsTheArmyAndTheScreen )
{
    auto battle = kit::BattleBuilder().attacker( Monster::CAVALRY, 2, 24 ).defender( Monster::CAVALRY, 2, 30 ).build();
    Battle::Unit & unit = battle->attacker( 0 );
    Battle::Unit & enemy = battle->defender( 0 );

    unit.SetReflection( true );
    EXPECT_EQ( cellsOf( unit ), std::make_pair( 23, 24 ) );
    EXPECT_FALSE( unit.UpdateDirection() );
    EXPECT_EQ( cellsOf( unit ), std::make_pair( 24, 23 ) );
    EXPECT_TRUE( enemy.UpdateDirection() );
    EXPECT_EQ( cellsOf( enemy ), std::make_pair( 30, 31 ) );

    // Towards a rectangle on the left, then on the same x: nothing changes the second time.
    EXPECT_TRUE( unit.UpdateDirection( { 0, 0, 10, 10 } ) );
    EXPECT_TRUE( unit.isReflect() );
    EXPECT_FALSE( unit.UpdateDirection( { 0, 0, 10, 10 } ) );
    EXPECT_FALSE( unit.UpdateDirection( unit.GetRectPosition() ) );
    EXPECT_TRUE( unit.UpdateDirection( { 600, 0, 10, 10 } ) );
    EXPECT_FALSE( unit.isReflect() );

    // A position given whole decides the facing of a wide unit.
    Battle::Position turned;
    turned.Set( 40, true, true );
    unit.SetPosition( turned );
    EXPECT_EQ( cellsOf( unit ), std::make_pair( 40, 41 ) );
    EXPECT_TRUE( unit.isReflect() );
    EXPECT_EQ( battle->board().cellAt( 23 )->GetUnit(), nullptr );
    EXPECT_EQ( battle->board().cellAt( 41 )->GetUnit(), &unit );

    // The back point is on the side the unit turns its back to.
    const norvane::Rect area = unit.GetRectPosition();
    EXPECT_EQ( unit.GetBackPoint(), norvane::Point( area.x + area.width, area.y + 26 ) );
    unit.SetReflection( false );
    EXPECT_EQ( unit.GetBackPoint(), norvane::Point( area.x, area.y + 26 ) );
    // The centre's height depends on the sprite the data set gives; its x does not.
    EXPECT_EQ( unit.GetCenterPoint().x, area.x + area.width / 2 );
    EXPECT_TRUE( kit::checkBattleInvariants( battle->arena() ).empty() ) << kit::printBoard( battle->arena() );
}

TEST( BattleUnit, OutOfWallsByEitherCell )
{
    auto battle = kit::BattleBuilder().build();
    struct Case
    {
        int monster;
        int32_t head;
        bool reflect;
        bool outside;
    };
    const Case cases[] = {
        { Monster::ARCHER, 8, false, true },  { Monster::ARCHER, 9, false, false }, { Monster::CAVALRY, 9, false, true },
        { Monster::CAVALRY, 9, true, false }, { Monster::ARCHER, -1, false, true },
    };
    for ( const Case & c : cases ) {
        UnitState unit( c.monster, 1, -1, c.reflect );
        unit.SetPosition( c.head );
        EXPECT_EQ( unit.OutOfWalls(), c.outside ) << c.monster << " on " << c.head;
    }
}

TEST( BattleUnit, NewTurnRegeneratesAndCountsDownEffects )
{
    // Ten Trolls of 40 hit points lost three and have a wounded top creature.
    UnitState troll( Monster::TROLL, 10 );
    troll.SetCount( 7 );
    troll.setDead( 3 );
    troll.setHitPoints( 6 * 40 + 5 );
    troll.SetModes( Battle::MASK_ROUND_FLAGS | Battle::MODE_TOWER );
    troll.addEffect( Battle::SPELL_HASTE, 2 );
    troll.addEffect( Battle::SPELL_BLESS, 1 );

    troll.NewTurn();
    EXPECT_EQ( troll.GetHitPoints(), 7u * 40 );
    EXPECT_EQ( troll.GetCount(), 7u );
    EXPECT_EQ( troll.GetDead(), 3u );
    EXPECT_EQ( troll.GetModes(), Battle::SPELL_HASTE | Battle::MODE_TOWER );
    EXPECT_EQ( troll.GetAffectedDuration( Battle::SPELL_HASTE ), 1u );
    EXPECT_EQ( troll.GetAffected().size(), 1u );

    troll.NewTurn();
    EXPECT_EQ( troll.GetModes(), Battle::MODE_TOWER );
    EXPECT_EQ( troll.GetAffected().size(), 0u );

    // Others do not heal.
    UnitState archer( Monster::ARCHER, 5 );
    archer.setHitPoints( 43 );
    archer.NewTurn();
    EXPECT_EQ( archer.GetHitPoints(), 43u );

    // An entry that outlived its bit runs out without touching the bits set since.
    UnitState unit( Monster::ARCHER, 5 );
    unit.addEffect( Battle::SPELL_CURSE, 1 );
    unit.ResetModes( Battle::SPELL_CURSE );
    unit.NewTurn();
    EXPECT_EQ( unit.GetAffected().size(), 0u );
    EXPECT_EQ( unit.GetModes(), 0u );
}

TEST( BattleModesAffected, AddReplaceRemoveAndExpire )
{
    Battle::ModesAffected affected;
    affected.AddMode( Battle::SPELL_HASTE, 3 );
    affected.AddMode( Battle::SPELL_BLESS, 2 );
    affected.AddMode( Battle::SPELL_SHIELD, 0 );
    // The same effect again takes the new rounds; it does not add to them.
    affected.AddMode( Battle::SPELL_HASTE, 5 );
    EXPECT_EQ( affected.size(), 3u );
    EXPECT_EQ( affected.GetMode( Battle::SPELL_HASTE ), 5u );
    EXPECT_EQ( affected.GetMode( Battle::SPELL_BLESS | Battle::SPELL_HASTE ), 5u );
    EXPECT_EQ( affected.GetMode( Battle::SPELL_CURSE ), 0u );
    EXPECT_EQ( affected.FindZeroDuration(), Battle::SPELL_SHIELD );

    // The last entry moves into the gap.
    affected.RemoveMode( Battle::SPELL_HASTE );
    std::vector<uint32_t> modes;
    for ( const Battle::ModeDuration & entry : affected ) {
        modes.push_back( entry.mode );
    }
    EXPECT_EQ( modes, ( std::vector<uint32_t>{ Battle::SPELL_SHIELD, Battle::SPELL_BLESS } ) );

    // Only the first entry that shares a bit goes.
    affected.RemoveMode( Battle::SPELL_SHIELD | Battle::SPELL_BLESS );
    EXPECT_EQ( affected.size(), 1u );
    EXPECT_EQ( affected.GetMode( Battle::SPELL_BLESS ), 2u );
    affected.RemoveMode( Battle::SPELL_CURSE );
    EXPECT_EQ( affected.size(), 1u );

    affected.DecreaseDuration();
    EXPECT_EQ( affected.FindZeroDuration(), 0u );
    affected.DecreaseDuration();
    affected.DecreaseDuration();
    EXPECT_EQ( affected.GetMode( Battle::SPELL_BLESS ), 0u );
    EXPECT_EQ( affected.FindZeroDuration(), Battle::SPELL_BLESS );
}

TEST( BattleUnit, TextsForTheScreenAndTheLog )
{
    UnitState archers( Monster::ARCHER, 5 );
    EXPECT_EQ( archers.GetShotString(), "12" );
    archers.setShots( 10 );
    EXPECT_EQ( archers.GetShotString(), "12 (10)" );
    archers.setShots( 0 );
    EXPECT_EQ( archers.GetShotString(), "12 (0)" );

    EXPECT_EQ( archers.String(), "Unit: [ 5 Archers, None, pos: -1, -1 ]" );
    archers.SetReflection( true );
    archers.SetModes( Battle::MODE_MOVED );
    EXPECT_EQ( archers.String( true ),
               "Unit: [ 5 Archers, None, pos: -1, -1, reflect, mode(0x2), uid(0x00000064), speed(Standing, 0), hp(50), die(0) ]" );
}

TEST( BattleUnit, DeathFreesTheCellsAndLeavesACorpse )
{
    auto battle = kit::BattleBuilder().defender( Monster::ARCHER, 3, 30 ).build();
    Battle::Force & force = battle->arena().GetForce1();
    UnitState & cavalry = addUnit( force, Monster::CAVALRY, 2, 52, 11 );
    UnitState & elemental = addUnit( force, Monster::EARTH_ELEMENTAL, 2, 40, 12 );
    UnitState & image = addUnit( force, Monster::ARCHER, 3, 60, 13 );
    elemental.SetModes( Battle::MODE_SUMMONED_ELEMENTAL );
    // The elemental has a mirror image.
    elemental.SetModes( Battle::MODE_HAS_MIRROR_IMAGE );
    image.SetModes( Battle::MODE_IS_MIRROR_IMAGE );
    elemental.SetMirror( &image );
    image.SetMirror( &elemental );
    ASSERT_EQ( kit::checkBattleInvariants( battle->arena() ), std::vector<std::string>() ) << kit::printBoard( battle->arena() );

    cavalry.SetModes( Battle::SPELL_BLESS | Battle::MODE_RESPONDED );
    cavalry.addEffect( Battle::SPELL_CURSE, 2 );
    cavalry.kill();
    elemental.kill();
    Battle::Board & board = battle->board();
    board.cellAt( 30 )->setReachableForHead();
    board.cellAt( 30 )->SetQuality( 5 );
    board.Reset();

    // The dead stand nowhere and keep only the flags of a corpse; only the real creature lies in the graveyard.
    const Battle::Graveyard & graveyard = *Battle::Arena::GetGraveyard();
    EXPECT_EQ( board.cellAt( 52 )->GetUnit(), nullptr );
    EXPECT_EQ( board.cellAt( 51 )->GetUnit(), nullptr );
    EXPECT_EQ( graveyard.GetLastTroopUID( 52 ), 11u );
    EXPECT_EQ( graveyard.GetLastTroopUID( 51 ), 11u );
    EXPECT_EQ( cavalry.GetModes(), Battle::MODE_MOVED );
    // The position stays, so a resurrection stands the unit there again; timed entries stay too.
    EXPECT_EQ( cellsOf( cavalry ), std::make_pair( 52, 51 ) );
    EXPECT_EQ( cavalry.GetAffectedDuration( Battle::SPELL_CURSE ), 2u );

    // The elemental stays an elemental though it owned an image; the image vanishes with it.
    EXPECT_EQ( board.cellAt( 40 )->GetUnit(), nullptr );
    EXPECT_EQ( graveyard.GetLastTroopUID( 40 ), 0u );
    EXPECT_EQ( elemental.GetModes(), Battle::MODE_SUMMONED_ELEMENTAL | Battle::MODE_MOVED );
    EXPECT_EQ( elemental.GetMirror(), nullptr );
    EXPECT_EQ( image.GetMirror(), nullptr );
    EXPECT_EQ( image.GetCount(), 0u );
    EXPECT_EQ( image.GetHitPoints(), 0u );

    // Marks went, the living stayed.
    EXPECT_FALSE( board.cellAt( 30 )->isReachableForHead() );
    EXPECT_EQ( board.cellAt( 30 )->GetQuality(), 0u );
    EXPECT_EQ( board.cellAt( 30 )->GetUnit(), &battle->defender( 0 ) );

    // The image went at the next reset, without a corpse.
    board.Reset();
    EXPECT_EQ( board.cellAt( 60 )->GetUnit(), nullptr );
    EXPECT_EQ( graveyard.GetTroopUIDs( 60 ), Battle::TroopUIDs() );
    EXPECT_EQ( graveyard.GetClosedCells(), ( Battle::Indexes{ 51, 52 } ) );
    EXPECT_EQ( kit::checkBattleInvariants( battle->arena(), true ), std::vector<std::string>() ) << kit::printBoard( battle->arena() );
}

TEST( BattleUnit, ADeadImageFreesTheUnitItCopies )
{
    auto battle = kit::BattleBuilder().build();
    Battle::Force & force = battle->arena().GetForce1();
    UnitState & unit = addUnit( force, Monster::ARCHER, 3, 40, 11 );
    UnitState & image = addUnit( force, Monster::ARCHER, 3, 60, 12 );
    unit.SetModes( Battle::MODE_HAS_MIRROR_IMAGE );
    image.SetModes( Battle::MODE_IS_MIRROR_IMAGE );
    unit.SetMirror( &image );
    image.SetMirror( &unit );

    image.kill();
    battle->board().Reset();
    EXPECT_FALSE( unit.Modes( Battle::MODE_HAS_MIRROR_IMAGE ) );
    EXPECT_EQ( image.GetMirror(), nullptr );
    EXPECT_EQ( image.GetModes(), Battle::MODE_IS_MIRROR_IMAGE | Battle::MODE_MOVED );
    EXPECT_EQ( Battle::Arena::GetGraveyard()->GetLastTroopUID( 60 ), 0u );
    EXPECT_EQ( battle->board().cellAt( 40 )->GetUnit(), &unit );
    EXPECT_EQ( kit::checkBattleInvariants( battle->arena(), true ), std::vector<std::string>() ) << kit::printBoard( battle->arena() );
}

TEST( BattleUnit, TheInvariantCheckerFindsBrokenBattles )
{
    auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 5, 40 ).defender( Monster::ARCHER, 5, 42 ).build();
    Battle::Force & force = battle->arena().GetForce1();
    UnitState & wounded = addUnit( force, Monster::ARCHER, 5, 44, 50 );
    UnitState & clash = addUnit( force, Monster::ARCHER, 5, -1, 50 );
    EXPECT_EQ( kit::checkBattleInvariants( battle->arena() ),
               std::vector<std::string>{ "unit 50 (Archers) does not have a uid of its own" } );

    // A stack of five with no more hit points than four hold, a uid taken twice, a unit on
    // another's cell that lost more than it had (the cell keeps naming the unit that stood
    // there first: a unit never takes a living unit's cell), a corpse left on its cell, and
    // a living unit in the graveyard.
    wounded.setHitPoints( 40 );
    clash.SetPosition( 42 );
    clash.setDead( 6 );
    UnitState & corpse = addUnit( force, Monster::ARCHER, 5, 46, 51 );
    corpse.kill();
    Battle::Arena::GetGraveyard()->AddTroop( battle->attacker( 0 ) );
    const std::vector<std::string> expected = {
        "cell 46 still holds dead unit 51 (Archers)",
        "unit 50 (Archers) has 40 hit points for 5 creatures",
        "unit 50 (Archers) does not have a uid of its own",
        "unit 50 (Archers) stands on cell 42, which does not name it",
        "unit 50 (Archers) lost 6 of 5",
        "unit 2 (Archers) shares cell 42 with unit 50 (Archers)",
        "the graveyard of cell 40 names living unit 1 (Archers)",
    };
    EXPECT_EQ( kit::checkBattleInvariants( battle->arena(), true ), expected ) << kit::printBoard( battle->arena() );
    // Without a board reset a corpse may still lie on its cell.
    EXPECT_EQ( kit::checkBattleInvariants( battle->arena() ).size(), expected.size() - 1 );
}

TEST( BattleUnit, LossesMayPassTheInitialCountOnlyByTheCreaturesGained )
{
    struct Case
    {
        const char * name;
        uint64_t points;
        bool overflow;
        bool temporary;
        uint64_t gained;
        uint32_t dead;
    };
    // 10 Archers lose 4, are raised by the points, then all fall.
    const Case cases[] = {
        { "temporary", 30, false, true, 3, 13 },
        { "permanent", 30, false, false, 0, 10 },
        { "overflow", 500, true, false, 0, 56 },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 10, 40 ).defender( Monster::ARCHER, 5, 42 ).build();
        Battle::Unit & unit = battle->attacker( 0 );
        kit::GainedCreatures gained;
        gained.note( battle->arena() );
        ASSERT_EQ( unit.ApplyDamage( 45 ), 4u ) << c.name;
        unit.Resurrect( c.points, c.overflow, c.temporary );
        gained.note( battle->arena() );
        unit.ApplyDamage( 100000 );
        gained.note( battle->arena() );
        ASSERT_EQ( unit.GetDead(), c.dead ) << c.name;

        const std::map<uint32_t, uint64_t> expected =
            c.gained == 0 ? std::map<uint32_t, uint64_t>() : std::map<uint32_t, uint64_t>{ { unit.GetUID(), c.gained } };
        EXPECT_EQ( gained.byUid(), expected ) << c.name;
        EXPECT_EQ( kit::checkBattleInvariants( battle->arena(), false, gained.byUid() ), std::vector<std::string>() ) << c.name;
        if ( c.gained != 0 ) {
            EXPECT_EQ( kit::checkBattleInvariants( battle->arena() ), std::vector<std::string>{ "unit 1 (Archers) lost 13 of 10" } );
            // One creature short of the allowance is a break.
            EXPECT_EQ( kit::checkBattleInvariants( battle->arena(), false, { { unit.GetUID(), c.gained - 1 } } ),
                       std::vector<std::string>{ "unit 1 (Archers) lost 13 of 10 and 2 gained" } );
        }
    }
}

TEST( BattleUnit, AnimationStateForTheScreen )
{
    UnitState unit( Monster::ARCHER, 5 );
    EXPECT_EQ( unit.GetAnimationState(), Monster_Info::ANIM_STAND );
    EXPECT_FALSE( unit.isIdling() );
    unit.SwitchAnimation( Monster_Info::ANIM_IDLE );
    EXPECT_TRUE( unit.isIdling() );
    // A list plays as one run whose state is at once the last one with frames; a unit
    // without a record has frames for neither state, and its idle pose plays on.
    const bool winces = !AnimationReference( Monster::ARCHER ).getAnimationVector( Monster_Info::ANIM_WINCE ).empty();
    EXPECT_TRUE( unit.SwitchAnimation( { Monster_Info::ANIM_MOVE, Monster_Info::ANIM_WINCE } ) );
    EXPECT_EQ( unit.GetAnimationState(), winces ? Monster_Info::ANIM_WINCE : Monster_Info::ANIM_IDLE );
    // However many frames the record gives, the run plays through to its last frame.
    for ( int step = 0; step < 100 && !unit.isFinishAnimFrame(); ++step ) {
        unit.IncreaseAnimFrame();
    }
    EXPECT_TRUE( unit.isFinishAnimFrame() );
    unit.SetCustomAlpha( 128 );
    EXPECT_EQ( unit.GetCustomAlpha(), 128u );

    EXPECT_EQ( unit.M82Kill(), M82::ARCHKILL );
    EXPECT_EQ( unit.M82Move(), M82::ARCHMOVE );
    EXPECT_EQ( unit.M82Wnce(), M82::ARCHWNCE );
    EXPECT_EQ( unit.M82Tkof(), M82::UNKNOWN );
    EXPECT_EQ( unit.M82Land(), M82::UNKNOWN );
    EXPECT_EQ( unit.M82Expl(), M82::UNKNOWN );
}
