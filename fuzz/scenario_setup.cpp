// The player setup rows played with random map headers and random mouse input. The
// first bytes fill a map header (colours on the map, open to people, open to the
// computer, races, side, the game type and the players' names of any bytes); the header
// is read by the map reader and made current. Every following group of three bytes is
// one gesture at a place of the display: a left click, a right press held for one poll,
// a wheel turn up or down, or a key typed (which reaches the rename dialog when one is
// open). After each gesture the rows are drawn again. Every column must lie on the
// display, every race stay one of the table's or one a player started with, every
// control be 1, 4 or 5, and no name be longer than 20 characters.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>

#include "color.h"
#include "fuzz_screen_stage.h"
#include "fuzz_target.h"
#include "kit_dataset.h"
#include "kit_events.h"
#include "kit_mp2_header.h"
#include "kit_scenario_sheets.h"
#include "localevent.h"
#include "maps_fileinfo.h"
#include "players.h"
#include "players_info.h"
#include "race.h"
#include "screen.h"
#include "settings.h"

namespace fuzz_scenario_setup {
    namespace {
        // Each gesture takes a poll or two, and a poll of an open dialog sleeps a millisecond.
        constexpr size_t mostGestures = 200;
        constexpr size_t headerBytes = 12;
        constexpr size_t nameBytes = 6 * 8;
        constexpr size_t mostNameLength = 20;

        const norvane::Point opponentAnchor{ 144, 234 };
        const norvane::Point classAnchor{ 144, 314 };

        constexpr int32_t typedKeys[] = { SDLK_a, SDLK_q, SDLK_z, SDLK_0, SDLK_SPACE, SDLK_BACKSPACE, SDLK_RETURN, SDLK_ESCAPE };

        // Hands out one queued poll at a time; past the queue Escape and a right release keep coming, so that any dialog
        // the rows opened ends.
        class GestureEvents : public LocalEvent::EventSource
        {
        public:
            GestureEvents() { LocalEvent::Get().setEventSource( this ); }

            ~GestureEvents() override
            {
                LocalEvent::Get().setEventSource( nullptr );
                SDL_FlushEvents( SDL_FIRSTEVENT, SDL_LASTEVENT );
            }

            void add( std::vector<SDL_Event> poll ) { _polls.push_back( std::move( poll ) ); }
            bool empty() const { return _polls.empty(); }

            bool poll( SDL_Event & event ) override
            {
                if ( !_started ) {
                    _started = true;
                    if ( _polls.empty() ) {
                        kit::pushEvents(
                            { kit::keyDown( SDLK_ESCAPE ), kit::keyUp( SDLK_ESCAPE ), kit::mouseUp( SDL_BUTTON_RIGHT, 0, 0 ) } );
                    }
                    else {
                        kit::pushEvents( _polls.front() );
                        _polls.pop_front();
                    }
                }
                if ( SDL_PollEvent( &event ) != 0 ) {
                    return true;
                }
                _started = false;
                return false;
            }

        private:
            std::deque<std::vector<SDL_Event>> _polls;
            bool _started{ false };
        };

        bool inRaceTable( const int race )
        {
            return race == Race::KNIGHT || race == Race::BARBARIAN || race == Race::SORCERESS || race == Race::WARLOCK ||
                   race == Race::WIZARD || race == Race::NECROMANCER || race == Race::MULTI || race == Race::RANDOM;
        }

        bool onDisplay( const norvane::Rect & area )
        {
            const norvane::Display & display = norvane::Display::instance();
            return area.x >= 0 && area.y >= 0 && area.x + area.width <= display.width() && area.y + area.height <= display.height();
        }

        void check( const Interface::PlayersInfo & rows, const std::set<int> & startRaces )
        {
            for ( const Interface::PlayerInfo & column : rows.columns() ) {
                if ( !onDisplay( column.opponentRect ) || !onDisplay( column.classRect ) || !onDisplay( column.swapRect ) ) {
                    std::abort();
                }
            }
            for ( const auto & player : Settings::Get().GetPlayers().getVector() ) {
                const int control = player->GetControl();
                if ( control != CONTROL_HUMAN && control != CONTROL_AI && control != CONTROL_HUMAN_OR_AI ) {
                    std::abort();
                }
                if ( !inRaceTable( player->GetRace() ) && startRaces.count( player->GetRace() ) == 0 ) {
                    std::abort();
                }
                if ( player->GetName().size() > mostNameLength ) {
                    std::abort();
                }
            }
        }

        std::vector<uint8_t> seed( const std::vector<uint8_t> & header, const std::vector<std::vector<uint8_t>> & gestures )
        {
            std::vector<uint8_t> bytes = header;
            bytes.resize( headerBytes + nameBytes, 'n' );
            for ( const std::vector<uint8_t> & gesture : gestures ) {
                bytes.insert( bytes.end(), gesture.begin(), gesture.end() );
            }
            return bytes;
        }
    } // namespace

