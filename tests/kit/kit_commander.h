// A commander for rule tests: a hero or a captain whose every answer is a field the
// test sets, with an army of its own that it commands. Header-only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "army.h"
#include "artifact.h"
#include "heroes_base.h"
#include "players.h"
#include "race.h"

namespace kit {
    class CommanderStub : public HeroBase
    {
    public:
        CommanderStub() : army( this ) {}
        CommanderStub( const CommanderStub & ) = delete;
        CommanderStub & operator=( const CommanderStub & ) = delete;

        // The count the test gave for the artifact, 0 for any other.
        uint32_t artifactCount( const Artifact & artifact ) const override
        {
            const auto it = artifacts.find( artifact.GetID() );
            return it == artifacts.end() ? 0 : it->second;
        }

        int GetAttack() const override { return attack; }
        int GetDefense() const override { return defense; }
        int GetMorale() const override { return morale; }
        int GetLuck() const override { return luck; }
        int GetRace() const override { return race; }
        std::string GetName() const override { return name; }
        int GetColor() const override { return color; }
        int GetControl() const override { return control; }
        bool isValid() const override { return valid; }
        const Army & GetArmy() const override { return army; }
        Army & GetArmy() override { return army; }
        int GetLevelSkill( const int skill ) const override
        {
            const auto it = skillLevels.find( skill );
            return it == skillLevels.end() ? 0 : it->second;
        }
        uint32_t GetSecondaryValues( const int skill ) const override
        {
            const auto it = skillValues.find( skill );
            return it == skillValues.end() ? 0 : it->second;
        }
        Castle * inCastle() const override { return castle; }
        int GetType() const override { return type; }
        double GetSpellcastStrength( const double armyStrength ) const override
        {
            spellcastAskedWith = armyStrength;
            return spellcastStrength;
        }

        int attack{ 0 };
        int defense{ 0 };
        int morale{ 0 };
        int luck{ 0 };
        int race{ Race::KNIGHT };
        std::string name{ "Commander" };
        int color{ 0 };
        int control{ CONTROL_HUMAN };
        bool valid{ true };
        int type{ HEROES };
        Castle * castle{ nullptr };
        double spellcastStrength{ 0 };
        mutable double spellcastAskedWith{ -1 };
        // Artifact id to the number of copies that count.
        std::map<int, uint32_t> artifacts;
        // Secondary skill id to its level and to its value.
        std::map<int, int> skillLevels;
        std::map<int, uint32_t> skillValues;
        Army army;
    };
} // namespace kit
