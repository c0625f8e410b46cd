// The campaigns and their scenarios as data: the identity every campaign record is
// keyed by, the videos around a scenario, the campaign's own victory and loss
// conditions and one scenario of a campaign table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game_video.h"

class StreamBase;

namespace Maps {
    class FileInfo;
}

namespace Campaign {
    struct ScenarioBonusData;

    // A scenario: its campaign and its number inside it; (-1, -1) for none.
    struct ScenarioInfoId
    {
        ScenarioInfoId() = default;
        ScenarioInfoId( const int campaignId_, const int scenarioId_ ) : campaignId( campaignId_ ), scenarioId( scenarioId_ ) {}

        bool operator==( const ScenarioInfoId & other ) const { return campaignId == other.campaignId && scenarioId == other.scenarioId; }
        bool operator!=( const ScenarioInfoId & other ) const { return !( *this == other ); }

        int32_t campaignId{ -1 };
        int32_t scenarioId{ -1 };
    };

    // The campaign id, then the scenario number, each a signed 32-bit value in the stream's byte order.
    StreamBase & operator<<( StreamBase & stream, const ScenarioInfoId & id );
    StreamBase & operator>>( StreamBase & stream, ScenarioInfoId & id );

    // One video played before a scenario starts or after it is won; the file name is kept as the table spells it.
    struct ScenarioIntroVideoInfo
    {
        std::string fileName;
        Video::VideoAction action{ Video::PLAY_ONCE };
    };

    using VideoSequence = std::vector<ScenarioIntroVideoInfo>;

    // The list of scenarios that play no video.
    extern const VideoSequence emptyPlayback;

    // A victory condition a campaign scenario adds to its map's own.
    enum ScenarioVictoryCondition : int
    {
        VICTORY_NONE = 0,
        CAPTURE_DRAGON_CITY = 1,
        OBTAIN_ULTIMATE_CROWN = 2,
        OBTAIN_SPHERE_NEGATION = 3
    };

    // A loss condition a campaign scenario adds to its map's own.
    enum ScenarioLossCondition : int
    {
        LOSS_NONE = 0,
        LOSE_ALL_DWARF_TOWNS = 1
    };

    // One scenario of a campaign table. Built once by its campaign's builder and never changed; the texts are kept
    // untranslated so that a language chosen later is honoured.
    class ScenarioData
    {
    public:
        ScenarioData( const ScenarioInfoId & scenarioInfo, std::vector<ScenarioInfoId> && nextScenarios, const std::string & fileName,
                      const std::string & scenarioName, const std::string & description, const VideoSequence & startVideos,
                      const VideoSequence & endVideos, ScenarioVictoryCondition victoryCondition = VICTORY_NONE,
                      ScenarioLossCondition lossCondition = LOSS_NONE );
        // Out of line: the start bonuses are declared only where the constructor fetches them.
        ScenarioData( ScenarioData && other ) noexcept;
        ScenarioData & operator=( ScenarioData && other ) noexcept;
        ScenarioData( const ScenarioData & ) = delete;
        ScenarioData & operator=( const ScenarioData & ) = delete;
        ~ScenarioData();

        const ScenarioInfoId & getScenarioInfoId() const { return _scenarioInfo; }
        const std::vector<ScenarioInfoId> & getNextScenarios() const { return _nextScenarios; }
        const std::vector<ScenarioBonusData> & getBonuses() const { return _bonuses; }
        // Lower-cased.
        const std::string & getFileName() const { return _fileName; }
        // Translated at every call.
        const char * getScenarioName() const;
        const char * getDescription() const;
        ScenarioVictoryCondition getVictoryCondition() const { return _victoryCondition; }
        ScenarioLossCondition getLossCondition() const { return _lossCondition; }
        const VideoSequence & getStartVideoPlayback() const { return _startVideos; }
        const VideoSequence & getEndVideoPlayback() const { return _endVideos; }

        // The header of the scenario's map file; an empty header when the file is missing or is no map.
        Maps::FileInfo loadMap() const;
        bool isMapFilePresent() const;

    private:
        ScenarioInfoId _scenarioInfo;
        std::vector<ScenarioInfoId> _nextScenarios;
        std::vector<ScenarioBonusData> _bonuses;
        std::string _fileName;
        std::string _scenarioName;
        std::string _description;
        ScenarioVictoryCondition _victoryCondition;
        ScenarioLossCondition _lossCondition;
        VideoSequence _startVideos;
        VideoSequence _endVideos;
    };
} // namespace Campaign
