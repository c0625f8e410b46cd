/*
 * Checks how building a language's alphabet changes a pair of letter sheets, one normal and one
 * small. A pair comes from the test kit, goes through buildAlphabet, and is compared with an
 * untouched pair or with other letters of the same result. A sheet starts at code 32, so a
 * letter's index is its code minus 32: 'A' (65) is at index 33. Expected sizes are given relative
 * to a base letter, which keeps the tests independent of the kit's pixel sizes. Sheet lengths,
 * letters left alone, short or overlong input and repeated building are covered as well.
 */
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "agg_font.h"
#include "agg_font_letter.h"
#include "kit_font.h"

namespace {
    using norvane::Sprite;
    using norvane::SupportedLanguage;

    struct Fonts
    {
        // Default member initialisers give each new Fonts its own fresh pair of sheets, so
        // changing one pair never affects another.
        std::vector<Sprite> normal = kit::fontSheet( false );
        std::vector<Sprite> small = kit::fontSheet( true );

        const std::vector<Sprite> & of( const bool isSmall ) const { return isSmall ? small : normal; }

        // The subtraction is unsigned, so a code below 32 wraps to a huge index. at() then throws,
        // as it does for a code past the sheet's end, instead of reading outside the sheet.
        const Sprite & letter( const bool isSmall, const uint32_t code ) const { return of( isSmall ).at( code - 32 ); }
    };

    Fonts built( const SupportedLanguage language )
    {
        // The sheets are built in place, so an untouched Fonts is needed alongside whenever a test
        // compares with the source letters.
        Fonts fonts;
        norvane::AGG::buildAlphabet( language, fonts.normal, fonts.small );
        return fonts;
    }

    int32_t rowsAbove( const bool small )
    {
        return small ? 2 : 3;
    }

    // The letter was built over its source with a mark above: taller by the style's rows, raised by as many.
    void expectMarkedOver( const Sprite & marked, const Sprite & source, const bool small, const uint32_t code )
    {
        // Height grows by as many rows as y shrinks, so the bottom edge stays put. A normal letter
        // 10 high at y 0 must become 13 high at y -3, and both end at row 10.
        EXPECT_EQ( marked.width(), source.width() ) << code << " small " << small;
        EXPECT_EQ( marked.height(), source.height() + rowsAbove( small ) ) << code << " small " << small;
        EXPECT_EQ( marked.x(), source.x() ) << code << " small " << small;
        EXPECT_EQ( marked.y(), source.y() - rowsAbove( small ) ) << code << " small " << small;
    }

    // The 14 codes below 128 that French redraws. The test for kept letters skips exactly these,
    // so a French letter moved to another code must be moved here too.
    const std::set<uint32_t> frenchCodes{ 35, 36, 38, 42, 60, 62, 64, 94, 96, 123, 124, 125, 126, 127 };
} // namespace

TEST( Alphabet, OnlyFrenchPolishGermanAndRussianHaveGeneratedLetters )
{
    // The range goes past both ends of the supported values 1 to 4, so values that lie outside the
    // list of generated alphabets are tried as well.
    for ( int value = -1; value <= 8; ++value ) {
        const bool expected = value >= 1 && value <= 4;
        EXPECT_EQ( norvane::AGG::isAlphabetSupported( static_cast<SupportedLanguage>( value ) ), expected ) << value;
    }
}

TEST( Alphabet, LanguagesWithoutGeneratedLettersLeaveTheFontsAlone )
{
    for ( const int value : { 0, 5, 6, 7, -3 } ) {
        const Fonts original;
        Fonts fonts;
        // 162 differs from the lengths a build produces (96, 224 and 256), so any resizing of the
        // normal sheet would show. The small sheet keeps its 96 letters, which are then compared
        // one by one.
        fonts.normal.resize( 162, fonts.normal.front() );
        norvane::AGG::buildAlphabet( static_cast<SupportedLanguage>( value ), fonts.normal, fonts.small );
        EXPECT_EQ( fonts.normal.size(), 162U ) << value;
        EXPECT_EQ( fonts.small.size(), 96U ) << value;
        for ( size_t i = 0; i < 96; ++i ) {
            EXPECT_TRUE( kit::sameLetter( fonts.small[i], original.small[i] ) ) << value;
        }
    }
}

