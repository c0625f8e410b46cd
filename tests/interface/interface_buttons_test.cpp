#include "interface_buttons.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "color.h"
#include "dialog_game.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_buttons_sheets.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_map_sheets.h"
#include "kit_world.h"
#include "localevent.h"
#include "logging.h"
#include "players.h"
#include "radar_screen.h"
#include "route.h"
#include "settings.h"
#include "world.h"

namespace {
    // The menus of the adventure screen, noting which was asked; the file menu answers quit, the system options an
    // arbitrary code that the turn must not see.
    class ButtonsMenuAnswerer final : public Dialog::Answerer
    {
    public:
        explicit ButtonsMenuAnswerer( std::vector<std::string> & asked ) : _asked( asked ) {}

        int FileOptions() override
        {
            _asked.emplace_back( "FileOptions" );
            return norvane::GAME_QUIT;
        }
        int SystemOptions() override
        {
            _asked.emplace_back( "SystemOptions" );
            return 7;
        }
        int AdventureOptions( const bool /* digAllowed */ ) override
        {
            _asked.emplace_back( "AdventureOptions" );
            return ADVENTURE_OPTIONS_CANCEL;
        }

    private:
        std::vector<std::string> & _asked;
    };

    // Blue, played by a person and the current player, on an 8 x 8 grass map; the panels are made by each test for the
    // adventure screen, on the dialog stage with the map's coded sheets.
    class ButtonsTest : public dialog_test::DialogScreen
    {
    protected:
        static constexpr int32_t side = 8;
        static constexpr int32_t heroIndex = 2 + 2 * side;

        // Painted under the panels so that what they leave alone shows; no coded frame uses it.
        static constexpr uint8_t backdrop = 64;

        // The classic column of a 640 x 480 screen puts the buttons under the radar (16 + 144) and the four-row icons
        // panel (16 + 128): at (480, 320).
        static inline const norvane::Point classicPlace{ 480, 320 };

        // The hero of the focus: how it stands decides which buttons are enabled.
        struct HeroState
        {
            bool route{ true };
            uint32_t movePoints{ 1000 };
            bool spellBook{ true };
            bool asleep{ false };
            bool guardian{ false };
        };

        // Where button i must stand when the panel's content starts at `origin`: four to a row, 36 pixels square.
        static norvane::Rect expectedButton( const norvane::Point & origin, const int i )
        {
            return { origin.x + kit::buttonSide * ( i % 4 ), origin.y + kit::buttonSide * ( i / 4 ), kit::buttonSide, kit::buttonSide };
        }

        // The frame covers the button. Where two frames of one sheet abut, the decoder may give a few pixels of the seam
        // to either, so the 4 columns along each side are left out.
        static bool shows( const kit::DecodedPicture & picture, const norvane::Rect & button, const int sheet, const int frame )
        {
            return picture.fills( { button.x + 4, button.y, button.width - 8, button.height }, sheet, static_cast<uint32_t>( frame ) );
        }

        static norvane::Point centreOf( const norvane::Rect & rect ) { return { rect.x + rect.width / 2, rect.y + rect.height / 2 }; }

        static std::vector<SDL_Event> pressLeft( const norvane::Point & at )
        {
            return { kit::mouseMotion( at.x, at.y ), kit::mouseDown( SDL_BUTTON_LEFT, at.x, at.y ) };
        }

        static std::vector<SDL_Event> releaseLeft( const norvane::Point & at ) { return { kit::mouseUp( SDL_BUTTON_LEFT, at.x, at.y ) }; }

        // What the control panel's icon i must leave on `background` at (x, y): the button frame blended half and half.
        static norvane::Image expectedIcon( const norvane::Image & background, const int sheet, const int i, const norvane::Point & at )
        {
            constexpr uint32_t frames[Interface::ControlPanel::ICON_COUNT] = { 4, 0, 12, 10, 8 };
            norvane::Image expected( 36, 36 );
            expected._disableTransformLayer();
            norvane::Copy( background, at.x, at.y, expected, 0, 0, 36, 36 );
            norvane::AlphaBlit( kit::mapSheetSprite( sheet, frames[i] ), expected, 0, 0, 128 );
            return expected;
        }

        void SetUp() override
        {
            DialogScreen::SetUp();
            _sheets.replace( radar_test::radarSheets() );
            kit::emptySpriteStore();
            norvane::setGamePalette( kit::datasetPalette() );
            kit::setBlueHumanRedComputerPlayers();
            Settings::Get().GetPlayers().setCurrentColor( Color::BLUE );
            Settings::Get().SetHideInterface( false );
            Settings::Get().SetShowButtons( true );
            Settings::Get().SetPosButtons( { 0, 0 } );
            kit::WorldBuilder( side, side, kit::groundGrass ).build();
            display().fill( backdrop );
            unfocus();
            basic().clearRequests();
        }

