#include "kit_dataset.h"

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

    std::vector<AggEntry> datasetBaseEntries()
    {
        return { { "KB.PAL", datasetPalette() } };
    }

    std::vector<AggEntry> datasetExpansionEntries()
    {
        return { { "KB.PAL", datasetExpansionPalette() } };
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
        return !options.expansion || writeAgg( dataDir + "/" + options.expansionName, datasetExpansionEntries() );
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
