// Tile action lists: their saved records and what each action does to a visiting hero.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "color.h"
#include "game_hotkeys.h"
#include "kingdom.h"
#include "kit_bytes.h"
#include "kit_dialogs.h"
#include "kit_hero.h"
#include "kit_icn_modified.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "logging.h"
#include "maps_actions.h"
#include "mp2.h"
#include "players.h"
#include "resource.h"
#include "screen.h"
#include "serialize.h"
#include "settings.h"
#include "world.h"

namespace {
    // Serializes through a big-endian stream, the byte order the hand-built records below also
    // use, so its result can be compared with them byte for byte.
    std::vector<uint8_t> actionListBytes( const ListActions & list )
    {
        StreamBuf stream;
        // The order has to be set before the list goes in, because it governs how each number is
        // written.
        stream.setbigendian( true );
        stream << list;
        return stream.getRaw();
    }

    // Reads the bytes as a saved list; the stream's fail bit is returned through `failed`.
    ListActions readActionList( const std::vector<uint8_t> & bytes, bool & failed )
    {
        // The list is returned even when the stream failed, so a caller can look at what was kept
        // from damaged bytes. Check `failed` before relying on the content.
        StreamBuf stream( bytes );
        stream.setbigendian( true );
        ListActions list;
        stream >> list;
        failed = stream.fail();
        return list;
    }

    // The head of an action as a list stores it: the tag, the type again and the unique id.
    void appendActionHead( std::vector<uint8_t> & bytes, const int32_t tag, const int32_t type, const uint32_t uid )
    {
        // The tag belongs to the list and tells the reader which kind to create; the type after it
        // belongs to the record itself. They are separate parameters so that a test can make them
        // disagree. The head takes 12 bytes.
        kit::appendBE32( bytes, static_cast<uint32_t>( tag ) );
        kit::appendBE32( bytes, static_cast<uint32_t>( type ) );
        kit::appendBE32( bytes, uid );
    }

    // Appends a string as the stream stores it: a 32-bit big-endian length, then the characters
    // with no terminator. "Beware" becomes 0, 0, 0, 6 and six letters.
    void appendText( std::vector<uint8_t> & bytes, const std::string & text )
    {
        kit::appendBE32( bytes, static_cast<uint32_t>( text.size() ) );
        bytes.insert( bytes.end(), text.begin(), text.end() );
    }
} // namespace

