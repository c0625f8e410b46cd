/*
 * Makes the town view's pictures, building sounds and tunes for the synthetic data set, starting
 * from one table of the six races. A building's sheet is found by composing its file name, and a
 * frame's place comes from the program's own castle building areas, so a picture lies where its
 * building does. townFrameCount() and townFrameRect() supply the counts and shapes given to
 * callers, and the archive entries use the same counts. The map from sheet to building is made on
 * first use and kept.
 */
#include "kit_town_sheets.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "agg_image.h"
#include "building_tables.h"
#include "castle.h"
#include "icn.h"
#include "kit_icn.h"
#include "kit_m82.h"
#include "kit_map_sheets.h"
#include "kit_sound.h"
#include "m82.h"
#include "mus.h"
#include "race.h"
#include "xmi.h"

namespace {
    // The letter goes into the names of the race's building sheets. Background, water and boat are
    // listed by id, because no entry of buildingCodes leads to them.
    struct TownRace
    {
        int race;
        char letter;
        int background;
        int water;
        int boat;
        int music;
    };

    const TownRace townRaces[] = { { Race::KNIGHT, 'K', ICN::TOWNBKG0, ICN::TWNKEXT0, ICN::TWNKBOAT, MUS::KNIGHT_CASTLE },
                                   { Race::BARBARIAN, 'B', ICN::TOWNBKG1, ICN::TWNBEXT0, ICN::TWNBBOAT, MUS::BARBARIAN_CASTLE },
                                   { Race::SORCERESS, 'S', ICN::TOWNBKG2, ICN::TWNSEXT0, ICN::TWNSBOAT, MUS::SORCERESS_CASTLE },
                                   { Race::WARLOCK, 'W', ICN::TOWNBKG3, ICN::TWNWEXT0, ICN::TWNWBOAT, MUS::WARLOCK_CASTLE },
                                   { Race::WIZARD, 'Z', ICN::TOWNBKG4, ICN::TWNZEXT0, ICN::TWNZBOAT, MUS::WIZARD_CASTLE },
                                   { Race::NECROMANCER, 'N', ICN::TOWNBKG5, ICN::TWNNEXT0, ICN::TWNNBOAT, MUS::NECROMANCER_CASTLE } };

    // Null for a race outside the table, which the public lookups turn into sheet 0.
    const TownRace * findRace( const int race )
    {
        for ( const TownRace & entry : townRaces ) {
            if ( entry.race == race ) {
                return &entry;
            }
        }
        return nullptr;
    }

    // The sheet's building code by bit position; empty for the shrine, which has no sheet of its own.
    const char * const buildingCodes[32] = { "THIE", "TVRN", "DOCK", "WELL", "STAT", "LTUR", "RTUR", "MARK", "WEL2", "MOAT", "SPEC",
                                             "CSTL", "CAPT", "",     "MAGE", "MAGE", "MAGE", "MAGE", "MAGE", "TENT", "DW_0", "DW_1",
                                             "DW_2", "DW_3", "DW_4", "DW_5", "UP_1", "UP_2", "UP_3", "UP_4", "UP_5", "UP5B" };

    // Searches the ids up to ICN::ZOMBIE for an exact name. The scan starts at 1 because 0 is the
    // answer for "no such sheet", which callers test for.
    int sheetByName( const std::string & name )
    {
        for ( int id = 1; id <= ICN::ZOMBIE; ++id ) {
            if ( name == ICN::GetString( id ) ) {
                return id;
            }
        }
        return 0;
    }

