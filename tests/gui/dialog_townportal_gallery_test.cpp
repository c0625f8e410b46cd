// The Town Portal town list as a player sees it, with more towns than rows and the
// second town chosen, in the good and in the evil interface, written under the gallery
// folder for a person to look at.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "dialog_screen.h"
#include "dialog_townportal.h"
#include "dialog_townportal_screen.h"
#include "image_file.h"
#include "kit_dataset.h"
#include "kit_image.h"
#include "kit_world.h"
#include "maps.h"
#include "mp2.h"
#include "pal.h"
#include "race.h"
#include "settings.h"
#include "world.h"

namespace {
    class TownPortalGallery : public dialog_test::DialogScreen
    {
    protected:
        void SetUp() override
        {
            DialogScreen::SetUp();
            _sheets.replace( townportal_test::townPortalSheetEntries() );
            kit::emptySpriteStore();
            norvane::setGamePalette( kit::datasetPalette() );
            std::filesystem::create_directories( NORVANE_GALLERY_DIR );
        }

        void TearDown() override
        {
            world.Reset();
            DialogScreen::TearDown();
            kit::emptySpriteStore();
        }

        kit::GamePaletteGuard _palette;
    };
} // namespace

TEST_F( TownPortalGallery, SevenTownsSecondChosen )
{
    const char * names[] = { "Oakrest", "Fenwick", "Stonebridge", "Marrowdale", "Highmoor", "Ashford", "Lowmere" };
    kit::WorldBuilder builder( 20, 20 );
    std::vector<int32_t> towns;
    for ( int32_t i = 0; i < 7; ++i ) {
        towns.push_back( 22 + i * 42 );
        builder.object( towns.back(), MP2::OBJ_CASTLE );
    }
    builder.build();
    for ( size_t i = 0; i < towns.size(); ++i ) {
        world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, names[i], Maps::GetPoint( towns[i] ), 0 ) );
    }

    for ( const bool evil : { false, true } ) {
        SCOPED_TRACE( evil ? "evil" : "good" );
        Settings::Get().SetEvilInterface( evil );
        display().fill( 160 );
        const int32_t x = ( display().width() - 290 ) / 2 + 11 + 40;
        const int32_t y = ( display().height() - 252 ) / 2 + 49 + 32 + 10;
        // The click's two polls, then one more to see the chosen row, then Escape.
        std::vector<std::vector<SDL_Event>> polls = kit::leftClick( x, y );
        polls.push_back( {} );
        polls.push_back( kit::keyStroke( SDLK_ESCAPE ) );
        kit::DialogEvents events( polls );
        EXPECT_EQ( Dialog::SelectTownPortal( towns ), -1 );
        ASSERT_GE( events.frames().size(), 3u );
        const std::string name = evil ? "dialog_townportal_evil" : "dialog_townportal";
        EXPECT_TRUE( norvane::Save( events.frames()[2], std::string( NORVANE_GALLERY_DIR ) + "/" + name + ".png" ) );
    }
}
