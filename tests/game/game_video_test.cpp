// The video screen played on the tests' delay clock, which moves one step per input
// poll: when frames are presented and where, which palette changes reach the screen,
// how each way of ending a video ends it, where the video files are found, and what
// the screen puts back.
#include <cstdint>
#include <string>
#include <vector>

#include <signal.h>

#include <gtest/gtest.h>

#include "audio.h"
#include "cursor.h"
#include "end_signals.h"
#include "game_video.h"
#include "image.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_screen.h"
#include "kit_smk.h"
#include "kit_sound.h"
#include "kit_video_screen.h"
#include "localevent.h"
#include "pal.h"
#include "screen.h"
#include "smk_video.h"
#include "system.h"

namespace {
    // Every test has its own root folder, so one name serves them all. Writing it again within a
    // test replaces the earlier video.
    constexpr const char * videoTestName = "SCENE.SMK";

    // The folder is made first, and a failure there skips the write. The result is false if either
    // step fails, so callers assert it before they play anything.
    bool putVideoFile( const std::string & root, const std::string & folder, const std::string & name, const kit::SmkVideo & video )
    {
        const std::string dir = System::ConcatePath( root, folder );
        return kit::makeDirs( dir ) && kit::writeFile( System::ConcatePath( dir, name ), kit::makeSmk( video ) );
    }

    // Whether every pixel of the rectangle holds the colour index.
    bool videoAreaHolds( const norvane::Image & image, const norvane::Rect & area, const uint8_t colour )
    {
        // The right and bottom edges are exclusive, and nothing is clipped: the area must lie
        // inside the image. An empty area counts as holding the colour.
        for ( int32_t y = area.y; y < area.y + area.height; ++y ) {
            for ( int32_t x = area.x; x < area.x + area.width; ++x ) {
                if ( image.image()[y * image.width() + x] != colour ) {
                    return false;
                }
            }
        }
        return true;
    }

    uint8_t videoPixel( const norvane::Image & image, const int32_t x, const int32_t y )
    {
        // Rows lie one after another with the image's width as the stride, so (329, 245) on a 640
        // pixel wide frame is index 157129. The point must lie inside the image.
        return image.image()[y * image.width() + x];
    }

    // Two sound tracks long enough to play whenever a test looks, and a silent one between them.
    kit::SmkVideo videoWithLongSound( const uint32_t frames )
    {
        // The rate of -6667 is in hundredths of a millisecond, which is 66.67 ms per frame. Tests
        // see it as 67 ms, so the frames of a play that starts at 1000 come at 1067, 1134, 1201
        // and 1268.
        kit::SmkVideo video = kit::plainVideo( 32, 32, frames, -6667 );
        video.tracks[0] = { 22050, 1, 8, false };
        video.tracks[1] = { 22050, 1, 8, false };
        video.tracks[2] = { 11025, 1, 8, false };
        // 20 seconds in all, shared among the frames.
        for ( uint32_t i = 0; i < frames; ++i ) {
            // Four frames get 110250 sample bytes each on the first track. The pictures of those
            // frames last about 268 ms against 20 seconds of sound, so a track that has stopped
            // early was stopped by the screen and did not run out. Track 1 is declared but gets no
            // samples.
            video.frames[i].audio[0].assign( 22050 * 20 / frames, static_cast<uint8_t>( 100 + i ) );
            video.frames[i].audio[2].assign( 11025 * 20 / frames, static_cast<uint8_t>( 150 + i ) );
        }
        return video;
    }

    // Counts the busy channels from 0 to 15, which tells how many tracks are playing at once.
    // Where a test needs to know just whether there is sound, it asks the mixer about channel -1,
    // which stands for all channels together.
    int playingChannels()
    {
        int count = 0;
        for ( int channel = 0; channel < 16; ++channel ) {
            count += Mixer::isPlaying( channel ) ? 1 : 0;
        }
        return count;
    }

    // Gives every test a fresh session and its own data roots, then a 640 x 480 display with the
    // game palette. The positions in the tests follow from that size: a 32 x 32 video is centred
    // at ((640 - 32) / 2, (480 - 32) / 2), which is (304, 224).
    class VideoScreen : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal failure in SetUp keeps the test body from running, so no test plays a video
            // on a session that did not start.
            ASSERT_TRUE( _session.isReady() );
            norvane::Display::instance().resize( 640, 480 );
            norvane::setGamePalette( kit::datasetPalette() );
        }

        // Some videos leave their sound playing when they return, and a failed assertion can leave
        // a test early. Stopping all channels here keeps that sound out of the next test.
        void TearDown() override { Mixer::Stop( -1 ); }

        const std::string & root() const { return _roots.first(); }

        kit::VideoSession _session;
        kit::IsolatedRoots _roots;
    };
} // namespace

