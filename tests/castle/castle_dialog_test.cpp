/*
 * Drives the town screen with scripted mouse and key events and checks what it returns, draws,
 * changes in the world and opens. A script is a list of polls, each a list of events; the
 * fixture's open method feeds it to the screen, moves a fake clock on with every poll and keeps
 * the recorded pictures and the poll count for the test to inspect. Dialogs that would wait for a
 * player are replaced by recorders that write a line to a shared log, while other boxes are
 * answered by the script or read back from the error stream. The fixture changes program-wide
 * state, so its constructor and destructor must stay paired.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "army.h"
#include "artifact.h"
#include "building_tables.h"
#include "castle.h"
#include "castle_view.h"
#include "color.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_game.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "interface_basic.h"
#include "image_file.h"
#include "kingdom.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_human_turn.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_screen.h"
#include "kit_townscreen_sheets.h"
#include "localevent.h"
#include "logging.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "race.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "ui_text.h"
#include "world.h"

namespace {
    // Taken when the program starts, before a test moves the working folder.
    const std::string townGalleryFolder = [] {
        // An empty variable counts as unset, and the pictures then go to "gallery" in the folder
        // the program was started from.
        const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
        if ( folder != nullptr && folder[0] != '\0' ) {
            return std::string( folder );
        }
        return ( std::filesystem::current_path() / "gallery" ).string();
    }();

    constexpr int32_t townMapSide = 16;
    // Both places are in row 6, at columns 5 and 11. With two towns, next and previous lead to the
    // same town, so the tests tell the directions apart by the screen's result.
    constexpr norvane::Point firstTownPlace{ 5, 6 };
    constexpr norvane::Point secondTownPlace{ 11, 6 };

    // Places on the screen: the window's inner area covers the whole 640 x 480 display.
    constexpr norvane::Point crestPoint{ 5 + 20, 262 + 20 };
    // The points are a corner plus a small offset, so that they fall inside the target and not on
    // its edge.
    constexpr norvane::Point guestPoint{ 5 + 20, 361 + 20 };
    constexpr norvane::Point incomePoint{ 552 + 20, 262 + 20 };
    constexpr norvane::Point prevPoint{ 10, 461 + 9 };
    // The next button comes after the previous button and the status bar, so its place is derived
    // from their widths.
    constexpr norvane::Point nextPoint{ kit::townSwitchButtonWidth + kit::townStatusBarWidth + 10, 461 + 9 };
    constexpr norvane::Point statusPoint{ 300, 461 + 9 };
    constexpr norvane::Rect statusArea{ kit::townSwitchButtonWidth, 461, kit::townStatusBarWidth, kit::townBottomRowHeight };

    // The dialogs the screen opens through the answerer, one line each.
    class RecordingAnswerer : public Dialog::Answerer
    {
    public:
        // The log is held by reference and must outlive the answerer, which is why the fixture
        // removes the answerer in its destructor.
        explicit RecordingAnswerer( std::vector<std::string> & log ) : _log( log ) {}

        // The answer is a troop of zero, meaning that nobody is recruited. The log line keeps the
        // monster and the number on offer.
        Troop RecruitMonster( const Monster & monster, const uint32_t available, bool /* allowDowngrade */, int32_t /* offset */ ) override
        {
            _log.push_back( std::string( "recruit " ) + monster.GetName() + " " + std::to_string( available ) );
            return Troop( monster, 0 );
        }
        void DwellingInfo( const Monster & monster, const uint32_t available ) override
        {
            _log.push_back( std::string( "dwelling " ) + monster.GetName() + " " + std::to_string( available ) );
        }
        // The flag is written as 0 or 1, so an ordinary guild gives "thieves 0".
        void ThievesGuild( const bool oracle ) override { _log.push_back( "thieves " + std::to_string( oracle ) ); }
        void Marketplace( Kingdom & /* kingdom */, const bool tradingPost ) override
        {
            _log.push_back( "marketplace " + std::to_string( tradingPost ) );
        }
        // The offer is recorded and then cancelled.
        int BuyBoat( const bool canBuild ) override
        {
            _log.push_back( "boat " + std::to_string( canBuild ) );
            return Dialog::CANCEL;
        }

    private:
        std::vector<std::string> & _log;
    };

    // A script whose polls each move the delay clock on by a step before they begin.
    class SteppedEvents : public kit::DialogEvents
    {
    public:
        // The clock is the fixture's own, taken by reference, so time moved on by one script
        // carries over to the next.
        SteppedEvents( std::vector<std::vector<SDL_Event>> polls, uint64_t & now, const uint64_t step )
            : DialogEvents( std::move( polls ) ), _now( now ), _step( step )
        {}

        // The screen calls this until it returns false, which ends one poll. The flag makes the
        // clock move once per poll, not once per event: a click of three events with a step of 130
        // takes the clock from 1000 to 1130.
        bool poll( SDL_Event & event ) override
        {
            if ( !_inPoll ) {
                _now += _step;
                _inPoll = true;
            }
            const bool more = DialogEvents::poll( event );
            _inPoll = more;
            return more;
        }

    private:
        uint64_t & _now;
        // Zero leaves the clock standing, so nothing that waits for a delay moves on.
        const uint64_t _step;
        bool _inPoll{ false };
    };

    // The motion comes first so that the pointer is already on the target when the button goes
    // down. The three events belong to one poll.
    std::vector<SDL_Event> clickAt( const norvane::Point & point )
    {
        return { kit::mouseMotion( point.x, point.y ), kit::mouseDown( SDL_BUTTON_LEFT, point.x, point.y ),
                 kit::mouseUp( SDL_BUTTON_LEFT, point.x, point.y ) };
    }

    // The key is looked up from the game's bindings, so the scripts name an action and not a fixed
    // key.
    std::vector<SDL_Event> hotkey( const int event )
    {
        return kit::keyStroke( Game::HotKeyCode( event ) );
    }

    // Blue, the current player, on a small explored map with its towns on the sixth row; the hero screen answers
    // through a recorder and every game dialog through the recording answerer.
    class TownScreenTest : public ::testing::Test
    {
    protected:
        // EXPECT is used because GoogleTest's fatal assertions cannot be used in a constructor.
        // The video and the data come first, then the turn, the world and the replaced dialogs.
        TownScreenTest()
        {
            EXPECT_TRUE( _video.isReady() );
            EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
            // The turn reads time from the fixture's field, so delays depend on the script and not
            // on the speed of the machine.
            kit::startHumanTurn( [this]() { return _now; } );
            LocalEvent::Get().PauseCycling();
            kit::buildExploredWorld( townMapSide );
            // Day 2, week 3, month 4: the date that the status bar test expects as its fallback
            // text.
            world.SetCalendar( 2, 3, 4 );
            // Kept so that the destructor can put the player's option back, whatever a test has
            // done with it.
            _guardians = Settings::Get().ExtCastleAllowGuardians();
            setGuardians( true );
            // This recorder writes to the fixture's log, and the hero screen's recorder below
            // captures the fixture itself, so neither may stay installed after the fixture is
            // gone.
            Dialog::SetAnswerer( std::make_unique<RecordingAnswerer>( _log ) );
            Heroes::SetOpenDialogAnswerer( [this]( Heroes & hero, bool, bool, bool, bool ) {
                _log.push_back( "hero screen " + hero.GetName() );
                return Dialog::CANCEL;
            } );
        }

        // The body runs before the members are destroyed, so the video session, the data folders
        // and the log still exist while the program-wide state is put back.
        ~TownScreenTest() override
        {
            setGuardians( _guardians );
            Heroes::SetOpenDialogAnswerer( {} );
            Dialog::SetAnswerer( nullptr );
            Logging::setTextSupportMode( false );
            LocalEvent::Get().ResumeCycling();
            kit::endHumanTurn();
        }

        // A copy would leave the installed callbacks pointing at the first object and would undo
        // the set-up twice.
        TownScreenTest( const TownScreenTest & ) = delete;
        TownScreenTest & operator=( const TownScreenTest & ) = delete;

        static void setGuardians( const bool on )
        {
            if ( on ) {
                Settings::Get().ExtSetModes( Settings::CASTLE_ALLOW_GUARDIANS );
            }
            else {
                Settings::Get().ExtResetModes( Settings::CASTLE_ALLOW_GUARDIANS );
            }
        }

        static Kingdom & blue() { return world.GetKingdom( Color::BLUE ); }

        // A town has to be known in three places: the world's castles, the object on its tile and
        // the list of its owner's kingdom. The pointer is looked up after the insertion, because
        // ownership has passed to the world by then.
        static Castle & addTown( const norvane::Point & point, const int race, const uint32_t buildings, const int color = Color::BLUE )
        {
            world.GetAllCastles().AddCastle(
                std::make_unique<Castle>( race, color, "Town" + std::to_string( point.x ), point, buildings ) );
            Castle * town = world.getCastle( point );
            EXPECT_NE( town, nullptr );
            world.GetTiles( point.x, point.y ).SetObject( MP2::OBJ_CASTLE );
            world.GetKingdom( color ).AddCastle( town );
            return *town;
        }

        // A hero of the town's owner on its entrance (guest) or on the tile above (guard), with one troop of ten.
        static Heroes & addHero( const int id, const Castle & town, const bool guard, const int monster = Monster::PEASANT )
        {
            Heroes * hero = world.GetHeroes( id );
            EXPECT_NE( hero, nullptr );
            const norvane::Point center = town.GetCenter();
            hero->SetColor( town.GetColor() );
            world.GetKingdom( town.GetColor() ).AddHeroes( hero );
            // A guard is recognised by its position and its flag and is not entered on the tile. A
            // guest is entered on the entrance tile as well as standing there.
            if ( guard ) {
                hero->SetCenter( { center.x, center.y - 1 } );
                hero->SetModes( Heroes::TOWN_GUARDIAN );
            }
            else {
                hero->SetCenter( center );
                world.GetTiles( center.x, center.y ).SetHeroes( hero );
            }
            // Emptying the army first makes the ten monsters its whole content, which the tests on
            // merging and on portraits build on.
            hero->GetArmy().Clean();
            hero->GetArmy().JoinTroop( Monster( monster ), 10, false );
            return *hero;
        }

        // Opens the town screen with the script; the screen must end before the script runs out.
        int open( Castle & town, const std::vector<std::vector<SDL_Event>> & script, const bool readOnly = false, const uint64_t step = 0 )
        {
            norvane::Display & display = norvane::Display::instance();
            // The adventure screen repaints what the test's set-up changed (its town and hero lists) at its next
            // redraw, which the town screen's closing would otherwise bring after the display was filled.
            Interface::Basic::Get().Redraw();
            // A single colour over the whole display makes any pixel the screen fails to restore
            // show up in the comparison below.
            display.fill( 17 );
            // A cursor set beforehand, so that the check after closing can tell whether the screen
            // put it back.
            Cursor::Get().SetThemes( ( Cursor::POINTER + 6 ) );
            int result = 0;
            {
                // The pictures and the poll count are copied out before the script object ends
                // with this block. An overrun means that the screen went on asking for events
                // after the last scripted poll.
                SteppedEvents events( script, _now, step );
                result = town.OpenDialog( readOnly, false );
                EXPECT_EQ( events.overrun(), 0U ) << "the town screen outlived its script";
                _frames = events.frames();
                _polls = events.polls();
            }
            // Whatever the screen covered and the cursor it found are back.
            EXPECT_EQ( Cursor::Get().Themes(), ( Cursor::POINTER + 6 ) );
            norvane::Image plain( display.width(), display.height() );
            plain.fill( 17 );
            // The comparison covers the whole image layer, pixel by pixel.
            EXPECT_TRUE( std::equal( display.image(), display.image() + display.width() * display.height(), plain.image() ) )
                << ( readOnly ? "the read-only" : "the owner's" ) << " screen left the display changed";
            return result;
        }

        // The status bar of a picture shows exactly the text.
        static bool statusShows( const norvane::Image & picture, const std::string & text )
        {
            // The expected bar is built from the empty bar's sprite and the text drawn over it, so
            // leftovers of an earlier text fail the comparison too.
            norvane::Image expected( statusArea.width, statusArea.height );
            norvane::Copy( norvane::AGG::GetICN( ICN::SMALLBAR, 0 ), expected );
            // The text is centred across the bar. Its top is 473 - 461 = 12 less half of the
            // height plus five: letters 11 pixels high start at 12 - 8 = 4.
            const Text line( text, LegacyFont::NORMAL );
            // The status line keeps five pixels below the letters.
            line.Blit( statusArea.width / 2 - line.w() / 2, 473 - 461 - ( line.h() + 5 ) / 2, expected );
            for ( int32_t y = 0; y < statusArea.height; ++y ) {
                for ( int32_t x = 0; x < statusArea.width; ++x ) {
                    // The picture is the whole screen stored row by row, while the expected bar
                    // starts at its own corner, so the two need different offsets.
                    const int32_t offset = ( statusArea.y + y ) * picture.width() + statusArea.x + x;
                    if ( picture.image()[offset] != expected.image()[y * statusArea.width + x] ) {
                        return false;
                    }
                }
            }
            return true;
        }

        // Declared first, so it is built before the other members and destroyed after them.
        kit::VideoSession _video;
        kit::IsolatedRoots _roots;
        // Shared with every script of a test, so it keeps growing from one opening of the screen
        // to the next.
        uint64_t _now{ 1000 };
        bool _guardians{ false };
        std::vector<std::string> _log;
        // One picture per poll, showing the display as that poll begins: index 2 holds what the
        // second poll left behind. Each call of open replaces the list.
        std::vector<norvane::Image> _frames;
        size_t _polls{ 0 };
    };
} // namespace

