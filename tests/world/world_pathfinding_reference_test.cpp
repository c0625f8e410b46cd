// The fast searches against a plain one: the label-correcting walk written the simple
// way, reading every tile from the world on every step. Ties keep the first way found, so
// the order of processing decides routes; any speed-up must leave every tile's previous
// tile, cost, remaining points and object exactly as this walk leaves them.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "army.h"
#include "color.h"
#include "direction.h"
#include "ground.h"
#include "heroes.h"
#include "icn.h"
#include "kingdom.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "world.h"
#include "world_pathfinding.h"

namespace {
    // The values one search starts from, given alike to the plain walk and to the probe it is
    // compared with. A maximum of 0 switches the daily limit off: a step then costs its full
    // penalty and leaves 0 points. Strength matters to the computer's walk alone.
    struct RefSearchInputs
    {
        int32_t start{ 0 };
        int color{ Color::BLUE };
        uint8_t level{ 0 };
        uint32_t remaining{ 0 };
        uint32_t maximum{ 0 };
        double strength{ 0 };
    };

    // The plain walk. `computer` selects the computer's expansion and boat rule.
    class RefPathSearch
    {
    public:
        RefPathSearch( const RefSearchInputs & inputs, const bool computer ) : _in( inputs ), _computer( computer )
        {
            // The labels are sized from the world as it is now, so the map must be built before
            // this object is made.
            _nodes.assign( static_cast<size_t>( world.getSize() ), WorldNode{} );
        }

        // Call it once per object, since the labels are not cleared first. The result refers to a
        // member and lives no longer than the object.
        const std::vector<WorldNode> & run()
        {
            // The start keeps -1 as its previous tile, the same mark an unreached tile has. That
            // is why the expansions below skip the start by index: by its label alone it would
            // look free to overwrite.
            _nodes[static_cast<size_t>( _in.start )] = WorldNode( -1, 0, MP2::OBJ_NONE, _in.remaining );
            std::vector<int32_t> queue{ _in.start };
            // The queue grows while it is walked, so it is read by index; an iterator would not
            // survive a push_back that reallocates. A tile may stand in it several times, and each
            // turn uses the label the tile has by then.
            for ( size_t i = 0; i < queue.size(); ++i ) {
                if ( _computer ) {
                    computerNode( queue, queue[i] );
                }
                else {
                    playerNode( queue, queue[i] );
                }
            }
            return _nodes;
        }

    private:
        // Points left after a step. A step that today's points cannot pay is taken from a fresh
        // day: 40 left, cost 100, maximum 1500 gives 1400. When even a whole day is too short, as
        // with cost 112 and maximum 75, the result is 0, because the unsigned difference would
        // wrap.
        uint32_t subtract( const uint32_t points, const uint32_t cost ) const
        {
            if ( _in.maximum == 0 ) {
                return 0;
            }
            if ( points >= cost ) {
                return points - cost;
            }
            return _in.maximum < cost ? 0 : _in.maximum - cost;
        }

        // The price of a straight step off this tile, looking at the tile alone. It is the
        // threshold for the last step of a day in penalty().
        uint32_t straight( const int32_t index ) const
        {
            const Maps::Tiles & tile = world.GetTiles( index );
            return tile.isRoad() ? 75u : Maps::Ground::GetPenalty( tile, _in.level );
        }

