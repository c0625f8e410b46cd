// Linked into every bench: SDL's dummy drivers, as the tests use them. Left to itself, SDL picks whatever video
// driver the machine offers ("offscreen" on a machine without a display), and a presented frame then costs several
// times the work the bench measures. A driver named in the environment is kept, so that a person can measure one on
// purpose; the drivers in use head the bench's output either way. Set before main, so before any bench starts SDL,
// and inherited by the programs a bench starts.
#include <cstdlib>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

namespace {
    constexpr std::pair<const char *, const char *> headlessDrivers[] = { { "SDL_VIDEODRIVER", "dummy" },
                                                                          { "SDL_AUDIODRIVER", "dummy" },
                                                                          { "SDL_RENDER_DRIVER", "software" } };

    class HeadlessDrivers
    {
    public:
        HeadlessDrivers()
        {
            std::string inUse;
            for ( const auto & [name, fallback] : headlessDrivers ) {
                const char * chosen = std::getenv( name );
                // SDL takes an empty name for none.
                const bool given = chosen != nullptr && *chosen != '\0';
                if ( !given ) {
                    setenv( name, fallback, 1 );
                }
                inUse += ( inUse.empty() ? "" : ", " ) + std::string( name ) + "=" + std::getenv( name ) +
                         ( given ? " (from the environment)" : "" );
            }
            benchmark::AddCustomContext( "SDL drivers", inUse );
        }
    };

    const HeadlessDrivers drivers;
} // namespace
