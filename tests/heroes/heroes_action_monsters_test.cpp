// Visits of wandering monsters, dwellings, the genie lamp, the jail and the upgrade sites,
// on the shared object-visit stage.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "army.h"
#include "artifact.h"
#include "battle_loader.h"
#include "campaign_awards.h"
#include "campaign_savedata.h"
#include "color.h"
#include "heroes_action.h"
#include "icn.h"
#include "image.h"
#include "kingdom.h"
#include "kit_dialogs.h"
#include "kit_icn_modified.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "object_visit.h"
#include "race.h"
#include "resource.h"
#include "settings.h"
#include "skill.h"
#include "world.h"

namespace {
    constexpr int32_t monstersHeroTile = 13;
    constexpr int32_t monstersObjectTile = 14;

    class MonstersVisit : public visit_test::ObjectVisit
    {
    protected:
        // A 6 x 6 world with the object east of the hero's tile, holding `count` creatures.
        static kit::HeroStub & stage( const MP2::MapObjectType object, const uint32_t count )
        {
            buildWorld( kit::WorldBuilder( 6, 6 ).object( monstersObjectTile, object ) );
            // Set on the tile: a map record's first quantity byte does not carry a whole count.
            world.GetTiles( monstersObjectTile ).MonsterSetCount( count );
            return placeHero( monstersHeroTile, 1 );
        }

        // A wandering stack of the creature east of the hero's tile.
        static kit::HeroStub & stageMonster( const int monster, const uint32_t count, const uint8_t joinCondition )
        {
            kit::WorldBuilder builder( 6, 6 );
            builder.object( monstersObjectTile, MP2::OBJ_MONSTER )
                .sprite( monstersObjectTile, ICN::MONS32, static_cast<uint8_t>( monster - 1 ), 7 );
            buildWorld( builder );
            world.GetTiles( monstersObjectTile ).MonsterSetCount( count );
            world.GetTiles( monstersObjectTile ).MonsterSetJoinCondition( joinCondition );
            return placeHero( monstersHeroTile, 1 );
        }

        // Message boxes in the order they open: true answers YES (or OK), false NO.
        void answerBoxes( const std::vector<bool> & yes )
        {
            std::vector<std::vector<SDL_Event>> polls;
            for ( const bool answer : yes ) {
                polls.emplace_back();
                polls.push_back( kit::keyStroke( answer ? SDLK_RETURN : SDLK_ESCAPE ) );
            }
            events().addPolls( polls );
        }

        static Maps::Tiles & object() { return world.GetTiles( monstersObjectTile ); }

        static int32_t gold() { return blue().GetFunds().gold; }

        static void giveGold( const int32_t amount )
        {
            blue().AddFundsResource( Funds( Resource::GOLD, static_cast<uint32_t>( amount ) ) );
        }

        // The sound effects asked for since the request count `from`, as the stage writes them
        // ("sound <id>"); with `tunes` the tunes ("music <id>") instead. Objects' own tunes come
        // from the dispatcher, so a visit through it hears more tunes than its handler plays.
        std::vector<std::string> heardSince( const size_t from, const bool tunes = false ) const
        {
            const std::vector<std::string> & heard = audioRequests();
            std::vector<std::string> kind;
            const std::string prefix = tunes ? "music " : "sound ";
            std::copy_if( heard.begin() + static_cast<std::ptrdiff_t>( std::min( from, heard.size() ) ), heard.end(),
                          std::back_inserter( kind ),
                          [&prefix]( const std::string & request ) { return request.compare( 0, prefix.size(), prefix ) == 0; } );
            return kind;
        }

        // Whether the hero was beaten and left the map.
        static bool heroLost() { return world.GetTiles( monstersHeroTile ).GetHeroes() == nullptr; }

        size_t callsOf( const std::string & dialog )
        {
            size_t count = 0;
            for ( const std::string & call : answers().calls ) {
                count += ( call == dialog ) ? 1 : 0;
            }
            return count;
        }
    };

    const char * const monstersInsultText = "Insulted by your refusal of their offer, the monsters attack!";
    const char * const monstersRanksFullText = "You are unable to recruit at this time, your ranks are full.";
} // namespace

