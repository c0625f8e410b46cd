// Reading a map file into the world. The whole file is held in memory and read
// through views of it, so that the same code serves a file on disk, a test's bytes
// and a fuzzer's input. Every position, count and index the file gives is checked
// against what the file holds and against the map before it is used.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "artifact.h"
#include "castle.h"
#include "color.h"
#include "heroes.h"
#include "kingdom.h"
#include "logging.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "maps_objects.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "mp2_records.h"
#include "race.h"
#include "serialize.h"
#include "settings.h"
#include "tools.h"
#include "world.h"

namespace {
    // Offsets of the map body, counted from the start of the file.
    constexpr size_t mapWidthOffset = 420;
    constexpr size_t mapHeightOffset = 424;
    constexpr size_t mapTilesOffset = 428;
    constexpr std::array<uint8_t, 4> mapSignature = { 0x5C, 0, 0, 0 };

    constexpr size_t townRecordCount = 72;
    constexpr size_t captureRecordCount = 144;
    constexpr size_t pointRecordSize = 3;
    // From the end of the addon records: the town records, the capture records, one
    // unread byte, then the record table.
    constexpr size_t captureRecordsOffset = townRecordCount * pointRecordSize;
    constexpr size_t recordTableOffset = captureRecordsOffset + captureRecordCount * pointRecordSize + 1;
    // The least a body holds after its addon records: the town and capture records, the
    // unread byte and the word that ends an empty record table.
    constexpr uint64_t tailMinimumSize = recordTableOffset + 2;

    constexpr size_t townRecordSize = 70;
    constexpr size_t heroRecordSize = 76;

    // Records are tied to tiles by a 16-bit quantity word of n x 8: n is below 8192.
    constexpr size_t recordNumberLimit = 0x10000 / 8;

    // The list after the addon records in which a file ends that holds `held` bytes of them.
    const char * cutTailPart( const uint64_t held )
    {
        if ( held < captureRecordsOffset ) {
            return "town records";
        }
        if ( held < captureRecordsOffset + captureRecordCount * pointRecordSize ) {
            return "captured object records";
        }
        return "object record table";
    }

    bool isMapSideSize( const uint32_t size )
    {
        return size == 36 || size == 72 || size == 108 || size == 144;
    }

    bool isRecordCandidate( const uint8_t objectType )
    {
        switch ( objectType ) {
            case MP2::OBJ_SIGN:
            case MP2::OBJ_EVENT:
            case MP2::OBJ_CASTLE:
            case MP2::OBJ_RANDOM_TOWN:
            case MP2::OBJ_RANDOM_CASTLE:
            case MP2::OBJ_HEROES:
            case MP2::OBJ_SPHINX:
            case MP2::OBJ_BOTTLE:
            case MP2::OBJ_JAIL:
                return true;
            default:
                return false;
        }
    }

    // The race of a town list entry; false when the type makes no town. The 128 bit
    // does not change the race, and type 6 makes a town whose race its record decides.
    bool townRaceOfType( const uint8_t type, int & race )
    {
        const int kind = type & 0x7F;
        if ( kind > 6 ) {
            return false;
        }
        race = ( kind == 6 ) ? Race::NONE : ( 1 << kind );
        return true;
    }

    // The captured object type of a capture list entry, OBJ_NONE for an unknown type.
    MP2::MapObjectType capturedTypeOfRecord( const uint8_t type )
    {
        switch ( type ) {
            case 0:
                return MP2::OBJ_SAWMILL;
            case 1:
                return MP2::OBJ_ALCHEMIST_LAB;
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
                return MP2::OBJ_MINES;
            case 100:
                return MP2::OBJ_LIGHTHOUSE;
            case 101:
                return MP2::OBJ_DRAGON_CITY;
            case 103:
                return MP2::OBJ_ABANDONED_MINE;
            default:
                return MP2::OBJ_NONE;
        }
    }

