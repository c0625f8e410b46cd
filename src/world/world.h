// The running game. So far: the seven kingdoms, the map's ultimate artifact, the
// counter of unique object ids, which every player, hero and map object that needs a
// number no other one has draws from, and the table of captured objects (mines, mills,
// towns and the like), which keeps for each such map tile its owner colour and the
// guards a player left there. The counter is process-wide and is not part of a saved
// world.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <map>

#include "artifact_ultimate.h"
#include "kingdom.h"
#include "troop.h"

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

// Captured objects by map index, in increasing index order. A record is created with
// its defaults by the first access that may change it; queries create nothing.
class CapturedObjects
{
public:
    CapturedObject & Get( const int32_t index ) { return _objects[index]; }
    // Takes the record (creating it); a change of owner sends the guards home.
    void Set( const int32_t index, const int32_t objectType, const int32_t color );
    void SetColor( const int32_t index, const int32_t color ) { _objects[index].objCol.color = color; }
    // 0 when the index has no record.
    int32_t GetColor( const int32_t index ) const;
    void clear() { _objects.clear(); }

private:
    std::map<int32_t, CapturedObject> _objects;
};

class World
{
public:
    World( const World & ) = delete;
    World & operator=( const World & ) = delete;

    static World & Get();

    // Advances the counter and returns its new value: the first id after a counter of n is n + 1.
    uint32_t GetUniq();

    // Map size (geometry)
    // The map's width and height in tiles, 0 while no map is made.
    int32_t w() const { return _width; }
    int32_t h() const { return _height; }

    // The kingdom of a colour bit; the kingdom of everything without a player colour
    // for any other value.
    Kingdom & GetKingdom( const int color ) { return _kingdoms.GetKingdom( color ); }
    const Kingdom & GetKingdom( const int color ) const { return _kingdoms.GetKingdom( color ); }
    Kingdoms & GetKingdoms() { return _kingdoms; }

    // The artifact buried on the map.
    UltimateArtifact & GetUltimateArtifact() { return _ultimateArtifact; }
    const UltimateArtifact & GetUltimateArtifact() const { return _ultimateArtifact; }

    // The record of a map index, created empty when absent.
    CapturedObject & GetCapturedObject( const int32_t index ) { return _capturedObjects.Get( index ); }
    // The owner of a captured map index, 0 without a record.
    int32_t ColorCapturedObject( const int32_t index ) const { return _capturedObjects.GetColor( index ); }

private:
    World() = default;

    // Map size (geometry)
    int32_t _width{ 0 };
    int32_t _height{ 0 };

    Kingdoms _kingdoms;
    UltimateArtifact _ultimateArtifact;
    CapturedObjects _capturedObjects;
};

extern World & world;
