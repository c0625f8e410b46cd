// The compressed block reader. The first input byte picks the mode: with bit 0
// clear the rest is one block as it lies in a saved file (header and zlib
// data); with bit 0 set the rest is the block's raw contents, compressed here
// (bit 1: with an understated raw size), so that mutations reach the readers of
// the contents instead of dying at zlib's checksum. Bit 2 picks the byte order.
// The contents are read the way a saved-game loader starts: a magic number, a
// string, a list of pairs, a byte vector, a text and a raw tail.
#include <algorithm>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_target.h"
#include "kit_block.h"
#include "serialize.h"
#include "zzlib.h"

namespace fuzz_zblock {
    namespace {
        enum : uint8_t
        {
            compressHere = 1,
            understateRawSize = 2,
            bigEndian = 4
        };

        std::vector<uint8_t> contents( const bool big )
        {
            StreamBuf content;
            content.setbigendian( big );
            content << 0xFF030000u << std::string( "Slot 1" )
                    << std::list<std::pair<int, std::string>>{ { 1, "First sample" }, { 2, "Second sample" } }
                    << std::vector<uint8_t>{ 1, 0, 1 } << std::string( "tail" );
            return std::vector<uint8_t>( content.data(), content.data() + content.size() );
        }

        std::vector<uint8_t> seed( const uint8_t mode, const std::vector<uint8_t> & rest )
        {
            // Copied into place: GCC 12 at -O3 warns, wrongly, of an append to a vector this small.
            std::vector<uint8_t> bytes( 1 + rest.size() );
            bytes[0] = mode;
            std::copy( rest.begin(), rest.end(), bytes.begin() + 1 );
            return bytes;
        }
    } // namespace

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size == 0 ) {
            return 0;
        }
        const uint8_t mode = data[0];
        ++data;
        --size;

        ZStreamFile block;
        block.setbigendian( ( mode & bigEndian ) != 0 );
        bool read = false;
        if ( mode & compressHere ) {
            kit::Block made( std::vector<uint8_t>( data, data + size ) );
            if ( mode & understateRawSize ) {
                made.withRawSize( 1 );
            }
            const std::vector<uint8_t> bytes = kit::blockBytes( made );
            read = block.readBlock( bytes.data(), bytes.size() );
        }
        else {
            read = block.readBlock( data, size );
        }
        if ( !read ) {
            return 0;
        }

        uint32_t magic = 0;
        std::string name;
        std::list<std::pair<int, std::string>> entries;
        std::vector<uint8_t> flags;
        block >> magic >> name >> entries >> flags;
        block.toString( 16 );
        block.getRaw( 64 );
        return 0;
    }

    FuzzSeeds seeds()
    {
        FuzzSeeds seeds;
        for ( const bool big : { false, true } ) {
            const uint8_t order = big ? bigEndian : 0;
            const std::vector<uint8_t> raw = contents( big );
            seeds.push_back( seed( order, kit::blockBytes( raw ) ) );
            seeds.push_back( seed( order, kit::blockBytes( kit::Block( raw ).withRawSize( 4 ) ) ) );
            seeds.push_back( seed( order | compressHere, raw ) );
            seeds.push_back( seed( order | compressHere | understateRawSize, raw ) );
        }
        // A damaged count and an empty text; a block of zeros.
        seeds.push_back( seed( compressHere, { 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F } ) );
        seeds.push_back( seed( 0, kit::blockBytes( std::vector<uint8_t>( 5000, 0 ) ) ) );
        return seeds;
    }
} // namespace fuzz_zblock
