/*
 * Checks which sprite is handed out for a character, by size and colour or by the older font
 * flags, and what an alphabet switch does to the fonts. Only the normal and small white fonts come
 * from the data set; the yellow, gray and large ones are built from them on request and dropped at
 * a switch. The data set's letters are set aside once and outlive a single test, so the fixture
 * always serves the same two fonts and switches back to them at its end. Tests with missing or
 * short fonts use data sets of their own and never switch.
 */
#include "agg_font.h"

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "icn.h"
#include "icn_derived.h"
#include "kit_files.h"
#include "kit_font.h"
#include "kit_icn.h"
#include "kit_icn_modified.h"

namespace {
    using norvane::FontColor;
    using norvane::FontSize;
    using norvane::FontType;
    using norvane::Sprite;
    using norvane::SupportedLanguage;

    // An id of -1 yields the store's one shared error sprite. It comes back by reference, so tests
    // compare addresses, which tells it apart from another sprite that merely happens to be empty.
    const Sprite & errorSprite()
    {
        return norvane::AGG::GetICN( -1, 0 );
    }

    // These have no entry in the fixture's data set. The store makes them from ICN::FONT and
    // ICN::SMALFONT, so their lists are empty until they are first requested.
    const std::vector<int> derivedFonts{ norvane::AGG::YELLOW_FONT, norvane::AGG::YELLOW_SMALLFONT, norvane::AGG::GRAY_FONT,
                                         norvane::AGG::GRAY_SMALLFONT, norvane::AGG::LARGE_FONT };

    // The data set's letters are kept for the whole run from the first alphabet switch on, so every test that switches
    // serves the same two fonts: those of the test kit.
    class FontStore : public testing::Test
    {
    protected:
        FontStore()
            : _dataSet(
                  { kit::sheetEntry( ICN::FONT, kit::fontSheet( false ) ), kit::sheetEntry( ICN::SMALFONT, kit::fontSheet( true ) ) } )
        {}

        // The body runs before _dataSet is destroyed, so the switch back still happens while the
        // fixture's fonts are being served.
        ~FontStore() override
        {
            // Later tests of this program start from the data set's letters, whatever this one switched to.
            norvane::AGG::updateAlphabet( SupportedLanguage::English, true );
        }

        // Builds its own copy of the kit's letters, independent of the store, as the reference
        // after any number of switches. A code below 32 wraps to a huge index, and at() then
        // throws instead of reading outside the list.
        static const Sprite & dataSetLetter( const bool small, const uint32_t code )
        {
            static const std::vector<Sprite> normal = kit::fontSheet( false );
            static const std::vector<Sprite> smallFont = kit::fontSheet( true );
            return ( small ? smallFont : normal ).at( code - 32 );
        }

        // The code is cut to one byte, so callers must stay within 0 to 255: 321 would silently
        // ask for 65.
        static const Sprite & current( const bool small, const uint32_t code )
        {
            return norvane::AGG::getChar( static_cast<uint8_t>( code ),
                                          FontType( small ? FontSize::SMALL : FontSize::NORMAL, FontColor::WHITE ) );
        }

        static void expectDataSetLetters()
        {
            for ( const bool small : { false, true } ) {
                // A failed ASSERT leaves only this helper; the calling test goes on with its next
                // line.
                ASSERT_EQ( norvane::AGG::icnSheet( small ? ICN::SMALFONT : ICN::FONT ).size(), kit::fontLetterCount );
                // Starts at 33 because code 32 gets the error sprite, although the sheet has a
                // sprite at index 0.
                for ( uint32_t code = 33; code < 128; ++code ) {
                    EXPECT_TRUE( kit::sameLetter( current( small, code ), dataSetLetter( small, code ) ) ) << code << " small " << small;
                }
            }
        }

        static void expectLimits( const uint32_t limit )
        {
            for ( const FontSize size : { FontSize::SMALL, FontSize::NORMAL, FontSize::LARGE } ) {
                EXPECT_EQ( norvane::AGG::getCharacterLimit( size ), limit ) << static_cast<int>( size );
            }
        }