    FuzzSeeds seeds()
    {
        // Gestures: kind (0 click, 1 right press, 2 wheel up, 3 wheel down, 4 key), x in 2.5-pixel and y in 2-pixel
        // steps: the colour row from y 240, the names from 270, the races from 320, the arrows from 370.
        const std::vector<uint8_t> mixed{ 0x3F, 0x07, 0x3E, 0x25, 0, 1, 2, 3, 4, 7, 0, 0 };
        const std::vector<uint8_t> hotSeat{ 0x05, 0x05, 0x05, 0x05, 7, 7, 0, 0, 0, 0, 1, 0 };
        return {
            seed( mixed, { { 0, 62, 120 }, { 0, 82, 120 }, { 3, 62, 160 }, { 2, 82, 160 }, { 1, 62, 120 }, { 0, 76, 184 } } ),
            seed( mixed, { { 0, 62, 135 }, { 4, 0, 0 }, { 4, 1, 0 }, { 4, 2, 0 }, { 4, 6, 0 } } ),
            seed( hotSeat, { { 0, 82, 120 }, { 0, 138, 120 }, { 0, 82, 120 }, { 0, 82, 120 }, { 0, 138, 120 } } ),
        };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size < headerBytes + nameBytes || ( size - headerBytes - nameBytes ) / 3 > mostGestures ||
             !fuzz::prepareScreenStage( [] { return kit::datasetScenarioEntries(); } ) ) {
            return 0;
        }

        kit::Mp2Header header;
        header.name = "Fuzz";
        header.kingdomColors = {};
        for ( size_t i = 0; i < 6; ++i ) {
            header.kingdomColors[i] = static_cast<uint8_t>( ( data[0] >> i ) & 1 );
            header.humanColors[i] = static_cast<uint8_t>( ( data[1] >> i ) & 1 );
            header.computerColors[i] = static_cast<uint8_t>( ( data[2] >> i ) & 1 );
            header.races[i] = data[4 + i];
        }
        Maps::FileInfo info;
        if ( !info.ReadMP2( "/maps/fuzz.mp2", kit::mp2Header( header ) ) ) {
            return 0;
        }
        // Alliances of any colours.
        for ( size_t i = 0; i < 6; ++i ) {
            info.unions[i] = static_cast<uint8_t>( data[3] ^ ( 1 << i ) );
        }

        Settings & conf = Settings::Get();
        conf.SetGameType( ( data[10] & 1 ) != 0 ? Settings::TYPE_HOTSEAT : Settings::TYPE_STANDARD );
        conf.SetCurrentFileInfo( info );

        std::set<int> startRaces;
        const uint8_t * names = data + headerBytes;
        for ( const auto & player : conf.GetPlayers().getVector() ) {
            const size_t index = static_cast<size_t>( Color::GetIndex( player->GetColor() ) );
            const size_t length = std::min<size_t>( names[index * 8] % 21, 7 );
            player->SetName( std::string( reinterpret_cast<const char *>( names + index * 8 + 1 ), length ) );
            startRaces.insert( player->GetRace() );
        }

        Interface::PlayersInfo rows( true, true, true );
        rows.UpdateInfo( conf.GetPlayers(), opponentAnchor, classAnchor );
        rows.RedrawInfo( false );
        check( rows, startRaces );

        GestureEvents events;
        LocalEvent & le = LocalEvent::Get();
        for ( size_t at = headerBytes + nameBytes; at + 2 < size; at += 3 ) {
            const int32_t x = data[at + 1] * 5 / 2;
            const int32_t y = data[at + 2] * 2;
            switch ( data[at] % 5 ) {
                case 0:
                    events.add( { kit::mouseMotion( x, y ), kit::mouseDown( SDL_BUTTON_LEFT, x, y ) } );
                    events.add( { kit::mouseUp( SDL_BUTTON_LEFT, x, y ) } );
                    break;
                case 1:
                    events.add( { kit::mouseMotion( x, y ), kit::mouseDown( SDL_BUTTON_RIGHT, x, y ) } );
                    events.add( { kit::mouseUp( SDL_BUTTON_RIGHT, x, y ) } );
                    break;
                case 2:
                case 3:
                    events.add( { kit::mouseMotion( x, y ), kit::mouseWheel( 0, data[at] % 5 == 2 ? 1 : -1 ) } );
                    break;
                default: {
                    const int32_t key = typedKeys[data[at + 1] % std::size( typedKeys )];
                    events.add( { kit::keyDown( key ), kit::keyUp( key ) } );
                    break;
                }
            }
        }

        while ( !events.empty() && le.HandleEvents( false, false ) ) {
            if ( le.MouseReleaseLeft() || le.MousePressRight() || le.MouseWheelUp() || le.MouseWheelDn() ) {
                if ( rows.QueueEventProcessing() ) {
                    rows.RedrawInfo( false );
                }
                check( rows, startRaces );
            }
        }

        fuzz::endScreenStageAtExit();
        return 0;
    }
} // namespace fuzz_scenario_setup
