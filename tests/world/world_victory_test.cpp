// How kingdoms win and lose, and the digging for the ultimate artifact.
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "artifact.h"
#include "campaign_savedata.h"
#include "castle.h"
#include "color.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "settings.h"
#include "world.h"

namespace {
    // Serves as the height too, so an index is y * 6 + x.
    constexpr int32_t victoryMapWidth = 6;
    // The condition town's entrance, (3, 2).
    constexpr int32_t conditionTownIndex = 2 * victoryMapWidth + 3;

    // A 6 x 6 world with Blue played by a human and Red and Green by the computer, each kingdom with one hero far
    // from the others, and a neutral town at the condition point. Each test sets the map's conditions.
    class VictoryWorld : public testing::Test
    {
    protected:
        // Saves the game type before a test can change it, then builds the map and the town. The
        // builder puts just the castle object on the tile; the Castle itself has to be added at
        // the same point for lookups to find it. The default conditions at the end also set up the
        // players, which a test that sets no conditions of its own depends on.
        VictoryWorld()
        {
            Settings & conf = Settings::Get();
            _gameType = conf.GameType();
            kit::WorldBuilder( victoryMapWidth, victoryMapWidth ).object( conditionTownIndex, MP2::OBJ_CASTLE ).build();
            world.GetAllCastles().AddCastle(
                std::make_unique<Castle>( Race::KNIGHT, Color::NONE, "Ashford", Maps::GetPoint( conditionTownIndex ), BUILD_CASTLE ) );
            setConditions( Maps::FileInfo::VICTORY_DEFEAT_EVERYONE, 0, false, false, Maps::FileInfo::LOSS_EVERYTHING, 0, 0 );
        }

        // Map header, players, game type and campaign data live in program-wide objects like the
        // world does, so each is put back or emptied here; otherwise a campaign test would change
        // how later tests are judged.
        ~VictoryWorld() override
        {
            Settings & conf = Settings::Get();
            conf.SetCurrentFileInfo( Maps::FileInfo() );
            conf.GetPlayers().clear();
            conf.SetGameType( _gameType );
            Campaign::CampaignSaveData::Get().reset();
            world.Reset();
        }

        // The header sets the players anew, so they are set after it.
        static void setConditions( const uint8_t victory, const uint16_t victoryParam, const bool allowNormal, const bool compAlsoWins,
                                   const uint8_t loss, const uint16_t lossParam1, const uint16_t lossParam2 )
        {
            // The town to capture is the condition town.
            const uint16_t victoryParam2 = victory == Maps::FileInfo::VICTORY_CAPTURE_TOWN ? 2 : 0;
            // For a town victory the caller's parameter is ignored and the point (3, 2) is passed
            // instead; for other victories the second parameter is 0. The loss parameters go
            // through unchanged, so a loss town must be given by its coordinates. The call reaches
            // the other overload by its eighth argument.
            setConditions( victory, victory == Maps::FileInfo::VICTORY_CAPTURE_TOWN ? 3 : victoryParam, victoryParam2, allowNormal,
                           compAlsoWins, loss, lossParam1, lossParam2 );
        }

        // Writes a fresh header and then sets the players up again, so it may be called repeatedly
        // within a test; changes to the players made in between, such as taking one out of the
        // game, are lost.
        static void setConditions( const uint8_t victory, const uint16_t victoryParam, const uint16_t victoryParam2, const bool allowNormal,
                                   const bool compAlsoWins, const uint8_t loss, const uint16_t lossParam1, const uint16_t lossParam2 )
        {
            Maps::FileInfo info;
            info.width = victoryMapWidth;
            info.height = victoryMapWidth;
            info.victoryConditionType = victory;
            info.victoryConditionParams = { victoryParam, victoryParam2 };
            info.allowNormalVictory = allowNormal;
            info.compAlsoWins = compAlsoWins;
            info.lossConditionType = loss;
            info.lossConditionParams = { lossParam1, lossParam2 };
            Settings & conf = Settings::Get();
            conf.SetCurrentFileInfo( info );

            const int colors = Color::BLUE | Color::GREEN | Color::RED;
            conf.GetPlayers().Init( colors );
            for ( const int color : Colors( colors ) ) {
                // Blue is the one human. Several conditions treat computers differently, so tests
                // compare Blue with Red.
                Players::SetPlayerControl( color, color == Color::BLUE ? CONTROL_HUMAN : CONTROL_AI );
                Players::SetPlayerInGame( color, true );
            }
        }

