// Conversion of the game's tunes from XMI (extended MIDI in an IFF container,
// where every note carries its own duration) into a Standard MIDI File that the
// music player can load. The conversion is pure computation on byte arrays: it
// keeps no state between calls, so any thread may convert a tune.
//
// What the result promises:
// - One MIDI track per XMI track, each ending in exactly one end-of-track event
//   that comes after every other event of the track, so no note is left sounding
//   when the track ends.
// - One MIDI tick lasts 1/120 s whatever the tempo: the division follows the
//   first track's tempo.
// - Damaged input never makes the reader look past its chunk or the file: every
//   event is bounded by its event chunk and every chunk by the bytes that remain.
//   Damage gives one error line and the tracks read before it, or an empty array
//   when nothing could be read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

class StreamBuf;

namespace Music {
    // The MIDI file, or an empty array when the input yields no track.
    std::vector<uint8_t> Xmi2Mid( const std::vector<uint8_t> & xmi );
} // namespace Music

// The value of the variable-length number at `data` and the number of bytes it
// takes. Only `size` bytes are there to read: a number that does not end within
// them gives the length 0. A number longer than four bytes ends with its fifth
// byte, whose whole value counts.
std::pair<uint32_t, uint32_t> readXMITime( const uint8_t * data, size_t size );

// The variable-length encoding of the low 28 bits of `value`, in 1 to 4 bytes.
std::vector<uint8_t> packToMIDITime( uint32_t value );

// Chunk identifiers are the four characters read as one big-endian number.
struct IFFChunkHeader
{
    IFFChunkHeader() = default;
    IFFChunkHeader( const uint32_t id, const uint32_t size ) : ID( id ), length( size ) {}

    uint32_t ID{ 0 };
    uint32_t length{ 0 };
};

struct GroupChunkHeader
{
    uint32_t ID{ 0 };
    uint32_t length{ 0 };
    uint32_t type{ 0 };
};

struct XMITrack
{
    std::vector<uint8_t> timb;
    std::vector<uint8_t> evnt;
};

// The tracks of an XMI file, parsed by the constructor.
struct XMIData
{
    explicit XMIData( const std::vector<uint8_t> & buf );

    std::vector<XMITrack> tracks;
};

// One MIDI event: its absolute time, its status byte, its delta time encoded
// as a variable-length number, and where its data bytes lie in the byte store of
// its track. Every event carries its own status byte. Events are small plain
// records so that a track of thousands of them is sorted without an allocation
// per event.
struct MidiChunk
{
    // Bytes this event takes in the file.
    size_t size() const { return binaryTimeSize + 1 + dataSize; }

    uint32_t time{ 0 };
    uint8_t type{ 0 };
    uint8_t binaryTimeSize{ 0 };
    std::array<uint8_t, 4> binaryTime{};
    size_t dataOffset{ 0 };
    uint16_t dataSize{ 0 };
};

// The events of one track in time order, the data bytes of all of them, and the
// tempo the track sets (microseconds per quarter note, 0 when it sets none).
struct MidiEvents
{
    explicit MidiEvents( const XMITrack & track );

    // Bytes the events take in the file.
    size_t size() const;

    const uint8_t * data( const MidiChunk & chunk ) const { return eventBytes.data() + chunk.dataOffset; }

    std::vector<MidiChunk> events;
    std::vector<uint8_t> eventBytes;
    uint32_t tempo{ 0 };

private:
    void add( uint32_t time, uint8_t status, std::initializer_list<uint8_t> head, const uint8_t * tail = nullptr, size_t tailSize = 0 );
};

struct MidTrack
{
    explicit MidTrack( const XMITrack & track );

    IFFChunkHeader mtrk;
    MidiEvents events;
};

using MidTracks = std::vector<MidTrack>;

struct MidData
{
    explicit MidData( const std::vector<XMITrack> & xmiTracks );

    IFFChunkHeader mthd;
    uint16_t format{ 0 };
    uint16_t ppqn{ 0 };
    MidTracks tracks;
};

StreamBuf & operator>>( StreamBuf & sb, IFFChunkHeader & header );
StreamBuf & operator>>( StreamBuf & sb, GroupChunkHeader & header );

StreamBuf & operator<<( StreamBuf & sb, const IFFChunkHeader & header );
StreamBuf & operator<<( StreamBuf & sb, const MidiEvents & events );
StreamBuf & operator<<( StreamBuf & sb, const MidTrack & track );
StreamBuf & operator<<( StreamBuf & sb, const MidTracks & tracks );
StreamBuf & operator<<( StreamBuf & sb, const MidData & data );
