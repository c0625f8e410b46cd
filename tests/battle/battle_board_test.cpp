#include "battle_board.h"

#include <gtest/gtest.h>

TEST( BattleBoard, MoatInfoShowsTheDefencePenalty )
{
    EXPECT_EQ( Battle::Board::GetMoatInfo(), "The Moat reduces by -3 the defense skill of any unit and slows to half movement rate." );
}
