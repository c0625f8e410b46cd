// Campaign scenarios started and completed on small maps of the kit: where each start
// bonus lands and when, which held awards apply at which scenario, what a betrayal
// scenario does to the awards (also when its map fails to load), and what completion
// records, saves, regroups, carries over and chooses next. The map index and the
// progress record are built once per process, so every case runs in a fresh child.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <SDL_keyboard.h>

#include "army.h"
#include "artifact.h"
#include "campaign_awards.h"
#include "campaign_bonus.h"
#include "campaign_child_checks.h"
#include "campaign_data.h"
#include "campaign_play.h"
#include "campaign_savedata.h"
#include "color.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "game_mode.h"
#include "heroes.h"
#include "image_file.h"
#include "kingdom.h"
#include "kit_campaign.h"
#include "kit_credits_sheets.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_mp2.h"
#include "kit_picture_checks.h"
#include "kit_screen.h"
#include "kit_smk.h"
#include "kit_video_screen.h"
#include "localevent.h"
#include "logging.h"
#include "maps_fileinfo.h"
#include "monster.h"
#include "mp2.h"
#include "pal.h"
#include "players.h"
#include "race.h"
#include "screen.h"
#include "serialize.h"
#include "settings.h"
#include "spell.h"
#include "system.h"
#include "tools.h"
#include "troops.h"
#include "world.h"

namespace campaign_play_test {
    namespace {
        using Campaign::CampaignSaveData;
        using Campaign::ScenarioBonusData;
        using Campaign::ScenarioInfoId;

