/*
 * Builds a map that holds one site for each entry of a fixed table of visitable objects, and fills
 * those sites with known contents once the map is a loaded world. The table is laid out on a grid
 * once and kept in a static list, which the site lookups, the map builder, the placing of single
 * sites and the stocking step all read, so they agree on names and tiles. Objects, sprites,
 * records and capture entries go into the map file, while creature counts, artifacts, spells and
 * owners go straight onto the world's tiles. So the map has to be built and loaded before
 * stockGallery runs.
 */
#include "kit_mp2_gallery.h"

#include <functional>
#include <stdexcept>

#include "artifact.h"
#include "color.h"
#include "kit_map_objects.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "monster.h"
#include "resource.h"
#include "skill.h"
#include "spell.h"
#include "world.h"

namespace {
    // The sheet bytes of the placed sprites: what the rules read is the object code and, for
    // monsters, artifacts, resource piles and mines, the sprite index.
    constexpr uint8_t galleryLandTileset = 236;
    constexpr uint8_t galleryWaterTileset = 200;
    constexpr uint8_t galleryArtifactTileset = 44;
    constexpr uint8_t galleryMonsterTileset = 48;
    constexpr uint8_t galleryResourceTileset = 184;
    constexpr uint8_t galleryBarrierTileset = 252;

    // The capture list's type bytes.
    constexpr uint8_t captureSawmill = 0;
    constexpr uint8_t captureAlchemistLab = 1;
    // This is a base value to which writeGalleryEntry adds the mine's sprite number: the Ore Mine
    // with sprite 0 gets 2, the Crystal Mine with sprite 2 gets 4 and the Gold Mine with sprite 4
    // gets 6.
    constexpr uint8_t captureMine = 2;
    constexpr uint8_t captureLighthouse = 100;
    constexpr uint8_t captureDragonCity = 101;
    constexpr uint8_t captureAbandonedMine = 103;

    // Sites stand three tiles apart from x = 1, so the twelfth column is at x = 34 and its
    // approach tile at x = 35. The map must therefore be at least 36 tiles wide. The same number
    // caps the single row of sea sites.
    constexpr int32_t galleryColumns = 12;
    constexpr int32_t galleryLandRows = 10;

    using GalleryStock = std::function<void( Maps::Tiles & )>;

    // One line of the table: what to write into the map file and how to fill the tile later. It is
    // an aggregate, so the table gives its values by position, and a reordered field would
    // silently change the meaning of entries whose types still fit.
    struct GalleryEntry
    {
        // The key for gallerySite and mp2PlaceGallerySite, which both stop at the first match, so
        // a second entry of the same name could not be reached by name. The two events are also
        // told apart by it in writeGalleryEntry.
        const char * name;
        MP2::MapObjectType object;
        // Sea entries go to the one row at galleryFirstSeaRow and the others to the land grid. The
        // two are counted apart, so an added sea entry doesn't shift any land site.
        bool sea{ false };
        uint8_t tileset{ galleryLandTileset };
        uint8_t sprite{ 0 };
        // Runs on the loaded world's tile, not on the map file. Left empty, the tile keeps
        // whatever loading the map gave it.
        GalleryStock stock{};
    };

    // Artifact sprites sit at odd places on their sheet, so artifact 10 gets 2 x 10 + 1 = 21. The
    // result fits its byte up to artifact 127, which gives 255.
    uint8_t galleryArtifactSprite( const int artifact )
    {
        return static_cast<uint8_t>( 2 * artifact + 1 );
    }

    // Monster ids count from 1 and sprites from 0, so id 1 gets sprite 0. The id must not be 0: it
    // would wrap to 255, the value that marks an empty army slot in the visitor's record.
    uint8_t galleryMonsterSprite( const int monster )
    {
        return static_cast<uint8_t>( monster - 1 );
    }

    // Like the other stock makers, this returns a function that runs much later, when stockGallery
    // calls it. The values are captured by copy because the parameters are gone by then. A count
    // of 0 is a case of its own, used for dwellings with nobody to hire.
    GalleryStock stockCreatures( const uint32_t count )
    {
        return [count]( Maps::Tiles & tile ) { tile.MonsterSetCount( count ); };
    }

    // Sets the join condition along with the count, so that the free joiners, the ones that ask
    // for money and the ones that skip joining differ by the table and not by what loading the map
    // chose.
    GalleryStock stockWanderers( const uint32_t count, const uint8_t joinCondition )
    {
        return [count, joinCondition]( Maps::Tiles & tile ) {
            tile.MonsterSetCount( count );
            tile.MonsterSetJoinCondition( joinCondition );
        };
    }

    // Gold in hundreds beside an artifact byte, as chests, graveyards and wrecks keep them.
    GalleryStock stockGoldAndArtifact( const uint32_t gold, const int artifact )
    {
        return [gold, artifact]( Maps::Tiles & tile ) {
            // The gold goes in first because the resource setter writes both content bytes, the
            // type and the amount. The artifact then takes the place of the type byte and leaves
            // the amount alone. For 1500 gold the amount byte holds 15. In the opposite order the
            // artifact would be lost.
            tile.QuantitySetResource( Resource::GOLD, gold );
            tile.QuantitySetArtifact( Artifact( artifact ) );
        };
    }

