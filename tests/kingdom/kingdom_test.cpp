#include "kingdom.h"

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "castle.h"
#include "color.h"
#include "difficulty.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "maps.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "resource.h"
#include "settings.h"
#include "world.h"

TEST( Kingdom, PaymentChecksOnlyWhatTheCostAsksFor )
{
    Kingdom kingdom;
    // In this constructor the second number is wood and the last one gold, as the checks below
    // show.
    kingdom.AddFundsResource( Funds( 0, 10, 0, 0, 0, 0, 1000 ) );

    EXPECT_TRUE( kingdom.AllowPayment( Funds( 0, 10, 0, 0, 0, 0, 1000 ) ) );
    EXPECT_TRUE( kingdom.AllowPayment( Funds() ) );
    EXPECT_FALSE( kingdom.AllowPayment( Funds( 0, 11, 0, 0, 0, 0, 1000 ) ) );
    // There is gold enough, but a single unit of a resource the treasury lacks refuses the
    // payment.
    EXPECT_FALSE( kingdom.AllowPayment( Funds( 0, 0, 0, 0, 0, 1, 0 ) ) );

    // Paying more than the treasury holds leaves 0, never a debt.
    kingdom.OddFundsResource( Funds( 0, 4, 0, 0, 0, 0, 2500 ) );
    EXPECT_EQ( kingdom.GetFunds().gold, 0 );
    EXPECT_EQ( kingdom.GetFunds().wood, 6 );
    // A negative amount is bounded on this way in as well: 6 - 10 leaves 0, not -4.
    kingdom.AddFundsResource( Funds( 0, -10, 0, 0, 0, 0, 0 ) );
    EXPECT_EQ( kingdom.GetFunds().wood, 0 );
}

TEST( Kingdom, TownsAreListedOnceAndShrinesCountInNecromancerTownsOnly )
{
    // The towns are made before the kingdom, so they outlive the pointers it keeps.
    Castle shrine( Race::NECROMANCER, Color::RED, "Bleakmoor", { 1, 1 }, BUILD_CASTLE | BUILD_SHRINE );
    Castle plain( Race::NECROMANCER, Color::RED, "Ashfen", { 2, 2 }, BUILD_TENT );
    // The shrine bit of another race is not a necromancy shrine.
    Castle knight( Race::KNIGHT, Color::RED, "Highgate", { 3, 3 }, BUILD_SHRINE );

    Kingdom kingdom;
    // One town comes twice and one entry is null: neither may lengthen the list. The cast gives
    // the null pointer the type of the others, without which the braced list has no single type.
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
    // Slots are compared by address. 64 is a single bit that belongs to no player, 3 is two
    // colours at once and -1 has all bits set, and they all end in the slot of colour 0.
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
        // Sets up the global players and the difficulty for as long as the object lives. Colours
        // in aiColors go to the computer, the rest to humans.
        KingdomPlayersGuard( const int colors, const int aiColors, const int difficulty )
        {
            Settings & conf = Settings::Get();
            // Read before it is replaced below, so that the destructor can put it back. The
            // players are not saved, only cleared.
            _difficulty = conf.GameDifficulty();
            conf.GetPlayers().Init( colors );
            for ( const int color : Colors( colors ) ) {
                Players::SetPlayerControl( color, ( color & aiColors ) ? CONTROL_AI : CONTROL_HUMAN );
                Players::SetPlayerInGame( color, true );
            }
            conf.SetGameDifficulty( difficulty );
        }

        // A copy would clear the players and set the difficulty a second time, while the first
        // guard may still be in use.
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
    // The computer gets the EASY amounts even at IMPOSSIBLE, and 9, which is no difficulty level,
    // is treated like NORMAL.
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
        // The guard must exist before Init, which reads players and difficulty from the settings.
        // It needs a name: an unnamed object would be gone at the end of this line.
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
        // Green is not among the colours given to the guard, so Init must pass over its slot.
        EXPECT_TRUE( sameKingdomFunds( kingdoms.GetKingdom( Color::GREEN ).GetFunds(), Funds() ) );
    }
}

