/*
 * Sends error lines to standard error or to a collector of the calling thread, and tells whether
 * an area of the debug mask has reached a level. A collector makes itself the thread's current one
 * when constructed and puts back the one around it when stopped or destroyed. Collectors therefore
 * have to end in the reverse order of their construction, on the thread that made them.
 */
#include "logging.h"

#include <cstdio>
#include <ctime>

#include "system.h"

namespace
{
    // Bits 2 to 13 are set: six areas start at level 3, while DBG_DEVEL, in bits 14 and 15, starts
    // at 0.
    int g_debug = 0x3FFC;
    bool textSupportMode = false;
    thread_local Logging::ErrorLineCollector * currentCollector = nullptr;

    struct DebugArea
    {
        int mask;
        int shift;
        const char * name;
    };

    constexpr DebugArea debugAreas[] = { { Logging::DBG_ENGINE, 2, "DBG_ENGINE" }, { Logging::DBG_GAME, 4, "DBG_GAME" },
                                         { Logging::DBG_BATTLE, 6, "DBG_BATTLE" }, { Logging::DBG_AI, 8, "DBG_AI" },
                                         { Logging::DBG_NETWORK, 10, "DBG_NETWORK" }, { Logging::DBG_OTHER, 12, "DBG_OTHER" },
                                         { Logging::DBG_DEVEL, 14, "DBG_DEVEL" } };
}

namespace Logging
{
    void InitLog()
    {
        // Error lines go to standard error; there is nothing to open.
    }

    std::string GetTimeString()
    {
        const tm now = System::GetTM( std::time( nullptr ) );

        char buffer[13] = {};
        // When the text and its terminator do not fit, strftime returns 0 and leaves the buffer
        // unspecified, hence the empty text.
        if ( std::strftime( buffer, sizeof( buffer ), "%X", &now ) == 0 ) {
            return {};
        }
        return buffer;
    }

    void SetDebugLevel( const int mask )
    {
        g_debug = mask;
    }

    int GetDebugLevel()
    {
        return g_debug;
    }

    bool isDebugEnabled( const int area, const int level )
    {
        for ( const DebugArea & row : debugAreas ) {
            // With the mask 0x3FFC, DBG_AI gives 0x3FFC >> 8 = 0x3F, and & 3 leaves level 3. If
            // several areas are passed, one at the level is enough.
            if ( ( area & row.mask ) != 0 && ( ( g_debug >> row.shift ) & 3 ) >= level ) {
                return true;
            }
        }
        return false;
    }

    const char * GetDebugOptionName( const int area )
    {
        for ( const DebugArea & row : debugAreas ) {
            if ( ( area & row.mask ) != 0 ) {
                return row.name;
            }
        }
        return "";
    }

    void setTextSupportMode( const bool enable )
    {
        textSupportMode = enable;
    }

    bool isTextSupportModeEnabled()
    {
        return textSupportMode;
    }

    void writeErrorLine( const char * function, const std::string & message )
    {
        if ( currentCollector != nullptr ) {
            currentCollector->_messages.emplace_back( function, message );
            return;
        }
        // One formatted write per line keeps lines of two threads from mixing mid-line in practice.
        const std::string line = GetTimeString() + ": [ERROR]\t" + function + ":  " + message + "\n";
        std::fputs( line.c_str(), stderr );
        std::fflush( stderr );
    }

    ErrorLineCollector::ErrorLineCollector() : _outer( currentCollector )
    {
        currentCollector = this;
    }

    ErrorLineCollector::~ErrorLineCollector()
    {
        // Has to come first: were this collector still current, writeErrorLine would append to
        // _messages while the loop walks it. After it, the lines go to the outer collector or to
        // standard error.
        stop();
        for ( const auto & [function, message] : _messages ) {
            writeErrorLine( function.c_str(), message );
        }
    }

    void ErrorLineCollector::stop()
    {
        if ( _taking && currentCollector == this ) {
            currentCollector = _outer;
        }
        _taking = false;
    }

    std::string ErrorLineCollector::take()
    {
        std::string joined;
        for ( const auto & entry : _messages ) {
            if ( !joined.empty() ) {
                joined += "; ";
            }
            joined += entry.second;
        }
        _messages.clear();
        return joined;
    }
}
