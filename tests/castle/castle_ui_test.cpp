// The town's small pictures that other screens share: the icon with its build mark, the
// treasury panel, the name banner and the hero exchange picture, drawn from the synthetic
// data set and read back by position.
#include "castle_ui.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "castle.h"
#include "color.h"
#include "icn.h"
#include "icn_derived.h"
#include "image.h"
#include "kingdom.h"
#include "kit_dataset.h"
#include "kit_icons_sheets.h"
#include "kit_map_sheets.h"
#include "kit_screen.h"
#include "kit_tile_sheets.h"
#include "kit_world.h"
#include "race.h"
#include "resource.h"
#include "settings.h"
#include "ui_text.h"
#include "world.h"

namespace {
    // The value of each canvas pixel before anything is drawn. writtenBounds leaves it out, so
    // untouched canvas is not taken for text.
    constexpr uint8_t uiBackdrop = 64;

    // Members are built in the order they are declared, so the folders exist before the video
    // session, and both before the constructor's body opens the data set. At the end the
    // destructor's body runs first, so the world and the setting are put back while the session
    // and the folders still exist.
    class CastleUiTest : public ::testing::Test
    {
    protected:
        CastleUiTest()
        {
            // A fatal assertion returns from its function, which a constructor does not allow, so
            // a failure here is only recorded and the set-up runs on.
            EXPECT_TRUE( _video.isReady() );
            EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
            // Read before the next line changes it: the settings object is shared by the whole
            // program, and the destructor has to put the old choice back.
            _evil = Settings::Get().ExtGameEvilInterface();
            Settings::Get().SetEvilInterface( false );
            // The towns of the tests stand at (4, 4), inside these 10 by 10 tiles.
            kit::WorldBuilder( 10, 10 ).build();
            // Blue owns the towns of the tests, and their build status depends on the funds put in
            // this kingdom.
            world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
        }

        ~CastleUiTest() override
        {
            world.Reset();
            Settings::Get().SetEvilInterface( _evil );
        }

        // A copy would reset the world and write the setting back a second time.
        CastleUiTest( const CastleUiTest & ) = delete;
        CastleUiTest & operator=( const CastleUiTest & ) = delete;

        static norvane::Image canvas( const int32_t width, const int32_t height )
        {
            norvane::Image image( width, height );
            image.fill( uiBackdrop );
            return image;
        }

        kit::IsolatedRoots _roots;
        kit::VideoSession _video;
        bool _evil{ false };
    };

    // The smallest rectangle of the pixels of a colour inside an area of the image; empty when none.
    norvane::Rect colourBounds( const norvane::Image & image, const norvane::Rect & area, const uint8_t colour )
    {
        // The bounds start inside out, left and top past the far edges, right and bottom before
        // the near ones, so the first hit sets all four. With an area from x 10 and 5 wide, left
        // starts at 15 and right at 9; a hit at 12 makes both 12.
        int32_t left = area.x + area.width;
        int32_t top = area.y + area.height;
        int32_t right = area.x - 1;
        int32_t bottom = area.y - 1;
        for ( int32_t y = area.y; y < area.y + area.height; ++y ) {
            for ( int32_t x = area.x; x < area.x + area.width; ++x ) {
                // The index goes straight into the picture's rows, so the area must lie inside the
                // picture.
                if ( image.image()[y * image.width() + x] == colour ) {
                    left = std::min( left, x );
                    right = std::max( right, x );
                    top = std::min( top, y );
                    bottom = std::max( bottom, y );
                }
            }
        }
        // One hit makes right at least as large as left, so this holds only when there was none.
        if ( right < left ) {
            return {};
        }
        // Both edges are included, hence the 1: columns 12 to 14 are 3 wide.
        return { left, top, right - left + 1, bottom - top + 1 };
    }

    // The columns of the pixels inside an area that no icon of the panel and no background has: what a text drew.
    norvane::Rect writtenBounds( const norvane::Image & image, const norvane::Rect & area )
    {
        // 0 is the panel's own ground and the backdrop the canvas around it; the loop adds the
        // colours of the seven resource icons. What remains in an area can then be put down to a
        // text.
        std::set<uint8_t> others{ 0, uiBackdrop };
        for ( uint32_t frame = 0; frame < 7; ++frame ) {
            const norvane::Sprite & icon = norvane::AGG::GetICN( ICN::RESOURCE, frame );
            others.insert( icon.image(), icon.image() + icon.width() * icon.height() );
        }
        int32_t left = area.x + area.width;
        int32_t right = area.x - 1;
        for ( int32_t y = area.y; y < area.y + area.height; ++y ) {
            for ( int32_t x = area.x; x < area.x + area.width; ++x ) {
                if ( others.count( image.image()[y * image.width() + x] ) == 0 ) {
                    left = std::min( left, x );
                    right = std::max( right, x );
                }
            }
        }
        if ( right < left ) {
            return {};
        }
        // Rows are not measured: y and height are the area's own, and only x and width tell where
        // the text lies.
        return { left, area.y, right - left + 1, area.height };
    }
} // namespace

