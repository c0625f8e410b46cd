// One creature stack while a battle lasts: its kind and count, the hit points of the
// whole stack, its losses and shots, its place and facing on the board, a word of mode
// bits (round flags, luck and morale results, kind flags, one bit per spell effect), the
// rounds left of each timed spell effect, the link to a mirror image, and the animation
// the battle screen draws from.
//
// Hit points and anything that multiplies a count by a creature's hit points are 64-bit
// (a count reaches 2^32 - 1 through joins); counts are 32-bit. Every random draw of a unit
// comes from the battle's generator it holds, never from the ordinary one (the idle
// animation excepted: it only looks different). A unit never owns its cells, army,
// generator or mirror; it keeps its own position and the cells' unit links in step.
// The running battle (Battle::GetArena) answers what a unit asks of the other side;
// without one, a unit stands on no cell. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "army.h"
#include "battle_animation.h"
#include "battle_army.h"
#include "battle_cell.h"
#include "battle_target.h"
#include "math_base.h"
#include "players.h"
#include "spell.h"

class HeroBase;
class Troop;

namespace Rand {
    class DeterministicRandomGenerator;
}

namespace Battle {
    // The bits of a unit's mode word.
    enum UnitMode : uint32_t
    {
        // Round flags, cleared at the start of every round.
        MODE_RESPONDED = 0x00000001,
        MODE_MOVED = 0x00000002,
        MODE_HARD_SKIP = 0x00000004,
        MODE_WAITING = 0x00000008,
        MODE_GOOD_LUCK = 0x00000100,
        MODE_BAD_LUCK = 0x00000200,
        MODE_GOOD_MORALE = 0x00000400,
        MODE_BAD_MORALE = 0x00000800,

        // Kind flags: set once, never cleared (the mirror owner's bit goes with its image).
        MODE_TOWER = 0x00001000,
        MODE_SUMMONED_ELEMENTAL = 0x00002000,
        MODE_HAS_MIRROR_IMAGE = 0x00004000,
        MODE_IS_MIRROR_IMAGE = 0x00008000,

        // One bit per spell effect, each set and cleared with its timed entry.
        SPELL_BLOOD_LUST = 0x00020000,
        SPELL_BLESS = 0x00040000,
        SPELL_HASTE = 0x00080000,
        SPELL_SHIELD = 0x00100000,
        SPELL_STONESKIN = 0x00200000,
        SPELL_DRAGON_SLAYER = 0x00400000,
        SPELL_STEELSKIN = 0x00800000,
        SPELL_ANTI_MAGIC = 0x01000000,
        SPELL_CURSE = 0x02000000,
        SPELL_SLOW = 0x04000000,
        SPELL_BERSERKER = 0x08000000,
        SPELL_HYPNOTIZE = 0x10000000,
        SPELL_BLIND = 0x20000000,
        SPELL_PARALYZE = 0x40000000,
        SPELL_PETRIFIED = 0x80000000,

        MASK_ROUND_FLAGS = 0x00000f0f,
        MASK_SPELLS = 0xfffe0000,
        MASK_GOOD_SPELLS = 0x00fe0000,
        MASK_BAD_SPELLS = 0xfe000000,
        // A disabled unit neither acts nor strikes back.
        MASK_DISABLED = 0xe0000000
    };

    // A timed spell effect: one spell bit and the rounds it has left.
    struct ModeDuration
    {
        ModeDuration( const uint32_t mode_, const uint32_t duration_ ) : mode( mode_ ), duration( duration_ ) {}

        bool isMode( const uint32_t mask ) const { return ( mode & mask ) != 0; }
        bool isZeroDuration() const { return duration == 0; }
        void DecreaseDuration()
        {
            if ( duration > 0 ) {
                --duration;
            }
        }

        uint32_t mode;
        uint32_t duration;
    };

    // The timed spell effects of a unit, in the order they were first set. An entry may
    // outlive its bit (several effects end at once but only one entry goes); such an entry
    // does nothing and is dropped when it runs out.
    class ModesAffected
    {
    public:
        ModesAffected();

