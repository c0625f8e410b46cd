#include "ai_hero_turn.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <unordered_map>

#include "ai.h"
#include "ai_castle.h"
#include "ai_hero_move.h"
#include "ai_object_values.h"
#include "castle.h"
#include "heroes.h"
#include "kingdom.h"
#include "logging.h"
#include "maps.h"
#include "maps_tiles.h"
#include "route.h"
#include "world.h"

namespace {
    // Two scores or multipliers this close count as equal.
    constexpr double heroTurnEqualityMargin = 0.001;

    // Mode bits that earlier turns may have left on a hero and that a new turn starts
    // without, together with the done bit.
    constexpr uint32_t heroTurnStartModes = 0x40000 | 0x80000 | Heroes::AI_TURN_DONE;

    // The army-strength multipliers of the pathfinder, from cautious to bold.
    constexpr double heroTurnFirstRelaxedMultiplier = 1.5;
    constexpr double heroTurnLastRelaxedMultiplier = 1.3;
    constexpr double heroTurnLosingGameMultiplier = 0.8;

    constexpr double heroTurnDangerousRegionPenalty = 20000;
    constexpr double heroTurnEnterableTownPenalty = 10000;

    // What a hero's move could change; a move that changed none of it and acted nowhere
    // would be chosen again the same way for ever.
    struct HeroMoveTrace
    {
        explicit HeroMoveTrace( const Heroes & hero, const uint64_t actions )
            : index( hero.GetIndex() ), movePoints( hero.GetMovePoints() ), routeSteps( hero.GetPath().size() ), actionsCompleted( actions )
        {}

        bool operator==( const HeroMoveTrace & other ) const
        {
            return index == other.index && movePoints == other.movePoints && routeSteps == other.routeSteps &&
                   actionsCompleted == other.actionsCompleted;
        }

        int32_t index;
        uint32_t movePoints;
        // An empty route keeps the destination it was given, so only the steps tell.
        size_t routeSteps;
        uint64_t actionsCompleted;
    };
} // namespace

void AI::addHeroToMove( Heroes * hero, std::vector<HeroToMove> & heroes )
{
    if ( !hero->Modes( Heroes::PATROL ) ) {
        heroes.push_back( { hero, -1, 0 } );
        return;
    }
    const uint32_t radius = static_cast<uint32_t>( std::max( 0, hero->GetSquarePatrol() ) );
    heroes.push_back( { hero, Maps::GetIndexFromAbsPoint( hero->GetCenterPatrol() ), radius } );
}

double AI::getTargetDistance( const uint32_t pathCost, const uint32_t movePoints )
{
    if ( pathCost <= movePoints ) {
        return pathCost;
    }
    return static_cast<double>( movePoints ) + 2.0 * static_cast<double>( pathCost - movePoints );
}

double AI::getTargetScore( const double value, const uint32_t pathCost, const uint32_t movePoints )
{
    const double distance = getTargetDistance( pathCost, movePoints );
    return value - distance * std::log10( distance );
}

double AI::getTargetDanger( const Heroes & hero, const int32_t index, const double regionThreat )
{
    if ( regionThreat <= 0 || regionThreat <= hero.GetArmy().GetStrength() ) {
        return 0;
    }
    const Castle * castle = world.getCastleEntrance( Maps::GetPoint( index ) );
    if ( castle != nullptr && ( castle->GetColor() == hero.GetColor() || castle->GetGarrisonStrength( &hero ) <= 0 ) ) {
        return heroTurnEnterableTownPenalty;
    }
    return heroTurnDangerousRegionPenalty;
}

uint32_t AI::getHeroesTurnSelectionLimit( const size_t heroesQueued )
{
    return static_cast<uint32_t>( 64 * ( std::min<size_t>( heroesQueued, UINT32_MAX / 64 - 1 ) + 1 ) );
}

