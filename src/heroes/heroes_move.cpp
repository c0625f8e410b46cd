#include "heroes_move.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "agg_async.h"
#include "ai.h"
#include "castle.h"
#include "direction.h"
#include "game_delays.h"
#include "ground.h"
#include "heroes.h"
#include "interface_basic.h"
#include "localevent.h"
#include "m82.h"
#include "maps.h"
#include "maps_objects.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "screen.h"
#include "settings.h"
#include "world.h"

namespace {
    HeroMovement::ActionHandler & heroMoveActionHandler()
    {
        static HeroMovement::ActionHandler handler;
        return handler;
    }

    // Frames 0..44 are five rows of nine walking frames, one row per facing (left-facing
    // directions share the rows of their right-facing mirrors); the first of a row is the
    // standing frame. Frames 45..53 turn the hero on the spot.
    constexpr int heroMoveTurnFirstFrame = 45;
    constexpr int heroMoveTurnLastFrame = 53;
    constexpr int heroMoveFramesPerTile = 9;

    // The hero walks on only while it is set moving and can pay the route's front step.
    bool heroMoveIsMoving( const Heroes & hero )
    {
        return hero.isMoveEnabled() && hero.GetPath().hasAllowedSteps();
    }

    bool heroMoveIsStanding( const int frame )
    {
        return frame < heroMoveTurnFirstFrame && frame % heroMoveFramesPerTile == 0;
    }

    struct HeroTurn
    {
        int entry;
        int step;
        int exit;
        int next;
    };

    // One row per facing, clockwise then counter-clockwise.
    bool heroMoveTurnFor( const int direction, const bool clockwise, HeroTurn & turn )
    {
        switch ( direction ) {
            case Direction::TOP:
                turn = clockwise ? HeroTurn{ 45, 1, 47, Direction::TOP_RIGHT } : HeroTurn{ 45, 1, 47, Direction::TOP_LEFT };
                return true;
            case Direction::TOP_RIGHT:
                turn = clockwise ? HeroTurn{ 47, 1, 49, Direction::RIGHT } : HeroTurn{ 46, -1, 44, Direction::TOP };
                return true;
            case Direction::RIGHT:
                turn = clockwise ? HeroTurn{ 49, 1, 51, Direction::BOTTOM_RIGHT } : HeroTurn{ 48, -1, 46, Direction::TOP_RIGHT };
                return true;
            case Direction::BOTTOM_RIGHT:
                turn = clockwise ? HeroTurn{ 51, 1, 53, Direction::BOTTOM } : HeroTurn{ 50, -1, 48, Direction::RIGHT };
                return true;
            case Direction::BOTTOM:
                turn = clockwise ? HeroTurn{ 52, -1, 50, Direction::BOTTOM_LEFT } : HeroTurn{ 53, -1, 50, Direction::BOTTOM_RIGHT };
                return true;
            case Direction::BOTTOM_LEFT:
                turn = clockwise ? HeroTurn{ 50, -1, 48, Direction::LEFT } : HeroTurn{ 51, 1, 53, Direction::BOTTOM };
                return true;
            case Direction::LEFT:
                turn = clockwise ? HeroTurn{ 48, -1, 46, Direction::TOP_LEFT } : HeroTurn{ 49, 1, 51, Direction::BOTTOM_LEFT };
                return true;
            case Direction::TOP_LEFT:
                turn = clockwise ? HeroTurn{ 46, -1, 44, Direction::TOP } : HeroTurn{ 47, 1, 49, Direction::LEFT };
                return true;
            default:
                return false;
        }
    }

    void heroMoveWalkSoundUnderHero( const Heroes & hero )
    {
        if ( hero.isControlHuman() && Maps::isValidAbsIndex( hero.GetIndex() ) ) {
            const int sound = HeroMovement::WalkSound( world.GetTiles( hero.GetIndex() ).GetGround(), Settings::Get().HeroesMoveSpeed() );
            if ( sound != M82::UNKNOWN ) {
                AGG::PlaySound( sound, true );
            }
        }
    }

    // Whether the hero stops in front of the tile's object and acts on it from where it stands.
    // The tile is judged by what it shows: a hero standing there (a guest in a town, a hero on
    // a gazebo) is met from in front, never walked onto.
    bool isNeedStayFrontObject( const Heroes & hero, const Maps::Tiles & tile )
    {
        const MP2::MapObjectType object = tile.GetObject( true );
        if ( object == MP2::OBJ_CASTLE ) {
            const Castle * castle = world.getCastleEntrance( Maps::GetPoint( tile.GetIndex() ) );
            if ( castle == nullptr || hero.isFriends( castle->GetColor() ) ) {
                return false;
            }
            return castle->GetActualArmy().isValid();
        }
        if ( hero.isShipMaster() && object == MP2::OBJ_COAST ) {
            return true;
        }
        if ( !hero.isShipMaster() && object == MP2::OBJ_SHIPWRECK ) {
            return true;
        }
        return MP2::isNeedStayFront( object );
    }

