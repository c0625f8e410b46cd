// The compressed block reader: the input is one block as it lies in a saved
// file (header and zlib data). Its contents are then read the way a saved-game
// loader starts: a magic number, a string, a list of pairs and a raw tail, so
// that the stream readers see whatever the block inflated to.
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_target.h"
#include "kit_block.h"
#include "serialize.h"
#include "zzlib.h"

extern "C" int LLVMFuzzerTestOneInput( const uint8_t * data, size_t size )
{
    ZStreamFile block;
    block.setbigendian( size > 0 && ( data[size - 1] & 1 ) != 0 );
    if ( !block.readBlock( data, size ) ) {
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

FuzzSeeds fuzzSeeds()
{
    // A saved-game-like content in both byte orders, an empty string, a damaged
    // count, and a block whose raw size understates its data.
    FuzzSeeds seeds;
    for ( const bool bigEndian : { false, true } ) {
        StreamBuf content;
        content.setbigendian( bigEndian );
        content << 0xFF030000u << std::string( "Slot 1" ) << std::list<std::pair<int, std::string>>{ { 1, "Lord Kilburn" }, { 2, "Ariel" } }
                << std::vector<uint8_t>{ 1, 0, 1 };
        std::vector<uint8_t> raw( content.data(), content.data() + content.size() );
        std::vector<uint8_t> seed = kit::blockBytes( raw );
        // The last byte picks the byte order of the reader.
        if ( ( seed.back() & 1 ) != static_cast<int>( bigEndian ) ) {
            seed.push_back( bigEndian ? 1 : 0 );
        }
        seeds.push_back( seed );
        seeds.push_back( kit::blockBytes( kit::Block( raw ).withRawSize( 4 ) ) );
    }
    seeds.push_back( kit::blockBytes( { 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F } ) );
    seeds.push_back( kit::blockBytes( std::vector<uint8_t>( 5000, 0 ) ) );
    return seeds;
}
