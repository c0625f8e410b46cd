/*
 * Checks the corrections made to sheets from the data set as they are loaded: repaired pixels,
 * recolouring, moved or widened sprites, added shadows and reordered font letters. Most tests make
 * a sheet that just meets or just misses the condition of a correction, install it in a
 * SheetDataSet, request it with servedSheet or GetICN, and compare it with the source sprites
 * changed by hand. A near miss in size or sprite count has to come back exactly as it was given.
 * The helpers before a group of tests make its input and the expected result, so a change to a
 * correction usually means changing the helper or table beside it too. The store is shared by
 * sheets that depend on each other, and some tests look into it with icnSheet, which does not load
 * anything.
 */
#include "icn_modified.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "icn.h"
#include "image.h"
#include "image_tool.h"
#include "kit_expect.h"
#include "kit_icn.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "tools.h"

namespace {
    using norvane::Sprite;
    using SpriteList = std::vector<Sprite>;

    using kit::colourAt;
    using kit::expectSheet;
    using kit::expectSprite;
    using kit::offsetOf;
    using kit::positionPicture;
    using kit::servedSheet;
    using kit::setPixel;
    using kit::transformAt;

    // Sprites of the sizes, each transparent but for an opaque marker pixel at (0, 0) of colour 200 + its index.
    SpriteList markedSheet( const std::vector<norvane::Size> & sizes )
    {
        SpriteList sprites;
        for ( size_t i = 0; i < sizes.size(); ++i ) {
            Sprite sprite = kit::transparentSprite( sizes[i].width, sizes[i].height );
            // A sprite without pixels has no position (0, 0) to mark.
            if ( !sprite.empty() ) {
                // The colour stays within 200 to 249, which fits a byte. Sprites 0 and 50 share a
                // colour, but neighbours always differ.
                setPixel( sprite, 0, 0, static_cast<uint8_t>( 200 + i % 50 ) );
            }
            sprites.push_back( std::move( sprite ) );
        }
        return sprites;
    }

    // A sheet description of count sprites of one size; a test can then change a single entry to
    // break one guard.
    std::vector<norvane::Size> sizes( const size_t count, const norvane::Size & size )
    {
        return std::vector<norvane::Size>( count, size );
    }

    // The ids the program mends or builds.
    std::set<int> handledIds()
    {
        // Plain numbers, separate from the constants used elsewhere, so adding or dropping a
        // handled id also means changing this set.
        std::set<int> ids = { 187, 190, 194, 196, 547, 548, 637, 638, 655, 76,  182, 183, 229, 279, 294, 295, 312,
                              313, 375, 413, 428, 472, 565, 596, 597, 603, 618, 619, 644, 770, 792, 793, 248, 591 };
        // One unbroken block of 45 ids, with both ends included.
        for ( int id = 873; id <= 917; ++id ) {
            ids.insert( id );
        }
        return ids;
    }
} // namespace

TEST( ModifiedSheets, OnlyTheHandledIdsAreAnsweredAndOthersAreLeftAlone )
{
    kit::SheetDataSet dataSet( { kit::sheetEntry( 100, { kit::samplePicture( 8, 8, 1 ) } ) } );

    const std::set<int> handled = handledIds();
    // Starts below zero and ends past the last handled id, so negative numbers and the neighbours
    // 872 and 918 are asked about too.
    for ( int id = -2; id <= 919; ++id ) {
        // Nothing but membership in the set decides the answer. Sheets missing from the data set
        // are still answered with true.
        EXPECT_EQ( norvane::AGG::LoadModifiedICN( id ), handled.count( id ) == 1 ) << id;
    }
    // An id that is not handled is not even decoded: the store does that itself.
    EXPECT_TRUE( norvane::AGG::icnSheet( 100 ).empty() );
    // The id just before the block that starts at 873.
    EXPECT_TRUE( norvane::AGG::icnSheet( 872 ).empty() );
    EXPECT_TRUE( norvane::AGG::icnSheet( 0 ).empty() );
    // The ordinary request decodes the sheet after all, so the empty result above was not caused
    // by a missing entry.
    EXPECT_EQ( norvane::AGG::GetICNCount( 100 ), 1U );
}

TEST( ModifiedSheets, AMissingSheetStaysEmptyAndIsCorrectedWhenItAppears )
{
    kit::SheetDataSet dataSet( {} );

    for ( const int id : { ICN::CSTLCAPW, ICN::SPELLS, ICN::FONT, ICN::SMALFONT, ICN::TWNWWEL2, ICN::MONS32 } ) {
        // A handled sheet without data is still reported as handled, and it can be asked for again
        // without harm.
        EXPECT_TRUE( norvane::AGG::LoadModifiedICN( id ) ) << id;
        EXPECT_TRUE( norvane::AGG::icnSheet( id ).empty() ) << id;
        EXPECT_TRUE( norvane::AGG::GetICN( id, 0 ).empty() ) << id;
    }

    // Tried again at the next request, with the correction.
    SpriteList castle = markedSheet( { { 84, 81 } } );
    dataSet.replace( { kit::sheetEntry( ICN::CSTLCAPW, castle ) } );
    // The earlier failure is not remembered: the request decodes the new entry and corrects it in
    // one go.
    const Sprite & repaired = norvane::AGG::GetICN( ICN::CSTLCAPW, 0 );
    ASSERT_EQ( repaired.width(), 84 );
    // The sheet is transparent here, so colour 26 can only come from the repair.
    EXPECT_EQ( colourAt( repaired, 12, 20 ), 26 );
    EXPECT_EQ( transformAt( repaired, 12, 20 ), 0 );
}

namespace {
    // One pixel to repair: the sprite's index in its sheet, the position in that sprite, and the
    // colour it gets. The pixel also becomes opaque.
    struct RepairedPixel
    {
        uint32_t sprite;
        int32_t x;
        int32_t y;
        uint8_t colour;
    };

    // The stray pixels of the data set's sheets and the colours they get.
    const std::vector<std::pair<int, std::vector<RepairedPixel>>> & strayPixels()
    {
        // Built at the first call and shared afterwards, so callers get a reference that stays
        // valid. For sheet CSTLCAPK, for example, pixel (62, 58) of sprite 1 gets colour 18.
        static const std::vector<std::pair<int, std::vector<RepairedPixel>>> pixels = {
            { ICN::CSTLCAPK, { { 1, 62, 58, 18 } } },
            { ICN::CSTLCAPW, { { 0, 12, 20, 26 }, { 0, 11, 28, 32 }, { 0, 2, 31, 21 }, { 0, 4, 31, 21 } } },
            { ICN::CSTLSORC,
              { { 13, 22, 15, 160 },
                { 13, 27, 15, 159 },
                { 13, 30, 15, 160 },
                { 13, 35, 15, 67 },
                { 13, 38, 15, 159 },
                { 13, 42, 15, 67 },
                { 13, 24, 16, 67 },
                { 13, 32, 16, 158 },
                { 13, 133, 25, 67 },
                { 13, 131, 26, 67 },
                { 13, 128, 27, 69 },
                { 13, 130, 28, 67 },
                { 13, 124, 29, 69 },
                { 13, 126, 29, 67 },
                { 13, 122, 30, 67 },
                { 13, 123, 33, 69 },
                { 24, 130, 20, 165 },
                { 24, 131, 22, 165 },
                { 24, 116, 23, 69 } } },
            { ICN::CSTLWZRD, { { 7, 42, 27, 50 }, { 7, 29, 38, 108 }, { 7, 29, 39, 108 }, { 23, 13, 32, 23 }, { 28, 13, 32, 23 } } },
            { ICN::PORT0090, { { 0, 92, 22, 70 }, { 0, 9, 51, 71 }, { 0, 70, 57, 18 }, { 0, 0, 74, 167 } } },
            { ICN::PORT0091, { { 0, 95, 89, 77 } } },
            { ICN::TOWNBKG3, { { 0, 105, 81, 17 }, { 0, 388, 96, 25 }, { 0, 278, 101, 164 }, { 0, 245, 121, 18 }, { 0, 138, 132, 19 } } },
        };
        return pixels;
    }

