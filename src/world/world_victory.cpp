// How a game is won and lost, judged kingdom by kingdom, and the digging for the
// ultimate artifact.
#include <cstdint>

#include "artifact.h"
#include "campaign_savedata.h"
#include "castle.h"
#include "color.h"
#include "game.h"
#include "ground.h"
#include "heroes.h"
#include "kingdom.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "settings.h"
#include "world.h"

namespace {
    // The hole a dig leaves, by the ground dug: a level-1 sprite of that ground's object sheet.
    struct HoleSprite
    {
        uint8_t tileset;
        uint8_t index;
    };

    HoleSprite holeSpriteOfGround( const int ground )
    {
        switch ( ground ) {
            case Maps::Ground::DESERT:
                return { 220, 68 };
            case Maps::Ground::WASTELAND:
                return { 228, 70 };
            case Maps::Ground::LAVA:
                return { 216, 26 };
            case Maps::Ground::DIRT:
                return { 224, 140 };
            default:
                return { 192, 9 };
        }
    }

    // The campaign's own conditions.
    constexpr int campaignVictoryDragonCity = 1;
    constexpr int campaignLossSorceressTowns = 1;

    // Artifact ids that name a real artifact; anything else in a victory condition names nothing to find.
    bool isArtifactIdOfTable( const int id )
    {
        return id >= 0 && id < Artifact::UNKNOWN;
    }

    // The town at a condition's point: a town must stand there and the tile, looked at under any hero standing on it,
    // must be its entrance.
    const Castle * conditionTown( const World & gameWorld, const norvane::Point & point )
    {
        if ( !Maps::isValidAbsPoint( point.x, point.y ) ) {
            return nullptr;
        }
        if ( gameWorld.GetTiles( point.x, point.y ).GetObject( false ) != MP2::OBJ_CASTLE ) {
            return nullptr;
        }
        return gameWorld.getCastle( point );
    }

    bool mayWinByTownOrGold( const Kingdom & kingdom )
    {
        return kingdom.isControlHuman() || Settings::Get().WinsCompAlsoWins();
    }

    // The colour of the first kingdom, in slot order, that meets the victory code; 0 for none.
    // TODO(integrator): Kingdoms::FindWins once it is merged.
    int firstColorThatWins( const World & gameWorld, const Kingdoms & kingdoms, const uint32_t code )
    {
        for ( const Kingdom & kingdom : kingdoms ) {
            if ( kingdom.GetColor() != 0 && gameWorld.KingdomIsWins( kingdom, code ) ) {
                return kingdom.GetColor();
            }
        }
        return 0;
    }
} // namespace

uint32_t World::CheckKingdomWins( const Kingdom & kingdom ) const
{
    const Settings & conf = Settings::Get();

    // This campaign scenario is won at the dragon city alone, whatever the map says.
    if ( conf.isCampaignGameType() && Campaign::getCurrentScenarioVictoryCondition() == campaignVictoryDragonCity ) {
        const bool visited = kingdom.isVisited( MP2::OBJ_DRAGON_CITY ) || kingdom.isVisited( MP2::OBJ_NON_ACTION_DRAGON_CITY );
        return visited ? Maps::FileInfo::GAME_OVER_WINS_SIDE : 0;
    }

    const uint32_t conditions = static_cast<uint32_t>( conf.ConditionWins() );
    for ( const uint32_t code :
          { Maps::FileInfo::GAME_OVER_WINS_ALL, Maps::FileInfo::GAME_OVER_WINS_TOWN, Maps::FileInfo::GAME_OVER_WINS_HERO,
            Maps::FileInfo::GAME_OVER_WINS_ARTIFACT, Maps::FileInfo::GAME_OVER_WINS_SIDE, Maps::FileInfo::GAME_OVER_WINS_GOLD } ) {
        if ( ( conditions & code ) != 0 && KingdomIsWins( kingdom, code ) ) {
            return code;
        }
    }
    return 0;
}

uint32_t World::CheckKingdomLoss( const Kingdom & kingdom ) const
{
    const Settings & conf = Settings::Get();

    // Another kingdom that met one of these victories first ends the game for everyone else.
    struct VictoryLoss
    {
        uint32_t victory;
        uint32_t loss;
    };
    constexpr VictoryLoss othersVictories[] = { { Maps::FileInfo::GAME_OVER_WINS_TOWN, 0x10000 },
                                                { Maps::FileInfo::GAME_OVER_WINS_HERO, 0x20000 },
                                                { Maps::FileInfo::GAME_OVER_WINS_ARTIFACT, 0x40000 },
                                                { Maps::FileInfo::GAME_OVER_WINS_GOLD, 0x80000 } };
    const uint32_t victories = static_cast<uint32_t>( conf.ConditionWins() );
    for ( const VictoryLoss & pair : othersVictories ) {
        if ( ( victories & pair.victory ) == 0 ) {
            continue;
        }
        const int winner = firstColorThatWins( *this, _kingdoms, pair.victory );
        if ( winner != 0 && winner != kingdom.GetColor() ) {
            return pair.loss;
        }
    }

    if ( conf.isCampaignGameType() && kingdom.isControlHuman() &&
         Campaign::getCurrentScenarioLossCondition() == campaignLossSorceressTowns ) {
        bool keepsSorceressTown = false;
        for ( const Castle * castle : kingdom.GetCastles() ) {
            if ( castle != nullptr && castle->GetRace() == Race::SORCERESS && !castle->isCastle() ) {
                keepsSorceressTown = true;
                break;
            }
        }
        if ( !keepsSorceressTown ) {
            return Maps::FileInfo::GAME_OVER_LOSS_ALL;
        }
    }

    const uint32_t losses = static_cast<uint32_t>( conf.ConditionLoss() );
    for ( const uint32_t code : { Maps::FileInfo::GAME_OVER_LOSS_ALL, Maps::FileInfo::GAME_OVER_LOSS_TOWN,
                                  Maps::FileInfo::GAME_OVER_LOSS_HERO, Maps::FileInfo::GAME_OVER_LOSS_TIME } ) {
        if ( ( losses & code ) != 0 && KingdomIsLoss( kingdom, code ) ) {
            return code;
        }
    }
    return 0;
}

