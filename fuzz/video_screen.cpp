// Any bytes as a video file played by the video screen. The first bytes choose the
// way the video ends, the display size, up to three clickable regions, the poll at
// which the script clicks and presses a key, and how far the delay clock moves per
// poll; the rest is the file, written into the "anim" folder of a data root of the
// target's own. Every way of ending must end (the script keeps clicking the first
// region and pressing a key once it runs out), and no presentation may reach past
// the display.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "audio.h"
#include "fuzz_screen_stage.h"
#include "fuzz_target.h"
#include "game_video.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_smk.h"
#include "kit_sound.h"
#include "kit_video_screen.h"
#include "math_base.h"
#include "screen.h"

namespace fuzz_video_screen {
    namespace {
        constexpr size_t headerSize = 5 + 3 * 6;
        // Past this many polls the script ends the video; each poll may sleep a millisecond.
        constexpr size_t mostPolls = 64;
        constexpr const char * fuzzVideoName = "FUZZ.SMK";

        const norvane::Size displaySizes[] = { { 640, 480 }, { 800, 600 }, { 1024, 768 } };

        // The data root, the audio device and the recording engine behind the display live for the whole run: opening a
        // window per input would take most of the time.
        struct VideoStage
        {
            VideoStage() : dataEnv( "NORVANE_DATA", data.path().c_str() ) { kit::makeDirs( data.path() + "/anim" ); }

            kit::TempDir data;
            kit::ScopedEnv dataEnv;
            kit::AudioDevice audio;
            kit::PresentationRecorder recorder{ 0 };
        };

        VideoStage & videoStage()
        {
            // Never destroyed: the sound and video subsystems end with the process.
            static VideoStage * stage = new VideoStage();
            return *stage;
        }

        int16_t readInt16( const uint8_t * bytes )
        {
            return static_cast<int16_t>( static_cast<uint16_t>( bytes[0] | ( bytes[1] << 8 ) ) );
        }

        std::vector<uint8_t> seed( const std::vector<uint8_t> & header, const kit::SmkVideo & video )
        {
            std::vector<uint8_t> bytes = header;
            bytes.resize( headerSize, 0 );
            const std::vector<uint8_t> file = kit::makeSmk( video );
            bytes.insert( bytes.end(), file.begin(), file.end() );
            return bytes;
        }
    } // namespace

    FuzzSeeds seeds()
    {
        // Regions: x, y (16 bits each), then width and height in steps of 4.
        const std::vector<uint8_t> twoRegions{ 0, 2, 0, 0, 0, 0x2C, 0x01, 0xDC, 0x00, 4, 4, 0x40, 0x01, 0xF0, 0x00, 8, 8 };
        kit::SmkVideo wide = kit::plainVideo( 1000, 700, 2, 0 );
        return {
            seed( { 0, 0, 3, 30, 0 }, kit::introVideo() ),
            seed( { 1, 2, 10, 20, 2, 0x2C, 0x01, 0xDC, 0x00, 4, 4, 0x40, 0x01, 0xF0, 0x00, 8, 8 }, kit::introVideo() ),
            seed( { 2, 1, 2, 40, 1, 0x10, 0x00, 0x10, 0x00, 10, 10 }, kit::introVideo() ),
            seed( { 3, 0, 5, 10, 0 }, kit::introVideo() ),
            seed( { 4, 3, 1, 1, 0 }, kit::introVideo() ),
            seed( { 0, 0, 8, 99, 0 }, wide ),
            seed( twoRegions, kit::plainVideo( 33, 17, 3, -10 ) ),
        };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size < headerSize ) {
            return 0;
        }
        const norvane::Size displaySize = displaySizes[data[4] % std::size( displaySizes )];
        if ( !fuzz::prepareScreenStage( [] { return std::vector<kit::AggEntry>{}; }, displaySize.width, displaySize.height ) ) {
            return 0;
        }
        VideoStage & stage = videoStage();
        norvane::Display::instance().resize( displaySize.width, displaySize.height );

        const auto action = static_cast<Video::VideoAction>( data[0] % 5 );
        const size_t regionCount = data[1] % 4;
        const size_t clickPoll = 1 + data[2] % 32;
        const uint64_t clockStep = 1 + data[3] % 100;
        std::vector<norvane::Rect> regions;
        for ( size_t i = 0; i < regionCount; ++i ) {
            const uint8_t * region = data + 5 + i * 6;
            // Never empty, so that the script's clicks can always end a looping video.
            regions.emplace_back( readInt16( region ), readInt16( region + 2 ), 1 + region[4] * 4, 1 + region[5] * 4 );
        }

        if ( !kit::writeFile( stage.data.path() + "/anim/" + fuzzVideoName, std::vector<uint8_t>( data + headerSize, data + size ) ) ) {
            return 0;
        }

        const norvane::Point clickAt = regions.empty() ? norvane::Point{ 64, 64 } : norvane::Point{ regions[0].x, regions[0].y };
        int result = 0;
        size_t presentations = 0;
        {
            const kit::PresentationRecorder & recorder = stage.recorder;
            recorder.clearLog();
            const kit::VideoScreenEvents events(
                clockStep,
                [&]( const kit::VideoPoll & poll ) -> std::vector<SDL_Event> {
                    if ( poll.index == 0 && !regions.empty() ) {
                        const norvane::Rect & last = regions.back();
                        return { kit::mouseMotion( last.x + last.width / 2, last.y + last.height / 2 ) };
                    }
                    if ( poll.index == clickPoll ) {
                        return { kit::mouseMotion( clickAt.x, clickAt.y ), kit::mouseDown( SDL_BUTTON_LEFT, clickAt.x, clickAt.y ),
                                 kit::mouseUp( SDL_BUTTON_LEFT, clickAt.x, clickAt.y ) };
                    }
                    if ( poll.index == clickPoll + 1 ) {
                        return kit::keyStroke( SDLK_SPACE );
                    }
                    return {};
                },
                mostPolls, regions );

            result = Video::ShowVideo( fuzzVideoName, action, regions );

            const norvane::Display & display = norvane::Display::instance();
            for ( const kit::Presentation & shown : recorder.log().presentations ) {
                const norvane::Rect & area = shown.area;
                if ( area.x < 0 || area.y < 0 || area.width < 0 || area.height < 0 || area.x + area.width > display.width() ||
                     area.y + area.height > display.height() ) {
                    std::abort();
                }
            }
            presentations = recorder.log().presentations.size();
        }
        Mixer::Stop( -1 );
        fuzz::endScreenStageAtExit();

        if ( result < 0 || ( result > 0 && static_cast<size_t>( result ) >= regions.size() ) ) {
            std::abort();
        }
        if ( action == Video::SOUND_ONLY && presentations != 0 ) {
            std::abort();
        }
        return 0;
    }
} // namespace fuzz_video_screen
