#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai.h"
#include "army.h"
#include "battle_loader.h"
#include "color.h"
#include "heroes.h"
#include "heroes_action.h"
#include "interface_basic.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "settings.h"
#include "world.h"

namespace {
    constexpr int32_t actionMapWidth = 8;

    void setUpActionPlayers( const int humanColors )
    {
        Settings & conf = Settings::Get();
        conf.GetPlayers().Init( Color::BLUE | Color::RED );
        for ( const int color : { Color::BLUE, Color::RED } ) {
            Players::SetPlayerControl( color, ( humanColors & color ) != 0 ? CONTROL_HUMAN : CONTROL_AI );
            Players::SetPlayerInGame( color, true );
        }
        world.GetKingdoms().Init();
    }

    Heroes & placeActionHero( const int32_t index, const int id, const int color )
    {
        Heroes * hero = kit::placeHero( index, id );
        hero->SetColor( color );
        static_cast<kit::HeroStub *>( hero )->color = color;
        return *hero;
    }

    bool recordedRequestStartingWith( const std::string & prefix )
    {
        for ( const std::string & request : Interface::Basic::Get().requests() ) {
            if ( request.compare( 0, prefix.size(), prefix ) == 0 ) {
                return true;
            }
        }
        return false;
    }
} // namespace

TEST( HeroAction, EveryObjectCodeHasItsHandlerOrNone )
{
    struct Row
    {
        int code;
        const char * handler;
    };
    const std::vector<Row> rows = {
        { 0, nullptr },
        { 27, nullptr },
        { 28, "ActionToCoast" },
        { 29, nullptr },
        { 127, nullptr },
        { 128, "ActionToTreasureChest" },
        { 145, nullptr },
        { 146, nullptr },
        { 152, "ActionToMonster" },
        { 156, nullptr },
        { 161, nullptr },
        { 163, "ActionToCastle" },
        { 164, "ActionToTeleports" },
        { 166, nullptr },
        { 167, "ActionToWhirlpools" },
        { 170, nullptr },
        { 171, "ActionToBoat" },
        { 172, nullptr },
        { 182, nullptr },
        { 183, "ActionToHeroes" },
        { 184, nullptr },
        { 185, nullptr },
        { 191, "ActionToTradingPost" },
        { 209, nullptr },
        { 226, nullptr },
        { 233, nullptr },
        { 234, nullptr },
        { 235, nullptr },
        { 240, "ActionToAlchemistsTower" },
        { 241, "ActionToStables" },
        { 244, nullptr },
        { 246, nullptr },
        { 249, nullptr },
        { 250, nullptr },
        { 251, "ActionToJail" },
        { 255, "ActionToDwellingRecruitMonster" },
    };
    for ( const Row & row : rows ) {
        const char * handler = ObjectActionHandlerName( static_cast<MP2::MapObjectType>( row.code ) );
        if ( row.handler == nullptr ) {
            EXPECT_EQ( handler, nullptr ) << row.code;
        }
        else {
            ASSERT_NE( handler, nullptr ) << row.code;
            EXPECT_STREQ( handler, row.handler ) << row.code;
        }
    }

    // Every code from 0 to 255: below the action bit only the coast acts; above it, the
    // codes left without a handler are exactly the random, reef and non-action ones.
    const std::vector<int> actionCodesWithoutHandler = { 145, 146, 156, 161, 166, 170, 172, 173, 174, 175, 176, 177,
                                                         178, 179, 180, 181, 182, 184, 185, 209, 226, 227, 228, 229,
                                                         230, 231, 232, 233, 234, 235, 244, 245, 246, 249, 250 };
    for ( int code = 0; code < 256; ++code ) {
        const bool expectHandler =
            code == 28 || ( code >= 128 && std::find( actionCodesWithoutHandler.begin(), actionCodesWithoutHandler.end(), code ) ==
                                               actionCodesWithoutHandler.end() );
        EXPECT_EQ( ObjectActionHandlerName( static_cast<MP2::MapObjectType>( code ) ) != nullptr, expectHandler ) << code;
    }
}

