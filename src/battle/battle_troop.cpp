/*
 * Keeps the state of one stack in step with the board, the running battle and its spell effects.
 * The statistics start from the creature's own values, add the figures of the battle's force when
 * there is one, and then apply the effects found in the mode word. A spell effect lives in two
 * places, a mode bit that the statistics read and a timed entry in _affected, and NewTurn ends
 * both together. Each change of cells runs unlinkCells, then the new position, then linkCells.
 * PostKilledAction does the tidying after a death and must run while the mirror link and the
 * position are still set.
 */
#include "battle_troop.h"

#include <algorithm>
#include <cstdio>

#include "agg_image.h"
#include "battle_arena.h"
#include "battle_army.h"
#include "battle_board.h"
#include "battle_grave.h"
#include "castle.h"
#include "color.h"
#include "game_static.h"
#include "heroes_base.h"
#include "logging.h"
#include "monster.h"
#include "rand.h"
#include "speed.h"
#include "spell.h"

namespace {
    // What a dead unit keeps of its mode word: the moved flag, the kind flags and the mirror links.
    constexpr uint32_t corpseModes = 0x0001f0f2;
    // A kind never changes, not even when a mirror owner dies.
    constexpr uint32_t kindModes = Battle::MODE_TOWER | Battle::MODE_SUMMONED_ELEMENTAL | Battle::MODE_IS_MIRROR_IMAGE;

    // The speed grade under Haste or Slow; a grade never goes below standing.
    int spellSpeed( const int speed, const uint32_t modes )
    {
        int result = speed;
        // Haste is looked at first, so it decides if both bits are ever set.
        if ( ( modes & Battle::SPELL_HASTE ) != 0 ) {
            result = Speed::GetHasteSpeedFromSpell( speed );
        }
        else if ( ( modes & Battle::SPELL_SLOW ) != 0 ) {
            result = Speed::GetSlowSpeedFromSpell( speed );
        }
        return std::max( result, 0 );
    }

    // A defence lowered by an amount never falls below 1.
    int64_t lowered( const int64_t defense, const int64_t amount )
    {
        // A defence of 5 lowered by 3 gives 2; lowered by 5 or more it gives 1, since only a
        // strictly greater defence is subtracted from.
        return defense > amount ? defense - amount : 1;
    }
} // namespace

Battle::ModesAffected::ModesAffected()
{
    _entries.reserve( 3 );
}

void Battle::ModesAffected::AddMode( const uint32_t mode, const uint32_t duration )
{
    // Entries match on a shared bit, not on equality, and a matched entry keeps its own mode: only
    // the rounds are replaced, never added up.
    const auto it = std::find_if( _entries.begin(), _entries.end(), [mode]( const ModeDuration & entry ) { return entry.isMode( mode ); } );
    if ( it != _entries.end() ) {
        it->duration = duration;
        return;
    }
    _entries.emplace_back( mode, duration );
}

uint32_t Battle::ModesAffected::GetMode( const uint32_t mask ) const
{
    const auto it = std::find_if( _entries.begin(), _entries.end(), [mask]( const ModeDuration & entry ) { return entry.isMode( mask ); } );
    return it != _entries.end() ? it->duration : 0;
}

void Battle::ModesAffected::RemoveMode( const uint32_t mask )
{
    const auto it = std::find_if( _entries.begin(), _entries.end(), [mask]( const ModeDuration & entry ) { return entry.isMode( mask ); } );
    if ( it == _entries.end() ) {
        return;
    }
    // The order of the rest does not matter to any rule, so the last entry fills the gap.
    *it = _entries.back();
    // When the entry found is itself the last one, it has just been copied onto itself, and this
    // still removes the right one.
    _entries.pop_back();
}

void Battle::ModesAffected::DecreaseDuration()
{
    for ( ModeDuration & entry : _entries ) {
        entry.DecreaseDuration();
    }
}

