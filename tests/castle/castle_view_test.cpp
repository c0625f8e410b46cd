// The town view: which sheet pictures each building, the cache of click areas, the
// composition of a town's picture from its built buildings (order, animation frames,
// the pieces that join neighbours, the water, the fade of a building being bought) and
// the fade's steps. A composition is checked against the same layers blitted one after
// the other by hand, so a wrong order, frame, place or alpha shows as differing pixels.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "building_tables.h"
#include "castle.h"
#include "castle_view.h"
#include "color.h"
#include "game_delays.h"
#include "icn.h"
#include "icn_derived.h"
#include "image.h"
#include "image_tool.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_screen.h"
#include "kit_town_sheets.h"
#include "kit_world.h"
#include "maps_fileinfo.h"
#include "mp2.h"
#include "qxd.h"
#include "race.h"
#include "screen.h"
#include "settings.h"
#include "world.h"

namespace {
    // Tiles are numbered row by row, so this is also the step from one row to the next in the
    // indexes below.
    constexpr int viewTownSide = 8;
    // The town's entrance. The shipyard's row, two further down, is row 6 and still inside the 8
    // by 8 map.
    const norvane::Point viewTownCenter{ 4, 4 };
    // The animation index for the compositions. A sheet whose moving frames run from 1 to 5 shows
    // 1 + 7 % 5 = 3, which is why so many layers below have frame 3.
    constexpr uint32_t viewTick = 7;

    // What the shipyard's row holds. Both sea values lay the same water; the last one adds a boat
    // to it.
    enum class ViewShore
    {
        LAND,
        SEA,
        SEA_WITH_BOAT
    };

    // The world around the town: the shipyard row two rows below the entrance is land or water, with a boat or not.
    void buildViewWorld( const ViewShore shore )
    {
        kit::WorldBuilder builder( viewTownSide, viewTownSide );
        if ( shore != ViewShore::LAND ) {
            // Three tiles of water around the column of the entrance: 6 * 8 + 3 to 6 * 8 + 5,
            // which are tiles 51 to 53.
            for ( int32_t x = viewTownCenter.x - 1; x <= viewTownCenter.x + 1; ++x ) {
                builder.ground( ( viewTownCenter.y + 2 ) * viewTownSide + x, kit::groundWater );
            }
        }
        if ( shore == ViewShore::SEA_WITH_BOAT ) {
            // The boat goes on the middle one of the water tiles, 6 * 8 + 4 = 52.
            builder.object( ( viewTownCenter.y + 2 ) * viewTownSide + viewTownCenter.x, MP2::OBJ_BOAT );
        }
        builder.build();
    }

    // One step of a picture painted by hand. A list of them, in painting order, is what a
    // composition of the view is compared with.
    struct ViewLayer
    {
        int sheet;
        uint32_t frame;
        // 255 is a plain blit. Lower values are for the building being faded in and the pieces
        // that fade with it.
        uint8_t alpha{ 255 };
        // Where the sprite goes relative to the view, instead of its own offset.
        std::optional<norvane::Point> at{};
    };

    // The background copied, then the layers blitted in order, clipped to the view.
    norvane::Image layeredView( const int background, const std::vector<ViewLayer> & layers )
    {
        // The background decides the size of the whole picture, so sprites that reach beyond it
        // are cut at its edges.
        const norvane::Sprite & picture = norvane::AGG::GetICN( background, 0 );
        norvane::Image view( picture.width(), picture.height() );
        norvane::Copy( picture, view );
        for ( const ViewLayer & layer : layers ) {
            const norvane::Sprite & sprite = norvane::AGG::GetICN( layer.sheet, layer.frame );
            // Most town sprites carry their place in the view as their own offset. The left parts
            // of the Knight's farm and of the Barbarian captain's quarters have to be told where
            // to go.
            const norvane::Point at = layer.at.value_or( norvane::Point( sprite.x(), sprite.y() ) );
            if ( layer.alpha == 255 ) {
                norvane::Blit( sprite, view, at.x, at.y );
            }
            else {
                norvane::AlphaBlit( sprite, view, at.x, at.y, layer.alpha );
            }
        }
        return view;
    }

