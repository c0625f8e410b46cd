/*
 * Loads compiled message catalogues in the gettext MO format and answers text lookups from the one
 * currently selected. bindDomain reads a file on the first request for its domain, caches the
 * catalogue and points the shared current pointer at it. The free gettext, ngettext and
 * StringLower forward to that catalogue, or fall back to the source text and ASCII lowering when
 * none is selected. A catalogue keeps the file image plus an index from the CRC-32 of a source
 * text to the place of its translation, so a hit returns a pointer into the image, not a copy.
 */
#include "translations.h"

#include <array>
#include <cstring>
#include <list>
#include <optional>

#include "logging.h"
#include "serialize.h"
#include "tools.h"

namespace {
    constexpr uint32_t moMagic = 0x950412de;
    // Seven 32-bit fields, 7 * 4 = 28 bytes: magic, version, entry count, the two text table
    // offsets, then the size and offset of the hash table.
    constexpr uint64_t catalogueHeaderSize = 28;
    // A 32-bit length followed by a 32-bit offset. The 64-bit type makes products with a 32-bit
    // entry count 64-bit too, so they cannot wrap.
    constexpr uint64_t tableEntrySize = 8;

    // These must equal the numbers of the same languages in the table below, because the lookups
    // compare a catalogue's language with them directly.
    constexpr uint32_t languageCatalan = 4;
    constexpr uint32_t languageGerman = 7;
    constexpr uint32_t languageHungarian = 17;

    // How a language picks its plural form from the count.
    enum class PluralRule
    {
        FirstForm,
        Arabic,
        AboveOne,
        NotOne,
        ThreeForms,
        Macedonian,
        Polish,
        Slovak,
        Slovenian,
        Serbian
    };

    // Numbers need not be consecutive (5 is not used), so a language is found by searching and not
    // by indexing. No entry may take 0, which languageNumber returns for an unknown domain.
    struct Language
    {
        uint32_t number;
        const char * code;
        const char * name;
        PluralRule rule;
    };

    // Catalan and Hungarian catalogues are never asked for plural forms (their rule here is unused).
    // clang-format off
    constexpr std::array<Language, 32> languages{ {
        { 1, "af", "afrikaans", PluralRule::FirstForm },
        { 2, "ar", "arabic", PluralRule::Arabic },
        { 3, "bg", "bulgarian", PluralRule::FirstForm },
        { 4, "ca", "catalan", PluralRule::FirstForm },
        { 6, "da", "danish", PluralRule::FirstForm },
        { 7, "de", "german", PluralRule::FirstForm },
        { 8, "el", "greek", PluralRule::AboveOne },
        { 9, "es", "spanish", PluralRule::FirstForm },
        { 10, "et", "estonian", PluralRule::FirstForm },
        { 11, "eu", "basque", PluralRule::FirstForm },
        { 12, "fi", "finnish", PluralRule::FirstForm },
        { 13, "fr", "french", PluralRule::AboveOne },
        { 14, "gl", "galician", PluralRule::FirstForm },
        { 15, "he", "hebrew", PluralRule::FirstForm },
        { 16, "hr", "croatian", PluralRule::ThreeForms },
        { 17, "hu", "hungarian", PluralRule::FirstForm },
        { 18, "id", "indonesian", PluralRule::FirstForm },
        { 19, "it", "italian", PluralRule::FirstForm },
        { 20, "la", "latin", PluralRule::FirstForm },
        { 21, "lt", "lithuanian", PluralRule::ThreeForms },
        { 22, "lv", "latvian", PluralRule::ThreeForms },
        { 23, "mk", "macedonia", PluralRule::Macedonian },
        { 24, "nb", "norwegian", PluralRule::NotOne },
        { 25, "nl", "dutch", PluralRule::NotOne },
        { 26, "pl", "polish", PluralRule::Polish },
        { 27, "pt", "portuguese", PluralRule::AboveOne },
        { 28, "ru", "russian", PluralRule::ThreeForms },
        { 29, "sk", "slovak", PluralRule::Slovak },
        { 30, "sl", "slovenian", PluralRule::Slovenian },
        { 31, "sr", "serbian", PluralRule::Serbian },
        { 32, "sv", "swedish", PluralRule::NotOne },
        { 33, "tr", "turkish", PluralRule::FirstForm },
    } };
    // clang-format on

