/*
 * Holds the saved form of a hero to one golden record, in both directions. The record is read
 * through a big-endian StreamBuf into a Heroes, the getters show where the values landed, and the
 * same hero is then written to a second stream and compared with the same bytes. Comparing with a
 * stored record catches a change made alike to reading and writing, which a plain round trip would
 * miss.
 */
#include <vector>

#include <gtest/gtest.h>

#include "army.h"
#include "artifact.h"
#include "color.h"
#include "direction.h"
#include "heroes.h"
#include "kit_golden.h"
#include "kit_world.h"
#include "monster.h"
#include "mp2.h"
#include "race.h"
#include "serialize.h"
#include "skill.h"
#include "spell.h"
#include "world.h"

namespace {
    class HeroGoldenFixture : public ::testing::Test
    {
    protected:
        HeroGoldenFixture() { kit::WorldBuilder( 8, 8 ).build(); }
        ~HeroGoldenFixture() override { world.Reset(); }
    };
} // namespace

// The golden record states the layout field by field; reading it gives each field its
// place, and writing the hero back gives the same bytes.
TEST_F( HeroGoldenFixture, GoldenRecordReadsIntoItsFieldsAndWritesBack )
{
    const std::vector<uint8_t> golden = kit::goldenBytes( NORVANE_TEST_DATA_DIR, "hero_record_golden.txt" );
    ASSERT_FALSE( golden.empty() );
    StreamBuf stream( golden );
    stream.setbigendian( true );
    Heroes hero;
    stream >> hero;
    ASSERT_FALSE( stream.fail() );
    // Nothing may be left over: a remainder means the reader took fewer bytes than the layout has.
    EXPECT_EQ( stream.sizeg(), 0U );

    EXPECT_EQ( hero.GetCenter(), norvane::Point( 2, 3 ) );
    EXPECT_EQ( hero.GetSpellPoints(), 10U );
    EXPECT_EQ( hero.GetMovePoints(), 1500U );
    EXPECT_TRUE( hero.GetSpellBook().isPresentSpell( Spell( Spell::MASS_HASTE ) ) );
    EXPECT_EQ( hero.GetBagArtifacts()[1].GetSpell(), Spell::MASS_HASTE );
    EXPECT_EQ( hero.GetName(), "Tessaly" );
    EXPECT_EQ( hero.GetColor(), Color::BLUE );
    EXPECT_EQ( hero.GetExperience(), 1234U );
    EXPECT_EQ( hero.GetSecondarySkills().GetLevel( Skill::Secondary::LEADERSHIP ), Skill::Level::ADVANCED );
    EXPECT_EQ( hero.GetArmy().GetTroop( 1 )->GetID(), Monster::PIKEMAN );
    EXPECT_EQ( hero.GetArmy().GetTroop( 1 )->GetCount(), 5U );
    // Addresses are compared: the commander must be tied to this hero's own army, not to an equal
    // copy.
    EXPECT_EQ( &hero.GetArmy().GetCommander()->GetArmy(), &hero.GetArmy() );
    EXPECT_EQ( hero.GetID(), 5 );
    EXPECT_EQ( hero.GetRace(), Race::KNIGHT );
    ASSERT_EQ( hero.GetPath().size(), 2U );
    // On a map 8 wide the hero at (2, 3) stands on tile 26, so tile 28 is two to the right.
    EXPECT_EQ( hero.GetPath().back().GetIndex(), 28 );
    EXPECT_EQ( hero.GetDirection(), Direction::RIGHT );
    EXPECT_EQ( hero.GetCenterPatrol(), norvane::Point( 2, 3 ) );
    EXPECT_EQ( hero.GetSquarePatrol(), 4 );
    EXPECT_TRUE( hero.isObjectTypeVisited( MP2::OBJ_WINDMILL ) );
    EXPECT_EQ( hero.lastGroundRegion(), 3U );

    StreamBuf written;
    written.setbigendian( true );
    written << hero;
    kit::expectGoldenBytes( written.getRaw(), NORVANE_TEST_DATA_DIR, "hero_record_golden.txt" );
}
