/*
 * Lets the player plan a gift and, once it is confirmed, books it. GiftPlan works on its own copy
 * of the treasury, and GiftWindowScreen turns clicks into toggle and setAmount calls and redraws
 * from the plan after each change. The kingdom and the world stay untouched until send(), which
 * MakeGiftResource calls only when run() returns OK. Throughout, the plan keeps what is left plus
 * the planned amount times the recipients equal to the treasury it started from, and a change of
 * recipients starts the amounts over.
 */
#include "dialog_gift.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "agg_image.h"
#include "color.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_input.h"
#include "dialog_message.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "kingdom.h"
#include "localevent.h"
#include "players.h"
#include "players_info.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_button_group.h"
#include "ui_text.h"
#include "ui_window.h"
#include "world.h"

namespace {
    constexpr int32_t giftWindowWidth = 320;
    constexpr int32_t giftWindowHeight = 234;
    constexpr uint32_t giftResourceCellCount = 7;
    // Cell n starts at 25 + 40 * n, so the seven cells begin at 25, 65 and so on up to 265 in the
    // 320 pixel window.
    constexpr int32_t giftFirstCellX = 25;
    constexpr int32_t giftCellStep = 40;
    constexpr int32_t giftFundsRowY = 80;
    constexpr int32_t giftPlannedRowY = 150;
    constexpr int32_t giftRecipientsY = 28;
    constexpr int32_t giftRecipientsX = 65;
    // The flag of the player colour with index n is frame 43 + n of the same sheet that holds the
    // check mark.
    constexpr uint32_t giftFirstFlagFrame = 43;
    constexpr uint32_t giftCheckMarkFrame = 2;
    constexpr uint32_t giftFirstResourceIconFrame = 7;

    // The program's own OK and CANCEL sheets of the good and the evil interface.
    constexpr int giftOkSheetGood = 891;
    constexpr int giftCancelSheetGood = 892;
    constexpr int giftOkSheetEvil = 894;
    constexpr int giftCancelSheetEvil = 895;
    constexpr norvane::Point giftButtonShadow{ -4, 6 };

    // Narrows a 64-bit result without wrapping: 3000000000 becomes 2147483647 and not a negative
    // amount.
    int32_t giftHeldToInt32( const int64_t value )
    {
        return static_cast<int32_t>(
            std::clamp<int64_t>( value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max() ) );
    }

    // The one mapping from cell to resource, used for drawing and for clicks alike, so a click
    // always concerns the resource shown in that cell.
    int giftCellResource( const uint32_t cell )
    {
        return Resource::getResourceTypeFromIconIndex( cell );
    }

    class GiftWindowScreen
    {
    public:
        GiftWindowScreen( Kingdom & giver, norvane::Display & display )
            : _giver( giver ), _display( display ),
              _plan( giver.GetColor(), giver.GetFunds(), Settings::Get().GetPlayers().GetActualColors() ),
              _window( giftWindowWidth, giftWindowHeight, display ), _area( _window.activeArea() )
        {
            _window.render();
            // Keeps the empty interior before anything is written on it. drawAll() puts this
            // picture back to wipe old numbers and check marks, so the copy has to be taken before
            // the first drawAll().
            _background.resize( _area.width, _area.height );
            norvane::Copy( display, _area.x, _area.y, _background, 0, 0, _area.width, _area.height );

            // This flag and the resource icon below serve only as measures: one sprite's size is
            // used for all rectangles of a kind.
            const norvane::Sprite & flag = norvane::AGG::GetICN( ICN::CELLWIN, giftFirstFlagFrame );
            const int32_t count = static_cast<int32_t>( _plan.recipients().size() );
            for ( int32_t i = 0; i < count; ++i ) {
                _recipientRects.emplace_back( _area.x + giftRecipientsX + Game::GetStep4Player( i, flag.width() + 15, count ),
                                              _area.y + giftRecipientsY, flag.width(), flag.height() );
            }
            const norvane::Sprite & icon = norvane::AGG::GetICN( ICN::TRADPOST, giftFirstResourceIconFrame );
            for ( uint32_t cell = 0; cell < giftResourceCellCount; ++cell ) {
                const int32_t x = _area.x + giftFirstCellX + giftCellStep * static_cast<int32_t>( cell );
                _fundsRects.emplace_back( x, _area.y + giftFundsRowY, icon.width(), icon.height() );
                _plannedRects.emplace_back( x, _area.y + giftPlannedRowY, icon.width(), icon.height() );
            }

            // Comes before the buttons, as it repaints the whole interior and would wipe them out.
            drawAll();

            const bool evil = Settings::Get().ExtGameEvilInterface();
            const int okSheet = evil ? giftOkSheetEvil : giftOkSheetGood;
            const int cancelSheet = evil ? giftCancelSheetEvil : giftCancelSheetGood;
            const norvane::Sprite & okSprite = norvane::AGG::GetICN( okSheet, 0 );
            const norvane::Sprite & cancelSprite = norvane::AGG::GetICN( cancelSheet, 0 );
            // OK must be added first: the constructor and refresh() reach it as button 0 to switch
            // it on and off.
            _buttons.addButton( norvane::makeButtonWithShadow( _area.x + 10, _area.y + _area.height - 10 - okSprite.height(), okSprite,
                                                               norvane::AGG::GetICN( okSheet, 1 ), display, giftButtonShadow ),
                                Dialog::OK );
            _buttons.addButton( norvane::makeButtonWithShadow( _area.x + _area.width - 10 - cancelSprite.width(),
                                                               _area.y + _area.height - 10 - cancelSprite.height(), cancelSprite,
                                                               norvane::AGG::GetICN( cancelSheet, 1 ), display, giftButtonShadow ),
                                Dialog::CANCEL );
            // Nothing is planned yet.
            _buttons.button( 0 ).disable();
            _buttons.draw( display );
            display.render();
        }

