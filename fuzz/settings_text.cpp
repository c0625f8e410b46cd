// "norvane.cfg" is written by hand: any text is read through Settings::Read. A
// refused file changes nothing; a taken one leaves every value in its range, and
// what the settings then write reads back to the same text (but for the debug
// level, which reading maps from the level a user writes to a logging mask).
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "kit_files.h"
#include "settings.h"
#include "system.h"
#include "tools.h"

namespace fuzz_settings_text {
    namespace {
        std::string withoutDebug( std::string text )
        {
            const size_t start = text.find( "\ndebug = " );
            if ( start != std::string::npos ) {
                text.erase( start, text.find( '\n', start + 1 ) - start );
            }
            return text;
        }

        bool inRange( const int value, const int low, const int high )
        {
            return value >= low && value <= high;
        }

        std::string scratchFile()
        {
            return System::ConcatePath( System::GetConfigDirectory( "norvane" ), "fuzz.cfg" );
        }
    } // namespace

    FuzzSeeds seeds()
    {
        return { kit::bytes( Settings::Get().String() ),
                 kit::bytes( "# by hand\n"
                             "videomode = 1024X768\n"
                             "music = MIDI\n"
                             "Sound Volume = 70\n"
                             "debug = 49152\n"
                             "heroes speed = 0\n"
                             "lang = ../../de\n"
                             "fullscreen = yes\n"
                             "first time game run = off\n"
                             "text support mode = on\n" ),
                 kit::bytes( "videomode = 800\nscroll speed = -7\ncontroller pointer speed = 0x7FFFFFFF\nlang = FRENCH\n" ) };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        Settings & conf = Settings::Get();
        const std::string path = scratchFile();
        const std::string before = conf.String();

        if ( !SaveMemToFile( std::vector<uint8_t>( data, data + size ), path ) ) {
            std::abort();
        }
        if ( !conf.Read( path ) ) {
            if ( conf.String() != before ) {
                std::abort();
            }
            return 0;
        }

        if ( !inRange( conf.SoundVolume(), 0, 10 ) || !inRange( conf.MusicVolume(), 0, 10 ) || !inRange( conf.MusicType(), 0, 2 ) ||
             !inRange( conf.HeroesMoveSpeed(), 1, 10 ) || !inRange( conf.AIMoveSpeed(), 0, 10 ) || !inRange( conf.BattleSpeed(), 1, 10 ) ||
             !inRange( conf.ScrollSpeed(), 1, 4 ) || !inRange( conf.controllerPointerSpeed(), 0, 100 ) ) {
            std::abort();
        }

        const std::string written = conf.String();
        if ( !SaveMemToFile( std::vector<uint8_t>( written.begin(), written.end() ), path ) || !conf.Read( path ) ||
             withoutDebug( conf.String() ) != withoutDebug( written ) ) {
            std::abort();
        }
        return 0;
    }
} // namespace fuzz_settings_text
