// Byte streams: the one byte-exact encoding of every binary file the program
// reads or writes and of every binary record it parses in memory.
//
// StreamBase fixes the encoding of the basic value types (table below) and of
// sequences; StreamBuf carries the bytes in a growable memory buffer (or reads a
// caller's memory in place), StreamFile through the C library's buffered files.
//
//   bool             1 byte, 0 or 1 (any non-zero byte reads as true)
//   char types       1 byte
//   short types      2 bytes in the stream's byte order
//   int types        4 bytes in the stream's byte order
//   std::string      32-bit length n, then the n bytes, no terminator
//   norvane::Point   x then y, each as a 32-bit int
//   vector, list     32-bit count, then the items in order
//   map              32-bit count, then key and value of each entry in key order
//   pair             first, then second
//
// Byte order is little-endian unless setbigendian(true). The fail bit reports
// data that are not there: a StreamBuf read that runs past the written bytes
// still yields zeros for the missing bytes but sets it, and so does any length
// or count read from the stream that is larger than the bytes that remain (such
// a read allocates nothing big: see overrunAllowance). A StreamFile sets it when
// getRaw cannot deliver, when a count or length exceeds the file, and when a
// write, flush or close fails; its fixed-size getters return 0 at the end of the
// file without setting it. The bit stays set until setfail(false).
//
// A stream object belongs to one thread at a time; nothing here locks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "math_base.h"

class StreamBase
{
public:
    // A length or count that runs past the remaining bytes by at most this much
    // is still read, padded with zero bytes (the stream's rule for short data);
    // beyond it the read gives an empty result so that a damaged length field
    // cannot make the program allocate gigabytes. Either way the fail bit is set.
    static constexpr size_t overrunAllowance = 4096;

    StreamBase() = default;
    StreamBase( const StreamBase & ) = default;
    StreamBase & operator=( const StreamBase & ) = default;

    virtual ~StreamBase() = default;

    virtual void skip( size_t n ) = 0;

    // The 16-bit getters give the value in the low 16 bits, get8 in the low 8 bits.
    virtual uint32_t getBE16() = 0;
    virtual uint32_t getLE16() = 0;
    virtual uint32_t getBE32() = 0;
    virtual uint32_t getLE32() = 0;

    virtual void putBE32( uint32_t value ) = 0;
    virtual void putLE32( uint32_t value ) = 0;
    virtual void putBE16( uint16_t value ) = 0;
    virtual void putLE16( uint16_t value ) = 0;

    // n = 0 reads all remaining bytes.
    virtual std::vector<uint8_t> getRaw( size_t n = 0 ) = 0;
    virtual void putRaw( const char * data, size_t n ) = 0;

    virtual uint32_t get8() = 0;
    virtual void put8( uint8_t value ) = 0;

    // Bytes that can still be read / written without growth, read and write position.
    virtual size_t sizeg() const = 0;
    virtual size_t sizep() const = 0;
    virtual size_t tellg() const = 0;
    virtual size_t tellp() const = 0;

    void setbigendian( const bool on ) { setbit( bigEndianBit, on ); }
    bool bigendian() const { return ( _flags & bigEndianBit ) != 0; }

    void setconstbuf( const bool on ) { setbit( constBufBit, on ); }
    bool isconstbuf() const { return ( _flags & constBufBit ) != 0; }

    void setfail( const bool on ) { setbit( failBit, on ); }
    bool fail() const { return ( _flags & failBit ) != 0; }

    uint32_t get16() { return bigendian() ? getBE16() : getLE16(); }
    uint32_t get32() { return bigendian() ? getBE32() : getLE32(); }

    void put16( const uint16_t value ) { bigendian() ? putBE16( value ) : putLE16( value ); }
    void put32( const uint32_t value ) { bigendian() ? putBE32( value ) : putLE32( value ); }

