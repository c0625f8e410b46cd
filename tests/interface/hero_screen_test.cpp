// The hero screen opened for real on a small world: its layout read back from the coded
// frames of the test kit, its input given as clicks, keys and held buttons through the
// real input loop, and its boxes read from the text support echo.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "army.h"
#include "artifact.h"
#include "castle.h"
#include "color.h"
#include "dialog.h"
#include "dialog_game.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "heroes_indicator.h"
#include "icn.h"
#include "icn_generated.h"
#include "image_file.h"
#include "image_tool.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_clock.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_mp2.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "logging.h"
#include "luck_morale.h"
#include "maps.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "turn_dialogs.h"
#include "ui_text.h"
#include "world.h"

namespace {
    // Used for both width and height, so the world has 16 * 16 = 256 tiles. The tile indices the
    // tests give to heroes (20, 40 and 60) must stay below that.
    constexpr int32_t heroScreenMapSide = 16;
    // The hero stands on a town's entrance tile, where the town cases put a town.
    constexpr int32_t heroScreenTile = 20;

    // Places on the screen, as offsets from the window's inner corner.
    const norvane::Point heroExitSpot{ 603 + 10, 318 + 60 };
    // The dismiss button's corner is at 4, 318 and it measures 36 by 124, so 18 across lands in
    // its middle column and 60 down is near half its height. The other spots are likewise a button
    // or icon corner plus a step inside.
    const norvane::Point heroDismissSpot{ 4 + 18, 318 + 60 };
    const norvane::Point heroPrevSpot{ 10, 470 };
    const norvane::Point heroNextSpot{ 628, 470 };
    const norvane::Point heroSpreadSpot{ 516 + 10, 63 + 10 };
    const norvane::Point heroGroupedSpot{ 552 + 10, 63 + 10 };
    const norvane::Point heroPortraitSpot{ 49 + 50, 31 + 40 };

    // Slots lie 88 pixels apart, and the last term steps from the slot's corner to a point inside
    // it. Slot 3 gives x = 156 + 3 * 88 + 41 = 461 and y = 176.
    norvane::Point heroArmyCell( const int32_t slot )
    {
        return { 156 + slot * 88 + 41, 130 + 46 };
    }

    // Column and row count from 0, with 79 pixels from cell to cell both ways. Column 4, row 1
    // gives 51 + 316 + 32 = 399 and 308 + 79 + 32 = 419, which is bag slot 11, since a row holds
    // seven cells.
    norvane::Point heroArtifactCell( const int32_t column, const int32_t row )
    {
        return { 51 + column * 79 + 32, 308 + row * 79 + 32 };
    }

    // Counts the hero quick-information pop-ups asked for.
    class HeroQuickInfoCounter : public Dialog::Answerer
    {
    public:
        // The count lives with the caller because SetAnswerer takes ownership of this object, so
        // the test could not read a count kept inside it. The caller's int must outlive every
        // pop-up.
        explicit HeroQuickInfoCounter( int & count ) : _count( count ) {}

        void QuickInfo( const HeroBase & /* hero */ ) override { ++_count; }

    private:
        int & _count;
    };

    // A script whose polls each move the test clock on by a step before they begin, the first one excepted.
    class HeroTimedEvents : public kit::DialogEvents
    {
    public:
        // The clock is held by reference and must live as long as anything polls this source. A
        // step of 100 ms makes poll number n begin at (n - 1) * 100 ms.
        HeroTimedEvents( std::vector<std::vector<SDL_Event>> polls, kit::ManualClock & clock, const uint64_t stepMs )
            : DialogEvents( std::move( polls ) ), _clock( clock ), _stepMs( stepMs )
        {}

        // The input loop calls this repeatedly until it returns false, and that whole run of calls
        // counts as one poll. The clock must therefore move once per run, not once per event.
        bool poll( SDL_Event & event ) override
        {
            // True only on the first call of a run, because the flag stays set until the run's
            // closing false.
            if ( !_inPoll ) {
                _inPoll = true;
                // Skipping the very first run lets the script start at the clock's initial time,
                // so a button pressed in it is pressed at 0 ms.
                if ( _started ) {
                    _clock.advance( _stepMs );
                }
                _started = true;
            }
            if ( DialogEvents::poll( event ) ) {
                return true;
            }
            // No events are left in this poll, so the next call opens a new one and moves the
            // clock again. An empty poll passes through here at once and still costs one step.
            _inPoll = false;
            return false;
        }

    private:
        kit::ManualClock & _clock;
        const uint64_t _stepMs;
        bool _inPoll{ false };
        bool _started{ false };
    };

