/*
 * Builds maps with the kit's generator, loads them into the global world and checks what arrives
 * there. In most tests the bytes of a map go through load(), which reads the header into the
 * settings, sets up computer players and fills the world; the helpers and loops then read that
 * world tile by tile and kingdom by kingdom. World, settings and players are shared global state,
 * so each load replaces the map before it and the fixture puts the settings back at the end. The
 * tests on equal bytes and on refused options look at the generator alone and load nothing.
 */
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "ground.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_mp2_gallery.h"
#include "kit_mp2_generator.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "players.h"
#include "rand.h"
#include "route.h"
#include "settings.h"
#include "tools.h"
#include "world.h"
#include "world_pathfinding.h"

namespace {
    // One call of the generator. Brace lists such as { 7, 72, 4 } depend on this member order:
    // seed 7, a map of 72 by 72 tiles, four kingdoms.
    struct GeneratedCase
    {
        uint32_t seed;
        int32_t side;
        int kingdoms;
    };

    // Generated maps loaded as new games of computer players of every colour on them.
    class GeneratedMapLoad : public ::testing::Test
    {
    protected:
        // Takes a copy of the current file info before a test can load a map, since load()
        // overwrites it in the settings.
        GeneratedMapLoad() : _savedInfo( Settings::Get().CurrentFileInfo() ) {}

        // GoogleTest destroys the fixture after a failed assertion too, so the generated world,
        // its players and its file info do not reach the next test in the same process.
        ~GeneratedMapLoad() override
        {
            world.Reset();
            Settings & conf = Settings::Get();
            conf.GetPlayers().clear();
            conf.SetCurrentFileInfo( _savedInfo );
        }

        GeneratedMapLoad( const GeneratedMapLoad & ) = delete;
        GeneratedMapLoad & operator=( const GeneratedMapLoad & ) = delete;

        // Starts a new game from the bytes of a map. The header is read first because the players
        // are set up from it, and the world is filled last. The assertions here end only this
        // function, so a caller runs on after a failure.
        static void load( const std::vector<uint8_t> & bytes )
        {
            Maps::FileInfo info;
            ASSERT_TRUE( info.ReadMP2( "generated.mp2", bytes ) );
            // The fixed seed comes before the world is loaded, so that draws from this device
            // during loading repeat from run to run.
            Rand::CurrentThreadRandomDevice().seed( 11 );
            // Runs before every load, as one test may load many maps in turn and a kingdom must
            // not bring anything over from the previous one.
            kit::resetKingdomsKeptByANewMap();
            Settings & conf = Settings::Get();
            conf.SetCurrentFileInfo( info );
            conf.GetPlayers().Init( info );
            // The computer gets all the kingdoms of the header, also the colours which the header
            // offers to humans.
            for ( const int color : Colors( info.kingdomColors ) ) {
                Players::SetPlayerControl( color, CONTROL_AI );
            }
            conf.GetPlayers().SetStartGame();
            ASSERT_TRUE( world.LoadMapMP2( bytes.data(), bytes.size() ) );
        }

        // Every kingdom of the map is in play with a town and a hero, and each of its heroes
        // finds a way on land to each of its towns. The way is sought on the whole map, the
        // fog lifted.
        static void expectKingdomsInPlay( const int kingdoms )
        {
            // Kingdoms take the lowest colour bits without gaps. For four kingdoms, 1 << 4 is 16
            // and less one is 15: blue, green, red and yellow.
            EXPECT_EQ( Settings::Get().GetPlayers().GetColors(), ( 1 << kingdoms ) - 1 );
            for ( int32_t index = 0; index < world.getSize(); ++index ) {
                world.GetTiles( index ).ClearFog( ( 1 << kingdoms ) - 1 );
            }
            for ( const int color : Colors( ( 1 << kingdoms ) - 1 ) ) {
                SCOPED_TRACE( color );
                EXPECT_TRUE( Players::GetPlayerInGame( color ) );
                const Kingdom & kingdom = world.GetKingdom( color );
                EXPECT_FALSE( kingdom.GetCastles().empty() );
                EXPECT_FALSE( kingdom.GetHeroes().empty() );
                for ( const Heroes * hero : kingdom.GetHeroes() ) {
                    // The pathfinder is evaluated for one hero and then asked for the way to each
                    // town, so every hero gets a new one, and the evaluation must come before
                    // buildPath().
                    PlayerWorldPathfinder pathfinder;
                    pathfinder.reEvaluateIfNeeded( *hero );
                    for ( const Castle * castle : kingdom.GetCastles() ) {
                        EXPECT_FALSE( world.GetTiles( castle->GetIndex() ).isWater() );
                        const std::list<Route::Step> route = pathfinder.buildPath( castle->GetIndex() );
                        // A missing way ends the whole check at once, leaving the remaining heroes
                        // and kingdoms unchecked.
                        ASSERT_FALSE( route.empty() ) << "hero " << hero->GetName() << " to " << castle->GetName();
                        for ( const Route::Step & step : route ) {
                            // A route may exist and still cross the sea, so each step is looked
                            // at, not just the two ends.
                            EXPECT_FALSE( world.GetTiles( step.GetIndex() ).isWater() );
                        }
                    }
                }
            }
        }

