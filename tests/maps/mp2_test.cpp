#include "mp2.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_files.h"
#include "kit_mo.h"
#include "translations.h"

TEST( Mp2, NameOfEachKindOfCode )
{
    struct Case
    {
        int object;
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
        if ( name.rfind( "OBJ_UNKNW_", 0 ) == 0 ) {
            ++unnamed;
        }
    }
    EXPECT_EQ( unnamed, 62 );
}

TEST( Mp2, NamesAreTranslatedButMadeUpNamesAreNot )
{
    kit::RawMo catalogue;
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
    EXPECT_STREQ( MP2::StringObject( MP2::OBJ_SHIPWRECK, 1 ), "Shipwreck" );

    Translation::reset();
}
