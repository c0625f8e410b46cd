#include "game_newgame_menus.h"

#include <cstddef>
#include <iostream>
#include <memory>
#include <vector>

#include "agg_async.h"
#include "agg_image.h"
#include "audio.h"
#include "cursor.h"
#include "dialog_game_settings.h"
#include "dialog_message.h"
#include "game.h"
#include "game_campaign.h"
#include "game_hotkeys.h"
#include "game_mainmenu_ui.h"
#include "game_menu_column.h"
#include "game_newgame.h"
#include "icn.h"
#include "image.h"
#include "keys.h"
#include "localevent.h"
#include "logging.h"
#include "mus.h"
#include "screen.h"
#include "settings.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_text.h"

namespace {
    // Hotkey events of the menu buttons; the toolkit's header names only the events its dialogs use.
    constexpr int newGameHotkeyStandard = 5;
    constexpr int newGameHotkeyCampaign = 6;
    constexpr int newGameHotkeyMulti = 7;
    constexpr int newGameHotkeySettings = 8;
    constexpr int newGameHotkeyHotSeat = 10;
    constexpr int newGameHotkeyBattleOnly = 13;

    // Sheets the sprite store builds from other buttons: Battle Only, and the darkened Campaign Game.
    constexpr int newGameBattleOnlySheet = 880;
    constexpr int newGameCampaignDisabledSheet = 906;

    constexpr int32_t newGameFirstSlotY = 46;
    constexpr int32_t newGameSlotStep = 66;
    // The screen height the panel's place is measured on.
    constexpr int32_t newGamePanelBaseHeight = 480;

    // The pointer theme of every menu.
    constexpr int newGameMenuCursorTheme = 0x1000;

    const char * const newGameCancelHelpHeader = "Cancel";
    const char * const newGameCancelHelpText = "Cancel back to the main menu.";
} // namespace

using norvane::Menu::drawMenuColumn;
using norvane::Menu::makeMenuColumnButton;
using norvane::Menu::MenuChoice;
using norvane::Menu::MenuListing;
using norvane::Menu::runMenuColumn;

norvane::NewGameMenuLayout norvane::newGameMenuLayout()
{
    const int32_t backgroundWidth = AGG::GetICN( ICN::HEROES, 0 ).width();
    const Sprite & panel = AGG::GetICN( ICN::REDBACK, 0 );
    const int32_t buttonWidth = AGG::GetICN( ICN::BTNNEWGM, 0 ).width();

    NewGameMenuLayout layout;
    layout.panel.x = backgroundWidth - panel.width() - ( newGamePanelBaseHeight - panel.height() );
    layout.panel.y = newGamePanelBaseHeight - panel.height();
    layout.columnX = layout.panel.x + 16 + ( panel.width() - 16 ) / 2 - buttonWidth / 2 - 3;
    return layout;
}

int32_t norvane::newGameMenuSlotY( const int32_t slot )
{
    return newGameFirstSlotY + newGameSlotStep * slot;
}

void norvane::drawNewGameMenuBackground()
{
    drawMainMenuScreen();
    const NewGameMenuLayout layout = newGameMenuLayout();
    Blit( AGG::GetICN( ICN::REDBACK, 0 ), Display::instance(), layout.panel.x, layout.panel.y );
}

norvane::GameMode norvane::runNewGameMenu( const bool isCampaignAvailable )
{
    {
        const MenuListing listing;
        listing.title( "New Game\n" );
        listing.key( newGameHotkeyStandard, " to choose Standard Game." );
        listing.key( newGameHotkeyCampaign, " to choose Campaign Game." );
        listing.key( newGameHotkeyMulti, " to choose Multiplayer Game." );
        listing.key( newGameHotkeySettings, " to open Game Settings." );
        listing.key( Game::EVENT_DEFAULT_EXIT, " to come back to Main Menu." );
    }

    Mixer::Stop( -1 );
    ::AGG::PlayMusic( MUS::MAIN_MENU, true, true );

    // A new game is not the one last saved or loaded.
    Game::SetLastSavename( "" );

    const CursorRestorer cursorRestorer( true, newGameMenuCursorTheme );

    // A game read from a saved file is left here: its rule sets give way to the player's own. The file is not read
    // back: what the player changed in the game left behind (game options, panel places) is theirs and stays.
    Settings & conf = Settings::Get();
    conf.SetGameType( conf.GameType() & ~Settings::TYPE_LOADFILE );

    drawNewGameMenuBackground();

    // Entries in the order of their help; GAME_NONE marks the settings window.
    enum : size_t
    {
        STANDARD,
        CAMPAIGN,
        MULTI,
        BATTLE_ONLY,
        SETTINGS,
        CANCEL
    };
    std::vector<MenuChoice> choices;
    choices.push_back( { makeMenuColumnButton( 0, ICN::BTNNEWGM, 0, 1 ), newGameHotkeyStandard, false, GAME_NEW_STANDARD, "Standard Game",
                         "A single player game playing out a single map." } );
    {
        const NewGameMenuLayout layout = newGameMenuLayout();
        auto campaign = std::make_unique<ButtonSprite>( layout.columnX, newGameMenuSlotY( 1 ), AGG::GetICN( ICN::BTNNEWGM, 2 ),
                                                        AGG::GetICN( ICN::BTNNEWGM, 3 ), AGG::GetICN( newGameCampaignDisabledSheet, 0 ) );
        if ( !isCampaignAvailable ) {
            campaign->disable();
        }
        choices.push_back( { std::move( campaign ), newGameHotkeyCampaign, false, GAME_NEW_CAMPAIGN_SELECTION, "Campaign Game",
                             "A single player game playing through a series of maps." } );
    }
    choices.push_back( { makeMenuColumnButton( 2, ICN::BTNNEWGM, 4, 5 ), newGameHotkeyMulti, false, GAME_NEW_MULTI, "Multi-Player Game",
                         "A multi-player game, with several human players completing against each other on a single map." } );
    choices.push_back( { makeMenuColumnButton( 3, newGameBattleOnlySheet, 0, 1 ), newGameHotkeyBattleOnly, false, GAME_NEW_BATTLE_ONLY,
                         "Battle Only", "Setup and play a battle without loading any map." } );
    choices.push_back( { makeMenuColumnButton( 4, ICN::BTNDCCFG, 4, 5 ), newGameHotkeySettings, false, GAME_NONE, "Game Settings",
                         "Change language, resolution and settings of the game." } );
    choices.push_back( { makeMenuColumnButton( 5, ICN::BTNNEWGM, 6, 7 ), Game::EVENT_DEFAULT_EXIT, false, GAME_MAIN_MENU,
                         newGameCancelHelpHeader, newGameCancelHelpText } );

    drawMenuColumn( choices );
    Display::instance().render();

    const int result = runMenuColumn( choices, { STANDARD, CAMPAIGN, MULTI, SETTINGS, CANCEL, BATTLE_ONLY }, GAME_MAIN_MENU );
    if ( result == GAME_NONE ) {
        openGameSettings();
        // The settings may have changed the language or the resolution: the main menu draws itself anew.
        return GAME_MAIN_MENU;
    }
    return static_cast<GameMode>( result );
}

