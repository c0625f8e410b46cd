/*
 * Finds and rewrites lines of a text file keyed by seed range, reading the file afresh at each
 * lookup so that no copy can go stale.
 */
#include "kit_range_digest.h"

#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

#include "kit_files.h"

bool kit::regenerating( const char * variable )
{
    const char * value = std::getenv( variable );
    return value != nullptr && value[0] != '\0';
}

kit::RangeDigestFile::RangeDigestFile( std::string path, const uint32_t seeds, const uint32_t rangeSize )
    : _path( std::move( path ) )
    , _seeds( seeds )
    , _rangeSize( rangeSize )
{}

std::string kit::RangeDigestFile::key( const uint32_t first ) const
{
    return std::to_string( first ) + "-" + std::to_string( first + _rangeSize - 1 );
}

std::string kit::RangeDigestFile::committed( const uint32_t first ) const
{
    const std::vector<uint8_t> bytes = readFile( _path );
    std::istringstream text( std::string( bytes.begin(), bytes.end() ) );
    // The space ends the key, so looking for "1-25" does not match the line of "1-250".
    const std::string prefix = key( first ) + " ";
    for ( std::string line; std::getline( text, line ); ) {
        if ( line.compare( 0, prefix.size(), prefix ) == 0 ) {
            return line.substr( prefix.size() );
        }
    }
    return {};
}

bool kit::RangeDigestFile::write( const uint32_t first, const std::string & value ) const
{
    std::string text;
    // The whole text is gathered before the file is written, because committed() reads that same
    // file. `first` must be a range start: with ranges of 100 that is 1, 101, 201; another number
    // matches no line and its value is not written.
    for ( uint32_t range = 1; range <= _seeds; range += _rangeSize ) {
        text += key( range ) + " " + ( range == first ? value : committed( range ) ) + "\n";
    }
    return writeTextFile( _path, text );
}