        // icnSheet shows a list as it stands and builds nothing, whereas GetICN would fill the
        // very list that is being checked.
        static void expectDerivedFontsEmpty()
        {
            for ( const int icnId : derivedFonts ) {
                EXPECT_TRUE( norvane::AGG::icnSheet( icnId ).empty() ) << icnId;
            }
        }

    private:
        // Must live as long as the fixture, since derived fonts are built from these letters at
        // any later request.
        kit::SheetDataSet _dataSet;
    };
} // namespace

TEST_F( FontStore, LettersOfEveryFontBySizeAndColour )
{
    struct Case
    {
        FontSize size;
        FontColor color;
        int icnId;
    };
    // The large font exists in white only. The last three rows cast numbers outside the enums,
    // which must lead to the error sprite rather than to a neighbouring font.
    const Case cases[] = {
        { FontSize::SMALL, FontColor::WHITE, ICN::SMALFONT },
        { FontSize::SMALL, FontColor::GRAY, norvane::AGG::GRAY_SMALLFONT },
        { FontSize::SMALL, FontColor::YELLOW, norvane::AGG::YELLOW_SMALLFONT },
        { FontSize::NORMAL, FontColor::WHITE, ICN::FONT },
        { FontSize::NORMAL, FontColor::GRAY, norvane::AGG::GRAY_FONT },
        { FontSize::NORMAL, FontColor::YELLOW, norvane::AGG::YELLOW_FONT },
        { FontSize::LARGE, FontColor::WHITE, norvane::AGG::LARGE_FONT },
        { FontSize::LARGE, FontColor::GRAY, -1 },
        { FontSize::LARGE, FontColor::YELLOW, -1 },
        { static_cast<FontSize>( 3 ), FontColor::WHITE, -1 },
        { FontSize::NORMAL, static_cast<FontColor>( 3 ), -1 },
        { static_cast<FontSize>( 255 ), static_cast<FontColor>( 255 ), -1 },
    };
    for ( const Case & c : cases ) {
        const FontType font( c.size, c.color );
        // Chosen around the edges: control codes, 32, the first and last drawable codes 33 and
        // 127, and the first one past the sheet, 128.
        for ( const uint32_t code : { 0U, 10U, 32U, 33U, 65U, 127U, 128U, 255U } ) {
            const Sprite & letter = norvane::AGG::getChar( static_cast<uint8_t>( code ), font );
            const bool drawable = c.icnId >= 0 && code > 32 && code < 128;
            const Sprite & expected = drawable ? norvane::AGG::GetICN( c.icnId, code - 32 ) : errorSprite();
            // Equal addresses show that the letter is the stored sprite itself and not a copy.
            EXPECT_EQ( &letter, &expected ) << static_cast<int>( c.size ) << "/" << static_cast<int>( c.color ) << " code " << code;
        }
    }
    // The loop compares the store only with itself. This ties it to the pictures that were really
    // served.
    EXPECT_TRUE(
        kit::sameLetter( norvane::AGG::getChar( 33, FontType( FontSize::NORMAL, FontColor::WHITE ) ), dataSetLetter( false, 33 ) ) );
    EXPECT_TRUE( errorSprite().empty() );
}

