// A town on the adventure map: its race, owner, entrance tile, the set of buildings it
// has built, its mage guild, the populations of its six dwellings and its garrison.
// This unit holds the building rules (what may be bought, what buying does, the per-race
// requirement and upgrade tables), the town's boats and the bonuses its buildings give
// to a defending commander, and the town's save record.
//
// A building is one bit of a 32-bit set, so that the buildings of a town are one mask.
//
// AllCastles is the world's list of towns, which owns them and finds the town whose
// footprint covers a map point; VecCastles is a kingdom's list of references to towns.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "army.h"
#include "captain.h"
#include "castle_mage_guild.h"
#include "map_position.h"
#include "players.h"
#include "resource.h"

class StreamBase;
class StreamBuf;
namespace norvane {
    class RandomMonsterAnimation;
}
class Heroes;
class HeroBase;
namespace Maps {
    class Tiles;
}

enum building_t : uint32_t
{
    BUILD_NOTHING = 0x00000000,
    BUILD_THIEVESGUILD = 0x00000001,
    BUILD_TAVERN = 0x00000002,
    BUILD_SHIPYARD = 0x00000004,
    BUILD_WELL = 0x00000008,
    BUILD_STATUE = 0x00000010,
    BUILD_LEFTTURRET = 0x00000020,
    BUILD_RIGHTTURRET = 0x00000040,
    BUILD_MARKETPLACE = 0x00000080,
    // The race's second well.
    BUILD_WEL2 = 0x00000100,
    BUILD_MOAT = 0x00000200,
    // The race's special building.
    BUILD_SPEC = 0x00000400,
    BUILD_CASTLE = 0x00000800,
    BUILD_CAPTAIN = 0x00001000,
    BUILD_SHRINE = 0x00002000,
    BUILD_MAGEGUILD1 = 0x00004000,
    BUILD_MAGEGUILD2 = 0x00008000,
    BUILD_MAGEGUILD3 = 0x00010000,
    BUILD_MAGEGUILD4 = 0x00020000,
    BUILD_MAGEGUILD5 = 0x00040000,
    // A town without a castle.
    BUILD_TENT = 0x00080000,
    DWELLING_MONSTER1 = 0x00100000,
    DWELLING_MONSTER2 = 0x00200000,
    DWELLING_MONSTER3 = 0x00400000,
    DWELLING_MONSTER4 = 0x00800000,
    DWELLING_MONSTER5 = 0x01000000,
    DWELLING_MONSTER6 = 0x02000000,
    DWELLING_UPGRADE2 = 0x04000000,
    DWELLING_UPGRADE3 = 0x08000000,
    DWELLING_UPGRADE4 = 0x10000000,
    DWELLING_UPGRADE5 = 0x20000000,
    DWELLING_UPGRADE6 = 0x40000000,
    // The second upgrade of the sixth dwelling.
    DWELLING_UPGRADE7 = 0x80000000
};

// The guest on a town's entrance tile and the guard on the tile above it; either may be null.
using CastleHeroes = std::pair<Heroes *, Heroes *>;

class Castle : public MapPosition, public BitModes, public ColorBase, public Control
{
public:
    // Mode bits of a town.
    enum : uint32_t
    {
        // The Castle building may be bought.
        ALLOWCASTLE = 0x0002,
        // The garrison was set by the map: a neutral town keeps it without reinforcements.
        CUSTOMARMY = 0x0004,
        // Cleared by buying a building, set again by the new day.
        ALLOWBUILD = 0x0008,
        CAPITAL = 0x0020
    };

    // Build status codes of CheckBuyBuilding; 1 means the building may be bought.
    enum : int
    {
        BUILDING_ALLOWED = 1,
        BUILDING_NONE = 0,
        BUILDING_NOT_TODAY = -1,
        BUILDING_ALREADY_BUILT = -2,
        BUILDING_NEEDS_CASTLE = -3,
        BUILDING_UNAVAILABLE = -4,
        BUILDING_NO_UPGRADE = -5,
        BUILDING_REQUIRES = -6,
        BUILDING_NO_FUNDS = -7
    };

    Castle();
    Castle( int32_t x, int32_t y, int race );
    // A town of an owner with a name and buildings already chosen.
    Castle( int race, int color, std::string name, const norvane::Point & center, uint32_t buildings = BUILD_NOTHING );
    Castle( const Castle & ) = delete;
    Castle & operator=( const Castle & ) = delete;
    ~Castle() override = default;

