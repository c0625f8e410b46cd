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
#include <utility>
#include <vector>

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

    // Writes one complete error line and flushes the stream, unless a collector of the calling thread takes it.
    void writeErrorLine( const char * function, const std::string & message );

    // Takes the error lines of the thread that made it, from its construction until its destruction, so that a
    // reader of a whole file can report one line per refused file with its parts' reasons in it. Lines still held at
    // destruction are written then, so nothing is lost when the caller had no use for them. Collectors nest: the
    // innermost one takes the lines. Lines of other threads are written as usual.
    class ErrorLineCollector
    {
    public:
        ErrorLineCollector();
        ErrorLineCollector( const ErrorLineCollector & ) = delete;
        ErrorLineCollector & operator=( const ErrorLineCollector & ) = delete;
        ~ErrorLineCollector();

        // The messages taken so far, joined by "; ", and forgotten.
        std::string take();
        // Forgets the messages taken so far.
        void discard() { _messages.clear(); }
        // Takes no more lines: the thread's later lines are written, or taken by the collector around this one. Only
        // the innermost collector may stop.
        void stop();

    private:
        friend void writeErrorLine( const char * function, const std::string & message );

        std::vector<std::pair<std::string, std::string>> _messages;
        ErrorLineCollector * _outer;
        bool _taking{ true };
    };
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
