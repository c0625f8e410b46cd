/*
 * Keeps decoded sprite sheets and ground tiles in file-wide lists indexed by id and fills them on
 * demand, an empty list meaning that nothing is loaded yet. A sprite request runs through GetICN
 * to loadedSheet, which offers the id to the builders first and to the archive decoder second; for
 * three ids GetScaledICN then caches a resized copy beside the original. A tile request runs
 * through GetMaximumTILIndex, which has decodeTILSet turn the archive entry into one list per
 * orientation. Ids are range-checked before they index the outer lists, whose length never
 * changes.
 */
#include "agg_image.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "agg.h"
#include "icn.h"
#include "icn_decoder.h"
#include "image_tool.h"
#include "logging.h"
#include "screen.h"
#include "serialize.h"

namespace {
    // Sheets 0 to 871 come from the archives, 873 to 917 are built by the program; 872 is never filled.
    constexpr int icnIdCount = 918;
    constexpr int tilIdCount = 4;

    // Indexed by TIL id. Raising tilIdCount without adding a name would leave a null pointer at
    // the end of this table.
    constexpr const char * tilFileName[tilIdCount] = { "UNKNOWN", "CLOF32.TIL", "GROUND32.TIL", "STON.TIL" };

    // Three 16-bit fields: tile count, width and height.
    constexpr size_t tilHeaderSize = 6;

    // The sizes the scalable sheets are drawn for.
    constexpr int32_t baseScreenWidth = 640;
    constexpr int32_t baseScreenHeight = 480;

    // Built in this order before the program's main function and destroyed in reverse order at exit.
    std::vector<std::vector<norvane::Sprite>> _icnVsSprite( icnIdCount );
    // Addressed as [tile set][shape][tile]. A set's shape list is empty until its first request.
    std::vector<std::vector<std::vector<norvane::Image>>> _tilVsImage( tilIdCount );
    const norvane::Sprite errorImage;
    // Filled by GetScaledICN alone, so it holds entries just for ids that were requested at a
    // display size other than the base one.
    std::map<int, std::vector<norvane::Sprite>> _icnVsScaledSprite;

    // The last damage reported for each sheet. A sheet refused whole is read again at every request, and its error
    // line would otherwise come with each of them.
    std::vector<std::string> _icnDamageReported( icnIdCount );

    bool isValidIcnId( const int icnId )
    {
        return icnId >= 0 && icnId < icnIdCount;
    }

    // The id's list, loaded when it is empty. The id must be valid.
    std::vector<norvane::Sprite> & loadedSheet( const int icnId )
    {
        std::vector<norvane::Sprite> & sprites = _icnVsSprite[static_cast<size_t>( icnId )];
        // Emptiness is the only sign of a sheet not loaded, so a load that yields nothing is
        // repeated at the next call.
        if ( sprites.empty() ) {
            // A list loaded again may hold other pictures than the ones the scaled copies were made from.
            _icnVsScaledSprite.erase( icnId );
            // The archive is read only when the builders decline the id; a sheet they handled must
            // not be overwritten by the stored one.
            if ( !norvane::AGG::LoadModifiedICN( icnId ) ) {
                norvane::AGG::LoadOriginalICN( icnId );
            }
        }
        return sprites;
    }

    int32_t scaledValue( const int32_t value, const double scale )
    {
        return static_cast<int32_t>( value * scale + 0.5 );
    }
} // namespace

namespace norvane {
    TILSet decodeTILSet( const uint8_t * data, const size_t size )
    {
        TILSet set;
        // A missing entry is not reported as damage: the set comes back empty with no message.
        if ( data == nullptr || size == 0 ) {
            return set;
        }
        if ( size < tilHeaderSize ) {
            set.damage = "the entry of " + std::to_string( size ) + " bytes is too short for its tile count and size";
            return set;
        }

        // The length check above guarantees the six bytes that these three reads consume.
        StreamBuf stream( data, size );
        const uint32_t count = stream.getLE16();
        const int32_t width = static_cast<int32_t>( stream.getLE16() );
        const int32_t height = static_cast<int32_t>( stream.getLE16() );

        // Each factor can reach 65535, so the product of all three needs 64 bits; in 32 bits it
        // could wrap round to a length that happens to match.
        const uint64_t tileSize = static_cast<uint64_t>( width ) * static_cast<uint64_t>( height );
        const uint64_t expectedSize = tilHeaderSize + count * tileSize;
        // The length must match exactly. Two tiles of 32 x 32 need 6 + 2 * 1024 = 2054 bytes; one
        // byte more or less refuses the whole set. Five tiles of 0 x 10 need just the 6 header
        // bytes and pass here, which is why the dimensions are checked separately below.
        if ( size != expectedSize ) {
            set.damage = std::to_string( count ) + " tiles of " + std::to_string( width ) + " x " + std::to_string( height ) + " need " +
                         std::to_string( expectedSize ) + " bytes, the entry has " + std::to_string( size );
            return set;
        }
        // Tiles of no width or no height could never be drawn, nor ones larger than any picture.
        if ( count > 0 && !isValidImageSize( width, height ) ) {
            set.damage = std::to_string( count ) + " tiles of " + std::to_string( width ) + " x " + std::to_string( height ) +
                         " are no pictures that can be drawn";
            return set;
        }

        // Shape 0 holds the tiles as stored and has to be complete before the loop further down
        // derives the other three from it.
        std::vector<Image> & tiles = set.shapes[0];
        tiles.resize( count );
        for ( uint32_t i = 0; i < count; ++i ) {
            Image & tile = tiles[i];
            tile.resize( width, height );
            tile._disableTransformLayer();
            if ( !tile.empty() ) {
                // Tiles lie back to back after the header: with 32 x 32 tiles, tile 2 starts at
                // byte 6 + 2 * 1024 = 2054. The exact length check keeps the last copy inside the
                // entry.
                std::memcpy( tile.image(), data + tilHeaderSize + i * tileSize, static_cast<size_t>( tileSize ) );
                // Transform value 0 marks a pixel as opaque.
                std::memset( tile.transform(), 0, static_cast<size_t>( tileSize ) );
            }
        }

        // Shape bit 1 mirrors left to right, bit 0 upside down.
        for ( size_t shape = 1; shape < tileShapeCount; ++shape ) {
            std::vector<Image> & shaped = set.shapes[shape];
            shaped.reserve( count );
            for ( const Image & tile : tiles ) {
                shaped.push_back( Flip( tile, ( shape & 2 ) != 0, ( shape & 1 ) != 0 ) );
            }
        }
        return set;
    }

