// The animations of what units do on the battle screen: walking, flying, blows and shots
// with their missiles, winces and deaths, morale and luck, and the log lines of each.
// Every one is a modal loop that polls input, runs the scene's ticks, and draws a frame
// each time its delay slot passes; it returns when the animation is over.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "agg_async.h"
#include "agg_image.h"
#include "audio.h"
#include "battle_animation.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_bridge.h"
#include "battle_cell.h"
#include "battle_scene.h"
#include "battle_sound_wait.h"
#include "battle_troop.h"
#include "bin_info.h"
#include "game_delays.h"
#include "icn.h"
#include "image.h"
#include "localevent.h"
#include "logging.h"
#include "m82.h"
#include "monster.h"
#include "monster_info.h"
#include "mus.h"
#include "rand.h"
#include "screen.h"
#include "screen_effects.h"
#include "settings.h"
#include "tools.h"
#include "translations.h"

namespace {
    // These bits are passed to Unit::isModes, so they have to agree with the bits the unit itself
    // keeps. Being separate bits, they can be joined with |, as RedrawActionAttackPart1 does for
    // the two luck bits.
    constexpr uint32_t unitsHasteMode = 0x80000;
    constexpr uint32_t unitsSlowMode = 0x4000000;
    constexpr uint32_t unitsHardSkipMode = 0x4;
    constexpr uint32_t unitsGoodLuckMode = 0x100;
    constexpr uint32_t unitsBadLuckMode = 0x200;
    constexpr uint32_t unitsHasMirrorMode = 0x4000;
    constexpr uint32_t unitsIsMirrorMode = 0x8000;

    // Dividing a cell index by this gives its row: 10 is in row 0, 11 in row 1.
    constexpr int32_t unitsCellsPerRow = 11;
    constexpr int32_t unitsCellWidth = 44;

    // Shooters with these two ids fire a drawn bolt in RedrawMissileAnimation instead of a missile
    // sprite.
    constexpr uint32_t unitsMageId = 44;
    constexpr uint32_t unitsArchmageId = 45;
    constexpr uint32_t unitsMagePauseMs = 115;
    constexpr uint32_t unitsBoltStep = 50;
    // A narrow missile would otherwise crawl, as its step is its own width: a sprite 10 pixels
    // wide moves 25 a frame, one of 40 moves 40.
    constexpr int32_t unitsMinimumMissileStep = 25;
    // The bolt's five lines from 2 pixels above the path to 2 below.
    constexpr uint8_t unitsBoltColours[5] = { 119, 181, 188, 181, 119 };

    constexpr uint32_t unitsCloudFrames = 8;

    // Each blow or shot and the return that follows it. The even states between are
    // returns themselves, and the state after a return is the next blow, so the pairing
    // is spelled out rather than counted.
    struct UnitsAttackReturn
    {
        int attack;
        int back;
    };

    constexpr UnitsAttackReturn unitsAttackReturns[] = {
        { Monster_Info::ANIM_ATTACK_UP, Monster_Info::ANIM_ATTACK_UP_RETURN },
        { Monster_Info::ANIM_ATTACK_FRONT, Monster_Info::ANIM_ATTACK_FRONT_RETURN },
        { Monster_Info::ANIM_ATTACK_DOWN, Monster_Info::ANIM_ATTACK_DOWN_RETURN },
        { Monster_Info::ANIM_SHOOT_UP, Monster_Info::ANIM_SHOOT_UP_RETURN },
        { Monster_Info::ANIM_SHOOT_FRONT, Monster_Info::ANIM_SHOOT_FRONT_RETURN },
        { Monster_Info::ANIM_SHOOT_DOWN, Monster_Info::ANIM_SHOOT_DOWN_RETURN },
    };

    // The return of a blow or shot; 0 for any other state.
    int unitsReturnOf( const int state )
    {
        for ( const UnitsAttackReturn & pair : unitsAttackReturns ) {
            if ( pair.attack == state ) {
                return pair.back;
            }
        }
        // RedrawActionAttackPart2 takes 0 as "no return to play" and leaves the attacker's
        // animation as it is.
        return 0;
    }

    // The log line of the spell a monster casts with its attack.
    struct UnitsMonsterSpellText
    {
        int monster;
        // The text is the untranslated key, since the table is constexpr; it goes through gettext
        // when the line is logged.
        const char * text;
    };

    // A monster missing from this table gets no log line. A new entry's text must keep %{name},
    // which is replaced by the target's name.
    constexpr UnitsMonsterSpellText unitsMonsterSpellTexts[] = {
        { Monster::CYCLOPS, "The %{name} are paralyzed by the Cyclopes!" },
        { Monster::UNICORN, "The Unicorns' attack blinds the %{name}!" },
        { Monster::ARCHMAGE, "The Archmagi dispel all good spells on your %{name}!" },
        { Monster::MUMMY, "The Mummies' curse falls upon the %{name}!" },
        { Monster::ROYAL_MUMMY, "The Mummies' curse falls upon the %{name}!" },
        { Monster::MEDUSA, "The Medusas' gaze turns the %{name} to stone!" },
    };

    const norvane::Sprite & unitsCurrentSprite( const Battle::Unit & unit )
    {
        // The frame is clamped to 0 because a negative one would turn into a huge index when cast
        // to unsigned.
        return norvane::AGG::GetICN( unit.GetMonsterSprite(), static_cast<uint32_t>( std::max( unit.GetFrame(), 0 ) ) );
    }

    // The frame time of one animation run of a unit under Haste or Slow.
    uint32_t unitsPacedTime( const Battle::Unit & unit, const uint32_t base, const uint32_t hastePercent, const uint32_t slowPercent )
    {
        // Haste is tested first and so wins if both modes are set. The percentages apply to a
        // duration, so a smaller one is faster: a base of 120 ms with 65 and 150 gives 78 ms
        // hasted and 180 ms slowed.
        if ( unit.isModes( unitsHasteMode ) ) {
            return base * hastePercent / 100;
        }
        if ( unit.isModes( unitsSlowMode ) ) {
            return base * slowPercent / 100;
        }
        return base;
    }

