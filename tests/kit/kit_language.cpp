/*
 * Produces the files that the language tests install. One function compiles a one-message
 * catalogue and writes it; the other takes the synthetic base archive, forces the checksum of its
 * font sheet and packs the entries again under the given root.
 */
#include "kit_language.h"

#include <cstddef>
#include <utility>

#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_mo.h"

namespace kit {
    bool writeLanguageCatalogue( const std::string & path, const std::string & code )
    {
        MoCatalogue catalogue;
        catalogue.messages = { { "Castle", "", { castleIn( code ) } } };
        const std::vector<uint8_t> image = compileMo( catalogue );
        const size_t slash = path.rfind( '/' );
        // Stops at the first failure, so an empty compile result creates no folders; a path
        // without a slash needs none.
        return !image.empty() && ( slash == std::string::npos || makeDirs( path.substr( 0, slash ) ) ) && writeFile( path, image );
    }

    bool makeDatasetEdition( const std::string & root, const uint32_t fontChecksum )
    {
        std::vector<AggEntry> entries = datasetBaseEntries();
        for ( AggEntry & entry : entries ) {
            if ( entry.name == "FONT.ICN" ) {
                entry.data = withCrc32( std::move( entry.data ), fontChecksum );
            }
        }
        return makeDirs( root + "/data" ) && writeAgg( root + "/data/valdrath.agg", entries );
    }
} // namespace kit
