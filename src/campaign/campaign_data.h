// The six campaigns: a registry that builds each campaign table on its first request
// and keeps it until exit, and the index that finds a scenario's map file by name in
// any letter case among the data set's "maps" folders.
//
// Main thread only.
#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "campaign_scenariodata.h"

namespace Campaign {
    enum CampaignID : int
    {
        DUVIZU_CAMPAIGN = 0,
        VIVEDADAD_CAMPAIGN = 1,
        BRANNOCK_CAMPAIGN = 2,
        VOVADAZARUR_CAMPAIGN = 3,
        DORARO_V_ERAV_CAMPAIGN = 4,
        VIRODU_RADO_CAMPAIGN = 5
    };

    class CampaignData
    {
    public:
        CampaignData() = default;

        // The campaign with that id; an empty campaign with id 0 for any id that names none.
        static const CampaignData & getCampaignData( int campaignId );
        // The scenarios that may follow a won one; empty, with an error line, for an id that names no scenario (a
        // damaged saved game can carry one).
        static const std::vector<ScenarioInfoId> & getScenariosAfter( const ScenarioInfoId & scenarioInfo );
        // The scenario an id names, or null.
        static const ScenarioData * getScenario( const ScenarioInfoId & scenarioInfo );

        int getCampaignID() const { return _campaignId; }
        const std::vector<ScenarioData> & getAllScenarios() const { return _scenarios; }

        // The scenarios no scenario of this campaign leads to.
        std::vector<ScenarioInfoId> getStartingScenarios() const;
        bool isStartingScenario( const ScenarioInfoId & scenarioInfo ) const;
        // A scenario of this campaign with nothing after it.
        bool isLastScenario( const ScenarioInfoId & scenarioInfo ) const;
        bool isAllCampaignMapsPresent() const;

        // For the builders only.
        void setCampaignID( const int campaignId ) { _campaignId = campaignId; }
        void setCampaignScenarios( std::vector<ScenarioData> && scenarios ) { _scenarios = std::move( scenarios ); }

    private:
        int _campaignId{ DUVIZU_CAMPAIGN };
        std::vector<ScenarioData> _scenarios;
    };

    // The campaign's display name, translated; "???" for an id that names none.
    const char * getCampaignName( int campaignId );

    // Map files by lower-cased file name: the first path listed for a name wins.
    class MapFileIndex
    {
    public:
        explicit MapFileIndex( const std::list<std::string> & paths );

        // The path of the file named so (lower-case); false, with `path` untouched, when there is none.
        bool find( const std::string & lowerCaseName, std::string & path ) const;
        size_t size() const { return _fileNameToPath.size(); }

    private:
        std::map<std::string, std::string> _fileNameToPath;
    };

    // The index of the files directly in the data roots' "maps" folders, built on the first call and kept for the
    // whole run.
    const MapFileIndex & campaignMapFiles();

    // The six campaigns' builders (campaign_tables.cpp).
    CampaignData getDuvizuCampaignData();
    CampaignData getVivedadadCampaignData();
    CampaignData getBrannockCampaignData();
    CampaignData getVovadazarurCampaignData();
    CampaignData getDoraroVEravCampaignData();
    CampaignData getViroduRadoCampaignData();
} // namespace Campaign