    // The top-left corner of a cell; false, with an error line, for a cell off the board.
    bool unitsCellCorner( const int32_t index, norvane::Point & corner )
    {
        const Battle::Cell * cell = Battle::Board::GetCell( index );
        // On failure the corner is left untouched, so callers must test the result before using
        // it.
        if ( cell == nullptr ) {
            ERROR_LOG( "Battle animation: no cell " << index << " on the board" );
            return false;
        }
        corner = { cell->GetPos().x, cell->GetPos().y };
        return true;
    }

    std::string unitsMoveMessage( const Battle::Unit & unit )
    {
        // The head index is read here for %{src}, so this must be called before the unit changes
        // cell. %{dst} stays in the text until finishMoveMessage fills it in after the move.
        std::string message = Translation::gettext( "Moved %{monster}: %{src}, %{dst}" );
        StringReplace( message, "%{monster}", unit.GetName() );
        StringReplace( message, "%{src}", unit.GetHeadIndex() );
        return message;
    }
}

void Battle::BattleScreen::animationPass( const bool idleSleep )
{
    // One turn of every modal loop below: without it the game would take no input and run no
    // global events while an animation plays. It draws nothing itself.
    LocalEvent & event = LocalEvent::Get();
    event.HandleEvents( idleSleep, false );
    CheckGlobalEvents( event );
}

template <typename Overlay>
void Battle::BattleScreen::drawAnimationFrame( const Overlay & overlay )
{
    // The overlay is painted between the two halves of the redraw, so it lies over what the first
    // half drew and is already in the surface when the second half finishes the frame.
    RedrawPartialStart();
    overlay( _battleSurface );
    RedrawPartialFinish();
}

template <typename Elapsed>
void Battle::BattleScreen::playUnitToLastFrame( Unit & unit, const Elapsed & elapsed, const bool idleSleep )
{
    // A unit already on its last frame returns at once with nothing drawn and no time spent. To
    // replay a finished animation, the caller must switch to it again first.
    if ( unit.isFinishAnimFrame() ) {
        return;
    }
    while ( true ) {
        animationPass( idleSleep );
        if ( !elapsed() ) {
            continue;
        }
        // Drawing comes before the test for the end, so the last frame is also shown. Three frames
        // started from the first give three redraws and two advances, each redraw after its own
        // delay.
        Redraw();
        if ( unit.isFinishAnimFrame() ) {
            return;
        }
        unit.IncreaseAnimFrame();
    }
}

void Battle::BattleScreen::finishMoveMessage( const Unit & unit, std::string message )
{
    // This relies on the unit already standing on its new cell, as the head index is read now.
    StringReplace( message, "%{dst}", unit.GetHeadIndex() );
    _status.SetMessage( message, true );
}

void Battle::BattleScreen::AnimateUnitWithDelay( Unit & unit, const uint32_t totalMs )
{
    const uint32_t frames = unit.GetAnimation().animationLength();
    // An animation without frames would divide by zero. The division rounds down, so 300 ms over 8
    // frames is 37 ms a frame and 296 ms in all.
    const uint64_t frameDelay = frames == 0 ? 0 : totalMs / frames;
    playUnitToLastFrame( unit, [frameDelay]() { return Game::validateCustomAnimationDelay( frameDelay ); }, false );
}

void Battle::BattleScreen::RedrawTroopDefaultDelay( Unit & unit )
{
    playUnitToLastFrame( unit, []() { return Game::validateAnimationDelay( Game::DELAY_BATTLE_UNIT_FRAME ); }, false );
}

void Battle::BattleScreen::RedrawTroopWithFrameAnimation( Unit & unit, const int icn, const int m82, const CreatueSpellAnimation mode )
{
    Cursor::Get().SetThemes( BATTLE_CURSOR_POINTER );
    // Only the shield is drawn on the side the unit faces.
    const bool mirrored = icn == ICN::SHIELD && unit.isReflect();

    if ( mode == SPELL_ANIM_WINCE ) {
        _focus.actingUnit = nullptr;
        unit.SwitchAnimation( Monster_Info::ANIM_WINCE );
    }
    else if ( mode == SPELL_ANIM_RESURRECT ) {
        _focus.actingUnit = nullptr;
        unit.SwitchAnimation( Monster_Info::ANIM_DEATH, true );
    }

    if ( m82 != M82::UNKNOWN ) {
        AGG::PlaySound( m82, false );
    }
    Game::passAnimationDelay( Game::DELAY_BATTLE_SPELL_FRAME );

    // The sheet's frame count sets the length of the effect. With a count of 0 the loop is
    // skipped, yet a unit switched above still returns to standing below.
    const uint32_t count = norvane::AGG::GetICNCount( icn );
    uint32_t frame = 0;
    while ( frame < count ) {
        animationPass( true );
        if ( !Game::validateAnimationDelay( Game::DELAY_BATTLE_SPELL_FRAME ) ) {
            continue;
        }
        // The place is worked out again for each frame, since it depends on the offsets of the
        // effect's sprite and on the unit's current frame.
        drawAnimationFrame( [&]( norvane::Image & surface ) {
            const norvane::Sprite & sprite = norvane::AGG::GetICN( icn, frame );
            const norvane::Point at = CalculateSpellPosition( unit, icn, sprite );
            norvane::Blit( sprite, surface, at.x, at.y, mirrored );
        } );
        // The unit advances one frame for each frame of the effect, after drawing, so the two stay
        // in step. With SPELL_ANIM_NONE its animation is left alone.
        if ( mode != SPELL_ANIM_NONE ) {
            // A rising unit whose frames run out before the effect does stands for the remainder.
            if ( mode == SPELL_ANIM_RESURRECT && unit.isFinishAnimFrame() ) {
                unit.SwitchAnimation( Monster_Info::ANIM_STAND );
            }
            unit.IncreaseAnimFrame();
        }
        ++frame;
    }

    // The effect may be shorter than the unit's own animation, so the unit is put back to standing
    // whatever frame it reached.
    if ( mode != SPELL_ANIM_NONE ) {
        unit.SwitchAnimation( Monster_Info::ANIM_STAND );
        _focus.actingUnit = nullptr;
    }
}

