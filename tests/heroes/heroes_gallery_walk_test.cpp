// The gallery walk: on the kit's gallery map a human hero visits every object in turn
// through the dispatcher, with scripted answers, every fade and pause due at once. After
// each visit the state that visit may change (treasury, hero, tile, captured record,
// the texts shown, the game dialogs asked) is written as one row and compared with the
// committed table gallery_walk.txt. The world is then saved and read back, and the hero
// visits a set of objects again: the second visit must tell something else and give
// nothing twice. The digest of the final world record is committed too.
//
// With NORVANE_REGENERATE_GALLERY set (not empty) the test writes the table and the
// digest instead of comparing them; whoever changes a visit regenerates and reviews the
// diff.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "artifact.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_bar_sheets.h"
#include "kit_box_answers.h"
#include "kit_dialogs.h"
#include "kit_element_sheets.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_mp2_gallery.h"
#include "kit_walk_table.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "object_visit.h"
#include "puzzle.h"
#include "rand.h"
#include "resource.h"
#include "serialize.h"
#include "skill.h"
#include "spell.h"
#include "world.h"

namespace {
    constexpr const char * galleryTablePath = NORVANE_TEST_DATA_DIR "/gallery_walk.txt";
    constexpr const char * galleryDigestPath = NORVANE_TEST_DATA_DIR "/gallery_walk_digest.txt";
    constexpr uint32_t galleryWalkSeed = 0x6A11E4;

    // What the player answers at a site: keys for the boxes in the order they appear (see
    // kit::BoxAnswers: a question not listed is refused, a notice closed), and the answers
    // of the game dialogs.
    struct GalleryStep
    {
        const char * site;
        std::vector<int32_t> keys{};
        std::function<void( visit_test::ScriptedAnswerer::Script & )> dialogs{};
    };

    const int32_t galleryYes = SDLK_RETURN;
    const int32_t galleryNo = SDLK_ESCAPE;

    // Sites whose visit needs answers other than refusing every question; all others are visited with none.
    const std::vector<GalleryStep> & galleryAnswers()
    {
        static const std::vector<GalleryStep> steps = {
            { "Monster that joins for free", {}, []( auto & script ) { script.armyJoinFree = { 1 }; } },
            { "Archer's House", { galleryYes } },
            { "Goblin Hut", { galleryYes } },
            { "Peasant Hut", { galleryYes } },
            { "Desert Tent", { galleryYes }, []( auto & script ) { script.recruitCounts = { 1 }; } },
            { "Wagon Camp", { galleryYes }, []( auto & script ) { script.recruitCounts = { 2 }; } },
            { "Dragon City", { galleryYes, galleryYes }, []( auto & script ) { script.recruitCounts = { 0 }; } },
            { "Troll Bridge", { galleryYes, galleryYes }, []( auto & script ) { script.recruitCounts = { 1 }; } },
            { "Genie Lamp", { galleryYes }, []( auto & script ) { script.recruitCounts = { 2 }; } },
            { "Magellan's Maps", { galleryYes } },
            { "Abandoned Mine", { galleryYes } },
            { "Treasure Chest with 1500 gold", {}, []( auto & script ) { script.selectGoldOrExp = { true }; } },
            { "Artifact sold for gold", { galleryYes } },
            { "Artifact guarded by a Genie", { galleryYes } },
            { "Tree of Knowledge", { galleryYes } },
            { "Arena", {}, []( auto & script ) { script.arenaSkills = { Skill::Primary::ATTACK }; } },
            { "Graveyard", { galleryYes } },
            { "Pyramid", { galleryYes } },
            { "Daemon Cave empty", { galleryYes } },
            { "Daemon Cave of experience", { galleryYes, galleryNo } },
            { "Daemon Cave of gold", { galleryYes, galleryYes } },
            { "Daemon Cave of an artifact", { galleryYes, galleryNo } },
            { "Daemon Cave of a ransom", { galleryYes, galleryNo, galleryYes } },
            { "Sphinx", { galleryYes, SDLK_p, SDLK_i, SDLK_a, SDLK_n, SDLK_o, galleryYes } },
            { "Derelict Ship", { galleryYes } },
            { "Shipwreck", { galleryYes } },
        };
        return steps;
    }

