/*
 * Decodes the event, sphinx and sign records of a map file, applies the rules for spending an
 * event or answering a riddle, and saves and restores the table that owns such objects. A map
 * record fills one object, which takes its uid from its tile index; the table then files the
 * object under that uid. In a saved game the stored type decides which class is written or built,
 * so type, class and uid must agree. Readers take fields in exactly the order the writers put
 * them, and report damage through the stream's fail bit.
 */
#include "maps_objects.h"

#include <algorithm>
#include <array>
#include <utility>

#include "color.h"
#include "logging.h"
#include "rand.h"
#include "serialize.h"
#include "tools.h"
#include "translations.h"

namespace {
    // The first four letters, lower-cased: answers match on those.
    std::string answerPrefix( const std::string & answer )
    {
        // A shorter answer is kept whole, so an accepted "key" matches "KEY" but not "keys".
        return StringLower( answer ).substr( 0, 4 );
    }

    // The cast is unchecked at run time: it relies on an object carrying a kind's type code only
    // when it was built as that class.
    template <class Kind>
    Kind * objectOfKind( MapObjectSimple * object, const int32_t objectType )
    {
        return ( object != nullptr && object->GetObjectType() == objectType ) ? static_cast<Kind *>( object ) : nullptr;
    }

    // Every answer is at least a 32-bit length in a saved record.
    constexpr size_t savedAnswerMinimumSize = 4;
    // The uid and type of an entry, then at least the type, uid and position of the object's own record.
    constexpr size_t savedMapObjectMinimumSize = 4 + 4 + 4 + 4 + 4;
} // namespace

int32_t MP2::readColorBytes( StreamBuf & record )
{
    // The array order is the byte order of the record, and all six bytes are consumed whatever
    // they hold. Bytes 1, 0, 0, 1, 0, 0 give Blue and Yellow.
    constexpr std::array<int, 6> colorBits{ Color::BLUE, Color::GREEN, Color::RED, Color::YELLOW, Color::ORANGE, Color::PURPLE };
    int32_t colors = 0;
    for ( const int color : colorBits ) {
        if ( record.get8() != 0 ) {
            colors |= color;
        }
    }
    return colors;
}

Funds MP2::readFunds( StreamBuf & record )
{
    // One statement per amount keeps the reads in file order. The cast makes amounts signed:
    // 0xFFFFFFFF becomes -1.
    Funds funds;
    funds.wood = static_cast<int32_t>( record.getLE32() );
    funds.mercury = static_cast<int32_t>( record.getLE32() );
    funds.ore = static_cast<int32_t>( record.getLE32() );
    funds.sulfur = static_cast<int32_t>( record.getLE32() );
    funds.crystal = static_cast<int32_t>( record.getLE32() );
    funds.gems = static_cast<int32_t>( record.getLE32() );
    funds.gold = static_cast<int32_t>( record.getLE32() );
    return funds;
}

void MapObjectSimple::placeAt( const int32_t index )
{
    SetIndex( index );
    // With the index as uid, two map records for the same tile share a key, and the later one
    // added to the table replaces the earlier.
    _uid = static_cast<uint32_t>( index );
}

void MapEvent::LoadFromMP2( const int32_t index, StreamBuf & record )
{
    // A refused record leaves every field as it was, position and uid included.
    if ( record.get8() != 1 ) {
        return;
    }

    placeAt( index );
    resources = MP2::readFunds( record );
    artifact = Artifact( static_cast<int>( record.getLE16() ) );
    computer = record.get8() != 0;
    isSingleTimeEvent = record.get8() != 0;
    // The bytes read so far are 1 + 28 + 2 + 1 + 1 = 33, so this skip puts the colour bytes at
    // offset 43 and the message at 49.
    record.skip( 10 );
    colors = MP2::readColorBytes( record );
    message = record.toString();
}

void MapEvent::SetVisited( const int color )
{
    // A spent event is not removed from its table; it merely has no colour left for isAllow() to
    // match.
    if ( isSingleTimeEvent ) {
        colors = 0;
    }
    else {
        colors &= ~color;
    }
}

void MapSphinx::LoadFromMP2( const int32_t index, StreamBuf & record )
{
    // The accepted value is the opposite of an event's: here 0 marks a usable record.
    if ( record.get8() != 0 ) {
        return;
    }

    placeAt( index );
    resources = MP2::readFunds( record );
    artifact = Artifact( static_cast<int>( record.getLE16() ) );

    const uint32_t answerCount = record.get8();
    answers.clear();
    // All eight slots are read whatever the count says, because the message lies behind them.
    // Blank answers are dropped, as an empty one would match an empty reply.
    for ( uint32_t slot = 0; slot < 8; ++slot ) {
        std::string answer = record.toString( 13 );
        if ( slot < answerCount && !answer.empty() ) {
            answers.push_back( StringLower( std::move( answer ) ) );
        }
    }

    message = record.toString();
    valid = true;
}

