/*
 * Drives the adventure screen's panel of hero and town icons with scripted mouse, wheel and key
 * events and checks what it does and draws. The fixture sets up players, options and a 16 by 16
 * world; a test then places heroes and towns, positions the panel and sends input through step(),
 * which polls the events before the panel handles them. Results are read from the lists' state,
 * from the display decoded into sheet frames, and from the requests the adventure screen records.
 * Panel, world, settings and display outlive a test, so the destructor has to undo what a test
 * changed.
 */
#include "interface_icons.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "dialog_game.h"
#include "heroes.h"
#include "icn.h"
#include "icn_derived.h"
#include "image_file.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_dataset.h"
#include "kit_events.h"
#include "kit_hero_screen.h"
#include "kit_icons_sheets.h"
#include "kit_map_sheets.h"
#include "kit_screen.h"
#include "kit_townscreen_sheets.h"
#include "kit_world.h"
#include "localevent.h"
#include "maps.h"
#include "players.h"
#include "race.h"
#include "screen.h"
#include "settings.h"
#include "world.h"

namespace {
    // Tile indexes are y * side + x, so 5 * side + 5 is tile (5, 5), and index 20 is tile (4, 1).
    constexpr int32_t side = 16;

    // Blue, played by a person and the current player, on a small grass map; heroes and towns join Blue's kingdom as a
    // test places them. The panel is the adventure screen's own.
    class IconsPanelTest : public ::testing::Test
    {
    protected:
        // The members below are already constructed when this body runs, so video and dataset
        // roots are available to it. The checks are non-fatal because a constructor cannot use the
        // fatal kind, which returns early.
        IconsPanelTest()
        {
            EXPECT_TRUE( _video.isReady() );
            EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
            // The settings object is shared by the whole process, so each option the tests vary
            // gets a known value here, whatever an earlier test left.
            Settings::Get().SetEvilInterface( false );
            Settings::Get().SetHideInterface( false );
            Settings::Get().SetShowIcons( true );

            Players & players = Settings::Get().GetPlayers();
            players.Init( Color::BLUE | Color::RED );
            // The kind of control matters later: the panel reloads its lists in a person's turn
            // but leaves them alone in a computer player's.
            Players::Get( Color::BLUE )->SetControl( CONTROL_HUMAN );
            Players::Get( Color::RED )->SetControl( CONTROL_AI );
            players.setCurrentColor( Color::BLUE );
            kit::WorldBuilder( side, side ).build();
            basic().clearRequests();
            basic().SetFocus( static_cast<Heroes *>( nullptr ) );
        }

        // Runs before _roots and _video are destroyed, so the display can still be used here.
        ~IconsPanelTest() override
        {
            display().resize( 640, 480 );
            Settings::Get().SetHideInterface( false );
            // Blue has to be current before the reset below, because ResetIcons changes nothing
            // during the computer player's turn and the lists would keep their old heroes.
            Settings::Get().GetPlayers().setCurrentColor( Color::BLUE );
            // The panel outlives the test: it must not keep pointing into this test's kingdoms.
            panel().ResetIcons( Interface::ICON_ANY );
            world.Reset();
            basic().clearRequests();
            // Drops the answerer a test may have installed; it refers to a log that was local to
            // that test's body.
            Dialog::SetAnswerer( nullptr );
        }

        // The size as asked: the panel reads only the display's picture, while a window would snap to the screen modes
        // the dummy video driver offers.
        static void resize( const int32_t width, const int32_t height )
        {
            // The qualified name calls the base class's resize directly and bypasses the display's
            // own version, which deals with the window.
            display().Image::resize( width, height );
        }

        static Interface::Basic & basic() { return Interface::Basic::Get(); }
        // This is the one panel owned by the adventure screen, so selection and scroll position
        // carry over from call to call within a test.
        static Interface::IconsPanel & panel() { return basic().GetIconsPanel(); }
        static norvane::Display & display() { return norvane::Display::instance(); }

