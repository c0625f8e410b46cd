// The mage guild and tavern windows, run through their real input loops on a display
// larger than the windows: slots, pictures and texts read back from the coded frames of
// the guild's sheets, spell pop-ups read from their echo in text support mode, and the
// tavern's scenes stepped on a delay clock that the script moves poll by poll. Every
// window must leave the display and the cursor as it found them.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "agg_image.h"
#include "artifact.h"
#include "building_tables.h"
#include "castle.h"
#include "color.h"
#include "cursor.h"
#include "dialog_frame.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "interface_basic.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_guild_sheets.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_picture_checks.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "logging.h"
#include "race.h"
#include "screen.h"
#include "serialize.h"
#include "settings.h"
#include "spell.h"
#include "spell_storage.h"
#include "text.h"
#include "tools.h"
#include "ui_text.h"
#include "world.h"

namespace guild_window_test {
    namespace {
        using Polls = std::vector<std::vector<SDL_Event>>;

        // Never a colour of a coded frame: what shows it was not drawn on.
        constexpr uint8_t background = 0;
        // Both sizes exceed the window's 640 x 480 so that a plain margin remains on every side.
        // onlyTheWindowDrawn() needs that margin, and so do the checks of the column just left of
        // the guild's picture.
        constexpr int32_t displayWidth = 800;
        constexpr int32_t displayHeight = 600;
        // A battle cursor, hidden: what the windows find and must leave.
        constexpr int outsideTheme = 0x2003;
        // The tavern scene's delay: by default the clock moves on by one scene per poll.
        constexpr uint64_t tavernStep = 200;

        // The window's top left corner when it is centred on the display: ( 800 - 640 ) / 2 = 80
        // and ( 600 - 480 ) / 2 = 60. Positions inside the window are added to this point to get
        // display positions.
        const norvane::Point origin{ ( displayWidth - 640 ) / 2, ( displayHeight - 480 ) / 2 };

        // One row of the guild's window. `top` is measured from the window's top edge, and `slots`
        // leaves out the further slot that a Wizard town has for its library.
        struct RowPlace
        {
            int level;
            int32_t top;
            int32_t slots;
        };

        // The rows stand from level 5 at the top to level 1 at the bottom, 90 pixels apart.
        // rowOf() finds a row by its position here, so the order must not change.
        const RowPlace rowPlaces[] = { { 5, 5, 1 }, { 4, 95, 2 }, { 3, 185, 2 }, { 2, 275, 3 }, { 1, 365, 3 } };

        const RowPlace & rowOf( const int level )
        {
            // Level 5 is entry 0 and level 1 is entry 4. The level must be from 1 to 5, since
            // nothing here checks it before the array is read.
            return rowPlaces[5 - level];
        }

        // The slot's rectangle on the display: centred 110 pixels apart from x 250 of the window.
        norvane::Rect slotArea( const int level, const int32_t slot, const bool open )
        {
            // Open and closed slots differ in width but share their centre, because half of the
            // chosen width is taken off again. Slot 1 of level 1 is centred on x 80 + 250 + 110 =
            // 440 and starts at y 60 + 365 = 425 in either state.
            const int32_t width = open ? kit::guildOpenSlotWidth : kit::guildClosedSlotWidth;
            return { origin.x + 250 + slot * 110 - width / 2, origin.y + rowOf( level ).top, width, kit::guildSlotHeight };
        }

        // The point that the scripts press. Halves are rounded down, so for a rectangle of at
        // least one pixel each way the point lies inside it.
        norvane::Point centreOf( const norvane::Rect & area )
        {
            return { area.x + area.width / 2, area.y + area.height / 2 };
        }

        // The rectangle of the picture shows that coded frame from its column `fromX` on, row by row.
        bool showsFrame( const norvane::Image & picture, const int sheet, const uint32_t frame, const norvane::Rect & area,
                         const int32_t fromX = 0 )
        {
            for ( int32_t y = 0; y < area.height; ++y ) {
                for ( int32_t x = 0; x < area.width; ++x ) {
                    // The comparison is exact for every pixel, so anything drawn over the frame
                    // makes it fail. The rectangle must lie wholly inside the picture, as the
                    // index is not checked, and a rectangle without width or height counts as
                    // shown.
                    if ( picture.image()[( area.y + y ) * picture.width() + area.x + x] !=
                         kit::mapSheetColour( sheet, frame, fromX + x, y ) ) {
                        return false;
                    }
                }
            }
            return true;
        }

        // The sprite alone, without its offset.
        norvane::Image spriteAlone( const norvane::Sprite & sprite )
        {
            // The image has the sprite's own size and the sprite goes to (0, 0), so a caller adds
            // the expected position itself and tests drawing and placement together.
            norvane::Image alone( sprite.width(), sprite.height() );
            alone.reset();
            norvane::Blit( sprite, alone, 0, 0 );
            return alone;
        }

        norvane::Image textAlone( const std::string & text, const int font, const int32_t width )
        {
            TextBox box( text, font, static_cast<uint32_t>( width ) );
            // An empty text may measure no height at all, so at least one row is kept and the
            // image is never created empty. The width is the wrapping width and not the width of
            // the text, so the lines break where the window's do.
            norvane::Image alone( width, std::max( box.h(), 1 ) );
            alone.reset();
            box.Blit( 0, 0, alone );
            return alone;
        }

        // The first line of every box that was echoed, with " OK" added for a box that waits for OK.
        std::vector<std::string> boxHeadlines( const std::string & said )
        {
            std::vector<std::string> headlines;
            for ( const std::string & box : kit::boxesSaid( said ) ) {
                const bool ok = box.find( "to choose OK." ) != std::string::npos;
                // A box without a line break is taken whole, since find() then gives npos. A box
                // headed "Name" that waits for its button becomes "Name OK", while a held pop-up
                // stays "Name", and this tells a left click from a right press.
                headlines.push_back( box.substr( 0, box.find( '\n' ) ) + ( ok ? " OK" : "" ) );
            }
            return headlines;
        }