    // The sheet with the stray pixels of the listed sprites repaired, as expected of a sheet of all transparent pixels.
    SpriteList withStrayPixelsRepaired( const int icnId, SpriteList sprites, const std::set<uint32_t> & repairedSprites )
    {
        // An id that is not in the table gives the sprites back unchanged.
        for ( const auto & [id, pixels] : strayPixels() ) {
            if ( id != icnId ) {
                continue;
            }
            for ( const RepairedPixel & pixel : pixels ) {
                // The caller says which sprites pass their guard. This also keeps the index below
                // valid, as the table names sprites that a short sheet does not have.
                if ( repairedSprites.count( pixel.sprite ) == 1 ) {
                    // Sets the colour and makes the pixel opaque. That holds for transparent
                    // sheets; a pixel that was opaque already would have to keep its colour.
                    setPixel( sprites[pixel.sprite], pixel.x, pixel.y, pixel.colour );
                }
            }
        }
        return sprites;
    }
} // namespace

TEST( ModifiedSheets, StrayPixelsAreRepairedOnSheetsOfTheExpectedSizes )
{
    // A sheet given by the sizes of its sprites, and the indexes of those expected to be repaired.
    // An empty set means that the sheet comes back untouched.
    struct Case
    {
        int icnId;
        std::vector<norvane::Size> sprites;
        std::set<uint32_t> repaired;
    };

    const norvane::Size castle{ 135, 57 };
    const norvane::Size portrait{ 101, 93 };
    std::vector<norvane::Size> sorceressOddSprite13 = sizes( 25, castle );
    // One column too narrow, while the rest of the sheet keeps the right size.
    sorceressOddSprite13[13] = { 134, 57 };

    // The cases sit on both sides of each limit: one sprite fewer than the repair needs, or one
    // row or column off the expected size. The 29, 28, 23 and 7 sprites of CSTLWZRD drop its
    // repaired sprites 28, 23 and 7 one after another.
    const std::vector<Case> cases = {
        { ICN::CSTLCAPK, sizes( 2, { 84, 81 } ), { 1 } },
        { ICN::CSTLCAPK, sizes( 1, { 84, 81 } ), {} },
        { ICN::CSTLCAPK, { { 84, 81 }, { 84, 80 } }, {} },
        { ICN::CSTLCAPW, sizes( 1, { 84, 81 } ), { 0 } },
        { ICN::CSTLCAPW, sizes( 1, { 85, 81 } ), {} },
        { ICN::CSTLSORC, sizes( 25, castle ), { 13, 24 } },
        // A sheet too short for the second sprite keeps the first repair.
        { ICN::CSTLSORC, sizes( 24, castle ), { 13 } },
        { ICN::CSTLSORC, sizes( 13, castle ), {} },
        // A sprite of another size is skipped, the rule goes on.
        { ICN::CSTLSORC, sorceressOddSprite13, { 24 } },
        { ICN::CSTLWZRD, sizes( 29, castle ), { 7, 23, 28 } },
        { ICN::CSTLWZRD, sizes( 28, castle ), { 7, 23 } },
        { ICN::CSTLWZRD, sizes( 23, castle ), { 7 } },
        { ICN::CSTLWZRD, sizes( 7, castle ), {} },
        { ICN::PORT0090, sizes( 1, portrait ), { 0 } },
        { ICN::PORT0090, sizes( 1, { 101, 92 } ), {} },
        { ICN::PORT0091, sizes( 2, portrait ), { 0 } },
        { ICN::TOWNBKG3, sizes( 1, { 640, 256 } ), { 0 } },
        { ICN::TOWNBKG3, sizes( 1, { 640, 255 } ), {} },
    };

    for ( const Case & c : cases ) {
        const std::string what = std::string( ICN::GetString( c.icnId ) ) + " of " + std::to_string( c.sprites.size() ) + " sprites";
        // The marker at (0, 0) is not among the repaired positions, so it survives and shows if
        // sprites change places.
        const SpriteList sheet = markedSheet( c.sprites );
        kit::SheetDataSet dataSet( { kit::sheetEntry( c.icnId, sheet ) } );

        expectSheet( servedSheet( c.icnId ), withStrayPixelsRepaired( c.icnId, sheet, c.repaired ), what );
    }
}

TEST( ModifiedSheets, StrayPixelRepairKeepsOpaquePixelsAndMakesShadowsOpaque )
{
    Sprite castle = kit::transparentSprite( 84, 81 );
    // Already opaque, so the repair must leave colour 99 alone instead of setting 26.
    setPixel( castle, 12, 20, 99 );
    // A shadow, with transform 5. This repair asks whether a pixel is opaque, not whether it is
    // fully transparent, so the shadow is replaced by opaque colour 32.
    setPixel( castle, 11, 28, 0, 5 );
    kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::CSTLCAPW, { castle } ) } );

    const Sprite & repaired = norvane::AGG::GetICN( ICN::CSTLCAPW, 0 );
    ASSERT_EQ( repaired.width(), 84 );
    EXPECT_EQ( colourAt( repaired, 12, 20 ), 99 );
    EXPECT_EQ( transformAt( repaired, 12, 20 ), 0 );
    EXPECT_EQ( colourAt( repaired, 11, 28 ), 32 );
    EXPECT_EQ( transformAt( repaired, 11, 28 ), 0 );
    // A fully transparent pixel in the same sprite is repaired as usual, next to one that was
    // kept.
    EXPECT_EQ( colourAt( repaired, 2, 31 ), 21 );
}

TEST( ModifiedSheets, OnlyFullyTransparentPixelsOfTheTownAndMissileAreRepaired )
{
    // Expected holds positions in sprite 0, each with a pair of colour and transform. Transform 0
    // means the pixel was made opaque, 1 that it is still transparent.
    struct Case
    {
        std::string what;
        int icnId;
        SpriteList sprites;
        // (x, y, colour) expected at each pixel after loading.
        std::vector<std::pair<norvane::Point, std::pair<uint8_t, uint8_t>>> expected;
    };

    Sprite shadowedTown = kit::transparentSprite( 4, 4 );
    // Here a shadow is enough to stop the repair, unlike in the castle sheets above.
    setPixel( shadowedTown, 0, 0, 0, 5 );
    // Position 147 of a 20-wide missile is (7, 7), position 188 is (8, 9).
    Sprite halfMissile = kit::transparentSprite( 20, 10 );
    // 9 x 20 + 8 = 188, so one of the two repaired positions is already opaque.
    setPixel( halfMissile, 8, 9, 3 );

    // The missile's repair counts pixels from the start of the picture, so the same positions move
    // with the width: at 37 wide, 147 = 3 x 37 + 36 and 188 = 5 x 37 + 3. A missile of 47 x 4 has
    // 188 pixels, the last at position 187, so it is one too small. If either pixel is opaque, or
    // there are two sprites, neither pixel is changed.
    const std::vector<Case> cases = {
        { "town of one sprite", ICN::TOWNBKG2, { kit::transparentSprite( 4, 4 ) }, { { { 0, 0 }, { 10, 0 } } } },
        { "town with a shadow", ICN::TOWNBKG2, { shadowedTown }, { { { 0, 0 }, { 0, 5 } } } },
        { "town of two sprites",
          ICN::TOWNBKG2,
          { kit::transparentSprite( 4, 4 ), kit::transparentSprite( 4, 4 ) },
          { { { 0, 0 }, { 0, 1 } } } },
        { "missile", ICN::TROLLMSL, { kit::transparentSprite( 20, 10 ) }, { { { 7, 7 }, { 22, 0 } }, { { 8, 9 }, { 24, 0 } } } },
        { "missile of 37 x 6", ICN::TROLLMSL, { kit::transparentSprite( 37, 6 ) }, { { { 36, 3 }, { 22, 0 } }, { { 3, 5 }, { 24, 0 } } } },
        { "missile with one opaque pixel", ICN::TROLLMSL, { halfMissile }, { { { 7, 7 }, { 0, 1 } }, { { 8, 9 }, { 3, 0 } } } },
        { "missile of 188 pixels", ICN::TROLLMSL, { kit::transparentSprite( 47, 4 ) }, { { { 6, 3 }, { 0, 1 } } } },
        { "missile of two sprites",
          ICN::TROLLMSL,
          { kit::transparentSprite( 20, 10 ), kit::transparentSprite( 20, 10 ) },
          { { { 7, 7 }, { 0, 1 } } } },
    };

    for ( const Case & c : cases ) {
        kit::SheetDataSet dataSet( { kit::sheetEntry( c.icnId, c.sprites ) } );
        const SpriteList & sheet = servedSheet( c.icnId );
        ASSERT_EQ( sheet.size(), c.sprites.size() ) << c.what;
        for ( const auto & [point, pixel] : c.expected ) {
            EXPECT_EQ( colourAt( sheet[0], point.x, point.y ), pixel.first ) << c.what << " at " << point.x << ", " << point.y;
            EXPECT_EQ( transformAt( sheet[0], point.x, point.y ), pixel.second ) << c.what << " at " << point.x << ", " << point.y;
        }
    }
}

