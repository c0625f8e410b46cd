// What computer heroes make of the objects of the kit's gallery map: one row per object
// kind and condition, each setting up the hero, his kingdom or the site, then asking the
// validity test and the values of both roles.
#include "ai_object_values.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ai.h"
#include "army.h"
#include "artifact.h"
#include "castle.h"
#include "color.h"
#include "game.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_hero.h"
#include "kit_mp2_gallery.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "rand.h"
#include "resource.h"
#include "settings.h"
#include "skill.h"
#include "spell.h"
#include "troop.h"
#include "world.h"
#include "world_pathfinding.h"

namespace {
    // What the caller passes as the ignore value on the gallery's 36 x 36 map.
    constexpr double ignoreValue = kit::gallerySide * kit::gallerySide * -200.0;

    using Prepare = std::function<void( Heroes & )>;

    // Replaces the whole army instead of adding to it, so the troops a hero starts with can't
    // affect a row. The assertion ends this helper alone, not the test that called it.
    void setArmy( Heroes & hero, const std::vector<std::pair<int, uint32_t>> & troops )
    {
        Army & army = hero.GetArmy();
        army.Clean();
        for ( const auto & [monster, count] : troops ) {
            ASSERT_TRUE( army.JoinTroop( Monster( monster ), count, true ) );
        }
    }

    // Meant to outweigh the guards in the tables. As a single stack it also leaves room for troops
    // to join, so a refusal with this army is not about space.
    void strongArmy( Heroes & hero )
    {
        setArmy( hero, { { Monster::BLACK_DRAGON, 50 } } );
    }

    // The counterpart of strongArmy: too weak for the guards in the tables, again with one stack.
    // Rows also use it simply to replace the starting troops with a known army.
    void weakArmy( Heroes & hero )
    {
        setArmy( hero, { { Monster::PEASANT, 1 } } );
    }

    void learn( Heroes & hero, const int skill, const int level )
    {
        hero.LearnSkill( Skill::Secondary( skill, level ) );
    }

    // Asks first, so it works whether or not the hero starts with a book, and the assertion fails
    // just when the pickup itself does.
    void giveSpellBook( Heroes & hero )
    {
        if ( !hero.HaveSpellBook() ) {
            ASSERT_TRUE( hero.PickupArtifact( Artifact( Artifact::MAGIC_BOOK ) ) );
        }
    }

    void takeSpellBook( Heroes & hero )
    {
        hero.GetBagArtifacts().RemoveArtifact( Artifact( Artifact::MAGIC_BOOK ) );
    }

    // The money goes to the kingdom of the hero's colour, on top of what is already there. The
    // hero must therefore have the colour of a kingdom in play.
    void pay( Heroes & hero, const Funds & funds )
    {
        world.GetKingdom( hero.GetColor() ).AddFundsResource( funds );
    }

    // The reference points into the current world. The setups call this when they run, not when
    // the table is built, because load() puts a new map in place before each row.
    Maps::Tiles & site( const std::string & name )
    {
        return world.GetTiles( kit::gallerySite( name ).index );
    }

    // The gallery loaded for a Blue human and a Red computer and stocked; the Blue Wizard
    // at the top left corner is the hero asked about. Blue owns no town.
    class ObjectValues : public ::testing::Test
    {
    protected:
        // The map info is global, so the old one is kept for the destructor. The gallery's size is
        // in place before SetUp loads the map.
        ObjectValues()
        {
            Settings & conf = Settings::Get();
            _savedInfo = conf.CurrentFileInfo();
            Maps::FileInfo info;
            info.width = kit::gallerySide;
            info.height = kit::gallerySide;
            conf.SetCurrentFileInfo( info );
        }

        // World, players and map info outlive the test, so all three are cleared or put back here;
        // otherwise the next test in the program would start with the gallery still loaded.
        ~ObjectValues() override
        {
            world.Reset();
            Settings & conf = Settings::Get();
            conf.GetPlayers().clear();
            conf.SetCurrentFileInfo( _savedInfo );
        }

        // A copy would run the destructor too, resetting the world and the settings while the
        // first object still uses them.
        ObjectValues( const ObjectValues & ) = delete;
        ObjectValues & operator=( const ObjectValues & ) = delete;

        void SetUp() override { load(); }

        // A fresh gallery: every case of a table starts from one.
        void load()
        {
            // Seeding again on each load gives each row the same random sequence, so a result
            // doesn't depend on how many rows ran before it.
            Rand::CurrentThreadRandomDevice().seed( 33107 );
            // The players are set up before the map is read, and the kingdoms are reset because,
            // as the helper's name says, a new map alone would keep something of them.
            kit::setBlueHumanRedComputerPlayers();
            kit::resetKingdomsKeptByANewMap();
            const std::vector<uint8_t> bytes = kit::mp2GalleryMap().bytes();
            ASSERT_TRUE( world.LoadMapMP2( bytes.data(), bytes.size() ) );
            kit::stockGallery();
            // hero() dereferences this pointer unchecked, so its presence is confirmed once here
            // for the callers that follow.
            ASSERT_NE( world.GetTiles( kit::galleryHeroIndex ).GetHeroes(), nullptr );
            // Anything the pathfinder worked out belongs to the previous gallery and must not be
            // used for the new one.
            _pathfinder.reset();
        }

        // Looked up on each call and not stored, since load() replaces the map and a kept pointer
        // would refer to the old one. Needs a load() that succeeded.
        static Heroes & hero() { return *world.GetTiles( kit::galleryHeroIndex ).GetHeroes(); }

