/*
 * Runs the set-up of a single battle in one modal loop and then hands both sides to the battle
 * loader. ChangeSettings wraps runSettings, which opens the window, fills the sides and edits the
 * world's heroes in place, so leaving the screen undoes no edit. The hero pointers drive
 * everything: whenever one is set, updateHero must follow, because the drawing and event code
 * dereferences that side's indicators and bars without testing them. StartBattle uses the heroes,
 * players and army pointers that outlive the screen, so it belongs after ChangeSettings has
 * returned true.
 */
#include "battle_only.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "agg_image.h"
#include "army_bar.h"
#include "artifacts_bar.h"
#include "battle_loader.h"
#include "color.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_game.h"
#include "dialog_input.h"
#include "dialog_message.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "heroes_indicator.h"
#include "icn.h"
#include "image.h"
#include "localevent.h"
#include "monster.h"
#include "race.h"
#include "screen.h"
#include "settings.h"
#include "skill.h"
#include "skill_bar.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_text.h"
#include "ui_window.h"
#include "world.h"

namespace {
    // The hero picker's answer when nothing was chosen, and the id a side without a hero presets it to.
    constexpr int noHeroId = 72;
    // The generated sheet of the short confirm button: released and pressed.
    constexpr int startButtonSheet = 891;

    constexpr int32_t screenWidth = 640;
    constexpr int32_t screenHeight = 480;
    constexpr int32_t portraitWidth = 101;
    constexpr int32_t portraitHeight = 93;
    // Equals the distance between the tops in primarySkillRows, so the four clickable cells touch
    // without a gap or an overlap.
    constexpr int32_t skillCellSize = 33;
    constexpr int32_t controlBoxSize = 24;

    // Where each side's widgets stand, from the inner corner of the screen.
    struct SideLayout
    {
        norvane::Point portrait;
        // Left edge of the cells editPrimarySkills tests for clicks. It is separate from
        // primaryBar, where the bar itself stands: 215 against 216 on the left, 390 against 389 on
        // the right.
        int32_t skillColumn;
        norvane::Point primaryBar;
        norvane::Point primaryTextOffset;
        norvane::Point morale;
        norvane::Point luck;
        norvane::Point secondaryBar;
        norvane::Point armyBar;
        norvane::Point artifactsBar;
    };

    // The two sides are close to mirror images but not exact ones, so neither can be computed from
    // the other. The left portrait covers 93 to 193; its mirror in a 640 wide screen would start
    // at 640 - 93 - 101 = 446, while the right one stands at 445.
    const SideLayout leftSide{ { 93, 72 }, 215, { 216, 51 }, { 70, -25 }, { 34, 75 }, { 34, 115 }, { 22, 199 }, { 36, 267 }, { 23, 347 } };
    const SideLayout rightSide{ { 445, 72 }, 390, { 389, 51 }, { -70, -25 }, { 566, 75 }, { 566, 115 }, { 353, 199 }, { 381, 267 }, { 367, 347 } };

    const norvane::Point humanBoxOffset{ 500, 425 };
    const norvane::Point aiBoxOffset{ 575, 425 };

    // The four primary skill cells from the top, with the headers of their number dialogs.
    struct PrimarySkillRow
    {
        int skill;
        // Distance from the inner corner of the screen, not from the bar: the caller passes
        // origin.y and the row's top is added to it.
        int32_t top;
        const char * header;
    };

    const PrimarySkillRow primarySkillRows[] = { { Skill::Primary::ATTACK, 50, "Set Attack Skill" },
                                                 { Skill::Primary::DEFENSE, 83, "Set Defense Skill" },
                                                 { Skill::Primary::POWER, 116, "Set Power Skill" },
                                                 { Skill::Primary::KNOWLEDGE, 149, "Set Knowledge Skill" } };

    norvane::Point at( const norvane::Point & origin, const norvane::Point & offset )
    {
        return { origin.x + offset.x, origin.y + offset.y };
    }

    // Every cell of the skill bar can be edited only when the hero's list holds eight entries.
    void padSecondarySkills( Heroes & hero )
    {
        hero.GetSecondarySkills().FillMax( Skill::Secondary() );
    }

