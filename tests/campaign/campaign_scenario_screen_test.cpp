// The campaign scenario screen: what it offers and draws for a campaign's progress
// (the choosable scenarios, the track, the icons and their looks, the day total, the
// scenario number, the award lines and the bonuses), and its input loop driven through
// the test event source: choosing a bonus or another scenario, starting, restarting,
// the help, a start whose map does not load, and leaving. The map index is built once
// per process, so every run of the screen happens in a fresh child with its own maps.
// A gallery of the screen closes the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL_keycode.h>
#include <SDL_mouse.h>

#include "agg_async.h"
#include "campaign_awards.h"
#include "campaign_bonus.h"
#include "campaign_child_checks.h"
#include "campaign_data.h"
#include "campaign_play.h"
#include "campaign_savedata.h"
#include "campaign_scenario_screen.h"
#include "cursor.h"
#include "game_campaign.h"
#include "game_hotkeys.h"
#include "game_mode.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kit_campaign.h"
#include "kit_campaign_screen_sheets.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_mp2.h"
#include "kit_picture_checks.h"
#include "kit_scenario_sheets.h"
#include "kit_screen.h"
#include "kit_smk.h"
#include "kit_video_screen.h"
#include "localevent.h"
#include "logging.h"
#include "mus.h"
#include "pal.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "ui_text.h"

namespace campaign_screen_test {
    namespace {
        using Campaign::CampaignSaveData;
        using Campaign::ScenarioIcon;
        using Campaign::ScenarioInfoId;
        using Polls = std::vector<std::vector<SDL_Event>>;

        // The screen at 640 x 480 fills the display: window coordinates are display coordinates.
        const norvane::Point trackOrigin = kit::campaignTrackOffset;

        // Gives the display point at the middle of a scenario's icon, for clicks and for reading
        // back what is drawn there. Cells lie 37 pixels apart across and 42 down, and an icon
        // starts 2 pixels left of and above its cell. A cell { 6, 2 }, for example, puts the
        // icon's corner at 220, 82 from the track's own corner.
        norvane::Point iconMiddle( const int campaignId, const int scenarioId, const bool alternative = false )
        {
            // The scenario id indexes the cell list directly, so the pair must be in the tables:
            // an unknown campaign has an empty list, with nothing to index.
            const norvane::Point cell = Campaign::getCampaignIconOffsets( campaignId, alternative )[static_cast<size_t>( scenarioId )];
            return { trackOrigin.x + 37 * cell.x - 2 + kit::campaignIconWidth / 2,
                     trackOrigin.y + 42 * cell.y - 2 + kit::campaignIconHeight / 2 };
        }

        // The middle of a command button: 0 View Intro, 1 Restart, 2 Okay, 3 Cancel.
        norvane::Point commandMiddle( const int index )
        {
            // The left edges of the four buttons. They share one size and the top edge 431, so
            // only the horizontal part depends on the index, which must be 0 to 3.
            const int32_t xs[] = { 22, 195, 367, 511 };
            return { xs[index] + kit::campaignButtonCommonWidth / 2, 431 + kit::campaignButtonCommonHeight / 2 };
        }

        // The middle of a bonus's radio button. Rows are 22 pixels apart, so index 1 has its
        // button's top at 199 + 22 = 221. The index is the bonus's place in the scenario's list,
        // counted from 0.
        norvane::Point radioMiddle( const int index )
        {
            return { 590 + kit::campaignRadioWidth / 2, 199 + 22 * index + kit::campaignRadioHeight / 2 };
        }

        // A right press in one input pass and its release in the next. Between the two the button
        // counts as held, which gives a help pop-up a pass in which to show and then the release
        // that ends it. A script therefore needs no further pass to close the pop-up.
        Polls rightHoldOn( const norvane::Point & point )
        {
            return { { kit::mouseMotion( point.x, point.y ), kit::mouseDown( SDL_BUTTON_RIGHT, point.x, point.y ) },
                     { kit::mouseUp( SDL_BUTTON_RIGHT, point.x, point.y ) } };
        }

        // An ordinary click, which takes two input passes. Tests that pick a frame by its index
        // count on that: the pass after a click at the start of a script has index 2, after a tap
        // it has index 1.
        Polls clickOn( const norvane::Point & point )
        {
            return kit::leftClick( point.x, point.y );
        }

        // A touchpad's tap: the press and the release come in the same input pass.
        Polls tapOn( const norvane::Point & point )
        {
            return { { kit::mouseMotion( point.x, point.y ), kit::mouseDown( SDL_BUTTON_LEFT, point.x, point.y ),
                       kit::mouseUp( SDL_BUTTON_LEFT, point.x, point.y ) } };
        }

        // These two strokes serve as whole scripts or as parts joined with +. Escape leaves the
        // screen or answers a question with NO; Enter is the accept key, which starts or restarts
        // the scenario, answers YES and closes a message.
        const Polls escapeKey{ kit::keyStroke( SDLK_ESCAPE ) };
        const Polls enterKey{ kit::keyStroke( SDLK_RETURN ) };

        // The progress as if these scenarios had been won, holding the awards they grant up to `awardCount` (all of
        // them when negative), with `current` chosen.
        void holdProgress( const std::vector<ScenarioInfoId> & won, const ScenarioInfoId & current, const int awardCount = -1,
                           const uint32_t days = 0 )
        {
            CampaignSaveData & progress = CampaignSaveData::Get();
            // Progress is one object for the whole process, so whatever an earlier call or test
            // left in it has to go before the wins are replayed.
            progress.reset();
            int held = 0;
            for ( const ScenarioInfoId & scenario : won ) {
                // The win is recorded for whichever scenario is current, so the scenario has to be
                // made current before addCurrentMapToFinished.
                progress.setCurrentScenarioInfoId( scenario );
                progress.addCurrentMapToFinished();
                for ( const Campaign::CampaignAwardData & award : Campaign::CampaignAwardData::getCampaignAwardData( scenario ) ) {
                    // Awards are taken in the order the won scenarios grant them until the limit
                    // is reached; the wins themselves go on being recorded. With a limit of 4 the
                    // first four awards are held and later ones are passed over. A limit of 0
                    // holds none.
                    if ( awardCount < 0 || held < awardCount ) {
                        progress.addCampaignAward( award.id );
                        ++held;
                    }
                }
            }
            progress.addDaysPassed( days );
            // This comes last because the loop above leaves the last won scenario as the current
            // one.
            progress.setCurrentScenarioInfoId( current );
        }

        // Duvizu's scenarios 0 to last, with last included: duvizuUpTo( 3 ) gives the four ids 0,
        // 1, 2 and 3, and duvizuUpTo( 0 ) gives just the first. The betrayal has id 10 and is no
        // part of such a run unless it is added by hand.
        std::vector<ScenarioInfoId> duvizuUpTo( const int last )
        {
            std::vector<ScenarioInfoId> won;
            for ( int i = 0; i <= last; ++i ) {
                won.emplace_back( 0, i );
            }
            return won;
        }

        // Duvizu's first four scenarios and the betrayal won: the campaign goes on as Vivedadad.
        std::vector<ScenarioInfoId> throughTheBetrayal()
        {
            std::vector<ScenarioInfoId> won = duvizuUpTo( 3 );
            // The betrayal goes at the end, after the scenarios that lead to it, because
            // holdProgress replays the list in order.
            won.emplace_back( 0, 10 );
            return won;
        }

        // What one run of the screen leaves behind for the checks: the mode it returned, what it
        // wrote to the error stream, the boxes picked out of that text, and the pictures taken
        // along the script. It owns its copies, so it stays usable after the event source is gone.
        struct ScreenRun
        {
            // Starts at -1, so that a run which never got its answer is not taken for one of the
            // modes expected here.
            norvane::GameMode result{ -1 };
            std::vector<std::string> boxes;
            std::string said;
            std::vector<norvane::Image> frames;
            // Counts the input passes asked for after the script had run out. Anything but 0 means
            // that the screen was still open when it should have been left.
            size_t overrun{ 0 };
            // The number of passes the screen took from the script. Fewer than the script holds
            // means that it was left too early.
            size_t polls{ 0 };
            int themeAfter{ 0 };
        };

        // The cursor's theme before the screen opens. It only has to be recognised again
        // afterwards: ranCleanly compares it with the theme found when the screen has returned.
        constexpr int outsideTheme = 0x2003;

        // Runs the screen once under a script and gathers its results. The caller sets the
        // progress with holdProgress first, since the screen works on that shared object and may
        // change it; several tests read the progress again after the run.
        ScreenRun runScreen( const Polls & polls, const norvane::GameMode prevMode, const bool restartMode )
        {
            Cursor::Get().SetThemes( outsideTheme );
            ScreenRun run;
            {
                // The event source lives only inside these braces, so it is gone before the cursor
                // is looked at. Everything wanted from it has to be copied into the run before the
                // block ends.
                kit::DialogEvents events( polls );
                // In text support mode, which the fixture switches on, the screen's listing and
                // its boxes are written out as text. Capturing the error stream is how the tests
                // learn which boxes appeared and what they said.
                testing::internal::CaptureStderr();
                run.result = Game::SelectCampaignScenario( prevMode, restartMode );
                run.said = testing::internal::GetCapturedStderr();
                // The screen's own listing is framed like a box: only the pop-ups and questions are kept.
                for ( const std::string & box : kit::boxesSaid( run.said ) ) {
                    // rfind with position 0 can match only at the very start, so this asks whether
                    // the box begins with that heading. A box that merely mentions the words
                    // further down is kept.
                    if ( box.rfind( "Scenario Information\n", 0 ) != 0 ) {
                        run.boxes.push_back( box );
                    }
                }
                run.frames = events.frames();
                run.overrun = events.overrun();
                run.polls = events.polls();
            }
            run.themeAfter = Cursor::Get().Themes();
            return run;
        }

        // A run that used its script up exactly and gave the cursor back.
        bool ranCleanly( const ScreenRun & run, const Polls & polls )
        {
            // Both counts are needed. An overrun of 0 alone would also fit a screen that closed
            // before its last inputs, and equal counts alone would not show that more had been
            // asked for. At least one frame must exist as well, because the picture checks start
            // from the first.
            return run.overrun == 0 && run.polls == polls.size() && run.themeAfter == outsideTheme && !run.frames.empty();
        }

