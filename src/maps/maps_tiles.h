// One square of the adventure map: its index, the object type code on it, the hero
// standing on it and the three bytes that hold the object's contents. Only what the
// army rules read of a tile is here so far: the guards of a tile and the join terms
// of a wandering stack.
//
// What the three bytes mean depends on the object: a monster tile keeps its count in
// quantity1 (high byte) and quantity2 (low byte) and its join condition in the low
// two bits of quantity3; a guarded artifact keeps its guard variant in the high four
// bits of quantity2. Captured objects keep owner and guards in the world's table of
// captured objects, not on the tile.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "monster.h"
#include "mp2.h"
#include "troop.h"

namespace Maps {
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

        int32_t GetIndex() const { return _tileIndex; }
        // The world numbers its tiles when it sizes the map.
        void setIndex( const int32_t index ) { _tileIndex = index; }

        // The object code of the tile; unless told to ignore a hero standing here, the
        // object under the hero (none while that hero is not on the map).
        MP2::MapObjectType GetObject( const bool ignoreObjectUnderHero = true ) const;
        void SetObject( const MP2::MapObjectType object ) { _mp2Object = object; }
        // A wandering monster's sprite in the small monster sheet: the monster id minus 1.
        uint8_t GetObjectSpriteIndex() const { return _objectIndex; }
        void setObjectSpriteIndex( const uint8_t index ) { _objectIndex = index; }
        void setHeroId( const uint8_t heroIdPlusOne ) { _heroId = heroIdPlusOne; }

        uint8_t GetQuantity1() const { return _quantity1; }
        uint8_t GetQuantity2() const { return _quantity2; }
        uint8_t GetQuantity3() const { return _quantity3; }

        // The high and the low nibble of quantity2.
        uint8_t QuantityVariant() const { return static_cast<uint8_t>( _quantity2 >> 4 ); }
        uint8_t QuantityExt() const { return static_cast<uint8_t>( _quantity2 & 0x0F ); }
        void QuantitySetVariant( const uint8_t variant );
        void QuantitySetExt( const uint8_t ext );

        // A barrier's or a travellers' tent's colour code, otherwise the owner of a captured object.
        int QuantityColor() const;
        Monster QuantityMonster() const;
        // The guards of a captured object, otherwise the tile's creature with its count.
        Troop QuantityTroop() const;

        uint32_t MonsterCount() const { return static_cast<uint32_t>( _quantity1 ) * 256 + _quantity2; }
        // The count is kept in 16 bits.
        void MonsterSetCount( const uint32_t count );
        // Only a wandering monster tile (not looked through a hero) has a join condition.
        uint8_t MonsterJoinCondition() const;
        void MonsterSetJoinCondition( const uint8_t condition );
        bool MonsterJoinConditionSkip() const;
        bool MonsterJoinConditionFree() const;

    private:
        int32_t _tileIndex{ 0 };
        uint8_t _objectIndex{ 255 };
        MP2::MapObjectType _mp2Object{ MP2::OBJ_NONE };
        // The id of the hero standing here plus one; 0 for none.
        uint8_t _heroId{ 0 };
        uint8_t _quantity1{ 0 };
        uint8_t _quantity2{ 0 };
        uint8_t _quantity3{ 0 };
    };
} // namespace Maps
