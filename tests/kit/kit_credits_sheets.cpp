#include "kit_credits_sheets.h"

#include <cstring>
#include <string>

#include "icn.h"
#include "image.h"
#include "kit_icn.h"
#include "kit_map_sheets.h"

namespace {
    norvane::Sprite creditsCodedSprite( const int sheet, const uint32_t frame, const int32_t width, const int32_t height, const int32_t x,
                                        const int32_t y )
    {
        norvane::Sprite sprite( width, height, x, y );
        for ( int32_t row = 0; row < height; ++row ) {
            for ( int32_t column = 0; column < width; ++column ) {
                sprite.image()[row * width + column] = kit::mapSheetColour( sheet, frame, column, row );
            }
        }
        std::memset( sprite.transform(), 0, static_cast<size_t>( width ) * static_cast<size_t>( height ) );
        return sprite;
    }

    kit::AggEntry creditsSheet( const int sheet, const uint32_t count, const int32_t width, const int32_t height, const int32_t x,
                                const int32_t y )
    {
        std::vector<norvane::Sprite> sprites;
        for ( uint32_t frame = 0; frame < count; ++frame ) {
            sprites.push_back( creditsCodedSprite( sheet, frame, width, height, x, y ) );
        }
        return { ICN::GetString( sheet ), kit::icnSheetOf( sprites ) };
    }
} // namespace

namespace kit {
    std::vector<AggEntry> datasetCreditsEntries()
    {
        std::vector<AggEntry> entries;
        for ( const int backdrop : { ICN::CBKGLAVA, ICN::CBKGSWMP, ICN::CBKGWATR } ) {
            entries.push_back( creditsSheet( backdrop, 1, 640, creditsBackdropHeight, 0, 0 ) );
        }
        entries.push_back( creditsSheet( ICN::DRAGBLAK, 6, 80, 60, -40, -60 ) );
        entries.push_back( creditsSheet( ICN::PALADIN2, 24, 36, 56, -18, -56 ) );
        entries.push_back( creditsSheet( ICN::MAGE1, 25, 32, 52, -16, -52 ) );
        entries.push_back( creditsSheet( ICN::VAMPIRE2, 23, 40, 50, -20, -50 ) );
        entries.push_back( creditsSheet( ICN::MAGE2, 5, 34, 54, -17, -54 ) );
        entries.push_back( creditsSheet( ICN::TWNWUP_3, 1, 60, 40, 0, 0 ) );
        return entries;
    }

    std::vector<AggEntry> withEntries( std::vector<AggEntry> base, const std::vector<AggEntry> & extra )
    {
        for ( const AggEntry & entry : extra ) {
            bool replaced = false;
            for ( AggEntry & old : base ) {
                if ( old.name == entry.name ) {
                    old = entry;
                    replaced = true;
                }
            }
            if ( !replaced ) {
                base.push_back( entry );
            }
        }
        return base;
    }
} // namespace kit
