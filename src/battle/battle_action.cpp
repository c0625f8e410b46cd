// Applying the commands of a batch to the running battle. Commands come from the screen,
// the artificial opponent and any other producer, so every handler checks what it reads:
// an unknown uid, an invalid cell or a unit that may not act that way changes nothing.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_target.h"
#include "battle_troop.h"
#include "heroes_base.h"
#include "kingdom.h"
#include "logging.h"
#include "monster.h"
#include "monster_info.h"
#include "players.h"
#include "rand.h"
#include "resource.h"
#include "tools.h"
#include "translations.h"
#include "world.h"

namespace {
    // Lists the units one strike hits, each with its damage, and deals none of it: BattleProcess
    // does that later. The defender is always the first entry. The three abilities below are asked
    // in turn, so at most one of them adds further targets.
    Battle::TargetsInfo GetTargetsForDamage( Battle::Unit & attacker, Battle::Unit & defender, const int32_t target, const int direction,
                                             const Rand::DeterministicRandomGenerator & randomGenerator )
    {
        Battle::TargetsInfo targets;
        targets.reserve( 8 );

        Battle::TargetInfo first( &defender );
        first.damage = attacker.GetDamage( defender );

        if ( attacker.GetID() == Monster::GENIE ) {
            // Sometimes the Genie halves the enemy stack outright.
            const uint32_t roll = randomGenerator.Get( 1, 10 );
            // With 100 hit points left, half is 50: on a roll of 2, one chance in ten, ordinary
            // damage of 30 rises to 50, while 60 stays as it is. When a single creature is left,
            // the same condition takes all its hit points instead.
            const uint64_t half = defender.GetHitPoints() / 2;
            if ( roll == 2 && first.damage < half ) {
                first.damage = defender.GetCount() == 1 ? defender.GetHitPoints() : half;
                if ( Battle::Interface * screen = Battle::Arena::GetInterface() ) {
                    std::string status( Translation::gettext( "%{name} half the enemy troops!" ) );
                    StringReplace( status, "%{name}", attacker.GetName() );
                    screen->SetStatus( status, true );
                }
            }
        }
        targets.push_back( first );

        // A two-cell unit can stand on two of the cells looked at, so one already listed is
        // skipped; otherwise a single strike would damage it twice.
        const auto add = [&targets, &attacker]( Battle::Unit * unit ) {
            if ( unit == nullptr ) {
                return;
            }
            if ( std::any_of( targets.begin(), targets.end(), [unit]( const Battle::TargetInfo & info ) { return info.unit == unit; } ) ) {
                return;
            }
            Battle::TargetInfo info( unit );
            info.damage = attacker.GetDamage( *unit );
            targets.push_back( info );
        };

        if ( attacker.isDoubleCellAttack() ) {
            // This is the next cell past the target in the line of the strike. The colour of the
            // unit there is not asked, so the attacker's own side can be hit.
            const Battle::Cell * behind = Battle::Board::GetCell( target, direction );
            if ( behind != nullptr ) {
                add( const_cast<Battle::Unit *>( behind->GetUnit() ) );
            }
        }
        else if ( attacker.isAllAdjacentCellsAttack() ) {
            for ( const int32_t index : Battle::Board::GetAroundIndexes( attacker ) ) {
                Battle::Unit * unit = Battle::Arena::GetBoard()->cellAt( index )->GetUnit();
                // The unit's own colour is set against the attacker's current one, so this sweep
                // spares the attacker's side, which the cloud below does not.
                if ( unit != nullptr && unit->GetColor() != attacker.GetCurrentColor() ) {
                    add( unit );
                }
            }
        }
        else if ( attacker.isAbilityPresent( norvane::MonsterAbilityType::CLOUD_ATTACK ) && !attacker.isHandFighting() ) {
            for ( const int32_t index : Battle::Board::GetAroundIndexes( target, -1 ) ) {
                add( Battle::Arena::GetBoard()->cellAt( index )->GetUnit() );
            }
        }
        return targets;
    }
} // namespace

