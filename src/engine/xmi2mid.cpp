#include "xmi2mid.h"

#include <algorithm>
#include <array>
#include <iomanip>
#include <limits>

#include "logging.h"
#include "serialize.h"

namespace {
    constexpr uint32_t makeTag( const char ( &id )[5] )
    {
        return ( static_cast<uint32_t>( static_cast<uint8_t>( id[0] ) ) << 24 ) |
               ( static_cast<uint32_t>( static_cast<uint8_t>( id[1] ) ) << 16 ) |
               ( static_cast<uint32_t>( static_cast<uint8_t>( id[2] ) ) << 8 ) | static_cast<uint8_t>( id[3] );
    }

    constexpr uint32_t TAG_FORM = makeTag( "FORM" );
    constexpr uint32_t TAG_INFO = makeTag( "INFO" );
    constexpr uint32_t TAG_CAT0 = makeTag( "CAT " );
    constexpr uint32_t TAG_XDIR = makeTag( "XDIR" );
    constexpr uint32_t TAG_XMID = makeTag( "XMID" );
    constexpr uint32_t TAG_TIMB = makeTag( "TIMB" );
    constexpr uint32_t TAG_RBRN = makeTag( "RBRN" );
    constexpr uint32_t TAG_EVNT = makeTag( "EVNT" );
    constexpr uint32_t TAG_MTHD = makeTag( "MThd" );
    constexpr uint32_t TAG_MTRK = makeTag( "MTrk" );

    constexpr size_t groupHeaderSize = 12;

    constexpr uint8_t metaStatus = 0xFF;
    constexpr uint8_t metaEndOfTrack = 0x2F;
    constexpr uint8_t metaTempo = 0x51;
    constexpr uint8_t noteOffVelocity = 0x7F;

    // The MIDI tick lasts 1/120 s: at the default tempo of 500000 microseconds per
    // quarter note that is 60 ticks per quarter note.
    constexpr uint16_t defaultDivision = 60;

    // Track time never goes backwards, not even on absurd delays or durations:
    // a wrapped note-off would sort before its own note-on.
    uint32_t addTicks( const uint32_t time, const uint32_t ticks )
    {
        return ticks > std::numeric_limits<uint32_t>::max() - time ? std::numeric_limits<uint32_t>::max() : time + ticks;
    }

    // The variable-length form of the low 28 bits of a time, in 1 to 4 bytes.
    size_t packTime( const uint32_t value, std::array<uint8_t, 4> & bytes )
    {
        size_t groups = 1;
        if ( value & ( 0x7Fu << 21 ) ) {
            groups = 4;
        }
        else if ( value & ( 0x7Fu << 14 ) ) {
            groups = 3;
        }
        else if ( value & ( 0x7Fu << 7 ) ) {
            groups = 2;
        }

        for ( size_t i = 0; i + 1 < groups; ++i ) {
            bytes[i] = static_cast<uint8_t>( ( ( value >> ( 7 * ( groups - 1 - i ) ) ) & 0x7F ) | 0x80 );
        }
        bytes[groups - 1] = static_cast<uint8_t>( value & 0x7F );
        return groups;
    }

    // Reads a chunk's data, at most what remains of the input. False when the
    // chunk claims more than that. The pad byte of an odd-length chunk is skipped.
    bool readChunkData( StreamBuf & sb, const IFFChunkHeader & header, std::vector<uint8_t> & data )
    {
        const size_t available = std::min<size_t>( header.length, sb.sizeg() );
        data = available > 0 ? sb.getRaw( available ) : std::vector<uint8_t>();
        if ( available < header.length ) {
            return false;
        }
        if ( header.length % 2 != 0 ) {
            sb.skip( 1 );
        }
        return true;
    }

    void skipChunkData( StreamBuf & sb, const IFFChunkHeader & header )
    {
        sb.skip( header.length );
        if ( header.length % 2 != 0 ) {
            sb.skip( 1 );
        }
    }

    uint16_t divisionForTempo( const uint32_t tempo )
    {
        if ( tempo == 0 ) {
            return defaultDivision;
        }
        // A tempo fits in the 24 bits of its event, which gives at most 2013 ticks.
        // A division of 0 would leave a player dividing by zero, so an absurdly
        // fast tempo still gets one tick per quarter note.
        return static_cast<uint16_t>( std::max<uint32_t>( tempo * 3 / 25000, 1 ) );
    }
} // namespace

std::pair<uint32_t, uint32_t> readXMITime( const uint8_t * data, const size_t size )
{
    if ( size == 0 ) {
        return { 0, 0 };
    }
    if ( data[0] < 0x80 ) {
        return { data[0], 1 };
    }

    uint32_t value = 0;
    for ( uint32_t length = 0; length < 4; ++length ) {
        if ( length >= size ) {
            return { value, 0 };
        }
        const uint8_t byte = data[length];
        value = ( value << 7 ) | ( byte & 0x7F );
        if ( ( byte & 0x80 ) == 0 ) {
            return { value, length + 1 };
        }
    }

    ERROR_LOG( "Can't read XMI time: field bigger than 4 bytes" );
    if ( size < 5 ) {
        return { value, 0 };
    }
    return { ( value << 7 ) + data[4], 5 };
}

