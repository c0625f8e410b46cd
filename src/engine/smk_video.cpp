/*
 * Turns a Smacker video into finished WAV files plus a stream of 8-bit pictures. The constructor
 * runs the decoder over the whole video once with pictures off to collect the sound, then rewinds
 * it with pictures on and keeps it. From then on the decoder stands on the frame to be delivered
 * next: getNextFrame() copies that frame and its palette first and advances afterwards. A null
 * decoder marks a failed open, and the public calls that need it test for that.
 */
#include "smk_video.h"

#include <array>
#include <cstring>

#include "image.h"
#include "logging.h"
#include "smk_decoder.h"

namespace {
    // Low byte first, as WAV requires: 0x1234 is written as 34 12. Bits above the lowest 16 are
    // dropped.
    void putLE16( std::vector<uint8_t> & out, const uint32_t value )
    {
        out.push_back( static_cast<uint8_t>( value ) );
        out.push_back( static_cast<uint8_t>( value >> 8 ) );
    }

    void putLE32( std::vector<uint8_t> & out, const uint32_t value )
    {
        putLE16( out, value & 0xFFFF );
        putLE16( out, value >> 16 );
    }

    // A whole WAV file: the 44-byte PCM header, then the samples as the decoder gave them.
    std::vector<uint8_t> makeWav( const std::vector<uint8_t> & samples, const norvane::SmkDecoder::AudioTrackInfo & info )
    {
        // The constructor admits at most maxAudioBytes (256 MiB) over all tracks, so the size fits
        // in 32 bits.
        const uint32_t dataSize = static_cast<uint32_t>( samples.size() );
        // Bytes of one sample across all channels: 16-bit stereo gives 2 * 16 / 8 = 4, and at
        // 22050 Hz a byte rate of 88200.
        const uint32_t blockAlign = static_cast<uint32_t>( info.channels ) * info.bitsPerSample / 8;

        std::vector<uint8_t> wav;
        wav.reserve( 44 + samples.size() );
        wav.insert( wav.end(), { 'R', 'I', 'F', 'F' } );
        // The RIFF size leaves out its own 8 leading bytes: 44 - 8 = 36 header bytes plus the
        // samples.
        putLE32( wav, dataSize + 36 );
        wav.insert( wav.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' } );
        putLE32( wav, 16 );
        putLE16( wav, 1 );
        putLE16( wav, info.channels );
        putLE32( wav, info.sampleRate );
        putLE32( wav, info.sampleRate * blockAlign );
        putLE16( wav, blockAlign );
        putLE16( wav, info.bitsPerSample );
        wav.insert( wav.end(), { 'd', 'a', 't', 'a' } );
        putLE32( wav, dataSize );
        wav.insert( wav.end(), samples.begin(), samples.end() );
        return wav;
    }
} // namespace

SMKVideoSequence::SMKVideoSequence( const std::string & filePath )
{
    auto decoder = std::make_unique<norvane::SmkDecoder>();
    if ( !decoder->openFile( filePath ) ) {
        return;
    }

    _width = decoder->width();
    _height = decoder->height();
    _frameCount = decoder->frameCount();
    const double usPerFrame = decoder->microsecondsPerFrame();
    // 100000 microseconds per frame give 10 fps; a duration that is not positive falls back to 15
    // and avoids the division.
    _fps = usPerFrame > 0 ? 1000000.0 / usPerFrame : 15.0;

    // The sound of the whole video is gathered in one pass that skips the pictures.
    const uint8_t trackMask = decoder->audioTrackMask();
    for ( int track = 0; track < norvane::SmkDecoder::audioTrackCount; ++track ) {
        // Bit n of the mask stands for track n: a mask of 5 enables tracks 0 and 2 and disables
        // the others.
        decoder->enableAudio( track, ( trackMask & ( 1 << track ) ) != 0 );
    }
    decoder->enableVideo( false );

    std::array<std::vector<uint8_t>, norvane::SmkDecoder::audioTrackCount> samples;
    size_t totalSize = 0;
    bool tooLong = false;
    for ( uint32_t frame = 0; frame < _frameCount && !tooLong; ++frame ) {
        if ( frame == 0 ) {
            decoder->first();
        }
        else {
            decoder->next();
        }
        for ( int track = 0; track < norvane::SmkDecoder::audioTrackCount; ++track ) {
            const size_t size = decoder->audioSize( track );
            if ( size == 0 ) {
                continue;
            }
            totalSize += size;
            // Tested before the samples are stored, so the buffers never exceed the limit. The
            // break leaves the track loop only; the flag ends the frame loop.
            if ( totalSize > maxAudioBytes ) {
                tooLong = true;
                break;
            }
            const uint8_t * data = decoder->audioData( track );
            samples[track].insert( samples[track].end(), data, data + size );
        }
    }

    if ( tooLong ) {
        ERROR_LOG( "The sound of the video " << filePath << " is longer than " << maxAudioBytes << " bytes; the video plays without it" );
    }
    else {
        for ( int track = 0; track < norvane::SmkDecoder::audioTrackCount; ++track ) {
            if ( !samples[track].empty() ) {
                _audioChannels.push_back( makeWav( samples[track], decoder->audioTrackInfo( track ) ) );
            }
        }
    }

    // Pictures must be on again before the rewind, since getNextFrame() reads the first frame
    // without advancing to it.
    decoder->enableVideo( true );
    decoder->first();
    _decoder = std::move( decoder );
}

// Defined here because the header only forward-declares SmkDecoder, and unique_ptr needs the
// complete type to delete it.
SMKVideoSequence::~SMKVideoSequence() = default;

void SMKVideoSequence::getNextFrame( norvane::Image & image, const int x, const int y, int & width, int & height,
                                     std::vector<uint8_t> & palette )
{
    if ( !_decoder || image.empty() || x < 0 || y < 0 || x >= image.width() || y >= image.height() || !image.singleLayer() ) {
        width = 0;
        height = 0;
        return;
    }

    width = _width;
    height = _height;

    const uint8_t * frame = _decoder->frame();
    uint8_t * out = image.image();
    // With equal sizes and no offset the rows of both pictures line up, so one copy does it.
    if ( _width == image.width() && _height == image.height() && x == 0 && y == 0 ) {
        std::memcpy( out, frame, static_cast<size_t>( _width ) * static_cast<size_t>( _height ) );
    }
    else {
        // A 320-pixel-wide video at x = 600 in a 640-pixel-wide image is cut to 40 columns. The
        // position was checked to lie inside the image, so at least one column remains.
        if ( x + width > image.width() ) {
            width = image.width() - x;
        }
        if ( y + height > image.height() ) {
            height = image.height() - y;
        }
        const size_t imageWidth = static_cast<size_t>( image.width() );
        for ( int row = 0; row < height; ++row ) {
            // The source advances by the full video width, not the clipped one, or clipped rows
            // would shear.
            std::memcpy( out + ( static_cast<size_t>( y ) + row ) * imageWidth + x, frame + static_cast<size_t>( row ) * _width,
                         static_cast<size_t>( width ) );
        }
    }

    // Taken before next() below, which moves the decoder on to another frame and its palette.
    const auto & colours = _decoder->palette();
    palette.assign( colours.begin(), colours.end() );

    // The last frame stays: further calls deliver it again.
    if ( _currentFrameId < _frameCount ) {
        ++_currentFrameId;
        if ( _currentFrameId < _frameCount ) {
            _decoder->next();
        }
    }
}

std::vector<uint8_t> SMKVideoSequence::getCurrentPalette() const
{
    if ( !_decoder ) {
        return std::vector<uint8_t>( norvane::SmkDecoder::paletteSize, 0 );
    }
    // After getNextFrame() the decoder has already moved on, so this is the palette of the frame
    // the next call will deliver.
    const auto & colours = _decoder->palette();
    return { colours.begin(), colours.end() };
}

void SMKVideoSequence::resetFrame()
{
    if ( !_decoder ) {
        return;
    }
    // Decoder position and counter must go back together, since the counter decides when
    // getNextFrame() stops advancing.
    _decoder->first();
    _currentFrameId = 0;
}
