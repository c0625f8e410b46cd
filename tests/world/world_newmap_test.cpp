/*
 * Builds small maps by hand, runs `world.ProcessNewMap()` over them and checks what that pass
 * leaves in the global world: the buried ultimate artifact, the rumours, the heroes tied to the
 * win and loss conditions, the kingdoms' heroes and towns, and the settled random objects. Each
 * test describes its tiles with a `kit::WorldBuilder`, hands it to `build()`, adds heroes, towns
 * or rumours to the world that now exists, and only then runs the pass. The world, the settings,
 * the campaign data and the debug level are shared by the whole process, so whatever a test
 * changes there is put back afterwards.
 */
#include "world.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "campaign_savedata.h"
#include "castle.h"
#include "color.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "logging.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "players.h"
#include "race.h"
#include "rand.h"
#include "settings.h"

namespace {
    class NewMapFixture : public ::testing::Test
    {
    protected:
        // Blue, Green and Red are in the player list before any world is built; the tests give
        // their heroes and towns no other colour.
        NewMapFixture() { Settings::Get().GetPlayers().Init( Color::BLUE | Color::GREEN | Color::RED ); }

        // Leaves an empty world, no players and a default header behind, so the next test in the
        // process does not start from this one's map.
        ~NewMapFixture() override
        {
            world.Reset();
            Settings::Get().GetPlayers().clear();
            Settings::Get().SetCurrentFileInfo( Maps::FileInfo() );
        }

        // Builds the world and makes its header the current one, with the conditions
        // the test sets in `header`.
        void build( const kit::WorldBuilder & builder, const int32_t width, const int32_t height )
        {
            // The world comes first, then the header that describes it. A test fills in the
            // conditions of `header` before calling `build()`, because this is where the settings
            // receive it and the pass comes right after.
            builder.build();
            header.width = static_cast<uint16_t>( width );
            header.height = static_cast<uint16_t>( height );
            Settings::Get().SetCurrentFileInfo( header );
        }

        // The tile the ultimate artifact lies on, -1 for none.
        static int32_t ultimateIndex()
        {
            // Asks about each tile in turn instead of reading a stored index, so the answer rests
            // on the same question the game can ask. A world without tiles gives -1 too.
            for ( int32_t index = 0; index < world.getSize(); ++index ) {
                if ( world.GetUltimateArtifact().isPosition( index ) ) {
                    return index;
                }
            }
            return -1;
        }

        // The whole sentence, so that a comparison covers the wording as well as the region:
        // "north-west" gives "... in the north-west regions of the world."
        static std::string regionRumour( const char * region )
        {
            return std::string( "The ultimate artifact may be found in the " ) + region + " regions of the world.";
        }

        // Each test gets a fresh fixture and so a default header, but the cases looped over inside
        // one test share it: a field set for one case stays set for the next.
        Maps::FileInfo header;
    };

    // The fixed rumours after the two about the ultimate artifact.
    const std::vector<std::string> newGameRumours = {
        "The truth is out there.",
        "The dark side is stronger.",
        "The end of the world is near.",
        "The bones of Lord Slayer are buried in the foundation of the arena.",
        "A Black Dragon will take out a Titan any day of the week.",
        "He told her: Yada yada yada...  and then she said: Blah, blah, blah...",
        "An unknown force is being ressurected...",
    };
} // namespace

