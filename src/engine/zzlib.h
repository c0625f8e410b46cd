// Compressed block files: the on-disk form of the saved files (saved games, the
// binary settings, the high scores). A ZStreamFile is a StreamBuf that stores its
// unread bytes as one zlib block (RFC 1950) and appends the bytes of a block to
// itself. A block may stand alone in a file or follow a header of the caller's;
// the caller then passes the offset where the block starts.
//
// Block layout, header fields unsigned 32-bit big-endian whatever the byte order
// of the contents:
//
//   0   raw size         bytes before compression (only the first guess of room)
//   4   compressed size  bytes of zlib data after the header
//   8   reserved         written as 0, skipped on reading
//   12  zlib data
//
// Every header field is checked against the bytes that remain, and no block
// inflates beyond zlibMaxRawSize: a damaged or hostile file gives an error line
// and adds nothing, it never eats the machine's memory. A write never damages
// the file it replaces: the block goes to a temporary file beside the target,
// which is renamed over it only after every write, the flush and the close
// succeeded.
//
// CreateImageFromZlib rebuilds the few pictures stored compressed inside the
// program itself with the same decompressor.
//
// Main thread only; each read and write opens and closes its own files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image.h"
#include "serialize.h"

// No well-formed file of the game comes near this; a block that inflates beyond
// it is refused as a decompression bomb.
constexpr size_t zlibMaxRawSize = size_t{ 256 } << 20;

// The size of a block header.
constexpr size_t zlibBlockHeaderSize = 12;

class ZStreamFile : public StreamBuf
{
public:
    ZStreamFile() = default;

    // Appends the raw bytes of the block at `offset` of the file to the buffer and
    // rewinds the read position to the start of the buffer. False when the file
    // cannot be opened or a header size is 0; a block whose data are missing or
    // damaged adds nothing and still gives true (its readers find no magic).
    bool read( const std::string & path, size_t offset = 0 );

    // The same for a block laid out in memory: `size` bytes from its header on.
    bool readBlock( const uint8_t * data, size_t size );

    // Stores the unread bytes as one block: the whole file, or after its old
    // contents with `append`. False when there is nothing to store, compression
    // fails or any step of writing the file fails; the old file is then intact.
    bool write( const std::string & path, bool append = false ) const;

    // Stores `head` and then the unread bytes as one block as the whole new file, with the same care: a header of the
    // caller's and its block are replaced together or not at all.
    bool writeAfter( const std::string & path, const std::vector<uint8_t> & head ) const;

private:
    bool writeFile( const std::string & path, bool append, const std::vector<uint8_t> & head ) const;
};

// A width x height picture from zlib data of its palette indices, followed by its
// transform values when `hasTransformLayer` (else every pixel is drawn). Data
// that do not inflate to exactly that many bytes give an empty (0 x 0) image.
norvane::Image CreateImageFromZlib( int32_t width, int32_t height, const uint8_t * data, size_t size, bool hasTransformLayer );
