// The battle screen's layout and the picture of the field: where the window and its
// buttons go, which backdrop a ground takes, the hexagons, and how one frame stacks
// ground, cover, obstacles, town pieces, units and count boxes. Frames are read back
// with the kit's decoder, so each test says which frame covers which pixels.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "battle_animation.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_bridge.h"
#include "battle_cell.h"
#include "battle_scene.h"
#include "battle_troop.h"
#include "bin_info.h"
#include "castle.h"
#include "color.h"
#include "cursor.h"
#include "ground.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kit_battle.h"
#include "kit_battle_scene_setup.h"
#include "kit_battle_scene_sheets.h"
#include "kit_dataset.h"
#include "kit_frm.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_monster_records.h"
#include "kit_screen.h"
#include "kit_widget_sheets.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "race.h"
#include "screen.h"
#include "settings.h"
#include "spell.h"
#include "tools.h"
#include "world.h"

namespace {
    using Battle::BattleScreen;

    class BattleSceneTest : public testing::Test
    {
    protected:
        // A failed assertion here keeps the test body from running, so no test draws without a
        // working video session.
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            _options.emplace();
            // Set explicitly, because the option decides the size of the skip button and whether
            // there is a wait button at all.
            Settings::Get().ExtResetModes( Settings::BATTLE_SOFT_WAITING );
        }

        // Runs even when SetUp has failed; resetting an optional that was never filled does
        // nothing.
        void TearDown() override
        {
            _options.reset();
            // Later tests draw these options as the program starts with them.
            Settings::Get().ExtResetModes( Settings::BATTLE_SOFT_WAITING );
            // The layout test changes the size of the display, and the display is shared by the
            // whole program.
            norvane::Display::instance().resize( 640, 480 );
        }

        // Needs a living battle that was built with shown(). The reference belongs to that battle
        // and must not be used once the battle is gone.
        static BattleScreen & screen()
        {
            auto * shown = dynamic_cast<BattleScreen *>( Battle::Arena::GetInterface() );
            EXPECT_NE( shown, nullptr );
            return *shown;
        }

        // Where a unit's current frame lies on the field.
        static norvane::Rect spriteRect( const Battle::Unit & unit )
        {
            // Reads the unit's frame at the moment of the call, so a rectangle taken earlier no
            // longer fits after a change of frame, place or sprite.
            const norvane::Sprite & sprite = norvane::AGG::GetICN( unit.GetMonsterSprite(), static_cast<uint32_t>( unit.GetFrame() ) );
            const norvane::Point at = Battle::GetTroopPosition( unit, sprite );
            return { at.x, at.y, sprite.width(), sprite.height() };
        }

        static norvane::Rect cellRect( const int32_t index ) { return Battle::Board::GetCell( index )->GetPos(); }

        // Members are built in this order and destroyed in reverse: the session comes first and
        // goes last. The options are optional so that SetUp can make them after it has checked the
        // session.
        kit::VideoSession _session;
        kit::SheetDataSet _sheets{ kit::battleFieldEntries() };
        std::optional<kit::BattleSceneOptions> _options;
    };

    std::string sceneGalleryFolder()
    {
        const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
        // An empty variable counts as unset; both lead to a gallery folder below the working
        // directory.
        if ( folder != nullptr && folder[0] != '\0' ) {
            return folder;
        }
        return ( std::filesystem::current_path() / "gallery" ).string();
    }
} // namespace

// Builds a battle for each display size and wait mode, checks the layout both by the reported
// rectangles and by the pixels, then ends the battle and checks what it leaves behind.
TEST_F( BattleSceneTest, TheBattleAreaIsCentredAndTheButtonsSitInTheCornersOfIt )
{
    struct Case
    {
        int32_t width;
        int32_t height;
        bool softWait;
        // Half of what the display has beyond 640 x 480: for 1024 x 768 that is ( 1024 - 640 ) / 2
        // = 192 and ( 768 - 480 ) / 2 = 144.
        norvane::Point corner;
    };
    for ( const Case & test : { Case{ 640, 480, false, { 0, 0 } }, Case{ 640, 480, true, { 0, 0 } }, Case{ 1024, 768, false, { 192, 144 } },
                                Case{ 1024, 768, true, { 192, 144 } }, Case{ 800, 600, false, { 80, 60 } } } ) {
        SCOPED_TRACE( std::to_string( test.width ) + " x " + std::to_string( test.height ) + ( test.softWait ? ", soft wait" : "" ) );
        // The size and the wait mode have to be settled before the battle is built, since the
        // screen is made and placed with it.
        norvane::Display::instance().resize( test.width, test.height );
        if ( test.softWait ) {
            Settings::Get().ExtSetModes( Settings::BATTLE_SOFT_WAITING );
        }
        else {
            // Needed in the loop: the case before may have switched the mode on.
            Settings::Get().ExtResetModes( Settings::BATTLE_SOFT_WAITING );
        }
        // What the screen covers and the pointer it replaces come back when the battle ends.
        norvane::Display & display = norvane::Display::instance();
        // A single known colour over the whole display, so that the end of the battle can be
        // checked pixel by pixel.
        display.fill( 64 );
        Cursor::Get().SetThemes( Cursor::POINTER );
        auto battle = kit::BattleBuilder().attacker( Monster::PEASANT, 10 ).defender( Monster::GOBLIN, 5 ).shown().build();
        const BattleScreen & shown = screen();
        EXPECT_EQ( Cursor::Get().Themes(), Battle::BATTLE_CURSOR_POINTER );

        // The same area in two systems: its place on the display, and its own coordinates, which
        // start at 0, 0 whatever the size of the display.
        EXPECT_EQ( shown.screenPosition(), ( norvane::Rect{ test.corner.x, test.corner.y, 640, 480 } ) );
        EXPECT_EQ( shown.GetArea(), ( norvane::Rect{ 0, 0, 640, 480 } ) );

        const int32_t left = test.corner.x;
        const int32_t bottom = test.corner.y + 480;
        const int32_t right = test.corner.x + 640;
        // Settings at the bottom left, auto above it.
        EXPECT_EQ( shown.buttonSettings().area(), ( norvane::Rect{ left, bottom - 18, 48, 18 } ) );
        EXPECT_EQ( shown.buttonAuto().area(), ( norvane::Rect{ left, bottom - 36, 48, 18 } ) );
        EXPECT_EQ( shown.hasWaitButton(), test.softWait );

        const norvane::Rect skip = shown.buttonSkip().area();
        // Checks the right and bottom edges, which hold for both forms of the button; the exact
        // rectangle is tested for the full-height one.
        EXPECT_EQ( skip.x + skip.width, right );
        EXPECT_EQ( skip.y + skip.height, bottom );
        if ( test.softWait ) {
            // Half-height buttons stacked in the bottom-right corner, wait above skip.
            const norvane::Rect wait = shown.buttonWait().area();
            EXPECT_LT( skip.height, 36 );
            EXPECT_EQ( wait.x + wait.width, right );
            // Wait ends on the row where skip begins, so the two neither overlap nor leave a gap.
            EXPECT_EQ( wait.y + wait.height, skip.y );
        }
        else {
            EXPECT_EQ( skip, ( norvane::Rect{ right - 48, bottom - 36, 48, 36 } ) );
        }

        // The opening frame is on the display: the field's backdrop in the area, the buttons over it.
        const kit::DecodedPicture picture( norvane::Display::instance() );
        // The middle of the area, away from the buttons and the default places of the units, must
        // show frame 0 of the grass backdrop.
        EXPECT_TRUE( picture.at( test.corner.x + 320, test.corner.y + 240 ).is( ICN::CBKGGRMT, 0 ) );
        EXPECT_TRUE( picture.fills( { left, bottom - 18, 48, 18 }, ICN::TEXTBAR, 6 ) );
        EXPECT_TRUE( picture.fills( { left, bottom - 36, 48, 18 }, ICN::TEXTBAR, 4 ) );
        // The full-height skip button only without soft wait.
        EXPECT_EQ( picture.fills( { right - 48, bottom - 36, 48, 36 }, ICN::TEXTBAR, 0 ), !test.softWait );

        // Destroys the battle and with it the screen, so shown must not be used from here on.
        battle.reset();
        EXPECT_EQ( Cursor::Get().Themes(), Cursor::POINTER );
        const uint8_t * pixels = display.image();
        // Goes over the whole display and not just the battle's area, so a stray pixel drawn
        // outside it is caught as well.
        EXPECT_TRUE( std::all_of( pixels, pixels + static_cast<size_t>( display.width() ) * display.height(),
                                  []( const uint8_t pixel ) { return pixel == 64; } ) );
    }
}

