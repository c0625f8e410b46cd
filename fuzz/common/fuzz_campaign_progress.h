// The campaign progress of a fuzzed input: bit 0 of the first byte picks the old
// layout, the rest of the bytes are the record, read into the progress singleton
// from a clean state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "campaign_savedata.h"
#include "serialize.h"

// False when there is no record to look at: no bytes, or a record the reader refused.
inline bool readFuzzedCampaignProgress( const uint8_t * data, const size_t size )
{
    if ( size == 0 ) {
        return false;
    }
    StreamBuf stream( data + 1, size - 1 );
    stream.setbigendian( true );

    Campaign::CampaignSaveData & progress = Campaign::CampaignSaveData::Get();
    progress.reset();
    if ( ( data[0] & 1 ) != 0 ) {
        Campaign::CampaignSaveData::loadOldSaveSata( stream, progress );
    }
    else {
        stream >> progress;
    }
    return !stream.fail();
}