    StreamBase & operator<<( const bool value )
    {
        put8( value ? 1 : 0 );
        return *this;
    }
    StreamBase & operator<<( const char value )
    {
        put8( static_cast<uint8_t>( value ) );
        return *this;
    }
    StreamBase & operator<<( const signed char value )
    {
        put8( static_cast<uint8_t>( value ) );
        return *this;
    }
    StreamBase & operator<<( const unsigned char value )
    {
        put8( value );
        return *this;
    }
    StreamBase & operator<<( const short value )
    {
        put16( static_cast<uint16_t>( value ) );
        return *this;
    }
    StreamBase & operator<<( const unsigned short value )
    {
        put16( value );
        return *this;
    }
    StreamBase & operator<<( const int value )
    {
        put32( static_cast<uint32_t>( value ) );
        return *this;
    }
    StreamBase & operator<<( const unsigned int value )
    {
        put32( value );
        return *this;
    }
    StreamBase & operator<<( const std::string & text );
    // A literal is written as a string, not as the bool its pointer would become.
    StreamBase & operator<<( const char * text ) { return *this << ( text != nullptr ? std::string( text ) : std::string() ); }
    StreamBase & operator<<( const norvane::Point & point ) { return *this << point.x << point.y; }

    // Any other pointer would silently become a bool.
    template <class T>
    StreamBase & operator<<( const T * ) = delete;

    StreamBase & operator>>( bool & value )
    {
        value = get8() != 0;
        return *this;
    }
    StreamBase & operator>>( char & value )
    {
        value = static_cast<char>( get8() );
        return *this;
    }
    StreamBase & operator>>( signed char & value )
    {
        value = static_cast<signed char>( get8() );
        return *this;
    }
    StreamBase & operator>>( unsigned char & value )
    {
        value = static_cast<unsigned char>( get8() );
        return *this;
    }
    StreamBase & operator>>( short & value )
    {
        value = static_cast<short>( get16() );
        return *this;
    }
    StreamBase & operator>>( unsigned short & value )
    {
        value = static_cast<unsigned short>( get16() );
        return *this;
    }
    StreamBase & operator>>( int & value )
    {
        value = static_cast<int>( get32() );
        return *this;
    }
    StreamBase & operator>>( unsigned int & value )
    {
        value = get32();
        return *this;
    }
    StreamBase & operator>>( std::string & text );
    StreamBase & operator>>( norvane::Point & point ) { return *this >> point.x >> point.y; }

    template <class Type1, class Type2>
    StreamBase & operator<<( const std::pair<Type1, Type2> & value )
    {
        return *this << value.first << value.second;
    }

    template <class Type1, class Type2>
    StreamBase & operator>>( std::pair<Type1, Type2> & value )
    {
        return *this >> value.first >> value.second;
    }

    template <class Type>
    StreamBase & operator<<( const std::vector<Type> & items )
    {
        return putSequence( items );
    }

    template <class Type>
    StreamBase & operator<<( const std::list<Type> & items )
    {
        return putSequence( items );
    }

    template <class Key, class Value, class Compare, class Allocator>
    StreamBase & operator<<( const std::map<Key, Value, Compare, Allocator> & items )
    {
        return putSequence( items );
    }

    // A sequence is read item by item and stops at the first item that runs past
    // the data; a count larger than the remaining bytes (every item takes at least
    // one byte) leaves the container empty. Both set the fail bit.
    template <class Type>
    StreamBase & operator>>( std::vector<Type> & items )
    {
        items.clear();
        const bool failedBefore = fail();
        const uint32_t count = getSequenceCount();
        // The count is bounded by the bytes left, not by the size of an item.
        items.reserve( std::min<size_t>( count, 4096 ) );
        for ( uint32_t i = 0; i < count && ( failedBefore || !fail() ); ++i ) {
            Type item{};
            *this >> item;
            items.push_back( std::move( item ) );
        }
        return *this;
    }

    template <class Type>
    StreamBase & operator>>( std::list<Type> & items )
    {
        items.clear();
        const bool failedBefore = fail();
        const uint32_t count = getSequenceCount();
        for ( uint32_t i = 0; i < count && ( failedBefore || !fail() ); ++i ) {
            Type item{};
            *this >> item;
            items.push_back( std::move( item ) );
        }
        return *this;
    }

