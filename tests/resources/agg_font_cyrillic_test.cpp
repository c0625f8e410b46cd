/*
 * Checks the letters generated for Russian in the normal and the small font. Most tests read one
 * shared pair of sheets that is built once and not changed afterwards. They go from plain copies
 * of Latin letters, through letters with a mark above, to letters whose size and offset are given
 * as differences from another letter, and finally require that no two look alike. Expected values
 * come from the same built sheets, so they follow the base font instead of fixed pixel sizes. The
 * last test builds its own sheets, because it has to alter O and o before the build.
 */
#include <vector>

#include <gtest/gtest.h>

#include "agg_font.h"
#include "agg_font_letter.h"
#include "kit_font.h"

namespace {
    using norvane::Sprite;

    struct RussianFonts
    {
        // The sheets are declared below, but member initialisers run before the constructor body,
        // so they are already filled when the build starts.
        RussianFonts() { norvane::AGG::buildAlphabet( norvane::SupportedLanguage::Russian, normal, small ); }

        const Sprite & letter( const bool isSmall, const uint32_t code ) const { return ( isSmall ? small : normal ).at( code - 32 ); }

        std::vector<Sprite> normal = kit::fontSheet( false );
        std::vector<Sprite> small = kit::fontSheet( true );
    };

    const RussianFonts & russian()
    {
        // Built on the first call and kept for the whole run. It is const because the tests share
        // it, and a change made by one would reach the others.
        static const RussianFonts fonts;
        return fonts;
    }
} // namespace

TEST( CyrillicAlphabet, LettersThatShareALatinShapeAreCopiesOfIt )
{
    // Pairs of a Cyrillic code and the Latin letter it repeats in both fonts. A letter that gets a
    // shape of its own in either font has to leave this list.
    const std::pair<uint32_t, uint32_t> copies[] = { { 192, 'A' }, { 194, 'B' }, { 196, 'D' }, { 197, 'E' }, { 202, 'K' }, { 204, 'M' },
                                                     { 205, 'H' }, { 206, 'O' }, { 208, 'P' }, { 209, 'C' }, { 211, 'Y' }, { 213, 'X' },
                                                     { 224, 'a' }, { 228, 'g' }, { 229, 'e' }, { 232, 'u' }, { 238, 'o' }, { 239, 'n' },
                                                     { 240, 'p' }, { 241, 'c' }, { 243, 'y' }, { 245, 'x' } };
    for ( const bool small : { false, true } ) {
        for ( const auto & [code, latin] : copies ) {
            EXPECT_TRUE( kit::sameLetter( russian().letter( small, code ), russian().letter( small, latin ) ) )
                << code << " small " << small;
        }
    }
    EXPECT_TRUE( kit::sameLetter( russian().letter( false, 242 ), russian().letter( false, 'm' ) ) );
    // Code 242 is a copy of m in the normal font only. In the small font it is a separate shape,
    // four pixels narrower than m, as the small size table further down states.
    EXPECT_FALSE( kit::sameLetter( russian().letter( true, 242 ), russian().letter( true, 'm' ) ) );
}

TEST( CyrillicAlphabet, LettersWithAMarkAboveStandOnTheirBase )
{
    // Ё over E, Й over И, й over и, ё over e.
    const std::pair<uint32_t, uint32_t> marked[] = { { 168, 'E' }, { 201, 200 }, { 233, 232 }, { 184, 'e' } };
    for ( const bool small : { false, true } ) {
        // The mark adds these rows at the top, and y goes up by the same number, so the base part
        // stays on its line.
        const int32_t rows = small ? 2 : 3;
        for ( const auto & [code, base] : marked ) {
            const Sprite & letter = russian().letter( small, code );
            const Sprite & source = russian().letter( small, base );
            EXPECT_EQ( letter.width(), source.width() ) << code;
            EXPECT_EQ( letter.height(), source.height() + rows ) << code;
            EXPECT_EQ( letter.x(), source.x() ) << code;
            EXPECT_EQ( letter.y(), source.y() - rows ) << code;
        }
    }
}

