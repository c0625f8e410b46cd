/*
 * Checks what map tiles hold and how it changes: monster counts, dwelling populations, treasures,
 * artifacts, resources and owners. A test creates a ContentsWorld, which prepares the global
 * world, puts an object on a tile through placeContents or SetObject, and calls QuantityUpdate.
 * With true the call fills the tile as on the first load, and with false it applies the weekly
 * change. The getters then decode the tile's two quantity bytes according to the object type, so
 * the type must be set before they are read. Random results are checked over many draws, either as
 * ranges or as the exact set of outcomes.
 */
#include "maps_tiles.h"

#include <cstdint>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "artifact.h"
#include "color.h"
#include "mp2_records.h"
#include "rand.h"
#include "resource.h"
#include "settings.h"
#include "skill.h"
#include "spell.h"
#include "week.h"
#include "world.h"

namespace {
    // These are whole tile set bytes, in the form a map record stores them and GetObjectTileset()
    // returns them, not shifted set numbers.
    constexpr uint8_t contentsTestArtifactTileset = 44;
    constexpr uint8_t contentsTestMonsterTileset = 48;
    constexpr uint8_t contentsTestResourceTileset = 184;
    constexpr uint8_t contentsTestGrassTileset = 204;

    // A small land map in its first week, of the expansion edition when asked; the world
    // and the settings are given back afterwards.
    class ContentsWorld
    {
    public:
        // The initialiser list saves the edition setting before the body overwrites it, and the
        // destructor depends on that order.
        explicit ContentsWorld( const bool expansion = false ) : _supported( Settings::Get().isBrannockSupported() )
        {
            Settings::Get().EnableBrannockSupport( expansion );
            world.NewMaps( 5, 5 );
            for ( int32_t index = 0; index < world.getSize(); ++index ) {
                // Each tile starts with no object, no tile set and zero quantity bytes, so a test
                // meets only what it places itself.
                placeContents( index, MP2::OBJ_NONE, 0, 255 );
            }
            world.SetCalendar( 1, 1, 1 );
            // A fixed seed makes the draws repeat from run to run. Tests that need other draws
            // seed this device again themselves.
            Rand::CurrentThreadRandomDevice().seed( 1818 );
        }

        // A copy would reset the world a second time when destroyed, possibly while the first
        // object is still in use.
        ContentsWorld( const ContentsWorld & ) = delete;
        ContentsWorld & operator=( const ContentsWorld & ) = delete;

        // Artifact statistics are reset too, because a test may exclude artifacts from random
        // draws, and that exclusion would otherwise reach the tests after it.
        ~ContentsWorld()
        {
            world.Reset();
            Settings::Get().EnableBrannockSupport( _supported );
            norvane::ResetArtifactStats();
        }

        // One object sprite on a tile, as the map file gives it.
        static Maps::Tiles & placeContents( const int32_t index, const MP2::MapObjectType object, const uint8_t tileset,
                                            const uint8_t sprite, const uint8_t quantity1 = 0, const uint8_t quantity2 = 0,
                                            const bool water = false )
        {
            MP2::mp2tile_t record;
            record.groundSprite = water ? 16 : 40;
            record.objectType = object;
            record.level1Tileset = tileset;
            record.level1Index = sprite;
            // The uid is unique for each index, so tile 12 gets 112, and sprites on different
            // tiles are not taken for one object. A tile without a sprite gets 0.
            record.level1Uid = tileset == 0 ? 0 : static_cast<uint32_t>( 100 + index );
            record.quantity1 = quantity1;
            record.quantity2 = quantity2;
            Maps::Tiles & tile = world.GetTiles( index );
            tile.Init( index, record );
            tile.AddonsSort();
            return tile;
        }

    private:
        // The edition setting found at construction, given back by the destructor.
        bool _supported;
    };
} // namespace