    const Language * findLanguage( const uint32_t number )
    {
        for ( const Language & language : languages ) {
            if ( language.number == number ) {
                return &language;
            }
        }
        return nullptr;
    }

    // A domain matches by exact code or name, case included: "de" and "german" both give 7, while
    // "German" gives 0.
    uint32_t languageNumber( const std::string & domain )
    {
        for ( const Language & language : languages ) {
            if ( domain == language.code || domain == language.name ) {
                return language.number;
            }
        }
        return 0;
    }

    // The last two digits decide, with the teens as the exception: 1 and 21 give form 0, 3 and 22
    // give form 1, and 5, 11 and 12 give form 2.
    unsigned long threeForms( const unsigned long n )
    {
        const unsigned long ones = n % 10;
        const unsigned long tens = n % 100;
        if ( ones == 1 && tens != 11 ) {
            return 0;
        }
        if ( ones >= 2 && ones <= 4 && ( tens < 10 || tens > 19 ) ) {
            return 1;
        }
        return 2;
    }

    // Gives the zero-based position of the wanted form among the forms stored for one entry.
    // ngettext skips that many zero bytes, so the numbering here has to match the order of the
    // forms in the catalogue.
    unsigned long pluralForm( const PluralRule rule, const unsigned long n )
    {
        switch ( rule ) {
            case PluralRule::FirstForm:
                return 0;
            case PluralRule::Arabic:
                if ( n <= 2 ) {
                    return n;
                }
                // The last two digits count from here on: 103 gives 3, 111 gives 4, and 100 or 102
                // give 5.
                if ( n % 100 >= 3 && n % 100 <= 10 ) {
                    return 3;
                }
                return n % 100 >= 11 ? 4 : 5;
            case PluralRule::AboveOne:
                return n > 1 ? 1 : 0;
            case PluralRule::NotOne:
                return n != 1 ? 1 : 0;
            case PluralRule::ThreeForms:
                return threeForms( n );
            case PluralRule::Macedonian:
                return ( n == 1 || n % 10 == 1 ) ? 0 : 1;
            case PluralRule::Polish:
                if ( n == 1 ) {
                    return 0;
                }
                // Only 1 itself is singular, unlike in threeForms: 21 gives form 2 here, while 22
                // gives 1 and 12 gives 2.
                return ( n % 10 >= 2 && n % 10 <= 4 && ( n % 100 < 10 || n % 100 > 19 ) ) ? 1 : 2;
            case PluralRule::Slovak:
                // The singular is not the first stored form here: 1 gives form 1, 2 to 4 give form
                // 2, and 0 or 5 give form 0.
                if ( n == 1 ) {
                    return 1;
                }
                return ( n >= 2 && n <= 4 ) ? 2 : 0;
            case PluralRule::Slovenian:
                // Hundreds are ignored, so 101 takes the same form as 1, and 11 falls through to
                // form 3.
                if ( n % 100 == 1 ) {
                    return 0;
                }
                if ( n % 100 == 2 ) {
                    return 1;
                }
                return ( n % 100 == 3 || n % 100 == 4 ) ? 2 : 3;
            case PluralRule::Serbian:
                // The count 1 has a form of its own after the three shared ones; 21 still takes
                // form 0.
                return n == 1 ? 3 : threeForms( n );
        }
        // Reached only by a value that is none of the enumerators; each case above returns.
        return 0;
    }

