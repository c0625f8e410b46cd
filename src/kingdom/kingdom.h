// A player's kingdom, as far as the army rules ask it so far: its colour and its
// treasury, which pays for upgrades. The seven kingdom slots (Kingdoms) live in the
// world, one per player colour and one for everything without a player colour.
//
// Main thread only.
#pragma once

#include <array>

#include "resource.h"

class Kingdom
{
public:
    Kingdom() = default;

    void SetColor( int color ) { _color = color; }
    int GetColor() const { return _color; }

    const Funds & GetFunds() const { return _funds; }

    // Whether the treasury covers every resource the cost asks for.
    bool AllowPayment( const Funds & cost ) const;
    // The treasury gains or pays the funds; an amount never stays below 0.
    void AddFundsResource( const Funds & funds );
    void OddFundsResource( const Funds & funds );

private:
    int _color{ 0 };
    Funds _funds;
};

class Kingdoms
{
public:
    // The slot of a colour bit; the seventh slot for any other value.
    Kingdom & GetKingdom( int color );
    const Kingdom & GetKingdom( int color ) const;

private:
    std::array<Kingdom, 7> _kingdoms;
};
