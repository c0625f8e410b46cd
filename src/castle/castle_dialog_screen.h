// The town screen's window: the view, the guard and guest rows, the treasury and the status line, and the loop that
// answers the player until the screen is left. Internal to the town screens; everyone else opens a town through
// Castle::OpenDialog.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "army_bar.h"
#include "castle.h"
#include "castle_ui.h"
#include "castle_view.h"
#include "cursor.h"
#include "image.h"
#include "image_tool.h"
#include "math_base.h"
#include "screen.h"
#include "statusbar.h"
#include "ui_button.h"
#include "ui_timed_event.h"
#include "ui_window.h"

class Kingdom;

namespace CastleDialog {
    // The swap and meeting buttons show the same picture released and pressed, and nothing when disabled.
    class MeetingButton : public norvane::ButtonSprite
    {
    public:
        MeetingButton( const int32_t x, const int32_t y ) : ButtonSprite( x, y )
        {
            const norvane::Sprite picture = norvane::getHeroExchangeImage();
            setSprite( picture, picture, norvane::Sprite() );
        }
        ~MeetingButton() override = default;
    };

    class SwapButton : public norvane::ButtonSprite
    {
    public:
        SwapButton( const int32_t x, const int32_t y ) : ButtonSprite( x, y )
        {
            const norvane::Sprite picture = norvane::getHeroExchangeImage();
            norvane::Sprite transposed;
            if ( !picture.empty() ) {
                transposed = norvane::Sprite( picture.height(), picture.width() );
                norvane::Transpose( picture, transposed );
            }
            setSprite( transposed, transposed, norvane::Sprite() );
        }
        ~SwapButton() override = default;
    };
    class TownScreen
    {
    public:
        TownScreen( Castle & castle, bool readOnly );
        TownScreen( const TownScreen & ) = delete;
        TownScreen & operator=( const TownScreen & ) = delete;
        ~TownScreen();

        int run( bool openConstructionWindow );

        // One frame as the loop paints it once everything changed: the view, the lower panel and the status line,
        // left on the display without presenting it. Lets the frame's cost be measured apart from input and display.
        void drawFrame();

    private:
        // The town screen's modal exits; 0 keeps the screen open.
        enum : int
        {
            STAY = 0,
            LEAVE = 1,
            NEXT = 2,
            PREVIOUS = 3,
            NEXT_CONSTRUCTION = 4,
            PREVIOUS_CONSTRUCTION = 5
        };

        // The construction window's choice acted upon; an exit code when it asked for another town.
        int afterConstruction( int result, uint32_t building, bool atOpening );
        void startGuestFade();
        void drawOpening();
        void drawLowerPanel();
        void paintLowerPanel();
        bool swapAndMeetingShown() const { return !_readOnly && _heroes.first != nullptr && _heroes.second != nullptr; }
        void setBarsToHeroes();
        void redrawTopBar();
        void redrawView();

        int handleInput();
        bool handleHeroes();
        int handleBuilding( uint32_t building );
        void offerSpellBooks();
        std::string statusText() const;

        Castle & _castle;
        Kingdom & _kingdom;
        const bool _readOnly;
        norvane::Display & _display;
        const CursorRestorer _cursor;
        norvane::StandardWindow _window;
        const norvane::Point _origin;
        CastleHeroes _heroes;

        ArmyBar _topBar;
        ArmyBar _bottomBar;
        norvane::Button _prev;
        norvane::Button _next;
        norvane::Button _exit;
        SwapButton _swap;
        MeetingButton _meeting;
        StatusBar _status;
        norvane::TimedEventValidator _prevRepeat;
        norvane::TimedEventValidator _nextRepeat;

        norvane::Rect _crestArea;
        norvane::Rect _guestArea;
        norvane::Rect _incomeArea;
        std::string _dateText;
        // Left by the army bars and by the building under the mouse in this frame.
        std::string _frameText;

        CastleDialog::CacheBuildings _cache;
        CastleDialog::FadeBuilding _fade;
        norvane::Image _guestPicture;
        // Held in an int so that the last step stops at 255 instead of wrapping.
        int _guestAlpha{ 255 };
        bool _redraw{ false };
    };
} // namespace CastleDialog