TEST_F( MonstersVisit, AStackAnswersTheHeroByItsJoinSolution )
{
    // Every stack is of peasants, met by ten Black Dragons: strong enough for any offer.
    struct Case
    {
        const char * name;
        uint32_t count;
        uint8_t joinCondition;
        // Diplomacy's share of the stack's hit points, in percent; 0 without the skill.
        uint32_t diplomacy;
        bool hideousMask;
        int freeAnswer;
        int goldAnswer;
        std::vector<bool> boxes;
        // Expected:
        uint32_t joined;
        bool paysWholeStack;
        bool fought;
        const char * text;
    };

    constexpr uint8_t never = Maps::Tiles::JOIN_CONDITION_SKIP;
    constexpr uint8_t money = Maps::Tiles::JOIN_CONDITION_MONEY;
    constexpr uint8_t gratis = Maps::Tiles::JOIN_CONDITION_FREE;
    const char * const scatter =
        "The peasants, awed by the power of your forces, begin to scatter.\nDo you wish to pursue and engage them?";

    // clang-format off
    const Case cases[] = {
        // name                                         count join    dipl. mask   free gold boxes      joined pays   fought text
        { "free join accepted",                         10,   gratis, 0,    false, 1,   0,   {},        10,    false, false,  "" },
        { "free join refused",                          10,   gratis, 0,    false, 0,   0,   { true },  0,     false, true,   monstersInsultText },
        { "part joins for the gold of the whole stack", 20,   money,  25,   false, 0,   1,   {},        5,     true,  false,  "" },
        { "gold offer refused",                         20,   money,  25,   false, 0,   0,   { true },  0,     false, true,   monstersInsultText },
        { "scattering stack left alone",                10,   money,  0,    false, 0,   0,   { false }, 0,     false, false,  scatter },
        { "scattering stack pursued",                   10,   money,  0,    false, 0,   0,   { true },  0,     false, true,   scatter },
        { "never-joining stack",                        10,   never,  25,   false, 1,   1,   {},        0,     false, true,   "" },
        { "Hideous Mask: a free stack fights",          10,   gratis, 25,   true,  1,   1,   {},        0,     false, true,   "" },
        { "Hideous Mask: an awed stack fights",         10,   money,  0,    true,  0,   0,   {},        0,     false, true,   "" },
    };
    // clang-format on

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::HeroStub & hero = stageMonster( Monster::PEASANT, c.count, c.joinCondition );
        hero.army.JoinTroop( Monster( Monster::BLACK_DRAGON ), 10, false );
        if ( c.diplomacy > 0 ) {
            hero.skillLevels[Skill::Secondary::DIPLOMACY] = Skill::Level::BASIC;
            hero.skillValues[Skill::Secondary::DIPLOMACY] = c.diplomacy;
        }
        if ( c.hideousMask ) {
            hero.artifacts[Artifact::HIDEOUS_MASK] = 1;
        }
        answers().armyJoinFree = { c.freeAnswer };
        answers().armyJoinWithCost = { c.goldAnswer };
        answers().calls.clear();
        answerBoxes( c.boxes );
        setBattleExperience( 300 );
        giveGold( 5000 );
        const int32_t goldBefore = gold();
        const size_t battlesBefore = battleTiles().size();
        const size_t heardBefore = audioRequests().size();

        const std::string echo = shown( [&] { hero.Action( monstersObjectTile, true ); } );

        // The stack leaves with the kill sound, whether it joined, fled or fell.
        EXPECT_EQ( heardSince( heardBefore ), std::vector<std::string>{ "sound 119" } );
        EXPECT_EQ( hero.army.GetCountMonsters( Monster( Monster::PEASANT ) ), c.joined );
        const int32_t stackGold = Monster( Monster::PEASANT ).GetCost().gold * static_cast<int32_t>( c.count );
        EXPECT_EQ( gold(), goldBefore - ( c.paysWholeStack ? stackGold : 0 ) );
        EXPECT_EQ( battleTiles().size() - battlesBefore, c.fought ? 1U : 0U );
        EXPECT_EQ( hero.GetExperience(), c.fought ? 300U : 0U );
        EXPECT_EQ( object().GetObject(), MP2::OBJ_NONE );
        EXPECT_EQ( hero.GetAttackedMonsterTileIndex(), -1 );
        EXPECT_TRUE( visit_test::echoHas( echo, c.text ) ) << echo;
        EXPECT_EQ( visit_test::echoHas( echo, "awed by the power" ), visit_test::echoHas( c.text, "awed by the power" ) ) << echo;
        EXPECT_EQ( callsOf( "ArmyJoinFree" ), ( c.hideousMask || c.joinCondition != Maps::Tiles::JOIN_CONDITION_FREE ) ? 0U : 1U );
    }
}

TEST_F( MonstersVisit, AGoldOfferTheKingdomCannotPayIsFoughtAndAFullArmyTakesNobody )
{
    {
        SCOPED_TRACE( "too little gold" );
        kit::HeroStub & hero = stageMonster( Monster::PEASANT, 20, Maps::Tiles::JOIN_CONDITION_MONEY );
        hero.army.JoinTroop( Monster( Monster::BLACK_DRAGON ), 10, false );
        hero.skillLevels[Skill::Secondary::DIPLOMACY] = Skill::Level::BASIC;
        hero.skillValues[Skill::Secondary::DIPLOMACY] = 25;
        blue().OddFundsResource( blue().GetFunds() );
        giveGold( Monster( Monster::PEASANT ).GetCost().gold * 20 - 1 );
        answers().armyJoinWithCost = { 1 };
        answerBoxes( { true } );

        const std::string echo = shown( [&] { hero.Action( monstersObjectTile, true ); } );

        EXPECT_TRUE( visit_test::echoHas( echo, monstersInsultText ) ) << echo;
        EXPECT_EQ( battleTiles().size(), 1U );
        EXPECT_FALSE( hero.army.HasMonster( Monster( Monster::PEASANT ) ) );
        EXPECT_EQ( gold(), Monster( Monster::PEASANT ).GetCost().gold * 20 - 1 );
    }
    {
        SCOPED_TRACE( "five other kinds" );
        kit::HeroStub & hero = stageMonster( Monster::PEASANT, 10, Maps::Tiles::JOIN_CONDITION_FREE );
        for ( const int monster : { Monster::BLACK_DRAGON, Monster::TITAN, Monster::PHOENIX, Monster::GIANT, Monster::BONE_DRAGON } ) {
            hero.army.JoinTroop( Monster( monster ), 5, false );
        }
        answers().armyJoinFree = { 1 };
        answerBoxes( { true } );

        const std::string echo = shown( [&] { hero.Action( monstersObjectTile, true ); } );

        EXPECT_TRUE( visit_test::echoHas( echo, monstersRanksFullText ) ) << echo;
        EXPECT_FALSE( hero.army.HasMonster( Monster( Monster::PEASANT ) ) );
        EXPECT_EQ( object().GetObject(), MP2::OBJ_MONSTER );
        EXPECT_EQ( object().MonsterCount(), 10U );
        EXPECT_EQ( battleTiles().size(), 1U );
    }
}

