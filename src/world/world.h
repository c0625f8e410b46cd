// The running game: the map's tiles, every hero, town and kingdom, the calendar, the
// captured objects (mines, mills, towns and the like, each with its owner colour and
// the guards a player left there), the text objects of the map (events, sphinxes,
// signs), the dated events and rumours, the ultimate artifact, the teleport groups and
// the human player's pathfinder.
//
// There is one world, created on first use and living until the program exits; a new
// map, a loaded game or the battle-only mode refills the same object. Tiles are kept
// by value in index order, index = y * width + x. The world owns its heroes, towns,
// tiles and map objects; kingdoms only refer to them.
//
// The counter of unique object ids (GameStatic::uniq) is process-wide and is not part
// of a saved world.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "artifact_ultimate.h"
#include "castle.h"
#include "heroes.h"
#include "kingdom.h"
#include "maps.h"
#include "maps_actions.h"
#include "maps_objects.h"
#include "maps_tiles.h"
#include "math_base.h"
#include "resource.h"
#include "troop.h"
#include "week.h"
#include "world_pathfinding.h"
#include "world_regions.h"

class StreamBase;
class StreamBuf;

namespace GameStatic {
    // The last unique object id handed out. The map loader sets it from the map file.
    extern uint32_t uniq;
} // namespace GameStatic

// What stands on a captured tile and who owns it.
struct ObjectColor
{
    int32_t objectType{ 0 };
    // A colour bit, 0 for nobody, 128 for a town that lost its owner.
    int32_t color{ 0 };
};

struct CapturedObject
{
    const Troop & GetTroop() const { return guardians; }
    Troop & GetTroop() { return guardians; }

    ObjectColor objCol;
    Troop guardians;
    // 3 or 5 spreads the guards over three or five stacks when they fight.
    int32_t split{ 1 };
};

StreamBase & operator<<( StreamBase & stream, const CapturedObject & object );
StreamBase & operator>>( StreamBase & stream, CapturedObject & object );

// Captured objects by map index, in increasing index order. A record is created with
// its defaults by the first access that may change it; queries create nothing.
//
// Records come from map files and saved games, whose loaders keep only indexes inside
// the map; every operation that reaches a record's tile still skips a record whose
// index is not a tile of the current map.
class CapturedObjects
{
public:
    CapturedObject & Get( const int32_t index ) { return _objects[index]; }
    // Takes the record (creating it); a change of owner sends the guards home.
    void Set( const int32_t index, const int32_t objectType, const int32_t color );
    // Takes the record (creating it) and changes the owner only: the guards stay.
    void SetColor( const int32_t index, const int32_t color ) { _objects[index].objCol.color = color; }
    // 0 when the index has no record.
    int32_t GetColor( const int32_t index ) const;

    // Records of exactly this type and colour.
    uint32_t GetCount( const int32_t objectType, const int32_t color ) const;
    // Mines of the colour that dig the resource (a Resource bit); 0 for wood, mercury
    // and anything that is no single mined resource.
    uint32_t GetCountMines( const int resource, const int32_t color ) const;

    // Every record owned by a colour of the mask is freed: towns keep colour 128, the
    // rest 0, and the tile's flags follow. Types and guards stay.
    void ResetColor( const int colors );
    // Clears the fog of the mask's colours around their mines, sawmills and labs.
    void ClearFog( const int colors ) const;
    // Collects and empties the resources lying at every record of exactly this type
    // owned by a colour of the mask, in index order.
    void tributeCapturedObjects( const int colors, const int objectType, Funds & funds, uint32_t & count );

    size_t size() const { return _objects.size(); }
    void clear() { _objects.clear(); }

    const std::map<int32_t, CapturedObject> & records() const { return _objects; }
    std::map<int32_t, CapturedObject> & records() { return _objects; }

private:
    std::map<int32_t, CapturedObject> _objects;
};

// A dated event of the map: resources given or taken on given days. Only its record
// is kept here; the calendar that fires events reads it.
struct EventDate
{
    // Fires on the first day and then every `subsequent` days (0: once only).
    bool isAllow( const int color, const uint32_t date ) const;
    // Never fires again after that day.
    bool isDeprecated( const uint32_t date ) const { return subsequent == 0 && first < date; }
    // Fills the event from a dated-event record of a map file; a record whose first byte
    // is not 0 leaves it as it was.
    void LoadFromMP2( StreamBuf & record );

