#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
#include "puzzle_screen.h"
#include "settings.h"
#include "world.h"
#include "xmi.h"

using namespace puzzle_test;

TEST_F( PuzzleDialog, TheOpenedPiecesFadeInTwentySixFramesPacedByThePuzzleSlot )
{
    Puzzle puzzle;
    puzzle.set( 9 );
    const norvane::Image picture = puzzleTestPicture();
    // Inside piece 9 and piece 47 of the picture shown at (16, 16).
    const norvane::Point opened{ 16 + 3 * puzzlePieceSide + 3, 16 + 1 * puzzlePieceSide + 3 };
    const norvane::Point covered{ 16 + 5 * puzzlePieceSide + 3, 16 + 7 * puzzlePieceSide + 3 };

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
          // The radar's map inside its window frame, which stands at (16, 16).
          { 32, 32 },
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
        EXPECT_EQ( widget_test::pixel( shown, c.picture.x + 5 * puzzlePieceSide + 2, c.picture.y + 7 * puzzlePieceSide + 2 ),
                   puzzlePieceColour );
        EXPECT_EQ( widget_test::pixel( shown, c.radar.x + 2, c.radar.y + 2 ), c.evil ? puzzlePanelEvil : puzzlePanelGood );
        // The exit button, 32 pixels in from the radar's left edge, 37 above its bottom edge.
        EXPECT_EQ( widget_test::pixel( shown, c.radar.x + 32 + 2, c.radar.y + 144 - 37 + 2 ), c.evil ? puzzleExitEvil : puzzleExitGood );

        const norvane::Point strip{ c.picture.x + puzzleColumns * puzzlePieceSide + 2, c.picture.y + 2 };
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
    // The world's picture of an artifact that lies on no tile is empty as well.
    World::Get().GetUltimateArtifact().Reset();
    Puzzle().ShowMapsDialog();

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