    // Where the two pictures differ, for a failure message: the count, and the first pixel with what each shows.
    std::string viewDifferences( const norvane::Image & shown, const norvane::Image & expected )
    {
        // Only the colour layers are compared; the transparency of the pictures plays no part.
        const std::vector<uint8_t> left = kit::imageLayer( shown );
        const std::vector<uint8_t> right = kit::imageLayer( expected );
        // Has to come before the loop, which uses the positions of the left picture to read the
        // right one.
        if ( left.size() != right.size() ) {
            return "sizes differ";
        }
        size_t count = 0;
        // Starts past the last position, so the smallest differing position always replaces it.
        size_t first = left.size();
        for ( size_t i = 0; i < left.size(); ++i ) {
            if ( left[i] != right[i] ) {
                ++count;
                first = std::min( first, i );
            }
        }
        if ( count == 0 ) {
            // An empty text means equal pictures. The tests compare the result with "", so a
            // failure prints the description itself.
            return {};
        }
        // Turns the position back into a place: in a picture 640 wide, position 642 is x 2, y 1.
        const int32_t x = static_cast<int32_t>( first % static_cast<size_t>( shown.width() ) );
        const int32_t y = static_cast<int32_t>( first / static_cast<size_t>( shown.width() ) );
        // The sheet and frame that a pixel came from say more than its colour: a wrong order shows
        // the name of the layer that lies on top.
        const kit::SheetFrame got = kit::DecodedPicture( shown ).at( x, y );
        const kit::SheetFrame want = kit::DecodedPicture( expected ).at( x, y );
        std::ostringstream text;
        text << count << " pixels differ, the first at (" << x << ", " << y << "): shown sheet " << got.sheet << " frame " << got.frame
             << ", expected sheet " << want.sheet << " frame " << want.frame;
        return text.str();
    }

    // A fade advanced until its alpha is reached, on an injected delay clock.
    class ViewFadeClock
    {
    public:
        // The clock function has to be in place before the delays are initialised, so that they
        // count from the injected time and not from the real one.
        ViewFadeClock()
        {
            // The function keeps the address of this object, so the object must stay where it is
            // and live as long as the function is installed.
            Game::setDelayClock( [this]() { return _now; } );
            Game::AnimateDelaysInitialize();
        }
        // A copy would not be the object that the installed function reads, and its destructor
        // would take the clock away from the first one.
        ViewFadeClock( const ViewFadeClock & ) = delete;
        ViewFadeClock & operator=( const ViewFadeClock & ) = delete;

        // Takes the function out before the time it reads is gone, then initialises the delays
        // again so that none of them still counts from the injected time.
        ~ViewFadeClock()
        {
            Game::setDelayClock( {} );
            Game::AnimateDelaysInitialize();
        }

        // Time moves only through this call, so a fade takes no longer or shorter on a slow
        // machine.
        void advance( const uint64_t milliseconds ) { _now += milliseconds; }

        // Each step adds 15, so 120 is reached in 8 steps and 60 in 4. The alpha asked for must be
        // one that the fade passes through: for 100 the loop would end at 105 and the last check
        // would fail. A failed assertion leaves only this function, not the test that called it.
        void fadeTo( CastleDialog::FadeBuilding & fade, const uint32_t building, const uint8_t alpha )
        {
            fade.StartFadeBuilding( building );
            while ( fade.GetAlpha() < alpha ) {
                // The length of the building fade's delay; with less the update would report that
                // nothing moved.
                advance( 130 );
                // Also ends the loop if the fade does not move, as the alpha would then never be
                // reached.
                ASSERT_TRUE( fade.UpdateFadeBuilding() );
            }
            ASSERT_EQ( fade.GetAlpha(), alpha );
        }

    private:
        uint64_t _now{ 1000 };
    };

    // Keeps the display, the town sheets and the file information for one test. The saved
    // information is taken when the fixture is built, before a test can change the map's version,
    // and is written back while the session still exists.
    class TownView : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            // A fixed size, larger than the town view, so that a view painted at an offset can be
            // cut out again.
            norvane::Display::instance().resize( 640, 480 );
            kit::serveTownContainerPictures();
        }

        void TearDown() override
        {
            Settings::Get().SetCurrentFileInfo( _savedInfo );
            world.Reset();
        }

        // Changes a copy of the current file information and hands it back whole, so the other
        // fields stay as they were. 1 stands for the expansion and 0 for the base edition, as the
        // cache test pairs them.
        static void setMapVersion( const int version )
        {
            Maps::FileInfo info = Settings::Get().CurrentFileInfo();
            info.version = version;
            Settings::Get().SetCurrentFileInfo( info );
        }

        // The view of the town painted at the offset, read back from the display.
        static norvane::Image paint( const Castle & town, const norvane::Point & offset, const CastleDialog::FadeBuilding & fade,
                                     const uint32_t animationIndex )
        {
            norvane::Display & display = norvane::Display::instance();
            // Clears what an earlier case painted, which would otherwise show wherever the new
            // view draws nothing.
            display.fill( 0 );
            // The areas in the cache are moved by the offset when it is made, so the cache and the
            // drawing must be given the same one.
            const CastleDialog::CacheBuildings cache( town, offset );
            CastleDialog::RedrawAllBuilding( town, offset, cache, fade, animationIndex );
            // Cut out at the offset, so the result has the view's own coordinates and can be
            // compared with layeredView.
            return norvane::Crop( display, offset.x, offset.y, kit::townViewWidth, kit::townViewHeight );
        }

        kit::VideoSession _session;
        kit::SheetDataSet _sheets{ kit::datasetTownSheetEntries() };
        const Maps::FileInfo _savedInfo{ Settings::Get().CurrentFileInfo() };
    };

    int viewBackground( const int race )
    {
        switch ( race ) {
            case Race::KNIGHT:
                return ICN::TOWNBKG0;
            case Race::BARBARIAN:
                return ICN::TOWNBKG1;
            case Race::SORCERESS:
                return ICN::TOWNBKG2;
            case Race::WARLOCK:
                return ICN::TOWNBKG3;
            case Race::WIZARD:
                return ICN::TOWNBKG4;
            // The Necromancer, as the tests ask only for the six races.
            default:
                return ICN::TOWNBKG5;
        }
    }

    const int viewRaces[] = { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER };
} // namespace

