/*
 * Checks the lookup functions that classify map object codes and tileset bytes. Tables pin single
 * answers, often on both sides of a boundary, while loops over all 256 codes count the members of
 * a group, so an accidental addition or loss shows up even where no row names it. Some answers
 * depend on the expansion support, on the option for captured objects or on the loaded
 * translation. These are shared state, so the tests that change them put them back before they
 * end.
 */
#include "mp2.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "icn.h"
#include "kit_files.h"
#include "kit_mo.h"
#include "settings.h"
#include "translations.h"

TEST( Mp2, NameOfEachKindOfCode )
{
    struct Case
    {
        int object;
        // Chooses between singular and plural. Only 1 gives the singular, so 0 water wheels use
        // the plural, while a name without a plural form, such as Buoy, ignores the count.
        int count;
        const char * name;
    };
    const Case cases[] = {
        { MP2::OBJ_NONE, 1, "No object" },
        { MP2::OBJ_COAST, 1, "Beach" },
        { 131, 1, "Buoy" },
        { 131, 2, "Buoy" },
        { 160, 1, "Shipwreck" },
        { 214, 1, "Xanadu" },
        { MP2::OBJ_NON_ACTION_XANADU, 1, "Xanadu" },
        { 57, 1, "Nothing Special" },
        { 216, 1, "Lean-To" },
        { 255, 1, "Water Summoning Altar" },
        // Names with a plural form follow the count.
        { MP2::OBJ_WINDMILL, 1, "Windmill" },
        { MP2::OBJ_WINDMILL, 2, "Windmills" },
        { MP2::OBJ_NON_ACTION_WINDMILL, 2, "Windmills" },
        { MP2::OBJ_WATER_WHEEL, 0, "Water Wheels" },
        { MP2::OBJ_NON_ACTION_WATER_WHEEL, 1, "Water Wheel" },
        { MP2::OBJ_MAGIC_GARDEN, 5, "Magic Gardens" },
        { MP2::OBJ_MAGIC_GARDEN, 1, "Magic Garden" },
        // Unnamed codes, 156 included.
        { 2, 1, "OBJ_UNKNW_02" },
        { 156, 1, "OBJ_UNKNW_9C" },
        { 226, 2, "OBJ_UNKNW_E2" },
        { 250, 1, "OBJ_UNKNW_FA" },
    };
    // An unnamed code gets a made-up name that ends in its value as two hexadecimal digits: 156 is
    // 9C and 226 is E2.
    for ( const Case & c : cases ) {
        EXPECT_STREQ( MP2::StringObject( static_cast<MP2::MapObjectType>( c.object ), c.count ), c.name ) << c.object;
    }
}

TEST( Mp2, EveryCodeHasAName )
{
    int unnamed = 0;
    for ( int object = 0; object < 256; ++object ) {
        const std::string name = MP2::StringObject( static_cast<MP2::MapObjectType>( object ), 1 );
        EXPECT_FALSE( name.empty() ) << object;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // the prefix.
        if ( name.rfind( "OBJ_UNKNW_", 0 ) == 0 ) {
            ++unnamed;
        }
    }
    EXPECT_EQ( unnamed, 62 );
}

TEST( Mp2, NamesAreTranslatedButMadeUpNamesAreNot )
{
    kit::RawMo catalogue;
    // A plural entry holds both forms with a null character between them, so the lengths must be
    // given or the strings would stop at the first form: 8 + 1 + 9 is 18 and 9 + 1 + 10 is 20. The
    // entry for OBJ_UNKNW_02 is there to prove that it is not used.
    catalogue.pairs = {
        { "Buoy", "Boei" },
        { std::string( "Windmill\0Windmills", 18 ), std::string( "Windmolen\0Windmolens", 20 ) },
        { "OBJ_UNKNW_02", "onbekend" },
    };
    const kit::TempDir folder;
    const std::string path = folder.file( "nl.mo" );
    ASSERT_TRUE( kit::writeFile( path, catalogue.build() ) );
    ASSERT_TRUE( Translation::bindDomain( "nl", path.c_str() ) );

    EXPECT_STREQ( MP2::StringObject( MP2::OBJ_BUOY, 1 ), "Boei" );
    EXPECT_STREQ( MP2::StringObject( MP2::OBJ_WINDMILL, 1 ), "Windmolen" );
    EXPECT_STREQ( MP2::StringObject( MP2::OBJ_WINDMILL, 3 ), "Windmolens" );
    EXPECT_STREQ( MP2::StringObject( static_cast<MP2::MapObjectType>( 2 ), 1 ), "OBJ_UNKNW_02" );
    // The catalogue has no entry for this name, so the English text comes back unchanged.
    EXPECT_STREQ( MP2::StringObject( MP2::OBJ_SHIPWRECK, 1 ), "Shipwreck" );

    // Other tests compare against English names, so the catalogue must not stay bound.
    Translation::reset();
}

