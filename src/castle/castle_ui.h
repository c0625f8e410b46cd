// Small pictures of a town that screens outside the town screen share.
//
// Main thread only.
#pragma once

#include "math_base.h"

class Castle;
class Funds;

namespace norvane {
    class Image;
    class Sprite;

    // The town's 46 x 22 icon at the position, by race and by whether the castle stands, with the mark of a town that
    // has built today or can build nothing for want of a required building 40 pixels to its right.
    void drawCastleIcon( const Castle & castle, Image & output, const PointBase2D<int> & position );

    // The treasury beside the lower panel of the town and construction screens, for a screen
    // whose top-left corner is the offset; returns the panel's rectangle.
    RectBase2D<int, int> drawResourcePanel( const Funds & kingdomResource, Image & output, const PointBase2D<int> & screenOffset );
    // The banner with the town's name under the town view.
    void drawCastleName( const Castle & castle, Image & output, const PointBase2D<int> & screenOffset );
    // The picture of the swap and meeting buttons of the town screen.
    Sprite getHeroExchangeImage();
} // namespace norvane
