// The adventure screen that a run of a scenario draws before its first game-over check,
// when nobody's turn has begun yet. People who share one screen never see another
// person's map before that person's turn: that first frame shows the map as the first
// hand-over does, with nobody's explored tiles. A person alone at the screen sees their
// own map at once, as before.
//
// Red has explored a corner of a small grass map and Blue another one; nobody else has.
// Game::StartGame runs the game, new or loaded from a saved file, until the first turn's
// own check. The first check sees the first frame on the display; the first poll with
// nobody's turn running is the hand-over message, drawn over the hand-over frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL_events.h>
#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "game.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "game_mode.h"
#include "game_over.h"
#include "game_startgame.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_screen.h"
#include "kit_turn_keyboard.h"
#include "kit_world.h"
#include "localevent.h"
#include "maps.h"
#include "players.h"
#include "race.h"
#include "screen.h"
#include "settings.h"
#include "world.h"

// Named, so that the other test files of a unity batch keep their own helpers.
namespace hotseat_first_frame_test {
    namespace {
        constexpr int32_t side = 16;
        constexpr int BLUE = Color::BLUE;
        constexpr int RED = Color::RED;

        // The corners each colour has explored, away from the middle of the screen where the hand-over message stands.
        const norvane::Rect redExplored( 1, 1, 3, 3 );
        const norvane::Rect blueExplored( 12, 1, 3, 3 );

        int currentColor()
        {
            return Settings::Get().GetPlayers().getCurrentColor();
        }

        norvane::Image displayCopy()
        {
            const norvane::Display & display = norvane::Display::instance();
            norvane::Image copy( display.width(), display.height() );
            norvane::Copy( display, copy );
            return copy;
        }

        norvane::Image cut( const norvane::Image & picture, const norvane::Rect & area )
        {
            norvane::Image part( area.width, area.height );
            norvane::Copy( picture, area.x, area.y, part, 0, 0, area.width, area.height );
            return part;
        }

        // The people's keyboard, which also keeps the screen as the first hand-over message shows over it.
        class HandOverWatch : public LocalEvent::EventSource
        {
        public:
            HandOverWatch() { LocalEvent::Get().setEventSource( this ); }
            ~HandOverWatch() override { LocalEvent::Get().setEventSource( &_keyboard ); }
            HandOverWatch( const HandOverWatch & ) = delete;
            HandOverWatch & operator=( const HandOverWatch & ) = delete;

            bool poll( SDL_Event & event ) override
            {
                if ( !_shown && currentColor() == -1 ) {
                    _shown = true;
                    _screen = displayCopy();
                }
                return _keyboard.poll( event );
            }

            bool shown() const { return _shown; }
            const norvane::Image & screen() const { return _screen; }

        private:
            kit::TurnKeyboard _keyboard;
            bool _shown{ false };
            norvane::Image _screen;
        };

        class FirstFrameTest : public ::testing::Test
        {
        protected:
            FirstFrameTest() : _savedGameType( Settings::Get().GameType() )
            {
                EXPECT_TRUE( _video.isReady() );
                EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                Game::HotKeysDefaults();
                norvane::Display::instance().resize( 640, 480 );
                Settings & conf = Settings::Get();
                conf.SetHideInterface( false );
                conf.ExtResetModes( Settings::GAME_USE_FADE );
                conf.ExtResetModes( Settings::GAME_AUTOSAVE_BEGIN_DAY );
                kit::makeDirs( Game::GetSaveDir() );
            }

            ~FirstFrameTest() override
            {
                GameOver::Result::Get().SetCheck( nullptr );
                Interface::Basic & basic = Interface::Basic::Get();
                basic.GetIconsPanel().ResetIcons( Interface::ICON_ANY );
                basic.clearRequests();
                world.Reset();
                Settings & conf = Settings::Get();
                conf.GetPlayers().clear();
                conf.SetGameType( _savedGameType );
            }

            FirstFrameTest( const FirstFrameTest & ) = delete;
            FirstFrameTest & operator=( const FirstFrameTest & ) = delete;

