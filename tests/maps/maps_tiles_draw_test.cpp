// Drawing the map's tiles: the ground, the border, the object layers, monsters,
// boats, mines, the sprites drawn again over a walking hero and the fog, checked on
// pictures decoded back into sheets and frames by the kit.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "agg.h"
#include "agg_image.h"
#include "color.h"
#include "direction.h"
#include "game.h"
#include "game_fade.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "kit_agg.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_icons_sheets.h"
#include "kit_map_sheets.h"
#include "kit_mp2.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "maps_sprite_tables.h"
#include "maps_tiles.h"
#include "maps_tiles_draw.h"
#include "monster.h"
#include "monster_anim.h"
#include "mp2.h"
#include "pal.h"
#include "players.h"
#include "serialize.h"
#include "settings.h"
#include "spell.h"
#include "world.h"

namespace {
    // The drawing tests below trust the decoder, so it is tried here first on a picture composed
    // by hand: frames are blitted at known places with known mirroring, and sheet, frame number,
    // rectangle and orientation all have to be read back from the pixels.
    TEST( MapSheetDecoder, FramesComeBackWithTheirSheetPlaceAndMirroring )
    {
        norvane::Image picture( 96, 64 );
        picture._disableTransformLayer();
        // Colour 0 stands for "nothing drawn": the pixel at (10, 50), which no blit reaches, is
        // expected to decode as not found.
        picture.fill( 0 );

        const norvane::Sprite monster = kit::mapSheetSprite( ICN::MINIMON, 593 );
        const norvane::Sprite tile = kit::mapSheetSprite( kit::mapTilSheet( kit::mapTilGround ), 431 );
        const norvane::Sprite edge = kit::mapSheetSprite( ICN::CLOP32, 7 );
        norvane::Blit( tile, picture, 0, 0 );
        norvane::Blit( tile, picture, 40, 0, true );
        // Over the first tile, partly.
        norvane::Blit( monster, picture, 20, 10 );
        // The edge piece is blitted mirrored and from a different sheet, so the picture holds
        // three sheets and both orientations at once.
        norvane::Blit( edge, picture, 60, 40, true );

        const kit::DecodedPicture decoded( picture );
        EXPECT_EQ( decoded.bounds( ICN::MINIMON, 593 ), norvane::Rect( 20, 10, monster.width(), monster.height() ) );
        // The monster was drawn after the ground tiles it overlaps, so every pixel of its
        // rectangle has to carry its code. A smaller count would mean that the decoder loses
        // pixels next to other frames.
        EXPECT_EQ( decoded.count( ICN::MINIMON, 593 ), static_cast<uint32_t>( monster.width() * monster.height() ) );
        EXPECT_FALSE( decoded.at( 20, 10 ).mirrored );

        const kit::SheetFrame ground = decoded.at( 1, 1 );
        EXPECT_TRUE( ground.is( kit::mapTilSheet( kit::mapTilGround ), 431 ) );
        EXPECT_FALSE( ground.mirrored );
        EXPECT_TRUE( decoded.at( 41, 1 ).mirrored );
        // Mirroring (left to right) and flipping (top to bottom) are separate marks; the second
        // tile was only mirrored.
        EXPECT_FALSE( decoded.at( 41, 1 ).flipped );
        // Bounds take in all copies of a frame, with the gap between them: the plain tile covers x
        // 0 to 31 and the mirrored one x 40 to 71, which gives a width of 72.
        EXPECT_EQ( decoded.bounds( kit::mapTilSheet( kit::mapTilGround ), 431 ), norvane::Rect( 0, 0, 72, 32 ) );
        EXPECT_TRUE( decoded.at( 60, 40 ).is( ICN::CLOP32, 7 ) );
        EXPECT_TRUE( decoded.at( 60, 40 ).mirrored );
        EXPECT_FALSE( decoded.at( 10, 50 ).found() );
        EXPECT_EQ( decoded.framesOf( ICN::MINIMON ), std::vector<uint32_t>{ 593 } );
    }

    TEST( MapSheetDecoder, UpsideDownTilesAreToldApart )
    {
        // Rows are swapped and columns kept, so row 0 takes stored row 31 and row 31 takes row 0.
        // The result is a pure top-to-bottom flip, which the decoder must not report as mirroring.
        const norvane::Sprite tile = kit::mapSheetSprite( kit::mapTilSheet( kit::mapTilStone ), 5 );
        norvane::Image upsideDown( 32, 32 );
        upsideDown._disableTransformLayer();
        for ( int32_t y = 0; y < 32; ++y ) {
            for ( int32_t x = 0; x < 32; ++x ) {
                upsideDown.image()[y * 32 + x] = tile.image()[( 31 - y ) * 32 + x];
            }
        }
        const kit::DecodedPicture decoded( upsideDown );
        // Orientation does not matter to fills: an upside-down copy still counts as frame 5 of the
        // stone sheet. A test that cares about the shape has to look at mirrored and flipped as
        // well.
        EXPECT_TRUE( decoded.fills( { 0, 0, 32, 32 }, kit::mapTilSheet( kit::mapTilStone ), 5 ) );
        EXPECT_TRUE( decoded.at( 3, 3 ).flipped );
        EXPECT_FALSE( decoded.at( 3, 3 ).mirrored );
    }

    // Checks the route the later tests take: archives opened from the synthetic data set, then
    // sprites fetched by GetICN and GetTIL. The sprite store is emptied before and after, so
    // sprites stored by one test are not served to another.
    TEST( MapSheetDecoder, TheDataSetServesEveryMapSheetThroughTheSpriteStore )
    {
        kit::emptySpriteStore();
        // Declared outside the inner block so that it outlives the roots and the archives:
        // closeArchives is handed its path at the end of that block.
        kit::TempDir scratch;
        {
            kit::IsolatedRoots roots;
            ASSERT_TRUE( kit::openDatasetWithPalette( roots.first() ) );
            for ( const int sheet : kit::mapSheetIds() ) {
                // The last frame stands for the whole sheet. If it can be fetched and decodes to
                // its own number, the sheet reaches the frame count the kit states.
                const uint32_t last = kit::mapSheetFrameCount( sheet ) - 1;
                // Tile files and sprite sheets share one range of ids. An id above the base means
                // a tile file, and taking the base away again gives the number that GetTIL
                // expects.
                const bool tiles = sheet > kit::mapTilSheetBase;
                const norvane::Image & picture =
                    tiles ? norvane::AGG::GetTIL( sheet - kit::mapTilSheetBase, last, 0 ) : norvane::AGG::GetICN( sheet, last );
                // This stops the test at once: an empty picture has no pixels for the checks below
                // to read.
                ASSERT_FALSE( picture.empty() ) << sheet;
                const kit::DecodedPicture decoded( picture );
                // The rows a touch-up paints over carry the mark's own colour instead of the frame code.
                const int32_t touched = tiles ? 0 : kit::iconsPanelSheetTouchedRows( sheet, last );
                // The smallest letters of the world view are narrower than the decoder's five-pixel window.
                if ( picture.width() >= 5 ) {
                    // The rectangle starts below the touched rows and loses the same number from
                    // its height. With 2 touched rows in a frame 10 high, rows 2 to 9 are checked.
                    EXPECT_TRUE( decoded.fills( { 0, touched, picture.width(), picture.height() - touched }, sheet, last ) ) << sheet;
                }
                // The offsets are compared for sprite sheets alone: they decide where a frame
                // lands on the tile, and a tile picture is held here as a plain image without
                // them.
                if ( !tiles ) {
                    const norvane::Sprite expected = kit::mapSheetSprite( sheet, last );
                    EXPECT_EQ( norvane::AGG::GetICN( sheet, last ).x(), expected.x() ) << sheet;
                    EXPECT_EQ( norvane::AGG::GetICN( sheet, last ).y(), expected.y() ) << sheet;
                }
            }
            // Shape 2 of a ground tile is the stored one mirrored.
            const kit::DecodedPicture mirrored( norvane::AGG::GetTIL( kit::mapTilGround, 40, 2 ) );
            EXPECT_TRUE( mirrored.at( 5, 5 ).is( kit::mapTilSheet( kit::mapTilGround ), 40 ) );
            EXPECT_TRUE( mirrored.at( 5, 5 ).mirrored );
            // The archives are closed while both directories still exist; the roots go at the end
            // of this block and the scratch directory after it.
            kit::closeArchives( scratch.path() );
        }
        kit::emptySpriteStore();
    }

    // Ids under which the decoder reports the ground, stone and fog tiles, for direct comparison
    // with the frames found in a picture.
    constexpr int tilGroundSheet = kit::mapTilSheet( kit::mapTilGround );
    constexpr int tilStoneSheet = kit::mapTilSheet( kit::mapTilStone );
    constexpr int tilFogSheet = kit::mapTilSheet( kit::mapTilFog );

    // The synthetic data set opened once for the suite; each test builds its own world and draws it into a
    // 448 x 448 picture through the map view.
    class MapTilesDraw : public testing::Test
    {
    protected:
        // The store is emptied before the data set is opened, so sprites left by earlier suites
        // are not served here. The outcome is kept in _ready instead of being asserted, and SetUp
        // then stops each test on it.
        static void SetUpTestSuite()
        {
            kit::emptySpriteStore();
            _roots = new kit::IsolatedRoots;
            _scratch = new kit::TempDir;
            _ready = kit::openDatasetWithPalette( _roots->first() );
        }

