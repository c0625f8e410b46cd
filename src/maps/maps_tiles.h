// One square of the adventure map and the object sprites on it.
//
// The world keeps every tile of the map by value, indexed by map index (y times width
// plus x). A tile holds its ground sprite, one main object (the sprite whose object
// code, sheet, index and unique id the tile reports), two ordered layers of further
// object sprites (addons), the object code, its passability towards each neighbour,
// fog by colour, the hero standing on it, three bytes of object contents, a road flag
// and a region number. All sprites of one map object carry the same unique id, on
// every tile the object covers; removing or replacing an object goes by that id.
//
// What the three content bytes mean depends on the object: a monster tile keeps its
// count in quantity1 (high byte) and quantity2 (low byte) and its join condition in
// the low two bits of quantity3; a guarded artifact keeps its guard variant in the high
// four bits of quantity2. Captured objects keep owner and guards in the world's table
// of captured objects, not on the tile.
//
// Every change of a tile's object code or of the hero on it asks the world's
// pathfinders to search again. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "icn.h"
#include "math_base.h"
#include "monster.h"
#include "mp2.h"
#include "mp2_records.h"
#include "troop.h"

class Funds;
class Heroes;

namespace norvane {
    class Image;
}

namespace Interface {
    class GameArea;
}
class StreamBase;
struct ResourceCount;

namespace Skill {
    class Secondary;
}

class Spell;
class Artifact;

namespace Maps {
    // One extra sprite on a tile.
    struct TilesAddon
    {
        TilesAddon() = default;
        TilesAddon( const uint8_t level_, const uint32_t uid, const uint8_t tileset_, const uint8_t index_ )
            : uniq( uid ), level( level_ ), tileset( tileset_ ), index( index_ )
        {}

        // Bit 1 of the layer: the sprite does not make its tile an object tile.
        bool isUpperLayer() const { return ( level & 0x02 ) != 0; }

        // A road sprite of a town sheet or of "ROAD.ICN".
        bool isRoad() const;
        bool isShadow() const;

        std::string String( int level ) const;

        // Resource and artifact sprites are the odd indexes of their sheets; the even
        // ones are their shadows.
        static bool isResource( const TilesAddon & addon );
        static bool isArtifact( const TilesAddon & addon );
        static bool isFlag32( const TilesAddon & addon );
        static bool hasSpriteAnimation( const TilesAddon & addon ) { return ( addon.tileset & 0x01 ) != 0; }

        // Higher layers first.
        static bool PredicateSortRules1( const TilesAddon & first, const TilesAddon & second )
        {
            return ( first.level & 0x03 ) > ( second.level & 0x03 );
        }

        // The id of the map object the sprite belongs to.
        uint32_t uniq{ 0 };
        // Only the two low bits matter: the sort order of the tile's sprites, and bit 1
        // as above.
        uint8_t level{ 0 };
        // Sheet number in bits 2-7, bit 0 animated.
        uint8_t tileset{ 0 };
        uint8_t index{ 0 };
    };

    // The sprites of one layer in drawing order.
    class Addons : public std::vector<TilesAddon>
    {
    public:
        // Removes every sprite of that object.
        void Remove( uint32_t uid );
    };

    class Tiles
    {
    public:
        // The join condition of a wandering stack (bits 0-1 of quantity3).
        enum : uint8_t
        {
            JOIN_CONDITION_SKIP = 0,
            JOIN_CONDITION_MONEY = 1,
            JOIN_CONDITION_FREE = 2,
            JOIN_CONDITION_MONEY_ALSO = 3
        };

        Tiles() = default;
        // A tile of a map being read, not yet the world's: its record and the addon records of its chain in the
        // file's order, sorted once as AddonsSort does. Each layer takes its memory once, for every sprite it ends
        // with; nothing of the world changes.
        Tiles( int32_t index, const MP2::mp2tile_t & mp2, const std::vector<MP2::mp2addon_t> & chain );

        // Loading from the map file's records. The loader pushes the addon records of
        // the tile's chain and then sorts once, which chooses the main object.
        void Init( int32_t index, const MP2::mp2tile_t & mp2 );
        void AddonsPushLevel1( const MP2::mp2tile_t & mp2 );
        void AddonsPushLevel2( const MP2::mp2tile_t & mp2 );
        void AddonsPushLevel1( const MP2::mp2addon_t & mp2 );
        void AddonsPushLevel2( const MP2::mp2addon_t & mp2 );
        void AddonsPushLevel1( const TilesAddon & addon );
        void AddonsSort();