namespace {
    // The middle of a building's click area in the view, which covers the top of the screen.
    norvane::Point buildingPoint( const int race, const building_t building )
    {
        // The area comes from the same function as the view's geometry, so the scripts follow a
        // building that is moved. Odd sizes round down, which stays inside the area.
        const norvane::RectBase2D<int, int> area = norvane::getCastleBuildingArea( race, building );
        return { area.x + area.width / 2, area.y + area.height / 2 };
    }

    // The press and the release are in separate polls, so that the information box is up between
    // them.
    std::vector<std::vector<SDL_Event>> rightPress( const norvane::Point & point )
    {
        return { { kit::mouseMotion( point.x, point.y ), kit::mouseDown( SDL_BUTTON_RIGHT, point.x, point.y ) },
                 { kit::mouseUp( SDL_BUTTON_RIGHT, point.x, point.y ) } };
    }
} // namespace

TEST_F( TownScreenTest, ExitsAndTownSwitchingByHotkeysAndButtons )
{
    Castle & first = addTown( firstTownPlace, Race::KNIGHT, BUILD_CASTLE );
    // Red's town is put into Blue's list by hand below, as the second town to switch to.
    Castle & lone = addTown( secondTownPlace, Race::WIZARD, BUILD_TENT, Color::RED );
    const std::vector<SDL_Event> escape = kit::keyStroke( SDLK_ESCAPE );

    // The screen reports how it ended: 1 for a plain exit, 2 for the next town and 3 for the
    // previous one.
    struct Case
    {
        const char * name;
        bool secondTown;
        bool readOnly;
        std::vector<std::vector<SDL_Event>> script;
        int result;
    };
    const Case cases[] = {
        { "exit hotkey", true, false, { escape }, 1 },
        { "ready hotkey", true, false, { kit::keyStroke( SDLK_RETURN ) }, 1 },
        { "move left", true, false, { hotkey( Game::EVENT_MOVE_LEFT ) }, 3 },
        { "move right", true, false, { hotkey( Game::EVENT_MOVE_RIGHT ) }, 2 },
        { "previous button", true, false, { clickAt( prevPoint ) }, 3 },
        { "next button", true, false, { clickAt( nextPoint ) }, 2 },
        { "one town: switching is inert",
          false,
          false,
          { hotkey( Game::EVENT_MOVE_LEFT ), hotkey( Game::EVENT_MOVE_RIGHT ), clickAt( prevPoint ), clickAt( nextPoint ), escape },
          1 },
        { "read-only: switching is inert",
          true,
          true,
          { hotkey( Game::EVENT_MOVE_LEFT ), hotkey( Game::EVENT_MOVE_RIGHT ), clickAt( prevPoint ), clickAt( nextPoint ), escape },
          1 },
    };
    for ( const Case & c : cases ) {
        // Adding the town has already entered it in the list, so the list is rebuilt for each row
        // with one or two towns.
        blue().GetCastles().clear();
        blue().AddCastle( &first );
        if ( c.secondTown ) {
            blue().AddCastle( &lone );
        }
        EXPECT_EQ( open( first, c.script, c.readOnly ), c.result ) << c.name;
        // Equal counts prove that no poll was left over or missing. In the inert rows this means
        // that four attempts to switch passed without closing the screen and the Escape key did.
        EXPECT_EQ( _polls, c.script.size() ) << c.name;
    }
}