    Funds resource;
    uint32_t first{ 0 };
    uint32_t subsequent{ 0 };
    int32_t colors{ 0 };
    bool computer{ false };
    std::string message;
    std::string title;
};

StreamBase & operator<<( StreamBase & stream, const EventDate & event );
StreamBase & operator>>( StreamBase & stream, EventDate & event );

class World
{
public:
    // No hero, wherever a hero id is stored.
    static constexpr int32_t NO_HERO = 72;

    World( const World & ) = delete;
    World & operator=( const World & ) = delete;
    ~World();

    static World & Get();

    // Creation and reset.
    void Reset();
    // Fresh kingdoms, a fresh map seed, the hero pool and an empty town list; the map
    // loader calls it before it reads a map.
    void Defaults();
    void InitKingdoms();
    // An empty world of open water: the battle-only mode plays on one.
    void NewMaps( const int32_t width, const int32_t height );

    // Tiles and size. GetTiles trusts its caller: indexes come checked
    // (Maps::isValidAbsIndex, Maps::isValidAbsPoint).
    int32_t w() const { return _width; }
    int32_t h() const { return _height; }
    int32_t getSize() const { return static_cast<int32_t>( _tiles.size() ); }
    const Maps::Tiles & GetTiles( const int32_t x, const int32_t y ) const { return _tiles[static_cast<size_t>( y * _width + x )]; }
    Maps::Tiles & GetTiles( const int32_t x, const int32_t y ) { return _tiles[static_cast<size_t>( y * _width + x )]; }
    const Maps::Tiles & GetTiles( const int32_t index ) const { return _tiles[static_cast<size_t>( index )]; }
    Maps::Tiles & GetTiles( const int32_t index ) { return _tiles[static_cast<size_t>( index )]; }

    // Towns and heroes; null where nothing is.
    const Castle * getCastle( const norvane::Point & point ) const { return _castles.Get( point ); }
    Castle * getCastle( const norvane::Point & point ) { return _castles.Get( point ); }
    // The town whose entrance is the point.
    const Castle * getCastleEntrance( const norvane::Point & point ) const;
    Castle * getCastleEntrance( const norvane::Point & point );
    bool isValidCastleEntrance( const norvane::Point & point ) const;
    // By id 0..71.
    const Heroes * GetHeroes( const int id ) const { return _heroes.Get( id ); }
    Heroes * GetHeroes( const int id ) { return _heroes.Get( id ); }
    // The hero standing at the point.
    const Heroes * GetHeroes( const norvane::Point & point ) const { return _heroes.Get( point ); }
    Heroes * GetHeroes( const norvane::Point & point ) { return _heroes.Get( point ); }
    // The guest in the town's entrance, then the guard above it.
    std::pair<Heroes *, Heroes *> GetHeroes( const Castle & castle ) const;
    // A random free standard hero of the race (any race for 0), never the excluded id
    // (72 excludes nobody); null when no hero is free.
    Heroes * GetFreemanHeroes( const int race, const int excludedId ) const { return _heroes.GetFreeman( race, excludedId ); }
    // The hero kept in the jail at the map index; null when there is none.
    Heroes * FromJailHeroes( const int32_t index ) const { return _heroes.FromJail( index ); }

    AllHeroes & GetAllHeroes() { return _heroes; }
    const AllHeroes & GetAllHeroes() const { return _heroes; }
    AllCastles & GetAllCastles() { return _castles; }
    const AllCastles & GetAllCastles() const { return _castles; }

    // The kingdom of a colour bit; the kingdom of everything without a player colour
    // for any other value.
    Kingdom & GetKingdom( const int color ) { return _kingdoms.GetKingdom( color ); }
    const Kingdom & GetKingdom( const int color ) const { return _kingdoms.GetKingdom( color ); }
    Kingdoms & GetKingdoms() { return _kingdoms; }

    // Unique ids and seeds. GetUniq advances the counter and returns its new value: the
    // first id after a counter of n is n + 1.
    uint32_t GetUniq();
    uint32_t GetMapSeed() const { return _mapSeed; }
    void SetMapSeed( const uint32_t seed ) { _mapSeed = seed; }
    // The map seed hash-combined with the week counter.
    uint32_t GetWeekSeed() const;

