#include "kit_walk_maps.h"

#include <algorithm>
#include <array>

#include "artifact.h"
#include "color.h"
#include "kit_files.h"
#include "kit_smk.h"
#include "kit_video_screen.h"
#include "kit_world.h"
#include "maps_fileinfo.h"
#include "monster.h"
#include "skill.h"

namespace {
    // The islands of the computers' towns: from this column on, and from this row on (Green) or up to walkRedIslandLast
    // (Red).
    constexpr int32_t walkIslandFirst = 26;
    constexpr int32_t walkRedIslandLast = 8;

    // Blue's town, the town across the channel (of `targetOwner`), Green's and Red's.
    void walkTowns( kit::Mp2Map & map, const uint8_t targetOwner )
    {
        kit::addOpenTown( map, 0, kit::walkBlueTown, 0, 0, true, "Westwall" );
        kit::addOpenTown( map, 1, kit::walkTargetTown, targetOwner, 0, false, kit::walkTargetTownName );
        kit::addOpenTown( map, 2, kit::walkIndex( 29, 29 ), 1, 1, false, "Reedholm" );
        kit::addOpenTown( map, 3, kit::walkIndex( 30, 5 ), 2, 2, false, "Thornby" );
    }

    // `targetOwner`: the owner of the town across the channel, 255 for none.
    kit::Mp2Map walkLand( const uint8_t targetOwner = 255 )
    {
        kit::Mp2Map map( kit::walkMapSide );
        map.header.setColors( Color::BLUE | Color::GREEN | Color::RED, Color::BLUE, Color::GREEN | Color::RED );
        // Knight, Barbarian, Sorceress.
        map.header.races = { 0, 1, 2, 0, 0, 0 };
        map.header.startWithHero = 1;

        for ( int32_t y = 0; y <= kit::walkChannelLastRow; ++y ) {
            map.tile( kit::walkChannelColumn, y ).groundSprite = kit::groundWater;
        }
        // Green's island in the south-eastern corner, Red's in the north-eastern one: apart, so that neither takes
        // the other's town.
        for ( int32_t i = walkIslandFirst - 1; i < kit::walkMapSide; ++i ) {
            map.tile( walkIslandFirst - 1, i ).groundSprite = kit::groundWater;
            map.tile( i, walkIslandFirst - 1 ).groundSprite = kit::groundWater;
            map.tile( i, walkRedIslandLast + 1 ).groundSprite = kit::groundWater;
        }
        for ( int32_t y = 0; y <= walkRedIslandLast + 1; ++y ) {
            map.tile( walkIslandFirst - 1, y ).groundSprite = kit::groundWater;
        }

        walkTowns( map, targetOwner );

        kit::Mp2HeroRecord hero;
        hero.experience = 100;
        // Blue Knight: colour x 7 + race.
        map.tieRecord( kit::walkBlueHero, MP2::OBJ_HEROES, kit::mp2HeroRecord( hero ), 0 );
        map.uniq = 100;
        return map;
    }

    // The milestone's standard game: Blue's hero, chest, ghosts and town in the north-west, the victory's town in the
    // middle, and an island for each computer in the other corners.
    constexpr int32_t walkMilestoneIslandFar = 27;
    constexpr int32_t walkMilestoneIslandNear = 7;

    // Water round the square island from (first, first) to (last, last), on the sides that face the mainland.
    void walkMilestoneIsland( kit::Mp2Map & map, const int32_t firstX, const int32_t lastX, const int32_t firstY, const int32_t lastY )
    {
        for ( int32_t y = std::max( firstY - 1, 0 ); y <= std::min( lastY + 1, kit::walkMapSide - 1 ); ++y ) {
            for ( int32_t x = std::max( firstX - 1, 0 ); x <= std::min( lastX + 1, kit::walkMapSide - 1 ); ++x ) {
                if ( x < firstX || x > lastX || y < firstY || y > lastY ) {
                    map.tile( x, y ).groundSprite = kit::groundWater;
                }
            }
        }
    }

    void walkMilestoneObject( kit::Mp2Map & map, const int32_t index, const MP2::MapObjectType object, const uint8_t tileset,
                              const uint8_t sprite, const uint32_t uid )
    {
        MP2::mp2tile_t & tile = map.tile( index );
        tile.objectType = static_cast<uint8_t>( object );
        tile.level1Tileset = tileset;
        tile.level1Index = sprite;
        tile.level1Uid = uid;
    }
} // namespace

