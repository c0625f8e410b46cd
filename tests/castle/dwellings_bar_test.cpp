/*
 * Exercises DwellingsBar, a row of six dwelling cells for one town, through what it draws and how
 * it answers the mouse. The fixture opens an isolated data set, an 8 by 8 world and a blue kingdom
 * with funds, and puts an answerer in place of the recruit dialogs. A test adds a town, makes a
 * bar for it, then either redraws it into a picture and checks the pixels, or plays scripted
 * events through runBar. What the dialogs were asked is read back from the shared _answers, and
 * the texts of message boxes come from captured stderr. The last test saves a picture of three
 * bars and compares its checksum.
 */
#include "dwellings_bar.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "castle.h"
#include "color.h"
#include "dialog_game.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "icn_derived.h"
#include "image.h"
#include "image_file.h"
#include "kingdom.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_image.h"
#include "kit_picture_checks.h"
#include "kit_recruit_answers.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "logging.h"
#include "monster.h"
#include "race.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "troop.h"
#include "ui_text.h"
#include "world.h"

// Named, so that the unity build keeps these helpers apart from other tests' ones.
namespace dwellings_bar_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        constexpr int32_t barMapSide = 8;
        // A colour no sheet of the data set draws with.
        constexpr uint8_t barBackdrop = 64;
        // Cell size and gap are used both to build the bar and to compute the expected positions
        // in cell(), so the two cannot drift apart.
        constexpr int32_t cellWidth = 39;
        constexpr int32_t cellHeight = 52;
        constexpr int32_t cellSpace = 2;
        const norvane::Point barCorner{ 100, 200 };

        // Indexed by the cell's level, 0 to 5, so level 2 gives DWELLING_MONSTER3.
        constexpr uint32_t levelBits[] = { DWELLING_MONSTER1, DWELLING_MONSTER2, DWELLING_MONSTER3,
                                           DWELLING_MONSTER4, DWELLING_MONSTER5, DWELLING_MONSTER6 };

        // Taken when the program starts, before a test moves the working folder.
        const std::string barGalleryFolder = [] {
            // A variable that is set but empty counts as unset, so the pictures then go to the
            // default folder.
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        Kingdom & blue()
        {
            return world.GetKingdom( Color::BLUE );
        }

        // The cells stand side by side with a step of 39 + 2 = 41 pixels. With the corner at 100,
        // 200, level 5 starts at x = 305 and covers 39 by 52 pixels.
        norvane::Rect cell( const norvane::Point & corner, const int32_t level )
        {
            return { corner.x + level * ( cellWidth + cellSpace ), corner.y, cellWidth, cellHeight };
        }

        class DwellingsBarTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                ASSERT_TRUE( _video.isReady() );
                // A failed ASSERT here leaves SetUp at once and the test body is skipped, but
                // TearDown still runs.
                ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                norvane::Display::instance().resize( 640, 480 );
                Settings::Get().SetEvilInterface( false );
                Game::HotKeysDefaults();
                LocalEvent::Get().PauseCycling();
                kit::WorldBuilder( barMapSide, barMapSide ).build();
                blue().SetColor( Color::BLUE );
                blue().OddFundsResource( blue().GetFunds() );
                blue().AddFundsResource( Funds( Resource::GOLD, 1000000 ) + Funds( Resource::SULFUR, 100 ) );
                // The answerer works on the fixture's own _answers, so a test can set its reply
                // after SetUp and read the recorded offers later.
                Dialog::SetAnswerer( std::make_unique<kit::RecruitAnswerer>( _answers ) );
            }

            void TearDown() override
            {
                // The answerer is dropped first, since it uses _answers, which dies with the
                // fixture. The world is reset too, so no town passes on to the next test.
                Dialog::SetAnswerer( nullptr );
                Logging::setTextSupportMode( false );
                world.Reset();
                LocalEvent::Get().ResumeCycling();
            }

            // The world's castle list takes ownership. The town is then looked up by its centre
            // and handed to the kingdom as a plain pointer, so each town in one test needs a
            // centre of its own.
            static Castle & addTown( const int race, const uint32_t buildings, const norvane::Point & centre = { 3, 3 } )
            {
                world.GetAllCastles().AddCastle( std::make_unique<Castle>( race, Color::BLUE, "Farfield", centre, buildings ) );
                Castle * town = world.getCastle( centre );
                EXPECT_NE( town, nullptr );
                blue().AddCastle( town );
                return *town;
            }

            // One row of six cells at barCorner. The position, cell size and gap must match
            // cell(), which the click helpers and the pixel checks rely on.
            static std::unique_ptr<DwellingsBar> makeBar( Castle & town )
            {
                auto bar = std::make_unique<DwellingsBar>( town, norvane::SizeBase2D<int>{ cellWidth, cellHeight } );
                bar->SetGrid( 6, 1 );
                bar->SetHorizontalSpace( cellSpace );
                bar->SetPos( barCorner.x, barCorner.y );
                return bar;
            }

            // Plays the script to the bar as its owner's loop does, until Escape; returns the texts of the boxes shown.
            static std::vector<std::string> runBar( DwellingsBar & bar, const Script & script )
            {
                // Text mode makes the boxes write their texts to stderr, so it is switched on, and
                // the capture started, before the first event is handled.
                Logging::setTextSupportMode( true );
                kit::DialogEvents events( script );
                testing::internal::CaptureStderr();
                LocalEvent & le = LocalEvent::Get();
                // A dialog opened by the bar runs inside QueueEventProcessing and takes its keys
                // from the same script. An Escape used up there closes the dialog and not this
                // loop, so a script needs one more Escape at its end.
                while ( le.HandleEvents( true, false ) ) {
                    bar.QueueEventProcessing();
                    if ( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ) {
                        break;
                    }
                }
                Logging::setTextSupportMode( false );
                // Reading the text also ends the capture. It has to end in each call, because
                // googletest allows only one stderr capture at a time and a test may call runBar
                // twice.
                return kit::boxesSaid( testing::internal::GetCapturedStderr() );
            }

            // Aims 10 pixels inside the cell, clear of its edges and the gap: level 1 starts at x
            // = 141, so the click lands at 151, 210.
            static Script clickCell( const int32_t level )
            {
                const norvane::Rect area = cell( barCorner, level );
                return kit::leftClick( area.x + 10, area.y + 10 );
            }

            static Script rightHoldCell( const int32_t level )
            {
                const norvane::Rect area = cell( barCorner, level );
                // The press and the release are in separate batches, so there is a pass of the
                // event loop in which the button is still held down.
                return { { kit::mouseMotion( area.x + 10, area.y + 10 ), kit::mouseDown( SDL_BUTTON_RIGHT, area.x + 10, area.y + 10 ) },
                         { kit::mouseUp( SDL_BUTTON_RIGHT, area.x + 10, area.y + 10 ) } };
            }

            static Script escape() { return { kit::keyStroke( SDLK_ESCAPE ) }; }

            // Members are built in this order and destroyed in reverse, so the video session ends
            // while the isolated folders still exist.
            kit::IsolatedRoots _roots;
            kit::VideoSession _video;
            kit::RecruitAnswers _answers;
        };
    } // namespace

    TEST_F( DwellingsBarTest, BuiltDwellingsShowTheirPopulationAndGrowthAndTheOthersOnlyTheirCreature )
    {
        // A Knight town with a well and a farm: the farm adds to the first dwelling only.
        Castle & knights = addTown( Race::KNIGHT, BUILD_CASTLE | BUILD_WELL | BUILD_WEL2 | DWELLING_MONSTER1 | DWELLING_MONSTER3 );
        *knights.GetDwelling( DWELLING_MONSTER1 ) = 17;
        *knights.GetDwelling( DWELLING_MONSTER2 ) = 6;
        *knights.GetDwelling( DWELLING_MONSTER3 ) = 4;
        const std::unique_ptr<DwellingsBar> bar = makeBar( knights );
        norvane::Image picture( 640, 480 );
        // A known colour under the bar lets the checks tell pixels the bar left alone from those
        // it drew.
        picture.fill( barBackdrop );
        bar->Redraw( picture );

        // The growth and population matter only where built is true; the unbuilt rows carry zeros
        // as fillers.
        struct Shown
        {
            int32_t level;
            bool built;
            uint32_t growth;
            uint32_t population;
        };
        // The well adds 2 to each built dwelling and the farm 8 more to the first, so level 0
        // expects the base growth + 10 and level 2 the base growth + 2.
        const Shown cells[] = {
            { 0, true, Monster( Race::KNIGHT, DWELLING_MONSTER1 ).GetGrown() + 2 + 8, 17 },
            { 1, false, 0, 0 },
            { 2, true, Monster( Race::KNIGHT, DWELLING_MONSTER3 ).GetGrown() + 2, 4 },
            { 5, false, 0, 0 },
        };
        for ( const Shown & shown : cells ) {
            const norvane::Rect area = cell( barCorner, shown.level );
            const Monster creature( Race::KNIGHT, levelBits[shown.level] );
            const norvane::Sprite & small = norvane::AGG::GetICN( ICN::MONS32, creature.GetSpriteIndex() );
            // Left of the numbers and the marker, and below the growth, nothing covers the creature.
            const norvane::Rect creatureOnly{ area.x, area.y + 13, area.width - 20, area.height - 13 };
            // The creature is centred across the cell and ends 3 pixels above its bottom: a sprite
            // 25 pixels wide would start (39 - 25) / 2 = 7 pixels in. The comparison is limited to
            // creatureOnly, as numbers may be drawn over the rest.
            EXPECT_TRUE( kit::showsSprite( picture, small, area.x + ( area.width - small.width() ) / 2,
                                           area.y + area.height - small.height() - 3, false, creatureOnly ) )
                << shown.level;

            // The numbers' corner, to the right of the creature at the top, holds the growth or stays empty.
            const std::string growth = "+" + std::to_string( shown.growth );
            // Built only to measure the width, because the number is aligned to the right. In
            // level 0 the cell ends at x = 139, so a text 16 pixels wide would start at 139 - 16 -
            // 3 = 120.
            const Text growthText( growth, LegacyFont::YELLOW_SMALL );
            if ( shown.built ) {
                EXPECT_TRUE(
                    kit::showsText( picture, growth, LegacyFont::YELLOW_SMALL, area.x + area.width - growthText.w() - 3, area.y + 2 ) )
                    << shown.level;
                // The population is aligned to the right as well, but sits 1 pixel above the
                // bottom of the cell.
                const std::string count = std::to_string( shown.population );
                const Text countText( count, LegacyFont::SMALL );
                EXPECT_TRUE( kit::showsText( picture, count, LegacyFont::SMALL, area.x + area.width - countText.w() - 3,
                                             area.y + area.height - countText.h() - 1 ) )
                    << shown.level;
            }
            else {
                const norvane::Sprite & marker = norvane::AGG::GetICN( norvane::AGG::TOWN_ICON_MARKS, 0 );
                // The data set may have no marker picture; then the corner stays as it was.
                if ( !marker.empty() ) {
                    EXPECT_TRUE( kit::showsSprite( picture, marker, area.x + area.width - 10, area.y + 4, false, area ) ) << shown.level;
                }
                // Scans the strip where the growth would stand and stops short of the marker,
                // which begins 10 pixels from the right edge. For level 1 that is x from 142 to
                // 169 and y from 202 to 211.
                for ( int32_t y = area.y + 2; y < area.y + 12; ++y ) {
                    for ( int32_t x = area.x + 1; x < area.x + area.width - 10; ++x ) {
                        // Skips pixels the creature itself may cover. A sprite 40 pixels high
                        // starts at y = 252 - 40 - 3 = 209, so rows 209 to 211 are checked only to
                        // the left of it.
                        if ( x < area.x + ( area.width - small.width() ) / 2 || y < area.y + area.height - small.height() - 3 ) {
                            // The image holds one byte per pixel, row after row, hence y * width +
                            // x.
                            EXPECT_EQ( picture.image()[static_cast<size_t>( y * picture.width() + x )], barBackdrop ) << shown.level;
                        }
                    }
                }
            }
        }
    }

    // DWELLING_UPGRADE7 has no population of its own: the count is kept under DWELLING_MONSTER6,
    // while the creature offered is the one of the highest upgrade. Of the 3 available 2 are
    // taken, which leaves 1 in the dwelling and puts 2 in the garrison.
    TEST_F( DwellingsBarTest, TheWarlocksSecondUpgradeRecruitsFromTheSixthPopulation )
    {
        Castle & warlocks = addTown( Race::WARLOCK, BUILD_CASTLE | DWELLING_MONSTER6 | DWELLING_UPGRADE6 | DWELLING_UPGRADE7 );
        *warlocks.GetDwelling( DWELLING_MONSTER6 ) = 3;
        // Starts from an empty garrison, so the creatures counted at the end are just the
        // recruited ones.
        warlocks.GetGarrison().Clean();
        _answers.take = 2;
        const std::unique_ptr<DwellingsBar> bar = makeBar( warlocks );
        const Monster blackDragon( Race::WARLOCK, DWELLING_UPGRADE7 );

        // The click comes before the right hold, so the information must already show the
        // population left after the purchase.
        runBar( *bar, clickCell( 5 ) + rightHoldCell( 5 ) + escape() );

        // Each pair is a monster's ID and the number the dialog was given.
        const std::vector<std::pair<int, uint32_t>> offers{ { blackDragon.GetID(), 3 } };
        EXPECT_EQ( _answers.recruitOffers, offers );
        const std::vector<std::pair<int, uint32_t>> infos{ { blackDragon.GetID(), 1 } };
        EXPECT_EQ( _answers.dwellingInfos, infos );
        EXPECT_EQ( warlocks.getMonstersInDwelling( DWELLING_MONSTER6 ), 1U );
        EXPECT_EQ( warlocks.GetGarrison().GetCountMonsters( blackDragon ), 2U );
    }

    TEST_F( DwellingsBarTest, AnUnbuiltDwellingOffersToBuildOnlyInATownWithACastle )
    {
        struct Case
        {
            const char * name;
            uint32_t buildings;
            bool castleFirst;
        };
        const Case cases[] = { { "a town with a castle", BUILD_CASTLE, false }, { "a town without one", BUILD_TENT, true } };
        // Both towns stay in the same world, so they get different rows, 1 and 5, which fit the
        // map's side of 8.
        int32_t row = 1;
        for ( const Case & c : cases ) {
            Castle & town = addTown( Race::KNIGHT, c.buildings, { 3, row } );
            row += 4;
            *town.GetDwelling( DWELLING_MONSTER2 ) = 5;
            const Funds funds = blue().GetFunds();
            // Clears the records of the previous case by assigning to the same object, which the
            // answerer still uses.
            _answers = {};
            const std::unique_ptr<DwellingsBar> bar = makeBar( town );

            // The information first; then the buy dialog, where there is one, is refused and the castle's message closed.
            const std::vector<std::string> boxes =
                runBar( *bar, rightHoldCell( 1 ) + clickCell( 1 ) + Script{ kit::keyStroke( c.castleFirst ? SDLK_RETURN : SDLK_ESCAPE ) } +
                                  escape() );

            if ( c.castleFirst ) {
                // ASSERT rather than EXPECT, because the next line reads boxes[0].
                ASSERT_EQ( boxes.size(), 1U ) << c.name;
                EXPECT_NE( boxes[0].find( "For this action it is necessary to build a castle first." ), std::string::npos ) << boxes[0];
            }
            else {
                // How many boxes the buy dialog reports is left open here; only the message about
                // a missing castle must not appear.
                for ( const std::string & box : boxes ) {
                    EXPECT_EQ( box.find( "castle first" ), std::string::npos ) << box;
                }
            }
            // Neither path may build the dwelling, spend gold or reach the recruit dialog, even
            // though the dwelling has a population of 5.
            EXPECT_FALSE( town.isBuild( DWELLING_MONSTER2 ) ) << c.name;
            EXPECT_EQ( blue().GetFunds().Get( Resource::GOLD ), funds.Get( Resource::GOLD ) ) << c.name;
            EXPECT_TRUE( _answers.recruitOffers.empty() ) << c.name;
            // The information of an unbuilt dwelling still shows its population.
            const std::vector<std::pair<int, uint32_t>> infos{ { Monster( Race::KNIGHT, DWELLING_MONSTER2 ).GetID(), 5 } };
            EXPECT_EQ( _answers.dwellingInfos, infos ) << c.name;
        }
    }

    TEST_F( DwellingsBarTest, Gallery )
    {
        // A row of bars as the kingdom overview lays them out, one town under the other.
        struct Row
        {
            // The populations go by level like levelBits, so a row may hold six at most.
            int race;
            uint32_t buildings;
            std::vector<uint32_t> populations;
        };
        // The numbers run from 0 to 4294967295, the largest a uint32_t holds, so the picture shows
        // both very short and very long counts.
        const Row rows[] = {
            { Race::KNIGHT,
              BUILD_WELL | BUILD_WEL2 | DWELLING_MONSTER1 | DWELLING_MONSTER2 | DWELLING_MONSTER3 | DWELLING_MONSTER4 | DWELLING_MONSTER5 |
                  DWELLING_MONSTER6,
              { 24, 9, 7, 4, 3, 1 } },
            { Race::WARLOCK,
              DWELLING_MONSTER1 | DWELLING_MONSTER2 | DWELLING_MONSTER3 | DWELLING_MONSTER4 | DWELLING_MONSTER5 | DWELLING_MONSTER6 |
                  DWELLING_UPGRADE4 | DWELLING_UPGRADE6 | DWELLING_UPGRADE7,
              { 8, 6, 5, 2, 1, 250 } },
            { Race::NECROMANCER,
              DWELLING_MONSTER1 | DWELLING_MONSTER2 | DWELLING_MONSTER3 | DWELLING_MONSTER4 | DWELLING_MONSTER5 | DWELLING_MONSTER6,
              { 1000, 0, 12, 0, 4294967295U, 3 } },
        };
        // Three bars 60 pixels apart start at y = 20, 80 and 140, and the last ends at 192. Each
        // spans 6 * 39 + 5 * 2 = 244 pixels from x = 20, so all of them fit in 300 by 200.
        norvane::Image picture( 300, 200 );
        picture.fill( 40 );
        int32_t index = 0;
        for ( const Row & row : rows ) {
            // The centres are at x = 2, 4 and 6, so each lookup by centre finds its own town.
            Castle & town = addTown( row.race, BUILD_CASTLE | row.buildings, { 2 + 2 * index, 2 } );
            for ( size_t level = 0; level < row.populations.size(); ++level ) {
                *town.GetDwelling( levelBits[level] ) = row.populations[level];
            }
            const std::unique_ptr<DwellingsBar> bar = makeBar( town );
            // Replaces the position set by makeBar, whose y of 200 lies below this picture.
            bar->SetPos( 20, 20 + index * 60 );
            bar->Redraw( picture );
            ++index;
        }

        std::filesystem::create_directories( barGalleryFolder );
        const std::string path = barGalleryFolder + "/dwellings_bars.png";
        // Saved before the checksum is compared, so a mismatch still leaves the new picture to
        // look at.
        ASSERT_TRUE( norvane::Save( picture, path ) );
        const std::vector<uint8_t> pixels = kit::imageLayer( picture );
        // The checksum covers the whole image layer, so any changed pixel there, be it from the
        // bar, the font or the sprites, fails the test. After an intended change in drawing, look
        // at the saved picture before replacing the number.
        EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), 323690963U ) << "see " << path;
    }
} // namespace dwellings_bar_test
