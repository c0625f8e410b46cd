/*
 * Keeps the hero or town that the current player has in focus, picks a cursor theme for the map
 * tile under the mouse, and turns clicks into actions. The theme links the last two:
 * GetCursorTileIndex chooses it from the focus and the tile, and MouseCursorAreaClickLeft reads it
 * back from Cursor to decide what a click means. The focus itself is stored in the current Player,
 * so without one the setters return early and the getters give null. After SetFocus has changed
 * the focus, RedrawFocus brings the icon lists in line and marks the map, radar and status window
 * for drawing.
 */
#include <cstdint>
#include <string>

#include "agg_async.h"
#include "castle.h"
#include "cursor.h"
#include "dialog_game.h"
#include "direction.h"
#include "game.h"
#include "heroes.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "logging.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "mus.h"
#include "players.h"
#include "settings.h"
#include "world.h"

namespace {
    // The adventure map's themes that carry no day count.
    constexpr int cursorHero = 0x1002;
    constexpr int cursorTown = 0x1003;

    // The movement families; each shows the days of the route on top of its base.
    constexpr int cursorWalk = 0x4000;
    // The bases lie 8 apart, so each family has eight consecutive values to itself; this one owns
    // 0x4008 to 0x400F.
    constexpr int cursorFight = 0x4008;
    constexpr int cursorBoat = 0x4010;
    constexpr int cursorAnchor = 0x4018;
    constexpr int cursorMeet = 0x4020;
    constexpr int cursorAction = 0x4028;
    constexpr int cursorWaterAction = 0x4030;
    // The first value past the families. A left click treats themes from cursorWalk up to, but not
    // including, this one as an order to move, so a new family must lie below it.
    constexpr int cursorMovementEnd = 0x4038;

    // The result can be null, and each caller here tests it before touching the focus.
    Player * currentPlayer()
    {
        return Settings::Get().GetPlayers().GetCurrent();
    }

    int currentColor()
    {
        return Settings::Get().GetPlayers().getCurrentColor();
    }

    // A town covers several tiles: OBJ_CASTLE is its entrance and OBJ_NON_ACTION_CASTLE the rest,
    // and both lead to the same Castle.
    bool isTownTile( const MP2::MapObjectType object )
    {
        return object == MP2::OBJ_NON_ACTION_CASTLE || object == MP2::OBJ_CASTLE;
    }

    // The family member for the days the hero needs to reach the tile; an unreachable tile gives the pointer.
    int daysTheme( const int base, const Heroes & hero, const int32_t index )
    {
        // Zero and negative results both become 0 before the cast; a plain cast of -1 would turn
        // into 4294967295 days.
        const int days = hero.GetRangeRouteDays( index );
        return Cursor::DistanceThemes( base, days > 0 ? static_cast<uint32_t>( days ) : 0 );
    }

    // Whether a hero's route there must fight its way in.
    int walkOrFight( const Heroes & hero, const int32_t index )
    {
        return daysTheme( Maps::isTileUnderProtection( index ) ? cursorFight : cursorWalk, hero, index );
    }

    // Only the exact colour counts here, so an ally's town gives the pointer and cannot be
    // selected.
    int ownTownOrPointer( const Castle & town, const int color )
    {
        return town.GetColor() == color ? cursorTown : Cursor::POINTER;
    }

    // A town's entrance for a hero on land.
    int townEntranceTheme( const Heroes & hero, const Castle & town )
    {
        // A guardian does not walk, and a hero already inside has no way left to go, so for both
        // the tile can only select the town.
        if ( hero.Modes( Heroes::TOWN_GUARDIAN ) || hero.inCastle() == &town ) {
            return ownTownOrPointer( town, hero.GetColor() );
        }
        const int32_t entrance = town.GetIndex();
        if ( town.GetColor() == hero.GetColor() ) {
            return daysTheme( cursorAction, hero, entrance );
        }
        // The hero's own colour has been dealt with above, so this catches allies, whose towns are
        // neither entered nor attacked.
        if ( hero.isFriends( town.GetColor() ) ) {
            return Cursor::POINTER;
        }
        // A town without a garrison is taken by walking in.
        return daysTheme( town.GetActualArmy().isValid() ? cursorFight : cursorAction, hero, entrance );
    }

