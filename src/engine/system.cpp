/*
 * Implements the system layer with POSIX calls, and SDL for one fallback folder. File tests and
 * listings share one path: GetCaseInsensitivePath() walks the given path folder by folder to find
 * the names as stored, and isAccessible() then checks the resolved entry's kind and permission.
 * The list classes feed listFiles() with a name test each and append what it finds. Directory
 * handles are owned by a smart pointer, so the early returns close them too.
 */
#include "system.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>

namespace {
    // unique_ptr calls its deleter for non-null pointers only, so a failed opendir() never reaches
    // closedir().
    struct DirCloser
    {
        void operator()( DIR * dir ) const { closedir( dir ); }
    };

    using Directory = std::unique_ptr<DIR, DirCloser>;

    Directory openDirectory( const std::string & path )
    {
        return Directory( opendir( path.c_str() ) );
    }

    // A variable that is set but empty would place the user's folders at the file-system root,
    // so it counts as unset.
    const char * getEnvironment( const char * name )
    {
        const char * value = std::getenv( name );
        return ( value != nullptr && *value != '\0' ) ? value : nullptr;
    }

    // The first usable variable wins: HOME=/home/u and the name "game" give "/home/u/.game". The
    // dot is added under HOME only. An empty result means no location was found, so callers must
    // test for it before joining paths.
    std::string getUserDirectory( const std::string & name )
    {
        if ( const char * home = getEnvironment( "HOME" ); home != nullptr ) {
            return std::string( home ) + "/." + name;
        }
        if ( const char * appData = getEnvironment( "APPDATA" ); appData != nullptr ) {
            return std::string( appData ) + "/" + name;
        }

        // SDL builds its preference path from XDG_DATA_HOME, or else from HOME, which is unusable
        // here; it also creates the folder, so it is asked only when the result cannot land at the root.
        if ( getEnvironment( "XDG_DATA_HOME" ) == nullptr ) {
            return {};
        }
        char * path = SDL_GetPrefPath( "", name.c_str() );
        if ( path == nullptr ) {
            return {};
        }
        // SDL allocated the text, so it is copied and then released with SDL_free(). Unlike the
        // other two results, this one ends with a separator.
        std::string result( path );
        SDL_free( path );
        return result;
    }

    // Cuts a path at its slashes and drops empty pieces, so "a//b/" and "/a/b" both give "a", "b".
    // Whether the path was absolute is lost here; the caller has to look at the first character
    // itself.
    std::vector<std::string> splitPath( const std::string & path )
    {
        std::vector<std::string> pieces;
        size_t start = 0;
        while ( start < path.size() ) {
            const size_t end = path.find( '/', start );
            const size_t length = ( end == std::string::npos ? path.size() : end ) - start;
            if ( length > 0 ) {
                pieces.push_back( path.substr( start, length ) );
            }
            if ( end == std::string::npos ) {
                break;
            }
            start = end + 1;
        }

        if ( pieces.empty() && !path.empty() ) {
            pieces.push_back( path );
        }
        return pieces;
    }

    bool endsWith( const std::string & name, const std::string & suffix, const bool sensitive )
    {
        if ( name.size() < suffix.size() ) {
            return false;
        }
        // The size check above keeps this offset from wrapping below zero. For "map.MP2" and
        // ".mp2" it is 7 - 4 = 3, so ".MP2" is compared, which passes only when case is ignored.
        const char * tail = name.c_str() + ( name.size() - suffix.size() );
        return sensitive ? suffix.compare( tail ) == 0 : strcasecmp( tail, suffix.c_str() ) == 0;
    }

    bool sameName( const std::string & name, const std::string & other, const bool sensitive )
    {
        if ( name.size() != other.size() ) {
            return false;
        }
        return sensitive ? name == other : strcasecmp( name.c_str(), other.c_str() ) == 0;
    }

