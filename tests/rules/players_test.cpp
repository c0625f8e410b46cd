/*
 * Checks the players of a game: control, race, friends and names, the lookups by colour, the start
 * of a game and the saved record. The list lives in the one Settings object and static calls such
 * as Players::Get() search it by colour, so a typical test fills it with Init(), changes a player
 * and reads the outcome through those calls. The fixture empties that shared list before and after
 * each of its tests. Record tests pass bytes through written() and readInto(), which must agree on
 * the byte order. The last test saves and loads a Focus through a resolver that is also set
 * program-wide.
 */
#include "players.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "color.h"
#include "kit_files.h"
#include "kit_mo.h"
#include "kit_save_records.h"
#include "maps_fileinfo.h"
#include "race.h"
#include "rand.h"
#include "serialize.h"
#include "settings.h"
#include "translations.h"
#include "world.h"

namespace {
    // The players live in the settings for the whole test program: every test starts from none, in the main menu,
    // and leaves none behind.
    class PlayersTest : public testing::Test
    {
    protected:
        // Tests outside this fixture run in the same program, so the constructor cannot count on a
        // clean start and resets as the destructor does.
        PlayersTest() { reset(); }
        ~PlayersTest() override { reset(); }

        // This is a reference into Settings, not a copy; the static lookups would not see changes
        // made to a copy.
        static Players & players() { return Settings::Get().GetPlayers(); }

        // Fills only the three colour masks that decide the seats: which colours play, and which
        // of them a human or a computer may take.
        static Maps::FileInfo header( const uint8_t kingdoms, const uint8_t humans, const uint8_t computers )
        {
            Maps::FileInfo info;
            info.kingdomColors = kingdoms;
            info.colorsAvailableForHumans = humans;
            info.colorsAvailableForComp = computers;
            return info;
        }

    private:
        static void reset()
        {
            // The game type influences how Init() hands out the seats, as the hot-seat test shows,
            // so a type left behind would change the results of the next test.
            Settings::Get().SetGameType( Settings::TYPE_MENU );
            players().clear();
        }
    };

    // Derives from ColorBase to make _color readable, since the tests have to see what is stored
    // after a colour is refused.
    class Owned : public ColorBase
    {
    public:
        using ColorBase::ColorBase;
        int color() const { return _color; }
    };

    std::vector<uint8_t> written( const Players & players )
    {
        StreamBuf stream;
        stream.setbigendian( true );
        stream << players;
        const uint8_t * data = stream.data();
        // Pointers cannot be elements of this vector, so the braces pick the range constructor.
        // The bytes are copied out before the local stream, which owns them, is destroyed.
        return { data, data + stream.size() };
    }

    // Reads a record into the settings' players; true when the stream took it without failing.
    bool readInto( Players & players, const std::vector<uint8_t> & bytes )
    {
        StreamBuf stream( bytes );
        // Must match written(), and must come before the first read; otherwise the multi-byte
        // numbers would be read with their bytes reversed.
        stream.setbigendian( true );
        stream >> players;
        return !stream.fail();
    }
} // namespace

TEST_F( PlayersTest, AThingKeepsOnlySingleColoursAndIsItsOwnFriend )
{
    Owned thing( 16 );
    EXPECT_EQ( thing.color(), 16 );
    // 6 is 2 | 4, two colours at once. The thing then has no colour at all; it does not keep the
    // 16 it had.
    thing.SetColor( 6 );
    EXPECT_EQ( thing.color(), 0 );
    thing.SetColor( Color::RED );
    EXPECT_EQ( thing.color(), Color::RED );

    // No player of red exists here: only its own colour is a friend.
    EXPECT_TRUE( thing.isFriends( Color::RED ) );
    EXPECT_FALSE( thing.isFriends( Color::BLUE ) );
    EXPECT_FALSE( thing.isFriends( 64 ) );

    const Owned neutral( 0 );
    // Equal colours are not enough for 0: otherwise all neutral things would count as allies of
    // one another.
    EXPECT_FALSE( neutral.isFriends( 0 ) );
    EXPECT_FALSE( neutral.isFriends( 64 ) );
}

TEST_F( PlayersTest, AlliesOfAThingComeFromItsColoursPlayer )
{
    players().Init( Color::RED | Color::BLUE | Color::GREEN );
    Players::Get( Color::RED )->SetFriends( Color::RED | Color::BLUE );

    const Owned thing( Color::RED );
    EXPECT_TRUE( thing.isFriends( Color::BLUE ) );
    // One shared bit is enough. Red's friends are Red and Blue, so Blue | Green matches through
    // Blue, while Green alone shares nothing.
    EXPECT_TRUE( thing.isFriends( Color::BLUE | Color::GREEN ) );
    EXPECT_FALSE( thing.isFriends( Color::GREEN ) );
    EXPECT_TRUE( Players::isFriends( Color::RED, Color::BLUE ) );
    // Purple has no player here and hence no friends mask, so even a question about all colours is
    // answered with false.
    EXPECT_FALSE( Players::isFriends( Color::PURPLE, Color::ALL ) );
}

