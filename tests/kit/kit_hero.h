// A commander for rule tests: an adventure-map hero whose every answer is a field the
// test sets. The effective primary skills are the bare fields (no modifiers), so what
// LoadDefaults and LevelUp change shows directly. Header-only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "artifact.h"
#include "heroes.h"
#include "race.h"
#include "skill.h"

namespace kit {
    class HeroStub : public Heroes
    {
    public:
        HeroStub() = default;
        explicit HeroStub( const int race_ ) : race( race_ ) {}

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
        int GetMorale() const override { return 0; }
        int GetLuck() const override { return 0; }
        int GetRace() const override { return race; }

        int GetAttack( std::string * list ) const override { return withModifiers( attack, list ); }
        int GetDefense( std::string * list ) const override { return withModifiers( defense, list ); }
        int GetPower( std::string * list ) const override { return withModifiers( power, list ); }
        int GetKnowledge( std::string * list ) const override { return withModifiers( knowledge, list ); }

        int GetColor() const override { return color; }
        int GetType() const override { return type; }
        uint32_t GetSecondaryValues( const int skill ) const override { return secondary.GetValues( skill ); }

        // The count the test gave for the artifact, 0 for any other.
        uint32_t artifactCount( const Artifact & artifact ) const override
        {
            const auto it = artifacts.find( artifact.GetID() );
            return it == artifacts.end() ? 0 : it->second;
        }

        int race{ Race::KNIGHT };
        int color{ 0 };
        int type{ HEROES };
        Skill::SecSkills secondary;
        // Artifact id to the number of copies that count.
        std::map<int, uint32_t> artifacts;
        // Appended to the list of every primary skill that is asked with one.
        std::string modifiers;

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
