// The meeting of two heroes of one kingdom, played through the real input loop: clicks on
// the screen pixels of the window's layout (the window centred on the display), keys bound
// to the hotkeys, message boxes answered by the next scripted poll and read back from
// their echo in text support mode. The hero screen is answered in its place, so only the
// flags it was opened with matter here.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "army.h"
#include "artifact.h"
#include "artifact_bag.h"
#include "color.h"
#include "cursor.h"
#include "dialog.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "game_mode.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "interface_basic.h"
#include "interface_icons.h"
#include "interface_turn.h"
#include "kingdom.h"
#include "kit_adventure_script.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_font.h"
#include "kit_hero.h"
#include "kit_human_turn.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_meeting_sheets.h"
#include "kit_mp2.h"
#include "kit_picture_checks.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "logging.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "maps_tiles.h"
#include "monster.h"
#include "players.h"
#include "rand.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "troop.h"
#include "ui_text.h"
#include "world.h"

namespace meeting_screen_test {
    namespace {
        using Stacks = std::vector<std::pair<int, uint32_t>>;
        using Polls = std::vector<std::vector<SDL_Event>>;

        // The map is stored row by row, so a tile index is row * 16 + column. The left hero stands
        // at 5 * 16 + 5 = 85 and the right one at 86, side by side in row 5.
        constexpr int32_t mapSide = 16;
        constexpr int32_t leftTile = 5 * mapSide + 5;
        constexpr int32_t rightTile = leftTile + 1;
        constexpr const char * setMessage = "The three Anduran artifacts magically combine into one.";
        constexpr const char * bookMessage = "This item can't be traded.";
        // The plain colour of the kit's meeting window.
        constexpr uint8_t windowColour = 59;

        // The order matters: Layout::arrow() uses the value as an index into its table of top
        // edges, so a new or moved entry needs the same change there.
        enum class Arrow
        {
            TroopsToRight,
            TroopsToLeft,
            ArtifactsToRight,
            ArtifactsToLeft
        };

        // Screen points of the window's parts, for a window whose top-left corner is at `origin`.
        struct Layout
        {
            norvane::Point origin;

            // Cells follow each other at a pitch of 45 pixels, and the added 21 puts the point
            // inside the cell instead of on its edge. For the right army's slot 2 in a window at
            // (0, 0) this gives x = 381 + 90 + 21 = 492 and y = 267 + 21 = 288.
            norvane::Point armyCell( const bool right, const int32_t slot ) const
            {
                return { origin.x + ( right ? 381 : 36 ) + slot * 45 + 21, origin.y + 267 + 21 };
            }

            // The bag is drawn in rows of seven cells at a pitch of 36 pixels, so the remainder
            // picks the column and the quotient the row. Left slot 13 is column 6 of row 1: x = 23
            // + 216 + 17 = 256, y = 347 + 36 + 17 = 400 in a window at (0, 0).
            norvane::Point artifactCell( const bool right, const int32_t slot ) const
            {
                return { origin.x + ( right ? 367 : 23 ) + ( slot % 7 ) * 36 + 17, origin.y + 347 + ( slot / 7 ) * 36 + 17 };
            }

            // The middle of the arrow's face.
            norvane::Point arrow( const Arrow arrow ) const
            {
                // Top edges in the order of the Arrow values: the two troop arrows, then the two
                // artifact arrows. The four share one column, so just the height differs;
                // ArtifactsToRight gives (320, 371) in a window at (0, 0).
                const int32_t tops[] = { 267, 290, 361, 384 };
                return { origin.x + 298 + 22, origin.y + tops[static_cast<int>( arrow )] + 10 };
            }

            norvane::Point portrait( const bool right ) const
            {
                return { origin.x + ( right ? 445 : 93 ) + kit::meetingPortraitWidth / 2, origin.y + 72 + kit::meetingPortraitHeight / 2 };
            }

            norvane::Point exitButton() const
            {
                return { origin.x + 280 + kit::meetingExitWidth / 2, origin.y + 428 + kit::meetingExitHeight / 2 };
            }
        };

        // Appends one whole click to a script. The polls of a click stay separate entries in their
        // order, so the input loop sees them one after another, as it would from a real mouse.
        void addClick( Polls & polls, const norvane::Point & point )
        {
            for ( std::vector<SDL_Event> & poll : kit::leftClick( point.x, point.y ) ) {
                polls.push_back( std::move( poll ) );
            }
        }

        // Counts boxes, not occurrences: a box that holds the text twice still adds one. The text
        // may be any part of the box, so a title or other words around it do no harm.
        size_t boxesSaying( const std::vector<std::string> & boxes, const std::string & text )
        {
            size_t count = 0;
            for ( const std::string & box : boxes ) {
                count += box.find( text ) != std::string::npos ? 1 : 0;
            }
            return count;
        }

        // Rewrites the whole army, whatever it held before. A slot beyond the end of the list, or
        // one listed with a count of zero, is emptied, so { UNKNOWN, 0 } serves as a gap between
        // stacks. Entries beyond the army's size are ignored.
        void setArmy( Heroes & hero, const Stacks & stacks )
        {
            Army & army = hero.GetArmy();
            for ( size_t slot = 0; slot < army.Size(); ++slot ) {
                Troop * troop = army.GetTroop( slot );
                if ( slot < stacks.size() && stacks[slot].second > 0 ) {
                    troop->Set( Monster( stacks[slot].first ), stacks[slot].second );
                }
                else {
                    troop->Reset();
                }
            }
        }

        // Reads an army back in the form setArmy() takes, so that the expected lists compare
        // directly. Gaps before a stack are kept as { UNKNOWN, 0 }, which makes the comparison
        // check the slot of each stack and not just its size.
        Stacks armyOf( const Heroes & hero )
        {
            const Army & army = hero.GetArmy();
            Stacks stacks;
            for ( size_t slot = 0; slot < army.Size(); ++slot ) {
                const Troop * troop = army.GetTroop( slot );
                stacks.emplace_back( troop->isValid() ? troop->GetID() : Monster::UNKNOWN, troop->isValid() ? troop->GetCount() : 0 );
            }
            // Empty slots at the end are left out, as the cases write them.
            while ( !stacks.empty() && stacks.back().second == 0 ) {
                stacks.pop_back();
            }
            return stacks;
        }

        // Slot by slot; an id of 103 (or a shorter list) leaves the slot empty.
        void setBag( Heroes & hero, const std::vector<int> & ids )
        {
            // The reference is needed: the loop writes into the hero's own bag. Slots past the end
            // of the list are overwritten too, so nothing from an earlier case remains.
            BagArtifacts & bag = hero.GetBagArtifacts();
            for ( size_t slot = 0; slot < bag.size(); ++slot ) {
                bag[slot] = slot < ids.size() ? Artifact( ids[slot] ) : Artifact();
            }
        }

