// The map objects that carry more than a tile can hold: an event tile (a gift or a
// message for heroes who step on it), a sphinx (a riddle with a reward) and a sign or
// bottle (a text to read), and MapObjects, the world's table that owns them by unique
// id. The map loader fills them from the object records of a map file; saved games
// write and read them.
//
// Every object reads its own map record from a stream of just that record and never
// reads past it. A kind is told by GetObjectType(); code that needs one kind asks
// through the checked casts below instead of casting.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "artifact.h"
#include "map_position.h"
#include "mp2.h"
#include "resource.h"

class StreamBase;
class StreamBuf;

// Fields that the text-object records and the dated-event record of a map file share.
namespace MP2 {
    // Seven little-endian signed amounts: wood, mercury, ore, sulfur, crystal, gems, gold.
    Funds readFunds( StreamBuf & record );
    // Six bytes, Blue first: a byte not 0 adds that colour's bit.
    int32_t readColorBytes( StreamBuf & record );
} // namespace MP2

class MapObjectSimple : public MapPosition
{
public:
    explicit MapObjectSimple( const int32_t objectType = MP2::OBJ_NONE ) : _objectType( objectType ) {}
    ~MapObjectSimple() override = default;

    uint32_t GetUID() const { return _uid; }
    void SetUID( const uint32_t uid ) { _uid = uid; }
    int32_t GetObjectType() const { return _objectType; }

protected:
    // Moves the object to the tile and names it by the tile's index, as every map record does.
    void placeAt( const int32_t index );

    uint32_t _uid{ 0 };
    int32_t _objectType;

    friend StreamBase & operator<<( StreamBase & stream, const MapObjectSimple & object );
    friend StreamBase & operator>>( StreamBase & stream, MapObjectSimple & object );
};

class MapEvent : public MapObjectSimple
{
public:
    MapEvent() : MapObjectSimple( MP2::OBJ_EVENT ) {}

    // Ignored unless the record's first byte is 1.
    void LoadFromMP2( const int32_t index, StreamBuf & record );

    bool isAllow( const int color ) const { return ( color & colors ) != 0; }
    // A single-visit event ends for everyone; otherwise only the visitor's colour is spent.
    void SetVisited( const int color );

    Funds resources;
    Artifact artifact{ Artifact::UNKNOWN };
    bool computer{ false };
    bool isSingleTimeEvent{ true };
    int32_t colors{ 0 };
    std::string message;
};

class MapSphinx : public MapObjectSimple
{
public:
    MapSphinx() : MapObjectSimple( MP2::OBJ_SPHINX ) {}

    // Ignored unless the record's first byte is 0.
    void LoadFromMP2( const int32_t index, StreamBuf & record );

    // Answers match on their first four letters, whatever the case.
    bool AnswerCorrect( const std::string & answer ) const;
    // The riddle is over: no reward is left.
    void SetQuiet();

    Funds resources;
    Artifact artifact{ Artifact::UNKNOWN };
    // Lower-cased.
    std::list<std::string> answers;
    std::string message;
    bool valid{ false };
};

class MapSign : public MapObjectSimple
{
public:
    MapSign() : MapObjectSimple( MP2::OBJ_SIGN ) {}

    // A sign the map left blank gets one of four stock texts.
    void LoadFromMP2( const int32_t index, StreamBuf & record );

    std::string message;
};

StreamBase & operator<<( StreamBase & stream, const MapObjectSimple & object );
StreamBase & operator>>( StreamBase & stream, MapObjectSimple & object );
StreamBase & operator<<( StreamBase & stream, const MapEvent & object );
StreamBase & operator>>( StreamBase & stream, MapEvent & object );
StreamBase & operator<<( StreamBase & stream, const MapSphinx & object );
StreamBase & operator>>( StreamBase & stream, MapSphinx & object );
StreamBase & operator<<( StreamBase & stream, const MapSign & object );
StreamBase & operator>>( StreamBase & stream, MapSign & object );

// The kind of an object looked up by its type: null for null or another kind.
const MapEvent * asMapEvent( const MapObjectSimple * object );
MapEvent * asMapEvent( MapObjectSimple * object );
const MapSphinx * asMapSphinx( const MapObjectSimple * object );
MapSphinx * asMapSphinx( MapObjectSimple * object );
const MapSign * asMapSign( const MapObjectSimple * object );
MapSign * asMapSign( MapObjectSimple * object );

// Map objects by unique id, in increasing id order; the table owns them and each
// object's own uid is its key.
class MapObjects
{
public:
    MapObjects() = default;
    MapObjects( const MapObjects & ) = delete;
    MapObjects & operator=( const MapObjects & ) = delete;

    // Takes the object; one already stored under its uid is deleted. Null is ignored.
    void add( std::unique_ptr<MapObjectSimple> object );
    MapObjectSimple * get( const uint32_t uid ) const;
    // Every object standing at the point, lowest uid first.
    std::list<MapObjectSimple *> get( const norvane::Point & point ) const;
    void remove( const uint32_t uid );
    void clear() { _objects.clear(); }
    size_t size() const { return _objects.size(); }

    const std::map<uint32_t, std::unique_ptr<MapObjectSimple>> & objects() const { return _objects; }

    // Saving
    // Trades every object with the other table; no object moves in memory.
    void swap( MapObjects & other ) { _objects.swap( other._objects ); }

private:
    std::map<uint32_t, std::unique_ptr<MapObjectSimple>> _objects;
};

// An entry is the uid, the type, then the record of the class the type selects. The
// reader empties the table first and refuses (fail bit) an entry whose own record
// names another uid or type than the entry.
StreamBase & operator<<( StreamBase & stream, const MapObjects & objects );
StreamBase & operator>>( StreamBase & stream, MapObjects & objects );
