// Configuration files are written by hand: any text must parse without harm,
// and a lookup of any key must work on what was parsed.
#include <string>

#include "fuzz_target.h"
#include "kit_files.h"
#include "tinyconfig.h"

namespace fuzz_tinyconfig {
    FuzzSeeds seeds()
    {
        return { kit::bytes( "# norvane settings\n"
                             "\n"
                             "Sound Volume = 7\n"
                             "music  volume=  10 \r\n"
                             "lang = ru\n"
                             "videomode = 640x480\n"
                             "heroes speed = on\n"
                             "debug = 0x1F\n" ),
                 kit::bytes( "   # indented comment\nkey without separator\npath = a=b=c\nlang = de\nLANG = fr\n" ),
                 kit::bytes( std::string( "a = 1\nb = 2\0c = 3\n", 18 ) ) };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        const std::string text( reinterpret_cast<const char *>( data ), size );

        TinyConfig config( '=', '#' );
        config.Parse( text );

        // Keys taken from the input itself reach entries that the parser made.
        for ( const std::string & key :
              { text.substr( 0, text.find( '=' ) ), text.substr( 0, text.find( '\n' ) ), std::string( "lang" ) } ) {
            if ( config.Exists( key ) ) {
                config.StrParams( key );
            }
            config.IntParams( key );
        }
        return 0;
    }
} // namespace fuzz_tinyconfig
