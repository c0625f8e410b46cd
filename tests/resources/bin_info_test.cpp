/*
 * Checks how the bytes of an animation record become a MonsterAnimInfo, how that result is
 * corrected for particular monsters, and how MonsterAnimCache serves it. A test typically edits a
 * kit::FrmRecord, turns it into bytes, parses them for a monster id and compares fields; the id
 * matters because it selects the corrections. Too few bytes give a fixed default record, which is
 * also what the cache returns in place of a record that is not valid. Two cache tests pass in a
 * loader of their own to count its calls, and the last test reads through the process-wide cache
 * from archives on disk.
 */
#include "bin_info.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg.h"
#include "battle_animation.h"
#include "kit_dataset.h"
#include "kit_frm.h"
#include "monster.h"

namespace {
    using Bin_Info::MonsterAnimInfo;
    using IntLists = std::vector<std::vector<int>>;

    MonsterAnimInfo parse( const int monsterId, const kit::FrmRecord & record )
    {
        return MonsterAnimInfo( monsterId, kit::frmBytes( record ) );
    }

    // Describes the record used when there is nothing usable to parse: a move speed of 450 and
    // otherwise zeros and empty lists. It is not valid, so a caller can tell it from a good one
    // through isValid.
    void expectDefault( const MonsterAnimInfo & info )
    {
        EXPECT_EQ( info.moveSpeed, 450u );
        EXPECT_EQ( info.shootingSpeed, 0u );
        EXPECT_EQ( info.flightSpeed, 0u );
        EXPECT_EQ( info.blindOffset, norvane::Point() );
        EXPECT_EQ( info.troopCountOffsetNormal, 0 );
        EXPECT_EQ( info.troopCountOffsetMirrored, 0 );
        EXPECT_EQ( info.idleAnimationCount, 0u );
        EXPECT_EQ( info.idleAnimationDelay, 0u );
        EXPECT_TRUE( info.frameXOffsets.empty() );
        EXPECT_TRUE( info.projectileOffsets.empty() );
        EXPECT_TRUE( info.projectileAngles.empty() );
        EXPECT_TRUE( info.idlePriorities.empty() );
        EXPECT_TRUE( info.idleSecondValues.empty() );
        EXPECT_TRUE( info.animationFrames.empty() );
        EXPECT_FALSE( info.isValid() );
    }

    // A record that moves like no monster's data set record: every x offset list is ours to set.
    kit::FrmRecord plainWalker()
    {
        kit::FrmRecord record = kit::validFrmRecord();
        // The walk corrections look at offsets in neighbouring lists, so a leftover value in one
        // of the seven could change the result of another.
        for ( size_t list = 0; list < 7; ++list ) {
            record.withXOffsets( list, {} );
        }
        return record;
    }
} // namespace

TEST( MonsterAnimInfo, FewerBytesThanARecordGiveTheDefaultRecordMoreAreIgnored )
{
    kit::FrmRecord record = kit::validFrmRecord();
    record.moveSpeed = 321;
    record.withFrames( Bin_Info::SHOOT_DOWN_RETURN, { 7, 8, 9 } );
    const std::vector<uint8_t> valid = kit::frmBytes( record );
    ASSERT_EQ( valid.size(), 821u );

    struct Case
    {
        const char * what;
        std::vector<uint8_t> bytes;
        bool isRecord;
    };
    // The appended 0xFF bytes would turn up in the fields if the parser took its record from the
    // end of the buffer or let a second record win.
    const auto withTail = [&valid]( const size_t count, const uint8_t value ) {
        std::vector<uint8_t> bytes = valid;
        bytes.insert( bytes.end(), count, value );
        return bytes;
    };
    const Case cases[] = {
        { "empty", {}, false },
        { "one byte short", std::vector<uint8_t>( valid.begin(), valid.end() - 1 ), false },
        { "exactly a record", valid, true },
        { "one byte more", withTail( 1, 0xFF ), true },
        { "a record and a second one", withTail( 821, 0xFF ), true },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.what );
        const MonsterAnimInfo info( Monster::PEASANT, c.bytes );
        // 820 bytes give the whole default rather than a half-filled record. 821, 822 and 1642
        // bytes give the same result as each other, since the first 821 are what is parsed.
        if ( !c.isRecord ) {
            expectDefault( info );
            continue;
        }
        EXPECT_TRUE( info.isValid() );
        EXPECT_EQ( info.moveSpeed, 321u );
        EXPECT_EQ( info.animationFrames[Bin_Info::SHOOT_DOWN_RETURN], ( std::vector<int>{ 7, 8, 9 } ) );
    }
    expectDefault( MonsterAnimInfo() );
}