        int32_t GetIndex() const { return _tileIndex; }
        norvane::Point GetCenter() const;

        // The object code of the tile; unless told to ignore a hero standing here, the
        // object under the hero (none when the hero does not exist).
        MP2::MapObjectType GetObject( const bool ignoreObjectUnderHero = true ) const;
        bool isObject( const MP2::MapObjectType object ) const { return _mp2Object == object; }
        void SetObject( const MP2::MapObjectType object );

        Heroes * GetHeroes() const;
        // With a hero: the hero keeps the object under it and the tile shows the hero.
        // Without: the object under the leaving hero comes back (or the tile is emptied).
        void SetHeroes( Heroes * hero );

        uint32_t GetObjectUID() const { return _uniq; }
        uint8_t GetObjectTileset() const { return _objectTileset; }
        // A wandering monster's sprite in the small monster sheet: the monster id minus 1.
        uint8_t GetObjectSpriteIndex() const { return _objectIndex; }
        bool hasSpriteAnimation() const { return ( _objectTileset & 0x01 ) != 0; }
        // Layer bits of the main object.
        uint8_t getLayerType() const { return _level; }
        // The main sprite is gone; its id and the object code stay.
        void resetObjectSprite();

        const Addons & getLevel1Addons() const { return _addonsLevel1; }
        const Addons & getLevel2Addons() const { return _addonsLevel2; }
        const TilesAddon * FindAddonLevel1( uint32_t uid ) const;
        const TilesAddon * FindAddonLevel2( uint32_t uid ) const;
        TilesAddon * FindAddonLevel1( const uint32_t uid )
        {
            return const_cast<TilesAddon *>( static_cast<const Tiles *>( this )->FindAddonLevel1( uid ) );
        }
        TilesAddon * FindAddonLevel2( const uint32_t uid )
        {
            return const_cast<TilesAddon *>( static_cast<const Tiles *>( this )->FindAddonLevel2( uid ) );
        }

        uint16_t TileSpriteIndex() const { return static_cast<uint16_t>( _packedTileSprite & 0x3FFF ); }
        uint8_t TileSpriteShape() const { return static_cast<uint8_t>( _packedTileSprite >> 14 ); }
        void SetTile( uint16_t spriteIndex, uint8_t shape );
        static uint16_t PackTileSpriteIndex( uint16_t spriteIndex, uint8_t shape );

        // A Maps::Ground bit.
        int GetGround() const;
        bool isWater() const { return TileSpriteIndex() < 30; }
        bool isRoad() const { return _roadFlag || _mp2Object == MP2::OBJ_CASTLE; }
        bool isStream() const;
        bool isShadow() const;
        bool isClearGround() const;
        // The object has a sprite here that makes this an object tile.
        bool doesObjectExist( uint32_t uid ) const;

        uint32_t GetRegion() const { return _region; }
        // Impassable tiles belong to no region.
        void UpdateRegion( uint32_t id );

        // Fog: a set bit hides the tile from that colour.
        uint8_t GetFogColors() const { return _fogColors; }
        // Fogged for a colour mask while all its bits are set, so always for no colour.
        bool isFog( const int colors ) const { return ( _fogColors & colors ) == colors; }
        void ClearFog( int colors );

        // Passability: a Direction mask of the neighbours a step may go to or come from.
        uint16_t GetPassable() const { return _passable; }
        int getOriginalPassability() const;
        void setInitialPassability();
        void updatePassability();
        bool isPassableTo( int direction ) const { return ( _passable & direction ) != 0; }
        bool isPassableFrom( int direction, bool fromWater, bool skipFog, int heroColor ) const;
        // Opens or closes the top-left side of a troll bridge.
        void SetObjectPassable( bool pass );
        bool isTallObject() const;
        bool isDetachedObject() const;
        // Sheet numbers (tileset byte shifted right by 2) of the tile's sprites.
        std::vector<uint8_t> getValidTileSets() const;
        bool containsTileSet( const std::vector<uint8_t> & tileSets ) const;
        // The entrance tile of the object that a non-action tile belongs to; -1 for none.
        static int32_t getIndexOfMainTile( const Tiles & tile );

        static bool isShadowSprite( ICN::IcnId icn, uint8_t index );
        static bool isShadowSprite( uint8_t tileset, uint8_t index );

