/*
 * Keeps the state that decides what the adventure screen's status panel shows, and draws the panel
 * from it. Clicks and setters change `_state`; Redraw combines it with the layout, worked out from
 * the panel's height and the stone picture's height, and calls the drawing methods with vertical
 * offsets. A found resource takes a longer path: SetResource saves the state, numbers the display
 * and starts the timer, whose callback publishes that number in an atomic word.
 * TimerEventProcessing compares the word with the window's own number on the main thread and
 * brings the saved state back, so it has to be polled regularly.
 */
#include "interface_status.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

#include "agg_image.h"
#include "ai_hero_move.h"
#include "army.h"
#include "castle.h"
#include "color.h"
#include "dialog_message.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "localevent.h"
#include "players.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "timing.h"
#include "tools.h"
#include "translations.h"
#include "world.h"

namespace {
    // The only thing the timer thread writes: the number of the newest found-resource display that ran out. It has
    // static storage and a trivial destructor, so a call that SDL had already begun when its window was destroyed
    // (removing a timer does not wait for a running call) still writes valid memory.
    std::atomic<uint32_t> expiredGeneration{ 0 };

    // Numbers every display, across windows, so that a call of a timer that was replaced or stopped is told from the
    // call of the one that runs. Main thread only; 0 means none.
    uint32_t lastGeneration{ 0 };

    // Zero is skipped on wrap-around because both the callback and the window read it as no
    // display: after 4294967295 comes 1.
    uint32_t nextGeneration()
    {
        ++lastGeneration;
        if ( lastGeneration == 0 ) {
            ++lastGeneration;
        }
        return lastGeneration;
    }

    class SdlExpiryTimer final : public Interface::StatusWindow::ExpiryTimer
    {
    public:
        void run( const uint32_t intervalMs, SDL_TimerCallback callback, void * data ) override
        {
            _timer.run( intervalMs, callback, data );
        }
        void remove() override { _timer.remove(); }
        bool valid() const override { return _timer.valid(); }

    private:
        norvane::Timer _timer;
    };

    // Null when no player is current, so callers test the pointer before they ask for a hero or a
    // castle.
    const Focus * currentFocus()
    {
        const Player * player = Settings::Get().GetPlayers().GetCurrent();
        return player != nullptr ? &player->GetFocus() : nullptr;
    }

    // A focused hero's army comes first, then a focused castle's garrison; null when the focus
    // holds neither.
    const Army * focusedArmy()
    {
        const Focus * focus = currentFocus();
        if ( focus == nullptr ) {
            return nullptr;
        }
        if ( const Heroes * hero = focus->GetHeroes() ) {
            return &hero->GetArmy();
        }
        if ( const Castle * castle = focus->GetCastle() ) {
            return &castle->GetArmy();
        }
        return nullptr;
    }

    // The half width is rounded down: a text 25 wide around centre 122 starts at 110.
    int32_t centredLeft( const int32_t centre, const int32_t width )
    {
        return centre - width / 2;
    }

    // The layout, the block offsets and the background all measure this one picture, so they must
    // keep using the same source to stay aligned.
    const norvane::Sprite & stonePicture()
    {
        return norvane::AGG::GetICN( Settings::Get().ExtGameEvilInterface() ? ICN::STONBAKE : ICN::STONBACK, 0 );
    }

    // Tells of the hidden interface setting, not of this panel: with the interface hidden the
    // panel still shows when ShowStatus is on.
    bool isHidden()
    {
        return Settings::Get().ExtGameHideInterface();
    }
} // namespace

// The timer object exists from the start but is not run, so the methods can use `_timer` without a
// null test. The state begins as STATUS_NONE, for which Redraw paints the background alone.
Interface::StatusWindow::StatusWindow( Basic & owner )
    : BorderWindow( { 0, 0, 144, 72 } ), _owner( owner ), _timer( std::make_unique<SdlExpiryTimer>() )
{}