        bool isValid( const int32_t index )
        {
            // Must come after the setup has changed the hero, because the validity test is handed
            // this pathfinder and it should describe the hero as he is now.
            _pathfinder.reEvaluateIfNeeded( hero() );
            return HeroesValidObject( hero(), index, _pathfinder );
        }

        // The value for the role, asked through getObjectValue.
        double value( const int32_t index, const int role, const uint32_t distance = 0 )
        {
            // The role stays on the hero after the call. The tests use 0 for the hunter, 1 for the
            // fighter and 2 for a role that is neither.
            hero().setAIRole( role );
            return _ai.getObjectValue( hero(), index, ignoreValue, distance );
        }

        // A town of the colour with its entrance on the empty land right of the hero.
        static Castle & addTown( const int color, const uint32_t buildings )
        {
            const norvane::Point point = Maps::GetPoint( townIndex );
            // The tile is marked as a castle as well as adding the castle itself: the value and
            // validity calls are given just a tile index, so the tile has to say what stands
            // there.
            world.GetTiles( townIndex ).SetObject( MP2::OBJ_CASTLE );
            // The world's list takes ownership. The town is then fetched back by its entrance
            // point, and that pointer lasts as long as the loaded world.
            world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, color, "Testmoor", point, buildings ) );
            Castle * town = world.getCastleEntrance( point );
            EXPECT_NE( town, nullptr );
            // A neutral town belongs to no kingdom. For a coloured one this step matters beyond
            // ownership: once Blue has a town his hero no longer counts as losing the game, which
            // changes several results.
            if ( color != Color::NONE ) {
                world.GetKingdom( color ).AddCastle( town );
            }
            return *town;
        }

        static constexpr int32_t townIndex = kit::galleryIndex( 34, 1 );

        // One AI object serves all rows of a test, while the pathfinder beside it is reset by each
        // load().
        AI::Normal _ai;
        AIWorldPathfinder _pathfinder;

    private:
        Maps::FileInfo _savedInfo;
    };

    // One row: setup runs on a freshly loaded gallery, and valid is the answer expected
    // afterwards. The two texts also identify the row when it fails.
    struct ValidityCase
    {
        const char * site;
        const char * condition;
        Prepare setup;
        bool valid;
    };
} // namespace