        // Registers the hero in three places that must agree: its own position, the tile it stands
        // on, and the kingdom of its colour, from which the panel fills its list. The id also
        // picks the portrait, so hero 14 is expected as frame 14 of MINIPORT.
        static Heroes * addHero( const int32_t index, const int id, const int color = Color::BLUE )
        {
            // The pool's own hero, with its portrait; the kit's stand-in heroes have none.
            Heroes * hero = world.GetHeroes( id );
            EXPECT_NE( hero, nullptr );
            hero->SetCenter( Maps::GetPoint( index ) );
            world.GetTiles( index ).SetHeroes( hero );
            hero->SetColor( color );
            world.GetKingdom( color ).AddHeroes( hero );
            return hero;
        }

        // Without a castle the building mask is BUILD_NOTHING, which the panel shows with a
        // different icon. The new town is handed over to the world's collection, so it is looked
        // up again by position to get a pointer for the kingdom and the caller, neither of which
        // owns it.
        static Castle * addTown( const int32_t index, const int race, const bool hasCastle, const int color = Color::BLUE )
        {
            const uint32_t buildings = hasCastle ? BUILD_CASTLE : BUILD_NOTHING;
            world.GetAllCastles().AddCastle( std::make_unique<Castle>( race, color, "Town" + std::to_string( index ), Maps::GetPoint( index ), buildings ) );
            Castle * town = world.getCastle( Maps::GetPoint( index ) );
            world.GetKingdom( color ).AddCastle( town );
            return town;
        }

        // One poll of the adventure screen's loop, then the panel's turn.
        static void step( const std::vector<SDL_Event> & events )
        {
            // Wraps the events as a single poll, so a press and its release can both arrive before
            // the panel gets its turn. The script has to exist before HandleEvents, which reads
            // from it.
            const kit::ScriptedEvents script( { events } );
            LocalEvent::Get().HandleEvents( false, false );
            // Must follow HandleEvents: the panel reacts to the mouse state that the poll has just
            // stored.
            panel().QueueEventProcessing();
        }

        static std::vector<SDL_Event> click( const norvane::Point & at )
        {
            // The motion comes first so that the cursor is already over the target when the button
            // goes down.
            return { kit::mouseMotion( at.x, at.y ), kit::mouseDown( SDL_BUTTON_LEFT, at.x, at.y ), kit::mouseUp( SDL_BUTTON_LEFT, at.x, at.y ) };
        }

        // The middle of row k of the hero column (town column: 72 further right).
        static norvane::Point slot( const int32_t k, const bool towns = false )
        {
            // Slots are 56 wide and 32 high, so 28 and 16 reach the middle. Row 3 of the town
            // column is therefore at area.x + 100, area.y + 112. Rows count from the top of the
            // visible list, not from the first hero, so a scrolled list puts another hero under
            // the same slot.
            const norvane::Rect & area = panel().GetArea();
            return { area.x + ( towns ? 72 : 0 ) + 28, area.y + k * 32 + 16 };
        }

        static uint8_t pixelAt( const int32_t x, const int32_t y )
        {
            // Pixels lie row by row, one palette index each. Coordinates must be inside the
            // display, as nothing checks them here.
            return display().image()[static_cast<size_t>( y ) * static_cast<size_t>( display().width() ) + static_cast<size_t>( x )];
        }

        // What the clicks asked of the rest of the game; the sounds and the status window that follow every focus
        // change are left out.
        static std::vector<std::string> openedAndPlanned()
        {
            // The order of the requests is kept, so a test can compare a whole sequence of
            // consequences and not just their presence.
            std::vector<std::string> lines;
            for ( const std::string & line : basic().requests() ) {
                if ( line != "Game::EnvironmentSoundMixer" && line != "StatusWindow::SetRedraw" ) {
                    lines.push_back( line );
                }
            }
            return lines;
        }

        static kit::DecodedPicture drawn()
        {
            // Clearing first means that whatever is decoded afterwards came from this Redraw. The
            // display keeps the result, so pixelAt can be used right after this call.
            display().fill( 0 );
            panel().Redraw();
            return kit::DecodedPicture( display() );
        }

        // Declared before _roots so that it is constructed first and destroyed last.
        kit::VideoSession _video;
        kit::IsolatedRoots _roots;
    };

    // One display size and layout with the row count it should give; panelHeight is rows * 32, for
    // example 7 * 32 = 224.
    struct RowsCase
    {
        int32_t width;
        int32_t height;
        bool hidden;
        int32_t rows;
        int32_t panelHeight;
    };
} // namespace

