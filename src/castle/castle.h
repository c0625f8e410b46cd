// A town on the adventure map, as far as the army rules ask it so far: its name, race,
// owner and the set of buildings it has built. A building is one bit of a 32-bit set,
// so that the buildings of a town are one mask.
#pragma once

#include <cstdint>
#include <string>

#include "math_base.h"
#include "players.h"

class Castle : public ColorBase
{
public:
    Castle( int race, int color, std::string name, const norvane::Point & center, uint32_t buildings = 0 );

    const std::string & GetName() const { return _name; }
    int GetRace() const { return _race; }
    int GetColor() const { return _color; }

    // Whether any of the given building bits is built.
    bool isBuild( const uint32_t building ) const { return ( _building & building ) != 0; }

private:
    int _race;
    uint32_t _building;
    std::string _name;
    norvane::Point _center;
};
