// The adventure commands as the hotkeys and buttons call them: routes from repeated
// choices and arrow keys, the questions of ending the turn, quitting, restarting,
// loading and saving (answered by the kit's box answers, their texts read from the
// boxes' echo), digging, the next hero, the panel switches of the hidden interface and
// the menus behind the dialog answerer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "../gui/dialog_screen.h"
#include "../heroes/object_visit.h"
#include "artifact.h"
#include "artifact_bag.h"
#include "castle.h"
#include "color.h"
#include "cursor.h"
#include "dialog_game.h"
#include "direction.h"
#include "game.h"
#include "game_mode.h"
#include "game_over.h"
#include "heroes.h"
#include "icn.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "kingdom.h"
#include "kit_box_answers.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_hero.h"
#include "kit_hero_screen.h"
#include "kit_townscreen_sheets.h"
#include "kit_world.h"
#include "localevent.h"
#include "m82.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "route.h"
#include "screen.h"
#include "settings.h"
#include "world.h"

namespace {
    // The hero's tile on the 10 x 10 stage map: (3, 3).
    constexpr int32_t heroTile = 33;
    // Tile indexes run row by row, index = y * 10 + x on this map. From the hero at 33, tile 36 is
    // (6, 3), three steps to the right, and 63 is (3, 6), three steps down.
    constexpr int32_t stageSize = 10;
    // A cursor no map tile asks for.
    constexpr int waitCursor = 0x1001;

    // The menus of the adventure screen, answered from a script; every call is recorded.
    struct MenuScript
    {
        // Handed out from the front, one for each time the save dialog is asked. Once the names
        // run out the answer is an empty string, which stands for a cancelled choice.
        std::deque<std::string> saveNames;
        // Cancel is the default, so a test that sets no code gets a menu that starts nothing.
        int adventureCode{ Dialog::Answerer::ADVENTURE_OPTIONS_CANCEL };
        int fileMode{ 0 };
        // The names of the menus in the order they were asked. Tests compare the whole list, so a
        // menu opened once too often fails as surely as one that never opened.
        std::vector<std::string> calls;
    };

    // Stands in for the real menus: each override notes its call in the script and returns at once
    // with the scripted answer, so a command that opens a menu runs through without any input. It
    // holds no state of its own beyond the shared script.
    class MenuAnswerer : public Dialog::Answerer
    {
    public:
        // The script is shared with the fixture. The dialog code owns the answerer, while the test
        // goes on changing the answers and reading the calls through its own pointer.
        explicit MenuAnswerer( std::shared_ptr<MenuScript> script ) : _script( std::move( script ) ) {}

        int FileOptions() override
        {
            _script->calls.emplace_back( "FileOptions" );
            return _script->fileMode;
        }

        std::string SelectFileSave() override
        {
            _script->calls.emplace_back( "SelectFileSave" );
            // The empty name also ends the loop of a refused overwrite: the command comes back
            // here for another file, and a script with no name left makes it give up.
            if ( _script->saveNames.empty() ) {
                return {};
            }
            // Copied before the pop, since pop_front() destroys the element that front() refers
            // to.
            std::string name = _script->saveNames.front();
            _script->saveNames.pop_front();
            return name;
        }

        int AdventureOptions( const bool digAllowed ) override
        {
            // The flag becomes part of the recorded line, so the tests can check whether digging
            // was offered: "dig" with a focused hero, "no dig" without one.
            _script->calls.push_back( std::string( "AdventureOptions " ) + ( digAllowed ? "dig" : "no dig" ) );
            return _script->adventureCode;
        }

        void GameInfo() override { _script->calls.emplace_back( "GameInfo" ); }

    private:
        std::shared_ptr<MenuScript> _script;
    };

    // The adventure screen, the settings and the dialog answerer are shared by the whole program,
    // so the fixture remembers what the commands may change, starts each test on a fresh stage and
    // puts things back in the destructor. A test that needs another map calls stage() again, after
    // which mainHero() is the hero of the newest stage.
    class AdventureCommands : public visit_test::ObjectVisit
    {
    protected:
        AdventureCommands()
        {
            // The members below have their initializers run before this body, so the script
            // already exists when the answerer receives its pointer.
            Dialog::SetAnswerer( std::make_unique<MenuAnswerer>( _menus ) );
            // The game never ends here unless a test says so: these tests are about the commands, not about winning.
            GameOver::Result::Get().SetCheck( [] { return norvane::GAME_NONE; } );
            // The braces give an empty function, so the map stays plain grass.
            stage( {} );
        }

        ~AdventureCommands() override
        {
            // The cast picks the overload: SetFocus() takes a hero or a castle, and a bare nullptr
            // would fit both. The focus goes first, so that the redraw further down does not work
            // with a hero of this test.
            basic().SetFocus( static_cast<Heroes *>( nullptr ) );
            // The screen lives on for the next tests: its map view goes back to never having been laid out, with no
            // scroll pending.
            basic().getGameArea().SetAreaPosition( 0, 0, 0, 0 );
            // Centering also drops a scroll that an arrow key has asked for.
            basic().getGameArea().SetCenter( { 0, 0 } );
            GameOver::Result::Get().SetCheck( {} );
            Settings & settings = Settings::Get();
            settings.SetHideInterface( false );
            settings.SetGameType( _gameType );
            Game::SetLastSavename( _lastSaveName );
            settings.ExtResetModes( Settings::GAME_SAVE_REWRITE_CONFIRM );
            // The indexes follow the order in which _shown is filled: radar, icons, buttons,
            // status, control panel. A change of one order needs the same change in the other.
            settings.SetShowRadar( _shown[0] );
            settings.SetShowIcons( _shown[1] );
            settings.SetShowButtons( _shown[2] );
            settings.SetShowStatus( _shown[3] );
            settings.SetShowPanel( _shown[4] );
            // Takes back the turn that stage() gave to Blue.
            settings.GetPlayers().setCurrentColor( -1 );
            // Comes after the settings are restored, so the screen is drawn with them. The redraw
            // leaves a record of its own, which is why the records are cleared last.
            basic().Redraw();
            basic().clearRequests();
        }

        // One screen serves all tests, hence the clean-up in the destructor and the settle() calls
        // before checks of what a command recorded.
        static Interface::Basic & basic() { return Interface::Basic::Get(); }

