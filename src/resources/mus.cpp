/*
 * Maps terrains, races, map objects and battles to track ids, and ids to the names of external
 * music files. The choosing functions are plain switches that fall back to UNKNOWN, so a caller
 * has one value to test for when nothing fits. An id chosen there can go to GetString, which
 * builds a file name in one of three schemes and takes the title from a table indexed by the id
 * itself. The code keeps no state of its own; only the random battle pick and the overload that
 * reads the settings depend on anything besides their arguments.
 */
#include "mus.h"

#include <cstdint>
#include <iomanip>
#include <iterator>
#include <sstream>

#include "ground.h"
#include "identifier_table.h"
#include "race.h"
#include "rand.h"
#include "settings.h"

namespace {
    // Ids 0 and 1 are untitled and stand for no track.
    // clang-format off
    constexpr IdentifierName musmap[] = {
        { 0, "" },
        { 1, "" },
        { MUS::BATTLE_1, "Battle 1" },
        { MUS::BATTLE_2, "Battle 2" },
        { MUS::BATTLE_3, "Battle 3" },
        { MUS::SORCERESS_CASTLE, "Sorceress Castle" },
        { MUS::WARLOCK_CASTLE, "Warlock Castle" },
        { MUS::NECROMANCER_CASTLE, "Necromancer Castle" },
        { MUS::KNIGHT_CASTLE, "Knight Castle" },
        { MUS::BARBARIAN_CASTLE, "Barbarian Castle" },
        { MUS::WIZARD_CASTLE, "Wizard Castle" },
        { MUS::LAVA_THEME, "Lava Theme" },
        { MUS::WASTELAND_THEME, "Wasteland Theme" },
        { MUS::DESERT_THEME, "Desert Theme" },
        { MUS::SNOW_THEME, "Snow Theme" },
        { MUS::SWAMP_THEME, "Swamp Theme" },
        { MUS::OCEAN_THEME, "Ocean Theme" },
        { MUS::DIRT_THEME, "Dirt Theme" },
        { MUS::GRASS_THEME, "Grass Theme" },
        { MUS::LOST_GAME, "Lost Game" },
        { MUS::NEW_WEEK, "New Week" },
        { MUS::NEW_MONTH, "New Month" },
        { MUS::VIVEDADAD_CAMPAIGN, "Vivedadad Campaign" },
        { MUS::MAP_PUZZLE, "Map Puzzle" },
        { MUS::DUVIZU_CAMPAIGN, "Duvizu Campaign" },
        { MUS::TRACK_25, "25" },
        { MUS::TRACK_26, "26" },
        { MUS::TRACK_27, "27" },
        { MUS::AI_TURN, "AI Turn" },
        { MUS::BATTLE_WON, "Battle Won" },
        { MUS::BATTLE_LOST, "Battle Lost" },
        { MUS::DUNGEON, "Dungeon" },
        { MUS::WATERSPRING, "Waterspring" },
        { MUS::ARABIAN, "Arabian" },
        { MUS::HILLFORT, "Hillfort" },
        { MUS::TREEHOUSE, "Treehouse" },
        { MUS::DEMONCAVE, "Demoncave" },
        { MUS::EXPERIENCE, "Experience" },
        { MUS::SKILL, "Skill" },
        { MUS::WATCHTOWER, "Watchtower" },
        { MUS::XANADU, "Xanadu" },
        { MUS::ULTIMATE_ARTIFACT, "Ultimate Artifact" },
        { MUS::MAIN_MENU, "Main Menu" },
        { MUS::SCENARIO_VICTORY, "Scenario Victory" },
        { MUS::UNKNOWN, "UNKNOWN" },
    };
    // clang-format on

    static_assert( std::size( musmap ) == 45 );
    // GetString uses the id as the row index, so a row out of place would give a track another
    // track's title. The 45 rows are the ids 0 to 44, with UNKNOWN last; a new id needs its row at
    // the same position and the count above raised with it.
    static_assert( rowsFollowIds( musmap ) );
} // namespace

// Builds the name in a stream and adds the extension once for the three schemes. Id 2 gives "02
// Battle 1.ogg", "valdrath_01.ogg" or "Track02.ogg".
std::string MUS::GetString( const int mus, const OGG_MUSIC_TYPE type )
{
    std::ostringstream name;
    // The fill character stays set for the whole stream, while setw holds only for the next value
    // written, so each case sets its width directly before the number.
    name << std::setfill( '0' );

    switch ( type ) {
        case OGG_TITLED:
            // Compared unsigned, so that negative ids are titled UNKNOWN too.
            name << std::setw( 2 ) << mus << ' ' << ( static_cast<uint32_t>( mus ) < std::size( musmap ) ? musmap[mus].name : "UNKNOWN" );
            break;
        case OGG_NUMBERED:
            // Widened, so that the smallest id cannot overflow.
            name << "valdrath_" << std::setw( 2 ) << static_cast<int64_t>( mus ) - 1;
            break;
        case OGG_TRACK:
            name << "Track" << std::setw( 2 ) << mus;
            break;
        default:
            // Returns before the extension is added, so that an unknown scheme gives an empty
            // string and not a bare ".ogg".
            return {};
    }

    name << ".ogg";
    return name.str();
}

