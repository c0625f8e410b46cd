// The obelisk puzzle screen: the picture of the land around the buried artifact with
// the kingdom's covered pieces over it, the opened ones fading away as it appears.

#include <cstdint>

#include "agg_async.h"
#include "agg_image.h"
#include "artifact_ultimate.h"
#include "cursor.h"
#include "game.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "localevent.h"
#include "logging.h"
#include "mus.h"
#include "puzzle.h"
#include "screen.h"
#include "settings.h"
#include "ui_button.h"
#include "ui_window.h"
#include "world.h"

namespace {
    // The pieces' sprite offsets place them on a picture that starts 16 pixels further in.
    constexpr int32_t puzzlePieceShift = 16;

    // The fade starts nearly opaque and loses this much per frame, down to a last frame
    // drawn fully transparent: 26 frames in all.
    constexpr int32_t puzzleFadeStart = 250;
    constexpr int32_t puzzleFadeStep = 10;

    // The exit button stands this far right of the radar's left edge and this far above
    // its bottom edge.
    constexpr int32_t puzzleExitRight = 32;
    constexpr int32_t puzzleExitAbove = 37;

    // The window's border around the picture in the extended dialog, both sides together.
    constexpr int32_t puzzleWindowBorders = 32;

    // The untitled track id that stands for no music at all.
    constexpr int puzzleNoTrack = 0;

    // The pointer of the adventure map.
    constexpr int puzzleCursorTheme = 0x1000;

    enum : uint32_t
    {
        PUZZLE_EXIT_RELEASED = 4,
        PUZZLE_EXIT_PRESSED = 5
    };

    void puzzlesDraw( const Puzzle & puzzle, const norvane::Image & picture, const int32_t x, const int32_t y )
    {
        // Developers see the whole picture.
        if ( IS_DEBUG( DBG_DEVEL, 2 ) ) {
            return;
        }

        norvane::Display & display = norvane::Display::instance();
        LocalEvent & le = LocalEvent::Get();

        // The first frame is drawn at once, the others each time the puzzle's slot passes.
        Game::passAnimationDelay( Game::DELAY_PUZZLE_FADE );

        int32_t alpha = puzzleFadeStart;
        while ( alpha >= 0 && le.HandleEvents() ) {
            if ( !Game::validateAnimationDelay( Game::DELAY_PUZZLE_FADE ) ) {
                continue;
            }

            norvane::Blit( picture, display, x, y );
            for ( uint32_t piece = 0; piece < Puzzle::PIECES; ++piece ) {
                const norvane::Sprite & sprite = norvane::AGG::GetICN( ICN::PUZZLE, piece );
                const uint8_t pieceAlpha = puzzle.test( piece ) ? static_cast<uint8_t>( alpha ) : uint8_t{ 255 };
                norvane::AlphaBlit( sprite, display, x + sprite.x() - puzzlePieceShift, y + sprite.y() - puzzlePieceShift, pieceAlpha );
            }
            display.render( { x, y, picture.width(), picture.height() } );

            alpha -= puzzleFadeStep;
        }
    }

    // The side panel over the radar and the exit button on it; the button is returned
    // for the wait that follows.
    norvane::Button drawPuzzleSidePanel( const bool evil )
    {
        norvane::Display & display = norvane::Display::instance();
        // The panel covers the radar's map, not the frame it has while the interface is hidden.
        const norvane::Rect radar = Interface::Basic::Get().GetRadar().GetArea();

        const norvane::Sprite & panel = norvane::AGG::GetICN( evil ? ICN::EVIWPUZL : ICN::VIEWPUZL, 0 );
        norvane::Blit( panel, display, radar.x, radar.y );

        norvane::Button exit( radar.x + puzzleExitRight, radar.y + radar.height - puzzleExitAbove, evil ? ICN::LGNDXTRE : ICN::LGNDXTRA,
                              PUZZLE_EXIT_RELEASED, PUZZLE_EXIT_PRESSED );
        exit.draw( display );
        return exit;
    }

