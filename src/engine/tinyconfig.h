// The reader of the program's plain-text configuration files: lines of key,
// separator and value, with whole-line comments. Keys are compared after
// normalisation (lower case, outer blanks removed, inner runs of white space
// reduced to one blank), so "Music  Volume" and " MUSIC VOLUME " are one key;
// values keep their case and spacing. Equal keys are all kept in file order and
// the first one wins a lookup. The reader only reads: the owners of those files
// write them.
#pragma once

#include <map>
#include <string>

class TinyConfig
{
public:
    TinyConfig( char separator, char comment );

    // Adds the entries of a file to those already read. False only when the file
    // cannot be opened; earlier entries stay either way.
    bool Load( const std::string & path );

    // Adds the entries of a text, read as the contents of a configuration file up
    // to its first zero byte.
    void Parse( const std::string & text );

    bool Exists( const std::string & key ) const;

    // The value of the first entry of the key, or an empty text.
    std::string StrParams( const std::string & key ) const;

    // That value read as a number (GetInt); 0 when the key is absent.
    int IntParams( const std::string & key ) const;

private:
    std::multimap<std::string, std::string> _entries;
    char _separator;
    char _comment;
};
