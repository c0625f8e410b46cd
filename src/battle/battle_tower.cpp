/*
 * Works out how hard the towers of a town shoot, puts that into words and builds the tower units
 * of a siege. GetTowerStrength turns a castle into a count of Archers and an attack bonus; the
 * Tower constructor and GetInfo both read it, so text and unit agree for the same town. A tower
 * copies the numbers when it is built and does not ask the castle again.
 */
#include "battle_tower.h"

#include <algorithm>

#include "battle_board.h"
#include "battle_cell.h"
#include "castle.h"
#include "monster.h"
#include "tools.h"
#include "translations.h"
#include "troop.h"

namespace {
    constexpr uint32_t mainTowerMostArchers = 20;
    constexpr uint32_t turretMostArchers = 10;
} // namespace

uint32_t Battle::GetTowerArcherCount( const uint32_t buildingCount, const int type )
{
    uint32_t count = 0;
    // Past 20 buildings both kinds sit at their cap, 20 and 10. Up to 20 a turret gets half the
    // buildings, rounded down: 7 buildings give the main tower 7 and a turret 3, and a single
    // building gives a turret 0, which the last line raises to 1.
    if ( buildingCount > mainTowerMostArchers ) {
        count = type == TOWER_MAIN ? mainTowerMostArchers : turretMostArchers;
    }
    else {
        count = type == TOWER_MAIN ? buildingCount : buildingCount / 2;
    }
    // A tower always shoots, however small the town.
    return std::max( count, 1u );
}

Battle::TowerStrength Battle::GetTowerStrength( const Castle & castle, const int type )
{
    TowerStrength strength;
    strength.count = GetTowerArcherCount( castle.CountBuildings(), type );
    strength.bonus = static_cast<uint32_t>( castle.GetLevelMageGuild() );
    return strength;
}

Battle::Tower::Tower( const Castle & castle, const int type, Rand::DeterministicRandomGenerator & randomGenerator, const uint32_t uid )
    : Unit( Troop( Monster::ARCHER, 0 ), -1, false, randomGenerator, uid ), _towerType( type ), _color( castle.GetColor() ),
      _attackBonus( 0 )
{
    const TowerStrength strength = GetTowerStrength( castle, type );
    // The base was built with a count of 0 and index -1, so the tower takes no cell; the real
    // count follows here.
    SetCount( strength.count );
    _attackBonus = strength.bonus;
    SetModes( MODE_TOWER );
}

int Battle::Tower::GetAttack() const
{
    return Unit::GetAttack() + static_cast<int>( _attackBonus );
}

norvane::Point Battle::Tower::GetPortPosition() const
{
    switch ( _towerType ) {
        case TOWER_LEFT:
            return { 410, 70 };
        case TOWER_MAIN:
            return { 560, 170 };
        case TOWER_RIGHT:
            return { 410, 320 };
        default:
            return {};
    }
}

void Battle::Tower::SetDestroy()
{
    _isValid = false;

    // The main tower keeps -1, which names no cell, so the board stays as it is.
    int32_t foundation = -1;
    if ( _towerType == TOWER_LEFT ) {
        foundation = 19;
    }
    else if ( _towerType == TOWER_RIGHT ) {
        foundation = 85;
    }
    if ( Cell * cell = Board::GetCell( foundation ); cell != nullptr ) {
        cell->SetObject( OBJECT_BLOCKED );
    }
}

std::string Battle::Tower::GetNameOfType( const int type )
{
    switch ( type ) {
        case TOWER_LEFT:
            return Translation::gettext( "Left Turret" );
        case TOWER_RIGHT:
            return Translation::gettext( "Right Turret" );
        default:
            return Translation::gettext( "Ballista" );
    }
}

std::string Battle::Tower::GetInfo( const Castle & castle )
{
    std::string info;
    if ( !castle.isCastle() ) {
        return info;
    }

    for ( const int type : { TOWER_MAIN, TOWER_LEFT, TOWER_RIGHT } ) {
        // Only the turrets are separate buildings to test for; the castle check above is enough
        // for the main tower.
        if ( ( type == TOWER_LEFT && !castle.isBuild( BUILD_LEFTTURRET ) ) ||
             ( type == TOWER_RIGHT && !castle.isBuild( BUILD_RIGHTTURRET ) ) ) {
            continue;
        }
        if ( !info.empty() ) {
            info += "\n \n";
        }

        const TowerStrength strength = GetTowerStrength( castle, type );
        std::string sentence = Translation::gettext( "The %{name} fires with the strength of %{count} Archers" );
        StringReplace( sentence, "%{name}", GetNameOfType( type ) );
        StringReplace( sentence, "%{count}", static_cast<int>( strength.count ) );
        info += sentence;

        // The sentence carries no full stop of its own: the bonus clause ends it, or a plain stop
        // when the bonus is 0.
        if ( strength.bonus != 0 ) {
            std::string bonus = Translation::gettext( "each with a +%{attack} bonus to their attack skill." );
            StringReplace( bonus, "%{attack}", static_cast<int>( strength.bonus ) );
            info += ", ";
            info += bonus;
        }
        else {
            info += ".";
        }
    }
    return info;
}
