// Every cursor the battle turn can choose has its own frame in the data set's cursor
// sheets, so a test of the turn can tell from the picture which cursor is shown.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "battle_human_turn.h"
#include "battle_scene.h"
#include "icn.h"
#include "image.h"
#include "kit_icn_modified.h"
#include "kit_widget_sheets.h"

namespace {
    // The colour of a frame's top-left corner, which the kit draws in the frame's own colour.
    uint8_t cursorSheetsCornerColour( const int sheet, const uint32_t frame )
    {
        const norvane::Sprite & sprite = norvane::AGG::GetICN( sheet, frame );
        return sprite.empty() ? 0 : sprite.image()[0];
    }
} // namespace

TEST( BattleKitCursorSheets, EveryBattleAndSpellCursorHasAFrameOfItsOwn )
{
    kit::SheetDataSet data{ kit::datasetWidgetEntries() };

    std::set<int> themes;
    for ( int theme = Battle::BATTLE_CURSOR_NONE; theme <= Battle::BATTLE_CURSOR_SHOOT_PENALTY; ++theme ) {
        themes.insert( theme );
    }
    for ( int spell = 1; spell <= 48; ++spell ) {
        themes.insert( Battle::GetCursorFromSpell( spell ) );
    }

    std::set<std::pair<int, uint8_t>> colours;
    for ( const int theme : themes ) {
        const int sheet = ( theme & 0xf000 ) == 0x3000 ? ICN::SPELCO : ICN::CMSECO;
        const auto frame = static_cast<uint32_t>( theme & 0xfff );
        SCOPED_TRACE( "theme " + std::to_string( theme ) );
        ASSERT_LT( frame, norvane::AGG::GetICNCount( sheet ) );
        const norvane::Sprite & sprite = norvane::AGG::GetICN( sheet, frame );
        EXPECT_GE( sprite.width(), 14 );
        EXPECT_GE( sprite.height(), 14 );
        colours.emplace( sheet, cursorSheetsCornerColour( sheet, frame ) );
    }
    EXPECT_EQ( colours.size(), themes.size() );
}
