// The row of a town's six dwellings, one cell per creature level, as the kingdom
// overview shows it in every town row: the creature of each dwelling for the town's
// race, how many wait to be recruited and the weekly growth of a built dwelling, and
// the build marker on one not yet built. A left click recruits from a built dwelling or
// offers to build a missing one; a held right button shows the dwelling's information.
//
// The items keep the stage of each dwelling that stood when the bar was made; whether
// a dwelling is built is read from the town at every redraw, so the owner rebuilds the
// bar to show a new upgrade's creature. The bar refers to the town, which must outlive
// it; its items are its own. Main thread only.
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

    // Both always answer that they handled the input: refusals are the dialogs' own.
    bool ActionBarLeftMouseSingleClick( DwellingItem & item ) override;
    bool ActionBarRightMouseHold( DwellingItem & item ) override;

private:
    Castle & castle;
    norvane::Image background;
    std::vector<DwellingItem> content;
};