std::vector<uint8_t> packToMIDITime( const uint32_t value )
{
    std::array<uint8_t, 4> bytes;
    const size_t size = packTime( value, bytes );
    return std::vector<uint8_t>( bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>( size ) );
}

StreamBuf & operator>>( StreamBuf & sb, IFFChunkHeader & header )
{
    header.ID = sb.getBE32();
    header.length = sb.getBE32();
    return sb;
}

StreamBuf & operator>>( StreamBuf & sb, GroupChunkHeader & header )
{
    header.ID = sb.getBE32();
    header.length = sb.getBE32();
    header.type = sb.getBE32();
    return sb;
}

StreamBuf & operator<<( StreamBuf & sb, const IFFChunkHeader & header )
{
    sb.putBE32( header.ID );
    sb.putBE32( header.length );
    return sb;
}

StreamBuf & operator<<( StreamBuf & sb, const MidiEvents & events )
{
    for ( const MidiChunk & chunk : events.events ) {
        sb.putRaw( reinterpret_cast<const char *>( chunk.binaryTime.data() ), chunk.binaryTimeSize );
        sb.put8( chunk.type );
        sb.putRaw( reinterpret_cast<const char *>( events.data( chunk ) ), chunk.dataSize );
    }
    return sb;
}

StreamBuf & operator<<( StreamBuf & sb, const MidTrack & track )
{
    return sb << track.mtrk << track.events;
}

StreamBuf & operator<<( StreamBuf & sb, const MidTracks & tracks )
{
    for ( const MidTrack & track : tracks ) {
        sb << track;
    }
    return sb;
}

StreamBuf & operator<<( StreamBuf & sb, const MidData & data )
{
    sb << data.mthd;
    sb.putBE16( data.format );
    sb.putBE16( static_cast<uint16_t>( data.tracks.size() ) );
    sb.putBE16( data.ppqn );
    return sb << data.tracks;
}

XMIData::XMIData( const std::vector<uint8_t> & buf )
{
    StreamBuf sb( buf );

    GroupChunkHeader group;
    sb >> group;
    if ( group.ID != TAG_FORM || group.type != TAG_XDIR ) {
        ERROR_LOG( "parse error: form xdir" );
        return;
    }

    IFFChunkHeader iff;
    sb >> iff;
    if ( iff.ID != TAG_INFO || iff.length != 2 ) {
        ERROR_LOG( "parse error: info" );
        return;
    }
    const uint32_t numTracks = sb.getLE16();

    sb >> group;
    if ( group.ID != TAG_CAT0 || group.type != TAG_XMID ) {
        ERROR_LOG( "parse error: cat xmid" );
        return;
    }

    for ( uint32_t track = 0; track < numTracks; ++track ) {
        // A count the file cannot hold ends the list where the data end.
        if ( sb.sizeg() < groupHeaderSize ) {
            ERROR_LOG( "parse error: out of range" );
            return;
        }

        tracks.emplace_back();
        XMITrack & current = tracks.back();

        sb >> group;
        if ( group.ID != TAG_FORM || group.type != TAG_XMID ) {
            ERROR_LOG( "unknown tag: " << group.ID << " (expected FORM), " << group.type << " (expected XMID)" );
            continue;
        }

        sb >> iff;
        if ( iff.ID == TAG_TIMB ) {
            if ( !readChunkData( sb, iff, current.timb ) ) {
                ERROR_LOG( "parse error: out of range" );
                return;
            }
            sb >> iff;
        }
        if ( iff.ID == TAG_RBRN ) {
            skipChunkData( sb, iff );
            sb >> iff;
        }
        if ( iff.ID != TAG_EVNT ) {
            ERROR_LOG( "parse error: evnt" );
            return;
        }
        if ( !readChunkData( sb, iff, current.evnt ) ) {
            ERROR_LOG( "parse error: out of range" );
            return;
        }
    }
}

void MidiEvents::add( const uint32_t time, const uint8_t status, const std::initializer_list<uint8_t> head, const uint8_t * tail,
                      const size_t tailSize )
{
    MidiChunk chunk;
    chunk.time = time;
    chunk.type = status;
    chunk.dataOffset = eventBytes.size();
    chunk.dataSize = static_cast<uint16_t>( head.size() + tailSize );
    eventBytes.insert( eventBytes.end(), head );
    if ( tailSize > 0 ) {
        eventBytes.insert( eventBytes.end(), tail, tail + tailSize );
    }
    events.push_back( chunk );
}