// Hands the command to the handler for its type, which takes the values one after another and
// returns early when a check fails. The observer is told even of a refused or unknown command, so
// hearing of one does not mean that the battle changed.
void Battle::Arena::ApplyAction( Command & command )
{
    switch ( command.GetType() ) {
    case CommandType::MOVE:
        ApplyActionMove( command );
        break;
    case CommandType::ATTACK:
        ApplyActionAttack( command );
        break;
    case CommandType::SPELLCAST:
        ApplyActionSpellCast( command );
        break;
    case CommandType::MORALE:
        ApplyActionMorale( command );
        break;
    case CommandType::CATAPULT:
        ApplyActionCatapult( command );
        break;
    case CommandType::TOWER:
        ApplyActionTower( command );
        break;
    case CommandType::RETREAT:
        ApplyActionRetreat( command );
        break;
    case CommandType::SURRENDER:
        ApplyActionSurrender( command );
        break;
    case CommandType::SKIP:
        ApplyActionSkip( command );
        break;
    case CommandType::END_TURN:
        ApplyActionEnd( command );
        break;
    case CommandType::AUTO_BATTLE:
        ApplyActionAutoBattle( command );
        break;
    default:
        break;
    }

    if ( Observer * observer = GetObserver(); observer != nullptr ) {
        observer->commandApplied( *this, command );
    }
}

// Moves a flyer in one jump and any other unit along a path. All checks that can refuse the move
// come before the bridge or the unit is touched, and both branches leave the resting place in
// finalPosition, which is applied at the end.
void Battle::Arena::ApplyActionMove( Command & command )
{
    const uint32_t uid = static_cast<uint32_t>( command.GetValue() );
    const int32_t destination = command.GetValue();

    Unit * unit = GetTroopUID( uid );
    if ( unit == nullptr || !unit->isValid() || !Board::isValidIndex( destination ) || !_board.cellAt( destination )->isPassable3( *unit, false ) ) {
        return;
    }

    Position position = Position::GetPositionWhenMoved( *unit, destination );
    if ( position.GetHead() == nullptr ) {
        return;
    }

    // The arena keeps the board sound whoever sends the move: a unit never lands on another.
    // The head cell may be free while the landing place is not: sent to its own head, a
    // two-cell unit lands one cell further on, on whatever stands there. (Turning round
    // below changes which cell is the head, not the cells.)
    if ( !position.isFreeFor( *unit ) ) {
        ERROR_LOG( "Unit " << unit->GetUID() << " cannot move to cell " << destination << ": another unit stands where it would land" );
        return;
    }

    Position finalPosition;
    if ( unit->isFlying() ) {
        unit->UpdateDirection( position.GetRect() );
        // Swapping head and tail turns the landing place to the side the unit now faces. The two
        // cells stay the same, so the check that they are free still holds.
        if ( unit->isWide() && position.isReflect() != unit->isReflect() ) {
            position.Swap();
        }
        // A screen's flight animation operates the bridge; without one it happens here: down
        // for the cell the unit lands on, up again behind it.
        if ( _interface ) {
            _interface->RedrawActionFly( *unit, position );
        }
        else if ( _bridge ) {
            const int32_t head = position.GetHead()->GetIndex();
            const int32_t tail = unit->isWide() && position.GetTail() != nullptr ? position.GetTail()->GetIndex() : -1;
            if ( _bridge->NeedDown( *unit, head ) ) {
                _bridge->Action( *unit, head );
            }
            else if ( tail != -1 && _bridge->NeedDown( *unit, tail ) ) {
                _bridge->Action( *unit, tail );
            }
            unit->SetPosition( position );
            if ( _bridge->AllowUp() ) {
                _bridge->Action( *unit, head );
            }
        }
        finalPosition = position;
    }
    else {
        const Indexes path = GetPath( *unit, position );
        if ( path.empty() ) {
            return;
        }
        // Where the walk ends, worked out before it starts so that a refused walk changes
        // nothing; a one-step path faces away from the head cell the unit leaves.
        const int32_t last = path.back();
        if ( unit->isWide() ) {
            const int32_t before = path.size() > 1 ? path[path.size() - 2] : unit->GetHeadIndex();
            // After a last step to the left, the cell before lies to the right of the last one, so
            // reflect is true; after a step to the right it is false.
            const bool reflect = ( Board::GetDirection( last, before ) & ( TOP_RIGHT | RIGHT | BOTTOM_RIGHT ) ) != 0;
            finalPosition.Set( last, true, reflect );
        }
        else {
            finalPosition.Set( last, false, unit->isReflect() );
        }
        if ( !finalPosition.isFreeFor( *unit ) ) {
            ERROR_LOG( "Unit " << unit->GetUID() << " cannot move to cell " << destination << ": another unit stands where its walk ends" );
            return;
        }

        // A screen's walking animation operates the bridge; without one the unit walks the
        // path here, so that the bridge comes down and goes up cell by cell as it passes.
        if ( _interface ) {
            _interface->RedrawActionMove( *unit, path );
        }
        else if ( _bridge ) {
            for ( const int32_t index : path ) {
                if ( _bridge->NeedDown( *unit, index ) ) {
                    _bridge->Action( *unit, index );
                }
                // A path cell that is already the unit's tail is reached by turning round, which
                // makes it the head, not by moving.
                if ( unit->isWide() && unit->GetTailIndex() == index ) {
                    unit->SetReflection( !unit->isReflect() );
                }
                else {
                    unit->SetPosition( index );
                }
                if ( _bridge->AllowUp() ) {
                    _bridge->Action( *unit, index );
                }
            }
        }
    }

    // With neither a screen nor a bridge, this is where a walking or flying unit changes its
    // place. Otherwise it settles the unit on the cells worked out above, whatever steps led
    // there.
    unit->SetPosition( finalPosition );
    unit->UpdateDirection();
}