// Many rows come in pairs that differ in one condition, such as the guarded Ore Mine with a weak
// and a strong army. The pair shows that this condition decides the answer, so keep both halves
// when changing one.
TEST_F( ObjectValues, EachObjectIsValidOnlyUnderItsOwnConditions )
{
    const Prepare none = []( Heroes & ) {};
    // Sets just the flag; the hero stays on his land tile. That is enough to turn the Sea Chest
    // from false to true and the Treasure Chest from true to false.
    const Prepare aboard = []( Heroes & h ) { h.SetShipMaster( true ); };
    // Builds a setup that looks the site up when it runs. The name is captured as a pointer, so it
    // has to be a string literal or something else that outlives the table.
    const auto visitedSite = []( const char * name, const Visit::type_t kind ) {
        return [name, kind]( Heroes & h ) { h.SetVisited( kit::gallerySite( name ).index, kind ); };
    };
    // The list is captured by copy because the setup runs long after the call that made it has
    // returned.
    const auto withArmy = []( std::vector<std::pair<int, uint32_t>> troops ) { return [troops]( Heroes & h ) { setArmy( h, troops ); }; };
    // Order matters: in the spell rows the book must be given before a spell is added or the spell
    // points are set. Two army setups would not combine either, as the second replaces the first.
    const auto then = []( Prepare first, Prepare second ) {
        return [first, second]( Heroes & h ) {
            first( h );
            second( h );
        };
    };
    const Prepare owned = []( Heroes & h ) { site( "Gold Mine" ).QuantitySetColor( h.GetColor() ); };
    // Plenty of each resource, so a row with this setup can't be refused for lack of funds,
    // whichever resource the site asks for.
    const Prepare rich = []( Heroes & h ) { pay( h, Funds( 100, 100, 100, 100, 100, 100, 100000 ) ); };
    // Five different creatures, so no two share a slot and none is left free. There are no
    // peasants among them, which is why the Peasant Hut is refused here but accepted for an army
    // that already holds one.
    const Prepare fullArmy = withArmy(
        { { Monster::BLACK_DRAGON, 50 }, { Monster::GOBLIN, 1 }, { Monster::ORC, 1 }, { Monster::WOLF, 1 }, { Monster::OGRE, 1 } } );
    const Prepare book = []( Heroes & h ) { giveSpellBook( h ); };
    const Prepare noBook = []( Heroes & h ) { takeSpellBook( h ); };
    // Subtracts the funds from themselves, leaving zero of each resource whatever the kingdom
    // started with.
    const Prepare poor = []( Heroes & h ) {
        Kingdom & kingdom = world.GetKingdom( h.GetColor() );
        kingdom.OddFundsResource( kingdom.GetFunds() );
    };

    const std::vector<ValidityCase> cases = {
        { "Sea Chest with gold", "on land", none, false },
        { "Sea Chest with gold", "aboard", aboard, true },
        { "Treasure Chest with 1500 gold", "on land", none, true },
        { "Treasure Chest with 1500 gold", "aboard", aboard, false },
        { "Gold Mine", "free and unguarded", none, true },
        { "Gold Mine", "already owned", owned, false },
        { "Ore Mine guarded", "weak army", weakArmy, false },
        { "Ore Mine guarded", "strong army", strongArmy, true },
        { "Crystal Mine of Red", "an enemy's, strong army", strongArmy, true },
        { "Abandoned Mine", "weak army", weakArmy, false },
        { "Abandoned Mine", "strong army", strongArmy, true },
        { "Water Wheel", "holding its gold", none, true },
        { "Water Wheel", "emptied", []( Heroes & ) { site( "Water Wheel" ).QuantityReset(); }, false },
        { "Skeleton with an artifact", "holding it", none, true },
        { "Skeleton searched before", "empty", none, false },
        { "Temple", "morale 0", none, true },
        { "Temple", "morale 3", []( Heroes & h ) { learn( h, Skill::Secondary::LEADERSHIP, Skill::Level::EXPERT ); }, false },
        { "Temple", "all undead", withArmy( { { Monster::SKELETON, 10 } } ), false },
        { "Temple", "visited a temple", visitedSite( "Temple", Visit::LOCAL ), false },
        { "Faerie Ring", "luck 0", none, true },
        { "Faerie Ring", "luck 3", []( Heroes & h ) { learn( h, Skill::Secondary::LUCK, Skill::Level::EXPERT ); }, false },
        { "Oasis", "not visited", none, true },
        { "Oasis", "visited", visitedSite( "Oasis", Visit::LOCAL ), false },
        { "Gazebo", "not visited", none, true },
        { "Gazebo", "visited", visitedSite( "Gazebo", Visit::LOCAL ), false },
        { "First Obelisk", "not visited", none, true },
        { "First Obelisk", "visited by the kingdom", visitedSite( "First Obelisk", Visit::GLOBAL ), false },
        { "Graveyard", "weak army", weakArmy, false },
        { "Graveyard", "strong army", strongArmy, true },
        { "Daemon Cave of gold", "strong army", strongArmy, true },
        { "Daemon Cave of a ransom", "strong army", strongArmy, false },
        { "Pyramid", "strong army without Wisdom", strongArmy, false },
        { "Pyramid", "strong army, expert Wisdom",
          then( strongArmy, []( Heroes & h ) { learn( h, Skill::Secondary::WISDOM, Skill::Level::EXPERT ); } ), true },
        { "Monster that fights", "weak army", weakArmy, false },
        { "Monster that fights", "strong army", strongArmy, true },
        { "Archer's House", "a free slot", withArmy( { { Monster::PEASANT, 1 } } ), true },
        { "Archer's House", "full army", fullArmy, false },
        { "Peasant Hut", "weak army", weakArmy, true },
        { "Peasant Hut", "strong army", strongArmy, false },
        { "Peasant Hut", "strong army holding peasants", withArmy( { { Monster::BLACK_DRAGON, 50 }, { Monster::PEASANT, 1 } } ), true },
        { "Peasant Hut", "full army", fullArmy, false },
        { "Desert Tent", "no money", poor, false },
        { "Desert Tent", "money for all", rich, true },
        { "Desert Tent", "money, full army", then( rich, fullArmy ), false },
        { "Dragon City", "unconquered, weak army", then( rich, weakArmy ), false },
        { "Dragon City", "unconquered, strong army", strongArmy, true },
        { "Shrine of the First Circle", "no spell book", noBook, false },
        { "Shrine of the First Circle", "spell book", book, true },
        { "Shrine of the First Circle", "knows the spell",
          then( book, []( Heroes & h ) { h.AppendSpellToBook( Spell( Spell::BLESS ), true ); } ), false },
        { "Shrine of the First Circle", "a map spell after a shrine of the kind",
          then( book,
                []( Heroes & h ) {
                    // The hero has a book and a different spell is on offer, so the refusal
                    // expected here comes from the earlier visit recorded for the kingdom, not
                    // from a missing book or from knowing the shrine's usual spell.
                    site( "Shrine of the First Circle" ).QuantitySetSpell( Spell::VIEW_MINES );
                    h.SetVisited( kit::gallerySite( "Shrine of the First Circle" ).index, Visit::GLOBAL );
                } ),
          false },
        { "Artifact lying free", "on land", none, true },
        { "Artifact lying free", "aboard", aboard, false },
        { "Artifact sold for gold", "no money", poor, false },
        { "Artifact sold for gold", "money", rich, true },
        { "Artifact guarded by Rogues", "weak army", weakArmy, false },
        { "Artifact guarded by Rogues", "strong army", strongArmy, true },
        { "Tree of Knowledge", "no money", poor, false },
        { "Tree of Knowledge", "money", rich, true },
        { "Hill Fort", "no dwarves, orcs or ogres", weakArmy, false },
        { "Hill Fort", "orcs", withArmy( { { Monster::ORC, 3 } } ), true },
        { "Freeman's Foundry", "no pikemen, swordsmen or golems", weakArmy, false },
        { "Freeman's Foundry", "swordsmen", withArmy( { { Monster::SWORDSMAN, 3 } } ), true },
        { "Artesian Spring", "no spell book", noBook, false },
        { "Artesian Spring", "a spell book", book, true },
        { "Magic Well", "full spell points", then( book, []( Heroes & h ) { h.SetSpellPoints( h.GetMaxSpellPoints() ); } ), false },
        { "Magic Well", "spell points spent", then( book, []( Heroes & h ) { h.SetSpellPoints( 0 ); } ), true },
        { "Magellan's Maps", "on land", rich, false },
        { "Magellan's Maps", "aboard with money", then( rich, aboard ), true },
        { "Xanadu", "level 1", none, false },
        { "Alchemist's Tower", "nothing cursed", rich, false },
        { "Alchemist's Tower", "a cursed artifact and money",
          then( rich, []( Heroes & h ) { ASSERT_TRUE( h.PickupArtifact( Artifact( Artifact::TAX_LIEN ) ) ); } ), true },
        { "Stables", "unvisited, close by", weakArmy, true },
        { "Stables", "visited this week", then( weakArmy, visitedSite( "Stables", Visit::LOCAL ) ), false },
        { "Stables", "visited, holding cavalry", then( visitedSite( "Stables", Visit::LOCAL ), withArmy( { { Monster::CAVALRY, 2 } } ) ),
          true },
        { "Barrier before its tent", "tent not visited", none, false },
        { "Barrier before its tent", "tent visited",
          []( Heroes & h ) { world.GetKingdom( h.GetColor() ).SetVisitTravelersTent( site( "Traveller's Tent" ).QuantityColor() ); },
          true },
        { "Traveller's Tent", "not visited", none, true },
        { "Jail", "fewer heroes than the limit", none, true },
        { "Sign", "never a target", none, false },
        { "Sphinx", "never a target", strongArmy, false },
    };

    for ( const ValidityCase & c : cases ) {
        // A new gallery per row undoes what the last setup did to the hero, the kingdom or the
        // site, so rows can be added, removed or reordered freely.
        load();
        c.setup( hero() );
        // An expectation and not an assertion, so one failing row still lets the rest of the table
        // run.
        EXPECT_EQ( isValid( kit::gallerySite( c.site ).index ), c.valid ) << c.site << ", " << c.condition;
    }
}

