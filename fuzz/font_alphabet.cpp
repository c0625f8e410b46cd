// Language alphabets built on font sheets of any shape: any bytes decoded as an ICN
// sheet serve as both the normal and the small font, and every alphabet is built
// on them. The builders must stay inside every letter whatever its size, give each
// sheet the language's letter count, and leave drawable sprites (transform values
// 0 to 15) of a size close to the letters they came from.
#include <algorithm>
#include <cstdlib>

#include "agg_font.h"
#include "fuzz_target.h"
#include "icn_decoder.h"
#include "kit_font.h"
#include "kit_icn.h"

namespace fuzz_font_alphabet {
    namespace {
        // Letters of a real font are tiny; larger pictures only make each run slow.
        constexpr int64_t largestLetter = 64 * 64;

        void checkSheet( const std::vector<norvane::Sprite> & letters, const size_t count, const int32_t widest, const int32_t tallest )
        {
            if ( letters.size() != count ) {
                std::abort();
            }
            for ( const norvane::Sprite & letter : letters ) {
                // The widest letter is u three columns wider and then two more (the normal щ); the tallest adds a mark.
                if ( letter.width() > widest + 5 || letter.height() > tallest + 3 ) {
                    std::abort();
                }
                const size_t pixels = static_cast<size_t>( letter.width() ) * static_cast<size_t>( letter.height() );
                if ( std::any_of( letter.transform(), letter.transform() + pixels, []( const uint8_t value ) { return value > 15; } ) ) {
                    std::abort();
                }
            }
        }
    } // namespace

    FuzzSeeds seeds()
    {
        return {
            kit::icnSheetOf( kit::fontSheet( false ) ),
            kit::icnSheetOf( kit::fontSheet( true ) ),
            kit::icnSheetOf( kit::fontSheet( true, 40 ) ),
            kit::icnSheetOf( { kit::icnSamplePicture( 6, 9, 1 ), kit::icnSamplePicture( 1, 1, 2 ), kit::icnSamplePicture( 12, 3, 3 ) } ),
        };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        const norvane::ICNSheet sheet = norvane::decodeICNSheet( data, size );
        int32_t widest = 0;
        int32_t tallest = 0;
        for ( size_t i = 0; i < std::min<size_t>( sheet.sprites.size(), 96 ); ++i ) {
            const norvane::Sprite & letter = sheet.sprites[i];
            if ( int64_t{ letter.width() } * letter.height() > largestLetter ) {
                return 0;
            }
            widest = std::max( widest, letter.width() );
            tallest = std::max( tallest, letter.height() );
        }

        struct Language
        {
            norvane::SupportedLanguage language;
            size_t letters;
        };
        const Language languages[] = { { norvane::SupportedLanguage::French, 96 },
                                       { norvane::SupportedLanguage::Polish, 224 },
                                       { norvane::SupportedLanguage::German, 256 },
                                       { norvane::SupportedLanguage::Russian, 224 } };
        for ( const Language & language : languages ) {
            std::vector<norvane::Sprite> normal = sheet.sprites;
            std::vector<norvane::Sprite> small = sheet.sprites;
            norvane::AGG::buildAlphabet( language.language, normal, small );
            checkSheet( normal, language.letters, widest, tallest );
            checkSheet( small, language.letters, widest, tallest );
        }
        return 0;
    }
} // namespace fuzz_font_alphabet