        // The first line of a box's text, which is its title. A text without a line break comes
        // back whole, because substr accepts npos as its length.
        std::string header( const std::string & box )
        {
            return box.substr( 0, box.find( '\n' ) );
        }

        // The folder for the gallery's pictures, worked out once while the program starts, so a
        // later change of the working directory does not move it. The environment variable wins;
        // unset or empty, it gives way to "gallery" under the working directory.
        const std::string screenGalleryFolder = [] {
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // Every campaign's maps in a fresh data root, the listed ones left out.
        bool writeScreenMaps( const kit::IsolatedRoots & roots, const std::vector<ScenarioInfoId> & missing = {} )
        {
            // The maps go under the first data root. The roots must outlive every run that reads
            // these maps, which is why each test body makes them its first local variable.
            const std::string maps = roots.first() + "/maps";
            // The list names the campaign ids 0 to 5. The maps of all six are written first and
            // the unwanted files deleted afterwards, so the writer needs no notion of a missing
            // map.
            if ( !kit::makeDirs( maps ) || !kit::writeCampaignMaps( maps, { 0, 1, 2, 3, 4, 5 } ) ) {
                return false;
            }
            for ( const kit::CampaignMapFile & file : kit::campaignMapFiles() ) {
                // A file is matched by campaign and scenario together, since scenario numbers
                // begin at 0 again in each campaign. { 0, 1 } removes Duvizu's second map and
                // leaves Vivedadad's second one alone.
                if ( std::find( missing.begin(), missing.end(), ScenarioInfoId( file.campaignId, file.scenarioId ) ) != missing.end() ) {
                    std::filesystem::remove( maps + "/" + file.fileName );
                }
            }
            return true;
        }

        // Sets up what the screen needs to draw and to listen: a display, sprite sheets, a palette
        // and hot keys. The members are built in the order written and destroyed in reverse, so
        // the video session is there before the others and goes last. TearDown runs before any of
        // them is destroyed.
        class CampaignScreenTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                // Nothing below works without a display, so the test stops here when the session
                // did not start.
                ASSERT_TRUE( _session.isReady() );
                // The size on which the fixed coordinates of this file rest. At 640 x 480 the
                // window's corner is the display's corner, and a point can be used for a click and
                // for a look at the picture without conversion.
                norvane::Display::instance().resize( 640, 480 );
                norvane::setGamePalette( kit::datasetPalette() );
                Game::HotKeysDefaults();
                // With colour cycling running, pictures of the same window could differ by the
                // moment they were taken. It is paused because frames are compared pixel by pixel
                // and against stored checksums.
                LocalEvent::Get().PauseCycling();
                // Without this mode there would be no listing and no boxes in the captured text,
                // and the checks on ScreenRun::boxes and ScreenRun::said would have nothing to
                // read.
                Logging::setTextSupportMode( true );
            }

            void TearDown() override
            {
                Logging::setTextSupportMode( false );
                LocalEvent::Get().ResumeCycling();
                // Starting a scenario switches the settings to a campaign game, so the type found
                // before the test is put back.
                Settings::Get().SetGameType( _gameType );
                norvane::Display::instance().resize( 640, 480 );
                kit::emptySpriteStore();
                CampaignSaveData::Get().reset();
            }