    // One table serves both Cyrillic and Central European code pages: the
    // letters they share positions for move by 0x20 like ASCII, the rest pair up one by one.
    constexpr std::array<uint8_t, 256> makeCodePageLowerTable()
    {
        std::array<uint8_t, 256> table{};
        // Starting from the identity leaves every byte without a listed lower-case partner
        // unchanged.
        for ( size_t i = 0; i < table.size(); ++i ) {
            table[i] = static_cast<uint8_t>( i );
        }
        for ( size_t i = 0x41; i <= 0x5A; ++i ) {
            table[i] = static_cast<uint8_t>( i + 0x20 );
        }
        for ( size_t i = 0xC0; i <= 0xDF; ++i ) {
            table[i] = static_cast<uint8_t>( i + 0x20 );
        }
        constexpr uint8_t pairs[][2] = { { 0x80, 0x90 }, { 0x81, 0x83 }, { 0x8A, 0x9A }, { 0x8C, 0x9C }, { 0x8D, 0x9D }, { 0x8E, 0x9E },
                                         { 0x8F, 0x9F }, { 0xA1, 0xA2 }, { 0xA3, 0xB3 }, { 0xA5, 0xB9 }, { 0xA8, 0xB8 }, { 0xAA, 0xBA },
                                         { 0xAF, 0xBF }, { 0xB2, 0xB3 }, { 0xBC, 0xBE }, { 0xBD, 0xBE } };
        for ( const auto & pair : pairs ) {
            table[pair[0]] = pair[1];
        }
        return table;
    }

    constexpr std::array<uint8_t, 256> codePageLowerTable = makeCodePageLowerTable();

    // Drops a context prefix that was put before the text to tell equal source texts apart:
    // "menu|Open" gives "Open". Only the first bar counts, and a text ending at that bar is
    // returned whole rather than as an empty text. The result points into the argument.
    const char * removeContext( const char * text )
    {
        const char * bar = std::strchr( text, '|' );
        return ( bar != nullptr && bar[1] != '\0' ) ? bar + 1 : text;
    }

    const char * untranslatedPlural( const char * singular, const char * plural, const unsigned long n )
    {
        return removeContext( n == 1 ? singular : plural );
    }

    // Hashes up to the first zero byte. Loading and lookup must both build their keys here, or no
    // translation would be found.
    uint32_t textKey( const char * text )
    {
        return norvane::calculateCRC32( reinterpret_cast<const uint8_t *>( text ), std::strlen( text ) );
    }

    // The value of a catalogue header line that starts with the tag: what follows
    // the first separator of the line.
    std::string getTag( const std::string & line, const std::string & tag, const std::string & separator )
    {
        // A line holding nothing beyond the tag has no value. For "Content-Type: text/plain;
        // charset=CP1251" with the separator "charset=" the result is "CP1251".
        if ( line.size() <= tag.size() || line.compare( 0, tag.size(), tag ) != 0 ) {
            return {};
        }
        const size_t position = line.find( separator );
        return position == std::string::npos ? std::string() : line.substr( position + separator.size() );
    }

    // The text that a table entry describes, when it lies inside the image and
    // ends with its zero byte. The entry itself must lie inside the image.
    std::optional<Translation::chunk> readEntry( StreamBuf & stream, const std::vector<uint8_t> & image, const uint64_t entry )
    {
        stream.seek( entry );
        const uint32_t length = stream.getLE32();
        const uint32_t offset = stream.getLE32();
        // This is the position of the terminating zero byte, which the length does not count. The
        // sum is made in 64 bits because two large 32-bit values would wrap and could pass the
        // range test.
        const uint64_t end = static_cast<uint64_t>( offset ) + length;
        if ( end >= image.size() || image[end] != 0 ) {
            return std::nullopt;
        }
        return Translation::chunk{ offset, length };
    }

    std::map<std::string, Translation::Catalogue> & domains()
    {
        // Entries are never removed: translations handed out point into them.
        static std::map<std::string, Translation::Catalogue> cache;
        return cache;
    }

    // Catalogues no longer found by their domain, kept for the translations handed out from them.
    std::list<std::map<std::string, Translation::Catalogue>> & retiredDomains()
    {
        static std::list<std::map<std::string, Translation::Catalogue>> retired;
        return retired;
    }

    // Not an owner: it points at a catalogue in the cache, or is null when source texts are to be
    // shown.
    const Translation::Catalogue * current = nullptr;
} // namespace

