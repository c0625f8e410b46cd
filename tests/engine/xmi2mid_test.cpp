/*
 * Feeds XMI byte streams, built with the kit helpers or patched by hand, to the converter and
 * compares the resulting MIDI file byte for byte with one assembled by the helpers in the
 * anonymous namespace. The first tests pin the variable-length number routines, which later tests
 * then use to build or walk tracks. The middle ones cover event order, tempo, meta events and
 * damaged input, where both the surviving bytes and the number of logged lines matter. The last
 * two walk a long tune with the MIDI rules and pass a file through external command-line tools.
 */
#include "xmi2mid.h"

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "kit_files.h"
#include "kit_xmi.h"

namespace {
    using Bytes = std::vector<uint8_t>;

    // A delta time of zero followed by the end-of-track meta event. This is the whole body of a
    // track that yields no events, so tests use it where a track must exist but be empty.
    const Bytes endOfTrack{ 0x00, 0xFF, 0x2F, 0x00 };

    void append( Bytes & out, const Bytes & bytes )
    {
        out.insert( out.end(), bytes.begin(), bytes.end() );
    }

    // Appends the low bytes of the value, most significant first, so 6 over four bytes gives 00 00
    // 00 06. Higher bytes are dropped without notice, and the count must not exceed 4, since a
    // shift by 32 or more is undefined for this type.
    void putBE( Bytes & out, const uint32_t value, const int bytes )
    {
        for ( int i = bytes - 1; i >= 0; --i ) {
            out.push_back( static_cast<uint8_t>( value >> ( 8 * i ) ) );
        }
    }

    // The MIDI file we expect: format 0, the division, and one track chunk per
    // list of event bytes.
    Bytes midiFile( const uint16_t division, const std::vector<Bytes> & tracks )
    {
        Bytes out{ 'M', 'T', 'h', 'd' };
        // The header length covers the three 16-bit fields that follow: format, track count and
        // division.
        putBE( out, 6, 4 );
        putBE( out, 0, 2 );
        putBE( out, static_cast<uint32_t>( tracks.size() ), 2 );
        putBE( out, division, 2 );
        for ( const Bytes & track : tracks ) {
            append( out, { 'M', 'T', 'r', 'k' } );
            // The length counts the event bytes only, not the eight bytes of tag and length.
            putBE( out, static_cast<uint32_t>( track.size() ), 4 );
            append( out, track );
        }
        return out;
    }

    Bytes concat( const std::vector<Bytes> & parts )
    {
        Bytes out;
        for ( const Bytes & part : parts ) {
            append( out, part );
        }
        return out;
    }

    // The array reference accepts only a four-letter literal with its terminator, so a tag of the
    // wrong length does not compile. The first letter lands in the top byte: "FORM" gives
    // 0x464F524D, the number the parser prints in decimal when it rejects a tag.
    uint32_t tag( const char ( &id )[5] )
    {
        return ( static_cast<uint32_t>( id[0] ) << 24 ) | ( static_cast<uint32_t>( id[1] ) << 16 ) |
               ( static_cast<uint32_t>( id[2] ) << 8 ) | static_cast<uint32_t>( id[3] );
    }

    // Converts and returns what the conversion wrote on standard error.
    Bytes convert( const Bytes & xmi, std::string & errors )
    {
        // The capture has to begin before the conversion and be collected right after it, because
        // googletest allows one stderr capture at a time. The string is replaced and not appended
        // to, so loops can reuse it and still count the lines of a single run.
        testing::internal::CaptureStderr();
        Bytes mid = Music::Xmi2Mid( xmi );
        errors = testing::internal::GetCapturedStderr();
        return mid;
    }

    // Counts newline characters, so a last line without one is not counted. Tests use it to show
    // that one fault is logged once and does not set off further messages.
    size_t countLines( const std::string & text )
    {
        size_t lines = 0;
        for ( const char c : text ) {
            lines += c == '\n' ? 1 : 0;
        }
        return lines;
    }

    using kit::contains;
} // namespace