namespace kit {
    Mp2Map walkVictoryMap()
    {
        Mp2Map map = walkLand();
        map.header.name = walkVictoryMapName;
        map.header.description = "Take Ashford across the water.";
        map.header.victory = Maps::FileInfo::VICTORY_CAPTURE_TOWN;
        map.header.victoryParam1 = static_cast<uint16_t>( walkTargetTown % walkMapSide );
        map.header.victoryParam2 = static_cast<uint16_t>( walkTargetTown / walkMapSide );
        return map;
    }

    Mp2Map walkDayLimitMap()
    {
        Mp2Map map = walkLand();
        map.header.name = walkDayLimitMapName;
        map.header.description = "Three days to win.";
        // Blue or Green may be played by a person, and Green's class is chosen on the scenario screen.
        map.header.setColors( Color::BLUE | Color::GREEN | Color::RED, Color::BLUE | Color::GREEN, Color::BLUE | Color::GREEN | Color::RED );
        map.header.races[1] = 7;
        map.header.loss = Maps::FileInfo::LOSS_OUT_OF_TIME;
        map.header.lossParam1 = walkDayLimit;
        return map;
    }

    Mp2Map walkHotSeatMap()
    {
        Mp2Map map = walkLand( 3 );
        map.header.name = walkHotSeatMapName;
        map.header.description = "Four banners, two for people only.";
        map.header.setColors( Color::BLUE | Color::GREEN | Color::RED | Color::YELLOW, Color::BLUE | Color::GREEN | Color::RED | Color::YELLOW,
                              Color::RED | Color::YELLOW );
        map.header.races = { 0, 1, 2, 7, 0, 0 };
        return map;
    }

    // The two-player hot-seat duel.
    Mp2Map walkDuelMap()
    {
        Mp2Map map( walkMapSide );
        map.header.name = walkDuelMapName;
        map.header.description = "Two people, one town to lose.";
        map.header.setColors( Color::BLUE | Color::RED, Color::BLUE | Color::RED, 0 );
        // Both classes free to choose: the races are what a swap of the two seats shows.
        map.header.races = { 7, 0, 7, 0, 0, 0 };
        map.header.startWithHero = 1;
        kit::addOpenTown( map, 0, walkBlueTown, 0, 0, true, "Westwall" );
        kit::addOpenTown( map, 1, walkDuelRedTown, 2, 2, false, walkDuelRedTownName );
        kit::addOpenTown( map, 2, walkDuelPrizeTown, 255, 0, false, walkDuelPrizeTownName );
        map.header.victory = Maps::FileInfo::VICTORY_CAPTURE_TOWN;
        map.header.victoryParam1 = static_cast<uint16_t>( walkDuelPrizeTown % walkMapSide );
        map.header.victoryParam2 = static_cast<uint16_t>( walkDuelPrizeTown / walkMapSide );
        Mp2HeroRecord hero;
        hero.experience = 100;
        map.tieRecord( walkDuelBlueHero, MP2::OBJ_HEROES, mp2HeroRecord( hero ), 0 );
        map.uniq = 100;
        return map;
    }

