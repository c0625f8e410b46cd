// The adventure-map hero: a commander (HeroBase) with a name, an owner colour,
// experience, secondary skills, an army, a route, the objects it visited and what it
// needs to walk and be drawn. Every hero of a game exists from the start in the world's
// pool of 73 records indexed by id; heroes only change owner.
//
// VecHeroes lists heroes it does not own (a kingdom's heroes); AllHeroes is the world's
// pool, which owns every hero it lists. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "army.h"
#include "heroes_base.h"
#include "maps.h"
#include "math_base.h"
#include "mp2.h"
#include "players.h"
#include "route.h"
#include "skill.h"

class Castle;
class Kingdom;
class StreamBase;
class StreamBuf;

namespace norvane {
    class Image;
}

namespace Maps {
    class Tiles;
}

namespace Interface {
    class GameArea;
}

namespace Visit {
    // Which list records a visit: the hero's own, or its kingdom's.
    enum type_t : int
    {
        LOCAL = 0,
        GLOBAL = 1
    };
} // namespace Visit

// The four seeds of one level-up, derived from the map seed and the hero's state so
// that a reloaded game offers the same choices.
struct HeroSeedsForLevelUp
{
    uint32_t seedPrimarySkill{ 0 };
    uint32_t seedSecondarySkill1{ 0 };
    uint32_t seedSecondarySkill2{ 0 };
    uint32_t seedSecondarySkillRandomChoose{ 0 };
};

class Heroes : public HeroBase, public ColorBase
{
public:
    // Hero ids: 0..70 the heroes of the map, 71 the developer's test hero, UNKNOWN no hero.
    enum : int
    {
        DEBUG_HERO = 71,
        UNKNOWN = 72
    };

    // Mode bits of a hero, in the HeroBase mode word.
    enum : uint32_t
    {
        SHIPMASTER = 0x1,
        MOVE_ENABLED = 0x8,
        OFFERED_FOR_HIRE = 0x40,
        IN_JAIL = 0x80,
        ACTED = 0x100,
        KEEP_MOVE_POINTS = 0x200,
        SLEEPING = 0x400,
        TOWN_GUARDIAN = 0x800,
        MAP_CUSTOMISED = 0x1000,
        NOT_DISMISSABLE = 0x2000,
        VISIONS_CAST = 0x4000,
        PATROL = 0x8000,
        CUSTOM_ARMY = 0x10000,
        CUSTOM_SKILLS = 0x20000,
        AI_TURN_DONE = 0x100000
    };

    // Portrait sizes.
    enum PortraitType : int
    {
        PORT_BIG = 1,
        PORT_MEDIUM = 2,
        PORT_SMALL = 3
    };

    // Battle result bits of the losing side, as SetFreeman takes them.
    enum : int
    {
        FREEMAN_LOSS = 1,
        FREEMAN_RETREAT = 2,
        FREEMAN_SURRENDER = 4
    };

    // The target of loading a saved game: id, portrait and race UNKNOWN.
    Heroes();
    // The hero of an id with the defaults of its race.
    Heroes( int heroId, int race );
    // The same hero brought to a level by automatic level-ups.
    Heroes( int heroId, int race, int level );
    Heroes( const Heroes & ) = delete;
    Heroes & operator=( const Heroes & ) = delete;
    ~Heroes() override = default;

    // Identity.
    int GetID() const { return _id; }
    void SetID( const int id ) { _id = id; }
    int GetPortraitId() const { return _portrait; }
    int GetRace() const override { return _race; }
    int GetColor() const override { return _color; }
    using ColorBase::SetColor;
    std::string GetName() const override { return _name; }
    void SetName( const std::string & name ) { _name = name; }
    int GetType() const override { return HEROES; }
    // The control of the kingdom of the hero's colour.
    int GetControl() const override;
    bool isValid() const override { return _id != UNKNOWN; }
    // Valid, colourless and not in jail.
    bool isFreeman() const;

    const Army & GetArmy() const override { return _army; }
    Army & GetArmy() override { return _army; }

