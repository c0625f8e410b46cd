// One redraw of the troop information window as its animation slot repeats it: the
// window sprite, the statistics column, three spell effect icons with their numbers,
// the name, ability lines and count, and the next frame of the creature. It must stay
// within 1 ms and within 20 times a plain Blit of the window sprite to the same place.
#include <cstdint>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "agg_image.h"
#include "dialog_armyinfo.h"
#include "icn.h"
#include "image.h"
#include "kit_bar_sheets.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_element_sheets.h"
#include "kit_frm.h"
#include "kit_icn_modified.h"
#include "kit_map_sheets.h"
#include "monster.h"
#include "monster_anim.h"
#include "screen.h"
#include "troop.h"

namespace {
    // A unit in battle under Bless, Curse and Haste.
    class ArmyInfoBenchUnit : public Troop
    {
    public:
        ArmyInfoBenchUnit() : Troop( Monster( Monster::ARCHER ), 25 ) {}

        bool isBattle() const override { return true; }

        bool isModes( const uint32_t mask ) const override { return ( mask & ( 0x00040000 | 0x02000000 | 0x00080000 ) ) != 0; }

        uint32_t GetAffectedDuration( const uint32_t mode ) const override { return mode == 0x02000000 ? 1 : 3; }

        uint32_t GetHitPointsLeft() const override { return 240; }
    };

    std::vector<kit::AggEntry> armyInfoBenchEntries()
    {
        std::vector<kit::AggEntry> entries = kit::datasetDialogEntries();
        for ( const auto & list : { kit::datasetElementEntries(), kit::datasetBarEntries(), kit::datasetMapSheetEntries() } ) {
            entries.insert( entries.end(), list.begin(), list.end() );
        }
        entries.push_back( { "ARCHRFRM.BIN", kit::frmBytes( kit::datasetArcherRecord() ) } );
        return entries;
    }

    struct ArmyInfoBenchScene
    {
        ArmyInfoBenchScene() : sheets( armyInfoBenchEntries() ), animation( unit )
        {
            norvane::Display::instance().Image::resize( 640, 480 );
            const norvane::Sprite & window = norvane::AGG::GetICN( ICN::VIEWARMY, 0 );
            corner = { ( 640 - window.width() ) / 2, ( 480 - window.height() ) / 2 };
            // Everything the window draws is loaded once, as after its opening.
            redraw();
        }

        void redraw()
        {
            norvane::Display & display = norvane::Display::instance();
            const norvane::Sprite & window = norvane::AGG::GetICN( ICN::VIEWARMY, 0 );
            norvane::Blit( window, display, corner.x, corner.y );
            Dialog::ArmyInfoParts::DrawMonsterStats( { corner.x + 400, corner.y + 37 }, unit );
            effects = Dialog::ArmyInfoParts::DrawBattleStats( { corner.x + 395, corner.y + 184 }, unit );
            Dialog::ArmyInfoParts::DrawMonsterInfo( corner, unit );
            Dialog::ArmyInfoParts::DrawMonster( animation, unit, { corner.x + 146, corner.y + 175 }, false, true,
                                                { corner.x, corner.y + 16, window.width(), window.height() - 32 } );
        }

        kit::SheetDataSet sheets;
        ArmyInfoBenchUnit unit;
        norvane::RandomMonsterAnimation animation;
        norvane::Point corner;
        std::vector<std::pair<norvane::Rect, Spell>> effects;
    };

    ArmyInfoBenchScene & armyInfoBenchScene()
    {
        static ArmyInfoBenchScene scene;
        return scene;
    }
} // namespace

static void BM_ArmyInfoRedraw( benchmark::State & state )
{
    ArmyInfoBenchScene & scene = armyInfoBenchScene();
    for ( auto _ : state ) {
        scene.redraw();
        benchmark::DoNotOptimize( norvane::Display::instance().image() );
        benchmark::ClobberMemory();
    }
}

static void BM_ArmyInfoBaselineWindowBlit( benchmark::State & state )
{
    ArmyInfoBenchScene & scene = armyInfoBenchScene();
    norvane::Display & display = norvane::Display::instance();
    const norvane::Sprite & window = norvane::AGG::GetICN( ICN::VIEWARMY, 0 );
    for ( auto _ : state ) {
        norvane::Blit( window, display, scene.corner.x, scene.corner.y );
        benchmark::DoNotOptimize( display.image() );
        benchmark::ClobberMemory();
    }
}

BENCHMARK( BM_ArmyInfoRedraw )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_ArmyInfoBaselineWindowBlit )->Unit( benchmark::kMicrosecond );
