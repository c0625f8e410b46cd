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

#include <cstddef>
#include <cstdint>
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

// One MIDI event: its absolute time, and the bytes it is written as (delta time,
// status, data). Every event carries its own status byte.
struct MidiChunk
{
    MidiChunk( uint32_t time, uint8_t status, std::vector<uint8_t> data );

    // Bytes this event takes in the file.
    size_t size() const { return binaryTime.size() + 1 + data.size(); }

    uint32_t time{ 0 };
    uint8_t type{ 0 };
    std::vector<uint8_t> binaryTime;
    std::vector<uint8_t> data;
};

// The events of one track in time order, and the tempo the track sets
// (microseconds per quarter note, 0 when it sets none).
struct MidiEvents
{
    explicit MidiEvents( const XMITrack & track );

    // Bytes the events take in the file.
    size_t size() const;

    std::vector<MidiChunk> events;
    uint32_t tempo{ 0 };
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
StreamBuf & operator<<( StreamBuf & sb, const MidiChunk & chunk );
StreamBuf & operator<<( StreamBuf & sb, const MidiEvents & events );
StreamBuf & operator<<( StreamBuf & sb, const MidTrack & track );
StreamBuf & operator<<( StreamBuf & sb, const MidTracks & tracks );
StreamBuf & operator<<( StreamBuf & sb, const MidData & data );
