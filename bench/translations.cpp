// Every text on every screen goes through a catalogue lookup each time it is
// drawn: a lookup should cost a small multiple of copying the text.
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "kit_mo.h"
#include "translations.h"

namespace {
    constexpr const char * text = "Recruit %{count} of %{monster}";

    // A catalogue about the size of a full translation of the game.
    const Translation::Catalogue & catalogue()
    {
        // Built by the first caller and then shared by all the look-up benchmarks, since a static
        // local is initialised once.
        static const Translation::Catalogue loaded = [] {
            kit::RawMo raw;
            raw.pairs.push_back( { "", "Content-Type: text/plain; charset=UTF-8\n" } );
            // These entries only give the catalogue its size; the benchmarks look up none of them.
            for ( int i = 0; i < 4000; ++i ) {
                raw.pairs.push_back( { "Message number " + std::to_string( i ), "Translated message " + std::to_string( i ) } );
            }
            raw.pairs.push_back( { text, "Nanyat %{count} %{monster}" } );
            // The forms are separated by NUL characters, so the lengths must be given explicitly
            // or each string would end at its first form. The key is 12 + 1 + 13 = 26 characters,
            // the translation 3 + 1 + 4 + 1 + 4 = 13. Change a text and its length must change
            // too.
            raw.pairs.push_back( { std::string( "%{count} day\0%{count} days", 26 ), std::string( "den\0dnya\0dney", 13 ) } );
            Translation::Catalogue result;
            result.open( "ru", raw.build() );
            return result;
        }();
        return loaded;
    }

    void BM_GettextFound( benchmark::State & state )
    {
        // Fetched before the loop, so that building the catalogue on first use is not timed.
        const Translation::Catalogue & translations = catalogue();
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( translations.gettext( text ) );
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * std::strlen( text ) ) );
    }

    void BM_GettextMissing( benchmark::State & state )
    {
        const Translation::Catalogue & translations = catalogue();
        // No pair has this key: the catalogue holds the same text only without the "maps|" prefix,
        // so the search for the full key fails.
        const char * missing = "maps|Recruit %{count} of %{monster}";
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( translations.gettext( missing ) );
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * std::strlen( missing ) ) );
    }

    void BM_NgettextFound( benchmark::State & state )
    {
        const Translation::Catalogue & translations = catalogue();
        unsigned long n = 0;
        for ( auto _ : state ) {
            // The count starts at 1 and changes with every call, so choosing the plural form is
            // part of the work measured.
            benchmark::DoNotOptimize( translations.ngettext( "%{count} day", "%{count} days", ++n ) );
        }
        // Only the singular key counts, 12 bytes per look-up, whichever form is chosen.
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * std::strlen( "%{count} day" ) ) );
    }

    void BM_GettextMemcpyBaseline( benchmark::State & state )
    {
        const size_t length = std::strlen( text );
        // One more for the terminating NUL, which is copied too. The rate below still counts only
        // the 30 characters of the text, the same number as BM_GettextFound, so the two rates
        // compare directly.
        std::vector<char> copy( length + 1 );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( text );
            std::memcpy( copy.data(), text, length + 1 );
            benchmark::DoNotOptimize( copy.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * length ) );
    }
} // namespace

BENCHMARK( BM_GettextFound );
BENCHMARK( BM_GettextMissing );
BENCHMARK( BM_NgettextFound );
BENCHMARK( BM_GettextMemcpyBaseline );