        // Where pictures are saved for a person to look at. An empty variable counts as unset. The
        // value is fixed before any test body runs, so the default is a folder under the directory
        // the program was started in.
        const std::string playGalleryFolder = [] {
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // Sprite race column 6: the race the kingdom has when the map loads.
        constexpr uint8_t randomRaceColumn = 6;
        // The sprite column of a hero who is a Knight by the map itself, whatever race the player
        // has.
        constexpr uint8_t knightColumn = 0;

        // Hero tiles.
        constexpr int32_t firstHeroTile = 5 * 36 + 5;
        // A tile index is row * width + column: row 20, column 20 on a map 36 wide gives 740. The
        // heroes stand on separate tiles because heroOnTile() tells them apart by this index
        // alone.
        constexpr int32_t secondHeroTile = 20 * 36 + 20;
        constexpr int32_t greenHeroTile = 30 * 36 + 8;

        // One hero to be placed on a test map. Only what the tests vary is here; the rest of the
        // record keeps the kit's defaults.
        struct PlayHero
        {
            int32_t tile;
            // 0 Blue .. 5 Purple.
            uint8_t colorIndex;
            // Column among the seven sprites of a colour; randomRaceColumn leaves the race to the
            // player's.
            uint8_t raceColumn;
            // Monster id and count per slot; none keeps the race's own army.
            std::vector<std::pair<int, uint16_t>> army;
            // Experience written to the map. The bonus tests set it well under 5000, so that
            // reaching 5000 can only come from the bonus.
            uint32_t experience;
            // A hero of the pool by id; -1 any free hero of the race.
            int portrait{ -1 };
        };

        // A 36 x 36 map of a human Blue and a computer Green, both of the given header races, with the heroes.
        std::vector<uint8_t> playMapBytes( const std::string & title, const std::vector<PlayHero> & heroes, const uint8_t blueRace = 7 )
        {
            kit::Mp2Map map( 36 );
            map.header.name = title;
            // Colours are bits here: 1 is Blue and 2 is Green, so 1 | 2 puts both in play,
            // followed by the human's colour and the computer's.
            map.header.setColors( 1 | 2, 1, 2 );
            // The first entry is Blue's race and the second Green's; the other four colours are
            // not in play.
            map.header.races = { blueRace, 0, 0, 0, 0, 0 };
            for ( const PlayHero & hero : heroes ) {
                kit::Mp2HeroRecord record;
                record.experience = hero.experience;
                // Without the custom flag the army slots of the record are not meant to count, and
                // the hero gets the army of his race.
                if ( !hero.army.empty() ) {
                    record.customArmy = 1;
                    // The record has five slots. Any further entries of the list are dropped
                    // instead of being written past its end.
                    for ( size_t slot = 0; slot < hero.army.size() && slot < 5; ++slot ) {
                        // The record numbers monsters one lower than the program's ids. An id of 0
                        // must not be passed, since 0 - 1 would be stored as 255.
                        record.monsters[slot] = static_cast<uint8_t>( hero.army[slot].first - 1 );
                        record.counts[slot] = hero.army[slot].second;
                    }
                }
                // The flag and the number go together. Fixing the hero matters where a test
                // depends on the order of the pool or looks a hero up by id.
                if ( hero.portrait >= 0 ) {
                    record.customPortrait = 1;
                    record.portrait = static_cast<uint8_t>( hero.portrait );
                }
                // The sprite index holds colour and race together, seven to a colour: Blue of
                // random race is 0 * 7 + 6 = 6, Green in column 1 is 1 * 7 + 1 = 8.
                map.tieRecord( hero.tile, MP2::OBJ_HEROES, kit::mp2HeroRecord( record ),
                               static_cast<uint8_t>( hero.colorIndex * 7 + hero.raceColumn ) );
            }
            return map.bytes();
        }

        // Finds the kit's file name and title for a scenario by a plain search. An id that is not
        // listed gives an entry with empty texts, not a failure.
        const kit::CampaignMapFile & kitMapFile( const ScenarioInfoId & scenario )
        {
            for ( const kit::CampaignMapFile & file : kit::campaignMapFiles() ) {
                if ( file.campaignId == scenario.campaignId && file.scenarioId == scenario.scenarioId ) {
                    return file;
                }
            }
            // Static because the function returns a reference, which has to outlive the call.
            static const kit::CampaignMapFile none{ -1, -1, "", "" };
            return none;
        }

        // Every campaign's maps in the data root, so that the map index lists them all.
        bool writeAllCampaignMaps( const kit::IsolatedRoots & roots )
        {
            const std::string maps = roots.first() + "/maps";
            // The folder comes first; if it cannot be made, nothing is written and the result is
            // false.
            return kit::makeDirs( maps ) && kit::writeCampaignMaps( maps, { 0, 1, 2, 3, 4, 5 } );
        }

        // Replaces the scenario's map file: the index keeps the path, the header is read at each start.
        bool putScenarioMap( const kit::IsolatedRoots & roots, const ScenarioInfoId & scenario, const std::vector<uint8_t> & bytes )
        {
            // The name must be the one the kit used before, because the index is not rebuilt
            // within a process and would not find a new name.
            return kit::writeFile( roots.first() + "/maps/" + kitMapFile( scenario ).fileName, bytes );
        }

        // Starts a scenario as the program does, with the record from the tables. False means
        // either that the tables have no such scenario or that its start failed, so a test of a
        // failed load has to use an id that exists.
        bool startOn( const ScenarioInfoId & scenario, const ScenarioBonusData & bonus )
        {
            const Campaign::ScenarioData * data = Campaign::CampaignData::getScenario( scenario );
            return data != nullptr && Campaign::startScenario( scenario, *data, bonus );
        }

        // Searches Blue's kingdom only, so a hero of Green is never returned, and gives null when
        // no Blue hero stands there. The result belongs to the world as loaded now: after another
        // start the hero has to be looked up again.
        Heroes * heroOnTile( const int32_t tile )
        {
            for ( Heroes * hero : world.GetKingdom( Color::BLUE ).GetHeroes() ) {
                if ( hero->GetIndex() == tile ) {
                    return hero;
                }
            }
            return nullptr;
        }

        // Writes every slot as id, "x" and count, with "0x0" for an empty one. Gaps and the order
        // of the slots are therefore part of a comparison: 3 of monster 7 in the first slot reads
        // "7x3 0x0 0x0 0x0 0x0".
        std::string armyText( const Army & army )
        {
            std::ostringstream text;
            for ( size_t slot = 0; slot < army.Size(); ++slot ) {
                const Troop * troop = army.GetTroop( slot );
                // GetID() and GetCount() are read only for a valid troop, so an empty slot prints
                // the same way whatever it still holds.
                text << ( slot == 0 ? "" : " " ) << ( troop->isValid() ? troop->GetID() : 0 ) << "x"
                     << ( troop->isValid() ? troop->GetCount() : 0 );
            }
            return text.str();
        }

        // The ids of the awards held now, sorted so that tests need not know in which order they
        // were granted. Repeats are kept and would show.
        std::vector<int32_t> heldAwardIds()
        {
            std::vector<int32_t> ids;
            for ( const Campaign::CampaignAwardData & award : CampaignSaveData::Get().getObtainedCampaignAwards() ) {
                ids.push_back( award.id );
            }
            std::sort( ids.begin(), ids.end() );
            return ids;
        }

        // For failure messages only: the ids, each followed by a space.
        std::string idsText( const std::vector<int32_t> & ids )
        {
            std::ostringstream text;
            for ( const int32_t id : ids ) {
                text << id << ' ';
            }
            return text.str();
        }

        // The progress as a record written by the kit, for comparison with the program's own stream form.
        std::vector<uint8_t> progressBytes()
        {
            StreamBuf stream;
            // Set before anything is written, because it decides the byte order of every number
            // that follows and the result is compared byte by byte with the kit's record.
            stream.setbigendian( true );
            stream << CampaignSaveData::Get();
            // Copied out, as the buffer goes away with the stream at the end of the function.
            return std::vector<uint8_t>( stream.data(), stream.data() + stream.size() );
        }

        // The progress as if these scenarios had been won and their awards granted, with `current` being played.
        void holdProgress( const std::vector<ScenarioInfoId> & won, const std::vector<int32_t> & awards, const ScenarioInfoId & current )
        {
            CampaignSaveData & saveData = CampaignSaveData::Get();
            // Clears what an earlier case left, days included. Days and carried troops therefore
            // have to be set after holdProgress(), not before it.
            saveData.reset();
            for ( const ScenarioInfoId & scenario : won ) {
                // addCurrentMapToFinished() records whichever scenario is current, so each one is
                // made current in turn. The list keeps this order, and its last entry is the
                // latest win.
                saveData.setCurrentScenarioInfoId( scenario );
                saveData.addCurrentMapToFinished();
            }
            for ( const int32_t award : awards ) {
                saveData.addCampaignAward( award );
            }
            // Set last, since the loop above leaves the last won scenario as the current one.
            saveData.setCurrentScenarioInfoId( current );
        }
    } // namespace

