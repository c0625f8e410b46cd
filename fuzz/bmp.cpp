// Picture import: any bytes as a BMP file. The reader must refuse what it cannot
// read without reading outside the file or the picture and without asking for
// more memory than the largest picture may take, and what it accepts must be a
// picture of transform values 0, 1 and 2 only.
#include <cstdlib>

#include "fuzz_target.h"
#include "image_file.h"
#include "kit_bmp.h"
#include "kit_files.h"

namespace fuzz_bmp {
    FuzzSeeds seeds()
    {
        const std::vector<uint32_t> pixels = { 0xFFFC0000, 0x8000FC00, 0x80000000, 0x00000000, 0xFF808080, 0x01000004 };
        return {
            kit::makeBmp( { 3, 2, 24, pixels, false, false } ),
            kit::makeBmp( { 2, 3, 32, pixels, false, false } ),
            kit::makeBmp( { 3, 2, 32, pixels, true, true } ),
            kit::makeBmp( { 6, 1, 8, pixels, false, false } ),
        };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        // Pictures are read from files only, so every input goes through one.
        static const kit::TempDir dir;
        static const std::string path = dir.file( "input.bmp" );
        if ( !kit::writeFile( path, std::vector<uint8_t>( data, data + size ) ) ) {
            std::abort();
        }

        norvane::Image image;
        if ( !norvane::Load( path, image ) ) {
            return 0;
        }
        const size_t pixels = static_cast<size_t>( image.width() ) * static_cast<size_t>( image.height() );
        for ( size_t i = 0; i < pixels; ++i ) {
            if ( image.transform()[i] > 2 ) {
                std::abort();
            }
        }
        return 0;
    }
} // namespace fuzz_bmp