TEST( MonsterAnimInfo, ReadsEveryFieldWithItsSign )
{
    kit::FrmRecord record = kit::validFrmRecord();
    record.firstByte = 0xFF;
    record.blindOffset = { -3, -300 };
    record.idleDelay = 0xFFFFFFF0u;
    record.moveSpeed = 123456;
    record.shootingSpeed = 700;
    record.flightSpeed = 250;
    // These reach both ends of a signed 16-bit value; read as unsigned, -32768 would come out as
    // 32768 and -1 as 65535.
    record.projectileOffsets = { kit::FrmPoint{ -1, -2 }, kit::FrmPoint{ 300, -32768 }, kit::FrmPoint{ 32767, 5 } };
    record.troopCountOffsetNormal = -70000;
    record.troopCountOffsetMirrored = 70000;
    record.withIdles( { 0.5f, 0.25f }, { 9, 0xFFFFFFFFu } ).withAngles( { 12.5f, -80.0f } );
    // Offsets are signed bytes and frame numbers unsigned ones: the byte that means -1 in the
    // offset list means 255 in the frame list, and both are used here to catch a mix-up.
    record.withXOffsets( 6, { -128, 127, -1 } ).withFrames( 33, { 255, 0, 16 } );

    const MonsterAnimInfo info = parse( Monster::PEASANT, record );

    EXPECT_EQ( info.blindOffset, norvane::Point( -3, -300 ) );
    EXPECT_EQ( info.idleAnimationDelay, 0xFFFFFFF0u );
    EXPECT_EQ( info.moveSpeed, 123456u );
    EXPECT_EQ( info.shootingSpeed, 700u );
    EXPECT_EQ( info.flightSpeed, 250u );
    EXPECT_EQ( info.projectileOffsets, ( std::vector<norvane::Point>{ { -1, -2 }, { 300, -32768 }, { 32767, 5 } } ) );
    EXPECT_EQ( info.troopCountOffsetNormal, -70000 );
    EXPECT_EQ( info.troopCountOffsetMirrored, 70000 );
    EXPECT_EQ( info.idleAnimationCount, 2u );
    EXPECT_EQ( info.idlePriorities, ( std::vector<float>{ 0.5f, 0.25f } ) );
    EXPECT_EQ( info.idleSecondValues, ( std::vector<uint32_t>{ 9, 0xFFFFFFFFu } ) );
    EXPECT_EQ( info.projectileAngles, ( std::vector<float>{ 12.5f, -80.0f } ) );

    ASSERT_EQ( info.frameXOffsets.size(), 7u );
    // The three given offsets are followed by zeros up to 16. List 6 keeps that full length,
    // unlike the walk lists that MovingOffsetsFollowTheFrameCounts expects to be cut to their
    // number of frames.
    EXPECT_EQ( info.frameXOffsets[6], ( std::vector<int>{ -128, 127, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } ) );

    ASSERT_EQ( info.animationFrames.size(), 34u );
    EXPECT_EQ( info.animationFrames[Bin_Info::STAND], ( std::vector<int>{ 1 } ) );
    EXPECT_EQ( info.animationFrames[Bin_Info::IDLE_1], ( std::vector<int>{ 2, 3, 2 } ) );
    EXPECT_EQ( info.animationFrames[Bin_Info::SHOOT_DOWN_RETURN], ( std::vector<int>{ 255, 0, 16 } ) );
    EXPECT_TRUE( info.animationFrames[Bin_Info::UNUSED].empty() );
    EXPECT_TRUE( info.isValid() );
}

