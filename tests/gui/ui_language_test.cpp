/*
 * Checks how a language is named, recognised and switched. Codes, names and font checksums are
 * first tested as plain lookups; the fixture then installs small data sets and catalogues to test
 * which letters, texts and offered languages result. Game language, letters, archives and sprites
 * are state shared by the whole process, so the fixture resets them around each test. Within a
 * test the data set is installed first, then the catalogues are written, and then the language is
 * chosen.
 */
#include "ui_language.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg.h"
#include "agg_font.h"
#include "kit_agg.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_language.h"
#include "kit_mo.h"
#include "settings.h"
#include "translations.h"
#include "ui_text.h"

using norvane::SupportedLanguage;

namespace {
    // The checksums of the font sheets of the data set's language editions.
    struct Edition
    {
        uint32_t checksum;
        SupportedLanguage language;
    };

    // Two different checksums stand for Russian, so a language does not lead back to a single
    // checksum.
    constexpr Edition editions[] = {
        { 0x406967B9, SupportedLanguage::French },  { 0x04745D1D, SupportedLanguage::German },  { 0x88774771, SupportedLanguage::Polish },
        { 0xDB10FFD8, SupportedLanguage::Russian }, { 0xD5CF8AF3, SupportedLanguage::Russian }, { 0x219B3124, SupportedLanguage::Italian },
        { 0x1CEBD099, SupportedLanguage::Czech },
    };

    // A data set in the first root, catalogues in the lang folder of the last; the game language, the letters and
    // the archives are put back afterwards.
    class Languages : public testing::Test
    {
    protected:
        // The members are built before this body runs, so the isolated roots are already in place
        // when the sprites and the language are reset.
        Languages()
        {
            kit::emptySpriteStore();
            Settings::Get().setGameLanguage( "" );
        }

        // The body runs before the members are destroyed, so the folder behind _closed still
        // exists when the archives are closed. This also runs for a skipped test.
        ~Languages() override
        {
            Settings::Get().setGameLanguage( "" );
            norvane::AGG::updateAlphabet( SupportedLanguage::English, true );
            kit::closeArchives( _closed.path() );
            kit::emptySpriteStore();
        }

        void SetUp() override
        {
            // An empty path means the tool is not there. Skipping in SetUp keeps the test body
            // from running, for each test of this fixture, including those that write no
            // catalogue.
            if ( kit::msgfmtPath().empty() ) {
                GTEST_SKIP() << "msgfmt was not found at build time";
            }
        }

        // The edition with the font checksum, or the plain synthetic data set (an English one) for 0.
        bool install( const uint32_t fontChecksum ) const
        {
            // The letters set aside belong to the data set they came from.
            norvane::AGG::updateAlphabet( SupportedLanguage::English, true );
            // A test may install several data sets into the same root, so the archives of the last
            // one are let go before new files are written there.
            kit::closeArchives( _closed.path() );
            const bool made =
                fontChecksum == 0 ? kit::makeDataset( _roots.first() ) : kit::makeDatasetEdition( _roots.first(), fontChecksum );
            // Sprites kept from the previous data set would otherwise be taken for those of the
            // new one. The data folder is read only if the files were made.
            kit::emptySpriteStore();
            return made && AGG::ReadDataDir();
        }

        // Writes one catalogue per code, named after it, such as de.mo. It stops at the first
        // failure and returns false, so callers wrap it in ASSERT_TRUE.
        bool addCatalogues( const std::vector<std::string> & codes ) const
        {
            for ( const std::string & code : codes ) {
                if ( !kit::writeLanguageCatalogue( _roots.last() + "/files/lang/" + code + ".mo", code ) ) {
                    return false;
                }
            }
            return true;
        }

        // The last character code of the normal font serves as a cheap sign of which letters are
        // loaded: 127, 255 or 287 in these tests.
        static uint32_t normalLetters() { return norvane::AGG::ASCIILastSupportedCharacter( LegacyFont::NORMAL ); }

    private:
        kit::IsolatedRoots _roots;
        kit::TempDir _closed;
    };
} // namespace

