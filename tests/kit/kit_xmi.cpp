/*
 * Composes XMI music in memory. An XmiTrack gathers event bytes in the order of the calls, with
 * timbres and branch data kept apart, and makeXmi wraps each track's parts in IFF chunks behind a
 * header that states the track count. Time moves on only through delay, and the end event is
 * written only when the caller asks for it.
 */
#include "kit_xmi.h"

#include <stdexcept>

#include "kit_bytes.h"

namespace {
    // The length is enforced because readers take the four bytes after the identifier as the size;
    // a shorter name needs padding, as in "CAT ".
    void putTag( std::vector<uint8_t> & out, const std::string & tag )
    {
        if ( tag.size() != 4 ) {
            throw std::invalid_argument( "an IFF identifier has four characters" );
        }
        out.insert( out.end(), tag.begin(), tag.end() );
    }

    void append( std::vector<uint8_t> & out, const std::vector<uint8_t> & bytes )
    {
        out.insert( out.end(), bytes.begin(), bytes.end() );
    }
} // namespace

namespace kit {
    // XMI adds up delay bytes below 0x80 instead of using MIDI's variable-length form. 300 ticks
    // become 127, 127 and 46, and 0 ticks write nothing.
    XmiTrack & XmiTrack::delay( uint32_t ticks )
    {
        while ( ticks > 0 ) {
            const uint32_t step = ticks > 0x7F ? 0x7F : ticks;
            _events.push_back( static_cast<uint8_t>( step ) );
            ticks -= step;
        }
        return *this;
    }

    // The duration travels with the note-on, so no note-off is written. It does not move time
    // forward: without a delay, the next note starts on the same tick.
    XmiTrack & XmiTrack::note( const uint8_t channel, const uint8_t key, const uint8_t velocity, const uint32_t duration )
    {
        _events.push_back( static_cast<uint8_t>( 0x90 | ( channel & 0x0F ) ) );
        _events.push_back( key );
        _events.push_back( velocity );
        append( _events, xmiVarLen( duration ) );
        return *this;
    }

    XmiTrack & XmiTrack::tempo( const uint32_t microsecondsPerQuarter )
    {
        // Three bytes, highest first: 600000 is 0x0927C0 and gives 09 27 C0. Bits above the 24th
        // are lost.
        return meta( 0x51, { static_cast<uint8_t>( microsecondsPerQuarter >> 16 ), static_cast<uint8_t>( microsecondsPerQuarter >> 8 ),
                             static_cast<uint8_t>( microsecondsPerQuarter ) } );
    }

    XmiTrack & XmiTrack::controller( const uint8_t channel, const uint8_t number, const uint8_t value )
    {
        return raw( { static_cast<uint8_t>( 0xB0 | ( channel & 0x0F ) ), number, value } );
    }

    XmiTrack & XmiTrack::program( const uint8_t channel, const uint8_t patch )
    {
        return raw( { static_cast<uint8_t>( 0xC0 | ( channel & 0x0F ) ), patch } );
    }

    XmiTrack & XmiTrack::meta( const uint8_t type, const std::vector<uint8_t> & data )
    {
        if ( data.size() > 0xFF ) {
            throw std::invalid_argument( "an XMI meta event holds at most 255 bytes" );
        }
        _events.push_back( 0xFF );
        _events.push_back( type );
        _events.push_back( static_cast<uint8_t>( data.size() ) );
        append( _events, data );
        return *this;
    }

    XmiTrack & XmiTrack::end()
    {
        return meta( 0x2F, {} );
    }

    XmiTrack & XmiTrack::raw( const std::vector<uint8_t> & bytes )
    {
        append( _events, bytes );
        return *this;
    }

    // The first two bytes of _timbres are a little-endian count, raised in place on each call, and
    // the pairs follow. Two calls leave 02 00 and then two patch and bank pairs.
    XmiTrack & XmiTrack::timbre( const uint8_t patch, const uint8_t bank )
    {
        if ( _timbres.empty() ) {
            _timbres = { 0, 0 };
        }
        const uint16_t count = static_cast<uint16_t>( ( _timbres[0] | ( _timbres[1] << 8 ) ) + 1 );
        _timbres[0] = static_cast<uint8_t>( count );
        _timbres[1] = static_cast<uint8_t>( count >> 8 );
        _timbres.push_back( patch );
        _timbres.push_back( bank );
        return *this;
    }

    // Replaces earlier branch data. The flag records the call itself, so empty data still counts
    // as given.
    XmiTrack & XmiTrack::branches( const std::vector<uint8_t> & data )
    {
        _branches = data;
        _hasBranches = true;
        return *this;
    }