TEST( MonsterAnimInfo, CountsBeyondTheRecordAreLimited )
{
    kit::FrmRecord record = kit::validFrmRecord();
    record.withIdles( { 1, 2, 3, 4, 5 }, { 11, 12, 13, 14, 15 } );
    // Written after withIdles, which sets a count matching its lists; in the other order the
    // excessive count would be lost. The same holds for the angle and frame counts below.
    record.idleCount = 7;
    record.withAngles( { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 } );
    record.projectileAngleCount = 200;
    record.withFrames( Bin_Info::DEATH, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 } );
    record.frameCounts[Bin_Info::DEATH] = 20;
    record.frameCounts[Bin_Info::MOVE_CELL] = 255;

    const MonsterAnimInfo info = parse( Monster::PEASANT, record );

    // Counts are cut to the room in the record: 7 to 5 idles, 200 to 12 angles, 20 and 255 to 16
    // frames. The record stays valid. Following the stated counts would read past the end of a
    // list.
    EXPECT_EQ( info.idleAnimationCount, 5u );
    EXPECT_EQ( info.idlePriorities, ( std::vector<float>{ 1, 2, 3, 4, 5 } ) );
    EXPECT_EQ( info.idleSecondValues, ( std::vector<uint32_t>{ 11, 12, 13, 14, 15 } ) );
    EXPECT_EQ( info.projectileAngles.size(), 12u );
    EXPECT_EQ( info.projectileAngles.back(), 12.0f );
    EXPECT_EQ( info.animationFrames[Bin_Info::DEATH], ( std::vector<int>{ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 } ) );
    EXPECT_EQ( info.animationFrames[Bin_Info::MOVE_CELL].size(), 16u );
    EXPECT_TRUE( info.isValid() );
}

TEST( MonsterAnimInfo, IsValidOnlyWithTheSequencesABattleNeeds )
{
    EXPECT_TRUE( parse( Monster::PEASANT, kit::validFrmRecord() ).isValid() );

    // Takes one sequence at a time out of an otherwise valid record, so that no other gap can be
    // the reason for the rejection.
    for ( const int required : { Bin_Info::MOVE_CELL, Bin_Info::STAND, Bin_Info::DEATH, Bin_Info::WINCE, Bin_Info::MELEE_UP,
                                 Bin_Info::MELEE_FRONT, Bin_Info::MELEE_DOWN } ) {
        SCOPED_TRACE( required );
        EXPECT_FALSE( parse( Monster::PEASANT, kit::validFrmRecord().withFrames( static_cast<size_t>( required ), {} ) ).isValid() );
    }

    // Every other sequence may be empty.
    kit::FrmRecord sparse = kit::validFrmRecord();
    for ( const size_t optional : { 1, 3, 4, 8, 15, 17, 21, 25 } ) {
        sparse.withFrames( optional, {} );
    }
    sparse.withIdles( {}, {} );
    EXPECT_TRUE( parse( Monster::PEASANT, sparse ).isValid() );

    // The mismatch is made by hand after parsing: idleAnimationCount still says that there are
    // idles while idlePriorities holds none, and isValid must notice the difference.
    MonsterAnimInfo missingPriority = parse( Monster::PEASANT, kit::validFrmRecord() );
    missingPriority.idlePriorities.clear();
    EXPECT_FALSE( missingPriority.isValid() );
}

TEST( MonsterAnimInfo, HasAnimAnswersFalseForEveryIdItCannotServe )
{
    const MonsterAnimInfo info = parse( Monster::PEASANT, kit::validFrmRecord() );
    EXPECT_TRUE( info.hasAnim( Bin_Info::STAND ) );
    EXPECT_TRUE( info.hasAnim( Bin_Info::MELEE_DOWN_RETURN ) );
    EXPECT_FALSE( info.hasAnim( Bin_Info::MOVE_SINGLE_CELL ) );

    // An id from a damaged caller is no sequence, not an error that ends the program.
    for ( const int id : { -1, 34, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() } ) {
        // -1 and 34 are the neighbours of the valid range 0 to 33; the extreme values catch a
        // range check spoiled by a conversion or by arithmetic on the id.
        EXPECT_FALSE( info.hasAnim( id ) ) << id;
    }

    const MonsterAnimInfo empty;
    for ( int id = -1; id <= 34; ++id ) {
        EXPECT_FALSE( empty.hasAnim( id ) ) << id;
    }
}

TEST( MonsterAnimInfo, ProjectileIdPicksTheNearestDescendingAngle )
{
    // The borders lie halfway between neighbouring angles: 67.5, 22.5, -22.5 and -67.5. An angle
    // exactly on a border goes to the lower id, so 67.5 gives 0 and 67.4 gives 1. Beyond the ends
    // the first or last id is used, as for 120 and -1000.
    const MonsterAnimInfo info = parse( Monster::ARCHER, kit::validFrmRecord().withAngles( { 90, 45, 0, -45, -90 } ) );

    struct Case
    {
        double angle;
        uint32_t id;
    };
    const Case cases[] = { { 120, 0 },   { 70, 0 },  { 67.5, 0 },  { 67.4, 1 }, { 50, 1 },  { 22.5, 1 }, { 0, 2 },
                           { -22.5, 2 }, { -30, 3 }, { -67.5, 3 }, { -80, 4 },  { -90, 4 }, { -1000, 4 } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( info.getProjectileID( c.angle ), c.id ) << c.angle;
    }

    // With no angle, or just one, there is nothing to choose between and the answer is 0. A caller
    // must not take that id as proof that projectileAngles has an element.
    EXPECT_EQ( MonsterAnimInfo().getProjectileID( 45 ), 0u );
    EXPECT_EQ( parse( Monster::ARCHER, kit::validFrmRecord().withAngles( { 30 } ) ).getProjectileID( -90 ), 0u );
}

