/*
 * Checks how long the animation timers of the game wait and when they fire, with a clock that the
 * tests move by hand. Each slot has a base duration; UpdateGameSpeed recalculates those that
 * depend on the hero, computer and battle speeds in Settings. A validate call reports whether the
 * duration has passed and restarts the slot if so, while the isDelayNeeded calls just ask.
 * Settings and timers are global, so the fixture sets known speeds before each test and puts the
 * old ones back afterwards.
 */
#include "game_delays.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "settings.h"

namespace {
    class DelayTest : public testing::Test
    {
    protected:
        DelayTest()
        {
            Settings & settings = Settings::Get();
            _heroSpeed = settings.HeroesMoveSpeed();
            _aiSpeed = settings.AIMoveSpeed();
            _battleSpeed = settings.BattleSpeed();
            // With 5, 5 and 4 the slots have their base durations, on which the numbers in the
            // tests rest.
            settings.SetHeroesMoveSpeed( 5 );
            settings.SetAIMoveSpeed( 5 );
            settings.SetBattleSpeed( 4 );
            // The clock comes before the initialisation, so the timers start at _now. The function
            // holds this, which ties it to the life of the fixture.
            Game::setDelayClock( [this]() { return _now; } );
            Game::AnimateDelaysInitialize();
        }

        ~DelayTest() override
        {
            Settings & settings = Settings::Get();
            settings.SetHeroesMoveSpeed( _heroSpeed );
            settings.SetAIMoveSpeed( _aiSpeed );
            settings.SetBattleSpeed( _battleSpeed );
            // Has to happen before the object is gone, since the clock would otherwise read _now
            // from a destroyed fixture.
            Game::setDelayClock( {} );
        }

        uint64_t _now{ 1000000 };

    private:
        int _heroSpeed{ 0 };
        int _aiSpeed{ 0 };
        int _battleSpeed{ 0 };
    };

    struct SlotDuration
    {
        Game::DelayType slot;
        uint64_t ms;
    };

    void expectDurations( const std::vector<SlotDuration> & expected, const char * what )
    {
        for ( const SlotDuration & d : expected ) {
            EXPECT_EQ( Game::AnimationDelayDuration( d.slot ), d.ms ) << what << " slot " << d.slot;
        }
    }
} // namespace

TEST_F( DelayTest, DefaultSpeedsGiveTheBaseDurations )
{
    expectDurations( { { Game::DELAY_MAP_SCROLL_STEP, 20 },
                       { Game::DELAY_MAP_ANIMATION, 250 },
                       { Game::DELAY_CREATURE_FRAME, 150 },
                       { Game::DELAY_HERO_FADE, 32 },
                       { Game::DELAY_BATTLE_MISSILE, 40 },
                       { Game::DELAY_BATTLE_OPPONENTS, 350 },
                       { Game::DELAY_BATTLE_COUNTER, 250 },
                       { Game::DELAY_BATTLE_POPUP, 800 },
                       { Game::DELAY_RESERVED, 220 },
                       { Game::DELAY_BATTLE_CONTOUR, 160 },
                       { Game::DELAY_HUMAN_HERO_MOVE, 10 },
                       { Game::DELAY_AI_HERO_MOVE, 10 },
                       { Game::DELAY_CUSTOM, 0 } },
                     "defaults" );
    EXPECT_EQ( Game::HumanHeroAnimSkip(), 1 );
    EXPECT_EQ( Game::AIHeroAnimSkip(), 1 );
    // At battle speed 4 the factor is 1, so a duration passes through unchanged.
    EXPECT_EQ( Game::ApplyBattleSpeed( 300 ), 300U );
}