TEST_F( VideoScreen, PlayOncePresentsEachFrameOneFrameTimeApartInTheCentre )
{
    ASSERT_TRUE( kit::writeDatasetVideos( root() ) );
    const kit::PresentationRecorder recorder;
    // The clock moves 1 ms per poll, so presentation times can be checked to the millisecond.
    // Without an answer function no input arrives, and the video has to end by itself.
    const kit::VideoScreenEvents events( 1, nullptr );

    // The data set's intro has its one sound track.
    std::string path;
    ASSERT_TRUE( Video::isVideoFile( kit::introVideoName, path ) );
    EXPECT_EQ( SMKVideoSequence( path ).getAudioChannels().size(), 1U );

    EXPECT_EQ( Video::ShowVideo( kit::introVideoName, Video::PLAY_ONCE, {} ), 0 );
    EXPECT_EQ( events.overrun(), 0U );

    // 15 frames per second: 67 ms per frame, the first one frame time after the start (the clock stood at 1000).
    const norvane::Rect videoArea{ ( 640 - 64 ) / 2, ( 480 - 48 ) / 2, 64, 48 };
    // This refers to the recorder's live log and is not a copy, so the size check at the end of
    // the test also catches a presentation made after the last frame.
    const auto & shown = recorder.log().presentations;
    ASSERT_EQ( shown.size(), 4U );
    for ( size_t i = 0; i < shown.size(); ++i ) {
        EXPECT_EQ( shown[i].timeMs, 1067 + 67 * i ) << i;
        // The first presentation also covers whatever was presented before it.
        if ( i > 0 ) {
            EXPECT_EQ( shown[i].area, videoArea ) << i;
        }
        EXPECT_TRUE( videoAreaHolds( shown[i].frame, videoArea, static_cast<uint8_t>( 10 + i ) ) ) << i;
        // The rest of the display is black.
        EXPECT_EQ( videoPixel( shown[i].frame, 0, 0 ), 0 );
        // The pixel just left of the video, at (287, 216), must be black. Together with the area
        // check this fixes the left edge exactly.
        EXPECT_EQ( videoPixel( shown[i].frame, videoArea.x - 1, videoArea.y ), 0 );
    }
    // The intro's third frame brings a palette of its own and the fourth keeps it: only the first and the third
    // presentation change what the screen shows the colours with.
    EXPECT_GE( shown[0].paletteChanges, 1U );
    // The counts are compared with one another because the recorder's number before the first
    // frame is not fixed. An unchanged count means that the frame was shown without setting its
    // palette again.
    EXPECT_EQ( shown[1].paletteChanges, shown[0].paletteChanges );
    EXPECT_EQ( shown[2].paletteChanges, shown[1].paletteChanges + 1 );
    EXPECT_EQ( shown[3].paletteChanges, shown[2].paletteChanges );
    // Black afterwards for the next screen, and not presented.
    const norvane::Display & display = norvane::Display::instance();
    EXPECT_TRUE( videoAreaHolds( display, { 0, 0, 640, 480 }, 0 ) );
    EXPECT_EQ( shown.size(), 4U );
}

TEST_F( VideoScreen, AZeroFrameRateFieldPlaysAtTheFormatsTenFramesPerSecond )
{
    // The format's own default for a rate field of 0 is 100 ms per frame; a rate the sequence cannot report at all
    // would give 15 frames per second.
    ASSERT_TRUE( putVideoFile( root(), "anim", videoTestName, kit::plainVideo( 16, 16, 3, 0 ) ) );
    const kit::PresentationRecorder recorder;
    // A step of 5 ms divides the 100 ms frame time evenly, so each frame still falls exactly on
    // 1100, 1200 and 1300.
    const kit::VideoScreenEvents events( 5, nullptr );

    EXPECT_EQ( Video::ShowVideo( videoTestName, Video::PLAY_ONCE, {} ), 0 );
    const auto & shown = recorder.log().presentations;
    ASSERT_EQ( shown.size(), 3U );
    EXPECT_EQ( shown[0].timeMs, 1100U );
    EXPECT_EQ( shown[1].timeMs, 1200U );
    EXPECT_EQ( shown[2].timeMs, 1300U );
}

TEST_F( VideoScreen, AVideoLargerThanTheDisplayIsShownCutAtItsEdges )
{
    struct Case
    {
        uint32_t width;
        uint32_t height;
        norvane::Rect shown;
    };
    // A side longer than the display starts at 0 and is cut to the display's length, while a
    // shorter one is centred. For 700 x 300 the width becomes 640 and the top edge is (480 - 300)
    // / 2 = 90.
    const Case cases[] = {
        { 1000, 700, { 0, 0, 640, 480 } },
        { 700, 300, { 0, 90, 640, 300 } },
        { 200, 600, { 220, 0, 200, 480 } },
    };
    for ( const Case & c : cases ) {
        ASSERT_TRUE( putVideoFile( root(), "anim", videoTestName, kit::plainVideo( c.width, c.height, 2, -6667 ) ) );
        const kit::PresentationRecorder recorder;
        // Steps of 10 ms do not meet the 67 ms frame time exactly, which is fine because this test
        // checks places and colours but no times.
        const kit::VideoScreenEvents events( 10, nullptr );

        EXPECT_EQ( Video::ShowVideo( videoTestName, Video::PLAY_ONCE, {} ), 0 );
        const auto & shown = recorder.log().presentations;
        ASSERT_EQ( shown.size(), 2U ) << c.width << " x " << c.height;
        for ( size_t i = 0; i < shown.size(); ++i ) {
            if ( i > 0 ) {
                EXPECT_EQ( shown[i].area, c.shown ) << c.width << " x " << c.height;
            }
            EXPECT_TRUE( videoAreaHolds( shown[i].frame, c.shown, static_cast<uint8_t>( 10 + i ) ) ) << c.width << " x " << c.height;
        }
    }
}

