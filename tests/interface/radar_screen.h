// The stage of the radar tests: the dialog stage with the map's coded sheets (the radar's
// logo among them), blue the human and current player, a world of any size that blue sees
// whole, and the adventure screen's map view laid out for the display.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "../gui/dialog_screen.h"
#include "color.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "interface_radar.h"
#include "kit_dataset.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "pal.h"
#include "players.h"
#include "settings.h"
#include "world.h"

namespace radar_test {
    // Terrain of the default ground (grass) and the dot of resources and artifacts.
    constexpr uint8_t grassColour = 99;
    constexpr uint8_t itemDot = 16;
    // Painted under the radar so that what the radar leaves alone shows.
    constexpr uint8_t backdrop = 250;

    inline std::vector<kit::AggEntry> radarSheets()
    {
        std::vector<kit::AggEntry> entries = kit::datasetDialogEntries();
        const size_t ownCount = entries.size();
        for ( const kit::AggEntry & entry : kit::datasetMapSheetEntries() ) {
            const auto ownEnd = entries.begin() + static_cast<std::ptrdiff_t>( ownCount );
            if ( std::none_of( entries.begin(), ownEnd, [&entry]( const kit::AggEntry & own ) { return own.name == entry.name; } ) ) {
                entries.push_back( entry );
            }
        }
        return entries;
    }

    class RadarScreen : public dialog_test::DialogScreen
    {
    protected:
        void SetUp() override
        {
            DialogScreen::SetUp();
            _sheets.replace( radarSheets() );
            kit::emptySpriteStore();
            norvane::setGamePalette( kit::datasetPalette() );
            kit::setBlueHumanRedComputerPlayers();
            Settings::Get().GetPlayers().setCurrentColor( Color::BLUE );
            Settings::Get().SetHideInterface( false );
            Settings::Get().SetShowRadar( true );
            Settings::Get().SetPosRadar( { 0, 0 } );
            basic().Redraw();
            basic().clearRequests();
        }

        void TearDown() override
        {
            Settings::Get().SetHideInterface( false );
            Settings::Get().SetEvilInterface( false );
            Settings::Get().SetPosRadar( { 0, 0 } );
            Settings::Get().GetPlayers().setCurrentColor( -1 );
            basic().Redraw();
            basic().clearRequests();
            display().resize( 640, 480 );
            DialogScreen::TearDown();
        }

        static Interface::Basic & basic() { return Interface::Basic::Get(); }
        static Interface::GameArea & gameArea() { return basic().getGameArea(); }

        // A grass world of the size that blue sees whole but for the tiles `fogged` names; `shape` adds objects before it is
        // built.
        static void buildWorld( const int32_t width, const int32_t height, const std::function<void( kit::WorldBuilder & )> & shape = {},
                                const std::function<bool( int32_t )> & fogged = {} )
        {
            kit::WorldBuilder builder( width, height, kit::groundGrass );
            if ( shape ) {
                shape( builder );
            }
            builder.build();
            for ( int32_t index = 0; index < width * height; ++index ) {
                if ( !fogged || !fogged( index ) ) {
                    world.GetTiles( index ).ClearFog( Color::BLUE );
                }
            }
        }

        // The classic layout: the radar at the top of the right column, the map view beside it.
        void placeClassic( Interface::Radar & radar ) const
        {
            radar.SetPos( display().width() - 160, 16 );
            gameArea().generate( { display().width(), display().height() }, false );
        }

        static uint8_t at( const int32_t x, const int32_t y ) { return widget_test::pixel( display(), x, y ); }

        kit::GamePaletteGuard _palette;
    };
} // namespace radar_test