            // Blue and Red, each with a town in the middle, and each with one explored corner.
            static void makeGame( const int redControl )
            {
                Players & players = Settings::Get().GetPlayers();
                players.Init( BLUE | RED );
                kit::WorldBuilder( side, side ).build();
                Players::SetPlayerControl( BLUE, CONTROL_HUMAN );
                Players::SetPlayerControl( RED, redControl );
                Players::SetPlayerInGame( BLUE, true );
                Players::SetPlayerInGame( RED, true );
                int32_t x = 6;
                for ( const int color : { BLUE, RED } ) {
                    const norvane::Point center( x, 9 );
                    world.GetAllCastles().AddCastle(
                        std::make_unique<Castle>( Race::KNIGHT, color, "Town" + std::to_string( x ), center ) );
                    world.GetKingdom( color ).AddCastle( world.getCastle( center ) );
                    x += 4;
                }
                explore( redExplored, RED );
                explore( blueExplored, BLUE );
                world.SetCalendar( 3, 1, 1 );
            }

            // The game as the day loop finds it: made new, or saved to `savedTo` and loaded from there, with the current
            // colour left as given. A loaded game resumes with the player its file names.
            static void prepareGame( const int gameType, const int redControl, const int leftColor, const std::string & savedTo )
            {
                Settings::Get().SetGameType( gameType );
                makeGame( redControl );
                Settings::Get().GetPlayers().setCurrentColor( leftColor );
                if ( savedTo.empty() ) {
                    return;
                }
                ASSERT_TRUE( Game::Save( savedTo ) );
                world.Reset();
                Settings::Get().GetPlayers().clear();
                ASSERT_EQ( Game::Load( savedTo ), norvane::GAME_START_GAME );
                ASSERT_EQ( currentColor(), leftColor );
            }

            static void explore( const norvane::Rect & area, const int color )
            {
                for ( int32_t y = area.y; y < area.y + area.height; ++y ) {
                    for ( int32_t x = area.x; x < area.x + area.width; ++x ) {
                        world.GetTiles( Maps::GetIndexFromAbsPoint( x, y ) ).ClearFog( color );
                    }
                }
            }

        private:
            kit::VideoSession _video;
            kit::IsolatedRoots _roots;
            int _savedGameType;
        };

        // What the tiles of an explored corner show on a screen: ground, fog, or something else (a message over them).
        struct CornerSeen
        {
            uint32_t ground{ 0 };
            uint32_t fog{ 0 };
            uint32_t other{ 0 };
        };

        // The centres of the corner's tiles that lie in the map's window, as the view stood at the first frame.
        std::vector<norvane::Point> tileCentres( const norvane::Rect & corner, const Interface::GameArea & area )
        {
            std::vector<norvane::Point> centres;
            const norvane::Rect & view = area.GetROI();
            for ( int32_t y = corner.y; y < corner.y + corner.height; ++y ) {
                for ( int32_t x = corner.x; x < corner.x + corner.width; ++x ) {
                    const norvane::Point tile = area.GetRelativeTilePosition( { x, y } );
                    const norvane::Point centre( tile.x + 16, tile.y + 16 );
                    if ( centre.x >= view.x && centre.y >= view.y && centre.x < view.x + view.width && centre.y < view.y + view.height ) {
                        centres.push_back( centre );
                    }
                }
            }
            return centres;
        }

        CornerSeen seen( const kit::DecodedPicture & picture, const std::vector<norvane::Point> & centres )
        {
            CornerSeen result;
            for ( const norvane::Point & centre : centres ) {
                const int sheet = picture.at( centre.x, centre.y ).sheet;
                if ( sheet == kit::mapTilSheet( kit::mapTilGround ) ) {
                    ++result.ground;
                }
                else if ( sheet == kit::mapTilSheet( kit::mapTilFog ) ) {
                    ++result.fog;
                }
                else {
                    ++result.other;
                }
            }
            return result;
        }
    } // namespace

    // Two people at one screen, in a new game (the current colour left as a new program has it, or as a previous game
    // left it) and in games loaded from a hot-seat file saved in either person's turn: the first frame shows nobody's
    // explored tiles, and its map and radar are the hand-over's.
    TEST_F( FirstFrameTest, PeopleSharingTheScreenSeeNobodysMapBeforeTheFirstHandOver )
    {
        struct Case
        {
            const char * name;
            int leftColor;
            bool loaded;
        };
        const std::vector<Case> cases = {
            { "a new game in a new program", 0, false },
            { "a new game after one that ended in red's turn", RED, false },
            { "loaded, saved in red's turn", RED, true },
            { "loaded, saved in blue's turn", BLUE, true },
        };
        Interface::Basic & basic = Interface::Basic::Get();
        const kit::TempDir dir;
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.name );
            prepareGame( Settings::TYPE_HOTSEAT, CONTROL_HUMAN, c.leftColor, c.loaded ? dir.file( "first.savh" ) : std::string() );
            if ( HasFatalFailure() ) {
                return;
            }