TEST_F( DelayTest, SpeedSettingsScaleTheirSlots )
{
    Settings & settings = Settings::Get();
    settings.SetHeroesMoveSpeed( 9 );
    settings.SetAIMoveSpeed( 0 );
    settings.SetBattleSpeed( 1 );
    // Changing a setting alone does not reach the slots; this call carries it over.
    Game::UpdateGameSpeed();
    expectDurations( { { Game::DELAY_HUMAN_HERO_MOVE, 8 },
                       { Game::DELAY_AI_HERO_MOVE, 0 },
                       { Game::DELAY_BATTLE_MISSILE, 60 },
                       { Game::DELAY_BATTLE_OPPONENTS, 525 },
                       { Game::DELAY_BATTLE_COUNTER, 375 } },
                     "battle speed 1" );
    EXPECT_EQ( Game::HumanHeroAnimSkip(), 4 );
    EXPECT_EQ( Game::AIHeroAnimSkip(), 4 );
    // Speed 1 makes battles half as slow again: 40 becomes 60, 350 becomes 525 and 100 becomes
    // 150. The values seen at 1, 4 and 10 fit a factor of (10 - speed) / 6.
    EXPECT_EQ( Game::ApplyBattleSpeed( 100 ), 150U );

    settings.SetHeroesMoveSpeed( 6 );
    settings.SetBattleSpeed( 10 );
    Game::UpdateGameSpeed();
    // At speed 10 the scaled slots drop to 0, but the counter keeps 25 ms, and the popup stays at
    // 800 because it does not depend on the speed.
    expectDurations( { { Game::DELAY_HUMAN_HERO_MOVE, 16 },
                       { Game::DELAY_BATTLE_UNIT_FRAME, 0 },
                       { Game::DELAY_BATTLE_OPPONENTS, 0 },
                       { Game::DELAY_BATTLE_COUNTER, 25 },
                       { Game::DELAY_BATTLE_POPUP, 800 } },
                     "battle speed 10" );
    EXPECT_EQ( Game::HumanHeroAnimSkip(), 2 );
    EXPECT_EQ( Game::ApplyBattleSpeed( 100 ), 0U );
}

TEST_F( DelayTest, SlotsFireOncePerDuration )
{
    // The slot started with the fixture, so it is not due at 0 or 149 ms but is at 150. The call
    // that returns true also restarts it, hence the false right after.
    EXPECT_FALSE( Game::validateAnimationDelay( Game::DELAY_CREATURE_FRAME ) );
    _now += 149;
    EXPECT_FALSE( Game::validateAnimationDelay( Game::DELAY_CREATURE_FRAME ) );
    _now += 1;
    EXPECT_TRUE( Game::validateAnimationDelay( Game::DELAY_CREATURE_FRAME ) );
    EXPECT_FALSE( Game::validateAnimationDelay( Game::DELAY_CREATURE_FRAME ) );

    // A changed speed changes the running timer's duration (120 to 180 ms) but not its start.
    Game::AnimateResetDelay( Game::DELAY_BATTLE_UNIT_FRAME );
    _now += 100;
    Settings::Get().SetBattleSpeed( 1 );
    Game::UpdateGameSpeed();
    _now += 70;
    // 170 ms have passed since the reset: enough for the old 120, not for the new 180.
    EXPECT_FALSE( Game::validateAnimationDelay( Game::DELAY_BATTLE_UNIT_FRAME ) );
    _now += 10;
    EXPECT_TRUE( Game::validateAnimationDelay( Game::DELAY_BATTLE_UNIT_FRAME ) );

    // Makes the slot due at once, without moving the clock.
    Game::passAnimationDelay( Game::DELAY_BATTLE_UNIT_FRAME );
    EXPECT_TRUE( Game::validateAnimationDelay( Game::DELAY_BATTLE_UNIT_FRAME ) );

    Game::AnimateResetDelay( Game::DELAY_MAP_ANIMATION );
    _now += 249;
    EXPECT_TRUE( Game::isDelayNeeded( { Game::DELAY_MAP_ANIMATION } ) );
    // With no slot to wait for, the answer is still that a delay is needed.
    EXPECT_TRUE( Game::isDelayNeeded( {} ) );
    _now += 1;
    // One slot that is due is enough: the popup has run 580 of its 800 ms, the map animation its
    // full 250.
    EXPECT_FALSE( Game::isDelayNeeded( { Game::DELAY_BATTLE_POPUP, Game::DELAY_MAP_ANIMATION } ) );
    // Asking restarts nothing.
    EXPECT_TRUE( Game::validateAnimationDelay( Game::DELAY_MAP_ANIMATION ) );
}

TEST_F( DelayTest, TheCustomSlotTakesItsDurationPerCall )
{
    _now += 10;
    EXPECT_TRUE( Game::isCustomDelayNeeded( 50 ) );
    // 10 of 50 ms have passed. The false leaves the start alone, so 40 more complete the wait.
    EXPECT_FALSE( Game::validateCustomAnimationDelay( 50 ) );
    _now += 40;
    EXPECT_FALSE( Game::isCustomDelayNeeded( 50 ) );
    EXPECT_TRUE( Game::validateCustomAnimationDelay( 50 ) );

    // Passing the custom slot only restarts it: the next wait is the full duration.
    _now += 500;
    Game::passAnimationDelay( Game::DELAY_CUSTOM );
    // Despite the 500 ms before it, the slot has waited 0 of 30. An ordinary slot would be due
    // after the same call.
    EXPECT_FALSE( Game::validateCustomAnimationDelay( 30 ) );
    _now += 29;
    EXPECT_FALSE( Game::validateCustomAnimationDelay( 30 ) );
    _now += 1;
    EXPECT_TRUE( Game::validateCustomAnimationDelay( 30 ) );
}

