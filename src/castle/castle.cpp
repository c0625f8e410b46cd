#include "castle.h"

#include <utility>

Castle::Castle( const int race, const int color, std::string name, const norvane::Point & center, const uint32_t buildings )
    : ColorBase( color ), _race( race ), _building( buildings ), _name( std::move( name ) ), _center( center )
{}
