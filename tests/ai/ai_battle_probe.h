// Asking the battle planner about one unit at the moment the arena would: the probe is
// installed as the battle opponent, and when the unit's turn comes (its pathfinder just
// calculated) it lets the test look at the battle; every unit, that one included, then
// only ends its turn, so nothing of the plan is applied.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "ai.h"
#include "battle_arena.h"
#include "battle_command.h"
#include "battle_troop.h"
#include "castle.h"
#include "heroes_base.h"
#include "kingdom.h"
#include "kit_hero.h"
#include "race.h"
#include "world.h"

namespace probe {
    class TurnProbe : public AI::Base
    {
    public:
        using Look = std::function<void( Battle::Arena &, const Battle::Unit & )>;

        TurnProbe( const uint32_t uid, Look look ) : _uid( uid ), _look( std::move( look ) ) { AI::SetBattleOpponent( this ); }
        TurnProbe( const TurnProbe & ) = delete;
        TurnProbe & operator=( const TurnProbe & ) = delete;
        ~TurnProbe() override { AI::SetBattleOpponent( nullptr ); }

        void BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) override
        {
            if ( !looked && unit.GetUID() == _uid ) {
                looked = true;
                _look( arena, unit );
            }
            actions.emplace_back( Battle::CommandType::END_TURN, static_cast<int32_t>( unit.GetUID() ), -1, -1, -1 );
        }
        void resetPathfinder() override {}

        bool looked{ false };

    private:
        uint32_t _uid;
        Look _look;
    };

    // Lets the computer's planner play one unit for real while every other unit ends its
    // turn, or waits when asked to; keeps each batch the planner gave, in the shape below.
    class PlannerProbe : public AI::Base
    {
    public:
        PlannerProbe( const uint32_t uid, const bool othersWait ) : _uid( uid ), _othersWait( othersWait )
        {
            AI::SetBattleOpponent( this );
        }
        PlannerProbe( const PlannerProbe & ) = delete;
        PlannerProbe & operator=( const PlannerProbe & ) = delete;
        ~PlannerProbe() override { AI::SetBattleOpponent( nullptr ); }

        void BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) override;
        void resetPathfinder() override {}

        std::vector<std::vector<std::vector<int32_t>>> batches;

    private:
        uint32_t _uid;
        bool _othersWait;
        AI::Normal _ai;
    };

    // A command as its type followed by its parameters in the order the handler reads them.
    inline std::vector<int32_t> shape( const Battle::Command & command )
    {
        std::vector<int32_t> result{ static_cast<int32_t>( command.GetType() ) };
        const std::vector<int32_t> & stored = command.GetParameters();
        result.insert( result.end(), stored.rbegin(), stored.rend() );
        return result;
    }

    inline std::vector<std::vector<int32_t>> shapes( const Battle::Actions & actions )
    {
        std::vector<std::vector<int32_t>> result;
        for ( const Battle::Command & command : actions ) {
            result.push_back( shape( command ) );
        }
        return result;
    }

    inline std::vector<int32_t> types( const Battle::Actions & actions )
    {
        std::vector<int32_t> result;
        for ( const Battle::Command & command : actions ) {
            result.push_back( static_cast<int32_t>( command.GetType() ) );
        }
        return result;
    }

    inline void PlannerProbe::BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions )
    {
        const int32_t uid = static_cast<int32_t>( unit.GetUID() );
        if ( unit.GetUID() != _uid ) {
            // A waiting unit has not moved yet: its speed still counts this round.
            if ( _othersWait ) {
                actions.emplace_back( Battle::CommandType::SKIP, uid, 0, -1, -1 );
            }
            else {
                actions.emplace_back( Battle::CommandType::END_TURN, uid, -1, -1, -1 );
            }
            return;
        }
        Battle::Actions planned;
        _ai.BattleTurn( arena, unit, planned );
        batches.push_back( shapes( planned ) );
        actions.splice( actions.end(), planned );
    }

    constexpr int32_t MOVE = static_cast<int32_t>( Battle::CommandType::MOVE );
    constexpr int32_t ATTACK = static_cast<int32_t>( Battle::CommandType::ATTACK );
    constexpr int32_t SPELLCAST = static_cast<int32_t>( Battle::CommandType::SPELLCAST );
    constexpr int32_t RETREAT = static_cast<int32_t>( Battle::CommandType::RETREAT );
    constexpr int32_t SKIP = static_cast<int32_t>( Battle::CommandType::SKIP );
    constexpr int32_t END_TURN = static_cast<int32_t>( Battle::CommandType::END_TURN );

    // A commander the computer plays, of a level the test chooses.
    class ComputerHero : public kit::HeroStub
    {
    public:
        explicit ComputerHero( const int color_ )
        {
            control = CONTROL_AI;
            color = color_;
        }
        void setLevel( const int level ) { _experience = Heroes::GetExperienceFromLevel( level - 1 ); }
    };

    // A town in the kingdom of the colour for as long as the test needs it: a kingdom
    // without towns is losing the game and its heroes never retreat.
    class KingdomTown
    {
    public:
        explicit KingdomTown( const int color ) : _town( Race::KNIGHT, color, "Haven", { 2, 2 }, BUILD_CASTLE ), _color( color )
        {
            world.GetKingdom( _color ).AddCastle( &_town );
        }
        KingdomTown( const KingdomTown & ) = delete;
        KingdomTown & operator=( const KingdomTown & ) = delete;
        ~KingdomTown() { world.GetKingdom( _color ).RemoveCastle( &_town ); }

    private:
        Castle _town;
        int _color;
    };
} // namespace probe