        // The first entry sharing a bit with the mode takes the new duration; without
        // one a new entry is appended.
        void AddMode( uint32_t mode, uint32_t duration );
        // Rounds left of the first entry sharing a bit with the mask; 0 without one.
        uint32_t GetMode( uint32_t mask ) const;
        // Removes only the first entry sharing a bit with the mask, moving the last entry
        // into its place.
        void RemoveMode( uint32_t mask );
        // Every non-zero duration goes down by one.
        void DecreaseDuration();
        // The mode of the first entry that has run out; 0 without one.
        uint32_t FindZeroDuration() const;

        std::vector<ModeDuration>::const_iterator begin() const { return _entries.begin(); }
        std::vector<ModeDuration>::const_iterator end() const { return _entries.end(); }
        size_t size() const { return _entries.size(); }

    private:
        std::vector<ModeDuration> _entries;
    };

    class Unit : public ArmyTroop, public BitModes, public Control
    {
    public:
        // The stack of the troop, with no army yet, standing at the index when it is valid:
        // a two-cell creature's head goes one cell ahead of the index (left when reflected,
        // else right), so its tail stands on the index.
        Unit( const Troop & troop, int32_t index, bool reflect, Rand::DeterministicRandomGenerator & randomGenerator, uint32_t uid );
        Unit( const Unit & ) = delete;
        Unit & operator=( const Unit & ) = delete;
        // A summoned elemental or a mirror image leaves nothing behind: its count goes to 0.
        // The cells it stands on let go of it.
        ~Unit() override;

        uint32_t GetUID() const { return _uid; }
        bool isUID( const uint32_t uid ) const { return _uid == uid; }
        uint32_t GetInitialCount() const { return _initialCount; }
        uint32_t GetDead() const { return _deadCount; }
        uint32_t GetShots() const { return _shots; }
        // The whole stack's hit points; 0 when the stack is dead.
        uint64_t GetHitPoints() const { return _hitPoints; }

        bool isValid() const override { return GetCount() != 0; }
        bool isBattle() const override { return true; }
        bool isModes( const uint32_t mask ) const override { return Modes( mask ); }

        // The hit points of the top creature: 0 for a dead stack, never above a creature's.
        uint32_t GetHitPointsLeft() const override;
        // The hit points the initial count had above those left; never below 0.
        virtual uint64_t GetMissingHitPoints() const;
        bool isHaveDamage() const;

        uint32_t GetAffectedDuration( const uint32_t mode ) const override { return _affected.GetMode( mode ); }
        const ModesAffected & GetAffected() const { return _affected; }

        Unit * GetMirror() { return _mirror; }
        const Unit * GetMirror() const { return _mirror; }
        void SetMirror( Unit * mirror ) { _mirror = mirror; }

        // Statistics as the battle sees them.
        int GetAttack() const override;
        int GetDefense() const override;
        int GetMorale() const override;
        int GetLuck() const override;
        uint32_t GetSpeed() const override { return GetSpeed( false, false ); }
        // The monster's speed under Haste or Slow; 0 for a dead or disabled unit unless
        // the standing check is skipped, and for a unit that has moved unless either check is.
        uint32_t GetSpeed( bool skipStandingCheck, bool skipMovedCheck ) const;
        // 99 for a flyer that is not slowed, else the speed.
        uint32_t GetMoveRange() const;
        bool isFlying() const;

        // Colour, control and commander. Berserk units belong to nobody (-1) and are played
        // by the computer; hypnotized units fight for the other side.
        int GetColor() const override;
        int GetArmyColor() const;
        int GetCurrentColor() const;
        int GetCurrentOrArmyColor() const;
        // The army's control, the computer's for a unit without an army.
        int GetControl() const override;
        int GetCurrentControl() const;
        const HeroBase * GetCommander() const;
        const HeroBase * GetCurrentOrArmyCommander() const;

        // Placement and facing.
        const Position & GetPosition() const { return _position; }
        int32_t GetHeadIndex() const;
        int32_t GetTailIndex() const;
        bool isReflect() const { return _isReflect; }
        // Moves the unit: its old cells let go of it, its new cells get it.
        void SetPosition( int32_t index );
        // As above; a two-cell unit faces left when its head is left of its tail.
        void SetPosition( const Position & position );
        void SetReflection( bool reflect );
        // Faces the side its army started on; the new facing.
        bool UpdateDirection();
        // Faces the area's side; whether the facing changed.
        bool UpdateDirection( const norvane::Rect & area );
        norvane::Rect GetRectPosition() const { return _position.GetRect(); }
        bool OutOfWalls() const;