    // Starts small maps with one bonus after another and looks at the world that results. The
    // heroes differ in race, strength and place in the kingdom's list, so a bonus given to the
    // wrong hero or at the wrong moment shows up.
    TEST( CampaignStart, EachBonusReachesItsPlayerAndHero )
    {
        const auto body = []( campaign_test::ChildChecks & checks ) {
            const kit::IsolatedRoots roots;
            checks.expect( writeAllCampaignMaps( roots ), "maps written" );

            // The starting race is in place before the map is read: the Blue hero of no fixed race takes it.
            {
                const ScenarioInfoId scenario( 0, 1 );
                checks.expect(
                    putScenarioMap( roots, scenario, playMapBytes( "Annexation", { { firstHeroTile, 0, randomRaceColumn, {}, 0 } } ) ),
                    "race map" );
                // For this kind of bonus the second value is the race.
                checks.expect( startOn( scenario, { ScenarioBonusData::STARTING_RACE, Race::KNIGHT, 1 } ), "race start" );
                checks.expect( Players::GetPlayerRace( Color::BLUE ) == Race::KNIGHT, "Blue plays Knights" );
                const Heroes * hero = heroOnTile( firstHeroTile );
                // The map gives this hero no race of his own. Had the bonus been applied after the
                // load, he would already have been made with the race from the map's header.
                checks.expect( hero != nullptr && hero->GetRace() == Race::KNIGHT, "the hero took the race before the load" );
                checks.expect( Settings::Get().GameType() == Settings::TYPE_CAMPAIGN, "a campaign game" );
                checks.expect( CampaignSaveData::Get().getCurrentScenarioInfoId() == scenario, "the scenario is current" );
                checks.expect( CampaignSaveData::Get().getCurrentScenarioBonus().type == ScenarioBonusData::STARTING_RACE, "bonus kept" );
            }

            // "Dragon Master" with the Necromancer army: the race first, then the army and the experience.
            const ScenarioInfoId dragonMaster( 1, 6 );
            const ScenarioBonusData necromancerArmy( ScenarioBonusData::STARTING_RACE_AND_ARMY, Race::NECROMANCER, 1 );
            {
                checks.expect( putScenarioMap( roots, dragonMaster,
                                               playMapBytes( "Dragon Master", { { firstHeroTile, 0, randomRaceColumn, {}, 1000 } } ) ),
                               "dragon map" );
                checks.expect( startOn( dragonMaster, necromancerArmy ), "dragon start" );
                const Heroes * hero = heroOnTile( firstHeroTile );
                checks.expect( hero != nullptr && hero->GetRace() == Race::NECROMANCER, "a Necromancer hero" );
                // The child checks report a failure and go on, unlike ASSERT, so the pointer has
                // to be tested again before it is used.
                if ( hero != nullptr ) {
                    const std::string army = armyText( hero->GetArmy() );
                    // Three troops and two empty slots: the given army replaces the hero's own and
                    // is not added to it.
                    const std::string wanted = std::to_string( Monster::SKELETON ) + "x50 " + std::to_string( Monster::ROYAL_MUMMY ) +
                                               "x18 " + std::to_string( Monster::VAMPIRE_LORD ) + "x8 0x0 0x0";
                    checks.expect( army == wanted, "the Necromancer army: " + army );
                    // The map gave him 1000, so anything from 5000 up must come from the bonus.
                    // The check leaves open whether the two are added or the larger is kept.
                    checks.expect( hero->GetExperience() >= 5000, "experience " + std::to_string( hero->GetExperience() ) );
                }
            }
            // A hero of another race placed by the map keeps his army; only the experience changes.
            {
                const std::vector<std::pair<int, uint16_t>> peasants{ { Monster::PEASANT, 7 } };
                checks.expect( putScenarioMap( roots, dragonMaster,
                                               playMapBytes( "Dragon Master", { { firstHeroTile, 0, knightColumn, peasants, 200 } } ) ),
                               "knight map" );
                // The same bonus as before. The hero's race comes from the map this time and no
                // longer equals the race of the bonus, which is what decides about the army.
                checks.expect( startOn( dragonMaster, necromancerArmy ), "knight start" );
                const Heroes * hero = heroOnTile( firstHeroTile );
                checks.expect( hero != nullptr && hero->GetRace() == Race::KNIGHT, "a Knight hero" );
                if ( hero != nullptr ) {
                    const std::string army = armyText( hero->GetArmy() );
                    // Still the seven peasants of the map in the first slot, with nothing added
                    // behind them.
                    checks.expect( army == std::to_string( Monster::PEASANT ) + "x7 0x0 0x0 0x0 0x0", "the Knight's army kept: " + army );
                    checks.expect( hero->GetExperience() >= 5000, "knight experience " + std::to_string( hero->GetExperience() ) );
                }
            }
            // The same bonus in any other scenario is only the race.
            {
                const ScenarioInfoId other( 1, 5 );
                checks.expect(
                    putScenarioMap( roots, other, playMapBytes( "Rebellion", { { firstHeroTile, 0, randomRaceColumn, {}, 200 } } ) ),
                    "other map" );
                checks.expect( startOn( other, necromancerArmy ), "other start" );
                const Heroes * hero = heroOnTile( firstHeroTile );
                // He starts from 200, so staying under 5000 shows that the experience of "Dragon
                // Master" was not given here.
                checks.expect( hero != nullptr && hero->GetRace() == Race::NECROMANCER && hero->GetExperience() < 5000,
                               "elsewhere the race only" );
            }

            // Two heroes, the weak one listed last. A spell goes to the last, the rest to the strongest.
            {
                const ScenarioInfoId scenario( 0, 0 );
                // The kingdom lists its heroes by their number in the pool: the weak one has the larger.
                const std::vector<PlayHero> pair{ { firstHeroTile, 0, knightColumn, { { Monster::PALADIN, 20 } }, 0, 1 },
                                                  { secondHeroTile, 0, knightColumn, { { Monster::PEASANT, 1 } }, 0, 5 } };
                // Written once for all four cases; every start reads it again.
                checks.expect( putScenarioMap( roots, scenario, playMapBytes( "Force of Arms", pair, 0 ) ), "pair map" );

                struct BonusCase
                {
                    const char * what;
                    ScenarioBonusData bonus;
                    // Whether the strongest hero is the expected receiver; false means the one
                    // listed last.
                    bool onStrong;
                };
                const BonusCase cases[] = {
                    { "spell", { ScenarioBonusData::SPELL, static_cast<uint32_t>( Spell::BLESS ), 0 }, false },
                    { "artifact", { ScenarioBonusData::ARTIFACT, static_cast<uint32_t>( Artifact::ULTIMATE_CROWN ), 1 }, true },
                    { "troop", { ScenarioBonusData::TROOP, static_cast<uint32_t>( Monster::PALADIN ), 5 }, true },
                    { "primary skill", { ScenarioBonusData::SKILL_PRIMARY, 1, 3 }, true },
                };
                // Each start loads the world afresh, so the bonus of one case is gone before the
                // next. Otherwise the artifact or the troops could make a later check pass.
                for ( const BonusCase & c : cases ) {
                    checks.expect( startOn( scenario, c.bonus ), std::string( c.what ) + " start" );
                    Heroes * strong = heroOnTile( firstHeroTile );
                    Heroes * weak = heroOnTile( secondHeroTile );
                    // Reported as a failure, then on to the next bonus: the checks below would use
                    // a null pointer.
                    if ( strong == nullptr || weak == nullptr ) {
                        checks.expect( false, std::string( c.what ) + ": both heroes" );
                        continue;
                    }
                    // The precondition of the spell case. If the weak hero were not last, the
                    // "last" and the "strongest" could be the same hero and the checks would prove
                    // nothing.
                    checks.expect( world.GetKingdom( Color::BLUE ).GetHeroes().back() == weak,
                                   std::string( c.what ) + ": the weak hero is listed last " );
                    Heroes * target = c.onStrong ? strong : weak;
                    Heroes * other = c.onStrong ? weak : strong;
                    switch ( c.bonus.type ) {
                        case ScenarioBonusData::SPELL:
                            checks.expect( target->GetSpellBook().isPresentSpell( Spell::BLESS ), "the last hero has the spell" );
                            checks.expect( !other->GetSpellBook().isPresentSpell( Spell::BLESS ), "the strongest has not" );
                            break;
                        case ScenarioBonusData::ARTIFACT:
                            checks.expect( target->hasArtifact( Artifact::ULTIMATE_CROWN ), "the strongest has the artifact" );
                            checks.expect( !other->hasArtifact( Artifact::ULTIMATE_CROWN ), "the last has not" );
                            break;
                        case ScenarioBonusData::TROOP:
                            // 20 from the map and 5 from the bonus stand together in the first
                            // slot; a separate stack would read "x20" followed by "x5".
                            checks.expect( armyText( target->GetArmy() ) == std::to_string( Monster::PALADIN ) + "x25 0x0 0x0 0x0 0x0",
                                           "the troop joined its kind: " + armyText( target->GetArmy() ) );
                            break;
                        default:
                            // The primary skill case. Both heroes are Knights without experience,
                            // so a lead of three points over the weak one comes from the bonus.
                            checks.expect( target->GetAttack() >= other->GetAttack() + 3, "three attack points" );
                            break;
                    }
                }
            }
        };
        CAMPAIGN_EXPECT_IN_CHILD( body );
    }