bool World::KingdomIsWins( const Kingdom & kingdom, const uint32_t code ) const
{
    const Settings & conf = Settings::Get();

    switch ( code ) {
        case Maps::FileInfo::GAME_OVER_WINS_ALL:
            return kingdom.GetColor() == _kingdoms.GetNotLossColors();

        case Maps::FileInfo::GAME_OVER_WINS_TOWN: {
            const Castle * town = conditionTown( *this, conf.WinsMapsPositionObject() );
            return town != nullptr && mayWinByTownOrGold( kingdom ) && town->GetColor() == kingdom.GetColor();
        }

        case Maps::FileInfo::GAME_OVER_WINS_HERO: {
            const Heroes * hero = GetHeroesCondWins();
            return hero != nullptr && hero->isFreeman() && hero->GetKillerColor() == kingdom.GetColor();
        }

        case Maps::FileInfo::GAME_OVER_WINS_ARTIFACT: {
            const KingdomHeroes & heroes = kingdom.GetHeroes();
            if ( conf.WinsFindUltimateArtifact() ) {
                for ( const Heroes * hero : heroes ) {
                    if ( hero != nullptr && hero->HasUltimateArtifact() ) {
                        return true;
                    }
                }
                return false;
            }
            // An id beyond the table would name the empty slot of every bag: such a condition can never be met.
            const int id = conf.WinsFindArtifactID();
            if ( !isArtifactIdOfTable( id ) ) {
                return false;
            }
            const Artifact wanted( id );
            for ( const Heroes * hero : heroes ) {
                if ( hero != nullptr && hero->hasArtifact( wanted ) ) {
                    return true;
                }
            }
            return false;
        }

        case Maps::FileInfo::GAME_OVER_WINS_SIDE: {
            const int friends = Players::GetPlayerFriends( kingdom.GetColor() );
            return ( Game::GetActualKingdomColors() & ~friends ) == 0;
        }

        case Maps::FileInfo::GAME_OVER_WINS_GOLD: {
            if ( !mayWinByTownOrGold( kingdom ) ) {
                return false;
            }
            // An empty treasury never wins, not even a goal of 0.
            const int32_t gold = kingdom.GetFunds().Get( Resource::GOLD );
            return gold > 0 && static_cast<uint32_t>( gold ) >= conf.WinsAccumulateGold();
        }

        default:
            return false;
    }
}

bool World::KingdomIsLoss( const Kingdom & kingdom, const uint32_t code ) const
{
    const Settings & conf = Settings::Get();

    switch ( code ) {
        case Maps::FileInfo::GAME_OVER_LOSS_ALL:
            return kingdom.isLoss();

        case Maps::FileInfo::GAME_OVER_LOSS_TOWN: {
            const Castle * town = conditionTown( *this, conf.LossMapsPositionObject() );
            return town != nullptr && town->GetColor() != kingdom.GetColor();
        }

        case Maps::FileInfo::GAME_OVER_LOSS_HERO: {
            const Heroes * hero = GetHeroesCondLoss();
            return hero != nullptr && hero->isFreeman();
        }

        case Maps::FileInfo::GAME_OVER_LOSS_TIME:
            // The limit day itself may still be played.
            return _day > conf.LossCountDays() && kingdom.isControlHuman();

        default:
            return false;
    }
}

Heroes * World::GetHeroesCondWins() const
{
    return _heroIdAsWinCondition == NO_HERO ? nullptr : _heroes.Get( _heroIdAsWinCondition );
}

Heroes * World::GetHeroesCondLoss() const
{
    return _heroIdAsLossCondition == NO_HERO ? nullptr : _heroes.Get( _heroIdAsLossCondition );
}

bool World::isAnyKingdomVisited( const MP2::MapObjectType objectType, const int32_t index ) const
{
    for ( const int color : Colors( Game::GetKingdomColors() ) ) {
        if ( GetKingdom( color ).isVisited( index, objectType ) ) {
            return true;
        }
    }
    return false;
}

bool World::DiggingForUltimateArtifact( const norvane::Point & point )
{
    if ( !Maps::isValidAbsPoint( point.x, point.y ) ) {
        return false;
    }

    Maps::Tiles & tile = GetTiles( point.x, point.y );
    const HoleSprite hole = holeSpriteOfGround( tile.GetGround() );
    // Every dig leaves its own hole, found or not.
    tile.AddonsPushLevel1( Maps::TilesAddon( 0, GetUniq(), hole.tileset, hole.index ) );

    if ( !_ultimateArtifact.isPosition( tile.GetIndex() ) || _ultimateArtifact.isFound() ) {
        return false;
    }
    _ultimateArtifact.markAsFound();
    return true;
}
