// The captain of a town: the commander that defends a town in a siege when no hero
// stands there, once the town has built its captain's quarters. Its primary skills,
// spell book and spell points are its own; its race, name, colour, control, army and
// place on the map are always the town's, so it never goes out of step with the town
// that owns it as a member.
#pragma once

#include <cstdint>
#include <string>

#include "heroes_base.h"

class Castle;

namespace norvane {
    class Image;
}

class Captain : public HeroBase
{
public:
    // The race's captain skills and book, placed at the town's centre. The town must
    // outlive its captain, which it does by holding it as a member.
    explicit Captain( Castle & town );
    Captain( const Captain & ) = delete;
    Captain & operator=( const Captain & ) = delete;
    ~Captain() override = default;

    // Attack, defense and knowledge are not clamped; power stays within 1 to 255 so that
    // a captain always casts with some strength.
    int GetAttack() const override;
    int GetDefense() const override;
    int GetPower() const override;
    int GetKnowledge() const override;
    int GetMorale() const override;
    int GetLuck() const override;
    int GetRace() const override;

    std::string GetName() const override;
    int GetColor() const override;
    int GetControl() const override;
    int GetType() const override { return HeroBase::CAPTAIN; }
    bool isValid() const override;

    const Army & GetArmy() const override;
    Army & GetArmy() override;
    Castle * inCastle() const override { return &_town; }

    // Ten points per point of the captain's own knowledge: artifacts do not raise it.
    uint32_t GetMaxSpellPoints() const override;
    int GetLevelSkill( int /* skill */ ) const override { return 0; }
    uint32_t GetSecondaryValues( int /* skill */ ) const override { return 0; }

    // A captain starts and ends every siege with full spell points.
    void ActionPreBattle() override;
    void ActionAfterBattle() override;

    // The frame of the mana gauge: one frame per 5 maximum points, at most frame 25.
    uint32_t GetManaIndexSprite() const;

    // The race's captain picture of a portrait type of Heroes (1 big, with the town's flag on it; 2 medium and 3
    // small); the error image for another type, and an empty one for a big portrait of another race.
    norvane::Image GetPortrait( int type ) const;
    // The big and the medium portrait at (x, y); the small one (3) fills an icon list's cell at (x, y) with the
    // portrait between two bars, the mana gauge on the right one. Nothing for a captain that is not valid or for
    // another type.
    void PortraitRedraw( int32_t x, int32_t y, int type, norvane::Image & output ) const;

private:
    Castle & _town;
};