namespace Translation {
    // Everything is read into local variables and stored in the members only at the end, so a
    // refused image leaves the catalogue as it was. A damaged single entry does not refuse the
    // image.
    bool Catalogue::open( const std::string & domain, std::vector<uint8_t> image )
    {
        StreamBuf stream( image );

        const uint32_t magic = stream.getLE32();
        if ( magic != moMagic ) {
            ERROR_LOG( "incorrect mo id: " << GetHexString( static_cast<int>( magic ), 8 ) );
            return false;
        }

        // The upper half of the version word is the major version; a differing minor version is
        // accepted.
        const uint32_t major = stream.getLE32() >> 16;
        if ( major != 0 ) {
            ERROR_LOG( "incorrect major version: " << GetHexString( static_cast<int>( major ), 4 ) );
            return false;
        }

        const uint32_t count = stream.getLE32();
        const uint32_t sourceTable = stream.getLE32();
        const uint32_t translationTable = stream.getLE32();
        const uint32_t hashSize = stream.getLE32();
        const uint32_t hashTable = stream.getLE32();

        // Both tables must lie whole inside the file before any entry is read.
        const uint64_t tableSize = count * tableEntrySize;
        if ( count != 0 && ( image.size() < catalogueHeaderSize || sourceTable + tableSize > image.size() ||
                             translationTable + tableSize > image.size() ) ) {
            ERROR_LOG( "incorrect text tables: " << count << " entries do not fit in " << image.size() << " bytes" );
            return false;
        }

        std::map<uint32_t, chunk> index;
        std::string encoding;
        std::string pluralForms;

        if ( count != 0 ) {
            // The translation of the empty source text is the catalogue's header.
            if ( const std::optional<chunk> header = readEntry( stream, image, translationTable ); header ) {
                // Building the string without a length relies on readEntry having found a zero
                // byte inside the image.
                const std::string text( reinterpret_cast<const char *>( image.data() + header->offset ) );
                for ( const std::string & line : StringSplit( text, "\n" ) ) {
                    // The first line that yields a value wins; later ones are not looked at.
                    if ( encoding.empty() ) {
                        encoding = getTag( line, "Content-Type", "charset=" );
                    }
                    if ( pluralForms.empty() ) {
                        pluralForms = getTag( line, "Plural-Forms", ": " );
                    }
                }
            }
        }

        for ( uint32_t i = 0; i < count; ++i ) {
            const std::optional<chunk> source = readEntry( stream, image, sourceTable + i * tableEntrySize );
            const std::optional<chunk> translation = readEntry( stream, image, translationTable + i * tableEntrySize );
            if ( !source || !translation ) {
                ERROR_LOG( "incorrect text entry: " << i );
                // The entry is left out and its text will show untranslated, while the other
                // entries stay usable.
                continue;
            }

            // Only the singular of a plural source text counts for the key.
            const char * sourceText = reinterpret_cast<const char *>( image.data() + source->offset );
            // emplace never overwrites, so of two sources with the same key the first in the table
            // keeps its translation.
            if ( !index.emplace( textKey( sourceText ), *translation ).second ) {
                ERROR_LOG( "incorrect hash for: " << sourceText );
            }
        }

        _count = count;
        _sourceTable = sourceTable;
        _translationTable = translationTable;
        _hashSize = hashSize;
        _hashTable = hashTable;
        // The language comes from the domain, not from the catalogue's header. It selects the
        // plural rule, so the header's plural expression is only stored here.
        _language = languageNumber( domain );
        // Moving the image must wait until all entries are read. The index stays valid because it
        // holds offsets and not addresses.
        _image = std::move( image );
        _index = std::move( index );
        _domain = domain;
        _encoding = std::move( encoding );
        _pluralForms = std::move( pluralForms );
        return true;
    }

    // The text must not be null. A hit points into the image and a miss into the argument, so the
    // result lives only as long as whichever of them it came from. For an entry with plural forms
    // this gives the first one, as the text ends at its zero byte.
    const char * Catalogue::gettext( const char * text ) const
    {
        const auto found = _index.find( textKey( text ) );
        if ( found == _index.end() ) {
            return removeContext( text );
        }
        return reinterpret_cast<const char *>( _image.data() + found->second.offset );
    }

