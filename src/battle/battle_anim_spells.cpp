// The animations of spells on the battle screen: the commander's casting pose, the
// effect of each spell over its targets, and the spells that move, add or remove units
// (teleport, summoning, mirror images) or shake the town (earthquake).
//
// Every animation is a modal loop: one poll of input and the scene's ticks per pass, a
// frame whenever its delay slot has passed. The loops that wait for a sound are bounded
// (SoundWait), so a channel that never stops cannot hold the battle. Random draws here
// are for show and use the ordinary generator, never the battle's.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "agg_async.h"
#include "agg_image.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_catapult.h"
#include "battle_cell.h"
#include "battle_scene.h"
#include "battle_sound_wait.h"
#include "battle_troop.h"
#include "cursor.h"
#include "game_delays.h"
#include "heroes_base.h"
#include "icn.h"
#include "image_tool.h"
#include "localevent.h"
#include "logging.h"
#include "m82.h"
#include "monster.h"
#include "monster_info.h"
#include "pal.h"
#include "rand.h"
#include "screen_effects.h"
#include "tools.h"
#include "translations.h"

namespace {
    // The darkening of a lightning frame and of Armageddon's picture.
    constexpr uint8_t spellLightningTransform = 7;
    constexpr uint8_t spellArmageddonTransform = 9;
    // Strips of the field under the status area that the full-field effects leave alone.
    constexpr int32_t spellDeathWaveHeight = 444;
    constexpr int32_t spellArmageddonHeight = 443;
    constexpr int32_t spellEarthquakeHeight = 442;
    // Side in pixels of the square tiles that RedrawStormFrame lays over the field; each tile
    // picks its own frame of the storm sheet.
    constexpr int32_t spellStormCell = 54;
    // Pixels by which the window showing a bolt grows per drawn frame. From 100 in a clip that
    // runs from 0 to 640, the far edge goes 200, 300, 400, 500, 600, 640, so the bolt is whole
    // after six frames.
    constexpr int32_t spellLightningRevealStep = 100;
    // Pause between the last bolt and the first frame of sparks.
    constexpr uint32_t spellLightningPauseMs = 100;

    // The area and mass spells that play one sheet: over the cell cast on (with extra
    // repeats of the whole sheet), or over each target, whose units do not wince.
    struct SpellSheetAnimation
    {
        int spell;
        int icn;
        // Chooses between the two overloads of RedrawTargetsWithFrameAnimation: true for the one
        // that takes a cell, false for the one that draws over each target.
        bool overCell;
        // Extra rounds after the first, so 1 shows the sheet twice. It is passed on only when
        // overCell is true.
        int repeats;
    };

    // A spell listed here must have no case of its own in the switches of
    // RedrawActionSpellCastPart1. The table is consulted before them and does not end the method,
    // so a spell found in both places would play two effects one after the other.
    constexpr SpellSheetAnimation spellSheetAnimations[] = {
        { Spell::FIREBALL, ICN::FIREBALL, true, 0 },    { Spell::FIREBLAST, ICN::FIREBAL2, true, 0 }, { Spell::METEOR_SHOWER, ICN::METEOR, true, 1 },
        { Spell::MASS_CURE, ICN::MAGIC01, false, 0 },   { Spell::MASS_HASTE, ICN::HASTE, false, 0 },   { Spell::MASS_SLOW, ICN::MAGIC02, false, 0 },
        { Spell::MASS_BLESS, ICN::BLESS, false, 0 },    { Spell::MASS_CURSE, ICN::CURSE, false, 0 },   { Spell::MASS_DISPEL, ICN::MAGIC07, false, 0 },
        { Spell::MASS_SHIELD, ICN::SHIELD, false, 0 },
    };

    // A linear search of the table. The null result is the normal answer for spells drawn in
    // another way, so callers have to test it; a found pointer stays valid because the table is
    // static.
    const SpellSheetAnimation * spellSheetAnimation( const int spell )
    {
        for ( const SpellSheetAnimation & entry : spellSheetAnimations ) {
            if ( entry.spell == spell ) {
                return &entry;
            }
        }
        return nullptr;
    }

    // The picture the unit shows at this moment. A negative frame number is raised to 0 first,
    // because the unsigned cast would otherwise turn -1 into an enormous index. The result is a
    // reference to the sheet's own sprite, so effects that recolour or blend take a copy before
    // they change anything.
    const norvane::Sprite & spellUnitSprite( const Battle::Unit & unit )
    {
        return norvane::AGG::GetICN( unit.GetMonsterSprite(), static_cast<uint32_t>( std::max( unit.GetFrame(), 0 ) ) );
    }

    // M82::UNKNOWN means silence. Callers pass it when the sound belongs to an earlier stage of
    // the same spell, as the ice cloud after the cold ray does.
    void spellPlaySound( const int m82 )
    {
        if ( m82 != M82::UNKNOWN ) {
            AGG::PlaySound( m82, false );
        }
    }

    void spellPointerCursor()
    {
        Cursor::Get().SetThemes( Battle::BATTLE_CURSOR_POINTER );
    }

    // The top-left of the cell's rectangle moved to its middle; false (with an error line) outside the board.
    bool spellCellCentre( const int32_t index, norvane::Point & centre )
    {
        const Battle::Cell * cell = Battle::Board::GetCell( index );
        // The index comes from the cast itself and may name no cell. Callers then leave before
        // they touch the cursor, the focus or the units, so nothing has to be undone.
        if ( cell == nullptr ) {
            ERROR_LOG( "No cell " << index << " for a spell's animation" );
            return false;
        }
        const norvane::Rect & rect = cell->GetPos();
        centre = { rect.x + rect.width / 2, rect.y + rect.height / 2 };
        return true;
    }

    // Starts the wince only where damage was done. spellAdvanceWinces uses the same test, so the
    // units moved on frame by frame are exactly those switched here; change the two conditions
    // together.
    void spellWinceTargets( const Battle::TargetsInfo & targets )
    {
        for ( const Battle::TargetInfo & target : targets ) {
            if ( target.unit != nullptr && target.damage > 0 ) {
                target.unit->SwitchAnimation( Monster_Info::ANIM_WINCE );
            }
        }
    }

    // Wider than spellWinceTargets on purpose of its test: any target with a unit goes back to
    // standing, whether or not it took damage.
    void spellStandTargets( const Battle::TargetsInfo & targets )
    {
        for ( const Battle::TargetInfo & target : targets ) {
            if ( target.unit != nullptr ) {
                target.unit->SwitchAnimation( Monster_Info::ANIM_STAND );
            }
        }
    }

    // The picture drawn shifted by a random amount up to 7 pixels each way, inside its own area.
    void spellShakenBlit( const norvane::Image & picture, norvane::Image & output )
    {
        // A draw of 0 to 14 less 7 gives a shift of -7 to 7. For dx = -3 the copy starts at column
        // 3 of the picture, lands at column 0 and is 3 pixels narrower; for dx = 3 it starts at 0
        // and lands at 3. Neither side is left with a negative coordinate. The strip the smaller
        // copy does not reach keeps what the output already held.
        const int32_t dx = static_cast<int32_t>( Rand::Get( 0, 14 ) ) - 7;
        const int32_t dy = static_cast<int32_t>( Rand::Get( 0, 14 ) ) - 7;
        const norvane::Point from( std::max( 0, -dx ), std::max( 0, -dy ) );
        const norvane::Point to( std::max( 0, dx ), std::max( 0, dy ) );
        const norvane::Size size( picture.width() - std::abs( dx ), picture.height() - std::abs( dy ) );
        norvane::Blit( picture, from, output, to, size );
    }