    int heroOnLandMeetsTheme( const Heroes & hero, const Heroes & other, const int32_t index )
    {
        // A guardian cannot walk up to anyone, so route lengths are left out and a hero of its own
        // colour can only be selected.
        if ( hero.Modes( Heroes::TOWN_GUARDIAN ) ) {
            return other.GetColor() == hero.GetColor() ? cursorHero : Cursor::POINTER;
        }
        // The same position means the hero under the mouse is the focused one; a click on
        // cursorHero then opens its dialog.
        if ( other.GetCenter() == hero.GetCenter() ) {
            return cursorHero;
        }
        if ( other.GetColor() == hero.GetColor() ) {
            // A fellow hero no route reaches can still be selected.
            return hero.GetRangeRouteDays( index ) == 0 ? cursorHero : daysTheme( cursorMeet, hero, index );
        }
        if ( hero.isFriends( other.GetColor() ) ) {
            return Cursor::POINTER;
        }
        // Own and allied heroes have returned by now, so whoever is left is an enemy.
        return daysTheme( cursorFight, hero, index );
    }

    int otherObjectOnLandTheme( const Heroes & hero, const Maps::Tiles & tile, const MP2::MapObjectType object )
    {
        if ( hero.Modes( Heroes::TOWN_GUARDIAN ) ) {
            return Cursor::POINTER;
        }
        const int32_t index = tile.GetIndex();
        if ( !MP2::isActionObject( object ) ) {
            // With no action to perform, the hero must be able to stand on the tile itself, hence
            // the passability test that action objects skip.
            return tile.isPassableFrom( Direction::CENTER, false, false, hero.GetColor() ) ? walkOrFight( hero, index ) : Cursor::POINTER;
        }
        const bool guarded = Maps::isTileUnderProtection( index );
        // These objects skip the owner test below: only a monster guarding the tile turns the
        // action into a fight.
        if ( MP2::isPickupObject( object ) || MP2::isAbandonedMine( object ) ) {
            return daysTheme( guarded ? cursorFight : cursorAction, hero, index );
        }
        // A garrison inside the object matters only when its owner is neither the hero nor an
        // ally; a friendly mine with guards still shows the action theme.
        const bool defended = !hero.isFriends( tile.QuantityColor() ) && tile.isCaptureObjectProtected();
        return daysTheme( guarded || defended ? cursorFight : cursorAction, hero, index );
    }

    void stopHero( Heroes * hero )
    {
        if ( hero != nullptr ) {
            hero->SetMove( false );
        }
    }

    // The ground music and the ambient sounds follow the focus while it stands on the map.
    void updateSoundsForFocus( const int32_t index )
    {
        // The index is tested before GetTiles uses it, so a focus that stands nowhere on the map
        // leaves the music as it was.
        if ( !Maps::isValidAbsIndex( index ) || !Game::UpdateSoundsOnFocusUpdate() ) {
            return;
        }
        Game::EnvironmentSoundMixer();
        AGG::PlayMusic( MUS::FromGround( world.GetTiles( index ).GetGround() ), true, true );
    }
} // namespace

// Moves the current player's focus to a hero, or clears it when given null. The outgoing hero is
// halted and its route hidden first, so this happens on the null path too.
void Interface::Basic::SetFocus( Heroes * hero )
{
    Player * player = currentPlayer();
    if ( player == nullptr ) {
        return;
    }
    Focus & focus = player->GetFocus();

    Heroes * previous = focus.GetHeroes();
    // Focusing the same hero again must not stop it, so a walking hero keeps walking while the
    // view and panels are refreshed.
    if ( previous != nullptr && previous != hero ) {
        previous->SetMove( false );
        previous->ShowPath( false );
    }
    if ( hero == nullptr ) {
        focus.Reset();
        return;
    }

    hero->ShowPath( true );
    focus.Set( hero );

    _buttonsArea.SetRedraw();
    _iconsPanel.Select( hero );
    // SetCenter also drops a pending scroll request, so the view stays on the hero instead of
    // drifting on.
    _gameArea.SetCenter( hero->GetCenter() );
    _statusWindow.SetState( STATUS_ARMY );
    updateSoundsForFocus( hero->GetIndex() );
}