// In the normal layout the display height alone decides the rows in these cases: 4 below 576, 7
// from 576 and 8 from 608. The hidden layout gives 2 rows at both heights tried.
TEST_F( IconsPanelTest, RowsFollowTheDisplayHeightAndTheHiddenLayout )
{
    // The heights 575, 576, 607 and 608 sit on both sides of each step, so a comparison that is
    // off by one fails.
    const RowsCase cases[] = { { 640, 480, false, 4, 128 },  { 640, 544, false, 4, 128 },  { 800, 575, false, 4, 128 },
                               { 800, 576, false, 7, 224 },  { 800, 600, false, 7, 224 },  { 800, 607, false, 7, 224 },
                               { 800, 608, false, 8, 256 },  { 1024, 768, false, 8, 256 }, { 640, 480, true, 2, 64 },
                               { 1024, 768, true, 2, 64 } };
    for ( const RowsCase & c : cases ) {
        SCOPED_TRACE( std::to_string( c.width ) + " x " + std::to_string( c.height ) + ( c.hidden ? " hidden" : "" ) );
        resize( c.width, c.height );
        ASSERT_EQ( display().height(), c.height );
        // Size and layout are set before the panel is positioned, so that the position is applied
        // to the final layout.
        Settings::Get().SetHideInterface( c.hidden );
        panel().SetPos( c.width - 176, 100 );

        const norvane::Rect & area = panel().GetArea();
        EXPECT_EQ( area.width, 144 );
        EXPECT_EQ( area.height, c.panelHeight );
        EXPECT_EQ( panel().getHeroesIcons().getRows(), c.rows );
        EXPECT_EQ( panel().getCastleIcons().getRows(), c.rows );
        // The town column begins 72 to the right of the hero column and is 56 wide, which leaves a
        // strip of 16 between them for the hero column's scroll buttons.
        EXPECT_EQ( panel().getCastleIcons().getAreaItems(), norvane::Rect( area.x + 72, area.y, 56, c.rows * 32 ) );

        // An empty slot in every row of both columns, nothing below the last row.
        const kit::DecodedPicture picture = drawn();
        // Runs one row past the last on purpose: with 4 rows, k = 4 looks just below the panel and
        // must not find a slot.
        for ( int32_t k = 0; k <= c.rows; ++k ) {
            for ( const bool towns : { false, true } ) {
                // An icon is inset by 5 in its slot, since ( 56 - 46 ) / 2 and ( 32 - 22 ) / 2 are
                // both 5; the further 20 and 10 step well inside it.
                const norvane::Point icon{ area.x + ( towns ? 72 : 0 ) + 5 + 20, area.y + k * 32 + 5 + 10 };
                EXPECT_EQ( picture.at( icon.x, icon.y ).is( ICN::LOCATORS, 1 ), k < c.rows ) << "row " << k;
            }
        }
        // The down button sits at the column's bottom, the up button at its top.
        EXPECT_TRUE( picture.at( area.x + 57 + 7, area.y + 1 + 7 ).is( ICN::SCROLL, 0 ) );
        // The button's top is 15 above the column's end; with 4 rows that is 128 - 15 = 113, and 7
        // more lands inside the button.
        EXPECT_TRUE( picture.at( area.x + 57 + 7, area.y + c.rows * 32 - 15 + 7 ).is( ICN::SCROLL, 2 ) );
    }
}

// The given position is that of the frame. The icons start 16 further in on both axes, and the
// frame adds 32 to each dimension: 144 by 64 becomes 176 by 96.
TEST_F( IconsPanelTest, TheHiddenLayoutKeepsThePanelInAFrameAndSavesItsPlace )
{
    resize( 1024, 768 );
    Settings::Get().SetHideInterface( true );
    panel().SetPos( 848, 176 );
    EXPECT_EQ( panel().GetArea(), norvane::Rect( 864, 192, 144, 64 ) );
    EXPECT_EQ( panel().GetRect(), norvane::Rect( 848, 176, 176, 96 ) );
    // The saved place is the frame's corner, not that of the icons; saving the latter would shift
    // the panel by 16 each time it was restored.
    EXPECT_EQ( Settings::Get().PosIcons(), norvane::Point( 848, 176 ) );

    // The icons option off in the hidden layout hides the whole panel.
    Settings::Get().SetShowIcons( false );
    display().fill( 0 );
    panel().Redraw();
    EXPECT_TRUE( kit::DecodedPicture( display() ).frames().empty() );
    basic().SetRedraw( 0 );
    // A hidden panel must not ask for a redraw either, so the mask stays at zero.
    panel().SetRedraw();
    EXPECT_EQ( basic().GetRedrawMask(), 0 );
    Settings::Get().SetShowIcons( true );
    // Asking for one column marks both, because the panel is drawn as a whole.
    panel().SetRedraw( Interface::ICON_HEROES );
    EXPECT_EQ( basic().GetRedrawMask(), Interface::REDRAW_HEROES | Interface::REDRAW_CASTLES );
    // Drawing clears the mask, so the request made above does not carry over into the next test.
    basic().Redraw();
}

