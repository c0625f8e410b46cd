/*
 * Runs one visit to the main menu, from drawing it to the game mode that ends it. MainMenu puts
 * the background on the display, goes through the first-run dialogs when asked, then builds a
 * MainMenuScreen and calls runPass until it returns something other than GAME_NONE. A pass polls
 * input, updates the buttons, tests the choices, offers help and moves the door on, in that order.
 * The static button table and the screen's own array share one index, so their entries must stay
 * in step.
 */
#include "game_mainmenu.h"

#include <iostream>
#include <string>
#include <vector>

#include "agg_async.h"
#include "agg_image.h"
#include "audio.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_game_settings.h"
#include "dialog_language_selection.h"
#include "dialog_message.h"
#include "dialog_resolution.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "game_mainmenu_ui.h"
#include "icn.h"
#include "interface_basic.h"
#include "localevent.h"
#include "logging.h"
#include "mus.h"
#include "screen.h"
#include "settings.h"
#include "translations.h"
#include "ui_dialog.h"
#include "ui_language.h"
#include "ui_text.h"

namespace {
    constexpr int mainMenuHotKeyNewGame = 1;
    constexpr int mainMenuHotKeyLoadGame = 2;
    constexpr int mainMenuHotKeyHighScores = 3;
    constexpr int mainMenuHotKeyCredits = 4;
    constexpr int mainMenuHotKeySettings = 8;

    // The transform table that lights the door.
    constexpr uint8_t mainMenuLitDoorTable = 8;
    constexpr uint32_t mainMenuLitDoorFrame = 18;

    // The 640 x 480 layout of the door and the first of its rows the lit door shows.
    constexpr float mainMenuDoorX = 63;
    constexpr float mainMenuDoorY = 202;
    constexpr float mainMenuDoorWidth = 90;
    constexpr float mainMenuDoorHeight = 160;
    constexpr float mainMenuLitDoorTop = 55;

    struct MainMenuShingleInfo
    {
        // Frame of the released button; the lit frame is the next one and the pressed frame the
        // one after, so New Game uses 1, 2 and 3 and Quit 17, 18 and 19.
        uint32_t baseFrame;
        int hotKey;
        norvane::GameMode result;
        const char * helpHeader;
        const char * helpText;
    };

    // In the order they are drawn and tested; Quit's result comes only after the question.
    const MainMenuShingleInfo mainMenuShingles[] = {
        { 1, mainMenuHotKeyNewGame, norvane::GAME_NEW_GAME, "New Game", "Start a single or multi-player game." },
        { 5, mainMenuHotKeyLoadGame, norvane::GAME_LOAD_GAME, "Load Game", "Load a previously saved game." },
        { 9, mainMenuHotKeyHighScores, norvane::GAME_HIGHSCORES, "High Scores", "View the high scores screen." },
        { 13, mainMenuHotKeyCredits, norvane::GAME_CREDITS, "Credits", "View the credits screen." },
        { 17, Game::EVENT_DEFAULT_EXIT, norvane::GAME_QUIT, "Quit", "Quit Valdrath and return to the operating system." },
    };
    // Index of Quit in the table above. runPass uses it to ask before leaving, so it must move
    // with the entry if the table is reordered, as must the indices in mainMenuHelpOrder.
    constexpr size_t mainMenuQuit = 4;

    // The help of the buttons is looked for in this order, the door's after them.
    constexpr size_t mainMenuHelpOrder[] = { 4, 1, 3, 2, 0 };

    void showMainMenuHelp( const char * header, const char * text )
    {
        Dialog::Message( Translation::gettext( header ), Translation::gettext( text ), LegacyFont::NORMAL, Dialog::ZERO );
    }

