// The least a program of ours does before its first picture: SDL with audio and
// video, the mixer open as the game opens it, a 640 x 480 window presented once. The start-up bench runs it beside the real program.
#include <cstdio>

#include <SDL.h>
#include <SDL_mixer.h>

// With a path argument, that file is created once the frame was presented.
int main( int argc, char ** argv )
{
    if ( SDL_Init( SDL_INIT_AUDIO | SDL_INIT_VIDEO ) != 0 ) {
        std::fprintf( stderr, "SDL: %s\n", SDL_GetError() );
        return 1;
    }
    // The game's own device format: the dummy driver sleeps a buffer's length per buffer, also when it closes.
    const bool audio = Mix_OpenAudio( 22050, AUDIO_S16LSB, 2, 2048 ) == 0;
    SDL_Window * window = SDL_CreateWindow( "bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480, 0 );
    SDL_Renderer * renderer = window != nullptr ? SDL_CreateRenderer( window, -1, 0 ) : nullptr;
    if ( renderer != nullptr ) {
        SDL_SetRenderDrawColor( renderer, 0, 0, 0, 255 );
        SDL_RenderClear( renderer );
        SDL_RenderPresent( renderer );
        if ( argc > 1 ) {
            std::FILE * mark = std::fopen( argv[1], "w" );
            if ( mark != nullptr ) {
                std::fclose( mark );
            }
        }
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
