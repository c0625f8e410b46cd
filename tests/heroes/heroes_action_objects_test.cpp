// Visits of map objects through the dispatcher, on the shared object-visit stage.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg_async.h"
#include "ai.h"
#include "game.h"
#include "heroes_action.h"
#include "m82.h"
#include "maps_actions.h"
#include "monster.h"
#include "mp2.h"
#include "mus.h"
#include "object_visit.h"
#include "rand.h"
#include "resource.h"
#include "settings.h"
#include "troop.h"
#include "world.h"

namespace {
    // Narrows the stage's audio log to its sound entries, so a test can compare a visit's sounds
    // and leave its tunes out.
    class ObjectDispatch : public visit_test::ObjectVisit
    {
    protected:
        // The sounds asked for since the given count of requests, in order.
        std::vector<std::string> soundsSince( const size_t from ) const
        {
            std::vector<std::string> sounds;
            // The log keeps growing within a test, so the caller notes its size before the visit
            // and passes it here. A count equal to the present size gives an empty list.
            for ( size_t i = from; i < audioRequests().size(); ++i ) {
                // The prefix is six characters long with its space, so entries such as "music 5
                // loop" are dropped.
                if ( audioRequests()[i].compare( 0, 6, "sound " ) == 0 ) {
                    sounds.push_back( audioRequests()[i] );
                }
            }
            return sounds;
        }
    };

    // Spells a sound the way the log does, so that expected and recorded entries compare as plain
    // text.
    std::string dispatchSound( const int id )
    {
        return "sound " + std::to_string( id );
    }
} // namespace

TEST_F( ObjectDispatch, ATradingPostOpensTheKingdomsMarketWithItsFlag )
{
    // Tiles are numbered row by row: on a map 6 wide, tile 14 is column 2 of row 2, and the hero
    // on 13 stands directly to its left.
    buildWorld( kit::WorldBuilder( 6, 6 ).object( 14, MP2::OBJ_TRADING_POST ) );
    Heroes & hero = placeHero( 13, 1 );

    const std::string echo = shown( [&] { hero.Action( 14, true ); } );

    EXPECT_EQ( echo, "" );
    // An ASSERT, because the next line reads the first element and must not run on an empty list.
    ASSERT_EQ( answers().calls.size(), 1U );
    EXPECT_EQ( answers().calls[0], "Marketplace trading post" );
    EXPECT_TRUE( hero.Modes( Heroes::ACTED ) );
}

TEST_F( ObjectDispatch, AnObjectsTunePlaysOnceAndTheTunePlayingBeforeComesBack )
{
    // One musical setting with the tune playing before the visit, the requests expected in order,
    // and the tune that must be current afterwards.
    struct Case
    {
        const char * name;
        int musicType;
        int playingBefore;
        std::vector<std::string> tunes;
        int playingAfter;
    };
    const std::string towerTune = "music " + std::to_string( MUS::WATCHTOWER );
    const Case cases[] = {
        { "external tunes: the tower's once, then the map's again",
          MUSIC_EXTERNAL,
          MUS::GRASS_THEME,
          { towerTune, "music " + std::to_string( MUS::GRASS_THEME ) + " loop" },
          MUS::GRASS_THEME },
        { "MIDI: no object has a tune, the map's goes on", MUSIC_MIDI_ORIGINAL, MUS::GRASS_THEME, {}, MUS::GRASS_THEME },
        { "nothing was playing: the tower's tune alone", MUSIC_EXTERNAL, MUS::UNKNOWN, { towerTune }, MUS::UNKNOWN },
    };
    // The music type and the current tune outlive the test, so they are kept here and put back
    // after the loop. The checks in the loop are EXPECTs, which carry on after a failure, so the
    // restoring lines are still reached.
    const int musicTypeBefore = Settings::Get().MusicType();
    const int currentBefore = Game::CurrentMusic();
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        buildWorld( kit::WorldBuilder( 6, 6 ).object( 14, MP2::OBJ_OBSERVATION_TOWER ) );
        Heroes & hero = placeHero( 13, 1 );
        Settings::Get().SetMusicType( c.musicType );
        Game::SetCurrentMusic( c.playingBefore );

        // Stands in for the music player: a requested tune becomes the current one.
        std::vector<std::string> tunes;
        AGG::SetAudioRequestListener( [&tunes]( const AGG::AudioRequest & request ) {
            if ( request.music ) {
                // The suffix separates a tune played once from a repeating one: the tower's must
                // come without " loop", the map's returning theme with it.
                tunes.push_back( "music " + std::to_string( request.id ) + ( request.loop ? " loop" : "" ) );
                Game::SetCurrentMusic( request.id );
            }
        } );
        const std::string echo = shown( [&] { hero.Action( 14, true ); } );
        // The listener holds a reference to this round's list, so it has to go before the list
        // does.
        AGG::SetAudioRequestListener( {} );

        EXPECT_TRUE( visit_test::echoHas( echo, "From the observation tower, you are able to see distant lands." ) ) << echo;
        EXPECT_EQ( tunes, c.tunes );
        EXPECT_EQ( Game::CurrentMusic(), c.playingAfter );
    }
    Settings::Get().SetMusicType( musicTypeBefore );
    Game::SetCurrentMusic( currentBefore );
}

