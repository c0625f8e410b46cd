#include "game_video.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "audio.h"
#include "cursor.h"
#include "game_delays.h"
#include "image.h"
#include "localevent.h"
#include "screen.h"
#include "screen_effects.h"
#include "settings.h"
#include "smk_video.h"
#include "system.h"

namespace {
    // Searched in this order; the first regular file of the name wins.
    const std::array<std::string, 4> videoDirectories{ "anim", "anim2", System::ConcatePath( "valdrath", "anim" ), "data" };

    // The colour of the outline around the region under the pointer.
    constexpr uint8_t regionOutlineColour = 51;

    // The pace of a sequence that reports no usable rate.
    constexpr double fallbackFramesPerSecond = 15.0;

    // Whole milliseconds per frame, rounded to the nearest.
    uint64_t frameTimeMs( double fps )
    {
        if ( !std::isfinite( fps ) || fps <= 0 ) {
            fps = fallbackFramesPerSecond;
        }
        return static_cast<uint64_t>( 1000.0 / fps + 0.5 );
    }

    // Each track on the first free channel, over whatever plays already.
    void playSoundTracks( const SMKVideoSequence & video )
    {
        if ( !Audio::isValid() ) {
            return;
        }
        for ( const std::vector<uint8_t> & track : video.getAudioChannels() ) {
            if ( !track.empty() ) {
                Mixer::Play( track.data(), static_cast<uint32_t>( track.size() ), -1, false );
            }
        }
    }

    bool isLooping( const Video::VideoAction action )
    {
        return action == Video::LOOP_UNTIL_INPUT || action == Video::LOOP_UNTIL_SOUND_ENDS;
    }

    // A key or any click. Outside a game a poll ends the program on Ctrl-C or a termination request; in a game such a
    // signal waits for the adventure screen, and the video plays on.
    bool isSkipped( LocalEvent & le )
    {
        return le.KeyPress( le.KeyValue() ) || le.MouseClickLeft() || le.MouseClickMiddle() || le.MouseClickRight();
    }

    // Holds the last frame until a key or any click.
    void waitForInput()
    {
        LocalEvent & le = LocalEvent::Get();
        while ( le.HandleEvents( true, false ) ) {
            if ( isSkipped( le ) ) {
                return;
            }
        }
    }

    // Shows the display through the video's palettes while it lives; the game palette is back at its end.
    class VideoPalette
    {
    public:
        // A palette equal to the one shown changes nothing.
        void show( const std::vector<uint8_t> & palette )
        {
            if ( palette == _palettes[_shown] ) {
                return;
            }
            // The display keeps only a pointer to the colours it shows and takes the same pointer for no change: the
            // new colours go into the other buffer.
            _shown = 1 - _shown;
            _palettes[_shown] = palette;
            _restorer.changePalette( _palettes[_shown].data() );
        }

    private:
        std::array<std::vector<uint8_t>, 2> _palettes;
        size_t _shown{ 0 };
        // Declared last, so that the game palette is back before the buffers go.
        const norvane::ScreenPaletteRestorer _restorer;
    };

    // Decodes frames onto the display at the video's corner and presents them with their palettes.
    class FramePresenter
    {
    public:
        FramePresenter( SMKVideoSequence & video, VideoPalette & palette, const std::vector<norvane::Rect> & regions )
            : _video( video ), _palette( palette ), _regions( regions )
        {
            const norvane::Display & display = norvane::Display::instance();
            // A video larger than the display starts at its top-left corner and is cut at the right and bottom edges.
            _corner.x = std::max( 0, ( display.width() - video.width() ) / 2 );
            _corner.y = std::max( 0, ( display.height() - video.height() ) / 2 );
        }

        // The next frame onto the display, with the outline of the region under the pointer; not yet presented.
        void decode( const uint32_t frameIndex )
        {
            if ( frameIndex == 0 ) {
                _video.resetFrame();
            }
            norvane::Display & display = norvane::Display::instance();
            int width = 0;
            int height = 0;
            _video.getNextFrame( display, _corner.x, _corner.y, width, height, _framePalette );
            // getNextFrame already cuts the frame at the display's edges: this is the visible part.
            _shownArea = { _corner.x, _corner.y, width, height };

            const LocalEvent & le = LocalEvent::Get();
            for ( const norvane::Rect & region : _regions ) {
                if ( le.MouseCursor( region ) ) {
                    norvane::DrawRect( display, region, regionOutlineColour );
                    norvane::DrawRect( display, { region.x - 1, region.y - 1, region.width + 2, region.height + 2 }, regionOutlineColour );
                    break;
                }
            }
        }

