// Small battles between two commanders for tests of the windows a battle opens for them: a
// hero of Blue attacking, a hero or a captain of Red defending, both belonging to the test
// and living as long as the battle that reads them; and an opponent that answers every
// unit turn of an unshown battle through a function the test gives. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "ai.h"
#include "battle_command.h"
#include "kit_battle.h"
#include "kit_hero.h"

namespace kit {
    class CommandedBattle
    {
    public:
        enum class Defence
        {
            // Red's hero with five peasants, against Blue's five.
            HERO_WITH_PEASANTS,
            // Red's captain, played by the computer, with five wolves, which act before the attacker's peasants;
            // Blue's hero is played by the computer too.
            CAPTAIN_WITH_WOLVES
        };

        explicit CommandedBattle( Defence defence = Defence::HERO_WITH_PEASANTS );
        CommandedBattle( const CommandedBattle & ) = delete;
        CommandedBattle & operator=( const CommandedBattle & ) = delete;

        // Declared before the battle, which reads them until it is gone.
        HeroStub blue;
        HeroStub red;
        std::unique_ptr<TestBattle> battle;
    };

    class FunctionOpponent : public AI::Base
    {
    public:
        using Turn = std::function<void( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions )>;

        // The battle opponent from now until this one is gone.
        explicit FunctionOpponent( Turn turn );
        FunctionOpponent( const FunctionOpponent & ) = delete;
        FunctionOpponent & operator=( const FunctionOpponent & ) = delete;
        ~FunctionOpponent() override;

        void BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) override;
        void resetPathfinder() override {}

    private:
        Turn _turn;
    };
} // namespace kit
