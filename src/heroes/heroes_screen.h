// The hero screen: the modal full-size window that shows one hero with its skills,
// morale, luck, experience, spell points, formation, army, secondary skills and
// artifacts, on which the player rearranges troops and artifacts and switches the
// formation. Changes write to the hero at once; the screen never dismisses or
// switches heroes by itself, it returns a dialog code that its caller acts on
// (Heroes::OpenDialog is the one caller).
//
// The object owns the window and everything drawn on it, and puts back what the
// window covered and the cursor when it goes. The hero must outlive it. Main thread
// only.
#pragma once

#include <cstdint>
#include <string>

#include "army_bar.h"
#include "artifacts_bar.h"
#include "cursor.h"
#include "heroes_indicator.h"
#include "math_base.h"
#include "screen.h"
#include "skill_bar.h"
#include "statusbar.h"
#include "timing.h"
#include "ui_button.h"
#include "ui_movable_sprite.h"
#include "ui_timed_event.h"
#include "ui_window.h"

class Heroes;

class HeroScreen
{
public:
    // Opens the window and draws everything on it.
    HeroScreen( Heroes & hero, bool readOnly, bool disableDismiss, bool disableSwitch );
    HeroScreen( const HeroScreen & ) = delete;
    HeroScreen & operator=( const HeroScreen & ) = delete;
    ~HeroScreen();

    // The input loop, until a button or a hotkey ends it: a dialog code.
    int run();

private:
    // Held buttons are timed on the stopwatch clock, which tests replace with one they move by hand.
    norvane::TimedEventValidator::Clock repeatClock() const;
    norvane::Rect iconArea( uint32_t frame, int32_t dx, int32_t dy ) const;

    void draw( bool disableDismiss, bool disableSwitch );
    void drawFormationCursor();
    // The status text of what the mouse is over; empty over anything else.
    std::string hoverText() const;

    Heroes & _hero;
    const bool _readOnly;
    norvane::Display & _display;
    const norvane::Time _stopwatch;
    norvane::StandardWindow _window;
    const CursorRestorer _cursor;
    const norvane::Point _origin;

    PrimarySkillsBar _primary;
    MoraleIndicator _morale;
    LuckIndicator _luck;
    norvane::MovableSprite _formationCursor;
    ExperienceIndicator _experience;
    SpellPointsIndicator _spellPoints;
    ArmyBar _army;
    SecondarySkillsBar _secondary;
    StatusBar _status;
    ArtifactsBar _artifacts;

    norvane::Button _prev;
    norvane::Button _next;
    norvane::ButtonSprite _dismiss;
    norvane::Button _exit;
    norvane::TimedEventValidator _prevRepeat;
    norvane::TimedEventValidator _nextRepeat;

    norvane::Rect _portraitArea;
    norvane::Rect _spreadArea;
    norvane::Rect _groupedArea;
};