        Polls rightHold( const norvane::Point & point )
        {
            // Press and release are two separate polls. The pop-up opens on the first and stays up
            // until the second, so a window that opens none spends the same two polls and the
            // count of polls holds either way.
            return { { kit::mouseMotion( point.x, point.y ), kit::mouseDown( SDL_BUTTON_RIGHT, point.x, point.y ) },
                     { kit::mouseUp( SDL_BUTTON_RIGHT, point.x, point.y ) } };
        }

        // Moves the delay clock on by a step at the end of every poll, and notes the cursor's theme as each begins.
        class ClockedEvents : public kit::DialogEvents
        {
        public:
            // The clock is taken by reference and must outlive this object. It is the fixture's
            // `_now`, which the delay clock reads too, so a step made here is what the window's
            // delays see next.
            ClockedEvents( Polls polls, uint64_t & clock, const uint64_t step )
                : DialogEvents( std::move( polls ) ), _clock( clock ), _step( step )
            {}

            bool poll( SDL_Event & event ) override
            {
                // One poll is a run of calls that ends when no event is left. The flag marks its
                // first call, so the theme is noted once for each poll, even an empty one, and
                // themes()[i] belongs to poll i.
                if ( !_inPoll ) {
                    _inPoll = true;
                    _themes.push_back( Cursor::Get().Themes() );
                }
                if ( DialogEvents::poll( event ) ) {
                    return true;
                }
                // The clock moves only once the poll's events are used up. All events of a poll
                // therefore see the same time, and the first poll still sees the time at which the
                // window opened.
                _inPoll = false;
                _clock += _step;
                return false;
            }

            const std::vector<int> & themes() const { return _themes; }

        private:
            uint64_t & _clock;
            const uint64_t _step;
            bool _inPoll{ false };
            std::vector<int> _themes;
        };

        // What a run of a window leaves for the checks: `frames` has a picture of the display for
        // each poll, taken before that poll's events act, and `boxes` has the headlines from
        // boxHeadlines() in the order they were echoed.
        struct Shown
        {
            std::vector<norvane::Image> frames;
            std::vector<std::string> boxes;
        };

        // Spells by id; a guild's general list then its library list, as a saved game holds them.
        void setGuildSpells( Castle & town, const std::vector<int> & general, const std::vector<int> & library )
        {
            SpellStorage generalSpells;
            SpellStorage librarySpells;
            for ( const int id : general ) {
                generalSpells.push_back( Spell( id ) );
            }
            for ( const int id : library ) {
                librarySpells.push_back( Spell( id ) );
            }
            // The guild is filled by reading it from a stream, so the two lists must be written in
            // the order in which the guild reads them. Swapping them would put the library's
            // spells among the general ones.
            StreamBuf bytes;
            bytes << generalSpells << librarySpells;
            bytes >> town.GetMageGuild();
            // A failed assertion leaves only this function. The calling test goes on, but it is
            // already marked as failed.
            ASSERT_FALSE( bytes.fail() );
        }

        // The first spells of each level in the spell table: `count` of the level after skipping `skip`.
        std::vector<int> spellsOfLevels( const std::vector<size_t> & counts, const size_t skip )
        {
            std::vector<int> ids;
            // The ids come out by rising level and, within a level, in table order. With counts {
            // 0, 1, 0, 0, 0 } and a skip of 3 the result is one id, the fourth spell of level 2.
            // If the table has too few spells of a level, the result is simply shorter.
            for ( int level = 1; level <= 5; ++level ) {
                size_t seen = 0;
                for ( int id = Spell::FIREBALL; id < Spell::RANDOM && seen < skip + counts[static_cast<size_t>( level - 1 )]; ++id ) {
                    if ( Spell( id ).Level() == level ) {
                        // Skipped spells count in `seen` as well, which is why the loop runs up to
                        // `skip` plus the count and not to the count alone.
                        if ( seen >= skip ) {
                            ids.push_back( id );
                        }
                        ++seen;
                    }
                }
            }
            return ids;
        }

        // A full guild's general spells, and one library spell of each level after them.
        const std::vector<int> generalSpells = spellsOfLevels( { 3, 3, 2, 2, 1 }, 0 );
        // The skip of 3 equals the largest count in the general list, so no library spell repeats
        // a general one and a slot that shows the wrong list is noticed.
        const std::vector<int> librarySpells = spellsOfLevels( { 1, 1, 1, 1, 1 }, 3 );

        // The guild buildings up to a level.
        uint32_t guildUpTo( const int level )
        {
            uint32_t built = 0;
            for ( int current = 1; current <= level; ++current ) {
                // This relies on the guild buildings being consecutive bits from BUILD_MAGEGUILD1
                // upwards. Level 3 sets the first three of them, and level 0 runs the loop no
                // times and gives 0, a town without a guild.
                built |= BUILD_MAGEGUILD1 << ( current - 1 );
            }
            return built;
        }

        // The shared ground of the guild, tavern and gallery tests. SetUp() changes program-wide
        // state and TearDown() puts it back, so something added to one usually needs its
        // counterpart in the other.
        class GuildWindowTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                ASSERT_TRUE( _session.isReady() );
                norvane::Display::instance().resize( displayWidth, displayHeight );
                // The player's setting is noted before it is changed, because TearDown() writes it
                // back. Tests may then switch the interface freely without restoring it
                // themselves.
                _evil = Settings::Get().ExtGameEvilInterface();
                Settings::Get().SetEvilInterface( false );
                Game::HotKeysDefaults();
                LocalEvent::Get().PauseCycling();
                // In this mode the dialogs echo their text to the error stream. show() captures
                // that stream, and without the echo each list of boxes would be empty.
                Logging::setTextSupportMode( true );
                // The clock is replaced before the delays are initialised, so that they start from
                // the scripted time and not from the real one. TearDown() keeps the same order on
                // the way back.
                Game::setDelayClock( [this] { return _now; } );
                Game::AnimateDelaysInitialize();
                kit::WorldBuilder( 8, 8 ).build();
                // Some tests read the last request by its town and window, so requests left from
                // before must not be there.
                Interface::Basic::Get().clearRequests();
            }

