/*
 * Keeps the record of which colour holds which map object, keyed by tile index, and answers
 * questions about it. World::CaptureObject writes a record through Set and then brings the castle
 * and the tile's flags into line with it. The counting methods compare one exact colour, while
 * ResetColor, ClearFog and tributeCapturedObjects take a mask and act on each object whose colour
 * is in it. Methods that walk the records skip indexes outside the map before they touch a tile.
 */
#include "world.h"

#include "castle.h"
#include "color.h"
#include "logging.h"
#include "maps.h"
#include "maps_tiles.h"
#include "serialize.h"

void CapturedObjects::Set( const int32_t index, const int32_t objectType, const int32_t color )
{
    // Creates the record if this index has none yet.
    CapturedObject & object = _objects[index];
    // The old colour must be compared before it is overwritten below. Guardians survive a repeated
    // capture by the same colour and are dropped when the owner changes.
    if ( object.objCol.color != color && object.guardians.isValid() ) {
        object.guardians.Reset();
    }
    object.objCol.objectType = objectType;
    object.objCol.color = color;
}

// An index without a record gives 0, and the lookup does not create one.
int32_t CapturedObjects::GetColor( const int32_t index ) const
{
    const auto found = _objects.find( index );
    return found == _objects.end() ? 0 : found->second.objCol.color;
}

uint32_t CapturedObjects::GetCount( const int32_t objectType, const int32_t color ) const
{
    uint32_t count = 0;
    for ( const auto & [index, object] : _objects ) {
        if ( Maps::isValidAbsIndex( index ) && object.objCol.objectType == objectType && object.objCol.color == color ) {
            ++count;
        }
    }
    return count;
}

// Covers only the five resources listed. Wood and mercury end in the default case with 0, because
// CountCapturedMines counts them by object type instead.
uint32_t CapturedObjects::GetCountMines( const int resource, const int32_t color ) const
{
    // A mine's sprite index tells what it digs.
    int spriteIndex = -1;
    switch ( resource ) {
        case Resource::ORE:
            spriteIndex = 0;
            break;
        case Resource::SULFUR:
            spriteIndex = 1;
            break;
        case Resource::CRYSTAL:
            spriteIndex = 2;
            break;
        case Resource::GEMS:
            spriteIndex = 3;
            break;
        case Resource::GOLD:
            spriteIndex = 4;
            break;
        default:
            return 0;
    }

    uint32_t count = 0;
    for ( const auto & [index, object] : _objects ) {
        // The index test has to come first, since the last condition reads the tile.
        if ( Maps::isValidAbsIndex( index ) && object.objCol.objectType == MP2::OBJ_MINES && object.objCol.color == color &&
             world.GetTiles( index ).GetObjectSpriteIndex() == spriteIndex ) {
            ++count;
        }
    }
    return count;
}

// Records are kept and only change colour; their guardians are not touched. The flags are redrawn
// from the new colour, so the assignment must come before CaptureFlags32.
void CapturedObjects::ResetColor( const int colors )
{
    for ( auto & [index, object] : _objects ) {
        if ( !Maps::isValidAbsIndex( index ) || ( object.objCol.color & colors ) == 0 ) {
            continue;
        }
        // A freed town keeps a colour of its own so that its flags show it has no owner.
        object.objCol.color = ( object.objCol.objectType == MP2::OBJ_CASTLE ) ? Color::UNUSED : Color::NONE;
        world.GetTiles( index ).CaptureFlags32( static_cast<MP2::MapObjectType>( object.objCol.objectType ), object.objCol.color );
    }
}

void CapturedObjects::ClearFog( const int colors ) const
{
    for ( const auto & [index, object] : _objects ) {
        if ( !Maps::isValidAbsIndex( index ) || ( object.objCol.color & colors ) == 0 ) {
            continue;
        }
        switch ( object.objCol.objectType ) {
            case MP2::OBJ_ALCHEMIST_LAB:
            case MP2::OBJ_MINES:
            case MP2::OBJ_SAWMILL:
                // The fog is lifted for the whole mask, not just for the owner: with two colours
                // in it, a mine held by one also reveals its surroundings to the other.
                Maps::ClearFog( index, 2, colors );
                break;
            default:
                break;
        }
    }
}

// Both results are overwritten, not added to, so a caller that sums several object types must add
// them up itself. The total covers all colours of the mask together.
void CapturedObjects::tributeCapturedObjects( const int colors, const int objectType, Funds & funds, uint32_t & count )
{
    funds = Funds();
    count = 0;
    for ( const auto & [index, object] : _objects ) {
        if ( !Maps::isValidAbsIndex( index ) || object.objCol.objectType != objectType || ( object.objCol.color & colors ) == 0 ) {
            continue;
        }
        Maps::Tiles & tile = world.GetTiles( index );
        // The amount has to be read before QuantityReset below, or the tribute would be lost.
        funds += Funds( tile.QuantityResourceCount() );
        ++count;
        tile.QuantityReset();
    }
}

// Sawmills and alchemist labs are object types of their own, so counting by type is enough; the
// remaining resources share one mine type and need the sprite test.
uint32_t World::CountCapturedMines( const int resource, const int32_t color ) const
{
    switch ( resource ) {
        case Resource::WOOD:
            return CountCapturedObject( MP2::OBJ_SAWMILL, color );
        case Resource::MERCURY:
            return CountCapturedObject( MP2::OBJ_ALCHEMIST_LAB, color );
        default:
            return _capturedObjects.GetCountMines( resource, color );
    }
}

void World::CaptureObject( const int32_t index, const int color )
{
    // Indexes come from hero actions, spells and saved records: never read a tile that is not there.
    if ( !Maps::isValidAbsIndex( index ) ) {
        ERROR_LOG( "Map index " << index << " is outside the map; nothing is captured" );
        return;
    }

    Maps::Tiles & tile = GetTiles( index );
    const MP2::MapObjectType objectType = tile.GetObject( false );
    _capturedObjects.Set( index, objectType, color );

    if ( objectType == MP2::OBJ_CASTLE ) {
        Castle * castle = _castles.Get( Maps::GetPoint( index ) );
        // A castle that already has this colour is left alone, so ChangeColor runs only on a real
        // change of owner.
        if ( castle != nullptr && castle->GetColor() != color ) {
            castle->ChangeColor( color );
        }
    }

    // Nobody's objects keep the flags they show.
    if ( color != Color::NONE ) {
        tile.CaptureFlags32( objectType, color );
    }
}

// The order of the fields is the saved format: the reading operator below must take them in the
// same order, and a change to only one of the two would garble all that follows in the stream.
StreamBase & operator<<( StreamBase & stream, const CapturedObject & object )
{
    return stream << object.objCol.objectType << object.objCol.color << object.guardians << object.split;
}

StreamBase & operator>>( StreamBase & stream, CapturedObject & object )
{
    return stream >> object.objCol.objectType >> object.objCol.color >> object.guardians >> object.split;
}