// With no stored answers nothing is correct. The valid flag is not consulted, so a right answer
// still matches after SetQuiet() and callers must test the flag themselves.
bool MapSphinx::AnswerCorrect( const std::string & answer ) const
{
    const std::string given = answerPrefix( answer );
    return std::any_of( answers.begin(), answers.end(),
                        [&given]( const std::string & accepted ) { return answerPrefix( accepted ) == given; } );
}

void MapSphinx::SetQuiet()
{
    valid = false;
    artifact = Artifact( Artifact::UNKNOWN );
    resources = Funds();
}

void MapSign::LoadFromMP2( const int32_t index, StreamBuf & record )
{
    record.skip( 9 );
    message = record.toString();

    if ( message.empty() ) {
        // The picked text is stored, already translated, as the sign's message, so a saved game
        // brings back the same text instead of drawing again.
        const std::array<const char *, 4> stockTexts{ "Next sign 50 miles.", "Burma shave.", "See Rock City.", "This space for rent." };
        message = Translation::gettext( stockTexts[Rand::Get( 0, static_cast<uint32_t>( stockTexts.size() - 1 ) )] );
    }

    placeAt( index );
}

StreamBase & operator<<( StreamBase & stream, const MapObjectSimple & object )
{
    stream << object._objectType << object._uid;
    object.writePosition( stream );
    return stream;
}

StreamBase & operator>>( StreamBase & stream, MapObjectSimple & object )
{
    // The stored type overwrites the one set by the constructor, which is why the table's reader
    // compares it afterwards.
    stream >> object._objectType >> object._uid;
    object.readPosition( stream );
    return stream;
}

StreamBase & operator<<( StreamBase & stream, const MapEvent & object )
{
    // The cast to the base selects the base class's operator; without it this operator would call
    // itself without end.
    return stream << static_cast<const MapObjectSimple &>( object ) << object.resources << object.artifact << object.computer
                  << object.isSingleTimeEvent << object.colors << object.message;
}

StreamBase & operator>>( StreamBase & stream, MapEvent & object )
{
    return stream >> static_cast<MapObjectSimple &>( object ) >> object.resources >> object.artifact >> object.computer >>
           object.isSingleTimeEvent >> object.colors >> object.message;
}

StreamBase & operator<<( StreamBase & stream, const MapSphinx & object )
{
    stream << static_cast<const MapObjectSimple &>( object ) << object.resources << object.artifact;
    stream.put32( static_cast<uint32_t>( object.answers.size() ) );
    for ( const std::string & answer : object.answers ) {
        stream << answer;
    }
    return stream << object.message << object.valid;
}

StreamBase & operator>>( StreamBase & stream, MapSphinx & object )
{
    stream >> static_cast<MapObjectSimple &>( object ) >> object.resources >> object.artifact;

    // The count is bounded by the bytes left before any answer is made.
    const uint32_t answerCount = stream.get32();
    object.answers.clear();
    // The product is taken in 64 bits: a count of 0x40000000 times 4 would wrap to 0 in 32 bits
    // and pass the test.
    if ( static_cast<uint64_t>( answerCount ) * savedAnswerMinimumSize > stream.sizeg() ) {
        ERROR_LOG( "A sphinx record claims " << answerCount << " answers, more than its data holds" );
        stream.setfail( true );
        return stream;
    }
    for ( uint32_t i = 0; i < answerCount && !stream.fail(); ++i ) {
        std::string answer;
        stream >> answer;
        object.answers.push_back( std::move( answer ) );
    }

    return stream >> object.message >> object.valid;
}

StreamBase & operator<<( StreamBase & stream, const MapSign & object )
{
    return stream << static_cast<const MapObjectSimple &>( object ) << object.message;
}

StreamBase & operator>>( StreamBase & stream, MapSign & object )
{
    return stream >> static_cast<MapObjectSimple &>( object ) >> object.message;
}

const MapEvent * asMapEvent( const MapObjectSimple * object )
{
    // Dropping const lets one template serve both overloads; nothing is written through the
    // pointer, and the result is const again.
    return objectOfKind<const MapEvent>( const_cast<MapObjectSimple *>( object ), MP2::OBJ_EVENT );
}

MapEvent * asMapEvent( MapObjectSimple * object )
{
    return objectOfKind<MapEvent>( object, MP2::OBJ_EVENT );
}

const MapSphinx * asMapSphinx( const MapObjectSimple * object )
{
    return objectOfKind<const MapSphinx>( const_cast<MapObjectSimple *>( object ), MP2::OBJ_SPHINX );
}