// A round trip: six actions of different kinds are written, the opening bytes are checked
// literally, the bytes are read back and each action is checked by its dynamic type, and the copy
// is written again.
TEST( TileActionRecords, AListKeepsEveryKindInOrderWithTheTypeWrittenTwice )
{
    ListActions list;
    auto access = std::make_unique<ActionAccess>();
    access->SetUID( 7 );
    access->colors = Color::BLUE | Color::RED;
    access->allowComputer = false;
    access->singleVisit = true;
    access->message = "Only the brave";
    list.push_back( std::move( access ) );
    auto resources = std::make_unique<ActionResources>();
    resources->SetUID( 8 );
    // The first amount is ore and the last is gold, as the checks after reading show: 5 ore and
    // 750 gold.
    resources->resources = Funds( 5, 0, 0, 0, 0, 0, 750 );
    resources->message = "A chest";
    list.push_back( std::move( resources ) );
    auto artifact = std::make_unique<ActionArtifact>();
    artifact->SetUID( 9 );
    artifact->artifact = Artifact( Artifact::MEDAL_OF_VALOR );
    list.push_back( std::move( artifact ) );
    auto gate = std::make_unique<ActionDefault>();
    gate->enabled = false;
    gate->message = "Closed";
    list.push_back( std::move( gate ) );
    auto message = std::make_unique<ActionMessage>();
    message->message = "Welcome";
    list.push_back( std::move( message ) );
    // A plain action has a type but no fields of its own. It goes last, so a reader that took too
    // many or too few bytes for an earlier record would not arrive here correctly.
    list.push_back( std::make_unique<ActionSimple>( 9 ) );

    const std::vector<uint8_t> bytes = actionListBytes( list );
    // The count, then the first action's tag and its record, which starts with the type again.
    ASSERT_GE( bytes.size(), 16u );
    // Four 32-bit numbers: 6 actions, tag 2, type 2 and unique id 7, the id given to the access
    // action above.
    EXPECT_EQ( ( std::vector<uint8_t>( bytes.begin(), bytes.begin() + 16 ) ),
               ( std::vector<uint8_t>{ 0, 0, 0, 6, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 7 } ) );

    // Starts as true, so the assertion passes only if the helper really stored a good result.
    bool failed = true;
    const ListActions read = readActionList( bytes, failed );
    ASSERT_FALSE( failed );
    ASSERT_EQ( read.size(), 6u );
    // The iterator moves forward inside the casts below, one step per action, so these checks
    // depend on their order and none can be removed or moved alone.
    auto it = read.begin();
    const auto * readAccess = dynamic_cast<const ActionAccess *>( it->get() );
    ASSERT_NE( readAccess, nullptr );
    EXPECT_EQ( readAccess->GetUID(), 7u );
    EXPECT_EQ( readAccess->colors, Color::BLUE | Color::RED );
    EXPECT_FALSE( readAccess->allowComputer );
    EXPECT_TRUE( readAccess->singleVisit );
    EXPECT_EQ( readAccess->message, "Only the brave" );
    const auto * readResources = dynamic_cast<const ActionResources *>( ( ++it )->get() );
    ASSERT_NE( readResources, nullptr );
    EXPECT_EQ( readResources->resources.gold, 750 );
    EXPECT_EQ( readResources->resources.ore, 5 );
    const auto * readArtifact = dynamic_cast<const ActionArtifact *>( ( ++it )->get() );
    ASSERT_NE( readArtifact, nullptr );
    EXPECT_EQ( readArtifact->artifact.GetID(), Artifact::MEDAL_OF_VALOR );
    const auto * readGate = dynamic_cast<const ActionDefault *>( ( ++it )->get() );
    ASSERT_NE( readGate, nullptr );
    EXPECT_FALSE( readGate->enabled );
    EXPECT_NE( dynamic_cast<const ActionMessage *>( ( ++it )->get() ), nullptr );
    EXPECT_EQ( ( ++it )->get()->GetType(), 9 );

    // Comparing the rewritten bytes also covers what was not checked field by field, such as the
    // ids of the later actions and the gate's message.
    EXPECT_EQ( actionListBytes( read ), bytes );
}

TEST( TileActionRecords, SavedListsReadAsTheirTagsSay )
{
    // An empty list is its count alone.
    EXPECT_EQ( actionListBytes( ListActions() ), ( std::vector<uint8_t>{ 0, 0, 0, 0 } ) );

    // A tag the game does not know reads as a plain action with its type and id.
    std::vector<uint8_t> unknown;
    kit::appendBE32( unknown, 2 );
    // Each record is a bare 12-byte head. The second one begins right after the first, so it is
    // read correctly only if nothing more is consumed for an unknown tag.
    appendActionHead( unknown, 9, 9, 41 );
    appendActionHead( unknown, 0, 0, 42 );
    bool failed = true;
    ListActions list = readActionList( unknown, failed );
    ASSERT_FALSE( failed );
    ASSERT_EQ( list.size(), 2u );
    EXPECT_EQ( list.begin()->get()->GetType(), 9 );
    EXPECT_EQ( list.begin()->get()->GetUID(), 41u );
    EXPECT_EQ( dynamic_cast<const ActionDefault *>( list.begin()->get() ), nullptr );
    // Unknown tags survive a load and a save unchanged.
    EXPECT_EQ( actionListBytes( list ), unknown );

    // Reading replaces what the list held.
    std::vector<uint8_t> message;
    kit::appendBE32( message, 1 );
    appendActionHead( message, 3, 3, 5 );
    appendText( message, "Beware" );
    // The helper always reads into a new list, so the stream is used directly here: `list` still
    // holds the two plain actions, and a size of 1 afterwards proves they were dropped.
    StreamBuf stream( message );
    stream.setbigendian( true );
    stream >> list;
    ASSERT_FALSE( stream.fail() );
    ASSERT_EQ( list.size(), 1u );
    EXPECT_EQ( static_cast<const ActionMessage *>( list.begin()->get() )->message, "Beware" );
}