void Interface::Basic::SetFocus( Castle * castle )
{
    Player * player = currentPlayer();
    if ( player == nullptr ) {
        return;
    }
    Focus & focus = player->GetFocus();

    Heroes * previous = focus.GetHeroes();
    // No identity test is needed as in the hero version: the focus goes to a town or to nothing,
    // so a focused hero always loses it.
    if ( previous != nullptr ) {
        previous->SetMove( false );
        previous->ShowPath( false );
    }
    if ( castle == nullptr ) {
        focus.Reset();
        return;
    }

    focus.Set( castle );

    _buttonsArea.SetRedraw();
    _iconsPanel.Select( castle );
    _gameArea.SetCenter( castle->GetCenter() );
    _statusWindow.SetState( STATUS_FUNDS );
    updateSoundsForFocus( castle->GetIndex() );
}

Heroes * Interface::Basic::GetFocusHeroes() const
{
    // The qualified name picks the namespace function; an unqualified call would find this method
    // again and recurse without end.
    return Interface::GetFocusHeroes();
}

Castle * Interface::Basic::GetFocusCastle() const
{
    return Interface::GetFocusCastle();
}

// Chooses a focus after the kingdom may have changed. Priority 1 prefers heroes and falls back to
// towns, 2 does the reverse, 3 takes the first hero not asleep and otherwise acts as 2, and other
// values just clear the focus.
void Interface::Basic::ResetFocus( const int priority )
{
    // The turn loop and the rules read this line back.
    record( "ResetFocus " + std::to_string( priority ) );

    Player * player = currentPlayer();
    if ( player == nullptr ) {
        return;
    }
    Focus & focus = player->GetFocus();
    const int color = player->GetColor();
    Kingdom & kingdom = world.GetKingdom( color );

    // The lists are reset before a choice is made because SetFocus selects an icon in them.
    _iconsPanel.ResetIcons( ICON_ANY );

    int choice = priority;
    if ( choice == 3 ) {
        for ( Heroes * hero : kingdom.GetHeroes() ) {
            if ( !hero->Modes( Heroes::SLEEPING ) ) {
                // This takes the first awake hero in kingdom order, even if another awake hero had
                // the focus: with heroes A asleep, B and C awake and C focused, B gets it.
                SetFocus( hero );
                return;
            }
        }
        // Everyone sleeps: the towns come first, so the lists are filled anew for them.
        _iconsPanel.ResetIcons( ICON_ANY );
        choice = 2;
    }

    // A hero or town that changed owner since it was focused is dropped by the colour test.
    if ( choice == 1 ) {
        Heroes * hero = focus.GetHeroes();
        if ( hero != nullptr && hero->GetColor() == color ) {
            // The focus is already right, but setting it again selects its icon in the freshly
            // reset lists and centres the map on it.
            SetFocus( hero );
        }
        else if ( !kingdom.GetHeroes().empty() ) {
            SetFocus( kingdom.GetHeroes().front() );
        }
        else if ( !kingdom.GetCastles().empty() ) {
            // The kingdom has no heroes left, so their list is marked for drawing here while the
            // focus passes to a town.
            _iconsPanel.SetRedraw( ICON_HEROES );
            SetFocus( kingdom.GetCastles().front() );
        }
        else {
            focus.Reset();
        }
        return;
    }

    if ( choice == 2 ) {
        Castle * castle = focus.GetCastle();
        if ( castle != nullptr && castle->GetColor() == color ) {
            SetFocus( castle );
        }
        else if ( !kingdom.GetCastles().empty() ) {
            SetFocus( kingdom.GetCastles().front() );
        }
        else if ( !kingdom.GetHeroes().empty() ) {
            _iconsPanel.SetRedraw( ICON_CASTLES );
            SetFocus( kingdom.GetHeroes().front() );
        }
        else {
            focus.Reset();
        }
        return;
    }

    focus.Reset();
}