TEST( Control, TestsTheBitsOfTheControlValue )
{
    struct Case
    {
        int control;
        bool human;
        bool ai;
        bool remote;
    };
    // Bit 1 stands for human, 2 for remote and 4 for computer. 5 is 1 | 4 and so both human and
    // computer, which makes the questions independent of each other. Local merely means that bit 2
    // is absent, so 0 is local too.
    const Case cases[] = { { 0, false, false, false },
                           { 1, true, false, false },
                           { 2, false, false, true },
                           { 4, false, true, false },
                           { 5, true, true, false } };
    for ( const Case & c : cases ) {
        Player player( Color::BLUE );
        player.SetControl( c.control );
        EXPECT_EQ( player.isControlHuman(), c.human ) << c.control;
        EXPECT_EQ( player.isControlAI(), c.ai ) << c.control;
        EXPECT_EQ( player.isControlRemote(), c.remote ) << c.control;
        EXPECT_EQ( player.isControlLocal(), !c.remote ) << c.control;
    }
}

TEST( Player, StartsAsItsOwnFriendWithANewIdAndAPersonality )
{
    const Player first( Color::GREEN );
    const Player second( Color::GREEN );
    EXPECT_EQ( first.GetColor(), Color::GREEN );
    EXPECT_EQ( first.GetFriends(), Color::GREEN );
    EXPECT_EQ( first.GetControl(), CONTROL_NONE );
    EXPECT_EQ( first.GetRace(), Race::NONE );
    EXPECT_FALSE( first.isPlay() );
    EXPECT_EQ( first.GetFocus().GetType(), Focus::NONE );
    // This holds only while nothing that takes an id is created between the two players above.
    EXPECT_EQ( second.GetID(), first.GetID() + 1 );

    // The personality is drawn at random when a player is built, so the test can ask only whether
    // it is one of the three.
    const std::set<std::string> personalities = { "Warrior", "Builder", "Explorer" };
    EXPECT_EQ( personalities.count( first.GetPersonalityString() ), 1u ) << first.GetPersonalityString();
}

TEST( Player, ANameEqualToTheColourFollowsTheLanguage )
{
    Player player( Color::BLUE );
    EXPECT_EQ( player.GetName(), "Blue" );
    player.SetName( "Sir Knight" );
    EXPECT_EQ( player.GetName(), "Sir Knight" );
    // Naming a player after its colour must not freeze the English word: once the catalogue below
    // is bound, the same player has to answer Blau.
    player.SetName( "Blue" );
    EXPECT_EQ( player.GetName(), "Blue" );

    kit::RawMo catalogue;
    catalogue.pairs = { { "Blue", "Blau" } };
    const kit::TempDir folder;
    const std::string path = folder.file( "de.mo" );
    ASSERT_TRUE( kit::writeFile( path, catalogue.build() ) );
    ASSERT_TRUE( Translation::bindDomain( "de", path.c_str() ) );

    EXPECT_EQ( player.GetName(), "Blau" );
    EXPECT_EQ( player.GetDefaultName(), "Blau" );

    // The bound catalogue belongs to the whole program, so it is dropped here; later tests compare
    // with English colour names.
    Translation::reset();
}

TEST_F( PlayersTest, InitBuildsOneDefaultPlayerPerColourInColourOrder )
{
    // 64 lies above the six colours and is dropped without a player, so four bits give three
    // players.
    players().Init( Color::PURPLE | Color::BLUE | Color::YELLOW | 64 );

    const auto & list = players().getVector();
    ASSERT_EQ( list.size(), 3u );
    EXPECT_EQ( list[0]->GetColor(), Color::BLUE );
    EXPECT_EQ( list[1]->GetColor(), Color::YELLOW );
    EXPECT_EQ( list[2]->GetColor(), Color::PURPLE );
    for ( const auto & player : list ) {
        // The list and the lookup must lead to the same object. The list owns it; Get() only lends
        // the pointer.
        EXPECT_EQ( Players::Get( player->GetColor() ), player.get() );
    }
    EXPECT_EQ( Players::Get( Color::RED ), nullptr );
    EXPECT_EQ( Players::Get( 0 ), nullptr );
    EXPECT_EQ( Players::Get( 64 ), nullptr );

    players().clear();
    EXPECT_TRUE( players().getVector().empty() );
    // clear() has to empty the lookup together with the list, or Get() would hand out a pointer to
    // a destroyed player.
    EXPECT_EQ( Players::Get( Color::BLUE ), nullptr );
}

