// Creature pictures that come alive outside battle. The troop information window and
// the town's well play a monster's battle sprite through an endless random sequence of
// its own moves (standing, idling, walking or flying a few steps, attacking, wincing,
// falling), one frame per tick of the caller's animation delay; every move ends in the
// standing pose. Monsters standing on the adventure map and in the high-score list step
// through one short pattern shared by all monsters instead.
//
// The random choices only look different and need not repeat: they use the calling
// thread's ordinary generator. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "battle_animation.h"

class Monster;

namespace norvane {
    // The frame steps of the pattern shared by the monsters of the adventure map.
    const std::array<uint8_t, 15> & getMonsterAnimationSequence();

    class RandomMonsterAnimation
    {
    public:
        // Ready to draw: the first frame of a first random move is current. A monster
        // without frames for any move stays on frame 0 with offset 0.
        explicit RandomMonsterAnimation( const Monster & monster );

        // The next frame; a new random move once the current one has played out.
        void increment();
        // Back to the standing pose, whatever move was playing.
        void reset();

        // The battle sprite sheet of the monster.
        int icnFile() const { return _icnID; }
        // The sprite of that sheet to draw now.
        int frameId() const { return _frameId; }
        // How far to the right of its place the sprite is drawn now, in pixels.
        int offset() const { return _frameOffset; }

    private:
        void _addValidMove( const int moveId );
        void _pushFrames( const int moveId );
        void _updateFrameInfo();

        AnimationReference _reference;
        int _icnID;
        // Animation states; a state listed twice is chosen twice as often.
        std::vector<int> _validMoves;
        std::deque<int> _frameSet;
        // One per queued frame.
        std::deque<int> _offsetSet;
        int _frameId{ 0 };
        int _frameOffset{ 0 };
        bool _isFlyer;
    };
} // namespace norvane