namespace {
    // The place and both expected values are functions because many depend on the loaded world:
    // fog, the day, or a troop at a site. The table is built before the row's gallery is loaded,
    // so plain numbers would be taken from the wrong state.
    struct ValueCase
    {
        const char * object;
        const char * condition;
        std::function<int32_t()> place;
        Prepare setup;
        uint32_t distance;
        std::function<double()> hunter;
        std::function<double()> fighter;
    };

    // Finds a site that the gallery already has and changes nothing on the map, unlike the next
    // helper.
    std::function<int32_t()> at( const char * name )
    {
        return [name] { return kit::gallerySite( name ).index; };
    }

    // An object put on empty land below the hero's corner.
    std::function<int32_t()> placed( const MP2::MapObjectType object )
    {
        // The change to the tile happens when the row runs, after its load(), and disappears with
        // the next one. Just the object type is set, with no further details of the object.
        return [object] {
            const int32_t index = kit::galleryIndex( 0, 2 );
            world.GetTiles( index ).SetObject( object );
            return index;
        };
    }

    // For rows whose value doesn't depend on the world. The argument is worked out while the table
    // is being built.
    std::function<double()> is( const double value )
    {
        return [value] { return value; };
    }

    // The strength gained per creature times the count. If one creature gained 2.5, a stack of 4
    // would give 10.
    double upgradeGain( const int monster, const uint32_t count )
    {
        return ( Monster( monster ).GetUpgrade().GetMonsterStrength() - Monster( monster ).GetMonsterStrength() ) * count;
    }

    // Returns a whole number, so the fighter's half in the table is an integer division: a reveal
    // of 45 tiles would be worth 45 to a hunter and 22 to a fighter.
    int32_t towerReveal( const int32_t index )
    {
        return Maps::getFogTileCountToBeRevealed( index, Game::GetViewDistance( 4 ), Color::BLUE );
    }

    // Clears the whole map for Blue, not just the tower's surroundings, so the tower has nothing
    // left to show and its value drops to the avoid value.
    void clearAllFog()
    {
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            world.GetTiles( index ).ClearFog( Color::BLUE );
        }
    }

    // The stables' week term on the world's day of the week.
    double stablesWeek( const int64_t distance )
    {
        // Signed arithmetic lets a long way go below zero before it is cut off. On day 1 a
        // distance of 100 gives 7 * 400 - 200 = 2600, while 2000 gives 2800 - 4000, hence 0. As
        // 2800 is the day 1 maximum, the row at 2000 is 0 on later days too.
        return static_cast<double>( std::max<int64_t>( 0, ( 8 - static_cast<int64_t>( world.GetDay() ) ) * 400 - 2 * distance ) );
    }
} // namespace

