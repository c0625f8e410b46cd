// The data archives of the installed data set and the readers every resource
// loader goes through.
//
// The base archive "valdrath.agg" is mandatory, the expansion archive
// "valdrathx.agg" optional. Both are searched for in the "data" folder of every
// root directory of the settings, in root order; the first acceptable file of
// each kind wins. Each archive is opened twice: the main-thread handles serve
// sprites, tiles, palettes and animation records, the sound handles serve sound
// effects and music on the sound thread, so the two never share a file position.
//
// An entry of the expansion replaces the base entry of the same name; an empty
// or missing expansion entry falls back to the base. An empty result means the
// resource is missing; the caller decides what to do then.
//
// ReadDataDir runs once, on the main thread, before any other thread reads the
// archives. The main-thread handles are read by the main thread only; the sound
// handles only under the sound layer's resource lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "agg_file.h"

namespace AGG {
    // Built before the program's main function, in this order, and closed at exit in reverse order.
    extern norvane::AGGFile valdrath_agg;
    extern norvane::AGGFile valdrathx_agg;
    extern norvane::AGGFile g_midiValdrathAGG;
    extern norvane::AGGFile g_midiValdrathxAGG;

    // Finds and opens both archives in all four handles and tells the settings whether the expansion
    // is there (unless no archive at all was found). True when the base archive is good.
    bool ReadDataDir();

    // The bytes the readers of two kinds of entry use: the game palette "KB.PAL" (256 colours of red,
    // green and blue) and a monster's animation record ("PEAS_FRM.BIN" etc.). A longer entry is no
    // damage: its reader takes these first bytes and ignores the rest.
    constexpr uint32_t paletteEntrySize = 768;
    constexpr uint32_t animationRecordSize = 821;

    // The entry from the main-thread handles, the expansion first. A reader that uses only the first
    // `usedSize` bytes says so and gets no more than those.
    std::vector<uint8_t> ReadChunk( const std::string & name, uint32_t usedSize = norvane::maxAggEntrySize );
    // The same for a zero-terminated name; a null name is missing.
    std::vector<uint8_t> LoadBINFRM( const char * name );

    // The entry from the sound handles, the expansion first unless `skipExpansion`.
    std::vector<uint8_t> ReadMusicChunk( const std::string & name, bool skipExpansion );

    // The start-up guard: the program's main function holds one while it runs. Without a base
    // archive the constructor shows the no-data picture, waits for a key press, a left click, a quit
    // request or an end signal (end_signals.h) and throws std::logic_error "No data files found.".
    // The destructor lets the sound worker finish its task and then empties the sound caches.
    class AGGInitializer
    {
    public:
        AGGInitializer();
        AGGInitializer( const AGGInitializer & ) = delete;
        AGGInitializer & operator=( const AGGInitializer & ) = delete;
        ~AGGInitializer();
    };
} // namespace AGG