    int GetKillerColor() const { return _killerColor; }
    void SetKillerColor( const int color ) { _killerColor = color; }

    // What the hero's tile showed before the hero stepped on it. A hero never records
    // another hero under itself.
    MP2::MapObjectType GetMapsObject() const { return static_cast<MP2::MapObjectType>( _objectTypeUnderHero ); }
    void SetMapsObject( const MP2::MapObjectType object ) { _objectTypeUnderHero = ( object == MP2::OBJ_HEROES ) ? MP2::OBJ_NONE : object; }

    const norvane::Point & GetCenterPatrol() const { return _patrolCenter; }
    void SetCenterPatrol( const norvane::Point & point ) { _patrolCenter = point; }
    int GetSquarePatrol() const { return _patrolDistance; }
    void SetSquarePatrol( const int distance ) { _patrolDistance = distance; }

    int32_t GetAttackedMonsterTileIndex() const { return _attackedMonsterTileIndex; }
    void SetAttackedMonsterTileIndex( const int32_t index ) { _attackedMonsterTileIndex = index; }

    uint32_t lastGroundRegion() const { return _lastGroundRegion; }
    void setLastGroundRegion( const uint32_t region ) { _lastGroundRegion = region; }

    int GetDirection() const { return _direction; }
    // 0 is ignored.
    void setDirection( int direction );
    int GetSpriteIndex() const { return _spriteIndex; }
    void SetSpriteIndex( const int index ) { _spriteIndex = index; }
    const norvane::Point & GetOffset() const { return _offset; }
    void SetOffset( const norvane::Point & offset ) { _offset = offset; }
    uint8_t getAlphaValue() const { return static_cast<uint8_t>( _alphaValue ); }
    void setAlphaValue( const uint8_t alpha ) { _alphaValue = alpha; }
    int getAIRole() const { return _aiRole; }
    void setAIRole( const int role ) { _aiRole = role; }

    const Route::Path & GetPath() const { return _path; }
    Route::Path & GetPath() { return _path; }

    uint32_t GetCountArtifacts() const;
    bool HasUltimateArtifact() const;
    bool IsFullBagArtifacts() const;

    bool isAction() const { return Modes( ACTED ); }
    void ResetAction() { ResetModes( ACTED ); }

    // Debug dump: one labelled line per field.
    std::string String() const;

    // Names and portraits. Any id outside 0..72 gives the name of UNKNOWN.
    static std::string GetName( int heroId );
    static const norvane::Image & GetPortrait( int portraitId, int size );
    const norvane::Image & GetPortrait( int size ) const;
    void PortraitRedraw( int32_t px, int32_t py, PortraitType type, norvane::Image & dstsf ) const;
    // Frames 0..25 of the small move-point and spell-point bars.
    int GetMobilityIndexSprite() const;
    int GetManaIndexSprite() const;

    // Owner changes.
    bool Recruit( int color, const norvane::Point & center );
    bool Recruit( const Castle & castle );
    // Leaves the kingdom and the map; `reason` holds FREEMAN_ bits of the losing side.
    void SetFreeman( int reason );

    // Statistics and visits
    // Effective primary skills; a text gets one explanation line per modifier.
    int GetAttack() const override;
    int GetDefense() const override;
    int GetPower() const override;
    int GetKnowledge() const override;
    virtual int GetAttack( std::string * text ) const;
    virtual int GetDefense( std::string * text ) const;
    virtual int GetPower( std::string * text ) const;
    virtual int GetKnowledge( std::string * text ) const;
    void IncreasePrimarySkill( int skill );

    int GetMorale() const override;
    int GetLuck() const override;
    int GetMoraleWithModificators( std::string * text = nullptr ) const;
    int GetLuckWithModificators( std::string * text = nullptr ) const;

    uint32_t GetMaxSpellPoints() const override;
    void ReplenishSpellPoints();