TEST_F( CastleUiTest, TownIconMarkFollowsTheBuildStatus )
{
    // The marks are the build mark recoloured: the colour of its top row tells them apart.
    const norvane::Sprite & plainMark = norvane::AGG::GetICN( norvane::AGG::TOWN_ICON_MARKS, 0 );
    const norvane::Sprite & requiresMark = norvane::AGG::GetICN( norvane::AGG::TOWN_ICON_MARKS, 1 );
    ASSERT_FALSE( plainMark.empty() );
    const uint8_t plainColour = plainMark.image()[0];
    const uint8_t requiresColour = requiresMark.image()[0];
    // With equal colours the corner pixel read below could not tell one mark from the other.
    ASSERT_NE( plainColour, requiresColour );

    struct Case
    {
        const char * name;
        int race;
        uint32_t buildings;
        bool evil;
        bool allowedToday;
        Funds funds;
        int status;
        // The expected frames fit the place of the race counted from the Knight as 0: a castle is
        // 9 plus that place, so the Barbarian has 9 + 1 = 10 and the Necromancer 9 + 5 = 14; a
        // town without a castle is 15 plus it, so the Wizard has 15 + 4 = 19.
        uint32_t icon;
        // 0: no mark.
        uint8_t markColour;
    };
    const Funds rich( 100, 100, 100, 100, 100, 100, 100000 );
    const Funds poor;
    // Only the first row expects a mark, the plain one. The last row sets each building bit but
    // four and still expects that nothing is left to build, so those four do not count as open for
    // this town.
    const Case cases[] = {
        { "a town that has built today", Race::WIZARD, BUILD_TENT, true, false, rich, Castle::BUILDING_NOT_TODAY, 19, plainColour },
        { "a town without a castle", Race::WIZARD, BUILD_TENT, true, true, rich, Castle::BUILDING_NEEDS_CASTLE, 19, 0 },
        { "every building lacks resources", Race::BARBARIAN, BUILD_CASTLE, false, true, poor, Castle::BUILDING_NO_FUNDS, 10, 0 },
        { "something could be bought", Race::BARBARIAN, BUILD_CASTLE, false, true, rich, Castle::BUILDING_ALLOWED, 10, 0 },
        { "everything built", Race::NECROMANCER, 0xFFFFFFFFu & ~( BUILD_TENT | BUILD_SHRINE | BUILD_TAVERN | BUILD_SHIPYARD ), false, true,
          rich, Castle::BUILDING_NONE, 14, 0 },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        Settings::Get().SetEvilInterface( c.evil );
        Kingdom & kingdom = world.GetKingdom( Color::BLUE );
        // Taking the kingdom's own funds from it empties it, so what is added next is exactly the
        // row's sum and no money is carried over from the row before.
        kingdom.OddFundsResource( kingdom.GetFunds() );
        kingdom.AddFundsResource( c.funds );
        Castle town( c.race, Color::BLUE, "Ardel", { 4, 4 }, c.buildings );
        // The first two rows differ only in this mode: without it the status is that the town has
        // built today, with it that a castle is needed. The missing permission is thus answered
        // first.
        if ( c.allowedToday ) {
            town.SetModes( Castle::ALLOWBUILD );
        }
        // Checked before the drawing, so a wrong set-up stops the test here and is not mistaken
        // for a wrong icon.
        ASSERT_EQ( Castle::GetAllBuildingStatus( town ), c.status );

        norvane::Image image = canvas( 120, 40 );
        norvane::drawCastleIcon( town, image, { 10, 5 } );
        const kit::DecodedPicture picture( image );
        EXPECT_EQ( picture.bounds( c.evil ? ICN::LOCATORE : ICN::LOCATORS, c.icon ), norvane::Rect( 10, 5, 46, 22 ) );
        // Column 50 of row 5 is 40 pixels into the icon, which starts at (10, 5), and on its top
        // row, where a mark shows the colour of its own top row.
        const uint8_t markCorner = image.image()[5 * image.width() + 50];
        if ( c.markColour == 0 ) {
            // Without a mark the icon's own pixel shows here, so it only has to differ from both
            // marks.
            EXPECT_NE( markCorner, plainColour );
            EXPECT_NE( markCorner, requiresColour );
        }
        else {
            EXPECT_EQ( markCorner, c.markColour );
        }
    }
}