// Each row is asked for both roles and then for a third that is neither. Rows of one object at
// several distances pin down how its value falls: the Oasis gives 800, 600 and 0 at 0, 100 and
// 400, which fits 800 less twice the distance, never below zero.
TEST_F( ObjectValues, EachObjectIsWorthWhatItsRowSaysToHuntersAndFighters )
{
    const Prepare none = []( Heroes & ) {};
    // Deliberately distinct from ignoreValue, which is 36 * 36 * -200 = -259200 here. A row
    // expecting this number therefore also shows that the caller's ignore value was not returned.
    const double avoid = -20000;
    // Adds up the eyes one by one, so a fogged tile within reach of two eyes counts twice. The
    // fighter's half in the table goes through an integer and drops the fraction: a sum of 101
    // would give 50.
    const auto magiEyes = [] {
        double sum = 0;
        for ( const int32_t eye : Maps::GetObjectPositions( MP2::OBJ_EYE_OF_THE_MAGI, true ) ) {
            sum += Maps::getFogTileCountToBeRevealed( eye, Game::GetViewDistance( 5 ), Color::BLUE );
        }
        return sum;
    };
    const std::vector<ValueCase> cases = {
        { "Monster", "any", at( "Monster that fights" ), none, 5, is( 1000 ), is( 8000 ) },
        { "Gold Mine", "free", at( "Gold Mine" ), none, 5, is( 4000 ), is( 2000 ) },
        { "Gold Mine", "owned", at( "Gold Mine" ), []( Heroes & h ) { site( "Gold Mine" ).QuantitySetColor( h.GetColor() ); }, 5,
          is( avoid ), is( avoid ) },
        { "Crystal Mine", "an enemy's", at( "Crystal Mine of Red" ), none, 5, is( 2000 ), is( 1000 ) },
        { "Sawmill", "free", at( "Sawmill" ), none, 5, is( 2000 ), is( 1000 ) },
        { "Abandoned Mine", "free", at( "Abandoned Mine" ), none, 5, is( 3000 ), is( 5000 ) },
        { "Abandoned Mine", "owned", at( "Abandoned Mine" ),
          []( Heroes & h ) { site( "Abandoned Mine" ).QuantitySetColor( h.GetColor() ); }, 5, is( avoid ), is( avoid ) },
        { "Skeleton", "with an artifact", at( "Skeleton with an artifact" ), none, 5,
          is( Artifact( Artifact::MEDAL_OF_COURAGE ).getArtifactValue() * 1000.0 ),
          is( Artifact( Artifact::MEDAL_OF_COURAGE ).getArtifactValue() * 1500.0 ) },
        { "Skeleton", "searched", at( "Skeleton searched before" ), none, 5, is( 0 ), is( 0 ) },
        { "Treasure Chest", "gold", at( "Treasure Chest with 1500 gold" ), none, 5, is( 850 ), is( 100 ) },
        { "Genie Lamp", "a pickup before a dwelling", at( "Genie Lamp" ), none, 5, is( 850 ), is( 100 ) },
        { "Water Wheel", "not capturable", at( "Water Wheel" ), none, 5, is( 0 ), is( 0 ) },
        { "Xanadu", "any", at( "Xanadu" ), none, 5, is( 3000 ), is( 2000 ) },
        { "Shrine", "first circle", at( "Shrine of the First Circle" ), none, 5, is( 100 ), is( 100 ) },
        { "Shrine", "second circle", at( "Shrine of the Second Circle" ), none, 5, is( 250 ), is( 250 ) },
        { "Shrine", "third circle", at( "Shrine of the Third Circle" ), none, 5, is( 500 ), is( 500 ) },
        { "Gazebo", "a hero upgrade", at( "Gazebo" ), none, 5, is( 500 ), is( 750 ) },
        { "Witch's Hut", "a hero upgrade", at( "Witch's Hut" ), none, 5, is( 500 ), is( 750 ) },
        { "Archer's House", "its troop", at( "Archer's House" ), none, 5,
          [] { return site( "Archer's House" ).QuantityTroop().GetStrength(); },
          [] { return site( "Archer's House" ).QuantityTroop().GetStrength(); } },
        { "Stone Liths", "any", placed( MP2::OBJ_STONE_LITHS ), none, 5, is( avoid ), is( avoid ) },
        { "Observation Tower", "fog around", at( "Observation Tower" ), none, 5,
          [] { return towerReveal( kit::gallerySite( "Observation Tower" ).index ); },
          [] { return towerReveal( kit::gallerySite( "Observation Tower" ).index ) / 2; } },
        { "Observation Tower", "nothing to reveal", at( "Observation Tower" ), []( Heroes & ) { clearAllFog(); }, 5, is( avoid ),
          is( avoid ) },
        { "Magellan's Maps", "any", at( "Magellan's Maps" ), none, 5, is( 5000 ), is( 5000 ) },
        { "Whirlpool", "any", placed( MP2::OBJ_WHIRLPOOL ), none, 5, is( avoid ), is( avoid ) },
        { "Boat", "any", placed( MP2::OBJ_BOAT ), none, 5, is( avoid ), is( avoid ) },
        { "Beach", "any", placed( MP2::OBJ_COAST ), none, 5, is( avoid ), is( avoid ) },
        { "Magic Well", "no spell book", at( "Magic Well" ), []( Heroes & h ) { takeSpellBook( h ); }, 5, is( avoid ), is( avoid ) },
        { "Magic Well", "spell points spent", at( "Magic Well" ),
          []( Heroes & h ) {
              // The book comes first: without one the well is worth the avoid value, as the row
              // above expects, and the spell points would not be tested.
              giveSpellBook( h );
              h.SetSpellPoints( 0 );
          },
          5, is( 0 ), is( 0 ) },
        { "Magic Well", "half the spell points", at( "Magic Well" ),
          []( Heroes & h ) {
              giveSpellBook( h );
              // Rounds up, so the hero has at least half his points even when the maximum is odd:
              // of 15 he keeps 8, not 7.
              h.SetSpellPoints( ( h.GetMaxSpellPoints() + 1 ) / 2 );
          },
          5, is( -2000 ), is( -2000 ) },
        { "Temple", "all undead", at( "Temple" ),
          []( Heroes & h ) {
              // Skeletons alone, since the row is about an army that is undead throughout.
              setArmy( h, { { Monster::SKELETON, 10 } } );
          },
          5, is( 0 ), is( 0 ) },
        { "Stables", "near, with cavalry", at( "Stables" ),
          []( Heroes & h ) {
              // The expected value is the week term plus three times the gain of upgrading these
              // four. With no other stack in the army, nothing else can add to it.
              setArmy( h, { { Monster::CAVALRY, 4 } } );
          },
          100, [] { return stablesWeek( 100 ) + 3 * upgradeGain( Monster::CAVALRY, 4 ); },
          [] { return stablesWeek( 100 ) + 3 * upgradeGain( Monster::CAVALRY, 4 ); } },
        { "Stables", "beyond the week", at( "Stables" ), weakArmy, 2000, is( 0 ), is( 0 ) },
        { "Freeman's Foundry", "swordsmen and pikemen", at( "Freeman's Foundry" ),
          []( Heroes & h ) {
              // Two stacks that the Foundry can upgrade, to show that their gains are added
              // together before being tripled.
              setArmy( h, { { Monster::SWORDSMAN, 3 }, { Monster::PIKEMAN, 2 } } );
          },
          5, is( 3 * ( upgradeGain( Monster::SWORDSMAN, 3 ) + upgradeGain( Monster::PIKEMAN, 2 ) ) ),
          is( 3 * ( upgradeGain( Monster::SWORDSMAN, 3 ) + upgradeGain( Monster::PIKEMAN, 2 ) ) ) },
        { "Hill Fort", "orcs", at( "Hill Fort" ),
          []( Heroes & h ) {
              setArmy( h, { { Monster::ORC, 7 } } );
          },
          5, is( 3 * upgradeGain( Monster::ORC, 7 ) ), is( 3 * upgradeGain( Monster::ORC, 7 ) ) },
        { "Traveller's Tent", "any", at( "Traveller's Tent" ), none, 5, is( 1000 ), is( 1000 ) },
        { "Oasis", "next to the hero", at( "Oasis" ), none, 0, is( 800 ), is( 800 ) },
        { "Oasis", "100 path points away", at( "Oasis" ), none, 100, is( 600 ), is( 600 ) },
        { "Oasis", "400 path points away", at( "Oasis" ), none, 400, is( 0 ), is( 0 ) },
        { "Oasis", "beyond 400 path points", at( "Oasis" ), none, 1000, is( 0 ), is( 0 ) },
        { "Watering Hole", "100 path points away", at( "Watering Hole" ), none, 100, is( 200 ), is( 200 ) },
        { "Watering Hole", "300 path points away", at( "Watering Hole" ), none, 300, is( 0 ), is( 0 ) },
        { "Jail", "any", at( "Jail" ), none, 5, is( 3000 ), is( 3000 ) },
        { "Hut of the Magi", "eyes under fog", at( "Hut of the Magi" ), none, 5, magiEyes,
          [magiEyes] { return static_cast<double>( static_cast<int64_t>( magiEyes() ) / 2 ); } },
        { "Lighthouse", "free", at( "Lighthouse" ), none, 5, is( 500 ), is( 250 ) },
        { "Lighthouse", "owned", at( "Lighthouse" ), []( Heroes & h ) { site( "Lighthouse" ).QuantitySetColor( h.GetColor() ); }, 5,
          is( avoid ), is( avoid ) },
        { "Pyramid", "any", at( "Pyramid" ), none, 5, is( 1500 ), is( 10000 ) },
        { "Sign", "anything else", at( "Sign" ), none, 5, is( 0 ), is( 0 ) },
    };

    for ( const ValueCase & c : cases ) {
        load();
        // Runs after load(), since it may put an object on the map that load() would wipe out, and
        // before the setup, so the setup finds the object in place.
        const int32_t index = c.place();
        c.setup( hero() );
        // Compared with a tolerance of a few rounding steps, because some expected values are sums
        // and products of creature strengths that may be added in another order.
        EXPECT_DOUBLE_EQ( value( index, 0, c.distance ), c.hunter() ) << c.object << ", " << c.condition << ", hunter";
        EXPECT_DOUBLE_EQ( value( index, 1, c.distance ), c.fighter() ) << c.object << ", " << c.condition << ", fighter";
        // Without a known role the value is 0 even for objects that hunters and fighters are told
        // to avoid.
        EXPECT_EQ( value( index, 2, c.distance ), 0.0 ) << c.object << ", " << c.condition << ", no role";
    }
}

