/*
 * Builds and shows the message boxes of a player's turn, runs the battle-only mode, and drives the
 * town and hero screens. The week's text is put together apart from its window, and the lost-town
 * warnings go through Game::DialogPlayers, which fills in the name and adds the crest. The two
 * screen openers share one pattern: find the item in its kingdom's list, open its screen, and step
 * around the list until a result ends the loop. Both finish with RedrawFocus. The current colour
 * in the settings decides whose events, days and towns are used, while the hero screen goes by the
 * hero's own colour.
 */
#include "turn_dialogs.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "agg_async.h"
#include "agg_image.h"
#include "audio.h"
#include "battle_only.h"
#include "castle.h"
#include "color.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_message.h"
#include "game.h"
#include "game_startgame.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "interface_basic.h"
#include "interface_status.h"
#include "kingdom.h"
#include "m82.h"
#include "monster.h"
#include "mus.h"
#include "players.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"
#include "translations.h"
#include "ui_dialog.h"
#include "ui_dialog_element.h"
#include "ui_text.h"
#include "week.h"
#include "world.h"

namespace {
    const norvane::FontType turnMessageTitleFont{ norvane::FontSize::NORMAL, norvane::FontColor::YELLOW };
    const norvane::FontType turnMessageTextFont{ norvane::FontSize::NORMAL, norvane::FontColor::WHITE };

    // The crests of the six colours lie at their colour index; the frame they sit in follows them.
    constexpr uint32_t crestFrameIndex = 6;

    // Looks the colour up in the settings at each call, so the answer follows the turn.
    Kingdom & turnKingdom()
    {
        return world.GetKingdom( Settings::Get().GetPlayers().getCurrentColor() );
    }

    // The position of a town or hero in its kingdom's list, the list's size when it is not there.
    template <typename Item>
    size_t positionIn( const std::vector<Item *> & items, const Item * item )
    {
        // Items are compared by address. A missing item gives items.size(), which the callers test
        // before they index the list.
        return static_cast<size_t>( std::find( items.begin(), items.end(), item ) - items.begin() );
    }

    // One step forwards or backwards around a list of `count` items, the last leading to the first.
    size_t stepAround( const size_t position, const size_t count, const bool forwards )
    {
        if ( forwards ) {
            // With 3 items, position 2 leads to ( 2 + 1 ) % 3 = 0, and a single item leads to
            // itself. The count must not be 0.
            return ( position + 1 ) % count;
        }
        // The position is unsigned, so 0 - 1 would wrap to a huge index; the first item is sent to
        // the last one explicitly.
        return position == 0 ? count - 1 : position - 1;
    }

    // The path is hidden and the fade played before SetFreeman, and the focus is reset last, so
    // that it is chosen after the hero's release and not before.
    void dismissHero( Heroes & hero, const bool fadeOut )
    {
        AGG::PlaySound( M82::KILLFADE, false );
        hero.GetPath().Hide();
        Interface::Basic & basic = Interface::Basic::Get();
        basic.SetRedraw( Interface::REDRAW_GAMEAREA );
        if ( fadeOut ) {
            hero.FadeOut();
        }
        hero.SetFreeman( 0 );
        basic.ResetFocus( 1 );
    }
} // namespace

std::string GetNewWeekText( const Week & week, const bool isMonth, const uint32_t growth )
{
    std::string text = isMonth ? Translation::gettext( "Astrologers proclaim Month of the %{name}." )
                               : Translation::gettext( "Astrologers proclaim Week of the %{name}." );
    StringReplace( text, "%{name}", week.GetName() );
    text += "\n \n";

    const Monster monster( week.GetMonster() );
    // Another type of week, a growth of 0 or an invalid monster leaves this paragraph out; the
    // closing line about the populations still follows.
    if ( week.GetType() == Week::MONSTERS && growth != 0 && monster.isValid() ) {
        std::string growthText;
        if ( !isMonth ) {
            growthText = Translation::gettext( "%{monster} population increases by +%{count}." );
        }
        else if ( growth == 100 ) {
            // A growth of 100 percent is twice as many creatures, so this text needs no number.
            // Any other percentage is written out below.
            growthText = Translation::gettext( "After regular growth, the population of %{monster} is doubled!" );
        }
        else {
            // Both forms read the same in English, but ngettext lets a translation pick its plural
            // form by the number.
            growthText =
                Translation::ngettext( "After regular growth, the population of %{monster} increases by %{count} percent!",
                                       "After regular growth, the population of %{monster} increases by %{count} percent!", growth );
        }
        StringReplace( growthText, "%{monster}", monster.GetMultiName() );
        StringReplace( growthText, "%{count}", static_cast<int>( growth ) );
        text += growthText;
        text += "\n \n";
    }

    text += week.GetType() == Week::PLAGUE ? Translation::gettext( " All populations are halved." )
                                           : Translation::gettext( " All dwellings increase population." );
    return text;
}

