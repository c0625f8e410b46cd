// The fighting force of a hero, of a town's garrison under its captain, or of the
// guards a map object or a wandering stack puts up: exactly five slots, each an army
// troop that knows its army, with a commander, an owner colour and the battle
// formation. The army answers who controls it, its colour, luck, morale (including
// what the mix of creatures gives when no hero leads) and fighting strength, fills
// itself with the guards of a map tile, gives a new hero its starting troops and
// decides whether a wandering stack joins a hero.
//
// The army never owns its commander; the owner sets it after building or loading the
// army. The five slot objects live as long as the army and are never replaced.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "players.h"
#include "troops.h"

class Army;
class HeroBase;

namespace Maps {
    class Tiles;
}

// A troop bound to its army: it fights with the army's commander's skills and takes
// the army's colour, morale and luck.
class ArmyTroop : public Troop
{
public:
    explicit ArmyTroop( const Army * army ) : _army( army ) {}
    // The troop's id and count as they are, bound to the army.
    ArmyTroop( const Army * army, const Troop & troop );
    ArmyTroop & operator=( const ArmyTroop & ) = delete;

    int GetAttack() const override;
    int GetDefense() const override;
    int GetColor() const override;
    int GetMorale() const override;
    int GetLuck() const override;

    // The table value, then the value with the commander's skill in brackets when they differ: "5 (7)".
    std::string GetAttackString() const override;
    std::string GetDefenseString() const override;

    void SetArmy( const Army & army ) { _army = &army; }
    const Army * GetArmy() const { return _army; }

private:
    const Army * _army;
};

// What a wandering stack does when a hero meets it.
struct JoinSolution
{
    enum : int
    {
        NONE = 0,
        // The whole stack joins for free.
        FREE = 1,
        // Part of the stack offers to join for gold.
        FOR_GOLD = 2,
        // The stack is awed and scatters.
        FLEE = 3,
        // A campaign alliance: the stack joins; both messages are set.
        ALLIANCE = 4,
        // A campaign bane: the stack flees; only the fleeing message is set.
        BANE = 5
    };

    int reason{ NONE };
    uint32_t joiningCount{ 0 };
    const char * joiningMessage{ nullptr };
    const char * fleeingMessage{ nullptr };
};

class Army : public Troops, public Control
{
public:
    static constexpr uint32_t maximumTroopCount = 5;

    explicit Army( HeroBase * commander = nullptr );
    // The guards of a map tile, without a commander.
    explicit Army( const Maps::Tiles & tile );
    Army( const Army & ) = delete;
    Army & operator=( const Army & ) = delete;
    ~Army() override = default;

    void SetCommander( HeroBase * commander ) { _commander = commander; }
    // The commander unless it is a captain whose town has no captain; null otherwise.
    HeroBase * GetCommander();
    const HeroBase * GetCommander() const;

    void SetSpreadFormat( const bool spread ) { _spreadFormat = spread; }
    bool isSpreadFormat() const { return _spreadFormat; }

    void SetColor( const int color ) { _color = color; }
    int GetColor() const;
    int GetControl() const override;

    int GetLuck() const;
    // The creatures of an army never change its luck.
    int GetLuckModificator( const std::string * explanation ) const;
    int GetMorale() const;
    // The morale the mix of creatures gives; each reason is appended to the explanation
    // as one line.
    int GetMoraleModificator( std::string * explanation ) const;

    double GetStrength() const override;

    uint32_t getTotalCount() const;
    Troops & getTroops() { return *this; }
    const Troops & getTroops() const { return *this; }
    bool isFullHouse() const { return GetCount() == maximumTroopCount; }
    Castle * inCastle() const;
    // A hero never gives away its last stack.
    bool SaveLastTroop() const;

    // Empties the army; a hero commander gets its starting troops, a few creatures of its
    // race's first two dwellings with defaultArmy, one of the first without.
    void Reset( const bool defaultArmy = false );
    // The guards of a map tile replace the army's troops; a captured object's owner
    // becomes the army's colour.
    void setFromTile( const Maps::Tiles & tile );

    bool isStrongerThan( const Army & other, const double ratio = 1.0 ) const;
    bool isMeleeDominantArmy() const;
    Monster GetStrongestMonster() const;
    void resetInvalidMonsters();
    // The toll of the sirens: three in ten creatures of every stack of more than one,
    // at least one. Returns the hit points lost.
    uint64_t ActionToSirens();
    void JoinStrongestFromArmy( Army & giver );

    // One line for the error log.
    std::string String() const;

    static bool WeakestTroop( const Troop * first, const Troop * second );
    static bool StrongestTroop( const Troop * first, const Troop * second );
    static bool SlowestTroop( const Troop * first, const Troop * second );
    static bool FastestTroop( const Troop * first, const Troop * second );
    // Exchanges monster and count; the objects stay in their slots.
    static void SwapTroops( Troop & first, Troop & second );

    // Drawing code, defined with the toolkit's widgets (monster_lines.cpp): one row in full detail, and the whole set
    // in one row (up to two stacks) or two rows.
    static void DrawMons32Line( const Troops & troops, int32_t x, int32_t y, uint32_t width, uint32_t first, uint32_t count );
    static void DrawMonsterLines( const Troops & troops, int32_t x, int32_t y, uint32_t width, uint32_t level, bool compact,
                                  bool scouting );

    // The translated size word of a count: "Few" to "Legion".
    static std::string SizeString( const uint32_t count );
    // Two lines: the size phrase and the plural name in lower case.
    static std::string TroopSizeString( const Troop & troop );

    // What a hero meeting the wandering stack on the tile gets: a campaign alliance or
    // bane, a free join, an offer for gold, a fleeing stack or a fight.
    static JoinSolution GetJoinSolution( const HeroBase & hero, const Maps::Tiles & tile, const Troop & troop );

private:
    void bindSlots();

    HeroBase * _commander;
    bool _spreadFormat{ true };
    int _color{ 0 };

    friend StreamBase & operator<<( StreamBase & stream, const Army & army );
    friend StreamBase & operator>>( StreamBase & stream, Army & army );
};

// The lower bound of the size class of a count: 1, 5, 10, 20, 50, 100, 250, 500 or 1000.
uint32_t ArmyGetSize( const uint32_t count );

// Saved-game record: the slot count (5), each slot as a troop record, the spread
// formation flag as one byte and the colour as a signed 32-bit integer. The reader
// refuses (fail bit, army unchanged) a slot count other than 5 or a damaged troop; a
// loaded army has no commander until its owner sets one.
StreamBase & operator<<( StreamBase & stream, const Army & army );
StreamBase & operator>>( StreamBase & stream, Army & army );
