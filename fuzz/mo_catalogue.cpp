// Catalogue files come from outside the program: any image must load or be
// refused without harm, and every lookup in what loaded must stay inside it.
#include <algorithm>
#include <string>

#include "fuzz_target.h"
#include "kit_mo.h"
#include "translations.h"

namespace fuzz_mo_catalogue {
    namespace {
        // Languages with different plural rules, and one that never takes plurals from the catalogue.
        constexpr const char * domains[] = { "ru", "sr", "ar", "sl", "fr", "ca" };
        constexpr unsigned long counts[] = { 0, 1, 2, 3, 5, 11, 21, 101, 4000000000ul };

        uint32_t le32( const uint8_t * data, const size_t size, const uint64_t position )
        {
            if ( position + 4 > size ) {
                return 0;
            }
            return static_cast<uint32_t>( data[position] ) | static_cast<uint32_t>( data[position + 1] ) << 8 |
                   static_cast<uint32_t>( data[position + 2] ) << 16 | static_cast<uint32_t>( data[position + 3] ) << 24;
        }

        // The source texts the image claims to hold (a bounded copy of each), so that
        // lookups hit the entries the loader accepted.
        std::vector<std::string> sourceTexts( const uint8_t * data, const size_t size )
        {
            std::vector<std::string> texts{ "Castle", "maps|Small", "%{count} day", "" };
            const uint32_t count = std::min<uint32_t>( le32( data, size, 8 ), 32 );
            const uint64_t table = le32( data, size, 12 );
            for ( uint32_t i = 0; i < count; ++i ) {
                const uint64_t length = le32( data, size, table + 8 * i );
                const uint64_t offset = le32( data, size, table + 8 * i + 4 );
                if ( offset < size ) {
                    texts.emplace_back( reinterpret_cast<const char *>( data + offset ), std::min<uint64_t>( length, size - offset ) );
                }
            }
            return texts;
        }
    } // namespace

    FuzzSeeds seeds()
    {
        FuzzSeeds seeds;

        kit::MoCatalogue russian;
        russian.pluralForms = "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";
        russian.messages = { { "maps|Small", "", { "Маленькая" } },
                             { "Castle", "", { "Замок" } },
                             { "%{count} day", "%{count} days", { "%{count} день", "%{count} дня", "%{count} дней" } } };
        if ( std::vector<uint8_t> image = kit::compileMo( russian ); !image.empty() ) {
            seeds.push_back( std::move( image ) );
        }

        kit::MoCatalogue cp1251;
        cp1251.charset = "CP1251";
        cp1251.messages = { { "Castle", "", { "\xC7\xE0\xEC\xEE\xEA" } } };
        if ( std::vector<uint8_t> image = kit::compileMo( cp1251 ); !image.empty() ) {
            seeds.push_back( std::move( image ) );
        }

        // Without msgfmt the raw writer still gives the fuzzer a well-formed start.
        kit::RawMo raw;
        raw.pairs = { { "", "Content-Type: text/plain; charset=CP1250\nPlural-Forms: nplurals=3;\n" },
                      { "Castle", "Hrad" },
                      { std::string( "%{count} day\0%{count} days", 26 ), std::string( "den\0dni\0dnu", 11 ) } };
        seeds.push_back( raw.build() );
        return seeds;
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        const std::vector<uint8_t> image( data, data + size );
        const std::vector<std::string> texts = sourceTexts( data, size );

        for ( const char * domain : domains ) {
            Translation::Catalogue catalogue;
            if ( !catalogue.open( domain, image ) ) {
                return 0;
            }
            for ( const std::string & text : texts ) {
                catalogue.gettext( text.c_str() );
                for ( const unsigned long n : counts ) {
                    catalogue.ngettext( text.c_str(), "plural", n );
                }
            }
            catalogue.StringLower( "\xC0\xC9\xA8 Castle" );
        }
        return 0;
    }
} // namespace fuzz_mo_catalogue
