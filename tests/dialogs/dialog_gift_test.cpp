// Gifts of resources: the plan's rules without a display, then the window run through
// its real input loop (recipient flags and gift cells clicked, amounts typed into the
// count dialog), checked by the treasury, the world's dated events and what the boxes
// said; what the window covered and the cursor must be as before once it closes.
#include "dialog_gift.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adventure_dialogs_fixture.h"
#include "agg_image.h"
#include "color.h"
#include "dialog_program.h"
#include "icn.h"
#include "kingdom.h"
#include "kit_world.h"
#include "players.h"
#include "players_info.h"
#include "resource.h"
#include "world.h"

namespace {
    // Used as the in-play mask by the plan tests; a giver from among these four colours leaves
    // three possible recipients.
    constexpr int giftEveryone = Color::BLUE | Color::GREEN | Color::RED | Color::ORANGE;

    // The amount must not be negative: the cast would turn -1 into 4294967295.
    Funds giftGold( const int32_t gold )
    {
        return Funds( Resource::GOLD, static_cast<uint32_t>( gold ) );
    }

    // Needs no set-up: a Dialog::GiftPlan is built from a colour, funds and a mask of colours,
    // without players or a world.
    class GiftPlanRules : public testing::Test
    {};

    // Blue gives; the players of the colours given are in the game.
    class GiftWindow : public advkit::Fixture
    {
    protected:
        // The base fixture comes first and the world is built before the players, because
        // setGiftPlayers initialises the world's kingdoms.
        void SetUp() override
        {
            advkit::Fixture::SetUp();
            kit::WorldBuilder( 36, 36 ).build();
            // Day 9 lies in week 2 of month 1 (days 8 to 14), and so does day 10, when a gift
            // arrives. The tests can therefore move the date by changing the day alone.
            world.SetCalendar( 9, 2, 1 );
            setGiftPlayers( Color::BLUE | Color::GREEN | Color::RED );
        }

        // The world and the players in Settings are shared by the whole program, so they are
        // emptied here for the next test. The base fixture, set up first, is torn down last.
        void TearDown() override
        {
            kit::resetKingdomsKeptByANewMap();
            world.Reset();
            Settings::Get().GetPlayers().clear();
            advkit::Fixture::TearDown();
        }

        // Blue is the human player and the other colours of the mask are computer players. A test
        // may call this again to replace the players that SetUp chose, which also empties the
        // treasuries again.
        static void setGiftPlayers( const int colors )
        {
            Players & players = Settings::Get().GetPlayers();
            players.Init( colors );
            for ( const int color : Colors( colors ) ) {
                Players::SetPlayerControl( color, color == Color::BLUE ? CONTROL_HUMAN : CONTROL_AI );
                Players::SetPlayerInGame( color, true );
            }
            players.setCurrentColor( Color::BLUE );
            // The kingdoms take their colours, and start with empty treasuries.
            world.GetKingdoms().Init();
            // Taking a kingdom's own funds away from it leaves zero of each resource, so the
            // balances expected by the tests do not depend on what Init hands out.
            for ( const int color : Colors( colors ) ) {
                world.GetKingdom( color ).OddFundsResource( world.GetKingdom( color ).GetFunds() );
            }
        }

        // Looked up at each call rather than kept, so it stays right after setGiftPlayers has
        // initialised the kingdoms again.
        static Kingdom & giver() { return world.GetKingdom( Color::BLUE ); }

        // The window's active area, centred on the 640 x 480 display: its corner is at 160, 123.
        // The click helpers below measure from it.
        static norvane::Rect giftArea() { return { ( 640 - 320 ) / 2, ( 480 - 234 ) / 2, 320, 234 }; }

        // The centre of the flag of recipient i of n.
        static norvane::Point recipientAt( const int32_t i, const int32_t n )
        {
            // Recipient i counts from 0 in the plan's order: with Blue giving to Green and Red, 0
            // is Green and 1 is Red. The spacing depends on n, which must be the number of
            // recipients and not of players.
            const int32_t width = norvane::AGG::GetICN( ICN::CELLWIN, 43 ).width();
            const int32_t height = norvane::AGG::GetICN( ICN::CELLWIN, 43 ).height();
            const norvane::Rect area = giftArea();
            return { area.x + 65 + Game::GetStep4Player( i, width + 15, n ) + width / 2, area.y + 28 + height / 2 };
        }

