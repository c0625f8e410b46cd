/*
 * Checks the generated sheet of movement cursors pixel by pixel against cursor pictures the tests
 * supply themselves. The generator builds seven groups of eight entries from the served ADVMCO
 * sprites, and small helpers read both sheets back through the same sprite lookup. The built sheet
 * is shared program state, so the fixtures clear it before and after a test, and the sources have
 * to be served before a build starts. Expected sizes and pixels are worked out here from an offset
 * table and a hand-written glyph table.
 */
#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "icn.h"
#include "icn_generated.h"
#include "image.h"
#include "kit_expect.h"
#include "kit_generated_icn.h"
#include "kit_icn.h"
#include "kit_image.h"

namespace {
    using norvane::Sprite;

    constexpr int movementCursors = 904;
    // One plain cursor and seven numbered copies, so entry n of group g sits at g * 8 + n and
    // seven groups fill 56 entries.
    constexpr uint32_t groupLength = 8;

    // The movement cursors of the adventure map sheet and where their number pictures go.
    struct Group
    {
        uint32_t cursor;
        // Columns between the cursor's right edge and the number picture: 1 leaves a gap of one
        // column, -2 covers the cursor's last two.
        int32_t offsetX;
        int32_t offsetY;
    };

    // The order is the group order in the built sheet: index 5 here, cursor 9, owns entries 40 to
    // 47.
    constexpr Group groups[] = { { 4, -2, 1 }, { 5, 1, 1 }, { 6, 0, 1 }, { 7, -2, 1 }, { 8, 1, 1 }, { 9, -6, 1 }, { 28, 0, 1 } };

    // Sizes run from 1 x 1 to 32 x 32 and positions are negative as well as positive, so a build
    // that assumed one size or carried a source's position into a numbered copy would fail.
    std::vector<kit::SheetSprite> cursorSources()
    {
        Sprite shaped = kit::icnSamplePicture( 32, 32, 7 );
        shaped.setPosition( -5, -3 );
        Sprite wide = kit::icnSamplePicture( 28, 20, 28 );
        wide.setPosition( 3, -4 );
        return {
            { ICN::ADVMCO, 4, kit::patternSprite( 20, 24, 4, -10, -12 ) },
            { ICN::ADVMCO, 5, kit::patternSprite( 32, 32, 5, -16, -16 ) },
            { ICN::ADVMCO, 6, kit::patternSprite( 25, 30, 6 ) },
            { ICN::ADVMCO, 7, shaped },
            { ICN::ADVMCO, 8, kit::patternSprite( 1, 1, 8, 2, 2 ) },
            { ICN::ADVMCO, 9, kit::patternSprite( 32, 32, 9, -6, 1 ) },
            { ICN::ADVMCO, 28, wide },
        };
    }

    using Pixels = std::set<std::pair<int32_t, int32_t>>;