    // Calendar: the counters and where in its week and month the current day lies.
    uint32_t CountDay() const { return _day; }
    uint32_t CountWeek() const { return _week; }
    uint32_t GetMonth() const { return _month; }
    // 1..7 and 1..4.
    uint32_t GetDay() const;
    uint32_t GetWeek() const;
    bool BeginWeek() const;
    bool BeginMonth() const;
    bool LastDay() const;
    bool FirstWeek() const;
    bool LastWeek() const;
    // The counters move with the calendar; the map loader and tests set them.
    void SetCalendar( const uint32_t day, const uint32_t week, const uint32_t month );
    // The type of the current week, drawn from the week seed and cached per week.
    const Week & GetWeekType() const;

    // Dated events and rumours.
    void AddEventDate( const EventDate & event ) { _eventsDate.push_back( event ); }
    const std::list<EventDate> & GetEventsDate() const { return _eventsDate; }
    std::vector<std::string> & GetRumorsList() { return _rumors; }

    // Captured objects.
    CapturedObjects & GetCapturedObjects() { return _capturedObjects; }
    const CapturedObjects & GetCapturedObjects() const { return _capturedObjects; }
    // The record of a map index, created empty when absent.
    CapturedObject & GetCapturedObject( const int32_t index ) { return _capturedObjects.Get( index ); }
    // The owner of a captured map index, 0 without a record.
    int32_t ColorCapturedObject( const int32_t index ) const { return _capturedObjects.GetColor( index ); }
    uint32_t CountCapturedObject( const int32_t objectType, const int32_t color ) const
    {
        return _capturedObjects.GetCount( objectType, color );
    }
    // Sawmills for wood, alchemist labs for mercury, mines of the resource otherwise.
    uint32_t CountCapturedMines( const int resource, const int32_t color ) const;
    void ResetCapturedObjects( const int colors ) { _capturedObjects.ResetColor( colors ); }
    // Takes the object at the index for the colour (0: nobody, 128: a freed town). An
    // index outside the map changes nothing.
    void CaptureObject( const int32_t index, const int color );

    // Map-wide services.
    // Clears the fog for the colour's player and its friends around all of their towns,
    // heroes, mines, sawmills and alchemist labs; the turn loop calls it as a turn begins.
    void ClearFog( int color ) const;
    // Obelisks on the map, 6 when there is none, so that a puzzle always has pieces.
    uint32_t CountObeliskOnMaps() const;
    // Clears the fog of every water tile for the colour and its friends.
    void ActionForMagellanMaps( const int color );

    // Fog bytes. Beside the tiles the world keeps a flat copy of every tile's fog colours, framed by two rows and
    // columns of fully fogged bytes, so that the map view's per-tile fog tests read a few bytes instead of whole
    // tiles. Maps::Tiles reports every change of a world tile's fog colours (updateTileFog); whole maps (a new map, a
    // loaded map or game) refill the copy. Both queries answer for the tile's fog colours as Maps::Tiles::isFog
    // does; a neighbour off the map counts as fogged.
    void updateTileFog( const Maps::Tiles & tile );
    // The fog colours the copy holds for the index (63 for an index off the map).
    uint8_t getFogColorsCopy( const int32_t index ) const;
    // Every tile of the map within two tiles of the index, other than itself, is fogged for all the colours.
    bool isFogAllAround( const int32_t index, const int colors ) const;
    // The Direction bits of the fogged neighbours of the index (the centre bit is the caller's).
    int getFogNeighbours( const int32_t index, const int colors ) const;

    // The artifact buried on the map.
    UltimateArtifact & GetUltimateArtifact() { return _ultimateArtifact; }
    const UltimateArtifact & GetUltimateArtifact() const { return _ultimateArtifact; }

    // Heroes named by the win and loss conditions, NO_HERO for none.
    int32_t GetHeroIdAsWinCondition() const { return _heroIdAsWinCondition; }
    int32_t GetHeroIdAsLossCondition() const { return _heroIdAsLossCondition; }
    void SetHeroIdAsWinCondition( const int32_t id ) { _heroIdAsWinCondition = id; }
    void SetHeroIdAsLossCondition( const int32_t id ) { _heroIdAsLossCondition = id; }

