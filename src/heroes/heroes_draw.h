// How a hero (on foot or aboard a boat) appears on the adventure map: which sprite of
// which sheet shows its facing and animation frame, where each sprite lands around the
// hero's tile, the flag of its owner, its shadow and the foam of a sailing boat.
//
// Sprite rows hold 9 frames: walking frames 0..8 of each facing, then a turning row at
// 45. Right-facing rows serve the left-facing directions mirrored. A frame number comes
// from saved games and map files, so every frame is taken modulo 9 with a non-negative
// remainder and stays inside its row; a sprite the sheet lacks is the store's error
// sprite. Main thread only (the sprite store is).
#pragma once

#include <array>
#include <cstdint>

#include "math_base.h"

class Heroes;

namespace norvane {
    class Sprite;
}

// Hero sprite: the boat sheet or the race's sheet. With `turningRow` the turning row,
// else the row of the hero's direction.
const norvane::Sprite & SpriteHero( const Heroes & hero, int frame, bool turningRow );
// Flag sprite of the owner's colour, on foot or on the boat. `offset` receives the
// flag's wave for a standing hero and (0, 0) for a moving one.
const norvane::Sprite & SpriteFlag( const Heroes & hero, int frame, bool turningRow, norvane::Point & offset );
// Shadow on foot or of the boat.
const norvane::Sprite & SpriteShad( const Heroes & hero, int frame );
// Foam around a sailing boat.
const norvane::Sprite & SpriteFroth( const Heroes & hero, int frame );
// Left-facing directions are drawn as the mirror image of their right-facing rows.
bool ReflectSprite( int direction );

namespace HeroesDraw {
    // One sprite as the map draws it: its top-left corner on the screen and whether it
    // is mirrored. A null sprite is not drawn.
    struct Placement
    {
        const norvane::Sprite * sprite{ nullptr };
        norvane::Point position;
        bool mirror{ false };
    };

    // The hero, then its flag, for the hero's tile drawn at screen point (dx, dy).
    std::array<Placement, 2> heroAndFlag( const Heroes & hero, int32_t dx, int32_t dy );

    // The foam (null unless the hero sails in deep water), then the shadow.
    std::array<Placement, 2> frothAndShadow( const Heroes & hero, int32_t dx, int32_t dy );
} // namespace HeroesDraw