TEST_F( ObjectDispatch, TravellingHeroesHearTheFadeAndARefusedStoneLithsOnlyItsRefusal )
{
    const std::string fade = dispatchSound( M82::KILLFADE );

    // Stone liths without another of their kind: the refusal alone, the hero stays.
    buildWorld( kit::WorldBuilder( 9, 3 ).object( 10, MP2::OBJ_STONE_LITHS ).spriteByTileset( 10, 0x40, 3, 5 ) );
    // The groups are worked out from the objects on the map, so this follows each build that
    // places liths and comes before the visit.
    world.ComputeTeleportGroups();
    Heroes & stuck = placeHero( 10, 1 );
    // Taken right before the action, so that nothing logged during the setup is counted.
    size_t from = audioRequests().size();
    stuck.Action( 10, true );
    EXPECT_EQ( stuck.GetIndex(), 10 );
    EXPECT_EQ( soundsSince( from ), std::vector<std::string>{ dispatchSound( M82::RSBRYFZL ) } );

    // A pair: the fade out before the jump and the fade in after it.
    buildWorld( kit::WorldBuilder( 9, 3 )
                    .object( 10, MP2::OBJ_STONE_LITHS )
                    .spriteByTileset( 10, 0x40, 3, 5 )
                    .object( 16, MP2::OBJ_STONE_LITHS )
                    .spriteByTileset( 16, 0x40, 3, 6 ) );
    // On this map 9 wide, tiles 10 and 16 are columns 1 and 7 of the same row. Their sprites
    // differ only in the last number and still count as one kind.
    world.ComputeTeleportGroups();
    Heroes & traveller = placeHero( 10, 1 );
    from = audioRequests().size();
    traveller.Action( 10, true );
    EXPECT_EQ( traveller.GetIndex(), 16 );
    // The outer parentheses keep the comma between the braces from splitting the macro's
    // arguments.
    EXPECT_EQ( soundsSince( from ), ( std::vector<std::string>{ fade, fade } ) );

    // Boarding and landing: one fade each.
    buildWorld( kit::WorldBuilder( 6, 6 ).ground( 10, kit::groundWater ).ground( 11, kit::groundWater ).object( 10, MP2::OBJ_BOAT ) );
    // Tile 9 is left as land beside the boat on 10, so it serves both as the place to board from
    // and as the place to land.
    Heroes & sailor = placeHero( 9, 1 );
    from = audioRequests().size();
    sailor.Action( 10, true );
    // Landing means something only for a hero on board, so the test stops here if boarding failed.
    ASSERT_TRUE( sailor.isShipMaster() );
    EXPECT_EQ( soundsSince( from ), std::vector<std::string>{ fade } );
    from = audioRequests().size();
    // The builder puts no object on tile 9, so the landing handler is called directly instead of
    // through the dispatcher.
    ActionToCoast( sailor, 9 );
    EXPECT_FALSE( sailor.isShipMaster() );
    EXPECT_EQ( soundsSince( from ), std::vector<std::string>{ fade } );
}