    // The glyph pixels of the numbers 2 to 7 and 7+, on pictures of 6 x 7 (7+: 10 x 7).
    std::vector<Pixels> numberGlyphs()
    {
        const Pixels seven = { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 4, 2 }, { 3, 3 }, { 2, 4 }, { 2, 5 } };
        Pixels sevenPlus = seven;
        // The plus sign's own 5 x 5 picture is laid at (5, 1).
        for ( const auto & [x, y] : Pixels{ { 2, 1 }, { 1, 2 }, { 2, 2 }, { 3, 2 }, { 2, 3 } } ) {
            // The plus lands on columns 6 to 8, its centre (2, 2) on (7, 3), so its outline ends
            // in column 9, the last of the 10.
            sevenPlus.insert( { x + 5, y + 1 } );
        }
        // Entry i belongs to numbered copy i + 1, since copy 0 is the plain cursor. Each glyph
        // keeps one pixel free along every edge of its picture, which is the room its outline
        // needs.
        return {
            { { 2, 1 }, { 3, 1 }, { 1, 2 }, { 4, 2 }, { 3, 3 }, { 2, 4 }, { 1, 5 }, { 2, 5 }, { 3, 5 }, { 4, 5 } },
            { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 2 }, { 1, 3 }, { 2, 3 }, { 3, 3 }, { 4, 4 }, { 1, 5 }, { 2, 5 }, { 3, 5 } },
            { { 1, 1 }, { 3, 1 }, { 1, 2 }, { 3, 2 }, { 1, 3 }, { 2, 3 }, { 3, 3 }, { 4, 3 }, { 3, 4 }, { 3, 5 } },
            { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 1, 2 }, { 1, 3 }, { 2, 3 }, { 3, 3 }, { 4, 4 }, { 1, 5 }, { 2, 5 }, { 3, 5 } },
            { { 2, 1 }, { 3, 1 }, { 1, 2 }, { 1, 3 }, { 2, 3 }, { 3, 3 }, { 1, 4 }, { 4, 4 }, { 2, 5 }, { 3, 5 } },
            seven,
            sevenPlus,
        };
    }

    // Takes the entry's place in its group, not the number shown: 1 shows a 2, 6 shows a 7, and 7
    // shows the wider 7+.
    int32_t numberWidth( const uint32_t number )
    {
        return number < 7 ? 6 : 10;
    }

    constexpr int32_t numberHeight = 7;

    using kit::colourAt;
    using kit::transformAt;

    const Sprite & cursor( const uint32_t index )
    {
        return norvane::AGG::GetICN( ICN::ADVMCO, index );
    }

    const Sprite & numbered( const size_t group, const uint32_t number )
    {
        return norvane::AGG::GetICN( movementCursors, static_cast<uint32_t>( group ) * groupLength + number );
    }

    class MovementCursors : public testing::Test
    {
    protected:
        // Entries left by an earlier test must not pass for this test's build.
        MovementCursors() { norvane::AGG::icnSheet( movementCursors ).clear(); }

        // In the derived fixture the served sources are already gone here, as its members are
        // destroyed before the base. Clearing keeps sprites built from them out of later tests.
        ~MovementCursors() override { norvane::AGG::icnSheet( movementCursors ).clear(); }
    };

    class MovementCursorsFromSources : public MovementCursors
    {
    protected:
        // Members are initialised before this body runs, so _sources is already serving although
        // it is declared below. EXPECT is used because the ASSERT macros return from a void
        // function and do not compile in a constructor.
        MovementCursorsFromSources() { EXPECT_TRUE( norvane::AGG::generateCursorSheet( movementCursors ) ); }

        kit::ServedSheets _sources{ cursorSources() };
    };
} // namespace

TEST_F( MovementCursors, OnlyTheirOwnIdIsBuilt )
{
    const kit::ServedSheets sources( cursorSources() );
    EXPECT_TRUE( norvane::AGG::generateCursorSheet( movementCursors ) );
    EXPECT_EQ( norvane::AGG::icnSheet( movementCursors ).size(), 56u );

    // A refused id must leave its sheet as it was: the marker has to be the last sprite still, and
    // is then removed because these sheets are shared.
    const Sprite marker = kit::patternSprite( 2, 2, 1 );
    for ( const int id : { 0, 5, 872, 876, 891, 903, 905, 917 } ) {
        std::vector<Sprite> & list = norvane::AGG::icnSheet( id );
        list.push_back( marker );
        EXPECT_FALSE( norvane::AGG::generateCursorSheet( id ) ) << id;
        ASSERT_FALSE( list.empty() ) << id;
        EXPECT_TRUE( kit::sameSprite( list.back(), marker ) ) << id;
        list.pop_back();
    }
    for ( const int id : { -1, 918 } ) {
        EXPECT_FALSE( norvane::AGG::generateCursorSheet( id ) ) << id;
    }
}