// The counterpart of the Water Wheel row in the table above, which expects 0 for both roles. With
// the option on, the same wheel is worth 500 to a hunter and 100 to a fighter.
TEST_F( ObjectValues, CapturableMillsCountAsCaptureObjectsOnlyWithTheWorldOption )
{
    Settings & conf = Settings::Get();
    // The option is a global setting that the fixture doesn't restore, so the test remembers it
    // and puts it back itself.
    const bool wasOn = conf.ExtWorldExtObjectsCaptured();
    conf.ExtSetModes( Settings::WORLD_EXT_OBJECTS_CAPTURED );
    const int32_t wheel = kit::gallerySite( "Water Wheel" ).index;
    const double hunter = value( wheel, 0 );
    const double fighter = value( wheel, 1 );
    // A wheel of an enemy, guarded by more than the hero can beat, is no target.
    site( "Water Wheel" ).QuantitySetColor( Color::RED );
    weakArmy( hero() );
    // Asked while the option is still on; the answer is kept and compared after the setting has
    // been restored.
    const bool weakValid = isValid( wheel );
    // Switched off just when it was off before, so a run that started with the option on keeps it.
    if ( !wasOn ) {
        conf.ExtResetModes( Settings::WORLD_EXT_OBJECTS_CAPTURED );
    }
    EXPECT_EQ( hunter, 500 );
    EXPECT_EQ( fighter, 100 );
    // The expected answer follows the tile: with guards one peasant must be refused, without them
    // even he may take the wheel.
    EXPECT_EQ( weakValid, !site( "Water Wheel" ).isCaptureObjectProtected() );
}

TEST_F( ObjectValues, UpgradeGainCountsOnlyUpgradableCreaturesTheArmyHolds )
{
    // One stack that can be upgraded and one that can't, so the checks below cover both kinds
    // within the same army.
    setArmy( hero(), { { Monster::PIKEMAN, 4 }, { Monster::PEASANT, 9 } } );
    EXPECT_DOUBLE_EQ( getMonsterUpgradeValue( hero().GetArmy(), Monster::PIKEMAN ), upgradeGain( Monster::PIKEMAN, 4 ) );
    // The equality above would also hold if both sides were zero; this rules that out.
    EXPECT_GT( getMonsterUpgradeValue( hero().GetArmy(), Monster::PIKEMAN ), 0 );
    // Peasants have no upgrade; no swordsmen are there to upgrade.
    EXPECT_EQ( getMonsterUpgradeValue( hero().GetArmy(), Monster::PEASANT ), 0 );
    // Swordsmen can be upgraded, so the zero here comes from their absence and not from the
    // creature itself.
    EXPECT_EQ( getMonsterUpgradeValue( hero().GetArmy(), Monster::SWORDSMAN ), 0 );
}

