// The stage of the obelisk puzzle screen tests: the dialog stage with small sheets of
// the puzzle's own (pieces of one colour in 8 rows of 6, the side panels and exit
// buttons of both skins), a delay clock that the script moves on poll by poll, and the
// adventure screen's radar and map view laid out for the display.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../gui/dialog_screen.h"
#include "game_delays.h"
#include "icn.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "kit_dataset.h"
#include "kit_icn_modified.h"
#include "kit_map_sheets.h"
#include "kit_image.h"
#include "pal.h"
#include "settings.h"

namespace puzzle_test {
    // The test picture: 8 rows of 6 pieces of 16 pixels, and a transparent strip on the right that shows what lies below it.
    constexpr int32_t puzzlePieceSide = 16;
    constexpr int32_t puzzleColumns = 6;
    constexpr int32_t puzzleRows = 8;
    constexpr int32_t puzzleTestWidth = puzzleColumns * puzzlePieceSide + 8;
    constexpr int32_t puzzleTestHeight = puzzleRows * puzzlePieceSide;

    constexpr uint8_t puzzlePictureColour = 200;
    constexpr uint8_t puzzlePieceColour = 100;
    constexpr uint8_t puzzlePanelGood = 30;
    constexpr uint8_t puzzlePanelEvil = 40;
    constexpr uint8_t puzzleExitGood = 50;
    constexpr uint8_t puzzleExitEvil = 60;

    inline norvane::Sprite puzzleSolid( const int32_t width, const int32_t height, const uint8_t colour, const int32_t x = 0,
                                        const int32_t y = 0 )
    {
        norvane::Sprite sprite( width, height, x, y );
        sprite.fill( colour );
        return sprite;
    }

    // Piece i covers column i % 6 of row i / 6; the sheet's offsets count 16 pixels more, as the game's do.
    inline std::vector<kit::AggEntry> puzzleSheets( const int32_t pieceWidth = puzzlePieceSide,
                                                    const int32_t pieceHeight = puzzlePieceSide )
    {
        std::vector<norvane::Sprite> pieces;
        for ( int32_t piece = 0; piece < 48; ++piece ) {
            pieces.push_back( puzzleSolid( pieceWidth, pieceHeight, puzzlePieceColour, 16 + ( piece % puzzleColumns ) * pieceWidth,
                                           16 + ( piece / puzzleColumns ) * pieceHeight ) );
        }
        const auto exitSheet = []( const uint8_t colour ) {
            std::vector<norvane::Sprite> sprites( 4, puzzleSolid( 4, 4, 1 ) );
            sprites.push_back( puzzleSolid( 20, 12, colour ) );
            sprites.push_back( puzzleSolid( 20, 12, static_cast<uint8_t>( colour + 1 ) ) );
            return sprites;
        };

        std::vector<kit::AggEntry> entries = kit::datasetDialogEntries();
        entries.push_back( kit::sheetEntry( ICN::PUZZLE, pieces ) );
        entries.push_back( kit::sheetEntry( ICN::VIEWPUZL, { puzzleSolid( 144, 144, puzzlePanelGood ) } ) );
        entries.push_back( kit::sheetEntry( ICN::EVIWPUZL, { puzzleSolid( 144, 144, puzzlePanelEvil ) } ) );
        entries.push_back( kit::sheetEntry( ICN::LGNDXTRA, exitSheet( puzzleExitGood ) ) );
        entries.push_back( kit::sheetEntry( ICN::LGNDXTRE, exitSheet( puzzleExitEvil ) ) );
        return entries;
    }

    // The puzzle's own sheets for a picture of that side, then every map sheet of the data set the puzzle does not
    // bring itself: what a puzzle drawn from a real map view reads.
    inline std::vector<kit::AggEntry> puzzleAndMapSheets( const int32_t pictureSide )
    {
        std::vector<kit::AggEntry> entries = puzzleSheets( ( pictureSide + puzzleColumns - 1 ) / puzzleColumns, pictureSide / puzzleRows );
        const size_t ownCount = entries.size();
        for ( const kit::AggEntry & entry : kit::datasetMapSheetEntries() ) {
            const auto ownEnd = entries.begin() + static_cast<std::ptrdiff_t>( ownCount );
            if ( std::none_of( entries.begin(), ownEnd, [&entry]( const kit::AggEntry & own ) { return own.name == entry.name; } ) ) {
                entries.push_back( entry );
            }
        }
        return entries;
    }

