/*
 * Reads and writes binary data through one stream interface, backed either by memory or by a stdio
 * file. The memory stream keeps a read and a write position in one array, which it owns or merely
 * views; the first write to a view copies it into an owned array. Strings travel as a 32-bit
 * length followed by their bytes, and lengths are compared with the remaining data before memory
 * is allocated for them. Overlong requests are recorded in the stream's fail flag. A writer to a
 * file should close it explicitly and check the result, since that is where flushing and syncing
 * can fail.
 */
#include "serialize.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include <unistd.h>

#include "logging.h"

namespace {
    // Grows by half, with a floor of 1024: 0, 1024, 1536, 2304. The check keeps the sum from
    // wrapping around.
    size_t nextCapacity( const size_t capacity )
    {
        if ( capacity > SIZE_MAX / 2 ) {
            throw std::bad_alloc();
        }
        return std::max<size_t>( capacity + capacity / 2, 1024 );
    }

    // The memory must come from the malloc family, because release() frees it and reallocate() may
    // pass it to realloc.
    uint8_t * allocateZeroed( const size_t size )
    {
        void * memory = std::calloc( size, 1 );
        if ( memory == nullptr ) {
            throw std::bad_alloc();
        }
        return static_cast<uint8_t *>( memory );
    }
} // namespace

StreamBase & StreamBase::operator<<( const std::string & text )
{
    put32( static_cast<uint32_t>( text.size() ) );
    putRaw( text.data(), text.size() );
    return *this;
}

StreamBase & StreamBase::operator>>( std::string & text )
{
    text.clear();
    const uint32_t length = get32();
    const size_t remaining = sizeg();
    // With length 10 and 6 bytes left, a shortfall within overrunAllowance gives the 6 bytes
    // followed by four zeros, and the fail flag. A larger shortfall gives an empty string and uses
    // up the rest.
    if ( length > remaining ) {
        setfail( true );
        // A length far beyond the data is damage, not a short tail: allocate nothing for it.
        if ( length - remaining > overrunAllowance ) {
            skip( remaining );
            return *this;
        }
    }
    if ( length == 0 ) {
        return *this;
    }

    const size_t available = std::min<size_t>( length, remaining );
    text.assign( length, '\0' );
    // A count of 0 must not reach getRaw, where it means everything that is left.
    if ( available > 0 ) {
        const std::vector<uint8_t> bytes = getRaw( available );
        std::copy( bytes.begin(), bytes.end(), text.begin() );
    }
    return *this;
}

uint32_t StreamBase::getSequenceCount()
{
    const uint32_t count = get32();
    // A sequence whose elements take at least one byte each cannot have more elements than bytes
    // left. A count of 500 with 80 bytes left is therefore refused, which keeps callers from
    // sizing containers by damaged data.
    if ( count > sizeg() ) {
        setfail( true );
        return 0;
    }
    return count;
}

StreamBuf::StreamBuf( const size_t size )
{
    // Size 0 allocates nothing; the pointers stay null until the first write makes grow()
    // allocate.
    if ( size > 0 ) {
        reallocate( std::max<size_t>( size, 1024 ) );
    }
}

StreamBuf::StreamBuf( const std::vector<uint8_t> & bytes ) : StreamBuf( bytes.data(), bytes.size() ) {}

StreamBuf::StreamBuf( const uint8_t * data, const size_t size )
{
    // The view is never written through: put8 copies it into an array of our own first.
    uint8_t * start = const_cast<uint8_t *>( data );
    _bufStart = _readPos = start;
    // Write position and end coincide, so all bytes are readable and there is no room to write.
    // The caller's memory must outlive the view.
    _writePos = _bufEnd = ( start == nullptr ) ? start : start + size;
    _flags = constBufBit;
}

// The base starts with fresh flags instead of the other's, because copyFrom() consults this
// object's own view flag before it sets the final ones.
StreamBuf::StreamBuf( const StreamBuf & other ) : StreamBase()
{
    copyFrom( other );
}

