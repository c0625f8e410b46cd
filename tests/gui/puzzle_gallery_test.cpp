// The obelisk puzzle screen as a player sees it once the pieces have faded: 30 of the 48
// pieces open over a full-size picture, in the side panel of the adventure screen and in
// the window over a larger display, written under the gallery folder for a person to
// look at.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "../kingdom/puzzle_screen.h"
#include "image_file.h"
#include "puzzle.h"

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
    };
} // namespace

TEST_F( PuzzleGallery, ThirtyPiecesOpen )
{
    Puzzle puzzle;
    // 30 pieces: the whole outer ring and 6 of the next, as 5 of 8 obelisks leave them.
    puzzle.Update( 5, 8 );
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

        PuzzleEvents events( puzzleScript( puzzleFadePolls, { kit::keyStroke( SDLK_ESCAPE ) } ), _now, slotDuration() );
        puzzle.ShowMapsDialog( picture );
        ASSERT_EQ( events.polls(), puzzleFadePolls + 1 );
        EXPECT_TRUE( norvane::Save( events.frames().back(), std::string( NORVANE_GALLERY_DIR ) + "/" + c.name + ".png" ) );
    }
}