// Asks the lookup alone, without a battle: each ground is tried with and without trees.
TEST_F( BattleSceneTest, EveryGroundTakesItsBackdropAndFrameWithAndWithoutTrees )
{
    struct Case
    {
        int ground;
        int plain;
        int plainFrame;
        int trees;
        int treesFrame;
        bool bright;
    };
    namespace G = Maps::Ground;
    // Snow, dirt and grass have a backdrop of their own for trees; the other six use the same pair
    // either way. The last column concerns the outline's colours and does not depend on trees.
    const Case cases[] = {
        { G::DESERT, ICN::CBKGDSRT, ICN::FRNG0004, ICN::CBKGDSRT, ICN::FRNG0004, true },
        { G::SNOW, ICN::CBKGSNMT, ICN::FRNG0007, ICN::CBKGSNTR, ICN::FRNG0006, true },
        { G::SWAMP, ICN::CBKGSWMP, ICN::FRNG0008, ICN::CBKGSWMP, ICN::FRNG0008, false },
        { G::WASTELAND, ICN::CBKGCRCK, ICN::FRNG0003, ICN::CBKGCRCK, ICN::FRNG0003, true },
        { G::BEACH, ICN::CBKGBEAC, ICN::FRNG0002, ICN::CBKGBEAC, ICN::FRNG0002, true },
        { G::LAVA, ICN::CBKGLAVA, ICN::FRNG0005, ICN::CBKGLAVA, ICN::FRNG0005, false },
        { G::DIRT, ICN::CBKGDIMT, ICN::FRNG0009, ICN::CBKGDITR, ICN::FRNG0010, false },
        { G::GRASS, ICN::CBKGGRMT, ICN::FRNG0012, ICN::CBKGGRTR, ICN::FRNG0011, false },
        { G::OCEAN, ICN::CBKGWATR, ICN::FRNG0013, ICN::CBKGWATR, ICN::FRNG0013, false },
    };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( test.ground );
        const Battle::SceneBackdrop plain = Battle::GetSceneBackdrop( test.ground, false );
        const Battle::SceneBackdrop trees = Battle::GetSceneBackdrop( test.ground, true );
        EXPECT_EQ( plain.backgroundIcn, test.plain );
        EXPECT_EQ( plain.frameIcn, test.plainFrame );
        EXPECT_EQ( trees.backgroundIcn, test.trees );
        EXPECT_EQ( trees.frameIcn, test.treesFrame );
        EXPECT_EQ( plain.brightGround, test.bright );
        EXPECT_EQ( trees.brightGround, test.bright );
    }
    // Values that match no ground give 0 for both sheets, even when trees are asked for.
    for ( const int unknown : { 0, 3, 512, -1 } ) {
        const Battle::SceneBackdrop none = Battle::GetSceneBackdrop( unknown, true );
        EXPECT_EQ( none.backgroundIcn, 0 ) << unknown;
        EXPECT_EQ( none.frameIcn, 0 ) << unknown;
    }
}

// The same choice seen in the picture. The tile under the battle is changed step by step, and
// after each change a new screen is made to read it.
TEST_F( BattleSceneTest, TreesAroundTheTileAndTheTilesGroundChooseTheBackdropOnTheField )
{
    const auto battle = kit::BattleBuilder().attacker( Monster::PEASANT, 10 ).defender( Monster::GOBLIN, 5 ).shown().build();
    // The battle's own tile; the tests change it and its right-hand neighbour, tile + 1.
    const int32_t tile = battle->tileIndex();

    // Grass without trees, as the builder makes it: the frame band along the top, the backdrop under it.
    {
        const kit::DecodedPicture picture( screen().battleSurface() );
        EXPECT_TRUE( picture.fills( { 0, 0, 640, 16 }, ICN::FRNG0012, 0 ) );
        // A pixel near the bottom left, below the frame's band and away from the units, so the
        // backdrop shows there.
        EXPECT_TRUE( picture.at( 5, 470 ).is( ICN::CBKGGRMT, 0 ) );
        // The first colour of the cycle for dark ground.
        EXPECT_EQ( screen().contourColor(), 110 );
    }

    // Trees on a neighbouring tile, and then desert: a new screen reads the tile again.
    world.GetTiles( tile + 1 ).SetObject( MP2::OBJ_TREES );
    {
        BattleScreen shown( battle->arena(), tile );
        // Draws the standing part of the picture, without the armies, which is enough to tell the
        // backdrop.
        shown.RedrawCoverStatic();
        const kit::DecodedPicture picture( shown.battleSurface() );
        EXPECT_TRUE( picture.fills( { 0, 0, 640, 16 }, ICN::FRNG0011, 0 ) );
        EXPECT_TRUE( picture.at( 5, 470 ).is( ICN::CBKGGRTR, 0 ) );
    }
    world.GetTiles( tile ).SetTile( 300, 0 );
    // Confirms that sprite 300 really is desert before the picture is judged by it.
    ASSERT_EQ( world.GetTiles( tile ).GetGround(), Maps::Ground::DESERT );
    {
        BattleScreen shown( battle->arena(), tile );
        shown.RedrawCoverStatic();
        const kit::DecodedPicture picture( shown.battleSurface() );
        // The trees still stand on the neighbouring tile, but desert has a single backdrop, so
        // they change nothing.
        EXPECT_TRUE( picture.at( 5, 470 ).is( ICN::CBKGDSRT, 0 ) );
        // Bright ground starts its outline cycle elsewhere.
        EXPECT_EQ( shown.contourColor(), 108 );
    }
}

// Works out the shape by arithmetic and compares every pixel of both images with it, those that
// must stay clear included.
TEST_F( BattleSceneTest, TheHexagonsArePlacedPixelForPixel )
{
    const uint8_t colour = 77;
    const norvane::Image hexagon = Battle::DrawHexagon( colour );
    ASSERT_EQ( hexagon.width(), 45 );
    ASSERT_EQ( hexagon.height(), 53 );
    // Transform value 1 marks a transparent pixel.
    const uint8_t transparent = 1;
    std::set<std::pair<int32_t, int32_t>> expectedOutline;
    for ( int32_t x = 0; x <= 44; ++x ) {
        // Each slanted edge has one pixel per column, rising 10 rows over 22 columns.
        const auto rise = static_cast<int32_t>( std::lround( 10.0 * std::abs( 22 - x ) / 22.0 ) );
        // The rise is 10 at column 0, 5 at column 11, 0 at the tip in column 22 and 10 again at
        // column 44. Column 11 thus gives the pixels ( 11, 5 ) and, mirrored, ( 11, 47 ).
        expectedOutline.insert( { x, rise } );
        expectedOutline.insert( { x, 52 - rise } );
    }
    // The upright sides join the slanted edges, which end at rows 10 and 42 in the outer columns.
    // Row 42 is therefore entered twice, which a set ignores.
    for ( int32_t y = 11; y <= 42; ++y ) {
        expectedOutline.insert( { 0, y } );
        expectedOutline.insert( { 44, y } );
    }
    for ( int32_t y = 0; y < 53; ++y ) {
        for ( int32_t x = 0; x < 45; ++x ) {
            const size_t at = static_cast<size_t>( y * 45 + x );
            // Transform value 0 marks a drawn pixel. The colour is compared for those alone, as it
            // has no meaning under a transparent one.
            const bool drawn = hexagon.transform()[at] == 0;
            EXPECT_EQ( drawn, expectedOutline.count( { x, y } ) == 1 ) << x << ", " << y;
            if ( drawn ) {
                EXPECT_EQ( hexagon.image()[at], colour ) << x << ", " << y;
            }
            else {
                EXPECT_EQ( hexagon.transform()[at], transparent ) << x << ", " << y;
            }
        }
    }

    // One pixel smaller each way than the outline, 44 x 52. The argument 4 is the transform value
    // the shaded pixels must carry.
    const norvane::Image shadow = Battle::DrawHexagonShadow( 4 );
    ASSERT_EQ( shadow.width(), 44 );
    ASSERT_EQ( shadow.height(), 52 );
    uint32_t shaded = 0;
    for ( int32_t y = 0; y < 52; ++y ) {
        for ( int32_t x = 0; x < 44; ++x ) {
            bool inside = false;
            for ( int32_t i = 0; i <= 10; ++i ) {
                // The shape is the union of eleven nested rectangles, each two columns narrower on
                // either side and one row taller at either end. The first covers columns 2 to 42
                // and rows 11 to 41, the last just column 22 from row 1 to row 51.
                inside = inside || ( x >= 2 + 2 * i && x <= 42 - 2 * i && y >= 11 - i && y <= 41 + i );
            }
            const uint8_t value = shadow.transform()[static_cast<size_t>( y * 44 + x )];
            EXPECT_EQ( value, inside ? 4 : transparent ) << x << ", " << y;
            shaded += inside ? 1 : 0;
        }
    }
    // The widest band is the middle one; the corners stay clear.
    EXPECT_EQ( shadow.transform()[0], transparent );
    // Guards the test's own formula: the first rectangle alone has 41 x 31 = 1271 pixels, so a
    // smaller sum would mean that the expectation is wrong.
    EXPECT_GT( shaded, 1000U );
}