    // The language comes first, so that the texts of the later dialogs are looked up once the
    // choice is set. The first-run flag stays set until all the dialogs are done.
    void runFirstGameRunSteps()
    {
        Settings & conf = Settings::Get();

        const std::vector<norvane::SupportedLanguage> languages = norvane::getSupportedLanguages();
        if ( languages.size() >= 2 ) {
            const norvane::SupportedLanguage current = norvane::getLanguageFromAbbreviation( conf.getGameLanguage() );
            const norvane::SupportedLanguage chosen = norvane::selectLanguage( languages, current );
            conf.setGameLanguage( norvane::getLanguageAbbreviation( chosen ) );
        }

        Dialog::Message( Translation::gettext( "Greetings!" ),
                         Translation::gettext( "Welcome to Norvane! Before starting the game please choose game resolution." ),
                         LegacyFont::NORMAL, Dialog::OK );

        if ( Dialog::SelectResolution() ) {
            norvane::drawMainMenuScreen();
        }

        const norvane::FontType white( norvane::FontSize::NORMAL, norvane::FontColor::WHITE );
        const norvane::FontType yellow( norvane::FontSize::NORMAL, norvane::FontColor::YELLOW );
        // One text cut into pieces so that the door and the F4 key stand out in yellow. Each piece
        // is translated by itself, and the spaces at its ends are part of the string looked up.
        norvane::MultiFontText body;
        body.add( norvane::Text( Translation::gettext( "You can always change game resolution by clicking on the " ), white ) );
        body.add( norvane::Text( Translation::gettext( "door" ), yellow ) );
        body.add( norvane::Text( Translation::gettext( " on the left side of main menu.\n\nTo switch between windowed and full screen "
                                                       "modes\npress " ),
                                 white ) );
        body.add( norvane::Text( Translation::gettext( "F4" ), yellow ) );
        body.add( norvane::Text( Translation::gettext( " key on the keyboard.\n\nEnjoy the game!" ), white ) );
        norvane::showMessage( norvane::Text( Translation::gettext( "Please Remember" ), yellow ), body, Dialog::OK );

        // Cleared before the save, so that the file written next carries the cleared flag.
        conf.resetFirstGameRun();
        // A configuration that cannot be written leaves the first-run steps for the next start; nothing to tell now.
        conf.Save( "norvane.cfg" );
    }

    void writeMainMenuListing()
    {
        struct Line
        {
            int hotKey;
            const char * ending;
        };
        // Listed apart from the buttons' table because Game Settings has a hotkey but no button of
        // its own: it opens by key or through the door.
        const Line lines[] = {
            { mainMenuHotKeyNewGame, " to choose New Game." },     { mainMenuHotKeyLoadGame, " to choose Load previously saved game." },
            { mainMenuHotKeyHighScores, " to show High Scores." }, { mainMenuHotKeyCredits, " to show Credits." },
            { mainMenuHotKeySettings, " to open Game Settings." }, { Game::EVENT_DEFAULT_EXIT, " to Quit the game." }
        };

        std::cerr << "----------" << std::endl;
        std::cerr << "Main Menu\n" << std::endl;
        for ( const Line & line : lines ) {
            std::cerr << "Press " << Game::getHotKeyNameByEventId( line.hotKey ) << line.ending << std::endl;
        }
        std::cerr << "----------" << std::endl;
    }
} // namespace

// Width and height are scaled separately, so the area follows a display of other proportions. On
// 800 x 600 both factors are 1.25 and the rectangle 63, 202, 90, 160 becomes 78, 252, 112, 200,
// with the fractions of 78.75, 252.5 and 112.5 cut off.
norvane::Rect Game::mainMenuSettingsArea( const int32_t displayWidth, const int32_t displayHeight )
{
    const float scaleX = static_cast<float>( displayWidth ) / 640.0f;
    const float scaleY = static_cast<float>( displayHeight ) / 480.0f;
    return { static_cast<int32_t>( mainMenuDoorX * scaleX ), static_cast<int32_t>( mainMenuDoorY * scaleY ),
             static_cast<int32_t>( mainMenuDoorWidth * scaleX ), static_cast<int32_t>( mainMenuDoorHeight * scaleY ) };
}