namespace {
    // Sets the expansion support for one test and puts the old value back.
    class Mp2ExpansionSupport
    {
    public:
        // The old value is read in the initialiser, before the body overwrites it.
        explicit Mp2ExpansionSupport( const bool enable ) : _old( Settings::Get().isBrannockSupported() )
        {
            Settings::Get().EnableBrannockSupport( enable );
        }
        // A copy would restore the setting a second time, at the end of its own life, so copying
        // is ruled out.
        Mp2ExpansionSupport( const Mp2ExpansionSupport & ) = delete;
        Mp2ExpansionSupport & operator=( const Mp2ExpansionSupport & ) = delete;
        ~Mp2ExpansionSupport() { Settings::Get().EnableBrannockSupport( _old ); }

    private:
        const bool _old;
    };

    // Lets the tables and loops use plain numbers, including codes for which there is no named
    // constant.
    MP2::MapObjectType mp2Code( const int code )
    {
        return static_cast<MP2::MapObjectType>( code );
    }
} // namespace

TEST( Mp2, TilesetBytesNameTheirSheetsAndTheExpansionSheetsOnlyWhileSupported )
{
    for ( const bool expansion : { false, true } ) {
        const Mp2ExpansionSupport support( expansion );
        for ( int tileset = 0; tileset < 24; ++tileset ) {
            EXPECT_EQ( MP2::GetICNObject( static_cast<uint8_t>( tileset ) ), ICN::UNKNOWN ) << tileset;
        }
        for ( int tileset = 244; tileset < 256; ++tileset ) {
            // Each expansion sheet covers four tileset bytes: 244 to 247 are X_LOC1, 248 to 251
            // the next sheet and 252 to 255 the last. For 250 the division gives 6 / 4 = 1, the
            // second sheet.
            const int expected = expansion ? ICN::X_LOC1 + ( tileset - 244 ) / 4 : ICN::UNKNOWN;
            EXPECT_EQ( MP2::GetICNObject( static_cast<uint8_t>( tileset ) ), expected ) << tileset << " expansion " << expansion;
        }
    }

    struct Case
    {
        int tileset;
        int sheet;
    };
    // Pairs such as 24 and 27 show that bytes within one group of four name the same sheet, and 28
    // that the following group may have none.
    const Case cases[] = {
        { 24, ICN::BOAT32 },    { 27, ICN::BOAT32 },   { 28, ICN::UNKNOWN },   { 48, ICN::MONS32 },    { 87, ICN::MINIHERO },
        { 88, ICN::MTNSNOW },   { 112, ICN::UNKNOWN }, { 123, ICN::ROAD },     { 140, ICN::OBJNTOWN }, { 153, ICN::OBJNTWRD },
        { 184, ICN::OBJNRSRC }, { 188, ICN::UNKNOWN }, { 224, ICN::OBJNDIRT }, { 243, ICN::OBJNLAV2 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( MP2::GetICNObject( static_cast<uint8_t>( c.tileset ) ), c.sheet ) << c.tileset;
    }
}

TEST( Mp2, PuzzleLeavesOutHeroesMonstersResourcesAndOneDirtSprite )
{
    struct Case
    {
        int tileset;
        int index;
        bool hidden;
    };
    // Index 140 is hidden only together with the dirt sheet, whose bytes 224 and 227 both count.
    // Its neighbours 139 and 141 stay visible, and so does index 140 of tileset 140.
    const Case cases[] = {
        { 0, 0, true },     { 87, 0, true },    { 88, 0, false },    { 184, 0, true },    { 187, 9, true },
        { 224, 140, true }, { 227, 140, true }, { 224, 139, false }, { 224, 141, false }, { 140, 140, false },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( MP2::isHiddenForPuzzle( static_cast<uint8_t>( c.tileset ), static_cast<uint8_t>( c.index ) ), c.hidden )
            << c.tileset << ", " << c.index;
    }
}

TEST( Mp2, NonActionCodesLeadToTheActionCodeOfTheSameObject )
{
    struct Case
    {
        int object;
        int base;
    };
    // No single offset links the pairs: 116 leads to 236 (120 more), 234 to 240 (6 more) and 1 to
    // 129 (128 more). A code without a partner, or one that is already the action code, comes back
    // unchanged.
    const Case cases[] = { { 116, 236 }, { 119, 239 }, { 234, 240 }, { 235, 241 }, { 120, 248 }, { 1, 129 },
                           { 127, 255 }, { 81, 81 },   { 169, 169 }, { 28, 28 },   { 2, 2 },     { 236, 236 } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( MP2::getBaseActionObjectType( mp2Code( c.object ) ), c.base ) << c.object;
    }

    // Every pair names one object: both codes have the same name, and the action code
    // is an entrance.
    int pairs = 0;
    for ( int object = 0; object < 256; ++object ) {
        const MP2::MapObjectType base = MP2::getBaseActionObjectType( mp2Code( object ) );
        // A code that leads to itself is not part of a pair seen from this side, so only the
        // non-action half is counted.
        if ( base == object ) {
            continue;
        }
        ++pairs;
        EXPECT_STREQ( MP2::StringObject( base, 1 ), MP2::StringObject( mp2Code( object ), 1 ) ) << object;
        EXPECT_TRUE( MP2::isActionObject( base ) ) << object;
        EXPECT_FALSE( MP2::isActionObject( mp2Code( object ) ) ) << object;
    }
    EXPECT_EQ( pairs, 67 );
}

TEST( Mp2, EntrancesOnLandAndOnWater )
{
    struct Case
    {
        int object;
        bool onLand;
        // The answer for a hero on water with the expansion off; the next field is for the
        // expansion on. A sign, for example, can be entered from water only with the expansion,
        // while the coast counts on water in both cases and never on land.
        bool onWaterOriginal;
        bool onWaterExpansion;
    };
    const Case cases[] = {
        { MP2::OBJ_COAST, false, true, true },
        { MP2::OBJ_CASTLE, true, false, false },
        { MP2::OBJ_BOAT, true, false, false },
        { MP2::OBJ_SIGN, true, false, true },
        { MP2::OBJ_MONSTER, true, true, true },
        { MP2::OBJ_SIRENS, true, true, true },
        { MP2::OBJ_EVENT, false, false, false },
        { MP2::OBJ_REEFS, false, false, false },
        { 166, true, false, true },
        { 145, false, false, false },
        { 249, false, false, false },
        { MP2::OBJ_NON_ACTION_STABLES, false, false, false },
        { MP2::OBJ_RANDOM_MONSTER, true, false, true },
        { MP2::OBJ_TREES, false, false, false },
    };
    for ( const Case & c : cases ) {
        const MP2::MapObjectType object = mp2Code( c.object );
        EXPECT_EQ( MP2::isActionObject( object ), c.onLand ) << c.object;
        // Passing false must give the same answer as leaving the argument out.
        EXPECT_EQ( MP2::isActionObject( object, false ), c.onLand ) << c.object;
        {
            // The braces end this guard before the next one starts, so the second one also saves
            // the original setting.
            const Mp2ExpansionSupport support( false );
            EXPECT_EQ( MP2::isActionObject( object, true ), c.onWaterOriginal ) << c.object;
        }
        const Mp2ExpansionSupport support( true );
        EXPECT_EQ( MP2::isActionObject( object, true ), c.onWaterExpansion ) << c.object;
    }

    int entrances = 0;
    for ( int object = 0; object < 256; ++object ) {
        entrances += MP2::isActionObject( mp2Code( object ) ) ? 1 : 0;
    }
    // 128 codes with bit 7 set, less the 22 markers and unnamed codes among them.
    EXPECT_EQ( entrances, 106 );
}

TEST( Mp2, SidesFromWhichAnObjectIsEntered )
{
    struct Case
    {
        int object;
        // A mask of nine direction bits. 511 allows all of them, 504 is 511 without the three
        // lowest, 288 keeps just the two bits 256 and 32, and 0 means the object is not entered at
        // all.
        int directions;
    };
    const Case cases[] = {
        { MP2::OBJ_COAST, 511 },
        { MP2::OBJ_JAIL, 511 },
        { MP2::OBJ_HEROES, 511 },
        { MP2::OBJ_BARRIER, 511 },
        { MP2::OBJ_CASTLE, 288 },
        { MP2::OBJ_WINDMILL, 504 },
        { MP2::OBJ_SIGN, 504 },
        { MP2::OBJ_MERMAID, 504 },
        { MP2::OBJ_TREES, 0 },
        { MP2::OBJ_NONE, 0 },
        { MP2::OBJ_EVENT, 0 },
        { MP2::OBJ_REEFS, 0 },
        { 166, 0 },
        { 172, 0 },
        { MP2::OBJ_RANDOM_MONSTER_VERY_STRONG, 0 },
        { 244, 0 },
        { 246, 0 },
        { 247, 511 },
        { 183, 511 },
        { 248, 504 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( MP2::getActionObjectDirection( mp2Code( c.object ) ), c.directions ) << c.object;
    }
}

TEST( Mp2, EachPredicateHoldsForItsListOfCodes )
{
    struct Case
    {
        const char * name;
        bool ( *predicate )( MP2::MapObjectType );
        // How many of the 256 codes the predicate accepts. The count alone would miss one code
        // being swapped for another, so each row also names a member and a code that must stay
        // outside.
        int count;
        int oneMember;
        int oneOther;
    };
    const Case cases[] = {
        { "day life", MP2::isDayLife, 1, MP2::OBJ_MAGIC_WELL, MP2::OBJ_NON_ACTION_MAGIC_WELL },
        { "week life", MP2::isWeekLife, 29, MP2::OBJ_COAST, MP2::OBJ_MAGIC_WELL },
        { "month life", MP2::isMonthLife, 1, MP2::OBJ_CASTLE, MP2::OBJ_NON_ACTION_CASTLE },
        { "battle life", MP2::isBattleLife, 12, MP2::OBJ_MERMAID, MP2::OBJ_SIRENS },
        { "quantity", MP2::isQuantityObject, 21, MP2::OBJ_MAGIC_GARDEN, MP2::OBJ_MONSTER },
        { "pickup", MP2::isPickupObject, 9, MP2::OBJ_BOTTLE, MP2::OBJ_WAGON },
        { "artifact", MP2::isArtifactObject, 9, MP2::OBJ_WAGON, MP2::OBJ_BOTTLE },
        { "hero upgrade", MP2::isHeroUpgradeObject, 11, MP2::OBJ_XANADU, MP2::OBJ_ARENA },
        { "dwelling", MP2::isMonsterDwelling, 22, MP2::OBJ_WATER_SUMMONING_ALTAR, MP2::OBJ_MAGIC_GARDEN },
        { "fog discovery", MP2::isSafeForFogDiscoveryObject, 128 + 22 + 3, MP2::OBJ_WHIRLPOOL, MP2::OBJ_MONSTER },
        { "abandoned mine", MP2::isAbandonedMine, 2, MP2::OBJ_NON_ACTION_ABANDONED_MINE, MP2::OBJ_MINES },
        { "stay in front", MP2::isNeedStayFront, 19, MP2::OBJ_JAIL, MP2::OBJ_CASTLE },
    };
    for ( const Case & c : cases ) {
        int count = 0;
        for ( int object = 0; object < 256; ++object ) {
            count += c.predicate( mp2Code( object ) ) ? 1 : 0;
        }
        EXPECT_EQ( count, c.count ) << c.name;
        EXPECT_TRUE( c.predicate( mp2Code( c.oneMember ) ) ) << c.name;
        EXPECT_FALSE( c.predicate( mp2Code( c.oneOther ) ) ) << c.name;
    }
}

TEST( Mp2, CapturedMillsAndGardensMayBeGuardedOnlyWhileTheyCanBeCaptured )
{
    Settings & conf = Settings::Get();
    // Kept so that the option can be put back at the end, whichever way it was set before.
    const bool old = conf.ExtWorldExtObjectsCaptured();
    for ( const bool captured : { false, true } ) {
        if ( captured ) {
            conf.ExtSetModes( Settings::WORLD_EXT_OBJECTS_CAPTURED );
        }
        else {
            conf.ExtResetModes( Settings::WORLD_EXT_OBJECTS_CAPTURED );
        }
        int count = 0;
        for ( int object = 0; object < 256; ++object ) {
            count += MP2::isProtectedObject( mp2Code( object ) ) ? 1 : 0;
        }
        // Turning the option on adds three codes to the 16 that can always be guarded. The
        // windmill is one of them, while a monster is protected either way.
        EXPECT_EQ( count, captured ? 19 : 16 );
        EXPECT_EQ( MP2::isProtectedObject( MP2::OBJ_WINDMILL ), captured );
        EXPECT_TRUE( MP2::isProtectedObject( MP2::OBJ_MONSTER ) );
    }
    if ( old ) {
        conf.ExtSetModes( Settings::WORLD_EXT_OBJECTS_CAPTURED );
    }
    else {
        conf.ExtResetModes( Settings::WORLD_EXT_OBJECTS_CAPTURED );
    }
}