TEST( TileContents, MapMonsterKeepsItsCountAndRandomOneGetsADrawnCount )
{
    const ContentsWorld map;

    // The map keeps the count in the top 13 bits of the little-endian word q1 + 256 q2.
    Maps::Tiles & fixed = ContentsWorld::placeContents( 6, MP2::OBJ_MONSTER, contentsTestMonsterTileset, Monster::TROLL - 1, 0xA0, 0x01 );
    fixed.QuantityUpdate( true );
    EXPECT_EQ( fixed.MonsterCount(), ( 0x01A0u >> 3 ) );
    EXPECT_TRUE( fixed.MonsterFixedCount() );
    EXPECT_EQ( fixed.MonsterJoinCondition(), Maps::Tiles::JOIN_CONDITION_MONEY );
    EXPECT_EQ( fixed.QuantityMonster().GetID(), Monster::TROLL );
    EXPECT_EQ( fixed.GetObjectTileset(), contentsTestMonsterTileset );
    // The tile was placed with uid 106, and the first update replaces it with 0 when it puts the
    // monster down.
    EXPECT_EQ( fixed.GetObjectUID(), 0u );

    // A word below 8 is no count: the stack gets a random size and may grow.
    for ( const uint8_t word : { 0, 7 } ) {
        // Both words shift down to 0, since 7 >> 3 is 0. The value 7 shows that the low three bits
        // alone do not count as a stack size.
        Maps::Tiles & drawn = ContentsWorld::placeContents( 7, MP2::OBJ_MONSTER, contentsTestMonsterTileset, Monster::TROLL - 1, word, 0 );
        drawn.QuantityUpdate( true );
        // The braces turn the byte into an int so that a failure prints a number and not a
        // character.
        EXPECT_GT( drawn.MonsterCount(), 0u ) << int{ word };
        EXPECT_FALSE( drawn.MonsterFixedCount() ) << int{ word };
    }

    // A fixed count does not grow in later weeks.
    world.SetCalendar( 8, 2, 1 );
    for ( int week = 0; week < 5; ++week ) {
        fixed.QuantityUpdate( false );
    }
    EXPECT_EQ( fixed.MonsterCount(), ( 0x01A0u >> 3 ) );
    EXPECT_EQ( fixed.MonsterJoinCondition(), Maps::Tiles::JOIN_CONDITION_MONEY );
}

TEST( TileContents, RandomMonsterSpriteStaysUnderTheStack )
{
    const ContentsWorld map;

    // The placeholder's sprite comes from the grass set, so it can be told apart from the monster
    // sprite that the update adds.
    Maps::Tiles & tile = ContentsWorld::placeContents( 12, MP2::OBJ_RANDOM_MONSTER_STRONG, contentsTestGrassTileset, 9 );
    tile.QuantityUpdate( true );
    EXPECT_EQ( tile.GetObject(), MP2::OBJ_MONSTER );
    const Monster monster = tile.QuantityMonster();
    ASSERT_TRUE( monster.isValid() );
    EXPECT_EQ( tile.GetObjectSpriteIndex(), monster.GetSpriteIndex() );
    // The sprite the placeholder stood on is kept below the monster.
    ASSERT_EQ( tile.getLevel1Addons().size(), 1u );
    EXPECT_EQ( tile.getLevel1Addons().front().tileset, contentsTestGrassTileset );
    EXPECT_EQ( tile.getLevel1Addons().front().index, 9 );
}

