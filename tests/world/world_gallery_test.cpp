/*
 * Loads a map made of named sites, one object each, and checks it in three stages: the layout of
 * the sites, what the loader read from the file's records, and what the tiles hold once stocked.
 * Sites are looked up by name in the kit's list, and the tile is then read from the global world,
 * so a test has to load the map before it asks for a site. Stocking comes after loading, since it
 * fills in the tiles the load created. The fixture prepares the settings, players and random
 * numbers but leaves the load to each test.
 */
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "color.h"
#include "heroes.h"
#include "kit_mp2_gallery.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "maps_objects.h"
#include "maps_tiles.h"
#include "monster.h"
#include "players.h"
#include "race.h"
#include "rand.h"
#include "resource.h"
#include "settings.h"
#include "skill.h"
#include "spell.h"
#include "world.h"

namespace {
    // The gallery map loaded for a Blue human and a Red computer, then stocked.
    class GalleryMapLoad : public ::testing::Test
    {
    protected:
        // The current file info has to be saved before the gallery's own size replaces it, as the
        // destructor puts the saved one back. The fixed seed makes random draws from this thread's
        // generator repeat from run to run, whichever tests ran before.
        GalleryMapLoad()
        {
            Settings & conf = Settings::Get();
            _savedInfo = conf.CurrentFileInfo();
            kit::setBlueHumanRedComputerPlayers();
            Maps::FileInfo info;
            info.width = kit::gallerySide;
            info.height = kit::gallerySide;
            conf.SetCurrentFileInfo( info );
            Rand::CurrentThreadRandomDevice().seed( 23 );
        }

        // World, players and file info outlive the fixture, so each is put back here for the next
        // test.
        ~GalleryMapLoad() override
        {
            world.Reset();
            Settings & conf = Settings::Get();
            conf.GetPlayers().clear();
            conf.SetCurrentFileInfo( _savedInfo );
        }

        // Returns the loader's verdict instead of checking it, so that a test can wrap the call in
        // ASSERT_TRUE and stop before it reads tiles that were never made. The bytes are kept in a
        // local because the loader gets only a pointer and a size.
        static bool load()
        {
            const std::vector<uint8_t> bytes = kit::mp2GalleryMap().bytes();
            return world.LoadMapMP2( bytes.data(), bytes.size() );
        }

        // Both type and count must agree: 7 ore does not pass for 7 wood. It is static, like
        // isTroop, so the captureless lambdas in the stocking table can call it without a fixture
        // object.
        static bool isCount( const ResourceCount & found, const int resource, const int32_t count )
        {
            return found.resourceType == resource && found.count == count;
        }

        static bool isTroop( const Troop & found, const int monster, const uint32_t count )
        {
            return found.GetID() == monster && found.GetCount() == count;
        }

        // Gives a reference to the tile in the world itself, not a copy, so it shows what loading
        // and stocking have done to that tile so far.
        static Maps::Tiles & site( const std::string & name ) { return world.GetTiles( kit::gallerySite( name ).index ); }

    private:
        Maps::FileInfo _savedInfo;
    };
} // namespace