// Makes the icon selection agree with the focus, so that at most one of the two lists shows a
// selected entry, and then marks the areas that depend on it. It changes no focus itself, so it
// belongs after SetFocus or ResetFocus.
void Interface::Basic::RedrawFocus()
{
    const int type = GetFocusType();

    if ( type == Focus::HEROES ) {
        if ( !_iconsPanel.IsSelected( ICON_HEROES ) ) {
            _iconsPanel.Select( Interface::GetFocusHeroes() );
            _iconsPanel.SetRedraw();
        }
        if ( _iconsPanel.IsSelected( ICON_CASTLES ) ) {
            _iconsPanel.ResetIcons( ICON_CASTLES );
            _iconsPanel.SetRedraw();
        }
        SetRedraw( REDRAW_GAMEAREA | REDRAW_RADAR );
        _iconsPanel.SetRedraw( ICON_HEROES );
        _statusWindow.SetRedraw();
        return;
    }

    if ( type == Focus::CASTLE ) {
        if ( _iconsPanel.IsSelected( ICON_HEROES ) ) {
            _iconsPanel.ResetIcons( ICON_HEROES );
            _iconsPanel.SetRedraw();
        }
        if ( !_iconsPanel.IsSelected( ICON_CASTLES ) ) {
            _iconsPanel.Select( Interface::GetFocusCastle() );
            _iconsPanel.SetRedraw();
        }
        SetRedraw( REDRAW_GAMEAREA | REDRAW_RADAR );
        _iconsPanel.SetRedraw( ICON_CASTLES );
        _statusWindow.SetRedraw();
        return;
    }

    // Nothing is in focus, so a selection left in either list would point to something the player
    // no longer controls from here.
    if ( _iconsPanel.IsSelected( ICON_HEROES ) || _iconsPanel.IsSelected( ICON_CASTLES ) ) {
        _iconsPanel.ResetIcons( ICON_ANY );
        _iconsPanel.SetRedraw();
    }
    SetRedraw( REDRAW_GAMEAREA | REDRAW_RADAR );
    _statusWindow.SetRedraw();
}

int Interface::Basic::GetCursorTileIndex( const int32_t index )
{
    // GameArea passes -1 when the mouse is off the map, which ends here as the plain pointer
    // before any tile is read.
    if ( !Maps::isValidAbsIndex( index ) ) {
        return Cursor::POINTER;
    }
    const Maps::Tiles & tile = world.GetTiles( index );
    // Whatever lies under the fog must not show through the cursor.
    if ( tile.isFog( currentColor() ) ) {
        return Cursor::POINTER;
    }

    // A hero is asked for before a town, the same precedence that GetFocusType and GetFocusCenter
    // use.
    const Heroes * hero = Interface::GetFocusHeroes();
    if ( hero != nullptr ) {
        return GetCursorFocusHeroes( *hero, tile );
    }
    const Castle * castle = Interface::GetFocusCastle();
    if ( castle != nullptr ) {
        return GetCursorFocusCastle( *castle, tile );
    }
    return Cursor::POINTER;
}

// A town cannot move, so the answer is only ever a selection theme or the pointer, with no day
// count.
int Interface::Basic::GetCursorFocusCastle( const Castle & castle, const Maps::Tiles & tile )
{
    const MP2::MapObjectType object = tile.GetObject( true );
    if ( isTownTile( object ) ) {
        const Castle * town = world.getCastle( tile.GetCenter() );
        return town != nullptr ? ownTownOrPointer( *town, castle.GetColor() ) : Cursor::POINTER;
    }
    if ( object == MP2::OBJ_HEROES ) {
        const Heroes * hero = tile.GetHeroes();
        return hero != nullptr && hero->GetColor() == castle.GetColor() ? cursorHero : Cursor::POINTER;
    }
    return Cursor::POINTER;
}

int Interface::Basic::GetCursorFocusHeroes( const Heroes & hero, const Maps::Tiles & tile )
{
    // A walking hero keeps the cursor it set out with.
    if ( hero.isMoveEnabled() ) {
        // Asking for a theme during a walk therefore returns the old one; code that wants a fresh
        // theme must call SetMove( false ) first.
        return Cursor::Get().Themes();
    }
    // This comes before the land rules because a hero aboard a ship reaches water tiles and the
    // coast, not towns or objects ashore.
    if ( hero.isShipMaster() ) {
        return GetCursorFocusShipmaster( hero, tile );
    }

    const int32_t index = tile.GetIndex();
    const MP2::MapObjectType object = tile.GetObject( true );
    const bool guardian = hero.Modes( Heroes::TOWN_GUARDIAN );

    switch ( object ) {
        case MP2::OBJ_NON_ACTION_CASTLE:
        case MP2::OBJ_CASTLE: {
            const Castle * town = world.getCastle( tile.GetCenter() );
            if ( town == nullptr ) {
                return Cursor::POINTER;
            }
            // Only the entrance leads into the town; the other tiles are either walked on or serve
            // to select it.
            if ( object == MP2::OBJ_CASTLE ) {
                return townEntranceTheme( hero, *town );
            }
            // The open tiles in front of a town's walls are ground like any other.
            return tile.GetPassable() != 0 ? walkOrFight( hero, index ) : ownTownOrPointer( *town, hero.GetColor() );
        }
        case MP2::OBJ_MONSTER:
            // A monster's tile is a fight in itself, so no protection test is needed to choose the
            // family.
            return guardian ? Cursor::POINTER : daysTheme( cursorFight, hero, index );
        case MP2::OBJ_BOAT:
            return guardian ? Cursor::POINTER : daysTheme( cursorBoat, hero, index );
        case MP2::OBJ_BARRIER:
            // A guardian may still learn what opens the barrier.
            return daysTheme( cursorAction, hero, index );
        case MP2::OBJ_HEROES: {
            const Heroes * other = tile.GetHeroes();
            return other != nullptr ? heroOnLandMeetsTheme( hero, *other, index ) : Cursor::POINTER;
        }
        default:
            return otherObjectOnLandTheme( hero, tile, object );
    }
}

