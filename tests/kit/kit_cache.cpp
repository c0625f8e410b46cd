/*
 * Finds a folder that belongs to the running build, then serves lists and whole folders from it,
 * making what is missing. The folder's name is built from file identities, so nothing inside needs
 * a check of age. Both kinds of lookup go the same way: look without a lock, take the lock, look
 * again, make, rename into place. An empty path is the sign, passed up through the helpers, that
 * nothing can be kept; a list is then made in memory, while a folder request gives an empty
 * string.
 */
#include "kit_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kit_files.h"

#ifndef NORVANE_KIT_CACHE_LIBRARIES
#define NORVANE_KIT_CACHE_LIBRARIES ""
#endif

namespace {
    // Opens every list file; a file that starts otherwise is refused by readList and so made
    // again.
    constexpr char cacheMagic[4] = { 'N', 'K', 'C', '1' };

    // Identity of a file as one build wrote it: a rebuilt file gets a new inode or time of change.
    bool fileKey( const std::string & path, std::string & key, struct timespec & changed )
    {
        struct stat status
        {};
        if ( ::stat( path.c_str(), &status ) != 0 ) {
            return false;
        }
        key = std::to_string( status.st_ino ) + "-" + std::to_string( status.st_size ) + "-" +
              std::to_string( static_cast<int64_t>( status.st_mtim.tv_sec ) ) + "." + std::to_string( static_cast<int64_t>( status.st_mtim.tv_nsec ) );
        changed = status.st_mtim;
        return true;
    }

    // Strict: equal times are not earlier, so a library changed at the very moment of the program
    // still counts as linked into it.
    bool earlier( const struct timespec & left, const struct timespec & right )
    {
        return left.tv_sec < right.tv_sec || ( left.tv_sec == right.tv_sec && left.tv_nsec < right.tv_nsec );
    }

    // The key of `libraries` (paths separated by ':'); empty unless every one exists and none changed after the
    // program did.
    std::string librariesKey( const std::string & libraries, const struct timespec & programChanged )
    {
        std::string key;
        size_t from = 0;
        // For "a:b" the parts are 0 to 1 and 2 to 3, then `from` is 4 and the loop ends. Because
        // of `<=`, an empty list or a trailing ':' yields an empty path, which stat refuses, so
        // the whole key comes out empty.
        while ( from <= libraries.size() ) {
            const size_t end = std::min( libraries.find( ':', from ), libraries.size() );
            std::string part;
            struct timespec changed
            {};
            if ( !fileKey( libraries.substr( from, end - from ), part, changed ) || earlier( programChanged, changed ) ) {
                return {};
            }
            key += ( key.empty() ? "" : "_" ) + part;
            from = end + 1;
        }
        return key;
    }

    // `own` made and every other folder of `parent` removed: those of earlier builds are never read again.
    bool claimFolder( const std::filesystem::path & parent, const std::filesystem::path & own )
    {
        std::error_code error;
        // Only the process that finds the folder missing goes on to clean up; later ones return
        // here and leave the neighbours alone.
        if ( std::filesystem::is_directory( own, error ) ) {
            return true;
        }
        std::filesystem::create_directories( own, error );
        if ( error ) {
            return false;
        }
        // A folder that cannot be listed or removed does not matter to the result, since `own`
        // exists by now.
        for ( const auto & older : std::filesystem::directory_iterator( parent, error ) ) {
            if ( older.path() != own ) {
                std::error_code ignored;
                std::filesystem::remove_all( older.path(), ignored );
            }
        }
        return true;
    }

    // The folder of this build's lists, made on first use; empty when there is none.
    std::string programFolder()
    {
#ifdef NORVANE_KIT_CACHE_DIR
        // Worked out once per process, as the static keeps the answer, an empty one too. The link
        // /proc/self/exe names the program that is running, whatever its working directory or
        // arguments.
        static const std::string folder = []() {
            std::error_code error;
            const std::filesystem::path program = std::filesystem::read_symlink( "/proc/self/exe", error );
            return error ? std::string() : kit::cacheFolderOf( NORVANE_KIT_CACHE_DIR, program.string(), NORVANE_KIT_CACHE_LIBRARIES );
        }();
        return folder;
#else
        return {};
#endif
    }

    void putU32( std::vector<uint8_t> & out, const uint32_t value )
    {
        for ( int shift = 0; shift < 32; shift += 8 ) {
            out.push_back( static_cast<uint8_t>( value >> shift ) );
        }
    }

