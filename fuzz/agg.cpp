// The archive index reader. The input is written as an archive file and opened;
// then every name the index could hold (the 15-byte fields at the end of the
// input, cut at their first zero) is read, so that damaged records reach the
// entry reader with their offsets and sizes. Each name is read as a palette's
// reader reads it (its first 768 bytes) and whole.
#include <algorithm>
#include <string>
#include <vector>

#include <unistd.h>

#include "agg_file.h"
#include "fuzz_target.h"
#include "kit_agg.h"
#include "kit_dataset.h"
#include "kit_files.h"

namespace fuzz_agg {
    namespace {
        constexpr uint32_t paletteSize = 768;

        // One file per fuzzing process, removed when it ends.
        class InputFile
        {
        public:
            InputFile() : _path( "/tmp/norvane-fuzz-agg-" + std::to_string( getpid() ) + ".agg" ) {}
            InputFile( const InputFile & ) = delete;
            InputFile & operator=( const InputFile & ) = delete;
            ~InputFile() { unlink( _path.c_str() ); }

            const std::string & path() const { return _path; }

        private:
            std::string _path;
        };

        std::vector<std::string> namesOf( const uint8_t * data, const size_t size )
        {
            std::vector<std::string> names;
            if ( size < 2 ) {
                return names;
            }
            const size_t count = data[0] | ( static_cast<size_t>( data[1] ) << 8 );
            if ( 15 * count > size ) {
                return names;
            }
            const uint8_t * fields = data + size - 15 * count;
            for ( size_t i = 0; i < count; ++i ) {
                const uint8_t * field = fields + 15 * i;
                names.emplace_back( field, std::find( field, field + 15, 0 ) );
            }
            return names;
        }
    } // namespace

    FuzzSeeds seeds()
    {
        return {
            kit::aggArchive( kit::datasetBaseEntries() ),
            kit::aggArchive( { { "KB.PAL", std::vector<uint8_t>( 768, 1 ) }, { "ADVBORDE.ICN", { 1, 2, 3 } }, { "MIDI0002.XMI", {} } } ),
            kit::aggArchive( { { "A.ICN", { 1 } }, { "A.ICN", { 2 } } } ),
            kit::aggArchive( { { "BAD.ICN", { 1, 2 }, 0x7FFFFFF0u, 0x100u }, { "ABCDEFGHIJK.ICN", { 4 } } } ),
            kit::aggArchive( { { "KB.PAL", { 1, 2 }, {}, 0xFFFFFFFFu }, { "A.ICN", { 4 } } } ),
            kit::aggShell( 1, 28, { "KB.PAL" } ),
            // Entries longer than their readers use.
            kit::aggArchive( { { "KB.PAL", std::vector<uint8_t>( 800, 2 ) }, { "UNICOFRM.BIN", std::vector<uint8_t>( 900, 5 ) } } ),
        };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        static const InputFile file;
        if ( !kit::writeFile( file.path(), std::vector<uint8_t>( data, data + size ) ) ) {
            return 0;
        }

        norvane::AGGFile archive;
        if ( !archive.open( file.path() ) ) {
            return 0;
        }
        for ( const std::string & name : namesOf( data, size ) ) {
            // A reader of a palette takes only its front; a whole read follows, which must agree with it.
            const std::vector<uint8_t> front = archive.read( name, paletteSize );
            const std::vector<uint8_t> entry = archive.read( name );
            if ( entry.size() > size || front.size() > paletteSize ) {
                __builtin_trap();
            }
            if ( !entry.empty() && !front.empty() && !std::equal( front.begin(), front.end(), entry.begin() ) ) {
                __builtin_trap();
            }
        }
        return 0;
    }
} // namespace fuzz_agg
