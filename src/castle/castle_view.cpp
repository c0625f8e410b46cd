// Stand-ins until the town view is painted: an empty cache and no picture.
#include "castle_view.h"

CastleDialog::CacheBuildings::CacheBuildings( const Castle & /* castle */, const norvane::PointBase2D<int> & /* offset */ ) {}

void CastleDialog::FadeBuilding::StartFadeBuilding( const uint32_t building )
{
    _alpha = 0;
    _build = building;
}

bool CastleDialog::FadeBuilding::UpdateFadeBuilding()
{
    if ( _alpha == 255 ) {
        return false;
    }
    _alpha = 255;
    return true;
}

void CastleDialog::FadeBuilding::StopFadeBuilding()
{
    if ( _build != 0 ) {
        _build = 0;
        _alpha = 255;
    }
}

void CastleDialog::RedrawAllBuilding( const Castle & /* castle */, const norvane::PointBase2D<int> & /* offset */,
                                      const CacheBuildings & /* orders */, const FadeBuilding & /* alphaBuilding */,
                                      const uint32_t /* animationIndex */ )
{}

void CastleDialog::CastleRedrawBuilding( const Castle & /* castle */, const norvane::PointBase2D<int> & /* offset */,
                                         const uint32_t /* building */, const uint32_t /* animationIndex */, const uint8_t /* alpha */ )
{}

void CastleDialog::CastleRedrawBuildingExtended( const Castle & /* castle */, const norvane::PointBase2D<int> & /* offset */,
                                                 const uint32_t /* building */, const uint32_t /* animationIndex */,
                                                 const uint8_t /* alpha */ )
{}

void CastleDialog::RedrawBuildingSpriteToArea( const norvane::Sprite & /* sprite */, const int32_t /* x */, const int32_t /* y */,
                                               const norvane::RectBase2D<int, int> & /* area */, const uint8_t /* alpha */ )
{}

uint32_t & castleAnimationIndex()
{
    static uint32_t index = 0;
    return index;
}

int Castle::GetICNBuilding( const uint32_t /* building */, const int /* race */ )
{
    return 0;
}

int Castle::GetICNBoat( const int /* race */ )
{
    return 0;
}
