// The siege on the battle screen: the towers' shots, the catapult's boulders and the
// drawbridge. The scene draws the catapult sprite and the bridge from the frames these
// animations step; the rules change the castle only after each call returns.
#include <cstdint>
#include <string>
#include <vector>

#include "agg_async.h"
#include "agg_image.h"
#include "battle_catapult.h"
#include "battle_scene.h"
#include "battle_tower.h"
#include "battle_troop.h"
#include "cursor.h"
#include "game_delays.h"
#include "icn.h"
#include "image.h"
#include "localevent.h"
#include "m82.h"
#include "monster.h"
#include "tools.h"
#include "translations.h"

namespace {
    // The catapult shows its swing frames up to here, then keeps counting through the flight and the impact.
    constexpr int siegeCatapultLastSwingFrame = 5;
    constexpr int siegeCatapultLastFrame = 9;

    // Where the boulder leaves the catapult and the top of its arc, on the battle surface.
    const norvane::Point siegeBoulderStart{ 90, 220 };
    const norvane::Point siegeBoulderApex{ 300, 20 };

    // The drawbridge's frames of the castle sheet, from lowered to raised.
    constexpr int siegeBridgeDownFrame = 21;
    constexpr int siegeBridgeUpFrame = 23;

    void siegeAdvanceCatapultFrame( int & frame )
    {
        if ( frame < siegeCatapultLastFrame ) {
            ++frame;
        }
    }
} // namespace

void Battle::BattleScreen::RedrawSceneWithSiegeSprite( const norvane::Sprite & sprite, const norvane::Point & at )
{
    RedrawPartialStart();
    norvane::Blit( sprite, _battleSurface, at.x, at.y );
    RedrawPartialFinish();
}

void Battle::BattleScreen::RedrawActionTowerPart1( const Tower & tower, const Unit & defender )
{
    Cursor::Get().SetThemes( BATTLE_CURSOR_POINTER );
    _focus.actingUnit = nullptr;

    const norvane::Point start = tower.GetPortPosition();
    const norvane::Point end = defender.GetCenterPoint();
    AGG::PlaySound( M82::KEEPSHOT, false );
    // The towers shoot the Orcs' missile.
    RedrawMissileAnimation( start, end, norvane::GetAngle( start, end ), Monster::ORC );
}

void Battle::BattleScreen::RedrawActionTowerPart2( const Tower & tower, const TargetInfo & target )
{
    // A target without a unit has nothing to wince and nothing to report.
    if ( target.unit == nullptr ) {
        _focus.walkingUnit = nullptr;
        return;
    }

    // Noted first: an image that dies is taken off the field.
    const bool mirrorImage = target.unit->Modes( MODE_IS_MIRROR_IMAGE );

    RedrawActionWincesKills( TargetsInfo{ target }, nullptr );

    std::string message = Translation::gettext( "%{tower} does %{damage} damage." );
    StringReplace( message, "%{tower}", tower.GetName() );
    StringReplace( message, "%{damage}", std::to_string( target.damage ) );
    if ( target.killed > 0 ) {
        std::string perished = Translation::ngettext( "1 %{defender} perishes.", "%{count} %{defender} perish.", target.killed );
        StringReplace( perished, "%{count}", std::to_string( target.killed ) );
        StringReplace( perished, "%{defender}", target.unit->GetPluralName( target.killed ) );
        message += ' ';
        message += perished;
    }

    if ( !mirrorImage ) {
        _status.SetMessage( message, true );
        _status.SetMessage( "", false );
    }

    _focus.walkingUnit = nullptr;
}

void Battle::BattleScreen::RedrawActionCatapult( const int target, const bool hit )
{
    LocalEvent & le = LocalEvent::Get();
    const norvane::Sprite & boulder = norvane::AGG::GetICN( ICN::BOULDER, 0 );

    AGG::PlaySound( M82::CATSND00, false );

    // The swing: its frames are shown one by one, the loop ends on the first frame past them.
    while ( _focus.catapultFrame <= siegeCatapultLastSwingFrame ) {
        le.HandleEvents( false, false );
        CheckGlobalEvents( le );
        if ( Game::validateAnimationDelay( Game::DELAY_BATTLE_CATAPULT_1 ) ) {
            Redraw();
            ++_focus.catapultFrame;
        }
    }

    const norvane::Point end = Catapult::GetTargetPosition( target, hit );
    const std::vector<norvane::Point> points = norvane::GetArcPoints( siegeBoulderStart, end, siegeBoulderApex, boulder.width() );
    for ( size_t shown = 0; shown < points.size(); ) {
        le.HandleEvents( false, false );
        CheckGlobalEvents( le );
        if ( Game::validateAnimationDelay( Game::DELAY_BATTLE_CATAPULT_2 ) ) {
            siegeAdvanceCatapultFrame( _focus.catapultFrame );
            RedrawSceneWithSiegeSprite( boulder, points[shown] );
            ++shown;
        }
    }

    const int cloud = hit ? ICN::LICHCLOD : ICN::SMALCLOD;
    AGG::PlaySound( M82::CATSND02, false );
    const uint32_t frames = norvane::AGG::GetICNCount( cloud );
    for ( uint32_t frame = 0; frame < frames; ) {
        le.HandleEvents( true, false );
        CheckGlobalEvents( le );
        if ( Game::validateAnimationDelay( Game::DELAY_BATTLE_CATAPULT_3 ) ) {
            siegeAdvanceCatapultFrame( _focus.catapultFrame );
            const norvane::Sprite & sprite = norvane::AGG::GetICN( cloud, frame );
            RedrawSceneWithSiegeSprite( sprite, { end.x + sprite.x(), end.y + sprite.y() } );
            ++frame;
        }
    }

    _focus.catapultFrame = 0;
}

void Battle::BattleScreen::RedrawBridgeAnimation( const bool down )
{
    LocalEvent & le = LocalEvent::Get();

    _focus.bridgeAnimating = true;
    _focus.bridgeFrame = down ? siegeBridgeUpFrame : siegeBridgeDownFrame;
    // The chains rattle as the bridge starts down, and as it closes when it goes up.
    if ( down ) {
        AGG::PlaySound( M82::DRAWBRG, false );
    }

    while ( down ? _focus.bridgeFrame >= siegeBridgeDownFrame : _focus.bridgeFrame <= siegeBridgeUpFrame ) {
        le.HandleEvents( true, false );
        CheckGlobalEvents( le );
        if ( Game::validateAnimationDelay( Game::DELAY_BATTLE_BRIDGE ) ) {
            Redraw();
            _focus.bridgeFrame += down ? -1 : 1;
        }
    }

    _focus.bridgeAnimating = false;
    if ( !down ) {
        AGG::PlaySound( M82::DRAWBRG, false );
    }
}