        // A fresh explored 10 x 10 grass map shaped by `shape`, Blue's turn, a Blue hero of peasants with a full day of
        // move points on the hero's tile, nothing focused, nothing pending on the screen.
        kit::HeroStub & stage( const std::function<void( kit::WorldBuilder & )> & shape, const int32_t size = stageSize,
                               const int32_t tile = heroTile )
        {
            // Done before the new world is built, so the screen does not keep pointing at a hero
            // of the stage before.
            basic().SetFocus( static_cast<Heroes *>( nullptr ) );
            kit::WorldBuilder builder( size, size );
            // Calling an empty std::function throws, and many cases pass one to ask for plain
            // grass.
            if ( shape ) {
                shape( builder );
            }
            // The shape has to be applied by now, because passability is worked out here from the
            // ground and objects placed so far.
            builder.buildWithPassability();
            setUpVisitKingdoms();
            for ( int32_t i = 0; i < world.getSize(); ++i ) {
                world.GetTiles( i ).ClearFog( Color::ALL );
            }
            Settings::Get().GetPlayers().setCurrentColor( Color::BLUE );
            // Gives the map view a real size to work with. Scrolling and the check for a mouse
            // over the map depend on it, and the destructor sets it back to zero.
            basic().getGameArea().generate( { 640, 480 }, false );
            // The hero needs the finished world and its kingdoms, so it is placed after both.
            // settle() then removes what the set-up itself asked for, and the test starts with an
            // empty record.
            _hero = &hero( tile, 1, "Brannoc" );
            settle();
            return *_hero;
        }

        // Adds a further hero to the stage built last. The tests give each hero on a stage its own
        // id and tile; the name is what appears in the recorded lines.
        static kit::HeroStub & hero( const int32_t tile, const int id, const std::string & name, const int color = Color::BLUE )
        {
            kit::HeroStub & added = placeHero( tile, id, color );
            added.name = name;
            added.army.JoinTroop( Monster( Monster::PEASANT ), 10, true );
            // Filled at the end, so the maximum is asked of the hero with its army in place.
            fillMovePoints( added );
            return added;
        }

        static void fillMovePoints( Heroes & hero ) { setMovePoints( hero, hero.GetMaxMovePoints() ); }

        static void setMovePoints( Heroes & hero, const uint32_t points )
        {
            // Reset first, because the next call adds to the points already there. Together they
            // set an exact number, so 0 leaves the hero with none.
            hero.ResetMovePoints();
            hero.IncreaseMovePoints( points );
        }

        // Nothing pending, nothing recorded.
        static void settle()
        {
            // The order matters: redrawing empties the redraw mask but is itself recorded (as in
            // "Redraw 255"), so the records are cleared second.
            basic().Redraw();
            basic().clearRequests();
        }

        // Looks for one complete line anywhere in the record and ignores what else was asked for.
        // Tests that must rule out further requests compare requests() as a whole instead.
        static bool recorded( const std::string & line )
        {
            const std::vector<std::string> & lines = basic().requests();
            return std::find( lines.begin(), lines.end(), line ) != lines.end();
        }

        // Runs the command with message boxes answered by the keys (Escape for every further box) and returns what
        // the boxes echoed.
        template <typename Command>
        std::string answered( const std::vector<int32_t> & keys, Command command )
        {
            // The answers must be in place before the command runs, since a command with a
            // question returns only when its box is closed. The keys are used in the order of the
            // boxes, and the object has to live until shown() is done.
            kit::BoxAnswers boxes( &events() );
            boxes.answer( keys );
            return shown( command );
        }

        // Returned by reference: assigning a new MenuScript changes the object that the answerer
        // also points to, so old answers and recorded calls vanish for both.
        MenuScript & menus() { return *_menus; }
        kit::HeroStub & mainHero() { return *_hero; }

    private:
        // What the commands change for the rest of the program: a command sets the game type, a save the last file.
        const int _gameType{ Settings::Get().GameType() };
        // Like the members around it, read by its initializer before the constructor body, and so
        // before a stage or command of this test can change the value.
        const std::string _lastSaveName{ Game::GetLastSavename() };
        // Which of the radar, the icons, the buttons, the status window and the control panel are shown.
        const bool _shown[5]{ Settings::Get().ShowRadar(), Settings::Get().ShowIcons(), Settings::Get().ShowButtons(),
                              Settings::Get().ShowStatus(), Settings::Get().ShowControlPanel() };
        // Created here and passed to the answerer in the constructor; either side can go first
        // without leaving the other a dangling pointer.
        std::shared_ptr<MenuScript> _menus{ std::make_shared<MenuScript>() };
        // Not owned. Each call of stage() points it at the new hero.
        kit::HeroStub * _hero{ nullptr };
        // The screen sets the pointer as the mouse moves; the next test finds the one this test found.
        const CursorRestorer _pointer;
    };

    using visit_test::echoHas;
} // namespace

TEST_F( AdventureCommands, ChoosingADestinationTwiceShowsTheRouteThenWalksIt )
{
    kit::HeroStub & brannoc = mainHero();
    // A reference, so the checks below see each new plan without asking for the path again.
    const Route::Path & path = brannoc.GetPath();

    // The first choice of a tile only plans. The hero has a full day of points, so it is the
    // missing second choice and not a lack of points that keeps it standing.
    basic().ShowPathOrStartMoveHero( &brannoc, 36 );
    EXPECT_EQ( path.GetDestinationIndex(), 36 );
    EXPECT_FALSE( brannoc.isMoveEnabled() );
    EXPECT_TRUE( recorded( "CalculateHeroPath Brannoc 36" ) );
    EXPECT_TRUE( basic().GetRedrawMask() & Interface::REDRAW_GAMEAREA );

    // Another tile while the route is shown plans anew.
    settle();
    basic().ShowPathOrStartMoveHero( &brannoc, 63 );
    EXPECT_EQ( path.GetDestinationIndex(), 63 );
    EXPECT_FALSE( brannoc.isMoveEnabled() );
    EXPECT_TRUE( recorded( "CalculateHeroPath Brannoc 63" ) );

    // The same tile again sets off, and the walking hero takes the focus.
    settle();
    // The tile equals the destination of the stored route, and this comparison is what turns the
    // choice into a start. The settle() above removed the record of the first planning, so a line
    // found now would mean the route had been planned again.
    basic().ShowPathOrStartMoveHero( &brannoc, 63 );
    EXPECT_TRUE( brannoc.isMoveEnabled() );
    EXPECT_FALSE( recorded( "CalculateHeroPath Brannoc 63" ) );
    EXPECT_EQ( basic().GetFocusHeroes(), &brannoc );
    // Both bits have to be set, and others may be. The AND keeps the check independent of what
    // else the command asks to redraw.
    EXPECT_EQ( basic().GetRedrawMask() & 0x41, 0x41 );

    // A sleeping hero wakes when it sets off; one without the points for a step stays.
    brannoc.SetMove( false );
    brannoc.SetModes( Heroes::SLEEPING );
    basic().ShowPathOrStartMoveHero( &brannoc, 63 );
    EXPECT_TRUE( brannoc.isMoveEnabled() );
    EXPECT_FALSE( brannoc.Modes( Heroes::SLEEPING ) );

    brannoc.SetMove( false );
    // The route and the destination are the same as in the step before, so the empty move points
    // alone decide that the hero stays.
    setMovePoints( brannoc, 0 );
    basic().ShowPathOrStartMoveHero( &brannoc, 63 );
    EXPECT_FALSE( brannoc.isMoveEnabled() );
}