TEST( SupportedLanguage, CodesAndNamesOfTheSevenLanguagesAndEmptyTextsBeyond )
{
    struct Case
    {
        int value;
        const char * code;
        const char * name;
    };
    // Values 0 to 6 are languages; 7, -1 and 255 lie outside and must give empty texts, not null.
    // English has an empty code as well, so an empty code alone does not mean an unknown language.
    const Case cases[] = {
        { 0, "", "English" },   { 1, "fr", "French" }, { 2, "pl", "Polish" }, { 3, "de", "German" }, { 4, "ru", "Russian" },
        { 5, "it", "Italian" }, { 6, "cs", "Czech" },  { 7, "", "" },         { -1, "", "" },        { 255, "", "" },
    };
    for ( const Case & c : cases ) {
        const auto language = static_cast<SupportedLanguage>( c.value );
        const char * code = norvane::getLanguageAbbreviation( language );
        const char * name = norvane::getLanguageName( language );
        ASSERT_NE( code, nullptr ) << c.value;
        ASSERT_NE( name, nullptr ) << c.value;
        EXPECT_STREQ( code, c.code ) << c.value;
        EXPECT_STREQ( name, c.name ) << c.value;
    }
}

TEST( SupportedLanguage, ReadFromCodesAndEnglishNamesInAnyCaseAndEnglishOtherwise )
{
    struct Case
    {
        const char * text;
        SupportedLanguage language;
    };
    // The whole text has to match, whatever its case: a trailing space, a single first letter or
    // the French spelling of the name all fall back to English.
    const Case cases[] = {
        { "fr", SupportedLanguage::French },       { "FR", SupportedLanguage::French },       { "french", SupportedLanguage::French },
        { "FrEnCh", SupportedLanguage::French },   { "pl", SupportedLanguage::Polish },       { "Polish", SupportedLanguage::Polish },
        { "de", SupportedLanguage::German },       { "GERMAN", SupportedLanguage::German },   { "ru", SupportedLanguage::Russian },
        { "russian", SupportedLanguage::Russian }, { "it", SupportedLanguage::Italian },      { "Italian", SupportedLanguage::Italian },
        { "cs", SupportedLanguage::Czech },        { "czech", SupportedLanguage::Czech },     { "", SupportedLanguage::English },
        { "en", SupportedLanguage::English },      { "english", SupportedLanguage::English }, { "es", SupportedLanguage::English },
        { "fr ", SupportedLanguage::English },     { "f", SupportedLanguage::English },       { "francais", SupportedLanguage::English },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( norvane::getLanguageFromAbbreviation( c.text ), c.language ) << '"' << c.text << '"';
    }
}

TEST( SupportedLanguage, EveryCodeReadsBackAsItsLanguage )
{
    // English takes part too: its code is empty, and an empty text reads back as English.
    for ( int value = 0; value <= 6; ++value ) {
        const auto language = static_cast<SupportedLanguage>( value );
        EXPECT_EQ( norvane::getLanguageFromAbbreviation( norvane::getLanguageAbbreviation( language ) ), language ) << value;
    }
}

TEST( FontType, SizeThenColourInTwoBytes )
{
    const norvane::FontType normalYellow( norvane::FontSize::NORMAL, norvane::FontColor::YELLOW );
    uint8_t bytes[2] = {};
    // The byte comparison below makes sense only if the type is exactly two bytes, so any other
    // size stops the build.
    static_assert( sizeof( normalYellow ) == sizeof( bytes ) );
    std::memcpy( bytes, &normalYellow, sizeof( bytes ) );
    // The first byte is the size, NORMAL being 1, and the second the colour, YELLOW being 2.
    // Swapping the fields or renumbering either enum would fail here.
    EXPECT_EQ( bytes[0], 1 );
    EXPECT_EQ( bytes[1], 2 );
    EXPECT_EQ( normalYellow, norvane::FontType( norvane::FontSize::NORMAL, norvane::FontColor::YELLOW ) );
    EXPECT_NE( normalYellow, norvane::FontType( norvane::FontSize::NORMAL, norvane::FontColor::GRAY ) );
}

TEST( SupportedLanguage, FontChecksumsOfTheEditionsAndEnglishForAnyOther )
{
    for ( const Edition & edition : editions ) {
        EXPECT_EQ( norvane::getLanguageFromFontChecksum( edition.checksum ), edition.language ) << std::hex << edition.checksum;
    }
    // 0x406967B8 is one below the French checksum, so a near match must not count.
    for ( const uint32_t other : { 0U, 0x406967B8U, 0xFFFFFFFFU } ) {
        EXPECT_EQ( norvane::getLanguageFromFontChecksum( other ), SupportedLanguage::English ) << std::hex << other;
    }
}

