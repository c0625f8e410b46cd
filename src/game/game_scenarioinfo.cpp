/*
 * Runs the screen on which a new game is set up, then loads the chosen map. Game::ScenarioInfo
 * gathers the maps, lets a ScenarioScreen run its event loop and acts on the mode that comes back.
 * The choices are kept outside the screen, in the settings and the saved difficulty, and the
 * player rows, rating and difficulty marker are refreshed from there. Since the marker and rating
 * keep the picture beneath them, drawing follows a fixed order: hide them, draw the panel, put
 * them back. ScenarioInfoDrawing draws the same screen without the loop.
 */
#include "game_scenarioinfo.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "agg_async.h"
#include "agg_image.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_message.h"
#include "dialog_selectscenario.h"
#include "difficulty.h"
#include "game.h"
#include "game_hotkeys.h"
#include "game_mainmenu_ui.h"
#include "icn.h"
#include "image.h"
#include "interface_basic.h"
#include "localevent.h"
#include "logging.h"
#include "maps_fileinfo.h"
#include "mus.h"
#include "players.h"
#include "players_info.h"
#include "screen.h"
#include "screen_effects.h"
#include "settings.h"
#include "system.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_movable_sprite.h"
#include "ui_text.h"
#include "world.h"

namespace {
    // The hotkey that opens the scenario chooser.
    constexpr int eventButtonSelect = 9;
    constexpr int32_t fadeMs = 500;

    // These are indices into ICN::NGEXTRA; each button takes a released picture and a pressed one.
    constexpr uint32_t cursorSprite = 62;
    constexpr uint32_t selectReleased = 64;
    constexpr uint32_t selectPressed = 65;
    constexpr uint32_t okReleased = 66;
    constexpr uint32_t okPressed = 67;
    constexpr uint32_t cancelReleased = 68;
    constexpr uint32_t cancelPressed = 69;

    // Offsets from the panel's left edge, indexed by difficulty. The steps are 77, 76, 77 and 77,
    // so a table is used rather than a formula.
    constexpr std::array<int32_t, 5> difficultyX{ 21, 98, 174, 251, 328 };

    // The game type is a set of flags, so the hot-seat bit is tested alone instead of comparing
    // the whole value.
    bool isHotSeat()
    {
        return ( Settings::Get().GameType() & Settings::TYPE_HOTSEAT ) != 0;
    }

    // Makes as many human-capable colours human-only, in colour order, as the hot-seat count asks for; the colours
    // after the last of them keep their control.
    void applyPreferredHumans( const int preferred )
    {
        // A count of 0 or 1 asks for no further humans, so every colour keeps the control it has.
        if ( preferred <= 1 ) {
            return;
        }
        int humans = 0;
        for ( const auto & player : Settings::Get().GetPlayers().getVector() ) {
            if ( humans >= preferred ) {
                break;
            }
            if ( !player->isControlHuman() ) {
                continue;
            }
            ++humans;
            // Both tests hold for a colour that either side may play. With a count of 2 and the
            // colours open, computer, open, open, the first and third become human; the loop then
            // stops and the fourth stays open.
            if ( player->isControlAI() ) {
                player->SetControl( CONTROL_HUMAN );
            }
        }
    }

    // The list must not be empty, since its first map is the fallback. The result refers into the
    // list and is valid only as long as the list is.
    const Maps::FileInfo & initialMap( const std::vector<Maps::FileInfo> & maps )
    {
        const Maps::FileInfo & current = Settings::Get().CurrentFileInfo();
        if ( !current.file.empty() ) {
            const std::string base = System::GetBasename( current.file );
            for ( const Maps::FileInfo & info : maps ) {
                // The full path has to match as well, so a map of the same name in another folder
                // is not taken for the current one.
                if ( info.name == current.name && System::GetBasename( info.file ) == base && info.file == current.file ) {
                    return info;
                }
            }
        }
        return maps.front();
    }

    // Takes the untranslated texts and translates them here, so callers pass the plain literals.
    // The box has no buttons to click.
    void showHelpWhileHeld( const char * header, const char * body )
    {
        Dialog::Message( Translation::gettext( header ), Translation::gettext( body ), LegacyFont::NORMAL, Dialog::BUTTONS_NONE );
    }

