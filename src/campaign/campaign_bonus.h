// The start bonuses a campaign scenario offers: the player picks one before the
// scenario starts, the scenario screen lists them by name and explains them on a
// right click, and the scenario start applies the chosen one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "campaign_scenariodata.h"

namespace Campaign {
    // The start bonus chosen for a scenario as the progress record keeps it. The default
    // record is a resource bonus of nothing, which the scenario start may apply safely.
    struct ScenarioBonusData
    {
        // Plain numbers: saved games carry them, and a record read from a file keeps
        // whatever type it holds, showing empty texts for an unknown one.
        enum BonusType : uint32_t
        {
            RESOURCES = 0,
            ARTIFACT = 1,
            TROOP = 2,
            SPELL = 3,
            STARTING_RACE = 4,
            SKILL_PRIMARY = 5,
            SKILL_SECONDARY = 6,
            STARTING_RACE_AND_ARMY = 7
        };

        ScenarioBonusData() = default;
        ScenarioBonusData( const uint32_t type_, const uint32_t subtype_, const uint32_t amount_ )
            : type( type_ ), subtype( subtype_ ), amount( amount_ )
        {}

        // The short name of the scenario screen's bonus list, translated.
        std::string getName() const;
        // The help text of a right click, translated.
        std::string getDescription() const;

        // The bonuses offered before a scenario, in display order; empty for a scenario outside the tables.
        static std::vector<ScenarioBonusData> getCampaignBonusData( const ScenarioInfoId & scenarioInfo );

        uint32_t type{ RESOURCES };
        // The resource, artifact, creature, spell, race or skill, by type.
        uint32_t subtype{ 0 };
        // A quantity, or the level of a secondary skill.
        uint32_t amount{ 0 };
    };
} // namespace Campaign