            kit::VideoSession _session;
            kit::SheetDataSet _sheets{ kit::datasetScenarioEntries() };
            kit::GamePaletteGuard _palette;
            // Read when the fixture is built, before SetUp and before the test body can start a
            // game.
            const int _gameType{ Settings::Get().GameType() };
        };
    } // namespace

    // Every campaign's grid: one cell per scenario, none for an unknown campaign; only Vivedadad's betrayal moves with
    // the other track.
    TEST( CampaignScreenModel, EveryCampaignHasACellPerScenarioAndItsOwnIconFrames )
    {
        // One campaign's expected icon frames, background and tune. Each number stands on its own
        // in the table instead of being computed, so that a slip in the tables under test cannot
        // repeat itself here.
        struct CampaignCase
        {
            int campaign;
            int icons;
            uint32_t won;
            uint32_t released;
            uint32_t pressed;
            // The two pressed frames of campaigns 0 and 1 are exchanged: Duvizu presses its own
            // icons with 14 and its betrayal with 17, Vivedadad the other way round. In campaigns
            // 2 to 5 both values are equal.
            uint32_t betrayalPressed;
            uint32_t locked;
            int background;
            int music;
        };
        const CampaignCase cases[] = {
            { 0, ICN::CAMPXTRG, 10, 11, 14, 17, 12, ICN::CAMPBKGG, MUS::DUVIZU_CAMPAIGN },
            { 1, ICN::CAMPXTRE, 10, 11, 17, 14, 12, ICN::CAMPBKGE, MUS::VIVEDADAD_CAMPAIGN },
            { 2, ICN::X_CMPEXT, 0, 1, 4, 4, 2, ICN::X_CMPBKG, MUS::DUVIZU_CAMPAIGN },
            { 3, ICN::X_CMPEXT, 0, 1, 7, 7, 2, ICN::X_CMPBKG, MUS::DUVIZU_CAMPAIGN },
            { 4, ICN::X_CMPEXT, 0, 1, 10, 10, 2, ICN::X_CMPBKG, MUS::DUVIZU_CAMPAIGN },
            { 5, ICN::X_CMPEXT, 0, 1, 13, 13, 2, ICN::X_CMPBKG, MUS::DUVIZU_CAMPAIGN },
        };
        for ( const CampaignCase & c : cases ) {
            SCOPED_TRACE( c.campaign );
            const size_t scenarios = Campaign::CampaignData::getCampaignData( c.campaign ).getAllScenarios().size();
            const std::vector<norvane::Point> cells = Campaign::getCampaignIconOffsets( c.campaign, false );
            const std::vector<norvane::Point> alternative = Campaign::getCampaignIconOffsets( c.campaign, true );
            EXPECT_EQ( cells.size(), scenarios );
            ASSERT_EQ( alternative.size(), scenarios );
            for ( size_t i = 0; i < scenarios; ++i ) {
                // Exactly one cell may differ between the two lists, Vivedadad's scenario 11. For
                // every other index the test demands equal cells, so an accidental shift is caught
                // as well as a betrayal that stays put.
                const bool moves = c.campaign == 1 && i == 11;
                EXPECT_EQ( cells[i] == alternative[i], !moves ) << i;
            }
            // No two scenarios of a campaign share a cell.
            for ( size_t i = 0; i < cells.size(); ++i ) {
                for ( size_t j = i + 1; j < cells.size(); ++j ) {
                    EXPECT_FALSE( cells[i] == cells[j] ) << i << " and " << j;
                }
            }

            Campaign::CampaignScreenSheets sheets;
            ASSERT_TRUE( Campaign::getCampaignScreenSheets( c.campaign, sheets ) );
            EXPECT_EQ( sheets.icons, c.icons );
            EXPECT_EQ( ( std::vector<uint32_t>{ sheets.wonFrame, sheets.releasedFrame, sheets.pressedFrame, sheets.betrayalPressedFrame,
                                                sheets.lockedFrame } ),
                       ( std::vector<uint32_t>{ c.won, c.released, c.pressed, c.betrayalPressed, c.locked } ) );
            EXPECT_EQ( sheets.background, c.background );
            // Campaigns 0 and 1 have no title sheet, which the tables express as -1. From campaign
            // 2 on the title is a sprite of its own.
            EXPECT_EQ( sheets.title, c.campaign >= 2 ? static_cast<int>( ICN::X_CMPEXT ) : -1 );
            if ( c.campaign >= 2 ) {
                // The title frames follow the campaign number: campaign 2 has frame 15 and
                // campaign 5 has frame 18. For campaigns 0 and 1 the frame is not checked, as
                // there is no sheet for it to belong to.
                EXPECT_EQ( sheets.titleFrame, static_cast<uint32_t>( 13 + c.campaign ) );
            }
            EXPECT_EQ( Campaign::getCampaignMusic( c.campaign ), c.music );
        }
        // The values just below and just above the known ids 0 to 5, and one far outside. The
        // lookups must answer each with an empty list, false or 0.
        for ( const int unknown : { -1, 6, 1000 } ) {
            Campaign::CampaignScreenSheets sheets;
            EXPECT_TRUE( Campaign::getCampaignIconOffsets( unknown, false ).empty() ) << unknown;
            EXPECT_FALSE( Campaign::getCampaignScreenSheets( unknown, sheets ) ) << unknown;
            EXPECT_EQ( Campaign::getCampaignMusic( unknown ), 0 ) << unknown;
        }
    }

    // What the screen offers along a campaign's paths: the choosable scenarios, the track, the alternative cells and
    // the look of every icon.
    TEST( CampaignScreenModel, TheTrackAndTheIconsFollowThePathTaken )
    {
        // One state of the progress and what the model must make of it. The first four fields are
        // the input and the rest the expected output; an empty locked list means that the locked
        // icons are not checked in that case.
        struct PathCase
        {
            const char * what;
            std::vector<ScenarioInfoId> won;
            ScenarioInfoId current;
            bool restart;
            std::vector<ScenarioInfoId> selectable;
            int track;
            bool alternative;
            // Scenario numbers of the icons by look: choosable, won, locked; betrayals shown nowhere are in none.
            std::vector<ScenarioInfoId> choosable;
            std::vector<ScenarioInfoId> wonIcons;
            std::vector<ScenarioInfoId> locked;
        };
        // Scenarios first to last of one campaign, both ends included: range( 0, 5, 9 ) gives five
        // ids.
        const auto range = []( const int campaign, const int first, const int last ) {
            std::vector<ScenarioInfoId> list;
            for ( int i = first; i <= last; ++i ) {
                list.emplace_back( campaign, i );
            }
            return list;
        };
        // Takes its first list by value, so the caller's list is left alone while the copy grows.
        // The order matters, since the result is compared with the icons in the order in which the
        // model lists them.
        const auto join = []( std::vector<ScenarioInfoId> a, const std::vector<ScenarioInfoId> & b ) {
            a.insert( a.end(), b.begin(), b.end() );
            return a;
        };
        // Here the expected choice is read from the campaign data, not written out. These cases
        // check that the model passes on what the data offers next, whatever that is, together
        // with the right track.
        const std::vector<ScenarioInfoId> vivedadadAfterTwo = Campaign::CampaignData::getScenariosAfter( { 1, 2 } );
        const std::vector<ScenarioInfoId> brannockStart = Campaign::CampaignData::getCampaignData( 2 ).getStartingScenarios();
        const std::vector<ScenarioInfoId> viroduAfterOne = Campaign::CampaignData::getScenariosAfter( { 5, 1 } );
        // The cases follow the Duvizu path through the fork after scenario 3, where scenario 4 and
        // the betrayal 10 are open together. Choosing the betrayal changes neither list nor track;
        // only winning it does. The last three cases give the other campaigns a turn.
        const std::vector<PathCase> cases = {
            { "a new Duvizu campaign", {}, { 0, 0 }, false, { { 0, 0 } }, ICN::CTRACK00, false, { { 0, 0 } }, {}, range( 0, 1, 9 ) },
            { "after Duvizu's scenario 3",
              duvizuUpTo( 3 ),
              { 0, 4 },
              false,
              { { 0, 4 }, { 0, 10 } },
              ICN::CTRACK04,
              false,
              { { 0, 4 }, { 0, 10 } },
              range( 0, 0, 3 ),
              range( 0, 5, 9 ) },
            { "the betrayal chosen",
              duvizuUpTo( 3 ),
              { 0, 10 },
              false,
              { { 0, 4 }, { 0, 10 } },
              ICN::CTRACK04,
              false,
              { { 0, 4 }, { 0, 10 } },
              range( 0, 0, 3 ),
              range( 0, 5, 9 ) },
            { "after the betrayal",
              join( duvizuUpTo( 3 ), { { 0, 10 } } ),
              { 1, 5 },
              false,
              { { 1, 5 } },
              ICN::CTRACK01,
              false,
              { { 1, 5 } },
              join( range( 0, 0, 3 ), { { 0, 10 } } ),
              join( { { 0, 4 } }, range( 1, 6, 10 ) ) },
            { "restart mode",
              duvizuUpTo( 3 ),
              { 0, 4 },
              true,
              { { 0, 4 } },
              ICN::CTRACK00,
              false,
              { { 0, 4 } },
              range( 0, 0, 3 ),
              range( 0, 5, 9 ) },
            { "Vivedadad after scenario 2",
              range( 1, 0, 2 ),
              vivedadadAfterTwo.front(),
              false,
              vivedadadAfterTwo,
              ICN::CTRACK05,
              false,
              vivedadadAfterTwo,
              range( 1, 0, 2 ),
              {} },
            { "a new Brannock campaign", {}, { 2, 0 }, false, brannockStart, ICN::X_TRACK1, false, brannockStart, {}, {} },
            { "Virodu Rado after two scenarios",
              range( 5, 0, 1 ),
              viroduAfterOne.front(),
              false,
              viroduAfterOne,
              ICN::X_TRACK4,
              false,
              viroduAfterOne,
              range( 5, 0, 1 ),
              {} },
        };
        for ( const PathCase & c : cases ) {
            SCOPED_TRACE( c.what );
            holdProgress( c.won, c.current );
            const Campaign::ScenarioScreenModel model( CampaignSaveData::Get(), c.restart );
            ASSERT_TRUE( model.isValid() );
            EXPECT_EQ( model.selectable(), c.selectable );
            EXPECT_EQ( model.trackSheet(), c.track );
            EXPECT_EQ( model.isAlternative(), c.alternative );
            // One list for each kind of icon, indexed by the enumerator itself. This needs the
            // three kinds to have the values 0, 1 and 2; a further kind would need a longer array.
            std::vector<ScenarioInfoId> byKind[3];
            for ( const ScenarioIcon & icon : model.icons() ) {
                byKind[icon.kind].push_back( icon.scenario );
            }
            EXPECT_EQ( byKind[ScenarioIcon::CHOOSABLE], c.choosable );
            EXPECT_EQ( byKind[ScenarioIcon::WON], c.wonIcons );
            // Cases whose locked icons are not spelled out leave the list empty, so an empty list
            // skips the comparison. It does not claim that nothing is locked.
            if ( !c.locked.empty() ) {
                EXPECT_EQ( byKind[ScenarioIcon::LOCKED], c.locked );
            }
        }
        CampaignSaveData::Get().reset();
    }

    // The betrayal's icons: pressed by the betrayal frame while it is offered, its won mark on scenario 4's cell once
    // taken; Vivedadad's betrayal offered late moves to the other row.
    TEST( CampaignScreenModel, BetrayalIconsTakeTheirOwnFramesAndCells )
    {
        // Finds a scenario's icon in the model and returns a copy of it. A scenario without an
        // icon yields a default icon, so a missing one shows up as wrong values in the comparison
        // that follows.
        const auto iconOf = []( const Campaign::ScenarioScreenModel & model, const ScenarioInfoId & scenario ) {
            for ( const ScenarioIcon & icon : model.icons() ) {
                if ( icon.scenario == scenario ) {
                    return icon;
                }
            }
            return ScenarioIcon{};
        };

        holdProgress( duvizuUpTo( 3 ), { 0, 4 } );
        Campaign::ScenarioScreenModel offered( CampaignSaveData::Get(), false );
        // Both ways are open at this point, and the two icons need different pressed frames
        // although they come from the same campaign: 17 for the betrayal, 14 for the ordinary
        // scenario 4.
        EXPECT_EQ( iconOf( offered, { 0, 10 } ).pressedFrame, 17u );
        EXPECT_EQ( iconOf( offered, { 0, 4 } ).pressedFrame, 14u );
        EXPECT_EQ( iconOf( offered, { 0, 10 } ).offset, Campaign::iconCellPosition( { 6, 2 } ) );

        holdProgress( throughTheBetrayal(), { 1, 5 } );
        const Campaign::ScenarioScreenModel taken( CampaignSaveData::Get(), false );
        const ScenarioIcon betrayal = iconOf( taken, { 0, 10 } );
        EXPECT_EQ( betrayal.kind, ScenarioIcon::WON );
        EXPECT_EQ( betrayal.sheet, ICN::CAMPXTRG );
        EXPECT_EQ( betrayal.frame, 10u );
        EXPECT_EQ( betrayal.offset, Campaign::iconCellPosition( { 6, 1 } ) );
        // Drawn after the locked scenario 4, so that the mark lies on top.
        const auto & icons = taken.icons();
        // The place of an icon in the drawing order. For a scenario that has none it gives the
        // length of the list, which is higher than every real place.
        const auto position = [&icons]( const ScenarioInfoId & id ) {
            return std::find_if( icons.begin(), icons.end(), [&id]( const ScenarioIcon & icon ) { return icon.scenario == id; } ) -
                   icons.begin();
        };
        // Both icons have the same cell, so the later one covers the earlier. Were the order
        // reversed, the lock of scenario 4 would hide the mark of the betrayal that was won.
        EXPECT_LT( position( { 0, 4 } ), position( { 0, 10 } ) );
        EXPECT_EQ( iconOf( taken, { 1, 5 } ).sheet, ICN::CAMPXTRE );

        // Vivedadad's betrayal offered after a scenario other than 2: the other track and the moved cell, pressed by 14.
        for ( int last = 0; last < 11; ++last ) {
            const std::vector<ScenarioInfoId> & next = Campaign::CampaignData::getScenariosAfter( { 1, last } );
            // The scenarios that lead to the betrayal are looked up in the campaign data. Scenario
            // 2 is left out because it offers the betrayal on the ordinary track with the ordinary
            // cell, which the path cases cover.
            if ( last == 2 || std::find( next.begin(), next.end(), ScenarioInfoId( 1, 11 ) ) == next.end() ) {
                continue;
            }
            SCOPED_TRACE( last );
            // A single win is enough here: the offer and the track depend on the last scenario
            // won, so the way that led there does not have to be replayed.
            holdProgress( { { 1, last } }, next.front() );
            const Campaign::ScenarioScreenModel late( CampaignSaveData::Get(), false );
            EXPECT_EQ( late.trackSheet(), ICN::CTRACK06 );
            EXPECT_TRUE( late.isAlternative() );
            EXPECT_EQ( iconOf( late, { 1, 11 } ).offset, Campaign::iconCellPosition( { 6, 2 } ) );
            EXPECT_EQ( iconOf( late, { 1, 11 } ).pressedFrame, 14u );
        }
        CampaignSaveData::Get().reset();
    }

    // Up to three awards stand 22 pixels apart, centred at 100, 122 and 144. From four on they
    // move together to 16 pixels, at 100, 116, 132 and 148. There are four lines at most, so with
    // five awards the last line says that there are more.
    TEST( CampaignScreenModel, AwardLinesSpreadOrSqueezeAndABetrayalShowsNone )
    {
        struct AwardCase
        {
            int held;
            int32_t spacing;
            size_t lines;
            bool more;
        };
        const AwardCase cases[] = { { 0, 22, 0, false }, { 3, 22, 3, false }, { 4, 16, 4, false }, { 5, 16, 4, true } };
        for ( const AwardCase & c : cases ) {
            SCOPED_TRACE( c.held );
            // Duvizu's first nine wins grant at least as many awards as the largest case needs;
            // the limit cuts them down to the number under test.
            holdProgress( duvizuUpTo( 8 ), { 0, 9 }, c.held );
            const Campaign::ScenarioScreenModel model( CampaignSaveData::Get(), false );
            // Stops the case when the count is wrong, because the loop below reads the awards by
            // index.
            ASSERT_EQ( model.awards().size(), static_cast<size_t>( c.held ) );
            EXPECT_EQ( model.awardSpacing(), c.spacing );
            ASSERT_EQ( model.awardLines().size(), c.lines );
            for ( size_t i = 0; i < c.lines; ++i ) {
                EXPECT_EQ( model.awardLines()[i].centreY, 100 + static_cast<int32_t>( i ) * c.spacing );
                // A line remembers which award it stands for. The fourth line keeps index 3 even
                // when its text is "and more...", and its help depends on that.
                EXPECT_EQ( model.awardLines()[i].award, i );
                const bool more = c.more && i == 3;
                EXPECT_EQ( model.awardLines()[i].text, more ? std::string( "and more..." ) : model.awards()[i].getName() );
            }
            // The number shown counts from 1, so scenario id 9 appears as 10.
            EXPECT_EQ( model.shownNumber(), 10 );
        }

        // The betrayal: number 5 and no awards, however many are held.
        holdProgress( duvizuUpTo( 3 ), { 0, 10 } );
        // Makes sure that there are awards to hide. With none held, the empty lists expected below
        // would prove nothing.
        ASSERT_FALSE( CampaignSaveData::Get().getObtainedCampaignAwards().empty() );
        const Campaign::ScenarioScreenModel betrayal( CampaignSaveData::Get(), false );
        EXPECT_TRUE( betrayal.isCurrentBetrayal() );
        // The betrayal has id 10 but takes the place of scenario 4, so it is shown as 5 and not as
        // 11.
        EXPECT_EQ( betrayal.shownNumber(), 5 );
        EXPECT_TRUE( betrayal.awards().empty() );
        EXPECT_TRUE( betrayal.awardLines().empty() );
        CampaignSaveData::Get().reset();
    }

    // A current scenario that names none of the tables leaves at once with an error line, whatever the mode.
    TEST( CampaignScreenModel, AScenarioOutsideTheTablesLeavesTheScreenAtOnce )
    {
        // Ids that are unset, one past a campaign's last scenario, in an unknown campaign, and
        // negative within a known one. { 0, 11 } follows directly on the betrayal, which is
        // Duvizu's id 10.
        const ScenarioInfoId cases[] = { { -1, -1 }, { 0, 11 }, { 6, 0 }, { 2, -1 }, { 5, 4 } };
        for ( const ScenarioInfoId & current : cases ) {
            SCOPED_TRACE( std::to_string( current.campaignId ) + ", " + std::to_string( current.scenarioId ) );
            holdProgress( duvizuUpTo( 2 ), current );
            EXPECT_FALSE( Campaign::ScenarioScreenModel( CampaignSaveData::Get(), false ).isValid() );
            for ( const bool restart : { false, true } ) {
                // An Escape stands ready so that a screen which did open would find a way out. The
                // check on the pass count then shows that it was never read.
                kit::DialogEvents events( escapeKey );
                testing::internal::CaptureStderr();
                EXPECT_EQ( Game::SelectCampaignScenario( norvane::GAME_LOAD_CAMPAIGN, restart ), norvane::GAME_LOAD_CAMPAIGN );
                const std::string said = testing::internal::GetCapturedStderr();
                EXPECT_NE( said.find( "[ERROR]" ), std::string::npos ) << said;
                EXPECT_EQ( events.polls(), 0u );
            }
            // Refusing a scenario must not alter the progress: the ids that led nowhere are still
            // in place afterwards.
            EXPECT_EQ( CampaignSaveData::Get().getCurrentScenarioInfoId(), current );
        }
        CampaignSaveData::Get().reset();
    }
} // namespace campaign_screen_test