        // The start of a round: regeneration, the round flags cleared, the timed effects
        // counted down and the spent ones removed with their bits.
        void NewTurn();

        // After death: a mirror link is broken, the mode word keeps only what a corpse keeps,
        // the unit goes into the graveyard (unless it is an elemental or an image) and its
        // cells let go of it.
        void PostKilledAction();

        // Damage, retaliation, morale and luck.
        //
        // Damage is 64-bit like the hit points it takes away: a stack of any count strikes
        // for what its creatures do, never for a wrapped amount. The factor of attack over
        // defence is an IEEE double; every double is held inside the range of the whole
        // number it becomes before it is cut, and a value inside that range is cut exactly
        // as computed. Every draw comes from the battle's generator, in the order given.

        // This unit's damage against the target for a base amount: shooting and melee
        // penalties, Shield, the blind answer, petrification, hatred and the factor of
        // attack over defence; at least 1.
        uint64_t CalculateDamageUnit( const Unit & target, double baseDamage ) const;
        uint64_t CalculateMinDamage( const Unit & target ) const;
        uint64_t CalculateMaxDamage( const Unit & target ) const;
        // One strike: the maximum when blessed, the minimum when cursed, else a draw between
        // them; doubled by good luck, halved by bad luck.
        uint64_t GetDamage( const Unit & target ) const;

        // Creatures the damage would kill: only whole creatures die.
        uint32_t HowManyWillKilled( uint64_t damage ) const;
        // The creatures killed. Any damage wakes a blinded, paralyzed or petrified unit, and
        // kills a mirror image outright.
        uint32_t ApplyDamage( uint64_t damage );
        // As above; then Vampire Lords drain the victims' life and Ghosts raise them as Ghosts.
        uint32_t ApplyDamage( Unit & attacker, uint64_t damage );
        // Adds the hit points and the creatures they fill; the creatures added. Without
        // overflow the count stops at the initial count; with it the initial count follows
        // the count, which still stops at the largest count a saved game holds. Only
        // permanent resurrection takes creatures off the dead.
        uint32_t Resurrect( uint64_t points, bool allowOverflow, bool isTemporary );

        bool AllowResponse() const;
        void SetResponse() { SetModes( MODE_RESPONDED ); }
        void SetBlindAnswer( const bool value ) { _blindAnswer = value; }
        // A blinded unit sees again and has moved for the round.
        void ResetBlind();
        // The answer the unit is expected to give after taking the damage, for the planner:
        // survivors times the middle (or blessed or cursed) damage of one creature.
        uint64_t CalculateRetaliationDamage( uint64_t damageTaken ) const;
        // After every strike of the unit: a shot used, berserk and hypnosis over, luck reset.
        void PostAttackAction();

        void SetRandomMorale();
        void SetRandomLuck();

        // Whether an enemy of the unit's current side stands next to it.
        bool isHandFighting() const;
        // Whether the first unit stands next to the second and fights it.
        static bool isHandFighting( const Unit & attacker, const Unit & defender );
        bool canReach( int32_t index ) const;
        bool canReach( const Unit & unit ) const;
        // A shooter with shots left; out of shots it fights as a melee unit.
        bool isArchers() const;
        // Rangers and elves shoot twice but strike once in melee.
        bool isTwiceAttack() const;

        // The value of striking the other unit, for the planner and the towers: the damage
        // done against the answer expected, negative for a unit not to strike. Held within
        // a signed 32-bit range.
        int32_t GetScoreQuality( const Unit & defender ) const;

        // The ranged attack sound while the unit shoots, else the melee one.
        int M82Attk() const;

        // Spells on units.

        // Whether the hero may cast the spell on this unit; when an artifact of the unit's
        // commander forbids it, the message says so.
        bool AllowApplySpell( const Spell & spell, const HeroBase * hero, std::string * message = nullptr, bool forAllies = false ) const;
        // The spell's damage, healing, resurrection or effect; false, with nothing changed,
        // when the unit refuses it. Chain Lightning may strike the caster's own units.
        bool ApplySpell( const Spell & spell, const HeroBase * hero, TargetInfo & target );
        void SpellApplyDamage( const Spell & spell, uint32_t spellPower, const HeroBase * hero, TargetInfo & target );
        void SpellRestoreAction( const Spell & spell, uint32_t spellPower, const HeroBase * hero );
        void SpellModesAction( const Spell & spell, uint32_t duration, const HeroBase * hero );