    // Holds the same three awards while starting scenario 8 and then scenario 9. Everything has to
    // be absent in the first and present in the second, which pins the scenario from which they
    // apply.
    TEST( CampaignStart, HeldAwardsApplyFromTheirOwnScenarioOn )
    {
        const auto body = []( campaign_test::ChildChecks & checks ) {
            const kit::IsolatedRoots roots;
            checks.expect( writeAllCampaignMaps( roots ), "maps written" );

            // Duvizu's scenarios 6, 7 and 8 grant the carried army, the Crown and Corlagon's defeat, all from scenario 9.
            const std::vector<std::pair<int, uint16_t>> own{ { Monster::PEASANT, 3 } };
            // Blue's hero has an army of his own, so it can be seen whether the carried one
            // replaced it. Green's only hero is fixed by his number in the pool, so that the
            // defeat award finds him on the map.
            const std::vector<PlayHero> heroes{ { firstHeroTile, 0, knightColumn, own, 0 },
                                                { greenHeroTile, 1, 1, {}, 0, 55 /* Lord Corlagon */ } };
            Troops carried;
            carried.PushBack( Monster::CRUSADER, 9 );
            // An empty troop in the middle, to show that the carried army keeps its gap when it is
            // handed to the hero.
            carried.PushBack( Monster::UNKNOWN, 0 );
            carried.PushBack( Monster::ARCHER, 30 );

            for ( const int scenarioId : { 8, 9 } ) {
                const ScenarioInfoId scenario( 0, scenarioId );
                // The progress is the same for both scenarios apart from the current one, so any
                // difference in the results comes from the scenario number.
                holdProgress( { { 0, 0 }, { 0, 6 }, { 0, 7 }, { 0, 8 } }, { 2, 3, 4 }, scenario );
                // After holdProgress(), which begins by resetting the record.
                CampaignSaveData::Get().setCarryOverTroops( carried );
                checks.expect( putScenarioMap( roots, scenario, playMapBytes( kitMapFile( scenario ).title, heroes, 0 ) ), "map" );
                checks.expect( startOn( scenario, {} ), "start " + std::to_string( scenarioId ) );

                // 8 is just below the scenario the awards start at, 9 is that scenario.
                const bool applied = scenarioId == 9;
                const Heroes * blue = heroOnTile( firstHeroTile );
                if ( blue == nullptr ) {
                    checks.expect( false, "the Blue hero" );
                    continue;
                }
                const std::string at = " at scenario " + std::to_string( scenarioId );
                checks.expect( blue->hasArtifact( Artifact::ULTIMATE_CROWN ) == applied, "the Crown" + at );
                const std::string army = armyText( blue->GetArmy() );
                // Crusaders in slot 1, a gap, archers in slot 3. A hand-over that closed gaps
                // would put the archers second.
                const std::string carriedText =
                    std::to_string( Monster::CRUSADER ) + "x9 0x0 " + std::to_string( Monster::ARCHER ) + "x30 0x0 0x0";
                const std::string ownText = std::to_string( Monster::PEASANT ) + "x3 0x0 0x0 0x0 0x0";
                checks.expect( army == ( applied ? carriedText : ownText ), "the army" + at + ": " + army );

                // Looked up in the pool by id, because a hero out of play no longer belongs to a
                // kingdom's list.
                const Heroes * corlagon = world.GetHeroes( 55 );
                checks.expect( corlagon != nullptr && corlagon->isFreeman() == applied, "Corlagon out of play" + at );
                if ( applied && corlagon != nullptr ) {
                    // A plain removal from the map would not name a victor; the award has to leave
                    // him as beaten by Blue.
                    checks.expect( corlagon->GetKillerColor() == Color::BLUE, "killed by Blue" );
                }
                // He was Green's only hero, so the list is empty exactly when the award took
                // effect.
                checks.expect( world.GetKingdom( Color::GREEN ).GetHeroes().empty() == applied, "Green's heroes" + at );
            }
        };
        CAMPAIGN_EXPECT_IN_CHILD( body );
    }