TEST( MonsterAnimInfo, UpgradedMonstersMoveAndShootFasterByTheirSpeedDifference )
{
    // A faster monster gets smaller numbers: a move speed of 500 becomes 500 * (1 - 0.12 *
    // difference), so 380 for a difference of 2 and 620 for -2. Shooting changes by 0.08 per step,
    // giving 920 for 1 and 1160 for -2, except for the Ranger, whose 780 corresponds to 0.11 per
    // step.
    struct Case
    {
        int monster;
        uint32_t move;
        uint32_t shooting;
    };
    // Speeds differ by 2 for the Ranger over the Archer, 1 for the Veteran Pikeman over the
    // Pikeman, -2 for the Earth and -1 for the Water Elemental against the Fire Elemental.
    const Case cases[] = {
        { Monster::RANGER, 380, 780 },           { Monster::VETERAN_PIKEMAN, 440, 920 },  { Monster::GRAND_ELF, 380, 840 },
        { Monster::EARTH_ELEMENTAL, 620, 1160 }, { Monster::WATER_ELEMENTAL, 560, 1080 }, { Monster::AIR_ELEMENTAL, 440, 920 },
        { Monster::ARCHER, 500, 1000 },          { Monster::FIRE_ELEMENTAL, 500, 1000 },  { Monster::OGRE, 500, 1000 },
        { Monster::GHOST, 500, 1000 },           { Monster::UNKNOWN, 500, 1000 },         { 90, 500, 1000 },
    };

    kit::FrmRecord record = kit::validFrmRecord();
    record.moveSpeed = 500;
    record.shootingSpeed = 1000;
    for ( const Case & c : cases ) {
        const MonsterAnimInfo info = parse( c.monster, record );
        EXPECT_EQ( info.moveSpeed, c.move ) << c.monster;
        EXPECT_EQ( info.shootingSpeed, c.shooting ) << c.monster;
        EXPECT_EQ( info.flightSpeed, record.flightSpeed ) << c.monster;
    }
}

TEST( MonsterAnimInfo, SpeedCorrectionsStayWithinWhatASpeedCanHold )
{
    // Slowed down by a quarter, the largest speeds would no longer fit in 32 bits.
    kit::FrmRecord record = kit::validFrmRecord();
    // The Earth Elemental's factors are 1.24 for moving and 1.16 for shooting. The products, about
    // 5326000000 and 4640000000, lie above the limit of 4294967295, so both results stop there
    // instead of wrapping round to smaller numbers.
    record.moveSpeed = 0xFFFFFFFFu;
    record.shootingSpeed = 4000000000u;
    const MonsterAnimInfo slower = parse( Monster::EARTH_ELEMENTAL, record );
    EXPECT_EQ( slower.moveSpeed, 0xFFFFFFFFu );
    EXPECT_EQ( slower.shootingSpeed, 0xFFFFFFFFu );

    const MonsterAnimInfo faster = parse( Monster::RANGER, record );
    // The Ranger's factor here is 0.76: 4294967295 * 0.76 = 3264175144.2, of which the whole part
    // 3264175144 is kept. Shooting uses 0.78, and 4000000000 * 0.78 is 3120000000.
    EXPECT_EQ( faster.moveSpeed, static_cast<uint32_t>( 0xFFFFFFFFu * ( 1 - 0.12 * 2 ) ) );
    EXPECT_EQ( faster.shootingSpeed, 3120000000u );

    record.moveSpeed = 0;
    record.shootingSpeed = 1;
    // The fraction is cut off, not rounded: 1 * 0.78 = 0.78 becomes 0, so a tiny speed can turn
    // into none.
    const MonsterAnimInfo still = parse( Monster::RANGER, record );
    EXPECT_EQ( still.moveSpeed, 0u );
    EXPECT_EQ( still.shootingSpeed, 0u );
}

