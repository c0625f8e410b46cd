#include "kit_dataset.h"

#include <utility>

#include "agg.h"
#include "kit_bar_sheets.h"
#include "kit_element_sheets.h"
#include "kit_font.h"
#include "kit_icn.h"
#include "kit_mp2.h"
#include "kit_til.h"
#include "kit_widget_sheets.h"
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

    std::vector<AggEntry> datasetBaseEntries()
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
                                       { "GROUND32.TIL", tilSampleSet( 32, 32, datasetGroundTiles ) },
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
        return entries;
    }

    std::vector<AggEntry> datasetExpansionEntries()
    {
        return { { "KB.PAL", datasetExpansionPalette() }, { "PEAS_FRM.BIN", frmBytes( datasetExpansionPeasantRecord() ) } };
    }

    bool makeDataset( const std::string & root, const DatasetOptions & options )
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

        const std::string mapsDir = root + "/maps";
        if ( !makeDirs( mapsDir ) || !writeFile( mapsDir + "/" + datasetMapName, mp2SampleMap().bytes() ) ) {
            return false;
        }
        if ( !options.expansion ) {
            return true;
        }
        Mp2Map expansionMap = mp2SampleMap();
        expansionMap.header.name = "Sample Expansion";
        return writeFile( mapsDir + "/" + datasetExpansionMapName, expansionMap.bytes() );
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
