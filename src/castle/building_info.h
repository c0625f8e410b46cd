// A construction tile: one building of a town as the construction window offers it, with
// its picture, its build status and description, and the buy dialog behind it. The price
// table, which every price of a building in the game is read from, lives here too, so the
// construction screens, the town's build checks and the computer players all pay the same.
#pragma once

#include <cstdint>
#include <string>

#include "castle.h"
#include "math_base.h"
#include "resource.h"

class StatusBar;

namespace norvane {
    class ButtonBase;
}

class BuildingInfo
{
public:
    // A tile for the building requested: a built building offers its next step, the
    // Necromancer's tavern becomes the shrine (or nothing on a base-edition map).
    BuildingInfo( const Castle & castle, building_t building );

    // The first row of the building that is open to the race (any row of the building
    // for race 0); nothing for a building without a row, the tent among them, and for 0.
    static Funds GetCost( uint32_t building, int race );

    building_t getBuilding() const { return _building; }
    void SetPos( int32_t x, int32_t y );
    const norvane::RectBase2D<int, int> & GetArea() const { return _area; }
    bool IsDwelling() const;
    // The building's name for the town's race; null where the race has none.
    const char * GetName() const;
    // What the buy dialog says of the building, its numbers filled in, or why it is disabled.
    const std::string & GetDescription() const { return _description; }
    // The text of the build status: why the building can or cannot be bought.
    std::string GetConditionDescription() const;

    // Draws the tile on the display (without rendering it).
    void Redraw() const;
    void SetStatusMessage( StatusBar & bar ) const;
    // Mouse input over the tile; true when the player confirmed buying the building.
    bool QueueEventProcessing( norvane::ButtonBase & exitButton ) const;
    // The buy dialog, with OK and Cancel or, without buttons, while the right button is
    // held; true when confirmed.
    bool DialogBuyBuilding( bool buttons ) const;

private:
    const Castle & _castle;
    building_t _building;
    std::string _description;
    norvane::RectBase2D<int, int> _area;
    int _buildStatus;
};

// The status texts that a caller shows before any tile is built: the castle is missing (-3)
// or the town has built today (-1); null for any other status.
const char * GetBuildConditionDescription( int status );
// The frame of the building's picture in the race's construction sheet.
uint32_t GetIndexBuildingSprite( uint32_t building );