TEST( TileContents, MonsterSpriteNamingNoCreatureBecomesARandomMonster )
{
    const ContentsWorld map;

    // Sprite 200 names no creature, while the bytes still hold a count: 0x50 is 80, and 80 >> 3 is
    // 10. The replacement creature has to keep those 10.
    Maps::Tiles & tile = ContentsWorld::placeContents( 12, MP2::OBJ_MONSTER, contentsTestMonsterTileset, 200, 0x50, 0 );
    EXPECT_FALSE( tile.QuantityMonster().isValid() );

    // Capturing starts before the update because the error is written while the tile is being
    // filled.
    testing::internal::CaptureStderr();
    tile.QuantityUpdate( true );
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_NE( log.find( "[ERROR]" ), std::string::npos );
    EXPECT_EQ( tile.GetObject(), MP2::OBJ_MONSTER );
    const Monster monster = tile.QuantityMonster();
    ASSERT_TRUE( monster.isValid() );
    EXPECT_EQ( tile.GetObjectSpriteIndex(), monster.GetSpriteIndex() );
    EXPECT_EQ( tile.MonsterCount(), 0x50u >> 3 );
}

TEST( TileContents, WanderingStacksGrowBySeventhsAndStopAt65535 )
{
    const ContentsWorld map;
    world.SetCalendar( 8, 2, 1 );

    // The quantity bytes are left at 0, so the map fixes no count here. A fixed stack would not
    // grow.
    Maps::Tiles & tile = ContentsWorld::placeContents( 6, MP2::OBJ_MONSTER, contentsTestMonsterTileset, Monster::ORC - 1 );
    std::set<uint32_t> grown;
    for ( uint32_t seed = 0; seed < 40; ++seed ) {
        Rand::CurrentThreadRandomDevice().seed( seed );
        // The count is set again in each round so that growth does not add up. Forty seeds are
        // enough to meet both outcomes.
        tile.MonsterSetCount( 13 );
        tile.QuantityUpdate( false );
        grown.insert( tile.MonsterCount() );
    }
    // 13 + 13 / 7, and one more when the draw of 1..7 is at most 13 mod 7 = 6.
    EXPECT_EQ( grown, ( std::set<uint32_t>{ 14, 15 } ) );

    // A seventh of 65535 is 9362, so growth would pass the 16-bit limit. The count has to stay at
    // the top and not wrap.
    tile.MonsterSetCount( 65535 );
    tile.QuantityUpdate( false );
    EXPECT_EQ( tile.MonsterCount(), 65535u );
    // Cutting 70000 down to 16 bits would give 4464, so the setter has to clamp the value.
    tile.MonsterSetCount( 70000 );
    EXPECT_EQ( tile.MonsterCount(), 65535u );

    // An emptied stack is refilled.
    tile.MonsterSetCount( 0 );
    tile.QuantityUpdate( false );
    EXPECT_GT( tile.MonsterCount(), 0u );
}

TEST( TileContents, JoinConditionByCreatureAndWeek )
{
    const ContentsWorld map;

    // A week of a creature, found from the seed.
    world.SetCalendar( 8, 2, 1 );
    uint32_t seed = 0;
    // The week's type follows from the map seed, so seeds are tried until a creature's week comes
    // up. The ASSERT ends the search if none does, where an EXPECT would loop on.
    while ( world.GetWeekType().GetType() != Week::MONSTERS ) {
        world.SetMapSeed( ++seed );
        ASSERT_LT( seed, 10000u );
    }
    const Monster weekMonster( world.GetWeekType().GetMonster() );
    ASSERT_TRUE( weekMonster.isValid() );
    // The second creature must differ from the week's one, or both sets would be filled by the
    // same rule.
    const Monster other( weekMonster.GetID() == Monster::PEASANT ? Monster::GOBLIN : Monster::PEASANT );

    Maps::Tiles & tile = world.GetTiles( 6 );
    std::set<uint8_t> weekConditions;
    std::set<uint8_t> otherConditions;
    // The condition is drawn at random for ordinary creatures. Sixty placements give both results
    // time to appear, and the week's creature must never show the free one.
    for ( int i = 0; i < 60; ++i ) {
        Maps::Tiles::PlaceMonsterOnTile( tile, weekMonster, 0 );
        weekConditions.insert( tile.MonsterJoinCondition() );
        Maps::Tiles::PlaceMonsterOnTile( tile, other, 0 );
        otherConditions.insert( tile.MonsterJoinCondition() );
    }
    EXPECT_EQ( weekConditions, ( std::set<uint8_t>{ Maps::Tiles::JOIN_CONDITION_MONEY } ) );
    EXPECT_EQ( otherConditions, ( std::set<uint8_t>{ Maps::Tiles::JOIN_CONDITION_MONEY, Maps::Tiles::JOIN_CONDITION_FREE } ) );

    // Ghosts and elementals never join; a given count is fixed and joins for money.
    Maps::Tiles::PlaceMonsterOnTile( tile, Monster( Monster::GHOST ), 10 );
    EXPECT_EQ( tile.MonsterJoinCondition(), Maps::Tiles::JOIN_CONDITION_SKIP );
    EXPECT_TRUE( tile.MonsterFixedCount() );
    Maps::Tiles::PlaceMonsterOnTile( tile, Monster( Monster::FIRE_ELEMENTAL ), 0 );
    EXPECT_EQ( tile.MonsterJoinCondition(), Maps::Tiles::JOIN_CONDITION_SKIP );
}

