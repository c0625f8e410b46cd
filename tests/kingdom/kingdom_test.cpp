#include "kingdom.h"

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "race.h"

TEST( Kingdom, PaymentChecksOnlyWhatTheCostAsksFor )
{
    Kingdom kingdom;
    kingdom.AddFundsResource( Funds( 0, 10, 0, 0, 0, 0, 1000 ) );

    EXPECT_TRUE( kingdom.AllowPayment( Funds( 0, 10, 0, 0, 0, 0, 1000 ) ) );
    EXPECT_TRUE( kingdom.AllowPayment( Funds() ) );
    EXPECT_FALSE( kingdom.AllowPayment( Funds( 0, 11, 0, 0, 0, 0, 1000 ) ) );
    EXPECT_FALSE( kingdom.AllowPayment( Funds( 0, 0, 0, 0, 0, 1, 0 ) ) );

    // Paying more than the treasury holds leaves 0, never a debt.
    kingdom.OddFundsResource( Funds( 0, 4, 0, 0, 0, 0, 2500 ) );
    EXPECT_EQ( kingdom.GetFunds().gold, 0 );
    EXPECT_EQ( kingdom.GetFunds().wood, 6 );
    kingdom.AddFundsResource( Funds( 0, -10, 0, 0, 0, 0, 0 ) );
    EXPECT_EQ( kingdom.GetFunds().wood, 0 );
}

TEST( Kingdom, TownsAreListedOnceAndShrinesCountInNecromancerTownsOnly )
{
    Castle shrine( Race::NECROMANCER, Color::RED, "Bleakmoor", { 1, 1 }, BUILD_CASTLE | BUILD_SHRINE );
    Castle plain( Race::NECROMANCER, Color::RED, "Ashfen", { 2, 2 }, BUILD_TENT );
    // The shrine bit of another race is not a necromancy shrine.
    Castle knight( Race::KNIGHT, Color::RED, "Highgate", { 3, 3 }, BUILD_SHRINE );

    Kingdom kingdom;
    for ( Castle * town : { &shrine, &plain, &knight, &shrine, static_cast<Castle *>( nullptr ) } ) {
        kingdom.AddCastle( town );
    }
    EXPECT_EQ( kingdom.GetCastles(), ( std::vector<Castle *>{ &shrine, &plain, &knight } ) );
    EXPECT_EQ( kingdom.GetCountNecromancyShrineBuild(), 1u );

    kingdom.clear();
    EXPECT_TRUE( kingdom.GetCastles().empty() );
}

TEST( Kingdoms, EveryValueButASingleColourGivesTheNeutralSlot )
{
    Kingdoms kingdoms;
    EXPECT_NE( &kingdoms.GetKingdom( Color::BLUE ), &kingdoms.GetKingdom( Color::PURPLE ) );
    EXPECT_EQ( &kingdoms.GetKingdom( 0 ), &kingdoms.GetKingdom( 64 ) );
    EXPECT_EQ( &kingdoms.GetKingdom( 3 ), &kingdoms.GetKingdom( 0 ) );
    EXPECT_EQ( &kingdoms.GetKingdom( -1 ), &kingdoms.GetKingdom( 0 ) );
}
