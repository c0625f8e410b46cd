// The gallery walk of a computer hero: on the kit's gallery map, with the Blue kingdom
// handed to the computer, its hero visits every object in turn through the hero's own
// step code. After each visit the state the visit may change (treasury, hero, army, bag,
// tile, captured record, battles) is written as one row and compared with the committed
// table ai_gallery_walk.txt; no visit may show a message or ask a dialog, and the world's
// invariants hold after each. A second round visits everything again: nothing is given
// twice.
//
// With NORVANE_REGENERATE_GALLERY set (not empty) the test writes the table instead of
// comparing it; whoever changes a computer visit regenerates and reviews the diff.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../heroes/object_visit.h"
#include "artifact.h"
#include "color.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_files.h"
#include "kit_mp2_gallery.h"
#include "kit_walk_table.h"
#include "kit_world.h"
#include "maps_fileinfo.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "players.h"
#include "puzzle.h"
#include "rand.h"
#include "resource.h"
#include "settings.h"
#include "skill.h"
#include "spell.h"
#include "world.h"

namespace {
    constexpr const char * aiGalleryTablePath = NORVANE_TEST_DATA_DIR "/ai_gallery_walk.txt";
    constexpr uint32_t aiGalleryWalkSeed = 0x6A11E4;

    std::string aiGalleryText()
    {
        const std::vector<uint8_t> bytes = kit::readFile( aiGalleryTablePath );
        return std::string( bytes.begin(), bytes.end() );
    }

    class ComputerGalleryWalk : public visit_test::ObjectVisit
    {
    protected:
        ComputerGalleryWalk() : _savedInfo( Settings::Get().CurrentFileInfo() ) {}

        ~ComputerGalleryWalk() override { Settings::Get().SetCurrentFileInfo( _savedInfo ); }

        // Loads and stocks the gallery, then gives Blue to the computer. The game is set up
        // twice: whatever draws random numbers only on its first use has done so before the
        // seed is set, so the walk is the same first in a process or later.
        void loadGallery()
        {
            Maps::FileInfo info;
            info.width = kit::gallerySide;
            info.height = kit::gallerySide;
            Settings::Get().SetCurrentFileInfo( info );
            for ( int pass = 0; pass < 2; ++pass ) {
                Rand::CurrentThreadRandomDevice().seed( aiGalleryWalkSeed );
                kit::resetKingdomsKeptByANewMap();
                kit::setBlueHumanRedComputerPlayers();
                const std::vector<uint8_t> bytes = kit::mp2GalleryMap().bytes();
                ASSERT_TRUE( world.LoadMapMP2( bytes.data(), bytes.size() ) );
            }
            kit::stockGallery();
            Players::SetPlayerControl( Color::BLUE, CONTROL_AI );
            ASSERT_TRUE( blue().isControlAI() );
            Heroes * hero = world.GetTiles( kit::galleryHeroIndex ).GetHeroes();
            ASSERT_NE( hero, nullptr );
            _visitorId = hero->GetID();
        }

        Heroes & visitor() const { return *world.GetHeroes( _visitorId ); }

        std::string visit( const kit::GallerySite & site )
        {
            Heroes & hero = visitor();
            if ( hero.GetIndex() != site.approach ) {
                hero.Move2Dest( site.approach );
            }
            hero.ResetAction();
            answers().calls.clear();
            const size_t battlesBefore = battleTiles().size();

            const std::string echo = shown( [&hero, &site] { hero.Action( site.index, true ); } );

            EXPECT_EQ( echo, "" ) << site.name << ": a computer visit showed a message";
            EXPECT_TRUE( answers().calls.empty() ) << site.name << ": a computer visit asked a dialog";
            EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() ) << site.name;
            return row( site, battleTiles().size() - battlesBefore );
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