void ShowNewWeekDialog()
{
    // Created before the new tune starts and kept until the function returns, so it covers the
    // whole time the message is open.
    const Game::MusicRestorer musicRestorer;
    const bool isMonth = world.BeginMonth();
    AGG::PlayMusic( isMonth ? MUS::NEW_MONTH : MUS::NEW_WEEK, false, false );

    const uint32_t growth = isMonth ? Castle::GetGrownMonthOf() : Castle::GetGrownWeekOf();
    Dialog::Message( "", GetNewWeekText( world.GetWeekType(), isMonth, growth ), LegacyFont::NORMAL, Dialog::BUTTONS_OK );
}

void ShowEventDayDialog()
{
    const Kingdom & kingdom = turnKingdom();
    for ( const EventDate & event : world.GetEventsDate( kingdom.GetColor() ) ) {
        // An event with resources is shown even when its message is empty. One with neither
        // resources nor a message is skipped, even if it has a title.
        if ( event.resource.GetValidItemsCount() > 0 ) {
            norvane::showResourceMessage( norvane::Text( event.title, turnMessageTitleFont ),
                                          norvane::Text( event.message, turnMessageTextFont ), Dialog::BUTTONS_OK, event.resource );
        }
        else if ( !event.message.empty() ) {
            Dialog::Message( event.title, event.message, LegacyFont::NORMAL, Dialog::BUTTONS_OK );
        }
    }
}

void ShowWarningLostTownsDialog()
{
    const Kingdom & kingdom = turnKingdom();
    const uint32_t days = kingdom.GetLostTownDays();
    if ( days == 1 ) {
        Game::DialogPlayers(
            kingdom.GetColor(),
            Translation::gettext( "%{color} player, this is your last day to capture a town, or you will be banished from this land." ) );
        return;
    }
    // Eight days is the day the last town was lost: the end of that turn already said so.
    if ( days < 2 || days > static_cast<uint32_t>( Game::GetLostTownDays() ) ) {
        return;
    }
    std::string text = Translation::gettext(
        "%{color} player, you only have %{day} days left to capture a town, or you will be banished from this land." );
    StringReplace( text, "%{day}", static_cast<int>( days ) );
    Game::DialogPlayers( kingdom.GetColor(), std::move( text ) );
}

void Game::DialogPlayers( const int color, std::string text )
{
    // A colour whose player is gone (or never was) is still named.
    const Player * player = Players::Get( color );
    StringReplace( text, "%{color}", player != nullptr ? player->GetName() : std::string( Color::String( color ) ) );

    // The crest is drawn into the frame, so the frame is first copied into a picture of its own;
    // the sprite from AGG is const and stays as it is.
    const norvane::Sprite & frame = norvane::AGG::GetICN( ICN::BRCREST, crestFrameIndex );
    norvane::Image picture( frame.width(), frame.height() );
    norvane::Copy( frame, picture );
    const int crest = Color::GetIndex( color );
    // Without this test a colour outside the six would pick the frame sprite itself or an index
    // past it. Such a colour gets the empty frame.
    if ( crest >= 0 && static_cast<uint32_t>( crest ) < crestFrameIndex ) {
        norvane::Blit( norvane::AGG::GetICN( ICN::BRCREST, static_cast<uint32_t>( crest ) ), picture, 4, 4 );
    }

    // showMessage receives a pointer to this element, so it has to live until the message is
    // closed.
    const norvane::CustomImageDialogElement crestElement( std::move( picture ) );
    norvane::showMessage( norvane::Text( "", turnMessageTextFont ), norvane::Text( text, turnMessageTextFont ), Dialog::BUTTONS_OK,
                          { &crestElement } );
}

norvane::GameMode Game::StartBattleOnly()
{
    Battle::Only battle;
    // When the settings screen returns false no battle starts; the main menu follows either way.
    if ( battle.ChangeSettings() ) {
        battle.StartBattle();
    }
    return norvane::GAME_MAIN_MENU;
}