        // Sea kinds stand on water and only there; nothing stands on a town's tiles but the
        // town, and heroes only on hero tiles.
        static void expectObjectsInTheirPlaces()
        {
            // The set starts with two kinds named here and takes the others from the gallery, so a
            // new sea site in the gallery is covered without a change to this function.
            std::set<int> seaKinds = { MP2::OBJ_BOAT, MP2::OBJ_WHIRLPOOL };
            for ( const kit::GallerySite & site : kit::gallerySites() ) {
                if ( kit::gallerySiteAtSea( site ) ) {
                    seaKinds.insert( site.object );
                }
            }
            for ( int32_t index = 0; index < world.getSize(); ++index ) {
                const Maps::Tiles & tile = world.GetTiles( index );
                const int object = tile.GetObject( false );
                // An empty tile may be land or water. Without this skip the comparison below would
                // fail on open sea, because OBJ_NONE is not among the sea kinds.
                if ( object == MP2::OBJ_NONE || object == MP2::OBJ_COAST ) {
                    continue;
                }
                // The equality works both ways: a boat on grass fails as false against true, and a
                // land kind on water as true against false.
                EXPECT_EQ( tile.isWater(), seaKinds.count( object ) == 1 ) << "object " << object << " at " << index;
                const norvane::Point point = Maps::GetPoint( index );
                const Castle * castle = world.getCastle( point );
                if ( castle != nullptr ) {
                    // Wherever the world finds a town at this point, the sole object accepted is
                    // OBJ_CASTLE on the town's own index. The same kind on another of its tiles
                    // fails, and so does a different kind on the right one.
                    EXPECT_TRUE( object == MP2::OBJ_CASTLE && castle->GetIndex() == index )
                        << "object " << object << " on town tile " << index;
                }
            }
        }

    private:
        Maps::FileInfo _savedInfo;
    };

    // How many tiles of each ground kind the world holds.
    std::map<int, int32_t> groundTiles()
    {
        // A kind that is absent from the world gets no entry, not a zero, so a caller has to ask
        // count() before using at().
        std::map<int, int32_t> counts;
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            ++counts[world.GetTiles( index ).GetGround()];
        }
        return counts;
    }

    // Tallies the tiles of each object kind in the same way. Empty tiles are counted under their
    // own kind, so the counts add up to the size of the world.
    std::map<int, int32_t> objectTiles()
    {
        std::map<int, int32_t> counts;
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            ++counts[world.GetTiles( index ).GetObject( false )];
        }
        return counts;
    }
} // namespace