TEST_F( PlayersTest, ThreeOpenColoursGiveTheFirstToTheHumanAndTheRestToTheComputerAtTheStart )
{
    // Green is open to the computer alone, while Blue, Red and Purple are open to both sides. That
    // makes three open seats, of which the first in colour order becomes the human's.
    Maps::FileInfo info =
        header( Color::BLUE | Color::GREEN | Color::RED | Color::PURPLE, Color::BLUE | Color::RED | Color::PURPLE, Color::ALL );
    // Both tables have one entry per colour in colour order, so the two zeros belong to Yellow and
    // Orange, which do not play on this map.
    info.races = { Race::RANDOM, Race::KNIGHT, Race::RANDOM, 0, 0, Race::RANDOM };
    info.unions = { Color::BLUE | Color::RED, Color::GREEN, Color::RED | Color::BLUE, Color::YELLOW, Color::ORANGE, Color::PURPLE };

    Settings::Get().SetPreferablyCountPlayers( 3 );
    // This call builds the players from the header, without an Init() here, and sets the wished
    // number of players back to 0. The 3 set before it does not outlive the call.
    Settings::Get().SetCurrentFileInfo( info );
    EXPECT_EQ( Settings::Get().PreferablyCountPlayers(), 0 );

    const Players & list = players();
    ASSERT_EQ( list.getVector().size(), 4u );
    EXPECT_EQ( Players::GetPlayerControl( Color::BLUE ), CONTROL_HUMAN );
    EXPECT_EQ( Players::GetPlayerControl( Color::GREEN ), CONTROL_AI );
    EXPECT_EQ( Players::GetPlayerControl( Color::RED ), CONTROL_HUMAN_OR_AI );
    EXPECT_EQ( Players::GetPlayerControl( Color::PURPLE ), CONTROL_HUMAN_OR_AI );
    EXPECT_EQ( Players::GetPlayerFriends( Color::BLUE ), Color::BLUE | Color::RED );
    EXPECT_EQ( Players::GetPlayerFriends( Color::GREEN ), Color::GREEN );
    EXPECT_EQ( Players::GetPlayerRace( Color::GREEN ), Race::KNIGHT );
    EXPECT_EQ( Players::GetPlayerRace( Color::RED ), Race::RANDOM );
    // With false a player counts if its control contains the computer bit, so the open seats Red
    // and Purple are included. With true the control must be exactly CONTROL_AI, which leaves
    // Green.
    EXPECT_EQ( list.GetColors( CONTROL_AI, false ), Color::GREEN | Color::RED | Color::PURPLE );
    EXPECT_EQ( list.GetColors( CONTROL_AI, true ), Color::GREEN );
    EXPECT_EQ( list.GetColors(), Color::BLUE | Color::GREEN | Color::RED | Color::PURPLE );
    // An open seat is not yet a human one.
    EXPECT_EQ( Players::HumanColors(), Color::BLUE );

    // The start settles what was still open: shared seats go to the computer, random races are
    // replaced by drawn ones and all players are put into play.
    players().SetStartGame();

    EXPECT_EQ( Players::GetPlayerControl( Color::BLUE ), CONTROL_HUMAN );
    EXPECT_EQ( Players::GetPlayerControl( Color::RED ), CONTROL_AI );
    EXPECT_EQ( Players::GetPlayerControl( Color::PURPLE ), CONTROL_AI );
    EXPECT_EQ( list.GetActualColors(), list.GetColors() );
    EXPECT_EQ( list.getCurrentColor(), 0 );

    std::set<int> races;
    for ( const auto & player : list.getVector() ) {
        races.insert( player->GetRace() );
    }
    // Green keeps its Knight and three races are drawn; four different values for four players
    // show that none was given twice.
    EXPECT_EQ( races.size(), 4u ) << list.String();
    EXPECT_EQ( races.count( Race::RANDOM ), 0u );
    for ( const int race : races ) {
        // A real race is a single bit. Count() rules out none and mixtures, and the upper bound
        // rules out single bits above the last race.
        EXPECT_EQ( Color::Count( race ), 1 ) << race;
        EXPECT_LE( race, Race::NECROMANCER ) << race;
    }
}