TEST( HeroAction, AComputerHeroIsHandedToTheOpponentAndAnInvalidTileDoesNothing )
{
    kit::WorldBuilder builder( actionMapWidth, actionMapWidth );
    builder.object( 10, MP2::OBJ_STONE_LITHS );
    builder.build();
    setUpActionPlayers( Color::BLUE );

    Heroes & computer = placeActionHero( 9, 1, Color::RED );
    AI::ClearHeroesActionCalls();
    Interface::Basic::Get().clearRequests();
    computer.Action( 10, true );
    ASSERT_EQ( AI::GetHeroesActionCalls().size(), 1u );
    EXPECT_EQ( AI::GetHeroesActionCalls()[0].hero, &computer );
    EXPECT_EQ( AI::GetHeroesActionCalls()[0].index, 10 );
    EXPECT_FALSE( computer.isAction() );
    EXPECT_EQ( computer.GetIndex(), 9 );

    Heroes & human = placeActionHero( 20, 2, Color::BLUE );
    for ( const int32_t index : { -1, actionMapWidth * actionMapWidth, 1 << 30 } ) {
        human.Action( index, true );
        EXPECT_FALSE( human.isAction() ) << index;
        EXPECT_EQ( human.GetIndex(), 20 ) << index;
    }
    EXPECT_TRUE( Interface::Basic::Get().requests().empty() );
}

TEST( HeroAction, StoneLithsWithoutAFreeExitKeepTheHeroWhereItIs )
{
    kit::WorldBuilder builder( actionMapWidth, actionMapWidth );
    builder.object( 10, MP2::OBJ_STONE_LITHS );
    builder.build();
    setUpActionPlayers( Color::BLUE );

    Heroes & hero = placeActionHero( 10, 1, Color::BLUE );
    Interface::Basic::Get().clearRequests();
    hero.Action( 10, true );
    EXPECT_TRUE( hero.isAction() );
    EXPECT_EQ( hero.GetIndex(), 10 );
    EXPECT_FALSE( recordedRequestStartingWith( "hero fade" ) );
}

TEST( HeroAction, AWhirlpoolCrossedMidRouteDoesNothing )
{
    kit::WorldBuilder builder( actionMapWidth, actionMapWidth );
    builder.object( 10, MP2::OBJ_WHIRLPOOL );
    builder.object( 50, MP2::OBJ_WHIRLPOOL );
    builder.build();
    setUpActionPlayers( Color::BLUE );

    Heroes & hero = placeActionHero( 10, 1, Color::BLUE );
    hero.SetShipMaster( true );
    Interface::Basic::Get().clearRequests();
    hero.Action( 10, false );
    EXPECT_EQ( hero.GetIndex(), 10 );
    EXPECT_FALSE( recordedRequestStartingWith( "hero fade" ) );
}

TEST( HeroAction, BattleLoseFreesTheHeroWithItsSidesOutcomeAndAsksForANewFocus )
{
    kit::WorldBuilder builder( actionMapWidth, actionMapWidth );
    builder.build();
    setUpActionPlayers( Color::BLUE | Color::RED );

    Heroes & hero = placeActionHero( 12, 1, Color::BLUE );
    Battle::Result result;
    result.army1 = Battle::RESULT_WINS;
    result.army2 = Battle::RESULT_LOSS | Battle::RESULT_RETREAT;
    Interface::Basic::Get().clearRequests();
    BattleLose( hero, result, false, Color::RED );

    EXPECT_EQ( hero.GetKillerColor(), Color::RED );
    EXPECT_EQ( world.GetTiles( 12 ).GetHeroes(), nullptr );
    EXPECT_TRUE( recordedRequestStartingWith( "hero fade out" ) );
    EXPECT_TRUE( recordedRequestStartingWith( "ResetFocus 1" ) );
}
