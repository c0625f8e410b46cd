// The name of a saved game: a map name of random bytes and a day make the proposed
// file, and random keys with modifiers (letters, digits, separators, dots, blanks,
// Backspace, Delete, the cursor and arrow keys, Enter, Escape) are typed into the save
// face over a folder of two saves. The proposal and every result are empty or a file
// directly in the save folder whose name is more than dots and blanks, and the name
// never draws past the right end of its field.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <SDL.h>

#include "agg_image.h"
#include "dialog_selectfile.h"
#include "fuzz_screen_stage.h"
#include "fuzz_target.h"
#include "game.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "icn.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_sav_header.h"
#include "kit_screen.h"
#include "kit_selectfile_sheets.h"
#include "localevent.h"
#include "maps_fileinfo.h"
#include "screen.h"
#include "settings.h"
#include "system.h"
#include "world.h"

namespace fuzz_save_name {
    namespace {
        // A cap on the polls built from one input. With the one length byte, up to 63 name bytes,
        // one type byte and two day bytes, an input is used up to byte 227 at most.
        constexpr size_t saveNameMostKeys = 80;
        constexpr size_t saveNameInputLimit = 1024;

        // Key bytes pick from this table by remainder, so the order is part of the input format:
        // the seeds name keys by index, such as 11 for Backspace and 22 for Return. Reordering or
        // inserting entries changes what the seeds type.
        constexpr int32_t saveNameKeys[] = { SDLK_a,      SDLK_w,         SDLK_0,     SDLK_9,         SDLK_SLASH,  SDLK_BACKSLASH,
                                             SDLK_PERIOD, SDLK_SPACE,     SDLK_MINUS, SDLK_SEMICOLON, SDLK_QUOTE,  SDLK_BACKSPACE,
                                             SDLK_DELETE, SDLK_LEFT,      SDLK_RIGHT, SDLK_HOME,      SDLK_END,    SDLK_UP,
                                             SDLK_DOWN,   SDLK_KP_DIVIDE, SDLK_KP_5,  SDLK_TAB,       SDLK_RETURN, SDLK_ESCAPE };
        // Indexed by the second byte of each key pair, also by remainder, so 3 gives Num Lock and
        // 9 gives it again.
        constexpr uint16_t saveNameModifiers[] = { KMOD_NONE, KMOD_LSHIFT, KMOD_CAPS, KMOD_NUM, KMOD_LCTRL, KMOD_RSHIFT | KMOD_CAPS };
        constexpr int saveNameGameTypes[] = { Settings::TYPE_STANDARD, Settings::TYPE_CAMPAIGN, Settings::TYPE_HOTSEAT,
                                              Settings::TYPE_BATTLEONLY };

        std::vector<kit::AggEntry> saveNameEntries()
        {
            std::vector<kit::AggEntry> entries = kit::datasetSelectFileEntries();
            for ( kit::AggEntry & entry : kit::datasetDialogEntries() ) {
                entries.push_back( std::move( entry ) );
            }
            return entries;
        }

        // When this returns false, testOneInput leaves the input untested.
        bool saveNameStage()
        {
            return fuzz::prepareScreenStage( saveNameEntries );
        }

        // The keyboard's modifier state, which the window reads, set as each poll's key goes down.
        class ModifiedKeyEvents : public kit::DialogEvents
        {
        public:
            ModifiedKeyEvents( std::vector<std::vector<SDL_Event>> polls, std::vector<uint16_t> modifiers )
                : kit::DialogEvents( std::move( polls ) ), _modifiers( std::move( modifiers ) )
            {}

            // The modifier state is global to SDL, so it is cleared here to keep the last key's
            // Shift or Caps Lock out of the next input.
            ~ModifiedKeyEvents() override { SDL_SetModState( KMOD_NONE ); }

            // One round of polling is a run of calls up to the first that returns false. The
            // modifier is set once per round, before the base class hands out the round's first
            // event.
            bool poll( SDL_Event & event ) override
            {
                if ( !_inPoll ) {
                    _inPoll = true;
                    const size_t index = polls();
                    // Rounds past the end of the list run with no modifier, so the last one does
                    // not stick while the dialog keeps polling.
                    SDL_SetModState( static_cast<SDL_Keymod>( index < _modifiers.size() ? _modifiers[index] : uint16_t{ 0 } ) );
                }
                const bool more = kit::DialogEvents::poll( event );
                if ( !more ) {
                    _inPoll = false;
                }
                return more;
            }

