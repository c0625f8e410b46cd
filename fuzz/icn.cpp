// Sprite sheets: any bytes as an ICN entry, and the same bytes as the runs of one
// sprite. Decoding must stay inside the bytes and the sprites, and what it draws
// must be a sprite the drawing code can take: transform values 0 to 15 only, and
// colour 0 under every pixel that is not opaque.
#include <cstdlib>

#include "fuzz_target.h"
#include "icn_decoder.h"
#include "kit_icn.h"

namespace fuzz_icn {
// Only clang builds the fuzz target itself; GCC builds the seed program alone, which has no
// coverage callbacks to leave out (and knows no such attribute).
#if defined( __clang__ )
#define NORVANE_NO_COVERAGE __attribute__( ( no_sanitize( "coverage" ) ) )
#else
#define NORVANE_NO_COVERAGE
#endif

    namespace {
        // A sheet may hold up to 2^26 pixels: the check runs without coverage callbacks (which
        // would only count the same comparisons over and over) so that the largest sheet is
        // checked whole in well under a second.
        NORVANE_NO_COVERAGE void checkSprite( const norvane::Sprite & sprite )
        {
            const size_t pixels = static_cast<size_t>( sprite.width() ) * static_cast<size_t>( sprite.height() );
            const uint8_t * const transforms = sprite.transform();
            const uint8_t * const colours = sprite.image();
            for ( size_t i = 0; i < pixels; ++i ) {
                const uint8_t transform = transforms[i];
                if ( transform > 15 || ( transform != 0 && colours[i] != 0 ) ) {
                    std::abort();
                }
            }
        }
    } // namespace

    FuzzSeeds seeds()
    {
        return {
            kit::icnSheet( kit::icnSmallSprites() ),
            kit::icnSheetOf( { kit::icnSamplePicture( 48, 24, 1 ), kit::icnSamplePicture( 13, 40, 2 ) } ),
            kit::damagedIcnSheet( kit::IcnDamage::RunsBeyondEntry ),
            kit::damagedIcnSheet( kit::IcnDamage::OffsetsDescending ),
            kit::damagedIcnSheet( kit::IcnDamage::BodyBeyondEntry ),
            kit::damagedIcnSheet( kit::IcnDamage::BodyBeforeLastSprite ),
            kit::damagedIcnSheet( kit::IcnDamage::RunsCutInOperand ),
            kit::damagedIcnSheet( kit::IcnDamage::RunsPastSprite ),
            kit::damagedIcnSheet( kit::IcnDamage::HugeSheet ),
        };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        const norvane::ICNSheet sheet = norvane::decodeICNSheet( data, size );
        if ( sheet.sprites.size() > 65535 ) {
            std::abort();
        }
        for ( const norvane::Sprite & sprite : sheet.sprites ) {
            checkSprite( sprite );
        }

        checkSprite( norvane::decodeICNSprite( data, static_cast<uint32_t>( size ), 40, 20, 0, 0 ) );
        return 0;
    }
} // namespace fuzz_icn