Interface::StatusWindow::~StatusWindow()
{
    _timer->remove();
}

void Interface::StatusWindow::setExpiryTimer( std::unique_ptr<ExpiryTimer> timer )
{
    _timer->remove();
    // With the number at 0, a mark the old timer has already left, or still leaves, matches
    // nothing.
    _timerGeneration = 0;
    _timer = timer ? std::move( timer ) : std::make_unique<SdlExpiryTimer>();
}

void Interface::StatusWindow::SetPos( const int32_t x, const int32_t y )
{
    // In the standard interface the panel reaches down to 16 pixels above the display's bottom: on
    // a display 480 high, y = 392 gives a height of 72. That height in turn selects the layout.
    const int32_t height = isHidden() ? 72 : norvane::Display::instance().height() - y - 16;
    SetPosition( x, y, 144, height );
}

void Interface::StatusWindow::SavePosition()
{
    const norvane::Rect rect = GetRect();
    Settings::Get().SetPosStatus( { rect.x, rect.y } );
}

void Interface::StatusWindow::SetRedraw() const
{
    _owner.SetRedraw( REDRAW_STATUS );
    _owner.record( "StatusWindow::SetRedraw" );
}

void Interface::StatusWindow::SetState( const StatusType state )
{
    // A state asked for during the display is dropped, not queued: afterwards `_savedState`
    // returns.
    if ( _state != STATUS_RESOURCE ) {
        _state = state;
    }
}

void Interface::StatusWindow::Reset()
{
    // Written directly, since SetState would refuse the change while a found resource shows.
    _state = STATUS_DAY;
    _savedState = STATUS_NONE;
    _lastResource = 0;
    _countResource = 0;
    _timer->remove();
    _timerGeneration = 0;
}

// Blocks are drawn h + 5 apart, so three of them need 3 * h + 10 pixels and the limits leave a
// little room beyond that. With a stone 72 high, a panel of 231 or more is tall, 159 to 230 is
// medium and up to 158 is small.
Interface::StatusWindow::Layout Interface::StatusWindow::layout() const
{
    const int32_t h = stonePicture().height();
    if ( _area.height > 3 * h + 14 ) {
        return Layout::Tall;
    }
    if ( _area.height > 2 * h + 14 ) {
        return Layout::Medium;
    }
    return Layout::Small;
}

void Interface::StatusWindow::NextState()
{
    const bool medium = layout() == Layout::Medium;
    const Focus * focus = currentFocus();
    const bool hasFocus = focus != nullptr && focus->GetType() != Focus::NONE;

    // A small window goes from day to funds to army and round again. A medium one shows the date
    // all the time, so its army state leads back to the funds instead of the day.
    switch ( _state ) {
        case STATUS_DAY:
            _state = STATUS_FUNDS;
            break;
        case STATUS_FUNDS:
            _state = hasFocus ? STATUS_ARMY : STATUS_DAY;
            break;
        case STATUS_ARMY:
            _state = medium ? STATUS_FUNDS : STATUS_DAY;
            break;
        // The timer keeps running after this click; when it ends, endResourceDisplay finds another
        // state and leaves the player's choice alone.
        case STATUS_RESOURCE:
            _state = STATUS_ARMY;
            break;
        // No click leads out of STATUS_NONE or STATUS_AITURN.
        default:
            return;
    }

    // A town without troops has no army to show: the army state passes on at once.
    if ( _state == STATUS_ARMY && focus != nullptr && focus->GetCastle() != nullptr && !focus->GetCastle()->GetArmy().isValid() ) {
        // The same successor as a click on the army state has: from the funds, a medium window
        // stays on the funds and a small one goes to the day.
        _state = medium ? STATUS_FUNDS : STATUS_DAY;
    }
}