            void TearDown() override
            {
                // The installed clock holds a pointer to this fixture, so it has to be taken out
                // before the fixture is destroyed.
                Game::setDelayClock( {} );
                Game::AnimateDelaysInitialize();
                world.Reset();
                Interface::Basic::Get().clearRequests();
                Logging::setTextSupportMode( false );
                LocalEvent::Get().ResumeCycling();
                Settings::Get().SetEvilInterface( _evil );
                norvane::Display::instance().resize( 640, 480 );
                kit::emptySpriteStore();
            }

            // Runs the window with the script on a plain display under a hidden battle cursor, and checks that it
            // used the script up, showed the plain pointer meanwhile and put the display and the cursor back.
            template <typename Window>
            Shown show( const std::string & name, const Polls & polls, const Window & window, const uint64_t clockStep = tavernStep )
            {
                // A known state is set up first: one background colour, a copy of it, and a hidden
                // cursor with a theme that the window does not use. Each can then be compared
                // after the window has closed.
                norvane::Display & display = norvane::Display::instance();
                display.fill( background );
                norvane::Image before( display.width(), display.height() );
                norvane::Copy( display, before );
                Cursor::Get().SetThemes( outsideTheme );
                norvane::cursor().show( false );

                Shown shown;
                {
                    // The script is the window's only source of events inside this block, so it
                    // must end with something that closes the window. Its records are read before
                    // the block ends, because they go with the object.
                    ClockedEvents events( polls, _now, clockStep );
                    // Capturing begins right before the window and is ended by reading the text,
                    // so the boxes belong to this run alone.
                    testing::internal::CaptureStderr();
                    window();
                    shown.boxes = boxHeadlines( testing::internal::GetCapturedStderr() );
                    shown.frames = events.frames();
                    // The two counts work together. An overrun means that the window was still
                    // open when the script ended, and fewer polls than scripted mean that it
                    // closed too early. They are expectations and not assertions, so the checks on
                    // what was left behind still run.
                    EXPECT_EQ( events.overrun(), 0u ) << name;
                    EXPECT_EQ( events.polls(), polls.size() ) << name;
                    for ( size_t i = 0; i < events.themes().size(); ++i ) {
                        // A pop-up held by the right button hides the cursor; the window shows it.
                        EXPECT_EQ( events.themes()[i], Cursor::POINTER ) << name << " poll " << i;
                    }
                    EXPECT_TRUE( !events.cursorVisible().empty() && events.cursorVisible().front() ) << name;
                }

                EXPECT_EQ( Cursor::Get().Themes(), outsideTheme ) << name;
                EXPECT_FALSE( norvane::cursor().isVisible() ) << name;
                // All 800 x 600 pixels are compared, so a single pixel left by the window or by
                // one of its pop-ups fails the run.
                EXPECT_TRUE( std::equal( before.image(), before.image() + displayWidth * displayHeight, display.image() ) ) << name;
                return shown;
            }

            Shown showGuild( const std::string & name, const Castle & town, const CastleHeroes & heroes, Polls polls )
            {
                // The closing key is added here, so a case lists only what it tries and an empty
                // script still gives one poll and one picture. If an unexpected box were open, it
                // would take this key instead and the window would overrun the script.
                polls.push_back( kit::keyStroke( SDLK_ESCAPE ) );
                return show( name, polls, [&] { town.OpenMageGuild( heroes ); } );
            }