TEST_F( GalleryMapLoad, EverySiteHoldsItsObjectWithAnEmptyTileToVisitFrom )
{
    ASSERT_TRUE( load() );
    // Comparing with an empty list, instead of testing for emptiness, makes gtest print the broken
    // invariants when it fails.
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );

    std::set<std::string> names;
    std::set<int32_t> indexes;
    for ( const kit::GallerySite & gallerySite : kit::gallerySites() ) {
        SCOPED_TRACE( gallerySite.name );
        // insert().second is false when the value was there already. Names must differ because
        // sites are found by name, and indexes because two sites on one tile would overwrite each
        // other's object.
        EXPECT_TRUE( names.insert( gallerySite.name ).second );
        EXPECT_TRUE( indexes.insert( gallerySite.index ).second );
        EXPECT_EQ( world.GetTiles( gallerySite.index ).GetObject( false ), gallerySite.object );
        const Maps::Tiles & approach = world.GetTiles( gallerySite.approach );
        // Land beside the sea is a coast.
        EXPECT_TRUE( approach.GetObject( false ) == MP2::OBJ_NONE || approach.GetObject( false ) == MP2::OBJ_COAST );
        // Holds for sites in the sea as well: they are visited from land.
        EXPECT_FALSE( approach.isWater() );
        const norvane::Point from = Maps::GetPoint( gallerySite.approach );
        const norvane::Point to = Maps::GetPoint( gallerySite.index );
        // The sum of both distances admits the site's own tile or one of its four direct
        // neighbours; a diagonal step gives 1 + 1 = 2 and fails.
        EXPECT_LE( std::abs( from.x - to.x ) + std::abs( from.y - to.y ), 1 );
        // Compares two truth values, so it catches land at or below the first sea row as well as
        // water above it.
        EXPECT_EQ( world.GetTiles( gallerySite.index ).isWater(), Maps::GetPoint( gallerySite.index ).y >= kit::galleryFirstSeaRow );
    }

    // Every object type the dispatcher hands to a handler of its own has a site; towns,
    // heroes, boats, coasts and teleports move heroes about and belong to other maps.
    std::set<int> kinds;
    // Several sites may share one object type, as the Daemon Caves do; the set keeps each type
    // once.
    for ( const kit::GallerySite & gallerySite : kit::gallerySites() ) {
        kinds.insert( gallerySite.object );
    }
    const std::set<int> visited = { 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 147,
                                    148, 149, 150, 151, 152, 153, 154, 155, 157, 158, 159, 160, 162, 165, 168, 169, 186, 187,
                                    188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205,
                                    206, 207, 208, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224,
                                    225, 236, 237, 238, 239, 240, 241, 242, 243, 247, 248, 251, 252, 253, 254, 255 };
    // Equality works both ways: a listed type without a site fails, and so does a site whose type
    // is not listed. Adding a site with a new object type therefore means adding its number above.
    EXPECT_EQ( kinds, visited );
}

TEST_F( GalleryMapLoad, TheLoaderReadsTheVisitorRecordsAndCaptures )
{
    ASSERT_TRUE( load() );

    Heroes * visitor = world.GetTiles( kit::galleryHeroIndex ).GetHeroes();
    // Stops here if no hero stands on the tile, as each check below goes through the pointer.
    ASSERT_NE( visitor, nullptr );
    EXPECT_EQ( visitor->GetColor(), Color::BLUE );
    EXPECT_EQ( visitor->GetName(), "Visitor" );
    EXPECT_EQ( visitor->GetRace(), Race::WIZARD );
    EXPECT_TRUE( visitor->GetArmy().HasMonster( Monster( Monster::CAVALRY ) ) );
    EXPECT_TRUE( visitor->GetArmy().HasMonster( Monster( Monster::OGRE ) ) );
    EXPECT_TRUE( visitor->HasSecondarySkill( Skill::Secondary::LEADERSHIP ) );
    EXPECT_TRUE( visitor->HaveSpellBook() );

    EXPECT_NE( world.FromJailHeroes( kit::gallerySite( "Jail" ).index ), nullptr );

    // GetMapObject gives a general map object, so the cast picks the expected kind. It yields null
    // both when the object is of another kind and when there is none, and the check after it
    // covers both.
    const auto * sign = dynamic_cast<const MapSign *>( world.GetMapObject( static_cast<uint32_t>( kit::gallerySite( "Sign" ).index ) ) );
    ASSERT_NE( sign, nullptr );
    EXPECT_EQ( sign->message, kit::gallerySignText );
    const auto * bottle =
        dynamic_cast<const MapSign *>( world.GetMapObject( static_cast<uint32_t>( kit::gallerySite( "Bottle" ).index ) ) );
    ASSERT_NE( bottle, nullptr );
    EXPECT_EQ( bottle->message, kit::galleryBottleText );

    const auto * sphinx =
        dynamic_cast<const MapSphinx *>( world.GetMapObject( static_cast<uint32_t>( kit::gallerySite( "Sphinx" ).index ) ) );
    ASSERT_NE( sphinx, nullptr );
    // The riddle, its answer and the reward are read from one record, so a field read at the wrong
    // place would show up in one of these checks.
    EXPECT_TRUE( sphinx->valid );
    EXPECT_EQ( sphinx->message, kit::galleryRiddle );
    EXPECT_TRUE( sphinx->AnswerCorrect( "PIANO" ) );
    EXPECT_EQ( sphinx->artifact.GetID(), Artifact::WITCHS_BROACH_OF_MAGIC );
    EXPECT_EQ( sphinx->resources.Get( Resource::GOLD ), 500 );
    EXPECT_EQ( sphinx->resources.Get( Resource::GEMS ), 3 );

    // Events are asked for by point, unlike the signs and the sphinx, which go by tile index;
    // hence the conversion.
    const MapEvent * once = world.GetMapEvent( Maps::GetPoint( kit::gallerySite( "Event for one visit" ).index ) );
    ASSERT_NE( once, nullptr );
    EXPECT_TRUE( once->isSingleTimeEvent );
    EXPECT_EQ( once->artifact.GetID(), Artifact::MEDAL_OF_HONOR );
    EXPECT_EQ( once->resources.Get( Resource::GOLD ), 300 );
    const MapEvent * twice = world.GetMapEvent( Maps::GetPoint( kit::gallerySite( "Event for two colours" ).index ) );
    ASSERT_NE( twice, nullptr );
    EXPECT_FALSE( twice->isSingleTimeEvent );
    // Both events admit both colours; what sets them apart is whether they happen a single time.
    for ( const MapEvent * event : { once, twice } ) {
        EXPECT_TRUE( event->isAllow( Color::BLUE ) );
        EXPECT_TRUE( event->isAllow( Color::RED ) );
    }

    // Capture entries and what the sprites of mines and piles say.
    for ( const char * name :
          { "Alchemist Lab", "Lighthouse", "Gold Mine", "Ore Mine guarded", "Sawmill", "Abandoned Mine", "Dragon City" } ) {
        // Crystal Mine of Red is left out of this list of unowned places; its owner is checked in
        // the stocking test.
        SCOPED_TRACE( name );
        EXPECT_EQ( world.GetCapturedObjects().GetColor( kit::gallerySite( name ).index ), Color::NONE );
    }
    // Read before any stocking, so resource, monster and artifact kinds must already be right from
    // the load alone.
    EXPECT_EQ( site( "Gold Mine" ).QuantityResourceCount().resourceType, Resource::GOLD );
    EXPECT_EQ( site( "Ore Mine guarded" ).QuantityResourceCount().resourceType, Resource::ORE );
    EXPECT_EQ( site( "Crystal Mine of Red" ).QuantityResourceCount().resourceType, Resource::CRYSTAL );
    EXPECT_EQ( site( "Monster that joins for free" ).QuantityMonster().GetID(), Monster::PEASANT );
    EXPECT_EQ( site( "Artifact lying free" ).QuantityArtifact().GetID(), Artifact::GOLDEN_GOOSE );
}