    bool takeU32( const std::vector<uint8_t> & in, size_t & at, uint32_t & value )
    {
        // Needs `at` to be no greater than the size, or the unsigned subtraction would wrap.
        // readList keeps to this by checking each length against the bytes left before it moves
        // on.
        if ( in.size() - at < 4 ) {
            return false;
        }
        value = 0;
        for ( int shift = 0; shift < 32; shift += 8 ) {
            value |= static_cast<uint32_t>( in[at++] ) << shift;
        }
        return true;
    }

    // Layout: the magic, the number of entries, then for each entry the name's size, the name, the
    // data's size and the data, with sizes as four bytes, low byte first. One entry named "A" with
    // 3 bytes of data takes 4 + 4 + 8 + 1 + 3 = 20 bytes. The offset and size fields are not
    // written, which is why keepable refuses entries that use them.
    std::vector<uint8_t> listBytes( const std::vector<kit::AggEntry> & entries )
    {
        size_t total = sizeof( cacheMagic ) + 4;
        for ( const kit::AggEntry & entry : entries ) {
            total += 8 + entry.name.size() + entry.data.size();
        }
        std::vector<uint8_t> out( cacheMagic, cacheMagic + sizeof( cacheMagic ) );
        out.reserve( total );
        putU32( out, static_cast<uint32_t>( entries.size() ) );
        for ( const kit::AggEntry & entry : entries ) {
            putU32( out, static_cast<uint32_t>( entry.name.size() ) );
            out.insert( out.end(), entry.name.begin(), entry.name.end() );
            putU32( out, static_cast<uint32_t>( entry.data.size() ) );
            out.insert( out.end(), entry.data.begin(), entry.data.end() );
        }
        return out;
    }

    // False unless the whole file reads back, to its last byte.
    bool readList( const std::string & path, std::vector<kit::AggEntry> & entries )
    {
        const std::vector<uint8_t> in = kit::readFile( path );
        if ( in.size() < sizeof( cacheMagic ) || std::memcmp( in.data(), cacheMagic, sizeof( cacheMagic ) ) != 0 ) {
            return false;
        }
        size_t at = sizeof( cacheMagic );
        uint32_t count = 0;
        if ( !takeU32( in, at, count ) ) {
            return false;
        }
        // Collected aside, so `entries` stays as it was when a later part fails. The count is not
        // used to reserve memory: a damaged one fails at the first entry that is not there.
        std::vector<kit::AggEntry> read;
        for ( uint32_t i = 0; i < count; ++i ) {
            uint32_t nameSize = 0;
            if ( !takeU32( in, at, nameSize ) || in.size() - at < nameSize ) {
                return false;
            }
            kit::AggEntry entry;
            entry.name.assign( in.begin() + static_cast<std::ptrdiff_t>( at ), in.begin() + static_cast<std::ptrdiff_t>( at + nameSize ) );
            at += nameSize;
            uint32_t dataSize = 0;
            if ( !takeU32( in, at, dataSize ) || in.size() - at < dataSize ) {
                return false;
            }
            entry.data.assign( in.begin() + static_cast<std::ptrdiff_t>( at ), in.begin() + static_cast<std::ptrdiff_t>( at + dataSize ) );
            at += dataSize;
            read.push_back( std::move( entry ) );
        }
        if ( at != in.size() ) {
            return false;
        }
        entries = std::move( read );
        return true;
    }

    bool writeList( const std::string & path, const std::vector<kit::AggEntry> & entries )
    {
        // The process id keeps two writers apart, and the same folder keeps the rename within one
        // file system, where it replaces the target in one step.
        const std::string temporary = path + ".tmp" + std::to_string( ::getpid() );
        const std::vector<uint8_t> bytes = listBytes( entries );
        {
            std::ofstream file( temporary, std::ios::binary | std::ios::trunc );
            file.write( reinterpret_cast<const char *>( bytes.data() ), static_cast<std::streamsize>( bytes.size() ) );
            // The stream remembers a failed open or write, so this one test covers all three
            // steps. The block around it closes the file before the rename.
            if ( !file.flush() ) {
                std::remove( temporary.c_str() );
                return false;
            }
        }
        if ( std::rename( temporary.c_str(), path.c_str() ) != 0 ) {
            std::remove( temporary.c_str() );
            return false;
        }
        return true;
    }

    // With no '/' and no '.', a name cannot point outside the folder, nor look like the ".list",
    // ".lock" and ".tmp" names made from it.
    bool validName( const std::string & name )
    {
        if ( name.empty() ) {
            return false;
        }
        for ( const char letter : name ) {
            const bool plain = ( letter >= 'a' && letter <= 'z' ) || ( letter >= 'A' && letter <= 'Z' ) ||
                               ( letter >= '0' && letter <= '9' ) || letter == '-' || letter == '_';
            if ( !plain ) {
                return false;
            }
        }
        return true;
    }