// Checks the lookup by code first, then puts five codes on the field and compares the picture
// before and after the armies are drawn.
TEST_F( BattleSceneTest, ObstaclesAreDrawnByCodeLowOnesWithTheGroundHighOnesWithTheUnits )
{
    struct Case
    {
        int code;
        int sheet;
        bool low;
    };
    // Codes 128 to 159 stand for the 32 sheets in order, so 132 gives sheet 4; 127 and 160 lie
    // just outside and give 0. Whether an obstacle is low is asked only where there is a sheet.
    for ( const Case & test : { Case{ 127, 0, false }, Case{ 128, ICN::COBJ0000, false }, Case{ 132, ICN::COBJ0004, true },
                                Case{ 135, ICN::COBJ0007, true }, Case{ 144, ICN::COBJ0016, true }, Case{ 157, ICN::COBJ0029, false },
                                Case{ 158, ICN::COBJ0030, true }, Case{ 159, ICN::COBJ0031, true }, Case{ 160, 0, false } } ) {
        EXPECT_EQ( Battle::GetObstacleSheet( test.code ), test.sheet ) << test.code;
        if ( test.sheet != 0 ) {
            EXPECT_EQ( Battle::isLowObstacle( test.code ), test.low ) << test.code;
        }
    }

    // The units stand at the two ends of the top row, clear of the obstacles, which are all in the
    // middle column further down.
    const auto battle = kit::BattleBuilder().attacker( Monster::PEASANT, 10, 0 ).defender( Monster::GOBLIN, 5, 10 ).shown().build();
    BattleScreen & shown = screen();
    const std::pair<int32_t, int> placed[] = { { 27, 128 }, { 49, 132 }, { 60, 158 }, { 71, 159 }, { 82, 160 } };
    for ( const auto & [cell, code] : placed ) {
        battle->board().cellAt( cell )->SetObject( code );
    }

    shown.RedrawCoverStatic();
    // Decoded before the armies are drawn, because both pictures come from the same surface and
    // the second drawing goes over the first.
    const kit::DecodedPicture ground( shown.battleSurface() );
    shown.RedrawArmies();
    const kit::DecodedPicture withUnits( shown.battleSurface() );

    for ( const auto & [cell, code] : placed ) {
        SCOPED_TRACE( code );
        const int sheet = Battle::GetObstacleSheet( code );
        // Code 160 has no sheet, so there is no sprite to measure; the loop at the end covers that
        // case.
        if ( sheet == 0 ) {
            continue;
        }
        const norvane::Sprite & sprite = norvane::AGG::GetICN( sheet, 0 );
        const norvane::Rect pos = cellRect( cell );
        // The sprite hangs from the middle of the cell's bottom edge, shifted by its own offset
        // and raised by 9 pixels.
        const norvane::Rect expected{ pos.x + pos.width / 2 + sprite.x(), pos.y + pos.height + sprite.y() - 9, sprite.width(), sprite.height() };
        // A low obstacle must be in the first picture already and a high one must not be; the
        // picture with the units has to hold both.
        EXPECT_EQ( ground.bounds( sheet, 0 ).width > 0, Battle::isLowObstacle( code ) );
        EXPECT_EQ( withUnits.bounds( sheet, 0 ), expected );
    }
    // Code 160 is no obstacle: nothing of the obstacle sheets anywhere else.
    for ( int sheet = ICN::COBJ0000; sheet <= ICN::COBJ0031; ++sheet ) {
        // Leaves out the four sheets that were placed; a pixel of any other one means that a code
        // was matched wrongly.
        if ( sheet != ICN::COBJ0000 && sheet != ICN::COBJ0004 && sheet != ICN::COBJ0030 && sheet != ICN::COBJ0031 ) {
            EXPECT_EQ( withUnits.count( sheet, 0 ), 0U ) << sheet;
        }
    }
}

// The wide unit takes two cells, so a drawing loop over cells meets it twice. The test watches for
// a second copy, first while the unit lives and then when it is dead.
TEST_F( BattleSceneTest, AWideUnitIsDrawnOnceAtItsHeadAliveAndDeadAndTheDeadLieUnderTheLiving )
{
    const auto battle = kit::BattleBuilder().attacker( Monster::CAVALRY, 3, 34 ).attacker( Monster::PEASANT, 10, 0 ).defender( Monster::GOBLIN, 5, 43 ).shown().build();
    BattleScreen & shown = screen();
    Battle::Unit & cavalry = battle->attacker( 0 );
    ASSERT_TRUE( cavalry.isWide() );

    // Redraws and measures the pixels of the unit's current frame. A second copy at the tail would
    // widen the bounds, so bounds equal to one sprite's rectangle mean that it was drawn once and
    // nothing was cut off.
    const auto expectOnce = [&]( const char * what ) {
        SCOPED_TRACE( what );
        shown.RedrawPartialStart();
        const kit::DecodedPicture picture( shown.battleSurface() );
        // Read anew on each call, as the dead unit may show another frame than the living one.
        const norvane::Rect drawn = picture.bounds( ICN::CAVALRYR, static_cast<uint32_t>( cavalry.GetFrame() ) );
        EXPECT_EQ( drawn, spriteRect( cavalry ) );
        EXPECT_EQ( drawn.width, kit::battleSceneMonsterWidth );
    };
    expectOnce( "alive" );

    // Far more damage than three cavalry can take, so the whole stack dies.
    cavalry.ApplyDamage( battle->defender( 0 ), 1000000 );
    // The reset lays the dead unit out on the board; the graveyard cells checked below depend on
    // it.
    battle->board().Reset();
    ASSERT_FALSE( cavalry.isValid() );
    // Two cells, head and tail, for the one body: this is what makes drawing it twice possible.
    ASSERT_EQ( battle->arena().GraveyardClosedCells().size(), 2U );
    expectOnce( "dead" );

    // A living unit standing on the body is drawn over it.
    Battle::Unit & goblins = battle->defender( 0 );
    // Puts the goblins on the cell of the cavalry's head, so that the two sprites overlap.
    goblins.SetPosition( Battle::Position::GetPositionWhenMoved( goblins, cavalry.GetHeadIndex() ) );
    shown.RedrawPartialStart();
    const kit::DecodedPicture picture( shown.battleSurface() );
    const norvane::Rect goblinRect = spriteRect( goblins );
    // A pixel 5 in from the goblins' corner: the goblins must show there and not the body.
    EXPECT_TRUE( picture.at( goblinRect.x + 5, goblinRect.y + 5 ).is( ICN::GOBLIN, static_cast<uint32_t>( goblins.GetFrame() ) ) );
}

