/*
 * Carries a campaign from a chosen scenario to the next one. startScenario loads the map, hands
 * out the start bonus and the held awards, and then records the choice in CampaignSaveData.
 * CompleteCampaignScenario takes the won scenario from that record, grants its awards, shows its
 * videos and returns the game mode to go to next. Both work on shared state: Settings, the world
 * and CampaignSaveData. Order matters throughout: a starting race is set before the map is loaded,
 * while gifts to heroes have to wait until the map has placed them.
 */
#include "campaign_play.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "agg_async.h"
#include "army.h"
#include "artifact.h"
#include "artifact_bag.h"
#include "campaign_awards.h"
#include "campaign_bonus.h"
#include "campaign_data.h"
#include "campaign_savedata.h"
#include "campaign_scenariodata.h"
#include "dialog.h"
#include "dialog_message.h"
#include "game_credits.h"
#include "game_io.h"
#include "game_video.h"
#include "heroes.h"
#include "kingdom.h"
#include "logging.h"
#include "maps_fileinfo.h"
#include "monster.h"
#include "players.h"
#include "race.h"
#include "resource.h"
#include "screen_effects.h"
#include "settings.h"
#include "skill.h"
#include "spell.h"
#include "translations.h"
#include "troops.h"
#include "ui_text.h"
#include "world.h"

namespace {
    // The only scenario whose race bonus also brings an army of that race: Vivedadad's "Dragon Master".
    const Campaign::ScenarioInfoId raceArmyScenario{ Campaign::VIVEDADAD_CAMPAIGN, 6 };

    // The hero of that scenario starts no lower than this.
    constexpr uint32_t raceArmyExperience = 5000;

    // One row for each race that can receive an army. The three troops go into army slots 0 to 2,
    // and the loop in giveRaceArmy repeats that 3, so change both together.
    struct RaceArmy
    {
        int race;
        struct
        {
            int monster;
            uint32_t count;
        } troops[3];
    };

    const RaceArmy raceArmies[] = {
        { Race::WARLOCK, { { Monster::CENTAUR, 40 }, { Monster::GARGOYLE, 24 }, { Monster::GRIFFIN, 18 } } },
        { Race::NECROMANCER, { { Monster::SKELETON, 50 }, { Monster::ROYAL_MUMMY, 18 }, { Monster::VAMPIRE_LORD, 8 } } },
        { Race::BARBARIAN, { { Monster::ORC_CHIEF, 12 }, { Monster::OGRE, 18 }, { Monster::GOBLIN, 40 } } },
    };

    // Swaps the hero's army for the one listed for his race and raises his experience to the
    // minimum. A race without a row keeps its army but still gets the experience.
    void giveRaceArmy( Heroes & hero )
    {
        for ( const RaceArmy & raceArmy : raceArmies ) {
            if ( raceArmy.race != hero.GetRace() ) {
                continue;
            }
            Army & army = hero.GetArmy();
            // Emptied first, so that troops in slots after the third do not stay beside the new
            // ones.
            army.Clean();
            for ( size_t slot = 0; slot < 3; ++slot ) {
                Troop * troop = army.GetTroop( slot );
                if ( troop != nullptr ) {
                    troop->Set( Monster( raceArmy.troops[slot].monster ), raceArmy.troops[slot].count );
                }
            }
            break;
        }
        // A hero with 1200 experience gains 3800, and one with 5000 or more gains nothing. The
        // test also keeps the unsigned subtraction from wrapping round to a huge number.
        if ( hero.GetExperience() < raceArmyExperience ) {
            hero.IncreaseExperience( raceArmyExperience - hero.GetExperience(), true );
        }
    }