TEST_F( TownScreenTest, HeldNextButtonSwitchesAfterHalfASecond )
{
    Castle & first = addTown( firstTownPlace, Race::KNIGHT, BUILD_CASTLE );
    addTown( secondTownPlace, Race::BARBARIAN, BUILD_CASTLE );

    // The switch comes once 500 have passed since the press. Steps of 100 need five more polls, 6
    // in all; 250 needs two more; 499 falls short by one and needs a second; 500 needs just one.
    struct Case
    {
        uint64_t step;
        size_t polls;
    };
    // The press is taken in the first poll; every later poll moves the clock on by the step.
    const Case cases[] = { { 100, 6 }, { 250, 3 }, { 499, 3 }, { 500, 2 } };
    for ( const Case & c : cases ) {
        std::vector<std::vector<SDL_Event>> script{ { kit::mouseMotion( nextPoint.x, nextPoint.y ),
                                                      kit::mouseDown( SDL_BUTTON_LEFT, nextPoint.x, nextPoint.y ) } };
        // The remaining polls are empty, which keeps the button held. Eight is more than the
        // slowest row's six, so a late switch shows up as a wrong count.
        script.resize( 8 );
        SteppedEvents events( script, _now, c.step );
        EXPECT_EQ( first.OpenDialog( false, false ), 2 ) << c.step;
        EXPECT_EQ( events.polls(), c.polls ) << c.step;
        // The screen has ended with the button still down. The release is fed in and handled here
        // so that the next row starts with the button up.
        kit::pushEvents( { kit::mouseUp( SDL_BUTTON_LEFT, nextPoint.x, nextPoint.y ) } );
        LocalEvent::Get().HandleEvents( false );
    }
}