    // The 3 x 2 block of the town's picture over and beside the entrance, and the tiles
    // two to the left and right of it.
    bool isPosition( const norvane::Point & point ) const override;
    int GetControl() const override;

    const std::string & GetName() const { return _name; }
    int GetRace() const { return _race; }
    int GetColor() const { return _color; }
    uint32_t GetBuildings() const { return _building; }
    // A new owner for the town and its garrison.
    void ChangeColor( int color );

    // The town's own commander; it leads the garrison when no hero stands in the town.
    const Captain & GetCaptain() const { return _captain; }
    Captain & GetCaptain() { return _captain; }
    const MageGuild & GetMageGuild() const { return _mageGuild; }
    MageGuild & GetMageGuild() { return _mageGuild; }
    const Army & GetGarrison() const { return _army; }
    Army & GetGarrison() { return _army; }
    // The creatures waiting in dwelling levels 1 to 6 (slot 0 is level 1).
    const std::array<uint32_t, 6> & GetDwellingPopulations() const { return _dwelling; }
    // The population slot of a dwelling or upgrade bit, null for any other bit.
    uint32_t * GetDwelling( uint32_t building );

    CastleHeroes GetHeroes() const;

    // Whether the owner may hire that hero here now; the translated refusal goes into the
    // reason when one is given.
    bool AllowBuyHero( const Heroes & hero, std::string * reason = nullptr ) const;
    // Hires the hero onto the entrance, moving a guest up to the guard place first; the
    // kingdom pays and the guild teaches. Null when the hero cannot be hired.
    Heroes * RecruitHero( Heroes * hero );
    // Exchanges the guest on the entrance and the guard above it, updating the pair. A
    // town whose guard place lies off the map swaps nothing.
    void SwapCastleHeroes( CastleHeroes & heroes );

    // Picks a default name not yet in the set of used (translated) names; keeps the
    // current one when all of them are used.
    void setName( const std::set<std::string> & usedNames );
    void setName( std::string name ) { _name = std::move( name ); }
    // Clears the fog around the entrance for the owner.
    void Scoute() const;
    // A multi-line text for the tile debugger.
    std::string String() const;

    // Whether any of the given building bits is built.
    bool isBuild( const uint32_t building ) const { return ( _building & building ) != 0; }
    bool isCastle() const { return isBuild( BUILD_CASTLE ); }
    bool isCapital() const { return Modes( CAPITAL ); }
    int GetLevelMageGuild() const;
    bool HaveLibraryCapability() const;
    bool isLibraryBuild() const;
    bool isFortificationBuild() const;
    bool isNecromancyShrineBuild() const;

    uint32_t CountBuildings() const;
    uint32_t getBuildingValue() const;
    uint32_t GetBuildingRequirement( uint32_t building ) const;
    uint32_t GetUpgradeBuilding( uint32_t building ) const;
    int CheckBuyBuilding( uint32_t building ) const;
    bool AllowBuyBuilding( uint32_t building ) const { return CheckBuyBuilding( building ) == BUILDING_ALLOWED; }
    bool BuyBuilding( uint32_t building );
    // One summary code for the town icon: 1, -1, -3, -6, -7 or 0.
    static int GetAllBuildingStatus( const Castle & castle );

    static bool PredicateIsCastle( const Castle * castle ) { return castle != nullptr && castle->isCastle(); }
    static bool PredicateIsTown( const Castle * castle ) { return castle != nullptr && !castle->isCastle(); }
    static bool PredicateIsBuildBuilding( const Castle * castle, const uint32_t building )
    {
        return castle != nullptr && castle->isBuild( building );
    }

    static const char * GetStringBuilding( uint32_t building, int race );
    const char * GetStringBuilding( uint32_t building ) const { return GetStringBuilding( building, _race ); }
    static const char * GetDescriptionBuilding( uint32_t building, int race );
    // The description with its numbers filled in.
    std::string GetDescriptionBuilding( uint32_t building ) const;

    // Bonuses of the buildings to a commander defending the town; an explanation line
    // per bonus is appended to the text when one is given.
    int GetAttackModificator( std::string * text ) const;
    int GetDefenseModificator( std::string * text ) const;
    int GetPowerModificator( std::string * text ) const;
    int GetKnowledgeModificator( std::string * text ) const;
    int GetMoraleModificator( std::string * text ) const;
    int GetLuckModificator( std::string * text ) const;

