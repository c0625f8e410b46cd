/*
 * Checks process-wide game state and rule values through static calls: the current track, the
 * animation counter, the save format in force, ratings and scores, scouting texts, remembered
 * player setups and pickup sounds. Settings, the world, the player table and the audio listener
 * are shared by the whole test program, so several tests put back or clear what they set.
 * Functions that draw at random are called many times and their results compared with the full
 * permitted range or set. The rating fixture sets up a map and a difficulty, and each case then
 * sets the calendar before it reads a score.
 */
#include "game.h"

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "agg_async.h"
#include "army.h"
#include "color.h"
#include "m82.h"
#include "maps_fileinfo.h"
#include "mus.h"
#include "players.h"
#include "race.h"
#include "settings.h"
#include "tools.h"
#include "world.h"

TEST( Game, CurrentMusicStartsAsNoneAndIsSharedBetweenThreads )
{
    // This holds while no earlier test in the same process has left a track set, which is why the
    // test ends by putting UNKNOWN back.
    EXPECT_EQ( Game::CurrentMusic(), MUS::UNKNOWN );

    Game::SetCurrentMusic( MUS::MAIN_MENU );
    EXPECT_EQ( Game::CurrentMusic(), MUS::MAIN_MENU );

    // The join makes the write of the other thread visible before the next read. A value kept per
    // thread would still read MAIN_MENU here.
    std::thread sound( [] { Game::SetCurrentMusic( MUS::BATTLE_2 ); } );
    sound.join();
    EXPECT_EQ( Game::CurrentMusic(), MUS::BATTLE_2 );

    Game::SetCurrentMusic( MUS::UNKNOWN );
}

TEST( Game, MapsAnimationFrameIsOneCounterThatWraps )
{
    uint32_t & frame = Game::MapsAnimationFrame();
    // Equal addresses prove that callers share one object, so an increment through one call is
    // seen through a reference taken earlier.
    EXPECT_EQ( &frame, &Game::MapsAnimationFrame() );

    const uint32_t saved = frame;
    // Unsigned overflow is well defined: 4294967295 plus one is 0. The counter therefore needs no
    // reset, and code that uses it must accept the jump back to 0.
    frame = UINT32_MAX;
    ++Game::MapsAnimationFrame();
    EXPECT_EQ( Game::MapsAnimationFrame(), 0u );
    frame = saved;
}

TEST( Game, LoadVersionIsTheCurrentFormatUnlessAFileIsBeingRead )
{
    // The number is written out on purpose beside SAVE_FORMAT_VERSION, which is set further down
    // and must read back as 9803. Raising the constant makes this test fail until the literal
    // follows.
    EXPECT_EQ( Game::GetLoadVersion(), 9803 );
    Game::SetLoadVersion( 9600 );
    EXPECT_EQ( Game::GetLoadVersion(), 9600 );
    Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );
    EXPECT_EQ( Game::GetLoadVersion(), 9803 );
}

namespace {
    // Sets the map's difficulty and width and the difficulty in force; restores the settings afterwards.
    class GameRatingFixture : public ::testing::Test
    {
    protected:
        // The values are read before a test body runs, so the destructor can put back what was in
        // force even when an assertion ends the body early.
        GameRatingFixture()
            : _savedInfo( Settings::Get().CurrentFileInfo() ), _savedType( Settings::Get().GameType() ),
              _savedDifficulty( Settings::Get().GameDifficulty() )
        {}

        ~GameRatingFixture() override
        {
            Settings & conf = Settings::Get();
            conf.SetCurrentFileInfo( _savedInfo );
            conf.SetGameType( _savedType );
            conf.SetGameDifficulty( _savedDifficulty );
            world.Reset();
        }

        // The current file info is copied and three fields are replaced, so its other fields keep
        // their values. Maps are square here, since the height takes the width.
        static void setGame( const int type, const uint8_t mapDifficulty, const uint16_t width, const int chosenDifficulty )
        {
            Settings & conf = Settings::Get();
            Maps::FileInfo info = conf.CurrentFileInfo();
            info.difficulty = mapDifficulty;
            info.width = width;
            info.height = width;
            conf.SetCurrentFileInfo( info );
            conf.SetGameType( type );
            Game::saveDifficulty( chosenDifficulty );
        }

    private:
        Maps::FileInfo _savedInfo;
        int _savedType;
        int _savedDifficulty;
    };
} // namespace

