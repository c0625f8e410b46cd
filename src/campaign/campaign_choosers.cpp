/*
 * Lets the player choose a new campaign and records the choice in the shared campaign save data;
 * the returned game mode only says which screen comes next. CampaignSelection() asks for the
 * edition if the expansion is present. The original edition's chooser leaves the picking to a
 * looping video with two clickable regions. The expansion's chooser runs its own event loop, where
 * the picture under the pointer plays its video and a click stores the campaign. Both choosers
 * reset the old progress through startCampaign() and lead to the scenario screen.
 */
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "agg_async.h"
#include "agg_image.h"
#include "campaign_data.h"
#include "campaign_play.h"
#include "campaign_savedata.h"
#include "cursor.h"
#include "game_campaign.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "game_menu_column.h"
#include "game_newgame_menus.h"
#include "game_video.h"
#include "icn.h"
#include "image.h"
#include "localevent.h"
#include "mus.h"
#include "screen.h"
#include "screen_effects.h"
#include "settings.h"
#include "smk_video.h"
#include "ui_text.h"

namespace {
    // The two editions' hotkey events: keys without a name in the hotkey file.
    constexpr int hotkeyCairnholtCampaign = 80;
    constexpr int hotkeyBrannockCampaign = 81;

    // The pointer theme of the menus.
    constexpr int chooserCursorTheme = 0x1000;

    // The pictures of the choosers are drawn for this screen and centred on larger ones.
    constexpr int32_t chooserWidth = 640;
    constexpr int32_t chooserHeight = 480;

    // The pace of a video that states no usable rate.
    constexpr double chooserFallbackFps = 15.0;

    // "Scenario Victory": what plays while the first scenario's screen opens.
    constexpr int chooserMusic = 43;

    // Top left corner of the centred picture: a 1280 by 720 display gives (320, 120), a 640 by 480
    // one gives (0, 0).
    norvane::Point chooserCorner()
    {
        const norvane::Display & display = norvane::Display::instance();
        return { ( display.width() - chooserWidth ) / 2, ( display.height() - chooserHeight ) / 2 };
    }

    // The reset comes first, so whatever it clears cannot include the new id. Every campaign
    // starts at its scenario 0.
    void startCampaign( const int campaignId )
    {
        Campaign::CampaignSaveData & saveData = Campaign::CampaignSaveData::Get();
        saveData.reset();
        saveData.setCurrentScenarioInfoId( { campaignId, 0 } );
    }

    // One picture of the expansion chooser: where it reacts, which campaign it starts and where its video plays.
    struct ExpansionChoice
    {
        norvane::Rect area;
        int campaignId;
        // A missing file is no obstacle to the choice: the picture then stays still but can be
        // clicked.
        const char * video;
        // Top left corner of the moving part, inside the area. In the first entry (214, 47) lies
        // 22 to the right of and 24 below the area's corner.
        norvane::Point videoAt;
    };

    // Relative to the picture's corner.
    const std::array<ExpansionChoice, 4> expansionChoices{ {
        { { 192, 23, 248, 163 }, Campaign::BRANNOCK_CAMPAIGN, "IVYBRN.SMK", { 214, 47 } },
        { { 19, 120, 166, 193 }, Campaign::VIRODU_RADO_CAMPAIGN, "IVYVOY.SMK", { 41, 140 } },
        { { 450, 120, 166, 193 }, Campaign::DORARO_V_ERAV_CAMPAIGN, "IVYWIZ.SMK", { 472, 131 } },
        { { 192, 240, 248, 163 }, Campaign::VOVADAZARUR_CAMPAIGN, "IVYDES.SMK", { 214, 273 } },
    } };

    // Changes only the display's image, and the caller decides when to render it. The fill clears
    // the margins of larger screens, and the front sprite has to come last, at its own offset, to
    // lie on top.
    void drawExpansionBackground( const norvane::Point & corner )
    {
        norvane::Display & display = norvane::Display::instance();
        display.fill( 0 );
        norvane::Blit( norvane::AGG::GetICN( ICN::X_IVY, 1 ), display, corner.x, corner.y );
        const norvane::Sprite & front = norvane::AGG::GetICN( ICN::X_IVY, 0 );
        norvane::Blit( front, display, corner.x + front.x(), corner.y + front.y() );
    }

    // Milliseconds per frame, rounded: the fallback of 15 frames per second gives 67.
    uint64_t videoFrameDelay( const SMKVideoSequence & video )
    {
        double fps = video.fps();
        // Zero would make the division below infinite, which lround() cannot represent; a rate
        // that is not a number fails the first test.
        if ( !std::isfinite( fps ) || fps <= 0 ) {
            fps = chooserFallbackFps;
        }
        return static_cast<uint64_t>( std::lround( 1000.0 / fps ) );
    }