    // Map objects (events, sphinxes, signs) by unique id.
    MapObjects & GetMapObjects() { return _mapObjects; }
    const MapObjects & GetMapObjects() const { return _mapObjects; }
    // The first map event at the point; an object of another kind there is no event.
    MapEvent * GetMapEvent( const norvane::Point & point );
    // None for uid 0 or an absent uid.
    MapObjectSimple * GetMapObject( const uint32_t uid );
    void RemoveMapObject( const MapObjectSimple * object );

    // Teleports: the exits of a Stone Liths or a whirlpool, and a random one of them (the
    // entrance itself when there is none).
    MapsIndexes GetTeleportEndPoints( const int32_t index ) const;
    MapsIndexes GetWhirlpoolEndPoints( const int32_t index ) const;
    int32_t NextTeleport( const int32_t index ) const;
    int32_t NextWhirlpool( const int32_t index ) const;
    // Regroups every Stone Liths and whirlpool of the map by its sprite index.
    void ComputeTeleportGroups();

    // The human player's pathfinder, and the mark that makes both it and the computer
    // player's search again on their next use. Tile changes call it: it is constant-time.
    PlayerWorldPathfinder & GetPathfinder() { return _pathfinder; }
    void resetPathfinder();

    // Routes
    // The human player's pathfinder answers for the hero; it searches again only when the
    // hero's tile, colour, Pathfinding level or move points changed. The cost is 0 for an
    // unreachable tile, the hero's own tile and an index outside the map; the path is
    // empty then.
    uint32_t getDistance( const Heroes & hero, const int32_t index );
    // The route is the pathfinder's own, rebuilt only when the search or the target changed: it stays valid until the
    // next getPath; a caller that keeps it copies it.
    const std::list<Route::Step> & getPath( const Heroes & hero, const int32_t index );

    // Calendar
    // Moves time on by one day: the month's, then the week's, then the day's actions of
    // the world, the kingdoms, the towns and the heroes, then the spent one-day events go.
    void NewDay();
    // The world's own weekly step: refills weekly objects and wandering monsters, pays
    // the tributes of captured mills and gardens, refreshes the heroes for hire.
    void NewWeek();
    // The month of monsters, when this month is one (never in the first month).
    void NewMonth();
    // Spreads that monster over the map near objects, roads and open ground; an invalid
    // monster places nothing.
    void MonthOfMonstersAction( const Monster & monster );
    // Copies of the events that fire for the colour today, in list order.
    std::vector<EventDate> GetEventsDate( const int color ) const;
    // The rumour of the week, the same all week; empty when the world has none.
    std::string GetRumors() const;
    // "month: M, week: W, day: D".
    std::string DateString() const;

    // Loading a map file
    // Empties the world and fills it from a map file: tiles with their objects, towns,
    // captured objects, heroes and jails, text objects, dated events and rumours. False
    // when the file is refused; the world is then empty (width and height 0).
    bool LoadMapMP2( const std::string & path );
    // The same from the bytes of a whole map file; `name` (the path, when there is a file)
    // names the map in error lines.
    bool LoadMapMP2( const uint8_t * data, size_t size, const std::string & name = {} );
    // LoadMapMP2 for a map the player chose: a refusal is told in one error line, "The
    // <what> <path> is refused: " and what the map's readers found, so that whoever looks for
    // the cause reads it in one place.
    bool LoadMapMP2OrRefuse( const std::string & path, const std::string & what );

    // Map regions
    // Divides the map into regions again and gives every tile its region id; the
    // teleport groups must be up to date.
    void ComputeStaticAnalysis();
    // The three reserved regions included.
    uint32_t getRegionCount() const;
    // One shared empty region for an id at or beyond the count.
    const MapRegion & getRegion( const size_t id ) const;

    // New map
    // Turns a freshly loaded map into the start of a game: settles every random object,
    // hands heroes and towns to their kingdoms, buries the ultimate artifact and adds the
    // rumours every new game starts with. Never for a saved game.
    void ProcessNewMap();

