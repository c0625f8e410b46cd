// The buy dialog of a construction tile (with requirements, without, and for a disabled
// building) and the town icons of every race, in the good and in the evil interface, each
// written as a PNG under "gallery/" in the test's working folder (or in the folder
// NORVANE_GALLERY_DIR names) for people to look at, and checked against the checksum of
// its pixels. A change to the drawing of any of them shows up here and must be looked at.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building_info.h"
#include "castle.h"
#include "castle_ui.h"
#include "color.h"
#include "game_hotkeys.h"
#include "image.h"
#include "image_file.h"
#include "kingdom.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_image.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "race.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"
#include "world.h"

namespace {
    // The pixel checksums of the pictures, by file name.
    const std::map<std::string, uint32_t> & galleryChecksums()
    {
        static const std::map<std::string, uint32_t> checksums{
            { "buy_dialog_requirements_good.png", 1026000837U },
            { "buy_dialog_requirements_evil.png", 4064142368U },
            { "buy_dialog_plain_good.png", 2571112489U },
            { "buy_dialog_plain_evil.png", 2988026078U },
            { "buy_dialog_disabled_good.png", 331953522U },
            { "buy_dialog_disabled_evil.png", 4007828907U },
            { "town_icons_good.png", 3970314559U },
            { "town_icons_evil.png", 536349781U },
        };
        return checksums;
    }

    constexpr uint8_t galleryBackground = 40;

    // Taken when the program starts, before a test moves the working folder.
    const std::string tilesGalleryFolder = [] {
        const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
        if ( folder != nullptr && folder[0] != '\0' ) {
            return std::string( folder );
        }
        return ( std::filesystem::current_path() / "gallery" ).string();
    }();

    class TilesGallery : public ::testing::Test
    {
    protected:
        TilesGallery()
        {
            EXPECT_TRUE( _video.isReady() );
            EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
            norvane::Display::instance().resize( 640, 480 );
            Game::HotKeysDefaults();
            LocalEvent::Get().PauseCycling();
            _evil = Settings::Get().ExtGameEvilInterface();
            kit::WorldBuilder( 10, 10 ).build();
            Kingdom & kingdom = world.GetKingdom( Color::BLUE );
            kingdom.SetColor( Color::BLUE );
            kingdom.AddFundsResource( Funds( 100, 100, 100, 100, 100, 100, 100000 ) );
        }

        ~TilesGallery() override
        {
            world.Reset();
            Settings::Get().SetEvilInterface( _evil );
            LocalEvent::Get().ResumeCycling();
        }

        TilesGallery( const TilesGallery & ) = delete;
        TilesGallery & operator=( const TilesGallery & ) = delete;

        // The buy dialog as it first shows, over a plain display.
        void keepDialog( const std::string & name, const BuildingInfo & tile )
        {
            norvane::Display::instance().fill( galleryBackground );
            kit::DialogEvents events( { kit::keyStroke( SDLK_ESCAPE ) } );
            tile.DialogBuyBuilding( true );
            ASSERT_FALSE( events.frames().empty() ) << name;
            _pictures[name] = events.frames().front();
        }

        kit::IsolatedRoots _roots;
        kit::VideoSession _video;
        bool _evil{ false };
        std::map<std::string, norvane::Image> _pictures;
    };
} // namespace

TEST_F( TilesGallery, BuyDialogsAndTownIconsInBothInterfaces )
{
    constexpr int races[] = { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER };
    for ( const bool evil : { false, true } ) {
        Settings::Get().SetEvilInterface( evil );
        const std::string theme = evil ? "_evil.png" : "_good.png";

        Castle knight( Race::KNIGHT, Color::BLUE, "Ardel", { 4, 4 }, BUILD_CASTLE | BUILD_TAVERN | DWELLING_MONSTER1 );
        knight.SetModes( Castle::ALLOWBUILD );
        keepDialog( "buy_dialog_requirements" + theme, BuildingInfo( knight, DWELLING_MONSTER4 ) );
        keepDialog( "buy_dialog_plain" + theme, BuildingInfo( knight, BUILD_STATUE ) );
        // Away from water: the shipyard is disabled for this town.
        keepDialog( "buy_dialog_disabled" + theme, BuildingInfo( knight, BUILD_SHIPYARD ) );

        // A row per race: with a castle, then without; allowed to build today (no mark), then having built (the mark).
        norvane::Image icons( 4 * 56 + 10, 6 * 28 + 10 );
        icons.fill( galleryBackground );
        for ( size_t row = 0; row < 6; ++row ) {
            for ( int32_t column = 0; column < 4; ++column ) {
                Castle town( races[row], Color::BLUE, "Town", { 4, 4 }, column % 2 == 0 ? BUILD_CASTLE : BUILD_TENT );
                if ( column < 2 ) {
                    town.SetModes( Castle::ALLOWBUILD );
                }
                norvane::drawCastleIcon( town, icons, { 5 + column * 56, 5 + static_cast<int32_t>( row ) * 28 } );
            }
        }
        _pictures["town_icons" + theme] = icons;
    }

    std::filesystem::create_directories( tilesGalleryFolder );
    for ( const auto & expected : galleryChecksums() ) {
        const auto picture = _pictures.find( expected.first );
        ASSERT_NE( picture, _pictures.end() ) << expected.first;
        const std::string path = tilesGalleryFolder + "/" + expected.first;
        ASSERT_TRUE( norvane::Save( picture->second, path ) ) << path;
        const std::vector<uint8_t> pixels = kit::imageLayer( picture->second );
        EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), expected.second ) << "see " << path;
    }
}
