// The town view of every race bare and fully built, the Necromancer's on a base and on an
// expansion map, and a building half faded in, each written as a PNG under "gallery/" in
// the test's working folder (or in the folder NORVANE_GALLERY_DIR names) for people to look
// at, and checked against the checksum of its pixels. A change to the view's drawing shows
// up here and must be looked at.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building_tables.h"
#include "castle.h"
#include "castle_view.h"
#include "color.h"
#include "game_delays.h"
#include "image.h"
#include "image_file.h"
#include "image_tool.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_screen.h"
#include "kit_town_sheets.h"
#include "kit_world.h"
#include "maps_fileinfo.h"
#include "mp2.h"
#include "race.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"
#include "world.h"

namespace {
    // The pixel checksums of the pictures, by file name.
    const std::map<std::string, uint32_t> & galleryChecksums()
    {
        static const std::map<std::string, uint32_t> checksums{
            { "town_view_knight_bare.png", 3967865788U },
            { "town_view_knight_built.png", 34107363U },
            { "town_view_barbarian_bare.png", 3832702756U },
            { "town_view_barbarian_built.png", 1998124980U },
            { "town_view_sorceress_bare.png", 979373630U },
            { "town_view_sorceress_built.png", 3124458699U },
            { "town_view_warlock_bare.png", 2911807820U },
            { "town_view_warlock_built.png", 1069465069U },
            { "town_view_wizard_bare.png", 357082910U },
            { "town_view_wizard_built.png", 3170837632U },
            { "town_view_necromancer_bare.png", 3944114189U },
            { "town_view_necromancer_built_base.png", 3916146185U },
            { "town_view_necromancer_built_expansion.png", 2263574039U },
            { "town_view_half_faded.png", 2431960923U },
        };
        return checksums;
    }

    // Taken when the program starts, before a test moves the working folder.
    const std::string viewGalleryFolder = [] {
        const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
        if ( folder != nullptr && folder[0] != '\0' ) {
            return std::string( folder );
        }
        return ( std::filesystem::current_path() / "gallery" ).string();
    }();

    constexpr uint32_t galleryTick = 7;
    const norvane::Point galleryCenter{ 4, 4 };

    struct GalleryRace
    {
        int race;
        const char * name;
    };

    const GalleryRace galleryRaces[] = { { Race::KNIGHT, "knight" },       { Race::BARBARIAN, "barbarian" },
                                         { Race::SORCERESS, "sorceress" }, { Race::WARLOCK, "warlock" },
                                         { Race::WIZARD, "wizard" },       { Race::NECROMANCER, "necromancer" } };

    // Every building the race can have on the map's edition, the castle instead of the tent.
    uint32_t everyBuilding( const int race, const GameVersion version )
    {
        uint32_t buildings = 0;
        for ( const building_t building : norvane::getBuildingDrawingPriorities( race, version ) ) {
            buildings |= building;
        }
        return buildings & ~static_cast<uint32_t>( BUILD_TENT );
    }

    class TownViewGallery : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            norvane::Display::instance().resize( 640, 480 );
            kit::serveTownContainerPictures();
            // A boat lies at the shipyard of every fully built town.
            kit::WorldBuilder builder( 8, 8 );
            for ( int32_t x = galleryCenter.x - 1; x <= galleryCenter.x + 1; ++x ) {
                builder.ground( ( galleryCenter.y + 2 ) * 8 + x, kit::groundWater );
            }
            builder.object( ( galleryCenter.y + 2 ) * 8 + galleryCenter.x, MP2::OBJ_BOAT );
            builder.build();
        }

        void TearDown() override
        {
            Settings::Get().SetCurrentFileInfo( _savedInfo );
            Game::setDelayClock( {} );
            Game::AnimateDelaysInitialize();
            world.Reset();
        }

        static void setMapVersion( const GameVersion version )
        {
            Maps::FileInfo info = Settings::Get().CurrentFileInfo();
            info.version = static_cast<int32_t>( version );
            Settings::Get().SetCurrentFileInfo( info );
        }

        void keep( const std::string & name, const Castle & town, const CastleDialog::FadeBuilding & fade )
        {
            norvane::Display & display = norvane::Display::instance();
            display.fill( 0 );
            const CastleDialog::CacheBuildings cache( town, { 0, 0 } );
            CastleDialog::RedrawAllBuilding( town, { 0, 0 }, cache, fade, galleryTick );
            _pictures[name] = norvane::Crop( display, 0, 0, kit::townViewWidth, kit::townViewHeight );
        }

        kit::VideoSession _session;
        kit::SheetDataSet _sheets{ kit::datasetTownSheetEntries() };
        const Maps::FileInfo _savedInfo{ Settings::Get().CurrentFileInfo() };
        std::map<std::string, norvane::Image> _pictures;
    };
} // namespace

TEST_F( TownViewGallery, EveryRaceBareAndBuiltAndAHalfFadedBuilding )
{
    const CastleDialog::FadeBuilding noFade;
    for ( const GalleryRace & race : galleryRaces ) {
        setMapVersion( GameVersion::CAIRNHOLT );
        const std::string prefix = std::string( "town_view_" ) + race.name;
        keep( prefix + "_bare.png", Castle( race.race, Color::BLUE, "Bare", galleryCenter, BUILD_TENT ), noFade );
        const Castle built( race.race, Color::BLUE, "Built", galleryCenter, everyBuilding( race.race, GameVersion::CAIRNHOLT ) );
        keep( prefix + ( race.race == Race::NECROMANCER ? "_built_base.png" : "_built.png" ), built, noFade );
    }
    // The shrine stands only on an expansion map.
    setMapVersion( GameVersion::BRANNOCK );
    keep( "town_view_necromancer_built_expansion.png",
          Castle( Race::NECROMANCER, Color::BLUE, "Shrine", galleryCenter, everyBuilding( Race::NECROMANCER, GameVersion::BRANNOCK ) ),
          noFade );
    setMapVersion( GameVersion::CAIRNHOLT );

    // The Knight's cathedral eight steps into its fade, over the rest of a full town.
    uint64_t now = 1000;
    Game::setDelayClock( [&now]() { return now; } );
    Game::AnimateDelaysInitialize();
    CastleDialog::FadeBuilding fade;
    fade.StartFadeBuilding( DWELLING_MONSTER6 );
    for ( int step = 0; step < 8; ++step ) {
        now += 130;
        ASSERT_TRUE( fade.UpdateFadeBuilding() );
    }
    const uint32_t withoutCathedral =
        everyBuilding( Race::KNIGHT, GameVersion::CAIRNHOLT ) & ~static_cast<uint32_t>( DWELLING_MONSTER6 | DWELLING_UPGRADE6 );
    keep( "town_view_half_faded.png", Castle( Race::KNIGHT, Color::BLUE, "Fading", galleryCenter, withoutCathedral ), fade );

    std::filesystem::create_directories( viewGalleryFolder );
    for ( const auto & expected : galleryChecksums() ) {
        const auto picture = _pictures.find( expected.first );
        ASSERT_NE( picture, _pictures.end() ) << expected.first;
        const std::string path = viewGalleryFolder + "/" + expected.first;
        ASSERT_TRUE( norvane::Save( picture->second, path ) ) << path;
        const std::vector<uint8_t> pixels = kit::imageLayer( picture->second );
        EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), expected.second ) << "see " << path;
    }
}