TEST_F( GameRatingFixture, RatingAndScore )
{
    // The first five fields are input and the last three are the expected difficulty, rating and
    // score. The chosen difficulty differs from the map's in the first three cases, which shows
    // which of the two counts.
    struct Case
    {
        int type;
        uint8_t mapDifficulty;
        uint16_t width;
        int chosen;
        uint32_t day;
        int difficulty;
        int rating;
        int score;
    };
    // The expected scores fit rating * (200 - day part) / 100, cut to a whole number: 140 * 199 /
    // 100 gives 278 on day 1. Wider maps count days more slowly, so day 100 at width 144 scores
    // 140 just as day 60 does at width 72. Width 50 loses nothing even after 5000 days.
    const Case cases[] = {
        // A campaign plays at its map's difficulty.
        { Settings::TYPE_CAMPAIGN, 3, 72, 0, 1, 3, 200, 398 },
        { Settings::TYPE_STANDARD, 0, 72, 4, 1, 4, 140, 278 },
        { Settings::TYPE_STANDARD, 4, 72, 1, 1, 1, 160, 318 },
        { Settings::TYPE_STANDARD, 1, 72, 1, 50, 1, 100, 150 },
        { Settings::TYPE_STANDARD, 1, 36, 1, 700, 1, 100, 20 },
        { Settings::TYPE_STANDARD, 1, 50, 1, 5000, 1, 100, 200 },
        // The pieces of the day score meet at their ends.
        { Settings::TYPE_STANDARD, 1, 72, 1, 120, 1, 100, 110 },
        { Settings::TYPE_STANDARD, 1, 72, 1, 360, 1, 100, 50 },
        { Settings::TYPE_STANDARD, 1, 72, 1, 60, 1, 100, 140 },
        { Settings::TYPE_STANDARD, 1, 72, 1, 600, 1, 100, 20 },
        { Settings::TYPE_STANDARD, 1, 144, 1, 100, 1, 100, 140 },
        { Settings::TYPE_STANDARD, 1, 108, 1, 450, 1, 100, 50 },
    };
    for ( const Case & c : cases ) {
        setGame( c.type, c.mapDifficulty, c.width, c.chosen );
        // The score depends on the day, so the calendar has to be set before it is read. Every
        // case sets it again, because the world keeps the day of the case before.
        world.SetCalendar( c.day, 0, 0 );
        EXPECT_EQ( Game::getDifficulty(), c.difficulty ) << c.day;
        EXPECT_EQ( Game::GetRating(), c.rating ) << c.day;
        EXPECT_EQ( Game::GetGameOverScores(), c.score ) << c.day;
    }
}

TEST( Game, RuleValuesAndTroopSizeTexts )
{
    // The index is the raw kind number, so the order of the values is part of the check. The last
    // kind, 6, gives a distance of 0.
    const int distances[] = { 4, 5, 4, 1, 20, 9, 0 };
    for ( uint32_t kind = 0; kind < 7; ++kind ) {
        EXPECT_EQ( Game::GetViewDistance( kind ), distances[kind] ) << kind;
    }
    EXPECT_EQ( Game::GetLostTownDays(), 7 );
    EXPECT_EQ( Game::GetWhirlpoolPercent(), 50 );

    EXPECT_EQ( Game::CountThievesGuild( 5000, 1 ), "???" );
    EXPECT_EQ( Game::CountThievesGuild( 5000, 2 ), Army::SizeString( 5000 ) );
    // At this level the spread is 15 percent, which is less than half a unit for a count of 3, so
    // both ends round to 3 and one number is printed instead of a range.
    EXPECT_EQ( Game::CountScoute( 3, 2 ), "3" );
    EXPECT_EQ( Game::CountScoute( 0, 1 ), "0" );
    EXPECT_EQ( Game::CountScoute( 2500, 3, true ), GetStringShort( 2500 ) );
    EXPECT_EQ( Game::CountScoute( 2500, 3 ), "2500" );
    EXPECT_EQ( Game::CountScoute( 7, 0 ), Army::SizeString( 7 ) );
    for ( int i = 0; i < 50; ++i ) {
        // Either 85 and 101..115, or 85..100 and 115: the true count always lies inside.
        const std::string range = Game::CountScoute( 100, 2 );
        const size_t dash = range.find( '-' );
        // Without this stop a text with no dash would go on to be parsed: npos + 1 wraps to 0, and
        // the whole text would be taken as the upper end.
        ASSERT_NE( dash, std::string::npos ) << range;
        const int low = std::stoi( range.substr( 0, dash ) );
        const int high = std::stoi( range.substr( dash + 1 ) );
        EXPECT_TRUE( ( low == 85 && high > 100 && high <= 115 ) || ( low >= 85 && low <= 100 && high == 115 ) ) << range;
    }

    Game::SetLastSavename( "/saves/a.sav" );
    EXPECT_EQ( Game::GetLastSavename(), "/saves/a.sav" );
    Game::SetLastSavename( "" );
    EXPECT_TRUE( Game::UpdateSoundsOnFocusUpdate() );
}

