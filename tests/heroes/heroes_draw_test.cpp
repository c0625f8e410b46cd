/*
 * Places stub heroes on a 6 x 6 map and checks which sprites are chosen for hero, flag, shadow and
 * foam, where they go, what reaches the screen and which neighbouring tiles need redrawing. The
 * fixture fills shared sprite sheets, and most sprite checks compare addresses inside them, so a
 * right-looking sprite from the wrong sheet still fails. Placement tests work on computed
 * positions, while two tests draw into an image and read its pixels. Redraw index tests first
 * compute each hero's indexes and then update them against a neighbouring tile. Sheets, world and
 * animation counter are global, so they are set up and cleared around each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "agg_image.h"
#include "color.h"
#include "direction.h"
#include "game.h"
#include "heroes.h"
#include "heroes_draw.h"
#include "icn.h"
#include "image.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "kit_hero.h"
#include "kit_map_sheets.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_tiles.h"
#include "race.h"
#include "world.h"

namespace {
    // Every sheet the hero drawing reads, filled with sprites that differ in size and
    // offset so that a wrong sprite or a wrong placement shows.
    const std::vector<int> heroDrawSheets{ ICN::KNGT32,   ICN::BARB32,   ICN::SORC32,   ICN::WRLK32,   ICN::WZRD32,   ICN::NECR32,
                                           ICN::BOAT32,   ICN::B_FLAG32, ICN::G_FLAG32, ICN::R_FLAG32, ICN::Y_FLAG32, ICN::O_FLAG32,
                                           ICN::P_FLAG32, ICN::B_BFLG32, ICN::G_BFLG32, ICN::R_BFLG32, ICN::Y_BFLG32, ICN::O_BFLG32,
                                           ICN::P_BFLG32, ICN::SHADOW32, ICN::BOATSHAD, ICN::FROTH };

    // The remainders by 7, 5 and 11 repeat together only after 385 indexes, so no two of the 90
    // frames share width and offsets. Index 18 gives width 14, offset (3, -7) and colour 28. The
    // same index in another sheet gives an equal sprite, which is why tests compare addresses and
    // not contents.
    norvane::Sprite heroDrawTestSprite( const uint32_t index )
    {
        norvane::Sprite sprite( 10 + static_cast<int32_t>( index % 7 ), 12, static_cast<int32_t>( index % 5 ),
                                -static_cast<int32_t>( index % 11 ) );
        sprite.fill( static_cast<uint8_t>( 10 + index % 200 ) );
        return sprite;
    }

    class HeroDrawFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            world.NewMaps( 6, 6 );
            for ( const int sheet : heroDrawSheets ) {
                // The sheets hold every frame their rows name: 54 hero frames, 72 boat shadows, 86 shadows on foot.
                std::vector<norvane::Sprite> & sprites = norvane::AGG::icnSheet( sheet );
                sprites.clear();
                for ( uint32_t i = 0; i < 90; ++i ) {
                    sprites.push_back( heroDrawTestSprite( i ) );
                }
            }
            // Standing flags take their frame from this global counter, so it has to start from a
            // known value.
            Game::MapsAnimationFrame() = 0;
        }

        // Undoes the global changes, so the next test doesn't inherit sprites, heroes or a running
        // flag wave.
        void TearDown() override
        {
            for ( const int sheet : heroDrawSheets ) {
                norvane::AGG::icnSheet( sheet ).clear();
            }
            Game::MapsAnimationFrame() = 0;
            world.Reset();
        }

        // The tile index is y * 6 + x, so 14 is tile (2, 2). Facing and sprite index are set
        // independently: callers that care about the row must pass an index that fits the facing.
        // Each hero on the map at the same time gets its own id.
        static kit::HeroStub & hero( const int32_t index, const int id, const int direction, const int spriteIndex )
        {
            auto & placed = static_cast<kit::HeroStub &>( *kit::placeHero( index, id ) );
            placed.color = Color::BLUE;
            placed.setDirection( direction );
            placed.SetSpriteIndex( spriteIndex );
            return placed;
        }

        // Returns the address of the frame in its sheet. Such a pointer lasts only while the sheet
        // keeps its storage, so take it after the sheet has been filled.
        static const norvane::Sprite * sprite( const int sheet, const int index )
        {
            return &norvane::AGG::GetICN( sheet, static_cast<uint32_t>( index ) );
        }
    };
} // namespace

TEST_F( HeroDrawFixture, SpritesComeFromTheRowOfTheFacingAndStayInside )
{
    struct Case
    {
        int direction;
        int frame;
        bool turning;
        // Index in the hero and flag sheets: the start of the row plus the frame modulo 9. Rows
        // start at 0 for top, 9 and 27 for the upper and lower diagonals, 18 for sideways, 36 for
        // bottom and 45 for turning. Left and right share a row. The smallest int leaves -2, which
        // becomes 7, so facing left gives 18 + 7 = 25.
        int expected;
        // Kept apart from the expected hero index because turning doesn't affect it: facing right
        // with frame 2, a turning hero uses 45 + 2 = 47 but the foam 18 + 2 = 20.
        int froth;
    };
    // Frames from saved games may be anything: the remainder is never negative and the index never leaves its row.
    // The foam always takes the facing's row.
    const Case cases[] = { { Direction::TOP, 3, false, 3, 3 },
                           { Direction::TOP_LEFT, 1, false, 10, 10 },
                           { Direction::TOP_RIGHT, 8, false, 17, 17 },
                           { Direction::LEFT, 0, false, 18, 18 },
                           { Direction::RIGHT, 47, false, 20, 20 },
                           { Direction::BOTTOM_LEFT, 4, false, 31, 31 },
                           { Direction::BOTTOM_RIGHT, 9, false, 27, 27 },
                           { Direction::BOTTOM, 5, false, 41, 41 },
                           { Direction::RIGHT, 2, true, 47, 20 },
                           { Direction::BOTTOM, 53, true, 53, 44 },
                           { Direction::TOP_LEFT | Direction::TOP, 4, false, 4, 4 },
                           { Direction::RIGHT, -1, false, 26, 26 },
                           { Direction::TOP, -9, false, 0, 0 },
                           { Direction::LEFT, -2147483647 - 1, false, 25, 25 },
                           { Direction::BOTTOM, 2147483647, true, 46, 37 } };

    kit::HeroStub & knight = hero( 14, 1, Direction::RIGHT, 18 );
    for ( const Case & c : cases ) {
        SCOPED_TRACE( "direction " + std::to_string( c.direction ) + " frame " + std::to_string( c.frame ) );
        knight.setDirection( c.direction );
        EXPECT_EQ( &SpriteHero( knight, c.frame, c.turning ), sprite( ICN::KNGT32, c.expected ) );
        EXPECT_EQ( &SpriteFroth( knight, c.frame ), sprite( ICN::FROTH, c.froth ) );
        // Receives the flag's wave offset. Only the chosen sprite matters here, so the value is
        // not checked.
        norvane::Point wave;
        EXPECT_EQ( &SpriteFlag( knight, c.frame, c.turning, wave ), sprite( ICN::B_FLAG32, c.expected ) );
    }
}

TEST_F( HeroDrawFixture, SheetsFollowRaceColourAndBoatAndUnknownOnesGiveTheErrorSprite )
{
    kit::HeroStub & walker = hero( 14, 1, Direction::TOP, 2 );
    const std::pair<int, int> races[] = { { Race::KNIGHT, ICN::KNGT32 },    { Race::BARBARIAN, ICN::BARB32 },
                                          { Race::SORCERESS, ICN::SORC32 }, { Race::WARLOCK, ICN::WRLK32 },
                                          { Race::WIZARD, ICN::WZRD32 },    { Race::NECROMANCER, ICN::NECR32 } };
    for ( const auto & [race, sheet] : races ) {
        walker.race = race;
        EXPECT_EQ( &SpriteHero( walker, 2, false ), sprite( sheet, 2 ) ) << "race " << race;
    }
    // A missing sheet or frame gives this sprite and not a null pointer, so drawing code can still
    // read its size.
    const norvane::Sprite * errorSprite = sprite( ICN::UNKNOWN, 0 );
    for ( const int race : std::initializer_list<int>{ Race::NONE, Race::MULTI, Race::RANDOM, 3 } ) {
        walker.race = race;
        EXPECT_EQ( &SpriteHero( walker, 2, false ), errorSprite ) << "race " << race;
    }
    // The loop above ends on a race that has no sheet, so a valid one is restored before the hero
    // boards.
    walker.race = Race::KNIGHT;
    walker.SetShipMaster( true );
    EXPECT_EQ( &SpriteHero( walker, 2, false ), sprite( ICN::BOAT32, 2 ) );

    const int colours[] = { Color::BLUE, Color::GREEN, Color::RED, Color::YELLOW, Color::ORANGE, Color::PURPLE };
    const int footFlags[] = { ICN::B_FLAG32, ICN::G_FLAG32, ICN::R_FLAG32, ICN::Y_FLAG32, ICN::O_FLAG32, ICN::P_FLAG32 };
    const int boatFlags[] = { ICN::B_BFLG32, ICN::G_BFLG32, ICN::R_BFLG32, ICN::Y_BFLG32, ICN::O_BFLG32, ICN::P_BFLG32 };
    norvane::Point wave;
    // The three arrays run in parallel: position i holds a colour, its flag on foot and its flag
    // aboard.
    for ( size_t i = 0; i < 6; ++i ) {
        walker.color = colours[i];
        walker.SetShipMaster( false );
        EXPECT_EQ( &SpriteFlag( walker, 2, false, wave ), sprite( footFlags[i], 2 ) );
        walker.SetShipMaster( true );
        EXPECT_EQ( &SpriteFlag( walker, 2, false, wave ), sprite( boatFlags[i], 2 ) );
    }
    // The previous loop leaves the hero aboard, so these values go through the choice of boat
    // flags. A mix of two valid colours counts as unknown as well.
    for ( const int colour : std::initializer_list<int>{ Color::NONE, Color::BLUE | Color::RED, 64 } ) {
        walker.color = colour;
        EXPECT_EQ( &SpriteFlag( walker, 2, false, wave ), errorSprite ) << "colour " << colour;
    }

    // A frame the sheet lacks is the error sprite too.
    walker.color = Color::BLUE;
    walker.SetShipMaster( false );
    // Shrinking leaves frames 0 to 4, while facing top with frame 7 asks for index 7. The error
    // sprite lives in another sheet, so its saved address stays valid.
    norvane::AGG::icnSheet( ICN::KNGT32 ).resize( 5 );
    EXPECT_EQ( &SpriteHero( walker, 7, false ), errorSprite );
}

TEST_F( HeroDrawFixture, ShadowIndexesOnFootAndAboard )
{
    kit::HeroStub & walker = hero( 14, 1, Direction::RIGHT, 18 );
    // Pairs of hero frame and shadow frame. Frames 9 to 35 are moved up by 50, for example 9 to
    // 59, while 0 to 8 and 36 to 45 keep their number. The turning frames follow no single offset
    // and are therefore listed one by one. Outside 0 to 53 the row of the facing is used: 60
    // leaves 6, so 18 + 6 + 50 = 74.
    const std::pair<int, int> onFoot[] = { { 0, 0 },
                                           { 8, 8 },
                                           { 9, 59 },
                                           { 35, 85 },
                                           { 36, 36 },
                                           { 45, 45 },
                                           { 46, 55 },
                                           { 47, 55 },
                                           { 48, 48 },
                                           { 49, 58 },
                                           { 50, 57 },
                                           { 51, 56 },
                                           { 52, 52 },
                                           { 53, 53 },
                                           // Beyond the hero's rows: the shadow of the frame the hero shows (18 + 6, 18 + 8).
                                           { 60, 74 },
                                           { -1, 76 } };
    for ( const auto & [frame, index] : onFoot ) {
        EXPECT_EQ( &SpriteShad( walker, frame ), sprite( ICN::SHADOW32, index ) ) << "frame " << frame;
    }

    walker.SetShipMaster( true );
    // Boat shadows have a row of nine for each of the eight facings, which makes 72 frames. Left
    // and right have separate rows because the shadow isn't mirrored with the boat.
    const std::pair<int, int> rows[] = { { Direction::TOP, 0 },           { Direction::TOP_RIGHT, 9 }, { Direction::RIGHT, 18 },
                                         { Direction::BOTTOM_RIGHT, 27 }, { Direction::BOTTOM, 36 },   { Direction::BOTTOM_LEFT, 45 },
                                         { Direction::LEFT, 54 },         { Direction::TOP_LEFT, 63 } };
    for ( const auto & [direction, row] : rows ) {
        walker.setDirection( direction );
        // 48 leaves 3 and -4 becomes 5 modulo 9, so the frame only picks a column and the row
        // comes from the facing.
        EXPECT_EQ( &SpriteShad( walker, 48 ), sprite( ICN::BOATSHAD, row + 3 ) ) << "direction " << direction;
        EXPECT_EQ( &SpriteShad( walker, -4 ), sprite( ICN::BOATSHAD, row + 5 ) ) << "direction " << direction;
    }
}

TEST_F( HeroDrawFixture, LeftFacingHeroIsMirroredOnePixelRightOfItsFlag )
{
    kit::HeroStub & walker = hero( 14, 1, Direction::LEFT, 18 );
    ASSERT_TRUE( ReflectSprite( Direction::LEFT ) && ReflectSprite( Direction::TOP_LEFT ) && ReflectSprite( Direction::BOTTOM_LEFT ) );
    ASSERT_FALSE( ReflectSprite( Direction::RIGHT ) || ReflectSprite( Direction::TOP ) || ReflectSprite( Direction::BOTTOM ) );

    // Standing on foot at animation frame 0: hero sprite 18 and flag sprite 18, no wave.
    const auto placed = HeroesDraw::heroAndFlag( walker, 100, 200 );
    // With width 14 and offset (3, -7), the mirrored hero lands at x = 100 + 33 - 3 - 14 = 116 and
    // the flag at 115. Both have y = 200 - 7 + 32 = 225. Mirroring measures the offset from the
    // right edge, so the width has to be subtracted too.
    const norvane::Sprite & body = *sprite( ICN::KNGT32, 18 );
    const norvane::Sprite & flag = *sprite( ICN::B_FLAG32, 18 );
    EXPECT_EQ( placed[0].sprite, &body );
    EXPECT_TRUE( placed[0].mirror && placed[1].mirror );
    EXPECT_EQ( placed[0].position, norvane::Point( 100 + 33 - body.x() - body.width(), 200 + body.y() + 32 ) );
    EXPECT_EQ( placed[1].position, norvane::Point( 100 + 32 - flag.x() - flag.width(), 200 + flag.y() + 32 ) );

    walker.setDirection( Direction::RIGHT );
    const auto right = HeroesDraw::heroAndFlag( walker, 100, 200 );
    EXPECT_FALSE( right[0].mirror || right[1].mirror );
    // Without mirroring the sprite's own offset is added directly, giving x = 103. The one pixel
    // correction belongs to the mirrored case only.
    EXPECT_EQ( right[0].position, norvane::Point( 100 + body.x(), 200 + body.y() + 32 ) );
}

TEST_F( HeroDrawFixture, StandingFlagWavesOnFootAndIsStillAboard )
{
    kit::HeroStub & walker = hero( 14, 1, Direction::TOP, 0 );
    // The top row's wave: frame 2 lifts the flag 3 pixels down; animation frame 11 is frame 2 of the row.
    Game::MapsAnimationFrame() = 11;
    const norvane::Sprite & waving = *sprite( ICN::B_FLAG32, 2 );
    auto placed = HeroesDraw::heroAndFlag( walker, 0, 0 );
    EXPECT_EQ( placed[1].sprite, &waving );
    EXPECT_EQ( placed[1].position, norvane::Point( waving.x(), waving.y() + 3 + 32 ) );

    // A counter near its wrap still waves within the row.
    Game::MapsAnimationFrame() = 4294967295u; // 4294967295 mod 9 = 3
    // Read as a signed number the counter would be -1, which gives frame 8 of the row. Expecting
    // frame 3 checks that it is reduced as unsigned.
    placed = HeroesDraw::heroAndFlag( walker, 0, 0 );
    EXPECT_EQ( placed[1].sprite, sprite( ICN::B_FLAG32, 3 ) );

    // Aboard, the flag stays at frame 0 with frame 0's offset, 10 pixels higher; a bottom-sideways boat's flag sits 2 higher still.
    walker.SetShipMaster( true );
    walker.setDirection( Direction::BOTTOM_RIGHT );
    walker.SetSpriteIndex( 27 );
    // The animation counter still holds the large value from above, so a waving flag would show
    // sprite 30 here. Getting 27 proves that the counter is ignored aboard.
    const norvane::Sprite & still = *sprite( ICN::B_BFLG32, 27 );
    const norvane::Sprite & boat = *sprite( ICN::BOAT32, 27 );
    placed = HeroesDraw::heroAndFlag( walker, 40, 50 );
    EXPECT_EQ( placed[0].sprite, &boat );
    EXPECT_EQ( placed[0].position, norvane::Point( 40 + boat.x(), 50 - 10 + boat.y() + 32 ) );
    EXPECT_EQ( placed[1].sprite, &still );
    // Sprite 27 has offset (2, -5), so the boat lands at (42, 67) and the flag at (42, 65), the 2
    // extra pixels being the only difference.
    EXPECT_EQ( placed[1].position, norvane::Point( 40 + still.x(), 50 - 10 + still.y() - 2 + 32 ) );

    // Moving, the flag follows the steps without a wave.
    walker.SetShipMaster( false );
    walker.SetModes( Heroes::MOVE_ENABLED );
    walker.setDirection( Direction::RIGHT );
    walker.SetSpriteIndex( 22 );
    // Moving is decided by the mode set above, not by the sprite index. Index 22 is frame 4 of the
    // right-facing row, so the step is 4 x (4 - 1) = 12 pixels. The counter would have picked
    // frame 3, sprite 21, if the flag still waved.
    placed = HeroesDraw::heroAndFlag( walker, 0, 0 );
    const norvane::Sprite & stepFlag = *sprite( ICN::B_FLAG32, 22 );
    EXPECT_EQ( placed[1].sprite, &stepFlag );
    EXPECT_EQ( placed[1].position, norvane::Point( stepFlag.x() + 12, stepFlag.y() + 32 ) );
}

TEST_F( HeroDrawFixture, AStepShiftsEveryPieceTowardItsTarget )
{
    kit::HeroStub & walker = hero( 14, 1, Direction::TOP, 0 );
    walker.SetModes( Heroes::MOVE_ENABLED );
    // This offset comes on top of the step, so it has to appear in moving and still positions
    // alike.
    walker.SetOffset( { 3, -5 } );
    const std::pair<int, norvane::Point> shifts[] = { { Direction::TOP_LEFT, { -16, -16 } },   { Direction::TOP, { 0, -16 } },
                                                      { Direction::TOP_RIGHT, { 16, -16 } },   { Direction::RIGHT, { 16, 0 } },
                                                      { Direction::BOTTOM_RIGHT, { 16, 16 } }, { Direction::BOTTOM, { 0, 16 } },
                                                      { Direction::BOTTOM_LEFT, { -16, 16 } }, { Direction::LEFT, { -16, 0 } } };
    for ( const auto & [direction, shift] : shifts ) {
        SCOPED_TRACE( "direction " + std::to_string( direction ) );
        walker.setDirection( direction );
        walker.SetSpriteIndex( 5 ); // frame 5 of whatever row: 4 x (5 - 1) pixels on
        // Called on the spot to capture the unshifted placements. It must put sprite index 5 back
        // before returning, because the moving placements are taken from the same hero right
        // afterwards.
        const auto still = [&walker]() {
            walker.SetSpriteIndex( 45 + 5 ); // turning frames never shift
            const auto hero = HeroesDraw::heroAndFlag( walker, 0, 0 );
            const auto shadow = HeroesDraw::frothAndShadow( walker, 0, 0 );
            walker.SetSpriteIndex( 5 );
            return std::make_pair( hero, shadow );
        }();
        const auto moved = HeroesDraw::heroAndFlag( walker, 0, 0 );
        const auto movedShadow = HeroesDraw::frothAndShadow( walker, 0, 0 );

        // Sprites differ between frame 5 and turning frame 50; compare against each sprite's own unshifted spot.
        const auto spot = []( const HeroesDraw::Placement & p, const int32_t axis ) {
            // Rebuilds the position a piece has with no step and no offset. The axis is used only
            // when the piece is mirrored; the hero passes 33.
            const int32_t x = p.mirror ? axis - p.sprite->x() - p.sprite->width() : p.sprite->x();
            return norvane::Point( x, p.sprite->y() + 32 );
        };
        EXPECT_EQ( moved[0].position, spot( moved[0], 33 ) + shift + norvane::Point( 3, -5 ) );
        // The shadow is never mirrored, so its plain offset is used even for the left facings,
        // while the step still moves it along with the hero.
        EXPECT_EQ( movedShadow[1].position,
                   norvane::Point( movedShadow[1].sprite->x(), movedShadow[1].sprite->y() + 32 ) + shift + norvane::Point( 3, -5 ) );
        EXPECT_EQ( still.first[0].position, spot( still.first[0], 33 ) + norvane::Point( 3, -5 ) );
    }

    // Frames 0 and 1 have not moved yet; frame 8 is 28 pixels on.
    walker.setDirection( Direction::RIGHT );
    // The step is 4 x (frame - 1) pixels but not below 0: frame 0 would otherwise pull the hero 4
    // pixels back. Frame 2 gives 4 and frame 8 gives 28. The 3 in the check is the offset set at
    // the start, which applies even before the hero moves.
    for ( const auto & [frame, pixels] :
          { std::make_pair( 18, 0 ), std::make_pair( 19, 0 ), std::make_pair( 20, 4 ), std::make_pair( 26, 28 ) } ) {
        walker.SetSpriteIndex( frame );
        const auto placed = HeroesDraw::heroAndFlag( walker, 0, 0 );
        EXPECT_EQ( placed[0].position.x, placed[0].sprite->x() + 3 + pixels ) << "frame " << frame;
    }
}

TEST_F( HeroDrawFixture, FoamOnlyForAMovingBoatInDeepWater )
{
    // A 6 x 6 sea with one island tile at (0, 0).
    kit::WorldBuilder builder( 6, 6, kit::groundWater );
    builder.ground( 0, kit::groundGrass );
    builder.build();

    // Tile (2, 2) is surrounded by water only, while the diagonal step to (1, 1) ends beside the
    // island. That makes the two halves of one step give different answers.
    kit::HeroStub & sailor = hero( 2 * 6 + 2, 1, Direction::TOP_LEFT, 9 );
    sailor.SetShipMaster( true );

    // Standing: no foam even in deep water.
    EXPECT_EQ( HeroesDraw::frothAndShadow( sailor, 0, 0 )[0].sprite, nullptr );
    // A piece that isn't drawn keeps its slot with a null sprite, so the shadow is in slot 1 with
    // or without foam. Code that walks the result has to check the sprite before using it.
    EXPECT_EQ( HeroesDraw::frothAndShadow( sailor, 0, 0 )[1].sprite, sprite( ICN::BOATSHAD, 63 ) );

    sailor.SetModes( Heroes::MOVE_ENABLED );
    // First half of a step towards the island's neighbour (1, 1): the boat's own tile (2, 2) counts, all water.
    sailor.SetSpriteIndex( 9 + 4 );
    EXPECT_TRUE( sailor.isInDeepOcean() );
    const auto foam = HeroesDraw::frothAndShadow( sailor, 100, 100 );
    // Sprite 13 has width 16 and offset (3, -2), and frame 4 is a step of 12 up and left. The foam
    // therefore lands at x = 100 + 32 - 3 - 16 - 12 = 101 and y = 100 - 10 - 2 + 32 - 12 = 108.
    // Its mirror axis is 32 like the flag's, not the hero's 33.
    const norvane::Sprite & froth = *sprite( ICN::FROTH, 13 );
    ASSERT_EQ( foam[0].sprite, &froth );
    EXPECT_TRUE( foam[0].mirror );
    EXPECT_FALSE( foam[1].mirror );
    EXPECT_EQ( foam[0].position, norvane::Point( 100 + 32 - froth.x() - froth.width() - 12, 100 - 10 + froth.y() + 32 - 12 ) );

    // Second half: the target tile (1, 1) touches the island.
    sailor.SetSpriteIndex( 9 + 5 );
    EXPECT_FALSE( sailor.isInDeepOcean() );
    EXPECT_EQ( HeroesDraw::frothAndShadow( sailor, 0, 0 )[0].sprite, nullptr );

    // A boat next to land never shows foam; a tile at the map's edge has fewer neighbours, all water here.
    kit::HeroStub & coaster = hero( 1, 2, Direction::RIGHT, 19 );
    coaster.SetShipMaster( true );
    coaster.SetModes( Heroes::MOVE_ENABLED );
    EXPECT_FALSE( coaster.isInDeepOcean() );
    kit::HeroStub & edge = hero( 5 * 6 + 5, 3, Direction::RIGHT, 19 );
    edge.SetShipMaster( true );
    // This boat was never set moving, so the deep water answer depends on the tiles alone. Foam
    // needs both that answer and the moving mode.
    EXPECT_TRUE( edge.isInDeepOcean() );
}

TEST_F( HeroDrawFixture, RedrawClipsToTheAreaMirrorsAndFades )
{
    // Hero sprite 18: 12 x 4, left half colour 100, right half 200, offset (2, -6). Its flag is thrown far to the right.
    norvane::Sprite body( 12, 4, 2, -6 );
    body.fill( 200 );
    // Two colours make mirroring visible: a flipped sprite shows 200 on the left and 100 on the
    // right.
    norvane::Fill( body, 0, 0, 6, 4, 100 );
    norvane::AGG::icnSheet( ICN::KNGT32 )[18] = body;
    // The large negative offset keeps the flag away from the hero's pixels, which would otherwise
    // be covered in the checks below.
    norvane::Sprite flag( 3, 3, -60, -30 );
    flag.fill( 50 );
    norvane::AGG::icnSheet( ICN::B_FLAG32 )[18] = flag;

    kit::HeroStub & walker = hero( 0, 1, Direction::LEFT, 18 );
    Interface::GameArea area( Interface::Basic::Get().getGameArea() );
    area.SetAreaPosition( 0, 0, 192, 192 );
    const norvane::Rect visibleTiles = area.GetVisibleTileROI();
    // If the hero were outside these tiles nothing would be drawn, and the later checks for an
    // empty screen would prove nothing.
    ASSERT_TRUE( visibleTiles.contains( walker.GetCenter() ) );

    norvane::Image screen( 192, 192 );
    // Clears the screen before drawing, so each check sees the result of one call and no
    // leftovers.
    const auto drawAt = [&]( const int32_t dx, const int32_t dy, const norvane::Rect & tiles ) {
        screen.fill( 0 );
        walker.Redraw( screen, dx, dy, tiles, area );
    };

    // Mirrored at dx + 33 - 2 - 12 = dx + 19: with dx = -25 the sprite spans columns -6..5 and only its mirrored
    // right part is on screen, which is the original's left half.
    drawAt( -25, 0, visibleTiles );
    // The sprite's top row on screen is 26. Pixels are addressed as row * 192 + column, and column
    // 6 is the first one past the sprite's right edge.
    const int32_t top = 0 - 6 + 32;
    for ( int32_t x = 0; x < 6; ++x ) {
        EXPECT_EQ( screen.image()[top * 192 + x], 100 ) << "column " << x;
    }
    EXPECT_EQ( screen.image()[top * 192 + 6], 0 );
    // The flag: mirrored at dx + 32 + 60 - 3 with its top at 32 - 30.
    EXPECT_EQ( screen.image()[2 * 192 + ( -25 + 32 + 60 - 3 )], 50 );

    // Unmirrored, facing right: the left half on the left at dx + 2.
    walker.setDirection( Direction::RIGHT );
    drawAt( 10, 0, visibleTiles );
    EXPECT_EQ( screen.image()[top * 192 + 12], 100 );
    // The sprite covers columns 12 to 23, with the second colour starting at 12 + 6 = 18. Its flag
    // would begin at column 10 - 60 = -50 and is clipped away completely.
    EXPECT_EQ( screen.image()[top * 192 + 18], 200 );
    EXPECT_EQ( screen.image()[top * 192 + 11], 0 );

    // Faded out: nothing; outside the visible tiles: nothing.
    walker.setAlphaValue( 0 );
    drawAt( 10, 0, visibleTiles );
    EXPECT_EQ( screen.image()[top * 192 + 12], 0 );
    // Full opacity is restored so that the next empty result can only come from the tile area,
    // which starts at (1, 1) and leaves out the hero's tile (0, 0).
    walker.setAlphaValue( 255 );
    drawAt( 10, 0, { 1, 1, 3, 3 } );
    EXPECT_EQ( screen.image()[top * 192 + 12], 0 );
    walker.RedrawShadow( screen, 10, 0, { 1, 1, 3, 3 }, area );
    // The last hero drawing left the screen blank and the shadow call doesn't clear it, so this
    // loop covers both. Asserting stops at the first wrong pixel and avoids up to 36864 separate
    // failures.
    for ( int32_t i = 0; i < 192 * 192; ++i ) {
        ASSERT_EQ( screen.image()[i], 0 ) << "pixel " << i;
    }
}

TEST_F( HeroDrawFixture, FlagGoesOverTheHeroAndShadowOverTheFoamWithTheirMirroring )
{
    // The fixture's plain colours can't tell sheets or mirroring apart. These sprites let the
    // decoder read sheet, frame and mirroring back from a drawn pixel, so they must be in place
    // before anything is drawn.
    for ( const int sheet : heroDrawSheets ) {
        std::vector<norvane::Sprite> & sprites = norvane::AGG::icnSheet( sheet );
        for ( uint32_t i = 0; i < sprites.size(); ++i ) {
            sprites[i] = kit::mapSheetSprite( sheet, i );
        }
    }
    kit::WorldBuilder( 6, 6, kit::groundWater ).build();
    Interface::GameArea area( Interface::Basic::Get().getGameArea() );
    area.SetAreaPosition( 0, 0, 192, 192 );

    // Frame 6 lies in the second half of the step, so the target tile (1, 3) decides about the
    // foam. The map is all water, so all four pieces are present.
    kit::HeroStub & sailor = hero( 2 * 6 + 2, 1, Direction::BOTTOM_LEFT, 27 + 6 );
    sailor.SetShipMaster( true );
    sailor.SetModes( Heroes::MOVE_ENABLED );

    norvane::Image screen( 192, 192 );
    screen._disableTransformLayer();
    screen.fill( 0 );
    // The shadow pass has to come first: it draws foam and shadow, which must end up under the
    // boat and flag of the second call.
    sailor.RedrawShadow( screen, 64, 64, area.GetVisibleTileROI(), area );
    sailor.Redraw( screen, 64, 64, area.GetVisibleTileROI(), area );
    const kit::DecodedPicture decoded( screen );

    // Every piece lands where its placement says, mirrored with the hero but the shadow; later pieces cover earlier ones.
    const auto pieces = HeroesDraw::frothAndShadow( sailor, 64, 64 );
    const auto body = HeroesDraw::heroAndFlag( sailor, 64, 64 );
    const struct
    {
        // A reference into the two arrays above, which must therefore stay alive for as long as
        // this table is used. The entries are listed in drawing order, and the overlap check
        // relies on that.
        const HeroesDraw::Placement & placed;
        int sheet;
        uint32_t frame;
    } drawn[] = {
        { pieces[0], ICN::FROTH, 33 }, { pieces[1], ICN::BOATSHAD, 45 + 6 }, { body[0], ICN::BOAT32, 33 }, { body[1], ICN::B_BFLG32, 33 }
    };

    for ( size_t i = 0; i < 4; ++i ) {
        SCOPED_TRACE( "piece " + std::to_string( i ) );
        // Confirms the table names the sprite that was really placed; otherwise the decoder would
        // be searching for the wrong picture.
        ASSERT_EQ( drawn[i].placed.sprite, sprite( drawn[i].sheet, static_cast<int>( drawn[i].frame ) ) );
        const norvane::Rect spot( drawn[i].placed.position, { drawn[i].placed.sprite->width(), drawn[i].placed.sprite->height() } );
        // Bounds of the pixels still visible. Later pieces may hide part of this one, so the
        // bounds are required to lie inside the placement, not to equal it. The width check
        // rejects a piece that never reached the screen.
        const norvane::Rect seen = decoded.bounds( drawn[i].sheet, drawn[i].frame );
        ASSERT_GT( seen.width, 0 );
        EXPECT_TRUE( seen.x >= spot.x && seen.y >= spot.y && seen.x + seen.width <= spot.x + spot.width &&
                     seen.y + seen.height <= spot.y + spot.height );
        for ( int32_t y = seen.y; y < seen.y + seen.height; ++y ) {
            for ( int32_t x = seen.x; x < seen.x + seen.width; ++x ) {
                const kit::SheetFrame pixel = decoded.at( x, y );
                // The bounding box can also contain pixels of other pieces, and these are skipped.
                // Piece 1, the shadow, is the only one expected unmirrored.
                if ( pixel.is( drawn[i].sheet, drawn[i].frame ) ) {
                    ASSERT_EQ( pixel.mirrored, i != 1 ) << x << ", " << y;
                }
            }
        }
        // No pixel of an earlier piece shows where a later one lies.
        for ( size_t later = i + 1; later < 4; ++later ) {
            // Treats a later piece as covering its whole rectangle, so even one pixel of an
            // earlier piece inside it means the drawing order is wrong.
            const norvane::Rect over( drawn[later].placed.position,
                                      { drawn[later].placed.sprite->width(), drawn[later].placed.sprite->height() } );
            for ( int32_t y = over.y; y < over.y + over.height; ++y ) {
                for ( int32_t x = over.x; x < over.x + over.width; ++x ) {
                    ASSERT_FALSE( decoded.at( x, y ).is( drawn[i].sheet, drawn[i].frame ) ) << x << ", " << y;
                }
            }
        }
    }
}

TEST_F( HeroDrawFixture, RedrawIndexesForEveryFacingWalkingAndStanding )
{
    // Every tile holds a resource sprite of odd index: a bottom sprite a passing hero must not hide.
    kit::WorldBuilder builder( 6, 6 );
    for ( int32_t i = 0; i < 36; ++i ) {
        builder.sprite( i, ICN::OBJNRSRC, 1, static_cast<uint32_t>( 100 + i ) );
    }
    builder.build();

    const int32_t at = 2 * 6 + 2;
    kit::HeroStub & walker = hero( at, 1, Direction::RIGHT, 18 );
    const auto tile = []( const int32_t x, const int32_t y ) { return y * 6 + x; };
    struct Case
    {
        int direction;
        // over-below, over-next-below, over-next, under-below, under-next-below
        std::array<int32_t, 5> walking;
        // Standing keeps the tile below and the next tile but loses both next-below entries. Those
        // exist only for walking sideways or diagonally upwards; the other facings give the same
        // five values either way.
        std::array<int32_t, 5> standing;
    };
    const int32_t below = tile( 2, 3 );
    // -1 means that no tile needs redrawing. For a hero at (2, 2) walking left, the tile below is
    // 3 * 6 + 2 = 20, the next-below one 19 and the next one 2 * 6 + 1 = 13.
    const Case cases[] = {
        { Direction::TOP, { below, -1, -1, below, -1 }, { below, -1, -1, below, -1 } },
        { Direction::BOTTOM, { below, -1, -1, below, -1 }, { below, -1, -1, below, -1 } },
        { Direction::TOP_LEFT, { below, tile( 1, 2 ), tile( 1, 1 ), below, tile( 1, 2 ) }, { below, -1, tile( 1, 1 ), below, -1 } },
        { Direction::TOP_RIGHT, { below, tile( 3, 2 ), tile( 3, 1 ), below, tile( 3, 2 ) }, { below, -1, tile( 3, 1 ), below, -1 } },
        { Direction::LEFT, { below, tile( 1, 3 ), tile( 1, 2 ), below, tile( 1, 3 ) }, { below, -1, tile( 1, 2 ), below, -1 } },
        { Direction::RIGHT, { below, tile( 3, 3 ), tile( 3, 2 ), below, tile( 3, 3 ) }, { below, -1, tile( 3, 2 ), below, -1 } },
        { Direction::BOTTOM_LEFT, { below, -1, tile( 1, 3 ), below, -1 }, { below, -1, tile( 1, 3 ), below, -1 } },
        { Direction::BOTTOM_RIGHT, { below, -1, tile( 3, 3 ), below, -1 }, { below, -1, tile( 3, 3 ), below, -1 } },
    };
    const auto indexes = []( const Heroes & h ) {
        // The array takes the fields in the order used by the table, so one comparison covers all
        // five.
        const Heroes::RedrawIndex & r = h.GetRedrawIndex();
        return std::array<int32_t, 5>{ r.overBelow, r.overNextBelow, r.overNext, r.underBelow, r.underNextBelow };
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( "direction " + std::to_string( c.direction ) );
        walker.setDirection( c.direction );
        // No moving mode is set in this test, so the sprite index alone separates the cases: 4 is
        // a walking frame and 45 belongs to the turning row.
        walker.SetSpriteIndex( 4 );
        walker.SetRedrawIndexes();
        EXPECT_EQ( indexes( walker ), c.walking );
        walker.SetSpriteIndex( 45 );
        walker.SetRedrawIndexes();
        EXPECT_EQ( indexes( walker ), c.standing );
    }

    // At the bottom-right corner nothing lies below or beyond.
    kit::HeroStub & cornered = hero( tile( 5, 5 ), 2, Direction::RIGHT, 20 );
    // Plain arithmetic would give tile 35 + 1 = 36 to the right and 41 below, both past the 36
    // tiles of the map.
    cornered.SetRedrawIndexes();
    EXPECT_EQ( indexes( cornered ), ( std::array<int32_t, 5>{ -1, -1, -1, -1, -1 } ) );

    // Over empty ground the bottoms need no redraw.
    kit::WorldBuilder( 6, 6 ).build();
    // Same facing as the right-facing row of the table: the three over entries are unchanged and
    // only the two under entries disappear.
    kit::HeroStub & plain = hero( at, 3, Direction::RIGHT, 20 );
    plain.SetRedrawIndexes();
    EXPECT_EQ( indexes( plain ), ( std::array<int32_t, 5>{ below, tile( 3, 3 ), tile( 3, 2 ), -1, -1 } ) );
}

TEST_F( HeroDrawFixture, HeroesAndBoatsNextToAHeroKeepTheirTilesFromBeingDrawnOverIt )
{
    kit::WorldBuilder builder( 6, 6 );
    for ( int32_t i = 0; i < 36; ++i ) {
        builder.sprite( i, ICN::OBJNRSRC, 1, static_cast<uint32_t>( 100 + i ) );
    }
    builder.build();
    const auto tile = []( const int32_t x, const int32_t y ) { return y * 6 + x; };

    // One above the other: the upper hero's tile below is the lower hero's, and is dropped both ways.
    kit::HeroStub & upper = hero( tile( 2, 1 ), 1, Direction::RIGHT, 18 );
    kit::HeroStub & lower = hero( tile( 2, 2 ), 2, Direction::RIGHT, 18 );
    // Both heroes need fresh indexes before any update, because an update may also compare against
    // those of the hero on the tile it is given.
    upper.SetRedrawIndexes();
    lower.SetRedrawIndexes();
    ASSERT_EQ( upper.GetRedrawIndex().overBelow, tile( 2, 2 ) );
    ASSERT_EQ( upper.GetRedrawIndex().underBelow, tile( 2, 2 ) );
    upper.UpdateRedrawTop( world.GetTiles( tile( 2, 2 ) ) );
    upper.UpdateRedrawBottom( world.GetTiles( tile( 2, 2 ) ) );
    EXPECT_EQ( upper.GetRedrawIndex().overBelow, -1 );
    EXPECT_EQ( upper.GetRedrawIndex().underBelow, -1 );
    // Tile (3, 1) has no part in the overlap, so it must still be redrawn. Dropping more than the
    // shared tile would leave stale pixels there.
    EXPECT_EQ( upper.GetRedrawIndex().overNext, tile( 3, 1 ) );

    // Tiles without a hero or boat change nothing.
    upper.SetRedrawIndexes();
    upper.UpdateRedrawTop( world.GetTiles( tile( 3, 1 ) ) );
    upper.UpdateRedrawBottom( world.GetTiles( tile( 3, 1 ) ) );
    EXPECT_EQ( upper.GetRedrawIndex().overNext, tile( 3, 1 ) );
    EXPECT_EQ( upper.GetRedrawIndex().underBelow, tile( 2, 2 ) );

    // A boat on the next tile drops it (only the first matching index); no hero stands there, so nothing else changes.
    world.GetTiles( tile( 3, 1 ) ).SetObject( MP2::OBJ_BOAT );
    upper.UpdateRedrawTop( world.GetTiles( tile( 3, 1 ) ) );
    EXPECT_EQ( upper.GetRedrawIndex().overNext, -1 );
    // The lower hero still stands on (2, 2), yet this index stays: an update considers only the
    // tile passed to it, so callers need one call per neighbour.
    EXPECT_EQ( upper.GetRedrawIndex().overBelow, tile( 2, 2 ) );
    upper.UpdateRedrawBottom( world.GetTiles( tile( 3, 1 ) ) );
    EXPECT_EQ( upper.GetRedrawIndex().underBelow, tile( 2, 2 ) );

    // A walker stepping right next to a hero below-right that faces left: the other's tile is its over-next-below,
    // and its own tile below is the other's next tile, so both go.
    world.Reset();
    builder.build();
    // The map was rebuilt to get rid of the boat and the stacked heroes. Frame 2 makes this hero a
    // walker, with over indexes 14 below, 15 next-below and 9 next. The other hero stands on 15
    // and has 14 as its next tile, so one update removes two entries by two different comparisons.
    kit::HeroStub & walker = hero( tile( 2, 1 ), 1, Direction::RIGHT, 20 );
    kit::HeroStub & other = hero( tile( 3, 2 ), 2, Direction::LEFT, 18 );
    walker.SetRedrawIndexes();
    other.SetRedrawIndexes();
    ASSERT_EQ( other.GetRedrawIndex().overNext, tile( 2, 2 ) );
    walker.UpdateRedrawTop( world.GetTiles( tile( 3, 2 ) ) );
    EXPECT_EQ( walker.GetRedrawIndex().overNextBelow, -1 );
    EXPECT_EQ( walker.GetRedrawIndex().overBelow, -1 );
    EXPECT_EQ( walker.GetRedrawIndex().overNext, tile( 3, 1 ) );
    // Below: the other hero's tile is the walker's under-next-below.
    walker.UpdateRedrawBottom( world.GetTiles( tile( 3, 2 ) ) );
    EXPECT_EQ( walker.GetRedrawIndex().underNextBelow, -1 );
    // The other hero stands still, so it has no under-next-below tile, and its tile below is (3,
    // 3). Neither matches (2, 2), so the walker keeps this entry.
    EXPECT_EQ( walker.GetRedrawIndex().underBelow, tile( 2, 2 ) );
}

TEST_F( HeroDrawFixture, AHeroSteppingBesideAnotherKeepsItsTileBelowFromBeingDrawnUnderIt )
{
    kit::WorldBuilder builder( 6, 6 );
    for ( int32_t i = 0; i < 36; ++i ) {
        builder.sprite( i, ICN::OBJNRSRC, 1, static_cast<uint32_t>( 100 + i ) );
    }
    builder.build();
    const auto tile = []( const int32_t x, const int32_t y ) { return y * 6 + x; };

    // The standing hero's tile below is the under-next-below of the one stepping towards it from the left.
    kit::HeroStub & standing = hero( tile( 2, 1 ), 1, Direction::BOTTOM, 36 );
    // Frame 3 counts as walking, which gives this hero the next-below entry the test depends on.
    kit::HeroStub & stepping = hero( tile( 1, 1 ), 2, Direction::RIGHT, 21 );
    standing.SetRedrawIndexes();
    stepping.SetRedrawIndexes();
    ASSERT_EQ( stepping.GetRedrawIndex().underNextBelow, tile( 2, 2 ) );
    // Tile (1, 1) is not among the standing hero's own indexes, so the entry can only be dropped
    // by comparing with the stepping hero's. Only the bottom update runs, which is why the
    // over-below entry survives.
    standing.UpdateRedrawBottom( world.GetTiles( tile( 1, 1 ) ) );
    EXPECT_EQ( standing.GetRedrawIndex().underBelow, -1 );
    EXPECT_EQ( standing.GetRedrawIndex().overBelow, tile( 2, 2 ) );
}
