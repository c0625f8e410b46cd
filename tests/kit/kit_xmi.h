// A writer of XMI tunes for tests: IFF groups and chunks (big-endian headers,
// odd-length chunks padded), a timbre chunk, and an event chunk built from
// delays, notes of given durations, tempo changes, controllers and raw bytes.
// A test builds a well-formed tune and then damages the few bytes it is about.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {
    // The events of one XMI track, in the order they are added.
    class XmiTrack
    {
    public:
        // Delay bytes of at most 0x7F ticks each, adding up to `ticks`.
        XmiTrack & delay( uint32_t ticks );
        // A note on whose duration stands in place of a note off.
        XmiTrack & note( uint8_t channel, uint8_t key, uint8_t velocity, uint32_t duration );
        XmiTrack & tempo( uint32_t microsecondsPerQuarter );
        XmiTrack & controller( uint8_t channel, uint8_t number, uint8_t value );
        XmiTrack & program( uint8_t channel, uint8_t patch );
        XmiTrack & meta( uint8_t type, const std::vector<uint8_t> & data );
        XmiTrack & end();
        // Bytes appended exactly as given, for damaged or unusual events.
        XmiTrack & raw( const std::vector<uint8_t> & bytes );

        // Patch and bank pairs of the timbre chunk; without any the track has none.
        XmiTrack & timbre( uint8_t patch, uint8_t bank );
        // The data of a branch chunk, which a reader skips.
        XmiTrack & branches( const std::vector<uint8_t> & data );

        const std::vector<uint8_t> & events() const { return _events; }
        const std::vector<uint8_t> & timbres() const { return _timbres; }
        const std::vector<uint8_t> & branchData() const { return _branches; }
        bool hasTimbres() const { return !_timbres.empty(); }
        bool hasBranches() const { return _hasBranches; }

    private:
        std::vector<uint8_t> _events;
        std::vector<uint8_t> _timbres;
        std::vector<uint8_t> _branches;
        bool _hasBranches{ false };
    };

    // The duration field of a note: seven bits per byte, high group first.
    std::vector<uint8_t> xmiVarLen( uint32_t value );

    // An IFF chunk: identifier, big-endian length, data and a pad byte after odd data.
    std::vector<uint8_t> iffChunk( const std::string & id, const std::vector<uint8_t> & data );
    // An IFF group ("FORM", "CAT "): identifier, length, type, then the content.
    std::vector<uint8_t> iffGroup( const std::string & id, const std::string & type, const std::vector<uint8_t> & content );

    // A whole XMI file holding the tracks. The declared track count is the number
    // of tracks unless given.
    std::vector<uint8_t> makeXmi( const std::vector<XmiTrack> & tracks );
    std::vector<uint8_t> makeXmi( const std::vector<XmiTrack> & tracks, uint16_t declaredTracks );

    // A tune of `notes` notes over four channels with controllers, program changes
    // and a tempo, long enough to time a conversion.
    std::vector<uint8_t> makeLongXmi( uint32_t notes );
} // namespace kit