int32_t Game::mainMenuLitDoorSkip( const int32_t displayHeight )
{
    // A height of 480 gives 55 rows, and 600 gives 68, from 68.75.
    return static_cast<int32_t>( mainMenuLitDoorTop * ( static_cast<float>( displayHeight ) / 480.0f ) );
}

Game::MainMenuScreen::MainMenuScreen()
{
    norvane::Display & display = norvane::Display::instance();

    for ( size_t i = 0; i < _shingles.size(); ++i ) {
        const uint32_t base = mainMenuShingles[i].baseFrame;
        _shingles[i].baseFrame = base;
        _shingles[i].button.setICNInfo( ICN::BTNSHNGL, base, base + 2 );
    }

    norvane::drawSprite( display, ICN::SHNGANIM, 0 );
    norvane::drawSprite( display, ICN::SHNGANIM, ICN::AnimationFrame( ICN::SHNGANIM, 0, 0 ) );
    for ( const Shingle & shingle : _shingles ) {
        shingle.button.draw( display );
    }
    display.render();

    // Measured once for this object. A change of resolution therefore needs a new screen, which
    // runPass brings about by returning GAME_MAIN_MENU after the settings window.
    _settingsArea = mainMenuSettingsArea( display.width(), display.height() );
    _litDoorSkip = mainMenuLitDoorSkip( display.height() );
    // The sprite is copied into _litDoor first, so the palette change leaves the one in the sprite
    // store as it was.
    _litDoor = norvane::AGG::GetICN( ICN::SHNGANIM, mainMenuLitDoorFrame );
    norvane::ApplyPalette( _litDoor, mainMenuLitDoorTable );
}

// Draws each button pressed or released, then lights or unlights it when the pointer enters or
// leaves: for base frame 5, entering draws 6 and leaving draws 5. The caller presents the display
// when the result is true.
bool Game::MainMenuScreen::updateHover()
{
    norvane::Display & display = norvane::Display::instance();
    LocalEvent & le = LocalEvent::Get();

    bool changed = false;
    for ( Shingle & shingle : _shingles ) {
        shingle.wasOver = shingle.isOver;
        const norvane::Rect area = shingle.button.area();
        bool released = false;
        if ( le.MousePressLeft( area ) ) {
            shingle.button.drawOnPress( display );
        }
        else {
            released = shingle.button.drawOnRelease( display );
        }
        shingle.isOver = le.MouseCursor( area );
        // A release draws the plain frame over the lit one, and the pointer that stays would not light it again: a
        // declined quit question would put back a dark Quit under it.
        if ( shingle.isOver != shingle.wasOver || ( released && shingle.isOver ) ) {
            norvane::drawSprite( display, ICN::BTNSHNGL, shingle.isOver ? shingle.baseFrame + 1 : shingle.baseFrame );
            changed = true;
        }
    }
    return changed;
}

void Game::MainMenuScreen::showHelp() const
{
    LocalEvent & le = LocalEvent::Get();
    // The first area under the right button wins and ends the search, so one pass shows at most
    // one help window.
    for ( const size_t index : mainMenuHelpOrder ) {
        if ( le.MousePressRight( _shingles[index].button.area() ) ) {
            showMainMenuHelp( mainMenuShingles[index].helpHeader, mainMenuShingles[index].helpText );
            return;
        }
    }
    if ( le.MousePressRight( _settingsArea ) ) {
        showMainMenuHelp( "Game Settings", "Change language, resolution and settings of the game." );
    }
}