// Works out where the effect's sprite is drawn: from the bottom left of the unit's rectangle,
// moved by the sprite's own offset and then by a shift that depends on the effect and the side the
// unit faces.
norvane::Point Battle::CalculateSpellPosition( const Unit & unit, const int icn, const norvane::Sprite & sprite )
{
    const norvane::Rect pos = unit.GetRectPosition();
    const norvane::Sprite & unitSprite = unitsCurrentSprite( unit );
    const bool left = unit.isReflect();

    // For a unit at (100, 200), 44 wide and 50 high, and a sprite offset of (-10, -40), this gives
    // (90, 201): 100 - 10 and 200 + 50 - 40 - 9.
    norvane::Point at{ pos.x + sprite.x(), pos.y + pos.height + sprite.y() - 9 };

    if ( icn == ICN::BLIND ) {
        const norvane::Point eye = unit.GetAnimation().getBlindOffset();
        // The base is the middle of the head's cell. A wide unit facing left, 88 pixels across,
        // has it at 66; in the other cases 22, half a cell, is used.
        at.x += ( unit.isWide() && left ) ? pos.width * 3 / 4 : 22;
        // The eye offset is stored for a unit facing right, so its x is negated for one facing
        // left, while y is the same both ways.
        at.x += left ? -eye.x : eye.x;
        at.y += eye.y;
    }
    else if ( icn == ICN::STELSKIN || icn == ICN::STONSKIN ) {
        // These two are centred across the unit but keep its base line, without the rise by half
        // the unit's sprite that the general case has.
        at.x += pos.width / 2;
    }
    else if ( icn == ICN::SHIELD ) {
        // The shield stands in front of the unit: past the right edge when it faces right, and to
        // the left of the rectangle otherwise.
        if ( !left ) {
            at.x += pos.width;
        }
        else {
            // Either way this is one cell to the left: half of a wide unit's 88 pixels, or the
            // whole of a narrow unit's 44.
            at.x -= unit.isWide() ? pos.width / 2 : pos.width;
        }
        // A sprite's y offset is negative when it rises above the base line, so half of it lifts
        // the effect to mid-body: -80 raises it by 40 pixels.
        at.y += unitSprite.y() / 2;
    }
    else {
        at.x += pos.width / 2;
        at.y += unitSprite.y() / 2;
    }

    // An effect over a unit at the top edge is lowered so that it stays on the screen.
    if ( at.y < 0 ) {
        at.y = norvane::AGG::GetAbsoluteICNHeight( icn ) + sprite.y();
    }
    return at;
}

void Battle::BattleScreen::RedrawActionNewTurn()
{
    // Music is started only when none is playing, so a track still running carries on over the
    // turn change.
    if ( !Music::isPlaying() ) {
        AGG::PlayMusic( MUS::GetBattleRandom(), true, true );
    }
    if ( _statusLog != nullptr ) {
        std::string message = Translation::gettext( "Turn %{turn}" );
        StringReplace( message, "%{turn}", static_cast<int>( _arena.GetCurrentTurn() ) );
        _statusLog->AddMessage( message );
    }
}

void Battle::BattleScreen::RedrawActionMove( Unit & unit, const std::vector<int32_t> & path )
{
    Cursor::Get().SetThemes( BATTLE_CURSOR_POINTER );
    // The speed is clamped to 0 before the unsigned cast, as a negative one would become an
    // enormous delay. The result is the time for one whole cell, which AnimateUnitWithDelay shares
    // out among the frames.
    const uint32_t cellTime = unitsPacedTime( unit, Game::ApplyBattleSpeed( static_cast<uint32_t>( std::max( unit.GetAnimation().getMoveSpeed(), 0 ) ) ), 65, 150 );
    // Built before the walk, while the head is still on the starting cell.
    const std::string message = unitsMoveMessage( unit );

    // AnimateUnitWithDelay is given no target, so the walker and the corner it heads for are
    // handed to the drawing through _focus and must be set before the animation runs.
    _focus.walkingUnit = &unit;
    _focus.actingUnit = nullptr;
    Bridge * bridge = Arena::GetBridge();

    for ( const int32_t index : path ) {
        norvane::Point corner;
        if ( !unitsCellCorner( index, corner ) ) {
            // A cell off the board is dropped and the rest of the path is still walked. Past this
            // point the index is known to have a cell, which the GetCell call below depends on.
            continue;
        }
        _focus.moveTarget = corner;

        // The bridge has to come down before the unit steps on to it. The unit is shown standing
        // meanwhile, and becomes the walker again once the bridge action returns.
        if ( bridge != nullptr && bridge->NeedDown( unit, index ) ) {
            _focus.walkingUnit = nullptr;
            unit.SwitchAnimation( Monster_Info::ANIM_STAND );
            bridge->Action( unit, index );
            _focus.walkingUnit = &unit;
        }

        // A wide unit stepping onto its own tail only turns about.
        if ( unit.isWide() && unit.GetTailIndex() == index ) {
            // Turning about takes no step, so there is no sound, no walking animation and no
            // change of cell.
            unit.SetReflection( !unit.isReflect() );
        }
        else {
            // A narrow unit turns towards the next cell before it moves. A wide one is left as it
            // faces, since it turns by the step on to its own tail.
            if ( !unit.isWide() ) {
                unit.UpdateDirection( Board::GetCell( index )->GetPos() );
            }
            AGG::PlaySound( unit.M82Move(), false );
            unit.SwitchAnimation( Monster_Info::ANIM_MOVE );
            AnimateUnitWithDelay( unit, cellTime );
            // The cell changes only after the animation, which has carried the picture there from
            // the old cell. Moving it earlier would start the walk from the wrong place.
            unit.SetPosition( index );
        }

        // Asked after every cell, with the unit already on its new position, so the bridge can
        // rise as soon as it is clear and not at the end of the path.
        if ( bridge != nullptr && bridge->AllowUp() ) {
            _focus.walkingUnit = nullptr;
            unit.SwitchAnimation( Monster_Info::ANIM_STAND );
            bridge->Action( unit, index );
            _focus.walkingUnit = &unit;
        }
    }

    _focus.flyingUnit = nullptr;
    _focus.walkingUnit = nullptr;
    _focus.actingUnit = nullptr;
    unit.SwitchAnimation( Monster_Info::ANIM_STAND );
    // The unit now has its final cell, so its head index is the destination.
    finishMoveMessage( unit, message );
}