TEST_F( MonstersVisit, AComputerHeroFightsAStackThatWouldScatterBeforeAHuman )
{
    kit::HeroStub & hero = stageMonster( Monster::PEASANT, 10, Maps::Tiles::JOIN_CONDITION_MONEY );
    kit::HeroStub & computer = placeHero( 20, 2, Color::RED );
    hero.army.JoinTroop( Monster( Monster::BLACK_DRAGON ), 10, false );
    computer.army.JoinTroop( Monster( Monster::BLACK_DRAGON ), 10, false );

    // The join solution answers the computer's hero with a fight; its visits come here only directly.
    const std::string echo = shown( [&] { ActionToMonster( computer, monstersObjectTile ); } );

    EXPECT_EQ( echo.find( "awed by the power" ), std::string::npos ) << echo;
    EXPECT_EQ( battleTiles(), std::vector<int32_t>{ monstersObjectTile } );
    EXPECT_EQ( object().GetObject(), MP2::OBJ_NONE );
}

TEST_F( MonstersVisit, CampaignAlliesJoinWhenTheRanksAllowAndLeaveEitherWay )
{
    // A campaign game whose progress holds the first award of the first campaign, won with its
    // scenario: an alliance with a creature. Both are put back however the test ends.
    struct CampaignGame
    {
        CampaignGame() : gameType( Settings::Get().GameType() )
        {
            Settings::Get().SetGameType( Settings::TYPE_CAMPAIGN );
            progress.reset();
            progress.addCampaignAward( 0 );
            progress.setCurrentScenarioInfoId( { 0, 2 } );
            progress.addCurrentMapToFinished();
        }
        ~CampaignGame()
        {
            progress.reset();
            Settings::Get().SetGameType( gameType );
        }
        CampaignGame( const CampaignGame & ) = delete;
        CampaignGame & operator=( const CampaignGame & ) = delete;

        const int gameType;
        Campaign::CampaignSaveData & progress{ Campaign::CampaignSaveData::Get() };
    };
    const CampaignGame campaign;
    ASSERT_EQ( campaign.progress.getObtainedCampaignAwards().size(), 1U );
    const Campaign::CampaignAwardData award = campaign.progress.getObtainedCampaignAwards().front();
    ASSERT_EQ( award.type, Campaign::CampaignAwardData::TYPE_CREATURE_ALLIANCE );
    const int ally = static_cast<int>( award.subtype );

    for ( const bool fullArmy : { false, true } ) {
        SCOPED_TRACE( fullArmy ? "ranks full" : "room in the ranks" );
        // A stack that would otherwise never join.
        kit::HeroStub & hero = stageMonster( ally, 7, Maps::Tiles::JOIN_CONDITION_SKIP );
        hero.army.JoinTroop( Monster( Monster::PEASANT ), 1, false );
        if ( fullArmy ) {
            for ( const int monster : { Monster::ARCHER, Monster::TITAN, Monster::PHOENIX, Monster::GHOST } ) {
                hero.army.JoinTroop( Monster( monster ), 1, false );
            }
        }
        answerBoxes( { true } );

        const std::string echo = shown( [&] { hero.Action( monstersObjectTile, true ); } );

        const char * text = fullArmy ? Campaign::CampaignAwardData::getAllianceFleeingMessage( ally )
                                     : Campaign::CampaignAwardData::getAllianceJoiningMessage( ally );
        EXPECT_TRUE( visit_test::echoHas( echo, text ) ) << echo;
        EXPECT_EQ( hero.army.GetCountMonsters( Monster( ally ) ), fullArmy ? 0U : 7U );
        EXPECT_EQ( object().GetObject(), MP2::OBJ_NONE );
        EXPECT_TRUE( battleTiles().empty() );
    }
}

