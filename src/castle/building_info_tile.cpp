// Stand-ins until the construction tiles are drawn: a tile of the requested building that
// shows nothing and is never confirmed.
#include "building_info.h"

BuildingInfo::BuildingInfo( const Castle & castle, const building_t building )
    : _castle( castle )
    , _building( building )
    , _area( 0, 0, 135, 70 )
    , _buildStatus( castle.CheckBuyBuilding( building ) )
{}

void BuildingInfo::SetPos( const int32_t x, const int32_t y )
{
    _area.x = x;
    _area.y = y;
}

bool BuildingInfo::IsDwelling() const
{
    return false;
}

const char * BuildingInfo::GetName() const
{
    return Castle::GetStringBuilding( _building, _castle.GetRace() );
}

std::string BuildingInfo::GetConditionDescription() const
{
    return _description;
}

void BuildingInfo::Redraw() const {}

void BuildingInfo::SetStatusMessage( StatusBar & /* bar */ ) const {}

bool BuildingInfo::QueueEventProcessing( norvane::ButtonBase & /* exitButton */ ) const
{
    return false;
}

bool BuildingInfo::DialogBuyBuilding( const bool /* buttons */ ) const
{
    return false;
}

const char * GetBuildConditionDescription( const int /* status */ )
{
    return nullptr;
}

uint32_t GetIndexBuildingSprite( const uint32_t /* building */ )
{
    return 0;
}