    // The entry is found by its singular alone; the plural serves only as a fallback.
    const char * Catalogue::ngettext( const char * singular, const char * plural, const unsigned long n ) const
    {
        const Language * language = findLanguage( _language );
        // A catalogue whose domain is no known language has number 0 and ends up here as well,
        // although gettext still translates from it.
        if ( language == nullptr || _language == languageCatalan || _language == languageHungarian ) {
            return untranslatedPlural( singular, plural, n );
        }

        const auto found = _index.find( textKey( singular ) );
        if ( found == _index.end() ) {
            return removeContext( singular );
        }

        // Forms follow one another, each ending with a zero byte; the last one ends
        // where the translation does.
        const char * form = reinterpret_cast<const char *>( _image.data() + found->second.offset );
        const char * end = form + found->second.length;
        for ( unsigned long k = pluralForm( language->rule, n ); k > 0; --k ) {
            // The search stops before the final zero byte, so asking for more forms than are
            // stored finds nothing and falls back to the source text. With two forms stored, k = 2
            // passes the first zero and fails on the next search.
            const void * zero = std::memchr( form, 0, static_cast<size_t>( end - form ) );
            if ( zero == nullptr ) {
                return untranslatedPlural( singular, plural, n );
            }
            form = static_cast<const char *>( zero ) + 1;
        }
        return form;
    }

    // Lowers by the catalogue's encoding. The encoding name must match exactly; under any other
    // one only A to Z change, which leaves the bytes of multi-byte characters intact.
    std::string Catalogue::StringLower( std::string text ) const
    {
        // German nouns keep their capital letters.
        if ( _language == languageGerman ) {
            return text;
        }
        if ( _encoding == "CP1250" || _encoding == "CP1251" ) {
            for ( char & c : text ) {
                // A plain char may be signed, so bytes from 0x80 up have to become unsigned before
                // they can index the table.
                c = static_cast<char>( codePageLowerTable[static_cast<uint8_t>( c )] );
            }
            return text;
        }
        return ::StringLower( std::move( text ) );
    }

    // Selects the catalogue of a domain, loading it if needed. On failure the previous selection
    // stays and nothing is cached, so a later call tries the file again.
    bool bindDomain( const char * domain, const char * file )
    {
        std::map<std::string, Catalogue> & cache = domains();
        // A cached domain is selected without looking at the file argument, so another path for
        // the same domain has no effect until forgetCatalogues is called.
        if ( const auto cached = cache.find( domain ); cached != cache.end() ) {
            current = &cached->second;
            return true;
        }

        StreamFile stream;
        if ( !stream.open( file, "rb" ) ) {
            return false;
        }

        Catalogue catalogue;
        if ( !catalogue.open( domain, stream.getRaw() ) ) {
            return false;
        }

        // Map nodes do not move when others are added, so this address survives later insertions.
        current = &cache.emplace( domain, std::move( catalogue ) ).first->second;
        return true;
    }

    // Only the selection is dropped. The cache stays, and binding the domain again does not read
    // its file.
    void reset()
    {
        current = nullptr;
    }

    // Makes the next bindDomain read its file afresh. Translations already handed out stay valid,
    // at the price that the memory of each retired set is kept.
    void forgetCatalogues()
    {
        current = nullptr;
        // A moved map keeps its nodes, so every catalogue stays where it is.
        retiredDomains().push_back( std::move( domains() ) );
        // A moved-from map is valid but its content is unspecified; clearing it makes sure that no
        // old domain is found.
        domains().clear();
    }

    const char * gettext( const char * text )
    {
        return current != nullptr ? current->gettext( text ) : removeContext( text );
    }

    // Without a translation the result points into the string passed in, so that string must
    // outlive the use of the result.
    const char * gettext( const std::string & text )
    {
        return gettext( text.c_str() );
    }

    const char * ngettext( const char * singular, const char * plural, const unsigned long n )
    {
        return current != nullptr ? current->ngettext( singular, plural, n ) : untranslatedPlural( singular, plural, n );
    }

    // The leading :: is needed to reach the ASCII version; an unqualified call would find this
    // function again.
    std::string StringLower( std::string text )
    {
        return current != nullptr ? current->StringLower( std::move( text ) ) : ::StringLower( std::move( text ) );
    }
} // namespace Translation
