#include "kingdom.h"

#include <algorithm>

#include "castle.h"
#include "color.h"
#include "race.h"
#include "settings.h"

void Kingdom::clear()
{
    _color = 0;
    _castles.clear();
}

bool Kingdom::AllowPayment( const Funds & cost ) const
{
    // Only what the cost asks for is compared: a resource it leaves at 0 never refuses.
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
    _funds = _funds + funds;
    _funds.Trim();
}

void Kingdom::OddFundsResource( const Funds & funds )
{
    _funds = _funds - funds;
    _funds.Trim();
}

void Kingdom::AddCastle( Castle * castle )
{
    if ( castle == nullptr || std::find( _castles.begin(), _castles.end(), castle ) != _castles.end() ) {
        return;
    }
    _castles.push_back( castle );
}

uint32_t Kingdom::GetCountNecromancyShrineBuild() const
{
    return static_cast<uint32_t>( std::count_if( _castles.begin(), _castles.end(), []( const Castle * castle ) {
        return castle != nullptr && castle->GetRace() == Race::NECROMANCER && castle->isBuild( BUILD_SHRINE );
    } ) );
}

Kingdom & Kingdoms::GetKingdom( const int color )
{
    return _kingdoms[static_cast<size_t>( Color::GetIndex( color ) )];
}

const Kingdom & Kingdoms::GetKingdom( const int color ) const
{
    return _kingdoms[static_cast<size_t>( Color::GetIndex( color ) )];
}

void Kingdoms::clear()
{
    for ( Kingdom & kingdom : _kingdoms ) {
        kingdom.clear();
    }
}

void Kingdoms::Init()
{
    clear();
    const int colors = Settings::Get().GetPlayers().GetColors();
    for ( const int color : Colors( colors ) ) {
        GetKingdom( color ).SetColor( color );
    }
}