// Each byte holds seven bits, highest group first, with bit 7 set on all but the last byte. 128 is
// 1 * 128 + 0, hence 81 00. The cases sit on both sides of the points where the length grows. For
// 0xF0000081 only the low 28 bits, 0x81, survive, which is 129 and packs as 81 01.
TEST( Xmi2Mid, PacksTimesInOneToFourBytes )
{
    struct Case
    {
        uint32_t value;
        Bytes packed;
    };
    const Case cases[] = {
        { 0, { 0x00 } },
        { 127, { 0x7F } },
        { 128, { 0x81, 0x00 } },
        { 0x3FFF, { 0xFF, 0x7F } },
        { 0x4000, { 0x81, 0x80, 0x00 } },
        { 0x200000, { 0x81, 0x80, 0x80, 0x00 } },
        { 0x0FFFFFFF, { 0xFF, 0xFF, 0xFF, 0x7F } },
        // Bits above the 28 a MIDI time can hold are dropped.
        { 0x10000000, { 0x00 } },
        { 0xF0000081, { 0x81, 0x01 } },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( packToMIDITime( c.value ), c.packed ) << c.value;
    }
}

// The reader returns the value and the number of bytes it used. A length of 0 means the data ended
// before a byte with bit 7 clear was found, so callers must test the length before they trust the
// value.
TEST( Xmi2Mid, ReadsTimesWithinTheBytesGiven )
{
    struct Case
    {
        Bytes bytes;
        uint32_t value;
        uint32_t length;
    };
    const Case cases[] = {
        { { 0x00 }, 0, 1 },
        { { 0x7F, 0x81 }, 127, 1 },
        { { 0x81, 0x00 }, 128, 2 },
        { { 0xFF, 0xFF, 0xFF, 0x7F, 0x55 }, 0x0FFFFFFF, 4 },
        // Cut short by the end of the data: length 0, whatever the value so far.
        { {}, 0, 0 },
        { { 0x81 }, 1, 0 },
        { { 0x81, 0x80, 0x80 }, 0x4000, 0 },
    };
    for ( const Case & c : cases ) {
        const std::pair<uint32_t, uint32_t> time = readXMITime( c.bytes.data(), c.bytes.size() );
        EXPECT_EQ( time.second, c.length ) << testing::PrintToString( c.bytes );
        // For the cut-short cases only the length is checked; the value in the table is not
        // compared.
        if ( c.length != 0 ) {
            EXPECT_EQ( time.first, c.value ) << testing::PrintToString( c.bytes );
        }
    }

    // Round trip through both routines. All the values fit in 28 bits, since anything larger would
    // lose its top bits in packing and not come back equal.
    for ( const uint32_t value : { 0u, 1u, 0x7Fu, 0x80u, 0x1234u, 0x1FFFFFu, 0x200000u, 0x0ABCDEF1u } ) {
        const Bytes packed = packToMIDITime( value );
        const std::pair<uint32_t, uint32_t> time = readXMITime( packed.data(), packed.size() );
        EXPECT_EQ( time.first, value );
        EXPECT_EQ( time.second, packed.size() );
    }
}

TEST( Xmi2Mid, FiveByteTimeIsLoggedAndEndsOnItsFifthByte )
{
    // The first four bytes give 1, and the fifth is then added whole: 1 * 128 + 0x83 = 259. The
    // fifth byte has bit 7 set, yet the field stops there and the final 0x00 stays unread.
    const Bytes field{ 0x80, 0x80, 0x80, 0x81, 0x83, 0x00 };
    testing::internal::CaptureStderr();
    const std::pair<uint32_t, uint32_t> time = readXMITime( field.data(), field.size() );
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ( time.second, 5u );
    // The fifth byte counts whole, bit 7 included.
    EXPECT_EQ( time.first, ( 1u << 7 ) + 0x83 );
    EXPECT_TRUE( contains( errors, "readXMITime:  Can't read XMI time: field bigger than 4 bytes\n" ) ) << errors;

    testing::internal::CaptureStderr();
    // With only four of these bytes available the field is unfinished, so the length is 0 and not
    // 5. The capture around the call just keeps any message out of the test output; its text is
    // not checked.
    EXPECT_EQ( readXMITime( field.data(), 4 ).second, 0u );
    testing::internal::GetCapturedStderr();
}

