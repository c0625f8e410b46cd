// Playing a campaign: the start of a chosen scenario (its map, the start bonus and the awards
// held so far), the completion of a won one, and the campaign videos around them.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game_mode.h"

class Army;
class SMKVideoSequence;
class Troop;

namespace Campaign {
    struct ScenarioBonusData;
    struct ScenarioInfoId;
    class ScenarioData;

    // True when a next scenario of `scenario` belongs to another campaign.
    bool isBetrayalScenario( const ScenarioInfoId & scenario );

    // Loads the scenario's map and applies the bonus and the held awards. False when the map could not be loaded:
    // the player has been told and the current map is empty.
    bool startScenario( const ScenarioInfoId & scenario, const ScenarioData & data, const ScenarioBonusData & bonus );

    // Applies one start bonus to every human player.
    void SetScenarioBonus( const ScenarioInfoId & scenario, const ScenarioBonusData & bonus );

    // Empties the army, then fills its slots with the troops in order (no more than the army holds).
    void replaceArmy( Army & army, const std::vector<Troop> & troops );

    // The start videos of the current scenario, and the end videos of the last won one.
    void playCurrentScenarioVideo();
    void playPreviosScenarioVideo();

    // The named video of the data set, opened; null when it is missing or has no frame.
    std::unique_ptr<SMKVideoSequence> getVideo( const std::string & fileName );
} // namespace Campaign

namespace Game {
    // The campaign selection between the two editions (9, 10 or 2) and the editions' choosers (23).
    norvane::GameMode CampaignSelection();
    norvane::GameMode NewCairnholtCampaign();
    norvane::GameMode NewBrannockCampaign();

    // A won scenario: recorded, saved, rewarded; 23 for the next scenario or 5 (high scores) at the campaign's end.
    norvane::GameMode CompleteCampaignScenario( bool isLoadedSaveFile );
} // namespace Game
