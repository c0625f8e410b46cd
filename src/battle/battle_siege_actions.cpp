// The arena's side of the siege parts: making the towers and the catapult, the castle
// targets, and the shots of the catapult and the towers with their commands.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "battle_arena.h"
#include "battle_board.h"
#include "battle_bridge.h"
#include "battle_catapult.h"
#include "battle_cell.h"
#include "battle_command.h"
#include "battle_tower.h"
#include "battle_troop.h"
#include "castle.h"
#include "heroes_base.h"

namespace {
    // The walls of castle targets 1 to 4, in target order.
    constexpr int32_t wallCells[] = { 8, 29, 73, 96 };

    // The slot of each tower type in the arena, -1 for a number that is no tower type.
    int towerSlot( const int type )
    {
        switch ( type ) {
            case Battle::TOWER_LEFT:
                return 0;
            case Battle::TOWER_MAIN:
                return 1;
            case Battle::TOWER_RIGHT:
                return 2;
            default:
                return -1;
        }
    }

    // The tower of a castle target number, 0 for a number that names no tower.
    int towerOfTarget( const int target )
    {
        switch ( target ) {
            case Battle::CASTLE_LEFT_TOWER:
                return Battle::TOWER_LEFT;
            case Battle::CASTLE_RIGHT_TOWER:
                return Battle::TOWER_RIGHT;
            case Battle::CASTLE_MAIN_TOWER:
                return Battle::TOWER_MAIN;
            default:
                return 0;
        }
    }

    bool isWallTarget( const int target )
    {
        return target >= Battle::CASTLE_FIRST_WALL && target <= Battle::CASTLE_FOURTH_WALL;
    }

    Battle::Unit * findUnit( Battle::Arena & arena, const uint32_t uid )
    {
        for ( Battle::Force * force : { &arena.GetForce1(), &arena.GetForce2() } ) {
            for ( Battle::Unit * unit : *force ) {
                if ( unit != nullptr && unit->isUID( uid ) ) {
                    return unit;
                }
            }
        }
        return nullptr;
    }

    // Every living unit the tower may shoot gets the value of the shot in its cells.
    void setTowerTargetQualities( Battle::Arena & arena, const Battle::Tower & tower )
    {
        for ( const Battle::Unit * unit : arena.getEnemyForce( tower.GetColor() ) ) {
            if ( unit == nullptr || !unit->isValid() ) {
                continue;
            }
            // A negative value is kept as its bit pattern; the choice reads it back as signed.
            const uint32_t quality = static_cast<uint32_t>( tower.GetScoreQuality( *unit ) );
            for ( const int32_t index : { unit->GetHeadIndex(), unit->GetTailIndex() } ) {
                if ( Battle::Cell * cell = Battle::Board::GetCell( index ); cell != nullptr ) {
                    cell->SetQuality( quality );
                }
            }
        }
    }
} // namespace

void Battle::Arena::createSiegeParts()
{
    if ( _castle == nullptr ) {
        return;
    }

    for ( const int type : { TOWER_LEFT, TOWER_MAIN, TOWER_RIGHT } ) {
        if ( ( type == TOWER_LEFT && !_castle->isBuild( BUILD_LEFTTURRET ) ) ||
             ( type == TOWER_RIGHT && !_castle->isBuild( BUILD_RIGHTTURRET ) ) ) {
            continue;
        }
        _towers[static_cast<size_t>( towerSlot( type ) )] =
            std::make_unique<Tower>( *_castle, type, _randomGenerator, _uidGenerator.GetUniqueId() );
    }

    // Only a commander brings a catapult.
    if ( const HeroBase * commander = _army1->GetCommander(); commander != nullptr ) {
        _catapult = std::make_unique<Catapult>( *commander, _randomGenerator );
    }
}

Battle::Tower * Battle::Arena::GetTower( const int type )
{
    Arena * arena = GetArena();
    const int slot = towerSlot( type );
    if ( arena == nullptr || slot < 0 ) {
        return nullptr;
    }
    return arena->_towers[static_cast<size_t>( slot )].get();
}

bool Battle::Arena::isAnyTowerPresent()
{
    for ( const int type : { TOWER_LEFT, TOWER_MAIN, TOWER_RIGHT } ) {
        const Tower * tower = GetTower( type );
        if ( tower != nullptr && tower->isValid() ) {
            return true;
        }
    }
    return false;
}

int32_t Battle::Arena::GetCastleTargetValue( const int target ) const
{
    if ( isWallTarget( target ) ) {
        return _board.cellAt( wallCells[target - CASTLE_FIRST_WALL] )->GetObject();
    }
    if ( target == CASTLE_BRIDGE ) {
        return _bridge != nullptr && !_bridge->isDestroy() ? 1 : 0;
    }
    if ( const int type = towerOfTarget( target ); type != 0 ) {
        const Tower * tower = _towers[static_cast<size_t>( towerSlot( type ) )].get();
        return tower != nullptr && tower->isValid() ? 1 : 0;
    }
    return 0;
}