    // The race byte of a jail record.
    int jailRaceOfByte( const uint8_t value )
    {
        switch ( value ) {
            case 1:
                return Race::BARBARIAN;
            case 2:
                return Race::SORCERESS;
            case 3:
                return Race::WARLOCK;
            case 4:
                return Race::WIZARD;
            case 5:
                return Race::NECROMANCER;
            default:
                return Race::KNIGHT;
        }
    }

    // One object record of the file: the bytes it really holds, which may be fewer than
    // its length word states when the file ends inside it.
    struct MapRecordView
    {
        const uint8_t * data{ nullptr };
        size_t size{ 0 };

        uint8_t at( const size_t offset ) const { return offset < size ? data[offset] : 0; }
        StreamBuf stream() const { return StreamBuf( data, size ); }
    };

    // The map loader's state while it reads one file.
    class MapBodyReader
    {
    public:
        // `name` names the map in error lines.
        MapBodyReader( World & target, const uint8_t * data, const size_t size, std::string name )
            : _world( target ), _data( data ), _size( size ), _name( std::move( name ) )
        {}

        // The signature, the map size and where the addon records end; false when the file
        // is refused. Nothing of the world changes here.
        bool checkLayout();
        int32_t side() const { return _side; }
        // Fills the world, whose tile array this is; the tiles are made here, side x side of them.
        void readBody( std::vector<Maps::Tiles> & tiles );

    private:
        uint32_t readLE32At( const size_t offset ) const
        {
            uint32_t value = 0;
            for ( size_t i = 0; i < 4; ++i ) {
                const size_t pos = offset + i;
                value |= static_cast<uint32_t>( pos < _size ? _data[pos] : 0 ) << ( 8 * i );
            }
            return value;
        }

        uint16_t readLE16At( const size_t offset ) const { return static_cast<uint16_t>( readLE32At( offset ) & 0xFFFF ); }

        void readTiles( std::vector<Maps::Tiles> & tiles );
        void readTowns();
        bool isTownPlaceTaken( int32_t x, int32_t y ) const;
        void readCapturedObjects();
        void readObjectRecords();
        void readTiedRecord( int32_t tileIndex, const MapRecordView & record );
        void readUntiedRecord( const MapRecordView & record );
        void readTownRecord( Castle * castle, int32_t tileIndex, bool isRandom, const MapRecordView & record );
        void readHeroRecord( int32_t tileIndex, const MapRecordView & record );
        void readJailRecord( int32_t tileIndex, const MapRecordView & record );
        void completeTownsWithoutRecord();
        void nameTowns();
        uint32_t largestObjectUid() const;

        World & _world;
        const uint8_t * _data;
        size_t _size;
        std::string _name;
        int32_t _side{ 0 };
        uint32_t _addonCount{ 0 };
        // Where the addon records end and the town records begin.
        size_t _afterAddons{ 0 };
        // The first candidate tile of each record number, -1 for none.
        std::vector<int32_t> _recordTiles;
        std::set<const Castle *> _townsWithRecord;
    };

