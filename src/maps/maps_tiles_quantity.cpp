#include "maps_tiles.h"

#include "world.h"

void Maps::Tiles::QuantitySetVariant( const uint8_t variant )
{
    _quantity2 = static_cast<uint8_t>( ( _quantity2 & 0x0F ) | ( variant << 4 ) );
}

void Maps::Tiles::QuantitySetExt( const uint8_t ext )
{
    _quantity2 = static_cast<uint8_t>( ( _quantity2 & 0xF0 ) | ( ext & 0x0F ) );
}

int Maps::Tiles::QuantityColor() const
{
    switch ( GetObject( false ) ) {
        case MP2::OBJ_BARRIER:
        case MP2::OBJ_TRAVELLERS_TENT:
            return _quantity1;
        default:
            return world.ColorCapturedObject( _tileIndex );
    }
}

Monster Maps::Tiles::QuantityMonster() const
{
    const MP2::MapObjectType object = GetObject( false );
    switch ( object ) {
        case MP2::OBJ_MONSTER:
            return Monster( _objectIndex + 1 );
        case MP2::OBJ_GENIE_LAMP:
            return Monster( Monster::GENIE );
        case MP2::OBJ_PEASANT_HUT:
        case MP2::OBJ_THATCHED_HUT:
            return Monster( Monster::PEASANT );
        case MP2::OBJ_ARCHERS_HOUSE:
            return Monster( Monster::ARCHER );
        case MP2::OBJ_GOBLIN_HUT:
            return Monster( Monster::GOBLIN );
        case MP2::OBJ_WATCH_TOWER:
            return Monster( Monster::ORC );
        case MP2::OBJ_TROLL_BRIDGE:
            return Monster( Monster::TROLL );
        case MP2::OBJ_TREE_HOUSE:
        case MP2::OBJ_TREE_CITY:
            return Monster( Monster::SPRITE );
        case MP2::OBJ_DWARF_COTTAGE:
            return Monster( Monster::DWARF );
        case MP2::OBJ_CAVE:
            return Monster( Monster::CENTAUR );
        case MP2::OBJ_DRAGON_CITY:
            return Monster( Monster::RED_DRAGON );
        case MP2::OBJ_HALFLING_HOLE:
            return Monster( Monster::HALFLING );
        case MP2::OBJ_EXCAVATION:
            return Monster( Monster::SKELETON );
        case MP2::OBJ_CITY_OF_THE_DEAD:
            return Monster( Monster::POWER_LICH );
        case MP2::OBJ_WAGON_CAMP:
            return Monster( Monster::ROGUE );
        case MP2::OBJ_DESERT_TENT:
            return Monster( Monster::NOMAD );
        case MP2::OBJ_BARROW_MOUNDS:
            return Monster( Monster::GHOST );
        case MP2::OBJ_RUINS:
            return Monster( Monster::MEDUSA );
        case MP2::OBJ_EARTH_SUMMONING_ALTAR:
            return Monster( Monster::EARTH_ELEMENTAL );
        case MP2::OBJ_AIR_SUMMONING_ALTAR:
            return Monster( Monster::AIR_ELEMENTAL );
        case MP2::OBJ_FIRE_SUMMONING_ALTAR:
            return Monster( Monster::FIRE_ELEMENTAL );
        case MP2::OBJ_WATER_SUMMONING_ALTAR:
            return Monster( Monster::WATER_ELEMENTAL );
        default:
            break;
    }

    if ( MP2::isCaptureObject( object ) ) {
        return Monster( world.GetCapturedObject( _tileIndex ).GetTroop().GetID() );
    }
    return Monster( Monster::UNKNOWN );
}

Troop Maps::Tiles::QuantityTroop() const
{
    if ( MP2::isCaptureObject( GetObject( false ) ) ) {
        return world.GetCapturedObject( _tileIndex ).GetTroop();
    }
    return Troop( QuantityMonster(), MonsterCount() );
}

void Maps::Tiles::MonsterSetCount( const uint32_t count )
{
    _quantity1 = static_cast<uint8_t>( ( count >> 8 ) & 0xFF );
    _quantity2 = static_cast<uint8_t>( count & 0xFF );
}

uint8_t Maps::Tiles::MonsterJoinCondition() const
{
    return _mp2Object == MP2::OBJ_MONSTER ? static_cast<uint8_t>( _quantity3 & 0x03 ) : 0;
}

void Maps::Tiles::MonsterSetJoinCondition( const uint8_t condition )
{
    _quantity3 = static_cast<uint8_t>( ( _quantity3 & 0xFC ) | ( condition & 0x03 ) );
}

bool Maps::Tiles::MonsterJoinConditionSkip() const
{
    return _mp2Object != MP2::OBJ_MONSTER || MonsterJoinCondition() == JOIN_CONDITION_SKIP;
}

bool Maps::Tiles::MonsterJoinConditionFree() const
{
    return _mp2Object == MP2::OBJ_MONSTER && MonsterJoinCondition() == JOIN_CONDITION_FREE;
}