TEST( Kingdom, OnlyTheFirstVisitRecordOfATileCounts )
{
    Kingdom kingdom;
    kingdom.SetVisited( 10, MP2::OBJ_OBELISK );
    kingdom.SetVisited( 10, MP2::OBJ_OBELISK );
    EXPECT_EQ( kingdom.GetVisitedObjects().size(), 1U );

    // A different object on the same tile gets a record of its own, which goes to the front of the
    // list.
    kingdom.SetVisited( 10, MP2::OBJ_WINDMILL );
    EXPECT_EQ( kingdom.GetVisitedObjects().size(), 2U );
    EXPECT_TRUE( kingdom.isVisited( 10, MP2::OBJ_WINDMILL ) );
    // With a tile given, only the newest record of that tile is looked at, and that is now the
    // windmill. The older obelisk record still exists, so the questions without a tile below find
    // it.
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
    // Without towns and heroes the kingdom is lost at once, though the countdown still stands at
    // its full 8.
    EXPECT_TRUE( kingdom.isLoss() );
    kingdom.AddCastle( nullptr );
    EXPECT_EQ( kingdom.GetLostTownDays(), 8U );
    EXPECT_TRUE( kingdom.GetCastles().empty() );

    // A town with BUILD_CASTLE counts as a castle and one with BUILD_TENT as a town. Each has one
    // of the two other buildings, so all four counts must be 1.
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
        // Hero 5 leads 20 peasants and the others 10, which makes him the clear best and leaves
        // the rest equal.
        heroes.back()->GetArmy().JoinTroop( Monster( Monster::PEASANT ), id == 5 ? 20 : 10, true );
    }
    // The first argument turns the price check on. The treasury is empty, so only the call without
    // it succeeds.
    EXPECT_TRUE( kingdom.AllowRecruitHero( false, 1 ) );
    EXPECT_FALSE( kingdom.AllowRecruitHero( true, 1 ) );
    kingdom.AddFundsResource( Funds( Resource::GOLD, 2500 ) );
    EXPECT_TRUE( kingdom.AllowRecruitHero( true, 1 ) );

    for ( const auto & hero : heroes ) {
        kingdom.AddHeroes( hero.get() );
        // The second call must change nothing: sixteen calls leave eight heroes.
        kingdom.AddHeroes( hero.get() );
    }
    EXPECT_EQ( kingdom.GetHeroes().size(), 8U );
    // With this much gold the price cannot be the reason, so the two refusals show that eight
    // heroes fill the kingdom.
    kingdom.AddFundsResource( Funds( Resource::GOLD, 100000 ) );
    EXPECT_FALSE( kingdom.AllowRecruitHero( false, 1 ) );
    EXPECT_FALSE( kingdom.AllowRecruitHero( true, 1 ) );

    kingdom.RemoveHeroes( heroes[3].get() );
    EXPECT_EQ( kingdom.GetHeroes().size(), 7U );
    // The lookup goes by id: seven heroes are left, and the one now in the fourth place is not
    // returned for id 3.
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
    // The castle gives 1000, its statue 250, the special building of the Warlock 500 and the tent
    // town 250, in all 2000. The special building of the Knight adds nothing.
    EXPECT_EQ( kingdom.GetIncome( Kingdom::INCOME_CASTLES ).gold, 1000 + 250 + 500 + 250 );

    kit::HeroStub hero;
    hero.SetID( 4 );
    // The stub answers from this map of artifact to number carried: two geese at 10000 each make
    // the 20000 below, so the number counts and not just the possession.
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
    // The income itself may be negative; the bound is applied when it is added, so 0 - 250 leaves
    // 0.
    kingdom.AddFundsResource( kingdom.GetIncome( Kingdom::INCOME_ARTIFACTS ) );
    EXPECT_EQ( kingdom.GetFunds().gold, 0 );
}

namespace {
    // A 36 x 36 grass world, emptied again when the test ends.
    class KingdomWorldFixture : public ::testing::Test
    {
    protected:
        KingdomWorldFixture() { kit::WorldBuilder( 36, 36 ).build(); }
        ~KingdomWorldFixture() override { world.Reset(); }

        static kit::HeroStub & placeKingdomHero( const int id, const int32_t x, const int32_t y )
        {
            // The cast holds because the kit places stubs. Their type gives the tests access to
            // the artifact map.
            return static_cast<kit::HeroStub &>( *kit::placeHero( Maps::GetIndexFromAbsPoint( x, y ), id ) );
        }
    };
} // namespace

TEST_F( KingdomWorldFixture, CrystalBallSeesAsFarAsTheVisionsOfItsCarrier )
{
    kit::HeroStub & seer = placeKingdomHero( 3, 5, 5 );
    kit::HeroStub & plain = placeKingdomHero( 4, 30, 30 );
    Kingdom kingdom;
    kingdom.AddHeroes( &seer );
    kingdom.AddHeroes( &plain );
    // An emptied entry of the list is skipped.
    kingdom.GetHeroes().push_back( nullptr );

    // The seer stands on (5, 5). One ball reaches 8: (13, 5) is 8 away and (14, 5) is 9, while
    // (12, 7) gives 7 + 1 = 8 and (12, 9) gives 7 + 2 = 9. Two balls reach 16, so (21, 5) is seen
    // and (22, 5), at 17, is not.
    struct Case
    {
        int balls;
        int32_t x;
        int32_t y;
        bool visible;
    };
    // The approximate distance: the larger axis difference plus half the smaller.
    const Case cases[] = {
        { 0, 6, 5, false },  { 1, 13, 5, true }, { 1, 14, 5, false }, { 1, 12, 7, true },
        { 1, 12, 9, false }, { 2, 21, 5, true }, { 2, 22, 5, false }, { 2, 5, 21, true },
    };
    for ( const Case & test : cases ) {
        seer.artifacts.clear();
        // Without balls the entry is left out altogether, as for a hero who never had one.
        if ( test.balls > 0 ) {
            seer.artifacts[Artifact::CRYSTAL_BALL] = static_cast<uint32_t>( test.balls );
        }
        EXPECT_EQ( kingdom.IsTileVisibleFromCrystalBall( Maps::GetIndexFromAbsPoint( test.x, test.y ) ), test.visible )
            << test.balls << " balls, tile " << test.x << "," << test.y;
    }
    // The hero without a ball stands right next to the tile: it does not count.
    seer.artifacts.clear();
    EXPECT_FALSE( kingdom.IsTileVisibleFromCrystalBall( Maps::GetIndexFromAbsPoint( 31, 30 ) ) );
}

