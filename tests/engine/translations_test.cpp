/*
 * Checks the reading of mo catalogues and the lookups made in them. Images come either from
 * msgfmt, through the kit's message lists, or from `kit::RawMo`, which lets a test set header
 * words and message pairs directly. Tests of `Translation::Catalogue` own their objects. Tests of
 * the free functions share one bound language and one cache per process: a bind finds the domain
 * in the cache or reads the file, and `gettext`, `ngettext` and `StringLower` then answer from it
 * until the next bind or reset.
 */
#include "translations.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_files.h"
#include "kit_mo.h"

namespace {
    constexpr const char * russianPluralRule =
        "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";

    kit::MoCatalogue russianCatalogue()
    {
        kit::MoCatalogue catalogue;
        catalogue.pluralForms = russianPluralRule;
        // The second field is the plural source text, and an empty one makes a plain message. The
        // part before '|' is context and belongs to the key.
        catalogue.messages = { { "maps|Small", "", { "Маленькая" } },
                               { "Castle", "", { "Замок" } },
                               { "%{count} day", "%{count} days", { "%{count} день", "%{count} дня", "%{count} дней" } } };
        return catalogue;
    }

    // One plural message with six forms named after their index, enough for every rule.
    kit::MoCatalogue sixFormCatalogue()
    {
        kit::MoCatalogue catalogue;
        // This header rule would pick form n % 6. The tests expect other forms for many counts,
        // which shows that the choice comes from the domain name and not from the header.
        catalogue.pluralForms = "nplurals=6; plural=n%6;";
        catalogue.messages = { { "Castle", "", { "Chateau" } }, { "week", "weeks", { "f0", "f1", "f2", "f3", "f4", "f5" } } };
        return catalogue;
    }

    // Catalogues made by the system's catalogue compiler; skipped without one.
    class MsgfmtCatalogue : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Skipping in SetUp keeps the test body from running, so `compile` is not reached
            // without msgfmt.
            if ( kit::msgfmtPath().empty() ) {
                GTEST_SKIP() << "msgfmt was not found at build time";
            }
        }

        static std::vector<uint8_t> compile( const kit::MoCatalogue & catalogue )
        {
            std::vector<uint8_t> image = kit::compileMo( catalogue );
            // ASSERT macros need a function that returns void, so this one records the failure and
            // returns the empty image.
            EXPECT_FALSE( image.empty() ) << "msgfmt refused:\n" << kit::poText( catalogue );
            return image;
        }

        static Translation::Catalogue open( const std::string & domain, const kit::MoCatalogue & catalogue )
        {
            // The same holds here: a catalogue that did not open is still handed back after the
            // failure is recorded.
            Translation::Catalogue result;
            EXPECT_TRUE( result.open( domain, compile( catalogue ) ) );
            return result;
        }
    };

    // Opens a catalogue image and returns the error lines written meanwhile.
    std::string openLogged( Translation::Catalogue & catalogue, const std::string & domain, std::vector<uint8_t> image, bool & opened )
    {
        // The capture must start before the open and end right after it, because only one capture
        // of stderr can be active at a time. The log is the return value, so the outcome goes out
        // through `opened`.
        testing::internal::CaptureStderr();
        opened = catalogue.open( domain, std::move( image ) );
        return testing::internal::GetCapturedStderr();
    }

    using kit::contains;

    // Every test leaves no catalogue bound. Domain names bound here are unique
    // per test: the cache outlives a test when all run in one process.
    class BoundCatalogue : public MsgfmtCatalogue
    {
    protected:
        // The destructor also runs when an ASSERT has left the test early, so the next test starts
        // without a language. Its body finishes before `folder` is destroyed.
        ~BoundCatalogue() override { Translation::reset(); }

        // Writing again under the same name replaces the file's content, which is how the tests
        // below change a catalogue behind the cache's back. The returned path can go straight into
        // a bind.
        std::string write( const std::string & name, const std::vector<uint8_t> & image ) const
        {
            const std::string path = folder.file( name );
            EXPECT_TRUE( kit::writeFile( path, image ) );
            return path;
        }

        kit::TempDir folder;
    };
} // namespace