void Battle::BattleScreen::RedrawActionFly( Unit & unit, const Position & position )
{
    if ( position.GetHead() == nullptr ) {
        ERROR_LOG( "Battle animation: a flight without a destination cell" );
        return;
    }
    const int32_t destination = position.GetHead()->GetIndex();
    // -1 stands for no tail to check, either because the unit is narrow or because the position
    // has none.
    const int32_t tail = unit.isWide() && position.GetTail() != nullptr ? position.GetTail()->GetIndex() : -1;
    // A flight to the cell the unit's head is already on ends here, with no animation and no log
    // line.
    if ( unit.GetHeadIndex() == destination ) {
        return;
    }
    norvane::Point to;
    if ( !unitsCellCorner( destination, to ) ) {
        return;
    }
    Cursor::Get().SetThemes( BATTLE_CURSOR_POINTER );

    const norvane::Rect rect = unit.GetRectPosition();
    const norvane::Point from{ rect.x, rect.y };
    if ( unit.isWide() && from.x < to.x ) {
        // The rectangle of a wide unit flying right begins at its tail, one cell left of the head.
        // From x = 100 to a head cell at 300, the picture must therefore end at 256.
        to.x -= unitsCellWidth;
    }
    const std::string message = unitsMoveMessage( unit );

    const AnimationState & animation = unit.GetAnimation();
    const uint32_t frameTime = unitsPacedTime( unit, Game::ApplyBattleSpeed( static_cast<uint32_t>( std::max( animation.getMoveSpeed(), 0 ) ) ), 80, 120 );
    const std::vector<norvane::Point> points = FlightPoints( from, to, animation.getFlightSpeed() );

    _focus.actingUnit = nullptr;
    _focus.walkingUnit = nullptr;
    _focus.flyingUnit = nullptr;
    Bridge * bridge = Arena::GetBridge();
    if ( bridge != nullptr ) {
        // The head's cell is asked first and the tail's only if the head needs nothing, so the
        // bridge is lowered at most once, before take-off.
        if ( bridge->NeedDown( unit, destination ) ) {
            bridge->Action( unit, destination );
        }
        else if ( tail != -1 && bridge->NeedDown( unit, tail ) ) {
            bridge->Action( unit, tail );
        }
    }

    // Take-off where the unit stands.
    _focus.walkingUnit = &unit;
    // The take-off uses up the first point, which is why the flight loop starts at 1. With no
    // points the unit rises on the spot.
    _focus.moveTarget = points.empty() ? from : points.front();
    _focus.flightStart = from;
    unit.SwitchAnimation( Monster_Info::ANIM_TAKEOFF );
    AGG::PlaySound( unit.M82Tkof(), false );
    // The take-off gets three tenths of a wing cycle: 60 ms when the cycle is 200 ms.
    AnimateUnitWithDelay( unit, frameTime * 3 / 10 );

    // The flight, one wing cycle per point of the line.
    _focus.walkingUnit = nullptr;
    _focus.flyingUnit = &unit;
    // The flight begins where the take-off ended, so the picture does not jump between the two
    // stages.
    _focus.flightStart = _focus.moveTarget;
    unit.SwitchAnimation( Monster_Info::ANIM_MOVE );
    for ( size_t i = 1; i < points.size(); ++i ) {
        // Each pass covers the stretch from flightStart to this point, and the point then becomes
        // the next start. Five points make four wing cycles after the take-off.
        _focus.moveTarget = points[i];
        AGG::PlaySound( unit.M82Move(), false );
        // The animation is restarted for each stretch, because AnimateUnitWithDelay returns at
        // once for a unit that is on its last frame.
        unit.SwitchAnimation( Monster_Info::ANIM_MOVE );
        AnimateUnitWithDelay( unit, frameTime );
        _focus.flightStart = _focus.moveTarget;
    }

    // Landing on the cell.
    unit.SetPosition( position );
    // The unit has its new cell before it lands, so the landing is drawn as a walker's there and
    // no longer as a flyer's between two points.
    _focus.flyingUnit = nullptr;
    _focus.walkingUnit = &unit;
    _focus.moveTarget = to;
    // Landing and standing are queued together, so the unit ends up standing without another
    // switch afterwards.
    unit.SwitchAnimation( std::vector<int>{ Monster_Info::ANIM_LANDING, Monster_Info::ANIM_STAND } );
    AGG::PlaySound( unit.M82Land(), false );
    AnimateUnitWithDelay( unit, frameTime );
    _focus.walkingUnit = nullptr;

    // The bridge is asked only once the unit is down, so it is not raised during the flight.
    if ( bridge != nullptr && bridge->AllowUp() ) {
        bridge->Action( unit, destination );
    }
    finishMoveMessage( unit, message );
}

