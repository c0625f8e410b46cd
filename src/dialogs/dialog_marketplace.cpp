/*
 * Prices trades between a kingdom's resources and runs the window in which they are made. A rate
 * comes from sorting both resources into trade classes, picking the row for that pair and indexing
 * it by the number of markets. MarketWindow holds the selection, the quantities and a copy of the
 * treasury; its run() polls the input, updates that state and has TradeWindowGUI draw it.
 * Quantities follow from the slider's index through followIndex(), and the treasury is paid from
 * and into only when the trade button is clicked. After a trade or a visit to the gift dialog the
 * selection is cleared and the copy taken afresh.
 */
#include "dialog_marketplace.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "agg_image.h"
#include "cursor.h"
#include "dialog_frame.h"
#include "dialog_game.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "kingdom.h"
#include "localevent.h"
#include "players.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_kingdom_income.h"
#include "ui_movable_sprite.h"
#include "ui_scrollbar.h"
#include "ui_text.h"
#include "ui_timed_event.h"
#include "world.h"

namespace {
    // Prices depend on these classes and not on the single resource, so wood and ore cost the same
    // against any given target of another class. NONE marks an id that cannot be traded.
    enum class TradeClass
    {
        COMMON,
        RARE,
        GOLD,
        NONE
    };

    TradeClass tradeClassOf( const int resource )
    {
        switch ( resource ) {
            case Resource::WOOD:
            case Resource::ORE:
                return TradeClass::COMMON;
            case Resource::MERCURY:
            case Resource::SULFUR:
            case Resource::CRYSTAL:
            case Resource::GEMS:
                return TradeClass::RARE;
            case Resource::GOLD:
                return TradeClass::GOLD;
            default:
                return TradeClass::NONE;
        }
    }

    // The rates for 1 to 9 markets; more markets price like nine.
    using RateRow = std::array<uint32_t, 9>;
    // Each row is indexed by markets - 1. In the rows that do not end in gold the number is a
    // price, so it falls or stays level as markets are added: 10 ore for one wood with one market,
    // 5 with three.
    constexpr RateRow sameClassRates{ 10, 7, 5, 4, 4, 3, 3, 3, 2 };
    constexpr RateRow commonToRareRates{ 20, 14, 10, 8, 7, 6, 5, 5, 4 };
    constexpr RateRow rareToCommonRates{ 5, 4, 3, 2, 2, 2, 2, 2, 1 };
    // With gold as the target the number is what one unit brings in, so these two rows rise with
    // the markets: one wood sells for 25 gold with one market and for 50 with three.
    constexpr RateRow commonToGoldRates{ 25, 37, 50, 62, 74, 87, 100, 112, 124 };
    constexpr RateRow rareToGoldRates{ 50, 74, 100, 124, 149, 175, 200, 224, 249 };
    constexpr RateRow goldToCommonRates{ 2500, 1667, 1250, 1000, 834, 715, 625, 556, 500 };
    constexpr RateRow goldToRareRates{ 5000, 3334, 2500, 2000, 1667, 1429, 1250, 1112, 1000 };

    // A trading post always trades as three marketplaces do.
    constexpr uint32_t tradingPostMarkets = 3;

    // Returns a pointer to one of the constant rows, or null when the pair has no price: an id
    // outside the classes, or gold for gold. The gold cases are settled first, so the comparison
    // of equal classes below sees only common and rare.
    const RateRow * rateRow( const TradeClass from, const TradeClass to )
    {
        if ( from == TradeClass::NONE || to == TradeClass::NONE ) {
            return nullptr;
        }
        if ( from == TradeClass::GOLD ) {
            return to == TradeClass::COMMON ? &goldToCommonRates : to == TradeClass::RARE ? &goldToRareRates : nullptr;
        }
        if ( to == TradeClass::GOLD ) {
            return from == TradeClass::COMMON ? &commonToGoldRates : &rareToGoldRates;
        }
        if ( from == to ) {
            return &sameClassRates;
        }
        return from == TradeClass::COMMON ? &commonToRareRates : &rareToCommonRates;
    }

    // The resources in the order of their icons, pictures and grid cells.
    constexpr std::array<int, 7> resourcesInIconOrder{ Resource::WOOD,    Resource::MERCURY, Resource::ORE, Resource::SULFUR,
                                                       Resource::CRYSTAL, Resource::GEMS,    Resource::GOLD };

    // Where each resource's cell of a grid lies from the grid's origin.
    constexpr std::array<norvane::Point, 7> gridCellOffsets{ norvane::Point{ 0, 0 },  norvane::Point{ 37, 0 },  norvane::Point{ 74, 0 },
                                                             norvane::Point{ 0, 37 }, norvane::Point{ 37, 37 }, norvane::Point{ 74, 37 },
                                                             norvane::Point{ 37, 74 } };
    // Cells lie 37 apart and are 34 wide, which leaves 3 pixels between them; the grid's width of
    // 108 is the last column's offset of 74 plus one cell.
    constexpr int32_t cellSide = 34;
    constexpr int32_t gridWidth = 108;

