// The program's own resource container (QXD files): named entries of raw bytes
// with an index at the front, its reader and writer, the image entries stored in
// it (one sprite with both layers and its drawing offset), and the lazily found
// container of the installation that the sprite builders read pictures from.
//
// Layout, all numbers little-endian u32: the bytes "QXD" and a zero byte, the
// record count N, N index records (data offset from the start of the file, data
// size, name length, the name's bytes), then the entries' data. Names are byte
// strings. The reader takes any record whose data lie inside the file and skips
// the others; the writer emits names in ascending order with their data back to
// back in the same order.
//
// The reader keeps its file open until it opens another or ends. The writer
// replaces a file only once the whole container is written: a failed write
// leaves the old file as it was.
//
// Main thread only; nothing here locks.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "image.h"
#include "serialize.h"

namespace norvane {
    class QXRReader
    {
    public:
        QXRReader() = default;
        QXRReader( const QXRReader & ) = delete;
        QXRReader & operator=( const QXRReader & ) = delete;
        ~QXRReader() = default;

        // Drops the index of an earlier open first. False for a file that cannot be read, is shorter than 22 bytes, has
        // another magic or no records; true otherwise, even when no record was usable.
        bool open( const std::string & path );

        // Empty for a name that is not in the index and when the file no longer holds the data.
        std::vector<uint8_t> getFile( const std::string & name );

        std::set<std::string> getAllFileNames() const;

    private:
        // Name -> (data offset, data size).
        std::map<std::string, std::pair<uint32_t, uint32_t>> _fileNameAndOffset;
        StreamFile _fileStream;
    };

    class QXWriter
    {
    public:
        // False for an empty name or empty data, and for a name already present (its data stay).
        bool add( const std::string & name, const std::vector<uint8_t> & data );

        // Every entry of the reader, in name order; stops at the first entry that cannot be added and returns false.
        bool add( QXRReader & reader );

        // False when no entry is stored (no file is made), when the container would not fit the format's 32-bit
        // offsets, or when the file cannot be written completely.
        bool write( const std::string & path ) const;

    private:
        std::map<std::string, std::vector<uint8_t>> _data;
    };

    // Fills `image` from the named image entry: u32 width, u32 height, s32 x and y offset, the colour layer, the
    // transform layer. False, with `image` untouched, for a missing entry, one of another length than 16 + 2 x w x h,
    // a size no picture may have, or a transform value above 15.
    bool readImageFromQXD( QXRReader & reader, const std::string & name, Sprite & image );

    // Stores the image entry of `image` under the name; the result is that of QXWriter::add.
    bool writeImageToQXD( QXWriter & writer, const std::string & name, const Sprite & image );

    namespace qxd {
        // The named image of the installation's container: the first call opens the first ".qxd" file in "files/data"
        // of the root directories, in root order, that opens; no later call searches again. False, with `image`
        // untouched, without a container or a good entry.
        bool readImage( const std::string & name, Sprite & image );

        // Closes the container, so that the next readImage searches again. For tests, which serve one installation
        // after another in one process; the game never calls it.
        void forgetContainer();
    } // namespace qxd
} // namespace norvane
