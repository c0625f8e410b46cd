/*
 * Checks picture sheets that are built out of other sheets: recoloured copies, turned or cut
 * pieces, scaled letters and icons, and pictures read from a container. A typical test puts source
 * sheets into a SheetDataSet, asks for the built sheet with servedSheet, and compares it with an
 * expectation worked out here from the same source sprites. The sheets sit in a shared store that
 * icnSheet exposes by id, so a test can also overwrite or empty one to see what the next request
 * builds. A data set has to stay in scope while its sheets are read, and tests that compare two
 * rounds put the first one in an inner block.
 */
#include "icn_derived.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "icn.h"
#include "icn_modified.h"
#include "image.h"
#include "image_tool.h"
#include "kit_dataset.h"
#include "kit_expect.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "pal.h"
#include "qxd.h"

namespace {
    using norvane::Sprite;
    using SpriteList = std::vector<Sprite>;
    using namespace norvane::AGG;

    using kit::colourAt;
    using kit::expectSheet;
    using kit::expectSprite;
    using kit::offsetOf;
    using kit::positionPicture;
    using kit::servedSheet;
    using kit::setPixel;
    using kit::transformAt;

    // Makes count pictures that differ in seed and in offset, so a sprite taken from the wrong
    // index shows up. The offsets cycle through x -2 to 2 and y 0 to -6: picture 6 gets x = 6 % 5
    // - 2 = -1 and y = -6.
    SpriteList samplePictures( const size_t count, const int32_t width, const int32_t height, const uint32_t seed )
    {
        SpriteList pictures;
        for ( size_t i = 0; i < count; ++i ) {
            pictures.push_back( kit::samplePicture( width, height, seed + static_cast<uint32_t>( i ), static_cast<int32_t>( i % 5 ) - 2,
                                                    -static_cast<int32_t>( i % 7 ) ) );
        }
        return pictures;
    }

    // The sprites with their opaque pixels recoloured through each table in turn; other pixels as they were.
    SpriteList recoloured( SpriteList sprites, const std::vector<std::vector<uint8_t>> & tables )
    {
        for ( Sprite & sprite : sprites ) {
            const size_t size = static_cast<size_t>( sprite.width() ) * static_cast<size_t>( sprite.height() );
            for ( size_t i = 0; i < size; ++i ) {
                // A transform other than 0 means the pixel is see-through or a shadow, so its
                // colour byte has to stay as it is.
                if ( sprite.transform()[i] == 0 ) {
                    for ( const std::vector<uint8_t> & table : tables ) {
                        // Each table works on the result of the one before, so their order counts:
                        // with a gray table and then a darkening row, colour c ends as
                        // row[gray[c]].
                        sprite.image()[i] = table[sprite.image()[i]];
                    }
                }
            }
        }
        return sprites;
    }

    // Copies one 256-byte row of the transform table into a vector, so that recoloured can use it
    // just like a palette.
    std::vector<uint8_t> transformRow( const uint8_t row )
    {
        // The two pointers cannot turn into bytes, so the braces choose the iterator-range
        // constructor and the vector gets the 256 values between them.
        return { norvane::transformTable[row], norvane::transformTable[row] + 256 };
    }
} // namespace