    // The screen's widgets over the panel, centred on the display.
    class ScenarioScreen
    {
    public:
        // Only works out positions and draws nothing. All the numbers are offsets from the panel's
        // top left corner, so the widgets move with the panel when the display size changes.
        explicit ScenarioScreen( const std::vector<Maps::FileInfo> & maps )
            : _maps( maps )
            , _panel( panelRect() )
            , _difficultyAnchor{ _panel.x + 24, _panel.y + 93 }
            , _opponentAnchor{ _panel.x + 24, _panel.y + 202 }
            , _classAnchor{ _panel.x + 24, _panel.y + 282 }
            , _cursor( norvane::AGG::GetICN( ICN::NGEXTRA, cursorSprite ) )
            , _rating( "", LegacyFont::NORMAL, _panel.x + 166, _panel.y + 383 )
            , _buttonSelect( _panel.x + 309, _panel.y + 45, ICN::NGEXTRA, selectReleased, selectPressed )
            , _buttonOk( _panel.x + 31, _panel.y + 380, ICN::NGEXTRA, okReleased, okPressed )
            , _buttonCancel( _panel.x + 287, _panel.y + 380, ICN::NGEXTRA, cancelReleased, cancelPressed )
        {
            const norvane::Sprite & mark = norvane::AGG::GetICN( ICN::NGEXTRA, cursorSprite );
            for ( size_t i = 0; i < difficultyX.size(); ++i ) {
                // The click area of a level has the size of the marker, and the marker is later
                // put on the same corner, so it covers exactly the area that was clicked.
                _levels[i] = { _panel.x + difficultyX[i], _panel.y + 91, mark.width(), mark.height() };
            }
        }

        norvane::GameMode run();

        // The rows rebuilt from the settings' players, and everything drawn over the main menu's background; presents
        // nothing.
        void drawWhole()
        {
            // Uses the settings as they stand: unlike run(), this chooses no map and loads no
            // players.
            _rows.UpdateInfo( Settings::Get().GetPlayers(), _opponentAnchor, _classAnchor );
            norvane::drawMainMenuScreen();
            drawAll();
        }

    private:
        static norvane::Rect panelRect()
        {
            const norvane::Display & display = norvane::Display::instance();
            const norvane::Sprite & panel = norvane::AGG::GetICN( ICN::NGHSBKG, 0 );
            // Half of the free space goes to each side: a 450-wide panel on an 800-wide display
            // would start at x 175.
            return { ( display.width() - panel.width() ) / 2, ( display.height() - panel.height() ) / 2, panel.width(), panel.height() };
        }

        void chooseInitialMap( int preferred );
        void chooseMap( const Maps::FileInfo & info, int preferred );

        void drawPanel( bool withShadow ) const;
        void drawDifficultyNames() const;
        void updateRating();
        void placeCursor();
        // Everything over the panel again after a change of the players or the map, presented.
        void redrawAll();
        void drawAll();
        void showHelp();

        // Held by reference, so the list has to outlive the screen.
        const std::vector<Maps::FileInfo> & _maps;
        // Must stay declared before the anchors and widgets: members are initialised in the order
        // of declaration, and those take their positions from it.
        const norvane::Rect _panel;
        const norvane::Point _difficultyAnchor;
        const norvane::Point _opponentAnchor;
        const norvane::Point _classAnchor;
        std::array<norvane::Rect, 5> _levels;
        norvane::MovableSprite _cursor;
        TextSprite _rating;
        norvane::Button _buttonSelect;
        norvane::Button _buttonOk;
        norvane::Button _buttonCancel;
        Interface::PlayersInfo _rows{ true, true, true };
    };

    // Called once by run() before the first drawing, so that the panel and the rows find a current
    // map. There are no choices from this screen to save yet.
    void ScenarioScreen::chooseInitialMap( const int preferred )
    {
        Settings & conf = Settings::Get();
        // A copy: the current map is replaced from it.
        const Maps::FileInfo info = initialMap( _maps );
        conf.SetCurrentFileInfo( info );
        applyPreferredHumans( preferred );
        Game::LoadPlayers( info.file, conf.GetPlayers() );
    }

    void ScenarioScreen::chooseMap( const Maps::FileInfo & info, const int preferred )
    {
        Settings & conf = Settings::Get();
        // Has to come before the current map changes: afterwards the file name would be the new
        // map's, and the old map's player choices would be stored under it or lost.
        Game::SavePlayers( conf.CurrentFileInfo().file, conf.GetPlayers() );
        conf.SetCurrentFileInfo( info );
        Game::LoadPlayers( info.file, conf.GetPlayers() );
        applyPreferredHumans( preferred );
        _rows.UpdateInfo( conf.GetPlayers(), _opponentAnchor, _classAnchor );
        // The selection belonged to a row of the previous map, whose players may differ from those
        // just loaded.
        _rows.resetSelection();
        redrawAll();
    }