// Applies the rules for a hero at sea. Objects with special treatment are settled in the switch;
// what remains must be water and either hold a water action or be open to sail.
int Interface::Basic::GetCursorFocusShipmaster( const Heroes & hero, const Maps::Tiles & tile )
{
    const int32_t index = tile.GetIndex();
    const MP2::MapObjectType object = tile.GetObject( true );
    const bool water = tile.isWater();

    switch ( object ) {
        case MP2::OBJ_MONSTER:
            return water ? daysTheme( cursorFight, hero, index ) : Cursor::POINTER;
        case MP2::OBJ_COAST:
            // The coast is where a ship can put its hero ashore, so it is settled before the later
            // test that refuses land tiles.
            return daysTheme( cursorAnchor, hero, index );
        case MP2::OBJ_NON_ACTION_CASTLE:
        case MP2::OBJ_CASTLE: {
            const Castle * town = world.getCastle( tile.GetCenter() );
            if ( town == nullptr ) {
                return Cursor::POINTER;
            }
            // Part of a town's picture can lie over water, and such a tile is sailed through like
            // open sea when passable; other town tiles only select the town.
            if ( object == MP2::OBJ_NON_ACTION_CASTLE && water && tile.isPassableFrom( Direction::CENTER, true, false, hero.GetColor() ) ) {
                return daysTheme( cursorBoat, hero, index );
            }
            return ownTownOrPointer( *town, hero.GetColor() );
        }
        // The hero already has a ship, so an empty boat offers nothing.
        case MP2::OBJ_BOAT:
            return Cursor::POINTER;
        case MP2::OBJ_HEROES: {
            const Heroes * other = tile.GetHeroes();
            if ( other == nullptr ) {
                return Cursor::POINTER;
            }
            // A hero ashore can be neither met nor fought from the water, so one of the player's
            // own can only be selected.
            if ( !other->isShipMaster() ) {
                return other->GetColor() == hero.GetColor() ? cursorHero : Cursor::POINTER;
            }
            if ( other->GetCenter() == hero.GetCenter() ) {
                return cursorHero;
            }
            if ( other->GetColor() == hero.GetColor() ) {
                return daysTheme( cursorMeet, hero, index );
            }
            return hero.isFriends( other->GetColor() ) ? Cursor::POINTER : daysTheme( cursorFight, hero, index );
        }
        default:
            break;
    }

    if ( !water ) {
        return Cursor::POINTER;
    }
    // Action objects are tested ahead of passability, so a tile that ships cannot enter may still
    // offer its action.
    if ( MP2::isWaterActionObject( object ) ) {
        return daysTheme( cursorWaterAction, hero, index );
    }
    return tile.isPassableFrom( Direction::CENTER, true, false, hero.GetColor() ) ? daysTheme( cursorBoat, hero, index ) : Cursor::POINTER;
}