// On a side of 72 the allowed coordinates run from 9 to 62, both included: nine tiles, 0 to 8, lie
// before the first and nine, 63 to 71, after the last.
TEST_F( NewMapFixture, UltimateArtifactLiesAtLeastNineTilesFromEveryEdge )
{
    // Water everywhere but eight land tiles, one on each side of the band's edge: only
    // the four inside may hold the artifact. Each is in a different ninth of the map.
    struct Spot
    {
        int32_t x;
        int32_t y;
        const char * region;
    };
    // With thirds changing at 24 and 48, (9, 30) is in the western column and the middle row,
    // hence plain "west".
    const Spot inside[] = { { 9, 30, "west" }, { 62, 30, "east" }, { 30, 9, "north" }, { 30, 62, "south" } };
    // Each is one step nearer its edge than its partner above. The region stays blank because an
    // artifact found here fails the test before any region is compared.
    const Spot outside[] = { { 8, 30, "" }, { 63, 30, "" }, { 30, 8, "" }, { 30, 63, "" } };

    // Uniform over four tiles, 24 draws miss one of them about once in 250 runs: a fixed
    // seed keeps the check of all four from failing at random.
    Rand::CurrentThreadRandomDevice().seed( 20261215 );
    std::set<int32_t> seen;
    // The seed is set once, outside the loop, so each run draws on from the last; seeding inside
    // would repeat the same choice 24 times.
    for ( int run = 0; run < 24; ++run ) {
        kit::WorldBuilder builder( 72, 72, kit::groundWater );
        for ( const Spot & spot : inside ) {
            builder.ground( spot.y * 72 + spot.x, kit::groundGrass );
        }
        for ( const Spot & spot : outside ) {
            builder.ground( spot.y * 72 + spot.x, kit::groundGrass );
        }
        build( builder, 72, 72 );
        world.ProcessNewMap();

        const int32_t index = ultimateIndex();
        // A spot outside the band and the -1 of no artifact both match nothing here, so one check
        // catches either.
        const auto found = std::find_if( std::begin( inside ), std::end( inside ),
                                         [index]( const Spot & spot ) { return spot.y * 72 + spot.x == index; } );
        ASSERT_NE( found, std::end( inside ) ) << index;
        seen.insert( index );
        EXPECT_TRUE( world.GetUltimateArtifact().GetArtifact().isUltimate() );
        ASSERT_GE( world.GetRumorsList().size(), 2u );
        EXPECT_EQ( world.GetRumorsList()[1], regionRumour( found->region ) );
    }
    // Without this, a band that is too narrow would pass, since the runs above only prove that
    // nothing lies outside it.
    EXPECT_EQ( seen.size(), 4u );
}

// An artifact placed by the map stays exactly where it was put, even in the corner at (0, 0): the
// nine-tile margin binds only the random choice.
TEST_F( NewMapFixture, MapPlacedUltimateArtifactAndItsRegion )
{
    struct Case
    {
        int32_t x;
        int32_t y;
        const char * region;
    };
    // On 36 x 36 the thirds change at 12 and 24.
    const Case cases[] = {
        { 11, 30, "south-west" }, { 12, 12, "center" }, { 0, 0, "north-west" }, { 35, 35, "south-east" },
        { 24, 11, "north-east" }, { 23, 24, "south" },  { 11, 23, "west" },     { 24, 12, "east" },
    };
    // Two traces: (24, 11) has x in the last third and y in the first, so "north-east"; (23, 24)
    // has x still in the middle third and y in the last, so "south".
    for ( const Case & c : cases ) {
        SCOPED_TRACE( std::to_string( c.x ) + ", " + std::to_string( c.y ) );
        const int32_t index = c.y * 36 + c.x;
        kit::WorldBuilder builder( 36, 36 );
        // The tile gets both the object type and a sprite with the id 700, because the pass has to
        // remove both.
        builder.object( index, MP2::OBJ_RANDOM_ULTIMATE_ARTIFACT ).sprite( index, ICN::OBJNARTI, 163, 700 );
        build( builder, 36, 36 );
        world.ProcessNewMap();

        EXPECT_EQ( ultimateIndex(), index );
        // The type, the sprite's id and the sprite's image set are checked apart: any one left
        // behind would still mark the burial place on the map.
        EXPECT_FALSE( world.GetTiles( index ).isObject( MP2::OBJ_RANDOM_ULTIMATE_ARTIFACT ) );
        EXPECT_FALSE( world.GetTiles( index ).doesObjectExist( 700 ) );
        EXPECT_EQ( world.GetTiles( index ).getObjectIdByICNType( ICN::OBJNARTI ), 0u );
        ASSERT_GE( world.GetRumorsList().size(), 2u );
        EXPECT_EQ( world.GetRumorsList()[1], regionRumour( c.region ) );
        // The test does not fix which artifact is buried, so the expected name is read from the
        // world.
        EXPECT_EQ( world.GetRumorsList()[0],
                   std::string( "The ultimate artifact is really the " ) + world.GetUltimateArtifact().GetArtifact().GetName() + "." );
    }
}

