/*
 * Checks how a battle board fills its 99 cells with scenery: either one cover that blocks a fixed
 * set of cells, or up to four obstacles of one or two cells. The tests read a board through
 * objectsOf, which turns it into an ordered list that compares with a table. Where the result
 * depends on draws, a test seeds a second generator alike and repeats the draws in order: cover
 * chance and choice for SetScenery, shuffle and count for SetCobjObjects. A changed order of draws
 * therefore breaks these tests. The last test compares fields taken from the global world with
 * fields built from plain arguments.
 */
#include "battle_board.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battle_arena.h"
#include "battle_troop.h"
#include "ground.h"
#include "icn.h"
#include "kit_battle.h"
#include "kit_world.h"
#include "monster.h"
#include "mp2.h"
#include "rand.h"
#include "world.h"

using Battle::Board;

namespace {
    // The cells holding an object, with their codes, in index order.
    using Objects = std::vector<std::pair<int32_t, int>>;

    Objects objectsOf( const Board & board )
    {
        Objects objects;
        for ( const Battle::Cell & cell : board ) {
            if ( cell.GetObject() != Battle::OBJECT_NONE ) {
                objects.emplace_back( cell.GetIndex(), cell.GetObject() );
            }
        }
        return objects;
    }

    // Drops the positions and the OBJECT_COVERED cells, whose code 64 lies below OBJECT_OBSTACLE
    // at 128, so a two-cell obstacle counts once. The field grass1006 below gives { 130, 132, 136,
    // 147 }.
    std::multiset<int> obstacleCodes( const Board & board )
    {
        std::multiset<int> codes;
        for ( const auto & object : objectsOf( board ) ) {
            if ( object.second >= Battle::OBJECT_OBSTACLE ) {
                codes.insert( object.second );
            }
        }
        return codes;
    }

    std::string describe( const Objects & objects )
    {
        std::ostringstream out;
        for ( const auto & object : objects ) {
            out << "{ " << object.first << ", " << object.second << " }, ";
        }
        return out.str();
    }

    constexpr int allGrounds[] = { Maps::Ground::UNKNOWN,   Maps::Ground::DESERT, Maps::Ground::SNOW, Maps::Ground::SWAMP,
                                   Maps::Ground::WASTELAND, Maps::Ground::BEACH,  Maps::Ground::LAVA, Maps::Ground::DIRT,
                                   Maps::Ground::GRASS,     Maps::Ground::OCEAN };

    // Numbers counted from ICN::COBJ0000, not cell codes: 4 stands on the board as 128 + 4 = 132
    // and puts 64 on the cell to its right.
    const std::set<int> twoCellObstacles = { 4, 5, 7, 11, 14, 15, 17, 18, 19, 20, 22, 30, 31 };
} // namespace

// Fields computed once from the rules and kept: any change to the draws, their order,
// the shuffle or the tables shows up here.
TEST( BattleScenery, FixedSeedAndTileGiveTheSameField )
{
    struct Case
    {
        int ground;
        MP2::MapObjectType object;
        uint32_t mapSeed;
        int32_t tileIndex;
        int cover;
        Objects objects;
    };
    const Objects cover3 = { { 35, 64 }, { 41, 64 }, { 46, 64 }, { 47, 64 }, { 48, 64 }, { 49, 64 }, { 50, 64 }, { 51, 64 } };
    const Objects cover23 = { { 15, 64 }, { 25, 64 }, { 36, 64 }, { 51, 64 }, { 62, 64 }, { 71, 64 }, { 72, 64 } };
    // The generator seed is the map seed plus the tile index, here 1000 + 6 = 1006. The last case
    // reaches it too: UINT32_MAX - 5 is 2^32 - 6, and adding 1012 gives 2^32 + 1006, which wraps
    // to 1006 in 32 bits.
    const Objects grass1006 = { { 37, 130 }, { 50, 132 }, { 51, 64 }, { 69, 136 }, { 71, 147 }, { 72, 64 } };
    const Case cases[] = {
        { Maps::Ground::GRASS, MP2::OBJ_NONE, 1000, 1, ICN::COVR0003, cover3 },
        { Maps::Ground::WASTELAND, MP2::OBJ_NONE, 1000, 10, ICN::COVR0023, cover23 },
        // Four obstacles, two of them two cells wide.
        { Maps::Ground::GRASS, MP2::OBJ_NONE, 1000, 6, ICN::UNKNOWN, grass1006 },
        { Maps::Ground::SWAMP,
          MP2::OBJ_NONE,
          1000,
          4,
          ICN::UNKNOWN,
          { { 16, 133 }, { 17, 64 }, { 26, 145 }, { 27, 64 }, { 50, 134 }, { 59, 136 } } },
        { Maps::Ground::GRASS, MP2::OBJ_GRAVEYARD, 1000, 7, ICN::UNKNOWN, { { 14, 128 }, { 47, 153 }, { 70, 129 } } },
        { Maps::Ground::DESERT, MP2::OBJ_NONE, 1000, 2, ICN::UNKNOWN, { { 36, 152 }, { 58, 137 } } },
        // The map seed and the tile index add up with wrap-around.
        { Maps::Ground::GRASS, MP2::OBJ_NONE, UINT32_MAX - 5, 1012, ICN::UNKNOWN, grass1006 },
    };
    for ( const Case & c : cases ) {
        // The second run starts on a new board with the same arguments; a generator or a list kept
        // between calls would make it differ from the first.
        for ( int run = 0; run < 2; ++run ) {
            Board board;
            EXPECT_EQ( board.SetScenery( c.ground, c.object, c.mapSeed, c.tileIndex ), c.cover ) << c.ground << " " << c.tileIndex;
            EXPECT_EQ( objectsOf( board ), c.objects ) << c.ground << " " << c.tileIndex << ": " << describe( objectsOf( board ) );
        }
    }
}

