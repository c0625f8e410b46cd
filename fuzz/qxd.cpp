// The program's resource container: any bytes as a QXD file. Every entry the
// reader lists must be readable, every image it accepts must be a sound sprite,
// and what it reads must write back into a container that lists the same names.
#include <cstdlib>

#include "fuzz_target.h"
#include "kit_files.h"
#include "kit_qxd.h"
#include "qxd.h"

namespace fuzz_qxd {
    FuzzSeeds seeds()
    {
        const std::vector<uint8_t> image = kit::qxdImageRecord( 2, 2, -1, 3, { 1, 2, 3, 4 }, { 0, 1, 2, 15 } );
        return {
            kit::qxdContainer( { { "a.image", image }, { "b", { 1, 2, 3 } } } ),
            kit::qxdContainer( { { "same", { 1 } }, { "same", { 2, 2 } }, { "", { 3 } } } ),
            kit::qxdContainer( { { "wrapping", { 1, 2, 3 }, 0xFFFFFFF0, 0x20, {} }, { "kept", image } } ),
            kit::qxdContainer( { { "first", { 1, 2, 3 } } }, 0xFFFFFFFF ),
        };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        // Containers are read from files only, so every input goes through one.
        static const kit::TempDir dir;
        static const std::string path = dir.file( "input.qxd" );
        static const std::string copyPath = dir.file( "copy.qxd" );
        if ( !kit::writeFile( path, std::vector<uint8_t>( data, data + size ) ) ) {
            std::abort();
        }

        norvane::QXRReader reader;
        if ( !reader.open( path ) ) {
            return 0;
        }

        const std::set<std::string> names = reader.getAllFileNames();
        for ( const std::string & name : names ) {
            if ( reader.getFile( name ).empty() ) {
                std::abort();
            }
            norvane::Sprite sprite;
            if ( norvane::readImageFromQXD( reader, name, sprite ) ) {
                const size_t pixels = static_cast<size_t>( sprite.width() ) * static_cast<size_t>( sprite.height() );
                for ( size_t i = 0; i < pixels; ++i ) {
                    if ( sprite.transform()[i] > 15 ) {
                        std::abort();
                    }
                }
            }
        }

        norvane::QXWriter writer;
        if ( !writer.add( reader ) ) {
            std::abort();
        }
        if ( names.empty() ) {
            return 0;
        }
        norvane::QXRReader copy;
        if ( !writer.write( copyPath ) || !copy.open( copyPath ) || copy.getAllFileNames() != names ) {
            std::abort();
        }
        return 0;
    }
} // namespace fuzz_qxd