    // Fills both placeholders in an already translated text. A text with further placeholders,
    // such as the count of the dead, must have those replaced by the caller, as
    // RedrawActionSpellCastPart2 does.
    void spellDamageMessage( Battle::Status & status, const std::string & text, const Spell & spell, const uint64_t damage )
    {
        std::string line = text;
        StringReplace( line, "%{spell}", spell.GetName() );
        StringReplace( line, "%{damage}", std::to_string( damage ) );
        status.SetMessage( line, true );
    }

    void spellPerishMessage( Battle::Status & status, const uint32_t killed )
    {
        // The number is given twice for two reasons: ngettext needs it to pick the plural form,
        // and the replacement below puts it in the text. The singular form has no placeholder, so
        // for 1 the replacement finds nothing to change.
        std::string line = Translation::ngettext( "1 creature perishes.", "%{count} creatures perish.", killed );
        StringReplace( line, "%{count}", std::to_string( killed ) );
        status.SetMessage( line, true );
    }
}

// Finds the figure by comparing hero pointers with the current commander. The result is null when
// there is no commander, or when neither side has a figure for that hero, and every effect that
// starts from the caster's hand has to cope with that.
const Battle::OpponentSprite * Battle::BattleScreen::spellCasterFigure() const
{
    const HeroBase * commander = _arena.GetCurrentCommander();
    if ( commander == nullptr ) {
        return nullptr;
    }
    if ( _attackerFigure != nullptr && _attackerFigure->GetHero() == commander ) {
        return _attackerFigure.get();
    }
    if ( _defenderFigure != nullptr && _defenderFigure->GetHero() == commander ) {
        return _defenderFigure.get();
    }
    return nullptr;
}

// One turn of a modal loop. Input and global events are handled on every call, while the result
// says whether the delay slot has passed and a frame may be drawn. On false, callers go round
// again without moving their counter, so the number of frames does not depend on how fast the loop
// spins.
bool Battle::BattleScreen::spellLoopPass( const int delaySlot )
{
    LocalEvent & event = LocalEvent::Get();
    event.HandleEvents( true, false );
    CheckGlobalEvents( event );
    return Game::validateAnimationDelay( static_cast<Game::DelayType>( delaySlot ) );
}

// The same turn as spellLoopPass, but paced by a length in milliseconds instead of a named delay
// slot. It suits effects whose pace is worked out on the spot or fixed.
bool Battle::BattleScreen::spellLoopCustomPass( const uint64_t delayMs )
{
    LocalEvent & event = LocalEvent::Get();
    event.HandleEvents( true, false );
    CheckGlobalEvents( event );
    return Game::validateCustomAnimationDelay( delayMs );
}

// Sets the pose and hands the figure to AnimateOpponents. A null figure is accepted, so a cast
// without a hero on screen simply skips the pose.
void Battle::BattleScreen::spellCastPose( OpponentSprite * figure, const int animation )
{
    if ( figure == nullptr ) {
        return;
    }
    figure->SetAnimation( animation );
    AnimateOpponents( figure );
}

// Called once per drawn frame, after the frame is finished, so the wince keeps step with the
// effect's own sheet.
void Battle::BattleScreen::spellAdvanceWinces( const TargetsInfo & targets )
{
    for ( const TargetInfo & target : targets ) {
        if ( target.unit != nullptr && target.damage > 0 ) {
            target.unit->IncreaseAnimFrame( false );
        }
    }
}

// Plays in a fixed order: the raised pose, an effect from the sheet table, the effects over the
// field, the effects on the first target, then the lowered pose. A given spell takes one of the
// middle routes and falls through the others. Damage and its messages are left to
// RedrawActionSpellCastPart2.
void Battle::BattleScreen::RedrawActionSpellCastPart1( const Spell & spell, const int32_t cell, const HeroBase * caster, const TargetsInfo & targets )
{
    // The single-target effects use just the first record. With no targets, or a first record
    // without a unit, that whole section is skipped, while the area and field effects above it
    // still play.
    Unit * first = targets.empty() ? nullptr : targets.front().unit;

    OpponentSprite * figure = nullptr;
    if ( caster != nullptr ) {
        // The side is told by the army's colour, and the figure may still be null if that side has
        // none. spellCastPose accepts that.
        figure = caster->GetColor() == _arena.GetArmyColor1() ? _attackerFigure.get() : _defenderFigure.get();
    }
    spellCastPose( figure, spell.isApplyWithoutFocusObject() ? OP_CAST_MASS : OP_CAST_UP );

    const int sound = M82::FromSpell( spell.GetID() );
    // The table entry decides the overload. Spells over targets pass false for the wince, so their
    // units keep their present animation.
    if ( const SpellSheetAnimation * sheet = spellSheetAnimation( spell.GetID() ); sheet != nullptr ) {
        if ( sheet->overCell ) {
            RedrawTargetsWithFrameAnimation( cell, targets, sheet->icn, sound, sheet->repeats );
        }
        else {
            RedrawTargetsWithFrameAnimation( targets, sheet->icn, sound, false );
        }
    }
    switch ( spell.GetID() ) {
    case Spell::HOLY_WORD:
        // The second argument is the strength of the blur: 2 here and 4 for the shout below, which
        // therefore smears the field more.
        RedrawActionHolyShoutSpell( targets, 2 );
        break;
    case Spell::HOLY_SHOUT:
        RedrawActionHolyShoutSpell( targets, 4 );
        break;
    case Spell::ARMAGEDDON:
        RedrawActionArmageddonSpell();
        break;
    case Spell::ELEMENTAL_STORM:
        RedrawActionElementalStormSpell( targets );
        break;
    case Spell::COLD_RING:
        RedrawActionColdRingSpell( cell, targets );
        break;
    case Spell::DEATH_RIPPLE:
        // The strength sets both the distortion and the width of the wave, twice the strength plus
        // 10: 30 pixels for the ripple and 40 for the wave below.
        RedrawActionDeathWaveSpell( targets, 10 );
        break;
    case Spell::DEATH_WAVE:
        RedrawActionDeathWaveSpell( targets, 15 );
        break;
    default:
        break;
    }

    if ( first != nullptr ) {
        // Tested before the switch because it asks for a property of the spell and not its number,
        // so every resurrecting spell shares one animation.
        if ( spell.isResurrect() ) {
            RedrawActionResurrectSpell( *first, spell );
        }
        else {
            // Spells that differ only in their sheet just name it in the switch, and one call
            // below plays it. Those with an animation of their own leave this at UNKNOWN, which
            // keeps that call from running as well.
            int sheet = ICN::UNKNOWN;
            switch ( spell.GetID() ) {
            case Spell::LIGHTNING_BOLT:
                RedrawActionLightningBoltSpell( *first );
                break;
            case Spell::CHAIN_LIGHTNING:
                RedrawActionChainLightningSpell( targets );
                break;
            case Spell::MAGIC_ARROW:
                RedrawActionArrowSpell( *first );
                break;
            case Spell::COLD_RAY:
                RedrawActionColdRaySpell( *first );
                break;
            case Spell::DISRUPTING_RAY:
                RedrawActionDisruptingRaySpell( *first );
                break;
            case Spell::BLOOD_LUST:
                RedrawActionBloodLustSpell( *first );
                break;
            case Spell::PETRIFICATION:
                RedrawActionStoneSpell( *first );
                break;
            case Spell::CURE:
                sheet = ICN::MAGIC01;
                break;
            case Spell::HASTE:
                sheet = ICN::HASTE;
                break;
            case Spell::SLOW:
                sheet = ICN::MAGIC02;
                break;
            case Spell::BLIND:
                sheet = ICN::BLIND;
                break;
            case Spell::BLESS:
                sheet = ICN::BLESS;
                break;
            case Spell::STONESKIN:
                sheet = ICN::STONSKIN;
                break;
            case Spell::STEELSKIN:
                sheet = ICN::STELSKIN;
                break;
            case Spell::CURSE:
                sheet = ICN::CURSE;
                break;
            case Spell::ANTI_MAGIC:
                sheet = ICN::MAGIC06;
                break;
            case Spell::DISPEL_MAGIC:
                sheet = ICN::MAGIC07;
                break;
            case Spell::BERSERKER:
                sheet = ICN::BERZERK;
                break;
            case Spell::PARALYZE:
                sheet = ICN::PARALYZE;
                break;
            case Spell::HYPNOTIZE:
                sheet = ICN::HYPNOTIZ;
                break;
            case Spell::DRAGON_SLAYER:
                sheet = ICN::DRAGSLAY;
                break;
            case Spell::SHIELD:
                sheet = ICN::SHIELD;
                break;
            default:
                break;
            }
            if ( sheet != ICN::UNKNOWN ) {
                RedrawTroopWithFrameAnimation( *first, sheet, sound, SPELL_ANIM_NONE );
            }
        }
    }

    if ( figure != nullptr ) {
        spellCastPose( figure, first != nullptr ? OP_CAST_UP_RETURN : OP_CAST_MASS_RETURN );
    }
}

