// The system options panel driven as a player drives it: clicks, the wheel, held right
// presses and hotkeys played poll by poll into the real panel, over the real adventure
// screen of the data set's map, on SDL's dummy video and audio drivers. The panel draws
// from coded sheets, so a test reads back which frame lies where. Every run checks that
// the display (or, after a rebuild, the rebuilt adventure screen) and the cursor come
// back, and which configuration files the run wrote, with their contents.
#include "dialog_system_options.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL_keyboard.h>
#include <SDL_mouse.h>

#include <gtest/gtest.h>

#include "agg_async.h"
#include "agg_image.h"
#include "audio.h"
#include "color.h"
#include "cursor.h"
#include "dialog_game.h"
#include "dialog_program.h"
#include "game.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "game_over.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "image_tool.h"
#include "interface_basic.h"
#include "interface_turn.h"
#include "kingdom.h"
#include "kit_adventure_script.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_human_turn.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_picture_checks.h"
#include "kit_screen.h"
#include "kit_sound.h"
#include "kit_sysopts_sheets.h"
#include "localevent.h"
#include "logging.h"
#include "maps_fileinfo.h"
#include "mus.h"
#include "players.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "ui_text.h"
#include "world.h"

// Named, so that the unity build keeps these helpers apart from other tests' ones.
namespace sysopts_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        // The panel is expected in the middle of a display of this size. The map view's rectangle
        // in the hiding test is worked out from the same two numbers.
        constexpr int32_t screenWidth = 640;
        constexpr int32_t screenHeight = 480;
        constexpr norvane::Point panelOrigin{ ( screenWidth - kit::sysOptsPanelWidth ) / 2,
                                              ( screenHeight - kit::sysOptsPanelHeight ) / 2 };
        // run() sets this theme before it opens the panel and expects to find it again afterwards.
        constexpr int cursorBefore = 0x1002;

        // Taken when the program starts, before a test moves the working folder.
        const std::string sysOptsGalleryFolder = [] {
            // Unset and empty are treated alike: both lead to "gallery" under the starting folder.
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // The order is the panel's own, row by row with three cells to a row. cellArea() derives
        // the place from the number, and the help test indexes its texts by it, so a cell moved
        // here moves in both.
        enum Cell : size_t
        {
            MUSIC,
            EFFECTS,
            MUSIC_TYPE,
            HERO_SPEED,
            ENEMY_SPEED,
            SCROLL_SPEED,
            INTERFACE_TYPE,
            INTERFACE,
            BATTLES
        };

        norvane::Display & display()
        {
            return norvane::Display::instance();
        }

        Interface::Basic & basic()
        {
            return Interface::Basic::Get();
        }

        // The remainder by 3 picks the column and the quotient the row: ENEMY_SPEED is 4, so
        // column 1 and row 1, at 128, 157 from the panel's corner. The cell must be below 9, or
        // the tables are read past their end.
        norvane::Rect cellArea( const size_t cell )
        {
            const int32_t columns[] = { 36, 128, 220 };
            const int32_t rows[] = { 47, 157, 267 };
            return { panelOrigin.x + columns[cell % 3], panelOrigin.y + rows[cell / 3], kit::sysOptsIconSide, kit::sysOptsIconSide };
        }

        // Serves both as the place to click and as the pixel from which showsIcon() reads the
        // frame.
        norvane::Point cellCentre( const size_t cell )
        {
            const norvane::Rect area = cellArea( cell );
            return { area.x + area.width / 2, area.y + area.height / 2 };
        }

        const norvane::Point okCentre{ panelOrigin.x + 112 + kit::sysOptsButtonWidth / 2,
                                       panelOrigin.y + 362 + kit::sysOptsButtonHeight / 2 };

        Script click( const norvane::Point & at )
        {
            return kit::leftClick( at.x, at.y );
        }

        Script clickCell( const size_t cell )
        {
            return click( cellCentre( cell ) );
        }

        // The motion comes before the wheel in the same poll, so that the pointer is already over
        // the cell when the wheel turns. Positive steps turn it up, negative ones down. The whole
        // action takes one poll, where a click takes two.
        Script wheel( const size_t cell, const int32_t steps )
        {
            const norvane::Point at = cellCentre( cell );
            return { { kit::mouseMotion( at.x, at.y ), kit::mouseWheel( 0, steps ) } };
        }

        // A right press held for one poll, then released.
        Script rightHold( const norvane::Point & at )
        {
            return { { kit::mouseMotion( at.x, at.y ), kit::mouseDown( SDL_BUTTON_RIGHT, at.x, at.y ) },
                     {},
                     { kit::mouseUp( SDL_BUTTON_RIGHT, at.x, at.y ) } };
        }

        // Takes an event and not a key, so a script stays right whatever key is bound to it. The
        // press fits in one poll.
        Script hotKey( const int event )
        {
            return { kit::hotKeyPress( event ) };
        }

        // Made when used: the key is the one bound when the test runs.
        Script closeWithExit()
        {
            return hotKey( Game::EVENT_DEFAULT_EXIT );
        }

        // The text a box without buttons writes for a header and a body.
        std::string helpSaid( const std::string & header, const std::string & body )
        {
            return header + "\n\n\n" + body + "\n";
        }

        // The value text under a cell shows in the picture.
        bool showsValue( const norvane::Image & picture, const size_t cell, const std::string & value )
        {
            // Looked for centred under the icon, two pixels below it. A text wider than the icon
            // gives a negative offset and starts to the left of it.
            const norvane::Rect area = cellArea( cell );
            const Text text( value, LegacyFont::SMALL );
            return kit::showsText( picture, value, LegacyFont::SMALL, area.x + ( area.width - text.w() ) / 2, area.y + area.height + 2 );
        }

        bool showsTitle( const norvane::Image & picture, const size_t cell, const std::string & title )
        {
            // The position is the text's top edge, so its own height is taken off as well to leave
            // two pixels between title and icon.
            const norvane::Rect area = cellArea( cell );
            const Text text( title, LegacyFont::SMALL );
            return kit::showsText( picture, title, LegacyFont::SMALL, area.x + ( area.width - text.w() ) / 2, area.y - text.h() - 2 );
        }

        bool showsIcon( const norvane::Image & picture, const size_t cell, const int sheet, const uint32_t frame )
        {
            // One pixel is enough, because the coded sheets let it tell which sheet and frame it
            // came from. That pixel must not be covered by anything else, such as a help box.
            const norvane::Point at = cellCentre( cell );
            return kit::DecodedPicture( picture ).at( at.x, at.y ).is( sheet, frame );
        }

        // The files completed in a folder, in order, as the kernel tells of them: a file renamed into place or closed
        // after writing. Reading is non-blocking and sees only what happened before it.
        class FolderWrites
        {
        public:
            // Non-blocking, so that take() can read until the queue is empty without hanging
            // there. A failed call leaves -1, which watch() reports as false.
            FolderWrites() : _fd( inotify_init1( IN_NONBLOCK | IN_CLOEXEC ) ) {}

            // The folder must exist.
            bool watch( const std::string & folder )
            {
                // Kept because the kernel reports bare names, and take() needs full paths to see
                // whether a file still exists.
                _folder = folder;
                return _fd >= 0 && inotify_add_watch( _fd, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE ) >= 0;
            }

            // The object owns its descriptor; a copy would close the same one a second time.
            FolderWrites( const FolderWrites & ) = delete;
            FolderWrites & operator=( const FolderWrites & ) = delete;

            ~FolderWrites()
            {
                if ( _fd >= 0 ) {
                    close( _fd );
                }
            }

            // The names completed since the last call; a file written beside its target and renamed over it counts once,
            // under the target's name.
            std::vector<std::string> take()
            {
                // Kept apart because a rename and a close can tell of one and the same save. The
                // two lists are brought together once the queue is empty.
                std::vector<std::string> renamed;
                std::vector<std::string> closed;
                // The bytes are read in place as inotify_event records, so the buffer needs that
                // type's alignment.
                alignas( inotify_event ) char buffer[4096];
                while ( true ) {
                    const ssize_t length = read( _fd, buffer, sizeof( buffer ) );
                    // An empty queue makes the non-blocking read return -1. That is the normal end
                    // of the loop, and a real error ends it in the same way.
                    if ( length <= 0 ) {
                        break;
                    }
                    // One read can bring several records of different lengths, so the offset moves
                    // on by the fixed header plus the event's own name length.
                    for ( ssize_t offset = 0; offset < length; ) {
                        const auto * event = reinterpret_cast<const inotify_event *>( buffer + offset );
                        // The name is present only when the event concerns a file inside the
                        // folder; without one there is nothing to list.
                        if ( event->len > 0 ) {
                            ( ( event->mask & IN_MOVED_TO ) != 0 ? renamed : closed ).emplace_back( event->name );
                        }
                        offset += static_cast<ssize_t>( sizeof( inotify_event ) + event->len );
                    }
                }
                // A file closed after writing that was then renamed is a temporary one.
                std::vector<std::string> written = renamed;
                // A temporary file is gone from the folder by now and is dropped. Suppose "a" is
                // written, closed and renamed to "norvane.cfg": "a" no longer exists, so the
                // answer is "norvane.cfg" alone. The search in the renamed names keeps a file that
                // was both closed and renamed from being listed twice.
                for ( const std::string & name : closed ) {
                    if ( std::filesystem::exists( _folderOf( name ) ) &&
                         std::find( renamed.begin(), renamed.end(), name ) == renamed.end() ) {
                        written.push_back( name );
                    }
                }
                return written;
            }

        private:
            std::string _folderOf( const std::string & name ) const { return _folder + "/" + name; }

            int _fd;
            std::string _folder;
        };

        // What a test can look at once the panel has closed. The frames are taken as each poll
        // begins, so frames[0] is the panel before any input and the last one is the panel just
        // before the closing event. The boxes are the help texts, and the written files are those
        // completed during this run.
        struct PanelRun
        {
            std::vector<norvane::Image> frames;
            std::vector<std::string> boxes;
            std::vector<std::string> written;
            size_t polls{ 0 };
        };

        // The options the panel changes, put back after each test.
        struct OptionsKept
        {
            int musicVolume;
            int soundVolume;
            int musicType;
            int heroSpeed;
            int aiSpeed;
            int scrollSpeed;
            bool evil;
            bool hidden;
            bool autoResolve;
            bool autoSpellcast;
            bool brannock;

            // The braces fill the fields in the order they are declared. Neighbouring fields share
            // a type, so two swapped values would compile and be put back into the wrong options.
            static OptionsKept take()
            {
                const Settings & conf = Settings::Get();
                return { conf.MusicVolume(),          conf.SoundVolume(),          conf.MusicType(),
                         conf.HeroesMoveSpeed(),      conf.AIMoveSpeed(),          conf.ScrollSpeed(),
                         conf.ExtGameEvilInterface(), conf.ExtGameHideInterface(), conf.BattleAutoResolve(),
                         conf.BattleAutoSpellcast(),  conf.isBrannockSupported() };
            }

            // This stores the values and no more; the delays derived from the speeds are worked
            // out again by the Game::UpdateGameSpeed() call in TearDown.
            void putBack() const
            {
                Settings & conf = Settings::Get();
                conf.SetMusicVolume( musicVolume );
                conf.SetSoundVolume( soundVolume );
                conf.SetMusicType( musicType );
                conf.SetHeroesMoveSpeed( heroSpeed );
                conf.SetAIMoveSpeed( aiSpeed );
                conf.SetScrollSpeed( scrollSpeed );
                conf.SetEvilInterface( evil );
                conf.SetHideInterface( hidden );
                conf.setBattleAutoResolve( autoResolve );
                conf.setBattleAutoSpellcast( autoSpellcast );
                conf.EnableBrannockSupport( brannock );
            }
        };

        // Blue's turn on the data set's map, the adventure screen laid out in its column and drawn, the view on Blue's
        // hero; audio on SDL's dummy driver; the configuration folder made, as after start-up.
        class SystemOptionsTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                ASSERT_TRUE( _video.isReady() );
                ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                // The configuration folder must be made before the watch is set, because inotify
                // cannot watch a folder that does not exist.
                ASSERT_TRUE( kit::makeDirs( _roots.last() ) );
                ASSERT_TRUE( _writes.watch( _roots.last() ) );
                // The options and the map's file info are remembered before loadMap() and the
                // lines below overwrite them.
                _kept = OptionsKept::take();
                _savedInfo = Settings::Get().CurrentFileInfo();

                // The turn's clock reads _now, which nothing in this fixture moves on, so time
                // stands still during a test.
                kit::startHumanTurn( [this]() { return _now; } );
                LocalEvent::Get().PauseCycling();
                loadMap();
                // An assertion that fails inside loadMap() leaves only that method, so SetUp has
                // to ask and stop by itself before it draws a world that was not loaded.
                if ( HasFatalFailure() ) {
                    return;
                }
                kit::layOutAdventureScreen();
                basic().GetRadar().Build();
                basic().getGameArea().SetCenter( Maps::GetPoint( kit::datasetBlueHero ) );
                basic().Redraw( Interface::REDRAW_ALL );
                // Forgets the requests of this set-up, so that a test which counts redraws or
                // sound mixes counts those made from here on.
                basic().clearRequests();

                Settings & conf = Settings::Get();
                // Values in mid-range, so that one click gives a plain step up: 5 becomes 6 for
                // the music and the hero speed, and the scroll speed goes from 2 to 3. Several
                // tests count on these results.
                conf.SetMusicVolume( 5 );
                conf.SetSoundVolume( 5 );
                conf.SetMusicType( 0 );
                conf.SetHeroesMoveSpeed( 5 );
                conf.SetAIMoveSpeed( 5 );
                conf.SetScrollSpeed( 2 );
                conf.setBattleAutoResolve( false );
                conf.setBattleAutoSpellcast( false );
                conf.EnableBrannockSupport( false );
                // Storing the speeds does not bring the delays up to date, so they are worked out
                // here for the tests that compare them.
                Game::UpdateGameSpeed();
                // Half of the mixer's range matches the stored volume of 5 out of 10.
                Music::Volume( Mixer::MaxVolume() / 2 );
                // With no track on record, a change of the music type has nothing to restart
                // unless a test names a track itself.
                Game::SetCurrentMusic( MUS::UNKNOWN );
            }

            void TearDown() override
            {
                // A listener may hold a reference to a test's local variable, so it goes first,
                // before the clean-up below can cause a request.
                AGG::SetAudioRequestListener( {} );
                AGG::ResetAudio();
                Game::SetCurrentMusic( MUS::UNKNOWN );
                Dialog::SetAnswerer( nullptr );
                _kept.putBack();
                Settings & conf = Settings::Get();
                // Comes after putBack(), so the interface ends up shown whatever was kept. The
                // window positions go back to 0, 0 because laying out the screen may have moved
                // them.
                conf.SetHideInterface( false );
                for ( auto set : { &Settings::SetPosRadar, &Settings::SetPosIcons, &Settings::SetPosButtons, &Settings::SetPosStatus } ) {
                    ( conf.*set )( { 0, 0 } );
                }
                conf.SetCurrentFileInfo( _savedInfo );
                // Has to follow putBack(), or the delays would still be those of the test's
                // speeds.
                Game::UpdateGameSpeed();
                kit::endHumanTurn();
                LocalEvent::Get().ResumeCycling();
            }

            // The data set's map as its file holds it, Blue played by a person against Green.
            void loadMap()
            {
                Settings & conf = Settings::Get();
                Maps::FileInfo info;
                info.width = kit::datasetMapSide;
                info.height = kit::datasetMapSide;
                conf.SetCurrentFileInfo( info );
                Players & players = conf.GetPlayers();
                // Must come before Players::Get( Color::BLUE ), whose result is used at once and
                // needs Blue to be among the players.
                players.Init( Color::BLUE | Color::GREEN );
                Players::Get( Color::BLUE )->SetControl( CONTROL_HUMAN );
                players.setCurrentColor( Color::BLUE );
                ASSERT_TRUE( world.LoadMapMP2( _roots.first() + "/maps/" + kit::datasetMapName ) );
            }

            std::string configurationFile() const { return _roots.last() + "/norvane.cfg"; }

            // The files of the configuration folder and their contents.
            std::map<std::string, std::string> configurationFolder() const
            {
                // Keyed by bare file name, so a test can compare the number of files, their names
                // and their bytes in one go. Folders inside are not entered.
                std::map<std::string, std::string> files;
                for ( const auto & entry : std::filesystem::directory_iterator( _roots.last() ) ) {
                    const std::vector<uint8_t> bytes = kit::readFile( entry.path().string() );
                    files[entry.path().filename().string()] = std::string( bytes.begin(), bytes.end() );
                }
                return files;
            }

            // Opens the panel through `open` with the script and the boxes' texts captured; checks that the cursor and
            // the display come back: the display as it was, or with `rebuilt` the adventure screen as it now draws.
            PanelRun run( const Script & script, const bool rebuilt = false,
                          const std::function<int()> & open = Dialog::Windows::SystemOptions )
            {
                Cursor & cursor = Cursor::Get();
                cursor.SetThemes( cursorBefore );
                norvane::cursor().show( false );
                const norvane::Image before( display() );
                // Throws away what has been completed so far, such as a file the test itself wrote
                // as preparation, so that the outcome lists the writes of this run alone.
                _writes.take();

                PanelRun outcome;
                // In this mode the boxes write their texts to standard error, from which they are
                // captured below. It is switched off again right after the run.
                Logging::setTextSupportMode( true );
                {
                    // The events must be in place before the panel opens. Their own scope ends
                    // them before the cursor and the display are checked, and what is needed later
                    // is copied into the outcome first.
                    kit::DialogEvents events( script );
                    testing::internal::CaptureStderr();
                    // Called through `open`, so the same checks serve the panel itself and the
                    // adventure screen's way to it. Both must answer 0.
                    EXPECT_EQ( open(), 0 );
                    outcome.boxes = kit::boxesSaid( testing::internal::GetCapturedStderr() );
                    outcome.frames = events.frames();
                    outcome.polls = events.polls();
                    EXPECT_EQ( events.overrun(), 0U );
                    // An empty list is allowed, because a run in which no panel opens never polls.
                    EXPECT_TRUE( events.cursorVisible().empty() || events.cursorVisible().front() );
                }
                Logging::setTextSupportMode( false );
                outcome.written = _writes.take();

                EXPECT_EQ( cursor.Themes(), cursorBefore );
                EXPECT_FALSE( norvane::cursor().isVisible() );
                if ( rebuilt ) {
                    // After a rebuild the old picture is no longer a measure, so the display is
                    // copied, redrawn in full and compared with the copy. Whatever the panel left
                    // behind would differ. This redraw is itself recorded as a request, which a
                    // test counting redraws has to include.
                    const norvane::Image after( display() );
                    basic().Redraw( Interface::REDRAW_ALL );
                    EXPECT_EQ( kit::imageLayer( after ), kit::imageLayer( display() ) ) << "the panel is left on the rebuilt screen";
                }
                else {
                    EXPECT_EQ( kit::imageLayer( display() ), kit::imageLayer( before ) ) << "the display is not given back";
                }
                return outcome;
            }

            // The run wrote "norvane.cfg" exactly once, with the settings in force, and nothing else.
            void expectWrittenOnce( const PanelRun & outcome ) const
            {
                // Comparing the whole list catches a missing write, a second one and a stray file
                // alike.
                EXPECT_EQ( outcome.written, std::vector<std::string>{ "norvane.cfg" } );
                const std::map<std::string, std::string> files = configurationFolder();
                // Stops before begin() is used on an empty map. The assertion leaves only this
                // method, and the calling test goes on.
                ASSERT_EQ( files.size(), 1U );
                EXPECT_EQ( files.begin()->first, "norvane.cfg" );
                EXPECT_EQ( files.begin()->second, Settings::Get().String() );
            }

            // Members are destroyed in reverse order, so the folder watch is closed before the
            // roots it watches go, and the video session outlives them all.
            kit::VideoSession _video;
            kit::AudioDevice _audio;
            kit::IsolatedRoots _roots;
            FolderWrites _writes;
            OptionsKept _kept{};
            Maps::FileInfo _savedInfo;
            // Read by the clock handed to kit::startHumanTurn() in SetUp, through the fixture's
            // own pointer.
            uint64_t _now{ 1000 };
        };
    } // namespace

    // One row of the table below: `before` sets the starting value, `action` is played without the
    // closing key, `holds` checks the option afterwards, and `shown` is the text expected under
    // `cell`.
    struct OptionCase
    {
        const char * name;
        std::function<void( Settings & )> before;
        Script action;
        std::function<bool( const Settings & )> holds;
        size_t cell;
        const char * shown;
    };

    TEST_F( SystemOptionsTest, EachCellStepsItsOptionAndTheCloseWritesTheConfiguration )
    {
        // Clicks wrap at the top while the wheel stops at either end, so the rows sit on the
        // limits. The volumes and the enemy speed run from 0 to 10, the hero speed from 1 to 10
        // and the scroll speed from 1 to 4, which is why a click at 10 leads to 0 for the enemy
        // but to 1 for the hero. Music::Volume( -1 ) reads the mixer's volume without setting it.
        const OptionCase cases[] = {
            { "music click at 10 wraps to off", []( Settings & c ) { c.SetMusicVolume( 10 ); }, clickCell( MUSIC ),
              []( const Settings & c ) { return c.MusicVolume() == 0 && Music::Volume( -1 ) == 0; }, MUSIC, "off" },
            { "music click at 4", []( Settings & c ) { c.SetMusicVolume( 4 ); }, clickCell( MUSIC ),
              []( const Settings & c ) { return c.MusicVolume() == 5 && Music::Volume( -1 ) == Mixer::MaxVolume() * 5 / 10; }, MUSIC, "5" },
            { "music wheel up at 10 stays", []( Settings & c ) { c.SetMusicVolume( 10 ); }, wheel( MUSIC, 1 ),
              []( const Settings & c ) { return c.MusicVolume() == 10 && Music::Volume( -1 ) == Mixer::MaxVolume(); }, MUSIC, "10" },
            { "music wheel down at 1", []( Settings & c ) { c.SetMusicVolume( 1 ); }, wheel( MUSIC, -1 ),
              []( const Settings & c ) { return c.MusicVolume() == 0 && Music::Volume( -1 ) == 0; }, MUSIC, "off" },
            { "effects click at 10 wraps to off", []( Settings & c ) { c.SetSoundVolume( 10 ); }, clickCell( EFFECTS ),
              []( const Settings & c ) { return c.SoundVolume() == 0; }, EFFECTS, "off" },
            { "effects wheel up at 3", []( Settings & c ) { c.SetSoundVolume( 3 ); }, wheel( EFFECTS, 1 ),
              []( const Settings & c ) { return c.SoundVolume() == 4; }, EFFECTS, "4" },
            { "hero speed click at 10 wraps to 1", []( Settings & c ) { c.SetHeroesMoveSpeed( 10 ); }, clickCell( HERO_SPEED ),
              []( const Settings & c ) { return c.HeroesMoveSpeed() == 1; }, HERO_SPEED, "1" },
            { "hero speed click at 9 jumps", []( Settings & c ) { c.SetHeroesMoveSpeed( 9 ); }, clickCell( HERO_SPEED ),
              []( const Settings & c ) { return c.HeroesMoveSpeed() == 10; }, HERO_SPEED, "Jump" },
            { "hero speed wheel down at 1 stays", []( Settings & c ) { c.SetHeroesMoveSpeed( 1 ); }, wheel( HERO_SPEED, -1 ),
              []( const Settings & c ) { return c.HeroesMoveSpeed() == 1; }, HERO_SPEED, "1" },
            { "enemy speed click at 10 hides", []( Settings & c ) { c.SetAIMoveSpeed( 10 ); }, clickCell( ENEMY_SPEED ),
              []( const Settings & c ) { return c.AIMoveSpeed() == 0; }, ENEMY_SPEED, "Don't Show" },
            { "enemy speed wheel up at 0", []( Settings & c ) { c.SetAIMoveSpeed( 0 ); }, wheel( ENEMY_SPEED, 1 ),
              []( const Settings & c ) { return c.AIMoveSpeed() == 1; }, ENEMY_SPEED, "1" },
            { "scroll click at 4 wraps to 1", []( Settings & c ) { c.SetScrollSpeed( 4 ); }, clickCell( SCROLL_SPEED ),
              []( const Settings & c ) { return c.ScrollSpeed() == 1; }, SCROLL_SPEED, "1" },
            { "scroll wheel up at 4 stays", []( Settings & c ) { c.SetScrollSpeed( 4 ); }, wheel( SCROLL_SPEED, 1 ),
              []( const Settings & c ) { return c.ScrollSpeed() == 4; }, SCROLL_SPEED, "4" },
            { "scroll wheel down at 3", []( Settings & c ) { c.SetScrollSpeed( 3 ); }, wheel( SCROLL_SPEED, -1 ),
              []( const Settings & c ) { return c.ScrollSpeed() == 2; }, SCROLL_SPEED, "2" },
        };
        for ( const OptionCase & c : cases ) {
            SCOPED_TRACE( c.name );
            // With the old file gone, the one found later can only come from this row's run.
            // Removing a file that is not there is no error.
            std::filesystem::remove( configurationFile() );
            Settings & conf = Settings::Get();
            c.before( conf );
            // Brings the mixer in line with the row's starting value. Where the wheel stays at 10,
            // the panel need not touch the mixer, so it must stand at its maximum already; for the
            // click at 4 it starts at 4/10 and has to end at 5/10.
            Music::Volume( Mixer::MaxVolume() * conf.MusicVolume() / 10 );

            const PanelRun outcome = run( c.action + closeWithExit() );
            EXPECT_TRUE( c.holds( conf ) );
            ASSERT_FALSE( outcome.frames.empty() );
            // The last poll, which closes the panel, began over the redrawn panel.
            EXPECT_TRUE( showsValue( outcome.frames.back(), c.cell, c.shown ) );
            // This holds for the rows that stay at a limit as well: a wheel turn over a cell leads
            // to a write even if the value is the same afterwards.
            expectWrittenOnce( outcome );
        }
    }

    TEST_F( SystemOptionsTest, SpeedChangesRetimeTheHeroesAndEffectsChangesRemixTheMapSounds )
    {
        // Starts low, so that two clicks make plain steps from 2 to 4 and do not wrap.
        Settings::Get().SetHeroesMoveSpeed( 2 );
        Game::UpdateGameSpeed();
        const uint64_t slow = Game::AnimationDelayDuration( Game::DELAY_HUMAN_HERO_MOVE );
        run( clickCell( HERO_SPEED ) + clickCell( HERO_SPEED ) + clickCell( EFFECTS ) + closeWithExit() );
        EXPECT_EQ( Settings::Get().HeroesMoveSpeed(), 4 );
        const uint64_t faster = Game::AnimationDelayDuration( Game::DELAY_HUMAN_HERO_MOVE );
        EXPECT_LT( faster, slow );
        // Working the delays out once more must not change them, which proves that the panel had
        // already done it for the new speed.
        Game::UpdateGameSpeed();
        EXPECT_EQ( Game::AnimationDelayDuration( Game::DELAY_HUMAN_HERO_MOVE ), faster );
        const std::vector<std::string> & asked = basic().requests();
        // Three clicks were made, but only the one on the effects may ask for the map sounds to be
        // mixed anew.
        EXPECT_EQ( std::count( asked.begin(), asked.end(), "Game::EnvironmentSoundMixer" ), 1 );
    }

    TEST_F( SystemOptionsTest, TheBattlesCellCyclesManualAutoAndAutoWithoutSpells )
    {
        struct Step
        {
            bool autoResolve;
            bool autoSpellcast;
            const char * shown;
            int sheet;
            uint32_t frame;
        };
        // The steps build on each other, since the options are not reset between the runs: each
        // click starts from the state the one before left. The fourth row repeats the first to
        // show that the cycle closes.
        const Step steps[] = {
            { true, true, "Auto Resolve", ICN::CSPANEL, 7 },
            { true, false, "Auto, No Spells", ICN::CSPANEL, 6 },
            { false, false, "Manual", ICN::SPANEL, 18 },
            { true, true, "Auto Resolve", ICN::CSPANEL, 7 },
        };
        // Spells on with resolving off still counts as manual, and the next click turns both on.
        Settings::Get().setBattleAutoSpellcast( true );
        const PanelRun first = run( closeWithExit() );
        ASSERT_FALSE( first.frames.empty() );
        EXPECT_TRUE( showsValue( first.frames[0], BATTLES, "Manual" ) );
        EXPECT_TRUE( showsIcon( first.frames[0], BATTLES, ICN::SPANEL, 18 ) );
        // Opening and closing leaves the odd pair of options as it is and writes no file.
        EXPECT_TRUE( first.written.empty() );

        for ( const Step & step : steps ) {
            SCOPED_TRACE( step.shown );
            const PanelRun outcome = run( clickCell( BATTLES ) + closeWithExit() );
            EXPECT_EQ( Settings::Get().BattleAutoResolve(), step.autoResolve );
            EXPECT_EQ( Settings::Get().BattleAutoSpellcast(), step.autoSpellcast );
            ASSERT_FALSE( outcome.frames.empty() );
            EXPECT_TRUE( showsValue( outcome.frames.back(), BATTLES, step.shown ) );
            EXPECT_TRUE( showsIcon( outcome.frames.back(), BATTLES, step.sheet, step.frame ) );
            expectWrittenOnce( outcome );
        }
    }

    TEST_F( SystemOptionsTest, TheMusicTypeCyclesThroughTheTypesTheDataSetHas )
    {
        struct Case
        {
            bool expansion;
            std::vector<const char *> shown;
        };
        // The first name is the one shown before any click, and the last repeats it after a full
        // round. Without the expansion the cycle skips type 1, so two clicks come back to the
        // start where three are needed with it.
        const Case cases[] = { { false, { "MIDI", "External", "MIDI" } }, { true, { "MIDI", "MIDI Expansion", "External", "MIDI" } } };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.expansion );
            Settings::Get().EnableBrannockSupport( c.expansion );
            Settings::Get().SetMusicType( 0 );
            Script script;
            // Starts at 1 because the first name needs no click.
            for ( size_t i = 1; i < c.shown.size(); ++i ) {
                script = script + clickCell( MUSIC_TYPE );
            }
            const PanelRun outcome = run( script + closeWithExit() );
            EXPECT_EQ( Settings::Get().MusicType(), 0 );
            // Each click's redraw is there as the poll after its release begins.
            for ( size_t i = 0; i < c.shown.size(); ++i ) {
                // A click takes two polls, so frame 0 shows the start and frames 2, 4 and 6 the
                // state after each click. With the expansion that makes three clicks and the
                // closing key, 3 * 2 + 1 = 7 polls, and frame 6 is the last one.
                ASSERT_GT( outcome.frames.size(), i * 2 );
                EXPECT_TRUE( showsValue( outcome.frames[i * 2], MUSIC_TYPE, c.shown[i] ) ) << i;
                const bool external = std::string( c.shown[i] ) == "External";
                // The two MIDI types share an icon and can be told apart only by the text beneath
                // it.
                EXPECT_TRUE( showsIcon( outcome.frames[i * 2], MUSIC_TYPE, ICN::SPANEL, external ? 11 : 10 ) ) << i;
            }
            expectWrittenOnce( outcome );
        }
    }

    TEST_F( SystemOptionsTest, AMusicTypeChangeRestartsOnlyARealTrack )
    {
        // The setting and the record are noted at the moment of the request, since by the end of
        // the run the order in which they changed can no longer be seen.
        struct Heard
        {
            AGG::AudioRequest request;
            int musicType;
            int record;
        };
        struct Case
        {
            int playing;
            bool replayed;
        };
        // Two records that stand for no real track, 0 and MUS::UNKNOWN, and one that does.
        const Case cases[] = { { 0, false }, { MUS::UNKNOWN, false }, { MUS::BATTLE_2, true } };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.playing );
            std::vector<Heard> heard;
            // Set before the panel runs. It refers to the local list, so it is taken off again
            // before the list goes out of scope.
            AGG::SetAudioRequestListener( [&heard]( const AGG::AudioRequest & request ) {
                heard.push_back( { request, Settings::Get().MusicType(), Game::CurrentMusic() } );
            } );
            Settings::Get().SetMusicType( 0 );
            Game::SetCurrentMusic( c.playing );
            run( clickCell( MUSIC_TYPE ) + closeWithExit() );
            AGG::SetAudioRequestListener( {} );
            // From 0 straight to 2, because SetUp switches the expansion off and type 1 is passed
            // over.
            EXPECT_EQ( Settings::Get().MusicType(), 2 );
            if ( c.replayed ) {
                // Asked once, looped, in the new type, with the record no longer naming it so that it starts anew.
                ASSERT_EQ( heard.size(), 1U );
                EXPECT_TRUE( heard[0].request.music );
                EXPECT_EQ( heard[0].request.id, c.playing );
                EXPECT_TRUE( heard[0].request.loop );
                EXPECT_EQ( heard[0].musicType, 2 );
                EXPECT_EQ( heard[0].record, MUS::UNKNOWN );
            }
            else {
                EXPECT_TRUE( heard.empty() );
                // With nothing to restart, the record must stay exactly as it was, 0 included, and
                // must not be turned into MUS::UNKNOWN.
                EXPECT_EQ( Game::CurrentMusic(), c.playing );
            }
            AGG::ResetAudio();
        }
    }

    TEST_F( SystemOptionsTest, LookingWithoutAChangeWritesNothingAndTheOkHelpKeepsThePanelOpen )
    {
        // An old file with a time in the past: neither its bytes nor its time may change.
        ASSERT_TRUE( kit::writeTextFile( configurationFile(), "# an older configuration\n" ) );
        // Two days back, so that even a write of the very same bytes would show in the file's
        // time.
        const auto past = std::filesystem::last_write_time( configurationFile() ) - std::chrono::hours( 48 );
        std::filesystem::last_write_time( configurationFile(), past );

        struct Case
        {
            const char * name;
            Script script;
            std::vector<std::string> boxes;
        };
        const Case cases[] = {
            { "exit key", closeWithExit(), {} },
            { "ready key", hotKey( Game::EVENT_DEFAULT_READY ), {} },
            { "OK button", click( okCentre ), {} },
            { "help of OK, then OK", rightHold( okCentre ) + click( okCentre ), { helpSaid( "OK", "Exit this menu." ) } },
            { "a wheel outside every cell", Script{ { kit::mouseMotion( 10, 10 ), kit::mouseWheel( 0, 1 ) } } + closeWithExit(), {} },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.name );
            const PanelRun outcome = run( c.script );
            // As many polls as the script has steps means that the panel closed on the last step
            // and not sooner. For the help of OK followed by a click that is 3 + 2 = 5, so the
            // right press and its release did not close it.
            EXPECT_EQ( outcome.polls, c.script.size() );
            EXPECT_EQ( outcome.boxes, c.boxes );
            EXPECT_TRUE( outcome.written.empty() );
            const std::vector<uint8_t> bytes = kit::readFile( configurationFile() );
            EXPECT_EQ( std::string( bytes.begin(), bytes.end() ), "# an older configuration\n" );
            EXPECT_EQ( std::filesystem::last_write_time( configurationFile() ), past );
            // No second file may appear beside the old one either, such as a temporary one left
            // over.
            EXPECT_EQ( configurationFolder().size(), 1U );
        }
    }

    TEST_F( SystemOptionsTest, BothHotkeysCloseThePanelAndKeepTheChanges )
    {
        for ( const int event : { Game::EVENT_DEFAULT_READY, Game::EVENT_DEFAULT_EXIT } ) {
            SCOPED_TRACE( event );
            std::filesystem::remove( configurationFile() );
            // Set back for each key, so that the click leads from 2 to 3 in both rounds.
            Settings::Get().SetScrollSpeed( 2 );
            const PanelRun outcome = run( clickCell( SCROLL_SPEED ) + hotKey( event ) );
            // Two polls for the click and one for the key, so the hotkey closed the panel at once.
            EXPECT_EQ( outcome.polls, 3U );
            EXPECT_EQ( Settings::Get().ScrollSpeed(), 3 );
            expectWrittenOnce( outcome );
        }
    }

    TEST_F( SystemOptionsTest, ARightPressShowsTheHelpOfTheFirstTargetUnderIt )
    {
        // In the order of Cell, with the OK button as the tenth target. The position in both lists
        // is the target's number, so a text out of place would be compared with the wrong help.
        const std::array<const char *, 10> bodies{
            "Toggle ambient music level.",
            "Toggle foreground sounds level.",
            "Change the type of music.",
            "Change the speed at which your heroes move on the main screen.",
            "Sets the speed that A.I. heroes move at.  You can also elect not to view A.I. movement at all.",
            "Sets the speed at which you scroll the window.",
            "Toggle the type of interface you want to use.",
            "Toggle interface visibility.",
            "Toggle instant battle mode.",
            "Exit this menu."
        };
        const std::array<const char *, 10> headers{ "Music",        "Effects",        "Music Type", "Hero Speed", "Enemy Speed",
                                                    "Scroll Speed", "Interface Type", "Interface",  "Battles",    "OK" };
        Script script;
        // Every hold takes three polls and ends with the release, which closes its box before the
        // next target is pressed. The ten boxes therefore come in the order of the targets.
        for ( size_t target = 0; target < 10; ++target ) {
            script = script + rightHold( target < 9 ? cellCentre( target ) : okCentre );
        }
        const PanelRun outcome = run( script + closeWithExit() );
        // Checked before the loop, which reads all ten entries.
        ASSERT_EQ( outcome.boxes.size(), 10U );
        for ( size_t target = 0; target < 10; ++target ) {
            EXPECT_EQ( outcome.boxes[target], helpSaid( headers[target], bodies[target] ) ) << target;
        }
        // The help headers are the cells' titles, standing just above them.
        ASSERT_FALSE( outcome.frames.empty() );
        // Up to 9 and not 10, because the OK button has a help header but no title above it.
        for ( size_t cell = 0; cell < 9; ++cell ) {
            EXPECT_TRUE( showsTitle( outcome.frames[0], cell, headers[cell] ) ) << cell;
        }
        // Help changes nothing.
        EXPECT_TRUE( outcome.written.empty() );
        // Nothing was put into the folder beforehand, so an empty one shows that no file was made
        // at all.
        EXPECT_TRUE( configurationFolder().empty() );
    }

    TEST_F( SystemOptionsTest, WithoutAudioTheVolumesShowOffAndIgnoreInputButTheMusicTypeStillChanges )
    {
        // Closed after SetUp stored a volume of 5 for both cells, so "off" on the panel comes from
        // the missing device and not from the settings.
        _audio.close();
        ASSERT_FALSE( Audio::isValid() );
        // Both ways of input on both cells: the clicks would raise the volumes to 6 and the wheel
        // would move them as well, if either had an effect.
        const PanelRun ignored =
            run( clickCell( MUSIC ) + clickCell( EFFECTS ) + wheel( MUSIC, 1 ) + wheel( EFFECTS, -1 ) + closeWithExit() );
        EXPECT_EQ( Settings::Get().MusicVolume(), 5 );
        EXPECT_EQ( Settings::Get().SoundVolume(), 5 );
        EXPECT_TRUE( ignored.written.empty() );
        EXPECT_TRUE( configurationFolder().empty() );
        ASSERT_FALSE( ignored.frames.empty() );
        // The first frame comes before any input and the last after all of it, so the cells show
        // "off" throughout and not merely at the start.
        for ( const norvane::Image & frame : { ignored.frames.front(), ignored.frames.back() } ) {
            EXPECT_TRUE( showsIcon( frame, MUSIC, ICN::SPANEL, 0 ) );
            EXPECT_TRUE( showsIcon( frame, EFFECTS, ICN::SPANEL, 2 ) );
            EXPECT_TRUE( showsValue( frame, MUSIC, "off" ) );
            EXPECT_TRUE( showsValue( frame, EFFECTS, "off" ) );
        }
        // The ignored effects click must not ask for the map sounds to be mixed either.
        EXPECT_TRUE( std::none_of( basic().requests().begin(), basic().requests().end(),
                                   []( const std::string & request ) { return request == "Game::EnvironmentSoundMixer"; } ) );

        const PanelRun typed = run( clickCell( MUSIC_TYPE ) + closeWithExit() );
        EXPECT_EQ( Settings::Get().MusicType(), 2 );
        // The run before wrote nothing, so this file is the work of the music type click alone.
        expectWrittenOnce( typed );
        // The later clean-up then finds the device open, as SetUp had it.
        _audio.open();
    }

    TEST_F( SystemOptionsTest, SpeedIconsFollowTheSpeed )
    {
        // Indexed by the speed: 0 has an icon of its own, 9, then 1 to 3 share 4, 4 and 5 share 5,
        // 6 and 7 share 6, 8 and 9 share 7, and 10 has 8.
        const uint32_t frames[] = { 9, 4, 4, 4, 5, 5, 6, 6, 7, 7, 8 };
        for ( int speed = 0; speed <= 10; ++speed ) {
            SCOPED_TRACE( speed );
            Settings::Get().SetHeroesMoveSpeed( speed );
            Settings::Get().SetAIMoveSpeed( speed );
            const PanelRun outcome = run( closeWithExit() );
            ASSERT_FALSE( outcome.frames.empty() );
            // The hero speed keeps 1 to 10.
            EXPECT_TRUE( showsIcon( outcome.frames[0], HERO_SPEED, ICN::SPANEL, frames[std::max( speed, 1 )] ) );
            EXPECT_TRUE( showsIcon( outcome.frames[0], ENEMY_SPEED, ICN::SPANEL, frames[speed] ) );
        }
        // Here each speed has its own icon. The scroll speed starts at 1, so the index is one less
        // than the speed.
        const uint32_t scrollFrames[] = { 4, 5, 6, 7 };
        for ( int speed = 1; speed <= 4; ++speed ) {
            Settings::Get().SetScrollSpeed( speed );
            const PanelRun outcome = run( closeWithExit() );
            ASSERT_FALSE( outcome.frames.empty() );
            EXPECT_TRUE( showsIcon( outcome.frames[0], SCROLL_SPEED, ICN::SPANEL, scrollFrames[speed - 1] ) ) << speed;
        }
    }

    TEST_F( SystemOptionsTest, TheInterfaceTypeRebuildsTheScreenReopensInTheNewLookAndWritesOnce )
    {
        // Read before the run, since the rebuild lays the screen out anew and must bring the view
        // back to this very pixel.
        const norvane::Point centre = basic().getGameArea().getCurrentCenterInPixels();
        const PanelRun outcome = run( clickCell( INTERFACE_TYPE ) + closeWithExit(), true );
        EXPECT_TRUE( Settings::Get().ExtGameEvilInterface() );
        EXPECT_EQ( basic().getGameArea().getCurrentCenterInPixels(), centre );
        // Two polls for the click and at least one in the reopened panel for the closing key, so
        // the first and the last frame lie on different sides of the rebuild.
        ASSERT_GE( outcome.frames.size(), 3U );
        // Good first, evil after the rebuild.
        const kit::DecodedPicture good( outcome.frames.front() );
        const kit::DecodedPicture evil( outcome.frames.back() );
        EXPECT_TRUE( good.at( panelOrigin.x + 5, panelOrigin.y + 5 ).is( ICN::SPANBKG, 0 ) );
        // The background's second frame reaches out to the left of the panel, so it is read eight
        // pixels outside the edge.
        EXPECT_TRUE( good.at( panelOrigin.x - 8, panelOrigin.y + 100 ).is( ICN::SPANBKG, 1 ) );
        EXPECT_TRUE( good.at( okCentre.x, okCentre.y ).is( ICN::SPANBTN, 0 ) );
        EXPECT_TRUE( showsIcon( outcome.frames.front(), INTERFACE_TYPE, ICN::SPANEL, 16 ) );
        EXPECT_TRUE( showsValue( outcome.frames.front(), INTERFACE_TYPE, "Good" ) );
        EXPECT_TRUE( evil.at( panelOrigin.x + 5, panelOrigin.y + 5 ).is( ICN::SPANBKGE, 0 ) );
        EXPECT_TRUE( evil.at( panelOrigin.x - 8, panelOrigin.y + 100 ).is( ICN::SPANBKGE, 1 ) );
        EXPECT_TRUE( evil.at( okCentre.x, okCentre.y ).is( ICN::SPANBTNE, 0 ) );
        EXPECT_TRUE( showsIcon( outcome.frames.back(), INTERFACE_TYPE, ICN::SPANEL, 17 ) );
        EXPECT_TRUE( showsValue( outcome.frames.back(), INTERFACE_TYPE, "Evil" ) );
        // The whole screen was redrawn once, under the reopened panel.
        const std::vector<std::string> & asked = basic().requests();
        EXPECT_EQ( std::count( asked.begin(), asked.end(), "Redraw 255" ), 2 ) << "the rebuild's and the check's";
        expectWrittenOnce( outcome );

        // A change in the reopened panel as well still writes once.
        const PanelRun both = run( clickCell( INTERFACE_TYPE ) + clickCell( MUSIC ) + closeWithExit(), true );
        // The first run left the evil look, so this click leads back to the good one. The music
        // click then falls into the reopened panel and takes the volume from 5 to 6.
        EXPECT_FALSE( Settings::Get().ExtGameEvilInterface() );
        EXPECT_EQ( Settings::Get().MusicVolume(), 6 );
        expectWrittenOnce( both );
    }

    TEST_F( SystemOptionsTest, HidingTheInterfaceKeepsTheMapPixelUnderTheViewsMiddle )
    {
        Interface::GameArea & area = basic().getGameArea();
        // Away from the scroll limits, so that neither layout clamps the view.
        area.SetCenterInPixels( { 18 * 32, 18 * 32 } );
        struct Case
        {
            bool hideBefore;
            const char * shown;
            int sheet;
            uint32_t frame;
        };
        // The second row starts from the hidden interface that the first one leaves, so the order
        // cannot be changed.
        const Case cases[] = { { false, "Hide", ICN::ESPANEL, 4 }, { true, "Show", ICN::SPANEL, 16 } };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.shown );
            std::filesystem::remove( configurationFile() );
            // The centre and the view's rectangle are copied before the run, because the panel
            // changes both.
            const norvane::Point centre = area.getCurrentCenterInPixels();
            const norvane::Rect before = area.GetROI();
            const PanelRun outcome = run( clickCell( INTERFACE ) + closeWithExit(), true );
            EXPECT_EQ( Settings::Get().ExtGameHideInterface(), !c.hideBefore );
            const norvane::Rect after = area.GetROI();
            // If the view kept its rectangle, the expected centre below would equal the old one
            // and prove nothing.
            EXPECT_NE( after, before );
            // The centre moves as far as the middle of the view moves on the display. Shown, the
            // view starts at 16 and is 448 wide, so its middle is at 240; hidden, it is 640 wide
            // with the middle at 320. Hiding thus takes the centre from 576 to 656 across, and
            // showing brings it back. Down the screen both middles are at 240, so nothing moves.
            const norvane::Point expected{ centre.x + ( after.x + after.width / 2 ) - ( before.x + before.width / 2 ),
                                           centre.y + ( after.y + after.height / 2 ) - ( before.y + before.height / 2 ) };
            EXPECT_EQ( area.getCurrentCenterInPixels(), expected );
            ASSERT_GE( outcome.frames.size(), 3U );
            // The same artwork before and after, the cell showing the new visibility.
            EXPECT_TRUE( kit::DecodedPicture( outcome.frames.back() ).at( panelOrigin.x + 5, panelOrigin.y + 5 ).is( ICN::SPANBKG, 0 ) );
            EXPECT_TRUE( kit::DecodedPicture( outcome.frames.back() ).at( okCentre.x, okCentre.y ).is( ICN::SPANBTN, 0 ) );
            EXPECT_TRUE( showsIcon( outcome.frames.back(), INTERFACE, c.sheet, c.frame ) );
            EXPECT_TRUE( showsValue( outcome.frames.back(), INTERFACE, c.shown ) );
            expectWrittenOnce( outcome );
        }
        // With the column shown the map view stands inside the border beside it, hidden it fills the display.
        EXPECT_EQ( area.GetROI(), norvane::Rect( 16, 16, screenWidth - 192, screenHeight - 32 ) );
    }

    TEST_F( SystemOptionsTest, TheProgramAnswererRunsThePanelFromTheAdventureScreen )
    {
        Dialog::SetAnswerer( std::make_unique<Dialog::ProgramAnswerer>() );
        // The delay for the starting speed of 5, to be compared with the one after the click.
        const uint64_t before = Game::AnimationDelayDuration( Game::DELAY_HUMAN_HERO_MOVE );
        // The hero speed is clicked before the interface type, so its change has to survive the
        // rebuild and show in the reopened panel. The OK click then ends that second panel.
        const PanelRun walk = run( clickCell( HERO_SPEED ) + clickCell( INTERFACE_TYPE ) + click( okCentre ), true,
                                   []() { return static_cast<int>( basic().EventSystemDialog() ); } );
        // Taken away before the last run of this test, which needs the library's default answer.
        Dialog::SetAnswerer( nullptr );

        EXPECT_EQ( Settings::Get().HeroesMoveSpeed(), 6 );
        const uint64_t after = Game::AnimationDelayDuration( Game::DELAY_HUMAN_HERO_MOVE );
        EXPECT_NE( after, before );
        // A second calculation that gives the same delay shows that the new speed was already in
        // force.
        Game::UpdateGameSpeed();
        EXPECT_EQ( Game::AnimationDelayDuration( Game::DELAY_HUMAN_HERO_MOVE ), after );
        EXPECT_TRUE( Settings::Get().ExtGameEvilInterface() );
        ASSERT_GE( walk.frames.size(), 5U );
        EXPECT_TRUE( kit::DecodedPicture( walk.frames.back() ).at( panelOrigin.x + 5, panelOrigin.y + 5 ).is( ICN::SPANBKGE, 0 ) );
        EXPECT_TRUE( showsValue( walk.frames.back(), HERO_SPEED, "6" ) );
        // One file for two changes, although the panel was closed and opened again between them.
        expectWrittenOnce( walk );

        // The library's default answer opens nothing again.
        const PanelRun none = run( {}, false, []() { return static_cast<int>( basic().EventSystemDialog() ); } );
        // The script is empty, so even one poll would mean that a panel had opened.
        EXPECT_EQ( none.polls, 0U );
        EXPECT_TRUE( none.written.empty() );
    }

    TEST_F( SystemOptionsTest, TheShowSystemOptionsHotkeyOpensThePanelDuringTheTurn )
    {
        Dialog::SetAnswerer( std::make_unique<Dialog::ProgramAnswerer>() );
        // The turn loop wants its messages as callbacks; these do nothing, so no message box can
        // take events from the script.
        const Interface::TurnMessages quiet{ [] {}, [] {}, [] {}, []( int, std::string ) {} };
        Interface::HumanTurnLoop turn( basic(), world.GetKingdom( Color::BLUE ), quiet );
        // Blue stands alone on this bare map: the game goes on all the same.
        GameOver::Result::Get().SetCheck( [] { return norvane::GAME_NONE; } );
        // The same number goes into the script and is expected back from lastHotKey(), so the
        // panel was opened by this hotkey and not in some other way.
        constexpr int showSystemOptions = 36;
        ASSERT_EQ( turn.start( false ), norvane::GAME_NONE );
        {
            // One poll for the hotkey, two for the click and one for the closing key make the four
            // expected below.
            kit::DialogEvents events( Script{ kit::hotKeyPress( showSystemOptions ) } + clickCell( SCROLL_SPEED ) + closeWithExit() );
            // The panel's answer is not the turn's: it goes on, unless the kingdom is out of play on this bare map.
            const norvane::GameMode expected = world.GetKingdom( Color::BLUE ).isPlay() ? norvane::GAME_NONE : norvane::GAME_END_TURN;
            // A single pass takes the hotkey and runs the whole panel until it closes.
            EXPECT_EQ( turn.pass(), expected );
            EXPECT_EQ( turn.lastHotKey(), showSystemOptions );
            EXPECT_EQ( events.polls(), 4U );
            EXPECT_EQ( events.overrun(), 0U );
        }
        // Both are shared by the whole program, and TearDown does not touch the game-over check,
        // so they are reset before the assertion below can leave the test.
        Dialog::SetAnswerer( nullptr );
        GameOver::Result::Get().SetCheck( {} );
        EXPECT_EQ( Settings::Get().ScrollSpeed(), 3 );
        const std::map<std::string, std::string> files = configurationFolder();
        ASSERT_EQ( files.size(), 1U );
        EXPECT_EQ( files.begin()->second, Settings::Get().String() );
    }

    TEST_F( SystemOptionsTest, Gallery )
    {
        static const std::map<std::string, uint32_t> checksums{
            { "system_options_evil_0.png", 524982583U },   { "system_options_evil_1.png", 2736502323U },
            { "system_options_evil_10.png", 590268010U },  { "system_options_evil_2.png", 1624899015U },
            { "system_options_evil_3.png", 559594866U },   { "system_options_evil_4.png", 895755894U },
            { "system_options_evil_5.png", 2355483044U },  { "system_options_evil_6.png", 2163990230U },
            { "system_options_evil_7.png", 3039301554U },  { "system_options_evil_8.png", 1528104279U },
            { "system_options_evil_9.png", 2277059512U },  { "system_options_evil_no_audio.png", 285633061U },
            { "system_options_good_0.png", 388659586U },   { "system_options_good_1.png", 1889182913U },
            { "system_options_good_10.png", 2964341999U }, { "system_options_good_2.png", 2855113187U },
            { "system_options_good_3.png", 1075632787U },  { "system_options_good_4.png", 1176428156U },
            { "system_options_good_5.png", 2345585093U },  { "system_options_good_6.png", 1929474986U },
            { "system_options_good_7.png", 2808378265U },  { "system_options_good_8.png", 1678166962U },
            { "system_options_good_9.png", 2910989925U },  { "system_options_good_no_audio.png", 2567520888U },
        };
        // Sixteen pixels more than the panel each way, to take in the part of the background that
        // reaches out to its left and the strip below it.
        const int32_t width = kit::sysOptsPanelWidth + 16;
        const int32_t height = kit::sysOptsPanelHeight + 16;
        std::map<std::string, norvane::Image> pictures;
        Settings & conf = Settings::Get();
        // An assertion in here leaves the lambda alone, so a picture that fails does not keep the
        // others from being taken.
        const auto shoot = [&]( const std::string & name ) {
            // A plain backdrop, so that the pictures hold the panel alone.
            display().fill( 0 );
            const PanelRun outcome = run( closeWithExit() );
            ASSERT_FALSE( outcome.frames.empty() ) << name;
            norvane::Image picture( width, height );
            // Starts 16 pixels left of the panel, so the panel's own edge stands at x = 16 in the
            // picture, while its top edge is at 0.
            norvane::Copy( outcome.frames[0], panelOrigin.x - 16, panelOrigin.y, picture, 0, 0, width, height );
            pictures[name] = picture;
        };
        for ( const bool evil : { false, true } ) {
            const std::string look = evil ? "evil" : "good";
            conf.SetEvilInterface( evil );
            // Switched on so that music type 1 is one the data set has and shows its own text.
            conf.EnableBrannockSupport( true );
            // Every value of every cell shows in one of the pictures.
            for ( int i = 0; i <= 10; ++i ) {
                // The options step with different periods so that eleven pictures cover them.
                // Picture 3, for instance, has music 3, effects 7, music type 0, scroll speed 4, a
                // hidden interface and manual battles, while picture 4 has auto resolve with
                // spells and picture 5 auto resolve without them.
                conf.SetMusicVolume( i );
                conf.SetSoundVolume( 10 - i );
                conf.SetMusicType( i % 3 );
                conf.SetHeroesMoveSpeed( i );
                conf.SetAIMoveSpeed( i );
                conf.SetScrollSpeed( i % 4 + 1 );
                conf.SetHideInterface( i % 2 == 1 );
                conf.setBattleAutoResolve( i % 3 != 0 );
                conf.setBattleAutoSpellcast( i % 3 == 1 );
                shoot( "system_options_" + look + "_" + std::to_string( i ) + ".png" );
            }
            // The volume cells look different without a device, so each look gets one more
            // picture, with the options left as the tenth step set them. The device is opened
            // again before the next look.
            _audio.close();
            shoot( "system_options_" + look + "_no_audio.png" );
            _audio.open();
        }
        conf.SetHideInterface( false );

        std::filesystem::create_directories( sysOptsGalleryFolder );
        for ( const auto & picture : pictures ) {
            const std::string path = sysOptsGalleryFolder + "/" + picture.first;
            // Saved before the comparison, so that a picture that differs, or has no sum yet, can
            // be looked at.
            ASSERT_TRUE( norvane::Save( picture.second, path ) ) << path;
            const std::vector<uint8_t> pixels = kit::imageLayer( picture.second );
            const uint32_t sum = norvane::calculateCRC32( pixels.data(), pixels.size() );
            const auto expected = checksums.find( picture.first );
            if ( expected == checksums.end() ) {
                // A new picture fails with its sum in the message, ready to be entered in the
                // table once the picture has been looked at.
                ADD_FAILURE() << "no checksum for " << picture.first << ": " << sum;
                // There is no entry to compare with, and the end iterator must not be read.
                continue;
            }
            EXPECT_EQ( sum, expected->second ) << "see " << path;
        }
    }
} // namespace sysopts_test
