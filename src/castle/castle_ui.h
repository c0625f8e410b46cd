// Small pictures of a town that screens outside the town screen share.
//
// Main thread only.
#pragma once

#include "math_base.h"

class Castle;

namespace norvane {
    class Image;

    // The town's 46 x 22 icon at the position, by race and by whether the castle stands, with the mark of a town that
    // has built today or can build nothing for want of a required building 40 pixels to its right.
    void drawCastleIcon( const Castle & castle, Image & output, const PointBase2D<int> & position );
} // namespace norvane