// Each case is a list with one kind of damage. All must set the stream's fail bit, and none may
// leave more than one action behind.
TEST( TileActionRecords, DamagedListsAreRefused )
{
    struct Case
    {
        // Printed when an expectation fails, to tell which case it was.
        const char * what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;

    std::vector<uint8_t> huge;
    // Over a thousand million actions are declared, but only 17 bytes follow: a 12-byte head, a
    // 4-byte length and one letter.
    kit::appendBE32( huge, 0x40000000 );
    appendActionHead( huge, 3, 3, 1 );
    appendText( huge, "x" );
    cases.push_back( { "a count beyond the bytes left", huge } );

    // A record whose own type names another kind would be handed to that kind's handler.
    std::vector<uint8_t> mismatch;
    kit::appendBE32( mismatch, 1 );
    appendActionHead( mismatch, 3, 4, 1 );
    appendText( mismatch, "x" );
    cases.push_back( { "a type that differs from its tag", mismatch } );

    std::vector<uint8_t> plainAsKind;
    kit::appendBE32( plainAsKind, 1 );
    // Tag 9 alone is accepted as a plain action, as the test above shows with type 9. Here the
    // type inside the record is 5, so the two disagree and the list must be refused.
    appendActionHead( plainAsKind, 9, 5, 1 );
    cases.push_back( { "a plain action typed as an artifact", plainAsKind } );

    std::vector<uint8_t> cut;
    // Two actions are declared. The first is complete, with a one-byte flag and the text "Open";
    // the second promises ten letters and supplies one. The first may therefore remain in the
    // list, which is why the size check below allows one action.
    kit::appendBE32( cut, 2 );
    appendActionHead( cut, 1, 1, 3 );
    cut.push_back( 1 );
    appendText( cut, "Open" );
    appendActionHead( cut, 3, 3, 4 );
    kit::appendBE32( cut, 10 );
    cut.push_back( 'a' );
    cases.push_back( { "a list cut inside its second action", cut } );

    // Two bytes, where the count alone needs four.
    cases.push_back( { "no count", { 0, 0 } } );

    for ( const Case & c : cases ) {
        // Starts as false, the opposite of the successful reads, so the expectation cannot pass on
        // a leftover value.
        bool failed = false;
        const ListActions list = readActionList( c.bytes, failed );
        EXPECT_TRUE( failed ) << c.what;
        EXPECT_LE( list.size(), 1u ) << c.what;
    }
}

namespace {
    // A 4 x 4 world with a Blue and a Red kingdom; actions run on tile 5. Their messages go through the real message
    // boxes, whose texts text support mode echoes, and the kit's event source closes each box.
    class TileActionVisit : public testing::Test
    {
    protected:
        static constexpr int32_t actionTile = 5;

        TileActionVisit()
        {
            // The members declared at the end of the class are already constructed when this body
            // runs, so the video session exists before the display is resized.
            norvane::Display::instance().resize( 640, 480 );
            // The boxes close on Enter, which the default hotkeys bind to OK.
            Game::HotKeysDefaults();
            LocalEvent::Get().PauseCycling();
            kit::WorldBuilder( 4, 4 ).object( actionTile, MP2::OBJ_EVENT ).build();
            Settings & conf = Settings::Get();
            // The players and who controls them are set before the kingdoms are initialised;
            // `hero` later looks the kingdoms up by colour.
            conf.GetPlayers().Init( Color::BLUE | Color::RED );
            Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN );
            Players::SetPlayerControl( Color::RED, CONTROL_AI );
            world.InitKingdoms();
            // Makes the boxes write their texts to the standard error stream, which `shown`
            // captures.
            Logging::setTextSupportMode( true );
        }

        // The settings, world, event and logging objects are shared by the whole program, so what
        // the constructor changed is undone here. The fixture's own members are destroyed only
        // after this body.
        ~TileActionVisit() override
        {
            Logging::setTextSupportMode( false );
            LocalEvent::Get().ResumeCycling();
            Settings::Get().GetPlayers().clear();
            world.Reset();
        }

        // Places a hero and adds it to the kingdom of its colour. `control` is kept on the stub,
        // so a test can switch a hero between human and computer without touching the player's own
        // setting.
        static kit::HeroStub & hero( const int id, const int color, const int control )
        {
            auto & stub = static_cast<kit::HeroStub &>( *kit::placeHero( id, id ) );
            stub.color = color;
            stub.SetColor( color );
            stub.control = control;
            world.GetKingdom( color ).AddHeroes( &stub );
            return stub;
        }

        // Runs the visit and returns what the message boxes echoed.
        template <class Visit>
        static std::string shown( const Visit & visit )
        {
            // Only one capture of this stream can be open at a time, so calls to `shown` must not
            // be nested. An empty result means that no box echoed anything.
            testing::internal::CaptureStderr();
            visit();
            return testing::internal::GetCapturedStderr();
        }

        // Declaration order matters: members are built from top to bottom and destroyed in
        // reverse, so the session outlives the sheets and the event source.
        kit::VideoSession _session;
        kit::SheetDataSet _sheets{ kit::datasetDialogEntries() };
        kit::DialogEvents _events;
    };
} // namespace