int AI::Normal::getPriorityTarget( const Heroes & hero, double & priority, const int patrolCentre, const uint32_t patrolDistance )
{
    const double ignoreValue = static_cast<double>( world.getSize() ) * -200.0;
    priority = ignoreValue;

    _pathfinder.reEvaluateIfNeeded( hero );
    const uint32_t movePoints = hero.GetMovePoints();

    int target = -1;
    if ( _pathfinder.getStart() != -1 ) {
        // Both caches live for this call only: validity and values change with every move.
        std::vector<int8_t> validity( static_cast<size_t>( world.getSize() ), -1 );
        std::unordered_map<int64_t, double> values;

        const auto isValid = [this, &hero, &validity]( const int32_t index ) {
            int8_t & known = validity[static_cast<size_t>( index )];
            if ( known < 0 ) {
                known = HeroesValidObject( hero, index, _pathfinder ) ? 1 : 0;
            }
            return known == 1;
        };
        // A value found for a target serves the same object on the way to another, and the
        // other way round, whatever distance it was first found with.
        const auto valueOf = [this, &hero, &values, ignoreValue]( const int32_t index, const int32_t type, const uint32_t distance ) {
            const int64_t key = static_cast<int64_t>( index ) * 256 + type;
            const auto known = values.find( key );
            if ( known != values.end() ) {
                return known->second;
            }
            const double value = getObjectValue( hero, index, ignoreValue, distance );
            values.emplace( key, value );
            return value;
        };

        for ( const IndexObject & object : _mapObjects ) {
            const int32_t index = object.index;
            if ( !Maps::isValidAbsIndex( index ) ) {
                continue;
            }
            if ( patrolCentre != -1 && Maps::GetApproximateDistance( index, patrolCentre ) > patrolDistance ) {
                continue;
            }
            if ( !isValid( index ) ) {
                continue;
            }
            const uint32_t pathCost = _pathfinder.getDistance( index );
            if ( pathCost == 0 ) {
                continue;
            }

            double value = valueOf( index, object.object, pathCost );
            for ( const IndexObject & onTheWay : _pathfinder.getObjectsOnTheWay( index, false ) ) {
                if ( !isValid( onTheWay.index ) || !isKnownObject( onTheWay.index, onTheWay.object ) ) {
                    continue;
                }
                const double extra = valueOf( onTheWay.index, onTheWay.object, 0 );
                if ( extra > 0 ) {
                    value += extra;
                }
            }
            // A region id the last survey did not count (the map changed since) is an empty region.
            value -= getTargetDanger( hero, index, getRegionStats( world.GetTiles( index ).GetRegion() ).highestThreat );

            const double score = getTargetScore( value, pathCost, movePoints );
            if ( score > priority + heroTurnEqualityMargin ) {
                priority = score;
                target = index;
            }
        }
    }

    if ( target == -1 && patrolCentre == -1 ) {
        // Nothing worth a visit: uncovering the map is the next best thing, but a patrol
        // never leaves its area to do it.
        return _pathfinder.getFogDiscoveryTile( hero );
    }
    return target;
}

AI::HeroMoveChoice AI::Normal::selectHeroToMove( const std::vector<HeroToMove> & heroes )
{
    HeroMoveChoice best;
    for ( const HeroToMove & entry : heroes ) {
        double priority = 0;
        const int target = getPriorityTarget( *entry.hero, priority, entry.patrolCentre, entry.patrolDistance );
        if ( target == -1 ) {
            continue;
        }
        // Even a negative score moves the first hero that has a target at all.
        if ( best.hero == nullptr || priority > best.priority + heroTurnEqualityMargin ) {
            best = { entry.hero, target, priority };
        }
    }
    return best;
}

AI::HeroMoveChoice AI::Normal::chooseHeroToMove( const std::vector<HeroToMove> & heroes )
{
    if ( heroes.empty() ) {
        return {};
    }
    const double startMultiplier = _pathfinder.getArmyStrengthMultiplier();

    while ( true ) {
        const HeroMoveChoice choice = selectHeroToMove( heroes );
        if ( choice.hero != nullptr ) {
            return choice;
        }
        const double multiplier = _pathfinder.getArmyStrengthMultiplier();
        if ( multiplier <= heroTurnLastRelaxedMultiplier + heroTurnEqualityMargin ) {
            break;
        }
        // A kingdom without towns has nothing to lose by taking on guards of its own strength.
        if ( heroes.front().hero->isLosingGame() ) {
            _pathfinder.setArmyStrengthMultiplier( heroTurnLosingGameMultiplier );
        }
        else if ( multiplier > heroTurnFirstRelaxedMultiplier + heroTurnEqualityMargin ) {
            _pathfinder.setArmyStrengthMultiplier( heroTurnFirstRelaxedMultiplier );
        }
        else {
            _pathfinder.setArmyStrengthMultiplier( heroTurnLastRelaxedMultiplier );
        }
    }

    // Nobody has anything to do: a hero that stands in a passage makes way for the others.
    for ( const HeroToMove & entry : heroes ) {
        const Heroes & hero = *entry.hero;
        if ( hero.Modes( Heroes::PATROL ) && hero.inCastle() != nullptr ) {
            continue;
        }
        if ( _pathfinder.isHeroPossiblyBlockingWay( hero ) ) {
            const int32_t aside = _pathfinder.getNearestTileToMove( hero );
            if ( aside != -1 ) {
                return { entry.hero, aside, 0 };
            }
        }
    }

    _pathfinder.setArmyStrengthMultiplier( startMultiplier );
    return {};
}