        // Kingdoms of the three colours, each with one hero; the heroes stand in the top row.
        void giveEveryKingdomAHero()
        {
            // Starts the kingdoms afresh, which lets a test call this once per case. Id and tile
            // index are the same number: Blue's hero is 0, Green's 1, Red's 2, and tests that ask
            // for hero 0 rely on that.
            world.InitKingdoms();
            int id = 0;
            for ( const int color : { Color::BLUE, Color::GREEN, Color::RED } ) {
                kit::HeroStub & hero = placeColoredHero( id, id, color );
                // A hero's colour and its kingdom's list are separate; the hero must be in the
                // list for the kingdom to count as having one.
                world.GetKingdom( color ).AddHeroes( &hero );
                ++id;
            }
        }

        // Gives the hero a colour but does not enter it in a kingdom, so it can also place a hero
        // that belongs to nobody.
        static kit::HeroStub & placeColoredHero( const int32_t index, const int id, const int color )
        {
            auto & hero = static_cast<kit::HeroStub &>( *kit::placeHero( index, id ) );
            // The stub's own field and the colour set through SetColor() are given the same value
            // so that they can't disagree.
            hero.color = color;
            hero.SetColor( color );
            return hero;
        }

        // Dereferences without a check, which holds as long as the town added by the constructor
        // is still in the world.
        static Castle & conditionTown() { return *world.getCastle( Maps::GetPoint( conditionTownIndex ) ); }

        static void giveTown( const int color )
        {
            Castle & town = conditionTown();
            // The old holder is found through the town's colour, so the town has to leave that
            // kingdom before ChangeColor() overwrites it. The neutral colour works on both sides,
            // as holder and as receiver.
            world.GetKingdom( town.GetColor() ).RemoveCastle( &town );
            town.ChangeColor( color );
            world.GetKingdom( color ).AddCastle( &town );
        }

        static void takeEveryHero( const int color )
        {
            Kingdom & kingdom = world.GetKingdom( color );
            // RemoveHeroes() shrinks the list being read, so the front is fetched anew each time
            // instead of walking the list with an iterator.
            while ( !kingdom.GetHeroes().empty() ) {
                Heroes * hero = kingdom.GetHeroes().front();
                kingdom.RemoveHeroes( hero );
            }
        }

    private:
        int _gameType{ 0 };
    };
} // namespace

TEST_F( VictoryWorld, NormalVictoryIsJudgedBeforeTheTown )
{
    // Town victory with normal victory allowed: bits 3.
    setConditions( Maps::FileInfo::VICTORY_CAPTURE_TOWN, 0, true, false, Maps::FileInfo::LOSS_EVERYTHING, 0, 0 );
    giveEveryKingdomAHero();
    // Bit 1 is the normal victory and bit 2 the town: 1 | 2 = 3.
    ASSERT_EQ( Settings::Get().ConditionWins(), 3 );

    const Kingdom & blue = world.GetKingdom( Color::BLUE );
    // Nobody has won yet: the rivals still have their heroes and the town is neutral.
    EXPECT_EQ( world.CheckKingdomWins( blue ), 0u );

    // The last kingdom left wins by defeating everyone, town or no town.
    takeEveryHero( Color::RED );
    takeEveryHero( Color::GREEN );
    EXPECT_EQ( world.CheckKingdomWins( blue ), 1u );
    // Red owned one hero and no town, so without the hero it has nothing left, which is loss code
    // 256.
    EXPECT_EQ( world.CheckKingdomLoss( world.GetKingdom( Color::RED ) ), 256u );

    giveTown( Color::BLUE );
    // The result is a single code and not a mask: with both conditions met it is 1, not 3.
    EXPECT_EQ( world.CheckKingdomWins( blue ), 1u ) << "code 1 is asked first";
}

