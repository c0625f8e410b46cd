/*
 * Sets up small commanded battles and routes unit turns to a test's function through the game's
 * single battle opponent setting.
 */
#include "kit_commanded_battle.h"

#include <utility>

#include "color.h"
#include "heroes_base.h"
#include "monster.h"
#include "players.h"

kit::CommandedBattle::CommandedBattle( const Defence defence )
{
    blue.color = Color::BLUE;
    red.color = Color::RED;
    int defenders = Monster::PEASANT;
    if ( defence == Defence::CAPTAIN_WITH_WOLVES ) {
        blue.control = CONTROL_AI;
        red.control = CONTROL_AI;
        red.type = HeroBase::CAPTAIN;
        defenders = Monster::WOLF;
    }
    // Colours, control and type are set before this point, so the battle is built from finished
    // commanders.
    battle =
        BattleBuilder().attacker( Monster::PEASANT, 5 ).defender( defenders, 5 ).attackerCommander( blue ).defenderCommander( red ).build();
}

kit::FunctionOpponent::FunctionOpponent( Turn turn ) : _turn( std::move( turn ) )
{
    AI::SetBattleOpponent( this );
}

kit::FunctionOpponent::~FunctionOpponent()
{
    // Clears the setting instead of restoring an earlier opponent, so the lifetimes of two such
    // objects must not overlap.
    AI::SetBattleOpponent( nullptr );
}

void kit::FunctionOpponent::BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions )
{
    _turn( arena, unit, actions );
}