TEST( Alphabet, EachLanguageHasItsLetterCountAndKeepsTheLettersItDoesNotUse )
{
    struct Case
    {
        SupportedLanguage language;
        // Expected sheet length after the build. The last code is 31 plus this: 224 letters end at
        // code 255, 256 letters at code 287.
        size_t letters;
        // Codes from 128 up that the language draws; every other one shows letter 0.
        std::set<uint32_t> upperCodes;
    };

    std::set<uint32_t> polish{ 140, 143, 156, 159, 163, 165, 175, 179, 185, 191, 198, 202, 209, 211, 230, 234, 241, 243 };
    std::set<uint32_t> german{ 196, 214, 220, 223, 228, 246, 252 };
    // Two letters lie apart from the unbroken run 192 to 255 that the loop adds, which makes 66
    // codes.
    std::set<uint32_t> russian{ 168, 184 };
    for ( uint32_t code = 192; code <= 255; ++code ) {
        russian.insert( code );
    }
    const Case cases[] = { { SupportedLanguage::French, 96, {} },
                           { SupportedLanguage::Polish, 224, polish },
                           { SupportedLanguage::German, 256, german },
                           { SupportedLanguage::Russian, 224, russian } };

    const Fonts original;
    for ( const Case & c : cases ) {
        const Fonts fonts = built( c.language );
        for ( const bool small : { false, true } ) {
            const std::vector<Sprite> & letters = fonts.of( small );
            // Must stop the test on a mismatch, because the loops below index the sheet with [],
            // which has no bounds check.
            ASSERT_EQ( letters.size(), c.letters ) << static_cast<int>( c.language );

            for ( uint32_t code = 32; code < 128; ++code ) {
                if ( c.language == SupportedLanguage::French && frenchCodes.count( code ) > 0 ) {
                    continue;
                }
                // Compared with the untouched sheet, so a build that draws over a letter below 128
                // fails here unless French claims that code.
                EXPECT_TRUE( kit::sameLetter( letters[code - 32], original.letter( small, code ) ) ) << code;
            }
            // For French the bound is 32 + 96 = 128, so this loop does not run at all. For German
            // it goes on to code 287.
            for ( uint32_t code = 128; code < 32 + c.letters; ++code ) {
                const bool drawn = c.upperCodes.count( code ) > 0;
                // Works in both directions: an unlisted code must look like letter 0, the space,
                // and a listed one must not.
                EXPECT_EQ( kit::sameLetter( letters[code - 32], letters[0] ), !drawn )
                    << static_cast<int>( c.language ) << " code " << code;
                if ( drawn ) {
                    // Differing from the space is not enough, since a blank letter of another size
                    // would differ too. A drawn letter must also have ink.
                    EXPECT_TRUE( kit::hasInk( letters[code - 32] ) ) << static_cast<int>( c.language ) << " code " << code;
                }
            }
        }
    }
}

TEST( Alphabet, FrenchAccentsTakePunctuationCodes )
{
    const Fonts fonts = built( SupportedLanguage::French );
    const Fonts original;

    struct Marked
    {
        uint32_t code;
        uint32_t base;
    };
    // Each base is looked up in the untouched sheet. Together with the cedilla at 94 and the five
    // i letters, these eight make up the 14 codes in frenchCodes.
    const Marked marked[] = { { 35, 'o' }, { 36, 'u' }, { 38, 'u' }, { 42, 'a' }, { 64, 'a' }, { 96, 'e' }, { 124, 'e' }, { 126, 'e' } };
    for ( const bool small : { false, true } ) {
        for ( const Marked & m : marked ) {
            expectMarkedOver( fonts.letter( small, m.code ), original.letter( small, m.base ), small, m.code );
        }

        // The cedilla hangs below c.
        const Sprite & cedilla = fonts.letter( small, 94 );
        // The two extra rows are the same in both fonts, and y does not change, so the letter
        // grows downwards, unlike the letters with a mark above.
        EXPECT_EQ( cedilla.height(), original.letter( small, 'c' ).height() + 2 );
        EXPECT_EQ( cedilla.y(), original.letter( small, 'c' ).y() );

        // The i letters keep i's size and offset.
        for ( const uint32_t code : { 60, 62 } ) {
            const Sprite & i = original.letter( small, 'i' );
            EXPECT_EQ( fonts.letter( small, code ).width(), i.width() );
            EXPECT_EQ( fonts.letter( small, code ).height(), i.height() );
            EXPECT_EQ( fonts.letter( small, code ).y(), i.y() );
            // Size and offset match i, so only the pixels can tell the new letter from its source.
            EXPECT_FALSE( kit::sameLetter( fonts.letter( small, code ), i ) );
        }
    }

    // In the small font all five i codes share one picture. In the normal font there are two: 123
    // repeats 60, while 125 and 127 repeat 62.
    for ( const uint32_t code : { 62, 123, 125, 127 } ) {
        EXPECT_TRUE( kit::sameLetter( fonts.letter( true, code ), fonts.letter( true, 60 ) ) ) << code;
    }
    EXPECT_TRUE( kit::sameLetter( fonts.letter( false, 123 ), fonts.letter( false, 60 ) ) );
    EXPECT_TRUE( kit::sameLetter( fonts.letter( false, 125 ), fonts.letter( false, 62 ) ) );
    EXPECT_TRUE( kit::sameLetter( fonts.letter( false, 127 ), fonts.letter( false, 62 ) ) );
    // Without this check the normal font could use a single picture for all five codes and still
    // pass the three lines above.
    EXPECT_FALSE( kit::sameLetter( fonts.letter( false, 60 ), fonts.letter( false, 62 ) ) );
}

