// The synthetic data set holds the pictures that visit messages show: the upgrade
// picture's cell frame and race backdrops of "STRIP.ICN" with the creature portraits,
// and the experience symbol of "EXPMRL.ICN" the tree of knowledge shows.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "heroes_action.h"
#include "icn.h"
#include "image.h"
#include "kit_bar_sheets.h"
#include "kit_element_sheets.h"
#include "kit_icn_modified.h"
#include "monster.h"

TEST( GallerySheets, TheDataSetDrawsTheUpgradePictureAndTheExperienceSymbol )
{
    std::vector<kit::AggEntry> entries = kit::datasetBarEntries();
    for ( kit::AggEntry & entry : kit::datasetElementEntries() ) {
        entries.push_back( std::move( entry ) );
    }
    const kit::SheetDataSet sheets( entries );

    const norvane::Sprite & frame = norvane::AGG::GetICN( ICN::STRIP, 12 );
    const norvane::Sprite & backdrop = norvane::AGG::GetICN( ICN::STRIP, 5 );
    ASSERT_FALSE( frame.empty() );
    ASSERT_FALSE( backdrop.empty() );
    // A backdrop fits in the frame 6 pixels in on every side.
    EXPECT_EQ( frame.width(), backdrop.width() + 12 );
    EXPECT_EQ( frame.height(), backdrop.height() + 12 );

    const auto colourAt = []( const norvane::Image & image, const int32_t x, const int32_t y ) {
        return image.image()[static_cast<size_t>( y ) * static_cast<size_t>( image.width() ) + static_cast<size_t>( x )];
    };
    // Ogre Lords are Barbarians: the cell is the frame with the Barbarian backdrop (frame 5) inside.
    const norvane::Image cell = BuildUpgradedMonstersPicture( { Monster( Monster::OGRE_LORD ) } );
    ASSERT_EQ( cell.width(), frame.width() );
    ASSERT_EQ( cell.height(), frame.height() );
    EXPECT_EQ( colourAt( cell, 0, 0 ), colourAt( frame, 0, 0 ) );
    EXPECT_EQ( colourAt( cell, 6 + 3, 6 + 3 ), colourAt( backdrop, 3, 3 ) );

    const norvane::Sprite & experience = norvane::AGG::GetICN( ICN::EXPMRL, 4 );
    EXPECT_EQ( experience.width(), 36 );
    EXPECT_EQ( experience.height(), 32 );
}
