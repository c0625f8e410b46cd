/*
 * Picks the screen for a shown battle: one shared maker, empty until SetMaker fills it, is asked
 * on each Create call.
 */
#include "battle_interface.h"

#include <utility>

#include "battle_scene.h"

namespace {
    Battle::Interface::Maker & installedMaker()
    {
        // Built on first use, so start-up order does not matter.
        static Battle::Interface::Maker maker;
        return maker;
    }
}

std::unique_ptr<Battle::Interface> Battle::Interface::Create( Arena & arena, const int32_t tileIndex )
{
    const Maker & maker = installedMaker();
    return maker ? maker( arena, tileIndex ) : std::make_unique<BattleScreen>( arena, tileIndex );
}

void Battle::Interface::SetMaker( Maker maker )
{
    installedMaker() = std::move( maker );
}
