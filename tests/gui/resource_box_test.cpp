#include "resource_box.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "element_screen.h"
#include "icn.h"
#include "image.h"
#include "resource.h"
#include "screen.h"

using widget_test::pixel;

namespace {
    constexpr uint8_t background = 7;

    // The face colour of the kit's icon i of "RESOURCE.ICN".
    uint8_t iconFace( const int resource )
    {
        return static_cast<uint8_t>( 200 + Resource::getIconIcnIndex( resource ) * 3 );
    }

    // Where an icon's face was drawn: the horizontal centre of its plate and the row under it (its bottom edge is on
    // the baseline). The plate's face is inset by 2 pixels on every side.
    struct Placed
    {
        int32_t centreX;
        int32_t baseline;
    };

    Placed findIcon( const norvane::Image & image, const int resource )
    {
        const uint8_t face = iconFace( resource );
        int32_t left = image.width();
        int32_t right = -1;
        int32_t bottom = -1;
        for ( int32_t y = 0; y < image.height(); ++y ) {
            for ( int32_t x = 0; x < image.width(); ++x ) {
                if ( pixel( image, x, y ) == face ) {
                    left = std::min( left, x );
                    right = std::max( right, x );
                    bottom = std::max( bottom, y );
                }
            }
        }
        if ( right < 0 ) {
            return { -1, -1 };
        }
        // The face spans [left - 2, right + 2] of the plate; the plate's bottom row is 2 below the face.
        const norvane::Sprite & icon = norvane::AGG::GetICN( ICN::RESOURCE, Resource::getIconIcnIndex( resource ) );
        return { left - 2 + icon.width() / 2, bottom + 3 };
    }

    class ResourceBoxTest : public element_test::ElementScreen
    {};
} // namespace

TEST_F( ResourceBoxTest, HeightFollowsTheNumberOfAmountsAndTheBoxKeepsItsOwnCopy )
{
    struct Case
    {
        Funds funds;
        int32_t height;
    };
    const Case cases[] = {
        { Funds(), 45 },
        { Funds( 0, 0, 0, 0, 0, 0, 2500 ), 45 },
        { Funds( 1, 1, 1, 0, 0, 0, 0 ), 45 },
        { Funds( 1, 1, 1, 1, 0, 0, 0 ), 90 },
        { Funds( 1, 1, 1, 1, 1, 1, 0 ), 90 },
        { Funds( 1, 1, 1, 1, 1, 1, 1 ), 135 },
    };
    for ( const Case & c : cases ) {
        Resource::BoxSprite box( c.funds, 240 );
        EXPECT_EQ( box.GetArea(), norvane::Rect( 0, 0, 240, c.height ) ) << c.funds.String();
        box.SetPos( 30, 40 );
        EXPECT_EQ( box.GetArea(), norvane::Rect( 30, 40, 240, c.height ) ) << c.funds.String();
    }

    Funds funds( 0, 0, 0, 0, 0, 0, 100 );
    const Resource::BoxSprite box( funds, 300 );
    funds.gold = 0;
    display().fill( background );
    box.Redraw();
    EXPECT_NE( findIcon( display(), Resource::GOLD ).centreX, -1 );
}

TEST_F( ResourceBoxTest, IconsSitInRowsOfThreeWithTheLastRowCentred )
{
    using Resource::CRYSTAL;
    using Resource::GEMS;
    using Resource::GOLD;
    using Resource::MERCURY;
    using Resource::ORE;
    using Resource::SULFUR;
    using Resource::WOOD;

    struct Expected
    {
        int resource;
        int32_t centreX;
        int32_t baseline;
    };
    struct Case
    {
        Funds funds;
        std::vector<Expected> icons;
    };
    // A box of width 300 at (60, 100): columns of 100 (centres 110, 210, 310); two alone take halves (centres 135,
    // 285); two under a full row sit under its gaps (centres 160, 260); rows' baselines 135, 180, 225.
    const Case cases[] = {
        { Funds( 0, 0, 0, 0, 0, 0, 2500 ), { { GOLD, 210, 135 } } },
        { Funds( 0, 5, 0, 0, 0, 0, 2500 ), { { WOOD, 135, 135 }, { GOLD, 285, 135 } } },
        // Ore comes before mercury in the box.
        { Funds( 2, 5, 1, 0, 0, 0, 2500 ), { { WOOD, 110, 135 }, { ORE, 210, 135 }, { MERCURY, 310, 135 }, { GOLD, 210, 180 } } },
        { Funds( 2, 5, 1, 3, 0, 0, 2500 ),
          { { WOOD, 110, 135 }, { ORE, 210, 135 }, { MERCURY, 310, 135 }, { SULFUR, 160, 180 }, { GOLD, 260, 180 } } },
        { Funds( 2, 5, 1, 3, 4, 6, 2500 ),
          { { WOOD, 110, 135 },
            { ORE, 210, 135 },
            { MERCURY, 310, 135 },
            { SULFUR, 110, 180 },
            { CRYSTAL, 210, 180 },
            { GEMS, 310, 180 },
            { GOLD, 210, 225 } } },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.funds.String() );
        display().fill( background );
        Resource::BoxSprite box( c.funds, 300 );
        box.SetPos( 60, 100 );
        box.Redraw();
        for ( const Expected & icon : c.icons ) {
            const Placed placed = findIcon( display(), icon.resource );
            EXPECT_EQ( placed.centreX, icon.centreX ) << Resource::String( icon.resource );
            EXPECT_EQ( placed.baseline, icon.baseline ) << Resource::String( icon.resource );
        }
    }
}

TEST_F( ResourceBoxTest, NothingIsDrawnForEmptyFunds )
{
    display().fill( background );
    const std::vector<uint8_t> before( display().image(), display().image() + display().width() * display().height() );
    Resource::BoxSprite( Funds(), 300 ).Redraw();
    const std::vector<uint8_t> after( display().image(), display().image() + display().width() * display().height() );
    EXPECT_EQ( before, after );
}
