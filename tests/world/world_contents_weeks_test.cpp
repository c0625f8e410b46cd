// A new map's tiles from start to twelve weeks later, headless: the tile passes of a new
// map, the weekly refresh of contents and captures by two players, with the world's
// invariants checked after every step. The tile records are written, read back and
// compared, and their digest is fixed here, so that any change of a contents rule or a
// tile record shows as a new digest that someone has to explain.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai.h"
#include "artifact.h"
#include "color.h"
#include "kit_contents.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "rand.h"
#include "serialize.h"
#include "settings.h"
#include "tools.h"
#include "world.h"

namespace {
    // Digest of the tile records after the scenario below. Change it only together with
    // the rule change that explains it.
    constexpr uint32_t contentsScenarioDigest = 0x076F347B;

    constexpr int32_t contentsScenarioSize = 72;

    class ContentsScenario
    {
    public:
        ContentsScenario() : _supported( Settings::Get().isBrannockSupported() )
        {
            Settings::Get().EnableBrannockSupport( true );
            norvane::ResetArtifactStats();
            // The opponent draws its personality when it is first asked for, as a new map's tiles do: built before the
            // seed, it takes no draw of the scenario's, whatever ran before in the process.
            AI::Get();
            Rand::CurrentThreadRandomDevice().seed( 20240518 );
            kit::buildContentsWorld( contentsScenarioSize, contentsScenarioSize );
        }

        ContentsScenario( const ContentsScenario & ) = delete;
        ContentsScenario & operator=( const ContentsScenario & ) = delete;

        ~ContentsScenario()
        {
            world.Reset();
            Settings::Get().EnableBrannockSupport( _supported );
            norvane::ResetArtifactStats();
        }

    private:
        bool _supported;
    };

    bool contentsIsPlaceholder( const MP2::MapObjectType object )
    {
        switch ( object ) {
            case MP2::OBJ_RANDOM_ARTIFACT:
            case MP2::OBJ_RANDOM_ARTIFACT_TREASURE:
            case MP2::OBJ_RANDOM_ARTIFACT_MINOR:
            case MP2::OBJ_RANDOM_ARTIFACT_MAJOR:
            case MP2::OBJ_RANDOM_RESOURCE:
            case MP2::OBJ_RANDOM_MONSTER:
            case MP2::OBJ_RANDOM_MONSTER_WEAK:
            case MP2::OBJ_RANDOM_MONSTER_MEDIUM:
            case MP2::OBJ_RANDOM_MONSTER_STRONG:
            case MP2::OBJ_RANDOM_MONSTER_VERY_STRONG:
                return true;
            default:
                return false;
        }
    }

    // What must hold of the world after every step, and once the contents are filled
    // of the filled tiles too; an empty text when all does.
    std::string contentsWorldFaults( const bool filled )
    {
        std::ostringstream faults;
        for ( const std::string & fault : kit::checkWorldInvariants() ) {
            faults << fault << "\n";
        }

        if ( !filled ) {
            return faults.str();
        }
        const int32_t size = world.getSize();
        for ( int32_t index = 0; index < size; ++index ) {
            const Maps::Tiles & tile = world.GetTiles( index );
            if ( contentsIsPlaceholder( tile.GetObject() ) ) {
                faults << "tile " << index << " still holds random object " << int{ tile.GetObject() } << "\n";
            }
            if ( tile.GetObject() == MP2::OBJ_MONSTER && ( !tile.QuantityMonster().isValid() || tile.MonsterCount() == 0 ) ) {
                faults << "monster at " << index << " is " << tile.QuantityMonster().GetID() << " x " << tile.MonsterCount() << "\n";
            }
        }

        return faults.str();
    }

    std::vector<uint8_t> contentsTileRecords( const std::vector<Maps::Tiles> & tiles )
    {
        StreamBuf stream;
        stream.setbigendian( true );
        for ( const Maps::Tiles & tile : tiles ) {
            stream << tile;
        }
        return stream.getRaw();
    }

    std::vector<Maps::Tiles> contentsWorldTiles()
    {
        std::vector<Maps::Tiles> tiles;
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            tiles.push_back( world.GetTiles( index ) );
        }
        return tiles;
    }

    std::vector<int32_t> contentsCapturables()
    {
        std::vector<int32_t> indexes;
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            if ( MP2::isCaptureObject( world.GetTiles( index ).GetObject( false ) ) ) {
                indexes.push_back( index );
            }
        }
        return indexes;
    }
} // namespace

TEST( WorldContentsScenario, TwelveWeeksOfANewMapKeepTheWorldSoundAndRepeat )
{
    const ContentsScenario scenario;
    ASSERT_EQ( contentsWorldFaults( false ), "" );

    // The map holds every object the passes work on.
    const auto countCode = []( const MP2::MapObjectType object ) {
        int32_t count = 0;
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            count += world.GetTiles( index ).GetObject() == object ? 1 : 0;
        }
        return count;
    };
    for ( const uint8_t code : { 121, 122, 249, 250 } ) {
        EXPECT_GT( countCode( static_cast<MP2::MapObjectType>( code ) ), 0 ) << int{ code };
    }

    kit::prepareNewMapTiles();
    ASSERT_EQ( contentsWorldFaults( true ), "" );
    EXPECT_GT( countCode( MP2::OBJ_REEFS ), 0 );
    EXPECT_GT( countCode( MP2::OBJ_BARROW_MOUNDS ), 0 );
    EXPECT_GT( countCode( MP2::OBJ_FIRE_SUMMONING_ALTAR ), 0 );
    EXPECT_EQ( countCode( MP2::OBJ_TREASURE_CHEST ) > 0 && countCode( MP2::OBJ_SEA_CHEST ) > 0, true );

    const std::vector<int32_t> capturables = contentsCapturables();
    ASSERT_GT( capturables.size(), 4u );

    world.SetCalendar( 1, 1, 1 );
    for ( uint32_t week = 2; week <= 13; ++week ) {
        const uint32_t day = ( week - 1 ) * 7 + 1;
        world.SetCalendar( day, week, ( week - 1 ) / 4 + 1 );
        kit::refreshWeekContents();
        ASSERT_EQ( contentsWorldFaults( true ), "" ) << "week " << week;

        // Blue and red take turns at the captured objects, and every fourth week blue
        // loses all it holds.
        for ( size_t i = week % 2; i < capturables.size(); i += 2 ) {
            world.CaptureObject( capturables[i], week % 4 < 2 ? Color::BLUE : Color::RED );
        }
        if ( week % 4 == 0 ) {
            world.ResetCapturedObjects( Color::BLUE );
            EXPECT_EQ( world.CountCapturedObject( MP2::OBJ_MINES, Color::BLUE ), 0u );
        }
        ASSERT_EQ( contentsWorldFaults( true ), "" ) << "captures of week " << week;
    }

    // The records read back into a second set of tiles give the same bytes.
    const std::vector<uint8_t> records = contentsTileRecords( contentsWorldTiles() );
    StreamBuf stream( records );
    stream.setbigendian( true );
    std::vector<Maps::Tiles> copy( static_cast<size_t>( world.getSize() ) );
    for ( Maps::Tiles & tile : copy ) {
        stream >> tile;
    }
    ASSERT_FALSE( stream.fail() );
    EXPECT_EQ( stream.size(), 0u );
    EXPECT_EQ( contentsTileRecords( copy ), records );

    const uint32_t digest = norvane::calculateCRC32( records.data(), records.size() );
    EXPECT_EQ( digest, contentsScenarioDigest ) << std::hex << "digest 0x" << digest;
}