    bool MapBodyReader::checkLayout()
    {
        // The signature is judged on the bytes the file has: a file cut inside it may still be a map.
        if ( !std::equal( _data, _data + std::min( _size, mapSignature.size() ), mapSignature.begin() ) ) {
            ERROR_LOG( "Map file " << _name << ": not a map (wrong signature)" );
            return false;
        }
        // A map cut short is told by the part the file ends in: the part read last is the one the player lacks.
        if ( _size < mapTilesOffset ) {
            ERROR_LOG( "Map file " << _name << ": the file ends inside its header, after " << _size << " of its " << mapTilesOffset
                                   << " bytes" );
            return false;
        }

        const uint32_t width = readLE32At( mapWidthOffset );
        const uint32_t height = readLE32At( mapHeightOffset );
        if ( !isMapSideSize( width ) || !isMapSideSize( height ) || width != height ) {
            ERROR_LOG( "Map file " << _name << ": unsupported map size " << width << " x " << height );
            return false;
        }
        _side = static_cast<int32_t>( width );

        const uint64_t tileCount = static_cast<uint64_t>( width ) * height;
        const uint64_t addonCountOffset = mapTilesOffset + MP2::mp2tileRecordSize * tileCount;
        if ( _size < addonCountOffset ) {
            ERROR_LOG( "Map file " << _name << ": the file ends inside its tile records; it holds "
                                   << ( _size - mapTilesOffset ) / MP2::mp2tileRecordSize << " of the map's " << tileCount << " tiles" );
            return false;
        }

        // The addon count decides where everything after the tiles lies: it must fit the
        // file before anything is allocated for it.
        if ( _size < addonCountOffset + 4 ) {
            ERROR_LOG( "Map file " << _name << ": the file ends inside its addon count" );
            return false;
        }
        _addonCount = readLE32At( static_cast<size_t>( addonCountOffset ) );
        const uint64_t addonBytes = static_cast<uint64_t>( MP2::mp2addonRecordSize ) * _addonCount;
        // Records that alone need more bytes than the whole file has are told as a count the file cannot hold, not as
        // a cut: a whole file with a damaged count looks so, and a player told of a cut would look for a longer copy
        // that does not exist. A count that fits the file's size but runs past its end is told as the cut it likely is.
        if ( addonBytes > _size ) {
            ERROR_LOG( "Map file " << _name << ": its addon count " << _addonCount << " is more than the file can hold; their records alone"
                                   << " would take " << addonBytes << " bytes, and the whole file has " << _size );
            return false;
        }
        const uint64_t afterAddons = addonCountOffset + 4 + addonBytes;
        if ( _size < afterAddons ) {
            const uint64_t held = ( _size - addonCountOffset - 4 ) / MP2::mp2addonRecordSize;
            ERROR_LOG( "Map file " << _name << ": the file ends inside its addon records; it holds " << held << " of the " << _addonCount
                                   << " it counts" );
            return false;
        }
        if ( afterAddons + tailMinimumSize > _size ) {
            ERROR_LOG( "Map file " << _name << ": the file ends inside its " << cutTailPart( _size - afterAddons ) );
            return false;
        }
        _afterAddons = static_cast<size_t>( afterAddons );
        return true;
    }

    void MapBodyReader::readBody( std::vector<Maps::Tiles> & tiles )
    {
        readTiles( tiles );
        readTowns();
        readCapturedObjects();
        readObjectRecords();
        completeTownsWithoutRecord();
        nameTowns();

        norvane::ResetArtifactsForGame( Settings::Get().CurrentFileInfo() );

        // New ids must never repeat one the map already uses, whatever the trailer says.
        GameStatic::uniq = std::max( readLE32At( _size - 4 ), largestObjectUid() );
    }