// Carries out one strike without any answer to it. ApplyActionAttack calls it for the first blow,
// for the retaliation with the roles exchanged, and for a second blow. Cell and facing are settled
// first, then all damage is worked out, then dealt, and the attacker's own spell comes last. A
// target or direction of -1 is derived from where the two units stand.
void Battle::Arena::BattleProcess( Unit & attacker, Unit & defender, int32_t target, int direction )
{
    if ( target == -1 ) {
        const bool nearHead = Board::isNearIndexes( attacker.GetHeadIndex(), defender.GetHeadIndex() )
                              || ( attacker.isWide() && Board::isNearIndexes( attacker.GetTailIndex(), defender.GetHeadIndex() ) );
        const bool nearTail = defender.isWide()
                              && ( Board::isNearIndexes( attacker.GetHeadIndex(), defender.GetTailIndex() )
                                   || ( attacker.isWide() && Board::isNearIndexes( attacker.GetTailIndex(), defender.GetTailIndex() ) ) );
        // The tail is chosen only when it alone is within reach; the head is taken when both are
        // near, and also when neither is, as in a shot.
        target = defender.isWide() && !nearHead && nearTail ? defender.GetTailIndex() : defender.GetHeadIndex();
    }
    if ( !Board::isValidIndex( target ) ) {
        return;
    }
    const norvane::Rect & targetArea = _board.cellAt( target )->GetPos();

    bool turnTowardTarget = true;
    // The direction is measured from the attacker's head if that is next to the target, otherwise
    // from its tail. If neither is, it becomes 0 and the attacker is turned at once.
    if ( direction == -1 ) {
        if ( Board::isNearIndexes( attacker.GetHeadIndex(), target ) ) {
            direction = Board::GetDirection( attacker.GetHeadIndex(), target );
        }
        else if ( attacker.isWide() && Board::isNearIndexes( attacker.GetTailIndex(), target ) ) {
            direction = Board::GetDirection( attacker.GetTailIndex(), target );
        }
        else {
            attacker.UpdateDirection( targetArea );
            direction = 0;
            turnTowardTarget = false;
        }
    }

    if ( turnTowardTarget ) {
        if ( direction != 0 ) {
            if ( !attacker.isWide() || !Board::isNearIndexes( attacker.GetHeadIndex(), target ) ) {
                attacker.UpdateDirection( targetArea );
            }
            if ( defender.AllowResponse() && Board::isValidIndex( attacker.GetHeadIndex() ) ) {
                defender.UpdateDirection( _board.cellAt( attacker.GetHeadIndex() )->GetPos() );
            }
        }
        else {
            attacker.UpdateDirection( targetArea );
        }
    }

    attacker.SetRandomLuck();

    TargetsInfo targets = GetTargetsForDamage( attacker, defender, target, direction, _randomGenerator );

    if ( Board::isReflectDirection( direction ) != attacker.isReflect() ) {
        attacker.UpdateDirection( targetArea );
    }

    if ( _interface ) {
        _interface->RedrawActionAttackPart1( attacker, defender, targets );
    }

    // All damage was worked out before any is dealt, so the order of the targets does not change
    // the figures. The second half of the drawing needs the killed counts noted here.
    for ( TargetInfo & info : targets ) {
        if ( info.unit != nullptr ) {
            info.killed = info.unit->ApplyDamage( attacker, info.damage );
        }
    }

    if ( _interface ) {
        _interface->RedrawActionAttackPart2( attacker, targets );
    }

    // The spell follows only if the main target outlived the blow, and it is aimed at that unit's
    // head cell.
    if ( defender.isValid() ) {
        const Spell spell( attacker.GetSpellMagic() );
        if ( spell.isValid() ) {
            const int32_t head = defender.GetHeadIndex();
            TargetsInfo spellTargets = GetTargetsForSpells( attacker.GetCommander(), spell, head, nullptr );
            const bool isDispel = spell.GetID() == Spell::DISPEL_MAGIC;
            // Dispelling a unit without good spells is left out altogether, drawing included. An
            // empty list is left out too, which front() below relies on.
            if ( !spellTargets.empty() && ( !isDispel || defender.Modes( MASK_GOOD_SPELLS ) ) ) {
                if ( _interface != nullptr ) {
                    _interface->RedrawActionSpellCastStatus( spell, head, attacker.GetName(), spellTargets );
                    _interface->RedrawActionSpellCastPart1( spell, head, nullptr, spellTargets );
                }
                if ( isDispel ) {
                    // Only the beneficial bits go; their timed entries run out on their own.
                    defender.ResetModes( MASK_GOOD_SPELLS );
                }
                else {
                    // A creature's spell ignores partial resistance: only full immunity keeps it out.
                    for ( TargetInfo & info : spellTargets ) {
                        if ( info.unit != nullptr ) {
                            info.unit->ApplySpell( spell, nullptr, info );
                        }
                    }
                }
                if ( _interface != nullptr ) {
                    _interface->RedrawActionSpellCastPart2( spell, spellTargets );
                    _interface->RedrawActionMonsterSpellCastStatus( attacker, spellTargets.front() );
                }
            }
        }
    }

    attacker.PostAttackAction();
}