TEST_F( VideoScreen, WithoutRegionsAKeyOrAnyClickEndsTheVideoAndItsSound )
{
    const kit::AudioDevice device;
    ASSERT_TRUE( Audio::isValid() );
    ASSERT_TRUE( putVideoFile( root(), "anim", videoTestName, videoWithLongSound( 10 ) ) );

    // The mouse inputs hold a press and its release, so each one is a complete click. The point
    // (5, 5) lies far from the centred video, which shows that a click anywhere counts.
    const std::vector<SDL_Event> inputs[] = {
        kit::keyStroke( SDLK_SPACE ),
        { kit::mouseDown( SDL_BUTTON_LEFT, 5, 5 ), kit::mouseUp( SDL_BUTTON_LEFT, 5, 5 ) },
        { kit::mouseDown( SDL_BUTTON_MIDDLE, 5, 5 ), kit::mouseUp( SDL_BUTTON_MIDDLE, 5, 5 ) },
        { kit::mouseDown( SDL_BUTTON_RIGHT, 5, 5 ), kit::mouseUp( SDL_BUTTON_RIGHT, 5, 5 ) },
    };
    for ( size_t k = 0; k < std::size( inputs ); ++k ) {
        const kit::PresentationRecorder recorder;
        bool soundWhilePlaying = false;
        const kit::VideoScreenEvents events( 1, [&]( const kit::VideoPoll & poll ) {
            // Two frames in: 1067 and 1134.
            if ( poll.nowMs == 1150 ) {
                // The sound is sampled before the input is handed over. Without this the later
                // check for silence would also pass for a video that had played no sound at all.
                soundWhilePlaying = Mixer::isPlaying( -1 );
                return inputs[k];
            }
            return std::vector<SDL_Event>{};
        } );

        EXPECT_EQ( Video::ShowVideo( videoTestName, Video::PLAY_ONCE, {} ), 0 ) << k;
        EXPECT_EQ( events.overrun(), 0U ) << k;
        EXPECT_EQ( recorder.log().presentations.size(), 2U ) << k;
        EXPECT_TRUE( soundWhilePlaying ) << k;
        EXPECT_FALSE( Mixer::isPlaying( -1 ) ) << k;
        // The pointer stays hidden while a video without regions plays.
        for ( const bool visible : events.cursorVisible() ) {
            EXPECT_FALSE( visible ) << k;
        }
    }
}

