#include "tools.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <new>
#include <sstream>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "logging.h"
#include "pending_file.h"

namespace {
    constexpr size_t maxReadChunk = 4194304;

    bool isSpace( const char c )
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

    bool isDigit( const char c )
    {
        return c >= '0' && c <= '9';
    }

    bool isHexDigit( const char c )
    {
        return isDigit( c ) || ( c >= 'a' && c <= 'f' ) || ( c >= 'A' && c <= 'F' );
    }

    bool allOf( const std::string & text, const size_t from, bool ( *predicate )( char ) )
    {
        return std::all_of( text.begin() + static_cast<std::ptrdiff_t>( from ), text.end(), predicate );
    }

    // Stream extraction gives the nearest int limit for a value out of range, and 0 for no digits.
    int readInt( const std::string & text, const bool hexadecimal )
    {
        std::istringstream stream( text );
        int value = 0;
        if ( hexadecimal ) {
            stream >> std::hex;
        }
        stream >> value;
        return value;
    }

    // One step of an integer line walk towards the target coordinate.
    int64_t towards( const int64_t value, const int64_t target )
    {
        return target > value ? value + 1 : value - 1;
    }

    constexpr std::array<uint32_t, 256> makeCRC32Table()
    {
        std::array<uint32_t, 256> table{};
        for ( uint32_t i = 0; i < 256; ++i ) {
            uint32_t value = i;
            for ( int bit = 0; bit < 8; ++bit ) {
                value = ( value & 1 ) ? ( 0xEDB88320u ^ ( value >> 1 ) ) : ( value >> 1 );
            }
            table[i] = value;
        }
        return table;
    }

    constexpr std::array<uint32_t, 256> crc32Table = makeCRC32Table();

    // Closes a descriptor that is still open when a load gives up.
    class FileDescriptor
    {
    public:
        explicit FileDescriptor( const int fd ) : _fd( fd ) {}
        FileDescriptor( const FileDescriptor & ) = delete;
        FileDescriptor & operator=( const FileDescriptor & ) = delete;
        ~FileDescriptor()
        {
            if ( _fd >= 0 ) {
                ::close( _fd );
            }
        }

        int get() const { return _fd; }

    private:
        int _fd;
    };

    // Replaces every occurrence of the text as it was once, searching on after each inserted replacement: the way a
    // replacement that would re-form the pattern without end is applied.
    void replaceEachOnce( std::string & text, const std::string & what, const std::string & replacement )
    {
        size_t position = text.find( what );
        while ( position != std::string::npos ) {
            text.replace( position, what.size(), replacement );
            position = text.find( what, position + replacement.size() );
        }
    }

    // Replaces the first occurrence until none is left, so that an occurrence a replacement forms with the text around
    // it is replaced too. Nothing before the last occurrence (less the pattern's length) can match, so each search
    // resumes there. A replacement shorter than the pattern shrinks the text and one of the same length cannot bring a
    // text back (each step moves it the same way in byte order), so both end. A longer one may re-form the pattern
    // for ever (aab with ab -> bbaa): false once it did so more often than any ordinary text needs, the text then
    // being part-way replaced.
    bool replaceUntilGone( std::string & text, const std::string & what, const std::string & replacement )
    {
        const bool grows = replacement.size() > what.size();
        const size_t limit = 2 * text.size() + 64;
        size_t count = 0;

        size_t position = text.find( what );
        while ( position != std::string::npos ) {
            if ( grows && ++count > limit ) {
                return false;
            }
            text.replace( position, what.size(), replacement );
            const size_t resume = position >= what.size() - 1 ? position - ( what.size() - 1 ) : 0;
            position = text.find( what, resume );
        }
        return true;
    }
} // namespace

std::string StringTrim( std::string text )
{
    const auto first = std::find_if_not( text.begin(), text.end(), isSpace );
    const auto last = std::find_if_not( text.rbegin(), text.rend(), isSpace ).base();
    if ( first >= last ) {
        return {};
    }
    return std::string( first, last );
}

std::string StringLower( std::string text )
{
    for ( char & c : text ) {
        if ( c >= 'A' && c <= 'Z' ) {
            c = static_cast<char>( c - 'A' + 'a' );
        }
    }
    return text;
}

std::string GetStringShort( const int value )
{
    const int64_t magnitude = std::llabs( static_cast<int64_t>( value ) );
    if ( magnitude > 1000000 ) {
        return std::to_string( value / 1000000 ) + "M";
    }
    if ( magnitude > 1000 ) {
        return std::to_string( value / 1000 ) + "K";
    }
    return std::to_string( value );
}

uint32_t CountBits( uint32_t value )
{
    uint32_t count = 0;
    while ( value != 0 ) {
        value &= value - 1;
        ++count;
    }
    return count;
}

void StringReplace( std::string & text, const char * pattern, const std::string & replacement )
{
    if ( pattern == nullptr || *pattern == '\0' ) {
        return;
    }

    const std::string what( pattern );

    // A replacement holding the pattern would be found again forever.
    if ( replacement.find( what ) != std::string::npos ) {
        replaceEachOnce( text, what, replacement );
        return;
    }

    std::string replaced = text;
    if ( replaceUntilGone( replaced, what, replacement ) ) {
        text = std::move( replaced );
        return;
    }
    // The replacements kept re-forming the pattern: the text would grow without end.
    replaceEachOnce( text, what, replacement );
}