    // Frames of the animated sheets: what their animation draws, frame 0 included.
    const std::set<int> & sheetsOfSix()
    {
        static const std::set<int> sheets{ ICN::TWNBCAPT, ICN::TWNBDOCK, ICN::TWNBDW_3, ICN::TWNBDW_4, ICN::TWNBDW_5, ICN::TWNBEXT0,
                                           ICN::TWNBEXT1, ICN::TWNBMOAT, ICN::TWNBUP_3, ICN::TWNBUP_4, ICN::TWNKCSTL, ICN::TWNKDOCK,
                                           ICN::TWNKDW_0, ICN::TWNKEXT0, ICN::TWNKLTUR, ICN::TWNKRTUR, ICN::TWNKTHIE, ICN::TWNKTVRN,
                                           ICN::TWNNCSTL, ICN::TWNNDOCK, ICN::TWNNDW_2, ICN::TWNNEXT0, ICN::TWNNUP_2, ICN::TWNSCAPT,
                                           ICN::TWNSCSTL, ICN::TWNSDOCK, ICN::TWNSDW_0, ICN::TWNSDW_1, ICN::TWNSEXT0, ICN::TWNSEXT1,
                                           ICN::TWNSTHIE, ICN::TWNSTVRN, ICN::TWNSUP_1, ICN::TWNSWEL2, ICN::TWNWCAPT, ICN::TWNWCSTL,
                                           ICN::TWNWDOCK, ICN::TWNWEXT0, ICN::TWNWMOAT, ICN::TWNZCSTL, ICN::TWNZDOCK, ICN::TWNZDW_0,
                                           ICN::TWNZDW_2, ICN::TWNZEXT0, ICN::TWNZTHIE, ICN::TWNZUP_2 };
        return sheets;
    }

    // Any sheet not listed gets 1, even one that has nothing to do with towns, so a count alone
    // does not show that a sheet belongs here; townFrameRect() decides that.
    uint32_t townFrameCount( const int sheet )
    {
        static const std::set<int> sheetsOfSeven{ ICN::TWNBCSTL, ICN::TWNKDW_2, ICN::TWNKUP_2, ICN::TWNNDW_5,
                                                  ICN::TWNNWEL2, ICN::TWNWDW_0, ICN::TWNWWEL2, ICN::TWNZTVRN };
        if ( sheetsOfSix().count( sheet ) > 0 ) {
            return 6;
        }
        if ( sheetsOfSeven.count( sheet ) > 0 ) {
            return 7;
        }
        switch ( sheet ) {
            case ICN::TWNKDW_4:
            case ICN::TWNKUP_4:
                return 8;
            case ICN::TWNKBOAT:
            case ICN::TWNBBOAT:
            case ICN::TWNSBOAT:
            case ICN::TWNWBOAT:
            case ICN::TWNZBOAT:
            case ICN::TWNNBOAT:
                return 10;
            // Five guild levels, then eight animation frames for the top one.
            case ICN::TWNBMAGE:
                return 13;
            // Five levels of six frames each: the level's picture and five animation frames.
            case ICN::TWNNMAGE:
                return 30;
            case ICN::TWNKMAGE:
            case ICN::TWNSMAGE:
            case ICN::TWNWMAGE:
            case ICN::TWNZMAGE:
                return 5;
            default:
                return 1;
        }
    }

    struct SheetBuilding
    {
        int race;
        uint32_t building;
    };

    // The building (the first guild level for a guild sheet) each building sheet pictures.
    const std::map<int, SheetBuilding> & sheetBuildings()
    {
        // townBuildingSheet() runs while this table is being made, so it must not use the table
        // itself.
        static const std::map<int, SheetBuilding> table = [] {
            std::map<int, SheetBuilding> made;
            for ( const TownRace & race : townRaces ) {
                for ( uint32_t bit = 0; bit < 32; ++bit ) {
                    const int sheet = kit::townBuildingSheet( race.race, 1U << bit );
                    // Bits are tried from low to high and the first building keeps the sheet. The
                    // five guild bits, 14 to 18, share one sheet, so it is entered under bit 14,
                    // the first level.
                    if ( sheet != 0 && made.count( sheet ) == 0 ) {
                        made[sheet] = { race.race, 1U << bit };
                    }
                }
            }
            return made;
        }();
        return table;
    }

    // Position and size in the town view; townSheetShape() hands x and y out as the frame's
    // offset.
    struct FrameRect
    {
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
    };

