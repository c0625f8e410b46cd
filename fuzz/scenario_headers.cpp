// Map headers with random fields drawn by the scenario chooser: sizes, colours, victory
// and loss conditions, difficulty, edition, and a name, a description and a file path
// of any bytes and length. The chooser opens on the list, plays one key the input
// picks (a size filter, an arrow, a page key) and a pass without input, and is left
// with the exit hotkey. It must return null or an element of the list, never draw
// outside its saved area while it runs, and put the display back as it found it.
//
// Input: a key byte, then per map a record of 11 bytes (width and height as two bytes
// each, kingdom colours, victory, loss, difficulty, edition, and the lengths of the
// three texts as one byte each, times 16 for the description) followed by the texts.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "dialog_selectscenario.h"
#include "fuzz_screen_stage.h"
#include "fuzz_target.h"
#include "game_hotkeys.h"
#include "image.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_icn_modified.h"
#include "kit_scenario_sheets.h"
#include "kit_screen.h"
#include "localevent.h"
#include "maps_fileinfo.h"
#include "pal.h"
#include "screen.h"

namespace fuzz_scenario_headers {
    namespace {
        constexpr int32_t displayWidth = 800;
        constexpr int32_t displayHeight = 600;
        constexpr uint8_t backdrop = 0;
        constexpr size_t recordSize = 11;
        constexpr size_t mostMaps = 40;

        constexpr int32_t keyChoices[] = { SDLK_s, SDLK_m, SDLK_l, SDLK_x, SDLK_a, SDLK_DOWN, SDLK_UP, SDLK_PAGEDOWN, SDLK_PAGEUP };

        std::vector<kit::AggEntry> scenarioStageEntries()
        {
            // The chooser's sheets are drawn in the data set's palette.
            norvane::setGamePalette( kit::datasetPalette() );
            return kit::datasetScenarioEntries();
        }

        bool prepareStage()
        {
            return fuzz::prepareScreenStage( scenarioStageEntries, displayWidth, displayHeight );
        }

        std::vector<Maps::FileInfo> readMaps( const uint8_t * data, const size_t size )
        {
            std::vector<Maps::FileInfo> maps;
            size_t at = 0;
            while ( at + recordSize <= size && maps.size() < mostMaps ) {
                const uint8_t * record = data + at;
                at += recordSize;
                Maps::FileInfo info;
                info.width = static_cast<uint16_t>( record[0] | record[1] << 8 );
                info.height = static_cast<uint16_t>( record[2] | record[3] << 8 );
                info.kingdomColors = record[4];
                info.victoryConditionType = record[5];
                info.lossConditionType = record[6];
                info.difficulty = record[7];
                info.version = static_cast<int8_t>( record[8] );
                const size_t nameLength = record[9] & 0x3F;
                const size_t descriptionLength = size_t{ record[10] } * 16;
                const size_t fileLength = record[9] >> 6;

                const auto take = [&]( const size_t length ) {
                    const size_t count = std::min( length, size - at );
                    std::string text( reinterpret_cast<const char *>( data + at ), count );
                    at += count;
                    return text;
                };
                info.name = take( nameLength );
                info.description = take( descriptionLength );
                // Files are told apart by their paths: a few bytes, backslashes among them, after a number of its own.
                info.file = std::to_string( maps.size() ) + "\\" + take( fileLength );
                maps.push_back( std::move( info ) );
            }
            return maps;
        }

