// A town on the adventure map: its name, race, owner, entrance tile and the set of
// buildings it has built. This is the least the kingdom and the spell and skill rules
// ask of a town; its army, captain, mage guild and screens join it later.
//
// A building is one bit of a 32-bit set, so that the buildings of a town are one mask.
//
// AllCastles is the world's list of towns, which owns them and finds the town whose
// footprint covers a map point. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "map_position.h"
#include "players.h"

enum building_t : uint32_t
{
    BUILD_NOTHING = 0x00000000,
    BUILD_THIEVESGUILD = 0x00000001,
    BUILD_TAVERN = 0x00000002,
    BUILD_SHIPYARD = 0x00000004,
    BUILD_WELL = 0x00000008,
    BUILD_STATUE = 0x00000010,
    BUILD_LEFTTURRET = 0x00000020,
    BUILD_RIGHTTURRET = 0x00000040,
    BUILD_MARKETPLACE = 0x00000080,
    // The race's second well.
    BUILD_WEL2 = 0x00000100,
    BUILD_MOAT = 0x00000200,
    // The race's special building.
    BUILD_SPEC = 0x00000400,
    BUILD_CASTLE = 0x00000800,
    BUILD_CAPTAIN = 0x00001000,
    BUILD_SHRINE = 0x00002000,
    BUILD_MAGEGUILD1 = 0x00004000,
    BUILD_MAGEGUILD2 = 0x00008000,
    BUILD_MAGEGUILD3 = 0x00010000,
    BUILD_MAGEGUILD4 = 0x00020000,
    BUILD_MAGEGUILD5 = 0x00040000,
    // A town without a castle.
    BUILD_TENT = 0x00080000,
    DWELLING_MONSTER1 = 0x00100000,
    DWELLING_MONSTER2 = 0x00200000,
    DWELLING_MONSTER3 = 0x00400000,
    DWELLING_MONSTER4 = 0x00800000,
    DWELLING_MONSTER5 = 0x01000000,
    DWELLING_MONSTER6 = 0x02000000,
    DWELLING_UPGRADE2 = 0x04000000,
    DWELLING_UPGRADE3 = 0x08000000,
    DWELLING_UPGRADE4 = 0x10000000,
    DWELLING_UPGRADE5 = 0x20000000,
    DWELLING_UPGRADE6 = 0x40000000,
    // The second upgrade of the sixth dwelling.
    DWELLING_UPGRADE7 = 0x80000000
};

class Castle : public MapPosition, public ColorBase
{
public:
    Castle( int race, int color, std::string name, const norvane::Point & center, uint32_t buildings = BUILD_NOTHING );

    const std::string & GetName() const { return _name; }
    int GetRace() const { return _race; }
    int GetColor() const { return _color; }
    // A new owner; the garrison follows once towns keep one.
    void ChangeColor( const int color ) { SetColor( color ); }

    // Whether any of the given building bits is built.
    bool isBuild( const uint32_t building ) const { return ( _building & building ) != 0; }

private:
    int _race;
    uint32_t _building;
    std::string _name;
};

// Every town of the world, owned, in the order they were added, with an index from each
// point of a town's footprint (five by five around the entrance and the tile three rows
// above it) to the town.
class AllCastles
{
public:
    AllCastles() { _castles.reserve( 72 ); }
    AllCastles( const AllCastles & ) = delete;
    AllCastles & operator=( const AllCastles & ) = delete;

    // Takes the town. A point another town already covers keeps that town.
    void AddCastle( std::unique_ptr<Castle> && castle );
    // The town covering the point, null when none does.
    Castle * Get( const norvane::Point & point ) const;

    void Init() { Clear(); }
    void Clear();

    size_t size() const { return _castles.size(); }
    std::vector<std::unique_ptr<Castle>>::const_iterator begin() const { return _castles.begin(); }
    std::vector<std::unique_ptr<Castle>>::const_iterator end() const { return _castles.end(); }

private:
    std::vector<std::unique_ptr<Castle>> _castles;
    std::map<std::pair<int32_t, int32_t>, size_t> _castleTiles;
};