    FrameRect buildingRect( const int race, const uint32_t building )
    {
        const norvane::RectBase2D<int, int> area = norvane::getCastleBuildingArea( race, static_cast<building_t>( building ) );
        // Turrets take only their position from the area; their size is fixed here.
        if ( building == BUILD_LEFTTURRET || building == BUILD_RIGHTTURRET ) {
            return { area.x, area.y, 20, 40 };
        }
        return { area.x, area.y, area.width, area.height };
    }

    // An animation frame lies over the middle of the frame it animates.
    FrameRect animationRect( const FrameRect & base )
    {
        // Starts a quarter in and covers half of each side: a base of 40 x 24 at (0, 0) gives 20 x
        // 12 at (10, 6). The minimum of 6 keeps frames of small bases visible; a base 8 wide gives
        // 6 from x + 2, just reaching its right edge.
        return { base.x + base.width / 4, base.y + base.height / 4, std::max( 6, base.width / 2 ), std::max( 6, base.height / 2 ) };
    }

    bool isWaterSheet( const int sheet )
    {
        return std::any_of( std::begin( townRaces ), std::end( townRaces ),
                            [sheet]( const TownRace & race ) { return race.water == sheet; } );
    }

    bool isBackgroundSheet( const int sheet )
    {
        // Relies on the six background ids following one another with no other sheet between them.
        return sheet >= ICN::TOWNBKG0 && sheet <= ICN::TOWNBKG5;
    }

    const TownRace * boatRace( const int sheet )
    {
        for ( const TownRace & race : townRaces ) {
            if ( race.boat == sheet ) {
                return &race;
            }
        }
        return nullptr;
    }

    // Finds a frame's place by going from the special to the general: backgrounds, water and
    // boats, then sheets with a rule of their own, and last the building table. The order matters
    // for ICN::TWNNCAPT, which is also a building sheet and would otherwise get the plain building
    // area. On false, rect is unchanged.
    bool townFrameRect( const int sheet, const uint32_t frame, FrameRect & rect )
    {
        // Bounds the frame for everything below, including the guild level computed from it.
        if ( frame >= townFrameCount( sheet ) ) {
            return false;
        }
        if ( isBackgroundSheet( sheet ) ) {
            rect = { 0, 0, kit::townViewWidth, kit::townViewHeight };
            return true;
        }
        if ( isWaterSheet( sheet ) ) {
            // Frame 0 is the whole strip, 236 to 256 down the view. Frames 1 to 5 are patches 128
            // apart inside its height: frame 1 covers x from 16 to 112, frame 5 from 528 to 624.
            rect = frame == 0 ? FrameRect{ 0, 236, kit::townViewWidth, 20 }
                              : FrameRect{ static_cast<int32_t>( frame - 1 ) * 128 + 16, 240, 96, 12 };
            return true;
        }
        if ( const TownRace * race = boatRace( sheet ) ) {
            const FrameRect shipyard = buildingRect( race->race, BUILD_SHIPYARD );
            // The right half of the shipyard with a margin of 2 at the top, right and bottom. A
            // shipyard of 60 x 30 at (10, 200) gives a boat of 28 x 26 at (40, 202).
            const FrameRect boat{ shipyard.x + shipyard.width / 2, shipyard.y + 2, shipyard.width / 2 - 2, shipyard.height - 4 };
            rect = frame == 0 ? boat : animationRect( boat );
            return true;
        }
        switch ( sheet ) {
            case ICN::TWNBEXT1:
                // The river runs past the view's bottom edge: it alone is drawn unclipped.
                rect = { 570, 200, 60, 70 };
                return true;
            case ICN::TWNBEXT2:
                rect = { 330, 100, 30, 20 };
                return true;
            case ICN::TWNBEXT3:
                rect = { 540, 90, 24, 16 };
                return true;
            case ICN::TWNSEXT1: {
                const FrameRect garden = buildingRect( Race::SORCERESS, BUILD_WEL2 );
                rect = frame == 0 ? garden : animationRect( garden );
                return true;
            }
            case ICN::TWNNCAPT: {
                const FrameRect captain = buildingRect( Race::NECROMANCER, BUILD_CAPTAIN );
                // Widened by 21 to the left while the right edge stays: x 100 and width 50 become
                // x 79 and width 71, both ending at 150.
                rect = { captain.x - 21, captain.y, captain.width + 21, captain.height };
                return true;
            }
            case kit::townKnightFarmLeftSheet:
                rect = { 0, 0, 40, 24 };
                return true;
            case kit::townBarbarianCaptainLeftSheet:
                rect = { 3, 2, 20, 42 };
                return true;
            default:
                break;
        }

        const auto found = sheetBuildings().find( sheet );
        // A sheet that pictures no building is not a town sheet.
        if ( found == sheetBuildings().end() ) {
            return false;
        }
        const int race = found->second.race;
        // The table holds guild sheets under their first level, so this one comparison separates
        // them from the sheets where frame 0 is the building and the rest its animation.
        if ( found->second.building != BUILD_MAGEGUILD1 ) {
            const FrameRect base = buildingRect( race, found->second.building );
            rect = frame == 0 ? base : animationRect( base );
            return true;
        }
        // Guild sheets: a frame per level, the Necromancer's six apart with their animation between them, the
        // Barbarian's top level animated by the frames after the five levels.
        uint32_t level = frame + 1;
        bool animated = false;
        if ( race == Race::NECROMANCER ) {
            // Frame 12 is the picture of level 3 (12 / 6 + 1) and frame 13 the first animation
            // frame over it.
            level = frame / 6 + 1;
            animated = frame % 6 != 0;
        }
        else if ( race == Race::BARBARIAN && frame >= 5 ) {
            // Frames 0 to 4 have already been read as levels 1 to 5; frames 5 to 12 all animate
            // level 5.
            level = 5;
            animated = true;
        }
        // The guild levels are neighbouring bits, so level 3 is the first level's bit shifted by
        // 2. The frame check at the top keeps the level at 5 or below.
        const FrameRect base = buildingRect( race, BUILD_MAGEGUILD1 << ( level - 1 ) );
        rect = animated ? animationRect( base ) : base;
        return true;
    }

