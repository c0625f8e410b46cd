#include "ai.h"

#include "rand.h"
#include "serialize.h"
#include "translations.h"

std::string AI::Base::GetPersonalityString() const
{
    switch ( _personality ) {
        case WARRIOR:
            return Translation::gettext( "Warrior" );
        case BUILDER:
            return Translation::gettext( "Builder" );
        case EXPLORER:
            return Translation::gettext( "Explorer" );
        default:
            return Type();
    }
}

AI::Normal::Normal()
{
    _personality = static_cast<int>( Rand::Get( WARRIOR, EXPLORER ) );
}

StreamBase & AI::operator<<( StreamBase & stream, const Base & ai )
{
    return stream << ai._personality;
}

StreamBase & AI::operator>>( StreamBase & stream, Base & ai )
{
    return stream >> ai._personality;
}