namespace campaign_screen_test {
    namespace {
        // The text the screen should announce for a scenario in text support mode. The scenario
        // must exist, as the pointer to its data is followed unchecked. Numbers are written from
        // 1, so id 0 reads "scenario 1". The caller supplies the awards part with its line break,
        // since it is left out in restart mode.
        std::string listingOf( const ScenarioInfoId & scenario, const std::string & awards, const char * readyAction )
        {
            const Campaign::ScenarioData & data = *Campaign::CampaignData::getScenario( scenario );
            return std::string( "----------\nScenario Information\n\n'" ) + Campaign::getCampaignName( scenario.campaignId ) +
                   "' campaign, scenario " + std::to_string( scenario.scenarioId + 1 ) + ": " + data.getScenarioName() +
                   "\nDescription: " + data.getDescription() + "\n\n" + awards + "Press Enter to " + readyAction +
                   "\nPress Escape to Exit this dialog.\n----------\n";
        }

        // Checks a line by the height of its middle, as the model gives award lines, and converts
        // that to the top edge that the picture check wants. The left edge is taken as it is.
        bool showsLine( const norvane::Image & picture, const std::string & text, const int32_t x, const int32_t centreY )
        {
            const Text line( text, LegacyFont::NORMAL );
            return kit::showsText( picture, text, LegacyFont::NORMAL, x, centreY - line.h() / 2 );
        }

        // The counterpart for texts placed around a vertical axis: here the middle is horizontal
        // and the top edge is given. The left edge depends on the measured width, so "0" and "27"
        // start at different places.
        bool showsCentred( const norvane::Image & picture, const std::string & text, const int32_t centreX, const int32_t top )
        {
            const Text line( text, LegacyFont::NORMAL );
            return kit::showsText( picture, text, LegacyFont::NORMAL, centreX - line.w() / 2, top );
        }

        // Whether the icon of the scenario shows that frame, or (sheet -1) the track under it.
        void expectIcons( campaign_test::ChildChecks & checks, const kit::DecodedPicture & shown, const std::string & what, const int track,
                          const std::vector<std::pair<ScenarioInfoId, std::pair<int, uint32_t>>> & icons, const bool alternative = false )
        {
            for ( const auto & icon : icons ) {
                const norvane::Point middle = iconMiddle( icon.first.campaignId, icon.first.scenarioId, alternative );
                // A sheet of -1 asks for the bare track: its frame 0 must be visible at the point
                // where the icon would be. That proves the absence of an icon, which a check on an
                // icon frame could not do.
                const int sheet = icon.second.first < 0 ? track : icon.second.first;
                const uint32_t frame = icon.second.first < 0 ? 0 : icon.second.second;
                // Reads back which sheet and frame produced the pixel at the icon's middle. Only
                // the topmost sprite counts, so an icon covered by another is reported as the one
                // that covers it.
                const kit::SheetFrame found = shown.at( middle.x, middle.y );
                checks.expect( found.is( sheet, frame ), what + ": icon " + std::to_string( icon.first.campaignId ) + "/" +
                                                             std::to_string( icon.first.scenarioId ) + " shows " +
                                                             std::to_string( found.sheet ) + "/" + std::to_string( found.frame ) );
            }
        }

        using IconLooks = std::vector<std::pair<ScenarioInfoId, std::pair<int, uint32_t>>>;

        // Expects the same frame for the scenarios first to last, both included. For a single icon
        // the two are equal, as in looksOf( 0, 10, 10, -1, 0 ), which says that the betrayal is
        // not shown.
        IconLooks looksOf( const int campaign, const int first, const int last, const int sheet, const uint32_t frame )
        {
            IconLooks looks;
            for ( int i = first; i <= last; ++i ) {
                looks.push_back( { { campaign, i }, { sheet, frame } } );
            }
            return looks;
        }

        IconLooks operator+( IconLooks a, const IconLooks & b )
        {
            a.insert( a.end(), b.begin(), b.end() );
            return a;
        }

        // A point of the track that no icon covers.
        const norvane::Point bareTrack{ trackOrigin.x + kit::campaignTrackWidth - 10, trackOrigin.y + kit::campaignTrackHeight - 8 };
    } // namespace

    // The plainest state of the screen, a campaign without a win, checked part by part: window,
    // track, icons, day total, award column, radio buttons and command buttons.
    TEST_F( CampaignScreenTest, ANewDuvizuCampaignOffersItsFirstScenario )
    {
        // The body runs in a child process and reports through the checks object. The child has an
        // index of its own, so the maps written here are the ones it finds.
        const auto body = []( campaign_test::ChildChecks & checks ) {
            const kit::IsolatedRoots roots;
            checks.expect( writeScreenMaps( roots ), "maps" );
            holdProgress( {}, { 0, 0 } );
            // View Intro between: the window comes back as it was.
            const Polls script = clickOn( commandMiddle( 0 ) ) + Polls{ {} } + escapeKey;
            const ScreenRun run = runScreen( script, norvane::GAME_MAIN_MENU, false );
            checks.expect( run.result == norvane::GAME_MAIN_MENU, "Escape leaves with the mode given: " + std::to_string( run.result ) );
            checks.expect( ranCleanly( run, script ), "the script used up and the cursor back" );
            checks.expect( run.said.find( listingOf( { 0, 0 }, "Awards: None\n", "Start scenario." ) ) != std::string::npos,
                           "the listing:\n" + run.said );
            checks.expect( run.boxes.empty(), "no box" );
            // The checks from here on read the first frame, so a run without frames ends after the
            // failures already noted.
            if ( run.frames.empty() ) {
                return;
            }
            // The first frame shows the window as it opened, before any input of the script took
            // effect.
            const norvane::Image & first = run.frames.front();
            const kit::DecodedPicture shown( first );
            checks.expect( shown.at( 5, 5 ).is( ICN::CAMPBKGG, 0 ), "Duvizu's window" );
            checks.expect( shown.at( bareTrack.x, bareTrack.y ).is( ICN::CTRACK00, 0 ), "the first track" );
            // Frame 14 marks the pressed icon of the current scenario and 12 the locked ones. The
            // betrayal is not on offer yet, so the track shows through at its cell.
            expectIcons( checks, shown, "new", ICN::CTRACK00,
                         IconLooks{ { { 0, 0 }, { ICN::CAMPXTRG, 14 } } } + looksOf( 0, 1, 9, ICN::CAMPXTRG, 12 ) +
                             looksOf( 0, 10, 10, -1, 0 ) );
            checks.expect( showsCentred( first, "0", 582, 31 ), "the day total" );
            // The rectangle is the column for the award lines, 180 pixels wide from 425. With no
            // award held, it must consist of the window's background alone.
            checks.expect( shown.fills( { 425, 89, 180, 70 }, ICN::CAMPBKGG, 0 ), "no award line" );
            const size_t bonuses = Campaign::CampaignData::getScenario( { 0, 0 } )->getBonuses().size();
            checks.expect( bonuses == 3, "three bonuses" );
            for ( size_t i = 0; i < bonuses; ++i ) {
                const norvane::Point radio = radioMiddle( static_cast<int>( i ) );
                // Without any input the first bonus is already chosen: its button has the pressed
                // sprite, while an unpressed one has no sprite of its own and leaves the
                // background visible.
                checks.expect( shown.at( radio.x, radio.y ).is( i == 0 ? ICN::CAMPXTRG : ICN::CAMPBKGG, i == 0 ? 8 : 0 ),
                               "radio button " + std::to_string( i ) );
            }
            // The expected sprites in the order View Intro, Restart, Okay, Cancel. Outside restart
            // mode Restart is not drawn, so its entry is frame 0 of the background.
            const int sheets[] = { ICN::CAMPXTRG, ICN::CAMPBKGG, ICN::CAMPXTRG, ICN::CAMPXTRG };
            const uint32_t frames[] = { 0, 0, 4, 6 };
            for ( int i = 0; i < 4; ++i ) {
                const norvane::Point middle = commandMiddle( i );
                checks.expect( shown.at( middle.x, middle.y ).is( sheets[i], frames[i] ), "command button " + std::to_string( i ) );
            }
            checks.expect( kit::imageLayer( run.frames.back() ) == kit::imageLayer( first ), "the window after View Intro" );
        };
        CAMPAIGN_EXPECT_IN_CHILD( body );
    }