        // The counterpart of setBag(): empty slots at the end are cut off, empty slots between
        // artifacts stay as Artifact::UNKNOWN. A bag with nothing in it therefore reads as an
        // empty list.
        std::vector<int> bagOf( const Heroes & hero )
        {
            std::vector<int> ids;
            for ( const Artifact & artifact : hero.GetBagArtifacts() ) {
                ids.push_back( artifact.GetID() );
            }
            while ( !ids.empty() && ids.back() == Artifact::UNKNOWN ) {
                ids.pop_back();
            }
            return ids;
        }

        // The whole synthetic data set but its palette, which the sheet data set brings.
        std::vector<kit::AggEntry> meetingEntries()
        {
            std::vector<kit::AggEntry> entries = kit::datasetBaseEntries();
            // std::remove_if only moves the kept entries forward; the erase is what shortens the
            // list. Without this step the palette would be in the data set twice.
            entries.erase(
                std::remove_if( entries.begin(), entries.end(), []( const kit::AggEntry & entry ) { return entry.name == "KB.PAL"; } ),
                entries.end() );
            return entries;
        }

        class MeetingScreenTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                // A fatal failure in SetUp() keeps the test body from running, so no test goes on
                // without a working video session.
                ASSERT_TRUE( _session.isReady() );
                // At 640 by 480 the window fills the display, and layout() puts its corner at (0,
                // 0). The test of the centring changes the size itself and calls layout()
                // afterwards.
                norvane::Display::instance().resize( 640, 480 );
                Settings::Get().SetEvilInterface( false );
                Game::HotKeysDefaults();
                // Colour cycling stops for the length of a test because several tests compare
                // pixels. TearDown() resumes it.
                LocalEvent::Get().PauseCycling();
                // In this mode the message boxes are echoed as text, which meet() captures from
                // stderr. Without it the lists of boxes would have nothing to read.
                Logging::setTextSupportMode( true );

                kit::setBlueHumanAgainstRedComputer( false );
                kit::WorldBuilder( mapSide, mapSide ).build();
                world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
                world.GetKingdom( Color::RED ).SetColor( Color::RED );

                // The heroes exist only once the world is built, so they are fetched after the
                // builder has run.
                _left = addHero( leftTile, 1 );
                _right = addHero( rightTile, 2 );
                // The test bodies dereference both pointers without a check and rely on these two
                // assertions.
                ASSERT_NE( _left, nullptr );
                ASSERT_NE( _right, nullptr );
                // Known holdings for the tests that don't set their own, such as those of the
                // closing and of the window's place. Both bags start empty.
                setArmy( *_left, { { Monster::PEASANT, 10 } } );
                setArmy( *_right, { { Monster::ARCHER, 4 } } );
                setBag( *_left, {} );
                setBag( *_right, {} );

                // Stands in for the hero screen: it notes who was opened and whether dismissal was
                // disabled, lets a test change the hero as a player could, and returns at once as
                // if the screen had been left with Cancel. It captures the fixture, so TearDown()
                // has to take it out again.
                Heroes::SetOpenDialogAnswerer( [this]( Heroes & hero, bool, bool, bool disableDismiss, bool ) {
                    _heroScreens.push_back( hero.GetName() + ( disableDismiss ? " without dismissal" : " with dismissal" ) );
                    if ( _heroScreenChange ) {
                        _heroScreenChange( hero );
                    }
                    return static_cast<int>( Dialog::CANCEL );
                } );
                // The requests recorded during the setup are dropped, so a test finds just those
                // of its own meeting.
                basic().clearRequests();
            }

            void TearDown() override
            {
                // The answerer holds a pointer to this fixture and must be gone before the fixture
                // is destroyed.
                Heroes::SetOpenDialogAnswerer( nullptr );
                basic().Redraw();
                // Comes after the redraw, so that what the redraw records isn't left for the next
                // test.
                basic().clearRequests();
                world.Reset();
                Settings::Get().GetPlayers().setCurrentColor( -1 );
                Logging::setTextSupportMode( false );
                LocalEvent::Get().ResumeCycling();
                kit::emptySpriteStore();
            }

            static Interface::Basic & basic() { return Interface::Basic::Get(); }

            // Places a hero of the world on a tile and gives it to Blue. The link is kept in three
            // places which have to agree: the hero's own centre, the tile's hero and the kingdom's
            // list. An id the world doesn't know gives a null pointer and changes nothing.
            static Heroes * addHero( const int32_t index, const int id )
            {
                Heroes * hero = world.GetHeroes( id );
                if ( hero == nullptr ) {
                    return nullptr;
                }
                hero->SetCenter( Maps::GetPoint( index ) );
                world.GetTiles( index ).SetHeroes( hero );
                hero->SetColor( Color::BLUE );
                world.GetKingdom( Color::BLUE ).AddHeroes( hero );
                return hero;
            }

            // The window is centred on the display.
            static Layout layout()
            {
                // The display's size is read on each call, so a layout taken before a resize is
                // out of date after it. For 800 by 600 the corner is ((800 - 640) / 2, (600 - 480)
                // / 2) = (80, 60).
                const norvane::Display & display = norvane::Display::instance();
                return { { ( display.width() - 640 ) / 2, ( display.height() - 480 ) / 2 } };
            }

            // Runs the meeting of the left and the right hero with the polls, then an Escape that closes it; returns
            // what the boxes said, box by box. A script that the screen did not use up to its Escape fails the test.
            std::vector<std::string> meet( Polls polls )
            {
                // The script is taken by value, so the added Escape doesn't reach the caller's
                // copy. Callers must not add a closing key themselves: the screen would close on
                // it and leave this one unused.
                polls.push_back( kit::keyStroke( SDLK_ESCAPE ) );
                // The scripted events have to be in place before the dialog starts, since
                // MeetingDialog() runs its own input loop and returns only when the screen has
                // closed.
                kit::DialogEvents events( polls );
                testing::internal::CaptureStderr();
                _left->MeetingDialog( *_right );
                const std::vector<std::string> boxes = kit::boxesSaid( testing::internal::GetCapturedStderr() );
                // The two checks work together: no overrun means the screen asked for no more
                // polls than the script has, and an equal count means it didn't close early. A box
                // nobody expected, or one that failed to appear, shifts the polls and tends to
                // show up here.
                EXPECT_EQ( events.overrun(), 0u );
                EXPECT_EQ( events.polls(), polls.size() );
                return boxes;
            }