TEST_F( MonstersVisit, ALostFightKeepsTheSurvivorsOnTheMapAndEndsTheFreeOffer )
{
    struct Case
    {
        const char * name;
        int monster;
        uint32_t count;
        uint8_t joinCondition;
        // Creatures of each slot the battle kills.
        uint32_t killedPerSlot;
        uint32_t survivors;
        uint8_t joinConditionAfter;
    };

    // 30 pikemen stand as 10, 10 veterans and 10: the upgraded middle stack's survivors stay part of the stack.
    const Case cases[] = {
        { "free peasants, some killed", Monster::PEASANT, 12, Maps::Tiles::JOIN_CONDITION_FREE, 5, 7, Maps::Tiles::JOIN_CONDITION_MONEY },
        { "pikemen with an upgraded middle stack", Monster::PIKEMAN, 30, Maps::Tiles::JOIN_CONDITION_MONEY, 2, 24,
          Maps::Tiles::JOIN_CONDITION_MONEY },
        { "never-joining stack untouched", Monster::GOBLIN, 8, Maps::Tiles::JOIN_CONDITION_SKIP, 0, 8, Maps::Tiles::JOIN_CONDITION_SKIP },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::HeroStub & hero = stageMonster( c.monster, c.count, c.joinCondition );
        hero.army.JoinTroop( Monster( Monster::PEASANT ), 1, false );
        Battle::SetResolver( [&c]( Army & attacker, Army & defender, int32_t, Battle::Result & result ) {
            attacker.Clean();
            for ( size_t i = 0; i < defender.Size(); ++i ) {
                Troop & troop = *defender.GetTroop( i );
                if ( troop.isValid() ) {
                    troop.SetCount( troop.GetCount() - c.killedPerSlot );
                }
            }
            result.army1 = Battle::RESULT_LOSS;
            result.army2 = Battle::RESULT_WINS;
        } );
        shown( [&] { hero.Action( monstersObjectTile, true ); } );

        EXPECT_EQ( object().GetObject(), MP2::OBJ_MONSTER );
        EXPECT_EQ( object().MonsterCount(), c.survivors );
        EXPECT_EQ( object().MonsterJoinCondition(), c.joinConditionAfter );
        EXPECT_TRUE( heroLost() );
        EXPECT_EQ( hero.GetKillerColor(), Color::NONE );
        EXPECT_EQ( hero.GetAttackedMonsterTileIndex(), -1 );
    }
}

TEST_F( MonstersVisit, DwellingsThatGiveCreaturesForFree )
{
    struct Case
    {
        const char * name;
        uint32_t count;
        bool fullArmy;
        std::vector<bool> boxes;
        uint32_t joined;
        uint32_t leftOnTile;
        const char * text;
    };

    const Case cases[] = {
        { "accepted", 12, false, { true }, 12, 0, "A group of Goblins with a desire for greater glory wish to join you. Do you accept?" },
        { "declined", 12, false, { false }, 0, 12, "wish to join you" },
        { "ranks full", 12, true, { true, true }, 0, 12, monstersRanksFullText },
        { "empty", 0, false, { true }, 0, 0, "As you approach the dwelling, you notice that there is no one here." },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::HeroStub & hero = stage( MP2::OBJ_GOBLIN_HUT, c.count );
        hero.army.JoinTroop( Monster( Monster::PEASANT ), 1, false );
        if ( c.fullArmy ) {
            for ( const int monster : { Monster::ARCHER, Monster::TITAN, Monster::PHOENIX, Monster::GIANT } ) {
                hero.army.JoinTroop( Monster( monster ), 1, false );
            }
        }
        answerBoxes( c.boxes );
        const size_t heardBefore = audioRequests().size();

        const std::string echo = shown( [&] { hero.Action( monstersObjectTile, true ); } );

        EXPECT_EQ( heardSince( heardBefore ), c.count > 0 ? std::vector<std::string>{ "sound 74" } : std::vector<std::string>{} );
        EXPECT_EQ( hero.army.GetCountMonsters( Monster( Monster::GOBLIN ) ), c.joined );
        EXPECT_EQ( object().MonsterCount(), c.leftOnTile );
        EXPECT_EQ( object().GetObject(), MP2::OBJ_GOBLIN_HUT );
        EXPECT_TRUE( hero.isVisited( object(), Visit::GLOBAL ) );
        EXPECT_TRUE( visit_test::echoHas( echo, c.text ) ) << echo;
    }
}

TEST_F( MonstersVisit, DwellingsThatSellCreatures )
{
    struct Case
    {
        const char * name;
        MP2::MapObjectType object;
        int monster;
        uint32_t count;
        std::vector<bool> boxes;
        uint32_t hired;
        const char * text;
    };

    const char * const airQuestion = "loud whisper: \"Why have you come? Are you here to call upon the forces of the air?\"";

    // clang-format off
    const Case cases[] = {
        // name                                    dwelling                      creature                count boxes      hired text
        { "part of the nomads hired",               MP2::OBJ_DESERT_TENT,         Monster::NOMAD,         9,    { true },  4,    "Do you wish to have any Nomads join you" },
        { "every ghost hired, the mounds stay",     MP2::OBJ_BARROW_MOUNDS,       Monster::GHOST,         4,    { true },  4,    "Do you wish to recruit ghosts?" },
        { "offer declined",                         MP2::OBJ_RUINS,               Monster::MEDUSA,        6,    { false }, 0,    "You've found some Medusas living in the ruins." },
        { "the altar's creature speaks in quotes",  MP2::OBJ_AIR_SUMMONING_ALTAR, Monster::AIR_ELEMENTAL, 3,    { false }, 0,    airQuestion },
        { "empty camp",                             MP2::OBJ_WAGON_CAMP,          Monster::ROGUE,         0,    { true },  0,    "A colorful Rogues' wagon stands empty here." },
    };
    // clang-format on

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::HeroStub & hero = stage( c.object, c.count );
        hero.army.JoinTroop( Monster( Monster::PEASANT ), 1, false );
        giveGold( 100000 );
        blue().AddFundsResource( Funds( 50, 50, 50, 50, 50, 50, 0 ) );
        const Funds before = blue().GetFunds();
        answers().recruitCounts = { c.hired };
        answerBoxes( c.boxes );

        const std::string echo = shown( [&] { hero.Action( monstersObjectTile, true ); } );

        EXPECT_EQ( hero.army.GetCountMonsters( Monster( c.monster ) ), c.hired );
        EXPECT_EQ( object().MonsterCount(), c.count - c.hired );
        EXPECT_EQ( object().GetObject(), c.object );
        const Funds paid = before - blue().GetFunds();
        EXPECT_EQ( paid.gold, Monster( c.monster ).GetCost().gold * static_cast<int32_t>( c.hired ) );
        EXPECT_TRUE( hero.isVisited( object(), Visit::GLOBAL ) );
        EXPECT_TRUE( visit_test::echoHas( echo, c.text ) ) << echo;
    }
}