void Interface::StatusWindow::SetResource( const int resource, const uint32_t count )
{
    _owner.record( "StatusWindow::SetResource " + std::to_string( resource ) + " " + std::to_string( count ) );

    _lastResource = resource;
    _countResource = count;
    // A display that is still running keeps the state from before it, to which the new one returns.
    if ( !_timer->valid() ) {
        // If the funds show when wood is found and ore follows during that display, the saved
        // state is still the funds. Saving again would store STATUS_RESOURCE, and the display
        // would return to itself.
        _savedState = _state;
    }
    else {
        // A timer that has fired but was not yet polled still counts as valid, so a display in
        // that gap is treated as running too.
        _timer->remove();
    }
    _state = STATUS_RESOURCE;
    // A fresh number for each display makes older marks harmless: if display 8 replaces 7 and the
    // callback of 7 still comes, TimerEventProcessing sees 7 against 8 and does nothing.
    _timerGeneration = nextGeneration();
    _timer->run( resourceDisplayMs, ResetResourceStatus, reinterpret_cast<void *>( static_cast<uintptr_t>( _timerGeneration ) ) );
}

void Interface::StatusWindow::endResourceDisplay()
{
    // Needed even after the timer has fired, because it stays valid until removed; otherwise the
    // next SetResource would take this display for a running one and keep an outdated saved state.
    _timer->remove();
    _timerGeneration = 0;
    // After a click has moved on, the chosen state stays and no redraw is asked for.
    if ( _state == STATUS_RESOURCE ) {
        _state = _savedState;
        // The flag alone: a recorded line here would tell the timer's timing, not a request of the rules.
        _owner.SetRedraw( REDRAW_STATUS );
    }
}

// Works on the window of the Basic instance, not on a window passed in. The call is recorded even
// when no timer is held and nothing changes.
void Interface::StatusWindow::ResetTimer()
{
    Basic & basic = Basic::Get();
    basic.record( "StatusWindow::ResetTimer" );
    StatusWindow & window = basic.GetStatusWindow();
    if ( window._timer->valid() ) {
        window.endResourceDisplay();
    }
}

uint32_t Interface::StatusWindow::ResetResourceStatus( const uint32_t /* interval */, void * window )
{
    const auto generation = static_cast<uint32_t>( reinterpret_cast<uintptr_t>( window ) );
    if ( generation == 0 ) {
        return 0;
    }
    // Only ever raised: a late call of an older display must not hide the end of a newer one.
    uint32_t seen = expiredGeneration.load( std::memory_order_relaxed );
    // A failed exchange reloads `seen`, so the loop ends once the stored number is as high as this
    // one; a spurious failure of the weak form just tries again. With 5 stored, a late call for 4
    // writes nothing.
    while ( seen < generation &&
            !expiredGeneration.compare_exchange_weak( seen, generation, std::memory_order_release, std::memory_order_relaxed ) ) {
    }
    // Returning 0 tells SDL not to repeat the timer.
    return 0;
}

bool Interface::StatusWindow::TimerEventProcessing()
{
    // The first test matters before any display has run: the atomic starts at 0 too, and an idle
    // window would otherwise match it at every poll. The comparison is for equality, so only the
    // mark of this window's present display counts.
    if ( _timerGeneration == 0 || expiredGeneration.load( std::memory_order_acquire ) != _timerGeneration ) {
        return false;
    }
    // After a click ended the display early the timer's end changes nothing.
    const bool showing = _state == STATUS_RESOURCE;
    // `showing` has to be read before this call, which changes `_state`.
    endResourceDisplay();
    return showing;
}

