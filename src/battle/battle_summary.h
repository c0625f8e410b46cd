// The windows that close a battle for a person: the summary (the outcome seen from the
// human side, both sides' losses, the offer to fight an automatic battle again, then
// the artifacts that change hands one by one) and the necromancy window (how many
// creatures the hero raised). The battle screen opens them for the arena; they change
// nothing in the battle or the world, put back the cursor and the display area they
// covered, and run on the main thread.
//
// What the summary says and which pictures it plays are chosen by free functions, so a
// test can read them without a window.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "troops.h"

class Artifact;
class HeroBase;

namespace Battle {
    struct Result;

    // One sheet played in the picture area: frame 0 is the still background, frames from 1
    // on are the animation.
    class LoopedAnimation
    {
    public:
        LoopedAnimation( int icn, bool loop );

        int sheet() const { return _icn; }
        uint32_t frame() const { return _frame; }
        bool isFinished() const { return _finished; }
        bool isLooped() const { return _loop; }

        // Moves to the next frame; at the end of the sheet a looped one starts again and any
        // other stays on its last frame, finished.
        void advance();

    private:
        int _icn;
        uint32_t _frame;
        uint32_t _counter{ 0 };
        bool _finished{ false };
        bool _loop;
    };

    // Sheets played one after the other, front first.
    class LoopedAnimationSequence
    {
    public:
        void push( int icn, bool loop );

        // Complete once every entry has played through.
        bool isFinished() const { return _queue.empty(); }
        size_t size() const { return _queue.size(); }
        // The entry drawn next; null when complete.
        const LoopedAnimation * front() const;
        // The entries still to play, front first.
        const std::deque<LoopedAnimation> & entries() const { return _queue; }

        // One step: a finished front entry is dropped, then the front's sheet and frame to draw
        // are given and the entry advances. False, with nothing to draw, when complete.
        bool step( int & sheet, uint32_t & frame );

    private:
        std::deque<LoopedAnimation> _queue;
    };

    // Appends the pictures and texts of the side whose outcome is `ownFlags` (RESULT_* bits)
    // for its commander: a headline and a message, either of which may stay as it was.
    void GetSummaryParams( int ownFlags, int otherFlags, const HeroBase & hero, uint32_t experience, LoopedAnimationSequence & sequence,
                           std::string & title, std::string & message );

    // What the summary shows of the outcome, from the side of the person playing.
    struct SummaryOutcome
    {
        LoopedAnimationSequence sequence;
        std::string title;
        std::string message;
        // The tune started once when the window opens; 0 for none.
        int music{ 0 };
    };

    // The picture always has an entry: sheet 0 (which draws nothing) when no side was chosen.
    SummaryOutcome GetSummaryOutcome( const Result & result, const HeroBase * attacker, const HeroBase * defender );

    // What the summary needs of the two forces.
    struct SummarySides
    {
        const HeroBase * attacker{ nullptr };
        const HeroBase * defender{ nullptr };
        Troops attackerLosses;
        Troops defenderLosses;
    };

    // The summary window; true only when restart was offered and chosen, in which case no
    // artifact is shown.
    bool ShowBattleSummary( const SummarySides & sides, const Result & result, const std::vector<Artifact> & spoils, bool allowToRestart );

    // The necromancy window for `raised` creatures of the monster.
    void ShowBattleNecromancy( uint32_t raised, int monster );
} // namespace Battle
