// The stage of the dialog tests: the widget stage with the sheets every toolkit
// dialog draws from, the default hotkeys, text support off, no idle presentations
// of the palette cycling, and helpers that find where a message box puts its frame
// and buttons.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "dialog_frame.h"
#include "game_hotkeys.h"
#include "kit_dialogs.h"
#include "localevent.h"
#include "logging.h"
#include "text.h"
#include "ui_text.h"
#include "widget_screen.h"

namespace dialog_test {
    // The standard buttons of the data set are 96 x 25.
    constexpr int32_t buttonWidth = 96;
    constexpr int32_t buttonHeight = 25;

    class DialogScreen : public widget_test::WidgetScreen
    {
    protected:
        void SetUp() override
        {
            WidgetScreen::SetUp();
            _sheets.replace( kit::datasetDialogEntries() );
            Game::HotKeysDefaults();
            Logging::setTextSupportMode( false );
            // A poll presents the display when nothing was presented for a while, which would make the count of
            // presentations depend on the machine's speed. Pausing takes the display's hooks, so the counter goes back.
            LocalEvent::Get().PauseCycling();
            display().subscribe( nullptr, widget_test::countPresentation );
        }

        void TearDown() override
        {
            Logging::setTextSupportMode( false );
            LocalEvent::Get().ResumeCycling();
            WidgetScreen::TearDown();
        }

        // The inner area of a centred message frame for a content height; the frame is drawn and taken away again.
        static norvane::Rect frameArea( const int32_t contentHeight, const bool buttons )
        {
            const Dialog::FrameBox frame( contentHeight, buttons );
            return frame.area;
        }

        static int32_t textHeight( const std::string & text, const int font ) { return TextBox( text, font, 244 ).h(); }

        // The centre of the button at the bottom left, middle or right of an inner area.
        static norvane::Point leftButton( const norvane::Rect & area )
        {
            return { area.x + buttonWidth / 2, area.y + area.height - buttonHeight / 2 };
        }

        static norvane::Point rightButton( const norvane::Rect & area )
        {
            return { area.x + area.width - buttonWidth / 2, area.y + area.height - buttonHeight / 2 };
        }

        static norvane::Point middleButton( const norvane::Rect & area )
        {
            return { area.x + area.width / 2, area.y + area.height - buttonHeight / 2 };
        }
    };

    // The colours alone: the display has no transform layer to speak of.
    inline bool sameImage( const norvane::Image & first, const norvane::Image & second )
    {
        return first.width() == second.width() && first.height() == second.height() &&
               std::equal( first.image(), first.image() + static_cast<size_t>( first.width() ) * first.height(), second.image() );
    }

    inline norvane::Image copyOf( const norvane::Image & image )
    {
        norvane::Image copy( image.width(), image.height() );
        norvane::Copy( image, copy );
        return copy;
    }
} // namespace dialog_test