TEST( DerivedSheets, WholeSheetsAreCopiedWithTheirOpaquePixelsRecoloured )
{
    struct Case
    {
        int icnId;
        int sourceId;
        // Applied from first to last.
        std::vector<std::vector<uint8_t>> tables;
    };
    const std::vector<Case> cases = {
        { ROUTERED, ICN::ROUTE, { PAL::GetPalette( PAL::PaletteType::RED ) } },
        { YELLOW_FONT, ICN::FONT, { PAL::GetPalette( PAL::PaletteType::YELLOW_TEXT ) } },
        { YELLOW_SMALLFONT, ICN::SMALFONT, { PAL::GetPalette( PAL::PaletteType::YELLOW_TEXT ) } },
        { GRAY_FONT, ICN::FONT, { PAL::GetPalette( PAL::PaletteType::GRAY_TEXT ) } },
        { GRAY_SMALLFONT, ICN::SMALFONT, { PAL::GetPalette( PAL::PaletteType::GRAY_TEXT ) } },
        // Gray first, then darkened through transform row 2.
        { EVIL_LISTBOX, ICN::LISTBOX, { PAL::GetPalette( PAL::PaletteType::GRAY ), transformRow( 2 ) } },
    };

    for ( const Case & c : cases ) {
        const std::string what = std::to_string( c.icnId ) + " from " + ICN::GetString( c.sourceId );
        // No colour 50 in the source: the normal font's own correction would turn it into a shadow.
        SpriteList source = samplePictures( 7, 23, 11, 300 + static_cast<uint32_t>( c.icnId ) );
        for ( Sprite & sprite : source ) {
            norvane::ReplaceColorId( sprite, 50, 51 );
        }
        // Created inside the loop, so this data set is gone before the next case installs its own
        // source sheet.
        kit::SheetDataSet dataSet( { kit::sheetEntry( c.sourceId, source ) } );

        // The copy is asked for before its source has been requested, so building it has to load
        // the source as well. The check of the source below depends on that, because icnSheet
        // looks into the store without loading.
        expectSheet( servedSheet( c.icnId ), recoloured( source, c.tables ), what );
        // The source keeps its own colours.
        expectSheet( icnSheet( c.sourceId ), source, what + ", source" );
    }
}

TEST( DerivedSheets, AMissingSourceLeavesACopyEmptyAndItIsBuiltWhenTheSourceAppears )
{
    kit::SheetDataSet dataSet( {} );
    // True means that the id is handled here, not that a sheet was built. With no source the sheet
    // stays empty, and asking for sprite 0 of it gives an empty sprite.
    for ( const int id : { ROUTERED, YELLOW_FONT, GRAY_SMALLFONT, EVIL_LISTBOX, LARGE_FONT, TROLL_MISSILE_RECOLOURED } ) {
        EXPECT_TRUE( LoadModifiedICN( id ) ) << id;
        EXPECT_TRUE( icnSheet( id ).empty() ) << id;
        EXPECT_TRUE( GetICN( id, 0 ).empty() ) << id;
    }

    const SpriteList route = samplePictures( 3, 9, 9, 1 );
    // Swaps the contents of the live data set, so the next request meets a store that has already
    // failed once for this id.
    dataSet.replace( { kit::sheetEntry( ICN::ROUTE, route ) } );
    // An empty result is not kept as final: the count request builds the copy again and finds the
    // three route pictures.
    EXPECT_EQ( GetICNCount( ROUTERED ), 3U );
}

TEST( DerivedSheets, FontCopiesFollowTheFontsCorrectedLettersAndAreRebuiltFromTheCurrentOnes )
{
    // A font of the code-page version: the copies have its 224 reordered letters with their shadows.
    SpriteList letters;
    // 162 letters with letter 121 being 19 wide is the combination that makes the normal font get
    // reordered.
    for ( size_t i = 0; i < 162; ++i ) {
        Sprite letter( i == 121 ? 19 : 6, 10, 1, 2 );
        // The fill runs from 60 to 159, so the pixel set to 50 below is the only one of that
        // colour in the letter.
        letter.fill( static_cast<uint8_t>( 60 + i % 100 ) );
        setPixel( letter, 0, 0, 50 );
        letters.push_back( letter );
    }
    kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::FONT, letters ) } );

    const SpriteList & yellow = servedSheet( YELLOW_FONT );
    ASSERT_EQ( yellow.size(), 224U );
    // The shadow made from colour 50 is carried over into the copy. Recolouring passes it by,
    // since its transform is 2 and not 0.
    EXPECT_EQ( transformAt( yellow[0], 0, 0 ), 2 );
    // The expectation starts from the font as it stands in the store, after its own correction,
    // and not from the 162 letters put into the data set.
    expectSheet( yellow, recoloured( icnSheet( ICN::FONT ), { PAL::GetPalette( PAL::PaletteType::YELLOW_TEXT ) } ), "yellow" );
    EXPECT_EQ( servedSheet( LARGE_FONT ).size(), 224U );

    // Other letters in the normal font's list (as an alphabet switch leaves them), and the copies emptied: they are
    // rebuilt from the letters now current.
    SpriteList other = { positionPicture( 3, 4, 0, 1 ), positionPicture( 5, 4 ) };
    // Overwrites the stored letters without touching the data set. A rebuild that went back to the
    // data would give 224 letters again instead of these two.
    icnSheet( ICN::FONT ) = other;
    // Emptying the copy is what makes the next request build it. A copy that still held letters
    // would keep the old ones.
    icnSheet( YELLOW_FONT ).clear();
    icnSheet( LARGE_FONT ).clear();
    expectSheet( servedSheet( YELLOW_FONT ), recoloured( other, { PAL::GetPalette( PAL::PaletteType::YELLOW_TEXT ) } ), "rebuilt yellow" );
    EXPECT_EQ( servedSheet( LARGE_FONT ).size(), 2U );
}