TEST_F( Languages, TheDataSetsLanguageComesFromItsFontSheet )
{
    for ( const Edition & edition : editions ) {
        // Each pass replaces the data set of the pass before, so the answer has to follow the new
        // font sheet and not be remembered.
        ASSERT_TRUE( install( edition.checksum ) ) << std::hex << edition.checksum;
        EXPECT_EQ( norvane::getResourceLanguage(), edition.language ) << std::hex << edition.checksum;
    }
    // The last edition installed was Czech, so English here shows that nothing of it stays behind.
    ASSERT_TRUE( install( 0 ) );
    EXPECT_EQ( norvane::getResourceLanguage(), SupportedLanguage::English );
}

TEST_F( Languages, WithoutADataSetTheLanguageIsEnglish )
{
    // Nothing was installed, so there is no font sheet to take a checksum from.
    EXPECT_EQ( norvane::getResourceLanguage(), SupportedLanguage::English );
}

TEST_F( Languages, GeneratedLettersOnlyForALanguageOtherThanTheDataSets )
{
    struct Case
    {
        // 0 selects the plain English data set, as in install().
        uint32_t edition;
        const char * code;
        uint32_t lastCharacter;
    };
    const Case cases[] = {
        // The last code is 31 + the letter count: 256 letters for German, 224 for Polish and Russian.
        { 0, "de", 287 },
        { 0, "german", 287 },
        { 0, "ru", 255 },
        { 0, "fr", 127 },
        { 0, "it", 127 },
        { 0, "", 127 },
        { 0, "xx", 127 },
        // The edition's own letters serve its own language.
        { 0x04745D1D, "de", 127 },
        { 0xD5CF8AF3, "ru", 127 },
        { 0x1CEBD099, "cs", 127 },
        { 0x1CEBD099, "de", 287 },
    };
    for ( const Case & c : cases ) {
        ASSERT_TRUE( install( c.edition ) );
        // The letters are changed directly, without the settings, so no catalogue is needed. Names
        // work like codes, and the unknown "xx" counts as English.
        norvane::updateAlphabet( c.code );
        EXPECT_EQ( normalLetters(), c.lastCharacter ) << std::hex << c.edition << " " << c.code;
        // An empty code must drop generated letters again: the last row goes from 127 to 287 for
        // German on the Czech edition and back to 127.
        norvane::updateAlphabet( "" );
        EXPECT_EQ( normalLetters(), 127U ) << std::hex << c.edition << " " << c.code;
    }
}

TEST_F( Languages, SwitchingTheGameLanguageSwitchesTheLetters )
{
    ASSERT_TRUE( install( 0 ) );
    ASSERT_TRUE( addCatalogues( { "de" } ) );

    // True means that the texts were switched as well, which needs the catalogue written above.
    EXPECT_TRUE( Settings::Get().setGameLanguage( "de" ) );
    EXPECT_EQ( normalLetters(), 287U );
    EXPECT_STREQ( Translation::gettext( "Castle" ), kit::castleIn( "de" ).c_str() );

    // A language without a catalogue keeps its letters but shows English texts.
    EXPECT_FALSE( Settings::Get().setGameLanguage( "ru" ) );
    // 255 is 31 + 224, the Russian letters, although the call returned false.
    EXPECT_EQ( normalLetters(), 255U );
    EXPECT_STREQ( Translation::gettext( "Castle" ), "Castle" );

    // English needs no catalogue, so going back to it succeeds even after the failed switch.
    EXPECT_TRUE( Settings::Get().setGameLanguage( "" ) );
    EXPECT_EQ( normalLetters(), 127U );
}