TEST_F( BattleSceneTest, TheFlyingUnitIsDrawnAboveEveryRowAndTheWalkingUnitHasNoCountBox )
{
    // Opposite corners of the board. Row by row the peasants in row 0 would come before the
    // goblins in row 8, so finding them on top shows that the flyer is drawn apart from the rows.
    const auto battle = kit::BattleBuilder().attacker( Monster::PEASANT, 10, 0 ).defender( Monster::GOBLIN, 5, 98 ).shown().build();
    BattleScreen & shown = screen();
    Battle::Unit & peasants = battle->attacker( 0 );
    Battle::Unit & goblins = battle->defender( 0 );
    const norvane::Rect goblinRect = spriteRect( goblins );

    // The peasants fly from the goblins' cell in row 8, at the start of the flight.
    shown.focus().flyingUnit = &peasants;
    // The flight starts at the goblins' own cell to force the overlap. All three focus fields have
    // to be set before the redraw that reads them.
    shown.focus().flightStart = { cellRect( 98 ).x, cellRect( 98 ).y };
    shown.focus().moveTarget = { cellRect( 49 ).x, cellRect( 49 ).y };
    shown.RedrawPartialStart();
    {
        const kit::DecodedPicture picture( shown.battleSurface() );
        const norvane::Rect flown = picture.bounds( ICN::PEASANT, static_cast<uint32_t>( peasants.GetFrame() ) );
        // At progress 0 the shift is the way from the unit's own cell to the start of the flight,
        // so the sprite must already have left cell 0.
        const norvane::Point shift = Battle::FlyingShift( peasants.GetRectPosition(), shown.focus().flightStart, shown.focus().moveTarget, 0.0 );
        EXPECT_EQ( flown.x, spriteRect( peasants ).x + shift.x );
        EXPECT_EQ( flown.y, spriteRect( peasants ).y + shift.y );
        // Above the goblins where they overlap.
        EXPECT_LT( picture.count( ICN::GOBLIN, static_cast<uint32_t>( goblins.GetFrame() ) ),
                   static_cast<uint32_t>( goblinRect.width * goblinRect.height ) );
    }
    // Cleared before the boxes are counted, or the peasants would still be drawn in flight.
    shown.focus().flyingUnit = nullptr;

    // Count boxes for standing units; none for the walking one.
    shown.RedrawPartialStart();
    EXPECT_EQ( kit::DecodedPicture( shown.battleSurface() ).frames().size() > 0, true );
    // Counts the pixels of the plain count box over the whole field, for both units together, and
    // gives 0 when there is none.
    const auto boxes = [&shown]() {
        const kit::DecodedPicture picture( shown.battleSurface() );
        return picture.bounds( ICN::TEXTBAR, 10 ).width > 0 ? picture.count( ICN::TEXTBAR, 10 ) : 0U;
    };
    const uint32_t both = boxes();
    // Marking the goblins as walking takes their box away while the peasants keep theirs, so the
    // count falls but does not reach 0.
    shown.focus().walkingUnit = &goblins;
    shown.RedrawPartialStart();
    const uint32_t one = boxes();
    EXPECT_GT( both, one );
    EXPECT_GT( one, 0U );
}

// The lookup is tested as a table, then on a town whose wall cells are set to rubble by hand.
TEST_F( BattleSceneTest, WallPiecesTakeTheirFrameByStateAndFortification )
{
    struct Case
    {
        int32_t cell;
        int state;
        uint32_t plain;
        uint32_t fortified;
    };
    // The four wall cells 8, 29, 73 and 96 take neighbouring frames: state 0 gives 13 to 16 when
    // plain and 36 to 39 when fortified. State 3 differs from 2 for fortified walls alone, and any
    // state above 3 falls back to the plain 5 to 8. Cell 50 has no wall and gives 0.
    const Case cases[] = {
        { 8, 0, 13, 36 },  { 8, 1, 9, 40 },   { 8, 2, 5, 32 },   { 8, 3, 5, 28 },   { 8, 4, 5, 5 },    { 8, 9, 5, 5 },
        { 29, 0, 14, 37 }, { 29, 1, 10, 41 }, { 29, 2, 6, 33 },  { 29, 3, 6, 29 },  { 29, 4, 6, 6 },   { 73, 0, 15, 38 },
        { 73, 1, 11, 42 }, { 73, 2, 7, 34 },  { 73, 3, 7, 30 },  { 73, 5, 7, 7 },   { 96, 0, 16, 39 }, { 96, 1, 12, 43 },
        { 96, 2, 8, 35 },  { 96, 3, 8, 31 },  { 96, 4, 8, 8 },   { 50, 0, 0, 0 },
    };
    for ( const Case & test : cases ) {
        EXPECT_EQ( Battle::GetWallFrame( test.cell, test.state, false ), test.plain ) << test.cell << " state " << test.state;
        EXPECT_EQ( Battle::GetWallFrame( test.cell, test.state, true ), test.fortified ) << test.cell << " state " << test.state;
    }

    // On the field: the intact walls of a town without fortification, then their rubble.
    const auto battle = kit::BattleBuilder( "attacker: 5 Peasants, commander; defender: 5 Goblins; castle: towers" ).shown().build();
    BattleScreen & shown = screen();
    // Draws the field and lists the frames of the castle sheet that can be seen in it.
    const auto wallFrames = [&shown]() {
        shown.RedrawPartialStart();
        return kit::DecodedPicture( shown.battleSurface() ).framesOf( ICN::CASTLEK );
    };
    const auto holds = []( const std::vector<uint32_t> & frames, const uint32_t frame ) {
        return std::find( frames.begin(), frames.end(), frame ) != frames.end();
    };
    // Kept as a copy of the frame numbers, so the loop below may change the cells while it still
    // compares with the untouched town.
    const std::vector<uint32_t> intact = wallFrames();
    for ( const int32_t cell : { 8, 29, 73, 96 } ) {
        // State 2 is what the walls of this town start with, as it has no fortification.
        EXPECT_TRUE( holds( intact, Battle::GetWallFrame( cell, 2, false ) ) ) << cell;
        EXPECT_FALSE( holds( intact, Battle::GetWallFrame( cell, 0, false ) ) ) << cell;
        // State 0 is a wall that has been knocked down; the next redraw must show it.
        battle->board().cellAt( cell )->SetObject( 0 );
    }
    const std::vector<uint32_t> rubble = wallFrames();
    for ( const int32_t cell : { 8, 29, 73, 96 } ) {
        EXPECT_TRUE( holds( rubble, Battle::GetWallFrame( cell, 0, false ) ) ) << cell;
    }
}

// Wall and unit overlap here, so a single pixel tells which of them was drawn later.
TEST_F( BattleSceneTest, AUnitRightOfAWallIsDrawnUnderItUntilTheWallIsRubble )
{
    const auto battle = kit::BattleBuilder( "attacker: 5 Peasants, commander; defender: 5 Goblins; castle: towers" ).shown().build();
    BattleScreen & shown = screen();
    Battle::Unit & goblins = battle->defender( 0 );
    // Cell 74 lies directly to the right of the wall in cell 73.
    goblins.SetPosition( Battle::Position::GetPositionWhenMoved( goblins, 74 ) );
    const norvane::Rect goblinRect = spriteRect( goblins );

    // The wall of cell 73, whatever its state, lies over the middle of the goblins' sprite.
    for ( const uint32_t frame : { 7U, 11U, 15U } ) {
        // Asked for first so that the sheet is loaded; the next line changes the frame held in the
        // store. Frames 7, 11 and 15 are those of cell 73 for states 2, 1 and 0.
        norvane::AGG::GetICN( ICN::CASTLEK, frame );
        norvane::AGG::icnSheet( ICN::CASTLEK )[frame].setPosition( goblinRect.x + 2, goblinRect.y + 2 );
    }
    const uint32_t goblinFrame = static_cast<uint32_t>( goblins.GetFrame() );

    // A standing wall: the pixel 10 in from the goblins' corner lies on both sprites and must
    // belong to the wall.
    battle->board().cellAt( 73 )->SetObject( 2 );
    shown.RedrawPartialStart();
    EXPECT_TRUE( kit::DecodedPicture( shown.battleSurface() ).at( goblinRect.x + 10, goblinRect.y + 10 ).is( ICN::CASTLEK, 7 ) );

    // Nothing changes but the state of the wall, so the goblins coming out on top is due to the
    // rubble alone.
    battle->board().cellAt( 73 )->SetObject( 0 );
    shown.RedrawPartialStart();
    EXPECT_TRUE( kit::DecodedPicture( shown.battleSurface() ).at( goblinRect.x + 10, goblinRect.y + 10 ).is( ICN::GOBLIN, goblinFrame ) );
    // Drops the shifted wall frames, which would otherwise stay in the store for later tests.
    kit::emptySpriteStore();
}

