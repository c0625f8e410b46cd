#include "kingdom.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "castle.h"
#include "color.h"
#include "difficulty.h"
#include "kit_hero.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "resource.h"
#include "settings.h"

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

namespace {
    // The players of a test: the colours given, each with its control, cleared afterwards.
    class KingdomPlayersGuard
    {
    public:
        KingdomPlayersGuard( const int colors, const int aiColors, const int difficulty )
        {
            Settings & conf = Settings::Get();
            _difficulty = conf.GameDifficulty();
            conf.GetPlayers().Init( colors );
            for ( const int color : Colors( colors ) ) {
                Players::SetPlayerControl( color, ( color & aiColors ) ? CONTROL_AI : CONTROL_HUMAN );
                Players::SetPlayerInGame( color, true );
            }
            conf.SetGameDifficulty( difficulty );
        }

        KingdomPlayersGuard( const KingdomPlayersGuard & ) = delete;
        KingdomPlayersGuard & operator=( const KingdomPlayersGuard & ) = delete;

        ~KingdomPlayersGuard()
        {
            Settings::Get().GetPlayers().clear();
            Settings::Get().SetGameDifficulty( _difficulty );
        }

    private:
        int _difficulty;
    };

    bool sameKingdomFunds( const Funds & first, const Funds & second )
    {
        return first.wood == second.wood && first.mercury == second.mercury && first.ore == second.ore && first.sulfur == second.sulfur &&
               first.crystal == second.crystal && first.gems == second.gems && first.gold == second.gold;
    }
} // namespace

TEST( Kingdom, StartingTreasuryFollowsTheDifficultyForHumansOnly )
{
    struct Case
    {
        int difficulty;
        bool computer;
        Funds funds;
    };
    const Case cases[] = {
        { Difficulty::EASY, false, Funds( 30, 30, 10, 10, 10, 10, 10000 ) },
        { Difficulty::NORMAL, false, Funds( 20, 20, 5, 5, 5, 5, 7500 ) },
        { Difficulty::HARD, false, Funds( 10, 10, 2, 2, 2, 2, 5000 ) },
        { Difficulty::EXPERT, false, Funds( 5, 5, 0, 0, 0, 0, 2500 ) },
        { Difficulty::IMPOSSIBLE, false, Funds() },
        { 9, false, Funds( 20, 20, 5, 5, 5, 5, 7500 ) },
        { Difficulty::IMPOSSIBLE, true, Funds( 30, 30, 10, 10, 10, 10, 10000 ) },
    };
    for ( const Case & c : cases ) {
        const KingdomPlayersGuard players( Color::BLUE | Color::RED, c.computer ? Color::RED : 0, c.difficulty );
        Kingdoms kingdoms;
        kingdoms.Init();
        const Kingdom & kingdom = kingdoms.GetKingdom( c.computer ? Color::RED : Color::BLUE );
        EXPECT_EQ( kingdom.GetColor(), c.computer ? Color::RED : Color::BLUE );
        EXPECT_TRUE( sameKingdomFunds( kingdom.GetFunds(), c.funds ) ) << c.difficulty << ( c.computer ? " computer" : " human" );
        // Nobody has won a battle yet.
        EXPECT_EQ( kingdom.GetLastBattleWinHeroID(), 72 );
        EXPECT_EQ( kingdom.GetLastBattleWinHero(), nullptr );
        // Slots without a player keep no colour and no treasury.
        EXPECT_EQ( kingdoms.GetKingdom( Color::GREEN ).GetColor(), 0 );
        EXPECT_TRUE( sameKingdomFunds( kingdoms.GetKingdom( Color::GREEN ).GetFunds(), Funds() ) );
    }
}

TEST( Kingdom, OnlyTheFirstVisitRecordOfATileCounts )
{
    Kingdom kingdom;
    kingdom.SetVisited( 10, MP2::OBJ_OBELISK );
    kingdom.SetVisited( 10, MP2::OBJ_OBELISK );
    EXPECT_EQ( kingdom.GetVisitedObjects().size(), 1U );

    kingdom.SetVisited( 10, MP2::OBJ_WINDMILL );
    EXPECT_EQ( kingdom.GetVisitedObjects().size(), 2U );
    EXPECT_TRUE( kingdom.isVisited( 10, MP2::OBJ_WINDMILL ) );
    EXPECT_FALSE( kingdom.isVisited( 10, MP2::OBJ_OBELISK ) );
    EXPECT_TRUE( kingdom.isVisited( MP2::OBJ_OBELISK ) );
    EXPECT_EQ( kingdom.CountVisitedObjects( MP2::OBJ_OBELISK ), 1U );

    // Nothing is never recorded.
    kingdom.SetVisited( 11, MP2::OBJ_NONE );
    EXPECT_EQ( kingdom.GetVisitedObjects().size(), 2U );
    EXPECT_EQ( kingdom.GetVisitedObjects().front(), IndexObject( 10, MP2::OBJ_WINDMILL ) );

    kingdom.SetVisitTravelersTent( Color::RED );
    EXPECT_TRUE( kingdom.IsVisitTravelersTent( Color::RED ) );
    EXPECT_FALSE( kingdom.IsVisitTravelersTent( Color::BLUE ) );

    kingdom.clear();
    EXPECT_TRUE( kingdom.GetVisitedObjects().empty() );
    EXPECT_FALSE( kingdom.IsVisitTravelersTent( Color::RED ) );
}

