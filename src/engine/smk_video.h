// The game's videos (the intro, campaign scenes, the end of a game) as a sequence
// of 8-bit frames with their palettes, for the video screen.
//
// Opening decodes the sound of the whole video at once: every audio track that
// holds samples becomes one complete WAV file in memory, ready to be played from
// memory by the mixer while the caller paces the frames at fps(). Frames are then
// handed out one by one; after the last frame the last one is handed out again
// until resetFrame() rewinds. A file that cannot be opened or is damaged gives an
// empty sequence: 0 x 0, no frames, no sound. Main thread only; not copyable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace norvane {
    class Image;
    class SmkDecoder;
} // namespace norvane

class SMKVideoSequence
{
public:
    // All tracks together may hold this much sound; more only comes from a damaged file.
    static constexpr size_t maxAudioBytes = size_t{ 256 } << 20;

    explicit SMKVideoSequence( const std::string & filePath );
    SMKVideoSequence( const SMKVideoSequence & ) = delete;
    SMKVideoSequence & operator=( const SMKVideoSequence & ) = delete;
    ~SMKVideoSequence();

    int width() const { return _width; }

    int height() const { return _height; }

    double fps() const { return _fps; }

    unsigned int frameCount() const { return _frameCount; }

    // One WAV file per audio track that produced samples, in track order.
    const std::vector<std::vector<uint8_t>> & getAudioChannels() const { return _audioChannels; }

    // Copies the current frame into a single-layer image at (x, y), clipped at the image's right and bottom edges,
    // reports the copied size and the frame's 768-byte palette (8-bit red, green, blue) and moves on to the next
    // frame. A two-layer or empty image, or a position outside it, copies nothing, reports 0 x 0 and does not move on.
    void getNextFrame( norvane::Image & image, int x, int y, int & width, int & height, std::vector<uint8_t> & palette );

    // The current frame's palette, 768 bytes; all black when the file could not be opened.
    std::vector<uint8_t> getCurrentPalette() const;

    // Back to the first frame.
    void resetFrame();

private:
    std::vector<std::vector<uint8_t>> _audioChannels;
    int32_t _width{ 0 };
    int32_t _height{ 0 };
    double _fps{ 0 };
    uint32_t _frameCount{ 0 };
    uint32_t _currentFrameId{ 0 };
    std::unique_ptr<norvane::SmkDecoder> _decoder;
};