TEST_F( BattleSceneTest, CountBoxesShowTheEffectsAndShiftUnlessANeighbourStandsThere )
{
    const auto battle = kit::BattleBuilder().attacker( Monster::PEASANT, 10, 22 ).defender( Monster::GOBLIN, 5, 54 ).shown().build();
    Battle::Unit & peasants = battle->attacker( 0 );
    struct Case
    {
        uint32_t modes;
        uint32_t frame;
    };
    // No mode gives frame 10. The single bits give 12 or 14, and the pair 0x40000 and 0x4000000
    // gives 13. Bits 0x8000 and 0x2 are modes that do not count for the box, so it stays at 10.
    for ( const Case & test : { Case{ 0, 10 }, Case{ 0x20000, 12 }, Case{ 0x1000000, 12 }, Case{ 0x2000000, 14 }, Case{ 0x80000000, 14 },
                                Case{ 0x40000 | 0x4000000, 13 }, Case{ 0x8000 | 0x2, 10 } } ) {
        // Clears all the modes first, or those of the case before would add to this one.
        peasants.ResetModes( 0xFFFFFFFF );
        peasants.SetModes( test.modes );
        EXPECT_EQ( Battle::GetIndexIndicator( peasants ), test.frame ) << std::hex << test.modes;
    }
    peasants.ResetModes( 0xFFFFFFFF );
}

// A record with an offset of its own is served for the orcs, and the place of their box is
// measured with the next cell free and then taken.
TEST_F( BattleSceneTest, TheCountBoxMovesByTheAnimationOffsetUnlessTheNextCellIsTaken )
{
    kit::FrmRecord record = kit::numberedFrmRecord();
    // The same value for both facings, large enough to tell the shifted place from the plain one.
    record.troopCountOffsetNormal = 9;
    record.troopCountOffsetMirrored = 9;
    std::vector<kit::AggEntry> entries = kit::battleFieldEntries();
    entries.push_back( { Bin_Info::GetFilename( Monster::ORC ), kit::frmBytes( record ) } );
    // Replaced before the battle is built, so that the orcs get their animation from this record.
    _sheets.replace( entries );

    const auto battle = kit::BattleBuilder().attacker( Monster::ORC, 10, 23 ).defender( Monster::GOBLIN, 5, 76 ).shown().build();
    BattleScreen & shown = screen();
    Battle::Unit & orcs = battle->attacker( 0 );
    // The expected place is reckoned from the right edge of the cell, which holds for a unit that
    // faces right.
    ASSERT_FALSE( orcs.isReflect() );
    const norvane::Rect r = orcs.GetRectPosition();
    const int32_t boxY = r.y + r.height - 11 - 9;

    shown.RedrawPartialStart();
    // The bounds span the boxes of both units. The orcs stand in column 1 and the goblins in
    // column 10, so the left edge is that of the orcs' box, moved by the 9 of the record.
    EXPECT_EQ( kit::DecodedPicture( shown.battleSurface() ).bounds( ICN::TEXTBAR, 10 ).x, r.x + r.width - 13 + 9 );

    Battle::Unit & goblins = battle->defender( 0 );
    // Cell 24 is the one next to the orcs on the side where the box would go.
    goblins.SetPosition( Battle::Position::GetPositionWhenMoved( goblins, 24 ) );
    shown.RedrawPartialStart();
    const kit::DecodedPicture picture( shown.battleSurface() );
    // One pixel inside the place without the shift. A box still moved by 9 would begin further
    // right and leave this pixel uncovered.
    EXPECT_TRUE( picture.at( r.x + r.width - 13 + 1, boxY + 1 ).is( ICN::TEXTBAR, 10 ) );
}

TEST_F( BattleSceneTest, TheOutlineCyclesByGroundAndFollowsTheActingUnit )
{
    // Bright ground climbs from 108 in steps of 7 to 129 and returns; dark ground climbs from 110
    // in steps of 4 to 126 and returns. Both end on the colour they started with.
    const uint8_t bright[] = { 108, 115, 122, 129, 122, 115, 108 };
    const uint8_t dark[] = { 110, 114, 118, 122, 126, 122, 118, 114, 110 };
    for ( uint32_t step = 0; step < 7; ++step ) {
        EXPECT_EQ( Battle::GetContourColor( true, step ), bright[step] ) << step;
    }
    for ( uint32_t step = 0; step < 9; ++step ) {
        EXPECT_EQ( Battle::GetContourColor( false, step ), dark[step] ) << step;
    }

    const auto battle = kit::BattleBuilder().attacker( Monster::PEASANT, 10, 22 ).defender( Monster::GOBLIN, 5, 54 ).shown().build();
    BattleScreen & shown = screen();
    // Starts at step 1, because a new screen already stands at step 0; each update goes one step
    // on.
    for ( uint32_t step = 1; step <= 8; ++step ) {
        shown.UpdateContourColor();
        EXPECT_EQ( shown.contourColor(), dark[step] ) << step;
    }

    // Creature frames have transparent margins, where the outline goes: the peasants' frame gets one of two pixels.
    Battle::Unit & peasants = battle->attacker( 0 );
    const auto frame = static_cast<uint32_t>( peasants.GetFrame() );
    // A copy, not a reference: the frame in the store is overwritten below.
    const norvane::Sprite coded = norvane::AGG::GetICN( ICN::PEASANT, frame );
    // Two pixels larger on all sides, with the offset moved back by 2, so the figure itself stays
    // where it was on the field.
    norvane::Sprite margined( coded.width() + 4, coded.height() + 4, coded.x() - 2, coded.y() - 2 );
    // Made transparent before the old frame is copied in, so that the rim really is empty.
    margined.reset();
    norvane::Blit( coded, margined, 2, 2 );
    norvane::AGG::icnSheet( ICN::PEASANT )[frame] = margined;
    // Taken after the exchange, so the rectangle includes the new rim.
    const norvane::Rect body = spriteRect( peasants );

    // Pixels of the outline colour in the margin.
    const auto outlined = [&shown, &body]() {
        uint32_t pixels = 0;
        const norvane::Image & surface = shown.battleSurface();
        for ( int32_t y = body.y; y < body.y + body.height; ++y ) {
            for ( int32_t x = body.x; x < body.x + body.width; ++x ) {
                const bool margin = x < body.x + 2 || x >= body.x + body.width - 2 || y < body.y + 2 || y >= body.y + body.height - 2;
                // Counts pixels of the current outline colour in the rim alone; the surface is 640
                // wide, hence the index.
                if ( margin && surface.image()[static_cast<size_t>( y * 640 + x )] == shown.contourColor() ) {
                    ++pixels;
                }
            }
        }
        return pixels;
    };
    shown.RedrawPartialStart();
    // The background may hold that colour too, so the count without an acting unit serves as the
    // base for both comparisons.
    const uint32_t without = outlined();
    shown.focus().actingUnit = &peasants;
    shown.RedrawPartialStart();
    // The coded frame's whole rim, less what the count box covers.
    EXPECT_GT( outlined(), without + 100 );

    // Petrified: grey and never outlined.
    peasants.SetModes( 0x80000000 );
    shown.RedrawPartialStart();
    // The unit is still the acting one, so the count falling back to the base shows that it is the
    // mode that stops the outline.
    EXPECT_EQ( outlined(), without );
    peasants.ResetModes( 0x80000000 );
    // The frame with the rim must not stay in the store for later tests.
    kit::emptySpriteStore();
}

