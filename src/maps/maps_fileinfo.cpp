#include "maps_fileinfo.h"

#include <cstddef>

#include "color.h"
#include "serialize.h"
#include "system.h"

namespace {
    constexpr uint8_t slotCount = 6;
} // namespace

Maps::FileInfo::FileInfo()
{
    Reset();
}

void Maps::FileInfo::Reset()
{
    file.clear();
    name.clear();
    description.clear();
    width = 0;
    height = 0;
    difficulty = 0;

    races.fill( 0 );
    for ( size_t i = 0; i < unions.size(); ++i ) {
        unions[i] = static_cast<uint8_t>( 1 << i );
    }

    kingdomColors = 0;
    colorsAvailableForHumans = 0;
    colorsAvailableForComp = 0;
    colorsOfRandomRaces = 0;

    victoryConditionType = VICTORY_DEFEAT_EVERYONE;
    compAlsoWins = false;
    allowNormalVictory = false;
    victoryConditionParams.fill( 0 );

    lossConditionType = LOSS_EVERYTHING;
    lossConditionParams.fill( 0 );

    timestamp = 0;
    startWithHeroInEachCastle = false;
    version = 0;
}

int Maps::FileInfo::KingdomRace( const int color ) const
{
    const int index = Color::GetIndex( color );
    return index < slotCount ? races[index] : 0;
}

int Maps::FileInfo::ConditionWins() const
{
    const int normal = allowNormalVictory ? GAME_OVER_WINS_ALL : 0;

    switch ( victoryConditionType ) {
        case VICTORY_DEFEAT_EVERYONE:
            return GAME_OVER_WINS_ALL;
        case VICTORY_CAPTURE_TOWN:
            return GAME_OVER_WINS_TOWN | normal;
        case VICTORY_KILL_HERO:
            return GAME_OVER_WINS_HERO | normal;
        case VICTORY_OBTAIN_ARTIFACT:
            return GAME_OVER_WINS_ARTIFACT | normal;
        case VICTORY_DEFEAT_OTHER_SIDE:
            return GAME_OVER_WINS_SIDE;
        case VICTORY_COLLECT_ENOUGH_GOLD:
            return GAME_OVER_WINS_GOLD | normal;
        default:
            return 0;
    }
}

int Maps::FileInfo::ConditionLoss() const
{
    switch ( lossConditionType ) {
        case LOSS_EVERYTHING:
            return GAME_OVER_LOSS_ALL;
        case LOSS_TOWN:
            return GAME_OVER_LOSS_TOWN;
        case LOSS_HERO:
            return GAME_OVER_LOSS_HERO;
        case LOSS_OUT_OF_TIME:
            return GAME_OVER_LOSS_TIME;
        default:
            return 0;
    }
}

bool Maps::FileInfo::WinsCompAlsoWins() const
{
    return compAlsoWins && ( victoryConditionType == VICTORY_CAPTURE_TOWN || victoryConditionType == VICTORY_COLLECT_ENOUGH_GOLD );
}

int Maps::FileInfo::WinsFindArtifactID() const
{
    // The map stores the artifact id plus one so that 0 can name the ultimate artifact.
    return victoryConditionParams[0] == 0 ? NO_ARTIFACT_ID : victoryConditionParams[0] - 1;
}

bool Maps::FileInfo::WinsFindUltimateArtifact() const
{
    return victoryConditionParams[0] == 0;
}

uint32_t Maps::FileInfo::WinsAccumulateGold() const
{
    // The map counts gold in thousands.
    return victoryConditionParams[0] * 1000U;
}

norvane::Point Maps::FileInfo::WinsMapsPositionObject() const
{
    return { victoryConditionParams[0], victoryConditionParams[1] };
}

norvane::Point Maps::FileInfo::LossMapsPositionObject() const
{
    return { lossConditionParams[0], lossConditionParams[1] };
}

uint32_t Maps::FileInfo::LossCountDays() const
{
    return lossConditionParams[0];
}

StreamBase & Maps::operator<<( StreamBase & stream, const FileInfo & info )
{
    stream << System::GetBasename( info.file ) << info.name << info.description << info.width << info.height << info.difficulty
           << slotCount;

    // Race and side alternate per slot.
    for ( size_t i = 0; i < slotCount; ++i ) {
        stream << info.races[i] << info.unions[i];
    }

    return stream << info.kingdomColors << info.colorsAvailableForHumans << info.colorsAvailableForComp << info.colorsOfRandomRaces
                  << info.victoryConditionType << info.compAlsoWins << info.allowNormalVictory << info.victoryConditionParams[0]
                  << info.victoryConditionParams[1] << info.lossConditionType << info.lossConditionParams[0] << info.lossConditionParams[1]
                  << info.timestamp << info.startWithHeroInEachCastle << info.version;
}

StreamBase & Maps::operator>>( StreamBase & stream, FileInfo & info )
{
    uint8_t slots = 0;
    stream >> info.file >> info.name >> info.description >> info.width >> info.height >> info.difficulty >> slots;

    for ( size_t i = 0; i < slots; ++i ) {
        if ( i < slotCount ) {
            stream >> info.races[i] >> info.unions[i];
            continue;
        }
        // We always write six slots: more can only come from a damaged record.
        stream.skip( 2 );
        stream.setfail( true );
    }

    return stream >> info.kingdomColors >> info.colorsAvailableForHumans >> info.colorsAvailableForComp >> info.colorsOfRandomRaces >>
           info.victoryConditionType >> info.compAlsoWins >> info.allowNormalVictory >> info.victoryConditionParams[0] >>
           info.victoryConditionParams[1] >> info.lossConditionType >> info.lossConditionParams[0] >> info.lossConditionParams[1] >>
           info.timestamp >> info.startWithHeroInEachCastle >> info.version;
}