        static void TearDownTestSuite()
        {
            // The archives are closed and the store emptied before the directories are deleted.
            // closeArchives needs the scratch path, so _scratch has to be alive at this point.
            kit::closeArchives( _scratch->path() );
            kit::emptySpriteStore();
            delete _scratch;
            delete _roots;
        }

        void SetUp() override
        {
            // A fatal failure in SetUp keeps the test body from running, so no test draws without
            // its data.
            ASSERT_TRUE( _ready );
            // Every test starts from the program's start-up state: the suite's data set is opened again for each.
            ASSERT_TRUE( AGG::ReadDataDir() );
            // The palette is global, so it is set anew from the data directory that was just read,
            // whatever an earlier test left in it.
            norvane::setGamePalette( AGG::ReadChunk( "KB.PAL" ) );
            Game::MapsAnimationFrame() = 0;
        }

        ~MapTilesDraw() override
        {
            // The world and the animation tick are globals shared by all tests of the program.
            // Both are put back here, so a test that ends early on a failed assertion does not
            // hand its map or tick to the next one.
            world.Reset();
            Game::MapsAnimationFrame() = 0;
        }

        // The view over the built world: a small world sits in the middle with room for the border around it.
        Interface::GameArea & view()
        {
            // This is the one game area owned by the interface singleton, not a copy. A later call
            // moves the same object, and references taken earlier see the change. Call it after
            // the world is built, because the centre is worked out from the world's size: (3, 3)
            // for a 6 x 6 map.
            Interface::GameArea & area = Interface::Basic::Get().getGameArea();
            // 448 pixels make 14 tiles of 32, so a map 8 tiles wide leaves room for several border
            // tiles around it.
            area.SetAreaPosition( 0, 0, 448, 448 );
            area.SetCenter( { world.w() / 2, world.h() / 2 } );
            return area;
        }

        static norvane::Image canvas()
        {
            // Each call gives a new picture filled with 0. Whatever the decoder finds in it was
            // drawn by the test since then, so several cases can be compared without traces of one
            // another.
            norvane::Image picture( 448, 448 );
            picture._disableTransformLayer();
            picture.fill( 0 );
            return picture;
        }

        // Where a frame lands when placed at the tile with its own offset plus (dx, dy).
        static norvane::Rect placed( const Interface::GameArea & area, const norvane::Point & tile, const int sheet, const uint32_t frame,
                                     const int32_t dx = 0, const int32_t dy = 0, const bool ownOffset = true )
        {
            // Size and offset come from the kit's own copy of the sprite, not from the drawing
            // code, so the expected rectangle is worked out independently of the code under test.
            const norvane::Sprite sprite = kit::mapSheetSprite( sheet, frame );
            const norvane::Point origin = area.GetRelativeTilePosition( tile );
            // With the tile at (100, 60), a sprite offset of (-4, 6) and dx 16, the frame is
            // expected at x 100 + 16 - 4 = 112 and y 60 + 6 = 66. With ownOffset false the
            // sprite's offset is left out, giving (116, 60).
            return { origin.x + dx + ( ownOffset ? sprite.x() : 0 ), origin.y + dy + ( ownOffset ? sprite.y() : 0 ), sprite.width(),
                     sprite.height() };
        }

        static norvane::Rect tileRect( const Interface::GameArea & area, const norvane::Point & tile )
        {
            const norvane::Point origin = area.GetRelativeTilePosition( tile );
            return { origin.x, origin.y, 32, 32 };
        }

        // Raw pointers, because the directories have to be made and removed at fixed moments:
        // SetUpTestSuite creates them and TearDownTestSuite deletes them.
        static kit::IsolatedRoots * _roots;
        static kit::TempDir * _scratch;
        static bool _ready;
    };

    kit::IsolatedRoots * MapTilesDraw::_roots = nullptr;
    kit::TempDir * MapTilesDraw::_scratch = nullptr;
    bool MapTilesDraw::_ready = false;

    // A visible rectangle in tile coordinates that shuts nothing out: it runs from -100 to 899
    // both ways, so border points with negative coordinates are inside too.
    const norvane::Rect everyTile{ -100, -100, 1000, 1000 };

    // The third content byte has no setter of its own: it goes through the tile's saved record, where it is byte 18.
    void setTileQuantity3( Maps::Tiles & tile, const uint8_t value )
    {
        // The tile is saved, one byte is changed and the record is read back into the same tile,
        // so the other saved fields return as they were. This depends on the record's layout: a
        // field added before byte 18 moves the target, and the number has to follow.
        StreamBuf out;
        out << tile;
        std::vector<uint8_t> bytes( out.data(), out.data() + out.size() );
        // Checked access: a record of 18 bytes or fewer throws here instead of writing past the
        // end.
        bytes.at( 18 ) = value;
        StreamBuf in( bytes );
        in >> tile;
    }

    uint8_t tilesetByte( const ICN::IcnId icn, const bool animated = false )
    {
        // Bit 0 of a tileset byte marks the sprite as animated and the bits above it name the
        // sheet, so the flag is joined to the sheet's code with an OR.
        return static_cast<uint8_t>( kit::tilesetOf( icn ) | ( animated ? 1 : 0 ) );
    }
} // namespace

TEST_F( MapTilesDraw, TheBorderStonesFollowTheSideOfTheMapTheyLieOn )
{
    // On an 8 x 6 map the columns are 0 to 7 and the rows 0 to 5, so the first border ring lies at
    // x -1 and 8 and at y -1 and 6.
    kit::WorldBuilder( 8, 6 ).build();
    const Interface::GameArea & area = view();
    struct Case
    {
        norvane::Point point;
        uint32_t stone;
    };
    // Beside the map the frames follow a base per side plus the position modulo 4: top 20 + x,
    // right 24 + y, bottom 28 + x, left 32 + y. So (8, 5) gives 24 + 1 = 25. The corners and
    // everything further out fit 4 * (|y| mod 4) + |x| mod 4: (-2, -3) gives 4 * 3 + 2 = 14.
    const Case cases[] = {
        { { -1, -1 }, 5 }, { { 3, -1 }, 23 },  { { 0, -1 }, 20 }, { { 8, 2 }, 26 }, { { 8, 5 }, 25 },
        { { 5, 6 }, 29 },  { { -1, 3 }, 35 },  { { -1, 0 }, 32 }, { { 8, -1 }, 4 }, { { 8, 6 }, 8 },
        { { -1, 6 }, 9 },  { { -2, -3 }, 14 }, { { -3, 7 }, 15 }, { { 9, 2 }, 9 },  { { 4, 8 }, 0 },
    };
    for ( const Case & c : cases ) {
        norvane::Image picture = canvas();
        Maps::Tiles::RedrawEmptyTile( picture, c.point, everyTile, area );
        const kit::DecodedPicture decoded( picture );
        EXPECT_TRUE( decoded.fills( tileRect( area, c.point ), tilStoneSheet, c.stone ) ) << c.point.x << "," << c.point.y;
        // One frame in the whole picture: the call may draw its own stone and nothing beside it.
        EXPECT_EQ( decoded.frames().size(), 1U ) << c.point.x << "," << c.point.y;
    }

    // A point outside the visible rectangle draws nothing.
    norvane::Image picture = canvas();
    // This rectangle covers exactly the map, so the corner just outside it has to be skipped,
    // although the same point is drawn in the table above.
    Maps::Tiles::RedrawEmptyTile( picture, { -1, -1 }, { 0, 0, 8, 6 }, area );
    EXPECT_TRUE( kit::DecodedPicture( picture ).frames().empty() );
}

TEST_F( MapTilesDraw, TheGroundIsItsTileInItsShapeAndOnlyInsideTheVisibleRectangle )
{
    kit::WorldBuilder( 6, 6 ).build();
    // The second argument is the shape: 2 comes out mirrored, 1 flipped top to bottom, and 0 is
    // the tile as stored. The three ground numbers differ, so the decoder can tell the tiles
    // apart.
    world.GetTiles( 1, 1 ).SetTile( 300, 2 );
    world.GetTiles( 2, 1 ).SetTile( 431, 1 );
    world.GetTiles( 3, 1 ).SetTile( 7, 0 );
    const Interface::GameArea & area = view();

    norvane::Image picture = canvas();
    for ( int32_t x = 1; x <= 3; ++x ) {
        // The rectangle starts at column 1 and is 2 wide, so it holds columns 1 and 2. Its right
        // edge is exclusive, which makes column 3 the first one out.
        world.GetTiles( x, 1 ).RedrawTile( picture, { 1, 0, 2, 6 }, area );
    }
    const kit::DecodedPicture decoded( picture );
    EXPECT_TRUE( decoded.fills( tileRect( area, { 1, 1 } ), tilGroundSheet, 300 ) );
    EXPECT_TRUE( decoded.at( tileRect( area, { 1, 1 } ).x + 4, tileRect( area, { 1, 1 } ).y + 4 ).mirrored );
    EXPECT_TRUE( decoded.fills( tileRect( area, { 2, 1 } ), tilGroundSheet, 431 ) );
    EXPECT_TRUE( decoded.at( tileRect( area, { 2, 1 } ).x + 4, tileRect( area, { 2, 1 } ).y + 4 ).flipped );
    // Column 3 lies outside the visible rectangle.
    EXPECT_EQ( decoded.count( tilGroundSheet, 7 ), 0U );
}