TEST_F( VictoryWorld, TownVictoryGoesToComputersOnlyWhenTheMapSaysSo )
{
    struct Case
    {
        bool compAlsoWins;
        int holder;
        uint32_t blueWins;
        uint32_t redWins;
        uint32_t blueLoss;
        uint32_t redLoss;
    };
    // One kingdom's victory is a loss for the others, and the loss code is the win code shifted
    // left by 15: 2 becomes 0x10000. With Red holding the town, nobody wins or loses unless
    // computers may win too; with Blue holding it, the flag makes no difference.
    const Case cases[] = {
        { false, Color::RED, 0, 0, 0, 0 },
        { false, Color::BLUE, 2, 0, 0, 0x10000 },
        { true, Color::RED, 0, 2, 0x10000, 0 },
        { true, Color::BLUE, 2, 0, 0, 0x10000 },
    };
    for ( const Case & c : cases ) {
        setConditions( Maps::FileInfo::VICTORY_CAPTURE_TOWN, 0, false, c.compAlsoWins, Maps::FileInfo::LOSS_EVERYTHING, 0, 0 );
        // Without the normal victory just the town bit remains, whatever compAlsoWins says.
        ASSERT_EQ( Settings::Get().ConditionWins(), 2 );
        giveEveryKingdomAHero();
        // The town keeps its holder from the previous case, so it is handed over explicitly in
        // each one.
        giveTown( c.holder );

        const Kingdom & blue = world.GetKingdom( Color::BLUE );
        const Kingdom & red = world.GetKingdom( Color::RED );
        EXPECT_EQ( world.CheckKingdomWins( blue ), c.blueWins ) << c.compAlsoWins << " " << c.holder;
        EXPECT_EQ( world.CheckKingdomWins( red ), c.redWins ) << c.compAlsoWins << " " << c.holder;
        EXPECT_EQ( world.CheckKingdomLoss( blue ), c.blueLoss ) << c.compAlsoWins << " " << c.holder;
        EXPECT_EQ( world.CheckKingdomLoss( red ), c.redLoss ) << c.compAlsoWins << " " << c.holder;
    }

    // A hero standing in the entrance does not hide the town; a town elsewhere is no town at the point.
    setConditions( Maps::FileInfo::VICTORY_CAPTURE_TOWN, 0, false, false, Maps::FileInfo::LOSS_EVERYTHING, 0, 0 );
    giveEveryKingdomAHero();
    giveTown( Color::BLUE );
    kit::HeroStub & visitor = placeColoredHero( conditionTownIndex, 10, Color::BLUE );
    ASSERT_EQ( world.GetTiles( conditionTownIndex ).GetObject(), MP2::OBJ_HEROES );
    // The hero's presence replaces the tile's object, as the assertion above shows. The hero
    // remembers what it stands on, and the town is recognised through that.
    visitor.SetMapsObject( MP2::OBJ_CASTLE );
    // KingdomIsWins() asks about one given code, while CheckKingdomWins() looks through the codes
    // the map allows.
    EXPECT_TRUE( world.KingdomIsWins( world.GetKingdom( Color::BLUE ), Maps::FileInfo::GAME_OVER_WINS_TOWN ) );
    world.GetTiles( conditionTownIndex ).SetHeroes( nullptr );
    // Set last, so that the tile ends up with no object whatever taking the hero off left there.
    // Blue still owns the Castle, yet without a castle on the tile the condition no longer holds.
    world.GetTiles( conditionTownIndex ).SetObject( MP2::OBJ_NONE );
    EXPECT_FALSE( world.KingdomIsWins( world.GetKingdom( Color::BLUE ), Maps::FileInfo::GAME_OVER_WINS_TOWN ) );
}

