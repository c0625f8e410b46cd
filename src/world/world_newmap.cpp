/*
 * Turns a map the loader has just read into the starting state of a game. The loader calls
 * ProcessNewMap last, when tiles, towns, heroes and the map size are in place. Each tile first
 * gets its object type corrected and its contents settled, then kingdoms receive their heroes and
 * towns, and the hero-based win and loss conditions are tied to hero ids. After that the ultimate
 * artifact gets its tile, and the closing rumours are built from that artifact and place, so they
 * must come after it. The helpers above ProcessNewMap each serve one of these steps.
 */
#include "world.h"

#include <string>
#include <vector>

#include "artifact.h"
#include "campaign_savedata.h"
#include "color.h"
#include "icn.h"
#include "logging.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "players.h"
#include "rand.h"
#include "settings.h"
#include "tools.h"
#include "translations.h"

namespace {
    // What a new map's objects start with: random objects become real ones, dwellings
    // get their first population, piles and chests their contents.
    void settleNewMapObject( Maps::Tiles & tile )
    {
        switch ( tile.GetObject( true ) ) {
            case MP2::OBJ_BARROW_MOUNDS:
            case MP2::OBJ_FIRE_SUMMONING_ALTAR:
            case MP2::OBJ_AIR_SUMMONING_ALTAR:
            case MP2::OBJ_EARTH_SUMMONING_ALTAR:
            case MP2::OBJ_WATER_SUMMONING_ALTAR:
                // Whatever the map file left in their bytes is no population.
                tile.QuantityReset();
                tile.QuantityUpdate( true );
                break;

            case MP2::OBJ_HEROES: {
                // The map shows a hero as a small sprite of its own; the hero draws itself.
                if ( MP2::GetICNObject( tile.GetObjectTileset() ) == ICN::MINIHERO ) {
                    // readHeroRecord takes the hero's colour and race from this sprite, so it may
                    // go only now that the object records have been read.
                    tile.Remove( tile.GetObjectUID() );
                }
                // The hero is looked up by position, so it must already have been loaded onto this
                // tile. A tile whose hero record was dropped can have no hero to find.
                tile.SetHeroes( world.GetHeroes( Maps::GetPoint( tile.GetIndex() ) ) );
                break;
            }

            case MP2::OBJ_SEA_CHEST:
            case MP2::OBJ_ALCHEMIST_LAB:
            case MP2::OBJ_SKELETON:
            case MP2::OBJ_DAEMON_CAVE:
            case MP2::OBJ_TREASURE_CHEST:
            case MP2::OBJ_CAMPFIRE:
            case MP2::OBJ_FOUNTAIN:
            case MP2::OBJ_GENIE_LAMP:
            case MP2::OBJ_GRAVEYARD:
            case MP2::OBJ_ARCHERS_HOUSE:
            case MP2::OBJ_GOBLIN_HUT:
            case MP2::OBJ_DWARF_COTTAGE:
            case MP2::OBJ_PEASANT_HUT:
            case MP2::OBJ_EVENT:
            case MP2::OBJ_DRAGON_CITY:
            case MP2::OBJ_WATER_WHEEL:
            case MP2::OBJ_MINES:
            case MP2::OBJ_MONSTER:
            case MP2::OBJ_RESOURCE:
            case MP2::OBJ_SAWMILL:
            case MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE:
            case MP2::OBJ_SHIPWRECK:
            case MP2::OBJ_DESERT_TENT:
            case MP2::OBJ_STONE_LITHS:
            case MP2::OBJ_WAGON_CAMP:
            case MP2::OBJ_WINDMILL:
            case MP2::OBJ_ARTIFACT:
            case MP2::OBJ_BOAT:
            case MP2::OBJ_RANDOM_ARTIFACT:
            case MP2::OBJ_RANDOM_RESOURCE:
            case MP2::OBJ_RANDOM_MONSTER:
            case MP2::OBJ_RANDOM_MONSTER_WEAK:
            case MP2::OBJ_RANDOM_MONSTER_MEDIUM:
            case MP2::OBJ_RANDOM_MONSTER_STRONG:
            case MP2::OBJ_RANDOM_MONSTER_VERY_STRONG:
            case MP2::OBJ_WATCH_TOWER:
            case MP2::OBJ_TREE_HOUSE:
            case MP2::OBJ_TREE_CITY:
            case MP2::OBJ_RUINS:
            case MP2::OBJ_ABANDONED_MINE:
            case MP2::OBJ_THATCHED_HUT:
            case MP2::OBJ_TREE_OF_KNOWLEDGE:
            case MP2::OBJ_HALFLING_HOLE:
            case MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE:
            case MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE:
            case MP2::OBJ_PYRAMID:
            case MP2::OBJ_CITY_OF_THE_DEAD:
            case MP2::OBJ_EXCAVATION:
            case MP2::OBJ_WAGON:
            case MP2::OBJ_TROLL_BRIDGE:
            case MP2::OBJ_WITCHS_HUT:
            case MP2::OBJ_CAVE:
            case MP2::OBJ_LEAN_TO:
            case MP2::OBJ_FLOTSAM:
            case MP2::OBJ_DERELICT_SHIP:
            case MP2::OBJ_SHIPWRECK_SURVIVOR:
            case MP2::OBJ_MAGIC_GARDEN:
            case MP2::OBJ_RANDOM_ARTIFACT_TREASURE:
            case MP2::OBJ_RANDOM_ARTIFACT_MINOR:
            case MP2::OBJ_RANDOM_ARTIFACT_MAJOR:
            case MP2::OBJ_BARRIER:
            case MP2::OBJ_TRAVELLERS_TENT:
                // Unlike the altars and mounds above, these objects are not reset first: what the
                // map file stored in their quantity bytes is still there when the update runs.
                tile.QuantityUpdate( true );
                break;

            default:
                break;
        }
    }