TEST_F( MapTilesDraw, BottomSpritesDrawInListOrderWithTheirAnimationAndPuzzleDrawingHidesThePickables )
{
    // An animated sprite of any object sheet: its animation frame is drawn over it.
    int animatedSheet = ICN::UNKNOWN;
    uint8_t animatedIndex = 0;
    uint32_t animationFrame = 0;
    for ( const ICN::IcnId icn :
          { ICN::OBJNWATR, ICN::OBJNMUL2, ICN::OBJNLAVA, ICN::OBJNSWMP, ICN::OBJNGRAS, ICN::OBJNDSRT, ICN::OBJNSNOW } ) {
        // Stops at the first animated sprite. Once one is found the second condition is false, so
        // the inner loop does not run for the remaining sheets either.
        for ( uint32_t index = 0; index < 256 && animatedSheet == ICN::UNKNOWN; ++index ) {
            // A result of 0 means that the sprite has no animation at this tick. Frames of 256 and
            // above are passed over here as well.
            const uint32_t frame = ICN::AnimationFrame( icn, index, 0, false );
            if ( frame != 0 && frame < 256 ) {
                animatedSheet = icn;
                animatedIndex = static_cast<uint8_t>( index );
                animationFrame = frame;
            }
        }
    }
    // Without an animated sprite the layering checks below would have nothing to look at.
    ASSERT_NE( animatedSheet, ICN::UNKNOWN );

    kit::WorldBuilder( 8, 8 ).build();
    // One sprite per tile, two tiles apart so that none covers another; the last tile holds two in list order.
    struct Placed
    {
        int32_t x;
        ICN::IcnId icn;
        uint8_t index;
        // Expected result in puzzle drawing: the resource, the artifact and the flag vanish, while
        // the tree sprite stays.
        bool hiddenInPuzzle;
    };
    const Placed sprites[] = {
        { 0, ICN::TREJNGL, 3, false }, { 2, ICN::OBJNRSRC, 5, true }, { 4, ICN::OBJNARTI, 9, true }, { 6, ICN::FLAG32, 6, true }
    };
    for ( const Placed & p : sprites ) {
        world.GetTiles( p.x, 1 ).AddonsPushLevel1( Maps::TilesAddon( 0, 1, tilesetByte( p.icn ), p.index ) );
    }
    // The sprite lies on the bottom layer like the others, but its tile is expected to stay empty.
    world.GetTiles( 2, 4 ).AddonsPushLevel1( Maps::TilesAddon( 0, 2, tilesetByte( ICN::MONS32 ), 4 ) );
    Maps::Tiles & tile = world.GetTiles( 4, 4 );
    // The order of the pushes is the order of drawing: this sprite goes first and the animated one
    // pushed next lies over it.
    tile.AddonsPushLevel1( Maps::TilesAddon( 0, 3, tilesetByte( ICN::OBJNMULT ), 20 ) );
    tile.AddonsPushLevel1( Maps::TilesAddon( 0, 4, tilesetByte( static_cast<ICN::IcnId>( animatedSheet ), true ), animatedIndex ) );
    const Interface::GameArea & area = view();

    for ( const bool puzzle : { false, true } ) {
        norvane::Image picture = canvas();
        for ( int32_t index = 0; index < world.w() * world.h(); ++index ) {
            // Every tile of the map is drawn, not just those that were filled, so a sprite
            // appearing at a wrong tile would widen the bounds checked below.
            world.GetTiles( index ).RedrawBottom( picture, everyTile, puzzle, area );
        }
        const kit::DecodedPicture decoded( picture );
        for ( const Placed & p : sprites ) {
            // The bounds of a frame that appears nowhere are an empty rectangle, so a default Rect
            // expresses "not drawn" in the same comparison.
            const norvane::Rect expected = ( puzzle && p.hiddenInPuzzle ) ? norvane::Rect() : placed( area, { p.x, 1 }, p.icn, p.index );
            EXPECT_EQ( decoded.bounds( p.icn, p.index ), expected ) << ICN::GetString( p.icn ) << " puzzle " << puzzle;
        }
        // The small monster sheet is never drawn from a layer.
        EXPECT_TRUE( kit::DecodedPicture( picture ).fills( tileRect( area, { 2, 4 } ), -1, 0 ) );
        // The animation frame lies over its sprite, which lies over the sprite before it.
        const norvane::Rect first = placed( area, { 4, 4 }, ICN::OBJNMULT, 20 );
        const norvane::Rect animated = placed( area, { 4, 4 }, animatedSheet, animatedIndex );
        const norvane::Rect frame = placed( area, { 4, 4 }, animatedSheet, animationFrame );
        // The animation frame is the last thing drawn on this tile, so its rectangle has to be
        // complete.
        EXPECT_EQ( decoded.bounds( animatedSheet, animationFrame ), frame );
        EXPECT_TRUE( decoded.at( frame.x, frame.y ).is( animatedSheet, animationFrame ) );
        // The corner of the animated sprite may be covered by its own animation frame, so either
        // of the two codes is right there. The sprite pushed before them is not.
        EXPECT_TRUE( decoded.at( animated.x, animated.y ).is( animatedSheet, animationFrame ) ||
                     decoded.at( animated.x, animated.y ).is( animatedSheet, animatedIndex ) );
        // Probes 4 pixels inside both rectangles. If both showed the first sprite, it would be
        // lying on top of the one pushed after it.
        EXPECT_FALSE( decoded.at( first.x + 4, first.y + 4 ).is( ICN::OBJNMULT, 20 ) &&
                      decoded.at( animated.x + 4, animated.y + 4 ).is( ICN::OBJNMULT, 20 ) );
    }

    // Nothing outside the visible rectangle.
    norvane::Image hidden = canvas();
    // The rectangle covers columns 1 to 3, so the sprite on column 0 must be left out.
    world.GetTiles( 0, 1 ).RedrawBottom( hidden, { 1, 0, 3, 6 }, false, area );
    EXPECT_TRUE( kit::DecodedPicture( hidden ).frames().empty() );
}

TEST_F( MapTilesDraw, TheMainObjectLeavesBoatsAndMonstersToTheirOwnDrawing )
{
    // On a 6 x 6 map the indices 8, 9 and 10 are the tiles (2, 1), (3, 1) and (4, 1), so the three
    // objects stand side by side in one row.
    kit::WorldBuilder builder( 6, 6 );
    builder.object( 8, MP2::OBJ_TREES ).sprite( 8, ICN::TREFIR, 12, 1 );
    builder.object( 9, MP2::OBJ_RESOURCE ).sprite( 9, ICN::OBJNRSRC, 7, 2 );
    builder.object( 10, MP2::OBJ_BOAT ).sprite( 10, ICN::BOAT32, 3, 3 );
    builder.build();
    const Interface::GameArea & area = view();

    for ( const bool puzzle : { false, true } ) {
        norvane::Image picture = canvas();
        for ( const int32_t index : { 8, 9, 10 } ) {
            // RedrawObjects takes no visible rectangle, unlike most of the other drawing calls;
            // choosing the tiles is left to the caller.
            world.GetTiles( index ).RedrawObjects( picture, puzzle, area );
        }
        const kit::DecodedPicture decoded( picture );
        EXPECT_EQ( decoded.bounds( ICN::TREFIR, 12 ), placed( area, { 2, 1 }, ICN::TREFIR, 12 ) );
        // The resource has to be there in normal drawing and gone in puzzle drawing, so its
        // presence is compared with the negated flag. The tree above is expected both times.
        EXPECT_EQ( decoded.count( ICN::OBJNRSRC, 7 ) > 0, !puzzle );
        // No boat in either pass: boats come from RedrawBoat, and drawing one here too would put
        // it on the map twice.
        EXPECT_TRUE( decoded.framesOf( ICN::BOAT32 ).empty() );
    }
}