// Shows the outcome after the effect: the winces and deaths first, then the texts. The sums are
// gathered beforehand from the target records, and they feed only the messages;
// RedrawActionWincesKills gets the full list, images included.
void Battle::BattleScreen::RedrawActionSpellCastPart2( const Spell & spell, const TargetsInfo & targets )
{
    if ( spell.isDamage() ) {
        uint32_t hit = 0;
        uint64_t total = 0;
        uint64_t largest = 0;
        uint32_t killed = 0;
        for ( const TargetInfo & target : targets ) {
            // Images take no real damage, and a record without a unit hurt nobody.
            if ( target.unit == nullptr || target.unit->isModes( MODE_IS_MIRROR_IMAGE ) ) {
                continue;
            }
            ++hit;
            total += target.damage;
            // The largest single hit is kept apart from the sum because spells that strike one
            // kind of creature report both. Hits of 40 and 25 with 3 dead give one line with 40
            // for all such creatures, then a second with 65 and 3 perished.
            largest = std::max( largest, target.damage );
            killed += target.killed;
        }

        RedrawActionWincesKills( targets, nullptr );

        // With no damage there is nothing to report. This also covers the case where every target
        // was an image or had no unit, since hit and total are then both 0, so the else branch
        // below is reached only with two or more real targets.
        if ( total > 0 ) {
            const bool undead = spell.isUndeadOnly();
            if ( undead || spell.isALiveOnly() ) {
                if ( hit == 1 ) {
                    spellDamageMessage( _status,
                                        undead ? Translation::gettext( "The %{spell} does %{damage} damage to one undead creature." )
                                               : Translation::gettext( "The %{spell} does %{damage} damage to one living creature." ),
                                        spell, total );
                    if ( killed > 0 ) {
                        spellPerishMessage( _status, killed );
                    }
                }
                else {
                    spellDamageMessage( _status,
                                        undead ? Translation::gettext( "The %{spell} does %{damage} damage to all undead creatures." )
                                               : Translation::gettext( "The %{spell} does %{damage} damage to all living creatures." ),
                                        spell, largest );
                    if ( killed > 0 ) {
                        std::string line = Translation::gettext( "The %{spell} does %{damage} damage, %{count} creatures perish." );
                        // The count goes in here because spellDamageMessage knows only the spell
                        // and the damage. The order of the replacements does not matter, as each
                        // looks for its own mark.
                        StringReplace( line, "%{count}", std::to_string( killed ) );
                        spellDamageMessage( _status, line, spell, total );
                    }
                    else {
                        spellDamageMessage( _status, Translation::gettext( "The %{spell} does %{damage} damage." ), spell, total );
                    }
                }
            }
            else {
                spellDamageMessage( _status, Translation::gettext( "The %{spell} does %{damage} damage." ), spell, total );
                if ( killed > 0 ) {
                    spellPerishMessage( _status, killed );
                }
            }
        }
    }

    // A single space is the blank text of the status line. It is written only when something else
    // is showing.
    if ( _status.GetMessage() != " " ) {
        _status.SetMessage( " ", false );
    }
    _focus.walkingUnit = nullptr;
}

// Plays one sheet over all targets at once: within one frame every target gets the same sprite,
// placed for its own unit. With wince set, the damaged units wince along with the sheet and all
// are stood up again at the end; without it the units' animations are not touched.
void Battle::BattleScreen::RedrawTargetsWithFrameAnimation( const TargetsInfo & targets, const int icn, const int m82, const bool wince )
{
    spellPointerCursor();
    _focus.actingUnit = nullptr;
    if ( wince ) {
        spellWinceTargets( targets );
    }
    spellPlaySound( m82 );
    Game::passAnimationDelay( Game::DELAY_BATTLE_SPELL_FRAME );

    const uint32_t frames = norvane::AGG::GetICNCount( icn );
    for ( uint32_t frame = 0; frame < frames; ) {
        if ( !spellLoopPass( Game::DELAY_BATTLE_SPELL_FRAME ) ) {
            continue;
        }
        RedrawPartialStart();
        const norvane::Sprite & sprite = norvane::AGG::GetICN( icn, frame );
        for ( const TargetInfo & target : targets ) {
            if ( target.unit == nullptr ) {
                continue;
            }
            const norvane::Point at = CalculateSpellPosition( *target.unit, icn, sprite );
            // The last argument mirrors the sprite, which is wanted for the shield alone, on units
            // that face the other way. The other sheets are drawn the same way round for both
            // sides.
            norvane::Blit( sprite, _battleSurface, at.x, at.y, icn == ICN::SHIELD && target.unit->isReflect() );
        }
        RedrawPartialFinish();
        if ( wince ) {
            spellAdvanceWinces( targets );
        }
        ++frame;
    }

    if ( wince ) {
        spellStandTargets( targets );
        _focus.actingUnit = nullptr;
    }
}

// Plays one sheet at a single place, the middle of the cell, while the damaged targets wince. An
// empty target list is fine, so a spell thrown at bare ground still shows. A cell outside the
// board skips everything, the sound included.
void Battle::BattleScreen::RedrawTargetsWithFrameAnimation( const int32_t cell, const TargetsInfo & targets, const int icn, const int m82,
                                                            const int repeats )
{
    norvane::Point centre;
    if ( !spellCellCentre( cell, centre ) ) {
        return;
    }
    spellPointerCursor();
    _focus.actingUnit = nullptr;
    spellWinceTargets( targets );
    spellPlaySound( m82 );
    Game::passAnimationDelay( Game::DELAY_BATTLE_SPELL_FRAME );

    const uint32_t frames = norvane::AGG::GetICNCount( icn );
    int repeatsLeft = repeats;
    for ( uint32_t frame = 0; frame < frames; ) {
        if ( !spellLoopPass( Game::DELAY_BATTLE_SPELL_FRAME ) ) {
            continue;
        }
        RedrawPartialStart();
        const norvane::Sprite & sprite = norvane::AGG::GetICN( icn, frame );
        // The sprite's own offsets are measured from the cell's middle, so they are added and not
        // replaced by centring. Frames of different sizes thus stay in register.
        norvane::Blit( sprite, _battleSurface, centre.x + sprite.x(), centre.y + sprite.y() );
        RedrawPartialFinish();
        spellAdvanceWinces( targets );
        ++frame;
        // The rewind has to come after the increment and before the loop's test, or the loop would
        // end on the first round. With 10 frames and repeats of 1, frame reaches 10, goes back to
        // 0 once, and 20 pictures are drawn. The sound is not started again.
        if ( frame == frames && repeatsLeft > 0 ) {
            --repeatsLeft;
            frame = 0;
        }
    }

    spellStandTargets( targets );
    _focus.actingUnit = nullptr;
}