    // The sprites of the panel sheet.
    enum : uint32_t
    {
        // A button uses its own index and the one after it for its two states, which is why 4, 6,
        // 16 and 18 have no names here. The seven resource cells take 7 to 13, in the order of
        // resourcesInIconOrder.
        EXCHANGE_PICTURE = 0,
        SLIDER_TRACK = 1,
        SLIDER = 2,
        LEFT_ARROW = 3,
        RIGHT_ARROW = 5,
        FIRST_CELL = 7,
        SELECTION_FRAME = 14,
        TRADE_BUTTON = 15,
        EXIT_BUTTON = 17
    };

    // The marketplace's gift button of the good and of the evil interface.
    constexpr int giftButtonSheetGood = 881;
    constexpr int giftButtonSheetEvil = 882;

    constexpr int32_t windowContentHeight = 297;
    // Serves both as the width of the scrollbar's area and as the length from which the slider's
    // picture is generated, so the two stay in step.
    constexpr int32_t sliderTrackLength = 187;

    const char * openingMessage()
    {
        return Translation::gettext(
            "Please inspect our fine wares. If you feel like offering a trade, click on the items you wish to trade "
            "with and for." );
    }

    const char * bargainMessage()
    {
        return Translation::gettext(
            "You have received quite a bargain. I expect to make no profit on the deal. Can I interest you in any of my other wares?" );
    }

    // Counts the kingdoms of all listed players, skipping null entries, and needs two or more. The
    // result decides whether the gift button can be used.
    bool moreThanOneKingdomInPlay()
    {
        int inPlay = 0;
        for ( const auto & player : Settings::Get().GetPlayers().getVector() ) {
            if ( player != nullptr && world.GetKingdom( player->GetColor() ).isPlay() ) {
                ++inPlay;
            }
        }
        return inPlay > 1;
    }

    // Drawing and click tests both go through this function, so a cell reacts exactly where it is
    // painted. The index is not checked and must be below 7. With the origin at (10, 190), index 4
    // gives a square of 34 at (47, 227).
    norvane::Rect cellArea( const norvane::Point & origin, const size_t index )
    {
        return { origin.x + gridCellOffsets[index].x, origin.y + gridCellOffsets[index].y, cellSide, cellSide };
    }

    // The picture with a value (or a label) under it, centred in the cell's width.
    void RedrawResourceSprite( const norvane::Image & image, const int32_t x, const int32_t y, const std::string & label )
    {
        norvane::Display & display = norvane::Display::instance();
        norvane::Blit( image, display, x, y );
        const Text text( label, LegacyFont::SMALL );
        // The offset turns negative when the label is wider than the cell, so a long number spills
        // out on both sides: a width of 20 starts 7 pixels in, a width of 50 starts 8 pixels
        // before the cell.
        text.Blit( x + ( cellSide - text.w() ) / 2, y + 21, display );
    }

    void RedrawFromResource( const norvane::Point & origin, const int panelSheet, const Funds & funds )
    {
        for ( size_t i = 0; i < resourcesInIconOrder.size(); ++i ) {
            const norvane::Rect cell = cellArea( origin, i );
            RedrawResourceSprite( norvane::AGG::GetICN( panelSheet, FIRST_CELL + static_cast<uint32_t>( i ) ), cell.x, cell.y,
                                  std::to_string( funds.Get( resourcesInIconOrder[i] ) ) );
        }
    }

    // With showRate false the labels are empty and resourceFrom is not read, so callers pass 0 for
    // it while nothing is offered.
    void RedrawToResource( const norvane::Point & origin, const int panelSheet, const bool showRate, const Kingdom & kingdom,
                           const bool fromTradingPost, const int resourceFrom )
    {
        for ( size_t i = 0; i < resourcesInIconOrder.size(); ++i ) {
            const norvane::Rect cell = cellArea( origin, i );
            const std::string label =
                showRate ? GetStringTradeCosts( kingdom, resourceFrom, resourcesInIconOrder[i], fromTradingPost ) : std::string();
            RedrawResourceSprite( norvane::AGG::GetICN( panelSheet, FIRST_CELL + static_cast<uint32_t>( i ) ), cell.x, cell.y, label );
        }
    }