TEST( Game, PlayerSetupComesBackOnlyForTheSameMapAndHumans )
{
    Players players;
    players.Init( Color::BLUE | Color::RED );
    Players::Get( Color::BLUE )->SetControl( CONTROL_HUMAN );
    Players::Get( Color::BLUE )->SetRace( Race::WARLOCK );
    Players::Get( Color::BLUE )->SetName( "Ada" );
    Players::Get( Color::RED )->SetControl( CONTROL_AI );
    Game::SavePlayers( "one.mp2", players );

    // A second Init brings the players back to their defaults, so a later "Ada" can come from
    // LoadPlayers alone.
    players.Init( Color::BLUE | Color::RED );
    Players::Get( Color::BLUE )->SetControl( CONTROL_HUMAN );
    Players::Get( Color::RED )->SetControl( CONTROL_AI );
    Game::LoadPlayers( "two.mp2", players );
    EXPECT_NE( Players::Get( Color::BLUE )->GetName(), "Ada" );

    // Blue and red are now both human, while the saved setup has one human. The map name matches,
    // so the differing count is what makes the load refuse.
    Players::Get( Color::RED )->SetControl( CONTROL_HUMAN );
    Game::LoadPlayers( "one.mp2", players );
    EXPECT_NE( Players::Get( Color::BLUE )->GetName(), "Ada" ) << "another number of human players";

    Players::Get( Color::RED )->SetControl( CONTROL_AI );
    Game::LoadPlayers( "one.mp2", players );
    EXPECT_EQ( Players::Get( Color::BLUE )->GetName(), "Ada" );
    EXPECT_EQ( Players::Get( Color::BLUE )->GetRace(), Race::WARLOCK );
    EXPECT_EQ( Players::Get( Color::RED )->GetControl(), CONTROL_AI );
    players.clear();
}

namespace {
    // The two numbers of a range text, or one number twice.
    std::pair<uint64_t, uint64_t> scoutedRange( const std::string & text )
    {
        // Both ends are parsed as 64-bit numbers because a range may pass the 32-bit limit, as
        // 5583457484 does. A text without a dash means that both ends came out equal, so "1" gives
        // the pair 1 and 1.
        const size_t dash = text.find( '-' );
        if ( dash == std::string::npos ) {
            return { std::stoull( text ), std::stoull( text ) };
        }
        return { std::stoull( text.substr( 0, dash ) ), std::stoull( text.substr( dash + 1 ) ) };
    }
} // namespace

TEST( Game, ScoutedRangesHoldTheCountForAnyCount )
{
    struct Case
    {
        uint32_t count;
        int level;
        uint64_t low;
        uint64_t high;
    };
    constexpr uint32_t largest = std::numeric_limits<uint32_t>::max();
    // The ends are the count times 0.7 and 1.3 at level 1, or 0.85 and 1.15 at level 2, rounded to
    // the nearest whole number. For 4294967295 at level 1 the upper end is 5583457483.5, which
    // becomes 5583457484.
    const Case cases[] = {
        { 100, 1, 70, 130 },
        { 100, 2, 85, 115 },
        { 1, 1, 1, 1 },
        // Near the top of the type the range reaches past it.
        { largest, 1, 3006477107ULL, 5583457484ULL },
        { largest, 2, 3650722201ULL, 4939212389ULL },
    };
    for ( const Case & c : cases ) {
        for ( int draw = 0; draw < 200; ++draw ) {
            const std::string text = Game::CountScoute( c.count, c.level );
            const auto range = scoutedRange( text );
            // One end is always an end of the spread, the other anywhere up to the count.
            ASSERT_TRUE( ( range.first == c.low && range.second >= c.count && range.second <= c.high ) ||
                         ( range.first >= c.low && range.first <= c.count && range.second == c.high ) )
                << c.count << " at level " << c.level << ": " << text;
        }
    }

    // The short form of the exact count never turns negative.
    EXPECT_EQ( Game::CountScoute( 3000000000U, 3, true ), "3000M" );
    // This is the largest value a signed 32-bit int holds. The 3000000000 checked just above would
    // turn into -1294967296 if it went through such an int.
    EXPECT_EQ( Game::CountScoute( 2147483647U, 3, true ), GetStringShort( 2147483647 ) );
    EXPECT_EQ( Game::CountScoute( largest, 3 ), "4294967295" );
}