// Draws a ray from the caster's hand to the target's middle, one sprite per point of the line. The
// step is the spacing of those points, so a larger step gives a quicker and thinner ray: the cold
// ray uses 18, the disrupting ray 24. The sound is played even when the ray itself cannot be
// drawn.
void Battle::BattleScreen::RedrawRaySpell( const Unit & unit, const int icn, const int m82, const uint32_t step )
{
    spellPointerCursor();
    spellPlaySound( m82 );

    // Without a commander's figure the ray has nowhere to start; what follows it still plays.
    const OpponentSprite * figure = spellCasterFigure();
    const uint32_t frames = norvane::AGG::GetICNCount( icn );
    // A sheet without frames is refused too, because frame 0 would then be asked for at each
    // point.
    if ( figure == nullptr || frames == 0 ) {
        return;
    }

    const std::vector<norvane::Point> points = norvane::GetEuclideanLine( figure->GetCastPosition(), unit.GetCenterPoint(), step );
    for ( size_t index = 0; index < points.size(); ) {
        if ( !spellLoopPass( Game::DELAY_BATTLE_RAY ) ) {
            continue;
        }
        // The scene is not redrawn, so the sprites stay behind as a trail.
        const norvane::Sprite & sprite = norvane::AGG::GetICN( icn, static_cast<uint32_t>( index * frames / points.size() ) );
        const norvane::Point & point = points[index];
        norvane::Blit( sprite, _battleSurface, point.x - sprite.width() / 2, point.y - sprite.height() / 2 );
        RedrawPartialFinish();
        ++index;
    }
}

// Two stages: the ray, then a cloud of ice over the target. The cloud gets no sound since the ray
// has already played the spell's.
void Battle::BattleScreen::RedrawActionColdRaySpell( Unit & unit )
{
    RedrawRaySpell( unit, ICN::COLDRAY, M82::COLDRAY, 18 );
    RedrawTroopWithFrameAnimation( unit, ICN::ICECLOUD, M82::UNKNOWN, SPELL_ANIM_NONE );
}

// After the ray, the target's sprite ripples in place. Each picture is made afresh from the
// unchanged source, so the distortion follows the phase and does not build up. The phase goes from
// 0 to 58 in twos, which makes 30 pictures.
void Battle::BattleScreen::RedrawActionDisruptingRaySpell( const Unit & unit )
{
    RedrawRaySpell( unit, ICN::DISRRAY, M82::DISRUPTR, 24 );

    // The acting unit is saved and put back at the end, unlike most effects here, which leave it
    // null.
    const Unit * previous = _focus.actingUnit;
    _focus.actingUnit = &unit;
    const norvane::Sprite source( spellUnitSprite( unit ) );
    norvane::Sprite rippled;
    for ( int32_t phase = 0; phase < 60; ) {
        if ( !spellLoopPass( Game::DELAY_BATTLE_RAY ) ) {
            continue;
        }
        // The ripple effect yields a bare image, so the source's offsets are handed over again;
        // without them the unit would jump from its place.
        rippled = norvane::Sprite( norvane::CreateRippleEffect( source, phase, 0.05, 20 ), source.x(), source.y() );
        _focus.actingUnitSprite = &rippled;
        Redraw();
        phase += 2;
    }
    // The focus holds the address of a local sprite. It must be cleared before the method returns,
    // or a later redraw would read a sprite that no longer exists.
    _focus.actingUnitSprite = nullptr;
    _focus.actingUnit = previous;
}

// The spell borrows the archer's missile for its flight. Without a caster's figure there is no
// start for the line, and the effect is left out altogether, its sound included.
void Battle::BattleScreen::RedrawActionArrowSpell( const Unit & unit )
{
    const OpponentSprite * figure = spellCasterFigure();
    if ( figure == nullptr ) {
        return;
    }
    const norvane::Point start = figure->GetCastPosition();
    const norvane::Point end = unit.GetCenterPoint();
    const double angle = norvane::GetAngle( start, end );
    spellPointerCursor();
    AGG::PlaySound( M82::MAGCAROW, false );
    RedrawMissileAnimation( start, end, angle, Monster::ARCHER );
}

void Battle::BattleScreen::RedrawActionLightningBoltSpell( const Unit & unit )
{
    _focus.actingUnit = nullptr;
    const norvane::Rect rect = unit.GetRectPosition();
    // The bolt strikes the middle of the unit's upper edge, not its centre.
    const norvane::Point top( rect.x + rect.width / 2, rect.y );
    const OpponentSprite * figure = spellCasterFigure();
    if ( figure == nullptr ) {
        // The target stands in for the missing start, so the sound and the sparks stay those of one bolt.
        spellLightning( { top, top }, _area, false );
        return;
    }
    RedrawLightningOnTargets( { figure->GetCastPosition(), top }, _area );
}

// Builds one path through the targets in the order of the list, starting at the caster's hand when
// there is a figure. Each bolt then runs from one target to the next. Records without a unit are
// left out, and the chain passes straight to the one after.
void Battle::BattleScreen::RedrawActionChainLightningSpell( const TargetsInfo & targets )
{
    _focus.actingUnit = nullptr;
    std::vector<norvane::Point> points;
    const OpponentSprite * figure = spellCasterFigure();
    if ( figure != nullptr ) {
        points.push_back( figure->GetCastPosition() );
    }
    for ( const TargetInfo & target : targets ) {
        if ( target.unit == nullptr ) {
            continue;
        }
        const norvane::Rect rect = target.unit->GetRectPosition();
        points.emplace_back( rect.x + rect.width / 2, rect.y );
    }
    if ( figure == nullptr ) {
        if ( !points.empty() ) {
            // The sparks skip the first point because it is normally the caster. Doubling the
            // first target fills that place, so the target still gets its sparks. With an empty
            // list nothing is played.
            points.insert( points.begin(), points.front() );
            spellLightning( points, _area, false );
        }
        return;
    }
    RedrawLightningOnTargets( points, _area );
}

void Battle::BattleScreen::RedrawLightningOnTargets( const std::vector<norvane::Point> & points, const norvane::Rect & clip )
{
    spellLightning( points, clip, true );
}

// How often a bolt is split, from its length in pixels: rounded to whole hundreds, then held
// between 3 and 5. A length of 120 gives 1 and is raised to 3, 349 gives 3, 350 gives 4, and
// anything from 450 up gives 5. The upper limit matters because each pass at least doubles the
// segments.
uint32_t Battle::BattleScreen::LightningPasses( const int32_t length )
{
    return static_cast<uint32_t>( std::clamp( ( std::max( length, 0 ) + 50 ) / 100, 3, 5 ) );
}