TEST_F( AdventureCommands, AGuardianNeverGetsARoute )
{
    kit::HeroStub & brannoc = mainHero();
    brannoc.SetModes( Heroes::TOWN_GUARDIAN );
    // The arrow keys act on the focused hero, so without this the key presses below would prove
    // nothing about guardians.
    basic().SetFocus( &brannoc );
    settle();

    // Asked twice, as the second choice is the one that would set an ordinary hero walking. The
    // arrow key below is pressed twice for the same reason.
    basic().ShowPathOrStartMoveHero( &brannoc, 36 );
    basic().ShowPathOrStartMoveHero( &brannoc, 36 );
    basic().CalculateHeroPath( &brannoc, 36 );
    basic().EventKeyArrowPress( Direction::RIGHT );
    basic().EventKeyArrowPress( Direction::RIGHT );

    EXPECT_FALSE( brannoc.GetPath().isValid() );
    EXPECT_FALSE( brannoc.isMoveEnabled() );
    // Compared as a whole: not even a request to calculate a path may be recorded.
    EXPECT_TRUE( basic().requests().empty() );
    // Nor does a missing hero do anything.
    basic().ShowPathOrStartMoveHero( nullptr, 36 );
    basic().CalculateHeroPath( nullptr, 36 );
    EXPECT_TRUE( basic().requests().empty() );
}

TEST_F( AdventureCommands, ArrowKeysPlanOneStepAndASecondPressSetsOff )
{
    struct Case
    {
        const char * what;
        std::function<void( kit::WorldBuilder & )> shape;
        // The tile on which the stage places its hero, which the edge cases move to the rim of the
        // map.
        int32_t heroAt;
        int direction;
        // -1: the key does nothing.
        int32_t step;
    };
    // On the 10 x 10 map a step right adds 1 and a step down adds 10, so bottom right of 33 is 33
    // + 10 + 1 = 44 and top is 23. Tile 50 is (0, 5), with nothing to its left, and tile 5 is (5,
    // 0), with nothing above. The monster and the Red hero occupy their tiles but remain valid
    // destinations, while water does not.
    const Case cases[] = {
        { "free grass", {}, heroTile, Direction::BOTTOM_RIGHT, 44 },
        { "a monster blocking the tile",
          []( kit::WorldBuilder & builder ) { builder.object( 34, MP2::OBJ_MONSTER ).sprite( 34, ICN::MONS32, 0, 7 ); }, heroTile,
          Direction::RIGHT, 34 },
        { "a Red hero", {}, heroTile, Direction::LEFT, 32 },
        { "water for a hero on land", []( kit::WorldBuilder & builder ) { builder.ground( 23, kit::groundWater ); }, heroTile,
          Direction::TOP, -1 },
        { "the left edge", {}, 50, Direction::LEFT, -1 },
        { "the top edge", {}, 5, Direction::TOP_RIGHT, -1 },
    };
    for ( const Case & c : cases ) {
        kit::HeroStub & brannoc = stage( c.shape, stageSize, c.heroAt );
        // This hero cannot come from the shape, which runs before the world and its kingdoms are
        // built. It is added to the finished stage instead.
        if ( std::string( c.what ) == "a Red hero" ) {
            hero( 32, 2, "Ravel", Color::RED );
        }
        // Only the stage of the monster case has such an object on tile 34. The size of the group
        // is set on the finished tile, after the build.
        if ( world.GetTiles( 34 ).GetObject() == MP2::OBJ_MONSTER ) {
            world.GetTiles( 34 ).MonsterSetCount( 5 );
        }
        basic().SetFocus( &brannoc );
        settle();

        basic().EventKeyArrowPress( c.direction );
        // Nothing may be planned by the first press, and the second press must not set the hero
        // off either, since that one normally starts the walk.
        if ( c.step < 0 ) {
            EXPECT_FALSE( brannoc.GetPath().isValid() ) << c.what;
            EXPECT_TRUE( basic().requests().empty() ) << c.what;
            basic().EventKeyArrowPress( c.direction );
            EXPECT_FALSE( brannoc.isMoveEnabled() ) << c.what;
            continue;
        }
        EXPECT_EQ( brannoc.GetPath().GetDestinationIndex(), c.step ) << c.what;
        // One key press is one step: the route must lead straight to the neighbouring tile and not
        // around through others.
        EXPECT_EQ( brannoc.GetPath().size(), 1U ) << c.what;
        EXPECT_FALSE( brannoc.isMoveEnabled() ) << c.what;

        // The destination is already this tile, so the second press takes the same way as a
        // repeated choice with the mouse.
        basic().EventKeyArrowPress( c.direction );
        EXPECT_TRUE( brannoc.isMoveEnabled() ) << c.what;
    }
}

TEST_F( AdventureCommands, ArrowKeysWithoutAFocusedHeroScrollTheMap )
{
    struct Case
    {
        int direction;
        int cursor;
    };
    // The scroll cursor tells which way the map will move. From the top going clockwise the values
    // rise from 0x1020 to 0x1027. The last three rows are no single direction, LEFT | TOP being
    // two flags and not TOP_LEFT, and they must leave 0, meaning no scroll.
    const Case cases[] = {
        { Direction::TOP_LEFT, 0x1027 },
        { Direction::TOP, 0x1020 },
        { Direction::TOP_RIGHT, 0x1021 },
        { Direction::RIGHT, 0x1022 },
        { Direction::BOTTOM_RIGHT, 0x1023 },
        { Direction::BOTTOM, 0x1024 },
        { Direction::BOTTOM_LEFT, 0x1025 },
        { Direction::LEFT, 0x1026 },
        { Direction::CENTER, 0 },
        { 0, 0 },
        { Direction::LEFT | Direction::TOP, 0 },
    };
    // A map of 36 x 36 leaves the view room to move in each direction from the middle, so no key
    // is stopped by an edge. No hero gets the focus, which is what sends the keys to the map.
    stage( {}, 36 );
    Interface::GameArea & area = basic().getGameArea();
    for ( const Case & c : cases ) {
        // Centering clears the scroll left by the case before. Without it the CENTER row would
        // still see the cursor of the LEFT row.
        area.SetCenter( { 18, 18 } );
        basic().EventKeyArrowPress( c.direction );
        EXPECT_EQ( area.GetScrollCursor(), c.cursor ) << c.direction;
    }

    // Against the left edge the top-left key scrolls only up.
    area.SetCenter( { 0, 18 } );
    // Far more than the distance to the edge. The view stops at its smallest left offset, which
    // the next line makes sure of before the key is tried.
    area.ShiftCenter( { -1000, 0 } );
    ASSERT_EQ( area.getTopLeftOffset().x, area.getMinLeftOffset() );
    basic().EventKeyArrowPress( Direction::TOP_LEFT );
    // The left half of the direction is dropped, so the cursor is the one of TOP, 0x1020, and not
    // 0x1027.
    EXPECT_EQ( area.GetScrollCursor(), 0x1020 );
    // Leaves no scroll pending behind the last key.
    area.SetCenter( { 18, 18 } );
}