TEST_F( VictoryWorld, TheDefeatedHeroCountsForItsKillerAndEndsTheGameForTheOthers )
{
    setConditions( Maps::FileInfo::VICTORY_KILL_HERO, 0, false, false, Maps::FileInfo::LOSS_EVERYTHING, 0, 0 );
    giveEveryKingdomAHero();
    kit::HeroStub & wanted = placeColoredHero( 30, 20, Color::NONE );
    // The header's parameter is 0 here; the wanted hero is the one named to the world by id.
    world.SetHeroIdAsWinCondition( 20 );
    EXPECT_EQ( world.GetHeroesCondWins(), &wanted );

    const Kingdom & blue = world.GetKingdom( Color::BLUE );
    const Kingdom & red = world.GetKingdom( Color::RED );
    // Free but killed by nobody yet.
    EXPECT_EQ( world.CheckKingdomWins( red ), 0u );
    EXPECT_EQ( world.CheckKingdomLoss( blue ), 0u );

    wanted.SetKillerColor( Color::RED );
    // Red is a computer and compAlsoWins is false, yet it wins: this condition goes by the
    // killer's colour alone.
    EXPECT_EQ( world.CheckKingdomWins( red ), 4u );
    EXPECT_EQ( world.CheckKingdomWins( blue ), 0u );
    EXPECT_EQ( world.CheckKingdomLoss( red ), 0u );
    // Win code 4 shifted left by 15 gives 0x20000 for the kingdoms that did not make the kill.
    EXPECT_EQ( world.CheckKingdomLoss( blue ), 0x20000u );
    EXPECT_EQ( world.CheckKingdomLoss( world.GetKingdom( Color::GREEN ) ), 0x20000u );

    // A hero in jail is no free hero; and the id of no hero names nobody.
    wanted.SetModes( Heroes::IN_JAIL );
    EXPECT_EQ( world.CheckKingdomWins( red ), 0u );
    // Jail is lifted first, so that the zero checked below comes from the missing id and not from
    // the jail.
    wanted.ResetModes( Heroes::IN_JAIL );
    world.SetHeroIdAsWinCondition( World::NO_HERO );
    EXPECT_EQ( world.GetHeroesCondWins(), nullptr );
    EXPECT_EQ( world.CheckKingdomWins( red ), 0u );
}

TEST_F( VictoryWorld, LossConditionsOfTheMap )
{
    // The day limit: day 100 may still be played, day 101 is lost, by humans only.
    setConditions( Maps::FileInfo::VICTORY_DEFEAT_EVERYONE, 0, false, false, Maps::FileInfo::LOSS_OUT_OF_TIME, 100, 0 );
    giveEveryKingdomAHero();
    ASSERT_EQ( Settings::Get().LossCountDays(), 100u );
    struct DayCase
    {
        uint32_t day;
        uint32_t blueLoss;
    };
    for ( const DayCase & c : { DayCase{ 99, 0 }, DayCase{ 100, 0 }, DayCase{ 101, 2048 }, DayCase{ 150, 2048 } } ) {
        // Week and month are derived from the day so that the calendar agrees with itself: day 101
        // gives week 100 / 7 + 1 = 15 and month 100 / 28 + 1 = 4.
        world.SetCalendar( c.day, ( c.day - 1 ) / 7 + 1, ( c.day - 1 ) / 28 + 1 );
        EXPECT_EQ( world.CheckKingdomLoss( world.GetKingdom( Color::BLUE ) ), c.blueLoss ) << c.day;
        EXPECT_EQ( world.CheckKingdomLoss( world.GetKingdom( Color::RED ) ), 0u ) << c.day;
    }

    // The town to keep: lost once another colour holds it.
    setConditions( Maps::FileInfo::VICTORY_DEFEAT_EVERYONE, 0, false, false, Maps::FileInfo::LOSS_TOWN, 3, 2 );
    giveEveryKingdomAHero();
    giveTown( Color::BLUE );
    EXPECT_EQ( world.CheckKingdomLoss( world.GetKingdom( Color::BLUE ) ), 0u );
    giveTown( Color::RED );
    EXPECT_EQ( world.CheckKingdomLoss( world.GetKingdom( Color::BLUE ) ), 512u );
    EXPECT_EQ( world.CheckKingdomLoss( world.GetKingdom( Color::RED ) ), 0u );

    // The hero to keep alive: lost once it is free.
    setConditions( Maps::FileInfo::VICTORY_DEFEAT_EVERYONE, 0, false, false, Maps::FileInfo::LOSS_HERO, 0, 0 );
    giveEveryKingdomAHero();
    // Hero 0 is Blue's, placed by the call above.
    world.SetHeroIdAsLossCondition( 0 );
    EXPECT_EQ( world.CheckKingdomLoss( world.GetKingdom( Color::BLUE ) ), 0u );
    // The hero turns neutral but stays in Blue's list, so Blue is not out of heroes and the answer
    // is 1024, not 256.
    world.GetHeroes( 0 )->SetColor( Color::NONE );
    EXPECT_EQ( world.CheckKingdomLoss( world.GetKingdom( Color::BLUE ) ), 1024u );

    // Codes that are no loss code are never suffered.
    EXPECT_FALSE( world.KingdomIsLoss( world.GetKingdom( Color::BLUE ), 1 ) );
    EXPECT_FALSE( world.KingdomIsWins( world.GetKingdom( Color::BLUE ), 256 ) );
}