// A display 480 high gives 4 rows, so the scrollbar's last index is the number of heroes less 4,
// and at least 0: 5 heroes give 1 and 7 give 3.
TEST_F( IconsPanelTest, TheScrollRangeIsWhatDoesNotFit )
{
    resize( 640, 480 );
    panel().SetPos( 480, 176 );
    const struct
    {
        int heroes;
        int32_t range;
    } cases[] = { { 0, 0 }, { 3, 0 }, { 4, 0 }, { 5, 1 }, { 7, 3 } };
    for ( const auto & c : cases ) {
        SCOPED_TRACE( c.heroes );
        // Empties the kingdom's list from the previous case; the same heroes are then added again
        // on the same tiles.
        world.GetKingdom( Color::BLUE ).GetHeroes().clear();
        for ( int i = 0; i < c.heroes; ++i ) {
            addHero( 20 + i, i );
        }
        // Reloads the list from the kingdom, clears the selection and goes back to the top. An
        // empty list reports -1 as its top, not 0.
        panel().ResetIcons( Interface::ICON_HEROES );
        EXPECT_EQ( panel().getHeroesIcons().getScrollbar().maxIndex(), c.range );
        EXPECT_FALSE( panel().IsSelected( Interface::ICON_HEROES ) );
        EXPECT_EQ( panel().getHeroesIcons().getTopId(), c.heroes > 0 ? 0 : -1 );
    }
}

