// The game's mouse pointer: a theme number that picks a sprite of one of four
// cursor sheets, its hot spot, and the hand-over of both to the engine's cursor,
// which shows them as the system cursor or draws them into each presented frame.
//
// A theme holds the sheet in bits 12 to 15 (0x1000 adventure map, 0x2000 battle,
// 0x3000 spells, 0x4000 movement cursors with day counts; any other value means the
// adventure map sheet) and the sprite index in its low byte. 0x1000 is the plain
// pointer. Each theme has an offset: the sprite is placed at the mouse position plus
// the offset, so the hot spot lies at minus the offset inside the sprite.
//
// Cursor is a single object built on first use. Setting a theme presents nothing:
// the next presentation of the display shows it. CursorRestorer puts the theme and
// the visibility back at the end of a scope; restorers nest in stack order.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "math_base.h"

class Cursor
{
public:
    Cursor( const Cursor & ) = delete;
    Cursor & operator=( const Cursor & ) = delete;

    // The plain pointer of the adventure map sheet.
    static constexpr int POINTER = 0x1000;

    static Cursor & Get();

    int Themes() const { return _theme; }

    // False, changing nothing, when the theme is current and not forced.
    bool SetThemes( int theme, bool force = false );

    // Hands the current theme to the engine cursor again; the engine calls it after switching between the system
    // cursor and the drawn one.
    static void Refresh();

    // The mouse-motion filter: under software emulation moves the drawn cursor with the mouse and, while it is
    // visible, presents the pixel under the mouse (which repaints the cursor's old and new places).
    static void Redraw( int32_t x, int32_t y );

    // Places the cursor sprite for a mouse position.
    void Move( int32_t x, int32_t y ) const;

    // The offset of a theme whose sprite is not at hand: the fixed offsets as when the theme is applied, else minus the
    // given sprite offset.
    void SetOffset( int theme, const norvane::Point & spriteOffset );

    // Under software emulation only: the pointer shown while a video plays.
    void setVideoPlaybackCursor();

    // The theme that shows a day count: 0 days gives the pointer; a movement family base shows min(days, 8) days;
    // every other theme is its own.
    static int DistanceThemes( int theme, uint32_t days );

    // A movement theme with a day count becomes its family base; every other theme is its own.
    static int WithoutDistanceThemes( int theme );

private:
    Cursor() = default;

    void _apply( int theme );

    int _theme{ 0 };
    int32_t _offsetX{ 0 };
    int32_t _offsetY{ 0 };
};

class CursorRestorer
{
public:
    CursorRestorer();

    // Sets the theme when it differs from the current one and shows or hides the cursor; presents nothing.
    CursorRestorer( bool visible, int theme );

    CursorRestorer( const CursorRestorer & ) = delete;
    CursorRestorer & operator=( const CursorRestorer & ) = delete;

    ~CursorRestorer();

private:
    int _theme;
    bool _visible;
};