// Asks for each of the 32 building bits in turn and compares the answer with the kit's own table,
// in which a building without a picture has sheet 0. After the loop come single cases written out
// by hand, so that a mistake made in both tables is noticed too.
TEST( TownViewSheets, EveryBuildingHasTheSheetItsRaceLetterAndCodeName )
{
    for ( const int race : viewRaces ) {
        for ( uint32_t bit = 0; bit < 32; ++bit ) {
            // An unsigned 1, because bit 31 does not fit the positive range of a signed int.
            const uint32_t building = 1U << bit;
            int expected = kit::townBuildingSheet( race, building );
            // Two pictures are touched-up copies of their archive sheets.
            if ( expected == ICN::TWNKWEL2 ) {
                expected = norvane::AGG::KNIGHT_CASTLE_WELL;
            }
            else if ( expected == ICN::TWNNCAPT ) {
                expected = norvane::AGG::NECROMANCER_CAPTAIN_RIGHT;
            }
            EXPECT_EQ( Castle::GetICNBuilding( building, race ), expected ) << "race " << race << ", building " << std::hex << building;
        }
        EXPECT_EQ( Castle::GetICNBoat( race ), kit::townBoatSheet( race ) ) << race;
        // The comparison above would also hold if both sides answered 0.
        EXPECT_NE( Castle::GetICNBoat( race ), 0 ) << race;
        // A picture belongs to exactly one building: no bit and two bits together both give 0.
        EXPECT_EQ( Castle::GetICNBuilding( BUILD_NOTHING, race ), 0 );
        EXPECT_EQ( Castle::GetICNBuilding( BUILD_CASTLE | BUILD_TAVERN, race ), 0 );
    }

    // The exceptions, and what no race has.
    EXPECT_EQ( Castle::GetICNBuilding( BUILD_SHRINE, Race::NECROMANCER ), ICN::TWNNTVRN );
    // The sheet TWNNTVRN is used for the shrine, so asking for the tavern itself gives nothing.
    EXPECT_EQ( Castle::GetICNBuilding( BUILD_TAVERN, Race::NECROMANCER ), 0 );
    EXPECT_EQ( Castle::GetICNBuilding( BUILD_SHRINE, Race::KNIGHT ), 0 );
    EXPECT_EQ( Castle::GetICNBuilding( DWELLING_UPGRADE2, Race::WARLOCK ), 0 );
    EXPECT_EQ( Castle::GetICNBuilding( DWELLING_UPGRADE7, Race::WARLOCK ), ICN::TWNWUP5B );
    // None of these is one of the six races, and such a value has to give 0 and not the sheet of
    // some race.
    for ( const int other : { 0, 64, 128, -1 } ) {
        EXPECT_EQ( Castle::GetICNBuilding( BUILD_CASTLE, other ), 0 ) << other;
        EXPECT_EQ( Castle::GetICNBoat( other ), 0 ) << other;
    }
}