TEST_F( Languages, OfferedAreEnglishAndTheLanguagesWithCatalogues )
{
    ASSERT_TRUE( install( 0 ) );
    ASSERT_TRUE( addCatalogues( { "fr", "de", "it" } ) );

    struct Case
    {
        const char * configured;
        const char * restored;
    };
    // The configured language comes back as its code; an unknown one as English.
    const Case cases[] = { { "", "" }, { "de", "de" }, { "french", "fr" }, { "ru", "ru" } };
    for ( const Case & c : cases ) {
        // The result is not checked, because "ru" has no catalogue here and gives false.
        Settings::Get().setGameLanguage( c.configured );
        // Polish and Russian have letters but no catalogue: they are left out without a word, as is the configured
        // language when it has none.
        testing::internal::CaptureStderr();
        const std::vector<SupportedLanguage> offered = norvane::getSupportedLanguages();
        // Reading the captured text also ends the capture, which must happen before the next pass
        // starts another.
        const std::string said = testing::internal::GetCapturedStderr();
        // Italian is missing although its catalogue was written, so a catalogue alone does not get
        // a language offered.
        EXPECT_EQ( offered,
                   ( std::vector<SupportedLanguage>{ SupportedLanguage::English, SupportedLanguage::French, SupportedLanguage::German } ) )
            << c.configured;
        EXPECT_EQ( said, "" ) << c.configured;
        // Read after the list was built, so it shows that building the list leaves the configured
        // language in force.
        EXPECT_EQ( Settings::Get().getGameLanguage(), c.restored ) << c.configured;
    }
}

TEST_F( Languages, AnEditionOffersItsOwnLanguageFirst )
{
    ASSERT_TRUE( install( 0x1CEBD099 ) );
    ASSERT_TRUE( addCatalogues( { "cs", "fr", "pl", "de", "ru", "it" } ) );

    // Czech moves up to second place as the edition's own language; the others follow in the order
    // of their enum values. Italian is again left out despite its catalogue.
    EXPECT_EQ( norvane::getSupportedLanguages(),
               ( std::vector<SupportedLanguage>{ SupportedLanguage::English, SupportedLanguage::Czech, SupportedLanguage::French,
                                                 SupportedLanguage::Polish, SupportedLanguage::German, SupportedLanguage::Russian } ) );

    // The German edition is not offered German twice.
    ASSERT_TRUE( install( 0x04745D1D ) );
    // German now stands second and is gone from its usual place after Polish. Czech, offered under
    // its own edition, is not offered here.
    EXPECT_EQ( norvane::getSupportedLanguages(),
               ( std::vector<SupportedLanguage>{ SupportedLanguage::English, SupportedLanguage::German, SupportedLanguage::French,
                                                 SupportedLanguage::Polish, SupportedLanguage::Russian } ) );
}

TEST_F( Languages, SwitchersNestAndPutTheLanguageBack )
{
    ASSERT_TRUE( install( 0 ) );
    ASSERT_TRUE( addCatalogues( { "fr", "de" } ) );
    // French is the outermost language, different from both switched ones, so each step back can
    // be told apart.
    ASSERT_TRUE( Settings::Get().setGameLanguage( "fr" ) );
    {
        // The switcher works by its scope: it sets the language when built and restores the one it
        // found when destroyed. It needs a name, since an unnamed temporary would end at once.
        const norvane::LanguageSwitcher german( SupportedLanguage::German );
        EXPECT_EQ( Settings::Get().getGameLanguage(), "de" );
        EXPECT_EQ( normalLetters(), 287U );
        {
            const norvane::LanguageSwitcher english( SupportedLanguage::English );
            EXPECT_EQ( Settings::Get().getGameLanguage(), "" );
            EXPECT_STREQ( Translation::gettext( "Castle" ), "Castle" );
            EXPECT_EQ( normalLetters(), 127U );
        }
        // The inner switcher restores German, which it found, and not French, which was set at the
        // start.
        EXPECT_EQ( Settings::Get().getGameLanguage(), "de" );
        EXPECT_STREQ( Translation::gettext( "Castle" ), kit::castleIn( "de" ).c_str() );
    }
    EXPECT_EQ( Settings::Get().getGameLanguage(), "fr" );
    EXPECT_STREQ( Translation::gettext( "Castle" ), kit::castleIn( "fr" ).c_str() );

    testing::internal::CaptureStderr();
    {
        // 9 is beyond the last language, 6. The switcher reports it and acts as for English, and
        // French must still come back when it ends.
        const norvane::LanguageSwitcher unknown( static_cast<SupportedLanguage>( 9 ) );
        EXPECT_EQ( Settings::Get().getGameLanguage(), "" );
        EXPECT_STREQ( Translation::gettext( "Castle" ), "Castle" );
    }
    // Read after the scope has closed, so messages from the restoring are captured as well.
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE( kit::contains( errors, "Unknown language 9" ) ) << errors;
    EXPECT_EQ( Settings::Get().getGameLanguage(), "fr" );
}