TEST_F( FontStore, LettersOfEveryLegacyFlagAndTheSmallFontForAnyOther )
{
    struct Case
    {
        uint32_t flag;
        int icnId;
        bool counted;
    };
    // One bit stands for one font. No bit, several bits or an unknown bit still draw with the
    // small font, but their last supported character is 0, so the two functions differ on purpose
    // here.
    const Case cases[] = {
        { 1, ICN::SMALFONT, true },
        { 2, ICN::FONT, true },
        { 4, norvane::AGG::YELLOW_FONT, true },
        { 8, norvane::AGG::YELLOW_SMALLFONT, true },
        { 16, norvane::AGG::GRAY_FONT, true },
        { 32, norvane::AGG::GRAY_SMALLFONT, true },
        { 64, norvane::AGG::LARGE_FONT, true },
        { 0, ICN::SMALFONT, false },
        { 3, ICN::SMALFONT, false },
        { 128, ICN::SMALFONT, false },
        { 0xFFFFFFFF, ICN::SMALFONT, false },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( &norvane::AGG::GetLetter( 65, c.flag ), &norvane::AGG::GetICN( c.icnId, 33 ) ) << c.flag;
        EXPECT_EQ( &norvane::AGG::GetLetter( 32, c.flag ), &errorSprite() ) << c.flag;
        EXPECT_EQ( &norvane::AGG::GetLetter( 128, c.flag ), &errorSprite() ) << c.flag;
        // This function takes codes wider than a byte, so a huge one must be refused and not cut
        // down to some valid letter.
        EXPECT_EQ( &norvane::AGG::GetLetter( 0xFFFFFFFF, c.flag ), &errorSprite() ) << c.flag;
        EXPECT_EQ( norvane::AGG::ASCIILastSupportedCharacter( c.flag ), c.counted ? 127U : 0U ) << c.flag;
    }
}

TEST_F( FontStore, LimitsFollowTheLetterCountOfTheFontOfTheSize )
{
    // The limit is 31 plus the number of letters in the sheet, as the first letter has code 32: 96
    // letters end at 127.
    expectLimits( 127 );
    EXPECT_EQ( norvane::AGG::getCharacterLimit( static_cast<FontSize>( 3 ) ), 0U );
}

TEST( FontStoreWithoutFonts, NothingToDrawButNoFailure )
{
    // The archive is valid and holds a sheet, just neither font, so the fonts are missing while
    // the data set itself opens.
    const kit::SheetDataSet dataSet( { { "OTHER.ICN", kit::icnSheetOf( { kit::fontLetter( 1, false ) } ) } } );
    // No letters give 31 + 0, one below the first drawable code, so a range check against the
    // limit refuses every printable character.
    EXPECT_EQ( norvane::AGG::getCharacterLimit( FontSize::NORMAL ), 31U );
    EXPECT_EQ( norvane::AGG::ASCIILastSupportedCharacter( 1 ), 31U );
    EXPECT_EQ( &norvane::AGG::getChar( 65, FontType( FontSize::LARGE, FontColor::WHITE ) ), &errorSprite() );
    EXPECT_EQ( &norvane::AGG::GetLetter( 65, 8 ), &errorSprite() );
}

TEST( FontStoreWithShortFonts, LettersPastTheSheetAreTheErrorSprite )
{
    const kit::SheetDataSet dataSet(
        { kit::sheetEntry( ICN::FONT, kit::fontSheet( false, 10 ) ), kit::sheetEntry( ICN::SMALFONT, kit::fontSheet( true, 1 ) ) } );
    // 31 + 10 = 41 for the normal font, and 31 + 1 = 32 for the small one.
    EXPECT_EQ( norvane::AGG::getCharacterLimit( FontSize::NORMAL ), 41U );
    EXPECT_EQ( norvane::AGG::getCharacterLimit( FontSize::SMALL ), 32U );
    // Code 41 is index 9, the last of ten. Code 42 would be index 10, and the yellow copy has no
    // more letters than the font it was made from.
    EXPECT_EQ( &norvane::AGG::getChar( 41, FontType( FontSize::NORMAL, FontColor::YELLOW ) ),
               &norvane::AGG::GetICN( norvane::AGG::YELLOW_FONT, 9 ) );
    EXPECT_EQ( &norvane::AGG::getChar( 42, FontType( FontSize::NORMAL, FontColor::YELLOW ) ), &errorSprite() );
    // Code 33 is index 1, while the single small letter is index 0.
    EXPECT_EQ( &norvane::AGG::getChar( 33, FontType( FontSize::SMALL, FontColor::WHITE ) ), &errorSprite() );
}