TEST_F( TownView, CacheHoldsEveryBuildingOfTheRaceInOrderWithItsAreaMoved )
{
    // Different in x and y, so an area moved by the wrong one of the two is noticed.
    const norvane::Point offset{ 17, 9 };
    // Both editions, because the list of buildings depends on the map's version.
    for ( const int version : { 0, 1 } ) {
        setMapVersion( version );
        for ( const int race : viewRaces ) {
            // Nothing built: the cache holds what the race can have, the tent of a town without a castle among it.
            const Castle town( race, Color::BLUE, "Cache", viewTownCenter, BUILD_TENT );
            const CastleDialog::CacheBuildings cache( town, offset );
            const std::vector<building_t> order =
                norvane::getBuildingDrawingPriorities( race, version == 1 ? GameVersion::BRANNOCK : GameVersion::CAIRNHOLT );
            // Fatal, since the loop below reads both lists by the same index.
            ASSERT_EQ( cache.size(), order.size() ) << race;
            for ( size_t i = 0; i < order.size(); ++i ) {
                EXPECT_EQ( cache[i].id, order[i] ) << race << " entry " << i;
                // The area as the table has it, relative to the view. The cache holds it moved: an
                // area at x 100 would be at 117 with this offset.
                norvane::Rect area = norvane::getCastleBuildingArea( race, order[i] );
                area.x += offset.x;
                area.y += offset.y;
                EXPECT_EQ( cache[i].coord, area ) << race << " entry " << i;
            }
            // The shrine needs both the race and the expansion; with either missing the cache must
            // not offer it.
            const bool hasShrine =
                std::any_of( cache.begin(), cache.end(), []( const CastleDialog::builds_t & entry ) { return entry.id == BUILD_SHRINE; } );
            EXPECT_EQ( hasShrine, race == Race::NECROMANCER && version == 1 ) << race;
            const auto tent =
                std::find_if( cache.begin(), cache.end(), []( const CastleDialog::builds_t & entry ) { return entry.id == BUILD_TENT; } );
            ASSERT_NE( tent, cache.end() ) << race;
            // An area without width could not be clicked.
            EXPECT_GT( tent->coord.width, 0 ) << race;
        }
    }

    // Race 0 has no buildings to list, so the cache is empty even though the castle's bit is set.
    const Castle nowhere( 0, Color::BLUE, "None", viewTownCenter, BUILD_CASTLE );
    EXPECT_TRUE( CastleDialog::CacheBuildings( nowhere, offset ).empty() );
}