TEST_F( VictoryWorld, GoldVictoryNeedsGoldInTheTreasury )
{
    struct Case
    {
        uint16_t thousands;
        int32_t gold;
        bool compAlsoWins;
        int color;
        bool wins;
    };
    // The header counts in thousands, so 5 asks for 5000: 4999 fails and 5000 is enough. A
    // parameter of 0 still asks for some gold, so 0 fails and 1 wins. Red, a computer, wins with
    // 9000 just when the map lets computers win.
    const Case cases[] = {
        { 0, 0, false, Color::BLUE, false },   { 0, 1, false, Color::BLUE, true },    { 5, 4999, false, Color::BLUE, false },
        { 5, 5000, false, Color::BLUE, true }, { 5, 9000, false, Color::RED, false }, { 5, 9000, true, Color::RED, true },
    };
    for ( const Case & c : cases ) {
        setConditions( Maps::FileInfo::VICTORY_COLLECT_ENOUGH_GOLD, c.thousands, false, c.compAlsoWins, Maps::FileInfo::LOSS_EVERYTHING, 0,
                       0 );
        giveEveryKingdomAHero();
        Kingdom & kingdom = world.GetKingdom( c.color );
        // Takes away whatever the kingdom starts with by subtracting its own funds, so that the
        // gold added next is the exact total.
        kingdom.OddFundsResource( kingdom.GetFunds() );
        kingdom.AddFundsResource( Funds( Resource::GOLD, static_cast<uint32_t>( c.gold ) ) );
        ASSERT_EQ( kingdom.GetFunds().gold, c.gold );
        EXPECT_EQ( world.CheckKingdomWins( kingdom ), c.wins ? 32u : 0u ) << c.thousands << " " << c.gold << " " << c.color;
    }
}

TEST_F( VictoryWorld, ArtifactVictoryNeedsAnArtifactOfTheTable )
{
    struct Case
    {
        // The header's parameter: the artifact id plus one, 0 for the ultimate artifact.
        uint16_t param;
        int carried;
        bool wins;
    };
    const Case cases[] = {
        { 6, 5, true },
        { 6, 4, false },
        // An id beyond the table would be the empty slot every bag has.
        { 201, Artifact::UNKNOWN, false },
        { 104, Artifact::UNKNOWN, false },
        { 201, 5, false },
    };
    for ( const Case & c : cases ) {
        setConditions( Maps::FileInfo::VICTORY_OBTAIN_ARTIFACT, c.param, false, false, Maps::FileInfo::LOSS_EVERYTHING, 0, 0 );
        // Placing the heroes anew also empties hero 0's artifacts. If it kept artifact 5 from the
        // first case, the second one, which carries 4 and asks for 5, would wrongly win.
        giveEveryKingdomAHero();
        auto & hero = static_cast<kit::HeroStub &>( *world.GetHeroes( 0 ) );
        hero.artifacts[c.carried] = 1;
        EXPECT_EQ( world.CheckKingdomWins( world.GetKingdom( Color::BLUE ) ), c.wins ? 8u : 0u ) << c.param << " " << c.carried;
        // Red loses with win code 8 shifted left by 15, which is 0x40000, exactly in the cases
        // where Blue wins.
        EXPECT_EQ( world.CheckKingdomLoss( world.GetKingdom( Color::RED ) ), c.wins ? 0x40000u : 0u ) << c.param;
    }

    // A real bag has empty slots, and none of them is the artifact asked for.
    Heroes carrier( 3, Race::KNIGHT );
    EXPECT_FALSE( carrier.hasArtifact( Artifact( Artifact::UNKNOWN ) ) );
    ASSERT_TRUE( carrier.GetBagArtifacts().PushArtifact( Artifact( 5 ) ) );
    // Shows that the false answer above is about UNKNOWN and not a bag that denies everything.
    EXPECT_TRUE( carrier.hasArtifact( Artifact( 5 ) ) );
}