        uint32_t penalty( const int32_t from, const int32_t to, const int direction ) const
        {
            // The road price needs a road at both ends; otherwise the ground of the tile being
            // left decides, not the one being entered.
            uint32_t cost = ( world.GetTiles( from ).isRoad() && world.GetTiles( to ).isRoad() )
                                ? 75u
                                : Maps::Ground::GetPenalty( world.GetTiles( from ), _in.level );
            if ( Direction::isDiagonal( direction ) ) {
                // Integer arithmetic rounds down: a diagonal on a road costs 75 * 3 / 2 = 112.
                cost = cost * 3 / 2;
            }
            if ( _in.maximum == 0 ) {
                return cost;
            }
            const uint32_t left = _nodes[static_cast<size_t>( from )]._remainingMovePoints;
            // The last step of a day may be had for what is left, if that would pay a straight
            // step. On grass at 100 with 120 left, a diagonal of 150 costs 120; with 40 left it
            // stays 150 and subtract() moves it to the next day.
            if ( straight( from ) <= left && left < cost ) {
                cost = left;
            }
            if ( _computer ) {
                const bool fromWater = world.GetTiles( from ).isWater();
                const MP2::MapObjectType toObject = world.GetTiles( to ).GetObject( true );
                // Boarding a boat or landing on a coast uses up the day: 500 left and a step of
                // 100 costs 500, while 50 left costs a full maximum. Either way 0 points remain.
                // This must follow the last-step discount, or 120 left before a 150 diagonal would
                // be charged a whole day instead of 120.
                if ( ( !fromWater && toObject == MP2::OBJ_BOAT ) || ( fromWater && toObject == MP2::OBJ_COAST ) ) {
                    cost = left >= cost ? left : _in.maximum;
                }
            }
            return cost;
        }

        void adjacent( std::vector<int32_t> & queue, const int32_t current )
        {
            // Both kinds of walk ask the player's pathfinder whether a step is allowed, so that
            // rule is shared with the tested code; costs, order and labels are worked out here.
            PlayerWorldPathfinder validity;
            // The order of directions is part of the result: of two equally cheap ways to a tile,
            // the one tried first stays.
            for ( const int direction : Direction::All() ) {
                if ( !Maps::isValidDirection( current, direction ) ) {
                    continue;
                }
                const int32_t next = Maps::GetDirectionIndex( current, direction );
                if ( next == _in.start ) {
                    continue;
                }
                const uint32_t cost = penalty( current, next, direction );
                const uint32_t left = subtract( _nodes[static_cast<size_t>( current )]._remainingMovePoints, cost );
                if ( !validity.isValidPath( current, direction, _in.color ) ) {
                    continue;
                }
                const uint32_t total = _nodes[static_cast<size_t>( current )]._cost + cost;
                WorldNode & node = _nodes[static_cast<size_t>( next )];
                // Strictly less, so an equal cost never replaces an earlier label. A tile that
                // gets cheaper is queued again, because the tiles labelled from it may now be
                // cheaper too.
                if ( node._from == -1 || total < node._cost ) {
                    node = WorldNode( current, total, world.GetTiles( next ).GetObject( true ), left );
                    queue.push_back( next );
                }
            }
        }

        // Tiles where a player's route may end but not go on. Whether an object counts as an
        // action object depends on the start being water, not on the tile before; likewise a coast
        // ends only a route that began on water.
        bool stops( const int32_t index ) const
        {
            const MP2::MapObjectType object = world.GetTiles( index ).GetObject( true );
            const bool startWater = world.GetTiles( _in.start ).isWater();
            return object == MP2::OBJ_MONSTER || object == MP2::OBJ_BOAT || object == MP2::OBJ_HEROES || MP2::isPickupObject( object ) ||
                   MP2::isActionObject( object, startWater ) ||
                   ( object == MP2::OBJ_COAST && !world.GetTiles( index ).isWater() && startWater );
        }