// Makes a jagged bolt by splitting: each pass replaces a segment with two halves whose shared
// point is pushed sideways, and sometimes adds a side branch. The push shrinks by half from pass
// to pass, so the first passes set the broad shape and the last ones the fine teeth. Both ends of
// the main line stay where they were given.
std::vector<Battle::BattleScreen::LightningSegment> Battle::BattleScreen::GenerateLightning( const norvane::Point & from, const norvane::Point & to )
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const auto length = static_cast<int32_t>( std::sqrt( dx * dx + dy * dy ) );
    const double angle = std::atan2( dy, dx );

    // Built along the x axis, then turned onto the line.
    std::vector<LightningSegment> segments{ { { 0, 0, 5 }, { length, 0, 3 } } };
    const uint32_t passes = LightningPasses( length );
    int32_t amplitude = length;
    std::vector<LightningSegment> next;
    for ( uint32_t pass = 0; pass < passes; ++pass ) {
        next.clear();
        // A segment yields two pieces, or three with a branch, so this room is enough for the
        // whole pass.
        next.reserve( segments.size() * 3 );
        for ( const LightningSegment & segment : segments ) {
            const LightningPoint & start = segment.first;
            const LightningPoint & end = segment.second;
            // The push is 1 to 10 percent of the amplitude. For a length of 400 the first pass
            // gives 4 to 40 pixels; by the fourth the amplitude is 50, where 1 percent rounds down
            // to 0. The lower limit of 1 keeps such a point off the straight line.
            int32_t offset = std::max( 1, amplitude * static_cast<int32_t>( Rand::Get( 1, 10 ) ) / 100 );
            const bool upwards = Rand::Get( 1, 2 ) == 1;
            if ( !upwards ) {
                offset = -offset;
            }
            const LightningPoint middle{ ( start.x + end.x ) / 2, ( start.y + end.y ) / 2 + offset, ( start.thickness + end.thickness ) / 2 };
            next.emplace_back( start, middle );
            next.emplace_back( middle, end );

            // About one split in four grows a branch. It carries on from the middle point in the
            // direction of the first half, at 0.7 of its length, and leans further to the side the
            // middle was pushed to. From (0, 0) to a middle of (50, 5) it ends at (85, 8) plus the
            // lean. Its end has thickness 1, and later passes split it like any other segment.
            if ( Rand::Get( 1, 4 ) == 1 ) {
                int32_t branchOffset = amplitude * static_cast<int32_t>( Rand::Get( 1, 10 ) ) / 100;
                if ( !upwards ) {
                    branchOffset = -branchOffset;
                }
                const LightningPoint branch{ middle.x + static_cast<int32_t>( ( middle.x - start.x ) * 0.7 ),
                                             middle.y + static_cast<int32_t>( ( middle.y - start.y ) * 0.7 ) + branchOffset, 1 };
                next.emplace_back( middle, branch );
            }
        }
        segments.swap( next );
        amplitude /= 2;
    }

    // Turns the finished shape by the line's angle and moves it to the start point. For a line
    // from (10, 20) to (10, 120) the angle is a quarter turn, so the end built at (100, 0) becomes
    // (0, 100) and lands on (10, 120).
    const double cosine = std::cos( angle );
    const double sine = std::sin( angle );
    const auto turn = [&]( LightningPoint & point ) {
        const double x = point.x;
        const double y = point.y;
        point.x = static_cast<int32_t>( cosine * x - sine * y ) + from.x;
        point.y = static_cast<int32_t>( sine * x + cosine * y ) + from.y;
    };
    for ( LightningSegment & segment : segments ) {
        turn( segment.first );
        turn( segment.second );
    }
    return segments;
}

// Draws the segments as bundles of thin lines in yellow. Clipping is left to DrawLine, so a bolt
// is revealed bit by bit simply by calling this with a larger window.
void Battle::BattleScreen::DrawLightning( norvane::Image & image, const std::vector<LightningSegment> & bolt, const norvane::Rect & clip )
{
    // A clip without area would mean the whole image to DrawLine; here it means nothing is revealed yet.
    if ( clip.width <= 0 || clip.height <= 0 ) {
        return;
    }
    const uint8_t colour = norvane::GetColorId( 255, 255, 0 );
    for ( const LightningSegment & segment : bolt ) {
        const norvane::Point start( segment.first.x, segment.first.y );
        const norvane::Point end( segment.second.x, segment.second.y );
        norvane::DrawLine( image, start, end, colour, clip );

        // Thick ends get parallel lines across the segment's run.
        const bool across = std::abs( end.y - start.y ) <= std::abs( end.x - start.x );
        const auto moved = [across]( const norvane::Point & point, const int32_t shift ) {
            return across ? norvane::Point( point.x, point.y + shift ) : norvane::Point( point.x + shift, point.y );
        };
        const auto shiftOf = []( const uint32_t k ) {
            // Turns the line's number into a shift that alternates round the centre: 1, 2, 3, 4
            // become 1, -1, 2, -2. The bundle thus grows evenly on both sides.
            const auto half = static_cast<int32_t>( ( k + 1 ) / 2 );
            return ( k % 2 ) == 1 ? half : -half;
        };
        const uint32_t endThickness = segment.second.thickness;
        const uint32_t startThickness = segment.first.thickness;
        uint32_t k = 1;
        for ( ; k < endThickness; ++k ) {
            norvane::DrawLine( image, moved( start, shiftOf( k ) ), moved( end, shiftOf( k ) ), colour, clip );
        }
        // The rest taper towards the thinner end.
        for ( ; k < startThickness; ++k ) {
            norvane::DrawLine( image, moved( start, shiftOf( k ) ), end, colour, clip );
        }
    }
}

// Shows the bolts one after another, each revealed along its path, then sparks on all struck
// points together. The first point is the origin and gets none. With withBolts false, the sound,
// the pause and the sparks remain, which serves casts without a figure. Points are relative to the
// clip's corner, which is added here.
void Battle::BattleScreen::spellLightning( const std::vector<norvane::Point> & points, const norvane::Rect & clip, const bool withBolts )
{
    if ( points.size() < 2 ) {
        return;
    }
    spellPointerCursor();
    // Two points are one origin and one target, so a chain with a single target sounds like a
    // plain bolt.
    AGG::PlaySound( points.size() == 2 ? M82::LIGHTBLT : M82::CHAINLTE, false );

    const int32_t clipRight = clip.x + clip.width;
    const int32_t clipBottom = clip.y + clip.height;
    for ( size_t index = 1; withBolts && index < points.size(); ++index ) {
        const norvane::Point from( points[index - 1].x + clip.x, points[index - 1].y + clip.y );
        const norvane::Point to( points[index].x + clip.x, points[index].y + clip.y );
        // The shape is generated once, before the reveal. Making it anew for each frame would have
        // the bolt change its form while it grows.
        const std::vector<LightningSegment> bolt = GenerateLightning( from, to );

        // The window that shows the bolt opens from its start towards its end.
        const bool alongX = std::abs( from.y - to.y ) < std::abs( from.x - to.x );
        const bool forwards = alongX ? to.x >= from.x : to.y >= from.y;
        // The start may lie outside the clip, so it is brought to the nearest edge. This keeps low
        // from passing high whatever the points are.
        const int32_t origin = std::clamp( alongX ? from.x : from.y, alongX ? clip.x : clip.y, alongX ? clipRight : clipBottom );
        // One edge is already at its limit and only the other moves. Going right from 100 in a
        // clip of 0 to 640, the window begins as 0 to 100 and its right edge grows. Going left
        // from 500 it begins as 500 to 640 and low falls to 400, 300, 200, 100 and 0.
        int32_t low = forwards ? ( alongX ? clip.x : clip.y ) : origin;
        int32_t high = forwards ? origin : ( alongX ? clipRight : clipBottom );
        const int32_t lowest = alongX ? clip.x : clip.y;
        const int32_t highest = alongX ? clipRight : clipBottom;

        bool whole = false;
        while ( !whole ) {
            if ( !spellLoopPass( Game::DELAY_BATTLE_RAY ) ) {
                continue;
            }
            if ( forwards ) {
                high = std::min( high + spellLightningRevealStep, highest );
            }
            else {
                low = std::max( low - spellLightningRevealStep, lowest );
            }
            // The window has to cover the whole clip, not merely reach the target, since branches
            // may go past it. Both edges are clamped to their limits, so the equality is met in
            // the end.
            whole = low == lowest && high == highest;
            const norvane::Rect window = alongX ? norvane::Rect( low, clip.y, high - low, clip.height ) : norvane::Rect( clip.x, low, clip.width, high - low );

            RedrawLightningFrame( bolt, window );
            RedrawPartialFinish();
        }
    }

    norvane::delayforMs( spellLightningPauseMs );

    const uint32_t frames = norvane::AGG::GetICNCount( ICN::SPARKS );
    Game::passAnimationDelay( Game::DELAY_BATTLE_RAY );
    for ( uint32_t frame = 0; frame < frames; ) {
        if ( !spellLoopPass( Game::DELAY_BATTLE_RAY ) ) {
            continue;
        }
        RedrawPartialStart();
        const norvane::Sprite & sprite = norvane::AGG::GetICN( ICN::SPARKS, frame );
        for ( size_t index = 1; index < points.size(); ++index ) {
            // The spark is centred across the struck point and hangs down from it, because the
            // points of the targets lie on the upper edge of the units.
            norvane::Blit( sprite, _battleSurface, clip.x + points[index].x - sprite.width() / 2, clip.y + points[index].y );
        }
        RedrawPartialFinish();
        ++frame;
    }
}