StreamBuf & StreamBuf::operator=( const StreamBuf & other )
{
    if ( this != &other ) {
        copyFrom( other );
    }
    return *this;
}

StreamBuf::StreamBuf( StreamBuf && other ) noexcept
    : StreamBase( other ), _bufStart( other._bufStart ), _readPos( other._readPos ), _writePos( other._writePos ), _bufEnd( other._bufEnd )
{
    // The source gives up the array and its view flag, so its destructor frees nothing and it can
    // be used again as an empty stream with the same byte order.
    other._bufStart = other._readPos = other._writePos = other._bufEnd = nullptr;
    other._flags &= bigEndianBit;
}

StreamBuf & StreamBuf::operator=( StreamBuf && other ) noexcept
{
    if ( this != &other ) {
        // Must run before the flags are replaced, as they tell whether the old array is ours to
        // free.
        release();
        _flags = other._flags;
        _bufStart = other._bufStart;
        _readPos = other._readPos;
        _writePos = other._writePos;
        _bufEnd = other._bufEnd;
        other._bufStart = other._readPos = other._writePos = other._bufEnd = nullptr;
        other._flags &= bigEndianBit;
    }
    return *this;
}

StreamBuf::~StreamBuf()
{
    release();
}

void StreamBuf::release()
{
    // A view's memory belongs to someone else. Freeing a null pointer does nothing, so an empty
    // stream needs no test.
    if ( !isconstbuf() ) {
        std::free( _bufStart );
    }
    _bufStart = _readPos = _writePos = _bufEnd = nullptr;
}

// All written bytes are copied at their own offsets, so that the copy's read and
// write positions keep pointing at the same bytes even when something was read.
void StreamBuf::copyFrom( const StreamBuf & other )
{
    const size_t written = other.tellp();
    const size_t readOffset = other.tellg();

    // An owned array that is large enough is reused. Otherwise the new one is allocated before the
    // old is released, so a failed allocation leaves this stream as it was.
    if ( isconstbuf() || capacity() < written ) {
        const size_t newCapacity = std::max<size_t>( written, 1024 );
        uint8_t * fresh = allocateZeroed( newCapacity );
        release();
        _bufStart = fresh;
        _bufEnd = fresh + newCapacity;
    }
    if ( written > 0 ) {
        std::memcpy( _bufStart, other._bufStart, written );
    }
    _readPos = _bufStart + readOffset;
    _writePos = _bufStart + written;
    // Only the byte order is taken over. The copy is owned even if the source was a view, and a
    // fail flag is not inherited; this comes after release(), which needed the old view flag.
    _flags = other._flags & bigEndianBit;
}

// The array is kept in malloc's memory so that growing an owned array is a
// realloc: a large one is then moved by the kernel instead of copied, and only
// its new part is touched (fresh pages cost a fault each).
void StreamBuf::reallocate( const size_t newCapacity )
{
    // Positions are saved as offsets because the array may move.
    const size_t readOffset = tellg();
    const size_t written = tellp();

    uint8_t * fresh = nullptr;
    if ( isconstbuf() || _bufStart == nullptr ) {
        fresh = allocateZeroed( newCapacity );
        if ( written > 0 ) {
            std::memcpy( fresh, _bufStart, written );
        }
    }
    else {
        // When realloc fails, the old array stays valid and the members still point to it, so the
        // exception leaves the stream intact.
        fresh = static_cast<uint8_t *>( std::realloc( _bufStart, newCapacity ) );
        if ( fresh == nullptr ) {
            throw std::bad_alloc();
        }
        // Everything past the written bytes reads as zero, as in a new array.
        std::memset( fresh + written, 0, newCapacity - written );
    }
    // From here on release() frees the array; the memory of a former view is left to its owner.
    setconstbuf( false );

    _bufStart = fresh;
    _readPos = fresh + readOffset;
    _writePos = fresh + written;
    _bufEnd = fresh + newCapacity;
}