    // Whether the exact path is an entry of the kind (S_IFREG or S_IFDIR) that the owner may read, or that this
    // process may write.
    bool isAccessible( const std::string & exactPath, const mode_t kind, const bool writable )
    {
        struct stat status
        {};
        // stat() follows symbolic links, so a link counts as the kind of entry it points to.
        if ( stat( exactPath.c_str(), &status ) != 0 || ( status.st_mode & S_IFMT ) != kind ) {
            return false;
        }
        return writable ? access( exactPath.c_str(), W_OK ) == 0 : ( status.st_mode & S_IRUSR ) != 0;
    }

    // Appends the full paths of the regular, owner-readable files of `directory` whose names pass `accept`.
    template <typename Accept>
    void listFiles( std::list<std::string> & result, const std::string & directory, Accept accept )
    {
        std::string resolved;
        if ( !System::GetCaseInsensitivePath( directory, resolved ) ) {
            return;
        }

        // A folder that cannot be resolved or opened adds nothing and reports no error; entries
        // already in the list stay.
        const Directory dir = openDirectory( resolved );
        if ( !dir ) {
            return;
        }

        // The names come from the folder as stored, so each path is tested as it stands: resolving it again would
        // read the whole folder once per file.
        while ( const dirent * entry = readdir( dir.get() ) ) {
            // Copied because the entry's storage may be reused by the next readdir().
            const std::string name( entry->d_name );
            if ( !accept( name ) ) {
                continue;
            }
            std::string fullPath = System::ConcatePath( resolved, name );
            // Also drops "." and "..", which are directories. Paths are added in the order
            // readdir() gives, which is not sorted.
            if ( isAccessible( fullPath, S_IFREG, false ) ) {
                result.push_back( std::move( fullPath ) );
            }
        }
    }
} // namespace

std::string System::ConcatePath( const std::string & a, const std::string & b )
{
    return a + "/" + b;
}

// "data/maps/x" gives "data/maps", and a bare "x" gives ".".
std::string System::GetDirname( const std::string & path )
{
    if ( path.empty() ) {
        return path;
    }

    const size_t position = path.rfind( '/' );
    if ( position == std::string::npos ) {
        return ".";
    }
    if ( position == 0 ) {
        return "./";
    }
    if ( position == path.size() - 1 ) {
        // Each call strips one trailing slash, so "data/maps/" is handled as "data/maps" and gives
        // "data".
        return GetDirname( path.substr( 0, path.size() - 1 ) );
    }
    return path.substr( 0, position );
}

std::string System::GetBasename( const std::string & path )
{
    if ( path.empty() ) {
        return path;
    }

    const size_t position = path.rfind( '/' );
    if ( position == std::string::npos || position == 0 ) {
        return path;
    }
    if ( position == path.size() - 1 ) {
        // A trailing slash is stripped before the search is repeated: "data/maps/" gives "maps".
        return GetBasename( path.substr( 0, path.size() - 1 ) );
    }
    return path.substr( position + 1 );
}

std::string System::GetConfigDirectory( const std::string & name )
{
    return getUserDirectory( name );
}

// The same folder as GetConfigDirectory(), so configuration and data files share one namespace.
std::string System::GetDataDirectory( const std::string & name )
{
    return getUserDirectory( name );
}

std::list<std::string> System::GetOSSpecificDirectories()
{
    return {};
}

// Returns 0 on success and -1 on failure, which includes a folder that already exists. Missing
// parents are not created, and access is granted to the owner at most.
int System::MakeDirectory( const std::string & path )
{
    return mkdir( path.c_str(), S_IRWXU );
}

int System::Unlink( const std::string & path )
{
    return unlink( path.c_str() );
}

std::string System::FileNameToUTF8( const std::string & name )
{
    return name;
}

bool System::isEmbededDevice()
{
    return false;
}

// Called repeatedly, it returns one option letter at a time and -1 at the end. The position
// between calls lives in the C library's globals, so one scan must finish before another starts.
int System::GetCommandOptions( const int argc, char * const argv[], const char * optionString )
{
    return getopt( argc, argv, optionString );
}