    uint32_t GetMaxMovePoints() const;
    // Saturates at the largest 32-bit value.
    void IncreaseMovePoints( uint32_t points );
    // Stores and returns move points x 1000 / maximum; -1 when the maximum is 0.
    int MovePointsScaleFixed();
    uint32_t UpdateMovementPoints( uint32_t movePoints, int skill ) const;

    int GetScoute() const;
    void Scoute( int tileIndex ) const;
    uint32_t GetVisionsDistance() const;

    double getStatsValue() const;
    double getMeetingValue( const Heroes & otherHero ) const;
    double getRecruitValue() const;

    // Experience, levels and secondary skills.
    static uint32_t GetExperienceFromLevel( int level );
    // 1..79; every 32-bit experience has a level.
    static int GetLevelFromExperience( uint32_t experience );
    static uint32_t GetStartingXp();
    int GetLevel() const { return GetLevelFromExperience( _experience ); }
    uint32_t GetExperience() const { return _experience; }
    // Adds with saturation and performs one level-up per level passed.
    void IncreaseExperience( uint32_t amount, bool autoselect = false );
    void LevelUp( bool skipSecondary, bool autoselect = false );
    using Skill::Primary::LevelUp;
    HeroSeedsForLevelUp GetSeedsForLevelUp() const;
    void LevelUpSecondarySkill( const HeroSeedsForLevelUp & seeds, int primary, bool autoselect = false );
    void LearnSkill( const Skill::Secondary & skill );
    bool HasSecondarySkill( int skill ) const;
    bool HasMaxSecondarySkill() const;
    const Skill::SecSkills & GetSecondarySkills() const { return _secSkills; }
    Skill::SecSkills & GetSecondarySkills() { return _secSkills; }
    int GetLevelSkill( int skill ) const override;
    uint32_t GetSecondaryValues( int skill ) const override;

    // Statistics and visits
    bool isVisited( const Maps::Tiles & tile, Visit::type_t type = Visit::LOCAL ) const;
    bool isObjectTypeVisited( MP2::MapObjectType object, Visit::type_t type = Visit::LOCAL ) const;
    void SetVisited( int32_t tileIndex, Visit::type_t type = Visit::LOCAL );
    void setVisitedForAllies( int32_t tileIndex ) const;
    void SetVisitedWideTile( int32_t tileIndex, MP2::MapObjectType objectType, Visit::type_t type = Visit::LOCAL );
    void markHeroMeeting( int heroId );
    void unmarkHeroMeeting();
    bool hasMetWithHero( int heroId ) const;

    void ActionNewDay();
    void ActionNewWeek();
    void ActionNewMonth();
    void ActionAfterBattle() override;
    void ActionPreBattle() override;

    bool MayStillMove( bool ignorePath, bool ignoreSleeper ) const;
    bool CanMove() const;
    bool isMoveEnabled() const { return Modes( MOVE_ENABLED ); }
    void SetMove( bool enable );
    bool isShipMaster() const override { return Modes( SHIPMASTER ); }
    void SetShipMaster( bool on );
    void ApplyPenaltyMovement( uint32_t penalty );
    void ResetMovePoints() { _movePoints = 0; }
    void Move2Dest( int32_t destination );
    void ActionNewPosition( bool allowMonsterAttack );
    void ShowPath( bool show );

    // Routes
    // Days to reach the tile by the current route's costs: 0 when unreachable, 1 with
    // today's move points, up to 7, and 8 beyond six more days.
    int GetRangeRouteDays( int32_t tileIndex ) const;
    // The route to the tile (a negative one: to the route's destination) from the world's
    // search; reset when there is none. True when the hero has a valid route.
    bool calculatePath( int destinationIdx );

    Castle * inCastle() const override;
    Castle * inCastleMutable() const;
    bool MayCastAdventureSpells() const;
    bool isLosingGame() const;
    bool PickupArtifact( const Artifact & artifact );
    // A book bought in a town (the castle given) is filled at once by the town's guild.
    bool BuySpellBook( const Castle * castle, int shrine = 0 );

