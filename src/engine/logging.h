// Diagnostics of the program. Every failure any part reports becomes one error
// line on standard error: the local time, ": [ERROR]\t", the reporting
// function's name, ":  " and the message. Nothing else is printed and nothing is
// written to a log file. The debug mask selects, per area, how much extra
// diagnostics an area may print (levels 0 to 3, two bits per area).
//
// The mask and the text-support flag are set at start-up, before other threads
// exist; error lines may come from the sound thread too and are not locked.
#pragma once

#include <sstream>
#include <string>

namespace Logging
{
    // Debug areas: each is a two-bit field of the debug mask.
    enum : int
    {
        DBG_ENGINE = 0x000C,
        DBG_GAME = 0x0030,
        DBG_BATTLE = 0x00C0,
        DBG_AI = 0x0300,
        DBG_NETWORK = 0x0C00,
        DBG_OTHER = 0x3000,
        DBG_DEVEL = 0xC000
    };

    void InitLog();

    // The local time of day, formatted as the locale's time ("%X"), at most 12 characters.
    std::string GetTimeString();

    void SetDebugLevel( int mask );
    int GetDebugLevel();

    bool isDebugEnabled( int area, int level );

    // The name of the first area present in the given bits, or an empty text.
    const char * GetDebugOptionName( int area );

    void setTextSupportMode( bool enable );
    bool isTextSupportModeEnabled();

    // Writes one complete error line and flushes the stream.
    void writeErrorLine( const char * function, const std::string & message );
}

using Logging::DBG_AI;
using Logging::DBG_BATTLE;
using Logging::DBG_DEVEL;
using Logging::DBG_ENGINE;
using Logging::DBG_GAME;
using Logging::DBG_NETWORK;
using Logging::DBG_OTHER;

inline bool IS_DEBUG( const int area, const int level )
{
    return Logging::isDebugEnabled( area, level );
}

// Reports one error line; the message may chain values with <<.
#define ERROR_LOG( x )                                                                                                                     \
    do {                                                                                                                                   \
        std::ostringstream norvaneLogStream_;                                                                                              \
        norvaneLogStream_ << x;                                                                                                            \
        Logging::writeErrorLine( __FUNCTION__, norvaneLogStream_.str() );                                                                  \
    } while ( false )

// Debug lines are compiled out of this build: only error lines are written.
#define DEBUG_LOG( area, level, x )                                                                                                        \
    do {                                                                                                                                   \
    } while ( false )