TEST( TileContents, DwellingsFillOnTheFirstLoadAndAddWeekly )
{
    // Inclusive bounds for the population after the first load and for one week's growth. Equal
    // bounds mean an exact number, as with the two dragons, and 0 to 0 means no growth without an
    // owner.
    struct Case
    {
        MP2::MapObjectType object;
        uint32_t firstFrom;
        uint32_t firstTo;
        // The weekly addition without an owner.
        uint32_t weekFrom;
        uint32_t weekTo;
    };
    const Case cases[] = {
        { MP2::OBJ_ARCHERS_HOUSE, 10, 25, 2, 4 }, { MP2::OBJ_PEASANT_HUT, 20, 50, 5, 10 },        { MP2::OBJ_THATCHED_HUT, 20, 50, 5, 10 },
        { MP2::OBJ_WATCH_TOWER, 7, 10, 2, 4 },    { MP2::OBJ_TREE_CITY, 20, 40, 10, 20 },         { MP2::OBJ_RUINS, 3, 5, 1, 3 },
        { MP2::OBJ_DRAGON_CITY, 2, 2, 0, 0 },     { MP2::OBJ_CITY_OF_THE_DEAD, 4, 6, 0, 0 },      { MP2::OBJ_TROLL_BRIDGE, 4, 6, 0, 0 },
        { MP2::OBJ_BARROW_MOUNDS, 2, 5, 2, 5 },   { MP2::OBJ_WATER_SUMMONING_ALTAR, 2, 5, 2, 5 },
    };

    const ContentsWorld map;
    Maps::Tiles & tile = world.GetTiles( 12 );
    for ( const Case & c : cases ) {
        tile.SetObject( c.object );
        for ( int i = 0; i < 30; ++i ) {
            // The first load sets the population and does not add to it. Later rounds begin with
            // last week's additions on the tile and still have to land within the first bounds.
            tile.QuantityUpdate( true );
            const uint32_t first = tile.MonsterCount();
            EXPECT_GE( first, c.firstFrom ) << int{ c.object };
            EXPECT_LE( first, c.firstTo ) << int{ c.object };

            tile.QuantityUpdate( false );
            // The subtraction is unsigned, so a shrinking population would wrap to a huge number
            // and fail the upper bound below.
            EXPECT_GE( tile.MonsterCount() - first, c.weekFrom ) << int{ c.object };
            EXPECT_LE( tile.MonsterCount() - first, c.weekTo ) << int{ c.object };
        }
    }

    // An owned dragon city adds one dragon a week; an unowned one with no dragons keeps
    // its bytes.
    tile.SetObject( MP2::OBJ_DRAGON_CITY );
    tile.MonsterSetCount( 0 );
    tile.QuantityUpdate( false );
    EXPECT_EQ( tile.MonsterCount(), 0u );
    // Ownership is kept in the world under the tile's index, not in the tile, so the capture has
    // to use 12 as well.
    world.GetCapturedObjects().Set( 12, MP2::OBJ_DRAGON_CITY, Color::RED );
    tile.QuantityUpdate( false );
    EXPECT_EQ( tile.MonsterCount(), 1u );

    // Populations stop at the top of 16 bits.
    tile.SetObject( MP2::OBJ_PEASANT_HUT );
    // Even the smallest unowned addition of 5 would give 65538, which wraps to 2 in 16 bits.
    tile.MonsterSetCount( 65533 );
    tile.QuantityUpdate( false );
    EXPECT_EQ( tile.MonsterCount(), 65535u );
}