            // Members are built in this order and destroyed in reverse, so the video session
            // exists before the sheets and outlives them. Both are ready before SetUp() runs.
            kit::VideoSession _session;
            kit::SheetDataSet _sheets{ meetingEntries() };
            // Not owned: both point to heroes of the global world. The test of the damaged maps
            // points them at other heroes, because meet() works on these two.
            Heroes * _left{ nullptr };
            Heroes * _right{ nullptr };
            std::vector<std::string> _heroScreens;
            // Optional: when it is empty, the answerer leaves the hero as it is.
            std::function<void( Heroes & )> _heroScreenChange;
        };
    } // namespace

    TEST_F( MeetingScreenTest, TheArrowsMoveAllTroopsButTheLastCreature )
    {
        struct Case
        {
            const char * name;
            Stacks left;
            Stacks right;
            Arrow arrow;
            Stacks expectedLeft;
            Stacks expectedRight;
        };
        const int peasant = Monster::PEASANT;
        const int archer = Monster::ARCHER;
        const int pikeman = Monster::PIKEMAN;
        const int swordsman = Monster::SWORDSMAN;
        const int cavalry = Monster::CAVALRY;
        const int paladin = Monster::PALADIN;
        // Five stacks, none of them peasants, so that the arriving peasants find neither a free
        // slot nor a stack to join.
        const Stacks fullOfOthers{ { archer, 1 }, { pikeman, 1 }, { swordsman, 1 }, { cavalry, 1 }, { paladin, 1 } };
        // The rule traced by the cases: a hero must keep at least one creature. With peasants 10
        // and archers 3 against a lone pikeman stack, the ten peasants cross whole, then the
        // archers are the last stack and send 3 - 1 = 2. Where the peasants find no place and
        // stay, the archers may cross whole and join the one already there, 1 + 3 = 4.
        const Case cases[] = {
            { "one stack into a free slot keeps one",
              { { peasant, 10 } },
              { { archer, 4 } },
              Arrow::TroopsToRight,
              { { peasant, 1 } },
              { { archer, 4 }, { peasant, 9 } } },
            { "one stack joins the same monster",
              { { peasant, 10 } },
              { { peasant, 5 } },
              Arrow::TroopsToRight,
              { { peasant, 1 } },
              { { peasant, 14 } } },
            { "a single creature stays",
              { { peasant, 1 } },
              { { archer, 4 } },
              Arrow::TroopsToRight,
              { { peasant, 1 } },
              { { archer, 4 } } },
            { "a full army of other monsters takes nothing",
              { { peasant, 10 } },
              fullOfOthers,
              Arrow::TroopsToRight,
              { { peasant, 10 } },
              fullOfOthers },
            { "whole stacks go first, the last one keeps one creature",
              { { peasant, 10 }, { Monster::UNKNOWN, 0 }, { archer, 3 } },
              { { pikeman, 2 } },
              Arrow::TroopsToRight,
              { { Monster::UNKNOWN, 0 }, { Monster::UNKNOWN, 0 }, { archer, 1 } },
              { { pikeman, 2 }, { peasant, 10 }, { archer, 2 } } },
            { "a stack without a place stays while another moves",
              { { peasant, 10 }, { archer, 3 } },
              { { pikeman, 1 }, { swordsman, 1 }, { cavalry, 1 }, { paladin, 1 }, { archer, 1 } },
              Arrow::TroopsToRight,
              { { peasant, 10 } },
              { { pikeman, 1 }, { swordsman, 1 }, { cavalry, 1 }, { paladin, 1 }, { archer, 4 } } },
            { "the other arrow moves the right army",
              { { peasant, 10 } },
              { { archer, 4 } },
              Arrow::TroopsToLeft,
              { { peasant, 10 }, { archer, 3 } },
              { { archer, 1 } } },
        };
        for ( const Case & test : cases ) {
            // Both armies are set anew for each case, because the cases share the two heroes and
            // each meeting may change them.
            setArmy( *_left, test.left );
            setArmy( *_right, test.right );
            Polls polls;
            addClick( polls, layout().arrow( test.arrow ) );
            const std::vector<std::string> boxes = meet( polls );

            EXPECT_EQ( armyOf( *_left ), test.expectedLeft ) << test.name;
            EXPECT_EQ( armyOf( *_right ), test.expectedRight ) << test.name;
            // Even the moves that are refused, such as that of a single creature, pass without a
            // message box.
            EXPECT_TRUE( boxes.empty() ) << test.name;
        }
    }

    // The counts are compared by their number of ink pixels and not read as text. If an old count
    // were not wiped before the new one is drawn, the leftover pixels would raise the sum.
    TEST_F( MeetingScreenTest, ATroopExchangeRewritesTheCountsUnderBothBars )
    {
        // The ink of the kit's font in an area, and that of a count written alone.
        const auto inkIn = []( const norvane::Image & image, const norvane::Rect & area ) {
            uint32_t ink = 0;
            for ( int32_t y = area.y; y < area.y + area.height; ++y ) {
                for ( int32_t x = area.x; x < area.x + area.width; ++x ) {
                    ink += image.image()[y * image.width() + x] == kit::fontInkColour ? 1 : 0;
                }
            }
            return ink;
        };
        // Draws a count alone on an image filled with 0 and returns its ink. This is the reference
        // for the counts on the screen, drawn by the same Text class in the small font, so the
        // expected numbers follow the kit's font and aren't written down here.
        const auto inkOf = [&inkIn]( const char * count ) {
            norvane::Image alone( 64, 32 );
            alone.fill( 0 );
            Text( count, LegacyFont::SMALL ).Blit( 8, 8, alone );
            return inkIn( alone, { 0, 0, 64, 32 } );
        };
        struct Case
        {
            const char * name;
            bool byTheBars;
        };
        const Case cases[] = { { "the arrow", false }, { "the bars", true } };
        for ( const Case & test : cases ) {
            setArmy( *_left, { { Monster::PEASANT, 10 } } );
            setArmy( *_right, { { Monster::ARCHER, 4 } } );
            Polls polls;
            if ( test.byTheBars ) {
                // The first click selects the ten peasants, the second names the empty slot beside
                // the archers. The result is the one the arrow gives, 1 left and 9 moved, so both
                // ways share the expectations below.
                addClick( polls, layout().armyCell( false, 0 ) );
                addClick( polls, layout().armyCell( true, 1 ) );
            }
            else {
                addClick( polls, layout().arrow( Arrow::TroopsToRight ) );
            }
            // The script is run here and not through meet(), which doesn't hand out the frames.
            polls.push_back( kit::keyStroke( SDLK_ESCAPE ) );
            kit::DialogEvents events( polls );
            _left->MeetingDialog( *_right );
            // One frame belongs to each poll: the first shows the screen before the click, the
            // last shows it at the Escape, after the trade. The assertion also makes front() and
            // back() valid below.
            ASSERT_EQ( events.frames().size(), polls.size() ) << test.name;

            const norvane::Point origin = layout().origin;
            // Strips below the two army bars, across the full width of a bar. They begin at the
            // same x as the first cells in Layout::armyCell().
            const norvane::Rect leftBand( origin.x + 36, origin.y + 310, 223, 20 );
            const norvane::Rect rightBand( origin.x + 381, origin.y + 310, 223, 20 );
            const norvane::Image & opened = events.frames().front();
            const norvane::Image & traded = events.frames().back();
            // Guards the comparisons: if the digits left no ink at all, they would compare 0 with
            // 0 and pass without showing anything.
            ASSERT_GT( inkOf( "1" ), 0u );
            EXPECT_EQ( inkIn( opened, leftBand ), inkOf( "10" ) ) << test.name;
            EXPECT_EQ( inkIn( opened, rightBand ), inkOf( "4" ) ) << test.name;
            // "10" became "1" with no trace of the "0" left; the nine newcomers are counted beside the four archers.
            EXPECT_EQ( inkIn( traded, leftBand ), inkOf( "1" ) ) << test.name;
            EXPECT_EQ( inkIn( traded, rightBand ), inkOf( "4" ) + inkOf( "9" ) ) << test.name;
        }
    }

    TEST_F( MeetingScreenTest, TheArrowsMoveAllArtifactsButTheBookAndAssembleNoSet )
    {
        struct Case
        {
            const char * name;
            std::vector<int> left;
            std::vector<int> right;
            Arrow arrow;
            std::vector<int> expectedLeft;
            std::vector<int> expectedRight;
        };
        const int none = Artifact::UNKNOWN;
        const int book = Artifact::MAGIC_BOOK;
        const int helmet = Artifact::HELMET_OF_ANDURAN;
        const int sword = Artifact::SWORD_OF_ANDURAN;
        const int breastplate = Artifact::BREASTPLATE_OF_ANDURAN;
        // Eleven artifacts with three gaps among them.
        std::vector<int> threeFree;
        for ( int id = 1; id <= 14; ++id ) {
            threeFree.push_back( id == 3 || id == 8 || id == 14 ? none : 40 + id );
        }
        std::vector<int> threeFreeFilled = threeFree;
        // The indices are those of the three gaps: the first three artifacts that may move fill
        // them from the front, and the gap in the last slot is used too.
        threeFreeFilled[2] = 11;
        threeFreeFilled[7] = 12;
        threeFreeFilled[13] = 13;
        // Fourteen different ids, 20 to 33, so that any swap or overwriting in the full bag would
        // show.
        std::vector<int> full( 14, 0 );
        for ( size_t slot = 0; slot < full.size(); ++slot ) {
            full[slot] = 20 + static_cast<int>( slot );
        }
        // In the second case the giver's tradable artifacts are 11, 12, 13 and 14. The three gaps
        // take 11, 12 and 13, while 14 keeps its slot 5 and the book its slot 0. In the last case
        // the three parts lie in one bag and must still be three artifacts, unlike in the trade
        // through the bars, where the set is assembled.
        const Case cases[] = {
            { "everything but the book, in slot order", { book, 11, none, 12 }, { 13 }, Arrow::ArtifactsToRight, { book }, { 13, 11, 12 } },
            { "three free slots take the first three",
              { book, 11, 12, none, 13, 14 },
              threeFree,
              Arrow::ArtifactsToRight,
              { book, none, none, none, none, 14 },
              threeFreeFilled },
            { "a full bag takes nothing", { book, 11 }, full, Arrow::ArtifactsToRight, { book, 11 }, full },
            { "the book stays on the right too", { 11 }, { book, 12 }, Arrow::ArtifactsToLeft, { 11, 12 }, { book } },
            { "parts of a set brought together stay parts",
              { helmet, sword },
              { breastplate },
              Arrow::ArtifactsToRight,
              {},
              { breastplate, helmet, sword } },
        };
        for ( const Case & test : cases ) {
            setBag( *_left, test.left );
            setBag( *_right, test.right );
            Polls polls;
            addClick( polls, layout().arrow( test.arrow ) );
            const std::vector<std::string> boxes = meet( polls );

            EXPECT_EQ( bagOf( *_left ), test.expectedLeft ) << test.name;
            EXPECT_EQ( bagOf( *_right ), test.expectedRight ) << test.name;
            // Neither the book that stays behind nor a completed set may raise a message here;
            // through the bars both do.
            EXPECT_TRUE( boxes.empty() ) << test.name;
        }
    }

    TEST_F( MeetingScreenTest, TradesThroughTheBars )
    {
        struct Case
        {
            const char * name;
            Stacks left;
            Stacks right;
            std::vector<int> leftBag;
            std::vector<int> rightBag;
            // Clicks in order: a cell of an army bar (army) or of an artifact bar; right side or left.
            std::vector<std::pair<bool, std::pair<bool, int32_t>>> clicks;
            // The boxes the trade shows, each answered by the poll after it.
            std::vector<const char *> boxes;
            Stacks expectedLeft;
            Stacks expectedRight;
            std::vector<int> expectedLeftBag;
            std::vector<int> expectedRightBag;
        };
        // Short names for the table below.
        const int peasant = Monster::PEASANT;
        const int archer = Monster::ARCHER;
        const int none = Artifact::UNKNOWN;
        const int book = Artifact::MAGIC_BOOK;
        const int helmet = Artifact::HELMET_OF_ANDURAN;
        const int sword = Artifact::SWORD_OF_ANDURAN;
        const int breastplate = Artifact::BREASTPLATE_OF_ANDURAN;
        const int garb = Artifact::BATTLE_GARB_OF_ANDURAN;
        // Names for the first member of a click, so that the table reads as { army, { right side,
        // slot } } or { bag, { right side, slot } }.
        const bool army = true;
        const bool bag = false;
        // The clicks come in pairs, the first selecting and the second naming the target cell. In
        // the first case 9 of 10 peasants land in slot 2 and leave slot 1 as a gap. In the last
        // one the breastplate is dropped into cell 5 beside helmet and sword, and the whole set
        // becomes one garb in slot 0.
        const Case cases[] = {
            { "the last stack leaves one creature behind",
              { { peasant, 10 } },
              { { archer, 4 } },
              {},
              {},
              { { army, { false, 0 } }, { army, { true, 2 } } },
              {},
              { { peasant, 1 } },
              { { archer, 4 }, { Monster::UNKNOWN, 0 }, { peasant, 9 } },
              {},
              {} },
            { "a last single creature stays",
              { { peasant, 1 } },
              { { archer, 4 } },
              {},
              {},
              { { army, { false, 0 } }, { army, { true, 1 } } },
              {},
              { { peasant, 1 } },
              { { archer, 4 } },
              {},
              {} },
            { "a stack crosses whole when another stays",
              { { peasant, 10 }, { archer, 2 } },
              { { archer, 4 } },
              {},
              {},
              { { army, { false, 1 } }, { army, { true, 3 } } },
              {},
              { { peasant, 10 } },
              { { archer, 4 }, { Monster::UNKNOWN, 0 }, { Monster::UNKNOWN, 0 }, { archer, 2 } },
              {},
              {} },
            { "an artifact into an empty cell",
              {},
              {},
              { book, 11 },
              { 12 },
              { { bag, { false, 1 } }, { bag, { true, 3 } } },
              {},
              {},
              {},
              { book },
              { 12, none, none, 11 } },
            { "the book is never traded",
              {},
              {},
              { book, 11 },
              { 12 },
              { { bag, { true, 0 } }, { bag, { false, 0 } } },
              { bookMessage },
              {},
              {},
              { book, 11 },
              { 12 } },
            { "a completed set is assembled with one message",
              {},
              {},
              { helmet, sword },
              { breastplate },
              { { bag, { true, 0 } }, { bag, { false, 5 } } },
              { setMessage },
              {},
              {},
              { garb },
              {} },
        };
        for ( const Case & test : cases ) {
            // An empty left army in a case means that armies aren't its subject. They then keep
            // what the previous case left, and the check below expects them unchanged.
            if ( !test.left.empty() ) {
                setArmy( *_left, test.left );
                setArmy( *_right, test.right );
            }
            setBag( *_left, test.leftBag );
            setBag( *_right, test.rightBag );
            // Taken before the meeting, as the expectation for the cases that trade artifacts
            // only.
            const Stacks leftBefore = armyOf( *_left );
            const Stacks rightBefore = armyOf( *_right );

            Polls polls;
            for ( const auto & click : test.clicks ) {
                const bool right = click.second.first;
                const int32_t slot = click.second.second;
                addClick( polls, click.first ? layout().armyCell( right, slot ) : layout().artifactCell( right, slot ) );
            }
            // One Return for each expected box, placed after the clicks. If a box failed to
            // appear, its Return would close the meeting instead, and meet() would report the
            // unused Escape.
            for ( size_t box = 0; box < test.boxes.size(); ++box ) {
                polls.push_back( kit::keyStroke( SDLK_RETURN ) );
            }
            const std::vector<std::string> boxes = meet( polls );

            EXPECT_EQ( armyOf( *_left ), test.left.empty() ? leftBefore : test.expectedLeft ) << test.name;
            EXPECT_EQ( armyOf( *_right ), test.left.empty() ? rightBefore : test.expectedRight ) << test.name;
            EXPECT_EQ( bagOf( *_left ), test.expectedLeftBag ) << test.name;
            EXPECT_EQ( bagOf( *_right ), test.expectedRightBag ) << test.name;
            // Fatal, because the loop below uses one index for both lists.
            ASSERT_EQ( boxes.size(), test.boxes.size() ) << test.name;
            for ( size_t box = 0; box < boxes.size(); ++box ) {
                // Each box is checked alone against the text at its place, so the order of the
                // messages counts as well.
                EXPECT_EQ( boxesSaying( { boxes[box] }, test.boxes[box] ), 1u ) << test.name << ": " << boxes[box];
            }
        }
    }

    TEST_F( MeetingScreenTest, APortraitOpensTheHeroScreenWithoutDismissalAndItsChangesShow )
    {
        for ( const bool right : { false, true } ) {
            // The loop runs once for each side, and the checks below must find the opening of this
            // side alone.
            _heroScreens.clear();
            basic().clearRequests();
            setArmy( *_left, { { Monster::PEASANT, 10 } } );
            setArmy( *_right, { { Monster::ARCHER, 4 } } );
            // The hero screen rearranges the army; the meeting's bars then show the troop where it went.
            _heroScreenChange = []( Heroes & hero ) { Army::SwapTroops( *hero.GetArmy().GetTroop( 0 ), *hero.GetArmy().GetTroop( 4 ) ); };

            Polls polls;
            addClick( polls, layout().portrait( right ) );
            // A click into the fifth cell of the hero's bar selects the moved troop; a click on the other bar's first
            // empty cell then moves all but one creature there.
            addClick( polls, layout().armyCell( right, 4 ) );
            addClick( polls, layout().armyCell( !right, 1 ) );
            // The returned boxes aren't needed, but meet() still checks that the script was used
            // up.
            meet( polls );

            Heroes & opened = right ? *_right : *_left;
            // Comparing the whole list shows that the hero screen opened exactly once, for the
            // hero whose portrait was clicked and with dismissal disabled.
            EXPECT_EQ( _heroScreens, std::vector<std::string>{ opened.GetName() + " without dismissal" } ) << right;
            const std::vector<std::string> & requests = basic().requests();
            // The request ends with the three flags of the call. The third is 1, in agreement with
            // the disabled dismissal the answerer noted.
            const std::string opener = "Game::OpenHeroesDialog " + opened.GetName() + " 0 0 1";
            EXPECT_NE( std::find( requests.begin(), requests.end(), opener ), requests.end() ) << right;
            // The troop was moved from slot 0 to slot 4 and then traded from there, so a single
            // creature is left in the last slot: 10 - 9 = 1 peasant, or 4 - 3 = 1 archer. Bars
            // that still showed the old army would have selected an empty cell, and the trade
            // would not have happened.
            const Stacks moved = right ? Stacks{ { Monster::UNKNOWN, 0 },
                                                 { Monster::UNKNOWN, 0 },
                                                 { Monster::UNKNOWN, 0 },
                                                 { Monster::UNKNOWN, 0 },
                                                 { Monster::ARCHER, 1 } }
                                       : Stacks{ { Monster::UNKNOWN, 0 },
                                                 { Monster::UNKNOWN, 0 },
                                                 { Monster::UNKNOWN, 0 },
                                                 { Monster::UNKNOWN, 0 },
                                                 { Monster::PEASANT, 1 } };
            EXPECT_EQ( armyOf( opened ), moved ) << right;
        }
        _heroScreenChange = nullptr;
    }

    TEST_F( MeetingScreenTest, TheScreenClosesByItsButtonItsHotkeysAndTheEndOfTheProgramAndPutsTheDisplayBack )
    {
        struct Case
        {
            const char * name;
            Polls polls;
        };
        // Built beforehand because a click is several polls, while the other cases need one poll
        // each.
        Polls exitClick;
        addClick( exitClick, layout().exitButton() );
        // Each script brings its own ending, which is why the loop doesn't use meet(): the Escape
        // added there would be left over.
        const Case cases[] = {
            { "exit button", exitClick },
            { "default exit", { kit::keyStroke( SDLK_ESCAPE ) } },
            { "default ready", { kit::keyStroke( SDLK_RETURN ) } },
            { "the end of the program", { { kit::quitEvent() } } },
        };
        norvane::Display & display = norvane::Display::instance();
        for ( const Case & test : cases ) {
            // The display is cleared first, so a frame of a known sheet found after the meeting
            // can only have been left by it.
            display.fill( 0 );
            kit::DialogEvents events( test.polls );
            _left->MeetingDialog( *_right );

            EXPECT_EQ( events.overrun(), 0u ) << test.name;
            // The screen has to close on the last poll of the script, neither earlier nor later.
            EXPECT_EQ( events.polls(), test.polls.size() ) << test.name;
            const kit::DecodedPicture picture( display );
            EXPECT_TRUE( picture.frames().empty() ) << test.name;
            // The meeting is the newest request on the list. The requests of the earlier cases are
            // still there, so only the last one is compared.
            EXPECT_EQ( basic().requests().back(), "Heroes::MeetingDialog " + _left->GetName() + " " + _right->GetName() ) << test.name;
        }
    }

    TEST_F( MeetingScreenTest, TheWindowIsCentredWithItsStonesButtonAndPortraits )
    {
        norvane::Display & display = norvane::Display::instance();
        // The size has to change before layout() is called. A larger display is needed here, since
        // at 640 by 480 a window that isn't centred at all would have the same corner.
        display.resize( 800, 600 );
        const Layout place = layout();
        ASSERT_EQ( place.origin, norvane::Point( 80, 60 ) );

        // The picture is taken while the screen waits for its second poll.
        kit::DialogEvents events( { {}, kit::keyStroke( SDLK_ESCAPE ) } );
        _left->MeetingDialog( *_right );
        ASSERT_GE( events.frames().size(), 2u );
        const kit::DecodedPicture picture( events.frames()[1] );

        const int32_t x = place.origin.x;
        const int32_t y = place.origin.y;
        // The stone behind each pair of arrows is copied from its own place in the stone's picture; the arrows and their
        // shadows cover most of it, so its left edge is read pixel by pixel.
        for ( const int32_t top : { 270, 363 } ) {
            for ( const int32_t row : { 1, 20, 40 } ) {
                // The same coordinates are used on both sides: the pixel at (292, top + row) of
                // the window has to equal that pixel of the stone sheet. The factor 800 is the
                // width of the frame, and the window's corner is added only on the side of the
                // screen.
                EXPECT_EQ( events.frames()[1].image()[( y + top + row ) * 800 + x + 292],
                           kit::mapSheetColour( ICN::STONEBAK, 0, 292, top + row ) )
                    << top << " " << row;
                // One pixel further left the plain window begins, which fixes the left edge of the
                // stone at 292.
                EXPECT_EQ( events.frames()[1].image()[( y + top + row ) * 800 + x + 291], windowColour ) << top << " " << row;
            }
        }
        EXPECT_EQ( picture.bounds( ICN::SWAPBTN, 0 ), norvane::Rect( x + 280, y + 428, kit::meetingExitWidth, kit::meetingExitHeight ) );
        // Portraits are found through their sheet number, so a left and a right portrait drawn in
        // each other's place would fail. Only the corner is compared, not the size.
        for ( const Heroes * hero : { _left, _right } ) {
            const int sheet = ICN::PORTxxxx( hero->GetPortraitId() );
            const int32_t left = hero == _left ? x + 93 : x + 445;
            const norvane::Rect bounds = picture.bounds( sheet, 0 );
            EXPECT_EQ( bounds.x, left ) << hero->GetName();
            EXPECT_EQ( bounds.y, y + 72 ) << hero->GetName();
        }
        display.resize( 640, 480 );
    }

    // Loads each damaged map of the kit, lets the heroes that are found on it meet in pairs and
    // checks that the trades neither create nor lose anything. A map the loader refuses is passed
    // over.
    TEST_F( MeetingScreenTest, TheHeroesOfEveryDamagedMapTheLoaderAcceptsMeetAndTradeWithoutLoss )
    {
        Settings & settings = Settings::Get();
        // Kept as a copy, since the settings are global and the loop works with a file info of its
        // own. It is put back after the last map.
        const Maps::FileInfo savedInfo = settings.CurrentFileInfo();
        Maps::FileInfo info;
        info.width = 36;
        info.height = 36;
        settings.SetCurrentFileInfo( info );

        // Every creature and every artifact of the two heroes, counted by kind.
        const auto holdings = []( const Heroes & first, const Heroes & second ) {
            std::map<int, uint64_t> counts;
            for ( const Heroes * hero : { &first, &second } ) {
                const Army & army = hero->GetArmy();
                for ( size_t slot = 0; slot < army.Size(); ++slot ) {
                    const Troop * troop = army.GetTroop( slot );
                    if ( troop->isValid() ) {
                        counts[troop->GetID()] += troop->GetCount();
                    }
                }
                for ( const Artifact & artifact : hero->GetBagArtifacts() ) {
                    if ( artifact.isValid() ) {
                        // The offset keeps artifacts apart from creatures in the one map: artifact
                        // 11 is counted under 1011 and not together with monster 11.
                        ++counts[1000 + artifact.GetID()];
                    }
                }
            }
            return counts;
        };

        size_t loaded = 0;
        size_t meetings = 0;
        for ( const kit::Mp2DamagedMap & damaged : kit::mp2DamagedMaps() ) {
            SCOPED_TRACE( damaged.what );
            // The same seed before each map makes a load independent of how many random numbers
            // the earlier maps used.
            Rand::CurrentThreadRandomDevice().seed( 16 );
            kit::setBlueHumanRedComputerPlayers();
            if ( !world.LoadMapMP2( damaged.bytes.data(), damaged.bytes.size() ) ) {
                continue;
            }
            ++loaded;

            std::vector<Heroes *> onMap;
            for ( int id = 0; id < Heroes::DEBUG_HERO; ++id ) {
                Heroes * hero = world.GetHeroes( id );
                if ( hero != nullptr && !hero->isFreeman() ) {
                    onMap.push_back( hero );
                }
            }
            // Neighbours in the list form the pairs, so with five heroes 0 meets 1, 2 meets 3 and
            // the last meets nobody. Writing i + 1 < size instead of i < size - 1 avoids the wrap
            // of the unsigned size on an empty list.
            for ( size_t i = 0; i + 1 < onMap.size(); i += 2 ) {
                // The colours aren't compared, so the two may belong to different kingdoms; the
                // dialog is called directly and not through a walk on the map.
                _left = onMap[i];
                _right = onMap[i + 1];
                const std::map<int, uint64_t> before = holdings( *_left, *_right );
                Polls polls;
                // All four arrows are clicked within one meeting, so the holdings go over and come
                // back as far as there is room.
                for ( const Arrow arrow : { Arrow::TroopsToRight, Arrow::TroopsToLeft, Arrow::ArtifactsToRight, Arrow::ArtifactsToLeft } ) {
                    addClick( polls, layout().arrow( arrow ) );
                }
                EXPECT_TRUE( meet( polls ).empty() );
                // Who holds what may have changed; the totals by kind may not.
                EXPECT_EQ( holdings( *_left, *_right ), before ) << _left->GetName() << " meets " << _right->GetName();
                EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
                ++meetings;
            }
            // The world is emptied before the next load. The fixture's two pointers are set again
            // before each use in the loop.
            world.Reset();
        }
        settings.SetCurrentFileInfo( savedInfo );
        // Without these two checks the test would also pass if the loader refused each map, or if
        // no map had two heroes to meet.
        EXPECT_GT( loaded, 0u );
        EXPECT_GT( meetings, 0u );
    }

    // Saves pictures for the eye. It checks that the frames exist and that the files could be
    // written, but not what they show.
    TEST_F( MeetingScreenTest, Gallery )
    {
        std::filesystem::create_directories( NORVANE_GALLERY_DIR );
        // Has to live until both pictures are saved, so it stays a local of the whole test.
        const kit::GamePaletteGuard palette;
        // A mixture that shows the bars at work: stacks of one and two digits, gaps between them,
        // and bags with and without the book.
        setArmy( *_left, { { Monster::PEASANT, 10 }, { Monster::ARCHER, 3 }, { Monster::UNKNOWN, 0 }, { Monster::PALADIN, 2 } } );
        setArmy( *_right, { { Monster::GOBLIN, 25 }, { Monster::UNKNOWN, 0 }, { Monster::BLACK_DRAGON, 1 } } );
        setBag( *_left, { Artifact::MAGIC_BOOK, Artifact::HELMET_OF_ANDURAN, Artifact::UNKNOWN, Artifact::SPIKED_HELM } );
        setBag( *_right, { Artifact::SWORD_OF_ANDURAN, Artifact::ENDLESS_SACK_OF_GOLD } );

        // One picture as the screen opens, one with a troop selected.
        Polls polls{ {} };
        addClick( polls, layout().armyCell( false, 1 ) );
        // An empty poll after the click gives the screen a turn without input before the Escape
        // closes it.
        polls.push_back( {} );
        polls.push_back( kit::keyStroke( SDLK_ESCAPE ) );
        kit::DialogEvents events( polls );
        _left->MeetingDialog( *_right );
        // The highest index read below is 3, hence four frames.
        ASSERT_GE( events.frames().size(), 4u );
        EXPECT_TRUE( norvane::Save( events.frames()[1], std::string( NORVANE_GALLERY_DIR ) + "/meeting.png" ) );
        EXPECT_TRUE( norvane::Save( events.frames()[3], std::string( NORVANE_GALLERY_DIR ) + "/meeting_selected.png" ) );
    }
} // namespace meeting_screen_test