    // The army that defends the town: the guard's, else the garrison.
    const Army & GetArmy() const;
    Army & GetArmy();
    // The guard's army, else the guest's, else the garrison.
    const Army & GetActualArmy() const;
    Army & GetActualArmy();

    void ActionPreBattle();
    void ActionAfterBattle( bool attackerWins );

    // Water on a shipyard-row tile inside the map, two rows below the entrance.
    bool HaveNearlySea() const;
    bool PresentBoat() const;
    bool AllowBuyBoat() const;
    // Places and pays a boat; false when no boat could be placed.
    bool BuyBoat() const;

    // Growth and recruiting
    // The weekly growth rule numbers: the Well's creatures for every dwelling, the growth
    // building's for the first, the week's creature's bonus and the month's percent.
    static uint32_t GetGrownWell();
    static uint32_t GetGrownWel2();
    static uint32_t GetGrownWeekOf();
    static uint32_t GetGrownMonthOf();

    // The highest built form of a dwelling bit (a dwelling may be upgraded in place); 0
    // for a bit that is no dwelling.
    uint32_t GetActualDwelling( uint32_t building ) const;
    // The creatures waiting in the slot of a dwelling or upgrade bit, built or not.
    uint32_t getMonstersInDwelling( uint32_t building ) const;
    // How many of the creature the funds buy from its slot now; 0 for another race.
    uint32_t getRecruitLimit( const Monster & monster, const Funds & funds ) const;

    // Buys a troop already sized by the caller into the defending army, else the guest's.
    // With no room anywhere nothing is paid; with the message flag the player is told.
    bool RecruitMonster( const Troop & troop, bool showMessage = true );
    // Buys up to the count of the best built form of the dwelling. With the force flag a
    // purchase that fails may instead replace a weaker troop of the defenders, for free.
    bool RecruitMonsterFromDwelling( uint32_t dwelling, uint32_t count, bool force = false );
    // The computer's purchase of the strongest creatures the budget allows.
    void recruitBestAvailable( Funds budget );

    // Estimates for the computer player: the garrison with what the budget buys now, its
    // strength with the whole treasury, and what a visit is worth to the hero.
    Troops getAvailableArmy( Funds budget ) const;
    double getArmyRecruitmentValue() const;
    double getVisitValue( const Heroes & hero ) const;

    // The calendar's actions of the town.
    void ActionNewDay();
    void ActionNewWeek();
    void ActionNewMonth();
    // One random troop of the race joins the garrison, larger as the game goes on.
    void JoinRNDArmy();

    // Map file record
    // Reads a 70-byte town record of a map file into this town, placed and raced by the
    // map's town list, then settles it (PostLoad). It adds buildings; it clears none
    // built before.
    void LoadFromMP2( StreamBuf & record );
    // The fix-ups that make a town read from a map consistent: populations, the race's
    // upgrades, captain, mage guild, neutral garrison, shipyard and shrine. Only
    // LoadFromMP2 runs it.
    void PostLoad();
    // The record of a town the map gave none: neutral, default buildings, no garrison of
    // its own, the Tent with the Castle allowed, and the race given (random for anything
    // but one race bit).
    static std::vector<uint8_t> defaultMP2Record( int race );

    // Siege estimate and teaching
    // How hard a siege of the town is for the attacker (or for any attacker when none is
    // given): the armies in the town, the towers of a castle, and a factor for the moat.
    double GetGarrisonStrength( const Heroes * attacker ) const;
    // The guild teaches the commander what it offers at the town's guild level.
    void MageGuildEducateHero( HeroBase & commander ) const;
    // The guild teaches the guest, the guard and a valid captain.
    void EducateHeroes();

    // The town screen's pictures
    // The sheet of the building's picture in the town view; 0 where the race has none.
    static int GetICNBuilding( uint32_t building, int race );
    // The sheet of the boat lying at the race's shipyard; 0 for a value that is no race.
    static int GetICNBoat( int race );
    // The town as the adventure map shows it, with the ground under it, at the screen point.
    void DrawImageCastle( const norvane::Point & point ) const;