            // Members are built in the order they are declared and destroyed in reverse, so the
            // video session exists before the sheets and outlasts them.
            kit::VideoSession _session;
            kit::SheetDataSet _sheets{ kit::datasetGuildEntries() };
            // The scripted time in milliseconds. It only grows and is not set back between runs
            // within a test.
            uint64_t _now{ 1000 };
            bool _evil{ false };
        };

        // Nothing outside the window's 640 x 480 was drawn on.
        bool onlyTheWindowDrawn( const norvane::Image & picture )
        {
            const norvane::Rect window( origin.x, origin.y, 640, 480 );
            for ( int32_t y = 0; y < picture.height(); ++y ) {
                for ( int32_t x = 0; x < picture.width(); ++x ) {
                    // The corner (80, 60) belongs to the window and (79, 60) does not. One pixel
                    // of another colour outside is enough to fail.
                    if ( !window.contains( { x, y } ) && picture.image()[y * picture.width() + x] != background ) {
                        return false;
                    }
                }
            }
            return true;
        }
    } // namespace

    // For each case every slot of every row is checked against what the guild itself offers, so
    // the test covers the placing of the spells and the choice between open and closed slots.
    TEST_F( GuildWindowTest, RowsShowTheSpellsOfTheBuiltLevelsAndCloseTheRest )
    {
        struct Case
        {
            const char * name;
            int race;
            int guildLevel;
            bool library;
        };
        const Case cases[] = {
            { "a guild of level 2", Race::KNIGHT, 2, false },
            { "a full guild", Race::SORCERESS, 5, false },
            { "no guild", Race::BARBARIAN, 0, false },
            { "a Wizard guild of level 3 without the library", Race::WIZARD, 3, false },
            { "a Wizard guild of level 3 with the library", Race::WIZARD, 3, true },
        };
        for ( const Case & c : cases ) {
            Castle town( c.race, Color::BLUE, "Ardel", { 3, 3 },
                         guildUpTo( c.guildLevel ) | ( c.library ? static_cast<uint32_t>( BUILD_SPEC ) : 0U ) );
            // Every case gets the full lists, even the town without a guild. A slot is therefore
            // closed because its building is missing and not because there is no spell for it.
            setGuildSpells( town, generalSpells, librarySpells );
            const Shown shown = showGuild( c.name, town, {}, {} );
            ASSERT_FALSE( shown.frames.empty() ) << c.name;
            const norvane::Image & picture = shown.frames.front();
            EXPECT_TRUE( onlyTheWindowDrawn( picture ) ) << c.name;

            for ( const RowPlace & row : rowPlaces ) {
                const SpellStorage offered = town.GetMageGuild().GetSpells( c.guildLevel, c.library, row.level );
                const bool wizard = c.race == Race::WIZARD;
                // A Wizard town has the library's slot in each row whether or not the library is
                // built. Without it the slot is there but closed, and other races have no such
                // slot.
                const int32_t slots = row.slots + ( wizard ? 1 : 0 );
                // With a Wizard guild of level 3 and the library, the row of level 1 offers 3 + 1
                // = 4 spells and the row of level 4 offers none.
                EXPECT_EQ( offered.size(), static_cast<size_t>( c.guildLevel >= row.level ? row.slots + ( c.library ? 1 : 0 ) : 0 ) )
                    << c.name << " level " << row.level;
                for ( int32_t slot = 0; slot < slots; ++slot ) {
                    // Slots count from 0, so the index equal to the row's own number of slots is
                    // the one past the general spells: slot 3 in the row of level 1. Its spell is
                    // likewise looked up as the last one offered.
                    const bool librarySlot = slot == row.slots;
                    const bool open = c.guildLevel >= row.level && ( !librarySlot || c.library );
                    const norvane::Rect area = slotArea( row.level, slot, open );
                    const std::string where =
                        std::string( c.name ) + " level " + std::to_string( row.level ) + " slot " + std::to_string( slot );
                    // A closed slot shows its frame in full, with neither an icon nor a name drawn
                    // over it.
                    if ( !open ) {
                        EXPECT_TRUE( showsFrame( picture, ICN::TOWNWIND, 1, area ) ) << where;
                        continue;
                    }
                    // The top rows of the open slot lie above the tallest icon.
                    EXPECT_TRUE( showsFrame( picture, ICN::TOWNWIND, 0, { area.x, area.y, area.width, 5 } ) ) << where;
                    const Spell spell = offered[static_cast<size_t>( slot )];
                    const norvane::Sprite & icon = norvane::AGG::GetICN( ICN::SPELLS, spell.IndexSprite() );
                    // The icon is centred on a point 3 pixels right of the slot's middle and 31
                    // pixels below its top. Its size is taken off here, so icons of different
                    // sizes keep the same centre.
                    EXPECT_TRUE( kit::showsDrawing( picture, spriteAlone( icon ), area.x + 3 + ( area.width - icon.width() ) / 2,
                                               area.y + 31 - icon.height() / 2 ) )
                        << where;
                    EXPECT_TRUE( kit::showsDrawing( picture, textAlone( spell.GetName(), LegacyFont::SMALL, 78 ), area.x + 18, area.y + 55 ) )
                        << where;
                }
            }
        }
    }

    // The test has two halves: no other picture frame appears anywhere on the display, and the
    // right one stands in its place with both side edges where they belong.
    TEST_F( GuildWindowTest, ThePictureIsTheBuiltLevelCentredInTheLeftColumn )
    {
        struct Case
        {
            int race;
            int guildLevel;
            int sheet;
        };
        const Case cases[] = {
            { Race::KNIGHT, 1, ICN::MAGEGLDK },      { Race::BARBARIAN, 2, ICN::MAGEGLDB }, { Race::SORCERESS, 3, ICN::MAGEGLDS },
            { Race::WARLOCK, 4, ICN::MAGEGLDW },     { Race::WIZARD, 5, ICN::MAGEGLDZ },    { Race::NECROMANCER, 1, ICN::MAGEGLDN },
            { Race::NECROMANCER, 0, ICN::MAGEGLDN }, { Race::KNIGHT, 0, ICN::MAGEGLDK },
        };
        const int sheets[] = { ICN::MAGEGLDK, ICN::MAGEGLDB, ICN::MAGEGLDS, ICN::MAGEGLDW, ICN::MAGEGLDZ, ICN::MAGEGLDN };
        for ( const Case & c : cases ) {
            Castle town( c.race, Color::BLUE, "Ardel", { 3, 3 }, guildUpTo( c.guildLevel ) );
            const std::string name = std::to_string( c.race ) + " level " + std::to_string( c.guildLevel );
            const Shown shown = showGuild( name, town, {}, {} );
            ASSERT_FALSE( shown.frames.empty() ) << name;
            const kit::DecodedPicture decoded( shown.frames.front() );

            for ( const int sheet : sheets ) {
                for ( uint32_t frame = 0; frame < kit::guildPictureFrames; ++frame ) {
                    // Frames count from 0 and levels from 1, so level 3 shows frame 2. A town
                    // without a guild expects no frame at all, not even from its own race's sheet.
                    const bool expected = c.guildLevel > 0 && sheet == c.sheet && frame == static_cast<uint32_t>( c.guildLevel - 1 );
                    if ( !expected ) {
                        EXPECT_EQ( decoded.count( sheet, frame ), 0u ) << name << " sheet " << sheet << " frame " << frame;
                    }
                }
            }
            if ( c.guildLevel == 0 ) {
                continue;
            }
            // From here on the town has a guild, so the level less one cannot fall below 0.
            const uint32_t frame = static_cast<uint32_t>( c.guildLevel - 1 );
            const int32_t width = kit::guildPictureWidth( frame );
            const int32_t height = kit::guildPictureHeight( frame );
            // Centred on x 100 of the window, standing on y 290, and cut to the 200 pixels of the left column.
            const int32_t placedX = origin.x + 100 - width / 2;
            const int32_t top = origin.y + 290 - height;
            // A picture wider than the column loses both sides. One of 240 pixels would be placed
            // at x 80 + 100 - 120 = 60 and be visible from 80 to 280, so its first visible column
            // would be column 20 of the frame.
            const int32_t left = std::max( placedX, origin.x );
            const int32_t right = std::min( placedX + width, origin.x + 200 );
            const norvane::Image & picture = shown.frames.front();
            EXPECT_TRUE( showsFrame( picture, c.sheet, frame, { left, top, right - left, height }, left - placedX ) ) << name;
            // The column on either side must not go on with the frame. This catches a picture that
            // is not cut at the edge of the left column, which the check of the visible part would
            // let pass.
            EXPECT_FALSE( showsFrame( picture, c.sheet, frame, { left - 1, top, 1, height }, left - 1 - placedX ) ) << name;
            EXPECT_FALSE( showsFrame( picture, c.sheet, frame, { right, top, 1, height }, right - placedX ) ) << name;
        }
    }

    // The book of either hero is enough, whether that hero is the guest or the guard, and without
    // any book the spells are only said to be available.
    TEST_F( GuildWindowTest, TheStatusSaysTheSpellsWereAddedWhenAHeroInTownHasABook )
    {
        struct Case
        {
            const char * name;
            bool guest;
            bool guestBook;
            bool guard;
            bool guardBook;
            const char * status;
        };
        const char * added = "The above spells have been added to your book.";
        const char * available = "The above spells are available here.";
        const Case cases[] = {
            { "no hero", false, false, false, false, available },
            { "a guest without a book", true, false, false, false, available },
            { "a guest with a book", true, true, false, false, added },
            { "a guest without a book and a guard with one", true, false, true, true, added },
            { "a guard without a book", false, false, true, false, available },
        };
        for ( const Case & c : cases ) {
            Heroes guest( 5, Race::KNIGHT );
            Heroes guard( 6, Race::KNIGHT );
            // The bags are emptied so that nothing a new hero may carry decides the outcome.
            // Afterwards a hero has a book only if the case gives one below.
            for ( Heroes * hero : { &guest, &guard } ) {
                for ( Artifact & artifact : hero->GetBagArtifacts() ) {
                    artifact = Artifact();
                }
            }
            if ( c.guestBook ) {
                guest.SpellBookActivate();
            }
            if ( c.guardBook ) {
                guard.SpellBookActivate();
            }
            Castle town( Race::KNIGHT, Color::BLUE, "Ardel", { 3, 3 }, guildUpTo( 1 ) );
            // A null pointer stands for an empty place, the guest's first and the guard's second.
            // Both heroes exist in every case but are passed only when the case names them.
            const Shown shown = showGuild( c.name, town, { c.guest ? &guest : nullptr, c.guard ? &guard : nullptr }, {} );
            ASSERT_FALSE( shown.frames.empty() ) << c.name;

            // The status stands on the bar along the window's bottom, centred on x 280.
            norvane::Image bar = kit::codedFrame( ICN::WELLXTRA, 2, kit::guildBarWidth, kit::guildBarHeight );
            const Text status( c.status, LegacyFont::NORMAL );
            // Half the text's width is taken off so that its middle falls on x 280: a status of
            // 300 pixels would start at 130. The vertical 2 is measured from the top of the bar.
            status.Blit( 280 - status.w() / 2, 2, bar );
            norvane::Image shownBar( kit::guildBarWidth, kit::guildBarHeight );
            norvane::Copy( shown.frames.front(), origin.x, origin.y + 461, shownBar, 0, 0, kit::guildBarWidth, kit::guildBarHeight );
            // The test builds the expected bar itself and compares it whole, so leftovers of
            // another text beside the status fail as well.
            EXPECT_TRUE( std::equal( bar.image(), bar.image() + kit::guildBarWidth * kit::guildBarHeight, shownBar.image() ) ) << c.name;
        }
    }

    TEST_F( GuildWindowTest, OnlySlotsHoldingASpellShowIt )
    {
        // Level 3 is built, but the saved guild holds only two spells of level 1.
        const std::vector<int> levelOne = spellsOfLevels( { 2, 0, 0, 0, 0 }, 0 );
        const std::vector<int> levelThree = spellsOfLevels( { 0, 0, 2, 0, 0 }, 0 );
        std::vector<int> general = levelOne;
        general.insert( general.end(), levelThree.begin(), levelThree.end() );
        Castle town( Race::WIZARD, Color::BLUE, "Ardel", { 3, 3 }, guildUpTo( 3 ) );
        // The library's list gets a spell although the town has no library. The right press on
        // that slot can then show that the building is what opens it.
        setGuildSpells( town, general, spellsOfLevels( { 0, 1, 0, 0, 0 }, 3 ) );
        const std::string first = Spell( levelOne[0] ).GetName();
        const std::string second = Spell( levelOne[1] ).GetName();
        const std::string levelThreeSecond = Spell( levelThree[1] ).GetName();
        // Kept as a point because the click below needs its x and y separately.
        const norvane::Point secondSlot = centreOf( slotArea( 1, 1, true ) );

        struct Case
        {
            const char * name;
            Polls polls;
            std::vector<std::string> boxes;
        };
        // A click opens a box that waits, so its case needs Return before the window can take the
        // final Escape. A held pop-up closes on release and needs no key. The cases that expect no
        // box would fail on the count of polls as well if one opened.
        const Case cases[] = {
            { "right button on a spell", rightHold( centreOf( slotArea( 1, 0, true ) ) ), { first } },
            { "right button on a spell of level 3", rightHold( centreOf( slotArea( 3, 1, true ) ) ), { levelThreeSecond } },
            { "a click on a spell",
              kit::leftClick( secondSlot.x, secondSlot.y ) + Polls{ kit::keyStroke( SDLK_RETURN ) },
              { second + " OK" } },
            { "right button on an empty open slot", rightHold( centreOf( slotArea( 1, 2, true ) ) ), {} },
            { "right button on a closed row", rightHold( centreOf( slotArea( 4, 0, false ) ) ), {} },
            { "right button on the unbuilt library", rightHold( centreOf( slotArea( 1, 3, false ) ) ), {} },
            { "a click on a closed row",
              kit::leftClick( centreOf( slotArea( 5, 0, false ) ).x, centreOf( slotArea( 5, 0, false ) ).y ),
              {} },
            { "right button on the picture", rightHold( { origin.x + 100, origin.y + 200 } ), {} },
        };
        for ( const Case & c : cases ) {
            const Shown shown = showGuild( c.name, town, {}, c.polls );
            // The lists are compared whole, so a wrong spell, a second box or a missing " OK" all
            // fail.
            EXPECT_EQ( shown.boxes, c.boxes ) << c.name;
        }
    }

    // Each case closes the window by its own script, so show() is called directly. The Escape that
    // showGuild() adds would stay unused and fail the count of polls.
    TEST_F( GuildWindowTest, TheExitButtonAndBothDefaultKeysClose )
    {
        // The middle of the button, which starts at (578, 461) of the window.
        const norvane::Point exitButton( origin.x + 578 + kit::guildExitWidth / 2, origin.y + 461 + kit::guildExitHeight / 2 );
        struct Case
        {
            const char * name;
            Polls polls;
        };
        const Case cases[] = {
            { "exit button", kit::leftClick( exitButton.x, exitButton.y ) },
            { "escape", { kit::keyStroke( SDLK_ESCAPE ) } },
            { "enter", { kit::keyStroke( SDLK_RETURN ) } },
        };
        Castle town( Race::KNIGHT, Color::BLUE, "Ardel", { 3, 3 }, guildUpTo( 2 ) );
        for ( const Case & c : cases ) {
            const Shown shown = show( c.name, c.polls, [&] { town.OpenMageGuild( {} ); } );
            ASSERT_FALSE( shown.frames.empty() ) << c.name;
            EXPECT_TRUE( showsFrame( shown.frames.front(), ICN::WELLXTRA, 0,
                                     { origin.x + 578, origin.y + 461, kit::guildExitWidth, kit::guildExitHeight } ) )
                << c.name;
        }
        // Held down, the button shows its pressed face.
        const Shown held =
            show( "held",
                  { { kit::mouseMotion( exitButton.x, exitButton.y ), kit::mouseDown( SDL_BUTTON_LEFT, exitButton.x, exitButton.y ) },
                    { kit::mouseUp( SDL_BUTTON_LEFT, exitButton.x, exitButton.y ) } },
                  [&] { town.OpenMageGuild( {} ); } );
        // The first picture is from before the press and the second from between press and
        // release, so the pressed face can be found only in the second.
        ASSERT_EQ( held.frames.size(), 2u );
        EXPECT_TRUE(
            showsFrame( held.frames[1], ICN::WELLXTRA, 1, { origin.x + 578, origin.y + 461, kit::guildExitWidth, kit::guildExitHeight } ) );
        // Only the last request is read. It names the window's function and the town for which it
        // was opened.
        EXPECT_EQ( Interface::Basic::Get().requests().back(), "Castle::OpenMageGuild Ardel" );
    }
} // namespace guild_window_test

