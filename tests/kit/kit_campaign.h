// The campaigns in the synthetic data set and in saved games: one small map file per
// campaign scenario (named as the campaign tables spell it, some in other letter
// cases, with the scenario's title as the map's name; Duvizu's first two are won on
// their first day, and the first one's start videos and the second one's end videos
// come with them), the expansion's chooser sheets, and a writer of the campaign
// progress record in both of its layouts, written byte by byte independently of the
// program, with damaged variants.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit_agg.h"

namespace kit {
    struct CampaignMapFile
    {
        int32_t campaignId;
        int32_t scenarioId;
        // As written to disk.
        const char * fileName;
        const char * title;
    };

    // All 47 scenarios, campaign by campaign, in scenario order.
    const std::vector<CampaignMapFile> & campaignMapFiles();

    // The map's name field holds 16 bytes: the title as the map header keeps it.
    std::string campaignMapName( const CampaignMapFile & file );

    // A 36 x 36 map with the title as its name: Blue for a person, Red (Duvizu's first scenario) or Green (every other)
    // for the computer. Duvizu's first scenario is won on its first day: Blue's Knight stands campaignFirstRise tiles
    // south of Red's only town, which has no garrison, and Red has no hero.
    std::vector<uint8_t> campaignMapBytes( const CampaignMapFile & file );

    // Duvizu's first scenario.
    constexpr int32_t campaignFirstSide = 36;
    constexpr int32_t campaignFirstRedTown = 10 * campaignFirstSide + 17;
    constexpr int32_t campaignFirstRise = 3;
    constexpr int32_t campaignFirstBlueHero = campaignFirstRedTown + campaignFirstRise * campaignFirstSide;
    constexpr const char * campaignFirstRedTownName = "Farholt";
    // Its start videos and the second scenario's end videos in "anim", short plain videos; false when one cannot be
    // written.
    bool writeCampaignVideos( const std::string & root );

    // Duvizu's second scenario is won the same way against Green: Blue's Knight stands campaignSecondRise tiles south
    // of Green's only town. Every other scenario has two kingdoms with nothing at all.
    constexpr int32_t campaignSecondGreenTown = 12 * campaignFirstSide + 20;
    constexpr int32_t campaignSecondRise = 2;
    constexpr int32_t campaignSecondBlueHero = campaignSecondGreenTown + campaignSecondRise * campaignFirstSide;
    constexpr const char * campaignSecondGreenTownName = "Ashmere";

    // Writes the map files of the given campaigns into the folder, which must exist; false when one cannot be written.
    bool writeCampaignMaps( const std::string & mapsDir, const std::vector<int32_t> & campaignIds );

    // The base edition's campaigns (0, 1) and the expansion's (2 to 5).
    const std::vector<int32_t> & baseCampaignIds();
    const std::vector<int32_t> & expansionCampaignIds();

    // "X_LOADCM.ICN" and "X_IVY.ICN" for the expansion archive (kit_campaign_chooser_sheets).
    std::vector<AggEntry> campaignExpansionEntries();
    void addCampaignSheetCounts( std::map<int, uint32_t> & counts );

    // Every field of the progress record; a list's count is written as the list's size unless a count is stated.
    struct CampaignProgressRecord
    {
        int32_t currentCampaign{ -1 };
        int32_t currentScenario{ -1 };
        uint32_t bonusType{ 0 };
        uint32_t bonusSubtype{ 0 };
        uint32_t bonusAmount{ 0 };
        // Campaign id, scenario number; the old layout writes only the numbers.
        std::vector<std::pair<int32_t, int32_t>> won;
        uint32_t days{ 0 };
        std::vector<int32_t> awards;
        // Creature id, count.
        std::vector<std::pair<int32_t, uint32_t>> troops;

        std::optional<uint32_t> wonCount;
        std::optional<uint32_t> awardCount;
        std::optional<uint32_t> troopCount;
    };

    // Big-endian, as inside saved games.
    std::vector<uint8_t> campaignProgressBytes( const CampaignProgressRecord & record );
    std::vector<uint8_t> campaignProgressOldBytes( const CampaignProgressRecord & record );

    struct DamagedCampaignProgress
    {
        std::string what;
        bool oldLayout;
        std::vector<uint8_t> bytes;
    };

    // Records the reader must refuse, in both layouts: lists longer than a campaign makes them, a count beyond the
    // bytes left, a cut record, and scenarios the tables do not hold.
    std::vector<DamagedCampaignProgress> damagedCampaignProgressRecords();
} // namespace kit