// Plays the first half of an attack: luck, the swing or shot, and the missile. It leaves the
// attacker in its blow state and set as the walking unit; RedrawActionAttackPart2 reads that state
// to pick the return, and clears the focus.
void Battle::BattleScreen::RedrawActionAttackPart1( Unit & attacker, const Unit & defender, const TargetsInfo & targets )
{
    Cursor::Get().SetThemes( BATTLE_CURSOR_POINTER );
    const norvane::Rect rect = attacker.GetRectPosition();
    _focus.walkingUnit = &attacker;
    _focus.actingUnit = nullptr;
    _focus.moveTarget = { rect.x, rect.y };

    // An archer that is fighting hand to hand strikes like any other unit and sends no missile.
    const bool shooting = attacker.isArchers() && !attacker.isHandFighting();
    // When a two-cell attack really hits two targets, the shooting states serve as its longer
    // blow. With one target the plain blow is used.
    const bool twoCells = attacker.isDoubleCellAttack() && targets.size() == 2;

    if ( attacker.isModes( unitsGoodLuckMode | unitsBadLuckMode ) ) {
        // Shown before the attack sound and the swing, as it blocks until the luck sound is over.
        RedrawActionLuck( attacker );
    }
    AGG::PlaySound( attacker.M82Attk(), false );

    if ( !shooting ) {
        const int32_t defenderY = defender.GetRectPosition().y;
        int state = 0;
        // Screen y grows downwards, so a larger y puts the attacker below the defender and it
        // strikes up.
        if ( rect.y > defenderY ) {
            state = twoCells ? Monster_Info::ANIM_SHOOT_UP : Monster_Info::ANIM_ATTACK_UP;
        }
        else if ( rect.y == defenderY ) {
            state = twoCells ? Monster_Info::ANIM_SHOOT_FRONT : Monster_Info::ANIM_ATTACK_FRONT;
        }
        else {
            state = twoCells ? Monster_Info::ANIM_SHOOT_DOWN : Monster_Info::ANIM_ATTACK_DOWN;
        }
        // The frames are played only if the switch succeeded; a unit that could not take the state
        // goes straight on.
        if ( attacker.SwitchAnimation( state ) ) {
            RedrawTroopDefaultDelay( attacker );
        }
        return;
    }

    const norvane::Sprite & sprite = unitsCurrentSprite( attacker );
    const norvane::Point drawn = GetTroopPosition( attacker, sprite );
    // Taking the sprite's own offset off its drawn place leaves the base line that missile offsets
    // are measured from. It is read before the switch to the shooting state, which changes the
    // current sprite.
    const int32_t baseY = drawn.y - sprite.y();
    // The middle of the head's cell: for a wide unit facing left, 88 pixels across, that is 66
    // from the left edge; otherwise it is 22.
    const int32_t baseX = ( attacker.isWide() && attacker.isReflect() ) ? rect.x + rect.width * 3 / 4 : rect.x + 22;
    const norvane::Point target = defender.GetCenterPoint();

    // The direction depends on the angle, and the angle needs a starting point, so the front
    // offset (1) is used for a first estimate. The offset of the direction chosen is fetched
    // afterwards.
    norvane::Point offset = attacker.GetStartMissileOffset( 1 );
    double angle = norvane::GetAngle( { baseX + offset.x, baseY + offset.y }, target );
    int state = Monster_Info::ANIM_SHOOT_FRONT;
    size_t offsetIndex = 1;
    // Along a row the shot flies level, whatever the sprites' offsets make of the angle.
    if ( attacker.GetHeadIndex() / unitsCellsPerRow == defender.GetHeadIndex() / unitsCellsPerRow ) {
        // Rows are compared by cell index: 25 and 30 both divide to row 2. The state and offset
        // stay at the front values set above.
        angle = 0;
    }
    else if ( angle >= 25 ) {
        // An angle of 30 picks the upward shot with offset 0, -30 the downward one with offset 2,
        // and 10 keeps the front. The angle itself is passed on unchanged to the missile.
        state = Monster_Info::ANIM_SHOOT_UP;
        offsetIndex = 0;
    }
    else if ( angle <= -25 ) {
        state = Monster_Info::ANIM_SHOOT_DOWN;
        offsetIndex = 2;
    }
    offset = attacker.GetStartMissileOffset( offsetIndex );

    if ( attacker.SwitchAnimation( state ) ) {
        // The shooting animation reaches its last frame before the missile is sent off below.
        AnimateUnitWithDelay( attacker, Game::ApplyBattleSpeed( static_cast<uint32_t>( std::max( attacker.GetAnimation().getShootingSpeed(), 0 ) ) ) );
    }

    // The x offset is stored for a unit facing right, so it is subtracted when the attacker faces
    // left.
    const norvane::Point start{ attacker.isReflect() ? baseX - offset.x : baseX + offset.x, baseY + offset.y };
    RedrawMissileAnimation( start, target, angle, static_cast<uint32_t>( attacker.GetID() ) );

    if ( attacker.isAbilityPresent( norvane::MonsterAbilityType::CLOUD_ATTACK ) ) {
        // The defender is const here while the cloud animation takes a unit it may change, so the
        // unit is looked up again by its UID.
        Unit * cloudy = _arena.GetTroopUID( defender.GetUID() );
        if ( cloudy != nullptr ) {
            RedrawTroopWithFrameAnimation( *cloudy, ICN::LICHCLOD, attacker.M82Expl(), SPELL_ANIM_NONE );
        }
    }
}

void Battle::BattleScreen::RedrawMissileAnimation( const norvane::Point & start, const norvane::Point & end, const double angle,
                                                   const uint32_t monsterId )
{
    // A missile going left uses the same sprites flipped, so the sheet needs pictures for one side
    // only.
    const bool mirrored = start.x > end.x;
    const bool bolt = monsterId == unitsMageId || monsterId == unitsArchmageId;

    // A bolt is drawn as lines, so it takes sprite 0 without asking for a projectile by angle;
    // MissilePoints ignores the sprite's width for it.
    const int missileSheet = Monster::GetMissileICN( monsterId );
    const norvane::Sprite & missile
        = norvane::AGG::GetICN( missileSheet, bolt ? 0 : Bin_Info::GetMonsterInfo( monsterId ).getProjectileID( angle ) );
    if ( bolt ) {
        // The mage gathers the bolt first; the pause runs on the animation clock so that it follows the battle speed.
        const uint64_t until = Game::DelayClockNow() + Game::ApplyBattleSpeed( unitsMagePauseMs );
        while ( Game::DelayClockNow() < until ) {
            // Nothing is drawn during the pause, but input is still polled.
            animationPass( true );
        }
    }

    const std::vector<norvane::Point> points = MissilePoints( start, end, missile.width(), bolt );
    size_t next = 0;
    while ( next < points.size() ) {
        animationPass( false );
        if ( !Game::validateAnimationDelay( Game::DELAY_BATTLE_MISSILE ) ) {
            continue;
        }
        // One point is used per drawn frame; a pass whose delay has not run out leaves the index
        // where it is.
        const norvane::Point & at = points[next];
        drawAnimationFrame( [&]( norvane::Image & surface ) {
            if ( bolt ) {
                // The bolt grows: each frame draws it from the start to the current point. Offsets
                // -2 to 2 map to colours 0 to 4, so the middle line takes the middle colour.
                for ( int32_t d = -2; d <= 2; ++d ) {
                    norvane::DrawLine( surface, { start.x, start.y + d }, { at.x, at.y + d }, unitsBoltColours[d + 2] );
                }
                return;
            }
            // The point is the missile's trailing end, so a sprite flying left is moved back by
            // its width to reach forward from it.
            const int32_t x = mirrored ? at.x - missile.width() : at.x;
            // A rising shot has the point at the bottom of its sprite, and a level or falling one
            // at the top.
            const int32_t y = angle > 0 ? at.y - missile.height() : at.y;
            norvane::Blit( missile, surface, x, y, mirrored );
        } );
        ++next;
    }
}