        // The centre of the Planned Gift cell of a resource (cells run wood, mercury, ore, sulfur, crystal, gems, gold).
        static norvane::Point giftCellAt( const int resource )
        {
            const norvane::Sprite & icon = norvane::AGG::GetICN( ICN::TRADPOST, 7 );
            // Cells are 40 pixels apart: wood, index 0, starts at x = 160 + 25 = 185, and gold,
            // index 6, at 185 + 240 = 425. Half the icon's size then leads to its centre.
            const int32_t cell = static_cast<int32_t>( Resource::getIconIcnIndex( resource ) );
            const norvane::Rect area = giftArea();
            return { area.x + 25 + 40 * cell + icon.width() / 2, area.y + 150 + icon.height() / 2 };
        }

        static norvane::Point okAt()
        {
            const norvane::Sprite & ok = norvane::AGG::GetICN( 891, 0 );
            const norvane::Rect area = giftArea();
            // Measured from the bottom left corner: the button's lower edge is at y = 123 + 234 -
            // 10 = 347, and its centre half a button above that.
            return { area.x + 10 + ok.width() / 2, area.y + area.height - 10 - ok.height() / 2 };
        }

        // Digits typed into the count dialog, then Enter.
        static advkit::Script typeCount( const std::string & digits )
        {
            // The script starts with one step without input, followed by a step for each digit.
            advkit::Script script{ {} };
            for ( const char digit : digits ) {
                // SDL's key codes for the digits are consecutive, so '7' gives SDLK_0 + 7.
                // Characters other than '0' to '9' would give some other key.
                script.push_back( kit::keyStroke( SDLK_0 + ( digit - '0' ) ) );
            }
            return script + advkit::press( SDLK_RETURN );
        }

        // Opens the window directly, without going through the installed answerer. The script has
        // to close the window itself, by OK or Escape; the overrun check is made here once for the
        // tests that use this helper.
        static advkit::Run runGift( const advkit::Script & script )
        {
            advkit::Run run = advkit::play( script, [] { Dialog::Windows::MakeGiftResource( giver() ); } );
            EXPECT_EQ( run.overrun, 0u );
            return run;
        }

        // GetEventsDate answers for the world's current date, so the date is moved to the wanted
        // day and then put back. Week and month stay at 2 and 1, which suits days 8 to 14.
        static size_t eventsOn( const uint32_t day, const int color )
        {
            const uint32_t today = world.CountDay();
            world.SetCalendar( day, 2, 1 );
            const size_t count = world.GetEventsDate( color ).size();
            world.SetCalendar( today, 2, 1 );
            return count;
        }
    };
} // namespace

// The recipients are the colours in play without the giver: Red taken out of Blue, Green, Red and
// Orange leaves three, while Blue alone leaves none.
TEST_F( GiftPlanRules, RecipientsAreTheOtherKingdomsInPlayInBitOrder )
{
    struct Case
    {
        int giver;
        int inPlay;
        std::vector<int> recipients;
    };
    const Case cases[] = { { Color::RED, giftEveryone, { Color::BLUE, Color::GREEN, Color::ORANGE } },
                           { Color::BLUE, Color::BLUE | Color::PURPLE, { Color::PURPLE } },
                           { Color::BLUE, Color::BLUE, {} },
                           // A giver that is no longer in play still gives to the others.
                           { Color::YELLOW, Color::GREEN | Color::RED, { Color::GREEN, Color::RED } } };
    for ( const Case & c : cases ) {
        Dialog::GiftPlan plan( c.giver, giftGold( 1000 ), c.inPlay );
        // Copied into a std::vector so that the comparison covers the order as well as the
        // members.
        EXPECT_EQ( std::vector<int>( plan.recipients().begin(), plan.recipients().end() ), c.recipients ) << c.giver << " " << c.inPlay;
        // Only a recipient can be selected; without one nothing can be planned or sent.
        EXPECT_FALSE( plan.toggle( c.giver ) );
        // The refused toggle left the selection empty, so even with 1000 gold in the treasury the
        // maximum is 0 and an amount of 100 is over it.
        EXPECT_EQ( plan.maximum( Resource::GOLD ), 0u );
        EXPECT_FALSE( plan.setAmount( Resource::GOLD, 100 ) );
        EXPECT_FALSE( plan.canSend() );
    }
}