TEST_F( TownScreenTest, AGuestMovesToTheGuardPostAndBackAndOpensItsScreen )
{
    const std::vector<SDL_Event> escape = kit::keyStroke( SDLK_ESCAPE );
    // Guest only: a click on the crest takes the guest in as the guard, its army taking in the garrison.
    {
        Castle & town = addTown( firstTownPlace, Race::KNIGHT, BUILD_CASTLE );
        town.GetGarrison().JoinTroop( Monster( Monster::ARCHER ), 4, false );
        Heroes & guest = addHero( 1, town, false );
        EXPECT_EQ( open( town, { clickAt( crestPoint ), escape } ), 1 );
        EXPECT_TRUE( guest.Modes( Heroes::TOWN_GUARDIAN ) );
        // The pair is written guest first, guard second.
        EXPECT_EQ( world.GetHeroes( town ), CastleHeroes( nullptr, &guest ) );
        // The four Archers of the garrison are now part of the guest's army, beside its ten
        // Peasants.
        EXPECT_EQ( guest.GetArmy().GetCountMonsters( Monster( Monster::ARCHER ) ), 4U );
        // The first click only moves the hero: it must not open the hero screen as well.
        EXPECT_TRUE( _log.empty() );

        // Guard only: a click on the guest area moves it out again; then a click on the guest opens its screen.
        EXPECT_EQ( open( town, { clickAt( guestPoint ), clickAt( guestPoint ), escape } ), 1 );
        EXPECT_EQ( world.GetHeroes( town ), CastleHeroes( &guest, nullptr ) );
        // Two clicks on the same place leave one entry, since the first moved the guard out and
        // the second opened the screen.
        EXPECT_EQ( _log, std::vector<std::string>{ "hero screen " + guest.GetName() } );
    }
}

TEST_F( TownScreenTest, AGuestWhoseArmyCannotTakeInTheGarrisonStaysOut )
{
    const std::vector<SDL_Event> escape = kit::keyStroke( SDLK_ESCAPE );

    // A garrison the guest's army cannot take in: the guest stays and the player is told.
    {
        Castle & town = addTown( firstTownPlace, Race::KNIGHT, BUILD_CASTLE );
        Heroes & guest = addHero( 1, town, false );
        // With the Peasants from the set-up these make five different troops, and the garrison's
        // Paladin is a sixth kind that has nothing to merge with.
        const int kinds[] = { Monster::ARCHER, Monster::PIKEMAN, Monster::SWORDSMAN, Monster::CAVALRY };
        for ( const int kind : kinds ) {
            guest.GetArmy().JoinTroop( Monster( kind ), 1, false );
        }
        town.GetGarrison().JoinTroop( Monster( Monster::PALADIN ), 1, false );
        // In this mode the text of the boxes goes to the error stream, where the test can capture
        // it. The capture has to be ended before another one is started.
        Logging::setTextSupportMode( true );
        testing::internal::CaptureStderr();
        // Return closes the message about the armies, and Escape then closes the town screen.
        EXPECT_EQ( open( town, { clickAt( crestPoint ), kit::keyStroke( SDLK_RETURN ), escape } ), 1 );
        const std::string boxes = testing::internal::GetCapturedStderr();
        Logging::setTextSupportMode( false );
        EXPECT_NE( boxes.find( "Army joining" ), std::string::npos ) << boxes;
        EXPECT_NE( boxes.find( "Unable to merge two armies together." ), std::string::npos ) << boxes;
        EXPECT_EQ( world.GetHeroes( town ), CastleHeroes( &guest, nullptr ) );

        // Without the guardians option the crest moves nobody, and a click on the guest opens its screen.
        setGuardians( false );
        // Neither click may change who stands where. The single log entry comes from the guest's
        // portrait.
        EXPECT_EQ( open( town, { clickAt( crestPoint ), clickAt( guestPoint ), escape } ), 1 );
        EXPECT_EQ( world.GetHeroes( town ), CastleHeroes( &guest, nullptr ) );
        EXPECT_EQ( _log, std::vector<std::string>{ "hero screen " + guest.GetName() } );
    }
}

TEST_F( TownScreenTest, NoPortraitReactsInAReadOnlyView )
{
    const std::vector<SDL_Event> escape = kit::keyStroke( SDLK_ESCAPE );
    {
        Castle & town = addTown( firstTownPlace, Race::SORCERESS, BUILD_CASTLE, Color::RED );
        Heroes & guest = addHero( 1, town, false );
        Heroes & guard = addHero( 2, town, true );
        // Both portraits are occupied and clicked, so the empty log covers the guard as well as
        // the guest.
        EXPECT_EQ( open( town, { clickAt( crestPoint ), clickAt( guestPoint ), escape }, true ), 1 );
        EXPECT_EQ( world.GetHeroes( town ), CastleHeroes( &guest, &guard ) );
        EXPECT_TRUE( _log.empty() );

        // Opened for its owner, the crest opens the guard's screen.
        EXPECT_EQ( open( town, { clickAt( crestPoint ), escape } ), 1 );
        EXPECT_EQ( _log, std::vector<std::string>{ "hero screen " + guard.GetName() } );
    }
}