// One continuous session: the scroll position, selection and focus left by each click are the
// starting point of the next, so the steps cannot be reordered.
TEST_F( IconsPanelTest, ClicksScrollSelectFocusAndOpen )
{
    resize( 640, 480 );
    std::vector<Heroes *> heroes;
    // Ids 10 to 14, so the fifth hero has portrait 14. Five heroes in four rows leave exactly one
    // step to scroll.
    for ( int i = 0; i < 5; ++i ) {
        heroes.push_back( addHero( 20 + i, 10 + i ) );
    }
    Castle * town = addTown( 5 * side + 5, Race::WIZARD, false );
    panel().SetPos( 480, 176 );
    // The request log is compared in full further down, so anything recorded during set-up has to
    // go first.
    basic().clearRequests();

    // The down button shows the fifth hero in the last row; a second click has nowhere to go.
    const norvane::Rect & area = panel().GetArea();
    const norvane::Point down{ area.x + 57 + 7, area.y + 4 * 32 - 15 + 7 };
    step( click( down ) );
    EXPECT_EQ( panel().getHeroesIcons().getTopId(), 1 );
    step( click( down ) );
    EXPECT_EQ( panel().getHeroesIcons().getTopId(), 1 );
    // With the top at 1 the rows show heroes 1 to 4, which puts heroes[4] in row 3.
    EXPECT_TRUE( drawn().at( area.x + 5 + 20, area.y + 3 * 32 + 5 + 10 ).is( ICN::MINIPORT, 14 ) );

    // A click on the town selects and focuses it; a click on a hero moves both selection and focus there.
    step( click( slot( 0, true ) ) );
    EXPECT_EQ( basic().GetFocusCastle(), town );
    EXPECT_TRUE( panel().IsSelected( Interface::ICON_CASTLES ) );
    step( click( slot( 3 ) ) );
    EXPECT_EQ( basic().GetFocusHeroes(), heroes[4] );
    EXPECT_TRUE( panel().IsSelected( Interface::ICON_HEROES ) );
    // The two columns share one selection: choosing a hero has to clear the town's.
    EXPECT_FALSE( panel().getCastleIcons().isSelected() );
    EXPECT_NE( basic().GetRedrawMask() & ( Interface::REDRAW_HEROES | Interface::REDRAW_CASTLES ), 0 );

    // The selected hero's icon carries the frame; a second click opens the hero screen.
    const kit::DecodedPicture picture = drawn();
    // Reads the slot's own corner, which lies outside the inset icon, so it can only be the
    // selection frame's colour.
    EXPECT_EQ( pixelAt( area.x, area.y + 3 * 32 ), norvane::GetColorId( 160, 224, 224 ) );
    EXPECT_TRUE( picture.at( area.x + 5 + 20, area.y + 3 * 32 + 5 + 10 ).is( ICN::MINIPORT, 14 ) );
    // These two are not used again by name, but they must exist while the clicks below open the
    // hero and town screens.
    const kit::HeroScreenAnswer heroScreen;
    const kit::TownScreenAnswer townScreen;
    // The hero is already selected, so this click opens its screen. The town lost its selection to
    // the hero, so it needs two clicks: one to select and one to open.
    step( click( slot( 3 ) ) );
    step( click( slot( 0, true ) ) );
    step( click( slot( 0, true ) ) );
    const std::string heroName = heroes[4]->GetName();
    // The path line comes from the earlier click that focused the hero, since the log was last
    // cleared before it. The selecting click on the town adds no line to this list.
    EXPECT_EQ( openedAndPlanned(),
               ( std::vector<std::string>{ "CalculateHeroPath " + heroName + " -1", "Game::OpenHeroesDialog " + heroName + " 0 1 0",
                                           "StatusWindow::ResetTimer", "Heroes::OpenDialog " + heroName + " 0 0 0 0",
                                           "Game::OpenCastleDialog " + town->GetName() + " from map", "StatusWindow::ResetTimer",
                                           "Castle::OpenDialog " + town->GetName() + " 0 0" } ) );
    EXPECT_EQ( basic().GetFocusCastle(), town );

    // The wheel over the hero column scrolls back up; no key reaches the lists.
    step( { kit::mouseMotion( slot( 1 ).x, slot( 1 ).y ), kit::mouseWheel( 0, 1 ) } );
    EXPECT_EQ( panel().getHeroesIcons().getTopId(), 0 );
    step( { kit::keyDown( SDLK_DOWN ), kit::keyUp( SDLK_DOWN ) } );
    // The hero list had no selection since the town was clicked. A key that reached it would have
    // moved it away from -1.
    EXPECT_EQ( panel().getHeroesIcons().getCurrentId(), -1 );
}

namespace {
    // Records which hero or town a right press asked to explain, in the order asked. It holds only
    // a reference, so the log must outlive the last press.
    class CountingAnswerer : public Dialog::Answerer
    {
    public:
        explicit CountingAnswerer( std::vector<std::string> & log )
            : _log( log )
        {}

        void QuickInfo( const HeroBase & hero ) override { _log.push_back( "hero " + hero.GetName() ); }
        void QuickInfo( const Castle & castle ) override { _log.push_back( "town " + castle.GetName() ); }

    private:
        std::vector<std::string> & _log;
    };
} // namespace

