// What the campaign scenario screen shows, worked out from the progress record without
// drawing anything: which scenarios may be chosen, the campaign's sheets, the track
// picture, where each scenario icon goes and how it looks, the award lines and the
// scenario number. The screen (game_campaign.cpp) draws from it; keeping it apart lets
// a damaged progress record be checked against it without a display.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "campaign_awards.h"
#include "campaign_bonus.h"
#include "campaign_scenariodata.h"
#include "math_base.h"

namespace Campaign {
    class CampaignSaveData;

    // The grid cell (column, row) of every scenario number of a campaign; no cells for an id that names no campaign.
    // `alternative` moves Vivedadad's "Betrayal" to the row its other track draws the path to.
    std::vector<norvane::Point> getCampaignIconOffsets( int campaignId, bool alternative );

    // The pixel offset of a grid cell from the track's origin.
    norvane::Point iconCellPosition( const norvane::Point & cell );

    // The sheets a campaign draws its screen from.
    struct CampaignScreenSheets
    {
        int background{ -1 };
        int buttons{ -1 };
        // -1 for the base campaigns, which have no title picture.
        int title{ -1 };
        uint32_t titleFrame{ 0 };
        // The scenario icons: won, selectable released, selectable pressed (for a betrayal scenario too), locked.
        int icons{ -1 };
        uint32_t wonFrame{ 0 };
        uint32_t releasedFrame{ 0 };
        uint32_t pressedFrame{ 0 };
        uint32_t betrayalPressedFrame{ 0 };
        uint32_t lockedFrame{ 0 };
    };

    // False, touching nothing, for an id that names no campaign.
    bool getCampaignScreenSheets( int campaignId, CampaignScreenSheets & sheets );

    // The campaign's music track; 0 (none) for an id that names no campaign.
    int getCampaignMusic( int campaignId );

    struct ScenarioIcon
    {
        enum Kind : int
        {
            // A button of the icon group, in the order of `selectable`.
            CHOOSABLE = 0,
            WON = 1,
            LOCKED = 2
        };

        ScenarioInfoId scenario;
        Kind kind{ LOCKED };
        // From the track's origin.
        norvane::Point offset;
        int sheet{ -1 };
        // The picture drawn, or a button's released picture.
        uint32_t frame{ 0 };
        // A button's pressed picture.
        uint32_t pressedFrame{ 0 };
    };

    struct AwardLine
    {
        std::string text;
        // The vertical centre of the line, from the window's top.
        int32_t centreY{ 0 };
        // The award the line's help explains.
        size_t award{ 0 };
    };

    class ScenarioScreenModel
    {
    public:
        // From the progress record; in restart mode only the current scenario may be chosen.
        ScenarioScreenModel( const CampaignSaveData & progress, bool restartMode );

        // False when the current scenario names no scenario of the tables: there is nothing to show.
        bool isValid() const { return _data != nullptr; }

        const ScenarioInfoId & current() const { return _current; }
        // Null when the model is not valid.
        const ScenarioData * currentData() const { return _data; }
        bool isCurrentBetrayal() const { return _currentBetrayal; }

        const std::vector<ScenarioInfoId> & selectable() const { return _selectable; }
        const CampaignScreenSheets & sheets() const { return _sheets; }
        int trackSheet() const { return _trackSheet; }
        bool isAlternative() const { return _alternative; }
        // In drawing order; the choosable ones in the order of `selectable`.
        const std::vector<ScenarioIcon> & icons() const { return _icons; }

        // The number shown beside the title.
        int shownNumber() const;

        // The held awards the screen explains (none for a betrayal scenario) and their lines.
        const std::vector<CampaignAwardData> & awards() const { return _awards; }
        const std::vector<AwardLine> & awardLines() const { return _awardLines; }
        int32_t awardSpacing() const { return _awardSpacing; }

        const std::vector<ScenarioBonusData> & bonuses() const;

    private:
        void chooseTrack( const CampaignSaveData & progress );
        void placeIcons( const std::vector<ScenarioInfoId> & won );
        void addIcon( const ScenarioInfoId & scenario, const std::vector<ScenarioInfoId> & won );
        void makeAwardLines( const CampaignSaveData & progress );

        ScenarioInfoId _current;
        const ScenarioData * _data{ nullptr };
        bool _currentBetrayal{ false };
        std::vector<ScenarioInfoId> _selectable;
        CampaignScreenSheets _sheets;
        int _trackSheet{ -1 };
        bool _alternative{ false };
        std::vector<ScenarioIcon> _icons;
        std::vector<CampaignAwardData> _awards;
        std::vector<AwardLine> _awardLines;
        int32_t _awardSpacing{ 22 };
    };
} // namespace Campaign