TEST_F( MonstersVisit, RecruitingAskedBeyondTheTreasuryOrTheRanksBuysNothing )
{
    {
        SCOPED_TRACE( "one nomad too many for the gold" );
        kit::HeroStub & hero = stage( MP2::OBJ_DESERT_TENT, 10 );
        blue().OddFundsResource( blue().GetFunds() );
        giveGold( Monster( Monster::NOMAD ).GetCost().gold * 3 );
        answers().recruitCounts = { 4 };
        answerBoxes( { true } );

        shown( [&] { hero.Action( monstersObjectTile, true ); } );

        EXPECT_FALSE( hero.army.HasMonster( Monster( Monster::NOMAD ) ) );
        EXPECT_EQ( object().MonsterCount(), 10U );
        EXPECT_EQ( gold(), Monster( Monster::NOMAD ).GetCost().gold * 3 );
    }
    {
        SCOPED_TRACE( "ranks full" );
        kit::HeroStub & hero = stage( MP2::OBJ_DESERT_TENT, 10 );
        for ( const int monster : { Monster::ARCHER, Monster::TITAN, Monster::PHOENIX, Monster::GIANT, Monster::PEASANT } ) {
            hero.army.JoinTroop( Monster( monster ), 1, false );
        }
        answers().recruitCounts = { 4 };
        answers().calls.clear();
        answerBoxes( { true, true } );

        const std::string echo = shown( [&] { hero.Action( monstersObjectTile, true ); } );

        EXPECT_TRUE( visit_test::echoHas( echo, monstersRanksFullText ) ) << echo;
        EXPECT_EQ( callsOf( "RecruitMonster" ), 0U );
        EXPECT_EQ( object().MonsterCount(), 10U );
    }
}

TEST_F( MonstersVisit, TheLargestStackOnATileIsHiredAtItsExactPrice )
{
    // 65535 creatures, the most a tile holds: the price of all of them is the exact product.
    kit::HeroStub & hero = stage( MP2::OBJ_DESERT_TENT, 0xFFFF );
    blue().OddFundsResource( blue().GetFunds() );
    const Funds price = Monster( Monster::NOMAD ).GetCost() * 0xFFFF;
    blue().AddFundsResource( price );
    answers().recruitCounts = { 0xFFFF };
    answerBoxes( { true } );

    shown( [&] { hero.Action( monstersObjectTile, true ); } );

    EXPECT_EQ( hero.army.GetCountMonsters( Monster( Monster::NOMAD ) ), 0xFFFFU );
    EXPECT_EQ( blue().GetFunds().gold, 0 );
    EXPECT_EQ( price.gold, Monster( Monster::NOMAD ).GetCost().gold * 0xFFFF );
    EXPECT_EQ( object().MonsterCount(), 0U );
}

TEST_F( MonstersVisit, TheGenieLampGoesWithTheLastGenie )
{
    struct Case
    {
        const char * name;
        uint32_t genies;
        std::vector<bool> boxes;
        uint32_t hired;
        MP2::MapObjectType objectAfter;
        uint32_t leftOnTile;
    };

    const Case cases[] = {
        { "all hired", 3, { true }, 3, MP2::OBJ_NONE, 0 },
        { "part hired", 3, { true }, 2, MP2::OBJ_GENIE_LAMP, 1 },
        { "not rubbed", 3, { false }, 0, MP2::OBJ_GENIE_LAMP, 3 },
        { "no genie: no question", 0, {}, 0, MP2::OBJ_GENIE_LAMP, 0 },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::HeroStub & hero = stage( MP2::OBJ_GENIE_LAMP, c.genies );
        giveGold( 100000 );
        blue().AddFundsResource( Funds( 50, 50, 50, 50, 50, 50, 0 ) );
        answers().recruitCounts = { c.hired };
        answerBoxes( c.boxes );
        const size_t heardBefore = audioRequests().size();

        const std::string echo = shown( [&] { hero.Action( monstersObjectTile, true ); } );

        // One of the seven pick-up sounds (201 to 207) as the lamp leaves the map.
        const std::vector<std::string> heard = heardSince( heardBefore );
        ASSERT_EQ( heard.size(), c.objectAfter == MP2::OBJ_NONE ? 1U : 0U );
        if ( !heard.empty() ) {
            EXPECT_TRUE( heard[0] >= "sound 201" && heard[0] <= "sound 207" ) << heard[0];
        }
        EXPECT_EQ( hero.army.GetCountMonsters( Monster( Monster::GENIE ) ), c.hired );
        EXPECT_EQ( object().GetObject(), c.objectAfter );
        EXPECT_EQ( object().MonsterCount(), c.leftOnTile );
        EXPECT_EQ( visit_test::echoHas( echo, "You stumble upon a dented and tarnished lamp" ), c.genies > 0 ) << echo;
        EXPECT_FALSE( hero.isVisited( object(), Visit::GLOBAL ) );
    }
}