std::vector<norvane::Point> Battle::BattleScreen::FlightPoints( const norvane::Point & from, const norvane::Point & to, const int flightSpeed )
{
    return norvane::GetEuclideanLine( from, to, static_cast<uint32_t>( std::max( flightSpeed, 0 ) ) );
}

std::vector<norvane::Point> Battle::BattleScreen::MissilePoints( const norvane::Point & start, const norvane::Point & end, const int32_t spriteWidth,
                                                                 const bool bolt )
{
    // A sprite moves by its own width, so consecutive pictures meet end to end.
    const uint32_t step = bolt ? unitsBoltStep : static_cast<uint32_t>( std::max( spriteWidth, unitsMinimumMissileStep ) );
    return norvane::GetEuclideanLine( start, end, step );
}

// Plays the second half of an attack: the return of the blow together with the targets' winces and
// deaths, then the damage line. It must follow RedrawActionAttackPart1, whose final attacker state
// it reads.
void Battle::BattleScreen::RedrawActionAttackPart2( Unit & attacker, const TargetsInfo & targets )
{
    const int back = unitsReturnOf( attacker.GetAnimationState() );
    if ( back != 0 ) {
        attacker.SwitchAnimation( back );
    }

    // The attacker is passed in so that its return runs in the same loop as the targets'
    // animations and not after them.
    RedrawActionWincesKills( targets, &attacker );

    // The targets may be done first; what remains of the attacker's animation is played here
    // before it is set to standing.
    if ( !attacker.isFinishAnimFrame() ) {
        RedrawTroopDefaultDelay( attacker );
    }
    attacker.SwitchAnimation( Monster_Info::ANIM_STAND );

    // A blow that met only a mirror image logs no damage, but the focus must still be cleared.
    if ( targets.size() == 1 && targets.front().unit != nullptr && targets.front().unit->isModes( unitsIsMirrorMode ) ) {
        _focus.walkingUnit = nullptr;
        return;
    }

    // A single record without its unit says nothing happened to anyone.
    const bool absent = targets.empty() || ( targets.size() == 1 && targets.front().unit == nullptr );
    if ( !absent ) {
        std::string message = Translation::gettext( "%{attacker} do %{damage} damage." );
        StringReplace( message, "%{attacker}", attacker.GetName() );

        if ( targets.size() == 1 ) {
            const TargetInfo & target = targets.front();
            StringReplace( message, "%{damage}", std::to_string( target.damage ) );
            // The sentence about deaths is added only if someone died. GetPluralName is given the
            // same count as ngettext, so noun and verb agree in number.
            if ( target.killed > 0 ) {
                std::string perish = Translation::ngettext( "1 %{defender} perishes.", "%{count} %{defender} perish.", target.killed );
                StringReplace( perish, "%{count}", std::to_string( target.killed ) );
                StringReplace( perish, "%{defender}", target.unit->GetPluralName( target.killed ) );
                message += ' ' + perish;
            }
        }
        else {
            uint64_t damage = 0;
            uint64_t killed = 0;
            for ( const TargetInfo & target : targets ) {
                // Mirror images are left out of the totals. Targets with 30 damage and 2 killed,
                // and 12 damage and 0 killed, give "42 damage" and "2 creatures perish".
                if ( target.unit != nullptr && !target.unit->isModes( unitsIsMirrorMode ) ) {
                    damage += target.damage;
                    killed += target.killed;
                }
            }
            StringReplace( message, "%{damage}", std::to_string( damage ) );
            if ( killed > 0 ) {
                std::string perish = Translation::ngettext( "1 creature perishes.", "%{count} creatures perish.", static_cast<unsigned long>( killed ) );
                StringReplace( perish, "%{count}", std::to_string( killed ) );
                message += ' ' + perish;
            }
        }
        _status.SetMessage( message, true );
        _status.SetMessage( "", false );
    }

    _focus.walkingUnit = nullptr;
}