TEST_F( MapTilesDraw, AMonsterFacesTheHeroThatAttacksItAndOtherwiseIdlesOutOfStep )
{
    kit::WorldBuilder( 7, 7 ).build();
    // Tile (3, 3), the middle of a 7 x 7 map, so that all eight neighbours exist and a hero can be
    // placed on any of them.
    const int32_t monsterIndex = 3 + 3 * 7;
    // Each value passed as the sprite number spans nine frames on the sheet. For 12 the group
    // starts at 9 * 12 = 108, so the attack frames 7 and 8 are 115 and 116.
    const uint32_t s = 12;
    struct Case
    {
        int heroDirection;
        uint32_t frame;
    };
    // A hero on any of the three left-hand tiles gives frame 8 of the group. The other five
    // directions, straight above and below included, give frame 7.
    const Case cases[] = {
        { Direction::LEFT, 9 * s + 8 },         { Direction::TOP_LEFT, 9 * s + 8 },  { Direction::BOTTOM_LEFT, 9 * s + 8 },
        { Direction::RIGHT, 9 * s + 7 },        { Direction::TOP, 9 * s + 7 },       { Direction::BOTTOM, 9 * s + 7 },
        { Direction::BOTTOM_RIGHT, 9 * s + 7 }, { Direction::TOP_RIGHT, 9 * s + 7 },
    };
    for ( const Case & c : cases ) {
        // The map is built afresh for each direction, so the hero of the previous case no longer
        // stands beside the monster.
        world.Reset();
        kit::WorldBuilder( 7, 7 ).build();
        Heroes * hero = kit::placeHero( Maps::GetDirectionIndex( monsterIndex, c.heroDirection ), 3 );
        hero->SetAttackedMonsterTileIndex( monsterIndex );
        const std::pair<uint32_t, uint32_t> sprites = Maps::Tiles::GetMonsterSpriteIndices( world.GetTiles( monsterIndex ), s );
        EXPECT_EQ( sprites.first, c.frame ) << Direction::String( c.heroDirection );
        // The second number is a sprite to draw over the first, and 0 means there is none: an
        // attacking monster consists of a single frame.
        EXPECT_EQ( sprites.second, 0U ) << Direction::String( c.heroDirection );

        // A neighbour that attacks another tile changes nothing.
        hero->SetAttackedMonsterTileIndex( monsterIndex + 1 );
        EXPECT_EQ( Maps::Tiles::GetMonsterSpriteIndices( world.GetTiles( monsterIndex ), s ).first, 9 * s );
    }

    // Idle: the step depends on x times y plus the tick, which wraps without overflow.
    world.Reset();
    kit::WorldBuilder( 7, 7 ).build();
    const auto & idle = norvane::getMonsterAnimationSequence();
    // The ticks near the top of the range make the sum wrap: for (3, 3) and the largest value, 9 +
    // 4294967295 becomes 8, which is step 8.
    for ( const uint32_t tick : { 0U, 7U, std::numeric_limits<uint32_t>::max(), std::numeric_limits<uint32_t>::max() - 3 } ) {
        Game::MapsAnimationFrame() = tick;
        for ( const int32_t index : { monsterIndex, monsterIndex + 1, monsterIndex + 7 } ) {
            const norvane::Point point = Maps::GetPoint( index );
            // The sum is taken in unsigned 32-bit arithmetic, where wrapping is well defined, and
            // only then reduced to the 15 steps. With tick 7, tile (3, 3) gives 16 mod 15 = 1.
            const uint32_t step = ( static_cast<uint32_t>( point.x * point.y ) + tick ) % 15;
            const std::pair<uint32_t, uint32_t> sprites = Maps::Tiles::GetMonsterSpriteIndices( world.GetTiles( index ), s );
            EXPECT_EQ( sprites.first, 9 * s );
            // The idle sequence counts from the frame after the standing one, hence the 1. The
            // standing frame itself is returned as the first sprite.
            EXPECT_EQ( sprites.second, 9 * s + 1 + idle[step] ) << tick << " at " << index;
        }
    }
    // (3, 3) and (4, 3) differ by 3 in x times y: their steps are 3 apart in the sequence.
    Game::MapsAnimationFrame() = 0;
    // With the tick at 0 the step is just x times y: 3 * 3 = 9 for this tile and 4 * 3 = 12 for
    // the next one. Neighbouring monsters therefore do not move in step.
    EXPECT_EQ( Maps::Tiles::GetMonsterSpriteIndices( world.GetTiles( monsterIndex ), s ).second, 9 * s + 1 + idle[9] );
    EXPECT_EQ( Maps::Tiles::GetMonsterSpriteIndices( world.GetTiles( monsterIndex + 1 ), s ).second, 9 * s + 1 + idle[12] );
}

TEST_F( MapTilesDraw, AMonsterIsDrawnFromTheMapMonsterSheetLowerRightOfTheTile )
{
    kit::WorldBuilder builder( 6, 6 );
    // Index 14 on a map 6 wide is tile (2, 2). The map object's sprite counts from 0 while the
    // monster id here is one higher, hence the subtraction.
    builder.object( 14, MP2::OBJ_MONSTER ).sprite( 14, ICN::MONS32, static_cast<uint8_t>( Monster::GOBLIN - 1 ), 5 );
    builder.build();
    const Interface::GameArea & area = view();
    const uint32_t s = Monster( Monster::GOBLIN ).GetSpriteIndex();
    const std::pair<uint32_t, uint32_t> sprites = Maps::Tiles::GetMonsterSpriteIndices( world.GetTiles( 14 ), s );
    // An idle monster has to have a second sprite; with 0 the rectangle check below would look for
    // the wrong frame.
    ASSERT_NE( sprites.second, 0U );

    norvane::Image picture = canvas();
    world.GetTiles( 14 ).RedrawMonster( picture, everyTile, area );
    const kit::DecodedPicture decoded( picture );
    // The monster is placed 16 pixels right of and 30 below the tile's corner, plus the sprite's
    // own offset. The second sprite is checked because it is drawn last and so keeps its whole
    // rectangle.
    EXPECT_EQ( decoded.bounds( ICN::MINIMON, sprites.second ), placed( area, { 2, 2 }, ICN::MINIMON, sprites.second, 16, 30 ) );
    // The standing sprite may be covered entirely by the one drawn over it, so the pixels of the
    // two are counted together.
    EXPECT_GT( decoded.count( ICN::MINIMON, sprites.first ) + decoded.count( ICN::MINIMON, sprites.second ), 0U );

    norvane::Image hidden = canvas();
    // The rectangle holds columns and rows 0 and 1, which leaves tile (2, 2) just outside.
    world.GetTiles( 14 ).RedrawMonster( hidden, { 0, 0, 2, 2 }, area );
    EXPECT_TRUE( kit::DecodedPicture( hidden ).frames().empty() );
}

TEST_F( MapTilesDraw, BoatsAndTheirShadowsTakeTheirSpriteAndMirroringFromTheObjectIndex )
{
    struct Case
    {
        // Going by the cases, the low seven bits choose the sprite and bit 7 mirrors it: 200 is
        // 128 + 72, sprite 72 mirrored, and 5 is sprite 5 as stored. 255 has to be taken out
        // before that split, which would read it as sprite 127.
        uint8_t objectIndex;
        uint32_t sprite;
        bool mirrored;
    };
    // 255 is a boat without a direction; 128 is sprite 0 facing as stored.
    const Case cases[] = { { 255, 18, false }, { 5, 5, false }, { 128, 0, false }, { 130, 2, true }, { 200, 72, true } };
    for ( const Case & c : cases ) {
        world.Reset();
        kit::WorldBuilder builder( 6, 6, kit::groundWater );
        builder.object( 14, MP2::OBJ_BOAT ).sprite( 14, ICN::BOAT32, c.objectIndex, 7 );
        builder.build();
        // Confirms that the index survived the building of the map, so a wrong sprite below can be
        // put down to the drawing.
        ASSERT_EQ( world.GetTiles( 14 ).GetObjectSpriteIndex(), c.objectIndex );
        const Interface::GameArea & area = view();

        // The boat and its shadow go into separate pictures, since the two would cover one
        // another. Both sheets are expected to use the same sprite number and mirroring.
        for ( const int sheet : { ICN::BOAT32, ICN::BOATSHAD } ) {
            norvane::Image picture = canvas();
            if ( sheet == ICN::BOAT32 ) {
                world.GetTiles( 14 ).RedrawBoat( picture, everyTile, area );
            }
            else {
                world.GetTiles( 14 ).RedrawBoatShadow( picture, everyTile, area );
            }
            const kit::DecodedPicture decoded( picture );
            // Both are placed 21 pixels below the tile's corner, plus the offset stored with the
            // sprite of their own sheet.
            const norvane::Rect where = placed( area, { 2, 2 }, sheet, c.sprite, 0, 21 );
            EXPECT_EQ( decoded.bounds( sheet, c.sprite ), where ) << int( c.objectIndex );
            EXPECT_EQ( decoded.at( where.x, where.y ).mirrored, c.mirrored ) << int( c.objectIndex );
        }
    }
}

TEST_F( MapTilesDraw, MinesShowGhostsWhenHauntedOrAbandonedAndGuardiansBesideTheEntrance )
{
    struct Case
    {
        MP2::MapObjectType object;
        uint8_t quantity3;
        int sheet;
        uint32_t sprite;
    };
    // The ghosts step through 15 frames, so tick 37 shows frame 37 mod 15 = 7. A tick above 15
    // makes sure that the remainder is really taken.
    const uint32_t tick = 37;
    // A guardian's frame is its distance from the first guardian spell, so that spell plus 3 shows
    // frame 3. An abandoned mine is haunted without any spell, while a sawmill shows nothing even
    // with the haunting value in its content byte.
    const Case cases[] = {
        { MP2::OBJ_ABANDONED_MINE, 0, ICN::OBJNHAUN, tick % 15 },
        { MP2::OBJ_MINES, Spell::HAUNT, ICN::OBJNHAUN, tick % 15 },
        { MP2::OBJ_MINES, Spell::SET_EARTH_GUARDIAN, ICN::OBJNXTRA, 0 },
        { MP2::OBJ_MINES, Spell::SET_EARTH_GUARDIAN + 3, ICN::OBJNXTRA, 3 },
        { MP2::OBJ_MINES, 0, ICN::UNKNOWN, 0 },
        { MP2::OBJ_SAWMILL, Spell::HAUNT, ICN::UNKNOWN, 0 },
    };
    for ( const Case & c : cases ) {
        world.Reset();
        kit::WorldBuilder builder( 6, 6 );
        // The last argument puts this sprite on the upper layer, the one RedrawTop draws. It is
        // there in every case, so the test also shows that ghosts and guardians do not replace it.
        builder.object( 14, c.object ).sprite( 14, ICN::OBJNMULT, 40, 9, 0, true );
        builder.build();
        // Done after the build, because it works on the finished tile.
        setTileQuantity3( world.GetTiles( 14 ), c.quantity3 );
        Game::MapsAnimationFrame() = tick;
        const Interface::GameArea & area = view();

        norvane::Image picture = canvas();
        world.GetTiles( 14 ).RedrawTop( picture, everyTile, false, area );
        const kit::DecodedPicture decoded( picture );
        const std::string what = std::to_string( c.object ) + "/" + std::to_string( c.quantity3 );
        // The level-2 sprite is drawn after the ghost or guardian.
        EXPECT_EQ( decoded.bounds( ICN::OBJNMULT, 40 ), placed( area, { 2, 2 }, ICN::OBJNMULT, 40 ) ) << what;
        // Each of the two sheets may appear only in the cases that name it, so a mine without a
        // spell has to show neither.
        EXPECT_TRUE( decoded.framesOf( ICN::OBJNHAUN ).empty() || c.sheet == ICN::OBJNHAUN ) << what;
        EXPECT_TRUE( decoded.framesOf( ICN::OBJNXTRA ).empty() || c.sheet == ICN::OBJNXTRA ) << what;
        if ( c.sheet == ICN::OBJNHAUN ) {
            // Exactly one ghost frame may be present. Its place is left unchecked, as the mine's
            // own sprite may lie over part of it.
            EXPECT_EQ( decoded.framesOf( ICN::OBJNHAUN ), std::vector<uint32_t>{ c.sprite } ) << what;
        }
        if ( c.sheet == ICN::OBJNXTRA ) {
            // The guardian stands one tile to the right, 32 pixels from the corner, and the offset
            // stored in its sprite is not added. That is why ownOffset is false here.
            EXPECT_EQ( decoded.bounds( ICN::OBJNXTRA, c.sprite ), placed( area, { 2, 2 }, ICN::OBJNXTRA, c.sprite, 32, 0, false ) ) << what;
        }
    }
}