        private:
            std::vector<uint16_t> _modifiers;
            // True from the first call of a round until the base class reports no more events.
            bool _inPoll{ false };
        };

        // True for an empty name as well, since all_of holds on an empty range. The range from tab
        // to carriage return covers the control characters 9 to 13.
        bool isSaveNameOfDotsAndBlanks( const std::string & name )
        {
            return std::all_of( name.begin(), name.end(),
                                []( const char c ) { return c == '.' || c == ' ' || ( c >= '\t' && c <= '\r' ); } );
        }

        // A file directly in the folder with the extension and a name of its own.
        bool isSaveFileOfFolder( const std::string & path, const std::string & folder, const std::string & extension )
        {
            // The length test keeps the substr below in range and leaves the name at least as long
            // as the extension. With folder "saves" and extension ".sav", "saves/.sav" has exactly
            // the 10 characters needed and gets past this line.
            if ( System::GetDirname( path ) != folder || path.size() < folder.size() + 1 + extension.size() ) {
                return false;
            }
            const std::string name = path.substr( folder.size() + 1 );
            // An equal length means nothing stands before the extension, so the ".sav" of that
            // example is refused here.
            if ( name.find( '/' ) != std::string::npos || name.size() <= extension.size() ||
                 name.compare( name.size() - extension.size(), extension.size(), extension ) != 0 ) {
                return false;
            }
            return !isSaveNameOfDotsAndBlanks( name.substr( 0, name.size() - extension.size() ) );
        }

        // Nothing of the name reaches the strip of background right of the field.
        bool fieldStaysInside( const norvane::Image & frame )
        {
            const norvane::Sprite & background = norvane::AGG::GetICN( ICN::REQBKG, 0 );
            // A frame too small to hold the background cannot show the dialog, so it counts as
            // passed and the reads below stay within both images.
            if ( background.empty() || frame.width() < background.width() || frame.height() < background.height() ) {
                return true;
            }
            // The dialog is taken to be centred on the frame. A background 400 wide on a frame 640
            // wide starts at column 120, so the strip's columns 302 to 311 are read at 422 to 431.
            const int32_t originX = ( frame.width() - background.width() ) / 2;
            const int32_t originY = ( frame.height() - background.height() ) / 2;
            for ( int32_t y = 286; y < 304 && y < background.height(); ++y ) {
                for ( int32_t x = 42 + 260; x < 42 + 270 && x < background.width(); ++x ) {
                    const uint8_t shown = frame.image()[static_cast<size_t>( originY + y ) * static_cast<size_t>( frame.width() ) +
                                                        static_cast<size_t>( originX + x )];
                    const uint8_t wanted =
                        background.image()[static_cast<size_t>( y ) * static_cast<size_t>( background.width() ) + static_cast<size_t>( x )];
                    if ( shown != wanted ) {
                        return false;
                    }
                }
            }
            return true;
        }

        // Writes the layout testOneInput reads: name length, name, game type, day with the high
        // byte first, then key and modifier pairs. The length is read back modulo 64, so a seed's
        // name must stay under 64 bytes.
        std::vector<uint8_t> saveNameSeed( const std::string & mapName, const uint8_t gameType, const uint16_t day,
                                           const std::vector<std::pair<uint8_t, uint8_t>> & keys )
        {
            std::vector<uint8_t> bytes;
            bytes.reserve( 4 + mapName.size() + 2 * keys.size() );
            bytes.push_back( static_cast<uint8_t>( mapName.size() ) );
            bytes.insert( bytes.end(), mapName.begin(), mapName.end() );
            bytes.push_back( gameType );
            bytes.push_back( static_cast<uint8_t>( day >> 8 ) );
            bytes.push_back( static_cast<uint8_t>( day & 0xFF ) );
            for ( const auto & key : keys ) {
                bytes.push_back( key.first );
                bytes.push_back( key.second );
            }
            return bytes;
        }
    } // namespace