TEST( BattleScenery, CoversBlockTheirCells )
{
    struct Case
    {
        std::vector<int> covers;
        // In ascending order, since objectsOf lists by index and vectors compare element by
        // element.
        std::vector<int32_t> cells;
    };
    const Case cases[] = {
        { { 1, 7, 13, 19 }, { 25, 26, 27, 28, 40, 51 } },
        { { 2, 8, 14, 20 }, { 47, 48, 49, 50, 51 } },
        { { 3, 15, 21 }, { 35, 41, 46, 47, 48, 49, 50, 51 } },
        { { 9 }, { 35, 40, 46, 47, 48, 49, 50 } },
        { { 4, 10, 16, 22 }, { 41, 51, 58, 59, 60, 61, 62 } },
        { { 5, 17 }, { 24, 25, 26, 27, 28, 29, 30, 58, 59, 60, 61, 62, 63, 68, 74 } },
        { { 6, 18 }, { 14, 15, 16, 17, 18, 24, 68, 80, 81, 82, 83, 84 } },
        { { 11, 23 }, { 15, 25, 36, 51, 62, 71, 72 } },
        { { 12, 24 }, { 18, 29, 41, 59, 70, 82, 83 } },
    };
    std::set<int> seen;
    for ( const Case & c : cases ) {
        Objects expected;
        for ( const int32_t index : c.cells ) {
            expected.emplace_back( index, Battle::OBJECT_COVERED );
        }
        for ( const int cover : c.covers ) {
            Board board;
            board.SetCovrObjects( ICN::COVR0001 + cover - 1 );
            EXPECT_EQ( objectsOf( board ), expected ) << "cover " << cover;
            seen.insert( cover );
        }
    }
    // The set drops repeats, so 24 proves that the rows hold 24 different sheet numbers; one typed
    // twice in place of another would leave 23.
    EXPECT_EQ( seen.size(), 24U );

    // Neighbouring sheets that are no covers.
    for ( const int icn :
          { static_cast<int>( ICN::UNKNOWN ), ICN::COVR0001 - 1, ICN::COVR0024 + 1, static_cast<int>( ICN::COBJ0000 ), -1 } ) {
        Board board;
        board.SetCovrObjects( icn );
        EXPECT_TRUE( objectsOf( board ).empty() ) << icn;
    }
}

TEST( BattleScenery, ObstaclesTakeOneOrTwoCells )
{
    for ( int obstacle = 0; obstacle < 32; ++obstacle ) {
        Board board;
        // Column 6 of row 1: a two-cell obstacle reaches column 7.
        board.SetCobjObject( ICN::COBJ0000 + obstacle, 17 );
        Objects expected = { { 17, Battle::OBJECT_OBSTACLE + obstacle } };
        if ( twoCellObstacles.count( obstacle ) > 0 ) {
            expected.emplace_back( 18, Battle::OBJECT_COVERED );
        }
        EXPECT_EQ( objectsOf( board ), expected ) << obstacle;
    }

    struct Case
    {
        int icn;
        int32_t index;
        Objects objects;
    };
    // Cell 21 is column 10 of row 1, so index 22 would already be column 0 of row 2 and must stay
    // free; after 98 there is no cell at all. Sheet ids just outside the range and the indexes -1
    // and 99 must leave the board bare.
    const Case cases[] = {
        // At the right edge the obstacle keeps to its row.
        { ICN::COBJ0031, 21, { { 21, 159 } } },
        { ICN::COBJ0031, 98, { { 98, 159 } } },
        { ICN::COBJ0031, 0, { { 0, 159 }, { 1, 64 } } },
        { ICN::COBJ0000 - 1, 17, {} },
        { ICN::COBJ0031 + 1, 17, {} },
        { ICN::COBJ0004, -1, {} },
        { ICN::COBJ0004, 99, {} },
    };
    for ( const Case & c : cases ) {
        Board board;
        board.SetCobjObject( c.icn, c.index );
        EXPECT_EQ( objectsOf( board ), c.objects ) << c.icn << " at " << c.index;
    }
}