TEST_F( MovementCursorsFromSources, EachGroupIsTheCursorFollowedByItsNumberedCopies )
{
    ASSERT_EQ( norvane::AGG::icnSheet( movementCursors ).size(), 56u );
    for ( size_t g = 0; g < std::size( groups ); ++g ) {
        const Group & group = groups[g];
        const Sprite & plain = cursor( group.cursor );
        // With an empty cursor the copy loops below would run zero times and prove nothing.
        ASSERT_FALSE( plain.empty() );
        EXPECT_TRUE( kit::sameSprite( numbered( g, 0 ), plain ) ) << "group " << g;

        for ( uint32_t number = 1; number < groupLength; ++number ) {
            const Sprite & icon = numbered( g, number );
            const int32_t pictureWidth = numberWidth( number );
            const int32_t raise = std::max( group.offsetY, 0 );
            ASSERT_EQ( icon.width(), pictureWidth + plain.width() + group.offsetX ) << "group " << g << " number " << number;
            ASSERT_EQ( icon.height(), plain.height() + raise ) << "group " << g << " number " << number;
            // The cursor's hot spot stays where it was: the offset is the room the number added.
            EXPECT_EQ( icon.x(), pictureWidth + group.offsetX ) << "group " << g << " number " << number;
            EXPECT_EQ( icon.y(), raise ) << "group " << g << " number " << number;

            // Left of the number picture the cursor is copied as it is, both layers.
            const int32_t cursorColumns = std::min( plain.width(), plain.width() + group.offsetX );
            for ( int32_t y = 0; y < plain.height(); ++y ) {
                for ( int32_t x = 0; x < cursorColumns; ++x ) {
                    ASSERT_EQ( colourAt( icon, x, y ), colourAt( plain, x, y ) ) << "group " << g << " at " << x << ", " << y;
                    ASSERT_EQ( transformAt( icon, x, y ), transformAt( plain, x, y ) ) << "group " << g << " at " << x << ", " << y;
                }
            }
        }
        // The last number, seven and more, is four pixels wider than the seven.
        EXPECT_EQ( numbered( g, 7 ).width(), numbered( g, 6 ).width() + 4 ) << "group " << g;
    }
}

TEST_F( MovementCursorsFromSources, NumbersAreOutlinedGlyphsBottomAlignedRightOfTheCursor )
{
    // The second group's numbers start one column right of the cursor.
    const size_t g = 1;
    const Sprite & plain = cursor( groups[g].cursor );
    const std::vector<Pixels> glyphs = numberGlyphs();

    for ( uint32_t number = 1; number < groupLength; ++number ) {
        const Sprite & icon = numbered( g, number );
        const Pixels & glyph = glyphs[number - 1];
        // The cursor is 32 x 32, so left is 33 and top is 33 - 7 = 26: glyph pixel (2, 1) of the
        // first number is expected at (35, 27).
        const int32_t left = plain.width() + 1;
        const int32_t top = icon.height() - numberHeight;

        for ( int32_t y = 0; y < icon.height(); ++y ) {
            // Starts at the cursor's edge rather than at left, so the gap column is tested too: px
            // is -1 there, which touches no glyph pixel and must be transparent.
            for ( int32_t x = plain.width(); x < icon.width(); ++x ) {
                const int32_t px = x - left;
                const int32_t py = y - top;
                const bool isGlyph = glyph.count( { px, py } ) > 0;
                // Only the four direct neighbours make an outline; a pixel that meets the glyph
                // just at a corner stays transparent.
                const bool isOutline = !isGlyph && ( glyph.count( { px - 1, py } ) > 0 || glyph.count( { px + 1, py } ) > 0 ||
                                                     glyph.count( { px, py - 1 } ) > 0 || glyph.count( { px, py + 1 } ) > 0 );
                if ( isGlyph || isOutline ) {
                    ASSERT_EQ( transformAt( icon, x, y ), 0 ) << "number " << number << " at " << px << ", " << py;
                    ASSERT_EQ( colourAt( icon, x, y ), isGlyph ? 115 : 35 ) << "number " << number << " at " << px << ", " << py;
                }
                else {
                    ASSERT_EQ( transformAt( icon, x, y ), 1 ) << "number " << number << " at " << px << ", " << py;
                }
            }
        }
        // Below the cursor, the added row is transparent.
        EXPECT_EQ( transformAt( icon, 0, icon.height() - 1 ), 1 ) << "number " << number;
    }
}