        void TearDown() override
        {
            unfocus();
            Dialog::SetAnswerer( nullptr );
            Settings::Get().SetHideInterface( false );
            Settings::Get().SetEvilInterface( false );
            Settings::Get().SetShowButtons( true );
            Settings::Get().SetPosButtons( { 0, 0 } );
            Settings::Get().GetPlayers().setCurrentColor( -1 );
            world.Reset();
            basic().clearRequests();
            DialogScreen::TearDown();
        }

        static Interface::Basic & basic() { return Interface::Basic::Get(); }

        // A hero of Blue's kingdom on the map, focused, standing as the state says.
        static Heroes * focusHero( const HeroState & state )
        {
            Heroes * hero = kit::placeHero( heroIndex, 0 );
            hero->SetColor( Color::BLUE );
            world.GetKingdom( Color::BLUE ).AddHeroes( hero );
            hero->ResetMovePoints();
            hero->IncreaseMovePoints( state.movePoints );
            if ( state.route ) {
                setRoute( *hero );
            }
            if ( state.spellBook ) {
                hero->SpellBookActivate();
            }
            if ( state.asleep ) {
                hero->SetModes( Heroes::SLEEPING );
            }
            if ( state.guardian ) {
                hero->SetModes( Heroes::TOWN_GUARDIAN );
            }
            Players::Get( Color::BLUE )->GetFocus().Set( hero );
            basic().SetFocus( hero );
            return hero;
        }

        // One step to the right.
        static void setRoute( Heroes & hero )
        {
            std::list<Route::Step> path;
            path.emplace_back( heroIndex, Direction::RIGHT, 100 );
            hero.GetPath().setPath( path, heroIndex + 1 );
        }

        static void unfocus()
        {
            Players::Get( Color::BLUE )->GetFocus().Reset();
            basic().SetFocus( static_cast<Heroes *>( nullptr ) );
        }

        // One poll of the adventure screen's loop, then the panel's turn.
        static norvane::GameMode step( Interface::ButtonsArea & panel )
        {
            LocalEvent::Get().HandleEvents( false, false );
            return panel.QueueEventProcessing();
        }

        kit::GamePaletteGuard _palette;
    };
} // namespace

TEST_F( ButtonsTest, ButtonsLieFourToARowFromTheContentCornerInBothLayoutsAndThemes )
{
    focusHero( {} );
    struct Case
    {
        bool hidden;
        bool evil;
        norvane::Point place;
        // Where the content starts: in the hidden layout inside the 16-pixel frame.
        norvane::Point content;
    };
    const Case cases[] = {
        { false, false, classicPlace, classicPlace },
        { false, true, classicPlace, classicPlace },
        { true, false, { 200, 150 }, { 216, 166 } },
        { true, true, { 200, 150 }, { 216, 166 } },
    };
    for ( const Case & c : cases ) {
        const std::string what = std::string( c.hidden ? "hidden" : "classic" ) + ( c.evil ? " evil" : "" );
        Settings::Get().SetHideInterface( c.hidden );
        Settings::Get().SetEvilInterface( c.evil );
        display().fill( backdrop );
        {
            Interface::ButtonsArea panel( basic() );
            panel.SetPos( c.place.x, c.place.y );
            panel.Redraw();

            EXPECT_EQ( panel.GetArea(), norvane::Rect( c.content.x, c.content.y, 144, 72 ) ) << what;
            const int sheet = c.evil ? ICN::ADVEBTNS : ICN::ADVBTNS;
            const kit::DecodedPicture picture( display() );
            for ( int i = 0; i < Interface::ButtonsArea::BUTTON_COUNT; ++i ) {
                const norvane::Rect expected = expectedButton( c.content, i );
                EXPECT_EQ( panel.buttonArea( i ), expected ) << what << ", button " << i;
                EXPECT_TRUE( panel.button( i ).isEnabled() ) << what << ", button " << i;
                EXPECT_TRUE( shows( picture, expected, sheet, 2 * i ) ) << what << ", button " << i;
            }
            if ( c.hidden ) {
                // The frame was drawn around the buttons, and the place is kept for the next game.
                EXPECT_NE( widget_test::pixel( display(), c.place.x + 2, c.place.y + 2 ), backdrop ) << what;
                EXPECT_EQ( Settings::Get().PosButtons(), c.place ) << what;
            }
            else {
                EXPECT_EQ( widget_test::pixel( display(), c.content.x - 1, c.content.y - 1 ), backdrop ) << what;
                EXPECT_EQ( Settings::Get().PosButtons(), norvane::Point( 0, 0 ) ) << what;
            }
        }
    }
}

TEST_F( ButtonsTest, HiddenWithTheButtonsOptionOffNothingIsDrawn )
{
    focusHero( {} );
    Settings::Get().SetHideInterface( true );
    Interface::ButtonsArea panel( basic() );
    panel.SetPos( 200, 150 );
    display().fill( backdrop );
    Settings::Get().SetShowButtons( false );
    panel.Redraw();
    const std::vector<uint8_t> colours = widget_test::areaColours( display(), { 0, 0, 640, 480 } );
    EXPECT_TRUE( std::all_of( colours.begin(), colours.end(), []( const uint8_t c ) { return c == backdrop; } ) );
}