    // One half of the title: "%{raceN} %{nameN}" for a hero, "Monsters" without one.
    std::string titlePart( const Heroes * hero, const char * format, const char * raceKey, const char * nameKey )
    {
        if ( hero == nullptr ) {
            return Translation::gettext( "Monsters" );
        }
        std::string text = Translation::gettext( format );
        StringReplace( text, nameKey, hero->GetName() );
        StringReplace( text, raceKey, Race::String( hero->GetRace() ) );
        return text;
    }

    // A hero whose portrait is empty leaves the window's picture showing; the filled box with
    // "N/A" is only for a side without a hero. The text is centred across the width: a 31 pixel
    // text in the 101 pixel area starts 35 pixels in. Its top is 93 / 2 - 8 = 38 pixels down, by
    // integer division.
    void drawPortrait( const Heroes * hero, const norvane::Rect & area, norvane::Image & display )
    {
        if ( hero != nullptr ) {
            const norvane::Image & portrait = hero->GetPortrait( Heroes::PORT_BIG );
            if ( !portrait.empty() ) {
                norvane::Blit( portrait, display, area.x, area.y );
            }
            return;
        }
        norvane::Fill( display, area.x, area.y, area.width, area.height, 0 );
        const Text text( Translation::gettext( "N/A" ), LegacyFont::NORMAL );
        text.Blit( area.x + ( area.width - text.w() ) / 2, area.y + area.height / 2 - 8, display );
    }
} // namespace

Battle::ControlInfo::ControlInfo( const norvane::Point & humanCorner, const norvane::Point & aiCorner, const int control )
    : result( control ), rtLocal( humanCorner.x, humanCorner.y, controlBoxSize, controlBoxSize ),
      rtAI( aiCorner.x, aiCorner.y, controlBoxSize, controlBoxSize )
{}

void Battle::ControlInfo::Redraw() const
{
    norvane::Display & display = norvane::Display::instance();
    const norvane::Sprite & box = norvane::AGG::GetICN( ICN::CELLWIN, 1 );
    const norvane::Sprite & mark = norvane::AGG::GetICN( ICN::CELLWIN, 2 );

    // Draws one box with its tick and label. The tick depends on a bit of result, so a click
    // handler has to change result before the redraw for the mark to move. The label starts 5
    // pixels past the box: for the human box at 500 that is 529, which leaves 46 pixels before the
    // AI box at 575.
    const auto drawBox = [&display, &box, &mark, this]( const norvane::Rect & area, const int bit, const char * label ) {
        norvane::Blit( box, display, area.x, area.y );
        if ( ( result & bit ) != 0 ) {
            norvane::Blit( mark, display, area.x + 3, area.y + 2 );
        }
        const Text text( Translation::gettext( label ), LegacyFont::SMALL );
        text.Blit( area.x + area.width + 5, area.y + 5, display );
    };
    drawBox( rtLocal, CONTROL_HUMAN, "Human" );
    drawBox( rtAI, CONTROL_AI, "AI" );
}

// The right player has no colour until updateHero gives it one together with a hero. A battle
// against monsters therefore reaches StartBattle with Color::NONE on that side.
Battle::Only::Only()
    : _player1( Color::BLUE )
    , _player2( Color::NONE )
{
    _player1.SetControl( CONTROL_HUMAN );
    _player2.SetControl( CONTROL_AI );
}

Battle::Only::~Only() = default;