TEST( MonsterAnimInfo, ElvesMissilesLeaveFromTheBodyNotTheFeet )
{
    struct Case
    {
        int monster;
        int16_t y;
        int expected;
    };
    // The correction applies when the third offset's y is exactly -1 and the monster is an Elf or
    // a Grand Elf: -1 - 31 = -32. A y of -2 or 0 stays as stored, and so does -1 for the Archer
    // and the Centaur.
    const Case cases[] = { { Monster::ELF, -1, -32 },    { Monster::GRAND_ELF, -1, -32 }, { Monster::ELF, -2, -2 },
                           { Monster::GRAND_ELF, 0, 0 }, { Monster::ARCHER, -1, -1 },     { Monster::CENTAUR, -1, -1 } };
    for ( const Case & c : cases ) {
        kit::FrmRecord record = kit::validFrmRecord();
        record.projectileOffsets = { kit::FrmPoint{ 1, -1 }, kit::FrmPoint{ 2, -1 }, kit::FrmPoint{ 3, c.y } };
        const MonsterAnimInfo info = parse( c.monster, record );
        ASSERT_EQ( info.projectileOffsets.size(), 3u );
        EXPECT_EQ( info.projectileOffsets[2], norvane::Point( 3, c.expected ) ) << c.monster << " " << c.y;
        // Only the straight-down missile moves.
        EXPECT_EQ( info.projectileOffsets[0], norvane::Point( 1, -1 ) );
        EXPECT_EQ( info.projectileOffsets[1], norvane::Point( 2, -1 ) );
    }
}

TEST( MonsterAnimInfo, WolfDownAttackFramesAreMended )
{
    struct Case
    {
        int monster;
        std::vector<uint8_t> down;
        std::vector<uint8_t> downReturn;
        std::vector<int> expectedDown;
        std::vector<int> expectedReturn;
    };
    // A Wolf's sequence is mended when it has three frames and frame 16 stands first in the attack
    // or last in the return; that 16 becomes 2. The other rows break one condition each: four
    // frames, 16 in another place, another monster.
    const Case cases[] = {
        { Monster::WOLF, { 16, 5, 6 }, { 7, 8, 16 }, { 2, 5, 6 }, { 7, 8, 2 } },
        { Monster::WOLF, { 16, 5, 6, 7 }, { 7, 8, 16, 9 }, { 16, 5, 6, 7 }, { 7, 8, 16, 9 } },
        { Monster::WOLF, { 5, 16, 6 }, { 16, 8, 7 }, { 5, 16, 6 }, { 16, 8, 7 } },
        { Monster::OGRE, { 16, 5, 6 }, { 7, 8, 16 }, { 16, 5, 6 }, { 7, 8, 16 } },
    };
    for ( const Case & c : cases ) {
        const MonsterAnimInfo info = parse(
            c.monster,
            kit::validFrmRecord().withFrames( Bin_Info::MELEE_DOWN, c.down ).withFrames( Bin_Info::MELEE_DOWN_RETURN, c.downReturn ) );
        EXPECT_EQ( info.animationFrames[Bin_Info::MELEE_DOWN], c.expectedDown );
        EXPECT_EQ( info.animationFrames[Bin_Info::MELEE_DOWN_RETURN], c.expectedReturn );
    }
}

TEST( MonsterAnimInfo, MovingOffsetsFollowTheFrameCounts )
{
    kit::FrmRecord record = plainWalker();
    // Lists 0 and 2 get more offsets than frames, list 1 an offset but no frames, and list 5 fewer
    // offsets than frames, so cutting, emptying and filling up with zeros are all covered.
    record.withFrames( 0, { 1, 2, 3 } ).withFrames( 1, {} ).withFrames( 2, { 4, 5 } ).withFrames( 5, { 6, 7, 8, 9 } );
    record.withXOffsets( 0, { 1, 2, 3, 4, 5 } ).withXOffsets( 1, { 9 } ).withXOffsets( 2, { 10, 20, 30 } ).withXOffsets( 5, { 7 } );
    record.withXOffsets( 6, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 } );

    const MonsterAnimInfo info = parse( Monster::PEASANT, record );

    ASSERT_EQ( info.frameXOffsets.size(), 7u );
    EXPECT_EQ( info.frameXOffsets[0], ( std::vector<int>{ 1, 2, 3 } ) );
    EXPECT_EQ( info.frameXOffsets[1], std::vector<int>() );
    EXPECT_EQ( info.frameXOffsets[2], ( std::vector<int>{ 10, 20 } ) );
    EXPECT_EQ( info.frameXOffsets[5], ( std::vector<int>{ 7, 0, 0, 0 } ) );
    EXPECT_EQ( info.frameXOffsets[6], ( std::vector<int>{ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 } ) );
}

