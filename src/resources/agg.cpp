#include "agg.h"

#include <mutex>
#include <stdexcept>

#include "agg_async.h"
#include "agg_nodata_picture.h"
#include "agg_sound.h"
#include "end_signals.h"
#include "image.h"
#include "localevent.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"
#include "zzlib.h"

namespace AGG {
    // The sound handles are defined after the main-thread handles, so that whatever
    // reads them on the sound thread can be defined after them too and end before
    // any archive closes.
    norvane::AGGFile valdrath_agg;
    norvane::AGGFile valdrathx_agg;
    norvane::AGGFile g_midiValdrathAGG;
    norvane::AGGFile g_midiValdrathxAGG;
} // namespace AGG

namespace {
    std::vector<uint8_t> readWithFallback( norvane::AGGFile & expansion, norvane::AGGFile & base, const std::string & name,
                                           const uint32_t usedSize )
    {
        if ( expansion.isGood() ) {
            std::vector<uint8_t> data = expansion.read( name, usedSize );
            if ( !data.empty() ) {
                return data;
            }
        }
        return base.read( name, usedSize );
    }

    void showNoDataPicture()
    {
        const norvane::Image picture = CreateImageFromZlib( AGG::noDataPictureWidth, AGG::noDataPictureHeight, AGG::noDataPicture,
                                                            sizeof( AGG::noDataPicture ), false );

        norvane::Display & display = norvane::Display::instance();
        display.fill( 0 );
        norvane::Copy( picture, 0, 0, display, ( display.width() - picture.width() ) / 2, ( display.height() - picture.height() ) / 2,
                       picture.width(), picture.height() );

        // The poll presents the screen while it waits. Closing the window, Ctrl-C and the system asking the program
        // to end answer it as a key does, since the program ends either way; a signal that came while start-up ran
        // waits for this screen and answers it at once.
        LocalEvent & le = LocalEvent::Get();
        while ( !norvane::takeEndSignal() && le.HandleEvents( true, true ) ) {
            if ( le.KeyPress( le.KeyValue() ) || le.MouseClickLeft() ) {
                break;
            }
        }
    }
} // namespace

bool AGG::ReadDataDir()
{
    const ListFiles files = Settings::FindFiles( "data", ".agg", false );
    if ( files.empty() ) {
        return false;
    }

    for ( const std::string & path : files ) {
        // Lower-cased so that an archive copied from case-insensitive media is
        // found whatever its spelling; the whole path is tested, folders included.
        const std::string lower = StringLower( path );

        // The sound handle reads the same file, so it is opened only when the first
        // handle took it: a file that cannot be read is reported once.
        if ( lower.find( "valdrath.agg" ) != std::string::npos && !valdrath_agg.isGood() && valdrath_agg.open( path ) ) {
            g_midiValdrathAGG.open( path );
        }
        if ( lower.find( "valdrathx.agg" ) != std::string::npos && !valdrathx_agg.isGood() && valdrathx_agg.open( path ) ) {
            g_midiValdrathxAGG.open( path );
        }
    }

    Settings::Get().EnableBrannockSupport( valdrathx_agg.isGood() );

    // The expansion alone cannot run the game.
    return valdrath_agg.isGood();
}

std::vector<uint8_t> AGG::ReadChunk( const std::string & name, const uint32_t usedSize )
{
    return readWithFallback( valdrathx_agg, valdrath_agg, name, usedSize );
}

std::vector<uint8_t> AGG::LoadBINFRM( const char * name )
{
    if ( name == nullptr ) {
        return {};
    }
    return readWithFallback( valdrathx_agg, valdrath_agg, name, norvane::maxAggEntrySize );
}

std::vector<uint8_t> AGG::ReadMusicChunk( const std::string & name, const bool skipExpansion )
{
    if ( skipExpansion ) {
        return g_midiValdrathAGG.read( name );
    }
    return readWithFallback( g_midiValdrathxAGG, g_midiValdrathAGG, name, norvane::maxAggEntrySize );
}

AGG::AGGInitializer::AGGInitializer()
{
    if ( ReadDataDir() ) {
        return;
    }

    showNoDataPicture();
    throw std::logic_error( "No data files found." );
}

AGG::AGGInitializer::~AGGInitializer()
{
    // The worker reads these caches: it ends its last task before anything is released.
    g_asyncSoundManager.stopWorker();

    const std::lock_guard<std::mutex> lock( g_asyncSoundManager.resourceMutex() );
    wav_cache.clear();
    mid_cache.clear();
    loop_sounds.clear();
}