// The picture covers the whole 640 by 480 area, so whatever else stands on the screen is wiped and
// has to be drawn again afterwards; redrawAll does that for the widgets, and its caller for the
// start button.
void Battle::Only::RedrawBaseInfo( const norvane::Point & origin ) const
{
    norvane::Display & display = norvane::Display::instance();
    norvane::Blit( norvane::AGG::GetICN( ICN::SWAPWIN, 0 ), 0, 0, display, origin.x, origin.y, screenWidth, screenHeight );

    const std::string title = titlePart( _hero1, "%{race1} %{name1}", "%{race1}", "%{name1}" ) + " " + Translation::gettext( "vs" ) + " "
                              + titlePart( _hero2, "%{race2} %{name2}", "%{race2}", "%{name2}" );
    const Text titleText( title, LegacyFont::NORMAL );
    // Centred on the middle of the screen: a title 200 pixels wide starts at 320 - 100 = 220.
    titleText.Blit( origin.x + 320 - titleText.w() / 2, origin.y + 29, display );

    drawPortrait( _hero1, { origin.x + leftSide.portrait.x, origin.y + leftSide.portrait.y, portraitWidth, portraitHeight }, display );
    drawPortrait( _hero2, { origin.x + rightSide.portrait.x, origin.y + rightSide.portrait.y, portraitWidth, portraitHeight }, display );

    // Either bar may be null here: the first call comes before any bar is made, and a side without
    // a hero has none.
    norvane::RedrawPrimarySkillInfo( origin, _primarySkillsBar1.get(), _primarySkillsBar2.get() );
}

void Battle::Only::UpdateHero1( const norvane::Point & origin )
{
    updateHero( false, origin );
}

void Battle::Only::UpdateHero2( const norvane::Point & origin )
{
    updateHero( true, origin );
}

void Battle::Only::updateHero( const bool right, const norvane::Point & origin )
{
    std::unique_ptr<PrimarySkillsBar> & primaryBar = right ? _primarySkillsBar2 : _primarySkillsBar1;
    std::unique_ptr<SecondarySkillsBar> & secondaryBar = right ? _secondarySkillsBar2 : _secondarySkillsBar1;
    std::unique_ptr<ArtifactsBar> & artifactsBar = right ? _artifactsBar2 : _artifactsBar1;
    std::unique_ptr<ArmyBar> & armyBar = right ? _armyBar2 : _armyBar1;
    // The bars were built for the previous hero, so they go before anything else, also when the
    // side turns out to have no hero. The indicators are kept, for the reason given where they are
    // reused.
    primaryBar.reset();
    secondaryBar.reset();
    artifactsBar.reset();
    armyBar.reset();

    Heroes * hero = right ? _hero2 : _hero1;
    if ( hero == nullptr ) {
        return;
    }

    const SideLayout & layout = right ? rightSide : leftSide;
    Player & player = right ? _player2 : _player1;
    player.SetColor( right ? Color::RED : Color::BLUE );
    player.SetRace( hero->GetRace() );

    std::unique_ptr<MoraleIndicator> & morale = right ? _moraleIndicator2 : _moraleIndicator1;
    // An existing indicator is given the new hero instead of being replaced. A new one would take
    // its background from the screen as it is now, with the old indicator already drawn there, and
    // would keep restoring that image.
    if ( morale ) {
        morale->SetHero( hero );
    }
    else {
        morale = std::make_unique<MoraleIndicator>( hero );
        morale->SetPos( at( origin, layout.morale ) );
    }
    std::unique_ptr<LuckIndicator> & luck = right ? _luckIndicator2 : _luckIndicator1;
    if ( luck ) {
        luck->SetHero( hero );
    }
    else {
        luck = std::make_unique<LuckIndicator>( hero );
        luck->SetPos( at( origin, layout.luck ) );
    }

    primaryBar = std::make_unique<PrimarySkillsBar>( hero, true );
    primaryBar->SetGrid( 1, 4 );
    primaryBar->SetVerticalSpace( -1 );
    primaryBar->SetTextOff( layout.primaryTextOffset.x, layout.primaryTextOffset.y );
    primaryBar->SetPos( origin.x + layout.primaryBar.x, origin.y + layout.primaryBar.y );

    secondaryBar = std::make_unique<SecondarySkillsBar>( *hero, true, true );
    // One row of eight cells, matching the eight entries padSecondarySkills ensures; both places
    // that set a hero pad the list before coming here.
    secondaryBar->SetGrid( 8, 1 );
    secondaryBar->SetHorizontalSpace( -1 );
    secondaryBar->SetContent( hero->GetSecondarySkills().ToVector() );
    secondaryBar->SetPos( origin.x + layout.secondaryBar.x, origin.y + layout.secondaryBar.y );

    artifactsBar = std::make_unique<ArtifactsBar>( hero, true, false, true, true, nullptr );
    artifactsBar->SetGrid( 7, 2 );
    artifactsBar->SetHorizontalSpace( 2 );
    artifactsBar->SetVerticalSpace( 2 );
    artifactsBar->SetContent( hero->GetBagArtifacts() );
    artifactsBar->SetPos( origin.x + layout.artifactsBar.x, origin.y + layout.artifactsBar.y );

    ( right ? _army2 : _army1 ) = &hero->GetArmy();
    // Reads the army pointer set just above, so the two steps cannot be swapped: the bar would
    // show the previous army.
    makeArmyBar( right, origin );
}

