/*
 * Reads and prepares the text tables that long walks are checked against: one function tells
 * checking from rewriting, the others split a table into rows, escape a text and hash bytes. They
 * share no state.
 */
#include "kit_walk_table.h"

#include <cstdlib>
#include <sstream>

bool kit::regeneratingWalkTables()
{
    const char * value = std::getenv( "NORVANE_REGENERATE_GALLERY" );
    return value != nullptr && value[0] != '\0';
}

std::map<std::string, std::string> kit::readWalkTable( const std::string & text )
{
    std::map<std::string, std::string> rows;
    std::istringstream lines( text );
    std::string line;
    std::string name;
    while ( std::getline( lines, line ) ) {
        if ( line.rfind( "== ", 0 ) == 0 ) {
            name = line.substr( 3 );
            // Creates the row even if no lines follow it. A repeated name keeps adding to the row
            // it already has.
            rows[name];
            continue;
        }
        if ( !name.empty() ) {
            rows[name] += line + "\n";
        }
    }
    return rows;
}

std::string kit::walkTableEscaped( const std::string & text )
{
    std::string out;
    for ( const char c : text ) {
        if ( c == '\n' ) {
            out += "\\n";
        }
        else if ( c == '\\' ) {
            // Escaping the backslash itself keeps a literal "\n" in the text distinct from a
            // newline.
            out += "\\\\";
        }
        else {
            out += c;
        }
    }
    return out;
}

uint64_t kit::walkDigestOf( const std::vector<uint8_t> & bytes )
{
    uint64_t hash = 0xcbf29ce484222325ULL;
    for ( const uint8_t byte : bytes ) {
        hash = ( hash ^ byte ) * 0x100000001b3ULL;
    }
    return hash;
}
