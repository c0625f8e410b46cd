// The row of a town's six dwellings, one cell per creature level, as the kingdom
// overview shows it in every town row: the creature of each dwelling for the town's
// race and, once the town screens exist, what waits there to be recruited.
//
// Until the town screens arrive the bar stands in for them: it lays its six cells
// out like any item bar and draws a plain frame in each, and a click or a held right
// button on a cell is recorded on the adventure screen (where tests read it) and
// changes nothing, so every action reports that it was not handled.
//
// The bar refers to the town, which must outlive it; its items are its own. Main
// thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"
#include "interface_itemsbar.h"
#include "math_base.h"
#include "monster.h"

class Castle;

struct DwellingItem
{
    // The highest built stage of the level's dwelling, else its base bit.
    DwellingItem( const Castle & castle, uint32_t dwelling );

    uint32_t dwelling;
    Monster monster;
};

class DwellingsBar : public Interface::ItemsBar<DwellingItem>
{
public:
    DwellingsBar( Castle & castle, const norvane::SizeBase2D<int> & cellSize );
    DwellingsBar( const DwellingsBar & ) = delete;
    DwellingsBar & operator=( const DwellingsBar & ) = delete;
    ~DwellingsBar() override = default;

    void RedrawBackground( const norvane::RectBase2D<int, int> & cell, norvane::Image & target ) override;
    void RedrawItem( DwellingItem & item, const norvane::RectBase2D<int, int> & cell, norvane::Image & target ) override;

    bool ActionBarLeftMouseSingleClick( DwellingItem & item ) override;
    bool ActionBarRightMouseHold( DwellingItem & item ) override;

private:
    Castle & castle;
    norvane::Image background;
    std::vector<DwellingItem> content;
};