void StringReplace( std::string & text, const char * pattern, const int value )
{
    StringReplace( text, pattern, std::to_string( value ) );
}

std::string InsertString( const std::string & text, const size_t position, const char * insertion )
{
    std::string result( text );
    if ( insertion == nullptr ) {
        return result;
    }
    result.insert( std::min( position, result.size() ), insertion );
    return result;
}

int Sign( const int value )
{
    return ( value > 0 ) - ( value < 0 );
}

bool SaveMemToFile( const std::vector<uint8_t> & data, const std::string & path )
{
    // A failed save never leaves a truncated file where the old one was.
    norvane::PendingFile file( path );
    if ( !file.isOpen() ) {
        ERROR_LOG( "Unable to open file for writing: " << path << ": " << std::strerror( errno ) );
        return false;
    }
    if ( !file.write( data.data(), data.size() ) || !file.commit() ) {
        ERROR_LOG( "Unable to write file: " << path << ": " << std::strerror( errno ) );
        return false;
    }
    return true;
}

std::vector<uint8_t> LoadFileToMem( const std::string & path )
{
    // Opening without blocking keeps a pipe or a device from stalling the program before it is refused.
    FileDescriptor file( ::open( path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC ) );
    if ( file.get() < 0 ) {
        return {};
    }

    // Only a regular file has a size that can be trusted before reading.
    struct stat status
    {};
    if ( ::fstat( file.get(), &status ) != 0 || !S_ISREG( status.st_mode ) || status.st_size <= 0 ) {
        return {};
    }
    if ( static_cast<uint64_t>( status.st_size ) > std::numeric_limits<size_t>::max() / 2 ) {
        return {};
    }

    const size_t size = static_cast<size_t>( status.st_size );
    std::vector<uint8_t> data;
    try {
        data.resize( size );
    }
    catch ( const std::bad_alloc & ) {
        return {};
    }

    size_t offset = 0;
    while ( offset < size ) {
        const ssize_t count = ::read( file.get(), data.data() + offset, std::min( maxReadChunk, size - offset ) );
        if ( count < 0 && errno == EINTR ) {
            continue;
        }
        // A file that shrank or failed while being read is not returned in part.
        if ( count <= 0 ) {
            return {};
        }
        offset += static_cast<size_t>( count );
    }
    return data;
}

std::string GetHexString( const int value, const int width )
{
    std::ostringstream stream;
    stream << "0x" << std::setw( std::max( width, 0 ) ) << std::setfill( '0' ) << std::hex << static_cast<uint32_t>( value );
    return stream.str();
}

int GetInt( const std::string & text )
{
    if ( allOf( text, 0, isDigit ) ) {
        return readInt( text, false );
    }

    // A sign or a "0x" followed by a single digit is read as a number too.
    if ( text.size() > 1 && ( text[0] == '+' || text[0] == '-' ) && allOf( text, 1, isDigit ) ) {
        return readInt( text, false );
    }

    if ( text.size() > 2 && text[0] == '0' && ( text[1] == 'x' || text[1] == 'X' ) && allOf( text, 2, isHexDigit ) ) {
        return readInt( text.substr( 2 ), true );
    }

    const std::string word = StringLower( text );
    if ( word == "on" || word == "one" ) {
        return 1;
    }

    static constexpr std::array<const char *, 8> numbers{ "two", "three", "four", "five", "six", "seven", "eight", "nine" };
    for ( size_t i = 0; i < numbers.size(); ++i ) {
        if ( word == numbers[i] ) {
            return static_cast<int>( i ) + 2;
        }
    }
    return 0;
}

std::vector<std::string> StringSplit( const std::string & text, const std::string & separator )
{
    std::vector<std::string> result;
    if ( text.empty() ) {
        return result;
    }
    if ( separator.empty() ) {
        result.push_back( text );
        return result;
    }

    size_t position = 0;
    size_t found = text.find( separator, position );
    while ( found != std::string::npos ) {
        result.push_back( text.substr( position, found - position ) );
        position = found + separator.size();
        if ( position >= text.size() ) {
            return result;
        }
        found = text.find( separator, position );
    }
    result.push_back( text.substr( position ) );
    return result;
}

namespace norvane {
    double GetAngle( const Point & from, const Point & to )
    {
        // Integer differences: a level target must give +0 and not -0 to atan2.
        const int64_t dx = static_cast<int64_t>( to.x ) - from.x;
        const int64_t dy = static_cast<int64_t>( to.y ) - from.y;
        const double angle = std::atan2( static_cast<double>( -dy ), static_cast<double>( dx ) ) * 180.0 / 3.141592653589793;

        // A target on the left is aimed at like its mirror image on the right.
        if ( dx >= 0 ) {
            return angle;
        }
        return dy <= 0 ? 180.0 - angle : -angle - 180.0;
    }

