/*
 * Keeps one table of start times and durations, a slot per kind of animation, and answers from it
 * whether a slot is due. AnimateDelaysInitialize copies the base durations in and lets
 * UpdateGameSpeed overwrite those that follow the settings. The validate functions restart a slot
 * that has elapsed, while isDelayNeeded and isCustomDelayNeeded only look, so a loop can ask them
 * first without losing a step.
 */
#include "game_delays.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <utility>

#include "settings.h"

namespace {
    struct Slot
    {
        uint64_t startMs{ 0 };
        uint64_t durationMs{ 0 };
    };

    // The durations before the speed settings apply, in slot order; the battle slots hold their base at speed 4 and
    // the hero movement slots and the custom slot are set elsewhere.
    constexpr std::array<uint64_t, Game::DELAY_COUNT> baseDurations = { 20, 20,  250, 250, 200, 200, 130, 130, 150, 32,
                                                                        40, 50,  75,  120, 40,  75,  25,  90,  40,  40,
                                                                        90, 150, 350, 250, 800, 220, 160, 0,   0,   0 };

    struct DelayTable
    {
        std::array<Slot, Game::DELAY_COUNT> slots;
        int humanSkip{ 1 };
        int aiSkip{ 1 };
        Game::DelayClock clock;
    };

    // Built on the first call, so callers do not depend on the initialisation order of globals.
    DelayTable & delayTable()
    {
        static DelayTable table;
        return table;
    }

    uint64_t nowMs()
    {
        const DelayTable & table = delayTable();
        if ( table.clock ) {
            return table.clock();
        }
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>( std::chrono::steady_clock::now().time_since_epoch() ).count() );
    }

    Slot & slotOf( const Game::DelayType slot )
    {
        return delayTable().slots[static_cast<size_t>( slot )];
    }

    // Unsigned arithmetic keeps a start moved before the clock's zero working.
    bool isElapsed( const Slot & slot, const uint64_t now )
    {
        return now - slot.startMs >= slot.durationMs;
    }

    // The movement slot duration and the step count of a hero movement speed.
    std::pair<uint64_t, int> heroMovePace( const int speed )
    {
        // The duration alone does not tell the pace: speed 5 makes one step every 10 ms, speed 6
        // two steps every 16 ms, so 8 ms a step, and speed 9 four steps every 8 ms, so 2 ms a
        // step.
        switch ( speed ) {
            case 1:
                return { 18, 1 };
            case 2:
                return { 16, 1 };
            case 3:
                return { 14, 1 };
            case 4:
                return { 12, 1 };
            case 5:
                return { 10, 1 };
            case 6:
                return { 16, 2 };
            case 7:
                return { 12, 2 };
            case 8:
                return { 16, 4 };
            case 9:
                return { 8, 4 };
            default:
                // Speed 10, and 0 (the computer's moves not shown): a step on every pass.
                return { 0, 4 };
        }
    }

    double battleSpeedFactor()
    {
        // Speed 4 gives a factor of 1, speed 1 gives 1.5 and speed 10 gives 0.
        return ( 10 - Settings::Get().BattleSpeed() ) * 0.16666666666666666;
    }
} // namespace

void Game::setDelayClock( DelayClock clock )
{
    delayTable().clock = std::move( clock );
}

void Game::AnimateDelaysInitialize()
{
    DelayTable & table = delayTable();
    const uint64_t now = nowMs();
    for ( size_t i = 0; i < table.slots.size(); ++i ) {
        table.slots[i].durationMs = baseDurations[i];
        table.slots[i].startMs = now;
    }
    // Has to follow the loop, which has just written unscaled battle durations and 0 for both hero
    // slots.
    UpdateGameSpeed();
}

void Game::UpdateGameSpeed()
{
    DelayTable & table = delayTable();
    const Settings & settings = Settings::Get();

    const std::pair<uint64_t, int> human = heroMovePace( settings.HeroesMoveSpeed() );
    slotOf( DELAY_HUMAN_HERO_MOVE ).durationMs = human.first;
    table.humanSkip = human.second;

    const std::pair<uint64_t, int> computer = heroMovePace( settings.AIMoveSpeed() );
    slotOf( DELAY_AI_HERO_MOVE ).durationMs = computer.first;
    table.aiSkip = computer.second;

    const double factor = battleSpeedFactor();
    for ( int slot = DELAY_BATTLE_UNIT_FRAME; slot <= DELAY_BATTLE_COUNTER; ++slot ) {
        // Scales the base and not the current duration, so repeated calls do not add up: at speed
        // 7 the 120 ms unit frame becomes 60 ms each time.
        slotOf( static_cast<DelayType>( slot ) ).durationMs =
            static_cast<uint64_t>( factor * static_cast<double>( baseDurations[static_cast<size_t>( slot )] ) );
    }
    // The battle screen's general counter never stops: at the fastest speed it still ticks every 25 ms.
    if ( factor < 0.1 ) {
        slotOf( DELAY_BATTLE_COUNTER ).durationMs = 25;
    }
}

bool Game::validateAnimationDelay( const DelayType slot )
{
    Slot & timer = slotOf( slot );
    const uint64_t now = nowMs();
    if ( !isElapsed( timer, now ) ) {
        return false;
    }
    // Restarts from now, not from the moment the slot fell due: a 250 ms slot polled after 300 ms
    // fires next at 550 ms, and missed periods are not made up.
    timer.startMs = now;
    return true;
}

void Game::passAnimationDelay( const DelayType slot )
{
    Slot & timer = slotOf( slot );
    // At time 100 with a duration of 250 the start wraps below zero, yet now minus start still
    // gives 500, which is past the duration.
    timer.startMs = nowMs() - 2 * timer.durationMs;
}

void Game::AnimateResetDelay( const DelayType slot )
{
    slotOf( slot ).startMs = nowMs();
}

bool Game::isDelayNeeded( const std::vector<DelayType> & slots )
{
    // One reading serves the whole list. An empty list returns true, as nothing in it is due.
    const uint64_t now = nowMs();
    for ( const DelayType slot : slots ) {
        if ( isElapsed( slotOf( slot ), now ) ) {
            return false;
        }
    }
    return true;
}

bool Game::validateCustomAnimationDelay( const uint64_t delayMs )
{
    Slot & timer = slotOf( DELAY_CUSTOM );
    const uint64_t now = nowMs();
    // The caller's delay is compared, not the slot's stored duration. All users of the custom slot
    // share its one start time.
    if ( now - timer.startMs < delayMs ) {
        return false;
    }
    timer.startMs = now;
    return true;
}

bool Game::isCustomDelayNeeded( const uint64_t delayMs )
{
    return nowMs() - slotOf( DELAY_CUSTOM ).startMs < delayMs;
}

int Game::HumanHeroAnimSkip()
{
    return delayTable().humanSkip;
}

int Game::AIHeroAnimSkip()
{
    return delayTable().aiSkip;
}

uint32_t Game::ApplyBattleSpeed( const uint32_t delayMs )
{
    // Reads the setting on each call and drops fractions: 75 ms at speed 7 gives 37.
    return static_cast<uint32_t>( battleSpeedFactor() * delayMs );
}

uint64_t Game::AnimationDelayDuration( const DelayType slot )
{
    return slotOf( slot ).durationMs;
}

uint64_t Game::DelayClockNow()
{
    return nowMs();
}