// An XMI note carries its duration, while MIDI needs a separate note off. Here the note starts at
// 60 and lasts 0x78 = 120 ticks, so its note off falls at 180 and the end marker, read at 60, has
// to move behind it with a delta of 0.
TEST( Xmi2Mid, EndOfTrackComesAfterTheLastNoteOff )
{
    kit::XmiTrack track;
    track.delay( 0x3C ).note( 0, 0x3C, 0x64, 0x78 ).end();
    // Pins the bytes the builder produces, so the expected output below rests on known input and
    // not on the builder agreeing with the converter.
    ASSERT_EQ( track.events(), ( Bytes{ 0x3C, 0x90, 0x3C, 0x64, 0x78, 0xFF, 0x2F, 0x00 } ) );

    std::string errors;
    const Bytes mid = convert( kit::makeXmi( { track } ), errors );

    // The note off at 180 comes before the end of the track read at 60.
    EXPECT_EQ( mid, midiFile( 60, { { 0x3C, 0x90, 0x3C, 0x64, 0x78, 0x80, 0x3C, 0x7F, 0x00, 0xFF, 0x2F, 0x00 } } ) );
    EXPECT_EQ( errors, "" );
}

TEST( Xmi2Mid, EndOfTrackKeepsTheRestBeforeItAndIsAddedWhenMissing )
{
    kit::XmiTrack rest;
    // The note off falls at 10 and the end at 100, which leaves a delta of 90. The second note
    // sits behind the end marker and must not show up in the output.
    rest.note( 1, 40, 90, 10 ).delay( 100 ).end().note( 1, 41, 90, 10 );
    kit::XmiTrack unended;
    // No end marker here: the note off falls at 5 and the delay runs to 20, so the added end gets
    // a delta of 15.
    unended.note( 2, 50, 80, 5 ).delay( 20 );
    kit::XmiTrack empty;

    const Bytes mid = Music::Xmi2Mid( kit::makeXmi( { rest, unended, empty } ) );

    // The first track ends at 100, after its rest; what follows its end is not read.
    const Bytes first{ 0x00, 0x91, 40, 90, 10, 0x81, 40, 0x7F, 90, 0xFF, 0x2F, 0x00 };
    const Bytes second{ 0x00, 0x92, 50, 80, 5, 0x82, 50, 0x7F, 15, 0xFF, 0x2F, 0x00 };
    EXPECT_EQ( mid, midiFile( 60, { first, second, endOfTrack } ) );
}

// Adjacent delay bytes are summed: 127 + 127 = 254, written as 81 7E. The first note off and the
// second note on both fall at 264 on the same key and channel. If their order were swapped, the
// note off would cut the note that had just begun.
TEST( Xmi2Mid, DelaysAddUpAndEqualTimesKeepTheirReadOrder )
{
    kit::XmiTrack track;
    // Two delay bytes of 0x7F; the first note ends exactly when the second starts.
    track.raw( { 0x7F, 0x7F } ).note( 0, 60, 100, 10 ).delay( 10 ).note( 0, 60, 101, 0x81 ).program( 3, 7 ).controller( 3, 7, 99 ).end();

    const Bytes mid = Music::Xmi2Mid( kit::makeXmi( { track } ) );

    const Bytes events{ 0x81, 0x7E, 0x90, 60,   100,  // note on at 254
                        10,   0x80, 60,   0x7F,       // its note off at 264
                        0x00, 0x90, 60,   101,        // the next note on, read later
                        0x00, 0xC3, 7,                // program and controller keep their place
                        0x00, 0xB3, 7,    99,         //
                        0x81, 0x01, 0x80, 60,   0x7F, // note off 129 ticks later
                        0x00, 0xFF, 0x2F, 0x00 };
    EXPECT_EQ( mid, midiFile( 60, { events } ) );
}