// Each case builds its own world and town, runs a fade if it names one, paints the view and
// compares it with the background and the case's layers. The layers are written out by hand and do
// not use the drawing order under test, so a change of that order has to be made here as well.
TEST_F( TownView, PaintsTheBuiltBuildingsInTheRaceOrderWithTheirPieces )
{
    // Animation frames at tick 7: sheets that run 1 to 5 show frame 3, boats frame 8, the Necromancer guild its level's
    // frame plus 3.
    const norvane::Point knightFarm{ norvane::getCastleBuildingArea( Race::KNIGHT, BUILD_WEL2 ).x - 40,
                                     norvane::getCastleBuildingArea( Race::KNIGHT, BUILD_WEL2 ).y };
    // The left part is placed from the quarters' click area: its 20 pixels end where the area
    // begins, and its own offset is then added.
    const norvane::Rect barbarianCaptain = norvane::getCastleBuildingArea( Race::BARBARIAN, BUILD_CAPTAIN );
    // The piece is 20 wide with its own offset (3, 2).
    const norvane::Point barbarianCaptainLeft{ barbarianCaptain.x - 20 + 3, barbarianCaptain.y + 2 };
    // The first layer of each Barbarian case, as the river lies directly on the background.
    const ViewLayer barbarianRiver{ ICN::TWNBEXT1, 3 };

    // One town and the picture expected of it. The shore belongs to it because the water and the
    // boat depend on the map, not on the buildings.
    struct Case
    {
        const char * name;
        int race;
        // The buildings already standing. One that is fading in is named apart and is not among
        // them, except the shipyard, whose fade brings the boat.
        uint32_t buildings;
        ViewShore shore;
        // 0: no fade.
        uint32_t fading;
        // Read only when a building fades; the cases without a fade carry 255 to fill the place.
        uint8_t alpha;
        // In painting order, without the background, which layeredView adds. An empty list thus
        // expects the bare background.
        std::vector<ViewLayer> layers;
    };

    // The Necromancer's guild has 6 frames for each level, so level 3 starts at 2 * 6 = 12 and
    // moves with 12 + 3 = 15, and level 5 has 24 and 27. Pieces that join two neighbours need both
    // of them, and a fading one counts: the piece then has the fade's alpha. With the guild's
    // second level fading beside a built coliseum the piece comes three times, at 60, opaque and
    // at 60 again, so the order around the guild matters.
    const std::vector<Case> cases = {
        { "a town without a castle shows no tent",
          Race::KNIGHT,
          BUILD_TENT | DWELLING_MONSTER1,
          ViewShore::LAND,
          0,
          255,
          { { ICN::TWNKDW_0, 0 }, { ICN::TWNKDW_0, 3 } } },
        { "guild level 1 of the Necromancer",
          Race::NECROMANCER,
          BUILD_MAGEGUILD1,
          ViewShore::LAND,
          0,
          255,
          { { ICN::TWNNMAGE, 0 }, { ICN::TWNNMAGE, 3 } } },
        { "guild level 3 alone, not levels 1 and 2",
          Race::NECROMANCER,
          BUILD_MAGEGUILD1 | BUILD_MAGEGUILD2 | BUILD_MAGEGUILD3,
          ViewShore::LAND,
          0,
          255,
          { { ICN::TWNNMAGE, 12 }, { ICN::TWNNMAGE, 15 } } },
        { "guild level 5 of the Necromancer",
          Race::NECROMANCER,
          BUILD_MAGEGUILD1 | BUILD_MAGEGUILD2 | BUILD_MAGEGUILD3 | BUILD_MAGEGUILD4 | BUILD_MAGEGUILD5,
          ViewShore::LAND,
          0,
          255,
          { { ICN::TWNNMAGE, 24 }, { ICN::TWNNMAGE, 27 } } },
        { "the black tower painted as dwelling 6, under the red tower, and on top",
          Race::WARLOCK,
          BUILD_CASTLE | DWELLING_MONSTER6 | DWELLING_UPGRADE6 | DWELLING_UPGRADE7,
          ViewShore::LAND,
          0,
          255,
          { { ICN::TWNWCSTL, 0 }, { ICN::TWNWCSTL, 3 }, { ICN::TWNWUP5B, 0 }, { ICN::TWNWUP_5, 0 }, { ICN::TWNWUP5B, 0 } } },
        { "the Knight farm's left part without the castle",
          Race::KNIGHT,
          BUILD_TENT | BUILD_WEL2,
          ViewShore::LAND,
          0,
          255,
          { { norvane::AGG::KNIGHT_CASTLE_WELL, 0 }, { kit::townKnightFarmLeftSheet, 0, 255, knightFarm } } },
        { "no left part once the castle stands",
          Race::KNIGHT,
          BUILD_CASTLE | BUILD_WEL2,
          ViewShore::LAND,
          0,
          255,
          { { norvane::AGG::KNIGHT_CASTLE_WELL, 0 }, { ICN::TWNKCSTL, 0 }, { ICN::TWNKCSTL, 3 } } },
        { "the Knight castle animates over its right turret",
          Race::KNIGHT,
          BUILD_CASTLE | BUILD_RIGHTTURRET,
          ViewShore::LAND,
          0,
          255,
          { { ICN::TWNKCSTL, 0 }, { ICN::TWNKRTUR, 0 }, { ICN::TWNKRTUR, 3 }, { ICN::TWNKCSTL, 3 } } },
        { "a coliseum fading in brings the piece to the guild",
          Race::BARBARIAN,
          BUILD_TENT | BUILD_MAGEGUILD1,
          ViewShore::LAND,
          BUILD_SPEC,
          120,
          { barbarianRiver, { ICN::TWNBSPEC, 0, 120 }, { ICN::TWNBMAGE, 0 }, { ICN::TWNBEXT2, 0, 120 } } },
        { "a guild level fading in above a built coliseum",
          Race::BARBARIAN,
          BUILD_TENT | BUILD_SPEC | BUILD_MAGEGUILD1,
          ViewShore::LAND,
          BUILD_MAGEGUILD2,
          60,
          { barbarianRiver,
            { ICN::TWNBSPEC, 0 },
            { ICN::TWNBMAGE, 0 },
            { ICN::TWNBEXT2, 0, 60 },
            { ICN::TWNBEXT2, 0 },
            { ICN::TWNBMAGE, 1, 60 },
            { ICN::TWNBEXT2, 0, 60 } } },
        { "the den and the thieves' guild joined",
          Race::BARBARIAN,
          BUILD_TENT | DWELLING_MONSTER3 | BUILD_THIEVESGUILD,
          ViewShore::LAND,
          0,
          255,
          { barbarianRiver, { ICN::TWNBDW_2, 0 }, { ICN::TWNBTHIE, 0 }, { ICN::TWNBEXT3, 0 } } },
        { "the Barbarian captain's quarters' left part without the castle",
          Race::BARBARIAN,
          BUILD_TENT | BUILD_CAPTAIN,
          ViewShore::LAND,
          0,
          255,
          { barbarianRiver,
            { ICN::TWNBCAPT, 0 },
            { ICN::TWNBCAPT, 3 },
            { kit::townBarbarianCaptainLeftSheet, 0, 255, barbarianCaptainLeft } } },
        { "the Necromancer captain's quarters without the castle have no piece",
          Race::NECROMANCER,
          BUILD_TENT | BUILD_CAPTAIN,
          ViewShore::LAND,
          0,
          255,
          { { norvane::AGG::NECROMANCER_CAPTAIN_RIGHT, 0 } } },
        { "nor while another building fades in",
          Race::NECROMANCER,
          BUILD_TENT | BUILD_CAPTAIN,
          ViewShore::LAND,
          DWELLING_MONSTER1,
          120,
          { { norvane::AGG::NECROMANCER_CAPTAIN_RIGHT, 0 }, { ICN::TWNNDW_0, 0, 120 } } },
        { "a castle fading in joins the captain's quarters",
          Race::NECROMANCER,
          BUILD_TENT | BUILD_CAPTAIN,
          ViewShore::LAND,
          BUILD_CASTLE,
          120,
          { { ICN::TWNNCSTL, 0, 120 },
            { ICN::TWNNCSTL, 3, 120 },
            { norvane::AGG::NECROMANCER_CAPTAIN_RIGHT, 0 },
            { norvane::AGG::NECROMANCER_CAPTAIN_LEFT, 0, 120 } } },
        { "a fade of a building the race does not paint shows nothing but the background",
          Race::NECROMANCER,
          BUILD_TENT | DWELLING_MONSTER1,
          ViewShore::LAND,
          BUILD_TAVERN,
          120,
          {} },
        { "the Wizard's water even with a shipyard",
          Race::WIZARD,
          BUILD_CASTLE | BUILD_SHIPYARD,
          ViewShore::LAND,
          0,
          255,
          { { ICN::TWNZEXT0, 0 },
            { ICN::TWNZEXT0, 3 },
            { ICN::TWNZCSTL, 0 },
            { ICN::TWNZCSTL, 3 },
            { ICN::TWNZDOCK, 0 },
            { ICN::TWNZDOCK, 3 },
            { ICN::TWNZDOCK, 3 } } },
        { "a Knight town by the sea without a shipyard shows the water",
          Race::KNIGHT,
          BUILD_CASTLE,
          ViewShore::SEA,
          0,
          255,
          { { ICN::TWNKEXT0, 0 }, { ICN::TWNKEXT0, 3 }, { ICN::TWNKCSTL, 0 }, { ICN::TWNKCSTL, 3 } } },
        { "with a shipyard it does not",
          Race::KNIGHT,
          BUILD_CASTLE | BUILD_SHIPYARD,
          ViewShore::SEA,
          0,
          255,
          { { ICN::TWNKCSTL, 0 }, { ICN::TWNKCSTL, 3 }, { ICN::TWNKDOCK, 0 }, { ICN::TWNKDOCK, 3 }, { ICN::TWNKDOCK, 3 } } },
        { "a Knight town inland without a shipyard shows no water",
          Race::KNIGHT,
          BUILD_CASTLE,
          ViewShore::LAND,
          0,
          255,
          { { ICN::TWNKCSTL, 0 }, { ICN::TWNKCSTL, 3 } } },
        { "a boat fades in while the shipyard stays",
          Race::KNIGHT,
          BUILD_CASTLE | BUILD_SHIPYARD,
          ViewShore::SEA_WITH_BOAT,
          BUILD_SHIPYARD,
          120,
          { { ICN::TWNKCSTL, 0 },
            { ICN::TWNKCSTL, 3 },
            { ICN::TWNKDOCK, 0 },
            { ICN::TWNKDOCK, 3 },
            { ICN::TWNKBOAT, 0, 120 },
            { ICN::TWNKBOAT, 8, 120 } } },
        { "the crystal garden beside the statue",
          Race::SORCERESS,
          BUILD_TENT | BUILD_STATUE | BUILD_WEL2,
          ViewShore::LAND,
          0,
          255,
          { { ICN::TWNSSTAT, 0 }, { ICN::TWNSWEL2, 0 }, { ICN::TWNSWEL2, 3 }, { ICN::TWNSEXT1, 0 }, { ICN::TWNSEXT1, 3 } } },
        { "the crystal garden alone",
          Race::SORCERESS,
          BUILD_TENT | BUILD_WEL2,
          ViewShore::LAND,
          0,
          255,
          { { ICN::TWNSWEL2, 0 }, { ICN::TWNSWEL2, 3 }, { ICN::TWNSWEL2, 0 }, { ICN::TWNSWEL2, 3 } } },
    };

    const norvane::Point offset{ 0, 0 };
    for ( const Case & test : cases ) {
        // Built before the view is painted, as the drawing looks at the tiles near the town for
        // water and a boat.
        buildViewWorld( test.shore );
        const Castle town( test.race, Color::BLUE, "View", viewTownCenter, test.buildings );
        // A new clock for each case, gone at the end of the round, so no case inherits time or
        // delays from the one before.
        ViewFadeClock clock;
        CastleDialog::FadeBuilding fade;
        // Without this the fade is one that was never started: it is done and names no building.
        if ( test.fading != 0 ) {
            clock.fadeTo( fade, test.fading, test.alpha );
        }
        const norvane::Image shown = paint( town, offset, fade, viewTick );
        // Not fatal, so one wrong composition does not hide the cases after it.
        EXPECT_EQ( viewDifferences( shown, layeredView( viewBackground( test.race ), test.layers ) ), "" ) << test.name;
    }
}