TEST_F( CastleUiTest, ResourcePanelCentresIconsAndAmountsInTheirColumns )
{
    // Not zero and not the same in x and y, so a place counted from the picture's corner, or with
    // the two swapped, fails.
    const norvane::Point offset{ 30, 20 };
    norvane::Image image = canvas( 700, 500 );
    // Amounts of one to six digits, and a negative one.
    Funds funds;
    funds.wood = 7;
    funds.mercury = 12345;
    funds.ore = -3;
    funds.sulfur = 40;
    funds.crystal = 99999;
    funds.gems = 5;
    funds.gold = 1234567;
    const norvane::Rect panel = norvane::drawResourcePanel( funds, image, offset );
    // The returned area is in the image's coordinates: 30 + 552 = 582 and 20 + 262 = 282.
    EXPECT_EQ( panel, norvane::Rect( offset.x + 552, offset.y + 262, 82, 192 ) );
    EXPECT_EQ( image.image()[( panel.y + 1 ) * image.width() + panel.x + 1], 0 );

    struct Case
    {
        const char * name;
        uint32_t frame;
        int32_t amount;
        // Relative to the offset.
        int32_t columnX;
        // The two columns fill the panel's 82 pixels: 1 of edge, 39 from 553, a gap of 2, 39 from
        // 594 and 1 of edge.
        int32_t columnWidth;
        // The first row below the icon, not its last one, so icons of different heights stand on
        // the same line. In the top row it is 262 + 32 = 294, and the amount starts at 295.
        int32_t iconBottom;
    };
    // The lower rows move with the font. With a line of 10 the icon bottoms would be 294, then 262
    // + 10 + 34 + 32 = 338, then 262 + 2 * 42 - 1 + 32 = 377.
    const int32_t line = norvane::getFontHeight( norvane::FontSize::SMALL );
    const Case cases[] = {
        { "wood", 0, 7, 553, 39, 294 },
        { "sulfur", 3, 40, 594, 39, 294 },
        { "crystal", 4, 99999, 553, 39, 262 + line + 34 + 32 },
        { "mercury", 1, 12345, 594, 39, 262 + line + 34 + 32 },
        { "ore", 2, -3, 553, 39, 262 + 2 * ( line + 32 ) - 1 + 32 },
        { "gems", 5, 5, 594, 39, 262 + 2 * ( line + 32 ) - 1 + 32 },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        const norvane::Sprite & icon = norvane::AGG::GetICN( ICN::RESOURCE, c.frame );
        // The icon's face is its plate two pixels in.
        const uint8_t face = icon.image()[( icon.height() / 2 ) * icon.width() + 2];
        const norvane::Rect column{ offset.x + c.columnX, offset.y + 262, c.columnWidth, 192 };
        // Searched in the whole picture, not just the column, so an icon drawn a second time
        // elsewhere widens the bounds and fails.
        const norvane::Rect faceArea = colourBounds( image, { 0, 0, image.width(), image.height() }, face );
        // The 2 leads from the face back to the icon's edge. Whole-number division puts an odd
        // spare pixel on the right: an icon 32 wide would start (39 - 32) / 2 = 3 pixels into its
        // column.
        EXPECT_EQ( faceArea.x - 2, column.x + ( c.columnWidth - icon.width() ) / 2 );
        EXPECT_EQ( faceArea.y + faceArea.height + 2, offset.y + c.iconBottom );

        const norvane::Text text( std::to_string( c.amount ), { norvane::FontSize::SMALL, norvane::FontColor::WHITE } );
        const norvane::Rect written = writtenBounds( image, { column.x, offset.y + c.iconBottom + 1, c.columnWidth, line } );
        const int32_t left = column.x + ( c.columnWidth - text.width() ) / 2;
        // Glyphs may have blank columns at their edges, so the pixels need only lie within the
        // measured width, not fill it. The check on half the width then catches an amount that is
        // missing or cut short.
        EXPECT_GE( written.x, left );
        EXPECT_LE( written.x + written.width, left + text.width() );
        EXPECT_GT( written.width, text.width() / 2 );
    }

    // Gold spans the panel; its amount one pixel below the icon.
    const norvane::Sprite & gold = norvane::AGG::GetICN( ICN::RESOURCE, 6 );
    // Three rows, each a line and 32 high, lie above the gold icon. With a line of 10 it starts at
    // 262 + 3 * 42 + 1 = 389 from the offset.
    const int32_t goldTop = offset.y + 262 + 3 * ( line + 32 ) + 1;
    const norvane::Rect goldFace = colourBounds( image, panel, gold.image()[( gold.height() / 2 ) * gold.width() + 2] );
    EXPECT_EQ( goldFace.x - 2, panel.x + ( 82 - gold.width() ) / 2 );
    EXPECT_EQ( goldFace.y - 2, goldTop );
    const norvane::Text goldText( "1234567", { norvane::FontSize::SMALL, norvane::FontColor::WHITE } );
    // The exit button's picture covers the amount's last rows.
    const norvane::Rect goldWritten =
        writtenBounds( image, { panel.x, goldTop + gold.height() + 1, 82, offset.y + 428 - ( goldTop + gold.height() + 1 ) } );
    EXPECT_GE( goldWritten.x, panel.x + ( 82 - goldText.width() ) / 2 );
    EXPECT_GT( goldWritten.width, goldText.width() / 2 );

    // A minus sign makes the amount wider than its digit alone.
    const norvane::Rect ore = writtenBounds( image, { offset.x + 553, offset.y + 262 + 2 * ( line + 32 ) - 1 + 33, 39, line } );
    const norvane::Rect gems = writtenBounds( image, { offset.x + 594, offset.y + 262 + 2 * ( line + 32 ) - 1 + 33, 39, line } );
    // Both amounts have one digit, -3 and 5, and stand in the same row of the panel.
    EXPECT_GT( ore.width, gems.width );

    // The exit button's released picture.
    const kit::DecodedPicture picture( image );
    EXPECT_EQ( picture.bounds( ICN::TREASURY, 1 ),
               norvane::Rect( offset.x + 553, offset.y + 428, kit::treasuryButtonWidth, kit::treasuryButtonHeight ) );
}