TEST_F( MovementCursorsFromSources, ANumberMovedLeftIsDrawnOverTheCursor )
{
    // The sixth group's 32 x 32 cursor takes its numbers six columns to the left.
    const size_t g = 5;
    const Sprite & plain = cursor( groups[g].cursor );
    ASSERT_EQ( plain.width(), 32 );
    ASSERT_EQ( plain.height(), 32 );

    const Sprite & two = numbered( g, 1 );
    ASSERT_EQ( two.width(), 32 );
    ASSERT_EQ( two.height(), 33 );
    EXPECT_EQ( two.x(), 0 );
    EXPECT_EQ( two.y(), 1 );

    // The picture's corner is (26, 26): its glyph pixel (2, 1) covers the cursor, its transparent corner does not.
    EXPECT_EQ( colourAt( two, 28, 27 ), 115 );
    EXPECT_EQ( colourAt( two, 27, 27 ), 35 );
    EXPECT_EQ( colourAt( two, 26, 26 ), colourAt( plain, 26, 26 ) );
    EXPECT_EQ( transformAt( two, 26, 26 ), 0 );
    EXPECT_EQ( colourAt( two, 31, 26 ), colourAt( plain, 31, 26 ) );
    EXPECT_EQ( transformAt( two, 26, 32 ), 1 );
}

TEST_F( MovementCursorsFromSources, RepeatedBuildsAreIdentical )
{
    // A copy, since the second build writes into the same vector. Nothing is cleared in between,
    // so equal sizes also show that a build replaces the entries instead of appending 56 more.
    const std::vector<Sprite> first = norvane::AGG::icnSheet( movementCursors );
    ASSERT_TRUE( norvane::AGG::generateCursorSheet( movementCursors ) );
    const std::vector<Sprite> & second = norvane::AGG::icnSheet( movementCursors );
    ASSERT_EQ( first.size(), second.size() );
    for ( size_t i = 0; i < first.size(); ++i ) {
        EXPECT_TRUE( kit::sameSprite( first[i], second[i] ) ) << "sprite " << i;
    }
}

TEST_F( MovementCursors, MissingCursorsStillGiveEveryEntry )
{
    const kit::ServedSheets sources( {}, { ICN::ADVMCO } );
    ASSERT_TRUE( norvane::AGG::generateCursorSheet( movementCursors ) );
    const std::vector<Sprite> & icons = norvane::AGG::icnSheet( movementCursors );
    ASSERT_EQ( icons.size(), 56u );

    for ( size_t g = 0; g < std::size( groups ); ++g ) {
        EXPECT_TRUE( icons[g * groupLength].empty() ) << "group " << g;
        for ( uint32_t number = 1; number < groupLength; ++number ) {
            // Only the bottom row of the number fits beside an empty cursor.
            const Sprite & icon = icons[g * groupLength + number];
            // Group 5 gives 6 - 6 = 0 for numbers 1 to 6, hence an empty picture, but 10 - 6 = 4
            // columns for number 7. The single row comes from the vertical offset of 1.
            const int32_t width = numberWidth( number ) + groups[g].offsetX;
            EXPECT_EQ( icon.width(), width > 0 ? width : 0 ) << "group " << g << " number " << number;
            EXPECT_EQ( icon.height(), width > 0 ? 1 : 0 ) << "group " << g << " number " << number;
        }
    }
}