// Runs a whole exchange: the attacker strikes, the defender may strike back, and an attacker that
// strikes twice does so again without a second answer. The side the attacker fights for is its
// current colour, while the defender counts by its own colour.
void Battle::Arena::ApplyActionAttack( Command & command )
{
    const uint32_t attackerUid = static_cast<uint32_t>( command.GetValue() );
    const uint32_t defenderUid = static_cast<uint32_t>( command.GetValue() );
    const int32_t target = command.GetValue();
    const int direction = command.GetValue();

    Unit * attacker = GetTroopUID( attackerUid );
    Unit * defender = GetTroopUID( defenderUid );
    if ( attacker == nullptr || defender == nullptr || !attacker->isValid() || !defender->isValid() || attacker->GetCurrentColor() == defender->GetColor() ) {
        return;
    }
    // -1 leaves the cell or the direction to the strike; anything else off the board is refused.
    if ( target != -1 && !Board::isValidIndex( target ) ) {
        return;
    }
    if ( direction != -1 && direction != 0
         && std::find( std::begin( Board::aroundDirections ), std::end( Board::aroundDirections ), direction ) == std::end( Board::aroundDirections ) ) {
        return;
    }

    // Taken once, before anyone is hurt, and used again for the retaliation: a shot gets no
    // answer, and a unit that cannot shoot must be next to its victim.
    const bool handFighting = Unit::isHandFighting( *attacker, *defender );
    if ( !attacker->isArchers() && !handFighting ) {
        return;
    }

    // Notes whether the defender was blind before the blow. The mark stays through the retaliation
    // and is cleared before a second strike.
    defender->SetBlindAnswer( defender->Modes( SPELL_BLIND ) );
    BattleProcess( *attacker, *defender, target, direction );

    if ( !defender->isValid() ) {
        attacker->UpdateDirection();
        defender->UpdateDirection();
        return;
    }

    if ( handFighting && !attacker->ignoreRetaliation() && defender->AllowResponse() ) {
        // The command's cell and direction describe the attacker's blow, so the answer passes -1
        // for both and has them derived from its own side.
        BattleProcess( *defender, *attacker, -1, -1 );
        defender->SetResponse();
    }
    defender->SetBlindAnswer( false );

    // The retaliation may have killed the attacker or put one of these spells on it, so its state
    // is asked afresh here.
    if ( attacker->isValid() && attacker->isTwiceAttack() && !attacker->Modes( SPELL_BLIND | SPELL_PARALYZE | SPELL_PETRIFIED ) ) {
        BattleProcess( *attacker, *defender, target, direction );
    }

    attacker->UpdateDirection();
    defender->UpdateDirection();
}

// Good morale gives a unit that has moved another go; bad morale takes the turn from one that has
// not. The morale mode is cleared as it is used, so a repeated command does not change the turn
// again, and _endOfTurn is kept in step with MODE_MOVED.
void Battle::Arena::ApplyActionMorale( Command & command )
{
    const uint32_t uid = static_cast<uint32_t>( command.GetValue() );
    const bool good = command.GetValue() != 0;

    Unit * unit = GetTroopUID( uid );
    if ( unit == nullptr || !unit->isValid() ) {
        return;
    }

    if ( good ) {
        if ( unit->Modes( MODE_GOOD_MORALE ) && unit->Modes( MODE_MOVED ) ) {
            unit->ResetModes( MODE_GOOD_MORALE | MODE_MOVED );
            _endOfTurn = false;
        }
    }
    else if ( !unit->Modes( MODE_MOVED ) && unit->Modes( MODE_BAD_MORALE ) ) {
        unit->ResetModes( MODE_BAD_MORALE );
        unit->SetModes( MODE_MOVED );
        _endOfTurn = true;
    }

    if ( _interface ) {
        _interface->RedrawActionMorale( *unit, good );
    }
}

