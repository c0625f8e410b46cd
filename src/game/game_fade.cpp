/*
 * Fades one map object out, in, or out and then in, by changing the alpha of a single file-wide
 * task. PrepareFadeTask captures the sprites from the tile, PerformFadeTask steps the task and
 * redraws the map after each step, and the drawing code reads the task through GetFadeTask. The
 * two flags are the state of the fade: once both are false the loop ends.
 */
#include "game_fade.h"

#include "direction.h"
#include "game.h"
#include "game_delays.h"
#include "icn.h"
#include "interface_basic.h"
#include "localevent.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "screen.h"
#include "world.h"

namespace {
    Game::ObjectFadeAnimation::FadeTask fadeTask;

    // Steps of 20 take a fade from opaque to gone, or back, in 13 steps of 40 ms.
    constexpr uint8_t fadeStep = 20;

    void redrawMapForFade()
    {
        norvane::Display & display = norvane::Display::instance();
        Interface::Basic::Get().getGameArea().Redraw( display, Interface::LAYER_ALL );
        display.render();
    }

    // One step of the fade; false once the task has ended.
    bool advanceFade()
    {
        Game::ObjectFadeAnimation::FadeTask & task = fadeTask;
        World & world = World::Get();

        if ( task.fadeOut ) {
            // The strict comparison keeps the unsigned alpha from wrapping: 255 falls to 15 in
            // twelve steps, and the thirteenth goes on to the code below.
            if ( task.alpha > fadeStep ) {
                task.alpha -= fadeStep;
                return true;
            }

            // The caller may already have taken the object off its tile; then the tile is left as it is.
            if ( Maps::isValidAbsIndex( task.fromIndex ) ) {
                Maps::Tiles & tile = world.GetTiles( task.fromIndex );
                if ( tile.GetObject() == task.object ) {
                    tile.RemoveObjectSprite();
                    tile.setAsEmpty();
                }
            }

            if ( !task.fadeIn ) {
                task = {};
                return false;
            }
            task.fadeOut = false;
            // The fade-in starts from 0 on the next step, which is also what lets the boat be
            // placed there.
            task.alpha = 0;
            return true;
        }

        if ( task.fadeIn ) {
            // Alpha is 0 only on the first step of a fade-in, so the boat is put on its target
            // tile once, and not at all if one already stands there.
            if ( task.alpha == 0 && task.object == MP2::OBJ_BOAT && Maps::isValidAbsIndex( task.toIndex ) ) {
                Maps::Tiles & tile = world.GetTiles( task.toIndex );
                if ( tile.GetObject() != MP2::OBJ_BOAT ) {
                    tile.setBoat( Direction::RIGHT );
                }
            }

            // Alpha climbs 0, 20 and so on to 240, where the next step ends the fade. The limit of
            // 234 means the largest sum is 254, which still fits in 8 bits.
            if ( task.alpha > 234 ) {
                task = {};
                return false;
            }
            task.alpha += fadeStep;
            return true;
        }

        return false;
    }
} // namespace

Game::ObjectFadeAnimation::FadeTask::FadeTask( const MP2::MapObjectType object_, const uint32_t objectIndex_,
                                               const uint32_t animationIndex_, const int32_t fromIndex_, const int32_t toIndex_,
                                               const uint8_t alpha_, const bool fadeOut_, const bool fadeIn_, const uint8_t objectTileset_ )
    : object( object_ ), objectIndex( objectIndex_ ), animationIndex( animationIndex_ ), fromIndex( fromIndex_ ), toIndex( toIndex_ ),
      alpha( alpha_ ), fadeOut( fadeOut_ ), fadeIn( fadeIn_ ), objectTileset( objectTileset_ )
{}

void Game::ObjectFadeAnimation::PrepareFadeTask( const MP2::MapObjectType object, const int32_t fromIndex, const int32_t toIndex,
                                                 const bool fadeOut, const bool fadeIn )
{
    if ( object == MP2::OBJ_NONE || !Maps::isValidAbsIndex( fromIndex ) ) {
        // An empty task has both flags false, so a following PerformFadeTask only polls once and
        // redraws.
        fadeTask = {};
        return;
    }

    const Maps::Tiles & tile = World::Get().GetTiles( fromIndex );
    const uint8_t alpha = fadeOut ? 255 : 0;

    if ( object == MP2::OBJ_MONSTER ) {
        const auto [spriteIndex, animationIndex] = Maps::Tiles::GetMonsterSpriteIndices( tile, tile.QuantityMonster().GetSpriteIndex() );
        fadeTask = FadeTask( object, static_cast<uint32_t>( spriteIndex ), static_cast<uint32_t>( animationIndex ), fromIndex, toIndex,
                             alpha, fadeOut, fadeIn, 0 );
        return;
    }

    if ( object == MP2::OBJ_BOAT ) {
        fadeTask = FadeTask( object, tile.GetObjectSpriteIndex(), 0, fromIndex, toIndex, alpha, fadeOut, fadeIn, 0 );
        return;
    }

    const uint8_t tileset = tile.GetObjectTileset();
    const uint8_t spriteIndex = tile.GetObjectSpriteIndex();
    // The animation frame is taken once, so the object keeps this frame for the whole fade.
    const uint32_t animationIndex =
        ICN::AnimationFrame( MP2::GetICNObject( tileset ), spriteIndex, Game::MapsAnimationFrame(), tile.GetQuantity2() != 0 );
    fadeTask = FadeTask( object, spriteIndex, animationIndex, fromIndex, toIndex, alpha, fadeOut, fadeIn, tileset );
}

void Game::ObjectFadeAnimation::PerformFadeTask()
{
    LocalEvent & le = LocalEvent::Get();

    for ( ;; ) {
        // The loop sleeps between polls only while a step is pending and not yet due.
        const bool pending = fadeTask.fadeOut || fadeTask.fadeIn;
        if ( !le.HandleEvents( pending && Game::isDelayNeeded( { Game::DELAY_OBJECT_FADE } ), false ) || !pending ) {
            break;
        }
        // This check restarts the slot, whereas isDelayNeeded above leaves it alone, so each
        // elapsed period yields exactly one step.
        if ( !Game::validateAnimationDelay( Game::DELAY_OBJECT_FADE ) ) {
            continue;
        }

        // The result can be ignored: a finished task has both flags cleared, and the next pass
        // sees nothing pending.
        advanceFade();
        redrawMapForFade();
    }

    // When HandleEvents ends the loop early the task is still half faded. Emptying it before the
    // last redraw keeps its sprites from being drawn with that alpha.
    fadeTask = {};
    redrawMapForFade();
}

const Game::ObjectFadeAnimation::FadeTask & Game::ObjectFadeAnimation::GetFadeTask()
{
    return fadeTask;
}
