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
    // SEAM (human turn): the game's own screen, Battle::BattleScreen (battle_scene.h), is made
    // here once it can play a person's turn: `return maker ? maker( arena, tileIndex ) :
    // std::make_unique<BattleScreen>( arena, tileIndex );`. Until then a shown battle without a
    // maker has no screen, since a screen whose HumanTurn gives no commands would only end turns.
    const Maker & maker = installedMaker();
    return maker ? maker( arena, tileIndex ) : nullptr;
}

void Battle::Interface::SetMaker( Maker maker )
{
    installedMaker() = std::move( maker );
}
