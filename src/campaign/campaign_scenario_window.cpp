/*
 * Draws the campaign scenario screen and runs its event loop, turning clicks and keys into the
 * next game mode. The constructor centres the window and preselects the first bonus. draw() has to
 * run once before run(), because it creates the bonus and icon buttons whose areas the loop tests;
 * a second call would add them again. The bonus is the one choice kept inside the window, and it
 * goes to startScenario(). A click on another scenario writes it to the shared progress record and
 * leaves, instead of updating the model in place.
 */
#include "campaign_scenario_window.h"

#include <cstdint>
#include <string>
#include <vector>

#include "agg_async.h"
#include "agg_image.h"
#include "campaign_awards.h"
#include "campaign_bonus.h"
#include "campaign_play.h"
#include "campaign_savedata.h"
#include "campaign_scenario_screen.h"
#include "dialog.h"
#include "dialog_message.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "localevent.h"
#include "screen.h"
#include "text.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_button_group.h"
#include "ui_dialog.h"
#include "ui_text.h"

namespace {
    // Positions inside the window.
    constexpr int32_t commandButtonsY = 431;
    constexpr int32_t viewIntroX = 22;
    constexpr int32_t restartX = 195;
    constexpr int32_t okayX = 367;
    constexpr int32_t cancelX = 511;

    constexpr int32_t titlePictureX = 24;
    constexpr int32_t titlePictureY = 25;

    constexpr uint32_t radioPressedFrame = 8;
    constexpr int32_t radioX = 590;
    constexpr int32_t radioY = 199;
    // Radio buttons, bonus names and bonus help areas step by the same height. Bonus 2 has its
    // button at 199 + 44 = 243, its name centred at 253 and its help area from 242.
    constexpr int32_t bonusRowHeight = 22;
    // A bonus is also chosen by a click on its name, left of its radio button.
    constexpr int32_t bonusNameReach = 170;
    constexpr int32_t bonusNameX = 425;
    constexpr int32_t bonusNameCentreY = 209;
    constexpr int32_t bonusNameWidth = 160;

    constexpr int32_t helpColumnX = 414;
    constexpr int32_t helpColumnWidth = 200;
    constexpr int32_t bonusHelpY = 198;

    constexpr int32_t awardColumnX = 425;
    constexpr int32_t awardColumnWidth = 180;

    constexpr int32_t daysCentreX = 582;
    constexpr int32_t daysTop = 31;
    constexpr int32_t titleBoxX = 197;
    constexpr int32_t titleBoxWidth = 200;
    constexpr int32_t titleCentreY = 97;
    constexpr int32_t numberCentreX = 172;
    constexpr int32_t briefingX = 34;
    constexpr int32_t briefingY = 132;
    constexpr int32_t briefingWidth = 356;

    void showHelpWhileHeld( const std::string & title, const std::string & body )
    {
        norvane::showMessage( norvane::Text( title, { norvane::FontSize::NORMAL, norvane::FontColor::YELLOW } ),
                              norvane::Text( body, { norvane::FontSize::NORMAL, norvane::FontColor::WHITE } ), 0 );
    }

    // The radio button's released look is the background under it, so that a released button shows the window as
    // it is.
    norvane::Sprite radioReleasedLook( const norvane::Sprite & background, const norvane::Sprite & pressed )
    {
        // The same size and offset as the pressed picture, so that switching looks does not shift
        // the button.
        norvane::Sprite released( pressed.width(), pressed.height(), pressed.x(), pressed.y() );
        released.reset();
        // Cut at the first row and used for every row, so the background has to look alike beside
        // all bonuses.
        norvane::Copy( background, radioX + pressed.x(), radioY + pressed.y(), released, 0, 0, pressed.width(), pressed.height() );
        return released;
    }

    // One line cut to the width, its middle on `centreY`.
    void drawLineCut( const std::string & text, const int32_t x, const int32_t centreY, const int32_t maxWidth, norvane::Image & output )
    {
        const Text line( text, LegacyFont::NORMAL );
        line.Blit( x, centreY - line.h() / 2, maxWidth, output );
    }
} // namespace