TEST( TileContents, TreasureChestOnWaterBecomesASeaChest )
{
    const ContentsWorld map;

    std::set<uint8_t> gold;
    for ( uint32_t seed = 0; seed < 60; ++seed ) {
        Rand::CurrentThreadRandomDevice().seed( seed );
        // The last argument puts the chest on water, and that alone makes the update change its
        // type. The land chest further down has the same sprite and bytes and keeps its own.
        Maps::Tiles & tile = ContentsWorld::placeContents( 12, MP2::OBJ_TREASURE_CHEST, contentsTestResourceTileset, 19, 0, 0, true );
        tile.QuantityUpdate( true );
        ASSERT_EQ( tile.GetObject(), MP2::OBJ_SEA_CHEST );
        // The second byte holds the gold in hundreds, so 15 is 1500. Only the value 10 may come
        // with an artifact.
        gold.insert( tile.GetQuantity2() );
        if ( tile.GetQuantity2() != 10 ) {
            EXPECT_FALSE( tile.QuantityArtifact().isValid() );
        }
    }
    // Sea chests hold nothing, 1500 gold, or 1000 gold with a treasure: never 2000.
    EXPECT_EQ( gold, ( std::set<uint8_t>{ 0, 10, 15 } ) );

    Maps::Tiles & land = ContentsWorld::placeContents( 13, MP2::OBJ_TREASURE_CHEST, contentsTestResourceTileset, 19 );
    land.QuantityUpdate( true );
    EXPECT_EQ( land.GetObject(), MP2::OBJ_TREASURE_CHEST );
}

TEST( TileContents, RandomArtifactThatCannotBeDrawnLeavesTheMap )
{
    const ContentsWorld map;
    // With each artifact excluded the draw has nothing left to return, which forces the failure
    // path.
    for ( int id = 0; id < Artifact::UNKNOWN; ++id ) {
        norvane::ExcludeArtifactFromRandom( id );
    }

    Maps::Tiles & tile = ContentsWorld::placeContents( 12, MP2::OBJ_RANDOM_ARTIFACT, contentsTestArtifactTileset, 163 );
    // Its shadow on the left belongs to the same object.
    Maps::Tiles & shadow = ContentsWorld::placeContents( 11, MP2::OBJ_NONE, contentsTestArtifactTileset, 162 );
    // The shadow was placed with its own uid, 111. That sprite is removed and pushed back with uid
    // 112, the one on tile 12, because removal from the map goes by uid across neighbouring tiles.
    shadow.Remove( shadow.GetObjectUID() );
    shadow.AddonsPushLevel1( Maps::TilesAddon( 0, tile.GetObjectUID(), contentsTestArtifactTileset, 162 ) );

    testing::internal::CaptureStderr();
    tile.QuantityUpdate( true );
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_NE( log.find( "[ERROR]" ), std::string::npos );
    EXPECT_EQ( tile.GetObject(), MP2::OBJ_NONE );
    EXPECT_EQ( tile.GetObjectTileset(), 0 );
    // Clearing only the artifact's own tile would leave its shadow lying on the map.
    EXPECT_TRUE( shadow.getLevel1Addons().empty() );
}