TEST_F( TownScreenTest, StatusBarFollowsTheMouseThenFallsBackToTheDate )
{
    // The dwelling is built so that the view has something to name. The second town gives the
    // switch buttons a place to lead to.
    Castle & town = addTown( firstTownPlace, Race::KNIGHT, BUILD_CASTLE | DWELLING_MONSTER2 );
    Castle & tented = addTown( secondTownPlace, Race::BARBARIAN, BUILD_TENT );
    Heroes & guard = addHero( 2, town, true );
    // The hero matters for standing in the town; the cast keeps the compiler from reporting an
    // unused variable.
    static_cast<void>( guard );

    const norvane::Point exitPoint{ 553 + 10, 428 + 10 };
    const norvane::Point archersPoint = buildingPoint( Race::KNIGHT, DWELLING_MONSTER2 );
    const norvane::Point castlePoint = buildingPoint( Race::KNIGHT, BUILD_CASTLE );

    struct Case
    {
        const char * name;
        norvane::Point point;
        bool readOnly;
        const char * text;
    };
    // Places with nothing to say fall back to the date, and so does a switch button that is
    // disabled. A dwelling keeps its text in a read-only view.
    const Case cases[] = {
        { "exit of a castle", exitPoint, false, "Exit Castle" },
        { "income", incomePoint, false, "Show Income" },
        { "previous town", prevPoint, false, "Show previous town" },
        { "next town", nextPoint, false, "Show next town" },
        { "disabled next town", nextPoint, true, "Month: 4, Week: 3, Day: 2" },
        { "guard's portrait", crestPoint, false, "View Hero" },
        { "empty guest area", guestPoint, false, "Month: 4, Week: 3, Day: 2" },
        { "status bar", statusPoint, false, "Month: 4, Week: 3, Day: 2" },
        { "a dwelling", archersPoint, false, "Recruit Archers" },
        { "a dwelling in a read-only view", archersPoint, true, "Recruit Archers" },
        { "the castle", castlePoint, false, "Castle" },
    };
    // A town without a castle says so on its exit button.
    EXPECT_EQ( open( tented, { { kit::mouseMotion( exitPoint.x, exitPoint.y ) }, {}, kit::keyStroke( SDLK_ESCAPE ) } ), 1 );
    // The index below is valid only with three pictures, so the test stops here if the screen
    // ended early.
    ASSERT_GE( _frames.size(), 3U );
    EXPECT_TRUE( statusShows( _frames[2], "Exit Town" ) );

    for ( const Case & c : cases ) {
        // The third poll begins once the second has drawn the status bar of the mouse's place.
        EXPECT_EQ( open( town, { { kit::mouseMotion( c.point.x, c.point.y ) }, {}, kit::keyStroke( SDLK_ESCAPE ) }, c.readOnly ), 1 )
            << c.name;
        ASSERT_GE( _frames.size(), 3U ) << c.name;
        EXPECT_TRUE( statusShows( _frames[2], c.text ) ) << c.name;
    }
}

TEST_F( TownScreenTest, RightButtonHelpOnTheSwitchButtonsAlsoWhenDisabled )
{
    // This is Blue's one town, so both switch buttons are disabled while their help is asked for.
    Castle & town = addTown( firstTownPlace, Race::NECROMANCER, BUILD_CASTLE );
    // Left on until the destructor switches it off.
    Logging::setTextSupportMode( true );
    testing::internal::CaptureStderr();
    // Each button gets a press and a release in polls of their own, so the first box is closed
    // before the second is asked for.
    const std::vector<std::vector<SDL_Event>> script{
        { kit::mouseMotion( nextPoint.x, nextPoint.y ), kit::mouseDown( SDL_BUTTON_RIGHT, nextPoint.x, nextPoint.y ) },
        { kit::mouseUp( SDL_BUTTON_RIGHT, nextPoint.x, nextPoint.y ) },
        { kit::mouseMotion( prevPoint.x, prevPoint.y ), kit::mouseDown( SDL_BUTTON_RIGHT, prevPoint.x, prevPoint.y ) },
        { kit::mouseUp( SDL_BUTTON_RIGHT, prevPoint.x, prevPoint.y ) },
        kit::keyStroke( SDLK_ESCAPE )
    };
    EXPECT_EQ( open( town, script ), 1 );
    const std::string boxes = testing::internal::GetCapturedStderr();
    EXPECT_NE( boxes.find( "Click to show next town." ), std::string::npos ) << boxes;
    EXPECT_NE( boxes.find( "Click to show previous town." ), std::string::npos ) << boxes;
}