    // Three runs follow one another on the same progress: the current icon clicked, the betrayal's
    // icon clicked, and the screen opened again with the betrayal as the current scenario.
    TEST_F( CampaignScreenTest, AfterScenarioThreeTheBetrayalCanBeChosen )
    {
        const auto body = []( campaign_test::ChildChecks & checks ) {
            const kit::IsolatedRoots roots;
            checks.expect( writeScreenMaps( roots ), "maps" );
            holdProgress( duvizuUpTo( 3 ), { 0, 4 }, -1, 27 );
            const std::vector<Campaign::CampaignAwardData> awards = CampaignSaveData::Get().getObtainedCampaignAwards();
            checks.expect( !awards.empty(), "awards held" );

            // The current scenario's own icon chooses nothing.
            Polls script = clickOn( iconMiddle( 0, 4 ) ) + escapeKey;
            ScreenRun run = runScreen( script, norvane::GAME_MAIN_MENU, false );
            checks.expect( run.result == norvane::GAME_MAIN_MENU && ranCleanly( run, script ), "the current icon" );
            checks.expect( CampaignSaveData::Get().getCurrentScenarioInfoId() == ScenarioInfoId( 0, 4 ), "still scenario 4" );
            if ( !run.frames.empty() ) {
                const norvane::Image & first = run.frames.front();
                const kit::DecodedPicture shown( first );
                checks.expect( shown.at( bareTrack.x, bareTrack.y ).is( ICN::CTRACK04, 0 ), "the betrayal's track" );
                // All four looks of the sheet occur here: 10 for won, 14 for the pressed current
                // scenario, 12 for locked and 11 for the betrayal, which is open but not chosen.
                expectIcons( checks, shown, "after 3", ICN::CTRACK04,
                             looksOf( 0, 0, 3, ICN::CAMPXTRG, 10 ) + looksOf( 0, 4, 4, ICN::CAMPXTRG, 14 ) +
                                 looksOf( 0, 5, 9, ICN::CAMPXTRG, 12 ) + looksOf( 0, 10, 10, ICN::CAMPXTRG, 11 ) );
                checks.expect( showsCentred( first, "27", 582, 31 ), "the day total" );
                checks.expect( showsCentred( first, "5", 172, 97 - Text( "5", LegacyFont::NORMAL ).h() / 2 ), "scenario number 5" );
                const std::string name = awards.front().getName();
                const int32_t width = Text( name, LegacyFont::NORMAL ).w();
                // Lines are centred in the 180 pixel column: a name 100 pixels wide starts at 425
                // + 40 = 465. A wider name cannot be placed that way, so the check is passed over
                // for it.
                checks.expect( width > 180 || showsLine( first, name, 425 + ( 180 - width ) / 2, 100 ), "the first award line" );
            }

            // The betrayal's icon: the screen comes back for it.
            script = clickOn( iconMiddle( 0, 10 ) );
            run = runScreen( script, norvane::GAME_MAIN_MENU, false );
            // The screen does not redraw itself for the new choice. It stores the scenario and
            // returns the mode that opens the same screen again, which is why the new window is
            // looked at in a run of its own.
            checks.expect( run.result == norvane::GAME_SELECT_CAMPAIGN_SCENARIO, "another scenario: " + std::to_string( run.result ) );
            checks.expect( CampaignSaveData::Get().getCurrentScenarioInfoId() == ScenarioInfoId( 0, 10 ), "the betrayal is current" );
            // Looking at the betrayal must cost nothing. The window hides the awards while it is
            // selected, but they are still held, and going back to scenario 4 brings them up
            // again.
            checks.expect( CampaignSaveData::Get().getObtainedCampaignAwards().size() == awards.size(), "the awards stay until it starts" );

            script = escapeKey;
            run = runScreen( script, norvane::GAME_MAIN_MENU, false );
            checks.expect( run.result == norvane::GAME_MAIN_MENU && ranCleanly( run, script ), "the betrayal's screen" );
            if ( !run.frames.empty() ) {
                const norvane::Image & first = run.frames.front();
                const kit::DecodedPicture shown( first );
                // Compared with the run before, the two icons have changed places: scenario 4 is
                // now the released one with 11, and the betrayal is pressed with its own frame 17.
                expectIcons( checks, shown, "betrayal", ICN::CTRACK04,
                             looksOf( 0, 4, 4, ICN::CAMPXTRG, 11 ) + looksOf( 0, 10, 10, ICN::CAMPXTRG, 17 ) );
                checks.expect( showsCentred( first, "5", 172, 97 - Text( "5", LegacyFont::NORMAL ).h() / 2 ), "shown as number 5" );
                checks.expect( shown.fills( { 425, 89, 180, 70 }, ICN::CAMPBKGG, 0 ), "no award line for a betrayal" );
            }
        };
        CAMPAIGN_EXPECT_IN_CHILD( body );
    }

    // The path now crosses two campaigns: the icons already won come from Duvizu's sheet, the rest
    // from Vivedadad's, while the window and the track follow the campaign of the current
    // scenario.
    TEST_F( CampaignScreenTest, AfterTheBetrayalThePathShowsBothSides )
    {
        const auto body = []( campaign_test::ChildChecks & checks ) {
            const kit::IsolatedRoots roots;
            checks.expect( writeScreenMaps( roots ), "maps" );
            holdProgress( throughTheBetrayal(), { 1, 5 } );
            // A different mode from the one the tests before used, to show that Escape hands back
            // what it was given and not a fixed value.
            const ScreenRun run = runScreen( escapeKey, norvane::GAME_LOAD_CAMPAIGN, false );
            checks.expect( run.result == norvane::GAME_LOAD_CAMPAIGN && ranCleanly( run, escapeKey ), "left with the mode given" );
            if ( run.frames.empty() ) {
                return;
            }
            const kit::DecodedPicture shown( run.frames.front() );
            checks.expect( shown.at( 5, 5 ).is( ICN::CAMPBKGE, 0 ), "Vivedadad's window" );
            checks.expect( shown.at( bareTrack.x, bareTrack.y ).is( ICN::CTRACK01, 0 ), "the track after the betrayal" );
            // Duvizu's scenario 4 lies under the betrayal's won mark; Vivedadad's betrayal is no part of the path.
            expectIcons( checks, shown, "after the betrayal", ICN::CTRACK01,
                         looksOf( 0, 0, 4, ICN::CAMPXTRG, 10 ) + looksOf( 1, 5, 5, ICN::CAMPXTRE, 17 ) +
                             looksOf( 1, 6, 10, ICN::CAMPXTRE, 12 ) + looksOf( 1, 11, 11, -1, 0 ) );
            // Numbering goes on across the change of sides: Vivedadad's scenario with id 5 is
            // shown as 6.
            checks.expect( showsCentred( run.frames.front(), "6", 172, 97 - Text( "6", LegacyFont::NORMAL ).h() / 2 ),
                           "scenario number 6" );
        };
        CAMPAIGN_EXPECT_IN_CHILD( body );
    }

