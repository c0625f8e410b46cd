#include "kit_icn_modified.h"

#include <array>
#include <set>
#include <string>

#include "agg.h"
#include "agg_image.h"
#include "icn.h"
#include "icn_decoder.h"
#include "kit_icn.h"

namespace {
    constexpr int icnIdCount = 918;

    void closeArchive( norvane::AGGFile & archive, const std::string & emptyFile )
    {
        // An empty file is no archive: opening it empties the handle's index.
        archive.open( emptyFile );
    }

    // The table of the reflected polynomial and its inverse lookup by the top byte.
    struct Crc32Tables
    {
        std::array<uint32_t, 256> forward{};
        std::array<uint8_t, 256> byTopByte{};

        Crc32Tables()
        {
            for ( uint32_t i = 0; i < 256; ++i ) {
                uint32_t value = i;
                for ( int bit = 0; bit < 8; ++bit ) {
                    value = ( value & 1 ) ? ( value >> 1 ) ^ 0xEDB88320U : value >> 1;
                }
                forward[i] = value;
                byTopByte[value >> 24] = static_cast<uint8_t>( i );
            }
        }
    };
} // namespace

namespace kit {
    SheetDataSet::SheetDataSet( const std::vector<AggEntry> & entries )
    {
        emptySpriteStore();
        replace( entries );
    }

    SheetDataSet::~SheetDataSet()
    {
        const std::string empty = _dir.file( "empty" );
        writeFile( empty, {} );
        closeArchive( AGG::valdrath_agg, empty );
        closeArchive( AGG::valdrathx_agg, empty );
        emptySpriteStore();
    }

    void SheetDataSet::replace( const std::vector<AggEntry> & entries )
    {
        const std::string empty = _dir.file( "empty" );
        writeFile( empty, {} );
        closeArchive( AGG::valdrathx_agg, empty );

        // Tests put together the lists of several screens, and two lists may bring the same sheet (the construction
        // window's "TOWNWIND.ICN" holds the count spinner's frames too): an archive names an entry once, so the first
        // list's entry is served. An archive also needs an entry; the palette is the one every data set has.
        std::vector<AggEntry> all;
        std::set<std::string> names;
        for ( const AggEntry & entry : entries ) {
            if ( names.insert( entry.name ).second ) {
                all.push_back( entry );
            }
        }
        if ( names.count( "KB.PAL" ) == 0 ) {
            all.push_back( { "KB.PAL", std::vector<uint8_t>( 768 ) } );
        }
        const std::string path = _dir.file( "archive" + std::to_string( ++_version ) + ".agg" );
        writeAgg( path, all );
        AGG::valdrath_agg.open( path );
    }

    void emptySpriteStore()
    {
        for ( int id = 0; id < icnIdCount; ++id ) {
            norvane::AGG::icnSheet( id ).clear();
        }
    }

    AggEntry sheetEntry( const int icnId, const std::vector<norvane::Sprite> & sprites )
    {
        return { ICN::GetString( icnId ), icnSheetOf( sprites ) };
    }

    norvane::Sprite decodedSprite( const norvane::Sprite & sprite )
    {
        const std::vector<uint8_t> runs = encodeIcnSprite( sprite );
        return norvane::decodeICNSprite( runs.data(), static_cast<uint32_t>( runs.size() ), sprite.width(), sprite.height(),
                                         static_cast<int16_t>( sprite.x() ), static_cast<int16_t>( sprite.y() ) );
    }

    norvane::Sprite transparentSprite( const int32_t width, const int32_t height, const int32_t x, const int32_t y )
    {
        norvane::Sprite sprite( width, height, x, y );
        sprite.reset();
        return sprite;
    }

    norvane::Sprite samplePicture( const int32_t width, const int32_t height, const uint32_t seed, const int32_t x, const int32_t y )
    {
        norvane::Sprite picture = icnSamplePicture( width, height, seed );
        picture.setPosition( x, y );
        return picture;
    }

    std::vector<uint8_t> withCrc32( std::vector<uint8_t> bytes, const uint32_t crc )
    {
        static const Crc32Tables tables;

        // The register after the given bytes.
        uint32_t state = 0xFFFFFFFFU;
        for ( const uint8_t byte : bytes ) {
            state = ( state >> 8 ) ^ tables.forward[( state ^ byte ) & 0xFF];
        }

        // Walk back from the wanted final register over four unknown bytes, then choose the bytes that lead there.
        uint32_t target = crc ^ 0xFFFFFFFFU;
        std::array<uint8_t, 4> indexes{};
        for ( int i = 3; i >= 0; --i ) {
            indexes[static_cast<size_t>( i )] = tables.byTopByte[target >> 24];
            target = ( ( target ^ tables.forward[indexes[static_cast<size_t>( i )]] ) << 8 ) | indexes[static_cast<size_t>( i )];
        }
        for ( size_t i = 0; i < 4; ++i ) {
            const uint8_t byte = static_cast<uint8_t>( ( state ^ indexes[i] ) & 0xFF );
            bytes.push_back( byte );
            state = ( state >> 8 ) ^ tables.forward[( state ^ byte ) & 0xFF];
        }
        return bytes;
    }
} // namespace kit
