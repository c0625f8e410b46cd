// The offers of creatures to join a hero: their texts, rate and room rule as plain
// functions, and both real windows driven through the test event source under SDL's
// dummy drivers, with the hero screen and the marketplace answered by the test (one
// dismisses a troop, the other trades wood for gold). Every run checks that the display
// and the cursor come back. A gallery keeps both offers with and without their notes,
// in both looks.
#include "dialog_army_join.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL_keycode.h>
#include <SDL_mouse.h>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "army.h"
#include "castle.h"
#include "color.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_frame.h"
#include "dialog_game.h"
#include "dialog_program.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_hero.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_picture_checks.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "logging.h"
#include "monster.h"
#include "race.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "troop.h"
#include "ui_text.h"
#include "world.h"

// Named, so that the unity build keeps these helpers apart from other tests' ones.
namespace army_join_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        // The palette index that run() spreads over the whole display before a window opens. With
        // one flat colour underneath, a window that fails to restore even a single pixel it drew
        // in another colour shows up in the comparison afterwards.
        constexpr uint8_t joinBackdrop = 40;

        // Taken when the program starts, before a test moves the working folder.
        const std::string joinGalleryFolder = [] {
            // getenv gives null for an unset variable, so the null test has to come before the
            // first character is read. A variable that is set but empty counts as unset.
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            // current_path() gives an absolute path, so the folder chosen here stays the same when
            // a test later changes the working folder.
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // Looks the kingdom up at each call. newWorld() builds the world again between cases, so a
        // reference kept from before it should not be relied on.
        Kingdom & blue()
        {
            return world.GetKingdom( Color::BLUE );
        }

        // Leaves the kingdom with exactly `gold` gold and 50 wood, whatever it held before. The
        // wood is what MarketAnswerer sells, 10 a visit, so one call covers five visits.
        void setGold( const uint32_t gold )
        {
            // Everything held is taken away first; without this the amounts of the previous case
            // would add up, and a case such as 1499 gold would no longer be one short of the
            // price.
            blue().OddFundsResource( blue().GetFunds() );
            blue().AddFundsResource( Funds( Resource::GOLD, gold ) );
            blue().AddFundsResource( Funds( Resource::WOOD, 50 ) );
        }

        // The marketplace as the test answers it: every visit sells 10 wood for `goldPerVisit` gold.
        class MarketAnswerer : public Dialog::Answerer
        {
        public:
            // Keeps a reference to the caller's list, because the answerer itself is handed over
            // to Dialog::SetAnswerer() and the test still has to read the visits. The list must
            // outlive the answerer; the fixture's TearDown() removes the answerer before its
            // members are destroyed.
            MarketAnswerer( std::vector<bool> & visits, const uint32_t goldPerVisit ) : _visits( visits ), _gold( goldPerVisit ) {}

            // Changes the funds of the kingdom it is given and reports nothing back, so a window
            // under test sees the trade only by reading the treasury again after the call.
            void Marketplace( Kingdom & kingdom, const bool tradingPost ) override
            {
                _visits.push_back( tradingPost );
                kingdom.OddFundsResource( Funds( Resource::WOOD, 10 ) );
                kingdom.AddFundsResource( Funds( Resource::GOLD, _gold ) );
            }

        private:
            std::vector<bool> & _visits;
            uint32_t _gold;
        };

        // One opening of the hero screen as the window asked for it. SetUp() fills this by
        // position in a braced list, so the order of the fields must stay that of the four flags
        // in the answerer's parameters.
        struct HeroScreenCall
        {
            bool readOnly;
            bool fade;
            bool disableDismiss;
            bool disableSwitch;
        };
    } // namespace

    TEST( ArmyJoinTexts, ByCountAndJoin )
    {
        struct Case
        {
            const char * what;
            Troop troop;
            // How many of the troop would join. The wording turns on how this compares with the
            // troop's count: 12 of 12 gives the text for the whole group, 5 of 12 the one that
            // leaves the rest behind.
            uint32_t join;
            // The sum for the whole group that joins, not for one creature: the rows for 12, 5 and
            // 1 archers ask 1800, 750 and 150, which is 150 apiece. The text prints the figure as
            // given.
            uint32_t gold;
            std::string text;
        };
        // Four wordings are reached: a troop of one, which has its own sentence without an
        // introduction; a join equal to the count; a smaller join; and a join of one out of many,
        // where the creature's name turns singular although the troop holds 12.
        const std::vector<Case> cases{
            { "one creature, however dear", Troop( Monster( Monster::ARCHER ), 1 ), 1, 90000,
              "The archer is swayed by your diplomatic tongue, and offers to join your army for the sum of 90000 gold.\nDo you accept?" },
            { "all of them", Troop( Monster( Monster::ARCHER ), 12 ), 12, 1800,
              "The creatures are swayed by your diplomatic\ntongue, and make you an offer:\n \nAll 12 of the archers will join your army "
              "for "
              "the sum of 1800 gold.\nDo you accept?" },
            { "part of them", Troop( Monster( Monster::ARCHER ), 12 ), 5, 750,
              "The creatures are swayed by your diplomatic\ntongue, and make you an offer:\n \n5 of the 12 archers will join your army, "
              "and "
              "the rest will leave you alone, for the sum of 750 gold.\nDo you accept?" },
            { "one of many: the name for one", Troop( Monster( Monster::ARCHER ), 12 ), 1, 150,
              "The creatures are swayed by your diplomatic\ntongue, and make you an offer:\n \n1 of the 12 archer will join your army, and "
              "the rest will leave you alone, for the sum of 150 gold.\nDo you accept?" },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            EXPECT_EQ( Dialog::ArmyJoinParts::paidOfferText( c.troop, c.join, c.gold ), c.text );
        }
        // The free text has no number in it: 30 peasants are just "a group", named in the plural.
        EXPECT_EQ( Dialog::ArmyJoinParts::freeOfferText( Troop( Monster( Monster::PEASANT ), 30 ) ),
                   "A group of peasants with a desire for greater glory wish to join you.\nDo you accept?" );
        // The price comes first and the treasury second; swapping the two arguments would still
        // give a plausible line, so the test uses different values.
        EXPECT_EQ( Dialog::ArmyJoinParts::goldLine( 1500, 2000 ), "1500 (Total: 2000)" );
    }

    TEST( ArmyJoinRate, IsWorkedOutWithoutWrapping )
    {
        struct Case
        {
            const char * what;
            uint32_t unitGold;
            uint32_t join;
            uint32_t gold;
            // Wider than the inputs, as the result is a percentage of a product of two 32-bit
            // numbers.
            uint64_t rate;
        };
        // The rows agree with unitGold * join * 100 / gold. For 150, 12 and 900 that is 180000 /
        // 900 = 200. The third row has 6553500000 above the line and the fourth about 2.8e16, both
        // past 32 bits, so the product must be formed in 64. A price of 0 gives a rate of 0
        // instead of a division by zero.
        const std::vector<Case> cases{
            { "the caller's price", 150, 12, 1800, 100 },
            { "half price", 150, 12, 900, 200 },
            { "65535 at 1000 gold each", 1000, 65535, 65535000, 100 },
            { "the largest join at the dearest price", 65535, 4294967295U, 4294967295U, 6553500 },
            { "nothing asked", 150, 12, 0, 0 },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            EXPECT_EQ( Dialog::ArmyJoinParts::joinRate( c.unitGold, c.join, c.gold ), c.rate );
        }
    }

    TEST( ArmyJoinRoom, AFreeSlotOrTheSameMonster )
    {
        struct Case
        {
            const char * what;
            // Monster ids placed from the first slot on; slots beyond the end of the list stay
            // empty. At most five fit.
            std::vector<int> slots;
            int offered;
            bool room;
        };
        // Room means an empty slot or a slot with exactly the offered monster. The last row shows
        // that an upgrade does not count: rangers in the fifth slot leave archers without a place.
        const std::vector<Case> cases{
            { "empty", {}, Monster::ARCHER, true },
            { "four slots", { Monster::PEASANT, Monster::GOBLIN, Monster::ORC, Monster::WOLF }, Monster::ARCHER, true },
            { "five slots", { Monster::PEASANT, Monster::GOBLIN, Monster::ORC, Monster::WOLF, Monster::CYCLOPS }, Monster::ARCHER, false },
            { "five slots with the same monster",
              { Monster::PEASANT, Monster::GOBLIN, Monster::ORC, Monster::WOLF, Monster::ARCHER },
              Monster::ARCHER,
              true },
            { "five slots with its upgrade",
              { Monster::PEASANT, Monster::GOBLIN, Monster::ORC, Monster::WOLF, Monster::RANGER },
              Monster::ARCHER,
              false },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            // A new army for each case, so that slots filled by a longer row cannot remain in a
            // shorter one.
            Army army;
            for ( size_t i = 0; i < c.slots.size(); ++i ) {
                // Three here against seven offered below: the counts differ on purpose of the
                // check, so a match can rest on the monster alone.
                army.GetTroop( i )->Set( Monster( c.slots[i] ), 3 );
            }
            EXPECT_EQ( Dialog::ArmyJoinParts::hasRoomFor( army, Troop( Monster( c.offered ), 7 ) ), c.room );
        }
    }

    namespace {
        // The data set with its coded sheets, a small world with Blue's kingdom, and a Blue hero outside it.
        class ArmyJoinWindowTest : public testing::Test
        {
        protected:
            // The order matters: the video session is checked first, then the data set with its
            // palette is opened, and only then are display, world and screens set up from them. A
            // failed ASSERT here makes googletest skip the test body.
            void SetUp() override
            {
                ASSERT_TRUE( _video.isReady() );
                ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                display().resize( 800, 600 );
                Settings::Get().SetEvilInterface( false );
                Game::HotKeysDefaults();
                LocalEvent::Get().PauseCycling();
                newWorld();
                // The hero screen's opening is recorded by the adventure screen, which lays itself out when first used:
                // that happens here, not over a window under test.
                Interface::Basic::Get();
                // The hero's colour ties it to the kingdom whose treasury setGold() fills and to
                // which addMarketplace() gives a town.
                _hero.color = Color::BLUE;
                _hero.name = "Ardent";
                // A visit brings 1000 gold, enough to lift 700 over the price of 1500 used in the
                // tests. One test installs a poorer market in its place.
                Dialog::SetAnswerer( std::make_unique<MarketAnswerer>( _marketVisits, 1000 ) );
                // The lambda captures the fixture, so TearDown() has to unregister it before the
                // fixture goes away.
                Heroes::SetOpenDialogAnswerer(
                    [this]( Heroes & hero, const bool readOnly, const bool fade, const bool disableDismiss, const bool disableSwitch ) {
                        // The flags are recorded before the army is changed, and the list is not
                        // cleared between runs: a test that runs several windows counts the
                        // openings over all of them.
                        _heroScreens.push_back( { readOnly, fade, disableDismiss, disableSwitch } );
                        // The player dismisses the last troop.
                        hero.GetArmy().GetTroop( 4 )->Reset();
                        // CANCEL says nothing about the dismissal. A window that is to offer YES
                        // afterwards must look at the army again and not at this result.
                        return Dialog::CANCEL;
                    } );
            }

            void TearDown() override
            {
                // Both answerers refer to members of this fixture, so they go before anything else
                // is undone.
                Heroes::SetOpenDialogAnswerer( nullptr );
                Dialog::SetAnswerer( nullptr );
                Settings::Get().SetEvilInterface( false );
                // run() switches this off itself; repeating it here covers a window that left
                // run() by an exception, so that the next test does not start with box texts going
                // to the log.
                Logging::setTextSupportMode( false );
                world.Reset();
                LocalEvent::Get().ResumeCycling();
                // Sprites loaded from this test's data set must not be found by the next test,
                // which opens its own.
                kit::emptySpriteStore();
            }

            static norvane::Display & display() { return norvane::Display::instance(); }

            // Without towns, so without a marketplace.
            static void newWorld()
            {
                // Also the way to get rid of a town: a case that added a marketplace is undone by
                // building the world again.
                kit::WorldBuilder( 8, 8 ).build();
                blue().SetColor( Color::BLUE );
            }

            // Puts four creatures into each of the first `slots` slots after clearing the army.
            // `last` is used for the fifth slot alone, so it has no effect below five, and `slots`
            // must not exceed five, the length of the list below.
            void fillArmy( const size_t slots, const int last = Monster::CYCLOPS )
            {
                const int monsters[] = { Monster::PEASANT, Monster::GOBLIN, Monster::ORC, Monster::WOLF, last };
                _hero.GetArmy().Clean();
                for ( size_t i = 0; i < slots; ++i ) {
                    _hero.GetArmy().GetTroop( i )->Set( Monster( monsters[i] ), 4 );
                }
            }

            // The town goes to the world first, which owns it, and is then looked up by its
            // position for the kingdom. Both steps are needed, and { 3, 3 } must be the same in
            // both and lie on the 8 by 8 map.
            static void addMarketplace()
            {
                world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Tradewell", norvane::Point{ 3, 3 },
                                                                           BUILD_CASTLE | BUILD_MARKETPLACE ) );
                blue().AddCastle( world.getCastle( { 3, 3 } ) );
            }

            // Reads the look in force at the moment of the call, so a picture has to be examined
            // before the look is switched again.
            static int heroSheet() { return Settings::Get().ExtGameEvilInterface() ? ICN::ADVEBTNS : ICN::ADVBTNS; }

            // Whether the opening picture shows a button: the generated buttons are made of the adventure screen's
            // buttons 0 (hero) and 4 (marketplace).
            bool showsButton( const uint32_t frame ) const
            {
                // The first picture is the one taken as the first poll begins, before any event of
                // the script has been handled. With no pictures at all, as when no window opened,
                // the answer is false.
                return !_frames.empty() && kit::DecodedPicture( _frames[0] ).count( heroSheet(), frame ) > 0;
            }

            // Takes its size from the hero button for either button, so the marketplace button is
            // expected to be equally large.
            static norvane::Rect buttonAt( const int32_t x, const int32_t y )
            {
                const norvane::Sprite & button = norvane::AGG::GetICN( heroSheet(), 0 );
                return { x, y, button.width(), button.height() };
            }

            // The frame's inner area for a content height, as the message frame places it.
            static norvane::Rect frameArea( const int32_t height )
            {
                // A real frame is built just to read its area, so the expected places follow the
                // frame's own rule. What this may draw does no harm to later checks, because run()
                // fills the display again before it takes its copy.
                const Dialog::FrameBox frame( height, true );
                return frame.area;
            }

            // Works the button's place out from the same texts and fonts as the window: the
            // wrapped offer, two title heights and 20 pixels give the content height. A change in
            // the window's layout has to be repeated here.
            static norvane::Rect freeHeroButton( const Troop & troop )
            {
                const Text title( "Followers", LegacyFont::YELLOW_NORMAL );
                const TextBox body( Dialog::ArmyJoinParts::freeOfferText( troop ), LegacyFont::NORMAL, 244 );
                const norvane::Rect area = frameArea( body.h() + 20 + 2 * title.h() );
                const norvane::Sprite & button = norvane::AGG::GetICN( heroSheet(), 0 );
                // Centred in the area, with its top 35 pixels above the lower edge.
                return buttonAt( area.x + area.width / 2 - button.width() / 2, area.y + area.height - 35 );
            }

            // The paid offer's marketplace and hero buttons and the corner of its gold line.
            struct PaidLayout
            {
                norvane::Rect market;
                norvane::Rect hero;
                norvane::Point goldLine;
            };

            // Repeats the paid window's arithmetic so that the tests can click and look for text
            // at known places. It depends on the offer, because a longer sentence wraps to more
            // lines and pushes everything below it down.
            static PaidLayout paidLayout( const Troop & troop, const uint32_t join, const uint32_t gold )
            {
                const TextBox message( Dialog::ArmyJoinParts::paidOfferText( troop, join, gold ), LegacyFont::NORMAL, 244 );
                // 150 is the price of one archer, so this layout is right for archers only. For 10
                // of them at 1500 the line reads "(Rate: 100)".
                const Text rate( "(Rate: " + std::to_string( Dialog::ArmyJoinParts::joinRate( 150, join, gold ) ) + ")",
                                 LegacyFont::NORMAL );
                const int32_t iconHeight = norvane::AGG::GetICN( ICN::RESOURCE, 6 ).height();
                const norvane::Rect area = frameArea( message.h() + rate.h() + iconHeight + 70 );
                // The 70 spare pixels above are shared out here: 20 over the message and 40 under
                // the rate, which leaves 10 below the icon. The gold line, placed 5 under the
                // icon, therefore starts 5 pixels above the end of the area.
                const int32_t goldTop = area.y + 20 + message.h() + rate.h() + 40;
                // The marketplace starts 96 pixels left of the middle and the hero button 60 right
                // of it. The gold line begins where the centred rate line begins: its x comes from
                // the width of the rate, not from its own.
                return { buttonAt( area.x + area.width / 2 - 96, goldTop ),
                         buttonAt( area.x + area.width / 2 + 60, goldTop ),
                         { area.x + ( area.width - rate.w() ) / 2, goldTop + iconHeight + 5 } };
            }

            static Script clickAt( const norvane::Rect & area )
            {
                return kit::leftClick( area.x + area.width / 2, area.y + area.height / 2 );
            }

            // One poll with one key stroke. Scripts are lists of polls, and joining two with +
            // plays them one after the other.
            static Script key( const int32_t code ) { return { kit::keyStroke( code ) }; }

            // Runs the window with the script and every box's text captured; checks that it ended with its script and
            // gave back the display and the cursor it found.
            int run( const std::function<int()> & window, const Script & script )
            {
                // Fill first, copy second: the copy is what the display has to equal once the
                // window is closed.
                display().fill( joinBackdrop );
                const norvane::Image before( display() );
                Cursor & cursor = Cursor::Get();
                // A theme and a hidden cursor that the test sets itself, so that a window which
                // leaves its own theme or a visible cursor behind is noticed below.
                cursor.SetThemes( 0x2000 );
                norvane::cursor().show( false );

                Logging::setTextSupportMode( true );
                // The source has to exist before the window asks for its first event, and the
                // capture of stderr has to start before it too, since box texts are read from the
                // log in text support mode.
                kit::DialogEvents events( script );
                testing::internal::CaptureStderr();
                const int result = window();
                _boxes = kit::boxesSaid( testing::internal::GetCapturedStderr() );
                Logging::setTextSupportMode( false );
                // Copied out because the event source ends with this function while the tests go
                // on examining the pictures.
                _frames = events.frames();

                // These two checks together fix the moment of closing. With "enter + escape", a
                // window that accepted Enter would end with one poll untaken and fail the second;
                // one that ignored Escape would ask for more and fail the first.
                EXPECT_EQ( events.overrun(), 0U );
                EXPECT_EQ( events.polls(), script.size() );
                EXPECT_EQ( cursor.Themes(), 0x2000 );
                EXPECT_FALSE( norvane::cursor().isVisible() );
                // Visible at the first poll although it was hidden above, so the window switched
                // it on. The list is empty when nothing polled, as in the run without an answerer.
                EXPECT_TRUE( events.cursorVisible().empty() || events.cursorVisible().front() );
                EXPECT_EQ( kit::imageLayer( display() ), kit::imageLayer( before ) ) << "the screen under the window is not back";
                return result;
            }

            // Opens the window function directly, past whichever answerer is installed; the
            // answerer still serves the marketplace visits made from inside a window.
            int runFree( const Troop & troop, const Script & script )
            {
                return run( [&] { return Dialog::Windows::ArmyJoinFree( troop, _hero ); }, script );
            }

            int runPaid( const Troop & troop, const uint32_t join, const uint32_t gold, const Script & script )
            {
                return run( [&] { return Dialog::Windows::ArmyJoinWithCost( troop, join, gold, _hero ); }, script );
            }

            // Members are destroyed in reverse order, so the kept pictures and the hero go before
            // the video session and the folders they were made with.
            kit::IsolatedRoots _roots;
            kit::VideoSession _video;
            kit::HeroStub _hero;
            // One entry for each visit, holding its trading post flag. It grows over all runs of a
            // test.
            std::vector<bool> _marketVisits;
            std::vector<HeroScreenCall> _heroScreens;
            // Element i is the display as poll i began, so the effect of one poll is seen in the
            // picture after it. Each run replaces the list.
            std::vector<norvane::Image> _frames;
            std::vector<std::string> _boxes;

            const Script enter = key( SDLK_RETURN );
            const Script escape = key( SDLK_ESCAPE );
        };
    } // namespace

    TEST_F( ArmyJoinWindowTest, TheFreeOfferAnswersAsTheArmyAllows )
    {
        const Troop archers( Monster( Monster::ARCHER ), 20 );
        struct Case
        {
            const char * what;
            size_t slots;
            int last;
            // Stands for two things that go together here: the hero button is shown and YES is
            // disabled.
            bool heroButton;
        };
        const std::vector<Case> cases{
            { "room", 4, Monster::CYCLOPS, false },
            { "five slots with the same monster", 5, Monster::ARCHER, false },
            { "a full army", 5, Monster::CYCLOPS, true },
        };
        for ( const bool evilLook : { false, true } ) {
            Settings::Get().SetEvilInterface( evilLook );
            for ( const Case & c : cases ) {
                SCOPED_TRACE( std::string( c.what ) + ( evilLook ? " (evil)" : "" ) );
                fillArmy( c.slots, c.last );
                // Enter answers YES only while YES is enabled.
                EXPECT_EQ( runFree( archers, c.heroButton ? enter + escape : enter ), c.heroButton ? Dialog::NO : Dialog::YES );
                // Looks at the pictures of the run just made, so it has to stay ahead of the next
                // runFree(), which replaces them.
                EXPECT_EQ( showsButton( 0 ), c.heroButton );
                // Escape declines whether or not YES is enabled.
                EXPECT_EQ( runFree( archers, escape ), Dialog::NO );
            }
        }
        EXPECT_TRUE( _heroScreens.empty() );
    }

    TEST_F( ArmyJoinWindowTest, TheHeroScreenMakesRoomInTheFreeOffer )
    {
        const Troop archers( Monster( Monster::ARCHER ), 20 );
        // Worked out in the good look set by SetUp(), and the checks below name that look's sheet.
        const norvane::Rect heroButton = freeHeroButton( archers );
        fillArmy( 5 );
        runFree( archers, escape );
        // Two pixels are left off on each side, so the test asks for the button's inner part and
        // not for its outermost edge.
        EXPECT_TRUE( kit::DecodedPicture( _frames[0] )
                         .fills( { heroButton.x + 2, heroButton.y + 2, heroButton.width - 4, heroButton.height - 4 }, ICN::ADVBTNS, 0 ) );

        // A dismissal in the hero screen enables YES.
        fillArmy( 5 );
        // The click must both open the hero screen and make the window test the army again:
        // without the second, Enter would be ignored and the script would run out with the window
        // still open.
        EXPECT_EQ( runFree( archers, clickAt( heroButton ) + enter ), Dialog::YES );
        ASSERT_EQ( _heroScreens.size(), 1U );
        EXPECT_FALSE( _heroScreens[0].readOnly );
        EXPECT_FALSE( _heroScreens[0].fade );
        EXPECT_TRUE( _heroScreens[0].disableDismiss );
        EXPECT_TRUE( _heroScreens[0].disableSwitch );

        // A right press on the hero button explains it while held.
        fillArmy( 5 );
        const norvane::Point centre{ heroButton.x + heroButton.width / 2, heroButton.y + heroButton.height / 2 };
        // Three polls: press, one poll in which nothing happens while the button stays down,
        // release. The middle one gives the explanation a moment in which it has to stay up.
        const Script rightHeld{ { kit::mouseMotion( centre.x, centre.y ), kit::mouseDown( SDL_BUTTON_RIGHT, centre.x, centre.y ) },
                                {},
                                { kit::mouseUp( SDL_BUTTON_RIGHT, centre.x, centre.y ) } };
        EXPECT_EQ( runFree( archers, rightHeld + escape ), Dialog::NO );
        ASSERT_EQ( _boxes.size(), 1U );
        EXPECT_EQ( _boxes[0], "View Hero\n" );
        // Still the one opening from the left click above, so the right press explained the button
        // without using it.
        EXPECT_EQ( _heroScreens.size(), 1U );
    }

    TEST_F( ArmyJoinWindowTest, ThePaidOfferFollowsTheTreasuryAndTheArmy )
    {
        const Troop archers( Monster( Monster::ARCHER ), 10 );
        struct Case
        {
            const char * what;
            uint32_t gold;
            bool marketplace;
            size_t slots;
            // Needs both a shortage and a marketplace, as the two rows with 1499 gold show.
            bool marketButton;
            bool heroButton;
            // Whether Enter alone is taken as YES.
            bool yes;
        };
        // The price is 1500 in each row. 1500 in the treasury is just enough and 1499 is one
        // short, which pins the comparison at its edge. The two buttons are independent of each
        // other, so the last row has both.
        const std::vector<Case> cases{
            { "gold and room", 1500, false, 4, false, false, true },
            { "gold and room and a marketplace", 1500, true, 4, false, false, true },
            { "short of gold without a marketplace", 1499, false, 4, false, false, false },
            { "short of gold with a marketplace", 1499, true, 4, true, false, false },
            { "gold but no room", 1500, true, 5, false, true, false },
            { "neither", 10, true, 5, true, true, false },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            // Comes before the treasury and the town are set, as it replaces both. Without it the
            // marketplace of the second row would still stand in the third.
            newWorld();
            if ( c.marketplace ) {
                addMarketplace();
            }
            setGold( c.gold );
            fillArmy( c.slots );
            EXPECT_EQ( runPaid( archers, 10, 1500, c.yes ? enter : enter + escape ), c.yes ? Dialog::YES : Dialog::NO );
            EXPECT_EQ( showsButton( 4 ), c.marketButton );
            EXPECT_EQ( showsButton( 0 ), c.heroButton );
            // The shortfall: 1 for 1499 gold and 1490 for 10. In the rows with enough gold it
            // comes to 0 and is not looked for, since it is used with the marketplace button only.
            const std::string note = "Not enough gold (" + std::to_string( 1500 - static_cast<int>( c.gold ) ) + ")";
            const PaidLayout layout = paidLayout( archers, 10, 1500 );
            const norvane::Rect & market = layout.market;
            if ( c.marketButton ) {
                // The note is placed relative to the button, 25 pixels left of it and 17 above its
                // top, and moves with it.
                EXPECT_TRUE( kit::showsText( _frames[0], note, LegacyFont::SMALL, market.x - 25, market.y - 17 ) );
            }
            const norvane::Rect & hero = layout.hero;
            EXPECT_TRUE( kit::showsText( _frames[0], Dialog::ArmyJoinParts::goldLine( 1500, static_cast<int32_t>( c.gold ) ),
                                         LegacyFont::SMALL, layout.goldLine.x, layout.goldLine.y ) );
            if ( c.heroButton ) {
                EXPECT_TRUE( kit::showsText( _frames[0], "No room in", LegacyFont::SMALL, hero.x - 16, hero.y - 30 ) );
                EXPECT_TRUE( kit::showsText( _frames[0], "the garrison", LegacyFont::SMALL, hero.x - 23, hero.y - 15 ) );
            }
        }
        // No script here clicks a button, so the marketplace stays unvisited, and declining the
        // last offer left its 10 gold alone.
        EXPECT_TRUE( _marketVisits.empty() );
        EXPECT_EQ( blue().GetFunds().gold, 10 );
    }

    TEST_F( ArmyJoinWindowTest, GoldFromTheMarketplaceAndRoomFromTheHeroScreen )
    {
        const Troop archers( Monster( Monster::ARCHER ), 10 );
        addMarketplace();

        // Short of gold and of room: the marketplace first, then the hero screen.
        const PaidLayout layout = paidLayout( archers, 10, 1500 );
        const norvane::Rect & market = layout.market;
        const norvane::Rect & hero = layout.hero;
        const int32_t lineX = layout.goldLine.x;
        const int32_t lineY = layout.goldLine.y;

        // 700 gold and one visit worth 1000 make 1700, above the price of 1500, so a single click
        // is enough for the gold.
        setGold( 700 );
        fillArmy( 5 );
        // Enter after the marketplace: still no room, so nothing; after the hero screen YES is taken.
        EXPECT_EQ( runPaid( archers, 10, 1500, clickAt( market ) + enter + clickAt( hero ) + enter ), Dialog::YES );
        // One visit, and asked for as a marketplace and not as a trading post.
        EXPECT_EQ( _marketVisits, std::vector<bool>{ false } );
        EXPECT_EQ( _heroScreens.size(), 1U );
        // The pictures are indexed below; the assertion ends the test instead of reading past the
        // list.
        ASSERT_GE( _frames.size(), 4U );
        // After the marketplace: the new total, the marketplace and its note gone, the room notes still there.
        const norvane::Image & afterMarket = _frames[2];
        EXPECT_TRUE( kit::showsText( afterMarket, "1500 (Total: 1700)", LegacyFont::SMALL, lineX, lineY ) );
        // The old total must be gone from the same spot, which would fail if the new line were
        // merely drawn over the old one without restoring the background.
        EXPECT_FALSE( kit::showsText( afterMarket, "1500 (Total: 700)", LegacyFont::SMALL, lineX, lineY ) );
        EXPECT_EQ( kit::DecodedPicture( afterMarket ).count( heroSheet(), 4 ), 0U );
        EXPECT_FALSE( kit::showsText( afterMarket, "Not enough gold (800)", LegacyFont::SMALL, market.x - 25, market.y - 17 ) );
        EXPECT_TRUE( kit::showsText( afterMarket, "No room in", LegacyFont::SMALL, hero.x - 16, hero.y - 30 ) );
        // After the hero screen the room notes are gone.
        const norvane::Image & afterHero = _frames.back();
        EXPECT_FALSE( kit::showsText( afterHero, "No room in", LegacyFont::SMALL, hero.x - 16, hero.y - 30 ) );
        EXPECT_FALSE( kit::showsText( afterHero, "the garrison", LegacyFont::SMALL, hero.x - 23, hero.y - 15 ) );

        // One visit that does not raise enough: the note follows the new shortfall and the button stays.
        Dialog::SetAnswerer( std::make_unique<MarketAnswerer>( _marketVisits, 100 ) );
        // Refills the treasury after the first part. With the poorer market 700 becomes 800, so
        // the note has to change from 800 missing to 700 missing.
        setGold( 700 );
        // Four slots leave room, so gold is the one thing that keeps YES disabled here.
        fillArmy( 4 );
        EXPECT_EQ( runPaid( archers, 10, 1500, clickAt( market ) + enter + escape ), Dialog::NO );
        ASSERT_GE( _frames.size(), 3U );
        EXPECT_TRUE( kit::showsText( _frames[2], "Not enough gold (700)", LegacyFont::SMALL, market.x - 25, market.y - 17 ) );
        EXPECT_GT( kit::DecodedPicture( _frames[2] ).count( heroSheet(), 4 ), 0U );
    }

    TEST_F( ArmyJoinWindowTest, TheProgramsAnswererOpensTheOffers )
    {
        const Troop archers( Monster( Monster::ARCHER ), 10 );
        setGold( 5000 );
        fillArmy( 2 );
        Dialog::SetAnswerer( std::make_unique<Dialog::ProgramAnswerer>() );
        // Goes through the general entry points this time, which hand the call to the installed
        // answerer; the windows answer as they do when opened directly.
        EXPECT_EQ( run( [&] { return Dialog::ArmyJoinFree( archers, _hero ); }, enter ), Dialog::YES );
        EXPECT_EQ( run( [&] { return Dialog::ArmyJoinWithCost( archers, 10, 1500, _hero ); }, escape ), Dialog::NO );
        EXPECT_FALSE( _frames.empty() );

        Dialog::SetAnswerer( nullptr );
        // Without an answerer the call returns ZERO at once. The empty script proves it: a single
        // poll would count as an overrun.
        EXPECT_EQ( run( [&] { return Dialog::ArmyJoinFree( archers, _hero ); }, {} ), Dialog::ZERO );
        EXPECT_TRUE( _frames.empty() );
    }

    TEST_F( ArmyJoinWindowTest, Gallery )
    {
        // Keyed by file name. A picture that changes on purpose needs its new sum here; the
        // failing check prints it.
        static const std::map<std::string, uint32_t> checksums{
            { "join_free_evil.png", 4070232880U },      { "join_free_full_evil.png", 2183142148U },
            { "join_free_full_good.png", 1402574276U }, { "join_free_good.png", 1468904765U },
            { "join_paid_evil.png", 508870258U },       { "join_paid_good.png", 2513294352U },
            { "join_paid_notes_evil.png", 654363989U }, { "join_paid_notes_good.png", 3715569387U },
        };
        std::map<std::string, norvane::Image> pictures;
        const Troop archers( Monster( Monster::ARCHER ), 10 );
        addMarketplace();
        for ( const bool evilLook : { false, true } ) {
            Settings::Get().SetEvilInterface( evilLook );
            const std::string look = evilLook ? "_evil" : "_good";
            fillArmy( 4 );
            runFree( archers, escape );
            // at() throws when the run kept no picture, where [] would read past the end.
            pictures["join_free" + look + ".png"] = _frames.at( 0 );
            fillArmy( 5 );
            runFree( archers, escape );
            pictures["join_free_full" + look + ".png"] = _frames.at( 0 );
            setGold( 2000 );
            fillArmy( 4 );
            runPaid( archers, 10, 1500, escape );
            pictures["join_paid" + look + ".png"] = _frames.at( 0 );
            // 300 gold, a town with a marketplace and a full army bring up both notes and both
            // buttons. Six of the ten archers are offered, so the wording is the one for a part,
            // and 150 * 6 * 100 / 1500 gives a rate of 60.
            setGold( 300 );
            fillArmy( 5 );
            runPaid( archers, 6, 1500, escape );
            pictures["join_paid_notes" + look + ".png"] = _frames.at( 0 );
        }

        std::filesystem::create_directories( joinGalleryFolder );
        for ( const auto & picture : pictures ) {
            const std::string path = joinGalleryFolder + "/" + picture.first;
            // Saved before its sum is compared, so a picture that fails can be opened at the path
            // in the message.
            ASSERT_TRUE( norvane::Save( picture.second, path ) ) << path;
            const std::vector<uint8_t> pixels = kit::imageLayer( picture.second );
            const uint32_t sum = norvane::calculateCRC32( pixels.data(), pixels.size() );
            const auto expected = checksums.find( picture.first );
            if ( expected == checksums.end() ) {
                ADD_FAILURE() << "no checksum for " << picture.first << ": " << sum;
                // The search found nothing, so `expected` must not be read; the loop goes on and
                // the remaining pictures are still written and checked.
                continue;
            }
            EXPECT_EQ( sum, expected->second ) << "see " << path;
        }
    }
} // namespace army_join_test