TEST( TileContents, ArtifactsLieFreeOrAskAPriceAndScrollsCarryTheMapsSpell )
{
    // Scrolls lie on maps of the expansion edition.
    const ContentsWorld map( true );

    // The scroll's spell comes from the map's bytes: (q2 & 7) * 32 + q1 / 8 + 1.
    Maps::Tiles & scroll =
        ContentsWorld::placeContents( 12, MP2::OBJ_ARTIFACT, contentsTestArtifactTileset, Artifact::SPELL_SCROLL * 2 + 1, 8 * 14, 0 );
    scroll.QuantityUpdate( true );
    EXPECT_EQ( scroll.QuantityVariant(), 15 );
    EXPECT_EQ( scroll.QuantitySpell().GetID(), 15 );
    EXPECT_EQ( scroll.QuantityArtifact().GetID(), Artifact::SPELL_SCROLL );
    EXPECT_EQ( scroll.QuantityArtifact().GetSpell(), 15 );

    // A sprite that names no artifact keeps the map's bytes.
    Maps::Tiles & none = ContentsWorld::placeContents( 13, MP2::OBJ_ARTIFACT, contentsTestArtifactTileset, 0, 0x5C, 0x37 );
    // The update must leave the bytes as they are instead of drawing a variant for an artifact
    // that does not exist.
    none.QuantityUpdate( true );
    EXPECT_EQ( none.GetQuantity1(), 0x5C );
    EXPECT_EQ( none.GetQuantity2(), 0x37 );

    std::set<uint8_t> variants;
    // The variant is drawn anew on each first load. Two hundred loads make it likely that the free
    // variant 0 and the two resource prices turn up.
    for ( int i = 0; i < 200; ++i ) {
        Maps::Tiles & tile = ContentsWorld::placeContents( 14, MP2::OBJ_ARTIFACT, contentsTestArtifactTileset, 2 * 7 + 1 );
        tile.QuantityUpdate( true );
        EXPECT_EQ( tile.QuantityArtifact().GetID(), 7 );
        variants.insert( tile.QuantityVariant() );
        if ( tile.QuantityVariant() == 2 || tile.QuantityVariant() == 3 ) {
            // These variants ask for gold and a second resource together: 2500 gold with 3 units,
            // or 3000 gold with 5. Gold is already part of the price, so it may not be the second
            // resource.
            const ResourceCount price = tile.QuantityResourceCount();
            EXPECT_NE( price.resourceType, Resource::GOLD );
            EXPECT_NE( price.resourceType, Resource::UNKNOWN );
            EXPECT_EQ( price.count, tile.QuantityVariant() == 2 ? 3 : 5 );
            EXPECT_EQ( tile.QuantityFunds().gold, tile.QuantityVariant() == 2 ? 2500 : 3000 );
        }
    }
    // The set is sorted, so its first and last elements are the smallest and largest variant
    // drawn.
    EXPECT_EQ( *variants.begin(), 0 );
    EXPECT_LE( *variants.rbegin(), 13 );
}

