// Feeds arbitrary bytes to the SMK decoder as a whole video and decodes its frames with the picture and every audio
// track switched on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_target.h"
#include "kit_smk.h"
#include "smk_decoder.h"

namespace fuzz_smk {
    namespace {
        // Repeatable filler: the same count and seed give the same bytes, so the seeds never vary
        // between runs. The 32-bit state wraps by unsigned arithmetic and each byte is its bits 16
        // to 23. Seed 1 becomes 1103527590, whose upper half is 0x41C6, so the first byte is 0xC6.
        std::vector<uint8_t> pattern( const size_t count, uint32_t seed )
        {
            std::vector<uint8_t> bytes( count );
            for ( uint8_t & byte : bytes ) {
                seed = seed * 1103515245 + 12345;
                byte = static_cast<uint8_t>( seed >> 16 );
            }
            return bytes;
        }

        // Three 16 by 8 frames that differ in what they carry: palette and pixels, then pixels
        // alone, then palette operations alone.
        kit::SmkVideo smallVideo( const bool fullBlockModes )
        {
            kit::SmkVideo video;
            video.fullBlockModes = fullBlockModes;
            video.width = 16;
            video.height = 8;
            video.frames.resize( 3 );
            video.frames[0].palette = kit::smkTestPalette();
            video.frames[0].pixels = pattern( 16 * 8, 1 );
            std::vector<uint8_t> shapes( 16 * 8, 4 );
            // Columns 0 to 3 cycle through 0, 1, 2 and shift by one each row (0 1 2 0, then 1 2 0
            // 1), columns 4 and 5 hold 18, columns 6 and 7 hold 27, and the right half stays 4.
            for ( size_t i = 0; i < shapes.size(); ++i ) {
                shapes[i] =
                    ( i % 16 ) < 4 ? static_cast<uint8_t>( i % 3 ) : ( ( i % 16 ) < 8 ? static_cast<uint8_t>( ( i % 16 ) / 2 * 9 ) : 4 );
            }
            video.frames[1].pixels = shapes;
            video.frames[2].paletteOps = { 0x01, 0x02, 0x03, 0x43, 0x0A, 0x80 | 127, 0x80 | 122 };
            return video;
        }
    } // namespace

    FuzzSeeds seeds()
    {
        FuzzSeeds seeds;

        kit::SmkVideo plain = smallVideo( false );
        plain.tracks[0] = { 22050, 1, 8, false };
        for ( kit::SmkFrame & frame : plain.frames ) {
            frame.audio[0] = pattern( 40, 3 );
        }
        seeds.push_back( kit::makeSmk( plain ) );

        // The one seed with full block modes and a ring frame. It fills tracks 0 and 3, and the
        // next seed fills 1 and 2.
        kit::SmkVideo later = smallVideo( true );
        later.ringFrame = true;
        later.tracks[0] = { 44100, 2, 16, true };
        later.tracks[3] = { 22050, 1, 8, true };
        for ( kit::SmkFrame & frame : later.frames ) {
            frame.audio[0] = pattern( 64, 5 );
            frame.audio[3] = pattern( 30, 7 );
        }
        seeds.push_back( kit::makeSmk( later ) );

        kit::SmkVideo stereo = smallVideo( false );
        stereo.tracks[1] = { 11025, 2, 8, true };
        stereo.tracks[2] = { 11025, 1, 16, true };
        for ( kit::SmkFrame & frame : stereo.frames ) {
            frame.audio[1] = pattern( 48, 9 );
            frame.audio[2] = pattern( 24, 11 );
        }
        seeds.push_back( kit::makeSmk( stereo ) );
        return seeds;
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        norvane::SmkDecoder decoder;
        if ( !decoder.openMemory( std::vector<uint8_t>( data, data + size ) ) ) {
            return 0;
        }
        // Done before first(), so that the first frame is already decoded with its audio.
        for ( int track = 0; track < norvane::SmkDecoder::audioTrackCount; ++track ) {
            decoder.enableAudio( track, true );
        }

        // A frame costs its whole picture even when its data is a few bytes (a one-leaf tree reads no bits), so large
        // pictures get fewer frames; every path is reached within the first few.
        const uint64_t pixels = static_cast<uint64_t>( decoder.width() ) * static_cast<uint64_t>( decoder.height() );
        // The limit is 4194304 divided by the pixel count, held between 1 and 64: 16 by 8 gives
        // 32768 and is cut to 64, 640 by 480 gives 13, and 4096 by 4096 gives 0 and is raised to
        // 1.
        const uint64_t frameLimit = std::clamp<uint64_t>( ( uint64_t{ 1 } << 22 ) / pixels, 1, 64 );
        uint64_t frames = 0;
        // The count goes up after each decoded frame, before next() is called, so at most
        // frameLimit frames are decoded; a limit of 1 stops after first(). A result other than End
        // does not stop the loop by itself.
        for ( auto result = decoder.first(); result != norvane::SmkDecoder::FrameResult::End && ++frames < frameLimit;
              result = decoder.next() ) {
        }
        return 0;
    }
} // namespace fuzz_smk
