// The round loop of the running battle: who acts next, the unit's turn, and the outcome
// at the end of a round.

#include <algorithm>
#include <cstdint>

#include "ai.h"
#include "battle_arena.h"
#include "battle_tower.h"
#include "battle_troop.h"
#include "heroes_base.h"
#include "logging.h"
#include "monster.h"
#include "players.h"
#include "rand.h"
#include "settings.h"
#include "timing.h"

namespace {
    // A unit's turn that has not ended after this many batches ends by force: a producer
    // that never moves or waits the unit must not hang the battle.
    constexpr int maxBatchesPerTurn = 16;

    // A battle still undecided after this many rounds counts as the attacker's retreat,
    // so that two sides that can never reach each other still end.
    constexpr uint32_t maxRounds = 100;

    // Modes that stop TurnTroop from queuing the good morale command for a unit that has already
    // moved.
    constexpr uint32_t immovableModes = Battle::SPELL_BLIND | Battle::SPELL_PARALYZE | Battle::SPELL_PETRIFIED;

    // The first stage accepts units that are not waiting, the second only those that are. Speed 0
    // fails both, and since runStage goes on until nobody passes, a unit that has acted must come
    // to fail this test.
    bool isCandidate( const Battle::Unit & unit, const bool firstStage )
    {
        return unit.Modes( Battle::MODE_WAITING ) != firstStage && unit.GetSpeed() != 0;
    }

    // Only the front candidate of each list is compared, so both lists must come sorted by
    // prepareStage for the same stage. With remove set, the chosen unit leaves its list, and
    // repeated calls then yield the whole order.
    Battle::Unit * GetCurrentUnitForBattleStage( Battle::Units & listA, Battle::Units & listB, const bool firstStage, const bool preferA,
                                                 const bool remove )
    {
        const auto firstCandidate = [firstStage]( Battle::Units & list ) {
            for ( auto it = list.begin(); it != list.end(); ++it ) {
                if ( isCandidate( **it, firstStage ) ) {
                    return it;
                }
            }
            return list.end();
        };

        const auto a = firstCandidate( listA );
        const auto b = firstCandidate( listB );
        bool chooseA = false;
        if ( a == listA.end() && b == listB.end() ) {
            return nullptr;
        }
        // A side without candidates loses the pick whatever the speeds or the preference, and its
        // end iterator is never dereferenced below.
        if ( a == listA.end() || b == listB.end() ) {
            chooseA = a != listA.end();
        }
        else {
            const uint32_t speedA = ( *a )->GetSpeed();
            const uint32_t speedB = ( *b )->GetSpeed();
            if ( speedA == speedB ) {
                chooseA = preferA;
            }
            else if ( firstStage || Settings::Get().ExtBattleReverseWaitOrder() ) {
                chooseA = speedA > speedB;
            }
            else {
                // Waiting units act slowest first here: with speeds 4 and 6, the unit of speed 4
                // is picked.
                chooseA = speedA < speedB;
            }
        }

        Battle::Units & list = chooseA ? listA : listB;
        const auto chosen = chooseA ? a : b;
        // Read before the erase, which invalidates the chosen iterator.
        Battle::Unit * unit = *chosen;
        if ( remove ) {
            list.erase( chosen );
        }
        return unit;
    }

    // The working copies of both sides in the order a stage picks from.
    void prepareStage( Battle::Units & attackers, Battle::Units & defenders, const bool firstStage )
    {
        // This condition has to match the one in GetCurrentUnitForBattleStage; otherwise the front
        // of a list would not be the unit its comparison expects.
        if ( firstStage || Settings::Get().ExtBattleReverseWaitOrder() ) {
            attackers.SortFastest();
            defenders.SortFastest();
            return;
        }
        // Reversed first, so that among equal speeds the later army slot waits less.
        std::reverse( attackers.begin(), attackers.end() );
        std::reverse( defenders.begin(), defenders.end() );
        attackers.SortSlowest();
        defenders.SortSlowest();
    }

    Battle::Unit * GetCurrentUnit( const Battle::Force & attacker, const Battle::Force & defender, const bool firstStage, const int preferredColor )
    {
        Battle::Units attackers( attacker.getUnits(), true );
        Battle::Units defenders( defender.getUnits(), true );
        prepareStage( attackers, defenders, firstStage );

        Battle::Unit * unit = GetCurrentUnitForBattleStage( attackers, defenders, firstStage, preferredColor != defender.GetColor(), false );
        return unit != nullptr && unit->isValid() ? unit : nullptr;
    }