TEST( TileContents, ContentBytesReadThroughCheckedTables )
{
    const ContentsWorld map;
    Maps::Tiles & tile = world.GetTiles( 12 );

    // The resource asked for an artifact: the low nibble is its icon index plus 1.
    struct PriceCase
    {
        uint8_t quantity2;
        int resource;
        int32_t count;
    };
    // The high nibble picks the amount and the low one the resource. In 0x21 the 2 means 3 units
    // and the 1 means icon 0, wood. In 0x37 the 3 means 5 units and the 7 means icon 6, gold. Low
    // nibbles 0, 8 and 15 name no resource, so the count is 0 as well. In 0x10 the price is 2000
    // gold although the low nibble is 0.
    const PriceCase prices[] = {
        { 0x20, Resource::UNKNOWN, 0 }, { 0x21, Resource::WOOD, 3 },    { 0x37, Resource::GOLD, 5 },
        { 0x38, Resource::UNKNOWN, 0 }, { 0x2F, Resource::UNKNOWN, 0 }, { 0x10, Resource::GOLD, 2000 },
    };
    tile.SetObject( MP2::OBJ_ARTIFACT );
    for ( const PriceCase & c : prices ) {
        // The setter serves here to write chosen values straight into the two bytes, whatever the
        // object on the tile is.
        tile.QuantitySetResource( Resource::UNKNOWN, c.quantity2 );
        const ResourceCount price = tile.QuantityResourceCount();
        EXPECT_EQ( price.resourceType, c.resource ) << int{ c.quantity2 };
        EXPECT_EQ( price.count, c.count ) << int{ c.quantity2 };
    }

    // Bytes past their tables read as none.
    tile.SetObject( MP2::OBJ_WITCHS_HUT );
    tile.QuantitySetResource( 200, 0 );
    EXPECT_FALSE( tile.QuantitySkill().isValid() );
    // The setter checks its range too: 99 is stored as 0, not as a byte that the getter would have
    // to reject later.
    tile.QuantitySetSkill( 99 );
    EXPECT_EQ( tile.GetQuantity1(), 0 );
    tile.QuantitySetSkill( Skill::Secondary::ESTATES );
    EXPECT_EQ( tile.QuantitySkill().Skill(), Skill::Secondary::ESTATES );

    tile.SetObject( MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE );
    tile.QuantitySetResource( 200, 0 );
    EXPECT_FALSE( tile.QuantitySpell().isValid() );

    tile.SetObject( MP2::OBJ_GRAVEYARD );
    // The bytes still hold 200 and 0 from the shrine, and read as an artifact they name none.
    EXPECT_FALSE( tile.QuantityArtifact().isValid() );

    tile.SetObject( MP2::OBJ_WATER_WHEEL );
    // QuantityGold answers only when the stored resource is gold, so 7 ore must not be read as an
    // amount of gold.
    tile.QuantitySetResource( Resource::ORE, 7 );
    EXPECT_EQ( tile.QuantityGold(), 0u );
    tile.QuantitySetResource( Resource::GOLD, 1000 );
    EXPECT_EQ( tile.QuantityGold(), 1000u );
    EXPECT_EQ( tile.QuantityFunds().gold, 1000 );
}