    // The middle panel of the window: a message, or a trade on offer with its quantity controls.
    class TradeWindowGUI
    {
    public:
        // Draws the opening message at once and starts with no offer: the slider is hidden and the
        // trade and arrow buttons are disabled. The window's frame must already be on the display,
        // because the background is copied from it before this body runs.
        TradeWindowGUI( const norvane::Rect & area, const int panelSheet, const int giftSheet, const bool singleKingdom )
            : _pos( area ), _back( norvane::Display::instance(), area.x - 5, area.y + 15, area.width + 10, 160 ), _panelSheet( panelSheet ),
              _singleKingdom( singleKingdom )
        {
            const norvane::Sprite & exitSprite = norvane::AGG::GetICN( _panelSheet, EXIT_BUTTON );
            const int32_t buttonsLeft = area.x + ( area.width - exitSprite.width() ) / 2;

            buttonTrade.setICNInfo( _panelSheet, TRADE_BUTTON, TRADE_BUTTON + 1 );
            buttonTrade.setPosition( buttonsLeft, area.y + 150 );
            buttonLeft.setICNInfo( _panelSheet, LEFT_ARROW, LEFT_ARROW + 1 );
            buttonLeft.setPosition( area.x + 11, area.y + 129 );
            buttonRight.setICNInfo( _panelSheet, RIGHT_ARROW, RIGHT_ARROW + 1 );
            buttonRight.setPosition( area.x + 220, area.y + 129 );
            buttonGift.setICNInfo( giftSheet, 0, 1 );
            // The gift button sits 68 pixels left of the centred position and run() puts the exit
            // button 68 pixels right of it, both resting on the bottom edge of the window's area.
            buttonGift.setPosition( buttonsLeft - 68, area.y + area.height - exitSprite.height() );

            const norvane::Sprite & track = norvane::AGG::GetICN( _panelSheet, SLIDER_TRACK );
            scrollbar.setArea( { area.x + ( area.width - track.width() ) / 2 + 22, area.y + 131, sliderTrackLength, 11 } );
            scrollbar.setImage( norvane::AGG::GetICN( _panelSheet, SLIDER ) );
            scrollbar.hide();

            TextBox( openingMessage(), LegacyFont::NORMAL, { area.x, area.y + 30, area.width, 100 } );

            setQuantityControls( false );
        }

        TradeWindowGUI( const TradeWindowGUI & ) = delete;
        TradeWindowGUI & operator=( const TradeWindowGUI & ) = delete;

        ~TradeWindowGUI() = default;

