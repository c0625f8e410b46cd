// Campaign awards: what winning a campaign scenario grants for the rest of the
// campaign: the award record with its name and description, the table of the awards
// each scenario grants and the messages shown when allied or cursed creatures meet the
// player's hero.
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

        // Omitted fields take their defaults: amount 1, start scenario 0, no custom name.
        CampaignAwardData( const int32_t id_, const uint32_t type_, const uint32_t subtype_ )
            : CampaignAwardData( id_, type_, subtype_, 1, 0, {} )
        {}
        CampaignAwardData( const int32_t id_, const uint32_t type_, const uint32_t subtype_, const uint32_t amount_ )
            : CampaignAwardData( id_, type_, subtype_, amount_, 0, {} )
        {}
        CampaignAwardData( const int32_t id_, const uint32_t type_, const uint32_t subtype_, const std::string & customName_ )
            : CampaignAwardData( id_, type_, subtype_, 1, 0, customName_ )
        {}
        CampaignAwardData( const int32_t id_, const uint32_t type_, const uint32_t subtype_, const uint32_t amount_,
                           const int32_t startScenarioId_, const std::string & customName_ = {} )
            : id( id_ ), type( type_ ), subtype( subtype_ ), amount( amount_ ), startScenarioId( startScenarioId_ ),
              customName( customName_ )
        {}

        // The name the scenario screen lists: the custom name when there is one, else
        // one made from the type; empty for an unknown type. Translated.
        std::string getName() const;
        // What holding the award does, made from the type alone; empty for an unknown type. Translated.
        std::string getDescription() const;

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
        // The creature, artifact, spell, hero or resource, by type.
        uint32_t subtype;
        uint32_t amount;
        int32_t startScenarioId;
        std::string customName;
    };
} // namespace Campaign
