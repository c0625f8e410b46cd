/*
 * Plays a computer kingdom's turn, in a plain form (AI::Base) and a full one (AI::Normal). The
 * full turn rebuilds the regions, surveys the map into _regions, _mapObjects and _knownObjects,
 * marks the towns an enemy could take, moves the heroes, hires at most one, moves the heroes again
 * and then gives the towns their turns. The survey must come before anything that reads region
 * statistics, and the threat check before the first hero moves. Hero limit, roles and choice of
 * recruit come from free functions on plain numbers, which the turn feeds from the world.
 */
#include "ai_kingdom.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "agg_async.h"
#include "ai.h"
#include "ai_castle.h"
#include "ai_hero_move.h"
#include "army.h"
#include "castle.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "players.h"
#include "recruits.h"
#include "world.h"
#include "world_regions.h"

namespace {
    constexpr int aiTurnMusic = 28;

    // An enemy army at most this far (approximate distance times 75) may threaten a town:
    // 33 tiles, about what a hero walks on roads in one day.
    constexpr uint32_t threatDistanceLimit = 2500;
    // The path cost an enemy must be able to pay to reach the town.
    constexpr uint32_t threatPathLimit = 2500;
    constexpr uint8_t expertPathfinding = 3;

    // Inclusive: day 4 still counts as early, day 5 no longer does.
    constexpr int firstDaysOfSingleTown = 4;

    void showTurnProgress( const uint32_t step )
    {
        Interface::Basic::Get().GetStatusWindow().RedrawTurnProgress( step );
    }

    double defendersStrength( const Castle & castle )
    {
        return castle.GetArmy().GetStrength();
    }

    // Three tests, cheapest first: straight distance, then strength, then a real path. The path
    // search is by far the dearest, so it runs only for enemies that passed the other two.
    bool isThreatenedBy( AIWorldPathfinder & pathfinder, const Castle & castle, const AI::EnemyArmy & enemy, const int color )
    {
        const int32_t townIndex = castle.GetIndex();
        // A distance of 33 gives 2475 and passes, 34 gives 2550 and is dropped. The product is
        // taken in 64 bits so that it cannot overflow before the comparison.
        if ( static_cast<uint64_t>( Maps::GetApproximateDistance( enemy.index, townIndex ) ) * 75 > threatDistanceLimit ) {
            return false;
        }
        const double strength = enemy.army->GetStrength();
        // An enemy merely equal to the garrison, within the margin, is no threat; it has to be
        // clearly stronger.
        if ( strength - defendersStrength( castle ) <= AI::equalityMargin ) {
            return false;
        }
        // The enemy's strength goes into the search. A distance of 0 is taken as no way to the
        // town, which is why the test below asks for more than 0.
        const uint32_t distance = pathfinder.getDistance( enemy.index, townIndex, color, strength, expertPathfinding );
        return distance > 0 && distance < threatPathLimit;
    }

    uint32_t countNonPatrollingHeroes( const VecHeroes & heroes )
    {
        return static_cast<uint32_t>( std::count_if(
            heroes.begin(), heroes.end(), []( const Heroes * hero ) { return hero != nullptr && !hero->Modes( Heroes::PATROL ); } ) );
    }

    // Sorts a copy, so the kingdom's own order stays untouched and a loop over the result is not
    // disturbed when a turn changes the kingdom's list.
    VecCastles sortedTowns( const Kingdom & kingdom )
    {
        VecCastles towns = kingdom.GetCastles();
        towns.SortByBuildingValue();
        return towns;
    }

    // Whether the list still holds exactly the kingdom's towns, in any order.
    bool holdsTheTownsOf( const VecCastles & towns, const Kingdom & kingdom )
    {
        const VecCastles & owned = kingdom.GetCastles();
        if ( towns.size() != owned.size() ) {
            return false;
        }
        // Equal sizes are already established, so finding each owned town in the list is enough:
        // as a kingdom lists a town once, there is no room left for a foreign one.
        return std::all_of( owned.begin(), owned.end(),
                            [&towns]( const Castle * castle ) { return std::find( towns.begin(), towns.end(), castle ) != towns.end(); } );
    }
} // namespace

int AI::kingdomHeroLimit( const int mapWidth, const int personality, const bool earlySingleTown )
{
    // The early limit overrides both map width and personality.
    if ( earlySingleTown ) {
        return 2;
    }
    // Integer division: a width of 72 gives 72 / 36 + 1 = 3, or 4 for an explorer; a width of 36
    // gives 2 or 3.
    return mapWidth / 36 + 1 + ( personality == EXPLORER ? 1 : 0 );
}

