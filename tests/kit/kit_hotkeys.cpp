/*
 * Turns hotkey lines into the text of a hotkey file and supplies the event names to bind. A line
 * is a name and a value, both plain text; an empty name is what marks a comment, so one list
 * carries both sorts in file order. hotKeyFileText renders the list, and writeHotKeyFile hands
 * that text to the file helper unchecked.
 */
#include "kit_hotkeys.h"

#include "kit_files.h"

namespace kit {
    HotKeyLine hotKeyLine( const std::string & name, const int64_t code )
    {
        // The code is signed 64-bit, so negative numbers and ones beyond 32 bits can be written
        // too.
        return { name, std::to_string( code ) };
    }

    HotKeyLine hotKeyComment( const std::string & text )
    {
        return { {}, text };
    }

    std::string hotKeyFileText( const std::vector<HotKeyLine> & lines )
    {
        std::string text;
        for ( const HotKeyLine & line : lines ) {
            // The name "end turn" with value "13" gives "end turn = 13"; with an empty name the
            // value alone follows "# ".
            text += line.name.empty() ? "# " + line.value : line.name + " = " + line.value;
            // The last line ends in a newline as well, and an empty list gives an empty text.
            text += '\n';
        }
        return text;
    }

    bool writeHotKeyFile( const std::string & path, const std::vector<HotKeyLine> & lines )
    {
        return writeTextFile( path, hotKeyFileText( lines ) );
    }

    // The position in the table is the event id: "end turn" stands at 21. The empty entries hold
    // their places, so removing the five at 61 to 65 would move "town dwelling level 1" away from
    // 66. The table is built on the first call and the returned reference stays valid for the rest
    // of the run.
    const std::vector<std::string> & hotKeyEventNames()
    {
        // Written out again rather than read from the program, so that a name the program spells differently
        // is found by the tests that bind through the file.
        static const std::vector<std::string> names = {
            "",
            "button newgame",
            "button loadgame",
            "button highscores",
            "button credits",
            "button standard",
            "button campain",
            "button multigame",
            "button settings",
            "button select",
            "button hotseat",
            "button host",
            "button guest",
            "button battleonly",
            "default ready",
            "default exit",
            "default left",
            "default right",
            "system fullscreen",
            "system screenshot",
            "sleep hero",
            "end turn",
            "next hero",
            "next town",
            "continue move",
            "save game",
            "load game",
            "show file dialog",
            "show puzzle maps",
            "show game info",
            "dig artifact",
            "cast spell",
            "kingdom overview",
            "view world",
            "default action",
            "open focus",
            "show system options",
            "battle cast spell",
            "battle retreat",
            "battle surrender",
            "battle auto switch",
            "battle options",
            "battle.hard skip",
            "battle soft skip",
            "move left",
            "move right",
            "move top",
            "move bottom",
            "move top left",
            "move top right",
            "move bottom left",
            "move bottom right",
            "scroll left",
            "scroll right",
            "scroll up",
            "scroll down",
            "control panel",
            "show radar",
            "show buttons",
            "show status",
            "show icons",
            "",
            "",
            "",
            "",
            "",
            "town dwelling level 1",
            "town dwelling level 2",
            "town dwelling level 3",
            "town dwelling level 4",
            "town dwelling level 5",
            "town dwelling level 6",
            "town well",
            "town marketplace",
            "town mageguild",
            "town shipyard",
            "town guild",
            "town tavern",
            "town build",
            "well buy all creatures",
            "",
            "",
        };
        return names;
    }
} // namespace kit