// Needs no fixture, since the function gets all it uses as arguments. The ignore value -7 can't be
// mistaken for a visit value or its half, and a fighter gets it back whole, not halved.
TEST( AIObjectValues, AnOwnTownBelow500IsIgnoredAndFightersCountHalf )
{
    struct Case
    {
        double visitValue;
        double hunter;
        double fighter;
    };
    // A visit value within 0.001 of 500 is 500 to the opponent.
    const Case cases[] = { { 0, -7, -7 },     { 499, -7, -7 },    { 499.99, -7, -7 }, { 499.9995, 499.9995, 499.9995 / 2 },
                           { 500, 500, 250 }, { 1234, 1234, 617 } };
    // The two values close to 500 sit on either side of the tolerance: 499.99 is 0.01 short and is
    // ignored, while 499.9995 is 0.0005 short and is returned unchanged. Halving a double is exact
    // here, so plain equality is enough.
    for ( const Case & c : cases ) {
        EXPECT_EQ( AI::ownTownValue( c.visitValue, -7, false ), c.hunter ) << c.visitValue;
        EXPECT_EQ( AI::ownTownValue( c.visitValue, -7, true ), c.fighter ) << c.visitValue;
    }
}

TEST_F( ObjectValues, TownsAreTargetsByOwnerAndGarrison )
{
    // No town at the index at all.
    EXPECT_FALSE( AIShouldVisitCastle( hero(), townIndex ) );

    Castle & own = addTown( Color::BLUE, BUILD_CASTLE );
    // Owning this one town is enough to end the losing state that the tests without a town rely
    // on.
    EXPECT_FALSE( hero().isLosingGame() );
    EXPECT_TRUE( AIShouldVisitCastle( hero(), townIndex ) );
    EXPECT_TRUE( isValid( townIndex ) );
    // The expected value is built from the town's own visit value, so this checks that
    // getObjectValue passes it on with the right ignore value and role. The 500 threshold has its
    // own test.
    EXPECT_EQ( value( townIndex, 0 ), AI::ownTownValue( own.getVisitValue( hero() ), ignoreValue, false ) );
    EXPECT_EQ( value( townIndex, 1 ), AI::ownTownValue( own.getVisitValue( hero() ), ignoreValue, true ) );

    // A hero in the entrance keeps others out.
    static_cast<kit::HeroStub *>( kit::placeHero( townIndex, 20 ) )->color = Color::BLUE;
    // The town and the asking hero are unchanged since the accepted visit above, so the occupied
    // entrance alone explains the refusal.
    EXPECT_FALSE( AIShouldVisitCastle( hero(), townIndex ) );
}

TEST_F( ObjectValues, EnemyTownsAreWorthTheirBuildingsMoreWhenUndefendedOrLosing )
{
    Castle & enemy = addTown( Color::RED, BUILD_CASTLE );
    // A new town may come with a garrison, and the factors expected below are those for an
    // undefended one.
    enemy.GetArmy().Clean();
    // Blue has no town in this test; the premise is checked first because the values below depend
    // on it.
    ASSERT_TRUE( hero().isLosingGame() );
    const double building = enemy.getBuildingValue();
    // With a building value of 10 this would be (1500 + 18000) * 1.25 = 24375 for the hunter, and
    // (5000 + 30000) * 2.5 = 87500 for the fighter on the next line.
    EXPECT_DOUBLE_EQ( value( townIndex, 0 ), ( building * 150 + 3000 + 15000 ) * 1.25 );
    EXPECT_DOUBLE_EQ( value( townIndex, 1 ), ( building * 500 + 15000 + 15000 ) * 2.5 );

    strongArmy( hero() );
    EXPECT_TRUE( AIShouldVisitCastle( hero(), townIndex ) );
    weakArmy( hero() );
    enemy.GetArmy().JoinTroop( Monster( Monster::PALADIN ), 20, true );
    EXPECT_FALSE( AIShouldVisitCastle( hero(), townIndex ) );
    // Blue still has no town, yet with 20 paladins against one peasant the factor of 1.25 is gone.
    // For a building value of 10 that leaves 19500.
    EXPECT_DOUBLE_EQ( value( townIndex, 0 ), building * 150 + 3000 + 15000 );

    // An ally's town is never a target, however weak.
    Settings::Get().GetPlayers().Get( Color::BLUE )->SetFriends( Color::BLUE | Color::RED );
    // Strong again on purpose: with the weak army the garrison would be reason enough to refuse,
    // and the alliance would not be tested.
    strongArmy( hero() );
    EXPECT_FALSE( AIShouldVisitCastle( hero(), townIndex ) );
}