        std::string row( const kit::GallerySite & site, const size_t battles ) const
        {
            const Heroes & hero = visitor();
            std::ostringstream out;
            out << "treasury:" << treasury() << "\n";
            out << "hero: at " << hero.GetIndex() << ", level " << hero.GetLevel() << ", experience " << hero.GetExperience()
                << ", primary " << hero.GetAttack() << '/' << hero.GetDefense() << '/' << hero.GetPower() << '/' << hero.GetKnowledge()
                << ", spell points " << hero.GetSpellPoints() << ", move points " << hero.GetMovePoints() << ", acted " << hero.isAction()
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
            const Maps::Tiles & tile = world.GetTiles( site.index );
            out << "\ntile: object " << static_cast<int>( tile.GetObject( false ) ) << ", quantities " << int{ tile.GetQuantity1() } << ' '
                << int{ tile.GetQuantity2() } << ' ' << int{ tile.GetQuantity3() } << ", visited by the kingdom "
                << blue().isVisited( tile ) << ", by the hero " << hero.isVisited( tile ) << "\n";
            if ( MP2::isCaptureObject( site.object ) || world.GetCapturedObjects().GetColor( site.index ) != Color::NONE ) {
                const CapturedObject & record = world.GetCapturedObject( site.index );
                out << "captured: colour " << record.objCol.color << ", guard " << record.GetTroop().GetCount() << ' '
                    << record.GetTroop().GetName() << "\n";
            }
            out << "battles " << battles << ", heroes of the kingdom " << blue().GetHeroes().size() << "\n";
            return out.str();
        }

        int _visitorId{ 0 };

    private:
        Maps::FileInfo _savedInfo;
    };
} // namespace

TEST_F( ComputerGalleryWalk, EveryVisitMatchesItsRowShowsNothingAndGivesNothingTwice )
{
    loadGallery();
    ASSERT_FALSE( HasFatalFailure() );
    // Won battles bring experience, so that a visit that forgets to hand it out shows.
    setBattleExperience( 250 );

    std::ostringstream table;
    for ( const kit::GallerySite & site : kit::gallerySites() ) {
        if ( visitor().isFreeman() ) {
            ADD_FAILURE() << "the visitor was lost before " << site.name;
            break;
        }
        table << "== " << site.name << "\n" << visit( site );
    }

    // A second round: sites emptied, learnt or paid for give nothing again. The daily and
    // weekly records are still in force, as no day passed.
    for ( const kit::GallerySite & site : kit::gallerySites() ) {
        if ( visitor().isFreeman() ) {
            ADD_FAILURE() << "the visitor was lost before visiting " << site.name << " again";
            break;
        }
        SCOPED_TRACE( site.name );
        const Funds fundsBefore = blue().GetFunds();
        const uint32_t experienceBefore = visitor().GetExperience();
        const int skillsBefore = visitor().GetAttack() + visitor().GetDefense() + visitor().GetPower() + visitor().GetKnowledge();
        const size_t battlesBefore = battleTiles().size();
        visit( site );
        for ( const int resource :
              { Resource::WOOD, Resource::MERCURY, Resource::ORE, Resource::SULFUR, Resource::CRYSTAL, Resource::GEMS, Resource::GOLD } ) {
            EXPECT_LE( blue().GetFunds().Get( resource ), fundsBefore.Get( resource ) ) << Resource::String( resource );
        }
        EXPECT_EQ( visitor().GetExperience(), experienceBefore );
        EXPECT_EQ( battleTiles().size(), battlesBefore );
        EXPECT_EQ( visitor().GetAttack() + visitor().GetDefense() + visitor().GetPower() + visitor().GetKnowledge(), skillsBefore );
    }

    if ( kit::regeneratingWalkTables() ) {
        ASSERT_TRUE( kit::writeTextFile( aiGalleryTablePath, table.str() ) );
        return;
    }

    const std::map<std::string, std::string> expected = kit::readWalkTable( aiGalleryText() );
    const std::map<std::string, std::string> walked = kit::readWalkTable( table.str() );
    ASSERT_FALSE( expected.empty() ) << aiGalleryTablePath << " is missing: run with NORVANE_REGENERATE_GALLERY=1";
    for ( const auto & [name, text] : walked ) {
        const auto found = expected.find( name );
        if ( found == expected.end() ) {
            ADD_FAILURE() << "no row for " << name << " in " << aiGalleryTablePath;
            continue;
        }
        EXPECT_EQ( text, found->second ) << name;
    }
    EXPECT_EQ( walked.size(), expected.size() ) << "rows of the table that the walk no longer visits";
}
