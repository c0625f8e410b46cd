// The commands of the adventure screen: what the hotkeys, the buttons and the control
// panel ask for, and the planning and starting of a hero's route from map clicks and
// arrow keys. Each acts on the kingdom of the player whose turn runs and on that
// player's focus; the questions and notices are plain message boxes.
#include <string>

#include "agg_async.h"
#include "artifact.h"
#include "artifact_ultimate.h"
#include "castle.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_game.h"
#include "dialog_message.h"
#include "direction.h"
#include "end_signals.h"
#include "game.h"
#include "game_campaign.h"
#include "game_io.h"
#include "game_over.h"
#include "heroes.h"
#include "image.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "localevent.h"
#include "m82.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "players.h"
#include "puzzle.h"
#include "route.h"
#include "screen.h"
#include "settings.h"
#include "spell.h"
#include "spell_book.h"
#include "system.h"
#include "tools.h"
#include "translations.h"
#include "ui_dialog.h"
#include "ui_dialog_element.h"
#include "ui_text.h"
#include "view_world.h"
#include "world.h"

namespace {
    // Fonts of the message for a dug up artifact, which has a title and a picture and so does not
    // go through eventsMessage.
    const norvane::FontType eventsDigTitleFont{ norvane::FontSize::NORMAL, norvane::FontColor::YELLOW };
    const norvane::FontType eventsDigBodyFont{ norvane::FontSize::NORMAL, norvane::FontColor::WHITE };

    // Every notice and question of the commands: no header, the normal body font.
    int eventsMessage( const char * text, const int buttons )
    {
        // Translation happens here, so callers pass the untranslated text. The answer comes back
        // as the dialog's button code.
        return Dialog::Message( "", Translation::gettext( text ), LegacyFont::NORMAL, buttons );
    }

    bool eventsConfirmed( const char * question )
    {
        // Anything other than a Yes counts as a refusal.
        return eventsMessage( question, Dialog::BUTTONS_YES_NO ) == Dialog::YES;
    }

    Kingdom & eventsKingdom()
    {
        // Looked up by the current colour on each call, so the commands follow the turn as it
        // passes from player to player.
        return world.GetKingdom( Settings::Get().GetPlayers().getCurrentColor() );
    }

    bool eventsIsGuardian( const Heroes & hero )
    {
        // Such heroes are refused both a route and a start by the two route methods below.
        return hero.Modes( Heroes::TOWN_GUARDIAN );
    }

    // A hero walks its stored route only while the route is valid and has steps it can pay for today.
    bool eventsMayWalkStoredRoute( const Heroes & hero )
    {
        return hero.GetPath().isValid() && hero.MayStillMove( false, true );
    }

    // One panel switch of the hidden interface: hiding uncovers the map beneath, showing repaints the panel.
    template <typename Shown, typename SetShown, typename Repaint>
    void eventsSwitchPanel( Interface::Basic & screen, Shown shown, SetShown setShown, Repaint repaint )
    {
        // Outside the hidden interface the switches have no effect, and the stored settings stay
        // as they are.
        if ( !Settings::Get().ExtGameHideInterface() ) {
            return;
        }
        if ( shown() ) {
            setShown( false );
            screen.getGameArea().SetRedraw();
            return;
        }
        // The setting has to be on by the time the panel is painted: ButtonsArea::Redraw, for one,
        // returns without drawing while its setting is off.
        setShown( true );
        repaint();
    }
} // namespace

// Plans a route without walking it, then brings the map, the cursor and the buttons in line with
// it. A negative destination names no new tile; EventNextHero passes -1 for a hero that has just
// received the focus.
void Interface::Basic::CalculateHeroPath( Heroes * hero, const int32_t destinationIdx )
{
    if ( hero == nullptr || eventsIsGuardian( *hero ) ) {
        return;
    }
    // Comes after the guard, so calls that are ignored leave no record.
    record( "CalculateHeroPath " + hero->GetName() + " " + std::to_string( destinationIdx ) );

    // The hero is halted before its route is replaced, so that it does not walk on along a path
    // that is being planned anew.
    hero->SetMove( false );
    hero->calculatePath( destinationIdx );
    // Without a new tile and without a destination in the hero's path there is no route to show,
    // so the redraws are skipped. With -1 and a path that still has a destination the method goes
    // on.
    if ( destinationIdx < 0 && hero->GetPath().GetDestinationIndex() < 0 ) {
        return;
    }

    _gameArea.SetRedraw();
    const LocalEvent & le = LocalEvent::Get();
    // The cursor is chosen again for the tile under the mouse right after the route changed,
    // without waiting for the mouse to move. Outside the map it is left alone.
    if ( le.MouseCursor( _gameArea.GetROI() ) ) {
        const int32_t index = _gameArea.GetValidTileIdFromPoint( le.GetMouseCursor() );
        Cursor::Get().SetThemes( GetCursorTileIndex( index ) );
    }
    // Redraw runs SetButtonStatus first, so continue movement is enabled or disabled by the route
    // just planned.
    _buttonsArea.Redraw();
}