TEST_F( TileActionVisit, AccessByColourAndSingleVisit )
{
    ASSERT_TRUE( _session.isReady() );
    kit::HeroStub & blue = hero( 1, Color::BLUE, CONTROL_HUMAN );
    kit::HeroStub & blueFriend = hero( 2, Color::BLUE, CONTROL_HUMAN );
    // Red's player is a computer, but this hero starts as human, so that its refusal below is
    // decided by colour.
    kit::HeroStub & red = hero( 3, Color::RED, CONTROL_HUMAN );

    ActionAccess access;
    access.colors = Color::BLUE;
    access.message = "The blue gate";
    bool passed = false;
    std::string echo = shown( [&] { passed = ActionAccess::Action( &access, actionTile, blue ); } );
    EXPECT_TRUE( passed );
    EXPECT_NE( echo.find( "The blue gate" ), std::string::npos );
    echo = shown( [&] { passed = ActionAccess::Action( &access, actionTile, red ); } );
    EXPECT_FALSE( passed );
    EXPECT_NE( echo.find( "The blue gate" ), std::string::npos ) << "the refused hero reads it too";

    // Once per kingdom: the second Blue visit is refused without a word; Red is judged afresh.
    ActionAccess once;
    once.colors = Color::BLUE | Color::RED;
    once.singleVisit = true;
    once.message = "Once only";
    // Blue has already passed this tile through `access`, yet is admitted: a visit to an action
    // without the single-visit flag does not use up the one visit.
    echo = shown( [&] { passed = ActionAccess::Action( &once, actionTile, blue ); } );
    EXPECT_TRUE( passed );
    EXPECT_NE( echo.find( "Once only" ), std::string::npos );
    echo = shown( [&] { passed = ActionAccess::Action( &once, actionTile, blueFriend ); } );
    EXPECT_FALSE( passed );
    EXPECT_EQ( echo, "" );
    echo = shown( [&] { passed = ActionAccess::Action( &once, actionTile, red ); } );
    EXPECT_TRUE( passed );
    EXPECT_NE( echo.find( "Once only" ), std::string::npos );

    // Computers may be kept out; a missing action lets nobody through.
    ActionAccess humansOnly;
    humansOnly.allowComputer = false;
    // Only the hero's control changes between the two calls, so the different results come from
    // that alone.
    red.control = CONTROL_AI;
    EXPECT_FALSE( ActionAccess::Action( &humansOnly, actionTile, red ) );
    red.control = CONTROL_HUMAN;
    EXPECT_TRUE( ActionAccess::Action( &humansOnly, actionTile, red ) );
    EXPECT_FALSE( ActionAccess::Action( nullptr, actionTile, red ) );
}

