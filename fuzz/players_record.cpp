// The players of a saved game: any bytes as a players record. A record that is
// taken holds one player per colour of its mask, each in its own slot of the
// player table, and writes back into a record that reads the same; a refused one
// leaves the players as they were.
#include <cstdlib>
#include <vector>

#include "color.h"
#include "fuzz_target.h"
#include "kit_save_records.h"
#include "players.h"
#include "serialize.h"

namespace fuzz_players_record {
    namespace {
        std::vector<uint8_t> written( const Players & players )
        {
            StreamBuf stream;
            stream.setbigendian( true );
            stream << players;
            const uint8_t * data = stream.data();
            return { data, data + stream.size() };
        }

        bool read( Players & players, const uint8_t * data, const size_t size )
        {
            StreamBuf stream( data, size );
            stream.setbigendian( true );
            stream >> players;
            return !stream.fail();
        }
    } // namespace

    FuzzSeeds seeds()
    {
        kit::PlayerRecord blue;
        blue.modes = 0x2000;
        blue.id = 3;
        blue.control = 1;
        blue.color = Color::BLUE;
        blue.race = 128;
        blue.friends = Color::BLUE | Color::RED;
        blue.name = "Sir Knight";
        blue.focusType = 1;
        blue.focusIndex = 40;
        kit::PlayerRecord red = blue;
        red.color = Color::RED;
        red.control = 5;
        red.name.clear();
        red.focusType = 2;
        red.personality = 0;
        kit::PlayerRecord purple = red;
        purple.color = Color::PURPLE;

        return {
            kit::playersRecord( Color::BLUE | Color::RED | Color::PURPLE, Color::RED, { blue, red, purple } ),
            kit::playersRecord( Color::BLUE, -1, { blue } ),
            kit::playersRecord( 0, 0, {} ),
            kit::playersRecord( Color::BLUE | Color::RED, 0, { blue, blue } ),
        };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        Players players;
        players.Init( Color::GREEN );
        const Player * green = Players::Get( Color::GREEN );

        if ( !read( players, data, size ) ) {
            if ( players.getVector().size() != 1 || Players::Get( Color::GREEN ) != green ) {
                std::abort();
            }
            return 0;
        }

        const int colors = players.GetColors();
        if ( static_cast<size_t>( Color::Count( colors ) ) != players.getVector().size() || ( colors & ~Color::ALL ) != 0 ) {
            std::abort();
        }
        for ( const auto & player : players.getVector() ) {
            if ( Players::Get( player->GetColor() ) != player.get() ) {
                std::abort();
            }
            player->GetName();
        }
        players.String();
        Players::HumanColors();
        Players::FriendColors();

        // What was taken writes a record that reads back to the same record.
        const std::vector<uint8_t> first = written( players );
        Players copy;
        if ( !read( copy, first.data(), first.size() ) || written( copy ) != first ) {
            std::abort();
        }
        return 0;
    }
} // namespace fuzz_players_record
