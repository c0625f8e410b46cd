/*
 * Turns campaign and scenario ids into table entries, and file names into map paths. An id goes
 * through getCampaignData, which picks the campaign's table, and getScenario, which checks the
 * scenario number against that table. Questions about order, such as what starts or ends a
 * campaign, are worked out from the scenarios' lists of next scenarios. Questions about maps go
 * from the lower-cased file name kept in each scenario to the one index shared by the whole
 * program. The two edition checks at the end combine both paths.
 */
#include "campaign_data.h"

#include <algorithm>
#include <utility>

#include "agg_image.h"
#include "campaign_bonus.h"
#include "game_campaign.h"
#include "icn.h"
#include "logging.h"
#include "maps_fileinfo.h"
#include "serialize.h"
#include "settings.h"
#include "tools.h"
#include "translations.h"

namespace {
    // The name must already be lower-cased, as ScenarioData does in its constructor. `path` is
    // written on success and left alone otherwise.
    bool findCampaignMapFile( const std::string & lowerCaseName, std::string & path )
    {
        return Campaign::campaignMapFiles().find( lowerCaseName, path );
    }

    // Searches the scenarios it is given and no others, so a link from another campaign into this
    // one does not count.
    bool isListedAsNext( const std::vector<Campaign::ScenarioData> & scenarios, const Campaign::ScenarioInfoId & scenarioInfo )
    {
        return std::any_of( scenarios.begin(), scenarios.end(), [&scenarioInfo]( const Campaign::ScenarioData & scenario ) {
            const std::vector<Campaign::ScenarioInfoId> & next = scenario.getNextScenarios();
            return std::find( next.begin(), next.end(), scenarioInfo ) != next.end();
        } );
    }

    // An empty frame 0 is taken to mean that the sheet is absent from the loaded archives.
    bool isSheetFramePresent( const int icnId )
    {
        return !norvane::AGG::GetICN( icnId, 0 ).empty();
    }
} // namespace

namespace Campaign {
    const VideoSequence emptyPlayback;
}

// Campaign id first, then scenario id: the reading operator below depends on this order.
StreamBase & Campaign::operator<<( StreamBase & stream, const ScenarioInfoId & id )
{
    return stream << id.campaignId << id.scenarioId;
}

// Takes both numbers as they come. The range check is left to getScenario, which answers null for
// an id outside the tables.
StreamBase & Campaign::operator>>( StreamBase & stream, ScenarioInfoId & id )
{
    return stream >> id.campaignId >> id.scenarioId;
}

// The bonuses are not passed in but looked up by the scenario's id. The file name is lower-cased
// here because the map index compares keys exactly. No initializer reads another member, so the
// order in which the members are declared does not matter.
Campaign::ScenarioData::ScenarioData( const ScenarioInfoId & scenarioInfo, std::vector<ScenarioInfoId> && nextScenarios,
                                      const std::string & fileName, const std::string & scenarioName, const std::string & description,
                                      const VideoSequence & startVideos, const VideoSequence & endVideos,
                                      const ScenarioVictoryCondition victoryCondition, const ScenarioLossCondition lossCondition )
    : _scenarioInfo( scenarioInfo ), _nextScenarios( std::move( nextScenarios ) ),
      _bonuses( ScenarioBonusData::getCampaignBonusData( scenarioInfo ) ), _fileName( StringLower( fileName ) ),
      _scenarioName( scenarioName ), _description( description ), _victoryCondition( victoryCondition ), _lossCondition( lossCondition ),
      _startVideos( startVideos ), _endVideos( endVideos )
{
    // The caller's list is taken over, not copied: leave it empty whatever the library does with a moved-from vector.
    nextScenarios.clear();
}

// With a noexcept move, a growing std::vector of scenarios moves its elements instead of copying
// them.
Campaign::ScenarioData::ScenarioData( ScenarioData && other ) noexcept = default;
Campaign::ScenarioData & Campaign::ScenarioData::operator=( ScenarioData && other ) noexcept = default;
Campaign::ScenarioData::~ScenarioData() = default;

// The member holds the untranslated text, and the lookup happens at each call. The tables live
// until exit, so a translation stored in them would be fixed at the moment they were built.
const char * Campaign::ScenarioData::getScenarioName() const
{
    return Translation::gettext( _scenarioName );
}