// The expected divisions keep 120 ticks per second: tempo * 3 / 25000, rounded down. 500000 gives
// 60, and 0xFFFFFF gives 2013.27, so 2013. 8333 would round down to 0, which is why the result is
// held at 1 or more. With no tempo at all the division is 60.
TEST( Xmi2Mid, DivisionFollowsTheFirstTracksLastTempo )
{
    struct Case
    {
        std::vector<uint32_t> firstTrackTempos;
        uint16_t division;
    };
    const Case cases[] = {
        { {}, 60 },
        { { 500000 }, 60 },
        { { 1000000 }, 120 },
        { { 1000000, 250000 }, 30 },
        { { 0xFFFFFF }, 2013 },
        // Faster than a division can show: one tick, never zero.
        { { 8333 }, 1 },
        { { 1 }, 1 },
    };
    for ( const Case & c : cases ) {
        kit::XmiTrack first;
        for ( const uint32_t tempo : c.firstTrackTempos ) {
            first.tempo( tempo );
        }
        first.end();
        kit::XmiTrack second;
        // This tempo would give a division of 240, so the check fails if a later track has any say
        // in the result.
        second.tempo( 2000000 ).end();

        const Bytes mid = Music::Xmi2Mid( kit::makeXmi( { first, second } ) );
        // Fourteen bytes are the full header chunk. Bytes 10 and 11 hold the track count and bytes
        // 12 and 13 the division, so the size must be known before they are indexed.
        ASSERT_GE( mid.size(), 14u );
        EXPECT_EQ( mid[10], 0 );
        EXPECT_EQ( mid[11], 2 );
        EXPECT_EQ( ( mid[12] << 8 ) | mid[13], c.division ) << testing::PrintToString( c.firstTrackTempos );
    }
}

TEST( Xmi2Mid, MetaEventsBecomeMidiMetaEvents )
{
    kit::XmiTrack track;
    const Bytes longText( 200, 'a' );
    // The text is 200 bytes long, so its length takes two bytes, 81 48 (128 + 72). The F7 2F 00
    // event leaves nothing in the output, and the delay after it still counts, which puts the real
    // end at 5.
    track.tempo( 0x07A120 ).meta( 0x01, longText ).raw( { 0xF0, 0x7F, 0x01, 0x33 } ).raw( { 0xF7, 0x2F, 0x00 } ).delay( 5 ).end();

    const Bytes mid = Music::Xmi2Mid( kit::makeXmi( { track } ) );

    // A meta length is a variable-length number in MIDI; 0xF0 to 0xFE become meta
    // events, and an end marker under such a status does not end the track.
    const Bytes events = concat( { { 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20 },
                                   { 0x00, 0xFF, 0x01, 0x81, 0x48 },
                                   longText,
                                   { 0x00, 0xFF, 0x7F, 0x01, 0x33 },
                                   { 0x05, 0xFF, 0x2F, 0x00 } } );
    EXPECT_EQ( mid, midiFile( 60, { events } ) );
}

TEST( Xmi2Mid, StrayNoteOffIsLoggedAndTheTrackGoesOn )
{
    kit::XmiTrack track;
    // The two data bytes after 0x85 must be skipped with it. Read as delays they would add 60 + 64
    // ticks, and the second note would no longer start at 4.
    track.note( 0, 60, 100, 20 ).raw( { 0x85, 60, 64 } ).delay( 4 ).note( 0, 62, 100, 8 ).end();

    std::string errors;
    const Bytes mid = convert( kit::makeXmi( { track } ), errors );

    // The note offs are sorted by time and not by the order of their notes: the second note ends
    // at 12, the first at 20, so the deltas after the second note on are 8 and 8.
    const Bytes events{ 0x00, 0x90, 60, 100, 4, 0x90, 62, 100, 8, 0x80, 62, 0x7F, 8, 0x80, 60, 0x7F, 0x00, 0xFF, 0x2F, 0x00 };
    EXPECT_EQ( mid, midiFile( 60, { events } ) );
    // The number is hexadecimal and counts the bytes left from the status on: 3 for the stray
    // event, 1 for the delay, 4 for the note and 3 for the end marker, 11 in all.
    EXPECT_TRUE( contains( errors, "MidiEvents:  unknown st: 0x85, ln: b\n" ) ) << errors;
    EXPECT_EQ( countLines( errors ), 1u );
}