    // The ultimate artifact of a campaign scenario is fixed by its victory condition.
    Artifact newMapUltimateArtifact()
    {
        // Only conditions 2 and 3 fix the artifact. Any other campaign condition leaves the switch
        // and gets the same random draw as a game outside a campaign.
        if ( Settings::Get().isCampaignGameType() ) {
            switch ( Campaign::getCurrentScenarioVictoryCondition() ) {
                case 2:
                    return Artifact( Artifact::ULTIMATE_CROWN );
                case 3:
                    return Artifact( Artifact::SPHERE_OF_NEGATION );
                default:
                    break;
            }
        }
        return Artifact( Artifact::Rand( Artifact::ART_ULTIMATE ) );
    }

    // The ninth of the map the point lies in, as the rumour names it. Thirds are taken
    // in whole tiles, rounded down.
    const char * mapRegionName( const norvane::Point & point, const int32_t width, const int32_t height )
    {
        static const char * const names[3][3] = { { "north-west", "north", "north-east" },
                                                  { "west", "center", "east" },
                                                  { "south-west", "south", "south-east" } };
        // On a map 36 wide the limits are 12 and 24: columns 0 to 11 are west, 12 to 23 the
        // middle, 24 to 35 east. Rows work the same way with 0 in the north, so point (30, 5)
        // gives column 2 and row 0, "north-east".
        const int column = point.x < width / 3 ? 0 : ( point.x < 2 * width / 3 ? 1 : 2 );
        const int row = point.y < height / 3 ? 0 : ( point.y < 2 * height / 3 ? 1 : 2 );
        return Translation::gettext( names[row][column] );
    }

    // The text is translated while it still holds its %{name} marker, and the name goes in
    // afterwards. Filled in first, the sentence would no longer match the text that translations
    // are looked up by.
    std::string withName( const char * text, const std::string & name )
    {
        std::string result( Translation::gettext( text ) );
        StringReplace( result, "%{name}", name );
        return result;
    }
} // namespace