        void present()
        {
            _palette.show( _framePalette );
            norvane::Display::instance().render( _shownArea );
        }

    private:
        SMKVideoSequence & _video;
        VideoPalette & _palette;
        const std::vector<norvane::Rect> & _regions;
        norvane::Point _corner;
        norvane::Rect _shownArea;
        std::vector<uint8_t> _framePalette;
    };

    struct PlayResult
    {
        int region{ 0 };
        bool wait{ false };
    };

    PlayResult playFrames( SMKVideoSequence & video, const Video::VideoAction action, const std::vector<norvane::Rect> & regions,
                           FramePresenter & presenter )
    {
        const uint64_t frameTime = frameTimeMs( video.fps() );
        const uint32_t frameCount = video.frameCount();
        // The first frame comes one frame time after the start.
        Game::passAnimationDelay( Game::DELAY_CUSTOM );

        uint32_t frameIndex = 0;
        bool decodedAhead = false;
        LocalEvent & le = LocalEvent::Get();

        while ( le.HandleEvents( Game::isCustomDelayNeeded( frameTime ), false ) ) {
            if ( action == Video::LOOP_UNTIL_SOUND_ENDS && !Mixer::isPlaying( -1 ) ) {
                return {};
            }
            if ( ( action == Video::PLAY_ONCE || action == Video::PLAY_THEN_WAIT ) && frameIndex >= frameCount ) {
                return { 0, action == Video::PLAY_THEN_WAIT };
            }

            if ( regions.empty() ) {
                if ( isSkipped( le ) ) {
                    Mixer::Stop( -1 );
                    return {};
                }
            }
            else {
                for ( size_t i = 0; i < regions.size(); ++i ) {
                    if ( le.MouseClickLeft( regions[i] ) ) {
                        Mixer::Stop( -1 );
                        return { static_cast<int>( i ), action == Video::PLAY_THEN_WAIT };
                    }
                }
            }

            if ( Game::validateCustomAnimationDelay( frameTime ) ) {
                if ( !decodedAhead ) {
                    presenter.decode( frameIndex );
                }
                presenter.present();
                decodedAhead = false;
                ++frameIndex;
                if ( isLooping( action ) && frameIndex >= frameCount ) {
                    frameIndex = 0;
                    playSoundTracks( video );
                }
            }
            else if ( !decodedAhead ) {
                // Decoding while waiting keeps the presentation on time.
                presenter.decode( frameIndex );
                decodedAhead = true;
            }
        }
        return {};
    }
} // namespace

bool Video::isVideoFile( const std::string & fileName, std::string & path )
{
    for ( const std::string & directory : videoDirectories ) {
        for ( const std::string & file : Settings::FindFiles( directory, fileName, true ) ) {
            if ( System::IsFile( file ) ) {
                path = file;
                return true;
            }
        }
    }
    return false;
}

int Video::ShowVideo( const std::string & fileName, const VideoAction action, const std::vector<norvane::RectBase2D<int, int>> & regions )
{
    // Outlives every other object here, the cursor's restorer among them, which may present.
    VideoPalette palette;

    std::string path;
    if ( !isVideoFile( fileName, path ) ) {
        return 0;
    }
    SMKVideoSequence video( path );
    if ( video.frameCount() < 1 ) {
        return 0;
    }

    // Without regions nothing can be chosen, so the pointer stays out of the picture.
    const bool hasRegions = !regions.empty();
    const CursorRestorer cursorRestorer( hasRegions, Cursor::Get().Themes() );
    if ( hasRegions ) {
        Cursor::Get().setVideoPlaybackCursor();
    }

    norvane::Display & display = norvane::Display::instance();
    display.fill( 0 );

    playSoundTracks( video );
    if ( action == SOUND_ONLY ) {
        return 0;
    }

    FramePresenter presenter( video, palette, regions );
    const PlayResult result = playFrames( video, action, regions, presenter );
    if ( result.wait ) {
        waitForInput();
    }

    // The next screen draws over black, presented by that screen.
    display.fill( 0 );
    return result.region;
}