    // Where `name` is kept, without an extension; empty where nothing is kept.
    std::string cachedPath( const std::string & name )
    {
        const std::string folder = programFolder();
        if ( folder.empty() || !validName( name ) ) {
            return {};
        }
        return folder + "/" + name;
    }

    // Sizes are stored in 32 bits, so longer names or data cannot be kept either.
    bool keepable( const std::vector<kit::AggEntry> & entries )
    {
        for ( const kit::AggEntry & entry : entries ) {
            if ( entry.offset || entry.size || entry.name.size() > UINT32_MAX || entry.data.size() > UINT32_MAX ) {
                return false;
            }
        }
        return true;
    }

    // Held for as long as the object lives; released by closing, also when the process ends.
    class FileLock
    {
    public:
        // Waits until no other holder is left. The lock file is created when missing and stays
        // afterwards. O_CLOEXEC stops a program started meanwhile from inheriting the descriptor,
        // which would hold the lock on.
        explicit FileLock( const std::string & path ) : _descriptor( ::open( path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644 ) )
        {
            if ( _descriptor >= 0 && ::flock( _descriptor, LOCK_EX ) != 0 ) {
                ::close( _descriptor );
                // Without a lock the object holds nothing and its user goes on all the same.
                _descriptor = -1;
            }
        }
        // A copy would close the same descriptor a second time.
        FileLock( const FileLock & ) = delete;
        FileLock & operator=( const FileLock & ) = delete;
        ~FileLock()
        {
            if ( _descriptor >= 0 ) {
                ::close( _descriptor );
            }
        }

    private:
        int _descriptor;
    };
} // namespace

namespace kit {
    std::string cacheFolderOf( const std::string & root, const std::string & program, const std::string & libraries )
    {
        std::string programKey;
        struct timespec programChanged
        {};
        if ( !fileKey( program, programKey, programChanged ) ) {
            return {};
        }
        const std::filesystem::path top( root );
        const std::string shared = librariesKey( libraries, programChanged );
        // An empty key means a library is missing or newer than the program, and then the
        // program's own folder is used. A shared folder that cannot be made gives an empty result,
        // not the other folder.
        if ( !shared.empty() ) {
            return claimFolder( top / "shared", top / "shared" / shared ) ? ( top / "shared" / shared ).string() : std::string();
        }
        const std::filesystem::path parent = top / std::filesystem::path( program ).filename();
        return claimFolder( parent, parent / programKey ) ? ( parent / programKey ).string() : std::string();
    }

    std::string cachedListPath( const std::string & name )
    {
        const std::string path = cachedPath( name );
        return path.empty() ? path : path + ".list";
    }

    // The lock lives until the return, so a waiting process gets it only after the list is in
    // place and finds it on its second look.
    std::vector<AggEntry> cachedEntries( const std::string & name, const std::function<std::vector<AggEntry>()> & make )
    {
        const std::string path = cachedListPath( name );
        if ( path.empty() ) {
            return make();
        }
        std::vector<AggEntry> entries;
        if ( readList( path, entries ) ) {
            return entries;
        }

        const FileLock lock( path + ".lock" );
        // Another process may have made it while this one waited.
        if ( readList( path, entries ) ) {
            return entries;
        }
        entries = make();
        if ( keepable( entries ) ) {
            // A failed write is ignored: the caller has the entries anyway, and the next process
            // makes them again.
            writeList( path, entries );
        }
        return entries;
    }

    std::string cachedFolder( const std::string & name, const std::function<bool( const std::string & folder )> & make )
    {
        const std::string path = cachedPath( name );
        if ( path.empty() ) {
            return {};
        }
        std::error_code error;
        // Being there is proof enough of being complete, as the folder gets this name only by the
        // rename below.
        if ( std::filesystem::is_directory( path, error ) ) {
            return path;
        }

        const FileLock lock( path + ".lock" );
        if ( std::filesystem::is_directory( path, error ) ) {
            return path;
        }
        const std::string temporary = path + ".tmp" + std::to_string( ::getpid() );
        // An earlier process with the same id may have left a half-filled folder behind.
        std::filesystem::remove_all( temporary, error );
        std::filesystem::create_directories( temporary, error );
        // The order matters: `make` runs only in a folder that exists, and the rename comes only
        // after it returned true. Any failure removes the temporary folder, so the next call
        // starts afresh.
        if ( error || !make( temporary ) || std::rename( temporary.c_str(), path.c_str() ) != 0 ) {
            std::filesystem::remove_all( temporary, error );
            return {};
        }
        return path;
    }
} // namespace kit
