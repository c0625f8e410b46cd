// The languages the game can be shown in and their two-letter codes.
//
// A language is stored and passed as an int; its code is what the configuration
// file and the translation catalogue names carry (English has the empty code).
// Codes and English language names are both accepted when reading, in any letter
// case. The tables behind these lookups are fixed for the whole run.
//
// The installed data set has a language of its own, told by the checksum of its
// normal font sheet. A language other than the data set's gets generated letters
// where the font code can make them (French, Polish, German, Russian); the data
// set's own letters serve every other case. Switching languages replaces the
// font letters in the sprite store, so nothing may draw meanwhile. Main thread
// only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

    // The language of a data set whose normal font sheet has this CRC-32; English for any unknown checksum.
    SupportedLanguage getLanguageFromFontChecksum( uint32_t checksum );

    // The language of the installed data set, from its normal font sheet "FONT.ICN"; English when the sheet is
    // missing or unknown.
    SupportedLanguage getResourceLanguage();

    // Loads the letters for the language a code (or English name) names: the data set's own letters for English,
    // for an unknown word and for the data set's own language, generated ones otherwise where they can be made.
    void updateAlphabet( const std::string & code );

    // The languages the player may choose: English, then the data set's own language when it is another, then
    // French, Polish, German and Russian; every language but English only when its catalogue can be bound. The game
    // language is switched to each candidate in turn and then back to the current one, given as its code.
    std::vector<SupportedLanguage> getSupportedLanguages();

    // Switches the game language (alphabet and catalogue) for the lifetime of the object and back at its end.
    // Switchers nest in the order of their scopes. A value outside the seven languages switches to English with an
    // error line.
    class LanguageSwitcher
    {
    public:
        explicit LanguageSwitcher( SupportedLanguage language );
        LanguageSwitcher( const LanguageSwitcher & ) = delete;
        LanguageSwitcher & operator=( const LanguageSwitcher & ) = delete;
        ~LanguageSwitcher();

    private:
        std::string _language;
    };
} // namespace norvane