TEST( MonsterAnimInfo, AStillFinishTakesOverWhereTheWalkEnds )
{
    struct Case
    {
        const char * what;
        std::vector<uint8_t> beginFrames;
        std::vector<uint8_t> cellBeginFrames;
        std::vector<uint8_t> cellFrames;
        std::vector<uint8_t> cellEndFrames;
        std::vector<uint8_t> finishFrames;
        std::vector<int8_t> cellBeginOffsets;
        std::vector<int8_t> cellOffsets;
        std::vector<int8_t> cellEndOffsets;
        std::vector<int8_t> finishOffsets;
        std::vector<int> expectedFinish;
    };
    // When the finish has only zero offsets, its first one is taken from another list, in this
    // order: the cell end's first offset; the cell begin's offset plus the cell width of 44 if the
    // cell begin has one frame, as in 6 + 44 = 50; the last cell offset, 20. With two cell begin
    // frames the second choice is passed over.
    const Case cases[] = {
        { "a moving finish keeps its own", {}, { 1 }, { 2, 3 }, { 4 }, { 5 }, { 6 }, { 10, 20 }, { 30 }, { 40 }, { 40 } },
        { "the cell end's offset", {}, { 1 }, { 2, 3 }, { 4 }, { 5 }, { 6 }, { 10, 20 }, { 30 }, {}, { 30 } },
        // The first offset is taken before the lists are cut to their frames.
        { "the cell end's first offset", {}, { 1 }, { 2, 3 }, { 4, 4 }, { 5, 5 }, { 6 }, { 10, 20 }, { 30, 31 }, {}, { 30, 0 } },
        { "the cell begin's offset and a cell", {}, { 1 }, { 2, 3 }, {}, { 5 }, { 6 }, { 10, 20 }, {}, {}, { 50 } },
        { "the last cell offset", {}, { 1, 1 }, { 2, 3 }, {}, { 5 }, { 6, 7 }, { 10, 20 }, {}, {}, { 20 } },
        { "nothing to take", {}, {}, {}, {}, { 5 }, {}, {}, {}, {}, { 0 } },
        { "a finish without frames", {}, { 1 }, { 2, 3 }, {}, {}, { 6 }, { 10, 20 }, {}, {}, {} },
    };
    for ( const Case & c : cases ) {
        kit::FrmRecord record = plainWalker();
        record.withFrames( 0, c.beginFrames )
            .withFrames( 1, c.cellBeginFrames )
            .withFrames( 2, c.cellFrames )
            .withFrames( 3, c.cellEndFrames )
            .withFrames( 4, c.finishFrames );
        record.withXOffsets( 1, c.cellBeginOffsets )
            .withXOffsets( 2, c.cellOffsets )
            .withXOffsets( 3, c.cellEndOffsets )
            .withXOffsets( 4, c.finishOffsets );
        const MonsterAnimInfo info = parse( Monster::PEASANT, record );
        // Only the first finish offset is filled in, so a finish with two still frames gives { 30,
        // 0 }, and one without frames stays empty.
        EXPECT_EQ( info.frameXOffsets[Bin_Info::MOVE_FINISH], c.expectedFinish ) << c.what;
    }
}