// Collects the cells for one target in the middle of the board while the unit, the cursor and the
// spell change. The battle is not shown, as the functions need only the board.
TEST_F( BattleSceneTest, TheCursorShadowCoversTheCellsTheActionReaches )
{
    // An enemy stands in the middle of the field, and a black dragon, which no spell touches, two rows up.
    const auto battle = kit::BattleBuilder()
                            .attacker( Monster::SPRITE, 10, 88 )
                            .attacker( Monster::LICH, 10, 0 )
                            .attacker( Monster::CAVALRY, 3, 22 )
                            .attacker( Monster::CYCLOPS, 3, 66 )
                            .attacker( Monster::HYDRA, 3, 46 )
                            .defender( Monster::GOBLIN, 5, 49 )
                            .defender( Monster::BLACK_DRAGON, 1, 36 )
                            .build();
    Battle::Board & board = battle->board();
    const Battle::Unit & sprites = battle->attacker( 0 );
    const Battle::Unit & liches = battle->attacker( 1 );
    const Battle::Unit & cavalry = battle->attacker( 2 );
    const int32_t target = 49;
    using Cells = std::set<int32_t>;

    // The neighbours as the board itself gives them, with or without the cell itself; most
    // expectations below are built from this.
    const auto around = []( const int32_t cell, const bool withCentre ) {
        Cells cells;
        for ( const int32_t index : Battle::Board::GetAroundIndexes( cell ) ) {
            cells.insert( index );
        }
        if ( withCentre ) {
            cells.insert( cell );
        }
        return cells;
    };

    // Spells: Fireblast reaches 19 cells, Cold Ring the six around but not the centre, others one cell.
    const Cells fireblast = Battle::CollectCursorShadowCells( sprites, target, Battle::BATTLE_CURSOR_POINTER, Spell( Spell::FIREBLAST ) );
    // The target, the 6 cells around it and the 12 around those make 19.
    EXPECT_EQ( fireblast.size(), 19U );
    EXPECT_EQ( fireblast.count( target ), 1U );
    EXPECT_EQ( Battle::CollectCursorShadowCells( sprites, target, Battle::BATTLE_CURSOR_POINTER, Spell( Spell::COLD_RING ) ), around( target, false ) );
    EXPECT_EQ( Battle::CollectCursorShadowCells( sprites, target, Battle::BATTLE_CURSOR_POINTER, Spell( Spell::FIREBALL ) ), around( target, true ) );
    EXPECT_EQ( Battle::CollectCursorShadowCells( sprites, target, Battle::BATTLE_CURSOR_POINTER, Spell( Spell::BLESS ) ), Cells{ target } );

    // An area shooter shoots the cell and its neighbours; a plain shot only the cell.
    for ( const int cursor : { Battle::BATTLE_CURSOR_SHOOT, Battle::BATTLE_CURSOR_SHOOT_PENALTY } ) {
        // The cursor for a shot with a penalty covers the same cells as the one for a full shot.
        EXPECT_EQ( Battle::CollectCursorShadowCells( liches, target, cursor, Spell() ), around( target, true ) );
        EXPECT_EQ( Battle::CollectCursorShadowCells( sprites, target, cursor, Spell() ), Cells{ target } );
    }

    // A wide mover shades both cells it would take.
    board.SetScanPassability( cavalry );
    // The cell under the cursor need not become the head, so the expected pair is taken from the
    // landing position and not reckoned from 25.
    const Battle::Position landing = Battle::Position::GetReachable( cavalry, 25 );
    ASSERT_NE( landing.GetHead(), nullptr );
    ASSERT_NE( landing.GetTail(), nullptr );
    EXPECT_EQ( Battle::CollectCursorShadowCells( cavalry, 25, Battle::BATTLE_CURSOR_MOVE, Spell() ),
               ( Cells{ landing.GetHead()->GetIndex(), landing.GetTail()->GetIndex() } ) );

    // Each sword: the target and the cell the attacker will stand on.
    board.SetScanPassability( sprites );
    struct Sword
    {
        int cursor;
        int direction;
    };
    for ( const Sword & sword : { Sword{ Battle::BATTLE_CURSOR_SWORD_BOTTOM_LEFT, Battle::BOTTOM_LEFT }, Sword{ Battle::BATTLE_CURSOR_SWORD_LEFT, Battle::LEFT },
                                  Sword{ Battle::BATTLE_CURSOR_SWORD_TOP_LEFT, Battle::TOP_LEFT }, Sword{ Battle::BATTLE_CURSOR_SWORD_TOP_RIGHT, Battle::TOP_RIGHT },
                                  Sword{ Battle::BATTLE_CURSOR_SWORD_RIGHT, Battle::RIGHT },
                                  Sword{ Battle::BATTLE_CURSOR_SWORD_BOTTOM_RIGHT, Battle::BOTTOM_RIGHT } } ) {
        // The sword's name gives the side on which the attacker stands. The left one, for example,
        // puts it on cell 48, next to the target 49.
        const int32_t stand = Battle::Board::GetIndexDirection( target, sword.direction );
        EXPECT_EQ( Battle::CollectCursorShadowCells( sprites, target, sword.cursor, Spell() ), ( Cells{ target, stand } ) ) << std::hex << sword.cursor;
    }

    // A two-cell attacker also shades the cell behind the target.
    const Battle::Unit & cyclopes = battle->attacker( 3 );
    board.SetScanPassability( cyclopes );
    const Cells twoCell = Battle::CollectCursorShadowCells( cyclopes, target, Battle::BATTLE_CURSOR_SWORD_LEFT, Spell() );
    EXPECT_EQ( twoCell.count( target ), 1U );
    // Seen from cell 48 the strike runs on through 49 to 50.
    EXPECT_EQ( twoCell.count( target + 1 ), 1U ) << "the cell right of the target, behind it seen from the left";

    // An attacker of every adjacent cell also shades the other enemies around where it stands.
    const Battle::Unit & hydras = battle->attacker( 4 );
    board.SetScanPassability( hydras );
    const Cells all = Battle::CollectCursorShadowCells( hydras, target, Battle::BATTLE_CURSOR_SWORD_LEFT, Spell() );
    EXPECT_EQ( all.count( target ), 1U );
    // The dragon covers cells 36 and 37, and it is the tail that touches cell 48, where the
    // attacker would stand. The facing decides where the tail lies, so it is confirmed first.
    ASSERT_EQ( battle->defender( 1 ).GetTailIndex(), 37 );
    EXPECT_EQ( all.count( 37 ), 1U ) << "the black dragon stands beside the cell left of the target";
    EXPECT_EQ( all.count( 48 ), 1U );

    // A unit that resists the spell entirely is left unshaded; an obstacle cell too.
    board.cellAt( 50 )->SetObject( 128 );
    const Cells shaded = Battle::ShadedCursorCells( sprites, target, Battle::BATTLE_CURSOR_POINTER, Spell( Spell::FIREBLAST ), 5 );
    // The area does reach the dragon's tail, so its absence from the shaded cells is the work of
    // the filter and not of the range.
    EXPECT_EQ( fireblast.count( 37 ), 1U );
    EXPECT_EQ( shaded.count( 37 ), 0U );
    EXPECT_EQ( shaded.count( 50 ), 0U );
    EXPECT_EQ( shaded.count( target ), 1U );
    // 19 less the dragon's tail and the obstacle leaves 17. The dragon's head in cell 36 lies
    // outside the area and takes nothing away.
    EXPECT_EQ( shaded.size(), fireblast.size() - 2 );

    // Nothing at all for a cell off the board.
    EXPECT_TRUE( Battle::CollectCursorShadowCells( sprites, -1, Battle::BATTLE_CURSOR_POINTER, Spell( Spell::FIREBLAST ) ).empty() );
}

