#include "heroes.h"

#include "castle.h"

Heroes * VecHeroes::Get( const int id ) const
{
    if ( id < 0 || id >= Heroes::UNKNOWN ) {
        return nullptr;
    }
    for ( Heroes * hero : *this ) {
        if ( hero != nullptr && hero->GetID() == id ) {
            return hero;
        }
    }
    return nullptr;
}

Heroes * VecHeroes::Get( const norvane::Point & point ) const
{
    for ( Heroes * hero : *this ) {
        if ( hero != nullptr && hero->isPosition( point ) ) {
            return hero;
        }
    }
    return nullptr;
}

void AllHeroes::clear()
{
    for ( Heroes * hero : *this ) {
        delete hero;
    }
    VecHeroes::clear();
}

Heroes * AllHeroes::GetGuest( const Castle & castle ) const
{
    return VecHeroes::Get( castle.GetCenter() );
}

Heroes * AllHeroes::GetGuard( const Castle & /* castle */ ) const
{
    // Town guardians come with the heroes' mode bits.
    return nullptr;
}
