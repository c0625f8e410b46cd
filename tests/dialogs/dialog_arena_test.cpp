/*
 * Plays scripted keys and clicks to the arena's skill window and checks the skill it returns, the
 * pictures it draws and that display and cursor come back unchanged. SetUp prepares the data set,
 * binds the left and right keys and measures the window's left edge. runArena then plays a script
 * and keeps the shown frames, replacing those of the run before. pictureOf and clickSkill look
 * places up in these frames, so a run must come before them. The any-skills setting decides
 * between three and four pictures and has to be set before the window opens.
 */
#include "dialog_arena.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "cursor.h"
#include "dialog_frame.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_hotkeys.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_market_sheets.h"
#include "kit_screen.h"
#include "localevent.h"
#include "screen.h"
#include "settings.h"
#include "skill.h"
#include "tools.h"

namespace arena_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        // SetUp writes these two codes into the hotkey file and the scripts press the same ones,
        // so binding and input cannot drift apart.
        constexpr int32_t arenaLeftKey = SDLK_LEFT;
        constexpr int32_t arenaRightKey = SDLK_RIGHT;

        // Worked out while the program's globals are initialised, so the working folder is the one
        // the program was started in. A variable that is set but empty counts as unset.
        const std::string arenaGalleryFolder = [] {
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // The setting outlives a test, so SetUp and TearDown both switch it off.
        void setAnySkill( const bool on )
        {
            on ? Settings::Get().ExtSetModes( Settings::HEROES_ARENA_ANY_SKILLS )
               : Settings::Get().ExtResetModes( Settings::HEROES_ARENA_ANY_SKILLS );
        }

        // _frames holds the last run only, and _left is the x that the expected picture positions
        // are counted from.
        class ArenaTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                ASSERT_TRUE( _video.isReady() );
                ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                display().resize( 800, 600 );
                Settings::Get().SetEvilInterface( false );
                setAnySkill( false );
                Game::HotKeysDefaults();
                const std::string keys = _roots.work() + "/arena.key";
                ASSERT_TRUE( kit::writeHotKeyFile(
                    keys, { kit::hotKeyLine( "default left", arenaLeftKey ), kit::hotKeyLine( "default right", arenaRightKey ) } ) );
                // Loaded on top of the defaults, so the file only has to name the two keys it
                // changes, while the scripts still rely on the default Enter and Escape.
                Game::HotKeysLoad( keys );
                LocalEvent::Get().PauseCycling();
                display().fill( 0 );
                // The frame's left edge does not depend on its height.
                _left = Dialog::FrameBox( 100, true ).area.x;
            }

            void TearDown() override
            {
                setAnySkill( false );
                Settings::Get().SetEvilInterface( false );
                Game::HotKeysDefaults();
                LocalEvent::Get().ResumeCycling();
                kit::emptySpriteStore();
            }

            static norvane::Display & display() { return norvane::Display::instance(); }

            static Script key( const int32_t code ) { return { kit::keyStroke( code ) }; }

            // Checks on every run that the window cleans up after itself, so the tests only look
            // at the result and the frames. The display is filled and copied first, and the cursor
            // gets a known theme and is hidden, which gives each later comparison a known start.
            int runArena( const Script & script )
            {
                display().fill( 40 );
                const norvane::Image before( display() );
                Cursor & cursor = Cursor::Get();
                cursor.SetThemes( 0x2000 );
                norvane::cursor().show( false );

                // The script must be in place before the window opens, because the call below
                // returns only when the window has closed.
                kit::DialogEvents events( script );
                const int result = Dialog::Windows::SelectSkillFromArena();
                _frames = events.frames();

                EXPECT_EQ( events.overrun(), 0U );
                EXPECT_EQ( cursor.Themes(), 0x2000 );
                EXPECT_FALSE( norvane::cursor().isVisible() );
                // Compares every pixel with the copy, so a single one left behind by the window
                // fails the run.
                EXPECT_TRUE( kit::imageLayer( display() ) == kit::imageLayer( before ) );
                return result;
            }

            // Where a skill's picture stands in the first picture of the window (unselected or selected frame).
            norvane::Rect pictureOf( const int skill ) const
            {
                // Skills count from 1 and frames from 0, with the selected looks four frames
                // further on: skill 2 is looked for as frame 5, then as frame 1. The selected look
                // is tried first, and an empty width means it is not shown. At least one frame
                // must have been kept, since front() on an empty vector is undefined.
                const kit::DecodedPicture picture( _frames.front() );
                const uint32_t index = static_cast<uint32_t>( skill - 1 );
                const norvane::Rect selected = picture.bounds( ICN::XPRIMARY, index + 4 );
                return selected.width > 0 ? selected : picture.bounds( ICN::XPRIMARY, index );
            }

            Script clickSkill( const int skill ) const
            {
                // The place comes from the last run, while the script returned is meant for the
                // next one. This works because the pictures stand in the same place each time
                // under the same setting.
                const norvane::Rect place = pictureOf( skill );
                return kit::leftClick( place.x + 10, place.y + 10 );
            }

            kit::IsolatedRoots _roots;
            kit::VideoSession _video;
            std::vector<norvane::Image> _frames;
            int32_t _left{ 0 };
        };
    } // namespace

    TEST_F( ArenaTest, TheChoiceMovesThroughThreeSkillsOrFourWithTheOption )
    {
        struct Case
        {
            int skill;
            int nextOff;
            int nextOn;
            // There is one column for going back because the option has no effect there: 4 leads
            // to 3 even when it is off.
            int previous;
        };
        // Zero means there is no such skill. Going on from 3 gives 0 with three skills and 4 with
        // four, while 0, 5 and -1 lie outside the range and give 0 both ways.
        const Case cases[] = { { 0, 0, 0, 0 }, { 1, 2, 2, 0 }, { 2, 3, 3, 1 }, { 3, 0, 4, 2 },
                               { 4, 0, 0, 3 }, { 5, 0, 0, 0 }, { -1, 0, 0, 0 } };
        for ( const Case & c : cases ) {
            setAnySkill( false );
            EXPECT_EQ( Dialog::InfoSkillNext( c.skill ), c.nextOff ) << c.skill;
            EXPECT_EQ( Dialog::InfoSkillPrev( c.skill ), c.previous ) << c.skill;
            setAnySkill( true );
            EXPECT_EQ( Dialog::InfoSkillNext( c.skill ), c.nextOn ) << c.skill;
            EXPECT_EQ( Dialog::InfoSkillPrev( c.skill ), c.previous ) << c.skill;
        }
    }

    // The window opens with skill 1 chosen, so two right keys reach 3 and, with the option on, a
    // third reaches 4. The further right key in the longest scripts, and the left key at skill 1,
    // must leave the choice where it is rather than wrap round or clear it.
    TEST_F( ArenaTest, KeysAndClicksChooseAndOnlyReadyOrOkEnd )
    {
        struct Case
        {
            const char * name;
            bool anySkill;
            Script script;
            int result;
        };
        const Case cases[] = {
            { "ready at once", false, key( SDLK_RETURN ), 1 },
            { "escape does not cancel", false, key( SDLK_ESCAPE ) + key( SDLK_RETURN ), 1 },
            { "right three times stops at power", false,
              key( arenaRightKey ) + key( arenaRightKey ) + key( arenaRightKey ) + key( SDLK_RETURN ), 3 },
            { "left from attack stays", false, key( arenaLeftKey ) + key( SDLK_RETURN ), 1 },
            { "right then left", false, key( arenaRightKey ) + key( arenaRightKey ) + key( arenaLeftKey ) + key( SDLK_RETURN ), 2 },
            { "right three times reaches knowledge", true,
              key( arenaRightKey ) + key( arenaRightKey ) + key( arenaRightKey ) + key( arenaRightKey ) + key( SDLK_RETURN ), 4 },
            { "left from knowledge", true,
              key( arenaRightKey ) + key( arenaRightKey ) + key( arenaRightKey ) + key( arenaLeftKey ) + key( SDLK_RETURN ), 3 },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.name );
            setAnySkill( c.anySkill );
            EXPECT_EQ( runArena( c.script ), c.result );
        }
    }

    TEST_F( ArenaTest, PicturesAreSpacedEvenlyAndAClickChoosesOnlyAShownSkill )
    {
        const int32_t pw = kit::arenaPictureWidth;
        for ( const bool anySkill : { false, true } ) {
            SCOPED_TRACE( anySkill );
            setAnySkill( anySkill );
            // This run only fills _frames, which pictureOf needs below.
            runArena( Script{ {} } + key( SDLK_RETURN ) );
            // The width left over by the pictures is shared by the gaps between them and at both
            // ends, so n pictures have n + 1 gaps, rounded down. If a picture were 40 wide, three
            // would leave 124 / 4 = 31 and four would leave 84 / 5 = 16. Picture n then starts
            // after n gaps and n - 1 pictures.
            const int32_t gap = anySkill ? ( 244 - 4 * pw ) / 5 : ( 244 - 3 * pw ) / 4;
            const norvane::Rect attack = pictureOf( 1 );
            EXPECT_EQ( attack.x, _left + gap );
            EXPECT_EQ( pictureOf( 2 ).x, _left + 2 * gap + pw );
            EXPECT_EQ( pictureOf( 3 ).x, _left + 3 * gap + 2 * pw );
            EXPECT_EQ( pictureOf( 2 ).y, attack.y );
            // Attack is chosen when the window opens.
            const kit::DecodedPicture opened( _frames.front() );
            EXPECT_TRUE( opened.at( attack.x + 10, attack.y + 10 ).is( ICN::XPRIMARY, 4 ) );
            // Frame 3 is the unselected look of the fourth skill, so it may show up only with the
            // option on.
            EXPECT_EQ( opened.count( ICN::XPRIMARY, 3 ) > 0, anySkill );

            const Script clickDefense = clickSkill( 2 );
            // Worked out from the spacing instead of pictureOf, because with three skills there is
            // no fourth picture to find. The click then lands on no skill, and the run further
            // down must keep defense and return 2.
            const norvane::Point knowledge{ _left + 4 * gap + 3 * pw + 10, attack.y + 10 };
            const Script clickKnowledge = kit::leftClick( knowledge.x, knowledge.y );
            const Script clickOk = key( SDLK_RETURN );
            EXPECT_EQ( runArena( clickDefense + Script{ {} } + clickOk ), 2 );
            ASSERT_GE( _frames.size(), 3U );
            // By this frame the click has taken effect: attack is back to its unselected frame 0
            // and defense shows 5, its index 1 plus 4.
            const kit::DecodedPicture chosen( _frames[2] );
            EXPECT_TRUE( chosen.at( attack.x + 10, attack.y + 10 ).is( ICN::XPRIMARY, 0 ) );
            EXPECT_TRUE( chosen.at( pictureOf( 2 ).x + 10, attack.y + 10 ).is( ICN::XPRIMARY, 5 ) );
            EXPECT_EQ( runArena( clickDefense + clickKnowledge + clickOk ), anySkill ? 4 : 2 );
            // The OK button stands on the window's bottom, 55 rows below the pictures' bottom.
            const norvane::Sprite & ok = norvane::AGG::GetICN( ICN::SYSTEM, 1 );
            const int32_t windowBottom = attack.y + attack.height + 55;
            // No key is pressed here, so only the button can end the window. The point is half of
            // the 244 across and half the button's height above the window's bottom.
            EXPECT_EQ( runArena( clickDefense + kit::leftClick( _left + 122, windowBottom - ok.height() / 2 ) ), 2 );
        }
    }

    // The sheet's colours are coded by frame, column and row, so each shown pixel tells which
    // column it was taken from.
    TEST_F( ArenaTest, TheKnowledgePictureIsDrawnWithItsInnerPartOnePixelLeft )
    {
        setAnySkill( true );
        runArena( Script{ {} } + key( SDLK_RETURN ) );
        // Its own shifted pixels hide its edges from the decoder: the place comes from the spacing.
        const int32_t pw = kit::arenaPictureWidth;
        // With four skills the last picture starts after four gaps and three pictures. Its y is
        // taken from attack, as the pictures share a row.
        const norvane::Rect place{ _left + 4 * ( ( 244 - 4 * pw ) / 5 ) + 3 * pw, pictureOf( 1 ).y, pw, kit::arenaPictureHeight };
        // Confirms that the worked out place really holds frame 3 before single columns are
        // compared.
        ASSERT_TRUE( kit::DecodedPicture( _frames.front() ).at( place.x + 10, place.y + 10 ).is( ICN::XPRIMARY, 3 ) );
        const norvane::Image & picture = _frames.front();
        // Takes coordinates relative to the picture and turns them into an index into the whole
        // display's pixels.
        const auto shown = [&picture, &place]( const int32_t x, const int32_t y ) {
            return picture.image()[static_cast<size_t>( ( place.y + y ) * picture.width() + place.x + x )];
        };
        const int32_t w = place.width;
        // Columns 2 to w - 4 show their right neighbour, so 2 shows 3 and 20 shows 21. Column w -
        // 3 has no inner neighbour left and gets column 2, while 1 and w - 2 belong to the border.
        // Row 2 is the first row checked for the shift, just below the unshifted row 1.
        for ( const int32_t y : { 2, 10, 30 } ) {
            // The border stays; the inner part comes from one pixel further right; the right edge repeats column 2.
            EXPECT_EQ( shown( 1, y ), kit::mapSheetColour( ICN::XPRIMARY, 3, 1, y ) ) << y;
            EXPECT_EQ( shown( 2, y ), kit::mapSheetColour( ICN::XPRIMARY, 3, 3, y ) ) << y;
            EXPECT_EQ( shown( 20, y ), kit::mapSheetColour( ICN::XPRIMARY, 3, 21, y ) ) << y;
            EXPECT_EQ( shown( w - 4, y ), kit::mapSheetColour( ICN::XPRIMARY, 3, w - 3, y ) ) << y;
            EXPECT_EQ( shown( w - 3, y ), kit::mapSheetColour( ICN::XPRIMARY, 3, 2, y ) ) << y;
            EXPECT_EQ( shown( w - 2, y ), kit::mapSheetColour( ICN::XPRIMARY, 3, w - 2, y ) ) << y;
        }
        // The top rows keep their pixels.
        EXPECT_EQ( shown( 10, 1 ), kit::mapSheetColour( ICN::XPRIMARY, 3, 10, 1 ) );
    }

    TEST_F( ArenaTest, Gallery )
    {
        // The checksums cover the whole display with runArena's background, so they hold for this
        // size only. Nothing below uses _left, which was measured at the larger size.
        display().resize( 640, 480 );
        struct Shot
        {
            const char * name;
            bool anySkill;
            bool evil;
            uint32_t checksum;
        };
        const Shot shots[] = {
            { "arena_three", false, false, 1419807672U },
            { "arena_four", true, false, 3892226228U },
            { "arena_four_evil", true, true, 355671068U },
        };
        std::filesystem::create_directories( arenaGalleryFolder );
        for ( const Shot & shot : shots ) {
            // Both settings have to be in place before the window opens; TearDown puts them back
            // after the last shot.
            setAnySkill( shot.anySkill );
            Settings::Get().SetEvilInterface( shot.evil );
            runArena( key( arenaRightKey ) + Script{ {} } + key( SDLK_RETURN ) );
            // The second frame is the one saved, and indexing it needs at least two. The right key
            // at the start of the script moves the choice away from attack.
            ASSERT_GE( _frames.size(), 2U );
            const std::string path = arenaGalleryFolder + "/" + shot.name + ".png";
            ASSERT_TRUE( norvane::Save( _frames[1], path ) );
            // The checksum is taken from the pixels in memory and not from the saved file, so the
            // way the file is encoded cannot change it.
            const std::vector<uint8_t> pixels = kit::imageLayer( _frames[1] );
            EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), shot.checksum ) << "see " << path;
        }
    }
} // namespace arena_test
