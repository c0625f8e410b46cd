/*
 * Maps the race bits to a translated name, a random faction or a table column through plain
 * switches. Each switch compares the whole value, so a mask of several races, such as 3 for Knight
 * and Barbarian, takes the default branch.
 */
#include "race.h"

#include "rand.h"
#include "translations.h"

const char * Race::String( const int race )
{
    switch ( race ) {
        case KNIGHT:
            return Translation::gettext( "Knight" );
        case BARBARIAN:
            return Translation::gettext( "Barbarian" );
        case SORCERESS:
            return Translation::gettext( "Sorceress" );
        case WARLOCK:
            return Translation::gettext( "Warlock" );
        case WIZARD:
            return Translation::gettext( "Wizard" );
        case NECROMANCER:
            return Translation::gettext( "Necromancer" );
        case MULTI:
            return Translation::gettext( "Multi" );
        case RANDOM:
            return Translation::gettext( "race|Random" );
        default:
            return Translation::gettext( "race|Neutral" );
    }
}

// The draw from 1 to 6 is mapped by hand because the race ids are bits, not consecutive numbers;
// the default branch stands for 6.
int Race::Rand()
{
    switch ( ::Rand::Get( 1, 6 ) ) {
        case 1:
            return KNIGHT;
        case 2:
            return BARBARIAN;
        case 3:
            return SORCERESS;
        case 4:
            return WARLOCK;
        case 5:
            return WIZARD;
        default:
            return NECROMANCER;
    }
}

// Callers must check for -1 before indexing, since NONE, MULTI and RANDOM have no column.
int Race::TableColumn( const int race )
{
    switch ( race ) {
        case KNIGHT:
            return 0;
        case BARBARIAN:
            return 1;
        case SORCERESS:
            return 2;
        case WARLOCK:
            return 3;
        case WIZARD:
            return 4;
        case NECROMANCER:
            return 5;
        default:
            return -1;
    }
}
