#include "ui_language.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "ui_text.h"

using norvane::SupportedLanguage;

TEST( SupportedLanguage, CodesAndNamesOfTheSevenLanguagesAndEmptyTextsBeyond )
{
    struct Case
    {
        int value;
        const char * code;
        const char * name;
    };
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
    for ( int value = 0; value <= 6; ++value ) {
        const auto language = static_cast<SupportedLanguage>( value );
        EXPECT_EQ( norvane::getLanguageFromAbbreviation( norvane::getLanguageAbbreviation( language ) ), language ) << value;
    }
}

TEST( FontType, SizeThenColourInTwoBytes )
{
    const norvane::FontType normalYellow( norvane::FontSize::NORMAL, norvane::FontColor::YELLOW );
    uint8_t bytes[2] = {};
    static_assert( sizeof( normalYellow ) == sizeof( bytes ) );
    std::memcpy( bytes, &normalYellow, sizeof( bytes ) );
    EXPECT_EQ( bytes[0], 1 );
    EXPECT_EQ( bytes[1], 2 );
    EXPECT_EQ( normalYellow, norvane::FontType( norvane::FontSize::NORMAL, norvane::FontColor::YELLOW ) );
    EXPECT_NE( normalYellow, norvane::FontType( norvane::FontSize::NORMAL, norvane::FontColor::GRAY ) );
}