    // A key that comes twice keeps its first value.
    template <class Key, class Value, class Compare, class Allocator>
    StreamBase & operator>>( std::map<Key, Value, Compare, Allocator> & items )
    {
        items.clear();
        const bool failedBefore = fail();
        const uint32_t count = getSequenceCount();
        for ( uint32_t i = 0; i < count && ( failedBefore || !fail() ); ++i ) {
            std::pair<Key, Value> item{};
            *this >> item;
            items.emplace( std::move( item ) );
        }
        return *this;
    }

protected:
    static constexpr uint32_t bigEndianBit = 0x80000000;
    static constexpr uint32_t constBufBit = 0x00001000;
    static constexpr uint32_t failBit = 0x00000001;

    void setbit( const uint32_t bit, const bool on )
    {
        if ( on ) {
            _flags |= bit;
        }
        else {
            _flags &= ~bit;
        }
    }

    // The count of a sequence, or 0 with the fail bit set when it cannot be right.
    uint32_t getSequenceCount();

    uint32_t _flags{ 0 };

private:
    template <class Container>
    StreamBase & putSequence( const Container & items )
    {
        put32( static_cast<uint32_t>( items.size() ) );
        for ( const auto & item : items ) {
            *this << item;
        }
        return *this;
    }
};

// A growable byte buffer in memory, or a read-only view of memory owned by the
// caller (who keeps it alive for the stream's lifetime). The buffer is
// zero-filled when allocated; a view is never written: its first write copies
// the bytes into an array of the stream's own. Every write grows the buffer one
// byte at a time by one rule (capacity + capacity / 2, at least 1024).
class StreamBuf : public StreamBase
{
public:
    StreamBuf() = default;
    // An owned buffer of max(size, 1024) zero bytes; nothing for size 0.
    explicit StreamBuf( size_t size );
    // Read-only views: everything in them is readable at once.
    explicit StreamBuf( const std::vector<uint8_t> & bytes );
    StreamBuf( const std::vector<uint8_t> && bytes ) = delete;
    StreamBuf( const uint8_t * data, size_t size );

    // A copy owns its array and holds the written bytes of the source at the same
    // offsets, with the source's positions and byte order; fail and view bits clear.
    StreamBuf( const StreamBuf & other );
    StreamBuf & operator=( const StreamBuf & other );
    StreamBuf( StreamBuf && other ) noexcept;
    StreamBuf & operator=( StreamBuf && other ) noexcept;

    ~StreamBuf() override;

    size_t capacity() const { return static_cast<size_t>( _bufEnd - _bufStart ); }
    // The next unread byte, and the number of unread bytes.
    const uint8_t * data() const { return _readPos; }
    size_t size() const { return sizeg(); }

    // Both positions back to the start; the bytes stay until overwritten.
    void reset() { _readPos = _writePos = _bufStart; }
    // Moves the read position only, at most to the write position.
    void seek( size_t pos );
    void skip( size_t n ) final;

    // Takes the next n unread bytes (all of them for n = 0) and returns the text
    // before the first zero byte among them.
    std::string toString( size_t n = 0 );

    uint32_t getBE16() final;
    uint32_t getLE16() final;
    uint32_t getBE32() final;
    uint32_t getLE32() final;

    void putBE32( uint32_t value ) final;
    void putLE32( uint32_t value ) final;
    void putBE16( uint16_t value ) final;
    void putLE16( uint16_t value ) final;

    // Exactly n bytes (n = 0: all unread), zeros past the written data.
    std::vector<uint8_t> getRaw( size_t n = 0 ) final;
    void putRaw( const char * data, size_t n ) final;

    uint32_t get8() final
    {
        if ( _readPos != _writePos ) {
            return *_readPos++;
        }
        setfail( true );
        return 0;
    }