// Result i belongs to strength i. Everybody starts as a hunter, and only armies far above the
// median are raised to fighter.
std::vector<int> AI::heroRolesByStrength( const std::vector<double> & strengths )
{
    std::vector<int> roles( strengths.size(), HERO_HUNTER );
    if ( strengths.size() < 2 ) {
        return roles;
    }
    std::vector<double> sorted = strengths;
    std::sort( sorted.begin(), sorted.end(), std::greater<double>() );
    // The order is descending, so an even count takes the weaker of the two middle values; with
    // two armies the median is the weaker army itself.
    const double median = sorted[sorted.size() / 2];
    for ( size_t i = 0; i < strengths.size(); ++i ) {
        // For strengths 100, 20 and 10 the median is 20, so the strongest has 100 - 60 = 40 to set
        // against the margin, while the others fall below zero and stay hunters.
        if ( strengths[i] - 3 * median > AI::equalityMargin ) {
            roles[i] = HERO_FIGHTER;
        }
    }
    return roles;
}

bool AI::prefersSecondRecruit( const double firstValue, const double secondValue )
{
    return secondValue - firstValue > AI::equalityMargin;
}

void AI::setHeroRoles( VecHeroes & heroes )
{
    std::vector<double> strengths;
    strengths.reserve( heroes.size() );
    for ( const Heroes * hero : heroes ) {
        // A null entry counts as strength 0 instead of being skipped, which keeps the indices of
        // strengths, roles and heroes in step; it does pull the median down.
        strengths.push_back( hero != nullptr ? hero->GetArmy().GetStrength() : 0.0 );
    }
    const std::vector<int> roles = heroRolesByStrength( strengths );
    for ( size_t i = 0; i < heroes.size(); ++i ) {
        if ( heroes[i] != nullptr ) {
            heroes[i]->setAIRole( roles[i] );
        }
    }
}

// Here the towns act before the heroes, the reverse of the order in AI::Normal.
void AI::Base::KingdomTurn( Kingdom & kingdom )
{
    if ( kingdom.GetColor() == 0 || kingdom.isLoss() ) {
        kingdom.LossPostActions();
        return;
    }

    AGG::PlayMusic( aiTurnMusic, true, true );
    showTurnProgress( 0 );
    showTurnProgress( 1 );

    // A town's or a hero's turn may change the kingdom's lists, so they are read afresh each time.
    for ( size_t i = 0; i < kingdom.GetCastles().size(); ++i ) {
        Castle * castle = kingdom.GetCastles()[i];
        if ( castle != nullptr ) {
            CastleTurn( *castle, false );
        }
    }

    showTurnProgress( 3 );
    for ( size_t i = 0; i < kingdom.GetHeroes().size(); ++i ) {
        Heroes * hero = kingdom.GetHeroes()[i];
        if ( hero != nullptr ) {
            HeroTurn( *hero );
        }
    }

    for ( const uint32_t step : { 6u, 7u, 8u, 9u } ) {
        showTurnProgress( step );
    }
}

void AI::Base::HeroTurn( Heroes & hero )
{
    // Clears the mark left by the previous turn; with it still set the loop below would not run at
    // all.
    hero.ResetModes( Heroes::AI_TURN_DONE );

    while ( hero.MayStillMove( false, false ) && !hero.Modes( Heroes::AI_TURN_DONE ) ) {
        showTurnProgress( 3 );
        showTurnProgress( 4 );
        hero.GetPath().Reset();
        showTurnProgress( 5 );
        showTurnProgress( 6 );
        HeroesMove( hero );
        // One move per call, even with move points left.
        hero.SetModes( Heroes::AI_TURN_DONE );
        showTurnProgress( 7 );
        showTurnProgress( 8 );
    }
}

bool AI::Base::HeroesCanMove( const Heroes & hero )
{
    // The same condition as the loop in HeroTurn, so a hero that has had its move counts as unable
    // to move even with points left.
    return hero.MayStillMove( false, false ) && !hero.Modes( Heroes::AI_TURN_DONE );
}

void AI::Base::HeroesGetTask( Heroes & hero )
{
    hero.GetPath().Reset();
}

const AI::RegionStats & AI::Normal::getRegionStats( const uint32_t regionId ) const
{
    // An id outside the survey gets empty statistics rather than a read past the end. The returned
    // reference into _regions holds only until surveyMap fills the vector anew.
    static const RegionStats emptyRegion;
    return regionId < _regions.size() ? _regions[regionId] : emptyRegion;
}

void AI::Normal::addKnownObject( const int32_t index, const int32_t object )
{
    // Both containers receive the same pair and surveyMap clears them together. A second call for
    // one tile adds a second entry here.
    _mapObjects.emplace_back( index, object );
    _knownObjects.emplace( index, object );
}

