// A frame of a video offered as a choice, centred on a 1024 x 768 display with its two
// regions, the one under the pointer outlined, written as a PNG under "gallery/" in the
// test's working folder (or in the folder NORVANE_GALLERY_DIR names) and checked against
// the checksum of its pixels.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_video.h"
#include "image.h"
#include "image_file.h"
#include "kit_dataset.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_image.h"
#include "kit_screen.h"
#include "kit_smk.h"
#include "kit_video_screen.h"
#include "pal.h"
#include "screen.h"
#include "tools.h"

namespace {
    constexpr const char * videoGalleryFile = "video_regions_1024x768.png";
    constexpr uint32_t videoGalleryChecksum = 1207718501U;

    const std::string videoGalleryFolder = [] {
        const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
        if ( folder != nullptr && folder[0] != '\0' ) {
            return std::string( folder );
        }
        return ( std::filesystem::current_path() / "gallery" ).string();
    }();

    // Diagonal bands of the palette's colours under two discs, so that the cut and the outline show.
    kit::SmkVideo galleryVideo()
    {
        constexpr uint32_t width = 320;
        constexpr uint32_t height = 200;
        kit::SmkVideo video;
        video.width = width;
        video.height = height;
        video.frameRate = -6667;
        video.frames.resize( 1 );
        video.frames[0].palette = kit::smkTestPalette();
        std::vector<uint8_t> & pixels = video.frames[0].pixels;
        pixels.resize( width * height );
        for ( uint32_t y = 0; y < height; ++y ) {
            for ( uint32_t x = 0; x < width; ++x ) {
                const int32_t dx1 = static_cast<int32_t>( x ) - 90;
                const int32_t dy1 = static_cast<int32_t>( y ) - 80;
                const int32_t dx2 = static_cast<int32_t>( x ) - 240;
                const int32_t dy2 = static_cast<int32_t>( y ) - 140;
                uint8_t colour = static_cast<uint8_t>( 64 + ( ( x + y ) / 8 ) % 64 );
                if ( dx1 * dx1 + dy1 * dy1 < 40 * 40 ) {
                    colour = 200;
                }
                else if ( dx2 * dx2 + dy2 * dy2 < 30 * 30 ) {
                    colour = 150;
                }
                pixels[y * width + x] = colour;
            }
        }
        return video;
    }
} // namespace

TEST( VideoScreenGallery, AFrameWithTwoRegionsAndTheOutlineCentredAt1024x768 )
{
    const kit::VideoSession session;
    ASSERT_TRUE( session.isReady() );
    const kit::IsolatedRoots roots;
    const std::string folder = roots.first() + "/anim";
    ASSERT_TRUE( kit::makeDirs( folder ) );
    ASSERT_TRUE( kit::writeFile( folder + "/CHOICE.SMK", kit::makeSmk( galleryVideo() ) ) );

    norvane::Display::instance().resize( 1024, 768 );
    const kit::PresentationRecorder recorder;
    ASSERT_EQ( norvane::Display::instance().width(), 1024 );
    // The video lies at (352, 284); the regions frame its two discs, the pointer over the first.
    const std::vector<norvane::Rect> regions{ { 400, 322, 84, 84 }, { 550, 392, 64, 64 } };
    const kit::VideoScreenEvents events(
        1,
        []( const kit::VideoPoll & poll ) -> std::vector<SDL_Event> {
            if ( poll.index == 0 ) {
                return { kit::mouseMotion( 440, 360 ) };
            }
            return {};
        },
        1000, regions );

    ASSERT_EQ( Video::ShowVideo( "CHOICE.SMK", Video::PLAY_ONCE, regions ), 0 );
    ASSERT_EQ( recorder.log().presentations.size(), 1U );
    const norvane::Image & frame = recorder.log().presentations[0].frame;

    // Saved through the video's own colours.
    norvane::setGamePalette( kit::smkTestPalette() );
    std::filesystem::create_directories( videoGalleryFolder );
    const std::string path = videoGalleryFolder + "/" + videoGalleryFile;
    ASSERT_TRUE( norvane::Save( frame, path ) ) << path;
    const std::vector<uint8_t> pixels = kit::imageLayer( frame );
    EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), videoGalleryChecksum ) << "see " << path;
}