        void playerNode( std::vector<int32_t> & queue, const int32_t current )
        {
            // The start expands before any other check, so a hero standing on an object or beside
            // a monster can still leave.
            if ( current == _in.start ) {
                adjacent( queue, current );
                return;
            }
            if ( stops( current ) ) {
                return;
            }
            // From a guarded tile the only steps allowed are onto its guards, so a route cannot
            // slip past a monster.
            const std::vector<int32_t> guards = Maps::getMonstersProtectingTile( current );
            if ( guards.empty() ) {
                adjacent( queue, current );
                return;
            }
            PlayerWorldPathfinder validity;
            for ( const int32_t guard : guards ) {
                const int direction = Maps::GetDirection( current, guard );
                if ( direction == Direction::UNKNOWN || direction == Direction::CENTER || guard == _in.start ) {
                    continue;
                }
                if ( !validity.isValidPath( current, direction, _in.color ) ) {
                    continue;
                }
                const uint32_t cost = penalty( current, guard, direction );
                const uint32_t left = subtract( _nodes[static_cast<size_t>( current )]._remainingMovePoints, cost );
                const uint32_t total = _nodes[static_cast<size_t>( current )]._cost + cost;
                WorldNode & node = _nodes[static_cast<size_t>( guard )];
                if ( node._from == -1 || total < node._cost ) {
                    // Three fields are set one by one and the object is left as it was, unlike in
                    // adjacent(). The guard is not queued here either. The comparison covers the
                    // object field, so a faster search has to leave it untouched as well.
                    node._from = current;
                    node._cost = total;
                    node._remainingMovePoints = left;
                }
            }
        }

        // For guards and protected objects the margin is 1.8: an army of strength 180 may pass up
        // to 100. Stepping onto a monster's own tile is judged by tileArmyStronger(), which has no
        // margin.
        bool armyTooStrong( const Maps::Tiles & tile )
        {
            _scratch.setFromTile( tile );
            return _scratch.GetStrength() * 1.8 > _in.strength;
        }

        bool tileArmyStronger( const Maps::Tiles & tile )
        {
            _scratch.setFromTile( tile );
            return _scratch.GetStrength() > _in.strength;
        }

        void computerNode( std::vector<int32_t> & queue, const int32_t current )
        {
            const Maps::Tiles & tile = world.GetTiles( current );
            const MP2::MapObjectType object = tile.GetObject( true );
            // The object's own defenders are weighed first; the monsters around the tile are
            // looked at only if those do not already settle it.
            bool tooStrong = MP2::isProtectedObject( object ) && armyTooStrong( tile );
            if ( !tooStrong ) {
                for ( const int32_t guard : Maps::getMonstersProtectingTile( current ) ) {
                    if ( armyTooStrong( world.GetTiles( guard ) ) ) {
                        tooStrong = true;
                        break;
                    }
                }
            }
            // This must come before the reset below: a start under a strong guard would otherwise
            // lose its label, and the search would end there.
            if ( current == _in.start ) {
                adjacent( queue, current );
                return;
            }
            if ( tooStrong ) {
                // A tile under too strong a guard loses its label, so it is no destination either.
                // That differs from a tile that merely cannot be passed, which returns further
                // down with its label kept.
                _nodes[static_cast<size_t>( current )].resetNode();
                return;
            }

            bool passes = !MP2::isNeedStayFront( object );
            // The special cases replace the general answer in both directions. A hero is passed
            // only if not a friend and not stronger than the searching army. A hero object without
            // a hero behind it matches none of these branches and keeps the general answer.
            if ( object == MP2::OBJ_HEROES && tile.GetHeroes() != nullptr ) {
                const Heroes * other = tile.GetHeroes();
                passes = !other->isFriends( _in.color ) && other->GetArmy().GetStrength() <= _in.strength;
            }
            else if ( object == MP2::OBJ_MONSTER || ( object == MP2::OBJ_ARTIFACT && tile.QuantityVariant() > 5 ) ) {
                passes = !tileArmyStronger( tile );
            }
            else if ( object == MP2::OBJ_BARRIER && world.GetKingdom( _in.color ).IsVisitTravelersTent( tile.QuantityColor() ) ) {
                passes = true;
            }
            else if ( object == MP2::OBJ_BOAT ) {
                passes = true;
            }
            if ( !passes ) {
                return;
            }

            // Whirlpools are asked for only when the tile has no teleport exits.
            MapsIndexes ends = world.GetTeleportEndPoints( current );
            if ( ends.empty() ) {
                ends = world.GetWhirlpoolEndPoints( current );
            }
            if ( ends.empty() ) {
                adjacent( queue, current );
                return;
            }
            const WorldNode here = _nodes[static_cast<size_t>( current )];
            // A tile whose label comes from one of its own exits was reached by a jump, so the
            // walk goes on from it on foot. Entered from elsewhere, it leads only through the
            // teleport: with liths at 10 and 16, a walk 9, 10 jumps to 16 and only there spreads
            // to its neighbours.
            for ( const int32_t end : ends ) {
                if ( end == here._from ) {
                    adjacent( queue, current );
                    break;
                }
            }
            const WorldNode jumpFrom = _nodes[static_cast<size_t>( current )];
            for ( const int32_t end : ends ) {
                if ( end == _in.start ) {
                    continue;
                }
                WorldNode & node = _nodes[static_cast<size_t>( end )];
                // A jump is free: cost and points left are copied as they are. The strict
                // comparison also stops a jump straight back, since the other end already has the
                // same cost.
                if ( node._from == -1 || node._cost > jumpFrom._cost ) {
                    node = WorldNode( current, jumpFrom._cost, world.GetTiles( end ).GetObject( true ), jumpFrom._remainingMovePoints );
                    queue.push_back( end );
                }
            }
        }