TEST_F( MonstersVisit, GuardedDwellingsAreConqueredBeforeTheySell )
{
    struct Case
    {
        const char * name;
        MP2::MapObjectType object;
        int monster;
        uint32_t count;
        int conqueredBy;
        std::vector<bool> boxes;
        bool attackerWins;
        uint32_t hired;
        // Expected:
        int colorAfter;
        bool visited;
        bool heroLost;
        const char * text;
    };

    constexpr int nobody = Color::NONE;
    constexpr int bluePlayer = Color::BLUE;
    constexpr int redPlayer = Color::RED;

    // clang-format off
    const Case cases[] = {
        // name                          dwelling                   creature             n  owner       boxes           wins   n  owner       visit  lost   text
        { "challenge declined",          MP2::OBJ_TROLL_BRIDGE,     Monster::TROLL,      5, nobody,     { false },      true,  0, nobody,     false, false, "Trolls living under the bridge challenge you. Will you fight them?" },
        { "won and hired",               MP2::OBJ_TROLL_BRIDGE,     Monster::TROLL,      5, nobody,     { true, true }, true,  2, bluePlayer, true,  false, "A few Trolls remain, cowering under the bridge." },
        { "won with nobody left",        MP2::OBJ_CITY_OF_THE_DEAD, Monster::POWER_LICH, 0, nobody,     { true },       true,  0, bluePlayer, true,  false, "now inhabited solely by the undead" },
        { "lost",                        MP2::OBJ_DRAGON_CITY,      Monster::RED_DRAGON, 2, nobody,     { true },       false, 0, nobody,     false, true,  "You stand before the Dragon City" },
        { "conquered, dragons for hire", MP2::OBJ_DRAGON_CITY,      Monster::RED_DRAGON, 2, redPlayer,  { true },       true,  1, redPlayer,  true,  false, "The Dragon city is willing to offer some Dragons" },
        { "conquered, no dragons",       MP2::OBJ_DRAGON_CITY,      Monster::RED_DRAGON, 0, bluePlayer, { true },       true,  0, bluePlayer, false, false, "The Dragon city has no Dragons willing to join you this week." },
    };
    // clang-format on

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::HeroStub & hero = stage( c.object, c.count );
        hero.army.JoinTroop( Monster( Monster::BLACK_DRAGON ), 10, false );
        if ( c.conqueredBy != Color::NONE ) {
            world.CaptureObject( monstersObjectTile, c.conqueredBy );
        }
        giveGold( 100000 );
        blue().AddFundsResource( Funds( 50, 50, 50, 50, 50, 50, 0 ) );
        scriptBattles( { c.attackerWins } );
        setBattleExperience( 200 );
        answers().recruitCounts = { c.hired };
        answerBoxes( c.boxes );
        const size_t battlesBefore = battleTiles().size();

        const std::string echo = shown( [&] { hero.Action( monstersObjectTile, true ); } );

        const bool fought = battleTiles().size() > battlesBefore;
        EXPECT_EQ( hero.army.GetCountMonsters( Monster( c.monster ) ), c.hired );
        EXPECT_EQ( object().QuantityColor(), c.colorAfter );
        EXPECT_EQ( object().GetObject(), c.object );
        EXPECT_EQ( object().MonsterCount(), c.count - c.hired );
        EXPECT_EQ( world.GetKingdom( Color::BLUE ).isVisited( object() ), c.visited );
        EXPECT_EQ( heroLost(), c.heroLost );
        EXPECT_EQ( hero.GetExperience(), ( fought && c.attackerWins ) ? 200U : 0U );
        EXPECT_TRUE( visit_test::echoHas( echo, c.text ) ) << echo;
    }
}