namespace meeting_screen_test {
    namespace {
        constexpr int32_t walkMapSide = 16;
        // Row 8, column 6: 8 * 16 + 6 = 134. The other hero stands at 135, directly to the right,
        // so one step to the right leads onto it.
        constexpr int32_t walkerTile = 8 * walkMapSide + 6;
        constexpr int32_t standingTile = walkerTile + 1;
        // A pass that outlasts this many polls has lost its way.
        constexpr int walkPatience = 500;

        // The adventure screen of a small explored map with Blue on its turn, played by the kit's adventure script.
        // Every animation step is due at once.
        class MeetingFromTheMap : public ::testing::Test
        {
        protected:
            MeetingFromTheMap()
            {
                // EXPECT and not ASSERT, because the fatal assertions of the test library return
                // from the function and can't be used in a constructor.
                EXPECT_TRUE( _video.isReady() );
                EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                // A clock that moves on by 1000 with each reading, so two readings are never
                // equal. The first one gives 2000, as the step is added before the value is
                // returned.
                kit::startHumanTurn( [this]() {
                    _now += 1000;
                    return _now;
                } );
                kit::buildExploredWorld( walkMapSide );
                kit::layOutAdventureScreen();
                basic().clearRequests();
            }

            ~MeetingFromTheMap() override
            {
                // The clock passed to startHumanTurn() refers to this fixture's counter, so the
                // turn is ended while the fixture still exists.
                kit::endHumanTurn();
                Game::AnimateDelaysInitialize();
            }

