// The stage of the list and dialog element tests: the dialog tests' stage with the
// list box and element sheets of the synthetic data set added, and block letters
// in place of the data set's fonts (a normal letter 8 pixels wide, a small one 5),
// so that every caption has a width a test can count. Input starts clean.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <SDL_events.h>

#include "dialog_screen.h"
#include "icn.h"
#include "kit_dialogs.h"
#include "kit_element_sheets.h"
#include "kit_events.h"
#include "kit_icn_modified.h"
#include "localevent.h"
#include "text_test_fonts.h"
#include "ui_text.h"

namespace element_test {
    constexpr int32_t normalLetter = textkit::normalWidth;
    constexpr int32_t smallLetter = textkit::smallWidth;

    // The fonts of a message's title and body.
    constexpr norvane::FontType yellow{ norvane::FontSize::NORMAL, norvane::FontColor::YELLOW };
    constexpr norvane::FontType white{ norvane::FontSize::NORMAL, norvane::FontColor::WHITE };

    inline std::vector<norvane::Sprite> blockFont( const bool small )
    {
        std::vector<norvane::Sprite> sheet;
        for ( uint32_t i = 0; i < 96; ++i ) {
            sheet.push_back( textkit::blockLetter( i, small ) );
        }
        return sheet;
    }

    inline std::vector<kit::AggEntry> elementSheets()
    {
        std::vector<kit::AggEntry> entries;
        const std::string fontName = ICN::GetString( ICN::FONT );
        const std::string smallFontName = ICN::GetString( ICN::SMALFONT );
        for ( kit::AggEntry & entry : kit::datasetDialogEntries() ) {
            if ( entry.name != fontName && entry.name != smallFontName ) {
                entries.push_back( std::move( entry ) );
            }
        }
        for ( kit::AggEntry & entry : kit::datasetElementEntries() ) {
            entries.push_back( std::move( entry ) );
        }
        entries.push_back( kit::sheetEntry( ICN::FONT, blockFont( false ) ) );
        entries.push_back( kit::sheetEntry( ICN::SMALFONT, blockFont( true ) ) );
        return entries;
    }

    class ElementScreen : public dialog_test::DialogScreen
    {
    protected:
        void SetUp() override
        {
            DialogScreen::SetUp();
            _sheets.replace( elementSheets() );
            LocalEvent::GetClean();
        }

        void TearDown() override
        {
            LocalEvent::GetClean();
            DialogScreen::TearDown();
        }
    };

    // One poll of LocalEvent with these events, outside any dialog.
    inline void poll( const std::vector<SDL_Event> & events )
    {
        const kit::ScriptedEvents script( { events } );
        LocalEvent::Get().HandleEvents( false, false );
    }

    // A click within one poll.
    inline std::vector<SDL_Event> click( const int32_t x, const int32_t y )
    {
        return { kit::mouseMotion( x, y ), kit::mouseDown( SDL_BUTTON_LEFT, x, y ), kit::mouseUp( SDL_BUTTON_LEFT, x, y ) };
    }
} // namespace element_test