// Outside a game a signal ends the program from any video, one with regions too; in a game it waits for the adventure
// screen and the video plays in full.
TEST_F( VideoScreen, AnEndSignalEndsTheProgramOutsideAGameAndLetsAVideoInAGamePlayInFull )
{
    const kit::AudioDevice device;
    ASSERT_TRUE( Audio::isValid() );
    // 4 frames of 32 x 32 at (304, 224), the last at 1268.
    ASSERT_TRUE( putVideoFile( root(), "anim", videoTestName, videoWithLongSound( 4 ) ) );
    const norvane::Rect region{ 320, 240, 12, 12 };

    // Each case is played twice: once with the signal set to 0, to learn how many polls an
    // undisturbed play takes, and once with the real signal.
    struct Case
    {
        const char * what;
        Video::VideoAction action;
        bool withRegion;
        bool outsideAGame;
        int signal;
        // The poll the signal lands in, from 0; the next one takes it.
        size_t signalPoll;
    };
    // Poll n sees the time 1001 + n. Poll 150 thus falls at 1151, in the middle of the play, and
    // poll 600 at 1601, well after the last frame at 1268, when the third case is waiting for
    // input.
    const Case cases[] = {
        { "played once", Video::PLAY_ONCE, false, true, SIGINT, 150 },
        { "looped", Video::LOOP_UNTIL_INPUT, false, true, SIGTERM, 150 },
        { "waiting after the last frame", Video::PLAY_THEN_WAIT, false, true, SIGTERM, 600 },
        { "looped with a region", Video::LOOP_UNTIL_INPUT, true, true, SIGTERM, 150 },
        { "played once in a game", Video::PLAY_ONCE, false, false, SIGINT, 150 },
        { "looped with a region in a game", Video::LOOP_UNTIL_INPUT, true, false, SIGTERM, 150 },
    };
    // A video that nothing interrupts, for the polls a whole play takes; the region is clicked in poll 300.
    const auto play = [&region]( const Case & c, size_t & polls ) {
        const kit::VideoScreenEvents events( 1, [&c, &region]( const kit::VideoPoll & poll ) -> std::vector<SDL_Event> {
            // The signal is raised from inside a poll, so it lands at a known point of the play.
            // EndSignals has to be watching by then, because the default action of SIGINT and
            // SIGTERM ends the process.
            if ( poll.index == c.signalPoll && c.signal != 0 ) {
                EXPECT_EQ( raise( c.signal ), 0 );
            }
            if ( c.withRegion && poll.index == 300 ) {
                return { kit::mouseMotion( region.x, region.y ), kit::mouseDown( SDL_BUTTON_LEFT, region.x, region.y ),
                         kit::mouseUp( SDL_BUTTON_LEFT, region.x, region.y ) };
            }
            // A loop or a wait without a region would go on without end, so a key closes it in
            // poll 700, later than any signal in the table. A video played once needs no such
            // help.
            if ( !c.withRegion && c.action != Video::PLAY_ONCE && poll.index == 700 ) {
                return kit::keyStroke( SDLK_ESCAPE );
            }
            return {};
        } );
        const std::vector<norvane::Rect> regions = c.withRegion ? std::vector<norvane::Rect>{ region } : std::vector<norvane::Rect>{};
        bool ended = false;
        try {
            // The one region has index 0, so a click on it returns the same 0 as a video that runs
            // out or is ended by a key.
            EXPECT_EQ( Video::ShowVideo( videoTestName, c.action, regions ), 0 );
        }
        catch ( const norvane::EndRequested & ) {
            ended = true;
        }
        EXPECT_EQ( events.overrun(), 0U );
        polls = events.polls();
        // Runs on both ways out, since the exception has been caught by now. The next play then
        // starts with silent channels.
        Mixer::Stop( -1 );
        return ended;
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.what );
        Case quiet = c;
        quiet.signal = 0;
        size_t wholePolls = 0;
        // This play comes before the signal watch is set up and must end normally. Its poll count
        // is the measure for the in-game cases.
        ASSERT_FALSE( play( quiet, wholePolls ) );

        // The watch must exist before the play that raises the signal. The scope after it decides
        // what a pending signal does: with true the video throws EndRequested, with false the
        // signal is left for later.
        const norvane::EndSignals watch;
        const EndOnSignalScope answer( c.outsideAGame );
        size_t polls = 0;
        EXPECT_EQ( play( c, polls ), c.outsideAGame );
        if ( c.outsideAGame ) {
            // A signal raised in poll 150 gives a count of 151: the play ended before another poll
            // was counted. The signal is then used up, so it cannot end something else later.
            EXPECT_EQ( polls, c.signalPoll + 1 );
            EXPECT_FALSE( norvane::endSignalPending() );
        }
        else {
            // An equal count means that the signal neither shortened nor lengthened the play. It
            // must still be pending, or the request to end would be lost.
            EXPECT_EQ( polls, wholePolls );
            EXPECT_TRUE( norvane::endSignalPending() );
        }
    }
}

TEST_F( VideoScreen, LoopingWithRegionsIgnoresOtherInputAndReturnsTheClickedRegion )
{
    const kit::AudioDevice device;
    ASSERT_TRUE( Audio::isValid() );
    // 4 frames of 32 x 32 at (304, 224); the regions lie over the video.
    ASSERT_TRUE( putVideoFile( root(), "anim", videoTestName, videoWithLongSound( 4 ) ) );
    const std::vector<norvane::Rect> regions{ { 300, 220, 10, 10 }, { 320, 240, 12, 12 } };

    struct Case
    {
        norvane::Point click;
        int result;
    };
    // The first click lies inside the second region, which spans x 320 to 331 and y 240 to 251.
    // The other is the exact top left corner of the first region and shows that this edge belongs
    // to it.
    const Case cases[] = { { { 325, 245 }, 1 }, { { 300, 220 }, 0 } };
    for ( const Case & c : cases ) {
        const kit::PresentationRecorder recorder;
        std::vector<int> channelsAtPoll;
        const kit::VideoScreenEvents events( 1, [&]( const kit::VideoPoll & poll ) -> std::vector<SDL_Event> {
            switch ( poll.index ) {
                // The inputs in polls 10 to 40 must all be ignored: a key, a left click outside
                // the regions, a right click inside one, and a left press in a region that is
                // released elsewhere.
                case 10:
                    return kit::keyStroke( SDLK_ESCAPE );
                case 20:
                    return { kit::mouseDown( SDL_BUTTON_LEFT, 100, 100 ), kit::mouseUp( SDL_BUTTON_LEFT, 100, 100 ) };
                case 30:
                    return { kit::mouseDown( SDL_BUTTON_RIGHT, 325, 245 ), kit::mouseUp( SDL_BUTTON_RIGHT, 325, 245 ) };
                case 40:
                    // Pressed in a region, released outside it.
                    return { kit::mouseDown( SDL_BUTTON_LEFT, 325, 245 ), kit::mouseUp( SDL_BUTTON_LEFT, 400, 400 ) };
                case 50:
                    // The pointer moves to the place of the coming click without a button, which
                    // must not end the loop either.
                    return { kit::mouseMotion( c.click.x, c.click.y ) };
                case 300:
                    // Past the first wrap (4 frames: the fourth at 1268): both tracks started again beside the first two.
                    channelsAtPoll.push_back( playingChannels() );
                    return { kit::mouseDown( SDL_BUTTON_LEFT, c.click.x, c.click.y ),
                             kit::mouseUp( SDL_BUTTON_LEFT, c.click.x, c.click.y ) };
                default:
                    return {};
            }
        } );

        EXPECT_EQ( Video::ShowVideo( videoTestName, Video::LOOP_UNTIL_INPUT, regions ), c.result );
        EXPECT_EQ( events.overrun(), 0U );
        // Polls 0 to 300 make 301. Had one of the earlier inputs ended the video, the count would
        // be far lower, so this check covers all of them at once.
        EXPECT_EQ( events.polls(), 301U );
        // The fourth frame (at 1268) wrapped to the first and started the sound again.
        const auto & shown = recorder.log().presentations;
        ASSERT_EQ( shown.size(), 4U );
        ASSERT_EQ( channelsAtPoll.size(), 1U );
        // Two tracks started at the beginning and again at the wrap make four busy channels. The
        // first pair still has most of its 20 seconds left at that point.
        EXPECT_EQ( channelsAtPoll[0], 4 );
        EXPECT_FALSE( Mixer::isPlaying( -1 ) );
        for ( const bool visible : events.cursorVisible() ) {
            EXPECT_TRUE( visible );
        }
    }
}

