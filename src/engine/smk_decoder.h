// Our decoder of SMK videos: 8-bit palette-indexed frames built from 4 x 4 blocks
// and Huffman-coded streams, with up to seven audio tracks of raw or
// delta-compressed PCM.
//
// One SmkDecoder holds one open video: the whole file in memory, its picture
// (width x height palette indices that persist from frame to frame, since each
// frame only paints what changed), its 256-colour palette (red, green, blue,
// 0 to 255 each) and the current frame's audio of every enabled track. Frames are
// decoded strictly in order: first() rewinds and decodes frame 0, next() the
// following one. The object owns everything it hands out; pointers stay valid
// until the next first(), next(), open or close.
//
// The file is outside data. Every table, tree, record length and block run is
// checked against the bytes that are there: a damaged header refuses the open,
// a damaged frame ends with one error line and leaves the picture as far as it
// got. No input makes it read out of bounds, loop without end or allocate more
// than the limits below. Not thread-safe; one object per thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace norvane {
    class SmkDecoder
    {
    public:
        static constexpr int audioTrackCount = 7;
        static constexpr size_t paletteSize = 256 * 3;

        // Limits that no real video comes near; they keep a damaged file from asking for gigabytes.
        static constexpr int32_t maxFrameSide = 4096;
        static constexpr size_t maxFileSize = size_t{ 512 } << 20;
        static constexpr size_t maxAudioBytesPerFrame = size_t{ 1 } << 20;

        struct AudioTrackInfo
        {
            uint32_t sampleRate{ 0 };
            uint8_t channels{ 0 };
            uint8_t bitsPerSample{ 0 };
            bool compressed{ false };
        };

        enum class FrameResult
        {
            Decoded,
            // There is no further frame (or no open video); nothing changed.
            End,
            // The frame's data is damaged; an error line was written.
            Damaged
        };

        SmkDecoder();
        SmkDecoder( const SmkDecoder & ) = delete;
        SmkDecoder & operator=( const SmkDecoder & ) = delete;
        ~SmkDecoder();

        // Reads the whole file. A file that cannot be read gives false without an error line; a damaged one gives
        // false and an error line. Either way any video opened before is closed.
        bool openFile( const std::string & path );
        bool openMemory( std::vector<uint8_t> bytes );
        void close();

        bool isOpen() const { return _video != nullptr; }

        // The size of the picture and the number of frames; 0 when nothing is open.
        int32_t width() const;
        int32_t height() const;
        uint32_t frameCount() const;

        // Always above 0 for an open video.
        double microsecondsPerFrame() const;

        // Bit t is set for every audio track t the file declares.
        uint8_t audioTrackMask() const;

        // Zeros for a track that does not exist.
        AudioTrackInfo audioTrackInfo( int track ) const;

        // Video is decoded and audio is not, until switched. Switching takes effect at the next frame.
        void enableVideo( bool enable );
        void enableAudio( int track, bool enable );

        // Starts again from a black palette and an all-zero picture and decodes frame 0.
        FrameResult first();

        // Decodes the frame after the current one; End after the last.
        FrameResult next();

        // Index of the frame decoded last.
        uint32_t currentFrame() const;

        // 768 bytes: red, green, blue of each of the 256 colours; all 0 when nothing is open.
        const std::array<uint8_t, paletteSize> & palette() const;

        // width() x height() palette indices, row after row; null when nothing is open.
        const uint8_t * frame() const;

        // The current frame's samples of an enabled track, as the track's format gives them: 8-bit unsigned or
        // 16-bit signed little-endian, stereo interleaved left, right. Size 0 when the frame carries none.
        const uint8_t * audioData( int track ) const;
        size_t audioSize( int track ) const;

    private:
        struct Video;

        std::unique_ptr<Video> _video;
    };
} // namespace norvane
