#include "agg_file.h"

#include <algorithm>

#include "logging.h"

namespace {
    constexpr size_t recordSize = 12;
    constexpr size_t nameSize = 15;

    uint32_t readLE32( const uint8_t * data )
    {
        return data[0] | ( static_cast<uint32_t>( data[1] ) << 8 ) | ( static_cast<uint32_t>( data[2] ) << 16 ) |
               ( static_cast<uint32_t>( data[3] ) << 24 );
    }
} // namespace

bool norvane::AGGFile::open( const std::string & path )
{
    _files.clear();
    _path = path;
    _fileSize = 0;
    // A new file starts with a clean stream, whatever an earlier file did to it.
    _stream.setfail( false );

    if ( !_stream.open( path, "rb" ) ) {
        return false;
    }

    const uint64_t fileSize = _stream.size();
    _fileSize = fileSize;
    const size_t count = _stream.getLE16();
    // The records and the names must fit with at least one byte to spare.
    if ( ( recordSize + nameSize ) * count >= fileSize ) {
        return false;
    }
    if ( count == 0 ) {
        return !_stream.fail();
    }

    const std::vector<uint8_t> records = _stream.getRaw( recordSize * count );
    _stream.seek( fileSize - nameSize * count );
    const std::vector<uint8_t> names = _stream.getRaw( nameSize * count );
    if ( records.size() != recordSize * count || names.size() != nameSize * count ) {
        return false;
    }

    for ( size_t i = 0; i < count; ++i ) {
        const uint8_t * field = names.data() + nameSize * i;
        const std::string name( field, std::find( field, field + nameSize, 0 ) );

        // The first value of a record means nothing to the game.
        const uint8_t * record = records.data() + recordSize * i;
        const uint32_t offset = readLE32( record + 4 );
        const uint32_t size = readLE32( record + 8 );

        // The first entry of a name stays; a repeated name rejects the archive below.
        _files.emplace( name, std::make_pair( size, offset ) );
    }

    if ( _files.size() < count ) {
        _files.clear();
        return false;
    }
    return !_stream.fail();
}

std::vector<uint8_t> norvane::AGGFile::read( const std::string & name, const uint32_t usedSize )
{
    const auto it = _files.find( name );
    if ( it == _files.end() || it->second.first == 0 ) {
        return {};
    }

    const auto [size, offset] = it->second;
    if ( static_cast<uint64_t>( offset ) + size > _fileSize ) {
        ERROR_LOG( "Entry " << name << " of archive " << _path << ": " << size << " bytes at offset " << offset
                            << " reach beyond the end of the archive of " << _fileSize << " bytes" );
        // The archive is damaged and stays not good.
        _stream.setfail( true );
        return {};
    }
    // The declared size decides, not the part a reader takes: such a record is damaged whoever asks.
    if ( size > maxAggEntrySize ) {
        ERROR_LOG( "Entry " << name << " of archive " << _path << ": " << size << " bytes, more than the " << maxAggEntrySize
                            << " any entry of a data set holds" );
        return {};
    }

    // The stream takes a count of 0 for the whole rest of the file.
    const uint32_t count = std::min( size, usedSize );
    if ( count == 0 ) {
        return {};
    }
    _stream.seek( offset );
    // A read that still comes up short (the file shrank) sets the stream's fail bit as well.
    return _stream.getRaw( count );
}
