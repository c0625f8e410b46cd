// Fog of war and the monsters that guard a tile. Both run on every hero step and in
// the pathfinders' inner loops, so neither allocates more than its result.
#include "maps_tiles.h"

#include <algorithm>

#include "ai.h"
#include "difficulty.h"
#include "direction.h"
#include "game.h"
#include "maps.h"
#include "players.h"
#include "world.h"

namespace {
    bool isComputerColor( const int color )
    {
        return ( Players::GetPlayerControl( color ) & CONTROL_AI ) != 0;
    }

    // Calls the visitor with every tile of the reveal circle, row by row from the top.
    // The added 4 widens the circle so that radii 1 and 2 give whole squares.
    template <typename Visitor>
    void forEachTileOfRevealCircle( const int32_t center, int radius, const bool computer, Visitor && visit )
    {
        if ( radius <= 0 || !Maps::isValidAbsIndex( center ) ) {
            return;
        }
        if ( computer ) {
            radius += Difficulty::GetScoutingBonus( Game::getDifficulty() );
        }

        const int32_t width = world.w();
        const int32_t height = world.h();
        const int32_t cx = center % width;
        const int32_t cy = center / width;
        const int64_t limit = static_cast<int64_t>( radius ) * radius + 4;

        for ( int32_t y = std::max( cy - radius, 0 ); y <= std::min( cy + radius, height - 1 ); ++y ) {
            const int64_t dy2 = static_cast<int64_t>( y - cy ) * ( y - cy );
            for ( int32_t x = std::max( cx - radius, 0 ); x <= std::min( cx + radius, width - 1 ); ++x ) {
                if ( static_cast<int64_t>( x - cx ) * ( x - cx ) + dy2 <= limit ) {
                    visit( world.GetTiles( y * width + x ) );
                }
            }
        }
    }

    // Whether the monster tile M can step to the tile T; `direction` leads from T to M.
    bool canMonsterReach( const int direction, const uint16_t targetMask, const uint16_t monsterMask )
    {
        const int reverse = Direction::Reflect( direction );
        if ( ( targetMask & direction ) != 0 && ( monsterMask & reverse ) != 0 ) {
            return true;
        }

        // Around the corner, through the straight tile above or below the target.
        switch ( reverse ) {
            case Direction::TOP_LEFT:
                return ( targetMask & Direction::BOTTOM ) != 0 && ( monsterMask & Direction::LEFT ) != 0;
            case Direction::TOP_RIGHT:
                return ( targetMask & Direction::BOTTOM ) != 0 && ( monsterMask & Direction::RIGHT ) != 0;
            case Direction::BOTTOM_RIGHT:
                return ( targetMask & Direction::TOP ) != 0 && ( monsterMask & Direction::RIGHT ) != 0;
            case Direction::BOTTOM_LEFT:
                return ( targetMask & Direction::TOP ) != 0 && ( monsterMask & Direction::LEFT ) != 0;
            default:
                return false;
        }
    }
} // namespace

void Maps::ClearFog( const int32_t index, const int radius, const int color )
{
    const bool computer = isComputerColor( color );
    int friends = -1;

    forEachTileOfRevealCircle( index, radius, computer, [&friends, computer, color]( Tiles & tile ) {
        // Asked only once the circle is known to hold a tile.
        if ( friends < 0 ) {
            friends = Players::GetPlayerFriends( color );
        }
        if ( computer && tile.isFog( color ) ) {
            AI::Get().revealFog( tile );
        }
        tile.ClearFog( friends );
    } );
}

int32_t Maps::getFogTileCountToBeRevealed( const int32_t index, const int radius, const int color )
{
    int32_t count = 0;
    forEachTileOfRevealCircle( index, radius, isComputerColor( color ), [&count, color]( const Tiles & tile ) {
        if ( tile.isFog( color ) ) {
            ++count;
        }
    } );
    return count;
}

std::vector<int32_t> Maps::getMonstersProtectingTile( const int32_t index )
{
    std::vector<int32_t> monsters;
    if ( !Maps::isValidAbsIndex( index ) ) {
        return monsters;
    }

    const int32_t width = world.w();
    const int32_t height = world.h();
    const int32_t x = index % width;
    const int32_t y = index / width;
    const Tiles & target = world.GetTiles( index );
    const bool targetIsPickup = MP2::isPickupObject( target.GetObject() );
    const bool targetIsWater = target.isWater();
    const uint16_t targetMask = target.GetPassable();

    struct Candidate
    {
        int direction;
        int32_t dx;
        int32_t dy;
    };
    // Row order from the top-left, the tile itself in the middle.
    static constexpr Candidate candidates[9] = { { Direction::TOP_LEFT, -1, -1 },   { Direction::TOP, 0, -1 },
                                                 { Direction::TOP_RIGHT, 1, -1 },   { Direction::LEFT, -1, 0 },
                                                 { Direction::CENTER, 0, 0 },       { Direction::RIGHT, 1, 0 },
                                                 { Direction::BOTTOM_LEFT, -1, 1 }, { Direction::BOTTOM, 0, 1 },
                                                 { Direction::BOTTOM_RIGHT, 1, 1 } };

    monsters.reserve( 9 );
    for ( const Candidate & candidate : candidates ) {
        const int32_t mx = x + candidate.dx;
        const int32_t my = y + candidate.dy;
        if ( mx < 0 || mx >= width || my < 0 || my >= height ) {
            continue;
        }
        const int32_t monsterIndex = my * width + mx;
        const Tiles & monster = world.GetTiles( monsterIndex );
        if ( monster.GetObject() != MP2::OBJ_MONSTER ) {
            continue;
        }
        if ( candidate.direction == Direction::CENTER ) {
            monsters.push_back( monsterIndex );
            continue;
        }
        if ( targetIsPickup || monster.isWater() != targetIsWater ) {
            continue;
        }
        if ( canMonsterReach( candidate.direction, targetMask, monster.GetPassable() ) ) {
            monsters.push_back( monsterIndex );
        }
    }
    return monsters;
}

bool Maps::isTileUnderProtection( const int32_t index )
{
    if ( !Maps::isValidAbsIndex( index ) ) {
        return false;
    }
    return world.GetTiles( index ).GetObject() == MP2::OBJ_MONSTER || !getMonstersProtectingTile( index ).empty();
}