    // Starts one betrayal scenario twice, first with a file that is no map and then with a good
    // one. The awards have to outlive the failed start, or a player could lose them without the
    // scenario ever beginning.
    TEST( CampaignStart, ABetrayalDropsTheAwardsOnlyOnceItsMapLoads )
    {
        const auto body = []( campaign_test::ChildChecks & checks ) {
            const kit::IsolatedRoots roots;
            checks.expect( writeAllCampaignMaps( roots ), "maps written" );
            const kit::VideoSession video;
            // The failed start opens a message box, which needs a display, the dialog sheets and a
            // palette before it can be drawn.
            const kit::SheetDataSet sheets( kit::datasetDialogEntries() );
            norvane::setGamePalette( kit::datasetPalette() );
            // A fixed size, like the fixed palette and the paused colour cycling, keeps the
            // picture the same on every run, which the checksum below depends on.
            norvane::Display::instance().resize( 640, 480 );
            Game::HotKeysDefaults();
            LocalEvent::Get().PauseCycling();

            const ScenarioInfoId betrayal( 0, 10 );
            // Checked first, because in an ordinary scenario kept awards would say nothing.
            checks.expect( Campaign::isBetrayalScenario( betrayal ), "Duvizu's 10 is a betrayal" );
            const std::vector<ScenarioInfoId> won{ { 0, 0 }, { 0, 1 }, { 0, 2 }, { 0, 5 }, { 0, 7 } };
            holdProgress( won, { 0, 1, 3 }, betrayal );
            const std::vector<int32_t> held{ 0, 1, 3 };
            checks.expect( heldAwardIds() == held, "three awards held" );

            // Not a map: the message, an empty current map, the awards kept.
            checks.expect( putScenarioMap( roots, betrayal, { 'n', 'o', 't', ' ', 'a', ' ', 'm', 'a', 'p' } ), "broken map" );
            // In this mode dialogs also write their text to the error output, from which
            // boxesSaid() reads it back. It is switched off again once the output has been read.
            Logging::setTextSupportMode( true );
            testing::internal::CaptureStderr();
            // Set to the unwanted result, so that the check further down fails unless startOn()
            // really returns false.
            bool started = true;
            size_t overrun = 0;
            std::vector<norvane::Image> frames;
            {
                // One Enter to answer the one message. The script must exist before the start,
                // which does not return until its box is closed.
                kit::DialogEvents events( { kit::keyStroke( SDLK_RETURN ) } );
                started = startOn( betrayal, {} );
                // Anything but zero means that the box went on asking for events after the script
                // had run out. Both this and the frames are copied out while the script object
                // still exists.
                overrun = events.overrun();
                frames = events.frames();
            }
            const std::vector<std::string> boxes = kit::boxesSaid( testing::internal::GetCapturedStderr() );
            Logging::setTextSupportMode( false );
            checks.expect( !started, "the start failed" );
            checks.expect( overrun == 0, "the message was answered" );
            // Exactly one box with both texts; a second message would fail here even though the
            // first is right.
            checks.expect( boxes.size() == 1 && boxes[0].find( "Campaign Scenario loading failure" ) != std::string::npos &&
                               boxes[0].find( "Please make sure that campaign files are correct and present." ) != std::string::npos,
                           "the loading failure message" );
            // The failed start must not leave the previous or the broken map set as the current
            // one.
            checks.expect( Settings::Get().CurrentFileInfo().file.empty(), "no current map" );
            // The gallery: the message as it first shows.
            checks.expect( !frames.empty(), "the message was drawn" );
            // front() on an empty list is undefined, and the check above does not stop the test.
            if ( !frames.empty() ) {
                std::filesystem::create_directories( playGalleryFolder );
                const std::string path = playGalleryFolder + "/campaign_loading_failure.png";
                checks.expect( norvane::Save( frames.front(), path ), "saved " + path );
                const std::vector<uint8_t> pixels = kit::imageLayer( frames.front() );
                // Covers the image layer of the first frame only. Any change to the box, its font
                // or its place changes the number.
                const uint32_t crc = norvane::calculateCRC32( pixels.data(), pixels.size() );
                // On a mismatch the saved picture is the thing to look at: it was written before
                // this check, so it is there to compare.
                checks.expect( crc == 2703952347U, "the message's checksum " + std::to_string( crc ) + ", see " + path );
            }
            // Read after the failure and before the second start, the only moment that tells a
            // kept award from one dropped too early.
            checks.expect( heldAwardIds() == held, "the awards are kept: " + idsText( heldAwardIds() ) );

            // Loaded: the awards go, and the win leads into Vivedadad's campaign.
            checks.expect( putScenarioMap( roots, betrayal, playMapBytes( "Betrayal", { { firstHeroTile, 0, knightColumn, {}, 0 } } ) ),
                           "good map" );
            // The index still holds the path of the broken file, so replacing its contents is
            // enough for this start to succeed.
            checks.expect( startOn( betrayal, {} ), "the betrayal starts" );
            // Completing a scenario writes a save file, so the folder has to exist before the call
            // below.
            checks.expect( kit::makeDirs( Game::GetSaveDir() ), "the save folder" );
            checks.expect( heldAwardIds().empty(), "no award left: " + idsText( heldAwardIds() ) );
            checks.expect( Game::CompleteCampaignScenario( false ) == norvane::GAME_SELECT_CAMPAIGN_SCENARIO, "the next scenario" );
            // The table lists { 1, 5 } as the only scenario after { 0, 10 }; the win crosses into
            // the other campaign by itself.
            checks.expect( CampaignSaveData::Get().getCurrentScenarioInfoId() == ScenarioInfoId( 1, 5 ), "Vivedadad's scenario 5" );
            checks.expect(
                Campaign::CampaignData::getCampaignData( CampaignSaveData::Get().getCurrentScenarioInfoId().campaignId ).getCampaignID() ==
                    1,
                "Vivedadad's campaign is played" );
        };
        CAMPAIGN_EXPECT_IN_CHILD( body );
    }