TEST_F( PlayersTest, HumanOnlyColoursAreHumansInHotSeatAndOpenSeatsOtherwise )
{
    struct Case
    {
        int gameType;
        int blue;
        int green;
        int red;
    };
    // Blue and Green are open to humans only, Red to the computer only. In hot seat both become
    // human players; in a standard game just the first does, and Green stays an open seat although
    // no computer may take it by the header.
    const Case cases[] = {
        { Settings::TYPE_HOTSEAT, CONTROL_HUMAN, CONTROL_HUMAN, CONTROL_AI },
        { Settings::TYPE_STANDARD, CONTROL_HUMAN, CONTROL_HUMAN_OR_AI, CONTROL_AI },
    };
    for ( const Case & c : cases ) {
        Settings::Get().SetGameType( c.gameType );
        players().Init( header( Color::BLUE | Color::GREEN | Color::RED, Color::BLUE | Color::GREEN, Color::RED ) );
        EXPECT_EQ( Players::GetPlayerControl( Color::BLUE ), c.blue ) << c.gameType;
        EXPECT_EQ( Players::GetPlayerControl( Color::GREEN ), c.green ) << c.gameType;
        EXPECT_EQ( Players::GetPlayerControl( Color::RED ), c.red ) << c.gameType;
    }
}

TEST_F( PlayersTest, AHeaderWithoutColoursKeepsThePlayers )
{
    players().Init( Color::ORANGE );
    // The address is kept, not just the colour: a header without kingdoms has to leave the very
    // same object in place, and an equal player built anew would fail.
    const Player * orange = Players::Get( Color::ORANGE );

    players().Init( header( 0, Color::ALL, Color::ALL ) );

    ASSERT_EQ( players().getVector().size(), 1u );
    EXPECT_EQ( players().getVector()[0].get(), orange );
    EXPECT_EQ( Players::Get( Color::ORANGE ), orange );
}

TEST_F( PlayersTest, RandomRacesTakeTheRacesNobodyHas )
{
    // Four races taken out of six leave exactly Barbarian and Sorceress for the two random
    // players.
    const int taken[] = { Race::KNIGHT, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER };
    for ( int round = 0; round < 50; ++round ) {
        players().Init( Color::ALL );
        const auto & list = players().getVector();
        for ( size_t i = 0; i < 4; ++i ) {
            list[i]->SetRace( taken[i] );
        }
        list[4]->SetRace( Race::RANDOM );
        list[5]->SetRace( Race::RANDOM );

        players().SetStartGame();

        // Which of the two gets which race is open, so they are compared as a set; a repeated race
        // would leave one element and fail. The 50 rounds keep a wrong draw from passing by luck.
        const std::set<int> drawn = { list[4]->GetRace(), list[5]->GetRace() };
        ASSERT_EQ( drawn, ( std::set<int>{ Race::BARBARIAN, Race::SORCERESS } ) ) << players().String();
    }
}

TEST_F( PlayersTest, RandomRacesRepeatOnlyWhenEveryRaceIsTaken )
{
    players().Init( Color::ALL );
    const auto & list = players().getVector();
    const int races[] = { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::RANDOM };
    for ( size_t i = 0; i < list.size(); ++i ) {
        list[i]->SetRace( races[i] );
    }
    // The first player gives up the Knight for the Necromancer. The Knight is then the one race
    // without an owner, so the draw has a single right answer.
    list[0]->SetRace( Race::NECROMANCER );
    list[5]->SetRace( Race::RANDOM );

    // Six players, five races taken, one random: the sixth race is the only one left.
    players().SetStartGame();
    EXPECT_EQ( list[5]->GetRace(), Race::KNIGHT );

    // With all six taken a random player still gets one of the six.
    list[5]->SetRace( Race::RANDOM );
    list[0]->SetRace( Race::KNIGHT );
    players().SetStartGame();
    const int race = list[5]->GetRace();
    EXPECT_EQ( Color::Count( race ), 1 ) << race;
    EXPECT_NE( race, Race::RANDOM );
}

TEST_F( PlayersTest, HumanColoursAreCachedOnceFound )
{
    players().Init( Color::BLUE | Color::RED );
    Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN_OR_AI );
    Players::SetPlayerControl( Color::RED, CONTROL_AI );

    // Nothing found is worked out again on every call.
    EXPECT_EQ( Players::HumanColors(), 0 );
    // The 0 just returned was not kept as an answer, so this change shows at the next call.
    Players::SetPlayerControl( Color::RED, CONTROL_HUMAN );
    EXPECT_EQ( Players::HumanColors(), Color::RED );

    // Once found it stays until the players change as a whole.
    Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN );
    EXPECT_EQ( Players::HumanColors(), Color::RED );
    // SetPlayerControl() leaves the remembered mask alone, which is why Blue was still absent;
    // SetStartGame() drops it. Code that changes one control during a game cannot expect
    // HumanColors() to follow.
    players().SetStartGame();
    EXPECT_EQ( Players::HumanColors(), Color::BLUE | Color::RED );
}

