// The campaign selection and the two editions' choosers driven poll by poll on the
// dummy video driver, with the kit's coded sheets and small videos on the tests' delay
// clock: which campaign each choice starts, what the choosers reset, which videos play
// in which order, how the expansion chooser's hovered picture animates, loops and is
// erased, and that the cursor and the palette come back. The selection asks whether
// the expansion's maps are present, which the map index answers once per process, so
// its cases run in a fresh child.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <SDL_keyboard.h>
#include <SDL_mouse.h>

#include "agg_async.h"
#include "campaign_child_checks.h"
#include "campaign_play.h"
#include "campaign_savedata.h"
#include "cursor.h"
#include "game_hotkeys.h"
#include "game_mode.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kit_campaign.h"
#include "kit_campaign_chooser_sheets.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_newgame_sheets.h"
#include "kit_picture_checks.h"
#include "kit_screen.h"
#include "kit_smk.h"
#include "kit_video_screen.h"
#include "localevent.h"
#include "logging.h"
#include "pal.h"
#include "screen.h"
#include "settings.h"
#include "smk_video.h"
#include "tools.h"

namespace campaign_choosers_test {
    namespace {
        using Campaign::CampaignSaveData;
        using Campaign::ScenarioInfoId;
        using Script = std::vector<std::vector<SDL_Event>>;

        // Worked out once, while the program's globals are set up. An unset and an empty variable
        // count the same: both lead to "gallery" under the directory the program was started in.
        const std::string chooserGalleryFolder = [] {
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // The expansion chooser's pictures relative to its corner, in table order: where they react.
        const norvane::Rect expansionAreas[] = {
            { 192, 23, 248, 163 }, { 19, 120, 166, 193 }, { 450, 120, 166, 193 }, { 192, 240, 248, 163 }
        };
        // Runs parallel to expansionAreas, so one index names both the picture and the campaign it
        // starts: picture 1, on the left, starts campaign 5. Reordering one table means reordering
        // the other.
        const int expansionCampaigns[] = { 2, 5, 4, 3 };

        // The base chooser's regions on a 640 x 480 display: 0 the right-hand picture, 1 the left-hand one.
        const norvane::Rect baseRegions[] = { { 382, 58, 222, 298 }, { 30, 59, 224, 297 } };

        // Halves are whole-number divisions. The first expansion area { 192, 23, 248, 163 } gives
        // 192 + 124 = 316 and 23 + 81 = 104; with the corner { 80, 60 } of the larger display that
        // becomes { 396, 164 }.
        norvane::Point middleOf( const norvane::Rect & area, const norvane::Point & corner = {} )
        {
            return { corner.x + area.x + area.width / 2, corner.y + area.y + area.height / 2 };
        }

        // The expansion's videos start at entry 3 of the kit's video table, while the table of
        // corners starts at 0 for the same picture. The argument is a picture index as in
        // expansionAreas and has to be 0 to 3.
        norvane::Rect videoRect( const size_t video, const norvane::Point & corner = {} )
        {
            const kit::CampaignChooserVideo & info = kit::campaignChooserVideos()[3 + video];
            const norvane::Point & at = kit::campaignChooserVideoCorners()[video];
            return { corner.x + at.x, corner.y + at.y, static_cast<int32_t>( info.width ), static_cast<int32_t>( info.height ) };
        }

        // Edges may touch, so a rectangle covers itself. The tests use this to ask whether a
        // presented area took in a whole video, not just a part of it.
        bool covers( const norvane::Rect & outer, const norvane::Rect & inner )
        {
            return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
                   outer.y + outer.height >= inner.y + inner.height;
        }

        // Reads the palette index, not a colour, from rows stored one after another. Nothing
        // checks the range: the point has to lie inside the image.
        uint8_t pixelOf( const norvane::Image & image, const norvane::Point & point )
        {
            return image.image()[point.y * image.width() + point.x];
        }

        // A press in one poll and the release in the next, from `firstPoll` on.
        kit::VideoScreenEvents::Answer clickFrom( const size_t firstPoll, const norvane::Point & point,
                                                  const std::function<std::vector<SDL_Event>( size_t )> & before = {} )
        {
            // The captures are copies because the returned function is called later, from inside
            // the chooser, when the references passed to clickFrom may have ended. Polls before
            // firstPoll belong to `before`; an unset one gives no events.
            return [firstPoll, point, before]( const kit::VideoPoll & poll ) -> std::vector<SDL_Event> {
                if ( poll.index < firstPoll ) {
                    return before ? before( poll.index ) : std::vector<SDL_Event>{};
                }
                if ( poll.index == firstPoll ) {
                    // The motion goes ahead of the press in the same poll, so the pointer is
                    // already on the picture when the button goes down, whatever `before` did with
                    // it.
                    return { kit::mouseMotion( point.x, point.y ), kit::mouseDown( SDL_BUTTON_LEFT, point.x, point.y ) };
                }
                // The release gets its own poll, so the press is seen as held for one round. With
                // firstPoll 40 the press comes in poll 40 and the release in poll 41.
                if ( poll.index == firstPoll + 1 ) {
                    return { kit::mouseUp( SDL_BUTTON_LEFT, point.x, point.y ) };
                }
                return {};
            };
        }

        // Joins three sets into one list because replace() is called with a single one: the New
        // Game menu's sheets for the selection, the dialog sheets, and the choosers' own pictures.
        std::vector<kit::AggEntry> chooserSheets()
        {
            std::vector<kit::AggEntry> entries = kit::datasetNewGameMenuEntries();
            for ( kit::AggEntry & entry : kit::datasetDialogEntries() ) {
                entries.push_back( std::move( entry ) );
            }
            for ( kit::AggEntry & entry : kit::campaignChooserEntries() ) {
                entries.push_back( std::move( entry ) );
            }
            return entries;
        }

        // The picture is saved before its checksum is compared, so a mismatch leaves the file
        // there to look at. A failed ASSERT ends just this function; the calling test carries on.
        void checkGallery( const norvane::Image & frame, const std::string & file, const uint32_t checksum )
        {
            std::filesystem::create_directories( chooserGalleryFolder );
            const std::string path = chooserGalleryFolder + "/" + file;
            ASSERT_TRUE( norvane::Save( frame, path ) ) << path;
            // The checksum is taken from the pixels in memory, not from the saved file, so the way
            // the file is encoded has no bearing on it.
            const std::vector<uint8_t> pixels = kit::imageLayer( frame );
            EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), checksum ) << "see " << path;
        }

