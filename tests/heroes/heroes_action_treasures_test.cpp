// Visits of treasures, pickups and resource sites through the dispatcher, on the shared
// object-visit stage: what the kingdom and the hero gain, what the boxes say, what is
// heard, and whether the object stays, is marked or leaves the map.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "color.h"
#include "heroes.h"
#include "heroes_action.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_world.h"
#include "m82.h"
#include "maps_objects.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "mus.h"
#include "object_visit.h"
#include "players.h"
#include "resource.h"
#include "settings.h"
#include "skill.h"
#include "world.h"

namespace {
    // A 6 x 6 grass map: the object lies at 14, the hero stands beside it at 20.
    constexpr int32_t treasureIndex = 14;
    constexpr int32_t treasureHeroIndex = 20;
    constexpr int noArtifact = Artifact::UNKNOWN;

    class TreasureVisit : public visit_test::ObjectVisit
    {
    protected:
        ~TreasureVisit() override
        {
            Settings::Get().SetMusicType( MUSIC_EXTERNAL );
            Settings::Get().ExtResetModes( Settings::WORLD_EXT_OBJECTS_CAPTURED );
        }

        // A world with the one object on its tile (land unless `water`) and the Blue hero next to it,
        // with a small army and an empty treasury.
        kit::HeroStub & stage( const MP2::MapObjectType type, const uint8_t quantity1, const uint8_t quantity2, const bool water = false )
        {
            kit::WorldBuilder builder( 6, 6 );
            builder.record( treasureIndex ) = kit::objectRecord( type, 0, 9, water ? kit::groundWater : kit::groundGrass );
            buildWorld( builder );
            setContents( quantity1, quantity2 );
            kit::HeroStub & hero = placeHero( treasureHeroIndex, 1 );
            hero.GetArmy().JoinTroop( Monster( Monster::PEASANT ), 20, true );
            setTreasury( Funds() );
            return hero;
        }

        // Both content bytes as a map stores them (the builder keeps the first byte's low bits for the sprite layer).
        static void setContents( const uint8_t quantity1, const uint8_t quantity2 )
        {
            world.GetTiles( treasureIndex ).MonsterSetCount( quantity1 * 256U + quantity2 );
        }

        static void setTreasury( const Funds & funds )
        {
            Kingdom & kingdom = blue();
            kingdom.OddFundsResource( kingdom.GetFunds() );
            kingdom.AddFundsResource( funds );
        }

        static void fillBag( kit::HeroStub & hero )
        {
            while ( !hero.IsFullBagArtifacts() ) {
                hero.bag.PushArtifact( Artifact( Artifact::MEDAL_OF_COURAGE ) );
            }
        }

        static bool hasArtifact( const kit::HeroStub & hero, const int artifact )
        {
            for ( size_t slot = 0; slot < BagArtifacts::size(); ++slot ) {
                if ( hero.bag[slot].GetID() == artifact ) {
                    return true;
                }
            }
            return false;
        }

        std::string visit( Heroes & hero ) const
        {
            return shown( [&hero] { hero.Action( treasureIndex, true ); } );
        }

        // The sounds and tunes asked for, by name: any of the seven pick-up sounds is "pickup".
        std::vector<std::string> heard() const
        {
            std::vector<std::string> names;
            for ( const std::string & request : audioRequests() ) {
                if ( request == "sound " + std::to_string( M82::TREASURE ) ) {
                    names.emplace_back( "treasure" );
                }
                else if ( request == "sound " + std::to_string( M82::EXPERNCE ) ) {
                    names.emplace_back( "experience" );
                }
                else if ( request >= "sound " + std::to_string( M82::PICKUP01 ) && request <= "sound " + std::to_string( M82::PICKUP07 ) ) {
                    names.emplace_back( "pickup" );
                }
                else {
                    names.push_back( request );
                }
            }
            return names;
        }

        static std::string joined( const std::vector<std::string> & names )
        {
            std::string text;
            for ( const std::string & name : names ) {
                text += text.empty() ? name : ", " + name;
            }
            return text;
        }

        static bool recorded( const std::string & request )
        {
            for ( const std::string & line : Interface::Basic::Get().requests() ) {
                if ( line == request ) {
                    return true;
                }
            }
            return false;
        }

        static const Maps::Tiles & treasureTile() { return world.GetTiles( treasureIndex ); }
    };

    std::string artifactName( const int artifact )
    {
        return Artifact( artifact ).GetName();
    }
} // namespace