TEST_F( VideoScreen, LoopingWrapsToTheFirstFrame )
{
    ASSERT_TRUE( putVideoFile( root(), "anim", videoTestName, kit::plainVideo( 32, 32, 3, -6667 ) ) );
    const norvane::Rect videoArea{ 304, 224, 32, 32 };
    const kit::PresentationRecorder recorder;
    // Seven frames (the last at 1469), then a key.
    const kit::VideoScreenEvents events(
        1, [&]( const kit::VideoPoll & poll ) { return poll.nowMs == 1480 ? kit::keyStroke( SDLK_a ) : std::vector<SDL_Event>{}; } );

    EXPECT_EQ( Video::ShowVideo( videoTestName, Video::LOOP_UNTIL_INPUT, {} ), 0 );
    const auto & shown = recorder.log().presentations;
    ASSERT_EQ( shown.size(), 7U );
    for ( size_t i = 0; i < shown.size(); ++i ) {
        // The three frames have the colours 10, 11 and 12, so the expected row is 10, 11, 12, 10,
        // 11, 12, 10. A repeated or skipped frame at the wrap would shift it.
        EXPECT_TRUE( videoAreaHolds( shown[i].frame, videoArea, static_cast<uint8_t>( 10 + i % 3 ) ) ) << i;
    }
}

TEST_F( VideoScreen, TheRegionUnderThePointerIsOutlinedTwice )
{
    ASSERT_TRUE( putVideoFile( root(), "anim", videoTestName, kit::plainVideo( 64, 64, 3, -6667 ) ) );
    // The video covers (288, 208) to (351, 271).
    const std::vector<norvane::Rect> regions{ { 300, 220, 10, 10 }, { 330, 240, 12, 12 } };
    const kit::PresentationRecorder recorder;
    const kit::VideoScreenEvents events(
        1,
        [&]( const kit::VideoPoll & poll ) -> std::vector<SDL_Event> {
            // The pointer moves in the very first poll, long before the first frame at 1067, so
            // that frame already has to carry the outline.
            if ( poll.index == 0 ) {
                return { kit::mouseMotion( 335, 245 ) };
            }
            return {};
        },
        1000, regions );

    Video::ShowVideo( videoTestName, Video::PLAY_ONCE, regions );
    const auto & shown = recorder.log().presentations;
    ASSERT_EQ( shown.size(), 3U );
    const norvane::Image & frame = shown[0].frame;
    // The region's own edge and the edge one pixel further out; inside and beyond stay the video's.
    EXPECT_EQ( videoPixel( frame, 330, 245 ), 51 );
    // The region starts at 330 and is 12 wide, so its last column is 330 + 12 - 1 = 341. The outer
    // outline adds the columns 329 and 342, and in the same way the rows 239 and 252.
    EXPECT_EQ( videoPixel( frame, 341, 245 ), 51 );
    EXPECT_EQ( videoPixel( frame, 329, 245 ), 51 );
    EXPECT_EQ( videoPixel( frame, 342, 245 ), 51 );
    EXPECT_EQ( videoPixel( frame, 335, 239 ), 51 );
    EXPECT_EQ( videoPixel( frame, 335, 252 ), 51 );
    // The first frame is filled with colour 10. Finding it inside the region and at 328 and 343
    // shows that the outline is two pixels thick and does not fill the region.
    EXPECT_EQ( videoPixel( frame, 335, 245 ), 10 );
    EXPECT_EQ( videoPixel( frame, 328, 245 ), 10 );
    EXPECT_EQ( videoPixel( frame, 343, 245 ), 10 );
    // The other region is not outlined.
    EXPECT_EQ( videoPixel( frame, 300, 225 ), 10 );
    // Both pixels lie on the video, which starts at x 288. They are where the inner and outer left
    // edges of the first region would be drawn.
    EXPECT_EQ( videoPixel( frame, 299, 225 ), 10 );
}