            uint32_t checks = 0;
            norvane::Image firstFrame;
            std::vector<norvane::Point> redTiles;
            std::vector<norvane::Point> blueTiles;
            GameOver::Result::Get().SetCheck( [&]() {
                ++checks;
                if ( checks > 1 ) {
                    return norvane::GAME_MAIN_MENU;
                }
                firstFrame = displayCopy();
                redTiles = tileCentres( redExplored, basic.getGameArea() );
                blueTiles = tileCentres( blueExplored, basic.getGameArea() );
                return norvane::GAME_NONE;
            } );
            const HandOverWatch handOver;
            EXPECT_EQ( Game::StartGame(), norvane::GAME_MAIN_MENU );
            GameOver::Result::Get().SetCheck( nullptr );
            ASSERT_EQ( checks, 2u );
            ASSERT_TRUE( handOver.shown() );
            // The corners are in view, clear of the message: what they show tells something.
            ASSERT_EQ( redTiles.size(), 9u );
            ASSERT_EQ( blueTiles.size(), 9u );

            const kit::DecodedPicture first( firstFrame );
            const kit::DecodedPicture handOverFrame( handOver.screen() );
            for ( const auto & corner : { redTiles, blueTiles } ) {
                const CornerSeen atFirst = seen( first, corner );
                const CornerSeen atHandOver = seen( handOverFrame, corner );
                EXPECT_EQ( atFirst.ground, 0u );
                EXPECT_EQ( atFirst.fog, corner.size() );
                EXPECT_EQ( atHandOver.fog, corner.size() );
            }
            const norvane::Rect view = basic.getGameArea().GetROI();
            const norvane::Rect radar = basic.GetRadar().GetArea();
            EXPECT_TRUE( kit::imageLayer( cut( firstFrame, radar ) ) == kit::imageLayer( cut( handOver.screen(), radar ) ) );
            // The map's corners, away from the message, are the hand-over's to the pixel.
            const norvane::Rect topLeft( view.x, view.y, view.width / 4, view.height / 4 );
            const norvane::Rect topRight( view.x + view.width - view.width / 4, view.y, view.width / 4, view.height / 4 );
            for ( const norvane::Rect & area : { topLeft, topRight } ) {
                EXPECT_TRUE( kit::imageLayer( cut( firstFrame, area ) ) == kit::imageLayer( cut( handOver.screen(), area ) ) );
            }
            basic.clearRequests();
        }
    }

    // A person alone at the screen, with the computer as Red: the first frame shows that person's explored tiles and
    // nobody else's, in a new game and in one loaded from a file saved in the person's turn, and no hand-over comes.
    TEST_F( FirstFrameTest, APersonAloneSeesTheirOwnMapBeforeTheFirstCheck )
    {
        struct Case
        {
            const char * name;
            int leftColor;
            bool loaded;
        };
        const std::vector<Case> cases = {
            { "a new game", 0, false },
            { "loaded, saved in the person's turn", BLUE, true },
        };
        Interface::Basic & basic = Interface::Basic::Get();
        const kit::TempDir dir;
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.name );
            prepareGame( Settings::TYPE_STANDARD, CONTROL_AI, c.leftColor, c.loaded ? dir.file( "first.sav" ) : std::string() );
            if ( HasFatalFailure() ) {
                return;
            }

            uint32_t checks = 0;
            CornerSeen red;
            CornerSeen blue;
            GameOver::Result::Get().SetCheck( [&]() {
                ++checks;
                if ( checks > 1 ) {
                    return norvane::GAME_MAIN_MENU;
                }
                const kit::DecodedPicture first( displayCopy() );
                red = seen( first, tileCentres( redExplored, basic.getGameArea() ) );
                blue = seen( first, tileCentres( blueExplored, basic.getGameArea() ) );
                return norvane::GAME_NONE;
            } );
            const HandOverWatch handOver;
            EXPECT_EQ( Game::StartGame(), norvane::GAME_MAIN_MENU );
            GameOver::Result::Get().SetCheck( nullptr );
            ASSERT_EQ( checks, 2u );
            EXPECT_FALSE( handOver.shown() );
            EXPECT_EQ( blue.ground, 9u );
            EXPECT_EQ( red.fog, 9u );
            basic.clearRequests();
        }
    }
} // namespace hotseat_first_frame_test
