// Answers the hero screen in its place for as long as the object lives, so that a test
// that only passes through the screen's opening does not wait in its input loop. The
// request line is still recorded. Header-only.
#pragma once

#include "dialog.h"
#include "heroes.h"

namespace kit {
    class HeroScreenAnswer
    {
    public:
        explicit HeroScreenAnswer( const int code = Dialog::CANCEL )
        {
            Heroes::SetOpenDialogAnswerer( [code]( Heroes &, bool, bool, bool, bool ) { return code; } );
        }

        HeroScreenAnswer( const HeroScreenAnswer & ) = delete;
        HeroScreenAnswer & operator=( const HeroScreenAnswer & ) = delete;

        ~HeroScreenAnswer() { Heroes::SetOpenDialogAnswerer( nullptr ); }
    };
} // namespace kit