    // Gold is passed in pieces but kept in hundreds, so give it in multiples of 100, as with the
    // 2000 of the Tree of Knowledge. Other resources are passed as plain amounts.
    GalleryStock stockResource( const int type, const uint32_t count )
    {
        return [type, count]( Maps::Tiles & tile ) { tile.QuantitySetResource( type, count ); };
    }

    // Both content bytes 0. QuantityReset would also take a pick-up object off its tile.
    void galleryClearContents( Maps::Tiles & tile )
    {
        tile.QuantitySetResource( 0, 0 );
    }

    GalleryStock stockArtifact( const int artifact )
    {
        return [artifact]( Maps::Tiles & tile ) {
            // Clearing comes first, since after the artifact setter it would wipe the artifact
            // again. It also removes an amount left by loading, which matters for a wagon that
            // could otherwise hold resources. With Artifact::UNKNOWN the result is a site that has
            // nothing to find.
            galleryClearContents( tile );
            tile.QuantitySetArtifact( Artifact( artifact ) );
        };
    }

    // An artifact lying on the map under a condition; ext names the second resource of conditions 2 and 3.
    GalleryStock stockCondition( const uint8_t variant, const int artifact, const uint8_t ext = 0 )
    {
        return [variant, artifact, ext]( Maps::Tiles & tile ) {
            galleryClearContents( tile );
            tile.QuantitySetArtifact( Artifact( artifact ) );
            // The variant is the number of the condition, from 0 for an artifact lying free to 7
            // for one guarded by a Genie in the table. It is set after the clearing and the
            // artifact, so neither can undo it.
            tile.QuantitySetVariant( variant );
            tile.QuantitySetExt( ext );
        };
    }

    // For sites whose outcome is a numbered case. The Daemon Caves run through 0 to 4, and only
    // number 3 names an artifact as well. The others keep the default Artifact::UNKNOWN, so no
    // artifact is left over from loading.
    GalleryStock stockVariant( const uint8_t variant, const int artifact = Artifact::UNKNOWN )
    {
        return [variant, artifact]( Maps::Tiles & tile ) {
            galleryClearContents( tile );
            tile.QuantitySetArtifact( Artifact( artifact ) );
            tile.QuantitySetVariant( variant );
        };
    }

    GalleryStock stockSpell( const int id )
    {
        return [id]( Maps::Tiles & tile ) { tile.QuantitySetSpell( id ); };
    }

    // The owner of a captured object and the guard troop it left there. The owner comes
    // first: a change of owner sends the guards home.
    GalleryStock stockCaptured( const int color, const int monster, const uint32_t count )
    {
        return [color, monster, count]( Maps::Tiles & tile ) {
            // With Color::NONE the owner isn't touched at all, which leaves the object as the load
            // made it. The guarded Ore Mine uses this for 8 Orcs that belong to nobody, while the
            // Crystal Mine is first given to Red and then gets its 5 Goblins.
            if ( color != Color::NONE ) {
                tile.QuantitySetColor( color );
            }
            // The guards are not kept in the tile's content bytes but in the world's list of
            // captured objects, which is looked up by the tile's index.
            world.GetCapturedObject( tile.GetIndex() ).GetTroop().Set( Monster( monster ), count );
        };
    }

    // For barriers and the tent this number is a barrier colour and not a kingdom. The tent and
    // the barriers before and after it share number 2, and the barrier that the tent should not
    // open has number 1.
    GalleryStock stockColour( const int color )
    {
        return [color]( Maps::Tiles & tile ) { tile.QuantitySetColor( color ); };
    }