void Campaign::playCampaignMusic( const int campaignId )
{
    const int track = Campaign::getCampaignMusic( campaignId );
    if ( track != 0 ) {
        AGG::PlayMusic( track, true, false );
    }
}

// The model must be valid: currentData() is null otherwise, and it is dereferenced here.
Campaign::ScenarioScreenWindow::ScenarioScreenWindow( const ScenarioScreenModel & model, const norvane::GameMode prevMode,
                                                      const bool restartMode )
    : _model( model ), _data( *model.currentData() ), _prevMode( prevMode ), _restartMode( restartMode ),
      _background( norvane::AGG::GetICN( model.sheets().background, 0 ) )
{
    const norvane::Display & display = norvane::Display::instance();
    // On an 800 by 600 display a 640 by 480 background gets the origin (80, 60). The positions
    // inside the window are added to this point.
    _origin = { ( display.width() - _background.width() ) / 2, ( display.height() - _background.height() ) / 2 };
    const int buttons = model.sheets().buttons;
    _viewIntro.setPosition( _origin.x + viewIntroX, _origin.y + commandButtonsY );
    // Each command button has two neighbouring frames in the campaign's button sheet, released and
    // then pressed.
    _viewIntro.setICNInfo( buttons, 0, 1 );
    _restart.setPosition( _origin.x + restartX, _origin.y + commandButtonsY );
    _restart.setICNInfo( buttons, 2, 3 );
    _okay.setPosition( _origin.x + okayX, _origin.y + commandButtonsY );
    _okay.setICNInfo( buttons, 4, 5 );
    _cancel.setPosition( _origin.x + cancelX, _origin.y + commandButtonsY );
    _cancel.setICNInfo( buttons, 6, 7 );

    const std::vector<Campaign::ScenarioBonusData> & bonuses = model.bonuses();
    if ( !bonuses.empty() ) {
        // Has to agree with createBonusButtons(), which presses the first button. Without bonuses
        // _selectedBonus keeps its initial value.
        _selectedBonus = bonuses.front();
    }
}

void Campaign::ScenarioScreenWindow::draw()
{
    norvane::Display & display = norvane::Display::instance();
    norvane::Blit( _background, display, _origin.x, _origin.y );
    if ( _model.sheets().title >= 0 ) {
        norvane::Blit( norvane::AGG::GetICN( _model.sheets().title, _model.sheets().titleFrame ), display, _origin.x + titlePictureX,
                       _origin.y + titlePictureY );
    }

    // The first bonus is pressed in here, so the buttons have to be drawn after it.
    createBonusButtons();
    drawCommandButtons();
    _bonusButtons.draw( display );
    drawTexts();
    drawTrackAndIcons();
}

norvane::Rect Campaign::ScenarioScreenWindow::bonusHelpArea( const size_t index ) const
{
    return { _origin.x + helpColumnX, _origin.y + bonusHelpY + bonusRowHeight * static_cast<int32_t>( index ), helpColumnWidth,
             bonusRowHeight };
}

norvane::Rect Campaign::ScenarioScreenWindow::awardHelpArea( const AwardLine & line ) const
{
    // The area is as high as the line spacing, so neighbours meet: with 22 the line centred at 100
    // covers 89 to 111 and the one at 122 begins at 111.
    const int32_t spacing = _model.awardSpacing();
    return { _origin.x + helpColumnX, _origin.y + line.centreY - spacing / 2, helpColumnWidth, spacing };
}