// One plan is carried through the whole test, each step building on the one before. The steps that
// later ones depend on are therefore ASSERTs, which end the test at the first failure.
TEST_F( GiftPlanRules, AmountsAreSharedEquallyAndTheTotalIsTheirMultiple )
{
    // Funds takes ore first and wood second, unlike the order of the window's cells. This treasury
    // holds 1 ore, 10 crystal and 1000 gold.
    Dialog::GiftPlan plan( Color::BLUE, Funds( 1, 0, 0, 0, 10, 0, 1000 ), giftEveryone );
    ASSERT_TRUE( plan.toggle( Color::GREEN ) );
    ASSERT_TRUE( plan.toggle( Color::RED ) );
    EXPECT_EQ( plan.recipientCount(), 2u );
    // The step is not a condition for setAmount: AHugeTreasurySharedNeverWraps sets 715827882
    // gold, which is no multiple of 100, and the plan takes it.
    EXPECT_EQ( Dialog::GiftPlan::step( Resource::GOLD ), 100 );
    EXPECT_EQ( Dialog::GiftPlan::step( Resource::ORE ), 1 );

    struct Case
    {
        int resource;
        // The most that each recipient can get, rounded down: 1000 gold between two is 500, and 10
        // crystal is 5.
        uint32_t maximum;
    };
    // 1 ore between two is 0 each; none of a resource the treasury lacks.
    const Case cases[] = { { Resource::GOLD, 500 }, { Resource::CRYSTAL, 5 }, { Resource::ORE, 0 }, { Resource::WOOD, 0 } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( plan.maximum( c.resource ), c.maximum ) << Resource::String( c.resource );
    }

    // 600 each would need 1200 of the 1000 gold, so it is refused; 500 each uses up the treasury
    // exactly. planned() holds the share of one recipient, while remaining() is reduced by the
    // shares of both.
    EXPECT_FALSE( plan.setAmount( Resource::GOLD, 600 ) );
    ASSERT_TRUE( plan.setAmount( Resource::GOLD, 500 ) );
    EXPECT_EQ( plan.remaining().gold, 0 );
    EXPECT_EQ( plan.planned().gold, 500 );
    // What is planned counts as available again: the next choice offers the same range.
    EXPECT_EQ( plan.maximum( Resource::GOLD ), 500u );
    // A new amount replaces the earlier one instead of adding to it: 1000 - 2 * 200 leaves 600.
    ASSERT_TRUE( plan.setAmount( Resource::GOLD, 200 ) );
    EXPECT_EQ( plan.remaining().gold, 600 );
    ASSERT_TRUE( plan.setAmount( Resource::CRYSTAL, 5 ) );
    EXPECT_TRUE( plan.canSend() );
    // The total is what the giver pays: 2 * 200 gold and 2 * 5 crystal.
    EXPECT_EQ( plan.total().gold, 400 );
    EXPECT_EQ( plan.total().crystal, 10 );

    // Planned on day 9, the gift is dated day 10 and does not repeat. One event serves both
    // recipients through its colour mask, so it must carry the share of one, 200 gold, and not the
    // total of 400.
    const EventDate event = plan.event( 9, nullptr );
    EXPECT_EQ( event.first, 10u );
    EXPECT_EQ( event.subsequent, 0u );
    EXPECT_TRUE( event.computer );
    EXPECT_EQ( event.colors, Color::GREEN | Color::RED );
    EXPECT_EQ( event.resource.gold, 200 );
    EXPECT_EQ( event.resource.crystal, 5 );
    EXPECT_TRUE( event.title.empty() );

    // Any change of the recipients empties the plan.
    ASSERT_TRUE( plan.toggle( Color::ORANGE ) );
    EXPECT_EQ( plan.planned().GetValidItemsCount(), 0u );
    EXPECT_EQ( plan.remaining().gold, 1000 );
    EXPECT_EQ( plan.remaining().crystal, 10 );
    EXPECT_FALSE( plan.canSend() );
    // With three recipients 1000 / 3 rounds down to 333, and 1 gold would stay with the giver.
    EXPECT_EQ( plan.maximum( Resource::GOLD ), 333u );
}

// 2147483647 / 3 rounds down to 715827882. Three such shares make 2147483646, which still fits a
// signed 32-bit amount and leaves 1 gold.
TEST_F( GiftPlanRules, AHugeTreasurySharedNeverWraps )
{
    Dialog::GiftPlan plan( Color::BLUE, giftGold( std::numeric_limits<int32_t>::max() ), giftEveryone );
    for ( const int color : { Color::GREEN, Color::RED, Color::ORANGE } ) {
        ASSERT_TRUE( plan.toggle( color ) );
    }
    const uint32_t most = plan.maximum( Resource::GOLD );
    EXPECT_EQ( most, static_cast<uint32_t>( std::numeric_limits<int32_t>::max() / 3 ) );
    ASSERT_TRUE( plan.setAmount( Resource::GOLD, most ) );
    EXPECT_EQ( plan.remaining().gold, std::numeric_limits<int32_t>::max() - 3 * static_cast<int32_t>( most ) );
    // The maximum counts the planned gold as available again: 1 left plus 2147483646 planned is
    // exactly the largest int32_t, so this sum must not overflow either.
    EXPECT_EQ( plan.maximum( Resource::GOLD ), most );
    EXPECT_EQ( plan.total().gold, 3 * static_cast<int32_t>( most ) );
}