    // Visited again after the world was saved and read back: each of them remembers the first visit.
    const std::vector<GalleryStep> & galleryRevisits()
    {
        static const std::vector<GalleryStep> steps = {
            { "Peasant Hut", { galleryYes } },
            { "Magellan's Maps", { galleryYes } },
            { "First Obelisk" },
            { "Skeleton with an artifact" },
            { "Wagon with an artifact" },
            { "Windmill" },
            { "Faerie Ring" },
            { "Temple" },
            { "Gazebo" },
            { "Mercenary Camp" },
            { "Shrine of the First Circle" },
            { "Witch's Hut" },
            { "Tree of Knowledge", { galleryYes } },
            { "Arena", {}, []( auto & script ) { script.arenaSkills = { Skill::Primary::ATTACK }; } },
            { "Graveyard", { galleryYes } },
            { "Pyramid", { galleryYes } },
            { "Daemon Cave of gold", { galleryYes, galleryYes } },
            { "Sphinx", { galleryYes } },
            { "Event for two colours" },
            { "Sirens" },
        };
        return steps;
    }

    std::string galleryText( const std::string & path )
    {
        const std::vector<uint8_t> bytes = kit::readFile( path );
        return std::string( bytes.begin(), bytes.end() );
    }

    class GalleryWalk : public visit_test::ObjectVisit
    {
    protected:
        GalleryWalk()
        {
            Settings & conf = Settings::Get();
            _savedInfo = conf.CurrentFileInfo();
            _savedSpeed = conf.HeroesMoveSpeed();
            conf.SetHeroesMoveSpeed( 10 );
        }

        ~GalleryWalk() override
        {
            Settings & conf = Settings::Get();
            conf.SetCurrentFileInfo( _savedInfo );
            conf.SetHeroesMoveSpeed( _savedSpeed );
        }

        // Loads and stocks the gallery for a Blue human and a Red computer. The game is set
        // up twice: whatever draws random numbers only on its first use has done so before
        // the seed is set, so the walk is the same first in a process or later.
        static void loadGallery()
        {
            Settings & conf = Settings::Get();
            Maps::FileInfo info;
            info.width = kit::gallerySide;
            info.height = kit::gallerySide;
            conf.SetCurrentFileInfo( info );
            for ( int pass = 0; pass < 2; ++pass ) {
                Rand::CurrentThreadRandomDevice().seed( galleryWalkSeed );
                const Heroes nobody;
                for ( Kingdom & kingdom : world.GetKingdoms() ) {
                    kingdom.PuzzleMaps() = Puzzle();
                    kingdom.SetLastBattleWinHero( nobody );
                    kingdom.OddFundsResource( kingdom.GetFunds() );
                }
                kit::setBlueHumanRedComputerPlayers();
                const std::vector<uint8_t> bytes = kit::mp2GalleryMap().bytes();
                ASSERT_TRUE( world.LoadMapMP2( bytes.data(), bytes.size() ) );
            }
            kit::stockGallery();
            Heroes * hero = world.GetTiles( kit::galleryHeroIndex ).GetHeroes();
            ASSERT_NE( hero, nullptr );
            _visitorId = hero->GetID();
        }

        static Heroes & visitor() { return *world.GetHeroes( _visitorId ); }

        // Walks to the site, runs the visit with the step's answers and returns the row.
        std::string visit( const GalleryStep & step )
        {
            const kit::GallerySite & site = kit::gallerySite( step.site );
            Heroes & hero = visitor();
            if ( hero.GetIndex() != site.approach ) {
                hero.Move2Dest( site.approach );
            }
            hero.ResetAction();
            answers().calls.clear();
            if ( step.dialogs ) {
                step.dialogs( answers() );
            }
            _boxes.answer( step.keys );
            const size_t battlesBefore = battleTiles().size();
            const size_t audioBefore = audioRequests().size();

            const std::string echo = shown( [&hero, &site] { hero.Action( site.index, true ); } );

            const size_t keysLeft = _boxes.dropAnswers();
            const size_t polls = _boxes.takePollCount();
            EXPECT_LT( polls, 2000U ) << step.site << ": a visit that never ends its input loop";
            EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() ) << step.site;
            std::string audio;
            for ( size_t i = audioBefore; i < audioRequests().size(); ++i ) {
                audio += ' ' + audioRequests()[i] + ';';
            }
            return row( site, echo, audio, battleTiles().size() - battlesBefore, keysLeft );
        }

