#include "dwellings_bar.h"

#include <iterator>
#include <string>

#include "castle.h"
#include "interface_basic.h"

namespace {
    // Levels 1 to 6 in the order the cells show them.
    constexpr uint32_t dwellingLevelBits[] = { DWELLING_MONSTER1, DWELLING_MONSTER2, DWELLING_MONSTER3,
                                               DWELLING_MONSTER4, DWELLING_MONSTER5, DWELLING_MONSTER6 };

    uint32_t shownDwelling( const Castle & castle, const uint32_t levelBit )
    {
        const uint32_t actual = castle.GetActualDwelling( levelBit );
        return actual != 0 ? actual : levelBit;
    }
} // namespace

DwellingItem::DwellingItem( const Castle & castle, const uint32_t dwelling_ )
    : dwelling( shownDwelling( castle, dwelling_ ) ), monster( castle.GetRace(), dwelling )
{}

DwellingsBar::DwellingsBar( Castle & castle_, const norvane::SizeBase2D<int> & cellSize )
    : castle( castle_ ), background( cellSize.width, cellSize.height )
{
    background.reset();
    content.reserve( std::size( dwellingLevelBits ) );
    for ( const uint32_t level : dwellingLevelBits ) {
        content.emplace_back( castle, level );
    }
    SetContent( content );
    norvane::DrawBorder( background, norvane::GetColorId( 208, 192, 72 ) );
    SetItemSize( cellSize.width, cellSize.height );
}

void DwellingsBar::RedrawBackground( const norvane::RectBase2D<int, int> & cell, norvane::Image & target )
{
    norvane::Blit( background, target, cell.x, cell.y );
}

void DwellingsBar::RedrawItem( DwellingItem & /* item */, const norvane::RectBase2D<int, int> & /* cell */, norvane::Image & /* target */ )
{
    // The creatures and their counts come with the town screens.
}

bool DwellingsBar::ActionBarLeftMouseSingleClick( DwellingItem & item )
{
    Interface::Basic::Get().record( "DwellingsBar::ActionBarLeftMouseSingleClick " + castle.GetName() + " " +
                                    std::to_string( item.dwelling ) );
    return false;
}

bool DwellingsBar::ActionBarRightMouseHold( DwellingItem & item )
{
    Interface::Basic::Get().record( "DwellingsBar::ActionBarRightMouseHold " + castle.GetName() + " " + std::to_string( item.dwelling ) );
    return false;
}