    // Until the exit button is clicked, a close hotkey is pressed or the input loop ends.
    void waitForPuzzleExit( norvane::Button & exit )
    {
        norvane::Display & display = norvane::Display::instance();
        LocalEvent & le = LocalEvent::Get();

        while ( le.HandleEvents() ) {
            if ( le.MousePressLeft( exit.area() ) ) {
                exit.drawOnPress( display );
            }
            else {
                exit.drawOnRelease( display );
            }

            if ( le.MouseClickLeft( exit.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ||
                 Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
                break;
            }
        }

        Interface::Basic::Get().GetRadar().SetRedraw();
    }

    void showStandardPuzzleDialog( const Puzzle & puzzle, const norvane::Image & picture )
    {
        norvane::Display & display = norvane::Display::instance();
        const bool evil = Settings::Get().ExtGameEvilInterface();

        norvane::ImageRestorer back( display, 16, 16, picture.width(), picture.height() );

        norvane::Button exit = drawPuzzleSidePanel( evil );
        norvane::Blit( picture, display, 16, 16 );

        puzzlesDraw( puzzle, picture, 16, 16 );
        display.render();

        waitForPuzzleExit( exit );
    }

    void showExtendedPuzzleDialog( const Puzzle & puzzle, const norvane::Image & picture )
    {
        norvane::Display & display = norvane::Display::instance();
        const bool evil = Settings::Get().ExtGameEvilInterface();

        // The window's outer edge is centred on the map; the picture sits inside its border.
        const norvane::Rect & area = Interface::Basic::Get().getGameArea().GetROI();
        const int32_t x = area.x + ( area.width - picture.width() - puzzleWindowBorders ) / 2 + puzzleWindowBorders / 2;
        const int32_t y = area.y + ( area.height - picture.height() - puzzleWindowBorders ) / 2 + puzzleWindowBorders / 2;
        norvane::StandardWindow window( x, y, picture.width(), picture.height(), display );

        const norvane::Rect & inside = window.activeArea();
        const uint8_t background = evil ? norvane::GetColorId( 80, 80, 80 ) : norvane::GetColorId( 128, 64, 32 );
        norvane::Fill( display, inside.x, inside.y, inside.width, inside.height, background );
        norvane::Blit( picture, display, inside.x, inside.y );

        norvane::Button exit = drawPuzzleSidePanel( evil );

        puzzlesDraw( puzzle, picture, inside.x, inside.y );
        display.render();

        waitForPuzzleExit( exit );
    }
} // namespace

void Puzzle::ShowMapsDialog() const
{
    ShowMapsDialog( World::Get().GetUltimateArtifact().GetPuzzleMapSurface() );
}

void Puzzle::ShowMapsDialog( const norvane::Image & picture ) const
{
    if ( picture.empty() ) {
        return;
    }

    const CursorRestorer cursorRestorer( true, puzzleCursorTheme );

    const int previousMusic = Game::CurrentMusic();
    AGG::PlayMusic( MUS::MAP_PUZZLE, false, false );

    if ( norvane::Display::instance().isDefaultSize() && !Settings::Get().ExtGameHideInterface() ) {
        showStandardPuzzleDialog( *this, picture );
    }
    else {
        showExtendedPuzzleDialog( *this, picture );
    }

    // Without a track before, none is current again. A track that the puzzle replaced is
    // asked for anew; marking the current one unknown first makes sure it starts even if
    // the player still believes it is playing.
    if ( previousMusic == puzzleNoTrack || previousMusic == MUS::UNKNOWN ) {
        Game::SetCurrentMusic( previousMusic );
    }
    else if ( previousMusic != Game::CurrentMusic() ) {
        Game::SetCurrentMusic( MUS::UNKNOWN );
        AGG::PlayMusic( previousMusic, true, true );
    }
}
