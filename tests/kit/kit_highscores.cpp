/*
 * Builds the body of a high-score file, stores it as one compressed block and parses such a file
 * back. Writing runs from highScoreBody, which lays out big-endian fields, into the block writer.
 * Reading checks the 12 header bytes, inflates the rest with zlib and walks the result with a
 * reader whose failure flag, once down, stays down, so the parse is judged once at its end.
 */
#include "kit_highscores.h"

#include <cstddef>

#include <zlib.h>

#include "kit_block.h"
#include "kit_bytes.h"
#include "kit_files.h"

namespace kit {
    namespace {
        // The length goes first and no terminator follows: "Ab" becomes 00 00 00 02 41 62.
        void appendHighScoreText( std::vector<uint8_t> & bytes, const std::string & text )
        {
            appendBE32( bytes, static_cast<uint32_t>( text.size() ) );
            bytes.insert( bytes.end(), text.begin(), text.end() );
        }

        // Reads big-endian fields off a body; `ok` turns false at the first read past the end.
        class HighScoreBodyReader
        {
        public:
            explicit HighScoreBodyReader( const std::vector<uint8_t> & bytes ) : _bytes( bytes ) {}

            uint32_t number( const size_t size )
            {
                // _at never passes the size, so the subtraction cannot wrap, as _at + size could.
                if ( _bytes.size() - _at < size ) {
                    ok = false;
                    // Jumping to the end makes the following reads fail too, instead of picking up
                    // leftover bytes.
                    _at = _bytes.size();
                    return 0;
                }
                uint32_t value = 0;
                for ( size_t i = 0; i < size; ++i ) {
                    value = ( value << 8 ) | _bytes[_at++];
                }
                return value;
            }

            std::string text()
            {
                const uint32_t size = number( 4 );
                // The length is compared with what is left before any string is built, so a huge
                // one costs no allocation.
                if ( !ok || _bytes.size() - _at < size ) {
                    ok = false;
                    return {};
                }
                std::string value( _bytes.begin() + static_cast<std::ptrdiff_t>( _at ), _bytes.begin() + static_cast<std::ptrdiff_t>( _at + size ) );
                _at += size;
                return value;
            }

            bool atEnd() const { return _at == _bytes.size(); }

            bool ok{ true };

        private:
            const std::vector<uint8_t> & _bytes;
            size_t _at{ 0 };
        };
    } // namespace

    std::vector<uint8_t> highScoreBody( const HighScoreFile & file )
    {
        std::vector<uint8_t> bytes;
        appendBE16( bytes, file.marker );
        appendBE32( bytes, file.count ? *file.count : static_cast<uint32_t>( file.rows.size() ) );
        for ( const HighScoreRow & row : file.rows ) {
            appendHighScoreText( bytes, row.player );
            appendHighScoreText( bytes, row.land );
            appendBE32( bytes, row.time );
            appendBE32( bytes, row.days );
            appendBE32( bytes, row.rating );
        }
        // A cut at or past the body's length leaves it whole; resize would otherwise pad it with
        // zeros.
        if ( file.cutAt && *file.cutAt < bytes.size() ) {
            bytes.resize( *file.cutAt );
        }
        return bytes;
    }

    bool writeHighScoreFile( const std::string & path, const HighScoreFile & file )
    {
        return writeBlockFile( path, { Block( highScoreBody( file ) ) } );
    }

    bool readHighScoreFile( const std::string & path, HighScoreFile & file )
    {
        const std::vector<uint8_t> bytes = readFile( path );
        if ( bytes.size() < 12 ) {
            return false;
        }
        const auto field = [&bytes]( const size_t at ) {
            return static_cast<uint32_t>( bytes[at] ) << 24 | static_cast<uint32_t>( bytes[at + 1] ) << 16 | static_cast<uint32_t>( bytes[at + 2] ) << 8
                   | bytes[at + 3];
        };
        const uint32_t rawSize = field( 0 );
        const uint32_t compressedSize = field( 4 );
        // The compressed size must match the remaining bytes exactly, so a second block or
        // trailing bytes are refused. The raw size is limited to 16 MiB before it is allocated.
        if ( compressedSize != bytes.size() - 12 || rawSize == 0 || rawSize > ( 1U << 24 ) ) {
            return false;
        }
        std::vector<uint8_t> body( rawSize );
        uLongf produced = rawSize;
        // zlib takes the capacity in `produced` and returns the length there; a shorter stream
        // succeeds, so the length is compared as well.
        if ( uncompress( body.data(), &produced, bytes.data() + 12, compressedSize ) != Z_OK || produced != rawSize ) {
            return false;
        }

        HighScoreBodyReader reader( body );
        // Failures above leave the caller's file untouched; later ones leave it partly filled.
        file = HighScoreFile();
        file.marker = static_cast<uint16_t>( reader.number( 2 ) );
        const uint32_t count = reader.number( 4 );
        // Testing the flag ends the loop at the first short row, even for a count of 0xFFFFFFFF.
        for ( uint32_t i = 0; reader.ok && i < count; ++i ) {
            HighScoreRow row;
            row.player = reader.text();
            row.land = reader.text();
            row.time = reader.number( 4 );
            row.days = reader.number( 4 );
            row.rating = reader.number( 4 );
            file.rows.push_back( std::move( row ) );
        }
        return reader.ok && reader.atEnd();
    }
} // namespace kit
