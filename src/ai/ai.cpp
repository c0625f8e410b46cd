/*
 * Gives an opponent its personality, drawn or handed in, saves and loads it as a single integer,
 * and hands out the opponents the game asks for. Battles get whichever opponent was installed
 * last, and the shared one while none is.
 */
#include "ai.h"
#include "battle_command.h"
#include "battle_troop.h"

#include "maps_tiles.h"

#include "rand.h"
#include "serialize.h"
#include "translations.h"

std::string AI::Base::GetPersonalityString() const
{
    switch ( _personality ) {
        case WARRIOR:
            return Translation::gettext( "Warrior" );
        case BUILDER:
            return Translation::gettext( "Builder" );
        case EXPLORER:
            return Translation::gettext( "Explorer" );
        default:
            return Type();
    }
}

AI::Normal::Normal()
{
    // NONE (0) lies below the lower bound, so a drawn opponent does not start without a
    // personality.
    _personality = static_cast<int>( Rand::Get( WARRIOR, EXPLORER ) );
}

AI::Normal::Normal( const int personality )
{
    _personality = personality;
}

StreamBase & AI::operator<<( StreamBase & stream, const Base & ai )
{
    return stream << ai._personality;
}

StreamBase & AI::operator>>( StreamBase & stream, Base & ai )
{
    return stream >> ai._personality;
}

void AI::Normal::revealFog( const Maps::Tiles & tile )
{
    addKnownObject( tile.GetIndex(), tile.GetObject( true ) );
}

AI::Base & AI::Get( const AI_TYPE /* type */ )
{
    static Normal normal;
    return normal;
}

namespace {
    // Not owned: whoever installs an opponent must keep it alive until another, or null, takes its
    // place.
    AI::Base * battleOpponent = nullptr;
}

AI::Base & AI::GetBattleOpponent()
{
    return battleOpponent != nullptr ? *battleOpponent : Get();
}

void AI::SetBattleOpponent( Base * opponent )
{
    battleOpponent = opponent;
}

void AI::Base::BattleTurn( Battle::Arena & /* arena */, const Battle::Unit & unit, Battle::Actions & actions )
{
    actions.emplace_back( Battle::CommandType::END_TURN, static_cast<int32_t>( unit.GetUID() ), -1, -1, -1 );
}
