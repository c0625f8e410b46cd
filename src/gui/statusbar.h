// The status line of a screen: a text sprite centred on a fixed point that shows
// one message at a time and presents the display whenever the message changes.
//
// Like every text sprite it draws on the display and writes back what it covered
// when hidden, changed or destroyed. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "math_base.h"
#include "text.h"

class StatusBar : public TextSprite
{
public:
    void SetCenter( const int32_t x, const int32_t y ) { _center = { x, y }; }

    // Replaces the message shown and presents the display; the same message again does nothing.
    void ShowMessage( const std::string & message );

private:
    norvane::Point _center;
    std::string _message;
};