TEST( DerivedSheets, TownIconMarksAreThreeCopiesOfTheLocatorMarkInTheirColours )
{
    // The filled area leaves a transparent border, and the one pixel of colour 11 inside it shows
    // that a recolouring replaces colour 10 alone.
    Sprite mark = kit::transparentSprite( 8, 6, -3, 4 );
    norvane::Fill( mark, 1, 1, 6, 4, 10 );
    setPixel( mark, 2, 2, 11 );
    // 25 sprites are the fewest that have a sprite 24, where the mark is taken from.
    SpriteList locators( 25, kit::transparentSprite( 2, 2 ) );
    locators[24] = mark;

    {
        kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::LOCATORS, locators ) } );
        const SpriteList & marks = servedSheet( TOWN_ICON_MARKS );
        ASSERT_EQ( marks.size(), 3U );
        expectSprite( marks[0], mark, "plain" );
        // Mark 0 stays as the locator has it. The other two get colour 214 or 222 in place of 10,
        // with offset and outline unchanged.
        for ( const auto & [index, colour] : { std::pair<size_t, uint8_t>{ 1, 214 }, std::pair<size_t, uint8_t>{ 2, 222 } } ) {
            Sprite expected = mark;
            norvane::ReplaceColorId( expected, 10, colour );
            expectSprite( marks[index], expected, "mark " + std::to_string( index ) );
            EXPECT_EQ( colourAt( marks[index], 2, 2 ), 11 );
        }
    }
    {
        kit::SheetDataSet dataSet( {} );
        const SpriteList & marks = servedSheet( TOWN_ICON_MARKS );
        // Unlike the plain copies, this sheet keeps its length without a source: three empty
        // sprites, so indexes 0 to 2 remain valid.
        ASSERT_EQ( marks.size(), 3U );
        for ( const Sprite & sprite : marks ) {
            EXPECT_TRUE( sprite.empty() );
        }
    }
}

namespace {
    // New colours for the old colours 10 to 35, indexed by colour minus 10. Colour 14, for
    // example, becomes entry 4, which is 155.
    constexpr uint8_t missileRecolour[26] = { 152, 153, 154, 155, 155, 156, 157, 158, 159, 160, 160, 161, 162,
                                              163, 164, 165, 166, 166, 167, 168, 169, 170, 171, 172, 172, 173 };
} // namespace