    // Works in two steps. The first switch deals with bonuses that do not need the strongest hero
    // and returns. What is left needs him, so a kingdom without heroes drops out between the two
    // switches. A new bonus type belongs in the first switch if it must also work without a hero.
    void applyBonusToKingdom( const Campaign::ScenarioInfoId & scenario, const Campaign::ScenarioBonusData & bonus, const int color )
    {
        using Bonus = Campaign::ScenarioBonusData;

        Kingdom & kingdom = world.GetKingdom( color );
        Heroes * bestHero = kingdom.GetBestHero();

        switch ( bonus.type ) {
            case Bonus::RESOURCES:
                kingdom.AddFundsResource( Funds( static_cast<int>( bonus.subtype ), bonus.amount ) );
                return;
            // startScenario applies this type before the map is loaded, so it changes the player's
            // race and makes no use of the kingdom or the hero fetched above.
            case Bonus::STARTING_RACE:
                Players::SetPlayerRace( color, static_cast<int>( bonus.subtype ) );
                return;
            case Bonus::SPELL: {
                // The hero hired last, not the strongest: the spell is meant for the kingdom's newest hero.
                const KingdomHeroes & heroes = kingdom.GetHeroes();
                // Calling back() on an empty list is undefined, so a kingdom without heroes gets
                // no spell.
                if ( !heroes.empty() ) {
                    heroes.back()->AppendSpellToBook( Spell( static_cast<int>( bonus.subtype ) ), true );
                }
                return;
            }
            default:
                break;
        }

        if ( bestHero == nullptr ) {
            return;
        }
        switch ( bonus.type ) {
            case Bonus::ARTIFACT:
                bestHero->PickupArtifact( Artifact( static_cast<int>( bonus.subtype ) ) );
                break;
            case Bonus::TROOP:
                bestHero->GetArmy().JoinTroop( Monster( static_cast<int>( bonus.subtype ) ), bonus.amount, false );
                break;
            case Bonus::SKILL_PRIMARY:
                // The skill is raised by one call for each unit of the amount: an amount of 2
                // means two calls, and 0 changes nothing.
                for ( uint32_t i = 0; i < bonus.amount; ++i ) {
                    bestHero->IncreasePrimarySkill( static_cast<int>( bonus.subtype ) );
                }
                break;
            case Bonus::SKILL_SECONDARY:
                bestHero->LearnSkill( Skill::Secondary( static_cast<int>( bonus.subtype ), static_cast<int>( bonus.amount ) ) );
                break;
            // The race itself was set before the map was loaded, when startScenario passed this
            // bonus as STARTING_RACE. This second pass adds the army, and outside raceArmyScenario
            // there is nothing left to do.
            case Bonus::STARTING_RACE_AND_ARMY:
                if ( scenario == raceArmyScenario ) {
                    giveRaceArmy( *bestHero );
                }
                break;
            default:
                break;
        }
    }

    // Removes the held awards one by one by id. startScenario calls it before applyHeldAwards, so
    // in a betrayal scenario none of the earlier awards reach the new map.
    void clearHeldAwards()
    {
        Campaign::CampaignSaveData & saveData = Campaign::CampaignSaveData::Get();
        for ( const Campaign::CampaignAwardData & award : saveData.getObtainedCampaignAwards() ) {
            saveData.removeCampaignAward( award.id );
        }
    }

    // Goes through the kingdoms of all players, because the award names a hero and not his owner.
    // If no kingdom has the hero, nothing happens.
    void defeatEnemyHero( const int heroId, const int humanColors )
    {
        for ( const auto & player : Settings::Get().GetPlayers().getVector() ) {
            if ( !player ) {
                continue;
            }
            // Copied: a hero set free leaves the list being walked.
            const KingdomHeroes heroes = world.GetKingdom( player->GetColor() ).GetHeroes();
            for ( Heroes * hero : heroes ) {
                if ( hero != nullptr && hero->GetID() == heroId ) {
                    // Set before the hero is let go, so that SetFreeman runs with the killer's
                    // colour already in place.
                    hero->SetKillerColor( humanColors );
                    hero->SetFreeman( Heroes::FREEMAN_LOSS );
                }
            }
        }
    }