    void MapBodyReader::readTiles( std::vector<Maps::Tiles> & tiles )
    {
        // The addon records are read where the file holds them, when a tile's chain reaches them: a load takes no
        // memory for a copy of them all.
        const size_t addonsOffset =
            static_cast<size_t>( mapTilesOffset + MP2::mp2tileRecordSize * static_cast<size_t>( _side ) * _side + 4 );
        StreamBuf addonRecords( _data + addonsOffset, _size - addonsOffset );

        // The tile index that last visited each addon, so that a chain which comes back
        // to one of its own addons ends there.
        std::vector<int32_t> addonVisitedBy( _addonCount, -1 );
        _recordTiles.assign( recordNumberLimit, -1 );
        // One tile's chain at a time, in memory that serves every tile.
        std::vector<MP2::mp2addon_t> chain;

        StreamBuf stream( _data + mapTilesOffset, _size - mapTilesOffset );
        const int32_t tileCount = _side * _side;
        // Each tile is made once, in place, from its records; the array takes its memory once.
        tiles.clear();
        tiles.reserve( static_cast<size_t>( tileCount ) );
        for ( int32_t index = 0; index < tileCount; ++index ) {
            MP2::mp2tile_t record;
            MP2::loadTile( stream, record );

            chain.clear();
            for ( uint32_t number = record.nextAddon; number != 0 && number < _addonCount; number = chain.back().nextAddon ) {
                if ( addonVisitedBy[number] == index ) {
                    ERROR_LOG( "Map file " << _name << ": the addon chain of tile " << index << " returns to addon " << number );
                    break;
                }
                addonVisitedBy[number] = index;
                addonRecords.seek( static_cast<size_t>( number ) * MP2::mp2addonRecordSize );
                chain.emplace_back();
                MP2::loadAddon( addonRecords, chain.back() );
            }
            tiles.emplace_back( index, record, chain );

            if ( isRecordCandidate( record.objectType ) ) {
                const uint32_t word = static_cast<uint32_t>( record.quantity1 ) | ( static_cast<uint32_t>( record.quantity2 ) << 8 );
                // Candidates come in ascending index order: the first tile of a number keeps it.
                if ( word != 0 && ( word & 0x07 ) == 0 && _recordTiles[word / 8] < 0 ) {
                    _recordTiles[word / 8] = index;
                }
            }
        }
        // The tiles were made apart from the world: its searches learn of the new map once.
        _world.resetPathfinder();
    }

    void MapBodyReader::readTowns()
    {
        for ( size_t i = 0; i < townRecordCount; ++i ) {
            const size_t offset = _afterAddons + i * pointRecordSize;
            const uint8_t x = _data[offset];
            const uint8_t y = _data[offset + 1];
            const uint8_t type = _data[offset + 2];
            if ( x == 255 && y == 255 ) {
                continue;
            }
            if ( !Maps::isValidAbsPoint( x, y ) ) {
                ERROR_LOG( "Map file " << _name << ": town record " << i << " at (" << int{ x } << ", " << int{ y }
                                       << ") lies outside the map" );
                continue;
            }

            const int32_t index = Maps::GetIndexFromAbsPoint( x, y );
            int race = Race::NONE;
            if ( townRaceOfType( type, race ) ) {
                // The guard of a town stands on the tile above its entrance, and a tile is
                // the entrance of one town only.
                if ( y == 0 ) {
                    ERROR_LOG( "Map file " << _name << ": town record " << i << " has its guard place outside the map" );
                    continue;
                }
                if ( isTownPlaceTaken( x, y ) ) {
                    ERROR_LOG( "Map file " << _name << ": town record " << i << " at tile " << index
                                           << " shares its entrance or guard place with another town" );
                    continue;
                }
                _world.GetAllCastles().AddCastle( std::make_unique<Castle>( x, y, race ) );
            }
            _world.GetCapturedObjects().Set( index, MP2::OBJ_CASTLE, 0 );
        }
    }

    // A town's entrance and the guard's tile above it belong to that town alone: heroes
    // enter a town, and kingdoms find it, by them. Another town whose entrance is one of
    // them, or whose guard tile is this entrance, takes the place.
    bool MapBodyReader::isTownPlaceTaken( const int32_t x, const int32_t y ) const
    {
        for ( const int32_t row : { y, y - 1 } ) {
            const Castle * other = _world.GetAllCastles().Get( { x, row } );
            if ( other != nullptr && other->GetCenter().x == x && std::abs( other->GetCenter().y - y ) <= 1 ) {
                return true;
            }
        }
        return false;
    }

    void MapBodyReader::readCapturedObjects()
    {
        for ( size_t i = 0; i < captureRecordCount; ++i ) {
            const size_t offset = _afterAddons + captureRecordsOffset + i * pointRecordSize;
            const uint8_t x = _data[offset];
            const uint8_t y = _data[offset + 1];
            const MP2::MapObjectType type = capturedTypeOfRecord( _data[offset + 2] );
            if ( ( x == 255 && y == 255 ) || type == MP2::OBJ_NONE ) {
                continue;
            }
            if ( !Maps::isValidAbsPoint( x, y ) ) {
                ERROR_LOG( "Map file " << _name << ": captured object record " << i << " at (" << int{ x } << ", " << int{ y }
                                       << ") lies outside the map" );
                continue;
            }
            _world.GetCapturedObjects().Set( Maps::GetIndexFromAbsPoint( x, y ), type, 0 );
        }
    }

