// The modal windows a human player opens from a battle turn: the battle settings,
// the hero options of a commander (Arena::DialogBattleHero, in battle_arena.h) and
// the surrender offer. Each runs its own input loop on the display, puts the cursor
// and what it covered back when it closes (the surrender window leaves the picture
// under it for the battle screen to redraw), and changes nothing in the battle: the
// caller applies what the player chose. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "math_base.h"

class HeroBase;
class Kingdom;

namespace Battle {
    // What the hero options window needs of the battle screen's status line: the hover
    // text it shows now, and a way to show another one at once.
    class StatusLine
    {
    public:
        virtual ~StatusLine() = default;
        virtual const std::string & GetMessage() const = 0;
        // Makes the text the hover line and draws the bar on the display.
        virtual void ShowHoverText( const std::string & text ) = 0;
    };

    // The speed and the five on/off options of battles. Every change goes into the settings
    // at once; "norvane.cfg" is written when the window closes, and only after a change.
    void DialogBattleSettings();

    // The six option cells at their places on the display: speed, army order, automatic
    // spell casting, grid, movement shadow, cursor shadow.
    void RedrawBattleSettings( const std::vector<norvane::Rect> & cells );

    // One on/off cell: the title above it, icon `iconIndex + 1` when on and `iconIndex` when
    // off, and "On" or "Off" below.
    void RedrawOnOffSetting( const norvane::Rect & cell, const std::string & title, uint32_t iconIndex, bool on );

    // The enemy commander's offer to let the kingdom's side go for the price in gold; true
    // only when the player accepts to pay. Never shown, and false, when the enemy commander
    // is of the kingdom's own colour.
    bool DialogBattleSurrender( const HeroBase & hero, uint32_t cost, Kingdom & kingdom );

    // The result codes of the hero options window.
    enum : int
    {
        HERO_OPTIONS_NONE = 0,
        HERO_OPTIONS_CAST_SPELL = 1,
        HERO_OPTIONS_RETREAT = 2,
        HERO_OPTIONS_SURRENDER = 3
    };
} // namespace Battle
