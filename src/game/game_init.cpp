#include "game_init.h"

#include <memory>

#include "audio.h"
#include "cursor.h"
#include "dialog_program.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "localevent.h"
#include "settings.h"

void Game::Init()
{
    LocalEvent & le = LocalEvent::Get();
    LocalEvent::SetStateDefaults();
    le.SetGlobalFilterMouseEvents( Cursor::Redraw );
    le.SetGlobalFilterKeysEvents( KeyboardGlobalFilter );

    AnimateDelaysInitialize();

    HotKeysDefaults();
    HotKeysLoad( Settings::GetLastFile( "", "norvane.key" ) );

    // From here on every dialog the rules ask for opens its window.
    Dialog::SetAnswerer( std::make_unique<Dialog::ProgramAnswerer>() );
}

int Game::mixerVolume( const int setting )
{
    return Mixer::MaxVolume() * setting / 10;
}

void Game::initSound()
{
    if ( !Audio::isValid() ) {
        return;
    }
    const Settings & conf = Settings::Get();
    Mixer::SetChannels( 16 );
    Mixer::Volume( -1, mixerVolume( conf.SoundVolume() ) );
    Music::Volume( mixerVolume( conf.MusicVolume() ) );
    Music::SetFadeIn( 900 );
}

void Game::applyControllerPointerSpeed( const int speed )
{
    if ( speed > 0 ) {
        LocalEvent::Get().setControllerPointerSpeed( speed / LocalEvent::controllerSpeedDivisor );
    }
}