// One reallocation to the capacity that `more` single-byte writes would end
// with: an owned buffer grows each time it is full, a view at its first write.
void StreamBuf::grow( const size_t more )
{
    const size_t written = tellp();
    if ( more > SIZE_MAX - written ) {
        throw std::bad_alloc();
    }
    const size_t needed = written + more;

    size_t newCapacity = capacity();
    // A view goes on regardless of its size, since its memory may not be written.
    if ( !isconstbuf() && newCapacity >= needed ) {
        return;
    }
    // With capacity 1024, 1000 bytes written and 1000 more to come, 2000 are needed: the capacity
    // passes 1536 and stops at 2304.
    do {
        newCapacity = nextCapacity( newCapacity );
    } while ( newCapacity < needed );

    reallocate( newCapacity );
}

void StreamBuf::seek( const size_t pos )
{
    // Positions beyond the written bytes stop at the write position, which keeps the read position
    // from ever passing it here.
    _readPos = _bufStart + std::min( pos, tellp() );
}

void StreamBuf::skip( const size_t n )
{
    _readPos += std::min( n, sizeg() );
}

std::string StreamBuf::toString( const size_t n )
{
    const size_t available = sizeg();
    if ( n > available ) {
        setfail( true );
    }
    // Zero asks for everything left. A field of 8 bytes holding "abc" and zeros returns "abc", but
    // the read position still moves by all 8 so that the next field is read from its start.
    const size_t taken = ( n == 0 ) ? available : std::min( n, available );
    if ( taken == 0 ) {
        return {};
    }

    const uint8_t * begin = _readPos;
    const uint8_t * textEnd = std::find( begin, begin + taken, 0 );
    std::string text( begin, textEnd );
    _readPos += taken;
    return text;
}

std::vector<uint8_t> StreamBuf::getRaw( size_t n )
{
    const size_t available = sizeg();
    if ( n == 0 ) {
        n = available;
        if ( n == 0 ) {
            return {};
        }
    }
    if ( n > available ) {
        setfail( true );
        // Asking for 10 bytes with 7 left returns ten, the last three zero, if the shortfall is
        // within the allowance. Beyond it the rest is consumed and the result is empty, so a
        // damaged length cannot cause a huge allocation.
        if ( n - available > overrunAllowance ) {
            _readPos = _writePos;
            return {};
        }
    }

    std::vector<uint8_t> bytes( n, 0 );
    const size_t copied = std::min( n, available );
    if ( copied > 0 ) {
        std::memcpy( bytes.data(), _readPos, copied );
        _readPos += copied;
    }
    return bytes;
}

void StreamBuf::putRaw( const char * data, const size_t n )
{
    if ( data == nullptr || n == 0 ) {
        return;
    }
    if ( !hasRoom( n ) ) {
        // Growing can move the array, so data must not point into this stream's own bytes.
        grow( n );
    }
    std::memcpy( _writePos, data, n );
    _writePos += n;
}

void StreamBuf::getShort( uint8_t * bytes, const size_t n )
{
    // Handles a read that crosses the end: a 4-byte request with AB CD left yields AB CD 00 00,
    // consumes everything and sets the fail flag.
    const size_t available = std::min( n, sizeg() );
    std::fill( bytes, bytes + n, 0 );
    if ( available > 0 ) {
        std::memcpy( bytes, _readPos, available );
    }
    _readPos = _writePos;
    setfail( true );
}

StreamFile::~StreamFile()
{
    // The result is lost here; after an explicit close() this call finds no file and does nothing.
    close();
}

bool StreamFile::open( const std::string & path, const std::string & mode )
{
    if ( _file != nullptr ) {
        close();
    }

    _file = std::fopen( path.c_str(), mode.c_str() );
    if ( _file == nullptr ) {
        ERROR_LOG( path << ": " << std::strerror( errno ) );
        return false;
    }
    // "rb" is read-only, while "r+b" counts as writable through its plus sign. Only writable files
    // are flushed and synced by close().
    _writable = mode.find_first_of( "wa+" ) != std::string::npos;
    _writeError = false;
    return true;
}