TEST_F( MonstersVisit, AJailFreesItsPrisonerUnlessTheKingdomIsFull )
{
    for ( const bool full : { false, true } ) {
        SCOPED_TRACE( full ? "eight heroes" : "room for one more" );
        kit::HeroStub & hero = stage( MP2::OBJ_JAIL, 0 );
        if ( full ) {
            for ( int id = 2; id <= 8; ++id ) {
                placeHero( id, id );
            }
        }
        Heroes * prisoner = world.GetHeroes( 20 );
        ASSERT_NE( prisoner, nullptr );
        prisoner->SetColor( Color::NONE );
        prisoner->SetModes( Heroes::IN_JAIL );
        prisoner->SetCenter( Maps::GetPoint( monstersObjectTile ) );
        answerBoxes( { true } );
        const size_t heardBefore = audioRequests().size();

        const std::string echo = shown( [&] { hero.Action( monstersObjectTile, true ); } );

        EXPECT_EQ( heardSince( heardBefore ), full ? std::vector<std::string>{} : std::vector<std::string>{ "sound 74" } );
        if ( full ) {
            EXPECT_TRUE( visit_test::echoHas(
                echo, "You already have 8 heroes, and regretfully must leave the prisoner in this jail to languish in agony "
                      "for untold days." ) )
                << echo;
            EXPECT_EQ( object().GetObject(), MP2::OBJ_JAIL );
            EXPECT_EQ( prisoner->GetColor(), Color::NONE );
            EXPECT_EQ( blue().GetHeroes().size(), 8U );
        }
        else {
            EXPECT_TRUE( visit_test::echoHas( echo, "you break into the local jail and free the hero imprisoned there" ) ) << echo;
            EXPECT_EQ( prisoner->GetColor(), Color::BLUE );
            EXPECT_FALSE( prisoner->Modes( Heroes::IN_JAIL ) );
            EXPECT_EQ( object().GetHeroes(), prisoner );
            EXPECT_EQ( blue().GetHeroes().size(), 2U );
        }
    }
}

TEST_F( MonstersVisit, UpgradeSitesListTheCreaturesTheyTrained )
{
    struct Case
    {
        const char * name;
        MP2::MapObjectType object;
        std::vector<int> army;
        std::vector<int> upgradedTo;
        const char * text;
    };

    const Case cases[] = {
        { "hill fort, all three",
          MP2::OBJ_HILL_FORT,
          { Monster::DWARF, Monster::ORC, Monster::OGRE },
          { Monster::BATTLE_DWARF, Monster::ORC_CHIEF, Monster::OGRE_LORD },
          "All of the Ogres, Orcs and Dwarves you have in your army have been trained by the battle masters of the fort. Your army now "
          "contains Ogre Lords, Orc Chiefs and Battle Dwarves." },
        { "hill fort, ogres and dwarves",
          MP2::OBJ_HILL_FORT,
          { Monster::OGRE, Monster::DWARF },
          { Monster::OGRE_LORD, Monster::BATTLE_DWARF },
          "All of the Ogres and Dwarves you have" },
        { "hill fort, ogres and orcs",
          MP2::OBJ_HILL_FORT,
          { Monster::ORC, Monster::OGRE },
          { Monster::ORC_CHIEF, Monster::OGRE_LORD },
          "All of the Ogres, Orcs you have in your army have been trained by the battle masters of the fort. Your army now contains Ogre "
          "Lords, Orc Chiefs." },
        { "hill fort, none",
          MP2::OBJ_HILL_FORT,
          { Monster::PEASANT },
          { Monster::PEASANT },
          "An unusual alliance of Ogres, Orcs, and Dwarves offer to train (upgrade) any such troops brought to them. Unfortunately, you "
          "have none with you." },
        { "foundry, two stacks of pikemen and golems",
          MP2::OBJ_FREEMANS_FOUNDRY,
          { Monster::PIKEMAN, Monster::IRON_GOLEM, Monster::PIKEMAN },
          { Monster::VETERAN_PIKEMAN, Monster::STEEL_GOLEM, Monster::VETERAN_PIKEMAN },
          "All of your Pikemen and Iron Golems have been upgraded into Veteran Pikemen and Steel Golems." },
        { "foundry, none",
          MP2::OBJ_FREEMANS_FOUNDRY,
          { Monster::CAVALRY },
          { Monster::CAVALRY },
          "A blacksmith working at the foundry offers to convert all Pikemen and Swordsmen's weapons" },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::HeroStub & hero = stage( c.object, 0 );
        for ( size_t i = 0; i < c.army.size(); ++i ) {
            // Empty slots first: two stacks of one kind stay two stacks.
            hero.army.JoinTroop( Monster( c.army[i] ), static_cast<uint32_t>( i + 1 ), true );
        }
        answerBoxes( { true } );
        const size_t heardBefore = audioRequests().size();

        const std::string echo = shown( [&] { ActionToUpgradeArmyObject( hero, c.object, "" ); } );

        // The fort's own tune starts, once, without looping, when it trained someone.
        const bool trained = c.army != c.upgradedTo;
        EXPECT_EQ( heardSince( heardBefore, true ),
                   ( trained && c.object == MP2::OBJ_HILL_FORT ) ? std::vector<std::string>{ "music 34" } : std::vector<std::string>{} );
        for ( size_t i = 0; i < c.upgradedTo.size(); ++i ) {
            ASSERT_NE( hero.army.GetTroop( i ), nullptr );
            EXPECT_EQ( hero.army.GetTroop( i )->GetID(), c.upgradedTo[i] ) << i;
            EXPECT_EQ( hero.army.GetTroop( i )->GetCount(), i + 1 ) << i;
        }
        EXPECT_TRUE( visit_test::echoHas( echo, c.text ) ) << echo;
        EXPECT_FALSE( hero.isVisited( object(), Visit::GLOBAL ) );
    }
}

