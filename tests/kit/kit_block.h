// Writer of compressed block files (the saved-file container): a 12-byte header
// of three big-endian 32-bit fields (raw size, compressed size, reserved) and
// the zlib data. Every field is free, so that a test can build the damaged
// blocks the reader must refuse: wrong sizes, blocks cut short, corrupt data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kit {
    // zlib data (RFC 1950) of the bytes, at zlib's level (-1 = default).
    std::vector<uint8_t> zlibData( const std::vector<uint8_t> & raw, int level = -1 );

    // zlib data of `count` zero bytes, made in slices: a small input that
    // inflates to as much as asked (a decompression bomb for count beyond the
    // reader's limit).
    std::vector<uint8_t> zlibZeros( uint64_t count );

    // One block; the setters spoil a field each and chain:
    // Block( raw ).withRawSize( 1 ).cutAt( 20 ).
    struct Block
    {
        explicit Block( std::vector<uint8_t> raw_ = {} ) : raw( std::move( raw_ ) ) {}

        Block & withRawSize( const uint32_t value )
        {
            rawSize = value;
            return *this;
        }
        Block & withCompressedSize( const uint32_t value )
        {
            compressedSize = value;
            return *this;
        }
        Block & withReserved( const uint32_t value )
        {
            reserved = value;
            return *this;
        }
        Block & withPayload( std::vector<uint8_t> value )
        {
            payload = std::move( value );
            return *this;
        }
        Block & cutAt( const size_t size )
        {
            cut = size;
            return *this;
        }

        // The bytes the block holds; compressed unless `payload` is given.
        std::vector<uint8_t> raw;
        // Header fields; unset means the true value.
        std::optional<uint32_t> rawSize;
        std::optional<uint32_t> compressedSize;
        uint32_t reserved{ 0 };
        // Replaces the zlib data of `raw` (corrupt or foreign data).
        std::optional<std::vector<uint8_t>> payload;
        // Keeps only the first bytes of the block, header included.
        std::optional<size_t> cut;
    };

    // A block as it lies in a file.
    std::vector<uint8_t> blockBytes( const Block & block );

    // A well-formed block of the bytes.
    std::vector<uint8_t> blockBytes( const std::vector<uint8_t> & raw );

    // Writes `prefix` and then the blocks one after another; returns false when
    // the file cannot be written.
    bool writeBlockFile( const std::string & path, const std::vector<Block> & blocks, const std::vector<uint8_t> & prefix = {} );
} // namespace kit