    void MapBodyReader::readObjectRecords()
    {
        // The table lists 16-bit values up to its first 0; a table that runs to the end of
        // the file ends there, as the zeros past the end read.
        size_t position = _afterAddons + recordTableOffset;
        uint32_t lastValue = 0;
        for ( ;; ) {
            const uint16_t value = readLE16At( position );
            position = std::min( position + 2, _size );
            if ( value == 0 ) {
                break;
            }
            lastValue = value;
        }
        const uint32_t recordCount = lastValue > 0 ? lastValue - 1 : 0;

        // The records the file does not hold whole: the map still loads what the bytes hold,
        // but the player must learn that towns' names, signs or events may be missing.
        uint32_t cutRecords = 0;
        for ( uint32_t number = 1; number <= recordCount; ++number ) {
            const size_t length = readLE16At( position );
            if ( position + 2 + length > _size ) {
                ++cutRecords;
            }
            position = std::min( position + 2, _size );
            // A length of 0 is an empty record: the records after it still read normally.
            const MapRecordView record{ _data + position, std::min( length, _size - position ) };
            position += record.size;
            if ( record.size == 0 ) {
                continue;
            }

            const int32_t tileIndex = number < recordNumberLimit ? _recordTiles[number] : -1;
            if ( tileIndex >= 0 ) {
                readTiedRecord( tileIndex, record );
            }
            else {
                readUntiedRecord( record );
            }
        }

        if ( cutRecords > 0 ) {
            ERROR_LOG( "Map file " << _name << ": the file ends inside its object records; " << cutRecords << " of its " << recordCount
                                   << " records are missing or cut short" );
        }
    }

    void MapBodyReader::readTiedRecord( const int32_t tileIndex, const MapRecordView & record )
    {
        const Maps::Tiles & tile = _world.GetTiles( tileIndex );
        const norvane::Point point = Maps::GetPoint( tileIndex );
        switch ( tile.GetObject( true ) ) {
            case MP2::OBJ_SIGN:
            case MP2::OBJ_BOTTLE:
                if ( record.size >= 10 && record.at( 0 ) == 1 ) {
                    auto sign = std::make_unique<MapSign>();
                    StreamBuf stream = record.stream();
                    sign->LoadFromMP2( tileIndex, stream );
                    _world.GetMapObjects().add( std::move( sign ) );
                }
                break;
            case MP2::OBJ_EVENT:
                if ( record.size >= 50 && record.at( 0 ) == 1 ) {
                    auto event = std::make_unique<MapEvent>();
                    StreamBuf stream = record.stream();
                    event->LoadFromMP2( tileIndex, stream );
                    _world.GetMapObjects().add( std::move( event ) );
                }
                break;
            case MP2::OBJ_SPHINX:
                if ( record.size >= 138 && record.at( 0 ) == 0 ) {
                    auto sphinx = std::make_unique<MapSphinx>();
                    StreamBuf stream = record.stream();
                    sphinx->LoadFromMP2( tileIndex, stream );
                    _world.GetMapObjects().add( std::move( sphinx ) );
                }
                break;
            case MP2::OBJ_CASTLE:
                if ( record.size == townRecordSize ) {
                    readTownRecord( _world.getCastleEntrance( point ), tileIndex, false, record );
                }
                break;
            case MP2::OBJ_RANDOM_TOWN:
            case MP2::OBJ_RANDOM_CASTLE:
                if ( record.size == townRecordSize ) {
                    readTownRecord( _world.getCastle( point ), tileIndex, true, record );
                }
                break;
            case MP2::OBJ_HEROES:
                if ( record.size == heroRecordSize ) {
                    readHeroRecord( tileIndex, record );
                }
                break;
            case MP2::OBJ_JAIL:
                if ( record.size == heroRecordSize ) {
                    readJailRecord( tileIndex, record );
                }
                break;
            default:
                break;
        }
    }