TEST_F( AdventureCommands, EndingTheTurnAsksOnlyWhileAnAwakeHeroCanMove )
{
    struct Case
    {
        const char * what;
        uint32_t movePoints;
        bool sleeping;
        // Empty where no question is expected. A box that opened all the same would be closed by
        // Escape and still show up in the echo.
        std::vector<int32_t> keys;
        norvane::GameMode result;
        bool asked;
    };
    // The third row has the same 1000 points as the first two; only the sleep makes the
    // difference. The fourth is awake but has nothing left to move with.
    const Case cases[] = {
        { "a hero that can move, YES", 1000, false, { SDLK_RETURN }, norvane::GAME_END_TURN, true },
        { "a hero that can move, NO", 1000, false, { SDLK_ESCAPE }, norvane::GAME_NONE, true },
        { "only a sleeping hero can move", 1000, true, {}, norvane::GAME_END_TURN, false },
        { "no move points left", 0, false, {}, norvane::GAME_END_TURN, false },
    };
    const std::string question = "One or more heroes may still move, are you sure you want to end your turn?";
    for ( const Case & c : cases ) {
        kit::HeroStub & brannoc = stage( {} );
        setMovePoints( brannoc, c.movePoints );
        if ( c.sleeping ) {
            brannoc.SetModes( Heroes::SLEEPING );
        }
        basic().SetFocus( &brannoc );
        // The walking mode is set directly, so even the hero without points starts as a moving
        // one, and the last check of the loop can see that it was stopped.
        brannoc.SetModes( Heroes::MOVE_ENABLED );

        // None of the modes expected here, so a command that never got to return its result cannot
        // pass by chance.
        norvane::GameMode result = -1;
        const std::string echo = answered( c.keys, [&result]() { result = basic().EventEndTurn(); } );
        EXPECT_EQ( result, c.result ) << c.what;
        EXPECT_EQ( echoHas( echo, question ), c.asked ) << c.what << echo;
        // The focused hero stops even when the turn goes on.
        EXPECT_FALSE( brannoc.isMoveEnabled() ) << c.what;
    }
}

TEST_F( AdventureCommands, QuitRestartAndLoadLeaveOnlyOnYes )
{
    struct Case
    {
        // A pointer to the member function lets one loop run the three commands, which differ only
        // in their question and in the mode they return.
        norvane::GameMode ( Interface::Basic::*command )();
        const char * question;
        norvane::GameMode onYes;
    };
    const Case cases[] = {
        { &Interface::Basic::EventExit, "Are you sure you want to quit?", norvane::GAME_QUIT },
        { &Interface::Basic::EventNewGame, "Are you sure you want to restart? (Your current game will be lost.)", norvane::GAME_NEW_GAME },
        { &Interface::Basic::EventLoadGame, "Are you sure you want to load a new game? (Your current game will be lost.)",
          norvane::GAME_LOAD_GAME },
    };
    for ( const Case & c : cases ) {
        // Return is the YES of the box and Escape its NO. A NO has to give GAME_NONE for each
        // command, so the game goes on.
        for ( const bool yes : { true, false } ) {
            norvane::GameMode result = -1;
            const std::string echo =
                answered( { yes ? SDLK_RETURN : SDLK_ESCAPE }, [&result, &c]() { result = ( basic().*c.command )(); } );
            EXPECT_EQ( result, yes ? c.onYes : norvane::GAME_NONE ) << c.question << " " << yes;
            EXPECT_TRUE( echoHas( echo, c.question ) ) << echo;
        }
    }
}

TEST_F( AdventureCommands, SavingAsksBeforeOverwritingAndNoGoesBackToTheFileChoice )
{
    // Holds both files of this test.
    const kit::TempDir dir;
    const std::filesystem::path folder = dir.path();
    const std::string kept = ( folder / "kept.sav" ).string();
    const std::string fresh = ( folder / "fresh.sav" ).string();
    std::ofstream( kept ) << "an earlier game";
    std::filesystem::remove( fresh );

    struct Case
    {
        const char * what;
        // What the file choice returns, one name for each time it is asked. An empty list cancels
        // at once.
        std::vector<std::string> names;
        bool confirm;
        std::vector<int32_t> keys;
        // The file saved, empty for none.
        std::string saved;
        // How often the file choice must open. A refused overwrite adds one.
        size_t choices;
        bool asked;
    };
    // In the third row the first choice returns the kept file, Escape refuses to overwrite it, and
    // the second choice finds no name left and counts as cancelled: two choices, one question,
    // nothing saved. The fourth row has a second name, so the same refusal ends with the fresh
    // file written and the kept one untouched.
    const Case cases[] = {
        { "the choice cancelled", {}, true, {}, "", 1, false },
        { "a new file", { fresh }, true, {}, fresh, 1, false },
        { "overwriting refused, then cancelled", { kept }, true, { SDLK_ESCAPE }, "", 2, true },
        { "overwriting refused, then another file", { kept, fresh }, true, { SDLK_ESCAPE }, fresh, 2, true },
        { "overwriting accepted", { kept }, true, { SDLK_RETURN }, kept, 1, true },
        { "overwriting without the confirmation option", { kept }, false, {}, kept, 1, false },
    };
    const std::string overwrite = "Are you sure you want to overwrite the save with this name?";
    // The first two bytes of a file; empty when it cannot be read.
    const auto opening = []( const std::string & path ) {
        // Opened as binary, so the bytes arrive as they are in the file on every platform.
        std::ifstream file( path, std::ios::binary );
        std::string bytes( 2, '\0' );
        // The read fails when the file is missing or shorter than two bytes, and the result is
        // then an empty string instead of half-filled bytes.
        return file.read( &bytes[0], 2 ) ? bytes : std::string();
    };
    for ( const Case & c : cases ) {
        // Both files are put back for each case, since the one before may have written either. The
        // temporary stream closes at the end of the statement, so the text is on disk before the
        // command runs.
        std::ofstream( kept ) << "an earlier game";
        std::filesystem::remove( fresh );
        // Clears the calls of the case before along with its unused names.
        menus() = MenuScript();
        menus().saveNames.assign( c.names.begin(), c.names.end() );
        // The option decides whether an existing file is asked about at all, and it outlives the
        // case, so each case sets or clears it.
        c.confirm ? Settings::Get().ExtSetModes( Settings::GAME_SAVE_REWRITE_CONFIRM )
                  : Settings::Get().ExtResetModes( Settings::GAME_SAVE_REWRITE_CONFIRM );
        basic().clearRequests();

        norvane::GameMode result = -1;
        const std::string echo = answered( c.keys, [&result]() { result = basic().EventSaveGame(); } );
        EXPECT_EQ( result, norvane::GAME_NONE ) << c.what;
        // This constructor repeats the name c.choices times, so 2 stands for two openings of the
        // file choice and no other menu.
        EXPECT_EQ( menus().calls, std::vector<std::string>( c.choices, "SelectFileSave" ) ) << c.what;
        EXPECT_EQ( echoHas( echo, overwrite ), c.asked ) << c.what;
        // Only the file kept is a saved game now; the other is as it was.
        EXPECT_EQ( opening( kept ), c.saved == kept ? std::string( "\xFF\x03" ) : std::string( "an" ) ) << c.what;
        EXPECT_EQ( std::filesystem::exists( fresh ), c.saved == fresh ) << c.what;
        // Without a saved file neither message about saving may appear. The overwrite question
        // contains "save" but neither "saving" nor "saved", so a case that asked it can still pass
        // these checks.
        if ( c.saved.empty() ) {
            EXPECT_FALSE( echoHas( echo, "saving" ) ) << c.what << echo;
            EXPECT_FALSE( echoHas( echo, "saved" ) ) << c.what << echo;
            continue;
        }
        EXPECT_EQ( opening( c.saved ), std::string( "\xFF\x03" ) ) << c.what;
        // The saved name is remembered for the rest of the program; the fixture sets the earlier
        // one again at the end.
        EXPECT_EQ( Game::GetLastSavename(), c.saved ) << c.what;
        EXPECT_TRUE( echoHas( echo, "Game saved successfully." ) ) << c.what << echo;
        EXPECT_FALSE( echoHas( echo, "There was an issue during saving." ) ) << c.what;
    }
}

