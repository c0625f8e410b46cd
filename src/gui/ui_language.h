// The languages the game can be shown in and their two-letter codes.
//
// A language is stored and passed as an int; its code is what the configuration
// file and the translation catalogue names carry (English has the empty code).
// Codes and English language names are both accepted when reading, in any letter
// case. The tables behind these lookups are fixed for the whole run.
#pragma once

#include <string>

namespace norvane {
    enum class SupportedLanguage : int
    {
        English = 0,
        French = 1,
        Polish = 2,
        German = 3,
        Russian = 4,
        Italian = 5,
        Czech = 6
    };

    // The translated name of the language; the empty text for a value outside the seven languages.
    const char * getLanguageName( SupportedLanguage language );

    // The code ("" for English, "fr", "pl", "de", "ru", "it", "cs"); also the empty text for a value outside the
    // seven languages, which so reads back as English.
    const char * getLanguageAbbreviation( SupportedLanguage language );

    // The language of a code or an English language name ("fr", "French", "FRENCH"); English for the empty text and
    // for anything not known.
    SupportedLanguage getLanguageFromAbbreviation( const std::string & abbreviation );
} // namespace norvane
