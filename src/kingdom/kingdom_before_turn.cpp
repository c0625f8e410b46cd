/*
 * Sets up hero routes for a turn; who controls the kingdom is asked once and decides for all.
 */
#include "heroes.h"
#include "kingdom.h"

void Kingdom::ActionBeforeTurn()
{
    const bool human = isControlHuman();
    for ( Heroes * hero : _heroes ) {
        if ( hero == nullptr ) {
            continue;
        }
        if ( human ) {
            hero->calculatePath( -1 );
        }
        else {
            hero->GetPath().Reset();
        }
    }
}