uint32_t Battle::ModesAffected::FindZeroDuration() const
{
    const auto it = std::find_if( _entries.begin(), _entries.end(), []( const ModeDuration & entry ) { return entry.isZeroDuration(); } );
    // No entry is reported as 0, which is what ends the loop in NewTurn, so an entry must carry at
    // least one bit.
    return it != _entries.end() ? it->mode : 0;
}

Battle::Unit::Unit( const Troop & troop, const int32_t index, const bool reflect, Rand::DeterministicRandomGenerator & randomGenerator,
                    const uint32_t uid )
    : ArmyTroop( nullptr, troop ), _animation( troop.GetID() ), _uid( uid ), _hitPoints( troop.GetHitPoints() ),
      _initialCount( troop.GetCount() ), _shots( troop.GetShots() ), _isReflect( reflect ), _idleDelay( _animation.getIdleDelay() ),
      _randomGenerator( randomGenerator )
{
    // Without a valid index the unit stays off the board with an empty position, and both its cell
    // indexes read -1.
    if ( !Board::isValidIndex( index ) ) {
        return;
    }
    // A two-cell creature is built from the cell of its tail: its head goes ahead.
    int32_t head = index;
    if ( isWide() ) {
        // For index 40 the head goes to 41, or to 39 when reflected, and the tail stays on 40.
        head = reflect ? index - 1 : index + 1;
    }
    SetPosition( head );
}

Battle::Unit::~Unit()
{
    // Summoned and mirrored creatures never go back to any army.
    if ( Modes( MODE_SUMMONED_ELEMENTAL | MODE_IS_MIRROR_IMAGE ) ) {
        SetCount( 0 );
    }
    // No cell may keep pointing at a unit that is gone: the board's reset would follow it.
    unlinkCells();
}

uint32_t Battle::Unit::GetHitPointsLeft() const
{
    const uint32_t count = GetCount();
    if ( count == 0 ) {
        return 0;
    }

    const uint64_t creatureHitPoints = Monster::GetHitPoints();
    // Every creature but the top one counts as unhurt. With 3 creatures of 10 hit points and 24
    // left, 20 lie below the top, so the top one has 4. The product is 64-bit because a large
    // count would overflow 32 bits.
    const uint64_t belowTop = creatureHitPoints * ( count - 1 );
    if ( _hitPoints <= belowTop ) {
        return 0;
    }
    // The cap matters when the stack holds more points than its count can account for; the top
    // creature then shows as unhurt.
    return static_cast<uint32_t>( std::min( _hitPoints - belowTop, creatureHitPoints ) );
}

uint64_t Battle::Unit::GetMissingHitPoints() const
{
    const uint64_t initial = static_cast<uint64_t>( _initialCount ) * Monster::GetHitPoints();
    // Both values are unsigned, so the comparison keeps a stack above its initial strength from
    // wrapping to a huge number.
    return initial > _hitPoints ? initial - _hitPoints : 0;
}

bool Battle::Unit::isHaveDamage() const
{
    return _hitPoints < static_cast<uint64_t>( _initialCount ) * Monster::GetHitPoints();
}

const Battle::Force::Figures * Battle::Unit::forceFigures() const
{
    const Arena * arena = GetArena();
    return arena != nullptr ? arena->GetFiguresOf( GetArmy() ) : nullptr;
}

int Battle::Unit::GetAttack() const
{
    const Force::Figures * figures = forceFigures();
    // The force's figure replaces the army's own sum rather than adding to it: ArmyTroop is asked
    // only when no force of a running battle was built from this army.
    int attack = figures != nullptr ? Monster::GetAttack() + figures->attack : ArmyTroop::GetAttack();
    if ( Modes( SPELL_BLOOD_LUST ) ) {
        attack += static_cast<int>( Spell( Spell::BLOOD_LUST ).ExtraValue() );
    }
    return attack;
}