TEST_F( GiftWindow, ThousandGoldToTwoArrivesTomorrowAndLeavesTheTreasuryAtOnce )
{
    giver().AddFundsResource( giftGold( 1000 ) );
    // Both recipients, then gold: 900 is more than the 500 each can get, so the count dialog holds it at 500; again 500
    // is preselected and kept; OK.
    const advkit::Run run =
        runGift( advkit::click( recipientAt( 0, 2 ) ) + advkit::click( recipientAt( 1, 2 ) ) +
                 advkit::click( giftCellAt( Resource::GOLD ) ) + typeCount( "900" ) + advkit::click( giftCellAt( Resource::GOLD ) ) +
                 advkit::Script{ {} } + advkit::press( SDLK_RETURN ) + advkit::click( okAt() ) );
    // Typing more than the maximum is no error for the player: the amount is cut to 500 without a
    // message box.
    EXPECT_TRUE( run.boxes.empty() );
    EXPECT_EQ( giver().GetFunds().gold, 0 );
    EXPECT_EQ( eventsOn( 9, Color::GREEN ), 0u );
    for ( const int color : { Color::GREEN, Color::RED } ) {
        // The events are copied and the date is put back before the ASSERT, which leaves the test
        // at once when it fails.
        world.SetCalendar( 10, 2, 1 );
        const std::vector<EventDate> events = world.GetEventsDate( color );
        world.SetCalendar( 9, 2, 1 );
        ASSERT_EQ( events.size(), 1u ) << color;
        EXPECT_EQ( events[0].resource.gold, 500 );
        EXPECT_EQ( events[0].resource.GetValidItemsCount(), 1u );
        // Green and Red are computer players here, so the event has to be valid for them.
        EXPECT_TRUE( events[0].computer );
        EXPECT_EQ( events[0].message, "Gift from " + Players::Get( Color::BLUE )->GetName() );
    }
    expectAllBack( "sent" );
}

// Each script closes the window with Escape, so whatever was selected or planned, the treasury
// must keep its amount and no event may be waiting for the next day.
TEST_F( GiftWindow, RefusalsAndCancelsChangeNothing )
{
    struct Case
    {
        const char * what;
        Funds treasury;
        advkit::Script script;
        // The text a message box must contain, or null when no box may appear.
        const char * said;
    };
    // In the first three cases Return closes the message box and Escape then closes the window.
    // One ore between two recipients is 0 each, so it is refused just like a resource the treasury
    // lacks.
    const Case cases[] = {
        { "no recipient", giftGold( 1000 ),
          advkit::click( giftCellAt( Resource::GOLD ) ) + advkit::press( SDLK_RETURN ) + advkit::press( SDLK_ESCAPE ),
          "First select recipients!" },
        { "1 ore to two", Funds( 1, 0, 0, 0, 0, 0, 0 ),
          advkit::click( recipientAt( 0, 2 ) ) + advkit::click( recipientAt( 1, 2 ) ) + advkit::click( giftCellAt( Resource::ORE ) ) +
              advkit::press( SDLK_RETURN ) + advkit::press( SDLK_ESCAPE ),
          "You cannot select Ore!" },
        { "none of a resource", giftGold( 1000 ),
          advkit::click( recipientAt( 0, 2 ) ) + advkit::click( giftCellAt( Resource::GEMS ) ) + advkit::press( SDLK_RETURN ) +
              advkit::press( SDLK_ESCAPE ),
          "You cannot select Gems!" },
        // A plan, then a recipient toggled: the plan is gone and OK disabled, so Enter does nothing until Escape.
        { "toggled after planning", giftGold( 1000 ),
          advkit::click( recipientAt( 0, 2 ) ) + advkit::click( giftCellAt( Resource::GOLD ) ) + typeCount( "300" ) +
              advkit::click( recipientAt( 1, 2 ) ) + advkit::press( SDLK_RETURN ) + advkit::press( SDLK_ESCAPE ),
          nullptr },
        { "cancelled with a plan", giftGold( 1000 ),
          advkit::click( recipientAt( 0, 2 ) ) + advkit::click( giftCellAt( Resource::GOLD ) ) + typeCount( "700" ) +
              advkit::press( SDLK_ESCAPE ),
          nullptr },
    };
    for ( const Case & c : cases ) {
        // The cases share one giver. Without emptying the treasury first, the 1000 gold of the
        // first case would still be there in the second, which expects 1 ore and no gold.
        giver().OddFundsResource( giver().GetFunds() );
        giver().AddFundsResource( c.treasury );
        const advkit::Run run = runGift( c.script );
        if ( c.said != nullptr ) {
            EXPECT_TRUE( advkit::said( run.boxes, c.said ) ) << c.what;
        }
        else {
            EXPECT_TRUE( run.boxes.empty() ) << c.what;
        }
        EXPECT_EQ( giver().GetFunds().gold, c.treasury.gold ) << c.what;
        EXPECT_EQ( giver().GetFunds().ore, c.treasury.ore ) << c.what;
        EXPECT_EQ( eventsOn( 10, Color::GREEN | Color::RED ), 0u ) << c.what;
        expectAllBack( c.what );
    }
}

