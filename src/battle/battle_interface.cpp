#include "battle_interface.h"

std::unique_ptr<Battle::Interface> Battle::Interface::Create( Arena & /* arena */, int32_t /* tileIndex */ )
{
    // SEAM (battle screen): the screen is made here once it exists.
    return nullptr;
}
