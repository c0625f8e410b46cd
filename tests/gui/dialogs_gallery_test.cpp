// One picture of each toolkit dialog as it stands on screen, drawn from the test
// data set's sheets over a plain background, written under the gallery folder for
// a person to look at.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialog_input.h"
#include "dialog_message.h"
#include "dialog_screen.h"
#include "image_file.h"
#include "kit_dataset.h"
#include "kit_image.h"
#include "pal.h"

namespace {
    class DialogGallery : public dialog_test::DialogScreen
    {
    protected:
        void SetUp() override
        {
            DialogScreen::SetUp();
            norvane::setGamePalette( kit::datasetPalette() );
            display().fill( 160 );
            std::filesystem::create_directories( NORVANE_GALLERY_DIR );
        }

        // Saves the display as it was when the poll began.
        static void savePoll( const kit::DialogEvents & events, const size_t poll, const std::string & name )
        {
            ASSERT_GT( events.frames().size(), poll ) << name;
            EXPECT_TRUE( norvane::Save( events.frames()[poll], std::string( NORVANE_GALLERY_DIR ) + "/" + name + ".png" ) ) << name;
        }

        kit::GamePaletteGuard _palette;
    };
} // namespace

TEST_F( DialogGallery, EachDialogOnScreen )
{
    {
        kit::DialogEvents events( { kit::keyStroke( SDLK_RETURN ) } );
        Dialog::Message( "Leave the game", "Do you want to leave the game and lose what you did since the last save?", LegacyFont::NORMAL,
                         Dialog::BUTTONS_YES_NO );
        savePoll( events, 0, "dialog_message" );
    }
    {
        kit::DialogEvents events( { kit::keyStroke( SDLK_1 ), kit::keyStroke( SDLK_2 ), kit::keyStroke( SDLK_RETURN ) } );
        uint32_t value = 5;
        Dialog::SelectCount( "How many to give?", 1, 40, value, 1 );
        savePoll( events, 2, "dialog_select_count" );
    }
    {
        kit::DialogEvents events(
            { kit::keyStroke( SDLK_r ), kit::keyStroke( SDLK_o ), kit::keyStroke( SDLK_n ), kit::keyStroke( SDLK_RETURN ) } );
        std::string name;
        Dialog::InputString( "Enter your name:", name, "High score", 15 );
        savePoll( events, 3, "dialog_input_string" );
    }
    {
        kit::DialogEvents events( { kit::keyStroke( SDLK_RETURN ) } );
        uint32_t count = 7;
        bool fast = true;
        Dialog::ArmySplitTroop( 5, 12, count, fast );
        savePoll( events, 0, "dialog_army_split" );
    }
}