        // The button chosen: OK or CANCEL; CANCEL when the input ends.
        int run()
        {
            LocalEvent & le = LocalEvent::Get();
            while ( le.HandleEvents( true, false ) ) {
                // The button result is kept until the flags and cells have been checked, and ends
                // the loop only at the bottom of the pass.
                const int chosen = _buttons.processEvents();

                // The rectangles were built in the order of recipients(), so the index fits both
                // lists.
                const int32_t recipient = Dialog::GetIndexClickRects( _recipientRects );
                if ( recipient >= 0 ) {
                    _plan.toggle( _plan.recipients()[static_cast<size_t>( recipient )] );
                    refresh();
                }
                else {
                    // Only the planned row takes clicks; the funds row is for display.
                    const int32_t cell = Dialog::GetIndexClickRects( _plannedRects );
                    if ( cell >= 0 ) {
                        choose( giftCellResource( static_cast<uint32_t>( cell ) ) );
                    }
                }

                if ( chosen != Dialog::ZERO ) {
                    return chosen;
                }
            }
            // The end of input counts as a refusal, so nothing is sent.
            return Dialog::CANCEL;
        }

        // Call at most once, after OK: each call books another event and takes the total again.
        // With 500 gold planned for 3 recipients, the event carries 500 and the treasury loses
        // 1500.
        void send() const
        {
            world.AddEventDate( _plan.event( world.CountDay(), Players::Get( _giver.GetColor() ) ) );
            _giver.OddFundsResource( _plan.total() );
        }

    private:
        void choose( const int resource )
        {
            // Tested first because maximum() is 0 without recipients as well, and the player would
            // then get the wrong message.
            if ( _plan.recipientCount() == 0 ) {
                Dialog::Message( "", Translation::gettext( "First select recipients!" ), LegacyFont::NORMAL, Dialog::BUTTONS_OK );
                return;
            }
            const uint32_t maximum = _plan.maximum( resource );
            // Too little to share also ends here: 2 units among 3 recipients make a maximum of 0.
            if ( maximum == 0 ) {
                std::string text = Translation::gettext( "You cannot select %{resource}!" );
                StringReplace( text, "%{resource}", Resource::String( resource ) );
                Dialog::Message( "", text, LegacyFont::NORMAL, Dialog::BUTTONS_OK );
                return;
            }
            std::string header = Translation::gettext( "Select count %{resource}:" );
            StringReplace( header, "%{resource}", Resource::String( resource ) );
            // A negative amount would turn into a huge number in the unsigned cast, so it is held
            // at 0.
            const uint32_t planned = static_cast<uint32_t>( std::max( 0, _plan.planned().Get( resource ) ) );
            uint32_t value = planned;
            // The dialog writes its answer into value. A cancelled dialog or an unchanged amount
            // needs no redraw, and the limit given to it is the one setAmount() checks.
            if ( Dialog::SelectCount( header, 0, maximum, value, Dialog::GiftPlan::step( resource ) ) && value != planned ) {
                _plan.setAmount( resource, value );
                refresh();
            }
        }