void Game::OpenCastleDialog( Castle & castle, const bool updateFocus )
{
    Interface::Basic & basic = Interface::Basic::Get();
    basic.record( "Game::OpenCastleDialog " + castle.GetName() + ( updateFocus ? " from map" : "" ) );

    const CursorRestorer cursorRestorer( true, 0x1000 );
    Mixer::Stop( -1 );
    Interface::StatusWindow::ResetTimer();

    Kingdom & kingdom = turnKingdom();
    // Counted before any town screen opens: a longer list afterwards is how a hero gained there is
    // noticed.
    const size_t heroesBefore = kingdom.GetHeroes().size();
    const KingdomCastles & towns = kingdom.GetCastles();

    size_t position = positionIn( towns, &castle );
    const bool ownTown = position < towns.size();
    Castle * lastOpened = &castle;
    // A town outside the current kingdom's list opens once at most, and only for a friend, with no
    // stepping to its neighbours.
    if ( !ownTown ) {
        // Between turns there is no current player, and so nobody's ally.
        if ( castle.isFriends( Color::FromInt( Settings::Get().GetPlayers().getCurrentColor() ) ) ) {
            castle.OpenDialog( true, false );
        }
    }
    else {
        int result = 0;
        while ( position < towns.size() ) {
            lastOpened = towns[position];
            // Result 1 leaves, 2 and 4 go to the next town, 3 and 5 to the previous one, and any
            // other value opens the same town again. After 4 or 5 the next call also gets true as
            // its second argument: from town 2 of 3, result 4 opens town 0 that way.
            result = lastOpened->OpenDialog( false, result == 4 || result == 5 );
            if ( result == 1 ) {
                break;
            }
            if ( result == 2 || result == 4 ) {
                position = stepAround( position, towns.size(), true );
            }
            else if ( result == 3 || result == 5 ) {
                position = stepAround( position, towns.size(), false );
            }
        }
    }

    if ( updateFocus ) {
        const KingdomHeroes & heroes = kingdom.GetHeroes();
        Heroes * guest = lastOpened->GetHeroes().first;
        // A gained hero comes before everything else. The index relies on new heroes joining at
        // the end of the list: with 2 before and 3 now, heroes[2] is the new one. After that the
        // town last opened counts, not the one the call began with, and its guest goes before the
        // town itself.
        if ( heroes.size() > heroesBefore ) {
            basic.SetFocus( heroes[heroesBefore] );
        }
        else if ( !ownTown ) {
            basic.ResetFocus( 1 );
        }
        else if ( guest != nullptr ) {
            basic.SetFocus( guest );
        }
        else {
            basic.SetFocus( lastOpened );
        }
    }
    else {
        Game::restoreSoundsForCurrentFocus();
    }

    basic.RedrawFocus();
}

void Game::OpenHeroesDialog( Heroes & hero, const bool updateFocus, const bool windowAnimation, const bool disableDismiss )
{
    Interface::Basic & basic = Interface::Basic::Get();
    basic.record( "Game::OpenHeroesDialog " + hero.GetName() + " " + std::to_string( updateFocus ) + " " +
                  std::to_string( windowAnimation ) + " " + std::to_string( disableDismiss ) );

    const CursorRestorer cursorRestorer( true, 0x1000 );
    Interface::StatusWindow::ResetTimer();
    bool fadeIn = Settings::Get().ExtGameUseFade() && norvane::Display::instance().isDefaultSize();

    const KingdomHeroes & heroes = world.GetKingdom( hero.GetColor() ).GetHeroes();
    size_t position = positionIn( heroes, &hero );
    // A hero missing from its kingdom's list gets no screen, but the focus is still reset when
    // asked for, and redrawn.
    if ( position >= heroes.size() ) {
        if ( updateFocus ) {
            basic.ResetFocus( 1 );
        }
        basic.RedrawFocus();
        return;
    }

    Heroes * shown = &hero;
    bool dismissed = false;
    int result = Dialog::ZERO;
    while ( position < heroes.size() ) {
        shown = heroes[position];
        result = shown->OpenDialog( false, fadeIn, disableDismiss, false );
        // Only the first screen may fade in; stepping to a neighbour shows the next one without
        // it.
        fadeIn = false;
        if ( result == Dialog::CANCEL ) {
            break;
        }
        // The loop ends at once, because the position was found before the hero's release and may
        // no longer fit the list.
        if ( result == Dialog::DISMISS ) {
            dismissHero( *shown, windowAnimation );
            dismissed = true;
            break;
        }
        if ( result == Dialog::PREV ) {
            position = stepAround( position, heroes.size(), false );
        }
        else if ( result == Dialog::NEXT ) {
            position = stepAround( position, heroes.size(), true );
        }
    }

    // After a dismissal dismissHero has already reset the focus, and setting it here would bring
    // back the released hero. Otherwise it goes to the hero shown last, which may not be the one
    // first opened.
    if ( updateFocus && !dismissed && result == Dialog::CANCEL ) {
        basic.SetFocus( shown );
    }
    basic.RedrawFocus();
}