TEST_F( AdventureCommands, DiggingTakesAWholeDayOnClearLand )
{
    struct Case
    {
        const char * what;
        std::function<void( kit::WorldBuilder & )> shape;
        bool boat;
        // Taken from the full day of points, so 1 is the smallest shortage there can be.
        uint32_t pointsMissing;
        bool buried;
        norvane::GameMode gameOver;
        const char * message;
        bool pointsTaken;
    };
    // The trees stand on the hero's own tile, since that is the ground it would dig in.
    const auto trees = []( kit::WorldBuilder & builder ) {
        builder.object( heroTile, MP2::OBJ_TREES ).sprite( heroTile, ICN::TREDECI, 1, 4 );
    };
    // In the first three rows the artifact does lie under the hero, so the refusal comes from the
    // boat, the points or the trees and not from an empty tile. These rows keep their move points;
    // a dig that takes place costs all of them, even when it finds nothing.
    const Case cases[] = {
        { "in a boat", {}, true, 0, true, 0, "Try looking on land!!!", false },
        { "1 move point missing", {}, false, 1, true, 0, "Digging for artifacts requires a whole day, try again tomorrow.", false },
        { "among trees", trees, false, 0, true, 0, "Try searching on clear ground.", false },
        { "nothing buried", {}, false, 0, false, 0, "Nothing here. Where could it be?", true },
        { "the artifact found", {}, false, 0, true, 0, "Congratulations!", true },
        { "the artifact found, and the game won", {}, false, 0, true, norvane::GAME_HIGHSCORES, "Congratulations!", true },
    };
    for ( const Case & c : cases ) {
        kit::HeroStub & brannoc = stage( c.shape );
        // For the empty dig the artifact is set to index 0, which is not the hero's tile 33.
        world.GetUltimateArtifact().Set( c.buried ? heroTile : 0, Artifact( Artifact::ULTIMATE_CROWN ) );
        brannoc.SetShipMaster( c.boat );
        // The maximum is asked after the boat is set, so the points are full for the way the hero
        // travels in this case.
        setMovePoints( brannoc, brannoc.GetMaxMovePoints() - c.pointsMissing );
        const uint32_t before = brannoc.GetMovePoints();
        basic().SetFocus( &brannoc );
        // A copy for the lambda to capture by value. The check stays installed after this pass of
        // the loop, so it must not refer to the pass's variables.
        const norvane::GameMode gameOver = c.gameOver;
        GameOver::Result::Get().SetCheck( [gameOver]() { return gameOver; } );
        // The audio record keeps growing through the cases. Its length before the dig marks where
        // the sounds of this case begin.
        const size_t sounds = audioRequests().size();

        norvane::GameMode result = -1;
        const std::string echo = answered( {}, [&result]() { result = basic().EventDigArtifact(); } );
        EXPECT_EQ( result, c.gameOver ) << c.what;
        EXPECT_TRUE( echoHas( echo, c.message ) ) << c.what << echo;
        EXPECT_EQ( brannoc.GetMovePoints(), c.pointsTaken ? 0U : before ) << c.what;

        // Only the part added since then. The cast gives the signed type that iterator arithmetic
        // works with.
        const std::vector<std::string> heard( audioRequests().begin() + static_cast<std::ptrdiff_t>( sounds ), audioRequests().end() );
        const bool found = std::string( c.message ) == "Congratulations!";
        // Built in playing order: a dig that takes place is heard first, a find adds the treasure
        // sound after it, and a refused dig is silent.
        std::vector<std::string> expectedSounds;
        if ( c.pointsTaken ) {
            expectedSounds.push_back( "sound " + std::to_string( M82::DIGSOUND ) );
        }
        if ( found ) {
            expectedSounds.push_back( "sound " + std::to_string( M82::TREASURE ) );
            const std::string name = Artifact( Artifact::ULTIMATE_CROWN ).GetName();
            EXPECT_TRUE( echoHas( echo, "After spending many hours digging here, you have uncovered the " + name + "." ) ) << echo;
        }
        EXPECT_EQ( heard, expectedSounds ) << c.what;
        // The bag and the world have to agree: the artifact is marked as found exactly when the
        // hero received it.
        EXPECT_EQ( brannoc.bag.isPresentArtifact( Artifact( Artifact::ULTIMATE_CROWN ) ), found ) << c.what;
        EXPECT_EQ( world.GetUltimateArtifact().isFound(), found ) << c.what;
    }

    // Without a focused hero nothing happens.
    stage( {} );
    // The check installed by the last case still answers GAME_HIGHSCORES, so GAME_NONE shows that
    // the result does not come from it. The inner check covers the result, the outer one that no
    // box was opened.
    EXPECT_EQ( answered( {}, []() { EXPECT_EQ( basic().EventDigArtifact(), norvane::GAME_NONE ); } ), "" );
}