TEST_F( MapTilesDraw, AHeroOnAHauntedMineStillShowsItsGhosts )
{
    kit::WorldBuilder builder( 6, 6 );
    builder.object( 14, MP2::OBJ_MINES );
    builder.build();
    // The byte is written while the tile still holds the mine, before the hero is put on it.
    setTileQuantity3( world.GetTiles( 14 ), Spell::HAUNT );
    kit::placeHero( 14, 4 );
    // The hero's arrival changes the tile's object type, so a ghost check that looked at that type
    // alone would no longer see a mine. This assertion makes sure the test is in that situation.
    ASSERT_TRUE( world.GetTiles( 14 ).isObject( MP2::OBJ_HEROES ) );
    const Interface::GameArea & area = view();

    norvane::Image picture = canvas();
    world.GetTiles( 14 ).RedrawTop( picture, everyTile, false, area );
    // The tick is 0 after SetUp, so the ghosts are at their first frame.
    EXPECT_EQ( kit::DecodedPicture( picture ).framesOf( ICN::OBJNHAUN ), std::vector<uint32_t>{ 0 } );
}

TEST_F( MapTilesDraw, FlagsOfTheTileBelowAreDrawnAgainAtThatTile )
{
    kit::WorldBuilder builder( 6, 6 );
    // Index 20 is tile (2, 3), directly below tile 14 at (2, 2). It gets a flag and a tree on the
    // upper layer, to show that flags alone are taken from below.
    builder.sprite( 20, ICN::FLAG32, 9, 3, 0, true ).sprite( 20, ICN::TREFIR, 2, 4, 0, true );
    builder.build();
    const Interface::GameArea & area = view();

    norvane::Image picture = canvas();
    world.GetTiles( 14 ).RedrawTopFromBottom( picture, area );
    // Index 32 is tile (2, 5) in the last row, which has no tile beneath it. The call has to draw
    // nothing instead of reaching past the end of the map.
    world.GetTiles( 32 ).RedrawTopFromBottom( picture, area );
    const kit::DecodedPicture decoded( picture );
    // The flag is placed relative to its own tile (2, 3), not to tile (2, 2) that the call was
    // made on.
    EXPECT_EQ( decoded.bounds( ICN::FLAG32, 9 ), placed( area, { 2, 3 }, ICN::FLAG32, 9 ) );
    EXPECT_TRUE( decoded.framesOf( ICN::TREFIR ).empty() );
}

// The rule is a plain function of sheet, sprite index and passable directions, so neither a world
// nor the fixture is needed.
TEST( MapTilesDrawRules, WhichBottomSpritesAWalkingHeroMayLeaveUndrawn )
{
    struct Case
    {
        ICN::IcnId icn;
        uint8_t index;
        int passable;
        bool skip;
    };
    // A tile that can be entered from above lets the sprites of some sheets be left out; the lower
    // mask has no upward direction and gives no such leave.
    const int upper = Direction::TOP;
    const int lower = Direction::BOTTOM | Direction::LEFT;
    uint8_t mountainShadow = 0;
    uint8_t mountainSolid = 0;
    bool foundShadow = false;
    bool foundSolid = false;
    // The first shadow and the first solid sprite are looked up in the mountain table itself, so
    // the cases do not depend on fixed index numbers.
    for ( uint32_t i = 0; i < 256; ++i ) {
        if ( !foundShadow && ObjMnts1::isShadow( static_cast<uint8_t>( i ) ) ) {
            mountainShadow = static_cast<uint8_t>( i );
            foundShadow = true;
        }
        if ( !foundSolid && !ObjMnts1::isShadow( static_cast<uint8_t>( i ) ) ) {
            mountainSolid = static_cast<uint8_t>( i );
            foundSolid = true;
        }
    }
    ASSERT_TRUE( foundShadow && foundSolid );
    // Where the index alone should cause skipping, the row uses the lower mask, and where skipping
    // should not happen whatever the passability, the upper one. The rows with index 100 have it
    // both ways: there the passability decides, and the top-right direction counts as upper as
    // well.
    const Case cases[] = {
        { ICN::ROAD, 3, lower, true },
        { ICN::STREAM, 3, lower, true },
        { ICN::OBJNTWBA, 3, lower, true },
        { ICN::OBJNTWSH, 3, lower, true },
        { ICN::MTNGRAS, mountainShadow, lower, true },
        { ICN::MTNGRAS, mountainSolid, lower, false },
        { ICN::OBJNARTI, 4, lower, true },
        { ICN::OBJNRSRC, 5, upper, false },
        { ICN::OBJNCRCK, 188, lower, true },
        { ICN::OBJNCRCK, 100, lower, false },
        { ICN::OBJNCRCK, 100, upper, true },
        { ICN::OBJNGRAS, 100, Direction::TOP_RIGHT, true },
        { ICN::OBJNGRAS, 100, lower, false },
        { ICN::OBJNMUL2, 13, lower, true },
        { ICN::OBJNMUL2, 14, upper, false },
        { ICN::OBJNTWRD, 32, lower, true },
        { ICN::OBJNTWRD, 31, upper, false },
        { ICN::OBJNWATR, 69, lower, true },
        { ICN::OBJNWATR, 225, lower, true },
        { ICN::OBJNWATR, 226, upper, false },
        { ICN::EXTRAOVR, 0, upper, false },
        { ICN::FLAG32, 2, upper, false },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Interface::SkipRedrawTileBottom4Hero( kit::tilesetOf( c.icn ), c.index, c.passable ), c.skip )
            << ICN::GetString( c.icn ) << " " << int( c.index ) << " " << c.passable;
    }
    // No sheet at all is always left out; the second mountain family, the tree, town, lava and water sheets answer by
    // their own shadow tables whatever the passability.
    EXPECT_TRUE( Interface::SkipRedrawTileBottom4Hero( 0, 7, 0 ) );
    // All 256 index values are compared with the shadow tables. The upper mask is passed on
    // purpose: if passability had a say for these sheets, their solid sprites would be skipped and
    // the comparison would fail.
    for ( uint32_t i = 0; i < 256; ++i ) {
        const auto index = static_cast<uint8_t>( i );
        EXPECT_EQ( Interface::SkipRedrawTileBottom4Hero( kit::tilesetOf( ICN::MTNCRCK ), index, upper ), ObjMnts2::isShadow( index ) ) << i;
        for ( const ICN::IcnId icn : { ICN::TREJNGL, ICN::OBJNTOWN, ICN::OBJNLAV2, ICN::OBJNMULT, ICN::OBJNWAT2 } ) {
            EXPECT_EQ( Interface::SkipRedrawTileBottom4Hero( kit::tilesetOf( icn ), index, upper ),
                       Maps::Tiles::isShadowSprite( icn, index ) )
                << ICN::GetString( icn ) << " " << i;
        }
    }
}

namespace {
    // A 7 x 7 world (or 8 wide, so that the middle tile's index is odd) in which (3, 3) and its neighbours are
    // fogged for blue by the mask; the ring two tiles out is fogged or clear as asked, everything else fogged.
    void fogAroundMiddle( const int mask, const bool ringFogged = true, const int32_t width = 7 )
    {
        // A newly built world is fogged throughout, so fog is only ever cleared here. The reset
        // also drops whatever the previous mask had cleared.
        world.Reset();
        kit::WorldBuilder( width, 7 ).build();
        // Width 7 gives index 3 + 21 = 24, width 8 gives 3 + 24 = 27. The fog pieces with two
        // variants depend on whether this number is even.
        const int32_t middle = 3 + 3 * width;
        for ( int32_t index = 0; index < width * 7; ++index ) {
            const norvane::Point point = Maps::GetPoint( index );
            // Distance in rings, the larger of the two coordinate differences: 0 is the middle, 1
            // its eight neighbours, 2 the ring around those.
            const int32_t distance = std::max( std::abs( point.x - 3 ), std::abs( point.y - 3 ) );
            bool fogged = true;
            if ( index == middle ) {
                fogged = ( mask & Direction::CENTER ) != 0;
            }
            else if ( distance == 1 ) {
                // The direction is taken from the middle towards the neighbour, so it matches the
                // bits of the mask. For CENTER | TOP on a 7-wide map, tiles 24 and 17 stay fogged
                // and the other seven neighbours are cleared.
                fogged = ( mask & Maps::GetDirection( middle, index ) ) != 0;
            }
            else if ( distance == 2 ) {
                fogged = ringFogged;
            }
            if ( !fogged ) {
                // Fog is kept per colour, so the clearing holds for blue and the tests have to ask
                // for blue.
                world.GetTiles( index ).ClearFog( Color::BLUE );
            }
        }
    }
} // namespace