// The hero's stored destination is the whole memory between the two choices; there is no separate
// flag. Choosing tile 120 while the path leads elsewhere plans a route to 120, and choosing 120
// again finds the destinations equal and starts the walk. Choosing 121 instead replaces the route
// and the hero stays put.
void Interface::Basic::ShowPathOrStartMoveHero( Heroes * hero, const int32_t destinationIdx )
{
    if ( hero == nullptr || eventsIsGuardian( *hero ) ) {
        return;
    }

    // The first choice of a tile shows the route to it; choosing the same tile again sets off.
    if ( hero->GetPath().GetDestinationIndex( false ) != destinationIdx ) {
        CalculateHeroPath( hero, destinationIdx );
        return;
    }
    // The tile was chosen again, but the route is invalid or today's movement does not cover it:
    // the hero stays and the route is kept.
    if ( !eventsMayWalkStoredRoute( *hero ) ) {
        return;
    }
    // The hero comes in as an argument and need not have the focus, so the focus is moved to it
    // and drawn before it is told to move.
    SetFocus( hero );
    RedrawFocus();
    hero->SetMove( true );
}

// Turns an arrow key into the choice of the neighbouring tile, with the same two steps as a map
// click: the first press shows the route, the same arrow again sets off, and another arrow plans a
// new route.
void Interface::Basic::MoveHeroFromArrowKeys( Heroes & hero, const int direction )
{
    const int32_t from = hero.GetIndex();
    // Beyond the edge of the map there is no neighbour, so the test has to come before the index
    // is computed and used to fetch a tile.
    if ( !Maps::isValidDirection( from, direction ) ) {
        return;
    }

    const int32_t to = Maps::GetDirectionIndex( from, direction );
    const Maps::Tiles & tile = world.GetTiles( to );
    const MP2::MapObjectType object = tile.GetObject( true );
    const bool inBoat = hero.isShipMaster();

    // Monsters, town entrances, boats and heroes block the tile yet are reached by stepping onto them.
    const bool steppedOnto =
        object == MP2::OBJ_MONSTER || object == MP2::OBJ_CASTLE || object == MP2::OBJ_BOAT || object == MP2::OBJ_HEROES;
    // One of three grounds is enough: an object from the list above, a tile that can be entered by
    // a hero on foot or in a boat as the case may be, or an object that can be visited. Otherwise
    // the key is ignored and the present route stays.
    if ( steppedOnto || tile.isPassableFrom( Direction::CENTER, inBoat, false, hero.GetColor() ) ||
         MP2::isActionObject( object, inBoat ) ) {
        ShowPathOrStartMoveHero( &hero, to );
    }
}

norvane::GameMode Interface::Basic::EventEndTurn()
{
    Heroes * hero = GetFocusHeroes();
    if ( hero != nullptr ) {
        // Done before the question, so a walking hero is halted even when the player then answers
        // No.
        hero->SetMove( false );
    }

    // The question is asked only if some hero of the kingdom may still move; otherwise the turn
    // ends at once.
    if ( !eventsKingdom().HeroesMayStillMove() ) {
        return norvane::GAME_END_TURN;
    }
    return eventsConfirmed( "One or more heroes may still move, are you sure you want to end your turn?" ) ? norvane::GAME_END_TURN
                                                                                                           : norvane::GAME_NONE;
}

