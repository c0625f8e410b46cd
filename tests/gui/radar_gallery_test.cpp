// The radar as a player sees it on the kit's generated maps: the terrain with the towns,
// heroes and mines of four kingdoms, black where blue has not looked, and the view frame
// over the part the map view shows; the same maps with every object shown through the
// fog as the view-all world view draws them. Written under the gallery folder for a
// person to look at.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../interface/radar_screen.h"
#include "color.h"
#include "image_file.h"
#include "kit_mp2_generator.h"
#include "maps_fileinfo.h"
#include "rand.h"

using namespace radar_test;

namespace {
    class RadarGallery : public RadarScreen
    {
    protected:
        void SetUp() override
        {
            RadarScreen::SetUp();
            std::filesystem::create_directories( NORVANE_GALLERY_DIR );
        }

        // The generated map with blue played by a person, as a new game starts it.
        static void loadGenerated( const uint32_t seed, const int32_t side )
        {
            const std::vector<uint8_t> bytes = kit::generateMap( seed, side, 4, 1 );
            Maps::FileInfo info;
            ASSERT_TRUE( info.ReadMP2( "generated.mp2", bytes ) );
            Rand::CurrentThreadRandomDevice().seed( seed );
            kit::resetKingdomsKeptByANewMap();
            Settings & conf = Settings::Get();
            conf.SetCurrentFileInfo( info );
            conf.GetPlayers().Init( info );
            conf.GetPlayers().SetStartGame();
            ASSERT_TRUE( world.LoadMapMP2( bytes.data(), bytes.size() ) );
            conf.GetPlayers().setCurrentColor( Color::BLUE );
            world.ClearFog( Color::BLUE );
        }

        // The radar's frame and panel cut out of the display.
        static void saveRadar( const Interface::Radar & radar, const std::string & name )
        {
            const norvane::Rect area = radar.GetArea();
            norvane::Image panel( area.width, area.height );
            norvane::Copy( display(), area.x, area.y, panel, 0, 0, area.width, area.height );
            EXPECT_TRUE( norvane::Save( panel, std::string( NORVANE_GALLERY_DIR ) + "/" + name + ".png" ) );
        }
    };
} // namespace

TEST_F( RadarGallery, GeneratedMapsOfEverySize )
{
    for ( const int32_t side : { 36, 72, 108, 144 } ) {
        SCOPED_TRACE( side );
        loadGenerated( 7, side );
        ASSERT_EQ( world.w(), side );
        display().fill( backdrop );
        Interface::Radar radar( basic() );
        placeClassic( radar );
        radar.SetHide( false );
        gameArea().SetCenter( { side / 3, side / 3 } );
        radar.Build();
        radar.Redraw();
        saveRadar( radar, "radar_" + std::to_string( side ) );

        radar.RedrawObjects( Color::BLUE, VIEW_ALL );
        saveRadar( radar, "radar_" + std::to_string( side ) + "_view_all" );
    }
}
