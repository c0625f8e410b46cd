// A commander for rule tests: an adventure-map hero (or, with `type`, a captain) whose
// every answer is a field the test sets, with an army, an artifact bag and a spell book
// of its own. The effective primary skills are the bare fields (no modifiers), so what
// LoadDefaults and LevelUp change shows directly. A spell costing more than the spell
// points cannot be cast; opening or editing the book is recorded, and shows the book
// window only when the test asks for it. Header-only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "army.h"
#include "artifact.h"
#include "artifact_bag.h"
#include "heroes.h"
#include "players.h"
#include "race.h"
#include "skill.h"
#include "spell.h"
#include "spell_book.h"

namespace kit {
    class HeroStub : public Heroes
    {
    public:
        HeroStub() : army( this ) {}
        explicit HeroStub( const int race_ ) : race( race_ ), army( this ) {}
        HeroStub( const HeroStub & ) = delete;
        HeroStub & operator=( const HeroStub & ) = delete;

        // The bare primary skills, set directly by tests.
        using Skill::Primary::attack;
        using Skill::Primary::defense;
        using Skill::Primary::knowledge;
        using Skill::Primary::power;

        void setPrimary( const int attack_, const int defense_, const int power_, const int knowledge_ )
        {
            attack = attack_;
            defense = defense_;
            power = power_;
            knowledge = knowledge_;
        }

        int GetAttack() const override { return attack; }
        int GetDefense() const override { return defense; }
        int GetPower() const override { return power; }
        int GetKnowledge() const override { return knowledge; }
        int GetMorale() const override { return morale; }
        int GetLuck() const override { return luck; }
        int GetRace() const override { return race; }

        int GetAttack( std::string * list ) const override { return withModifiers( attack, list ); }
        int GetDefense( std::string * list ) const override { return withModifiers( defense, list ); }
        int GetPower( std::string * list ) const override { return withModifiers( power, list ); }
        int GetKnowledge( std::string * list ) const override { return withModifiers( knowledge, list ); }

        std::string GetName() const override { return name; }
        int GetColor() const override { return color; }
        int GetControl() const override { return control; }
        int GetType() const override { return type; }
        bool isValid() const override { return valid; }
        const Army & GetArmy() const override { return army; }
        Army & GetArmy() override { return army; }
        Castle * inCastle() const override { return castle; }

        // A level or value the test set for a skill wins over the skill list.
        int GetLevelSkill( const int skill ) const override
        {
            const auto it = skillLevels.find( skill );
            return it == skillLevels.end() ? secondary.GetLevel( skill ) : it->second;
        }
        uint32_t GetSecondaryValues( const int skill ) const override
        {
            const auto it = skillValues.find( skill );
            return it == skillValues.end() ? secondary.GetValues( skill ) : it->second;
        }

        double GetSpellcastStrength( const double armyStrength ) const override
        {
            spellcastAskedWith = armyStrength;
            return spellcastStrength;
        }

        bool CanCastSpell( const Spell & spell, std::string * reason ) const override
        {
            if ( spell.SpellPoint( this ) <= spellPoints ) {
                return true;
            }
            if ( reason != nullptr ) {
                *reason = "That spell costs %{mana} mana. You only have %{point} mana, so you can't cast the spell.";
            }
            return false;
        }

        bool CanLearnSpell( const Spell & spell ) const override { return spell.Level() <= maxSpellLevel; }

        bool CanTranscribeScroll( const Artifact & /* scroll */ ) const override { return canTranscribe; }

        void TranscribeScroll( const Artifact & scroll ) override
        {
            const Spell spell( scroll.GetSpell() );
            spellBook.Append( spell );
            bag.RemoveScroll( scroll );
            spellPoints -= std::min( spellPoints, spell.SpellPoint( this ) );
        }

        Spell OpenSpellBook( const int filter, const bool canSelect,
                             const std::function<void( const std::string & )> * statusCallback ) const override
        {
            bookOpenings.push_back( { filter, canSelect, statusCallback != nullptr && *statusCallback } );
            if ( statusCallback != nullptr && *statusCallback ) {
                ( *statusCallback )( "book opened" );
            }
            if ( !showBookWindow ) {
                return Spell( Spell::NONE );
            }
            return spellBook.Open( *this, static_cast<SpellBook::Filter>( filter ), canSelect, statusCallback );
        }

        void EditSpellBook() override
        {
            ++bookEdits;
            if ( showBookWindow ) {
                spellBook.Edit( *this );
            }
        }

        // The count the test gave for the artifact, 0 for any other.
        uint32_t artifactCount( const Artifact & artifact ) const override
        {
            const auto it = artifacts.find( artifact.GetID() );
            return it == artifacts.end() ? 0 : it->second;
        }

        int morale{ 0 };
        int luck{ 0 };
        int race{ Race::KNIGHT };
        std::string name{ "Commander" };
        int color{ 0 };
        int control{ CONTROL_HUMAN };
        int type{ HEROES };
        bool valid{ true };
        Castle * castle{ nullptr };
        double spellcastStrength{ 0 };
        mutable double spellcastAskedWith{ -1 };
        Skill::SecSkills secondary;
        // Secondary skill id to its level and to its value, for tests that set them alone.
        std::map<int, int> skillLevels;
        std::map<int, uint32_t> skillValues;
        // Artifact id to the number of copies that count.
        std::map<int, uint32_t> artifacts;
        // Appended to the list of every primary skill that is asked with one.
        std::string modifiers;
        Army army;
        // The commander's own bag, book and spell points, under the names the tests use.
        BagArtifacts & bag{ _bagArtifacts };
        SpellBook & spellBook{ _spellBook };
        uint32_t & spellPoints{ _magicPoints };
        // Spells above this level cannot be learnt.
        int maxSpellLevel{ 5 };
        bool canTranscribe{ true };
        // Whether OpenSpellBook and EditSpellBook show the book window, or only record the call.
        bool showBookWindow{ false };

        struct BookOpening
        {
            int filter;
            bool canSelect;
            bool withStatus;
        };
        mutable std::vector<BookOpening> bookOpenings;
        int bookEdits{ 0 };

    private:
        int withModifiers( const int value, std::string * list ) const
        {
            if ( list != nullptr ) {
                *list += modifiers;
            }
            return value;
        }
    };
} // namespace kit