const char * Campaign::ScenarioData::getDescription() const
{
    return Translation::gettext( _description );
}

// Gives an empty FileInfo both when no file has the name and when its header cannot be read; a
// half-read `info` is dropped with its scope. startScenario passes the result on, and
// loadScenarioMap then finds out which of the two cases it was.
Maps::FileInfo Campaign::ScenarioData::loadMap() const
{
    std::string path;
    if ( findCampaignMapFile( _fileName, path ) ) {
        Maps::FileInfo info;
        if ( info.ReadMP2( path ) ) {
            return info;
        }
    }
    return {};
}

// Looks the name up without opening the file, so loadMap can still fail on a map reported as
// present here.
bool Campaign::ScenarioData::isMapFilePresent() const
{
    std::string path;
    return findCampaignMapFile( _fileName, path );
}

// The returned reference stays valid until exit, which lets getScenario and getScenariosAfter hand
// out pointers and references into the tables.
const Campaign::CampaignData & Campaign::CampaignData::getCampaignData( const int campaignId )
{
    // Each table is built on its first request only: most runs never open a campaign.
    switch ( campaignId ) {
        case DUVIZU_CAMPAIGN: {
            static const CampaignData campaign = getDuvizuCampaignData();
            return campaign;
        }
        case VIVEDADAD_CAMPAIGN: {
            static const CampaignData campaign = getVivedadadCampaignData();
            return campaign;
        }
        case BRANNOCK_CAMPAIGN: {
            static const CampaignData campaign = getBrannockCampaignData();
            return campaign;
        }
        case VOVADAZARUR_CAMPAIGN: {
            static const CampaignData campaign = getVovadazarurCampaignData();
            return campaign;
        }
        case DORARO_V_ERAV_CAMPAIGN: {
            static const CampaignData campaign = getDoraroVEravCampaignData();
            return campaign;
        }
        case VIRODU_RADO_CAMPAIGN: {
            static const CampaignData campaign = getViroduRadoCampaignData();
            return campaign;
        }
        default: {
            // Its id equals DUVIZU_CAMPAIGN, so a caller recognises an unknown campaign by the
            // empty scenario list and not by getCampaignID.
            static const CampaignData noCampaign;
            return noCampaign;
        }
    }
}

// The scenario number is used as the position in the table, so a builder must list its scenarios
// in the order of their ids. With 4 scenarios, 0 to 3 give an entry while 4 and -1 give null.
const Campaign::ScenarioData * Campaign::CampaignData::getScenario( const ScenarioInfoId & scenarioInfo )
{
    const std::vector<ScenarioData> & scenarios = getCampaignData( scenarioInfo.campaignId ).getAllScenarios();
    if ( scenarioInfo.campaignId < DUVIZU_CAMPAIGN || scenarioInfo.campaignId > VIRODU_RADO_CAMPAIGN || scenarioInfo.scenarioId < 0 ||
         static_cast<size_t>( scenarioInfo.scenarioId ) >= scenarios.size() ) {
        return nullptr;
    }
    return &scenarios[static_cast<size_t>( scenarioInfo.scenarioId )];
}

const std::vector<Campaign::ScenarioInfoId> & Campaign::CampaignData::getScenariosAfter( const ScenarioInfoId & scenarioInfo )
{
    const ScenarioData * scenario = getScenario( scenarioInfo );
    if ( scenario == nullptr ) {
        ERROR_LOG( "Campaign " << scenarioInfo.campaignId << " has no scenario " << scenarioInfo.scenarioId );
        // Static because the function returns a reference, which must outlive the call.
        static const std::vector<ScenarioInfoId> none;
        return none;
    }
    return scenario->getNextScenarios();
}

std::vector<Campaign::ScenarioInfoId> Campaign::CampaignData::getStartingScenarios() const
{
    std::vector<ScenarioInfoId> result;
    for ( size_t i = 0; i < _scenarios.size(); ++i ) {
        // Built from the position, which relies on the same match of position and scenario id as
        // getScenario. In a chain 0, 1, 2 the ids 1 and 2 are found in next lists, so the result
        // holds just 0.
        const ScenarioInfoId scenarioInfo( _campaignId, static_cast<int>( i ) );
        if ( !isListedAsNext( _scenarios, scenarioInfo ) ) {
            result.push_back( scenarioInfo );
        }
    }
    return result;
}