TEST( ModifiedSheets, CavalryRecolourNeedsTheSheetToReachItsSprite )
{
    // Colour from[i] is expected to become to[i]. The last four stand for colours that stay the
    // same. 187 is both a result and an unchanged colour, so a pixel that went from 69 to 187 is
    // not changed again.
    constexpr uint8_t from[] = { 69, 71, 73, 74, 75, 76, 77, 80, 81, 83, 84, 151, 70, 72, 150, 187 };
    constexpr uint8_t to[] = { 187, 195, 188, 190, 193, 191, 195, 195, 196, 196, 197, 197, 70, 72, 150, 187 };

    Sprite rider = kit::transparentSprite( 16, 2 );
    for ( int32_t x = 0; x < 16; ++x ) {
        setPixel( rider, x, 0, from[x] );
    }
    // Only opaque pixels change.
    setPixel( rider, 0, 1, 0, 4 );

    // 24 sprites just reach sprite 23, 30 go beyond it, and 23 fall one short.
    for ( const size_t count : { size_t{ 24 }, size_t{ 30 }, size_t{ 23 } } ) {
        SpriteList sheet( count, kit::transparentSprite( 2, 2 ) );
        // Gives index 23 for the two longer sheets and 0 for the sheet of 23, so the rider is
        // always placed inside the sheet.
        sheet[23 % count] = rider;
        for ( Sprite & sprite : sheet ) {
            // Every sprite gets one pixel of a colour that would change, which shows whether
            // sprites other than 23 are recoloured.
            setPixel( sprite, 1, 1, 69 );
        }
        kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::CAVALRYR, sheet ) } );

        const SpriteList & served = servedSheet( ICN::CAVALRYR );
        ASSERT_EQ( served.size(), count );
        if ( count > 23 ) {
            SpriteList expected = sheet;
            for ( int32_t x = 0; x < 16; ++x ) {
                setPixel( expected[23], x, 0, to[x] );
            }
            // The pixel of colour 69 added above follows the same table inside sprite 23, and
            // stays 69 in the others.
            setPixel( expected[23], 1, 1, 187 );
            expectSheet( served, expected, "cavalry of " + std::to_string( count ) );
        }
        else {
            // 23 sprites have no sprite 23: nothing changes and nothing is read beyond the sheet.
            expectSheet( served, sheet, "cavalry of 23" );
        }
    }
}

TEST( ModifiedSheets, PanelButtonsBecomeOneColumnWiderWithAFrameLine )
{
    // A sheet and the colour of the line that is drawn down its new first column.
    struct Case
    {
        int icnId;
        uint8_t frameColour;
    };
    const std::vector<Case> cases = { { ICN::CSPANBTE, 32 }, { ICN::SPANBTNE, 32 }, { ICN::CSPANBTN, 57 }, { ICN::SPANBTN, 57 } };

    for ( const Case & c : cases ) {
        const std::string what = ICN::GetString( c.icnId );
        // The offset is not zero, so the check below can tell that the widened button drops it.
        const Sprite button = kit::samplePicture( 30, 9, 4, 3, -2 );
        const Sprite second = kit::samplePicture( 5, 5, 5 );
        kit::SheetDataSet dataSet( { kit::sheetEntry( c.icnId, { button, second } ) } );

        const SpriteList & served = servedSheet( c.icnId );
        ASSERT_EQ( served.size(), 2U ) << what;
        const Sprite & widened = served[0];
        ASSERT_EQ( widened.width(), 31 ) << what;
        ASSERT_EQ( widened.height(), 9 ) << what;
        EXPECT_EQ( widened.x(), 0 ) << what;
        EXPECT_EQ( widened.y(), 0 ) << what;
        for ( int32_t y = 0; y < 9; ++y ) {
            // The new column is transparent in rows 0 to 2 and has the frame line from row 3 to
            // the bottom.
            EXPECT_EQ( transformAt( widened, 0, y ), y < 3 ? 1 : 0 ) << what << " row " << y;
            EXPECT_EQ( colourAt( widened, 0, y ), y < 3 ? 0 : c.frameColour ) << what << " row " << y;
        }

        // The old picture drawn one column to the right over a transparent canvas.
        Sprite expected = kit::transparentSprite( 31, 9 );
        norvane::Blit( button, expected, 1, 0 );
        // Compares from column 1 on, since the expected canvas has no frame line in column 0.
        EXPECT_EQ( kit::imageLayer( norvane::Crop( widened, 1, 0, 30, 9 ) ), kit::imageLayer( norvane::Crop( expected, 1, 0, 30, 9 ) ) )
            << what;
        EXPECT_EQ( kit::transformLayer( norvane::Crop( widened, 1, 0, 30, 9 ) ),
                   kit::transformLayer( norvane::Crop( expected, 1, 0, 30, 9 ) ) )
            << what;
        // Sprite 1 keeps its size and offset: the correction is meant for the first sprite alone.
        expectSprite( served[1], second, what + " second sprite" );
    }
}

TEST( ModifiedSheets, ColumnAndPixelCopiesNeedTheExactSize )
{
    // One sprite of a sheet and the area copied within it. Corrected tells whether sheet length
    // and sprite size match what the correction asks for; if not, the two areas are not used.
    struct Case
    {
        std::string what;
        int icnId;
        size_t count;
        size_t sprite;
        norvane::Size size;
        // Copy of the area at `from` to `to` within the sprite, when the guard holds.
        norvane::Rect from;
        norvane::Point to;
        bool corrected;
    };

    // Each correction appears once with the exact size and again with one side a pixel shorter.
    // The scroll arrow also has a sheet too short to hold sprite 4. When it applies, the arrow's
    // column 0 is repeated in column 15.
    const std::vector<Case> cases = {
        { "scroll arrow", ICN::ESCROLL, 5, 4, { 16, 16 }, { 0, 0, 1, 16 }, { 15, 0 }, true },
        { "scroll arrow of 15 x 16", ICN::ESCROLL, 5, 4, { 15, 16 }, { 0, 0, 1, 16 }, { 14, 0 }, false },
        { "scroll sheet of 4 sprites", ICN::ESCROLL, 4, 3, { 16, 16 }, { 0, 0, 1, 16 }, { 15, 0 }, false },
        { "warlock upgrade", ICN::TWNWUP_5, 1, 0, { 84, 256 }, { 52, 92, 1, 1 }, { 54, 92 }, true },
        { "warlock upgrade of 84 x 255", ICN::TWNWUP_5, 1, 0, { 84, 255 }, { 52, 92, 1, 1 }, { 54, 92 }, false },
        { "small monster 63", ICN::MONS32, 64, 63, { 19, 37 }, { 11, 5, 1, 1 }, { 9, 9 }, true },
        { "small monster 63 of 19 x 36", ICN::MONS32, 64, 63, { 19, 36 }, { 11, 5, 1, 1 }, { 9, 9 }, false },
    };

    for ( const Case & c : cases ) {
        SpriteList sheet( c.count, kit::transparentSprite( 3, 3 ) );
        sheet[c.sprite] = kit::samplePicture( c.size.width, c.size.height, 7 );
        kit::SheetDataSet dataSet( { kit::sheetEntry( c.icnId, sheet ) } );

        Sprite expected = sheet[c.sprite];
        if ( c.corrected ) {
            // A separate copy to read from, so that source and target of the Copy call are
            // different images.
            const Sprite source = expected;
            norvane::Copy( source, c.from.x, c.from.y, expected, c.to.x, c.to.y, c.from.width, c.from.height );
        }
        const SpriteList & served = servedSheet( c.icnId );
        ASSERT_EQ( served.size(), c.count ) << c.what;
        // Only the sprite of the case is compared, because the 64 small monsters also get
        // corrections of their own in other places.
        expectSprite( served[c.sprite], expected, c.what );
    }
}

