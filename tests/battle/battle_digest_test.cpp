/*
 * Checks two tools that battle tests lean on: the digest that turns an arena's state into a
 * number, and the observer that is told of commands passed to ApplyAction. The first test changes
 * the seed, then a unit, and compares digests around each change. The second keeps an observer in
 * an inner block, so its destructor has run before the last check.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "battle_arena.h"
#include "battle_command.h"
#include "battle_troop.h"
#include "kit_battle.h"
#include "kit_battle_digest.h"
#include "monster.h"

namespace {
    // Records what the arena reports for the test's lifetime.
    class RecordingObserver : public Battle::Arena::Observer
    {
    public:
        RecordingObserver() { Battle::Arena::SetObserver( this ); }
        // Copying is barred because a copy's destructor would clear the arena's static observer
        // pointer while the original was still recording.
        RecordingObserver( const RecordingObserver & ) = delete;
        RecordingObserver & operator=( const RecordingObserver & ) = delete;
        ~RecordingObserver() override { Battle::Arena::SetObserver( nullptr ); }

        void commandApplied( const Battle::Arena & /* arena */, const Battle::Command & command ) override { types.push_back( command.GetType() ); }

        std::vector<Battle::CommandType> types;
    };
} // namespace

TEST( BattleDigest, TellsStatesApartAndLeavesTheSeedOutWhenAsked )
{
    auto battle = kit::BattleBuilder().attacker( Monster::PEASANT, 10 ).defender( Monster::GOBLIN, 10 ).build();
    Battle::Arena & arena = battle->arena();

    const uint32_t start = kit::battleDigest( arena );
    const uint32_t startBoard = kit::battleDigest( arena, false );
    // A second digest with nothing changed in between must agree, so taking one may not itself
    // draw from the generator.
    EXPECT_EQ( start, kit::battleDigest( arena ) );

    // A draw moves the seed and nothing else.
    battle->generator().Get( 1, 6 );
    EXPECT_NE( start, kit::battleDigest( arena ) );
    EXPECT_EQ( startBoard, kit::battleDigest( arena, false ) );

    // A unit that lost a creature is another state.
    battle->defender( 0 ).ApplyDamage( battle->defender( 0 ).GetHitPoints() / 10 );
    // Compared with the seedless digest, so the earlier draw cannot account for the difference;
    // the damage must.
    EXPECT_NE( startBoard, kit::battleDigest( arena, false ) );
}

TEST( BattleDigest, TheObserverSeesEveryAppliedCommandAndOnlyWhileInstalled )
{
    auto battle = kit::BattleBuilder().attacker( Monster::PEASANT, 10 ).defender( Monster::GOBLIN, 10 ).build();
    Battle::Arena & arena = battle->arena();
    {
        RecordingObserver observer;
        Battle::Command skip( Battle::CommandType::SKIP, static_cast<int32_t>( battle->attacker( 0 ).GetUID() ), 1, -1, -1 );
        arena.ApplyAction( skip );
        // A command the arena cannot apply is still reported: the observer sees the stream as given.
        Battle::Command unknown( Battle::CommandType::MOVE, 9999, 5, -1, -1 );
        arena.ApplyAction( unknown );
        EXPECT_EQ( ( std::vector<Battle::CommandType>{ Battle::CommandType::SKIP, Battle::CommandType::MOVE } ), observer.types );
    }
    EXPECT_EQ( nullptr, Battle::Arena::GetObserver() );
}