TEST_F( ObjectDispatch, AWhirlpoolThatEngulfsTheShipSaysSoAndHalvesTheWeakestTroop )
{
    buildWorld( kit::WorldBuilder( 8, 8, kit::groundWater )
                    .object( 10, MP2::OBJ_WHIRLPOOL )
                    .spriteByTileset( 10, 0xE4, 0, 7 )
                    .object( 50, MP2::OBJ_WHIRLPOOL )
                    .spriteByTileset( 50, 0xE4, 0, 8 ) );
    world.ComputeTeleportGroups();
    Heroes & hero = placeHero( 10, 1 );
    hero.SetShipMaster( true );
    // Whatever army the hero came with is cleared, so that the ten peasants are certain to be the
    // weakest troop.
    hero.GetArmy().Clean();
    hero.GetArmy().GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 10 );
    hero.GetArmy().GetTroop( 1 )->Set( Monster( Monster::CAVALRY ), 4 );

    // One trip in three on average engulfs the ship; the seed makes the trips the same every run.
    Rand::CurrentThreadRandomDevice().seed( 7 );
    int engulfed = 0;
    // Stops at the first loss, so the troop is halved at most once: 10 hit points lose 5 and 5
    // peasants stay. At one chance in three, forty trips without a loss would happen less than
    // once in ten million runs.
    for ( int trip = 0; trip < 40 && engulfed == 0; ++trip ) {
        const uint32_t peasantsBefore = hero.GetArmy().GetTroop( 0 )->GetCount();
        // Each trip ends on the other whirlpool, so the next one starts from wherever the hero is
        // now.
        const std::string echo = shown( [&] { hero.Action( hero.GetIndex(), true ); } );
        const uint32_t peasantsAfter = hero.GetArmy().GetTroop( 0 )->GetCount();
        if ( peasantsAfter != peasantsBefore ) {
            ++engulfed;
            EXPECT_EQ( peasantsAfter, 5U ) << "ten one-point peasants keep five";
            EXPECT_TRUE( visit_test::echoHas( echo, "A whirlpool engulfs your ship." ) ) << echo;
            EXPECT_TRUE( visit_test::echoHas( echo, "Some of your army has fallen overboard." ) ) << echo;
        }
        else {
            // A trip that costs nothing must also show nothing.
            EXPECT_EQ( echo, "" ) << trip;
        }
        EXPECT_EQ( hero.GetArmy().GetTroop( 1 )->GetCount(), 4U ) << "only the weakest troop is hit";
    }
    // Without this check, forty trips with no loss would pass unnoticed.
    EXPECT_EQ( engulfed, 1 );
}

TEST_F( ObjectDispatch, AComputerHeroLeavesTheTilesMapEventsToTheOpponent )
{
    buildWorld( kit::WorldBuilder( 6, 6 ).object( 14, MP2::OBJ_OBSERVATION_TOWER ) );
    {
        auto gift = std::make_unique<ActionResources>();
        // The event would add 500 gold and show a message if it ran, so unchanged funds and an
        // empty echo together prove that it did not.
        gift->resources = Funds( Resource::GOLD, 500 );
        gift->message = "A gift for the first comer.";
        ListActions list;
        // The event is held by a unique pointer, so both it and the list around it are moved; the
        // tile's entry owns them afterwards.
        list.push_back( std::move( gift ) );
        world.GetMapActions()[14] = std::move( list );
    }
    Heroes & computer = placeHero( 13, 1, Color::RED );
    const int32_t goldBefore = world.GetKingdom( Color::RED ).GetFunds().gold;
    // The record of calls is shared between tests, so it is emptied for the count below to mean
    // this visit alone.
    AI::ClearHeroesActionCalls();

    const std::string echo = shown( [&] { computer.Action( 14, true ); } );

    EXPECT_EQ( echo, "" );
    ASSERT_EQ( AI::GetHeroesActionCalls().size(), 1U );
    // Compares addresses: the opponent must get this very hero, not a copy of it.
    EXPECT_EQ( AI::GetHeroesActionCalls()[0].hero, &computer );
    EXPECT_EQ( AI::GetHeroesActionCalls()[0].index, 14 );
    EXPECT_EQ( world.GetKingdom( Color::RED ).GetFunds().gold, goldBefore );
}