    void ScenarioScreen::drawPanel( const bool withShadow ) const
    {
        norvane::Display & display = norvane::Display::instance();
        if ( withShadow ) {
            // The shadow reaches 16 pixels beyond the panel to the left and below, outside the
            // area a redraw of the panel covers, so run() draws it once and redraws leave it
            // alone.
            norvane::Blit( norvane::AGG::GetICN( ICN::NGHSBKG, 1 ), display, _panel.x - 16, _panel.y + 16 );
        }
        norvane::Blit( norvane::AGG::GetICN( ICN::NGHSBKG, 0 ), display, _panel.x, _panel.y );
        // The Select button is drawn here as part of the panel because drawAll() draws only the
        // other two. Keep the offsets in step with the button's own in the constructor.
        norvane::Blit( norvane::AGG::GetICN( ICN::NGEXTRA, selectReleased ), display, _panel.x + 309, _panel.y + 45 );

        const std::string texts[] = { Translation::gettext( "Scenario:" ), Settings::Get().CurrentFileInfo().name,
                                      Translation::gettext( "Game Difficulty:" ), Translation::gettext( "Opponents:" ),
                                      Translation::gettext( "Class:" ) };
        // One y offset for each entry of texts, in the same order; adding a line means extending
        // both.
        const int32_t rows[] = { 25, 48, 77, 183, 264 };
        for ( size_t i = 0; i < std::size( texts ); ++i ) {
            const Text text( texts[i], LegacyFont::NORMAL );
            text.Blit( _panel.x + ( _panel.width - text.w() ) / 2, _panel.y + rows[i], display );
        }
    }

    void ScenarioScreen::drawDifficultyNames() const
    {
        norvane::Display & display = norvane::Display::instance();
        for ( int level = 0; level < static_cast<int>( difficultyX.size() ); ++level ) {
            const Text text( Difficulty::String( level ), LegacyFont::SMALL );
            // Centres each name under its level: with the anchor's 24 the centres lie 55, 132,
            // 209, 286 and 363 from the panel's left edge.
            text.Blit( _difficultyAnchor.x + 31 + 77 * level - text.w() / 2, _difficultyAnchor.y + 70, display );
        }
    }

    // The rating follows from the chosen settings, so this is called again after a change of
    // difficulty, players or map.
    void ScenarioScreen::updateRating()
    {
        std::string text = Translation::gettext( "Rating %{rating}%" );
        StringReplace( text, "%{rating}", Game::GetRating() );
        // The old text is taken off before the new one is set, because a change from three digits
        // to two alters the width and the picture kept underneath fits only the old text.
        _rating.Hide();
        _rating.SetText( text );
        _rating.Show();
    }

    void ScenarioScreen::placeCursor()
    {
        const int difficulty = Game::getDifficulty();
        // A stored difficulty outside the five levels puts the marker on the first one; the stored
        // value itself is not corrected here.
        const size_t level = difficulty >= 0 && difficulty < static_cast<int>( _levels.size() ) ? static_cast<size_t>( difficulty ) : 0;
        _cursor.setPosition( _levels[level].x, _levels[level].y );
    }

    // Presenting is kept apart from drawAll() so that drawWhole() can use the same drawing without
    // showing it.
    void ScenarioScreen::redrawAll()
    {
        drawAll();
        norvane::Display::instance().render();
    }

    void ScenarioScreen::drawAll()
    {
        norvane::Display & display = norvane::Display::instance();
        // Both keep the picture under them: take them off before the panel is drawn again.
        _cursor.hide();
        _rating.Hide();
        drawPanel( false );
        drawDifficultyNames();
        _rows.RedrawInfo( false );
        // The rating and the marker come after the panel, so that the picture each keeps is the
        // fresh one.
        updateRating();
        placeCursor();
        // The panel's picture has just covered these two buttons, so they are drawn again.
        _buttonOk.draw( display );
        _buttonCancel.draw( display );
    }

