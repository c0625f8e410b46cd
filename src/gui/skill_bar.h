// The bars that show a hero's skills as rows of cells: the four primary skills with
// their values, and the secondary skills with their levels. Hovering a cell writes
// a status text, a click or the held right button explains the skill, and in the
// battle-only set-up the secondary cells can be filled by choice and cleared.
// RedrawPrimarySkillInfo draws the primary skill names between two heroes' primary
// bars, as the meeting screen shows them.
//
// The primary bar owns its four skill ids; the secondary bar points into the hero's
// skill list, which the caller hands to SetContent and which must outlive the bar's
// use of it. Neither owns the hero. Drawing presents nothing. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"
#include "interface_itemsbar.h"
#include "math_base.h"
#include "skill.h"

class Heroes;

class PrimarySkillsBar : public Interface::ItemsBar<int>
{
public:
    // Without a hero the bar shows icons and names, and no values.
    PrimarySkillsBar( const Heroes * hero, bool useSmallSize );

    // Moves the value text of small cells.
    void SetTextOff( int32_t x, int32_t y ) { _textOffset = { x, y }; }

    void RedrawBackground( const norvane::Rect & cell, norvane::Image & dst ) override;
    void RedrawItem( int & skill, const norvane::Rect & cell, norvane::Image & dst ) override;

    bool ActionBarLeftMouseSingleClick( int & skill ) override;
    bool ActionBarRightMouseHold( int & skill ) override;
    bool ActionBarCursor( int & skill ) override;

    // One event for the cell under the mouse; the status text goes into `msg` when it is not null.
    bool QueueEventProcessing( std::string * msg = nullptr );

private:
    const Heroes * _hero;
    norvane::Image _backgroundSmall;
    bool _useSmallSize;
    std::vector<int> _content;
    norvane::Point _textOffset;
    std::string _msg;
};

class SecondarySkillsBar : public Interface::ItemsBar<Skill::Secondary>
{
public:
    SecondarySkillsBar( const Heroes & hero, bool useSmallSize, bool editMode = false );

    void RedrawBackground( const norvane::Rect & cell, norvane::Image & dst ) override;
    void RedrawItem( Skill::Secondary & skill, const norvane::Rect & cell, norvane::Image & dst ) override;

    bool ActionBarLeftMouseSingleClick( Skill::Secondary & skill ) override;
    bool ActionBarRightMouseHold( Skill::Secondary & skill ) override;
    bool ActionBarCursor( Skill::Secondary & skill ) override;

    bool QueueEventProcessing( std::string * msg = nullptr );

private:
    norvane::Image _backgroundSmall;
    bool _useSmallSize;
    bool _editMode;
    std::string _msg;
    const Heroes & _hero;
};

namespace norvane {
    // The four primary skill names centred on x + 320, 32 pixels apart from y + 64 down, then each given bar (null for
    // none), all on the display.
    void RedrawPrimarySkillInfo( const Point & pos, PrimarySkillsBar * bar1, PrimarySkillsBar * bar2 );
} // namespace norvane

// The 34 x 34 background of a small cell, shared by the skill and artifact bars: a gold border around the 32 x 32
// patch of "HSICONS.ICN" frame 0 at (26, 21).
norvane::Image makeSmallItemCellBackground();