    void put8( const uint8_t value ) final
    {
        if ( _writePos == _bufEnd || isconstbuf() ) {
            grow( 1 );
        }
        uint8_t * p = _writePos;
        *p = value;
        _writePos = p + 1;
    }

    size_t sizeg() const final { return static_cast<size_t>( _writePos - _readPos ); }
    size_t sizep() const final { return static_cast<size_t>( _bufEnd - _writePos ); }
    size_t tellg() const final { return static_cast<size_t>( _readPos - _bufStart ); }
    size_t tellp() const final { return static_cast<size_t>( _writePos - _bufStart ); }

private:
    // Makes room for `more` bytes by the growth rule that `more` single-byte
    // writes would follow; the buffer is owned afterwards.
    void grow( size_t more );
    void reallocate( size_t newCapacity );
    void release();
    void copyFrom( const StreamBuf & other );
    // True when n bytes can be written in place without any growth.
    bool hasRoom( const size_t n ) const { return !isconstbuf() && sizep() >= n; }
    // Reads n (2 or 4) bytes past which the data end: zeros for the missing ones.
    void getShort( uint8_t * bytes, size_t n );

    uint8_t * _bufStart{ nullptr };
    uint8_t * _readPos{ nullptr };
    uint8_t * _writePos{ nullptr };
    uint8_t * _bufEnd{ nullptr };
};

inline uint32_t StreamBuf::getLE16()
{
    if ( sizeg() >= 2 ) {
        const uint32_t value = _readPos[0] | ( static_cast<uint32_t>( _readPos[1] ) << 8 );
        _readPos += 2;
        return value;
    }
    uint8_t b[2];
    getShort( b, 2 );
    return b[0] | ( static_cast<uint32_t>( b[1] ) << 8 );
}

inline uint32_t StreamBuf::getBE16()
{
    if ( sizeg() >= 2 ) {
        const uint32_t value = ( static_cast<uint32_t>( _readPos[0] ) << 8 ) | _readPos[1];
        _readPos += 2;
        return value;
    }
    uint8_t b[2];
    getShort( b, 2 );
    return ( static_cast<uint32_t>( b[0] ) << 8 ) | b[1];
}

inline uint32_t StreamBuf::getLE32()
{
    uint8_t b[4];
    const uint8_t * p = _readPos;
    if ( sizeg() >= 4 ) {
        _readPos += 4;
    }
    else {
        getShort( b, 4 );
        p = b;
    }
    return p[0] | ( static_cast<uint32_t>( p[1] ) << 8 ) | ( static_cast<uint32_t>( p[2] ) << 16 ) |
           ( static_cast<uint32_t>( p[3] ) << 24 );
}

inline uint32_t StreamBuf::getBE32()
{
    uint8_t b[4];
    const uint8_t * p = _readPos;
    if ( sizeg() >= 4 ) {
        _readPos += 4;
    }
    else {
        getShort( b, 4 );
        p = b;
    }
    return ( static_cast<uint32_t>( p[0] ) << 24 ) | ( static_cast<uint32_t>( p[1] ) << 16 ) | ( static_cast<uint32_t>( p[2] ) << 8 ) |
           p[3];
}

// A value straddles a growth byte by byte; with room for all of it no growth can
// happen, so the whole value is stored at once. The stores go through a local
// pointer: a byte store may alias the member, which would be reloaded after each.
inline void StreamBuf::putLE16( const uint16_t value )
{
    if ( hasRoom( 2 ) ) {
        uint8_t * p = _writePos;
        p[0] = static_cast<uint8_t>( value );
        p[1] = static_cast<uint8_t>( value >> 8 );
        _writePos = p + 2;
        return;
    }
    put8( static_cast<uint8_t>( value ) );
    put8( static_cast<uint8_t>( value >> 8 ) );
}

