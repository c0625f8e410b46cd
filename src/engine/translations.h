// Translations of the game's texts. The English source text is the key; a
// message catalogue (".mo" file) of the chosen language supplies the
// translation, found by the CRC-32 of the source text. One catalogue is bound at
// a time; every catalogue loaded stays cached until the program exits, so a
// translation pointer handed out under one language stays valid after a switch
// to another, and switching back does not read the file again.
//
// A source text may carry a context prefix ending at its first "|" ("maps|Small"):
// the prefix is part of the key and is dropped when no translation exists.
// Plural forms are chosen by a built-in rule per language (the language comes
// from the domain name), never by the catalogue's own formula.
//
// Every offset and length of a catalogue is checked against the file when it is
// loaded, so lookups never leave the image. A text pair that points outside
// the file or lacks its terminating zero byte is dropped with an error line; a
// translation with fewer plural forms than the rule asks for is not used.
//
// Main thread only; nothing is locked.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Translation {
    // Where a text lies in a catalogue image: offset from the start of the file
    // and length without the terminating zero byte.
    struct chunk
    {
        uint32_t offset;
        uint32_t length;
    };

    // One loaded catalogue: the file image and the index of its translations.
    class Catalogue
    {
    public:
        Catalogue() = default;
        Catalogue( const Catalogue & ) = delete;
        Catalogue & operator=( const Catalogue & ) = delete;
        Catalogue( Catalogue && ) = default;
        Catalogue & operator=( Catalogue && ) = default;

        // Reads a new record from the whole image of a catalogue file. False, with an
        // error line, when the image is refused (wrong magic number, major revision
        // other than 0, tables outside the file); the record then translates nothing.
        bool open( const std::string & domain, std::vector<uint8_t> image );

        // The translation, or the text with its context removed.
        const char * gettext( const char * text ) const;

        // The translation form the language's rule picks for n, or the untranslated
        // singular or plural.
        const char * ngettext( const char * singular, const char * plural, unsigned long n ) const;

        // The text in lower case as this catalogue's language and code page need.
        std::string StringLower( std::string text ) const;

        const std::string & domain() const { return _domain; }
        uint32_t language() const { return _language; }
        const std::string & encoding() const { return _encoding; }
        const std::string & pluralForms() const { return _pluralForms; }

    private:
        uint32_t _count{ 0 };
        uint32_t _sourceTable{ 0 };
        uint32_t _translationTable{ 0 };
        uint32_t _hashSize{ 0 };
        uint32_t _hashTable{ 0 };
        uint32_t _language{ 0 };
        std::vector<uint8_t> _image;
        std::map<uint32_t, chunk> _index;
        std::string _domain;
        std::string _encoding;
        std::string _pluralForms;
    };

    // Binds the catalogue of a domain such as "ru", loading it from the file unless
    // it is cached. True when a catalogue is bound; a failed bind keeps the
    // previous catalogue bound and caches nothing, so the next bind tries the file
    // again.
    bool bindDomain( const char * domain, const char * file );

    // Unbinds: every text comes back untranslated. The cache stays.
    void reset();

    // Unbinds, and later binds read their files again; the catalogues loaded so far stay in memory, so every
    // translation handed out stays valid. For tests, which bind catalogues of their own under one domain one after
    // another; the game never calls it.
    void forgetCatalogues();

    // A returned pointer points into the caller's text or into a cached catalogue.
    const char * gettext( const char * text );
    const char * gettext( const std::string & text );
    const char * ngettext( const char * singular, const char * plural, unsigned long n );

    std::string StringLower( std::string text );
} // namespace Translation
