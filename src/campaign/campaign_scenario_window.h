// The campaign scenario screen's window: draws what the screen's model holds, then runs
// the screen's input loop (bonus and scenario choice, help, start, restart, the intro
// videos again). Game::SelectCampaignScenario plays the videos and opens it.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "campaign_bonus.h"
#include "campaign_scenario_screen.h"
#include "game_mode.h"
#include "image.h"
#include "math_base.h"
#include "ui_button.h"
#include "ui_button_group.h"

namespace Campaign {
    // Plays the campaign's tune, looped; nothing for an id that names no campaign.
    void playCampaignMusic( int campaignId );

    class ScenarioScreenWindow
    {
    public:
        ScenarioScreenWindow( const ScenarioScreenModel & model, norvane::GameMode prevMode, bool restartMode );
        ScenarioScreenWindow( const ScenarioScreenWindow & ) = delete;
        ScenarioScreenWindow & operator=( const ScenarioScreenWindow & ) = delete;

        ~ScenarioScreenWindow() { _bonusOptions.unsubscribeAll(); }

        // Draws the whole window and creates its buttons; presents nothing.
        void draw();
        // The input loop over the drawn window: 20 when the scenario started, 23 when another one was chosen, the
        // mode given when the player left.
        norvane::GameMode run();

    private:
        norvane::Point at( const int32_t x, const int32_t y ) const { return { _origin.x + x, _origin.y + y }; }
        norvane::Rect bonusHelpArea( size_t index ) const;
        norvane::Rect awardHelpArea( const AwardLine & line ) const;

        void createBonusButtons();
        void drawCommandButtons();
        void drawTexts();
        void drawTrackAndIcons();
        void chooseBonus( size_t index );
        bool showHelp();
        bool askRestart() const;
        void viewIntro();

        const ScenarioScreenModel & _model;
        const ScenarioData & _data;
        const norvane::GameMode _prevMode;
        const bool _restartMode;
        const norvane::Sprite & _background;
        norvane::Point _origin;
        ScenarioBonusData _selectedBonus;

        norvane::Button _viewIntro;
        norvane::Button _restart;
        norvane::Button _okay;
        norvane::Button _cancel;
        norvane::ButtonGroup _bonusButtons;
        norvane::ButtonGroup _iconButtons;
        // The scenario of each icon button, in button order.
        std::vector<ScenarioInfoId> _iconScenarios;
        std::vector<norvane::Rect> _bonusAreas;
        // Declared after its buttons: it is gone before they are.
        norvane::OptionButtonGroup _bonusOptions;
    };
} // namespace Campaign
