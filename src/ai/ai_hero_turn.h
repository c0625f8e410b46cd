// The hero turn of a computer kingdom: the queue of heroes still to move, and the rules
// that turn an object's value into a target's score (distance beyond today's move
// points, danger of the region). AI::Normal::HeroesTurn and getPriorityTarget use them;
// they are pure functions of their arguments so that the scoring can be checked alone.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Heroes;

namespace AI {
    // A hero waiting for its next move, with the area a patrolling hero keeps to.
    struct HeroToMove
    {
        Heroes * hero{ nullptr };
        // Map index of the patrol centre; -1 for a hero that goes anywhere.
        int patrolCentre{ -1 };
        uint32_t patrolDistance{ 0 };
    };

    // The hero chosen to move next and where to; hero null when nobody has a move.
    struct HeroMoveChoice
    {
        Heroes * hero{ nullptr };
        int32_t target{ -1 };
        double priority{ 0 };
    };

    void addHeroToMove( Heroes * hero, std::vector<HeroToMove> & heroes );

    // The distance a target counts for: path points beyond today's move points count twice,
    // since they cost a day that the hero could have spent elsewhere.
    double getTargetDistance( uint32_t pathCost, uint32_t movePoints );
    // What a target scores: its value less the distance weighted by its own logarithm.
    double getTargetScore( double value, uint32_t pathCost, uint32_t movePoints );

    // What the danger of a target's region takes from its value: 20000 when an enemy there
    // outmatches the hero's army, only 10000 when the target is a town the hero can enter
    // without a fight (its own, or one without defenders against it), 0 otherwise.
    double getTargetDanger( const Heroes & hero, int32_t index, double regionThreat );

    // A call of HeroesTurn that needs more selections than this gives up: a hero whose
    // moves change nothing must not keep the turn from ending.
    uint32_t getHeroesTurnSelectionLimit( size_t heroesQueued );
} // namespace AI