void Campaign::ScenarioScreenWindow::createBonusButtons()
{
    // The same pressed mark in every campaign.
    const norvane::Sprite & pressed = norvane::AGG::GetICN( ICN::CAMPXTRG, radioPressedFrame );
    const norvane::Sprite released = radioReleasedLook( _background, pressed );
    const std::vector<Campaign::ScenarioBonusData> & bonuses = _model.bonuses();
    for ( size_t i = 0; i < bonuses.size(); ++i ) {
        const norvane::Point corner = at( radioX, radioY + bonusRowHeight * static_cast<int32_t>( i ) );
        _bonusButtons.createButton( corner.x, corner.y, released, pressed, static_cast<int>( i ) );
        // The option group works on the buttons owned by _bonusButtons through their addresses, so
        // these must not move or go away while it is in use.
        _bonusOptions.addButton( &_bonusButtons.button( i ) );
    }
    // Comes after the last button is added and before the first press, so that the group hears of
    // each press. chooseBonus() presses the new button and leaves the release of the old one to
    // the group.
    _bonusOptions.subscribeAll();
    if ( !bonuses.empty() ) {
        _bonusButtons.button( 0 ).press();
    }
    for ( size_t i = 0; i < bonuses.size(); ++i ) {
        // A button at x 590 gets an area from 420, which takes in the name at 425. The areas keep
        // the order of the bonuses, so run() can use their index.
        const norvane::Rect area = _bonusButtons.button( i ).area();
        _bonusAreas.push_back( { area.x - bonusNameReach, area.y, area.width + bonusNameReach, area.height } );
    }
}

void Campaign::ScenarioScreenWindow::drawCommandButtons()
{
    norvane::Display & display = norvane::Display::instance();
    _viewIntro.draw( display );
    // Done before drawing, so the button appears disabled from the start.
    if ( !_data.isMapFilePresent() ) {
        _okay.disable();
    }
    // One of the two is out of use in either mode. run() goes by isEnabled(), so the disabled one
    // takes neither clicks nor the accept key.
    norvane::ButtonBase & hidden = _restartMode ? static_cast<norvane::ButtonBase &>( _okay ) : _restart;
    hidden.disable();
    hidden.hide();
    _restartMode ? _restart.draw( display ) : _okay.draw( display );
    _cancel.draw( display );
}

void Campaign::ScenarioScreenWindow::drawTexts()
{
    norvane::Display & display = norvane::Display::instance();

    const Text days( std::to_string( Campaign::CampaignSaveData::Get().getDaysPassed() ), LegacyFont::NORMAL );
    days.Blit( _origin.x + daysCentreX - days.w() / 2, _origin.y + daysTop, display );

    TextBox title( _data.getScenarioName(), LegacyFont::NORMAL, titleBoxWidth );
    // The name wraps at 200 pixels and is centred on 97, so a name of two lines grows both up and
    // down and stays level with the number.
    title.Blit( _origin.x + titleBoxX, _origin.y + titleCentreY - title.h() / 2, display );

    const Text number( std::to_string( _model.shownNumber() ), LegacyFont::NORMAL );
    number.Blit( _origin.x + numberCentreX - number.w() / 2, _origin.y + titleCentreY - number.h() / 2, display );

    TextBox briefing( _data.getDescription(), LegacyFont::NORMAL, briefingWidth );
    briefing.Blit( _origin.x + briefingX, _origin.y + briefingY, display );

    const std::vector<Campaign::ScenarioBonusData> & bonuses = _model.bonuses();
    for ( size_t i = 0; i < bonuses.size(); ++i ) {
        // Cut at 160 pixels, a name ends at 585 at the latest, 5 short of the radio button.
        drawLineCut( bonuses[i].getName(), _origin.x + bonusNameX,
                     _origin.y + bonusNameCentreY + bonusRowHeight * static_cast<int32_t>( i ), bonusNameWidth, display );
    }

    for ( const Campaign::AwardLine & line : _model.awardLines() ) {
        // A width of 100 starts at 425 + 40 = 465; a width of 220 starts at 425 and is cut after
        // 180.
        const int32_t width = Text( line.text, LegacyFont::NORMAL ).w();
        // A line that fits is centred in its column; a longer one starts at the column and is cut there.
        const int32_t x = width <= awardColumnWidth ? awardColumnX + ( awardColumnWidth - width ) / 2 : awardColumnX;
        drawLineCut( line.text, _origin.x + x, _origin.y + line.centreY, awardColumnWidth, display );
    }
}

