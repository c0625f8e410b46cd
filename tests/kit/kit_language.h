// What the language tests install: data set editions and translation catalogues.
// The data set's language is told by the CRC-32 of its font sheet, so an edition
// is the synthetic data set with four bytes appended to its font sheet that give
// the sheet that edition's checksum (kit::withCrc32). A language's catalogue translates one text, "Castle",
// to "Castle (<code>)", the same in every test, since bound catalogues are cached
// by language for the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {
    // The text a catalogue made by writeLanguageCatalogue gives "Castle" in.
    inline std::string castleIn( const std::string & code )
    {
        return "Castle (" + code + ")";
    }

    // Writes the catalogue of a language code at `path`, making its folders; false without msgfmt or on a failed
    // write.
    bool writeLanguageCatalogue( const std::string & path, const std::string & code );

    // The base archive of the synthetic data set with its font sheet made that of the edition whose checksum is
    // given, written as root/data/valdrath.agg.
    bool makeDatasetEdition( const std::string & root, uint32_t fontChecksum );
} // namespace kit
