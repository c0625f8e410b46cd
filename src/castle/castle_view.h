// The town view: the animated picture of a town at the top of the town screen, with every
// built building painted in its race's order, the pieces that join neighbours, and the
// fade-in of a building being bought. It only paints onto the display; the town is read,
// never changed.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "castle.h"
#include "math_base.h"

namespace norvane {
    class Sprite;
}

namespace CastleDialog {
    // One building of the view with its click area on the screen.
    struct builds_t
    {
        builds_t( const building_t building, const norvane::RectBase2D<int, int> & area )
            : id( building )
            , coord( area )
        {}

        building_t id;
        norvane::RectBase2D<int, int> coord;
    };

    // Every building the town's race can have, built or not, in drawing order (back to
    // front), with its area moved to the view's place on the screen.
    class CacheBuildings : public std::vector<builds_t>
    {
    public:
        CacheBuildings( const Castle & castle, const norvane::PointBase2D<int> & offset );
    };

    // The building fading in: alpha 255 and building 0 while no fade runs.
    class FadeBuilding
    {
    public:
        void StartFadeBuilding( uint32_t building );
        // One step of the fade when its delay has passed; false when nothing changed.
        bool UpdateFadeBuilding();
        void StopFadeBuilding();

        bool IsFadeDone() const { return _alpha == 255; }
        uint8_t GetAlpha() const { return _alpha; }
        uint32_t GetBuild() const { return _build; }

    private:
        uint8_t _alpha{ 255 };
        uint32_t _build{ 0 };
    };

    // The whole view and the town's name banner.
    void RedrawAllBuilding( const Castle & castle, const norvane::PointBase2D<int> & offset, const CacheBuildings & orders,
                            const FadeBuilding & alphaBuilding, uint32_t animationIndex );
    // One building's picture and its animation.
    void CastleRedrawBuilding( const Castle & castle, const norvane::PointBase2D<int> & offset, uint32_t building,
                               uint32_t animationIndex, uint8_t alpha );
    // The extra pieces of a few buildings: the boat, the crystal garden, the left parts.
    void CastleRedrawBuildingExtended( const Castle & castle, const norvane::PointBase2D<int> & offset, uint32_t building,
                                       uint32_t animationIndex, uint8_t alpha );
    // The part of the sprite at (x, y) inside the area, blended with the alpha (255 draws it plainly).
    void RedrawBuildingSpriteToArea( const norvane::Sprite & sprite, int32_t x, int32_t y, const norvane::RectBase2D<int, int> & area,
                                     uint8_t alpha );
} // namespace CastleDialog

// The animation tick of every town view, advanced by the town screen and never reset, so
// each opening goes on where the last one stopped.
uint32_t & castleAnimationIndex();