TEST_F( TreasureVisit, ChestsGiveGoldExperienceOrTheirArtifactAndLeaveTheMap )
{
    struct Case
    {
        const char * name;
        MP2::MapObjectType type;
        bool water;
        int artifact;
        uint8_t goldHundreds;
        bool fullBag;
        bool keepGold;
        int32_t goldGained;
        uint32_t experienceGained;
        bool artifactTaken;
        bool asked;
        // What the box said; empty when no box was shown.
        std::string text;
        std::string heard;
    };
    const std::string necklace = artifactName( Artifact::ARCANE_NECKLACE_OF_MAGIC );
    const Case cases[] = {
        { "a land chest of 500 gold offers 500 experience", MP2::OBJ_TREASURE_CHEST, false, noArtifact, 5, false, false, 0, 500, false,
          true, "", "pickup" },
        { "a land chest of 1500 gold offers 1000 experience", MP2::OBJ_TREASURE_CHEST, false, noArtifact, 15, false, false, 0, 1000, false,
          true, "", "pickup" },
        { "a land chest's gold can be kept", MP2::OBJ_TREASURE_CHEST, false, noArtifact, 15, false, true, 1500, 0, false, true, "",
          "pickup" },
        { "a land chest with gold ignores its artifact", MP2::OBJ_TREASURE_CHEST, false, Artifact::ARCANE_NECKLACE_OF_MAGIC, 10, false,
          true, 1000, 0, false, true, "", "pickup" },
        { "a land chest without gold gives its artifact", MP2::OBJ_TREASURE_CHEST, false, Artifact::ARCANE_NECKLACE_OF_MAGIC, 0, false,
          false, 0, 0, true, false,
          "After scouring the area, you fall upon a hidden chest, containing the ancient artifact " + necklace + ".", "treasure, pickup" },
        { "a land chest's artifact becomes 1000 gold in a full bag", MP2::OBJ_TREASURE_CHEST, false, Artifact::ARCANE_NECKLACE_OF_MAGIC, 0,
          true, false, 1000, 0, false, false, "After scouring the area, you fall upon a hidden chest, containing the 1000 gold pieces.",
          "pickup" },
        { "an empty land chest is removed silently", MP2::OBJ_TREASURE_CHEST, false, noArtifact, 0, false, false, 0, 0, false, false, "",
          "pickup" },
        { "a sea chest with gold only gives its own gold", MP2::OBJ_SEA_CHEST, true, noArtifact, 12, false, false, 1200, 0, false, false,
          "After spending hours trying to fish the chest out of the sea, you open it and find 1200 gold pieces.", "pickup" },
        { "a sea chest gives its gold and its artifact", MP2::OBJ_SEA_CHEST, true, Artifact::ARCANE_NECKLACE_OF_MAGIC, 10, false, false,
          1000, 0, true, false,
          "After spending hours trying to fish the chest out of the sea, you open it and find 1000 gold and the " + necklace + ".",
          "pickup" },
        { "a sea chest with an artifact gives exactly 1500 gold to a full bag", MP2::OBJ_SEA_CHEST, true,
          Artifact::ARCANE_NECKLACE_OF_MAGIC, 10, true, false, 1500, 0, false, false,
          "After spending hours trying to fish the chest out of the sea, you open it and find 1500 gold pieces.", "pickup" },
        { "an empty sea chest says so", MP2::OBJ_SEA_CHEST, true, noArtifact, 0, false, false, 0, 0, false, false,
          "After spending hours trying to fish the chest out of the sea, you open it, only to find it empty.", "pickup" },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::HeroStub & hero = stage( c.type, static_cast<uint8_t>( c.artifact ), c.goldHundreds, c.water );
        if ( c.fullBag ) {
            fillBag( hero );
        }
        answers().selectGoldOrExp.assign( { c.keepGold } );
        answers().calls.clear();
        const uint32_t experienceBefore = hero.GetExperience();
        const size_t heardBefore = audioRequests().size();

        const std::string echo = visit( hero );

        EXPECT_EQ( blue().GetFunds().gold, c.goldGained );
        EXPECT_EQ( hero.GetExperience() - experienceBefore, c.experienceGained );
        EXPECT_EQ( hasArtifact( hero, Artifact::ARCANE_NECKLACE_OF_MAGIC ), c.artifactTaken );
        EXPECT_EQ( answers().calls.size(), c.asked ? 1U : 0U );
        if ( c.text.empty() ) {
            EXPECT_EQ( echo, "" );
        }
        else {
            EXPECT_NE( echo.find( MP2::StringObject( c.type, 1 ) ), std::string::npos ) << echo;
            EXPECT_NE( echo.find( c.text ), std::string::npos ) << echo;
        }
        const std::vector<std::string> sounds = heard();
        EXPECT_EQ( joined( std::vector<std::string>( sounds.begin() + static_cast<std::ptrdiff_t>( heardBefore ), sounds.end() ) ),
                   c.heard );
        EXPECT_EQ( treasureTile().GetObject( false ), MP2::OBJ_NONE );
        EXPECT_FALSE( blue().isVisited( treasureTile() ) );
    }
}