TEST( Translation, WithoutCatalogueTextsLoseTheirContext )
{
    // The bound language belongs to the process and not to this test, so it is cleared first.
    Translation::reset();

    struct Case
    {
        const char * text;
        const char * expected;
    };
    // Only the text up to the first '|' is context, so "a|b|c" keeps "b|c". When nothing follows
    // the bar, as in "Small|" and "|", the text is returned whole.
    const Case cases[] = {
        { "maps|Small", "Small" }, { "Small", "Small" }, { "Small|", "Small|" }, { "a|b|c", "b|c" }, { "|x", "x" }, { "|", "|" }, { "", "" }
    };
    for ( const Case & c : cases ) {
        const char * result = Translation::gettext( c.text );
        EXPECT_STREQ( result, c.expected ) << c.text;
        // Nothing is copied: the result points into the caller's text.
        EXPECT_GE( result, c.text );
        // The + 1 admits the terminating zero as a target: for the empty text the result points at
        // offset 0 while the size is 0.
        EXPECT_LT( result, c.text + std::string( c.text ).size() + 1 );
    }

    // The length is 10 for the text, 1 for the zero byte and 4 for the rest. Only what stands
    // before the zero byte shows in the result.
    const std::string withZero( "maps|Small\0junk", 15 );
    EXPECT_STREQ( Translation::gettext( withZero ), "Small" );
}

TEST( Translation, WithoutCataloguePluralFollowsTheCount )
{
    Translation::reset();
    // With no catalogue bound the English rule applies: only 1 takes the singular, and 0 takes the
    // plural. The "%{count}" mark is returned as it is, for the caller to fill in.
    EXPECT_STREQ( Translation::ngettext( "army|one troop", "army|%{count} troops", 1 ), "one troop" );
    EXPECT_STREQ( Translation::ngettext( "army|one troop", "army|%{count} troops", 5 ), "%{count} troops" );
    EXPECT_STREQ( Translation::ngettext( "army|one troop", "army|%{count} troops", 0 ), "%{count} troops" );
    EXPECT_EQ( Translation::StringLower( "Peasant \xC0 ARMY" ), "peasant \xC0 army" );
}

TEST_F( MsgfmtCatalogue, RussianCatalogueTranslatesTextsAndThreePluralForms )
{
    const Translation::Catalogue catalogue = open( "ru", russianCatalogue() );
    EXPECT_EQ( catalogue.language(), 28u );
    EXPECT_EQ( catalogue.encoding(), "UTF-8" );
    EXPECT_EQ( catalogue.pluralForms(), russianPluralRule );

    EXPECT_STREQ( catalogue.gettext( "maps|Small" ), "Маленькая" );
    EXPECT_STREQ( catalogue.gettext( "Castle" ), "Замок" );
    EXPECT_STREQ( catalogue.gettext( "maps|Large" ), "Large" );
    // The context is part of the key, so "Small" alone does not find the entry of "maps|Small".
    EXPECT_STREQ( catalogue.gettext( "Small" ), "Small" );

    struct Case
    {
        unsigned long n;
        const char * form;
    };
    // Rows to check by hand: 101 ends in 1 but not in 11 and takes form 0, while 111 ends in 11
    // and takes form 2. 22 ends in 2 and lies outside 10 to 19, so it takes form 1; 12 lies inside
    // and takes form 2.
    const Case cases[] = { { 1, "%{count} день" },  { 21, "%{count} день" }, { 101, "%{count} день" }, { 2, "%{count} дня" },
                           { 3, "%{count} дня" },   { 4, "%{count} дня" },   { 22, "%{count} дня" },   { 0, "%{count} дней" },
                           { 5, "%{count} дней" },  { 11, "%{count} дней" }, { 12, "%{count} дней" },  { 14, "%{count} дней" },
                           { 25, "%{count} дней" }, { 111, "%{count} дней" } };
    for ( const Case & c : cases ) {
        EXPECT_STREQ( catalogue.ngettext( "%{count} day", "%{count} days", c.n ), c.form ) << "n = " << c.n;
    }

    // An entry the catalogue lacks gives the singular whatever the count.
    for ( const unsigned long n : { 0ul, 1ul, 5ul } ) {
        // This differs from having no catalogue at all, where a count of 5 would choose the plural
        // text.
        EXPECT_STREQ( catalogue.ngettext( "army|%{count} hero", "army|%{count} heroes", n ), "%{count} hero" ) << "n = " << n;
    }
}