void Interface::StatusWindow::Redraw() const
{
    const Settings & conf = Settings::Get();
    if ( isHidden() && !conf.ShowStatus() ) {
        return;
    }

    if ( isHidden() ) {
        norvane::Fill( norvane::Display::instance(), _area.x, _area.y, _area.width, _area.height, norvane::GetColorId( 81, 49, 24 ) );
        BorderWindow::Redraw();
    }
    else {
        DrawBackground();
    }

    // DrawAITurns paints its own background and ignores the layout, so the hourglass replaces all
    // the blocks.
    if ( _state == STATUS_AITURN ) {
        DrawAITurns();
        return;
    }
    if ( _state == STATUS_NONE ) {
        return;
    }

    const int32_t h = stonePicture().height();
    // With a stone 72 high the blocks of a tall window start at 0, 77 and 154.
    switch ( layout() ) {
        case Layout::Tall: {
            DrawDayInfo( 0 );
            const int current = conf.GetPlayers().getCurrentColor();
            // Colours are bits, so the mask test tells whether a human holds the current turn; for
            // a computer player the tall window shows the date but neither funds nor army.
            if ( ( Players::HumanColors() & current ) != 0 ) {
                DrawKingdomInfo( h + 5 );
                if ( _state == STATUS_RESOURCE ) {
                    DrawResourceInfo( 2 * h + 10 );
                }
                else {
                    DrawArmyInfo( 2 * h + 10 );
                }
            }
            break;
        }
        case Layout::Medium:
            DrawDayInfo( 0 );
            if ( _state == STATUS_FUNDS ) {
                DrawKingdomInfo( h + 5 );
            }
            else if ( _state == STATUS_RESOURCE ) {
                DrawResourceInfo( h + 5 );
            }
            else {
                // Reached in the day state as well: the date is already above, so after Reset a
                // medium window shows the army in focus below it.
                DrawArmyInfo( h + 5 );
            }
            break;
        case Layout::Small:
            if ( _state == STATUS_DAY ) {
                DrawDayInfo( 0 );
            }
            else if ( _state == STATUS_FUNDS ) {
                DrawKingdomInfo( 0 );
            }
            else if ( _state == STATUS_ARMY ) {
                DrawArmyInfo( 0 );
            }
            else {
                // Only STATUS_RESOURCE is left here, since the hourglass and the empty state
                // returned earlier.
                DrawResourceInfo( 0 );
            }
            break;
    }
}

void Interface::StatusWindow::DrawBackground() const
{
    norvane::Display & display = norvane::Display::instance();
    const norvane::Sprite & stone = stonePicture();
    const int32_t h = stone.height();
    const int32_t w = stone.width();
    // With room for no more than one stone, the picture is drawn whole. On a display 480 high with
    // a stone of 72 that holds from y = 392 down.
    if ( isHidden() || _area.y >= display.height() - 16 - h ) {
        norvane::Blit( stone, display, _area.x, _area.y );
        return;
    }

    // A taller window repeats a middle band of the stone between its top and bottom.
    constexpr int32_t top = 11;
    constexpr int32_t band = 46;
    norvane::Blit( stone, 0, 0, display, _area.x, _area.y, w, top );
    // Rounded so that the bands always cover the gap between top and bottom, with some excess. For
    // a height of 232 and a stone of 72 the gap runs from 11 to 171; ( 160 + 46 ) / 46 gives 4
    // bands, which reach 195.
    const int32_t bands = ( _area.height - h + band ) / band;
    for ( int32_t k = 0; k < bands; ++k ) {
        norvane::Blit( stone, 0, top, display, _area.x, _area.y + top + k * band, w, band );
    }
    // Drawn last so that it covers the excess of the last band; in the example it paints from 171
    // to 232.
    norvane::Blit( stone, 0, top, display, _area.x, _area.y + _area.height - ( h - top ), w, h - top );
}