// Kept apart from updateHero because the monsters need an army bar although their side has no
// hero. A null army just leaves the side without a bar.
void Battle::Only::makeArmyBar( const bool right, const norvane::Point & origin )
{
    std::unique_ptr<ArmyBar> & armyBar = right ? _armyBar2 : _armyBar1;
    Army * army = right ? _army2 : _army1;
    armyBar.reset();
    if ( army == nullptr ) {
        return;
    }
    const SideLayout & layout = right ? rightSide : leftSide;
    armyBar = std::make_unique<ArmyBar>( army, true, false, true );
    armyBar->SetGrid( 5, 1 );
    armyBar->SetHorizontalSpace( 2 );
    armyBar->SetPos( origin.x + layout.armyBar.x, origin.y + layout.armyBar.y );
}

bool Battle::Only::pickHero( const bool right, const norvane::Point & origin )
{
    // A reference to the member itself, so the assignment further down changes the side. It is
    // written only after every check has passed; a cancelled, refused or unknown choice leaves the
    // side and its widgets untouched.
    Heroes *& hero = right ? _hero2 : _hero1;
    const Heroes * other = right ? _hero1 : _hero2;

    const int picked = Dialog::SelectHeroes( hero != nullptr ? hero->GetID() : noHeroId );
    // A cancelled picker answers "no hero", which must never be mistaken for the other side's empty place.
    if ( picked == noHeroId ) {
        return false;
    }
    if ( other != nullptr && picked == other->GetID() ) {
        Dialog::Message( Translation::gettext( "Error" ), Translation::gettext( "Please select another hero." ), LegacyFont::NORMAL,
                         Dialog::OK );
        return false;
    }
    Heroes * chosen = world.GetHeroes( picked );
    if ( chosen == nullptr ) {
        return false;
    }

    hero = chosen;
    padSecondarySkills( *hero );
    updateHero( right, origin );
    // The choice of control is made at most once per run of the screen, and only when the right
    // side has a hero. Later hero changes keep it and the control already chosen.
    if ( right && _player2.isControlLocal() && !_controlInfo ) {
        _controlInfo = std::make_unique<ControlInfo>( at( origin, humanBoxOffset ), at( origin, aiBoxOffset ), _player2.GetControl() );
    }
    return true;
}

bool Battle::Only::editPrimarySkills( Heroes & hero, const int32_t column, const int32_t top )
{
    LocalEvent & le = LocalEvent::Get();
    for ( const PrimarySkillRow & row : primarySkillRows ) {
        // The rows are 33 apart and 33 high: a click 100 below `top` lies in the row from 83 to
        // 115, which is Defense.
        if ( !le.MouseClickLeft( { column, top + row.top, skillCellSize, skillCellSize } ) ) {
            continue;
        }
        // The dialog offers 0 to 20; a value outside, as a saved hero may carry, starts at the nearer end.
        uint32_t value = static_cast<uint32_t>( std::clamp( hero.GetOwnSkillValue( row.skill ), 0, 20 ) );
        if ( Dialog::SelectCount( Translation::gettext( row.header ), 0, 20, value ) ) {
            hero.SetOwnSkillValue( row.skill, static_cast<int>( value ) );
            return true;
        }
        // The click belonged to this cell, so a cancelled dialog ends the search instead of trying
        // the remaining rows.
        return false;
    }
    return false;
}