    TEST_F( CampaignScreenTest, AwardLinesAndBonusesExplainThemselves )
    {
        const auto body = []( campaign_test::ChildChecks & checks ) {
            const kit::IsolatedRoots roots;
            checks.expect( writeScreenMaps( roots ), "maps" );

            // Four awards fill the column exactly; five are the first number that does not fit.
            // Both have four lines, and only the text of the fourth differs.
            for ( const int held : { 4, 5 } ) {
                const std::string what = std::to_string( held ) + " awards";
                holdProgress( duvizuUpTo( 8 ), { 0, 9 }, held );
                const std::vector<Campaign::CampaignAwardData> awards = CampaignSaveData::Get().getObtainedCampaignAwards();
                checks.expect( awards.size() == static_cast<size_t>( held ), what + ": held" );
                if ( awards.size() != static_cast<size_t>( held ) ) {
                    continue;
                }
                // The fourth line explains the fourth award, also where it reads "and more...".
                const Polls script = rightHoldOn( { 500, 100 + 3 * 16 + 5 } ) + escapeKey;
                const ScreenRun run = runScreen( script, norvane::GAME_MAIN_MENU, false );
                checks.expect( run.result == norvane::GAME_MAIN_MENU && ranCleanly( run, script ), what + ": ran" );
                checks.expect( run.boxes.size() == 1 && header( run.boxes[0] ) == awards[3].getName(), what + ": the fourth award's help" );
                checks.expect( run.boxes.size() == 1 && run.boxes[0].find( awards[3].getDescription() ) != std::string::npos,
                               what + ": its description" );
                // The spoken listing is not limited like the column: it names all held awards with
                // their descriptions, including those behind "and more...".
                std::string listed = "Awards:\n";
                for ( const Campaign::CampaignAwardData & award : awards ) {
                    listed += "- " + award.getName() + " : " + award.getDescription() + "\n";
                }
                checks.expect( run.said.find( listingOf( { 0, 9 }, listed, "Start scenario." ) ) != std::string::npos,
                               what + ": the listing" );
                if ( run.frames.empty() ) {
                    continue;
                }
                for ( size_t i = 0; i < 4; ++i ) {
                    const std::string text = ( held == 5 && i == 3 ) ? std::string( "and more..." ) : awards[i].getName();
                    const int32_t width = Text( text, LegacyFont::NORMAL ).w();
                    // Only names that fit the column can be located by this centring; a wider one
                    // is left to the checks on the box and the listing.
                    if ( width <= 180 ) {
                        checks.expect(
                            showsLine( run.frames.front(), text, 425 + ( 180 - width ) / 2, 100 + 16 * static_cast<int32_t>( i ) ),
                            what + ": line " + std::to_string( i ) + " " + text );
                    }
                }
            }

            // A bonus name wider than its column is cut there; its help covers the whole row.
            ScenarioInfoId longOne;
            // The place of the bonus in its scenario. Together with the id it stays meaningless
            // until the search below has found a name, which a campaign id of 0 or more signals.
            size_t longIndex = 0;
            // Looks through the campaigns for the first bonus name wider than 160 pixels. The
            // conditions on both counting loops end the search at the first hit, so a later match
            // cannot replace it.
            for ( int campaign = 0; campaign < 6 && longOne.campaignId < 0; ++campaign ) {
                for ( const Campaign::ScenarioData & scenario : Campaign::CampaignData::getCampaignData( campaign ).getAllScenarios() ) {
                    const std::vector<Campaign::ScenarioBonusData> & bonuses = scenario.getBonuses();
                    for ( size_t i = 0; i < bonuses.size() && longOne.campaignId < 0; ++i ) {
                        if ( Text( bonuses[i].getName(), LegacyFont::NORMAL ).w() > 160 ) {
                            longOne = scenario.getScenarioInfoId();
                            longIndex = i;
                        }
                    }
                }
            }
            checks.expect( longOne.campaignId >= 0, "a bonus name wider than 160 pixels" );
            if ( longOne.campaignId < 0 ) {
                return;
            }
            holdProgress( {}, longOne );
            const Campaign::ScenarioBonusData bonus = Campaign::CampaignData::getScenario( longOne )->getBonuses()[longIndex];
            // The top of the bonus's row: 198 for the first, 220 for the second, 242 for the
            // third.
            const int32_t rowTop = 198 + 22 * static_cast<int32_t>( longIndex );
            // The first two holds are close to opposite corners of the row, at 416 and 611 across
            // and 19 pixels apart in height. If both bring up the same help, the row is covered
            // from the radio button's side to the far left of the name.
            const Polls script = rightHoldOn( { 414 + 2, rowTop + 1 } ) + rightHoldOn( { 414 + 197, rowTop + 20 } ) +
                                 rightHoldOn( commandMiddle( 3 ) ) + rightHoldOn( commandMiddle( 2 ) ) + rightHoldOn( commandMiddle( 0 ) ) +
                                 rightHoldOn( commandMiddle( 1 ) ) + escapeKey;
            const ScreenRun run = runScreen( script, norvane::GAME_MAIN_MENU, false );
            std::vector<std::string> headers;
            for ( const std::string & box : run.boxes ) {
                headers.push_back( header( box ) );
            }
            // Six holds, but five boxes: Restart is hidden outside restart mode and must stay
            // silent. The list is compared as a whole, so the order of the pop-ups counts too.
            checks.expect( headers == std::vector<std::string>{ bonus.getName(), bonus.getName(), "Cancel", "Okay", "View Intro" },
                           "the help pop-ups, Restart's not offered" );
            checks.expect( !run.boxes.empty() && run.boxes[0].find( bonus.getDescription() ) != std::string::npos,
                           "the bonus's description" );
            if ( !run.frames.empty() ) {
                // Nothing of the name reaches past 160 pixels: the background shows there.
                const kit::DecodedPicture shown( run.frames.front() );
                const int32_t centreY = 209 + 22 * static_cast<int32_t>( longIndex );
                Campaign::CampaignScreenSheets sheets;
                Campaign::getCampaignScreenSheets( longOne.campaignId, sheets );
                // A strip 5 pixels wide directly behind the cut, from 585 to the radio button's
                // column at 590. The text of a name longer than 160 pixels would leave marks in
                // it.
                checks.expect( shown.fills( { 425 + 160, centreY - 4, 5, 8 }, sheets.background, 0 ), "the name cut at 160 pixels" );
                const Text line( bonus.getName(), LegacyFont::NORMAL );
                // The cut name is not matched in full; its first letter at 425 shows that the text
                // starts at its column and is not centred like the award lines.
                checks.expect(
                    kit::showsText( run.frames.front(), bonus.getName().substr( 0, 1 ), LegacyFont::NORMAL, 425, centreY - line.h() / 2 ),
                    "the name starts at its column" );
            }
        };
        CAMPAIGN_EXPECT_IN_CHILD( body );
    }

    // Restart mode replaces Okay with Restart and puts a question before the start. The first run
    // declines twice and cancels, the second agrees.
    TEST_F( CampaignScreenTest, RestartModeAsksBeforeItStartsAgain )
    {
        const auto body = []( campaign_test::ChildChecks & checks ) {
            const kit::IsolatedRoots roots;
            checks.expect( writeScreenMaps( roots ), "maps" );
            holdProgress( duvizuUpTo( 3 ), { 0, 4 } );

            // Restart answered NO, the accept key answered NO, then Cancel.
            const Polls script =
                clickOn( commandMiddle( 1 ) ) + escapeKey + enterKey + escapeKey + Polls{ {} } + clickOn( commandMiddle( 3 ) );
            const ScreenRun run = runScreen( script, norvane::GAME_NONE, true );
            checks.expect( run.result == norvane::GAME_NONE && ranCleanly( run, script ),
                           "Cancel gives 0: " + std::to_string( run.result ) );
            // One question comes from the click on Restart and one from the Enter key, so both
            // ways must ask before anything starts.
            checks.expect( run.boxes.size() == 2 && header( run.boxes[0] ) == "Restart" && header( run.boxes[1] ) == "Restart",
                           "the question twice" );
            checks.expect( !run.boxes.empty() &&
                               run.boxes[0].find( "Are you sure you want to restart this scenario?" ) != std::string::npos,
                           "the question's text" );
            checks.expect( run.said.find( listingOf( { 0, 4 }, "", "Restart scenario." ).substr( 0, 10 ) ) != std::string::npos &&
                               run.said.find( "Press Enter to Restart scenario.\n" ) != std::string::npos,
                           "the listing announces the restart" );
            checks.expect( CampaignSaveData::Get().getCurrentScenarioInfoId() == ScenarioInfoId( 0, 4 ), "nothing started" );
            // The check below counts back from the end of the frames, so it is made only when the
            // script got that far.
            if ( run.frames.size() > 6 ) {
                const kit::DecodedPicture shown( run.frames.front() );
                // Okay hidden, Restart shown; only the current scenario is offered.
                checks.expect( shown.at( commandMiddle( 2 ).x, commandMiddle( 2 ).y ).is( ICN::CAMPBKGG, 0 ), "Okay hidden" );
                checks.expect( shown.at( commandMiddle( 1 ).x, commandMiddle( 1 ).y ).is( ICN::CAMPXTRG, 2 ), "Restart shown" );
                checks.expect( shown.at( bareTrack.x, bareTrack.y ).is( ICN::CTRACK00, 0 ), "no betrayal offered" );
                // Even though scenario 3 is won and the betrayal would be on offer, restart mode
                // leaves it out: its cell shows the plain track.
                expectIcons( checks, shown, "restart", ICN::CTRACK00, looksOf( 0, 4, 4, ICN::CAMPXTRG, 14 ) + looksOf( 0, 10, 10, -1, 0 ) );
                // The question's box is gone without a trace before Cancel.
                checks.expect( kit::imageLayer( run.frames[run.frames.size() - 3] ) == kit::imageLayer( run.frames.front() ),
                               "the screen restored" );
            }

            // YES starts the scenario again with the chosen bonus.
            const Polls yes = clickOn( commandMiddle( 1 ) ) + enterKey;
            // The same progress serves again, which is sound because the declined and cancelled
            // run before it started nothing.
            const ScreenRun started = runScreen( yes, norvane::GAME_NONE, true );
            checks.expect( started.result == norvane::GAME_START_GAME && ranCleanly( started, yes ),
                           "YES starts: " + std::to_string( started.result ) );
            checks.expect( Settings::Get().GameType() == Settings::TYPE_CAMPAIGN, "a campaign game" );
        };
        CAMPAIGN_EXPECT_IN_CHILD( body );
    }