    // The town's windows
    // The construction window: 0 closed (or the town has no castle), 1 next town, 2 previous
    // town, 3 a building confirmed (left in building, not bought yet), 4 a hero hired.
    int openConstructionDialog( uint32_t & building );
    // The hire dialog of a hero for this town: OK (2) when confirmed, else CANCEL (8). It
    // does not hire.
    int DialogBuyHero( const Heroes * hero ) const;
    // The buy dialog of the castle: OK (2) when confirmed, else CANCEL (8). It does not build.
    int DialogBuyCastle( bool buttons ) const;
    // The well: the week's creatures of every dwelling, and buying all of them at once.
    void OpenWell();
    // The well's window at its top-left corner without its buttons, each level's creature at the current frame of
    // its animation (levels 1 to 6 in order).
    void WellRedrawInfoArea( const norvane::PointBase2D<int> & origin,
                             const std::vector<norvane::RandomMonsterAnimation> & animations ) const;
    // The guild's spells by level, for the heroes in the town.
    void OpenMageGuild( const CastleHeroes & heroes ) const;
    // The week's rumour.
    void OpenTavern() const;

    // The town screen
    // Shows the town; returns 1 close, 2 next town, 3 previous town, 4 next town with
    // the construction window, 5 previous town with the construction window.
    int OpenDialog( bool readOnly, bool openConstructionWindow );
    // Answers the town screen in its place (tests); an empty answerer puts the screen back.
    using OpenDialogAnswerer = std::function<int( Castle & castle, bool readOnly, bool openConstructionWindow )>;
    static void SetOpenDialogAnswerer( OpenDialogAnswerer answerer );

private:
    friend StreamBase & operator<<( StreamBase & stream, const Castle & castle );
    friend StreamBase & operator>>( StreamBase & stream, Castle & castle );

    int _race{ 0 };
    uint32_t _building{ BUILD_NOTHING };
    // Declared after the race and the position, which it reads when it is made.
    Captain _captain{ *this };
    std::string _name;
    MageGuild _mageGuild;
    std::array<uint32_t, 6> _dwelling{};
    Army _army;
};

// A tile of the shipyard row holds a boat, empty or with a hero aboard.
bool TilePresentBoat( const Maps::Tiles & tile );

// Every town of the world, owned, in the order they were added, with an index from each
// point of a town's footprint (five by five around the entrance and the tile three rows
// above it) to the town.
class AllCastles
{
public:
    AllCastles() { _castles.reserve( 72 ); }
    AllCastles( const AllCastles & ) = delete;
    AllCastles & operator=( const AllCastles & ) = delete;

    // Takes the town. A footprint point another town already covers keeps that town,
    // but a town's own entrance and the tile above it always map to it.
    void AddCastle( std::unique_ptr<Castle> && castle );
    // The town covering the point, null when none does.
    Castle * Get( const norvane::Point & point ) const;
    // Scoute for every town whose colour is in the mask.
    void Scoute( int colors ) const;

    void Init() { Clear(); }
    void Clear();

    size_t size() const { return _castles.size(); }
    std::vector<std::unique_ptr<Castle>>::const_iterator begin() const { return _castles.begin(); }
    std::vector<std::unique_ptr<Castle>>::const_iterator end() const { return _castles.end(); }

    // Saving
    // Trades every town with the other list; no town moves in memory.
    void swap( AllCastles & other )
    {
        _castles.swap( other._castles );
        _castleTiles.swap( other._castleTiles );
    }

private:
    // One key per map point, negative coordinates included (a footprint may reach past
    // the map's edge).
    static uint64_t tileKey( const int32_t x, const int32_t y )
    {
        return ( static_cast<uint64_t>( static_cast<uint32_t>( x ) ) << 32 ) | static_cast<uint32_t>( y );
    }

    std::vector<std::unique_ptr<Castle>> _castles;
    // Every hero step and town lookup asks it: a hash, not a tree.
    std::unordered_map<uint64_t, size_t> _castleTiles;
};

// References to towns owned by the world; entries may be null (a damaged save).
class VecCastles : public std::vector<Castle *>
{
public:
    Castle * GetFirstCastle() const;
    // Highest building value first, null entries last.
    void SortByBuildingValue();
    void ChangeColors( int oldColor, int newColor );
};

// Saved-game records. A town reads into the existing one; a dwelling count above 6
// refuses the record. The town list replaces every town of the list. A reference list
// names towns by entrance index and reads after the world's towns.
StreamBase & operator<<( StreamBase & stream, const Castle & castle );
StreamBase & operator>>( StreamBase & stream, Castle & castle );
StreamBase & operator<<( StreamBase & stream, const AllCastles & castles );
StreamBase & operator>>( StreamBase & stream, AllCastles & castles );
StreamBase & operator<<( StreamBase & stream, const VecCastles & castles );
StreamBase & operator>>( StreamBase & stream, VecCastles & castles );
