/*
 * Plays the computer kingdoms' turns on the global world and settings: runComputerDay moves the
 * calendar, then hands over to runComputerTurns, which sorts the players once and walks through
 * them.
 */
#include "kit_ai_day.h"

#include <algorithm>
#include <vector>

#include "ai.h"
#include "kingdom.h"
#include "players.h"
#include "settings.h"
#include "world.h"

namespace {
    // The day loop's turn order.
    bool comesFirst( const Player * a, const Player * b )
    {
        if ( a->isControlHuman() != b->isControlHuman() ) {
            return a->isControlHuman();
        }
        return a->GetColor() < b->GetColor();
    }
} // namespace

void kit::runComputerTurns( const std::function<void( const Kingdom & )> & afterKingdomTurn )
{
    Players & players = Settings::Get().GetPlayers();
    // Pointers are sorted here, so the settings' own list of players keeps its order.
    std::vector<const Player *> order;
    for ( const auto & player : players.getVector() ) {
        if ( player != nullptr ) {
            order.push_back( player.get() );
        }
    }
    std::sort( order.begin(), order.end(), comesFirst );

    for ( const Player * player : order ) {
        Kingdom & kingdom = world.GetKingdom( player->GetColor() );
        // Tested when the kingdom's turn comes, not while the list is built, so a kingdom put out
        // of play by an earlier turn of the same day is skipped.
        if ( !kingdom.isPlay() || kingdom.GetControl() == CONTROL_HUMAN ) {
            continue;
        }
        players.setCurrentColor( player->GetColor() );
        world.ClearFog( player->GetColor() );
        kingdom.ActionBeforeTurn();
        AI::Get().KingdomTurn( kingdom );
        if ( afterKingdomTurn ) {
            afterKingdomTurn( kingdom );
        }
    }
    players.setCurrentColor( -1 );
}

void kit::runComputerDay( const std::function<void( const Kingdom & )> & afterKingdomTurn )
{
    world.NewDay();
    runComputerTurns( afterKingdomTurn );
}
