// Visits of map objects through the dispatcher, on the shared object-visit stage.
#include <gtest/gtest.h>

#include "heroes_action.h"
#include "mp2.h"
#include "object_visit.h"

namespace {
    class ObjectDispatch : public visit_test::ObjectVisit
    {};
} // namespace

TEST_F( ObjectDispatch, ATradingPostOpensTheKingdomsMarketWithItsFlag )
{
    buildWorld( kit::WorldBuilder( 6, 6 ).object( 14, MP2::OBJ_TRADING_POST ) );
    Heroes & hero = placeHero( 13, 1 );

    const std::string echo = shown( [&] { hero.Action( 14, true ); } );

    EXPECT_EQ( echo, "" );
    ASSERT_EQ( answers().calls.size(), 1U );
    EXPECT_EQ( answers().calls[0], "Marketplace trading post" );
    EXPECT_TRUE( hero.Modes( Heroes::ACTED ) );
}
