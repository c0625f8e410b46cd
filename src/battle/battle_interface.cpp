#include "battle_interface.h"

#include <utility>

namespace {
    Battle::Interface::Maker & installedMaker()
    {
        static Battle::Interface::Maker maker;
        return maker;
    }
}

std::unique_ptr<Battle::Interface> Battle::Interface::Create( Arena & arena, const int32_t tileIndex )
{
    // SEAM (battle screen): the game's own screen is made here once it exists.
    const Maker & maker = installedMaker();
    return maker ? maker( arena, tileIndex ) : nullptr;
}

void Battle::Interface::SetMaker( Maker maker )
{
    installedMaker() = std::move( maker );
}
