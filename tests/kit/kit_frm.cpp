/*
 * Builds monster animation records and turns them into the flat bytes of the file format and of
 * fuzz inputs. A test fills an FrmRecord by hand or through the chained with... methods, often
 * starting from validFrmRecord, and frmBytes writes its fields in file order. frmFuzzSeed puts two
 * leading bytes before such a record, and readFrmFuzzInput takes that form apart again.
 */
#include "kit_frm.h"

#include <cstring>

#include "kit_bytes.h"

namespace {
    // The sum of what frmBytes writes: 5 bytes up to the blind offset, 112 x offsets, 41 for the
    // idles, 16 for delay and speeds, 12 for projectile offsets, 49 for the angles, 8 for the
    // troop count offsets, 34 frame counts and 34 * 16 = 544 frames.
    constexpr size_t frmRecordSize = 821;

    // Copies the bit pattern instead of converting the value: 1.0f becomes 0x3F800000, not 1. A
    // pointer cast in place of memcpy would break the aliasing rules.
    uint32_t floatBits( const float value )
    {
        uint32_t bits;
        std::memcpy( &bits, &value, sizeof( bits ) );
        return bits;
    }

    // The casts keep the two's complement bits, so a y of -40 is written as 0xFFD8.
    void appendPoint( std::vector<uint8_t> & bytes, const kit::FrmPoint & point )
    {
        kit::appendLE16( bytes, static_cast<uint16_t>( point.x ) );
        kit::appendLE16( bytes, static_cast<uint16_t>( point.y ) );
    }
} // namespace

namespace kit {
    // The old frames are cleared first, so a shorter list leaves none of them behind its end. A
    // sequence past 33 or a 17th frame throws std::out_of_range from at().
    FrmRecord & FrmRecord::withFrames( const size_t sequence, const std::vector<uint8_t> & sequenceFrames )
    {
        frames.at( sequence ) = {};
        for ( size_t i = 0; i < sequenceFrames.size(); ++i ) {
            frames.at( sequence ).at( i ) = sequenceFrames[i];
        }
        frameCounts.at( sequence ) = static_cast<uint8_t>( sequenceFrames.size() );
        return *this;
    }

    FrmRecord & FrmRecord::withXOffsets( const size_t list, const std::vector<int8_t> & offsets )
    {
        frameXOffsets.at( list ) = {};
        for ( size_t i = 0; i < offsets.size(); ++i ) {
            frameXOffsets.at( list ).at( i ) = offsets[i];
        }
        return *this;
    }

    // The count comes from the priorities alone, so the second list may be of another length.
    // Entries past the given ones keep their old values; a sixth entry in either list throws.
    FrmRecord & FrmRecord::withIdles( const std::vector<float> & priorities, const std::vector<uint32_t> & secondValues )
    {
        idleCount = static_cast<uint8_t>( priorities.size() );
        for ( size_t i = 0; i < priorities.size(); ++i ) {
            idlePriorities.at( i ) = priorities[i];
        }
        for ( size_t i = 0; i < secondValues.size(); ++i ) {
            idleSecondValues.at( i ) = secondValues[i];
        }
        return *this;
    }

    FrmRecord & FrmRecord::withAngles( const std::vector<float> & angles )
    {
        projectileAngleCount = static_cast<uint8_t>( angles.size() );
        for ( size_t i = 0; i < angles.size(); ++i ) {
            projectileAngles.at( i ) = angles[i];
        }
        return *this;
    }