// Like the animation over a cell, but the sheet holds one half of the ring and the other half is
// its mirror image.
void Battle::BattleScreen::RedrawActionColdRingSpell( const int32_t cell, const TargetsInfo & targets )
{
    norvane::Point centre;
    if ( !spellCellCentre( cell, centre ) ) {
        return;
    }
    spellPointerCursor();
    _focus.actingUnit = nullptr;
    spellWinceTargets( targets );
    spellPlaySound( M82::FromSpell( Spell::COLD_RING ) );
    Game::passAnimationDelay( Game::DELAY_BATTLE_SPELL_FRAME );

    const uint32_t frames = norvane::AGG::GetICNCount( ICN::COLDRING );
    for ( uint32_t frame = 0; frame < frames; ) {
        if ( !spellLoopPass( Game::DELAY_BATTLE_SPELL_FRAME ) ) {
            continue;
        }
        RedrawPartialStart();
        const norvane::Sprite & sprite = norvane::AGG::GetICN( ICN::COLDRING, frame );
        norvane::Blit( sprite, _battleSurface, centre.x + sprite.x(), centre.y + sprite.y() );
        // Mirrors the half about the cell's middle. With the middle at 300, an offset of 5 and a
        // width of 40, the first half covers 305 to 345 and this one starts at 300 - 40 - 5 = 255
        // and ends at 295, the same distance away on the other side.
        norvane::Blit( sprite, _battleSurface, centre.x - sprite.width() - sprite.x(), centre.y + sprite.y(), true );
        RedrawPartialFinish();
        spellAdvanceWinces( targets );
        ++frame;
    }

    spellStandTargets( targets );
    _focus.actingUnit = nullptr;
}

// Blurs the whole picture and clears it again, then plays a sheet over the targets with their
// winces. The blurred image is made once and only mixed in with changing strength, which is much
// cheaper than blurring for each step.
void Battle::BattleScreen::RedrawActionHolyShoutSpell( const TargetsInfo & targets, const int strength )
{
    spellPointerCursor();
    norvane::Image still;
    // A copy is needed because the loop draws on the battle surface itself, and each step has to
    // start from the sharp picture.
    norvane::Copy( _battleSurface, still );
    const norvane::Image blurred = norvane::CreateBlurredImage( _battleSurface, strength );
    _focus.actingUnit = nullptr;
    AGG::PlaySound( M82::MASSCURS, false );

    // The whole effect is planned as 3 seconds adjusted to the battle speed and split into 20
    // steps; an unchanged 3000 gives 150 ms per step.
    const uint32_t stepMs = Game::ApplyBattleSpeed( 3000 ) / 20;
    int32_t alpha = 30;
    for ( int step = 0; step < 20; ) {
        if ( !spellLoopCustomPass( stepMs ) ) {
            continue;
        }
        // Two steps at full strength show nothing new: a pause before the blur fades.
        if ( step != 9 && step != 10 ) {
            // Alpha starts at 30 and rises by 25, so step 0 shows 30 and step 8 shows 230. Steps 9
            // and 10 leave the picture alone, step 11 shows 255, and from there it falls to 55 at
            // step 19.
            RedrawBlurFrame( still, blurred, static_cast<uint8_t>( std::clamp( alpha, 0, 255 ) ) );
            RedrawPartialFinish();
            alpha += step < 10 ? 25 : -25;
        }
        ++step;
    }

    RedrawTargetsWithFrameAnimation( targets, ICN::MAGIC08, M82::UNKNOWN, true );
}

// Sends a wave of distortion across the field from left to right, then plays a sheet over the
// targets with their winces. Each frame is made from the picture taken at the start, so the field
// behind the wave is whole again.
void Battle::BattleScreen::RedrawActionDeathWaveSpell( const TargetsInfo & targets, const int strength )
{
    _focus.actingUnit = nullptr;
    spellPointerCursor();
    const norvane::Sprite picture = norvane::Crop( _battleSurface, 0, 0, _area.width, spellDeathWaveHeight );
    const int32_t waveWidth = strength * 2 + 10;
    AGG::PlaySound( M82::MNRDEATH, false );

    // The loop runs past the right edge by the width of the wave, so the wave can leave the field
    // completely. With an area 640 wide and a strength of 10, x goes from 10 to 667 in steps of 3,
    // which makes 220 frames.
    for ( int32_t x = 10; x < _area.width + waveWidth; ) {
        if ( !spellLoopPass( Game::DELAY_BATTLE_RAY ) ) {
            continue;
        }
        RedrawDeathWaveFrame( picture, x, waveWidth, strength );
        RedrawPartialFinish();
        x += 3;
    }

    RedrawTargetsWithFrameAnimation( targets, ICN::REDDEATH, M82::UNKNOWN, true );
}

// Darkens the field in nine steps, then turns it red and shakes it until the sound ends. The scene
// is not redrawn in between; everything is made from the picture taken at the start.
void Battle::BattleScreen::RedrawActionArmageddonSpell()
{
    norvane::Sprite dark = norvane::Crop( _battleSurface, 0, 0, _area.width, spellArmageddonHeight );
    // Copied before the darkening begins, so the red picture comes from the field at its normal
    // brightness.
    norvane::Sprite red( dark );
    spellPointerCursor();
    _focus.actingUnit = nullptr;
    AGG::PlaySound( M82::ARMGEDN, false );
    // Made right after the sound is started, and before the nine frames, so the wait covers the
    // sound from its beginning.
    const SoundWait wait( M82::ARMGEDN );
    Game::passAnimationDelay( Game::DELAY_BATTLE_SPELL_FRAME );

    for ( int frame = 0; frame < 9; ) {
        if ( !spellLoopPass( Game::DELAY_BATTLE_SPELL_FRAME ) ) {
            continue;
        }
        // Each frame darkens the last one further.
        norvane::ApplyPalette( dark, spellArmageddonTransform );
        norvane::Blit( dark, _battleSurface, _area.x, _area.y );
        RedrawPartialFinish();
        ++frame;
    }

    norvane::ApplyPalette( red, PAL::GetPalette( PAL::PaletteType::RED ) );
    norvane::Copy( red, 0, 0, _battleSurface, 0, 0, red.width(), red.height() );

    while ( wait.soundPlaying() ) {
        if ( spellLoopPass( Game::DELAY_BATTLE_SPELL_FRAME ) ) {
            spellShakenBlit( red, _battleSurface );
            RedrawPartialFinish();
        }
    }
}

// The sharp picture is laid down first on every step. Blending onto the last result would pile up
// the blur, and it could never fade again.
void Battle::BattleScreen::RedrawBlurFrame( const norvane::Image & still, const norvane::Image & blurred, const uint8_t alpha )
{
    norvane::Copy( still, _battleSurface );
    norvane::AlphaBlit( blurred, _battleSurface, alpha );
}

