/*
 * Runs work in forked child processes and measures one piece of work in such a child, under a time
 * limit. ChildProcess forks in its constructor and records the child's status once it is reaped,
 * which the polling, killing and exit code methods share. timeInChild() builds on it: the child
 * writes its measured seconds into a pipe, and the parent reads them, then waits for a clean exit.
 * One deadline covers both steps.
 */
#include "bench_child.h"

#include <cerrno>
#include <csignal>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
    // A pipe end, closed when it goes out of scope.
    class FileDescriptor
    {
    public:
        FileDescriptor() = default;
        FileDescriptor( const FileDescriptor & ) = delete;
        FileDescriptor & operator=( const FileDescriptor & ) = delete;
        ~FileDescriptor() { close(); }

        int & get() { return _fd; }
        void close()
        {
            // -1 marks a closed end, so an explicit close() followed by the destructor closes the
            // descriptor once.
            if ( _fd >= 0 ) {
                ::close( _fd );
                _fd = -1;
            }
        }

    private:
        int _fd{ -1 };
    };

    int millisecondsUntil( const std::chrono::steady_clock::time_point deadline )
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>( deadline - std::chrono::steady_clock::now() ).count();
        // Clamped at 0 because poll() takes a negative timeout as waiting without limit.
        return left > 0 ? static_cast<int>( left ) : 0;
    }
} // namespace

bench::ChildProcess::ChildProcess( const std::function<int()> & body )
{
    // Taken before the fork: if the parent dies before prctl() takes effect, no death signal
    // comes, but getppid() no longer matches this value.
    const pid_t parent = getpid();
    _pid = fork();
    if ( _pid != 0 ) {
        return;
    }

    // A bench killed from outside runs no destructor: its children must not outlive it, least of all the program,
    // which would sit at its main menu with nobody to answer it.
    if ( prctl( PR_SET_PDEATHSIG, SIGKILL ) != 0 || getppid() != parent ) {
        _exit( 127 );
    }
    int code = 127;
    try {
        code = body();
    }
    catch ( ... ) {
        code = 127;
    }
    // Straight out: the child must not run the bench's exit handlers, nor flush the buffers it shares with it.
    _exit( code );
}

bench::ChildProcess::~ChildProcess()
{
    kill();
}

bool bench::ChildProcess::hasEnded()
{
    // A failed fork leaves -1, which waitpid() would read as "any child", so it must not get that
    // far.
    if ( _pid <= 0 || _reaped ) {
        return true;
    }
    int status = 0;
    const pid_t done = waitpid( _pid, &status, WNOHANG );
    if ( done == _pid || ( done < 0 && errno == ECHILD ) ) {
        _reaped = true;
        _status = done == _pid ? status : 0;
    }
    return _reaped;
}

bool bench::ChildProcess::waitUntil( const std::chrono::steady_clock::time_point deadline )
{
    while ( !hasEnded() ) {
        if ( std::chrono::steady_clock::now() >= deadline ) {
            return false;
        }
        usleep( 1000 );
    }
    return true;
}

void bench::ChildProcess::kill()
{
    // A reaped pid may be given to another process, so the signal goes out only while the child is
    // still unreaped.
    if ( hasEnded() ) {
        return;
    }
    ::kill( _pid, SIGKILL );
    int status = 0;
    while ( waitpid( _pid, &status, 0 ) < 0 && errno == EINTR ) {
    }
    _reaped = true;
    _status = status;
}

int bench::ChildProcess::exitCode() const
{
    return ( _reaped && _pid > 0 && WIFEXITED( _status ) ) ? WEXITSTATUS( _status ) : -1;
}

std::optional<double> bench::timeInChild( const std::function<bool()> & work, const std::chrono::seconds limit )
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    FileDescriptor readEnd;
    FileDescriptor writeEnd;
    {
        int ends[2];
        if ( pipe( ends ) != 0 ) {
            return std::nullopt;
        }
        readEnd.get() = ends[0];
        writeEnd.get() = ends[1];
    }

    ChildProcess child( [&work, &readEnd, &writeEnd]() {
        readEnd.close();
        const auto start = std::chrono::steady_clock::now();
        const bool done = work();
        const double seconds = std::chrono::duration<double>( std::chrono::steady_clock::now() - start ).count();
        if ( !done ) {
            return 1;
        }
        return write( writeEnd.get(), &seconds, sizeof( seconds ) ) == static_cast<ssize_t>( sizeof( seconds ) ) ? 0 : 1;
    } );
    // The parent's copy must be closed, or read() would never see the end of the pipe after the
    // child dies.
    writeEnd.close();
    if ( !child.started() ) {
        return std::nullopt;
    }

    // The figure, or the end of the pipe when the child ended without one.
    double seconds = 0;
    size_t received = 0;
    while ( received < sizeof( seconds ) ) {
        // The timeout is worked out anew each round, so interrupted polls and partial reads do not
        // extend the limit.
        pollfd waiting{ readEnd.get(), POLLIN, 0 };
        const int ready = poll( &waiting, 1, millisecondsUntil( deadline ) );
        if ( ready < 0 && errno == EINTR ) {
            continue;
        }
        if ( ready <= 0 ) {
            return std::nullopt;
        }
        const ssize_t count = read( readEnd.get(), reinterpret_cast<char *>( &seconds ) + received, sizeof( seconds ) - received );
        if ( count <= 0 ) {
            return std::nullopt;
        }
        received += static_cast<size_t>( count );
    }
    // A figure alone is not enough: the child must also exit with 0. On an early return, child is
    // destroyed first, which kills and reaps it, and then the pipe ends close.
    if ( !child.waitUntil( deadline ) || child.exitCode() != 0 ) {
        return std::nullopt;
    }
    return seconds;
}