    // Seven bits per byte, highest group first, with the top bit set on all but the last: 200
    // gives 81 48. Once a byte is out, zero groups must follow too, so 0x4000 gives 81 80 00. Four
    // bytes hold 28 bits; higher bits are dropped.
    std::vector<uint8_t> xmiVarLen( const uint32_t value )
    {
        std::vector<uint8_t> out;
        for ( int shift = 21; shift > 0; shift -= 7 ) {
            if ( ( value >> shift ) != 0 || !out.empty() ) {
                out.push_back( static_cast<uint8_t>( ( ( value >> shift ) & 0x7F ) | 0x80 ) );
            }
        }
        out.push_back( static_cast<uint8_t>( value & 0x7F ) );
        return out;
    }

    std::vector<uint8_t> iffChunk( const std::string & id, const std::vector<uint8_t> & data )
    {
        std::vector<uint8_t> out;
        putTag( out, id );
        appendBE32( out, static_cast<uint32_t>( data.size() ) );
        append( out, data );
        // The pad byte keeps the next chunk on an even offset and is not part of the stated size:
        // 3 data bytes give size 3 but 12 bytes in all.
        if ( data.size() % 2 != 0 ) {
            out.push_back( 0 );
        }
        return out;
    }

    std::vector<uint8_t> iffGroup( const std::string & id, const std::string & type, const std::vector<uint8_t> & content )
    {
        std::vector<uint8_t> out;
        putTag( out, id );
        // The size covers the type tag as well as the content, hence the 4. No padding is needed
        // as long as the content consists of chunks from iffChunk, which have even length.
        appendBE32( out, static_cast<uint32_t>( content.size() + 4 ) );
        putTag( out, type );
        append( out, content );
        return out;
    }

    std::vector<uint8_t> makeXmi( const std::vector<XmiTrack> & tracks )
    {
        return makeXmi( tracks, static_cast<uint16_t>( tracks.size() ) );
    }

    // The declared number goes only into the INFO chunk; the number of FORM groups follows the
    // tracks, so the two can be made to disagree.
    std::vector<uint8_t> makeXmi( const std::vector<XmiTrack> & tracks, const uint16_t declaredTracks )
    {
        std::vector<uint8_t> forms;
        for ( const XmiTrack & track : tracks ) {
            std::vector<uint8_t> content;
            if ( track.hasTimbres() ) {
                append( content, iffChunk( "TIMB", track.timbres() ) );
            }
            if ( track.hasBranches() ) {
                append( content, iffChunk( "RBRN", track.branchData() ) );
            }
            append( content, iffChunk( "EVNT", track.events() ) );
            append( forms, iffGroup( "FORM", "XMID", content ) );
        }

        // Low byte first, unlike the big-endian chunk sizes around it.
        const std::vector<uint8_t> count{ static_cast<uint8_t>( declaredTracks ), static_cast<uint8_t>( declaredTracks >> 8 ) };
        std::vector<uint8_t> out = iffGroup( "FORM", "XDIR", iffChunk( "INFO", count ) );
        append( out, iffGroup( "CAT ", "XMID", forms ) );
        return out;
    }

    // Depends on the number of notes alone, so equal calls give equal bytes.
    std::vector<uint8_t> makeLongXmi( const uint32_t notes )
    {
        XmiTrack track;
        track.timbre( 0, 0 ).timbre( 33, 0 ).timbre( 48, 0 ).timbre( 73, 0 );
        track.tempo( 600000 );
        for ( uint8_t channel = 0; channel < 4; ++channel ) {
            track.program( channel, static_cast<uint8_t>( channel * 16 ) ).controller( channel, 7, 100 );
        }
        for ( uint32_t i = 0; i < notes; ++i ) {
            const uint8_t channel = static_cast<uint8_t>( i % 4 );
            // Keys stay between 36 and 83. As 7 and 48 share no factor, 48 notes in a row use each
            // key once.
            const uint8_t key = static_cast<uint8_t>( 36 + ( i * 7 ) % 48 );
            // Overlapping notes of mixed lengths keep the sort honest.
            track.note( channel, key, static_cast<uint8_t>( 64 + i % 48 ), 30 + ( i * 13 ) % 200 );
            // A multiple of 16 is also a multiple of 4, so these events all fall on channel 0.
            if ( i % 16 == 0 ) {
                track.controller( channel, 10, static_cast<uint8_t>( i % 128 ) );
            }
            // The steps are 0, 10 and 20 ticks while the shortest note lasts 30, so each note
            // still sounds when the next begins, and every third step starts two notes together.
            track.delay( ( i % 3 ) * 10 );
        }
        track.delay( 60 ).end();
        return makeXmi( { track } );
    }
} // namespace kit
