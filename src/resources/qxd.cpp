/*
 * Reads and writes a container of named byte entries, and stores images as such entries. A file is
 * a magic and a record count, then the index of offsets, sizes and names, then the data.
 * QXRReader::open loads only the index and keeps the stream open, so that getFile can seek to an
 * entry later; QXWriter gathers entries in memory and writes the file in one go. The image
 * functions sit on top of both, and qxd::readImage serves them from one shared reader that it
 * opens on first use.
 */
#include "qxd.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "logging.h"
#include "settings.h"
#include "system.h"
#include "tools.h"

namespace {
    constexpr uint8_t magic[4] = { 'Q', 'X', 'D', 0 };
    // Magic, count, and one record with a name of at least one byte and at least one byte of data.
    constexpr size_t minimumFileSize = 22;
    // Four bytes of magic and four of record count.
    constexpr size_t fileHeaderSize = 8;
    // Offset, size and name length; the name follows.
    constexpr size_t recordFixedSize = 12;
    // Width, height, x and y of an image entry.
    constexpr size_t imageHeaderSize = 16;
    constexpr uint8_t maxTransformValue = 15;

    // Appends the lowest byte first, whatever the machine's byte order: 258 becomes 2, 1, 0, 0.
    void appendLE32( std::vector<uint8_t> & bytes, const uint32_t value )
    {
        for ( int shift = 0; shift < 32; shift += 8 ) {
            bytes.push_back( static_cast<uint8_t>( value >> shift ) );
        }
    }

    // Null until the first search.
    std::unique_ptr<norvane::QXRReader> containerReader;
} // namespace

namespace norvane {
    // Drops the previous index first, so after a failed open getFile finds nothing. A broken index
    // only ends the loop: the records read until then stay usable and the result is still true.
    bool QXRReader::open( const std::string & path )
    {
        _fileNameAndOffset.clear();
        _fileStream.close();
        _fileStream.setfail( false );

        if ( !_fileStream.open( path, "rb" ) ) {
            return false;
        }

        const size_t fileSize = _fileStream.size();
        if ( fileSize < minimumFileSize ) {
            _fileStream.close();
            return false;
        }

        const std::vector<uint8_t> fileMagic = _fileStream.getRaw( sizeof( magic ) );
        // The size is compared first, because std::equal takes its length from the bytes read: it
        // would accept an empty read and run past the magic on a longer one.
        if ( fileMagic.size() != sizeof( magic ) || !std::equal( fileMagic.begin(), fileMagic.end(), magic ) ) {
            _fileStream.close();
            return false;
        }

        const uint32_t count = _fileStream.getLE32();
        if ( count == 0 ) {
            _fileStream.close();
            return false;
        }

        for ( uint32_t i = 0; i < count; ++i ) {
            // Every record is at least its fixed fields long, so a count that the file cannot hold ends here.
            const size_t remaining = fileSize - std::min( fileSize, _fileStream.tell() );
            if ( remaining < recordFixedSize ) {
                ERROR_LOG( path << ": the index announces " << count << " records but the file holds " << i );
                break;
            }

            const uint32_t offset = _fileStream.getLE32();
            const uint32_t size = _fileStream.getLE32();
            const uint32_t nameLength = _fileStream.getLE32();
            // The subtraction cannot wrap, as at least the fixed fields remain here. With 20 bytes
            // remaining, a name may take 8 at most.
            if ( nameLength > remaining - recordFixedSize ) {
                ERROR_LOG( path << ": the name of record " << i << " runs " << nameLength << " bytes past the end of the file" );
                break;
            }

            std::string name;
            if ( nameLength > 0 ) {
                const std::vector<uint8_t> nameBytes = _fileStream.getRaw( nameLength );
                name.assign( nameBytes.begin(), nameBytes.end() );
            }

            // Skips this record alone, since its fields and name are already consumed and the
            // stream stands at the next one. The sum is taken in 64 bits: offset 4294967295 and
            // size 2 would wrap to 1 in 32 bits and pass.
            if ( size == 0 || name.empty() || static_cast<uint64_t>( offset ) + size > fileSize ) {
                continue;
            }
            // A repeated name keeps its first record.
            _fileNameAndOffset.emplace( std::move( name ), std::make_pair( offset, size ) );
        }

        return true;
    }

    // Moves the stream of the opened container. An unknown name gives an empty vector, which no
    // indexed entry has as its proper content, because open skips records of size 0.
    std::vector<uint8_t> QXRReader::getFile( const std::string & name )
    {
        const auto it = _fileNameAndOffset.find( name );
        if ( it == _fileNameAndOffset.end() ) {
            return {};
        }
        _fileStream.seek( it->second.first );
        return _fileStream.getRaw( it->second.second );
    }

    std::set<std::string> QXRReader::getAllFileNames() const
    {
        std::set<std::string> names;
        for ( const auto & entry : _fileNameAndOffset ) {
            names.insert( entry.first );
        }
        return names;
    }

    // Refuses what the reader would skip. A name already present keeps its first data and gives
    // false.
    bool QXWriter::add( const std::string & name, const std::vector<uint8_t> & data )
    {
        if ( name.empty() || data.empty() ) {
            return false;
        }
        return _data.emplace( name, data ).second;
    }

    // Stops at the first entry that is refused or cannot be read; those copied before it stay in
    // the writer.
    bool QXWriter::add( QXRReader & reader )
    {
        for ( const std::string & name : reader.getAllFileNames() ) {
            if ( !add( name, reader.getFile( name ) ) ) {
                return false;
            }
        }
        return true;
    }