    // The order of this table decides the layout, the uids and the capture slots, so inserting a
    // land entry moves every land site behind it. Look sites up by name and don't write their
    // tiles down. Flotsam uses the resource setter only to fill two raw bytes: 5 and 2 mean 5 wood
    // and 200 gold, not two units of some resource type 5.
    std::vector<GalleryEntry> galleryEntries()
    {
        return {
            // Creatures and heroes.
            { "Monster that joins for free", MP2::OBJ_MONSTER, false, galleryMonsterTileset, galleryMonsterSprite( Monster::PEASANT ),
              stockWanderers( 12, Maps::Tiles::JOIN_CONDITION_FREE ) },
            { "Monster that scatters", MP2::OBJ_MONSTER, false, galleryMonsterTileset, galleryMonsterSprite( Monster::GOBLIN ),
              stockWanderers( 4, Maps::Tiles::JOIN_CONDITION_MONEY ) },
            { "Monster that fights", MP2::OBJ_MONSTER, false, galleryMonsterTileset, galleryMonsterSprite( Monster::WOLF ),
              stockWanderers( 6, Maps::Tiles::JOIN_CONDITION_SKIP ) },
            { "Genie Lamp", MP2::OBJ_GENIE_LAMP, false, galleryLandTileset, 0, stockCreatures( 2 ) },
            { "Desert Tent", MP2::OBJ_DESERT_TENT, false, galleryLandTileset, 0, stockCreatures( 3 ) },
            { "Archer's House", MP2::OBJ_ARCHERS_HOUSE, false, galleryLandTileset, 0, stockCreatures( 4 ) },
            { "Goblin Hut", MP2::OBJ_GOBLIN_HUT, false, galleryLandTileset, 0, stockCreatures( 5 ) },
            { "Dwarf Cottage", MP2::OBJ_DWARF_COTTAGE, false, galleryLandTileset, 0, stockCreatures( 0 ) },
            { "Peasant Hut", MP2::OBJ_PEASANT_HUT, false, galleryLandTileset, 0, stockCreatures( 9 ) },
            { "Watch Tower", MP2::OBJ_WATCH_TOWER, false, galleryLandTileset, 0, stockCreatures( 3 ) },
            { "Tree House", MP2::OBJ_TREE_HOUSE, false, galleryLandTileset, 0, stockCreatures( 3 ) },
            { "Thatched Hut", MP2::OBJ_THATCHED_HUT, false, galleryLandTileset, 0, stockCreatures( 7 ) },
            { "Halfling Hole", MP2::OBJ_HALFLING_HOLE, false, galleryLandTileset, 0, stockCreatures( 6 ) },
            { "Excavation", MP2::OBJ_EXCAVATION, false, galleryLandTileset, 0, stockCreatures( 5 ) },
            { "Cave", MP2::OBJ_CAVE, false, galleryLandTileset, 0, stockCreatures( 2 ) },
            { "Wagon Camp", MP2::OBJ_WAGON_CAMP, false, galleryLandTileset, 0, stockCreatures( 4 ) },
            { "Tree City", MP2::OBJ_TREE_CITY, false, galleryLandTileset, 0, stockCreatures( 6 ) },
            { "Ruins", MP2::OBJ_RUINS, false, galleryLandTileset, 0, stockCreatures( 0 ) },
            { "Barrow Mounds", MP2::OBJ_BARROW_MOUNDS, false, galleryLandTileset, 0, stockCreatures( 3 ) },
            { "Fire Summoning Altar", MP2::OBJ_FIRE_SUMMONING_ALTAR, false, galleryLandTileset, 0, stockCreatures( 2 ) },
            { "Air Summoning Altar", MP2::OBJ_AIR_SUMMONING_ALTAR, false, galleryLandTileset, 0, stockCreatures( 2 ) },
            { "Earth Summoning Altar", MP2::OBJ_EARTH_SUMMONING_ALTAR, false, galleryLandTileset, 0, stockCreatures( 2 ) },
            { "Water Summoning Altar", MP2::OBJ_WATER_SUMMONING_ALTAR, false, galleryLandTileset, 0, stockCreatures( 0 ) },
            { "Dragon City", MP2::OBJ_DRAGON_CITY, false, galleryLandTileset, 0, stockCreatures( 1 ) },
            { "City of the Dead conquered and empty", MP2::OBJ_CITY_OF_THE_DEAD, false, galleryLandTileset, 0,
              []( Maps::Tiles & tile ) {
                  // No creatures are left and Blue is the owner, which together make the city one
                  // that was already conquered and has nobody to hire.
                  tile.MonsterSetCount( 0 );
                  tile.QuantitySetColor( Color::BLUE );
              } },
            { "Troll Bridge", MP2::OBJ_TROLL_BRIDGE, false, galleryLandTileset, 0, stockCreatures( 3 ) },
            { "Jail", MP2::OBJ_JAIL, false, galleryLandTileset, 0, {} },
            { "Hill Fort", MP2::OBJ_HILL_FORT, false, galleryLandTileset, 0, {} },
            { "Freeman's Foundry", MP2::OBJ_FREEMANS_FOUNDRY, false, galleryLandTileset, 0, {} },
            { "Stables", MP2::OBJ_STABLES, false, galleryLandTileset, 0, {} },

            // Information and passage.
            { "Sign", MP2::OBJ_SIGN, false, galleryLandTileset, 0, {} },
            { "Observation Tower", MP2::OBJ_OBSERVATION_TOWER, false, galleryLandTileset, 0, {} },
            { "First Obelisk", MP2::OBJ_OBELISK, false, galleryLandTileset, 0, {} },
            { "Second Obelisk", MP2::OBJ_OBELISK, false, galleryLandTileset, 0, {} },
            { "Oracle", MP2::OBJ_ORACLE, false, galleryLandTileset, 0, {} },
            { "Hut of the Magi", MP2::OBJ_HUT_OF_THE_MAGI, false, galleryLandTileset, 0, {} },
            { "First Eye of the Magi", MP2::OBJ_EYE_OF_THE_MAGI, false, galleryLandTileset, 0, {} },
            { "Second Eye of the Magi", MP2::OBJ_EYE_OF_THE_MAGI, false, galleryLandTileset, 0, {} },
            { "Barrier before its tent", MP2::OBJ_BARRIER, false, galleryBarrierTileset, 66, stockColour( 2 ) },
            { "Traveller's Tent", MP2::OBJ_TRAVELLERS_TENT, false, galleryBarrierTileset, 114, stockColour( 2 ) },
            { "Barrier after its tent", MP2::OBJ_BARRIER, false, galleryBarrierTileset, 66, stockColour( 2 ) },
            { "Barrier of another colour", MP2::OBJ_BARRIER, false, galleryBarrierTileset, 60, stockColour( 1 ) },
            { "Alchemist's Tower", MP2::OBJ_ALCHEMISTS_TOWER, false, galleryLandTileset, 0, {} },
            { "Trading Post", MP2::OBJ_TRADING_POST, false, galleryLandTileset, 0, {} },

            // Capturable objects.
            { "Alchemist Lab", MP2::OBJ_ALCHEMIST_LAB, false, galleryLandTileset, 0, {} },
            { "Lighthouse", MP2::OBJ_LIGHTHOUSE, false, galleryLandTileset, 0, {} },
            { "Gold Mine", MP2::OBJ_MINES, false, galleryLandTileset, 4, {} },
            { "Ore Mine guarded", MP2::OBJ_MINES, false, galleryLandTileset, 0, stockCaptured( Color::NONE, Monster::ORC, 8 ) },
            { "Crystal Mine of Red", MP2::OBJ_MINES, false, galleryLandTileset, 2, stockCaptured( Color::RED, Monster::GOBLIN, 5 ) },
            { "Sawmill", MP2::OBJ_SAWMILL, false, galleryLandTileset, 0, {} },
            { "Abandoned Mine", MP2::OBJ_ABANDONED_MINE, false, galleryLandTileset, 0,
              []( Maps::Tiles & tile ) {
                  tile.QuantitySetResource( Resource::GOLD, 1000 );
                  // The Ghosts are put in directly and not through stockCaptured, because this
                  // entry has to set its 1000 gold on the tile as well. The mine stays without a
                  // change of owner.
                  world.GetCapturedObject( tile.GetIndex() ).GetTroop().Set( Monster( Monster::GHOST ), 12 );
              } },

            // Treasures and pickups.
            { "Treasure Chest with 1500 gold", MP2::OBJ_TREASURE_CHEST, false, galleryResourceTileset, 19,
              stockGoldAndArtifact( 1500, Artifact::UNKNOWN ) },
            { "Treasure Chest with an artifact", MP2::OBJ_TREASURE_CHEST, false, galleryResourceTileset, 19,
              stockGoldAndArtifact( 0, Artifact::MEDAL_OF_VALOR ) },
            { "Campfire", MP2::OBJ_CAMPFIRE, false, galleryLandTileset, 0, stockResource( Resource::ORE, 5 ) },
            { "Resource", MP2::OBJ_RESOURCE, false, galleryResourceTileset, 1, stockResource( Resource::WOOD, 7 ) },
            { "Skeleton with an artifact", MP2::OBJ_SKELETON, false, galleryLandTileset, 0, stockArtifact( Artifact::MEDAL_OF_COURAGE ) },
            { "Skeleton searched before", MP2::OBJ_SKELETON, false, galleryLandTileset, 0, stockArtifact( Artifact::UNKNOWN ) },
            { "Wagon with an artifact", MP2::OBJ_WAGON, false, galleryLandTileset, 0, stockArtifact( Artifact::MEDAL_OF_HONOR ) },
            { "Wagon with resources", MP2::OBJ_WAGON, false, galleryLandTileset, 0, stockResource( Resource::SULFUR, 3 ) },
            { "Artifact lying free", MP2::OBJ_ARTIFACT, false, galleryArtifactTileset, galleryArtifactSprite( Artifact::GOLDEN_GOOSE ),
              stockCondition( 0, Artifact::GOLDEN_GOOSE ) },
            { "Artifact sold for gold", MP2::OBJ_ARTIFACT, false, galleryArtifactTileset,
              galleryArtifactSprite( Artifact::MEDAL_OF_DISTINCTION ), stockCondition( 1, Artifact::MEDAL_OF_DISTINCTION ) },
            { "Artifact sold for gold and gems", MP2::OBJ_ARTIFACT, false, galleryArtifactTileset,
              galleryArtifactSprite( Artifact::ARCANE_NECKLACE_OF_MAGIC ),
              stockCondition( 2, Artifact::ARCANE_NECKLACE_OF_MAGIC,
                              static_cast<uint8_t>( Resource::getIconIcnIndex( Resource::GEMS ) + 1 ) ) },
            { "Artifact for a leader", MP2::OBJ_ARTIFACT, false, galleryArtifactTileset,
              galleryArtifactSprite( Artifact::CASTERS_BRACELET_OF_MAGIC ), stockCondition( 4, Artifact::CASTERS_BRACELET_OF_MAGIC ) },
            { "Artifact for the wise", MP2::OBJ_ARTIFACT, false, galleryArtifactTileset,
              galleryArtifactSprite( Artifact::MAGES_RING_OF_POWER ), stockCondition( 5, Artifact::MAGES_RING_OF_POWER ) },
            { "Artifact guarded by Rogues", MP2::OBJ_ARTIFACT, false, galleryArtifactTileset,
              galleryArtifactSprite( Artifact::THUNDER_MACE_OF_DOMINION ), stockCondition( 6, Artifact::THUNDER_MACE_OF_DOMINION ) },
            { "Artifact guarded by a Genie", MP2::OBJ_ARTIFACT, false, galleryArtifactTileset,
              galleryArtifactSprite( Artifact::ARMORED_GAUNTLETS_OF_PROTECTION ),
              stockCondition( 7, Artifact::ARMORED_GAUNTLETS_OF_PROTECTION ) },
            { "Water Wheel", MP2::OBJ_WATER_WHEEL, false, galleryLandTileset, 0, stockResource( Resource::GOLD, 1000 ) },
            { "Windmill", MP2::OBJ_WINDMILL, false, galleryLandTileset, 0, stockResource( Resource::CRYSTAL, 2 ) },
            { "Lean-To", MP2::OBJ_LEAN_TO, false, galleryLandTileset, 0, stockResource( Resource::MERCURY, 3 ) },
            { "Magic Garden", MP2::OBJ_MAGIC_GARDEN, false, galleryLandTileset, 0, stockResource( Resource::GEMS, 5 ) },

            // Bonus objects.
            { "Oasis", MP2::OBJ_OASIS, false, galleryLandTileset, 0, {} },
            { "Temple", MP2::OBJ_TEMPLE, false, galleryLandTileset, 0, {} },
            { "Watering Hole", MP2::OBJ_WATERING_HOLE, false, galleryLandTileset, 0, {} },
            { "Faerie Ring", MP2::OBJ_FAERIE_RING, false, galleryLandTileset, 0, {} },
            { "Fountain", MP2::OBJ_FOUNTAIN, false, galleryLandTileset, 0, {} },
            { "Idol", MP2::OBJ_IDOL, false, galleryLandTileset, 0, {} },
            { "Gazebo", MP2::OBJ_GAZEBO, false, galleryLandTileset, 0, {} },
            { "Fort", MP2::OBJ_FORT, false, galleryLandTileset, 0, {} },
            { "Standing Stones", MP2::OBJ_STANDING_STONES, false, galleryLandTileset, 0, {} },
            { "Witch Doctor's Hut", MP2::OBJ_WITCH_DOCTORS_HUT, false, galleryLandTileset, 0, {} },
            { "Mercenary Camp", MP2::OBJ_MERCENARY_CAMP, false, galleryLandTileset, 0, {} },
            { "Shrine of the First Circle", MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE, false, galleryLandTileset, 0, stockSpell( Spell::BLESS ) },
            { "Shrine of the Second Circle", MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE, false, galleryLandTileset, 0,
              stockSpell( Spell::STEELSKIN ) },
            { "Shrine of the Third Circle", MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE, false, galleryLandTileset, 0,
              stockSpell( Spell::FIREBALL ) },
            { "Witch's Hut", MP2::OBJ_WITCHS_HUT, false, galleryLandTileset, 0,
              []( Maps::Tiles & tile ) { tile.QuantitySetSkill( Skill::Secondary::ARCHERY ); } },
            { "Tree of Knowledge", MP2::OBJ_TREE_OF_KNOWLEDGE, false, galleryLandTileset, 0, stockResource( Resource::GOLD, 2000 ) },
            { "Magic Well", MP2::OBJ_MAGIC_WELL, false, galleryLandTileset, 0, {} },
            { "Artesian Spring", MP2::OBJ_ARTESIAN_SPRING, false, galleryLandTileset, 0, {} },
            { "Xanadu", MP2::OBJ_XANADU, false, galleryLandTileset, 0, {} },
            { "Arena", MP2::OBJ_ARENA, false, galleryLandTileset, 0, {} },

            // Guarded sites, events and the sphinx.
            { "Graveyard", MP2::OBJ_GRAVEYARD, false, galleryLandTileset, 0, stockGoldAndArtifact( 1000, Artifact::MEDAL_OF_VALOR ) },
            { "Pyramid", MP2::OBJ_PYRAMID, false, galleryLandTileset, 0, stockSpell( Spell::ARMAGEDDON ) },
            { "Daemon Cave empty", MP2::OBJ_DAEMON_CAVE, false, galleryLandTileset, 0, stockVariant( 0 ) },
            { "Daemon Cave of experience", MP2::OBJ_DAEMON_CAVE, false, galleryLandTileset, 0, stockVariant( 1 ) },
            { "Daemon Cave of gold", MP2::OBJ_DAEMON_CAVE, false, galleryLandTileset, 0, stockVariant( 2 ) },
            { "Daemon Cave of an artifact", MP2::OBJ_DAEMON_CAVE, false, galleryLandTileset, 0,
              stockVariant( 3, Artifact::DEFENDER_HELM_OF_PROTECTION ) },
            { "Daemon Cave of a ransom", MP2::OBJ_DAEMON_CAVE, false, galleryLandTileset, 0, stockVariant( 4 ) },
            { "Event for one visit", MP2::OBJ_EVENT, false, galleryLandTileset, 0, {} },
            { "Event for two colours", MP2::OBJ_EVENT, false, galleryLandTileset, 0, {} },
            { "Sphinx", MP2::OBJ_SPHINX, false, galleryLandTileset, 0, {} },

            // At sea.
            { "Sea Chest with gold", MP2::OBJ_SEA_CHEST, true, galleryResourceTileset, 19,
              stockGoldAndArtifact( 1000, Artifact::UNKNOWN ) },
            { "Sea Chest with gold and an artifact", MP2::OBJ_SEA_CHEST, true, galleryResourceTileset, 19,
              stockGoldAndArtifact( 1000, Artifact::STEALTH_SHIELD_OF_PROTECTION ) },
            { "Flotsam", MP2::OBJ_FLOTSAM, true, galleryWaterTileset, 3,
              // The first byte is the wood, the second the gold in hundreds.
              []( Maps::Tiles & tile ) { tile.QuantitySetResource( 5, 2 ); } },
            { "Shipwreck Survivor", MP2::OBJ_SHIPWRECK_SURVIVOR, true, galleryWaterTileset, 5,
              stockArtifact( Artifact::BALLISTA_OF_QUICKNESS ) },
            { "Bottle", MP2::OBJ_BOTTLE, true, galleryWaterTileset, 6, {} },
            { "Derelict Ship", MP2::OBJ_DERELICT_SHIP, true, galleryWaterTileset, 4, stockGoldAndArtifact( 5000, Artifact::UNKNOWN ) },
            { "Shipwreck", MP2::OBJ_SHIPWRECK, true, galleryWaterTileset, 1, stockVariant( 2 ) },
            { "Buoy", MP2::OBJ_BUOY, true, galleryWaterTileset, 7, {} },
            { "Mermaid", MP2::OBJ_MERMAID, true, galleryWaterTileset, 8, {} },
            { "Sirens", MP2::OBJ_SIRENS, true, galleryWaterTileset, 9, {} },
            { "Magellan's Maps", MP2::OBJ_MAGELLANS_MAPS, true, galleryWaterTileset, 10, {} },
        };
    }