// Tests only that nothing in this campaign leads to the id. An id from elsewhere also gives true,
// so pass one of this campaign's own scenarios.
bool Campaign::CampaignData::isStartingScenario( const ScenarioInfoId & scenarioInfo ) const
{
    return !isListedAsNext( _scenarios, scenarioInfo );
}

// The id must belong to this campaign: one from another campaign gives false even if nothing
// follows it there. CompleteCampaignScenario has a separate branch for that case.
bool Campaign::CampaignData::isLastScenario( const ScenarioInfoId & scenarioInfo ) const
{
    return std::any_of( _scenarios.begin(), _scenarios.end(), [&scenarioInfo]( const ScenarioData & scenario ) {
        return scenario.getScenarioInfoId() == scenarioInfo && scenario.getNextScenarios().empty();
    } );
}

// True for a campaign without scenarios, as std::all_of is on an empty range.
bool Campaign::CampaignData::isAllCampaignMapsPresent() const
{
    return std::all_of( _scenarios.begin(), _scenarios.end(), []( const ScenarioData & scenario ) { return scenario.isMapFilePresent(); } );
}

const char * Campaign::getCampaignName( const int campaignId )
{
    switch ( campaignId ) {
        case DUVIZU_CAMPAIGN:
            return Translation::gettext( "Duvizu" );
        case VIVEDADAD_CAMPAIGN:
            return Translation::gettext( "Vivedadad" );
        case BRANNOCK_CAMPAIGN:
            return Translation::gettext( "The Brannock" );
        case VOVADAZARUR_CAMPAIGN:
            return Translation::gettext( "Vovadazarur" );
        case DORARO_V_ERAV_CAMPAIGN:
            return Translation::gettext( "Doraro'v Erav" );
        case VIRODU_RADO_CAMPAIGN:
            return Translation::gettext( "Virodu Rado" );
        default:
            return "???";
    }
}

Campaign::MapFileIndex::MapFileIndex( const std::list<std::string> & paths )
{
    for ( const std::string & path : paths ) {
        // For "root/maps/ABC.MP2" the key is "abc.mp2", while the stored path keeps its own case,
        // which a case-sensitive file system needs to open it. A path without a slash is used
        // whole.
        const size_t slash = path.find_last_of( '/' );
        // emplace keeps an existing key: the root searched first wins.
        _fileNameToPath.emplace( StringLower( slash == std::string::npos ? path : path.substr( slash + 1 ) ), path );
    }
}

bool Campaign::MapFileIndex::find( const std::string & lowerCaseName, std::string & path ) const
{
    const auto found = _fileNameToPath.find( lowerCaseName );
    if ( found == _fileNameToPath.end() ) {
        return false;
    }
    path = found->second;
    return true;
}

// Map files added after the first call are not seen until the program is started again.
const Campaign::MapFileIndex & Campaign::campaignMapFiles()
{
    // Listed once per run: a scenario screen asks for every scenario's file several times per frame.
    static const MapFileIndex index( Settings::FindFiles( "maps", "", false ) );
    return index;
}

bool Game::isCairnholtCampaignPresent()
{
    // The second table is not built by this check when the first campaign already lacks a map.
    return Campaign::CampaignData::getCampaignData( Campaign::DUVIZU_CAMPAIGN ).isAllCampaignMapsPresent() &&
           Campaign::CampaignData::getCampaignData( Campaign::VIVEDADAD_CAMPAIGN ).isAllCampaignMapsPresent();
}

bool Game::isBrannockCampaignPresent()
{
    // The two chooser pictures exist only in the expansion archive.
    if ( !isSheetFramePresent( ICN::X_LOADCM ) || !isSheetFramePresent( ICN::X_IVY ) ) {
        return false;
    }
    // One missing map in one of the four campaigns is enough to report the edition as absent.
    for ( const int campaignId : { Campaign::BRANNOCK_CAMPAIGN, Campaign::VIRODU_RADO_CAMPAIGN, Campaign::DORARO_V_ERAV_CAMPAIGN,
                                   Campaign::VOVADAZARUR_CAMPAIGN } ) {
        if ( !Campaign::CampaignData::getCampaignData( campaignId ).isAllCampaignMapsPresent() ) {
            return false;
        }
    }
    return true;
}
