// The guard of a captured object: the move rules as a table, then the window driven by
// clicks on the hero's army, the guard's cell and the split boxes on SDL's dummy
// drivers, over the synthetic data set's coded sheets. Every run checks that the
// display and the cursor come back as they were.
#include "dialog_guardian.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL_keycode.h>
#include <SDL_mouse.h>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "army.h"
#include "color.h"
#include "cursor.h"
#include "dialog_game.h"
#include "dialog_program.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_picture_checks.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "logging.h"
#include "monster.h"
#include "race.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"
#include "troop.h"
#include "world.h"

// Named, so that the unity build keeps these helpers apart from other tests' ones.
namespace guardian_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        // The window's active area on the 640 x 480 display.
        constexpr int32_t areaX = ( 640 - 230 ) / 2;
        // The area's corner is thus at 205, 160; the click helpers and the picture checks add
        // their offsets to it.
        constexpr int32_t areaY = ( 480 - 160 ) / 2;

        // Taken when the program starts, before a test moves the working folder.
        const std::string guardianGalleryFolder = [] {
            // A folder named by the environment wins if it is set and not empty. The null check
            // has to come first, since neither reading the first character nor building a string
            // is allowed on a null pointer.
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // The cell's corner plus about half its size: the click lands at 205 + 93 + 21 = 319, 160
        // + 17 + 26 = 203.
        Script clickGuard()
        {
            return kit::leftClick( areaX + 93 + 21, areaY + 17 + 26 );
        }

        // Slots count from 0 to 4 and their cells are 45 pixels apart: slot 2 is clicked at x =
        // 205 + 3 + 90 + 21 = 319, y = 254.
        Script clickArmy( const int32_t slot )
        {
            return kit::leftClick( areaX + 3 + slot * 45 + 21, areaY + 73 + 21 );
        }

        // The split boxes of 1, 3 and 5 stacks.
        Script clickSplit( const int32_t box )
        {
            // The argument is the box's index and not its number of stacks: index 2 is the box of
            // 5. Boxes are 14 pixels apart, so index 1 is clicked at y = 160 + 19 + 14 + 5 = 198.
            return kit::leftClick( areaX + 140 + 5, areaY + 19 + 14 * box + 5 );
        }

        // Return goes to whatever is on top, so a script that brings up a message box needs this
        // twice: once for the box and once for the window.
        const Script enter{ kit::keyStroke( SDLK_RETURN ) };

        // A troop reduced to what the tables compare. The tables write an empty slot as { 0, 0 },
        // which relies on Monster::UNKNOWN being 0.
        struct Slot
        {
            int monster;
            uint32_t count;
        };

        Troop troopOf( const Slot & slot )
        {
            return slot.monster == Monster::UNKNOWN ? Troop() : Troop( Monster( slot.monster ), slot.count );
        }

        // An invalid troop reads as Monster::UNKNOWN with a count of 0, whatever it still holds,
        // so that emptied troops compare equal to { 0, 0 }.
        Slot slotOf( const Troop & troop )
        {
            return { troop.isValid() ? troop.GetID() : Monster::UNKNOWN, troop.isValid() ? troop.GetCount() : 0 };
        }

        bool operator==( const Slot & one, const Slot & other )
        {
            return one.monster == other.monster && one.count == other.count;
        }

        // Lets a failed EXPECT_EQ print a slot in words. Like the comparison above, it must be in
        // the namespace of Slot for the test library to find it.
        std::ostream & operator<<( std::ostream & stream, const Slot & slot )
        {
            return stream << slot.count << " of monster " << slot.monster;
        }

        // Takes the place of the army information window: it notes the flags it was asked with and
        // returns at once, so the scripts need no input to close that window.
        class GuardInfoAnswerer : public Dialog::Answerer
        {
        public:
            explicit GuardInfoAnswerer( std::vector<int> & flags ) : _flags( flags ) {}

            int ArmyInfo( const Troop & /* troop */, const int flags, bool /* reflected */ ) override
            {
                _flags.push_back( flags );
                return 0;
            }

        private:
            // A reference to the fixture's list, because SetAnswerer takes over the answerer and
            // the test could not read a list kept inside it. The list must outlive the answerer.
            std::vector<int> & _flags;
        };

        class GuardianWindowTest : public testing::Test
        {
        protected:
            // The video session and the data set come first, since the display and the sheets
            // depend on them. A failed ASSERT here keeps the test's body from running.
            void SetUp() override
            {
                ASSERT_TRUE( _video.isReady() );
                ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                norvane::Display::instance().resize( 640, 480 );
                Settings::Get().SetEvilInterface( false );
                // The scripts close windows with Return, so the keys are set to their defaults.
                Game::HotKeysDefaults();
                // LocalEvent is shared by the whole program, so TearDown has to resume what is
                // paused here.
                LocalEvent::Get().PauseCycling();
                kit::WorldBuilder( 8, 8 ).build();
                Dialog::SetAnswerer( std::make_unique<GuardInfoAnswerer>( _infoFlags ) );
            }

            // The answerer goes first, as it refers to _infoFlags, a member of this fixture. The
            // text mode is switched off here as well, in case a run ended before runGuardian got
            // to its own call.
            void TearDown() override
            {
                Dialog::SetAnswerer( nullptr );
                Logging::setTextSupportMode( false );
                world.Reset();
                LocalEvent::Get().ResumeCycling();
                kit::emptySpriteStore();
            }

            // A Knight of Blue with the army's five slots as given.
            static void setArmy( Heroes & hero, const std::vector<Slot> & slots )
            {
                hero.SetColor( Color::BLUE );
                Army & army = hero.GetArmy();
                // A hero may start with troops of its own. Cleaning the army first leaves the
                // slots beyond the given list empty; the list itself must not have more than five
                // entries.
                army.Clean();
                for ( size_t i = 0; i < slots.size(); ++i ) {
                    army.GetTroop( i )->Set( troopOf( slots[i] ) );
                }
            }

            // Runs the window; checks that it gives back the display and the cursor, and returns the boxes' texts.
            std::vector<std::string> runGuardian( const Script & script, Heroes & hero, Troop & guard, CapturedObject & object, const bool readOnly,
                                                  bool & changed )
            {
                norvane::Display & display = norvane::Display::instance();
                // A known background is drawn and copied before the window opens, to be compared
                // pixel by pixel with what the window leaves behind.
                display.fill( 40 );
                const norvane::Image before( display );
                Cursor & cursor = Cursor::Get();
                // The theme and the hidden state are set beforehand so that both can be checked
                // afterwards; the window itself is expected to show the cursor from its first
                // recorded step.
                cursor.SetThemes( 0x2000 );
                norvane::cursor().show( false );

                // In this mode the message boxes write their texts to the error stream, where the
                // capture picks them up. The mode must be on and the capture started before the
                // window runs, and the captured text is read before the mode is switched off.
                Logging::setTextSupportMode( true );
                kit::DialogEvents events( script );
                testing::internal::CaptureStderr();
                changed = Dialog::Windows::SetGuardian( hero, guard, object, readOnly );
                const std::vector<std::string> boxes = kit::boxesSaid( testing::internal::GetCapturedStderr() );
                Logging::setTextSupportMode( false );
                // Kept in the fixture because the events object ends with this method, while some
                // tests look at the frames afterwards.
                _frames = events.frames();

                EXPECT_EQ( events.overrun(), 0U );
                EXPECT_EQ( cursor.Themes(), 0x2000 );
                EXPECT_FALSE( norvane::cursor().isVisible() );
                EXPECT_TRUE( !events.cursorVisible().empty() && events.cursorVisible().front() );
                EXPECT_EQ( kit::imageLayer( display ), kit::imageLayer( before ) );
                return boxes;
            }

            kit::IsolatedRoots _roots;
            kit::VideoSession _video;
            // The frames of the latest run; each call of runGuardian replaces them.
            std::vector<norvane::Image> _frames;
            std::vector<int> _infoFlags;
        };
    } // namespace

    // Calls the move rules directly, without a window. A guard holds up to 65535 creatures, and an
    // army troop of 65535 or more is not swapped onto guard, whichever side the move starts from.
    // Troops merging into the army are limited by the 32-bit count alone.
    TEST( GuardianMoves, FollowTheCapsOfTheGuardAndOfASwap )
    {
        constexpr uint32_t most = std::numeric_limits<uint32_t>::max();
        struct Case
        {
            const char * name;
            bool toGuard;
            Slot army;
            Slot guard;
            // The returned value is false just for a refused swap. A full guard that takes nothing
            // still gives true, with both troops unchanged.
            bool moved;
            Slot armyAfter;
            Slot guardAfter;
        };
        // In the first case 65535 - 65000 = 535 Peasants find room and 1000 - 535 = 465 stay in
        // the army. In the last, the army is 100 short of the largest count, so 100 of the 500
        // join it and 400 remain on guard.
        const Case cases[] = {
            { "joins the guard up to 65535", true, { Monster::PEASANT, 1000 }, { Monster::PEASANT, 65000 }, true, { Monster::PEASANT, 465 }, { Monster::PEASANT, 65535 } },
            { "joins the guard whole", true, { Monster::PEASANT, 535 }, { Monster::PEASANT, 65000 }, true, { 0, 0 }, { Monster::PEASANT, 65535 } },
            { "a full guard takes nothing", true, { Monster::PEASANT, 10 }, { Monster::PEASANT, 65535 }, true, { Monster::PEASANT, 10 }, { Monster::PEASANT, 65535 } },
            { "an empty guard takes the troop", true, { Monster::ARCHER, 7 }, { 0, 0 }, true, { 0, 0 }, { Monster::ARCHER, 7 } },
            { "another monster is swapped", true, { Monster::ARCHER, 65534 }, { Monster::PEASANT, 3 }, true, { Monster::PEASANT, 3 }, { Monster::ARCHER, 65534 } },
            { "too big to swap", true, { Monster::ARCHER, 65535 }, { Monster::PEASANT, 3 }, false, { Monster::ARCHER, 65535 }, { Monster::PEASANT, 3 } },
            { "the army merges without a cap", false, { Monster::PEASANT, 70000 }, { Monster::PEASANT, 500 }, true, { Monster::PEASANT, 70500 }, { 0, 0 } },
            { "an empty cell takes the guard", false, { 0, 0 }, { Monster::PEASANT, 500 }, true, { Monster::PEASANT, 500 }, { 0, 0 } },
            { "another monster is swapped back", false, { Monster::ARCHER, 65534 }, { Monster::PEASANT, 500 }, true, { Monster::PEASANT, 500 }, { Monster::ARCHER, 65534 } },
            { "too big to swap back", false, { Monster::ARCHER, 65535 }, { Monster::PEASANT, 500 }, false, { Monster::ARCHER, 65535 }, { Monster::PEASANT, 500 } },
            // A count is 32 bits: what would wrap it stays on guard instead of vanishing.
            { "a merge past 32 bits", false, { Monster::PEASANT, most - 100 }, { Monster::PEASANT, 500 }, true, { Monster::PEASANT, most }, { Monster::PEASANT, 400 } },
        };
        for ( const Case & test : cases ) {
            Troop army = troopOf( test.army );
            Troop guard = troopOf( test.guard );
            // Both functions take the troop that moves first and its destination second, so the
            // arguments change places with the direction.
            const bool moved = test.toGuard ? Dialog::Guardian::MoveToGuard( army, guard ) : Dialog::Guardian::MoveToArmy( guard, army );
            EXPECT_EQ( moved, test.moved ) << test.name;
            EXPECT_EQ( slotOf( army ), test.armyAfter ) << test.name;
            EXPECT_EQ( slotOf( guard ), test.guardAfter ) << test.name;
        }
    }

    // A split into 3 or 5 needs at least that many creatures, so that each stack gets one. A split
    // of 1 is allowed even without creatures, and 2 is refused for any count because it is not one
    // of the offered splits.
    TEST( GuardianMoves, SplitNeedsMoreCreaturesThanTheStacksBeforeAndChangeComparesMonsterAndCount )
    {
        struct SplitCase
        {
            int split;
            uint32_t count;
            bool allowed;
        };
        for ( const SplitCase & test : { SplitCase{ 1, 0, true }, SplitCase{ 3, 2, false }, SplitCase{ 3, 3, true }, SplitCase{ 5, 4, false },
                                         SplitCase{ 5, 5, true }, SplitCase{ 2, 10, false } } ) {
            EXPECT_EQ( Dialog::Guardian::SplitAllowed( test.split, Troop( Monster( Monster::PEASANT ), test.count ) ), test.allowed )
                << test.split << " of " << test.count;
        }
        // The comparison is by value, so a guard taken away and put back with the same monster and
        // count is unchanged. An emptied guard counts as a change.
        const Troop peasants( Monster( Monster::PEASANT ), 5 );
        EXPECT_FALSE( Dialog::Guardian::Changed( peasants, Troop( Monster( Monster::PEASANT ), 5 ) ) );
        EXPECT_TRUE( Dialog::Guardian::Changed( peasants, Troop( Monster( Monster::PEASANT ), 6 ) ) );
        EXPECT_TRUE( Dialog::Guardian::Changed( peasants, Troop( Monster( Monster::ARCHER ), 5 ) ) );
        EXPECT_TRUE( Dialog::Guardian::Changed( peasants, Troop() ) );
    }

    // Each case plays its clicks through a window of its own, with a new hero. The first click
    // selects a troop and the next one names where it goes, so two clicks make a move.
    TEST_F( GuardianWindowTest, MovesBetweenArmyAndGuard )
    {
        struct Case
        {
            const char * name;
            Script script;
            std::vector<Slot> army;
            Slot guard;
            int split;
            // Tells whether the guard's troop differs at the end. A new split alone does not
            // count: the case that takes /3 expects false although the split goes from 1 to 3.
            bool changed;
            std::vector<Slot> armyAfter;
            Slot guardAfter;
            // The split returns to 1 once the guard is gone: the two cases that start at 3 and 5
            // and empty the guard both end at 1.
            int splitAfter;
        };
        // With 4 Goblins on guard the /5 box is refused and the /3 box accepted. A hero's last
        // troop cannot leave: in that case the click on the guard selects the guard, and the next
        // click on cell 1 moves the Goblins there.
        const Case cases[] = {
            { "65000 and 1000 Peasants", clickArmy( 0 ) + clickGuard() + enter, { { Monster::PEASANT, 1000 }, { Monster::ARCHER, 5 } }, { Monster::PEASANT, 65000 }, 1,
              true, { { Monster::PEASANT, 465 }, { Monster::ARCHER, 5 } }, { Monster::PEASANT, 65535 }, 1 },
            { "the whole guard merges onto the army", clickGuard() + clickArmy( 0 ) + enter, { { Monster::PEASANT, 70000 }, { Monster::ARCHER, 5 } },
              { Monster::PEASANT, 500 }, 3, true, { { Monster::PEASANT, 70500 }, { Monster::ARCHER, 5 } }, { 0, 0 }, 1 },
            { "the guard into an empty cell", clickGuard() + clickArmy( 2 ) + enter, { { Monster::PEASANT, 10 }, { Monster::ARCHER, 5 } }, { Monster::PEASANT, 500 },
              5, true, { { Monster::PEASANT, 10 }, { Monster::ARCHER, 5 }, { Monster::PEASANT, 500 } }, { 0, 0 }, 1 },
            { "taken and put back", clickGuard() + clickArmy( 2 ) + clickArmy( 2 ) + clickGuard() + enter, { { Monster::PEASANT, 10 }, { Monster::ARCHER, 5 } },
              { Monster::GOBLIN, 500 }, 1, false, { { Monster::PEASANT, 10 }, { Monster::ARCHER, 5 } }, { Monster::GOBLIN, 500 }, 1 },
            { "OK without changes", enter, { { Monster::PEASANT, 10 } }, { Monster::GOBLIN, 5 }, 3, false, { { Monster::PEASANT, 10 } }, { Monster::GOBLIN, 5 }, 3 },
            { "a guard of 4: /5 is refused, /3 taken", clickSplit( 2 ) + clickSplit( 1 ) + enter, { { Monster::PEASANT, 10 } }, { Monster::GOBLIN, 4 }, 1, false,
              { { Monster::PEASANT, 10 } }, { Monster::GOBLIN, 4 }, 3 },
            { "the last troop stays: the guard is selected instead", clickArmy( 0 ) + clickGuard() + clickArmy( 1 ) + enter, { { Monster::PEASANT, 10 } },
              { Monster::GOBLIN, 4 }, 1, true, { { Monster::PEASANT, 10 }, { Monster::GOBLIN, 4 } }, { 0, 0 }, 1 },
            { "read-only: nothing moves, the split still changes", clickArmy( 1 ) + clickGuard() + clickGuard() + clickSplit( 2 ) + enter,
              { { Monster::PEASANT, 10 }, { Monster::ARCHER, 5 } }, { Monster::GOBLIN, 9 }, 1, false, { { Monster::PEASANT, 10 }, { Monster::ARCHER, 5 } },
              { Monster::GOBLIN, 9 }, 5 },
        };
        for ( const Case & test : cases ) {
            SCOPED_TRACE( test.name );
            // The mode is taken from the case's name: a name that starts with "read-only" opens
            // the window so. Renaming that case would change what it tests.
            const bool readOnly = std::string( test.name ).rfind( "read-only", 0 ) == 0;
            Heroes hero( 5, Race::KNIGHT );
            setArmy( hero, test.army );
            Troop guard = troopOf( test.guard );
            CapturedObject object;
            object.split = test.split;
            bool changed = false;
            const std::vector<std::string> boxes = runGuardian( test.script, hero, guard, object, readOnly, changed );
            EXPECT_TRUE( boxes.empty() );
            EXPECT_EQ( changed, test.changed );
            EXPECT_EQ( slotOf( guard ), test.guardAfter );
            EXPECT_EQ( object.split, test.splitAfter );
            // The five slots are all checked; those beyond the listed ones must be empty, so a
            // troop that lands in the wrong cell is noticed.
            for ( size_t i = 0; i < 5; ++i ) {
                const Slot expected = i < test.armyAfter.size() ? test.armyAfter[i] : Slot{ 0, 0 };
                EXPECT_EQ( slotOf( *hero.GetArmy().GetTroop( i ) ), expected ) << "slot " << i;
            }
        }
        // No case may open the information window, not even the read-only one, which clicks the
        // guard twice in a row.
        EXPECT_TRUE( _infoFlags.empty() );
    }

    TEST_F( GuardianWindowTest, TooBigToSwapIsRefusedBothWays )
    {
        for ( const bool toGuard : { true, false } ) {
            Heroes hero( 5, Race::KNIGHT );
            // 70000 is above what can be swapped onto guard. The Archers are needed too: with the
            // Peasants alone, the click on the guard would select it, as for any last troop, and
            // no swap would be tried.
            setArmy( hero, { { Monster::PEASANT, 70000 }, { Monster::ARCHER, 5 } } );
            Troop guard( Monster( Monster::GOBLIN ), 10 );
            CapturedObject object;
            bool changed = true;
            // The troop to be moved is clicked first, so the order of the clicks gives the
            // direction.
            const Script move = toGuard ? clickArmy( 0 ) + clickGuard() : clickGuard() + clickArmy( 0 );
            // The box's OK, then the window's.
            const std::vector<std::string> boxes = runGuardian( move + enter + enter, hero, guard, object, false, changed );
            // An ASSERT, because front() on an empty list is undefined.
            ASSERT_EQ( boxes.size(), 1U ) << toGuard;
            EXPECT_NE( boxes.front().find( "Your army too big!" ), std::string::npos );
            EXPECT_FALSE( changed );
            EXPECT_EQ( slotOf( guard ), ( Slot{ Monster::GOBLIN, 10 } ) );
            EXPECT_EQ( slotOf( *hero.GetArmy().GetTroop( 0 ) ), ( Slot{ Monster::PEASANT, 70000 } ) );
        }
    }

    TEST_F( GuardianWindowTest, SelectedGuardOpensItsWindowAndARightPressItsPopUp )
    {
        Heroes hero( 5, Race::KNIGHT );
        setArmy( hero, { { Monster::PEASANT, 10 } } );
        Troop guard( Monster( Monster::GOBLIN ), 10 );
        CapturedObject object;
        bool changed = true;
        // The same point as in clickGuard, needed here for the right button.
        const int32_t x = areaX + 93 + 21;
        const int32_t y = areaY + 17 + 26;
        // The motion puts the pointer on the cell in the same step as the press, and the release
        // follows in a step of its own.
        const Script rightPress{ { kit::mouseMotion( x, y ), kit::mouseDown( SDL_BUTTON_RIGHT, x, y ) }, { kit::mouseUp( SDL_BUTTON_RIGHT, x, y ) } };
        runGuardian( rightPress + clickGuard() + clickGuard() + enter, hero, guard, object, false, changed );
        EXPECT_FALSE( changed );
        // The order shows which action asked for what: the right press comes first with flags 0.
        // The first left click merely selects the guard, and the second opens its window with
        // 0x200F.
        EXPECT_EQ( _infoFlags, ( std::vector<int>{ 0, 0x200F } ) );
    }

    TEST_F( GuardianWindowTest, SplitMarkAndLockShowWhereTheyBelong )
    {
        Heroes hero( 5, Race::KNIGHT );
        setArmy( hero, { { Monster::PEASANT, 10 }, { Monster::ARCHER, 5 } } );
        bool changed = true;
        for ( const bool readOnly : { false, true } ) {
            Troop guard( Monster( Monster::GOBLIN ), 10 );
            CapturedObject object;
            // Three stacks belong to box index 1, whose top is at areaY + 19 + 14 = areaY + 33;
            // the mark is looked for from there.
            object.split = 3;
            // The script holds nothing but Return, so the first frame shows the window as it
            // opened.
            runGuardian( enter, hero, guard, object, readOnly, changed );
            ASSERT_FALSE( _frames.empty() );
            const kit::DecodedPicture picture( _frames.front() );
            // The lock must be there in read-only mode and missing otherwise. The point checked is
            // 205 + 93 + 33 + 2 = 333, 160 + 17 + 5 + 2 = 184, inside the guard's cell.
            EXPECT_EQ( picture.at( areaX + 93 + 33 + 2, areaY + 17 + 5 + 2 ).is( ICN::LOCATORS, 24 ), readOnly );
            // The mark of the current split only: sprite 5 of "CELLWIN.ICN" inside the "/3" box.
            EXPECT_EQ( picture.bounds( ICN::CELLWIN, 5 ).y > areaY + 33 - 1 && picture.bounds( ICN::CELLWIN, 5 ).y < areaY + 47, true );
            EXPECT_NE( picture.count( ICN::CAMPXTRG, 8 ), 0U );
        }
    }

    TEST_F( GuardianWindowTest, ProgramAnswersOpenTheRealWindowAndGallery )
    {
        // Replaces the recording answerer from SetUp, so that Dialog::SetGuardian leads to the
        // real window.
        Dialog::SetAnswerer( std::make_unique<Dialog::ProgramAnswerer>() );
        const std::map<std::string, uint32_t> checksums{ { "guardian_read_only_good.png", 2598460363U }, { "guardian_read_only_evil.png", 3287239078U } };
        // Does no harm when the folder already exists, and creates missing parent folders too.
        std::filesystem::create_directories( guardianGalleryFolder );
        for ( const bool evil : { false, true } ) {
            Settings::Get().SetEvilInterface( evil );
            Heroes hero( 5, Race::KNIGHT );
            setArmy( hero, { { Monster::PEASANT, 10 }, { Monster::ARCHER, 5 } } );
            Troop guard( Monster( Monster::GOBLIN ), 10 );
            CapturedObject object;
            object.split = 3;

            norvane::Display::instance().fill( 40 );
            // Must exist before the window opens, since it supplies the input that changes the
            // split and then closes the window.
            kit::DialogEvents events( clickSplit( 2 ) + enter );
            // Read-only keeps the guard as it is, so the answer is false, yet the split still goes
            // from 3 to 5, which 10 Goblins allow.
            EXPECT_FALSE( Dialog::SetGuardian( hero, guard, object, true ) );
            EXPECT_EQ( object.split, 5 );
            ASSERT_FALSE( events.frames().empty() );

            const std::string name = evil ? "guardian_read_only_evil.png" : "guardian_read_only_good.png";
            const std::string path = guardianGalleryFolder + "/" + name;
            // Saved before the checksum is compared, so that after a mismatch the picture is there
            // to be looked at under the path in the message.
            ASSERT_TRUE( norvane::Save( events.frames().front(), path ) );
            const std::vector<uint8_t> pixels = kit::imageLayer( events.frames().front() );
            EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), checksums.at( name ) ) << "see " << path;
        }
        // The second pass leaves the evil look switched on in the shared settings.
        Settings::Get().SetEvilInterface( false );
    }
} // namespace guardian_test