TEST( DerivedSheets, TrollMissileIsRepairedAndRecolouredWithoutUndoingItsOwnSheet )
{
    // 20 x 10: positions 147 and 188 are (7, 7) and (8, 9). Row 0 holds colours 9 to 36, one per column.
    Sprite missile = kit::transparentSprite( 30, 10, 4, -6 );
    // Columns 1 to 26 cover the recoloured range 10 to 35. Columns 0 and 27 hold 9 and 36, the
    // nearest colours outside it, and must come through unchanged.
    for ( int32_t x = 0; x < 28; ++x ) {
        setPixel( missile, x, 0, static_cast<uint8_t>( 9 + x ) );
    }
    // A pixel with transform 3, which has to keep that transform in the copy.
    setPixel( missile, 0, 1, 0, 3 );
    kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::TROLLMSL, { missile } ) } );

    // The missile's own sheet is loaded first, with its repair.
    const Sprite & own = GetICN( ICN::TROLLMSL, 0 );
    ASSERT_EQ( own.width(), 30 );
    // 147 = 4 x 30 + 27, 188 = 6 x 30 + 8.
    EXPECT_EQ( colourAt( own, 27, 4 ), 22 );
    EXPECT_EQ( colourAt( own, 8, 6 ), 24 );

    // Built while the missile's own sheet is already loaded and corrected. The build has to work
    // on that sheet's sprite without reloading or recolouring it.
    const SpriteList & built = servedSheet( TROLL_MISSILE_RECOLOURED );
    ASSERT_EQ( built.size(), 1U );
    const Sprite & red = built[0];
    ASSERT_EQ( red.width(), 30 );
    EXPECT_EQ( red.x(), 4 );
    EXPECT_EQ( red.y(), -6 );
    EXPECT_EQ( colourAt( red, 0, 0 ), 9 );
    for ( int32_t x = 1; x < 27; ++x ) {
        // Column x holds colour 9 + x, so its entry in the table is 9 + x - 10 = x - 1.
        EXPECT_EQ( colourAt( red, x, 0 ), missileRecolour[x - 1] ) << x;
    }
    EXPECT_EQ( colourAt( red, 27, 0 ), 36 );
    EXPECT_EQ( transformAt( red, 0, 1 ), 3 );
    // The repaired pixels are recoloured too: 22 and 24 are in the recoloured range.
    EXPECT_EQ( colourAt( red, 27, 4 ), missileRecolour[22 - 10] );
    // 24 - 10 = 14, and entry 14 is 164. This also proves that the repair comes before the
    // recolouring: in the other order the copy would show 24 here.
    EXPECT_EQ( colourAt( red, 8, 6 ), missileRecolour[24 - 10] );
    EXPECT_EQ( transformAt( red, 8, 6 ), 0 );

    // Still corrected, and still the same sprite.
    EXPECT_EQ( &GetICN( ICN::TROLLMSL, 0 ), &own );
    // The reference taken before the build still points to the stored sprite, and colour 22 there
    // shows that the recolouring was done on a separate sprite.
    EXPECT_EQ( colourAt( own, 27, 4 ), 22 );
}

TEST( DerivedSheets, TrollMissileCopyNeedsASheetOfExactlyOneSprite )
{
    kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::TROLLMSL, { kit::samplePicture( 20, 10, 1 ), kit::samplePicture( 20, 10, 2 ) } ) } );
    // The id still counts as handled when the source has the wrong number of sprites. The copy is
    // then left empty, not filled from the first sprite.
    EXPECT_TRUE( LoadModifiedICN( TROLL_MISSILE_RECOLOURED ) );
    EXPECT_TRUE( icnSheet( TROLL_MISSILE_RECOLOURED ).empty() );
}

TEST( DerivedSheets, RecruitArrowsAreTurnedAQuarterAnticlockwise )
{
    SpriteList recruit;
    for ( uint32_t i = 0; i < 4; ++i ) {
        // Width and y offset grow with the index, so swapped sprites, or offsets that were not
        // exchanged, give different numbers.
        recruit.push_back( kit::samplePicture( 10 + static_cast<int32_t>( i ), 20, 70 + i, 3, 7 + static_cast<int32_t>( i ) ) );
    }
    kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::RECRUIT, recruit ) } );

    // The first sheet is made from sprites 0 and 1, the second from sprites 2 and 3.
    for ( const auto & [icnId, first] :
          { std::pair<int, size_t>{ TURNED_RECRUIT_ARROWS_FIRST, 0 }, std::pair<int, size_t>{ TURNED_RECRUIT_ARROWS_SECOND, 2 } } ) {
        const SpriteList & turned = servedSheet( icnId );
        ASSERT_EQ( turned.size(), 2U ) << icnId;
        for ( size_t i = 0; i < 2; ++i ) {
            const Sprite & source = recruit[first + i];
            const Sprite & arrow = turned[i];
            ASSERT_EQ( arrow.width(), 20 ) << icnId;
            ASSERT_EQ( arrow.height(), source.width() ) << icnId;
            // The offsets trade places along with the sides: a source at (3, 7) gives an arrow at
            // (7, 3).
            EXPECT_EQ( arrow.x(), source.y() ) << icnId;
            EXPECT_EQ( arrow.y(), source.x() ) << icnId;
            for ( int32_t y = 0; y < arrow.height(); ++y ) {
                for ( int32_t x = 0; x < arrow.width(); ++x ) {
                    // Pixel (x, y) of the arrow comes from column width - 1 - y and row x of the
                    // source. With a source 10 wide, the arrow's top left pixel is the source's
                    // (9, 0), its top right corner, which is a quarter turn anticlockwise.
                    ASSERT_EQ( colourAt( arrow, x, y ), colourAt( source, source.width() - 1 - y, x ) ) << icnId << " " << x << ", " << y;
                    ASSERT_EQ( transformAt( arrow, x, y ), transformAt( source, source.width() - 1 - y, x ) )
                        << icnId << " " << x << ", " << y;
                }
            }
        }
    }
}

