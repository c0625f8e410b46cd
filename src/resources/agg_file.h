// The reader of one data archive file.
//
// An archive starts with a little-endian u16 entry count N, followed by N
// records of 12 bytes (a u32 the game does not use, the u32 offset of the
// entry's data from the start of the file, its u32 size); the last 15 x N bytes
// of the file hold the entries' names, 15 bytes each, in record order, cut at
// the first zero byte. Names are case-sensitive and must all differ.
//
// One object is one handle: it keeps its file open for its whole life, so two
// handles of the same archive never share a file position. A handle belongs to
// one thread at a time; nothing here locks.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "serialize.h"

namespace norvane {
    // No entry of a data set of this game comes near this size: its largest, a full-screen sprite sheet or a long
    // sound, is well under a megabyte. A record that declares more is damaged, and reading it would cost that much
    // memory before anything could tell.
    constexpr uint32_t maxAggEntrySize = 16 * 1024 * 1024;

    class AGGFile
    {
    public:
        AGGFile() = default;
        AGGFile( const AGGFile & ) = delete;
        AGGFile & operator=( const AGGFile & ) = delete;

        // Reads the index of the archive at `path`. False when the file cannot be opened, is not
        // larger than 27 x N bytes, or repeats a name; an archive of N = 0 opens but stays not good.
        bool open( const std::string & path );

        // The stream has not failed and the index holds at least one entry.
        bool isGood() const { return !_stream.fail() && !_files.empty(); }

        // The entry's bytes; empty for an unknown name or an entry of size 0. The record is checked before
        // anything is read: an entry that reaches beyond the end of the file gives empty bytes and an error
        // line, and the handle is not good from then on; an entry larger than maxAggEntrySize gives empty
        // bytes and an error line. A reader that uses only the first `usedSize` bytes of an entry gets no
        // more than those: the rest of a longer entry is neither read nor an error.
        std::vector<uint8_t> read( const std::string & name, uint32_t usedSize = maxAggEntrySize );

    private:
        StreamFile _stream;
        // For the error lines.
        std::string _path;
        uint64_t _fileSize{ 0 };
        // Entry name -> (size, offset).
        std::map<std::string, std::pair<uint32_t, uint32_t>> _files;
    };
} // namespace norvane