// The town screen with no hero, a guest, a guard, both, and both in a read-only view, each written as a PNG under
// "gallery/" for people to look at and checked against the checksum of its pixels. The view, the treasury, the banner
// and the exchange buttons are drawn by their own units, so a change to any of them shows up here too.
TEST_F( TownScreenTest, GalleryOfTheLowerPanelsHeroes )
{
    // The numbers are taken over the raw pixels. An intended change in the drawing needs new ones,
    // after a look at the saved pictures.
    const std::map<std::string, uint32_t> checksums{
        { "town_screen_no_hero.png", 3185693473U }, { "town_screen_guest.png", 1200890285U },    { "town_screen_guard.png", 1943020067U },
        { "town_screen_both.png", 1258092229U },    { "town_screen_read_only.png", 520025845U },
    };

    Castle & town = addTown( firstTownPlace, Race::WARLOCK, BUILD_CASTLE | BUILD_MAGEGUILD1 | DWELLING_MONSTER1 );
    // The garrison, the building set and the different amount of each resource give the panels
    // something distinct to draw.
    town.GetGarrison().JoinTroop( Monster( Monster::CENTAUR ), 7, false );
    blue().AddFundsResource( Funds( 10, 20, 30, 40, 50, 60, 7000 ) );
    std::map<std::string, norvane::Image> pictures;
    // A fatal assertion in here leaves the lambda and not the test. A picture that is missing for
    // that reason is caught by the search in the loop below.
    const auto keep = [&]( const std::string & name, const bool readOnly ) {
        // The view's animations follow the program-wide counter, which earlier tests moved on.
        castleAnimationIndex() = 0;
        open( town, { kit::keyStroke( SDLK_ESCAPE ) }, readOnly );
        ASSERT_FALSE( _frames.empty() ) << name;
        // The first picture shows the screen fully drawn, before the Escape key is handled.
        pictures[name] = _frames.front();
    };

    keep( "town_screen_no_hero.png", false );
    Heroes & guest = addHero( 1, town, false, Monster::GARGOYLE );
    keep( "town_screen_guest.png", false );
    CastleHeroes heroes{ &guest, nullptr };
    // This moves the first hero to the guard's post, which leaves the entrance free for the second
    // hero added below.
    town.SwapCastleHeroes( heroes );
    keep( "town_screen_guard.png", false );
    addHero( 2, town, false, Monster::GRIFFIN );
    keep( "town_screen_both.png", false );
    keep( "town_screen_read_only.png", true );

    std::filesystem::create_directories( townGalleryFolder );
    for ( const auto & expected : checksums ) {
        const auto picture = pictures.find( expected.first );
        ASSERT_NE( picture, pictures.end() ) << expected.first;
        const std::string path = townGalleryFolder + "/" + expected.first;
        // The file is written before its checksum is compared, so a picture that fails is there to
        // be looked at.
        ASSERT_TRUE( norvane::Save( picture->second, path ) ) << path;
        const std::vector<uint8_t> pixels = kit::imageLayer( picture->second );
        EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), expected.second ) << "see " << path;
    }
}

TEST_F( TownScreenTest, BuildingsAnswerClicksHotkeysAndTheRightButton )
{
    // The tower is three building flags together, and the screen has to treat them as one
    // dwelling.
    constexpr uint32_t blackTower = DWELLING_MONSTER6 | DWELLING_UPGRADE6 | DWELLING_UPGRADE7;
    const std::vector<SDL_Event> escape = kit::keyStroke( SDLK_ESCAPE );

    struct Case
    {
        const char * name;
        int race;
        uint32_t buildings;
        bool readOnly;
        std::vector<std::vector<SDL_Event>> script;
        std::vector<std::string> log;
    };
    // The log tells the two ways in apart: "recruit" comes from a click or a hotkey, "dwelling"
    // from the right button. In a read-only view the first kind must stay silent while the second
    // still answers.
    const Case cases[] = {
        { "the black tower answers the sixth dwelling's hotkey",
          Race::WARLOCK,
          BUILD_CASTLE | blackTower,
          false,
          { hotkey( 71 ), escape },
          { "recruit Black Dragon 3" } },
        { "the black tower is hit first by the right button",
          Race::WARLOCK,
          BUILD_CASTLE | blackTower,
          false,
          rightPress( buildingPoint( Race::WARLOCK, DWELLING_MONSTER6 ) ) + std::vector<std::vector<SDL_Event>>{ escape },
          { "dwelling Black Dragon 3" } },
        { "a dwelling clicked recruits its best form",
          Race::KNIGHT,
          BUILD_CASTLE | DWELLING_MONSTER2 | DWELLING_UPGRADE2,
          false,
          { clickAt( buildingPoint( Race::KNIGHT, DWELLING_MONSTER2 ) ), escape },
          { "recruit Ranger 3" } },
        { "a dwelling clicked in a read-only view does nothing",
          Race::KNIGHT,
          BUILD_CASTLE | DWELLING_MONSTER2,
          true,
          { clickAt( buildingPoint( Race::KNIGHT, DWELLING_MONSTER2 ) ), hotkey( 67 ), escape },
          {} },
        { "its right-button information still shows",
          Race::KNIGHT,
          BUILD_CASTLE | DWELLING_MONSTER2,
          true,
          rightPress( buildingPoint( Race::KNIGHT, DWELLING_MONSTER2 ) ) + std::vector<std::vector<SDL_Event>>{ escape },
          { "dwelling Archer 3" } },
        { "thieves' guild and marketplace by hotkey",
          Race::SORCERESS,
          BUILD_CASTLE | BUILD_THIEVESGUILD | BUILD_MARKETPLACE,
          false,
          { hotkey( 76 ), hotkey( 73 ), escape },
          { "thieves 0", "marketplace 0" } },
        { "an unbuilt building's hotkey does nothing",
          Race::SORCERESS,
          BUILD_CASTLE,
          false,
          { hotkey( 76 ), hotkey( 73 ), hotkey( 66 ), escape },
          {} },
    };
    for ( const Case & c : cases ) {
        Castle & town = addTown( firstTownPlace, c.race, c.buildings );
        // The town gives out its populations as constant. The object itself is not constant, so
        // the cast may be used to write to it.
        std::array<uint32_t, 6> & populations = const_cast<std::array<uint32_t, 6> &>( town.GetDwellingPopulations() );
        // Three in every dwelling, which is the number at the end of the expected log lines. The
        // recorder recruits nobody, so it stays at three.
        populations.fill( 3 );
        EXPECT_EQ( open( town, c.script, c.readOnly ), 1 ) << c.name;
        // Checked together with the log: a hotkey that is ignored must still use up its poll and
        // leave the screen open.
        EXPECT_EQ( _polls, c.script.size() ) << c.name;
        EXPECT_EQ( _log, c.log ) << c.name;
        _log.clear();
        // A new world clears the town place for the next row, so the town's reference must not be
        // used after this.
        kit::buildExploredWorld( townMapSide );
    }
}

