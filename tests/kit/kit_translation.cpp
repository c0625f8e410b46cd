/*
 * Compiles the marked keys into a catalogue, writes it to the object's own folder and binds it;
 * destruction resets all translations.
 */
#include "kit_translation.h"

#include <cstdint>

#include "kit_mo.h"
#include "translations.h"

kit::KeyCatalogue::KeyCatalogue( const std::string & domain, const std::vector<std::string> & keys )
{
    MoCatalogue catalogue;
    for ( const std::string & key : keys ) {
        catalogue.messages.push_back( { key, "", { marked( key ) } } );
    }

    const std::vector<uint8_t> image = compileMo( catalogue );
    // Returning here leaves _bound false, so bound() reports the failure.
    if ( image.empty() ) {
        return;
    }
    const std::string path = _folder.file( domain + ".mo" );
    _bound = writeFile( path, image ) && Translation::bindDomain( domain.c_str(), path.c_str() );
}

kit::KeyCatalogue::~KeyCatalogue()
{
    Translation::reset();
}