namespace guild_window_test {
    namespace {
        // The scene's background with one scene on it, as the tavern draws them at (3, 3) of its picture.
        norvane::Image tavernScene( const uint32_t sceneFrame )
        {
            // The scene starts as a full background, and the figure's frame is then copied over it
            // at an offset of its own. Both are needed, since the figure covers only a part of the
            // scene.
            norvane::Image scene = kit::codedFrame( ICN::TAVWIN, 1, kit::tavernSceneWidth, kit::tavernSceneHeight );
            norvane::Copy( kit::codedFrame( ICN::TAVWIN, sceneFrame, kit::tavernFigureWidth, kit::tavernFigureHeight ), 0, 0, scene,
                           kit::tavernFigureOffsetX( sceneFrame ), kit::tavernFigureOffsetY( sceneFrame ), kit::tavernFigureWidth,
                           kit::tavernFigureHeight );
            return scene;
        }

        bool showsImage( const norvane::Image & picture, const norvane::Image & part, const int32_t x, const int32_t y )
        {
            for ( int32_t row = 0; row < part.height(); ++row ) {
                // Rows are compared one by one because the two images differ in width. The part
                // must lie wholly inside the picture, as nothing here checks the position.
                if ( !std::equal( part.image() + row * part.width(), part.image() + ( row + 1 ) * part.width(),
                                  picture.image() + ( y + row ) * picture.width() + x ) ) {
                    return false;
                }
            }
            return true;
        }

