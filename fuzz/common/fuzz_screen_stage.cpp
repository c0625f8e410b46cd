/*
 * Two file-wide pointers hold the window session and the sheets: the first prepare call fills
 * them, later ones reuse them, an exit handler frees them.
 */
#include "fuzz_screen_stage.h"

#include <cstdlib>

#include "game_hotkeys.h"
#include "kit_icn_modified.h"
#include "kit_screen.h"
#include "screen.h"

namespace {
    kit::VideoSession * stageVideo = nullptr;
    kit::SheetDataSet * stageSheets = nullptr;

    void endStage()
    {
        delete stageSheets;
        stageSheets = nullptr;
        delete stageVideo;
        stageVideo = nullptr;
    }
} // namespace

bool fuzz::prepareScreenStage( const std::function<std::vector<kit::AggEntry>()> & entries, const int32_t width, const int32_t height )
{
    // A session that failed to open also stays set, so opening is not retried.
    if ( stageVideo == nullptr ) {
        // Headless however the fuzzer is started.
        setenv( "SDL_VIDEODRIVER", "dummy", 1 );
        setenv( "SDL_AUDIODRIVER", "dummy", 1 );
        setenv( "SDL_RENDER_DRIVER", "software", 1 );
        stageVideo = new kit::VideoSession();
        stageSheets = new kit::SheetDataSet( entries() );
    }
    if ( !stageVideo->isReady() ) {
        return false;
    }
    norvane::Display::instance().resize( width, height );
    Game::HotKeysDefaults();
    return true;
}

void fuzz::endScreenStageAtExit()
{
    // Exit handlers and static destructors run in reverse order of registration; the static
    // registers just once.
    static const bool registered = std::atexit( endStage ) == 0;
    (void)registered;
}