TEST_F( PlayersTest, FriendColorsShowTheCurrentHumansAllies )
{
    players().Init( Color::BLUE | Color::GREEN | Color::RED );
    Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN );
    Players::SetPlayerControl( Color::GREEN, CONTROL_AI );
    Players::SetPlayerControl( Color::RED, CONTROL_HUMAN );
    // Only Blue gets an ally. Red still has itself as its sole friend from Init(), which is why
    // its row below expects Red alone.
    Players::Get( Color::BLUE )->SetFriends( Color::BLUE | Color::GREEN );

    struct Case
    {
        int current;
        int friends;
    };
    const Case cases[] = {
        { Color::BLUE, Color::BLUE | Color::GREEN },
        { Color::RED, Color::RED },
        // A computer in turn: the screen shows what the humans see.
        { Color::GREEN, Color::BLUE | Color::RED },
        { 0, Color::BLUE | Color::RED },
        // Between turns the mask has every bit, but there is no player of it.
        { -1, 0 },
    };
    for ( const Case & c : cases ) {
        players().setCurrentColor( c.current );
        EXPECT_EQ( Players::FriendColors(), c.friends ) << c.current;
    }

    players().setCurrentColor( -1 );
    // Neither -1 nor 0 belongs to a player, so GetCurrent() can be null between turns and has to
    // be tested before use.
    EXPECT_EQ( players().GetCurrent(), nullptr );
    players().setCurrentColor( 0 );
    EXPECT_EQ( players().GetCurrent(), nullptr );
    players().setCurrentColor( Color::RED );
    EXPECT_EQ( players().GetCurrent(), Players::Get( Color::RED ) );
}

TEST_F( PlayersTest, QueriesOfAColourWithoutAPlayerGiveNothing )
{
    players().Init( Color::BLUE );
    // Here are a colour without a player, no colour, two colours, bits above the six and all bits.
    // The setters in the loop must ignore each of them. -1 includes Blue's bit, so a setter that
    // worked by mask would change Blue, which the checks after the loop would show.
    for ( const int color : { static_cast<int>( Color::RED ), 0, 3, 64, 128, -1 } ) {
        EXPECT_EQ( Players::GetPlayerFriends( color ), 0 ) << color;
        EXPECT_EQ( Players::GetPlayerControl( color ), CONTROL_NONE ) << color;
        EXPECT_EQ( Players::GetPlayerRace( color ), Race::NONE ) << color;
        EXPECT_FALSE( Players::GetPlayerInGame( color ) ) << color;
        Players::SetPlayerRace( color, Race::WIZARD );
        Players::SetPlayerControl( color, CONTROL_HUMAN );
        Players::SetPlayerInGame( color, true );
    }
    EXPECT_EQ( Players::GetPlayerRace( Color::BLUE ), Race::NONE );
    EXPECT_EQ( Players::GetPlayerControl( Color::BLUE ), CONTROL_NONE );

    Players::SetPlayerInGame( Color::BLUE, true );
    EXPECT_TRUE( Players::GetPlayerInGame( Color::BLUE ) );
    // The actual colours are those of players in play, so the same list gives Blue or 0 depending
    // on that flag alone.
    EXPECT_EQ( players().GetActualColors(), Color::BLUE );
    Players::SetPlayerInGame( Color::BLUE, false );
    EXPECT_EQ( players().GetActualColors(), 0 );
}

TEST_F( PlayersTest, LogLineNamesColourRaceAndControl )
{
    players().Init( Color::BLUE | Color::GREEN | Color::RED | Color::YELLOW | Color::ORANGE );
    const int controls[] = { CONTROL_HUMAN, CONTROL_REMOTE, CONTROL_AI, CONTROL_HUMAN_OR_AI, CONTROL_NONE };
    for ( size_t i = 0; i < std::size( controls ); ++i ) {
        players().getVector()[i]->SetControl( controls[i] );
    }
    players().getVector()[0]->SetRace( Race::KNIGHT );

    // The list is in colour order, so index 2 is the Red player and index 3 the Yellow one,
    // whatever the variables are called. Theirs are the controls with the computer bit, and only
    // such players have their personality in the line. As it is random, it is asked for, not
    // written out.
    const Player & green = *players().getVector()[2];
    const Player & red = *players().getVector()[3];
    const std::string expected = "Players: Blue(Knight, human), Green(Neutral, remote), Red(Neutral, ai, " + green.GetPersonalityString() +
                                 "), Yellow(Neutral, ai|human, " + red.GetPersonalityString() + "), Orange(Neutral, unknown), ";
    EXPECT_EQ( players().String(), expected );
}