TEST_F( TileActionVisit, GiftsAreGivenOnce )
{
    ASSERT_TRUE( _session.isReady() );
    kit::HeroStub & blue = hero( 1, Color::BLUE, CONTROL_HUMAN );
    kit::HeroStub & red = hero( 2, Color::RED, CONTROL_AI );
    Kingdom & blueKingdom = world.GetKingdom( Color::BLUE );
    // A copy taken before any gift, so the sums below measure exactly what the chest added.
    const Funds before = blueKingdom.GetFunds();

    ActionResources nothing;
    EXPECT_EQ( shown( [&] { EXPECT_FALSE( ActionResources::Action( &nothing, blue ) ); } ), "" );

    ActionResources chest;
    // 3 wood and 500 gold.
    chest.resources = Funds( 0, 3, 0, 0, 0, 0, 500 );
    std::string echo = shown( [&] { EXPECT_TRUE( ActionResources::Action( &chest, blue ) ); } );
    EXPECT_NE( echo.find( "Press Enter to choose OK." ), std::string::npos ) << "an empty message still shows the resources";
    EXPECT_EQ( blueKingdom.GetFunds().gold, before.gold + 500 );
    EXPECT_EQ( blueKingdom.GetFunds().wood, before.wood + 3 );
    // Giving empties the action itself, which is why Red's visit to the same chest returns false
    // and leaves Red's gold as it was.
    EXPECT_EQ( chest.resources.GetValidItems(), 0 );
    const Funds redBefore = world.GetKingdom( Color::RED ).GetFunds();
    EXPECT_FALSE( ActionResources::Action( &chest, red ) );
    EXPECT_EQ( world.GetKingdom( Color::RED ).GetFunds().gold, redBefore.gold );

    // An artifact with no message is handed over without a word, then the action is empty.
    ActionArtifact artifact;
    artifact.artifact = Artifact( Artifact::MEDAL_OF_VALOR );
    EXPECT_EQ( shown( [&] { EXPECT_TRUE( ActionArtifact::Action( &artifact, red ) ); } ), "" );
    EXPECT_TRUE( red.GetBagArtifacts().isPresentArtifact( Artifact( Artifact::MEDAL_OF_VALOR ) ) );
    EXPECT_FALSE( artifact.artifact.isValid() );
    EXPECT_FALSE( ActionArtifact::Action( &artifact, blue ) );

    // A new action is needed because the first one is now empty. This one has a message, so the
    // box must appear as well as the artifact.
    ActionArtifact announced;
    announced.artifact = Artifact( Artifact::MEDAL_OF_VALOR );
    announced.message = "A medal lies here";
    echo = shown( [&] { EXPECT_TRUE( ActionArtifact::Action( &announced, blue ) ); } );
    EXPECT_NE( echo.find( "A medal lies here" ), std::string::npos );
    EXPECT_TRUE( blue.GetBagArtifacts().isPresentArtifact( Artifact( Artifact::MEDAL_OF_VALOR ) ) );

    EXPECT_FALSE( ActionResources::Action( nullptr, blue ) );
    EXPECT_FALSE( ActionArtifact::Action( nullptr, blue ) );
}

TEST_F( TileActionVisit, MessagesAndGates )
{
    ASSERT_TRUE( _session.isReady() );
    ActionDefault gate;
    gate.enabled = false;
    gate.message = "The way is shut";
    // Starts as true, so the false expected below can only come from the call.
    bool result = true;
    std::string echo = shown( [&] { result = ActionDefault::Action( &gate ); } );
    EXPECT_FALSE( result );
    EXPECT_NE( echo.find( "The way is shut" ), std::string::npos );
    gate.enabled = true;
    gate.message.clear();
    echo = shown( [&] { result = ActionDefault::Action( &gate ); } );
    EXPECT_TRUE( result );
    EXPECT_EQ( echo, "" );

    // Unlike an empty gift, a message action without text still returns true; it merely shows no
    // box.
    ActionMessage silent;
    EXPECT_EQ( shown( [&] { EXPECT_TRUE( ActionMessage::Action( &silent ) ); } ), "" );
    silent.message = "Turn back";
    EXPECT_NE( shown( [&] { EXPECT_TRUE( ActionMessage::Action( &silent ) ); } ).find( "Turn back" ), std::string::npos );

    // A missing action returns false, even for the message kind, which otherwise succeeds here
    // with or without text.
    EXPECT_FALSE( ActionDefault::Action( nullptr ) );
    EXPECT_FALSE( ActionMessage::Action( nullptr ) );
}