norvane::GameMode Interface::AskQuit()
{
    // The answer is kept in a variable so that the pending signal is cleared after a Yes and a No
    // alike.
    const bool quit = eventsConfirmed( "Are you sure you want to quit?" );
    // The question answers every Ctrl-C or termination request that came while it was open: after a No the run goes
    // on as if none had come, rather than asking again at once. Outside a game the question's own poll ends the
    // program on one before this line.
    norvane::takeEndSignal();
    return quit ? norvane::GAME_QUIT : norvane::GAME_NONE;
}

norvane::GameMode Interface::Basic::EventExit()
{
    return AskQuit();
}

// Only reports the choice: nothing of the running game is touched here, and the returned mode
// tells the caller to leave it. EventLoadGame works the same way.
norvane::GameMode Interface::Basic::EventNewGame()
{
    return eventsConfirmed( "Are you sure you want to restart? (Your current game will be lost.)" ) ? norvane::GAME_NEW_GAME
                                                                                                    : norvane::GAME_NONE;
}

norvane::GameMode Interface::Basic::EventLoadGame()
{
    return eventsConfirmed( "Are you sure you want to load a new game? (Your current game will be lost.)" ) ? norvane::GAME_LOAD_GAME
                                                                                                            : norvane::GAME_NONE;
}

norvane::GameMode Interface::Basic::EventSaveGame()
{
    // Refusing to overwrite brings the file choice back until a name is kept or the choice is cancelled.
    std::string name;
    while ( true ) {
        name = Dialog::SelectFileSave();
        // An empty name means that the choice was cancelled, and nothing is saved.
        if ( name.empty() ) {
            return norvane::GAME_NONE;
        }
        // The overwrite question needs both an existing file and the setting that asks for it. A
        // new name, or the setting switched off, goes straight to saving.
        if ( !System::IsFile( name ) || !Settings::Get().ExtGameRewriteConfirm() ) {
            break;
        }
        if ( eventsConfirmed( "Are you sure you want to overwrite the save with this name?" ) ) {
            break;
        }
    }

    // Success and failure are both told to the player, and the turn goes on either way.
    if ( Game::Save( name ) ) {
        eventsMessage( "Game saved successfully.", Dialog::BUTTONS_OK );
    }
    else {
        eventsMessage( "There was an issue during saving.", Dialog::BUTTONS_OK );
    }
    return norvane::GAME_NONE;
}

norvane::GameMode Interface::Basic::EventFileDialog()
{
    return Dialog::FileOptions();
}

norvane::GameMode Interface::Basic::EventSystemDialog()
{
    // The mode is passed on as it is; the system options button of ButtonsArea drops it and
    // reports GAME_NONE.
    return norvane::showSystemOptionsDialog();
}

norvane::GameMode Interface::Basic::EventAdventureDialog()
{
    // The argument tells the dialog whether a hero has the focus. Digging needs one, and
    // EventDigArtifact checks for it again.
    switch ( Dialog::AdventureOptions( GetFocusHeroes() != nullptr ) ) {
        case Dialog::Answerer::ADVENTURE_OPTIONS_WORLD:
            EventViewWorld();
            return norvane::GAME_NONE;
        case Dialog::Answerer::ADVENTURE_OPTIONS_PUZZLE:
            EventPuzzleMaps();
            return norvane::GAME_NONE;
        // Information and digging can lead out of the turn, so their modes are passed on. The
        // world view and the puzzle return nothing, hence the fixed GAME_NONE above.
        case Dialog::Answerer::ADVENTURE_OPTIONS_INFO:
            return EventGameInfo();
        case Dialog::Answerer::ADVENTURE_OPTIONS_DIG:
            return EventDigArtifact();
        default:
            return norvane::GAME_NONE;
    }
}

norvane::GameMode Interface::Basic::EventGameInfo()
{
    // Outside a campaign the information is a plain dialog, with no need to save the screen or
    // stop the sounds.
    if ( !Settings::Get().isCampaignGameType() ) {
        Dialog::GameInfo();
        return norvane::GAME_NONE;
    }

    // The whole display is kept, since the scenario selection is shown in its place and the player
    // may come back from it.
    norvane::ImageRestorer saved( norvane::Display::instance() );
    AGG::ResetAudio();

    const norvane::GameMode mode = Game::SelectCampaignScenario( norvane::GAME_NONE, true );
    if ( mode != norvane::GAME_NONE ) {
        // The turn is left for another scenario: the map underneath is not shown again.
        saved.reset();
        return mode;
    }

    saved.restore();
    // Brings back the sounds that ResetAudio cut off before the selection opened.
    Game::restoreSoundsForCurrentFocus();
    return norvane::GAME_NONE;
}