TEST( Game, PlayerSetupIsRestoredWholeOrNotAtAll )
{
    Players players;
    players.Init( Color::GREEN | Color::YELLOW | Color::PURPLE );
    Players::Get( Color::GREEN )->SetControl( CONTROL_HUMAN );
    Players::Get( Color::GREEN )->SetFriends( Color::GREEN | Color::PURPLE );
    Players::Get( Color::YELLOW )->SetControl( CONTROL_AI );
    Players::Get( Color::YELLOW )->SetRace( Race::NECROMANCER );
    Players::Get( Color::YELLOW )->SetName( "Yolanda" );
    Players::Get( Color::PURPLE )->SetControl( CONTROL_HUMAN_OR_AI );
    Game::SavePlayers( "three.mp2", players );

    // The same map with another number of players is another setup.
    players.Init( Color::GREEN | Color::YELLOW );
    // One human, as in the saved setup, so the number of players is the difference that must stop
    // the load. Yellow keeping its default name shows that nothing was restored in part.
    Players::Get( Color::GREEN )->SetControl( CONTROL_HUMAN );
    Game::LoadPlayers( "three.mp2", players );
    EXPECT_EQ( players.getVector().size(), 2U );
    EXPECT_EQ( Players::Get( Color::YELLOW )->GetName(), Players::Get( Color::YELLOW )->GetDefaultName() );

    // A player that may be either is not counted as human.
    players.Init( Color::GREEN | Color::YELLOW | Color::PURPLE );
    for ( const auto & player : players.getVector() ) {
        player->SetControl( CONTROL_HUMAN_OR_AI );
    }
    // Green is now the one human, which matches the saved setup although purple was saved as
    // CONTROL_HUMAN_OR_AI. Counting such players as human would give three here against two in the
    // save.
    Players::Get( Color::GREEN )->SetControl( CONTROL_HUMAN );
    Game::LoadPlayers( "three.mp2", players );
    ASSERT_EQ( players.getVector().size(), 3U );
    EXPECT_EQ( Players::Get( Color::GREEN )->GetFriends(), Color::GREEN | Color::PURPLE );
    EXPECT_EQ( Players::Get( Color::YELLOW )->GetControl(), CONTROL_AI );
    EXPECT_EQ( Players::Get( Color::YELLOW )->GetRace(), Race::NECROMANCER );
    EXPECT_EQ( Players::Get( Color::YELLOW )->GetName(), "Yolanda" );
    EXPECT_EQ( Players::Get( Color::PURPLE )->GetControl(), CONTROL_HUMAN_OR_AI );
    // The list and the per-colour table agree.
    for ( const auto & player : players.getVector() ) {
        // Comparing addresses and not values shows that the load left the table pointing at the
        // very players the list owns.
        EXPECT_EQ( Players::Get( player->GetColor() ), player.get() );
    }
    players.clear();
}

TEST( Game, PickupSoundIsAnyOfTheSeven )
{
    std::set<int> heard;
    size_t requests = 0;
    // The listener holds references to two locals, so it has to be removed before the test
    // returns. Otherwise a later sound request would write to variables that are gone.
    AGG::SetAudioRequestListener( [&heard, &requests]( const AGG::AudioRequest & request ) {
        ++requests;
        EXPECT_FALSE( request.music );
        heard.insert( request.id );
    } );
    // With seven equally likely sounds, the chance that 400 draws miss one of them is about 1 in
    // 10 to the 26th, so the random choice does not make the test unsteady.
    for ( int i = 0; i < 400; ++i ) {
        Game::PlayPickupSound();
    }
    AGG::SetAudioRequestListener( nullptr );
    EXPECT_EQ( requests, 400U );
    // Comparing whole sets fails both for a sound that was not heard and for an id outside the
    // seven.
    EXPECT_EQ( heard, ( std::set<int>{ M82::PICKUP01, 202, 203, 204, 205, 206, M82::PICKUP07 } ) );
}