TEST_F( MonstersVisit, TheStablesShowTheirOwnTextAndOtherSitesNothing )
{
    kit::HeroStub & hero = stage( MP2::OBJ_STABLES, 0 );
    hero.army.JoinTroop( Monster( Monster::CAVALRY ), 4, false );
    answerBoxes( { true, true } );

    const std::string upgraded = shown( [&] { ActionToUpgradeArmyObject( hero, MP2::OBJ_STABLES, "Riders trained." ); } );
    const std::string nothing = shown( [&] { ActionToUpgradeArmyObject( hero, MP2::OBJ_STABLES, "No riders here." ); } );
    const std::string wrongType = shown( [&] { ActionToUpgradeArmyObject( hero, MP2::OBJ_GOBLIN_HUT, "Never shown." ); } );

    EXPECT_EQ( hero.army.GetCountMonsters( Monster( Monster::CHAMPION ) ), 4U );
    EXPECT_TRUE( visit_test::echoHas( upgraded, "Riders trained." ) ) << upgraded;
    EXPECT_TRUE( visit_test::echoHas( nothing, "No riders here." ) ) << nothing;
    EXPECT_TRUE( visit_test::echoHas( wrongType, "Incorrect object type passed to ActionToUpgradeArmyObject" ) ) << wrongType;
    EXPECT_FALSE( visit_test::echoHas( wrongType, "Never shown." ) ) << wrongType;
}

TEST( UpgradedMonstersPicture, TwoFramedCellsARowWithALoneLastCellCentred )
{
    constexpr int32_t cellWidth = 20;
    constexpr int32_t cellHeight = 16;
    constexpr uint8_t frameColour = 10;
    constexpr uint8_t portraitColour = 99;

    std::vector<norvane::Sprite> strip;
    for ( uint32_t i = 0; i <= 12; ++i ) {
        norvane::Sprite sprite( i == 12 ? cellWidth : 8, i == 12 ? cellHeight : 6 );
        sprite.fill( i == 12 ? frameColour : static_cast<uint8_t>( 20 + i ) );
        strip.push_back( std::move( sprite ) );
    }
    // Each upgraded creature's small picture: 2 x 2 pixels drawn 1 pixel right and down of its backdrop.
    std::vector<kit::AggEntry> entries = { kit::sheetEntry( ICN::STRIP, strip ) };
    for ( const int monster : { Monster::OGRE_LORD, Monster::BATTLE_DWARF, Monster::VETERAN_PIKEMAN, Monster::NOMAD } ) {
        norvane::Sprite portrait( 2, 2, 1, 1 );
        portrait.fill( portraitColour );
        entries.push_back( kit::sheetEntry( Monster( monster ).ICNMonh(), { portrait } ) );
    }
    const kit::SheetDataSet sheets( entries );

    const auto colourAt = []( const norvane::Image & image, const int32_t x, const int32_t y ) {
        return image.image()[static_cast<size_t>( y ) * static_cast<size_t>( image.width() ) + static_cast<size_t>( x )];
    };

    EXPECT_TRUE( BuildUpgradedMonstersPicture( {} ).empty() );

    const norvane::Image one = BuildUpgradedMonstersPicture( { Monster( Monster::OGRE_LORD ) } );
    ASSERT_EQ( one.width(), cellWidth );
    ASSERT_EQ( one.height(), cellHeight );
    EXPECT_EQ( colourAt( one, 0, 0 ), frameColour );
    // Barbarian backdrop (frame 5) 6 pixels in, the creature on it at its own offset.
    EXPECT_EQ( colourAt( one, 6, 6 ), 25 );
    EXPECT_EQ( colourAt( one, 7, 7 ), portraitColour );
    EXPECT_EQ( colourAt( one, 9, 9 ), 25 );

    // Three cells: two in the first row, the third centred under them; 4 pixels between cells and rows.
    const norvane::Image three = BuildUpgradedMonstersPicture(
        { Monster( Monster::OGRE_LORD ), Monster( Monster::BATTLE_DWARF ), Monster( Monster::VETERAN_PIKEMAN ) } );
    ASSERT_EQ( three.width(), 2 * cellWidth + 4 );
    ASSERT_EQ( three.height(), 2 * cellHeight + 4 );
    // Sorceress backdrop (frame 6) in the second cell, Knight's (frame 4) in the third.
    EXPECT_EQ( colourAt( three, cellWidth + 4 + 6, 6 ), 26 );
    const int32_t thirdX = ( 2 * cellWidth + 4 - cellWidth ) / 2;
    EXPECT_EQ( colourAt( three, thirdX, cellHeight + 4 ), frameColour );
    EXPECT_EQ( colourAt( three, thirdX + 6, cellHeight + 4 + 6 ), 24 );
    EXPECT_EQ( colourAt( three, thirdX + 7, cellHeight + 4 + 7 ), portraitColour );
    EXPECT_NE( colourAt( three, 0, cellHeight + 4 ), frameColour );

    // A creature of no race stands on the neutral backdrop (frame 10).
    const norvane::Image neutral = BuildUpgradedMonstersPicture( { Monster( Monster::NOMAD ) } );
    EXPECT_EQ( colourAt( neutral, 6, 6 ), 30 );
}
