/*
 * Builds archive images in memory and writes them to disk. aggArchive lays out a full image from
 * entries and aggShell one with just a count and names; both use the same fixed-width name fields.
 * The two write functions start from aggArchive's image, and writeSparseAgg cuts it where the
 * names begin so that the file can grow between data and names. closeArchives works on the
 * program's global archive handles instead.
 */
#include "kit_agg.h"

#include <algorithm>
#include <cstdio>

#include <sys/types.h>

#include "agg.h"
#include "agg_file.h"
#include "kit_bytes.h"
#include "kit_files.h"

namespace {
    constexpr size_t recordSize = 12;
    constexpr size_t nameSize = 15;

    // The field must hold zeros beforehand, because only the name's own characters are copied: a
    // name of 5 characters leaves the last 10 bytes as they were.
    void putName( std::vector<uint8_t> & bytes, const size_t at, const std::string & name )
    {
        std::copy_n( name.begin(), std::min( name.size(), nameSize ), bytes.begin() + static_cast<std::ptrdiff_t>( at ) );
    }
} // namespace

namespace kit {
    std::vector<uint8_t> aggArchive( const std::vector<AggEntry> & entries )
    {
        const size_t count = entries.size();
        size_t dataSize = 0;
        for ( const AggEntry & entry : entries ) {
            dataSize += entry.data.size();
        }

        // Two entries with 10 and 20 bytes of data take 2 + 24 + 30 + 30 = 86 bytes: records at 2,
        // data at 26, names at 56.
        std::vector<uint8_t> bytes( 2 + recordSize * count + dataSize + nameSize * count, 0 );
        bytes[0] = static_cast<uint8_t>( count );
        bytes[1] = static_cast<uint8_t>( count >> 8 );

        size_t dataAt = 2 + recordSize * count;
        const size_t namesAt = bytes.size() - nameSize * count;
        for ( size_t i = 0; i < count; ++i ) {
            const AggEntry & entry = entries[i];
            const size_t recordAt = 2 + recordSize * i;

            kit::putLE32( bytes, recordAt, static_cast<uint32_t>( i ) );
            // An override changes just the record. The data still go to dataAt, which moves on by
            // their real size, so the offsets of later entries stay right.
            kit::putLE32( bytes, recordAt + 4, entry.offset.value_or( static_cast<uint32_t>( dataAt ) ) );
            kit::putLE32( bytes, recordAt + 8, entry.size.value_or( static_cast<uint32_t>( entry.data.size() ) ) );

            std::copy( entry.data.begin(), entry.data.end(), bytes.begin() + static_cast<std::ptrdiff_t>( dataAt ) );
            dataAt += entry.data.size();

            putName( bytes, namesAt + nameSize * i, entry.name );
        }
        return bytes;
    }

    std::vector<uint8_t> aggShell( const uint16_t count, const size_t fileSize, const std::vector<std::string> & names )
    {
        // At least two bytes, so that the count can be stored even for a fileSize of 0 or 1; the
        // resize at the end cuts the result back.
        std::vector<uint8_t> bytes( std::max<size_t>( fileSize, 2 ), 0 );
        bytes[0] = static_cast<uint8_t>( count );
        bytes[1] = static_cast<uint8_t>( count >> 8 );

        // Without this test the subtraction below would wrap around when the names need more room
        // than the file has.
        if ( nameSize * names.size() <= bytes.size() ) {
            const size_t namesAt = bytes.size() - nameSize * names.size();
            for ( size_t i = 0; i < names.size(); ++i ) {
                putName( bytes, namesAt + nameSize * i, names[i] );
            }
        }
        bytes.resize( fileSize );
        return bytes;
    }

    bool writeAgg( const std::string & path, const std::vector<AggEntry> & entries )
    {
        return writeFile( path, aggArchive( entries ) );
    }

    bool writeSparseAgg( const std::string & path, const std::vector<AggEntry> & entries, const uint64_t fileSize )
    {
        const std::vector<uint8_t> bytes = aggArchive( entries );
        const size_t namesSize = nameSize * entries.size();
        const size_t headSize = bytes.size() - namesSize;
        // A fileSize below the plain archive's size is raised to it, and the names then follow the
        // data with no hole.
        const uint64_t namesAt = std::max<uint64_t>( fileSize, bytes.size() ) - namesSize;

        std::FILE * file = std::fopen( path.c_str(), "wb" );
        if ( file == nullptr ) {
            return false;
        }
        // Seeking past the end and writing leaves a hole that reads as zero bytes.
        bool ok = std::fwrite( bytes.data(), 1, headSize, file ) == headSize &&
                  fseeko( file, static_cast<off_t>( namesAt ), SEEK_SET ) == 0 &&
                  std::fwrite( bytes.data() + headSize, 1, namesSize, file ) == namesSize;
        // The file is closed even after a failed write, and closing counts towards the result
        // because buffered bytes may reach the disk only then.
        ok = std::fclose( file ) == 0 && ok;
        return ok;
    }
} // namespace kit

namespace kit {
    void closeArchives( const std::string & folder )
    {
        const std::string empty = folder + "/empty.agg";
        writeFile( empty, {} );
        for ( norvane::AGGFile * archive :
              { &AGG::valdrath_agg, &AGG::valdrathx_agg, &AGG::g_midiValdrathAGG, &AGG::g_midiValdrathxAGG } ) {
            archive->open( empty );
        }
    }
} // namespace kit