MapSphinx * asMapSphinx( MapObjectSimple * object )
{
    return objectOfKind<MapSphinx>( object, MP2::OBJ_SPHINX );
}

const MapSign * asMapSign( const MapObjectSimple * object )
{
    return objectOfKind<const MapSign>( const_cast<MapObjectSimple *>( object ), MP2::OBJ_SIGN );
}

MapSign * asMapSign( MapObjectSimple * object )
{
    return objectOfKind<MapSign>( object, MP2::OBJ_SIGN );
}

void MapObjects::add( std::unique_ptr<MapObjectSimple> object )
{
    if ( !object ) {
        return;
    }
    // The key is fixed at this moment. Calling SetUID() on a stored object does not move it, and a
    // table saved in that state is refused on loading.
    const uint32_t uid = object->GetUID();
    _objects[uid] = std::move( object );
}

MapObjectSimple * MapObjects::get( const uint32_t uid ) const
{
    const auto found = _objects.find( uid );
    // The table keeps ownership: the pointer dies when the object is removed, replaced or cleared.
    return found == _objects.end() ? nullptr : found->second.get();
}

std::list<MapObjectSimple *> MapObjects::get( const norvane::Point & point ) const
{
    std::list<MapObjectSimple *> result;
    // This scans the whole table and compares positions, not uids, so an object moved off its
    // original tile is still found.
    for ( const auto & [uid, object] : _objects ) {
        if ( object->isPosition( point ) ) {
            result.push_back( object.get() );
        }
    }
    return result;
}

void MapObjects::remove( const uint32_t uid )
{
    _objects.erase( uid );
}

StreamBase & operator<<( StreamBase & stream, const MapObjects & objects )
{
    stream.put32( static_cast<uint32_t>( objects.objects().size() ) );
    for ( const auto & [uid, object] : objects.objects() ) {
        const int32_t objectType = object->GetObjectType();
        // Uid and type are written here and again inside the object's record, which gives the
        // reader two copies to compare.
        stream << uid << objectType;
        switch ( objectType ) {
            case MP2::OBJ_EVENT:
                stream << static_cast<const MapEvent &>( *object );
                break;
            case MP2::OBJ_SPHINX:
                stream << static_cast<const MapSphinx &>( *object );
                break;
            case MP2::OBJ_SIGN:
                stream << static_cast<const MapSign &>( *object );
                break;
            default:
                // Other types save only the base fields.
                stream << *object;
                break;
        }
    }
    return stream;
}

namespace {
    template <class Kind>
    std::unique_ptr<MapObjectSimple> readMapObjectOfKind( StreamBase & stream )
    {
        // The concrete type is needed while reading, since the stream operators are chosen at
        // compile time; through a base pointer only the base fields would be read.
        auto object = std::make_unique<Kind>();
        stream >> *object;
        return object;
    }
} // namespace

StreamBase & operator>>( StreamBase & stream, MapObjects & objects )
{
    objects.clear();

    const uint32_t count = stream.get32();
    // An entry takes at least 20 bytes, so with 100 bytes left a count of 5 passes and 6 is
    // refused.
    if ( static_cast<uint64_t>( count ) * savedMapObjectMinimumSize > stream.sizeg() ) {
        ERROR_LOG( "The saved map objects claim " << count << " entries, more than their data holds" );
        stream.setfail( true );
        return stream;
    }

    for ( uint32_t i = 0; i < count && !stream.fail(); ++i ) {
        uint32_t uid = 0;
        int32_t objectType = 0;
        stream >> uid >> objectType;

        std::unique_ptr<MapObjectSimple> object;
        switch ( objectType ) {
            case MP2::OBJ_EVENT:
                object = readMapObjectOfKind<MapEvent>( stream );
                break;
            case MP2::OBJ_SPHINX:
                object = readMapObjectOfKind<MapSphinx>( stream );
                break;
            case MP2::OBJ_SIGN:
                object = readMapObjectOfKind<MapSign>( stream );
                break;
            default:
                object = readMapObjectOfKind<MapObjectSimple>( stream );
                break;
        }

        // The table is keyed by each object's own uid and its class by its type: an
        // entry that disagrees with its record is damaged.
        if ( object->GetUID() != uid || object->GetObjectType() != objectType ) {
            ERROR_LOG( "A saved map object (uid " << uid << ", type " << objectType << ") disagrees with its own record" );
            stream.setfail( true );
            // Entries accepted earlier stay in the table, so the caller must check the fail bit
            // before using it.
            break;
        }
        // Uid and type stand at the front of a record, so one cut short later can still pass the
        // comparison; its half-read object is discarded here.
        if ( !stream.fail() ) {
            objects.add( std::move( object ) );
        }
    }
    return stream;
}