    namespace AGG {
        void LoadOriginalICN( const int icnId )
        {
            if ( !isValidIcnId( icnId ) ) {
                return;
            }

            const char * name = ICN::GetString( icnId );
            const std::vector<uint8_t> entry = ::AGG::ReadChunk( name );
            if ( entry.empty() ) {
                return;
            }

            ICNSheet sheet = decodeICNSheet( entry.data(), entry.size() );
            std::string & reported = _icnDamageReported[static_cast<size_t>( icnId )];
            // The message itself is compared, so the same damage stays quiet on later tries while
            // a different one is logged. Damage does not rule out sprites: whatever could be
            // decoded is still stored below.
            if ( !sheet.damage.empty() && sheet.damage != reported ) {
                ERROR_LOG( "Sprite sheet " << name << ": " << sheet.damage );
                reported = sheet.damage;
            }
            // Returning here leaves an empty list empty, and so the sheet is tried again at its
            // next request.
            if ( sheet.sprites.empty() ) {
                return;
            }
            _icnVsSprite[static_cast<size_t>( icnId )] = std::move( sheet.sprites );
        }

        std::vector<Sprite> & icnSheet( const int icnId )
        {
            if ( !isValidIcnId( icnId ) ) {
                // Nothing written to an id out of range is ever served.
                static std::vector<Sprite> unused;
                // The scratch list is shared by all ids out of range, and each such call wipes
                // what an earlier caller wrote into it.
                unused.clear();
                return unused;
            }
            return _icnVsSprite[static_cast<size_t>( icnId )];
        }

        const Sprite & GetICN( const int icnId, const uint32_t index )
        {
            if ( !isValidIcnId( icnId ) ) {
                return errorImage;
            }
            // Loading comes before the scaled branch because GetScaledICN reads the list as it
            // stands and loads nothing itself.
            const std::vector<Sprite> & sprites = loadedSheet( icnId );
            if ( index >= sprites.size() ) {
                return errorImage;
            }
            if ( IsScalableICN( icnId ) ) {
                return GetScaledICN( icnId, index );
            }
            return sprites[index];
        }

        uint32_t GetICNCount( const int icnId )
        {
            if ( !isValidIcnId( icnId ) ) {
                return 0;
            }
            return static_cast<uint32_t>( loadedSheet( icnId ).size() );
        }

        uint32_t GetMaximumICNIndex( const int icnId )
        {
            // This is the count, so the last index that GetICN accepts is one less.
            return GetICNCount( icnId );
        }

        int32_t GetAbsoluteICNHeight( const int icnId )
        {
            const uint32_t count = GetICNCount( icnId );
            // Starting from 0 keeps sprites that lie wholly below the anchor from giving a
            // negative height: y offsets of -20, -35 and 4 give 35.
            int32_t height = 0;
            for ( uint32_t i = 0; i < count; ++i ) {
                // Through GetICN, so that the scaled sheets report their scaled offsets.
                height = std::max( height, -GetICN( icnId, i ).y() );
            }
            return height;
        }

        bool IsScalableICN( const int icnId )
        {
            return icnId == ICN::BTNSHNGL || icnId == ICN::HEROES || icnId == ICN::SHNGANIM;
        }