    // What a batch of commands may change; a batch that changes none of it made no progress.
    struct TurnState
    {
        uint32_t modes;
        int32_t head;
        int32_t tail;
        uint32_t count;
        bool commanderCast;
        // Switching auto battle changes who decides the next batch, so it counts as progress too.
        int autoBattleColors;
        uint32_t attackerResult;
        uint32_t defenderResult;

        bool operator==( const TurnState & other ) const
        {
            return modes == other.modes && head == other.head && tail == other.tail && count == other.count && commanderCast == other.commanderCast
                   && autoBattleColors == other.autoBattleColors && attackerResult == other.attackerResult && defenderResult == other.defenderResult;
        }
    };
} // namespace

bool Battle::Arena::BattleValid() const
{
    return _army1->isValid() && _army2->isValid() && _result.army1 == 0 && _result.army2 == 0;
}

// Rebuilds the strip from scratch: the history first, then a simulation of the picks to come on
// private copies. The round starts with a null currentUnit, as nobody is acting yet.
void Battle::Arena::updateOrderOfUnits( const Unit * currentUnit )
{
    if ( !_orderOfUnits ) {
        return;
    }
    // The strip shows who acted, then who acts next in the order the picks would take.
    Units & order = *_orderOfUnits;
    order.clear();
    order.insert( order.end(), _orderHistory.begin(), _orderHistory.end() );

    const auto fill = [this, currentUnit, &order]( const bool firstStage ) {
        Units attackers( _army1->getUnits(), true );
        Units defenders( _army2->getUnits(), true );
        prepareStage( attackers, defenders, firstStage );
        int preferred = _preferredColor;
        while ( Unit * unit = GetCurrentUnitForBattleStage( attackers, defenders, firstStage, preferred != GetArmyColor2(), true ) ) {
            // The acting unit already stands last in the history. It does not flip the preference,
            // since runStage has done so for it.
            if ( unit == currentUnit ) {
                continue;
            }
            order.push_back( unit );
            preferred = unit->GetArmyColor() == GetArmyColor1() ? GetArmyColor2() : GetArmyColor1();
        }
    };
    fill( true );
    if ( Settings::Get().ExtBattleSoftWait() ) {
        fill( false );
    }
}

// Plays one round: both forces are renewed, units act in one or two stages, and decideOutcome then
// records any result in _result.
void Battle::Arena::Turns()
{
    ++_turnNumber;
    if ( _interface ) {
        _interface->RedrawActionNewTurn();
    }

    _army1->NewTurn();
    _army2->NewTurn();

    _orderHistory.clear();
    _orderHistory.reserve( 25 );
    updateOrderOfUnits( nullptr );

    bool catapultDone = false;
    bool towersDone = false;

    // The unit is picked anew after every turn instead of from a fixed list, so deaths and changed
    // speeds or modes take effect at once.
    const auto runStage = [&]( const bool firstStage ) {
        while ( _army1->isValid() && _army2->isValid() && _result.army1 == 0 && _result.army2 == 0 ) {
            Unit * unit = GetCurrentUnit( *_army1, *_army2, firstStage, _preferredColor );
            if ( unit == nullptr ) {
                break;
            }

            _currentColor = unit->GetCurrentOrArmyColor();
            // The side that acts now loses the next tie: with two units of speed 5 on each side,
            // the turns alternate.
            _preferredColor = unit->GetArmyColor() == GetArmyColor1() ? GetArmyColor2() : GetArmyColor1();

            if ( _orderOfUnits ) {
                _orderHistory.push_back( unit );
                updateOrderOfUnits( unit );
            }

            // The catapult acts before the first pick of the attacker's colour, the towers before
            // the first of the defender's. A side with no pick in the first stage gets no such
            // action that round.
            if ( _castle != nullptr && firstStage ) {
                if ( !catapultDone && unit->GetColor() == GetArmyColor1() ) {
                    CatapultAction();
                    catapultDone = true;
                }
                if ( !towersDone && unit->GetColor() == GetArmyColor2() ) {
                    for ( const int type : { TOWER_MAIN, TOWER_LEFT, TOWER_RIGHT } ) {
                        if ( towerStands( type ) ) {
                            TowerAction( *GetTower( type ) );
                            updateOrderOfUnits( unit );
                        }
                    }
                    if ( !_army1->isValid() ) {
                        break;
                    }
                    towersDone = true;
                    if ( !_army2->isValid() || _result.army1 != 0 || _result.army2 != 0 ) {
                        break;
                    }
                }
            }

            if ( _bridge ) {
                _bridge->SetPassable( *unit );
            }

            TurnTroop( unit );

            // A unit that chose to wait has not finished its round. Its history entry goes, or the
            // strip would show it twice: there and among the waiting units.
            if ( firstStage && _orderOfUnits && unit->Modes( MODE_WAITING ) && !unit->Modes( MODE_MOVED ) && !_orderHistory.empty() ) {
                _orderHistory.pop_back();
            }
        }
    };

    runStage( true );
    if ( Settings::Get().ExtBattleSoftWait() ) {
        runStage( false );
    }

    decideOutcome();
}

