/*
 * Works out what the scenario screen shows, as plain data. The free functions are tables looked up
 * by campaign id: icon cells, sheets and music. The model's constructor does the rest in one pass,
 * and its order matters: the track choice reads the list of choosable scenarios and sets the flag
 * that decides a cell for the icons placed after it. Nothing is updated afterwards; a changed
 * progress record needs a new model.
 */
#include "campaign_scenario_screen.h"

#include <algorithm>
#include <array>

#include "campaign_data.h"
#include "campaign_play.h"
#include "campaign_savedata.h"
#include "icn.h"
#include "mus.h"
#include "translations.h"

namespace {
    // Award lines: fewer than four are spread wider; more than four end in a line that says so.
    constexpr size_t maxAwardLines = 4;
    constexpr int32_t wideAwardSpacing = 22;
    constexpr int32_t narrowAwardSpacing = 16;
    constexpr int32_t firstAwardCentreY = 100;

    // A betrayal scenario is shown as the fifth of its side's path.
    constexpr int betrayalShownNumber = 5;
    // The cell of the scenario a won betrayal replaces on the path.
    constexpr int betrayalReplacedScenario = 4;
    // The other base campaign's scenarios shown after a betrayal: its opening ones up to this number.
    constexpr int lastOpeningScenario = 4;
    // Vivedadad's first track with a betrayal choice belongs to this last won scenario.
    constexpr int vivedadadEarlyBetrayalWon = 2;

    bool contains( const std::vector<Campaign::ScenarioInfoId> & list, const Campaign::ScenarioInfoId & scenario )
    {
        return std::find( list.begin(), list.end(), scenario ) != list.end();
    }

    bool anyBetrayal( const std::vector<Campaign::ScenarioInfoId> & list )
    {
        return std::any_of( list.begin(), list.end(),
                            []( const Campaign::ScenarioInfoId & scenario ) { return Campaign::isBetrayalScenario( scenario ); } );
    }

    bool isBaseCampaign( const int campaignId )
    {
        return campaignId == Campaign::DUVIZU_CAMPAIGN || campaignId == Campaign::VIVEDADAD_CAMPAIGN;
    }
} // namespace

// The position in the list is the scenario number, counted from 0, so an entry may not be moved or
// left out.
std::vector<norvane::Point> Campaign::getCampaignIconOffsets( const int campaignId, const bool alternative )
{
    switch ( campaignId ) {
        case DUVIZU_CAMPAIGN:
            return { { 0, 1 }, { 2, 1 }, { 3, 0 }, { 4, 1 }, { 6, 1 }, { 8, 1 }, { 10, 2 }, { 10, 0 }, { 12, 1 }, { 14, 1 }, { 6, 2 } };
        case VIVEDADAD_CAMPAIGN:
            // The flag moves number 11 alone: row 2 with it, row 0 without, in column 6 either
            // way.
            return { { 0, 1 }, { 2, 1 },  { 4, 0 },  { 4, 2 },  { 6, 1 },  { 8, 1 },
                     { 9, 0 }, { 10, 1 }, { 12, 0 }, { 12, 2 }, { 14, 1 }, alternative ? norvane::Point{ 6, 2 } : norvane::Point{ 6, 0 } };
        case BRANNOCK_CAMPAIGN:
            return { { 0, 0 }, { 2, 0 }, { 4, 1 }, { 4, 0 }, { 6, 1 }, { 7, 0 }, { 9, 1 }, { 10, 0 } };
        case VOVADAZARUR_CAMPAIGN:
            return { { 0, 1 }, { 2, 1 }, { 4, 0 }, { 4, 2 }, { 6, 1 }, { 8, 2 }, { 8, 0 }, { 10, 1 } };
        case DORARO_V_ERAV_CAMPAIGN:
            return { { 0, 0 }, { 2, 0 }, { 4, 1 }, { 6, 0 } };
        case VIRODU_RADO_CAMPAIGN:
            return { { 0, 0 }, { 2, 0 }, { 4, 0 }, { 4, 1 } };
        default:
            return {};
    }
}

norvane::Point Campaign::iconCellPosition( const norvane::Point & cell )
{
    // Cell (6, 1) lies at 37 * 6 - 2 = 220 across and 42 * 1 - 2 = 40 down.
    return { 37 * cell.x - 2, 42 * cell.y - 2 };
}