TEST( Xmi2Mid, EventsCutShortByTheirChunkEndTheTrack )
{
    struct Case
    {
        Bytes tail;
        std::string message;
    };
    // Each tail lacks something its event needs: a data byte, the duration, the end of a duration,
    // a meta length or part of the meta content. The reported count is the bytes from the status
    // to the end of the chunk, so it equals the size of the tail.
    const Case cases[] = {
        { { 0x91, 60, 100 }, "st: 0x91, ln: 3" },
        { { 0x91, 60, 100, 0x81 }, "st: 0x91, ln: 4" },
        { { 0x91, 60 }, "st: 0x91, ln: 2" },
        { { 0xB2, 7 }, "st: 0xb2, ln: 2" },
        { { 0xE0 }, "st: 0xe0, ln: 1" },
        { { 0xC1 }, "st: 0xc1, ln: 1" },
        { { 0xFF, 0x01 }, "st: 0xff, ln: 2" },
        { { 0xFF, 0x01, 0x05, 'a', 'b' }, "st: 0xff, ln: 5" },
        { { 0xF0, 0x2F, 0x10 }, "st: 0xf0, ln: 3" },
    };
    for ( const Case & c : cases ) {
        kit::XmiTrack track;
        // The good note ends at 20 and the delay reaches 30 before the broken event, so the
        // closing delta is 10. No part of the broken event may appear in the output, not even a
        // note on without its note off.
        track.note( 0, 60, 100, 20 ).delay( 30 ).raw( c.tail );

        std::string errors;
        const Bytes mid = convert( kit::makeXmi( { track } ), errors );

        // What came before stays, and the end of the track closes it at 30.
        const Bytes events{ 0x00, 0x90, 60, 100, 20, 0x80, 60, 0x7F, 10, 0xFF, 0x2F, 0x00 };
        EXPECT_EQ( mid, midiFile( 60, { events } ) ) << c.message;
        EXPECT_TRUE( contains( errors, "MidiEvents:  event runs past the end of the track, " + c.message + "\n" ) ) << errors;
        EXPECT_EQ( countLines( errors ), 1u ) << errors;
    }
}

TEST( Xmi2Mid, NoteTimeNeverWrapsPastItsStart )
{
    kit::XmiTrack track;
    // A five-byte duration of 0xFFFFFFFF starting at tick 1.
    track.delay( 1 ).raw( { 0x90, 60, 100, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F } );

    std::string errors;
    const Bytes mid = convert( kit::makeXmi( { track } ), errors );

    // The note off stays after its note on, at the last tick there is.
    const Bytes delta = packToMIDITime( 0xFFFFFFFF - 1 );
    const Bytes events = concat( { { 0x01, 0x90, 60, 100 }, delta, { 0x80, 60, 0x7F, 0x00, 0xFF, 0x2F, 0x00 } } );
    EXPECT_EQ( mid, midiFile( 60, { events } ) );
    EXPECT_TRUE( contains( errors, "field bigger than 4 bytes" ) ) << errors;
}

TEST( Xmi2Mid, ContainerErrorsGiveNothing )
{
    kit::XmiTrack track;
    track.note( 0, 60, 100, 10 ).end();
    const Bytes good = kit::makeXmi( { track } );
    // Shows that the intact file converts, so an empty result below can only come from the patch
    // or the cut.
    ASSERT_FALSE( Music::Xmi2Mid( good ).empty() );

    struct Case
    {
        size_t offset;
        Bytes replacement;
        std::string message;
    };
    // Offsets follow the layout of the built file: group tag at 0, its type at 8, the INFO tag at
    // 12, its length at 16, the track count at 20, the "CAT " tag at 22 and its type at 30. A
    // count of zero is not an error, so it gives an empty result with no message.
    const Case cases[] = {
        { 0, { 'F', 'O', 'R', 'X' }, "XMIData:  parse error: form xdir\n" },
        { 8, { 'X', 'M', 'I', 'D' }, "XMIData:  parse error: form xdir\n" },
        { 12, { 'I', 'N', 'F', 'X' }, "XMIData:  parse error: info\n" },
        { 16, { 0, 0, 0, 3 }, "XMIData:  parse error: info\n" },
        { 22, { 'C', 'A', 'T', 'S' }, "XMIData:  parse error: cat xmid\n" },
        { 30, { 'X', 'D', 'I', 'R' }, "XMIData:  parse error: cat xmid\n" },
        // No track in the file.
        { 20, { 0, 0 }, "" },
    };
    for ( const Case & c : cases ) {
        Bytes xmi = good;
        // Overwrites in place, so the file keeps its size and the offsets of everything else.
        std::copy( c.replacement.begin(), c.replacement.end(), xmi.begin() + static_cast<std::ptrdiff_t>( c.offset ) );

        std::string errors;
        EXPECT_TRUE( convert( xmi, errors ).empty() ) << c.message;
        if ( c.message.empty() ) {
            EXPECT_EQ( errors, "" );
        }
        else {
            EXPECT_TRUE( contains( errors, c.message ) ) << errors;
            EXPECT_EQ( countLines( errors ), 1u ) << errors;
        }
    }

    std::string errors;
    // The cuts fall inside the first group header, right after it, just before the track count and
    // in the middle of its two bytes. Each must give an empty result and exactly one message.
    for ( const size_t size : { 0, 1, 11, 12, 20, 21 } ) {
        EXPECT_TRUE( convert( Bytes( good.begin(), good.begin() + static_cast<std::ptrdiff_t>( size ) ), errors ).empty() ) << size;
        EXPECT_EQ( countLines( errors ), 1u ) << errors;
    }
}