    // Saving
    // Rebuilds what a saved world does not hold: the teleport groups, the pathfinders and
    // the regions. A new map (true) first gets its empty tiles and passability; a saved
    // game's tiles already carry theirs.
    void PostLoad( const bool setTilePassabilities );
    // The world record of a saved game. The reader refuses (fail bit) a record that
    // contradicts itself (a size outside 1..144, tiles that are not the map's, a hero
    // and its tile that disagree, an index off the map, a count beyond the bytes left)
    // and then leaves the world as it was, every hero and town where it was in memory; a
    // record read whole runs PostLoad and moves the unique-id counter to the largest id
    // the loaded world holds.
    friend StreamBase & operator<<( StreamBase & stream, const World & w );
    friend StreamBase & operator>>( StreamBase & stream, World & w );
    // The scripted actions of a tile, none when it has no list. Only saved games bring them.
    ListActions * GetListActions( const int32_t index );
    MapActions & GetMapActions() { return _mapActions; }
    const MapActions & GetMapActions() const { return _mapActions; }

    // Victory and loss
    // The game-over check asks these after every turn, kingdom by kingdom. Codes are the condition bits of the map
    // header: victories 1 to 32, losses 256 to 2048, and 65536 to 524288 for "another kingdom met victory 2, 4, 8 or
    // 32 first".
    // The first victory code of the map the kingdom has met, in the order 1, 2, 4, 8, 16, 32; 0 for none.
    uint32_t CheckKingdomWins( const Kingdom & kingdom ) const;
    // A victory of another kingdom first, then the map's own loss codes in the order 256, 512, 1024, 2048; 0 for none.
    uint32_t CheckKingdomLoss( const Kingdom & kingdom ) const;
    // Whether the kingdom meets that one victory code (or suffers that one loss code); false for anything else.
    bool KingdomIsWins( const Kingdom & kingdom, uint32_t code ) const;
    bool KingdomIsLoss( const Kingdom & kingdom, uint32_t code ) const;
    // The heroes the conditions name; null when there is none.
    Heroes * GetHeroesCondWins() const;
    Heroes * GetHeroesCondLoss() const;
    // Whether the kingdom of any player colour of the map has a visit of that object at the index.
    bool isAnyKingdomVisited( MP2::MapObjectType objectType, int32_t index ) const;
    // Leaves a hole at the point and tells whether this dig found the ultimate artifact; handing it to the digger is
    // the caller's business. A point outside the map is no dig.
    bool DiggingForUltimateArtifact( const norvane::Point & point );

private:
    World();

    // Sizes the fog copy to the map and fills it from the tiles.
    void rebuildFogCopy();
    // Where the index's byte lies in the fog copy (the index is on the map).
    size_t fogCopyPosition( const int32_t index ) const;

    int32_t _width{ 0 };
    int32_t _height{ 0 };
    std::vector<Maps::Tiles> _tiles;
    AllHeroes _heroes;
    AllCastles _castles;
    Kingdoms _kingdoms;
    std::vector<std::string> _rumors;
    std::list<EventDate> _eventsDate;
    CapturedObjects _capturedObjects;
    UltimateArtifact _ultimateArtifact;
    uint32_t _day{ 0 };
    uint32_t _week{ 0 };
    uint32_t _month{ 0 };
    int32_t _heroIdAsWinCondition{ NO_HERO };
    int32_t _heroIdAsLossCondition{ NO_HERO };
    MapObjects _mapObjects;
    MapActions _mapActions;
    uint32_t _mapSeed{ 0 };
    // Not saved: rebuilt from the tiles after every load; a reset keeps them.
    std::map<uint8_t, MapsIndexes> _allTeleports;
    std::map<uint8_t, MapsIndexes> _allWhirlpools;
    PlayerWorldPathfinder _pathfinder;
    // Not saved: recomputed after every new map and load.
    std::vector<MapRegion> _regions;
    // Not saved: the fog colours of the tiles, (width + 4) bytes a row over height + 4 rows, the map's tiles starting
    // at row 2, column 2; the frame is 255, and 8 spare bytes at the end let a query read a whole word at any row.
    std::vector<uint8_t> _fogCopy;
    int32_t _fogStride{ 0 };
    // The tiles the copy holds: 0 while there is none.
    uint32_t _fogTileCount{ 0 };
    // 2^32 / width rounded up, when multiplying by it finds the row of every index; 0 otherwise.
    uint64_t _fogRowReciprocal{ 0 };
};

extern World & world;