void Battle::BattleScreen::RedrawDeathWaveFrame( const norvane::Image & picture, const int32_t x, const int32_t waveWidth, const int strength )
{
    norvane::Blit( norvane::CreateDeathWaveEffect( picture, x, waveWidth, strength ), _battleSurface, 0, 0 );
}

// Leaves the frame open: RedrawPartialStart is called here, and the caller must follow with
// RedrawPartialFinish.
void Battle::BattleScreen::RedrawStormFrame( const uint32_t step )
{
    RedrawPartialStart();
    const uint32_t frames = norvane::AGG::GetICNCount( ICN::STORM );
    // Guards the remainder below, which would divide by zero for an empty sheet.
    if ( frames == 0 ) {
        return;
    }
    // The tiles' frames run diagonally, so the storm seems to sweep across the field.
    for ( int32_t row = 0; row * spellStormCell < _area.height; ++row ) {
        for ( int32_t column = 0; column * spellStormCell < _area.width; ++column ) {
            // A tile is 3 frames ahead of its left neighbour and 1 ahead of the one above. At step
            // 0, column 2 of row 1 is at 3 * 2 + 1 = 7, taken round the length of the sheet.
            const uint32_t frame = ( step + static_cast<uint32_t>( 3 * column + row ) ) % frames;
            const norvane::Sprite & sprite = norvane::AGG::GetICN( ICN::STORM, frame );
            norvane::Blit( sprite, _battleSurface, column * spellStormCell + sprite.x(), row * spellStormCell + sprite.y() );
        }
    }
}

// The palette goes on after the bolt, so it acts on the scene and the bolt alike. As with the
// storm frame, the caller finishes the redraw.
void Battle::BattleScreen::RedrawLightningFrame( const std::vector<LightningSegment> & bolt, const norvane::Rect & window )
{
    RedrawPartialStart();
    DrawLightning( _battleSurface, bolt, window );
    norvane::ApplyPalette( _battleSurface, spellLightningTransform );
}

// The storm covers the field whoever is hit, for 60 frames whatever the length of its sheet, since
// the frame number wraps round. The targets serve only for the winces.
void Battle::BattleScreen::RedrawActionElementalStormSpell( const TargetsInfo & targets )
{
    spellPointerCursor();
    _focus.actingUnit = nullptr;
    spellWinceTargets( targets );
    spellPlaySound( M82::FromSpell( Spell::ELEMENTAL_STORM ) );
    Game::passAnimationDelay( Game::DELAY_BATTLE_SPELL_FRAME );

    for ( uint32_t step = 0; step < 60; ) {
        if ( !spellLoopPass( Game::DELAY_BATTLE_SPELL_FRAME ) ) {
            continue;
        }
        RedrawStormFrame( step );
        RedrawPartialFinish();
        spellAdvanceWinces( targets );
        ++step;
    }

    spellStandTargets( targets );
    _focus.actingUnit = nullptr;
}

// Fades the unit's sprite into a gray copy while the sound plays. Redraw shows the mixed sprite
// through the focus, which points at a local, so both focus fields are cleared before the return.
void Battle::BattleScreen::RedrawActionStoneSpell( const Unit & unit )
{
    const norvane::Sprite source( spellUnitSprite( unit ) );
    norvane::Sprite gray( source );
    norvane::ApplyPalette( gray, PAL::GetPalette( PAL::PaletteType::GRAY ) );
    norvane::Sprite shown( source );

    spellPointerCursor();
    _focus.actingUnit = &unit;
    _focus.actingUnitSprite = &shown;
    AGG::PlaySound( M82::PARALIZE, false );
    const SoundWait wait( M82::PARALIZE );

    // A fixed pace: the turning to stone is not hurried by the battle speed.
    for ( uint32_t alpha = 0; alpha < 250 && wait.soundPlaying(); ) {
        if ( !spellLoopCustomPass( 15 ) ) {
            continue;
        }
        // Starting from the source again keeps the mix equal to alpha. Blending onto the previous
        // mix would turn the unit gray far sooner.
        shown = source;
        norvane::AlphaBlit( gray, shown, static_cast<uint8_t>( alpha ) );
        Redraw();
        alpha += 10;
    }
    while ( wait.soundPlaying() ) {
        spellLoopCustomPass( 15 );
    }

    _focus.actingUnit = nullptr;
    _focus.actingUnitSprite = nullptr;
}

// Lets the unit glow red and fade back while the sound plays. The pictures shown are mixes of the
// unit's present look and a red copy, handed to Redraw through the focus as in the stone effect.
void Battle::BattleScreen::RedrawActionBloodLustSpell( const Unit & unit )
{
    const norvane::Sprite & frame = spellUnitSprite( unit );
    norvane::Sprite source( frame );
    std::vector<uint8_t> red = PAL::GetPalette( PAL::PaletteType::RED );
    bool recoloured = false;
    if ( unit.isModes( SPELL_PETRIFIED ) ) {
        // A petrified unit is shown in gray, so the effect has to start and end with gray.
        // Starting from the raw frame would bring its normal colours back for the length of the
        // spell.
        norvane::ApplyPalette( source, PAL::GetPalette( PAL::PaletteType::GRAY ) );
        recoloured = true;
    }
    else if ( unit.isModes( MODE_IS_MIRROR_IMAGE ) ) {
        norvane::ApplyPalette( source, PAL::GetPalette( PAL::PaletteType::MIRROR_IMAGE ) );
        recoloured = true;
    }
    if ( recoloured ) {
        red = PAL::CombinePalettes( PAL::GetPalette( PAL::PaletteType::GRAY ), red );
    }
    // Made from the raw frame and not from source, which is why any recolouring has to be part of
    // the combined palette.
    norvane::Sprite redSprite( frame );
    norvane::ApplyPalette( redSprite, red );
    norvane::Sprite shown( frame );

    spellPointerCursor();
    _focus.actingUnit = &unit;
    _focus.actingUnitSprite = &shown;
    AGG::PlaySound( M82::BLOODLUS, false );
    const SoundWait wait( M82::BLOODLUS );

    uint32_t alpha = 0;
    for ( int step = 0; step < 20 && wait.soundPlaying(); ) {
        if ( !spellLoopCustomPass( 90 ) ) {
            continue;
        }
        shown = source;
        norvane::AlphaBlit( redSprite, shown, static_cast<uint8_t>( alpha ) );
        Redraw();
        // Steps 0 to 9 show 0 to 180, step 10 shows the peak of 200, and step 19 is back at 20.
        // Ten rises and ten falls of equal size bring the unsigned value to exactly 0, never below
        // it; changing one of these numbers alone would break that.
        alpha = step < 10 ? alpha + 20 : alpha - 20;
        ++step;
    }
    while ( wait.soundPlaying() ) {
        spellLoopCustomPass( 90 );
    }

    _focus.actingUnit = nullptr;
    _focus.actingUnitSprite = nullptr;
}

// For a unit that is not valid, its present animation is first played to the end, so that the
// effect does not cut into it. The sound starts after that and is passed as UNKNOWN to the next
// call, which would otherwise have a second one to play.
void Battle::BattleScreen::RedrawActionResurrectSpell( Unit & unit, const Spell & spell )
{
    if ( !unit.isValid() ) {
        Game::passAnimationDelay( Game::DELAY_BATTLE_SPELL_FRAME );
        while ( !unit.isFinishAnimFrame() ) {
            if ( spellLoopPass( Game::DELAY_BATTLE_SPELL_FRAME ) ) {
                unit.IncreaseAnimFrame( false );
                Redraw();
            }
        }
    }
    spellPlaySound( M82::FromSpell( spell.GetID() ) );
    // Without hit points the unit is shown rising along with the sheet; a unit that still has some
    // just gets the sheet over it.
    RedrawTroopWithFrameAnimation( unit, ICN::YINYANG, M82::UNKNOWN, unit.GetHitPoints() == 0 ? SPELL_ANIM_RESURRECT : SPELL_ANIM_NONE );
}