bool StreamFile::close()
{
    if ( _file == nullptr ) {
        return true;
    }

    // An earlier failed write must count even if the final flush succeeds.
    bool ok = !_writeError;
    if ( _writable ) {
        // The flush has to come first: fsync only covers data that has left the stdio buffer.
        if ( std::fflush( _file ) != 0 ) {
            ok = false;
        }
        // A save must be on the disk before it is renamed over the old file.
        // Special files (a pipe, /dev/null) cannot be synced and need not be.
        else if ( fsync( fileno( _file ) ) != 0 && errno != EINVAL && errno != EROFS ) {
            ok = false;
        }
    }
    // Runs even after a failure above, since the handle must be given back in either case.
    if ( std::fclose( _file ) != 0 ) {
        ok = false;
    }

    _file = nullptr;
    _writable = false;
    _writeError = false;
    if ( !ok ) {
        setfail( true );
    }
    return ok;
}

size_t StreamFile::size() const
{
    if ( _file == nullptr ) {
        return 0;
    }
    // The size is found by seeking to the end and back, so the reading position is the same
    // afterwards. Failures count as size 0.
    const long pos = std::ftell( _file );
    if ( pos < 0 || std::fseek( _file, 0, SEEK_END ) != 0 ) {
        return 0;
    }
    const long end = std::ftell( _file );
    std::fseek( _file, pos, SEEK_SET );
    return end < 0 ? 0 : static_cast<size_t>( end );
}

size_t StreamFile::tellg() const
{
    if ( _file == nullptr ) {
        return 0;
    }
    const long pos = std::ftell( _file );
    return pos < 0 ? 0 : static_cast<size_t>( pos );
}

size_t StreamFile::sizeg() const
{
    if ( _file == nullptr ) {
        return 0;
    }
    const size_t total = size();
    const size_t pos = tellg();
    // A position beyond the end gives 0 instead of wrapping to a huge unsigned number.
    return total > pos ? total - pos : 0;
}

void StreamFile::seek( const size_t pos )
{
    if ( _file != nullptr ) {
        // fseek takes a signed long, so the cap keeps a huge position from turning negative.
        // Unlike in the memory stream, the end of the file is no limit.
        std::fseek( _file, static_cast<long>( std::min<size_t>( pos, LONG_MAX ) ), SEEK_SET );
    }
}

void StreamFile::skip( const size_t n )
{
    if ( _file != nullptr ) {
        std::fseek( _file, static_cast<long>( std::min<size_t>( n, LONG_MAX ) ), SEEK_CUR );
    }
}

bool StreamFile::readExact( uint8_t * bytes, const size_t n )
{
    return _file != nullptr && std::fread( bytes, 1, n, _file ) == n;
}

void StreamFile::writeExact( const uint8_t * bytes, const size_t n )
{
    if ( _file == nullptr || n == 0 ) {
        return;
    }
    if ( std::fwrite( bytes, 1, n, _file ) != n ) {
        _writeError = true;
        setfail( true );
    }
}

uint32_t StreamFile::get8()
{
    uint8_t b = 0;
    // The fixed-size reads in this class give 0 when the file ends inside the value, not the bytes
    // that were there.
    return readExact( &b, 1 ) ? b : 0;
}

uint32_t StreamFile::getLE16()
{
    uint8_t b[2];
    // The value is assembled by shifts, so the host's byte order does not matter: bytes 34 12 give
    // 0x1234 here and 0x3412 in getBE16().
    return readExact( b, 2 ) ? ( b[0] | ( static_cast<uint32_t>( b[1] ) << 8 ) ) : 0;
}