        // Gives each test a 640 x 480 display, the kit's sheets and palette, a hidden cursor with
        // a known theme, and a campaign in progress that the choosers are expected to wipe. The
        // tests arrange videos and events first and then call the chooser, which runs to its end
        // inside that one call.
        class CampaignChoosersTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                ASSERT_TRUE( _video.isReady() );
                // The sheets are put in place before the sprite store is emptied, so sprites
                // fetched afterwards come from this set and not from what an earlier test left.
                _sheets.replace( chooserSheets() );
                kit::emptySpriteStore();
                norvane::setGamePalette( kit::datasetPalette() );
                norvane::Display::instance().resize( 640, 480 );
                Settings & conf = Settings::Get();
                // Kept for TearDown, since the base chooser's run leaves the global game type at
                // TYPE_CAMPAIGN.
                _gameType = conf.GameType();
                Game::HotKeysDefaults();
                // Paired with ResumeCycling in TearDown. Colour cycling would change the picture
                // with time, while the tests compare exact pixels and checksums.
                LocalEvent::Get().PauseCycling();
                // This theme and the hidden state are the two values expectCursorBack compares
                // with. A chooser that shows its own cursor has to put both back before it
                // returns.
                Cursor::Get().SetThemes( 0x2000 );
                norvane::cursor().show( false );