TEST_F( AdventureCommands, NextHeroCyclesThroughAwakeHeroesThatCanMove )
{
    // With the two below, the kingdom has three heroes in the order of their creation, the
    // sleeping one in the middle.
    kit::HeroStub & first = mainHero();
    kit::HeroStub & asleep = hero( 35, 2, "Dorma" );
    kit::HeroStub & last = hero( 37, 3, "Tessel" );
    asleep.SetModes( Heroes::SLEEPING );

    struct Case
    {
        Heroes * focused;
        Heroes * next;
    };
    // From the first the search passes over the sleeper to the last, and from the last it wraps
    // round to the first. Without a focus it starts at the beginning. A sleeper that has the focus
    // is still a place to count from, so its successor is chosen.
    const Case cases[] = {
        { &first, &last },
        { &last, &first },
        { nullptr, &first },
        { &asleep, &last },
    };
    for ( const Case & c : cases ) {
        basic().SetFocus( c.focused );
        settle();
        basic().EventNextHero();
        EXPECT_EQ( basic().GetFocusHeroes(), c.next ) << ( c.focused ? c.focused->GetName() : "none" );
        // The -1 stands where a destination would be: the hero's route is worked out again without
        // a new tile being chosen.
        EXPECT_TRUE( recorded( "CalculateHeroPath " + c.next->GetName() + " -1" ) );
        EXPECT_EQ( basic().GetRedrawMask() & 0x41, 0x41 );
    }

    // Nobody can move: the focus stays, the focus is still redrawn.
    setMovePoints( first, 0 );
    // The sleeper still has its points, but they do not count while it sleeps, so no hero is left
    // to choose.
    setMovePoints( last, 0 );
    basic().SetFocus( &last );
    settle();
    basic().EventNextHero();
    EXPECT_EQ( basic().GetFocusHeroes(), &last );
    EXPECT_EQ( basic().GetRedrawMask() & 0x41, 0x41 );
}

TEST_F( AdventureCommands, NextHeroWithASingleHeroFocusesItAgainAndPlansItsRoute )
{
    kit::HeroStub & brannoc = mainHero();
    // From tile 33 this route has five steps, 34 to 38.
    basic().ShowPathOrStartMoveHero( &brannoc, 38 );
    basic().SetFocus( &brannoc );
    // The day has moved the hero along; the route is planned again from where it stands.
    world.GetTiles( heroTile ).SetHeroes( nullptr );
    // The hero is moved by hand, so the old tile, the hero's own position and the new tile must
    // all be changed to agree; planning starts from that position.
    brannoc.SetCenter( Maps::GetPoint( 35 ) );
    world.GetTiles( 35 ).SetHeroes( &brannoc );
    settle();

    basic().EventNextHero();
    EXPECT_EQ( basic().GetFocusHeroes(), &brannoc );
    EXPECT_TRUE( recorded( "CalculateHeroPath Brannoc -1" ) );
    // The destination survives the new planning although the command names none.
    EXPECT_EQ( brannoc.GetPath().GetDestinationIndex(), 38 );
    // From 35 the steps are 36, 37 and 38. The old route would still have five, so the length
    // proves that it was planned anew.
    EXPECT_EQ( brannoc.GetPath().size(), 3U );

    // A kingdom without heroes: nothing at all, not even a redraw.
    world.GetKingdom( Color::BLUE ).RemoveHeroes( &brannoc );
    basic().SetFocus( static_cast<Heroes *>( nullptr ) );
    settle();
    basic().EventNextHero();
    EXPECT_EQ( basic().GetRedrawMask(), 0 );
    EXPECT_TRUE( basic().requests().empty() );
}

TEST_F( AdventureCommands, PanelSwitchesActOnlyWithTheInterfaceHidden )
{
    Settings & settings = Settings::Get();
    struct Case
    {
        const char * what;
        void ( Interface::Basic::*command )();
        // The getter that tells whether the panel is shown, paired with the command that switches
        // it.
        bool ( Settings::*shown )() const;
        // What showing the panel asks to redraw.
        int32_t redraw;
    };
    const Case cases[] = {
        { "radar", &Interface::Basic::EventSwitchShowRadar, &Settings::ShowRadar, Interface::REDRAW_RADAR },
        { "buttons", &Interface::Basic::EventSwitchShowButtons, &Settings::ShowButtons, Interface::REDRAW_BUTTONS },
        { "status", &Interface::Basic::EventSwitchShowStatus, &Settings::ShowStatus, Interface::REDRAW_STATUS },
        { "icons", &Interface::Basic::EventSwitchShowIcons, &Settings::ShowIcons, Interface::REDRAW_HEROES | Interface::REDRAW_CASTLES },
        { "control panel", &Interface::Basic::EventSwitchShowControlPanel, &Settings::ShowControlPanel, Interface::REDRAW_GAMEAREA },
    };

    // The normal interface: no option changes, nothing is redrawn.
    settings.SetHideInterface( false );
    // Each command is tried with the panels on and off, so a switch that always showed or always
    // hid its panel would be caught too.
    for ( const Case & c : cases ) {
        for ( const bool on : { true, false } ) {
            settings.SetShowRadar( on );
            settings.SetShowButtons( on );
            settings.SetShowStatus( on );
            settings.SetShowIcons( on );
            settings.SetShowPanel( on );
            settle();
            ( basic().*c.command )();
            EXPECT_EQ( ( settings.*c.shown )(), on ) << c.what;
            // The whole mask, not single bits: a command without effect must not ask for any
            // redraw.
            EXPECT_EQ( basic().GetRedrawMask(), 0 ) << c.what;
        }
    }

    // Hidden: hiding uncovers the map, showing repaints the panel.
    settings.SetHideInterface( true );
    // The five setters share one signature, so they fit in one list. All panels start shown, which
    // makes the first press of each switch the one that hides.
    for ( const auto & set : { &Settings::SetShowRadar, &Settings::SetShowIcons, &Settings::SetShowButtons, &Settings::SetShowStatus,
                               &Settings::SetShowPanel } ) {
        ( settings.*set )( true );
    }
    for ( const Case & c : cases ) {
        // Empties the mask, so the comparison below sees only what this one press asks for.
        settle();
        ( basic().*c.command )();
        EXPECT_FALSE( ( settings.*c.shown )() ) << c.what;
        EXPECT_EQ( basic().GetRedrawMask(), Interface::REDRAW_GAMEAREA ) << c.what;

        settle();
        ( basic().*c.command )();
        EXPECT_TRUE( ( settings.*c.shown )() ) << c.what;
        // The second press leaves the panel shown again, so the next case starts from the same
        // state as this one did.
        EXPECT_EQ( basic().GetRedrawMask(), c.redraw ) << c.what;
    }
}