TEST_F( PlayersTest, RecordReadsBackEveryPlayer )
{
    players().Init( Color::BLUE | Color::RED | Color::PURPLE );
    Player & blue = *Players::Get( Color::BLUE );
    blue.SetControl( CONTROL_HUMAN );
    blue.SetRace( Race::WIZARD );
    blue.SetFriends( Color::BLUE | Color::RED );
    blue.SetName( "Sir Knight" );
    blue.SetPlay( true );
    Players::Get( Color::PURPLE )->SetRace( Race::RANDOM );
    players().setCurrentColor( Color::RED );

    // Everything to compare with is taken before clear(), because blue refers to an object that
    // clear() destroys.
    const std::vector<uint8_t> bytes = written( players() );
    const uint32_t blueId = blue.GetID();
    const std::string personality = blue.GetPersonalityString();
    const std::string expectedLog = players().String();

    players().clear();
    ASSERT_TRUE( readInto( players(), bytes ) );

    ASSERT_EQ( players().getVector().size(), 3u );
    EXPECT_EQ( players().getCurrentColor(), Color::RED );
    const Player * read = Players::Get( Color::BLUE );
    ASSERT_NE( read, nullptr );
    EXPECT_EQ( read->GetID(), blueId );
    EXPECT_EQ( read->GetControl(), CONTROL_HUMAN );
    EXPECT_EQ( read->GetRace(), Race::WIZARD );
    EXPECT_EQ( read->GetFriends(), Color::BLUE | Color::RED );
    EXPECT_EQ( read->GetName(), "Sir Knight" );
    EXPECT_TRUE( read->isPlay() );
    EXPECT_EQ( read->GetPersonalityString(), personality );
    EXPECT_EQ( Players::GetPlayerRace( Color::PURPLE ), Race::RANDOM );
    EXPECT_EQ( players().String(), expectedLog );
    // Writing the players again and comparing all bytes also covers the fields that have no check
    // of their own above.
    EXPECT_EQ( written( players() ), bytes );
}

// Reading a game must leave the game exactly as the one that wrote it goes on: no new id
// for a player read and no personality drawn, whether the record is taken or refused.
TEST_F( PlayersTest, ReadingARecordTakesNoIdAndDrawsNothing )
{
    players().Init( Color::BLUE | Color::GREEN | Color::RED | Color::YELLOW );
    // Ids and personalities as the record holds them, taken back whole.
    const std::vector<uint8_t> bytes = written( players() );
    // Two bytes are missing at the very end, so the first three players read whole and the failure
    // comes in the last one, after most of the work is done.
    const std::vector<uint8_t> cutShort( bytes.begin(), bytes.end() - 2 );

    struct Case
    {
        const char * name;
        const std::vector<uint8_t> & record;
        bool taken;
    };
    for ( const Case & c : { Case{ "a whole record", bytes, true }, Case{ "a record cut short", cutShort, false } } ) {
        SCOPED_TRACE( c.name );
        // 500 is a mark: a player built in the ordinary way while reading would move the counter
        // on. The generator is seeded and copied before the read, so even a single draw would make
        // its state differ from the copy.
        GameStatic::uniq = 500;
        Rand::CurrentThreadRandomDevice().seed( 77 );
        const Rand::Generator generator = Rand::CurrentThreadRandomDevice();
        EXPECT_EQ( readInto( players(), c.record ), c.taken );
        EXPECT_EQ( GameStatic::uniq, 500u );
        EXPECT_TRUE( Rand::CurrentThreadRandomDevice() == generator );
        // This holds for both rows: the whole record puts the same players back, and the short one
        // must leave those from the row before untouched.
        EXPECT_EQ( written( players() ), bytes );
    }
}

TEST_F( PlayersTest, RecordLayoutIsTheSavedGamesOne )
{
    kit::PlayerRecord green;
    green.modes = Player::PLAYER_IN_GAME;
    green.id = 77;
    green.control = CONTROL_AI;
    green.color = Color::GREEN;
    green.race = Race::BARBARIAN;
    green.friends = Color::GREEN | Color::ORANGE;
    green.name = "Moss";
    green.personality = 2;
    kit::PlayerRecord orange = green;
    orange.color = Color::ORANGE;
    orange.id = 78;
    // An empty name in the record stands for the colour's own name: it is read as Orange and
    // written back empty.
    orange.name.clear();
    // 9 is not a known personality. It shows as "base", but the number itself is kept, as the byte
    // comparison at the end demands.
    orange.personality = 9;

    const std::vector<uint8_t> bytes = kit::playersRecord( Color::GREEN | Color::ORANGE, -1, { green, orange } );
    ASSERT_TRUE( readInto( players(), bytes ) );

    EXPECT_EQ( players().getCurrentColor(), -1 );
    const Player * read = Players::Get( Color::GREEN );
    ASSERT_NE( read, nullptr );
    EXPECT_EQ( read->GetID(), 77u );
    EXPECT_EQ( read->GetControl(), CONTROL_AI );
    EXPECT_EQ( read->GetRace(), Race::BARBARIAN );
    EXPECT_EQ( read->GetFriends(), Color::GREEN | Color::ORANGE );
    EXPECT_EQ( read->GetName(), "Moss" );
    EXPECT_TRUE( read->isPlay() );
    EXPECT_EQ( read->GetPersonalityString(), "Builder" );
    EXPECT_EQ( Players::Get( Color::ORANGE )->GetName(), "Orange" );
    EXPECT_EQ( Players::Get( Color::ORANGE )->GetPersonalityString(), "base" );
    EXPECT_EQ( written( players() ), bytes );
}