TEST( MonsterAnimInfo, GolemsAndSwordsmenGetTheirOwnWalkOffsets )
{
    // Four begin frames select the golem rule: begin offsets become 0, 5.5, 11 and 16.5 cut to
    // whole numbers, and the cell offsets gain 22, so 10 becomes 32. Two begin frames select the
    // swordsman rule: begin is 0 and 5, the cell offsets gain 11 and the finish becomes 44 in
    // place of 30. The rows with another frame count or monster keep the stored begin and cell
    // offsets.
    struct Case
    {
        int monster;
        std::vector<uint8_t> beginFrames;
        std::vector<int> expectedBegin;
        std::vector<int> expectedCell;
        std::vector<int> expectedFinish;
    };
    // The cell offsets are 10, 20; the finish is still and becomes the cell end's 30.
    const Case cases[] = {
        { Monster::IRON_GOLEM, { 1, 2, 3, 4 }, { 0, 5, 11, 16 }, { 32, 42 }, { 30 } },
        { Monster::STEEL_GOLEM, { 1, 2, 3, 4 }, { 0, 5, 11, 16 }, { 32, 42 }, { 30 } },
        { Monster::IRON_GOLEM, { 1, 2, 3 }, { 9, 9, 9 }, { 10, 20 }, { 30 } },
        { Monster::SWORDSMAN, { 1, 2 }, { 0, 5 }, { 21, 31 }, { 44 } },
        { Monster::MASTER_SWORDSMAN, { 1, 2 }, { 0, 5 }, { 21, 31 }, { 44 } },
        { Monster::SWORDSMAN, { 1, 2, 3, 4 }, { 9, 9, 9, 9 }, { 10, 20 }, { 30 } },
        { Monster::PIKEMAN, { 1, 2, 3, 4 }, { 9, 9, 9, 9 }, { 10, 20 }, { 30 } },
    };
    for ( const Case & c : cases ) {
        kit::FrmRecord record = plainWalker();
        record.withFrames( 0, c.beginFrames ).withFrames( 2, { 2, 3 } ).withFrames( 3, { 4 } ).withFrames( 4, { 5 } );
        record.withXOffsets( 0, { 9, 9, 9, 9 } ).withXOffsets( 2, { 10, 20 } ).withXOffsets( 3, { 30 } );
        const MonsterAnimInfo info = parse( c.monster, record );
        EXPECT_EQ( info.frameXOffsets[Bin_Info::MOVE_BEGIN], c.expectedBegin ) << c.monster;
        EXPECT_EQ( info.frameXOffsets[Bin_Info::MOVE_CELL], c.expectedCell ) << c.monster;
        EXPECT_EQ( info.frameXOffsets[Bin_Info::MOVE_FINISH], c.expectedFinish ) << c.monster;
    }

    // A swordsman whose finish has two frames keeps its walk.
    kit::FrmRecord record = plainWalker();
    // The two begin frames alone would fit the swordsman rule; the moving finish of two frames is
    // what keeps it from being applied.
    record.withFrames( 0, { 1, 2 } ).withFrames( 2, { 2, 3 } ).withFrames( 4, { 5, 6 } );
    record.withXOffsets( 0, { 9, 9 } ).withXOffsets( 2, { 10, 20 } ).withXOffsets( 4, { 1, 2 } );
    const MonsterAnimInfo info = parse( Monster::SWORDSMAN, record );
    EXPECT_EQ( info.frameXOffsets[Bin_Info::MOVE_BEGIN], ( std::vector<int>{ 9, 9 } ) );
    EXPECT_EQ( info.frameXOffsets[Bin_Info::MOVE_CELL], ( std::vector<int>{ 10, 20 } ) );
    EXPECT_EQ( info.frameXOffsets[Bin_Info::MOVE_FINISH], ( std::vector<int>{ 1, 2 } ) );
}

TEST( MonsterAnimCache, ReadsAValidRecordOnceAndAnInvalidOneEveryTime )
{
    std::vector<std::string> reads;
    // Takes the place of the archives: it logs the requested name and answers with a valid record,
    // an invalid one or nothing. It holds reads by reference, so reads is declared before the
    // cache and outlives it.
    Bin_Info::MonsterAnimCache cache( [&reads]( const char * name ) {
        reads.emplace_back( name );
        if ( reads.back() == "PEAS_FRM.BIN" ) {
            return kit::frmBytes( kit::validFrmRecord() );
        }
        if ( reads.back() == "ARCHRFRM.BIN" ) {
            // Long enough to be parsed but without a STAND sequence, so isValid rejects it and the
            // cache must give the default record instead of the damaged one.
            return kit::frmBytes( kit::validFrmRecord().withFrames( Bin_Info::STAND, {} ) );
        }
        return std::vector<uint8_t>();
    } );

    EXPECT_TRUE( cache.getAnimInfo( Monster::PEASANT ).isValid() );
    EXPECT_TRUE( cache.getAnimInfo( Monster::PEASANT ).isValid() );
    EXPECT_EQ( reads, ( std::vector<std::string>{ "PEAS_FRM.BIN" } ) );

    reads.clear();
    for ( int i = 0; i < 2; ++i ) {
        const MonsterAnimInfo damaged = cache.getAnimInfo( Monster::ARCHER );
        expectDefault( damaged );
        expectDefault( cache.getAnimInfo( Monster::GOBLIN ) );
    }
    // Two rounds give four reads, because a failed result is not kept; the loader is asked again
    // the next time.
    EXPECT_EQ( reads, ( std::vector<std::string>{ "ARCHRFRM.BIN", "GOBLNFRM.BIN", "ARCHRFRM.BIN", "GOBLNFRM.BIN" } ) );

    // Ids without a creature ask for the unknown entry and get the default record.
    reads.clear();
    expectDefault( cache.getAnimInfo( -7 ) );
    expectDefault( cache.getAnimInfo( Monster::RANDOM_MONSTER ) );
    EXPECT_EQ( reads, ( std::vector<std::string>{ "UNKNOWN", "UNKNOWN" } ) );
}