// Leaves _result at zero while the battle goes on; otherwise fills in both outcomes, the
// experience and the dead of the loser.
void Battle::Arena::decideOutcome()
{
    if ( _turnNumber >= maxRounds && _result.army1 == 0 && _result.army2 == 0 && _army1->isValid() && _army2->isValid() ) {
        ERROR_LOG( "The battle is still undecided after " << _turnNumber << " rounds: the attacker counts as having retreated" );
        _result.army1 = RESULT_RETREAT;
    }

    if ( !_army1->isValid() || ( _result.army1 & ( RESULT_RETREAT | RESULT_SURRENDER ) ) != 0 ) {
        _result.army1 |= RESULT_LOSS;
        // Survivors that were all summoned do not make a winner, so both sides can end with a
        // loss.
        _result.army2 = _army2->isValid( false ) ? RESULT_WINS : RESULT_LOSS;
    }
    else if ( !_army2->isValid() || ( _result.army2 & ( RESULT_RETREAT | RESULT_SURRENDER ) ) != 0 ) {
        _result.army2 |= RESULT_LOSS;
        _result.army1 = _army1->isValid( false ) ? RESULT_WINS : RESULT_LOSS;
    }

    if ( _result.army1 == 0 && _result.army2 == 0 ) {
        return;
    }

    // Sums run in 64 bits and stop at the 32-bit limit instead of wrapping: 5,000,000,000 becomes
    // 4,294,967,295.
    const auto toExperience = []( const uint64_t value ) { return static_cast<uint32_t>( std::min<uint64_t>( value, UINT32_MAX ) ); };
    const bool attackerFled = ( _result.army1 & ( RESULT_RETREAT | RESULT_SURRENDER ) ) != 0;
    const bool defenderFled = ( _result.army2 & ( RESULT_RETREAT | RESULT_SURRENDER ) ) != 0;

    uint64_t attackerExperience = _army2->GetDeadHitPoints();
    uint64_t defenderExperience = _army1->GetDeadHitPoints();
    // An enemy commander who did not flee is worth 500 more: 1,200 lost hit points give 1,700.
    if ( _army1->GetCommander() != nullptr && !attackerFled ) {
        defenderExperience += 500;
    }
    if ( ( _isTown || _army2->GetCommander() != nullptr ) && !defenderFled ) {
        attackerExperience += 500;
    }
    _result.exp1 = toExperience( attackerExperience );
    _result.exp2 = toExperience( defenderExperience );

    if ( ( _result.army1 & RESULT_LOSS ) != 0 ) {
        _result.killed = toExperience( _army1->GetDeadCounts() );
    }
    else if ( ( _result.army2 & RESULT_LOSS ) != 0 ) {
        _result.killed = toExperience( _army2->GetDeadCounts() );
    }
    else {
        _result.killed = 0;
    }
}

void Battle::Arena::RemoteTurn( const Unit & unit, Actions & actions )
{
    AI::GetBattleOpponent().BattleTurn( *this, unit, actions );
}

void Battle::Arena::HumanTurn( const Unit & unit, Actions & actions )
{
    if ( _interface ) {
        _interface->HumanTurn( unit, actions );
    }
}