TEST_F( MapTilesDraw, TheFogPieceFollowsTheFoggedNeighbours )
{
    using namespace Direction;
    struct Case
    {
        int mask;
        int sheet;
        uint32_t sprite;
        bool mirrored;
    };
    const int all = TOP_LEFT | TOP | TOP_RIGHT | RIGHT | BOTTOM_RIGHT | BOTTOM | BOTTOM_LEFT | LEFT | CENTER;
    // Tile (3, 3) has index 24, an even one.
    const Case cases[] = {
        { all, tilFogSheet, ( 3 + 3 ) % 4, false },
        { CENTER, ICN::CLOP32, 10, false },
        { CENTER | TOP, ICN::CLOP32, 6, false },
        { CENTER | LEFT, ICN::CLOP32, 7, true },
        { CENTER | RIGHT | LEFT, ICN::CLOP32, 29, false },
        { CENTER | TOP_LEFT | TOP | TOP_RIGHT | RIGHT | BOTTOM_RIGHT, ICN::CLOP32, 14, true },
        { CENTER | TOP_LEFT | TOP | TOP_RIGHT | RIGHT | BOTTOM | BOTTOM_LEFT | LEFT, ICN::CLOP32, 22, false },
        { CENTER | RIGHT | BOTTOM_RIGHT | BOTTOM, ICN::CLOP32, 11, true },
        { CENTER | TOP | RIGHT | BOTTOM | LEFT, ICN::CLOP32, 22, false },
        { CENTER | TOP | TOP_RIGHT | RIGHT | BOTTOM | BOTTOM_RIGHT, ICN::CLOP32, 3, true },
        { CENTER | RIGHT | BOTTOM_RIGHT | BOTTOM | BOTTOM_LEFT | LEFT, ICN::CLOP32, 1, false },
        { CENTER | TOP | RIGHT | LEFT, ICN::CLOP32, 31, false },
        // Corners alone do not count against the lone piece.
        { CENTER | TOP_LEFT | BOTTOM_RIGHT, ICN::CLOP32, 10, false },
        // Right and bottom with the far corner top-left: no step names it, so the full fog tile.
        { CENTER | TOP_LEFT | RIGHT | BOTTOM, tilFogSheet, ( 3 + 3 ) % 4, false },
    };
    // Each mask is set up in a new world and drawn into a new picture, so the order of the rows
    // has no effect.
    for ( const Case & c : cases ) {
        fogAroundMiddle( c.mask );
        const Maps::Tiles & tile = world.GetTiles( 3, 3 );
        // Checks the set-up: the tile has to see exactly the fog that was asked for, otherwise the
        // piece drawn says nothing about the mask.
        ASSERT_EQ( tile.GetFogDirections( Color::BLUE ), c.mask ) << Direction::String( c.mask );
        const Interface::GameArea & area = view();
        norvane::Image picture = canvas();
        tile.RedrawFogs( picture, Color::BLUE, area );
        const kit::DecodedPicture decoded( picture );
        // One piece per tile. This is fatal because the next line takes the first frame from the
        // list.
        ASSERT_EQ( decoded.frames().size(), 1U ) << Direction::String( c.mask );
        const kit::SheetFrame drawn = decoded.frames().front();
        EXPECT_TRUE( drawn.is( c.sheet, c.sprite ) ) << Direction::String( c.mask ) << ": " << drawn.sheet << "/" << drawn.frame;
        EXPECT_EQ( drawn.mirrored, c.mirrored ) << Direction::String( c.mask );
        // Edge pieces have their own size and offset and are compared by rectangle; the full fog
        // tile is simply expected to fill its 32 x 32 square.
        if ( c.sheet == ICN::CLOP32 ) {
            // A mirrored piece keeps its right edge where the plain one has its left: x 32 + offset - width.
            const norvane::Sprite sprite = kit::mapSheetSprite( ICN::CLOP32, c.sprite );
            const norvane::Rect plain = placed( area, { 3, 3 }, ICN::CLOP32, c.sprite );
            // plain.x already holds the sprite's offset, so it is taken away first to get back to
            // the tile's corner. With the corner at 100, an offset of 4 and a width of 20, the
            // plain piece starts at 104 and the mirrored one at 100 + 32 + 4 - 20 = 116.
            const norvane::Rect expected =
                c.mirrored ? norvane::Rect( plain.x - sprite.x() + 32 + sprite.x() - sprite.width(), plain.y, plain.width, plain.height )
                           : plain;
            EXPECT_EQ( decoded.bounds( c.sheet, c.sprite ), expected ) << Direction::String( c.mask );
        }
        else {
            EXPECT_TRUE( decoded.fills( tileRect( area, { 3, 3 } ), c.sheet, c.sprite ) );
        }
    }

    // The steps with two sprites take the first on a tile of odd index.
    fogAroundMiddle( CENTER | RIGHT | BOTTOM_RIGHT | BOTTOM | BOTTOM_LEFT | LEFT, true, 8 );
    // Makes sure that the width of 8 really gave an odd index, which is 27. The same mask drew
    // sprite 1 on the even tile in the table above.
    ASSERT_EQ( world.GetTiles( 3, 3 ).GetIndex() % 2, 1 );
    norvane::Image picture = canvas();
    world.GetTiles( 3, 3 ).RedrawFogs( picture, Color::BLUE, view() );
    EXPECT_EQ( kit::DecodedPicture( picture ).framesOf( ICN::CLOP32 ), std::vector<uint32_t>{ 0 } );
}

TEST_F( MapTilesDraw, EveryFoggedNeighbourhoodDrawsOnePieceAndTheEdgeOfTheMapCountsAsFog )
{
    // Runs through the 256 fog patterns of the eight neighbours. CENTER is added each time, as a
    // piece is drawn for a tile that is itself fogged.
    for ( int around = 0; around < 256; ++around ) {
        const int mask = around | Direction::CENTER;
        fogAroundMiddle( mask );
        const Interface::GameArea & area = view();
        norvane::Image picture = canvas();
        world.GetTiles( 3, 3 ).RedrawFogs( picture, Color::BLUE, area );
        const std::vector<kit::SheetFrame> frames = kit::DecodedPicture( picture ).frames();
        ASSERT_EQ( frames.size(), 1U ) << Direction::String( mask );
        // Any of the edge pieces 0 to 33 or the full fog tile will do. Which one belongs to which
        // pattern is settled by the tables in the other fog tests.
        EXPECT_TRUE( ( frames.front().sheet == ICN::CLOP32 && frames.front().frame < 34 ) || frames.front().sheet == tilFogSheet )
            << Direction::String( mask );
    }

    // A lone fogged tile is sprite 10.
    fogAroundMiddle( Direction::CENTER, false );
    {
        norvane::Image picture = canvas();
        // The ring two tiles out is clear here, while the same mask in the earlier table had it
        // fogged. The piece is the same, so the choice rests on the direct neighbours.
        world.GetTiles( 3, 3 ).RedrawFogs( picture, Color::BLUE, view() );
        EXPECT_EQ( kit::DecodedPicture( picture ).framesOf( ICN::CLOP32 ), std::vector<uint32_t>{ 10 } );
    }

    // Fogged everywhere: the corner and edge tiles see the outside as fog and draw the full tile, (x + y) mod 4.
    world.Reset();
    kit::WorldBuilder( 6, 6 ).build();
    for ( const norvane::Point & point :
          { norvane::Point( 0, 0 ), norvane::Point( 5, 2 ), norvane::Point( 3, 5 ), norvane::Point( 0, 3 ) } ) {
        const Maps::Tiles & tile = world.GetTiles( point.x, point.y );
        // 511 is all nine direction bits set, the eight neighbours and the centre.
        EXPECT_EQ( tile.GetFogDirections( Color::BLUE ), 511 );
        norvane::Image picture = canvas();
        const Interface::GameArea & area = view();
        // For (5, 2) the sum is 7 and the frame 3; for (3, 5) it is 8, which comes round to frame
        // 0.
        tile.RedrawFogs( picture, Color::BLUE, area );
        EXPECT_TRUE(
            kit::DecodedPicture( picture ).fills( tileRect( area, point ), tilFogSheet, static_cast<uint32_t>( point.x + point.y ) % 4 ) );
    }
    // Off the map counts as fogged even for a tile whose inside neighbours are clear.
    for ( int32_t index = 0; index < 36; ++index ) {
        // Index 12 is tile (0, 2) on the left edge, the one tile that stays fogged.
        if ( index != 12 ) {
            world.GetTiles( index ).ClearFog( Color::BLUE );
        }
    }
    // The neighbours above, below and to the right are clear, so what is left is the tile itself
    // and the three directions that lead off the map.
    EXPECT_EQ( world.GetTiles( 0, 2 ).GetFogDirections( Color::BLUE ),
               Direction::CENTER | Direction::TOP_LEFT | Direction::LEFT | Direction::BOTTOM_LEFT );
}