    bool QXWriter::write( const std::string & path ) const
    {
        if ( _data.empty() ) {
            return false;
        }

        // The data begins right after the index. One entry "a" of 5 bytes starts at 8 + 12 + 1 =
        // 21 and makes a file of 26 bytes.
        uint64_t dataOffset = fileHeaderSize;
        for ( const auto & entry : _data ) {
            dataOffset += recordFixedSize + entry.first.size();
        }
        uint64_t fileSize = dataOffset;
        for ( const auto & entry : _data ) {
            fileSize += entry.second.size();
        }
        // Bounding the whole file also bounds each offset, size and name length in it, so the
        // casts to 32 bits below lose nothing.
        if ( fileSize > std::numeric_limits<uint32_t>::max() ) {
            ERROR_LOG( path << ": " << _data.size() << " entries take " << fileSize
                            << " bytes, more than the offsets of a container can reach" );
            return false;
        }

        std::vector<uint8_t> bytes;
        bytes.reserve( static_cast<size_t>( fileSize ) );
        bytes.insert( bytes.end(), std::begin( magic ), std::end( magic ) );
        appendLE32( bytes, static_cast<uint32_t>( _data.size() ) );

        for ( const auto & entry : _data ) {
            appendLE32( bytes, static_cast<uint32_t>( dataOffset ) );
            appendLE32( bytes, static_cast<uint32_t>( entry.second.size() ) );
            appendLE32( bytes, static_cast<uint32_t>( entry.first.size() ) );
            bytes.insert( bytes.end(), entry.first.begin(), entry.first.end() );
            dataOffset += entry.second.size();
        }
        // Must walk the entries in the same order as the index loop, whose offsets assume it.
        for ( const auto & entry : _data ) {
            bytes.insert( bytes.end(), entry.second.begin(), entry.second.end() );
        }

        return SaveMemToFile( bytes, path );
    }

    // Makes every check before touching the image, so a failure leaves it as it was. A missing
    // entry fails without a log message, a malformed one with it.
    bool readImageFromQXD( QXRReader & reader, const std::string & name, Sprite & image )
    {
        const std::vector<uint8_t> data = reader.getFile( name );
        if ( data.empty() ) {
            return false;
        }
        if ( data.size() <= imageHeaderSize ) {
            ERROR_LOG( "Image entry " << name << " holds only " << data.size() << " bytes" );
            return false;
        }

        StreamBuf stream( data );
        const uint32_t width = stream.getLE32();
        const uint32_t height = stream.getLE32();
        // Positions are stored as unsigned values; the cast brings negative ones back, 4294967295
        // being -1.
        const int32_t x = static_cast<int32_t>( stream.getLE32() );
        const int32_t y = static_cast<int32_t>( stream.getLE32() );

        if ( !isValidImageSize( width, height ) ) {
            ERROR_LOG( "Image entry " << name << " has the size " << width << " x " << height << ", which no picture may have" );
            return false;
        }
        const size_t pixels = static_cast<size_t>( width ) * height;
        // Each pixel takes one colour and one transform byte, so a 3 x 2 picture needs 16 + 2 * 6
        // = 28 bytes exactly.
        if ( data.size() != imageHeaderSize + 2 * pixels ) {
            ERROR_LOG( "Image entry " << name << " of " << width << " x " << height << " holds " << data.size() << " bytes instead of "
                                      << imageHeaderSize + 2 * pixels );
            return false;
        }

        const uint8_t * colours = data.data() + imageHeaderSize;
        const uint8_t * transforms = colours + pixels;
        if ( std::any_of( transforms, transforms + pixels, []( const uint8_t value ) { return value > maxTransformValue; } ) ) {
            ERROR_LOG( "Image entry " << name << " has transform values above " << static_cast<int>( maxTransformValue ) );
            return false;
        }

        image.resize( static_cast<int32_t>( width ), static_cast<int32_t>( height ) );
        std::memcpy( image.image(), colours, pixels );
        std::memcpy( image.transform(), transforms, pixels );
        image.setPosition( x, y );
        return true;
    }

    // Writes the layout that readImageFromQXD expects: header, all colours, then all transforms.
    // False means that the name is already taken or empty.
    bool writeImageToQXD( QXWriter & writer, const std::string & name, const Sprite & image )
    {
        const size_t pixels = static_cast<size_t>( image.width() ) * static_cast<size_t>( image.height() );

        std::vector<uint8_t> record;
        record.reserve( imageHeaderSize + 2 * pixels );
        appendLE32( record, static_cast<uint32_t>( image.width() ) );
        appendLE32( record, static_cast<uint32_t>( image.height() ) );
        appendLE32( record, static_cast<uint32_t>( image.x() ) );
        appendLE32( record, static_cast<uint32_t>( image.y() ) );
        if ( !image.empty() ) {
            record.insert( record.end(), image.image(), image.image() + pixels );
            record.insert( record.end(), image.transform(), image.transform() + pixels );
        }
        return writer.add( name, record );
    }

    // The first container that opens serves all later calls. If none does, the reader stays empty
    // but not null, so calls fail without another search.
    bool qxd::readImage( const std::string & name, Sprite & image )
    {
        if ( !containerReader ) {
            // One search per run, whatever it finds.
            containerReader = std::make_unique<QXRReader>();
            for ( const std::string & path : Settings::FindFiles( System::ConcatePath( "files", "data" ), ".qxd", false ) ) {
                if ( containerReader->open( path ) ) {
                    break;
                }
            }
        }
        return readImageFromQXD( *containerReader, name, image );
    }

    void qxd::forgetContainer()
    {
        // A null reader makes the next readImage search again.
        containerReader.reset();
    }
} // namespace norvane