TEST( Kingdom, AddingATownRestoresTheCountdownEvenWithoutATown )
{
    Kingdom kingdom;
    EXPECT_EQ( kingdom.GetLostTownDays(), 8U );
    EXPECT_TRUE( kingdom.isLoss() );
    kingdom.AddCastle( nullptr );
    EXPECT_EQ( kingdom.GetLostTownDays(), 8U );
    EXPECT_TRUE( kingdom.GetCastles().empty() );

    Castle town( Race::KNIGHT, 0, "Oakrest", { 1, 1 }, BUILD_CASTLE | BUILD_MARKETPLACE );
    Castle tent( Race::KNIGHT, 0, "Reedholm", { 5, 5 }, BUILD_TENT | BUILD_THIEVESGUILD );
    kingdom.AddCastle( &town );
    kingdom.AddCastle( &tent );
    EXPECT_EQ( kingdom.GetCountCastle(), 1U );
    EXPECT_EQ( kingdom.GetCountTown(), 1U );
    EXPECT_EQ( kingdom.GetCountMarketplace(), 1U );
    EXPECT_EQ( kingdom.GetCountThievesGuild(), 1U );
    EXPECT_FALSE( kingdom.isLosingGame() );

    kingdom.RemoveCastle( &town );
    EXPECT_EQ( kingdom.GetCastles().size(), 1U );
    EXPECT_EQ( kingdom.GetCastles().front(), &tent );
}

TEST( Kingdom, RecruitingNeedsRoomAndWithTheCheckThePrice )
{
    Kingdom kingdom;
    std::vector<std::unique_ptr<kit::HeroStub>> heroes;
    for ( int id = 0; id < 8; ++id ) {
        heroes.push_back( std::make_unique<kit::HeroStub>() );
        heroes.back()->SetID( id );
        heroes.back()->GetArmy().JoinTroop( Monster( Monster::PEASANT ), id == 5 ? 20 : 10, true );
    }
    EXPECT_TRUE( kingdom.AllowRecruitHero( false, 1 ) );
    EXPECT_FALSE( kingdom.AllowRecruitHero( true, 1 ) );
    kingdom.AddFundsResource( Funds( Resource::GOLD, 2500 ) );
    EXPECT_TRUE( kingdom.AllowRecruitHero( true, 1 ) );

    for ( const auto & hero : heroes ) {
        kingdom.AddHeroes( hero.get() );
        kingdom.AddHeroes( hero.get() );
    }
    EXPECT_EQ( kingdom.GetHeroes().size(), 8U );
    kingdom.AddFundsResource( Funds( Resource::GOLD, 100000 ) );
    EXPECT_FALSE( kingdom.AllowRecruitHero( false, 1 ) );
    EXPECT_FALSE( kingdom.AllowRecruitHero( true, 1 ) );

    kingdom.RemoveHeroes( heroes[3].get() );
    EXPECT_EQ( kingdom.GetHeroes().size(), 7U );
    EXPECT_EQ( kingdom.GetHeroes().Get( 3 ), nullptr );
    EXPECT_EQ( kingdom.GetBestHero(), heroes[5].get() );
    // The earliest of equal armies is the best.
    kingdom.RemoveHeroes( heroes[5].get() );
    EXPECT_EQ( kingdom.GetBestHero(), heroes[0].get() );
}

TEST( Kingdom, IncomeOfTownsAndArtifacts )
{
    Kingdom kingdom;
    Castle castle( Race::WARLOCK, 0, "Emberhold", { 1, 1 }, BUILD_CASTLE | BUILD_STATUE | BUILD_SPEC );
    Castle tent( Race::KNIGHT, 0, "Reedholm", { 5, 5 }, BUILD_TENT | BUILD_SPEC );
    kingdom.AddCastle( &castle );
    kingdom.AddCastle( &tent );
    EXPECT_EQ( kingdom.GetIncome( Kingdom::INCOME_CASTLES ).gold, 1000 + 250 + 500 + 250 );

    kit::HeroStub hero;
    hero.SetID( 4 );
    hero.artifacts[Artifact::GOLDEN_GOOSE] = 2;
    hero.artifacts[Artifact::ENDLESS_CORD_OF_WOOD] = 1;
    kingdom.AddHeroes( &hero );
    const Funds artifacts = kingdom.GetIncome( Kingdom::INCOME_ARTIFACTS );
    EXPECT_EQ( artifacts.gold, 20000 );
    EXPECT_EQ( artifacts.wood, 1 );

    // A Tax Lien alone makes the day's gold negative; the treasury never is.
    hero.artifacts.clear();
    hero.artifacts[Artifact::TAX_LIEN] = 1;
    EXPECT_EQ( kingdom.GetIncome( Kingdom::INCOME_ARTIFACTS ).gold, -250 );
    kingdom.AddFundsResource( kingdom.GetIncome( Kingdom::INCOME_ARTIFACTS ) );
    EXPECT_EQ( kingdom.GetFunds().gold, 0 );
}