// A guardian on a town's tile stands for that town: the second click opens the town screen, not
// the hero screen. The first click just selects, as for other heroes.
TEST_F( IconsPanelTest, GuardiansOpenTheirTownAndRightPressesExplain )
{
    const kit::TownScreenAnswer townScreen;
    resize( 640, 480 );
    Castle * town = addTown( 5 * side + 5, Race::KNIGHT, true );
    // Placed on the same tile as the town, which is how the guardian's town is found; the stranded
    // one at (12, 12) has none.
    Heroes * guardian = addHero( 5 * side + 5, 3 );
    guardian->SetModes( Heroes::TOWN_GUARDIAN );
    Heroes * stranded = addHero( 12 * side + 12, 4 );
    stranded->SetModes( Heroes::TOWN_GUARDIAN );
    panel().SetPos( 480, 176 );
    std::vector<std::string> log;
    Dialog::SetAnswerer( std::make_unique<CountingAnswerer>( log ) );
    basic().clearRequests();

    step( click( slot( 0 ) ) );
    step( click( slot( 0 ) ) );
    // A guardian away from any town opens nothing.
    step( click( slot( 1 ) ) );
    step( click( slot( 1 ) ) );
    // No path calculation appears here, unlike for an ordinary hero, so selecting a guardian plans
    // no route.
    EXPECT_EQ( openedAndPlanned(), ( std::vector<std::string>{ "Game::OpenCastleDialog " + town->GetName() + " from map",
                                                               "StatusWindow::ResetTimer", "Castle::OpenDialog " + town->GetName() + " 0 0" } ) );

    // Right presses on icons explain them; on an empty slot nothing happens.
    for ( const norvane::Point at : { slot( 0 ), slot( 0, true ), slot( 3 ), slot( 2, true ) } ) {
        // Press and release go into separate polls, so the panel gets its turn while the button is
        // still down.
        step( { kit::mouseMotion( at.x, at.y ), kit::mouseDown( SDL_BUTTON_RIGHT, at.x, at.y ) } );
        step( { kit::mouseUp( SDL_BUTTON_RIGHT, at.x, at.y ) } );
    }
    // Four presses but two entries: with two heroes and one town, row 3 of the heroes and row 2 of
    // the towns are empty.
    EXPECT_EQ( log, ( std::vector<std::string>{ "hero " + guardian->GetName(), "town " + town->GetName() } ) );
}

// Select moves the list by the least that brings the hero into one of the 4 visible rows, and
// leaves it alone when the hero is already visible.
TEST_F( IconsPanelTest, SelectScrollsIntoViewAndComputerTurnsKeepTheLists )
{
    resize( 640, 480 );
    std::vector<Heroes *> heroes;
    for ( int i = 0; i < 7; ++i ) {
        heroes.push_back( addHero( 20 + i, i ) );
    }
    Castle * town = addTown( 5 * side + 5, Race::SORCERESS, true );
    panel().SetPos( 480, 176 );
    Interface::HeroesIcons & list = panel().getHeroesIcons();

    const struct
    {
        int hero;
        // Each case starts from the top left by the one before. From top 0, hero 4 needs top 1
        // (rows 1 to 4) and hero 6 needs top 3. Hero 5 is then already visible, while hero 1 lies
        // above and becomes the top itself.
        int32_t top;
    } cases[] = { { 0, 0 }, { 3, 0 }, { 4, 1 }, { 6, 3 }, { 5, 3 }, { 1, 1 }, { 0, 0 } };
    for ( const auto & c : cases ) {
        SCOPED_TRACE( c.hero );
        panel().Select( heroes[static_cast<size_t>( c.hero )] );
        EXPECT_EQ( list.getCurrentId(), c.hero );
        EXPECT_EQ( list.getTopId(), c.top );
        EXPECT_EQ( list.getScrollbar().currentIndex(), c.top );
    }

    // A town selection clears the hero's; a hero the list does not hold leaves nothing selected at the top.
    panel().Select( heroes[6] );
    panel().Select( town );
    EXPECT_FALSE( panel().IsSelected( Interface::ICON_HEROES ) );
    EXPECT_TRUE( panel().IsSelected( Interface::ICON_CASTLES ) );
    // Belongs to red's kingdom, so blue's list cannot contain it.
    Heroes * stranger = addHero( 40, 30, Color::RED );
    // Scrolls the list down to 3 first, so that the return to 0 below is a visible change.
    panel().Select( heroes[6] );
    panel().Select( stranger );
    EXPECT_FALSE( panel().IsSelected( Interface::ICON_ANY ) );
    EXPECT_EQ( list.getTopId(), 0 );
    // A mask naming neither column counts as not selected.
    EXPECT_FALSE( panel().IsSelected( 0 ) );

    // During red's turn the lists stay as blue left them.
    panel().Select( heroes[6] );
    // Red is played by the computer, so the reset that follows must leave selection 6 and top 3 in
    // place. The same call in blue's turn then clears both.
    Settings::Get().GetPlayers().setCurrentColor( Color::RED );
    panel().ResetIcons( Interface::ICON_ANY );
    EXPECT_EQ( list.getCurrentId(), 6 );
    EXPECT_EQ( list.getTopId(), 3 );
    Settings::Get().GetPlayers().setCurrentColor( Color::BLUE );
    panel().ResetIcons( Interface::ICON_ANY );
    EXPECT_EQ( list.getCurrentId(), -1 );
    EXPECT_EQ( list.getTopId(), 0 );
}