void AI::Normal::KingdomTurn( Kingdom & kingdom )
{
    const int color = kingdom.GetColor();
    if ( color == 0 || kingdom.isLoss() ) {
        kingdom.LossPostActions();
        return;
    }

    showTurnProgress( 0 );
    AGG::PlayMusic( aiTurnMusic, true, true );

    // The regions are worked out again from the map as it stands now: a game read back
    // from a saved world works them out from that map, and a game that kept playing must
    // see the same regions, or the two would send their heroes to different targets.
    world.ComputeStaticAnalysis();

    // The survey: what the kingdom knows of the map today.
    const std::vector<EnemyArmy> enemyArmies = surveyMap( kingdom );

    showTurnProgress( 1 );

    // Fixed before anybody moves, so a town captured later in this turn changes neither the hero
    // limit nor the army purchase below.
    const bool earlySingleTown = world.CountDay() <= firstDaysOfSingleTown && kingdom.GetCastles().size() == 1;
    const uint32_t heroesBefore = countNonPatrollingHeroes( kingdom.GetHeroes() );

    // Towns an enemy army could reach and take.
    std::set<int32_t> threatenedTowns;
    // Has to run before the heroes move: the entries point at armies living in the world, and a
    // battle may change or remove them.
    for ( const EnemyArmy & enemy : enemyArmies ) {
        for ( const Castle * castle : kingdom.GetCastles() ) {
            if ( castle != nullptr && isThreatenedBy( _pathfinder, *castle, enemy, color ) ) {
                threatenedTowns.insert( castle->GetIndex() );
            }
        }
    }

    const int heroLimit = kingdomHeroLimit( world.w(), _personality, earlySingleTown );

    // A hero standing in a town takes what it offers before anybody moves.
    for ( size_t i = 0; i < kingdom.GetHeroes().size(); ++i ) {
        Heroes * hero = kingdom.GetHeroes()[i];
        if ( hero != nullptr ) {
            HeroesActionComplete( *hero );
        }
    }

    // Roles come first because the moves that follow depend on them; AIToTreasureChest, for one,
    // reads the role.
    setHeroRoles( kingdom.GetHeroes() );
    const bool heroesBusy = HeroesTurn( kingdom.GetHeroes() );
    showTurnProgress( 6 );

    VecCastles towns = sortedTowns( kingdom );

    // Hire at most one hero, in the town that offers the most army.
    if ( heroLimit > static_cast<int>( heroesBefore ) && !towns.empty() ) {
        // The limit was compared with the count taken before the moves, so heroes lost or gained
        // in the first round do not alter today's decision.
        Castle * chosen = nullptr;
        double bestValue = 0;
        for ( Castle * castle : towns ) {
            if ( castle == nullptr || !castle->isCastle() || castle->GetHeroes().first != nullptr ) {
                continue;
            }
            // A threatened town is passed over, unless the kingdom began the turn without a hero
            // of its own to send out; then any castle will do.
            if ( heroesBefore != 0 && threatenedTowns.count( castle->GetIndex() ) != 0 ) {
                continue;
            }
            const uint32_t regionId = world.GetTiles( castle->GetIndex() ).GetRegion();
            const int regionHeroes = getRegionStats( regionId ).friendlyHeroes;
            if ( regionHeroes > 1 ) {
                continue;
            }
            // One hero already in the region: another is hired only if the first round of moves
            // returned true, and, for a kingdom with several towns, only if the region has a
            // neighbour to go to.
            if ( regionHeroes == 1 ) {
                if ( !heroesBusy ) {
                    continue;
                }
                if ( kingdom.GetCastles().size() > 1 && world.getRegion( regionId ).getNeighboursCount() == 0 ) {
                    continue;
                }
            }
            const double value = castle->getArmyRecruitmentValue();
            // The first suitable town is taken whatever its value, even 0. A later one must be
            // better by more than the margin, so near ties keep the order of sortedTowns.
            if ( chosen == nullptr || value - bestValue > AI::equalityMargin ) {
                chosen = castle;
                bestValue = value;
            }
        }
        if ( chosen != nullptr ) {
            recruitHero( *chosen, !earlySingleTown, false );
        }
    }

    showTurnProgress( 7 );
    // Roles are dealt again because a new hero shifts the median and needs a role of its own
    // before the second round.
    setHeroRoles( kingdom.GetHeroes() );
    HeroesTurn( kingdom.GetHeroes() );
    showTurnProgress( 9 );

    // A town won and another lost leave the count as it was, yet the list would give the lost town its turn.
    if ( !holdsTheTownsOf( towns, kingdom ) ) {
        towns = sortedTowns( kingdom );
    }

    // Towns come last and spend what the heroes left. The threat marks date from the start of the
    // turn, so a town won since then is passed false.
    for ( Castle * castle : towns ) {
        if ( castle != nullptr ) {
            CastleTurn( *castle, threatenedTowns.count( castle->GetIndex() ) != 0 );
        }
    }
}