    // Joins a table entry to the tile it was given, so that building, placing and stocking can't
    // disagree on where an entry stands. Callers outside get only the site half.
    struct PlacedEntry
    {
        GalleryEntry entry;
        kit::GallerySite site;
    };

    // Walks the table once and gives each entry the next free place in its own area. The land grid
    // fills row by row: land entry number 23, counted from 0, lands at x = 1 + 3 x 11 = 34 and y =
    // 1 + 3 x 1 = 4, and number 24 starts the next row at x = 1, y = 7.
    std::vector<PlacedEntry> placeGalleryEntries()
    {
        std::vector<PlacedEntry> placed;
        int32_t land = 0;
        int32_t sea = 0;
        for ( GalleryEntry & entry : galleryEntries() ) {
            int32_t x = 0;
            int32_t y = 0;
            int32_t approach = 0;
            if ( entry.sea ) {
                x = 1 + 3 * sea;
                y = kit::galleryFirstSeaRow;
                // A sea site is approached from the tile above it, in the row just before the ones
                // that mp2GalleryMap turns to water. Land sites are approached from the tile on
                // their right, which the spacing of three keeps free of other sites.
                approach = kit::galleryIndex( x, y - 1 );
                ++sea;
            }
            else {
                x = 1 + 3 * ( land % galleryColumns );
                y = 1 + 3 * ( land / galleryColumns );
                approach = kit::galleryIndex( x + 1, y );
                ++land;
            }
            // The counters have already moved on, so they hold the number of places used, this
            // entry included. Exactly 12 sea sites and 120 land sites still fit, and one more of
            // either kind throws. The sea row has a single place left.
            if ( sea > galleryColumns || land > galleryColumns * galleryLandRows ) {
                throw std::logic_error( "the gallery holds more sites than its map" );
            }
            // The site copies the name and the object out of the entry, so it has to be made
            // before the entry is moved away in the next statement.
            kit::GallerySite site{ entry.name, entry.object, kit::galleryIndex( x, y ), approach };
            placed.push_back( { std::move( entry ), std::move( site ) } );
        }
        return placed;
    }