        // The answers of a site, or none.
        static GalleryStep stepOf( const kit::GallerySite & site )
        {
            for ( const GalleryStep & step : galleryAnswers() ) {
                if ( site.name == step.site ) {
                    return step;
                }
            }
            return { site.name.c_str() };
        }

        static std::string treasury()
        {
            const Funds & funds = blue().GetFunds();
            std::ostringstream out;
            for ( const int resource : { Resource::WOOD, Resource::MERCURY, Resource::ORE, Resource::SULFUR, Resource::CRYSTAL,
                                         Resource::GEMS, Resource::GOLD } ) {
                out << ' ' << Resource::String( resource ) << ' ' << funds.Get( resource );
            }
            return out.str();
        }

        static std::string heroState( const Heroes & hero )
        {
            std::ostringstream out;
            out << "hero: level " << hero.GetLevel() << ", experience " << hero.GetExperience() << ", primary " << hero.GetAttack() << '/'
                << hero.GetDefense() << '/' << hero.GetPower() << '/' << hero.GetKnowledge() << ", spell points " << hero.GetSpellPoints()
                << ", move points " << hero.GetMovePoints() << ", morale " << hero.GetMorale() << ", luck " << hero.GetLuck()
                << ( hero.isFreeman() ? ", lost" : "" ) << "\n";
            out << "army:";
            for ( size_t i = 0; i < hero.GetArmy().Size(); ++i ) {
                const Troop * troop = hero.GetArmy().GetTroop( i );
                if ( troop != nullptr && troop->isValid() ) {
                    out << ' ' << troop->GetCount() << ' ' << troop->GetName() << ';';
                }
            }
            out << "\nartifacts:";
            const BagArtifacts & bag = hero.GetBagArtifacts();
            for ( size_t slot = 0; slot < bag.size(); ++slot ) {
                if ( bag[slot].isValid() ) {
                    out << ' ' << bag[slot].GetName() << ';';
                }
            }
            out << "\nskills: " << hero.GetSecondarySkills().String() << "\nspells:";
            for ( const Spell & spell : hero.GetSpells() ) {
                out << ' ' << spell.GetName() << ';';
            }
            out << "\n";
            return out.str();
        }

        std::string row( const kit::GallerySite & site, const std::string & echo, const std::string & audio, const size_t battles,
                         const size_t keysLeft )
        {
            const Maps::Tiles & tile = world.GetTiles( site.index );
            std::ostringstream out;
            out << "shown: " << kit::walkTableEscaped( echo ) << "\n";
            out << "treasury:" << treasury() << "\n";
            out << heroState( visitor() );
            out << "tile: object " << static_cast<int>( tile.GetObject( false ) ) << ", sprite " << int{ tile.GetObjectTileset() } << '/'
                << int{ tile.GetObjectSpriteIndex() } << ", quantities " << int{ tile.GetQuantity1() } << ' ' << int{ tile.GetQuantity2() }
                << ' ' << int{ tile.GetQuantity3() } << ", visited by the kingdom " << blue().isVisited( tile ) << ", by the hero "
                << visitor().isVisited( tile ) << "\n";
            if ( MP2::isCaptureObject( site.object ) || world.GetCapturedObjects().GetColor( site.index ) != Color::NONE ) {
                const CapturedObject & record = world.GetCapturedObject( site.index );
                out << "captured: colour " << record.objCol.color << ", guard " << record.GetTroop().GetCount() << ' '
                    << record.GetTroop().GetName() << "\n";
            }
            out << "dialogs:";
            for ( const std::string & call : answers().calls ) {
                out << ' ' << call << ';';
            }
            out << " battles " << battles;
            if ( keysLeft > 0 ) {
                out << ", answers not asked for " << keysLeft;
            }
            out << "\naudio:" << audio << "\n";
            return out.str();
        }

        static int _visitorId;

