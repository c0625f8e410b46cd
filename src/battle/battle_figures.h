// The commanders' figures beside a shown battle field: a hero or a town's captain
// standing on its side (the attacker on the left facing right, the defender on the
// right facing left), now and then idling, holding the poses the spell and death
// animations ask for, with its side's flag waving beside it.
//
// A figure only reads its commander; it never changes the battle. Its idle timer and
// its choice of idle animation use the ordinary per-thread generator, so whether a
// battle is shown changes nothing in it. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "battle_animation.h"
#include "image.h"
#include "math_base.h"

class HeroBase;

namespace Battle {
    // The figures' animations: what the frame table below holds for each.
    enum OpponentAnimation : int
    {
        // Cheering when the side killed a unit, then back to standing.
        OP_JOY = 0,
        // Poses 1, 3 and 5 are held on their last frame; 2, 4 and 6 lead back to standing.
        OP_CAST_MASS = 1,
        OP_CAST_MASS_RETURN = 2,
        OP_CAST_UP = 3,
        OP_CAST_UP_RETURN = 4,
        OP_CAST_DOWN = 5,
        OP_CAST_DOWN_RETURN = 6,
        OP_IDLE = 7,
        OP_IDLE2 = 8,
        OP_STATIC = 9,
        // The side lost a unit.
        OP_SORROW = 10
    };

    // 6 for a captain; else 0 to 5 for the six races (Knight to Necromancer), 0 for any other.
    int matchHeroType( const HeroBase * hero );

    // The frames of one of the figure's animations on its sheet. The list is shared and
    // lives as long as the program; an id outside 0 to 10 has no frames.
    const std::vector<int> & getHeroAnimation( const HeroBase * hero, int animation );

    // The figure sheet of a commander by race and kind; 0 for a race without one.
    int GetOpponentSheet( const HeroBase * hero );

    // Where a figure's or flag's sprite is drawn in a battle area whose top-left is the
    // offset: facing right from the left edge, facing left mirrored against the right.
    norvane::Point GetOpponentSpritePosition( const norvane::Sprite & sprite, const norvane::Point & offset, bool mirrored );

    // Draws a side's flag for the flag counter: the attacker's (not mirrored) or the defender's.
    void DrawOpponentFlag( int color, uint32_t flagFrame, const norvane::Point & offset, bool mirrored, norvane::Image & output );

    class OpponentSprite
    {
    public:
        // The figure of the commander over the battle area, standing, its idle timer running.
        OpponentSprite( const norvane::Rect & battleArea, const HeroBase * hero, bool mirrored );
        OpponentSprite( const OpponentSprite & ) = delete;
        OpponentSprite & operator=( const OpponentSprite & ) = delete;

        const HeroBase * GetHero() const { return _hero; }
        const norvane::Point & Offset() const { return _offset; }
        // Where the standing figure lies in battle-area coordinates: hovering and the cast point.
        const norvane::Rect & GetArea() const { return _area; }
        bool isMirrored() const { return _mirrored; }
        int getSheet() const { return _sheet; }
        int getAnimation() const { return _animation; }
        int getFrame() const { return _sequence.getFrame(); }

        // From the animation's first frame.
        void SetAnimation( int animation );
        // One step: on until the last frame, then idling, holding a pose or back to standing.
        void Update();
        int IncreaseAnimFrame( bool loop = false );
        // Also for an animation without frames, which has nothing to wait for.
        bool isFinishFrame() const { return _sequence.isLastFrame(); }

        void Redraw( norvane::Image & output ) const;
        // Where spell effects leave the figure.
        norvane::Point GetCastPosition() const;

    private:
        // Where the frame is drawn, with a captain's shift.
        norvane::Point framePosition( const norvane::Sprite & sprite ) const;

        const HeroBase * _hero;
        AnimationSequence _sequence;
        int _animation{ OP_STATIC };
        RandomizedDelay _idleTimer;
        int _sheet;
        bool _mirrored;
        norvane::Rect _area;
        norvane::Point _offset;
    };
} // namespace Battle