void Battle::Arena::SetCastleTargetValue( const int target, const int32_t value )
{
    if ( isWallTarget( target ) ) {
        // A breached wall stays at 0: a negative strength is no code a cell knows.
        _board.cellAt( wallCells[target - CASTLE_FIRST_WALL] )->SetObject( std::max( value, 0 ) );
        return;
    }
    if ( target == CASTLE_BRIDGE ) {
        if ( _bridge != nullptr && !_bridge->isDestroy() ) {
            // The screen shows a raised bridge coming down first, once it exists.
            _bridge->SetDown( true );
            _bridge->SetDestroy();
        }
        return;
    }
    if ( const int type = towerOfTarget( target ); type != 0 ) {
        Tower * tower = _towers[static_cast<size_t>( towerSlot( type ) )].get();
        if ( tower != nullptr && tower->isValid() ) {
            tower->SetDestroy();
        }
    }
}

std::vector<int> Battle::Arena::GetCastleTargets() const
{
    std::vector<int> targets;
    targets.reserve( 8 );
    for ( const int target :
          { CASTLE_FIRST_WALL, CASTLE_SECOND_WALL, CASTLE_THIRD_WALL, CASTLE_FOURTH_WALL, CASTLE_LEFT_TOWER, CASTLE_RIGHT_TOWER } ) {
        if ( GetCastleTargetValue( target ) != 0 ) {
            targets.push_back( target );
        }
    }
    return targets;
}

std::optional<Battle::Command> Battle::Arena::CatapultAction()
{
    if ( _catapult == nullptr ) {
        return std::nullopt;
    }

    CastleTargetValues values{};
    for ( int target = CASTLE_FIRST_WALL; target <= CASTLE_MAIN_TOWER; ++target ) {
        values[static_cast<size_t>( target )] = GetCastleTargetValue( target );
    }

    const uint32_t shots = _catapult->GetShots();
    Command command( CommandType::CATAPULT );
    command << static_cast<int32_t>( shots );
    for ( uint32_t shot = 0; shot < shots; ++shot ) {
        // The draws go target, damage, hit, shot after shot.
        const int target = _catapult->GetTarget( values );
        const int32_t damage = std::min( static_cast<int32_t>( _catapult->GetDamage() ), values[static_cast<size_t>( target )] );
        const bool hit = _catapult->IsNextShotHit();
        command << target << damage << ( hit ? 1 : 0 );
        if ( hit ) {
            values[static_cast<size_t>( target )] -= damage;
        }
    }
    command.ReverseParameters();

    std::optional<Command> applied( command );
    applySiegeCommand( command );
    return applied;
}

std::optional<Battle::Command> Battle::Arena::TowerAction( const Tower & tower )
{
    _board.Reset();
    setTowerTargetQualities( *this, tower );

    const Unit * target = nullptr;
    int32_t best = std::numeric_limits<int32_t>::min();
    for ( const Cell & cell : _board ) {
        const Unit * unit = cell.GetUnit();
        if ( unit == nullptr || unit->GetColor() == tower.GetColor() || unit->GetTailIndex() == cell.GetIndex() ) {
            continue;
        }
        // Index order and a strict comparison: on equal values the lower cell keeps the shot.
        const int32_t quality = static_cast<int32_t>( cell.GetQuality() );
        if ( target == nullptr || quality > best ) {
            target = unit;
            best = quality;
        }
    }
    if ( target == nullptr ) {
        return std::nullopt;
    }

    Command command( CommandType::TOWER, tower.GetType(), static_cast<int32_t>( target->GetUID() ), -1, -1 );
    std::optional<Command> applied( command );
    applySiegeCommand( command );
    return applied;
}

void Battle::Arena::ApplyActionCatapult( Command & command )
{
    if ( _catapult == nullptr ) {
        return;
    }

    const int32_t declared = command.GetValue();
    // However many shots the command claims, only the shots it carries are read.
    const size_t carried = command.GetParameters().size() / 3;
    const size_t shots = declared > 0 ? std::min( static_cast<size_t>( declared ), carried ) : 0;
    for ( size_t shot = 0; shot < shots; ++shot ) {
        const int target = command.GetValue();
        const int32_t damage = command.GetValue();
        const bool hit = command.GetValue() != 0;
        if ( target == CASTLE_NO_TARGET ) {
            continue;
        }
        // The screen shows the shot here once it exists.
        if ( hit ) {
            SetCastleTargetValue( target, GetCastleTargetValue( target ) - damage );
        }
    }
}

void Battle::Arena::ApplyActionTower( Command & command )
{
    const int type = command.GetValue();
    const uint32_t uid = static_cast<uint32_t>( command.GetValue() );

    Tower * tower = GetTower( type );
    Unit * unit = findUnit( *this, uid );
    if ( tower == nullptr || unit == nullptr || !unit->isValid() ) {
        return;
    }

    // The screen shows the shot and its result around the damage once it exists.
    TargetInfo target( unit );
    target.damage = tower->GetDamage( *unit );
    target.killed = unit->ApplyDamage( *tower, target.damage );
}

void Battle::Arena::applySiegeCommand( Command & command )
{
    if ( command.GetType() == CommandType::CATAPULT ) {
        ApplyActionCatapult( command );
    }
    else if ( command.GetType() == CommandType::TOWER ) {
        ApplyActionTower( command );
    }
}
