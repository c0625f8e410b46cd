// The computer reads only what the map loader kept, so a map the loader took despite its
// damage must give the computer nothing it trips over: the first day's turns and a whole
// day after it keep the world whole after every kingdom's turn.
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai.h"
#include "kingdom.h"
#include "kit_ai_day.h"
#include "kit_computer_game.h"
#include "kit_mp2.h"
#include "world.h"

namespace {
    class DamagedMapDay : public kit::ComputerGame
    {};
} // namespace

TEST_F( DamagedMapDay, EveryKingdomPlaysADayOnEveryDamagedMapTheLoaderTakes )
{
    setPersonality( AI::WARRIOR );
    // The players come from the sound map: a damaged header may not list any.
    const std::vector<uint8_t> sound = kit::mp2SampleMap().bytes();
    size_t played = 0;
    for ( const kit::Mp2DamagedMap & damaged : kit::mp2DamagedMaps() ) {
        SCOPED_TRACE( damaged.what );
        if ( !startGame( sound, damaged.bytes, 33 ) ) {
            continue;
        }
        ASSERT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
        ++played;
        size_t turns = 0;
        const auto check = [&damaged, &turns]( const Kingdom & kingdom ) {
            ++turns;
            checkAfterTurn( kingdom, damaged.what );
        };
        kit::runComputerTurns( check );
        kit::runComputerDay( check );
        EXPECT_GT( turns, 0u );
    }
    // The corpus holds maps the loader takes whole but for what is damaged.
    EXPECT_GT( played, 0u );
}