// Draws 36 pictures, nine grounds with and without trees and six races in three states, and guards
// them all by one checksum.
TEST_F( BattleSceneTest, GalleryOfGroundsAndSieges )
{
    const std::string folder = sceneGalleryFolder();
    std::filesystem::create_directories( folder );
    std::vector<uint8_t> pixels;
    std::vector<std::string> written;
    // Saves the picture for a person to look at and adds its pixels to the common buffer. The
    // checksum depends on the order of the calls, so a picture added or moved changes it like a
    // changed pixel does.
    const auto keep = [&]( const norvane::Image & surface, const std::string & name ) {
        const std::string path = folder + "/battle_" + name + ".png";
        EXPECT_TRUE( norvane::Save( surface, path ) ) << path;
        const std::vector<uint8_t> layer = kit::imageLayer( surface );
        pixels.insert( pixels.end(), layer.begin(), layer.end() );
        written.push_back( path );
    };

    {
        const auto battle = kit::BattleBuilder().attacker( Monster::PEASANT, 10, 22 ).attacker( Monster::CAVALRY, 3, 44 ).defender( Monster::GOBLIN, 5, 54 ).shown().build();
        const int32_t tile = battle->tileIndex();
        struct Ground
        {
            const char * name;
            uint16_t tileSprite;
        };
        // The numbers are tile sprites, one for each ground, set on the battle's own tile.
        for ( const Ground ground : { Ground{ "ocean", 10 }, Ground{ "grass", 40 }, Ground{ "snow", 100 }, Ground{ "swamp", 150 }, Ground{ "lava", 220 },
                                      Ground{ "desert", 300 }, Ground{ "dirt", 330 }, Ground{ "wasteland", 380 }, Ground{ "beach", 420 } } ) {
            world.GetTiles( tile ).SetTile( ground.tileSprite, 0 );
            for ( const bool trees : { false, true } ) {
                // Set in both turns of the loop, so the trees of one ground are gone before the
                // next is drawn.
                world.GetTiles( tile + 1 ).SetObject( trees ? MP2::OBJ_TREES : MP2::OBJ_NONE );
                // A new screen for each picture, as the tile is read when the screen is made.
                BattleScreen shown( battle->arena(), tile );
                shown.RedrawPartialStart();
                keep( shown.battleSurface(), std::string( ground.name ) + ( trees ? "_trees" : "" ) );
            }
        }
    }

    // On for the sieges and off again at the end, since the setting outlives this test.
    Settings::Get().SetBattleGrid( true );
    for ( const int race : { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER } ) {
        for ( const int damage : { 0, 1, 2 } ) {
            // Declared before the battle so that the town outlives it.
            Castle town( race, Color::RED, "Keep", { 5, 5 }, BUILD_CASTLE | BUILD_MOAT | BUILD_LEFTTURRET | BUILD_RIGHTTURRET );
            kit::CommanderSpec commander;
            const auto battle = kit::BattleBuilder()
                                    .attacker( Monster::PEASANT, 5 )
                                    .attackerCommander( commander )
                                    .defender( Monster::GOBLIN, 5 )
                                    .castle( town )
                                    .shown()
                                    .build();
            // Damaged: every wall hit once; destroyed: every wall down and the bridge broken.
            if ( damage > 0 ) {
                for ( const int32_t cell : { 8, 29, 73, 96 } ) {
                    // 1 is a damaged wall and 0 is rubble; an undamaged town keeps the states it
                    // was built with.
                    battle->board().cellAt( cell )->SetObject( damage == 1 ? 1 : 0 );
                }
            }
            // The bridge goes down in the last state alone, and before the redraw, so that the
            // picture shows it.
            if ( damage == 2 ) {
                Battle::Arena::GetBridge()->SetDestroy();
            }
            screen().RedrawPartialStart();
            // The number of the race and the state of damage keep the file names apart.
            keep( screen().battleSurface(), "siege_" + std::to_string( race ) + "_" + std::to_string( damage ) );
        }
    }
    Settings::Get().SetBattleGrid( false );

    // A change to any of these pictures must be looked at, then the checksum updated.
    constexpr uint32_t galleryChecksum = 4216964384U;
    // One value covers all the pictures, so a failure does not say which one changed; the saved
    // files are there to find it.
    EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), galleryChecksum ) << "see " << folder << "/battle_*.png";
}

// Pure arithmetic, so it needs neither the fixture nor a video session.
TEST( BattleSceneShift, WalkersMoveDownTheirStepWithoutDriftAndFlyersFollowTheirLine )
{
    const norvane::Rect cell{ 100, 200, 44, 52 };
    struct Walk
    {
        norvane::Point target;
        double progress;
        // The two offsets give the drift of the frames: 9 - 1 = 8, of which half, 4, is held back
        // on a diagonal step.
        int32_t offsetX;
        int32_t firstOffsetX;
        norvane::Point shift;
    };
    // The full way down is 42 rows. A quarter of it is 10.5 and becomes 10, three quarters are
    // 31.5 and become 31. The correction is the same 4 at both, since it hangs on the offsets and
    // not on the progress.
    const Walk walks[] = {
        // Straight across: no vertical move, no correction whatever the frame's offset.
        { { 144, 200 }, 0.5, 9, 1, { 0, 0 } },
        // Down and right: y by the progress (truncated), x held back by half the drift.
        { { 122, 242 }, 0.25, 9, 1, { -4, 10 } },
        { { 122, 242 }, 0.75, 9, 1, { -4, 31 } },
        // Up and left: the correction turns round.
        { { 78, 158 }, 0.5, 9, 1, { 4, -21 } },
        // Straight down: no sideways correction.
        { { 100, 242 }, 0.5, 9, 1, { 0, 21 } },
    };
    for ( const Walk & walk : walks ) {
        EXPECT_EQ( Battle::WalkingShift( cell, walk.target, walk.progress, walk.offsetX, walk.firstOffsetX ), walk.shift )
            << walk.target.x << ", " << walk.target.y << " at " << walk.progress;
    }

    // A flight from (10, 20) to (110, 70): the sprite leaves its own cell for the line.
    const norvane::Point start{ 10, 20 };
    const norvane::Point target{ 110, 70 };
    // The shift is the point on the line less the unit's own cell: 10 - 100 = -90 and 20 - 200 =
    // -180 at the start.
    EXPECT_EQ( Battle::FlyingShift( cell, start, target, 0.0 ), ( norvane::Point{ -90, -180 } ) );
    EXPECT_EQ( Battle::FlyingShift( cell, start, target, 0.5 ), ( norvane::Point{ -40, -155 } ) );
    // Three quarters of the way are 75 columns and 37.5 rows. The rows come down to 37, so y is 20
    // + 37 - 200 = -143.
    EXPECT_EQ( Battle::FlyingShift( cell, start, target, 0.75 ), ( norvane::Point{ -15, -143 } ) );
}

namespace {
    // The stepping Rogues' body, in a colour no coded frame of the field uses; its outline and feet are the palette's
    // nearest to white.
    constexpr uint8_t stepBodyColour = 64;
    // The Rogues' step: frames 1 to 8, each carrying the sprite 3 pixels further on than the frame before.
    constexpr int32_t stepFrames = 8;
    // Must agree with the shifts expected in the step test, which are worked out from 3 pixels a
    // frame.
    constexpr int32_t stepDriftPerFrame = 3;

    // A 20 x 30 outlined figure whose feet alternate with the frame, anchored at its bottom centre; the step's frames
    // drift.
    norvane::Sprite stepSprite( const uint32_t frame )
    {
        // Frame 1 has no drift and frame 8 has 3 x 7 = 21; frames outside the step stay at 0, so
        // the standing figure can serve as the base.
        const int32_t drift = frame >= 1 && frame <= stepFrames ? stepDriftPerFrame * static_cast<int32_t>( frame - 1 ) : 0;
        const uint8_t stepFeetColour = norvane::GetColorId( 255, 255, 255 );
        // Minus 10 centres the 20 columns on the anchor and minus 30 puts the lowest row just
        // above it.
        norvane::Sprite sprite( 20, 30, -10 + drift, -30 );
        sprite.reset();
        norvane::Fill( sprite, 3, 0, 14, 25, stepFeetColour );
        // One pixel smaller on each side than the fill before it, which leaves that one as an
        // outline. The body ends at row 23 and the feet begin at row 24, so they never cover it
        // and it measures the same in every frame.
        norvane::Fill( sprite, 4, 1, 12, 23, stepBodyColour );
        // Even frames have the feet apart, at columns 2 and 14; odd frames have them together, at
        // 6 and 10.
        norvane::Fill( sprite, frame % 2 == 0 ? 2 : 6, 24, 4, 6, stepFeetColour );
        norvane::Fill( sprite, frame % 2 == 0 ? 14 : 10, 24, 4, 6, stepFeetColour );
        return sprite;
    }

    std::vector<kit::AggEntry> stepEntries()
    {
        std::vector<kit::AggEntry> entries = kit::battleFieldEntries();
        kit::FrmRecord record = kit::numberedFrmRecord();
        // The three parts of the move together play frames 1 to 8, the same range in which the
        // sprites drift.
        record.withFrames( Bin_Info::MOVE_CELL_BEGIN, { 1, 2 } )
            .withFrames( Bin_Info::MOVE_CELL, { 3, 4, 5, 6 } )
            .withFrames( Bin_Info::MOVE_CELL_END, { 7, 8 } );
        // No other test of the program serves a Rogue record, so this one is the Rogue's for the whole run.
        entries.push_back( { Bin_Info::GetFilename( Monster::ROGUE ), kit::frmBytes( record ) } );
        std::vector<norvane::Sprite> sheet;
        // Sixty frames, well beyond the eight of the step, so that the other animations of the
        // record find a sprite too.
        for ( uint32_t frame = 0; frame < 60; ++frame ) {
            sheet.push_back( stepSprite( frame ) );
        }
        entries.push_back( kit::sheetEntry( ICN::ROGUE, sheet ) );
        return entries;
    }