        RefSearchInputs _in;
        bool _computer;
        std::vector<WorldNode> _nodes;
        // One army refilled from a tile for each strength check; its contents mean nothing between
        // checks.
        Army _scratch;
    };

    class RefPlayerProbe : public PlayerWorldPathfinder
    {
    public:
        void searchWith( const RefSearchInputs & in )
        {
            // Old labels are dropped first, then the inputs are written straight into the
            // pathfinder's fields, so no hero is needed. One probe serves many searches, so
            // leftovers of an earlier one would show up as a mismatch.
            reset();
            _pathStart = in.start;
            _currentColor = in.color;
            _pathfindingSkill = in.level;
            _remainingMovePoints = in.remaining;
            _maxMovePoints = in.maximum;
            processWorldMap();
        }
    };

    class RefComputerProbe : public AIWorldPathfinder
    {
    public:
        void searchWith( const RefSearchInputs & in )
        {
            reset();
            // This call takes no move points. They are set after it, and the map is then processed
            // with them in place.
            reEvaluateIfNeeded( in.start, in.color, in.strength, in.level );
            _remainingMovePoints = in.remaining;
            _maxMovePoints = in.maximum;
            processWorldMap();
        }
    };

    // A random map: grass, desert and water in blobs, roads along random rows and columns,
    // trees, chests, monsters of random strength, boats on water, Stone Liths in pairs,
    // some fog for the searching colour.
    void buildRandomPathMap( std::mt19937 & random, const int32_t width, const int32_t height )
    {
        kit::WorldBuilder builder( width, height );
        // Plain remainders of the generator keep the maps the same with any standard library,
        // which the standard distributions do not promise. Each call uses up a number, so adding
        // or moving one changes everything drawn after it.
        const auto chance = [&random]( const uint32_t percent ) { return random() % 100 < percent; };
        const int32_t size = width * height;
        std::vector<uint8_t> water( static_cast<size_t>( size ), 0 );
        for ( int blob = 0; blob < 3; ++blob ) {
            const int32_t cx = static_cast<int32_t>( random() % static_cast<uint32_t>( width ) );
            const int32_t cy = static_cast<int32_t>( random() % static_cast<uint32_t>( height ) );
            const int32_t radius = 1 + static_cast<int32_t>( random() % 4 );
            for ( int32_t y = 0; y < height; ++y ) {
                for ( int32_t x = 0; x < width; ++x ) {
                    // Discs of radius 1 to 4 around a centre inside the map, cut off at its edges.
                    // The centre itself is always water, so a 1 x 1 map is a single water tile.
                    if ( ( x - cx ) * ( x - cx ) + ( y - cy ) * ( y - cy ) <= radius * radius ) {
                        water[static_cast<size_t>( y * width + x )] = 1;
                    }
                }
            }
        }
        const int32_t roadRow = static_cast<int32_t>( random() % static_cast<uint32_t>( height ) );
        const int32_t roadColumn = static_cast<int32_t>( random() % static_cast<uint32_t>( width ) );
        uint32_t uid = 1;
        std::vector<int32_t> land;
        for ( int32_t index = 0; index < size; ++index ) {
            const int32_t x = index % width;
            const int32_t y = index / width;
            if ( water[static_cast<size_t>( index )] ) {
                builder.ground( index, kit::groundWater );
                if ( chance( 4 ) ) {
                    builder.object( index, MP2::OBJ_BOAT );
                }
                else if ( chance( 10 ) ) {
                    // A wreck on water may be stepped onto from land.
                    builder.object( index, MP2::OBJ_SHIPWRECK );
                }
                continue;
            }
            // Coast tiles: a boat may land on them.
            const bool besideWater = ( x > 0 && water[static_cast<size_t>( index - 1 )] ) ||
                                     ( x + 1 < width && water[static_cast<size_t>( index + 1 )] ) ||
                                     ( y > 0 && water[static_cast<size_t>( index - width )] ) ||
                                     ( y + 1 < height && water[static_cast<size_t>( index + width )] );
            if ( besideWater && chance( 30 ) ) {
                builder.object( index, MP2::OBJ_COAST );
                continue;
            }
            if ( x >= width / 2 && chance( 70 ) ) {
                builder.ground( index, kit::groundDesert );
            }
            // Road tiles skip the objects below, so only water and coast tiles interrupt a road.
            if ( x == roadColumn || y == roadRow ) {
                builder.sprite( index, ICN::ROAD, 2, ++uid, 2 );
                continue;
            }
            // One roll shares out the rest: 0 to 9 trees, 10 to 12 a chest, 13 to 16 a monster,
            // and 17 to 99 stays empty and is remembered as a place for Stone Liths.
            const uint32_t roll = random() % 100;
            if ( roll < 10 ) {
                builder.object( index, MP2::OBJ_TREES ).sprite( index, ICN::OBJNGRAS, 1, ++uid );
            }
            else if ( roll < 13 ) {
                builder.object( index, MP2::OBJ_TREASURE_CHEST );
            }
            else if ( roll < 17 ) {
                builder.object( index, MP2::OBJ_MONSTER )
                    .sprite( index, ICN::MONS32, Monster::PEASANT - 1, ++uid )
                    .quantities( index, 0, static_cast<uint8_t>( 1 + random() % 60 ) );
            }
            else {
                land.push_back( index );
            }
        }
        // Two free tiles are required before each pair, so no lith is placed without a partner; a
        // crowded or tiny map may get none. Used tiles are erased so that none is picked twice.
        for ( int pair = 0; pair < 2 && land.size() >= 2; ++pair ) {
            for ( int side = 0; side < 2; ++side ) {
                const size_t pick = random() % land.size();
                const int32_t index = land[pick];
                land.erase( land.begin() + static_cast<std::ptrdiff_t>( pick ) );
                builder.object( index, MP2::OBJ_STONE_LITHS ).spriteByTileset( index, 0x40, 3, ++uid );
            }
        }
        builder.buildWithPassability();
        for ( int32_t index = 0; index < size; ++index ) {
            // About 8 tiles in 100 stay hidden from blue alone; red sees the whole map.
            world.GetTiles( index ).ClearFog( chance( 8 ) ? Color::ALL & ~Color::BLUE : Color::ALL );
        }
        world.ComputeTeleportGroups();
    }