void Interface::StatusWindow::DrawDayInfo( const int32_t offset ) const
{
    norvane::Display & display = norvane::Display::instance();
    const uint32_t day = world.GetDay();
    const uint32_t week = world.GetWeek();
    const uint32_t month = world.GetMonth();

    // The first day of a week shows the moon's phase of that week, except the very first day of the game.
    const bool newWeek = day == 1 && !( week == 1 && month == 1 );
    // Frame 0 is the ordinary day, 1 to 4 are the phases: day 1 of week 3 gives 3, and day 1 of
    // week 1 in the second month gives 1.
    const uint32_t phase = newWeek ? ( ( week - 1 ) % 4 ) + 1 : 0;
    const int sheet = Settings::Get().ExtGameEvilInterface() ? ICN::SUNMOONE : ICN::SUNMOON;
    norvane::Blit( norvane::AGG::GetICN( sheet, phase ), display, _area.x, _area.y + offset + 1 );

    std::string message = Translation::gettext( "Month: %{month} Week: %{week}" );
    StringReplace( message, "%{month}", static_cast<int>( month ) );
    StringReplace( message, "%{week}", static_cast<int>( week ) );
    const Text date( message, 1 );
    date.Blit( _area.x + ( _area.width - date.w() ) / 2, _area.y + offset + 30, display );

    message = Translation::gettext( "Day: %{day}" );
    StringReplace( message, "%{day}", static_cast<int>( day ) );
    const Text dayText( message, 2 );
    dayText.Blit( _area.x + ( _area.width - dayText.w() ) / 2, _area.y + offset + 46, display );
}

void Interface::StatusWindow::DrawKingdomInfo( const int32_t offset ) const
{
    norvane::Display & display = norvane::Display::instance();
    const Kingdom & kingdom = world.GetKingdom( Settings::Get().GetPlayers().getCurrentColor() );
    const Funds & funds = kingdom.GetFunds();

    norvane::Blit( norvane::AGG::GetICN( ICN::RESSMALL, 0 ), display, _area.x + 6, _area.y + offset + 3 );

    // `centre` is relative to the panel's left edge, while `top` already contains the panel's y;
    // the loop below therefore adds only `_area.x`.
    struct Figure
    {
        std::string text;
        int32_t centre;
        int32_t top;
    };
    const int32_t upper = _area.y + offset + 28;
    const int32_t lower = _area.y + offset + 58;
    // Gold is written in full, while the six figures of the lower row, only 22 to 24 pixels apart,
    // go through GetStringShort.
    const Figure figures[] = {
        { std::to_string( kingdom.GetCountCastle() ), 26, upper },       { std::to_string( kingdom.GetCountTown() ), 78, upper },
        { std::to_string( funds.Get( Resource::GOLD ) ), 122, upper },   { GetStringShort( funds.Get( Resource::WOOD ) ), 15, lower },
        { GetStringShort( funds.Get( Resource::MERCURY ) ), 37, lower }, { GetStringShort( funds.Get( Resource::ORE ) ), 60, lower },
        { GetStringShort( funds.Get( Resource::SULFUR ) ), 84, lower },  { GetStringShort( funds.Get( Resource::CRYSTAL ) ), 108, lower },
        { GetStringShort( funds.Get( Resource::GEMS ) ), 130, lower }
    };
    for ( const Figure & figure : figures ) {
        const Text text( figure.text, 1 );
        text.Blit( centredLeft( _area.x + figure.centre, text.w() ), figure.top, display );
    }
}

void Interface::StatusWindow::DrawArmyInfo( const int32_t offset ) const
{
    const Army * army = focusedArmy();
    // Without a focused hero or castle the block stays empty and the background shows.
    if ( army == nullptr ) {
        return;
    }
    Army::DrawMonsterLines( *army, _area.x + 4, _area.y + offset + 1, 138, 3, true, true );
}