TEST_F( ButtonsTest, EnabledStatesFollowTheFocusedHeroAndTheKingdom )
{
    enum Focus
    {
        NoFocus,
        HeroFocus,
        // A hero of the kingdom that is not focused.
        HeroUnfocused
    };
    struct Case
    {
        const char * what;
        Focus focus;
        HeroState hero;
        bool nextHero;
        bool continueMovement;
        bool castSpell;
    };
    const Case cases[] = {
        { "no hero at all", NoFocus, {}, false, false, false },
        { "a hero that is not focused", HeroUnfocused, {}, true, false, false },
        { "a hero with a route, moves and a book", HeroFocus, {}, true, true, true },
        { "no route", HeroFocus, { false, 1000, true, false, false }, true, false, true },
        { "no move points left", HeroFocus, { true, 0, true, false, false }, false, false, true },
        { "no spell book", HeroFocus, { true, 1000, false, false, false }, true, true, false },
        // Asleep, the hero may go on along its route, but next hero skips it.
        { "asleep", HeroFocus, { true, 1000, true, true, false }, false, true, true },
        { "guarding a town", HeroFocus, { true, 1000, true, false, true }, false, false, false },
    };
    for ( const Case & c : cases ) {
        kit::WorldBuilder( side, side, kit::groundGrass ).build();
        unfocus();
        if ( c.focus != NoFocus ) {
            focusHero( c.hero );
        }
        if ( c.focus == HeroUnfocused ) {
            unfocus();
        }

        display().fill( backdrop );
        Interface::ButtonsArea panel( basic() );
        panel.SetPos( classicPlace.x, classicPlace.y );
        panel.Redraw();

        const bool expected[Interface::ButtonsArea::BUTTON_COUNT] = { c.nextHero, c.continueMovement, true, c.castSpell, true, true, true,
                                                                      true };
        const kit::DecodedPicture picture( display() );
        for ( int i = 0; i < Interface::ButtonsArea::BUTTON_COUNT; ++i ) {
            EXPECT_EQ( panel.button( i ).isEnabled(), expected[i] ) << c.what << ", button " << i;
            // The disabled look is the released picture darkened: drawn, but no longer the plain frame.
            const norvane::Rect & rect = panel.buttonArea( i );
            EXPECT_EQ( shows( picture, rect, ICN::ADVBTNS, 2 * i ), expected[i] ) << c.what << ", button " << i;
            EXPECT_NE( widget_test::pixel( display(), rect.x + 10, rect.y + 10 ), backdrop ) << c.what << ", button " << i;
        }

        // The states are taken again at every redraw: the hero's book arrives later.
        if ( c.focus == HeroFocus && !c.hero.spellBook ) {
            Players::Get( Color::BLUE )->GetFocus().GetHeroes()->SpellBookActivate();
            panel.Redraw();
            EXPECT_TRUE( panel.button( Interface::ButtonsArea::BUTTON_CAST_SPELL ).isEnabled() ) << c.what;
        }
    }
}

TEST_F( ButtonsTest, APressShowsOnItsButtonAndAClickRunsItsCommand )
{
    // Asleep with a route and a book: every button but next hero is enabled, and ending the turn asks nothing, since no
    // hero of the kingdom may still move.
    Heroes * hero = focusHero( { true, 1000, true, true, false } );
    Interface::ButtonsArea panel( basic() );
    panel.SetPos( classicPlace.x, classicPlace.y );
    panel.Redraw();

    struct Case
    {
        int button;
        bool enabled;
        norvane::GameMode result;
    };
    const Case cases[] = {
        { Interface::ButtonsArea::BUTTON_NEXT_HERO, false, norvane::GAME_NONE },
        { Interface::ButtonsArea::BUTTON_CONTINUE_MOVEMENT, true, norvane::GAME_NONE },
        { Interface::ButtonsArea::BUTTON_KINGDOM_SUMMARY, true, norvane::GAME_NONE },
        { Interface::ButtonsArea::BUTTON_CAST_SPELL, true, norvane::GAME_NONE },
        { Interface::ButtonsArea::BUTTON_END_TURN, true, norvane::GAME_END_TURN },
        { Interface::ButtonsArea::BUTTON_ADVENTURE_OPTIONS, true, norvane::GAME_NONE },
        { Interface::ButtonsArea::BUTTON_FILE_OPTIONS, true, norvane::GAME_NONE },
        { Interface::ButtonsArea::BUTTON_SYSTEM_OPTIONS, true, norvane::GAME_NONE },
    };
    for ( const Case & c : cases ) {
        // Continue movement sets off and wakes the hero: put it back to sleep where it stood.
        hero->SetMove( false );
        hero->SetModes( Heroes::SLEEPING );
        setRoute( *hero );
        const norvane::Point at = centreOf( expectedButton( classicPlace, c.button ) );
        kit::DialogEvents events( { pressLeft( at ), releaseLeft( at ) } );

        EXPECT_EQ( step( panel ), norvane::GAME_NONE ) << c.button;
        const kit::DecodedPicture held( display() );
        for ( int i = 0; i < Interface::ButtonsArea::BUTTON_COUNT; ++i ) {
            const bool pressed = i == c.button && c.enabled;
            EXPECT_EQ( panel.button( i ).isPressed(), pressed ) << c.button << ", button " << i;
            if ( panel.button( i ).isEnabled() ) {
                EXPECT_TRUE( shows( held, panel.buttonArea( i ), ICN::ADVBTNS, 2 * i + ( pressed ? 1 : 0 ) ) )
                    << c.button << ", button " << i;
            }
        }

        EXPECT_EQ( step( panel ), c.result ) << c.button;
        EXPECT_FALSE( panel.button( c.button ).isPressed() ) << c.button;
        if ( c.enabled ) {
            EXPECT_TRUE( shows( kit::DecodedPicture( display() ), panel.buttonArea( c.button ), ICN::ADVBTNS, 2 * c.button ) ) << c.button;
        }
    }
}

