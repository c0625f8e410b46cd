// Visits on damaged maps: the handlers read only tiles and records that the map loader
// has checked, so every map of the kit's damaged-map corpus that the loader accepts can
// be walked object by object without harm. One hero visits every action tile once; every
// question is refused, every game dialog cancelled, and battles are won and lost in turn.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "heroes.h"
#include "kit_box_answers.h"
#include "kit_mp2.h"
#include "kit_world.h"
#include "maps_fileinfo.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "object_visit.h"
#include "rand.h"
#include "world.h"

namespace {
    class DamagedMapVisits : public visit_test::ObjectVisit
    {
    protected:
        DamagedMapVisits()
        {
            Settings & conf = Settings::Get();
            _savedInfo = conf.CurrentFileInfo();
            Maps::FileInfo info;
            info.width = 36;
            info.height = 36;
            conf.SetCurrentFileInfo( info );
        }

        ~DamagedMapVisits() override { Settings::Get().SetCurrentFileInfo( _savedInfo ); }

        static bool loadForBlue( const std::vector<uint8_t> & bytes )
        {
            kit::setBlueHumanRedComputerPlayers();
            return world.LoadMapMP2( bytes.data(), bytes.size() );
        }

        // A free hero of the pool hired by Blue onto the first empty land tile.
        static Heroes * placeVisitor()
        {
            int32_t free = -1;
            for ( int32_t index = 0; index < world.getSize(); ++index ) {
                const Maps::Tiles & tile = world.GetTiles( index );
                if ( tile.GetObject( false ) == MP2::OBJ_NONE && !tile.isWater() && tile.GetHeroes() == nullptr ) {
                    free = index;
                    break;
                }
            }
            if ( free < 0 ) {
                return nullptr;
            }
            for ( int id = 0; id < Heroes::DEBUG_HERO; ++id ) {
                Heroes * hero = world.GetHeroes( id );
                if ( hero != nullptr && hero->isFreeman() && !hero->Modes( Heroes::IN_JAIL ) &&
                     hero->Recruit( Color::BLUE, Maps::GetPoint( free ) ) ) {
                    return hero;
                }
            }
            return nullptr;
        }

        kit::BoxAnswers & boxes() { return _boxes; }

    private:
        Maps::FileInfo _savedInfo;
        // No keys are ever listed: every question is refused, every notice closed.
        kit::BoxAnswers _boxes{ &events() };
    };
} // namespace

TEST_F( DamagedMapVisits, AHeroVisitsEveryActionTileOfEveryLoadedMapAndTheWorldStaysWhole )
{
    size_t loaded = 0;
    size_t heroesLost = 0;
    // Won, lost, won, ... over the whole corpus, so that a map with a single battle is
    // also lost in its turn.
    std::vector<bool> battles;
    for ( size_t i = 0; i < 10000; ++i ) {
        battles.push_back( i % 2 == 0 );
    }
    scriptBattles( battles );
    for ( const kit::Mp2DamagedMap & damaged : kit::mp2DamagedMaps() ) {
        SCOPED_TRACE( damaged.what );
        Rand::CurrentThreadRandomDevice().seed( 16 );
        if ( !loadForBlue( damaged.bytes ) ) {
            continue;
        }
        ++loaded;

        std::vector<int32_t> actionTiles;
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            const MP2::MapObjectType object = world.GetTiles( index ).GetObject( false );
            // Towns and heroes open their own screens; they are no object of a map's own.
            if ( MP2::isActionObject( object ) && object != MP2::OBJ_CASTLE && object != MP2::OBJ_HEROES ) {
                actionTiles.push_back( index );
            }
        }

        Heroes * hero = placeVisitor();
        for ( const int32_t index : actionTiles ) {
            // A hero lost in battle has left the map: the next one takes over.
            if ( hero != nullptr && hero->isFreeman() ) {
                ++heroesLost;
                hero = placeVisitor();
            }
            if ( hero == nullptr ) {
                ADD_FAILURE() << "no free hero or tile left";
                break;
            }
            // The object may have gone with an earlier visit.
            if ( !MP2::isActionObject( world.GetTiles( index ).GetObject( false ) ) ) {
                continue;
            }
            shown( [hero, index] { hero->Action( index, true ); } );
            EXPECT_LT( boxes().takePollCount(), 2000U ) << "the visit of tile " << index << " never ends its input loop";
            EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() )
                << "after the visit of tile " << index << ", object " << static_cast<int>( world.GetTiles( index ).GetObject( false ) );
        }
        if ( hero != nullptr && hero->isFreeman() ) {
            ++heroesLost;
        }
        EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
        world.Reset();
    }
    EXPECT_GT( loaded, 0U );
    // Both ends of a battle were played.
    EXPECT_GT( battleTiles().size(), heroesLost );
    EXPECT_GT( heroesLost, 0U );
}