// The first click lands where the flag of a single recipient would be and must select nothing. The
// gold cell then brings up the message, Return closes it, the click on OK does nothing, and Escape
// ends the window.
TEST_F( GiftWindow, WithOnlyTheGiverInPlayNothingCanBeSent )
{
    setGiftPlayers( Color::BLUE );
    giver().AddFundsResource( giftGold( 1000 ) );
    const advkit::Run run = runGift( advkit::click( recipientAt( 0, 1 ) ) + advkit::click( giftCellAt( Resource::GOLD ) ) +
                                     advkit::press( SDLK_RETURN ) + advkit::click( okAt() ) + advkit::press( SDLK_ESCAPE ) );
    EXPECT_TRUE( advkit::said( run.boxes, "First select recipients!" ) );
    // The recipient flags come from the CELLWIN sheet, so its absence from the first frame shows
    // that none was drawn.
    EXPECT_TRUE( kit::DecodedPicture( run.firstFrame ).framesOf( ICN::CELLWIN ).empty() );
    EXPECT_EQ( giver().GetFunds().gold, 1000 );
    expectAllBack( "alone" );
}

TEST_F( GiftWindow, GalleryOfAPlannedGiftInBothLooks )
{
    // That is 4 ore, 12 wood, 3 crystal and 2500 gold. Escape sends nothing, so the second look
    // starts from the same treasury as the first.
    giver().AddFundsResource( Funds( 4, 12, 0, 0, 3, 0, 2500 ) );
    // The frame after the count dialog closed: Green selected, 700 gold and 5 wood planned.
    const advkit::Script script = advkit::click( recipientAt( 0, 2 ) ) + advkit::click( giftCellAt( Resource::GOLD ) ) +
                                  typeCount( "700" ) + advkit::click( giftCellAt( Resource::WOOD ) ) + typeCount( "5" ) +
                                  advkit::Script{ {} } + advkit::press( SDLK_ESCAPE );
    struct Case
    {
        bool evil;
        const char * name;
        uint32_t checksum;
    };
    // The checksums depend on the drawn pixels: an intended change to the window's look needs new
    // values here.
    const Case cases[] = { { false, "gift_planned_good.png", 3067603120U }, { true, "gift_planned_evil.png", 1004842626U } };
    for ( const Case & c : cases ) {
        Settings::Get().SetEvilInterface( c.evil );
        // Gives both runs the same background around and behind the window.
        norvane::Display::instance().fill( 40 );
        const advkit::Run run = runGift( script );
        ASSERT_FALSE( run.frames.empty() );
        advkit::expectGallery( run.frames.back(), c.name, c.checksum );
    }
}

TEST_F( GiftWindow, TheProgramsAnswerOpensTheWindow )
{
    // Exactly the amount sent: with Red as the only recipient the whole 300 can go to one kingdom,
    // and the treasury ends at 0.
    giver().AddFundsResource( giftGold( 300 ) );
    // Without the program's answers nothing happens.
    Dialog::MakeGiftResource( giver() );
    Dialog::SetAnswerer( std::make_unique<Dialog::ProgramAnswerer>() );
    // runGift is not used because it calls the window directly; this run has to go through
    // Dialog::MakeGiftResource and the answerer.
    const advkit::Run run = advkit::play( advkit::click( recipientAt( 1, 2 ) ) + advkit::click( giftCellAt( Resource::GOLD ) ) +
                                              typeCount( "300" ) + advkit::click( okAt() ),
                                          [] { Dialog::MakeGiftResource( giver() ); } );
    EXPECT_EQ( run.overrun, 0u );
    EXPECT_EQ( giver().GetFunds().gold, 0 );
    EXPECT_EQ( eventsOn( 10, Color::RED ), 1u );
    EXPECT_EQ( eventsOn( 10, Color::GREEN ), 0u );
    expectAllBack( "answerer" );
}