TEST_F( MsgfmtCatalogue, EachLanguagePicksItsPluralForm )
{
    // One image serves all rows, so any difference between them comes from the domain name alone.
    const std::vector<uint8_t> image = compile( sixFormCatalogue() );

    struct Case
    {
        const char * domain;
        unsigned long n;
        const char * form;
    };
    // Short codes and full names such as "fr" and "french" are both understood. With n = 2, "fr"
    // gives f1 where the header's n % 6 would give f2. In "sr" the count 1 has a form of its own,
    // f3, while 21 takes f0. For "ar" the last two digits decide in 103, which takes f3 as 3 does
    // in that rule. The last row's count does not fit a signed 32-bit integer; it ends in 0 and so
    // takes f2.
    const Case cases[] = {
        { "fr", 0, "f0" },     { "fr", 1, "f0" },        { "fr", 2, "f1" },
        { "french", 7, "f1" }, { "de", 0, "f0" },        { "de", 1, "f0" },
        { "de", 5, "f0" },     { "german", 2, "f0" },    { "sk", 1, "f1" },
        { "sk", 3, "f2" },     { "sk", 5, "f0" },        { "sk", 0, "f0" },
        { "sr", 1, "f3" },     { "sr", 21, "f0" },       { "sr", 2, "f1" },
        { "sr", 11, "f2" },    { "pl", 1, "f0" },        { "pl", 22, "f1" },
        { "pl", 12, "f2" },    { "pl", 21, "f2" },       { "ar", 0, "f0" },
        { "ar", 2, "f2" },     { "ar", 103, "f3" },      { "ar", 111, "f4" },
        { "ar", 100, "f5" },   { "sl", 101, "f0" },      { "sl", 2, "f1" },
        { "sl", 4, "f2" },     { "sl", 5, "f3" },        { "mk", 11, "f0" },
        { "mk", 2, "f1" },     { "nl", 0, "f1" },        { "nb", 1, "f0" },
        { "hr", 23, "f1" },    { "lt", 10, "f2" },       { "el", 1, "f0" },
        { "pt", 2, "f1" },     { "macedonia", 3, "f1" }, { "ru", 4000000000ul, "f2" },
    };
    for ( const Case & c : cases ) {
        Translation::Catalogue catalogue;
        ASSERT_TRUE( catalogue.open( c.domain, image ) );
        EXPECT_STREQ( catalogue.ngettext( "week", "weeks", c.n ), c.form ) << c.domain << " n = " << c.n;
        EXPECT_STREQ( catalogue.gettext( "Castle" ), "Chateau" ) << c.domain;
    }
}

TEST_F( MsgfmtCatalogue, SomeLanguagesNeverTakePluralsFromTheCatalogue )
{
    const std::vector<uint8_t> image = compile( sixFormCatalogue() );

    // Names are matched with their case, so "RU" and "Fr" count as unknown. For these domains
    // plain texts are still translated, but plurals use the English rule on the source texts.
    for ( const char * domain : { "ca", "catalan", "hu", "hungarian", "RU", "Fr", "xx", "" } ) {
        Translation::Catalogue catalogue;
        ASSERT_TRUE( catalogue.open( domain, image ) );
        EXPECT_STREQ( catalogue.gettext( "Castle" ), "Chateau" ) << domain;
        EXPECT_STREQ( catalogue.ngettext( "week", "weeks", 1 ), "week" ) << domain;
        EXPECT_STREQ( catalogue.ngettext( "week", "weeks", 2 ), "weeks" ) << domain;
        EXPECT_STREQ( catalogue.ngettext( "week", "weeks", 0 ), "weeks" ) << domain;
    }
}