    inline norvane::Image puzzleTestPicture()
    {
        norvane::Image picture( puzzleTestWidth, puzzleTestHeight );
        picture.reset();
        norvane::Fill( picture, 0, 0, puzzleColumns * puzzlePieceSide, puzzleTestHeight, puzzlePictureColour );
        return picture;
    }

    // The dialog's script, with a delay clock that moves on by a fixed step at the end of every poll, and the number
    // of presentations made before each poll began.
    class PuzzleEvents : public kit::DialogEvents
    {
    public:
        PuzzleEvents( std::vector<std::vector<SDL_Event>> polls, uint64_t & clock, const uint64_t step )
            : DialogEvents( std::move( polls ) ), _clock( clock ), _step( step )
        {}

        bool poll( SDL_Event & event ) override
        {
            if ( !_inPoll ) {
                _inPoll = true;
                _presentations.push_back( widget_test::presentations );
                if ( _onPoll ) {
                    _onPoll();
                }
            }
            if ( DialogEvents::poll( event ) ) {
                return true;
            }
            _inPoll = false;
            _clock += _step;
            return false;
        }

        const std::vector<int> & presentations() const { return _presentations; }

        // Called as each poll begins.
        void onPoll( std::function<void()> action ) { _onPoll = std::move( action ); }

    private:
        uint64_t & _clock;
        const uint64_t _step;
        bool _inPoll{ false };
        std::vector<int> _presentations;
        std::function<void()> _onPoll;
    };

    // Empty polls while the pieces fade (one frame each with a whole slot per poll), then the last batch.
    inline std::vector<std::vector<SDL_Event>> puzzleScript( const size_t emptyPolls, const std::vector<std::vector<SDL_Event>> & last )
    {
        std::vector<std::vector<SDL_Event>> polls( emptyPolls );
        polls.insert( polls.end(), last.begin(), last.end() );
        return polls;
    }

    constexpr size_t puzzleFadePolls = 26;

    class PuzzleDialog : public dialog_test::DialogScreen
    {
    protected:
        void SetUp() override
        {
            DialogScreen::SetUp();
            _sheets.replace( puzzleSheets() );
            norvane::setGamePalette( kit::datasetPalette() );
            Game::setDelayClock( [this] { return _now; } );
            Game::AnimateDelaysInitialize();
            Interface::Basic::Get().clearRequests();
            placeScreen();
        }

        void TearDown() override
        {
            Game::setDelayClock( {} );
            Game::AnimateDelaysInitialize();
            Settings::Get().SetHideInterface( false );
            Interface::Basic::Get().GetRadar().SetPos( 0, 0 );
            Interface::Basic::Get().clearRequests();
            display().resize( 640, 480 );
            DialogScreen::TearDown();
        }

        // The adventure screen's layout for the display and the option: the radar in the right column, or at its
        // default place over the full-screen map.
        void placeScreen()
        {
            const bool hide = Settings::Get().ExtGameHideInterface();
            Interface::Basic & basic = Interface::Basic::Get();
            if ( hide ) {
                basic.GetRadar().SetPos( 16, 16 );
            }
            else {
                basic.GetRadar().SetPos( display().width() - 160, 16 );
            }
            basic.getGameArea().generate( { display().width(), display().height() }, hide );
        }

        static uint64_t slotDuration() { return Game::AnimationDelayDuration( Game::DELAY_PUZZLE_FADE ); }

        static bool radarRedrawAsked()
        {
            const std::vector<std::string> & requests = Interface::Basic::Get().requests();
            return std::find( requests.begin(), requests.end(), "Radar::SetRedraw" ) != requests.end();
        }

        kit::GamePaletteGuard _palette;
        uint64_t _now{ 1000 };
    };
} // namespace puzzle_test