TEST_F( CastleUiTest, NameBannerAndHeroExchangePicture )
{
    const norvane::Point offset{ 30, 20 };
    norvane::Image image = canvas( 700, 300 );
    const Castle town( Race::KNIGHT, Color::BLUE, "Ardel", { 4, 4 } );
    norvane::drawCastleName( town, image, offset );
    // The banner is centred on column 320 from the offset.
    const norvane::Rect banner( offset.x + 320 - kit::townNameWidth / 2, offset.y + 248, kit::townNameWidth, kit::townNameHeight );
    const kit::DecodedPicture picture( image );
    EXPECT_EQ( picture.bounds( ICN::TOWNNAME, 0 ), banner );
    // The name is written over the banner, centred on it.
    const norvane::Text name( "Ardel", { norvane::FontSize::SMALL, norvane::FontColor::WHITE } );
    // Counts the banner pixels that no longer belong to a sheet's picture, which are those the
    // name was written over.
    int32_t covered = 0;
    for ( int32_t x = banner.x; x < banner.x + banner.width; ++x ) {
        // The rows stop at the banner's lower edge, because the bare canvas below belongs to no
        // sheet either and would be counted as text.
        for ( int32_t y = offset.y + 250; y < offset.y + 250 + name.height() && y < banner.y + banner.height; ++y ) {
            if ( !picture.at( x, y ).found() ) {
                ++covered;
                EXPECT_GE( x, offset.x + 320 - name.width() / 2 );
                EXPECT_LT( x, offset.x + 320 - name.width() / 2 + name.width() );
            }
        }
    }
    // Without this a name that was not drawn would pass, as the checks in the loop would not run
    // once.
    EXPECT_GT( covered, 0 );

    const norvane::Sprite & arrows = norvane::AGG::GetICN( ICN::ADVMCO, 8 );
    ASSERT_FALSE( arrows.empty() );
    const norvane::Sprite exchange = norvane::getHeroExchangeImage();
    // Two pixels more on each side: one for the border and one for the black line inside it.
    ASSERT_EQ( exchange.width(), arrows.width() + 4 );
    ASSERT_EQ( exchange.height(), arrows.height() + 4 );
    EXPECT_EQ( exchange.x(), 0 );
    EXPECT_EQ( exchange.y(), 0 );
    const uint8_t border = norvane::GetColorId( 224, 180, 0 );
    const int32_t width = exchange.width();
    for ( const norvane::Point & corner :
          { norvane::Point( 0, 0 ), norvane::Point( width - 1, 0 ), norvane::Point( 0, exchange.height() - 1 ),
            norvane::Point( width - 1, exchange.height() - 1 ) } ) {
        EXPECT_EQ( exchange.image()[corner.y * width + corner.x], border );
        EXPECT_EQ( exchange.transform()[corner.y * width + corner.x], 0 );
    }
    // Black between the border and the picture.
    EXPECT_EQ( exchange.image()[1 * width + 1], 0 );
    EXPECT_EQ( exchange.transform()[1 * width + 1], 0 );
    // The picture two pixels in, where it is opaque.
    for ( int32_t y = 0; y < arrows.height(); ++y ) {
        for ( int32_t x = 0; x < arrows.width(); ++x ) {
            // Where the arrows are transparent the ground shows through, so there is nothing of
            // theirs to compare.
            if ( arrows.transform()[y * arrows.width() + x] == 0 ) {
                ASSERT_EQ( exchange.image()[( y + 2 ) * width + x + 2], arrows.image()[y * arrows.width() + x] ) << x << "," << y;
            }
        }
    }
}