TEST( ModifiedSheets, MainMenuBackgroundIsSingleLayer )
{
    const Sprite background = kit::samplePicture( 64, 48, 8 );
    kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::HEROES, { background } ) } );

    const Sprite & served = norvane::AGG::GetICN( ICN::HEROES, 0 );
    // The picture keeps its colours but has no transform layer in use, so code that handles it can
    // treat it as opaque.
    EXPECT_TRUE( served.singleLayer() );
    EXPECT_EQ( kit::imageLayer( served ), kit::imageLayer( background ) );
}

TEST( ModifiedSheets, HeroScreenIconIsRebuiltOneColumnWiderAtOffsetZero )
{
    const Sprite icon = positionPicture( 34, 19, -7, 12 );

    {
        SpriteList sheet( 8, kit::transparentSprite( 2, 2 ) );
        // The correction goes by index 7 and by the size 34 x 19 together.
        sheet[7] = icon;
        kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::HSICONS, sheet ) } );

        const Sprite & widened = norvane::AGG::GetICN( ICN::HSICONS, 7 );
        // One column is added on the left. The offset is set to zero as well, so the picture no
        // longer carries its (-7, 12).
        ASSERT_EQ( widened.width(), 35 );
        ASSERT_EQ( widened.height(), 19 );
        EXPECT_EQ( widened.x(), 0 );
        EXPECT_EQ( widened.y(), 0 );
        for ( int32_t y = 0; y < 19; ++y ) {
            for ( int32_t x = 0; x < 34; ++x ) {
                // Each old column x is found at x + 1.
                ASSERT_EQ( colourAt( widened, x + 1, y ), colourAt( icon, x, y ) ) << x << ", " << y;
            }
            // Column 0 holds the old last column's rows 10 to 12 and nothing else.
            const bool copied = y >= 10 && y <= 12;
            // Outside rows 10 to 12 the new column is transparent with colour 0.
            EXPECT_EQ( transformAt( widened, 0, y ), copied ? 0 : 1 ) << y;
            EXPECT_EQ( colourAt( widened, 0, y ), copied ? colourAt( icon, 33, y ) : 0 ) << y;
        }
    }
    {
        SpriteList sheet( 8, kit::transparentSprite( 2, 2 ) );
        // One row too tall, so neither the width nor the offset may change.
        sheet[7] = positionPicture( 34, 20, -7, 12 );
        kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::HSICONS, sheet ) } );
        expectSprite( norvane::AGG::GetICN( ICN::HSICONS, 7 ), sheet[7], "icon of 34 x 20" );
    }
}

TEST( ModifiedSheets, LocatorMarksOf47ColumnsLoseTheirLastColumn )
{
    for ( const int icnId : { ICN::LOCATORE, ICN::LOCATORS } ) {
        // All sprites are 47 wide at first, so width alone does not explain which of them are cut.
        SpriteList sheet( 16, kit::samplePicture( 47, 30, 9, 4, 5 ) );
        sheet[15] = kit::samplePicture( 48, 30, 10 );
        kit::SheetDataSet dataSet( { kit::sheetEntry( icnId, sheet ) } );

        const SpriteList & served = servedSheet( icnId );
        ASSERT_EQ( served.size(), 16U );
        // Cut from 47 to 46 columns. The offset (4, 5) is lost with the cut, as the next check
        // shows for x.
        expectSprite( served[12], norvane::Crop( sheet[12], 0, 0, 46, 30 ), "sprite 12" );
        EXPECT_EQ( served[12].x(), 0 );
        // Also 47 wide, but not one of the sprites that the correction picks by index.
        expectSprite( served[13], sheet[13], "sprite 13 keeps its width" );
        expectSprite( served[15], sheet[15], "sprite 15 is 48 wide" );
    }

    // Without a sprite 15 the whole correction is skipped, even for sprite 12, which is there and
    // has the right width.
    SpriteList shortSheet( 15, kit::samplePicture( 47, 30, 9, 4, 5 ) );
    kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::LOCATORS, shortSheet ) } );
    expectSheet( servedSheet( ICN::LOCATORS ), shortSheet, "15 locators" );
}

TEST( ModifiedSheets, PhoenixPortraitIsMendedFromTheCorrectedPhoenix )
{
    SpriteList phoenix;
    for ( uint32_t i = 0; i < 33; ++i ) {
        phoenix.push_back( kit::samplePicture( 80, 90, 20 + i ) );
    }
    // The piece used for the repairs comes from this sprite, whose colours depend on the position,
    // so a piece taken from the wrong place is noticed.
    phoenix[32] = positionPicture( 80, 90 );
    const Sprite portrait = kit::samplePicture( 80, 90, 11, 2, 3 );

    // The portrait is asked for first: the phoenix is built, with its corrections, on the way.
    kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::PHOENIX, phoenix ), kit::sheetEntry( ICN::MONH0028, { portrait } ) } );
    const Sprite & mended = norvane::AGG::GetICN( ICN::MONH0028, 0 );
    // Nothing here has asked for the phoenix, and icnSheet does not load, so it can only have been
    // loaded on behalf of the portrait.
    EXPECT_FALSE( norvane::AGG::icnSheet( ICN::PHOENIX ).empty() );

    Sprite expectedPortrait = portrait;
    // The piece of 14 x 13 moves two columns left and three rows up on its way to the portrait,
    // from (60, 73) to (58, 70).
    norvane::Copy( phoenix[32], 60, 73, expectedPortrait, 58, 70, 14, 13 );
    expectSprite( mended, expectedPortrait, "portrait" );

    SpriteList expectedPhoenix = phoenix;
    // Inside the phoenix sheet the pieces keep their place, and sprites 1 and 30 get areas of
    // different sizes.
    norvane::Copy( phoenix[32], 60, 73, expectedPhoenix[1], 60, 73, 14, 13 );
    norvane::Copy( phoenix[32], 56, 72, expectedPhoenix[30], 56, 72, 18, 9 );
    expectSheet( norvane::AGG::icnSheet( ICN::PHOENIX ), expectedPhoenix, "phoenix" );
}

TEST( ModifiedSheets, PhoenixWithoutSprite32AndPortraitSheetsOfTwoAreLeftAlone )
{
    SpriteList phoenix;
    // Sprites 1 and 30 exist, but the source sprite 32 does not, so both have to stay as they are.
    for ( uint32_t i = 0; i < 32; ++i ) {
        phoenix.push_back( kit::samplePicture( 80, 90, 20 + i ) );
    }
    const SpriteList portraits = { kit::samplePicture( 80, 90, 11 ), kit::samplePicture( 80, 90, 12 ) };
    kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::PHOENIX, phoenix ), kit::sheetEntry( ICN::MONH0028, portraits ) } );

    expectSheet( servedSheet( ICN::PHOENIX ), phoenix, "phoenix of 32" );
    expectSheet( servedSheet( ICN::MONH0028 ), portraits, "two portraits" );
}