// The higher index is added to the builder first, so a winner picked by order of adding would be
// 400 and fail.
TEST_F( NewMapFixture, OfTwoMapPlacedUltimateArtifactsTheLowerIndexWins )
{
    kit::WorldBuilder builder( 36, 36 );
    builder.object( 400, MP2::OBJ_RANDOM_ULTIMATE_ARTIFACT ).sprite( 400, ICN::OBJNARTI, 163, 701 );
    builder.object( 300, MP2::OBJ_RANDOM_ULTIMATE_ARTIFACT ).sprite( 300, ICN::OBJNARTI, 163, 702 );
    build( builder, 36, 36 );
    world.ProcessNewMap();

    EXPECT_EQ( ultimateIndex(), 300 );
    EXPECT_FALSE( world.GetTiles( 300 ).isObject( MP2::OBJ_RANDOM_ULTIMATE_ARTIFACT ) );
    // The loser is left untouched, with its type and its sprite still on the tile.
    EXPECT_TRUE( world.GetTiles( 400 ).isObject( MP2::OBJ_RANDOM_ULTIMATE_ARTIFACT ) );
    EXPECT_NE( world.GetTiles( 400 ).getObjectIdByICNType( ICN::OBJNARTI ), 0u );
}

// The twelve rumours are the map's two, the two about the artifact, the seven fixed ones and a
// last one.
TEST_F( NewMapFixture, MapWithoutAGoodTileBuriesNothingYetGetsEveryRumour )
{
    kit::WorldBuilder builder( 36, 36, kit::groundWater );
    build( builder, 36, 36 );
    // Set between the build and the pass, as a loaded map would have them, to show that the pass
    // appends to the list and does not replace it.
    world.GetRumorsList() = { "a rumour of the map", "another one" };
    world.ProcessNewMap();

    EXPECT_EQ( ultimateIndex(), -1 );
    const std::vector<std::string> & rumours = world.GetRumorsList();
    ASSERT_EQ( rumours.size(), 12u );
    EXPECT_EQ( rumours[0], "a rumour of the map" );
    EXPECT_EQ( rumours[1], "another one" );
    // `rfind` from position 0 is a test for the beginning of the string; the artifact's name that
    // follows is left open.
    EXPECT_EQ( rumours[2].rfind( "The ultimate artifact is really the ", 0 ), 0u );
    // With nothing buried the region still reads "north-west", the same as for tile 0.
    EXPECT_EQ( rumours[3], regionRumour( "north-west" ) );
    EXPECT_EQ( std::vector<std::string>( rumours.begin() + 4, rumours.begin() + 11 ), newGameRumours );
    EXPECT_NE( rumours[11].find( "norvane" ), std::string::npos );
}

