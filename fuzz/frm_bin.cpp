// The monster animation record parser. The first input byte is the monster id
// (signed, so that ids outside the table come too); with bit 0 of the second byte
// set a rest shorter than a record is padded with zeros to the record size, so
// that mutations reach the fields instead of dying at the size check, and a longer
// rest is kept whole for the parser to ignore its tail. Every query of the parsed
// record runs once.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle_animation.h"
#include "bin_info.h"
#include "fuzz_target.h"
#include "kit_dataset.h"
#include "kit_frm.h"
#include "monster.h"

namespace {
    constexpr size_t recordSize = 821;

    std::vector<uint8_t> seed( const int monsterId, const kit::FrmRecord & record, const size_t tail = 0 )
    {
        std::vector<uint8_t> bytes{ static_cast<uint8_t>( monsterId ), 1 };
        const std::vector<uint8_t> body = kit::frmBytes( record );
        bytes.insert( bytes.end(), body.begin(), body.end() );
        bytes.insert( bytes.end(), tail, 0xFF );
        return bytes;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput( const uint8_t * data, size_t size )
{
    if ( size < 2 ) {
        return 0;
    }
    const int monsterId = static_cast<int8_t>( data[0] );
    std::vector<uint8_t> record( data + 2, data + size );
    if ( ( data[1] & 1 ) != 0 && record.size() < recordSize ) {
        record.resize( recordSize );
    }

    const Bin_Info::MonsterAnimInfo info( monsterId, record );
    volatile size_t sink = info.isValid() ? 1 : 0;
    for ( int id = -1; id <= Bin_Info::frameListCount; ++id ) {
        sink = sink + ( info.hasAnim( id ) ? 1 : 0 );
    }
    for ( const double angle : { 90.0, 33.3, 0.0, -90.0 } ) {
        sink = sink + info.getProjectileID( angle );
    }
    return 0;
}

FuzzSeeds fuzzSeeds()
{
    kit::FrmRecord wolf = kit::validFrmRecord();
    wolf.withFrames( Bin_Info::MELEE_DOWN, { 16, 2, 3 } ).withFrames( Bin_Info::MELEE_DOWN_RETURN, { 3, 2, 16 } );

    kit::FrmRecord golem = kit::validFrmRecord();
    golem.withFrames( Bin_Info::MOVE_BEGIN, { 1, 2, 3, 4 } ).withXOffsets( Bin_Info::MOVE_BEGIN, { 1, 2, 3, 4 } );

    kit::FrmRecord swordsman = kit::validFrmRecord();
    swordsman.withFrames( Bin_Info::MOVE_BEGIN, { 1, 2 } ).withXOffsets( Bin_Info::MOVE_FINISH, {} );

    kit::FrmRecord elf = kit::datasetArcherRecord();
    elf.projectileOffsets[2] = { 20, -1 };

    return { seed( Monster::PEASANT, kit::datasetPeasantRecord() ),
             seed( Monster::RANGER, kit::datasetArcherRecord() ),
             seed( Monster::GRAND_ELF, elf ),
             seed( Monster::WOLF, wolf ),
             seed( Monster::STEEL_GOLEM, golem ),
             seed( Monster::MASTER_SWORDSMAN, swordsman ),
             seed( Monster::EARTH_ELEMENTAL, kit::validFrmRecord() ),
             seed( Monster::UNICORN, kit::validFrmRecord(), 64 ) };
}