        // Object codes and sprites fixed while a map is prepared.
        static void fixTileObjectType( Tiles & tile );
        static MP2::MapObjectType GetBrannockObject( uint8_t tileset, uint8_t index );
        void FixObject();
        static void UpdateRNDArtifactSprite( Tiles & tile );
        static void UpdateRNDResourceSprite( Tiles & tile );

        // Owner flags of captured objects.
        const TilesAddon * FindFlags() const;
        void removeFlags();
        void CorrectFlags32( int color, uint8_t index, bool up );
        void CaptureFlags32( MP2::MapObjectType object, int color );

        void setBoat( int direction );
        // 0 when the main sprite is not a boat.
        int getBoatDirection() const;

        // Removes every sprite of the object from this tile.
        void Remove( uint32_t uid );
        // Takes an object's sprites off the map; the object code is set by the caller.
        void RemoveObjectSprite();
        void RemoveJailSprite();
        // Open water, or coast when land lies beside water.
        void setAsEmpty();
        void updateEmpty();

        void ReplaceObjectSprite( uint32_t uid, uint8_t oldSheet, uint8_t newTileset, uint8_t oldIndex, uint8_t newIndex );
        void UpdateObjectSprite( uint32_t uid, uint8_t oldSheet, uint8_t newTileset, int indexOffset );
        static void updateTileById( Tiles & tile, uint32_t uid, uint8_t index );
        // The id of the object whose sprite lies on that sheet here, 0 for none.
        uint32_t getObjectIdByICNType( ICN::IcnId icn ) const;

        static void UpdateAbandoneMineSprite( Tiles & tile );
        static void UpdateAbandoneMineLeftSprite( uint8_t & tileset, uint8_t & index, int resource );
        static void UpdateAbandoneMineRightSprite( uint8_t & tileset, uint8_t & index );

        // The numbers that pair barriers with the tents that open them; 0 for none.
        static int ColorFromBarrierSprite( uint8_t tileset, uint8_t index );
        static int ColorFromTravellerTentSprite( uint8_t tileset, uint8_t index );
        // Colour and race of a hero sprite placed in a map.
        static std::pair<int, int> ColorRaceFromHeroSprite( uint32_t index );

        bool isCaptureObjectProtected() const;
        bool GoodForUltimateArtifact() const;

        // A debug description, one "label: value" line each.
        std::string String() const;

        // Contents
        //
        // The three content bytes of an object's action tile. Unless stated, an
        // accessor reads the tile's code through a standing hero (the object under it).
        //   monster:                 quantity1 count high byte, quantity2 low byte,
        //                            quantity3 join condition (bits 0-1), fixed count (bit 7)
        //   dwelling, genie lamp:    population, high byte then low byte
        //   mines, mills, resources: resource, amount (gold in hundreds); a mine's
        //                            quantity3 is the guardian spell
        //   chests, graveyards, ...: artifact, gold in hundreds or variant (high nibble)
        //   artifact:                artifact (a scroll's spell), variant and the icon
        //                            index plus 1 of a resource asked for (low nibble)
        //   shrines, pyramid:        spell; witch's hut: secondary skill
        //   barrier, tent:           the number that pairs them
        // Every id read from a byte goes through its table's checked constructor; a
        // byte outside the table reads as none. Counts and populations stop at 65535.
        uint8_t GetQuantity1() const { return _quantity1; }
        uint8_t GetQuantity2() const { return _quantity2; }
        uint8_t GetQuantity3() const { return _quantity3; }

        // The high and the low nibble of quantity2.
        uint8_t QuantityVariant() const { return static_cast<uint8_t>( _quantity2 >> 4 ); }
        uint8_t QuantityExt() const { return static_cast<uint8_t>( _quantity2 & 0x0F ); }
        void QuantitySetVariant( const uint8_t variant );
        void QuantitySetExt( const uint8_t ext );

        // A witch's hut's skill; Leadership or Wisdom asked of a hero by an artifact.
        Skill::Secondary QuantitySkill() const;
        void QuantitySetSkill( const int skill );
        // The spell of a shrine, a pyramid or a scroll lying on the map.
        Spell QuantitySpell() const;
        void QuantitySetSpell( const int spell );
        // No artifact (103) where the object keeps none. A scroll is built with its spell.
        Artifact QuantityArtifact() const;
        void QuantitySetArtifact( const Artifact & artifact );
        // Gold is stored in hundreds.
        void QuantitySetResource( const int resource, const uint32_t count );
        uint32_t QuantityGold() const;
        ResourceCount QuantityResourceCount() const;
        Funds QuantityFunds() const;

