// Tunes from the data archives are outside data: the whole file goes through the
// container reader, and the same bytes through the event converter as one
// track's events, which must always end in exactly one end-of-track event.
#include <cstdlib>

#include "fuzz_target.h"
#include "kit_xmi.h"
#include "xmi2mid.h"

namespace fuzz_xmi {
    FuzzSeeds seeds()
    {
        kit::XmiTrack short_;
        short_.delay( 0x3C ).note( 0, 0x3C, 0x64, 0x78 ).end();

        kit::XmiTrack rich;
        rich.timbre( 3, 0 ).branches( { 1, 2, 3 } ).tempo( 500000 ).program( 1, 40 ).controller( 1, 7, 90 );
        rich.note( 1, 60, 100, 300 ).delay( 200 ).note( 2, 64, 90, 20 ).meta( 0x01, { 'h', 'i' } ).raw( { 0xF0, 0x7F, 0x01, 0x00 } ).end();

        kit::XmiTrack unended;
        unended.note( 9, 36, 127, 5 ).delay( 7 );

        return { kit::makeXmi( { short_ } ), kit::makeXmi( { rich, unended } ), kit::makeLongXmi( 64 ), short_.events(), rich.events() };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        const std::vector<uint8_t> bytes( data, data + size );

        const std::vector<uint8_t> mid = Music::Xmi2Mid( bytes );
        if ( !mid.empty() && ( mid.size() < 14 || mid[0] != 'M' || mid[1] != 'T' || mid[2] != 'h' || mid[3] != 'd' ) ) {
            std::abort();
        }

        XMITrack track;
        track.evnt = bytes;
        const MidiEvents events( track );
        size_t endMarkers = 0;
        for ( const MidiChunk & chunk : events.events ) {
            if ( chunk.dataOffset + chunk.dataSize > events.eventBytes.size() ) {
                std::abort();
            }
            endMarkers += chunk.type == 0xFF && chunk.dataSize == 2 && events.data( chunk )[0] == 0x2F ? 1 : 0;
        }
        const MidiChunk & last = events.events.back();
        if ( endMarkers != 1 || last.dataSize != 2 || events.data( last )[0] != 0x2F || last.time < events.events.front().time ) {
            std::abort();
        }
        return 0;
    }
} // namespace fuzz_xmi