void Campaign::ScenarioScreenWindow::drawTrackAndIcons()
{
    norvane::Display & display = norvane::Display::instance();
    const norvane::Sprite & track = norvane::AGG::GetICN( _model.trackSheet(), 0 );
    // Icon offsets count from where the track picture is really drawn, its own sprite offset
    // included.
    const norvane::Point trackOrigin{ _origin.x + track.x(), _origin.y + track.y() };
    norvane::Blit( track, display, trackOrigin.x, trackOrigin.y );

    for ( const Campaign::ScenarioIcon & icon : _model.icons() ) {
        const norvane::Point position{ trackOrigin.x + icon.offset.x, trackOrigin.y + icon.offset.y };
        if ( icon.kind == Campaign::ScenarioIcon::CHOOSABLE ) {
            // The button's id and place are the scenario's index in _iconScenarios, so both lists
            // have to grow together.
            _iconButtons.createButton( position.x, position.y, icon.sheet, icon.frame, icon.pressedFrame,
                                       static_cast<int>( _iconScenarios.size() ) );
            _iconScenarios.push_back( icon.scenario );
            continue;
        }
        const norvane::Sprite & picture = norvane::AGG::GetICN( icon.sheet, icon.frame );
        norvane::Blit( picture, display, position.x + picture.x(), position.y + picture.y() );
    }

    for ( size_t i = 0; i < _iconScenarios.size(); ++i ) {
        // Marks the current scenario before the group is drawn; when it is not among the choosable
        // ones no button is pressed.
        if ( _iconScenarios[i] == _model.current() ) {
            _iconButtons.button( i ).press();
        }
    }
    _iconButtons.draw( display );
}

void Campaign::ScenarioScreenWindow::chooseBonus( const size_t index )
{
    norvane::ButtonBase & button = _bonusButtons.button( index );
    _selectedBonus = _model.bonuses()[index];
    // run() calls this on every pass while the mouse button is held, so without this exit the
    // group would be redrawn and rendered each time.
    if ( button.isPressed() ) {
        return;
    }
    button.press();
    norvane::Display & display = norvane::Display::instance();
    _bonusOptions.draw( display );
    display.render();
}

// True when a help pop-up was shown.
bool Campaign::ScenarioScreenWindow::showHelp()
{
    LocalEvent & le = LocalEvent::Get();
    bool awardShown = false;
    if ( !_model.isCurrentBetrayal() ) {
        for ( const Campaign::AwardLine & line : _model.awardLines() ) {
            if ( le.MousePressRight( awardHelpArea( line ) ) ) {
                const Campaign::CampaignAwardData & award = _model.awards()[line.award];
                showHelpWhileHeld( award.getName(), award.getDescription() );
                awardShown = true;
                break;
            }
        }
    }
    // Both kinds of area share one column but do not overlap: the lowest award line ends at 148 +
    // 8 = 156 and the bonus rows start at 198.
    if ( !awardShown ) {
        const std::vector<Campaign::ScenarioBonusData> & bonuses = _model.bonuses();
        for ( size_t i = 0; i < bonuses.size(); ++i ) {
            if ( le.MousePressRight( bonusHelpArea( i ) ) ) {
                showHelpWhileHeld( bonuses[i].getName(), bonuses[i].getDescription() );
                return true;
            }
        }
    }

    struct ButtonHelp
    {
        const norvane::Button & button;
        bool offered;
        const char * title;
        const char * text;
    };
    // Okay and Restart are offered by mode alone, so Okay keeps its help when a missing map file
    // has disabled it. The texts stay untranslated here and are looked up when shown.
    const ButtonHelp helps[] = {
        { _cancel, true, "Cancel", "Exit this menu without doing anything." },
        { _okay, !_restartMode, "Okay", "Start the selected scenario." },
        { _viewIntro, true, "View Intro", "View Intro videos for the current state of the campaign." },
        { _restart, _restartMode, "Restart", "Restart the current scenario." },
    };
    for ( const ButtonHelp & help : helps ) {
        if ( help.offered && le.MousePressRight( help.button.area() ) ) {
            showHelpWhileHeld( Translation::gettext( help.title ), Translation::gettext( help.text ) );
            return true;
        }
    }
    return awardShown;
}

