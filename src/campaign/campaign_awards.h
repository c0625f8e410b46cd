// Campaign awards: what winning a campaign scenario grants for the rest of the
// campaign. So far the award record, the table of the awards each scenario grants and
// the messages shown when allied or cursed creatures meet the player's hero; names,
// descriptions and the scenario start that applies awards join later.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "campaign_scenariodata.h"

namespace Campaign {
    class CampaignAwardData
    {
    public:
        enum AwardType : uint32_t
        {
            TYPE_CREATURE_CURSE = 0,
            TYPE_CREATURE_ALLIANCE = 1,
            TYPE_GET_ARTIFACT = 2,
            TYPE_GET_SPELL = 3,
            TYPE_CARRY_OVER_FORCES = 4,
            TYPE_HIREABLE_HERO = 5,
            TYPE_DEFEAT_ENEMY_HERO = 6,
            TYPE_RESOURCE_BONUS = 7
        };

        CampaignAwardData( const int32_t id_, const uint32_t type_, const uint32_t subtype_, const uint32_t amount_ = 1,
                           const int32_t startScenarioId_ = 0, const std::string & customName_ = {} )
            : id( id_ ), type( type_ ), subtype( subtype_ ), amount( amount_ ), startScenarioId( startScenarioId_ ),
              customName( customName_ )
        {}

        // The awards that winning a scenario grants, in table order.
        static std::vector<CampaignAwardData> getCampaignAwardData( const ScenarioInfoId & scenarioInfo );
        // The awards a campaign can hold that no scenario grants directly.
        static std::vector<CampaignAwardData> getExtraCampaignAwardData( const int campaignId );

        // Translated texts for the creatures of an alliance that join, or that let the hero
        // pass, and for the creatures that flee from the holder of their bane; null for a
        // creature without such a text.
        static const char * getAllianceJoiningMessage( const int monsterId );
        static const char * getAllianceFleeingMessage( const int monsterId );
        static const char * getBaneFleeingMessage( const int monsterId );

        int32_t id;
        uint32_t type;
        // The creature of a curse or an alliance.
        uint32_t subtype;
        uint32_t amount;
        int32_t startScenarioId;
        std::string customName;
    };
} // namespace Campaign
