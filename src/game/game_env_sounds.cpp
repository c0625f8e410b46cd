#include "game_env_sounds.h"

#include <algorithm>
#include <cmath>

#include "agg_async.h"
#include "audio.h"
#include "castle.h"
#include "game.h"
#include "heroes.h"
#include "interface_basic.h"
#include "m82.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mus.h"
#include "world.h"

namespace {
    // The distance of the corners of the 7 x 7 square around the focus: sources there are heard at the lowest volume.
    constexpr double cornerDistance = 4.242640687119285;

    // The loop of a stream, whatever object lies on the tile.
    constexpr int streamLoop = 13;

    constexpr int32_t reach = 3;

    struct Offset
    {
        int32_t dx;
        int32_t dy;
    };

    std::vector<int> & volumeList()
    {
        static std::vector<int> volumes( Game::environmentLoopCount, 0 );
        return volumes;
    }

    int loopOfTile( const Maps::Tiles & tile )
    {
        if ( tile.isStream() ) {
            return streamLoop;
        }
        return M82::GetIndexLOOP00XXFromObject( tile.GetObject( false ) );
    }
} // namespace

const std::vector<int> & Game::environmentSoundVolumes()
{
    return volumeList();
}

void Game::mixEnvironmentSounds( const norvane::Point & centre, int channels, std::vector<int> & volumes )
{
    volumes.assign( environmentLoopCount, 0 );

    // The scan order (rows, then columns) decides between sources at the same distance.
    Offset offsets[( 2 * reach + 1 ) * ( 2 * reach + 1 )];
    size_t count = 0;
    for ( int32_t dy = -reach; dy <= reach; ++dy ) {
        for ( int32_t dx = -reach; dx <= reach; ++dx ) {
            if ( Maps::isValidAbsPoint( centre.x + dx, centre.y + dy ) ) {
                offsets[count++] = { dx, dy };
            }
        }
    }
    std::stable_sort( offsets, offsets + count,
                      []( const Offset & first, const Offset & second ) {
                          return first.dx * first.dx + first.dy * first.dy < second.dx * second.dx + second.dy * second.dy;
                      } );

    const double maxVolume = Mixer::MaxVolume();
    const double low = maxVolume * 0.1;
    const double span = maxVolume - low;
    const double base = low + 0.5;

    for ( size_t i = 0; i < count; ++i ) {
        const Offset & offset = offsets[i];
        const int loop = loopOfTile( world.GetTiles( Maps::GetIndexFromAbsPoint( centre.x + offset.dx, centre.y + offset.dy ) ) );
        if ( loop < 0 || loop >= static_cast<int>( environmentLoopCount ) ) {
            continue;
        }

        const double distance = std::sqrt( static_cast<double>( offset.dx * offset.dx + offset.dy * offset.dy ) );
        const int volume = static_cast<int>( ( cornerDistance - distance ) / cornerDistance * span + base );

        int & current = volumes[static_cast<size_t>( loop )];
        if ( current == 0 ) {
            // A loop not heard yet needs a channel of its own; once they are all taken it stays silent.
            if ( channels <= 0 ) {
                continue;
            }
            --channels;
        }
        current = std::max( current, volume );
    }
}

void Game::EnvironmentSoundMixer()
{
    // The adventure screen keeps a list of what it asked for, which its tests read.
    Interface::Basic::Get().record( "Game::EnvironmentSoundMixer" );

    const int channels = Mixer::getChannelCount();
    if ( channels == 0 ) {
        return;
    }
    mixEnvironmentSounds( Interface::GetFocusCenter(), channels, volumeList() );
    AGG::LoadLOOPXXSounds( volumeList(), true );
}

void Game::restoreSoundsForCurrentFocus()
{
    Interface::Basic::Get().record( "Game::restoreSoundsForCurrentFocus" );

    SetCurrentMusic( MUS::UNKNOWN );
    AGG::ResetAudio();

    int32_t index = -1;
    if ( const Heroes * hero = Interface::GetFocusHeroes(); hero != nullptr ) {
        index = hero->GetIndex();
    }
    else if ( const Castle * castle = Interface::GetFocusCastle(); castle != nullptr ) {
        index = castle->GetIndex();
    }
    if ( index < 0 ) {
        return;
    }

    const int channels = Mixer::getChannelCount();
    if ( channels > 0 ) {
        mixEnvironmentSounds( Interface::GetFocusCenter(), channels, volumeList() );
        AGG::LoadLOOPXXSounds( volumeList(), true );
    }
    AGG::PlayMusic( MUS::FromGround( world.GetTiles( index ).GetGround() ), true, true );
}