    // The areas are tried in turn and the first one hit ends the search, so at most one help box
    // opens per call.
    void ScenarioScreen::showHelp()
    {
        LocalEvent & le = LocalEvent::Get();
        if ( le.MousePressRight( _buttonSelect.area() ) ) {
            showHelpWhileHeld( "Scenario", "Click here to select which scenario to play." );
            return;
        }
        for ( const norvane::Rect & level : _levels ) {
            if ( le.MousePressRight( level ) ) {
                showHelpWhileHeld( "Game Difficulty",
                                   "The level chosen here is the difficulty the game starts with. The harder the level, the fewer "
                                   "resources you begin with; at the highest levels the computer players also receive extra "
                                   "resources." );
                return;
            }
        }
        // Built on each call because the width changes with the text; the offsets repeat those
        // given to the rating in the constructor.
        const norvane::Rect ratingArea{ _panel.x + 166, _panel.y + 383, _rating.w(), _rating.h() };
        if ( le.MousePressRight( ratingArea ) ) {
            showHelpWhileHeld( "Difficulty Rating", "The rating sums up how hard the chosen settings make this game. Your final "
                                                    "score is multiplied by it." );
            return;
        }
        if ( le.MousePressRight( _buttonOk.area() ) ) {
            showHelpWhileHeld( "OK", "Click to accept these settings and start a new game." );
            return;
        }
        if ( le.MousePressRight( _buttonCancel.area() ) ) {
            showHelpWhileHeld( "Cancel", "Click to return to the main menu." );
            return;
        }
        // Whatever is not a widget of this screen is left to the player rows, which read the mouse
        // state themselves. Their answer is not used, so no redraw follows.
        _rows.QueueEventProcessing();
    }

    // Returns quit, main menu or start game. Start game means only that the player accepted: the
    // map is loaded by the caller.
    norvane::GameMode ScenarioScreen::run()
    {
        Settings & conf = Settings::Get();
        norvane::Display & display = norvane::Display::instance();
        LocalEvent & le = LocalEvent::Get();

        // Puts the previous cursor back on whichever return is taken.
        const CursorRestorer cursorRestorer( true, Cursor::POINTER );
        norvane::drawMainMenuScreen();

        // Making a map current forgets the hot-seat count: read it before the first one is.
        const int preferred = conf.PreferablyCountPlayers();
        chooseInitialMap( preferred );

        // Needs the players loaded by chooseInitialMap() just before; the rows drawn below are
        // built from them.
        _rows.UpdateInfo( conf.GetPlayers(), _opponentAnchor, _classAnchor );
        drawPanel( true );
        drawDifficultyNames();
        _rows.RedrawInfo( false );
        updateRating();
        placeCursor();
        _buttonSelect.draw( display );
        _buttonOk.draw( display );
        _buttonCancel.draw( display );
        display.render();

        while ( true ) {
            // A false result is a request to close the program. If the player then declines to
            // quit, the loop goes on as before.
            if ( !le.HandleEvents( true, true ) ) {
                if ( Interface::AskQuit() == norvane::GAME_QUIT ) {
                    if ( conf.ExtGameUseFade() ) {
                        norvane::FadeDisplay( fadeMs );
                    }
                    return norvane::GAME_QUIT;
                }
                continue;
            }

            for ( norvane::Button * button : { &_buttonSelect, &_buttonOk, &_buttonCancel } ) {
                // Only the look of the buttons follows the held mouse button; the actions below
                // wait for a completed click or a hotkey.
                le.MousePressLeft( button->area() ) ? button->drawOnPress( display ) : button->drawOnRelease( display );
            }

            // The choices form one chain, so a pass of the loop carries out at most one of them.
            if ( Game::HotKeyPressEvent( eventButtonSelect ) || le.MouseClickLeft( _buttonSelect.area() ) ) {
                const Maps::FileInfo * chosen = Dialog::SelectScenario( _maps );
                // Null means the chooser was left without a choice, and the current map and its
                // players stay as they are.
                if ( chosen != nullptr ) {
                    chooseMap( *chosen, preferred );
                }
                // Also serves the cancelled choice, where chooseMap(), which presents by itself,
                // has not run.
                display.render();
            }
            else if ( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) || le.MouseClickLeft( _buttonCancel.area() ) ) {
                // The player settings are kept even on leaving, so that the next visit can load
                // them again for this map.
                Game::SavePlayers( conf.CurrentFileInfo().file, conf.GetPlayers() );
                return norvane::GAME_MAIN_MENU;
            }
            else if ( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) || le.MouseClickLeft( _buttonOk.area() ) ) {
                Game::SavePlayers( conf.CurrentFileInfo().file, conf.GetPlayers() );
                return norvane::GAME_START_GAME;
            }
            else if ( le.MouseClickLeft( _panel ) ) {
                // The difficulty areas are tried before the rows, so a click on a level is not
                // passed on to them.
                const auto level = std::find_if( _levels.begin(), _levels.end(),
                                                 [&le]( const norvane::Rect & area ) { return area.contains( le.GetMouseCursor() ); } );
                if ( level != _levels.end() ) {
                    _cursor.setPosition( level->x, level->y );
                    // The distance from the first area is the difficulty itself: a click on the
                    // fourth area saves 3, which placeCursor() reads back at the next full redraw.
                    Game::saveDifficulty( static_cast<int>( level - _levels.begin() ) );
                    updateRating();
                    display.render();
                }
                else if ( _rows.QueueEventProcessing() ) {
                    // A change in a row can alter the rating and other rows, so everything on the
                    // panel is drawn again, not just that row.
                    redrawAll();
                }
            }
            else if ( le.MouseWheelUp() || le.MouseWheelDn() ) {
                if ( _rows.QueueEventProcessing() ) {
                    // A change by the wheel drops the selected row; a change by a click above
                    // keeps it.
                    _rows.resetSelection();
                    redrawAll();
                }
            }