// Fades the unit out at the old cell, moves it, and fades it in at the new one. The move stands
// between the two fades and the sounds, so the board position changes here and not in the caller's
// drawing code.
void Battle::BattleScreen::RedrawActionTeleportSpell( Unit & unit, const int32_t cell )
{
    spellPointerCursor();
    uint32_t alpha = std::min<uint32_t>( unit.GetCustomAlpha(), 255 );
    AGG::PlaySound( M82::TELPTOUT, false );
    const SoundWait leaving( M82::TELPTOUT );
    Game::passAnimationDelay( Game::DELAY_BATTLE_SPELL_FRAME );

    // The sound sets the length of this stage. Starting from 255, alpha reaches 0 after 17 steps
    // of 15; after that the loop goes on handling input without drawing.
    while ( leaving.soundPlaying() ) {
        if ( spellLoopPass( Game::DELAY_BATTLE_SPELL_FRAME ) && alpha > 0 ) {
            // Never below 0, whatever alpha the unit started from.
            alpha = alpha > 15 ? alpha - 15 : 0;
            unit.SetCustomAlpha( alpha );
            Redraw();
        }
    }

    Redraw();
    unit.SetPosition( cell );
    AGG::PlaySound( M82::TELPTIN, false );
    const SoundWait arriving( M82::TELPTIN );

    alpha = 0;
    while ( alpha < 255 && arriving.soundPlaying() ) {
        if ( spellLoopPass( Game::DELAY_BATTLE_SPELL_FRAME ) ) {
            alpha = std::min<uint32_t>( alpha + 15, 255 );
            unit.SetCustomAlpha( alpha );
            Redraw();
        }
    }
    // The fade in stops early if the sound does. Setting the full value here means the unit is not
    // left half transparent.
    unit.SetCustomAlpha( 255 );
    while ( arriving.soundPlaying() ) {
        spellLoopPass( Game::DELAY_BATTLE_SPELL_FRAME );
    }
}

// Fades the new unit in at a fixed number of frames, without waiting for the sound. Alpha goes 20,
// 40 and so on to 220 in 11 steps, and the full value is set afterwards; the bound of 219 keeps
// the steps from passing 255.
void Battle::BattleScreen::RedrawActionSummonElementalSpell( Unit & unit )
{
    spellPointerCursor();
    AGG::PlaySound( M82::SUMNELM, false );
    Game::passAnimationDelay( Game::DELAY_BATTLE_SPELL_FRAME );

    uint32_t alpha = 0;
    while ( alpha <= 219 ) {
        if ( spellLoopPass( Game::DELAY_BATTLE_SPELL_FRAME ) ) {
            alpha += 20;
            unit.SetCustomAlpha( alpha );
            Redraw();
        }
    }
    unit.SetCustomAlpha( 255 );
}

// Slides a copy of the unit in the colours of a mirror image from its cell to the position of the
// new one. Only the picture moves: the unit is constant here and is not changed.
void Battle::BattleScreen::RedrawActionMirrorImageSpell( const Unit & unit, const Position & position )
{
    norvane::Sprite image( spellUnitSprite( unit ) );
    norvane::ApplyPalette( image, PAL::GetPalette( PAL::PaletteType::MIRROR_IMAGE ) );

    const norvane::Rect fromRect = unit.GetRectPosition();
    const norvane::Rect toRect = position.GetRect();
    const norvane::Point from( fromRect.x, fromRect.y );
    const std::vector<norvane::Point> points = norvane::GetLinePoints( from, { toRect.x, toRect.y }, 5 );

    spellPointerCursor();
    AGG::PlaySound( M82::MIRRORIM, false );
    Game::passAnimationDelay( Game::DELAY_BATTLE_SPELL_FRAME );

    for ( size_t index = 0; index < points.size(); ) {
        if ( !spellLoopPass( Game::DELAY_BATTLE_SPELL_FRAME ) ) {
            continue;
        }
        const norvane::Point drawn = GetTroopPosition( unit, image );
        RedrawPartialStart();
        // The points follow the corner of the unit's rectangle, while the sprite is drawn at some
        // distance from it. Taking from away and adding the point keeps that distance: with a
        // corner at (100, 200), a sprite at (90, 150) and a point at (300, 200), the copy lands at
        // (290, 150).
        norvane::Blit( image, _battleSurface, drawn.x - from.x + points[index].x, drawn.y - from.y + points[index].y, unit.isReflect() );
        RedrawPartialFinish();
        ++index;
    }

    _status.SetMessage( Translation::gettext( "The mirror image is created." ), true );
}

// Fades all given images together, so several that vanish at once take no longer than one. Null
// entries are passed over, and an empty list shows neither a fade nor a message.
void Battle::BattleScreen::RedrawActionRemoveMirrorImage( const std::vector<Unit *> & images )
{
    if ( images.empty() ) {
        return;
    }
    for ( uint32_t level = 10; level > 0; ) {
        if ( !spellLoopPass( Game::DELAY_BATTLE_UNIT_FRAME ) ) {
            continue;
        }
        for ( Unit * image : images ) {
            if ( image != nullptr ) {
                // Goes from 250 at level 10 down to 25 at level 1. The images are still faintly
                // visible in the last frame and are not removed here.
                image->SetCustomAlpha( 25 * level );
            }
        }
        Redraw();
        --level;
    }
    _status.SetMessage( Translation::gettext( "The mirror image is destroyed!" ), true );
}

// Shakes the picture of the field for 18 frames, then shows clouds of dust on the struck parts of
// the town, all at the same time. With no targets the shaking, the second sound and the empty
// frames still run.
void Battle::BattleScreen::RedrawActionEarthQuakeSpell( const std::vector<int> & targets )
{
    spellPointerCursor();
    const norvane::Sprite picture = norvane::Crop( _battleSurface, 0, 0, _area.width, spellEarthquakeHeight );
    _focus.actingUnit = nullptr;
    AGG::PlaySound( M82::ERTHQUAK, false );
    Game::passAnimationDelay( Game::DELAY_BATTLE_SPELL_FRAME );

    for ( int frame = 0; frame < 18; ) {
        if ( !spellLoopPass( Game::DELAY_BATTLE_SPELL_FRAME ) ) {
            continue;
        }
        // Each shift is taken from the picture saved at the start, so the field jumps about its
        // true place and does not drift away.
        spellShakenBlit( picture, _battleSurface );
        RedrawPartialFinish();
        ++frame;
    }

    AGG::PlaySound( M82::CATSND02, false );
    Game::passAnimationDelay( Game::DELAY_BATTLE_SPELL_FRAME );
    const uint32_t frames = norvane::AGG::GetICNCount( ICN::LICHCLOD );
    for ( uint32_t frame = 0; frame < frames; ) {
        if ( !spellLoopPass( Game::DELAY_BATTLE_SPELL_FRAME ) ) {
            continue;
        }
        RedrawPartialStart();
        const norvane::Sprite & sprite = norvane::AGG::GetICN( ICN::LICHCLOD, frame );
        for ( const int target : targets ) {
            const norvane::Point impact = Catapult::GetTargetPosition( target, true );
            norvane::Blit( sprite, _battleSurface, impact.x + sprite.x(), impact.y + sprite.y() );
        }
        RedrawPartialFinish();
        ++frame;
    }
}