int Battle::Unit::GetDefense() const
{
    const Force::Figures * figures = forceFigures();
    int64_t defense = figures != nullptr ? Monster::GetDefense() + figures->defense : ArmyTroop::GetDefense();

    // The two skins do not add up; Stoneskin wins if both bits are set.
    if ( Modes( SPELL_STONESKIN ) ) {
        defense += Spell( Spell::STONESKIN ).ExtraValue();
    }
    else if ( Modes( SPELL_STEELSKIN ) ) {
        defense += Spell( Spell::STEELSKIN ).ExtraValue();
    }

    if ( _disruptingRaysNum > 0 ) {
        // Rays pile up, each taking the same amount. They come off after the skin bonus and before
        // the moat, and each of the two reductions stops at 1 by itself.
        defense = lowered( defense, static_cast<int64_t>( _disruptingRaysNum ) * Spell( Spell::DISRUPTING_RAY ).ExtraValue() );
    }

    // Only a siege has a castle, and only a built moat lowers the defence of a unit in it.
    const Castle * castle = Arena::GetCastle();
    if ( castle != nullptr && castle->isBuild( BUILD_MOAT ) ) {
        const int32_t head = GetHeadIndex();
        const int32_t tail = GetTailIndex();
        // One half of a two-cell creature in the moat is enough, and both halves there still lower
        // the defence only once.
        if ( ( head >= 0 && Board::isMoatIndex( head, *this ) ) || ( tail >= 0 && Board::isMoatIndex( tail, *this ) ) ) {
            defense = lowered( defense, GameStatic::GetBattleMoatReduceDefense() );
        }
    }

    return static_cast<int>( defense );
}

int Battle::Unit::GetMorale() const
{
    const Force::Figures * figures = forceFigures();
    int morale = figures == nullptr ? ArmyTroop::GetMorale() : ( isAffectedByMorale() ? figures->morale : 0 );

    const Arena * arena = GetArena();
    // The Bone Dragon penalty can take morale from -2 to -3 but no lower. Units that morale does
    // not touch leave here too, so the penalty never reaches them.
    if ( arena == nullptr || !isAffectedByMorale() || morale < -2 ) {
        return morale;
    }
    if ( arena->getEnemyForce( GetArmyColor() ).HasMonster( Monster( Monster::BONE_DRAGON ) ) ) {
        --morale;
    }
    return morale;
}

int Battle::Unit::GetLuck() const
{
    const Force::Figures * figures = forceFigures();
    return figures != nullptr ? figures->luck : ArmyTroop::GetLuck();
}

uint32_t Battle::Unit::GetSpeed( const bool skipStandingCheck, const bool skipMovedCheck ) const
{
    if ( !skipStandingCheck ) {
        // Skipping the moved check still leaves the disabling effects in force; only
        // skipStandingCheck passes over those and a count of 0.
        const uint32_t stopping = skipMovedCheck ? MASK_DISABLED : ( MASK_DISABLED | MODE_MOVED );
        if ( GetCount() == 0 || Modes( stopping ) ) {
            return 0;
        }
    }
    return static_cast<uint32_t>( spellSpeed( static_cast<int>( Monster::GetSpeed() ), GetModes() ) );
}

uint32_t Battle::Unit::GetMoveRange() const
{
    // A flyer reaches any cell of the board.
    if ( isFlying() ) {
        // This comes before the count and mode tests in GetSpeed, so 99 does not mean that the
        // unit may still act.
        return 99;
    }
    return GetSpeed( false, false );
}

bool Battle::Unit::isFlying() const
{
    // Slow grounds a flyer, which then moves by its reduced speed.
    return Monster::isFlying() && !Modes( SPELL_SLOW );
}

int Battle::Unit::GetColor() const
{
    return ArmyTroop::GetColor();
}

int Battle::Unit::GetArmyColor() const
{
    // Names the base class on purpose: GetColor is virtual and a tower answers it with the town's
    // colour, while this one stays with the army.
    return ArmyTroop::GetColor();
}

