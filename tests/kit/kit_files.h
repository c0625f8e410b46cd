// File helpers shared by the tests: a temporary folder that removes itself, and
// whole-file reads and writes of byte vectors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {
    // A fresh folder under the system's temporary directory, removed with all its
    // content when the object ends.
    class TempDir
    {
    public:
        TempDir();
        TempDir( const TempDir & ) = delete;
        TempDir & operator=( const TempDir & ) = delete;
        ~TempDir();

        const std::string & path() const { return _path; }
        std::string file( const std::string & name ) const { return _path + "/" + name; }

    private:
        std::string _path;
    };

    // Sets an environment variable for the lifetime of the object and puts the old
    // value back afterwards (unset stays unset).
    class ScopedEnv
    {
    public:
        ScopedEnv( std::string name, const char * value );
        ScopedEnv( const ScopedEnv & ) = delete;
        ScopedEnv & operator=( const ScopedEnv & ) = delete;
        ~ScopedEnv();

    private:
        std::string _name;
        std::string _old;
        bool _hadOld{ false };
    };

    // Points the temporary directory of a death test's child process into a folder
    // of this process. The child ends without unwinding its stack, so the folders its
    // fixtures made would outlive it; here they go with this object's folder.
    class ChildTempRoot
    {
    public:
        ChildTempRoot() : _env( "TMPDIR", _dir.path().c_str() ) {}
        ChildTempRoot( const ChildTempRoot & ) = delete;
        ChildTempRoot & operator=( const ChildTempRoot & ) = delete;

    private:
        TempDir _dir;
        ScopedEnv _env;
    };

    // Changes the working directory for the lifetime of the object.
    class ScopedWorkingDir
    {
    public:
        explicit ScopedWorkingDir( const std::string & path );
        ScopedWorkingDir( const ScopedWorkingDir & ) = delete;
        ScopedWorkingDir & operator=( const ScopedWorkingDir & ) = delete;
        ~ScopedWorkingDir();

    private:
        std::string _old;
    };

    // Lowers the largest file this process may write, as a full disk would: the
    // write that crosses the limit fails instead of raising SIGXFSZ.
    class FileSizeLimit
    {
    public:
        explicit FileSizeLimit( uint64_t bytes );
        FileSizeLimit( const FileSizeLimit & ) = delete;
        FileSizeLimit & operator=( const FileSizeLimit & ) = delete;
        ~FileSizeLimit();

    private:
        uint64_t _oldSoft{ 0 };
        void ( *_oldHandler )( int ){ nullptr };
    };

    // Makes file permissions bind the calling thread for the lifetime of the object,
    // even when it runs as the superuser (whose override of them is switched off in
    // its effective capabilities and switched back on afterwards).
    class ScopedPermissionChecks
    {
    public:
        ScopedPermissionChecks();
        ScopedPermissionChecks( const ScopedPermissionChecks & ) = delete;
        ScopedPermissionChecks & operator=( const ScopedPermissionChecks & ) = delete;
        ~ScopedPermissionChecks();

    private:
        uint32_t _oldEffective{ 0 };
        bool _changed{ false };
    };

    bool writeFile( const std::string & path, const std::vector<uint8_t> & bytes );
    bool writeTextFile( const std::string & path, const std::string & text );
    std::vector<uint8_t> readFile( const std::string & path );
    bool makeDirs( const std::string & path );
    // The names of the entries of a folder, sorted.
    std::vector<std::string> listFolder( const std::string & path );

    std::vector<uint8_t> bytes( const std::string & text );

    // Whether `part` occurs in `text`: error logs are searched for one line.
    inline bool contains( const std::string & text, const std::string & part )
    {
        return text.find( part ) != std::string::npos;
    }
} // namespace kit
