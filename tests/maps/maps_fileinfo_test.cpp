/*
 * Checks Maps::FileInfo on its own, without a map file: its defaults, the answers it derives from
 * its fields, and its form in a stream. The derived answers turn stored codes, parameters and
 * colour masks into condition masks, points and amounts. The stream cases compare the bytes of
 * operator<< with a record built by the kit and read records back with operator>>. Both directions
 * need the stream set to big-endian first.
 */
#include "maps_fileinfo.h"

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "color.h"
#include "kit_save_records.h"
#include "race.h"
#include "serialize.h"

namespace {
    // Returns a copy of the bytes, because the stream and its buffer end with this function. The
    // two pointers in the braces select the vector's range constructor.
    std::vector<uint8_t> written( const Maps::FileInfo & info )
    {
        StreamBuf stream;
        stream.setbigendian( true );
        Maps::operator<<( stream, info );
        const uint8_t * data = stream.data();
        return { data, data + stream.size() };
    }
} // namespace

TEST( MapFileInfo, ANewHeaderIsEmptyWithEachColourOnItsOwnSide )
{
    const Maps::FileInfo info;
    EXPECT_TRUE( info.file.empty() && info.name.empty() && info.description.empty() );
    EXPECT_EQ( info.width, 0 );
    EXPECT_EQ( info.kingdomColors, 0 );
    EXPECT_EQ( info.version, 0 );
    // A fresh info says no, although a zero byte in a map file means yes for this field.
    EXPECT_FALSE( info.startWithHeroInEachCastle );
    for ( const int color : Colors( Color::ALL ) ) {
        EXPECT_EQ( info.unions[Color::GetIndex( color )], color );
        EXPECT_EQ( info.KingdomRace( color ), Race::NONE );
    }
}

TEST( MapFileInfo, RaceOfAColourSlot )
{
    Maps::FileInfo info;
    info.races = { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::RANDOM };
    EXPECT_EQ( info.KingdomRace( Color::BLUE ), Race::KNIGHT );
    EXPECT_EQ( info.KingdomRace( Color::PURPLE ), Race::RANDOM );
    // A slot is found only for one valid colour bit. 3 is Blue and Green together, 64 and 128 lie
    // past Purple's 32, and 0 and -1 name no single colour, so none of them may lead to an index
    // into the six slots.
    for ( const int color : { 0, 3, 64, 128, -1 } ) {
        EXPECT_EQ( info.KingdomRace( color ), Race::NONE ) << color;
    }
}

TEST( MapFileInfo, ConditionsOfEachCode )
{
    struct Case
    {
        uint8_t code;
        bool normal;
        int wins;
        bool computerAlsoWins;
    };
    // Code 0 is the normal victory, mask 1, whatever the flag says. Codes 1 to 5 give 2, 4, 8, 16
    // and 32, and the flag adds 1, so code 2 gives 4 + 1 = 5. Code 4 does not take the extra 1,
    // and unknown codes give 0 even with the flag.
    const Case cases[] = {
        { 0, false, 1, false }, { 0, true, 1, false }, { 1, false, 2, true },   { 1, true, 3, true },
        { 2, true, 5, false },  { 3, true, 9, false }, { 4, true, 16, false },  { 5, false, 32, true },
        { 5, true, 33, true },  { 6, true, 0, false }, { 255, true, 0, false },
    };
    for ( const Case & c : cases ) {
        Maps::FileInfo info;
        info.victoryConditionType = c.code;
        info.allowNormalVictory = c.normal;
        // The field is true in every case at first, so a false answer comes from the code: of
        // those listed, only 1 and 5 let the computer win the same way.
        info.compAlsoWins = true;
        EXPECT_EQ( info.ConditionWins(), c.wins ) << int( c.code ) << " " << c.normal;
        EXPECT_EQ( info.WinsCompAlsoWins(), c.computerAlsoWins ) << int( c.code );
        info.compAlsoWins = false;
        EXPECT_FALSE( info.WinsCompAlsoWins() ) << int( c.code );
    }

    // The loss bits lie above the victory bits: 256 shifted left by the code, so code 3 gives
    // 2048. Codes past 3 give no condition.
    const int losses[][2] = { { 0, 256 }, { 1, 512 }, { 2, 1024 }, { 3, 2048 }, { 4, 0 }, { 200, 0 } };
    for ( const auto & loss : losses ) {
        Maps::FileInfo info;
        info.lossConditionType = static_cast<uint8_t>( loss[0] );
        EXPECT_EQ( info.ConditionLoss(), loss[1] ) << loss[0];
    }
}

TEST( MapFileInfo, ParametersOfTheConditions )
{
    Maps::FileInfo info;
    // No condition type is set, so each accessor reads the same pair in its own way: 5 is artifact
    // id 4, 5000 gold, or the x of a point.
    info.victoryConditionParams = { 5, 9 };
    info.lossConditionParams = { 40, 41 };
    EXPECT_EQ( info.WinsFindArtifactID(), 4 );
    EXPECT_FALSE( info.WinsFindUltimateArtifact() );
    EXPECT_EQ( info.WinsAccumulateGold(), 5000u );
    EXPECT_EQ( info.WinsMapsPositionObject(), norvane::Point( 5, 9 ) );
    EXPECT_EQ( info.LossMapsPositionObject(), norvane::Point( 40, 41 ) );
    EXPECT_EQ( info.LossCountDays(), 40u );

    info.victoryConditionParams = { 0, 0 };
    EXPECT_EQ( info.WinsFindArtifactID(), Maps::FileInfo::NO_ARTIFACT_ID );
    EXPECT_TRUE( info.WinsFindUltimateArtifact() );

    // The largest stored value times 1000 does not fit in 16 bits, so the product has to be made
    // in a wider type.
    info.victoryConditionParams = { 65535, 0 };
    EXPECT_EQ( info.WinsAccumulateGold(), 65535000u );
}

