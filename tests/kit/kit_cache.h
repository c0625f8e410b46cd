// Lists of archive entries that take seconds to make under the sanitizers (every
// sprite of the adventure map's sheets, coded one row at a time) are made once
// per build and read back by every later process of every program. CTest runs
// each test in a process of its own, so without this every test would code the
// same sheets again.
//
// The lists live in the build tree's "kit-cache" folder, keyed by the files of the
// libraries that make them (kit, game, engine: inode, size, time of change), which
// every program of one build shares: a rebuilt library makes the lists anew, so a
// list never outlives the code that made it. A program older than one of those
// files was left out of the last build; it keeps a folder of its own, named after
// it and keyed by its own file. Processes that start at once take turns on a
// lock: the first makes a list while the others wait for it, and a list is
// written to a temporary file and renamed into place, so no reader ever sees half
// of one. A list is only read, never changed, once it is in place; a file that
// does not read back whole is made again.
//
// Whole folders of files (the data set every screen test reads) are kept the same
// way, for tests that copy them.
//
// Where there is no such folder (a program built outside the build tree's
// settings) or it cannot be written, the list is made in memory as before.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit_agg.h"

namespace kit {
    // The folder under `root` where `program` keeps its lists, made if missing: the folder of `libraries` (paths
    // separated by ':') when the program was linked after each was last written, else a folder of the program's own
    // file. Other folders of the same kind under `root` are removed. Empty when the program does not exist or the
    // folder cannot be made.
    std::string cacheFolderOf( const std::string & root, const std::string & program, const std::string & libraries );

    // The list of `name` (a file name: letters, digits, '-' and '_'), made by `make` only when this build has not made
    // it yet. Entries that place their data elsewhere (offset, size) are never kept.
    std::vector<AggEntry> cachedEntries( const std::string & name, const std::function<std::vector<AggEntry>()> & make );

    // Where the list of `name` is kept; empty where lists are not kept.
    std::string cachedListPath( const std::string & name );

    // The folder of `name` (a file name as above), filled by `make` only when this build has not made it yet: `make`
    // writes into a fresh temporary folder, which is renamed into place only when it returns true, so a reader never
    // sees half of one. Readers must never change what it holds. Empty where folders are not kept or `make` failed.
    std::string cachedFolder( const std::string & name, const std::function<bool( const std::string & folder )> & make );
} // namespace kit