TEST_F( ButtonsTest, EachButtonRunsItsOwnCommand )
{
    Heroes * hero = focusHero( {} );
    std::vector<std::string> asked;
    Dialog::SetAnswerer( std::make_unique<ButtonsMenuAnswerer>( asked ) );
    Interface::ButtonsArea panel( basic() );
    panel.SetPos( classicPlace.x, classicPlace.y );
    panel.Redraw();

    struct Case
    {
        int button;
        norvane::GameMode result;
        // The request line the command leaves, or the menu it asks; empty for neither.
        std::string request;
        std::string menu;
    };
    const Case cases[] = {
        { Interface::ButtonsArea::BUTTON_NEXT_HERO, norvane::GAME_NONE, "CalculateHeroPath " + hero->GetName() + " -1", "" },
        { Interface::ButtonsArea::BUTTON_CONTINUE_MOVEMENT, norvane::GAME_NONE, "", "" },
        { Interface::ButtonsArea::BUTTON_KINGDOM_SUMMARY, norvane::GAME_NONE,
          "Kingdom::openOverviewDialog " + std::to_string( Color::BLUE ), "" },
        { Interface::ButtonsArea::BUTTON_CAST_SPELL, norvane::GAME_NONE, "ResetFocus 1", "" },
        // The hero may still move: the question comes first, answered yes.
        { Interface::ButtonsArea::BUTTON_END_TURN, norvane::GAME_END_TURN, "", "" },
        { Interface::ButtonsArea::BUTTON_ADVENTURE_OPTIONS, norvane::GAME_NONE, "", "AdventureOptions" },
        { Interface::ButtonsArea::BUTTON_FILE_OPTIONS, norvane::GAME_QUIT, "", "FileOptions" },
        // The system options apply themselves; the turn goes on whatever they answer.
        { Interface::ButtonsArea::BUTTON_SYSTEM_OPTIONS, norvane::GAME_NONE, "", "SystemOptions" },
    };
    for ( const Case & c : cases ) {
        hero->SetMove( false );
        setRoute( *hero );
        basic().clearRequests();
        asked.clear();
        const norvane::Point at = centreOf( expectedButton( classicPlace, c.button ) );
        kit::DialogEvents events( { pressLeft( at ), releaseLeft( at ), kit::keyStroke( SDLK_RETURN ) } );
        EXPECT_EQ( step( panel ), norvane::GAME_NONE ) << c.button;
        EXPECT_EQ( step( panel ), c.result ) << c.button;

        const std::vector<std::string> & requests = basic().requests();
        if ( !c.request.empty() ) {
            EXPECT_NE( std::find( requests.begin(), requests.end(), c.request ), requests.end() )
                << c.button << ": " << ::testing::PrintToString( requests );
        }
        EXPECT_EQ( asked, c.menu.empty() ? std::vector<std::string>{} : std::vector<std::string>{ c.menu } ) << c.button;
        EXPECT_EQ( hero->isMoveEnabled(), c.button == Interface::ButtonsArea::BUTTON_CONTINUE_MOVEMENT ) << c.button;
    }
    hero->SetMove( false );
}

TEST_F( ButtonsTest, WithoutAFocusedHeroTheHeroButtonsIgnoreClicks )
{
    // An awake hero that may move, but not focused: next hero is enabled and takes its click.
    focusHero( {} );
    unfocus();
    Interface::ButtonsArea panel( basic() );
    panel.SetPos( classicPlace.x, classicPlace.y );
    panel.Redraw();
    ASSERT_TRUE( panel.button( Interface::ButtonsArea::BUTTON_NEXT_HERO ).isEnabled() );

    for ( const int button : { Interface::ButtonsArea::BUTTON_CONTINUE_MOVEMENT, Interface::ButtonsArea::BUTTON_CAST_SPELL } ) {
        const norvane::Point at = centreOf( expectedButton( classicPlace, button ) );
        kit::DialogEvents events( { pressLeft( at ), releaseLeft( at ) } );
        EXPECT_EQ( step( panel ), norvane::GAME_NONE ) << button;
        EXPECT_FALSE( panel.button( button ).isPressed() ) << button;
        EXPECT_EQ( step( panel ), norvane::GAME_NONE ) << button;
        EXPECT_TRUE( panel.button( button ).isDisabled() ) << button;
        EXPECT_EQ( events.overrun(), 0U ) << button;
    }
}