TEST( MapFileInfo, HumanColourMasks )
{
    Maps::FileInfo info;
    info.colorsAvailableForHumans = Color::BLUE | Color::RED;
    info.colorsAvailableForComp = Color::RED | Color::GREEN;
    EXPECT_EQ( info.AllowHumanColors(), Color::BLUE | Color::RED );
    // Red is open to the computer too, which removes it: 5 without the bits of 6 leaves 1.
    EXPECT_EQ( info.HumanOnlyColors(), Color::BLUE );
}

TEST( MapFileInfo, RecordKeepsEveryFieldButTheFoldersOfTheFile )
{
    Maps::FileInfo info;
    info.file = "/home/player/maps/twin.mp2";
    info.name = "Twin Rivers";
    info.description = "Two kingdoms, one ford.";
    info.width = 72;
    info.height = 144;
    info.difficulty = 3;
    info.races = { 1, 2, 4, 8, 16, 128 };
    info.unions = { 5, 2, 5, 8, 16, 32 };
    info.kingdomColors = 63;
    info.colorsAvailableForHumans = 5;
    info.colorsAvailableForComp = 58;
    info.colorsOfRandomRaces = 32;
    info.victoryConditionType = 1;
    info.compAlsoWins = true;
    info.allowNormalVictory = true;
    info.victoryConditionParams = { 300, 65535 };
    info.lossConditionType = 3;
    info.lossConditionParams = { 120, 7 };
    // Four different bytes make a lost or misplaced one visible.
    info.timestamp = 0xDEADBEEF;
    info.startWithHeroInEachCastle = true;
    info.version = 1;

    const std::vector<uint8_t> bytes = written( info );

    kit::MapHeaderRecord expected;
    expected.file = "twin.mp2";
    expected.name = info.name;
    expected.description = info.description;
    expected.width = 72;
    expected.height = 144;
    expected.difficulty = 3;
    // The record holds race and side together, slot by slot, and not one array after the other:
    // the first pair, 1 and 5, comes from races[0] and unions[0].
    expected.slots = { { 1, 5 }, { 2, 2 }, { 4, 5 }, { 8, 8 }, { 16, 16 }, { 128, 32 } };
    expected.kingdomColors = 63;
    expected.humanColors = 5;
    expected.computerColors = 58;
    expected.randomRaceColors = 32;
    expected.victory = 1;
    expected.computerAlsoWins = true;
    expected.normalVictory = true;
    expected.victoryParams = { 300, 65535 };
    expected.loss = 3;
    expected.lossParams = { 120, 7 };
    expected.timestamp = 0xDEADBEEF;
    expected.startWithHero = true;
    expected.version = 1;
    EXPECT_EQ( bytes, kit::mapHeaderRecord( expected ) );

    StreamBuf stream( bytes );
    stream.setbigendian( true );
    Maps::FileInfo read;
    Maps::operator>>( stream, read );
    EXPECT_FALSE( stream.fail() );
    // The reader must take exactly what was written; bytes left over would be read as the start of
    // whatever follows the header.
    EXPECT_EQ( stream.size(), 0u );
    EXPECT_EQ( read.file, "twin.mp2" );
    info.file = "twin.mp2";
    // Comparing the written forms covers every field that the record holds in one step.
    EXPECT_EQ( written( read ), written( info ) );
}

TEST( MapFileInfo, RecordOfFewerOrMoreSlots )
{
    kit::MapHeaderRecord record;
    record.slots = { { 8, 3 }, { 4, 3 } };
    record.version = 1;

    const std::vector<uint8_t> fewerBytes = kit::mapHeaderRecord( record );
    StreamBuf fewer( fewerBytes );
    Maps::FileInfo info;
    // Old values go into the third slot, which a record of two slots does not reach, to show that
    // reading resets it.
    info.races[2] = Race::WIZARD;
    info.unions[2] = Color::ALL;
    fewer.setbigendian( true );
    Maps::operator>>( fewer, info );
    EXPECT_FALSE( fewer.fail() );
    EXPECT_EQ( info.races[1], 4 );
    EXPECT_EQ( info.unions[1], 3 );
    // Slots the record does not name get their defaults, whatever they held before.
    EXPECT_EQ( info.races[2], Race::NONE );
    EXPECT_EQ( info.unions[2], Color::RED );
    EXPECT_EQ( info.unions[5], Color::PURPLE );
    EXPECT_EQ( info.version, 1 );

    // Our writer never puts more than six: the extra slots are passed over and the record is marked damaged.
    record.slots = std::vector<std::array<uint8_t, 2>>( 9, { 16, 63 } );
    const std::vector<uint8_t> bytes = kit::mapHeaderRecord( record );
    StreamBuf more( bytes );
    more.setbigendian( true );
    // The damage mark does not stop the reading: the sixth slot is filled and the stream is used
    // up. A caller therefore has to check fail(), as the fields alone do not show the damage.
    Maps::operator>>( more, info );
    EXPECT_TRUE( more.fail() );
    EXPECT_EQ( info.races[5], 16 );
    EXPECT_EQ( info.version, 1 );
    EXPECT_EQ( more.size(), 0u );
}