        // Expected places on the display, not within the frame. `area` is the inside of the
        // message frame, and the two heights are where the message and the rumour begin.
        struct TavernLayout
        {
            norvane::Rect area;
            norvane::Point picture;
            int32_t messageY;
            int32_t rumourY;
        };

        class TavernWindowTest : public GuildWindowTest
        {
        protected:
            // The list holds at most one rumour, so the text measured by layoutOf() and the one
            // shown by the window are the same. An empty text leaves the list empty rather than
            // holding an empty entry.
            void setRumour( const std::string & rumour )
            {
                world.GetRumorsList().clear();
                if ( !rumour.empty() ) {
                    world.GetRumorsList().push_back( rumour );
                }
            }

            // Where the tavern of the town puts its parts, measured as the window measures them.
            static TavernLayout layoutOf( const Castle & town )
            {
                // The layout depends on the current rumour and on the town's name for its tavern,
                // so the rumour must be set before this is called and the result used only while
                // it stays.
                const Text header( norvane::textOrEmpty( town.GetStringBuilding( BUILD_TAVERN ) ), LegacyFont::YELLOW_NORMAL );
                const int32_t message = TextBox( tavernMessage, LegacyFont::NORMAL, 244 ).h();
                const int32_t rumour = TextBox( world.GetRumors(), LegacyFont::NORMAL, 244 ).h();
                norvane::Rect area;
                {
                    // The 43 is the sum of the gaps used below: 10 under the header, 3 for the
                    // picture's edge, 10 above the message and 20 between the message and the
                    // rumour. The frame is built only to learn its area and is gone before show()
                    // fills the display.
                    const Dialog::FrameBox frame( header.h() + kit::tavernPictureHeight + message + rumour + 43, true );
                    area = frame.area;
                }
                const norvane::Point picture( area.x + ( area.width - kit::tavernPictureWidth ) / 2, area.y + header.h() + 10 );
                // The rumour starts 20 pixels below the end of the message: 30 + message is the
                // message's own 10, its height and a gap of 20. A message that wraps to more lines
                // therefore pushes the rumour down.
                return { area, picture, picture.y + 3 + kit::tavernPictureHeight + 10,
                         picture.y + 3 + kit::tavernPictureHeight + 30 + message };
            }