void Interface::Basic::EventPuzzleMaps()
{
    eventsKingdom().PuzzleMaps().ShowMapsDialog();
}

void Interface::Basic::EventKingdomInfo()
{
    eventsKingdom().openOverviewDialog();
    // Has the icons painted again, so that they show whatever was changed through the overview.
    _iconsPanel.SetRedraw();
}

void Interface::Basic::EventViewWorld()
{
    ViewWorld::ViewWorldWindow( Settings::Get().GetPlayers().getCurrentColor(), 0, *this );
}

void Interface::Basic::EventNextHero()
{
    const KingdomHeroes & heroes = eventsKingdom().GetHeroes();
    if ( heroes.empty() ) {
        return;
    }

    // With a focused hero the search starts just after it and comes round to it last.
    size_t start = 0;
    Heroes * focused = GetFocusHeroes();
    if ( focused != nullptr ) {
        for ( size_t i = 0; i < heroes.size(); ++i ) {
            if ( heroes[i] == focused ) {
                // May equal the number of heroes when the last one has the focus; the modulo in
                // the search below brings it back to 0. With three heroes and the focus on index
                // 2, start is 3 and the order is 0, 1, 2. With the focus on index 0 the order is
                // 1, 2, 0.
                start = i + 1;
                break;
            }
        }
    }

    for ( size_t step = 0; step < heroes.size(); ++step ) {
        Heroes * hero = heroes[( start + step ) % heroes.size()];
        if ( hero != nullptr && hero->MayStillMove( true, false ) ) {
            SetFocus( hero );
            // Passing -1 sets no new target: a route the hero already has is worked out again and
            // shown, and the buttons follow it.
            CalculateHeroPath( hero, -1 );
            break;
        }
    }
    // Reached even when no hero could be chosen; the focus is then drawn again unchanged.
    RedrawFocus();
}

void Interface::Basic::EventNextTown()
{
    const KingdomCastles & towns = eventsKingdom().GetCastles();
    if ( towns.empty() ) {
        return;
    }

    Castle * focused = GetFocusCastle();
    if ( focused == nullptr ) {
        // With no town in focus there is no place in the list to go on from, so the choice is left
        // to ResetFocus.
        ResetFocus( 2 );
    }
    else {
        // Index 0 stands if the focused town is not found in the list. Otherwise the next town
        // follows and the last wraps to the first: with three towns, (2 + 1) % 3 is 0. A single
        // town gives itself.
        size_t next = 0;
        for ( size_t i = 0; i < towns.size(); ++i ) {
            if ( towns[i] == focused ) {
                next = ( i + 1 ) % towns.size();
                break;
            }
        }
        SetFocus( towns[next] );
    }
    RedrawFocus();
}

void Interface::Basic::EventContinueMovement()
{
    Heroes * hero = GetFocusHeroes();
    // Without a focused hero, or with a route that cannot be walked today, the command ends
    // silently.
    if ( hero != nullptr && eventsMayWalkStoredRoute( *hero ) ) {
        hero->SetMove( true );
    }
}

void Interface::Basic::EventCastSpell()
{
    // Fetched before the focus is reset below, so the book opens for the hero who had the focus
    // when the command came.
    Heroes * hero = GetFocusHeroes();
    if ( hero == nullptr ) {
        return;
    }

    // The whole screen is brought up to date first, because the spell book opens on top of it.
    SetRedraw( REDRAW_ALL );
    ResetFocus( 1 );
    Redraw();

    const Spell spell = hero->OpenSpellBook( static_cast<int>( SpellBook::Filter::ADVN ), true, nullptr );
    // Closing the book without a choice gives an invalid spell, and nothing is cast.
    if ( spell.isValid() ) {
        hero->ActionSpellCast( spell );
        _iconsPanel.SetRedraw();
    }
}