void Interface::StatusWindow::DrawResourceInfo( const int32_t offset ) const
{
    norvane::Display & display = norvane::Display::instance();

    std::string message = Translation::gettext( "You find a small\nquantity of %{resource}." );
    StringReplace( message, "%{resource}", Resource::String( _lastResource ) );
    TextBox text( message, 1, static_cast<uint32_t>( _area.width ) );
    text.Blit( _area.x, _area.y + offset + 4, display );

    const norvane::Sprite & icon = norvane::AGG::GetICN( ICN::RESOURCE, Resource::getIconIcnIndex( _lastResource ) );
    // The icon follows the height of the wrapped message, which depends on the translation.
    norvane::Blit( icon, display, _area.x + ( _area.width - icon.width() ) / 2, _area.y + offset + 6 + text.h() );

    TextBox count( std::to_string( _countResource ), 1, static_cast<uint32_t>( _area.width ) );
    count.Blit( _area.x, _area.y + offset + 2 * count.h() + icon.height() + 8, display );
}

void Interface::StatusWindow::DrawAITurns() const
{
    // Redraw has made this test already, but the method is public and can be called without it.
    if ( isHidden() && !Settings::Get().ShowStatus() ) {
        return;
    }

    DrawBackground();

    norvane::Display & display = norvane::Display::instance();
    const norvane::Sprite & glass = norvane::AGG::GetICN( ICN::HOURGLAS, 0 );
    const int32_t hx = _area.x + ( _area.width - glass.width() ) / 2;
    const int32_t hy = _area.y + ( _area.height - glass.height() ) / 2;
    norvane::Blit( glass, display, hx, hy );

    // Crests come in player colour order; anything else is no player whose turn could be shown.
    const int colourIndex = Color::GetIndex( Settings::Get().GetPlayers().getCurrentColor() );
    if ( colourIndex < 0 || colourIndex > 5 ) {
        return;
    }
    norvane::Blit( norvane::AGG::GetICN( ICN::BRCREST, static_cast<uint32_t>( colourIndex ) ), display, hx + 2, hy + 2 );

    // Frame 0 is the glass itself, so the sand runs through frames 1 to 10: step 9 gives 10, step
    // 10 starts again at 1 and step 23 gives 4.
    const norvane::Sprite & sand = norvane::AGG::GetICN( ICN::HOURGLAS, _turnProgress % 10 + 1 );
    norvane::Blit( sand, display, hx + glass.width() - sand.width() - sand.x() - 1, hy + 2 + sand.y() );
}

void Interface::StatusWindow::RedrawTurnProgress( const uint32_t step )
{
    // Stored before the early return, so GetTurnProgress is up to date even when nothing is drawn.
    _turnProgress = step;
    // Headless runs and unwatched computer turns depend on this asking for nothing at all.
    if ( Settings::Get().AIMoveSpeed() == 0 || AIGetAllianceColors() == 0 ) {
        return;
    }

    _owner.record( "StatusWindow::RedrawTurnProgress " + std::to_string( step ) );
    _owner.SetRedraw( REDRAW_STATUS );
    // Drawn and rendered at once, so each step appears without waiting for a later pass to pick up
    // the redraw flag.
    _owner.Redraw();
    norvane::Display::instance().render();
}

void Interface::StatusWindow::QueueEventProcessing()
{
    // The border gets the mouse first; what it takes, such as a drag, must not also count as a
    // click that changes the state.
    if ( Settings::Get().ShowStatus() && BorderWindow::QueueEventProcessing() ) {
        return;
    }

    LocalEvent & le = LocalEvent::Get();
    if ( le.MouseClickLeft( _area ) ) {
        NextState();
        // The new state is drawn and rendered directly, with no redraw flag set.
        Redraw();
        norvane::Display::instance().render();
    }

    if ( le.MousePressRight( GetRect() ) ) {
        // A tall window shows its blocks together, so its help leaves out the hint about cycling
        // by left click.
        const bool complete = _state != STATUS_NONE && layout() == Layout::Tall;
        const char * help = complete ? "This window provides information on the status of your hero or kingdom, and shows the date."
                                     : "This window provides information on the status of your hero or kingdom, and shows the date. Left "
                                       "click here to cycle through these windows.";
        Dialog::Message( Translation::gettext( "Status Window" ), Translation::gettext( help ), 2 );
    }
}
