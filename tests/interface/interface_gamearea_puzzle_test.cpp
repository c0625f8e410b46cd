#include "interface_gamearea.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "icn.h"
#include "image.h"
#include "interface_basic.h"
#include "kit_icn_modified.h"
#include "pal.h"
#include "world.h"

namespace {
    // The marker of the buried artifact: a solid square whose own offset the picture must ignore.
    constexpr uint8_t puzzleMarkerColour = 77;
    constexpr int32_t puzzleMarkerSide = 6;

    class PuzzlePicture : public ::testing::Test
    {
    protected:
        ~PuzzlePicture() override { world.Reset(); }

        static std::vector<kit::AggEntry> markerSheet()
        {
            norvane::Sprite marker( puzzleMarkerSide, puzzleMarkerSide, 5, -7 );
            marker.fill( puzzleMarkerColour );
            return { kit::sheetEntry( ICN::ROUTE, { marker } ) };
        }

        kit::SheetDataSet _sheets{ markerSheet() };
    };
} // namespace

TEST_F( PuzzlePicture, AnIndexOffTheMapGivesAnEmptyPicture )
{
    // No map at all, then a 72-tile map.
    EXPECT_TRUE( Interface::GameArea::GenerateUltimateArtifactAreaSurface( 0, { 0, 0 } ).empty() );
    world.NewMaps( 72, 72 );
    for ( const int32_t index : { -1, 72 * 72, 72 * 72 + 5 } ) {
        EXPECT_TRUE( Interface::GameArea::GenerateUltimateArtifactAreaSurface( index, { 0, 0 } ).empty() ) << index;
    }
}

TEST_F( PuzzlePicture, TheMarkerSitsOnTheArtifactsTileWhileTheViewIsCentredOffIt )
{
    world.NewMaps( 72, 72 );
    // The adventure screen's own map view has another place and size: the picture does not depend on it.
    Interface::Basic::Get().getGameArea().SetAreaPosition( 3, 5, 100, 60 );
    const uint8_t tan = PAL::GetPalette( PAL::PaletteType::TAN )[puzzleMarkerColour];

    struct Case
    {
        const char * name;
        norvane::Point tile;
        norvane::Point offset;
        // Where the marker's top-left pixel lands: the tile's place in the view, 8 pixels down.
        norvane::Point marker;
    };
    const Case cases[] = {
        // Centred: the tile's middle at the picture's middle.
        { "centred", { 30, 40 }, { 0, 0 }, { 224 - 16, 224 - 16 + 8 } },
        // The view's centre moves by the offset in tiles; the marker moves the other way.
        { "offset", { 30, 40 }, { 2, -1 }, { 224 - 16 - 64, 224 - 16 + 32 + 8 } },
        // At the map's corner the view stops 16 pixels before the map's first pixel.
        { "corner", { 0, 0 }, { -2, -2 }, { 240, 240 + 8 } },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        const int32_t index = c.tile.x + c.tile.y * world.w();
        const norvane::Image picture = Interface::GameArea::GenerateUltimateArtifactAreaSurface( index, c.offset );
        ASSERT_EQ( picture.width(), 448 );
        ASSERT_EQ( picture.height(), 448 );
        EXPECT_TRUE( picture.singleLayer() );

        // The same picture without a marker shows where the marker went, in the parchment colours.
        _sheets.replace( { kit::sheetEntry( ICN::ROUTE, {} ) } );
        kit::emptySpriteStore();
        const norvane::Image bare = Interface::GameArea::GenerateUltimateArtifactAreaSurface( index, c.offset );
        _sheets.replace( markerSheet() );
        kit::emptySpriteStore();

        norvane::Rect changed{ 448, 448, 0, 0 };
        int32_t right = -1;
        int32_t bottom = -1;
        for ( int32_t y = 0; y < 448; ++y ) {
            for ( int32_t x = 0; x < 448; ++x ) {
                const size_t at = static_cast<size_t>( y ) * 448 + static_cast<size_t>( x );
                if ( picture.image()[at] != bare.image()[at] ) {
                    EXPECT_EQ( picture.image()[at], tan );
                    changed.x = std::min( changed.x, x );
                    changed.y = std::min( changed.y, y );
                    right = std::max( right, x );
                    bottom = std::max( bottom, y );
                }
            }
        }
        EXPECT_EQ( norvane::Point( changed.x, changed.y ), c.marker );
        EXPECT_EQ( norvane::Point( right, bottom ),
                   norvane::Point( c.marker.x + puzzleMarkerSide - 1, c.marker.y + puzzleMarkerSide - 1 ) );
    }
}