// The two conditions differ when no hero stands at their spot: the victory one is set to
// `NO_HERO`, the loss one keeps the 4 it had.
TEST_F( NewMapFixture, HeroesOfTheConditionsAndTheKingdoms )
{
    struct Case
    {
        const char * what;
        uint8_t victory;
        uint8_t loss;
        bool heroAtVictory;
        bool heroAtLoss;
        int32_t winHero;
        int32_t lossHero;
    };
    // The conditions point at (5, 5) and (9, 9); a hero of id 20 or 30 stands there when asked.
    // Before the pass the world holds 3 and 4, so what changes shows.
    const Case cases[] = {
        { "both heroes found", Maps::FileInfo::VICTORY_KILL_HERO, Maps::FileInfo::LOSS_HERO, true, true, 20, 30 },
        { "no hero at either spot", Maps::FileInfo::VICTORY_KILL_HERO, Maps::FileInfo::LOSS_HERO, false, false, World::NO_HERO, 4 },
        { "other conditions touch neither", Maps::FileInfo::VICTORY_CAPTURE_TOWN, Maps::FileInfo::LOSS_TOWN, true, true, 3, 4 },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.what );
        kit::WorldBuilder builder( 20, 20 );
        // All four condition fields are written for every case, since `header` still holds those
        // of the case before.
        header.victoryConditionType = c.victory;
        header.victoryConditionParams = { 5, 5 };
        header.lossConditionType = c.loss;
        header.lossConditionParams = { 9, 9 };
        build( builder, 20, 20 );
        world.SetHeroIdAsWinCondition( 3 );
        world.SetHeroIdAsLossCondition( 4 );
        // On a width of 20, (5, 5) is index 105 and (9, 9) is index 189. A null pointer marks a
        // hero this case does without, and the checks below skip it.
        Heroes * enemy = c.heroAtVictory ? kit::placeHero( 5 * 20 + 5, 20 ) : nullptr;
        Heroes * keeper = c.heroAtLoss ? kit::placeHero( 9 * 20 + 9, 30 ) : nullptr;
        if ( enemy != nullptr ) {
            // The colour is a member of the stub, hence the cast. It must be set before the pass,
            // after which the hero is expected among that kingdom's heroes.
            static_cast<kit::HeroStub *>( enemy )->color = Color::RED;
        }
        if ( keeper != nullptr ) {
            static_cast<kit::HeroStub *>( keeper )->color = Color::BLUE;
        }
        std::unique_ptr<Castle> town = std::make_unique<Castle>( 14, 4, Race::KNIGHT );
        town->SetColor( Color::GREEN );
        // Taken before the move, which leaves `town` null; the castle itself stays at the same
        // address under its new owner.
        Castle * townPointer = town.get();
        world.GetAllCastles().AddCastle( std::move( town ) );

        world.ProcessNewMap();

        EXPECT_EQ( world.GetHeroIdAsWinCondition(), c.winHero );
        EXPECT_EQ( world.GetHeroIdAsLossCondition(), c.lossHero );
        if ( keeper != nullptr ) {
            // Only the loss condition marks its hero. In the third case the same hero stands on
            // the same tile and must come out with neither mode.
            const bool kept = c.loss == Maps::FileInfo::LOSS_HERO;
            EXPECT_EQ( keeper->Modes( Heroes::MAP_CUSTOMISED ), kept );
            EXPECT_EQ( keeper->Modes( Heroes::NOT_DISMISSABLE ), kept );
            const KingdomHeroes & blueHeroes = world.GetKingdom( Color::BLUE ).GetHeroes();
            EXPECT_NE( std::find( blueHeroes.begin(), blueHeroes.end(), keeper ), blueHeroes.end() );
            EXPECT_EQ( world.GetTiles( 9, 9 ).GetHeroes(), keeper );
        }
        if ( enemy != nullptr ) {
            const KingdomHeroes & redHeroes = world.GetKingdom( Color::RED ).GetHeroes();
            EXPECT_NE( std::find( redHeroes.begin(), redHeroes.end(), enemy ), redHeroes.end() );
        }
        // Checked in every case, with heroes or without, as the town's place in its kingdom does
        // not depend on them.
        const KingdomCastles & greenTowns = world.GetKingdom( Color::GREEN ).GetCastles();
        EXPECT_NE( std::find( greenTowns.begin(), greenTowns.end(), townPointer ), greenTowns.end() );
        EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>{} );
    }
}

// The four objects lie at (2, 1), (4, 2), (6, 3) and (8, 4), so no two are on neighbouring tiles.
TEST_F( NewMapFixture, RandomObjectsAreSettledAndHeroSpritesLeave )
{
    kit::WorldBuilder builder( 20, 20 );
    builder.object( 22, MP2::OBJ_RANDOM_MONSTER ).sprite( 22, ICN::MONS32, 66, 801 );
    builder.object( 44, MP2::OBJ_RANDOM_RESOURCE ).sprite( 44, ICN::OBJNRSRC, 17, 802 );
    builder.object( 66, MP2::OBJ_HEROES ).sprite( 66, ICN::MINIHERO, 0, 803 );
    // Barrow mounds arrive with whatever bytes the map file left: they start from nothing.
    builder.object( 88, MP2::OBJ_BARROW_MOUNDS ).quantities( 88, 0xFC, 0xFF );
    build( builder, 20, 20 );
    // The hero stands on the tile that carries the map's hero sprite: afterwards the sprite must
    // be gone and the hero still there.
    Heroes * hero = kit::placeHero( 66, 11 );

    world.ProcessNewMap();

    EXPECT_EQ( world.GetTiles( 22 ).GetObject(), MP2::OBJ_MONSTER );
    EXPECT_GT( world.GetTiles( 22 ).MonsterCount(), 0u );
    EXPECT_EQ( world.GetTiles( 44 ).GetObject(), MP2::OBJ_RESOURCE );
    EXPECT_GT( world.GetTiles( 44 ).QuantityResourceCount().count, 0 );
    EXPECT_EQ( world.GetTiles( 66 ).getObjectIdByICNType( ICN::MINIHERO ), 0u );
    EXPECT_EQ( world.GetTiles( 66 ).GetHeroes(), hero );
    // The two leftover bytes 0xFC and 0xFF read as one number are 0xFCFF, or 64767; a smaller
    // count shows they were not kept.
    EXPECT_LT( world.GetTiles( 88 ).MonsterCount(), 0xFCFFu );
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>{} );

    // The pass leaves the world ready to play: passability and regions are in place.
    EXPECT_GE( world.GetTiles( 0 ).GetRegion(), MapRegion::FIRST_REAL_REGION );
}

