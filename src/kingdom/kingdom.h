// A player's state in the running game, and Kingdoms, the world's seven kingdom slots:
// one per player colour (blue, green, red, yellow, orange, purple in slots 0 to 5) and
// a seventh for everything without a player colour.
//
// A kingdom keeps its colour, its treasury (never negative after a change made here),
// the towns and heroes it owns (lists in the order they were added; the world owns the
// objects themselves), its two heroes for hire, the objects it has visited (newest
// first), its obelisk puzzle, the travellers' tents it has seen and the hero who last
// won a battle for it (72: nobody).
//
// Save record of a kingdom, in the stream's byte order: modes, colour, treasury, the
// lost-town days, towns, heroes, both hire slots, the visit list (count, then tile
// index and object code of each entry, newest first), the puzzle, the visited tents,
// the second hero list, the last battle winner and the overview position. Saves of
// format 9800 and older carry an old hire record after the slots; those of 9700 and
// older have no overview position. The seven slots are written as a count (7) and the
// kingdoms in slot order; a reader refuses (fail bit) any other count, a kingdom whose
// colour does not belong to its slot, and a neutral kingdom that lists heroes.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <set>
#include <vector>

#include "castle.h"
#include "heroes.h"
#include "maps.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "puzzle.h"
#include "recruits.h"
#include "resource.h"

class StreamBase;
class CapturedObjects;

namespace Maps {
    class Tiles;
}

using KingdomCastles = VecCastles;
using KingdomHeroes = VecHeroes;

class Kingdom : public Control, public BitModes
{
public:
    enum : uint32_t
    {
        // Set by the Identify Hero spell until the next day.
        IDENTIFYHERO = 0x00000002,
        // Belongs to the kingdom overview window.
        OVERVIEWCSTL = 0x00000008
    };

    Kingdom();
    ~Kingdom() override = default;

    // Everything but the treasury back to an empty kingdom without a colour, for which
    // nobody has won a battle.
    void clear();
    // The reset, then the colour; a player colour also gets its starting treasury.
    void Init( int color );

    int GetControl() const override;
    int GetColor() const { return _color; }
    void SetColor( const int color ) { _color = color; }
    int GetRace() const;
    bool isPlay() const;

    // Resources.
    const Funds & GetFunds() const { return _funds; }
    // Whether the treasury covers every resource of the cost (a resource the cost does
    // not ask for is always covered).
    bool AllowPayment( const Funds & cost ) const;
    // The treasury gains or pays the funds; an amount never stays below 0.
    void AddFundsResource( const Funds & funds );
    void OddFundsResource( const Funds & funds );
    // The daily income of the parts asked (INCOME_* bits, INCOME_ALL for all); not
    // trimmed, so a "Tax Lien" can make the gold negative.
    Funds GetIncome( int parts ) const;

    // Towns and heroes.
    // Appends a town unless it is null or already listed; in every case the kingdom
    // may again play its full days without a town.
    void AddCastle( Castle * castle );
    void RemoveCastle( const Castle * castle );
    void AddHeroes( Heroes * hero );
    void RemoveHeroes( const Heroes * hero );
    const KingdomCastles & GetCastles() const { return _castles; }
    KingdomCastles & GetCastles() { return _castles; }
    const KingdomHeroes & GetHeroes() const { return _heroes; }
    KingdomHeroes & GetHeroes() { return _heroes; }

    uint32_t GetCountCastle() const;
    uint32_t GetCountTown() const;
    uint32_t GetCountMarketplace() const;
    uint32_t GetCountThievesGuild() const;
    // The Necromancer towns that have built their shrine.
    uint32_t GetCountNecromancyShrineBuild() const;
    uint32_t GetCountBuilding( uint32_t building ) const;

    // The earliest hero whose army no later hero's beats; null without heroes.
    Heroes * GetBestHero() const;
    // The strongest creature of every hero's and every town's army (creature 0 without any).
    Monster GetStrongestMonster() const;
    double GetArmiesStrength() const;

    bool isLoss() const { return _castles.empty() && _heroes.empty(); }
    bool isLosingGame() const { return _castles.empty(); }
    uint32_t GetLostTownDays() const { return _lostTownDays; }

    static uint32_t GetMaxHeroes();
    // Room for another hero, and with the check the hire price of a hero of that level.
    bool AllowRecruitHero( bool checkPayment, int level ) const;

    void SetLastBattleWinHero( const Heroes & hero ) { _lastBattleWinHeroID = hero.GetID(); }
    // Null while nobody has won a battle for the kingdom.
    Heroes * GetLastBattleWinHero() const;
    int32_t GetLastBattleWinHeroID() const { return _lastBattleWinHeroID; }

    // Hire slots.
    // Refills a slot that is empty or whose hero was taken (hired, jailed, put on the map)
    // with a free hero: on the first refresh of the game slot 1 offers the kingdom's race
    // (or, in a campaign, a free hero the campaign awarded), otherwise any race; the two
    // slots never offer the same hero. Nobody (72) when no hero is free.
    Recruits & GetRecruits();
    const Recruits & GetCurrentRecruits() const { return _recruits; }
    Recruits & GetCurrentRecruits() { return _recruits; }
    // When a map starts: a hero of the kingdom standing just below one of its towns goes
    // into that town; when none did and the map gives every player a starting hero, the
    // first castle (else the first town) hires a free hero of its race. Only while the
    // kingdom plays.
    void ApplyPlayWithStartingHero();

    // A beaten hero of the kingdom goes back on offer to it, dated today.
    void appendSurrenderedHero( Heroes & hero );