TEST_F( VictoryWorld, SideVictoryWhenOnlyFriendsRemain )
{
    setConditions( Maps::FileInfo::VICTORY_DEFEAT_OTHER_SIDE, 0, false, false, Maps::FileInfo::LOSS_EVERYTHING, 0, 0 );
    giveEveryKingdomAHero();
    // Each side names itself and the other; the mask has to be set on both players for both to win
    // below.
    Players::Get( Color::BLUE )->SetFriends( Color::BLUE | Color::GREEN );
    Players::Get( Color::GREEN )->SetFriends( Color::BLUE | Color::GREEN );
    const Kingdom & blue = world.GetKingdom( Color::BLUE );
    EXPECT_EQ( world.CheckKingdomWins( blue ), 0u );
    // Red keeps its hero; being out of the game is enough for it to stop counting as an opponent.
    Players::SetPlayerInGame( Color::RED, false );
    EXPECT_EQ( world.CheckKingdomWins( blue ), 16u );
    EXPECT_EQ( world.CheckKingdomWins( world.GetKingdom( Color::GREEN ) ), 16u );
}

TEST_F( VictoryWorld, CampaignConditionsReplaceTheMapsOwn )
{
    setConditions( Maps::FileInfo::VICTORY_CAPTURE_TOWN, 0, true, false, Maps::FileInfo::LOSS_EVERYTHING, 0, 0 );
    giveEveryKingdomAHero();
    giveTown( Color::BLUE );
    Kingdom & blue = world.GetKingdom( Color::BLUE );
    // Makes sure the map's own town victory holds before the campaign takes over, so that the zero
    // below is the campaign's doing.
    ASSERT_EQ( world.CheckKingdomWins( blue ), 2u );

    // The campaign flag is added to the current type; the fixture's destructor restores the saved
    // one.
    Settings::Get().SetGameType( Settings::Get().GameType() | Settings::TYPE_CAMPAIGN );
    Campaign::CampaignSaveData & campaign = Campaign::CampaignSaveData::Get();

    // The dragon city scenario is won at the dragon city alone.
    campaign.setCurrentScenarioInfoId( { 1, 6 } );
    // Blue still holds the town, but the map's own condition is no longer asked.
    EXPECT_EQ( world.CheckKingdomWins( blue ), 0u );
    blue.SetVisited( 20, MP2::OBJ_DRAGON_CITY );
    // The same code as the side victory, 16, reached here by the kingdom's visit to the city.
    EXPECT_EQ( world.CheckKingdomWins( blue ), 16u );

    // The dwarves scenario is lost by a human kingdom without a Sorceress town that has no castle.
    giveTown( Color::NONE );
    campaign.setCurrentScenarioInfoId( { 0, 2 } );
    EXPECT_EQ( world.CheckKingdomLoss( blue ), 256u ) << "a kingdom without towns";
    // This town never enters the world's list: the test owns it and the kingdom holds a bare
    // pointer. It must therefore leave the kingdom before the unique_ptr is given a new town or
    // goes out of scope.
    auto dwarves = std::make_unique<Castle>( Race::SORCERESS, Color::BLUE, "Stonehall", Maps::GetPoint( 33 ), BUILD_CASTLE );
    blue.AddCastle( dwarves.get() );
    EXPECT_EQ( world.CheckKingdomLoss( blue ), 256u ) << "a Sorceress castle does not count";
    blue.RemoveCastle( dwarves.get() );
    // The same race and place with no castle built, so the building is the one thing that differs
    // between a loss and none.
    dwarves = std::make_unique<Castle>( Race::SORCERESS, Color::BLUE, "Stonehall", Maps::GetPoint( 33 ), BUILD_NOTHING );
    blue.AddCastle( dwarves.get() );
    EXPECT_EQ( world.CheckKingdomLoss( blue ), 0u );
    EXPECT_EQ( world.CheckKingdomLoss( world.GetKingdom( Color::RED ) ), 0u ) << "computers are not judged so";
    blue.RemoveCastle( dwarves.get() );
}