// The background goes first because it covers everything. The indicators and bars of a side are
// guarded by its hero alone, as updateHero makes them together; the army bars have their own test
// because monsters have one without a hero.
void Battle::Only::redrawAll( const norvane::Point & origin )
{
    norvane::Display & display = norvane::Display::instance();
    RedrawBaseInfo( origin );
    if ( _hero1 != nullptr ) {
        _moraleIndicator1->Redraw();
        _luckIndicator1->Redraw();
        _secondarySkillsBar1->Redraw( display );
        _artifactsBar1->Redraw( display );
    }
    if ( _armyBar1 ) {
        _armyBar1->Redraw( display );
    }
    if ( _hero2 != nullptr ) {
        _moraleIndicator2->Redraw();
        _luckIndicator2->Redraw();
        _secondarySkillsBar2->Redraw( display );
        _artifactsBar2->Redraw( display );
    }
    if ( _armyBar2 ) {
        _armyBar2->Redraw( display );
    }
    if ( _controlInfo ) {
        _controlInfo->Redraw();
    }
}

bool Battle::Only::ChangeSettings()
{
    const CursorRestorer cursorRestorer( true, 0x1000 );
    norvane::Display & display = norvane::Display::instance();
    const bool result = runSettings( display );
    // The window is destroyed when runSettings returns and only then puts back the old picture, so
    // showing that picture has to happen out here.
    display.render();
    return result;
}

