#include "battle_loader.h"

#include <utility>

#include "army.h"
#include "logging.h"

namespace {
    Battle::Resolver & installedResolver()
    {
        static Battle::Resolver resolver;
        return resolver;
    }
} // namespace

uint32_t Battle::Result::sideResult( const uint32_t flags )
{
    if ( flags & RESULT_SURRENDER ) {
        return RESULT_SURRENDER;
    }
    if ( flags & RESULT_RETREAT ) {
        return RESULT_RETREAT;
    }
    if ( flags & RESULT_LOSS ) {
        return RESULT_LOSS;
    }
    return flags & RESULT_WINS;
}

void Battle::SetResolver( Resolver resolver )
{
    installedResolver() = std::move( resolver );
}

Battle::Result Battle::Loader( Army & attacker, Army & defender, const int32_t mapIndex )
{
    Result result;

    // Nobody fights an army that is not there.
    if ( !attacker.isValid() || !defender.isValid() ) {
        if ( defender.isValid() ) {
            result.army2 = RESULT_WINS;
        }
        else {
            result.army1 = RESULT_WINS;
        }
        return result;
    }

    const Resolver & resolver = installedResolver();
    if ( !resolver ) {
        ERROR_LOG( "No battle can be fought at map index " << mapIndex << ": the defender holds" );
        result.army2 = RESULT_WINS;
        return result;
    }

    resolver( attacker, defender, mapIndex, result );
    return result;
}