TEST_F( VideoScreen, PlayThenWaitKeepsTheLastFrameUntilInput )
{
    ASSERT_TRUE( putVideoFile( root(), "anim", videoTestName, kit::plainVideo( 32, 32, 3, -6667 ) ) );
    const norvane::Rect videoArea{ 304, 224, 32, 32 };

    struct Case
    {
        std::vector<norvane::Rect> regions;
        // The input during play, and the one that ends the wait.
        std::vector<SDL_Event> during;
        std::vector<SDL_Event> ending;
        int result;
    };
    const std::vector<SDL_Event> none;
    const std::vector<SDL_Event> click{ kit::mouseDown( SDL_BUTTON_LEFT, 320, 240 ), kit::mouseUp( SDL_BUTTON_LEFT, 320, 240 ) };
    const Case cases[] = {
        // Played out, then a key.
        { {}, none, kit::keyStroke( SDLK_x ), 0 },
        // Played out, then a right click.
        { {}, none, { kit::mouseDown( SDL_BUTTON_RIGHT, 1, 1 ), kit::mouseUp( SDL_BUTTON_RIGHT, 1, 1 ) }, 0 },
        // The second region clicked after the first frame: the frame stays until a key.
        { { { 0, 0, 5, 5 }, { 310, 230, 20, 20 } }, click, kit::keyStroke( SDLK_x ), 1 },
    };
    for ( size_t k = 0; k < std::size( cases ); ++k ) {
        // The case is used by reference inside the answer function below, so it has to stay in
        // place until the video has ended, which it does as an element of the array.
        const Case & c = cases[k];
        const kit::PresentationRecorder recorder;
        bool stillWaiting = false;
        const kit::VideoScreenEvents events( 1, [&]( const kit::VideoPoll & poll ) {
            // This lies between the first frame at 1067 and the second at 1134. The click in the
            // third case therefore stops the play with one frame shown, and the index of the
            // clicked region is kept until the key ends the wait.
            if ( poll.nowMs == 1100 ) {
                return c.during;
            }
            if ( poll.nowMs == 2000 ) {
                // Long after the last frame the screen still polls and the frame it showed last is on the display.
                stillWaiting = true;
                return c.ending;
            }
            return none;
        } );

        EXPECT_EQ( Video::ShowVideo( videoTestName, Video::PLAY_THEN_WAIT, c.regions ), c.result ) << k;
        EXPECT_EQ( events.overrun(), 0U ) << k;
        EXPECT_TRUE( stillWaiting ) << k;
        // The first poll sees 1001 and the thousandth sees 2000, so the ending input took effect
        // at once and nothing before it ended the wait.
        EXPECT_EQ( events.polls(), 1000U ) << k;
        const auto & shown = recorder.log().presentations;
        const size_t frames = c.during.empty() ? 3 : 1;
        ASSERT_EQ( shown.size(), frames ) << k;
        // A full play leaves the third frame with colour 10 + 3 - 1 = 12, while the case with the
        // click leaves the first with colour 10.
        EXPECT_TRUE( videoAreaHolds( shown.back().frame, videoArea, static_cast<uint8_t>( 10 + frames - 1 ) ) ) << k;
    }
}

TEST_F( VideoScreen, SoundOnlyReturnsAtOnceWithTheSoundPlaying )
{
    const kit::AudioDevice device;
    ASSERT_TRUE( Audio::isValid() );
    ASSERT_TRUE( putVideoFile( root(), "anim", videoTestName, videoWithLongSound( 2 ) ) );
    const kit::PresentationRecorder recorder;
    const kit::VideoScreenEvents events( 1, nullptr );

    // The region covers the whole display but changes nothing: with no polls there is no input to
    // compare it with, and the result is 0.
    EXPECT_EQ( Video::ShowVideo( videoTestName, Video::SOUND_ONLY, { { 0, 0, 640, 480 } } ), 0 );
    EXPECT_EQ( events.polls(), 0U );
    EXPECT_TRUE( recorder.log().presentations.empty() );
    // Three tracks are declared, but the middle one holds no samples, so two channels are busy.
    // They must still play after the call has returned.
    EXPECT_EQ( playingChannels(), 2 );

    // Another video over that sound, ended by a key: the key silences both.
    ASSERT_TRUE( putVideoFile( root(), "anim", "OTHER.SMK", kit::plainVideo( 32, 32, 5, -6667 ) ) );
    // The key comes at 1080, after the first frame at 1067 and before the second at 1134. The
    // recorder had seen nothing until then, so its total of one presentation belongs to this
    // video.
    const kit::VideoScreenEvents moreEvents(
        1, [&]( const kit::VideoPoll & poll ) { return poll.nowMs == 1080 ? kit::keyStroke( SDLK_x ) : std::vector<SDL_Event>{}; } );
    EXPECT_EQ( Video::ShowVideo( "OTHER.SMK", Video::PLAY_ONCE, {} ), 0 );
    EXPECT_EQ( recorder.log().presentations.size(), 1U );
    EXPECT_FALSE( Mixer::isPlaying( -1 ) );
}

