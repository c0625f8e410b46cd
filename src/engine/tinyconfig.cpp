#include "tinyconfig.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "serialize.h"
#include "tools.h"

namespace {
    bool isConfigSpace( const char c )
    {
        return std::isspace( static_cast<unsigned char>( c ) ) != 0;
    }

    bool SpaceCompare( const char a, const char b )
    {
        return isConfigSpace( a ) && isConfigSpace( b );
    }

    std::string ModifyKey( const std::string & key )
    {
        std::string result = StringTrim( StringLower( key ) );

        // A run of white space keeps its first character, which then becomes a blank.
        result.erase( std::unique( result.begin(), result.end(), SpaceCompare ), result.end() );
        std::replace_if( result.begin(), result.end(), isConfigSpace, ' ' );

        return result;
    }
} // namespace

TinyConfig::TinyConfig( const char separator, const char comment ) : _separator( separator ), _comment( comment ) {}

bool TinyConfig::Load( const std::string & path )
{
    StreamFile file;
    if ( !file.open( path, "rb" ) ) {
        return false;
    }

    Parse( file.toString() );
    return true;
}

void TinyConfig::Parse( const std::string & text )
{
    // The text of a file ends at its first zero byte.
    const std::string content( text.c_str(), std::strlen( text.c_str() ) );

    for ( const std::string & rawLine : StringSplit( content, "\n" ) ) {
        const std::string line = StringTrim( rawLine );
        if ( line.empty() || line.front() == _comment ) {
            continue;
        }

        const size_t separator = line.find( _separator );
        if ( separator == std::string::npos ) {
            continue;
        }

        // A multimap inserts after the entries of an equal key, so file order is kept.
        _entries.emplace( ModifyKey( StringTrim( line.substr( 0, separator ) ) ), StringTrim( line.substr( separator + 1 ) ) );
    }
}

bool TinyConfig::Exists( const std::string & key ) const
{
    return _entries.find( ModifyKey( key ) ) != _entries.end();
}

std::string TinyConfig::StrParams( const std::string & key ) const
{
    const std::string normalised = ModifyKey( key );
    const auto first = _entries.lower_bound( normalised );
    if ( first == _entries.end() || first->first != normalised ) {
        return {};
    }
    return first->second;
}

int TinyConfig::IntParams( const std::string & key ) const
{
    // An absent key reads as the empty text, which GetInt turns into 0.
    return GetInt( StrParams( key ) );
}