TEST( CyrillicAlphabet, RebuiltLettersHaveTheirSizesAndOffsets )
{
    struct Case
    {
        uint32_t code;
        // The letter whose size the new one is derived from, and the changes.
        uint32_t sizeSource;
        // Differences in pixels, and they can be negative. Sources may be generated letters too,
        // so differences add up: normal 216 is U plus 2 wide, and 217 is 216 plus 2, which makes
        // it 4 wider than U and one row taller.
        int32_t extraWidth;
        int32_t extraHeight;
        // The letter whose offset the new one takes, and how much lower it lies.
        uint32_t placeSource;
        // Positive moves the letter down, negative up. When it is the opposite of extraHeight, the
        // bottom edge stays where it was: normal 231 is '3' with 4 rows fewer and lies 4 lower.
        int32_t lower;
    };

    // Size and place can come from different letters: 222 has the size of O plus one column, but
    // the offset of 193.
    const Case normal[] = {
        { 195, 'F', 0, 0, 'F', 0 }, { 198, 'X', 1, 0, 'X', 0 },  { 199, '3', 1, 0, '3', 0 },   { 203, 207, -1, 0, 207, 0 },
        { 210, 207, 4, 0, 207, 0 }, { 212, 'P', 1, 0, 'P', 0 },  { 214, 'U', 2, 1, 'U', 0 },   { 216, 'U', 2, 0, 'U', 0 },
        { 217, 216, 2, 1, 216, 0 }, { 218, 193, 1, 0, 193, 0 },  { 219, 220, 3, 0, 220, 0 },   { 221, 'O', -3, 0, 'O', 0 },
        { 222, 'O', 1, 0, 193, 0 }, { 223, 203, -1, 0, 203, 0 }, { 225, 'e', 0, 3, 'e', -3 },  { 226, 231, 1, 0, 231, 0 },
        { 230, 'x', 2, 0, 'x', 0 }, { 231, '3', 0, -4, '3', 4 }, { 234, 'k', -1, -4, 'k', 4 }, { 244, 'q', 0, 0, 'q', 0 },
        { 246, 'u', 2, 1, 'u', 0 }, { 248, 'u', 3, 0, 'u', 0 },  { 249, 248, 2, 0, 248, 0 },   { 250, 252, 1, 0, 252, 0 },
        { 251, 252, 3, 0, 252, 0 }, { 253, 'o', 0, 0, 'o', 0 },  { 254, 'o', 1, 0, 251, 0 },   { 255, 'a', 0, 0, 'a', 0 },
    };
    // The small font has its own table because its shapes are derived differently: 195 starts from
    // 193 here and from F in the normal font. Code 212 is not listed, as the next test covers it
    // pixel by pixel.
    const Case small[] = {
        { 195, 193, 1, 0, 193, 0 },   { 198, 'X', 1, 0, 'X', 0 },   { 199, '3', 2, 0, '3', 0 },  { 203, 'B', 0, 0, 'B', 0 },
        { 210, 207, 2, 0, 207, 0 },   { 214, 'U', 0, 1, 'U', 0 },   { 216, 'U', 0, 0, 'U', 0 },  { 217, 216, 2, 1, 216, 0 },
        { 218, 220, 2, 0, 220, 0 },   { 219, 220, 2, 0, 220, 0 },   { 220, 'B', 0, 0, 'B', 0 },  { 221, 'O', -1, 0, 'O', 0 },
        { 222, 'O', 1, 0, 'O', 0 },   { 223, 'P', -1, 0, 'P', 0 },  { 225, 'B', 0, 0, 'B', 0 },  { 226, 'r', -1, 0, 'r', 0 },
        { 230, 'x', 1, 0, 'x', 0 },   { 234, 'k', -2, -2, 'k', 2 }, { 235, 'a', -2, 0, 'a', 0 }, { 236, 235, 3, 0, 235, 0 },
        { 237, 'h', -2, -2, 'h', 2 }, { 242, 'm', -4, 0, 'm', 0 },  { 244, 'q', 3, 1, 'q', -1 }, { 246, 'u', 1, 1, 'u', 0 },
        { 248, 'u', 2, 0, 'u', 0 },   { 249, 248, 1, 0, 248, 0 },   { 250, 252, 1, 0, 252, 0 },  { 251, 252, 2, 0, 252, 0 },
        { 253, 'o', -1, 0, 'o', 0 },  { 254, 'o', 2, 0, 'o', 0 },   { 255, 'a', -1, 0, 'a', 0 },
    };

    for ( const bool isSmall : { false, true } ) {
        // The two arrays have different lengths and therefore different types, so they are copied
        // into vectors to let one loop serve both.
        const std::vector<Case> cases = isSmall ? std::vector<Case>( std::begin( small ), std::end( small ) )
                                                : std::vector<Case>( std::begin( normal ), std::end( normal ) );
        for ( const Case & c : cases ) {
            const Sprite & letter = russian().letter( isSmall, c.code );
            const Sprite & size = russian().letter( isSmall, c.sizeSource );
            const Sprite & place = russian().letter( isSmall, c.placeSource );
            EXPECT_EQ( letter.width(), size.width() + c.extraWidth ) << c.code << " small " << isSmall;
            EXPECT_EQ( letter.height(), size.height() + c.extraHeight ) << c.code << " small " << isSmall;
            EXPECT_EQ( letter.x(), place.x() ) << c.code << " small " << isSmall;
            EXPECT_EQ( letter.y(), place.y() + c.lower ) << c.code << " small " << isSmall;
            // A blank letter of the right size and offset would pass the checks above.
            EXPECT_TRUE( kit::hasInk( letter ) ) << c.code << " small " << isSmall;
        }
    }
}