TEST_F( GeneratedMapLoad, EverySizeLoadsWithItsKingdomsGroundsWaterAndTeleports )
{
    // Small maps are tried with each number of kingdoms from two to six, the larger sides with
    // three numbers each.
    const std::vector<GeneratedCase> cases = { { 1, 36, 2 }, { 2, 36, 3 }, { 3, 36, 4 },  { 4, 36, 5 },   { 5, 36, 6 },  { 6, 72, 2 },
                                               { 7, 72, 4 }, { 8, 72, 6 }, { 9, 144, 3 }, { 10, 144, 5 }, { 12, 144, 6 } };
    for ( const GeneratedCase & c : cases ) {
        SCOPED_TRACE( "seed " + std::to_string( c.seed ) + ", side " + std::to_string( c.side ) + ", kingdoms " +
                      std::to_string( c.kingdoms ) );
        load( kit::generateMap( c.seed, c.side, c.kingdoms ) );
        // Stops the test if the world does not have the side asked for, as the checks below would
        // then describe some other map.
        ASSERT_EQ( world.w(), c.side );
        EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
        expectKingdomsInPlay( c.kingdoms );
        expectObjectsInTheirPlaces();

        const std::map<int, int32_t> grounds = groundTiles();
        for ( const int ground :
              { Maps::Ground::DESERT, Maps::Ground::SNOW, Maps::Ground::SWAMP, Maps::Ground::WASTELAND, Maps::Ground::BEACH,
                Maps::Ground::LAVA, Maps::Ground::DIRT, Maps::Ground::GRASS, Maps::Ground::OCEAN } ) {
            // at() throws for a missing key, so an absent ground is taken as 0, which then fails
            // against 9 with its number in the message.
            EXPECT_GE( grounds.count( ground ) == 1 ? grounds.at( ground ) : 0, 9 ) << "ground " << ground;
        }

        const std::map<int, int32_t> objects = objectTiles();
        // On a map count() is 0 or 1, so these lines ask whether the kind is present, not how many
        // tiles have it.
        EXPECT_GE( objects.count( MP2::OBJ_BOAT ), 1U );
        EXPECT_GE( objects.count( MP2::OBJ_COAST ), 1U );
        EXPECT_GE( objects.count( MP2::OBJ_MONSTER ), 1U );
        int32_t liths = 0;
        int32_t whirlpools = 0;
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            const int object = world.GetTiles( index ).GetObject( false );
            if ( object == MP2::OBJ_STONE_LITHS ) {
                ++liths;
                // Exactly one end point means that a lith has an exit and that there is no choice
                // between several. The whirlpools below follow the same rule.
                EXPECT_EQ( world.GetTeleportEndPoints( index ).size(), 1U ) << index;
            }
            if ( object == MP2::OBJ_WHIRLPOOL ) {
                ++whirlpools;
                EXPECT_EQ( world.GetWhirlpoolEndPoints( index ).size(), 1U ) << index;
            }
        }
        EXPECT_GE( liths, 2 );
        EXPECT_GE( whirlpools, 2 );
    }
}

// Looks for the kinds in the generated tiles themselves, before loading, and then loads the same
// map to check its jails in the world.
TEST_F( GeneratedMapLoad, MapsOf72TilesAndMoreHoldEveryGalleryKind )
{
    for ( const GeneratedCase & c : std::vector<GeneratedCase>{ { 7, 72, 4 }, { 21, 72, 6 }, { 10, 144, 5 } } ) {
        SCOPED_TRACE( "seed " + std::to_string( c.seed ) + ", side " + std::to_string( c.side ) );
        const kit::Mp2Map map = kit::mp2GeneratedMap( { c.seed, c.side, c.kingdoms, 0 } );
        std::set<int> kinds;
        for ( const MP2::mp2tile_t & tile : map.tiles ) {
            kinds.insert( tile.objectType );
        }
        for ( const kit::GallerySite & site : kit::gallerySites() ) {
            EXPECT_EQ( kinds.count( site.object ), 1U ) << site.name;
        }

        load( map.bytes() );
        int32_t jails = 0;
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            if ( world.GetTiles( index ).GetObject( false ) == MP2::OBJ_JAIL ) {
                ++jails;
                // A jail tile alone is not enough: the loaded world must also have a hero for it.
                EXPECT_NE( world.FromJailHeroes( index ), nullptr ) << index;
            }
        }
        EXPECT_GE( jails, 1 );
    }
}

TEST_F( GeneratedMapLoad, TheSameSeedGivesTheSameBytesAndAnotherSeedOthers )
{
    // The digests are the same whichever compiler and standard library built the kit.
    struct Case
    {
        int32_t side;
        uint32_t digest;
    };
    // The digests belong to seed 5 with four kingdoms. An intended change in the generator's
    // output changes them; the failure message prints the computed value in hex, the form used
    // here.
    for ( const Case & c : { Case{ 36, 0x185db231 }, Case{ 72, 0x5f162985 }, Case{ 144, 0xf27ae2af } } ) {
        SCOPED_TRACE( c.side );
        const std::vector<uint8_t> first = kit::generateMap( 5, c.side, 4 );
        // A second call in the same process would differ if the generator kept state from the
        // first.
        EXPECT_EQ( kit::generateMap( 5, c.side, 4 ), first );
        EXPECT_EQ( norvane::calculateCRC32( first.data(), first.size() ), c.digest )
            << std::hex << "0x" << norvane::calculateCRC32( first.data(), first.size() );
        // Here and in the next line a single argument changes, first the seed and then the number
        // of kingdoms, and each must show in the bytes.
        EXPECT_NE( kit::generateMap( 6, c.side, 4 ), first );
        EXPECT_NE( kit::generateMap( 5, c.side, 3 ), first );
    }
}