        // A barrier's or a travellers' tent's number, otherwise the owner of a captured
        // object (setting it captures the object).
        int QuantityColor() const;
        void QuantitySetColor( const int color );
        Monster QuantityMonster() const;
        // The guards of a captured object, otherwise the tile's creature with its count.
        Troop QuantityTroop() const;

        // Whether the object still has something to give.
        bool QuantityIsValid() const;
        // Empties the object; a picked-up object leaves the map.
        void QuantityReset();
        // Fills the object's contents on a new map (firstLoad) and refreshes them weekly.
        void QuantityUpdate( const bool firstLoad );

        uint32_t MonsterCount() const { return static_cast<uint32_t>( _quantity1 ) * 256 + _quantity2; }
        // The count is kept in 16 bits and stops at 65535.
        void MonsterSetCount( const uint32_t count );
        // Only a wandering monster tile (not looked through a hero) has a join condition
        // and a fixed count.
        uint8_t MonsterJoinCondition() const;
        void MonsterSetJoinCondition( const uint8_t condition );
        bool MonsterJoinConditionSkip() const;
        bool MonsterJoinConditionFree() const;
        bool MonsterFixedCount() const;
        void MonsterSetFixedCount();

        // A stack placed during play: a count of 0 draws one, any other is fixed.
        static void PlaceMonsterOnTile( Tiles & tile, const Monster & monster, const uint32_t count );
        // The wandering monster of the map file, or a random monster drawn now.
        static void UpdateMonsterInfo( Tiles & tile );
        static void UpdateDwellingPopulation( Tiles & tile, const bool firstLoad );
        // Weekly growth of a wandering stack.
        static void UpdateMonsterPopulation( Tiles & tile );

    private:
        void updateArtifactContents();
        // A random artifact that nothing can be drawn for leaves the map.
        void removeUndrawableArtifact();
        static void setMonsterSprite( Tiles & tile, const Monster & monster );
        static void setJoinCondition( Tiles & tile, const Monster & monster );

    public:
        // End of contents

        // Saving
        // The id of the hero the tile names, -1 for none; the hero need not exist.
        int getNamedHeroId() const { return static_cast<int>( _heroId ) - 1; }

        friend StreamBase & operator<<( StreamBase & stream, const Tiles & tile );
        friend StreamBase & operator>>( StreamBase & stream, Tiles & tile );

        // Drawing
        //
        // What each layer of the tile puts into an image, placed through the map view (which clips to its
        // area). `visibleTileROI` is in tile coordinates; a tile outside it draws nothing. In puzzle drawing the
        // sprites hidden for the puzzle are left out. Nothing here allocates, apart from the neighbour list of the
        // monster facing test.
        void RedrawTile( norvane::Image & dst, const norvane::Rect & visibleTileROI, const Interface::GameArea & area ) const;
        // The border stone of a point outside the map.
        static void RedrawEmptyTile( norvane::Image & dst, const norvane::Point & mp, const norvane::Rect & visibleTileROI,
                                     const Interface::GameArea & area );
        void RedrawBottom( norvane::Image & dst, const norvane::Rect & visibleTileROI, bool isPuzzleDraw,
                           const Interface::GameArea & area ) const;
        void RedrawAddon( norvane::Image & dst, const Addons & addons, const norvane::Rect & visibleTileROI, bool isPuzzleDraw,
                          const Interface::GameArea & area ) const;
        // The main object; not clipped to a visible rectangle.
        void RedrawObjects( norvane::Image & dst, bool isPuzzleDraw, const Interface::GameArea & area ) const;
        void RedrawMonster( norvane::Image & dst, const norvane::Rect & visibleTileROI, const Interface::GameArea & area ) const;
        void RedrawBoat( norvane::Image & dst, const norvane::Rect & visibleTileROI, const Interface::GameArea & area ) const;
        void RedrawBoatShadow( norvane::Image & dst, const norvane::Rect & visibleTileROI, const Interface::GameArea & area ) const;
        // Mine ghosts and guardians, then the level-2 addons.
        void RedrawTop( norvane::Image & dst, const norvane::Rect & visibleTileROI, bool isPuzzleDraw,
                        const Interface::GameArea & area ) const;
        // The owner flags of the tile below, drawn again.
        void RedrawTopFromBottom( norvane::Image & dst, const Interface::GameArea & area ) const;
        // The parts of the tile's objects drawn again over a hero walking past; with skipObjs the level-2 sprites whose
        // tileset byte reads as an action object code are left out.
        void RedrawBottom4Hero( norvane::Image & dst, const norvane::Rect & visibleTileROI, const Interface::GameArea & area ) const;
        void RedrawTop4Hero( norvane::Image & dst, const norvane::Rect & visibleTileROI, bool skipObjs,
                             const Interface::GameArea & area ) const;
        // The fog piece of a fogged tile for the colours.
        void RedrawFogs( norvane::Image & dst, int colors, const Interface::GameArea & area ) const;
        // A debugging aid that draws nothing.
        void RedrawPassable( norvane::Image & dst, const norvane::Rect & visibleTileROI, const Interface::GameArea & area ) const;
        // Every tile of the map within two tiles of this one is fogged for all the colours.
        bool isFogAllAround( int colors ) const;
        // Direction bits of the fogged neighbours (a neighbour off the map counts as fogged), plus the centre bit when
        // the tile itself is fogged.
        int GetFogDirections( int colors ) const;
        // The two small monster sprites of a monster (second 0 for none): facing a hero that attacks it, else standing
        // with an idle frame out of step with its neighbours.
        static std::pair<uint32_t, uint32_t> GetMonsterSpriteIndices( const Tiles & tile, uint32_t monsterIndex );
        // End of drawing