TEST( ModifiedSheets, HeroScreenButtonsTakeTheOutlineTheirArrowsShare )
{
    // Sprites 2 and 3 agree in their right half and differ in their left half.
    Sprite released = kit::transparentSprite( 27, 120 );
    Sprite pressed = kit::transparentSprite( 27, 120 );
    for ( int32_t y = 0; y < 120; ++y ) {
        for ( int32_t x = 0; x < 27; ++x ) {
            // Columns 14 to 26 are the same in both arrows. Columns 0 to 13 differ, with colour 41
            // in the released arrow and 42 in the pressed one.
            const bool shared = x >= 14;
            setPixel( released, x, y, shared ? 40 : 41 );
            setPixel( pressed, x, y, shared ? 40 : 42 );
        }
    }
    const Sprite first = positionPicture( 40, 130, 6, -3 );
    const Sprite second = positionPicture( 40, 130, 1, 1 );
    kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::HSBTNS, { first, second, released, pressed } ) } );

    const SpriteList & served = servedSheet( ICN::HSBTNS );
    ASSERT_EQ( served.size(), 4U );
    const Sprite & newFirst = served[0];
    const Sprite & newSecond = served[1];
    ASSERT_EQ( newFirst.width(), 40 );
    ASSERT_EQ( newSecond.width(), 40 );
    EXPECT_EQ( newFirst.x(), 6 );
    EXPECT_EQ( newFirst.y(), -3 );
    // Both pictures are built on sprite 0, so the second takes its offset (6, -3) and loses its
    // own (1, 1).
    EXPECT_EQ( newSecond.x(), 6 );
    EXPECT_EQ( newSecond.y(), -3 );

    // In the band around the inner picture, where the arrows differ each button shows its own arrow; where they agree
    // the first picture stays. The inner picture is sprite 0's own, in sprite 1 that of the old sprite 1 moved left.
    EXPECT_EQ( colourAt( newFirst, 5 + 2, 1 ), 41 );
    // The arrows lie five columns to the right within the picture, so picture column 7 is arrow
    // column 2, in the half that differs.
    EXPECT_EQ( colourAt( newSecond, 5 + 2, 1 ), 42 );
    // Arrow column 20 is in the shared half, which counts as background and leaves the first
    // picture visible.
    EXPECT_EQ( colourAt( newFirst, 5 + 20, 1 ), colourAt( first, 5 + 20, 1 ) );
    EXPECT_EQ( colourAt( newSecond, 5 + 20, 1 ), colourAt( first, 5 + 20, 1 ) );
    EXPECT_EQ( colourAt( newFirst, 10, 50 ), colourAt( first, 10, 50 ) );
    // The inner picture of the old sprite 1 moves one column left: its pixel (9, 50) is now at (8,
    // 50).
    EXPECT_EQ( colourAt( newSecond, 8, 50 ), colourAt( second, 9, 50 ) );
    EXPECT_EQ( transformAt( newSecond, 8, 50 ), transformAt( second, 9, 50 ) );
    // The arrows are 27 wide and end at picture column 31, so column 36 is beyond them and
    // unchanged.
    EXPECT_EQ( colourAt( newFirst, 36, 1 ), colourAt( first, 36, 1 ) );
    // The arrows themselves are only read and have to come back as they were.
    expectSprite( served[2], released, "sprite 2" );
    expectSprite( served[3], pressed, "sprite 3" );
}

TEST( ModifiedSheets, SmallMonstersGetATopRowAndShadowsStepByStep )
{
    const Sprite small = positionPicture( 20, 4, 3, -10 );

    {
        // Five sprites: only sprite 4 gets its top row.
        SpriteList sheet( 5, small );
        kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::MONS32, sheet ) } );
        const SpriteList & served = servedSheet( ICN::MONS32 );
        ASSERT_EQ( served.size(), 5U );
        const Sprite & taller = served[4];
        ASSERT_EQ( taller.width(), 20 );
        // One row is added on top. The offset is reset to zero at the same time.
        ASSERT_EQ( taller.height(), 5 );
        EXPECT_EQ( taller.x(), 0 );
        EXPECT_EQ( taller.y(), 0 );
        for ( int32_t x = 0; x < 20; ++x ) {
            // The line covers columns 7 to 10. The rest of the new row is transparent.
            const bool line = x >= 7 && x < 11;
            EXPECT_EQ( transformAt( taller, x, 0 ), line ? 0 : 1 ) << x;
            EXPECT_EQ( colourAt( taller, x, 0 ), line ? 36 : 0 ) << x;
            // The old picture lies one row lower, so its row 0 is now row 1.
            EXPECT_EQ( colourAt( taller, x, 1 ), colourAt( small, x, 0 ) ) << x;
        }
        expectSprite( served[3], small, "sprite 3" );
    }
    {
        // Nine sprites: sprites 6 and 8 too, with their own lines; no shadows yet.
        SpriteList sheet( 9, small );
        kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::MONS32, sheet ) } );
        const SpriteList & served = servedSheet( ICN::MONS32 );
        // Columns 2 and 6 are the two ends of the line of sprite 6, and column 7 is the first
        // beyond it.
        EXPECT_EQ( colourAt( served[6], 2, 0 ), 36 );
        EXPECT_EQ( colourAt( served[6], 6, 0 ), 36 );
        EXPECT_EQ( transformAt( served[6], 7, 0 ), 1 );
        // The line of sprite 8 runs from column 12 to 16, with a transparent pixel on either side.
        EXPECT_EQ( colourAt( served[8], 12, 0 ), 36 );
        EXPECT_EQ( colourAt( served[8], 16, 0 ), 36 );
        EXPECT_EQ( transformAt( served[8], 11, 0 ), 1 );
        EXPECT_EQ( transformAt( served[8], 17, 0 ), 1 );
        // Sprite 0 belongs to the range that gets shadows in a long enough sheet. Nine sprites are
        // too few for that.
        expectSprite( served[0], small, "sprite 0" );
    }
}

TEST( ModifiedSheets, SmallMonsterShadowsAreCutToWhatShows )
{
    // A picture whose lower half is transparent: its shadow box loses the empty rows below.
    Sprite topHeavy = kit::transparentSprite( 6, 8, 4, -20 );
    // Leaves rows 2 to 7 empty, so part of the canvas has nothing to show even after the shadow is
    // added.
    norvane::Fill( topHeavy, 0, 0, 6, 2, 77 );
    const Sprite full = positionPicture( 6, 4, 4, -20 );

    // Long enough for the shadows, with one more sprite at the end to show where they stop.
    SpriteList sheet( 63, full );
    sheet[1] = topHeavy;
    kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::MONS32, sheet ) } );
    const SpriteList & served = servedSheet( ICN::MONS32 );
    ASSERT_EQ( served.size(), 63U );

    // Shadow one left and two down: the canvas grows by one column and two rows, and covers the whole of it.
    const Sprite expectedFull = norvane::addShadow( full, { -1, 2 }, 2 );
    // 6 + 1 columns and 4 + 2 rows. The offset follows the shadow, from (4, -20) to (3, -18).
    ASSERT_EQ( served[0].width(), 7 );
    ASSERT_EQ( served[0].height(), 6 );
    EXPECT_EQ( served[0].x(), 3 );
    EXPECT_EQ( served[0].y(), -18 );
    EXPECT_EQ( kit::transformLayer( served[0] ), kit::transformLayer( expectedFull ) );

    // Two rows of picture and two of shadow are left of ten; the offset follows the cut.
    const Sprite & cut = served[1];
    ASSERT_EQ( cut.width(), 7 );
    // The canvas has 8 + 2 = 10 rows. The picture fills rows 0 and 1 and its shadow rows 2 and 3,
    // so the six empty rows below are removed.
    ASSERT_EQ( cut.height(), 4 );
    EXPECT_EQ( cut.x(), 3 );
    // The y offset goes up by the six removed rows, from -18 to -24.
    EXPECT_EQ( cut.y(), -18 + 4 - 10 );
    // The shadow reaches one column further left, so the picture itself starts at column 1.
    EXPECT_EQ( colourAt( cut, 1, 0 ), 77 );
    // The shadow lies in columns 0 to 5 with transform 2. Column 6 of the same rows is outside it
    // and stays transparent.
    EXPECT_EQ( transformAt( cut, 0, 2 ), 2 );
    EXPECT_EQ( transformAt( cut, 6, 3 ), 1 );

    // Sprite 62 is beyond the shadowed range.
    expectSprite( served[62], full, "sprite 62" );
}

