// The program's own window icon, a 32 x 32 picture embedded in the program, so
// that the window shows it whatever data set is installed. Start-up and the
// resolution chooser hand the same picture to every new window.
//
// Main thread only (it talks to the display's engine).
#pragma once

#include "image.h"

namespace norvane {
    constexpr int32_t programIconSide = 32;

    // The icon with both pixel layers (transparent around the picture).
    Image makeProgramIcon();

    // Hands the icon to the display's engine, which shows it on its window if it has one and shows icons at all.
    void setProgramIcon();
} // namespace norvane