    // The hovered picture's next frame under the picture frame's edges, presented alone.
    void showNextVideoFrame( SMKVideoSequence & video, uint32_t & framesShown, const norvane::Point & at, const norvane::Point & corner )
    {
        norvane::Display & display = norvane::Display::instance();
        int width = 0;
        int height = 0;
        std::vector<uint8_t> palette;
        video.getNextFrame( display, at.x, at.y, width, height, palette );
        ++framesShown;

        // The frame was drawn as a full rectangle, so the same part of the picture goes over it
        // again. Subtracting the corner turns screen into picture coordinates: (534, 167) with the
        // corner (320, 120) reads from (214, 47).
        norvane::Blit( norvane::AGG::GetICN( ICN::X_IVY, 1 ), at.x - corner.x, at.y - corner.y, display, at.x, at.y, width, height );
        display.render( { at.x, at.y, width, height } );

        // Rewinds right after the last frame, so the next call starts over. The count belongs to
        // the caller and survives when the pointer leaves, so a video resumes where it stopped.
        if ( framesShown >= video.frameCount() ) {
            video.resetFrame();
            framesShown = 0;
        }
    }
} // namespace

// Gives the caller a video with at least one frame, or null if the file is not found as a video or
// holds no frames. Callers have to test the result before use.
std::unique_ptr<SMKVideoSequence> Campaign::getVideo( const std::string & fileName )
{
    std::string path;
    if ( !Video::isVideoFile( fileName, path ) ) {
        return nullptr;
    }
    auto video = std::make_unique<SMKVideoSequence>( path );
    if ( video->frameCount() < 1 ) {
        return nullptr;
    }
    return video;
}

norvane::GameMode Game::CampaignSelection()
{
    // With a single edition there is nothing to ask, so the menu is skipped.
    if ( !isBrannockCampaignPresent() ) {
        return norvane::GAME_NEW_CAIRNHOLT_CAMPAIGN;
    }

    {
        // The block ends the listing's life before the menu is drawn.
        const norvane::Menu::MenuListing listing;
        listing.title( "New Campaign\n" );
        listing.key( hotkeyCairnholtCampaign, " to choose The Cairnholt Campaign." );
        listing.key( hotkeyBrannockCampaign, " to choose The Brannock Campaign." );
        listing.key( EVENT_DEFAULT_EXIT, " to come back to Main Menu." );
    }

    norvane::drawNewGameMenuBackground();

    using norvane::Menu::makeMenuColumnButton;
    std::vector<norvane::Menu::MenuChoice> choices;
    choices.push_back( { makeMenuColumnButton( 0, ICN::X_LOADCM, 0, 1 ), hotkeyCairnholtCampaign, false,
                         norvane::GAME_NEW_CAIRNHOLT_CAMPAIGN, "Original Campaign",
                         "Either Duvizu's or Vivedadad's campaign from the original Valdrath II." } );
    choices.push_back( { makeMenuColumnButton( 1, ICN::X_LOADCM, 2, 3 ), hotkeyBrannockCampaign, false, norvane::GAME_NEW_BRANNOCK_CAMPAIGN,
                         "Expansion Campaign", "One of the four new campaigns from the Brannock expansion set." } );
    choices.push_back( { makeMenuColumnButton( 5, ICN::BTNMP, 8, 9 ), EVENT_DEFAULT_EXIT, false, norvane::GAME_MAIN_MENU, "Cancel",
                         "Cancel back to the main menu." } );

    norvane::Menu::drawMenuColumn( choices );
    norvane::Display::instance().render();

    return static_cast<norvane::GameMode>( norvane::Menu::runMenuColumn( choices, { 0, 1, 2 }, norvane::GAME_MAIN_MENU ) );
}

// Plays the introduction, then the chooser video, and starts the campaign whose region was
// clicked.
norvane::GameMode Game::NewCairnholtCampaign()
{
    Settings::Get().SetGameType( Settings::TYPE_CAMPAIGN );
    AGG::ResetAudio();

    norvane::Display & display = norvane::Display::instance();
    display.fill( 0 );
    // Not translated: the language's fonts may not be loaded yet when the videos start.
    const norvane::Text loading( "Loading video. Please wait...", { norvane::FontSize::NORMAL, norvane::FontColor::WHITE } );
    loading.draw( display.width() / 2 - loading.width() / 2, display.height() / 2 - loading.height() / 2, display );
    // Presented before the first video is opened, so the message is on the screen during the wait.
    display.render();

    const norvane::Point corner = chooserCorner();
    // Region 0 is the right-hand picture, region 1 the left-hand one; the index is the campaign.
    const std::vector<norvane::Rect> regions{ { corner.x + 382, corner.y + 58, 222, 298 }, { corner.x + 30, corner.y + 59, 224, 297 } };

    const CursorRestorer cursorRestorer( false, chooserCursorTheme );

    Video::ShowVideo( "INTRO.SMK", Video::PLAY_ONCE );
    AGG::ResetAudio();
    Video::ShowVideo( "CHOOSEW.SMK", Video::SOUND_ONLY );
    // The order of the regions matters, as the returned index is used directly as the campaign id.
    const int chosen = Video::ShowVideo( "CHOOSE.SMK", Video::LOOP_UNTIL_INPUT, regions );

    startCampaign( chosen );

    AGG::PlayMusic( chooserMusic, true, true );
    return norvane::GAME_SELECT_CAMPAIGN_SCENARIO;
}