TEST( ModifiedSheets, NewGameButtonsRepairTheirEdgeAndOutlines )
{
    SpriteList sheet;
    for ( uint32_t i = 0; i < 70; ++i ) {
        // 62 x 58 is the size the edge repair looks for, and 70 sprites are enough for the outline
        // repair.
        sheet.push_back( kit::samplePicture( 62, 58, 30 + i ) );
    }
    // One column too narrow, so this sprite is skipped while the sprites on both sides of it are
    // repaired.
    sheet[30] = kit::samplePicture( 61, 58, 3 );
    kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::NGEXTRA, sheet ) } );
    const SpriteList & served = servedSheet( ICN::NGEXTRA );
    ASSERT_EQ( served.size(), 70U );

    // Includes 26 and 34, the sprites just outside the repaired range 27 to 33.
    for ( size_t i = 26; i <= 34; ++i ) {
        Sprite expected = sheet[i];
        if ( i >= 27 && i <= 33 && i != 30 ) {
            // Repeats column 58 in column 59 for the eleven rows 44 to 54.
            norvane::Copy( sheet[i], 58, 44, expected, 59, 44, 1, 11 );
        }
        expectSprite( served[i], expected, "button " + std::to_string( i ) );
    }
    // Sprite 67 takes the outline of sprite 66 but keeps its own colours. Sprite 69 does the same
    // with 68.
    EXPECT_EQ( kit::transformLayer( served[67] ), kit::transformLayer( sheet[66] ) );
    EXPECT_EQ( kit::imageLayer( served[67] ), kit::imageLayer( sheet[67] ) );
    EXPECT_EQ( kit::transformLayer( served[69] ), kit::transformLayer( sheet[68] ) );
    expectSprite( served[66], sheet[66], "button 66" );
}

TEST( ModifiedSheets, NewGameButtonOutlinesNeedSeventySprites )
{
    SpriteList sheet;
    for ( uint32_t i = 0; i < 69; ++i ) {
        // At 10 x 10 the edge repair does not apply either, so the whole sheet must come back
        // unchanged. Sprites 66 and 67 are both there, yet the missing sprite 69 stops their
        // repair too.
        sheet.push_back( kit::samplePicture( 10, 10, 30 + i ) );
    }
    kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::NGEXTRA, sheet ) } );
    expectSheet( servedSheet( ICN::NGEXTRA ), sheet, "69 buttons" );
}

TEST( ModifiedSheets, PressedButtonsTakeTheReleasedOutline )
{
    // Released is the sprite whose outline is expected on the pressed one.
    struct Case
    {
        int icnId;
        size_t count;
        size_t released;
        size_t pressed;
    };
    // In a sheet of nine there is no sprite 9 to take the outline from, so sprite 8 is expected to
    // keep its own. The case says this by naming 8 twice.
    for ( const Case & c : { Case{ ICN::RECRUIT, 10, 9, 8 }, Case{ ICN::RECRUIT, 9, 8, 8 } } ) {
        SpriteList sheet;
        for ( uint32_t i = 0; i < c.count; ++i ) {
            sheet.push_back( kit::samplePicture( 20, 12, 40 + i ) );
        }
        kit::SheetDataSet dataSet( { kit::sheetEntry( c.icnId, sheet ) } );
        const SpriteList & served = servedSheet( c.icnId );
        ASSERT_EQ( served.size(), c.count );
        EXPECT_EQ( kit::transformLayer( served[c.pressed] ), kit::transformLayer( sheet[c.released] ) ) << c.count;
        // Copying the outline must not touch the colours.
        EXPECT_EQ( kit::imageLayer( served[c.pressed] ), kit::imageLayer( sheet[c.pressed] ) ) << c.count;
    }
}

TEST( ModifiedSheets, SpellIconSheetIsMade66LongWithSixBlendedIcons )
{
    // The source icons for sprites 60 to 65, in this order: sprite 60 is made from icon 6 and
    // sprite 65 from icon 15.
    constexpr size_t sources[] = { 6, 14, 1, 7, 3, 15 };

    // One sheet is longer than 66 and has to be cut, one is shorter and has to grow, and one has
    // the length already but still gets its last six icons replaced.
    for ( const size_t count : { size_t{ 70 }, size_t{ 60 }, size_t{ 66 } } ) {
        SpriteList sheet;
        for ( uint32_t i = 0; i < count; ++i ) {
            // Width and offset vary with the index, so an icon built from the wrong source differs
            // in more than its colour.
            Sprite icon = kit::transparentSprite( 10 + i % 3, 12, -static_cast<int32_t>( i ), 2 );
            // An opaque square in columns and rows 2 to 6 of a transparent icon. The checks below
            // work out from it where each copy lies.
            norvane::Fill( icon, 2, 2, 5, 5, static_cast<uint8_t>( 20 + i ) );
            sheet.push_back( icon );
        }
        kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::SPELLS, sheet ) } );
        const SpriteList & served = servedSheet( ICN::SPELLS );
        const std::string what = std::to_string( count ) + " spell icons";
        ASSERT_EQ( served.size(), 66U ) << what;

        for ( size_t i = 0; i < 60; ++i ) {
            expectSprite( served[i], sheet[i], what + ", icon " + std::to_string( i ) );
        }
        for ( size_t i = 0; i < 6; ++i ) {
            const Sprite & source = sheet[sources[i]];
            const Sprite & built = served[60 + i];
            // The three copies are four pixels apart, so the last begins at 8 and needs eight more
            // columns and rows than the icon.
            ASSERT_EQ( built.width(), source.width() + 8 ) << what << i;
            ASSERT_EQ( built.height(), source.height() + 8 ) << what << i;
            EXPECT_EQ( built.x(), source.x() + 4 ) << what << i;
            EXPECT_EQ( built.y(), source.y() + 4 ) << what << i;
            // The icon itself at (8, 8), its blended copies at (0, 0) and (4, 4), transparent elsewhere.
            EXPECT_EQ( colourAt( built, 8 + 3, 8 + 3 ), colourAt( source, 3, 3 ) ) << what << i;
            EXPECT_EQ( transformAt( built, 8 + 3, 8 + 3 ), 0 ) << what << i;
            // (2, 2) is the first opaque pixel of the copy at (0, 0), and neither of the other two
            // copies reaches it.
            EXPECT_EQ( transformAt( built, 2, 2 ), 0 ) << what << i;
            // The point (10, 6) is in the top row of the square of the copy at (4, 4). The first
            // copy ends at column 6 and the last begins at row 10, so only the middle one can make
            // it opaque.
            EXPECT_EQ( transformAt( built, 4 + 6, 4 + 2 ), 0 ) << what << i;
            EXPECT_EQ( transformAt( built, 0, 0 ), 1 ) << what << i;
            EXPECT_EQ( transformAt( built, built.width() - 1, 0 ), 1 ) << what << i;
        }
    }
}