        std::vector<uint8_t> record( const uint16_t width, const uint16_t height, const uint8_t colours, const uint8_t victory,
                                     const uint8_t loss, const uint8_t difficulty, const uint8_t edition, const std::string & name,
                                     const std::string & description )
        {
            std::vector<uint8_t> bytes{ static_cast<uint8_t>( width & 0xFF ),
                                        static_cast<uint8_t>( width >> 8 ),
                                        static_cast<uint8_t>( height & 0xFF ),
                                        static_cast<uint8_t>( height >> 8 ),
                                        colours,
                                        victory,
                                        loss,
                                        difficulty,
                                        edition,
                                        static_cast<uint8_t>( std::min<size_t>( name.size(), 63 ) ),
                                        static_cast<uint8_t>( description.size() / 16 ) };
            bytes.insert( bytes.end(), name.begin(), name.begin() + std::min<size_t>( name.size(), 63 ) );
            bytes.insert( bytes.end(), description.begin(),
                          description.begin() + static_cast<std::ptrdiff_t>( description.size() / 16 * 16 ) );
            return bytes;
        }
    } // namespace

    FuzzSeeds seeds()
    {
        const std::string words( 320, 'w' );
        std::vector<uint8_t> mixed{ 4 };
        for ( const auto & part :
              { record( 36, 36, 0x03, 0, 0, 1, 0, "Small", "A short tale of a small map." ),
                record( 72, 72, 0x3F, 5, 3, 4, 1, "Medium Wide Name Here And There", words ), record( 50, 50, 0x01, 6, 4, 9, 2, "Odd", "" ),
                record( 144, 72, 0xFF, 255, 255, 255, 255, "", "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n" ) } ) {
            mixed.insert( mixed.end(), part.begin(), part.end() );
        }
        std::vector<uint8_t> many{ 7 };
        for ( int i = 0; i < 20; ++i ) {
            const auto part = record( static_cast<uint16_t>( 36 * ( 1 + i % 4 ) ), static_cast<uint16_t>( 36 * ( 1 + i % 4 ) ),
                                      static_cast<uint8_t>( i ), static_cast<uint8_t>( i % 7 ), static_cast<uint8_t>( i % 5 ), 1,
                                      static_cast<uint8_t>( i % 2 ), "Map " + std::to_string( i ), "" );
            many.insert( many.end(), part.begin(), part.end() );
        }
        return { mixed, many };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size < 1 + recordSize || !prepareStage() ) {
            return 0;
        }
        const std::vector<Maps::FileInfo> maps = readMaps( data + 1, size - 1 );
        const int32_t keyCode = keyChoices[data[0] % std::size( keyChoices )];

        norvane::Display & display = norvane::Display::instance();
        display.fill( backdrop );

        const Maps::FileInfo * result = nullptr;
        std::vector<norvane::Image> frames;
        {
            // A size filter without maps answers with a box that waits for OK; past the script the events bring Escape and
            // Enter by turns, so the box closes and the chooser is left, or accepts.
            kit::DialogEvents events( { kit::keyStroke( keyCode ), {}, kit::keyStroke( SDLK_ESCAPE ) } );
            result = Dialog::SelectScenario( maps );
            frames = events.frames();
        }
        fuzz::endScreenStageAtExit();

        if ( result != nullptr && ( result < maps.data() || result >= maps.data() + maps.size() ) ) {
            std::abort();
        }
        const norvane::Rect dialog( ( displayWidth - kit::scenarioBackgroundWidth ) / 2 - 16,
                                    ( displayHeight - kit::scenarioBackgroundHeight ) / 2, kit::scenarioBackgroundWidth + 16,
                                    kit::scenarioBackgroundHeight + 16 );
        frames.push_back( norvane::Image( display ) );
        for ( size_t i = 0; i < frames.size(); ++i ) {
            const norvane::Image & frame = frames[i];
            // The last picture is the display after the chooser: everywhere as it was.
            const bool after = i + 1 == frames.size();
            for ( int32_t y = 0; y < frame.height(); ++y ) {
                for ( int32_t x = 0; x < frame.width(); ++x ) {
                    if ( ( after || !dialog.contains( { x, y } ) ) && frame.image()[y * frame.width() + x] != backdrop ) {
                        std::abort();
                    }
                }
            }
        }
        return 0;
    }
} // namespace fuzz_scenario_headers
