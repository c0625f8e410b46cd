// Linked into every fuzz and bench program: each runs with a home folder of its
// own, so that nothing it does reaches the real user's files (the settings write
// their binary file into the user's folder when the program ends, with whatever
// options the run left). Built before the program's main function, so it outlives
// the settings.
#include <cstdlib>

#include "kit_files.h"

namespace {
    class PrivateHome
    {
    public:
        PrivateHome()
        {
            setenv( "HOME", _home.path().c_str(), 1 );
            unsetenv( "APPDATA" );
            unsetenv( "NORVANE_DATA" );
            kit::makeDirs( _home.file( ".norvane" ) );
        }

    private:
        kit::TempDir _home;
    };

    const PrivateHome privateHome;
} // namespace
