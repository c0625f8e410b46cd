// Message catalogues (".mo") for the translation tests. Well-formed catalogues
// come from the system's own catalogue compiler (msgfmt), so the reader is
// checked against files nobody here wrote; the raw writer makes only what that
// compiler refuses to make: wrong magic numbers and revisions, duplicate keys,
// offsets outside the file, texts without their zero byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {
    // One message: a source text and its translation, or a source text with a
    // plural text and one translation per plural form.
    struct MoMessage
    {
        std::string source;
        std::string plural;
        std::vector<std::string> translations;
    };

    struct MoCatalogue
    {
        // The code page named in the header; the texts must be written in it. Empty
        // leaves the Content-Type line out.
        std::string charset{ "UTF-8" };
        // The value of the Plural-Forms header line; empty leaves the line out.
        std::string pluralForms;
        std::vector<MoMessage> messages;
    };

    // The ".po" source of a catalogue.
    std::string poText( const MoCatalogue & catalogue );

    // The catalogue compiler found by the build, or an empty text.
    std::string msgfmtPath();

    // The little-endian ".mo" image that msgfmt makes of the catalogue; empty when
    // there is no msgfmt or it refuses the source.
    std::vector<uint8_t> compileMo( const MoCatalogue & catalogue );

    // A source text and its translation for the raw writer; zero bytes inside
    // separate a singular from its plural, and plural forms from one another.
    struct RawMoPair
    {
        std::string source;
        std::string translation;
    };

    // The raw writer lays out, in this order: the 28-byte header, the table of
    // source texts, the table of translations, then every text with its zero byte
    // (the sources first). No hashing table.
    struct RawMo
    {
        uint32_t magic{ 0x950412de };
        uint32_t revision{ 0 };
        std::vector<RawMoPair> pairs;

        std::vector<uint8_t> build() const;
    };

    // Where RawMo::build puts the table entry (length, then offset) of pair `index`
    // among `count` pairs.
    size_t moSourceEntry( size_t index );
    size_t moTranslationEntry( size_t count, size_t index );

    uint32_t getLE32( const std::vector<uint8_t> & bytes, size_t position );
    void putLE32( std::vector<uint8_t> & bytes, size_t position, uint32_t value );
} // namespace kit