TEST( TranslationCatalogue, TooFewPluralFormsFallBackToTheEnglishText )
{
    kit::RawMo raw;
    // The zero byte inside a source text separates singular from plural, and those inside a
    // translation separate its forms. The lengths are given because a plain C string would end at
    // the first zero: 5 + 1 + 6 + 1 + 7 = 20 for the last one.
    raw.pairs = { { "", "Content-Type: text/plain; charset=UTF-8\n" },
                  { std::string( "day\0days", 8 ), "den" },
                  { std::string( "town\0towns", 10 ), std::string( "gorod\0goroda\0gorodov", 20 ) } };
    const std::vector<uint8_t> image = raw.build();

    struct Case
    {
        const char * domain;
        const char * singular;
        const char * plural;
        unsigned long n;
        const char * expected;
    };
    // "day" has only form 0, so "ru" with n = 2, which asks for form 1, falls back to "days".
    // "town" has three forms: "sr" with n = 1 asks for form 3 and "ar" with n = 100 for form 5,
    // and neither exists. The fallback follows the English rule, so the first gives "town" and the
    // second "towns".
    const Case cases[] = {
        { "ru", "day", "days", 1, "den" },       { "ru", "day", "days", 2, "days" },   { "ru", "day", "days", 5, "days" },
        { "ru", "town", "towns", 5, "gorodov" }, { "sr", "town", "towns", 1, "town" }, { "sr", "town", "towns", 2, "goroda" },
        { "ar", "town", "towns", 100, "towns" },
    };
    for ( const Case & c : cases ) {
        Translation::Catalogue catalogue;
        ASSERT_TRUE( catalogue.open( c.domain, image ) );
        EXPECT_STREQ( catalogue.ngettext( c.singular, c.plural, c.n ), c.expected ) << c.domain << " " << c.singular << " n = " << c.n;
    }
}

TEST_F( MsgfmtCatalogue, Cp1251CatalogueLowersCyrillicLetters )
{
    kit::MoCatalogue source;
    source.charset = "CP1251";
    source.messages = { { "Castle", "", { "\xC7\xE0\xEC\xEE\xEA" } } };
    const Translation::Catalogue catalogue = open( "ru", source );
    EXPECT_EQ( catalogue.encoding(), "CP1251" );
    EXPECT_STREQ( catalogue.gettext( "Castle" ), "\xC7\xE0\xEC\xEE\xEA" );

    // The first two letters move up by 0x20. 0xA8 lies outside that range and becomes 0xB8 through
    // a pair of its own.
    EXPECT_EQ( catalogue.StringLower( "\xC0\xC9\xA8" ), "\xE0\xE9\xB8" );
    EXPECT_EQ( catalogue.StringLower( "ABC xyz 09 \xDF\xE0\xFF" ), "abc xyz 09 \xFF\xE0\xFF" );

    // Every byte outside the two letter ranges and the sixteen pairs stays.
    const uint8_t pairs[][2] = { { 0x80, 0x90 }, { 0x81, 0x83 }, { 0x8A, 0x9A }, { 0x8C, 0x9C }, { 0x8D, 0x9D }, { 0x8E, 0x9E },
                                 { 0x8F, 0x9F }, { 0xA1, 0xA2 }, { 0xA3, 0xB3 }, { 0xA5, 0xB9 }, { 0xA8, 0xB8 }, { 0xAA, 0xBA },
                                 { 0xAF, 0xBF }, { 0xB2, 0xB3 }, { 0xBC, 0xBE }, { 0xBD, 0xBE } };
    for ( int byte = 0; byte < 256; ++byte ) {
        // Builds the expected mapping independently of the catalogue: the two ranges move up by
        // 0x20, as 0xC9 to 0xE9, and the pairs set the remaining capitals. No pair starts inside a
        // range, so the order of the two steps does not matter. Bytes that match neither keep
        // their own value.
        int expected = byte;
        if ( ( byte >= 0x41 && byte <= 0x5A ) || ( byte >= 0xC0 && byte <= 0xDF ) ) {
            expected = byte + 0x20;
        }
        for ( const auto & pair : pairs ) {
            if ( pair[0] == byte ) {
                expected = pair[1];
            }
        }
        // The count constructor also works for byte 0, which would end a C string.
        const std::string lowered = catalogue.StringLower( std::string( 1, static_cast<char>( byte ) ) );
        ASSERT_EQ( lowered.size(), 1u );
        // The cast is needed because char may be signed, and bytes from 0x80 up would then compare
        // as negative numbers.
        EXPECT_EQ( static_cast<uint8_t>( lowered[0] ), expected ) << "byte " << byte;
    }
}