        // Rebuilds the whole middle panel, either as a message or as an offer, and leaves the
        // buttons enabled to match. It works from its arguments and the kingdom's current funds,
        // not from the window's copy of them. Passing 0 for both resources makes them equal and so
        // brings back the message.
        void ShowTradeArea( const Kingdom & kingdom, const int resourceFrom, const int resourceTo, const uint64_t maxBuy,
                            const uint32_t maxSell, const uint64_t countBuy, const uint32_t countSell, const bool fromTradingPost,
                            const bool firstExchange )
        {
            norvane::Display & display = norvane::Display::instance();
            // An offer needs something to give, two different resources and at least one whole
            // unit in return. With 5 wood at 10 wood per ore, maxBuy is 0 and the message stays.
            // Gold needs no such test, since a single unit already brings some in.
            const bool offered =
                kingdom.GetFunds().Get( resourceFrom ) > 0 && resourceFrom != resourceTo && ( resourceTo == Resource::GOLD || maxBuy > 0 );

            // The labels and the slider keep what lies under them: they go before the panel's background comes back.
            hideQuantity();
            _back.restore();

            if ( !offered ) {
                // The opening words remain until the first trade is done, even if the player picks
                // a pair that cannot be afforded; afterwards the bargain message takes their
                // place.
                const bool opening = firstExchange && ( maxBuy == 0 || resourceFrom == resourceTo );
                TextBox( opening ? openingMessage() : bargainMessage(), LegacyFont::NORMAL, { _pos.x, _pos.y + 30, _pos.width, 100 } );
                setQuantityControls( false );
                buttonGift.draw( display );
                // Emptied so that the places where Max and Min stood no longer answer to clicks
                // while a message covers them.
                maxArea = {};
                minArea = {};
                display.render();
                return;
            }

            const norvane::Sprite & track = norvane::AGG::GetICN( _panelSheet, SLIDER_TRACK );
            norvane::Blit( track, display, _pos.x + ( _pos.width - track.width() ) / 2 - 2, _pos.y + 128 );

            // The slider counts units sold when the target is gold and units bought otherwise.
            // With 100 wood and one market it runs from 0 to 100 towards gold, but from 0 to 10
            // towards ore.
            const uint64_t maximum = resourceTo == Resource::GOLD ? maxSell : maxBuy;
            // The scrollbar's indices are 32-bit signed, so the maximum is capped to that range
            // before the cast. The number of positions passed below is top + 1, as 0 counts too,
            // except at the limit, where adding one would overflow.
            const auto top = static_cast<int32_t>( std::min<uint64_t>( maximum, std::numeric_limits<int32_t>::max() ) );
            const norvane::Sprite & slider = norvane::AGG::GetICN( _panelSheet, SLIDER );
            // The ends of the slider that keep their shape are 2 pixels wide, or half the picture
            // if it is very narrow, so the middle part never gets a negative width: a picture 3
            // wide splits into 1, 1 and 1.
            const int32_t sliderEdge = std::min( 2, slider.width() / 2 );
            scrollbar.setImage( norvane::generateScrollbarSlider(
                slider, true, sliderTrackLength, 1, top == std::numeric_limits<int32_t>::max() ? top : top + 1,
                { 0, 0, sliderEdge, slider.height() }, { sliderEdge, 0, slider.width() - 2 * sliderEdge, slider.height() } ) );
            scrollbar.setRange( 0, top );
            // Kept hidden while the panel is painted; RedrawInfoBuySell() shows it at the end, on
            // top of the finished labels.
            scrollbar.hide();

            // The sentence differs because the rate changes its meaning with gold: for wood with
            // one market it is 25 gold for 1 unit, while for ore it is 1 unit for 10 units of
            // wood. Placeholders are filled in after translation, so a translation may reorder
            // them but must keep them.
            std::string offer = resourceTo == Resource::GOLD
                                    ? Translation::gettext( "I can offer you %{count} for 1 unit of %{resfrom}." )
                                    : Translation::gettext( "I can offer you 1 unit of %{resto} for %{count} units of %{resfrom}." );
            StringReplace( offer, "%{count}", std::to_string( GetTradeCosts( kingdom, resourceFrom, resourceTo, fromTradingPost ) ) );
            StringReplace( offer, "%{resfrom}", Resource::String( resourceFrom ) );
            StringReplace( offer, "%{resto}", Resource::String( resourceTo ) );
            TextBox( offer, LegacyFont::NORMAL, { _pos.x, _pos.y + 30, _pos.width, 100 } );

            const norvane::Sprite & fromSprite = norvane::AGG::GetICN( ICN::RESOURCE, Resource::getIconIcnIndex( resourceFrom ) );
            // Subtracting the height stands both resource pictures on the same line at 115,
            // however tall they are. The shift of 70 to either side matches the centres of the
            // quantity labels below them.
            norvane::Blit( fromSprite, display, _pos.x + ( _pos.width - fromSprite.width() + 1 ) / 2 - 70,
                           _pos.y + 115 - fromSprite.height() );
            const norvane::Sprite & toSprite = norvane::AGG::GetICN( ICN::RESOURCE, Resource::getIconIcnIndex( resourceTo ) );
            norvane::Blit( toSprite, display, _pos.x + ( _pos.width - toSprite.width() + 1 ) / 2 + 70, _pos.y + 115 - toSprite.height() );

            const norvane::Sprite & exchange = norvane::AGG::GetICN( _panelSheet, EXCHANGE_PICTURE );
            norvane::Blit( exchange, display, _pos.x + ( _pos.width - exchange.width() ) / 2, _pos.y + 90 );

            const Text maxText( Translation::gettext( "Max" ), LegacyFont::YELLOW_SMALL );
            // The same rectangle places the word and is tested for clicks by run(), so moving the
            // text moves its click area too.
            maxArea = { _pos.x + ( _pos.width - maxText.w() ) / 2 - 5, _pos.y + 80, maxText.w(), maxText.h() };
            maxText.Blit( maxArea.x, maxArea.y, display );
            const Text minText( Translation::gettext( "Min" ), LegacyFont::YELLOW_SMALL );
            minArea = { _pos.x + ( _pos.width - minText.w() ) / 2 - 5, _pos.y + 103, minText.w(), minText.h() };
            minText.Blit( minArea.x, minArea.y, display );
            const Text quantity( Translation::gettext( "Qty to trade" ), LegacyFont::SMALL );
            quantity.Blit( _pos.x + ( _pos.width - quantity.w() ) / 2, _pos.y + 115, display );

            setQuantityControls( true );
            buttonTrade.draw( display );
            buttonLeft.draw( display );
            buttonRight.draw( display );

            // A negative balance is shown as 0; without the clamp the cast to unsigned would turn
            // it into a huge amount.
            RedrawInfoBuySell( countSell, countBuy, maxSell, static_cast<uint32_t>( std::max( 0, kingdom.GetFunds().Get( resourceTo ) ) ) );
            display.render();
        }