    void MapBodyReader::readUntiedRecord( const MapRecordView & record )
    {
        if ( record.at( 0 ) != 0 ) {
            return;
        }
        if ( record.size >= 50 && record.at( 42 ) == 1 ) {
            EventDate event;
            StreamBuf stream = record.stream();
            event.LoadFromMP2( stream );
            _world.AddEventDate( event );
            return;
        }
        if ( record.size >= 9 && record.at( 8 ) != 0 ) {
            const uint8_t * begin = record.data + 8;
            const uint8_t * end = std::find( begin, record.data + record.size, 0 );
            _world.GetRumorsList().emplace_back( begin, end );
        }
    }

    void MapBodyReader::readTownRecord( Castle * castle, const int32_t tileIndex, const bool isRandom, const MapRecordView & record )
    {
        if ( castle == nullptr ) {
            return;
        }
        // A town reads one record: a second would add its buildings and troops again.
        if ( !_townsWithRecord.insert( castle ).second ) {
            ERROR_LOG( "Map file " << _name << ": a second town record at tile " << tileIndex << " is dropped" );
            return;
        }

        StreamBuf stream = record.stream();
        castle->LoadFromMP2( stream );
        // A damaged map may name an owner that is no kingdom of the game: no kingdom could
        // list the town, so it belongs to nobody.
        const int owner = castle->GetColor();
        if ( owner != Color::NONE && _world.GetKingdom( owner ).GetColor() != owner ) {
            ERROR_LOG( "Map file " << _name << ": the town at tile " << tileIndex << " names colour " << owner
                                   << ", which has no kingdom; the town is neutral" );
            castle->ChangeColor( Color::NONE );
        }
        if ( isRandom ) {
            Maps::UpdateCastleSprite( castle->GetCenter(), castle->GetRace(), castle->isCastle(), true );
            Maps::ReplaceRandomCastleObjectId( castle->GetCenter() );
        }
        // The captured entry lies at the entrance, where the town list registered it.
        _world.GetCapturedObjects().SetColor( castle->GetIndex(), castle->GetColor() );
    }

    void MapBodyReader::readHeroRecord( const int32_t tileIndex, const MapRecordView & record )
    {
        const Maps::Tiles & tile = _world.GetTiles( tileIndex );
        const std::pair<int, int> colorRace = Maps::Tiles::ColorRaceFromHeroSprite( tile.GetObjectSpriteIndex() );
        const int color = colorRace.first;
        int race = colorRace.second;
        const Kingdom & kingdom = _world.GetKingdom( color );
        if ( kingdom.GetColor() != color ) {
            ERROR_LOG( "Map file " << _name << ": the hero at tile " << tileIndex << " is of colour " << color
                                   << ", which has no kingdom; the record is dropped" );
            return;
        }
        if ( race == Race::RANDOM && color != 0 ) {
            race = kingdom.GetRace();
        }
        if ( !kingdom.AllowRecruitHero( false, 0 ) ) {
            return;
        }

        Heroes * hero = nullptr;
        const uint8_t portraitId = record.at( 18 );
        if ( record.at( 17 ) != 0 && portraitId <= 58 ) {
            Heroes * wanted = _world.GetAllHeroes().Get( portraitId );
            if ( wanted != nullptr && wanted->isFreeman() ) {
                hero = wanted;
            }
        }
        if ( hero == nullptr ) {
            hero = _world.GetFreemanHeroes( race, Heroes::UNKNOWN );
        }
        if ( hero == nullptr ) {
            return;
        }

        StreamBuf stream = record.stream();
        hero->LoadFromMP2( tileIndex, color, race, stream );
    }

