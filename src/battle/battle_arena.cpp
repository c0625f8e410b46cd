#include "battle_arena.h"

#include <vector>

#include "army.h"
#include "artifact.h"
#include "battle_cell.h"
#include "battle_troop.h"
#include "castle.h"
#include "heroes_base.h"
#include "rand.h"
#include "skill.h"
#include "tools.h"

namespace {
    // The one battle running, if any.
    Battle::Arena * runningArena = nullptr;

    // The four walls the catapult attacks, in the order of their target numbers.
    constexpr int32_t wallIndexes[] = { 8, 29, 73, 96 };

    // The board of a siege: walls, tower foundations, the gate and the catapult's cell.
    void placeSiegeCells( Battle::Board & board, const Castle & castle )
    {
        const int wall = castle.isFortificationBuild() ? Battle::OBJECT_WALL_STRONG : Battle::OBJECT_WALL_WEAK;
        board.cellAt( 77 )->SetObject( Battle::OBJECT_BLOCKED );
        for ( const int32_t index : wallIndexes ) {
            board.cellAt( index )->SetObject( wall );
        }
        for ( const int32_t index : { 40, 62, 19, 85 } ) {
            board.cellAt( index )->SetObject( Battle::OBJECT_WALL_WEAK );
        }
        board.cellAt( 50 )->SetObject( Battle::OBJECT_BLOCKED );
    }
} // namespace

Battle::Arena * Battle::GetArena()
{
    return runningArena;
}

Battle::Arena::Arena( Army & attacker, Army & defender, Rand::DeterministicRandomGenerator & randomGenerator, Castle * castle )
    : _randomGenerator( randomGenerator )
{
    // Units place themselves on the running battle's board, so the arena runs before they are made.
    runningArena = this;
    _army1 = std::make_unique<Force>( attacker, false, _randomGenerator, _uidGenerator );
    _army2 = std::make_unique<Force>( defender, true, _randomGenerator, _uidGenerator );

    if ( castle != nullptr && castle->isCastle() ) {
        _castle = castle;
        _bridge = std::make_unique<Bridge>();
        placeSiegeCells( _board, *castle );
        // Towers and catapult: battle_siege_actions.cpp.
        createSiegeParts();
    }
}

Battle::Arena::~Arena()
{
    _army1.reset();
    _army2.reset();
    // Siege parts: battle_siege_actions.cpp.
    for ( std::unique_ptr<Tower> & tower : _towers ) {
        tower.reset();
    }
    _catapult.reset();
    _bridge.reset();
    if ( runningArena == this ) {
        runningArena = nullptr;
    }
}

Battle::Board * Battle::Arena::GetBoard()
{
    return runningArena != nullptr ? &runningArena->_board : nullptr;
}

Battle::Graveyard * Battle::Arena::GetGraveyard()
{
    return runningArena != nullptr ? &runningArena->_graveyard : nullptr;
}

const Castle * Battle::Arena::GetCastle()
{
    return runningArena != nullptr ? runningArena->_castle : nullptr;
}

Battle::Bridge * Battle::Arena::GetBridge()
{
    return runningArena != nullptr ? runningArena->_bridge.get() : nullptr;
}

Battle::Force & Battle::Arena::getForce( const int color )
{
    return color == GetArmyColor1() ? *_army1 : *_army2;
}

Battle::Force & Battle::Arena::getEnemyForce( const int color )
{
    return color == GetArmyColor1() ? *_army2 : *_army1;
}

const Battle::Force & Battle::Arena::getForce( const int color ) const
{
    return color == GetArmyColor1() ? *_army1 : *_army2;
}

const Battle::Force & Battle::Arena::getEnemyForce( const int color ) const
{
    return color == GetArmyColor1() ? *_army2 : *_army1;
}

const HeroBase * Battle::Arena::getCommander( const int color ) const
{
    return getForce( color ).GetCommander();
}

const HeroBase * Battle::Arena::getEnemyCommander( const int color ) const
{
    return getEnemyForce( color ).GetCommander();
}

int Battle::Arena::GetOppositeColor( const int color ) const
{
    return color == GetArmyColor1() ? GetArmyColor2() : GetArmyColor1();
}

bool Battle::Arena::IsShootingPenalty( const Unit & attacker, const Unit & defender ) const
{
    if ( _castle == nullptr || attacker.Modes( MODE_TOWER ) || defender.Modes( MODE_TOWER ) ) {
        return false;
    }

    const HeroBase * commander = attacker.GetCommander();
    if ( commander != nullptr &&
         ( commander->hasArtifact( Artifact( Artifact::GOLDEN_BOW ) ) || commander->GetLevelSkill( Skill::Secondary::ARCHERY ) > 0 ) ) {
        return false;
    }

    // Only a shot from outside the walls at a unit inside crosses them.
    if ( !attacker.OutOfWalls() || attacker.OutOfWalls() == defender.OutOfWalls() ) {
        return false;
    }

    for ( const norvane::Point & point : norvane::GetLinePoints( attacker.GetBackPoint(), defender.GetBackPoint(), 14 ) ) {
        for ( const int32_t index : wallIndexes ) {
            const Cell * wall = _board.cellAt( index );
            if ( wall->GetObject() == OBJECT_NONE && wall->GetPos().contains( point ) ) {
                return false;
            }
        }
    }
    return true;
}