    // Each test builds a script, a list of polls with the events of each, hands it to open() and
    // then reads the result code and the recorded frames. Frame n is the picture at the start of
    // poll n, so it shows the effect of polls 0 to n - 1. Display, settings, players and world are
    // process-wide, which is why the constructor sets them up and the destructor puts them back.
    class HeroScreenTest : public ::testing::Test
    {
    protected:
        HeroScreenTest()
        {
            // EXPECT rather than ASSERT, since the fatal checks of GoogleTest return from the
            // function and cannot be used in a constructor.
            EXPECT_TRUE( _video.isReady() );
            display().resize( 640, 480 );
            EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
            // The scripts press Escape, Return, Left and Right and rely on the default bindings of
            // these keys.
            Game::HotKeysDefaults();
            LocalEvent::Get().PauseCycling();
            Settings::Get().SetEvilInterface( false );
            Players & players = Settings::Get().GetPlayers();
            // Both colours must be in play before Blue is looked up on the next line. Red takes
            // its turn in the test of the colourless hero.
            players.Init( Color::BLUE | Color::RED );
            Players::Get( Color::BLUE )->SetControl( CONTROL_HUMAN );
            players.setCurrentColor( Color::BLUE );
            // The world has to exist before addHero, which takes heroes, tiles and the kingdom
            // from it. The object on the tile alone does not make the hero count as being in a
            // town; tests that need that add a Castle themselves.
            kit::WorldBuilder( heroScreenMapSide, heroScreenMapSide ).object( heroScreenTile, MP2::OBJ_CASTLE ).build();
            Interface::Basic::Get().clearRequests();
            // The order of these two calls is the order of the heroes in Blue's kingdom, which the
            // previous and next buttons follow.
            _hero = addHero( heroScreenTile, 0 );
            _other = addHero( 40, 1 );
        }

        ~HeroScreenTest() override
        {
            // echoOf switches the mode off itself, but not if its step throws; this covers that
            // case.
            Logging::setTextSupportMode( false );
            LocalEvent::Get().ResumeCycling();
            // Drops an answerer that may hold a reference to a local variable of the finished
            // test.
            Dialog::SetAnswerer( nullptr );
            Settings::Get().SetEvilInterface( false );
            Settings::Get().GetPlayers().setCurrentColor( Color::BLUE );
            // The focus can still be on a hero of this world, so it is cleared before the world is
            // reset. The cast selects the overload that takes a hero.
            Interface::Basic::Get().SetFocus( static_cast<Heroes *>( nullptr ) );
            world.Reset();
            Interface::Basic::Get().clearRequests();
        }

        static norvane::Display & display() { return norvane::Display::instance(); }

        // A hero of the pool joins Blue with two troops, a charm in the second bag slot and no skills.
        static Heroes * addHero( const int32_t index, const int id )
        {
            // The hero belongs to the world, and the returned pointer is not to be deleted. After
            // world.Reset() a test must call addHero again and store the new pointers.
            Heroes * hero = world.GetHeroes( id );
            EXPECT_NE( hero, nullptr );
            // Position is kept on both sides, in the hero and in the tile, and ownership likewise
            // in the hero's colour and in the kingdom's list. Set them together, or the two sides
            // disagree.
            hero->SetCenter( Maps::GetPoint( index ) );
            world.GetTiles( index ).SetHeroes( hero );
            hero->SetColor( Color::BLUE );
            world.GetKingdom( Color::BLUE ).AddHeroes( hero );
            // Skills and bag are emptied first, so that nothing the hero starts with changes the
            // drawing or occupies a slot that a test moves into.
            hero->GetSecondarySkills() = Skill::SecSkills();
            for ( Artifact & artifact : hero->GetBagArtifacts() ) {
                artifact = Artifact( Artifact::UNKNOWN );
            }
            hero->GetBagArtifacts()[1] = Artifact( Artifact::LUCKY_RABBITS_FOOT );
            // On the emptied army the peasants land in slot 0 and the goblins in the next one,
            // leaving slot 3 free as the target of the move test.
            Army & army = hero->GetArmy();
            army.Clean();
            army.JoinTroop( Monster( Monster::PEASANT ), 10, true );
            army.JoinTroop( Monster( Monster::GOBLIN ), 5, true );
            // Tests expect the cursor on the spread icon at first opening, so the formation is set
            // explicitly.
            army.SetSpreadFormat( true );
            return hero;
        }

        // The window's inner corner.
        static norvane::Point origin() { return { ( display().width() - 640 ) / 2, ( display().height() - 480 ) / 2 }; }

        // On the 640 by 480 display the origin is 0, 0 and offsets equal screen positions. Going
        // through here keeps the tests correct for a larger display, where the window is centred.
        static norvane::Point at( const norvane::Point & offset ) { return { origin().x + offset.x, origin().y + offset.y }; }

        // A click takes two polls of the script, which matters when picking a frame: after one
        // click the result is in frame 2, after two clicks in frame 4.
        static std::vector<std::vector<SDL_Event>> click( const norvane::Point & offset )
        {
            const norvane::Point p = at( offset );
            return kit::leftClick( p.x, p.y );
        }