// Starts a wince or death for each target, then loops until all those animations are over, and
// removes mirror images last. The attacker may be null, in which case only the targets are
// animated.
void Battle::BattleScreen::RedrawActionWincesKills( const TargetsInfo & targets, Unit * attacker )
{
    std::vector<Unit *> mirrors;
    // These units get no animation of their own, so they must be kept out of the count that ends
    // the loop.
    std::vector<const Unit *> unharmed;
    // The number of winces and deaths started; the loop ends when as many units have finished.
    size_t animated = 0;
    int deadColor = -1;
    bool anyDefender = false;

    for ( const TargetInfo & target : targets ) {
        Unit * unit = target.unit;
        if ( unit == nullptr ) {
            continue;
        }
        anyDefender = true;
        if ( unit->isModes( unitsIsMirrorMode ) ) {
            mirrors.push_back( unit );
        }
        // The units must already hold the result of the blow: one still valid has survived and
        // winces or resists, any other plays its death.
        if ( unit->isValid() ) {
            if ( target.damage == 0 ) {
                unharmed.push_back( unit );
                AGG::PlaySound( M82::RSBRYFZL, false );
            }
            else {
                unit->SwitchAnimation( Monster_Info::ANIM_WINCE );
                AGG::PlaySound( unit->M82Wnce(), false );
                ++animated;
            }
            continue;
        }
        if ( unit->isModes( unitsHasMirrorMode ) && unit->GetMirror() != nullptr ) {
            // A unit that dies takes its mirror image with it, though the image was not hit.
            mirrors.push_back( unit->GetMirror() );
        }
        unit->SwitchAnimation( Monster_Info::ANIM_DEATH );
        AGG::PlaySound( unit->M82Kill(), false );
        ++animated;
        // With several deaths the last one in the list decides which side is taken as the loser.
        deadColor = unit->GetArmyColor();
    }

    if ( deadColor != -1 ) {
        // The side that did not lose the unit may cheer, else the side that did may grieve; only for show.
        const bool defenderLost = deadColor == _arena.GetArmyColor2();
        OpponentSprite * winner = defenderLost ? _attackerFigure.get() : _defenderFigure.get();
        OpponentSprite * loser = defenderLost ? _defenderFigure.get() : _attackerFigure.get();
        // With both figures present, the winner cheers 3 times in 5, and the loser grieves in 4 of
        // 5 of the remaining cases: 60% joy, 32% sorrow, 8% neither.
        if ( winner != nullptr && Rand::Get( 1, 5 ) <= 3 ) {
            winner->SetAnimation( OP_JOY );
        }
        else if ( loser != nullptr && Rand::Get( 1, 5 ) <= 4 ) {
            loser->SetAnimation( OP_SORROW );
        }
    }

    bool attackerStands = false;
    while ( true ) {
        animationPass( true );
        if ( !Game::validateAnimationDelay( Game::DELAY_BATTLE_UNIT_FRAME ) ) {
            continue;
        }
        if ( attacker != nullptr && !attackerStands ) {
            if ( attacker->isFinishAnimFrame() ) {
                attacker->SwitchAnimation( Monster_Info::ANIM_STAND );
                // Once the attacker stands it is no longer advanced here, so it waits still while
                // slower targets finish.
                attackerStands = true;
            }
            else {
                attacker->IncreaseAnimFrame();
            }
        }
        // With no attacker and no defender there is nothing to show; the loop then ends on its
        // first tick, as both counts are 0.
        if ( attacker != nullptr || anyDefender ) {
            Redraw();
        }

        size_t finished = 0;
        for ( const TargetInfo & target : targets ) {
            const Unit * unit = target.unit;
            // An unharmed unit is in neither state tested below and would count as finished
            // straight away, so the total would not match the number of animations started.
            if ( unit == nullptr || std::find( unharmed.begin(), unharmed.end(), unit ) != unharmed.end() ) {
                continue;
            }
            const int state = unit->GetAnimationState();
            // A unit is done when it has left its wince or is on the last frame of its death. The
            // count is taken after the redraw and before the advance, so that last frame has been
            // seen.
            if ( state != Monster_Info::ANIM_WINCE && !( state == Monster_Info::ANIM_DEATH && !unit->isFinishAnimFrame() ) ) {
                ++finished;
            }
        }

        for ( const TargetInfo & target : targets ) {
            Unit * unit = target.unit;
            if ( unit == nullptr ) {
                continue;
            }
            // A wince that has run out becomes standing here and is counted on the next tick,
            // after a frame that shows the unit standing.
            if ( unit->isFinishAnimFrame() && unit->GetAnimationState() == Monster_Info::ANIM_WINCE ) {
                unit->SwitchAnimation( Monster_Info::ANIM_STAND );
            }
            else {
                unit->IncreaseAnimFrame();
            }
        }

        if ( finished == animated ) {
            break;
        }
    }

    // The images go only after the loop, since until then they still play their own winces or
    // deaths.
    if ( !mirrors.empty() ) {
        RedrawActionRemoveMirrorImage( mirrors );
    }
}

void Battle::BattleScreen::RedrawActionMorale( Unit & unit, const bool good )
{
    std::string message = good ? Translation::gettext( "High morale enables the %{monster} to attack again." )
                               : Translation::gettext( "Low morale causes the %{monster} to freeze in panic." );
    StringReplace( message, "%{monster}", unit.GetName() );
    _status.SetMessage( message, true );

    if ( good ) {
        RedrawTroopWithFrameAnimation( unit, ICN::MORALEG, M82::GOODMRLE, SPELL_ANIM_NONE );
    }
    else {
        // Bad morale makes the unit itself wince under the effect, while good morale above leaves
        // its animation alone.
        RedrawTroopWithFrameAnimation( unit, ICN::MORALEB, M82::BADMRLE, SPELL_ANIM_WINCE );
    }
}