    // Describes the first tile that differs, with the plain walk's value before the slash and the
    // tested one after it. An empty text means that all labels agree.
    std::string refNodeMismatch( const std::vector<WorldNode> & expected, const WorldPathfinder & actual )
    {
        for ( size_t i = 0; i < expected.size(); ++i ) {
            const WorldNode & want = expected[i];
            const WorldNode & got = actual.getNode( static_cast<int32_t>( i ) );
            if ( want._from != got._from || want._cost != got._cost || want._remainingMovePoints != got._remainingMovePoints ||
                 want._objectID != got._objectID ) {
                return "tile " + std::to_string( i ) + ": from " + std::to_string( want._from ) + "/" + std::to_string( got._from ) +
                       " cost " + std::to_string( want._cost ) + "/" + std::to_string( got._cost ) + " left " +
                       std::to_string( want._remainingMovePoints ) + "/" + std::to_string( got._remainingMovePoints ) + " object " +
                       std::to_string( want._objectID ) + "/" + std::to_string( got._objectID );
            }
        }
        return {};
    }

    class WorldPathfindingReference : public ::testing::Test
    {
    protected:
        // The world is global, so each test clears it for the next one.
        ~WorldPathfindingReference() override { world.Reset(); }
    };

    // Searches of both kinds from random inputs on the world's map, each compared with the
    // plain walk.
    void expectSearchesLikeThePlainWalk( std::mt19937 & random, const std::vector<uint32_t> & maxima, const int searches,
                                         const std::string & mapName )
    {
        // The probes live through all searches on this map, while the plain walk is made anew for
        // each.
        RefPlayerProbe player;
        RefComputerProbe computer;
        for ( int search = 0; search < searches; ++search ) {
            RefSearchInputs in;
            // Any tile may be the start, including water, trees or a monster.
            in.start = static_cast<int32_t>( random() % static_cast<uint32_t>( world.getSize() ) );
            in.level = static_cast<uint8_t>( random() % 4 );
            in.maximum = maxima[random() % maxima.size()];
            // From 0 up to and including the maximum, so both a spent and an untouched day occur.
            in.remaining = in.maximum == 0 ? 0 : static_cast<uint32_t>( random() % ( in.maximum + 1 ) );
            in.strength = static_cast<double>( random() % 400 );
            in.color = random() % 4 == 0 ? Color::RED : Color::BLUE;
            const std::string where = mapName + " search " + std::to_string( search );

            player.searchWith( in );
            EXPECT_EQ( refNodeMismatch( RefPathSearch( in, false ).run(), player ), "" ) << where << " (player)";
            computer.searchWith( in );
            EXPECT_EQ( refNodeMismatch( RefPathSearch( in, true ).run(), computer ), "" ) << where << " (computer)";
        }
    }
} // namespace