TEST_F( AdventureCommands, AdventureOptionsOpenWhatTheirCodeNames )
{
    struct Case
    {
        int code;
        // Also decides whether the menu offers digging, and so which of the two lines the answerer
        // records.
        bool focusHero;
        // What the check for the end of the game would answer if the command asked it.
        norvane::GameMode gameOver;
        norvane::GameMode result;
        std::vector<std::string> calls;
        std::vector<std::string> requests;
        const char * message;
    };
    // The two digging rows share the code and the end of the game but not the focus: with a hero
    // the dig takes place and its result is returned, without one the choice has no effect. The
    // cancel row has a finished game waiting as well and still returns 0, as it never digs.
    const Case cases[] = {
        { Dialog::Answerer::ADVENTURE_OPTIONS_WORLD, true, 0, 0, { "AdventureOptions dig" }, { "ViewWorld::ViewWorldWindow 1 0" }, "" },
        // The map has no puzzle picture to show.
        { Dialog::Answerer::ADVENTURE_OPTIONS_PUZZLE, false, 0, 0, { "AdventureOptions no dig" }, {}, "" },
        { Dialog::Answerer::ADVENTURE_OPTIONS_INFO, false, 0, 0, { "AdventureOptions no dig", "GameInfo" }, {}, "" },
        { Dialog::Answerer::ADVENTURE_OPTIONS_DIG,
          true,
          norvane::GAME_MAIN_MENU,
          norvane::GAME_MAIN_MENU,
          { "AdventureOptions dig" },
          {},
          "Nothing here. Where could it be?" },
        { Dialog::Answerer::ADVENTURE_OPTIONS_DIG, false, norvane::GAME_MAIN_MENU, 0, { "AdventureOptions no dig" }, {}, "" },
        { Dialog::Answerer::ADVENTURE_OPTIONS_CANCEL, true, norvane::GAME_MAIN_MENU, 0, { "AdventureOptions dig" }, {}, "" },
    };
    for ( const Case & c : cases ) {
        kit::HeroStub & brannoc = stage( {} );
        // Both branches of the condition take the hero pointer's type, so the hero overload is
        // chosen even when the value is null.
        basic().SetFocus( c.focusHero ? &brannoc : nullptr );
        menus() = MenuScript();
        menus().adventureCode = c.code;
        const norvane::GameMode gameOver = c.gameOver;
        GameOver::Result::Get().SetCheck( [gameOver]() { return gameOver; } );
        // Comes after the focus is set, so what focusing records does not mix with the requests of
        // the command.
        settle();

        norvane::GameMode result = -1;
        const std::string echo = answered( {}, [&result]() { result = basic().EventAdventureDialog(); } );
        EXPECT_EQ( result, c.result ) << c.code;
        EXPECT_EQ( menus().calls, c.calls ) << c.code;
        EXPECT_EQ( basic().requests(), c.requests ) << c.code;
        EXPECT_TRUE( echoHas( echo, c.message ) ) << c.code << echo;
        // With no message expected, the search above says nothing about other boxes, so the echo
        // itself has to be empty.
        if ( std::string( c.message ).empty() ) {
            EXPECT_EQ( echo, "" ) << c.code;
        }
    }
}

TEST_F( AdventureCommands, GameInfoInACampaignPutsTheMapBackWhenTheScenarioScreenIsLeft )
{
    norvane::Display & display = norvane::Display::instance();
    // A pattern makes a leftover of the scenario screen visible, where a blank display could hide
    // it.
    widget_test::paintPattern( display );
    // A copy taken before the command draws. The display itself is compared with it afterwards.
    const norvane::Image before = dialog_test::copyOf( display );

    Settings::Get().SetGameType( Settings::TYPE_CAMPAIGN );
    EXPECT_EQ( basic().EventGameInfo(), norvane::GAME_NONE );
    // In a campaign the ordinary scenario information must not open; the second half of the test
    // expects just the opposite.
    EXPECT_TRUE( menus().calls.empty() );
    EXPECT_EQ( basic().requests(), std::vector<std::string>{ "Game::restoreSoundsForCurrentFocus" } );
    EXPECT_TRUE( dialog_test::sameImage( display, before ) );

    // Outside a campaign: the scenario information.
    Settings::Get().SetGameType( Settings::TYPE_STANDARD );
    // Only the records are cleared, so that the sound request of the campaign part does not count
    // against this one.
    basic().clearRequests();
    EXPECT_EQ( basic().EventGameInfo(), norvane::GAME_NONE );
    EXPECT_EQ( menus().calls, std::vector<std::string>{ "GameInfo" } );
    EXPECT_TRUE( basic().requests().empty() );
}

TEST_F( AdventureCommands, FocusCommandsActOnTheFocusedHeroOnly )
{
    kit::HeroStub & brannoc = mainHero();

    // Without a focus none of them does anything.
    basic().EventSwitchHeroSleeping();
    basic().EventContinueMovement();
    basic().EventCastSpell();
    basic().EventOpenFocus();
    EXPECT_EQ( basic().EventDefaultAction( norvane::GAME_NONE ), norvane::GAME_NONE );
    EXPECT_EQ( basic().GetRedrawMask(), 0 );
    EXPECT_TRUE( basic().requests().empty() );
    EXPECT_TRUE( brannoc.bookOpenings.empty() );

    basic().SetFocus( &brannoc );

    // Sleep toggles, and the icons and buttons show it.
    for ( const bool sleeping : { true, false } ) {
        // The hero starts awake, so the first pass puts it to sleep and the second wakes it.
        // Clearing before each press keeps the exact comparison of the mask valid.
        settle();
        basic().EventSwitchHeroSleeping();
        EXPECT_EQ( brannoc.Modes( Heroes::SLEEPING ), sleeping );
        EXPECT_EQ( basic().GetRedrawMask(), Interface::REDRAW_HEROES | Interface::REDRAW_BUTTONS );
    }

    // Continue walks a stored route, waking a sleeping hero; without a route it does nothing.
    basic().EventContinueMovement();
    EXPECT_FALSE( brannoc.isMoveEnabled() );
    // Plans without starting, which leaves the stored route that the command needs.
    basic().CalculateHeroPath( &brannoc, 36 );
    brannoc.SetModes( Heroes::SLEEPING );
    basic().EventContinueMovement();
    EXPECT_TRUE( brannoc.isMoveEnabled() );
    EXPECT_FALSE( brannoc.Modes( Heroes::SLEEPING ) );
    // Stops the hero again, so the remaining commands find it standing.
    brannoc.SetMove( false );

    // The spell book opens on adventure spells with a choice, after a full redraw.
    settle();
    basic().EventCastSpell();
    // An assertion, because the lines below read the first entry and must not do so in an empty
    // list.
    ASSERT_EQ( brannoc.bookOpenings.size(), 1U );
    EXPECT_EQ( brannoc.bookOpenings[0].filter, 1 );
    EXPECT_TRUE( brannoc.bookOpenings[0].canSelect );
    EXPECT_FALSE( brannoc.bookOpenings[0].withStatus );
    EXPECT_TRUE( recorded( "ResetFocus 1" ) );
    EXPECT_TRUE( recorded( "Redraw 255" ) );

    // The hero screen, and on a tile without an action object the default action does nothing.
    settle();
    // Has to stay alive while the hero screen is open, so it is created before the command and
    // lasts to the end of the test.
    const kit::HeroScreenAnswer heroScreen;
    basic().EventOpenFocus();
    // Calling front() on an empty list is undefined, so the test stops here if nothing was
    // recorded.
    ASSERT_FALSE( basic().requests().empty() );
    EXPECT_EQ( basic().requests().front(), "Game::OpenHeroesDialog Brannoc 1 1 0" );
    EXPECT_TRUE( recorded( "Heroes::OpenDialog Brannoc 0 0 0 0" ) );
    // Clears the lines of the hero screen, so an empty record after the default action means that
    // it did not open once more.
    settle();
    EXPECT_EQ( basic().EventDefaultAction( norvane::GAME_NONE ), norvane::GAME_NONE );
    EXPECT_TRUE( basic().requests().empty() );
}

