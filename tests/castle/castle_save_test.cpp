/*
 * Checks the stored form of a town in both directions: golden bytes are read into a Castle, a
 * spread of its fields is compared with known values, and the same Castle is then written to a
 * second stream that must match the same file. The field checks catch a value read into the wrong
 * place, and the byte comparison covers fields that have no check of their own. The fixture builds
 * a small global world before the test and resets it afterwards.
 */
#include <vector>

#include <gtest/gtest.h>

#include "army.h"
#include "artifact.h"
#include "castle.h"
#include "color.h"
#include "kit_golden.h"
#include "kit_world.h"
#include "monster.h"
#include "race.h"
#include "serialize.h"
#include "spell.h"
#include "world.h"

namespace {
    class TownGoldenFixture : public ::testing::Test
    {
    protected:
        TownGoldenFixture() { kit::WorldBuilder( 8, 8 ).build(); }
        ~TownGoldenFixture() override { world.Reset(); }
    };
} // namespace

// The golden record states the layout field by field; reading it gives each field its
// place, and writing the town back gives the same bytes.
TEST_F( TownGoldenFixture, GoldenRecordReadsIntoItsFieldsAndWritesBack )
{
    const std::vector<uint8_t> golden = kit::goldenBytes( NORVANE_TEST_DATA_DIR, "town_record_golden.txt" );
    ASSERT_FALSE( golden.empty() );
    StreamBuf stream( golden );
    // The byte order has to be set before the first read, and likewise on the stream written
    // below, or multi-byte numbers would be taken in reverse.
    stream.setbigendian( true );
    Castle town;
    stream >> town;
    ASSERT_FALSE( stream.fail() );
    // No byte may be left over: a reader that stopped short could still have filled the fields
    // checked below.
    EXPECT_EQ( stream.sizeg(), 0U );

    EXPECT_EQ( town.GetCenter(), norvane::Point( 3, 3 ) );
    EXPECT_TRUE( town.isCapital() );
    EXPECT_TRUE( town.Modes( Castle::ALLOWBUILD ) );
    EXPECT_EQ( town.GetRace(), Race::KNIGHT );
    EXPECT_EQ( town.GetBuildings(),
               static_cast<uint32_t>( BUILD_CASTLE | BUILD_TAVERN | BUILD_MAGEGUILD1 | DWELLING_MONSTER1 | DWELLING_MONSTER2 ) );
    EXPECT_EQ( town.GetCaptain().GetDefense(), 2 );
    EXPECT_TRUE( town.GetCaptain().GetSpellBook().isPresentSpell( Spell( Spell::BLESS ) ) );
    EXPECT_EQ( town.GetCaptain().GetBagArtifacts()[0].GetID(), Artifact::MAGIC_BOOK );
    EXPECT_EQ( town.GetColor(), Color::RED );
    EXPECT_EQ( town.GetName(), "Oakrest" );
    const SpellStorage guild = town.GetMageGuild().GetSpells( 1, false );
    EXPECT_TRUE( guild.isPresentSpell( Spell( Spell::CURE ) ) );
    EXPECT_EQ( guild.size(), 2U );
    EXPECT_EQ( town.GetDwellingPopulations()[0], 12U );
    EXPECT_EQ( town.GetDwellingPopulations()[1], 8U );
    EXPECT_EQ( town.GetArmy().GetTroop( 0 )->GetID(), Monster::ARCHER );
    EXPECT_EQ( town.GetArmy().GetTroop( 0 )->GetCount(), 10U );
    // No captain's quarters: the garrison fights without a commander.
    EXPECT_EQ( town.GetArmy().GetCommander(), nullptr );

    StreamBuf written;
    written.setbigendian( true );
    written << town;
    kit::expectGoldenBytes( written.getRaw(), NORVANE_TEST_DATA_DIR, "town_record_golden.txt" );
}