TEST( MonsterAnimCache, MonstersSharingARecordKeepTheirOwnCorrections )
{
    kit::FrmRecord record = kit::validFrmRecord();
    record.moveSpeed = 500;
    int reads = 0;
    Bin_Info::MonsterAnimCache cache( [&reads, &record]( const char * ) {
        ++reads;
        return kit::frmBytes( record );
    } );

    // The order of requests matters: were one shared result corrected in place, the Air Elemental
    // after the Earth Elemental would get 620 * 0.88 = 545, and the Fire Elemental asked again
    // would no longer get 500.
    EXPECT_EQ( cache.getAnimInfo( Monster::FIRE_ELEMENTAL ).moveSpeed, 500u );
    EXPECT_EQ( cache.getAnimInfo( Monster::EARTH_ELEMENTAL ).moveSpeed, 620u );
    EXPECT_EQ( cache.getAnimInfo( Monster::AIR_ELEMENTAL ).moveSpeed, 440u );
    EXPECT_EQ( cache.getAnimInfo( Monster::FIRE_ELEMENTAL ).moveSpeed, 500u );
    // Four requests need three reads: results are kept per monster id, so monsters that share a
    // file still have it read for each of them.
    EXPECT_EQ( reads, 3 );
}

TEST( MonsterAnimCache, NamesComeFromTheMonsterTable )
{
    EXPECT_STREQ( Bin_Info::GetFilename( Monster::PEASANT ), "PEAS_FRM.BIN" );
    EXPECT_STREQ( Bin_Info::GetFilename( Monster::WATER_ELEMENTAL ), "FELEMFRM.BIN" );
    EXPECT_STREQ( Bin_Info::GetFilename( Monster::UNKNOWN ), "UNKNOWN" );
    EXPECT_STREQ( Bin_Info::GetFilename( Monster::RANDOM_MONSTER ), "UNKNOWN" );
    EXPECT_STREQ( Bin_Info::GetFilename( -1 ), "UNKNOWN" );
}

// The program's own cache keeps what it read for the rest of the process, so one test
// covers everything that goes through it.
TEST( MonsterAnimCache, TheProgramReadsTheRecordsFromTheArchivesExpansionFirst )
{
    kit::IsolatedRoots roots;
    ASSERT_TRUE( kit::makeDataset( roots.first(), { true } ) );
    // Has to succeed before the first GetMonsterInfo, because the records come from the archives
    // opened here.
    ASSERT_TRUE( AGG::ReadDataDir() );

    Bin_Info::InitBinInfo();

    const MonsterAnimInfo peasant = Bin_Info::GetMonsterInfo( Monster::PEASANT );
    EXPECT_TRUE( peasant.isValid() );
    EXPECT_EQ( peasant.moveSpeed, kit::datasetExpansionPeasantRecord().moveSpeed );

    const MonsterAnimInfo archer = Bin_Info::GetMonsterInfo( Monster::ARCHER );
    EXPECT_EQ( archer.shootingSpeed, 1000u );
    EXPECT_EQ( archer.projectileAngles, ( std::vector<float>{ 90, 45, 0, -45, -90 } ) );
    EXPECT_EQ( archer.getProjectileID( 50 ), 1u );
    // The Ranger shares the Archer's record and is corrected on its own.
    EXPECT_EQ( Bin_Info::GetMonsterInfo( Monster::RANGER ).shootingSpeed, 780u );

    expectDefault( Bin_Info::GetMonsterInfo( Monster::GOBLIN ) );
    // Neither a monster without a record in the data set nor a number that belongs to no monster
    // is an error for the caller; both end in the default record.
    expectDefault( Bin_Info::GetMonsterInfo( 0xFFFFFFFFu ) );

    // A cache made without a loader argument still finds the record, so its default loader reads
    // the archives, which must be open at this point. This cache is separate from the process-wide
    // one used above.
    EXPECT_EQ( Bin_Info::MonsterAnimCache().createAnimReference( Monster::PEASANT ).getMoveSpeed(), 650 );
}