norvane::GameMode Game::NewBrannockCampaign()
{
    // Stored before any choice, so the early return below and a loop that ends without a click
    // still leave a valid campaign behind.
    startCampaign( Campaign::BRANNOCK_CAMPAIGN );

    std::array<std::unique_ptr<SMKVideoSequence>, expansionChoices.size()> videos;
    for ( size_t i = 0; i < videos.size(); ++i ) {
        videos[i] = Campaign::getVideo( expansionChoices[i].video );
    }
    // Only the first video is indispensable, because its palette colours the whole screen. Without
    // it the chooser is skipped and the campaign set above is played.
    if ( !videos[0] ) {
        return norvane::GAME_SELECT_CAMPAIGN_SCENARIO;
    }

    // Declared before the restorer: the display holds only a pointer to the colours it shows.
    const std::vector<uint8_t> videoPalette = videos[0]->getCurrentPalette();
    const norvane::ScreenPaletteRestorer paletteRestorer;
    const CursorRestorer cursorRestorer( true, chooserCursorTheme );
    paletteRestorer.changePalette( videoPalette.data() );
    Cursor::Get().setVideoPlaybackCursor();

    const norvane::Point corner = chooserCorner();
    norvane::Display & display = norvane::Display::instance();
    drawExpansionBackground( corner );
    display.render();

    std::array<norvane::Rect, expansionChoices.size()> areas;
    std::array<norvane::Point, expansionChoices.size()> videoPositions;
    for ( size_t i = 0; i < expansionChoices.size(); ++i ) {
        const norvane::Rect & area = expansionChoices[i].area;
        areas[i] = { corner.x + area.x, corner.y + area.y, area.width, area.height };
        videoPositions[i] = { corner.x + expansionChoices[i].videoAt.x, corner.y + expansionChoices[i].videoAt.y };
    }

    // The frames each video has shown since its last rewind.
    std::array<uint32_t, expansionChoices.size()> framesShown{};
    // One past the last index, so it can never be taken for a picture.
    constexpr size_t noChoice = expansionChoices.size();
    size_t hovered = noChoice;
    uint64_t frameDelay = 0;
    bool waitForEvents = true;

    LocalEvent & le = LocalEvent::Get();
    // Sleeps until input while nothing plays, and returns at once when a frame is due.
    while ( le.HandleEvents( waitForEvents, false ) ) {
        bool chosen = false;
        for ( size_t i = 0; i < areas.size(); ++i ) {
            // A picture without its video is still a choice.
            if ( le.MouseClickLeft( areas[i] ) ) {
                // Replaces just the id; the progress was already reset on entry.
                Campaign::CampaignSaveData::Get().setCurrentScenarioInfoId( { expansionChoices[i].campaignId, 0 } );
                chosen = true;
                break;
            }
        }
        if ( chosen ) {
            break;
        }

        size_t underPointer = noChoice;
        for ( size_t i = 0; i < areas.size(); ++i ) {
            // A picture without a video never counts as hovered, so the dereferences below always
            // have a video.
            if ( videos[i] && le.MouseCursor( areas[i] ) ) {
                underPointer = i;
                break;
            }
        }

        if ( underPointer != noChoice ) {
            // Set on every pass, as each video may have its own rate.
            frameDelay = videoFrameDelay( *videos[underPointer] );
            if ( underPointer != hovered ) {
                hovered = underPointer;
                // Erases the previous video's picture in the image only: the new video presents its own area as its
                // frames come.
                drawExpansionBackground( corner );
            }
        }
        else if ( hovered != noChoice ) {
            hovered = noChoice;
            drawExpansionBackground( corner );
            display.render();
            continue;
        }

        // The hover test stands first: without a picture there is no valid index for the arrays.
        if ( hovered != noChoice && Game::validateCustomAnimationDelay( frameDelay ) ) {
            showNextVideoFrame( *videos[hovered], framesShown[hovered], videoPositions[hovered], corner );
        }

        waitForEvents = Game::isCustomDelayNeeded( frameDelay );
    }

    // Blackens the image while the video's palette is still set; the restorers put palette and
    // cursor back only on return.
    display.fill( 0 );
    return norvane::GAME_SELECT_CAMPAIGN_SCENARIO;
}
