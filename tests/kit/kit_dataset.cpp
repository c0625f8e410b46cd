#include "kit_dataset.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "agg.h"
#include "color.h"
#include "kit_bar_sheets.h"
#include "kit_battle_sounds.h"
#include "kit_cache.h"
#include "kit_campaign.h"
#include "kit_element_sheets.h"
#include "kit_font.h"
#include "kit_icn.h"
#include "kit_map_sheets.h"
#include "kit_mp2.h"
#include "kit_qxd.h"
#include "kit_scenario_sheets.h"
#include "kit_til.h"
#include "kit_town_sheets.h"
#include "kit_widget_sheets.h"
#include "kit_world.h"
#include "monster.h"
#include "pal.h"
#include "settings.h"

namespace kit {
    std::vector<uint8_t> datasetPalette( const uint8_t seed )
    {
        std::vector<uint8_t> palette( 768 );
        for ( size_t i = 0; i < 256; ++i ) {
            palette[3 * i] = static_cast<uint8_t>( ( i + seed ) % 64 );
            palette[3 * i + 1] = static_cast<uint8_t>( ( i / 4 + seed ) % 64 );
            palette[3 * i + 2] = static_cast<uint8_t>( ( 255 - i + seed ) % 64 );
        }
        return palette;
    }

    std::vector<uint8_t> datasetExpansionPalette()
    {
        return datasetPalette( 17 );
    }

    FrmRecord datasetPeasantRecord()
    {
        return validFrmRecord();
    }

    FrmRecord datasetExpansionPeasantRecord()
    {
        FrmRecord record = validFrmRecord();
        record.moveSpeed = 650;
        return record;
    }

    FrmRecord datasetArcherRecord()
    {
        FrmRecord record = validFrmRecord();
        record.shootingSpeed = 1000;
        record.projectileOffsets = { FrmPoint{ 20, -50 }, FrmPoint{ 24, -30 }, FrmPoint{ 20, -10 } };
        record.withAngles( { 90.0f, 45.0f, 0.0f, -45.0f, -90.0f } )
            .withFrames( 28, { 50, 51 } )
            .withFrames( 29, { 52 } )
            .withFrames( 30, { 53, 54 } )
            .withFrames( 31, { 55 } )
            .withFrames( 32, { 56, 57 } )
            .withFrames( 33, { 58 } );
        return record;
    }

    norvane::Sprite datasetLetter( const uint32_t index, const bool small )
    {
        return fontLetter( index, small );
    }

    namespace {
        // A ground sprite of the swamp kind.
        constexpr uint16_t datasetGroundSwamp = 170;
        // The boat sheet's tileset byte and its sprite of a boat facing south.
        constexpr uint8_t datasetBoatTileset = 27;
        constexpr uint8_t datasetBoatFacingSouth = 36;
        // The sheet byte of the placed teleports: what the rules read is the object code
        // and the sprite index, which pairs the members of a group.
        constexpr uint8_t datasetObjectTileset = 0x40;
        constexpr uint8_t datasetLithsSprite = 2;
        constexpr uint8_t datasetWhirlpoolSprite = 1;
        // The monster sheet's tileset byte; the sprite index is the monster id - 1.
        constexpr uint8_t datasetMonsterTileset = 48;

        MP2::mp2tile_t & datasetObjectAt( Mp2Map & map, const int32_t index, const MP2::MapObjectType object, const uint8_t tileset,
                                          const uint8_t sprite, const uint32_t uid )
        {
            MP2::mp2tile_t & tile = map.tile( index );
            tile.objectType = static_cast<uint8_t>( object );
            tile.level1Tileset = tileset;
            tile.level1Index = sprite;
            tile.level1Uid = uid;
            return tile;
        }
    } // namespace