    private:
        Maps::FileInfo _savedInfo;
        int _savedSpeed{ 0 };
        // Every sheet a message of a visit draws: the dialog elements and the upgrade picture's strip and monsters.
        kit::SheetDataSet _allSheets{ [] {
            std::vector<kit::AggEntry> entries = kit::datasetDialogEntries();
            for ( std::vector<kit::AggEntry> more : { kit::datasetElementEntries(), kit::datasetBarEntries() } ) {
                entries.insert( entries.end(), more.begin(), more.end() );
            }
            return entries;
        }() };
        kit::BoxAnswers _boxes{ &events() };
    };

    int GalleryWalk::_visitorId = 0;
} // namespace

TEST_F( GalleryWalk, EveryVisitMatchesItsRowAndSecondVisitsRememberTheFirst )
{
    loadGallery();
    ASSERT_FALSE( HasFatalFailure() );
    // Won battles bring experience, so that a visit that forgets to hand it out shows.
    setBattleExperience( 250 );

    std::ostringstream table;
    std::map<std::string, std::string> first;
    for ( const kit::GallerySite & site : kit::gallerySites() ) {
        if ( visitor().isFreeman() ) {
            ADD_FAILURE() << "the visitor was lost before " << site.name;
            break;
        }
        const std::string result = visit( stepOf( site ) );
        first[site.name] = result;
        table << "== " << site.name << "\n" << result;
    }
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );

    // Saved and read back, the world is the same and remembers every visit.
    const std::vector<uint8_t> record = kit::worldRecordBytes();
    {
        StreamBuf stream( record );
        stream.setbigendian( true );
        stream >> world;
        ASSERT_FALSE( stream.fail() );
    }
    EXPECT_EQ( kit::worldRecordBytes(), record );
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );

    for ( const GalleryStep & step : galleryRevisits() ) {
        if ( visitor().isFreeman() ) {
            ADD_FAILURE() << "the visitor was lost before visiting " << step.site << " again";
            break;
        }
        SCOPED_TRACE( step.site );
        const Funds fundsBefore = blue().GetFunds();
        const uint32_t experienceBefore = visitor().GetExperience();
        const std::string result = visit( step );
        table << "== " << step.site << " again\n" << result;

        const std::string shownBefore = first[step.site].substr( 0, first[step.site].find( '\n' ) );
        EXPECT_NE( result.substr( 0, result.find( '\n' ) ), shownBefore ) << "the second visit tells what the first told";
        // Nothing is given twice: no resource grows, no experience is gained.
        for ( const int resource :
              { Resource::WOOD, Resource::MERCURY, Resource::ORE, Resource::SULFUR, Resource::CRYSTAL, Resource::GEMS, Resource::GOLD } ) {
            EXPECT_LE( blue().GetFunds().Get( resource ), fundsBefore.Get( resource ) ) << Resource::String( resource );
        }
        EXPECT_EQ( visitor().GetExperience(), experienceBefore );
    }
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );

    std::ostringstream digest;
    digest << std::hex << std::setw( 16 ) << std::setfill( '0' ) << kit::walkDigestOf( kit::worldRecordBytes() ) << "\n";

    if ( kit::regeneratingWalkTables() ) {
        ASSERT_TRUE( kit::writeTextFile( galleryTablePath, table.str() ) );
        ASSERT_TRUE( kit::writeTextFile( galleryDigestPath, digest.str() ) );
        return;
    }

    const std::map<std::string, std::string> expected = kit::readWalkTable( galleryText( galleryTablePath ) );
    const std::map<std::string, std::string> walked = kit::readWalkTable( table.str() );
    ASSERT_FALSE( expected.empty() ) << galleryTablePath << " is missing: run with NORVANE_REGENERATE_GALLERY=1";
    for ( const auto & [name, text] : walked ) {
        const auto found = expected.find( name );
        if ( found == expected.end() ) {
            ADD_FAILURE() << "no row for " << name << " in " << galleryTablePath;
            continue;
        }
        EXPECT_EQ( text, found->second ) << name;
    }
    EXPECT_EQ( walked.size(), expected.size() ) << "rows of the table that the walk no longer visits";
    EXPECT_EQ( digest.str(), galleryText( galleryDigestPath ) ) << "the final world record differs";
}