TEST_F( KingdomWorldFixture, SomeHeroMayStillMoveAndArtifactsAddUp )
{
    kit::HeroStub & first = placeKingdomHero( 1, 3, 3 );
    kit::HeroStub & second = placeKingdomHero( 2, 9, 9 );
    // This count reads the real bags and not the stub's map, so the artifacts are pushed there:
    // one and two make 3.
    first.GetBagArtifacts().PushArtifact( Artifact( Artifact::CRYSTAL_BALL ) );
    second.GetBagArtifacts().PushArtifact( Artifact( Artifact::GOLDEN_GOOSE ) );
    second.GetBagArtifacts().PushArtifact( Artifact( Artifact::GOLDEN_GOOSE ) );
    Kingdom kingdom;
    // A kingdom without heroes has nobody who could move.
    EXPECT_FALSE( kingdom.HeroesMayStillMove() );
    kingdom.AddHeroes( &first );
    kingdom.AddHeroes( &second );
    kingdom.GetHeroes().push_back( nullptr );
    EXPECT_EQ( kingdom.GetCountArtifacts(), 3U );

    for ( kit::HeroStub * hero : { &first, &second } ) {
        hero->SetColor( Color::BLUE );
        // The stub has a colour field beside the colour of the hero proper, and both are set to
        // agree.
        hero->color = Color::BLUE;
        hero->ResetMovePoints();
    }
    EXPECT_FALSE( kingdom.HeroesMayStillMove() );
    // A sleeper does not count, however far it could go.
    second.IncreaseMovePoints( 1500 );
    second.SetModes( Heroes::SLEEPING );
    EXPECT_FALSE( kingdom.HeroesMayStillMove() );
    second.ResetModes( Heroes::SLEEPING );
    EXPECT_TRUE( kingdom.HeroesMayStillMove() );
    // Neither does a hero nobody owns.
    second.SetColor( 0 );
    EXPECT_FALSE( kingdom.HeroesMayStillMove() );
}

TEST( Kingdoms, FindWinsGivesTheFirstColouredKingdomInSlotOrder )
{
    Kingdoms kingdoms;
    // The colours are set in another order than that of the slots, so the result cannot come from
    // the order of these calls.
    kingdoms.GetKingdom( Color::GREEN ).SetColor( Color::GREEN );
    kingdoms.GetKingdom( Color::ORANGE ).SetColor( Color::ORANGE );
    kingdoms.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );

    std::vector<std::pair<int, int>> asked;
    // Notes each question before answering it, so the test sees who was asked and in which order
    // as well as who won.
    const auto greenAndOrangeWin = [&asked]( const Kingdom & kingdom, const int condition ) {
        asked.emplace_back( kingdom.GetColor(), condition );
        return kingdom.GetColor() != Color::BLUE;
    };
    // Blue is asked first and refused, green wins, and orange, which would win too, is not
    // reached.
    EXPECT_EQ( kingdoms.FindWins( 4, greenAndOrangeWin ), Color::GREEN );
    // Slots without a colour are never asked; the search stops at the first winner.
    EXPECT_EQ( asked, ( std::vector<std::pair<int, int>>{ { Color::BLUE, 4 }, { Color::GREEN, 4 } } ) );

    // The neutral slot never wins, even when the test would let it.
    const auto everybodyWins = []( const Kingdom &, int ) { return true; };
    Kingdoms neutralOnly;
    EXPECT_EQ( neutralOnly.FindWins( 1, everybodyWins ), 0 );
    // The answer is 0 as well when every coloured kingdom is refused, so 0 means no winner to the
    // caller.
    EXPECT_EQ( kingdoms.FindWins( 1, []( const Kingdom &, int ) { return false; } ), 0 );
}

TEST( Kingdom, AResetForgetsTheLastBattleWinnerButKeepsTheTreasury )
{
    kit::HeroStub winner;
    winner.SetID( 5 );
    Kingdom kingdom;
    kingdom.AddFundsResource( Funds( Resource::GOLD, 900 ) );
    kingdom.SetLastBattleWinHero( winner );
    EXPECT_EQ( kingdom.GetLastBattleWinHeroID(), 5 );

    // A slot without a player is only reset when a new map starts: it must not carry the
    // winner of the game before into the next one.
    kingdom.clear();
    EXPECT_EQ( kingdom.GetLastBattleWinHeroID(), 72 );
    // The gold outlives clear, so code that needs an empty treasury has to see to it separately.
    EXPECT_EQ( kingdom.GetFunds().gold, 900 );
}