TEST( Alphabet, PolishLettersAreTheirBaseLetters )
{
    const Fonts fonts = built( SupportedLanguage::Polish );
    // The same 18 codes as the Polish set in the letter count test, here paired with the plain
    // letter each one shows. No mark is added, so the pictures must match exactly.
    const std::pair<uint32_t, uint32_t> letters[] = { { 140, 'S' }, { 143, 'Z' }, { 156, 's' }, { 159, 'z' }, { 163, 'L' }, { 165, 'A' },
                                                      { 175, 'Z' }, { 179, 'l' }, { 185, 'a' }, { 191, 'z' }, { 198, 'C' }, { 202, 'E' },
                                                      { 209, 'N' }, { 211, 'O' }, { 230, 'c' }, { 234, 'e' }, { 241, 'n' }, { 243, 'o' } };
    for ( const bool small : { false, true } ) {
        for ( const auto & [code, base] : letters ) {
            EXPECT_TRUE( kit::sameLetter( fonts.letter( small, code ), fonts.letter( small, base ) ) ) << code;
        }
    }
}

TEST( Alphabet, GermanUmlautsAndSharpS )
{
    const Fonts fonts = built( SupportedLanguage::German );
    const Fonts original;
    const std::pair<uint32_t, uint32_t> umlauts[] = { { 196, 'A' }, { 214, 'O' }, { 220, 'U' }, { 228, 'a' }, { 246, 'o' }, { 252, 'u' } };
    for ( const bool small : { false, true } ) {
        for ( const auto & [code, base] : umlauts ) {
            expectMarkedOver( fonts.letter( small, code ), original.letter( small, base ), small, code );
        }
        const Sprite & sharpS = fonts.letter( small, 223 );
        // Sharp s takes its measurements from the capital B, with the same extra rows on top as an
        // umlaut.
        const Sprite & b = original.letter( small, 'B' );
        EXPECT_EQ( sharpS.width(), b.width() );
        EXPECT_EQ( sharpS.height(), b.height() + rowsAbove( small ) );
        EXPECT_EQ( sharpS.y(), b.y() - rowsAbove( small ) );
        // Code 233 is not among the German letters, so it must show the space.
        EXPECT_TRUE( kit::sameLetter( fonts.letter( small, 233 ), fonts.letter( small, 32 ) ) );
    }
}

TEST( Alphabet, SheetsOfAnyLengthAreFramedWithoutReadingPastThem )
{
    struct Case
    {
        size_t normalLetters;
        size_t smallLetters;
    };
    // Covers empty sheets, sheets that stop before the base letters, and sheets longer than the
    // result. With 40 letters the last code is 71, 'G', so all lower case is missing; 300 letters
    // have to be cut down to the expected length.
    const Case cases[] = { { 0, 0 }, { 1, 5 }, { 40, 96 }, { 162, 224 }, { 300, 1 } };
    for ( const SupportedLanguage language :
          { SupportedLanguage::French, SupportedLanguage::Polish, SupportedLanguage::German, SupportedLanguage::Russian } ) {
        // These lengths repeat the ones in the letter count test, and both places must change
        // together.
        const size_t expected = language == SupportedLanguage::French ? 96 : ( language == SupportedLanguage::German ? 256 : 224 );
        for ( const Case & c : cases ) {
            std::vector<Sprite> normal = kit::fontSheet( false, static_cast<uint32_t>( c.normalLetters ) );
            std::vector<Sprite> small = kit::fontSheet( true, static_cast<uint32_t>( c.smallLetters ) );
            norvane::AGG::buildAlphabet( language, normal, small );
            EXPECT_EQ( normal.size(), expected );
            EXPECT_EQ( small.size(), expected );
            // Missing base letters are empty, and so are the letters built only from them.
            if ( c.normalLetters < 96 ) {
                // Index 95 is code 127. For French that is an i letter, which needs i at index 73,
                // and the short cases (0, 1 and 40) all lack it. A new case with 74 to 95 letters
                // would have i and need a different expectation.
                EXPECT_TRUE( normal[95].empty() );
            }
        }
    }
}

TEST( Alphabet, BuildingTwiceGivesTheSameLetters )
{
    for ( const SupportedLanguage language :
          { SupportedLanguage::French, SupportedLanguage::Polish, SupportedLanguage::German, SupportedLanguage::Russian } ) {
        const Fonts first = built( language );
        const Fonts second = built( language );
        // Runs the build on sheets that already hold the generated letters. The result stays the
        // same only if no letter is built from one that an earlier build changed, and no mark is
        // added twice.
        Fonts again = first;
        norvane::AGG::buildAlphabet( language, again.normal, again.small );
        for ( const bool small : { false, true } ) {
            ASSERT_EQ( first.of( small ).size(), second.of( small ).size() );
            for ( size_t i = 0; i < first.of( small ).size(); ++i ) {
                EXPECT_TRUE( kit::sameLetter( first.of( small )[i], second.of( small )[i] ) ) << static_cast<int>( language ) << " " << i;
                EXPECT_TRUE( kit::sameLetter( first.of( small )[i], again.of( small )[i] ) ) << static_cast<int>( language ) << " " << i;
            }
        }
    }
}