bool AI::Normal::HeroesTurn( VecHeroes & heroes )
{
    if ( heroes.empty() ) {
        return true;
    }

    std::vector<HeroToMove> queue;
    size_t heroesQueued = 0;
    const auto enqueue = [&queue, &heroesQueued]( Heroes * hero ) {
        if ( hero->Modes( Heroes::PATROL ) && hero->GetSquarePatrol() == 0 ) {
            hero->SetModes( Heroes::AI_TURN_DONE );
            return;
        }
        hero->ResetModes( heroTurnStartModes );
        if ( !hero->MayStillMove( false, false ) ) {
            hero->SetModes( Heroes::AI_TURN_DONE );
            return;
        }
        addHeroToMove( hero, queue );
        ++heroesQueued;
    };
    for ( Heroes * hero : heroes ) {
        enqueue( hero );
    }

    const double startMultiplier = _pathfinder.getArmyStrengthMultiplier();
    uint32_t selections = 0;

    while ( !queue.empty() ) {
        // A choice with its relaxations counts as one selection.
        if ( selections >= getHeroesTurnSelectionLimit( heroesQueued ) ) {
            ERROR_LOG( "The computer's hero turn stopped after " << selections << " selections with " << queue.size()
                                                                 << " heroes still queued" );
            _pathfinder.setArmyStrengthMultiplier( startMultiplier );
            return false;
        }
        ++selections;
        _largestHeroesTurnSelections = std::max( _largestHeroesTurnSelections, selections );

        const HeroMoveChoice choice = chooseHeroToMove( queue );
        if ( choice.hero == nullptr ) {
            for ( const HeroToMove & entry : queue ) {
                if ( !entry.hero->MayStillMove( false, false ) ) {
                    entry.hero->SetModes( Heroes::AI_TURN_DONE );
                }
            }
            return false;
        }

        const size_t heroCount = heroes.size();
        if ( !moveHeroToTarget( *choice.hero, choice.target ) ) {
            // Asked again, the hero would choose the same target the same way for ever.
            choice.hero->SetModes( Heroes::AI_TURN_DONE );
        }
        // A prisoner freed on the way joins the queue like the others did.
        if ( heroes.size() > heroCount ) {
            enqueue( heroes.back() );
        }
        queue.erase( std::remove_if( queue.begin(), queue.end(),
                                     []( const HeroToMove & entry ) {
                                         if ( !entry.hero->MayStillMove( false, false ) ) {
                                             entry.hero->SetModes( Heroes::AI_TURN_DONE );
                                         }
                                         return entry.hero->Modes( Heroes::AI_TURN_DONE );
                                     } ),
                     queue.end() );

        _pathfinder.setArmyStrengthMultiplier( startMultiplier );
    }

    _pathfinder.setArmyStrengthMultiplier( startMultiplier );
    return true;
}

bool AI::Normal::moveHeroToTarget( Heroes & hero, const int32_t target )
{
    // Taken before the new route is stored, so that a route that is set and then thrown
    // away unwalked counts as no change.
    const HeroMoveTrace before( hero, _heroesActionsCompleted );

    _pathfinder.reEvaluateIfNeeded( hero );
    hero.GetPath().setPath( _pathfinder.buildPath( target, false ), target );
    HeroesMove( hero );

    return !( HeroMoveTrace( hero, _heroesActionsCompleted ) == before );
}

void AI::Normal::HeroesActionComplete( Heroes & hero )
{
    ++_heroesActionsCompleted;
    Castle * castle = hero.inCastleMutable();
    if ( castle != nullptr ) {
        ReinforceHeroInCastle( hero, *castle, world.GetKingdom( castle->GetColor() ).GetFunds() );
    }
}