// Hiding is separate for each column: the hero slot is drawn as an empty one, while the town
// beside it keeps its icon.
TEST_F( IconsPanelTest, HiddenIconsLeaveEmptySlots )
{
    resize( 640, 480 );
    addHero( 20, 5 );
    addTown( 5 * side + 5, Race::NECROMANCER, true );
    panel().SetPos( 480, 176 );
    const norvane::Rect & area = panel().GetArea();
    const norvane::Point heroIcon{ area.x + 5 + 20, area.y + 5 + 10 };
    const norvane::Point townIcon{ area.x + 72 + 5 + 20, area.y + 5 + 10 };

    panel().HideIcons( Interface::ICON_HEROES );
    kit::DecodedPicture picture = drawn();
    EXPECT_TRUE( picture.at( heroIcon.x, heroIcon.y ).is( ICN::LOCATORS, 1 ) );
    EXPECT_TRUE( picture.at( townIcon.x, townIcon.y ).is( ICN::LOCATORS, 14 ) );
    panel().ShowIcons( Interface::ICON_ANY );
    picture = drawn();
    EXPECT_TRUE( picture.at( heroIcon.x, heroIcon.y ).is( ICN::MINIPORT, 5 ) );
}

// Castles take frames 9 to 14 by race, and towns without a castle take the frame 6 further on: a
// knight's goes from 9 to 15, a wizard's from 13 to 19. The evil theme uses the same numbers from
// another sheet. An unknown race falls back to frame 1, the empty slot's picture.
TEST_F( IconsPanelTest, TownIconsByRaceCastleThemeAndBuildStatus )
{
    resize( 640, 480 );
    const struct
    {
        int race;
        bool hasCastle;
        bool evil;
        uint32_t frame;
    } cases[] = { { Race::KNIGHT, true, false, 9 },        { Race::BARBARIAN, true, false, 10 }, { Race::SORCERESS, true, false, 11 },
                  { Race::WARLOCK, true, false, 12 },      { Race::WIZARD, true, false, 13 },   { Race::NECROMANCER, true, false, 14 },
                  { Race::KNIGHT, false, false, 15 },      { Race::NECROMANCER, false, true, 20 }, { Race::WIZARD, false, true, 19 },
                  { Race::NONE, true, false, 1 } };
    int32_t index = 0;
    for ( const auto & c : cases ) {
        SCOPED_TRACE( std::to_string( c.race ) + ( c.hasCastle ? " castle" : " town" ) + ( c.evil ? " evil" : "" ) );
        Settings::Get().SetEvilInterface( c.evil );
        // Every case gets a tile of its own, 3 further on each time, because addTown finds the new
        // town by its position.
        Castle * town = addTown( 2 * side + 2 + ( index++ ) * 3, c.race, c.hasCastle );
        // Allowed to build today, so that no mark joins the icon.
        town->SetModes( Castle::ALLOWBUILD );
        display().fill( 0 );
        Interface::RedrawCastleIcon( *town, 100, 50 );
        const kit::DecodedPicture picture( display() );
        EXPECT_EQ( picture.bounds( c.evil ? ICN::LOCATORE : ICN::LOCATORS, c.frame ), norvane::Rect( 100, 50, 46, 22 ) );
    }
    Settings::Get().SetEvilInterface( false );

    // A town that has built today carries the plain mark 40 pixels to the right; a town without a castle none.
    Castle * town = addTown( 10 * side + 10, Race::KNIGHT, true );
    // Without this mode the town may not build any more today, which is what brings up the mark.
    town->ResetModes( Castle::ALLOWBUILD );
    display().fill( 0 );
    Interface::RedrawCastleIcon( *town, 100, 50 );
    // The mark starts at 100 + 40, so x = 142 is two pixels inside it.
    EXPECT_EQ( pixelAt( 142, 50 ), kit::mapBuildMarkColour );
    EXPECT_TRUE( kit::DecodedPicture( display() ).at( 142, 53 ).is( ICN::LOCATORS, 24 ) );
    town = addTown( 12 * side + 12, Race::KNIGHT, false );
    town->SetModes( Castle::ALLOWBUILD );
    display().fill( 0 );
    Interface::RedrawCastleIcon( *town, 100, 50 );
    // At the same pixel the town's own icon, frame 15, shows, so nothing was drawn over it.
    EXPECT_TRUE( kit::DecodedPicture( display() ).at( 142, 53 ).is( ICN::LOCATORS, 15 ) );
}