TEST_F( TownView, OnlyTheBarbarianRiverLeavesTheViewArea )
{
    // The display goes on below the view: the river runs 14 pixels past it, the water strip stops at its edge.
    norvane::Display & display = norvane::Display::instance();
    buildViewWorld( ViewShore::SEA );
    // Leaves room above the view as well, where something drawn too high would show.
    const norvane::Point offset{ 0, 30 };
    const CastleDialog::FadeBuilding fade;
    for ( const int race : { Race::BARBARIAN, Race::KNIGHT } ) {
        // Otherwise the river of the Barbarian would still be there when the Knight's view is
        // checked.
        display.fill( 0 );
        const Castle town( race, Color::BLUE, "River", viewTownCenter, BUILD_TENT );
        // Painted without the helper, which would cut away just the part of the display that
        // matters here.
        CastleDialog::RedrawAllBuilding( town, offset, CastleDialog::CacheBuildings( town, offset ), fade, viewTick );
        const kit::DecodedPicture picture( display );
        const norvane::Rect river = picture.bounds( ICN::TWNBEXT1, 3 );
        if ( race == Race::BARBARIAN ) {
            // The river ends at 200 + 70 = 270. The view is 256 high, so 14 rows lie below it.
            EXPECT_EQ( river, norvane::Rect( offset.x + 570, offset.y + 200, 60, 70 ) );
        }
        else {
            // Bounds without width mean that no pixel of the river was found.
            EXPECT_EQ( river.width, 0 );
            // The water strip starts at 236 and is 20 high, so it ends exactly at the view's edge,
            // 256.
            EXPECT_EQ( picture.bounds( ICN::TWNKEXT0, 0 ), norvane::Rect( offset.x, offset.y + 236, kit::townViewWidth, 20 ) );
        }
        // Nothing else lies outside the view.
        for ( int32_t y = 0; y < display.height(); ++y ) {
            for ( int32_t x = 0; x < display.width(); ++x ) {
                // The first column and row belong to the view, the ones at its width and height no
                // longer do.
                const bool inView =
                    x >= offset.x && x < offset.x + kit::townViewWidth && y >= offset.y && y < offset.y + kit::townViewHeight;
                if ( !inView && picture.at( x, y ).found() ) {
                    // For the Knight this allows nothing at all, since his view was just found to
                    // have no river.
                    ASSERT_TRUE( picture.at( x, y ).is( ICN::TWNBEXT1, 3 ) ) << race << " at " << x << ", " << y;
                }
            }
        }
    }
}