TEST_F( MapTilesDraw, FogAllAroundLooksTwoTilesFarWithinTheMap )
{
    world.Reset();
    kit::WorldBuilder( 8, 8 ).build();
    // Fogged for blue everywhere: all around, at the corner too.
    EXPECT_TRUE( world.GetTiles( 4, 4 ).isFogAllAround( Color::BLUE ) );
    // A corner tile has most of its surroundings off the map. They must not count as clear.
    EXPECT_TRUE( world.GetTiles( 0, 0 ).isFogAllAround( Color::BLUE ) );

    // A clear tile two away breaks it; three away does not; the tile itself does not count.
    world.GetTiles( 6, 2 ).ClearFog( Color::BLUE );
    // From (4, 4) the cleared tile (6, 2) is two columns and two rows away, the far corner of the
    // area that is looked at. From (3, 5) it is three away and no longer matters.
    EXPECT_FALSE( world.GetTiles( 4, 4 ).isFogAllAround( Color::BLUE ) );
    EXPECT_TRUE( world.GetTiles( 3, 5 ).isFogAllAround( Color::BLUE ) );
    world.Reset();
    kit::WorldBuilder( 8, 8 ).build();
    world.GetTiles( 4, 4 ).ClearFog( Color::BLUE );
    EXPECT_TRUE( world.GetTiles( 4, 4 ).isFogAllAround( Color::BLUE ) );
    // The opposite corner of the same area, two columns left and two rows down, so the reach is
    // tested in both directions.
    world.GetTiles( 2, 6 ).ClearFog( Color::BLUE );
    EXPECT_FALSE( world.GetTiles( 4, 4 ).isFogAllAround( Color::BLUE ) );

    // Fogged for blue but clear for red: all colours must be fogged.
    world.Reset();
    kit::WorldBuilder( 8, 8 ).build();
    world.GetTiles( 5, 5 ).ClearFog( Color::RED );
    EXPECT_TRUE( world.GetTiles( 4, 4 ).isFogAllAround( Color::BLUE ) );
    // One neighbour clear for red is enough to fail the combined question, although blue alone
    // still sees nothing but fog.
    EXPECT_FALSE( world.GetTiles( 4, 4 ).isFogAllAround( Color::BLUE | Color::RED ) );
}

TEST_F( MapTilesDraw, OverAWalkingHeroOnlyTheTallPartsAreDrawnAgain )
{
    kit::WorldBuilder( 6, 6 ).build();
    Maps::Tiles & tile = world.GetTiles( 2, 2 );
    // Bottom: a road (left out), a resource's shadow (even, left out), the resource itself (odd, drawn again).
    tile.AddonsPushLevel1( Maps::TilesAddon( 0, 1, tilesetByte( ICN::ROAD ), 4 ) );
    // Resource sprites come in pairs here: the even index is the shadow and the odd one after it
    // the object.
    tile.AddonsPushLevel1( Maps::TilesAddon( 0, 2, tilesetByte( ICN::OBJNRSRC ), 6 ) );
    tile.AddonsPushLevel1( Maps::TilesAddon( 0, 3, tilesetByte( ICN::OBJNRSRC ), 7 ) );
    const Interface::GameArea & area = view();

    norvane::Image bottom = canvas();
    tile.RedrawBottom4Hero( bottom, everyTile, area );
    // A count of one shows that both the road and the shadow were left out; the next line shows
    // that the remaining frame is the right one and in its place.
    EXPECT_EQ( kit::DecodedPicture( bottom ).frames().size(), 1U );
    EXPECT_EQ( kit::DecodedPicture( bottom ).bounds( ICN::OBJNRSRC, 7 ), placed( area, { 2, 2 }, ICN::OBJNRSRC, 7 ) );

    // Top: only the sprites that stand above heroes; with skipObjs those whose tileset byte reads as an action
    // object code are left out as well.
    uint8_t highIndex = 0;
    uint8_t lowIndex = 0;
    bool foundHigh = false;
    bool foundLow = false;
    // Looks up one town sprite that stands above heroes and one that does not, so that the test
    // follows the program's own table.
    for ( uint32_t i = 0; i < 256; ++i ) {
        if ( !foundHigh && ICN::HighlyObjectSprite( ICN::OBJNTOWN, i ) ) {
            highIndex = static_cast<uint8_t>( i );
            foundHigh = true;
        }
        if ( !foundLow && !ICN::HighlyObjectSprite( ICN::OBJNTOWN, i ) ) {
            lowIndex = static_cast<uint8_t>( i );
            foundLow = true;
        }
    }
    ASSERT_TRUE( foundHigh && foundLow );
    // The world is replaced by one of the same size, so the view taken above still fits. The tile
    // reference from the first half belongs to the earlier contents and is not used again.
    kit::WorldBuilder( 6, 6 ).sprite( 14, ICN::OBJNTOWN, highIndex, 5, 0, true ).sprite( 15, ICN::OBJNTOWN, lowIndex, 6, 0, true ).build();
    // The expectation is worked out from the same lookup that the skipping is described by, so the
    // test holds whichever way the town sheet's byte reads.
    const bool townCodeIsAction = MP2::isActionObject( static_cast<MP2::MapObjectType>( tilesetByte( ICN::OBJNTOWN ) ) );
    for ( const bool skip : { false, true } ) {
        norvane::Image top = canvas();
        world.GetTiles( 14 ).RedrawTop4Hero( top, everyTile, skip, area );
        world.GetTiles( 15 ).RedrawTop4Hero( top, everyTile, skip, area );
        const kit::DecodedPicture decoded( top );
        // The high sprite goes missing in one combination only: skipping is asked for and the byte
        // reads as an action object.
        EXPECT_EQ( decoded.count( ICN::OBJNTOWN, highIndex ) > 0, !( skip && townCodeIsAction ) );
        // The low sprite stays undrawn with either setting, since the hero has to remain visible
        // in front of it.
        EXPECT_EQ( decoded.count( ICN::OBJNTOWN, lowIndex ), 0U );
    }
}

namespace {
    // Every drawing function over every tile of the loaded world and the border ring around it, through a view
    // centred on the point.
    void drawWholeWorldAround( const norvane::Point & center, norvane::Image & picture )
    {
        // Nothing is checked in this helper: its purpose is to run each drawing function on each
        // tile, and the caller's test fails if one of them crashes. It sets the view up itself,
        // being a free function outside the fixture.
        Interface::GameArea & area = Interface::Basic::Get().getGameArea();
        area.SetAreaPosition( 0, 0, 448, 448 );
        area.SetCenter( center );
        // Both loops run from -1 up to and including the map's size, one step beyond either edge,
        // so the border ring is covered as well.
        for ( int32_t y = -1; y <= world.h(); ++y ) {
            for ( int32_t x = -1; x <= world.w(); ++x ) {
                if ( x < 0 || y < 0 || x >= world.w() || y >= world.h() ) {
                    Maps::Tiles::RedrawEmptyTile( picture, { x, y }, everyTile, area );
                    // No tile exists at a border point, so the rest of the loop, which fetches
                    // one, has to be skipped.
                    continue;
                }
                const Maps::Tiles & tile = world.GetTiles( x, y );
                tile.RedrawTile( picture, everyTile, area );
                // Both puzzle settings are drawn over one another; the resulting picture is of no
                // interest, only that both branches run.
                for ( const bool puzzle : { false, true } ) {
                    tile.RedrawBottom( picture, everyTile, puzzle, area );
                    tile.RedrawObjects( picture, puzzle, area );
                    tile.RedrawTop( picture, everyTile, puzzle, area );
                }
                tile.RedrawMonster( picture, everyTile, area );
                tile.RedrawBoatShadow( picture, everyTile, area );
                tile.RedrawBoat( picture, everyTile, area );
                tile.RedrawTopFromBottom( picture, area );
                tile.RedrawBottom4Hero( picture, everyTile, area );
                tile.RedrawTop4Hero( picture, everyTile, true, area );
                // Fog pieces are drawn for tiles that are fogged themselves, the same condition
                // under which the other tests call RedrawFogs.
                if ( tile.isFog( Color::BLUE ) ) {
                    tile.RedrawFogs( picture, Color::BLUE, area );
                }
            }
        }
    }
} // namespace