TEST( TileContents, ObjectsFillFromTheirTables )
{
    const ContentsWorld map;
    Maps::Tiles & tile = world.GetTiles( 12 );

    struct MineCase
    {
        uint8_t sprite;
        int resource;
        uint8_t amount;
    };
    const MineCase mines[] = { { 0, Resource::ORE, 2 },
                               { 1, Resource::SULFUR, 1 },
                               { 2, Resource::CRYSTAL, 1 },
                               { 3, Resource::GEMS, 1 },
                               { 4, Resource::GOLD, 10 } };
    for ( const MineCase & c : mines ) {
        // The mine's sprite decides what it digs. The reference taken above sees the result,
        // because this places the mine on the same tile 12.
        ContentsWorld::placeContents( 12, MP2::OBJ_MINES, 104, c.sprite ).QuantityUpdate( true );
        EXPECT_EQ( tile.GetQuantity1(), c.resource ) << int{ c.sprite };
        EXPECT_EQ( tile.GetQuantity2(), c.amount ) << int{ c.sprite };
    }

    for ( int i = 0; i < 30; ++i ) {
        tile.SetObject( MP2::OBJ_WINDMILL );
        // A windmill is filled by the weekly update alone, without a first load before it.
        tile.QuantityUpdate( false );
        EXPECT_NE( tile.GetQuantity1(), Resource::WOOD );
        EXPECT_NE( tile.GetQuantity1(), Resource::GOLD );
        EXPECT_EQ( tile.GetQuantity2(), 2 );

        tile.SetObject( MP2::OBJ_WAGON );
        tile.QuantityUpdate( true );
        // A wagon holds an artifact, a resource or nothing. A second byte above 0 is a resource
        // amount, so the first byte is an artifact only when the second is 0, and UNKNOWN there
        // means empty.
        EXPECT_TRUE( tile.QuantityArtifact().isValid() == ( tile.GetQuantity2() == 0 && tile.GetQuantity1() != Artifact::UNKNOWN ) );

        tile.SetObject( MP2::OBJ_PYRAMID );
        tile.QuantityUpdate( true );
        EXPECT_TRUE( tile.QuantityIsValid() );
    }

    // The water wheel pays half on the map's first day.
    world.SetCalendar( 0, 0, 0 );
    tile.SetObject( MP2::OBJ_WATER_WHEEL );
    tile.QuantityUpdate( true );
    EXPECT_EQ( tile.QuantityGold(), 500u );
    world.SetCalendar( 9, 2, 1 );
    tile.QuantityUpdate( false );
    EXPECT_EQ( tile.QuantityGold(), 1000u );

    // An abandoned mine is haunted by ghosts and digs gold.
    tile.SetObject( MP2::OBJ_ABANDONED_MINE );
    tile.QuantityUpdate( true );
    // The guards are kept in the world's captured object for this index, not in the tile's bytes.
    const Troop ghosts = world.GetCapturedObject( 12 ).GetTroop();
    EXPECT_EQ( ghosts.GetID(), Monster::GHOST );
    EXPECT_GE( ghosts.GetCount(), 39u );
    EXPECT_LE( ghosts.GetCount(), 45u );
    // Together with the bounds this leaves 39, 42 or 45 ghosts, three times a number from 13 to
    // 15.
    EXPECT_EQ( ghosts.GetCount() % 3, 0u );
    EXPECT_EQ( tile.QuantityResourceCount().resourceType, Resource::GOLD );
}

TEST( TileContents, EmptyingTakesPickupsOffTheMap )
{
    const ContentsWorld map;

    Maps::Tiles & skeleton = world.GetTiles( 12 );
    skeleton.SetObject( MP2::OBJ_SKELETON );
    skeleton.QuantitySetArtifact( Artifact( 5 ) );
    EXPECT_TRUE( skeleton.QuantityIsValid() );
    skeleton.QuantityReset();
    // Empty is written as UNKNOWN because artifact numbers start at 0, so a cleared byte would
    // name an artifact. The skeleton itself stays on the map.
    EXPECT_EQ( skeleton.GetQuantity1(), Artifact::UNKNOWN );
    EXPECT_FALSE( skeleton.QuantityIsValid() );
    EXPECT_EQ( skeleton.GetObject(), MP2::OBJ_SKELETON );

    Maps::Tiles & resource = ContentsWorld::placeContents( 13, MP2::OBJ_RESOURCE, contentsTestResourceTileset, 1 );
    resource.QuantityUpdate( true );
    EXPECT_EQ( resource.QuantityResourceCount().resourceType, Resource::WOOD );
    // A resource is a pickup, so emptying it removes the object as well and clears its byte to 0.
    resource.QuantityReset();
    EXPECT_EQ( resource.GetObject(), MP2::OBJ_NONE );
    EXPECT_EQ( resource.GetQuantity1(), 0 );

    // Barriers and tents keep their number on the tile; capturable objects in the world.
    Maps::Tiles & barrier = world.GetTiles( 14 );
    barrier.SetObject( MP2::OBJ_BARRIER );
    barrier.QuantitySetColor( 4 );
    EXPECT_EQ( barrier.QuantityColor(), 4 );
    Maps::Tiles & mine = world.GetTiles( 15 );
    mine.SetObject( MP2::OBJ_MINES );
    mine.QuantitySetColor( Color::GREEN );
    EXPECT_EQ( mine.QuantityColor(), Color::GREEN );
    // The tile's getter and the world have to agree, which shows that the owner was written to the
    // world under index 15.
    EXPECT_EQ( world.ColorCapturedObject( 15 ), Color::GREEN );
}