    FrmRecord validFrmRecord()
    {
        FrmRecord record;
        record.blindOffset = { 4, -40 };
        record.idleDelay = 1000;
        record.moveSpeed = 500;
        record.shootingSpeed = 0;
        record.flightSpeed = 0;
        record.troopCountOffsetNormal = 10;
        record.troopCountOffsetMirrored = -10;
        // X offset lists 1 to 4 hold as many values as sequences 1 to 4 have frames (2, 4, 1 and
        // 1), so a change to one of these sequences calls for the same change to its list.
        record.withIdles( { 1.0f }, { 7 } )
            .withFrames( 1, { 20, 21 } )
            .withFrames( 2, { 22, 23, 24, 25 } )
            .withFrames( 3, { 26 } )
            .withFrames( 4, { 27 } )
            .withFrames( 7, { 1 } )
            .withFrames( 8, { 2, 3, 2 } )
            .withFrames( 13, { 30, 31, 32 } )
            .withFrames( 14, { 33 } )
            .withFrames( 15, { 34 } )
            .withFrames( 16, { 40, 41 } )
            .withFrames( 17, { 42 } )
            .withFrames( 20, { 43, 44 } )
            .withFrames( 21, { 45 } )
            .withFrames( 24, { 46, 47 } )
            .withFrames( 25, { 48 } )
            .withXOffsets( 1, { 0, 4 } )
            .withXOffsets( 2, { 8, 12, 16, 20 } )
            .withXOffsets( 3, { 24 } )
            .withXOffsets( 4, { 30 } );
        return record;
    }

    // The order of the appends is the file layout. Arrays are written whole whatever their counts
    // say, so the size stays at 821 bytes even when a count is wrong.
    std::vector<uint8_t> frmBytes( const FrmRecord & record )
    {
        std::vector<uint8_t> bytes;
        bytes.reserve( frmRecordSize );
        bytes.push_back( record.firstByte );
        appendPoint( bytes, record.blindOffset );
        for ( const auto & list : record.frameXOffsets ) {
            for ( const int8_t offset : list ) {
                bytes.push_back( static_cast<uint8_t>( offset ) );
            }
        }
        bytes.push_back( record.idleCount );
        for ( const float priority : record.idlePriorities ) {
            appendLE32( bytes, floatBits( priority ) );
        }
        for ( const uint32_t value : record.idleSecondValues ) {
            appendLE32( bytes, value );
        }
        appendLE32( bytes, record.idleDelay );
        appendLE32( bytes, record.moveSpeed );
        appendLE32( bytes, record.shootingSpeed );
        appendLE32( bytes, record.flightSpeed );
        for ( const FrmPoint & offset : record.projectileOffsets ) {
            appendPoint( bytes, offset );
        }
        bytes.push_back( record.projectileAngleCount );
        for ( const float angle : record.projectileAngles ) {
            appendLE32( bytes, floatBits( angle ) );
        }
        appendLE32( bytes, static_cast<uint32_t>( record.troopCountOffsetNormal ) );
        appendLE32( bytes, static_cast<uint32_t>( record.troopCountOffsetMirrored ) );
        bytes.insert( bytes.end(), record.frameCounts.begin(), record.frameCounts.end() );
        for ( const auto & list : record.frames ) {
            bytes.insert( bytes.end(), list.begin(), list.end() );
        }
        return bytes;
    }
} // namespace kit

bool kit::readFrmFuzzInput( const uint8_t * data, const size_t size, FrmFuzzInput & input )
{
    if ( size < 2 ) {
        return false;
    }
    // The signed cast makes byte 0xFF the id -1; the range is -128 to 127.
    input.monsterId = static_cast<int8_t>( data[0] );
    input.control = data[1];
    input.record.assign( data + 2, data + size );
    // An input of 12 bytes with this bit set has 10 record bytes and gains 811 zeros. Without the
    // bit the record stays short, so the reader's handling of short data is still reached.
    if ( ( input.control & 1 ) != 0 && input.record.size() < frmRecordSize ) {
        input.record.resize( frmRecordSize );
    }
    return true;
}

// Just the low byte of the id is stored: -1 comes back as -1 from readFrmFuzzInput, but 300 would
// come back as 44. With a tail of 3 the input has 2 + 821 + 3 = 826 bytes.
std::vector<uint8_t> kit::frmFuzzSeed( const int monsterId, const uint8_t control, const FrmRecord & record, const size_t tail )
{
    std::vector<uint8_t> bytes{ static_cast<uint8_t>( monsterId ), control };
    const std::vector<uint8_t> body = frmBytes( record );
    bytes.insert( bytes.end(), body.begin(), body.end() );
    bytes.insert( bytes.end(), tail, 0xFF );
    return bytes;
}