            static Interface::Basic & basic() { return Interface::Basic::Get(); }
            static norvane::Display & display() { return norvane::Display::instance(); }

            // Places one of the kit's heroes and makes it a full member of Blue's kingdom. The
            // cast relies on placeHero() returning a HeroStub, and the result is dereferenced
            // unchecked, so tile and id must be valid.
            static kit::HeroStub & addBlueHero( const int32_t tile, const int id )
            {
                auto & hero = static_cast<kit::HeroStub &>( *kit::placeHero( tile, id ) );
                hero.SetColor( Color::BLUE );
                // The stub has a colour field of its own beside the setter, and both are given the
                // same value.
                hero.color = Color::BLUE;
                hero.ResetMovePoints();
                // The extra points make sure that a walk isn't held up by a lack of movement.
                hero.IncreaseMovePoints( 1000 );
                world.GetKingdom( Color::BLUE ).AddHeroes( &hero );
                return hero;
            }

            // Looks for a request that begins with the prefix; the search is pinned to position 0,
            // so a match further inside doesn't count. "Heroes::MeetingDialog" alone thus finds a
            // meeting of any two heroes, and the names can be added to ask for a certain pair.
            static bool recorded( const std::string & prefix )
            {
                for ( const std::string & request : basic().requests() ) {
                    if ( request.rfind( prefix, 0 ) == 0 ) {
                        return true;
                    }
                }
                return false;
            }