TEST_F( ButtonsTest, AClickNeedsThePressAndTheReleaseOnTheSameButton )
{
    focusHero( { true, 1000, true, true, false } );
    Interface::ButtonsArea panel( basic() );
    panel.SetPos( classicPlace.x, classicPlace.y );
    panel.Redraw();

    // Pressed on adventure options, slid onto end turn: end turn shows pressed but takes no click.
    const norvane::Point from = centreOf( expectedButton( classicPlace, Interface::ButtonsArea::BUTTON_ADVENTURE_OPTIONS ) );
    const norvane::Point to = centreOf( expectedButton( classicPlace, Interface::ButtonsArea::BUTTON_END_TURN ) );
    kit::DialogEvents events( { pressLeft( from ), { kit::mouseMotion( to.x, to.y ) }, releaseLeft( to ) } );
    EXPECT_EQ( step( panel ), norvane::GAME_NONE );
    EXPECT_TRUE( panel.button( Interface::ButtonsArea::BUTTON_ADVENTURE_OPTIONS ).isPressed() );
    EXPECT_EQ( step( panel ), norvane::GAME_NONE );
    EXPECT_EQ( step( panel ), norvane::GAME_NONE );
    EXPECT_EQ( events.overrun(), 0U );
}

TEST_F( ButtonsTest, ResetButtonsReleasesThemAndForgetsThePress )
{
    focusHero( { true, 1000, true, true, false } );
    Interface::ButtonsArea panel( basic() );
    panel.SetPos( classicPlace.x, classicPlace.y );
    panel.Redraw();

    const norvane::Point at = centreOf( expectedButton( classicPlace, Interface::ButtonsArea::BUTTON_END_TURN ) );
    kit::DialogEvents events( { pressLeft( at ), releaseLeft( at ) } );
    EXPECT_EQ( step( panel ), norvane::GAME_NONE );
    ASSERT_TRUE( panel.button( Interface::ButtonsArea::BUTTON_END_TURN ).isPressed() );

    // The mouse went elsewhere on the screen while the button was held.
    panel.ResetButtons();
    const kit::DecodedPicture picture( display() );
    for ( int i = 0; i < Interface::ButtonsArea::BUTTON_COUNT; ++i ) {
        EXPECT_FALSE( panel.button( i ).isPressed() ) << i;
    }
    EXPECT_TRUE( shows( picture, panel.buttonArea( Interface::ButtonsArea::BUTTON_END_TURN ), ICN::ADVBTNS, 8 ) );
    // Next hero stays in its disabled look.
    EXPECT_FALSE( shows( picture, panel.buttonArea( Interface::ButtonsArea::BUTTON_NEXT_HERO ), ICN::ADVBTNS, 0 ) );

    // Coming back to release over the button is no click.
    EXPECT_EQ( step( panel ), norvane::GAME_NONE );
    EXPECT_EQ( events.overrun(), 0U );
}

TEST_F( ButtonsTest, ARightPressShowsTheButtonsHelpUntilReleasedEvenWhenDisabled )
{
    // No hero: next hero, continue movement and cast spell are disabled and still explain themselves.
    Interface::ButtonsArea panel( basic() );
    panel.SetPos( classicPlace.x, classicPlace.y );
    panel.Redraw();
    ASSERT_TRUE( panel.button( Interface::ButtonsArea::BUTTON_CAST_SPELL ).isDisabled() );

    struct Case
    {
        const char * title;
        const char * text;
    };
    const Case cases[] = {
        { "Next Hero", "Select the next Hero." },
        { "Continue Movement", "Continue the Hero's movement along the current path." },
        { "Kingdom Summary", "View a Summary of your Kingdom." },
        { "Cast Spell", "Cast an adventure spell." },
        { "End Turn", "End your turn and left the computer take its turn." },
        { "Adventure Options", "Bring up the adventure options menu." },
        { "File Options", "Bring up the file options menu, allowing you to load, save, start a new game or quit." },
        { "System Options", "Bring up the system options menu, allowing you to customize your game." },
    };
    for ( int i = 0; i < Interface::ButtonsArea::BUTTON_COUNT; ++i ) {
        const norvane::Point at = centreOf( expectedButton( classicPlace, i ) );
        const norvane::Image before = dialog_test::copyOf( display() );

        Logging::setTextSupportMode( true );
        testing::internal::CaptureStderr();
        kit::DialogEvents events( { { kit::mouseMotion( at.x, at.y ), kit::mouseDown( SDL_BUTTON_RIGHT, at.x, at.y ) },
                                    {},
                                    { kit::mouseUp( SDL_BUTTON_RIGHT, at.x, at.y ) } } );
        const norvane::GameMode result = step( panel );
        const std::string text = testing::internal::GetCapturedStderr();
        Logging::setTextSupportMode( false );

        EXPECT_EQ( result, norvane::GAME_NONE ) << i;
        // Exactly this title and text, and only one help.
        EXPECT_NE( text.find( std::string( cases[i].title ) + "\n" ), std::string::npos ) << text;
        EXPECT_NE( text.find( std::string( cases[i].text ) + "\n" ), std::string::npos ) << text;
        EXPECT_EQ( text.find( "----------", text.find( "----------", text.find( "----------" ) + 1 ) + 1 ), std::string::npos ) << text;
        // Open while held, gone with the release, and the screen as it was.
        EXPECT_EQ( events.overrun(), 0U ) << i;
        ASSERT_GE( events.frames().size(), 2U ) << i;
        EXPECT_FALSE( dialog_test::sameImage( events.frames()[1], before ) ) << i;
        EXPECT_TRUE( dialog_test::sameImage( display(), before ) ) << i;
    }
}

