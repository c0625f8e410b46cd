// Stand-ins until the mage guild's and the tavern's windows exist.
#include "castle.h"

void Castle::OpenMageGuild( const CastleHeroes & /* heroes */ ) const {}

void Castle::OpenTavern() const {}
