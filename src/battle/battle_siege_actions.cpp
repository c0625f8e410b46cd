// The arena's side of the siege parts: making the towers and the catapult, and the shots
// of the catapult and the towers with their commands and handlers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "battle_arena.h"
#include "battle_board.h"
#include "battle_catapult.h"
#include "battle_cell.h"
#include "battle_command.h"
#include "battle_target.h"
#include "battle_tower.h"
#include "battle_troop.h"
#include "castle.h"
#include "heroes_base.h"

namespace {
    // The slot of each tower type in the arena.
    size_t towerSlot( const int type )
    {
        return type == Battle::TOWER_LEFT ? 0 : ( type == Battle::TOWER_MAIN ? 1 : 2 );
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
        _towers[towerSlot( type )] = std::make_unique<Tower>( *_castle, type, _randomGenerator, _uidGenerator.GetUniqueId() );
    }

    // Only a commander brings a catapult.
    if ( const HeroBase * commander = _army1->GetCommander(); commander != nullptr ) {
        _catapult = std::make_unique<Catapult>( *commander, _randomGenerator );
    }
}

std::optional<Battle::Command> Battle::Arena::CatapultAction()
{
    if ( _catapult == nullptr ) {
        return std::nullopt;
    }

    CastleTargetValues values{};
    for ( int target = CAT_WALL1; target <= CAT_CENTRAL_TOWER; ++target ) {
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
    ApplyAction( command );
    return applied;
}

std::optional<Battle::Command> Battle::Arena::TowerAction( const Tower & tower )
{
    _board.Reset();
    _board.SetEnemyQuality( tower );

    const Unit * target = nullptr;
    int32_t best = std::numeric_limits<int32_t>::min();
    for ( const Cell & cell : _board ) {
        const Unit * unit = cell.GetUnit();
        if ( unit == nullptr || unit->GetColor() == tower.GetColor() || unit->GetTailIndex() == cell.GetIndex() ) {
            continue;
        }
        // A value below 0 is a unit not to strike; index order and a strict comparison leave
        // the shot to the lower cell on equal values.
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
    ApplyAction( command );
    return applied;
}

void Battle::Arena::ApplyActionCatapult( Command & command )
{
    if ( _catapult == nullptr ) {
        return;
    }

    const int32_t claimed = command.GetValue();
    // However many shots the command claims, only the shots it carries are read.
    const size_t carried = command.GetParameters().size() / 3;
    const size_t shots = claimed > 0 ? std::min( static_cast<size_t>( claimed ), carried ) : 0;
    for ( size_t shot = 0; shot < shots; ++shot ) {
        const int target = command.GetValue();
        const int32_t damage = command.GetValue();
        const bool hit = command.GetValue() != 0;
        if ( target == 0 ) {
            continue;
        }
        if ( _interface ) {
            _interface->RedrawActionCatapult( target, hit );
        }
        // A shot never builds a wall up, and damage beyond the wall's strength only breaches it.
        if ( hit ) {
            const int value = GetCastleTargetValue( target );
            SetCastleTargetValue( target, value - std::min( std::max( damage, 0 ), value ) );
        }
    }
}

void Battle::Arena::ApplyActionTower( Command & command )
{
    const int type = command.GetValue();
    const uint32_t uid = static_cast<uint32_t>( command.GetValue() );

    Tower * tower = GetTower( type );
    Unit * unit = GetTroopUID( uid );
    if ( tower == nullptr || unit == nullptr || !unit->isValid() ) {
        return;
    }

    TargetInfo target( unit );
    target.damage = tower->GetDamage( *unit );
    if ( _interface ) {
        _interface->RedrawActionTowerPart1( *tower, *unit );
    }
    target.killed = unit->ApplyDamage( *tower, target.damage );
    if ( _interface ) {
        _interface->RedrawActionTowerPart2( *tower, target );
    }
}