// Meant to run once for each loaded map: the rumours are appended to whatever the list holds, so a
// second run would repeat them.
void World::ProcessNewMap()
{
    for ( Maps::Tiles & tile : _tiles ) {
        // The type is corrected first because the settling step chooses its case by it.
        Maps::Tiles::fixTileObjectType( tile );
        settleNewMapObject( tile );
    }

    _kingdoms.AddHeroes( _heroes );
    std::vector<Castle *> castles;
    for ( const std::unique_ptr<Castle> & castle : _castles ) {
        // These are borrowed pointers; _castles goes on owning the towns.
        castles.push_back( castle.get() );
    }
    _kingdoms.AddCastles( castles );

    const Settings & conf = Settings::Get();

    if ( conf.ConditionWins() & Maps::FileInfo::GAME_OVER_WINS_HERO ) {
        const Heroes * hero = GetHeroes( conf.WinsMapsPositionObject() );
        // With no hero at the stated position the condition names NO_HERO.
        _heroIdAsWinCondition = hero != nullptr ? hero->GetID() : NO_HERO;
    }

    if ( conf.ConditionLoss() & Maps::FileInfo::GAME_OVER_LOSS_HERO ) {
        // The position is matched against heroes as loaded, before anything below can move or
        // recruit one. If none stands there, the stored id keeps its earlier value.
        Heroes * hero = GetHeroes( conf.LossMapsPositionObject() );
        if ( hero != nullptr ) {
            _heroIdAsLossCondition = hero->GetID();
            // The player must keep this hero: never offered for hire, never dismissed.
            hero->SetModes( Heroes::MAP_CUSTOMISED | Heroes::NOT_DISMISSABLE );
        }
    }

    // The ultimate artifact: on the map's own spot when it has one, else anywhere at
    // least nine tiles from every edge that can hold it.
    norvane::Point ultimatePlace( 0, 0 );
    // Index 0 is a real tile, so -1 stands for "no place yet".
    int32_t ultimateIndex = -1;
    for ( Maps::Tiles & tile : _tiles ) {
        if ( tile.isObject( MP2::OBJ_RANDOM_ULTIMATE_ARTIFACT ) ) {
            tile.Remove( tile.GetObjectUID() );
            tile.setAsEmpty();
            ultimateIndex = tile.GetIndex();
            // The first marker in index order decides the place, and the random search below is
            // then skipped.
            break;
        }
    }
    if ( ultimateIndex < 0 ) {
        MapsIndexes goodTiles;
        for ( const Maps::Tiles & tile : _tiles ) {
            const norvane::Point point = Maps::GetPoint( tile.GetIndex() );
            // On a map 36 wide this allows x from 9 to 26, which leaves nine columns free on
            // either side. At most 18 x 18 = 324 tiles of such a map are candidates.
            if ( point.x > 8 && point.x < _width - 9 && point.y > 8 && point.y < _height - 9 && tile.GoodForUltimateArtifact() ) {
                goodTiles.push_back( tile.GetIndex() );
            }
        }
        if ( !goodTiles.empty() ) {
            // The upper bound is the last valid position. The check for an empty list must stay,
            // as size() - 1 would wrap to a huge number there.
            ultimateIndex = goodTiles[Rand::Get( 0, static_cast<uint32_t>( goodTiles.size() - 1 ) )];
        }
    }
    // When no tile qualified, no artifact is set here.
    if ( ultimateIndex >= 0 ) {
        ultimatePlace = Maps::GetPoint( ultimateIndex );
        _ultimateArtifact.Set( ultimateIndex, newMapUltimateArtifact() );
    }

    PostLoad( true );

    _kingdoms.ApplyPlayWithStartingHero();

    // Developer aid: the test hero joins the first human player beside its first town.
    if ( IS_DEBUG( DBG_DEVEL, 2 ) ) {
        const int humanColor = Color::GetFirst( Players::HumanColors() );
        Heroes * debugHero = GetHeroes( Heroes::DEBUG_HERO );
        if ( humanColor != 0 && debugHero != nullptr ) {
            const Kingdom & kingdom = GetKingdom( humanColor );
            // Calling front() on an empty list is undefined, so a kingdom without towns is caught
            // first.
            const Castle * town = kingdom.GetCastles().empty() ? nullptr : kingdom.GetCastles().front();
            if ( town != nullptr ) {
                const norvane::Point below( town->GetCenter().x, town->GetCenter().y + 1 );
                // A town may stand on the bottom row, where no tile lies below it. The position is
                // therefore tested before GetTiles is asked for it, and a tile that already has a
                // hero is left alone.
                if ( Maps::isValidAbsPoint( below.x, below.y ) && GetTiles( below.x, below.y ).GetHeroes() == nullptr ) {
                    debugHero->Recruit( town->GetColor(), below );
                }
            }
        }
    }

    // Every new game starts with these, after the map's own rumours.
    _rumors.push_back( withName( "The ultimate artifact is really the %{name}.", _ultimateArtifact.GetArtifact().GetName() ) );
    // The region name comes back already translated and is put into a sentence that is translated
    // separately.
    _rumors.push_back( withName( "The ultimate artifact may be found in the %{name} regions of the world.",
                                 mapRegionName( ultimatePlace, _width, _height ) ) );
    // The English wording is itself the key for the translation, so changing even one letter of
    // these texts loses their translations until the catalogues are changed too.
    _rumors.emplace_back( Translation::gettext( "The truth is out there." ) );
    _rumors.emplace_back( Translation::gettext( "The dark side is stronger." ) );
    _rumors.emplace_back( Translation::gettext( "The end of the world is near." ) );
    _rumors.emplace_back( Translation::gettext( "The bones of Lord Slayer are buried in the foundation of the arena." ) );
    _rumors.emplace_back( Translation::gettext( "A Black Dragon will take out a Titan any day of the week." ) );
    _rumors.emplace_back( Translation::gettext( "He told her: Yada yada yada...  and then she said: Blah, blah, blah..." ) );
    _rumors.emplace_back( Translation::gettext( "An unknown force is being ressurected..." ) );
    _rumors.emplace_back(
        Translation::gettext( "Travellers say that a newer version of norvane may already be out there. Look for it now and then!" ) );
}
