/*
 * Ties each language value to its code, name, accepted words and font checksums, and uses these
 * tables to load alphabets, switch the game language and find out which languages can be offered.
 * Lookups that find nothing answer English or an empty text instead of failing. The list of
 * offered languages is found by really switching the global setting to each candidate, so it and
 * LanguageSwitcher both change shared state for a while and put it back.
 */
#include "ui_language.h"

#include <cstddef>
#include <iterator>

#include "agg.h"
#include "agg_font.h"
#include "icn.h"
#include "logging.h"
#include "settings.h"
#include "tools.h"
#include "translations.h"

namespace {
    // The name is kept untranslated; getLanguageName translates it at each call.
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

    // findRow uses the language value as an index, so a row out of place would give the wrong
    // language. Swapping French and Polish would put value 2 at position 1 and stop the build. A
    // value beyond the last row is not noticed here; findRow answers null for it.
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

    // The CRC-32 of the normal font sheet of each language's edition of the data set.
    struct FontChecksum
    {
        uint32_t checksum;
        norvane::SupportedLanguage language;
    };

    // A language may have more than one sheet, as Russian does. English has no entry, being the
    // answer for any checksum not listed.
    constexpr FontChecksum fontChecksums[] = {
        { 0x406967B9, norvane::SupportedLanguage::French },  { 0x04745D1D, norvane::SupportedLanguage::German },
        { 0x88774771, norvane::SupportedLanguage::Polish },  { 0xDB10FFD8, norvane::SupportedLanguage::Russian },
        { 0xD5CF8AF3, norvane::SupportedLanguage::Russian }, { 0x219B3124, norvane::SupportedLanguage::Italian },
        { 0x1CEBD099, norvane::SupportedLanguage::Czech }
    };

    const LanguageRow * findRow( const norvane::SupportedLanguage language )
    {
        // The sign is checked before the cast to size_t, which would turn a negative value into a
        // huge one. Czech, value 6, is the last with a row; 7 gives null.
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

        // Only whole words match: "FR" and "French" both give French, while "fr_FR" matches
        // nothing and ends as English.
        const std::string word = StringLower( abbreviation );
        for ( const LanguageWord & entry : languageWords ) {
            if ( word == entry.word ) {
                return entry.language;
            }
        }
        return SupportedLanguage::English;
    }

    SupportedLanguage getLanguageFromFontChecksum( const uint32_t checksum )
    {
        for ( const FontChecksum & entry : fontChecksums ) {
            if ( entry.checksum == checksum ) {
                return entry.language;
            }
        }
        return SupportedLanguage::English;
    }

    SupportedLanguage getResourceLanguage()
    {
        // The sheet is read and summed anew at each call, as nothing is cached here. An empty
        // result counts as English.
        const std::vector<uint8_t> sheet = ::AGG::ReadChunk( ICN::GetString( ICN::FONT ) );
        if ( sheet.empty() ) {
            return SupportedLanguage::English;
        }
        return getLanguageFromFontChecksum( calculateCRC32( sheet.data(), sheet.size() ) );
    }

    void updateAlphabet( const std::string & code )
    {
        const SupportedLanguage language = getLanguageFromAbbreviation( code );
        // English needs no look at the data set: its own letters are English ones or the edition's.
        if ( language == SupportedLanguage::English ) {
            AGG::updateAlphabet( SupportedLanguage::English, true );
            return;
        }
        // The flag tells whether the data set's own font belongs to the wanted language: "de"
        // passes true with the German edition and false with the Polish one.
        AGG::updateAlphabet( language, language == getResourceLanguage() );
    }

    std::vector<SupportedLanguage> getSupportedLanguages()
    {
        const SupportedLanguage resourceLanguage = getResourceLanguage();

        std::vector<SupportedLanguage> candidates;
        if ( resourceLanguage != SupportedLanguage::English ) {
            candidates.push_back( resourceLanguage );
        }
        // The edition's language is already first in the list and is skipped here, so it is not
        // offered twice, nor is it asked for alphabet support. Czech is not in this row and can be
        // offered only as the edition's language.
        for ( const SupportedLanguage language : { SupportedLanguage::French, SupportedLanguage::Polish, SupportedLanguage::German,
                                                   SupportedLanguage::Russian, SupportedLanguage::Italian } ) {
            if ( language != resourceLanguage && AGG::isAlphabetSupported( language ) ) {
                candidates.push_back( language );
            }
        }

        Settings & conf = Settings::Get();
        // Taken before the loop overwrites the setting. It is kept as a language value, so a
        // setting of "french" is put back as "fr".
        const SupportedLanguage current = getLanguageFromAbbreviation( conf.getGameLanguage() );

        // Trying a language is no error: one without a catalogue is just not offered, and the player's own language,
        // put back at the end, was reported when it was first set.
        Logging::ErrorLineCollector triesSay;
        std::vector<SupportedLanguage> offered{ SupportedLanguage::English };
        for ( const SupportedLanguage language : candidates ) {
            if ( conf.setGameLanguage( getLanguageAbbreviation( language ) ) ) {
                offered.push_back( language );
            }
        }

        // Has to come before the discard, so that error lines from putting the language back are
        // dropped too.
        conf.setGameLanguage( getLanguageAbbreviation( current ) );
        triesSay.discard();
        return offered;
    }

    // The initializer saves the current setting before the body replaces it. Nested switchers
    // unwind in reverse order, each restoring what it found.
    LanguageSwitcher::LanguageSwitcher( const SupportedLanguage language ) : _language( Settings::Get().getGameLanguage() )
    {
        if ( findRow( language ) == nullptr ) {
            ERROR_LOG( "Unknown language " << static_cast<int>( language ) << ": English is used" );
        }
        Settings::Get().setGameLanguage( getLanguageAbbreviation( language ) );
    }

    LanguageSwitcher::~LanguageSwitcher()
    {
        Settings::Get().setGameLanguage( _language );
    }
} // namespace norvane