    const std::list<IndexObject> & getVisitedObjects() const { return _visitedObjects; }

    // Map file record
    // Reads a 76-byte hero or jail record of a map file into this hero, standing at the
    // tile for the owner colour (0 for a jail) with the race the loader decided, then
    // settles it (PostLoad).
    void LoadFromMP2( int32_t tileIndex, int color, int race, StreamBuf & record );
    // Completes a hero read from a map file: its army, levels, spell book and points.
    // Only LoadFromMP2 runs it.
    void PostLoad();

    // Drawing
    // The tiles drawn again around the hero on the map, each -1 when not needed. The three
    // "over" tiles get their upper parts drawn over the hero, the two "under" tiles their
    // ground objects drawn again under it.
    struct RedrawIndex
    {
        int32_t overBelow{ -1 };
        int32_t overNextBelow{ -1 };
        int32_t overNext{ -1 };
        int32_t underBelow{ -1 };
        int32_t underNextBelow{ -1 };
    };
    // (dx, dy) is the screen position of the hero's tile; nothing is drawn for a tile
    // outside the visible tile rectangle. The hero, then its flag.
    void Redraw( norvane::Image & dst, int32_t dx, int32_t dy, const norvane::Rect & visibleTileROI,
                 const Interface::GameArea & area ) const;
    // The foam of a sailing boat in deep water, then the shadow.
    void RedrawShadow( norvane::Image & dst, int32_t dx, int32_t dy, const norvane::Rect & visibleTileROI,
                       const Interface::GameArea & area ) const;
    void SetRedrawIndexes();
    // The map drawing offers the tiles around the hero; a hero or boat there keeps its
    // own tile from being drawn over it.
    void UpdateRedrawTop( const Maps::Tiles & tile );
    void UpdateRedrawBottom( const Maps::Tiles & tile );
    const RedrawIndex & GetRedrawIndex() const { return _redrawIndex; }
    void RedrawTop( norvane::Image & dst, const norvane::Rect & visibleTileROI, const Interface::GameArea & area ) const;
    void RedrawBottom( norvane::Image & dst, const norvane::Rect & visibleTileROI, const Interface::GameArea & area,
                       bool isPuzzleDraw ) const;
    // A sailing hero surrounded by water: the tile it stands on or, in the second half
    // of a step, the tile it steps onto.
    bool isInDeepOcean() const;
    bool isInVisibleMapArea() const;

    // Object visits
    // The visit of the tile the hero reached: map events, then the object's handler.
    // `isDestination` is true when the hero ends its move there. A computer hero's visit
    // goes to its opponent instead.
    void Action( int tileIndex, bool isDestination );

    // Walking on the map
    // One movement tick: true once a step is done (the hero stands on a new tile or acted on
    // the object in front of it) and, when animated, the hero is still on the map. Fast does
    // a whole step per call.
    bool Move( bool fast );
    // One walking tick of the route's front step.
    bool MoveStep( bool fast );
    // One turning tick toward the direction.
    void AngleStep( int targetDirection );
    // Puts the frame into the walking row of the hero's direction.
    void SetValidDirectionSprite();
    // The signs (dx, dy) of the picture's movement at the current frame; (0, 0) when still.
    std::pair<int, int> MovementDirection() const;
    // Fade the hero out to invisible or in to opaque over the map, scrolling the view by the
    // offset every frame unless it is (0, 0).
    void FadeOut( const norvane::Point & offset = {} );
    void FadeIn( const norvane::Point & offset = {} );

    // Adventure spells
    // Casts an adventure spell from the map: true when it took effect and was charged.
    bool ActionSpellCast( const Spell & spell );

    // The hero screen
    // Shows the hero; returns a dialog code: CANCEL (8) closed, DISMISS (16) the player
    // confirmed the dismissal, PREV (128) or NEXT (256) the previous or next hero asked
    // for. The screen dismisses and switches nothing itself.
    int OpenDialog( bool readOnly, bool fade, bool disableDismiss, bool disableSwitch );
    // Answers the hero screen in its place (tests); an empty answerer puts the screen back.
    using OpenDialogAnswerer = std::function<int( Heroes & hero, bool readOnly, bool fade, bool disableDismiss, bool disableSwitch )>;
    static void SetOpenDialogAnswerer( OpenDialogAnswerer answerer );