    // Visits. Only the first record of a tile index counts.
    void SetVisited( int32_t index, int32_t object );
    bool isVisited( const Maps::Tiles & tile ) const;
    bool isVisited( int32_t index, int32_t object ) const;
    bool isVisited( int32_t object ) const;
    uint32_t CountVisitedObjects( int32_t object ) const;
    const std::list<IndexObject> & GetVisitedObjects() const { return _visitObjects; }
    // Whether the computer player should consider visiting the tile's object.
    bool isValidKingdomObject( const Maps::Tiles & tile, int32_t object ) const;

    void SetVisitTravelersTent( const int color ) { _visitedTents |= ( 1u << ( color & 31 ) ); }
    bool IsVisitTravelersTent( const int color ) const { return ( _visitedTents & ( 1u << ( color & 31 ) ) ) != 0; }

    Puzzle & PuzzleMaps() { return _puzzle; }
    const Puzzle & PuzzleMaps() const { return _puzzle; }

    // The kingdom overview screen, until the player closes it.
    void openOverviewDialog();

    int32_t GetOverviewPosition() const { return _overviewPosition; }
    void SetOverviewPosition( const int32_t position ) { _overviewPosition = position; }

    // Kingdom queries
    // The artifacts all the kingdom's heroes carry.
    uint32_t GetCountArtifacts() const;
    // Whether some hero of the kingdom may still move today.
    bool HeroesMayStillMove() const;
    // Whether a hero carrying the "Crystal Ball" sees that far: its visions distance
    // reaches the approximate distance from the hero to the tile.
    bool IsTileVisibleFromCrystalBall( int32_t index ) const;

    enum : int
    {
        INCOME_MINES = 0x1,
        INCOME_CASTLES = 0x2,
        INCOME_ARTIFACTS = 0x4,
        INCOME_HEROES = 0x8,
        INCOME_ALL = 0xff
    };

    // Turns
    // The calendar's actions for this kingdom. The new day counts down the days left
    // without a town and takes a beaten kingdom out of the game; otherwise it pays the
    // income (from the second day on) and the day's dated events.
    void ActionNewDay();
    void ActionNewWeek();
    void ActionNewMonth();
    // Takes a kingdom that is still in the game out of it: its heroes go free, its towns
    // turn neutral and its captured objects are released.
    void LossPostActions();

    // Routes before a turn
    // A human kingdom's heroes plan their routes again toward their destinations; the
    // heroes of any other kingdom start the turn without a route.
    void ActionBeforeTurn();

private:
    int _color{ 0 };
    int32_t _lastBattleWinHeroID;
    Funds _funds;
    uint32_t _lostTownDays;
    KingdomCastles _castles;
    KingdomHeroes _heroes;
    Recruits _recruits;
    std::list<IndexObject> _visitObjects;
    Puzzle _puzzle;
    uint32_t _visitedTents{ 0 };
    // Kept empty and saved; nothing fills it.
    VecHeroes _heroesCondLoss;
    int32_t _overviewPosition{ -1 };

    friend StreamBase & operator<<( StreamBase & stream, const Kingdom & kingdom );
    friend StreamBase & operator>>( StreamBase & stream, Kingdom & kingdom );
};

class Kingdoms
{
public:
    static constexpr size_t SLOTS = 7;

    // The slot of a colour bit; the seventh slot for any other value.
    Kingdom & GetKingdom( int color );
    const Kingdom & GetKingdom( int color ) const;

    // Every slot reset; Init then sets up the slot of each player colour of the game.
    void clear();
    void Init();

    // The weekly reset of the hire slots: a slot keeps a hero that retreated or
    // surrendered today or yesterday while its kingdom plays; every other slot is
    // emptied. Returns the heroes still on offer.
    std::set<Heroes *> resetRecruits();

    // ApplyPlayWithStartingHero for every kingdom that plays.
    void ApplyPlayWithStartingHero();

    // The colours of the kingdoms that still own a town or a hero.
    int GetNotLossColors() const;

    // Every hero and town with a colour goes to that colour's kingdom.
    void AddHeroes( const AllHeroes & heroes );
    void AddCastles( const std::vector<Castle *> & castles );

    // Turns
    // The calendar's actions of every kingdom whose player is in the game, in slot order.
    void NewDay();
    void NewWeek();
    void NewMonth();
    // The weekly tribute of the captured objects of one type, once to every kingdom in
    // the game: a human kingdom gets it through a dated event of that day (whose message
    // tells the player what arrived), any other straight into its treasury.
    void AddTributeEvents( CapturedObjects & objects, uint32_t day, int objectType );

    // Kingdom queries
    // The colour of the first kingdom, in slot order, that has a colour and meets the
    // victory condition, else 0. Whether a kingdom meets it is the world's victory rule,
    // given as `isWins( kingdom, condition )`.
    int FindWins( int condition, const std::function<bool( const Kingdom &, int )> & isWins ) const;

    size_t size() const { return _kingdoms.size(); }
    std::array<Kingdom, SLOTS>::iterator begin() { return _kingdoms.begin(); }
    std::array<Kingdom, SLOTS>::iterator end() { return _kingdoms.end(); }
    std::array<Kingdom, SLOTS>::const_iterator begin() const { return _kingdoms.begin(); }
    std::array<Kingdom, SLOTS>::const_iterator end() const { return _kingdoms.end(); }

private:
    std::array<Kingdom, SLOTS> _kingdoms;

    friend StreamBase & operator<<( StreamBase & stream, const Kingdoms & kingdoms );
    friend StreamBase & operator>>( StreamBase & stream, Kingdoms & kingdoms );
};

StreamBase & operator<<( StreamBase & stream, const Kingdom & kingdom );
StreamBase & operator>>( StreamBase & stream, Kingdom & kingdom );
StreamBase & operator<<( StreamBase & stream, const Kingdoms & kingdoms );
StreamBase & operator>>( StreamBase & stream, Kingdoms & kingdoms );