bool Battle::Only::runSettings( norvane::Display & display )
{
    // The window puts back the screen under it when it goes, after the widgets that drew on it.
    norvane::StandardWindow window( screenWidth, screenHeight, display );
    window.render();
    const norvane::Point origin( window.activeArea().x, window.activeArea().y );

    _hero1 = world.GetHeroes( 0 );
    if ( _hero1 != nullptr ) {
        padSecondarySkills( *_hero1 );
        _army1 = &_hero1->GetArmy();
    }

    // The indicators keep what lies under them when they are made, which must be the window's own picture.
    RedrawBaseInfo( origin );
    UpdateHero1( origin );
    // A right hero can only come from an earlier run of the screen, and its skill list was padded
    // when it was picked.
    if ( _hero2 != nullptr ) {
        UpdateHero2( origin );
    }

    // Each opening puts 100 peasants back into the first slot, whatever was edited there before;
    // the other slots are not touched.
    _monsters.GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 100 );
    _army2 = _hero2 != nullptr ? &_hero2->GetArmy() : &_monsters;
    // Without a right hero this is the call that gives the monsters their bar, since updateHero
    // makes none for an empty side.
    makeArmyBar( true, origin );

    if ( _hero2 != nullptr && _player2.isControlLocal() && !_controlInfo ) {
        _controlInfo = std::make_unique<ControlInfo>( at( origin, humanBoxOffset ), at( origin, aiBoxOffset ), _player2.GetControl() );
    }
    redrawAll( origin );

    // The start button stands where the meeting's exit button is drawn on the window's picture: a clean strip of the
    // picture covers that first.
    norvane::Copy( norvane::AGG::GetICN( ICN::SWAPWIN, 0 ), 122, 428, display, origin.x + 276, origin.y + 428, 84, 32 );
    const norvane::Sprite & released = norvane::AGG::GetICN( startButtonSheet, 0 );
    const norvane::Sprite & pressed = norvane::AGG::GetICN( startButtonSheet, 1 );
    norvane::ButtonSprite buttonStart = norvane::makeButtonWithShadow( origin.x + ( screenWidth - released.width() ) / 2, origin.y + 428,
                                                                       released, pressed, display, { -4, 6 } );
    buttonStart.draw( display );
    display.render();

    // The same rectangles RedrawBaseInfo draws the portraits in, kept for the click tests of the
    // loop.
    _portraitArea1 = { origin.x + leftSide.portrait.x, origin.y + leftSide.portrait.y, portraitWidth, portraitHeight };
    _portraitArea2 = { origin.x + rightSide.portrait.x, origin.y + rightSide.portrait.y, portraitWidth, portraitHeight };

    bool result = false;
    LocalEvent & le = LocalEvent::Get();
    while ( le.HandleEvents( true, false ) ) {
        // Collects the changes of one pass, so that several of them cost a single redraw at its
        // end.
        bool redraw = false;

        le.MousePressLeft( buttonStart.area() ) ? buttonStart.drawOnPress( display ) : buttonStart.drawOnRelease( display );

        if ( le.MouseClickLeft( buttonStart.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
            result = true;
            break;
        }
        if ( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ) {
            break;
        }

        if ( le.MouseClickLeft( _portraitArea1 ) ) {
            redraw = pickHero( false, origin );
        }
        else if ( le.MouseClickLeft( _portraitArea2 ) ) {
            redraw = pickHero( true, origin );
        }

        if ( _hero1 != nullptr && editPrimarySkills( *_hero1, origin.x + leftSide.skillColumn, origin.y ) ) {
            redraw = true;
        }
        if ( _hero2 != nullptr && editPrimarySkills( *_hero2, origin.x + rightSide.skillColumn, origin.y ) ) {
            redraw = true;
        }

        // Armies and artifacts stay on their side: each bar handles its events alone.
        if ( _armyBar1 && le.MouseCursor( _armyBar1->GetArea() ) && _armyBar1->QueueEventProcessing( nullptr ) ) {
            if ( _armyBar2 ) {
                _armyBar2->ResetSelected();
            }
            if ( _artifactsBar1 ) {
                _artifactsBar1->ResetSelected();
            }
            else if ( _artifactsBar2 ) {
                _artifactsBar2->ResetSelected();
            }
            redraw = true;
        }
        if ( _armyBar2 && le.MouseCursor( _armyBar2->GetArea() ) && _armyBar2->QueueEventProcessing( nullptr ) ) {
            if ( _armyBar1 ) {
                _armyBar1->ResetSelected();
            }
            if ( _artifactsBar1 ) {
                _artifactsBar1->ResetSelected();
            }
            else if ( _artifactsBar2 ) {
                _artifactsBar2->ResetSelected();
            }
            redraw = true;
        }
        if ( _artifactsBar1 && le.MouseCursor( _artifactsBar1->GetArea() ) && _artifactsBar1->QueueEventProcessing( nullptr ) ) {
            if ( _artifactsBar2 ) {
                _artifactsBar2->ResetSelected();
            }
            if ( _armyBar1 ) {
                _armyBar1->ResetSelected();
            }
            else if ( _armyBar2 ) {
                _armyBar2->ResetSelected();
            }
            redraw = true;
        }
        if ( _artifactsBar2 && le.MouseCursor( _artifactsBar2->GetArea() ) && _artifactsBar2->QueueEventProcessing( nullptr ) ) {
            if ( _artifactsBar1 ) {
                _artifactsBar1->ResetSelected();
            }
            if ( _armyBar1 ) {
                _armyBar1->ResetSelected();
            }
            else if ( _armyBar2 ) {
                _armyBar2->ResetSelected();
            }
            redraw = true;
        }

        for ( const bool right : { false, true } ) {
            if ( ( right ? _hero2 : _hero1 ) == nullptr ) {
                continue;
            }
            const MoraleIndicator & morale = right ? *_moraleIndicator2 : *_moraleIndicator1;
            const LuckIndicator & luck = right ? *_luckIndicator2 : *_luckIndicator1;
            PrimarySkillsBar & primaryBar = right ? *_primarySkillsBar2 : *_primarySkillsBar1;
            SecondarySkillsBar & secondaryBar = right ? *_secondarySkillsBar2 : *_secondarySkillsBar1;
            if ( le.MouseCursor( morale.GetArea() ) ) {
                MoraleIndicator::QueueEventProcessing( morale );
            }
            else if ( le.MouseCursor( luck.GetArea() ) ) {
                LuckIndicator::QueueEventProcessing( luck );
            }
            else if ( le.MouseCursor( primaryBar.GetArea() ) ) {
                // The bar is asked first and the flag joined after it: the other way round, an
                // earlier change in this pass would short-circuit the call and the bar would miss
                // its event.
                redraw = primaryBar.QueueEventProcessing() || redraw;
            }
            else if ( le.MouseCursor( secondaryBar.GetArea() ) ) {
                redraw = secondaryBar.QueueEventProcessing() || redraw;
            }
        }

        if ( _controlInfo && _hero2 != nullptr ) {
            // A click on the box already in force does nothing. Otherwise the tick and the
            // player's control change together, as the first is drawn and the second is what
            // StartBattle uses.
            if ( le.MouseClickLeft( _controlInfo->rtLocal ) && _player2.isControlAI() ) {
                _controlInfo->result = CONTROL_HUMAN;
                _player2.SetControl( CONTROL_HUMAN );
                redraw = true;
            }
            else if ( le.MouseClickLeft( _controlInfo->rtAI ) && _player2.isControlHuman() ) {
                _controlInfo->result = CONTROL_AI;
                _player2.SetControl( CONTROL_AI );
                redraw = true;
            }
        }

        if ( redraw ) {
            redrawAll( origin );
            // Comes after redrawAll, whose background has just painted over the button.
            buttonStart.draw( display );
            display.render();
        }
    }

    // The widgets are members and would outlive the local window, so they are dropped by hand
    // while it still exists. It also makes the next run build its indicators afresh, at the
    // position and over the picture of the new window.
    releaseWidgets();
    return result;
}