TEST_F( VideoScreen, UntilTheSoundEndsWithoutAudioEndsAtOnce )
{
    // No AudioDevice is made in this test, so there is no sound whose end could be awaited. The
    // assertion makes sure that no device is left open from elsewhere.
    ASSERT_FALSE( Audio::isValid() );
    ASSERT_TRUE( kit::writeDatasetVideos( root() ) );
    const kit::PresentationRecorder recorder;
    const kit::VideoScreenEvents events( 1, nullptr );

    EXPECT_EQ( Video::ShowVideo( kit::introVideoName, Video::LOOP_UNTIL_SOUND_ENDS, {} ), 0 );
    // The end is noticed in the first poll, at 1001. The first frame is not due before 1067, so no
    // picture is presented.
    EXPECT_EQ( events.polls(), 1U );
    EXPECT_TRUE( recorder.log().presentations.empty() );
}

TEST_F( VideoScreen, AMissingEmptyOrDamagedFileShowsNothing )
{
    ASSERT_TRUE( putVideoFile( root(), "anim", "EMPTY.SMK", kit::plainVideo( 16, 16, 0, -6667 ) ) );
    // The first half of a valid file is kept, so the data breaks off early. The garbage file has a
    // proper signature followed by just three bytes, and the empty one is well formed but has no
    // frames.
    std::vector<uint8_t> damaged = kit::makeSmk( kit::plainVideo( 16, 16, 3, -6667 ) );
    damaged.resize( damaged.size() / 2 );
    ASSERT_TRUE( kit::writeFile( root() + "/anim/DAMAGED.SMK", damaged ) );
    ASSERT_TRUE( kit::writeFile( root() + "/anim/GARBAGE.SMK", { 'S', 'M', 'K', '2', 1, 2, 3 } ) );

    for ( const char * name : { "MISSING.SMK", "EMPTY.SMK", "DAMAGED.SMK", "GARBAGE.SMK" } ) {
        const kit::PresentationRecorder recorder;
        const kit::VideoScreenEvents events( 1, nullptr, 50 );
        norvane::Display::instance().fill( 7 );
        // No input is offered here, so a loop or a wait that was entered for a bad file would not
        // end by a key or a click. One poll count covers all three actions, and 0 means that each
        // returned before polling.
        for ( const auto action : { Video::PLAY_ONCE, Video::LOOP_UNTIL_INPUT, Video::PLAY_THEN_WAIT } ) {
            EXPECT_EQ( Video::ShowVideo( name, action, { { 0, 0, 10, 10 } } ), 0 ) << name;
        }
        EXPECT_EQ( events.polls(), 0U ) << name;
        EXPECT_TRUE( recorder.log().presentations.empty() ) << name;
    }
}

TEST_F( VideoScreen, TheFirstFolderThatHoldsTheFileWins )
{
    struct Case
    {
        std::vector<std::string> folders;
        std::string found;
    };
    // The order that comes out is anim, anim2, valdrath/anim and then data. Several cases name
    // data first, so the folder written first is not what decides.
    const Case cases[] = {
        { { "data" }, "data" },
        { { "data", "anim" }, "anim" },
        { { "data", "anim2" }, "anim2" },
        { { "data", "valdrath/anim" }, "valdrath/anim" },
        { { "anim2", "valdrath/anim" }, "anim2" },
        { { "anim", "anim2", "valdrath/anim", "data" }, "anim" },
    };
    for ( const Case & c : cases ) {
        // Each case gets an empty root of its own, so files from the case before cannot be found.
        // The variable points there for one turn of the loop.
        const kit::TempDir dataRoot;
        const kit::ScopedEnv dataEnv( "NORVANE_DATA", dataRoot.path().c_str() );
        for ( const std::string & folder : c.folders ) {
            ASSERT_TRUE( putVideoFile( dataRoot.path(), folder, videoTestName, kit::plainVideo( 16, 16, 1, -6667 ) ) );
        }
        std::string path;
        ASSERT_TRUE( Video::isVideoFile( videoTestName, path ) ) << c.found;
        const std::string tail = "/" + c.found + "/" + videoTestName;
        // The sizes are unsigned, so subtracting a longer tail from a shorter path would wrap to a
        // huge position. Stopping here keeps the substr below within the text.
        ASSERT_GE( path.size(), tail.size() );
        EXPECT_EQ( path.substr( path.size() - tail.size() ), tail );
        // Searching backwards from position 0 can match at the start alone, so a result of 0 means
        // that the path begins with this case's root.
        EXPECT_EQ( path.rfind( dataRoot.path(), 0 ), 0U ) << path;
    }

    // A preset text shows that a failed search leaves the caller's path as it was and does not
    // clear it.
    std::string path = "unchanged";
    EXPECT_FALSE( Video::isVideoFile( "NOWHERE.SMK", path ) );
    EXPECT_EQ( path, "unchanged" );
}