    // The meeting screen: this hero on the left trades troops and artifacts with the other on the right until the
    // player closes it; every trade is written to both heroes at once.
    void MeetingDialog( Heroes & other );

protected:
    std::string _name;
    int32_t _killerColor{ 0 };
    uint32_t _experience{ 0 };
    int32_t _movePointsScale{ -1 };
    Skill::SecSkills _secSkills;
    Army _army;
    int32_t _id{ UNKNOWN };
    int32_t _portrait{ UNKNOWN };
    int32_t _race{ UNKNOWN };
    int32_t _objectTypeUnderHero{ MP2::OBJ_NONE };
    Route::Path _path;
    int32_t _direction{ 8 };
    int32_t _spriteIndex{ 18 };
    norvane::Point _offset;
    norvane::Point _patrolCenter;
    int32_t _patrolDistance{ 0 };
    std::list<IndexObject> _visitedObjects;
    uint32_t _lastGroundRegion{ 0 };
    RedrawIndex _redrawIndex;
    uint32_t _alphaValue{ 255 };
    int32_t _attackedMonsterTileIndex{ -1 };
    int32_t _aiRole{ 0 };

    friend StreamBase & operator<<( StreamBase & stream, const Heroes & hero );
    friend StreamBase & operator>>( StreamBase & stream, Heroes & hero );
};

// Heroes owned elsewhere.
class VecHeroes : public std::vector<Heroes *>
{
public:
    // The listed hero of id 0..71, null for any other id or when it is not listed.
    Heroes * Get( const int id ) const;
    // The first listed hero standing at the point.
    Heroes * Get( const norvane::Point & point ) const;
};

// The world's hero pool: it owns every hero it lists and deletes them on clear.
class AllHeroes : public VecHeroes
{
public:
    AllHeroes() { reserve( Heroes::UNKNOWN + 1 ); }
    AllHeroes( const AllHeroes & ) = delete;
    AllHeroes & operator=( const AllHeroes & ) = delete;
    ~AllHeroes() { clear(); }

    // Takes the hero.
    void add( Heroes * hero ) { push_back( hero ); }
    // Deletes every hero and creates the 73 records of a new map.
    void Init();
    void clear();

    // The hero standing in the town's entrance, and the one guarding it from the tile above.
    Heroes * GetGuest( const Castle & castle ) const;
    Heroes * GetGuard( const Castle & castle ) const;
    // A random free hero of the race (any standard hero when none of it is free).
    Heroes * GetFreeman( int race, int heroIDToIgnore ) const;
    Heroes * FromJail( int32_t index ) const;
    void Scoute( int colors ) const;
};

// The saved records. A pool must hold exactly 73 heroes whose ids are their positions
// (or UNKNOWN); a list may name only valid pool heroes, each once; anything else sets
// the stream's fail bit.
StreamBase & operator<<( StreamBase & stream, const Heroes & hero );
StreamBase & operator>>( StreamBase & stream, Heroes & hero );
StreamBase & operator<<( StreamBase & stream, const VecHeroes & heroes );
StreamBase & operator>>( StreamBase & stream, VecHeroes & heroes );
StreamBase & operator<<( StreamBase & stream, const AllHeroes & heroes );
StreamBase & operator>>( StreamBase & stream, AllHeroes & heroes );

// Adventure spells
// The jump of Town Gate and Town Portal into a town: false when there is no town or
// either index is off the map. The arrival is not a visit.
bool HeroesTownGate( Heroes & hero, const Castle * castle );
// The map indexes of the kingdom's towns without a guest hero, in the kingdom's order.
std::vector<int32_t> townPortalCandidates( const Kingdom & kingdom );
