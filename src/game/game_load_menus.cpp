/*
 * Runs the menus that lead to a saved game and hands the chosen file to the loader. Each menu
 * builds a column of choices, where a choice ties a button and hotkey to the game mode the main
 * loop runs next. Choices for a kind of saved game also carry a check that such files exist. The
 * handlers behind those modes set the game type in the settings and then share one path: pick a
 * file, load it, return the loader's mode. The type must be set before the load, because a file is
 * matched against it. Backing out or a refused file leads to the load-game menu.
 */
#include "game_load_menus.h"

#include <string>
#include <vector>

#include "agg_async.h"
#include "audio.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_message.h"
#include "dialog_selectfile.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "game_mainmenu_ui.h"
#include "game_menu_column.h"
#include "game_newgame_menus.h"
#include "icn.h"
#include "mus.h"
#include "screen.h"
#include "settings.h"
#include "system.h"
#include "translations.h"
#include "ui_text.h"

namespace {
    using norvane::Menu::MenuChoice;

    // Hotkey events of the load menus' buttons.
    constexpr int loadHotkeyStandard = 5;
    constexpr int loadHotkeyCampaign = 6;
    constexpr int loadHotkeyMulti = 7;
    constexpr int loadHotkeyHotSeat = 10;

    constexpr int loadMenuCursorTheme = 0x1000;

    const char * const loadCancelHelpHeader = "Cancel";
    const char * const loadCancelHelpText = "Cancel back to the main menu.";

    // Whether the save folder holds a game of that type; when not, the player is told so and the menu stays.
    std::function<bool()> savedGamesOfType( const int gameType )
    {
        // The type is captured by value, since the check runs long after this call has returned.
        // The folder is looked up at each call, so files added or removed while the menu is open
        // count.
        return [gameType]() {
            if ( !ListFiles::IsEmpty( Game::GetSaveDir(), Game::GetSaveFileExtension( gameType ), false ) ) {
                return true;
            }
            Dialog::Message( Translation::gettext( "Load Game" ), Translation::gettext( "No save files to load." ), LegacyFont::NORMAL,
                             Dialog::BUTTONS_OK );
            return false;
        };
    }

    void playMainMenuMusic()
    {
        Mixer::Stop( -1 );
        AGG::PlayMusic( MUS::MAIN_MENU, true, true );
    }

    // Shared end of the loading handlers; it relies on the game type already being in the
    // settings.
    norvane::GameMode loadChosenGame()
    {
        playMainMenuMusic();
        // Lives until the function returns, so the cursor theme also covers the message boxes that
        // loading may show.
        const CursorRestorer cursorRestorer( true, loadMenuCursorTheme );
        // Puts the main menu picture in place of the load menu's before the file dialog opens over
        // it.
        norvane::drawMainMenuScreen();
        norvane::Display::instance().render();

        const std::string path = Dialog::SelectFileLoad();
        if ( path.empty() ) {
            return norvane::GAME_LOAD_GAME;
        }
        const int result = Game::Load( path );
        // A refused file gives 0, which becomes the load-game menu; the loader has already told
        // the player why. Other results pass through, so 20 starts the game.
        return result == norvane::GAME_NONE ? norvane::GAME_LOAD_GAME : result;
    }

    norvane::GameMode loadGameOfType( const int gameType )
    {
        // The type stays set even when the player then backs out of the file list.
        Settings::Get().SetGameType( gameType );
        return loadChosenGame();
    }
} // namespace