int Battle::Unit::GetCurrentColor() const
{
    // Berserk is tested before hypnosis, here and in GetCurrentControl, so a unit under both
    // belongs to nobody.
    if ( Modes( SPELL_BERSERKER ) ) {
        return -1;
    }
    if ( Modes( SPELL_HYPNOTIZE ) ) {
        const Arena * arena = GetArena();
        if ( arena != nullptr ) {
            return arena->GetOppositeColor( GetArmyColor() );
        }
    }
    return GetArmyColor();
}

int Battle::Unit::GetCurrentOrArmyColor() const
{
    const int color = GetCurrentColor();
    // A berserk unit has colour -1, which no force answers to, so its army's colour stands in; a
    // hypnotized unit keeps the opposite colour.
    return color >= 0 ? color : GetArmyColor();
}

int Battle::Unit::GetControl() const
{
    const Army * army = GetArmy();
    return army != nullptr ? army->GetControl() : CONTROL_AI;
}

int Battle::Unit::GetCurrentControl() const
{
    if ( Modes( SPELL_BERSERKER ) ) {
        return CONTROL_AI;
    }
    if ( Modes( SPELL_HYPNOTIZE ) ) {
        const Arena * arena = GetArena();
        if ( arena != nullptr ) {
            return arena->getForce( arena->GetOppositeColor( GetArmyColor() ) ).GetControl();
        }
    }
    return GetControl();
}

const HeroBase * Battle::Unit::GetCommander() const
{
    const Army * army = GetArmy();
    return army != nullptr ? army->GetCommander() : nullptr;
}

const HeroBase * Battle::Unit::GetCurrentOrArmyCommander() const
{
    const Arena * arena = GetArena();
    // In a battle a hypnotized unit therefore gets the other side's commander, and a berserk one
    // its own.
    return arena != nullptr ? arena->getCommander( GetCurrentOrArmyColor() ) : GetCommander();
}

int32_t Battle::Unit::GetHeadIndex() const
{
    return _position.GetHead() != nullptr ? _position.GetHead()->GetIndex() : -1;
}

int32_t Battle::Unit::GetTailIndex() const
{
    return _position.GetTail() != nullptr ? _position.GetTail()->GetIndex() : -1;
}

void Battle::Unit::SetPosition( const int32_t index )
{
    // The old cells must be released before the position is overwritten, because unlinkCells finds
    // them through _position.
    unlinkCells();
    _position.Set( index, isWide(), _isReflect );
    linkCells();
}

void Battle::Unit::SetPosition( const Position & position )
{
    unlinkCells();
    _position = position;
    linkCells();

    // Facing can be read from the cells only when there are two of them; otherwise the unit keeps
    // the facing it had.
    if ( isWide() && _position.GetHead() != nullptr && _position.GetTail() != nullptr ) {
        _isReflect = _position.isReflect();
    }
}

void Battle::Unit::SetReflection( const bool reflect )
{
    if ( reflect != _isReflect ) {
        // Turning exchanges head and tail over the same cells, so the cells' links to the unit
        // need no update.
        _position.Swap();
    }
    _isReflect = reflect;
}

bool Battle::Unit::UpdateDirection()
{
    const Arena * arena = GetArena();
    if ( arena != nullptr ) {
        // The first army faces right and the other one left, which is what a set reflection means.
        SetReflection( GetArmyColor() != arena->GetArmyColor1() );
    }
    return _isReflect;
}

bool Battle::Unit::UpdateDirection( const norvane::Rect & area )
{
    const int32_t ownX = GetRectPosition().x;
    // An area straight above or below gives no side to turn to, so the facing stays.
    if ( area.x == ownX ) {
        return false;
    }

    const bool faceLeft = area.x < ownX;
    if ( faceLeft == _isReflect ) {
        return false;
    }
    SetReflection( faceLeft );
    return true;
}