        // Mine guardians
        // The guardian spell of a mine entrance (Haunt or a Set Guardian spell), kept in quantity3.
        void setMineGuardianSpell( const int spell ) { _quantity3 = static_cast<uint8_t>( spell ); }

    private:
        // What a record sets apart from the sprite layers; the layers are left as they are.
        void setRecordFields( int32_t index, const MP2::mp2tile_t & mp2 );
        // Whether the record's level-1 sprite waits among the addons rather than being the main object.
        bool isRecordSpriteDecoration( const MP2::mp2tile_t & mp2 ) const;
        // The record's own sprites into the layers, after setRecordFields.
        void pushRecordSprites( const MP2::mp2tile_t & mp2 );

        // Whether every level-1 addon is a shadow (true for none).
        bool allLevel1AddonsAreShadows() const;
        bool hasMainSprite() const { return _objectTileset != 0 && _objectIndex != 255; }
        bool isMainSpriteShadow() const;
        // The code under a standing hero, as the passability rules read it.
        MP2::MapObjectType getCodeUnderHero() const { return GetObject( false ); }
        // Narrows the mask by the tile below; false when the tile ends up closed.
        bool updatePassabilityByTileBelow();
        const Tiles * getNeighbour( int direction ) const;
        Tiles * getNeighbour( int direction );

        Addons _addonsLevel1;
        Addons _addonsLevel2;
        int32_t _tileIndex{ 0 };
        uint16_t _packedTileSprite{ 0 };
        uint32_t _uniq{ 0 };
        uint8_t _objectTileset{ 0 };
        uint8_t _objectIndex{ 255 };
        MP2::MapObjectType _mp2Object{ MP2::OBJ_NONE };
        uint16_t _passable{ 511 };
        uint8_t _fogColors{ 63 };
        // The id of the hero standing here plus one; 0 for none.
        uint8_t _heroId{ 0 };
        uint8_t _quantity1{ 0 };
        uint8_t _quantity2{ 0 };
        uint8_t _quantity3{ 0 };
        bool _roadFlag{ false };
        uint32_t _region{ 0 };
        uint8_t _level{ 0 };
    };

    StreamBase & operator<<( StreamBase & stream, const TilesAddon & addon );
    StreamBase & operator>>( StreamBase & stream, TilesAddon & addon );
    StreamBase & operator<<( StreamBase & stream, const Tiles & tile );
    // Counts of addons are bounded by the bytes left before anything is allocated; a
    // count past them sets the stream's fail bit.
    StreamBase & operator>>( StreamBase & stream, Tiles & tile );

    // Fog of war. A reveal clears a circle of tiles for a colour and its allies; a
    // computer player sees farther by the difficulty's scouting bonus and is told of
    // every tile before it is revealed.
    void ClearFog( int32_t index, int radius, int color );
    int32_t getFogTileCountToBeRevealed( int32_t index, int radius, int color );

    // The monsters that guard a tile: the one on it and the neighbours that can step to
    // it, top-left first, in row order.
    std::vector<int32_t> getMonstersProtectingTile( int32_t index );
    bool isTileUnderProtection( int32_t index );
} // namespace Maps
