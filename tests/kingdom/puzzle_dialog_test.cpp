#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../gui/dialog_screen.h"
#include "agg.h"
#include "agg_async.h"
#include "agg_sound.h"
#include "audio.h"
#include "game.h"
#include "game_delays.h"
#include "icn.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "kit_bytes.h"
#include "kit_dataset.h"
#include "kit_expect.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_sound.h"
#include "mus.h"
#include "pal.h"
#include "puzzle.h"
#include "settings.h"
#include "xmi.h"

namespace {
    // The test picture: 8 x 6 pieces of 16 pixels, and a transparent strip on the right that shows what lies below it.
    constexpr int32_t puzzlePieceSide = 16;
    constexpr int32_t puzzleTestWidth = 8 * puzzlePieceSide + 8;
    constexpr int32_t puzzleTestHeight = 6 * puzzlePieceSide;

    constexpr uint8_t puzzlePictureColour = 200;
    constexpr uint8_t puzzlePieceColour = 100;
    constexpr uint8_t puzzlePanelGood = 30;
    constexpr uint8_t puzzlePanelEvil = 40;
    constexpr uint8_t puzzleExitGood = 50;
    constexpr uint8_t puzzleExitEvil = 60;

    norvane::Sprite puzzleSolid( const int32_t width, const int32_t height, const uint8_t colour, const int32_t x = 0, const int32_t y = 0 )
    {
        norvane::Sprite sprite( width, height, x, y );
        sprite.fill( colour );
        return sprite;
    }

    // Piece i covers its cell of the 8 x 6 grid; the sheet's offsets count 16 pixels more, as the game's do.
    std::vector<kit::AggEntry> puzzleSheets()
    {
        std::vector<norvane::Sprite> pieces;
        for ( int32_t piece = 0; piece < 48; ++piece ) {
            pieces.push_back( puzzleSolid( puzzlePieceSide, puzzlePieceSide, puzzlePieceColour, 16 + ( piece % 8 ) * puzzlePieceSide,
                                           16 + ( piece / 8 ) * puzzlePieceSide ) );
        }
        const auto exitSheet = []( const uint8_t colour ) {
            std::vector<norvane::Sprite> sprites( 4, puzzleSolid( 4, 4, 1 ) );
            sprites.push_back( puzzleSolid( 20, 12, colour ) );
            sprites.push_back( puzzleSolid( 20, 12, static_cast<uint8_t>( colour + 1 ) ) );
            return sprites;
        };

        std::vector<kit::AggEntry> entries = kit::datasetDialogEntries();
        entries.push_back( kit::sheetEntry( ICN::PUZZLE, pieces ) );
        entries.push_back( kit::sheetEntry( ICN::VIEWPUZL, { puzzleSolid( 144, 144, puzzlePanelGood ) } ) );
        entries.push_back( kit::sheetEntry( ICN::EVIWPUZL, { puzzleSolid( 144, 144, puzzlePanelEvil ) } ) );
        entries.push_back( kit::sheetEntry( ICN::LGNDXTRA, exitSheet( puzzleExitGood ) ) );
        entries.push_back( kit::sheetEntry( ICN::LGNDXTRE, exitSheet( puzzleExitEvil ) ) );
        return entries;
    }

    norvane::Image puzzleTestPicture()
    {
        norvane::Image picture( puzzleTestWidth, puzzleTestHeight );
        picture.reset();
        norvane::Fill( picture, 0, 0, 8 * puzzlePieceSide, puzzleTestHeight, puzzlePictureColour );
        return picture;
    }

    // The dialog's script, with a delay clock that moves on by a fixed step at the end of every poll, and the number
    // of presentations made before each poll began.
    class PuzzleEvents : public kit::DialogEvents
    {
    public:
        PuzzleEvents( std::vector<std::vector<SDL_Event>> polls, uint64_t & clock, const uint64_t step )
            : DialogEvents( std::move( polls ) ), _clock( clock ), _step( step )
        {}

        bool poll( SDL_Event & event ) override
        {
            if ( !_inPoll ) {
                _inPoll = true;
                _presentations.push_back( widget_test::presentations );
                if ( _onPoll ) {
                    _onPoll();
                }
            }
            if ( DialogEvents::poll( event ) ) {
                return true;
            }
            _inPoll = false;
            _clock += _step;
            return false;
        }

        const std::vector<int> & presentations() const { return _presentations; }

        // Called as each poll begins.
        void onPoll( std::function<void()> action ) { _onPoll = std::move( action ); }

    private:
        uint64_t & _clock;
        const uint64_t _step;
        bool _inPoll{ false };
        std::vector<int> _presentations;
        std::function<void()> _onPoll;
    };