    // Three states of the map file in turn: absent, present but unreadable, and complete. They use
    // different scenarios of one child process, because the index of the maps is not built a
    // second time.
    TEST_F( CampaignScreenTest, OkayStartsWithTheChosenBonusAndOnlyWithAMap )
    {
        const auto body = []( campaign_test::ChildChecks & checks ) {
            const kit::IsolatedRoots roots;
            checks.expect( writeScreenMaps( roots, { { 0, 0 } } ), "maps without scenario 0's" );

            // No map: Okay greyed, neither its key nor a click starts.
            holdProgress( {}, { 0, 0 } );
            // Enter and the click on Okay must both pass without effect, so the Escape at the end
            // is still there to leave the screen. If either had started something, the pass count
            // would not match.
            Polls script = enterKey + clickOn( commandMiddle( 2 ) ) + escapeKey;
            ScreenRun run = runScreen( script, norvane::GAME_MAIN_MENU, false );
            checks.expect( run.result == norvane::GAME_MAIN_MENU && ranCleanly( run, script ) && run.boxes.empty(), "nothing starts" );
            if ( !run.frames.empty() ) {
                const kit::SheetFrame okay = kit::DecodedPicture( run.frames.front() ).at( commandMiddle( 2 ).x, commandMiddle( 2 ).y );
                // A disabled button is told by what it is not: neither the usual Okay sprite nor
                // the bare background that a hidden button leaves.
                checks.expect( !okay.is( ICN::CAMPXTRG, 4 ) && !okay.is( ICN::CAMPBKGG, 0 ), "Okay in its disabled look" );
            }

            // A map file that does not load: the message, and the screen goes on.
            const Campaign::ScenarioData & second = *Campaign::CampaignData::getScenario( { 0, 1 } );
            for ( const kit::CampaignMapFile & file : kit::campaignMapFiles() ) {
                if ( file.campaignId == 0 && file.scenarioId == 1 ) {
                    // The good map of scenario 1 is overwritten with 40 equal bytes. The file
                    // keeps its name and place, so Okay stays available and the failure arises
                    // only when the map is loaded.
                    checks.expect( kit::writeFile( roots.first() + "/maps/" + file.fileName, std::vector<uint8_t>( 40, 7 ) ),
                                   "a broken map" );
                }
            }
            holdProgress( duvizuUpTo( 0 ), { 0, 1 } );
            const size_t heldBefore = CampaignSaveData::Get().getObtainedCampaignAwards().size();
            // The first Enter tries to start, the second closes the message, the empty pass lets
            // the screen run on, and Escape leaves it.
            script = enterKey + enterKey + Polls{ {} } + escapeKey;
            run = runScreen( script, norvane::GAME_MAIN_MENU, false );
            checks.expect( run.result == norvane::GAME_MAIN_MENU && ranCleanly( run, script ), "the screen stays after the failure" );
            checks.expect( run.boxes.size() == 1 && header( run.boxes[0] ) == "Campaign Scenario loading failure",
                           "the failure's message" );
            // A start that fails must leave the awards as they were, so the player can go on from
            // the same progress.
            checks.expect( CampaignSaveData::Get().getObtainedCampaignAwards().size() == heldBefore, "the awards kept" );
            checks.expect( second.isMapFilePresent(), "the broken file is listed" );

            // A map that loads: the bonus chosen by its name, then Okay.
            holdProgress( duvizuUpTo( 1 ), { 0, 2 } );
            const std::vector<Campaign::ScenarioBonusData> bonuses = Campaign::CampaignData::getScenario( { 0, 2 } )->getBonuses();
            checks.expect( bonuses.size() >= 2, "two bonuses" );
            if ( bonuses.size() < 2 ) {
                return;
            }
            // A click and a tap choose alike.
            for ( const bool tap : { false, true } ) {
                const std::string how = tap ? " (tapped)" : " (clicked)";
                // A point on the name's side of the row, 150 pixels left of the radio button:
                // clicking the text must choose the bonus just as the button does.
                const norvane::Point name{ 590 - 150, radioMiddle( 1 ).y };
                // The empty pass between choosing and Okay gives a frame in which the choice is
                // already drawn and nothing else has happened yet.
                script = ( tap ? tapOn( name ) : clickOn( name ) ) + Polls{ {} } + clickOn( commandMiddle( 2 ) );
                run = runScreen( script, norvane::GAME_MAIN_MENU, false );
                checks.expect( run.result == norvane::GAME_START_GAME && ranCleanly( run, script ),
                               "Okay starts: " + std::to_string( run.result ) + how );
                const Campaign::ScenarioBonusData & kept = CampaignSaveData::Get().getCurrentScenarioBonus();
                // The three fields together identify the bonus. The second one is chosen because
                // the first is preselected and would be kept even if the click did nothing.
                checks.expect( kept.type == bonuses[1].type && kept.subtype == bonuses[1].subtype && kept.amount == bonuses[1].amount,
                               "the second bonus" + how );
                checks.expect( CampaignSaveData::Get().getCurrentScenarioInfoId() == ScenarioInfoId( 0, 2 ), "the scenario stored" + how );
                // The index of that empty pass: a tap takes one pass before it, a click two.
                const size_t chosenFrame = tap ? 1 : 2;
                if ( run.frames.size() > chosenFrame ) {
                    const kit::DecodedPicture shown( run.frames[chosenFrame] );
                    checks.expect( shown.at( radioMiddle( 1 ).x, radioMiddle( 1 ).y ).is( ICN::CAMPXTRG, 8 ) &&
                                       shown.at( radioMiddle( 0 ).x, radioMiddle( 0 ).y ).is( ICN::CAMPBKGG, 0 ),
                                   "only the second radio button pressed" + how );
                }
                // The start has altered the progress, so it is set up anew and the tap begins from
                // the same state as the click.
                holdProgress( duvizuUpTo( 1 ), { 0, 2 } );
            }
        };
        CAMPAIGN_EXPECT_IN_CHILD( body );
    }

    // A scenario map that does not load is told in one error line that names its file, with what the map's readers
    // found there, whichever part of the file is missing; the box tells the player, and the screen stays.
    TEST_F( CampaignScreenTest, AMapThatDoesNotLoadIsToldInOneLineNamingIt )
    {
        const auto body = []( campaign_test::ChildChecks & checks ) {
            const kit::IsolatedRoots roots;
            checks.expect( writeScreenMaps( roots ), "the maps" );
            // Points into the list of map files and is used after the loop, so campaignMapFiles()
            // must hand out a list that outlasts the loop.
            const kit::CampaignMapFile * second = nullptr;
            for ( const kit::CampaignMapFile & file : kit::campaignMapFiles() ) {
                if ( file.campaignId == 0 && file.scenarioId == 1 ) {
                    second = &file;
                }
            }
            checks.expect( second != nullptr, "Duvizu's second scenario has a map" );
            if ( second == nullptr ) {
                return;
            }
            const std::string path = roots.first() + "/maps/" + second->fileName;
            const std::vector<uint8_t> whole = kit::campaignMapBytes( *second );
            // The first size bytes of the good map. The size must not exceed the map's own, since
            // the end of the range is not checked.
            const auto cut = [&whole]( const size_t size ) {
                return std::vector<uint8_t>( whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>( size ) );
            };
            // The town records follow the addon count and the addon records it counts.
            const size_t addonCount = kit::mp2AddonCountOffset( kit::campaignFirstSide );
            // Finds where the town records begin: past the 4 bytes of the count and past the
            // counted records. The count is read from its three lower bytes, lowest first, so the
            // bytes 5, 1 and 0 mean 5 + 256 = 261 records.
            const size_t towns =
                addonCount + 4 +
                MP2::mp2addonRecordSize * ( whole[addonCount] | ( whole[addonCount + 1] << 8 ) | ( whole[addonCount + 2] << 16 ) );

            // One damaged form of the map file and the text its error line must contain.
            struct Case
            {
                const char * what;
                std::vector<uint8_t> bytes;
                std::string said;
            };
            // The shared beginning for the truncated files. What follows it names the part in
            // which the file ends, which is how the cases tell one reader's finding from
            // another's.
            const std::string refused = "The campaign map " + path + " is refused: Map file " + path + ": the file ends inside its ";
            // The cuts go deeper into the file from case to case, so each gets past the part that
            // refused the one before. The last case is no shortened map but foreign text, and is
            // refused with a different sentence.
            const Case cases[] = {
                { "cut inside its header", cut( 300 ), refused + "header" },
                { "cut inside its tiles", cut( 1000 ), refused + "tile records" },
                { "cut inside its towns", cut( towns + 10 ), refused + "town records" },
                { "no map at all",
                  { 'n', 'o', 't', ' ', 'a', ' ', 'm', 'a', 'p' },
                  "The campaign map " + path + " is refused: its header cannot be read" },
            };
            for ( const Case & c : cases ) {
                checks.expect( kit::writeFile( path, c.bytes ), std::string( "written: " ) + c.what );
                // The progress is set again for each case, so that none depends on what the failed
                // start before it left behind.
                holdProgress( duvizuUpTo( 0 ), { 0, 1 } );
                const Polls script = enterKey + enterKey + Polls{ {} } + escapeKey;
                const ScreenRun run = runScreen( script, norvane::GAME_MAIN_MENU, false );
                checks.expect( run.result == norvane::GAME_MAIN_MENU && ranCleanly( run, script ),
                               std::string( "the screen stays: " ) + c.what );
                checks.expect( run.boxes.size() == 1 && header( run.boxes[0] ) == "Campaign Scenario loading failure",
                               std::string( "the failure's box: " ) + c.what );
                const std::vector<std::string> lines = kit::errorLinesSaid( run.said );
                std::string joined;
                for ( const std::string & line : lines ) {
                    joined += line + "\n";
                }
                // Exactly one line is required: a second message about the same file would fail
                // the check just as a missing one would. The collected lines go into the failure's
                // text.
                checks.expect( lines.size() == 1 && lines[0].find( c.said ) != std::string::npos,
                               std::string( "one line naming the map: " ) + c.what + "\n" + joined );
            }
        };
        CAMPAIGN_EXPECT_IN_CHILD( body );
    }

    // Restart reaches a scenario whose map file is gone, which Okay never offers: with no file there is no path, so the
    // one line names the file searched for and where, and says that it is missing.
    TEST_F( CampaignScreenTest, ARestartedScenarioWithoutItsMapFileSaysTheFileIsMissing )
    {
        const auto body = []( campaign_test::ChildChecks & checks ) {
            const kit::IsolatedRoots roots;
            checks.expect( writeScreenMaps( roots, { { 0, 1 } } ), "the maps without scenario 1's" );
            holdProgress( duvizuUpTo( 0 ), { 0, 1 } );

            // Restart, YES, then the failure's box closed, then leave.
            const Polls script = clickOn( commandMiddle( 1 ) ) + enterKey + enterKey + Polls{ {} } + escapeKey;
            // Restart mode is what brings the missing file into play. Outside it Okay is greyed
            // when the map is absent, and the loading is never reached.
            const ScreenRun run = runScreen( script, norvane::GAME_MAIN_MENU, true );
            checks.expect( run.result == norvane::GAME_MAIN_MENU && ranCleanly( run, script ), "the screen stays after the failure" );
            // The first box is the restart question, so the failure is the second.
            checks.expect( run.boxes.size() == 2 && header( run.boxes[1] ) == "Campaign Scenario loading failure", "the failure's box" );
            checks.expect( CampaignSaveData::Get().getCurrentScenarioInfoId() == ScenarioInfoId( 0, 1 ), "the scenario kept" );

            // The expected end of the line. What the log writes before it is left open, and the
            // text carries the file name without a folder.
            const std::string said = ":  The campaign map campg02.qxc is refused: the file is missing, no \"maps\" folder of the data "
                                     "folders holds it";
            const std::vector<std::string> lines = kit::errorLinesSaid( run.said );
            std::string joined;
            for ( const std::string & line : lines ) {
                joined += line + "\n";
            }
            // Compares the end of the line with the expected text. The length is tested first:
            // with a shorter line the subtraction would wrap around and compare would be given a
            // position outside the string.
            checks.expect( lines.size() == 1 && lines[0].size() > said.size() &&
                               lines[0].compare( lines[0].size() - said.size(), said.size(), said ) == 0,
                           "one line saying the file is missing:\n" + joined );
        };
        CAMPAIGN_EXPECT_IN_CHILD( body );
    }