    // The front step must lead from the hero's tile to a neighbour on the map. A route
    // planned before the hero was moved (or read damaged) fails this, and walking it would
    // put the hero somewhere its route never reached.
    bool heroMoveFrontStepIsWalkable( const Heroes & hero )
    {
        const Route::Path & path = hero.GetPath();
        if ( !path.isValid() ) {
            return false;
        }
        const Route::Step & front = path.front();
        const int32_t from = hero.GetIndex();
        return front.GetFrom() == from && Maps::isValidAbsIndex( from ) && Maps::isValidDirection( from, front.GetDirection() ) &&
               front.GetIndex() == Maps::GetDirectionIndex( from, front.GetDirection() );
    }

    void heroMoveStopOnBrokenRoute( Heroes & hero )
    {
        hero.SetMove( false );
        hero.GetPath().Reset();
    }

    // The bookkeeping of a finished step: pay it, then either step onto the target or act on
    // the object in front; the hero stops unless it walks on toward its destination.
    void heroMoveFinishStep( Heroes & hero, const int32_t target, const bool toNewPosition )
    {
        Route::Path & path = hero.GetPath();
        hero.ApplyPenaltyMovement( path.GetFrontPenalty() );

        if ( toNewPosition ) {
            hero.Move2Dest( target );
            hero.ActionNewPosition( true );
            path.PopFront();

            // A fight with the guards may have lost the hero its place on the map.
            if ( hero.isFreeman() ) {
                return;
            }

            const int32_t destination = path.GetDestinationIndex( true );
            HeroMovement::RunAction( hero, target, target == destination );
            if ( target != destination ) {
                return;
            }
            path.Reset();
        }
        else {
            path.Reset();
            HeroMovement::RunAction( hero, target, true );
        }

        hero.SetMove( false );
    }

    void heroMoveRedrawForFade( const norvane::Point & offset, const bool scroll )
    {
        Interface::GameArea & area = Interface::Basic::Get().getGameArea();
        if ( scroll ) {
            area.ShiftCenter( offset );
        }
        norvane::Display & display = norvane::Display::instance();
        area.Redraw( display, Interface::LAYER_ALL );
        display.render();
    }

    bool heroMoveIsOnScreen( const Heroes & hero )
    {
        const norvane::Rect roi = Interface::Basic::Get().getGameArea().GetVisibleTileROI();
        const norvane::Point pos = hero.GetCenter();
        return pos.x >= roi.x && pos.y >= roi.y && pos.x < roi.x + roi.width && pos.y < roi.y + roi.height;
    }

    int heroMoveFadeStep( const norvane::Point & offset )
    {
        if ( std::abs( offset.y ) > std::abs( offset.x ) ) {
            return 8 * std::abs( offset.y );
        }
        return offset.x != 0 ? 8 * std::abs( offset.x ) : 8;
    }
} // namespace

void HeroMovement::SetActionHandler( ActionHandler handler )
{
    heroMoveActionHandler() = std::move( handler );
}

void HeroMovement::RunAction( Heroes & hero, const int32_t index, const bool isDestination )
{
    const ActionHandler & handler = heroMoveActionHandler();
    if ( handler ) {
        handler( hero, index, isDestination );
        return;
    }
    hero.Action( index, isDestination );
}

int HeroMovement::SpriteRowStart( const int direction )
{
    switch ( direction ) {
        case Direction::TOP:
            return 0;
        case Direction::TOP_LEFT:
        case Direction::TOP_RIGHT:
            return 9;
        case Direction::LEFT:
        case Direction::RIGHT:
            return 18;
        case Direction::BOTTOM_LEFT:
        case Direction::BOTTOM_RIGHT:
            return 27;
        case Direction::BOTTOM:
            return 36;
        default:
            return -1;
    }
}