// Draws the animation's frame first and the lit rows on top, since the frame would otherwise cover
// them. The tick advances once per call, so the speed comes from the delay that runPass checks and
// not from how often it polls.
void Game::MainMenuScreen::animateDoor()
{
    norvane::Display & display = norvane::Display::instance();

    norvane::drawSprite( display, ICN::SHNGANIM, ICN::AnimationFrame( ICN::SHNGANIM, 0, _doorTick ) );
    ++_doorTick;

    // The height test keeps the copied part at one row or more: with 55 rows skipped, a sprite 160
    // rows high shows its lower 105 lit.
    if ( LocalEvent::Get().MouseCursor( _settingsArea ) && _litDoorSkip < _litDoor.height() ) {
        norvane::Blit( _litDoor, 0, _litDoorSkip, display, _litDoor.x(), _litDoor.y() + _litDoorSkip, _litDoor.width(),
                       _litDoor.height() - _litDoorSkip );
    }
    display.render();
}

norvane::GameMode Game::MainMenuScreen::runPass( const bool sleepWhenIdle )
{
    LocalEvent & le = LocalEvent::Get();

    // The poll may sleep only while the door's frame delay is still running, so that a frame
    // already due is not held up.
    const bool sleep = sleepWhenIdle && Game::isDelayNeeded( { Game::DELAY_MAIN_MENU_FRAME } );
    // Ctrl-C or a termination request ends the program inside the poll, without the question: it is the terminal or
    // the system asking, not a person at the window.
    if ( !le.HandleEvents( sleep, true ) ) {
        return Interface::AskQuit() == norvane::GAME_QUIT ? norvane::GAME_QUIT : norvane::GAME_NONE;
    }

    if ( updateHover() ) {
        norvane::Display::instance().render();
    }

    bool settingsAllowed = true;
    // A hotkey and a click count alike. When several choices are made in one pass, the earliest
    // entry of the table wins and the rest are not looked at.
    for ( size_t i = 0; i < _shingles.size(); ++i ) {
        if ( !Game::HotKeyPressEvent( mainMenuShingles[i].hotKey ) && !le.MouseClickLeft( _shingles[i].button.area() ) ) {
            continue;
        }
        if ( i != mainMenuQuit ) {
            return mainMenuShingles[i].result;
        }
        if ( Interface::AskQuit() == norvane::GAME_QUIT ) {
            return norvane::GAME_QUIT;
        }
        // A declined quit ends this pass's choices: a settings request that came with it is dropped.
        settingsAllowed = false;
        break;
    }

    if ( settingsAllowed && ( Game::HotKeyPressEvent( mainMenuHotKeySettings ) || le.MouseClickLeft( _settingsArea ) ) ) {
        norvane::openGameSettings();
        // The resolution may have changed under the adventure screen's layout.
        Interface::Basic::Get().Reset();
        // Ends this screen, so that the game-mode loop opens the menu again and lays it out for
        // the display as it now is.
        return norvane::GAME_MAIN_MENU;
    }

    showHelp();

    if ( Game::validateAnimationDelay( Game::DELAY_MAIN_MENU_FRAME ) ) {
        animateDoor();
    }
    return norvane::GAME_NONE;
}

norvane::GameMode Game::MainMenu( const bool isFirstGameRun )
{
    Mixer::Stop( -1 );
    AGG::PlayMusic( MUS::MAIN_MENU, true, true );

    // Drops the type flags of whatever was played before. A battle-only flag left standing would
    // make NewMulti keep it and NewHotSeat start a battle instead of asking for the number of
    // players.
    Settings::Get().SetGameType( 0 );

    const CursorRestorer cursorRestorer( true, 0x1000 );

    norvane::drawMainMenuScreen();

    if ( isFirstGameRun ) {
        runFirstGameRunSteps();
    }

    if ( Logging::isTextSupportModeEnabled() ) {
        writeMainMenuListing();
    }

    // Built only now, because the constructor reads the display's size, which the first-run
    // resolution choice may have changed, and draws over the background put there above.
    MainMenuScreen screen;
    while ( true ) {
        const norvane::GameMode result = screen.runPass();
        if ( result != norvane::GAME_NONE ) {
            return result;
        }
    }
}