TEST( ModifiedSheets, PressedSurrenderButtonsAreClippedToTheReleasedOutlineMovedDownLeft )
{
    // Released buttons show a plus-shaped outline; pressed buttons are opaque all over.
    Sprite released = kit::transparentSprite( 6, 5 );
    // Row 2 and column 2 together form the outline, and the rest of the picture is transparent.
    for ( int32_t i = 0; i < 6; ++i ) {
        setPixel( released, i, 2, 28 );
    }
    for ( int32_t i = 0; i < 5; ++i ) {
        setPixel( released, 2, i, 28 );
    }
    // Opaque all over, so each transparent pixel in the result comes from the clipping.
    const Sprite pressed = positionPicture( 6, 5, 2, 2 );

    for ( const int icnId : { ICN::SURRENDE, ICN::SURRENDR } ) {
        const std::string what = ICN::GetString( icnId );
        // Two buttons, each a released picture followed by its pressed one.
        kit::SheetDataSet dataSet( { kit::sheetEntry( icnId, { released, pressed, released, pressed } ) } );
        const SpriteList & served = servedSheet( icnId );
        ASSERT_EQ( served.size(), 4U ) << what;

        // The second button's released picture keeps its colour; the first's changes colour 28 to 56 in one sheet.
        EXPECT_EQ( colourAt( served[0], 2, 2 ), icnId == ICN::SURRENDR ? 56 : 28 ) << what;
        // In SURRENDR the colour change is limited to sprite 0, although sprite 2 is the same
        // picture.
        EXPECT_EQ( colourAt( served[2], 2, 2 ), 28 ) << what;

        for ( const size_t index : { size_t{ 1 }, size_t{ 3 } } ) {
            const Sprite & clipped = served[index];
            ASSERT_EQ( clipped.width(), 6 ) << what;
            EXPECT_EQ( clipped.x(), 2 ) << what;
            for ( int32_t y = 0; y < 5; ++y ) {
                for ( int32_t x = 0; x < 6; ++x ) {
                    // Pixel (x, y) shows when the released outline has (x + 1, y - 1); the last column and the top row
                    // never show.
                    const bool shows = x + 1 < 6 && y >= 1 && transformAt( released, x + 1, y - 1 ) == 0;
                    // The released pixel (2, 0), for example, makes (1, 1) show. The top row would
                    // need row -1 and the last column would need column 6, and neither exists.
                    EXPECT_EQ( transformAt( clipped, x, y ), shows ? 0 : 1 ) << what << " " << x << ", " << y;
                    if ( shows ) {
                        // The clipping only hides pixels: those left keep the pressed picture's
                        // colours at their own place.
                        EXPECT_EQ( colourAt( clipped, x, y ), colourAt( pressed, x, y ) ) << what << " " << x << ", " << y;
                    }
                }
            }
        }
    }

    // Without the fourth sprite nothing is done at all, and even the colour change in sprite 0 is
    // left out.
    kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::SURRENDR, { released, pressed, released } ) } );
    expectSheet( servedSheet( ICN::SURRENDR ), { released, pressed, released }, "three sprites" );
}

TEST( ModifiedSheets, MarketplaceCaptionsGetTheSystemButtonUnderThem )
{
    Sprite caption = kit::transparentSprite( 96, 27, 9, 9 );
    // The caption is opaque all over, so the button can show through it only if colour 25 is
    // treated as transparent.
    norvane::Fill( caption, 0, 0, 96, 27, 25 );
    setPixel( caption, 1, 1, 7 );
    setPixel( caption, 10, 10, 8 );
    const Sprite button = positionPicture( 100, 30, -4, 6 );

    // 19 sprites reach the second caption at index 18. In the same way the system sheet below
    // needs 13 to have the button at index 12.
    SpriteList market( 19, kit::samplePicture( 5, 5, 1 ) );
    market[16] = caption;
    market[18] = caption;
    SpriteList system( 13, kit::transparentSprite( 2, 2 ) );
    system[12] = button;
    kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::TRADPOSE, market ), kit::sheetEntry( ICN::SYSTEME, system ) } );

    const SpriteList & served = servedSheet( ICN::TRADPOSE );
    ASSERT_EQ( served.size(), 19U );
    for ( const size_t index : { size_t{ 16 }, size_t{ 18 } } ) {
        const Sprite & mended = served[index];
        // The result has the size and the offset of the button, not those of the caption, which is
        // 96 x 27.
        ASSERT_EQ( mended.width(), 100 );
        ASSERT_EQ( mended.height(), 30 );
        EXPECT_EQ( mended.x(), -4 );
        EXPECT_EQ( mended.y(), 6 );
        // Colour 25 of the caption is see-through: the button shows outside the filled area, the fill inside it.
        EXPECT_EQ( colourAt( mended, 0, 0 ), colourAt( button, 0, 0 ) );
        EXPECT_EQ( colourAt( mended, 5, 5 ), 25 );
        // (90, 21) is still inside the filled area and (91, 22) is outside it, which fixes its
        // lower right corner.
        EXPECT_EQ( colourAt( mended, 90, 21 ), 25 );
        EXPECT_EQ( colourAt( mended, 91, 22 ), colourAt( button, 91, 22 ) );
        // Caption pixels of other colours are drawn on top, both near the edge and within the
        // filled area.
        EXPECT_EQ( colourAt( mended, 1, 1 ), 7 );
        EXPECT_EQ( colourAt( mended, 10, 10 ), 8 );
        EXPECT_EQ( colourAt( mended, 99, 29 ), colourAt( button, 99, 29 ) );
    }
    // The sprite between the two captions is not a caption and has to stay unchanged.
    expectSprite( served[17], market[17], "sprite 17" );
}

TEST( ModifiedSheets, WarlockCaptainAndWellLoseTheirNeighboursPieces )
{
    {
        // 118 columns is the width at which the first cleared area, 85 + 33, ends exactly at the
        // edge.
        const Sprite captain = positionPicture( 118, 120, 5, 5 );
        kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::TWNWCAPT, { captain } ) } );
        Sprite expected = captain;
        for ( const norvane::Rect & area :
              { norvane::Rect{ 85, 84, 33, 26 }, norvane::Rect{ 0, 114, 40, 4 }, norvane::Rect{ 9, 112, 51, 2 },
                norvane::Rect{ 35, 110, 47, 2 }, norvane::Rect{ 57, 108, 51, 2 } } ) {
            // Makes the area transparent and leaves the colour bytes below it alone.
            norvane::FillTransform( expected, area.x, area.y, area.width, area.height, 1 );
        }
        expectSprite( norvane::AGG::GetICN( ICN::TWNWCAPT, 0 ), expected, "captain" );
    }
    {
        // One column narrower, and none of the five areas is cleared, not even those that would
        // still fit.
        const Sprite captain = positionPicture( 117, 120, 5, 5 );
        kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::TWNWCAPT, { captain } ) } );
        expectSprite( norvane::AGG::GetICN( ICN::TWNWCAPT, 0 ), captain, "captain of 117" );
    }

    SpriteList well = { positionPicture( 122, 226 ) };
    for ( int32_t i = 1; i < 7; ++i ) {
        // Sprite 3 has the wrong width and must be skipped, while the sprites after it are still
        // handled.
        well.push_back( positionPicture( i == 3 ? 120 : 121, 151 ) );
    }
    {
        kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::TWNWWEL2, well ) } );
        SpriteList expected = well;
        // Sprite 0 is larger and has an area of its own. The other sprites lose 64 x 39 pixels in
        // their top left corner.
        norvane::FillTransform( expected[0], 0, 57, 56, 62, 1 );
        for ( size_t i = 1; i < 7; ++i ) {
            if ( i != 3 ) {
                norvane::FillTransform( expected[i], 0, 0, 64, 39, 1 );
            }
        }
        expectSheet( servedSheet( ICN::TWNWWEL2 ), expected, "well" );
    }
    {
        // The same seven sprites with one more: the well is corrected only when the number of
        // sprites is right, so even sprite 0 stays whole.
        SpriteList eight = well;
        eight.push_back( positionPicture( 121, 151 ) );
        kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::TWNWWEL2, eight ) } );
        expectSheet( servedSheet( ICN::TWNWWEL2 ), eight, "well of 8 sprites" );
    }
}