    std::vector<int> townSheetIds()
    {
        // The set drops repeated ids and sorts the rest, so counts and archive entries come in the
        // same order on each call.
        std::set<int> sheets;
        for ( const TownRace & race : townRaces ) {
            sheets.insert( { race.background, race.water, race.boat } );
        }
        // These extra sheets have no building code in their names, so sheetBuildings() cannot find
        // them.
        sheets.insert( { ICN::TWNBEXT1, ICN::TWNBEXT2, ICN::TWNBEXT3, ICN::TWNSEXT1 } );
        for ( const auto & entry : sheetBuildings() ) {
            sheets.insert( entry.first );
        }
        return { sheets.begin(), sheets.end() };
    }
} // namespace

namespace kit {
    void addTownSheetCounts( std::map<int, uint32_t> & counts )
    {
        for ( const int sheet : townSheetIds() ) {
            counts[sheet] = townFrameCount( sheet );
        }
    }

    bool townSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY )
    {
        // A local rectangle, so that the caller's four values stay as they were when the frame is
        // unknown.
        FrameRect rect{ 0, 0, 0, 0 };
        if ( !townFrameRect( sheet, frame, rect ) ) {
            return false;
        }
        width = rect.width;
        height = rect.height;
        offsetX = rect.x;
        offsetY = rect.y;
        return true;
    }

    // Composes the sheet's name from the race letter and the building's code, so the Knight's bit
    // 11 gives "TWNKCSTL.ICN". The result is 0 for an unknown race, for a value that is not
    // exactly one building, and for a name that no sheet has.
    int townBuildingSheet( const int race, const uint32_t building )
    {
        const TownRace * found = findRace( race );
        // Clearing the lowest set bit leaves 0 only for a single bit: 8 & 7 is 0 and passes, 6 & 5
        // is 4 and is refused.
        if ( found == nullptr || building == 0 || ( building & ( building - 1 ) ) != 0 ) {
            return 0;
        }
        if ( building == BUILD_SHRINE ) {
            return race == Race::NECROMANCER ? ICN::TWNNTVRN : 0;
        }
        // The Necromancer's tavern name belongs to the shrine's picture, so without this the sheet
        // would be found for two buildings and sheetBuildings() would enter it under the lower
        // bit, the tavern.
        if ( building == BUILD_TAVERN && race == Race::NECROMANCER ) {
            return 0;
        }
        uint32_t bit = 0;
        // Ends at bit 31 at the latest because exactly one bit is set, which also keeps the index
        // inside buildingCodes.
        while ( ( building >> bit ) != 1 ) {
            ++bit;
        }
        return sheetByName( std::string( "TWN" ) + found->letter + buildingCodes[bit] + ".ICN" );
    }

    int townBoatSheet( const int race )
    {
        const TownRace * found = findRace( race );
        return found == nullptr ? 0 : found->boat;
    }

    std::vector<AggEntry> datasetTownSheetEntries()
    {
        std::vector<AggEntry> entries;
        for ( const int sheet : townSheetIds() ) {
            std::vector<norvane::Sprite> sprites;
            // Sprites are added in frame order, as their position in the list becomes the frame
            // number.
            for ( uint32_t frame = 0; frame < townFrameCount( sheet ); ++frame ) {
                sprites.push_back( mapSheetSprite( sheet, frame ) );
            }
            entries.push_back( { ICN::GetString( sheet ), icnSheetOf( sprites ) } );
        }
        return entries;
    }

    std::vector<QxdRecord> townContainerRecords()
    {
        std::vector<QxdRecord> records;
        for ( const auto & [sheet, name] :
              { std::pair<int, const char *>{ townKnightFarmLeftSheet, "knight_castle_left_farm.image" },
                std::pair<int, const char *>{ townBarbarianCaptainLeftSheet, "barbarian_castle_captain_quarter_left_side.image" } } ) {
            const norvane::Sprite picture = mapSheetSprite( sheet, 0 );
            // Both layers of the record get one byte per pixel, so a picture of 40 x 24 has 960
            // colours and 960 zeros.
            const size_t pixels = static_cast<size_t>( picture.width() ) * static_cast<size_t>( picture.height() );
            records.push_back(
                { name, qxdImageRecord( static_cast<uint32_t>( picture.width() ), static_cast<uint32_t>( picture.height() ), picture.x(),
                                        picture.y(), std::vector<uint8_t>( picture.image(), picture.image() + pixels ),
                                        std::vector<uint8_t>( pixels, 0 ) ) } );
        }
        return records;
    }

    // Puts the two coded pictures straight into the program's sheets as their only frame,
    // replacing what was there, so that no container has to be read.
    void serveTownContainerPictures()
    {
        for ( const int sheet : { townKnightFarmLeftSheet, townBarbarianCaptainLeftSheet } ) {
            norvane::AGG::icnSheet( sheet ) = { mapSheetSprite( sheet, 0 ) };
        }
    }

    std::vector<AggEntry> datasetTownSoundEntries()
    {
        std::vector<AggEntry> entries{ soundEntry( M82::BUILDTWN, m82Sound( m82SamplesFor( townBuildSoundMs ) ) ) };
        // Several tune ids share an entry: each entry once.
        std::set<std::string> tunes;
        for ( const TownRace & race : townRaces ) {
            for ( const bool expansion : { false, true } ) {
                const int tune = XMI::FromMUS( race.music, expansion );
                // A race without a tune for this variant adds no entry.
                if ( tune != XMI::UNKNOWN ) {
                    tunes.insert( XMI::GetString( tune ) );
                }
            }
        }
        // Each tune its own note, so that a test can tell which one plays.
        uint8_t key = 48;
        // The set runs in name order, so a tune's key depends on the names and not on the order of
        // townRaces. Six races with two variants give at most 12 tunes, with keys 48 to 59.
        for ( const std::string & tune : tunes ) {
            entries.push_back( { tune, xmiTune( townTuneMs, key ) } );
            ++key;
        }
        return entries;
    }
} // namespace kit