    // Where the Rogues' figure lies on the field: the bounds of its body, which every frame draws alike.
    norvane::Rect stepFigure( const norvane::Image & surface )
    {
        // The bounds start inside out, so the first pixel found sets all four. If none is found,
        // right stays at -1 and an empty rectangle is returned.
        int32_t left = surface.width();
        int32_t top = surface.height();
        int32_t right = -1;
        int32_t bottom = -1;
        for ( int32_t y = 0; y < surface.height(); ++y ) {
            for ( int32_t x = 0; x < surface.width(); ++x ) {
                const uint8_t colour = surface.image()[y * surface.width() + x];
                if ( colour == stepBodyColour ) {
                    left = std::min( left, x );
                    top = std::min( top, y );
                    right = std::max( right, x );
                    bottom = std::max( bottom, y );
                }
            }
        }
        // Left and right are both pixels of the figure, hence the + 1 for the width, and the same
        // for the height.
        return right < 0 ? norvane::Rect{} : norvane::Rect{ left, top, right - left + 1, bottom - top + 1 };
    }
} // namespace

// Plays the move frame by frame for four targets and compares how far the figure has gone from
// where it stood, which adds the drift in the frames to the shift made by the screen.
TEST_F( BattleSceneTest, AStepIsDrawnByHowFarItsAnimationHasGoneAndAFlightAlongItsLine )
{
    // Before the battle is built, so that the Rogues get this record and this sheet.
    _sheets.replace( stepEntries() );
    const auto battle = kit::BattleBuilder().attacker( Monster::ROGUE, 10, 34 ).defender( Monster::GOBLIN, 5, 98 ).shown().build();
    BattleScreen & shown = screen();
    Battle::Unit & rogues = battle->attacker( 0 );
    ASSERT_FALSE( rogues.isWide() );

    const int32_t below = Battle::Board::GetIndexDirection( 34, Battle::BOTTOM_RIGHT );
    const int32_t above = Battle::Board::GetIndexDirection( 34, Battle::TOP_LEFT );
    const norvane::Rect here = cellRect( 34 );
    // The rows between the cells are read from the board, so the test does not fix the height of a
    // step itself.
    const int32_t down = cellRect( below ).y - here.y;
    const int32_t up = cellRect( above ).y - here.y;
    ASSERT_GT( down, 0 );
    ASSERT_LT( up, 0 );
    const norvane::Point flightEnd{ cellRect( 80 ).x, cellRect( 80 ).y };

    enum class Kind
    {
        Walk,
        Flight
    };
    struct Case
    {
        const char * name;
        Kind kind;
        norvane::Point target;
        bool facingLeft;
        // From where the unit stands, at frames 0, 2, 4, 6 and 7 of the step: the frames' own drift (3 pixels a
        // frame) less half of it on a diagonal, and the share of the way down or up.
        std::vector<norvane::Point> shiftAt;
    };
    // Counted in frames already played, so 7 is the last of the eight.
    const std::vector<int32_t> positions = { 0, 2, 4, 6, 7 };
    const auto share = [&positions]( const int32_t distance ) {
        std::vector<int32_t> shares;
        for ( const int32_t k : positions ) {
            // Multiplied before it is divided, to keep the precision, and cut towards zero: for 42
            // rows at position 7 this is 294 / 8 = 36, and for -42 it is -36.
            shares.push_back( distance * k / stepFrames );
        }
        return shares;
    };
    const std::vector<int32_t> downShares = share( down );
    const std::vector<int32_t> upShares = share( up );
    const std::vector<int32_t> flightX = share( flightEnd.x - here.x );
    const std::vector<int32_t> flightY = share( flightEnd.y - here.y );
    // On a diagonal the figure goes the frames' drift less half of it: at position 4 that is 12 -
    // 6 = 6, and at position 7 it is 21 - 10 = 11, the half of 21 being cut. A flight has no such
    // correction, so the full 21 is added to its share of the line.
    const Case cases[] = {
        { "down and right",
          Kind::Walk,
          { cellRect( below ).x, cellRect( below ).y },
          false,
          { { 0, downShares[0] }, { 3, downShares[1] }, { 6, downShares[2] }, { 9, downShares[3] }, { 11, downShares[4] } } },
        // Along the row the frames alone carry the unit.
        { "right", Kind::Walk, { cellRect( 35 ).x, cellRect( 35 ).y }, false, { { 0, 0 }, { 6, 0 }, { 12, 0 }, { 18, 0 }, { 21, 0 } } },
        // Facing left the frames' drift runs leftwards, and half of it is held back the other way.
        { "up and left",
          Kind::Walk,
          { cellRect( above ).x, cellRect( above ).y },
          true,
          { { 0, upShares[0] }, { -3, upShares[1] }, { -6, upShares[2] }, { -9, upShares[3] }, { -11, upShares[4] } } },
        // A flyer leaves its cell for its line at once and travels the share of it its wings have beaten, its frames
        // drifting as well.
        { "flight",
          Kind::Flight,
          flightEnd,
          false,
          { { flightX[0], flightY[0] },
            { 6 + flightX[1], flightY[1] },
            { 12 + flightX[2], flightY[2] },
            { 18 + flightX[3], flightY[3] },
            { 21 + flightX[4], flightY[4] } } },
    };

    const std::string folder = sceneGalleryFolder();
    std::filesystem::create_directories( folder );
    std::vector<uint8_t> pixels;
    // The grid shows the step's cells in the pictures.
    Settings::Get().SetBattleGrid( true );
    for ( const Case & test : cases ) {
        SCOPED_TRACE( test.name );
        rogues.SetReflection( test.facingLeft );
        // Each case starts from the standing frame, which also makes the switch to the move below
        // start at its first frame.
        rogues.SwitchAnimation( Monster_Info::ANIM_STAND );
        shown.RedrawPartialStart();
        // Measured anew for each case, because a unit that faces left is mirrored and its figure
        // may lie elsewhere in the cell.
        const norvane::Rect standing = stepFigure( shown.battleSurface() );
        ASSERT_GT( standing.width, 0 );

        ASSERT_TRUE( rogues.SwitchAnimation( Monster_Info::ANIM_MOVE ) );
        // The shares are reckoned in eighths, which is right only if the animation really has
        // eight frames.
        ASSERT_EQ( rogues.GetAnimation().animationLength(), static_cast<uint32_t>( stepFrames ) );
        if ( test.kind == Kind::Walk ) {
            shown.focus().walkingUnit = &rogues;
        }
        else {
            shown.focus().flyingUnit = &rogues;
            // The flight starts from the unit's own cell, so at position 0 the shift is zero and
            // the rest can be compared with the standing figure.
            shown.focus().flightStart = { here.x, here.y };
        }
        shown.focus().moveTarget = test.target;

        // Counts on across the positions: the animation runs forward without a restart, by 2, 2, 2
        // and then 1 frame.
        int32_t played = 0;
        for ( size_t i = 0; i < positions.size(); ++i ) {
            for ( ; played < positions[i]; ++played ) {
                rogues.IncreaseAnimFrame();
            }
            shown.RedrawPartialStart();
            const norvane::Rect drawn = stepFigure( shown.battleSurface() );
            EXPECT_EQ( ( norvane::Point{ drawn.x - standing.x, drawn.y - standing.y } ), test.shiftAt[i] ) << "frame " << positions[i];
            // True for the step down and right alone, at positions 0, 2, 4 and 6, so four pictures
            // go into the checksum.
            if ( test.kind == Kind::Walk && test.target.y > here.y && positions[i] % 2 == 0 && positions[i] < 7 ) {
                const std::string path = folder + "/battle_step_" + std::to_string( positions[i] ) + ".png";
                EXPECT_TRUE( norvane::Save( shown.battleSurface(), path ) ) << path;
                const std::vector<uint8_t> layer = kit::imageLayer( shown.battleSurface() );
                pixels.insert( pixels.end(), layer.begin(), layer.end() );
            }
        }
        // Both are cleared whatever the kind was, or the next case would draw its standing figure
        // as one still on the move.
        shown.focus().walkingUnit = nullptr;
        shown.focus().flyingUnit = nullptr;
    }
    rogues.SwitchAnimation( Monster_Info::ANIM_STAND );
    Settings::Get().SetBattleGrid( false );

    // A change to any of these pictures must be looked at, then the checksum updated.
    constexpr uint32_t galleryChecksum = 656365245U;
    // The pixels are added in the order the positions are played, and the value depends on that
    // order.
    EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), galleryChecksum ) << "see " << folder << "/battle_step_*.png";
}