namespace {
    // A font sheet of `count` letters: letter i is a small picture of colour 60 + i % 100, with one pixel of colour 50;
    // letter 121 is `probeWidth` wide.
    SpriteList fontSheet( const size_t count, const int32_t probeWidth )
    {
        SpriteList letters;
        for ( size_t i = 0; i < count; ++i ) {
            // The width of letter 121 tells the fonts apart. The other letters are 4 to 8 wide, so
            // the two pixels set below always fit.
            const int32_t width = ( i == 121 ) ? probeWidth : static_cast<int32_t>( 4 + i % 5 );
            Sprite letter( width, 9, static_cast<int32_t>( i % 3 ), static_cast<int32_t>( i % 4 ) );
            letter.fill( static_cast<uint8_t>( 60 + i % 100 ) );
            // The fill runs from 60 to 159, so this is the letter's one pixel of colour 50. The
            // pixel beside it is transparent and has to stay so.
            setPixel( letter, 0, 8, 50 );
            setPixel( letter, 1, 8, 0, 1 );
            letters.push_back( letter );
        }
        return letters;
    }

    // Colour 50 of the normal font becomes a darkening shadow (the colour stays under it).
    SpriteList withShadow( SpriteList letters )
    {
        for ( Sprite & letter : letters ) {
            // Changes the transform alone. The colour byte remains 50, and a comparison of the
            // colours expects that.
            letter.transform()[offsetOf( letter, 0, 8 )] = 2;
        }
        return letters;
    }

    // Raises each letter by one pixel through its offset, so a letter at y 2 goes to y 1. The
    // pixels are not touched.
    SpriteList movedUp( SpriteList letters )
    {
        for ( Sprite & letter : letters ) {
            letter.setPosition( letter.x(), letter.y() - 1 );
        }
        return letters;
    }

    // Spreads 162 letters over 96 + 64 + 32 + 32 = 224 places. It reads up to letter 161, so a
    // shorter list must not be passed in.
    SpriteList codePageOrder( const SpriteList & letters )
    {
        SpriteList ordered( letters.begin(), letters.begin() + 96 );
        for ( size_t i = 96; i < 160; ++i ) {
            // The list has i entries at this point, so i is also the place being filled. Places
            // 136 and 152 get letters 128 and 161, and the other 62 of this stretch repeat letter
            // 0.
            ordered.push_back( i == 136 ? letters[128] : ( i == 152 ? letters[161] : letters[0] ) );
        }
        // Letters 96 to 127 follow at places 160 to 191.
        for ( size_t i = 96; i < 128; ++i ) {
            ordered.push_back( letters[i] );
        }
        // Starts at 129, because letter 128 already has its place at 136. Letters 129 to 160 fill
        // places 192 to 223.
        for ( size_t i = 129; i < 161; ++i ) {
            ordered.push_back( letters[i] );
        }
        return ordered;
    }
} // namespace

TEST( ModifiedSheets, NormalFontGetsShadowsAndTheCodePageOrder )
{
    struct Case
    {
        size_t count;
        int32_t probeWidth;
        bool reordered;
    };
    // Only 162 letters together with a width of 19 lead to the new order. One letter more, one
    // column less, the small font's width of 12 and a short font each leave the order alone.
    const std::vector<Case> cases = { { 162, 19, true }, { 163, 19, false }, { 162, 18, false }, { 162, 12, false }, { 96, 19, false } };

    for ( const Case & c : cases ) {
        const std::string what = std::to_string( c.count ) + " letters, letter 121 " + std::to_string( c.probeWidth ) + " wide";
        const SpriteList letters = fontSheet( c.count, c.probeWidth );
        kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::FONT, letters ) } );

        const SpriteList & served = servedSheet( ICN::FONT );
        const SpriteList shadowed = withShadow( letters );
        // The shadows appear in every case, reordered or not, so they do not depend on the two
        // values that decide the order.
        expectSheet( served, c.reordered ? codePageOrder( shadowed ) : shadowed, what );
        if ( c.reordered ) {
            ASSERT_EQ( served.size(), 224U );
            expectSprite( served[136], shadowed[128], "letter 136" );
            // The last letter of the reordered font: place 192 + 31 holds letter 129 + 31 = 160.
            expectSprite( served[223], shadowed[160], "letter 223" );
        }
    }
}

TEST( ModifiedSheets, SmallFontMovesUpOnlyInTheDataVersionThatDrawsItLow )
{
    // The checksum of the encoded sheet that marks the data version with low letters.
    constexpr uint32_t lowFontCrc = 0xe9ec7a63;

    // The two corrections depend on different things: moving up on the checksum of the data, the
    // new order on the letter count and the width of letter 121.
    struct Case
    {
        size_t count;
        int32_t probeWidth;
        bool lowVersion;
        bool reordered;
    };
    // Covers moving and reordering each alone, both together and neither. For this font letter 121
    // must be 12 wide; the 19 that works for the normal font leaves the order unchanged here.
    const std::vector<Case> cases = {
        { 96, 5, true, false }, { 96, 5, false, false }, { 162, 12, true, true }, { 162, 12, false, true }, { 162, 19, false, false }
    };

    for ( const Case & c : cases ) {
        const std::string what = std::to_string( c.count ) + " letters" + ( c.lowVersion ? " of the low version" : "" );
        const SpriteList letters = fontSheet( c.count, c.probeWidth );
        kit::AggEntry entry = kit::sheetEntry( ICN::SMALFONT, letters );
        if ( c.lowVersion ) {
            // The four bytes after the sheet's last run are never decoded.
            entry.data = kit::withCrc32( entry.data, lowFontCrc );
            // Makes sure the entry really has the wanted checksum; otherwise a failed comparison
            // below would point at the wrong cause.
            ASSERT_EQ( norvane::calculateCRC32( entry.data.data(), entry.data.size() ), lowFontCrc );
        }
        kit::SheetDataSet dataSet( { entry } );

        // The small font keeps its colour 50.
        const SpriteList placed = c.lowVersion ? movedUp( letters ) : letters;
        // When both corrections apply, the repeated copies of letter 0 have to be moved up as
        // well.
        expectSheet( servedSheet( ICN::SMALFONT ), c.reordered ? codePageOrder( placed ) : placed, what );
    }
}

TEST( ModifiedSheets, CorrectionsGiveTheSameSheetsEveryTime )
{
    SpriteList monsters;
    for ( uint32_t i = 0; i < 64; ++i ) {
        // 64 sprites of 19 x 37 are enough to set off the added rows, the shadows and the pixel
        // copy in sprite 63 together.
        monsters.push_back( kit::samplePicture( 19, 37, 50 + i, -3, -30 ) );
    }
    SpriteList spells;
    for ( uint32_t i = 0; i < 62; ++i ) {
        // 62 is shorter than the final 66, so this sheet has to grow before its last icons are
        // built.
        spells.push_back( kit::samplePicture( 20, 18, 120 + i, 1, 1 ) );
    }
    const std::vector<kit::AggEntry> entries = { kit::sheetEntry( ICN::MONS32, monsters ), kit::sheetEntry( ICN::SPELLS, spells ),
                                                 kit::sheetEntry( ICN::FONT, fontSheet( 162, 19 ) ) };

    std::vector<SpriteList> first;
    {
        // The first round ends with this block. The second data set is made from the same entries,
        // so a difference could only come from the corrections themselves.
        kit::SheetDataSet dataSet( entries );
        for ( const int id : { ICN::MONS32, ICN::SPELLS, ICN::FONT } ) {
            first.push_back( servedSheet( id ) );
        }
    }
    kit::SheetDataSet dataSet( entries );
    size_t i = 0;
    for ( const int id : { ICN::MONS32, ICN::SPELLS, ICN::FONT } ) {
        // The ids are in the same order as in the first round, so counting i up pairs each sheet
        // with its earlier copy.
        expectSheet( servedSheet( id ), first[i++], ICN::GetString( id ) );
    }
}