        // The two quantity labels: what is given and what is left of it, what is received and what will be held.
        void RedrawInfoBuySell( const uint32_t countSell, const uint64_t countBuy, const uint32_t maxSell, const uint32_t origBuy )
        {
            // A label keeps the pixels under it, and the slider reaches into them.
            scrollbar.hide();
            // With 100 wood and 30 of it offered this reads "-30 (70)". Taking the smaller of the
            // two before subtracting keeps the unsigned difference from wrapping below zero.
            placeLabel( _textSell,
                        "-" + std::to_string( countSell ) + " (" + std::to_string( maxSell - std::min( maxSell, countSell ) ) + ")",
                        _pos.x + _pos.width / 2 - 70 );
            // The sum is widened to 64 bits first, because a sale for gold can pass the 32-bit
            // limit.
            placeLabel( _textBuy, "+" + std::to_string( countBuy ) + " (" + std::to_string( uint64_t{ origBuy } + countBuy ) + ")",
                        _pos.x + _pos.width / 2 + 70 );
            scrollbar.show();
        }

        // The trade button's state doubles as the record of whether an offer stands, so it must be
        // changed only through setQuantityControls().
        bool isOffered() const { return buttonTrade.isEnabled(); }

        norvane::Rect maxArea;
        norvane::Rect minArea;
        norvane::Button buttonTrade;
        norvane::Button buttonLeft;
        norvane::Button buttonRight;
        norvane::Button buttonGift;
        // Its index is the quantity chosen: units of the target, or units sold when the target is
        // gold. MarketWindow::followIndex() reads it that way, so the range set in ShowTradeArea()
        // has to use the same meaning.
        norvane::Scrollbar scrollbar;

    private:
        void placeLabel( TextSprite & label, const std::string & text, const int32_t centreX ) const
        {
            // The old label goes before its text changes, so that the pixels it kept are put back
            // at its old size and place. The position is set after the text, since centring needs
            // the new width.
            label.Hide();
            label.SetText( text, LegacyFont::SMALL );
            label.SetPos( centreX - label.w() / 2, _pos.y + 116 );
            label.Show();
        }

        // Takes things down in the reverse of the order in which RedrawInfoBuySell() puts them up:
        // the slider was shown last and may have kept pixels of the labels.
        void hideQuantity()
        {
            scrollbar.hide();
            _textSell.Hide();
            _textBuy.Hide();
        }

        // Hidden buttons are also disabled, and run() draws and tests only enabled ones, so they
        // cannot reappear over a message. The gift button ignores the argument: it depends only on
        // whether there is another kingdom to give to.
        void setQuantityControls( const bool enabled )
        {
            for ( norvane::Button * button : { &buttonTrade, &buttonLeft, &buttonRight } ) {
                if ( enabled ) {
                    button->enable();
                    button->show();
                }
                else {
                    button->disable();
                    button->hide();
                }
            }
            _singleKingdom ? buttonGift.disable() : buttonGift.enable();
        }

        const norvane::Rect _pos;
        // Copied in the initialiser list, before the constructor's body draws the first message,
        // so restoring it gives an empty panel. It covers the rows from 15 to 175 of the area and
        // ends where the headings of the grids begin.
        norvane::ImageRestorer _back;
        const int _panelSheet;
        TextSprite _textSell;
        TextSprite _textBuy;
        const bool _singleKingdom;
    };

    // The trading window's state between two polls: the selection, the quantities and the copy of the treasury.
    class MarketWindow
    {
    public:
        MarketWindow( Kingdom & kingdom, const bool fromTradingPost ) : _kingdom( kingdom ), _fromTradingPost( fromTradingPost ) {}

        void run();

    private:
        // The rate is looked up on each call and not stored, so it follows the current selection.
        // It is 0 while both resources are the same.
        uint32_t rate() const { return GetTradeCosts( _kingdom, _from, _to, _fromTradingPost ); }

        // The most units of the target that the offered amount buys; for gold, the gold it brings in.
        uint64_t maxBuy() const
        {
            const uint64_t price = rate();
            if ( price == 0 ) {
                return 0;
            }
            return _to == Resource::GOLD ? price * _maxSell : _maxSell / price;
        }

        // The quantities of a slider index: units of the target, or units sold for gold.
        void followIndex( const int32_t index )
        {
            const uint64_t steps = static_cast<uint64_t>( std::max( index, 0 ) );
            if ( _to == Resource::GOLD ) {
                _countSell = static_cast<uint32_t>( steps );
                _countBuy = steps * rate();
            }
            else {
                _countBuy = steps;
                _countSell = static_cast<uint32_t>( std::min<uint64_t>( steps * rate(), _maxSell ) );
            }
        }

        // Reads the window's copy of the treasury, so the copy must be refreshed after any change
        // to the kingdom's funds, or the next selection would be limited by old amounts.
        uint32_t held( const int resource ) const { return static_cast<uint32_t>( std::max( 0, _funds.Get( resource ) ) ); }