void Interface::Basic::EventSwitchHeroSleeping()
{
    Heroes * hero = GetFocusHeroes();
    if ( hero == nullptr ) {
        return;
    }

    if ( hero->Modes( Heroes::SLEEPING ) ) {
        hero->ResetModes( Heroes::SLEEPING );
    }
    else {
        hero->SetModes( Heroes::SLEEPING );
    }
    SetRedraw( REDRAW_HEROES );
    // The buttons are marked as well, since drawing them works out again which of them are
    // enabled.
    _buttonsArea.SetRedraw();
}

// The given mode is the answer when nothing decisive happens; only an action flagged by the hero
// replaces it, with the result of the game over check.
norvane::GameMode Interface::Basic::EventDefaultAction( const norvane::GameMode mode )
{
    Heroes * hero = GetFocusHeroes();
    if ( hero != nullptr ) {
        // Visits the object on the tile where the hero already stands, which an ordinary move
        // would not do without leaving the tile first.
        if ( MP2::isActionObject( hero->GetMapsObject(), hero->isShipMaster() ) ) {
            hero->Action( hero->GetIndex(), true );
            // The visit may have changed what has the focus, so it is settled and drawn before the
            // outcome is looked at.
            ResetFocus( 1 );
            RedrawFocus();
            if ( hero->isAction() ) {
                // The flag is cleared before the check, so the same action is not counted again at
                // a later call.
                hero->ResetAction();
                return GameOver::Result::Get().LocalCheckGameOver();
            }
        }
        // A focused hero ends the command here even with nothing to visit; the town below is for a
        // focus without a hero.
        return mode;
    }

    Castle * castle = GetFocusCastle();
    if ( castle != nullptr ) {
        Game::OpenCastleDialog( *castle, true );
    }
    return mode;
}

void Interface::Basic::EventOpenFocus()
{
    Heroes * hero = GetFocusHeroes();
    if ( hero != nullptr ) {
        // A hero goes before a town, and without either the command does nothing.
        Game::OpenHeroesDialog( *hero, true, true, false );
        return;
    }
    Castle * castle = GetFocusCastle();
    if ( castle != nullptr ) {
        Game::OpenCastleDialog( *castle, true );
    }
}

norvane::GameMode Interface::Basic::EventDigArtifact()
{
    Heroes * hero = GetFocusHeroes();
    if ( hero == nullptr ) {
        return norvane::GAME_NONE;
    }

    if ( hero->isShipMaster() ) {
        eventsMessage( "Try looking on land!!!", Dialog::BUTTONS_OK );
        return norvane::GAME_NONE;
    }
    // Any movement spent today rules out digging: 1499 points left of 1500 is already too few. The
    // refusals in this method come before the movement is taken, so they cost the hero nothing.
    if ( hero->GetMovePoints() < hero->GetMaxMovePoints() ) {
        eventsMessage( "Digging for artifacts requires a whole day, try again tomorrow.", Dialog::BUTTONS_OK );
        return norvane::GAME_NONE;
    }
    if ( !world.GetTiles( hero->GetIndex() ).GoodForUltimateArtifact() ) {
        eventsMessage( "Try searching on clear ground.", Dialog::BUTTONS_OK );
        return norvane::GAME_NONE;
    }

    // The dig takes the whole day whatever it finds.
    AGG::PlaySound( M82::DIGSOUND, false );
    // Taken before the result is known, and it also stops a second dig on the same day, since the
    // test above then fails.
    hero->ResetMovePoints();

    if ( world.DiggingForUltimateArtifact( hero->GetCenter() ) ) {
        AGG::PlaySound( M82::TREASURE, false );
        const Artifact & ultimate = world.GetUltimateArtifact().GetArtifact();
        hero->PickupArtifact( ultimate );

        // Translated with the placeholder still in it, so that the text matches its key; the
        // artifact's name is put in afterwards.
        std::string body = Translation::gettext( "After spending many hours digging here, you have uncovered the %{artifact}." );
        StringReplace( body, "%{artifact}", ultimate.GetName() );
        // The message gets the address of this element, so it has to live until showMessage
        // returns.
        const norvane::ArtifactDialogElement picture( ultimate );
        norvane::showMessage( norvane::Text( Translation::gettext( "Congratulations!" ), eventsDigTitleFont ),
                              norvane::Text( body, eventsDigBodyFont ), Dialog::BUTTONS_OK, { &picture } );
    }
    else {
        eventsMessage( "Nothing here. Where could it be?", Dialog::BUTTONS_OK );
    }

    // Painted and shown at once instead of being marked for later, so the hero's spent movement is
    // visible before the game over check.
    _iconsPanel.RedrawIcons( ICON_HEROES );
    norvane::Display::instance().render();
    // Checked after a failed dig as well as a find; a find may be what decides the game.
    return GameOver::Result::Get().LocalCheckGameOver();
}