    // The list is built on the first call and then kept for the rest of the run, so references to
    // its elements stay valid. If the layout throws, nothing is kept and the next call tries
    // again.
    const std::vector<PlacedEntry> & placedGallery()
    {
        static const std::vector<PlacedEntry> placed = placeGalleryEntries();
        return placed;
    }

    // Both writeGalleryEntry and mp2PlaceGallerySite ask this, one to write a capture entry and
    // the other to see whether there is room for it. An object added here also needs its own
    // branch in the type choice of writeGalleryEntry, where whatever is not matched becomes a
    // Dragon City.
    bool needsCaptureEntry( const MP2::MapObjectType object )
    {
        switch ( object ) {
            case MP2::OBJ_MINES:
            case MP2::OBJ_SAWMILL:
            case MP2::OBJ_ALCHEMIST_LAB:
            case MP2::OBJ_LIGHTHOUSE:
            case MP2::OBJ_ABANDONED_MINE:
            case MP2::OBJ_DRAGON_CITY:
                return true;
            default:
                return false;
        }
    }

    // The entry's object, sprite and uid on the tile, with the record or capture entry the
    // object needs; `capture` is the next free capture entry.
    void writeGalleryEntry( kit::Mp2Map & map, const GalleryEntry & entry, const std::string & name, const int32_t index,
                            const uint32_t uid, size_t & capture )
    {
        // The tile comes from the index passed in and not from the entry's place in the gallery,
        // which lets mp2PlaceGallerySite put the same entry on any map.
        MP2::mp2tile_t & tile = map.tile( index );
        tile.objectType = entry.object;
        tile.level1Tileset = entry.tileset;
        tile.level1Index = entry.sprite;
        tile.level1Uid = uid;

        switch ( entry.object ) {
            case MP2::OBJ_JAIL: {
                kit::Mp2HeroRecord prisoner;
                // A Barbarian waits in the jail.
                prisoner.patrolRadius = 2;
                map.tieRecord( index, MP2::OBJ_JAIL, kit::mp2HeroRecord( prisoner ) );
                break;
            }
            case MP2::OBJ_SIGN:
                map.tieRecord( index, MP2::OBJ_SIGN, kit::mapSignRecord( kit::gallerySignText ) );
                break;
            case MP2::OBJ_BOTTLE:
                map.tieRecord( index, MP2::OBJ_BOTTLE, kit::mapSignRecord( kit::galleryBottleText ) );
                break;
            case MP2::OBJ_SPHINX:
                map.tieRecord( index, MP2::OBJ_SPHINX,
                               kit::mapSphinxRecord( { 0, 0, 0, 0, 0, 3, 500 }, Artifact::WITCHS_BROACH_OF_MAGIC, 1,
                                                     { kit::galleryRiddleAnswer, "", "", "", "", "", "", "" }, kit::galleryRiddle ) );
                break;
            case MP2::OBJ_EVENT:
                // Both events have the same object code, so only the name can tell them apart. If
                // this entry is renamed in the table without changing the text here, it silently
                // gets the woodcutters' record.
                if ( name == "Event for one visit" ) {
                    map.tieRecord( index, MP2::OBJ_EVENT,
                                   kit::mapEventRecord( { 0, 0, 0, 0, 0, 0, 300 }, Artifact::MEDAL_OF_HONOR, false, true,
                                                        { 1, 0, 1, 0, 0, 0 }, "A purse and a medal lie in the grass." ) );
                }
                else {
                    map.tieRecord( index, MP2::OBJ_EVENT,
                                   kit::mapEventRecord( { 2, 0, 0, 0, 0, 0, 0 }, Artifact::UNKNOWN, false, false, { 1, 0, 1, 0, 0, 0 },
                                                        "Woodcutters leave you some logs." ) );
                }
                break;
            default:
                break;
        }

        if ( needsCaptureEntry( entry.object ) ) {
            const uint8_t type = entry.object == MP2::OBJ_MINES            ? static_cast<uint8_t>( captureMine + entry.sprite )
                                 : entry.object == MP2::OBJ_SAWMILL        ? captureSawmill
                                 : entry.object == MP2::OBJ_ALCHEMIST_LAB  ? captureAlchemistLab
                                 : entry.object == MP2::OBJ_LIGHTHOUSE     ? captureLighthouse
                                 : entry.object == MP2::OBJ_ABANDONED_MINE ? captureAbandonedMine
                                                                           : captureDragonCity;
            // The slot is used first and the caller's counter then moves on, so the next object
            // takes the next entry. The index is split into column and row by the side of the
            // target map: on a map of side 36, index 391 gives x = 31 and y = 10.
            map.capture( capture++, static_cast<uint8_t>( index % map.side ), static_cast<uint8_t>( index / map.side ), type );
        }
    }
} // namespace

