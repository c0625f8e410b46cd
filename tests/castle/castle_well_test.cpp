/*
 * Checks the town's well window in two layers: the arithmetic that decides how many creatures a
 * purse can buy, and the window itself driven by scripted input. The arithmetic is compared with a
 * slow count-down reference, and whole purchase plans are made for towns placed in a small world
 * without opening a window. The window tests pass a script of polls to runWell, which opens the
 * well, captures its boxes and keeps the pictures. The script also drives the clock, so pictures
 * depend on the poll count and a fixed random seed. After the run, tests compare the boxes, the
 * pictures, the recorded recruit answers and the town's and kingdom's state.
 */
#include "castle_well.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "castle.h"
#include "color.h"
#include "cursor.h"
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
#include "kit_picture_checks.h"
#include "kit_recruit_answers.h"
#include "kit_screen.h"
#include "kit_well_sheets.h"
#include "kit_world.h"
#include "localevent.h"
#include "logging.h"
#include "monster.h"
#include "monster_anim.h"
#include "race.h"
#include "rand.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "troop.h"
#include "ui_text.h"
#include "world.h"

// Named, so that the unity build keeps these helpers apart from other tests' ones.
namespace well_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        constexpr int32_t wellMapSide = 8;
        constexpr uint32_t wellSeed = 7;
        const norvane::Point wellTownCentre{ 3, 3 };

        // Index 0 to 5 is the level's place in the window, in the same order as panelCorners; the
        // two arrays are read with the same index, so they must be kept in step.
        constexpr uint32_t levelBits[] = { DWELLING_MONSTER1, DWELLING_MONSTER2, DWELLING_MONSTER3,
                                           DWELLING_MONSTER4, DWELLING_MONSTER5, DWELLING_MONSTER6 };
        // Only the six basic dwellings: a test that wants an upgraded creature adds the upgrade
        // bit itself, as the full-army test does with DWELLING_UPGRADE2.
        constexpr uint32_t allDwellings =
            DWELLING_MONSTER1 | DWELLING_MONSTER2 | DWELLING_MONSTER3 | DWELLING_MONSTER4 | DWELLING_MONSTER5 | DWELLING_MONSTER6;

        // Where each level's panel starts in the window; its click area is 20 pixels right and 17 down of it.
        const norvane::Point panelCorners[] = { { 0, 1 }, { 0, 151 }, { 0, 301 }, { 314, 1 }, { 314, 151 }, { 314, 301 } };

        // Taken when the program starts, before a test moves the working folder.
        const std::string wellGalleryFolder = [] {
            // An unset variable and an empty one are treated alike: both fall back to a "gallery"
            // folder under the folder the program was started in.
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // Looked up anew at each call rather than kept, because the fixtures build and reset the
        // world around every test.
        Kingdom & blue()
        {
            return world.GetKingdom( Color::BLUE );
        }

        // Leaves the kingdom with exactly this much gold and none of the other resources: the
        // whole purse is taken out before the gold is put in. The amount must not be negative, as
        // it is cast to an unsigned number.
        void setGold( const int32_t gold )
        {
            blue().OddFundsResource( blue().GetFunds() );
            blue().AddFundsResource( Funds( Resource::GOLD, static_cast<uint32_t>( gold ) ) );
        }

        // The buy-all loop as the rules first put it: the largest count the kingdom can pay for together with what is
        // already chosen, found by trying one creature fewer each time.
        uint32_t countByTryingFewer( const Funds & funds, const Funds & chosen, const Funds & price, const uint32_t population )
        {
            // Counting down means the first count that can be paid is also the largest. With 119
            // gold, a price of 20 and a population of 12, the counts 12 to 6 fail (6 cost 120) and
            // 5 is returned, costing 100.
            for ( uint32_t n = population; n > 0; --n ) {
                const Funds asked = price * n + chosen;
                bool pays = true;
                for ( const int resource : { Resource::WOOD, Resource::MERCURY, Resource::ORE, Resource::SULFUR, Resource::CRYSTAL,
                                             Resource::GEMS, Resource::GOLD } ) {
                    // A resource that is not asked for is skipped, so a shortage of it cannot
                    // block the purchase. For a free creature with nothing chosen every resource
                    // is skipped, and the whole population is returned at the first try.
                    if ( asked.Get( resource ) != 0 && funds.Get( resource ) < asked.Get( resource ) ) {
                        pays = false;
                    }
                }
                if ( pays ) {
                    return n;
                }
            }
            // Reached when the population is zero or when not even one creature can be paid for,
            // for instance when the gold is at -50 and the price is 20.
            return 0;
        }

        bool says( const std::string & box, const std::string & text )
        {
            return box.find( text ) != std::string::npos;
        }

        // The index of the first pixel that differs, -1 when none does.
        int64_t firstDifference( const norvane::Image & one, const norvane::Image & other )
        {
            const std::vector<uint8_t> first = kit::imageLayer( one );
            const std::vector<uint8_t> second = kit::imageLayer( other );
            // Pictures of different sizes count as differing at index 0, so a result of -1 also
            // proves that the sizes are equal.
            if ( first.size() != second.size() ) {
                return 0;
            }
            for ( size_t i = 0; i < first.size(); ++i ) {
                if ( first[i] != second[i] ) {
                    return static_cast<int64_t>( i );
                }
            }
            return -1;
        }

        // Blue's town on a small map, a display larger than the window so that what lies around it shows, and a clock
        // that moves on by the well's tick at every poll, so that every pass of the window redraws its info area.
        class WellTest : public testing::Test
        {
        protected:
            // The order matters for the clock and the answers: the lambda reads _events at each
            // call and so gives 0 until runWell sets it, and the delays are initialised only after
            // that clock is in place. With a script running, the third poll reads as 450, that is
            // 3 times 150.
            void SetUp() override
            {
                ASSERT_TRUE( _video.isReady() );
                ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                display().resize( 800, 600 );
                Settings::Get().SetEvilInterface( false );
                Game::HotKeysDefaults();
                LocalEvent::Get().PauseCycling();
                Game::setDelayClock( [this]() { return _events != nullptr ? _events->polls() * uint64_t{ 150 } : 0; } );
                Game::AnimateDelaysInitialize();
                kit::WorldBuilder( wellMapSide, wellMapSide ).build();
                blue().SetColor( Color::BLUE );
                // The answerer stands in for the recruit and dwelling windows and works on
                // _answers, so a test may still set how many to take after SetUp and can read the
                // recorded offers after the run.
                Dialog::SetAnswerer( std::make_unique<kit::RecruitAnswerer>( _answers ) );
            }

            // The answerer and the clock both reach into this fixture, through _answers and the
            // captured this, so both are taken away before the fixture is destroyed.
            void TearDown() override
            {
                Dialog::SetAnswerer( nullptr );
                Logging::setTextSupportMode( false );
                Game::setDelayClock( {} );
                Game::AnimateDelaysInitialize();
                world.Reset();
                LocalEvent::Get().ResumeCycling();
                kit::emptySpriteStore();
            }

            static norvane::Display & display() { return norvane::Display::instance(); }

            // The window is 640 by 480 and stands in the middle of the display: at (80, 60) on the
            // 800 by 600 display of SetUp, and at (0, 0) once the gallery test has shrunk the
            // display to the window's size.
            static norvane::Point origin() { return { ( display().width() - 640 ) / 2, ( display().height() - 480 ) / 2 }; }

            static norvane::Point at( const int32_t x, const int32_t y ) { return { origin().x + x, origin().y + y }; }

            // A point inside the click area of a level (0 to 5).
            static norvane::Point levelPoint( const int32_t level )
            {
                // The 20 and 17 lead to the corner of the click area, and 30 more each way leads
                // well inside it. Level 0 gives (50, 48) in the window, which is (130, 108) on the
                // 800 by 600 display.
                return at( panelCorners[level].x + 20 + 30, panelCorners[level].y + 17 + 30 );
            }

            static std::vector<std::vector<SDL_Event>> clickLevel( const int32_t level )
            {
                const norvane::Point point = levelPoint( level );
                return kit::leftClick( point.x, point.y );
            }

            // The press and the release are in separate polls, so that the window gets a pass in
            // which the button is still down.
            static std::vector<std::vector<SDL_Event>> rightHoldLevel( const int32_t level )
            {
                const norvane::Point point = levelPoint( level );
                return { { kit::mouseMotion( point.x, point.y ), kit::mouseDown( SDL_BUTTON_RIGHT, point.x, point.y ) },
                         { kit::mouseUp( SDL_BUTTON_RIGHT, point.x, point.y ) } };
            }

            static std::vector<std::vector<SDL_Event>> key( const int32_t code ) { return { kit::keyStroke( code ) }; }

            // Window coordinates near the lower left corner, where the buy-all button is; the
            // tests use the M key for the same action.
            static std::vector<std::vector<SDL_Event>> clickBuyAll()
            {
                const norvane::Point point = at( 20, 470 );
                return kit::leftClick( point.x, point.y );
            }

            // Builds the one town of a test, always with a castle. The world's list takes
            // ownership, so the town is found again by its centre, and it is then entered in
            // Blue's kingdom as a separate step. A second call in the same test would put another
            // town on the same tile.
            static Castle & addTown( const int race, const uint32_t buildings )
            {
                world.GetAllCastles().AddCastle(
                    std::make_unique<Castle>( race, Color::BLUE, "Wellbrook", wellTownCentre, BUILD_CASTLE | buildings ) );
                Castle * town = world.getCastle( wellTownCentre );
                EXPECT_NE( town, nullptr );
                blue().AddCastle( town );
                return *town;
            }

            // The counts go from level 1 upwards; a shorter list leaves the higher levels as they
            // are, and more than six would read past levelBits. A level need not be built to be
            // given a population: the recruiting test uses that to show that an unbuilt third
            // level with 5 creatures is still not offered.
            static void setPopulations( Castle & town, const std::vector<uint32_t> & counts )
            {
                for ( size_t level = 0; level < counts.size(); ++level ) {
                    *town.GetDwelling( levelBits[level] ) = counts[level];
                }
            }

            // Runs the well with the script, with every box's text captured; checks that the window gives back the
            // display and the cursor it found, and returns the boxes' texts.
            std::vector<std::string> runWell( Castle & town, const std::vector<std::vector<SDL_Event>> & script )
            {
                // A single known colour serves two checks: the display must be equal to this copy
                // after the window closes, and the corners outside the window must keep the colour
                // in every picture.
                display().fill( 40 );
                const norvane::Image before( display() );
                Cursor & cursor = Cursor::Get();
                // The theme and the hidden cursor are a state the window has to change for itself
                // and then put back; both are checked after it closes.
                cursor.SetThemes( 0x2000 );
                norvane::cursor().show( false );

                // In this mode the boxes write their texts to the error stream, which is captured
                // only around OpenWell so that nothing else gets into the list.
                Logging::setTextSupportMode( true );
                kit::DialogEvents events( script );
                // The creatures' moves are drawn at random: the same seed gives the same pictures.
                Rand::CurrentThreadRandomDevice().seed( wellSeed );
                // From here the delay clock follows this script's poll count.
                _events = &events;
                testing::internal::CaptureStderr();
                // Returns only when the window has closed, which is why the scripts passed in all
                // end with the Escape key.
                town.OpenWell();
                const std::vector<std::string> boxes = kit::boxesSaid( testing::internal::GetCapturedStderr() );
                Logging::setTextSupportMode( false );
                // The pictures are copied out and the pointer cleared while the events still
                // exist: they are local to this method, and the clock would otherwise go on
                // reading a destroyed object.
                _frames = events.frames();
                _events = nullptr;

                EXPECT_EQ( events.overrun(), 0U );
                EXPECT_EQ( cursor.Themes(), 0x2000 );
                EXPECT_FALSE( norvane::cursor().isVisible() );
                // If the cursor's state was recorded at all, it was already showing at the first
                // poll, although it was hidden before the call.
                EXPECT_TRUE( events.cursorVisible().empty() || events.cursorVisible().front() );
                EXPECT_EQ( firstDifference( display(), before ), -1 );
                // Around the window nothing was touched while it was open.
                for ( const norvane::Image & frame : display().width() > 640 ? _frames : std::vector<norvane::Image>{} ) {
                    // The first and the last pixel are opposite corners of the display. On a
                    // display only 640 wide the window covers them, so the loop is then given an
                    // empty list.
                    EXPECT_EQ( frame.image()[0], 40 );
                    EXPECT_EQ( frame.image()[static_cast<size_t>( display().width() * display().height() - 1 )], 40 );
                }
                return boxes;
            }

            kit::IsolatedRoots _roots;
            kit::VideoSession _video;
            kit::RecruitAnswers _answers;
            // Null except while runWell has the window open; the delay clock reads it.
            kit::DialogEvents * _events{ nullptr };
            // The pictures of the last run, one index per poll. A picture shows the result of the
            // polls before it: a button pressed in the poll at index 1 is first seen pressed in
            // picture 2.
            std::vector<norvane::Image> _frames;
        };
    } // namespace

    TEST( WellPurchaseCount, IsTheCountFoundByTryingOneFewerEachTime )
    {
        // Here chosen is what the higher levels have already taken from the funds, and price is
        // the cost of one creature.
        struct Case
        {
            const char * name;
            Funds funds;
            Funds chosen;
            Funds price;
        };
        // The cases reach each limit in turn. When the crystal runs out first, 10000 gold would
        // pay for 10 but 3 crystals allow 3. When sulfur is partly spent, 7 - 4 leaves sulfur for
        // 3 while 900 - 500 gold would pay for 4, so the answer is 3.
        const Case cases[] = {
            { "gold, a whole number of creatures", Funds( Resource::GOLD, 100 ), Funds(), Funds( Resource::GOLD, 20 ) },
            { "gold with a remainder", Funds( Resource::GOLD, 119 ), Funds(), Funds( Resource::GOLD, 20 ) },
            { "gold partly spent on a higher level", Funds( Resource::GOLD, 500 ), Funds( Resource::GOLD, 230 ),
              Funds( Resource::GOLD, 20 ) },
            { "the crystal runs out first", Funds( Resource::GOLD, 10000 ) + Funds( Resource::CRYSTAL, 3 ), Funds(),
              Funds( Resource::GOLD, 1000 ) + Funds( Resource::CRYSTAL, 1 ) },
            { "the gold runs out first", Funds( Resource::GOLD, 2500 ) + Funds( Resource::CRYSTAL, 10 ), Funds( Resource::CRYSTAL, 2 ),
              Funds( Resource::GOLD, 1000 ) + Funds( Resource::CRYSTAL, 1 ) },
            { "sulfur without gold", Funds( Resource::SULFUR, 7 ), Funds(), Funds( Resource::SULFUR, 2 ) },
            { "sulfur partly spent, gold to spare", Funds( Resource::SULFUR, 7 ) + Funds( Resource::GOLD, 900 ),
              Funds( Resource::SULFUR, 4 ) + Funds( Resource::GOLD, 500 ), Funds( Resource::SULFUR, 1 ) + Funds( Resource::GOLD, 100 ) },
            { "nothing to pay with", Funds(), Funds(), Funds( Resource::GOLD, 20 ) },
            { "a debt", Funds( Resource::GOLD, 0 ) - Funds( Resource::GOLD, 50 ), Funds(), Funds( Resource::GOLD, 20 ) },
            { "a free creature", Funds( Resource::GOLD, 3 ), Funds(), Funds() },
        };
        for ( const Case & c : cases ) {
            // Going from 0 to 12 covers both sides of the limit: with 100 gold at a price of 20,
            // populations up to 5 are taken whole and larger ones stop at 5.
            for ( uint32_t population = 0; population <= 12; ++population ) {
                // The tested function is given what is left after the earlier choices, while the
                // reference adds those choices to the price; both must come to the same count.
                EXPECT_EQ( norvane::wellAffordableCount( c.funds - c.chosen, c.price, population ),
                           countByTryingFewer( c.funds, c.chosen, c.price, population ) )
                    << c.name << ", population " << population;
            }
        }
    }

    // Needs a world but no display or script, because the plan is asked for directly. The funds
    // are passed as an argument, so the town is not entered in Blue's kingdom and the purse plays
    // no part.
    class WellPurchasePlan : public testing::Test
    {
    protected:
        void SetUp() override
        {
            kit::WorldBuilder( wellMapSide, wellMapSide ).build();
            blue().SetColor( Color::BLUE );
        }

        void TearDown() override { world.Reset(); }

        static Castle & town( const int race, const uint32_t buildings, const std::vector<uint32_t> & populations )
        {
            world.GetAllCastles().AddCastle(
                std::make_unique<Castle>( race, Color::BLUE, "Wellbrook", wellTownCentre, BUILD_CASTLE | buildings ) );
            Castle & added = *world.getCastle( wellTownCentre );
            for ( size_t level = 0; level < populations.size(); ++level ) {
                *added.GetDwelling( levelBits[level] ) = populations[level];
            }
            return added;
        }
    };

    TEST_F( WellPurchasePlan, APopulationOfABillionIsCountedInOneStep )
    {
        const Castle & knights = town( Race::KNIGHT, DWELLING_MONSTER1, { 1000000000 } );
        const Monster peasant( Race::KNIGHT, DWELLING_MONSTER1 );
        const int32_t gold = std::numeric_limits<int32_t>::max();

        const norvane::WellPurchase offer = norvane::planWellPurchase( knights, Funds( Resource::GOLD, static_cast<uint32_t>( gold ) ) );

        // The gold has to be what limits the count, which holds while a peasant costs at least 3:
        // at 2 the division would give 1073741823, more than the billion there are. At a price of
        // 20 it would give 107374182.
        const uint32_t expected = static_cast<uint32_t>( gold / peasant.GetCost().Get( Resource::GOLD ) );
        ASSERT_EQ( offer.troops.size(), 1U );
        EXPECT_EQ( offer.troops[0].GetCount(), expected );
        // The product cannot overflow, since the count was rounded down from the largest 32-bit
        // gold amount divided by the same price.
        EXPECT_EQ( offer.total.Get( Resource::GOLD ), static_cast<int32_t>( expected ) * peasant.GetCost().Get( Resource::GOLD ) );
    }

    TEST_F( WellPurchasePlan, TakesAllTheTopLevelItCanPayForThenGoesDownWithWhatIsLeft )
    {
        const Castle & knights = town( Race::KNIGHT, allDwellings, { 10, 10, 10, 10, 10, 5 } );
        const Monster top( Race::KNIGHT, DWELLING_MONSTER6 );
        const Monster fifth( Race::KNIGHT, DWELLING_MONSTER5 );
        const int32_t topPrice = top.GetCost().Get( Resource::GOLD );
        const int32_t fifthPrice = fifth.GetCost().Get( Resource::GOLD );
        // Makes sure the gold left after two of the top level cannot pay for a third. The dwelling
        // holds 5, so it is the money and not the population that stops the count at 2. As only
        // gold is given, both creatures must also cost nothing else.
        ASSERT_GT( topPrice, fifthPrice );

        // Two of the top level and exactly one of the fifth; nothing is left for the lower levels.
        const norvane::WellPurchase offer =
            norvane::planWellPurchase( knights, Funds( Resource::GOLD, static_cast<uint32_t>( 2 * topPrice + fifthPrice ) ) );

        ASSERT_EQ( offer.troops.size(), 2U );
        EXPECT_EQ( offer.troops[0].GetID(), top.GetID() );
        EXPECT_EQ( offer.troops[0].GetCount(), 2U );
        EXPECT_EQ( offer.troops[1].GetID(), fifth.GetID() );
        EXPECT_EQ( offer.troops[1].GetCount(), 1U );
        EXPECT_EQ( offer.total.Get( Resource::GOLD ), 2 * topPrice + fifthPrice );
        // One line for each kind, highest level first, with the name in the form that fits its
        // count: a count of 1 gives the singular.
        EXPECT_EQ( offer.text, std::string( top.GetPluralName( 2 ) ) + " - 2\n" + fifth.GetPluralName( 1 ) + " - 1\n" );
    }

    TEST_F( WellPurchasePlan, AFullArmyOfOtherKindsTakesOnlyTheCreaturesItAlreadyHas )
    {
        Castle & knights = town( Race::KNIGHT, allDwellings | DWELLING_UPGRADE2, { 10, 10, 10, 10, 10, 5 } );
        const Monster ranger( Race::KNIGHT, DWELLING_UPGRADE2 );
        // An army has five slots. It is emptied first, then four foreign kinds and one ranger fill
        // it exactly, so that a new kind finds no room but more rangers can join the ones already
        // there.
        Army & garrison = knights.GetGarrison();
        garrison.Clean();
        for ( const int other : { Monster::GOBLIN, Monster::ORC, Monster::WOLF, Monster::CYCLOPS } ) {
            garrison.JoinTroop( Monster( other ), 1, false );
        }
        garrison.JoinTroop( ranger, 1, false );

        const norvane::WellPurchase offer = norvane::planWellPurchase( knights, Funds( Resource::GOLD, 1000000 ) );

        ASSERT_EQ( offer.troops.size(), 1U );
        EXPECT_EQ( offer.troops[0].GetID(), ranger.GetID() );
        // All ten of level 2: the gold is ample, so only the population limits the count. The
        // other levels are left out for want of a slot, not of money.
        EXPECT_EQ( offer.troops[0].GetCount(), 10U );

        // With no ranger either, nothing fits.
        garrison.Clean();
        for ( const int other : { Monster::GOBLIN, Monster::ORC, Monster::WOLF, Monster::CYCLOPS, Monster::LICH } ) {
            garrison.JoinTroop( Monster( other ), 1, false );
        }
        EXPECT_TRUE( norvane::planWellPurchase( knights, Funds( Resource::GOLD, 1000000 ) ).troops.empty() );
    }

    TEST_F( WellTest, ATownWithoutDwellingsOffersNothingToRecruitOrBuy )
    {
        Castle & knights = addTown( Race::KNIGHT, BUILD_NOTHING );
        setGold( 100000 );
        const Funds funds = blue().GetFunds();

        // Only M opens a box, which Return closes before Escape closes the window; the clicks and
        // the number keys before it must do nothing. That is why exactly one box is expected
        // below.
        const std::vector<std::string> boxes = runWell( knights, clickLevel( 0 ) + key( SDLK_1 ) + key( SDLK_6 ) + rightHoldLevel( 3 ) +
                                                                     key( SDLK_m ) + key( SDLK_RETURN ) + key( SDLK_ESCAPE ) );

        EXPECT_TRUE( _answers.recruitOffers.empty() );
        EXPECT_TRUE( _answers.dwellingInfos.empty() );
        ASSERT_EQ( boxes.size(), 1U );
        EXPECT_TRUE( says( boxes[0], "No creatures available for purchase." ) ) << boxes[0];
        EXPECT_EQ( blue().GetFunds().Get( Resource::GOLD ), funds.Get( Resource::GOLD ) );

        // No availability line under any panel; the background shows where it would stand.
        ASSERT_GE( _frames.size(), 2U );
        const kit::DecodedPicture shown( _frames[1] );
        for ( int32_t level = 0; level < 6; ++level ) {
            // The strip starts 4 pixels above the place where the panel test finds the word
            // "Available:", so it would contain that line if it were drawn.
            const norvane::Point available = at( panelCorners[level].x + 44, panelCorners[level].y + 118 );
            EXPECT_TRUE( shown.fills( { available.x, available.y, 100, 16 }, ICN::WELLBKG, 0 ) ) << level;
        }
    }

    TEST_F( WellTest, AClickOrAHotkeyRecruitsFromABuiltLevelAndARightHoldShowsTheUnupgradedCreature )
    {
        Castle & knights = addTown( Race::KNIGHT, DWELLING_MONSTER1 | DWELLING_MONSTER2 | DWELLING_UPGRADE2 );
        setPopulations( knights, { 12, 8, 5 } );
        setGold( 100000 );
        knights.GetGarrison().Clean();
        // Each recruit offer is answered by taking three creatures, which gives the 9 and 5 left
        // in the dwellings and the two threes in the garrison.
        _answers.take = 3;
        const Monster peasant( Race::KNIGHT, DWELLING_MONSTER1 );
        const Monster archer( Race::KNIGHT, DWELLING_MONSTER2 );
        const Monster ranger( Race::KNIGHT, DWELLING_UPGRADE2 );

        // Level 3 is not built: neither its click nor its hotkey does anything.
        runWell( knights, clickLevel( 0 ) + key( SDLK_2 ) + key( SDLK_3 ) + clickLevel( 2 ) + rightHoldLevel( 1 ) + rightHoldLevel( 2 ) +
                              key( SDLK_ESCAPE ) );

        const std::vector<std::pair<int, uint32_t>> offers{ { peasant.GetID(), 12 }, { ranger.GetID(), 8 } };
        EXPECT_EQ( _answers.recruitOffers, offers );
        // The 5 is what remains of level 2 after three of its 8 were recruited earlier in the
        // script, not the population given to the unbuilt level 3. The single entry also shows
        // that the right hold on level 3 opened nothing.
        const std::vector<std::pair<int, uint32_t>> infos{ { archer.GetID(), 5 } };
        EXPECT_EQ( _answers.dwellingInfos, infos );
        EXPECT_EQ( knights.getMonstersInDwelling( DWELLING_MONSTER1 ), 9U );
        EXPECT_EQ( knights.getMonstersInDwelling( DWELLING_MONSTER2 ), 5U );
        EXPECT_EQ( knights.GetGarrison().GetCountMonsters( peasant ), 3U );
        EXPECT_EQ( knights.GetGarrison().GetCountMonsters( ranger ), 3U );
        EXPECT_EQ( blue().GetFunds().Get( Resource::GOLD ),
                   100000 - 3 * peasant.GetCost().Get( Resource::GOLD ) - 3 * ranger.GetCost().Get( Resource::GOLD ) );
    }

    TEST_F( WellTest, BuyAllAsksWithThePriceAndBuysOnlyOnYes )
    {
        Castle & knights = addTown( Race::KNIGHT, allDwellings );
        setPopulations( knights, { 10, 10, 10, 10, 10, 5 } );
        knights.GetGarrison().Clean();
        const Monster top( Race::KNIGHT, DWELLING_MONSTER6 );
        const Monster fifth( Race::KNIGHT, DWELLING_MONSTER5 );
        // Pays for exactly two of the top level and one of the fifth, so a completed purchase must
        // leave 0 gold.
        const int32_t gold = 2 * top.GetCost().Get( Resource::GOLD ) + fifth.GetCost().Get( Resource::GOLD );
        setGold( gold );

        // Refused by the hotkey's box, accepted by the button's.
        const std::vector<std::string> boxes =
            runWell( knights, key( SDLK_m ) + key( SDLK_ESCAPE ) + clickBuyAll() + key( SDLK_RETURN ) + key( SDLK_ESCAPE ) );

        ASSERT_EQ( boxes.size(), 2U );
        // Both boxes must make the same offer. As the first one was refused, the second would
        // differ if the refusal had cost gold or creatures.
        for ( const std::string & box : boxes ) {
            EXPECT_TRUE( says( box, "Buy Creatures" ) ) << box;
            EXPECT_TRUE( says( box, std::string( top.GetPluralName( 2 ) ) + " - 2" ) ) << box;
            EXPECT_TRUE( says( box, std::string( fifth.GetPluralName( 1 ) ) + " - 1" ) ) << box;
        }
        EXPECT_EQ( knights.GetGarrison().GetCountMonsters( top ), 2U );
        EXPECT_EQ( knights.GetGarrison().GetCountMonsters( fifth ), 1U );
        // Two of the 5 and one of the 10 are gone, so the purchase was made once although it was
        // asked about twice.
        EXPECT_EQ( knights.getMonstersInDwelling( DWELLING_MONSTER6 ), 3U );
        EXPECT_EQ( knights.getMonstersInDwelling( DWELLING_MONSTER5 ), 9U );
        EXPECT_EQ( blue().GetFunds().Get( Resource::GOLD ), 0 );
    }

    TEST_F( WellTest, CreaturesThatFindNoSlotAreReportedAsNotAffordable )
    {
        Castle & knights = addTown( Race::KNIGHT, DWELLING_MONSTER1 );
        setPopulations( knights, { 10 } );
        setGold( 100000 );
        Army & garrison = knights.GetGarrison();
        garrison.Clean();
        // Five foreign kinds take up all five slots, so peasants can neither join a troop of their
        // own kind nor start a new one.
        for ( const int other : { Monster::GOBLIN, Monster::ORC, Monster::WOLF, Monster::CYCLOPS, Monster::LICH } ) {
            garrison.JoinTroop( Monster( other ), 1, false );
        }

        const std::vector<std::string> boxes = runWell( knights, key( SDLK_m ) + key( SDLK_RETURN ) + key( SDLK_ESCAPE ) );

        ASSERT_EQ( boxes.size(), 1U );
        // The purse holds 100000 gold, so it is the lack of a slot that leads to this message. The
        // untouched population below shows that nothing was bought.
        EXPECT_TRUE( says( boxes[0], "Not enough resources to buy creatures." ) ) << boxes[0];
        EXPECT_EQ( knights.getMonstersInDwelling( DWELLING_MONSTER1 ), 10U );
    }

    TEST_F( WellTest, ThePanelsShowGrowthAvailabilityAndCreaturesFacingTheMiddle )
    {
        // Goblins on the left and cyclopes on the right, both without moves of their own: they stand on frame 0.
        Castle & barbarians = addTown( Race::BARBARIAN, DWELLING_MONSTER1 | DWELLING_MONSTER6 | BUILD_WELL | BUILD_WEL2 );
        setPopulations( barbarians, { 21, 0, 0, 0, 0, 4 } );
        const Monster goblin( Race::BARBARIAN, DWELLING_MONSTER1 );
        const Monster cyclops( Race::BARBARIAN, DWELLING_MONSTER6 );

        // The exit button is held down in the second poll.
        const norvane::Point exitButton = at( 578 + 10, 461 + 8 );
        // The first poll is empty, so that the first two pictures show the button at rest. The
        // release at (700, 10) is away from the button and outside the window, so the press does
        // not count as a click and Escape does the closing.
        runWell( barbarians,
                 Script{ {},
                         { kit::mouseMotion( exitButton.x, exitButton.y ), kit::mouseDown( SDL_BUTTON_LEFT, exitButton.x, exitButton.y ) },
                         { kit::mouseUp( SDL_BUTTON_LEFT, 700, 10 ) } } +
                     key( SDLK_ESCAPE ) );
        ASSERT_GE( _frames.size(), 3U );
        const norvane::Image & picture = _frames[0];

        // The height of one line in the small font; the growth text stands nine such lines below
        // the panel's text start, so its place follows the font and is not a fixed number.
        const int32_t line = Text( "X", LegacyFont::SMALL ).h();
        struct Shown
        {
            int32_t level;
            const Monster & creature;
            uint32_t growth;
            uint32_t population;
        };
        // Both levels get 2 more from the well, but only the first gets the further 8 of
        // BUILD_WEL2, although the town has both buildings.
        const Shown panels[] = { { 0, goblin, goblin.GetGrown() + 2 + 8, 21 }, { 5, cyclops, cyclops.GetGrown() + 2, 4 } };
        for ( const Shown & panel : panels ) {
            const norvane::Point corner = at( panelCorners[panel.level].x, panelCorners[panel.level].y );
            const std::string growth = "+ " + std::to_string( panel.growth ) + " / week";
            const int32_t growthWidth = Text( growth, LegacyFont::SMALL ).w();
            // The texts are looked for by their left edge, so half of the width is taken from the
            // centre line: 269 for the growth, and 129 for the count below.
            EXPECT_TRUE( kit::showsText( picture, growth, LegacyFont::SMALL, corner.x + 269 - growthWidth / 2, corner.y + 22 + 9 * line ) )
                << panel.level;
            EXPECT_TRUE( kit::showsText( picture, "Available:", LegacyFont::SMALL, corner.x + 44, corner.y + 122 ) ) << panel.level;
            const std::string count = std::to_string( panel.population );
            const int32_t countWidth = Text( count, LegacyFont::YELLOW_NORMAL ).w();
            EXPECT_TRUE( kit::showsText( picture, count, LegacyFont::YELLOW_NORMAL, corner.x + 129 - countWidth / 2, corner.y + 120 ) )
                << panel.level;
        }

        // The window makes the six animations in level order from the seed; so does the test, and the first picture shows
        // their first frames.
        Rand::CurrentThreadRandomDevice().seed( wellSeed );
        std::vector<norvane::RandomMonsterAnimation> animations;
        for ( const uint32_t level : levelBits ) {
            animations.emplace_back( Monster( Race::BARBARIAN, barbarians.GetActualDwelling( level ) ) );
        }
        const norvane::Rect window{ origin().x, origin().y, 640, 480 };

        const norvane::RandomMonsterAnimation & goblins = animations[0];
        const norvane::Sprite & goblinSprite = norvane::AGG::GetICN( goblins.icnFile(), static_cast<uint32_t>( goblins.frameId() ) );
        const norvane::Point left = at( panelCorners[0].x, panelCorners[0].y );
        const int32_t goblinWide = goblin.isWide() ? 22 : 0;
        // On the left the sprite is drawn as it is, from an anchor 193 pixels into the panel. The
        // animation's offset and the 22 pixels for a wide creature are both taken off.
        EXPECT_TRUE( kit::showsSprite( picture, goblinSprite, left.x + 193 + goblinSprite.x() - goblins.offset() - goblinWide,
                                       left.y + 124 + goblinSprite.y(), false, window ) );

        const norvane::RandomMonsterAnimation & cyclopes = animations[5];
        const norvane::Sprite & cyclopsSprite = norvane::AGG::GetICN( cyclopes.icnFile(), static_cast<uint32_t>( cyclopes.frameId() ) );
        const norvane::Point right = at( panelCorners[5].x, panelCorners[5].y );
        const int32_t cyclopsWide = cyclops.isWide() ? 22 : 0;
        // On the right the sprite is mirrored about the same anchor, so its right edge decides
        // where it starts, and the offset and the wide correction change sign. A sprite with x -10
        // and width 40 covers 183 to 223 unmirrored; mirrored, it starts at 193 - 30 = 163 and
        // covers 163 to 203.
        EXPECT_TRUE( kit::showsSprite( picture, cyclopsSprite,
                                       right.x + 193 - ( cyclopsSprite.x() + cyclopsSprite.width() ) + cyclopes.offset() + cyclopsWide,
                                       right.y + 124 + cyclopsSprite.y(), true, window ) );

        // The exit button, released and then held down.
        EXPECT_TRUE( kit::DecodedPicture( _frames[1] ).at( exitButton.x, exitButton.y ).is( ICN::WELLXTRA, 0 ) );
        EXPECT_TRUE( kit::DecodedPicture( _frames[2] ).at( exitButton.x, exitButton.y ).is( ICN::WELLXTRA, 1 ) );
    }

    TEST_F( WellTest, Gallery )
    {
        // The display is made as large as the window, so the saved picture holds the window and
        // nothing around it. With the width at 640, runWell also leaves out its check of the
        // corners.
        display().resize( 640, 480 );

        // Creatures without moves of their own stand still, so the picture is the same at every run.
        Castle & barbarians = addTown( Race::BARBARIAN, DWELLING_MONSTER1 | DWELLING_MONSTER2 | DWELLING_UPGRADE2 | DWELLING_MONSTER3 |
                                                            DWELLING_MONSTER6 | BUILD_WELL );
        setPopulations( barbarians, { 25, 12, 9, 0, 0, 2 } );
        // The two empty polls let the window draw itself without any input, and they provide the
        // second picture, which is the one saved.
        runWell( barbarians, Script{ {}, {} } + key( SDLK_ESCAPE ) );
        ASSERT_GE( _frames.size(), 2U );

        std::filesystem::create_directories( wellGalleryFolder );
        const std::string path = wellGalleryFolder + "/castle_well.png";
        // Saved before the checksum is compared, so that a mismatch leaves a picture to look at.
        ASSERT_TRUE( norvane::Save( _frames[1], path ) );
        const std::vector<uint8_t> pixels = kit::imageLayer( _frames[1] );
        // The sum is taken over the picture's colour indexes in memory, not over the PNG, so the
        // way the file is compressed has no effect. An intended change to the drawing needs a new
        // number here.
        EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), 1215550682U ) << "see " << path;
    }
} // namespace well_test
