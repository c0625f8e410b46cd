/*
 * Checks the button pictures that the resource store generates, largely pixel by pixel, against
 * synthetic source sheets served for the length of a test. Helpers give the sources colours,
 * outlines and offsets that make copied areas recognisable, and buttonSources gathers them. The
 * generated lists live in the shared store, so the fixtures empty them around every test, and the
 * derived fixture also builds all buttons before the test body runs. Tests call
 * generateButtonSheet directly or request pictures through GetICN, then compare the result with
 * expectations worked out from the same sources.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "icn.h"
#include "icn_generated.h"
#include "image.h"
#include "image_tool.h"
#include "kit_expect.h"
#include "kit_generated_icn.h"
#include "kit_icn.h"
#include "kit_image.h"
#include "pal.h"

namespace {
    using norvane::Sprite;

    // The pictures of 879 take their size and outer pixels from this id, so tests of 879 compare
    // against it.
    constexpr int shortConfirmGood = 891;

    // Every id with the length of its sheet, in an order in which an id's generated sources come first.
    struct ButtonId
    {
        int id;
        // Two means a released picture at index 0 and a pressed one at index 1. The disabled looks
        // 905 to 907 have a single picture.
        size_t count;
    };

    // 891 stands before 879, which is built on it. buildAll walks this list from the front and
    // calls the generator directly, so an id made from another generated id has to come after that
    // one.
    const std::vector<ButtonId> buttonIds = { { 891, 2 }, { 876, 2 }, { 877, 2 }, { 878, 2 }, { 879, 2 }, { 880, 2 }, { 881, 2 },
                                              { 882, 2 }, { 883, 2 }, { 892, 2 }, { 893, 2 }, { 894, 2 }, { 895, 2 }, { 896, 2 },
                                              { 897, 2 }, { 898, 2 }, { 899, 2 }, { 900, 2 }, { 905, 1 }, { 906, 1 }, { 907, 1 },
                                              { 914, 2 }, { 915, 2 }, { 916, 2 }, { 917, 2 } };

    // The colours of the disabled-look pictures: a frame both pictures share, and insides that differ everywhere
    // except for one lone pixel.
    constexpr uint8_t frameColour = 50;
    // Lies outside both inside ranges of framedButton, 100 to 139 and 140 to 179, and differs from
    // the frame colour, so it cannot be mistaken for a neighbouring pixel.
    constexpr uint8_t loneColour = 77;
    // The point is well away from the two-pixel frame, so every pixel around it differs between
    // the released and the pressed picture.
    constexpr int32_t loneX = 10;
    constexpr int32_t loneY = 10;

    // Released insides use colours 100 to 139 and pressed ones 140 to 179, so the two pictures
    // cannot agree there by chance. At column 5, row 4 the released colour is 100 + 9 = 109 and
    // the pressed one 140 + 19 = 159.
    Sprite framedButton( const bool isPressed, const int32_t x, const int32_t y )
    {
        // The loop below replaces every colour of this pattern; it is used for its size and
        // offset.
        Sprite sprite = kit::patternSprite( 70, 25, 0, x, y );
        for ( int32_t row = 0; row < sprite.height(); ++row ) {
            for ( int32_t column = 0; column < sprite.width(); ++column ) {
                // For a picture of 70 by 25 this selects rows 0, 1, 23 and 24 and columns 0, 1, 68
                // and 69. The disabled-look test repeats the same condition, so a change of frame
                // width has to be made in both places.
                const bool isFrame = row < 2 || column < 2 || row >= sprite.height() - 2 || column >= sprite.width() - 2;
                const uint8_t inside = static_cast<uint8_t>( isPressed ? 140 + ( column * 3 + row ) % 40 : 100 + ( column + row ) % 40 );
                norvane::SetPixel( sprite, column, row, isFrame ? frameColour : inside );
            }
        }
        // Set after the loop, which leaves 120 here in the released picture and 140 in the pressed
        // one; overwriting both makes the point identical in the two.
        norvane::SetPixel( sprite, loneX, loneY, loneColour );
        return sprite;
    }

    // Adventure buttons: pixels of the background colour 36, the rim colour 61, another colour, transparent pixels and
    // shadow pixels, in diagonal stripes.
    enum class DialogPixel
    {
        // dialogPixel casts a remainder from 0 to 4 straight to these values, so the number of
        // entries has to match its divisor.
        Background,
        Rim,
        Picture,
        Transparent,
        Shadow
    };

    // Serves both dialogButton, which paints the stripes, and the dialog test, which predicts the
    // result from them, so the two cannot drift apart. Column 0, row 0 gives 0, Background; column
    // 1, row 0 gives 1, Rim; column 0, row 2 gives 4, Shadow. Coordinates must not be negative, or
    // the remainder could fall outside the enum.
    DialogPixel dialogPixel( const int32_t x, const int32_t y )
    {
        return static_cast<DialogPixel>( ( x + 2 * y ) % 5 );
    }

    // A transform value that is also a row of norvane::transformTable: the test reads
    // transformTable[3][36] to learn what this shadow makes of the background colour.
    constexpr uint8_t dialogShadow = 3;

    // pictureColour has to differ from 36 and 61, or the picture stripes would be removed together
    // with the background or the rim. The callers pass a different colour for each sheet and
    // state, so a button made from the wrong source is noticed.
    Sprite dialogButton( const uint8_t pictureColour, const int32_t x, const int32_t y )
    {
        Sprite sprite( 36, 36, x, y );
        // Needed before the loop: the Transparent case writes nothing, so those pixels keep the
        // state that the reset leaves.
        sprite.reset();
        for ( int32_t row = 0; row < sprite.height(); ++row ) {
            for ( int32_t column = 0; column < sprite.width(); ++column ) {
                switch ( dialogPixel( column, row ) ) {
                    case DialogPixel::Background:
                        norvane::SetPixel( sprite, column, row, 36 );
                        break;
                    case DialogPixel::Rim:
                        norvane::SetPixel( sprite, column, row, 61 );
                        break;
                    case DialogPixel::Picture:
                        norvane::SetPixel( sprite, column, row, pictureColour );
                        break;
                    case DialogPixel::Transparent:
                        break;
                    case DialogPixel::Shadow:
                        norvane::SetTransformPixel( sprite, column, row, dialogShadow );
                        break;
                }
            }
        }
        return sprite;
    }

    // The height is fixed at 25, the full height of the crops that the short buttons are made of;
    // the width varies so that released pictures are wider than their crop.
    Sprite sampleButton( const int32_t width, const uint32_t seed )
    {
        Sprite sprite = kit::icnSamplePicture( width, 25, seed );
        // The short buttons are moved to the origin whatever their offsets were.
        sprite.setPosition( 3, -2 );
        return sprite;
    }

    // The seed is derived from the sheet and the index, so repeated calls give the same picture:
    // index 4 of a sheet numbered 20 would use seed 204. Tests therefore do not need to keep the
    // sources themselves.
    kit::SheetSprite pattern( const int sheet, const uint32_t index, const int32_t width, const int32_t height, const int32_t x = 0,
                              const int32_t y = 0 )
    {
        return { sheet, index, kit::patternSprite( width, height, static_cast<uint32_t>( sheet ) * 10 + index, x, y ) };
    }

    // Column 89 of the evil pressed background is transparent, where the troop split button's right edge starts.
    Sprite evilPressedBackground()
    {
        // Uses the seed that pattern() would use for this sheet and index, and the same offset as
        // the released background at index 11.
        Sprite sprite = kit::patternSprite( 100, 25, ICN::SYSTEME * 10 + 12, 5, -3 );
        // Transform value 1 marks a pixel as transparent. The right edge of a split button comes
        // from columns 89 to 95 and lands on 53 to 59, so this column turns up at column 53.
        norvane::FillTransform( sprite, 89, 0, 1, sprite.height(), 1 );
        return sprite;
    }

    // Each picture has to be large enough for the pieces cut from it: a piece of CSPANBTE 1 starts
    // at row 6 and is 14 high, which uses all 20 rows. Many entries have non-zero offsets, because
    // some buttons keep the offset of their base while others are moved to the origin, and zero
    // offsets could not show the difference.
    std::vector<kit::SheetSprite> buttonSources()
    {
        std::vector<kit::SheetSprite> sources = {
            pattern( ICN::TEXTBAR, 0, 50, 25 ),
            pattern( ICN::TEXTBAR, 1, 50, 25 ),
            pattern( ICN::TEXTBAR, 4, 50, 25, 2, -1 ),
            pattern( ICN::TEXTBAR, 5, 50, 25, 2, -1 ),
            pattern( ICN::SYSTEM, 11, 100, 25, 5, -3 ),
            pattern( ICN::SYSTEM, 12, 100, 25, -4, 2 ),
            pattern( ICN::SYSTEME, 11, 100, 25, 5, -3 ),
            { ICN::SYSTEME, 12, evilPressedBackground() },
            pattern( ICN::ADVBTNS, 8, 36, 36 ),
            pattern( ICN::ADVBTNS, 9, 36, 36 ),
            pattern( ICN::WELLXTRA, 0, 70, 25 ),
            pattern( ICN::WELLXTRA, 1, 70, 25 ),
            pattern( ICN::BTNDCCFG, 4, 110, 40 ),
            pattern( ICN::BTNDCCFG, 5, 110, 40 ),
            pattern( ICN::BTNNEWGM, 0, 40, 30 ),
            pattern( ICN::BTNNEWGM, 1, 40, 30 ),
            pattern( ICN::BTNNEWGM, 6, 120, 45, 1, 1 ),
            pattern( ICN::BTNNEWGM, 7, 120, 45, 1, 1 ),
            pattern( ICN::BTNCMPGN, 0, 70, 45 ),
            pattern( ICN::BTNCMPGN, 1, 70, 45 ),
            pattern( ICN::BTNHOTST, 0, 90, 35 ),
            pattern( ICN::BTNHOTST, 1, 90, 35 ),
            pattern( ICN::TRADPOST, 17, 90, 25, 1, 2 ),
            pattern( ICN::TRADPOST, 18, 90, 25, 1, 2 ),
            pattern( ICN::TRADPOSE, 17, 90, 25, 1, 2 ),
            pattern( ICN::TRADPOSE, 18, 90, 25, 1, 2 ),
            pattern( ICN::CSPANBTE, 0, 66, 20 ),
            pattern( ICN::CSPANBTE, 1, 66, 20 ),
            pattern( ICN::LGNDXTRE, 4, 45, 21 ),
            pattern( ICN::LGNDXTRE, 5, 45, 21 ),
            { ICN::HSBTNS, 0, framedButton( false, 4, 5 ) },
            { ICN::HSBTNS, 1, framedButton( true, 4, 5 ) },
            { ICN::BTNNEWGM, 2, framedButton( false, -1, 0 ) },
            { ICN::BTNNEWGM, 3, framedButton( true, -1, 0 ) },
            { ICN::RECRUIT, 4, framedButton( false, 0, 0 ) },
            { ICN::RECRUIT, 5, framedButton( true, 0, 0 ) },
            { ICN::ADVBTNS, 0, dialogButton( 150, 1, 1 ) },
            { ICN::ADVBTNS, 1, dialogButton( 151, 1, 1 ) },
            { ICN::ADVBTNS, 4, dialogButton( 152, 0, 2 ) },
            { ICN::ADVBTNS, 5, dialogButton( 153, 0, 2 ) },
            { ICN::ADVEBTNS, 0, dialogButton( 160, 1, 1 ) },
            { ICN::ADVEBTNS, 1, dialogButton( 161, 1, 1 ) },
            { ICN::ADVEBTNS, 4, dialogButton( 162, 0, 2 ) },
            { ICN::ADVEBTNS, 5, dialogButton( 163, 0, 2 ) },
        };
        for ( const int sheet : { ICN::CPANEL, ICN::CPANELE } ) {
            for ( const uint32_t index : { 0, 1, 6, 7 } ) {
                sources.push_back( pattern( sheet, index, 80, 45 ) );
            }
        }
        for ( const int sheet : { ICN::APANEL, ICN::APANELE } ) {
            for ( const uint32_t index : { 4, 5 } ) {
                sources.push_back( pattern( sheet, index, 65, 40 ) );
            }
        }
        // The released short buttons are wider than their crops; the evil summary button's pressed picture is narrower
        // than its crop.
        for ( const int sheet : { ICN::CAMPXTRG, ICN::CAMPXTRE } ) {
            // Same scheme as in pattern(), so all six pictures of a sheet get their own seed.
            const uint32_t seed = static_cast<uint32_t>( sheet ) * 10;
            sources.push_back( { sheet, 2, sampleButton( 120, seed + 2 ) } );
            // 108 is exactly the crop width of button 893, so that button takes over the pressed
            // outline. At 100 the picture is 8 columns short of the 108 wide crop of button 896,
            // which brings in the case of unequal sizes.
            sources.push_back( { sheet, 3, sampleButton( sheet == ICN::CAMPXTRG ? 108 : 100, seed + 3 ) } );
            sources.push_back( { sheet, 4, sampleButton( 120, seed + 4 ) } );
            sources.push_back( { sheet, 5, sampleButton( 96, seed + 5 ) } );
            sources.push_back( { sheet, 6, sampleButton( 120, seed + 6 ) } );
            sources.push_back( { sheet, 7, sampleButton( 96, seed + 7 ) } );
        }
        return sources;
    }

    // One entry per source picture, so a sheet appears as often as it has pictures, four times for
    // TEXTBAR. It names the sheets for the test that serves no pictures at all.
    std::vector<int> sourceSheets()
    {
        std::vector<int> sheets;
        for ( const kit::SheetSprite & source : buttonSources() ) {
            sheets.push_back( source.sheet );
        }
        return sheets;
    }

    // Goes through the store, so a generated sheet that is still empty gets built, together with
    // the generated sheets it depends on. The result is a reference: a test that later clears or
    // rebuilds the sheet has to copy the picture first.
    const Sprite & sprite( const int id, const uint32_t index )
    {
        return norvane::AGG::GetICN( id, index );
    }

    using kit::colourAt;
    using kit::transformAt;

    // The generated ids' lists are emptied before and after, so that every test builds them from its own sources.
    class GeneratedButtons : public testing::Test
    {
    protected:
        // Runs before any member of a derived fixture is created, so pictures left by an earlier
        // test cannot be taken for results of this one.
        GeneratedButtons() { clearButtons(); }

        // In the derived fixture this runs after _sources has been destroyed. Emptying the lists
        // then keeps buttons made from test pictures from reaching later tests in the same
        // process.
        ~GeneratedButtons() override { clearButtons(); }

        // icnSheet returns a reference to the live list, so clear() empties the store itself.
        // Source sheets are not touched here.
        static void clearButtons()
        {
            for ( const ButtonId & button : buttonIds ) {
                norvane::AGG::icnSheet( button.id ).clear();
            }
        }

        // A separate void function, because ASSERT_TRUE returns from the function it stands in and
        // cannot be used in a constructor. It stops at the first id that fails.
        static void buildAll()
        {
            for ( const ButtonId & button : buttonIds ) {
                ASSERT_TRUE( norvane::AGG::generateButtonSheet( button.id ) ) << button.id;
            }
        }
    };

    // Suits tests that inspect finished pictures. Tests that control when or from what the buttons
    // are built use the base fixture.
    class GeneratedButtonsFromSources : public GeneratedButtons
    {
    protected:
        // The order matters: the base constructor empties the lists, then _sources is initialised,
        // and then this body builds. Members are initialised before the constructor body, so the
        // sources are in place although _sources is declared further down.
        GeneratedButtonsFromSources() { buildAll(); }

        kit::ServedSheets _sources{ buttonSources() };
    };
} // namespace

// Calls the generator directly and checks the return value along with the lists: true for its own
// ids, false for others.
TEST_F( GeneratedButtons, OnlyTheirOwnIdsAreBuiltAndEachGetsItsLength )
{
    const kit::ServedSheets sources( buttonSources() );
    for ( const ButtonId & button : buttonIds ) {
        EXPECT_TRUE( norvane::AGG::generateButtonSheet( button.id ) ) << button.id;
        EXPECT_EQ( norvane::AGG::icnSheet( button.id ).size(), button.count ) << button.id;
    }

    // Any other id, generated or not, is left exactly as it was.
    const Sprite marker = kit::patternSprite( 3, 2, 9, 1, 1 );
    // Besides far-off values, these ids sit in or next to the gaps of the generated ranges: 875
    // just before 876, 884 and 890 between 883 and 891, 901 to 904 between 900 and 905, and 908
    // and 913 between 907 and 914.
    for ( const int id : { 0, 100, 872, 873, 875, 884, 890, 901, 902, 903, 904, 908, 913 } ) {
        std::vector<Sprite> & list = norvane::AGG::icnSheet( id );
        const std::vector<Sprite> before = list;
        // The marker makes the list non-empty even when nothing was loaded, so clearing, refilling
        // or appending would all show up in the checks below.
        list.push_back( marker );
        EXPECT_FALSE( norvane::AGG::generateButtonSheet( id ) ) << id;
        ASSERT_EQ( list.size(), before.size() + 1 ) << id;
        EXPECT_TRUE( kit::sameSprite( list.back(), marker ) ) << id;
        // The list belongs to the shared store, so the marker has to be taken out again.
        list.pop_back();
    }
    // Ids below zero, just past the last button and far beyond it. The return value alone is
    // checked; icnSheet is not asked for these.
    for ( const int id : { -1, 918, 100000 } ) {
        EXPECT_FALSE( norvane::AGG::generateButtonSheet( id ) ) << id;
    }
}

// With no source pictures a build still has to succeed and give each id its full number of
// pictures, so callers can index a pressed state even when the data is absent.
TEST_F( GeneratedButtons, MissingSourcesGiveButtonsThatDrawNothing )
{
    const kit::ServedSheets sources( {}, sourceSheets() );
    buildAll();
    for ( const ButtonId & button : buttonIds ) {
        const std::vector<Sprite> & list = norvane::AGG::icnSheet( button.id );
        ASSERT_EQ( list.size(), button.count ) << button.id;
        for ( const Sprite & picture : list ) {
            EXPECT_TRUE( kit::drawsNothing( picture ) ) << button.id;
        }
    }
    // The troop split buttons keep their size on an empty background.
    for ( const int id : { 897, 898, 899, 900 } ) {
        EXPECT_EQ( sprite( id, 0 ).width(), 60 ) << id;
        EXPECT_EQ( sprite( id, 1 ).height(), 25 ) << id;
    }
}

// Unlike the direct generator calls elsewhere, this relies on the store to notice that 879 needs
// 891 and to build that first.
TEST_F( GeneratedButtons, RequestsThroughTheStoreBuildTheirSourcesFirst )
{
    const kit::ServedSheets sources( buttonSources() );

    // The game information button is the short confirm button with another caption.
    ASSERT_TRUE( norvane::AGG::icnSheet( shortConfirmGood ).empty() );
    const Sprite & info = sprite( 879, 0 );
    ASSERT_EQ( norvane::AGG::icnSheet( shortConfirmGood ).size(), 2u );
    // 96 is the width of the crop behind 891, which equals the width of its pressed source,
    // CAMPXTRG 5.
    EXPECT_EQ( info.width(), 96 );
    EXPECT_EQ( info.width(), sprite( shortConfirmGood, 0 ).width() );
}

// Compares three builds of 905: one from the buttons as served, one requested through the store,
// and one made directly from what that request left behind. The last two have to agree and the
// first has to differ, which shows that the request corrects HSBTNS before using it.
TEST_F( GeneratedButtons, TheHeroScreenDisabledLookUsesTheCorrectedButtons )
{
    // Four hero screen buttons: enough for their correction to apply.
    std::vector<kit::SheetSprite> heroButtons;
    for ( uint32_t index = 0; index < 4; ++index ) {
        heroButtons.push_back( { ICN::HSBTNS, index, kit::icnSamplePicture( 36, 124, 40 + index ) } );
    }
    const kit::ServedSheets sources( heroButtons );

    // Built as the data set holds the buttons.
    ASSERT_TRUE( norvane::AGG::generateButtonSheet( 905 ) );
    // A copy, because the sheet is emptied a few lines further down.
    const Sprite uncorrected = sprite( 905, 0 );

    // Requested before the hero screen buttons were ever loaded.
    norvane::AGG::icnSheet( ICN::HSBTNS ).clear();
    // Both lists have to be empty: otherwise the request could be answered from the uncorrected
    // pictures already in the store.
    norvane::AGG::icnSheet( 905 ).clear();
    const Sprite requested = sprite( 905, 0 );
    // All four buttons are present, so the request for 905 loaded its source sheet by itself.
    EXPECT_EQ( norvane::AGG::icnSheet( ICN::HSBTNS ).size(), 4u );

    // Built again from the corrected buttons now in the store.
    ASSERT_TRUE( norvane::AGG::generateButtonSheet( 905 ) );
    EXPECT_TRUE( kit::sameSprite( requested, sprite( 905, 0 ) ) );
    EXPECT_FALSE( kit::sameSprite( requested, uncorrected ) );
}

TEST_F( GeneratedButtonsFromSources, RepeatedBuildsAreIdentical )
{
    for ( const ButtonId & button : buttonIds ) {
        // A copy is essential: icnSheet returns the live list, and a reference would compare the
        // rebuilt list with itself. The size check then also catches a build that appends to the
        // old pictures.
        const std::vector<Sprite> first = norvane::AGG::icnSheet( button.id );
        ASSERT_TRUE( norvane::AGG::generateButtonSheet( button.id ) );
        const std::vector<Sprite> & second = norvane::AGG::icnSheet( button.id );
        ASSERT_EQ( first.size(), second.size() ) << button.id;
        for ( size_t i = 0; i < first.size(); ++i ) {
            EXPECT_TRUE( kit::sameSprite( first[i], second[i] ) ) << button.id << " sprite " << i;
            // Two empty pictures could count as equal, so each one must also have content.
            EXPECT_FALSE( first[i].empty() ) << button.id << " sprite " << i;
        }
    }
}

// The colours come from a crop of the released source and the outline, where sizes match, from the
// pressed source. The two layers are therefore compared separately.
TEST_F( GeneratedButtonsFromSources, ShortButtonsAreCutToThePressedOutlineAtTheOrigin )
{
    struct Case
    {
        int id;
        int sheet;
        // Index of the released source; its pressed partner is the next index, so 4 goes with 5.
        uint32_t released;
        int32_t cropX;
        int32_t width;
    };
    const Case cases[] = {
        { 891, ICN::CAMPXTRG, 4, 6, 96 }, { 892, ICN::CAMPXTRG, 6, 6, 96 }, { 893, ICN::CAMPXTRG, 2, 6, 108 },
        { 894, ICN::CAMPXTRE, 4, 4, 96 }, { 895, ICN::CAMPXTRE, 6, 4, 96 }, { 896, ICN::CAMPXTRE, 2, 4, 108 },
    };
    for ( const Case & c : cases ) {
        const Sprite & releasedSource = sprite( c.sheet, c.released );
        const Sprite & pressedSource = sprite( c.sheet, c.released + 1 );
        const Sprite & released = sprite( c.id, 0 );
        const Sprite & pressed = sprite( c.id, 1 );

        ASSERT_EQ( released.width(), c.width ) << c.id;
        ASSERT_EQ( released.height(), 25 ) << c.id;
        EXPECT_EQ( released.x(), 0 ) << c.id;
        EXPECT_EQ( released.y(), 0 ) << c.id;
        // The source is 120 wide, so every crop fits: 6 + 108 = 114 in the widest good case and 4
        // + 108 = 112 in the evil one.
        const Sprite crop = norvane::Crop( releasedSource, c.cropX, 0, c.width, 25 );
        EXPECT_EQ( kit::imageLayer( released ), kit::imageLayer( crop ) ) << c.id;

        // The sources sit at offset 3, -2, so this comparison fails if the pressed picture keeps
        // its own position.
        EXPECT_TRUE( kit::sameSprite( pressed, Sprite( pressedSource, 0, 0 ) ) ) << c.id;

        // A pressed picture of another size leaves the crop its own outline.
        const bool sameSize = pressedSource.width() == c.width && pressedSource.height() == 25;
        EXPECT_EQ( kit::transformLayer( released ), kit::transformLayer( sameSize ? pressedSource : crop ) ) << c.id;
        // Pins the test data: 896, with 100 columns against 108, is the single case of unequal
        // sizes. If the source widths change, this line tells that one of the two branches is no
        // longer covered.
        EXPECT_EQ( sameSize, c.id != 896 ) << c.id;
        // If both outlines were equal, the check above could not tell which one had been used.
        EXPECT_NE( kit::transformLayer( pressedSource ), kit::transformLayer( crop ) ) << c.id;
    }
}

// The wide backgrounds have different non-zero offsets, such as 5, -3 and -4, 2, yet the cut has
// to use plain picture coordinates and leave the result at the origin.
TEST_F( GeneratedButtonsFromSources, SplitButtonsAreCutFromTheWideButtonWhateverItsOffset )
{
    struct Case
    {
        int id;
        int system;
    };
    for ( const Case & c : { Case{ 897, ICN::SYSTEM }, Case{ 898, ICN::SYSTEM }, Case{ 899, ICN::SYSTEME }, Case{ 900, ICN::SYSTEME } } ) {
        for ( const uint32_t state : { 0u, 1u } ) {
            const Sprite & picture = sprite( c.id, state );
            ASSERT_EQ( picture.width(), 60 ) << c.id;
            ASSERT_EQ( picture.height(), 25 ) << c.id;
            EXPECT_EQ( picture.x(), 0 ) << c.id;
            EXPECT_EQ( picture.y(), 0 ) << c.id;

            // The corners lie outside every caption piece: the left part and the right edge of the wide button.
            const Sprite & background = sprite( c.system, 11 + state );
            EXPECT_EQ( colourAt( picture, 0, 24 ), colourAt( background, 0, 24 ) ) << c.id;
            EXPECT_EQ( colourAt( picture, 52, 0 ), colourAt( background, 52, 0 ) ) << c.id;
            // The right edge skips 36 columns of the background: 95 - 36 = 59, the last column of
            // the button. Columns 0 to 52 are taken without a shift, as the check at column 52
            // shows.
            EXPECT_EQ( colourAt( picture, 59, 24 ), colourAt( background, 95, 24 ) ) << c.id;
        }
    }

    // The released picture covers the pressed background, also where that one is transparent.
    EXPECT_EQ( transformAt( sprite( 899, 1 ), 53, 0 ), 1 );
    EXPECT_EQ( transformAt( sprite( 899, 0 ), 53, 0 ), 0 );
    EXPECT_EQ( colourAt( sprite( 899, 0 ), 53, 0 ), colourAt( sprite( ICN::SYSTEME, 11 ), 89, 0 ) );
}

// Joins are single pixels set to colour 21 after the caption pieces are laid. Recolouring must
// change the colour and leave the transform value as it was.
TEST_F( GeneratedButtonsFromSources, PressedEvilSplitCaptionsRecolourTheirJoinsOnly )
{
    struct Case
    {
        int id;
        std::vector<norvane::Point> joins;
    };
    // The joins at column 22 lie on the last column of the first caption piece, which covers
    // columns 4 to 22; those at column 4 lie on its first.
    const Case cases[] = { { 899, { { 53, 5 }, { 22, 10 }, { 4, 16 } } }, { 900, { { 22, 10 }, { 4, 16 }, { 22, 19 } } } };
    for ( const Case & c : cases ) {
        const Sprite & pressed = sprite( c.id, 1 );
        for ( const norvane::Point & join : c.joins ) {
            EXPECT_EQ( colourAt( pressed, join.x, join.y ), 21 ) << c.id << " " << join.x << ", " << join.y;
        }
    }
    // (53, 5) lies on the transparent column of the pressed background: it stays transparent.
    EXPECT_EQ( transformAt( sprite( 899, 1 ), 53, 5 ), 1 );
    EXPECT_EQ( transformAt( sprite( 899, 1 ), 22, 10 ), 0 );
    // The second evil button has no join there.
    EXPECT_NE( colourAt( sprite( 900, 1 ), 53, 5 ), 21 );
}

// Checks the four corners of each copied rectangle instead of its whole area: a wrong source
// position, size or target shifts at least one corner onto another pixel.
TEST_F( GeneratedButtonsFromSources, CaptionPiecesLandWhereTheyBelong )
{
    // One row per piece, in the order the pieces are laid down; the base picture lies below them all.
    struct Piece
    {
        int id;
        uint32_t state;
        int sheet;
        uint32_t index;
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
        int32_t toX;
        int32_t toY;
    };
    // Rows of one id and state must stay in drawing order, since coverage is judged by position in
    // this table. For 876, the first piece fills rows 1 to 14 and the second rows 0 to 13, so just
    // row 14 of the first can be compared. The icon on 877 is not listed: it covers columns 18 to
    // 31 and rows 0 to 13 and misses all corners of the piece below it.
    const std::vector<Piece> pieces = {
        { 876, 0, ICN::SYSTEM, 11, 3, 8, 43, 14, 3, 1 },      { 876, 0, ICN::TEXTBAR, 0, 3, 10, 43, 14, 3, 0 },
        { 876, 1, ICN::SYSTEM, 12, 3, 8, 43, 14, 3, 1 },      { 876, 1, ICN::TEXTBAR, 1, 3, 10, 43, 14, 3, 0 },
        { 877, 0, ICN::SYSTEM, 11, 3, 8, 43, 14, 3, 1 },      { 877, 1, ICN::SYSTEM, 12, 3, 8, 43, 14, 3, 1 },
        { 878, 0, ICN::SYSTEM, 11, 10, 6, 52, 14, 6, 2 },     { 878, 0, ICN::RECRUIT, 4, 12, 6, 50, 12, 7, 3 },
        { 878, 1, ICN::SYSTEM, 12, 10, 6, 52, 14, 6, 2 },     { 878, 1, ICN::RECRUIT, 5, 12, 6, 50, 12, 7, 3 },
        { 879, 0, ICN::BTNDCCFG, 4, 31, 20, 77, 16, 10, 4 },  { 879, 1, ICN::BTNDCCFG, 5, 30, 20, 77, 16, 9, 4 },
        { 880, 0, ICN::BTNCMPGN, 0, 41, 28, 28, 14, 30, 13 }, { 880, 0, ICN::BTNNEWGM, 0, 25, 13, 13, 14, 57, 13 },
        { 880, 0, ICN::BTNNEWGM, 0, 25, 13, 13, 14, 70, 13 }, { 880, 0, ICN::BTNNEWGM, 6, 97, 21, 13, 14, 83, 13 },
        { 880, 0, ICN::BTNNEWGM, 6, 86, 21, 13, 14, 96, 13 }, { 880, 0, ICN::BTNDCCFG, 4, 44, 21, 31, 14, 40, 28 },
        { 880, 0, ICN::BTNHOTST, 0, 47, 21, 12, 13, 71, 28 }, { 880, 0, ICN::BTNHOTST, 0, 72, 21, 13, 13, 84, 28 },
        { 880, 1, ICN::BTNCMPGN, 1, 40, 28, 28, 14, 29, 13 }, { 880, 1, ICN::BTNNEWGM, 1, 24, 13, 13, 14, 56, 13 },
        { 880, 1, ICN::BTNNEWGM, 1, 24, 13, 13, 14, 69, 13 }, { 880, 1, ICN::BTNNEWGM, 7, 96, 21, 13, 14, 82, 13 },
        { 880, 1, ICN::BTNNEWGM, 7, 85, 21, 13, 14, 95, 13 }, { 880, 1, ICN::BTNDCCFG, 5, 43, 21, 31, 14, 39, 28 },
        { 880, 1, ICN::BTNHOTST, 1, 46, 21, 12, 13, 70, 28 }, { 880, 1, ICN::BTNHOTST, 1, 71, 21, 13, 13, 83, 28 },
        { 881, 0, ICN::SYSTEM, 11, 10, 6, 72, 15, 6, 4 },     { 881, 0, ICN::CPANEL, 0, 18, 27, 15, 15, 20, 4 },
        { 881, 0, ICN::APANEL, 4, 22, 20, 9, 15, 36, 4 },     { 881, 0, ICN::APANEL, 4, 48, 20, 13, 15, 46, 4 },
        { 881, 0, ICN::CPANEL, 6, 59, 21, 14, 14, 60, 5 },    { 881, 1, ICN::SYSTEM, 12, 10, 6, 72, 15, 6, 4 },
        { 881, 1, ICN::CPANEL, 1, 17, 27, 15, 15, 19, 4 },    { 881, 1, ICN::APANEL, 5, 21, 20, 9, 15, 35, 4 },
        { 881, 1, ICN::APANEL, 5, 47, 20, 13, 15, 45, 4 },    { 881, 1, ICN::CPANEL, 7, 58, 21, 14, 14, 59, 5 },
        { 882, 0, ICN::SYSTEME, 11, 10, 6, 72, 15, 6, 4 },    { 882, 0, ICN::CPANELE, 0, 18, 27, 15, 15, 20, 4 },
        { 882, 0, ICN::APANELE, 4, 22, 20, 9, 15, 36, 4 },    { 882, 0, ICN::APANELE, 4, 48, 20, 13, 15, 46, 4 },
        { 882, 0, ICN::CPANELE, 6, 59, 21, 14, 14, 60, 5 },   { 882, 1, ICN::SYSTEME, 12, 10, 6, 72, 15, 6, 4 },
        { 882, 1, ICN::CPANELE, 1, 17, 27, 15, 15, 19, 4 },   { 882, 1, ICN::APANELE, 5, 21, 20, 9, 15, 35, 4 },
        { 882, 1, ICN::APANELE, 5, 47, 20, 13, 15, 45, 4 },   { 882, 1, ICN::CPANELE, 7, 58, 21, 14, 14, 59, 5 },
        { 883, 0, ICN::SYSTEM, 11, 10, 6, 31, 15, 30, 5 },    { 883, 0, ICN::APANEL, 4, 23, 22, 8, 14, 33, 6 },
        { 883, 0, ICN::APANEL, 4, 31, 22, 17, 14, 44, 6 },    { 883, 1, ICN::SYSTEM, 12, 10, 7, 31, 15, 28, 6 },
        { 883, 1, ICN::APANEL, 5, 22, 23, 8, 14, 32, 7 },     { 883, 1, ICN::APANEL, 5, 30, 23, 17, 14, 43, 7 },
        { 897, 0, ICN::RECRUIT, 4, 9, 2, 52, 19, 4, 2 },      { 897, 1, ICN::RECRUIT, 5, 9, 2, 53, 19, 3, 2 },
        { 898, 0, ICN::RECRUIT, 4, 9, 2, 21, 19, 4, 2 },      { 898, 0, ICN::APANEL, 4, 23, 21, 8, 14, 28, 5 },
        { 898, 0, ICN::APANEL, 4, 31, 21, 17, 14, 39, 5 },    { 898, 1, ICN::RECRUIT, 5, 9, 3, 19, 17, 3, 3 },
        { 898, 1, ICN::APANEL, 5, 21, 22, 8, 14, 25, 6 },     { 898, 1, ICN::APANEL, 5, 30, 21, 17, 15, 37, 5 },
        { 899, 0, ICN::CPANELE, 0, 46, 28, 19, 14, 6, 5 },    { 899, 0, ICN::CSPANBTE, 0, 49, 5, 13, 14, 25, 5 },
        { 899, 0, ICN::CSPANBTE, 0, 62, 10, 2, 9, 38, 10 },   { 899, 0, ICN::LGNDXTRE, 4, 28, 5, 15, 14, 41, 5 },
        { 899, 1, ICN::CPANELE, 1, 45, 29, 19, 14, 4, 6 },    { 899, 1, ICN::CSPANBTE, 1, 49, 6, 12, 14, 23, 6 },
        { 899, 1, ICN::CSPANBTE, 1, 61, 11, 3, 9, 35, 11 },   { 899, 1, ICN::LGNDXTRE, 5, 26, 4, 15, 16, 38, 4 },
        { 900, 0, ICN::CPANELE, 0, 46, 28, 19, 14, 6, 5 },    { 900, 0, ICN::APANELE, 4, 23, 21, 8, 14, 28, 5 },
        { 900, 0, ICN::APANELE, 4, 31, 21, 17, 14, 39, 5 },   { 900, 1, ICN::CPANELE, 1, 45, 29, 19, 14, 4, 6 },
        { 900, 1, ICN::APANELE, 5, 21, 22, 8, 14, 25, 6 },    { 900, 1, ICN::APANELE, 5, 30, 21, 17, 15, 37, 5 },
    };
    // Pixels recoloured after the pieces.
    const std::vector<Piece> joins = { { 899, 1, 0, 0, 0, 0, 0, 0, 53, 5 }, { 899, 1, 0, 0, 0, 0, 0, 0, 22, 10 },
                                       { 899, 1, 0, 0, 0, 0, 0, 0, 4, 16 }, { 900, 1, 0, 0, 0, 0, 0, 0, 22, 10 },
                                       { 900, 1, 0, 0, 0, 0, 0, 0, 4, 16 }, { 900, 1, 0, 0, 0, 0, 0, 0, 22, 19 } };

    // Tells whether something drawn after row "after" hides a pixel of the same button. Right and
    // lower bounds are exclusive, so a piece at column 3 with width 43 covers columns 3 to 45.
    // Joins are applied after all pieces, so they hide a pixel whichever row is being checked.
    const auto coveredLater = [&]( const size_t after, const int id, const uint32_t state, const int32_t x, const int32_t y ) {
        for ( size_t k = after + 1; k < pieces.size(); ++k ) {
            const Piece & later = pieces[k];
            if ( later.id == id && later.state == state && x >= later.toX && x < later.toX + later.width && y >= later.toY &&
                 y < later.toY + later.height ) {
                return true;
            }
        }
        for ( const Piece & join : joins ) {
            if ( join.id == id && join.state == state && join.toX == x && join.toY == y ) {
                return true;
            }
        }
        return false;
    };

    // Every source is opaque, so each corner of a piece that no later piece covers shows the source's pixel.
    for ( size_t k = 0; k < pieces.size(); ++k ) {
        const Piece & piece = pieces[k];
        const Sprite & source = sprite( piece.sheet, piece.index );
        const Sprite & target = sprite( piece.id, piece.state );
        // Guards the table itself: a rectangle reaching past its source would make the colour
        // lookup below read outside the picture.
        ASSERT_LE( piece.x + piece.width, source.width() ) << "source of row " << k;
        ASSERT_LE( piece.y + piece.height, source.height() ) << "source of row " << k;
        for ( const norvane::Point & corner :
              { norvane::Point{ 0, 0 }, norvane::Point{ piece.width - 1, 0 }, norvane::Point{ 0, piece.height - 1 },
                norvane::Point{ piece.width - 1, piece.height - 1 } } ) {
            const int32_t x = piece.toX + corner.x;
            const int32_t y = piece.toY + corner.y;
            // Such a corner has nothing left to compare: it is outside the button or shows a later
            // piece or a join.
            if ( x >= target.width() || y >= target.height() || coveredLater( k, piece.id, piece.state, x, y ) ) {
                continue;
            }
            EXPECT_EQ( transformAt( target, x, y ), 0 ) << "row " << k << " at " << x << ", " << y;
            EXPECT_EQ( colourAt( target, x, y ), colourAt( source, piece.x + corner.x, piece.y + corner.y ) )
                << "row " << k << " at " << x << ", " << y;
        }
    }
}

// Counterpart to the short and split buttons, which are moved to the origin: these take both size
// and offset from their base picture.
TEST_F( GeneratedButtonsFromSources, BaseButtonsKeepTheirOffsets )
{
    struct Case
    {
        int id;
        int sheet;
        uint32_t index;
    };
    const Case cases[] = { { 876, ICN::TEXTBAR, 4 },   { 877, ICN::TEXTBAR, 4 },   { 878, ICN::WELLXTRA, 0 }, { 880, ICN::BTNNEWGM, 6 },
                           { 881, ICN::TRADPOST, 17 }, { 882, ICN::TRADPOSE, 17 }, { 883, ICN::RECRUIT, 4 } };
    for ( const Case & c : cases ) {
        for ( const uint32_t state : { 0u, 1u } ) {
            const Sprite & base = sprite( c.sheet, c.index + state );
            const Sprite & button = sprite( c.id, state );
            EXPECT_EQ( button.width(), base.width() ) << c.id;
            EXPECT_EQ( button.height(), base.height() ) << c.id;
            EXPECT_EQ( button.x(), base.x() ) << c.id;
            EXPECT_EQ( button.y(), base.y() ) << c.id;
        }
    }
    // The game information button is the short confirm button with another caption.
    for ( const uint32_t state : { 0u, 1u } ) {
        EXPECT_EQ( sprite( 879, state ).width(), sprite( shortConfirmGood, state ).width() );
        EXPECT_EQ( sprite( 879, state ).x(), 0 );
        // The new caption covers columns 9 to 86 and rows 4 to 19 over both states, so the first
        // pixel and the last one at 95, 24 still belong to the short confirm button.
        EXPECT_EQ( colourAt( sprite( 879, state ), 0, 0 ), colourAt( sprite( shortConfirmGood, state ), 0, 0 ) );
        EXPECT_EQ( transformAt( sprite( 879, state ), 95, 24 ), transformAt( sprite( shortConfirmGood, state ), 95, 24 ) );
    }
}

// The old caption is hidden by one flat rectangle, 83 by 23 from column 28, row 18, before the
// letters are drawn. What the letters leave free must therefore have a single colour and be
// opaque.
TEST_F( GeneratedButtonsFromSources, BattleOnlyButtonPaintsItsOldCaptionFlat )
{
    // The areas the eight letter pieces are drawn to (the same for both states, moved one pixel left when pressed).
    const norvane::Rect letters[] = { { 30, 13, 28, 14 }, { 57, 13, 13, 14 }, { 70, 13, 13, 14 }, { 83, 13, 13, 14 },
                                      { 96, 13, 13, 14 }, { 40, 28, 31, 14 }, { 71, 28, 12, 13 }, { 84, 28, 13, 13 } };
    // Indexed by state: the first colour is for the released button and the second for the pressed
    // one.
    const uint8_t flat[] = { norvane::GetColorId( 216, 184, 152 ), norvane::GetColorId( 184, 136, 96 ) };

    for ( const uint32_t state : { 0u, 1u } ) {
        const Sprite & button = sprite( 880, state );
        // State 0 or 1 doubles as the shift in pixels, because the pressed caption sits one column
        // further left.
        const int32_t shift = static_cast<int32_t>( state );
        size_t flatPixels = 0;
        for ( int32_t y = 18; y < 18 + 23; ++y ) {
            for ( int32_t x = 28; x < 28 + 83; ++x ) {
                bool underLetter = false;
                for ( const norvane::Rect & letter : letters ) {
                    underLetter = underLetter || ( x >= letter.x - shift && x < letter.x - shift + letter.width && y >= letter.y &&
                                                   y < letter.y + letter.height );
                }
                if ( underLetter ) {
                    continue;
                }
                ++flatPixels;
                ASSERT_EQ( colourAt( button, x, y ), flat[state] ) << state << " at " << x << ", " << y;
                ASSERT_EQ( transformAt( button, x, y ), 0 ) << state << " at " << x << ", " << y;
            }
        }
        // Keeps the loop from passing with next to nothing compared. The area has 83 * 23 = 1909
        // pixels; the upper letters cover 79 * 9 = 711 and the lower ones 56 * 13 = 728, which
        // leaves 470 in either state.
        EXPECT_GT( flatPixels, 400u );
        // Outside the painted area the new-game button is untouched.
        EXPECT_EQ( colourAt( button, 27, 40 ), colourAt( sprite( ICN::BTNNEWGM, 6 + state ), 27, 40 ) );
        // Columns 27 and 111 are the direct neighbours of the painted columns 28 to 110, so a
        // rectangle one pixel too wide on either side is caught.
        EXPECT_EQ( colourAt( button, 111, 18 ), colourAt( sprite( ICN::BTNNEWGM, 6 + state ), 111, 18 ) );
    }
}

// Repeats the crop and the resize with the same library calls and looks for the result in the
// button, so the test does not depend on how Resize picks its pixels.
TEST_F( GeneratedButtonsFromSources, PanelIconIsTheAdventureButtonAtHalfSizeCentred )
{
    for ( const uint32_t state : { 0u, 1u } ) {
        const Sprite crop = norvane::Crop( sprite( ICN::ADVBTNS, 8 + state ), 5, 4, 28, 28 );
        norvane::Image icon( 14, 14 );
        norvane::Resize( crop, icon, false );

        const Sprite & button = sprite( 877, state );
        // The button is 50 wide like its base, so the icon starts at column ( 50 - 14 ) / 2 = 18.
        const norvane::Sprite drawn = norvane::Crop( button, ( button.width() - 14 ) / 2, 0, 14, 14 );
        EXPECT_EQ( kit::imageLayer( drawn ), kit::imageLayer( icon ) ) << state;
        // Below the icon, the text bar button keeps the system button's piece.
        EXPECT_EQ( colourAt( button, 3, 14 ), colourAt( sprite( ICN::SYSTEM, 11 + state ), 3, 21 ) ) << state;
    }
}

// The frame is recognised as the part that the released and pressed pictures share. The three
// sources have different offsets, which the result has to keep.
TEST_F( GeneratedButtonsFromSources, DisabledLooksDarkenAllButTheSharedFrame )
{
    struct Case
    {
        int id;
        int sheet;
        uint32_t released;
    };
    const Case cases[] = { { 905, ICN::HSBTNS, 0 }, { 906, ICN::BTNNEWGM, 2 }, { 907, ICN::RECRUIT, 4 } };
    const std::vector<uint8_t> & darker = PAL::GetPalette( PAL::PaletteType::DARKENING );
    // If darkening left the frame colour unchanged, a darkened frame and an untouched one would
    // look the same and the test could not fail.
    ASSERT_NE( darker[frameColour], frameColour );

    for ( const Case & c : cases ) {
        const Sprite & source = sprite( c.sheet, c.released );
        const Sprite & disabled = sprite( c.id, 0 );
        ASSERT_EQ( disabled.width(), source.width() ) << c.id;
        ASSERT_EQ( disabled.height(), source.height() ) << c.id;
        EXPECT_EQ( disabled.x(), source.x() ) << c.id;
        EXPECT_EQ( disabled.y(), source.y() ) << c.id;

        for ( int32_t y = 0; y < source.height(); ++y ) {
            for ( int32_t x = 0; x < source.width(); ++x ) {
                const bool isFrame = y < 2 || x < 2 || y >= source.height() - 2 || x >= source.width() - 2;
                // The lone shared pixel inside is noise: it is darkened like the rest of the inside.
                const uint8_t expected = isFrame ? frameColour : darker[colourAt( source, x, y )];
                ASSERT_EQ( colourAt( disabled, x, y ), expected ) << c.id << " at " << x << ", " << y;
                ASSERT_EQ( transformAt( disabled, x, y ), 0 ) << c.id << " at " << x << ", " << y;
            }
        }
        // Uses the constant instead of the source pixel, so it also confirms that the lone pixel
        // really was present in the source.
        EXPECT_EQ( colourAt( disabled, loneX, loneY ), darker[loneColour] ) << c.id;
    }
}

// Predicts every pixel from its stripe kind. The released picture loses the background colour, the
// pressed one also the rim, and the pressed evil buttons get a backdrop of colour 36 behind them.
TEST_F( GeneratedButtonsFromSources, DialogButtonsLoseTheirBackgroundAndRimColours )
{
    struct Case
    {
        int id;
        int sheet;
        uint32_t released;
        // True for the evil buttons, whose pressed picture lies on the square.
        bool backdrop;
    };
    const Case cases[] = {
        { 914, ICN::ADVBTNS, 0, false }, { 915, ICN::ADVBTNS, 4, false }, { 916, ICN::ADVEBTNS, 0, true }, { 917, ICN::ADVEBTNS, 4, true }
    };
    for ( const Case & c : cases ) {
        const Sprite & releasedSource = sprite( c.sheet, c.released );
        const Sprite & pressedSource = sprite( c.sheet, c.released + 1 );
        const Sprite & released = sprite( c.id, 0 );
        const Sprite & pressed = sprite( c.id, 1 );
        ASSERT_EQ( released.width(), releasedSource.width() ) << c.id;
        ASSERT_EQ( pressed.height(), pressedSource.height() ) << c.id;
        EXPECT_EQ( released.x(), releasedSource.x() ) << c.id;
        EXPECT_EQ( pressed.x(), pressedSource.x() ) << c.id;
        EXPECT_EQ( pressed.y(), pressedSource.y() ) << c.id;

        for ( int32_t y = 0; y < released.height(); ++y ) {
            for ( int32_t x = 0; x < released.width(); ++x ) {
                const DialogPixel kind = dialogPixel( x, y );
                // Rim, picture and shadow pixels keep this value when released, so a shadow has to
                // remain a shadow and not turn opaque.
                const uint8_t sourceTransform = transformAt( releasedSource, x, y );

                // Released: only the background colour goes.
                const uint8_t releasedTransform = kind == DialogPixel::Background ? 1 : sourceTransform;
                ASSERT_EQ( transformAt( released, x, y ), releasedTransform ) << c.id << " at " << x << ", " << y;

                // Pressed: the rim goes too; the evil one lies on a square of the background colour.
                const bool gone = kind == DialogPixel::Background || kind == DialogPixel::Rim || kind == DialogPixel::Transparent;
                // The square is 31 by 31, columns 1 to 31 and rows 4 to 34 of a 36 by 36 picture,
                // so a border of pixels outside it is checked by the other branch.
                const bool onSquare = c.backdrop && x >= 1 && x < 32 && y >= 4 && y < 35;
                if ( onSquare ) {
                    // Removed pixels show the square itself, and a shadow falls on it: column 3,
                    // row 4 is Rim, 11 % 5 = 1, and becomes 36, while column 1, row 4 is Shadow, 9
                    // % 5 = 4, and becomes transformTable[3][36].
                    const uint8_t expected = kind == DialogPixel::Picture  ? colourAt( pressedSource, x, y )
                                             : kind == DialogPixel::Shadow ? norvane::transformTable[dialogShadow][36]
                                                                           : 36;
                    ASSERT_EQ( transformAt( pressed, x, y ), 0 ) << c.id << " at " << x << ", " << y;
                    ASSERT_EQ( colourAt( pressed, x, y ), expected ) << c.id << " at " << x << ", " << y;
                }
                else {
                    // With nothing behind the picture, removed pixels are transparent, while
                    // picture and shadow pixels keep the transform value of the pressed source.
                    const uint8_t expected = gone ? 1 : transformAt( pressedSource, x, y );
                    ASSERT_EQ( transformAt( pressed, x, y ), expected ) << c.id << " at " << x << ", " << y;
                }
            }
        }
    }
}
