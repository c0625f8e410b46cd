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

namespace fuzz_frm_bin {
    int testOneInput( const uint8_t * data, size_t size )
    {
        kit::FrmFuzzInput input;
        if ( !kit::readFrmFuzzInput( data, size, input ) ) {
            return 0;
        }
        const Bin_Info::MonsterAnimInfo info( input.monsterId, input.record );
        volatile size_t sink = info.isValid() ? 1 : 0;
        for ( int id = -1; id <= Bin_Info::frameListCount; ++id ) {
            sink = sink + ( info.hasAnim( id ) ? 1 : 0 );
        }
        for ( const double angle : { 90.0, 33.3, 0.0, -90.0 } ) {
            sink = sink + info.getProjectileID( angle );
        }
        return 0;
    }

    FuzzSeeds seeds()
    {
        kit::FrmRecord wolf = kit::validFrmRecord();
        wolf.withFrames( Bin_Info::MELEE_DOWN, { 16, 2, 3 } ).withFrames( Bin_Info::MELEE_DOWN_RETURN, { 3, 2, 16 } );

        kit::FrmRecord golem = kit::validFrmRecord();
        golem.withFrames( Bin_Info::MOVE_BEGIN, { 1, 2, 3, 4 } ).withXOffsets( Bin_Info::MOVE_BEGIN, { 1, 2, 3, 4 } );

        kit::FrmRecord swordsman = kit::validFrmRecord();
        swordsman.withFrames( Bin_Info::MOVE_BEGIN, { 1, 2 } ).withXOffsets( Bin_Info::MOVE_FINISH, {} );

        kit::FrmRecord elf = kit::datasetArcherRecord();
        elf.projectileOffsets[2] = { 20, -1 };

        return { kit::frmFuzzSeed( Monster::PEASANT, 1, kit::datasetPeasantRecord() ),
                 kit::frmFuzzSeed( Monster::RANGER, 1, kit::datasetArcherRecord() ),
                 kit::frmFuzzSeed( Monster::GRAND_ELF, 1, elf ),
                 kit::frmFuzzSeed( Monster::WOLF, 1, wolf ),
                 kit::frmFuzzSeed( Monster::STEEL_GOLEM, 1, golem ),
                 kit::frmFuzzSeed( Monster::MASTER_SWORDSMAN, 1, swordsman ),
                 kit::frmFuzzSeed( Monster::EARTH_ELEMENTAL, 1, kit::validFrmRecord() ),
                 kit::frmFuzzSeed( Monster::UNICORN, 1, kit::validFrmRecord(), 64 ) };
    }
} // namespace fuzz_frm_bin