    // Applies the awards that take effect at the start of a map. The scenario comes in as a
    // parameter because the saved data does not name the new one yet. The result of HumanColors is
    // used as the colour of one kingdom, so this expects a single human player, unlike
    // SetScenarioBonus, which walks the list of players.
    void applyHeldAwards( const Campaign::ScenarioInfoId & scenario )
    {
        using Award = Campaign::CampaignAwardData;

        const int humanColors = Players::HumanColors();
        Kingdom & kingdom = world.GetKingdom( humanColors );
        const Campaign::CampaignSaveData & saveData = Campaign::CampaignSaveData::Get();

        for ( const Award & award : saveData.getObtainedCampaignAwards() ) {
            // An award with startScenarioId 5 is passed over in scenario 4 and applied from
            // scenario 5 on. Scenario numbers alone are compared, not campaigns.
            if ( award.startScenarioId > scenario.scenarioId ) {
                continue;
            }
            // Looked up for each award: an award before may have changed which army is strongest.
            Heroes * bestHero = kingdom.GetBestHero();
            switch ( award.type ) {
                case Award::TYPE_GET_ARTIFACT:
                    if ( bestHero != nullptr ) {
                        bestHero->PickupArtifact( Artifact( static_cast<int>( award.subtype ) ) );
                    }
                    break;
                case Award::TYPE_GET_SPELL:
                    if ( bestHero != nullptr ) {
                        bestHero->AppendSpellToBook( Spell( static_cast<int>( award.subtype ) ), true );
                    }
                    break;
                case Award::TYPE_CARRY_OVER_FORCES:
                    if ( bestHero != nullptr ) {
                        // Replaces the troops the hero got from the map with those
                        // CompleteCampaignScenario stored after an earlier win.
                        Campaign::replaceArmy( bestHero->GetArmy(), saveData.getCarryOverTroops() );
                    }
                    break;
                // The one award here that does not depend on the player having a hero.
                case Award::TYPE_DEFEAT_ENEMY_HERO:
                    defeatEnemyHero( static_cast<int>( award.subtype ), humanColors );
                    break;
                default:
                    // Curses, alliances, hireable heroes and resource bonuses act during play.
                    break;
            }
        }
    }

    // Artifact awards whose pieces now make a whole set give way to the award of the set.
    void regroupArtifactAwards()
    {
        using Award = Campaign::CampaignAwardData;

        // The artifact awards are taken out of the saved data and their artifacts put in a bag,
        // the bag joins complete sets, and awards are given back for what it then holds. Say
        // awards 3 and 4 stand for the two pieces of a set whose own award is 9: with both held, 3
        // and 4 go and 9 comes back; with 3 alone, 3 comes back unchanged.
        Campaign::CampaignSaveData & saveData = Campaign::CampaignSaveData::Get();
        std::map<int, int32_t> awardOfArtifact;
        BagArtifacts bag;

        for ( const Award & award : saveData.getObtainedCampaignAwards() ) {
            if ( award.type != Award::TYPE_GET_ARTIFACT ) {
                continue;
            }
            // emplace keeps the first entry for an artifact. Held awards are entered before the
            // extra ones, so a held award keeps its id if both name the same artifact.
            awardOfArtifact.emplace( static_cast<int>( award.subtype ), award.id );
            bag.PushArtifact( Artifact( static_cast<int>( award.subtype ) ) );
            saveData.removeCampaignAward( award.id );
        }
        // These awards go into the lookup but not into the bag, so one of them is granted only if
        // its artifact comes out of the assembly. The campaign is still that of the won scenario,
        // since CompleteCampaignScenario moves the current scenario on after the awards.
        for ( const Award & award : Award::getExtraCampaignAwardData( saveData.getCurrentScenarioInfoId().campaignId ) ) {
            if ( award.type == Award::TYPE_GET_ARTIFACT ) {
                awardOfArtifact.emplace( static_cast<int>( award.subtype ), award.id );
            }
        }

        bag.assembleArtifactSetIfPossible();

        for ( const Artifact & artifact : bag ) {
            if ( !artifact.isValid() ) {
                continue;
            }
            const auto found = awardOfArtifact.find( artifact.GetID() );
            // An artifact in the bag that no award stands for is left out, because the saved data
            // records awards and not artifacts.
            if ( found != awardOfArtifact.end() ) {
                saveData.addCampaignAward( found->second );
            }
        }
    }

    // One line for a refused map, naming its file. The header is empty when the scenario's map was not found in the
    // "maps" folders or its header could not be read: the world is emptied all the same, and the line names the file
    // found, or the name searched when there is none.
    bool loadScenarioMap( const Maps::FileInfo & header, const Campaign::ScenarioData & data )
    {
        if ( !header.file.empty() ) {
            return world.LoadMapMP2OrRefuse( header.file, "campaign map" );
        }
        {
            // Catches what the map reader logs about the empty file name, which would only add
            // noise. The block ends the collector's life before the single line below is logged,
            // so that line is not swallowed.
            Logging::ErrorLineCollector readersSay;
            world.LoadMapMP2( header.file );
            readersSay.discard();
        }
        std::string path;
        if ( Campaign::campaignMapFiles().find( data.getFileName(), path ) ) {
            ERROR_LOG( "The campaign map " << path << " is refused: its header cannot be read" );
        }
        else {
            ERROR_LOG( "The campaign map " << data.getFileName()
                                           << " is refused: the file is missing, no \"maps\" folder of the data folders holds it" );
        }
        return false;
    }