            // The turn passes until the script is played out.
            void playTurn()
            {
                // Each callback gets an empty body, so the turn loop has something to call and no
                // message interrupts the script.
                Interface::TurnMessages quiet;
                quiet.newWeek = []() {};
                quiet.eventDay = []() {};
                quiet.lostTownsWarning = []() {};
                quiet.players = []( int, std::string ) {};
                Interface::HumanTurnLoop turn( basic(), world.GetKingdom( Color::BLUE ), quiet );
                // Ends as soon as the script is finished, or after 500 passes. The bound turns a
                // walk that never reaches the meeting into a failed check instead of an endless
                // test.
                for ( int pass = 0; pass < walkPatience && !_script.finished(); ++pass ) {
                    // A pass that wants to leave the adventure screen breaks off the loop. The
                    // fatal failure returns from this method only; the test that called it goes on
                    // to its own checks.
                    ASSERT_EQ( turn.pass(), norvane::GAME_NONE );
                }
                EXPECT_TRUE( _script.finished() );
            }

            // The constructor's body uses the session, the data folders and the clock, all of
            // which are built before it starts.
            kit::VideoSession _video;
            kit::IsolatedRoots _roots;
            uint64_t _now{ 1000 };
            kit::AdventureScript _script;
        };
    } // namespace