    // Wins the same scenario twice, once with a hero who won the last battle and once without, and
    // compares what the progress record holds afterwards.
    TEST( CampaignCompletion, TheWinIsRecordedSavedAndItsArmyCarried )
    {
        const auto body = []( campaign_test::ChildChecks & checks ) {
            const kit::IsolatedRoots roots;
            checks.expect( writeAllCampaignMaps( roots ), "maps written" );

            // Duvizu's scenario 6 carries the army of the hero that won the last battle.
            const ScenarioInfoId gauntlet( 0, 6 );
            // The two armies share no kind of monster, so the carried troops tell which hero they
            // came from. The winner is the second one: taking the first hero by mistake would
            // carry paladins.
            const std::vector<PlayHero> heroes{
                { firstHeroTile, 0, knightColumn, { { Monster::PALADIN, 4 } }, 0 },
                { secondHeroTile, 0, knightColumn, { { Monster::ARCHER, 11 }, { Monster::PIKEMAN, 6 } }, 0 }
            };
            checks.expect( putScenarioMap( roots, gauntlet, playMapBytes( "The Gauntlet", heroes, 0 ) ), "map" );

            for ( const bool hasWinner : { true, false } ) {
                const std::string when = hasWinner ? " (a winner)" : " (no winner)";
                holdProgress( { { 0, 0 }, { 0, 1 } }, {}, gauntlet );
                // Days from earlier scenarios, so that adding to the total can be told from
                // overwriting it.
                CampaignSaveData::Get().addDaysPassed( 30 );
                Troops before;
                // An army carried from before. It has to be replaced when there is a winner and
                // left as it is when there is none.
                before.PushBack( Monster::GOBLIN, 2 );
                CampaignSaveData::Get().setCarryOverTroops( before );
                checks.expect( startOn( gauntlet, {} ), "start" + when );

                Kingdom & blue = world.GetKingdom( Color::BLUE );
                const Heroes * second = heroOnTile( secondHeroTile );
                // In the second pass nobody is set, and the start has just loaded a fresh kingdom,
                // so the winner of the first pass is not remembered.
                if ( hasWinner && second != nullptr ) {
                    blue.SetLastBattleWinHero( *second );
                }
                // Taken before the completion, which adds this count to the 30 days already
                // recorded.
                const uint32_t days = world.CountDay();
                // The program makes its folders at start-up.
                checks.expect( kit::makeDirs( Game::GetSaveDir() ), "the save folder" );
                // The file is named after the map, with "_" for each space, and "_Complete" behind
                // it.
                const std::string savePath = System::ConcatePath( Game::GetSaveDir(), "The_Gauntlet_Complete.savc" );
                // Both passes save under the same name. Without this the file of the first pass
                // would satisfy the check in the second.
                System::Unlink( savePath );

                checks.expect( Game::CompleteCampaignScenario( false ) == norvane::GAME_SELECT_CAMPAIGN_SCENARIO, "23" + when );
                const CampaignSaveData & saveData = CampaignSaveData::Get();
                // Two earlier wins and this one make three, with the newest at the back.
                checks.expect( saveData.getFinishedMaps().size() == 3 && saveData.getFinishedMaps().back() == gauntlet, "recorded" + when );
                checks.expect( saveData.getDaysPassed() == 30 + days, "days" + when );
                checks.expect( System::IsFile( savePath ), "saved as " + savePath );
                checks.expect( saveData.getCurrentScenarioInfoId() == ScenarioInfoId( 0, 8 ), "scenario 8 next" + when );

                // Invalid troops stay in the list as empty slots, so the number of entries is part
                // of the text compared below.
                const std::vector<Troop> & carried = saveData.getCarryOverTroops();
                std::ostringstream text;
                for ( const Troop & troop : carried ) {
                    text << ( troop.isValid() ? troop.GetID() : 0 ) << "x" << ( troop.isValid() ? troop.GetCount() : 0 ) << " ";
                }
                // The winner's army is carried with all five slots, hence the three "0x0" at the
                // end. Without a winner the list is still the single goblin entry put in before.
                const std::string wanted =
                    hasWinner ? std::to_string( Monster::ARCHER ) + "x11 " + std::to_string( Monster::PIKEMAN ) + "x6 0x0 0x0 0x0 "
                              : std::to_string( Monster::GOBLIN ) + "x2 ";
                checks.expect( text.str() == wanted, "carried" + when + ": " + text.str() );
                // Award 2 is granted for the win itself and does not depend on there being an army
                // to carry.
                checks.expect( heldAwardIds() == std::vector<int32_t>{ 2 }, "the carry-over award held" + when );
            }
        };
        CAMPAIGN_EXPECT_IN_CHILD( body );
    }