// Meaningful only right after GetCommandOptions() returned an option that takes an argument. The
// text belongs to the argument vector and must not be freed.
char * System::GetOptionsArgument()
{
    return optarg;
}

tm System::GetTM( const time_t time )
{
    // localtime_r() fills this local structure, so the result does not depend on the C library's
    // shared buffer.
    tm result{};
    localtime_r( &time, &result );
    return result;
}

// Replaces each component by the first stored entry that equals it apart from letter case:
// "DATA/Maps" may become "./data/maps". On failure `corrected` holds only the part reached, so it
// is usable only after true. It is cleared before `path` is read, so the two must not be the same
// string.
bool System::GetCaseInsensitivePath( const std::string & path, std::string & corrected )
{
    corrected.clear();
    if ( path.empty() ) {
        return false;
    }

    const bool absolute = path.front() == '/';
    if ( !absolute ) {
        corrected = ".";
    }

    // The walk starts at the root or the working directory, matching the prefix put in
    // `corrected`.
    Directory dir = openDirectory( absolute ? "/" : "." );
    if ( !dir ) {
        return false;
    }

    const std::vector<std::string> pieces = splitPath( path );
    for ( size_t i = 0; i < pieces.size(); ++i ) {
        const std::string & piece = pieces[i];
        corrected += '/';

        const dirent * match = nullptr;
        // With two entries that differ only in case, the one readdir() returns first wins, even if
        // the other matches exactly.
        while ( const dirent * entry = readdir( dir.get() ) ) {
            if ( strcasecmp( entry->d_name, piece.c_str() ) == 0 ) {
                match = entry;
                break;
            }
        }
        if ( match == nullptr ) {
            corrected += piece;
            return false;
        }

        // The name must be copied before the reset, because `match` points into storage owned by
        // the open directory. Closing first also keeps just one directory open during the walk.
        corrected += match->d_name;
        dir.reset();

        // The last component need not be a directory.
        if ( i + 1 == pieces.size() ) {
            return true;
        }

        dir = openDirectory( corrected );
        // Reached when a component in the middle is a plain file or a folder that may not be read.
        if ( !dir ) {
            return false;
        }
    }
    return true;
}

bool System::IsFile( const std::string & path, const bool writable )
{
    std::string resolved;
    // Resolution comes first because isAccessible() takes the path literally. When `writable` is
    // set, only write access is tested, not the read bit.
    return !path.empty() && GetCaseInsensitivePath( path, resolved ) && isAccessible( resolved, S_IFREG, writable );
}

bool System::IsDirectory( const std::string & path, const bool writable )
{
    std::string resolved;
    return !path.empty() && GetCaseInsensitivePath( path, resolved ) && isAccessible( resolved, S_IFDIR, writable );
}

void ListFiles::Append( const ListFiles & other )
{
    insert( end(), other.begin(), other.end() );
}

// Appends to the list without clearing it. An empty filter accepts every name; otherwise the
// filter is a plain suffix such as ".mp2", not a wildcard.
void ListFiles::ReadDir( const std::string & directory, const std::string & filter, const bool sensitive )
{
    listFiles( *this, directory,
               [&filter, sensitive]( const std::string & name ) { return filter.empty() || endsWith( name, filter, sensitive ); } );
}

// Compares whole names. Ignoring case, it can add several files, one for each stored spelling.
void ListFiles::FindFileInDir( const std::string & directory, const std::string & name, const bool sensitive )
{
    listFiles( *this, directory, [&name, sensitive]( const std::string & entry ) { return sameName( entry, name, sensitive ); } );
}

// Also true for a folder that is missing or unreadable, and for one holding only subfolders, since
// ReadDir() lists regular files alone.
bool ListFiles::IsEmpty( const std::string & directory, const std::string & filter, const bool sensitive )
{
    ListFiles files;
    files.ReadDir( directory, filter, sensitive );
    return files.empty();
}

void ListDirs::Append( const std::list<std::string> & dirs )
{
    insert( end(), dirs.begin(), dirs.end() );
}