    Mp2Map datasetMap()
    {
        Mp2Map map = mp2SampleMap();
        // Object uids go on from the sample map's counter, and the map's counter ends at the last uid given to an
        // object that stays on the map: a game loaded later moves the counter to the largest uid in use, and a new
        // game then hands out the same ids as a loaded one. The ghosts' uid goes first: a monster keeps none.
        uint32_t uid = map.uniq;
        // A fixed count of ghosts, which never join a hero: they are always fought. The count sits above three flag bits.
        MP2::mp2tile_t & ghosts = datasetObjectAt( map, datasetGhosts, MP2::OBJ_MONSTER, datasetMonsterTileset,
                                                   static_cast<uint8_t>( Monster::GHOST - 1 ), ++uid );
        const uint16_t countWord = static_cast<uint16_t>( datasetGhostCount << 3 );
        ghosts.quantity1 = static_cast<uint8_t>( countWord & 0xFF );
        ghosts.quantity2 = static_cast<uint8_t>( countWord >> 8 );

        for ( int32_t y = 0; y < datasetMapSide; ++y ) {
            for ( int32_t x = 0; x < datasetMapSide; ++x ) {
                uint16_t ground = groundGrass;
                if ( y >= datasetDesertFirstRow && y < datasetSwampFirstRow ) {
                    ground = groundDesert;
                }
                else if ( y >= datasetSwampFirstRow && y < datasetStraitFirstRow ) {
                    ground = datasetGroundSwamp;
                }
                else if ( y >= datasetStraitFirstRow && y <= datasetStraitLastRow ) {
                    ground = groundWater;
                }
                else if ( y > datasetStraitLastRow && x >= datasetChannelFirstColumn && x <= datasetChannelLastColumn ) {
                    ground = groundWater;
                }
                map.tile( x, y ).groundSprite = ground;
            }
        }

        // Road sprites lie on the decoration layer, under whatever stands on the tile.
        const uint8_t roadTileset = tilesetOf( ICN::ROAD );
        for ( int32_t y = datasetRoadFirstRow; y <= datasetRoadLastRow; ++y ) {
            MP2::mp2tile_t & road = map.tile( datasetRoadColumn, y );
            road.level1Tileset = roadTileset;
            road.level1Index = 2;
            road.level1Uid = ++uid;
            road.quantity1 = static_cast<uint8_t>( ( road.quantity1 & ~3 ) | 2 );
        }

        datasetObjectAt( map, datasetBoat, MP2::OBJ_BOAT, datasetBoatTileset, datasetBoatFacingSouth, ++uid );
        for ( const int32_t whirlpool : { datasetWhirlpoolWest, datasetWhirlpoolEast } ) {
            datasetObjectAt( map, whirlpool, MP2::OBJ_WHIRLPOOL, datasetObjectTileset, datasetWhirlpoolSprite, ++uid );
        }
        for ( const int32_t liths : { datasetLithsWest, datasetLithsEast } ) {
            datasetObjectAt( map, liths, MP2::OBJ_STONE_LITHS, datasetObjectTileset, datasetLithsSprite, ++uid );
        }

        // Green's Barbarian castle with a garrison of Peasants, and a Green Barbarian hero (sprite: colour x 7 + race).
        Mp2TownRecord greenTown;
        greenTown.owner = 1;
        greenTown.customGarrison = 1;
        greenTown.monsters = { static_cast<uint8_t>( Monster::PEASANT - 1 ), 255, 255, 255, 255 };
        greenTown.counts = { datasetGreenGarrison, 0, 0, 0, 0 };
        greenTown.name = "Marshgate";
        greenTown.race = 1;
        greenTown.castle = 1;
        map.town( 3, static_cast<uint8_t>( datasetGreenTown % datasetMapSide ), static_cast<uint8_t>( datasetGreenTown / datasetMapSide ),
                  128 + 1 );
        map.tieRecord( datasetGreenTown, MP2::OBJ_CASTLE, mp2TownRecord( greenTown ) );

        Mp2HeroRecord greenHero;
        greenHero.experience = 500;
        map.tieRecord( datasetGreenHero, MP2::OBJ_HEROES, mp2HeroRecord( greenHero ), 1 * 7 + 1 );

        map.uniq = uid;
        return map;
    }

    // Every entry of the base archive, made anew.
    static std::vector<AggEntry> makeBaseEntries()
    {
        std::vector<norvane::Sprite> normalFont;
        std::vector<norvane::Sprite> smallFont;
        for ( uint32_t i = 0; i < datasetFontLetters; ++i ) {
            normalFont.push_back( datasetLetter( i, false ) );
            smallFont.push_back( datasetLetter( i, true ) );
        }

        std::vector<AggEntry> entries{ { "KB.PAL", datasetPalette() },
                                       { "HEROES.ICN", icnSheetOf( { icnSamplePicture( 640, 480 ) } ) },
                                       { "FONT.ICN", icnSheetOf( normalFont ) },
                                       { "SMALFONT.ICN", icnSheetOf( smallFont ) },
                                       { "PEAS_FRM.BIN", frmBytes( datasetPeasantRecord() ) },
                                       { "ARCHRFRM.BIN", frmBytes( datasetArcherRecord() ) } };
        for ( AggEntry & entry : datasetWidgetEntries() ) {
            entries.push_back( std::move( entry ) );
        }
        for ( AggEntry & entry : datasetElementEntries() ) {
            entries.push_back( std::move( entry ) );
        }
        for ( AggEntry & entry : datasetBarEntries() ) {
            entries.push_back( std::move( entry ) );
        }
        for ( const AggEntry & entry : datasetMapSheetEntries() ) {
            entries.push_back( entry );
        }
        for ( AggEntry & entry : datasetBattleSoundEntries() ) {
            entries.push_back( std::move( entry ) );
        }
        for ( AggEntry & entry : datasetTownSoundEntries() ) {
            entries.push_back( std::move( entry ) );
        }
        entries.push_back( scenarioRequestsEntry() );
        return entries;
    }

    std::vector<AggEntry> datasetBaseEntries()
    {
        // Made once per build of the program, as the map sheets it holds are (kit_cache).
        return cachedEntries( "base-archive", makeBaseEntries );
    }