TEST( DerivedSheets, LargeFontLettersAreTwiceTheSizeWithDoubledOffsets )
{
    // Declared before the palette is set and before the data set, so it is destroyed after the
    // data set, when the sheets are no longer in use.
    kit::GamePaletteGuard paletteGuard;
    norvane::setGamePalette( kit::datasetPalette() );

    // Besides two ordinary letters there is an empty one, which has no pixels to scale, and one of
    // a single pixel, the smallest that can be doubled.
    SpriteList letters = { positionPicture( 5, 11, 1, -2 ), kit::samplePicture( 7, 9, 3, -1, 4 ), Sprite(), positionPicture( 1, 1 ) };
    kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::SMALFONT, { positionPicture( 2, 2 ) } ) } );
    // The letters go straight into the store, so they are scaled as given here, without the
    // correction that a font from the data set would get.
    icnSheet( ICN::FONT ) = letters;

    const SpriteList & large = servedSheet( LARGE_FONT );
    ASSERT_EQ( large.size(), letters.size() );
    for ( size_t i = 0; i < letters.size(); ++i ) {
        const Sprite & letter = letters[i];
        EXPECT_EQ( large[i].width(), 2 * letter.width() ) << i;
        EXPECT_EQ( large[i].height(), 2 * letter.height() ) << i;
        EXPECT_EQ( large[i].x(), 2 * letter.x() ) << i;
        EXPECT_EQ( large[i].y(), 2 * letter.y() ) << i;
        // An empty letter stays in the list as an empty sprite, which keeps the index of each
        // later letter unchanged.
        EXPECT_EQ( large[i].empty(), letter.empty() ) << i;
    }
    // A single-colour letter stays that colour at any size.
    EXPECT_EQ( kit::imageLayer( large[3] ), std::vector<uint8_t>( 4, colourAt( letters[3], 0, 0 ) ) );
    // One pixel becomes 2 x 2, so there are four pixels, all opaque.
    EXPECT_EQ( kit::transformLayer( large[3] ), std::vector<uint8_t>( 4, 0 ) );
}

namespace {
    // The meeting dialog's background: four copies of one arrow (the second and the fourth pointing the other way), each
    // over its own background, which shows through the arrow's holes.
    Sprite swapWindow( const Sprite & arrow )
    {
        // The colour depends on the position, so each of the four places has a different
        // background behind its arrow.
        Sprite window = positionPicture( 400, 420 );
        const std::pair<int32_t, int32_t> places[] = { { 295, 270 }, { 295, 291 }, { 295, 363 }, { 295, 384 } };
        for ( size_t i = 0; i < 4; ++i ) {
            // Copies 1 and 3 are flipped left to right. They have to be flipped back before they
            // can be compared with copies 0 and 2.
            const norvane::Image turned = norvane::Flip( arrow, i % 2 == 1, false );
            norvane::Blit( turned, window, places[i].first, places[i].second );
        }
        return window;
    }
} // namespace