    // Completes wins that are already in the record, as after loading a file, and compares awards,
    // won list, days and next scenario. The same path shows how pieces of an artifact are
    // exchanged for their set.
    TEST( CampaignCompletion, ArtifactPiecesBecomeTheirSetAndALoadedWinIsNotCountedTwice )
    {
        const auto body = []( campaign_test::ChildChecks & checks ) {
            const kit::IsolatedRoots roots;

            struct RegroupCase
            {
                const char * what;
                std::vector<ScenarioInfoId> won;
                // Awards held before the completion.
                std::vector<int32_t> held;
                // Awards held after it, in ascending order as heldAwardIds() returns them. In the
                // first row the win of { 2, 6 } adds 4 and 5 to 0 and 3; the pieces 0, 3 and 4
                // then give way to award 10, which leaves 5 and 10. In the third row 0 and 3 are
                // only two pieces and stay as they are.
                std::vector<int32_t> after;
                ScenarioInfoId next;
            };
            // Brannock's pieces: awards 0 (scenario 1), 3 (scenario 5) and 4 (scenario 6, with 5); the set is award 10.
            const RegroupCase cases[] = {
                { "the third piece", { { 2, 0 }, { 2, 1 }, { 2, 5 }, { 2, 6 } }, { 0, 3 }, { 5, 10 }, { 2, 7 } },
                { "a single piece", { { 2, 0 }, { 2, 1 } }, {}, { 0 }, { 2, 2 } },
                { "two pieces", { { 2, 0 }, { 2, 1 }, { 2, 5 } }, { 0 }, { 0, 3 }, { 2, 6 } },
            };
            for ( const RegroupCase & c : cases ) {
                // Loaded from a file: the record already holds the win and its days.
                holdProgress( c.won, c.held, c.won.back() );
                // Some days to compare with, added after the reset inside holdProgress().
                CampaignSaveData::Get().addDaysPassed( 12 );
                // True marks a win that came from a file. The awards and the next scenario are
                // still worked out, but neither the win nor its days are recorded again.
                checks.expect( Game::CompleteCampaignScenario( true ) == norvane::GAME_SELECT_CAMPAIGN_SCENARIO,
                               std::string( c.what ) + ": 23" );
                checks.expect( heldAwardIds() == c.after, std::string( c.what ) + ": held " + idsText( heldAwardIds() ) );
                // A second entry for the same scenario would make the lists differ in length.
                checks.expect( CampaignSaveData::Get().getFinishedMaps() == c.won, std::string( c.what ) + ": won list unchanged" );
                checks.expect( CampaignSaveData::Get().getDaysPassed() == 12, std::string( c.what ) + ": days unchanged" );
                checks.expect( CampaignSaveData::Get().getCurrentScenarioInfoId() == c.next, std::string( c.what ) + ": next" );
            }

            // Each granted id is in the record once: the stream form equals the kit's record of the same state.
            holdProgress( { { 1, 0 }, { 1, 1 }, { 1, 2 }, { 1, 3 } }, {}, { 1, 3 } );
            checks.expect( Game::CompleteCampaignScenario( true ) == norvane::GAME_SELECT_CAMPAIGN_SCENARIO, "Vivedadad's 3: 23" );
            kit::CampaignProgressRecord record;
            record.currentCampaign = 1;
            // The completion has already moved on from 3 to 4, so the expected record has the next
            // scenario as current.
            record.currentScenario = 4;
            record.won = { { 1, 0 }, { 1, 1 }, { 1, 2 }, { 1, 3 } };
            // Both awards of { 1, 3 }. In the byte form an award stored twice would lengthen the
            // record, so the comparison covers repeats as well as missing ids.
            record.awards = { 2, 3 };
            checks.expect( progressBytes() == kit::campaignProgressBytes( record ), "the record holds each award once" );

            // Nothing won at all (a damaged record): no award, no next scenario, back to the menu.
            holdProgress( {}, {}, { 0, 0 } );
            // The current scenario alone is not enough: with an empty won list there is no win to
            // grant anything for, and the player is sent to the menu.
            checks.expect( Game::CompleteCampaignScenario( true ) == norvane::GAME_MAIN_MENU, "nothing won" );
        };
        CAMPAIGN_EXPECT_IN_CHILD( body );
    }