// The cell is 46 by 22: a bar of 7, a gap of 1, the portrait of 30, a gap of 1 and another bar of
// 7.
TEST_F( IconsPanelTest, SmallPortraitCellWithBarsAndMarks )
{
    resize( 640, 480 );
    Heroes * hero = addHero( 3 * side + 3, 12 );
    hero->IncreaseMovePoints( 1000 );
    display().fill( 0 );
    Interface::RedrawHeroesIcon( *hero, 100, 50 );
    kit::DecodedPicture picture( display() );
    EXPECT_EQ( picture.bounds( ICN::MINIPORT, 12 ), norvane::Rect( 108, 50, 30, 22 ) );
    const uint32_t mobility = static_cast<uint32_t>( hero->GetMobilityIndexSprite() );
    const uint32_t mana = static_cast<uint32_t>( hero->GetManaIndexSprite() );
    // Integer arithmetic: index 0 gives a height of 2, index 12 gives 2 + 240 / 25 = 11 and index
    // 25 the full 22. The bars stand on the cell's bottom at 50 + 22 = 72, so a larger index moves
    // the top edge up.
    const int32_t mobilityHeight = 2 + static_cast<int32_t>( mobility ) * 20 / 25;
    const int32_t manaHeight = 2 + static_cast<int32_t>( mana ) * 20 / 25;
    EXPECT_EQ( picture.bounds( ICN::MOBILITY, mobility ), norvane::Rect( 100, 72 - mobilityHeight, 7, mobilityHeight ) );
    EXPECT_EQ( picture.bounds( ICN::MANA, mana ), norvane::Rect( 139, 72 - manaHeight, 7, manaHeight ) );

    // A sleeping guardian shows both marks, stacked right of the portrait's corner.
    hero->SetModes( Heroes::TOWN_GUARDIAN | Heroes::SLEEPING );
    display().fill( 0 );
    Interface::RedrawHeroesIcon( *hero, 100, 50 );
    picture = kit::DecodedPicture( display() );
    // The sleeping mark covers the guardian mark's lower rows.
    EXPECT_EQ( picture.bounds( ICN::MISC6, 11 ), norvane::Rect( 138, 50, 8, 6 ) );
    // Both marks end at x = 146, the cell's right edge; this one starts 6 lower, where the visible
    // part of the other stops.
    EXPECT_EQ( picture.bounds( ICN::MISC4, 14 ), norvane::Rect( 136, 56, 10, 10 ) );
}

// Saves one picture of the panel for each theme for people to look at; the sole check is that the
// file could be written.
TEST_F( IconsPanelTest, Gallery )
{
    std::filesystem::create_directories( NORVANE_GALLERY_DIR );
    for ( const bool evil : { false, true } ) {
        Settings::Get().SetEvilInterface( evil );
        resize( 640, 480 );
        // Both lists are emptied so that the second theme starts with the same number of icons as
        // the first.
        world.GetKingdom( Color::BLUE ).GetHeroes().clear();
        world.GetKingdom( Color::BLUE ).GetCastles().clear();
        std::vector<Heroes *> heroes;
        for ( int i = 0; i < 6; ++i ) {
            heroes.push_back( addHero( 20 + i, 2 * i ) );
        }
        for ( int i = 0; i < 3; ++i ) {
            // The evil pass uses column 6 instead of 5, so its towns do not land on those of the
            // first pass. Races are single bits, so the shift steps through three of them, and the
            // middle town has no castle.
            addTown( ( 3 + 3 * i ) * side + 5 + ( evil ? 1 : 0 ), Race::KNIGHT << i, i != 1 );
        }
        panel().SetPos( 480, 176 );
        // The sixth hero does not fit in four rows, so the picture shows a scrolled list with the
        // selection frame in its last row.
        panel().Select( heroes[5] );
        display().fill( 0 );
        panel().Redraw();
        EXPECT_TRUE( norvane::Save( display(), std::string( NORVANE_GALLERY_DIR ) + "/interface_icons" + ( evil ? "_evil" : "" ) + ".png" ) );
    }
    Settings::Get().SetEvilInterface( false );
}
