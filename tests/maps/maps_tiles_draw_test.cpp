// Drawing the map's tiles: the ground, the border, the object layers, monsters,
// boats, mines, the sprites drawn again over a walking hero and the fog, checked on
// pictures decoded back into sheets and frames by the kit.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "icn.h"
#include "image.h"
#include "kit_agg.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_map_sheets.h"

namespace {
    TEST( MapSheetDecoder, FramesComeBackWithTheirSheetPlaceAndMirroring )
    {
        norvane::Image picture( 96, 64 );
        picture._disableTransformLayer();
        picture.fill( 0 );

        const norvane::Sprite monster = kit::mapSheetSprite( ICN::MINIMON, 593 );
        const norvane::Sprite tile = kit::mapSheetSprite( kit::mapTilSheet( kit::mapTilGround ), 431 );
        const norvane::Sprite edge = kit::mapSheetSprite( ICN::CLOP32, 7 );
        norvane::Blit( tile, picture, 0, 0 );
        norvane::Blit( tile, picture, 40, 0, true );
        // Over the first tile, partly.
        norvane::Blit( monster, picture, 20, 10 );
        norvane::Blit( edge, picture, 60, 40, true );

        const kit::DecodedPicture decoded( picture );
        EXPECT_EQ( decoded.bounds( ICN::MINIMON, 593 ), norvane::Rect( 20, 10, monster.width(), monster.height() ) );
        EXPECT_EQ( decoded.count( ICN::MINIMON, 593 ), static_cast<uint32_t>( monster.width() * monster.height() ) );
        EXPECT_FALSE( decoded.at( 20, 10 ).mirrored );

        const kit::SheetFrame ground = decoded.at( 1, 1 );
        EXPECT_TRUE( ground.is( kit::mapTilSheet( kit::mapTilGround ), 431 ) );
        EXPECT_FALSE( ground.mirrored );
        EXPECT_TRUE( decoded.at( 41, 1 ).mirrored );
        EXPECT_FALSE( decoded.at( 41, 1 ).flipped );
        EXPECT_EQ( decoded.bounds( kit::mapTilSheet( kit::mapTilGround ), 431 ), norvane::Rect( 0, 0, 72, 32 ) );
        EXPECT_TRUE( decoded.at( 60, 40 ).is( ICN::CLOP32, 7 ) );
        EXPECT_TRUE( decoded.at( 60, 40 ).mirrored );
        EXPECT_FALSE( decoded.at( 10, 50 ).found() );
        EXPECT_EQ( decoded.framesOf( ICN::MINIMON ), std::vector<uint32_t>{ 593 } );
    }

    TEST( MapSheetDecoder, UpsideDownTilesAreToldApart )
    {
        const norvane::Sprite tile = kit::mapSheetSprite( kit::mapTilSheet( kit::mapTilStone ), 5 );
        norvane::Image upsideDown( 32, 32 );
        upsideDown._disableTransformLayer();
        for ( int32_t y = 0; y < 32; ++y ) {
            for ( int32_t x = 0; x < 32; ++x ) {
                upsideDown.image()[y * 32 + x] = tile.image()[( 31 - y ) * 32 + x];
            }
        }
        const kit::DecodedPicture decoded( upsideDown );
        EXPECT_TRUE( decoded.fills( { 0, 0, 32, 32 }, kit::mapTilSheet( kit::mapTilStone ), 5 ) );
        EXPECT_TRUE( decoded.at( 3, 3 ).flipped );
        EXPECT_FALSE( decoded.at( 3, 3 ).mirrored );
    }

    TEST( MapSheetDecoder, TheDataSetServesEveryMapSheetThroughTheSpriteStore )
    {
        kit::emptySpriteStore();
        kit::TempDir scratch;
        {
            kit::IsolatedRoots roots;
            ASSERT_TRUE( kit::openDatasetWithPalette( roots.first() ) );
            for ( const int sheet : kit::mapSheetIds() ) {
                const uint32_t last = kit::mapSheetFrameCount( sheet ) - 1;
                const bool tiles = sheet > kit::mapTilSheetBase;
                const norvane::Image & picture =
                    tiles ? norvane::AGG::GetTIL( sheet - kit::mapTilSheetBase, last, 0 ) : norvane::AGG::GetICN( sheet, last );
                ASSERT_FALSE( picture.empty() ) << sheet;
                const kit::DecodedPicture decoded( picture );
                EXPECT_TRUE( decoded.fills( { 0, 0, picture.width(), picture.height() }, sheet, last ) ) << sheet;
                if ( !tiles ) {
                    const norvane::Sprite expected = kit::mapSheetSprite( sheet, last );
                    EXPECT_EQ( norvane::AGG::GetICN( sheet, last ).x(), expected.x() ) << sheet;
                    EXPECT_EQ( norvane::AGG::GetICN( sheet, last ).y(), expected.y() ) << sheet;
                }
            }
            // Shape 2 of a ground tile is the stored one mirrored.
            const kit::DecodedPicture mirrored( norvane::AGG::GetTIL( kit::mapTilGround, 40, 2 ) );
            EXPECT_TRUE( mirrored.at( 5, 5 ).is( kit::mapTilSheet( kit::mapTilGround ), 40 ) );
            EXPECT_TRUE( mirrored.at( 5, 5 ).mirrored );
            kit::closeArchives( scratch.path() );
        }
        kit::emptySpriteStore();
    }
} // namespace
