#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "color.h"

#include "artifact.h"
#include "heroes.h"
#include "maps_tiles.h"
#include "race.h"
#include "serialize.h"
#include "world.h"

namespace {
    class HeroesFixture : public ::testing::Test
    {
    protected:
        void SetUp() override { world.NewMaps( 8, 8 ); }
        void TearDown() override { world.Reset(); }
    };

    std::vector<uint8_t> heroRecord( const Heroes & hero )
    {
        StreamBuf stream;
        stream.setbigendian( true );
        stream << hero;
        return stream.getRaw();
    }
} // namespace

TEST( HeroesExperience, ThresholdsAndLevels )
{
    struct Case
    {
        int level;
        uint32_t experience;
    };
    const Case thresholds[] = {
        { 0, 0 },        { 1, 1000 },     { 4, 4500 },     { 39, 2990600 },     { 40, 3588800 },     { 41, 4306600 },     { 42, 5168000 },
        { 43, 6201700 }, { 44, 7442100 }, { 45, 8930600 }, { 78, 3663293900u }, { 79, 4294967295u }, { 200, 4294967295u }
    };
    for ( const Case & c : thresholds ) {
        EXPECT_EQ( Heroes::GetExperienceFromLevel( c.level ), c.experience ) << c.level;
    }

    const Case levels[] = { { 1, 0 },        { 1, 999 },      { 2, 1000 },         { 39, 2990599 },
                            { 40, 2990600 }, { 41, 3588800 }, { 79, 3663293900u }, { 79, 4294967295u } };
    for ( const Case & c : levels ) {
        EXPECT_EQ( Heroes::GetLevelFromExperience( c.experience ), c.level ) << c.experience;
    }
}

TEST_F( HeroesFixture, ExperienceSaturatesAndLevelsUpOncePerLevel )
{
    Heroes hero( 1, Race::KNIGHT );
    EXPECT_EQ( hero.GetLevel(), 1 );
    hero.IncreaseExperience( 4294967000u, true );
    hero.IncreaseExperience( 1000, true );
    EXPECT_EQ( hero.GetExperience(), std::numeric_limits<uint32_t>::max() );
    EXPECT_EQ( hero.GetLevel(), 79 );
}

TEST( HeroesNames, IdsOutsideThePoolAreUnknown )
{
    for ( const int id : { -1, 72, 73, 1000 } ) {
        EXPECT_EQ( Heroes::GetName( id ), "Unknown" ) << id;
    }
    EXPECT_EQ( Heroes::GetName( 71 ), "Debug Hero" );
    std::set<std::string> names;
    for ( int id = 0; id < 71; ++id ) {
        names.insert( Heroes::GetName( id ) );
    }
    EXPECT_EQ( names.size(), 71u );
}

TEST_F( HeroesFixture, PoolHoldsEveryIdAtItsPosition )
{
    const AllHeroes & pool = world.GetAllHeroes();
    ASSERT_EQ( pool.size(), 73u );
    for ( size_t i = 0; i < pool.size(); ++i ) {
        EXPECT_TRUE( pool[i]->GetID() == static_cast<int>( i ) || pool[i]->GetID() == Heroes::UNKNOWN ) << i;
    }
    EXPECT_EQ( pool[54]->GetExperience(), 4500u );
}

TEST_F( HeroesFixture, FreeingAGuardianLeavesTheTownTileAlone )
{
    Heroes * hero = world.GetHeroes( 2 );
    ASSERT_NE( hero, nullptr );
    ASSERT_TRUE( hero->Recruit( Color::BLUE, norvane::Point( 3, 3 ) ) );
    EXPECT_EQ( world.GetTiles( 3, 3 ).GetHeroes(), hero );

    // A guardian stands above a town's entrance without marking the tile.
    Maps::Tiles & above = world.GetTiles( 3, 3 );
    above.SetHeroes( nullptr );
    above.SetObject( MP2::OBJ_CASTLE );
    hero->SetModes( Heroes::TOWN_GUARDIAN );
    hero->SetFreeman( Heroes::FREEMAN_LOSS );
    EXPECT_EQ( above.GetObject(), MP2::OBJ_CASTLE );
    EXPECT_TRUE( hero->isFreeman() );
}

TEST_F( HeroesFixture, RecruitWithoutMaximumKeepsTheScaleOfANewRecord )
{
    Heroes * hero = world.GetHeroes( 5 );
    hero->GetArmy().Clean();
    hero->SetModes( Heroes::KEEP_MOVE_POINTS );
    ASSERT_TRUE( hero->Recruit( Color::RED, norvane::Point( 1, 1 ) ) );
    EXPECT_TRUE( hero->GetArmy().isValid() );
}

TEST_F( HeroesFixture, RecordRoundTripsAndBagMustHoldFourteenSlots )
{
    Heroes & hero = *world.GetHeroes( 7 );
    hero.SetVisited( 3 );
    const std::vector<uint8_t> record = heroRecord( hero );

    StreamBuf stream( record );
    stream.setbigendian( true );
    Heroes copy;
    stream >> copy;
    EXPECT_FALSE( stream.fail() );
    EXPECT_EQ( heroRecord( copy ), record );

    // The bag count follows the primary skills (16), centre (4), modes, spell and move
    // points (12) and the spell list.
    std::vector<uint8_t> damaged = record;
    const size_t spells = hero.GetSpellBook().size();
    const size_t bagCount = 32 + 4 + 4 * spells;
    ASSERT_EQ( damaged[bagCount + 3], 14 );
    damaged[bagCount + 3] = 13;
    StreamBuf broken( damaged );
    broken.setbigendian( true );
    Heroes other;
    broken >> other;
    EXPECT_TRUE( broken.fail() );
}

TEST_F( HeroesFixture, PoolOfAnotherSizeOrOutOfPlaceIdsIsRefused )
{
    StreamBuf stream;
    stream.setbigendian( true );
    stream << world.GetAllHeroes();
    std::vector<uint8_t> bytes = stream.getRaw();

    {
        StreamBuf again( bytes );
        again.setbigendian( true );
        AllHeroes pool;
        again >> pool;
        EXPECT_FALSE( again.fail() );
        EXPECT_EQ( pool.size(), 73u );
    }
    bytes[3] = 72;
    StreamBuf shorter( bytes );
    shorter.setbigendian( true );
    AllHeroes pool;
    shorter >> pool;
    EXPECT_TRUE( shorter.fail() );
}

TEST_F( HeroesFixture, HeroListsRefuseUnknownAndRepeatedIds )
{
    struct Case
    {
        std::vector<int32_t> ids;
        bool fails;
    };
    const Case cases[] = { { { 1, 72, 3 }, false }, { { 1, 1 }, true }, { { 73 }, true }, { { -2 }, true } };
    for ( const Case & c : cases ) {
        StreamBuf stream;
        stream.setbigendian( true );
        stream.put32( static_cast<uint32_t>( c.ids.size() ) );
        for ( const int32_t id : c.ids ) {
            stream << id;
        }
        VecHeroes list;
        stream >> list;
        EXPECT_EQ( stream.fail(), c.fails );
    }
}
