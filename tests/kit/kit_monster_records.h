// Monster animation records served to the program through a base archive for the
// lifetime of an object, each under the entry name the monster table gives it, so
// that the program reads them as it reads a monster's record from an installed data
// set. Beside them, a record whose frames tell which list they come from.
//
// The program keeps every valid record it has read for the rest of the run: tests of
// one program that give a monster a record must all give it the same one.
#pragma once

#include <vector>

#include "kit_files.h"
#include "kit_frm.h"

namespace kit {
    struct MonsterRecord
    {
        int monsterId{ 0 };
        FrmRecord record;
    };

    // A record whose frames tell their list: list n holds the frames 7n + 1 and 7n + 2,
    // except the standing pose (list 7), which is the single frame 50; x offset list n
    // (0 to 5) holds 10n + 1 and 10n + 2. One idle animation (list 8) of priority 1.
    FrmRecord numberedFrmRecord();
    // The numbered record with every field a record can hold set: five idle variants of
    // growing length (list 8 two frames up to list 12 six, frames 7n + 1 onwards) and
    // priorities 0.4, 0.3, 0.15, 0.1 and 0.05, both second attack sets, speeds, delays,
    // the blinding and troop count positions, missile offsets and angles.
    FrmRecord fullFrmRecord();
    // The list of a frame of that record.
    constexpr int numberedFrameList( const int frame )
    {
        return ( frame - 1 ) / 7;
    }

    // Writes the records into a base archive and opens it with no expansion archive. At
    // the end both archive handles are left without entries.
    class ServedMonsterRecords
    {
    public:
        explicit ServedMonsterRecords( const std::vector<MonsterRecord> & records );
        ServedMonsterRecords( const ServedMonsterRecords & ) = delete;
        ServedMonsterRecords & operator=( const ServedMonsterRecords & ) = delete;
        ~ServedMonsterRecords();

    private:
        TempDir _dir;
    };
} // namespace kit