TEST_F( DelayTest, EveryMovementSpeedHasItsPace )
{
    struct Case
    {
        int speed;
        uint64_t ms;
        int skip;
    };

    // Speed 0 is the computer's "moves not shown": the fastest pace.
    const Case cases[] = { { 0, 0, 4 },  { 1, 18, 1 }, { 2, 16, 1 }, { 3, 14, 1 }, { 4, 12, 1 }, { 5, 10, 1 },
                           { 6, 16, 2 }, { 7, 12, 2 }, { 8, 16, 4 }, { 9, 8, 4 },  { 10, 0, 4 } };
    Settings & settings = Settings::Get();
    for ( const Case & c : cases ) {
        settings.SetAIMoveSpeed( c.speed );
        // The human speed walks the table backwards at the same time (it has no 0), so a mix-up of the two slots shows.
        settings.SetHeroesMoveSpeed( c.speed == 0 ? 10 : 11 - c.speed );
        // Both speeds are carried over together. At computer speed 2 the human has 9, so 16 ms
        // with skip 1 stands against 8 ms with skip 4.
        Game::UpdateGameSpeed();
        EXPECT_EQ( Game::AnimationDelayDuration( Game::DELAY_AI_HERO_MOVE ), c.ms ) << c.speed;
        EXPECT_EQ( Game::AIHeroAnimSkip(), c.skip ) << c.speed;

        const Case & human = cases[c.speed == 0 ? 10 : 11 - c.speed];
        EXPECT_EQ( Game::AnimationDelayDuration( Game::DELAY_HUMAN_HERO_MOVE ), human.ms ) << human.speed;
        EXPECT_EQ( Game::HumanHeroAnimSkip(), human.skip ) << human.speed;
    }
}

TEST_F( DelayTest, TheFastestBattleStepsOnEveryPassButForTheCounter )
{
    Settings::Get().SetBattleSpeed( 10 );
    Game::UpdateGameSpeed();
    // Relies on the order of the enum: the battle slots that can reach 0 lie together, with the
    // counter directly behind them.
    for ( int slot = Game::DELAY_BATTLE_UNIT_FRAME; slot < Game::DELAY_BATTLE_COUNTER; ++slot ) {
        EXPECT_EQ( Game::AnimationDelayDuration( static_cast<Game::DelayType>( slot ) ), 0U ) << slot;
        EXPECT_TRUE( Game::validateAnimationDelay( static_cast<Game::DelayType>( slot ) ) ) << slot;
        // Asked twice at the same clock time: a duration of 0 is due again immediately after its
        // restart.
        EXPECT_TRUE( Game::validateAnimationDelay( static_cast<Game::DelayType>( slot ) ) ) << slot;
    }
    EXPECT_EQ( Game::AnimationDelayDuration( Game::DELAY_BATTLE_COUNTER ), 25U );
    // The slots beside the battle ones keep their durations.
    EXPECT_EQ( Game::AnimationDelayDuration( Game::DELAY_BATTLE_DIALOG_FRAME ), 75U );
    EXPECT_EQ( Game::AnimationDelayDuration( Game::DELAY_BATTLE_POPUP ), 800U );

    // Back to the default speed, every battle slot carries its base again.
    Settings::Get().SetBattleSpeed( 4 );
    // The durations are worked out from the bases and not from the last values; scaling the zeros
    // of speed 10 would leave them at 0.
    Game::UpdateGameSpeed();
    expectDurations( { { Game::DELAY_BATTLE_UNIT_FRAME, 120 },
                       { Game::DELAY_BATTLE_MISSILE, 40 },
                       { Game::DELAY_BATTLE_SPELL_FRAME, 75 },
                       { Game::DELAY_BATTLE_RAY, 25 },
                       { Game::DELAY_BATTLE_CATAPULT_1, 90 },
                       { Game::DELAY_BATTLE_CATAPULT_2, 40 },
                       { Game::DELAY_BATTLE_CATAPULT_3, 40 },
                       { Game::DELAY_BATTLE_BRIDGE, 90 },
                       { Game::DELAY_BATTLE_IDLE, 150 },
                       { Game::DELAY_BATTLE_OPPONENTS, 350 },
                       { Game::DELAY_BATTLE_COUNTER, 250 } },
                     "back to speed 4" );
}