TEST_F( AdventureCommands, ScreensOfTheKingdomOpenForTheCurrentPlayer )
{
    {
        // The overview waits for its own way out.
        const kit::DialogEvents events( { kit::keyStroke( SDLK_ESCAPE ) } );
        // One Escape is all the input the overview gets, so it must close on that alone. The
        // braces end the scripted input before the next screen is opened.
        basic().EventKingdomInfo();
        EXPECT_EQ( events.overrun(), 0U );
    }
    EXPECT_EQ( basic().requests(), std::vector<std::string>{ "Kingdom::openOverviewDialog 1" } );
    EXPECT_EQ( basic().GetRedrawMask(), Interface::REDRAW_HEROES | Interface::REDRAW_CASTLES );

    // The overview left a request and a redraw behind, which would spoil the exact comparison
    // below.
    settle();
    // The world view closes on the Escape that its first drawing draws.
    answered( {}, []() { basic().EventViewWorld(); } );
    EXPECT_EQ( basic().requests(), std::vector<std::string>{ "ViewWorld::ViewWorldWindow 1 0" } );

    menus().fileMode = norvane::GAME_LOAD_GAME;
    // The command passes on the mode chosen in the file menu unchanged.
    EXPECT_EQ( basic().EventFileDialog(), norvane::GAME_LOAD_GAME );
    // A single entry also shows that neither the overview nor the world view went through the
    // menus.
    EXPECT_EQ( menus().calls, std::vector<std::string>{ "FileOptions" } );
}

TEST_F( AdventureCommands, NextTownCyclesThroughTheKingdomsTowns )
{
    // Without towns nothing happens.
    basic().EventNextTown();
    EXPECT_EQ( basic().GetRedrawMask(), 0 );
    EXPECT_TRUE( basic().requests().empty() );

    std::vector<Castle *> towns;
    // The tiles lie in one row, three apart: (1, 6), (4, 6) and (7, 6).
    for ( const auto & [name, index] : { std::pair<const char *, int32_t>{ "Ashford", 61 }, { "Brisk", 64 }, { "Corran", 67 } } ) {
        auto town = std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, name, Maps::GetPoint( index ) );
        // The plain pointer is kept before the move, as the unique_ptr is empty afterwards. The
        // world owns the town from then on, while the kingdom and this list only point to it.
        towns.push_back( town.get() );
        world.GetAllCastles().AddCastle( std::move( town ) );
        world.GetKingdom( Color::BLUE ).AddCastle( towns.back() );
    }

    struct Case
    {
        Castle * focused;
        Castle * next;
    };
    // The order is the one in which the kingdom received the towns, and the last leads back to the
    // first.
    const Case cases[] = { { towns[0], towns[1] }, { towns[1], towns[2] }, { towns[2], towns[0] } };
    for ( const Case & c : cases ) {
        // A castle pointer, so this is the castle overload of SetFocus().
        basic().SetFocus( c.focused );
        settle();
        basic().EventNextTown();
        EXPECT_EQ( basic().GetFocusCastle(), c.next ) << c.focused->GetName();
        EXPECT_EQ( basic().GetRedrawMask() & 0x41, 0x41 );
    }

    // A focused hero hands the choice to the focus reset, which prefers a town.
    basic().SetFocus( &mainHero() );
    settle();
    basic().EventNextTown();
    EXPECT_TRUE( recorded( "ResetFocus 2" ) );

    // A focused town opens its screen both ways.
    const kit::TownScreenAnswer townScreen;
    basic().SetFocus( towns[1] );
    settle();
    basic().EventOpenFocus();
    EXPECT_EQ( basic().EventDefaultAction( norvane::GAME_NONE ), norvane::GAME_NONE );
    std::vector<std::string> opened;
    // Other requests may be recorded in between. Only the lines that open something are kept, in
    // their order.
    for ( const std::string & line : basic().requests() ) {
        if ( line.find( "Open" ) != std::string::npos ) {
            opened.push_back( line );
        }
    }
    // The same pair appears twice, first from opening the focus and then from the default action,
    // each going through the game's dialog to the town's own.
    EXPECT_EQ( opened, ( std::vector<std::string>{ "Game::OpenCastleDialog Brisk from map", "Castle::OpenDialog Brisk 0 0",
                                                   "Game::OpenCastleDialog Brisk from map", "Castle::OpenDialog Brisk 0 0" } ) );
}

TEST_F( AdventureCommands, PlanningARouteSetsTheCursorOnlyWhenTheMouseIsOverTheMap )
{
    kit::HeroStub & brannoc = mainHero();
    basic().SetFocus( &brannoc );
    const norvane::Rect map = basic().getGameArea().GetROI();
    // With an empty area neither point would be over the map, and the first case would fail for
    // the wrong reason.
    ASSERT_GT( map.width, 0 );

    struct Case
    {
        const char * what;
        norvane::Point mouse;
        bool overMap;
    };
    // The second point lies 40 pixels beyond the right edge, as map.x + map.width is already the
    // first column outside.
    const Case cases[] = {
        { "over the map", { map.x + 100, map.y + 120 }, true },
        { "over the panels", { map.x + map.width + 40, map.y + 120 }, false },
    };
    for ( const Case & c : cases ) {
        // The position reaches the game as a motion event, which the next line takes in; the
        // assertion after it makes sure that it arrived.
        events().addPolls( { { kit::mouseMotion( c.mouse.x, c.mouse.y ) } } );
        LocalEvent::Get().HandleEvents( false, false );
        ASSERT_EQ( LocalEvent::Get().GetMouseCursor(), c.mouse ) << c.what;
        // Set after the motion was handled, since moving the mouse may change the pointer. No map
        // tile asks for this cursor, so finding it later means that the planning left the pointer
        // alone.
        Cursor::Get().SetThemes( waitCursor );

        basic().CalculateHeroPath( &brannoc, 36 );
        const int32_t tile = basic().getGameArea().GetValidTileIdFromPoint( c.mouse );
        // Over the map the pointer must be the one that the tile under the mouse asks for, not the
        // one for the destination.
        EXPECT_EQ( Cursor::Get().Themes(), c.overMap ? Interface::Basic::GetCursorTileIndex( tile ) : waitCursor ) << c.what;
        // The route is there in both cases; the place of the mouse decides only about the pointer.
        EXPECT_EQ( brannoc.GetPath().GetDestinationIndex(), 36 ) << c.what;
    }
}