TEST_F( ButtonsTest, DraggingTheHiddenPanelByItsFrameNeverTriggersAButton )
{
    // Everything a click could reach is enabled.
    Heroes * hero = focusHero( {} );
    Settings::Get().SetHideInterface( true );
    Interface::ButtonsArea panel( basic() );
    panel.SetPos( 200, 150 );
    panel.Redraw();

    struct Case
    {
        const char * what;
        norvane::Point grip;
        norvane::Point drop;
        // The frame's corner after the drop.
        norvane::Point place;
    };
    const Case cases[] = {
        // Dropped with the end-turn button under the place of the press.
        { "up and right", { 320, 158 }, { 404, 102 }, { 284, 94 } },
        // Released where end turn stood before the drag.
        { "down onto end turn", { 300, 100 }, { 310, 150 }, { 294, 144 } },
        // Far past the bottom: the frame is kept on the display.
        { "past the bottom", { 300, 150 }, { 300, 479 }, { 294, 408 } },
        { "to the lowest place kept", { 300, 412 }, { 300, 428 }, { 294, 424 } },
        // Kept on the display, the frame comes up under the mouse: press and release both lie on next hero.
        { "down past the edge", { 320, 430 }, { 320, 455 }, { 294, 408 } },
    };
    norvane::Point corner = panel.GetRect().getPosition();
    for ( const Case & c : cases ) {
        ASSERT_EQ( c.grip.y - corner.y < 16, true ) << c.what;
        const norvane::Point endTurnBefore = centreOf( panel.buttonArea( Interface::ButtonsArea::BUTTON_END_TURN ) );
        kit::DialogEvents events( { pressLeft( c.grip ),
                                    { kit::mouseMotion( endTurnBefore.x, endTurnBefore.y ) },
                                    { kit::mouseMotion( c.drop.x, c.drop.y ) },
                                    releaseLeft( c.drop ) } );
        EXPECT_EQ( step( panel ), norvane::GAME_NONE ) << c.what;
        // No button took the click.
        EXPECT_TRUE( LocalEvent::Get().MouseClickLeft() ) << c.what;
        EXPECT_EQ( events.overrun(), 0U ) << c.what;
        EXPECT_EQ( panel.GetRect().getPosition(), c.place ) << c.what;
        EXPECT_EQ( Settings::Get().PosButtons(), c.place ) << c.what;
        const norvane::Point content( c.place.x + 16, c.place.y + 16 );
        for ( int i = 0; i < Interface::ButtonsArea::BUTTON_COUNT; ++i ) {
            EXPECT_EQ( panel.buttonArea( i ), expectedButton( content, i ) ) << c.what << ", button " << i;
            EXPECT_FALSE( panel.button( i ).isPressed() ) << c.what << ", button " << i;
        }
        corner = c.place;
    }

    // The buttons were placed with their frame: a plain click on end turn ends the turn, at once with the hero asleep.
    hero->SetModes( Heroes::SLEEPING );
    const norvane::Point at = centreOf( panel.buttonArea( Interface::ButtonsArea::BUTTON_END_TURN ) );
    kit::DialogEvents events( { pressLeft( at ), releaseLeft( at ) } );
    EXPECT_EQ( step( panel ), norvane::GAME_NONE );
    EXPECT_EQ( step( panel ), norvane::GAME_END_TURN );
}