void Interface::Basic::MouseCursorAreaClickLeft( const int32_t index )
{
    if ( !Maps::isValidAbsIndex( index ) ) {
        return;
    }
    const Maps::Tiles & tile = world.GetTiles( index );
    Heroes * focusedHero = Interface::GetFocusHeroes();
    // The click does what the cursor promised, whatever the route's length.
    const int theme = Cursor::WithoutDistanceThemes( Cursor::Get().Themes() );

    if ( theme == cursorHero ) {
        Heroes * hero = tile.GetHeroes();
        if ( hero == nullptr ) {
            return;
        }
        // The first click on a hero selects it and the second, now that it is focused, opens its
        // dialog; towns below work the same way.
        if ( hero == focusedHero ) {
            Game::OpenHeroesDialog( *hero, true, true, false );
            // The dialog may have left another cursor behind, and GameArea sets the theme again
            // only when the tile changes or a scroll asks for it.
            Cursor::Get().SetThemes( cursorHero );
            return;
        }
        SetFocus( hero );
        RedrawFocus();
        return;
    }

    if ( theme == cursorTown ) {
        // The theme says what kind of click this is, not which tile it was made for, so the tile
        // must prove to be a town before the lookup.
        if ( !isTownTile( tile.GetObject( true ) ) ) {
            return;
        }
        Castle * town = world.getCastle( tile.GetCenter() );
        if ( town == nullptr ) {
            return;
        }
        if ( town == Interface::GetFocusCastle() ) {
            Game::OpenCastleDialog( *town, true );
            Cursor::Get().SetThemes( cursorTown );
            return;
        }
        SetFocus( town );
        RedrawFocus();
        return;
    }

    // With the day count stripped this covers all movement families: 0x4010 for a boat passes,
    // while 0x1002 and 0x1003 were handled above.
    if ( theme >= cursorWalk && theme < cursorMovementEnd ) {
        if ( focusedHero == nullptr ) {
            return;
        }
        // A click during a walk only halts the hero; a further click is needed to plan or start a
        // new route.
        if ( focusedHero->isMoveEnabled() ) {
            focusedHero->SetMove( false );
            return;
        }
        ShowPathOrStartMoveHero( focusedHero, index );
        return;
    }

    // Any other theme, the pointer included, gives no order, but it still halts a hero on the
    // move.
    stopHero( focusedHero );
}

void Interface::Basic::MouseCursorAreaPressRight( const int32_t index ) const
{
    if ( !Maps::isValidAbsIndex( index ) ) {
        return;
    }

    // While a hero walks, any press on the map is a request to stop.
    Heroes * focusedHero = Interface::GetFocusHeroes();
    if ( focusedHero != nullptr && focusedHero->isMoveEnabled() ) {
        // The hero must be stopped before the theme is computed, or GetCursorFocusHeroes would
        // hand back the theme of the walk.
        focusedHero->SetMove( false );
        Cursor::Get().SetThemes( GetCursorTileIndex( index ) );
        return;
    }

    const Maps::Tiles & tile = world.GetTiles( index );
    // Fogged tiles count as visible at developer debug level 2, which opens the town and hero
    // details to inspection.
    const bool visible = !tile.isFog( currentColor() ) || IS_DEBUG( DBG_DEVEL, 2 );
    const MP2::MapObjectType object = tile.GetObject( true );

    if ( visible && isTownTile( object ) ) {
        const Castle * town = world.getCastle( tile.GetCenter() );
        if ( town != nullptr ) {
            Dialog::QuickInfo( *town, {}, {} );
            return;
        }
    }
    else if ( visible && object == MP2::OBJ_HEROES ) {
        const Heroes * hero = tile.GetHeroes();
        if ( hero != nullptr ) {
            Dialog::QuickInfo( *hero, {}, {} );
        }
        // This branch ends here even without a hero, whereas a town tile whose town is not found
        // goes on to the general tile info.
        return;
    }

    // Fogged tiles also arrive here, so they get the tile's own info and never the details of a
    // town or hero standing there.
    Dialog::QuickInfo( tile );
}

// The focus is read from the current player on each call, so the answer changes as soon as the
// turn passes to another player.
Heroes * Interface::GetFocusHeroes()
{
    const Player * player = currentPlayer();
    return player != nullptr ? player->GetFocus().GetHeroes() : nullptr;
}

Castle * Interface::GetFocusCastle()
{
    const Player * player = currentPlayer();
    return player != nullptr ? player->GetFocus().GetCastle() : nullptr;
}

int Interface::GetFocusType()
{
    if ( GetFocusHeroes() != nullptr ) {
        return Focus::HEROES;
    }
    return GetFocusCastle() != nullptr ? Focus::CASTLE : Focus::NONE;
}

norvane::Point Interface::GetFocusCenter()
{
    const Heroes * hero = GetFocusHeroes();
    if ( hero != nullptr ) {
        return hero->GetCenter();
    }
    const Castle * castle = GetFocusCastle();
    if ( castle != nullptr ) {
        return castle->GetCenter();
    }
    // With nothing in focus the middle of the map serves, in tiles: a map 36 by 36 gives { 18, 18
    // }, the same tile GameArea centres on when its area is set.
    return { world.w() / 2, world.h() / 2 };
}
