// Writer of the hotkey file "norvane.key": lines of an event name, "=" and a key
// code in decimal, with "#" starting a comment line. Lines are written as given,
// so a test can spell names in any case and spacing, repeat them, or write values
// that are no key at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {
    struct HotKeyLine
    {
        // The event's name as it stands in the file; an empty name writes `value` as a comment line.
        std::string name;
        // Written after the "=" as it is: a decimal code, or any text a test wants the reader to see.
        std::string value;
    };

    HotKeyLine hotKeyLine( const std::string & name, int64_t code );

    // A comment line (without its "#").
    HotKeyLine hotKeyComment( const std::string & text );

    std::string hotKeyFileText( const std::vector<HotKeyLine> & lines );

    bool writeHotKeyFile( const std::string & path, const std::vector<HotKeyLine> & lines );

    // One line for each event id 1 to 81: a named event bound to `code(id)`, a comment for an event without a name.
    // 81 lines in all, every named event present.
    template <typename CodeOfId>
    std::vector<HotKeyLine> everyHotKeyLine( CodeOfId && code );

    // The names of the events that have one, by id (index 0 to 81); empty for the others. The program's own table,
    // copied so that a test finds a misspelled name in it.
    const std::vector<std::string> & hotKeyEventNames();
} // namespace kit

template <typename CodeOfId>
std::vector<kit::HotKeyLine> kit::everyHotKeyLine( CodeOfId && code )
{
    std::vector<HotKeyLine> lines;
    const std::vector<std::string> & names = hotKeyEventNames();
    for ( int id = 1; id < static_cast<int>( names.size() ); ++id ) {
        const std::string & name = names[static_cast<size_t>( id )];
        lines.push_back( name.empty() ? hotKeyComment( "event " + std::to_string( id ) + " cannot be rebound" )
                                      : hotKeyLine( name, code( id ) ) );
    }
    return lines;
}