// The first draw decides the cover on the grounds that have them; the graveyard changes
// only which obstacles are drawn.
TEST( BattleScenery, CoversOnlyOnFourGrounds )
{
    struct GroundCovers
    {
        int ground;
        int first;
    };
    // Each of these grounds owns six sheets in a row, counted from first: grass 1 to 6, snow 7 to
    // 12, dirt 13 to 18, wasteland 19 to 24.
    const GroundCovers withCovers[] = { { Maps::Ground::GRASS, ICN::COVR0001 },
                                        { Maps::Ground::SNOW, ICN::COVR0007 },
                                        { Maps::Ground::DIRT, ICN::COVR0013 },
                                        { Maps::Ground::WASTELAND, ICN::COVR0019 } };
    const std::set<int> graveyardCodes = { 128, 129, 153 };

    for ( const int ground : allGrounds ) {
        const auto covers = std::find_if( std::begin( withCovers ), std::end( withCovers ),
                                          [ground]( const GroundCovers & row ) { return row.ground == ground; } );
        int coverCount = 0;
        for ( uint32_t seed = 0; seed < 300; ++seed ) {
            Board board;
            const int cover = board.SetScenery( ground, MP2::OBJ_NONE, seed, 0 );

            // With tile index 0 the seed of the board's draws is the map seed itself, so this
            // generator repeats them.
            Rand::Generator gen( seed );
            // The draw stands left of &&, so it is made whatever the ground. Of the values 0 to
            // 99, those from 0 to 39 mean a cover: 39 does, 40 does not.
            const bool coverDrawn = Rand::GetWithGen( 0, 99, gen ) < 40 && covers != std::end( withCovers );
            ASSERT_EQ( cover != ICN::UNKNOWN, coverDrawn ) << ground << " seed " << seed;
            if ( coverDrawn ) {
                ++coverCount;
                // The second draw of the same generator, which matches the board only after the
                // first has been made. On grass a 2 gives COVR0001 + 2 = COVR0003.
                EXPECT_EQ( cover, covers->first + static_cast<int>( Rand::GetWithGen( 0, 5, gen ) ) ) << ground << " seed " << seed;
                for ( const auto & object : objectsOf( board ) ) {
                    EXPECT_EQ( object.second, Battle::OBJECT_COVERED ) << ground << " seed " << seed;
                }
            }

            // On a graveyard the cover stays the ground's; without one the obstacles come from the graveyard.
            Board graveyard;
            EXPECT_EQ( graveyard.SetScenery( ground, MP2::OBJ_GRAVEYARD, seed, 0 ), cover ) << ground << " seed " << seed;
            if ( !coverDrawn ) {
                for ( const auto & object : objectsOf( graveyard ) ) {
                    EXPECT_TRUE( object.second == Battle::OBJECT_COVERED || graveyardCodes.count( object.second ) > 0 )
                        << ground << " seed " << seed << ": " << describe( objectsOf( graveyard ) );
                }
            }
        }
        if ( covers != std::end( withCovers ) ) {
            // A 40 percent chance over 300 seeds averages 120 covers, and 81 to 159 pass. The
            // seeds are fixed, so the count does not vary from run to run.
            EXPECT_GT( coverCount, 80 ) << ground;
            EXPECT_LT( coverCount, 160 ) << ground;
        }
    }
}

namespace {
    // A generator seed whose count draw, after the shuffle of the ground's list, is the count.
    uint32_t seedForCount( const std::vector<int> & candidates, const uint32_t count )
    {
        // The loop has no upper end and returns only when a seed fits, so count must lie within
        // the drawn range of 0 to 4, or the test hangs.
        for ( uint32_t seed = 0;; ++seed ) {
            Rand::Generator gen( seed );
            std::vector<int> shuffled = candidates;
            // Must come before the count draw, as in SetCobjObjects: the shuffle uses up draws,
            // and the reverse order would find seeds that give the board another count.
            Rand::ShuffleWithGen( shuffled, gen );
            if ( Rand::GetWithGen( 0, 4, gen ) == count ) {
                return seed;
            }
        }
    }

} // namespace