    // Completes the last scenario of a campaign with timed key presses and sorts what was shown
    // into credits and video by its time and its pixels.
    TEST( CampaignCompletion, TheLastScenarioEndsWithTheCreditsAndTheFinalVideo )
    {
        const auto body = []( campaign_test::ChildChecks & checks ) {
            const kit::IsolatedRoots roots;
            const kit::VideoSession video;
            const kit::SheetDataSet sheets( kit::creditsScreenEntries() );
            norvane::setGamePalette( kit::datasetPalette() );
            norvane::Display::instance().resize( 640, 480 );
            LocalEvent::Get().PauseCycling();
            const std::string anim = roots.first() + "/anim";
            // A small two-frame video under the name the program looks for. Its size differs from
            // the screen's, so its place in the middle can be computed below.
            checks.expect( kit::makeDirs( anim ) &&
                               kit::writeFile( anim + "/WIN.SMK", kit::makeSmk( kit::plainVideo( 80, 60, 2, -6667 ) ) ),
                           "the final video" );

            // Duvizu's scenario 9 won and loaded back: its awards (none), then the end.
            std::vector<ScenarioInfoId> won;
            // Scenarios 0 to 9 in order, which puts { 0, 9 } at the back as the latest win.
            for ( int i = 0; i < 10; ++i ) {
                won.emplace_back( 0, i );
            }
            holdProgress( won, {}, { 0, 9 } );

            // 20 ms a poll: a key at 400 ms ends the credits, another at 1200 ms the video's last frame.
            const kit::PresentationRecorder recorder;
            // Starts as a mode the test does not expect, so a call that never returned a result
            // would not pass.
            norvane::GameMode mode = norvane::GAME_NONE;
            size_t overrun = 0;
            {
                // Polls count from 0 and each takes 20 ms: index 19 is the 20th, at 400 ms, and
                // index 59 the 60th, at 1200 ms. All other polls return no event.
                const kit::VideoScreenEvents events( 20, []( const kit::VideoPoll & poll ) {
                    return poll.index == 19 || poll.index == 59 ? std::vector<SDL_Event>{ kit::keyStroke( SDLK_SPACE ) }
                                                                : std::vector<SDL_Event>{};
                } );
                mode = Game::CompleteCampaignScenario( true );
                overrun = events.overrun();
            }
            checks.expect( mode == norvane::GAME_HIGHSCORES, "the high scores next" );
            // If one key had missed its screen, the wait would have outlasted the script and been
            // counted here.
            checks.expect( overrun == 0, "both ended by their keys" );

            // Centred on the 640 x 480 display: x = 280, y = 210.
            const norvane::Rect videoArea{ ( 640 - 80 ) / 2, ( 480 - 60 ) / 2, 80, 60 };
            size_t creditFrames = 0;
            size_t videoFrames = 0;
            for ( const kit::Presentation & presentation : recorder.log().presentations ) {
                if ( presentation.timeMs <= 1400 ) {
                    ++creditFrames;
                    continue;
                }
                // The pixel at row 240, column 320, the centre of the screen and therefore inside
                // the video's area.
                const uint8_t middle = presentation.frame.image()[240 * 640 + 320];
                // The area must span the video's width and the centre must have one of the video's
                // two colours; this leaves out other updates of the display that come after the
                // credits.
                if ( presentation.area.x <= videoArea.x && presentation.area.width >= videoArea.width &&
                     ( middle == 10 || middle == 11 ) ) {
                    ++videoFrames;
                }
            }
            checks.expect( creditFrames >= 2, "the credits first: " + std::to_string( creditFrames ) );
            // Exactly two, one for each frame, so the video is neither repeated nor cut off before
            // its last frame.
            checks.expect( videoFrames == 2, "then the final video: " + std::to_string( videoFrames ) );
            // Nothing follows { 0, 9 }, so there is no scenario to move on to and the record is
            // left where it was.
            checks.expect( CampaignSaveData::Get().getCurrentScenarioInfoId() == ScenarioInfoId( 0, 9 ),
                           "the last scenario stays current" );
        };
        CAMPAIGN_EXPECT_IN_CHILD( body );
    }

    TEST( CampaignPlay, BetrayalScenariosAndReplacedArmies )
    {
        struct BetrayalCase
        {
            ScenarioInfoId scenario;
            bool betrayal;
        };
        // One betrayal in each of campaigns 0 and 1. The false rows include the scenario that
        // leads to one, { 0, 3 }, the last scenarios of three campaigns, and ids that no campaign
        // has, which must simply answer false.
        const BetrayalCase cases[] = {
            { { 0, 10 }, true },  { { 1, 11 }, true }, { { 0, 3 }, false }, { { 0, 9 }, false },
            { { 1, 10 }, false }, { { 2, 7 }, false }, { { 9, 0 }, false }, { { -1, -1 }, false },
        };
        for ( const BetrayalCase & c : cases ) {
            EXPECT_EQ( Campaign::isBetrayalScenario( c.scenario ), c.betrayal ) << c.scenario.campaignId << ", " << c.scenario.scenarioId;
        }

        Army army;
        // A troop in the last slot from before. The new list leaves that slot empty, so the
        // goblins must be gone afterwards.
        army.GetTroop( 4 )->Set( Monster( Monster::GOBLIN ), 3 );
        // One troop too many, as a damaged record could hold: the army keeps its five slots.
        const std::vector<Troop> troops{
            Troop( Monster( Monster::ARCHER ), 5 ), Troop(), Troop( Monster( Monster::PIKEMAN ), 2 ), Troop(), Troop(),
            Troop( Monster( Monster::PALADIN ), 9 )
        };
        Campaign::replaceArmy( army, troops );
        EXPECT_EQ( army.Size(), 5U );
        // Slot 2 is still the gap from the list, the pikemen stay in slot 3, and the sixth troop,
        // the paladins, is dropped.
        EXPECT_EQ( armyText( army ), std::to_string( Monster::ARCHER ) + "x5 0x0 " + std::to_string( Monster::PIKEMAN ) + "x2 0x0 0x0" );

        // An empty list clears the army; it does not mean "leave as it is". A caller with nothing
        // to carry over has to avoid the call if the hero should keep his troops.
        Campaign::replaceArmy( army, {} );
        EXPECT_EQ( armyText( army ), "0x0 0x0 0x0 0x0 0x0" );
    }
} // namespace campaign_play_test
