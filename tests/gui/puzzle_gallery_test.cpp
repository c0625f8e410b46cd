// The obelisk puzzle screen as a player sees it once the pieces have faded: 30 of the 48
// pieces open over a full-size picture, in the side panel of the adventure screen and in
// the window over a larger display, written under the gallery folder for a person to
// look at.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../kingdom/puzzle_screen.h"
#include "artifact.h"
#include "image_file.h"
#include "kit_map_sheets.h"
#include "kit_map_view.h"
#include "puzzle.h"
#include "world.h"

using namespace puzzle_test;

namespace {
    constexpr int32_t puzzleGallerySide = 448;

    // A picture with something on it: diagonal bands of the palette.
    norvane::Image puzzleGalleryPicture()
    {
        norvane::Image picture( puzzleGallerySide, puzzleGallerySide );
        for ( int32_t y = 0; y < puzzleGallerySide; ++y ) {
            for ( int32_t x = 0; x < puzzleGallerySide; ++x ) {
                norvane::SetPixel( picture, x, y, static_cast<uint8_t>( 16 + ( ( x + y ) / 32 ) % 200 ) );
            }
        }
        return picture;
    }

    class PuzzleGallery : public PuzzleDialog
    {
    protected:
        void SetUp() override
        {
            PuzzleDialog::SetUp();
            // Pieces of the real picture's size: 8 rows of 6 on 448 pixels.
            _sheets.replace( puzzleSheets( ( puzzleGallerySide + puzzleColumns - 1 ) / puzzleColumns, puzzleGallerySide / puzzleRows ) );
            std::filesystem::create_directories( NORVANE_GALLERY_DIR );
        }

        // The dialog with the pieces opened, as it stands once they have faded, saved under the name.
        void showAndSave( const Puzzle & puzzle, const norvane::Image & picture, const std::string & name )
        {
            PuzzleEvents events( puzzleScript( puzzleFadePolls, { kit::keyStroke( SDLK_ESCAPE ) } ), _now, slotDuration() );
            puzzle.ShowMapsDialog( picture );
            ASSERT_EQ( events.polls(), puzzleFadePolls + 1 );
            EXPECT_TRUE( norvane::Save( events.frames().back(), std::string( NORVANE_GALLERY_DIR ) + "/" + name + ".png" ) );
        }
    };

    // 30 pieces: the whole outer ring and 6 of the next, as 5 of 8 obelisks leave them.
    Puzzle puzzleWithThirtyPieces()
    {
        Puzzle puzzle;
        puzzle.Update( 5, 8 );
        return puzzle;
    }
} // namespace

TEST_F( PuzzleGallery, ThirtyPiecesOpen )
{
    const Puzzle puzzle = puzzleWithThirtyPieces();
    ASSERT_EQ( puzzle.count(), 30u );
    const norvane::Image picture = puzzleGalleryPicture();

    struct Case
    {
        const char * name;
        int32_t width;
        int32_t height;
        bool evil;
    };
    const Case cases[] = {
        { "puzzle_dialog_standard", 640, 480, false },
        { "puzzle_dialog_standard_evil", 640, 480, true },
        { "puzzle_dialog_extended", 1024, 768, false },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        display().resize( c.width, c.height );
        display().fill( 160 );
        Settings::Get().SetEvilInterface( c.evil );
        placeScreen();
        showAndSave( puzzle, picture, c.name );
    }
}

TEST_F( PuzzleGallery, ThePictureOfTheBuriedArtifactOnABusyMap )
{
    // The map's sheets of the data set, with the puzzle's own pieces, panels and buttons.
    _sheets.replace( puzzleAndMapSheets( puzzleGallerySide ) );
    kit::emptySpriteStore();

    kit::buildMapViewScene( 36, 10, 10 );
    world.GetUltimateArtifact().Set( 12 + 20 * world.w(), Artifact( Artifact::UNKNOWN ) );
    const norvane::Image picture = world.GetUltimateArtifact().GetPuzzleMapSurface();
    ASSERT_EQ( picture.width(), puzzleGallerySide );
    EXPECT_TRUE( norvane::Save( picture, std::string( NORVANE_GALLERY_DIR ) + "/puzzle_picture.png" ) );

    placeScreen();
    showAndSave( puzzleWithThirtyPieces(), picture, "puzzle_dialog_map" );
    world.GetUltimateArtifact().Reset();
    kit::clearMapViewScene();
}