TEST_F( MsgfmtCatalogue, LowerCasingDependsOnLanguageAndCodePage )
{
    kit::MoCatalogue cp1250;
    cp1250.charset = "CP1250";
    cp1250.messages = { { "Castle", "", { "Hrad" } } };
    // The copies are taken from `cp1250` so that the four sources differ in their charset only.
    kit::MoCatalogue cp1251German = cp1250;
    cp1251German.charset = "CP1251";
    kit::MoCatalogue utf8 = cp1250;
    utf8.charset = "UTF-8";
    kit::MoCatalogue noCharset = cp1250;
    noCharset.charset.clear();

    struct Case
    {
        const char * domain;
        // A reference, so the sources declared above must outlive the table.
        const kit::MoCatalogue & source;
        const char * expected;
    };
    // The language is looked at before the code page. German texts stay as they are, ASCII
    // capitals included, with either charset. For the others CP1250 lowers its own letters too, as
    // 0xC0 to 0xE0 and 0xA5 to 0xB9, while UTF-8 or a missing charset lowers ASCII only.
    const Case cases[] = { { "pl", cp1250, "\xE0\xB9 army" },
                           { "de", cp1251German, "\xC0\xA5 ARMY" },
                           { "german", utf8, "\xC0\xA5 ARMY" },
                           { "cs", utf8, "\xC0\xA5 army" },
                           { "it", noCharset, "\xC0\xA5 army" } };
    for ( const Case & c : cases ) {
        const Translation::Catalogue catalogue = open( c.domain, c.source );
        EXPECT_EQ( catalogue.StringLower( "\xC0\xA5 ARMY" ), c.expected ) << c.domain;
    }
}

TEST( TranslationCatalogue, RevisionWordOnlyChecksTheMajorRevision )
{
    struct Case
    {
        uint32_t revision;
        bool opens;
        const char * message;
    };
    // The high 16 bits are the major revision and must be 0. The low 16 bits are the minor
    // revision and may have any value, as 0x0000FFFF shows.
    const Case cases[] = { { 0x00000000, true, "" },
                           { 0x00000001, true, "" },
                           { 0x0000FFFF, true, "" },
                           { 0x00010000, false, "open:  incorrect major version: 0x0001\n" },
                           { 0xFFFF0001, false, "open:  incorrect major version: 0xffff\n" } };
    for ( const Case & c : cases ) {
        kit::RawMo raw;
        raw.revision = c.revision;
        raw.pairs = { { "Castle", "Zamok" } };

        Translation::Catalogue catalogue;
        bool opened = false;
        const std::string log = openLogged( catalogue, "ru", raw.build(), opened );
        EXPECT_EQ( opened, c.opens ) << std::hex << c.revision;
        if ( c.opens ) {
            EXPECT_EQ( log, "" );
            EXPECT_STREQ( catalogue.gettext( "Castle" ), "Zamok" );
        }
        else {
            EXPECT_TRUE( contains( log, c.message ) ) << log;
            // A catalogue that refused its image can still be asked and returns the source text.
            EXPECT_STREQ( catalogue.gettext( "Castle" ), "Castle" );
        }
    }
}

TEST( TranslationCatalogue, WrongMagicNumberIsRefused )
{
    kit::RawMo bigEndian;
    // This is the mo magic number 0x950412de with its bytes swapped, as a big-endian file would
    // show it. Such files are refused, not converted.
    bigEndian.magic = 0xde120495;
    kit::RawMo other;
    other.magic = 0x12345678;

    struct Case
    {
        std::vector<uint8_t> image;
        const char * message;
    };
    // An image shorter than the magic number reads as if filled up with zero bytes: de 12 gives
    // 0x000012de in little-endian order, and no bytes give 0.
    const Case cases[] = { { bigEndian.build(), "open:  incorrect mo id: 0xde120495\n" },
                           { other.build(), "open:  incorrect mo id: 0x12345678\n" },
                           { {}, "open:  incorrect mo id: 0x00000000\n" },
                           { { 0xde, 0x12 }, "open:  incorrect mo id: 0x000012de\n" } };
    for ( const Case & c : cases ) {
        Translation::Catalogue catalogue;
        bool opened = true;
        const std::string log = openLogged( catalogue, "ru", c.image, opened );
        EXPECT_FALSE( opened );
        EXPECT_TRUE( contains( log, c.message ) ) << log;
    }
}