TEST( BattleScenery, CountDrawLimitsTheObstacles )
{
    struct Case
    {
        int ground;
        // Obstacle numbers that the ground may draw from. The expected codes are these plus 128: 9
        // and 24 become 137 and 152.
        std::vector<int> candidates;
        uint32_t count;
        std::multiset<int> codes;
    };
    const Case cases[] = {
        { Maps::Ground::DESERT, { 9, 24 }, 0, {} },
        { Maps::Ground::GRASS, { 2, 4, 5, 8, 11, 12, 14, 15, 19, 27, 28 }, 0, {} },
        // Two candidates: a count of 4 places both.
        { Maps::Ground::DESERT, { 9, 24 }, 4, { 137, 152 } },
        { Maps::Ground::SNOW, { 22, 26 }, 3, { 150, 154 } },
        { Maps::Ground::OCEAN, { 3, 10, 23 }, 4, { 131, 138, 151 } },
    };
    for ( const Case & c : cases ) {
        const uint32_t seed = seedForCount( c.candidates, c.count );
        // Starts afresh from the found seed, since seedForCount spent its own generators.
        // SetCobjObjects is called directly, so no cover draw comes before the shuffle.
        Rand::Generator gen( seed );
        Board board;
        board.SetCobjObjects( c.ground, MP2::OBJ_NONE, gen );
        EXPECT_EQ( obstacleCodes( board ), c.codes ) << c.ground << " count " << c.count;
    }

    // Four of a longer list: the first four after the shuffle.
    const std::vector<int> grass = { 2, 4, 5, 8, 11, 12, 14, 15, 19, 27, 28 };
    const uint32_t seed = seedForCount( grass, 4 );
    Rand::Generator gen( seed );
    // Has to start in the order of the board's own list: a shuffle with equal draws moves
    // positions, not values, so another starting order would give another first four.
    std::vector<int> shuffled = grass;
    Rand::ShuffleWithGen( shuffled, gen );
    std::multiset<int> expected;
    for ( size_t i = 0; i < 4; ++i ) {
        expected.insert( Battle::OBJECT_OBSTACLE + shuffled[i] );
    }
    // gen has moved on through the shuffle, so the board needs a second generator that stands at
    // the start of the same seed.
    Rand::Generator placing( seed );
    Board board;
    board.SetCobjObjects( Maps::Ground::GRASS, MP2::OBJ_NONE, placing );
    EXPECT_EQ( obstacleCodes( board ), expected );
}

// A ground without obstacles still spends the count draw, so the generator moves on the same way.
TEST( BattleScenery, GroundsWithoutObstaclesStillDrawTheCount )
{
    for ( const int ground : { static_cast<int>( Maps::Ground::UNKNOWN ), 512, -1 } ) {
        for ( uint32_t seed = 0; seed < 20; ++seed ) {
            Rand::Generator gen( seed );
            Board board;
            board.SetCobjObjects( ground, MP2::OBJ_NONE, gen );
            EXPECT_TRUE( objectsOf( board ).empty() ) << ground;

            // Makes exactly one draw. Equality compares the state of the generators, so a skipped
            // count draw fails here, and so would a shuffle of the empty list that spends a draw.
            Rand::Generator expected( seed );
            Rand::GetWithGen( 0, 4, expected );
            EXPECT_TRUE( gen == expected ) << ground << " seed " << seed;
        }
    }
}

namespace {
    // Every cell a force stands on at the start of a battle of five two-cell stacks a side.
    std::set<int32_t> startCells()
    {
        std::set<int32_t> cells;
        // The two formations do not use the same rows, so both are built and their cells merged; a
        // cell used by both is kept once.
        for ( const bool grouped : { false, true } ) {
            kit::BattleBuilder builder;
            for ( int slot = 0; slot < 5; ++slot ) {
                builder.attacker( Monster::CAVALRY, 1 ).defender( Monster::CAVALRY, 1 );
            }
            if ( grouped ) {
                builder.attackerGrouped().defenderGrouped();
            }
            auto battle = builder.build();
            for ( const Battle::Force * force : { &battle->arena().GetForce1(), &battle->arena().GetForce2() } ) {
                for ( const Battle::Unit * unit : *force ) {
                    cells.insert( unit->GetHeadIndex() );
                    cells.insert( unit->GetTailIndex() );
                }
            }
        }
        return cells;
    }
} // namespace