TEST_F( PlayersTest, DamagedRecordsAreRefusedAndLeaveThePlayersAsTheyWere )
{
    kit::PlayerRecord blue;
    blue.color = Color::BLUE;
    kit::PlayerRecord red = blue;
    red.color = Color::RED;
    kit::PlayerRecord named = blue;
    named.name = "far too long";

    const std::vector<uint8_t> namedBytes = kit::playersRecord( Color::BLUE, 0, { named } );
    // The name's length follows 4 bytes of colours, 4 of the current colour and six fields of 4
    // bytes. The high byte comes first, so 0xFF in its first two bytes claims at least 0xFFFF0000,
    // that is 4294901760 letters. The reader must find that out from what is left in the stream.
    std::vector<uint8_t> longName = kit::playersRecord( Color::BLUE, 0, { blue } );
    // The name's length field claims four gigabytes.
    longName[4 + 4 + 24] = 0xFF;
    longName[4 + 4 + 25] = 0xFF;

    struct Case
    {
        const char * what;
        std::vector<uint8_t> bytes;
    };
    // The undamaged record serves twice: one row is cut from it, and it is read at the end to show
    // that the others are refused for their damage and not for their form.
    const std::vector<uint8_t> sound = kit::playersRecord( Color::BLUE | Color::RED, 0, { blue, red } );
    // The rows break the rules a record has to keep: a mask within the six colours, one colour per
    // player, found in the mask and not repeated, as many players as colours, and no missing
    // bytes. In "name cut short" the length says 12 and only 3 letters follow.
    const Case cases[] = {
        { "colour bit above the six", kit::playersRecord( Color::BLUE | 64, 0, { blue, red } ) },
        { "negative colour mask", kit::playersRecord( -1, 0, { blue } ) },
        { "player of two colours", kit::playersRecord( Color::BLUE, 0, { kit::PlayerRecord{ 0, 0, 0, 3, 0, 3, "", 0, -1, 1 } } ) },
        { "player of no colour", kit::playersRecord( Color::BLUE, 0, { kit::PlayerRecord{ 0, 0, 0, 0, 0, 0, "", 0, -1, 1 } } ) },
        { "player outside the mask",
          kit::playersRecord( Color::BLUE | Color::RED, 0, { blue, kit::PlayerRecord{ 0, 0, 0, 8, 0, 8, "", 0, -1, 1 } } ) },
        { "one colour twice", kit::playersRecord( Color::BLUE | Color::RED, 0, { blue, blue } ) },
        { "fewer records than colours", kit::playersRecord( Color::BLUE | Color::RED, 0, { blue } ) },
        { "cut inside a record", std::vector<uint8_t>( sound.begin(), sound.end() - 3 ) },
        { "name longer than the record", longName },
        { "name cut short", std::vector<uint8_t>( namedBytes.begin(), namedBytes.begin() + 4 + 4 + 24 + 4 + 3 ) },
        { "no colours, cut before the current colour", { 0, 0, 0, 0, 0 } },
    };

    for ( const Case & c : cases ) {
        // The players are set up anew for each row, so that damage done by one row is not carried
        // into the next. The same object, lookup and current colour must remain, which means that
        // a record has to be checked completely before it replaces anything.
        players().Init( Color::YELLOW );
        const Player * yellow = Players::Get( Color::YELLOW );
        players().setCurrentColor( Color::YELLOW );

        EXPECT_FALSE( readInto( players(), c.bytes ) ) << c.what;
        ASSERT_EQ( players().getVector().size(), 1u ) << c.what;
        EXPECT_EQ( players().getVector()[0].get(), yellow ) << c.what;
        EXPECT_EQ( Players::Get( Color::YELLOW ), yellow ) << c.what;
        EXPECT_EQ( Players::Get( Color::BLUE ), nullptr ) << c.what;
        EXPECT_EQ( players().getCurrentColor(), Color::YELLOW ) << c.what;
    }

    // A good record replaces the list as a whole; Yellow is not merged with the new players but
    // disappears from the lookup too.
    EXPECT_TRUE( readInto( players(), sound ) );
    EXPECT_EQ( players().GetColors(), Color::BLUE | Color::RED );
    EXPECT_EQ( Players::Get( Color::YELLOW ), nullptr );
}