                // Something to reset: a campaign in progress.
                CampaignSaveData & saveData = CampaignSaveData::Get();
                saveData.reset();
                // Scenario 3 matters as much as the campaign: a chooser that ends at { 0, 0 }
                // keeps campaign 0, so the scenario number is what shows the id was reset. It is
                // set before the next call, which records the current map as finished.
                saveData.setCurrentScenarioInfoId( { 0, 3 } );
                saveData.addCurrentMapToFinished();
                saveData.addCampaignAward( 0 );
                saveData.addDaysPassed( 44 );
            }

            void TearDown() override
            {
                // The base chooser's test installs a listener that refers to a local vector. A
                // failed ASSERT leaves that test before its own removal line, so the listener is
                // also removed here.
                AGG::SetAudioRequestListener( nullptr );
                LocalEvent::Get().ResumeCycling();
                Settings::Get().SetGameType( _gameType );
                // The hover test ends on an 800 x 600 display; the usual size is restored for
                // whatever runs next.
                norvane::Display::instance().resize( 640, 480 );
                kit::emptySpriteStore();
                CampaignSaveData::Get().reset();
            }

            const std::string & root() const { return _roots.first(); }

            // Reads back each thing SetUp planted: the finished map, the award, the 44 days and
            // the scenario id. `current` is the campaign just chosen, with scenario 0.
            static void expectFreshProgress( const ScenarioInfoId & current )
            {
                const CampaignSaveData & saveData = CampaignSaveData::Get();
                EXPECT_TRUE( saveData.getFinishedMaps().empty() );
                EXPECT_TRUE( saveData.getObtainedCampaignAwards().empty() );
                EXPECT_EQ( saveData.getDaysPassed(), 0U );
                EXPECT_EQ( saveData.getCurrentScenarioInfoId(), current );
            }

            // The cursor as the test left it before the chooser ran.
            static void expectCursorBack()
            {
                EXPECT_EQ( Cursor::Get().Themes(), 0x2000 );
                EXPECT_FALSE( norvane::cursor().isVisible() );
            }

            // Members are built in this order, before SetUp, and destroyed in reverse after
            // TearDown. So the video session outlives the others, and the palette guard already
            // exists when SetUp changes the game palette.
            kit::VideoSession _video;
            kit::IsolatedRoots _roots;
            // Starts with no sheets; SetUp fills it through replace(), and a test may replace the
            // set again.
            kit::SheetDataSet _sheets{ {} };
            kit::GamePaletteGuard _palette;
            int _gameType{ 0 };
        };
    } // namespace

    // Runs the chooser once for each picture and then reads the recorded presentations, cursor
    // states and audio requests. The planted progress is there for the first case; the second
    // starts from what the first left, and its expected campaign 1 still tells the two apart.
    TEST_F( CampaignChoosersTest, TheBaseChooserPlaysItsVideosAndTakesTheClickedPicture )
    {
        ASSERT_TRUE( kit::writeCampaignChooserVideos( root() ) );
        struct BaseCase
        {
            const char * what;
            size_t region;
            int campaign;
        };
        const BaseCase cases[] = { { "the right-hand picture", 0, 0 }, { "the left-hand picture", 1, 1 } };
        for ( const BaseCase & c : cases ) {
            SCOPED_TRACE( c.what );
            std::vector<AGG::AudioRequest> requests;
            // Requests are copied into a vector local to this round, so the listener has to go
            // before the round ends.
            AGG::SetAudioRequestListener( [&requests]( const AGG::AudioRequest & request ) { requests.push_back( request ); } );
            const kit::PresentationRecorder recorder;
            // The looping choice ignores keys: the exit key is pressed while it plays, before the click.
            const kit::VideoScreenEvents events( 10, clickFrom( 150, middleOf( baseRegions[c.region] ), []( const size_t poll ) {
                                                     // At 10 ms a poll the key comes 1200 ms in and the
                                                     // click follows at 1500 ms. If the key ended the
                                                     // choice, the click would not be reached and the
                                                     // left-hand case could not get its campaign.
                                                     return poll == 120 ? std::vector<SDL_Event>{ kit::keyStroke( SDLK_ESCAPE ) }
                                                                        : std::vector<SDL_Event>{};
                                                 } ) );

            EXPECT_EQ( Game::NewCairnholtCampaign(), norvane::GAME_SELECT_CAMPAIGN_SCENARIO );
            EXPECT_EQ( events.overrun(), 0U );
            EXPECT_EQ( Settings::Get().GameType(), Settings::TYPE_CAMPAIGN );
            expectFreshProgress( { c.campaign, 0 } );
            expectCursorBack();

            // The waiting text first, then the intro's frames in the middle of black, then the choice over the whole screen.
            const auto & shown = recorder.log().presentations;
            ASSERT_GE( shown.size(), 5U );
            EXPECT_EQ( shown[0].area, norvane::Rect( 0, 0, 640, 480 ) );
            // An all-zero frame would be plain black, so this shows that something was drawn,
            // without tying the test to the look of the text.
            EXPECT_FALSE( kit::imageLayer( shown[0].frame ) == std::vector<uint8_t>( 640 * 480, 0 ) );
            std::vector<size_t> intro;
            std::vector<size_t> choice;
            // Starts at 1 because presentation 0 is the waiting text, checked above.
            for ( size_t i = 1; i < shown.size(); ++i ) {
                // Two sample pixels tell the videos apart. The intro is smaller than the screen,
                // so { 5, 5 } stays 0 while the middle holds 10, 11 or 12 for its three frames.
                // The choice fills the screen, so its corner holds 10 or 11. A frame with corner 0
                // and middle 11 counts as intro.
                const uint8_t corner = pixelOf( shown[i].frame, { 5, 5 } );
                const uint8_t middle = pixelOf( shown[i].frame, { 320, 240 } );
                if ( corner == 0 && middle >= 10 && middle <= 12 ) {
                    intro.push_back( i );
                }
                else if ( corner >= 10 && corner <= 11 ) {
                    choice.push_back( i );
                }
            }
            ASSERT_EQ( intro.size(), 3U );
            ASSERT_GE( choice.size(), 2U );
            // Indexes are collected in rising order, so comparing the last intro frame with the
            // first choice frame proves that the two videos do not overlap.
            EXPECT_LT( intro.back(), choice.front() );
            // The cursor stays hidden while the intro plays and shows over the choice.
            ASSERT_GT( events.cursorVisible().size(), 140U );
            // Poll 5 is 50 ms in, during the intro. Poll 140 falls after the key and before the
            // click at 150, so the choice is still running there. The size check above keeps both
            // indexes in range.
            EXPECT_FALSE( events.cursorVisible()[5] );
            EXPECT_TRUE( events.cursorVisible()[140] );

            ASSERT_FALSE( requests.empty() );
            // The last request is the one that counts: whatever the earlier videos asked for, this
            // music has to be what is left playing, and looping.
            EXPECT_TRUE( requests.back().music );
            EXPECT_EQ( requests.back().id, 43 );
            EXPECT_TRUE( requests.back().loop );
            // Has to come before the closing brace, where `requests` ends and the listener's
            // reference to it would dangle.
            AGG::SetAudioRequestListener( nullptr );
        }
    }

    TEST_F( CampaignChoosersTest, WithoutItsChoiceVideoTheBaseChooserTakesTheFirstCampaign )
    {
        // The list names the videos to leave out; the intro's file is still written.
        ASSERT_TRUE( kit::writeCampaignChooserVideos( root(), { "CHOOSE.SMK" } ) );
        // With no answer function there is no input at all, so the chooser has to end by itself.
        // The last argument bounds the wait at 200 polls, so one that waits for a click fails
        // instead of hanging.
        const kit::VideoScreenEvents events( 10, nullptr, 200 );
        EXPECT_EQ( Game::NewCairnholtCampaign(), norvane::GAME_SELECT_CAMPAIGN_SCENARIO );
        EXPECT_EQ( events.overrun(), 0U );
        // Still a real reset although the campaign number stays 0: SetUp left scenario 3, a
        // finished map, an award and 44 days behind.
        expectFreshProgress( { 0, 0 } );
        expectCursorBack();
    }

    // Goes through the four pictures on one set of files, hovering each and then clicking it, and
    // checks both the campaign started and whether a video was drawn while the pointer rested
    // there.
    TEST_F( CampaignChoosersTest, TheExpansionChooserStartsTheClickedPicturesCampaign )
    {
        ASSERT_TRUE( kit::writeCampaignChooserVideos( root(), { "IVYVOY.SMK" } ) );
        for ( size_t choice = 0; choice < 4; ++choice ) {
            SCOPED_TRACE( choice );
            const kit::PresentationRecorder recorder;
            // The pointer rests on the picture a while first; the second picture has no video and stays still.
            const norvane::Point target = middleOf( expansionAreas[choice] );
            // The pointer arrives in poll 2 and the press comes in poll 40, a rest of 38 x 10 =
            // 380 ms. At 100 ms a frame that leaves room for the three frames asked for below.
            const kit::VideoScreenEvents events( 10, clickFrom( 40, target, [target]( const size_t poll ) {
                                                     return poll == 2 ? std::vector<SDL_Event>{ kit::mouseMotion( target.x, target.y ) }
                                                                      : std::vector<SDL_Event>{};
                                                 } ) );
            EXPECT_EQ( Game::NewBrannockCampaign(), norvane::GAME_SELECT_CAMPAIGN_SCENARIO );
            EXPECT_EQ( events.overrun(), 0U );
            // Polls 0 to 41 make 42: the chooser has to leave on the release in poll 41 without
            // asking for events again.
            EXPECT_EQ( events.polls(), 42U );
            expectFreshProgress( { expansionCampaigns[choice], 0 } );
            expectCursorBack();

            size_t videoFrames = 0;
            for ( const kit::Presentation & presentation : recorder.log().presentations ) {
                // A presentation of the whole display also covers the video's place, so the width
                // test keeps the background out of the count. The && binds tighter than the ?:, so
                // each presentation adds 1 or 0.
                videoFrames += covers( presentation.area, videoRect( choice ) ) && presentation.area.width < 640 ? 1 : 0;
            }
            if ( choice == 1 ) {
                // The second picture still has its place in the kit's tables, so videoRect works
                // for it; just its file is absent. The chooser has to accept the click without an
                // animation.
                EXPECT_EQ( videoFrames, 0U );
            }
            else {
                EXPECT_GE( videoFrames, 3U );
            }
        }
    }

    TEST_F( CampaignChoosersTest, WithoutTheFirstVideoTheExpansionChooserGoesStraightToItsFirstCampaign )
    {
        // Just the first picture's video is left out; the other three are there, and the chooser
        // still does not offer them.
        ASSERT_TRUE( kit::writeCampaignChooserVideos( root(), { "IVYBRN.SMK" } ) );
        const kit::PresentationRecorder recorder;
        const kit::VideoScreenEvents events( 10, nullptr, 100 );
        EXPECT_EQ( Game::NewBrannockCampaign(), norvane::GAME_SELECT_CAMPAIGN_SCENARIO );
        // No poll and no presentation: the choice is made before anything is shown or asked. The
        // 100 poll limit matters only if the chooser wrongly waits.
        EXPECT_EQ( events.polls(), 0U );
        EXPECT_TRUE( recorder.log().presentations.empty() );
        expectFreshProgress( { 2, 0 } );
        expectCursorBack();
    }

    // Follows one pointer path, first picture, third picture, then off them all, and sorts the
    // recorded presentations by what they show. It runs on two display sizes because everything
    // the chooser draws and reacts to has to move with its corner.
    TEST_F( CampaignChoosersTest, AHoveredPictureAnimatesInItsFrameLoopsAndIsErasedWhenThePointerLeaves )
    {
        ASSERT_TRUE( kit::writeCampaignChooserVideos( root() ) );
        struct HoverCase
        {
            norvane::Size display;
            // Where the 640 x 480 chooser starts when centred: on 800 x 600 that is ( 800 - 640 )
            // / 2 = 80 and ( 600 - 480 ) / 2 = 60.
            norvane::Point corner;
        };
        for ( const HoverCase & c : { HoverCase{ { 640, 480 }, { 0, 0 } }, HoverCase{ { 800, 600 }, { 80, 60 } } } ) {
            SCOPED_TRACE( c.display.width );
            norvane::Display::instance().resize( c.display.width, c.display.height );
            const kit::PresentationRecorder recorder;
            const norvane::Point onFirst = middleOf( expansionAreas[0], c.corner );
            const norvane::Point onThird = middleOf( expansionAreas[2], c.corner );
            // 10 ms a poll: the first picture (10 frames a second) for 55 polls, the third (15) for 20, then nowhere.
            const kit::VideoScreenEvents events(
                10, clickFrom( 100, middleOf( expansionAreas[3], c.corner ), [onFirst, onThird]( const size_t poll ) {
                    if ( poll == 1 ) {
                        return std::vector<SDL_Event>{ kit::mouseMotion( onFirst.x, onFirst.y ) };
                    }
                    if ( poll == 56 ) {
                        return std::vector<SDL_Event>{ kit::mouseMotion( onThird.x, onThird.y ) };
                    }
                    if ( poll == 76 ) {
                        // { 2, 2 } is off all four pictures on both displays; the nearest one
                        // starts at x 19 on the small display, and further in on the large one.
                        return std::vector<SDL_Event>{ kit::mouseMotion( 2, 2 ) };
                    }
                    return std::vector<SDL_Event>{};
                } ) );
            EXPECT_EQ( Game::NewBrannockCampaign(), norvane::GAME_SELECT_CAMPAIGN_SCENARIO );
            EXPECT_EQ( events.overrun(), 0U );
            expectCursorBack();

            const auto & shown = recorder.log().presentations;
            ASSERT_FALSE( shown.empty() );
            // The background first, through the first video's palette.
            EXPECT_EQ( shown[0].area, norvane::Rect( 0, 0, c.display.width, c.display.height ) );
            EXPECT_GE( shown[0].paletteChanges, 1U );
            const norvane::Rect firstVideo = videoRect( 0, c.corner );
            const norvane::Rect thirdVideo = videoRect( 2, c.corner );
            const norvane::Rect firstWindow = kit::campaignChooserWindow( 0 );
            // Two pixels inside the window's top left corner, in display coordinates. This spot
            // holds video pixels while the picture plays and 0 otherwise, so one read tells which
            // state a frame is in.
            const norvane::Point firstInside{ c.corner.x + firstWindow.x + 2, c.corner.y + firstWindow.y + 2 };
            // The picture's edge over the video: the frame's own pixel at the video's corner.
            const kit::DecodedPicture background( shown[0].frame );
            EXPECT_TRUE( background.at( firstVideo.x, firstVideo.y ).is( ICN::X_IVY, 1 ) );
            EXPECT_TRUE(
                background.at( c.corner.x + kit::campaignChooserStripOffset.x + 3, c.corner.y + kit::campaignChooserStripOffset.y + 3 )
                    .is( ICN::X_IVY, 0 ) );
            // Nothing is hovered yet, so the window is still empty; this is the value an erased
            // picture has to return to.
            EXPECT_EQ( pixelOf( shown[0].frame, firstInside ), 0 );

            // A presentation may also cover what was drawn before it: frames are told by what their windows show.
            const norvane::Rect thirdWindow = kit::campaignChooserWindow( 2 );
            const norvane::Point thirdInside{ c.corner.x + thirdWindow.x + 2, c.corner.y + thirdWindow.y + 2 };
            std::vector<const kit::Presentation *> first;
            std::vector<const kit::Presentation *> third;
            // The first presentation of the whole display that comes after the third picture has
            // played and shows neither video. Later ones do not replace it.
            const kit::Presentation * erased = nullptr;
            for ( size_t i = 1; i < shown.size(); ++i ) {
                const kit::Presentation & presentation = shown[i];
                // Both conditions are needed: a large area may cover the video's place without the
                // video in it, and the window's pixel may still hold an old frame when some other
                // part is presented.
                if ( covers( presentation.area, firstVideo ) && pixelOf( presentation.frame, firstInside ) >= 10 ) {
                    first.push_back( &presentation );
                }
                else if ( covers( presentation.area, thirdVideo ) && pixelOf( presentation.frame, thirdInside ) >= 10 ) {
                    third.push_back( &presentation );
                }
                else if ( presentation.area.width == c.display.width && !third.empty() && erased == nullptr ) {
                    erased = &presentation;
                }
            }
            // 100 ms a frame for 550 ms, the third frame followed by the first again.
            ASSERT_GE( first.size(), 4U );
            // 550 ms at 100 ms a frame has room for frames at 0, 100 and so on up to 500 ms, six
            // at most. Four is the least that shows the loop, the fourth being the first one
            // again.
            EXPECT_LE( first.size(), 6U );
            for ( size_t i = 0; i + 1 < first.size(); ++i ) {
                EXPECT_EQ( first[i + 1]->timeMs - first[i]->timeMs, 100U ) << i;
            }
            for ( size_t i = 0; i < 4; ++i ) {
                // The kit's video has three frames whose pixels are 10, 11 and 12, so the first
                // four presentations read 10, 11, 12, 10.
                EXPECT_EQ( pixelOf( first[i]->frame, firstInside ), 10 + i % 3 ) << i;
                // The video's rectangle reaches under the picture's edge, so the edge has to be
                // drawn again over each video frame. If it were not, this corner would show a
                // video pixel from the first frame on.
                EXPECT_TRUE( kit::DecodedPicture( first[i]->frame ).at( firstVideo.x, firstVideo.y ).is( ICN::X_IVY, 1 ) ) << i;
            }
            // 67 ms a frame for the third picture (the first poll after it), whose first frame shows the first picture
            // erased.
            ASSERT_GE( third.size(), 2U );
            // The frame is due after 67 ms, but time moves in polls of 10 ms, so it appears at the
            // seventh poll, 70 ms later.
            EXPECT_EQ( third[1]->timeMs - third[0]->timeMs, 70U );
            // Erasing the old picture and drawing the new one share a presentation: there is no
            // frame in between with both videos or with neither.
            EXPECT_EQ( pixelOf( third[0]->frame, firstInside ), 0 );
            EXPECT_EQ( pixelOf( third[0]->frame, thirdInside ), 10 );
            // Off every picture: the whole display again, the video gone.
            ASSERT_NE( erased, nullptr );
            EXPECT_EQ( pixelOf( erased->frame, thirdInside ), 0 );
            // The clock starts at 1000 ms. The motion off the pictures comes in poll 76, which is
            // the 77th counting from 0, so the erased display is due at 1000 + 770 = 1770 ms.
            EXPECT_EQ( erased->timeMs, 1000U + 10 * 77 );
        }
    }

    // Rewrites the first picture's video with a different rate field for each case, hovers it, and
    // compares the time between its frames with the delay that the field stands for.
    TEST_F( CampaignChoosersTest, TheHoverPacesFramesByTheVideosOwnRateAZeroFieldAtTenFramesASecond )
    {
        // The rate field as the file holds it: positive milliseconds, negative tens of microseconds, 0 the format's own
        // 100 ms, as the video screen plays it. Polls 1 ms apart, so the gaps are the delays themselves.
        struct RateCase
        {
            int32_t field;
            uint64_t gapMs;
        };
        // -6667 tens of microseconds are 66.67 ms, which shows as 67 on a clock of whole
        // milliseconds. The 0 case catches a rate taken literally, which would leave no delay at
        // all.
        const RateCase cases[] = { { 0, 100 }, { -6667, 67 }, { 40, 40 } };
        const norvane::Point onFirst = middleOf( expansionAreas[0] );
        const norvane::Rect firstWindow = kit::campaignChooserWindow( 0 );
        const norvane::Point firstInside{ firstWindow.x + 2, firstWindow.y + 2 };
        for ( const RateCase & c : cases ) {
            SCOPED_TRACE( c.field );
            ASSERT_TRUE( kit::writeCampaignChooserVideos( root(), { "IVYBRN.SMK" } ) );
            // Put into the folder by hand, since the line above left it out. The size must not be
            // smaller than the kit's table gives for this video, because videoRect( 0 ) reads that
            // table and covers() would then reject each frame.
            ASSERT_TRUE( kit::writeFile( root() + "/anim/IVYBRN.SMK",
                                         kit::makeSmk( kit::campaignChooserVideo( { "IVYBRN.SMK", 204, 116, 3, c.field } ) ) ) );
            const kit::PresentationRecorder recorder;
            // With 1 ms polls the hover lasts from poll 1 to poll 350, about 350 ms. The slowest
            // case needs 200 ms for three frames, so it fits.
            const kit::VideoScreenEvents events( 1, clickFrom( 350, middleOf( expansionAreas[3] ), [onFirst]( const size_t poll ) {
                                                     if ( poll == 1 ) {
                                                         return std::vector<SDL_Event>{ kit::mouseMotion( onFirst.x, onFirst.y ) };
                                                     }
                                                     return std::vector<SDL_Event>{};
                                                 } ) );
            EXPECT_EQ( Game::NewBrannockCampaign(), norvane::GAME_SELECT_CAMPAIGN_SCENARIO );
            EXPECT_EQ( events.overrun(), 0U );

            std::vector<uint64_t> times;
            for ( const kit::Presentation & presentation : recorder.log().presentations ) {
                // Leaves out the whole display and any area in which the window shows no video, so
                // the gaps below lie between two real frames.
                if ( presentation.area.width < 640 && covers( presentation.area, videoRect( 0 ) )
                     && pixelOf( presentation.frame, firstInside ) >= 10 ) {
                    times.push_back( presentation.timeMs );
                }
            }
            // Three times give two gaps to compare; with fewer than two times the loop below would
            // check nothing and pass.
            ASSERT_GE( times.size(), 3U );
            for ( size_t i = 0; i + 1 < times.size(); ++i ) {
                EXPECT_EQ( times[i + 1] - times[i], c.gapMs ) << i;
            }
        }
    }

    TEST_F( CampaignChoosersTest, TheSelectionOffersBothEditionsWhenTheExpansionIsPresent )
    {
        // Runs in the child, where the parent sees just the exit code and standard error. Results
        // therefore go through `checks`, which gathers the failures and lets the later cases run.
        const auto body = []( campaign_test::ChildChecks & checks ) {
            // Local to the body, so its destructor runs on return, before finish() ends the
            // process without unwinding.
            const kit::IsolatedRoots roots;
            // The maps have to be in place before the first CampaignSelection call: the map index
            // is built once per process, and an answer given without them would hold for all the
            // cases below.
            checks.expect( kit::makeDirs( roots.first() + "/maps" ) &&
                               kit::writeCampaignMaps( roots.first() + "/maps", { 0, 1, 2, 3, 4, 5 } ),
                           "maps" );
            const int32_t columnX = [] {
                // The panel's gap on the right is as wide as the height left over, 480 minus the
                // panel's height. The buttons are then centred on the panel without its first 16
                // pixels and moved 3 to the left.
                const int32_t panelX = 640 - kit::newGameMenuPanelWidth - ( 480 - kit::newGameMenuPanelHeight );
                return panelX + 16 + ( kit::newGameMenuPanelWidth - 16 ) / 2 - kit::newGameMenuButtonWidth / 2 - 3;
            }();
            const auto slot = [&]( const int32_t index ) {
                // Slots are 66 pixels apart, starting at 46: slot 1 starts at 112 and slot 5, the
                // Cancel button, at 46 + 330 = 376. The offset and half the button's size then
                // lead to its middle.
                return norvane::Point{ columnX + kit::newGameMenuButtonOffset.x + kit::newGameMenuButtonWidth / 2,
                                       46 + 66 * index + kit::newGameMenuButtonOffset.y + kit::newGameMenuButtonHeight / 2 };
            };
            struct SelectionCase
            {
                const char * what;
                Script script;
                int result;
            };
            const SelectionCase cases[] = {
                { "the original campaign's button", kit::leftClick( slot( 0 ).x, slot( 0 ).y ), 9 },
                { "the expansion campaign's button", kit::leftClick( slot( 1 ).x, slot( 1 ).y ), 10 },
                { "Cancel", kit::leftClick( slot( 5 ).x, slot( 5 ).y ), 2 },
                { "the original campaign's key", { kit::keyStroke( SDLK_o ) }, 9 },
                { "the expansion campaign's key", { kit::keyStroke( SDLK_e ) }, 10 },
                { "the exit key", { kit::keyStroke( SDLK_ESCAPE ) }, 2 },
            };
            for ( const SelectionCase & c : cases ) {
                // In this mode the selection also writes its choices as text, which is what the
                // listing check reads. Capturing starts before the call and ends after it, so the
                // child's own failure report stays out of the text.
                Logging::setTextSupportMode( true );
                testing::internal::CaptureStderr();
                int result = -1;
                size_t overrun = 0;
                std::vector<norvane::Image> frames;
                {
                    // The events object ends with this block, before the capture is read, so the
                    // result, the overrun and the frames are carried out in variables declared
                    // outside it.
                    kit::DialogEvents events( c.script );
                    result = Game::CampaignSelection();
                    overrun = events.overrun();
                    frames = events.frames();
                }
                const std::string said = testing::internal::GetCapturedStderr();
                Logging::setTextSupportMode( false );
                checks.expect( result == c.result, std::string( c.what ) + ": " + std::to_string( result ) );
                checks.expect( overrun == 0, std::string( c.what ) + ": ended in time" );
                // The phrases begin at " to", so whatever the listing puts before them on the line
                // is left open.
                checks.expect( said.find( "New Campaign\n" ) != std::string::npos &&
                                   said.find( " to choose The Cairnholt Campaign." ) != std::string::npos &&
                                   said.find( " to choose The Brannock Campaign." ) != std::string::npos &&
                                   said.find( " to come back to Main Menu." ) != std::string::npos,
                               std::string( c.what ) + ": the listing" );
                // front() on an empty vector is undefined. A selection that draws no frame at all
                // is reported by the gallery part below.
                if ( !frames.empty() ) {
                    const kit::DecodedPicture shown( frames.front() );
                    checks.expect( shown.at( slot( 0 ).x, slot( 0 ).y ).is( ICN::X_LOADCM, 0 ) &&
                                       shown.at( slot( 1 ).x, slot( 1 ).y ).is( ICN::X_LOADCM, 2 ) &&
                                       shown.at( slot( 5 ).x, slot( 5 ).y ).is( ICN::BTNMP, 8 ),
                                   std::string( c.what ) + ": the buttons" );
                }
            }

            // The right button explains a button while held.
            {
                Logging::setTextSupportMode( true );
                testing::internal::CaptureStderr();
                {
                    const norvane::Point p = slot( 1 );
                    // Three steps: press, release, exit key. The help has to close on the release,
                    // so that the key reaches the selection itself.
                    kit::DialogEvents events( Script{ { kit::mouseMotion( p.x, p.y ), kit::mouseDown( SDL_BUTTON_RIGHT, p.x, p.y ) },
                                                      { kit::mouseUp( SDL_BUTTON_RIGHT, p.x, p.y ) },
                                                      kit::keyStroke( SDLK_ESCAPE ) } );
                    // The expansion button's own result is 10, so a 2 here also shows that the
                    // right button explains a choice without making it.
                    checks.expect( Game::CampaignSelection() == 2, "help, then the exit key" );
                }
                const std::string said = testing::internal::GetCapturedStderr();
                Logging::setTextSupportMode( false );
                checks.expect( said.find( "One of the four new campaigns from the Brannock expansion set." ) != std::string::npos,
                               "the expansion campaign's help" );
            }

            // The gallery: the selection as it first shows.
            {
                std::vector<norvane::Image> frames;
                {
                    // One key is enough: the frame wanted is the first one, shown before the key
                    // has any effect.
                    kit::DialogEvents events( { kit::keyStroke( SDLK_ESCAPE ) } );
                    Game::CampaignSelection();
                    frames = events.frames();
                }
                checks.expect( !frames.empty(), "a frame" );
                if ( !frames.empty() ) {
                    std::filesystem::create_directories( chooserGalleryFolder );
                    const std::string path = chooserGalleryFolder + "/campaign_selection.png";
                    checks.expect( norvane::Save( frames.front(), path ), "saved " + path );
                    const std::vector<uint8_t> pixels = kit::imageLayer( frames.front() );
                    const uint32_t crc = norvane::calculateCRC32( pixels.data(), pixels.size() );
                    // The message carries the number found, so an intended change of the picture
                    // can be looked at in the saved file and the new value copied from the test's
                    // output.
                    checks.expect( crc == 3523702962U, "the selection's checksum " + std::to_string( crc ) + ", see " + path );
                }
            }
        };
        // The child gets here by running the test again, SetUp included, so the sheets and palette
        // are ready when the body starts.
        CAMPAIGN_EXPECT_IN_CHILD( body );
    }

    // Needs no child, unlike the case above: the selection is expected to return at once, with no
    // map files written and the choosers' sheets taken away.
    TEST_F( CampaignChoosersTest, WithoutTheExpansionTheSelectionLeadsToTheOriginalCampaigns )
    {
        // No chooser pictures: the expansion is not there, and nothing is drawn or asked.
        _sheets.replace( kit::datasetNewGameMenuEntries() );
        kit::emptySpriteStore();
        kit::DialogEvents events;
        // The result is the base edition's chooser, not a campaign: the selection just skips its
        // own question.
        EXPECT_EQ( Game::CampaignSelection(), norvane::GAME_NEW_CAIRNHOLT_CAMPAIGN );
        EXPECT_EQ( events.polls(), 0U );
    }

    // Compares whole pictures with stored checksums, which catches drawing faults that the single
    // pixels sampled in the other tests would miss.
    TEST_F( CampaignChoosersTest, GalleryOfTheChoosers )
    {
        ASSERT_TRUE( kit::writeCampaignChooserVideos( root() ) );

        // The base chooser's choice with the pointer on the left-hand picture, outlined.
        {
            const kit::PresentationRecorder recorder;
            const norvane::Point left = middleOf( baseRegions[1] );
            const kit::VideoScreenEvents events( 10, clickFrom( 160, left, [left]( const size_t poll ) {
                                                     return poll == 100 ? std::vector<SDL_Event>{ kit::mouseMotion( left.x, left.y ) }
                                                                        : std::vector<SDL_Event>{};
                                                 } ) );
            EXPECT_EQ( Game::NewCairnholtCampaign(), norvane::GAME_SELECT_CAMPAIGN_SCENARIO );
            // The last frame before the click.
            const kit::Presentation * outlined = nullptr;
            for ( const kit::Presentation & presentation : recorder.log().presentations ) {
                // The pointer moves in poll 100 and the press comes in poll 160, so the wanted
                // frames lie between 2000 and 2600 ms on a clock that starts at 1000. Each match
                // replaces the one before, which leaves the last.
                if ( presentation.area.width == 640 && presentation.timeMs > 1000 + 100 * 10 && presentation.timeMs < 1000 + 160 * 10 ) {
                    outlined = &presentation;
                }
            }
            ASSERT_NE( outlined, nullptr );
            checkGallery( outlined->frame, "campaign_base_chooser_left.png", 844929178U );
        }

        // The expansion chooser with each picture hovered in turn.
        {
            const kit::PresentationRecorder recorder( 256 );
            const auto answer = []( const kit::VideoPoll & poll ) -> std::vector<SDL_Event> {
                // Gives one motion at the start of each stretch of 40 polls: polls 1, 41, 81 and
                // 121 go to pictures 0, 1, 2 and 3, since 81 / 40 is 2. The second test keeps
                // index 161 from asking for a fifth picture.
                if ( poll.index % 40 == 1 && poll.index / 40 < 4 ) {
                    const norvane::Point p = middleOf( expansionAreas[poll.index / 40] );
                    return { kit::mouseMotion( p.x, p.y ) };
                }
                // The fourth picture has been hovered for 49 polls by now, 490 ms, so its second
                // frame is long past. The click on the first picture just ends the chooser.
                if ( poll.index == 170 ) {
                    const norvane::Point p = middleOf( expansionAreas[0] );
                    return { kit::mouseDown( SDL_BUTTON_LEFT, p.x, p.y ) };
                }
                if ( poll.index == 171 ) {
                    const norvane::Point p = middleOf( expansionAreas[0] );
                    return { kit::mouseUp( SDL_BUTTON_LEFT, p.x, p.y ) };
                }
                return {};
            };
            const kit::VideoScreenEvents events( 10, answer );
            EXPECT_EQ( Game::NewBrannockCampaign(), norvane::GAME_SELECT_CAMPAIGN_SCENARIO );

            // The whole display as each picture's second frame was presented.
            const uint32_t checksums[] = { 1820365170U, 2109553198U, 913498155U, 2542378468U };
            // Becomes true at the first presentation of the whole display; smaller ones before
            // that are passed over.
            bool started = false;
            size_t picture = 0;
            size_t framesOfPicture = 0;
            for ( const kit::Presentation & presentation : recorder.log().presentations ) {
                if ( presentation.area.width == 640 ) {
                    started = true;
                    continue;
                }
                // After the fourth picture the index is 4, past the end of `checksums` and of the
                // expansion's videos, so the rest of the log must not reach videoRect.
                if ( !started || picture >= 4 ) {
                    continue;
                }
                // Asks for exactly the current video's area. Further frames of a picture already
                // checked have another area and are passed over until the next picture starts.
                if ( presentation.area != videoRect( picture ) ) {
                    continue;
                }
                // The second frame proves that the animation has moved on. In its 400 ms a picture
                // shows more frames than that; counting restarts for the next one as soon as this
                // one is checked.
                if ( ++framesOfPicture == 2 ) {
                    SCOPED_TRACE( picture );
                    checkGallery( presentation.frame, "campaign_expansion_chooser_" + std::to_string( picture ) + ".png",
                                  checksums[picture] );
                    ++picture;
                    framesOfPicture = 0;
                }
            }
            // Without this, a picture that did not play would stop the search, and the checks for
            // it and those after it would be skipped without a failure.
            EXPECT_EQ( picture, 4U );
        }
    }
} // namespace campaign_choosers_test