    // The milestone's standard game.
    Mp2Map walkMilestoneMap()
    {
        Mp2Map map( walkMapSide );
        map.header.name = walkMilestoneMapName;
        map.header.description = "Take Stonegate in the middle of the land.";
        map.header.setColors( Color::BLUE | Color::GREEN | Color::RED | Color::YELLOW, Color::BLUE,
                              Color::GREEN | Color::RED | Color::YELLOW );
        // Knight, Barbarian, Sorceress, Warlock.
        map.header.races = { 0, 1, 2, 3, 0, 0 };
        map.header.startWithHero = 1;
        map.header.victory = Maps::FileInfo::VICTORY_CAPTURE_TOWN;
        map.header.victoryParam1 = static_cast<uint16_t>( walkMilestoneTargetTown % walkMapSide );
        map.header.victoryParam2 = static_cast<uint16_t>( walkMilestoneTargetTown / walkMapSide );

        const int32_t last = walkMapSide - 1;
        walkMilestoneIsland( map, walkMilestoneIslandFar, last, 0, walkMilestoneIslandNear );
        walkMilestoneIsland( map, walkMilestoneIslandFar, last, walkMilestoneIslandFar, last );
        walkMilestoneIsland( map, 0, walkMilestoneIslandNear + 1, walkMilestoneIslandFar, last );

        // Blue's town: the castle, the Peasants' dwelling (bit 3 of the record's dwellings word) and the first level of
        // the mage guild, nothing else.
        kit::Mp2TownRecord blue;
        blue.owner = 0;
        blue.customBuildings = 1;
        blue.dwellings = 1 << 3;
        blue.guildLevel = 1;
        blue.customGarrison = 1;
        blue.name = "Brightwater";
        blue.race = 0;
        blue.castle = 1;
        map.town( 0, 8, 8, 128 );
        map.tieRecord( walkMilestoneBlueTown, MP2::OBJ_CASTLE, kit::mp2TownRecord( blue ) );
        kit::addOpenTown( map, 1, walkMilestoneTargetTown, 255, 0, false, walkMilestoneTargetTownName );
        kit::addOpenTown( map, 2, walkIndex( 31, 4 ), 2, 2, false, "Thornby" );
        kit::addOpenTown( map, 3, walkIndex( 31, 32 ), 1, 1, false, "Reedholm" );
        kit::addOpenTown( map, 4, walkIndex( 4, 32 ), 3, 3, false, "Duskmere" );

        uint32_t uid = 100;
        walkMilestoneObject( map, walkMilestoneChest, MP2::OBJ_TREASURE_CHEST, 184, 19, ++uid );
        walkMilestoneObject( map, walkMilestoneGhosts, MP2::OBJ_MONSTER, 48, static_cast<uint8_t>( Monster::GHOST - 1 ), ++uid );
        // The count sits above three flag bits.
        const uint16_t countWord = static_cast<uint16_t>( walkMilestoneGhostCount << 3 );
        map.tile( walkMilestoneGhosts ).quantity1 = static_cast<uint8_t>( countWord & 0xFF );
        map.tile( walkMilestoneGhosts ).quantity2 = static_cast<uint8_t>( countWord >> 8 );

        kit::Mp2HeroRecord hero;
        hero.experience = walkMilestoneHeroExperience;
        // Every skill slot taken, at Expert, by skills that change nothing on this land: nothing is left to learn or
        // improve, so the level-up shows the primary skill alone, answered by its single button.
        hero.customSkills = 1;
        // Cavalry, whom the ghosts cannot kill and so cannot multiply on: the auto-battle wins without a loss.
        hero.customArmy = 1;
        hero.monsters[0] = static_cast<uint8_t>( Monster::CAVALRY - 1 );
        hero.counts[0] = 5;
        // An empty spell book, for the town's guild to fill.
        hero.artifacts[0] = static_cast<uint8_t>( Artifact::MAGIC_BOOK );
        const std::array<uint8_t, 8> expertSkills{ Skill::Secondary::PATHFINDING, Skill::Secondary::SCOUTING,  Skill::Secondary::NAVIGATION,
                                                   Skill::Secondary::WISDOM,      Skill::Secondary::MYSTICISM, Skill::Secondary::BALLISTICS,
                                                   Skill::Secondary::EAGLEEYE,    Skill::Secondary::ESTATES };
        for ( size_t i = 0; i < expertSkills.size(); ++i ) {
            hero.skills[i] = static_cast<uint8_t>( expertSkills[i] - 1 );
            hero.skillLevels[i] = Skill::Level::EXPERT;
        }
        // Blue Knight: colour x 7 + race.
        map.tieRecord( walkMilestoneHero, MP2::OBJ_HEROES, kit::mp2HeroRecord( hero ), 0 );
        map.uniq = uid;
        return map;
    }

    bool writeWalkDataset( const std::string & root )
    {
        const std::string maps = root + "/maps";
        const std::string anim = root + "/anim";
        return makeDirs( maps ) && makeDirs( anim ) && writeFile( maps + "/" + walkVictoryMapFile, walkVictoryMap().bytes() )
               && writeFile( maps + "/" + walkDayLimitMapFile, walkDayLimitMap().bytes() )
               && writeFile( maps + "/" + walkHotSeatMapFile, walkHotSeatMap().bytes() )
               // The two-player hot-seat duel.
               && writeFile( maps + "/" + walkDuelMapFile, walkDuelMap().bytes() )
               // The milestone's standard game.
               && writeFile( maps + "/" + walkMilestoneMapFile, walkMilestoneMap().bytes() )
               && writeFile( anim + "/WIN.SMK", makeSmk( plainVideo( 64, 48, 4, 100 ) ) )
               && writeFile( anim + "/LOSE.SMK", makeSmk( plainVideo( 64, 48, 4, 100 ) ) );
    }
} // namespace kit
