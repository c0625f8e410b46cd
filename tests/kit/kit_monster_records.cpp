/*
 * Builds animation records with recognisable contents and serves them through the program's base
 * archive. The full record starts from the numbered one and replaces or adds fields, so a change
 * to the numbered record reaches both. The serving object owns the folder its archive lies in and
 * must outlive the reads made from that archive.
 */
#include "kit_monster_records.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "agg.h"
#include "kit_agg.h"
#include "monster_info.h"

namespace kit {
    FrmRecord numberedFrmRecord()
    {
        FrmRecord record = validFrmRecord();
        for ( size_t list = 0; list < record.frames.size(); ++list ) {
            // List 3 gets 22 and 23, and numberedFrameList( 23 ) = 22 / 7 = 3 leads back to it.
            const uint8_t first = static_cast<uint8_t>( 7 * list + 1 );
            record.withFrames( list, { first, static_cast<uint8_t>( first + 1 ) } );
        }
        // Replaces the 50 and 51 that the loop gave this list.
        record.withFrames( 7, { 50 } );
        for ( size_t list = 0; list < 6; ++list ) {
            record.withXOffsets( list, { static_cast<int8_t>( 10 * list + 1 ), static_cast<int8_t>( 10 * list + 2 ) } );
        }
        record.withXOffsets( 6, {} );
        record.withIdles( { 1.0f }, { 0 } );
        return record;
    }

    FrmRecord fullFrmRecord()
    {
        FrmRecord record = numberedFrmRecord();
        for ( size_t list = 8; list <= 12; ++list ) {
            std::vector<uint8_t> frames;
            // List 8 gets 2 frames and list 12 gets 6, numbered 85 to 90. More than 7 would run
            // into the next list's numbers.
            for ( size_t frame = 0; frame < list - 6; ++frame ) {
                frames.push_back( static_cast<uint8_t>( 7 * list + 1 + frame ) );
            }
            record.withFrames( list, frames );
        }
        // The five priorities add up to 1.
        record.withIdles( { 0.4f, 0.3f, 0.15f, 0.1f, 0.05f }, { 1, 2, 3, 4, 5 } );
        record.withAngles( { 90.0f, 45.0f, 0.0f, -45.0f, -90.0f } );
        record.withXOffsets( 6, { 3, -3 } );
        record.idleDelay = 1500;
        record.moveSpeed = 500;
        record.shootingSpeed = 700;
        record.flightSpeed = 250;
        record.blindOffset = { 4, -30 };
        record.troopCountOffsetNormal = 6;
        record.troopCountOffsetMirrored = -8;
        record.projectileOffsets = { FrmPoint{ 10, -40 }, FrmPoint{ 12, -25 }, FrmPoint{ 9, -10 } };
        return record;
    }

    ServedMonsterRecords::ServedMonsterRecords( const std::vector<MonsterRecord> & records )
    {
        std::vector<AggEntry> entries;
        for ( const MonsterRecord & monster : records ) {
            entries.push_back( { norvane::getMonsterData( monster.monsterId ).binFileName, frmBytes( monster.record ) } );
        }

        const std::string path = _dir.file( "records.agg" );
        // Earlier archives are closed before the new one is written and opened.
        kit::closeArchives( _dir.path() );
        if ( !writeAgg( path, entries ) || !AGG::valdrath_agg.open( path ) ) {
            throw std::runtime_error( "the archive of monster records cannot be served" );
        }
    }

    ServedMonsterRecords::~ServedMonsterRecords()
    {
        // This body runs before _dir is destroyed, so the folder still exists while the archives
        // are closed.
        kit::closeArchives( _dir.path() );
    }
} // namespace kit