    // The scenario's start video (one without sound, which ends at its first input pass) blanks the display and takes
    // one pass before the window shows, on every entry but in restart mode; View Intro plays it over the window, which
    // comes back afterwards.
    TEST_F( CampaignScreenTest, StartVideosPlayOnEveryEntryButInRestartMode )
    {
        const auto body = []( campaign_test::ChildChecks & checks ) {
            const kit::IsolatedRoots roots;
            checks.expect( writeScreenMaps( roots ), "maps" );
            const std::string anim = roots.first() + "/anim";
            const Campaign::VideoSequence & videos = Campaign::CampaignData::getScenario( { 0, 0 } )->getStartVideoPlayback();
            // A small video is written under each name the scenario asks for, so that there is
            // something to play whatever the campaign data lists.
            for ( const Campaign::ScenarioIntroVideoInfo & video : videos ) {
                checks.expect( kit::makeDirs( anim ) &&
                                   kit::writeFile( anim + "/" + video.fileName, kit::makeSmk( kit::plainVideo( 64, 48, 2, 15 ) ) ),
                               "the start video " + video.fileName );
            }
            // A frame counts as blank when each of its pixels has palette index 0. The palette's
            // colours are not looked at.
            const auto isBlack = []( const norvane::Image & frame ) {
                const std::vector<uint8_t> pixels = kit::imageLayer( frame );
                return std::all_of( pixels.begin(), pixels.end(), []( const uint8_t pixel ) { return pixel == 0; } );
            };
            const auto showsWindow = []( const norvane::Image & frame ) {
                return kit::DecodedPicture( frame ).at( 5, 5 ).is( ICN::CAMPBKGG, 0 );
            };
            // Every video takes one pass.
            Polls videoPasses;
            // One empty pass for each video, so the scripts below stay right when the scenario has
            // more than one.
            for ( size_t i = 0; i < videos.size(); ++i ) {
                videoPasses.push_back( {} );
            }

            for ( const bool restart : { false, true } ) {
                const std::string what = restart ? "restart mode" : "a new campaign";
                holdProgress( {}, { 0, 0 } );
                // Outside restart mode the passes for the videos come first; the empty pass after
                // them shows the window before Escape closes it.
                const Polls script = ( restart ? Polls{} : videoPasses ) + Polls{ {} } + escapeKey;
                const ScreenRun run = runScreen( script, norvane::GAME_MAIN_MENU, restart );
                checks.expect( ranCleanly( run, script ), what + ": ran" );
                // Frames are matched with the script by index, which works only when each pass has
                // given one.
                if ( run.frames.size() == script.size() ) {
                    // The index of the first frame with the window: 0 in restart mode, otherwise
                    // just after the videos. With one video that is frame 1.
                    const size_t first = restart ? 0 : videos.size();
                    checks.expect( first == 0 || isBlack( run.frames.front() ), what + ": the video first" );
                    checks.expect( showsWindow( run.frames[first] ), what + ": then the window" );
                }
            }

            holdProgress( {}, { 0, 0 } );
            // This run is in restart mode, so no video plays on entry, and a blank frame can come
            // only from View Intro. The click takes frames 0 and 1, and frame 2 is the first of
            // the video.
            const Polls script = clickOn( commandMiddle( 0 ) ) + videoPasses + escapeKey;
            const ScreenRun run = runScreen( script, norvane::GAME_NONE, true );
            checks.expect( ranCleanly( run, script ), "View Intro: ran" );
            if ( run.frames.size() == script.size() ) {
                checks.expect( isBlack( run.frames[2] ), "View Intro plays the start video" );
                checks.expect( kit::imageLayer( run.frames.back() ) == kit::imageLayer( run.frames.front() ), "the window comes back" );
            }
        };
        CAMPAIGN_EXPECT_IN_CHILD( body );
    }

    // Vivedadad has its own tune, every other campaign Duvizu's; View Intro starts it again after the videos.
    TEST_F( CampaignScreenTest, TheCampaignsTuneLoopsAndComesBackAfterTheIntro )
    {
        const auto body = []( campaign_test::ChildChecks & checks ) {
            const kit::IsolatedRoots roots;
            checks.expect( writeScreenMaps( roots ), "maps" );
            std::vector<AGG::AudioRequest> requests;
            // The listener writes into a local list by reference. It has to be removed before that
            // list goes out of scope, which the last statement of the body does.
            AGG::SetAudioRequestListener( [&requests]( const AGG::AudioRequest & request ) { requests.push_back( request ); } );
            struct TuneCase
            {
                ScenarioInfoId current;
                int tune;
            };
            // Duvizu, Vivedadad and one of the later campaigns, which shares Duvizu's tune.
            const TuneCase cases[] = { { { 0, 0 }, MUS::DUVIZU_CAMPAIGN },
                                       { { 1, 0 }, MUS::VIVEDADAD_CAMPAIGN },
                                       { { 3, 0 }, MUS::DUVIZU_CAMPAIGN } };
            for ( const TuneCase & c : cases ) {
                const std::string what = "campaign " + std::to_string( c.current.campaignId );
                for ( const bool intro : { false, true } ) {
                    holdProgress( {}, c.current );
                    // Each run is counted by itself, so requests from the run before must not
                    // remain.
                    requests.clear();
                    const Polls script = intro ? clickOn( commandMiddle( 0 ) ) + escapeKey : escapeKey;
                    const ScreenRun run = runScreen( script, norvane::GAME_MAIN_MENU, false );
                    checks.expect( ranCleanly( run, script ), what + ": ran" );
                    size_t tunes = 0;
                    for ( const AGG::AudioRequest & request : requests ) {
                        // Sounds pass through the same listener; only the music requests count
                        // towards the tune.
                        if ( request.music ) {
                            checks.expect( request.id == c.tune && request.loop, what + ": the tune " + std::to_string( request.id ) );
                            ++tunes;
                        }
                    }
                    // The tune is asked for once when the screen opens and, with View Intro, once
                    // more when the videos are over. A higher count would mean needless restarts
                    // of the music.
                    checks.expect( tunes == ( intro ? 2u : 1u ), what + ": played " + std::to_string( tunes ) + " times" );
                }
            }
            AGG::SetAudioRequestListener( nullptr );
        };
        CAMPAIGN_EXPECT_IN_CHILD( body );
    }

    // The screen for people to look at, checked against the checksum of its pixels: every campaign at its start, the
    // Duvizu campaign after scenario 3 and after the betrayal, four and five awards, and restart mode.
    TEST_F( CampaignScreenTest, Gallery )
    {
        const auto body = []( campaign_test::ChildChecks & checks ) {
            const kit::IsolatedRoots roots;
            checks.expect( writeScreenMaps( roots ), "maps" );
            // Creates the folder with its parents and accepts one that is already there, so
            // repeated runs write over the same pictures.
            std::filesystem::create_directories( screenGalleryFolder );

            struct Picture
            {
                const char * name;
                std::vector<ScenarioInfoId> won;
                ScenarioInfoId current;
                int awards;
                bool restart;
                uint32_t checksum;
            };
            // A deliberate change to the look of the screen alters these checksums. The failure
            // message gives the new number and the path of the picture, so the picture can be
            // looked at before the number is taken over.
            const Picture pictures[] = {
                { "campaign_screen_duvizu.png", {}, { 0, 0 }, -1, false, 4166537069U },
                { "campaign_screen_vivedadad.png", {}, { 1, 0 }, -1, false, 2643321356U },
                { "campaign_screen_brannock.png", {}, { 2, 0 }, -1, false, 2266889450U },
                { "campaign_screen_vovadazarur.png", {}, { 3, 0 }, -1, false, 4111896303U },
                { "campaign_screen_doraro_v_erav.png", {}, { 4, 0 }, -1, false, 488924279U },
                { "campaign_screen_virodu_rado.png", {}, { 5, 0 }, -1, false, 335459873U },
                { "campaign_screen_after_three.png", duvizuUpTo( 3 ), { 0, 4 }, -1, false, 526724583U },
                { "campaign_screen_after_betrayal.png", throughTheBetrayal(), { 1, 5 }, -1, false, 4257794564U },
                { "campaign_screen_four_awards.png", duvizuUpTo( 8 ), { 0, 9 }, 4, false, 502802319U },
                { "campaign_screen_five_awards.png", duvizuUpTo( 8 ), { 0, 9 }, 5, false, 1598147631U },
                { "campaign_screen_restart.png", duvizuUpTo( 3 ), { 0, 4 }, -1, true, 1661879808U },
            };
            for ( const Picture & picture : pictures ) {
                // The same 31 days in all pictures, so the day total is more than a lone 0 in the
                // campaigns that have just begun.
                holdProgress( picture.won, picture.current, picture.awards, 31 );
                const ScreenRun run = runScreen( escapeKey, norvane::GAME_MAIN_MENU, picture.restart );
                checks.expect( !run.frames.empty(), std::string( picture.name ) + ": a frame" );
                if ( run.frames.empty() ) {
                    continue;
                }
                const std::string path = screenGalleryFolder + "/" + picture.name;
                // Saved before the checksum is tested, so the picture is on disk exactly when
                // someone needs to see why it differs.
                checks.expect( norvane::Save( run.frames.front(), path ), "saved " + path );
                const std::vector<uint8_t> pixels = kit::imageLayer( run.frames.front() );
                // The checksum covers the frame's pixels in memory, not the saved file, so the way
                // a PNG is compressed has no influence on it.
                const uint32_t crc = norvane::calculateCRC32( pixels.data(), pixels.size() );
                checks.expect( crc == picture.checksum,
                               std::string( picture.name ) + ": checksum " + std::to_string( crc ) + ", see " + path );
            }
        };
        CAMPAIGN_EXPECT_IN_CHILD( body );
    }
} // namespace campaign_screen_test