TEST_F( PlayersTest, AnEmptyRecordClearsThePlayers )
{
    players().Init( Color::YELLOW );
    // A zero mask followed by a current colour is complete and valid, unlike the five-byte row of
    // the damaged records. It must succeed and leave nobody, rather than keep the old players as
    // an empty map header does.
    ASSERT_TRUE( readInto( players(), kit::playersRecord( 0, 0, {} ) ) );
    EXPECT_TRUE( players().getVector().empty() );
    EXPECT_EQ( Players::Get( Color::YELLOW ), nullptr );
}

TEST( Focus, RecordFindsTheHeroOrTownOnItsTileThroughTheWorld )
{
    // Stand-ins for a hero and a town: the focus only keeps and compares the pointers.
    static char heroObject;
    // Being static, these can be named in the lambdas below without a capture.
    static char castleObject;
    // There is no real Heroes or Castle behind these pointers, so nothing may read through them.
    // The resolver functions below ignore the objects they are given.
    Heroes * hero = reinterpret_cast<Heroes *>( &heroObject );
    Castle * castle = reinterpret_cast<Castle *>( &castleObject );

    struct Case
    {
        const char * what;
        bool withResolver;
        // The type expected after reading, not the one written: without a resolver a hero is still
        // written as a hero, but with index -1, and reads back as NONE.
        int type;
        int index;
    };
    const Case cases[] = {
        { "hero", true, Focus::HEROES, 12 },          { "town", true, Focus::CASTLE, 34 },          { "nothing", true, Focus::NONE, -1 },
        { "hero, no world", false, Focus::NONE, -1 }, { "town, no world", false, Focus::NONE, -1 },
    };

    for ( const Case & c : cases ) {
        FocusResolver resolver;
        if ( c.withResolver ) {
            resolver.heroIndex = []( const Heroes & ) { return 12; };
            resolver.castleIndex = []( const Castle & ) { return 34; };
            resolver.heroAt = []( const int index ) { return index == 12 ? reinterpret_cast<Heroes *>( &heroObject ) : nullptr; };
            resolver.castleAt = []( const int index ) { return index == 34 ? reinterpret_cast<Castle *>( &castleObject ) : nullptr; };
        }
        // The resolver is set in each round, an empty one included, so that the functions of the
        // round before do not stay in force.
        SetFocusResolver( resolver );

        Focus focus;
        // rfind() with position 0 asks whether the text starts with the word, so "hero, no world"
        // selects the hero as well.
        if ( std::string( c.what ).rfind( "hero", 0 ) == 0 ) {
            focus.Set( hero );
        }
        else if ( std::string( c.what ).rfind( "town", 0 ) == 0 ) {
            focus.Set( castle );
        }

        StreamBuf stream;
        stream << focus;
        int type = 0;
        int index = 0;
        // The type and index are read from a copy, because reading uses the bytes up and the focus
        // below still needs them.
        StreamBuf copy( stream );
        copy >> type >> index;
        EXPECT_EQ( type, focus.GetType() ) << c.what;
        EXPECT_EQ( index, c.index ) << c.what;

        Focus read;
        // Starting with a hero selected shows that reading also clears: in the rows for nothing
        // and for no world the old choice must be gone.
        read.Set( hero );
        stream >> read;
        EXPECT_FALSE( stream.fail() ) << c.what;
        EXPECT_EQ( read.GetType(), c.type ) << c.what;
        EXPECT_EQ( read.GetHeroes(), c.type == Focus::HEROES ? hero : nullptr ) << c.what;
        EXPECT_EQ( read.GetCastle(), c.type == Focus::CASTLE ? castle : nullptr ) << c.what;
    }

    // A type the game does not know, or a tile with nothing on it, selects nothing.
    for ( const int type : { 3, -1, static_cast<int>( Focus::HEROES ) } ) {
        StreamBuf stream;
        stream << type << 99;
        Focus read;
        // Starting with a town makes a focus that was left unchanged visible as CASTLE.
        read.Set( castle );
        stream >> read;
        EXPECT_EQ( read.GetType(), Focus::NONE ) << type;
        EXPECT_EQ( read.GetCastle(), nullptr ) << type;
    }

    // The resolver outlives the test, so an empty one takes its place before other tests save or
    // load a focus.
    SetFocusResolver( FocusResolver() );
}