uint32_t StreamFile::getBE16()
{
    uint8_t b[2];
    return readExact( b, 2 ) ? ( ( static_cast<uint32_t>( b[0] ) << 8 ) | b[1] ) : 0;
}

uint32_t StreamFile::getLE32()
{
    uint8_t b[4];
    if ( !readExact( b, 4 ) ) {
        return 0;
    }
    // The casts come before the shifts because a byte is promoted to signed int, where a top byte
    // of 0x80 or more would reach the sign bit.
    return b[0] | ( static_cast<uint32_t>( b[1] ) << 8 ) | ( static_cast<uint32_t>( b[2] ) << 16 ) |
           ( static_cast<uint32_t>( b[3] ) << 24 );
}

uint32_t StreamFile::getBE32()
{
    uint8_t b[4];
    if ( !readExact( b, 4 ) ) {
        return 0;
    }
    return ( static_cast<uint32_t>( b[0] ) << 24 ) | ( static_cast<uint32_t>( b[1] ) << 16 ) | ( static_cast<uint32_t>( b[2] ) << 8 ) |
           b[3];
}

void StreamFile::put8( const uint8_t value )
{
    writeExact( &value, 1 );
}

void StreamFile::putLE16( const uint16_t value )
{
    // 0x1234 is written as 34 12, the counterpart of getLE16().
    const uint8_t b[2] = { static_cast<uint8_t>( value ), static_cast<uint8_t>( value >> 8 ) };
    writeExact( b, 2 );
}

void StreamFile::putBE16( const uint16_t value )
{
    const uint8_t b[2] = { static_cast<uint8_t>( value >> 8 ), static_cast<uint8_t>( value ) };
    writeExact( b, 2 );
}

void StreamFile::putLE32( const uint32_t value )
{
    const uint8_t b[4] = { static_cast<uint8_t>( value ), static_cast<uint8_t>( value >> 8 ), static_cast<uint8_t>( value >> 16 ),
                           static_cast<uint8_t>( value >> 24 ) };
    writeExact( b, 4 );
}

void StreamFile::putBE32( const uint32_t value )
{
    const uint8_t b[4] = { static_cast<uint8_t>( value >> 24 ), static_cast<uint8_t>( value >> 16 ), static_cast<uint8_t>( value >> 8 ),
                           static_cast<uint8_t>( value ) };
    writeExact( b, 4 );
}

void StreamFile::putRaw( const char * data, const size_t n )
{
    if ( data != nullptr ) {
        writeExact( reinterpret_cast<const uint8_t *>( data ), n );
    }
}

std::vector<uint8_t> StreamFile::getRaw( size_t n )
{
    if ( _file == nullptr ) {
        return {};
    }
    const size_t available = sizeg();
    if ( n == 0 ) {
        n = available;
        if ( n == 0 ) {
            return {};
        }
    }
    // The request is checked against the file before anything is allocated.
    if ( n > available ) {
        // Stricter than the memory stream: any shortfall gives an empty result without zero
        // padding, and the rest of the file is skipped.
        setfail( true );
        skip( available );
        return {};
    }

    std::vector<uint8_t> bytes( n );
    if ( std::fread( bytes.data(), 1, n, _file ) != n ) {
        setfail( true );
        return {};
    }
    return bytes;
}

StreamBuf StreamFile::toStreamBuf( const size_t n )
{
    const std::vector<uint8_t> bytes = getRaw( n );
    StreamBuf buffer;
    // The bytes are copied in with putRaw because a StreamBuf built from the vector would only
    // view it, and the vector ends with this function.
    buffer.putRaw( reinterpret_cast<const char *>( bytes.data() ), bytes.size() );
    return buffer;
}

std::string StreamFile::toString( const size_t n )
{
    const std::vector<uint8_t> bytes = getRaw( n );
    // The text stops at the first zero byte, though all the requested bytes have been consumed.
    const auto end = std::find( bytes.begin(), bytes.end(), 0 );
    return std::string( bytes.begin(), end );
}
