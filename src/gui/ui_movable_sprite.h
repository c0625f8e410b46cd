// A sprite that draws itself onto the display and keeps what it covers, so that
// it can be hidden, moved or drawn again without its owner repainting the screen:
// selection frames, the radar's view rectangle and scrollbar sliders.
//
// The sprite's own x and y are its place on the display. A movable sprite is either
// shown (on the display, with the pixels it covers saved) or hidden (the display
// shows what was under it). Showing, moving and redrawing make it shown, hide()
// hidden; a shown sprite is erased from the display when destroyed. Nothing here
// presents the display: owners render after changes.
//
// The display must outlive every movable sprite. Main thread only.
#pragma once

#include <cstdint>

#include "image.h"

namespace norvane {
    class MovableSprite : public Sprite
    {
    public:
        // Empty, nothing saved, hidden.
        MovableSprite();

        // Saves the display under it at once and counts as shown (unless both sides are 0) although nothing is drawn.
        MovableSprite( int32_t width, int32_t height, int32_t x, int32_t y );

        // A copy of the sprite's pixels and place; nothing saved; counts as shown although nothing is drawn.
        explicit MovableSprite( const Sprite & sprite );

        MovableSprite( const MovableSprite & ) = delete;
        MovableSprite & operator=( const MovableSprite & ) = delete;

        ~MovableSprite() override = default;

        // Takes the sprite's pixels and place and saves the display under the new place; draws and restores nothing
        // and keeps the hidden flag.
        MovableSprite & operator=( const Sprite & sprite );

        void show();
        void hide();

        // Restores the old place when shown, then draws at the current place.
        void redraw();

        bool isHidden() const { return _isHidden; }

        // Moves and draws: a hidden sprite becomes visible when moved.
        void setPosition( int32_t x, int32_t y ) override;

    private:
        void _drawAtPosition();

        ImageRestorer _restorer;
        bool _isHidden{ true };
    };
} // namespace norvane