TEST_F( TownScreenTest, ACastleBoughtFromTheTentFadesInBeforeItIsBuilt )
{
    Castle & town = addTown( firstTownPlace, Race::BARBARIAN, BUILD_TENT | DWELLING_MONSTER1 );
    // Both permissions are set by hand so that the tent's buy dialog can be confirmed.
    town.SetModes( Castle::ALLOWCASTLE | Castle::ALLOWBUILD );
    blue().AddFundsResource( Funds( 100, 100, 100, 100, 100, 100, 100000 ) );
    // Read after the funds are added, so the difference at the end is the price alone.
    const Funds before = blue().GetFunds();

    // The tent's buy dialog is confirmed and the fade takes its first step at once; the screen then takes no input
    // until the other 16 steps are over, so the Escape keys among the fade's polls go unheard.
    std::vector<std::vector<SDL_Event>> script{ clickAt( buildingPoint( Race::BARBARIAN, BUILD_TENT ) ), kit::keyStroke( SDLK_RETURN ) };
    // These would end the screen early if one were heard, and the poll count below would then fall
    // short.
    for ( int step = 0; step < 16; ++step ) {
        script.push_back( kit::keyStroke( SDLK_ESCAPE ) );
    }
    script.push_back( kit::keyStroke( SDLK_ESCAPE ) );
    EXPECT_EQ( open( town, script, false, 130 ), 1 );
    // Two polls to buy, 16 for the fade and one to leave make 19.
    EXPECT_EQ( _polls, script.size() );
    EXPECT_TRUE( town.isCastle() );
    EXPECT_FALSE( town.isBuild( BUILD_TENT ) );
    // The castle costs 5000 gold, and it must be paid exactly once.
    EXPECT_EQ( blue().GetFunds().gold + 5000, before.gold );
}

// Switching from inside the construction window returns 4 for the next town and 5 for the previous
// one, in place of 2 and 3, so the caller can tell that the window should open again for that
// town.
TEST_F( TownScreenTest, TheConstructionWindowsTownButtonsEndTheScreenForTheNextTownsWindow )
{
    Castle & first = addTown( firstTownPlace, Race::KNIGHT, BUILD_CASTLE );
    Castle & tented = addTown( secondTownPlace, Race::WIZARD, BUILD_TENT );
    const std::vector<SDL_Event> escape = kit::keyStroke( SDLK_ESCAPE );

    struct Case
    {
        const char * name;
        Castle * town;
        bool openConstruction;
        std::vector<std::vector<SDL_Event>> script;
        int result;
    };
    // Closing the window first brings back the ordinary results: Escape followed by a move to the
    // left gives 3. The town with a tent returns 2 although the window was asked for.
    const Case cases[] = {
        { "next town from the window", &first, false, { hotkey( 78 ), hotkey( Game::EVENT_MOVE_RIGHT ) }, 4 },
        { "previous town from the window", &first, false, { hotkey( 78 ), hotkey( Game::EVENT_MOVE_LEFT ) }, 5 },
        { "the window open at once", &first, true, { hotkey( Game::EVENT_MOVE_RIGHT ) }, 4 },
        { "the window closed first", &first, true, { escape, hotkey( Game::EVENT_MOVE_LEFT ) }, 3 },
        // A town without a castle has no construction window to open.
        { "a town without a castle", &tented, true, { hotkey( Game::EVENT_MOVE_RIGHT ) }, 2 },
    };
    for ( const Case & c : cases ) {
        // The plain script leaves the clock alone; no row here waits for a delay.
        kit::DialogEvents events( c.script );
        EXPECT_EQ( c.town->OpenDialog( false, c.openConstruction ), c.result ) << c.name;
        EXPECT_EQ( events.polls(), c.script.size() ) << c.name;
        EXPECT_EQ( events.overrun(), 0U ) << c.name;
    }
}

TEST_F( TownScreenTest, AHeroHiredOverAGuestFadesInWhileTheOldGuestStandsGuard )
{
    Castle & town = addTown( firstTownPlace, Race::KNIGHT, BUILD_CASTLE );
    blue().AddFundsResource( Funds( 0, 0, 0, 0, 0, 0, 10000 ) );
    Heroes & oldGuest = addHero( 1, town, false );
    Heroes * hired = world.GetHeroes( 5 );
    ASSERT_NE( hired, nullptr );
    // The hero on offer in the first place is the one the script hires. The second place is filled
    // with another hero, who must not turn up in the town.
    blue().GetCurrentRecruits().SetHero1( hired );
    blue().GetCurrentRecruits().SetHero2( world.GetHeroes( 6 ) );

    // The construction window hires from its first box with the buy dialog's OK; the 26 steps of the guest's fade
    // then take no input.
    std::vector<std::vector<SDL_Event>> script{ hotkey( 78 ), clickAt( { 443 + 50, 260 + 40 } ), kit::keyStroke( SDLK_RETURN ) };
    for ( int step = 0; step < 26; ++step ) {
        script.push_back( kit::keyStroke( SDLK_ESCAPE ) );
    }
    script.push_back( kit::keyStroke( SDLK_ESCAPE ) );
    EXPECT_EQ( open( town, script, false, 130 ), 1 );
    EXPECT_EQ( _polls, script.size() );
    // The hired hero takes the entrance, and the old guest has moved to the guard's post without
    // being asked.
    EXPECT_EQ( world.GetHeroes( town ), CastleHeroes( hired, &oldGuest ) );

    // As the fade begins the old guest's portrait is in the guard row already; once it ends the new guest's portrait
    // stands in the entrance.
    ASSERT_GE( _frames.size(), 5U );
    // Index 3 is the display right after Return was handled. The decoded picture tells which
    // sprite sheet a pixel came from, so the portrait is recognised without comparing whole
    // images.
    EXPECT_EQ( kit::DecodedPicture( _frames[3] ).at( crestPoint.x, crestPoint.y ).sheet, ICN::PORT0000 + oldGuest.GetPortraitId() );
    EXPECT_EQ( kit::DecodedPicture( _frames.back() ).at( guestPoint.x, guestPoint.y ).sheet, ICN::PORT0000 + hired->GetPortraitId() );
}

