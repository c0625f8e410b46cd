// The kingdom overview screen comes with the hero and kingdom screens; until then opening
// it only records the request on the adventure screen, where tests read it.
#include <string>

#include "interface_basic.h"
#include "kingdom.h"

void Kingdom::openOverviewDialog()
{
    Interface::Basic::Get().record( "Kingdom::openOverviewDialog " + std::to_string( GetColor() ) );
}