TEST( TranslationCatalogue, DamagedTextEntriesAreSkipped )
{
    kit::RawMo raw;
    raw.pairs = { { "", "Content-Type: text/plain; charset=CP1251\n" }, { "Castle", "Zamok" }, { "Small", "Malenkij" } };
    const std::vector<uint8_t> good = raw.build();
    // The place of a translation entry depends on the number of messages, so `count` goes into
    // each of its positions.
    const size_t count = raw.pairs.size();
    const uint32_t size = static_cast<uint32_t>( good.size() );

    struct Case
    {
        const char * damage;
        size_t position;
        uint32_t value;
    };
    // An entry is a length word followed by an offset word, hence the + 4 for offsets. Length 3
    // for "Castle" and 2 for "Zamok" stay inside the file, but the byte after the text is then a
    // letter and not the zero that must close it. A length of 0xFFFFFFFF becomes 0 when 1 is added
    // in 32 bits, so the range check must not be fooled by wrapping.
    const Case cases[] = {
        { "source offset past the end", kit::moSourceEntry( 1 ) + 4, size },
        { "source length past the end", kit::moSourceEntry( 1 ), size },
        { "source offset wrapping around 32 bits", kit::moSourceEntry( 1 ) + 4, 0xFFFFFFF0 },
        { "translation offset past the end", kit::moTranslationEntry( count, 1 ) + 4, size - 2 },
        { "translation length past the end", kit::moTranslationEntry( count, 1 ), 0xFFFFFFFF },
        { "source without its zero byte", kit::moSourceEntry( 1 ), 3 },
        { "translation without its zero byte", kit::moTranslationEntry( count, 1 ), 2 },
    };
    for ( const Case & c : cases ) {
        std::vector<uint8_t> image = good;
        // One word changes in a fresh copy, so the damage of one row does not reach the next.
        kit::putLE32( image, c.position, c.value );

        Translation::Catalogue catalogue;
        bool opened = false;
        const std::string log = openLogged( catalogue, "ru", image, opened );
        EXPECT_TRUE( opened ) << c.damage;
        EXPECT_TRUE( contains( log, "open:  incorrect text entry: 1\n" ) ) << c.damage << ": " << log;
        // The loss stays with the damaged entry: its text falls back to the source, while its
        // neighbour and the header still work.
        EXPECT_STREQ( catalogue.gettext( "Castle" ), "Castle" ) << c.damage;
        EXPECT_STREQ( catalogue.gettext( "Small" ), "Malenkij" ) << c.damage;
        EXPECT_EQ( catalogue.encoding(), "CP1251" ) << c.damage;
    }

    // A damaged header entry costs the header, not the catalogue.
    std::vector<uint8_t> image = good;
    kit::putLE32( image, kit::moTranslationEntry( count, 0 ) + 4, size );
    Translation::Catalogue catalogue;
    bool opened = false;
    const std::string log = openLogged( catalogue, "ru", image, opened );
    EXPECT_TRUE( opened );
    EXPECT_TRUE( contains( log, "open:  incorrect text entry: 0\n" ) ) << log;
    // The header supplies the encoding, so without it the encoding is empty although the catalogue
    // is open.
    EXPECT_EQ( catalogue.encoding(), "" );
    EXPECT_STREQ( catalogue.gettext( "Castle" ), "Zamok" );
}

TEST( TranslationCatalogue, TablesOutsideTheFileAreRefused )
{
    kit::RawMo raw;
    raw.pairs = { { "Castle", "Zamok" } };
    const std::vector<uint8_t> good = raw.build();

    struct Case
    {
        const char * damage;
        size_t position;
        uint32_t value;
    };
    // The mo header holds the message count at byte 8 and the offsets of the source and
    // translation tables at 12 and 16. A table takes 8 bytes per message, so 100 messages need 800
    // bytes. 0xFFFFFFFC + 8 wraps to 4 in 32 bits and would look like a valid end.
    const Case cases[] = { { "huge count", 8, 0xFFFFFFFF },
                           { "count past the tables", 8, 100 },
                           { "source table past the end", 12, static_cast<uint32_t>( good.size() ) },
                           { "translation table wrapping around 32 bits", 16, 0xFFFFFFFC } };
    for ( const Case & c : cases ) {
        std::vector<uint8_t> image = good;
        kit::putLE32( image, c.position, c.value );

        Translation::Catalogue catalogue;
        bool opened = true;
        const std::string log = openLogged( catalogue, "ru", image, opened );
        EXPECT_FALSE( opened ) << c.damage;
        EXPECT_TRUE( contains( log, "open:  incorrect text tables" ) ) << c.damage << ": " << log;
    }

    // A file cut inside its header cannot hold its tables either.
    const std::vector<uint8_t> truncated( good.begin(), good.begin() + 20 );
    Translation::Catalogue catalogue;
    bool opened = true;
    // Only the refusal is checked here; the returned error lines are dropped.
    openLogged( catalogue, "ru", truncated, opened );
    EXPECT_FALSE( opened );
}