TEST( Xmi2Mid, TruncatedEventChunkKeepsTheTracksRead )
{
    kit::XmiTrack first;
    first.note( 0, 60, 100, 10 ).end();
    kit::XmiTrack second;
    second.delay( 7 ).note( 1, 64, 90, 30 ).delay( 50 ).end();
    Bytes xmi = kit::makeXmi( { first, second } );
    // Cut the second event chunk after its delay and note on.
    xmi.resize( xmi.size() - 5 );

    std::string errors;
    const Bytes mid = convert( xmi, errors );

    const Bytes firstEvents{ 0x00, 0x90, 60, 100, 10, 0x80, 60, 0x7F, 0x00, 0xFF, 0x2F, 0x00 };
    // The note starts at 7 and lasts 30, so the track ends at 37 with a delta of 0; the delay of
    // 50 was in the part cut away.
    const Bytes secondEvents{ 0x07, 0x91, 64, 90, 30, 0x81, 64, 0x7F, 0x00, 0xFF, 0x2F, 0x00 };
    EXPECT_EQ( mid, midiFile( 60, { firstEvents, secondEvents } ) );
    EXPECT_TRUE( contains( errors, "XMIData:  parse error: out of range\n" ) ) << errors;
    EXPECT_EQ( countLines( errors ), 1u ) << errors;
}

TEST( Xmi2Mid, TrackCountIsBoundedByTheFile )
{
    kit::XmiTrack track;
    track.note( 0, 60, 100, 10 ).end();

    std::string errors;
    // The count field claims 0xFFFF tracks while the file holds one. The output must list only the
    // track that was read, and the search for the next one stops with a single message, not one
    // per claimed track.
    const Bytes mid = convert( kit::makeXmi( { track }, 0xFFFF ), errors );

    EXPECT_EQ( mid, midiFile( 60, { { 0x00, 0x90, 60, 100, 10, 0x80, 60, 0x7F, 0x00, 0xFF, 0x2F, 0x00 } } ) );
    EXPECT_TRUE( contains( errors, "XMIData:  parse error: out of range\n" ) ) << errors;
    EXPECT_EQ( countLines( errors ), 1u ) << errors;
}

TEST( Xmi2Mid, BadTrackFormLeavesAnEmptyTrack )
{
    kit::XmiTrack track;
    track.note( 0, 60, 100, 10 ).end();
    Bytes xmi = kit::makeXmi( { track } );
    // The track's group type, right after the "CAT " group header.
    const size_t typeOffset = 34 + 8;
    // The track group starts at 34, after 22 bytes of directory group and 12 bytes of "CAT "
    // header, and its type follows 8 bytes of tag and size. The check makes a change in the
    // builder's layout fail here and not patch some unrelated byte.
    ASSERT_EQ( std::string( xmi.begin() + typeOffset, xmi.begin() + typeOffset + 4 ), "XMID" );
    xmi[typeOffset + 3] = 'X';

    std::string errors;
    const Bytes mid = convert( xmi, errors );

    // The rejected track still counts: it comes out with nothing but its end marker, so the track
    // count stays at one.
    EXPECT_EQ( mid, midiFile( 60, { endOfTrack } ) );
    // One message reports both the group tag and the type as decimal numbers, so the correct
    // "FORM" is printed beside the wrong type.
    EXPECT_TRUE( contains( errors, "XMIData:  unknown tag: " + std::to_string( tag( "FORM" ) ) + " (expected FORM), " +
                                       std::to_string( tag( "XMIX" ) ) + " (expected XMID)\n" ) )
        << errors;
}