inline void StreamBuf::putBE16( const uint16_t value )
{
    if ( hasRoom( 2 ) ) {
        uint8_t * p = _writePos;
        p[0] = static_cast<uint8_t>( value >> 8 );
        p[1] = static_cast<uint8_t>( value );
        _writePos = p + 2;
        return;
    }
    put8( static_cast<uint8_t>( value >> 8 ) );
    put8( static_cast<uint8_t>( value ) );
}

inline void StreamBuf::putLE32( const uint32_t value )
{
    if ( hasRoom( 4 ) ) {
        uint8_t * p = _writePos;
        p[0] = static_cast<uint8_t>( value );
        p[1] = static_cast<uint8_t>( value >> 8 );
        p[2] = static_cast<uint8_t>( value >> 16 );
        p[3] = static_cast<uint8_t>( value >> 24 );
        _writePos = p + 4;
        return;
    }
    put8( static_cast<uint8_t>( value ) );
    put8( static_cast<uint8_t>( value >> 8 ) );
    put8( static_cast<uint8_t>( value >> 16 ) );
    put8( static_cast<uint8_t>( value >> 24 ) );
}

inline void StreamBuf::putBE32( const uint32_t value )
{
    if ( hasRoom( 4 ) ) {
        uint8_t * p = _writePos;
        p[0] = static_cast<uint8_t>( value >> 24 );
        p[1] = static_cast<uint8_t>( value >> 16 );
        p[2] = static_cast<uint8_t>( value >> 8 );
        p[3] = static_cast<uint8_t>( value );
        _writePos = p + 4;
        return;
    }
    put8( static_cast<uint8_t>( value >> 24 ) );
    put8( static_cast<uint8_t>( value >> 16 ) );
    put8( static_cast<uint8_t>( value >> 8 ) );
    put8( static_cast<uint8_t>( value ) );
}

// A file opened through the C library's buffered files. The file has one
// position for reading and writing; sizeg() and sizep() are both the bytes from
// it to the end of the file. The stream owns the handle and closes it when it
// ends. Write errors set the fail bit, and close() reports them: a caller that
// saves data checks close() (or fail()) before it trusts the file.
class StreamFile : public StreamBase
{
public:
    StreamFile() = default;
    StreamFile( const StreamFile & ) = delete;
    StreamFile & operator=( const StreamFile & ) = delete;
    ~StreamFile() override;

    // fopen modes: "rb", "wb", "ab". Writes one "open" error line on failure: the path and the system's reason.
    bool open( const std::string & path, const std::string & mode );
    // Flushes, forces written data to the disk and closes. False (and the fail bit
    // set) when any write, the flush or the close failed; true without a file.
    bool close();

    size_t size() const;
    size_t tell() const { return tellg(); }
    void seek( size_t pos );
    void skip( size_t n ) override;

    uint32_t getBE16() override;
    uint32_t getLE16() override;
    uint32_t getBE32() override;
    uint32_t getLE32() override;

    void putBE32( uint32_t value ) override;
    void putLE32( uint32_t value ) override;
    void putBE16( uint16_t value ) override;
    void putLE16( uint16_t value ) override;

    // Exactly n bytes (n = 0: the rest of the file), or empty with the fail bit
    // set when the file does not hold them; nothing is allocated then.
    std::vector<uint8_t> getRaw( size_t n = 0 ) override;
    void putRaw( const char * data, size_t n ) override;

    uint32_t get8() override;
    void put8( uint8_t value ) override;

    size_t sizeg() const override;
    size_t sizep() const override { return sizeg(); }
    size_t tellg() const override;
    size_t tellp() const override { return tellg(); }

    // The bytes of getRaw(n) in a new owned buffer, read position at its start.
    StreamBuf toStreamBuf( size_t n = 0 );
    // The bytes of getRaw(n) up to the first zero byte.
    std::string toString( size_t n = 0 );

private:
    bool readExact( uint8_t * bytes, size_t n );
    void writeExact( const uint8_t * bytes, size_t n );

    std::FILE * _file{ nullptr };
    bool _writable{ false };
    // A write of the open file fell short; close() reports it.
    bool _writeError{ false };
};