// Drops only what belongs to the screen. The heroes, army pointers and players stay, because
// StartBattle reads them after the screen has closed.
void Battle::Only::releaseWidgets()
{
    _moraleIndicator1.reset();
    _moraleIndicator2.reset();
    _luckIndicator1.reset();
    _luckIndicator2.reset();
    _primarySkillsBar1.reset();
    _primarySkillsBar2.reset();
    _secondarySkillsBar1.reset();
    _secondarySkillsBar2.reset();
    _armyBar1.reset();
    _armyBar2.reset();
    _artifactsBar1.reset();
    _artifactsBar2.reset();
    _controlInfo.reset();
}

// The order matters: players and kingdoms are set up first, then both sides are held as AI while
// the heroes are recruited, and the chosen controls are put in place just before the battle.
void Battle::Only::StartBattle()
{
    Settings & conf = Settings::Get();
    Players & players = conf.GetPlayers();
    players.Init( _player1.GetColor() | _player2.GetColor() );
    world.InitKingdoms();

    Players::SetPlayerRace( _player1.GetColor(), _player1.GetRace() );
    Players::SetPlayerRace( _player2.GetColor(), _player2.GetRace() );
    players.setCurrentColor( _player1.GetColor() );

    // Recruiting asks the kingdoms, which must not yet treat a side as a person's.
    Players::SetPlayerControl( _player1.GetColor(), CONTROL_AI );
    Players::SetPlayerControl( _player2.GetColor(), CONTROL_AI );

    if ( _hero1 == nullptr ) {
        return;
    }

    // Taken after the screen's edits, so a hero begins with the full spell points of the skills
    // set there.
    _hero1->SetSpellPoints( _hero1->GetMaxSpellPoints() );
    _hero1->Recruit( _player1.GetColor(), { 5, 5 } );
    if ( _hero2 != nullptr ) {
        _hero2->SetSpellPoints( _hero2->GetMaxSpellPoints() );
        // One tile away from the left hero's { 5, 5 }, so the two heroes do not share a place on
        // the map.
        _hero2->Recruit( _player2.GetColor(), { 5, 6 } );
    }

    Players::SetPlayerControl( _player1.GetColor(), _player1.GetControl() );
    Players::SetPlayerControl( _player2.GetColor(), _player2.GetControl() );

    // The left army is passed first. If the set-up screen never ran, the right army pointer is
    // still null and the monster army stands in. The left hero's index is read after recruiting,
    // which is when the hero has been given its place.
    Battle::Loader( _hero1->GetArmy(), _army2 != nullptr ? *_army2 : _monsters, _hero1->GetIndex() + 1 );
}