bool Campaign::ScenarioScreenWindow::askRestart() const
{
    return Dialog::Message( Translation::gettext( "Restart" ), Translation::gettext( "Are you sure you want to restart this scenario?" ),
                            LegacyFont::NORMAL, Dialog::YES | Dialog::NO ) != Dialog::NO;
}

void Campaign::ScenarioScreenWindow::viewIntro()
{
    AGG::ResetAudio();
    norvane::Display & display = norvane::Display::instance();
    {
        // The inner scope ends the restorer's life, which puts the saved window back, before
        // render() shows the display again.
        const norvane::ImageRestorer savedWindow( display, _origin.x, _origin.y, _background.width(), _background.height() );
        Campaign::playPreviosScenarioVideo();
        Campaign::playCurrentScenarioVideo();
        // The music starts anew because the audio was reset before the videos.
        Campaign::playCampaignMusic( _model.current().campaignId );
    }
    display.render();
}

norvane::GameMode Campaign::ScenarioScreenWindow::run()
{
    LocalEvent & le = LocalEvent::Get();
    norvane::Display & display = norvane::Display::instance();

    while ( true ) {
        if ( !le.HandleEvents( true, false ) ) {
            return _prevMode;
        }

        for ( norvane::Button * button : { &_cancel, &_okay, &_viewIntro, &_restart } ) {
            if ( button->isEnabled() ) {
                le.MousePressLeft( button->area() ) ? button->drawOnPress( display ) : button->drawOnRelease( display );
            }
        }

        for ( size_t i = 0; i < _bonusAreas.size(); ++i ) {
            if ( le.MousePressLeft( _bonusAreas[i] ) ) {
                chooseBonus( i );
                break;
            }
        }

        for ( size_t i = 0; i < _iconScenarios.size(); ++i ) {
            // The current icon is left out: a press on it would leave and reopen the same screen.
            if ( _iconScenarios[i] != _model.current() && le.MousePressLeft( _iconButtons.button( i ).area() ) ) {
                // A new model takes its current scenario from this record, so it is written before
                // leaving. The bonus picked here is not carried over; a new window starts with its
                // first one.
                Campaign::CampaignSaveData::Get().setCurrentScenarioInfoId( _iconScenarios[i] );
                return norvane::GAME_SELECT_CAMPAIGN_SCENARIO;
            }
        }

        if ( le.MouseClickLeft( _cancel.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ) {
            return _prevMode;
        }

        if ( le.MousePressRight( { 0, 0, display.width(), display.height() } ) ) {
            showHelp();
        }

        const bool readyKey = Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY );
        bool start = false;
        // At most one of Okay and Restart is enabled, so the accept key has one meaning. With the
        // map file missing outside restart mode neither is, and the key does nothing.
        if ( _okay.isEnabled() && ( le.MouseClickLeft( _okay.area() ) || readyKey ) ) {
            start = true;
        }
        // In restart mode the accept key asks the restart question too, as the listing announces.
        else if ( _restart.isEnabled() && ( le.MouseClickLeft( _restart.area() ) || readyKey ) ) {
            start = askRestart();
        }
        else if ( le.MouseClickLeft( _viewIntro.area() ) ) {
            viewIntro();
        }

        if ( start ) {
            if ( Campaign::startScenario( _model.current(), _data, _selectedBonus ) ) {
                return norvane::GAME_START_GAME;
            }
            // The load failed and the player was told: the screen goes on as it was.
            display.render();
        }
    }
}
