// The one way the program replaces a file it writes (saved games, settings,
// high scores, resource containers, exported pictures): the new contents go to a
// temporary file created exclusively, under a name nobody else uses, in the
// target's own folder, and commit() renames it over the target only after every
// write, the flush, the sync and the close succeeded. Until then, and whenever a
// step fails, the target is left as it was and the temporary file is removed.
//
// The new file keeps the permission bits of the file it replaces; a file that did
// not exist gets the usual mode (readable and writable by all, less the umask).
// Two writers of one target never share a temporary file: the last commit wins.
//
// One object per save, used by one thread; errno tells why a step failed.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace norvane {
    class PendingFile
    {
    public:
        explicit PendingFile( std::string target );
        PendingFile( const PendingFile & ) = delete;
        PendingFile & operator=( const PendingFile & ) = delete;
        ~PendingFile();

        // False when no temporary file could be created.
        bool isOpen() const { return _stream != nullptr; }

        // The temporary file, open for writing in binary mode; null when it could not be created or after commit().
        std::FILE * stream() const { return _stream; }

        // Empty when no temporary file could be created.
        const std::string & temporaryPath() const { return _path; }

        // Appends bytes; a failure makes commit() fail.
        bool write( const void * data, size_t size );

        // Flushes, syncs and closes the temporary file and renames it over the target. False, with the target
        // untouched and the temporary file removed, when any step (or an earlier write) failed.
        bool commit();

    private:
        void discard();

        std::string _target;
        std::string _path;
        std::FILE * _stream{ nullptr };
        bool _failed{ false };
        bool _committed{ false };
    };
} // namespace norvane
