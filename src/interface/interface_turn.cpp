// Stand-in: the human turn is being built.
#include "interface_basic.h"

norvane::GameMode Interface::Basic::HumanTurn( const bool /* isLoadedGame */ )
{
    return norvane::GAME_END_TURN;
}