TEST( DerivedSheets, SwapArrowsAreWhatTheFourArrowsShare )
{
    // An arrow that covers every pixel but a hole, with pixels (40, 0) and (30, 3) in it.
    Sprite arrow = positionPicture( 45, 20 );
    // Makes row 10 transparent over the full width, so the window's own colours show there once
    // the arrow is drawn.
    for ( int32_t x = 0; x < 45; ++x ) {
        setPixel( arrow, x, 10, 0, 1 );
    }
    const Sprite window = swapWindow( arrow );
    kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::SWAPWIN, { window } ) } );

    Sprite expected = arrow;
    // These two pixels are opaque and equal in all four arrows, so comparing the arrows would keep
    // them. The expected result has them transparent all the same.
    setPixel( expected, 40, 0, 0, 1 );
    setPixel( expected, 30, 3, 0, 1 );
    // The hole's row is as transparent as the arrow's: the backgrounds below it differ.

    const SpriteList & plain = servedSheet( SWAP_ARROWS );
    const SpriteList & mirrored = servedSheet( SWAP_ARROWS_MIRRORED );
    ASSERT_EQ( plain.size(), 2U );
    ASSERT_EQ( mirrored.size(), 2U );
    expectSprite( plain[0], expected, "arrow" );
    // The mirrored sheet is the flip of the finished arrow. The two cleared pixels therefore lie
    // at 44 - 40 = 4 in row 0 and 44 - 30 = 14 in row 3.
    expectSprite( mirrored[0], Sprite( norvane::Flip( expected, true, false ) ), "mirrored arrow" );

    // In both sheets sprite 1 is the pressed state: sprite 0 darkened through transform row 4 and
    // moved one pixel left and one down by its offset.
    for ( const SpriteList * sheet : { &plain, &mirrored } ) {
        const Sprite & pressed = ( *sheet )[1];
        EXPECT_EQ( pressed.x(), -1 );
        EXPECT_EQ( pressed.y(), 1 );
        Sprite darker = ( *sheet )[0];
        norvane::ApplyPalette( darker, uint8_t{ 4 } );
        EXPECT_EQ( kit::imageLayer( pressed ), kit::imageLayer( darker ) );
        EXPECT_EQ( kit::transformLayer( pressed ), kit::transformLayer( darker ) );
    }
}

TEST( DerivedSheets, SwapArrowsFromAMissingBackgroundAreEmptyPictures )
{
    kit::SheetDataSet dataSet( {} );
    const SpriteList & plain = servedSheet( SWAP_ARROWS );
    ASSERT_EQ( plain.size(), 2U );
    ASSERT_EQ( plain[0].width(), 45 );
    // The arrow keeps its full size of 45 x 20 without a background, with all 900 pixels
    // transparent.
    EXPECT_EQ( kit::transformLayer( plain[0] ), std::vector<uint8_t>( 45 * 20, 1 ) );
}

TEST( DerivedSheets, KnightWellHasFiveStripsDarkened )
{
    // Large enough for the strips to fit whole: they reach column 68 and row 25.
    const Sprite well = positionPicture( 80, 40, 7, -3 );
    kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::TWNKWEL2, { well } ) } );

    Sprite expected = well;
    for ( const norvane::Rect & strip : { norvane::Rect{ 28, 21, 39, 1 }, norvane::Rect{ 0, 22, 69, 1 }, norvane::Rect{ 0, 23, 53, 1 },
                                          norvane::Rect{ 0, 24, 54, 1 }, norvane::Rect{ 0, 25, 62, 1 } } ) {
        for ( int32_t x = strip.x; x < strip.x + strip.width; ++x ) {
            // The colour is read from the untouched well and looked up in transform row 8, so each
            // pixel is darkened once.
            setPixel( expected, x, strip.y, norvane::transformTable[8][colourAt( well, x, strip.y )] );
        }
    }
    const SpriteList & built = servedSheet( KNIGHT_CASTLE_WELL );
    ASSERT_EQ( built.size(), 1U );
    expectSprite( built[0], expected, "well" );
}

