/*
 * Checks the marketplace's trade rates, its rate labels and its window, the last by playing
 * scripted input and reading the treasury and the pictures afterwards. MarketWorld builds a map
 * with Blue and Red, and MarketWindowTest adds the display, a clock driven by polls and helpers
 * that turn cells and buttons into clicks. A window test gives Blue towns and funds, joins those
 * clicks into one script and passes it to runMarket, which fills _frames. The helpers count from
 * _area, so it must be measured again whenever the display changes size.
 */
#include "dialog_marketplace.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "cursor.h"
#include "dialog_frame.h"
#include "dialog_game.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kingdom.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_market_sheets.h"
#include "kit_picture_checks.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "players.h"
#include "race.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "ui_text.h"
#include "world.h"

namespace market_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        // Wide enough for the largest case: 12 marketplaces mean 13 towns, in columns 1 to 13.
        constexpr int32_t marketMapSide = 16;
        // Has to equal the height the window asks for its own frame, because SetUp finds _area by
        // opening a frame this high; a difference would shift the clicks and picture checks.
        constexpr int32_t marketContentHeight = 297;

        // Where each resource's cell lies from its grid's origin, in icon order.
        const norvane::Point marketCellOffsets[] = { { 0, 0 }, { 37, 0 }, { 74, 0 }, { 0, 37 }, { 37, 37 }, { 74, 37 }, { 37, 74 } };
        // Runs parallel to marketCellOffsets: the index of a resource here picks its cell there,
        // and also its picture in the sprite sheet.
        const int marketResources[] = { Resource::WOOD,    Resource::MERCURY, Resource::ORE, Resource::SULFUR,
                                        Resource::CRYSTAL, Resource::GEMS,    Resource::GOLD };

        // Read once at static initialisation; an unset or empty variable gives "gallery" under the
        // working directory.
        const std::string marketGalleryFolder = [] {
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // Gives the position of a resource in marketResources. A value not listed there falls back
        // to 0, the cell of wood.
        size_t iconOf( const int resource )
        {
            for ( size_t i = 0; i < 7; ++i ) {
                if ( marketResources[i] == resource ) {
                    return i;
                }
            }
            return 0;
        }

        // Looks the kingdom up at each call, so callers need not hold a reference across a
        // world.Reset().
        Kingdom & marketBlue()
        {
            return world.GetKingdom( Color::BLUE );
        }

        // Takes away exactly what is there and then adds the new amount, so the result does not
        // depend on earlier trades. An empty Funds clears the treasury.
        void setTreasury( const Funds & funds )
        {
            marketBlue().OddFundsResource( marketBlue().GetFunds() );
            marketBlue().AddFundsResource( funds );
        }

        // Blue owns that many towns with a marketplace (and one without).
        void giveMarketplaces( const uint32_t count )
        {
            // The <= makes one town more than count, and the last one gets no marketplace, which
            // shows that towns alone do not improve the rates.
            for ( uint32_t i = 0; i <= count; ++i ) {
                // Towns alternate between rows 3 and 7 while the column advances: a count of 2
                // gives (1,3), (2,7) and (3,3). The places repeat from call to call, so use this
                // once per world.
                const norvane::Point place{ 1 + static_cast<int32_t>( i ), 3 + static_cast<int32_t>( i % 2 ) * 4 };
                const uint32_t buildings = BUILD_CASTLE | ( i < count ? static_cast<uint32_t>( BUILD_MARKETPLACE ) : 0U );
                // The world takes ownership of the castle first; only then can the lookup by place
                // find it for the kingdom's own list.
                world.GetAllCastles().AddCastle(
                    std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Market " + std::to_string( i ), place, buildings ) );
                marketBlue().AddCastle( world.getCastle( place ) );
            }
        }

        class MarketWorld : public testing::Test
        {
        protected:
            void SetUp() override
            {
                // The world is built before the colours are set, since the kingdoms belong to it.
                // The same order is repeated wherever a test rebuilds the world.
                kit::WorldBuilder( marketMapSide, marketMapSide ).build();
                marketBlue().SetColor( Color::BLUE );
                world.GetKingdom( Color::RED ).SetColor( Color::RED );
                // Makes Red a player in the game, which the gift button depends on.
                kit::setBlueHumanRedComputerPlayers();
            }

            void TearDown() override
            {
                world.Reset();
                // The players live in the settings, not in the world, so resetting the world is
                // not enough to remove them.
                Settings::Get().GetPlayers().clear();
            }
        };
    } // namespace

    TEST_F( MarketWorld, RatesFollowTheMarketsOwnedAndATradingPostTradesAsThree )
    {
        struct Case
        {
            uint32_t markets;
            bool tradingPost;
            int from;
            int to;
            // Units of the offered resource for one of the wanted, except when gold is wanted:
            // then it is the gold paid for one unit offered. So wood for mercury at 20 costs 20
            // wood, while ore for gold at 25 brings in 25 gold. 0 means that no trade is possible.
            uint32_t rate;
        };
        // Every kind of pair at its first and last column and at the trading post's.
        const Case cases[] = {
            { 1, false, Resource::WOOD, Resource::MERCURY, 20 },
            { 9, false, Resource::WOOD, Resource::MERCURY, 4 },
            { 12, false, Resource::WOOD, Resource::MERCURY, 4 },
            { 0, true, Resource::WOOD, Resource::MERCURY, 10 },
            { 12, true, Resource::WOOD, Resource::MERCURY, 10 },
            { 1, false, Resource::WOOD, Resource::ORE, 10 },
            { 9, false, Resource::ORE, Resource::WOOD, 2 },
            { 3, false, Resource::GEMS, Resource::SULFUR, 5 },
            { 1, false, Resource::CRYSTAL, Resource::WOOD, 5 },
            { 9, false, Resource::CRYSTAL, Resource::WOOD, 1 },
            { 4, false, Resource::MERCURY, Resource::ORE, 2 },
            { 0, true, Resource::ORE, Resource::GOLD, 50 },
            { 1, false, Resource::ORE, Resource::GOLD, 25 },
            { 9, false, Resource::WOOD, Resource::GOLD, 124 },
            { 5, false, Resource::GEMS, Resource::GOLD, 149 },
            { 9, false, Resource::SULFUR, Resource::GOLD, 249 },
            { 1, false, Resource::GOLD, Resource::WOOD, 2500 },
            { 5, false, Resource::GOLD, Resource::ORE, 834 },
            { 2, false, Resource::GOLD, Resource::GEMS, 3334 },
            { 9, false, Resource::GOLD, Resource::CRYSTAL, 1000 },
            { 0, true, Resource::GOLD, Resource::MERCURY, 2500 },
            { 0, true, Resource::GOLD, Resource::WOOD, 1250 },
            { 0, false, Resource::WOOD, Resource::MERCURY, 0 },
            { 0, false, Resource::GEMS, Resource::GOLD, 0 },
            { 0, false, Resource::GOLD, Resource::WOOD, 0 },
            { 3, false, Resource::GOLD, Resource::GOLD, 0 },
            { 3, true, Resource::WOOD, Resource::WOOD, 0 },
            { 3, false, Resource::WOOD, Resource::UNKNOWN, 0 },
            { 3, false, Resource::WOOD | Resource::ORE, Resource::GOLD, 0 },
            { 3, true, 128, Resource::WOOD, 0 },
        };
        // Matches the world from SetUp, which has no towns. It lets neighbouring cases with the
        // same count share one world.
        uint32_t owned = 0;
        for ( const Case & c : cases ) {
            if ( owned != c.markets ) {
                // Marketplaces are only ever added here, so another count needs a fresh world,
                // even a higher one, because giveMarketplaces would reuse the same places.
                world.Reset();
                kit::WorldBuilder( marketMapSide, marketMapSide ).build();
                marketBlue().SetColor( Color::BLUE );
                giveMarketplaces( c.markets );
                owned = c.markets;
                // Checked before the rates, so that a mistake in building the towns is not taken
                // for a wrong rate.
                ASSERT_EQ( marketBlue().GetCountMarketplace(), c.markets );
            }
            // The cases show the rate standing still from 9 marketplaces to 12, at 4 wood for a
            // mercury, and a trading post keeping its 10 whether Blue owns none or 12. Equal,
            // unknown and combined resources give 0, even at a post.
            EXPECT_EQ( GetTradeCosts( marketBlue(), c.from, c.to, c.tradingPost ), c.rate )
                << c.markets << " markets, post " << c.tradingPost << ", " << c.from << " for " << c.to;
        }
    }

    TEST_F( MarketWorld, LabelsReadNotApplicableForEqualResourcesAndOneOverTheRateOtherwise )
    {
        EXPECT_EQ( GetStringTradeCosts( marketBlue(), Resource::WOOD, Resource::WOOD, true ), "n/a" );
        // Blue owns no marketplace in this test, so without a post the rate is 0 and the label
        // still shows it. The post alone turns the same pair into 1/10.
        EXPECT_EQ( GetStringTradeCosts( marketBlue(), Resource::WOOD, Resource::MERCURY, false ), "1/0" );
        EXPECT_EQ( GetStringTradeCosts( marketBlue(), Resource::WOOD, Resource::MERCURY, true ), "1/10" );
        EXPECT_EQ( GetStringTradeCosts( marketBlue(), Resource::GOLD, Resource::GEMS, true ), "1/2500" );
    }

    namespace {
        // The window on a display larger than it, with a clock that moves 100 ms at every poll, so that held arrows
        // repeat on a schedule the test knows.
        class MarketWindowTest : public MarketWorld
        {
        protected:
            void SetUp() override
            {
                ASSERT_TRUE( _video.isReady() );
                ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                display().resize( 800, 600 );
                Settings::Get().SetEvilInterface( false );
                Game::HotKeysDefaults();
                LocalEvent::Get().PauseCycling();
                // The clock reads _events at the time of the call: outside runMarket the pointer
                // is null and the time stands at 0. Inside, the third poll, for example, gives 300
                // ms whatever the speed of the machine.
                Game::setDelayClock( [this]() { return _events != nullptr ? _events->polls() * uint64_t{ 100 } : 0; } );
                // Restarts the delays after the clock is replaced, so that none of them is
                // measured from a time of the previous clock.
                Game::AnimateDelaysInitialize();
                MarketWorld::SetUp();
                // The window's frame lies where a frame of its height lies.
                display().fill( 0 );
                // The display must have its final size before the probe is opened. The frame goes
                // away at the end of SetUp, and only its area is kept.
                const Dialog::FrameBox probe( marketContentHeight, true );
                _area = probe.area;
            }

            void TearDown() override
            {
                MarketWorld::TearDown();
                Settings::Get().SetEvilInterface( false );
                // The clock lambda holds this and has to go before the fixture does. The delays
                // are then started again on the restored clock.
                Game::setDelayClock( {} );
                Game::AnimateDelaysInitialize();
                LocalEvent::Get().ResumeCycling();
                kit::emptySpriteStore();
            }

            static norvane::Display & display() { return norvane::Display::instance(); }

            // The top left corner of a cell in the grid of offered resources. Gold, for example,
            // has the offset (37, 74) and so lies 37 right of the area's left edge and 264 below
            // its top.
            norvane::Point fromCell( const int resource ) const
            {
                const norvane::Point & offset = marketCellOffsets[iconOf( resource )];
                return { _area.x + offset.x, _area.y + 190 + offset.y };
            }

            // The grid of wanted resources has the same layout, moved 136 to the right.
            norvane::Point toCell( const int resource ) const
            {
                const norvane::Point & offset = marketCellOffsets[iconOf( resource )];
                return { _area.x + 136 + offset.x, _area.y + 190 + offset.y };
            }

            // Takes the corner of a cell or button and clicks 5 pixels inside it, since the corner
            // itself may be transparent or on the border.
            static Script clickAt( const norvane::Point & point ) { return kit::leftClick( point.x + 5, point.y + 5 ); }

            Script sell( const int resource ) const { return clickAt( fromCell( resource ) ); }

            Script buy( const int resource ) const { return clickAt( toCell( resource ) ); }

            // Clicks the middle of a text label that is drawn 5 pixels left of the centred
            // position. The width comes from the font, so the point follows the label if its text
            // changes.
            Script clickLabel( const char * label, const int32_t top ) const
            {
                const int32_t width = Text( label, LegacyFont::YELLOW_SMALL ).w();
                return kit::leftClick( _area.x + ( _area.width - width ) / 2 - 5 + width / 2, top + 4 );
            }

            Script clickMax() const { return clickLabel( "Max", _area.y + 80 ); }

            Script clickMin() const { return clickLabel( "Min", _area.y + 103 ); }

            // Centred by the exit button's width, which the trade button is taken to share.
            norvane::Point tradeButton() const { return { _area.x + ( _area.width - kit::marketExitButtonWidth ) / 2, _area.y + 150 }; }

            Script clickTrade() const { return clickAt( tradeButton() ); }

            // The corners of the two arrows lie on one row, with the slider between them.
            norvane::Point leftArrow() const { return { _area.x + 11, _area.y + 129 }; }

            norvane::Point rightArrow() const { return { _area.x + 220, _area.y + 129 }; }

            // The gift and exit buttons stand on the bottom edge of the area, moved 68 pixels left
            // and right of the centred position.
            norvane::Point giftButton() const
            {
                return { _area.x + ( _area.width - kit::marketExitButtonWidth ) / 2 - 68,
                         _area.y + _area.height - kit::marketExitButtonHeight };
            }

            norvane::Point exitButton() const
            {
                return { _area.x + ( _area.width - kit::marketExitButtonWidth ) / 2 + 68,
                         _area.y + _area.height - kit::marketExitButtonHeight };
            }

            // Turns up the wheel for a positive number of steps and down for a negative one, one
            // notch a poll: -2 gives two polls with -1 each, and 0 gives an empty script. The
            // pointer is moved over the slider in each poll, because the wheel counts only there.
            Script wheel( const int32_t steps ) const
            {
                const norvane::Point over{ _area.x + 120, _area.y + 136 };
                Script script;
                for ( int32_t i = 0; i < std::abs( steps ); ++i ) {
                    script.push_back( { kit::mouseMotion( over.x, over.y ), kit::mouseWheel( 0, steps > 0 ? 1 : -1 ) } );
                }
                return script;
            }

            static Script key( const int32_t code ) { return { kit::keyStroke( code ) }; }

            // Joins that many copies end to end; 0 copies give an empty script, so unused steps of
            // a case add nothing.
            static Script repeat( const Script & script, const int times )
            {
                Script all;
                for ( int i = 0; i < times; ++i ) {
                    all = all + script;
                }
                return all;
            }

            // Runs the window and checks that it gives back the display and the cursor it found.
            void runMarket( const bool tradingPost, const Script & script )
            {
                // The corner checks below look for this same 40.
                display().fill( 40 );
                const norvane::Image before( display() );
                Cursor & cursor = Cursor::Get();
                cursor.SetThemes( 0x2000 );
                norvane::cursor().show( false );

                kit::DialogEvents events( script );
                // Set only while the window runs, so that the clock advances with its polls. It
                // must be cleared before events goes out of scope, or the clock would read a
                // destroyed object.
                _events = &events;
                Dialog::Windows::Marketplace( marketBlue(), tradingPost );
                // Taken while events still exists; the pictures outlive it for the test to
                // inspect.
                _frames = events.frames();
                _events = nullptr;

                EXPECT_EQ( events.overrun(), 0U );
                EXPECT_EQ( cursor.Themes(), 0x2000 );
                EXPECT_FALSE( norvane::cursor().isVisible() );
                // The cursor was hidden before the call, so the window has to show it itself by
                // the first poll and hide it again at the end.
                EXPECT_TRUE( events.cursorVisible().empty() || events.cursorVisible().front() );
                EXPECT_TRUE( kit::imageLayer( display() ) == kit::imageLayer( before ) );
                for ( const norvane::Image & frame : _frames ) {
                    // The first and last pixels of each picture must keep the background, which
                    // shows that the window does not paint outside its frame as far as the
                    // corners.
                    EXPECT_EQ( frame.image()[0], 40 );
                    EXPECT_EQ( frame.image()[static_cast<size_t>( display().width() * display().height() - 1 )], 40 );
                }
            }

            // The wrapped text drawn alone, to be found in a picture.
            static norvane::Image textAlone( const std::string & text )
            {
                // Uses the panel's width of 244, so the lines break where the window breaks them;
                // the picture is as high as the wrapped text.
                TextBox box( text, LegacyFont::NORMAL, 244 );
                norvane::Image alone( 244, box.h() );
                alone.reset();
                box.Blit( 0, 0, alone );
                return alone;
            }

            // The message starts 30 pixels below the top of the area. The text is compared as a
            // drawing, so it has to match word for word.
            bool showsPanelText( const norvane::Image & picture, const std::string & text ) const
            {
                return kit::showsDrawing( picture, textAlone( text ), _area.x, _area.y + 30 );
            }

            // A label under a cell of a grid whose corner is given.
            static bool showsCellLabel( const norvane::Image & picture, const norvane::Point & cell, const std::string & label )
            {
                // Centres the label in a cell 34 pixels wide: a label 14 wide starts 10 pixels in.
                // It sits 21 below the cell's top.
                const int32_t width = Text( label, LegacyFont::SMALL ).w();
                return kit::showsText( picture, label, LegacyFont::SMALL, cell.x + ( 34 - width ) / 2, cell.y + 21 );
            }

            bool showsBuyLabel( const norvane::Image & picture, const std::string & label ) const
            {
                const int32_t width = Text( label, LegacyFont::SMALL ).w();
                return kit::showsText( picture, label, LegacyFont::SMALL, _area.x + _area.width / 2 + 70 - width / 2, _area.y + 116 );
            }

            kit::IsolatedRoots _roots;
            kit::VideoSession _video;
            // Null except during runMarket. It is not owned: it points at that function's local
            // object.
            kit::DialogEvents * _events{ nullptr };
            std::vector<norvane::Image> _frames;
            // The content area of the window, from which the points for clicks and pictures are
            // counted.
            norvane::Rect _area;
        };

        // The expected messages are drawn and searched for in the pictures, so even a change of
        // punctuation makes the checks fail.
        const char * const marketOpening =
            "Please inspect our fine wares. If you feel like offering a trade, click on the items you wish to trade with and for.";
        const char * const marketBargain =
            "You have received quite a bargain. I expect to make no profit on the deal. Can I interest you in any of my other wares?";
    } // namespace

    TEST_F( MarketWindowTest, TradesMoveTheTreasuryByTheRate )
    {
        struct Case
        {
            const char * name;
            uint32_t markets;
            bool tradingPost;
            Funds before;
            // The script between choosing the pair and the trade button.
            int from;
            int to;
            // Clicks on the right arrow, made after Max and Min; the left arrow and the wheel
            // follow in that order.
            int rightSteps;
            int leftSteps;
            // Positive turns raise the quantity and negative ones lower it.
            int wheelSteps;
            bool max;
            // Min is clicked after Max, so a case that sets both ends up at the minimum.
            bool min;
            Funds after;
        };
        // Quantities count units of the wanted resource, or units sold when gold is wanted. With
        // 45 wood at 20 a sulfur the maximum is 2, so five arrow clicks still buy 2 and leave 5
        // wood. For 10 ore, Max and two wheel turns down leave 8 sold, which at 25 gold each makes
        // 200.
        const Case cases[] = {
            { "40 wood give 2 mercury at one marketplace", 1, false, Funds( Resource::WOOD, 40 ), Resource::WOOD, Resource::MERCURY, 0, 0,
              0, true, false, Funds( Resource::MERCURY, 2 ) },
            { "4 wood give 1 mercury at nine", 9, false, Funds( Resource::WOOD, 10 ), Resource::WOOD, Resource::MERCURY, 0, 0, 0, false,
              true, Funds( Resource::WOOD, 6 ) + Funds( Resource::MERCURY, 1 ) },
            { "10 wood for a mercury at a post, without a marketplace", 0, true, Funds( Resource::WOOD, 25 ), Resource::WOOD,
              Resource::MERCURY, 0, 0, 0, true, false, Funds( Resource::WOOD, 5 ) + Funds( Resource::MERCURY, 2 ) },
            { "3 ore sold at a post", 0, true, Funds( Resource::ORE, 3 ), Resource::ORE, Resource::GOLD, 0, 0, 0, true, false,
              Funds( Resource::GOLD, 150 ) },
            { "min sells one ore", 0, true, Funds( Resource::ORE, 3 ), Resource::ORE, Resource::GOLD, 0, 0, 0, false, true,
              Funds( Resource::ORE, 2 ) + Funds( Resource::GOLD, 50 ) },
            { "two gems for 10000 gold at two marketplaces", 2, false, Funds( Resource::GOLD, 10000 ), Resource::GOLD, Resource::GEMS, 0, 0,
              0, true, false, Funds( Resource::GOLD, 10000 - 2 * 3334 ) + Funds( Resource::GEMS, 2 ) },
            { "crystal for wood one for one at nine", 9, false, Funds( Resource::CRYSTAL, 5 ), Resource::CRYSTAL, Resource::WOOD, 3, 0, 0,
              false, false, Funds( Resource::CRYSTAL, 2 ) + Funds( Resource::WOOD, 3 ) },
            { "the left arrow takes a step back", 1, false, Funds( Resource::ORE, 10 ), Resource::ORE, Resource::GOLD, 3, 1, 0, false,
              false, Funds( Resource::ORE, 8 ) + Funds( Resource::GOLD, 50 ) },
            { "the right arrow stops at the maximum", 1, false, Funds( Resource::WOOD, 45 ), Resource::WOOD, Resource::SULFUR, 5, 0, 0,
              false, false, Funds( Resource::WOOD, 5 ) + Funds( Resource::SULFUR, 2 ) },
            { "the wheel steps over the slider", 1, false, Funds( Resource::ORE, 10 ), Resource::ORE, Resource::GOLD, 0, 0, 3, false, false,
              Funds( Resource::ORE, 7 ) + Funds( Resource::GOLD, 75 ) },
            { "the wheel down after max", 1, false, Funds( Resource::ORE, 10 ), Resource::ORE, Resource::GOLD, 0, 0, -2, true, false,
              Funds( Resource::ORE, 2 ) + Funds( Resource::GOLD, 200 ) },
            { "no marketplace, nothing sells for gold", 0, false, Funds( Resource::ORE, 10 ), Resource::ORE, Resource::GOLD, 3, 0, 2, true,
              true, Funds( Resource::ORE, 10 ) },
            { "no marketplace, nothing buys a resource", 0, false, Funds( Resource::GOLD, 100000 ), Resource::GOLD, Resource::WOOD, 3, 0, 2,
              true, true, Funds( Resource::GOLD, 100000 ) },
            { "the same resource on both sides", 3, false, Funds( Resource::ORE, 10 ), Resource::ORE, Resource::ORE, 3, 0, 2, true, true,
              Funds( Resource::ORE, 10 ) },
            { "nothing held to offer", 3, false, Funds( Resource::GOLD, 10 ), Resource::ORE, Resource::GOLD, 3, 0, 2, true, true,
              Funds( Resource::GOLD, 10 ) },
            { "a quantity of 0 trades nothing", 3, false, Funds( Resource::ORE, 10 ), Resource::ORE, Resource::GOLD, 0, 0, 0, false, false,
              Funds( Resource::ORE, 10 ) },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.name );
            // Each case needs its own number of marketplaces, so the world and its colours are
            // built anew instead of adding to the last one.
            world.Reset();
            kit::WorldBuilder( marketMapSide, marketMapSide ).build();
            marketBlue().SetColor( Color::BLUE );
            world.GetKingdom( Color::RED ).SetColor( Color::RED );
            giveMarketplaces( c.markets );
            setTreasury( c.before );

            Script script = sell( c.from ) + buy( c.to );
            if ( c.max ) {
                script = script + clickMax();
            }
            if ( c.min ) {
                script = script + clickMin();
            }
            // The trade button is clicked even where no trade is possible, to show that it then
            // changes nothing. Escape closes the window afterwards.
            script = script + repeat( clickAt( rightArrow() ), c.rightSteps ) + repeat( clickAt( leftArrow() ), c.leftSteps ) +
                     wheel( c.wheelSteps ) + clickTrade() + key( SDLK_ESCAPE );
            runMarket( c.tradingPost, script );

            // Goes through the seven resources, so one that after does not mention must have ended
            // at 0.
            for ( const int resource : marketResources ) {
                EXPECT_EQ( marketBlue().GetFunds().Get( resource ), c.after.Get( resource ) ) << Resource::String( resource );
            }
        }
    }

    TEST_F( MarketWindowTest, ABillionsWorthOfWoodSoldForGoldPaysInFullAndFillsTheTreasuryToItsLimit )
    {
        giveMarketplaces( 1 );
        setTreasury( Funds( Resource::WOOD, 2000000000 ) );

        // A click takes two polls, so the three clicks fill polls 0 to 5 and the empty poll is
        // number 6. Its picture shows the offer before the trade.
        runMarket( false, sell( Resource::WOOD ) + buy( Resource::GOLD ) + clickMax() + Script{ {} } + clickTrade() + key( SDLK_ESCAPE ) );

        EXPECT_EQ( marketBlue().GetFunds().Get( Resource::WOOD ), 0 );
        // The sale is worth 2000000000 times 25, or 50000000000, far above what a 32-bit treasury
        // can hold, so the amount stops at the largest int32_t.
        EXPECT_EQ( marketBlue().GetFunds().Get( Resource::GOLD ), std::numeric_limits<int32_t>::max() );
        // The offer counts 25 gold a unit of wood, for all of it, without wrapping.
        ASSERT_GE( _frames.size(), 7U );
        EXPECT_TRUE( showsBuyLabel( _frames[6], "+50000000000 (50000000000)" ) );
    }

    TEST_F( MarketWindowTest, AHeldArrowRepeatsAfterHalfASecondThenEveryTenthOnTheGameClock )
    {
        giveMarketplaces( 1 );
        const norvane::Point arrow = rightArrow();
        // A point over the message panel, where releasing the button triggers nothing.
        const norvane::Point away{ _area.x + 120, _area.y + 60 };
        struct Case
        {
            // Polls with the button down, counting the one that presses it.
            int heldPolls;
            // One step sells one ore for 25 gold: 6 held polls make one step, 9 make four.
            int32_t gold;
        };
        // Held for 4 polls (400 ms): nothing; from the fifth poll on one step a poll.
        for ( const Case & c : { Case{ 4, 0 }, Case{ 5, 0 }, Case{ 6, 25 }, Case{ 9, 100 } } ) {
            setTreasury( Funds( Resource::ORE, 100 ) );
            Script hold{ { kit::mouseMotion( arrow.x + 4, arrow.y + 4 ), kit::mouseDown( SDL_BUTTON_LEFT, arrow.x + 4, arrow.y + 4 ) } };
            // Starts at 1 because the press has already used the first poll. An empty poll sends
            // no event but still moves the clock on by 100 ms.
            for ( int i = 1; i < c.heldPolls; ++i ) {
                hold.push_back( {} );
            }
            // Released away from the arrow, so that the press makes no click of its own.
            hold.push_back( { kit::mouseMotion( away.x, away.y ), kit::mouseUp( SDL_BUTTON_LEFT, away.x, away.y ) } );
            runMarket( false, sell( Resource::ORE ) + buy( Resource::GOLD ) + hold + clickTrade() + key( SDLK_ESCAPE ) );
            EXPECT_EQ( marketBlue().GetFunds().Get( Resource::GOLD ), c.gold ) << c.heldPolls << " polls";
            setTreasury( Funds() );
        }
    }

    TEST_F( MarketWindowTest, TheTargetChosenFirstOnlyMovesItsFrameUntilAnOfferedResourceIsChosen )
    {
        giveMarketplaces( 2 );
        setTreasury( Funds( Resource::WOOD, 30 ) );

        // The two empty polls come after one and two clicks, at polls 2 and 5, and give the
        // pictures examined below.
        runMarket( false, buy( Resource::SULFUR ) + Script{ {} } + sell( Resource::WOOD ) + Script{ {} } + clickMax() + clickTrade() +
                              key( SDLK_RETURN ) );

        // Bought with 14 wood a sulfur: two of them.
        EXPECT_EQ( marketBlue().GetFunds().Get( Resource::WOOD ), 2 );
        EXPECT_EQ( marketBlue().GetFunds().Get( Resource::SULFUR ), 2 );
        ASSERT_GE( _frames.size(), 6U );
        // After the target: its frame over the cell, the opening message, no rates.
        const kit::DecodedPicture target( _frames[2] );
        const norvane::Point sulfur = toCell( Resource::SULFUR );
        EXPECT_TRUE( target.at( sulfur.x + 10, sulfur.y + 10 ).is( ICN::TRADPOST, 14 ) );
        EXPECT_TRUE( showsPanelText( _frames[2], marketOpening ) );
        // The rates depend on the offered resource, so no label can appear while only the target
        // is chosen.
        EXPECT_FALSE( showsCellLabel( _frames[2], toCell( Resource::WOOD ), "n/a" ) );
        // After the offered resource: the rates and the offer.
        EXPECT_TRUE( showsCellLabel( _frames[5], toCell( Resource::WOOD ), "n/a" ) );
        // The same table serves all seven cells: with wood offered at two marketplaces, one wood
        // brings 37 gold.
        EXPECT_TRUE( showsCellLabel( _frames[5], toCell( Resource::GOLD ), "1/37" ) );
        EXPECT_TRUE( showsPanelText( _frames[5], "I can offer you 1 unit of Sulfur for 14 units of Wood." ) );
        EXPECT_TRUE( kit::DecodedPicture( _frames[5] ).at( sulfur.x + 10, sulfur.y + 10 ).is( ICN::TRADPOST, 14 ) );
    }

    TEST_F( MarketWindowTest, TheSameResourceOnBothSidesShowsTheOpeningMessageBeforeTheFirstTradeAndTheBargainAfter )
    {
        giveMarketplaces( 1 );
        setTreasury( Funds( Resource::ORE, 10 ) );

        // Counting two polls a click, the empty polls are numbers 4, 11 and 16: after the equal
        // pair, after the trade and after the second equal pair. Escape comes at poll 17, which
        // makes the 18 pictures asked for below.
        runMarket( false, sell( Resource::ORE ) + buy( Resource::ORE ) + Script{ {} } + buy( Resource::GOLD ) + clickMin() + clickTrade() +
                              Script{ {} } + sell( Resource::ORE ) + buy( Resource::ORE ) + Script{ {} } + key( SDLK_ESCAPE ) );

        // Min sold a single ore, which brought the 25 gold seen in the treasury label further
        // down.
        EXPECT_EQ( marketBlue().GetFunds().Get( Resource::ORE ), 9 );
        ASSERT_GE( _frames.size(), 18U );
        // This picture comes after the offered ore was clicked and before the target was.
        EXPECT_TRUE( showsCellLabel( _frames[2], toCell( Resource::ORE ), "n/a" ) );
        EXPECT_TRUE( showsPanelText( _frames[4], marketOpening ) );
        // After the trade: no frames, the new treasury, no rates.
        const kit::DecodedPicture traded( _frames[11] );
        EXPECT_TRUE( showsPanelText( _frames[11], marketBargain ) );
        // The resource pictures start at 7 in the sheet and ore is number 2 in marketResources.
        // Finding the plain picture here means that no selection frame lies over the cell.
        EXPECT_TRUE( traded.at( fromCell( Resource::ORE ).x + 10, fromCell( Resource::ORE ).y + 10 ).is( ICN::TRADPOST, 7 + 2 ) );
        EXPECT_TRUE( showsCellLabel( _frames[11], fromCell( Resource::ORE ), "9" ) );
        EXPECT_TRUE( showsCellLabel( _frames[11], fromCell( Resource::GOLD ), "25" ) );
        // The trade cleared both choices, so the rate labels are gone as well.
        EXPECT_FALSE( showsCellLabel( _frames[11], toCell( Resource::ORE ), "n/a" ) );
        EXPECT_TRUE( showsPanelText( _frames[16], marketBargain ) );

        // Nothing of the window's state lasts: the next one opens with the opening message.
        runMarket( false, Script{ {} } + key( SDLK_ESCAPE ) );
        ASSERT_FALSE( _frames.empty() );
        EXPECT_TRUE( showsPanelText( _frames[0], marketOpening ) );
    }

    TEST_F( MarketWindowTest, TheGiftButtonWorksOnlyWhileAnotherKingdomIsInPlay )
    {
        const norvane::Point gift = giftButton();
        // Presses on the button and releases in the corner of the display, so the button is drawn
        // pressed but no click reaches it and no gift window opens.
        const Script holdGift{ { kit::mouseMotion( gift.x + 10, gift.y + 10 ),
                                 kit::mouseDown( SDL_BUTTON_LEFT, gift.x + 10, gift.y + 10 ) },
                               { kit::mouseUp( SDL_BUTTON_LEFT, 5, 5 ) },
                               {} };

        runMarket( false, holdGift + key( SDLK_ESCAPE ) );
        ASSERT_GE( _frames.size(), 2U );
        // Taken at the second poll, after the press was handled and before the release.
        EXPECT_TRUE( kit::DecodedPicture( _frames[1] ).at( gift.x + 30, gift.y + 2 ).is( ICN::TRADPOST, 18 ) );

        // With Red out of the game Blue is alone and has nobody to give to. The fixture's setup
        // puts Red back for the next test.
        Players::SetPlayerInGame( Color::RED, false );
        runMarket( false, holdGift + key( SDLK_ESCAPE ) );
        ASSERT_GE( _frames.size(), 2U );
        const kit::SheetFrame shown = kit::DecodedPicture( _frames[1] ).at( gift.x + 30, gift.y + 2 );
        // Neither picture of the button may be there, though it was pressed in the same way.
        EXPECT_FALSE( shown.is( ICN::TRADPOST, 17 ) || shown.is( ICN::TRADPOST, 18 ) );
    }

    // Records the kingdom the gift window was asked for.
    class GiftRecorder : public Dialog::Answerer
    {
    public:
        // Keeps only a reference, so the vector must outlive the recorder.
        explicit GiftRecorder( std::vector<int> & givers ) : _givers( givers ) {}

        // Returns at once after noting the colour, so the market window carries on with its
        // script.
        void MakeGiftResource( Kingdom & giver ) override { _givers.push_back( giver.GetColor() ); }

    private:
        std::vector<int> & _givers;
    };

    TEST_F( MarketWindowTest, AClickOnTheGiftButtonOpensTheGiftWindowOfTheMarketsKingdom )
    {
        std::vector<int> givers;
        Dialog::SetAnswerer( std::make_unique<GiftRecorder>( givers ) );
        const norvane::Point gift = giftButton();
        // Unlike in the test before, the release falls on the button as well, which makes it a
        // click.
        runMarket( false, Script{ { kit::mouseMotion( gift.x + 10, gift.y + 10 ), kit::mouseDown( SDL_BUTTON_LEFT, gift.x + 10, gift.y + 10 ) },
                                  { kit::mouseUp( SDL_BUTTON_LEFT, gift.x + 10, gift.y + 10 ) },
                                  {} }
                              + key( SDLK_ESCAPE ) );
        // Removes the recorder while givers still exists.
        Dialog::SetAnswerer( nullptr );
        // The whole list is compared, so a second request would fail as well as a wrong kingdom.
        EXPECT_EQ( givers, std::vector<int>{ Color::BLUE } );
    }

    TEST_F( MarketWindowTest, TheExitButtonEnterAndEscapeCloseWithoutTrading )
    {
        giveMarketplaces( 1 );
        const norvane::Point exit = exitButton();
        // The three scripts are tried on the same world; only the treasury is refilled between
        // them.
        for ( const Script & close : { key( SDLK_ESCAPE ), key( SDLK_RETURN ), clickAt( exit ) } ) {
            setTreasury( Funds( Resource::ORE, 10 ) );
            // Max prepares a full offer first, so a way of closing that also carried out the trade
            // would show in the treasury.
            runMarket( true, sell( Resource::ORE ) + buy( Resource::GOLD ) + clickMax() + close );
            EXPECT_EQ( marketBlue().GetFunds().Get( Resource::ORE ), 10 );
            EXPECT_EQ( marketBlue().GetFunds().Get( Resource::GOLD ), 0 );
        }
    }

    TEST_F( MarketWindowTest, Gallery )
    {
        display().resize( 640, 480 );
        {
            // SetUp measured the area on an 800 by 600 display. After the resize the window lies
            // elsewhere, and clicks counted from the old area would miss its cells.
            display().fill( 0 );
            const Dialog::FrameBox probe( marketContentHeight, true );
            _area = probe.area;
        }
        giveMarketplaces( 2 );
        struct Shot
        {
            const char * name;
            bool evil;
            bool tradingPost;
            bool offer;
            // Covers the whole picture, so it depends on the display size, the treasury below and
            // the number of marketplaces.
            uint32_t checksum;
        };
        const Shot shots[] = {
            { "marketplace_message", false, false, false, 474446496U },
            { "marketplace_offer", false, false, true, 3596791901U },
            { "trading_post_offer_evil", true, true, true, 139849673U },
            { "trading_post_message_evil", true, true, false, 4016278097U },
        };
        std::filesystem::create_directories( marketGalleryFolder );
        for ( const Shot & shot : shots ) {
            Settings::Get().SetEvilInterface( shot.evil );
            // Refilled for each shot, so that the labels show the same amounts whatever ran
            // before.
            setTreasury( Funds( Resource::WOOD, 57 ) + Funds( Resource::GEMS, 9 ) + Funds( Resource::GOLD, 7300 ) );
            // Without an offer the window is left untouched, and the shot shows the opening
            // message.
            const Script choose = shot.offer ? sell( Resource::WOOD ) + buy( Resource::GEMS ) + clickMax() : Script{};
            runMarket( shot.tradingPost, choose + Script{ {} } + key( SDLK_ESCAPE ) );
            ASSERT_GE( _frames.size(), 2U );
            // The last picture is taken at the poll that delivers Escape, so the window is still
            // open in it.
            const norvane::Image & picture = _frames.back();
            const std::string path = marketGalleryFolder + "/" + shot.name + ".png";
            // Written before the comparison, so the file named in a failure message is there to be
            // looked at.
            ASSERT_TRUE( norvane::Save( picture, path ) );
            const std::vector<uint8_t> pixels = kit::imageLayer( picture );
            EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), shot.checksum ) << "see " << path;
        }
    }
} // namespace market_test