TEST_F( TownScreenTest, TheMageGuildOffersBooksFirstAndOpensAlsoInAReadOnlyView )
{
    const std::vector<SDL_Event> enter = kit::keyStroke( SDLK_RETURN );
    const std::vector<SDL_Event> escape = kit::keyStroke( SDLK_ESCAPE );

    struct Case
    {
        const char * name;
        bool readOnly;
        bool guardBagFull;
        const char * named;
    };
    const Case cases[] = {
        { "the guard buys, the guest has no room", false, false, "guest" },
        { "the guard has no room and is named first", false, true, "guard" },
        { "read-only: the offers still come", true, false, "guest" },
    };
    for ( const Case & c : cases ) {
        Castle & town = addTown( firstTownPlace, Race::WIZARD, BUILD_CASTLE | BUILD_MAGEGUILD1 | BUILD_MAGEGUILD2 );
        blue().AddFundsResource( Funds( 0, 0, 0, 0, 0, 0, 5000 ) );
        Heroes & guest = addHero( 1, town, false );
        Heroes & guard = addHero( 2, town, true );
        for ( Heroes * hero : { &guest, &guard } ) {
            // The guest's bag is full in every row, so the guest never gets a book. The guard's
            // bag varies.
            const bool full = hero == &guest || c.guardBagFull;
            // Every slot is written, either with an artifact or with the empty value, so that
            // whatever the hero started with has no influence.
            for ( Artifact & artifact : hero->GetBagArtifacts() ) {
                artifact = Artifact( full ? Artifact::MEDAL_OF_VALOR : Artifact::UNKNOWN );
            }
        }
        // The guard's offer (when it has room) is a question, then the no-room box; the guild window closes last.
        std::vector<std::vector<SDL_Event>> script{ hotkey( 74 ) };
        // With room in the guard's bag there is one more question to confirm, which makes the
        // script five polls long and not four.
        if ( !c.guardBagFull ) {
            script.push_back( enter );
        }
        script.push_back( enter );
        script.push_back( escape );
        script.push_back( escape );

        Logging::setTextSupportMode( true );
        testing::internal::CaptureStderr();
        EXPECT_EQ( open( town, script, c.readOnly ), 1 ) << c.name;
        const std::string boxes = testing::internal::GetCapturedStderr();
        Logging::setTextSupportMode( false );
        EXPECT_EQ( _polls, script.size() ) << c.name;
        // The purchase works in the read-only row too: whether the guard has a book depends on the
        // room in the bag alone.
        EXPECT_EQ( guard.HaveSpellBook(), !c.guardBagFull ) << c.name;
        EXPECT_FALSE( guest.HaveSpellBook() ) << c.name;
        const std::string & named = std::string( c.named ) == "guard" ? guard.GetName() : guest.GetName();
        const size_t noRoom = boxes.find( "you currently have no room for a spell book" );
        ASSERT_NE( noRoom, std::string::npos ) << c.name << boxes;
        // Searches backwards from the first message about missing room, because the hero's name
        // comes before that text.
        EXPECT_NE( boxes.rfind( named, noRoom ), std::string::npos ) << c.name << boxes;
        // The next row needs the same town place and heroes without books, so the world is built
        // anew.
        kit::buildExploredWorld( townMapSide );
    }
}

TEST_F( TownScreenTest, TheCaptainReplacesTheCrestWhenTheQuartersHaveFadedIn )
{
    Castle & town = addTown( firstTownPlace, Race::KNIGHT, BUILD_CASTLE );
    // The building permission is given by hand; without it the construction window would not sell
    // the quarters.
    town.SetModes( Castle::ALLOWBUILD );
    blue().AddFundsResource( Funds( 100, 100, 100, 100, 100, 100, 100000 ) );

    // The captain's tile of the construction window and its buy dialog's OK; the fade's first step comes at once.
    std::vector<std::vector<SDL_Event>> script{ hotkey( 78 ), clickAt( { 444 + 50, 165 + 30 } ), kit::keyStroke( SDLK_RETURN ) };
    // The added polls are empty and let 16 fade steps pass. With three before them and the Escape
    // key after them the script has 20.
    script.resize( script.size() + 16 );
    script.push_back( kit::keyStroke( SDLK_ESCAPE ) );
    EXPECT_EQ( open( town, script, false, 130 ), 1 );
    EXPECT_EQ( _polls, script.size() );
    EXPECT_TRUE( town.isBuild( BUILD_CAPTAIN ) );

    ASSERT_GE( _frames.size(), script.size() );
    // The crest must stay while the fade runs. Index 4 is early in it and script.size() - 2, here
    // 18, is the start of its last poll.
    EXPECT_EQ( kit::DecodedPicture( _frames[4] ).at( crestPoint.x, crestPoint.y ).sheet, ICN::CREST );
    EXPECT_EQ( kit::DecodedPicture( _frames[script.size() - 2] ).at( crestPoint.x, crestPoint.y ).sheet, ICN::CREST );
    const int after = kit::DecodedPicture( _frames.back() ).at( crestPoint.x, crestPoint.y ).sheet;
    EXPECT_NE( after, ICN::CREST );
    // The last picture is taken as the Escape poll begins, with the fade over. Any sheet from
    // PORT0090 to PORT0095 is accepted.
    EXPECT_TRUE( after >= ICN::PORT0090 && after <= ICN::PORT0095 ) << after;
}
