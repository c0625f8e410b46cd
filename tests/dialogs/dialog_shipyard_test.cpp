// The shipyard's offer driven by keys and clicks on SDL's dummy drivers, over the
// synthetic data set: what each answer returns with and without a boat to build, where
// the pieces stand, and that the display and the cursor come back as they were.
#include "dialog_shipyard.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL_keycode.h>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_game.h"
#include "dialog_program.h"
#include "game_hotkeys.h"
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
#include "kit_recruit_sheets.h"
#include "kit_screen.h"
#include "localevent.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"

// Named, so that the unity build keeps these helpers apart from other tests' ones.
namespace shipyard_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        // Taken when the program starts, before a test moves the working folder.
        const std::string shipyardGalleryFolder = [] {
            // An empty value counts as unset, so both cases fall back to "gallery" under the
            // folder the program was started from.
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // The gallery test walks this table, not the pictures it took, so a new picture is saved
        // and compared only once it has an entry here. The key is the file name, the value the
        // CRC32 of the picture's image layer.
        const std::map<std::string, uint32_t> & shipyardGalleryChecksums()
        {
            static const std::map<std::string, uint32_t> checksums{
                { "shipyard_good_can_build.png", 2364776901U },
                { "shipyard_good_cannot_build.png", 207404185U },
                { "shipyard_evil_can_build.png", 3664313464U },
                { "shipyard_evil_cannot_build.png", 3408050858U },
            };
            return checksums;
        }

        // Each inner list holds the events of one poll. A key stroke fits in one, so a script of
        // just Enter or Escape closes the window at its first poll.
        const Script enter{ kit::keyStroke( SDLK_RETURN ) };
        const Script escape{ kit::keyStroke( SDLK_ESCAPE ) };

        // Where a sprite shows whole, searched over the picture; {-1, -1} when nowhere.
        norvane::Point findSprite( const norvane::Image & picture, const norvane::Sprite & sprite )
        {
            // The clip is the whole picture, so nothing of the sprite is excused from matching.
            const norvane::Rect clip{ 0, 0, picture.width(), picture.height() };
            // The scan goes row by row, so the topmost and then leftmost match wins. The bounds
            // keep the sprite fully inside; for a sprite taller or wider than the picture one of
            // the loops never runs and the answer is {-1, -1}.
            for ( int32_t y = 0; y + sprite.height() <= picture.height(); ++y ) {
                for ( int32_t x = 0; x + sprite.width() <= picture.width(); ++x ) {
                    if ( kit::showsSprite( picture, sprite, x, y, false, clip ) ) {
                        return { x, y };
                    }
                }
            }
            return { -1, -1 };
        }

        // Settings, hotkeys, the answerer and colour cycling are shared by the whole program, so
        // SetUp brings them to a known state and TearDown undoes what would leak into the next
        // test. Tests go through run() or offer(), which leave their frames in _frames for okAt()
        // and cancelAt() to search.
        class ShipyardTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                // A failed assertion here skips the test body, but TearDown still runs.
                ASSERT_TRUE( _video.isReady() );
                ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                norvane::Display::instance().resize( 640, 480 );
                // The look is remembered before it is changed, because the gallery test switches
                // it again and TearDown puts this value back.
                _evil = Settings::Get().ExtGameEvilInterface();
                Settings::Get().SetEvilInterface( false );
                // The scripts press Return and Escape by key code, so the hotkeys go back to their
                // defaults first.
                Game::HotKeysDefaults();
                LocalEvent::Get().PauseCycling();
            }

            void TearDown() override
            {
                // Done here and not at the end of the gallery test, so that the answerer also goes
                // when an assertion ends that test early.
                Dialog::SetAnswerer( nullptr );
                Settings::Get().SetEvilInterface( _evil );
                LocalEvent::Get().ResumeCycling();
                // The fixture's members are destroyed after TearDown, so the video session and the
                // isolated roots are still there while the sprites are dropped.
                kit::emptySpriteStore();
            }

            // The offer's answer; checks that the display and the cursor come back and that the window ended within
            // the script.
            template <typename Window>
            int run( const Script & script, const Window & window )
            {
                norvane::Display & display = norvane::Display::instance();
                // The flat fill gives the window a known background to hand back. The copy has to
                // be taken after the fill and before the window opens.
                display.fill( 40 );
                const norvane::Image before( display );
                Cursor & cursor = Cursor::Get();
                // A theme and a hidden pointer that the window has to change: the pointer must be
                // visible by the first poll, and both must be as set here once the window has
                // closed.
                cursor.SetThemes( 0x2000 );
                norvane::cursor().show( false );

                // Has to exist before the window opens, since it feeds the script to the window's
                // event loop and keeps a picture for each poll.
                kit::DialogEvents events( script );
                const int answer = window();
                _frames = events.frames();

                // An overrun means that the window went on asking for events after the script had
                // ended, so the last step did not close it.
                EXPECT_EQ( events.overrun(), 0U );
                EXPECT_EQ( cursor.Themes(), 0x2000 );
                EXPECT_FALSE( norvane::cursor().isVisible() );
                // The emptiness test comes first, because front() must not be called on an empty
                // list when the window never polled.
                EXPECT_TRUE( !events.cursorVisible().empty() && events.cursorVisible().front() );
                EXPECT_EQ( kit::imageLayer( display ), kit::imageLayer( before ) );
                return answer;
            }

            // Calls the window itself, past the answerer. The gallery test uses Dialog::BuyBoat
            // instead, where the installed answerer decides.
            int offer( const Script & script, const bool canBuild )
            {
                return run( script, [canBuild] { return Dialog::Windows::BuyBoat( canBuild ); } );
            }

            // The buttons as drawn in the first frame: their top-left corners.
            norvane::Point okAt() const { return findSprite( _frames.front(), norvane::AGG::GetICN( ICN::SYSTEM, 1 ) ); }
            // Like okAt(), reads the last run, so a run must come first and have left a frame; the
            // callers assert that before asking.
            norvane::Point cancelAt() const { return findSprite( _frames.front(), norvane::AGG::GetICN( ICN::SYSTEM, 3 ) ); }

            kit::IsolatedRoots _roots;
            kit::VideoSession _video;
            bool _evil{ false };
            std::vector<norvane::Image> _frames;
        };
    } // namespace

    TEST_F( ShipyardTest, AnswersOkOnlyWhenABoatCanBeBuilt )
    {
        // Button places, read from a first run.
        offer( escape, true );
        ASSERT_FALSE( _frames.empty() );
        const norvane::Point ok = okAt();
        const norvane::Point cancel = cancelAt();
        ASSERT_GE( ok.x, 0 );
        ASSERT_GE( cancel.x, 0 );
        // Five pixels in from the corner, so that the click lands inside the button and not on its
        // edge. The places come from a run with a boat and serve the runs without one as well.
        const Script clickOk = kit::leftClick( ok.x + 5, ok.y + 5 );
        const Script clickCancel = kit::leftClick( cancel.x + 5, cancel.y + 5 );

        struct Case
        {
            const char * name;
            bool canBuild;
            Script script;
            int answer;
            // The frames expected, one per poll: a key stroke takes one and a click two. Enter, OK
            // and Escape in a row make 1 + 2 + 1 = 4, which proves that neither of the first two
            // closed the window.
            size_t polls;
        };
        const Case cases[] = {
            { "Enter", true, enter, Dialog::OK, 1 },
            { "OK", true, clickOk, Dialog::OK, 2 },
            { "Escape", true, escape, Dialog::CANCEL, 1 },
            { "Cancel", true, clickCancel, Dialog::CANCEL, 2 },
            { "Enter and OK do nothing without a boat", false, enter + clickOk + escape, Dialog::CANCEL, 4 },
            { "Cancel without a boat", false, clickCancel, Dialog::CANCEL, 2 },
        };
        for ( const Case & test : cases ) {
            EXPECT_EQ( offer( test.script, test.canBuild ), test.answer ) << test.name;
            EXPECT_EQ( _frames.size(), test.polls ) << test.name;
        }
    }

    TEST_F( ShipyardTest, PiecesStandInOrderWithTheButtonsBelowTheCostBox )
    {
        for ( const bool canBuild : { true, false } ) {
            offer( escape, canBuild );
            ASSERT_FALSE( _frames.empty() );
            const norvane::Image & picture = _frames.front();
            const norvane::Rect ship = kit::DecodedPicture( picture ).bounds( ICN::BOATWIND, 0 );
            EXPECT_EQ( ship.width, kit::shipyardShipWidth );
            EXPECT_EQ( ship.height, kit::shipyardShipHeight );
            // The cost: 1000 gold and 10 wood, icons below the ship and above the buttons.
            const norvane::Point gold = findSprite( picture, norvane::AGG::GetICN( ICN::RESOURCE, 6 ) );
            const norvane::Point wood = findSprite( picture, norvane::AGG::GetICN( ICN::RESOURCE, 0 ) );
            // An icon that is not found has y = -1 and fails these comparisons too, so it needs no
            // assertion of its own.
            EXPECT_GT( gold.y, ship.y + ship.height + 20 );
            EXPECT_GT( wood.y, ship.y + ship.height + 20 );

            const norvane::Point cancel = cancelAt();
            // Checked first, because with a missing Cancel button the row comparison for OK would
            // compare -1 with -1.
            ASSERT_GE( cancel.y, 0 );
            EXPECT_GT( cancel.y, gold.y + norvane::AGG::GetICN( ICN::RESOURCE, 6 ).height() );
            // OK stands on the same row; without a boat it shows greyed out.
            EXPECT_EQ( okAt().y, canBuild ? cancel.y : -1 );
        }
    }

    TEST_F( ShipyardTest, ProgramAnswersOpenTheRealWindowAndGallery )
    {
        // With this answerer Dialog::BuyBoat opens the window, so Enter coming back as OK shows
        // the whole way from the question to the window.
        Dialog::SetAnswerer( std::make_unique<Dialog::ProgramAnswerer>() );
        EXPECT_EQ( run( enter, [] { return Dialog::BuyBoat( true ); } ), Dialog::OK );

        std::map<std::string, norvane::Image> pictures;
        for ( const bool evil : { false, true } ) {
            Settings::Get().SetEvilInterface( evil );
            for ( const bool canBuild : { true, false } ) {
                run( escape, [canBuild] { return Dialog::BuyBoat( canBuild ); } );
                ASSERT_FALSE( _frames.empty() );
                // The name is put together from look and state and must match a key of the
                // checksum table: evil without a boat gives "shipyard_evil_cannot_build.png".
                pictures[std::string( "shipyard_" ) + ( evil ? "evil" : "good" ) + ( canBuild ? "_can_build.png" : "_cannot_build.png" )] = _frames.front();
            }
        }

        std::filesystem::create_directories( shipyardGalleryFolder );
        for ( const auto & expected : shipyardGalleryChecksums() ) {
            const auto picture = pictures.find( expected.first );
            ASSERT_NE( picture, pictures.end() ) << expected.first;
            const std::string path = shipyardGalleryFolder + "/" + expected.first;
            // Saved before the sums are compared, so that a mismatch leaves the picture on disk to
            // look at.
            ASSERT_TRUE( norvane::Save( picture->second, path ) ) << path;
            const std::vector<uint8_t> pixels = kit::imageLayer( picture->second );
            EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), expected.second ) << "see " << path;
        }
    }
} // namespace shipyard_test