void Battle::BattleScreen::RedrawActionLuck( const Unit & unit )
{
    // Only the good bit is tested and anything else is shown as bad luck, so the caller must first
    // check that the unit has one of the two.
    const bool good = unit.isModes( unitsGoodLuckMode );
    std::string message = good ? Translation::gettext( "Good luck shines on the %{attacker}." ) : Translation::gettext( "Bad luck descends on the %{attacker}." );
    StringReplace( message, "%{attacker}", unit.GetName() );
    _status.SetMessage( message, true );
    Cursor::Get().SetThemes( BATTLE_CURSOR_POINTER );

    const norvane::Rect pos = unit.GetRectPosition();
    if ( good ) {
        const norvane::Sprite & rainbow = norvane::AGG::GetICN( ICN::EXPMRL, 0 );
        // The rainbow sits on the unit's head. With the rectangle's bottom at 150, a unit 70 high
        // and a rainbow 60 high, y is 20; for a bottom at 110 it would be -20 and is held at 0.
        const int32_t y = std::max( pos.y + pos.height - unitsCurrentSprite( unit ).height() - rainbow.height(), 0 );
        AGG::PlaySound( M82::GOODLUCK, false );
        const SoundWait wait( M82::GOODLUCK );
        uint32_t step = 0;
        // The sound sets the length of the show, not the picture: the loop goes on polling after
        // the last strip is drawn.
        while ( wait.soundPlaying() ) {
            animationPass( true );
            const int32_t width = LuckRainbowWidth( step );
            // Widths that would reach the full picture are not drawn, which also stops the step
            // from growing further.
            if ( width >= rainbow.width() || !Game::validateAnimationDelay( Game::DELAY_BATTLE_MISSILE ) ) {
                continue;
            }
            drawAnimationFrame( [&]( norvane::Image & surface ) {
                // The strip is cut from the middle of the picture and centred on the unit, so it
                // opens to both sides. For a rainbow 100 wide and a strip of 20, the cut starts at
                // 40.
                norvane::Blit( rainbow, ( rainbow.width() - width ) / 2, 0, surface, pos.x + ( pos.width - width ) / 2, y, width, rainbow.height() );
            } );
            ++step;
        }
        return;
    }

    // The cloud's base line is held at least the sheet's height below the top edge, so that a unit
    // in the top row does not push the cloud off the screen.
    const int32_t baseY = std::max( pos.y + pos.height - 9, norvane::AGG::GetAbsoluteICNHeight( ICN::CLOUDLUK ) );
    AGG::PlaySound( M82::BADLUCK, false );
    const SoundWait wait( M82::BADLUCK );
    uint32_t frame = 0;
    while ( wait.soundPlaying() ) {
        animationPass( true );
        // After frame 7 nothing more is drawn, and the loop only waits for the sound to end.
        if ( frame >= unitsCloudFrames || !Game::validateAnimationDelay( Game::DELAY_BATTLE_MISSILE ) ) {
            continue;
        }
        drawAnimationFrame( [&]( norvane::Image & surface ) {
            const norvane::Sprite & cloud = norvane::AGG::GetICN( ICN::CLOUDLUK, frame );
            norvane::Blit( cloud, surface, pos.x + pos.width / 2 + cloud.x(), baseY + cloud.y() );
        } );
        ++frame;
    }
}

// Steps 0, 1, 2 and 3 give widths 2, 2, 5 and 8. Step 0 is handled apart because subtracting 1
// from an unsigned 0 would wrap round.
int32_t Battle::BattleScreen::LuckRainbowWidth( const uint32_t step )
{
    // The first strip is shown twice before the rainbow widens by 3 pixels a frame.
    return step == 0 ? 2 : 2 + 3 * static_cast<int32_t>( step - 1 );
}

void Battle::BattleScreen::RedrawActionSkipStatus( const Unit & unit )
{
    std::string message = unit.isModes( unitsHardSkipMode ) ? Translation::gettext( "%{name} skip their turn." ) : Translation::gettext( "%{name} wait their turn." );
    StringReplace( message, "%{name}", unit.GetName() );
    _status.SetMessage( message, true );
}

void Battle::BattleScreen::RedrawActionResistSpell( const Unit & unit, const bool sound )
{
    // The sound is the one RedrawActionWincesKills plays for an undamaged target; a caller that
    // passes false gets the log line alone.
    if ( sound ) {
        AGG::PlaySound( M82::RSBRYFZL, false );
    }
    std::string message = Translation::gettext( "The %{name} resist the spell!" );
    StringReplace( message, "%{name}", unit.GetName() );
    _status.SetMessage( message, true );
    _status.SetMessage( "", false );
}

void Battle::BattleScreen::RedrawActionSpellCastStatus( const Spell & spell, const int32_t cell, const std::string & caster, const TargetsInfo & targets )
{
    const Unit * defender = targets.empty() ? nullptr : targets.front().unit;
    // The spell counts as cast on a unit only if the first target covers the chosen cell, with its
    // head or, when wide, its tail. Otherwise the shorter line without a troop is used.
    const bool onUnit = defender != nullptr && ( defender->GetHeadIndex() == cell || ( defender->isWide() && defender->GetTailIndex() == cell ) );

    std::string message = onUnit ? Translation::gettext( "%{name} casts %{spell} on the %{troop}." ) : Translation::gettext( "%{name} casts %{spell}." );
    StringReplace( message, "%{name}", caster );
    StringReplace( message, "%{spell}", spell.GetName() );
    if ( onUnit ) {
        StringReplace( message, "%{troop}", defender->GetName() );
    }
    _status.SetMessage( message, true );
    _status.SetMessage( "", false );
}

void Battle::BattleScreen::RedrawActionMonsterSpellCastStatus( const Unit & attacker, const TargetInfo & target )
{
    // Without a target unit there is no name for the text, so nothing is logged.
    if ( target.unit == nullptr ) {
        return;
    }
    for ( const UnitsMonsterSpellText & entry : unitsMonsterSpellTexts ) {
        if ( entry.monster != attacker.GetID() ) {
            continue;
        }
        std::string message = Translation::gettext( entry.text );
        StringReplace( message, "%{name}", target.unit->GetName() );
        _status.SetMessage( message, true );
        _status.SetMessage( "", false );
        return;
    }
}

void Battle::BattleScreen::FadeArena( const bool clearStatus )
{
    AGG::ResetAudio();
    norvane::Display & display = norvane::Display::instance();

    if ( clearStatus ) {
        // The status's own clear leaves the hover line; both lines go here.
        _status.clear();
        _status.clearHover();
        _status.Redraw();
    }
    // The picture is built again from the back forwards: the cover, then the armies, then the
    // order bar if the settings show it.
    RedrawCover();
    RedrawArmies();
    if ( Settings::Get().BattleShowArmyOrder() ) {
        _armiesOrder.Redraw( _focus.actingUnit, _contourColor, _battleSurface );
    }
    // The battle surface goes to the display before the interface is drawn, so the interface ends
    // up on top.
    norvane::Copy( _battleSurface, 0, 0, display, _screenPosition.x, _screenPosition.y, _area.width, _area.height );
    RedrawInterface();
    display.render();

    const norvane::Rect & inner = _border.GetArea();
    // The picture inside the border is copied back from the finished display and that copy is
    // faded, so the border itself keeps its colours.
    norvane::Image top( inner.width, inner.height );
    norvane::Copy( display, inner.x, inner.y, top, 0, 0, inner.width, inner.height );
    norvane::FadeDisplayWithPalette( top, { inner.x, inner.y }, 5, 300, 5 );
    display.render();
}