    // Empty polls while the pieces fade (one frame each with a whole slot per poll), then the last batch.
    std::vector<std::vector<SDL_Event>> puzzleScript( const size_t emptyPolls, const std::vector<std::vector<SDL_Event>> & last )
    {
        std::vector<std::vector<SDL_Event>> polls( emptyPolls );
        polls.insert( polls.end(), last.begin(), last.end() );
        return polls;
    }

    constexpr size_t puzzleFadePolls = 26;

    class PuzzleDialog : public dialog_test::DialogScreen
    {
    protected:
        void SetUp() override
        {
            DialogScreen::SetUp();
            _sheets.replace( puzzleSheets() );
            norvane::setGamePalette( kit::datasetPalette() );
            Game::setDelayClock( [this] { return _now; } );
            Game::AnimateDelaysInitialize();
            Interface::Basic::Get().clearRequests();
            placeScreen();
        }

        void TearDown() override
        {
            Game::setDelayClock( {} );
            Game::AnimateDelaysInitialize();
            Settings::Get().SetHideInterface( false );
            Interface::Basic::Get().GetRadar().SetPos( 0, 0 );
            Interface::Basic::Get().clearRequests();
            display().resize( 640, 480 );
            DialogScreen::TearDown();
        }

        // The adventure screen's layout for the display and the option: the radar in the right column, or at its
        // default place over the full-screen map.
        void placeScreen()
        {
            const bool hide = Settings::Get().ExtGameHideInterface();
            Interface::Basic & basic = Interface::Basic::Get();
            if ( hide ) {
                basic.GetRadar().SetPos( 16, 16 );
            }
            else {
                basic.GetRadar().SetPos( display().width() - 160, 16 );
            }
            basic.getGameArea().generate( { display().width(), display().height() }, hide );
        }

        static uint64_t slotDuration() { return Game::AnimationDelayDuration( Game::DELAY_PUZZLE_FADE ); }

        static bool radarRedrawAsked()
        {
            const std::vector<std::string> & requests = Interface::Basic::Get().requests();
            return std::find( requests.begin(), requests.end(), "Radar::SetRedraw" ) != requests.end();
        }

        kit::GamePaletteGuard _palette;
        uint64_t _now{ 1000 };
    };
} // namespace

TEST_F( PuzzleDialog, TheOpenedPiecesFadeInTwentySixFramesPacedByThePuzzleSlot )
{
    Puzzle puzzle;
    puzzle.set( 9 );
    const norvane::Image picture = puzzleTestPicture();
    // Inside piece 9 and piece 47 of the picture shown at (16, 16).
    const norvane::Point opened{ 16 + 1 * puzzlePieceSide + 3, 16 + 1 * puzzlePieceSide + 3 };
    const norvane::Point covered{ 16 + 7 * puzzlePieceSide + 3, 16 + 5 * puzzlePieceSide + 3 };

    struct Case
    {
        const char * name;
        uint64_t step;
        size_t fadePolls;
    };
    const Case cases[] = {
        { "a whole slot per poll", slotDuration(), puzzleFadePolls },
        // Only every second poll completes the slot: the first frame still comes at once.
        { "half a slot per poll", slotDuration() / 2, 2 * puzzleFadePolls - 1 },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        widget_test::presentations = 0;
        PuzzleEvents events( puzzleScript( c.fadePolls, { kit::keyStroke( SDLK_ESCAPE ) } ), _now, c.step );
        puzzle.ShowMapsDialog( picture );

        EXPECT_EQ( events.overrun(), 0u );
        ASSERT_EQ( events.polls(), c.fadePolls + 1 );
        // Every frame presents the picture once; after the last one the whole screen is presented.
        EXPECT_EQ( events.presentations().back(), static_cast<int>( puzzleFadePolls ) + 1 );
        EXPECT_EQ( events.presentations()[c.fadePolls - 1], static_cast<int>( puzzleFadePolls ) - 1 );

        // The opened piece starts nearly opaque and has gone entirely after the last frame; a covered one never fades.
        const norvane::Image & first = events.frames()[1];
        const norvane::Image & last = events.frames().back();
        EXPECT_NE( widget_test::pixel( first, opened.x, opened.y ), puzzlePictureColour );
        EXPECT_EQ( widget_test::pixel( last, opened.x, opened.y ), puzzlePictureColour );
        for ( size_t poll = 1; poll < events.frames().size(); ++poll ) {
            EXPECT_EQ( widget_test::pixel( events.frames()[poll], covered.x, covered.y ), puzzlePieceColour ) << poll;
        }
    }
}