void Battle::Arena::ApplyActionSkip( Command & command )
{
    const uint32_t uid = static_cast<uint32_t>( command.GetValue() );
    const bool hard = command.GetValue() != 0;

    Unit * unit = GetTroopUID( uid );
    if ( unit == nullptr || !unit->isValid() || unit->Modes( MODE_MOVED ) ) {
        return;
    }

    // A first soft skip sets only MODE_WAITING, so the unit has not moved yet and can still act. A
    // second one finds that mode set and adds MODE_HARD_SKIP and MODE_MOVED, which ends its turn.
    // A hard skip does all of this at once.
    if ( hard || unit->Modes( MODE_WAITING ) ) {
        unit->SetModes( MODE_HARD_SKIP | MODE_MOVED );
    }
    unit->SetModes( MODE_WAITING );

    if ( _interface ) {
        _interface->RedrawActionSkipStatus( *unit );
    }
}

// Marks the unit's turn as used, which the move and attack handlers do not do themselves. Validity
// is not asked for, so a unit lost to a retaliation can still have its turn closed.
void Battle::Arena::ApplyActionEnd( Command & command )
{
    Unit * unit = GetTroopUID( static_cast<uint32_t>( command.GetValue() ) );
    if ( unit == nullptr || unit->Modes( MODE_MOVED ) ) {
        return;
    }

    unit->SetModes( MODE_MOVED );
    if ( unit->Modes( MODE_WAITING ) && _interface ) {
        _interface->RedrawActionSkipStatus( *unit );
    }
}

// The command carries nothing that is read: the side that retreats is the one whose colour is
// current. Only that army's result is set here; no unit or board cell is changed.
void Battle::Arena::ApplyActionRetreat( const Command & /* command */ )
{
    if ( !CanRetreatOpponent( _currentColor ) ) {
        return;
    }
    if ( _army1->GetColor() == _currentColor ) {
        _result.army1 = RESULT_RETREAT;
    }
    else if ( _army2->GetColor() == _currentColor ) {
        _result.army2 = RESULT_RETREAT;
    }
}

// Ends the battle for the current side against payment. The price is checked against the kingdom's
// funds before any result is set, so a side that cannot pay fights on with nothing changed. The
// same sum then leaves its kingdom and goes to the opponent's.
void Battle::Arena::ApplyActionSurrender( const Command & /* command */ )
{
    if ( !CanSurrenderOpponent( _currentColor ) ) {
        return;
    }

    uint32_t price = 0;
    if ( _army1->GetColor() == _currentColor ) {
        price = _army1->GetSurrenderCost();
    }
    else if ( _army2->GetColor() == _currentColor ) {
        price = _army2->GetSurrenderCost();
    }
    const Funds cost( Resource::GOLD, price );

    Kingdom & kingdom = world.GetKingdom( _currentColor );
    if ( !kingdom.AllowPayment( cost ) ) {
        return;
    }

    if ( _army1->GetColor() == _currentColor ) {
        _result.army1 = RESULT_SURRENDER;
    }
    else if ( _army2->GetColor() == _currentColor ) {
        _result.army2 = RESULT_SURRENDER;
    }
    kingdom.OddFundsResource( cost );
    world.GetKingdom( GetOppositeColor( _currentColor ) ).AddFundsResource( cost );
}

// Switches the colour's bit over, so the same command turns auto battle on and off: with bits 3
// set, colour 2 leaves 1, and sent again brings back 3. The old state is kept in removed because
// the message is chosen after the bits have changed.
void Battle::Arena::ApplyActionAutoBattle( Command & command )
{
    const int color = command.GetValue();
    const bool removed = ( _autoBattleColors & color ) != 0;
    if ( removed ) {
        _autoBattleColors &= ~color;
    }
    else {
        _autoBattleColors |= color;
    }

    if ( _interface ) {
        const Player * player = Players::Get( color );
        if ( player != nullptr ) {
            std::string status( Translation::gettext( removed ? "%{name} has turned off the auto battle" : "%{name} has turned on the auto battle" ) );
            StringReplace( status, "%{name}", player->GetName() );
            _interface->SetStatus( status, true );
        }
    }
}