TEST( DerivedSheets, NecromancerCaptainIsCutIntoTwoOverlappingParts )
{
    const Sprite captain = positionPicture( 80, 70, 10, -20 );
    // The right part borrows a piece of the castle from column 402 and row 123 on, so the castle
    // must reach beyond that.
    SpriteList castle = { positionPicture( 420, 140 ) };
    kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::TWNNCAPT, { captain } ), kit::sheetEntry( ICN::TWNNCSTL, castle ) } );

    const SpriteList & rightSheet = servedSheet( NECROMANCER_CAPTAIN_RIGHT );
    ASSERT_EQ( rightSheet.size(), 1U );
    const Sprite & right = rightSheet[0];
    // The right part starts at column 21 of the captain: 80 - 21 = 59 columns, and its x offset
    // moves from 10 to 31 so that it still lands in the same place.
    ASSERT_EQ( right.width(), 59 );
    ASSERT_EQ( right.height(), 70 );
    EXPECT_EQ( right.x(), 31 );
    EXPECT_EQ( right.y(), -20 );
    for ( int32_t y = 0; y < 70; ++y ) {
        // Eleven rows, 56 to 66, come from castle rows 123 to 133.
        const bool fromCastle = y >= 56 && y < 67;
        // Column 0 from row 47 down is cleared; the castle's piece lands in columns 1 and 2.
        const bool cleared = y >= 47;
        EXPECT_EQ( transformAt( right, 0, y ), cleared ? 1 : 0 ) << y;
        if ( fromCastle ) {
            EXPECT_EQ( colourAt( right, 1, y ), colourAt( castle[0], 402, 123 + y - 56 ) ) << y;
            EXPECT_EQ( colourAt( right, 2, y ), colourAt( castle[0], 403, 123 + y - 56 ) ) << y;
        }
        else {
            // Outside those rows column 1 is still the captain's column 21 + 1 = 22.
            EXPECT_EQ( colourAt( right, 1, y ), colourAt( captain, 22, y ) ) << y;
        }
        EXPECT_EQ( colourAt( right, 58, y ), colourAt( captain, 79, y ) ) << y;
    }
    EXPECT_EQ( colourAt( right, 0, 10 ), colourAt( captain, 21, 10 ) );

    const SpriteList & leftSheet = servedSheet( NECROMANCER_CAPTAIN_LEFT );
    ASSERT_EQ( leftSheet.size(), 1U );
    // The left part has columns 0 to 22 and the right one begins at 21, so both contain columns 21
    // and 22.
    Sprite expectedLeft = norvane::Crop( captain, 0, 0, 23, 70 );
    expectedLeft.setPosition( 10, -20 );
    expectSprite( leftSheet[0], expectedLeft, "left part" );
}

TEST( DerivedSheets, NecromancerCaptainPartsOfAMissingOrNarrowPictureAreEmpty )
{
    kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::TWNNCAPT, { positionPicture( 21, 50 ) } ) } );
    const SpriteList & right = servedSheet( NECROMANCER_CAPTAIN_RIGHT );
    ASSERT_EQ( right.size(), 1U );
    // A picture 21 wide ends at column 20, just before the right part would begin. The sheet still
    // has its one sprite, but without pixels.
    EXPECT_TRUE( right[0].empty() );
    const SpriteList & left = servedSheet( NECROMANCER_CAPTAIN_LEFT );
    ASSERT_EQ( left.size(), 1U );
    // The left part asks for 23 columns and is cut to the 21 that exist.
    EXPECT_EQ( left[0].width(), 21 );
}

TEST( DerivedSheets, ScenarioListIconsAreArtifactsScaledIntoSquares )
{
    {
        // The icons come from sprites 6 and 90, so the sheet needs 91 sprites.
        SpriteList artifacts( 91, kit::transparentSprite( 1, 1 ) );
        artifacts[6] = positionPicture( 15, 15 );
        artifacts[90] = positionPicture( 30, 30 );
        kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::ARTFX, artifacts ) } );

        const SpriteList & icons = servedSheet( SCENARIO_LIST_ICONS );
        ASSERT_EQ( icons.size(), 2U );
        for ( const Sprite & icon : icons ) {
            // A 15 x 15 picture inside a border one pixel wide makes 17. The border is opaque and
            // of colour 0.
            ASSERT_EQ( icon.width(), 17 );
            ASSERT_EQ( icon.height(), 17 );
            EXPECT_EQ( icon.x(), 0 );
            EXPECT_EQ( colourAt( icon, 0, 0 ), 0 );
            EXPECT_EQ( colourAt( icon, 16, 16 ), 0 );
            EXPECT_EQ( transformAt( icon, 16, 16 ), 0 );
        }
        // Equal sizes are copied verbatim; a picture twice as large is sampled.
        EXPECT_EQ( kit::imageLayer( norvane::Crop( icons[0], 1, 1, 15, 15 ) ), kit::imageLayer( artifacts[6] ) );
        // The 30 x 30 picture is brought down to 15 x 15. Its first pixel lands at (1, 1), just
        // inside the border.
        EXPECT_EQ( colourAt( icons[1], 1, 1 ), colourAt( artifacts[90], 0, 0 ) );
    }
    {
        // Without sprite 6 the first icon is a plain square; the second is built all the same.
        SpriteList artifacts( 91, Sprite() );
        artifacts[90] = positionPicture( 15, 15 );
        kit::SheetDataSet dataSet( { kit::sheetEntry( ICN::ARTFX, artifacts ) } );
        const SpriteList & icons = servedSheet( SCENARIO_LIST_ICONS );
        ASSERT_EQ( icons.size(), 2U );
        EXPECT_EQ( kit::imageLayer( icons[0] ), std::vector<uint8_t>( 17 * 17, 0 ) );
        EXPECT_EQ( kit::transformLayer( icons[0] ), std::vector<uint8_t>( 17 * 17, 0 ) );
        EXPECT_EQ( colourAt( icons[1], 1, 1 ), colourAt( artifacts[90], 0, 0 ) );
    }
}