// One pass over the map that refills the survey from nothing. The returned entries point at armies
// in the world and own nothing.
std::vector<AI::EnemyArmy> AI::Normal::surveyMap( const Kingdom & kingdom )
{
    _mapObjects.clear();
    _knownObjects.clear();
    // Sized by the current region count, so ComputeStaticAnalysis has to be called beforehand. The
    // vector keeps this size during the loop, which keeps the region references below valid.
    _regions.assign( world.getRegionCount(), RegionStats() );

    std::vector<EnemyArmy> enemyArmies;
    const int color = kingdom.GetColor();
    const int32_t mapSize = world.w() * world.h();
    for ( int32_t index = 0; index < mapSize; ++index ) {
        const Maps::Tiles & tile = world.GetTiles( index );
        const MP2::MapObjectType type = tile.GetObject( true );
        const uint32_t regionId = tile.GetRegion();
        // The id is checked before it is used as an index; tiles without an object of use to this
        // kingdom are dropped here too.
        if ( regionId >= _regions.size() || !kingdom.isValidKingdomObject( tile, type ) ) {
            continue;
        }

        RegionStats & region = _regions[regionId];
        // Coast tiles are left out of this list, yet they still count as fog or become known
        // objects below.
        if ( type != MP2::OBJ_COAST ) {
            region.validObjects.emplace_back( index, type );
        }
        // A fogged object stays in validObjects, but nothing about its owner or army is read: the
        // kingdom must not know what it cannot see.
        if ( tile.isFog( color ) ) {
            ++region.fogCount;
            continue;
        }

        addKnownObject( index, type );

        const auto raiseThreat = [&region, &enemyArmies, index]( const Army & army ) {
            enemyArmies.push_back( { index, &army } );
            region.highestThreat = std::max( region.highestThreat, army.GetStrength() );
        };

        if ( type == MP2::OBJ_HEROES ) {
            const Heroes * hero = tile.GetHeroes();
            if ( hero == nullptr ) {
                continue;
            }
            if ( hero->GetColor() == color ) {
                // Patrolling heroes are not counted, as they do not free a town from needing a
                // hero nearby.
                if ( !hero->Modes( Heroes::PATROL ) ) {
                    ++region.friendlyHeroes;
                }
            }
            else if ( !Players::isFriends( color, hero->GetColor() ) ) {
                raiseThreat( hero->GetArmy() );
            }
        }
        else if ( type == MP2::OBJ_CASTLE ) {
            const int owner = tile.QuantityColor();
            // Unowned and allied towns raise no threat; their garrisons do not march against this
            // kingdom.
            if ( owner == 0 || Players::isFriends( color, owner ) ) {
                continue;
            }
            const Castle * castle = world.getCastleEntrance( Maps::GetPoint( index ) );
            if ( castle != nullptr ) {
                raiseThreat( castle->GetArmy() );
            }
        }
        else if ( type == MP2::OBJ_MONSTER ) {
            // The army is a temporary built from the tile, so wandering monsters add to the sums
            // but never enter enemyArmies, which keeps pointers.
            region.monsterStrength += Army( tile ).GetStrength();
            ++region.monsterCount;
        }
    }
    return enemyArmies;
}

bool AI::Normal::recruitHero( Castle & castle, const bool buyArmy, const bool underThreat )
{
    Kingdom & kingdom = world.GetKingdom( castle.GetColor() );
    const Recruits & recruits = kingdom.GetRecruits();
    Heroes * first = recruits.GetHero1();
    Heroes * second = recruits.GetHero2();
    Heroes * candidate = first;
    // With one recruit missing no comparison is made. If only the second is there, candidate
    // remains null and nobody is hired.
    if ( first != nullptr && second != nullptr && prefersSecondRecruit( first->getRecruitValue(), second->getRecruitValue() ) ) {
        candidate = second;
    }
    if ( candidate == nullptr ) {
        return false;
    }

    Heroes * hired = castle.RecruitHero( candidate );
    if ( hired == nullptr ) {
        return false;
    }

    // The town buys troops first, so that the hero can then be given them. The hire itself counts
    // as a success whatever these two steps achieve.
    if ( buyArmy ) {
        CastleTurn( castle, underThreat );
        // A copy: reinforcing spends from the very treasury it is given as budget.
        const Funds budget = kingdom.GetFunds();
        ReinforceHeroInCastle( *hired, castle, budget );
    }
    return true;
}