// Calls the function that draws a single sprite and checks the whole display, so pixels that are
// missing inside the area and pixels that spill over its edge both count as differences.
TEST_F( TownView, SpritesAreCutToTheAreaAndBlendedWithTheAlpha )
{
    norvane::Display & display = norvane::Display::instance();
    const norvane::Sprite sprite = kit::mapSheetSprite( ICN::TWNKCSTL, 0 );
    // Columns 100 to 159 and rows 50 to 89, so the sprite placed at x 300 has no part in it.
    const norvane::Rect area{ 100, 50, 60, 40 };

    struct Case
    {
        norvane::Point at;
        uint8_t alpha;
    };
    // Over each edge of the area, inside it, beyond it, half transparent and invisible.
    const Case cases[] = { { { 80, 40 }, 255 }, { { 130, 70 }, 255 }, { { 110, 60 }, 128 }, { { 300, 60 }, 255 }, { { 90, 45 }, 0 } };
    for ( const Case & test : cases ) {
        display.fill( 0 );
        // The sprite's place is given in display coordinates, not relative to the area; its own
        // offset is not used.
        CastleDialog::RedrawBuildingSpriteToArea( sprite, test.at.x, test.at.y, area, test.alpha );

        norvane::Image expected( display.width(), display.height() );
        expected.fill( 0 );
        norvane::Image clipped( display.width(), display.height() );
        clipped.fill( 0 );
        // The whole sprite is blended first, without regard to the area, and the next line copies
        // only the area from it. Cutting and blending are thus done in two separate steps, against
        // the one call above.
        norvane::AlphaBlit( sprite, clipped, test.at.x, test.at.y, test.alpha );
        norvane::Copy( clipped, area.x, area.y, expected, area.x, area.y, area.width, area.height );
        EXPECT_EQ( viewDifferences( display, expected ), "" ) << test.at.x << ", " << test.at.y << " alpha " << int{ test.alpha };
    }
}

