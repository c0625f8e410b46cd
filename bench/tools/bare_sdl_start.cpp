// The least a program of ours does before its first picture: SDL with audio and
// video, the mixer open, a 640 x 480 window presented once. The start-up bench
// runs it beside the real program.
#include <cstdio>

#include <SDL.h>
#include <SDL_mixer.h>

int main( int /* argc */, char ** /* argv */ )
{
    if ( SDL_Init( SDL_INIT_AUDIO | SDL_INIT_VIDEO ) != 0 ) {
        std::fprintf( stderr, "SDL: %s\n", SDL_GetError() );
        return 1;
    }
    const bool audio = Mix_OpenAudio( 44100, MIX_DEFAULT_FORMAT, 2, 1024 ) == 0;
    SDL_Window * window = SDL_CreateWindow( "bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480, 0 );
    SDL_Renderer * renderer = window != nullptr ? SDL_CreateRenderer( window, -1, 0 ) : nullptr;
    if ( renderer != nullptr ) {
        SDL_SetRenderDrawColor( renderer, 0, 0, 0, 255 );
        SDL_RenderClear( renderer );
        SDL_RenderPresent( renderer );
        SDL_DestroyRenderer( renderer );
    }
    if ( window != nullptr ) {
        SDL_DestroyWindow( window );
    }
    if ( audio ) {
        Mix_CloseAudio();
    }
    SDL_Quit();
    return renderer != nullptr ? 0 : 1;
}