TEST( BattleScenery, NothingStandsOnAStartCell )
{
    // Seven rows times two columns times two sides is 28. The size is asserted first because an
    // empty set would let the checks below pass without testing anything.
    const std::set<int32_t> starts = startCells();
    // Spread and grouped, heads and tails: the two columns at each edge of rows 0, 2, 4, 6 and 8 and of rows 3 and 5.
    ASSERT_EQ( starts.size(), 28U );

    const auto blockedStarts = [&starts]( const Board & board ) {
        std::vector<int32_t> blocked;
        for ( const auto & object : objectsOf( board ) ) {
            if ( starts.count( object.first ) > 0 ) {
                blocked.push_back( object.first );
            }
        }
        return blocked;
    };

    for ( int icn = ICN::COVR0001; icn <= ICN::COVR0024; ++icn ) {
        Board board;
        board.SetCovrObjects( icn );
        EXPECT_TRUE( blockedStarts( board ).empty() ) << "cover " << icn;
    }

    for ( const int ground : allGrounds ) {
        for ( const MP2::MapObjectType object : { MP2::OBJ_NONE, MP2::OBJ_GRAVEYARD } ) {
            for ( uint32_t seed = 0; seed < 300; ++seed ) {
                Board board;
                board.SetScenery( ground, object, seed, 0 );
                EXPECT_TRUE( blockedStarts( board ).empty() ) << ground << " seed " << seed;

                // Obstacles keep to columns 3 to 6 of rows 1 to 7, a second cell right beside its obstacle.
                if ( obstacleCodes( board ).empty() ) {
                    // A bare field or one with a cover ends here: the rules below are for
                    // obstacles, and covers reach further, such as cover 5 with cell 74 in column
                    // 8 of row 6.
                    continue;
                }
                // Counts obstacles, not cells; the count draw goes no higher than 4.
                EXPECT_LE( obstacleCodes( board ).size(), 4U ) << ground << " seed " << seed;
                for ( const auto & cell : objectsOf( board ) ) {
                    const int32_t column = cell.first % Board::widthInCells;
                    const int32_t row = cell.first / Board::widthInCells;
                    if ( cell.second >= Battle::OBJECT_OBSTACLE ) {
                        EXPECT_TRUE( column >= 3 && column <= 6 && row >= 1 && row <= 7 ) << ground << " seed " << seed;
                    }
                    else {
                        // A covered cell must have a two-cell obstacle on its left. If the left
                        // cell were merely covered too, 64 - 128 = -64 would not be found in the
                        // set.
                        const int leftObject = board.cellAt( cell.first - 1 )->GetObject();
                        EXPECT_TRUE( twoCellObstacles.count( leftObject - Battle::OBJECT_OBSTACLE ) > 0 ) << ground << " seed " << seed;
                    }
                }
            }
        }
    }
}

TEST( BattleScenery, WorldTileGivesTheSameField )
{
    // Sixteen tiles, 0 to 15, so -1 and 16 below are the nearest indexes off the map. Tile 7 keeps
    // the builder's own ground, which the table expects to be grass.
    kit::WorldBuilder builder( 4, 4 );
    builder.object( 5, MP2::OBJ_GRAVEYARD ).ground( 6, kit::groundDesert );
    builder.build();
    world.SetMapSeed( 1000 );

    struct Case
    {
        int32_t tileIndex;
        int ground;
        MP2::MapObjectType object;
    };
    const Case cases[] = {
        { 5, Maps::Ground::GRASS, MP2::OBJ_GRAVEYARD },
        { 6, Maps::Ground::DESERT, MP2::OBJ_NONE },
        { 7, Maps::Ground::GRASS, MP2::OBJ_NONE },
    };
    for ( const Case & c : cases ) {
        Board fromWorld;
        Board direct;
        EXPECT_EQ( fromWorld.SetScenery( c.tileIndex ), direct.SetScenery( c.ground, c.object, 1000, c.tileIndex ) ) << c.tileIndex;
        EXPECT_EQ( objectsOf( fromWorld ), objectsOf( direct ) ) << c.tileIndex;
    }

    for ( const int32_t tileIndex : { -1, 16 } ) {
        Board board;
        EXPECT_EQ( board.SetScenery( tileIndex ), ICN::UNKNOWN );
        EXPECT_TRUE( objectsOf( board ).empty() );
    }
    // world outlives the test, so its map and seed are cleared for the tests that follow.
    world.Reset();
}