TEST_F( ButtonsTest, TheControlPanelBlendsFiveButtonPicturesInARow )
{
    Interface::ControlPanel panel( basic() );
    EXPECT_EQ( panel.GetArea(), norvane::Rect( 0, 0, 180, 36 ) );
    for ( int i = 0; i < Interface::ControlPanel::ICON_COUNT; ++i ) {
        EXPECT_EQ( panel.iconArea( i ), norvane::Rect( 0, 0, 36, 36 ) ) << i;
    }

    // The top-right corner of a 640-wide hidden screen.
    const norvane::Point place( 640 - 180 - 16, 0 );
    panel.SetPos( place.x, place.y );
    EXPECT_EQ( panel.GetArea(), norvane::Rect( place.x, place.y, 180, 36 ) );

    struct Case
    {
        bool evil;
        // The theme is taken when the icons are loaded, not at each redraw.
        bool reload;
        int sheet;
    };
    const Case cases[] = {
        { false, false, ICN::ADVBTNS }, { true, false, ICN::ADVBTNS }, { true, true, ICN::ADVEBTNS }, { false, true, ICN::ADVBTNS }
    };
    for ( const Case & c : cases ) {
        Settings::Get().SetEvilInterface( c.evil );
        if ( c.reload ) {
            panel.ResetTheme();
        }
        widget_test::paintPattern( display() );
        const norvane::Image background = dialog_test::copyOf( display() );
        panel.Redraw();
        for ( int i = 0; i < Interface::ControlPanel::ICON_COUNT; ++i ) {
            const norvane::Point at( place.x + 36 * i, place.y );
            EXPECT_EQ( panel.iconArea( i ), norvane::Rect( at.x, at.y, 36, 36 ) ) << i;
            const norvane::Image expected = expectedIcon( background, c.sheet, i, at );
            EXPECT_EQ( widget_test::areaColours( display(), { at.x, at.y, 36, 36 } ),
                       widget_test::areaColours( expected, { 0, 0, 36, 36 } ) )
                << ( c.evil ? "evil" : "good" ) << ", icon " << i;
        }
        // Nothing beyond the row.
        EXPECT_EQ( widget_test::areaColours( display(), { 0, 36, 640, 444 } ),
                   widget_test::areaColours( background, { 0, 36, 640, 444 } ) );
    }
}

TEST_F( ButtonsTest, TheControlPanelDrawsNothingWithoutItsIcons )
{
    // Made while the store had no buttons sheet.
    _sheets.replace( kit::datasetDialogEntries() );
    kit::emptySpriteStore();
    Interface::ControlPanel panel( basic() );
    panel.SetPos( 444, 0 );
    widget_test::paintPattern( display() );
    const norvane::Image before = dialog_test::copyOf( display() );
    panel.Redraw();
    EXPECT_TRUE( dialog_test::sameImage( display(), before ) );

    // The store loaded again does not reach the panel until it reloads its icons; its copies are its own.
    _sheets.replace( radar_test::radarSheets() );
    kit::emptySpriteStore();
    panel.Redraw();
    EXPECT_TRUE( dialog_test::sameImage( display(), before ) );
    panel.ResetTheme();
    kit::emptySpriteStore();
    panel.Redraw();
    EXPECT_FALSE( dialog_test::sameImage( display(), before ) );
}

TEST_F( ButtonsTest, TheControlPanelsEndTurnIconActsExactlyLikeTheEndTurnButton )
{
    // A hero that may still move: ending the turn may ask first. Both ways get the same script, an answer of no
    // included, and must come out the same.
    focusHero( {} );
    Settings::Get().SetHideInterface( true );
    Interface::ButtonsArea buttons( basic() );
    buttons.SetPos( 200, 150 );
    Interface::ControlPanel panel( basic() );
    panel.SetPos( 444, 0 );

    struct Outcome
    {
        norvane::GameMode result;
        size_t polls;
    };
    const auto run = []( const norvane::Point & at, const std::function<norvane::GameMode()> & queue ) {
        display().fill( backdrop );
        kit::DialogEvents events( { pressLeft( at ), releaseLeft( at ), kit::keyStroke( SDLK_ESCAPE ) } );
        LocalEvent::Get().HandleEvents( false, false );
        EXPECT_EQ( queue(), norvane::GAME_NONE );
        LocalEvent::Get().HandleEvents( false, false );
        const norvane::GameMode result = queue();
        return Outcome{ result, events.polls() };
    };

    const Outcome button = run( centreOf( buttons.buttonArea( Interface::ButtonsArea::BUTTON_END_TURN ) ),
                                [&buttons] { return buttons.QueueEventProcessing(); } );
    const Outcome icon =
        run( centreOf( panel.iconArea( Interface::ControlPanel::ICON_END_TURN ) ), [&panel] { return panel.QueueEventProcessing(); } );
    EXPECT_EQ( icon.result, button.result );
    EXPECT_EQ( icon.polls, button.polls );
}