TEST_F( WorldPathfindingReference, FastSearchesLabelEveryTileAsThePlainWalk )
{
    // A fixed seed makes a failure repeatable. One generator runs through all maps, so a given map
    // comes out the same only after the ones before it and their searches.
    std::mt19937 random( 20261214 );
    for ( int map = 0; map < 24; ++map ) {
        const int32_t width = 6 + static_cast<int32_t>( random() % 20 );
        const int32_t height = 6 + static_cast<int32_t>( random() % 20 );
        buildRandomPathMap( random, width, height );
        // The zero is listed twice to make searches without a daily limit more frequent, 2 in 5.
        // With 75 a day, a single grass step costs more than a whole day.
        expectSearchesLikeThePlainWalk( random, { 0, 0, 75, 1000, 1500 }, 8, "map " + std::to_string( map ) );
    }
}

// Narrow maps take the step-by-step expansion, wide ones the row-wise one; a large map
// gives the search long chains of re-entries.
TEST_F( WorldPathfindingReference, NarrowAndLargeMapsLabelEveryTileAsThePlainWalk )
{
    std::mt19937 random( 20261215 );
    const struct
    {
        // The first six shapes have tiles with few or no neighbours on some sides; the last has 96
        // * 80 = 7680 tiles.
        int32_t width;
        int32_t height;
    } shapes[] = { { 1, 1 }, { 1, 9 }, { 2, 7 }, { 3, 12 }, { 4, 4 }, { 5, 3 }, { 96, 80 } };
    for ( const auto & shape : shapes ) {
        buildRandomPathMap( random, shape.width, shape.height );
        expectSearchesLikeThePlainWalk( random, { 0, 75, 1000, 1500 }, 6,
                                        std::to_string( shape.width ) + " x " + std::to_string( shape.height ) );
    }
}
