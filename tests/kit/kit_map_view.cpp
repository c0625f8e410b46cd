/*
 * Fills the global world and player list with a fixed scene, so the same arguments give the same
 * layout. One pass over the tiles, row by row, sets the ground and objects in the builder and only
 * notes where heroes will stand. The boat, heroes and fog need real tiles, so they are set after
 * the builder has built the world. The scene returned merely points at what the world holds.
 */
#include "kit_map_view.h"

#include "color.h"
#include "direction.h"
#include "heroes.h"
#include "icn.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "settings.h"
#include "world.h"

namespace {
    // The lake is four tiles square: with a side of 20, middle is 10 and both x and y run from 8
    // to 11.
    bool mapViewLake( const int32_t x, const int32_t y, const int32_t side )
    {
        const int32_t middle = side / 2;
        return x >= middle - 2 && x <= middle + 1 && y >= middle - 2 && y <= middle + 1;
    }
} // namespace

kit::MapViewScene kit::buildMapViewScene( const int32_t side, const int32_t heroCount, const int32_t monsterCount, const int32_t fogBand )
{
    Players & players = Settings::Get().GetPlayers();
    players.Init( Color::BLUE | Color::RED );
    Players::Get( Color::BLUE )->SetControl( CONTROL_HUMAN );
    Players::Get( Color::RED )->SetControl( CONTROL_AI );
    players.setCurrentColor( Color::BLUE );

    MapViewScene scene;
    WorldBuilder builder( side, side, groundGrass );
    uint32_t uid = 1000;
    std::vector<int32_t> heroTiles;

    for ( int32_t y = 0; y < side; ++y ) {
        for ( int32_t x = 0; x < side; ++x ) {
            const int32_t index = x + y * side;
            if ( mapViewLake( x, y, side ) ) {
                builder.ground( index, groundWater );
                // Lake tiles skip the pattern, which keeps trees, monsters and heroes off the
                // water.
                continue;
            }
            // A pattern that mixes every kind of object on every row.
            switch ( ( x + 3 * y ) % 7 ) {
                case 0:
                    builder.object( index, MP2::OBJ_TREES ).sprite( index, ICN::TREJNGL, static_cast<uint8_t>( ( x + y ) % 8 ), ++uid );
                    break;
                case 2:
                    // The sprite index is odd, from 1 to 13: x = 9 gives 2 * 2 + 1 = 5.
                    builder.object( index, MP2::OBJ_RESOURCE )
                        .sprite( index, ICN::OBJNRSRC, static_cast<uint8_t>( 2 * ( x % 7 ) + 1 ), ++uid );
                    break;
                case 4:
                    // The count is a ceiling, used up from the top rows down; a small map may hold
                    // fewer monsters.
                    if ( static_cast<int32_t>( scene.monsters.size() ) < monsterCount && y % 2 == 1 ) {
                        builder.object( index, MP2::OBJ_MONSTER ).sprite( index, ICN::MONS32, static_cast<uint8_t>( x % 20 ), ++uid );
                        scene.monsters.push_back( index );
                    }
                    break;
                case 5:
                    if ( static_cast<int32_t>( heroTiles.size() ) < heroCount && y % 2 == 0 ) {
                        heroTiles.push_back( index );
                    }
                    break;
                default:
                    break;
            }
        }
    }
    builder.build();

    // Column and row side / 2 always lie inside the lake square, so the boat is on water.
    scene.boat = ( side / 2 ) + ( side / 2 ) * side;
    world.GetTiles( scene.boat ).setBoat( Direction::LEFT );

    for ( size_t i = 0; i < heroTiles.size(); ++i ) {
        Heroes * hero = placeHero( heroTiles[i], static_cast<int>( i ) );
        hero->SetColor( Color::BLUE );
        hero->setDirection( Direction::RIGHT );
        scene.heroes.push_back( hero );
    }

    // Blue sees the middle of the map; the edges stay fogged for everyone.
    for ( int32_t y = fogBand; y < side - fogBand; ++y ) {
        // With a side of 20 and a band of 2, columns 2 to 17 are cleared; a band of half the side
        // or more clears nothing.
        for ( int32_t x = fogBand; x < side - fogBand; ++x ) {
            world.GetTiles( x, y ).ClearFog( Color::BLUE );
        }
    }
    return scene;
}

void kit::clearMapViewScene()
{
    world.Reset();
    Settings::Get().GetPlayers().clear();
}