TEST_F( ButtonsTest, TheControlPanelSwitchesThePanelOfItsIconOnACompletedClick )
{
    Settings::Get().SetHideInterface( true );
    Interface::ControlPanel panel( basic() );
    panel.SetPos( 444, 0 );

    // The panel options in icon order: radar, icons, buttons, status.
    const auto options = []() {
        const Settings & conf = Settings::Get();
        return std::vector<bool>{ conf.ShowRadar(), conf.ShowIcons(), conf.ShowButtons(), conf.ShowStatus() };
    };

    struct Case
    {
        const char * what;
        norvane::Point press;
        norvane::Point release;
        // The option the click turns over, -1 for none.
        int switched;
        norvane::GameMode result;
    };
    const Case cases[] = {
        { "radar", { 444 + 18, 18 }, { 444 + 18, 18 }, 0, norvane::GAME_NONE },
        { "icons", { 444 + 54, 18 }, { 444 + 54, 18 }, 1, norvane::GAME_NONE },
        { "buttons", { 444 + 90, 18 }, { 444 + 90, 18 }, 2, norvane::GAME_NONE },
        { "status", { 444 + 126, 18 }, { 444 + 126, 18 }, 3, norvane::GAME_NONE },
        { "radar's first pixel", { 444, 0 }, { 444, 0 }, 0, norvane::GAME_NONE },
        // No hero may move: the turn ends without a question.
        { "end turn", { 444 + 162, 18 }, { 444 + 162, 18 }, -1, norvane::GAME_END_TURN },
        { "end turn's last pixel", { 444 + 179, 35 }, { 444 + 179, 35 }, -1, norvane::GAME_END_TURN },
        { "from status onto end turn", { 444 + 126, 18 }, { 444 + 162, 18 }, -1, norvane::GAME_NONE },
        { "from end turn onto status", { 444 + 162, 18 }, { 444 + 126, 18 }, -1, norvane::GAME_NONE },
        { "below the row", { 444 + 162, 36 }, { 444 + 162, 36 }, -1, norvane::GAME_NONE },
    };
    for ( const Case & c : cases ) {
        std::vector<bool> expected = options();
        if ( c.switched >= 0 ) {
            expected[static_cast<size_t>( c.switched )] = !expected[static_cast<size_t>( c.switched )];
        }
        kit::DialogEvents events(
            { pressLeft( c.press ),
              { kit::mouseMotion( c.release.x, c.release.y ), kit::mouseUp( SDL_BUTTON_LEFT, c.release.x, c.release.y ) } } );
        LocalEvent::Get().HandleEvents( false, false );
        EXPECT_EQ( panel.QueueEventProcessing(), norvane::GAME_NONE ) << c.what;
        LocalEvent::Get().HandleEvents( false, false );
        EXPECT_EQ( panel.QueueEventProcessing(), c.result ) << c.what;
        EXPECT_EQ( options(), expected ) << c.what;
        EXPECT_EQ( events.overrun(), 0U ) << c.what;
    }
    Settings::Get().SetShowRadar( true );
    Settings::Get().SetShowIcons( true );
    Settings::Get().SetShowStatus( true );
}

TEST_F( ButtonsTest, Gallery )
{
    std::filesystem::create_directories( NORVANE_GALLERY_DIR );
    struct Shot
    {
        const char * name;
        bool evil;
        bool hidden;
        bool hero;
        int pressed;
    };
    const Shot shots[] = {
        { "all_enabled", false, false, true, -1 },       { "all_enabled_evil", true, false, true, -1 },
        { "no_hero_disabled", false, false, false, -1 }, { "no_hero_disabled_evil", true, false, false, -1 },
        { "end_turn_pressed", false, false, true, 4 },   { "hidden_frame", false, true, true, -1 },
        { "hidden_frame_evil", true, true, false, -1 },
    };
    for ( const Shot & shot : shots ) {
        kit::WorldBuilder( side, side, kit::groundGrass ).build();
        unfocus();
        if ( shot.hero ) {
            focusHero( {} );
        }
        Settings::Get().SetEvilInterface( shot.evil );
        Settings::Get().SetHideInterface( shot.hidden );
        display().fill( backdrop );
        Interface::ButtonsArea panel( basic() );
        panel.SetPos( 200, 150 );
        panel.Redraw();
        if ( shot.pressed >= 0 ) {
            const norvane::Point at = centreOf( panel.buttonArea( shot.pressed ) );
            kit::DialogEvents events( { pressLeft( at ) } );
            step( panel );
        }
        const norvane::Rect rect = panel.GetRect();
        norvane::Image picture( rect.width, rect.height );
        norvane::Copy( display(), rect.x, rect.y, picture, 0, 0, rect.width, rect.height );
        EXPECT_TRUE( norvane::Save( picture, std::string( NORVANE_GALLERY_DIR ) + "/buttons_" + shot.name + ".png" ) );
    }

    for ( const bool evil : { false, true } ) {
        Settings::Get().SetEvilInterface( evil );
        display().fill( backdrop );
        Interface::ControlPanel panel( basic() );
        panel.SetPos( 0, 0 );
        panel.Redraw();
        norvane::Image picture( 180, 36 );
        norvane::Copy( display(), 0, 0, picture, 0, 0, 180, 36 );
        EXPECT_TRUE(
            norvane::Save( picture, std::string( NORVANE_GALLERY_DIR ) + "/buttons_control_panel" + ( evil ? "_evil" : "" ) + ".png" ) );
    }
}