    FuzzSeeds seeds()
    {
        // The first seed types slash, backslash, dot, a shifted A and Return. The third types W 18
        // times to lengthen the name, then Delete and Return; its day 10000 is stored as 0x27
        // 0x10.
        return {
            saveNameSeed( "Dragon's Lair", 2, 3, { { 4, 0 }, { 5, 0 }, { 6, 0 }, { 0, 1 }, { 22, 0 } } ),
            saveNameSeed( "Broken Alliance", 0, 12,
                          { { 15, 0 }, { 11, 0 }, { 11, 0 }, { 6, 0 }, { 6, 0 }, { 22, 0 }, { 7, 0 }, { 22, 0 } } ),
            saveNameSeed( "", 1, 10000,
                          { { 1, 0 }, { 1, 0 }, { 1, 1 }, { 1, 1 }, { 1, 2 }, { 1, 0 }, { 1, 0 }, { 1, 0 }, { 1, 0 },  { 1, 0 },
                            { 1, 0 }, { 1, 0 }, { 1, 0 }, { 1, 0 }, { 1, 0 }, { 1, 0 }, { 1, 0 }, { 1, 0 }, { 12, 0 }, { 22, 0 } } ),
            saveNameSeed( "\xE9t\xE9 Vert", 3, 5, { { 17, 0 }, { 18, 0 }, { 13, 0 }, { 14, 0 }, { 19, 3 }, { 20, 3 }, { 23, 0 } } ),
        };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        // Four bytes are the least that hold an empty name: its length, the game type and the two
        // day bytes.
        if ( size < 4 || size > saveNameInputLimit || !saveNameStage() ) {
            return 0;
        }

        size_t next = 0;
        const size_t nameLength = std::min<size_t>( data[0] % 64, size - 1 );
        next = 1;
        Maps::FileInfo map;
        map.name.assign( reinterpret_cast<const char *>( data + next ), nameLength );
        next += nameLength;
        // The name may have taken all the remaining bytes, so the three for type and day are
        // checked before they are read.
        if ( next + 3 > size ) {
            return 0;
        }
        Settings::Get().SetCurrentFileInfo( map );
        Settings::Get().SetGameType( saveNameGameTypes[data[next++] % std::size( saveNameGameTypes )] );
        const uint32_t day = static_cast<uint32_t>( data[next] ) << 8 | data[next + 1];
        next += 2;
        world.SetCalendar( day, 1, 1 );

        std::vector<std::vector<SDL_Event>> polls;
        std::vector<uint16_t> modifiers;
        // A last byte without a partner is ignored. Both lists grow together, because the modifier
        // at an index belongs to the poll at the same index.
        for ( ; next + 1 < size && polls.size() < saveNameMostKeys; next += 2 ) {
            const int32_t keyCode = saveNameKeys[data[next] % std::size( saveNameKeys )];
            const uint16_t modifier = saveNameModifiers[data[next + 1] % std::size( saveNameModifiers )];
            polls.push_back( kit::keyStroke( keyCode, modifier ) );
            modifiers.push_back( modifier );
        }

        const std::string folder = Game::GetSaveDir();
        const std::string extension = Game::GetSaveFileExtension();
        std::error_code error;
        // Saves left by an earlier input would change the list the dialog shows, so the folder is
        // emptied first. The error code overload keeps a failed removal from throwing.
        std::filesystem::remove_all( folder, error );
        if ( folder.empty() || !kit::makeDirs( folder ) ) {
            std::abort();
        }
        // Two rows for the arrow keys to move through.
        for ( const char * name : { "Alpha", "Beta" } ) {
            kit::SavHeader header;
            header.map.name = name;
            header.gameType = Settings::Get().GameType();
            kit::writeFile( folder + "/" + name + extension, kit::savHeader( header ) );
        }

        // The proposal depends on the map, game type and day set above, so those must come first.
        // Unlike the dialog's result, an empty proposal fails.
        if ( !isSaveFileOfFolder( Dialog::ProposedSaveFilePath(), folder, extension ) ) {
            std::abort();
        }

        std::string result;
        bool inside = true;
        {
            // The block ends the events before the final checks, so the frames are examined inside
            // it and only the verdict is carried out.
            ModifiedKeyEvents events( polls, modifiers );
            result = Dialog::Windows::SelectFileSave();
            for ( const norvane::Image & frame : events.frames() ) {
                inside = inside && fieldStaysInside( frame );
            }
        }

        fuzz::endScreenStageAtExit();

        if ( !inside || ( !result.empty() && !isSaveFileOfFolder( result, folder, extension ) ) ) {
            std::abort();
        }
        return 0;
    }
} // namespace fuzz_save_name