TEST( DerivedSheets, ContainerPicturesAreOneSpriteWhetherOrNotTheContainerHasThem )
{
    const Sprite farm = positionPicture( 6, 4, 2, -3 );
    // Gives the test file roots of its own, into which the container is written before the first
    // sheet is asked for.
    kit::IsolatedRoots roots;
    ASSERT_TRUE( kit::makeDirs( roots.first() + "/files/data" ) );
    norvane::QXWriter writer;
    ASSERT_TRUE( norvane::writeImageToQXD( writer, "knight_castle_left_farm.image", farm ) );
    ASSERT_TRUE( writer.write( roots.first() + "/files/data/resources.qxd" ) );
    // These two sheets do not need the data set at all, so it can be empty.
    kit::SheetDataSet dataSet( {} );

    // The container is searched once per run: whichever the search found, the sheets hold exactly what it serves.
    for ( const auto & [icnId, name] :
          { std::pair<int, std::string>{ KNIGHT_CASTLE_LEFT_FARM, "knight_castle_left_farm.image" },
            std::pair<int, std::string>{ BARBARIAN_CAPTAIN_LEFT, "barbarian_castle_captain_quarter_left_side.image" } } ) {
        const SpriteList & built = servedSheet( icnId );
        ASSERT_EQ( built.size(), 1U ) << name;
        Sprite served;
        // Reads the same name directly. If it is not found, served is expected to match the built
        // sprite as it stands, so the comparison works either way.
        const bool found = norvane::qxd::readImage( name, served );
        expectSprite( built[0], served, name );
        // A picture that was found must be the farm written above. The second name was not
        // written, so it does not get here.
        if ( found ) {
            expectSprite( built[0], farm, name );
        }
    }
    EXPECT_TRUE( icnSheet( BARBARIAN_CAPTAIN_LEFT )[0].empty() );
}

TEST( DerivedSheets, BuildsGiveTheSameSheetsEveryTime )
{
    kit::GamePaletteGuard paletteGuard;
    norvane::setGamePalette( kit::datasetPalette() );

    SpriteList recruit = samplePictures( 4, 12, 18, 5 );
    const std::vector<kit::AggEntry> entries = { kit::sheetEntry( ICN::FONT, samplePictures( 30, 8, 11, 9 ) ),
                                                 kit::sheetEntry( ICN::RECRUIT, recruit ),
                                                 kit::sheetEntry( ICN::SWAPWIN, { swapWindow( positionPicture( 45, 20 ) ) } ) };
    // The last id has no source among the entries, so a sheet built without its source is compared
    // as well.
    const int ids[] = { LARGE_FONT, GRAY_FONT, TURNED_RECRUIT_ARROWS_SECOND, SWAP_ARROWS_MIRRORED, SCENARIO_LIST_ICONS };

    std::vector<SpriteList> first;
    {
        kit::SheetDataSet dataSet( entries );
        for ( const int id : ids ) {
            // Stores a copy, since servedSheet gives a reference into the store and the first data
            // set ends with this block.
            first.push_back( servedSheet( id ) );
        }
    }
    kit::SheetDataSet dataSet( entries );
    for ( size_t i = 0; i < first.size(); ++i ) {
        expectSheet( servedSheet( ids[i] ), first[i], std::to_string( ids[i] ) );
    }
}
