#include "heroes_indicator.h"

#include "luck_morale.h"
#include "screen.h"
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

// Stand-ins until the widgets are drawn.
HeroesIndicator::HeroesIndicator( const Heroes * hero )
    : _hero( hero ), _background( norvane::Display::instance() )
{}

void HeroesIndicator::SetPos( const norvane::Point & pos )
{
    _area.x = pos.x;
    _area.y = pos.y;
}

LuckIndicator::LuckIndicator( const Heroes * hero ) : HeroesIndicator( hero )
{
    _area.width = 35;
    _area.height = 26;
}

void LuckIndicator::Redraw() {}
void LuckIndicator::QueueEventProcessing( const LuckIndicator & /* indicator */ ) {}

MoraleIndicator::MoraleIndicator( const Heroes * hero ) : HeroesIndicator( hero )
{
    _area.width = 35;
    _area.height = 26;
}

void MoraleIndicator::Redraw() {}
void MoraleIndicator::QueueEventProcessing( const MoraleIndicator & /* indicator */ ) {}

ExperienceIndicator::ExperienceIndicator( const Heroes * hero ) : HeroesIndicator( hero )
{
    _area.width = 35;
    _area.height = 36;
}

void ExperienceIndicator::Redraw() const {}
void ExperienceIndicator::QueueEventProcessing() const {}

SpellPointsIndicator::SpellPointsIndicator( const Heroes * hero ) : HeroesIndicator( hero )
{
    _area.width = 35;
    _area.height = 36;
}

void SpellPointsIndicator::Redraw() const {}
void SpellPointsIndicator::QueueEventProcessing() const {}