TEST_F( VictoryWorld, AnyKingdomVisitedAsksEveryPlayerColour )
{
    // No conditions are set here; the players come from the fixture's constructor.
    giveEveryKingdomAHero();
    EXPECT_FALSE( world.isAnyKingdomVisited( MP2::OBJ_OBELISK, 14 ) );
    // SetVisited() takes the index first and the object second, the other way round from the
    // query. One kingdom's visit is enough, but tile and object must both match, as the last two
    // checks show.
    world.GetKingdom( Color::RED ).SetVisited( 14, MP2::OBJ_OBELISK );
    EXPECT_TRUE( world.isAnyKingdomVisited( MP2::OBJ_OBELISK, 14 ) );
    EXPECT_FALSE( world.isAnyKingdomVisited( MP2::OBJ_OBELISK, 15 ) );
    EXPECT_FALSE( world.isAnyKingdomVisited( MP2::OBJ_WATER_WHEEL, 14 ) );
}

TEST( WorldDigging, EveryDigLeavesAHoleAndFindsTheArtifactOnce )
{
    kit::WorldBuilder( 4, 4 ).build();
    world.GetUltimateArtifact().Set( 5, Artifact( Artifact::ULTIMATE_CROWN ) );
    // A reference to the live tile, so the holes dug below show up through it.
    const Maps::Tiles & tile = world.GetTiles( 5 );
    const size_t addons = tile.getLevel1Addons().size();

    EXPECT_TRUE( world.DiggingForUltimateArtifact( Maps::GetPoint( 5 ) ) );
    EXPECT_TRUE( world.GetUltimateArtifact().isFound() );
    // The artifact was found by the first dig, so digging the same tile again finds nothing.
    EXPECT_FALSE( world.DiggingForUltimateArtifact( Maps::GetPoint( 5 ) ) );
    EXPECT_FALSE( world.DiggingForUltimateArtifact( Maps::GetPoint( 6 ) ) );
    // Two digs were made on tile 5, and the fruitless one left a hole as well.
    ASSERT_EQ( tile.getLevel1Addons().size(), addons + 2 );
    // Each hole is an object of its own.
    EXPECT_NE( tile.getLevel1Addons()[addons].uniq, tile.getLevel1Addons()[addons + 1].uniq );
    EXPECT_FALSE( world.DiggingForUltimateArtifact( { -1, 0 } ) );
    // On a width of 4 this point would become index 4, a real tile in the next row, so the
    // coordinates have to be checked before the conversion.
    EXPECT_FALSE( world.DiggingForUltimateArtifact( { 4, 0 } ) );
    world.Reset();
}

TEST( WorldDigging, TheHoleMatchesTheGround )
{
    struct Case
    {
        uint16_t groundSprite;
        uint8_t tileset;
        uint8_t index;
    };
    // Desert, wasteland, lava and dirt each have a hole of their own; the other four grounds share
    // tileset 192 with index 9.
    const Case cases[] = {
        { 270, 220, 68 },  // desert
        { 370, 228, 70 },  // wasteland
        { 210, 216, 26 },  // lava
        { 330, 224, 140 }, // dirt
        { 100, 192, 9 },   // snow
        { 40, 192, 9 },    // grass
        { 150, 192, 9 },   // swamp
        { 420, 192, 9 },   // beach
    };
    for ( const Case & c : cases ) {
        kit::WorldBuilder( 3, 3, c.groundSprite ).build();
        // The fresh tile has no addons, so the single one found after the dig must be the hole.
        // Point (1, 1) on a width of 3 is tile 4.
        ASSERT_TRUE( world.GetTiles( 4 ).getLevel1Addons().empty() );
        EXPECT_FALSE( world.DiggingForUltimateArtifact( { 1, 1 } ) );
        const auto & addons = world.GetTiles( 4 ).getLevel1Addons();
        ASSERT_EQ( addons.size(), 1u ) << c.groundSprite;
        EXPECT_EQ( addons.front().tileset, c.tileset ) << c.groundSprite;
        EXPECT_EQ( addons.front().index, c.index ) << c.groundSprite;
        EXPECT_EQ( addons.front().level, 0 );
    }
    // These tests have no fixture to empty the shared world for them.
    world.Reset();
}