        static std::vector<SDL_Event> hover( const norvane::Point & offset )
        {
            const norvane::Point p = at( offset );
            return { kit::mouseMotion( p.x, p.y ) };
        }

        // The button is pressed and not released, so a box shown while it is held stays open until
        // a later poll carries a mouse-up.
        static std::vector<SDL_Event> rightPress( const norvane::Point & offset )
        {
            const norvane::Point p = at( offset );
            return { kit::mouseMotion( p.x, p.y ), kit::mouseDown( SDL_BUTTON_RIGHT, p.x, p.y ) };
        }

        // Joins whole scripts into one, keeping the order of their polls. An empty script adds
        // nothing, whereas a script with one empty poll adds a frame without input.
        static std::vector<std::vector<SDL_Event>> concat( std::vector<std::vector<std::vector<SDL_Event>>> parts )
        {
            std::vector<std::vector<SDL_Event>> script;
            for ( auto & part : parts ) {
                script.insert( script.end(), part.begin(), part.end() );
            }
            return script;
        }

        static std::vector<std::vector<SDL_Event>> escape() { return { kit::keyStroke( SDLK_ESCAPE ) }; }

        // The defaults are the full screen with everything enabled. Brace lists in the tests fill
        // the members in this order: read-only, no dismissal, no switching.
        struct Flags
        {
            bool readOnly{ false };
            bool noDismiss{ false };
            bool noSwitch{ false };
        };

        // Opens the screen of the hero with the script; the result, and the events source for its frames.
        int open( Heroes & hero, const Flags flags, std::vector<std::vector<SDL_Event>> script )
        {
            // The old source goes first: it puts back the source it found when it goes.
            _events.reset();
            // A plain assignment would build the new source before destroying the old one, whose
            // destructor would then put back an earlier source over the new one. The frames stay
            // readable until the next call of open().
            _events = std::make_unique<kit::DialogEvents>( std::move( script ) );
            return hero.OpenDialog( flags.readOnly, false, flags.noDismiss, flags.noSwitch );
        }

        // The status line as it shows that text: the panel, with the text centred on it.
        static bool statusShows( const norvane::Image & screen, const std::string & text )
        {
            // Rebuilds the expected panel off screen and compares it pixel by pixel, so wrong
            // text, a shifted line and leftovers of a longer earlier text all fail.
            const norvane::Sprite & panel = norvane::AGG::GetICN( ICN::HSBTNS, 8 );
            norvane::Image expected( panel.width(), panel.height() );
            norvane::Copy( panel, expected );
            const Text line( text, LegacyFont::NORMAL );
            line.Blit( panel.width() / 2 - line.w() / 2, 13 - ( line.h() + 5 ) / 2, expected );
            const norvane::Point corner = at( { 22, 460 } );
            for ( int32_t y = 0; y < panel.height(); ++y ) {
                for ( int32_t x = 0; x < panel.width(); ++x ) {
                    // The two images have different widths, so the same panel pixel needs its own
                    // row-by-row index in each.
                    const size_t shown =
                        static_cast<size_t>( corner.y + y ) * static_cast<size_t>( screen.width() ) + static_cast<size_t>( corner.x + x );
                    if ( screen.image()[shown] !=
                         expected.image()[static_cast<size_t>( y ) * static_cast<size_t>( panel.width() ) + static_cast<size_t>( x )] ) {
                        return false;
                    }
                }
            }
            return true;
        }

        // Every pixel of the area shows the sprite as drawn there.
        static bool showsSprite( const norvane::Image & screen, const norvane::Sprite & sprite, const norvane::Point & offset )
        {
            // Draws the sprite once more over a copy of the screen. If that changes no pixel, the
            // sprite was already there; its transparent pixels leave the copy as it is and so
            // place no demand on the background.
            norvane::Image expected( screen.width(), screen.height() );
            norvane::Copy( screen, expected );
            const norvane::Point p = at( offset );
            norvane::Blit( sprite, expected, p.x, p.y );
            return std::equal( screen.image(),
                               screen.image() + static_cast<size_t>( screen.width() ) * static_cast<size_t>( screen.height() ),
                               expected.image() );
        }

        // The boxes that the steps wrote as the text support mode echoes them.
        template <class Step>
        static std::string echoOf( const Step & step )
        {
            // The mode is on only around the step, so the captured text holds what the step
            // caused. An empty result means that no box was echoed.
            Logging::setTextSupportMode( true );
            testing::internal::CaptureStderr();
            step();
            std::string echo = testing::internal::GetCapturedStderr();
            Logging::setTextSupportMode( false );
            return echo;
        }

        // Members are destroyed in reverse order: the event source goes first, then the roots, and
        // the video session last. Keep the session at the top so that it outlasts what is used on
        // it.
        kit::VideoSession _video;
        kit::IsolatedRoots _roots;
        std::unique_ptr<kit::DialogEvents> _events;
        Heroes * _hero{ nullptr };
        Heroes * _other{ nullptr };
    };
} // namespace

