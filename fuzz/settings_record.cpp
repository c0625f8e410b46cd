// The settings part of a saved game: any bytes as a settings record, with the map
// header and the players in it. A refused record changes nothing; a record that is
// taken writes back into one that reads the same.
#include <cstdlib>
#include <vector>

#include "color.h"
#include "fuzz_target.h"
#include "kit_save_records.h"
#include "serialize.h"
#include "settings.h"

namespace fuzz_settings_record {
    namespace {
        // The settings as one big-endian record. The returned vector copies the bytes out, because
        // the stream that owns them ends with this call.
        std::vector<uint8_t> written( const Settings & conf )
        {
            StreamBuf stream;
            stream.setbigendian( true );
            stream << conf;
            const uint8_t * data = stream.data();
            return { data, data + stream.size() };
        }

        // Reads over the live settings in the byte order written() uses; a mismatch would break
        // the round trip. Only the stream's fail flag decides the result, so bytes left over after
        // the record are not checked here.
        bool read( Settings & conf, const uint8_t * data, const size_t size )
        {
            StreamBuf stream( data, size );
            stream.setbigendian( true );
            stream >> conf;
            return !stream.fail();
        }
    } // namespace

    FuzzSeeds seeds()
    {
        kit::PlayerRecord blue;
        blue.modes = 0x2000;
        blue.id = 9;
        blue.control = 1;
        blue.color = Color::BLUE;
        blue.race = 4;
        blue.friends = Color::BLUE;
        blue.name = "Lady Wren";
        // Red starts as a copy of blue, so it keeps blue's modes, id, race and friends.
        kit::PlayerRecord red = blue;
        red.color = Color::RED;
        red.control = 4;
        red.name.clear();
        red.personality = 2;

        kit::SettingsRecord record;
        record.language = "de";
        record.map.file = "twin.mp2";
        record.map.name = "Twin Rivers";
        record.map.description = "Two kingdoms, one ford.";
        record.map.kingdomColors = Color::BLUE | Color::RED;
        record.map.humanColors = Color::BLUE;
        record.map.computerColors = Color::RED;
        record.map.version = 1;
        record.gameType = 1;
        record.worldOptions = 0x8;
        record.players = kit::playersRecord( Color::BLUE | Color::RED, Color::BLUE, { blue, red } );

        // Same map and options, but with three slots, an empty language and a player list without
        // entries.
        kit::SettingsRecord odd = record;
        odd.map.slots.resize( 3 );
        odd.language.clear();
        odd.players = kit::playersRecord( 0, 0, {} );

        return { kit::settingsRecord( record ), kit::settingsRecord( odd ), kit::settingsRecord( kit::SettingsRecord() ) };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        Settings & conf = Settings::Get();
        // Taken before read(), which works on the shared settings object; a later copy could not
        // show what a refused record changed.
        const std::vector<uint8_t> before = written( conf );

        if ( !read( conf, data, size ) ) {
            if ( written( conf ) != before ) {
                std::abort();
            }
            return 0;
        }

        // The results are dropped: these calls only make the getters work on values that came from
        // the input.
        conf.ConditionWins();
        conf.ConditionLoss();
        conf.WinsFindArtifactID();
        conf.GetPlayers().String();

        // The input is not compared, only two writings in a row, so a reader that adjusts a value
        // passes if the adjusted value then stays stable.
        const std::vector<uint8_t> first = written( conf );
        if ( !read( conf, first.data(), first.size() ) || written( conf ) != first ) {
            std::abort();
        }
        return 0;
    }
} // namespace fuzz_settings_record
