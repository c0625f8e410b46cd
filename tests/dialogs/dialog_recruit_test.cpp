// The recruit window and the dwelling pop-up driven as a player drives them: clicks,
// the wheel, arrow and digit keys and held buttons played poll by poll on SDL's dummy
// drivers, over the synthetic data set's coded sheets. Held buttons repeat on the
// game's delay clock, which the tests move by a tenth of a second at every poll. Every
// run checks that the display and the cursor come back as they were.
#include "dialog_recruit.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL_keycode.h>
#include <SDL_mouse.h>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "color.h"
#include "cursor.h"
#include "dialog_game.h"
#include "dialog_program.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kingdom.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_picture_checks.h"
#include "kit_recruit_sheets.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "monster.h"
#include "players.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "troop.h"
#include "ui_button.h"
#include "ui_text.h"
#include "world.h"

// Named, so that the unity build keeps these helpers apart from other tests' ones.
namespace recruit_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        // Every window is opened over a display filled with this palette index, so any pixel a
        // window fails to put back differs from the picture kept beforehand.
        constexpr uint8_t recruitBackdrop = 40;
        // The delay clock reads the number of polls played times this value, so poll 3 happens at
        // 300 ms and a half-second delay is five polls.
        constexpr uint64_t msPerPoll = 100;

        // Taken when the program starts, before a test moves the working folder.
        const std::string recruitGalleryFolder = [] {
            // An empty variable counts as unset; in both cases the pictures go to "gallery" under
            // the folder the program was started from.
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // Expected CRC32 of each gallery picture, keyed by the file name it is saved under. The
        // sums cover the pixels of the image layer, not the bytes of the PNG file, so a deliberate
        // change to the drawing needs new numbers here.
        const std::map<std::string, uint32_t> & recruitGalleryChecksums()
        {
            static const std::map<std::string, uint32_t> checksums{
                { "recruit_one_resource.png", 1838720748U },
                { "recruit_two_resources_forms.png", 3829851982U },
                { "recruit_nothing_affordable.png", 3869352542U },
                { "dwelling_popup.png", 2155641559U },
            };
            return checksums;
        }

        Kingdom & blue()
        {
            return world.GetKingdom( Color::BLUE );
        }

        // Takes away whatever the kingdom holds before adding, so the treasury is exactly the
        // given funds, also when a test calls this a second time.
        void setFunds( const Funds & funds )
        {
            blue().OddFundsResource( blue().GetFunds() );
            blue().AddFundsResource( funds );
        }

        Funds gold( const int32_t amount )
        {
            return { Resource::GOLD, static_cast<uint32_t>( amount ) };
        }

        // The window's corner on the 640 x 480 display.
        norvane::Point corner( const int32_t yOffset = 0 )
        {
            return { ( 640 - kit::recruitWindowWidth ) / 2, ( 480 - kit::recruitWindowHeight ) / 2 + yOffset };
        }

        // Offsets are measured from the corner of the centred window, so these clicks fit only
        // windows opened with a y offset of 0. A click takes two polls, the press and the release.
        Script clickAt( const int32_t dx, const int32_t dy )
        {
            const norvane::Point origin = corner();
            return kit::leftClick( origin.x + dx, origin.y + dy );
        }

        Script key( const int32_t code )
        {
            return { kit::keyStroke( code ) };
        }

        // The first pair of numbers is the button's corner within the window and the added 5 moves
        // the pointer inside it. One helper serves both buttons, because whichever is offered
        // stands at this place.
        Script clickMinOrMax()
        {
            return clickAt( 229 + 5, 156 + 5 );
        }

        Script clickUp()
        {
            return clickAt( 205 + 5, 154 + 5 );
        }

        Script clickDown()
        {
            return clickAt( 205 + 5, 169 + 5 );
        }

        // The pointer moves over the count before the wheel turns, both within a single poll.
        // Positive steps raise the count and negative ones lower it.
        Script wheelOverCount( const int32_t steps )
        {
            const norvane::Point origin = corner();
            return { { kit::mouseMotion( origin.x + 150, origin.y + 165 ), kit::mouseWheel( 0, steps ) } };
        }

        // Enter accepts the count and Escape gives it up. Each is a script of one poll, so it can
        // be joined to the end of a longer one.
        const Script enter = key( SDLK_RETURN );
        const Script escape = key( SDLK_ESCAPE );

        // The text drawn centred on x with its top at y.
        bool showsCentred( const norvane::Image & picture, const std::string & text, const int font, const int32_t centreX, const int32_t top )
        {
            const Text line( text, font );
            return kit::showsText( picture, text, font, centreX - line.w() / 2, top );
        }

        bool showsCount( const norvane::Image & picture, const uint32_t count )
        {
            return showsCentred( picture, std::to_string( count ), LegacyFont::NORMAL, corner().x + 167, corner().y + 161 );
        }

        bool showsLabel( const norvane::Image & picture, const std::string & label )
        {
            return showsCentred( picture, label, LegacyFont::SMALL, corner().x + 167, corner().y + 180 );
        }

        // Max and Min share one place: Max is frame 4 of "RECRUIT.ICN", Min a generated sheet built over that frame,
        // disabled Max another.
        bool showsButton( const norvane::Image & picture, const int sheet, const uint32_t frame )
        {
            return kit::showsSprite( picture, norvane::AGG::GetICN( sheet, frame ), corner().x + 229, corner().y + 156, false, { 0, 0, 640, 480 } );
        }

        // Tells which of the two buttons is drawn, and fails the running test if both or neither
        // match. It therefore suits only windows where something is affordable; with a maximum of
        // 0 the disabled sheet is drawn and must be looked for with showsButton.
        bool showsMaxButton( const norvane::Image & picture )
        {
            const bool max = showsButton( picture, ICN::RECRUIT, 4 );
            const bool min = showsButton( picture, 883, 0 );
            EXPECT_NE( max, min ) << "Max or Min, never both and never neither";
            return max;
        }

        // What the monster information window was asked for, and one poll of input the window takes as its own, as the
        // real window does before it closes (a pop-up lasts while the right button is held).
        struct InfoRequest
        {
            int monster;
            uint32_t count;
            int flags;
        };

        // Stands in for the monster information window: it writes down each request and plays the
        // window's share of the input. The list belongs to the fixture, so this object must be
        // taken down before the fixture's members go.
        class RecruitInfoAnswerer : public Dialog::Answerer
        {
        public:
            explicit RecruitInfoAnswerer( std::vector<InfoRequest> & requests ) : _requests( requests ) {}

            int ArmyInfo( const Troop & troop, const int flags, bool /* reflected */ ) override
            {
                _requests.push_back( { troop.GetID(), troop.GetCount(), flags } );
                LocalEvent & le = LocalEvent::Get();
                // The full window uses up exactly one poll. An Escape played there is spent here
                // and never reaches the recruit window waiting behind it.
                if ( ( flags & Dialog::ARMYINFO_FULL ) != 0 ) {
                    le.HandleEvents( true, false );
                    return 0;
                }
                // The pop-up keeps polling while the right button is down, so the poll with the
                // release is used up here too. It also stops when HandleEvents returns false,
                // which keeps a script without a release from looping on.
                while ( le.HandleEvents( true, false ) && le.MousePressRight() ) {
                }
                return 0;
            }

        private:
            std::vector<InfoRequest> & _requests;
        };

        class RecruitWindowTest : public testing::Test
        {
        protected:
            // The order matters: the data set and its palette come before anything is drawn, the
            // delays are initialised only after their clock is replaced, and the world is built
            // before the blue kingdom is touched.
            void SetUp() override
            {
                ASSERT_TRUE( _video.isReady() );
                ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                display().resize( 640, 480 );
                Settings::Get().SetEvilInterface( false );
                Game::HotKeysDefaults();
                // Colour cycling would change the display between polls by itself; it is held
                // until TearDown resumes it.
                LocalEvent::Get().PauseCycling();
                // The clock follows the script of the window being run and reads 0 between
                // windows, when no script is set. It captures the fixture, so TearDown has to
                // remove it.
                Game::setDelayClock( [this]() { return _events != nullptr ? _events->polls() * msPerPoll : 0; } );
                Game::AnimateDelaysInitialize();
                kit::WorldBuilder( 8, 8 ).build();
                blue().SetColor( Color::BLUE );
                Settings::Get().GetPlayers().setCurrentColor( Color::BLUE );
                // The information requests are answered by the recorder, which keeps a reference
                // to the fixture's list. A test that needs the real windows replaces it.
                Dialog::SetAnswerer( std::make_unique<RecruitInfoAnswerer>( _infoRequests ) );
            }

            // Undoes SetUp's global changes. The answerer and the clock both refer to this fixture
            // and would be left pointing at a destroyed object, and the delays are initialised
            // again once the clock has been put back.
            void TearDown() override
            {
                Dialog::SetAnswerer( nullptr );
                Game::setDelayClock( {} );
                Game::AnimateDelaysInitialize();
                world.Reset();
                LocalEvent::Get().ResumeCycling();
                kit::emptySpriteStore();
            }

            static norvane::Display & display() { return norvane::Display::instance(); }

            // Runs a window with the script; checks that it gives back the display and the cursor it found and that it
            // ended within the script.
            template <typename Window>
            void runWindow( const Script & script, const Window & window, const bool cursorShown = true )
            {
                // The display, the cursor theme and the cursor's visibility are all given known
                // values first, so that the checks after the window compare with something the
                // window itself would not leave by chance.
                display().fill( recruitBackdrop );
                const norvane::Image before( display() );
                Cursor & cursor = Cursor::Get();
                cursor.SetThemes( 0x2000 );
                norvane::cursor().show( false );

                kit::DialogEvents events( script );
                // The script lives only inside this function, so the pointer the clock reads is
                // set just around the call and cleared before the script is destroyed.
                _events = &events;
                window();
                _events = nullptr;
                // The frames are kept for the test to examine after the script object is gone.
                // They replace those of the window run before.
                _frames = events.frames();

                // No polls were asked for beyond the end of the script, which means the window
                // closed on the scripted input.
                EXPECT_EQ( events.overrun(), 0U );
                EXPECT_EQ( cursor.Themes(), 0x2000 );
                EXPECT_FALSE( norvane::cursor().isVisible() );
                // Guards the front() below: a window that never polled leaves no record of the
                // cursor. The assertion ends only this function, not the calling test.
                ASSERT_FALSE( events.cursorVisible().empty() );
                // Looks at the cursor during the first poll. The recruit window shows it, while
                // the dwelling pop-up keeps it hidden and passes false.
                EXPECT_EQ( events.cursorVisible().front(), cursorShown );
                EXPECT_EQ( kit::imageLayer( display() ), kit::imageLayer( before ) );
            }

            // Runs the recruit window over the script and hands back the troop it returned. The
            // result depends on the blue kingdom's funds, so setFunds has to come first. A
            // cancelled window gives the monster with a count of 0.
            Troop recruit( const Script & script, const Monster & monster, const uint32_t available, const bool allowDowngrade = false,
                           const int32_t yOffset = 0 )
            {
                Troop chosen;
                runWindow( script, [&] { chosen = Dialog::Windows::RecruitMonster( monster, available, allowDowngrade, yOffset ); } );
                return chosen;
            }

            // Members are built in this order and destroyed in reverse, so the folders with the
            // data set exist before the video session starts and outlast it.
            kit::IsolatedRoots _roots;
            kit::VideoSession _video;
            // Points to the script of the window being run, and is null at other times.
            kit::DialogEvents * _events{ nullptr };
            std::vector<norvane::Image> _frames;
            // Unlike the frames, this list is not emptied between windows: requests from several
            // windows in one test follow each other in order.
            std::vector<InfoRequest> _infoRequests;
        };
    } // namespace

    // The maximum is the smallest of the available count and, for each resource the cost names,
    // the funds divided by the cost and rounded down. With 7 of a resource at 2 each and 20000
    // gold at 4000 each, the quotients are 3 and 5, so 3 can be recruited out of 10.
    TEST( RecruitMaximum, IsTheLeastQuotientOfTheCostsAndTheAvailableCount )
    {
        struct Case
        {
            const char * name;
            Funds cost;
            Funds funds;
            uint32_t available;
            uint32_t expected;
        };
        // The edges are covered as well: a resource with no cost sets no limit, so a free creature
        // yields the whole available count, and negative funds yield 0 rather than a wrapped
        // number. The last counts exceed 2147483647 and fit only in an unsigned 32-bit result.
        const Case cases[] = {
            { "4 of 10 affordable", gold( 20 ), gold( 80 ), 10, 4 },
            { "fewer available than affordable", gold( 20 ), gold( 1000 ), 10, 10 },
            { "a remainder buys nothing", gold( 20 ), gold( 99 ), 10, 4 },
            { "nothing affordable", gold( 20 ), gold( 19 ), 10, 0 },
            { "an empty dwelling", gold( 20 ), gold( 1000 ), 0, 0 },
            { "the second resource limits", Funds( 0, 0, 0, 2, 0, 0, 4000 ), Funds( 0, 0, 0, 7, 0, 0, 20000 ), 10, 3 },
            { "the gold limits", Funds( 0, 0, 0, 1, 0, 0, 3500 ), Funds( 0, 0, 0, 7, 0, 0, 20000 ), 10, 5 },
            { "the second resource missing", Funds( 0, 0, 0, 0, 0, 1, 650 ), gold( 20000 ), 10, 0 },
            { "a debt pays nothing", gold( 20 ), Funds( 0, 0, 0, 0, 0, 0, -500 ), 10, 0 },
            { "a free creature", Funds(), Funds(), 7, 7 },
            // A count of four billion is answered at once, in 64 bits.
            { "four billion available", gold( 20 ), gold( 2000000000 ), 4000000000U, 100000000 },
            { "the whole treasury at one gold", gold( 1 ), gold( 2147483647 ), 4000000000U, 2147483647U },
            { "four billion, all affordable", Funds(), Funds(), 4000000000U, 4000000000U },
        };
        for ( const Case & test : cases ) {
            EXPECT_EQ( Dialog::CalculateMax( test.cost, test.funds, test.available ), test.expected ) << test.name;
        }
    }

    TEST( RecruitMaximum, AgreesWithTryingEveryCountInTurn )
    {
        // The largest n whose price the kingdom's payment check accepts, found by trying n = 1, 2, ... in turn, over
        // small treasuries where trying is cheap.
        const Funds costs[] = { gold( 20 ), Funds( 0, 0, 0, 1, 0, 0, 3000 ), Funds( 0, 0, 0, 0, 0, 1, 650 ), Funds( 0, 0, 3, 0, 0, 0, 0 ) };
        Kingdom kingdom;
        // Every cost is tried with every treasury. The amounts lie on both sides of a price, such
        // as 19 against 20 and 650 against 650, so an error of one in the division would show.
        for ( const Funds & cost : costs ) {
            for ( const int32_t goldHeld : { 0, 19, 650, 3000, 7000, 10001 } ) {
                for ( const int32_t other : { 0, 1, 2, 5 } ) {
                    // The second place stays at 0, which limits nothing because none of the costs
                    // above charges for it.
                    const Funds funds( other, 0, other, other, other, other, goldHeld );
                    kingdom.OddFundsResource( kingdom.GetFunds() );
                    kingdom.AddFundsResource( funds );
                    uint32_t tried = 0;
                    // The limit of 40 is the available count given to CalculateMax below. With 650
                    // gold at 20 each, 32 cost 640 and are accepted, 33 would cost 660, so the
                    // loop stops at 32; with 3000 gold it stops at the limit.
                    while ( tried < 40 && kingdom.AllowPayment( cost * ( tried + 1 ) ) ) {
                        ++tried;
                    }
                    EXPECT_EQ( Dialog::CalculateMax( cost, funds, 40 ), tried ) << cost.String() << " from " << funds.String();
                }
            }
        }
    }

    TEST( RecruitMaxMin, OnlyOneButtonIsOfferedAndTheLabelSaysWhereTheCountIs )
    {
        struct Case
        {
            bool maxEnabled;
            bool minEnabled;
            bool atMax;
            const char * label;
            bool maxAfter;
            bool minAfter;
        };
        // As long as one button is enabled on entry, the position alone decides: at the maximum
        // Min is offered under the label "Max", elsewhere Max under "Min". When both are disabled,
        // as with nothing affordable, they stay so and the label is empty.
        const Case cases[] = {
            { true, true, true, "Max", false, true },   { true, true, false, "Min", true, false },
            { false, true, false, "Min", true, false }, { true, false, true, "Max", false, true },
            { false, false, true, "", false, false },   { false, false, false, "", false, false },
        };
        for ( const Case & test : cases ) {
            norvane::Button maxButton;
            norvane::Button minButton;
            test.maxEnabled ? maxButton.enable() : maxButton.disable();
            test.minEnabled ? minButton.enable() : minButton.disable();
            EXPECT_EQ( Dialog::SwitchMaxMinButtons( maxButton, minButton, test.atMax ), test.label );
            EXPECT_EQ( maxButton.isEnabled(), test.maxAfter ) << test.label;
            EXPECT_EQ( minButton.isEnabled(), test.minAfter ) << test.label;
        }
    }

    TEST( RecruitForms, RunFromTheMonsterDownToItsBasicForm )
    {
        // The list starts with the monster itself and goes down one form at a time, and the
        // window's form switch walks it in this order. A monster with no lower form gives a list
        // of one, not an empty list.
        const std::vector<std::pair<int, std::vector<int>>> cases{
            { Monster::BLACK_DRAGON, { Monster::BLACK_DRAGON, Monster::RED_DRAGON, Monster::GREEN_DRAGON } },
            { Monster::RED_DRAGON, { Monster::RED_DRAGON, Monster::GREEN_DRAGON } },
            { Monster::VETERAN_PIKEMAN, { Monster::VETERAN_PIKEMAN, Monster::PIKEMAN } },
            { Monster::PEASANT, { Monster::PEASANT } },
            { Monster::GENIE, { Monster::GENIE } },
        };
        for ( const auto & test : cases ) {
            std::vector<int> ids;
            for ( const Monster & form : Dialog::RecruitForms( Monster( test.first ) ) ) {
                ids.push_back( form.GetID() );
            }
            EXPECT_EQ( ids, test.second ) << test.first;
        }
    }

    TEST_F( RecruitWindowTest, OpensAtTheMaximumWithMinOfferedAndEndsWithTheCountChosen )
    {
        // At 20 gold a Peasant, 80 gold pays for 4 of the 10 available, so each case below starts
        // from a count of 4.
        setFunds( gold( 80 ) );
        struct Case
        {
            const char * name;
            Script script;
            uint32_t expected;
        };
        // Starting from 4, five presses of Down reach 0 on the fourth and stay there, and one Up
        // gives 1. Where Enter and OK are tried at 0, the final 1 proves they were ignored, since
        // accepting then would have returned 0. Backspace clears the 4 so that the typed digit
        // stands alone, and a 9 is cut to 4.
        const Case cases[] = {
            { "OK at once", clickAt( 34 + 5, 249 + 5 ), 4 },
            { "Enter at once", enter, 4 },
            { "Escape", escape, 0 },
            { "Cancel", clickAt( 187 + 5, 249 + 5 ), 0 },
            { "Up at the maximum does nothing", key( SDLK_UP ) + clickUp() + wheelOverCount( 1 ) + enter, 4 },
            { "Down once", key( SDLK_DOWN ) + enter, 3 },
            { "Down by click and wheel", clickDown() + wheelOverCount( -1 ) + enter, 2 },
            { "Down below 0 stays at 0, then Up", key( SDLK_DOWN ) + key( SDLK_DOWN ) + key( SDLK_DOWN ) + key( SDLK_DOWN ) + key( SDLK_DOWN )
                                                       + key( SDLK_UP ) + enter,
              1 },
            { "Min, then Max", clickMinOrMax() + clickMinOrMax() + enter, 4 },
            { "Min, then Down: Enter and OK do nothing at 0", clickMinOrMax() + key( SDLK_DOWN ) + enter + clickAt( 34 + 5, 249 + 5 ) + key( SDLK_UP ) + enter, 1 },
            { "typed digits", key( SDLK_BACKSPACE ) + key( SDLK_3 ) + enter, 3 },
            { "typed digits are held at the maximum", key( SDLK_BACKSPACE ) + key( SDLK_9 ) + enter, 4 },
        };
        for ( const Case & test : cases ) {
            SCOPED_TRACE( test.name );
            const Troop chosen = recruit( test.script, Monster( Monster::PEASANT ), 10 );
            // The monster is returned even when the window is cancelled; only the count of 0 tells
            // that nothing was chosen.
            EXPECT_EQ( chosen.GetID(), Monster::PEASANT );
            EXPECT_EQ( chosen.GetCount(), test.expected );
        }
        // Nothing was bought: the window only chooses.
        EXPECT_EQ( blue().GetFunds().gold, 80 );
    }

    TEST_F( RecruitWindowTest, LabelFollowsTheCountAndMaxAndMinShareOnePlace )
    {
        // The maximum is again 4. Min takes polls 1 and 2 and leaves 1, the three Ups at polls 3
        // to 5 lead to 4, Down at poll 6 leaves 3 and Enter at poll 7 accepts it.
        setFunds( gold( 80 ) );
        const Troop chosen = recruit( clickMinOrMax() + key( SDLK_UP ) + key( SDLK_UP ) + key( SDLK_UP ) + key( SDLK_DOWN ) + enter,
                                      Monster( Monster::PEASANT ), 10 );
        EXPECT_EQ( chosen.GetCount(), 3U );
        // One frame as each poll began, the first before any input.
        ASSERT_GE( _frames.size(), 7U );
        struct Step
        {
            size_t frame;
            uint32_t count;
            const char * label;
            bool maxShown;
        };
        // A frame's index is the number of polls already played, so frame 2 shows the window after
        // the whole click on Min. The button changes only when the count reaches an end, while the
        // label goes as soon as it leaves one.
        const Step steps[] = {
            { 0, 4, "Max", false }, // at the maximum: Min is offered
            { 2, 1, "Min", true },  // Min clicked: at one, Max is offered
            { 3, 2, "", true },     // neither end: the buttons stay as they were
            { 5, 4, "Max", false }, // back at the maximum
            { 6, 3, "", false },    // one below it: Min stays offered
        };
        for ( const Step & step : steps ) {
            SCOPED_TRACE( step.frame );
            const norvane::Image & picture = _frames[step.frame];
            EXPECT_TRUE( showsCount( picture, step.count ) );
            // A step between the ends has no label, so there is no text to look for.
            if ( step.label[0] != '\0' ) {
                EXPECT_TRUE( showsLabel( picture, step.label ) );
            }
            // The label of the other end must not be drawn, which also catches an old label left
            // under a new one. A step without a label is checked against "Max".
            EXPECT_FALSE( showsLabel( picture, step.label[0] == '\0' ? "Max" : ( std::string( step.label ) == "Max" ? "Min" : "Max" ) ) );
            EXPECT_EQ( showsMaxButton( picture ), step.maxShown );
        }
    }

    TEST_F( RecruitWindowTest, HeldUpCountsAfterHalfASecondThenEveryTenthOnTheDelayClock )
    {
        // 200 gold pays for all 10 Peasants, so the count of 5 reached here is not cut short by
        // the maximum.
        setFunds( gold( 200 ) );
        const norvane::Point up{ corner().x + 205 + 5, corner().y + 154 + 5 };
        // Polls 1 and 2 click Min (count 1), poll 3 presses Up at 300 ms and polls 4 to 10 hold it; poll 11 releases it,
        // which is a click, and poll 12 accepts.
        Script script = clickMinOrMax();
        script.push_back( { kit::mouseMotion( up.x, up.y ), kit::mouseDown( SDL_BUTTON_LEFT, up.x, up.y ) } );
        // An empty poll brings no events: the button stays down and only the clock moves on by 100
        // ms.
        for ( int poll = 4; poll <= 10; ++poll ) {
            script.emplace_back();
        }
        script.push_back( { kit::mouseUp( SDL_BUTTON_LEFT, up.x, up.y ) } );
        script = script + enter;

        const Troop chosen = recruit( script, Monster( Monster::PEASANT ), 10 );
        // Repeats at 800, 900 and 1000 ms, then the click.
        EXPECT_EQ( chosen.GetCount(), 5U );
        ASSERT_GE( _frames.size(), 12U );
        // frames[i] shows what poll i left.
        const uint32_t expected[] = { 1, 1, 1, 1, 1, 1, 2, 3, 4, 5 };
        // The first expected value belongs to poll 2, hence the shift by 2. Polls 2 to 7 show 1;
        // poll 8, at 800 ms and half a second after the press, shows 2; polls 9 and 10 add one
        // each, and the release at poll 11 makes 5.
        for ( size_t poll = 2; poll <= 11; ++poll ) {
            EXPECT_TRUE( showsCount( _frames[poll], expected[poll - 2] ) ) << "after poll " << poll;
        }
    }

    TEST_F( RecruitWindowTest, FormsCycleBothWaysAndEachSwitchResetsTheCountToItsMaximum )
    {
        // Black Dragons 4000 gold and 2 sulfur, Red 3500 and 1, Green 3000 and 1: 3, 5 and 6 affordable.
        setFunds( Funds( 0, 0, 0, 7, 0, 0, 20000 ) );
        // This button does the same as the Left key, one step down the list of forms; the other
        // matches the Right key. Both wrap round at the ends.
        const Script nextForm = clickAt( 24 + 3, 80 + 3 );
        const Script previousForm = clickAt( 121 + 3, 80 + 3 );
        struct Case
        {
            const char * name;
            Script script;
            bool allowDowngrade;
            int monster;
            uint32_t count;
        };
        // The list runs Black, Red, Green. Two steps back from Black pass Green and end on Red. In
        // the reset case the count has gone from 3 to 1 before the switch, yet Red opens at its
        // own maximum of 5. Without the switch, neither the key nor a click at the button's place
        // changes the form or the count.
        const Case cases[] = {
            { "no switch", enter, true, Monster::BLACK_DRAGON, 3 },
            { "Left: the next form", key( SDLK_LEFT ) + enter, true, Monster::RED_DRAGON, 5 },
            { "the next-form button twice", nextForm + nextForm + enter, true, Monster::GREEN_DRAGON, 6 },
            { "after the last comes the first", key( SDLK_LEFT ) + key( SDLK_LEFT ) + key( SDLK_LEFT ) + enter, true, Monster::BLACK_DRAGON, 3 },
            { "Right: before the first comes the last", key( SDLK_RIGHT ) + enter, true, Monster::GREEN_DRAGON, 6 },
            { "the previous-form button", previousForm + previousForm + enter, true, Monster::RED_DRAGON, 5 },
            { "a changed count is reset", key( SDLK_DOWN ) + key( SDLK_DOWN ) + key( SDLK_LEFT ) + enter, true, Monster::RED_DRAGON, 5 },
            { "without the switch", key( SDLK_LEFT ) + nextForm + enter, false, Monster::BLACK_DRAGON, 3 },
        };
        for ( const Case & test : cases ) {
            SCOPED_TRACE( test.name );
            const Troop chosen = recruit( test.script, Monster( Monster::BLACK_DRAGON ), 10, test.allowDowngrade );
            EXPECT_EQ( chosen.GetID(), test.monster );
            EXPECT_EQ( chosen.GetCount(), test.count );
        }
    }

    TEST_F( RecruitWindowTest, SwitchButtonsShowOnlyWithTheSwitchAndMoreThanOneForm )
    {
        // There is gold but no sulfur, so no Black Dragon can be paid for. Its switch buttons are
        // expected all the same, because they depend on the switch and the number of forms and not
        // on the funds.
        setFunds( gold( 100000 ) );
        const norvane::Point button{ corner().x + 24 + 3, corner().y + 80 + 3 };
        struct Case
        {
            int monster;
            bool allowDowngrade;
            bool shown;
        };
        for ( const Case & test : { Case{ Monster::BLACK_DRAGON, true, true }, Case{ Monster::BLACK_DRAGON, false, false },
                                    Case{ Monster::PEASANT, true, false } } ) {
            recruit( escape, Monster( test.monster ), 3, test.allowDowngrade );
            ASSERT_FALSE( _frames.empty() );
            // The switch buttons are the recruit arrows turned, a generated sheet the decoder cannot name; without them
            // the window's own picture shows there.
            EXPECT_EQ( !kit::DecodedPicture( _frames.front() ).at( button.x, button.y ).is( ICN::RECRBKG, 0 ), test.shown ) << test.monster;
        }
    }

    TEST_F( RecruitWindowTest, CostLinesAndIconsMoveForASecondResource )
    {
        setFunds( Funds( 0, 0, 0, 7, 0, 0, 20000 ) );
        const norvane::Point origin = corner();
        const norvane::Rect clip{ 0, 0, 640, 480 };
        const norvane::Sprite & goldIcon = norvane::AGG::GetICN( ICN::RESOURCE, 6 );
        const norvane::Sprite & sulfurIcon = norvane::AGG::GetICN( ICN::RESOURCE, 3 );

        recruit( escape, Monster( Monster::PEASANT ), 10 );
        ASSERT_FALSE( _frames.empty() );
        // Peasants cost gold only: one line of 200 spent and 19800 kept, centred on 160.
        EXPECT_TRUE( showsCentred( _frames.front(), "200 (19800)", LegacyFont::SMALL, origin.x + 160, origin.y + 228 ) )
            << "the total of 10 Peasants";
        // The gold icon is looked for twice, beside the price of one creature and beside the
        // total.
        EXPECT_TRUE( kit::showsSprite( _frames.front(), goldIcon, origin.x + 175, origin.y + 75, false, clip ) );
        EXPECT_TRUE( kit::showsSprite( _frames.front(), goldIcon, origin.x + 130, origin.y + 200, false, clip ) );
        EXPECT_TRUE( showsCentred( _frames.front(), "20", LegacyFont::SMALL, origin.x + 205, origin.y + 103 ) );

        recruit( escape, Monster( Monster::BLACK_DRAGON ), 10 );
        ASSERT_FALSE( _frames.empty() );
        // 3 Black Dragons: 12000 of 20000 gold and 6 of 7 sulfur, on two lines.
        EXPECT_TRUE( showsCentred( _frames.front(), "12000 (8000)", LegacyFont::SMALL, origin.x + 133, origin.y + 228 ) );
        EXPECT_TRUE( showsCentred( _frames.front(), "6 (1)", LegacyFont::SMALL, origin.x + 195, origin.y + 228 ) );
        // With a second resource the gold icons stand 25 pixels further left than for the
        // Peasants, 150 instead of 175 and 105 instead of 130, and each sulfur icon is 75 pixels
        // to the right of its gold one.
        EXPECT_TRUE( kit::showsSprite( _frames.front(), goldIcon, origin.x + 150, origin.y + 75, false, clip ) );
        EXPECT_TRUE( kit::showsSprite( _frames.front(), goldIcon, origin.x + 105, origin.y + 200, false, clip ) );
        EXPECT_TRUE( kit::showsSprite( _frames.front(), sulfurIcon, origin.x + 225, origin.y + 75, false, clip ) );
        EXPECT_TRUE( kit::showsSprite( _frames.front(), sulfurIcon, origin.x + 180, origin.y + 200, false, clip ) );
        // The upper line gives the price of a single creature and does not change with the count,
        // unlike the totals above.
        EXPECT_TRUE( showsCentred( _frames.front(), "4000", LegacyFont::SMALL, origin.x + 183, origin.y + 103 ) );
        EXPECT_TRUE( showsCentred( _frames.front(), "2", LegacyFont::SMALL, origin.x + 240, origin.y + 103 ) );
    }

    TEST_F( RecruitWindowTest, NothingAffordableLeavesOnlyCancel )
    {
        // One gold short of a Peasant's price makes the maximum 0.
        setFunds( gold( 19 ) );
        const Troop chosen
            = recruit( enter + clickAt( 34 + 5, 249 + 5 ) + clickMinOrMax() + key( SDLK_UP ) + key( SDLK_DOWN ) + escape, Monster( Monster::PEASANT ), 10 );
        EXPECT_EQ( chosen.GetCount(), 0U );
        ASSERT_FALSE( _frames.empty() );
        // Every frame is checked, so no step of the script, from Enter and OK to the arrow keys,
        // may change the count or bring a button to life, not even for one poll.
        for ( const norvane::Image & picture : _frames ) {
            EXPECT_TRUE( showsCount( picture, 0 ) );
            // The Max button in its disabled look, no label.
            EXPECT_TRUE( showsButton( picture, 907, 0 ) );
            EXPECT_FALSE( showsButton( picture, ICN::RECRUIT, 4 ) );
            EXPECT_FALSE( showsLabel( picture, "Max" ) );
        }
    }

    TEST_F( RecruitWindowTest, MonsterInformationOpensForTheCurrentFormAndItsEscapeDoesNotCancel )
    {
        setFunds( gold( 80 ) );
        const norvane::Point monster{ corner().x + 40 + 30, corner().y + 35 + 30 };
        // A left click opens the window, which takes the next poll (Escape) as its own; Enter then buys.
        const Troop chosen = recruit( kit::leftClick( monster.x, monster.y ) + escape + enter, Monster( Monster::PEASANT ), 10 );
        EXPECT_EQ( chosen.GetCount(), 4U );
        // A right press shows the pop-up until the release.
        const Troop afterPopUp = recruit( Script{ { kit::mouseMotion( monster.x, monster.y ), kit::mouseDown( SDL_BUTTON_RIGHT, monster.x, monster.y ) },
                                                  { kit::mouseUp( SDL_BUTTON_RIGHT, monster.x, monster.y ) } }
                                              + key( SDLK_DOWN ) + enter,
                                          Monster( Monster::PEASANT ), 10 );
        EXPECT_EQ( afterPopUp.GetCount(), 3U );

        ASSERT_EQ( _infoRequests.size(), 2U );
        EXPECT_EQ( _infoRequests[0].monster, Monster::PEASANT );
        // The request carries the number available in the dwelling, 10, and not the 4 selected in
        // the window.
        EXPECT_EQ( _infoRequests[0].count, 10U );
        EXPECT_EQ( _infoRequests[0].flags, 0x200F );
        // Only the left click asks for the extra low bits. The right press sends 0x2000 alone,
        // which makes the recorder wait for the release.
        EXPECT_EQ( _infoRequests[1].flags, 0x2000 );
    }

    TEST_F( RecruitWindowTest, FourBillionAvailableOpensAtOnce )
    {
        // The treasury pays for 2000000000 / 20 = 100000000 Peasants, fewer than the four billion
        // available, so the funds set the opening count.
        setFunds( gold( 2000000000 ) );
        const Troop chosen = recruit( enter, Monster( Monster::PEASANT ), 4000000000U );
        EXPECT_EQ( chosen.GetCount(), 100000000U );
    }

    TEST_F( RecruitWindowTest, YOffsetMovesTheWindowDown )
    {
        setFunds( gold( 80 ) );
        // The offset is added to the centred corner, so -65 places the window 65 pixels higher and
        // leaves x alone. The script ends with a key because clickAt does not know about the
        // offset.
        recruit( escape, Monster( Monster::PEASANT ), 10, false, -65 );
        ASSERT_FALSE( _frames.empty() );
        const norvane::Rect placed = kit::DecodedPicture( _frames.front() ).bounds( ICN::RECRBKG, 0 );
        EXPECT_EQ( placed.x, corner().x );
        EXPECT_EQ( placed.y, corner( -65 ).y );
    }

    TEST_F( RecruitWindowTest, DwellingPopUpStandsHighAndGoesOnTheRelease )
    {
        // The right button is pressed, held for one quiet poll and released, which gives a middle
        // frame where the pop-up must still be standing.
        const Script held{ { kit::mouseMotion( 5, 5 ), kit::mouseDown( SDL_BUTTON_RIGHT, 5, 5 ) }, {}, { kit::mouseUp( SDL_BUTTON_RIGHT, 5, 5 ) } };
        runWindow( held, [] { Dialog::Windows::DwellingInfo( Monster( Monster::PEASANT ), 12 ); }, false );
        ASSERT_GE( _frames.size(), 3U );
        const norvane::Rect placed = kit::DecodedPicture( _frames[1] ).bounds( ICN::RECR2BKG, 0 );
        EXPECT_EQ( placed.x, ( 640 - kit::recruitWindowWidth ) / 2 );
        // The top is expected 224 pixels above the middle of the display, at y = 16, and not where
        // centring the window would put it.
        EXPECT_EQ( placed.y, 240 - 224 );
        EXPECT_TRUE( showsCentred( _frames[1], "Available: 12", LegacyFont::SMALL, placed.x + 80, placed.y + 135 ) );
        // The pop-up ended with the poll of the release: no further poll began.
        EXPECT_EQ( _frames.size(), 3U );
    }

    TEST_F( RecruitWindowTest, ProgramAnswersOpenTheRealWindows )
    {
        setFunds( gold( 80 ) );
        // Replaces the recorder from SetUp, so the general Dialog calls below have to reach the
        // real windows by way of the program's answerer; the other tests call those windows
        // directly.
        Dialog::SetAnswerer( std::make_unique<Dialog::ProgramAnswerer>() );
        Troop chosen;
        runWindow( key( SDLK_DOWN ) + enter, [&] { chosen = Dialog::RecruitMonster( Monster( Monster::PEASANT ), 10, false, 0 ); } );
        EXPECT_EQ( chosen.GetCount(), 3U );
        const Script held{ { kit::mouseMotion( 5, 5 ), kit::mouseDown( SDL_BUTTON_RIGHT, 5, 5 ) }, { kit::mouseUp( SDL_BUTTON_RIGHT, 5, 5 ) } };
        runWindow( held, [] { Dialog::DwellingInfo( Monster( Monster::PEASANT ), 12 ); }, false );
        ASSERT_FALSE( _frames.empty() );
        // Only the presence of the pop-up's background is checked; its place and text have their
        // own test.
        EXPECT_NE( kit::DecodedPicture( _frames.front() ).count( ICN::RECR2BKG, 0 ), 0U );
    }

    TEST_F( RecruitWindowTest, Gallery )
    {
        std::map<std::string, norvane::Image> pictures;
        setFunds( Funds( 0, 0, 0, 7, 0, 0, 20000 ) );
        recruit( escape, Monster( Monster::PEASANT ), 10 );
        // The picture is copied out at once, because the next window run replaces the frames.
        pictures["recruit_one_resource.png"] = _frames.front();
        recruit( escape, Monster( Monster::BLACK_DRAGON ), 10, true );
        pictures["recruit_two_resources_forms.png"] = _frames.front();
        setFunds( gold( 10 ) );
        recruit( escape, Monster( Monster::PEASANT ), 10 );
        pictures["recruit_nothing_affordable.png"] = _frames.front();
        const Script held{ { kit::mouseMotion( 5, 5 ), kit::mouseDown( SDL_BUTTON_RIGHT, 5, 5 ) }, { kit::mouseUp( SDL_BUTTON_RIGHT, 5, 5 ) } };
        runWindow( held, [] { Dialog::Windows::DwellingInfo( Monster( Monster::GENIE ), 3 ); }, false );
        // The frame taken as the release poll began, with the pop-up still up. at() throws if the
        // run gave fewer than two frames.
        pictures["dwelling_popup.png"] = _frames.at( 1 );

        std::filesystem::create_directories( recruitGalleryFolder );
        // The table of checksums leads the loop: each name in it must have a picture, while a
        // picture missing from the table would be neither saved nor compared. A new picture
        // therefore needs an entry in both.
        for ( const auto & expected : recruitGalleryChecksums() ) {
            const auto picture = pictures.find( expected.first );
            ASSERT_NE( picture, pictures.end() ) << expected.first;
            const std::string path = recruitGalleryFolder + "/" + expected.first;
            // Saving comes before the comparison, so a picture with a wrong checksum is already on
            // disk to be looked at. The checksum is only expected, not asserted, which lets the
            // remaining pictures be saved after a mismatch.
            ASSERT_TRUE( norvane::Save( picture->second, path ) ) << path;
            const std::vector<uint8_t> pixels = kit::imageLayer( picture->second );
            EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), expected.second ) << "see " << path;
        }
    }
} // namespace recruit_test