TEST_F( PuzzleDialog, EachDialogPlacesThePictureThePanelAndTheExitButton )
{
    Puzzle puzzle;
    puzzle.set( 0 );
    const norvane::Image picture = puzzleTestPicture();

    struct Case
    {
        const char * name;
        int32_t width;
        int32_t height;
        bool hide;
        bool evil;
        // The picture's top-left corner, the radar's and the background colour left of the picture (extended only).
        norvane::Point picture;
        norvane::Point radar;
        bool window;
    };
    // The extended window is centred on the map: the area (16, 16, 800 - 192, 600 - 32) or the whole screen, and
    // its border of 16 pixels lies around the picture.
    const Case cases[] = {
        { "standard", 640, 480, false, false, { 16, 16 }, { 480, 16 }, false },
        { "standard, evil", 640, 480, false, true, { 16, 16 }, { 480, 16 }, false },
        { "extended for a larger display",
          800,
          600,
          false,
          false,
          { 16 + ( 608 - puzzleTestWidth ) / 2, 16 + ( 568 - puzzleTestHeight ) / 2 },
          { 640, 16 },
          true },
        { "extended, interface hidden, evil",
          640,
          480,
          true,
          true,
          { ( 640 - puzzleTestWidth ) / 2, ( 480 - puzzleTestHeight ) / 2 },
          { 16, 16 },
          true },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        display().resize( c.width, c.height );
        widget_test::paintPattern( display() );
        Settings::Get().SetHideInterface( c.hide );
        Settings::Get().SetEvilInterface( c.evil );
        placeScreen();
        Interface::Basic::Get().clearRequests();

        const norvane::Image before = [&] {
            norvane::Image copy;
            norvane::Copy( display(), copy );
            return copy;
        }();

        PuzzleEvents events( puzzleScript( puzzleFadePolls, { kit::keyStroke( SDLK_ESCAPE ) } ), _now, slotDuration() );
        puzzle.ShowMapsDialog( picture );
        ASSERT_EQ( events.polls(), puzzleFadePolls + 1 );
        const norvane::Image & shown = events.frames().back();

        // Piece 0 is open, piece 47 covered.
        EXPECT_EQ( widget_test::pixel( shown, c.picture.x + 2, c.picture.y + 2 ), puzzlePictureColour );
        EXPECT_EQ( widget_test::pixel( shown, c.picture.x + 7 * puzzlePieceSide + 2, c.picture.y + 5 * puzzlePieceSide + 2 ),
                   puzzlePieceColour );
        EXPECT_EQ( widget_test::pixel( shown, c.radar.x + 2, c.radar.y + 2 ), c.evil ? puzzlePanelEvil : puzzlePanelGood );
        // The exit button, 32 pixels in from the radar's left edge, 37 above its bottom edge.
        EXPECT_EQ( widget_test::pixel( shown, c.radar.x + 32 + 2, c.radar.y + 144 - 37 + 2 ), c.evil ? puzzleExitEvil : puzzleExitGood );

        const norvane::Point strip{ c.picture.x + 8 * puzzlePieceSide + 2, c.picture.y + 2 };
        if ( c.window ) {
            const uint8_t background = c.evil ? norvane::GetColorId( 80, 80, 80 ) : norvane::GetColorId( 128, 64, 32 );
            EXPECT_EQ( widget_test::pixel( shown, strip.x, strip.y ), background );
        }
        else {
            // The transparent strip of the picture shows the map behind it.
            EXPECT_EQ( widget_test::pixel( shown, strip.x, strip.y ), widget_test::pixel( before, strip.x, strip.y ) );
        }

        // The picture's place is given back; the radar under the panel is redrawn by the adventure screen.
        const norvane::Rect area{ c.picture.x, c.picture.y, picture.width(), picture.height() };
        EXPECT_EQ( widget_test::areaColours( display(), area ), widget_test::areaColours( before, area ) );
        EXPECT_TRUE( radarRedrawAsked() );
    }
}

TEST_F( PuzzleDialog, TheExitButtonAndBothHotkeysCloseIt )
{
    Puzzle puzzle;
    const norvane::Image picture = puzzleTestPicture();
    // The exit button of the standard dialog, beside the radar at (480, 16).
    const norvane::Point exit{ 480 + 32 + 10, 16 + 144 - 37 + 6 };

    struct Case
    {
        const char * name;
        std::vector<std::vector<SDL_Event>> close;
    };
    const Case cases[] = {
        { "cancel", { kit::keyStroke( SDLK_ESCAPE ) } },
        { "accept", { kit::keyStroke( SDLK_RETURN ) } },
        { "exit button", kit::leftClick( exit.x, exit.y ) },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        PuzzleEvents events( puzzleScript( puzzleFadePolls, c.close ), _now, slotDuration() );
        puzzle.ShowMapsDialog( picture );
        EXPECT_EQ( events.overrun(), 0u );
        EXPECT_EQ( events.polls(), puzzleFadePolls + c.close.size() );
    }

    // Holding the left button on the exit button shows it pressed.
    PuzzleEvents events(
        puzzleScript( puzzleFadePolls,
                      { { kit::mouseDown( SDL_BUTTON_LEFT, exit.x, exit.y ) }, {}, { kit::mouseUp( SDL_BUTTON_LEFT, exit.x, exit.y ) } } ),
        _now, slotDuration() );
    puzzle.ShowMapsDialog( picture );
    ASSERT_GE( events.frames().size(), puzzleFadePolls + 2 );
    EXPECT_EQ( widget_test::pixel( events.frames()[puzzleFadePolls + 1], exit.x, exit.y ), puzzleExitGood + 1 );
}