            // Shared by the measuring and the drawing checks, so that both use the same text and
            // the same wrapping.
            static constexpr const char * tavernMessage = "A generous tip for the barkeep yields the following rumor:";
        };
    } // namespace

    TEST_F( TavernWindowTest, TheRumourStandsUnderThePictureInAMessageFrame )
    {
        struct Case
        {
            const char * name;
            int race;
            bool evil;
            const char * rumour;
        };
        const Case cases[] = {
            { "a Knight tavern", Race::KNIGHT, false, "The dragon city lies in the north, past the lava fields." },
            { "the evil interface", Race::WARLOCK, true, "Gold is heavy." },
            // A world without rumours (the battle-only one) leaves the rumour empty.
            { "no rumour", Race::NECROMANCER, false, "" },
        };
        for ( const Case & c : cases ) {
            // The interface is chosen before the layout is measured, because the frame is built
            // under that setting. TearDown() restores it after the last case.
            Settings::Get().SetEvilInterface( c.evil );
            setRumour( c.rumour );
            const Castle town( c.race, Color::BLUE, "Ardel", { 3, 3 }, BUILD_TAVERN );
            const TavernLayout layout = layoutOf( town );
            const Shown shown = show( c.name, { kit::keyStroke( SDLK_ESCAPE ) }, [&] { town.OpenTavern(); } );
            ASSERT_FALSE( shown.frames.empty() ) << c.name;
            const norvane::Image & picture = shown.frames.front();

            // The picture's edge around the first scene.
            EXPECT_TRUE( showsFrame( picture, ICN::TAVWIN, 0, { layout.picture.x, layout.picture.y, kit::tavernPictureWidth, 3 } ) )
                << c.name;
            // The scene starts 3 pixels inside the picture's edge. Frame 0 of the sheet is the
            // edge and frame 1 the scene's background, so the first figure is frame 2.
            EXPECT_TRUE( showsImage( picture, tavernScene( 2 ), layout.picture.x + 3, layout.picture.y + 3 ) ) << c.name;

            const Text header( norvane::textOrEmpty( town.GetStringBuilding( BUILD_TAVERN ) ), LegacyFont::YELLOW_NORMAL );
            norvane::Image headerAlone( header.w(), header.h() );
            headerAlone.reset();
            header.Blit( 0, 0, headerAlone );
            EXPECT_TRUE( kit::showsDrawing( picture, headerAlone, layout.area.x + ( layout.area.width - header.w() ) / 2, layout.area.y ) )
                << c.name;
            EXPECT_TRUE( kit::showsDrawing( picture, textAlone( tavernMessage, LegacyFont::NORMAL, 244 ), layout.area.x, layout.messageY ) )
                << c.name;
            // Without a rumour there is no text to look for, but the frame, the header, the
            // message and the button are still checked with the smaller height.
            if ( c.rumour[0] != '\0' ) {
                EXPECT_TRUE( kit::showsDrawing( picture, textAlone( c.rumour, LegacyFont::NORMAL, 244 ), layout.area.x, layout.rumourY ) )
                    << c.name;
            }

            // The button comes from a sheet that depends on the interface. It is centred in the
            // area and stands on its bottom edge.
            const norvane::Sprite & ok = norvane::AGG::GetICN( c.evil ? ICN::SYSTEME : ICN::SYSTEM, 1 );
            EXPECT_TRUE( kit::showsDrawing( picture, spriteAlone( ok ), layout.area.x + ( layout.area.width - ok.width() ) / 2,
                                       layout.area.y + layout.area.height - ok.height() ) )
                << c.name;
        }
    }

    // The test keeps its own count of time beside the window's and compares the scene at each
    // poll, including the last one, whose picture is taken before Escape acts.
    TEST_F( TavernWindowTest, TheSceneMovesOnEachTimeItsDelayPasses )
    {
        setRumour( "Gold is heavy." );
        const Castle town( Race::KNIGHT, Color::BLUE, "Ardel", { 3, 3 }, BUILD_TAVERN );
        const TavernLayout layout = layoutOf( town );
        struct Case
        {
            uint64_t clockStep;
            size_t polls;
        };
        // The scene's delay is 200 ms; a poll that finds it passed moves the scene on by one, however late it is.
        const Case cases[] = { { 200, 23 }, { 100, 7 }, { 50, 9 }, { 450, 4 } };
        for ( const Case & c : cases ) {
            // All polls but the last are empty and only let time pass, so the number of pictures
            // is exactly `polls`. Each case opens the tavern anew and starts again from the first
            // scene.
            const Shown shown = show(
                "scenes", Polls( c.polls - 1 ) + Polls{ kit::keyStroke( SDLK_ESCAPE ) }, [&] { town.OpenTavern(); }, c.clockStep );
            ASSERT_EQ( shown.frames.size(), c.polls );
            uint64_t elapsed = 0;
            uint32_t tick = 0;
            for ( size_t poll = 0; poll < c.polls; ++poll ) {
                // Twenty scenes from frame 2, then round again.
                const uint32_t scene = 2 + tick % 20;
                EXPECT_TRUE( showsImage( shown.frames[poll], tavernScene( scene ), layout.picture.x + 3, layout.picture.y + 3 ) )
                    << "step " << c.clockStep << " poll " << poll << " scene " << scene;
                // Time is added after the picture is compared, just as the script moves the clock
                // at the end of a poll. With a step of 50, polls 0 to 3 show scene 2, polls 4 to 7
                // scene 3 and poll 8 scene 4.
                elapsed += c.clockStep;
                if ( elapsed >= 200 ) {
                    // The count restarts from 0 and drops the excess. With a step of 450 each poll
                    // moves on by one scene and shows 2, 3, 4 and 5. With a step of 200, poll 19
                    // shows scene 21 and poll 20 is back at scene 2.
                    elapsed = 0;
                    ++tick;
                }
            }
        }
    }