        Kingdom & _kingdom;
        const bool _fromTradingPost;
        Funds _funds;
        // 0 in _from or _to stands for nothing chosen; an offer is worked out only once both are
        // set.
        int _from{ 0 };
        int _to{ 0 };
        uint32_t _maxSell{ 0 };
        uint64_t _maxBuy{ 0 };
        uint32_t _countSell{ 0 };
        uint64_t _countBuy{ 0 };
        // Stays true until a trade is completed in this window; a visit to the gift dialog does
        // not change it.
        bool _firstExchange{ true };
    };

    // Paints the window once, then handles one action per poll: most branches end in continue, so
    // a click that changes the selection or the panel is not tested again against controls that
    // have just moved or gone. Leaving the loop drops any unfinished selection without cost, since
    // nothing is paid before the trade button is clicked.
    void MarketWindow::run()
    {
        const CursorRestorer cursorRestorer( true, 0x1000 );
        norvane::Display & display = norvane::Display::instance();
        const bool evil = Settings::Get().ExtGameEvilInterface();
        const int panelSheet = evil ? ICN::TRADPOSE : ICN::TRADPOST;

        const Dialog::FrameBox frame( windowContentHeight, true );
        const norvane::Rect & area = frame.area;

        const Text title( _fromTradingPost ? Translation::gettext( "Trading Post" ) : Translation::gettext( "Marketplace" ),
                          LegacyFont::YELLOW_NORMAL );
        title.Blit( area.x + ( area.width - title.w() ) / 2, area.y, display );

        // Worked out once on opening and kept by the panel for as long as the window is open.
        const bool singleKingdom = !moreThanOneKingdomInPlay();
        TradeWindowGUI gui( area, panelSheet, evil ? giftButtonSheetEvil : giftButtonSheetGood, singleKingdom );

        _funds = _kingdom.GetFunds();
        const norvane::Point fromOrigin{ area.x, area.y + 190 };
        const norvane::Point toOrigin{ area.x + 136, area.y + 190 };
        for ( const auto & heading : { std::make_pair( Translation::gettext( "Your Resources" ), fromOrigin ),
                                       std::make_pair( Translation::gettext( "Available Trades" ), toOrigin ) } ) {
            const Text text( heading.first, LegacyFont::SMALL );
            text.Blit( heading.second.x + ( gridWidth - text.w() ) / 2, heading.second.y - 15, display );
        }
        RedrawFromResource( fromOrigin, panelSheet, _funds );
        // The right-hand grid starts without rates, because a rate needs an offered resource and
        // none is chosen yet.
        RedrawToResource( toOrigin, panelSheet, false, _kingdom, _fromTradingPost, 0 );

        norvane::MovableSprite fromFrame( norvane::AGG::GetICN( panelSheet, SELECTION_FRAME ) );
        norvane::MovableSprite toFrame( norvane::AGG::GetICN( panelSheet, SELECTION_FRAME ) );
        fromFrame.hide();
        toFrame.hide();

        // Held arrows repeat on the game's clock, which tests drive by hand.
        const norvane::TimedEventValidator::Clock clock = [] { return Game::DelayClockNow(); };
        // These hold references to gui's buttons, so they are declared after gui and are destroyed
        // before it.
        norvane::TimedEventValidator leftRepeat( [&gui] { return gui.buttonLeft.isPressed(); }, 500, 100, clock );
        norvane::TimedEventValidator rightRepeat( [&gui] { return gui.buttonRight.isPressed(); }, 500, 100, clock );
        gui.buttonLeft.subscribe( &leftRepeat );
        gui.buttonRight.subscribe( &rightRepeat );

        const norvane::Sprite & exitSprite = norvane::AGG::GetICN( panelSheet, EXIT_BUTTON );
        norvane::Button buttonExit( area.x + ( area.width - exitSprite.width() ) / 2 + 68, area.y + area.height - exitSprite.height(),
                                    panelSheet, EXIT_BUTTON, EXIT_BUTTON + 1 );
        gui.buttonGift.draw( display );
        buttonExit.draw( display );
        display.render();

        const auto redrawQuantities = [this, &gui, &display] {
            gui.RedrawInfoBuySell( _countSell, _countBuy, _maxSell, held( _to ) );
            display.render();
        };

        const auto hideFrames = [&fromFrame, &toFrame] {
            fromFrame.hide();
            toFrame.hide();
        };

        LocalEvent & le = LocalEvent::Get();
        while ( le.HandleEvents( true, false ) ) {
            // Disabled buttons are skipped; drawing them here would paint the trade and arrow
            // buttons over the message.
            for ( norvane::Button * button : { &gui.buttonTrade, &gui.buttonLeft, &gui.buttonRight, &gui.buttonGift, &buttonExit } ) {
                if ( button->isEnabled() ) {
                    le.MousePressLeft( button->area() ) ? button->drawOnPress( display ) : button->drawOnRelease( display );
                }
            }

            if ( le.MouseClickLeft( buttonExit.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ||
                 Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
                break;
            }

            if ( gui.buttonGift.isEnabled() && le.MouseClickLeft( gui.buttonGift.area() ) ) {
                Dialog::MakeGiftResource( _kingdom );
                _from = 0;
                _to = 0;
                _maxSell = 0;
                _maxBuy = 0;
                _countSell = 0;
                _countBuy = 0;
                // The zeros cancel the offer, which also disables the trade button, so an amount
                // chosen before the gift cannot be traded against a treasury that may have shrunk.
                // The treasury is copied again below for the same reason.
                gui.ShowTradeArea( _kingdom, 0, 0, 0, 0, 0, 0, _fromTradingPost, _firstExchange );
                hideFrames();
                _funds = _kingdom.GetFunds();
                RedrawFromResource( fromOrigin, panelSheet, _funds );
                display.render();
                continue;
            }

            // Both amounts must be above zero, so a click with the slider still at 0 does nothing.
            // The payment is taken before the goods are added, and the received amount is capped
            // at the 32-bit maximum because the cast would otherwise wrap.
            if ( gui.buttonTrade.isEnabled() && le.MouseClickLeft( gui.buttonTrade.area() ) && _countSell > 0 && _countBuy > 0 ) {
                _kingdom.OddFundsResource( Funds( _from, _countSell ) );
                // The kingdom's treasury holds what it receives at its limit.
                _kingdom.AddFundsResource(
                    Funds( _to, static_cast<uint32_t>( std::min<uint64_t>( _countBuy, std::numeric_limits<uint32_t>::max() ) ) ) );
                _firstExchange = false;
                _from = 0;
                _to = 0;
                _maxSell = 0;
                _maxBuy = 0;
                _countSell = 0;
                _countBuy = 0;
                gui.ShowTradeArea( _kingdom, 0, 0, 0, 0, 0, 0, _fromTradingPost, false );
                // Copied only after both changes to the treasury, so the left grid and the next
                // _maxSell start from the new balance.
                _funds = _kingdom.GetFunds();
                hideFrames();
                RedrawFromResource( fromOrigin, panelSheet, _funds );
                RedrawToResource( toOrigin, panelSheet, false, _kingdom, _fromTradingPost, 0 );
                display.render();
                continue;
            }

            // Set when a click lands on a cell of either grid. A right click on the left grid
            // shows the kingdom's income and leaves it unset, so the poll carries on.
            bool chosen = false;
            for ( size_t i = 0; i < resourcesInIconOrder.size(); ++i ) {
                const norvane::Rect fromCell = cellArea( fromOrigin, i );
                const norvane::Rect toCell = cellArea( toOrigin, i );
                if ( le.MouseClickLeft( fromCell ) ) {
                    _from = resourcesInIconOrder[i];
                    // Must come before maxBuy(), which divides or multiplies this amount. Choosing
                    // another resource to give therefore recalculates the limit for a target that
                    // is already selected.
                    _maxSell = held( _from );
                    if ( _to != 0 ) {
                        _maxBuy = maxBuy();
                    }
                    fromFrame.setPosition( fromCell.x - 2, fromCell.y - 2 );
                    // The selection frame is taken off while the grid beneath it is repainted and
                    // then put back, but only if it was showing; otherwise a frame would appear
                    // with no target chosen.
                    const bool targetShown = !toFrame.isHidden();
                    toFrame.hide();
                    RedrawToResource( toOrigin, panelSheet, true, _kingdom, _fromTradingPost, _from );
                    if ( targetShown ) {
                        toFrame.show();
                    }
                    if ( _to != 0 ) {
                        gui.ShowTradeArea( _kingdom, _from, _to, _maxBuy, _maxSell, 0, 0, _fromTradingPost, _firstExchange );
                    }
                    chosen = true;
                }
                else if ( le.MousePressRight( fromCell ) ) {
                    norvane::showKingdomIncome( _kingdom, 0 );
                }
                else if ( le.MouseClickLeft( toCell ) ) {
                    _to = resourcesInIconOrder[i];
                    if ( _from != 0 ) {
                        _maxBuy = maxBuy();
                    }
                    toFrame.setPosition( toCell.x - 2, toCell.y - 2 );
                    if ( _from != 0 ) {
                        toFrame.hide();
                        RedrawToResource( toOrigin, panelSheet, true, _kingdom, _fromTradingPost, _from );
                        toFrame.show();
                        gui.ShowTradeArea( _kingdom, _from, _to, _maxBuy, _maxSell, 0, 0, _fromTradingPost, _firstExchange );
                    }
                    chosen = true;
                }
                if ( chosen ) {
                    // A new selection starts from nothing, matching the zeros passed to
                    // ShowTradeArea() and the labels it has just drawn.
                    _countBuy = 0;
                    _countSell = 0;
                    display.render();
                    break;
                }
            }
            if ( chosen ) {
                continue;
            }

            const bool offered = gui.isOffered();
            const norvane::Rect & sliderArea = gui.scrollbar.getArea();

            // The index is read back from the scrollbar after the move, so the amounts agree with
            // where the slider ended up and not with the raw cursor position.
            if ( offered && _maxBuy > 0 && le.MousePressLeft( sliderArea ) ) {
                gui.scrollbar.moveToPos( le.GetMouseCursor() );
                followIndex( gui.scrollbar.currentIndex() );
                redrawQuantities();
                continue;
            }
            // Reached on polls where no earlier branch took the input; the display is rendered
            // only when the scrollbar reports a change.
            if ( offered && gui.scrollbar.moveToIndex( gui.scrollbar.currentIndex() ) ) {
                display.render();
            }

            // With 100 wood towards ore at 10 each, Max goes to index 10 and offers all 100 wood;
            // with 105 wood it still offers 100.
            if ( _maxBuy > 0 && le.MouseClickLeft( gui.maxArea ) ) {
                gui.scrollbar.moveToIndex( gui.scrollbar.maxIndex() );
                followIndex( gui.scrollbar.currentIndex() );
                redrawQuantities();
                continue;
            }
            if ( _maxBuy > 0 && le.MouseClickLeft( gui.minArea ) ) {
                // Min means one step and not zero. Index 1 exists here, because a _maxBuy above 0
                // means at least one unit can be bought or sold.
                gui.scrollbar.moveToIndex( 1 );
                followIndex( 1 );
                redrawQuantities();
                continue;
            }

            // A click, a held arrow and the wheel over the slider all count as one step. The wheel
            // is considered only while an offer stands, as the slider is hidden otherwise.
            const bool stepBack = ( gui.buttonLeft.isEnabled() && le.MouseClickLeft( gui.buttonLeft.area() ) ) ||
                                  leftRepeat.isDelayPassed() || ( offered && le.MouseWheelDn( sliderArea ) );
            const bool stepOn = ( gui.buttonRight.isEnabled() && le.MouseClickLeft( gui.buttonRight.area() ) ) ||
                                rightRepeat.isDelayPassed() || ( offered && le.MouseWheelUp( sliderArea ) );
            // The limits are checked on the amount received, which is 0 at the lowest index and
            // _maxBuy at the highest, for gold as well. A step back wins if both directions arrive
            // in the same poll.
            if ( stepBack && _countBuy > 0 ) {
                gui.scrollbar.backward();
                followIndex( gui.scrollbar.currentIndex() );
                redrawQuantities();
            }
            else if ( stepOn && _countBuy < _maxBuy ) {
                gui.scrollbar.forward();
                followIndex( gui.scrollbar.currentIndex() );
                redrawQuantities();
            }
        }
    }
} // namespace

// Equal resources are turned away first, since their shared class would otherwise find a price for
// wood against wood.
uint32_t GetTradeCosts( const Kingdom & kingdom, const int resourceFrom, const int resourceTo, const bool fromTradingPost )
{
    if ( resourceFrom == resourceTo ) {
        return 0;
    }
    const RateRow * row = rateRow( tradeClassOf( resourceFrom ), tradeClassOf( resourceTo ) );
    if ( row == nullptr ) {
        return 0;
    }
    const uint32_t markets = fromTradingPost ? tradingPostMarkets : kingdom.GetCountMarketplace();
    // Without this test the index below would be 0 - 1, which wraps in unsigned arithmetic and
    // reads far outside the row.
    if ( markets == 0 ) {
        return 0;
    }
    // The count is capped at 9 and shifted to start from 0: twelve markets read the last entry,
    // and a trading post reads index 2, so one wood brings 50 gold there.
    return ( *row )[std::min<uint32_t>( markets, 9 ) - 1];
}

// The label has the same form in both directions, so its sense depends on the target: with one
// market, wood for gold reads "1/25" (gold received) and gold for wood reads "1/2500" (gold paid).
std::string GetStringTradeCosts( const Kingdom & kingdom, const int resourceFrom, const int resourceTo, const bool fromTradingPost )
{
    if ( resourceFrom == resourceTo ) {
        return Translation::gettext( "n/a" );
    }
    return "1/" + std::to_string( GetTradeCosts( kingdom, resourceFrom, resourceTo, fromTradingPost ) );
}

// The window's state lives only for this call, so each opening starts with no selection and the
// opening message.
void Dialog::Windows::Marketplace( Kingdom & kingdom, const bool fromTradingPost )
{
    MarketWindow( kingdom, fromTradingPost ).run();
}