void Interface::Basic::EventKeyArrowPress( const int direction )
{
    Heroes * hero = GetFocusHeroes();
    if ( hero != nullptr ) {
        // A focused hero takes the key entirely, even when the neighbouring tile turns out to be
        // closed and nothing moves.
        MoveHeroFromArrowKeys( *hero, direction );
        return;
    }

    // Without a hero the arrows look around the map instead; a diagonal scrolls both ways.
    switch ( direction ) {
        case Direction::TOP_LEFT:
            _gameArea.SetScroll( SCROLL_UP );
            _gameArea.SetScroll( SCROLL_LEFT );
            break;
        case Direction::TOP:
            _gameArea.SetScroll( SCROLL_UP );
            break;
        case Direction::TOP_RIGHT:
            _gameArea.SetScroll( SCROLL_UP );
            _gameArea.SetScroll( SCROLL_RIGHT );
            break;
        case Direction::RIGHT:
            _gameArea.SetScroll( SCROLL_RIGHT );
            break;
        case Direction::BOTTOM_RIGHT:
            _gameArea.SetScroll( SCROLL_DOWN );
            _gameArea.SetScroll( SCROLL_RIGHT );
            break;
        case Direction::BOTTOM:
            _gameArea.SetScroll( SCROLL_DOWN );
            break;
        case Direction::BOTTOM_LEFT:
            _gameArea.SetScroll( SCROLL_DOWN );
            _gameArea.SetScroll( SCROLL_LEFT );
            break;
        case Direction::LEFT:
            _gameArea.SetScroll( SCROLL_LEFT );
            break;
        default:
            break;
    }
}

void Interface::Basic::EventSwitchShowRadar()
{
    Settings & settings = Settings::Get();
    // The lambdas hold settings and this by reference or pointer, which is sound because
    // eventsSwitchPanel calls them before it returns and does not keep them.
    eventsSwitchPanel(
        *this, [&settings]() { return settings.ShowRadar(); }, [&settings]( const bool on ) { settings.SetShowRadar( on ); },
        [this]() { _radar.SetRedraw(); } );
}

void Interface::Basic::EventSwitchShowButtons()
{
    Settings & settings = Settings::Get();
    // The setting switched here is the one that ButtonsArea reads in Redraw and before it lets its
    // frame be dragged.
    eventsSwitchPanel(
        *this, [&settings]() { return settings.ShowButtons(); }, [&settings]( const bool on ) { settings.SetShowButtons( on ); },
        [this]() { _buttonsArea.SetRedraw(); } );
}

void Interface::Basic::EventSwitchShowStatus()
{
    Settings & settings = Settings::Get();
    eventsSwitchPanel(
        *this, [&settings]() { return settings.ShowStatus(); }, [&settings]( const bool on ) { settings.SetShowStatus( on ); },
        [this]() { _statusWindow.SetRedraw(); } );
}

void Interface::Basic::EventSwitchShowIcons()
{
    Settings & settings = Settings::Get();
    eventsSwitchPanel(
        *this, [&settings]() { return settings.ShowIcons(); }, [&settings]( const bool on ) { settings.SetShowIcons( on ); },
        [this]() {
            // The focus can change while the panel is hidden, so the lists are brought to the
            // current entry before the panel is painted again.
            _iconsPanel.SetCurrentVisible();
            _iconsPanel.SetRedraw();
        } );
}

void Interface::Basic::EventSwitchShowControlPanel()
{
    if ( !Settings::Get().ExtGameHideInterface() ) {
        return;
    }
    Settings & settings = Settings::Get();
    settings.SetShowPanel( !settings.ShowControlPanel() );
    // The map is redrawn both ways, which is why eventsSwitchPanel is not used. The icons are
    // blended onto what lies beneath them, so showing them has to start from a fresh map, and
    // hiding them has to uncover it.
    _gameArea.SetRedraw();
}