TEST_F( GeneratedMapLoad, HumanColoursAndRacesStandInTheHeader )
{
    // Five kingdoms, two of them open to humans: these are the first two colours, while the
    // computer may take all five.
    const std::vector<uint8_t> bytes = kit::generateMap( 3, 72, 5, 2 );
    Maps::FileInfo info;
    ASSERT_TRUE( info.ReadMP2( "generated.mp2", bytes ) );
    EXPECT_EQ( info.kingdomColors, Color::BLUE | Color::GREEN | Color::RED | Color::YELLOW | Color::ORANGE );
    EXPECT_EQ( info.colorsAvailableForHumans, Color::BLUE | Color::GREEN );
    EXPECT_EQ( info.colorsAvailableForComp, info.kingdomColors );
    EXPECT_EQ( info.width, 72 );

    // Each kingdom's towns and heroes are of the race its header slot names.
    load( bytes );
    // load() reads the header into a variable of its own, so info still holds what the bytes said
    // and can be compared with the world.
    for ( const int color : Colors( info.kingdomColors ) ) {
        for ( const Castle * castle : world.GetKingdom( color ).GetCastles() ) {
            EXPECT_EQ( castle->GetRace(), info.KingdomRace( color ) ) << castle->GetName();
        }
        for ( const Heroes * hero : world.GetKingdom( color ).GetHeroes() ) {
            EXPECT_EQ( hero->GetRace(), info.KingdomRace( color ) ) << hero->GetName();
        }
    }
}

TEST_F( GeneratedMapLoad, BadOptionsAreRefused )
{
    // The values are seed, side, kingdoms and humans, and each entry breaks one rule: sides 40 and
    // 180, then 1 and 7 kingdoms, then 4 humans among 3 kingdoms, and -1 humans.
    for ( const kit::GeneratedMapOptions & options : std::vector<kit::GeneratedMapOptions>{
              { 1, 40, 2, 0 }, { 1, 180, 2, 0 }, { 1, 72, 1, 0 }, { 1, 72, 7, 0 }, { 1, 72, 3, 4 }, { 1, 72, 3, -1 } } ) {
        EXPECT_THROW( kit::mp2GeneratedMap( options ), std::invalid_argument )
            << options.side << " " << options.kingdoms << " " << options.humans;
    }
}

// The map of the computer opponent's end-to-end run.
TEST_F( GeneratedMapLoad, TheSeven72x72MapWithFourKingdomsLoadsWithFourInPlay )
{
    load( kit::generateMap( 7, 72, 4 ) );
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
    EXPECT_EQ( world.GetKingdoms().GetNotLossColors(), Color::BLUE | Color::GREEN | Color::RED | Color::YELLOW );
    expectKingdomsInPlay( 4 );
    // Stricter than expectKingdomsInPlay(), which accepts any number above zero: this map gives
    // each kingdom exactly two towns and two heroes.
    for ( const int color : Colors( Color::BLUE | Color::GREEN | Color::RED | Color::YELLOW ) ) {
        EXPECT_EQ( world.GetKingdom( color ).GetCastles().size(), 2U );
        EXPECT_EQ( world.GetKingdom( color ).GetHeroes().size(), 2U );
        EXPECT_EQ( Players::GetPlayerControl( color ), CONTROL_AI );
    }

    // The corridors carry every hero to every town, its neighbours' too, without a fight.
    for ( const int color : Colors( Color::BLUE | Color::GREEN | Color::RED | Color::YELLOW ) ) {
        // The fog is already lifted for these four colours by expectKingdomsInPlay() above, so
        // this loop has to stay after that call.
        for ( const Heroes * hero : world.GetKingdom( color ).GetHeroes() ) {
            PlayerWorldPathfinder pathfinder;
            pathfinder.reEvaluateIfNeeded( *hero );
            for ( const auto & castle : world.GetAllCastles() ) {
                const std::list<Route::Step> route = pathfinder.buildPath( castle->GetIndex() );
                // The last step must be the town itself, so a route that stops on a tile beside it
                // fails as well. Failures do not end the loop, and each pair without a way is
                // reported.
                EXPECT_TRUE( !route.empty() && route.back().GetIndex() == castle->GetIndex() )
                    << hero->GetName() << " to " << castle->GetName();
            }
        }
    }
}