    // With no videos the audio is left alone. Otherwise it is reset before the first video and
    // again after the last, so that neither side's sound runs into the other.
    void playVideos( const Campaign::VideoSequence & videos )
    {
        if ( videos.empty() ) {
            return;
        }
        AGG::ResetAudio();
        for ( const Campaign::ScenarioIntroVideoInfo & video : videos ) {
            Video::ShowVideo( video.fileName, video.action );
        }
        AGG::ResetAudio();
    }
} // namespace

// A scenario followed by { 0, 5 } and { 1, 2 } counts when it belongs to campaign 0, because the
// second id leaves that campaign. An id that names no scenario gives false.
bool Campaign::isBetrayalScenario( const ScenarioInfoId & scenario )
{
    const ScenarioData * data = CampaignData::getScenario( scenario );
    if ( data == nullptr ) {
        return false;
    }
    const std::vector<ScenarioInfoId> & next = data->getNextScenarios();
    return std::any_of( next.begin(), next.end(),
                        [&scenario]( const ScenarioInfoId & id ) { return id.campaignId != scenario.campaignId; } );
}

// The campaign record is not touched until the map has loaded: the awards, the bonus and the
// scenario id change after that point, so a refused map leaves the player's progress as it was.
// Keep any new write to CampaignSaveData below the load.
bool Campaign::startScenario( const ScenarioInfoId & scenario, const ScenarioData & data, const ScenarioBonusData & bonus )
{
    Settings & conf = Settings::Get();
    const Maps::FileInfo header = data.loadMap();
    conf.SetCurrentFileInfo( header );

    // The race must be in place before random races are drawn and before the map places the players' heroes.
    if ( bonus.type == ScenarioBonusData::STARTING_RACE || bonus.type == ScenarioBonusData::STARTING_RACE_AND_ARMY ) {
        // Passed on as the plain race type even for STARTING_RACE_AND_ARMY, since the army needs a
        // hero and the map has not placed one yet.
        SetScenarioBonus( scenario, { ScenarioBonusData::STARTING_RACE, bonus.subtype, bonus.amount } );
    }

    conf.GetPlayers().SetStartGame();

    if ( conf.ExtGameUseFade() ) {
        norvane::FadeDisplay( 500 );
    }

    conf.SetGameType( Settings::TYPE_CAMPAIGN );

    if ( !loadScenarioMap( header, data ) ) {
        Dialog::Message( Translation::gettext( "Campaign Scenario loading failure" ),
                         Translation::gettext( "Please make sure that campaign files are correct and present." ), LegacyFont::NORMAL,
                         Dialog::OK );
        // Otherwise Settings would go on naming a map that is not loaded.
        conf.SetCurrentFileInfo( Maps::FileInfo() );
        return false;
    }

    // Only now: a betrayal scenario that fails to load must not cost the player the awards he holds.
    if ( isBetrayalScenario( scenario ) ) {
        clearHeldAwards();
    }

    // A plain race bonus was used up before the load. STARTING_RACE_AND_ARMY does come through
    // here a second time, now for its army.
    if ( bonus.type != ScenarioBonusData::STARTING_RACE ) {
        SetScenarioBonus( scenario, bonus );
    }

    // Runs after the bonus, so the choice of the strongest hero already takes the bonus into
    // account, and a carry-over award replaces the army as the bonus left it.
    applyHeldAwards( scenario );

    CampaignSaveData & saveData = CampaignSaveData::Get();
    saveData.setCurrentScenarioBonus( bonus );
    saveData.setCurrentScenarioInfoId( scenario );
    return true;
}

// Computer players are passed over. startScenario calls this twice for STARTING_RACE_AND_ARMY,
// once on each side of the map load.
void Campaign::SetScenarioBonus( const ScenarioInfoId & scenario, const ScenarioBonusData & bonus )
{
    for ( const auto & player : Settings::Get().GetPlayers().getVector() ) {
        if ( player && player->isControlHuman() ) {
            applyBonusToKingdom( scenario, bonus, player->GetColor() );
        }
    }
}

void Campaign::replaceArmy( Army & army, const std::vector<Troop> & troops )
{
    army.Clean();
    // A list read from a saved game may be longer than the army: the extra troops have no slot to go to.
    const size_t count = std::min( troops.size(), army.Size() );
    for ( size_t slot = 0; slot < count; ++slot ) {
        // With 7 troops and 5 slots the count is 5. Staying below army.Size() is what allows
        // GetTroop to be used here without a null test.
        army.GetTroop( slot )->Set( troops[slot] );
    }
}

