#include "ai_hero_move.h"

#include <utility>

#include "ai.h"
#include "color.h"
#include "game.h"
#include "game_delays.h"
#include "heroes.h"
#include "heroes_move.h"
#include "interface_basic.h"
#include "localevent.h"
#include "maps.h"
#include "maps_tiles.h"
#include "math_base.h"
#include "mp2.h"
#include "players.h"
#include "route.h"
#include "screen.h"
#include "settings.h"
#include "world.h"

namespace {
    // Every direction bit of a tile and its eight neighbours.
    constexpr int allFogDirections = 0x1FF;
    // A tile is this many pixels wide and high.
    constexpr int walkTilePixels = 32;

    // What one shown walk keeps between its passes.
    struct WalkAnimation
    {
        // Pixels still to slide in the current step.
        int pixelsLeft{ 0 };
        norvane::Point slide{ 0, 0 };
        int sprite{ 0 };
        // The first shown pass centres the view on the hero: it may have walked into sight.
        bool recentre{ true };
    };

    // One frame of a shown walk: either the view slides on by the skip, or the hero takes its
    // next step. Nothing happens until the computer move delay has passed.
    void animateWalk( Heroes & hero, WalkAnimation & walk, const int skip, const bool fast, const unsigned observers )
    {
        if ( !Game::validateAnimationDelay( Game::DELAY_AI_HERO_MOVE ) ) {
            return;
        }

        Interface::Basic & basic = Interface::Basic::Get();
        Interface::GameArea & area = basic.getGameArea();
        if ( walk.recentre ) {
            area.SetCenter( hero.GetCenter() );
        }

        bool takeStep = walk.pixelsLeft == 0;
        if ( walk.pixelsLeft > 0 ) {
            area.ShiftCenter( { skip * walk.slide.x, skip * walk.slide.y } );
            area.SetRedraw();
            walk.pixelsLeft -= skip;

            // The walking picture moves on every 4 pixels of the slide.
            if ( walk.pixelsLeft % 4 == 0 ) {
                hero.SetSpriteIndex( walk.sprite );
                if ( walk.pixelsLeft != 0 ) {
                    ++walk.sprite;
                }
            }
            const int offset = ( 4 - walk.pixelsLeft % 4 ) % 4;
            hero.SetOffset( { offset * walk.slide.x, offset * walk.slide.y } );

            if ( walk.pixelsLeft <= 0 ) {
                walk.pixelsLeft = 0;
                hero.SetSpriteIndex( walk.sprite - 1 );
                takeStep = true;
            }
        }

        if ( takeStep ) {
            if ( hero.Move( fast ) ) {
                walk.pixelsLeft = 0;
                // Every completed step centres the view again, so that the slides never drift.
                if ( AIHeroesShowAnimation( hero, observers ) ) {
                    area.SetCenter( hero.GetCenter() );
                }
            }
            else {
                const std::pair<int, int> direction = hero.MovementDirection();
                if ( direction.first == 0 && direction.second == 0 ) {
                    walk.pixelsLeft = 0;
                }
                else {
                    area.ShiftCenter( { direction.first, direction.second } );
                    walk.pixelsLeft = walkTilePixels - skip;
                    walk.sprite = hero.GetSpriteIndex();
                    if ( skip <= 3 ) {
                        hero.SetSpriteIndex( walk.sprite - 1 );
                        hero.SetOffset( { skip * direction.first, skip * direction.second } );
                    }
                    else {
                        ++walk.sprite;
                    }
                    walk.slide = { direction.first, direction.second };
                }
            }
        }

        basic.Redraw( Interface::REDRAW_GAMEAREA );
        norvane::Display::instance().render();
        walk.recentre = false;
    }
} // namespace

int AIGetAllianceColors()
{
    if ( ( Settings::Get().GameType() & Settings::TYPE_HOTSEAT ) != 0 ) {
        int colours = 0;
        for ( const int colour : Colors( Players::HumanColors() ) ) {
            const Player * player = Players::Get( colour );
            if ( player != nullptr ) {
                colours |= player->GetFriends();
            }
        }
        return colours;
    }

    // Only a single colour names a player: several human colours outside hot-seat, or none, watch nothing.
    const Player * player = Players::Get( Players::HumanColors() );
    return player != nullptr ? player->GetFriends() : 0;
}

bool AIHeroesShowAnimation( const Heroes & hero, const unsigned observerColours )
{
    if ( observerColours == 0 || Settings::Get().AIMoveSpeed() == 0 ) {
        return false;
    }

    const int32_t index = hero.GetIndex();
    if ( !Maps::isValidAbsIndex( index ) ) {
        return false;
    }

    const int colours = static_cast<int>( observerColours );
    if ( !world.GetTiles( index ).isFog( colours ) ) {
        return true;
    }

    // Fogged where it stands, the hero is still seen stepping out next to a tile someone sees.
    const Route::Path & path = hero.GetPath();
    if ( !path.isValid() ) {
        return false;
    }
    const int32_t next = path.front().GetIndex();
    return Maps::isValidAbsIndex( next ) && world.GetTiles( next ).GetFogDirections( colours ) != allFogDirections;
}

void AI::HeroesMove( Heroes & hero )
{
    const Route::Path & path = hero.GetPath();
    if ( !path.isValid() ) {
        // A route whose only step has no direction ends on the hero's own tile: the object there is the target.
        if ( !path.empty() && MP2::isActionObject( hero.GetMapsObject(), hero.isShipMaster() ) ) {
            HeroMovement::RunAction( hero, hero.GetIndex(), true );
        }
        return;
    }

    hero.SetMove( true );

    const unsigned observers = static_cast<unsigned>( AIGetAllianceColors() );
    const int speed = Settings::Get().AIMoveSpeed();
    const bool fast = speed == 10;
    const int skip = Game::AIHeroAnimSkip();
    LocalEvent & le = LocalEvent::Get();
    WalkAnimation walk;

    while ( true ) {
        // Only a walk someone watches may wait for its next frame; every other walk polls without sleeping.
        const bool shown = speed != 0 && AIHeroesShowAnimation( hero, observers );
        const bool wait = shown && Game::isDelayNeeded( { Game::DELAY_AI_HERO_MOVE } );
        // The computer's turn is the same whatever the player asks meanwhile: a closed window and a signal both wait
        // for the next person's turn, which asks.
        le.HandleEvents( wait );

        if ( hero.isFreeman() || !hero.isMoveEnabled() ) {
            break;
        }

        if ( shown ) {
            animateWalk( hero, walk, skip, fast, observers );
        }
        else {
            hero.Move( true );
            walk.recentre = true;
        }

        if ( Game::validateAnimationDelay( Game::DELAY_MAP_ANIMATION ) ) {
            ++Game::MapsAnimationFrame();
        }
    }

    hero.SetMove( false );
}
