/*
 * Checks what a hero's action on a map tile does to the hero, the tile's owner and the world, and
 * which handler each object code leads to. Most tests build a small map, set up the two players,
 * place towns and heroes, and then call Heroes::Action or a single handler. Battles are not
 * fought: a resolver set by the test writes the outcome and the experience, and is taken away
 * right after the visit because it refers to the test's locals. Screens and focus changes are read
 * back as text from the requests Interface::Basic records. World, players, settings and these
 * records are shared by the tests, so a test clears or restores what it relies on.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <SDL_events.h>
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "ai.h"
#include "army.h"
#include "battle_loader.h"
#include "castle.h"
#include "color.h"
#include "direction.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "heroes_action.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_dialogs.h"
#include "kit_hero.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_actions.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "resource.h"
#include "settings.h"
#include "spell.h"
#include "spell_storage.h"
#include "troop.h"
#include "world.h"

namespace {
    // Tile index is row times 8 plus column on the square maps. Tile 27 is (3, 3), the town's
    // entrance; 35 is (3, 4), right below it, and 19 is (3, 2), right above.
    constexpr int32_t actionMapWidth = 8;

    // Puts both colours in the game; humanColors is a mask of those played by people, and the rest
    // go to the computer. Passing BLUE alone makes RED a computer player, passing both makes
    // neither one.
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
        // The stub has a colour field of its own, which has to agree with the hero's. The cast
        // relies on kit::placeHero handing out stubs.
        static_cast<kit::HeroStub *>( hero )->color = color;
        return *hero;
    }

    // A town of the colour at (3, 3) with a first-level mage guild, whose entrance tile is
    // tile 27; its garrison holds the creatures given.
    Castle & placeActionTown( const int color, const uint32_t garrison )
    {
        world.GetAllCastles().AddCastle(
            std::make_unique<Castle>( Race::KNIGHT, color, "Oakrest", norvane::Point( 3, 3 ), BUILD_CASTLE | BUILD_MAGEGUILD1 ) );
        // The world's list has taken ownership of the castle, so it is looked up again by
        // position; the kingdom is given the same pointer and does not get a second castle.
        Castle * town = world.getCastle( { 3, 3 } );
        world.GetKingdom( color ).AddCastle( town );
        // With zero the army is left as the castle was created, which the tests use as an
        // undefended town.
        if ( garrison > 0 ) {
            town->GetArmy().GetTroop( 0 )->Set( Monster( Monster::PEASANT ), garrison );
        }
        return *town;
    }

    // Every fade and animation step is due at once, so that visits never wait on the clock.
    class HeroAction : public ::testing::Test
    {
    protected:
        HeroAction()
        {
            // Every reading is 40 later than the one before, the first being 40, so time passes
            // simply because it is asked for and waiting loops come to an end.
            Game::setDelayClock( [this]() {
                _now += 40;
                return _now;
            } );
            // Done after the clock is swapped, so that the delays start from the new clock's time.
            Game::AnimateDelaysInitialize();
        }
        ~HeroAction() override
        {
            // The clock function holds a pointer to this fixture, so it must be removed before the
            // fixture is gone; the delays are then started afresh on the usual clock.
            Game::setDelayClock( {} );
            Game::AnimateDelaysInitialize();
        }

    private:
        uint64_t _now{ 0 };
    };

    // Matches the beginning only, so a test can name a request without spelling out the arguments
    // that follow. Gives false when nothing was recorded.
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

TEST_F( HeroAction, EveryObjectCodeHasItsHandlerOrNone )
{
    // A null handler name stands for a code that must have no handler.
    struct Row
    {
        int code;
        const char * handler;
    };
    // Samples both sides of the borders: 127 and 128 around the action bit, 27 to 29 around the
    // coast, and neighbours such as 182, 183 and 184, where the answer changes from one code to
    // the next.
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
            // Compares the characters, since equal names need not share an address.
            EXPECT_STREQ( handler, row.handler ) << row.code;
        }
    }

    // Every code from 0 to 255: below the action bit only the coast acts; above it, the
    // codes left without a handler are exactly the random, reef and non-action ones.
    const std::vector<int> actionCodesWithoutHandler = { 145, 146, 156, 161, 166, 170, 172, 173, 174, 175, 176, 177,
                                                         178, 179, 180, 181, 182, 184, 185, 209, 226, 227, 228, 229,
                                                         230, 231, 232, 233, 234, 235, 244, 245, 246, 249, 250 };
    for ( int code = 0; code < 256; ++code ) {
        // Code 28 passes by the first test; 29 fails both, being below 128; 163 is not in the list
        // and so needs a handler; 145 is in it and must have none.
        const bool expectHandler =
            code == 28 || ( code >= 128 && std::find( actionCodesWithoutHandler.begin(), actionCodesWithoutHandler.end(), code ) ==
                                               actionCodesWithoutHandler.end() );
        EXPECT_EQ( ObjectActionHandlerName( static_cast<MP2::MapObjectType>( code ) ) != nullptr, expectHandler ) << code;
    }
}

TEST_F( HeroAction, AComputerHeroIsHandedToTheOpponentAndAnInvalidTileDoesNothing )
{
    kit::WorldBuilder builder( actionMapWidth, actionMapWidth );
    // A single lith has no partner to lead to, so even a complete visit cannot move the hero.
    builder.object( 10, MP2::OBJ_STONE_LITHS );
    builder.build();
    setUpActionPlayers( Color::BLUE );

    // RED is outside the human mask given above, which is what sends this visit to the opponent.
    Heroes & computer = placeActionHero( 9, 1, Color::RED );
    // Both records are emptied before the first visit; the last check of the test then covers the
    // computer's visit as well as the invalid tiles.
    AI::ClearHeroesActionCalls();
    Interface::Basic::Get().clearRequests();
    computer.Action( 10, true );
    ASSERT_EQ( AI::GetHeroesActionCalls().size(), 1u );
    EXPECT_EQ( AI::GetHeroesActionCalls()[0].hero, &computer );
    EXPECT_EQ( AI::GetHeroesActionCalls()[0].index, 10 );
    // The computer's own visit marks the action; liths without a free exit keep the hero.
    EXPECT_TRUE( computer.isAction() );
    EXPECT_EQ( computer.GetIndex(), 9 );

    Heroes & human = placeActionHero( 20, 2, Color::BLUE );
    // One below the first tile, one past the last (8 times 8 is 64, and the last tile is 63), and
    // an index far outside the map. Each must return before the hero is marked as acting.
    for ( const int32_t index : { -1, actionMapWidth * actionMapWidth, 1 << 30 } ) {
        human.Action( index, true );
        EXPECT_FALSE( human.isAction() ) << index;
        EXPECT_EQ( human.GetIndex(), 20 ) << index;
    }
    EXPECT_TRUE( Interface::Basic::Get().requests().empty() );
}

TEST_F( HeroAction, StoneLithsWithoutAFreeExitKeepTheHeroWhereItIs )
{
    kit::WorldBuilder builder( actionMapWidth, actionMapWidth );
    builder.object( 10, MP2::OBJ_STONE_LITHS );
    builder.build();
    setUpActionPlayers( Color::BLUE );

    // The hero already stands on the lith, as it does when its move has ended there.
    Heroes & hero = placeActionHero( 10, 1, Color::BLUE );
    Interface::Basic::Get().clearRequests();
    hero.Action( 10, true );
    // The visit still counts as an action although it changes nothing, unlike one to an invalid
    // tile.
    EXPECT_TRUE( hero.isAction() );
    EXPECT_EQ( hero.GetIndex(), 10 );
}

TEST_F( HeroAction, AWhirlpoolCrossedMidRouteDoesNothing )
{
    kit::WorldBuilder builder( actionMapWidth, actionMapWidth );
    builder.object( 10, MP2::OBJ_WHIRLPOOL );
    builder.object( 50, MP2::OBJ_WHIRLPOOL );
    builder.build();
    setUpActionPlayers( Color::BLUE );

    Heroes & hero = placeActionHero( 10, 1, Color::BLUE );
    hero.SetShipMaster( true );
    Interface::Basic::Get().clearRequests();
    // The false says that the route goes on past this tile; the tests of real visits pass true.
    // The hero must not be carried off to tile 50.
    hero.Action( 10, false );
    EXPECT_EQ( hero.GetIndex(), 10 );
}

TEST_F( HeroAction, BattleLoseFreesTheHeroWithItsSidesOutcomeAndAsksForANewFocus )
{
    // A hero that retreated or surrendered keeps its move points for its next hire; the
    // hero's own side decides which outcome counts.
    struct Case
    {
        // The flags describe each side's outcome separately, while isAttacker tells which of the
        // two belongs to the hero; fled is the expected state of the kept move points.
        const char * name;
        bool isAttacker;
        uint32_t attackerFlags;
        uint32_t defenderFlags;
        bool fled;
    };
    // In the last row the surrender flag is on the defender's side while the hero attacked, so
    // reading the wrong side, or both together, would wrongly keep the move points.
    const Case cases[] = {
        { "defender that retreated", false, Battle::RESULT_WINS, Battle::RESULT_LOSS | Battle::RESULT_RETREAT, true },
        { "defender that surrendered", false, Battle::RESULT_WINS, Battle::RESULT_LOSS | Battle::RESULT_SURRENDER, true },
        { "attacker that surrendered", true, Battle::RESULT_LOSS | Battle::RESULT_SURRENDER, Battle::RESULT_WINS, true },
        { "attacker beaten outright", true, Battle::RESULT_LOSS, Battle::RESULT_LOSS | Battle::RESULT_SURRENDER, false },
    };
    for ( const Case & test : cases ) {
        kit::WorldBuilder builder( actionMapWidth, actionMapWidth );
        builder.build();
        setUpActionPlayers( Color::BLUE | Color::RED );

        Heroes & hero = placeActionHero( 12, 1, Color::BLUE );
        Battle::Result result;
        result.army1 = test.attackerFlags;
        result.army2 = test.defenderFlags;
        Interface::Basic::Get().clearRequests();
        // Switched on just around the call and off before the checks, so that the setting does not
        // carry over into other tests.
        Settings::Get().ExtSetModes( Settings::HEROES_REMEMBER_POINTS_RETREAT );
        // The colour passed last is the one recorded as the hero's killer.
        BattleLose( hero, result, test.isAttacker, Color::RED );
        Settings::Get().ExtResetModes( Settings::HEROES_REMEMBER_POINTS_RETREAT );

        EXPECT_EQ( hero.GetKillerColor(), Color::RED ) << test.name;
        EXPECT_TRUE( hero.isFreeman() ) << test.name;
        // The hero leaves the map but the object itself lives on, which is why the reference can
        // still be read here.
        EXPECT_EQ( world.GetTiles( 12 ).GetHeroes(), nullptr ) << test.name;
        EXPECT_EQ( hero.Modes( Heroes::KEEP_MOVE_POINTS ), test.fled ) << test.name;
        EXPECT_TRUE( recordedRequestStartingWith( "ResetFocus 1" ) ) << test.name;
    }
}

TEST_F( HeroAction, TownsAreEnteredTakenOrBesieged )
{
    // The attacking hero is BLUE in every case. The field attackerWins matters only where a battle
    // is expected, and expectScreen also decides whether the guild's spells are learned.
    struct Case
    {
        const char * name;
        int townColor;
        int humanColors;
        uint32_t garrison;
        bool attackerWins;
        int expectedOwner;
        bool expectScreen;
        bool expectBattle;
    };
    // A garrison of 5 is no obstacle in one's own town, none at all means an enemy town falls
    // without a battle, and the same 5 in an enemy town bring on a siege.
    const Case cases[] = {
        { "own town is entered", Color::BLUE, Color::BLUE, 5, false, Color::BLUE, true, false },
        { "empty enemy town is taken and entered", Color::RED, Color::BLUE, 0, false, Color::BLUE, true, false },
        { "won siege takes the town without its screen", Color::RED, Color::BLUE, 5, true, Color::BLUE, false, true },
        { "lost siege leaves the town", Color::RED, Color::BLUE, 5, false, Color::RED, false, true },
    };
    for ( const Case & test : cases ) {
        kit::WorldBuilder builder( actionMapWidth, actionMapWidth );
        builder.object( 27, MP2::OBJ_CASTLE );
        builder.build();
        setUpActionPlayers( test.humanColors );
        Castle & town = placeActionTown( test.townColor, test.garrison );
        // A first-level guild: a hero that enters learns its spells.
        town.GetMageGuild().initialize( Race::KNIGHT, false );
        const SpellStorage guildSpells = town.GetMageGuild().GetSpells( 1, false );
        // With an empty guild the loop over its spells would check nothing and the test would pass
        // without proof.
        ASSERT_FALSE( guildSpells.empty() );

        Heroes & hero = placeActionHero( 35, 1, Color::BLUE );
        hero.GetArmy().GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 10 );
        // The book is given in every case, so that entering the town is what decides whether the
        // spells are learned.
        hero.SpellBookActivate();

        int battles = 0;
        // Replaces the battle and counts it. The first army is the attacker's, so result.army1 and
        // exp1 belong to the visiting hero.
        Battle::SetResolver( [&battles, &test]( Army &, Army &, int32_t, Battle::Result & result ) {
            ++battles;
            result.army1 = test.attackerWins ? Battle::RESULT_WINS : Battle::RESULT_LOSS;
            result.army2 = test.attackerWins ? Battle::RESULT_LOSS : Battle::RESULT_WINS;
            result.exp1 = 300;
        } );
        Interface::Basic::Get().clearRequests();
        ActionToCastle( hero, 27 );
        // Removed before the counter it refers to goes out of scope at the end of this round.
        Battle::SetResolver( {} );

        EXPECT_EQ( town.GetColor(), test.expectedOwner ) << test.name;
        EXPECT_EQ( recordedRequestStartingWith( "Game::OpenCastleDialog Oakrest" ), test.expectScreen ) << test.name;
        EXPECT_EQ( battles, test.expectBattle ? 1 : 0 ) << test.name;
        // A won siege hands over the town but does not count as entering it: the screen stays
        // closed and none of the spells are learned.
        for ( const Spell & spell : guildSpells ) {
            EXPECT_EQ( hero.HaveSpell( spell, true ), test.expectScreen ) << test.name << " " << spell.GetName();
        }
        // The resolver offers 300 whatever the outcome, so the amount is checked where the hero
        // won and is there to receive it.
        if ( test.attackerWins ) {
            EXPECT_EQ( hero.GetExperience(), 300u ) << test.name;
        }
        // A hero beaten at the walls is freed, killed by the town's colour.
        const bool heroLost = test.expectBattle && !test.attackerWins;
        EXPECT_EQ( world.GetTiles( 35 ).GetHeroes() == nullptr, heroLost ) << test.name;
        // Zero is the killer's colour of a hero that was not beaten.
        EXPECT_EQ( hero.GetKillerColor(), heroLost ? test.townColor : 0 ) << test.name;
    }
}

TEST_F( HeroAction, ATownsGuestDefendsTheWallsAndIsFreedWhenBeaten )
{
    for ( const bool attackerWins : { true, false } ) {
        kit::WorldBuilder builder( actionMapWidth, actionMapWidth );
        builder.object( 27, MP2::OBJ_CASTLE );
        builder.build();
        setUpActionPlayers( Color::BLUE );
        // With no garrison the guest's army is all that can defend, so a battle shows that the
        // guest took it up.
        Castle & town = placeActionTown( Color::RED, 0 );

        Heroes & guest = placeActionHero( 27, 1, Color::RED );
        guest.GetArmy().GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 3 );
        // The pair holds the guest first and the guard second; standing on the entrance tile makes
        // this hero the guest.
        ASSERT_EQ( town.GetHeroes(), CastleHeroes( &guest, nullptr ) );
        // The stub does not work out its town from its position, so the link is set by hand.
        static_cast<kit::HeroStub &>( guest ).castle = &town;
        Heroes & hero = placeActionHero( 35, 3, Color::BLUE );
        hero.GetArmy().GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 10 );

        // Collecting the defending armies by address shows in one comparison how many battles
        // there were and who fought them.
        std::vector<const Army *> defenders;
        Battle::SetResolver( [&defenders, attackerWins]( Army &, Army & defender, int32_t, Battle::Result & result ) {
            defenders.push_back( &defender );
            result.army1 = attackerWins ? Battle::RESULT_WINS : Battle::RESULT_LOSS;
            result.army2 = attackerWins ? Battle::RESULT_LOSS : Battle::RESULT_WINS;
            // The amounts differ, so that experience credited to the wrong side would be noticed.
            result.exp1 = 200;
            result.exp2 = 150;
        } );
        Interface::Basic::Get().clearRequests();
        // Attacking the guest where it stands is the same siege as attacking the town.
        hero.Action( 27, true );
        Battle::SetResolver( {} );

        EXPECT_EQ( defenders, std::vector<const Army *>{ &guest.GetArmy() } ) << attackerWins;
        EXPECT_FALSE( recordedRequestStartingWith( "Game::OpenCastleDialog" ) ) << attackerWins;
        // Beating the guest is enough to win the town here: it changes owner in the same visit,
        // while the guest is freed with the victor as its killer.
        if ( attackerWins ) {
            EXPECT_EQ( town.GetColor(), Color::BLUE );
            EXPECT_EQ( guest.GetKillerColor(), Color::BLUE );
            EXPECT_TRUE( guest.isFreeman() );
            EXPECT_EQ( hero.GetExperience(), 200u );
        }
        else {
            EXPECT_EQ( town.GetColor(), Color::RED );
            EXPECT_FALSE( guest.isFreeman() );
            // The successful defender receives the second side's experience and stays where it is.
            EXPECT_EQ( guest.GetExperience(), 150u );
            EXPECT_EQ( hero.GetKillerColor(), Color::RED );
            EXPECT_TRUE( hero.isFreeman() );
        }
    }
}

TEST_F( HeroAction, HeroesMeetFightOrLeaveEachOtherAlone )
{
    // The meeting screen takes its input from SDL's queue, and closes on the default hotkeys.
    const kit::VideoSession session;
    Game::HotKeysDefaults();
    // The first hero is BLUE throughout; otherColor and allied together settle whether the visit
    // is a meeting, a battle or nothing.
    struct Case
    {
        const char * name;
        int otherColor;
        bool allied;
        bool attackerWins;
        bool expectMeeting;
        bool expectBattle;
    };
    const Case cases[] = {
        { "own hero: the meeting screen", Color::BLUE, false, false, true, false },
        { "allied hero: nothing", Color::RED, true, false, false, false },
        { "enemy beaten in the open", Color::RED, false, true, false, true },
        { "enemy wins in the open", Color::RED, false, false, false, true },
    };
    for ( const Case & test : cases ) {
        kit::WorldBuilder builder( actionMapWidth, actionMapWidth );
        builder.build();
        setUpActionPlayers( Color::BLUE | Color::RED );
        // Each colour is always its own friend, so the mask adds something only for allies: BLUE
        // keeps BLUE alone when it is 0, and gets both colours otherwise.
        const int friends = test.allied ? Color::BLUE | Color::RED : 0;
        Players::Get( Color::BLUE )->SetFriends( Color::BLUE | friends );
        Players::Get( Color::RED )->SetFriends( Color::RED | friends );

        Heroes & hero = placeActionHero( 20, 1, Color::BLUE );
        hero.GetArmy().GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 10 );
        Heroes & other = placeActionHero( 21, 2, test.otherColor );
        other.GetArmy().GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 8 );

        int battles = 0;
        Battle::SetResolver( [&battles, &test]( Army &, Army &, int32_t, Battle::Result & result ) {
            ++battles;
            result.army1 = test.attackerWins ? Battle::RESULT_WINS : Battle::RESULT_LOSS;
            result.army2 = test.attackerWins ? Battle::RESULT_LOSS : Battle::RESULT_WINS;
            // Both sides are offered experience every time, so the checks below can show that the
            // winner alone is credited.
            result.exp1 = 400;
            result.exp2 = 250;
        } );
        Interface::Basic::Get().clearRequests();
        {
            // The meeting screen closes on the Escape of its first poll.
            const kit::DialogEvents events( test.expectMeeting ? std::vector<std::vector<SDL_Event>>{ kit::keyStroke( SDLK_ESCAPE ) }
                                                               : std::vector<std::vector<SDL_Event>>{} );
            // The braces limit the scripted input to this call. Cases without a meeting get an
            // empty script, since no screen should be asking for keys.
            hero.Action( 21, true );
        }
        Battle::SetResolver( {} );
        // The players outlast the test, so the alliance is undone here before any check, in every
        // case alike.
        Players::Get( Color::BLUE )->SetFriends( Color::BLUE );
        Players::Get( Color::RED )->SetFriends( Color::RED );

        EXPECT_EQ( recordedRequestStartingWith( "Heroes::MeetingDialog" ), test.expectMeeting ) << test.name;
        EXPECT_EQ( battles, test.expectBattle ? 1 : 0 ) << test.name;
        // At most one of the two is true. In the meeting and allied cases both are false, so the
        // checks below expect both heroes still on their tiles, without a killer and without
        // experience.
        const bool heroLost = test.expectBattle && !test.attackerWins;
        const bool otherLost = test.expectBattle && test.attackerWins;
        EXPECT_EQ( world.GetTiles( 20 ).GetHeroes() == nullptr, heroLost ) << test.name;
        EXPECT_EQ( world.GetTiles( 21 ).GetHeroes() == nullptr, otherLost ) << test.name;
        EXPECT_EQ( hero.GetKillerColor(), heroLost ? Color::RED : 0 ) << test.name;
        EXPECT_EQ( other.GetKillerColor(), otherLost ? Color::BLUE : 0 ) << test.name;
        EXPECT_EQ( hero.GetExperience(), otherLost ? 400u : 0u ) << test.name;
        EXPECT_EQ( other.GetExperience(), heroLost ? 250u : 0u ) << test.name;
    }
}

TEST_F( HeroAction, AnAlliedTownIsLeftAlone )
{
    kit::WorldBuilder builder( actionMapWidth, actionMapWidth );
    builder.object( 27, MP2::OBJ_CASTLE );
    builder.build();
    setUpActionPlayers( Color::BLUE | Color::RED );
    // The alliance is set on both sides, since each player keeps a friends mask of its own.
    Players::Get( Color::BLUE )->SetFriends( Color::BLUE | Color::RED );
    Players::Get( Color::RED )->SetFriends( Color::BLUE | Color::RED );
    // Left without a garrison on purpose: an empty enemy town would be taken at once, so the
    // alliance is the one thing that keeps it RED.
    Castle & town = placeActionTown( Color::RED, 0 );

    Heroes & hero = placeActionHero( 35, 1, Color::BLUE );
    Interface::Basic::Get().clearRequests();
    ActionToCastle( hero, 27 );
    EXPECT_EQ( town.GetColor(), Color::RED );
    // Neither a town screen nor anything else may be asked of the interface.
    EXPECT_TRUE( Interface::Basic::Get().requests().empty() );
    // Restores the masks for later tests, each colour again its own sole friend.
    Players::Get( Color::BLUE )->SetFriends( Color::BLUE );
    Players::Get( Color::RED )->SetFriends( Color::RED );
}

TEST_F( HeroAction, StoneLithsCarryTheHeroToTheOtherOfItsKind )
{
    kit::WorldBuilder builder( 9, 3 );
    builder.object( 10, MP2::OBJ_STONE_LITHS ).spriteByTileset( 10, 0x40, 3, 5 );
    builder.object( 16, MP2::OBJ_STONE_LITHS ).spriteByTileset( 16, 0x40, 3, 6 );
    builder.build();
    // Needs the finished map, because the groups are formed from the liths on it; without them
    // tile 10 would have no known exit.
    world.ComputeTeleportGroups();
    setUpActionPlayers( Color::BLUE );

    Heroes & hero = placeActionHero( 10, 1, Color::BLUE );
    Interface::Basic::Get().clearRequests();
    hero.Action( 10, true );
    EXPECT_EQ( hero.GetIndex(), 16 );
    // The jump must leave the hero's route marked as shown.
    EXPECT_TRUE( hero.GetPath().isShow() );
}

TEST_F( HeroAction, BoardingAndLandingLeaveNoMovePoints )
{
    kit::WorldBuilder builder( actionMapWidth, actionMapWidth );
    // Tiles 10 to 12 become water while 9 stays land, which gives the hero a shore to board from
    // and to come back to.
    for ( const int32_t index : { 10, 11, 12 } ) {
        builder.ground( index, kit::groundWater );
    }
    builder.object( 10, MP2::OBJ_BOAT );
    builder.build();
    setUpActionPlayers( Color::BLUE );

    Heroes & hero = placeActionHero( 9, 1, Color::BLUE );
    hero.GetArmy().GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 10 );
    // A new day gives the hero move points. Had it none before boarding, the zero afterwards would
    // prove nothing, hence the ASSERT that follows.
    hero.ActionNewDay();
    ASSERT_GT( hero.GetMovePoints(), 0u );
    ActionToBoat( hero, 10 );
    EXPECT_EQ( hero.GetIndex(), 10 );
    EXPECT_TRUE( hero.isShipMaster() );
    EXPECT_EQ( hero.GetMovePoints(), 0u );

    // Landing back on the first tile leaves the boat where the hero was, facing west.
    hero.ActionNewDay();
    // Boarding used up the points, so they are refilled and checked again before the landing has
    // to spend them.
    ASSERT_GT( hero.GetMovePoints(), 0u );
    ActionToCoast( hero, 9 );
    EXPECT_EQ( hero.GetIndex(), 9 );
    EXPECT_FALSE( hero.isShipMaster() );
    EXPECT_EQ( hero.GetMovePoints(), 0u );
    EXPECT_EQ( world.GetTiles( 10 ).GetObject(), MP2::OBJ_BOAT );
    EXPECT_EQ( world.GetTiles( 10 ).getBoatDirection(), Direction::LEFT );

    // Boarding from a boat, or landing from land, does nothing.
    ActionToCoast( hero, 1 );
    EXPECT_EQ( hero.GetIndex(), 9 );
}

TEST_F( HeroAction, AWhirlpoolTakesHalfOfTheWeakestTroopsHitPoints )
{
    // The loss is worked out from the troop alone, so these cases need neither a map nor a hero.
    struct Case
    {
        int monster;
        uint32_t count;
    };
    // Counts large enough that the troop's hit points pass 32 bits are halved all the same.
    const Case cases[] = { { Monster::PEASANT, 1 },
                           { Monster::PEASANT, 10 },
                           { Monster::PEASANT, 11 },
                           { Monster::BLACK_DRAGON, 1000000 },
                           { Monster::BLACK_DRAGON, 0x7FFFFFFF } };
    for ( const Case & test : cases ) {
        Troop troop( Monster( test.monster ), test.count );
        // Kept in 64 bits, since the largest count multiplied by a dragon's hit points does not
        // fit in 32.
        const uint64_t hitPoints = troop.GetHitPoints();
        ApplyWhirlpoolLoss( troop );
        // A lone creature is lost altogether here, although the formula below would keep it.
        // Sparing it is up to the visit, as the test of the lone creature shows.
        if ( test.count == 1 ) {
            EXPECT_FALSE( troop.isValid() );
            continue;
        }
        const uint64_t perCreature = Monster( test.monster ).GetHitPoints();
        // The lost half is rounded down, so the kept one gets the odd point: 11 one-point peasants
        // lose 5 and keep 6.
        const uint64_t kept = hitPoints - hitPoints / 2;
        // A creature with some of its hit points left still counts, so the division rounds up:
        // with 3 points each, 10 kept points make (10 + 2) / 3, which is 4 creatures.
        EXPECT_EQ( troop.GetCount(), static_cast<uint32_t>( ( kept + perCreature - 1 ) / perCreature ) )
            << test.monster << " x " << test.count;
        EXPECT_EQ( troop.GetMonster(), test.monster );
    }

    // Ten creatures of ten hit points keep five.
    for ( int id = Monster::PEASANT; id <= Monster::WATER_ELEMENTAL; ++id ) {
        if ( Monster( id ).GetHitPoints() == 10 ) {
            Troop troop( Monster( id ), 10 );
            ApplyWhirlpoolLoss( troop );
            EXPECT_EQ( troop.GetCount(), 5u ) << id;
            break;
        }
    }
}

TEST_F( HeroAction, ALoneCreatureNeverFallsOverboard )
{
    kit::WorldBuilder builder( actionMapWidth, actionMapWidth, kit::groundWater );
    builder.object( 10, MP2::OBJ_WHIRLPOOL ).spriteByTileset( 10, 0xE4, 0, 7 );
    builder.object( 50, MP2::OBJ_WHIRLPOOL ).spriteByTileset( 50, 0xE4, 0, 8 );
    builder.build();
    world.ComputeTeleportGroups();
    setUpActionPlayers( Color::BLUE );
    // The two whirlpools must lead to each other before the trips begin, or the hero would have
    // nowhere to go.
    ASSERT_EQ( world.GetWhirlpoolEndPoints( 10 ), MapsIndexes{ 50 } );

    Heroes & hero = placeActionHero( 10, 1, Color::BLUE );
    hero.SetShipMaster( true );
    // The peasant is the whole army, so losing it would leave the hero without any troops.
    hero.GetArmy().GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 1 );
    // Every trip draws again; none of them may cost the lone peasant.
    for ( int trip = 0; trip < 12; ++trip ) {
        // The hero goes back and forth between tiles 10 and 50, so the starting tile is read anew
        // for each trip.
        const int32_t from = hero.GetIndex();
        hero.Action( from, true );
        EXPECT_NE( hero.GetIndex(), from ) << trip;
        EXPECT_EQ( hero.GetArmy().GetTroop( 0 )->GetCount(), 1u ) << trip;
    }
}

TEST_F( HeroAction, ARefusedMapEventRemovesAPickupWithoutGivingItAndSkipsOtherObjects )
{
    kit::WorldBuilder builder( actionMapWidth, actionMapWidth );
    builder.object( 10, MP2::OBJ_RESOURCE ).quantities( 10, 6, 5 );
    builder.object( 20, MP2::OBJ_STONE_LITHS ).spriteByTileset( 20, 0x40, 3, 5 );
    builder.object( 40, MP2::OBJ_STONE_LITHS ).spriteByTileset( 40, 0x40, 3, 6 );
    builder.build();
    world.ComputeTeleportGroups();
    setUpActionPlayers( Color::BLUE );
    Interface::Basic::Get().getGameArea().SetAreaPosition( 0, 0, 256, 256 );

    // The same event goes on the pickup and on one lith: it admits RED only, so the BLUE heroes
    // below are refused at both.
    for ( const int32_t index : { 10, 20 } ) {
        auto access = std::make_unique<ActionAccess>();
        access->colors = Color::RED;
        ListActions list;
        list.push_back( std::move( access ) );
        // Each tile owns its list, which holds a unique pointer, so a fresh event is made for each
        // and moved in.
        world.GetMapActions()[index] = std::move( list );
    }

    Heroes & hero = placeActionHero( 9, 1, Color::BLUE );
    // A copy, since the kingdom's own funds may change during the visit; the later reading can be
    // a reference.
    const Funds before = world.GetKingdom( Color::BLUE ).GetFunds();
    hero.Action( 10, true );
    // The refused resource disappears all the same, while the comparison below shows that nothing
    // was paid out for it.
    EXPECT_EQ( world.GetTiles( 10 ).GetObject(), MP2::OBJ_NONE );
    const Funds & after = world.GetKingdom( Color::BLUE ).GetFunds();
    // Put into lists so that one check covers all seven resources and a failure prints them all.
    EXPECT_EQ(
        std::vector<int32_t>( { after.ore, after.wood, after.mercury, after.sulfur, after.crystal, after.gems, after.gold } ),
        std::vector<int32_t>( { before.ore, before.wood, before.mercury, before.sulfur, before.crystal, before.gems, before.gold } ) );
    EXPECT_TRUE( hero.isAction() );

    // The lith on tile 20 has a partner on 40, so a visit that was let through would carry this
    // hero there; staying on 20 shows the refusal.
    Heroes & traveller = placeActionHero( 20, 2, Color::BLUE );
    traveller.Action( 20, true );
    EXPECT_EQ( traveller.GetIndex(), 20 );
    // The hero is standing on the tile, so false is passed to get the object beneath it, which
    // must outlast the refusal.
    EXPECT_EQ( world.GetTiles( 20 ).GetObject( false ), MP2::OBJ_STONE_LITHS );
}

TEST_F( HeroAction, AGuestInFrontOfAGuardedTownIsFoughtInTheOpen )
{
    kit::WorldBuilder builder( actionMapWidth, actionMapWidth );
    builder.object( 27, MP2::OBJ_CASTLE );
    builder.build();
    setUpActionPlayers( Color::BLUE );
    // With this setting a town can hold a guard besides its guest. It is shared, so it is turned
    // off again after the visit.
    Settings::Get().ExtSetModes( Settings::CASTLE_ALLOW_GUARDIANS );
    Castle & town = placeActionTown( Color::RED, 5 );

    Heroes & guest = placeActionHero( 27, 1, Color::RED );
    guest.GetArmy().GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 3 );
    Heroes & guard = placeActionHero( 19, 2, Color::RED );
    // The mode, together with the tile right above the entrance, makes this hero the town's guard
    // and not a second guest.
    guard.SetModes( Heroes::TOWN_GUARDIAN );
    guard.GetArmy().GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 4 );
    // Guest first, guard second. The rest of the test depends on both being recognised.
    ASSERT_EQ( town.GetHeroes(), CastleHeroes( &guest, &guard ) );

    Heroes & hero = placeActionHero( 35, 3, Color::BLUE );
    hero.GetArmy().GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 10 );

    std::vector<const Army *> defenders;
    // The attacker wins whatever is fought, so a second battle against the guard in the same visit
    // would show up as a second entry.
    Battle::SetResolver( [&defenders]( Army &, Army & defender, int32_t, Battle::Result & result ) {
        defenders.push_back( &defender );
        result.army1 = Battle::RESULT_WINS;
        result.army2 = Battle::RESULT_LOSS;
    } );
    ActionToCastle( hero, 27 );
    Battle::SetResolver( {} );
    Settings::Get().ExtResetModes( Settings::CASTLE_ALLOW_GUARDIANS );

    // Exactly one battle, against the guest's own army; neither the guard nor the garrison of 5
    // takes part.
    EXPECT_EQ( defenders, std::vector<const Army *>{ &guest.GetArmy() } );
    // The town stays its owner's until its guard is beaten too.
    EXPECT_EQ( town.GetColor(), Color::RED );
    // The guest is beaten for good even though the town holds out.
    EXPECT_EQ( guest.GetKillerColor(), Color::BLUE );
}