// Expects a single ground bit: a mask of several grounds equals none of the cases and gives
// UNKNOWN.
int MUS::FromGround( const int ground )
{
    switch ( ground ) {
        case Maps::Ground::DESERT:
            return DESERT_THEME;
        case Maps::Ground::SNOW:
            return SNOW_THEME;
        case Maps::Ground::SWAMP:
            return SWAMP_THEME;
        case Maps::Ground::WASTELAND:
            return WASTELAND_THEME;
        // Beach has no track of its own and shares the ocean's.
        case Maps::Ground::BEACH:
        case Maps::Ground::OCEAN:
            return OCEAN_THEME;
        case Maps::Ground::LAVA:
            return LAVA_THEME;
        case Maps::Ground::DIRT:
            return DIRT_THEME;
        case Maps::Ground::GRASS:
            return GRASS_THEME;
        default:
            return UNKNOWN;
    }
}

// Compares for equality, so only one of the six race bits alone finds its castle track.
int MUS::FromRace( const int race )
{
    switch ( race ) {
        case Race::KNIGHT:
            return KNIGHT_CASTLE;
        case Race::BARBARIAN:
            return BARBARIAN_CASTLE;
        case Race::SORCERESS:
            return SORCERESS_CASTLE;
        case Race::WARLOCK:
            return WARLOCK_CASTLE;
        case Race::WIZARD:
            return WIZARD_CASTLE;
        case Race::NECROMANCER:
            return NECROMANCER_CASTLE;
        default:
            return UNKNOWN;
    }
}

// Several objects share a track, for example the pyramid and the troll bridge both give DUNGEON,
// so the object cannot be told from the result.
int MUS::FromMapObject( const MP2::MapObjectType object, const bool musicMIDI )
{
    // Tested before the switch, so that no object can yield a track while MIDI is the source.
    if ( musicMIDI ) {
        return UNKNOWN;
    }

    switch ( object ) {
        case MP2::OBJ_DAEMON_CAVE:
            return DEMONCAVE;
        case MP2::OBJ_GAZEBO:
            return EXPERIENCE;
        case MP2::OBJ_GENIE_LAMP:
            return ARABIAN;
        case MP2::OBJ_GRAVEYARD:
            return WATCHTOWER;
        case MP2::OBJ_DRAGON_CITY:
            return DUNGEON;
        case MP2::OBJ_LIGHTHOUSE:
            return XANADU;
        case MP2::OBJ_ORACLE:
            return WATERSPRING;
        case MP2::OBJ_SHIPWRECK:
            return WATCHTOWER;
        case MP2::OBJ_DESERT_TENT:
            return ARABIAN;
        case MP2::OBJ_WAGON_CAMP:
            return TREEHOUSE;
        case MP2::OBJ_TREE_HOUSE:
            return TREEHOUSE;
        case MP2::OBJ_TREE_CITY:
            return TREEHOUSE;
        case MP2::OBJ_FORT:
            return SKILL;
        case MP2::OBJ_ABANDONED_MINE:
            return WATCHTOWER;
        case MP2::OBJ_STANDING_STONES:
            return SKILL;
        case MP2::OBJ_TREE_OF_KNOWLEDGE:
            return EXPERIENCE;
        case MP2::OBJ_WITCH_DOCTORS_HUT:
            return SKILL;
        case MP2::OBJ_MERCENARY_CAMP:
            return SKILL;
        case MP2::OBJ_PYRAMID:
            return DUNGEON;
        case MP2::OBJ_CITY_OF_THE_DEAD:
            return DUNGEON;
        case MP2::OBJ_SPHINX:
            return ARABIAN;
        case MP2::OBJ_ARTESIAN_SPRING:
            return WATERSPRING;
        case MP2::OBJ_TROLL_BRIDGE:
            return DUNGEON;
        case MP2::OBJ_WITCHS_HUT:
            return SKILL;
        case MP2::OBJ_XANADU:
            return XANADU;
        case MP2::OBJ_MAGELLANS_MAPS:
            return WATCHTOWER;
        case MP2::OBJ_DERELICT_SHIP:
            return WATCHTOWER;
        case MP2::OBJ_MAGIC_WELL:
            return WATERSPRING;
        case MP2::OBJ_OBSERVATION_TOWER:
            return WATCHTOWER;
        default:
            return UNKNOWN;
    }
}

int MUS::GetBattleRandom()
{
    // Draws 1 to 3 for the tracks 2 to 4.
    return static_cast<int>( Rand::Get( 1, 3 ) ) + 1;
}

// Asks for the setting on each call, so a changed music source counts from the next visited object
// on.
int MUS::FromMapObject( const MP2::MapObjectType object )
{
    return FromMapObject( object, Settings::Get().MusicMIDI() );
}
