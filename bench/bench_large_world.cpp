/*
 * Fills the global settings and the global world with one large, repeatable game. The players and
 * map header are set first, then the world is built with its objects, and towns, heroes and
 * captured windmills are added on top. Owners are dealt out in turn from one colour list. Since
 * everything lands in shared state, a later build or load replaces what a bench finds there.
 */
#include "bench_large_world.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "castle.h"
#include "color.h"
#include "game_over.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_world.h"
#include "maps_fileinfo.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "settings.h"
#include "world.h"

namespace {
    constexpr int32_t largeGameSide = 144;

    void setLargeGamePlayers()
    {
        Maps::FileInfo map;
        map.file = "large.mp2";
        map.name = "Large Realm";
        map.width = largeGameSide;
        map.height = largeGameSide;
        map.kingdomColors = Color::ALL;
        map.colorsAvailableForHumans = Color::ALL;
        map.colorsAvailableForComp = Color::ALL;
        map.victoryConditionType = Maps::FileInfo::VICTORY_DEFEAT_EVERYONE;
        map.lossConditionType = Maps::FileInfo::LOSS_EVERYTHING;

        Settings & conf = Settings::Get();
        conf.SetCurrentFileInfo( map );
        conf.SetGameType( Settings::TYPE_STANDARD );
        conf.GetPlayers().Init( Color::ALL );
        for ( const int color : Colors( Color::ALL ) ) {
            Players::SetPlayerControl( color, color == Color::BLUE ? CONTROL_HUMAN : CONTROL_AI );
            Players::SetPlayerInGame( color, true );
        }
        conf.GetPlayers().setCurrentColor( Color::BLUE );
    }
} // namespace

void bench::buildLargeGame()
{
    setLargeGamePlayers();

    kit::WorldBuilder builder( largeGameSide, largeGameSide );
    // Objects every few tiles, a windmill among every four of them.
    for ( int32_t y = 3; y < largeGameSide; y += 6 ) {
        for ( int32_t x = 3; x < largeGameSide; x += 6 ) {
            // Both coordinates are 3 plus a multiple of 6, so windmills and chests alternate: (3,
            // 3) sums to 6 and gets a chest, (9, 3) sums to 12 and gets a windmill.
            builder.object( y * largeGameSide + x, ( x + y ) % 4 == 0 ? MP2::OBJ_WINDMILL : MP2::OBJ_TREASURE_CHEST );
        }
    }
    builder.build();

    // Color::NONE must stay last: towns use all seven entries, while heroes and windmills take the
    // index modulo 6 to leave it out.
    const std::vector<int> colors{ Color::BLUE, Color::GREEN, Color::RED, Color::YELLOW, Color::ORANGE, Color::PURPLE, Color::NONE };
    const std::vector<int> races{ Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER };
    std::vector<Castle *> towns;
    for ( int n = 0; n < 72; ++n ) {
        // Twelve towns to a row, 12 tiles apart, in six rows 22 tiles apart: n = 13 gives (18,
        // 30).
        const norvane::Point center( 6 + ( n % 12 ) * 12, 8 + ( n / 12 ) * 22 );
        const int color = colors[static_cast<size_t>( n ) % colors.size()];
        const uint32_t buildings = BUILD_CASTLE | BUILD_WELL | DWELLING_MONSTER1 | DWELLING_MONSTER2 | DWELLING_MONSTER3;
        world.GetAllCastles().AddCastle(
            std::make_unique<Castle>( races[static_cast<size_t>( n ) % races.size()], color, "Town", center, buildings ) );
        // The castle was handed over as a unique_ptr, so its pointer is fetched back by position
        // for the kingdoms.
        towns.push_back( world.GetAllCastles().Get( center ) );
    }
    world.GetKingdoms().AddCastles( towns );

    for ( int id = 0; id < 48; ++id ) {
        // Eight heroes to a row: id 9 stands at x = 26, y = 30, and the last, id 47, at x = 122, y
        // = 110.
        const int32_t index = ( 10 + ( id / 8 ) * 20 ) * largeGameSide + 10 + ( id % 8 ) * 16;
        Heroes * hero = kit::placeHero( index, id );
        const int color = colors[static_cast<size_t>( id ) % 6];
        hero->SetColor( color );
        world.GetKingdom( color ).AddHeroes( hero );
    }

    int32_t mill = 0;
    for ( int32_t index = 0; index < world.getSize(); ++index ) {
        if ( world.GetTiles( index ).GetObject() == MP2::OBJ_WINDMILL ) {
            // mill advances only on a windmill, so the captures go round the six colours evenly
            // however the windmills lie.
            world.GetCapturedObjects().Set( index, MP2::OBJ_WINDMILL, colors[static_cast<size_t>( mill++ ) % 6] );
        }
    }
    world.SetCalendar( 60, 9, 3 );
    GameOver::Result::Get().Reset();
}