TEST_F( FontStore, EnglishBeforeAnySwitchChangesNothing )
{
    // The data set's letters are set aside once per run, so this runs in a program of its own.
    const kit::ChildTempRoot childTempRoot;

    // The block runs in a child process, which std::exit ends. An expectation failing there would
    // not reach this program, so the result travels in the exit code: 0 if the yellow font was not
    // dropped and the letter kept its address.
    EXPECT_EXIT(
        {
            norvane::AGG::GetICN( norvane::AGG::YELLOW_FONT, 0 );
            const Sprite * letter = &current( false, 65 );
            norvane::AGG::updateAlphabet( SupportedLanguage::English, false );
            norvane::AGG::updateAlphabet( SupportedLanguage::Italian, false );
            norvane::AGG::updateAlphabet( SupportedLanguage::German, true );
            const bool untouched = !norvane::AGG::icnSheet( norvane::AGG::YELLOW_FONT ).empty() && &current( false, 65 ) == letter;
            std::exit( untouched ? 0 : 1 );
        },
        testing::ExitedWithCode( 0 ), "" );
}

TEST_F( FontStore, GermanFillsTheCodePageAndRebuildsColouredFontsLazily )
{
    // Both copies are built before the switch. Otherwise their empty lists afterwards would prove
    // nothing.
    norvane::AGG::GetICN( norvane::AGG::YELLOW_FONT, 0 );
    norvane::AGG::GetICN( norvane::AGG::LARGE_FONT, 0 );

    norvane::AGG::updateAlphabet( SupportedLanguage::German, false );
    // 31 + 256 = 287. The German sheets hold 256 letters, more than the 224 that byte codes 32 to
    // 255 can reach.
    expectLimits( 287 );
    expectDerivedFontsEmpty();

    for ( const bool small : { false, true } ) {
        const int32_t rows = small ? 2 : 3;
        // Code 196 is A with two dots in the Western code page: the body of A with the mark rows
        // of its font on top.
        const Sprite & umlaut = current( small, 196 );
        const Sprite & a = dataSetLetter( small, 'A' );
        EXPECT_EQ( umlaut.height(), a.height() + rows );
        EXPECT_EQ( umlaut.y(), a.y() - rows );
        // A code without a German letter holds the same picture as the sheet's first slot.
        EXPECT_TRUE( kit::sameLetter( current( small, 233 ), norvane::AGG::icnSheet( small ? ICN::SMALFONT : ICN::FONT ).front() ) );
    }

    // The next yellow or large request builds the copy from the German letters.
    const Sprite & yellow = norvane::AGG::getChar( 196, FontType( FontSize::NORMAL, FontColor::YELLOW ) );
    EXPECT_EQ( yellow.height(), current( false, 196 ).height() );
    EXPECT_EQ( norvane::AGG::icnSheet( norvane::AGG::YELLOW_FONT ).size(), 256U );
    // Flag 64 is the large font, which doubles the height of the normal letter, mark included.
    EXPECT_EQ( norvane::AGG::GetLetter( 196, 64 ).height(), 2 * current( false, 196 ).height() );
    // Nobody has asked for the small gray font, so the requests above must not have built it along
    // with the others.
    EXPECT_TRUE( norvane::AGG::icnSheet( norvane::AGG::GRAY_SMALLFONT ).empty() );
}