    std::vector<Point> GetEuclideanLine( const Point & from, const Point & to, const uint32_t step )
    {
        const double dx = static_cast<double>( to.x ) - from.x;
        const double dy = static_cast<double>( to.y ) - from.y;
        const uint64_t length = static_cast<uint64_t>( std::hypot( std::fabs( dx ), std::fabs( dy ) ) );
        const uint64_t halfStep = step / 2;

        uint64_t count = 1;
        double stepX = dx;
        double stepY = dy;
        if ( step != 0 && length >= halfStep ) {
            count = ( length + halfStep ) / step;
            if ( count == 0 ) {
                return { from };
            }
            stepX = dx / static_cast<double>( count );
            stepY = dy / static_cast<double>( count );
        }

        std::vector<Point> points;
        points.reserve( count + 1 );
        for ( uint64_t i = 0; i <= count; ++i ) {
            const double offset = static_cast<double>( i );
            points.emplace_back( static_cast<int>( from.x + offset * stepX ), static_cast<int>( from.y + offset * stepY ) );
        }
        return points;
    }

    std::vector<Point> GetLinePoints( const Point & from, const Point & to, int step )
    {
        step = std::max( step, 1 );

        std::vector<Point> points;
        points.reserve( 10 );

        int64_t x = from.x;
        int64_t y = from.y;
        const int64_t dx = std::llabs( static_cast<int64_t>( to.x ) - from.x );
        const int64_t dy = std::llabs( static_cast<int64_t>( to.y ) - from.y );
        const int64_t count = std::max( dx, dy );
        int64_t error = count / 2;

        // After `count` moves the walk stands on the end point; every step-th position is kept.
        for ( int64_t i = 0; i < count; ++i ) {
            if ( dx > dy ) {
                error -= dy;
                x = towards( x, to.x );
                if ( error < 0 ) {
                    y = towards( y, to.y );
                    error += dx;
                }
            }
            else {
                error -= dx;
                y = towards( y, to.y );
                if ( error < 0 ) {
                    error += dy;
                    x = towards( x, to.x );
                }
            }

            if ( i % step == 0 ) {
                points.emplace_back( static_cast<int>( x ), static_cast<int>( y ) );
            }
        }

        // A flying object must land exactly on its target whatever the step.
        if ( points.empty() || points.back() != to ) {
            points.push_back( to );
        }
        return points;
    }

    std::vector<Point> GetArcPoints( const Point & from, const Point & to, const Point & apex, const int step )
    {
        const Point first( from.x + std::abs( apex.x - from.x ) / 2, from.y - 3 * std::abs( apex.y - from.y ) / 4 );
        const Point second( apex.x + std::abs( to.x - apex.x ) / 2, to.y - 3 * std::abs( to.y - apex.y ) / 4 );

        std::vector<Point> points = GetLinePoints( from, first, step );
        for ( const auto & [start, end] : { std::pair( first, apex ), std::pair( apex, second ), std::pair( second, to ) } ) {
            const std::vector<Point> part = GetLinePoints( start, end, step );
            points.insert( points.end(), part.begin(), part.end() );
        }
        return points;
    }

    int32_t GetRectIndex( const std::vector<Rect> & rects, const Point & point )
    {
        for ( size_t i = 0; i < rects.size(); ++i ) {
            if ( rects[i].contains( point ) ) {
                return static_cast<int32_t>( i );
            }
        }
        return -1;
    }

    std::pair<Rect, Point> Fixed4Blit( const Rect & area, const Rect & clip )
    {
        if ( area.width == 0 || area.height == 0 || area.x + area.width <= clip.x || area.y + area.height <= clip.y ||
             area.x >= clip.x + clip.width || area.y >= clip.y + clip.height ) {
            return {};
        }

        Rect part( 0, 0, area.width, area.height );
        Point position( area.x, area.y );

        // What is cut off on the left or at the top no longer counts towards the part's size.
        if ( area.x < clip.x ) {
            part.x = clip.x - area.x;
            part.width -= part.x;
            position.x = clip.x;
        }
        if ( area.y < clip.y ) {
            part.y = clip.y - area.y;
            part.height -= part.y;
            position.y = clip.y;
        }

        if ( clip.x + clip.width < position.x + part.width ) {
            part.width = clip.x + clip.width - position.x;
        }
        if ( clip.y + clip.height < position.y + part.height ) {
            part.height = clip.y + clip.height - position.y;
        }
        return { part, position };
    }

    Rect getBoundaryRect( const Rect & a, const Rect & b )
    {
        const int x = std::min( a.x, b.x );
        const int y = std::min( a.y, b.y );
        const int right = std::max( a.x + a.width, b.x + b.width );
        const int bottom = std::max( a.y + a.height, b.y + b.height );
        return { x, y, right - x, bottom - y };
    }

    uint32_t calculateCRC32( const uint8_t * data, const size_t length )
    {
        uint32_t crc = 0xFFFFFFFFu;
        for ( size_t i = 0; i < length; ++i ) {
            crc = crc32Table[( crc ^ data[i] ) & 0xFFu] ^ ( crc >> 8 );
        }
        return crc ^ 0xFFFFFFFFu;
    }
} // namespace norvane
