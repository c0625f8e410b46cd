/*
 * Supplies hero portraits in three sizes and draws them with their status marks. A portrait id is
 * first checked and mapped to a picture sheet, then the size picks the ready picture or, for the
 * medium one, a scaled copy kept for the rest of the run. The drawing code paints the portrait,
 * adds mobility and mana bars in the small form, and lays the guardian and sleeping marks on top.
 * The bar frames are worked out from the hero's current points.
 */
#include <algorithm>
#include <map>

#include "agg_image.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "image_tool.h"
#include "interface_icons.h"

namespace {
    // Ids 0 to 71 are accepted but sheets end at 70, so id 71 shows the picture of 59.
    constexpr int lastPortraitId = 71;
    constexpr int lastPortraitSheetId = 70;
    // Portrait ids past the last sheet borrow this one.
    constexpr int substitutePortraitId = 59;
    constexpr int32_t mediumWidth = 50;
    constexpr int32_t mediumHeight = 47;
    // Highest frame index of both bars; larger amounts are capped to it.
    constexpr int barFrames = 25;
} // namespace

const norvane::Image & Heroes::GetPortrait( const int portraitId, const int size )
{
    // An id from outside data that names no hero shows the error picture, as the placeholder hero does.
    if ( portraitId < 0 || portraitId > lastPortraitId ) {
        return norvane::AGG::GetICN( -1, 0 );
    }
    const int sheetId = portraitId > lastPortraitSheetId ? substitutePortraitId : portraitId;

    switch ( size ) {
    case PORT_BIG:
        return norvane::AGG::GetICN( ICN::PORTxxxx( sheetId ), 0 );
    case PORT_MEDIUM: {
        // Scaling is slow and the pictures never change during a run.
        static std::map<int, norvane::Image> mediumPortraits;
        // Keyed by sheet rather than portrait id, so 59 and 71 share one copy.
        const auto found = mediumPortraits.find( sheetId );
        if ( found != mediumPortraits.end() ) {
            return found->second;
        }
        // A std::map never moves its entries, so references returned earlier survive later
        // insertions. The entry is made before the sheet is looked at: if the sheet is empty, the
        // unscaled entry stays and is what later calls find.
        norvane::Image & medium = mediumPortraits[sheetId];
        const norvane::Image & big = norvane::AGG::GetICN( ICN::PORTxxxx( sheetId ), 0 );
        if ( !big.empty() ) {
            medium.resize( mediumWidth, mediumHeight );
            norvane::Resize( big, medium, false );
        }
        return medium;
    }
    case PORT_SMALL:
        return norvane::AGG::GetICN( ICN::MINIPORT, static_cast<uint32_t>( sheetId ) );
    default:
        return norvane::AGG::GetICN( -1, 0 );
    }
}

const norvane::Image & Heroes::GetPortrait( const int size ) const
{
    return GetPortrait( _portrait, size );
}

int Heroes::GetMobilityIndexSprite() const
{
    // Leaving the tile is what the next step costs at least; a hero that cannot afford it shows an empty bar.
    if ( !CanMove() ) {
        return 0;
    }
    // One frame per 100 points, rounded to the nearest: 1249 points give 12, 1250 give 13, and
    // from 2450 on the bar is full at 25.
    return static_cast<int>( std::min<uint32_t>( barFrames, ( GetMovePoints() + 50 ) / 100 ) );
}

int Heroes::GetManaIndexSprite() const
{
    // One frame per 5 points, rounded: 12 points give 2, 13 give 3, and 123 or more give 25.
    return static_cast<int>( std::min<uint32_t>( barFrames, ( GetSpellPoints() + 2 ) / 5 ) );
}

void Heroes::PortraitRedraw( const int32_t px, const int32_t py, const PortraitType type, norvane::Image & dstsf ) const
{
    const norvane::Image & portrait = GetPortrait( type );
    if ( portrait.empty() ) {
        return;
    }

    // Offset of the status marks from the portrait's corner, set by each size below.
    norvane::Point mark;
    if ( type == PORT_BIG ) {
        norvane::Blit( portrait, dstsf, px, py );
        mark = { portrait.width() - 12, 2 };
    }
    else if ( type == PORT_MEDIUM ) {
        norvane::Blit( portrait, dstsf, px, py );
        mark = { portrait.width() - 10, 0 };
    }
    else if ( type == PORT_SMALL ) {
        const int32_t cellHeight = Interface::IconsBar::GetItemHeight();
        const uint8_t barColour = norvane::GetColorId( 15, 30, 120 );
        norvane::Fill( dstsf, px, py, Interface::IconsBar::GetItemWidth(), cellHeight, 0 );

        norvane::Fill( dstsf, px, py, 7, cellHeight, barColour );
        const norvane::Sprite & mobility = norvane::AGG::GetICN( ICN::MOBILITY, static_cast<uint32_t>( GetMobilityIndexSprite() ) );
        norvane::Blit( mobility, dstsf, px, py + mobility.y() );

        norvane::Blit( portrait, dstsf, px + 8, py );

        // The portrait starts at 8, after a bar 7 wide, and the mana bar one column past its end:
        // a portrait 30 wide puts it at px + 39.
        const int32_t manaX = px + portrait.width() + 9;
        norvane::Fill( dstsf, manaX, py, 7, cellHeight, barColour );
        const norvane::Sprite & mana = norvane::AGG::GetICN( ICN::MANA, static_cast<uint32_t>( GetManaIndexSprite() ) );
        norvane::Blit( mana, dstsf, manaX, py + mana.y() );
        mark = { 35, 0 };
    }

    if ( Modes( TOWN_GUARDIAN ) ) {
        const norvane::Sprite & guard = norvane::AGG::GetICN( ICN::MISC6, 11 );
        norvane::Fill( dstsf, px + mark.x + 3, py + mark.y, guard.width(), guard.height(), 0 );
        norvane::Blit( guard, dstsf, px + mark.x + 3, py + mark.y );
        // Starts the next mark from the guard's height, so the two stack when both modes are set:
        // a guard 10 high puts the sleep picture at py + 7.
        mark.y = guard.height();
    }

    if ( Modes( SLEEPING ) ) {
        const norvane::Sprite & sleep = norvane::AGG::GetICN( ICN::MISC4, 14 );
        // The cleared area is inset by 2 on each side of the picture drawn next, so its rim lies
        // over whatever is already there.
        norvane::Fill( dstsf, px + mark.x + 3, py + mark.y - 1, sleep.width() - 4, sleep.height() - 4, 0 );
        norvane::Blit( sleep, dstsf, px + mark.x + 1, py + mark.y - 3 );
    }
}