// Compares positions and sizes of the pieces for both interface styles. DecodedPicture tells which
// sprite and frame a pixel came from, so a piece is found by its identity and not by its look.
TEST_F( HeroScreenTest, EveryPieceStandsInItsPlace )
{
    for ( const bool evil : { false, true } ) {
        Settings::Get().SetEvilInterface( evil );
        // The empty first poll gives the screen one pass without input. Frame 0 is then the
        // opening picture, and frame 1 is the one whose status line is read below.
        EXPECT_EQ( open( *_hero, {}, { {}, kit::keyStroke( SDLK_ESCAPE ) } ), Dialog::CANCEL );
        const kit::DecodedPicture drawn( _events->frames().at( 0 ) );
        const norvane::Point o = origin();

        EXPECT_TRUE( drawn.at( o.x + 300, o.y + 295 ).is( ICN::HEROBKG, 0 ) );
        EXPECT_EQ( drawn.bounds( evil ? ICN::HEROEXTE : ICN::HEROEXTG, 0 ), norvane::Rect( o.x, o.y, 156, 24 ) );
        // The title of the other style must be absent, which catches a screen that draws both or
        // ignores the setting.
        EXPECT_EQ( drawn.count( evil ? ICN::HEROEXTG : ICN::HEROEXTE, 0 ), 0U );
        EXPECT_EQ( drawn.bounds( ICN::CREST, static_cast<uint32_t>( Color::GetIndex( Color::BLUE ) ) ),
                   norvane::Rect( o.x + 49, o.y + 130, 101, 95 ) );
        EXPECT_EQ( drawn.bounds( ICN::HSICONS, 1 ), norvane::Rect( o.x + 512, o.y + 86, 34, 22 ) );
        EXPECT_EQ( drawn.bounds( ICN::HSICONS, 8 ), norvane::Rect( o.x + 550, o.y + 88, 34, 20 ) );
        EXPECT_EQ( drawn.bounds( ICN::HSICONS, 10 ), norvane::Rect( o.x + 552, o.y + 63, 33, 20 ) );
        // The cursor frames the spread icon, one pixel up and left of it.
        EXPECT_EQ( drawn.bounds( ICN::HSICONS, 11 ), norvane::Rect( o.x + 515, o.y + 62, 35, 22 ) );
        EXPECT_EQ( drawn.bounds( ICN::HSBTNS, 8 ), norvane::Rect( o.x + 22, o.y + 460, 596, 20 ) );
        EXPECT_EQ( drawn.bounds( ICN::HSBTNS, 4 ), norvane::Rect( o.x, o.y + 460, 22, 20 ) );
        EXPECT_EQ( drawn.bounds( ICN::HSBTNS, 6 ), norvane::Rect( o.x + 618, o.y + 460, 22, 20 ) );
        EXPECT_TRUE( drawn.fills( { o.x + 603, o.y + 318, 36, 124 }, ICN::HSBTNS, 2 ) );
        // The dismiss button's middle keeps its own picture; its edges took the exit button's outline.
        EXPECT_TRUE( drawn.fills( { o.x + 4 + 9, o.y + 318 + 4, 19, 110 }, ICN::HSBTNS, 0 ) );
        EXPECT_TRUE( statusShows( _events->frames().at( 1 ), "Hero Screen" ) );
    }
}

