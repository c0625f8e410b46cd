/*
 * Fills the cells of a town's dwelling row and answers the clicks on them. The constructor makes
 * one item per level and hands them to the ItemsBar base, together with the cell size; the base
 * then works through the overrides here. An item fixes the dwelling's stage and creature, while
 * the redraws and clicks ask the town for what is built and how many creatures wait, so recruiting
 * needs no new items.
 */
#include "dwellings_bar.h"

#include <iterator>
#include <string>

#include "agg_async.h"
#include "agg_image.h"
#include "building_info.h"
#include "castle.h"
#include "dialog.h"
#include "dialog_game.h"
#include "dialog_message.h"
#include "icn.h"
#include "icn_derived.h"
#include "m82.h"
#include "text.h"
#include "translations.h"
#include "troop.h"
#include "ui_text.h"

namespace {
    // Levels 1 to 6 in the order the cells show them.
    constexpr uint32_t dwellingLevelBits[] = { DWELLING_MONSTER1, DWELLING_MONSTER2, DWELLING_MONSTER3,
                                               DWELLING_MONSTER4, DWELLING_MONSTER5, DWELLING_MONSTER6 };

    // An answer of 0 means no stage of the level is built. The base bit then stands in, so the
    // cell still has a creature to show and a building to offer.
    uint32_t shownDwelling( const Castle & castle, const uint32_t levelBit )
    {
        const uint32_t actual = castle.GetActualDwelling( levelBit );
        return actual != 0 ? actual : levelBit;
    }

    // The week's new creatures of a dwelling with the town's growth buildings; the growth building only feeds the
    // first dwelling.
    uint32_t weeklyGrowth( const Castle & castle, const DwellingItem & item )
    {
        uint32_t growth = item.monster.GetGrown();
        if ( castle.isBuild( BUILD_WELL ) ) {
            growth += Castle::GetGrownWell();
        }
        if ( castle.isBuild( BUILD_WEL2 ) && item.dwelling == DWELLING_MONSTER1 ) {
            growth += Castle::GetGrownWel2();
        }
        return growth;
    }
} // namespace

// The monster is made from the member dwelling, not from the parameter, so dwelling must stay
// declared before monster in the class.
DwellingItem::DwellingItem( const Castle & castle, const uint32_t dwelling_ )
    : dwelling( shownDwelling( castle, dwelling_ ) ), monster( castle.GetRace(), dwelling )
{}

DwellingsBar::DwellingsBar( Castle & castle_, const norvane::SizeBase2D<int> & cellSize )
    : castle( castle_ ), background( cellSize.width, cellSize.height )
{
    // The frame is drawn once here and copied into each cell by RedrawBackground, so its size must
    // match the one given to SetItemSize.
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

void DwellingsBar::RedrawItem( DwellingItem & item, const norvane::RectBase2D<int, int> & cell, norvane::Image & target )
{
    const norvane::Sprite & creature = norvane::AGG::GetICN( ICN::MONS32, item.monster.GetSpriteIndex() );
    // The creature is centred across the cell and stands 3 pixels above its lower edge: a sprite
    // 20 high in a cell of 40 starts 17 down.
    norvane::Blit( creature, target, cell.x + ( cell.width - creature.width() ) / 2, cell.y + cell.height - creature.height() - 3 );

    // A missing dwelling gets the mark and no numbers, as it has neither creatures waiting nor
    // growth.
    if ( !castle.isBuild( item.dwelling ) ) {
        norvane::Blit( norvane::AGG::GetICN( norvane::AGG::TOWN_ICON_MARKS, 0 ), target, cell.x + cell.width - 10, cell.y + 4 );
        return;
    }

    const Text available( std::to_string( castle.getMonstersInDwelling( item.dwelling ) ), LegacyFont::SMALL );
    available.Blit( cell.x + cell.width - available.w() - 3, cell.y + cell.height - available.h() - 1, target );

    const Text growth( "+" + std::to_string( weeklyGrowth( castle, item ) ), LegacyFont::YELLOW_SMALL );
    growth.Blit( cell.x + cell.width - growth.w() - 3, cell.y + 2, target );
}

// What a click does depends on the town at that moment: a built dwelling recruits, a missing one
// is offered for building if the town has a castle, and otherwise the player is told why not.
bool DwellingsBar::ActionBarLeftMouseSingleClick( DwellingItem & item )
{
    if ( castle.isBuild( item.dwelling ) ) {
        const Troop troop = Dialog::RecruitMonster( item.monster, castle.getMonstersInDwelling( item.dwelling ), true, 0 );
        castle.RecruitMonster( troop, true );
    }
    else if ( castle.isCastle() ) {
        const BuildingInfo dwelling( castle, static_cast<building_t>( item.dwelling ) );
        // The building is bought only once the dialog has been accepted.
        if ( dwelling.DialogBuyBuilding( true ) ) {
            AGG::PlaySound( M82::BUILDTWN, false );
            castle.BuyBuilding( item.dwelling );
        }
    }
    else {
        Dialog::Message( "", Translation::gettext( "For this action it is necessary to build a castle first." ), LegacyFont::NORMAL,
                         Dialog::BUTTONS_OK );
    }
    return true;
}

bool DwellingsBar::ActionBarRightMouseHold( DwellingItem & item )
{
    Dialog::DwellingInfo( item.monster, castle.getMonstersInDwelling( item.dwelling ) );
    return true;
}
