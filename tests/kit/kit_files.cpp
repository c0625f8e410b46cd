/*
 * Gives tests scoped changes to process state and whole-file helpers. The scoped classes save the
 * old state in the constructor, change it, and put it back in the destructor, so nested objects
 * must end in reverse order. Environment, working folder and file size limit belong to the whole
 * process, whereas the capability change binds only the calling thread. The file helpers mostly
 * report failure by their result, but listFolder throws.
 */
#include "kit_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <csignal>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kit {
    TempDir::TempDir()
    {
        std::string pattern = ( std::filesystem::temp_directory_path() / "norvane-test-XXXXXX" ).string();
        // mkdtemp replaces the six X characters in place and creates the folder, so the pattern
        // holds the real path only after this call.
        if ( mkdtemp( pattern.data() ) == nullptr ) {
            throw std::runtime_error( "cannot create a temporary folder" );
        }
        _path = pattern;
    }

    TempDir::~TempDir()
    {
        std::error_code ignored;
        // Restore permissions first so that tests that made files unreadable still clean up.
        for ( const auto & entry : std::filesystem::recursive_directory_iterator( _path, ignored ) ) {
            std::filesystem::permissions( entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored );
        }
        std::filesystem::remove_all( _path, ignored );
    }

    ScopedEnv::ScopedEnv( std::string name, const char * value ) : _name( std::move( name ) )
    {
        // The old value is copied before the change, because setenv may invalidate the pointer
        // getenv returned. The flag tells a variable that was set but empty from one that was
        // unset.
        if ( const char * old = std::getenv( _name.c_str() ); old != nullptr ) {
            _old = old;
            _hadOld = true;
        }
        if ( value == nullptr ) {
            unsetenv( _name.c_str() );
        }
        else {
            setenv( _name.c_str(), value, 1 );
        }
    }

    ScopedEnv::~ScopedEnv()
    {
        if ( _hadOld ) {
            setenv( _name.c_str(), _old.c_str(), 1 );
        }
        else {
            unsetenv( _name.c_str() );
        }
    }

    ScopedWorkingDir::ScopedWorkingDir( const std::string & path ) : _old( std::filesystem::current_path().string() )
    {
        // Throws when the folder can't be entered; the working directory then stays as it was.
        std::filesystem::current_path( path );
    }

    ScopedWorkingDir::~ScopedWorkingDir()
    {
        std::error_code ignored;
        std::filesystem::current_path( _old, ignored );
    }

    FileSizeLimit::FileSizeLimit( const uint64_t bytes )
    {
        rlimit limit{};
        getrlimit( RLIMIT_FSIZE, &limit );
        _oldSoft = limit.rlim_cur;
        // The signal is ignored before the limit drops, so a write past it fails with EFBIG
        // instead of ending the process.
        _oldHandler = std::signal( SIGXFSZ, SIG_IGN );
        limit.rlim_cur = static_cast<rlim_t>( bytes );
        setrlimit( RLIMIT_FSIZE, &limit );
    }

    FileSizeLimit::~FileSizeLimit()
    {
        rlimit limit{};
        // Reads the limits afresh so that the hard limit goes back unchanged; only the soft one
        // was lowered. The handler returns last, once the low limit is gone.
        getrlimit( RLIMIT_FSIZE, &limit );
        limit.rlim_cur = static_cast<rlim_t>( _oldSoft );
        setrlimit( RLIMIT_FSIZE, &limit );
        std::signal( SIGXFSZ, _oldHandler );
    }

    namespace {
        // The two capabilities by which the superuser reads, writes and searches whatever the permission bits say.
        constexpr uint32_t permissionOverrides = ( 1u << CAP_DAC_OVERRIDE ) | ( 1u << CAP_DAC_READ_SEARCH );

        bool effectiveCapabilities( uint32_t & effective, const bool set )
        {
            // Pid 0 means the calling thread. Version 3 of the interface spreads the 64 capability
            // bits over two structures; both overrides, bits 1 and 2, lie in the first.
            __user_cap_header_struct header{ _LINUX_CAPABILITY_VERSION_3, 0 };
            __user_cap_data_struct data[2] = {};
            if ( syscall( SYS_capget, &header, data ) != 0 ) {
                return false;
            }
            if ( !set ) {
                effective = data[0].effective;
                return true;
            }
            // capset replaces the effective, permitted and inheritable sets together, so the
            // values just read are sent back with only the low effective word altered.
            data[0].effective = effective;
            return syscall( SYS_capset, &header, data ) == 0;
        }
    } // namespace

    ScopedPermissionChecks::ScopedPermissionChecks()
    {
        // Without either override there is nothing to switch off, and _changed stays false so that
        // the destructor does nothing.
        if ( !effectiveCapabilities( _oldEffective, false ) || ( _oldEffective & permissionOverrides ) == 0 ) {
            return;
        }
        // The mask is 6, so an effective set of 7 becomes 1. The permitted set keeps both bits,
        // which lets the destructor raise them again.
        uint32_t lowered = _oldEffective & ~permissionOverrides;
        _changed = effectiveCapabilities( lowered, true );
        if ( !_changed ) {
            throw std::runtime_error( "cannot switch the permission override off" );
        }
    }

    ScopedPermissionChecks::~ScopedPermissionChecks()
    {
        if ( _changed ) {
            effectiveCapabilities( _oldEffective, true );
        }
    }

    bool writeFile( const std::string & path, const std::vector<uint8_t> & bytes )
    {
        std::ofstream out( path, std::ios::binary | std::ios::trunc );
        out.write( reinterpret_cast<const char *>( bytes.data() ), static_cast<std::streamsize>( bytes.size() ) );
        return static_cast<bool>( out );
    }

    bool writeTextFile( const std::string & path, const std::string & text )
    {
        return writeFile( path, bytes( text ) );
    }

    std::vector<uint8_t> readFile( const std::string & path )
    {
        // In one read: a byte at a time through a stream iterator takes seconds for the larger archives under the
        // sanitizers.
        std::ifstream in( path, std::ios::binary | std::ios::ate );
        if ( !in ) {
            return {};
        }
        // Opening at the end makes the position the file's size. An empty file gives the same
        // empty result as one that can't be opened.
        const std::streamoff size = in.tellg();
        if ( size <= 0 ) {
            return {};
        }
        std::vector<uint8_t> bytes( static_cast<size_t>( size ) );
        in.seekg( 0 );
        if ( !in.read( reinterpret_cast<char *>( bytes.data() ), size ) ) {
            // On a short read the vector shrinks to the bytes that arrived, dropping the zero
            // filler.
            bytes.resize( static_cast<size_t>( in.gcount() ) );
        }
        return bytes;
    }

    bool makeDirs( const std::string & path )
    {
        std::error_code error;
        std::filesystem::create_directories( path, error );
        // Checks the error rather than the return value, which is false also when the folder
        // already exists.
        return !error;
    }

    std::vector<std::string> listFolder( const std::string & path )
    {
        std::vector<std::string> names;
        for ( const auto & entry : std::filesystem::directory_iterator( path ) ) {
            names.push_back( entry.path().filename().string() );
        }
        // Directory order is unspecified, so sorting makes the result comparable.
        std::sort( names.begin(), names.end() );
        return names;
    }

    std::vector<uint8_t> bytes( const std::string & text )
    {
        return { text.begin(), text.end() };
    }
} // namespace kit