bool Campaign::getCampaignScreenSheets( const int campaignId, CampaignScreenSheets & sheets )
{
    switch ( campaignId ) {
        case DUVIZU_CAMPAIGN:
            // The values follow the member order of CampaignScreenSheets, where two frames can
            // change places unnoticed. The two pressed frames do differ in order between the base
            // campaigns: 14 and 17 here, 17 and 14 below.
            sheets = { ICN::CAMPBKGG, ICN::CAMPXTRG, -1, 0, ICN::CAMPXTRG, 10, 11, 14, 17, 12 };
            return true;
        case VIVEDADAD_CAMPAIGN:
            sheets = { ICN::CAMPBKGE, ICN::CAMPXTRE, -1, 0, ICN::CAMPXTRE, 10, 11, 17, 14, 12 };
            return true;
        case BRANNOCK_CAMPAIGN:
        case VOVADAZARUR_CAMPAIGN:
        case DORARO_V_ERAV_CAMPAIGN:
        case VIRODU_RADO_CAMPAIGN: {
            // Campaigns 2 to 5 share one sheet: titles 15 to 18, pressed icons 4, 7, 10 and 13.
            const uint32_t step = static_cast<uint32_t>( campaignId - BRANNOCK_CAMPAIGN );
            // The step needs the four ids to be consecutive from BRANNOCK_CAMPAIGN. A step of 2
            // gives title frame 17 and pressed frame 4 + 3 * 2 = 10.
            const uint32_t pressed = 4 + 3 * step;
            sheets = { ICN::X_CMPBKG, ICN::X_CMPBTN, ICN::X_CMPEXT, 15 + step, ICN::X_CMPEXT, 0, 1, pressed, pressed, 2 };
            return true;
        }
        default:
            return false;
    }
}

int Campaign::getCampaignMusic( const int campaignId )
{
    if ( campaignId == VIVEDADAD_CAMPAIGN ) {
        return MUS::VIVEDADAD_CAMPAIGN;
    }
    if ( campaignId >= DUVIZU_CAMPAIGN && campaignId <= VIRODU_RADO_CAMPAIGN ) {
        return MUS::DUVIZU_CAMPAIGN;
    }
    return 0;
}

Campaign::ScenarioScreenModel::ScenarioScreenModel( const CampaignSaveData & progress, const bool restartMode )
    : _current( progress.getCurrentScenarioInfoId() ), _data( CampaignData::getScenario( _current ) )
{
    // A null _data is the sign of an invalid model, so it is also set when the scenario is known
    // but its campaign has no sheets. The lists then stay empty.
    if ( _data == nullptr || !getCampaignScreenSheets( _current.campaignId, _sheets ) ) {
        _data = nullptr;
        return;
    }
    _currentBetrayal = isBetrayalScenario( _current );

    const std::vector<ScenarioInfoId> & won = progress.getFinishedMaps();
    if ( restartMode ) {
        _selectable.push_back( _current );
    }
    else if ( won.empty() ) {
        _selectable = CampaignData::getCampaignData( _current.campaignId ).getStartingScenarios();
    }
    else {
        // Reads the last won scenario, which exists here because the empty list was dealt with
        // above.
        _selectable = CampaignData::getScenariosAfter( progress.getLastCompletedScenarioInfoID() );
    }

    chooseTrack( progress );
    placeIcons( won );
    makeAwardLines( progress );
}

int Campaign::ScenarioScreenModel::shownNumber() const
{
    // Scenario numbers count from 0 and the shown ones from 1: number 3 is shown as 4.
    return _currentBetrayal ? betrayalShownNumber : _current.scenarioId + 1;
}

const std::vector<Campaign::ScenarioBonusData> & Campaign::ScenarioScreenModel::bonuses() const
{
    // The function returns a reference, so an invalid model needs an empty list that outlives the
    // call.
    static const std::vector<ScenarioBonusData> none;
    return _data == nullptr ? none : _data->getBonuses();
}

void Campaign::ScenarioScreenModel::chooseTrack( const CampaignSaveData & progress )
{
    const int campaignId = _current.campaignId;
    // The distance from BRANNOCK_CAMPAIGN is added to the first sheet, so the expansion tracks
    // must be numbered in the order of the campaign ids.
    if ( campaignId >= BRANNOCK_CAMPAIGN ) {
        // One track per expansion campaign, whatever was won.
        _trackSheet = ICN::X_TRACK1 + ( campaignId - BRANNOCK_CAMPAIGN );
        return;
    }

    const std::vector<ScenarioInfoId> & won = progress.getFinishedMaps();
    // An offered betrayal is looked for before a won one, so the offer decides the track when both
    // exist.
    if ( anyBetrayal( _selectable ) ) {
        if ( campaignId == DUVIZU_CAMPAIGN ) {
            _trackSheet = ICN::CTRACK04;
            return;
        }
        // After won scenario number 2 the result is CTRACK05 and the betrayal cell (6, 0); after
        // another one, or with nothing won, CTRACK06 and cell (6, 2). The empty test guards the
        // look at the last entry.
        const bool earlyChoice = !won.empty() && progress.getLastCompletedScenarioInfoID().scenarioId == vivedadadEarlyBetrayalWon;
        _trackSheet = earlyChoice ? ICN::CTRACK05 : ICN::CTRACK06;
        _alternative = !earlyChoice;
        return;
    }
    if ( anyBetrayal( won ) ) {
        _trackSheet = campaignId == DUVIZU_CAMPAIGN ? ICN::CTRACK02 : ICN::CTRACK01;
        return;
    }
    _trackSheet = campaignId == DUVIZU_CAMPAIGN ? ICN::CTRACK00 : ICN::CTRACK03;
}