    std::vector<AggEntry> datasetExpansionEntries()
    {
        std::vector<AggEntry> entries = { { "KB.PAL", datasetExpansionPalette() },
                                          { "PEAS_FRM.BIN", frmBytes( datasetExpansionPeasantRecord() ) } };
        // The campaign choosers' pictures, which tell that the expansion's campaigns can be offered.
        for ( AggEntry & entry : campaignExpansionEntries() ) {
            entries.push_back( std::move( entry ) );
        }
        return entries;
    }

    Mp2Map datasetHotSeatMap()
    {
        Mp2Map map = datasetMap();
        map.header.name = "Two Banners";
        map.header.setColors( Color::BLUE | Color::RED, Color::BLUE | Color::RED, 0 );
        return map;
    }

    Mp2Map datasetMixedMap()
    {
        Mp2Map map = datasetMap();
        map.header.name = "Six Banners";
        map.header.setColors( Color::ALL, Color::BLUE | Color::GREEN | Color::RED | Color::YELLOW,
                              Color::RED | Color::YELLOW | Color::ORANGE | Color::PURPLE );
        // Knight .. Necromancer, Yellow's and Purple's to be chosen.
        map.header.races = { 0, 1, 2, 7, 4, 7 };
        return map;
    }

    // Writes root/data/ and root/maps/ afresh.
    static bool writeDataset( const std::string & root, const DatasetOptions & options )
    {
        const std::string dataDir = root + "/data";
        if ( !makeDirs( dataDir ) ) {
            return false;
        }
        if ( !writeAgg( dataDir + "/" + options.baseName, datasetBaseEntries() ) ) {
            return false;
        }
        if ( options.expansion && !writeAgg( dataDir + "/" + options.expansionName, datasetExpansionEntries() ) ) {
            return false;
        }

        if ( options.programContainer ) {
            const std::string containerDir = root + "/files/data";
            if ( !makeDirs( containerDir ) || !writeFile( containerDir + "/norvane.qxd", qxdContainer( townContainerRecords() ) ) ) {
                return false;
            }
        }

        const std::string mapsDir = root + "/maps";
        if ( !makeDirs( mapsDir ) || !writeFile( mapsDir + "/" + datasetMapName, datasetMap().bytes() ) ) {
            return false;
        }
        // Every campaign scenario's map, the expansion's with the expansion.
        if ( !writeCampaignMaps( mapsDir, baseCampaignIds() ) ||
             ( options.expansion && !writeCampaignMaps( mapsDir, expansionCampaignIds() ) ) ) {
            return false;
        }
        if ( !writeFile( mapsDir + "/" + datasetHotSeatMapName, datasetHotSeatMap().bytes() ) ||
             !writeFile( mapsDir + "/" + datasetMixedMapName, datasetMixedMap().bytes() ) ) {
            return false;
        }
        if ( !options.expansion ) {
            return true;
        }
        Mp2Map expansionMap = mp2SampleMap();
        expansionMap.header.name = "Sample Expansion";
        return writeFile( mapsDir + "/" + datasetExpansionMapName, expansionMap.bytes() );
    }

    // The cache's name of a data set: what it holds and the file names of its archives.
    static std::string datasetCacheName( const DatasetOptions & options )
    {
        uint32_t hash = 2166136261U;
        for ( const std::string * name : { &options.baseName, &options.expansionName } ) {
            for ( const char letter : *name + '/' ) {
                hash = ( hash ^ static_cast<uint8_t>( letter ) ) * 16777619U;
            }
        }
        char hex[9];
        std::snprintf( hex, sizeof( hex ), "%08x", static_cast<unsigned>( hash ) );
        return std::string( "dataset-" ) + ( options.expansion ? "x" : "b" ) + ( options.programContainer ? "c-" : "n-" ) + hex;
    }

    bool makeDataset( const std::string & root, const DatasetOptions & options )
    {
        // Most screen tests start from this data set: it is written once per build of the test program and copied,
        // which takes a fraction of the time of coding its sheets and maps again under the sanitizers.
        const std::string cached
            = cachedFolder( datasetCacheName( options ), [&options]( const std::string & folder ) { return writeDataset( folder, options ); } );
        if ( cached.empty() ) {
            return writeDataset( root, options );
        }
        std::error_code error;
        std::filesystem::copy( cached, root, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                               error );
        return !error;
    }

    IsolatedRoots::IsolatedRoots() : _programPath( Settings::Get().GetProgramPath() )
    {
        Settings::Get().SetProgramPath( "" );
    }

    IsolatedRoots::~IsolatedRoots()
    {
        Settings::Get().SetProgramPath( _programPath.c_str() );
    }
} // namespace kit

namespace kit {
    bool openDatasetWithPalette( const std::string & root )
    {
        if ( !makeDataset( root ) || !AGG::ReadDataDir() ) {
            return false;
        }
        const std::vector<uint8_t> palette = AGG::ReadChunk( "KB.PAL" );
        if ( palette.size() != 768 ) {
            return false;
        }
        norvane::setGamePalette( palette );
        return true;
    }
} // namespace kit
