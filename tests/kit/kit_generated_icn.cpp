/*
 * Makes sprites with predictable pixels and serves them to the game code as if they came from its
 * own data archive. ServedSheets writes the given sprites into a temporary archive, opens it and
 * loads the sheets; its destructor empties those sheets and closes the archive. sameSprite and
 * drawsNothing then judge the pictures that a test gets back.
 */
#include "kit_generated_icn.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

#include "agg.h"
#include "agg_image.h"
#include "icn.h"
#include "kit_agg.h"
#include "kit_icn.h"

namespace {
    size_t pixelCount( const norvane::Image & image )
    {
        return static_cast<size_t>( image.width() ) * static_cast<size_t>( image.height() );
    }

} // namespace

namespace kit {
    // The result lies between 100 and 199: seed 1 at (2, 3) gives 100 + ( 14 + 9 + 11 ) % 100 =
    // 134. Seeds that differ by a multiple of 100 give the same pattern.
    uint8_t patternColour( const uint32_t seed, const int32_t x, const int32_t y )
    {
        return static_cast<uint8_t>( 100 + ( static_cast<uint32_t>( x ) * 7 + static_cast<uint32_t>( y ) * 3 + seed * 11 ) % 100 );
    }

    norvane::Sprite patternSprite( const int32_t width, const int32_t height, const uint32_t seed, const int32_t x, const int32_t y )
    {
        norvane::Sprite sprite( width, height, x, y );
        if ( sprite.empty() ) {
            return sprite;
        }
        for ( int32_t row = 0; row < height; ++row ) {
            for ( int32_t column = 0; column < width; ++column ) {
                const size_t pixel = static_cast<size_t>( row ) * static_cast<size_t>( width ) + static_cast<size_t>( column );
                sprite.image()[pixel] = patternColour( seed, column, row );
                sprite.transform()[pixel] = 0;
            }
        }
        return sprite;
    }

    ServedSheets::ServedSheets( const std::vector<SheetSprite> & sprites, const std::vector<int> & missing )
    {
        std::map<int, std::vector<norvane::Sprite>> sheets;
        for ( const SheetSprite & entry : sprites ) {
            std::vector<norvane::Sprite> & sheet = sheets[entry.sheet];
            // The sheet grows to the highest index used, so indexes left out become empty sprites;
            // a repeated index keeps the last sprite given.
            if ( sheet.size() <= entry.index ) {
                sheet.resize( entry.index + 1 );
            }
            sheet[entry.index] = entry.sprite;
        }

        std::vector<AggEntry> entries;
        for ( const auto & [sheet, list] : sheets ) {
            entries.push_back( { ICN::GetString( sheet ), icnSheetOf( list ) } );
            _sheets.push_back( sheet );
        }
        // Missing sheets get no archive entry, but they are listed so that the destructor empties
        // them as well.
        _sheets.insert( _sheets.end(), missing.begin(), missing.end() );

        const std::string path = _dir.file( "sheets.agg" );
        kit::closeArchives( _dir.path() );
        if ( !writeAgg( path, entries ) || !AGG::valdrath_agg.open( path ) ) {
            throw std::runtime_error( "the archive of source sheets cannot be served" );
        }

        for ( const int sheet : missing ) {
            norvane::AGG::icnSheet( sheet ).clear();
        }
        // Comes after the archive has been opened, since the sheets are loaded from it.
        for ( const auto & entry : sheets ) {
            norvane::AGG::LoadOriginalICN( entry.first );
        }
    }

    // Empties the sheets so that later tests do not meet these sprites.
    ServedSheets::~ServedSheets()
    {
        for ( const int sheet : _sheets ) {
            norvane::AGG::icnSheet( sheet ).clear();
        }
        kit::closeArchives( _dir.path() );
    }

    bool sameSprite( const norvane::Sprite & first, const norvane::Sprite & second )
    {
        if ( first.width() != second.width() || first.height() != second.height() || first.x() != second.x() || first.y() != second.y() ) {
            return false;
        }
        // Keeps memcmp away from the buffers of sprites without pixels.
        if ( first.empty() || second.empty() ) {
            return first.empty() == second.empty();
        }
        const size_t size = pixelCount( first );
        return std::memcmp( first.image(), second.image(), size ) == 0 && std::memcmp( first.transform(), second.transform(), size ) == 0;
    }

    // A pixel counts as undrawn only with transform value 1, so a shadow is enough to make this
    // false, whatever the colours are.
    bool drawsNothing( const norvane::Image & image )
    {
        if ( image.empty() ) {
            return true;
        }
        const uint8_t * transform = image.transform();
        return std::all_of( transform, transform + pixelCount( image ), []( const uint8_t value ) { return value == 1; } );
    }
} // namespace kit