bool Battle::Unit::OutOfWalls() const
{
    // A two-cell creature counts as outside as soon as either half is.
    return Board::isOutOfWallsIndex( GetHeadIndex() ) || ( isWide() && Board::isOutOfWallsIndex( GetTailIndex() ) );
}

void Battle::Unit::NewTurn()
{
    // Regeneration heals every creature left; the dead stay dead.
    if ( isRegenerating() ) {
        // Rebuilt from the living count, so only the wound of the top creature closes: 3 creatures
        // of 10 hit points with 24 left go back to 30.
        _hitPoints = static_cast<uint64_t>( GetCount() ) * Monster::GetHitPoints();
    }

    ResetModes( MASK_ROUND_FLAGS );

    // Counting down comes before the search, so an effect given 1 round ends at the next call and
    // one given 2 rounds at the call after. Each pass of the loop drops one entry, and several
    // effects may end together.
    _affected.DecreaseDuration();
    for ( uint32_t mode = _affected.FindZeroDuration(); mode != 0; mode = _affected.FindZeroDuration() ) {
        _affected.RemoveMode( mode );
        ResetModes( mode );
    }
}

void Battle::Unit::PostKilledAction()
{
    if ( Modes( MODE_HAS_MIRROR_IMAGE ) ) {
        // The image vanishes with the unit it copies.
        _modes &= kindModes;
        // The image loses its points and count here and its link back, so neither unit still
        // points at the other when the owner is gone.
        if ( _mirror != nullptr ) {
            _mirror->_hitPoints = 0;
            _mirror->SetCount( 0 );
            _mirror->_mirror = nullptr;
        }
        _mirror = nullptr;
    }
    else if ( Modes( MODE_IS_MIRROR_IMAGE ) && _mirror != nullptr ) {
        // When the image dies first, its owner loses the flag, so the owner's own death later
        // skips the branch above.
        _mirror->ResetModes( MODE_HAS_MIRROR_IMAGE );
        _mirror = nullptr;
    }

    // Spell bits go but the kind flags stay, and the graveyard test below depends on them. Timed
    // entries are left in _affected, where they do nothing without their bits.
    _modes &= corpseModes;
    SetModes( MODE_MOVED );

    // Summoned creatures and images leave no corpse, so nothing can raise them.
    Graveyard * graveyard = Arena::GetGraveyard();
    if ( graveyard != nullptr && !Modes( MODE_SUMMONED_ELEMENTAL | MODE_IS_MIRROR_IMAGE ) ) {
        graveyard->AddTroop( *this );
    }

    // Only the cells forget the unit; _position is kept, so a corpse can still tell where it fell.
    // This follows the graveyard step, which receives the unit while its cells still name it.
    unlinkCells();
}

std::string Battle::Unit::GetShotString() const
{
    const uint32_t tableShots = Monster::GetShots();
    // A full quiver of 12 reads "12"; with 7 left it reads "12 (7)".
    if ( _shots == tableShots ) {
        return std::to_string( tableShots );
    }
    return std::to_string( tableShots ) + " (" + std::to_string( _shots ) + ")";
}

std::string Battle::Unit::GetSpeedString() const
{
    // Goes around GetSpeed, which gives 0 for a unit that has moved or is disabled; the text shows
    // the speed with only Haste or Slow applied.
    const int speed = spellSpeed( static_cast<int>( Monster::GetSpeed() ), GetModes() );
    return std::string( Speed::String( speed ) ) + " (" + std::to_string( speed ) + ")";
}