        const Sprite & GetScaledICN( const int icnId, const uint32_t index )
        {
            if ( !isValidIcnId( icnId ) ) {
                return errorImage;
            }
            const std::vector<Sprite> & sprites = _icnVsSprite[static_cast<size_t>( icnId )];
            if ( index >= sprites.size() ) {
                return errorImage;
            }
            const Sprite & original = sprites[index];

            // A display not sized yet has nothing to scale for.
            const Display & display = Display::instance();
            // At the base size the stored sprite is returned and no copy is made.
            if ( ( display.width() == baseScreenWidth && display.height() == baseScreenHeight ) || display.width() <= 0 ||
                 display.height() <= 0 ) {
                return original;
            }

            // Sized like the id's list, also when a builder replaced that list with one of another length.
            std::vector<Sprite> & scaledSprites = _icnVsScaledSprite[icnId];
            // New elements are blank, so their size differs from that of any sprite with pixels
            // and the copy is drawn at its first request.
            if ( scaledSprites.size() != sprites.size() ) {
                scaledSprites.resize( sprites.size() );
            }
            Sprite & scaled = scaledSprites[index];

            // The axes scale independently, so proportions follow the display: at 1280 x 720 the
            // factors are 2 and 1.5, and a 100 x 40 sprite becomes 200 x 60.
            const double scaleX = static_cast<double>( display.width() ) / baseScreenWidth;
            const double scaleY = static_cast<double>( display.height() ) / baseScreenHeight;
            // Sizes round to the nearest pixel. At a display width of 800 the factor is 1.25: a
            // width of 30 gives 37.5 and becomes 38, a width of 33 gives 41.25 and becomes 41.
            const int32_t width = scaledValue( original.width(), scaleX );
            const int32_t height = scaledValue( original.height(), scaleY );
            // The copy's size is the only record of the display size it was made for; equal sizes
            // mean it is reused without drawing.
            if ( scaled.width() == width && scaled.height() == height ) {
                return scaled;
            }

            // The copy gets its size first, since the Resize call below is given no width or
            // height of its own.
            scaled.resize( width, height );
            scaled.setPosition( scaledValue( original.x(), scaleX ), scaledValue( original.y(), scaleY ) );
            Resize( original, scaled, false );
            return scaled;
        }

        void CopyICNWithPalette( const int icnId, const int sourceId, const PAL::PaletteType paletteType )
        {
            if ( !isValidIcnId( icnId ) || !isValidIcnId( sourceId ) ) {
                return;
            }

            // Called only for its side effect of loading the source sheet; the returned sprite is
            // ignored.
            GetICN( sourceId, 0 );
            std::vector<Sprite> & sprites = _icnVsSprite[static_cast<size_t>( icnId )];
            // With equal ids the sheet is recoloured in place, so calling again remaps colours
            // that were already remapped. With different ids the source keeps its own colours,
            // because the list is copied.
            if ( icnId != sourceId ) {
                sprites = _icnVsSprite[static_cast<size_t>( sourceId )];
            }

            const std::vector<uint8_t> & palette = PAL::GetPalette( paletteType );
            for ( Sprite & sprite : sprites ) {
                ApplyPalette( sprite, palette );
            }
        }

        const Image & GetTIL( const int tilId, const uint32_t index, const uint32_t shapeId )
        {
            if ( tilId < 0 || tilId >= tilIdCount || shapeId >= tileShapeCount ) {
                return errorImage;
            }
            // This call also loads the tile set, so it must precede the lookup below. All four
            // shape lists have the same length, which lets one check against shape 0 cover every
            // shape.
            if ( index >= GetMaximumTILIndex( tilId ) ) {
                return errorImage;
            }
            return _tilVsImage[static_cast<size_t>( tilId )][shapeId][index];
        }

        uint32_t GetMaximumTILIndex( const int tilId )
        {
            if ( tilId < 0 || tilId >= tilIdCount ) {
                return 0;
            }

            std::vector<std::vector<Image>> & shapes = _tilVsImage[static_cast<size_t>( tilId )];
            // Tests whether the set was ever requested, not whether it has tiles: a set that
            // failed to load has four empty lists and answers 0 here.
            if ( !shapes.empty() ) {
                return static_cast<uint32_t>( shapes.front().size() );
            }

            // The shape lists exist from here on, so a tile set that fails to load is not read again.
            shapes.resize( tileShapeCount );

            const char * name = tilFileName[tilId];
            const std::vector<uint8_t> entry = ::AGG::ReadChunk( name );
            TILSet set = decodeTILSet( entry.data(), entry.size() );
            if ( !set.damage.empty() ) {
                ERROR_LOG( "Tile set " << name << ": " << set.damage );
            }
            for ( size_t shape = 0; shape < tileShapeCount; ++shape ) {
                shapes[shape] = std::move( set.shapes[shape] );
            }
            return static_cast<uint32_t>( shapes.front().size() );
        }

        void emptyStore()
        {
            // Only the inner lists are cleared. The outer ones keep one element per id, because
            // the other functions index them without checking their length.
            for ( std::vector<Sprite> & sprites : _icnVsSprite ) {
                sprites.clear();
            }
            _icnVsScaledSprite.clear();
            for ( std::vector<std::vector<Image>> & shapes : _tilVsImage ) {
                // Dropping the shape lists themselves, not just their tiles, is what makes
                // GetMaximumTILIndex read the set again.
                shapes.clear();
            }
            for ( std::string & reported : _icnDamageReported ) {
                reported.clear();
            }
        }
    } // namespace AGG
} // namespace norvane
