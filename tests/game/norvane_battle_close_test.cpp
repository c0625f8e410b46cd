// A window closed at any moment of the player's battle in a game, in the real program:
// the battle goes on in the player's hands, and the close is asked, as a Ctrl-C is, once
// the player is back on the adventure screen. The fight is the milestone's first (the
// ghosts beside the chest on "Wyrmfall" at Normal); each run is compared with the same
// run without a close through the digest of the world it ended with.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_files.h"
#include "kit_program_script.h"
#include "milestone_keys.h"
#include "milestone_standard.h"
#include "walk_fixture.h"

namespace {
    // The milestone's seed: it fixes the chest's gold and the computers' play, so that two runs that play alike end alike.
    const std::string battleCloseSeed = "21";
    const std::string battleCloseAutoBattleError = "The window closed during a battle turn";
    constexpr int32_t battleCloseOptionsKey = 'o';

    // Where in the battle the close or the signal comes.
    enum class BattleMoment
    {
        // The battle waits for the hero's side to be given an order.
        orderWait,
        // The auto-battle key has been pressed: the battle plays itself.
        animations,
        // The battle's options window is open (then Escape, and the auto-battle key).
        optionsWindow,
        // The battle is won and its level-up is shown.
        levelUp
    };

    class BattleClose : public Walk
    {
    protected:
        void SetUp() override
        {
            Walk::SetUp();
            writeWalkConfig( userFolder() );
        }

        // A new game at Normal, the chest kept as gold, and the ghosts attacked: the battle waits on the hero's side.
        // Then `interruption` at `moment`, and the player's own play: the auto-battle key fights the battle out, Enter
        // closes the result and the level-up. An interruption is asked about on the adventure screen and answered with
        // `quitWhenAsked`; a declined one (and a run without any) ends through Escape and YES.
        static kit::ProgramScript script( const WalkInterruption interruption, const bool quitWhenAsked,
                                          const BattleMoment moment = BattleMoment::orderWait )
        {
            kit::ProgramScript script;
            script.waitMode( 2 );
            milestoneNewStandardGame( script );
            milestoneClickTile( script, 2, 0, 300 ).key( milestoneReturn ).waitPolls( 60 );
            milestoneClickTile( script, 3, 0, 1000 );
            switch ( moment ) {
                case BattleMoment::orderWait:
                case BattleMoment::levelUp:
                    if ( moment == BattleMoment::orderWait && interruption != WalkInterruption::none ) {
                        walkInterrupt( script, interruption ).waitPolls( 30 );
                    }
                    script.key( milestoneAutoBattleKey );
                    break;
                case BattleMoment::animations:
                    script.key( milestoneAutoBattleKey ).waitPolls( 20 );
                    walkInterrupt( script, interruption );
                    break;
                case BattleMoment::optionsWindow:
                    script.key( battleCloseOptionsKey ).waitPolls( 30 );
                    walkInterrupt( script, interruption )
                        .waitPolls( 30 )
                        .key( milestoneEscape )
                        .waitPolls( 30 )
                        .key( milestoneAutoBattleKey );
                    break;
            }
            script.waitPolls( 3000 ).key( milestoneReturn );
            script.waitText( milestoneLevelUp, 3000 );
            if ( moment == BattleMoment::levelUp ) {
                walkInterrupt( script, interruption ).waitPolls( 30 );
            }
            script.key( milestoneReturn ).waitPolls( 100 );
            if ( interruption != WalkInterruption::none ) {
                script.waitText( milestoneQuitQuestion, 300 ).key( quitWhenAsked ? milestoneReturn : milestoneEscape );
                if ( quitWhenAsked ) {
                    return script;
                }
                script.waitPolls( 30 );
            }
            return milestoneQuitFromAdventure( script );
        }

        struct Run
        {
            kit::ProgramOutcome outcome;
            std::map<std::string, std::string> digest;
        };

        Run run( const kit::ProgramScript & played )
        {
            const std::string digest = scratch( "digest" + std::to_string( _digests++ ) + ".txt" );
            Run result;
            result.outcome = play( played, { { "NORVANE_TEST_SEED", battleCloseSeed }, { "NORVANE_TEST_DIGEST", digest } } );
            result.digest = walkDigestOf( digest );
            return result;
        }

        static size_t levelUps( const kit::ProgramOutcome & outcome )
        {
            const std::vector<std::string> lines = listing( outcome );
            return static_cast<size_t>( std::count_if(
                lines.begin(), lines.end(), []( const std::string & line ) { return kit::contains( line, milestoneLevelUp ); } ) );
        }

        static size_t autoBattleErrors( const kit::ProgramOutcome & outcome )
        {
            return static_cast<size_t>(
                std::count_if( outcome.errorLines.begin(), outcome.errorLines.end(),
                               []( const std::string & line ) { return kit::contains( line, battleCloseAutoBattleError ); } ) );
        }

    private:
        int _digests{ 0 };
    };

    TEST_F( BattleClose, IsAskedOnceBackOnTheAdventureScreenAfterThePlayerFoughtTheBattleAsASignalIs )
    {
        const Run plain = run( script( WalkInterruption::none, false ) );
        ASSERT_EQ( plain.outcome.exitCode, 0 ) << kit::joinedLines( plain.outcome.errorLines );
        ASSERT_EQ( listed( plain.outcome, milestoneQuitQuestion ), 1U );
        ASSERT_EQ( levelUps( plain.outcome ), 1U );
        ASSERT_FALSE( plain.digest.empty() );

        struct Case
        {
            const char * what;
            BattleMoment moment;
            WalkInterruption interruption;
            bool quitWhenAsked;
            // The interruption's question and, after a No, the player's own.
            size_t questions;
        };
        const Case cases[] = {
            { "order wait, a close, No", BattleMoment::orderWait, WalkInterruption::close, false, 2 },
            // Yes after the battle: the battle was still fought to its end, so the world is the one a plain quit leaves.
            { "order wait, a close, Yes", BattleMoment::orderWait, WalkInterruption::close, true, 1 },
            { "order wait, Ctrl-C, No", BattleMoment::orderWait, WalkInterruption::interrupt, false, 2 },
            { "the battle playing itself, a close, No", BattleMoment::animations, WalkInterruption::close, false, 2 },
            { "the options window, a close, No", BattleMoment::optionsWindow, WalkInterruption::close, false, 2 },
            { "the options window, Ctrl-C, No", BattleMoment::optionsWindow, WalkInterruption::interrupt, false, 2 },
            { "the level-up, a close, No", BattleMoment::levelUp, WalkInterruption::close, false, 2 },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            const Run interrupted = run( script( c.interruption, c.quitWhenAsked, c.moment ) );
            EXPECT_EQ( interrupted.outcome.exitCode, 0 ) << kit::joinedLines( interrupted.outcome.errorLines );
            EXPECT_EQ( listed( interrupted.outcome, milestoneQuitQuestion ), c.questions );
            EXPECT_EQ( levelUps( interrupted.outcome ), 1U );
            EXPECT_EQ( autoBattleErrors( interrupted.outcome ), 0U );
            EXPECT_EQ( interrupted.digest, plain.digest );
        }
    }
} // namespace
