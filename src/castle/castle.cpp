#include "castle.h"

#include <utility>

Castle::Castle( const int race, const int color, std::string name, const norvane::Point & center, const uint32_t buildings )
    : MapPosition( center ), ColorBase( color ), _race( race ), _building( buildings ), _name( std::move( name ) )
{}

void AllCastles::AddCastle( std::unique_ptr<Castle> && castle )
{
    if ( !castle ) {
        return;
    }

    const norvane::Point center = castle->GetCenter();
    const size_t position = _castles.size();
    _castles.push_back( std::move( castle ) );

    // The five by five square around the entrance and the flag three rows above it.
    for ( int32_t dy = -2; dy <= 2; ++dy ) {
        for ( int32_t dx = -2; dx <= 2; ++dx ) {
            _castleTiles.emplace( std::make_pair( center.x + dx, center.y + dy ), position );
        }
    }
    _castleTiles.emplace( std::make_pair( center.x, center.y - 3 ), position );
}

Castle * AllCastles::Get( const norvane::Point & point ) const
{
    const auto found = _castleTiles.find( std::make_pair( point.x, point.y ) );
    return found == _castleTiles.end() ? nullptr : _castles[found->second].get();
}

void AllCastles::Clear()
{
    _castleTiles.clear();
    _castles.clear();
}