// Runs a fade from start to end, then stops it, then starts another to see which delay it waits
// for.
TEST( BuildingFade, TakesSeventeenStepsOnTheBuildingFadeSlot )
{
    ViewFadeClock clock;
    CastleDialog::FadeBuilding fade;
    // A fade that was never started counts as done, names no building and does not move.
    EXPECT_TRUE( fade.IsFadeDone() );
    EXPECT_EQ( fade.GetBuild(), 0U );
    EXPECT_FALSE( fade.UpdateFadeBuilding() );

    fade.StartFadeBuilding( BUILD_STATUE );
    EXPECT_EQ( fade.GetAlpha(), 0 );
    EXPECT_EQ( fade.GetBuild(), BUILD_STATUE );

    // Starts with the 0 of the fresh fade, so the list has one entry more than there are steps.
    std::vector<int> alphas{ fade.GetAlpha() };
    // More rounds than the fade needs, so the last ones show that it stays still once it is done.
    for ( int step = 0; step < 30; ++step ) {
        // Before the slot's 130 ms have passed nothing moves.
        clock.advance( 129 );
        EXPECT_FALSE( fade.UpdateFadeBuilding() );
        clock.advance( 1 );
        // Only a step that moved is recorded; after the last one the update reports false even
        // when the time has passed.
        if ( fade.UpdateFadeBuilding() ) {
            alphas.push_back( fade.GetAlpha() );
        }
    }
    std::vector<int> expected;
    // 17 values from 0 to 16 * 15 = 240. With the 255 added below there are 18, and 17 * 15 = 255.
    for ( int alpha = 0; alpha <= 240; alpha += 15 ) {
        expected.push_back( alpha );
    }
    expected.push_back( 255 );
    EXPECT_EQ( alphas, expected );
    EXPECT_EQ( alphas.size(), 18U ) << "17 steps from 0";

    // The building stays until the screen has bought it and stops the fade.
    EXPECT_TRUE( fade.IsFadeDone() );
    // Being done does not clear the building, so a caller can still ask which one to buy and has
    // to stop the fade itself.
    EXPECT_EQ( fade.GetBuild(), BUILD_STATUE );
    fade.StopFadeBuilding();
    EXPECT_EQ( fade.GetBuild(), 0U );
    EXPECT_EQ( fade.GetAlpha(), 255 );

    // It runs on the building fade's slot, not on the hero fade's with the same duration.
    fade.StartFadeBuilding( BUILD_MOAT );
    // Starts the building fade's delay anew, so that it has not passed yet when the other one is
    // made to pass.
    Game::AnimateResetDelay( Game::DELAY_BUILDING_FADE );
    Game::passAnimationDelay( Game::DELAY_TOWN_FADE );
    // With the wrong slot the fade would move here.
    EXPECT_FALSE( fade.UpdateFadeBuilding() );
    Game::passAnimationDelay( Game::DELAY_BUILDING_FADE );
    EXPECT_TRUE( fade.UpdateFadeBuilding() );
    EXPECT_EQ( fade.GetAlpha(), 15 );

    // Stopped half way, the fade is over at once.
    fade.StopFadeBuilding();
    EXPECT_TRUE( fade.IsFadeDone() );
    EXPECT_FALSE( fade.UpdateFadeBuilding() );
}

// The program searches for its own container once per run, so this runs in a process of its own.
TEST( TownViewSheets, TheDataSetToolsContainerServesBothLeftParts )
{
    // Belongs to the parent process and lives on after the child, which leaves through std::exit
    // and so does not destroy its local objects.
    const kit::ChildTempRoot childTempRoot;

    // The block runs in a child process. A failed expectation in there would not reach the parent,
    // so the result is gathered in one flag and passed on as the exit code, 0 when both pictures
    // were served.
    EXPECT_EXIT(
        {
            const kit::IsolatedRoots roots;
            kit::DatasetOptions options;
            options.programContainer = true;
            bool served = kit::makeDataset( roots.first(), options );
            for ( const auto & [sheet, name] :
                  { std::pair<int, const char *>{ kit::townKnightFarmLeftSheet, "knight_castle_left_farm.image" },
                    std::pair<int, const char *>{ kit::townBarbarianCaptainLeftSheet,
                                                  "barbarian_castle_captain_quarter_left_side.image" } } ) {
                norvane::Sprite picture;
                const norvane::Sprite expected = kit::mapSheetSprite( sheet, 0 );
                // Once something has failed the later pictures are not read any more. A picture
                // counts as served when it can be read and its offset and pixels match the
                // sheet's.
                served = served && norvane::qxd::readImage( name, picture ) && picture.x() == expected.x() && picture.y() == expected.y() &&
                         kit::imageLayer( picture ) == kit::imageLayer( expected );
            }
            std::exit( served ? 0 : 1 );
        },
        testing::ExitedWithCode( 0 ), "" );
}
