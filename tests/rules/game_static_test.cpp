/*
 * Pins the numbers of the game rules: plain constants, two lookup tables, the luck or morale
 * change of visited objects, and the experience texts. The lookups return zero for input they do
 * not know, so the tests probe beyond both ends of the tables.
 */
#include "game_static.h"

#include <gtest/gtest.h>

#include "kit_translation.h"

TEST( GameStatic, RuleConstants )
{
    EXPECT_EQ( GameStatic::GetLostOnWhirlpoolPercent(), 50u );
    EXPECT_EQ( GameStatic::GetGameOverLostDays(), 7u );
    EXPECT_EQ( GameStatic::GetHeroesRestoreSpellPointsPerDay(), 1u );
    EXPECT_EQ( GameStatic::GetKingdomMaxHeroes(), 8u );
    EXPECT_EQ( GameStatic::GetCastleGrownWell(), 2u );
    EXPECT_EQ( GameStatic::GetCastleGrownWel2(), 8u );
    EXPECT_EQ( GameStatic::GetCastleGrownWeekOf(), 5u );
    EXPECT_EQ( GameStatic::GetCastleGrownMonthOf(), 100u );
    EXPECT_EQ( GameStatic::GetBattleMoatReduceDefense(), 3u );
}

TEST( GameStatic, ViewDistancesAndMageGuildRestorationWithZeroOutsideTheirTables )
{
    // Kinds 6 and 7 are past the end of the table and give 0.
    const uint32_t distances[] = { 4, 5, 4, 1, 20, 9, 0, 0 };
    for ( uint32_t kind = 0; kind < 8; ++kind ) {
        EXPECT_EQ( GameStatic::GetOverViewDistance( kind ), distances[kind] ) << kind;
    }
    // The largest unsigned value, which is also what -1 turns into when converted to this type.
    EXPECT_EQ( GameStatic::GetOverViewDistance( 0xFFFFFFFF ), 0u );

    // Levels 1 to 5 restore 20 percent each, so level 3 gives 60. Level 6 drops to 0 and is not
    // held at 100.
    const uint32_t percents[] = { 0, 20, 40, 60, 80, 100, 0 };
    for ( int level = 0; level <= 6; ++level ) {
        EXPECT_EQ( GameStatic::GetMageGuildRestoreSpellPointsPercentDay( level ), percents[level] ) << level;
    }
    EXPECT_EQ( GameStatic::GetMageGuildRestoreSpellPointsPercentDay( -1 ), 0u );
}

TEST( GameStatic, VisitedObjectsChangeLuckOrMoraleOnlyInTheirActionForm )
{
    struct Case
    {
        int type;
        int change;
    };
    // The action form of an object is its plain number plus 128: 70 + 128 is 198, which gives 2,
    // and 76 + 128 is 204, which gives -2. The plain numbers 70 and 76 must change nothing.
    const Case cases[] = {
        { 131, 1 },
        { 154, 1 },
        { 212, 1 },
        { 198, 2 },
        { 140, -1 },
        { 219, -1 },
        { 160, -1 },
        { 236, 1 },
        { 135, 1 },
        { 137, 1 },
        { 195, 1 },
        { 204, -2 },
        // The non-action parts of a pyramid and a temple, and objects that change nothing.
        { 76, 0 },
        { 70, 0 },
        { 0, 0 },
        { 128, 0 },
        { 255, 0 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( GameStatic::ObjectVisitedModifiers( static_cast<MP2::MapObjectType>( c.type ) ), c.change ) << c.type;
    }
}

TEST( GameStatic, ExperienceTextsAreTranslated )
{
    // The English text is itself the lookup key, so a single changed letter here or in the game
    // would break the match.
    const char * description = "Experience allows your heroes to go up levels, increasing their primary and secondary skills.";
    const kit::KeyCatalogue catalogue( "rules-experience", { "Experience", description } );
    if ( !catalogue.bound() ) {
        GTEST_SKIP() << "no catalogue compiler";
    }
    EXPECT_EQ( norvane::getExperienceName(), kit::KeyCatalogue::marked( "Experience" ) );
    EXPECT_EQ( norvane::getExperienceDescription(), kit::KeyCatalogue::marked( description ) );
}
