#include "kingdom.h"

#include "color.h"

bool Kingdom::AllowPayment( const Funds & cost ) const
{
    // A resource the cost leaves at 0 never refuses.
    for ( const int resource :
          { Resource::WOOD, Resource::MERCURY, Resource::ORE, Resource::SULFUR, Resource::CRYSTAL, Resource::GEMS, Resource::GOLD } ) {
        const int32_t asked = cost.Get( resource );
        if ( asked != 0 && _funds.Get( resource ) < asked ) {
            return false;
        }
    }
    return true;
}

void Kingdom::AddFundsResource( const Funds & funds )
{
    _funds += funds;
    _funds.Trim();
}

void Kingdom::OddFundsResource( const Funds & funds )
{
    _funds -= funds;
    _funds.Trim();
}

Kingdom & Kingdoms::GetKingdom( const int color )
{
    return _kingdoms[static_cast<size_t>( Color::GetIndex( color ) )];
}

const Kingdom & Kingdoms::GetKingdom( const int color ) const
{
    return _kingdoms[static_cast<size_t>( Color::GetIndex( color ) )];
}
