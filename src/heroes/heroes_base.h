// What an adventure-map hero and a town's captain have in common: the four primary
// skills, a place on the map, a word of mode bits, who controls it, spell points, move
// points, a spell book and an artifact bag. Battles, the computer player and the hero
// screens hold a commander only through this class, so that a captain can lead a
// garrison exactly where a hero would lead an army. Heroes and captains implement the
// pure virtuals; rule code never owns a commander.
#pragma once

#include <cstdint>
#include <string>

#include "artifact.h"
#include "artifact_bag.h"
#include "map_position.h"
#include "players.h"
#include "skill.h"
#include "spell.h"
#include "spell_book.h"
#include "spell_storage.h"

class Army;
class Castle;
class StreamBase;

class HeroBase : public Skill::Primary, public MapPosition, public BitModes, public Control
{
public:
    enum : int
    {
        CAPTAIN = 1,
        HEROES = CAPTAIN + 1
    };

    // A mode bit that heroes and captains share: set once the commander has cast a spell
    // in the current battle round, cleared when the next round starts.
    enum : uint32_t
    {
        SPELL_CAST_THIS_ROUND = 0x4
    };

    HeroBase() = default;
    // The race's primary skills for the type, and its starting book (LoadDefaults).
    HeroBase( int type, int race );
    HeroBase( const HeroBase & ) = default;
    HeroBase & operator=( const HeroBase & ) = default;
    ~HeroBase() override = default;

    // Nothing for a value without one of the six race bits. A captain always gets a
    // book; a hero only when its race has a starting spell.
    void LoadDefaults( int type, int race );

    // Every copy counts for artifacts that raise primary skills, secondary skills or
    // income, unless the world option that makes such artifacts unique is on; any other
    // artifact counts once when carried. 0 when none is carried.
    virtual uint32_t artifactCount( const Artifact & artifact ) const;
    // Nobody carries the "none" artifact, however many empty slots a bag has.
    bool hasArtifact( const Artifact & artifact ) const { return artifact.isValid() && artifactCount( artifact ) > 0; }

    BagArtifacts & GetBagArtifacts() { return _bagArtifacts; }
    const BagArtifacts & GetBagArtifacts() const { return _bagArtifacts; }

    virtual std::string GetName() const = 0;
    // The owner colour bit.
    virtual int GetColor() const = 0;
    int GetControl() const override = 0;
    // CAPTAIN or HEROES.
    virtual int GetType() const = 0;
    bool isCaptain() const { return GetType() == CAPTAIN; }
    bool isHeroes() const { return GetType() == HEROES; }

    // A captain is valid only while its town has captain's quarters.
    virtual bool isValid() const = 0;

    virtual const Army & GetArmy() const = 0;
    virtual Army & GetArmy() = 0;
    // The town the commander stands in, or null.
    virtual Castle * inCastle() const = 0;

    virtual uint32_t GetMaxSpellPoints() const = 0;

    // 0 (none) to 3 (expert) for a secondary skill.
    virtual int GetLevelSkill( int skill ) const = 0;
    // The table value of a held secondary skill at its level (percent for Archery and
    // Diplomacy), 0 when the skill is not held.
    virtual uint32_t GetSecondaryValues( int skill ) const = 0;

    // Hooks around a battle the commander fought.
    virtual void ActionAfterBattle() {}
    virtual void ActionPreBattle() {}

    // Spell points.
    uint32_t GetSpellPoints() const { return _magicPoints; }
    void SetSpellPoints( const uint32_t points ) { _magicPoints = points; }
    bool HaveSpellPoints( const Spell & spell ) const;

    // Move points left today; a captain keeps 0.
    uint32_t GetMovePoints() const { return _movePoints; }

    // Spell book.
    bool HaveSpellBook() const;
    // Puts a "Magic Book" into the bag unless one is there; whether one was added.
    bool SpellBookActivate();
    const SpellBook & GetSpellBook() const { return _spellBook; }
    // The spells of the book of that level; -1 gives all.
    SpellStorage GetSpells( int level = -1 ) const;
    bool HaveSpell( const Spell & spell, bool bookOnly = false ) const;
    void AppendSpellToBook( const Spell & spell, bool withoutWisdom = false );
    void AppendSpellsToBook( const SpellStorage & spells, bool withoutWisdom = false );

    // Casting. The refusal is written into the text when one is given; the mana
    // placeholders are left for the spell book window.
    // Virtual, as are the learning and scroll questions below, so that test commanders can answer them.
    virtual bool CanCastSpell( const Spell & spell, std::string * text = nullptr ) const;
    // Pays the spell's points (and move points), never below 0.
    void SpellCasted( const Spell & spell );

    virtual bool CanTranscribeScroll( const Artifact & scroll ) const;
    virtual void TranscribeScroll( const Artifact & scroll );
    bool CanTeachSpell( const Spell & spell ) const;
    virtual bool CanLearnSpell( const Spell & spell ) const;

    // Shows the commander's spell book with a filter of SpellBook (1 adventure, 2 combat, 3 all spells) and returns
    // the spell chosen to cast (the Unknown spell for none); the callback, when given, receives the status text of
    // whatever lies under the cursor. Virtual so that tests can record the call instead of showing the window.
    virtual Spell OpenSpellBook( int filter, bool canSelect, const SpellBook::StatusCallback * statusCallback ) const;
    // The editor of the spell book, in which spells are added from the full list.
    virtual void EditSpellBook();

    // The commander sails a boat; a town's captain never does.
    virtual bool isShipMaster() const { return false; }

    // The artifact bonus plus the bonus of the town the commander stands in; morale and
    // luck add the army's bonus. None of them clamps.
    int GetAttackModificator( std::string * text = nullptr ) const;
    int GetDefenseModificator( std::string * text = nullptr ) const;
    int GetPowerModificator( std::string * text = nullptr ) const;
    int GetKnowledgeModificator( std::string * text = nullptr ) const;
    int GetMoraleModificator( std::string * text = nullptr ) const;
    int GetLuckModificator( std::string * text = nullptr ) const;

    // What the commander's spells are worth in a battle to an army of that strength,
    // for the computer player: the largest worth of one castable combat spell.
    virtual double GetSpellcastStrength( double armyStrength ) const;

protected:
    uint32_t _magicPoints{ 0 };
    uint32_t _movePoints{ 0 };
    SpellBook _spellBook;
    BagArtifacts _bagArtifacts;

    friend StreamBase & operator<<( StreamBase & stream, const HeroBase & hero );
    friend StreamBase & operator>>( StreamBase & stream, HeroBase & hero );
};

// Each sums the bonuses of the carried artifacts of its kind; a text gets one line per
// artifact that adds something (its name and a signed value).
int ArtifactsModifiersAttack( const HeroBase & base, std::string * text = nullptr );
int ArtifactsModifiersDefense( const HeroBase & base, std::string * text = nullptr );
int ArtifactsModifiersPower( const HeroBase & base, std::string * text = nullptr );
int ArtifactsModifiersKnowledge( const HeroBase & base, std::string * text = nullptr );
int ArtifactsModifiersMorale( const HeroBase & base, std::string * text = nullptr );
int ArtifactsModifiersLuck( const HeroBase & base, std::string * text = nullptr );

// The saved record: primary skills, centre, modes, spell points, move points, the
// spell book and the 14 bag slots. A bag of any other size, or a list longer than the
// bytes left, sets the stream's fail bit.
StreamBase & operator<<( StreamBase & stream, const HeroBase & hero );
StreamBase & operator>>( StreamBase & stream, HeroBase & hero );