norvane::GameMode Game::LoadGame()
{
    {
        // The inner block ends the listing before the music and the drawing start.
        const norvane::Menu::MenuListing listing;
        listing.title( "Load Game\n" );
        listing.key( loadHotkeyStandard, " to choose Standard Game." );
        listing.key( loadHotkeyCampaign, " to choose Campaign Game." );
        listing.key( loadHotkeyMulti, " to show Multi-Player Game." );
        listing.key( EVENT_DEFAULT_EXIT, " to go back to Main Menu." );
    }

    playMainMenuMusic();
    const CursorRestorer cursorRestorer( true, loadMenuCursorTheme );
    norvane::drawNewGameMenuBackground();

    std::vector<MenuChoice> choices;
    choices.push_back( { norvane::Menu::makeMenuColumnButton( 0, ICN::BTNNEWGM, 0, 1 ), loadHotkeyStandard, false, norvane::GAME_LOAD_STANDARD,
                         "Standard Game", "A single player game playing out a single map.", savedGamesOfType( Settings::TYPE_STANDARD ) } );
    choices.push_back( { norvane::Menu::makeMenuColumnButton( 1, ICN::BTNNEWGM, 2, 3 ), loadHotkeyCampaign, false, norvane::GAME_LOAD_CAMPAIGN,
                         "Campaign Game", "A single player game playing through a series of maps.", savedGamesOfType( Settings::TYPE_CAMPAIGN ) } );
    // The multi-player menu looks for its own games.
    choices.push_back( { norvane::Menu::makeMenuColumnButton( 2, ICN::BTNNEWGM, 4, 5 ), loadHotkeyMulti, false, norvane::GAME_LOAD_MULTI,
                         "Multi-Player Game", "A multi-player game, with several human players completing against each other on a single map." } );
    // Column place 5 sets Cancel apart: places 3 and 4 stay empty.
    choices.push_back( { norvane::Menu::makeMenuColumnButton( 5, ICN::BTNNEWGM, 6, 7 ), EVENT_DEFAULT_EXIT, false, norvane::GAME_MAIN_MENU,
                         loadCancelHelpHeader, loadCancelHelpText } );

    norvane::Menu::drawMenuColumn( choices );
    norvane::Display::instance().render();

    // These numbers are positions in `choices`, not column places: Cancel is 3 here, though its
    // button sits at place 5.
    return norvane::Menu::runMenuColumn( choices, { 0, 1, 2, 3 }, norvane::GAME_MAIN_MENU );
}

// Starts no music of its own, unlike the load-game menu.
norvane::GameMode Game::LoadMulti()
{
    const CursorRestorer cursorRestorer( true, loadMenuCursorTheme );
    norvane::drawNewGameMenuBackground();

    std::vector<MenuChoice> choices;
    choices.push_back( { norvane::Menu::makeMenuColumnButton( 0, ICN::BTNMP, 0, 1 ), loadHotkeyHotSeat, false, norvane::GAME_LOAD_HOT_SEAT,
                         "Hot Seat",
                         "Play a Hot Seat game, where 2 to 4 players play around the same computer, switching into the 'Hot Seat' when it "
                         "is their turn.",
                         savedGamesOfType( Settings::TYPE_HOTSEAT ) } );
    // Its help sends the player back to the main menu, though the button leads to the load-game menu.
    choices.push_back( { norvane::Menu::makeMenuColumnButton( 5, ICN::BTNMP, 8, 9 ), EVENT_DEFAULT_EXIT, false, norvane::GAME_LOAD_GAME,
                         loadCancelHelpHeader, loadCancelHelpText } );

    // Network games are not offered: the button exists, disabled, and is never shown.
    const std::unique_ptr<norvane::ButtonBase> network = norvane::Menu::makeMenuColumnButton( 1, ICN::BTNMP, 2, 3 );
    network->disable();

    norvane::Menu::drawMenuColumn( choices );
    norvane::Display::instance().render();

    return norvane::Menu::runMenuColumn( choices, { 0, 1 }, norvane::GAME_LOAD_GAME );
}

norvane::GameMode Game::LoadStandard()
{
    return loadGameOfType( Settings::TYPE_STANDARD );
}

// A campaign game saved at the moment of winning gives 25 here, which sends the main loop to the
// scenario's completion instead of the map.
norvane::GameMode Game::LoadCampaign()
{
    return loadGameOfType( Settings::TYPE_CAMPAIGN );
}

// Backing out of the file list skips the multi-player menu and goes straight to the load-game
// menu.
norvane::GameMode Game::LoadHotseat()
{
    return loadGameOfType( Settings::TYPE_HOTSEAT );
}

norvane::GameMode Game::DisplayLoadGameDialog()
{
    return loadChosenGame();
}
