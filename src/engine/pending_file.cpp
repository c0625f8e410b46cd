#include "pending_file.h"

#include <cerrno>
#include <random>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
    constexpr int maxAttempts = 100;

    // Six letters or digits, as mkstemp uses: guessing them is what an attacker or a second writer would have to do.
    std::string randomSuffix()
    {
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        std::random_device source;
        std::uniform_int_distribution<size_t> pick( 0, sizeof( letters ) - 2 );
        std::string suffix( 6, 'X' );
        for ( char & letter : suffix ) {
            letter = letters[pick( source )];
        }
        return suffix;
    }

    // Creates the temporary file exclusively: an existing file of that name, or a link placed there, is never opened.
    int createExclusive( const std::string & target, std::string & path )
    {
        // A replaced file passes on its permission bits; these are asked for at creation already so that the file is
        // never more open than the one it replaces, and set exactly afterwards because the umask may have taken some.
        struct stat status
        {};
        const bool replacing = ::stat( target.c_str(), &status ) == 0 && S_ISREG( status.st_mode );
        const mode_t mode = replacing ? ( status.st_mode & ( S_IRWXU | S_IRWXG | S_IRWXO ) ) : 0666;

        for ( int attempt = 0; attempt < maxAttempts; ++attempt ) {
            path = target + "." + randomSuffix() + ".tmp";
            const int fd = ::open( path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode );
            if ( fd >= 0 ) {
                if ( replacing ) {
                    // A file system without permission bits keeps the mode it gives; the contents still count.
                    ::fchmod( fd, mode );
                }
                return fd;
            }
            if ( errno != EEXIST ) {
                break;
            }
        }
        path.clear();
        return -1;
    }

    // The rename is on the disk only once its folder is; a failure here leaves a complete file, old or new, so it is
    // not reported.
    void syncFolder( const std::string & path )
    {
        const size_t slash = path.rfind( '/' );
        const std::string folder = ( slash == std::string::npos ) ? "." : ( slash == 0 ) ? "/" : path.substr( 0, slash );
        const int fd = ::open( folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC );
        if ( fd >= 0 ) {
            ::fsync( fd );
            ::close( fd );
        }
    }
} // namespace

namespace norvane {
    PendingFile::PendingFile( std::string target ) : _target( std::move( target ) )
    {
        const int fd = createExclusive( _target, _path );
        if ( fd < 0 ) {
            return;
        }
        _stream = ::fdopen( fd, "wb" );
        if ( _stream == nullptr ) {
            const int error = errno;
            ::close( fd );
            discard();
            errno = error;
        }
    }

    PendingFile::~PendingFile()
    {
        if ( !_committed ) {
            discard();
        }
    }

    bool PendingFile::write( const void * data, const size_t size )
    {
        if ( _stream == nullptr || _failed ) {
            return false;
        }
        if ( size > 0 && std::fwrite( data, 1, size, _stream ) != size ) {
            _failed = true;
        }
        return !_failed;
    }

    bool PendingFile::commit()
    {
        if ( _stream == nullptr ) {
            return false;
        }

        bool ok = !_failed && std::fflush( _stream ) == 0 && std::ferror( _stream ) == 0;
        // The contents must be on the disk before the name is: a crash in between leaves the old file.
        // A file system that cannot sync at all says so with EINVAL; there is nothing more to wait for.
        ok = ok && ( ::fsync( ::fileno( _stream ) ) == 0 || errno == EINVAL );
        int error = errno;
        std::FILE * stream = std::exchange( _stream, nullptr );
        if ( std::fclose( stream ) != 0 && ok ) {
            ok = false;
            error = errno;
        }
        if ( ok && ::rename( _path.c_str(), _target.c_str() ) != 0 ) {
            ok = false;
            error = errno;
        }
        if ( !ok ) {
            discard();
            errno = error;
            return false;
        }

        _committed = true;
        syncFolder( _target );
        return true;
    }

    void PendingFile::discard()
    {
        const int error = errno;
        if ( _stream != nullptr ) {
            std::fclose( _stream );
            _stream = nullptr;
        }
        if ( !_path.empty() ) {
            ::unlink( _path.c_str() );
            _path.clear();
        }
        errno = error;
    }
} // namespace norvane