            // Stands outside the chain, so help is looked for in every pass that reaches the end
            // of the loop.
            if ( le.MousePressRight( _panel ) ) {
                showHelp();
            }
        }
    }
} // namespace

// Reports the start of the game only after the world has loaded the map; every failure on the way
// leads back to the main menu with a message.
norvane::GameMode Game::ScenarioInfo()
{
    AGG::PlayMusic( MUS::MAIN_MENU, true, true );

    const std::vector<Maps::FileInfo> maps = Maps::PrepareMapsFileInfoList( isHotSeat() );
    // The screen takes the first map when the current one is not in the list, so it must not be
    // opened without any.
    if ( maps.empty() ) {
        Dialog::Message( Translation::gettext( "Warning" ), Translation::gettext( "No maps available!" ), LegacyFont::NORMAL,
                         Dialog::BUTTONS_OK );
        return norvane::GAME_MAIN_MENU;
    }

    norvane::GameMode result = norvane::GAME_MAIN_MENU;
    {
        // The inner block ends the life of the screen and its widgets before the fade and the
        // loading begin.
        ScenarioScreen screen( maps );
        result = screen.run();
    }
    if ( result != norvane::GAME_START_GAME ) {
        return result;
    }

    Settings & conf = Settings::Get();
    // Done only once the player has accepted, as it turns the choices on the screen into the
    // players of the game.
    conf.GetPlayers().SetStartGame();
    if ( conf.ExtGameUseFade() ) {
        norvane::FadeDisplay( fadeMs );
    }

    const std::string path = conf.CurrentFileInfo().file;
    // The name is tested before the world is asked to load anything. A refused name and a failed
    // load both fall through to the same message; the log line is written here for the refused
    // name.
    if ( !isPlayableMapPath( path ) ) {
        ERROR_LOG( "The map " << path << " is refused: it is not a map file" );
    }
    else if ( world.LoadMapMP2OrRefuse( path, "map" ) ) {
        return norvane::GAME_START_GAME;
    }
    // The player who chose the map learns at least that it did not load.
    Dialog::Message( Translation::gettext( "Map loading failure" ),
                     Translation::gettext( "The map could not be loaded. Please make sure that the map file is correct and present." ),
                     LegacyFont::NORMAL, Dialog::BUTTONS_OK );
    return norvane::GAME_MAIN_MENU;
}

struct Game::ScenarioInfoDrawing::Impl
{
    // The drawing never opens the chooser: no maps.
    const std::vector<Maps::FileInfo> noMaps{};
    // Must stay declared after noMaps: the screen keeps a reference to that list, which has to
    // exist first and be destroyed last.
    ScenarioScreen screen{ noMaps };
};

Game::ScenarioInfoDrawing::ScenarioInfoDrawing()
    : _impl( std::make_unique<Impl>() )
{}

// Defined here, where Impl is a complete type, because the owning pointer needs that to delete it.
Game::ScenarioInfoDrawing::~ScenarioInfoDrawing() = default;

void Game::ScenarioInfoDrawing::draw()
{
    // The current map and the players must already be in the settings, since the drawing reads
    // both and sets neither.
    _impl->screen.drawWhole();
}

// Goes by the name alone and opens nothing. The case of the letters does not matter: "a.MP2"
// passes, while "mp2" is too short.
bool Game::isPlayableMapPath( const std::string & path )
{
    // Also keeps the subtraction below from wrapping round, as the size is unsigned.
    if ( path.size() <= 3 ) {
        return false;
    }
    std::string extension = path.substr( path.size() - 3 );
    // The character is taken as unsigned because std::tolower is undefined for negative values,
    // which letters beyond ASCII can have as plain char.
    std::transform( extension.begin(), extension.end(), extension.begin(),
                    []( const unsigned char c ) { return static_cast<char>( std::tolower( c ) ); } );
    return extension == "mp2" || extension == "mx2";
}

// Shows nothing itself; it only names the mode to enter next.
norvane::GameMode Game::SelectScenario()
{
    return norvane::GAME_SCENARIO_INFO;
}
