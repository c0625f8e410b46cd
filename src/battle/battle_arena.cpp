#include "battle_arena.h"

#include "army.h"
#include "battle_troop.h"
#include "castle.h"
#include "rand.h"

namespace {
    // The one battle running, if any.
    Battle::Arena * runningArena = nullptr;
} // namespace

Battle::Arena * Battle::GetArena()
{
    return runningArena;
}

Battle::Arena::Arena( Army & attacker, Army & defender, Rand::DeterministicRandomGenerator & randomGenerator, Castle * castle )
    : _castle( castle ), _randomGenerator( randomGenerator )
{
    runningArena = this;
    _army1 = std::make_unique<Force>( attacker, false, _randomGenerator, _uidGenerator );
    _army2 = std::make_unique<Force>( defender, true, _randomGenerator, _uidGenerator );
}

Battle::Arena::~Arena()
{
    _army1.reset();
    _army2.reset();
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

bool Battle::Arena::IsShootingPenalty( const Unit & /* attacker */, const Unit & /* defender */ ) const
{
    return false;
}