norvane::GameMode Game::NewGame()
{
    return norvane::runNewGameMenu( isCairnholtCampaignPresent() );
}

norvane::GameMode Game::NewMulti()
{
    Settings & conf = Settings::Get();
    // The battle-only game passes through this menu on its way to the hot-seat choice and keeps its type.
    if ( ( conf.GameType() & Settings::TYPE_BATTLEONLY ) == 0 ) {
        conf.SetGameType( Settings::TYPE_STANDARD );
    }

    const CursorRestorer cursorRestorer( true, newGameMenuCursorTheme );
    norvane::drawNewGameMenuBackground();

    std::vector<MenuChoice> choices;
    choices.push_back( { makeMenuColumnButton( 0, ICN::BTNMP, 0, 1 ), newGameHotkeyHotSeat, false, norvane::GAME_NEW_HOT_SEAT, "Hot Seat",
                         "Play a Hot Seat game, where 2 to 4 players play around the same computer, switching into the 'Hot Seat' when "
                         "it is their turn." } );
    choices.push_back( { makeMenuColumnButton( 5, ICN::BTNMP, 8, 9 ), Game::EVENT_DEFAULT_EXIT, false, norvane::GAME_MAIN_MENU,
                         newGameCancelHelpHeader, newGameCancelHelpText } );

    // Network play is not offered: its button exists, disabled, and is never shown.
    norvane::Button network( norvane::newGameMenuLayout().columnX, norvane::newGameMenuSlotY( 1 ), ICN::BTNMP, 2, 3 );
    network.disable();

    drawMenuColumn( choices );
    norvane::Display::instance().render();

    return static_cast<norvane::GameMode>( runMenuColumn( choices, { 0, 1 }, norvane::GAME_MAIN_MENU ) );
}

int Game::SelectCountPlayers()
{
    const CursorRestorer cursorRestorer( true, newGameMenuCursorTheme );
    norvane::drawNewGameMenuBackground();

    struct CountButton
    {
        const char * header;
        const char * text;
    };
    const CountButton counts[] = {
        { "2 Players", "Play with 2 human players, and optionally, up to 4 additional computer players." },
        { "3 Players", "Play with 3 human players, and optionally, up to 3 additional computer players." },
        { "4 Players", "Play with 4 human players, and optionally, up to 2 additional computer players." },
        { "5 Players", "Play with 5 human players, and optionally, up to 1 additional computer player." },
        { "6 Players", "Play with 6 human players." },
    };

    std::vector<MenuChoice> choices;
    for ( int32_t i = 0; i < 5; ++i ) {
        // The digit keys themselves choose: they are not commands that could be bound to other keys.
        choices.push_back( { makeMenuColumnButton( i, ICN::BTNHOTST, static_cast<uint32_t>( 2 * i ), static_cast<uint32_t>( 2 * i + 1 ) ),
                             KEY_2 + i, true, 2 + i, counts[i].header, counts[i].text } );
    }
    choices.push_back(
        { makeMenuColumnButton( 5, ICN::BTNNEWGM, 6, 7 ), EVENT_DEFAULT_EXIT, false, 0, newGameCancelHelpHeader, newGameCancelHelpText } );

    drawMenuColumn( choices );
    norvane::Display::instance().render();

    return runMenuColumn( choices, { 0, 1, 2, 3, 4, 5 }, 0 );
}
