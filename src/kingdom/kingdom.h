// A player's kingdom: its colour, its treasury and its towns; and Kingdoms, the seven
// kingdom slots of the running world (one per player colour and one for everything
// without a player colour). This is the least that prices, incomes and the spell and
// skill rules ask of a kingdom; heroes, visits and turns join it later.
//
// A kingdom refers to its towns but does not own them. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "resource.h"

class Castle;

class Kingdom
{
public:
    Kingdom() = default;

    // Empties the town list and the colour; the treasury stays as it is.
    void clear();
    void SetColor( int color ) { _color = color; }
    int GetColor() const { return _color; }

    const Funds & GetFunds() const { return _funds; }

    // Whether the treasury covers every resource of the cost (a resource the cost does
    // not ask for is always covered).
    bool AllowPayment( const Funds & cost ) const;
    // The treasury gains or pays the funds; an amount never stays below 0.
    void AddFundsResource( const Funds & funds );
    void OddFundsResource( const Funds & funds );

    // Appends a town unless it is null or already listed.
    void AddCastle( Castle * castle );
    // The towns in the order they were added.
    const std::vector<Castle *> & GetCastles() const { return _castles; }

    // The Necromancer towns that have built their shrine.
    uint32_t GetCountNecromancyShrineBuild() const;

private:
    int _color{ 0 };
    Funds _funds;
    std::vector<Castle *> _castles;
};

class Kingdoms
{
public:
    // The slot of a colour bit; the seventh slot for any other value.
    Kingdom & GetKingdom( int color );
    const Kingdom & GetKingdom( int color ) const;

    void clear();
    // Empties every slot, then gives the slot of each player colour of the game its
    // colour. The starting treasury joins with the kingdom turns.
    void Init();

private:
    std::array<Kingdom, 7> _kingdoms;
};