    TEST_F( MeetingFromTheMap, WalkingOntoAHeroOfTheKingdomTradesAndLeavesBothHeroesWhereTheyStood )
    {
        // The place is fixed here: the clicks count on the window having its corner at the corner
        // of the display.
        const Layout place{ { 0, 0 } };
        for ( const bool byKey : { false, true } ) {
            SCOPED_TRACE( byKey ? "by the arrow key" : "by clicks" );
            // The heroes are placed anew for each way of walking, on the same tiles and with the
            // same ids, which is possible because the end of the loop takes them away.
            kit::HeroStub & walker = addBlueHero( walkerTile, 5 );
            kit::HeroStub & standing = addBlueHero( standingTile, 6 );
            setArmy( walker, { { Monster::PEASANT, 10 }, { Monster::ARCHER, 3 } } );
            setArmy( standing, { { Monster::GOBLIN, 7 } } );
            setBag( walker, { Artifact::MAGIC_BOOK, Artifact::SPIKED_HELM } );
            setBag( standing, {} );
            // The step acts on the hero in focus, so the walker has to be chosen before the script
            // begins.
            Players::Get( Color::BLUE )->GetFocus().Set( static_cast<Heroes *>( &walker ) );
            basic().Redraw();
            // Needed in the second round above all: the meeting recorded in the first one would
            // fulfil the wait below at once, and the clicks for the window would land on the map.
            basic().clearRequests();

            const std::string step = byKey ? "press move right" : "click tile " + std::to_string( standingTile );
            // The order is given twice, by click and by key alike, and the wait for the meeting
            // comes after the second.
            ASSERT_TRUE( _script.play( step ) );
            ASSERT_TRUE( _script.play( step ) );
            // Holds back the events that follow until the meeting has been recorded, so that they
            // reach its window and not the adventure screen.
            _script.waitUntil( []() { return recorded( "Heroes::MeetingDialog" ); } );
            // The archers cross to the other hero's second slot, the helmet into the other bag's first slot.
            for ( const norvane::Point & point : { place.armyCell( false, 1 ), place.armyCell( true, 1 ), place.artifactCell( false, 1 ),
                                                   place.artifactCell( true, 0 ) } ) {
                for ( std::vector<SDL_Event> & poll : kit::leftClick( point.x, point.y ) ) {
                    _script.addEvents( std::move( poll ) );
                }
            }
            // Closes the meeting and is the last event of the script, so playTurn() can finish
            // after it.
            _script.addEvents( kit::keyStroke( SDLK_ESCAPE ) );
            playTurn();

            EXPECT_TRUE( recorded( "Heroes::MeetingDialog " + walker.GetName() + " " + standing.GetName() ) );
            EXPECT_EQ( armyOf( walker ), ( Stacks{ { Monster::PEASANT, 10 } } ) );
            EXPECT_EQ( armyOf( standing ), ( Stacks{ { Monster::GOBLIN, 7 }, { Monster::ARCHER, 3 } } ) );
            EXPECT_EQ( bagOf( walker ), std::vector<int>{ Artifact::MAGIC_BOOK } );
            EXPECT_EQ( bagOf( standing ), std::vector<int>{ Artifact::SPIKED_HELM } );
            // Neither hero stepped: the walker stops beside the other, its route spent.
            EXPECT_EQ( walker.GetIndex(), walkerTile );
            EXPECT_EQ( standing.GetIndex(), standingTile );
            // The tile still names the standing hero, so the walker hasn't taken its place on the
            // map either.
            EXPECT_EQ( world.GetTiles( standingTile ).GetHeroes(), &standing );
            EXPECT_FALSE( walker.isMoveEnabled() );
            EXPECT_EQ( basic().GetFocusHeroes(), &walker );
            // Nothing of the window is left on the map, and the screen has nothing left to redraw.
            const kit::DecodedPicture picture( display() );
            // The casts give the list one element type: the sheet constants would otherwise differ
            // in type from the portrait numbers, and the loop couldn't deduce it.
            for ( const int sheet : { static_cast<int>( ICN::STONEBAK ), static_cast<int>( ICN::SWAPBTN ),
                                      ICN::PORTxxxx( walker.GetPortraitId() ), ICN::PORTxxxx( standing.GetPortraitId() ) } ) {
                EXPECT_TRUE( picture.framesOf( sheet ).empty() ) << sheet;
            }
            // A mask of 0 means that no part of the adventure screen still waits to be drawn, so
            // the picture checked above is the final one.
            EXPECT_EQ( basic().GetRedrawMask(), 0 );

            // Undoes addBlueHero() and the choice of focus: the kingdom's list, the tiles and the
            // focus would otherwise still refer to these heroes when the second round places them
            // again.
            world.GetKingdom( Color::BLUE ).RemoveHeroes( &walker );
            world.GetKingdom( Color::BLUE ).RemoveHeroes( &standing );
            world.GetTiles( walkerTile ).SetHeroes( nullptr );
            world.GetTiles( standingTile ).SetHeroes( nullptr );
            Players::Get( Color::BLUE )->GetFocus().Reset();
            // Without a hero or a town Blue left the game: the next case plays it again.
            Players::SetPlayerInGame( Color::BLUE, true );
        }
    }
} // namespace meeting_screen_test