MidiEvents::MidiEvents( const XMITrack & track )
{
    const uint8_t * ptr = track.evnt.data();
    const uint8_t * const end = ptr + track.evnt.size();

    uint32_t time = 0;
    bool damaged = false;
    // Every event takes at least two bytes, a note at least four for its two
    // events; the events never hold more data bytes than were read.
    events.reserve( track.evnt.size() / 2 + 1 );
    eventBytes.reserve( track.evnt.size() + 2 );

    while ( ptr < end && !damaged ) {
        const uint8_t status = *ptr;
        const size_t left = static_cast<size_t>( end - ptr );

        if ( status < 0x80 ) {
            time = addTicks( time, status );
            ++ptr;
            continue;
        }

        switch ( status & 0xF0 ) {
            case 0x80:
                // Durations replace note-offs in this format; a stray one is dropped
                // with the two data bytes a note-off has, and the track goes on.
                ERROR_LOG( "unknown st: 0x" << std::hex << std::setw( 2 ) << std::setfill( '0' ) << static_cast<int>( status )
                                            << ", ln: " << left );
                ptr += std::min<size_t>( left, 3 );
                break;

            case 0x90: {
                if ( left < 4 ) {
                    damaged = true;
                    break;
                }
                const std::pair<uint32_t, uint32_t> duration = readXMITime( ptr + 3, left - 3 );
                if ( duration.second == 0 ) {
                    damaged = true;
                    break;
                }
                add( time, status, { ptr[1], ptr[2] } );
                add( addTicks( time, duration.first ), static_cast<uint8_t>( status - 0x10 ), { ptr[1], noteOffVelocity } );
                ptr += 3 + duration.second;
                break;
            }

            case 0xA0:
            case 0xB0:
            case 0xE0:
                if ( left < 3 ) {
                    damaged = true;
                    break;
                }
                add( time, status, { ptr[1], ptr[2] } );
                ptr += 3;
                break;

            case 0xC0:
            case 0xD0:
                if ( left < 2 ) {
                    damaged = true;
                    break;
                }
                add( time, status, { ptr[1] } );
                ptr += 2;
                break;

            default: {
                // 0xFF is a meta event; 0xF0 to 0xFE are read the same way.
                if ( left < 3 || left - 3 < ptr[2] ) {
                    damaged = true;
                    break;
                }
                const uint8_t metaType = ptr[1];
                const uint8_t length = ptr[2];
                const uint8_t * payload = ptr + 3;
                ptr += 3 + length;

                if ( metaType == metaEndOfTrack ) {
                    if ( status == metaStatus ) {
                        // The end of the track; what follows is ignored.
                        ptr = end;
                    }
                    // Any other end marker would cut the track short where it stands.
                    break;
                }
                if ( metaType == metaTempo && length == 3 ) {
                    tempo = ( static_cast<uint32_t>( payload[0] ) << 16 ) | ( static_cast<uint32_t>( payload[1] ) << 8 ) | payload[2];
                }

                // The length of a meta event is a variable-length number in MIDI.
                if ( length < 0x80 ) {
                    add( time, metaStatus, { metaType, length }, payload, length );
                }
                else {
                    add( time, metaStatus, { metaType, 0x81, static_cast<uint8_t>( length & 0x7F ) }, payload, length );
                }
                break;
            }
        }
    }

    if ( damaged ) {
        ERROR_LOG( "event runs past the end of the track, st: 0x" << std::hex << std::setw( 2 ) << std::setfill( '0' )
                                                                  << static_cast<int>( *ptr )
                                                                  << ", ln: " << static_cast<size_t>( end - ptr ) );
    }

    // Equal times keep the order they were read in, so a note-off comes before a
    // note-on of the same time read after it.
    std::stable_sort( events.begin(), events.end(),
                      []( const MidiChunk & left, const MidiChunk & right ) { return left.time < right.time; } );

    // The end of the track comes last: after the last note-off, and after the
    // rest a tune keeps before it loops.
    const uint32_t endTime = events.empty() ? time : std::max( time, events.back().time );
    add( endTime, metaStatus, { metaEndOfTrack, 0x00 } );

    uint32_t previous = 0;
    for ( MidiChunk & chunk : events ) {
        chunk.binaryTimeSize = static_cast<uint8_t>( packTime( chunk.time - previous, chunk.binaryTime ) );
        previous = chunk.time;
    }
}

size_t MidiEvents::size() const
{
    size_t total = 0;
    for ( const MidiChunk & chunk : events ) {
        total += chunk.size();
    }
    return total;
}

MidTrack::MidTrack( const XMITrack & track ) : events( track )
{
    mtrk = IFFChunkHeader( TAG_MTRK, static_cast<uint32_t>( events.size() ) );
}

MidData::MidData( const std::vector<XMITrack> & xmiTracks ) : mthd( TAG_MTHD, 6 )
{
    tracks.reserve( xmiTracks.size() );
    for ( const XMITrack & track : xmiTracks ) {
        tracks.emplace_back( track );
    }
    ppqn = divisionForTempo( tracks.empty() ? 0 : tracks.front().events.tempo );
}

namespace Music {
    std::vector<uint8_t> Xmi2Mid( const std::vector<uint8_t> & xmi )
    {
        const XMIData xmiData( xmi );
        if ( xmiData.tracks.empty() ) {
            return {};
        }

        const MidData midData( xmiData.tracks );

        StreamBuf sb( 16 * 4096 );
        sb << midData;
        return std::vector<uint8_t>( sb.data(), sb.data() + sb.size() );
    }
} // namespace Music