// A turn is a series of batches: commands are collected, folded into the seed, then applied one by
// one. It ends when the unit has moved, has begun to wait or is gone, when the battle is decided,
// or by force when nothing changes.
void Battle::Arena::TurnTroop( Unit * unit )
{
    if ( unit->isAffectedByMorale() ) {
        unit->SetRandomMorale();
    }

    const auto snapshot = [this, unit]() {
        const HeroBase * commander = GetCurrentCommander();
        return TurnState{ unit->GetModes(),
                          unit->GetHeadIndex(),
                          unit->GetTailIndex(),
                          unit->GetCount(),
                          commander != nullptr && commander->Modes( HeroBase::SPELL_CAST_THIS_ROUND ),
                          _autoBattleColors,
                          _result.army1,
                          _result.army2 };
    };

    int batches = 0;
    // A finished turn leaves this flag true, so without the reset the loop would not run.
    _endOfTurn = false;
    while ( !_endOfTurn ) {
        Actions actions;
        bool pending = false;
        if ( _interface ) {
            // Commands the interface already holds go first; morale, AI and player input wait for
            // a batch without any.
            _interface->getPendingActions( actions );
            pending = !actions.empty();
        }

        const TurnState before = snapshot();

        if ( !pending ) {
            if ( !unit->isValid() ) {
                _endOfTurn = true;
            }
            else if ( unit->Modes( MODE_BAD_MORALE ) && !unit->Modes( MODE_WAITING ) ) {
                // A waiting unit does not come here. The flag set below ends the turn and also
                // keeps the command loop from adding a good morale command.
                actions.emplace_back( CommandType::MORALE, static_cast<int32_t>( unit->GetUID() ), 0, -1, -1 );
                _endOfTurn = true;
            }
            else {
                _globalAIPathfinder.calculate( *unit );
                if ( unit->isControlRemote() || ( unit->GetCurrentControl() & CONTROL_AI ) != 0 || ( _autoBattleColors & unit->GetCurrentColor() ) != 0 ) {
                    RemoteTurn( *unit, actions );
                }
                else {
                    HumanTurn( *unit, actions );
                }
            }
        }

        // Folded before the first command is applied, so the draws that follow depend on the
        // commands given. Morale commands appended below are not folded.
        _randomGenerator.UpdateSeed( FoldCommandsIntoSeed( _randomGenerator.GetSeed(), actions ) );

        // Taken before the batch runs, to tell a unit that waited earlier from one that starts
        // waiting now.
        const bool wasWaiting = unit->Modes( MODE_WAITING );

        while ( !actions.empty() ) {
            ApplyAction( actions.front() );
            actions.pop_front();
            updateOrderOfUnits( unit );

            if ( !_army1->isValid() || !_army2->isValid() || _result.army1 != 0 || _result.army2 != 0 ) {
                _endOfTurn = true;
                break;
            }
            if ( _endOfTurn || !unit->isValid() ) {
                continue;
            }
            // A unit loses the extra action by a hard skip if it was waiting before, or by
            // starting to wait now if it was not.
            const bool skipTest = wasWaiting ? !unit->Modes( MODE_HARD_SKIP ) : !unit->Modes( MODE_WAITING );
            if ( unit->Modes( MODE_GOOD_MORALE ) && unit->Modes( MODE_MOVED ) && !unit->Modes( immovableModes ) && skipTest ) {
                // Joins the same batch. Applying it has to clear one of the tested modes, or the
                // queue would never run empty.
                actions.emplace_back( CommandType::MORALE, static_cast<int32_t>( unit->GetUID() ), 1, -1, -1 );
            }
        }

        // An old waiting flag must not end the turn, or a unit picked in the second stage could
        // not act over more than one batch.
        if ( actions.empty() && ( unit->Modes( MODE_MOVED ) || ( unit->Modes( MODE_WAITING ) && !wasWaiting ) ) ) {
            _endOfTurn = true;
        }

        if ( !_endOfTurn ) {
            ++batches;
            // A batch with only a commander's spell passes, as commanderCast differs; the
            // sixteenth batch ends the turn even if it changed something.
            if ( snapshot() == before || batches >= maxBatchesPerTurn ) {
                ERROR_LOG( "The turn of unit " << unit->GetUID() << " made no progress after " << batches << " batches: it ends here" );
                // Applied, not folded: a healthy battle never gets here, so its replays stay the same.
                Command endTurn( CommandType::END_TURN, static_cast<int32_t>( unit->GetUID() ), -1, -1, -1 );
                ApplyAction( endTurn );
                updateOrderOfUnits( unit );
                _endOfTurn = true;
            }
        }

        _board.Reset();
        if ( _interface ) {
            norvane::delayforMs( 10 );
        }
    }
}