// Copies the sites out of the placed list once, in table order, so callers see names and tiles
// without the stocking functions. The returned list lives as long as the program.
const std::vector<kit::GallerySite> & kit::gallerySites()
{
    static const std::vector<GallerySite> sites = [] {
        std::vector<GallerySite> result;
        for ( const PlacedEntry & placed : placedGallery() ) {
            result.push_back( placed.site );
        }
        return result;
    }();
    return sites;
}

// Compares whole names, one site after the other. An unknown name throws, so a misspelt one stops
// the run at once. The reference points into the static list and can be kept.
const kit::GallerySite & kit::gallerySite( const std::string & name )
{
    for ( const GallerySite & site : gallerySites() ) {
        if ( site.name == name ) {
            return site;
        }
    }
    throw std::out_of_range( "no gallery site " + name );
}

// Writes the kingdoms, the water, the visiting hero and then every gallery entry into a new map.
// Nothing here touches the world, so the contents set by the stock functions are still to come
// after loading.
kit::Mp2Map kit::mp2GalleryMap()
{
    Mp2Map map( gallerySide );
    // Blue is bit 0x01 and Red is bit 0x04, which match places 0 and 2 of the races below. Keep
    // the two in step when a kingdom is added.
    map.header.setColors( 0x01 | 0x04, 0x01, 0x04 );
    // Blue Wizard, Red Warlock.
    map.header.races = { 4, 0, 3, 0, 0, 0 };
    map.header.name = galleryMapTitle;
    map.header.description = "One of everything a hero may visit.";
    for ( int32_t y = galleryFirstSeaRow; y < gallerySide; ++y ) {
        for ( int32_t x = 0; x < gallerySide; ++x ) {
            map.tile( x, y ).groundSprite = groundWater;
        }
    }

    // The visitor: a Blue Wizard (sprite 0 x 7 + 4) with Cavalry and Ogres, which the stables
    // and the hill fort upgrade (the foundry finds nothing to do), free army slots for the
    // first creatures that join, and the Leadership a skill-bound artifact asks for.
    Mp2HeroRecord visitor;
    visitor.customArmy = 1;
    // Army slots hold sprite numbers, one less than the monster id, and 255 marks a free slot. The
    // counts below go by the same positions, so the 10 belongs to the Cavalry and the 8 to the
    // Ogres.
    visitor.monsters = { galleryMonsterSprite( Monster::CAVALRY ), galleryMonsterSprite( Monster::OGRE ), 255, 255, 255 };
    visitor.counts = { 10, 8, 0, 0, 0 };
    visitor.experience = 1000;
    visitor.customSkills = 1;
    // Skills are stored one lower than their id, as monsters are, with 255 for an empty place. The
    // levels below match by position, which gives Wisdom and Leadership level 1 each.
    visitor.skills = { static_cast<uint8_t>( Skill::Secondary::WISDOM - 1 ),
                       static_cast<uint8_t>( Skill::Secondary::LEADERSHIP - 1 ),
                       255,
                       255,
                       255,
                       255,
                       255,
                       255 };
    visitor.skillLevels = { 1, 1, 0, 0, 0, 0, 0, 0 };
    visitor.customName = 1;
    visitor.name = "Visitor";
    map.tieRecord( galleryHeroIndex, MP2::OBJ_HEROES, mp2HeroRecord( visitor ), 4 );

    uint32_t uid = 0;
    size_t capture = 0;
    for ( const PlacedEntry & placed : placedGallery() ) {
        // The uid is raised before use, so the first entry gets 1 and no entry gets 0. The capture
        // counter starts at 0 and moves only for objects that need it: the Dragon City takes slot
        // 0 because it comes first in the table, then the Alchemist Lab takes slot 1.
        writeGalleryEntry( map, placed.entry, placed.site.name, placed.site.index, ++uid, capture );
    }
    // Keeps the map's own counter above every uid handed out here. With 111 entries the last uid
    // is 111 and the counter becomes 121.
    map.uniq = uid + 10;
    return map;
}