        void refresh()
        {
            drawAll();
            norvane::ButtonBase & ok = _buttons.button( 0 );
            // Toggling a recipient empties the plan, so OK goes off again even if amounts had been
            // set before.
            _plan.canSend() ? ok.enable() : ok.disable();
            _buttons.draw( _display );
            _display.render();
        }

        void drawAll()
        {
            norvane::Blit( _background, _display, _area.x, _area.y );
            drawCentredTitle( Translation::gettext( "Select Recipients" ), 5 );
            for ( size_t i = 0; i < _recipientRects.size(); ++i ) {
                const int color = _plan.recipients()[i];
                const norvane::Rect & rect = _recipientRects[i];
                norvane::Blit( norvane::AGG::GetICN( ICN::CELLWIN, giftFirstFlagFrame + static_cast<uint32_t>( Color::GetIndex( color ) ) ),
                               _display, rect.x, rect.y );
                // selected() is a set of colour bits, so one AND tells whether this flag is
                // ticked.
                if ( ( _plan.selected() & color ) != 0 ) {
                    norvane::Blit( norvane::AGG::GetICN( ICN::CELLWIN, giftCheckMarkFrame ), _display, rect.x + 2, rect.y + 2 );
                }
            }
            drawCentredTitle( Translation::gettext( "Your Funds" ), 55 );
            // Shows what the plan leaves over, so the numbers fall while the player plans although
            // the kingdom still owns everything.
            drawAmounts( _fundsRects, _plan.remaining() );
            drawCentredTitle( Translation::gettext( "Planned Gift" ), 125 );
            drawAmounts( _plannedRects, _plan.planned() );
        }

        void drawCentredTitle( const std::string & title, const int32_t y )
        {
            const Text text( title, LegacyFont::NORMAL );
            text.Blit( _area.x + ( _area.width - text.w() ) / 2, _area.y + y, _display );
        }

        void drawAmounts( const std::vector<norvane::Rect> & cells, const Funds & funds )
        {
            for ( uint32_t cell = 0; cell < cells.size(); ++cell ) {
                const int resource = giftCellResource( cell );
                const norvane::Sprite & icon =
                    norvane::AGG::GetICN( ICN::TRADPOST, giftFirstResourceIconFrame + Resource::getIconIcnIndex( resource ) );
                const norvane::Rect & rect = cells[cell];
                norvane::Blit( icon, _display, rect.x, rect.y );
                const Text amount( std::to_string( funds.Get( resource ) ), LegacyFont::SMALL );
                // The number is centred on the icon and starts 12 pixels above its lower edge, so
                // it is drawn after the icon.
                amount.Blit( rect.x + ( icon.width() - amount.w() ) / 2, rect.y + icon.height() - 12, _display );
            }
        }

        // Held by reference: the kingdom must outlive the window, and send() is what changes it.
        Kingdom & _giver;
        norvane::Display & _display;
        Dialog::GiftPlan _plan;
        norvane::StandardWindow _window;
        // Must stay declared after _window, because members are initialised in this order and the
        // area is read from the window.
        const norvane::Rect _area;
        norvane::Image _background;
        std::vector<norvane::Rect> _recipientRects;
        std::vector<norvane::Rect> _fundsRects;
        std::vector<norvane::Rect> _plannedRects;
        norvane::ButtonGroup _buttons;
    };
} // namespace

Dialog::GiftPlan::GiftPlan( const int giverColor, const Funds & treasury, const int colorsInPlay )
    : _treasury( treasury ), _remaining( treasury )
{
    // Takes the giver's bit out and drops bits that are no player colour. With colours 1, 2 and 8
    // in play and 2 giving, 11 becomes 9 and the recipients are 1 and 8.
    const Colors colors( colorsInPlay & ~giverColor & Color::ALL );
    _recipients.assign( colors.begin(), colors.end() );
}

uint32_t Dialog::GiftPlan::recipientCount() const
{
    return static_cast<uint32_t>( Color::Count( _selected ) );
}