TEST_F( GalleryMapLoad, StockingGivesEverySiteTheContentsItIsMeantToHold )
{
    ASSERT_TRUE( load() );
    // Needs the loaded map, and the invariants are checked again after it because it changes the
    // tiles.
    kit::stockGallery();
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );

    struct Case
    {
        const char * name;
        // Gets the tile as const, so a check can read the contents but not change what a later
        // case sees.
        std::function<bool( const Maps::Tiles & )> holds;
    };
    // Sites that differ in one respect stand side by side, so each check has to name what tells
    // them apart. The barrier before its tent and the tent both give 2 and the other barrier gives
    // 1, so just the first two match. The table covers contents set by stocking; signs, the
    // sphinx, events and the jail are checked in the loader test.
    const std::vector<Case> cases = {
        { "Monster that joins for free", []( const Maps::Tiles & t ) { return t.MonsterCount() == 12 && t.MonsterJoinConditionFree(); } },
        { "Monster that scatters",
          []( const Maps::Tiles & t ) { return t.MonsterCount() == 4 && t.MonsterJoinCondition() == Maps::Tiles::JOIN_CONDITION_MONEY; } },
        { "Monster that fights", []( const Maps::Tiles & t ) { return t.MonsterCount() == 6 && t.MonsterJoinConditionSkip(); } },
        { "Dwarf Cottage", []( const Maps::Tiles & t ) { return t.QuantityTroop().GetCount() == 0; } },
        { "Tree City", []( const Maps::Tiles & t ) { return isTroop( t.QuantityTroop(), Monster::SPRITE, 6 ); } },
        { "Dragon City", []( const Maps::Tiles & t ) { return t.QuantityColor() == Color::NONE && t.MonsterCount() == 1; } },
        { "City of the Dead conquered and empty",
          []( const Maps::Tiles & t ) { return t.QuantityColor() == Color::BLUE && t.MonsterCount() == 0; } },
        { "Genie Lamp", []( const Maps::Tiles & t ) { return isTroop( t.QuantityTroop(), Monster::GENIE, 2 ); } },
        { "Barrier before its tent", []( const Maps::Tiles & t ) { return t.QuantityColor() == 2; } },
        { "Traveller's Tent", []( const Maps::Tiles & t ) { return t.QuantityColor() == 2; } },
        { "Barrier of another colour", []( const Maps::Tiles & t ) { return t.QuantityColor() == 1; } },
        { "Ore Mine guarded",
          []( const Maps::Tiles & t ) { return t.isCaptureObjectProtected() && isTroop( t.QuantityTroop(), Monster::ORC, 8 ); } },
        { "Gold Mine", []( const Maps::Tiles & t ) { return !t.isCaptureObjectProtected() && t.QuantityColor() == Color::NONE; } },
        { "Crystal Mine of Red",
          []( const Maps::Tiles & t ) {
              // Owner, protection and guards are separate facts here: the Gold Mine has neither
              // owner nor guards, while the guarded Ore Mine has its 8 orcs.
              return t.QuantityColor() == Color::RED && t.isCaptureObjectProtected() && isTroop( t.QuantityTroop(), Monster::GOBLIN, 5 );
          } },
        { "Abandoned Mine", []( const Maps::Tiles & t ) { return isTroop( t.QuantityTroop(), Monster::GHOST, 12 ); } },
        { "Treasure Chest with 1500 gold",
          []( const Maps::Tiles & t ) { return t.QuantityGold() == 1500 && !t.QuantityArtifact().isValid(); } },
        { "Treasure Chest with an artifact",
          []( const Maps::Tiles & t ) { return t.QuantityGold() == 0 && t.QuantityArtifact().GetID() == Artifact::MEDAL_OF_VALOR; } },
        { "Campfire", []( const Maps::Tiles & t ) { return t.QuantityFunds().Get( Resource::ORE ) == 5; } },
        { "Resource", []( const Maps::Tiles & t ) { return isCount( t.QuantityResourceCount(), Resource::WOOD, 7 ); } },
        { "Skeleton with an artifact", []( const Maps::Tiles & t ) { return t.QuantityIsValid(); } },
        { "Skeleton searched before", []( const Maps::Tiles & t ) { return !t.QuantityIsValid(); } },
        { "Wagon with an artifact", []( const Maps::Tiles & t ) { return t.QuantityArtifact().GetID() == Artifact::MEDAL_OF_HONOR; } },
        { "Wagon with resources",
          []( const Maps::Tiles & t ) { return !t.QuantityArtifact().isValid() && t.QuantityFunds().Get( Resource::SULFUR ) == 3; } },
        { "Artifact lying free",
          []( const Maps::Tiles & t ) { return t.QuantityVariant() == 0 && t.QuantityFunds().GetValidItemsCount() == 0; } },
        { "Artifact sold for gold",
          []( const Maps::Tiles & t ) { return t.QuantityVariant() == 1 && t.QuantityFunds().Get( Resource::GOLD ) == 2000; } },
        { "Artifact sold for gold and gems",
          []( const Maps::Tiles & t ) {
              // The price has two parts and is read in two ways: the funds give the gold, while
              // the resource count gives the 3 gems without it.
              return t.QuantityFunds().Get( Resource::GOLD ) == 2500 && isCount( t.QuantityResourceCount(), Resource::GEMS, 3 );
          } },
        { "Artifact for a leader", []( const Maps::Tiles & t ) { return t.QuantitySkill().Skill() == Skill::Secondary::LEADERSHIP; } },
        { "Artifact for the wise", []( const Maps::Tiles & t ) { return t.QuantitySkill().Skill() == Skill::Secondary::WISDOM; } },
        { "Artifact guarded by Rogues", []( const Maps::Tiles & t ) { return t.QuantityVariant() == 6; } },
        { "Artifact guarded by a Genie", []( const Maps::Tiles & t ) { return t.QuantityVariant() == 7; } },
        { "Water Wheel", []( const Maps::Tiles & t ) { return t.QuantityGold() == 1000; } },
        { "Windmill", []( const Maps::Tiles & t ) { return isCount( t.QuantityResourceCount(), Resource::CRYSTAL, 2 ); } },
        { "Lean-To", []( const Maps::Tiles & t ) { return isCount( t.QuantityResourceCount(), Resource::MERCURY, 3 ); } },
        { "Magic Garden", []( const Maps::Tiles & t ) { return isCount( t.QuantityResourceCount(), Resource::GEMS, 5 ); } },
        { "Shrine of the First Circle", []( const Maps::Tiles & t ) { return t.QuantitySpell().Level() == 1; } },
        { "Shrine of the Second Circle", []( const Maps::Tiles & t ) { return t.QuantitySpell().Level() == 2; } },
        { "Shrine of the Third Circle", []( const Maps::Tiles & t ) { return t.QuantitySpell().Level() == 3; } },
        { "Witch's Hut", []( const Maps::Tiles & t ) { return t.QuantitySkill().Skill() == Skill::Secondary::ARCHERY; } },
        { "Tree of Knowledge", []( const Maps::Tiles & t ) { return t.QuantityFunds().Get( Resource::GOLD ) == 2000; } },
        { "Graveyard",
          []( const Maps::Tiles & t ) { return t.QuantityGold() == 1000 && t.QuantityArtifact().GetID() == Artifact::MEDAL_OF_VALOR; } },
        { "Pyramid", []( const Maps::Tiles & t ) { return t.QuantitySpell().GetID() == Spell::ARMAGEDDON; } },
        { "Daemon Cave empty", []( const Maps::Tiles & t ) { return t.QuantityVariant() == 0 && !t.QuantityIsValid(); } },
        { "Daemon Cave of experience", []( const Maps::Tiles & t ) { return t.QuantityVariant() == 1; } },
        { "Daemon Cave of gold", []( const Maps::Tiles & t ) { return t.QuantityVariant() == 2 && t.QuantityGold() == 2500; } },
        { "Daemon Cave of an artifact",
          []( const Maps::Tiles & t ) {
              // The variant has to be checked along with the contents: the cave of gold (2) and
              // the cave of a ransom (4) both report 2500 gold, and the variant alone separates
              // them.
              return t.QuantityVariant() == 3 && t.QuantityArtifact().GetID() == Artifact::DEFENDER_HELM_OF_PROTECTION;
          } },
        { "Daemon Cave of a ransom", []( const Maps::Tiles & t ) { return t.QuantityVariant() == 4 && t.QuantityGold() == 2500; } },
        { "Sea Chest with gold", []( const Maps::Tiles & t ) { return t.QuantityGold() == 1000 && !t.QuantityArtifact().isValid(); } },
        { "Sea Chest with gold and an artifact",
          []( const Maps::Tiles & t ) {
              // Holds the same 1000 gold as the chest before it, so the artifact is what
              // distinguishes the two.
              return t.QuantityGold() == 1000 && t.QuantityArtifact().GetID() == Artifact::STEALTH_SHIELD_OF_PROTECTION;
          } },
        { "Flotsam",
          []( const Maps::Tiles & t ) {
              // Both parts are read from the funds, which can carry several resources at once,
              // whereas QuantityResourceCount names a single one.
              return t.QuantityFunds().Get( Resource::WOOD ) == 5 && t.QuantityFunds().Get( Resource::GOLD ) == 200;
          } },
        { "Shipwreck Survivor", []( const Maps::Tiles & t ) { return t.QuantityArtifact().GetID() == Artifact::BALLISTA_OF_QUICKNESS; } },
        { "Derelict Ship", []( const Maps::Tiles & t ) { return t.QuantityGold() == 5000 && !t.QuantityArtifact().isValid(); } },
        { "Shipwreck", []( const Maps::Tiles & t ) { return t.QuantityGold() == 2000 && !t.QuantityArtifact().isValid(); } },
    };
    // EXPECT lets the loop go on after a failure, so one run reports each site with wrong
    // contents.
    for ( const Case & c : cases ) {
        const Maps::Tiles & tile = site( c.name );
        // The raw quantities are printed because the checks above read values worked out from the
        // tile. int{ } makes them appear as numbers; an 8-bit value would be written to the stream
        // as a character.
        EXPECT_TRUE( c.holds( tile ) ) << c.name << ": quantities " << int{ tile.GetQuantity1() } << ", " << int{ tile.GetQuantity2() }
                                       << ", " << int{ tile.GetQuantity3() };
        // Stocking never takes an object off its tile.
        EXPECT_EQ( tile.GetObject( false ), kit::gallerySite( c.name ).object ) << c.name;
    }
}
