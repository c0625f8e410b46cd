// The plain header of a saved game as the saved-game lists read it, and the map
// header record on its own. A refused header leaves the caller's header alone; an
// accepted one names the file it came from; a record that reads writes back into
// one that reads the same.
#include <cstdlib>
#include <vector>

#include "color.h"
#include "fuzz_target.h"
#include "game_io.h"
#include "kit_sav_header.h"
#include "maps_fileinfo.h"
#include "serialize.h"
#include "settings.h"

namespace fuzz_sav_header {
    namespace {
        constexpr size_t savHeaderFuzzInputLimit = 4 * 1024 * 1024;

        std::vector<uint8_t> savHeaderRecordBytes( const Maps::FileInfo & info )
        {
            StreamBuf stream;
            stream.setbigendian( true );
            stream << info;
            const uint8_t * data = stream.data();
            return { data, data + stream.size() };
        }
    } // namespace

    FuzzSeeds seeds()
    {
        kit::SavHeader header;
        header.map.file = "twin.mp2";
        header.map.name = "Twin Rivers";
        header.map.kingdomColors = Color::BLUE | Color::RED;
        header.map.humanColors = Color::BLUE;
        header.map.computerColors = Color::RED;
        header.map.version = 1;
        header.status = 0x4000;

        kit::SavHeader older = header;
        older.marker = 0xFF02;
        older.version = 9700;
        older.gameType = 1 | 0x80;
        older.map.slots.resize( 3 );

        // Damaged headers as they are met: the map file name's length set to 0xFF, and a header cut before its game type.
        std::vector<uint8_t> longName = kit::savHeader( header );
        for ( size_t i = 14; i < 17; ++i ) {
            longName[i] = 0xFF;
        }
        std::vector<uint8_t> cut = kit::savHeader( header );
        cut.resize( cut.size() - 2 );

        return { kit::savHeader( header ), kit::savHeader( older ), kit::mapHeaderRecord( header.map ), longName, cut };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size > savHeaderFuzzInputLimit ) {
            return 0;
        }

        Settings::Get().SetGameType( Settings::TYPE_STANDARD );
        const std::vector<uint8_t> bytes( data, data + size );

        Maps::FileInfo info;
        info.name = "untouched";
        const std::vector<uint8_t> before = savHeaderRecordBytes( info );
        if ( Game::LoadSAV2FileInfo( "fuzz.sav", bytes, info ) ) {
            if ( info.file != "fuzz.sav" ) {
                std::abort();
            }
        }
        else if ( savHeaderRecordBytes( info ) != before ) {
            std::abort();
        }

        // The same bytes as a bare map header record.
        StreamBuf stream( bytes );
        stream.setbigendian( true );
        Maps::FileInfo record;
        stream >> record;
        if ( stream.fail() ) {
            return 0;
        }
        record.String();
        const std::vector<uint8_t> first = savHeaderRecordBytes( record );
        StreamBuf again( first );
        again.setbigendian( true );
        Maps::FileInfo back;
        again >> back;
        if ( again.fail() || savHeaderRecordBytes( back ) != first ) {
            std::abort();
        }
        return 0;
    }
} // namespace fuzz_sav_header