bool Dialog::GiftPlan::toggle( const int color )
{
    // Looking for the exact value also turns down a mask of several colours, so the XOR below
    // flips exactly one recipient.
    if ( std::find( _recipients.begin(), _recipients.end(), color ) == _recipients.end() ) {
        return false;
    }
    _selected ^= color;
    // Amounts set for the old number of recipients may no longer be covered: 1000 each from 2000
    // works for two but not for three. Starting over keeps the plan payable.
    _remaining = _treasury;
    _planned.Reset();
    return true;
}

uint32_t Dialog::GiftPlan::maximum( const int resource ) const
{
    const int64_t count = recipientCount();
    if ( count == 0 ) {
        return 0;
    }
    const int64_t left = std::max( 0, _remaining.Get( resource ) );
    const int64_t planned = std::max( 0, _planned.Get( resource ) );
    // Adding back what is planned makes the limit independent of earlier choices. With 1000 gold
    // and 3 recipients it is 333; after planning 100 each, (700 + 300) / 3 is 333 again. The
    // remainder of the division stays in the treasury.
    return static_cast<uint32_t>( std::min<int64_t>( ( left + planned * count ) / count, std::numeric_limits<int32_t>::max() ) );
}

int Dialog::GiftPlan::step( const int resource )
{
    return resource == Resource::GOLD ? 100 : 1;
}

bool Dialog::GiftPlan::setAmount( const int resource, const uint32_t amount )
{
    int32_t * planned = _planned.GetPtr( resource );
    int32_t * remaining = _remaining.GetPtr( resource );
    // A null pointer means the resource has no single amount in Funds. Without recipients the
    // maximum is 0, so only an amount of 0 is accepted then.
    if ( planned == nullptr || remaining == nullptr || amount > maximum( resource ) ) {
        return false;
    }
    // Signed and 64 bits wide, so lowering an amount gives back: from 300 to 100 for 3 recipients
    // the change is -600, and 600 returns to what remains.
    const int64_t change = ( static_cast<int64_t>( amount ) - *planned ) * recipientCount();
    *remaining = giftHeldToInt32( *remaining - change );
    *planned = static_cast<int32_t>( amount );
    return true;
}

bool Dialog::GiftPlan::canSend() const
{
    return recipientCount() > 0 && _planned.GetValidItemsCount() > 0;
}

Funds Dialog::GiftPlan::total() const
{
    // Without recipients the plan is returned as it is, which is empty then, because the toggle
    // that removed the last one reset it.
    const uint32_t count = recipientCount();
    return count > 1 ? _planned * count : _planned;
}

EventDate Dialog::GiftPlan::event( const uint32_t today, const Player * giver ) const
{
    EventDate gift;
    // The amount for one recipient, not the total; the colours set below name everyone who gets
    // it.
    gift.resource = _planned;
    gift.computer = true;
    // A gift made on day 10 falls due on day 11.
    gift.first = today + 1;
    gift.subsequent = 0;
    gift.colors = _selected;
    gift.message = Translation::gettext( "Gift from %{name}" );
    if ( giver != nullptr ) {
        StringReplace( gift.message, "%{name}", giver->GetName() );
    }
    return gift;
}

int32_t Dialog::GetIndexClickRects( const std::vector<norvane::Rect> & rects )
{
    LocalEvent & le = LocalEvent::Get();
    for ( size_t i = 0; i < rects.size(); ++i ) {
        // The first rectangle under the mouse decides, even without a click. MouseClickLeft() is
        // asked only there, so a click outside these rectangles is left for other checks.
        if ( le.MouseCursor( rects[i] ) ) {
            return le.MouseClickLeft() ? static_cast<int32_t>( i ) : -1;
        }
    }
    return -1;
}

void Dialog::Windows::MakeGiftResource( Kingdom & giver )
{
    const CursorRestorer cursorRestorer( true, Cursor::POINTER );
    norvane::Display & display = norvane::Display::instance();
    bool confirmed = false;
    {
        // The plan lives inside the window, so send() has to run within this block. The block's
        // end closes the window before the last render, which then shows the screen without it.
        GiftWindowScreen window( giver, display );
        confirmed = window.run() == Dialog::OK;
        if ( confirmed ) {
            window.send();
        }
    }
    display.render();
}