TEST_F( PuzzleDialog, AnEmptyPictureShowsNothingAndKeepsTheMusic )
{
    const norvane::Image before = [&] {
        norvane::Image copy;
        norvane::Copy( display(), copy );
        return copy;
    }();
    const int music = Game::CurrentMusic();
    Game::SetCurrentMusic( MUS::BATTLE_1 );

    PuzzleEvents events( {}, _now, slotDuration() );
    Puzzle().ShowMapsDialog( norvane::Image() );

    EXPECT_EQ( events.polls(), 0u );
    EXPECT_EQ( Game::CurrentMusic(), MUS::BATTLE_1 );
    EXPECT_TRUE( dialog_test::sameImage( display(), before ) );
    EXPECT_FALSE( radarRedrawAsked() );
    Game::SetCurrentMusic( music );
}

namespace {
    // Every tune of the base archive except the one of `missing` (a track id, 0 for none).
    std::vector<kit::AggEntry> puzzleTunes( const int missing )
    {
        const int missingXmi = missing == 0 ? XMI::UNKNOWN : XMI::FromMUS( missing, false );
        std::vector<kit::AggEntry> entries;
        std::set<std::string> names;
        for ( int xmi = 1; xmi <= 23; ++xmi ) {
            if ( xmi != missingXmi && names.insert( XMI::GetString( xmi ) ).second ) {
                entries.push_back( { XMI::GetString( xmi ), kit::xmiTune( 3000 ) } );
            }
        }
        return entries;
    }

    class PuzzleMusic : public PuzzleDialog
    {
    protected:
        // Shows the dialog to the end and returns the track that was current while it waited for the player.
        int showWhile( const int previous )
        {
            if ( previous == 0 || previous == MUS::UNKNOWN ) {
                Game::SetCurrentMusic( previous );
            }
            else {
                AGG::PlayMusic( previous, true, false );
            }
            Puzzle puzzle;
            int during = -1;
            {
                PuzzleEvents events( puzzleScript( puzzleFadePolls, { kit::keyStroke( SDLK_ESCAPE ) } ), _now, slotDuration() );
                events.onPoll( [&during] { during = Game::CurrentMusic(); } );
                puzzle.ShowMapsDialog( puzzleTestPicture() );
            }
            EXPECT_TRUE( kit::waitUntil( [] { return AGG::g_asyncSoundManager.isIdle(); } ) );
            return during;
        }

        void SetUp() override
        {
            PuzzleDialog::SetUp();
            // The puzzle's track exists only as a music file; the others fall back to their tunes.
            ASSERT_TRUE( kit::makeDirs( _roots.first() + "/music" ) );
            ASSERT_TRUE( kit::writeFile( _roots.first() + "/music/Track23.ogg", kit::bytes( "the puzzle's track" ) ) );
        }

        kit::IsolatedRoots _roots;
        kit::AudioDevice _device;
        kit::SoundArchives _archives{ puzzleTunes( 0 ) };
        kit::SoundState _state{ 10, MUSIC_EXTERNAL };
    };
} // namespace

TEST_F( PuzzleMusic, ThePuzzleTrackPlaysAndThePreviousOneComesBack )
{
    struct Case
    {
        const char * name;
        int previous;
        // A track without a tune cannot start again: the current one is then unknown.
        bool previousHasTune;
        int after;
    };
    const Case cases[] = {
        { "a track", MUS::BATTLE_1, true, MUS::BATTLE_1 },
        { "a track that cannot play", MUS::BATTLE_1, false, MUS::UNKNOWN },
        { "no track", 0, true, 0 },
        { "an unknown track", MUS::UNKNOWN, true, MUS::UNKNOWN },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        _archives.reopen( puzzleTunes( 0 ) );
        AGG::mid_cache.clear();
        Music::Stop();
        Game::SetCurrentMusic( MUS::UNKNOWN );
        if ( !c.previousHasTune ) {
            // The tune is played once, then its entry is lost.
            AGG::PlayMusic( c.previous, true, false );
            ASSERT_EQ( Game::CurrentMusic(), c.previous );
            _archives.reopen( puzzleTunes( c.previous ) );
            AGG::mid_cache.clear();
        }

        EXPECT_EQ( showWhile( c.previous ), MUS::MAP_PUZZLE );
        EXPECT_EQ( Game::CurrentMusic(), c.after );
    }
}