TEST_F( ObjectValues, HeroesAreTargetsByColourMeetingsAndStrength )
{
    const int32_t otherIndex = kit::galleryIndex( 0, 2 );
    // The stub's colour can be set directly, which lets one hero play the own, the enemy and the
    // allied hero in turn.
    kit::HeroStub * other = static_cast<kit::HeroStub *>( kit::placeHero( otherIndex, 21 ) );
    other->color = Color::BLUE;

    // An own hero not met before and not in a town.
    EXPECT_TRUE( isValid( otherIndex ) );
    // The meeting is noted on the asking hero under the other's ID; nothing else changes between
    // the two checks.
    hero().markHeroMeeting( other->GetID() );
    EXPECT_FALSE( isValid( otherIndex ) );

    // An own weaker hero is worth nothing; a stronger one is worth the meeting, capped.
    EXPECT_EQ( value( otherIndex, 0 ), ignoreValue );

    // An enemy hero: by strength, 5000 and 12000.
    other->color = Color::RED;
    // Ten paladins lie between the two armies used next: one peasant must not attack them, fifty
    // black dragons may.
    setArmy( *other, { { Monster::PALADIN, 10 } } );
    weakArmy( hero() );
    EXPECT_FALSE( isValid( otherIndex ) );
    strongArmy( hero() );
    EXPECT_TRUE( isValid( otherIndex ) );
    // Asked with the strong army, right after the target was found valid.
    EXPECT_EQ( value( otherIndex, 0 ), 5000 );
    EXPECT_EQ( value( otherIndex, 1 ), 12000 );

    // An ally's hero never.
    Settings::Get().GetPlayers().Get( Color::BLUE )->SetFriends( Color::BLUE | Color::RED );
    // The army is still the strong one that was accepted above, so the refusal is due to the
    // alliance.
    EXPECT_FALSE( isValid( otherIndex ) );

    // No hero on the tile.
    EXPECT_EQ( value( kit::galleryIndex( 1, 2 ), 0 ), 0 );
}

// Finds the exact turning point by adding creatures one at a time, then shows that the same army
// is enough without a town and not enough with one.
TEST_F( ObjectValues, AHeroWithoutTownsNeedsOnlyToOutweighAMonster )
{
    ASSERT_TRUE( hero().isLosingGame() );
    const int32_t index = kit::gallerySite( "Monster that fights" ).index;
    const double guards = Army( site( "Monster that fights" ) ).GetStrength();
    // The hero gets the same kind of creature as the guards, so one more creature is a small step
    // in strength compared with the whole stack.
    const int monster = site( "Monster that fights" ).QuantityTroop().GetID();
    // The largest stack that is not stronger than the guards, and one creature more.
    uint32_t count = 1;
    setArmy( hero(), { { monster, count } } );
    // The search starts from an army that does not outweigh the guards; if one creature already
    // did, there would be no count below the turning point.
    ASSERT_LE( hero().GetArmy().GetStrength(), guards );
    // Stops with count as the last number that isn't stronger and count + 1 as the first that is.
    // For guards of strength 100 and creatures worth 12 each, that is 8 (96) and 9 (108).
    while ( true ) {
        setArmy( hero(), { { monster, count + 1 } } );
        if ( hero().GetArmy().GetStrength() > guards ) {
            break;
        }
        ++count;
    }
    setArmy( hero(), { { monster, count } } );
    // Holds for an army of equal strength too, since the loop counts a tie as not stronger: the
    // hero has to be strictly above the guards.
    EXPECT_FALSE( isValid( index ) );
    setArmy( hero(), { { monster, count + 1 } } );
    // Keeps the army between 1 and 1.5 times the guards. Were it stronger, the refusal expected
    // once Blue has a town would not follow.
    ASSERT_LT( hero().GetArmy().GetStrength(), guards * 1.5 );
    EXPECT_TRUE( isValid( index ) );
    // With a town the army must outweigh them by half again.
    addTown( Color::BLUE, BUILD_CASTLE );
    // The army is the one just accepted; the new town alone changes the answer.
    EXPECT_FALSE( isValid( index ) );
    strongArmy( hero() );
    EXPECT_TRUE( isValid( index ) );
}

TEST_F( ObjectValues, ATempleIsWorthByMoraleUnlessTheArmyIsUndead )
{
    // One morale and kind of army, with the value expected for each role.
    struct Case
    {
        int morale;
        bool undead;
        double hunter;
        double fighter;
    };
    // Good morale costs 2000 a point, so 2 gives -4000, and 3 gets the full -20000. Bad morale is
    // worth a fixed 100 or 200, the same at -1 as at -3. An undead army makes it 0 whatever the
    // morale.
    const Case cases[] = { { 3, false, -20000, -20000 }, { 2, false, -4000, -4000 }, { 1, false, -2000, -2000 }, { 0, false, 0, 0 },
                           { -1, false, 100, 200 },      { -3, false, 100, 200 },    { 3, true, 0, 0 },          { -1, true, 0, 0 } };
    const int32_t temple = kit::gallerySite( "Temple" ).index;
    const int32_t stand = kit::galleryIndex( 0, 2 );
    // A second hero whose morale can be set outright. The fixture's value() and isValid() ask
    // about the gallery's own hero, so the AI and the validity test are called directly below.
    kit::HeroStub * stub = static_cast<kit::HeroStub *>( kit::placeHero( stand, 22 ) );
    stub->color = Color::BLUE;
    for ( const Case & c : cases ) {
        stub->morale = c.morale;
        // Set in each round because the rows switch between the living and the undead. Neither
        // stack changes the morale being tested, which was assigned to the stub just before.
        setArmy( *stub, { { c.undead ? Monster::SKELETON : Monster::PEASANT, 5 } } );
        for ( const int role : { 0, 1 } ) {
            stub->setAIRole( role );
            EXPECT_EQ( _ai.getObjectValue( *stub, temple, ignoreValue, 5 ), role == 0 ? c.hunter : c.fighter )
                << "morale " << c.morale << ( c.undead ? ", undead" : "" ) << ", role " << role;
        }
        // A hero at the highest morale, or leading the undead, does not go.
        _pathfinder.reset();
        // Validity and value are separate answers: at morale 2 the temple is valid although its
        // value is -4000. It becomes invalid at 3, or at any of the tested morales once the army
        // is undead.
        EXPECT_EQ( HeroesValidObject( *stub, temple, _pathfinder ), c.morale <= 2 && !c.undead ) << c.morale;
    }
}