TEST_F( FontStore, PolishFrenchAndRussianLimitsAndLetters )
{
    norvane::AGG::updateAlphabet( SupportedLanguage::Polish, false );
    // 31 + 224 = 255: the sheet grows just far enough to cover the byte codes.
    expectLimits( 255 );
    EXPECT_TRUE( kit::sameLetter( current( false, 163 ), dataSetLetter( false, 'L' ) ) );

    norvane::AGG::updateAlphabet( SupportedLanguage::French, false );
    // French takes over existing codes instead of adding new ones, so the limit stays that of the
    // data set.
    expectLimits( 127 );
    // Code 35 now holds a letter as tall as o plus the three rows of a mark.
    EXPECT_EQ( current( false, 35 ).height(), dataSetLetter( false, 'o' ).height() + 3 );
    for ( const uint32_t code : { 62, 123, 125, 127 } ) {
        EXPECT_TRUE( kit::sameLetter( current( true, code ), current( true, 60 ) ) ) << code;
    }

    norvane::AGG::updateAlphabet( SupportedLanguage::Russian, false );
    expectLimits( 255 );
    // Copied by value, because the next switch rewrites the list. A reference would compare the
    // new letters with themselves.
    std::vector<Sprite> first = norvane::AGG::icnSheet( ICN::FONT );
    norvane::AGG::updateAlphabet( SupportedLanguage::Russian, false );
    const std::vector<Sprite> & second = norvane::AGG::icnSheet( ICN::FONT );
    ASSERT_EQ( first.size(), second.size() );
    for ( size_t i = 0; i < first.size(); ++i ) {
        EXPECT_TRUE( kit::sameLetter( first[i], second[i] ) ) << i;
    }
}

TEST_F( FontStore, LanguagesWithoutGeneratedLettersAndForcedSwitchesPutTheDataSetLettersBack )
{
    struct Case
    {
        SupportedLanguage language;
        bool forceOriginal;
    };
    const Case cases[] = { { SupportedLanguage::Italian, false },
                           { SupportedLanguage::Czech, false },
                           { SupportedLanguage::German, true },
                           { SupportedLanguage::English, false },
                           { static_cast<SupportedLanguage>( 9 ), false } };
    for ( const Case & c : cases ) {
        // Each case first puts German letters and a built gray font in place, so that there is
        // something to undo.
        norvane::AGG::updateAlphabet( SupportedLanguage::German, false );
        norvane::AGG::GetICN( norvane::AGG::GRAY_FONT, 0 );
        norvane::AGG::updateAlphabet( c.language, c.forceOriginal );
        expectLimits( 127 );
        expectDerivedFontsEmpty();
        expectDataSetLetters();
    }
}

TEST_F( FontStore, TheDataSetLettersAreKeptOnceAndComeBackUnchanged )
{
    // English stands in the middle as well as at the end. If letters were set aside again at a
    // later switch, generated ones could be taken for the data set's and come back here.
    for ( const SupportedLanguage language : { SupportedLanguage::German, SupportedLanguage::English, SupportedLanguage::Russian,
                                               SupportedLanguage::French, SupportedLanguage::English } ) {
        norvane::AGG::updateAlphabet( language, false );
    }
    expectDataSetLetters();
}

TEST_F( FontStore, EverySwitchStartsFromTheDataSetLetters )
{
    // The French letters sit on punctuation codes that the other alphabets keep as the data set has them.
    const uint32_t frenchCodes[] = { 35, 36, 38, 42, 60, 62, 64, 94, 96, 123, 124, 125, 126, 127 };
    for ( const SupportedLanguage next : { SupportedLanguage::Polish, SupportedLanguage::German, SupportedLanguage::Russian } ) {
        // Goes back to French before each language, as a switch to the first of them would already
        // have removed the French letters.
        norvane::AGG::updateAlphabet( SupportedLanguage::French, false );
        norvane::AGG::updateAlphabet( next, false );
        for ( const bool small : { false, true } ) {
            for ( const uint32_t code : frenchCodes ) {
                EXPECT_TRUE( kit::sameLetter( current( small, code ), dataSetLetter( small, code ) ) )
                    << static_cast<int>( next ) << " code " << code << " small " << small;
            }
        }
    }

    // German letters do not survive into Polish either.
    norvane::AGG::updateAlphabet( SupportedLanguage::German, false );
    norvane::AGG::updateAlphabet( SupportedLanguage::Polish, false );
    // In Polish, code 196 has the picture of the sheet's first slot. An A with dots here would
    // mean that the switch had built on the German sheet.
    EXPECT_TRUE( kit::sameLetter( current( false, 196 ), norvane::AGG::icnSheet( ICN::FONT ).front() ) );
}
