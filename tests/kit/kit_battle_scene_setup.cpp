/*
 * Gathers the entries a drawn battle reads and holds the display options steady around it. The
 * constructor saves four settings, switches them off and installs a maker for the real screen; the
 * destructor puts the settings back and clears the maker. The display keeps its 640 x 480 size
 * afterwards.
 */
#include "kit_battle_scene_setup.h"

#include <cstdint>
#include <memory>

#include "battle_arena.h"
#include "battle_scene.h"
#include "bin_info.h"
#include "kit_dataset.h"
#include "kit_frm.h"
#include "kit_map_sheets.h"
#include "kit_widget_sheets.h"
#include "monster.h"
#include "screen.h"
#include "settings.h"

namespace kit {
    std::vector<AggEntry> battleFieldEntries()
    {
        std::vector<AggEntry> entries = datasetWidgetEntries();
        const std::vector<AggEntry> & sheets = datasetMapSheetEntries();
        entries.insert( entries.end(), sheets.begin(), sheets.end() );
        entries.push_back( { Bin_Info::GetFilename( Monster::PEASANT ), frmBytes( datasetPeasantRecord() ) } );
        return entries;
    }

    BattleSceneOptions::BattleSceneOptions()
    {
        norvane::Display::instance().resize( 640, 480 );
        Settings & settings = Settings::Get();
        // Saved before the setters below run, or the destructor would restore false in place of
        // the player's choice.
        _grid = settings.BattleShowGrid();
        _mouseShaded = settings.BattleShowMouseShadow();
        _movementShaded = settings.BattleShowMoveShadow();
        _armyOrder = settings.BattleShowArmyOrder();
        settings.SetBattleGrid( false );
        settings.SetBattleMouseShaded( false );
        settings.SetBattleMovementShaded( false );
        settings.setBattleShowArmyOrder( false );
        Battle::Interface::SetMaker(
            []( Battle::Arena & arena, const int32_t tileIndex ) { return std::make_unique<Battle::BattleScreen>( arena, tileIndex ); } );
    }

    BattleSceneOptions::~BattleSceneOptions()
    {
        // The empty maker replaces the constructor's, so two lifetimes must not overlap: the first
        // to end also takes the screen from the other.
        Battle::Interface::SetMaker( {} );
        Settings & settings = Settings::Get();
        settings.SetBattleGrid( _grid );
        settings.SetBattleMouseShaded( _mouseShaded );
        settings.SetBattleMovementShaded( _movementShaded );
        settings.setBattleShowArmyOrder( _armyOrder );
    }
} // namespace kit