TEST( Xmi2Mid, TimbresAreKeptBranchesSkippedAndOddChunksPadded )
{
    kit::XmiTrack first;
    // The duration 200 needs two bytes, which makes five event bytes. The parser has to step over
    // the padding byte to find the next track.
    first.timbre( 5, 0 ).timbre( 9, 1 ).branches( { 1, 2, 3 } ).note( 0, 60, 100, 200 ); // odd-length events, no end
    kit::XmiTrack second;
    second.branches( {} ).program( 1, 2 ).end(); // odd again
    kit::XmiTrack third;                         // an empty event chunk
    kit::XmiTrack fourth;
    fourth.timbre( 1, 2 ).delay( 3 ).end();
    const Bytes xmi = kit::makeXmi( { first, second, third, fourth } );

    testing::internal::CaptureStderr();
    // Parsed once directly to look at the stored chunks and once through the converter to look at
    // the output; the empty capture covers both.
    const XMIData data( xmi );
    const Bytes mid = Music::Xmi2Mid( xmi );
    EXPECT_EQ( testing::internal::GetCapturedStderr(), "" );

    ASSERT_EQ( data.tracks.size(), 4u );
    // The timbre data is kept raw: a two-byte count, low byte first, then one pair per timbre.
    EXPECT_EQ( data.tracks[0].timb, ( Bytes{ 2, 0, 5, 0, 9, 1 } ) );
    EXPECT_EQ( data.tracks[0].evnt, first.events() );
    EXPECT_EQ( data.tracks[1].evnt, second.events() );
    EXPECT_TRUE( data.tracks[2].evnt.empty() );
    EXPECT_EQ( data.tracks[3].timb, ( Bytes{ 1, 0, 1, 2 } ) );
    EXPECT_EQ( data.tracks[3].evnt, fourth.events() );

    EXPECT_EQ( mid, midiFile( 60, { { 0x00, 0x90, 60, 100, 0x81, 0x48, 0x80, 60, 0x7F, 0x00, 0xFF, 0x2F, 0x00 },
                                    { 0x00, 0xC1, 2, 0x00, 0xFF, 0x2F, 0x00 },
                                    endOfTrack,
                                    { 0x03, 0xFF, 0x2F, 0x00 } } ) );
}

TEST( Xmi2Mid, MissingEventChunkStopsTheParse )
{
    // A track with timbres whose next chunk is not the event chunk.
    const Bytes content = concat( { kit::iffChunk( "TIMB", { 0, 0 } ), kit::iffChunk( "EVNX", { 0xFF, 0x2F, 0x00 } ) } );
    // INFO declares two tracks although one is present. After the bad chunk the parser must not
    // look for the second, which would log another line.
    const Bytes xmi = concat( { kit::iffGroup( "FORM", "XDIR", kit::iffChunk( "INFO", { 2, 0 } ) ),
                                kit::iffGroup( "CAT ", "XMID", kit::iffGroup( "FORM", "XMID", content ) ) } );

    std::string errors;
    const Bytes mid = convert( xmi, errors );

    // The track being read is kept, the second one is never reached.
    EXPECT_EQ( mid, midiFile( 60, { endOfTrack } ) );
    EXPECT_TRUE( contains( errors, "XMIData:  parse error: evnt\n" ) ) << errors;
    EXPECT_EQ( countLines( errors ), 1u ) << errors;
}