TEST_F( MapTilesDraw, DamagedMapsTheLoaderAcceptsDrawWithoutFault )
{
    Settings & conf = Settings::Get();
    // The current map's settings are global. A copy is kept and put back at the end, after the
    // players have been cleared.
    const Maps::FileInfo savedInfo = conf.CurrentFileInfo();
    conf.GetPlayers().Init( Color::BLUE | Color::GREEN );
    // Both colours are entered as playing, under computer control, before any map is loaded.
    for ( const int color : { Color::BLUE, Color::GREEN } ) {
        Players::SetPlayerControl( color, CONTROL_AI );
        Players::SetPlayerInGame( color, true );
    }
    Maps::FileInfo info;
    info.width = 36;
    info.height = 36;
    conf.SetCurrentFileInfo( info );

    // The sample map cut at every record boundary, and a map whose tiles carry the largest value in every field the
    // drawing reads.
    const kit::Mp2Map sample = kit::mp2SampleMap();
    const std::vector<uint8_t> whole = sample.bytes();
    std::vector<std::vector<uint8_t>> corpus;
    // Each cut gives the loader a file that ends exactly between two records, from which it may or
    // may not accept what is left.
    for ( const size_t boundary : kit::mp2RecordBoundaries( sample ) ) {
        corpus.push_back( kit::mp2Truncated( whole, boundary ) );
    }
    kit::Mp2Map extreme = kit::mp2SampleMap();
    // Every third of the 1296 tiles is altered, 432 in all, so altered tiles lie next to ordinary
    // ones.
    for ( int32_t index = 0; index < 36 * 36; index += 3 ) {
        MP2::mp2tile_t & tile = extreme.tile( index );
        // Ground numbers start at the top of the 14-bit range and run down from there: 16383 for
        // tile 0, 15090 for tile 1293.
        tile.groundSprite = static_cast<uint16_t>( 0x3FFF - index );
        // The casts to a byte wrap on purpose, so the tileset and index fields pass through many
        // values over the map: index 258 gives 2 here, and index 300 gives 211 in the upper
        // tileset below.
        tile.level1Tileset = static_cast<uint8_t>( index );
        tile.level1Index = static_cast<uint8_t>( 254 - index % 7 );
        tile.level2Tileset = static_cast<uint8_t>( 255 - index );
        tile.level2Index = static_cast<uint8_t>( index );
        tile.quantity1 = 255;
        tile.quantity2 = 255;
        tile.flipFlags = 255;
        // Multiplying by 7 spreads the object types over the byte's range: index 300 gives 2100,
        // which wraps to 52.
        tile.objectType = static_cast<uint8_t>( index * 7 );
    }
    corpus.push_back( extreme.bytes() );

    size_t drawn = 0;
    for ( const std::vector<uint8_t> & bytes : corpus ) {
        // A map that the loader turns down is a fair outcome and is left out; what is tested is
        // the drawing of those it takes.
        if ( !world.LoadMapMP2( bytes.data(), bytes.size() ) ) {
            continue;
        }
        ++drawn;
        // One below the largest tick, so that sums with a tile's position wrap while the map is
        // drawn.
        Game::MapsAnimationFrame() = std::numeric_limits<uint32_t>::max() - 1;
        // Two opposite corners of the map, where the view reaches furthest outside it. The
        // position of each hero on the map is added below.
        std::vector<norvane::Point> centres{ { 0, 0 }, { world.w() - 1, world.h() - 1 } };
        for ( const Heroes * hero : world.GetAllHeroes() ) {
            // The list may hold null entries and heroes that stand nowhere on the map; their index
            // must not be turned into a point.
            if ( hero != nullptr && Maps::isValidAbsIndex( hero->GetIndex() ) ) {
                centres.push_back( Maps::GetPoint( hero->GetIndex() ) );
            }
        }
        for ( const norvane::Point & centre : centres ) {
            norvane::Image picture = canvas();
            drawWholeWorldAround( centre, picture );
        }
    }
    // At least two maps have to get through. Without this the test would also pass if the loader
    // refused every one and nothing was drawn.
    EXPECT_GT( drawn, 1U );

    // The last damaged map, the players and the map settings are removed again, since later tests
    // of the program use the same globals.
    world.Reset();
    conf.GetPlayers().clear();
    conf.SetCurrentFileInfo( savedInfo );
}

TEST_F( MapTilesDraw, EachStepOfTheFogTableDrawsItsPiece )
{
    // Short names for the directions, so that each row of the table reads as a list of fogged
    // neighbours.
    constexpr int TL = Direction::TOP_LEFT;
    constexpr int T = Direction::TOP;
    constexpr int TR = Direction::TOP_RIGHT;
    constexpr int R = Direction::RIGHT;
    constexpr int BR = Direction::BOTTOM_RIGHT;
    constexpr int B = Direction::BOTTOM;
    constexpr int BL = Direction::BOTTOM_LEFT;
    constexpr int L = Direction::LEFT;
    constexpr int C = Direction::CENTER;
    struct Case
    {
        // Many rows come in pairs: swapping left and right in the mask gives the same sprite with
        // the mirroring reversed. R is sprite 7 as stored and L is sprite 7 mirrored. When a row
        // is changed, its counterpart should be looked at too.
        int mask;
        uint32_t sprite;
        bool mirrored;
    };
    // One mask per step, its fogged column with everything else clear; the middle tile's index is even.
    const Case cases[] = {
        { C, 10, false },
        { T | C, 6, false },
        { R | C, 7, false },
        { L | C, 7, true },
        { B | C, 8, false },
        { T | B | C, 9, false },
        { R | L | C, 29, false },
        { TL | T | TR | R | BR | C, 14, true },
        { TR | R | BR | B | BL | C, 13, true },
        { TL | T | TR | R | B | L | C, 23, false },
        { TL | T | R | BR | B | L | C, 17, false },
        { T | TR | R | BR | B | L | C, 16, true },
        { TL | T | TR | R | BR | B | L | C, 22, true },
        { TL | T | TR | BL | L | C, 14, false },
        { TL | T | R | B | BL | L | C, 16, false },
        { T | TR | R | B | BL | L | C, 17, true },
        { TL | BR | B | BL | L | C, 13, false },
        { T | R | BR | B | BL | L | C, 18, false },
        { TL | T | R | BR | B | BL | L | C, 15, false },
        { T | TR | R | BR | B | BL | L | C, 15, true },
        { TL | T | TR | R | B | BL | L | C, 22, false },
        { B | BL | L | C, 11, false },
        { R | BR | B | C, 11, true },
        { TL | T | L | C, 12, false },
        { T | TR | R | C, 12, true },
        { TL | T | R | B | L | C, 19, false },
        { T | TR | R | B | L | C, 19, true },
        { T | R | B | BL | L | C, 20, false },
        { T | R | BR | B | L | C, 20, true },
        { T | R | B | L | C, 22, false },
        { R | B | BL | L | C, 24, false },
        { R | BR | B | L | C, 24, true },
        { TL | T | B | L | C, 25, false },
        { T | TR | R | B | C, 25, true },
        { T | B | BL | L | C, 26, false },
        { T | R | BR | B | C, 26, true },
        { TL | T | R | L | C, 30, false },
        { T | TR | R | L | C, 30, true },
        { B | L | C, 27, false },
        { R | B | C, 27, true },
        { T | L | C, 28, false },
        { T | R | C, 28, true },
        { T | R | L | C, 31, false },
        { T | R | B | C, 32, false },
        { T | B | L | C, 32, true },
        { R | B | L | C, 33, false },
        { R | BR | B | BL | L | C, 1, false },
        { TL | T | TR | R | L | C, 5, false },
        { TL | T | B | BL | L | C, 3, false },
        { T | TR | R | BR | B | C, 3, true },
    };
    for ( const Case & c : cases ) {
        // The ring two tiles out stays fogged, which is the default, and it must not influence the
        // choice.
        fogAroundMiddle( c.mask );
        norvane::Image picture = canvas();
        world.GetTiles( 3, 3 ).RedrawFogs( picture, Color::BLUE, view() );
        const std::vector<kit::SheetFrame> frames = kit::DecodedPicture( picture ).frames();
        // A fatal check, because front() on an empty list would be undefined.
        ASSERT_EQ( frames.size(), 1U ) << Direction::String( c.mask );
        EXPECT_TRUE( frames.front().is( ICN::CLOP32, c.sprite ) ) << Direction::String( c.mask ) << ": " << frames.front().frame;
        EXPECT_EQ( frames.front().mirrored, c.mirrored ) << Direction::String( c.mask );
    }
}

TEST_F( MapTilesDraw, ABoatFadingInToItsTileTakesTheFadesAlphaAndOtherBoatsDoNot )
{
    // The two boats carry different sprites, 3 and 4, so the decoder can say which of them was
    // drawn. They lie one below the other, at (2, 2) and (2, 3).
    kit::WorldBuilder builder( 6, 6, kit::groundWater );
    builder.object( 14, MP2::OBJ_BOAT ).sprite( 14, ICN::BOAT32, 3, 7 );
    builder.object( 20, MP2::OBJ_BOAT ).sprite( 20, ICN::BOAT32, 4, 8 );
    builder.build();
    const Interface::GameArea & area = view();

    // A fade in starts fully transparent.
    Game::ObjectFadeAnimation::PrepareFadeTask( MP2::OBJ_BOAT, 14, 14, false, true );
    // With alpha 0 the fading boat leaves no pixels, which makes the fade visible to the decoder
    // as the absence of its frame.
    ASSERT_EQ( Game::ObjectFadeAnimation::GetFadeTask().alpha, 0 );
    norvane::Image picture = canvas();
    world.GetTiles( 14 ).RedrawBoat( picture, everyTile, area );
    world.GetTiles( 20 ).RedrawBoat( picture, everyTile, area );
    const kit::DecodedPicture decoded( picture );
    // Boat 14 is the object of the fade and does not appear; boat 20 is drawn as usual although a
    // boat fade is running.
    EXPECT_EQ( decoded.framesOf( ICN::BOAT32 ), std::vector<uint32_t>{ 4 } );

    // A monster's fade leaves boats alone.
    Game::ObjectFadeAnimation::PrepareFadeTask( MP2::OBJ_NONE, 14, 14, false, false );
    norvane::Image after = canvas();
    // The task still names tile 14 but no longer a boat, so the tile alone must not be enough to
    // apply the fade. The boat is drawn again in its full rectangle.
    world.GetTiles( 14 ).RedrawBoat( after, everyTile, area );
    EXPECT_EQ( kit::DecodedPicture( after ).bounds( ICN::BOAT32, 3 ), placed( area, { 2, 2 }, ICN::BOAT32, 3, 0, 21 ) );
}