TEST_F( NewMapFixture, CampaignScenariosFixTheUltimateArtifact )
{
    struct Case
    {
        Campaign::ScenarioInfoId scenario;
        int artifact;
    };
    // Scenario victory codes: 2 asks for the crown, 3 for the sphere, 1 for neither.
    const Case cases[] = {
        { { 0, 7 }, Artifact::ULTIMATE_CROWN },
        { { 4, 2 }, Artifact::SPHERE_OF_NEGATION },
        { { 1, 6 }, Artifact::UNKNOWN },
    };
    // Both the game type and the current scenario have to be in place before the pass, which
    // chooses the artifact.
    Settings::Get().SetGameType( Settings::TYPE_CAMPAIGN );
    for ( const Case & c : cases ) {
        Campaign::CampaignSaveData::Get().setCurrentScenarioInfoId( c.scenario );
        kit::WorldBuilder builder( 36, 36 );
        build( builder, 36, 36 );
        world.ProcessNewMap();
        const Artifact & buried = world.GetUltimateArtifact().GetArtifact();
        // `UNKNOWN` is this table's mark for a scenario that fixes nothing; there the artifact
        // need only be an ultimate one.
        if ( c.artifact != Artifact::UNKNOWN ) {
            EXPECT_EQ( buried.GetID(), c.artifact );
        }
        else {
            EXPECT_TRUE( buried.isUltimate() );
        }
    }
    // The fixture's destructor touches neither the game type nor the campaign data, so they are
    // put back here.
    Settings::Get().SetGameType( Settings::TYPE_MENU );
    Campaign::CampaignSaveData::Get().reset();
}

TEST_F( NewMapFixture, DeveloperHeroJoinsTheFirstHumanBelowItsFirstTown )
{
    // Blue is the only colour made human here, and every town in the table is Blue's.
    Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN );
    const int debugLevel = Logging::GetDebugLevel();
    // Level 2 of the developer area.
    Logging::SetDebugLevel( 0x8000 );

    struct Case
    {
        const char * what;
        int32_t townY;
        bool tileTaken;
        bool recruited;
    };
    // A town at (5, 5) points to the tile (5, 6), index 126 minus 1, that is 125. Below (5, 19)
    // the same sum gives 405, past the last index, 399.
    const Case cases[] = {
        { "a free tile below the town", 5, false, true },
        { "a hero already there", 5, true, false },
        // Below a town on the last row lies no tile at all.
        { "a town on the last row", 19, false, false },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.what );
        kit::WorldBuilder builder( 20, 20 );
        build( builder, 20, 20 );
        std::unique_ptr<Castle> town = std::make_unique<Castle>( 5, c.townY, Race::KNIGHT );
        town->SetColor( Color::BLUE );
        world.GetAllCastles().AddCastle( std::move( town ) );
        if ( c.tileTaken ) {
            // Takes the tile before the pass, so the developer hero finds it occupied.
            kit::placeHero( ( c.townY + 1 ) * 20 + 5, 12 );
        }
        world.ProcessNewMap();

        // The hero exists in the world whether recruited or not, so its colour tells the cases
        // apart, not a null pointer.
        const Heroes * debugHero = world.GetHeroes( Heroes::DEBUG_HERO );
        ASSERT_NE( debugHero, nullptr );
        EXPECT_EQ( debugHero->GetColor() == Color::BLUE, c.recruited );
        if ( c.recruited ) {
            EXPECT_EQ( world.GetTiles( 5, c.townY + 1 ).GetHeroes(), debugHero );
        }
        EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>{} );
    }
    Logging::SetDebugLevel( debugLevel );
}