// Dividing the index by the side gives the row. The test holds only for a site's place in the
// gallery map, not for a copy that mp2PlaceGallerySite put on a map of another size.
bool kit::gallerySiteAtSea( const GallerySite & site )
{
    return site.index / gallerySide >= galleryFirstSeaRow;
}

// Writes a copy of the named entry at any tile of any map. Only the name of the given site is used
// to find the entry, and its own index is ignored. The caller keeps captureSlot from call to call,
// and it moves on only when the object took a capture entry.
bool kit::mp2PlaceGallerySite( Mp2Map & map, const GallerySite & site, const int32_t index, const uint32_t uid, size_t & captureSlot )
{
    for ( const PlacedEntry & placed : placedGallery() ) {
        if ( placed.site.name != site.name ) {
            continue;
        }
        // The room is checked before anything is written, so a refused site leaves the map and the
        // counter as they were. Objects that need no capture entry can still be placed when the
        // list is full.
        if ( needsCaptureEntry( placed.entry.object ) && captureSlot >= map.captures.size() ) {
            return false;
        }
        writeGalleryEntry( map, placed.entry, placed.site.name, index, uid, captureSlot );
        return true;
    }
    throw std::out_of_range( "no gallery site " + site.name );
}

// Needs a world loaded from mp2GalleryMap, because it addresses the tiles by their gallery index.
// Copies placed on other maps are not reached from here.
void kit::stockGallery()
{
    for ( const PlacedEntry & placed : placedGallery() ) {
        // Many entries have no stock function, and calling an empty std::function would throw
        // std::bad_function_call.
        if ( placed.entry.stock ) {
            placed.entry.stock( world.GetTiles( placed.site.index ) );
        }
    }
}