int HeroMovement::WalkSound( const int ground, const int heroSpeed )
{
    int terrain = 0;
    switch ( ground ) {
        case Maps::Ground::OCEAN:
            terrain = 0;
            break;
        case Maps::Ground::GRASS:
            terrain = 1;
            break;
        case Maps::Ground::WASTELAND:
            terrain = 2;
            break;
        case Maps::Ground::BEACH:
        case Maps::Ground::SWAMP:
            terrain = 3;
            break;
        case Maps::Ground::LAVA:
            terrain = 4;
            break;
        case Maps::Ground::DESERT:
        case Maps::Ground::SNOW:
            terrain = 5;
            break;
        case Maps::Ground::DIRT:
            terrain = 6;
            break;
        default:
            return M82::UNKNOWN;
    }

    const int speedDigit = heroSpeed <= 3 ? 0 : ( heroSpeed <= 6 ? 1 : 2 );
    // The sounds of one speed are seven in a row, terrain digits 0..6.
    return M82::WSND00 + speedDigit * 7 + terrain;
}

bool Heroes::Move( const bool fast )
{
    ResetModes( ACTED );

    if ( !_path.isValid() ) {
        SetMove( false );
        return false;
    }

    if ( !heroMoveIsMoving( *this ) && heroMoveIsStanding( _spriteIndex ) ) {
        SetMove( false );
        return false;
    }

    if ( fast ) {
        setDirection( _path.GetFrontDirection() );
        return MoveStep( true );
    }

    // A front step that leads nowhere must stop the hero before it starts turning: a
    // direction that is no compass bit could never be faced.
    if ( !heroMoveFrontStepIsWalkable( *this ) ) {
        heroMoveStopOnBrokenRoute( *this );
        return false;
    }

    if ( GetDirection() != _path.GetFrontDirection() ) {
        AngleStep( _path.GetFrontDirection() );
        return false;
    }

    SetValidDirectionSprite();
    return MoveStep( false ) && !isFreeman();
}

bool Heroes::MoveStep( const bool fast )
{
    if ( !heroMoveFrontStepIsWalkable( *this ) ) {
        heroMoveStopOnBrokenRoute( *this );
        return false;
    }

    const int32_t next = _path.front().GetIndex();
    const int32_t destination = _path.GetDestinationIndex( true );
    const bool stayInFront = next == destination && isNeedStayFrontObject( *this, world.GetTiles( next ) );

    if ( fast ) {
        Scoute( next );
        heroMoveFinishStep( *this, next, !stayInFront );
        return true;
    }

    switch ( _spriteIndex % heroMoveFramesPerTile ) {
        case 0:
            if ( stayInFront ) {
                heroMoveFinishStep( *this, next, false );
                return true;
            }
            heroMoveWalkSoundUnderHero( *this );
            ++_spriteIndex;
            return false;
        case 1:
            Scoute( next );
            ++_spriteIndex;
            return false;
        case heroMoveFramesPerTile - 1: {
            _spriteIndex -= heroMoveFramesPerTile - 1;
            heroMoveFinishStep( *this, next, true );

            // Straight on without a standing frame between the tiles.
            if ( heroMoveIsMoving( *this ) && GetDirection() == _path.GetFrontDirection() ) {
                const int32_t nextTarget = _path.front().GetIndex();
                if ( Maps::isValidAbsIndex( nextTarget ) && !isNeedStayFrontObject( *this, world.GetTiles( nextTarget ) ) ) {
                    heroMoveWalkSoundUnderHero( *this );
                    _spriteIndex = HeroMovement::SpriteRowStart( GetDirection() ) + 1;
                }
            }
            return true;
        }
        default:
            ++_spriteIndex;
            return false;
    }
}

void Heroes::AngleStep( const int targetDirection )
{
    const bool clockwise = Direction::ShortDistanceClockWise( GetDirection(), targetDirection );
    HeroTurn turn{};
    if ( !heroMoveTurnFor( GetDirection(), clockwise, turn ) ) {
        // No turn leads on from a facing that is none of the eight (a damaged saved game):
        // the hero faces the step at once rather than turn on the spot for ever.
        const int start = HeroMovement::SpriteRowStart( targetDirection );
        if ( start >= 0 ) {
            setDirection( targetDirection );
            _spriteIndex = start;
        }
        return;
    }

    // A walking frame starts a turn like a standing one: a route changed in the middle of
    // a step would otherwise never see the hero turn. A frame past the turning frames (a
    // damaged saved game) would step away from the exit for ever, so it starts afresh too.
    if ( _spriteIndex < heroMoveTurnFirstFrame || _spriteIndex > heroMoveTurnLastFrame ) {
        _spriteIndex = turn.entry;
        return;
    }

    _spriteIndex += turn.step;
    if ( _spriteIndex == turn.exit ) {
        setDirection( turn.next );
        _spriteIndex = HeroMovement::SpriteRowStart( turn.next );
    }
}

