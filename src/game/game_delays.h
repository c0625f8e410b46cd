// The named timers that pace every animation of the game. A screen's loop asks once
// per pass whether a slot has elapsed and advances its animation one step when it
// has; the same slots tell the input poll whether it may sleep because nothing is
// due. Durations are milliseconds; the battle slots and the hero movement slots follow
// the speed settings and change only through UpdateGameSpeed.
//
// Time comes from a clock of milliseconds that only moves forward: the steady clock
// unless a test installs another. Before AnimateDelaysInitialize every slot lasts 0
// and counts as elapsed. Main thread only; all screens share the one table.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Game {
    enum DelayType : int
    {
        DELAY_MAP_SCROLL_STEP = 0,
        DELAY_MAP_SCROLL_START,
        DELAY_MAIN_MENU_FRAME,
        DELAY_MAP_ANIMATION,
        DELAY_TAVERN_FRAME,
        DELAY_TOWN_FRAME,
        DELAY_TOWN_FADE,
        DELAY_BUILDING_FADE,
        DELAY_CREATURE_FRAME,
        DELAY_HERO_FADE,
        DELAY_OBJECT_FADE,
        DELAY_PUZZLE_FADE,
        DELAY_BATTLE_DIALOG_FRAME,
        DELAY_BATTLE_UNIT_FRAME,
        DELAY_BATTLE_MISSILE,
        DELAY_BATTLE_SPELL_FRAME,
        DELAY_BATTLE_RAY,
        DELAY_BATTLE_CATAPULT_1,
        DELAY_BATTLE_CATAPULT_2,
        DELAY_BATTLE_CATAPULT_3,
        DELAY_BATTLE_BRIDGE,
        DELAY_BATTLE_IDLE,
        DELAY_BATTLE_OPPONENTS,
        DELAY_BATTLE_COUNTER,
        DELAY_BATTLE_POPUP,
        DELAY_RESERVED,
        DELAY_BATTLE_CONTOUR,
        DELAY_HUMAN_HERO_MOVE,
        DELAY_AI_HERO_MOVE,
        DELAY_CUSTOM,
        DELAY_COUNT
    };

    using DelayClock = std::function<uint64_t()>;

    // An empty clock restores the steady clock. Start times keep their values, so a test installs its clock before
    // it initialises the table.
    void setDelayClock( DelayClock clock );

    // Sets every duration, restarts every slot now and applies the speed settings.
    void AnimateDelaysInitialize();

    // Recomputes the battle slots, both hero movement slots and the step counts from the speed settings; running
    // timers keep their start times.
    void UpdateGameSpeed();

    // True, restarting the slot, once its duration has passed since it started.
    bool validateAnimationDelay( DelayType slot );

    // Makes the next validateAnimationDelay of the slot fire at once.
    void passAnimationDelay( DelayType slot );

    void AnimateResetDelay( DelayType slot );

    // False as soon as one listed slot has elapsed; nothing restarts.
    bool isDelayNeeded( const std::vector<DelayType> & slots );

    // The custom slot with a duration the caller gives.
    bool validateCustomAnimationDelay( uint64_t delayMs );
    bool isCustomDelayNeeded( uint64_t delayMs );

    // Animation steps a moving hero advances each time its movement slot fires: 1, 2 or 4.
    int HumanHeroAnimSkip();
    int AIHeroAnimSkip();

    // A battle animation duration scaled by the battle speed like the battle slots.
    uint32_t ApplyBattleSpeed( uint32_t delayMs );

    // The current duration of a slot.
    uint64_t AnimationDelayDuration( DelayType slot );

    // The time of the clock the slots run on, in milliseconds.
    uint64_t DelayClockNow();
} // namespace Game
