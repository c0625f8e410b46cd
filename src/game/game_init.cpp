#include "game_init.h"

#include <memory>

#include "audio.h"
#include "castle.h"
#include "cursor.h"
#include "dialog_program.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "localevent.h"
#include "maps.h"
#include "players.h"
#include "settings.h"
#include "world.h"

namespace {
    // A player's focus is saved as the tile its hero or town stands on, and found again there once the world of a
    // loaded game is read.
    int focusHeroIndex( const Heroes & hero )
    {
        return hero.GetIndex();
    }

    int focusCastleIndex( const Castle & castle )
    {
        return castle.GetIndex();
    }

    Heroes * focusHeroAt( const int index )
    {
        return Maps::isValidAbsIndex( index ) ? world.GetHeroes( Maps::GetPoint( index ) ) : nullptr;
    }

    Castle * focusCastleAt( const int index )
    {
        return Maps::isValidAbsIndex( index ) ? world.getCastle( Maps::GetPoint( index ) ) : nullptr;
    }
} // namespace

void Game::Init()
{
    LocalEvent & le = LocalEvent::Get();
    LocalEvent::SetStateDefaults();
    le.SetGlobalFilterMouseEvents( Cursor::Redraw );
    le.SetGlobalFilterKeysEvents( KeyboardGlobalFilter );

    AnimateDelaysInitialize();

    HotKeysDefaults();
    HotKeysLoad( Settings::GetLastFile( "", "norvane.key" ) );

    FocusResolver focus;
    focus.heroIndex = focusHeroIndex;
    focus.castleIndex = focusCastleIndex;
    focus.heroAt = focusHeroAt;
    focus.castleAt = focusCastleAt;
    SetFocusResolver( focus );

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