TEST( Xmi2Mid, LongTuneEndsEveryTrackOnce )
{
    const Bytes mid = Music::Xmi2Mid( kit::makeLongXmi( 3000 ) );
    // 14 bytes of file header and 8 of track header come before the first event.
    ASSERT_GE( mid.size(), 22u );

    // Walk the one track with the MIDI rules: every event its own status.
    const uint32_t length = ( static_cast<uint32_t>( mid[18] ) << 24 ) | ( mid[19] << 16 ) | ( mid[20] << 8 ) | mid[21];
    // Shows that the track length is exact and that nothing follows the single track.
    ASSERT_EQ( mid.size(), 22u + length );
    size_t pos = 22;
    size_t endMarkers = 0;
    size_t noteOns = 0;
    size_t noteOffs = 0;
    while ( pos < mid.size() ) {
        // MIDI delta times have the same form as the numbers this reader takes. A length of 0
        // would mean the track ends inside a delta.
        const std::pair<uint32_t, uint32_t> delta = readXMITime( mid.data() + pos, mid.size() - pos );
        ASSERT_NE( delta.second, 0u );
        pos += delta.second;
        ASSERT_LT( pos, mid.size() );
        const uint8_t status = mid[pos++];
        // A data byte here would mean that a status was left out, or that the walk has lost its
        // place.
        ASSERT_GE( status, 0x80 );
        switch ( status & 0xF0 ) {
            case 0x80:
                ++noteOffs;
                pos += 2;
                break;
            case 0x90:
                ++noteOns;
                pos += 2;
                break;
            case 0xC0:
                pos += 1;
                break;
            case 0xF0: {
                ASSERT_EQ( status, 0xFF );
                const uint8_t type = mid[pos];
                const std::pair<uint32_t, uint32_t> size = readXMITime( mid.data() + pos + 1, mid.size() - pos - 1 );
                // Steps over the type byte, the length field and the content, whose size is the
                // value just read.
                pos += 1 + size.second + size.first;
                if ( type == 0x2F ) {
                    ++endMarkers;
                    // The end marker must be the last thing in the track, so its end coincides
                    // with the end of the file.
                    EXPECT_EQ( pos, mid.size() );
                }
                break;
            }
            default:
                pos += 2;
                break;
        }
    }
    // The loop also stops if an event runs beyond the data, so only equality proves that the last
    // event was complete.
    EXPECT_EQ( pos, mid.size() );
    EXPECT_EQ( endMarkers, 1u );
    EXPECT_EQ( noteOns, 3000u );
    EXPECT_EQ( noteOffs, 3000u );
}

// A reader and writer no one here wrote must read our file back to the same
// bytes, with every note off before the end of its track.
TEST( Xmi2Mid, OutsideReaderReadsTheFileBackUnchanged )
{
    if ( access( "/usr/bin/midicsv", X_OK ) != 0 || access( "/usr/bin/csvmidi", X_OK ) != 0 ) {
        GTEST_SKIP() << "midicsv is not installed";
    }

    kit::XmiTrack melody;
    melody.tempo( 750000 ).program( 0, 19 ).controller( 0, 7, 110 ).meta( 0x03, Bytes( 150, 'm' ) );
    for ( uint8_t i = 0; i < 24; ++i ) {
        // Notes last from 40 to 247 ticks while most delays are 25, so many overlap and their note
        // offs need sorting. The last one lasts 247 and the end marker is read 25 ticks after its
        // start, so the end has to move back by 222.
        melody.note( static_cast<uint8_t>( i % 3 ), static_cast<uint8_t>( 48 + i ), 96, 40 + i * 9u ).delay( i % 4 == 0 ? 300 : 25 );
    }
    melody.end();

    const kit::TempDir dir;
    const Bytes mid = Music::Xmi2Mid( kit::makeXmi( { melody } ) );
    ASSERT_FALSE( mid.empty() );
    ASSERT_TRUE( kit::writeFile( dir.file( "tune.mid" ), mid ) );

    const std::string csv = dir.file( "tune.csv" );
    ASSERT_EQ( std::system( ( "/usr/bin/midicsv '" + dir.file( "tune.mid" ) + "' '" + csv + "' 2>/dev/null" ).c_str() ), 0 );
    // The -x option makes csvmidi write each status byte out. Without it, repeated statuses could
    // be left out and the file would no longer match byte for byte.
    ASSERT_EQ( std::system( ( "/usr/bin/csvmidi -x -z '" + csv + "' '" + dir.file( "back.mid" ) + "' 2>/dev/null" ).c_str() ), 0 );
    EXPECT_EQ( kit::readFile( dir.file( "back.mid" ) ), mid );

    const Bytes text = kit::readFile( csv );
    const std::string listing( text.begin(), text.end() );
    // The last three fields are format 0, one track and the division: 750000 * 3 / 25000 = 90.
    EXPECT_TRUE( contains( listing, "0, 0, Header, 0, 1, 90\n" ) ) << listing;
    size_t offs = 0;
    for ( size_t at = listing.find( "Note_off_c" ); at != std::string::npos; at = listing.find( "Note_off_c", at + 1 ) ) {
        ++offs;
    }
    EXPECT_EQ( offs, 24u );
    const size_t endTrack = listing.find( "End_track" );
    ASSERT_NE( endTrack, std::string::npos );
    // With a single track, no note event of either kind may be listed after its end.
    EXPECT_EQ( listing.find( "Note_", endTrack ), std::string::npos );
}