// Runs one script against each way of opening the screen and reads the buttons twice, from the
// first frame and from the result code.
TEST_F( HeroScreenTest, FlagsDecideWhichButtonsWorkShowOrGrey )
{
    // The first fields after the flags describe the world to arrange, the last four what is
    // expected. dismissEnabled is checked only where dismissShown is true.
    struct Case
    {
        const char * caller;
        Flags flags;
        bool alone;
        bool inTown;
        bool scenarioBound;
        bool switching;
        bool dismissShown;
        bool dismissEnabled;
    };
    // Read-only alone, as in the town construction row, already hides both the dismiss button and
    // the neighbour buttons.
    const std::vector<Case> cases{
        { "adventure map", {}, false, false, false, true, true, true },
        { "battle pop-up", { true, true, true }, false, false, false, false, false, false },
        { "town construction", { true, false, false }, false, false, false, false, false, false },
        { "army joining", { false, true, true }, false, false, false, false, false, false },
        { "level-up", { false, true, true }, false, false, false, false, false, false },
        { "kingdom of one hero", {}, true, false, false, false, true, true },
        { "hero in a town", {}, false, true, false, true, true, false },
        { "hero bound by the scenario", {}, false, false, true, true, true, false },
    };
    for ( const Case & c : cases ) {
        if ( c.alone ) {
            world.GetKingdom( Color::BLUE ).RemoveHeroes( _other );
        }
        if ( c.inTown ) {
            world.GetAllCastles().AddCastle(
                std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Keep", _hero->GetCenter(), BUILD_CASTLE ) );
        }
        if ( c.scenarioBound ) {
            _hero->SetModes( Heroes::NOT_DISMISSABLE );
        }

        // A click on each of the three, then the hotkeys of both neighbours: only enabled buttons answer.
        // An enabled dismiss asks its question, which Escape refuses.
        const std::vector<std::vector<SDL_Event>> refusal =
            c.dismissShown && c.dismissEnabled ? escape() : std::vector<std::vector<SDL_Event>>{};
        // The Escape for the question may be sent only if the question opens; otherwise it would
        // close the screen before Left is tried. Left then ends the screen with PREV where
        // switching works, and where it is ignored the last Escape gives CANCEL.
        const int result =
            open( *_hero, c.flags, concat( { click( heroDismissSpot ), refusal, { kit::keyStroke( SDLK_LEFT ) }, escape() } ) );
        const norvane::Image & first = _events->frames().at( 0 );
        const kit::DecodedPicture drawn( first );
        const norvane::Point o = origin();

        EXPECT_EQ( drawn.count( ICN::HSBTNS, 4 ) > 0, c.switching ) << c.caller;
        EXPECT_EQ( drawn.count( ICN::HSBTNS, 6 ) > 0, c.switching ) << c.caller;
        if ( c.dismissShown ) {
            // The greyed sprite is drawn over the frame at the button's corner. An enabled button
            // differs from it in some pixel, so the check comes out false.
            const bool greyed = showsSprite( first, norvane::AGG::GetICN( norvane::AGG::HERO_SCREEN_DISMISS_DISABLED, 0 ), { 4, 318 } );
            EXPECT_EQ( greyed, !c.dismissEnabled ) << c.caller;
        }
        if ( !c.dismissShown ) {
            EXPECT_TRUE( drawn.fills( { o.x + 4, o.y + 318, 36, 124 }, ICN::HEROBKG, 0 ) ) << c.caller;
        }

        // "Move left" is PREV where switching works.
        EXPECT_EQ( result, c.switching ? Dialog::PREV : Dialog::CANCEL ) << c.caller;

        _hero->ResetModes( Heroes::NOT_DISMISSABLE );
        if ( c.inTown ) {
            // The castle added for this case would put the hero in a town in all later cases too,
            // so the world is rebuilt and both hero pointers are fetched again.
            world.Reset();
            kit::WorldBuilder( heroScreenMapSide, heroScreenMapSide ).object( heroScreenTile, MP2::OBJ_CASTLE ).build();
            _hero = addHero( heroScreenTile, 0 );
            _other = addHero( 40, 1 );
        }
        if ( c.alone ) {
            world.GetKingdom( Color::BLUE ).AddHeroes( _other );
        }
    }
}

TEST_F( HeroScreenTest, ExitButtonAndCloseHotkeysReturnCancel )
{
    const std::vector<std::vector<std::vector<SDL_Event>>> scripts{ click( heroExitSpot ), escape(), { kit::keyStroke( SDLK_RETURN ) } };
    for ( const auto & script : scripts ) {
        // Checks that the script was enough. A screen that ignored the input would go on polling
        // past its end and raise the overrun count.
        EXPECT_EQ( open( *_hero, {}, script ), Dialog::CANCEL );
        EXPECT_EQ( _events->overrun(), 0U );
    }
    // The window puts back what it covered.
    display().fill( 0 );
    // The display was filled with zeros, so after closing, the largest pixel value can be 0 only
    // if the whole area was restored.
    open( *_hero, {}, escape() );
    EXPECT_EQ( *std::max_element( display().image(), display().image() + 640 * 480 ), 0 );
}

// With two heroes both directions lead to the same neighbour, so the result code is what tells
// them apart. The screen only returns the code; opening the neighbour is the caller's work.
TEST_F( HeroScreenTest, NeighboursByClickAndHotkey )
{
    struct Case
    {
        std::vector<std::vector<SDL_Event>> script;
        int result;
    };
    const std::vector<Case> cases{ { click( heroPrevSpot ), Dialog::PREV },
                                   { click( heroNextSpot ), Dialog::NEXT },
                                   { { kit::keyStroke( SDLK_LEFT ) }, Dialog::PREV },
                                   { { kit::keyStroke( SDLK_RIGHT ) }, Dialog::NEXT } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( open( *_hero, {}, c.script ), c.result );
        EXPECT_EQ( _events->overrun(), 0U );
    }
}

TEST_F( HeroScreenTest, HoldingNextReturnsNextAfterHalfASecond )
{
    kit::ManualClock clock;
    const norvane::Point p = at( heroNextSpot );
    std::vector<std::vector<SDL_Event>> script{ { kit::mouseMotion( p.x, p.y ), kit::mouseDown( SDL_BUTTON_LEFT, p.x, p.y ) } };
    // Pads the script with 11 empty polls. None of them releases the button, so it counts as held,
    // and there are more than the six polls that should be needed.
    script.resize( 12 );
    _events.reset();
    auto events = std::make_unique<HeroTimedEvents>( std::move( script ), clock, 100 );
    // The object stays where it is when its ownership moves to _events, so this reference remains
    // valid.
    const HeroTimedEvents & seen = *events;
    _events = std::move( events );

    // Called directly, since open() would replace the timed source with a plain one.
    EXPECT_EQ( _hero->OpenDialog( false, false, false, false ), Dialog::NEXT );
    // Pressed in the first frame, at 0 ms; the sixth frame runs at 500 ms.
    EXPECT_EQ( seen.polls(), 6U );
    EXPECT_EQ( seen.overrun(), 0U );
}

TEST_F( HeroScreenTest, DismissalAsksAndOnlyYesDismisses )
{
    const std::string question = _hero->GetName() + "\n\n\nAre you sure you want to dismiss this Hero?";
    int result = Dialog::ZERO;
    // The first Escape refuses the question and the second closes the screen, which gives CANCEL.
    // Were no question asked, the first would already close it, and the missing text would show
    // that.
    const std::string refused = echoOf( [&] { result = open( *_hero, {}, concat( { click( heroDismissSpot ), escape(), escape() } ) ); } );
    EXPECT_NE( refused.find( question ), std::string::npos ) << refused;
    EXPECT_EQ( result, Dialog::CANCEL );
    EXPECT_EQ( _events->overrun(), 0U );
    EXPECT_EQ( world.GetKingdom( Color::BLUE ).GetHeroes().size(), 2U );

    // Return accepts the question, and the script ends there: with no overrun, the screen must
    // have closed without asking for more input.
    EXPECT_EQ( open( *_hero, {}, concat( { click( heroDismissSpot ), { kit::keyStroke( SDLK_RETURN ) } } ) ), Dialog::DISMISS );
    EXPECT_EQ( _events->overrun(), 0U );
}

TEST_F( HeroScreenTest, StatusLineNamesWhatTheMouseIsOver )
{
    const std::string race = Race::String( _hero->GetRace() );
    struct Case
    {
        norvane::Point spot;
        std::string text;
    };
    // The last spot has no control under it, and there the line falls back to the screen's title.
    const std::vector<Case> cases{
        { { 514 + 10, 35 + 10 }, norvane::MoraleString( _hero->GetArmy().GetMorale() ) },
        { { 552 + 10, 35 + 10 }, norvane::LuckString( _hero->GetArmy().GetLuck() ) },
        { { 512 + 10, 86 + 10 }, "View Experience Info" },
        { { 550 + 10, 88 + 10 }, "View Spell Points Info" },
        { heroSpreadSpot, "Set army combat formation to 'Spread'" },
        { heroGroupedSpot, "Set army combat formation to 'Grouped'" },
        { heroExitSpot, "Exit Hero Screen" },
        { heroDismissSpot, "Dismiss " + _hero->GetName() + " the " + race },
        { heroPrevSpot, "Show previous hero" },
        { heroNextSpot, "Show next hero" },
        { { 450, 15 }, "Hero Screen" },
    };
    std::vector<std::vector<SDL_Event>> script;
    for ( const Case & c : cases ) {
        script.push_back( hover( c.spot ) );
    }
    script.push_back( kit::keyStroke( SDLK_ESCAPE ) );
    open( *_hero, {}, script );
    // Each hover is a poll of its own, so the text for spot i appears one frame later, in frame i
    // + 1.
    for ( size_t i = 0; i < cases.size(); ++i ) {
        EXPECT_TRUE( statusShows( _events->frames().at( i + 1 ), cases[i].text ) ) << cases[i].text;
    }

    // A dismiss button that does not work says why; a click on it asks nothing.
    struct Refusal
    {
        bool inTown;
        std::string text;
    };
    // The texts are built before the world is reset in the loop. They still fit afterwards because
    // addHero brings back the hero with the same id.
    const std::vector<Refusal> refusals{ { true, "You cannot dismiss a hero in a castle" },
                                         { false, "Dismissal of " + _hero->GetName() + " the " + race + " is prohibited by scenario" } };
    for ( const Refusal & refusal : refusals ) {
        if ( refusal.inTown ) {
            world.GetAllCastles().AddCastle(
                std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Keep", _hero->GetCenter(), BUILD_CASTLE ) );
        }
        else {
            // Removes the castle of the first round, leaving the scenario's ban as the only reason
            // for the refusal.
            world.Reset();
            kit::WorldBuilder( heroScreenMapSide, heroScreenMapSide ).object( heroScreenTile, MP2::OBJ_CASTLE ).build();
            _hero = addHero( heroScreenTile, 0 );
            _other = addHero( 40, 1 );
            _hero->SetModes( Heroes::NOT_DISMISSABLE );
        }
        int result = Dialog::ZERO;
        const std::string echo = echoOf( [&] {
            // The hover is one poll, so frame 1 shows the reason. The click after it must open
            // nothing, or the single Escape would go to the box and leave the screen open.
            result = open( *_hero, {}, concat( { { hover( heroDismissSpot ) }, click( heroDismissSpot ), escape() } ) );
        } );
        EXPECT_TRUE( statusShows( _events->frames().at( 1 ), refusal.text ) ) << refusal.text;
        EXPECT_EQ( echo, "" );
        EXPECT_EQ( result, Dialog::CANCEL );
        EXPECT_EQ( _events->overrun(), 0U );
    }
}

TEST_F( HeroScreenTest, FormationSwitchesByItsIconsUnlessReadOnly )
{
    Army & army = _hero->GetArmy();
    const norvane::Point o = origin();

    // The icon of the formation in force changes nothing; the other one switches and moves the cursor.
    open( *_hero, {}, concat( { click( heroSpreadSpot ), click( heroGroupedSpot ), click( heroGroupedSpot ), escape() } ) );
    EXPECT_FALSE( army.isSpreadFormat() );
    // Frames 2, 4 and 6 are the pictures after the first, second and third click. The cursor stays
    // at 515 and then moves to 551, one pixel left of the grouped icon at 552.
    EXPECT_EQ( kit::DecodedPicture( _events->frames().at( 2 ) ).bounds( ICN::HSICONS, 11 ), norvane::Rect( o.x + 515, o.y + 62, 35, 22 ) );
    EXPECT_EQ( kit::DecodedPicture( _events->frames().at( 4 ) ).bounds( ICN::HSICONS, 11 ), norvane::Rect( o.x + 551, o.y + 62, 35, 22 ) );
    EXPECT_EQ( kit::DecodedPicture( _events->frames().at( 6 ) ).bounds( ICN::HSICONS, 11 ), norvane::Rect( o.x + 551, o.y + 62, 35, 22 ) );

    // Read-only: clicks change nothing, while the explanation still opens on the held right button.
    std::string echo;
    // The army is in grouped formation by now, so a click on the spread icon that took effect
    // would be noticed.
    echo = echoOf( [&] {
        open(
            *_hero, { true, false, false },
            concat(
                { click( heroSpreadSpot ), { rightPress( heroSpreadSpot ) }, { { kit::mouseUp( SDL_BUTTON_RIGHT, 0, 0 ) } }, escape() } ) );
    } );
    EXPECT_FALSE( army.isSpreadFormat() );
    EXPECT_NE( echo.find( "Spread Formation\n\n\n'Spread' combat formation" ), std::string::npos ) << echo;
    EXPECT_EQ( _events->overrun(), 0U );
}

TEST_F( HeroScreenTest, PortraitPopUpExceptWhenReadOnly )
{
    int popUps = 0;
    Dialog::SetAnswerer( std::make_unique<HeroQuickInfoCounter>( popUps ) );
    // The pop-up is asked for while the right button is down. The next poll releases it, so that
    // the Escape reaches the screen.
    const auto script = concat( { { rightPress( heroPortraitSpot ) }, { { kit::mouseUp( SDL_BUTTON_RIGHT, 0, 0 ) } }, escape() } );
    open( *_hero, {}, script );
    EXPECT_EQ( popUps, 1 );
    // The counter is not set back, so a total still at 1 means the read-only screen asked for no
    // pop-up.
    open( *_hero, { true, false, false }, script );
    EXPECT_EQ( popUps, 1 );
}

TEST_F( HeroScreenTest, TroopsAndArtifactsMoveAtOnceAndCancelKeepsTheChanges )
{
    Army & army = _hero->GetArmy();
    BagArtifacts & bag = _hero->GetBagArtifacts();

    // The first click of a pair picks the troop or artifact up, the second puts it in the free
    // cell. The changes go straight to the hero, so leaving with Escape does not undo them.
    EXPECT_EQ( open( *_hero, {},
                     concat( { click( heroArmyCell( 0 ) ), click( heroArmyCell( 3 ) ), click( heroArtifactCell( 1, 0 ) ),
                               click( heroArtifactCell( 4, 1 ) ), escape() } ) ),
               Dialog::CANCEL );
    EXPECT_EQ( _events->overrun(), 0U );
    EXPECT_FALSE( army.GetTroop( 0 )->isValid() );
    EXPECT_EQ( army.GetTroop( 3 )->GetID(), Monster::PEASANT );
    EXPECT_EQ( army.GetTroop( 3 )->GetCount(), 10U );
    EXPECT_FALSE( bag[1].isValid() );
    EXPECT_EQ( bag[11].GetID(), Artifact::LUCKY_RABBITS_FOOT );

    // Read-only bars move nothing.
    open( *_hero, { true, false, false }, concat( { click( heroArmyCell( 3 ) ), click( heroArmyCell( 0 ) ), escape() } ) );
    EXPECT_EQ( army.GetTroop( 3 )->GetCount(), 10U );
}

TEST_F( HeroScreenTest, AHeroWithoutColourShowsTheFlagOfThePlayerInTurn )
{
    struct Case
    {
        int current;
        uint32_t frame;
    };
    // Red gets the crest frame of its own colour index. With a current colour of -1 frame 6 is
    // expected.
    const std::vector<Case> cases{ { Color::RED, static_cast<uint32_t>( Color::GetIndex( Color::RED ) ) }, { -1, 6 } };
    // Hero 5 is never passed to addHero, so it is in no kingdom once its colour is cleared.
    Heroes * stray = world.GetHeroes( 5 );
    ASSERT_NE( stray, nullptr );
    stray->SetColor( Color::NONE );
    for ( const Case & c : cases ) {
        Settings::Get().GetPlayers().setCurrentColor( c.current );
        open( *stray, {}, escape() );
        const kit::DecodedPicture drawn( _events->frames().at( 0 ) );
        EXPECT_EQ( drawn.framesOf( ICN::CREST ), std::vector<uint32_t>{ c.frame } ) << c.current;
        // Alone in no kingdom: no neighbours.
        EXPECT_EQ( drawn.count( ICN::HSBTNS, 6 ), 0U );
    }
}

TEST_F( HeroScreenTest, PrevAndNextWrapThroughTheKingdomsHeroes )
{
    Heroes * third = addHero( 60, 2 );
    _events.reset();
    // One script serves five screens in a row, so it is installed here by hand; OpenHeroesDialog
    // opens the screens itself.
    _events = std::make_unique<kit::DialogEvents>(
        concat( { click( heroNextSpot ), click( heroNextSpot ), click( heroNextSpot ), { kit::keyStroke( SDLK_LEFT ) }, escape() } ) );
    Game::OpenHeroesDialog( *_hero, true, false, false );
    EXPECT_EQ( _events->overrun(), 0U );

    std::vector<std::string> opened;
    for ( const std::string & request : Interface::Basic::Get().requests() ) {
        // rfind with start position 0 can match only at the beginning, so this is a prefix test
        // that skips the other recorded requests.
        if ( request.rfind( "Heroes::OpenDialog ", 0 ) == 0 ) {
            opened.push_back( request );
        }
    }
    const auto line = []( const Heroes * hero ) { return "Heroes::OpenDialog " + hero->GetName() + " 0 0 0 0"; };
    // Three steps forward go from the first hero over the second and third back to the first. One
    // step back from there wraps to the third, on which the focus must stay after closing.
    EXPECT_EQ( opened, ( std::vector<std::string>{ line( _hero ), line( _other ), line( third ), line( _hero ), line( third ) } ) );
    EXPECT_EQ( Interface::Basic::Get().GetFocusHeroes(), third );
}

TEST_F( HeroScreenTest, Gallery )
{
    std::filesystem::create_directories( NORVANE_GALLERY_DIR );
    kit::GamePaletteGuard palette;
    for ( const bool evil : { false, true } ) {
        Settings::Get().SetEvilInterface( evil );
        // Frame 1 is saved, not frame 0, for the same reason as in the layout test: it follows a
        // pass without input.
        open( *_hero, {}, { {}, kit::keyStroke( SDLK_ESCAPE ) } );
        EXPECT_TRUE( norvane::Save( _events->frames().at( 1 ),
                                    std::string( NORVANE_GALLERY_DIR ) + "/hero_screen" + ( evil ? "_evil" : "" ) + ".png" ) );
    }
}

// Every map of the damaged corpus that the loader takes opens each of its heroes' screens: whatever the map said
// about a hero's army, artifacts, skills or colour, the screen draws it and closes without harm.
TEST_F( HeroScreenTest, EveryHeroOfEveryLoadedDamagedMapOpensItsScreen )
{
    // Without this count the test would pass even if no map loaded or none of them had a hero.
    size_t opened = 0;
    kit::loadEachDamagedMap( [this, &opened]( const kit::Mp2DamagedMap & damaged ) {
        SCOPED_TRACE( damaged.what );
        for ( const int color : Colors( Color::ALL ) ) {
            // The heroes come from the world of the map just loaded; _hero and _other belong to
            // the fixture's world and must not be used here. Escape never dismisses anyone, so the
            // list does not change while it is walked.
            for ( Heroes * hero : world.GetKingdom( color ).GetHeroes() ) {
                EXPECT_EQ( open( *hero, {}, escape() ), Dialog::CANCEL ) << hero->GetName();
                ++opened;
            }
        }
    } );
    EXPECT_GT( opened, 0U );
}
