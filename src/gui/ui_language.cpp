#include "ui_language.h"

#include <cstddef>
#include <iterator>

#include "tools.h"
#include "translations.h"

namespace {
    struct LanguageRow
    {
        norvane::SupportedLanguage language;
        const char * code;
        const char * name;
    };

    // One row per language, in the order of their values.
    constexpr LanguageRow languages[] = {
        { norvane::SupportedLanguage::English, "", "English" },   { norvane::SupportedLanguage::French, "fr", "French" },
        { norvane::SupportedLanguage::Polish, "pl", "Polish" },   { norvane::SupportedLanguage::German, "de", "German" },
        { norvane::SupportedLanguage::Russian, "ru", "Russian" }, { norvane::SupportedLanguage::Italian, "it", "Italian" },
        { norvane::SupportedLanguage::Czech, "cs", "Czech" }
    };

    constexpr bool rowsFollowValues()
    {
        for ( size_t i = 0; i < std::size( languages ); ++i ) {
            if ( static_cast<size_t>( languages[i].language ) != i ) {
                return false;
            }
        }
        return true;
    }

    static_assert( rowsFollowValues(), "Language rows must follow the language values" );

    // The words a configured language may be given as: the code, or the English name in lower case. English itself
    // has no entry, so that every unknown word falls back to it.
    struct LanguageWord
    {
        const char * word;
        norvane::SupportedLanguage language;
    };

    constexpr LanguageWord languageWords[] = {
        { "fr", norvane::SupportedLanguage::French },  { "french", norvane::SupportedLanguage::French },
        { "pl", norvane::SupportedLanguage::Polish },  { "polish", norvane::SupportedLanguage::Polish },
        { "de", norvane::SupportedLanguage::German },  { "german", norvane::SupportedLanguage::German },
        { "ru", norvane::SupportedLanguage::Russian }, { "russian", norvane::SupportedLanguage::Russian },
        { "it", norvane::SupportedLanguage::Italian }, { "italian", norvane::SupportedLanguage::Italian },
        { "cs", norvane::SupportedLanguage::Czech },   { "czech", norvane::SupportedLanguage::Czech }
    };

    const LanguageRow * findRow( const norvane::SupportedLanguage language )
    {
        const int value = static_cast<int>( language );
        if ( value < 0 || static_cast<size_t>( value ) >= std::size( languages ) ) {
            return nullptr;
        }
        return &languages[value];
    }
} // namespace

namespace norvane {
    const char * getLanguageName( const SupportedLanguage language )
    {
        const LanguageRow * row = findRow( language );
        // Callers hand the text straight on to drawing and formatting, which take no null pointer.
        return row == nullptr ? "" : Translation::gettext( row->name );
    }

    const char * getLanguageAbbreviation( const SupportedLanguage language )
    {
        const LanguageRow * row = findRow( language );
        return row == nullptr ? "" : row->code;
    }

    SupportedLanguage getLanguageFromAbbreviation( const std::string & abbreviation )
    {
        if ( abbreviation.empty() ) {
            return SupportedLanguage::English;
        }

        const std::string word = StringLower( abbreviation );
        for ( const LanguageWord & entry : languageWords ) {
            if ( word == entry.word ) {
                return entry.language;
            }
        }
        return SupportedLanguage::English;
    }
} // namespace norvane