    void MapBodyReader::readJailRecord( const int32_t tileIndex, const MapRecordView & record )
    {
        Heroes * hero = _world.GetFreemanHeroes( jailRaceOfByte( record.at( 60 ) ), Heroes::UNKNOWN );
        if ( hero == nullptr ) {
            return;
        }
        StreamBuf stream = record.stream();
        hero->LoadFromMP2( tileIndex, 0, hero->GetRace(), stream );
        hero->SetModes( Heroes::IN_JAIL );
    }

    void MapBodyReader::completeTownsWithoutRecord()
    {
        // A town the map gave no record to is read as if its record held the defaults: a
        // neutral town of default buildings with the Tent, which may become a castle, of
        // its own race or of a random race when the town list gave none.
        for ( const std::unique_ptr<Castle> & castle : _world.GetAllCastles() ) {
            if ( _townsWithRecord.count( castle.get() ) > 0 ) {
                continue;
            }
            const std::vector<uint8_t> bytes = Castle::defaultMP2Record( castle->GetRace() );
            StreamBuf record( bytes );
            castle->LoadFromMP2( record );
        }
    }

    void MapBodyReader::nameTowns()
    {
        std::set<std::string> usedNames;
        for ( const std::unique_ptr<Castle> & castle : _world.GetAllCastles() ) {
            if ( !castle->GetName().empty() ) {
                usedNames.insert( castle->GetName() );
            }
        }
        for ( const std::unique_ptr<Castle> & castle : _world.GetAllCastles() ) {
            if ( castle->GetName().empty() ) {
                castle->setName( usedNames );
                usedNames.insert( castle->GetName() );
            }
        }
    }

    uint32_t MapBodyReader::largestObjectUid() const
    {
        uint32_t largest = 0;
        for ( int32_t index = 0; index < _world.getSize(); ++index ) {
            const Maps::Tiles & tile = _world.GetTiles( index );
            largest = std::max( largest, tile.GetObjectUID() );
            for ( const Maps::TilesAddon & addon : tile.getLevel1Addons() ) {
                largest = std::max( largest, addon.uniq );
            }
            for ( const Maps::TilesAddon & addon : tile.getLevel2Addons() ) {
                largest = std::max( largest, addon.uniq );
            }
        }
        return largest;
    }
} // namespace

bool World::LoadMapMP2( const std::string & path )
{
    const std::vector<uint8_t> bytes = LoadFileToMem( path );
    if ( bytes.empty() ) {
        Reset();
        Defaults();
        ERROR_LOG( "Map file " << path << ": it cannot be read" );
        return false;
    }
    return LoadMapMP2( bytes.data(), bytes.size(), path );
}

bool World::LoadMapMP2OrRefuse( const std::string & path, const std::string & what )
{
    Logging::ErrorLineCollector readersSay;
    if ( LoadMapMP2( path ) ) {
        return true;
    }
    const std::string found = readersSay.take();
    readersSay.stop();
    ERROR_LOG( "The " << what << " " << path << " is refused: " << ( found.empty() ? std::string( "it could not be read" ) : found ) );
    return false;
}

bool World::LoadMapMP2( const uint8_t * data, const size_t size, const std::string & name )
{
    // Emptied first, so that a refused file leaves an empty world.
    Reset();
    Defaults();

    MapBodyReader reader( *this, data, size, name.empty() ? "of " + std::to_string( size ) + " bytes" : name );
    if ( !reader.checkLayout() ) {
        return false;
    }

    _width = reader.side();
    _height = reader.side();
    reader.readBody( _tiles );

    ProcessNewMap();
    return true;
}

void EventDate::LoadFromMP2( StreamBuf & record )
{
    if ( record.get8() != 0 ) {
        return;
    }
    resource = MP2::readFunds( record );
    record.skip( 2 );
    computer = record.getLE16() != 0;
    first = record.getLE16();
    subsequent = record.getLE16();
    record.skip( 6 );
    colors = MP2::readColorBytes( record );
    message = record.toString();
}