TEST( TranslationCatalogue, SecondTextWithTheSameKeyIsRefused )
{
    kit::RawMo raw;
    // The length 14 covers "Castle", the zero byte and "Castles". "Small" comes after the
    // collisions to show that loading goes on.
    raw.pairs = { { "Castle", "Zamok" }, { "Castle", "Krepost" }, { std::string( "Castle\0Castles", 14 ), "Gorod" }, { "Small", "Mal" } };

    Translation::Catalogue catalogue;
    bool opened = false;
    const std::string log = openLogged( catalogue, "ru", raw.build(), opened );
    EXPECT_TRUE( opened );
    // The plural entry's key is that of its singular, so it collides too.
    const std::string line = "open:  incorrect hash for: Castle\n";
    // Finds the line twice and then requires that there is no third, so exactly two entries were
    // refused. The first text with a key keeps its place.
    const size_t first = log.find( line );
    ASSERT_NE( first, std::string::npos ) << log;
    const size_t second = log.find( line, first + 1 );
    ASSERT_NE( second, std::string::npos ) << log;
    EXPECT_EQ( log.find( line, second + 1 ), std::string::npos ) << log;
    EXPECT_STREQ( catalogue.gettext( "Castle" ), "Zamok" );
    EXPECT_STREQ( catalogue.gettext( "Small" ), "Mal" );
}

TEST( TranslationCatalogue, EmptyCatalogueTranslatesNothing )
{
    Translation::Catalogue catalogue;
    bool opened = false;
    const std::string log = openLogged( catalogue, "fr", kit::RawMo{}.build(), opened );
    EXPECT_TRUE( opened );
    EXPECT_EQ( log, "" );
    EXPECT_EQ( catalogue.encoding(), "" );
    EXPECT_STREQ( catalogue.gettext( "maps|Small" ), "Small" );
    // The catalogue is open but lacks the entry, so the singular comes back even for 2.
    EXPECT_STREQ( catalogue.ngettext( "day", "days", 2 ), "day" );
}

TEST_F( BoundCatalogue, BindingTwiceReadsTheFileOnce )
{
    const std::string path = write( "ru.mo", compile( russianCatalogue() ) );
    ASSERT_TRUE( Translation::bindDomain( "ru", path.c_str() ) );
    // The pointer is kept to compare addresses later, not only texts.
    const char * small = Translation::gettext( "maps|Small" );
    EXPECT_STREQ( small, "Маленькая" );
    EXPECT_STREQ( Translation::ngettext( "%{count} day", "%{count} days", 22 ), "%{count} дня" );

    // The file is gone, yet the second bind finds the cached catalogue.
    ASSERT_TRUE( kit::writeTextFile( path, "not a catalogue" ) );
    // Resetting drops the current language but not the cache.
    Translation::reset();
    EXPECT_STREQ( Translation::gettext( "maps|Small" ), "Small" );
    ASSERT_TRUE( Translation::bindDomain( "ru", path.c_str() ) );
    // Compares the pointers themselves: the same address shows that the cached catalogue is in use
    // again and that nothing was read anew.
    EXPECT_EQ( Translation::gettext( "maps|Small" ), small );

    // A translation stays valid after a switch to no language.
    Translation::reset();
    EXPECT_STREQ( small, "Маленькая" );
}

TEST_F( BoundCatalogue, AForgottenCatalogueIsReadAgainAndItsTranslationsStayValid )
{
    kit::RawMo first;
    first.pairs = { { "Castle", "Burg" } };
    const std::string path = write( "de.mo", first.build() );
    ASSERT_TRUE( Translation::bindDomain( "de", path.c_str() ) );
    const char * castle = Translation::gettext( "Castle" );
    EXPECT_STREQ( castle, "Burg" );

    kit::RawMo second;
    second.pairs = { { "Castle", "Schloss" } };
    write( "de.mo", second.build() );
    // Without this call the bind below would find "de" in the cache and return the old text. The
    // next line shows that forgetting also ends the current binding.
    Translation::forgetCatalogues();
    EXPECT_STREQ( Translation::gettext( "Castle" ), "Castle" );
    ASSERT_TRUE( Translation::bindDomain( "de", path.c_str() ) );
    EXPECT_STREQ( Translation::gettext( "Castle" ), "Schloss" );
    // The forgotten catalogue's text is still readable here, so pointers given out earlier survive
    // both the forgetting and the new load.
    EXPECT_STREQ( castle, "Burg" );
}