void Campaign::ScenarioScreenModel::placeIcons( const std::vector<ScenarioInfoId> & won )
{
    const int campaignId = _current.campaignId;
    const std::vector<ScenarioData> & own = CampaignData::getCampaignData( campaignId ).getAllScenarios();

    // After a betrayal the map shows the path taken: the other side's opening up to the betrayal, then this side's
    // later scenarios. Only the base campaigns have betrayals.
    if ( !anyBetrayal( won ) || !isBaseCampaign( campaignId ) ) {
        for ( const ScenarioData & scenario : own ) {
            addIcon( scenario.getScenarioInfoId(), won );
        }
        return;
    }

    const int otherId = campaignId == DUVIZU_CAMPAIGN ? VIVEDADAD_CAMPAIGN : DUVIZU_CAMPAIGN;
    for ( const ScenarioData & scenario : CampaignData::getCampaignData( otherId ).getAllScenarios() ) {
        const ScenarioInfoId & id = scenario.getScenarioInfoId();
        if ( id.scenarioId <= lastOpeningScenario || isBetrayalScenario( id ) ) {
            addIcon( id, won );
        }
    }
    for ( const ScenarioData & scenario : own ) {
        const ScenarioInfoId & id = scenario.getScenarioInfoId();
        // This range can take in this side's own betrayal; addIcon() drops it unless it is offered
        // or won.
        if ( id.scenarioId > lastOpeningScenario ) {
            addIcon( id, won );
        }
    }
}

void Campaign::ScenarioScreenModel::addIcon( const ScenarioInfoId & scenario, const std::vector<ScenarioInfoId> & won )
{
    // Cells and sheets are those of the scenario's own campaign, so after a betrayal the other
    // side's icons keep their own look.
    const std::vector<norvane::Point> cells = getCampaignIconOffsets( scenario.campaignId, _alternative );
    CampaignScreenSheets sheets;
    // A number without a cell or a campaign without sheets gets no icon, which keeps the index
    // below in range.
    if ( scenario.scenarioId < 0 || static_cast<size_t>( scenario.scenarioId ) >= cells.size() ||
         !getCampaignScreenSheets( scenario.campaignId, sheets ) ) {
        return;
    }

    const bool betrayal = isBetrayalScenario( scenario );
    ScenarioIcon icon;
    icon.scenario = scenario;
    icon.sheet = sheets.icons;
    icon.offset = iconCellPosition( cells[static_cast<size_t>( scenario.scenarioId )] );

    // Choosable goes before won: in restart mode a current scenario that was won already still has
    // to be a button.
    if ( contains( _selectable, scenario ) ) {
        icon.kind = ScenarioIcon::CHOOSABLE;
        icon.frame = sheets.releasedFrame;
        icon.pressedFrame = betrayal ? sheets.betrayalPressedFrame : sheets.pressedFrame;
    }
    else if ( contains( won, scenario ) ) {
        icon.kind = ScenarioIcon::WON;
        icon.frame = sheets.wonFrame;
        // The betrayal takes the place of the scenario it replaced on the path.
        if ( betrayal && static_cast<size_t>( betrayalReplacedScenario ) < cells.size() ) {
            // Number 4 has cell (6, 1) in both base campaigns, so the icon moves to offset (220,
            // 40).
            icon.offset = iconCellPosition( cells[betrayalReplacedScenario] );
        }
    }
    else if ( betrayal ) {
        // A betrayal that was neither taken nor offered is no part of the path.
        return;
    }
    else {
        icon.kind = ScenarioIcon::LOCKED;
        icon.frame = sheets.lockedFrame;
    }
    _icons.push_back( icon );
}

void Campaign::ScenarioScreenModel::makeAwardLines( const CampaignSaveData & progress )
{
    // A betrayal scenario starts without the awards won so far: the screen does not offer them.
    if ( _currentBetrayal ) {
        return;
    }
    _awards = progress.getObtainedCampaignAwards();
    const size_t count = _awards.size();
    // Three awards stand 22 apart, centred at 100, 122 and 144; four or more stand 16 apart, the
    // last line at 148.
    _awardSpacing = count < maxAwardLines ? wideAwardSpacing : narrowAwardSpacing;
    const size_t lines = std::min( count, maxAwardLines );
    for ( size_t i = 0; i < lines; ++i ) {
        AwardLine line;
        line.award = i;
        line.centreY = firstAwardCentreY + static_cast<int32_t>( i ) * _awardSpacing;
        // With five awards the fourth line reads "and more..." but keeps index 3, so its help
        // explains the fourth award; with exactly four it shows that award's name.
        line.text = ( i == maxAwardLines - 1 && count > maxAwardLines ) ? std::string( Translation::gettext( "and more..." ) )
                                                                        : _awards[i].getName();
        _awardLines.push_back( std::move( line ) );
    }
}