void Heroes::SetValidDirectionSprite()
{
    const int32_t index = GetIndex();
    if ( index < 0 || !_path.isValid() || !Maps::isValidDirection( index, _path.GetFrontDirection() ) ) {
        return;
    }
    const int start = HeroMovement::SpriteRowStart( GetDirection() );
    if ( start >= 0 && ( _spriteIndex < start || _spriteIndex >= start + heroMoveFramesPerTile ) ) {
        _spriteIndex = start;
    }
}

std::pair<int, int> Heroes::MovementDirection() const
{
    const int32_t index = GetIndex();
    if ( index < 0 || !_path.isValid() || !Maps::isValidDirection( index, _path.GetFrontDirection() ) ) {
        return { 0, 0 };
    }

    const int direction = GetDirection();
    const int start = HeroMovement::SpriteRowStart( direction );
    // Frames 0 and 1 of a row keep the picture on its tile.
    if ( start < 0 || _spriteIndex < start + 2 || _spriteIndex >= start + heroMoveFramesPerTile ) {
        return { 0, 0 };
    }

    int dx = 0;
    int dy = 0;
    if ( direction & ( Direction::TOP_LEFT | Direction::LEFT | Direction::BOTTOM_LEFT ) ) {
        dx = -1;
    }
    else if ( direction & ( Direction::TOP_RIGHT | Direction::RIGHT | Direction::BOTTOM_RIGHT ) ) {
        dx = 1;
    }
    if ( direction & ( Direction::TOP_LEFT | Direction::TOP | Direction::TOP_RIGHT ) ) {
        dy = -1;
    }
    else if ( direction & ( Direction::BOTTOM_LEFT | Direction::BOTTOM | Direction::BOTTOM_RIGHT ) ) {
        dy = 1;
    }
    return { dx, dy };
}

void Heroes::FadeOut( const norvane::Point & offset )
{
    if ( !heroMoveIsOnScreen( *this ) ) {
        return;
    }

    const int step = heroMoveFadeStep( offset );
    const bool scroll = offset.x != 0 || offset.y != 0;
    LocalEvent & le = LocalEvent::Get();

    // Kept signed: the last step goes below 0 and ends the loop.
    int alpha = 255 - step;
    while ( le.HandleEvents( Game::isDelayNeeded( { Game::DELAY_HERO_FADE } ) ) && alpha > 0 ) {
        if ( Game::validateAnimationDelay( Game::DELAY_HERO_FADE ) ) {
            _alphaValue = static_cast<uint32_t>( alpha );
            heroMoveRedrawForFade( offset, scroll );
            alpha -= step;
        }
    }

    _alphaValue = 255;
}

void Heroes::FadeIn( const norvane::Point & offset )
{
    if ( !heroMoveIsOnScreen( *this ) ) {
        return;
    }

    const int step = heroMoveFadeStep( offset );
    const bool scroll = offset.x != 0 || offset.y != 0;
    LocalEvent & le = LocalEvent::Get();

    int alpha = step;
    while ( le.HandleEvents( Game::isDelayNeeded( { Game::DELAY_HERO_FADE } ) ) && alpha <= 249 ) {
        if ( Game::validateAnimationDelay( Game::DELAY_HERO_FADE ) ) {
            _alphaValue = static_cast<uint32_t>( std::min( alpha, 255 ) );
            heroMoveRedrawForFade( offset, scroll );
            alpha += step;
        }
    }

    _alphaValue = 255;
}

void Heroes::ActionNewPosition( const bool allowMonsterAttack )
{
    if ( allowMonsterAttack ) {
        const std::vector<int32_t> guards = Maps::getMonstersProtectingTile( GetIndex() );
        if ( !guards.empty() ) {
            SetMove( false );
            _path.Hide();

            const int32_t destination = _path.GetDestinationIndex( false );
            const bool destinationGuards = std::find( guards.begin(), guards.end(), destination ) != guards.end();
            HeroMovement::RunAction( *this, destinationGuards ? destination : guards.front(), true );
        }
    }

    if ( !isFreeman() && GetMapsObject() == MP2::OBJ_EVENT ) {
        const MapEvent * event = world.GetMapEvent( GetCenter() );
        if ( event != nullptr && event->isAllow( GetColor() ) ) {
            HeroMovement::RunAction( *this, GetIndex(), false );
            SetMove( false );
        }
    }

    if ( isControlAI() ) {
        AI::Get().HeroesActionNewPosition( *this );
    }

    ResetModes( VISIONS_CAST );
}