std::string Battle::Unit::String( const bool more ) const
{
    std::string text = "Unit: [ " + std::to_string( GetCount() ) + " " + GetName() + ", " + Color::String( GetColor() ) +
                       ", pos: " + std::to_string( GetHeadIndex() ) + ", " + std::to_string( GetTailIndex() );
    if ( _isReflect ) {
        text += ", reflect";
    }

    if ( more ) {
        char hex[32];
        std::snprintf( hex, sizeof( hex ), "0x%x", GetModes() );
        text += ", mode(" + std::string( hex ) + ")";
        std::snprintf( hex, sizeof( hex ), "0x%08x", _uid );
        text += ", uid(" + std::string( hex ) + ")";

        // Unlike the text of GetSpeedString, this is 0 for a unit that is dead, disabled or has
        // moved.
        const uint32_t speed = GetSpeed( false, false );
        text += ", speed(" + std::string( Speed::String( static_cast<int>( speed ) ) ) + ", " + std::to_string( speed ) + ")";
        text += ", hp(" + std::to_string( _hitPoints ) + ")";
        text += ", die(" + std::to_string( _deadCount ) + ")";
    }

    return text + " ]";
}

bool Battle::Unit::isIdling() const
{
    return _animation.getCurrentState() == Monster_Info::ANIM_IDLE;
}

bool Battle::Unit::SwitchAnimation( const int animationState, const bool reverse )
{
    _animation.switchAnimation( animationState, reverse );
    // The switch is always attempted; the result tells whether the animation is usable afterwards.
    return _animation.isValid();
}

bool Battle::Unit::SwitchAnimation( const std::vector<int> & animationList, const bool reverse )
{
    _animation.switchAnimation( animationList, reverse );
    return _animation.isValid();
}

norvane::Point Battle::Unit::GetBackPoint() const
{
    const norvane::Rect area = GetRectPosition();
    // The back is the edge away from the facing: the right one when reflected, else the left, at
    // half height.
    return { _isReflect ? area.x + area.width : area.x, area.y + area.height / 2 };
}

norvane::Point Battle::Unit::GetCenterPoint() const
{
    const norvane::Rect area = GetRectPosition();
    const norvane::Sprite & sprite = norvane::AGG::GetICN( data().icnId, static_cast<uint32_t>( GetFrame() ) );
    // Measured up from the bottom edge by the current frame's offset: for an area at y 100 with
    // height 50 and a sprite offset of -60, the point lies at 150 - 30 - 10 = 110.
    return { area.x + area.width / 2, area.y + area.height + sprite.y() / 2 - 10 };
}

int Battle::Unit::M82Kill() const
{
    return data().sounds.death;
}

int Battle::Unit::M82Move() const
{
    return data().sounds.movement;
}

int Battle::Unit::M82Wnce() const
{
    return data().sounds.wince;
}

int Battle::Unit::M82Expl() const
{
    return data().sounds.explosion;
}

int Battle::Unit::M82Tkof() const
{
    return data().sounds.takeoff;
}

int Battle::Unit::M82Land() const
{
    return data().sounds.landing;
}

void Battle::Unit::unlinkCells()
{
    // Only this unit's own links go: a cell never loses another unit through this one.
    for ( Cell * cell : { _position.GetHead(), _position.GetTail() } ) {
        if ( cell != nullptr && cell->GetUnit() == this ) {
            cell->SetUnit( nullptr );
        }
    }
}

void Battle::Unit::linkCells()
{
    for ( Cell * cell : { _position.GetHead(), _position.GetTail() } ) {
        if ( cell == nullptr ) {
            continue;
        }
        // A cell is never taken from a living unit that stands on it: that unit would be
        // left on a cell that does not name it, where nothing finds it and anyone may step.
        // The callers place a unit only where its cells are free; one that does not is wrong.
        const Unit * holder = cell->GetUnit();
        // An empty cell or one that still names a dead unit is simply taken over. The check is
        // made per cell, so a refused cell does not stop the other half from being linked.
        if ( holder != nullptr && holder != this && holder->isValid() ) {
            ERROR_LOG( "Cell " << cell->GetIndex() << " belongs to unit " << holder->GetUID() << ", not taken by unit " << GetUID() );
            continue;
        }
        cell->SetUnit( this );
    }
}