    TEST_F( TavernWindowTest, TheOkButtonAndBothDefaultKeysClose )
    {
        setRumour( "Gold is heavy." );
        const Castle town( Race::KNIGHT, Color::BLUE, "Ardel", { 3, 3 }, BUILD_TAVERN );
        const TavernLayout layout = layoutOf( town );
        // The button stands on the area's bottom edge, so a point 5 pixels above that edge and in
        // the middle of the width is on it.
        const norvane::Point ok( layout.area.x + layout.area.width / 2, layout.area.y + layout.area.height - 5 );
        struct Case
        {
            const char * name;
            Polls polls;
        };
        const Case cases[] = {
            { "OK", kit::leftClick( ok.x, ok.y ) },
            { "escape", { kit::keyStroke( SDLK_ESCAPE ) } },
            { "enter", { kit::keyStroke( SDLK_RETURN ) } },
        };
        for ( const Case & c : cases ) {
            // The pictures are not needed here. The checks inside show() are the test: the window
            // must close on exactly the last scripted poll and leave the display as it was.
            show( c.name, c.polls, [&] { town.OpenTavern(); } );
        }
        EXPECT_EQ( Interface::Basic::Get().requests().back(), "Castle::OpenTavern Ardel" );
    }
} // namespace guild_window_test

// The gallery: the guild at levels 1 and 5 (a Wizard guild with its library) and the tavern, in the good and in the evil
// interface (the guild's window has one look for both), each written as a PNG under "gallery/" in the test's working folder (or in the
// folder NORVANE_GALLERY_DIR names) for people to look at, and checked against the checksum of its pixels.
namespace guild_window_test {
    namespace {
        const std::map<std::string, uint32_t> & galleryChecksums()
        {
            // The keys are also the names of the written files, and the gallery test must produce
            // a picture for each. The two guild windows have equal values in both interfaces,
            // while the tavern's differ.
            static const std::map<std::string, uint32_t> checksums{
                { "mage_guild_level1_good.png", 1342160383U },
                { "mage_guild_level1_evil.png", 1342160383U },
                { "mage_guild_level5_library_good.png", 2334793734U },
                { "mage_guild_level5_library_evil.png", 2334793734U },
                { "tavern_good.png", 1634884549U },
                { "tavern_evil.png", 3618611310U },
            };
            return checksums;
        }

        // Taken when the program starts, before a test moves the working folder.
        const std::string guildGalleryFolder = [] {
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            // A variable that is set but empty counts as not set, so the pictures do not land in
            // the root folder.
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // The window's 640 x 480 of the display.
        norvane::Image windowPart( const norvane::Image & picture )
        {
            // The plain margin is left out, so the checksums do not depend on the size of the
            // test's display.
            norvane::Image part( 640, 480 );
            norvane::Copy( picture, origin.x, origin.y, part, 0, 0, 640, 480 );
            return part;
        }
    } // namespace

    TEST_F( GuildWindowTest, Gallery )
    {
        Castle knightTown( Race::KNIGHT, Color::BLUE, "Ardel", { 3, 3 }, guildUpTo( 1 ) );
        // One town serves for two pictures: the full guild with its library and the tavern.
        Castle wizardTown( Race::WIZARD, Color::BLUE, "Ardel", { 3, 3 }, guildUpTo( 5 ) | BUILD_SPEC | BUILD_TAVERN );
        setGuildSpells( knightTown, generalSpells, librarySpells );
        setGuildSpells( wizardTown, generalSpells, librarySpells );
        Heroes guard( 6, Race::WIZARD );
        // The guard's book makes the guild of level 5 say that the spells were added, while the
        // guild of level 1 is opened without heroes and says that they are available. The gallery
        // thus has both statuses.
        guard.SpellBookActivate();
        // With one rumour in the list the tavern has no other text to pick, and the checksum stays
        // the same from run to run.
        world.GetRumorsList().clear();
        world.GetRumorsList().push_back( "The dragon city lies in the north, past the lava fields." );

        // Pictures are gathered by file name first and compared later. Each name is built from the
        // window and the interface, as in "tavern" + "_good.png", and must match a key of the
        // checksums.
        std::map<std::string, norvane::Image> pictures;
        for ( const bool evil : { false, true } ) {
            Settings::Get().SetEvilInterface( evil );
            const std::string theme = evil ? "_evil.png" : "_good.png";
            const Polls escape{ kit::keyStroke( SDLK_ESCAPE ) };
            const Shown levelOne = show( "level 1", escape, [&] { knightTown.OpenMageGuild( {} ); } );
            const Shown levelFive = show( "level 5", escape, [&] { wizardTown.OpenMageGuild( { nullptr, &guard } ); } );
            const Shown tavern = show( "tavern", escape, [&] { wizardTown.OpenTavern(); } );
            ASSERT_FALSE( levelOne.frames.empty() || levelFive.frames.empty() || tavern.frames.empty() );
            pictures["mage_guild_level1" + theme] = windowPart( levelOne.frames.front() );
            pictures["mage_guild_level5_library" + theme] = windowPart( levelFive.frames.front() );
            pictures["tavern" + theme] = windowPart( tavern.frames.front() );
        }

        // Folders that are missing on the way are created too, and an existing folder is no error.
        std::filesystem::create_directories( guildGalleryFolder );
        for ( const auto & expected : galleryChecksums() ) {
            const auto picture = pictures.find( expected.first );
            ASSERT_NE( picture, pictures.end() ) << expected.first;
            const std::string path = guildGalleryFolder + "/" + expected.first;
            // The file is written before its checksum is compared, so after a mismatch the new
            // picture is there to look at under the path in the message.
            ASSERT_TRUE( norvane::Save( picture->second, path ) ) << path;
            const std::vector<uint8_t> pixels = kit::imageLayer( picture->second );
            // A mismatch does not stop the loop, so the remaining pictures are still written and
            // compared in the same run.
            EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), expected.second ) << "see " << path;
        }
    }
} // namespace guild_window_test