TEST( CyrillicAlphabet, SmallCapitalEfIsTheSmallEfWithTwoMorePixelsAtPsOffset )
{
    const Sprite & capital = russian().letter( true, 212 );
    const Sprite & lower = russian().letter( true, 244 );
    const Sprite & p = russian().letter( true, 'P' );
    // Both sizes must match before the pixel loop, which uses the same x and y in both letters.
    ASSERT_EQ( capital.width(), lower.width() );
    ASSERT_EQ( capital.height(), lower.height() );
    // Only the offset comes from P. The picture itself comes from the small letter 244.
    EXPECT_EQ( capital.x(), p.x() );
    EXPECT_EQ( capital.y(), p.y() );

    int32_t added = 0;
    for ( int32_t y = 0; y < capital.height(); ++y ) {
        for ( int32_t x = 0; x < capital.width(); ++x ) {
            const bool inCapital = norvane::AGG::isInk( capital, x, y );
            const bool inLower = norvane::AGG::isInk( lower, x, y );
            // The capital may add ink but not lose any: a pixel set in the lower letter must be
            // set in the capital at the same place.
            EXPECT_FALSE( inLower && !inCapital ) << x << ", " << y;
            added += ( inCapital && !inLower ) ? 1 : 0;
        }
    }
    // Exactly two added pixels also ensures that the capital is not simply a copy of the lower
    // letter.
    EXPECT_EQ( added, 2 );
}

TEST( CyrillicAlphabet, EveryLetterIsItsOwn )
{
    // No two Cyrillic letters look alike, in either font.
    for ( const bool small : { false, true } ) {
        std::vector<uint32_t> codes{ 168, 184 };
        for ( uint32_t code = 192; code <= 255; ++code ) {
            codes.push_back( code );
        }
        for ( size_t i = 0; i < codes.size(); ++i ) {
            // Starting at i + 1 compares each pair once and no letter with itself: 66 codes give
            // 66 * 65 / 2 = 2145 pairs in each font.
            for ( size_t j = i + 1; j < codes.size(); ++j ) {
                EXPECT_FALSE( kit::sameLetter( russian().letter( small, codes[i] ), russian().letter( small, codes[j] ) ) )
                    << codes[i] << " and " << codes[j] << " small " << small;
            }
        }
    }
}

TEST( CyrillicAlphabet, YuIsAsTallAsOAndTakesOnlyItsOffsetFromThePlacingLetter )
{
    // O and o given two empty rows more, so that they are taller than every letter whose offset Ю and ю take.
    const auto taller = []( const Sprite & letter ) {
        // The new rows are at the bottom, since the old picture is copied to the top left corner
        // and the offset is kept.
        Sprite tall = norvane::AGG::blankLetter( letter.width(), letter.height() + 2, letter.x(), letter.y() );
        norvane::Copy( letter, 0, 0, tall, 0, 0, letter.width(), letter.height() );
        return tall;
    };
    std::vector<Sprite> normal = kit::fontSheet( false );
    std::vector<Sprite> small = kit::fontSheet( true );
    for ( std::vector<Sprite> * sheet : { &normal, &small } ) {
        for ( const uint32_t code : { 'O', 'o' } ) {
            // Must happen before the build, since the generated letters take their size from
            // whatever O and o are at that moment.
            Sprite & letter = sheet->at( code - 32 );
            letter = taller( letter );
        }
    }
    norvane::AGG::buildAlphabet( norvane::SupportedLanguage::Russian, normal, small );

    struct Case
    {
        bool small;
        uint32_t code;
        uint32_t sizeSource;
        uint32_t placeSource;
    };
    // Normal font: Ю at Б's offset, ю at ы's; small font: both at their O's.
    const Case cases[] = { { false, 222, 'O', 193 }, { false, 254, 'o', 251 }, { true, 222, 'O', 'O' }, { true, 254, 'o', 'o' } };
    for ( const Case & c : cases ) {
        const std::vector<Sprite> & sheet = c.small ? small : normal;
        const Sprite & letter = sheet.at( c.code - 32 );
        const Sprite & size = sheet.at( c.sizeSource - 32 );
        const Sprite & place = sheet.at( c.placeSource - 32 );
        if ( c.placeSource != c.sizeSource ) {
            // Makes sure the case can prove something. If both letters were equally high, a build
            // that wrongly took its height from the placing letter would go unnoticed. Where one
            // letter serves as both sources the heights cannot differ, so the check is skipped.
            ASSERT_NE( size.height(), place.height() ) << c.code;
        }
        // Only height and offset are compared here. The width is covered by the size tables above.
        EXPECT_EQ( letter.height(), size.height() ) << c.code << " small " << c.small;
        EXPECT_EQ( letter.x(), place.x() ) << c.code << " small " << c.small;
        EXPECT_EQ( letter.y(), place.y() ) << c.code << " small " << c.small;
        EXPECT_TRUE( kit::hasInk( letter ) ) << c.code << " small " << c.small;
    }
}
