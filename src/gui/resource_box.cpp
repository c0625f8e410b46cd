/*
 * Turns a set of funds into a centred block of icons with amounts, drawn straight onto the
 * display. The constructor fixes the box's size from the number of non-zero amounts, and SetPos
 * later moves only its corner. Redraw gathers those amounts again, splits them into rows of three
 * plus a remainder, and hands each one to RedrawResourceSprite, which turns a column and a
 * baseline into pixels. The height and the drawing agree only while both use the same non-zero
 * test and the same row split.
 */
#include "resource_box.h"

#include <string>
#include <utility>
#include <vector>

#include "agg_image.h"
#include "icn.h"
#include "image.h"
#include "screen.h"
#include "text.h"
#include "ui_text.h"

namespace {
    // Rows lie 45 pixels apart; the first row's baseline is 35 pixels below the box's top.
    constexpr int32_t rowHeight = 45;
    constexpr int32_t firstBaseline = 35;

    int32_t countNonZero( const Funds & funds )
    {
        int32_t count = 0;
        // A negative amount counts too, just as Redraw draws it with its sign.
        for ( const int32_t amount : { funds.wood, funds.mercury, funds.ore, funds.sulfur, funds.crystal, funds.gems, funds.gold } ) {
            count += amount != 0 ? 1 : 0;
        }
        return count;
    }

    int32_t boxHeight( const Funds & funds )
    {
        const int32_t count = countNonZero( funds );
        if ( count <= 3 ) {
            return rowHeight;
        }
        // Four to six amounts fill two rows; with seven kinds at most, only a full set needs a
        // third.
        return count == 7 ? 3 * rowHeight : 2 * rowHeight;
    }
} // namespace

Resource::BoxSprite::BoxSprite( const Funds & funds, const int32_t width ) : _area( 0, 0, width, boxHeight( funds ) ), _funds( funds ) {}

void Resource::BoxSprite::SetPos( const int32_t x, const int32_t y )
{
    _area.x = x;
    _area.y = y;
}

void Resource::BoxSprite::Redraw() const
{
    // Ore comes before mercury here, unlike the storage order of the funds.
    const std::pair<int, int32_t> amounts[] = { { WOOD, _funds.wood },     { ORE, _funds.ore },         { MERCURY, _funds.mercury },
                                                { SULFUR, _funds.sulfur }, { CRYSTAL, _funds.crystal }, { GEMS, _funds.gems },
                                                { GOLD, _funds.gold } };
    std::vector<std::pair<uint32_t, int32_t>> items;
    for ( const auto & [resource, amount] : amounts ) {
        if ( amount != 0 ) {
            items.emplace_back( getIconIcnIndex( resource ), amount );
        }
    }
    if ( items.empty() ) {
        return;
    }

    const size_t count = items.size();
    const norvane::Point corner( _area.x, _area.y );
    // Truncated, so a width of 100 gives columns of 33 and leaves one pixel unused at the right.
    const int32_t third = _area.width / 3;
    const auto draw = []( const std::pair<uint32_t, int32_t> & item, const norvane::Point & pos, const int32_t column,
                          const int32_t columnWidth, const int32_t offsetY ) {
        RedrawResourceSprite( norvane::AGG::GetICN( ICN::RESOURCE, item.first ), pos, column, columnWidth, offsetY, item.second );
    };

    size_t next = 0;
    int32_t baseline = firstBaseline;
    // Seven amounts pass twice, moving the baseline from 35 to 80 and then 125, where the last one
    // is drawn.
    while ( count - next >= 3 ) {
        for ( int32_t column = 0; column < 3; ++column ) {
            draw( items[next++], corner, column, third, baseline );
        }
        baseline += rowHeight;
    }

    const size_t left = count - next;
    if ( left == 2 ) {
        if ( count > 2 ) {
            // Under the gaps of the full rows: columns of a third, shifted right by half a column.
            const norvane::Point shifted( corner.x + third / 2, corner.y );
            // With a width of 300 the centres fall at 100 and 200, between those of a full row at
            // 50, 150 and 250.
            draw( items[next], shifted, 0, third, baseline );
            draw( items[next + 1], shifted, 1, third, baseline );
        }
        else {
            const int32_t half = _area.width / 2;
            draw( items[next], corner, 0, half, baseline );
            draw( items[next + 1], corner, 1, half, baseline );
        }
    }
    else if ( left == 1 ) {
        if ( count > 2 ) {
            // The middle column, under the second icon of the rows above.
            draw( items[next], corner, 1, third, baseline );
        }
        else {
            // A lone amount treats the whole box as one column.
            draw( items[next], corner, 0, _area.width, baseline );
        }
    }
}

void RedrawResourceSprite( const norvane::Image & icon, const norvane::Point & pos, const int32_t column, const int32_t columnWidth,
                           const int32_t offsetY, const int32_t amount )
{
    norvane::Display & display = norvane::Display::instance();
    const int32_t centre = pos.x + column * columnWidth + columnWidth / 2;
    const int32_t baseline = pos.y + offsetY;
    norvane::Blit( icon, display, centre - icon.width() / 2, baseline - icon.height() );

    Text text( std::to_string( amount ), LegacyFont::SMALL );
    text.Blit( centre - text.w() / 2, baseline + 2, display );
}