void Campaign::playCurrentScenarioVideo()
{
    const ScenarioData * scenario = CampaignData::getScenario( CampaignSaveData::Get().getCurrentScenarioInfoId() );
    if ( scenario != nullptr ) {
        playVideos( scenario->getStartVideoPlayback() );
    }
}

void Campaign::playPreviosScenarioVideo()
{
    const CampaignSaveData & saveData = CampaignSaveData::Get();
    // Before the first win there is no last completed scenario to ask for.
    if ( saveData.getFinishedMaps().empty() ) {
        return;
    }
    const ScenarioData * scenario = CampaignData::getScenario( saveData.getLastCompletedScenarioInfoID() );
    if ( scenario != nullptr ) {
        playVideos( scenario->getEndVideoPlayback() );
    }
}

// Runs both right after a win and when a save made at that moment is loaded. The steps after the
// first block are the same in both cases, so whatever must happen once per win belongs inside that
// block.
norvane::GameMode Game::CompleteCampaignScenario( const bool isLoadedSaveFile )
{
    using Campaign::CampaignAwardData;

    Campaign::CampaignSaveData & saveData = Campaign::CampaignSaveData::Get();

    // The save is written with the map and its days recorded but before the awards are granted.
    // Loading it skips this block and grants them then. A win after 12 days thus adds 12 once, not
    // again at each load. A failed save is logged and play goes on.
    if ( !isLoadedSaveFile ) {
        saveData.addCurrentMapToFinished();
        saveData.addDaysPassed( world.CountDay() );
        if ( !Game::SaveCompletedCampaignScenario() ) {
            ERROR_LOG( "The completed campaign scenario could not be saved" );
        }
    }

    if ( saveData.getFinishedMaps().empty() ) {
        // Only a damaged record gets here: nothing was won, so there is nothing to grant or to follow.
        ERROR_LOG( "No campaign scenario has been won" );
        return norvane::GAME_MAIN_MENU;
    }
    const Campaign::ScenarioInfoId lastWon = saveData.getLastCompletedScenarioInfoID();

    for ( const CampaignAwardData & award : CampaignAwardData::getCampaignAwardData( lastWon ) ) {
        if ( award.type == CampaignAwardData::TYPE_CARRY_OVER_FORCES ) {
            const Heroes * winner = world.GetKingdom( Players::HumanColors() ).GetLastBattleWinHero();
            // Without a winning hero the troops stored earlier stay as they are.
            if ( winner != nullptr ) {
                saveData.setCarryOverTroops( winner->GetArmy() );
            }
        }
        saveData.addCampaignAward( award.id );
        if ( award.type == CampaignAwardData::TYPE_GET_ARTIFACT ) {
            // Must follow addCampaignAward, because the regrouping starts from the held awards and
            // has to see the new piece.
            regroupArtifactAwards();
        }
    }

    Campaign::playPreviosScenarioVideo();

    // Taken from the current scenario and not from lastWon. If the two disagree, isLastScenario is
    // false for lastWon and the empty next list below catches the mismatch.
    const Campaign::CampaignData & campaign = Campaign::CampaignData::getCampaignData( saveData.getCurrentScenarioInfoId().campaignId );
    if ( campaign.isLastScenario( lastWon ) ) {
        Game::ShowCredits();
        AGG::ResetAudio();
        Video::ShowVideo( "WIN.SMK", Video::PLAY_THEN_WAIT );
        return norvane::GAME_HIGHSCORES;
    }

    const std::vector<Campaign::ScenarioInfoId> & next = Campaign::CampaignData::getScenariosAfter( lastWon );
    if ( next.empty() ) {
        // A won scenario that is not its campaign's last but has nothing after it: the record names a scenario of
        // another campaign than the current one.
        ERROR_LOG( "Campaign scenario " << lastWon.campaignId << ", " << lastWon.scenarioId << " has no next scenario" );
        return norvane::GAME_MAIN_MENU;
    }
    // The first follower becomes the current scenario, even if several are listed. The list cannot
    // be empty here, as that case has returned above.
    saveData.setCurrentScenarioInfoId( next.front() );
    return norvane::GAME_SELECT_CAMPAIGN_SCENARIO;
}