TEST_F( VideoScreen, TheVideoInTheDataFolderPlaysWhenNoVideoFolderHasIt )
{
    // Two videos of different sizes: which one plays shows which file was found.
    ASSERT_TRUE( putVideoFile( root(), "data", videoTestName, kit::plainVideo( 20, 20, 1, -6667 ) ) );
    {
        const kit::PresentationRecorder recorder;
        const kit::VideoScreenEvents events( 10, nullptr );
        Video::ShowVideo( videoTestName, Video::PLAY_ONCE, {} );
        ASSERT_EQ( recorder.log().presentations.size(), 1U );
        const norvane::Image & frame = recorder.log().presentations[0].frame;
        EXPECT_TRUE( videoAreaHolds( frame, { 310, 230, 20, 20 }, 10 ) );
        // The column just left of x 310 is black. Without this check a 40 x 40 video would also
        // pass, because it covers the whole 20 x 20 area.
        EXPECT_EQ( videoPixel( frame, 309, 230 ), 0 );
    }
    // The smaller video stays in the data folder, so both files exist for the second play and the
    // size on screen tells which one was chosen.
    ASSERT_TRUE( putVideoFile( root(), "anim", videoTestName, kit::plainVideo( 40, 40, 1, -6667 ) ) );
    {
        const kit::PresentationRecorder recorder;
        const kit::VideoScreenEvents events( 10, nullptr );
        Video::ShowVideo( videoTestName, Video::PLAY_ONCE, {} );
        ASSERT_EQ( recorder.log().presentations.size(), 1U );
        EXPECT_TRUE( videoAreaHolds( recorder.log().presentations[0].frame, { 300, 220, 40, 40 }, 10 ) );
    }
}

TEST_F( VideoScreen, ThePaletteAndThePointerAreBackAfterEveryEnding )
{
    ASSERT_TRUE( kit::writeDatasetVideos( root() ) );
    const std::vector<norvane::Rect> regions{ { 300, 230, 10, 10 } };

    // A strip of every colour index, shown through the game palette.
    norvane::Display & display = norvane::Display::instance();
    // Draws each of the 256 colour indexes as a column one pixel wide and four high, presents it
    // and reads the screen back. The result holds the colours as shown and not the indexes, so it
    // reveals a palette that was not put back.
    const auto paintIndexes = [&display]() {
        for ( int32_t x = 0; x < 256; ++x ) {
            norvane::Fill( display, x, 0, 1, 4, static_cast<uint8_t>( x ) );
        }
        display.render();
        return kit::readScreen();
    };
    const kit::ScreenPicture gamePicture = paintIndexes();
    ASSERT_EQ( gamePicture.width, 640 );

    struct Case
    {
        const char * name;
        Video::VideoAction action;
        bool withRegions;
        kit::VideoScreenEvents::Answer answer;
    };
    // The time is captured by value because the returned function is called long after this one
    // has returned.
    const auto keyAt = []( const uint64_t nowMs ) {
        return [nowMs]( const kit::VideoPoll & poll ) { return poll.nowMs == nowMs ? kit::keyStroke( SDLK_x ) : std::vector<SDL_Event>{}; };
    };
    // The intro changes its palette with the third frame at 1201, so a key at 1210 ends it while
    // that palette is in force. The click at 1300 and the key at 1400 both come after the fourth
    // frame at 1268.
    const Case cases[] = {
        { "played out", Video::PLAY_ONCE, false, nullptr },
        { "a key after the palette change", Video::PLAY_ONCE, false, keyAt( 1210 ) },
        { "a region clicked", Video::LOOP_UNTIL_INPUT, true,
          []( const kit::VideoPoll & poll ) {
              return poll.nowMs == 1300
                         ? std::vector<SDL_Event>{ kit::mouseDown( SDL_BUTTON_LEFT, 305, 235 ), kit::mouseUp( SDL_BUTTON_LEFT, 305, 235 ) }
                         : std::vector<SDL_Event>{};
          } },
        { "waited", Video::PLAY_THEN_WAIT, true, keyAt( 1400 ) },
        { "sound only", Video::SOUND_ONLY, true, nullptr },
    };
    // The pointer and its visibility are set below for every case; the tests after this one find them as it did.
    const CursorRestorer pointerBack;
    for ( const Case & c : cases ) {
        // Theme and visibility are set anew for every case, so a case that fails to restore them
        // cannot affect the result of the next one.
        Cursor::Get().SetThemes( Cursor::POINTER );
        norvane::cursor().show( true );
        {
            // The block ends the input source before the pointer and the colours are checked, so
            // these checks see the state after the whole screen is over.
            const kit::VideoScreenEvents events( 1, c.answer, 1000, regions );
            Video::ShowVideo( kit::introVideoName, c.action, c.withRegions ? regions : std::vector<norvane::Rect>{} );
            EXPECT_EQ( events.overrun(), 0U ) << c.name;
        }
        EXPECT_EQ( Cursor::Get().Themes(), Cursor::POINTER ) << c.name;
        EXPECT_TRUE( norvane::cursor().isVisible() ) << c.name;
        // A video leaves the display black, so the strip has to be painted again before its
        // colours can be compared with the first picture.
        const kit::ScreenPicture after = paintIndexes();
        ASSERT_EQ( after.width, 640 ) << c.name;
        for ( int32_t x = 0; x < 256; ++x ) {
            // Row 1 lies inside the four rows of the strip. Each of the 256 columns is compared,
            // so a single colour left over from the video is reported with its index.
            EXPECT_EQ( after.at( x, 1 ), gamePicture.at( x, 1 ) ) << c.name << ", colour " << x;
        }
    }
}