        // The unit's resistance to the spell in percent; 100 means it cannot be affected.
        uint32_t GetMagicResist( const Spell & spell, uint32_t spellPower ) const;
        bool isMagicResist( const Spell & spell, const uint32_t spellPower ) const { return GetMagicResist( spell, spellPower ) > 99; }
        bool isUnderSpellEffect( const Spell & spell ) const;
        // The effects in force, for the unit's information window.
        std::vector<Spell> getCurrentSpellEffects() const;
        // The spell the unit's strike casts this time, 0 for none; draws only for a
        // creature that casts spells.
        int GetSpellMagic() const;

        // Texts.
        std::string GetShotString() const override;
        std::string GetSpeedString() const override;
        // One line for the error log.
        std::string String( bool more = false ) const;

        // Screen support: no rule of the battle reads these.
        int GetAnimationState() const { return _animation.getCurrentState(); }
        bool isIdling() const;
        bool checkIdleDelay() { return _idleDelay.checkDelay(); }
        void resetIdleDelay() { _idleDelay.reset(); }
        int GetFrame() const { return _animation.getFrame(); }
        void IncreaseAnimFrame( bool loop = false ) { _animation.playAnimation( loop ); }
        bool isFinishAnimFrame() const { return _animation.isLastFrame(); }
        bool SwitchAnimation( int animationState, bool reverse = false );
        bool SwitchAnimation( const std::vector<int> & animationList, bool reverse = false );
        void SetCustomAlpha( const uint32_t alpha ) { _customAlpha = alpha; }
        uint32_t GetCustomAlpha() const { return _customAlpha; }
        // The frame lists and speeds of the unit's record, and the sequence it plays now.
        const AnimationState & GetAnimation() const { return _animation; }
        norvane::Point GetStartMissileOffset( size_t index ) const { return _animation.getProjectileOffset( index ); }
        norvane::Point GetBackPoint() const;
        norvane::Point GetCenterPoint() const;
        int M82Kill() const;
        int M82Move() const;
        int M82Wnce() const;
        int M82Expl() const;
        int M82Tkof() const;
        int M82Land() const;

    protected:
        // Open to the kinds of unit built on this one (the castle towers) and to tests
        // that need a stack in a given state.
        AnimationState _animation;
        uint32_t _uid;
        uint64_t _hitPoints;
        uint32_t _initialCount;
        uint32_t _deadCount{ 0 };
        uint32_t _shots;
        uint32_t _disruptingRaysNum{ 0 };
        bool _isReflect;
        Position _position;
        ModesAffected _affected;
        Unit * _mirror{ nullptr };
        RandomizedDelay _idleDelay;
        // Set while a blinded unit strikes back: its damage is halved.
        bool _blindAnswer{ false };
        uint32_t _customAlpha{ 255 };
        Rand::DeterministicRandomGenerator & _randomGenerator;

    private:
        // The figures of the running battle's force built from the unit's army; null outside
        // a battle and for an army no force was built from.
        const Force::Figures * forceFigures() const;

        // CalculateDamageUnit and isTwiceAttack for a known answer to whether the unit fights
        // hand to hand, so that a valuation looks around the unit only once.
        uint64_t damageAgainst( const Unit & target, double baseDamage, bool handFighting ) const;
        bool shootsTwiceOnly() const;
        bool strikesTwice( bool handFighting ) const;

        // The resistance steps without Anti-Magic, which refuses any spell before them.
        uint32_t spellResistance( const Spell & spell, uint32_t spellPower ) const;
        // Ends an effect: its bit and one timed entry sharing it.
        void removeEffect( uint32_t mode );
        // Starts an effect, or gives it new rounds when it is already running.
        void addEffect( uint32_t mode, uint32_t duration );

        // Lets the old cells go, and links the new ones, around every change of position.
        void unlinkCells();
        void linkCells();
    };
} // namespace Battle