TEST_F( BoundCatalogue, FailedBindKeepsThePreviousLanguage )
{
    kit::MoCatalogue french;
    french.messages = { { "Castle", "", { "Chateau" } } };
    // The path returned by `write` is a temporary that lives until the end of this full
    // expression, so its `c_str()` is valid during the call.
    ASSERT_TRUE( Translation::bindDomain( "keep-first", write( "first.mo", compile( french ) ).c_str() ) );

    kit::RawMo wrongMagic;
    wrongMagic.magic = 0x12345678;
    // The refused file translates "Castle" differently, so a switch to it in spite of the error
    // would show in the last check.
    wrongMagic.pairs = { { "Castle", "Burg" } };
    const std::string badPath = write( "bad.mo", wrongMagic.build() );

    testing::internal::CaptureStderr();
    EXPECT_FALSE( Translation::bindDomain( "keep-bad", badPath.c_str() ) );
    EXPECT_FALSE( Translation::bindDomain( "keep-missing", folder.file( "missing.mo" ).c_str() ) );
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_TRUE( contains( log, "open:  incorrect mo id: 0x12345678\n" ) ) << log;
    EXPECT_TRUE( contains( log, "open:  " + folder.file( "missing.mo" ) + ": No such file or directory\n" ) ) << log;
    EXPECT_STREQ( Translation::gettext( "Castle" ), "Chateau" );
}

TEST_F( BoundCatalogue, FailedBindCachesNothing )
{
    kit::RawMo wrongRevision;
    // The high half of the word makes this major revision 2.
    wrongRevision.revision = 0x00020000;
    wrongRevision.pairs = { { "Castle", "Hrad" } };
    const std::string path = write( "cs.mo", wrongRevision.build() );

    testing::internal::CaptureStderr();
    EXPECT_FALSE( Translation::bindDomain( "retry-after-failure", path.c_str() ) );
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE( contains( log, "open:  incorrect major version: 0x0002\n" ) ) << log;
    EXPECT_STREQ( Translation::gettext( "Castle" ), "Castle" );

    // Once the file is mended the same domain loads it.
    kit::RawMo mended = wrongRevision;
    mended.revision = 0;
    write( "cs.mo", mended.build() );
    // Binds the same domain name on purpose: had the failure left anything in the cache, the
    // corrected file would not be read.
    ASSERT_TRUE( Translation::bindDomain( "retry-after-failure", path.c_str() ) );
    EXPECT_STREQ( Translation::gettext( "Castle" ), "Hrad" );
}

TEST_F( BoundCatalogue, BoundLanguageDecidesLowerCasing )
{
    kit::MoCatalogue cp1251;
    cp1251.charset = "CP1251";
    cp1251.messages = { { "Castle", "", { "\xC7\xE0\xEC\xEE\xEA" } } };
    // The domain name is no known language, yet the letters are lowered by the catalogue's code
    // page.
    ASSERT_TRUE( Translation::bindDomain( "lower-cp1251", write( "cp1251.mo", compile( cp1251 ) ).c_str() ) );
    EXPECT_EQ( Translation::StringLower( "\xC0\xC9\xA8" ), "\xE0\xE9\xB8" );

    // The same image under "de" lowers nothing, which shows that the domain decides before the
    // charset does.
    ASSERT_TRUE( Translation::bindDomain( "de", write( "de.mo", compile( cp1251 ) ).c_str() ) );
    EXPECT_EQ( Translation::StringLower( "\xC0\xC9\xA8 Burg" ), "\xC0\xC9\xA8 Burg" );

    Translation::reset();
    // With no language bound only ASCII letters are lowered, so 'B' changes and the three high
    // bytes stay.
    EXPECT_EQ( Translation::StringLower( "\xC0\xC9\xA8 Burg" ), "\xC0\xC9\xA8 burg" );
}
