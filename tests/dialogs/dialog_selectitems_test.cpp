// The five item pickers driven through their real windows under SDL's dummy drivers:
// what is highlighted and shown on opening, the mouse, the wheel, the keys and the
// two hotkeys, the lists of each edition, the creature window of the monster picker,
// and the program's answerer opening them. Every run checks that the window gives
// back the display and the cursor it found. A gallery keeps each picker on its first
// page, scrolled and with no row highlighted, checked against pixel checksums.
#include "dialog_selectitems.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "artifact.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_frame.h"
#include "dialog_game.h"
#include "dialog_program.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_hero.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_picker_sheets.h"
#include "kit_screen.h"
#include "localevent.h"
#include "maps_fileinfo.h"
#include "monster.h"
#include "pal.h"
#include "race.h"
#include "screen.h"
#include "settings.h"
#include "skill.h"
#include "skill_bar.h"
#include "spell.h"
#include "tools.h"
#include "troop.h"

// Named, so that the unity build keeps these helpers apart from other tests' ones.
namespace pickers_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        // A palette index filled over the whole display before a picker opens. Against one flat
        // colour, a pixel the window fails to give back shows up when the display is compared with
        // its earlier copy.
        constexpr uint8_t pickerBackdrop = 40;
        // Height shared by the rows of a list, whatever their number. The offsets tried in
        // RowsAreHitByTheirSpacing fit a value of 210: rows of 42 pixels for five rows, 35 for six
        // and 52.5 for four.
        constexpr int32_t itemAreaHeight = Dialog::pickerHeight - 70;

        // Taken when the program starts, before a test moves the working folder.
        const std::string pickersGalleryFolder = [] {
            // An empty variable counts as unset, since it would otherwise turn the picture paths
            // into paths from the root folder.
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        norvane::Display & display()
        {
            return norvane::Display::instance();
        }

        // The inner area of a picker window of that width, centred on the display inside its 16-pixel border.
        norvane::Rect innerArea( const int32_t width )
        {
            // The 32 pixels are the border on both sides; half of what remains is the margin, and
            // 16 more steps over the left or top border. On an 800-pixel display a 260-pixel
            // picker gives (800 - 260 - 32) / 2 + 16 = 270 as its left edge. The display size is
            // read at call time, so the display must already have its test size.
            return { ( display().width() - width - 32 ) / 2 + 16, ( display().height() - Dialog::pickerHeight - 32 ) / 2 + 16, width,
                     Dialog::pickerHeight };
        }

        norvane::Rect itemArea( const int32_t width )
        {
            // The offsets repeat the layout of the picker's window, so they must change together
            // with it. The 30 pixels taken off the width leave out the 10-pixel left margin and
            // the scroll column at the right.
            const norvane::Rect area = innerArea( width );
            return { area.x + 10, area.y + 30, width - 30, itemAreaHeight };
        }

        // A point `offset` pixels below the top of the item area, over the rows' names.
        norvane::Point itemPoint( const int32_t width, const int32_t offset )
        {
            const norvane::Rect items = itemArea( width );
            return { items.x + 60, items.y + offset };
        }

        // A point a few pixels into window row `row` of a list of `rows` rows.
        norvane::Point rowPoint( const int32_t width, const int32_t rows, const int32_t row )
        {
            // Multiplying before dividing keeps the rounding loss below one pixel even where the
            // height does not divide evenly. With a height of 210 and four rows, row 3 starts at
            // 157.5; the code gives 630 / 4 = 157, and the extra 5 pixels put the point at 162,
            // well inside the row. The row counts from the top of the visible window, not from the
            // start of the list.
            return itemPoint( width, row * itemAreaHeight / rows + 5 );
        }

        // A click takes two polls, one for the press and one for the release. Tests that count
        // polls rely on this.
        Script clickAt( const norvane::Point & point )
        {
            return kit::leftClick( point.x, point.y );
        }

        // The whole stroke is one inner list, so it is handed over in a single poll. The skill
        // pictures of the gallery count frames on that basis.
        Script key( const int32_t code )
        {
            return { kit::keyStroke( code ) };
        }

        Script wheelDown( const norvane::Point & point )
        {
            // The motion comes first in the same poll, so the pointer is already over the rows
            // when the wheel turns. A negative vertical value is a turn towards the user, which
            // scrolls down.
            return { { kit::mouseMotion( point.x, point.y ), kit::mouseWheel( 0, -1 ) } };
        }

        // These two work through the hotkey table, so they accept and cancel only once SetUp has
        // loaded the default hotkeys. Scripts are joined with + and played from left to right.
        const Script enter = key( SDLK_RETURN );
        const Script escape = key( SDLK_ESCAPE );

        // One picker as the tests see it: the window's width and rows, a call that opens it with an id and gives the id
        // chosen, and its lists on a base-edition map.
        struct PickerKind
        {
            const char * name;
            int32_t width;
            int32_t rows;
            std::function<int( int )> open;
            // Ids from firstId to lastId are listed without gaps on a base-edition map, so a row's
            // index in the list is its id minus firstId. For monsters index 20 is id 21, for
            // heroes it is id 20.
            int firstId;
            int lastId;
            // Plays two parts: it is what a cancelled picker returns, and when given on opening it
            // highlights the first row. An unlisted id behaves differently, as it leaves no row
            // highlighted.
            int noneId;
            // Not listed on a base-edition map, and not the none id.
            int unlistedId;
        };

        const std::vector<PickerKind> & pickerKinds()
        {
            // Static, so that the references tests take to single entries stay valid after the
            // call. Some tests pick entries by position, so the order monster, hero, artifact,
            // spell matters.
            static const std::vector<PickerKind> kinds{
                { "monster", 260, 5, []( const int id ) { return Dialog::Windows::SelectMonster( id ).GetID(); }, 1, 66, 0, 67 },
                { "hero", 240, 6, []( const int id ) { return Dialog::Windows::SelectHeroes( id ); }, 0, 59, 72, 71 },
                { "artifact", 370, 5, []( const int id ) { return Dialog::Windows::SelectArtifact( id ).GetID(); }, 0, 85, 103, 90 },
                { "spell", 340, 4, []( const int id ) { return Dialog::Windows::SelectSpell( id ).GetID(); }, 1, 71, 0, 72 },
            };
            return kinds;
        }

        // The creature window without buttons as it behaves: it stays while the right button is held.
        class HeldCreatureAnswerer : public Dialog::Answerer
        {
        public:
            // What one call to ArmyInfo was given, together with the state of the right button on
            // entry and the time the window stayed up.
            struct Call
            {
                int monster;
                uint32_t count;
                int flags;
                bool reflected;
                bool rightHeld;
                // Polls the window took before the button was released.
                int polls;
            };

            explicit HeldCreatureAnswerer( std::vector<Call> & calls ) : _calls( calls ) {}

            // Plays the held window by pumping events itself, as a real modal window would, so the
            // release is consumed here and not by the picker below. The record is stored after the
            // loop, when the poll count is final.
            int ArmyInfo( const Troop & troop, const int flags, const bool reflected ) override
            {
                LocalEvent & le = LocalEvent::Get();
                // The button is read before the loop, which ends only when it is no longer held;
                // afterwards the value would be false in any case.
                Call call{ troop.GetID(), troop.GetCount(), flags, reflected, le.MousePressRight(), 0 };
                while ( le.MousePressRight() ) {
                    le.HandleEvents( true, false );
                    ++call.polls;
                }
                _calls.push_back( call );
                return Dialog::ZERO;
            }

        private:
            // The list belongs to the test, because the answerer itself is handed over to the
            // dialog code and the test keeps no pointer to it. It must therefore still exist
            // whenever a picker can call ArmyInfo.
            std::vector<Call> & _calls;
        };

        // Gives the tests a fixed display size, palette, interface, hotkeys and map edition, so
        // that click positions, lists and checksums do not depend on what ran before. Tests open
        // windows through run, which leaves the recorded frames and the poll count in the fixture
        // for further checks.
        class PickerTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                ASSERT_TRUE( _video.isReady() );
                // Larger than any window, so that what lies around it shows.
                display().resize( 800, 600 );
                norvane::setGamePalette( kit::datasetPalette() );
                Settings::Get().SetEvilInterface( false );
                Game::HotKeysDefaults();
                // Colour cycling would change the picture with time and so disturb the pixel
                // comparisons. TearDown resumes it.
                LocalEvent::Get().PauseCycling();
                // Has to be saved before setExpansionMap replaces the current map information, or
                // TearDown would put back the test's own value.
                _savedInfo = Settings::Get().CurrentFileInfo();
                setExpansionMap( false );
            }

            void TearDown() override
            {
                // The answerer is global, so one installed by a test would otherwise answer the
                // dialogs of the tests that follow.
                Dialog::SetAnswerer( nullptr );
                Settings::Get().SetCurrentFileInfo( _savedInfo );
                LocalEvent::Get().ResumeCycling();
            }

            static void setExpansionMap( const bool expansion )
            {
                // Replaces the whole current map information with a fresh one in which only the
                // version is set. The hero and artifact lists depend on that version, so this has
                // to be called before the picker opens, not while it runs.
                Maps::FileInfo info;
                info.version = expansion ? 1 : 0;
                Settings::Get().SetCurrentFileInfo( info );
            }

            // Runs a picker with the script; checks that it ended with its script, showed the pointer while open and
            // gave back the display and the cursor it found.
            template <typename Window>
            auto run( const Script & script, const Window & window ) -> decltype( window() )
            {
                display().fill( pickerBackdrop );
                // Copied after the fill and before the window opens; this is the picture the
                // window must leave behind.
                const norvane::Image before( display() );
                Cursor & cursor = Cursor::Get();
                // The theme and the hidden pointer are the state the window has to restore. Hiding
                // the pointer also gives the visibility check its meaning: if it is visible during
                // the run, the window must have shown it.
                cursor.SetThemes( 0x2000 );
                norvane::cursor().show( false );

                kit::DialogEvents events( script );
                // The script's events are in force only while the object above lives, so the
                // window has to run and its records have to be read inside this scope. The window
                // call must return a value, as it is kept here and handed on.
                const auto result = window();
                _frames = events.frames();
                _polls = events.polls();

                EXPECT_EQ( events.overrun(), 0U );
                EXPECT_EQ( cursor.Themes(), 0x2000 );
                EXPECT_FALSE( norvane::cursor().isVisible() );
                // An empty record is accepted because a call answered without a window takes no
                // polls. Otherwise the pointer must be visible from the first poll on record.
                EXPECT_TRUE( events.cursorVisible().empty() || events.cursorVisible().front() );
                EXPECT_EQ( kit::imageLayer( display() ), kit::imageLayer( before ) ) << "the screen under the window is not back";
                return result;
            }

            // Members are built in this order and destroyed in reverse, so the video session is
            // there before the palette guard and the sheets, and outlives them.
            kit::VideoSession _video;
            kit::GamePaletteGuard _palette;
            kit::SheetDataSet _sheets{ kit::datasetPickerEntries() };
            Maps::FileInfo _savedInfo;
            // Overwritten by each run, so a test that needs the frames or polls of one window must
            // read them before the next run.
            std::vector<norvane::Image> _frames;
            size_t _polls{ 0 };
        };

        // Whether the opaque pixels of the sprite stand at (x, y) of the image.
        bool showsSprite( const norvane::Image & image, const norvane::Sprite & sprite, const int32_t x, const int32_t y )
        {
            // Transparent pixels are skipped, as the background may show any colour there. The
            // position is taken as given, without the sprite's own offset. A sprite with no opaque
            // pixel matches everywhere, so a caller must make sure that it has something to look
            // for.
            for ( int32_t sy = 0; sy < sprite.height(); ++sy ) {
                for ( int32_t sx = 0; sx < sprite.width(); ++sx ) {
                    const size_t from = static_cast<size_t>( sy * sprite.width() + sx );
                    if ( sprite.transform()[from] != 0 ) {
                        continue;
                    }
                    const int32_t px = x + sx;
                    const int32_t py = y + sy;
                    // An opaque pixel outside the image counts as not shown, which also keeps the
                    // index below within the image.
                    if ( px < 0 || py < 0 || px >= image.width() || py >= image.height() ) {
                        return false;
                    }
                    if ( image.image()[static_cast<size_t>( py * image.width() + px )] != sprite.image()[from] ) {
                        return false;
                    }
                }
            }
            return true;
        }
    } // namespace

    // Runs the whole table against the four pickers that take an id. Cases speak of list indexes
    // and window rows, so one table serves lists with different first ids and row counts. Where
    // the scroll position matters, a click on a window row followed by OK reveals it: the id
    // chosen tells which entry stood in that row.
    TEST_F( PickerTest, OpeningHighlightAndTheKeysOfEveryPicker )
    {
        struct Case
        {
            const char * what;
            // The id given, as an index into the list (-1 the none id, -2 an id not listed).
            int givenIndex;
            std::function<Script( const PickerKind & )> script;
            // The index chosen; -1 for the none value.
            std::function<int( const PickerKind & )> chosenIndex;
        };
        const auto constant = []( const int index ) { return [index]( const PickerKind & ) { return index; }; };
        const auto lastIndex = []( const PickerKind & kind ) { return kind.lastId - kind.firstId; };
        // Returns a function rather than a script, since the point to click depends on the width
        // and row count of the picker under test.
        const auto clickRow = []( const int32_t row ) {
            return [row]( const PickerKind & kind ) { return clickAt( rowPoint( kind.width, kind.rows, row ) ); };
        };
        // An id below the first window is shown as its bottom row, so index 20 puts index 20 -
        // rows + 1 at the top. With five rows that is 16, with six rows 15 and with four rows 17.
        // One step down from there makes 21 the bottom row and moves the top by one.
        const std::vector<Case> cases{
            { "none given, OK by hotkey: the first row", -1, []( const PickerKind & ) { return enter; }, constant( 0 ) },
            { "an id inside the first window: the top stays", 2,
              [clickRow]( const PickerKind & kind ) { return clickRow( 0 )( kind ) + enter; }, constant( 0 ) },
            { "an id past the first window is the bottom row", 20,
              [clickRow]( const PickerKind & kind ) { return clickRow( 0 )( kind ) + enter; },
              []( const PickerKind & kind ) { return 20 - kind.rows + 1; } },
            { "the given id itself is highlighted", 20, []( const PickerKind & ) { return enter; }, constant( 20 ) },
            { "an unlisted id: nothing highlighted, OK gives none", -2, []( const PickerKind & ) { return enter; }, constant( -1 ) },
            { "an unlisted id: the top is shown", -2, [clickRow]( const PickerKind & kind ) { return clickRow( 1 )( kind ) + enter; },
              constant( 1 ) },
            { "no highlight: Down highlights the first row", -2, []( const PickerKind & ) { return key( SDLK_DOWN ) + enter; },
              constant( 0 ) },
            { "no highlight: Up does nothing", -2, []( const PickerKind & ) { return key( SDLK_UP ) + enter; }, constant( -1 ) },
            { "Up on the first row", -1, []( const PickerKind & ) { return key( SDLK_UP ) + enter; }, constant( 0 ) },
            { "Down on the last row", -3, []( const PickerKind & ) { return key( SDLK_DOWN ) + enter; }, lastIndex },
            { "Up in the middle", 10, []( const PickerKind & ) { return key( SDLK_UP ) + enter; }, constant( 9 ) },
            { "Down in the middle", 10, []( const PickerKind & ) { return key( SDLK_DOWN ) + enter; }, constant( 11 ) },
            { "Down scrolls the new row into view", 20,
              [clickRow]( const PickerKind & kind ) { return key( SDLK_DOWN ) + clickRow( 0 )( kind ) + enter; },
              []( const PickerKind & kind ) { return 21 - kind.rows + 1; } },
            { "cancel by hotkey with a row highlighted", 10, []( const PickerKind & ) { return escape; }, constant( -1 ) },
            { "the Cancel button", 10,
              []( const PickerKind & kind ) {
                  // Four pixels in from the bottom right corner of the inner area lies on the
                  // Cancel button. Row 10 is highlighted at that moment, and cancelling must still
                  // give the none id.
                  const norvane::Rect area = innerArea( kind.width );
                  return clickAt( { area.x + area.width - 4, area.y + area.height - 4 } );
              },
              constant( -1 ) },
            { "the OK button", 10,
              []( const PickerKind & kind ) {
                  // The bottom left corner belongs to OK, which returns the row highlighted on
                  // opening.
                  const norvane::Rect area = innerArea( kind.width );
                  return clickAt( { area.x + 4, area.y + area.height - 4 } );
              },
              constant( 10 ) },
            { "a click only moves the highlight", -1, [clickRow]( const PickerKind & kind ) { return clickRow( 2 )( kind ) + escape; },
              constant( -1 ) },
            { "a click, then OK", -1, [clickRow]( const PickerKind & kind ) { return clickRow( 2 )( kind ) + enter; }, constant( 2 ) },
            { "a second click on the highlighted row accepts", -1,
              [clickRow]( const PickerKind & kind ) { return clickRow( 2 )( kind ) + clickRow( 2 )( kind ); }, constant( 2 ) },
            { "a click on the highlighted row accepts", 3, [clickRow]( const PickerKind & kind ) { return clickRow( 3 )( kind ); },
              constant( 3 ) },
            { "Page Down shows the next window", -1,
              [clickRow]( const PickerKind & kind ) { return key( SDLK_PAGEDOWN ) + clickRow( 0 )( kind ) + enter; },
              []( const PickerKind & kind ) { return kind.rows; } },
            { "the wheel over the rows scrolls by one", -1,
              [clickRow]( const PickerKind & kind ) {
                  // Two turns move the window from index 0 to index 2. The click on window row 0
                  // then chooses index 2, which shows that a turn scrolls by one row and not by a
                  // page.
                  const norvane::Point point = rowPoint( kind.width, kind.rows, 1 );
                  return wheelDown( point ) + wheelDown( point ) + clickRow( 0 )( kind ) + enter;
              },
              constant( 2 ) },
            { "the scroll-down button scrolls by one", -1,
              [clickRow]( const PickerKind & kind ) {
                  // The point lies in the scroll column, to the right of the rows and above the
                  // buttons, so the click scrolls without touching the highlight.
                  const norvane::Rect area = innerArea( kind.width );
                  return clickAt( { area.x + area.width - 20, area.y + area.height - 50 } ) + clickRow( 0 )( kind ) + enter;
              },
              constant( 1 ) },
        };

        for ( const PickerKind & kind : pickerKinds() ) {
            for ( const Case & c : cases ) {
                SCOPED_TRACE( std::string( kind.name ) + ": " + c.what );
                // Covers index -1; the other values are replaced below.
                int given = kind.noneId;
                if ( c.givenIndex == -2 ) {
                    given = kind.unlistedId;
                }
                else if ( c.givenIndex == -3 ) {
                    // Index -3 in the table stands for the last listed id, whose index differs
                    // from picker to picker.
                    given = kind.lastId;
                }
                else if ( c.givenIndex >= 0 ) {
                    given = kind.firstId + c.givenIndex;
                }
                const int chosen = c.chosenIndex( kind );
                // Turns the index back into an id. Chosen index 9 means monster 10 but hero 9, and
                // a negative one means the picker's none id.
                const int expected = chosen < 0 ? kind.noneId : kind.firstId + chosen;
                EXPECT_EQ( run( c.script( kind ), [&] { return kind.open( given ); } ), expected );
            }
        }
    }

    // The first click moves the highlight from the first row to the fifth, monster 5, and the
    // second one accepts it.
    TEST_F( PickerTest, ASecondClickAcceptsAtTheStartOfTheNextPass )
    {
        const PickerKind & monster = pickerKinds().front();
        // The first click's two polls, the second click's press; its release ends the loop before another poll.
        EXPECT_EQ( run( clickAt( rowPoint( 260, 5, 4 ) ) + clickAt( rowPoint( 260, 5, 4 ) ), [&] { return monster.open( 0 ); } ), 5 );
        // Two clicks of two polls each make up the whole script. A picker that polled once more
        // before it noticed the accepted row would count five.
        EXPECT_EQ( _polls, 4U );
    }

    // The end of a list is proved from both sides: Down on the last id must leave it chosen, and
    // an id beyond the end must highlight nothing, so that OK gives the none id. The hero and
    // artifact cases run on both editions.
    TEST_F( PickerTest, ListsOfEachEdition )
    {
        struct Case
        {
            const char * what;
            bool expansion;
            std::function<int( int )> open;
            int given;
            Script script;
            int expected;
        };
        const auto hero = []( const int id ) { return Dialog::Windows::SelectHeroes( id ); };
        const auto artifact = []( const int id ) { return Dialog::Windows::SelectArtifact( id ).GetID(); };
        const auto spell = []( const int id ) { return Dialog::Windows::SelectSpell( id ).GetID(); };
        // On the last row this gives the same id again; if the list went on, the next id would
        // come back. Spell 65 shows the second outcome, as it leads to 66.
        const Script down = key( SDLK_DOWN ) + enter;
        const std::vector<Case> cases{
            { "base: hero 59 is the last", false, hero, 59, down, 59 },
            { "base: hero 60 is not listed", false, hero, 60, enter, 72 },
            { "base: hero 70 is not listed", false, hero, 70, enter, 72 },
            { "base: hero 71 is not listed", false, hero, 71, enter, 72 },
            { "expansion: hero 70 is the last", true, hero, 70, down, 70 },
            { "expansion: hero 60 is listed", true, hero, 60, enter, 60 },
            { "expansion: hero 71 is not listed", true, hero, 71, enter, 72 },
            { "base: artifact 85 is the last", false, artifact, 85, down, 85 },
            { "base: the spell scroll is not listed", false, artifact, 86, enter, 103 },
            { "expansion: artifact 102 is the last", true, artifact, 102, down, 102 },
            { "expansion: the spell scroll is listed", true, artifact, 86, enter, 86 },
            { "the random spells follow Set Water Guardian", false, spell, 65, down, 66 },
            { "the last random spell is the last", false, spell, 71, down, 71 },
            { "Petrification is not listed", false, spell, 72, enter, 0 },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            // Set for each case, because the edition stays as the previous case left it.
            setExpansionMap( c.expansion );
            EXPECT_EQ( run( c.script, [&] { return c.open( c.given ); } ), c.expected );
        }

        // The artifact is made from its id alone: a spell scroll comes without a spell.
        setExpansionMap( true );
        const Artifact scroll = run( enter, [] { return Dialog::Windows::SelectArtifact( Artifact::SPELL_SCROLL ); } );
        EXPECT_EQ( scroll.GetID(), Artifact::SPELL_SCROLL );
        EXPECT_EQ( scroll.GetSpell(), Spell::NONE );
    }

    TEST_F( PickerTest, TheMonsterPickersWorkedExample )
    {
        // 21 is the bottom row of the window that starts with 17.
        for ( int32_t row = 0; row < 5; ++row ) {
            SCOPED_TRACE( row );
            // The window opens again for each row, so the top is 21 - 5 + 1 = 17 each time and the
            // clicked row adds its own number. Row 4 is monster 21 itself, already highlighted on
            // opening.
            EXPECT_EQ( run( clickAt( rowPoint( 260, 5, row ) ) + enter, [] { return Dialog::Windows::SelectMonster( 21 ).GetID(); } ),
                       17 + row );
        }
        // Monster 66 at the bottom of the last window.
        EXPECT_EQ( run( clickAt( rowPoint( 260, 5, 0 ) ) + enter, [] { return Dialog::Windows::SelectMonster( 66 ).GetID(); } ), 62 );
    }

    // Kept apart from the common table because this picker takes no id and returns a pair. Each
    // skill fills three rows, Basic, Advanced and Expert, so a row splits into row / 3 for the
    // skill and row % 3 for the level. Row 4 is the second skill at Advanced, and row 41 the
    // fourteenth at Expert.
    TEST_F( PickerTest, TheSkillPickerGivesSkillAndLevel )
    {
        struct Case
        {
            const char * what;
            Script script;
            int skill;
            int level;
        };
        // The last case pages down nine times. The 42 rows leave 37 as the last possible top,
        // which eight steps of five already reach, so paging has to stop there; window row 4 is
        // then 37 + 4 = 41.
        const std::vector<Case> cases{
            { "row 0", enter, Skill::Secondary::PATHFINDING, Skill::Level::BASIC },
            { "row 2", key( SDLK_DOWN ) + key( SDLK_DOWN ) + enter, Skill::Secondary::PATHFINDING, Skill::Level::EXPERT },
            { "row 4", clickAt( rowPoint( 310, 5, 4 ) ) + clickAt( rowPoint( 310, 5, 4 ) ), Skill::Secondary::ARCHERY,
              Skill::Level::ADVANCED },
            { "row 41, the last",
              key( SDLK_PAGEDOWN ) + key( SDLK_PAGEDOWN ) + key( SDLK_PAGEDOWN ) + key( SDLK_PAGEDOWN ) + key( SDLK_PAGEDOWN ) +
                  key( SDLK_PAGEDOWN ) + key( SDLK_PAGEDOWN ) + key( SDLK_PAGEDOWN ) + key( SDLK_PAGEDOWN ) +
                  clickAt( rowPoint( 310, 5, 4 ) ) + enter,
              Skill::Secondary::ESTATES, Skill::Level::EXPERT },
            { "cancelled", escape, Skill::Secondary::UNKNOWN, Skill::Level::NONE },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            const Skill::Secondary skill = run( c.script, [] { return Dialog::Windows::SelectSecondarySkill(); } );
            EXPECT_EQ( skill.Skill(), c.skill );
            EXPECT_EQ( skill.Level(), c.level );
        }
    }

    // Clicks on the pixels at either side of a row's edge, where a rounding error would choose the
    // neighbour. In an area of 210 pixels the row is offset * rows / 210, rounded down: for six
    // rows 69 gives 1 and 70 gives 2. With four rows the edge between rows 2 and 3 falls at 157.5,
    // so 158 must already be row 3.
    TEST_F( PickerTest, RowsAreHitByTheirSpacing )
    {
        struct Case
        {
            const char * what;
            const PickerKind & kind;
            int32_t offset;
            int row;
        };
        const PickerKind & hero = pickerKinds()[1];
        const PickerKind & spell = pickerKinds()[3];
        const PickerKind & monster = pickerKinds()[0];
        const std::vector<Case> cases{
            { "hero, 70 down", hero, 70, 2 },     { "hero, 104 down", hero, 104, 2 },     { "hero, 105 down", hero, 105, 3 },
            { "hero, 69 down", hero, 69, 1 },     { "spell, 104 down", spell, 104, 1 },   { "spell, 105 down", spell, 105, 2 },
            { "spell, 158 down", spell, 158, 3 }, { "monster, 41 down", monster, 41, 0 }, { "monster, 42 down", monster, 42, 1 },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            const norvane::Point point = itemPoint( c.kind.width, c.offset );
            // Opening with the none id puts list index 0 at the top, so window row and list index
            // are the same. The first click highlights and the second accepts; for row 0,
            // highlighted on opening, the first click is already enough.
            EXPECT_EQ( run( clickAt( point ) + clickAt( point ), [&] { return c.kind.open( c.kind.noneId ); } ), c.kind.firstId + c.row );
        }
    }

    // The creature window polls events itself while the button is down, so the test checks both
    // what the picker passes on and that the picker carries on normally afterwards.
    TEST_F( PickerTest, ARightPressOnAMonsterShowsItsWindowWhileHeld )
    {
        std::vector<HeldCreatureAnswerer::Call> calls;
        Dialog::SetAnswerer( std::make_unique<HeldCreatureAnswerer>( calls ) );

        const norvane::Point point = rowPoint( 260, 5, 1 );
        // The empty lists are polls in which nothing happens and the button stays down. The picker
        // takes the press; the creature window takes the two empty polls and the release, which
        // makes the three polls expected below.
        const Script rightHeld{ { kit::mouseMotion( point.x, point.y ), kit::mouseDown( SDL_BUTTON_RIGHT, point.x, point.y ) },
                                {},
                                {},
                                { kit::mouseUp( SDL_BUTTON_RIGHT, point.x, point.y ) } };
        // The right press leaves the picker open, so it takes Escape to end it with the none id.
        EXPECT_EQ( run( rightHeld + escape, [] { return Dialog::Windows::SelectMonster( 0 ).GetID(); } ), 0 );
        ASSERT_EQ( calls.size(), 1U );
        EXPECT_EQ( calls[0].monster, 2 );
        EXPECT_EQ( calls[0].count, 1U );
        EXPECT_EQ( calls[0].flags, 0 );
        EXPECT_FALSE( calls[0].reflected );
        EXPECT_TRUE( calls[0].rightHeld );
        EXPECT_EQ( calls[0].polls, 3 );

        // The other pickers ignore the right button.
        calls.clear();
        for ( const PickerKind & kind : pickerKinds() ) {
            // The width serves to recognise the monster picker, as no other entry of the table is
            // 260 pixels wide.
            if ( kind.width == 260 ) {
                continue;
            }
            SCOPED_TRACE( kind.name );
            const norvane::Point other = rowPoint( kind.width, kind.rows, 1 );
            const Script press{ { kit::mouseMotion( other.x, other.y ), kit::mouseDown( SDL_BUTTON_RIGHT, other.x, other.y ) },
                                { kit::mouseUp( SDL_BUTTON_RIGHT, other.x, other.y ) } };
            // OK gives the first id although the press was over the second row, so the right
            // button moves no highlight either.
            EXPECT_EQ( run( press + enter, [&] { return kind.open( kind.noneId ); } ), kind.firstId );
        }
        EXPECT_TRUE( calls.empty() );
    }

    // The number of middle pieces is fixed and does not grow with the window, so the test draws
    // the background at the picker's height and at a taller one and expects the same eight pieces
    // in both.
    TEST_F( PickerTest, TheScrollColumnHasEightMiddlePieces )
    {
        const norvane::Sprite & top = norvane::AGG::GetICN( ICN::LISTBOX, 7 );
        const norvane::Sprite & middle = norvane::AGG::GetICN( ICN::LISTBOX, 8 );
        const norvane::Sprite & bottom = norvane::AGG::GetICN( ICN::LISTBOX, 9 );
        // An empty sprite would match at any position, and the checks for the middle pieces would
        // then prove nothing.
        ASSERT_FALSE( middle.empty() );
        for ( const int32_t height : { Dialog::pickerHeight, 400 } ) {
            SCOPED_TRACE( height );
            // Clears the pieces drawn for the previous height, which would otherwise still be
            // found at the same places.
            display().fill( 0 );
            const norvane::Rect area{ 100, 50, 300, height };
            Dialog::SelectEnum list( area );
            list.RedrawBackground( { area.x, area.y } );
            const int32_t columnX = area.x + area.width - 25;
            EXPECT_TRUE( showsSprite( display(), top, columnX, area.y + 45 ) );
            // The pieces stand 19 pixels apart, the first at 63 below the top of the area and the
            // eighth at 196. A ninth would stand at 215.
            for ( int32_t piece = 1; piece <= 8; ++piece ) {
                EXPECT_TRUE( showsSprite( display(), middle, columnX, area.y + 44 + 19 * piece ) ) << piece;
            }
            EXPECT_FALSE( showsSprite( display(), middle, columnX, area.y + 44 + 19 * 9 ) ) << "a ninth piece";
            // Unlike the other pieces, the bottom one is placed from the lower edge, so it moves
            // down as the area grows.
            EXPECT_TRUE( showsSprite( display(), bottom, columnX, area.y + height - 74 ) );
        }
    }

    // Calls go through Dialog itself here and not through Dialog::Windows, so they reach a picker
    // only by way of the installed answerer. The ids come back unchanged because OK accepts the
    // row highlighted on opening.
    TEST_F( PickerTest, TheProgramsAnswererOpensTheRealPickers )
    {
        Dialog::SetAnswerer( std::make_unique<Dialog::ProgramAnswerer>() );
        EXPECT_EQ( run( enter, [] { return Dialog::SelectMonster( 21 ).GetID(); } ), 21 );
        // The returned id alone would not show that a window was open; the recorded frames do.
        EXPECT_FALSE( _frames.empty() );
        EXPECT_EQ( run( enter, [] { return Dialog::SelectArtifact( 5 ).GetID(); } ), 5 );
        EXPECT_EQ( run( enter, [] { return Dialog::SelectSpell( 3 ).GetID(); } ), 3 );
        EXPECT_EQ( run( enter, [] { return Dialog::SelectHeroes( 7 ); } ), 7 );
        EXPECT_EQ( run( enter, [] { return Dialog::SelectSecondarySkill().Skill(); } ), Skill::Secondary::PATHFINDING );

        // The library's own answers stay the cancelling ones, without a window.
        Dialog::SetAnswerer( nullptr );
        // The empty script matches a call that polls nothing. If a window did open here, it would
        // find no event to close it, and frames would be recorded.
        EXPECT_EQ( run( {}, [] { return Dialog::SelectMonster( 21 ).GetID(); } ), Monster::UNKNOWN );
        EXPECT_TRUE( _frames.empty() );
    }

    // Follows the whole path from a click on the bar, through the program's answerer and the skill
    // picker, back into the hero's skills. It does not use run, since the first poll has to happen
    // before the bar is asked to process events.
    TEST_F( PickerTest, AnEditableSkillBarOpensTheRealPickerThroughTheProgramsAnswerer )
    {
        Dialog::SetAnswerer( std::make_unique<Dialog::ProgramAnswerer>() );
        kit::HeroStub hero{ Race::WIZARD };
        // Fills the free places with empty skills, so that the bar has cells which can be clicked
        // to choose a skill.
        hero.secondary.FillMax( Skill::Secondary() );
        SecondarySkillsBar bar( hero, true, true );
        bar.SetContent( hero.secondary.ToVector() );
        bar.SetGrid( 8, 1 );
        bar.SetPos( 0, 200 );

        // The click on the bar's first (empty) cell in one poll, then the picker's row 4 clicked twice.
        const norvane::Point row = rowPoint( 310, 5, 4 );
        const Script script =
            Script{ { kit::mouseMotion( 5, 205 ), kit::mouseDown( SDL_BUTTON_LEFT, 5, 205 ), kit::mouseUp( SDL_BUTTON_LEFT, 5, 205 ) } } +
            clickAt( row ) + clickAt( row );
        display().fill( pickerBackdrop );
        const norvane::Image before( display() );
        kit::DialogEvents events( script );
        // Takes the first poll of the script, so the click on the bar is already in the event
        // state when QueueEventProcessing looks at it. The picker opened from there consumes the
        // remaining four polls, which gives the five expected below.
        LocalEvent::Get().HandleEvents( false );
        EXPECT_TRUE( bar.QueueEventProcessing() );
        EXPECT_EQ( events.overrun(), 0U );
        EXPECT_EQ( events.polls(), 5U );
        EXPECT_EQ( kit::imageLayer( display() ), kit::imageLayer( before ) );
        // Read from the hero rather than the bar, so the choice must really have been stored. Row
        // 4 is the second skill at its second level.
        EXPECT_EQ( hero.secondary.ToVector()[0].Skill(), Skill::Secondary::ARCHERY );
        EXPECT_EQ( hero.secondary.ToVector()[0].Level(), Skill::Level::ADVANCED );
    }

    // Takes one frame from each run, saves the pictures for viewing and compares their pixels with
    // known sums. A deliberate change in how a picker is drawn needs new sums here.
    TEST_F( PickerTest, Gallery )
    {
        static const std::map<std::string, uint32_t> checksums{
            { "picker_artifact_first.png", 1443110949U },   { "picker_artifact_none.png", 2856587776U },
            { "picker_artifact_scrolled.png", 297577080U }, { "picker_hero_first.png", 2518027637U },
            { "picker_hero_none.png", 968462319U },         { "picker_hero_scrolled.png", 963339171U },
            { "picker_monster_first.png", 3447197183U },    { "picker_monster_none.png", 786834758U },
            { "picker_monster_scrolled.png", 1580176929U }, { "picker_skill_first.png", 61049597U },
            { "picker_skill_scrolled.png", 1895568205U },   { "picker_spell_first.png", 1122016941U },
            { "picker_spell_none.png", 1856672870U },       { "picker_spell_scrolled.png", 2801787513U },
        };
        std::map<std::string, norvane::Image> pictures;
        // Runs a window and keeps the frame with the given number, 0 being the picture on opening.
        // The wrapper returns 0 because run needs a value, while the picker's own result does not
        // matter here.
        const auto keep = [&]( const std::string & name, const Script & script, const size_t frame, const std::function<void()> & window ) {
            run( script, [&] {
                window();
                return 0;
            } );
            // Checked before the frame is read. A failed assertion leaves only this lambda, so the
            // other pictures are still made.
            ASSERT_GT( _frames.size(), frame ) << name;
            pictures[name] = _frames[frame];
        };
        for ( const PickerKind & kind : pickerKinds() ) {
            const std::string name = std::string( "picker_" ) + kind.name;
            keep( name + "_first.png", escape, 0, [&] { kind.open( kind.noneId ); } );
            // Index 30 lies past the first window of all four lists, so the picker opens scrolled
            // with that entry highlighted at the bottom.
            keep( name + "_scrolled.png", escape, 0, [&] { kind.open( kind.firstId + 30 ); } );
            keep( name + "_none.png", escape, 0, [&] { kind.open( kind.unlistedId ); } );
        }
        keep( "picker_skill_first.png", escape, 0, [] { Dialog::Windows::SelectSecondarySkill(); } );
        // The skill picker opens on its first row: seven steps down scroll the eighth row to the bottom.
        Script sevenDown;
        for ( int step = 0; step < 7; ++step ) {
            sevenDown = sevenDown + key( SDLK_DOWN );
        }
        // This picker cannot be opened on a chosen row, so keys do the scrolling. Frame 0 is the
        // opening picture and each key adds one, so frame 7 shows row 7 highlighted under a window
        // that starts at row 3.
        keep( "picker_skill_scrolled.png", sevenDown + escape, 7, [] { Dialog::Windows::SelectSecondarySkill(); } );

        std::filesystem::create_directories( pickersGalleryFolder );
        for ( const auto & picture : pictures ) {
            const std::string path = pickersGalleryFolder + "/" + picture.first;
            // Saved before the comparison, so the picture is there to look at when its sum does
            // not match.
            ASSERT_TRUE( norvane::Save( picture.second, path ) ) << path;
            const std::vector<uint8_t> pixels = kit::imageLayer( picture.second );
            // The sum covers the palette indexes of the picture and not the saved file, so the way
            // the PNG is compressed has no influence on it.
            const uint32_t sum = norvane::calculateCRC32( pixels.data(), pixels.size() );
            const auto expected = checksums.find( picture.first );
            if ( expected == checksums.end() ) {
                // A picture without an entry fails the test but prints its sum, and the loop goes
                // on to the remaining pictures.
                ADD_FAILURE() << "no checksum for " << picture.first << ": " << sum;
                continue;
            }
            EXPECT_EQ( sum, expected->second ) << "see " << path;
        }
    }
} // namespace pickers_test
