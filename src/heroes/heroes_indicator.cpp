#include "heroes_indicator.h"

#include "luck_morale.h"
#include "tools.h"
#include "translations.h"

std::string norvane::MoraleString( const int morale )
{
    // The highest morale has a name of its own rather than "Blood! Morale".
    if ( morale == Morale::BLOOD ) {
        return Translation::gettext( "Blood Morale" );
    }
    std::string text = Translation::gettext( "%{morale} Morale" );
    StringReplace( text, "%{morale}", Morale::String( morale ) );
    return text;
}

std::string norvane::LuckString( const int luck )
{
    std::string text = Translation::gettext( "%{luck} Luck" );
    StringReplace( text, "%{luck}", Luck::String( luck ) );
    return text;
}
