/*
 * Paints the town view on the display and keeps the state of a building fading in. A
 * CacheBuildings list fixes the drawing order, and RedrawAllBuilding walks it over the background,
 * river and water, then puts the name banner on top. Each entry goes through CastleRedrawBuilding
 * for its main picture, CastleRedrawBuildingExtended for extra parts and, for some races, a piece
 * joining two neighbours. Building sprites pass through RedrawBuildingSpriteToArea, which clips
 * them to the background's size and applies the alpha. A FadeBuilding is started, updated until
 * its alpha reaches 255 and then stopped; the drawing code only reads it.
 */
#include "castle_view.h"

#include <algorithm>
#include <array>
#include <utility>

#include "agg_image.h"
#include "building_tables.h"
#include "castle_ui.h"
#include "game_delays.h"
#include "icn.h"
#include "icn_derived.h"
#include "image.h"
#include "maps_fileinfo.h"
#include "race.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"

namespace {
    // One row for each bit of a uint32_t, so the row index GetICNBuilding derives from a single
    // set bit stays inside the table.
    constexpr size_t buildingBits = 32;

    // The town view's sheet of each building bit, one row per bit from the lowest, one column per race in the order
    // Knight, Barbarian, Sorceress, Warlock, Wizard, Necromancer; 0 where the race has no picture. The Knight farm and
    // the Necromancer captain's quarters are touched-up copies; the Necromancer's shrine uses the sheet its missing
    // tavern would have had.
    // clang-format off
    constexpr std::array<std::array<int, 6>, buildingBits> buildingSheets{ {
        { ICN::TWNKTHIE, ICN::TWNBTHIE, ICN::TWNSTHIE, ICN::TWNWTHIE, ICN::TWNZTHIE, ICN::TWNNTHIE }, // thieves' guild
        { ICN::TWNKTVRN, ICN::TWNBTVRN, ICN::TWNSTVRN, ICN::TWNWTVRN, ICN::TWNZTVRN, 0 }, // tavern
        { ICN::TWNKDOCK, ICN::TWNBDOCK, ICN::TWNSDOCK, ICN::TWNWDOCK, ICN::TWNZDOCK, ICN::TWNNDOCK }, // shipyard
        { ICN::TWNKWELL, ICN::TWNBWELL, ICN::TWNSWELL, ICN::TWNWWELL, ICN::TWNZWELL, ICN::TWNNWELL }, // well
        { ICN::TWNKSTAT, ICN::TWNBSTAT, ICN::TWNSSTAT, ICN::TWNWSTAT, ICN::TWNZSTAT, ICN::TWNNSTAT }, // statue
        { ICN::TWNKLTUR, ICN::TWNBLTUR, ICN::TWNSLTUR, ICN::TWNWLTUR, ICN::TWNZLTUR, ICN::TWNNLTUR }, // left turret
        { ICN::TWNKRTUR, ICN::TWNBRTUR, ICN::TWNSRTUR, ICN::TWNWRTUR, ICN::TWNZRTUR, ICN::TWNNRTUR }, // right turret
        { ICN::TWNKMARK, ICN::TWNBMARK, ICN::TWNSMARK, ICN::TWNWMARK, ICN::TWNZMARK, ICN::TWNNMARK }, // marketplace
        { norvane::AGG::KNIGHT_CASTLE_WELL, ICN::TWNBWEL2, ICN::TWNSWEL2, ICN::TWNWWEL2, ICN::TWNZWEL2, ICN::TWNNWEL2 }, // growth building
        { ICN::TWNKMOAT, ICN::TWNBMOAT, ICN::TWNSMOAT, ICN::TWNWMOAT, ICN::TWNZMOAT, ICN::TWNNMOAT }, // moat
        { ICN::TWNKSPEC, ICN::TWNBSPEC, ICN::TWNSSPEC, ICN::TWNWSPEC, ICN::TWNZSPEC, ICN::TWNNSPEC }, // special building
        { ICN::TWNKCSTL, ICN::TWNBCSTL, ICN::TWNSCSTL, ICN::TWNWCSTL, ICN::TWNZCSTL, ICN::TWNNCSTL }, // castle
        { ICN::TWNKCAPT, ICN::TWNBCAPT, ICN::TWNSCAPT, ICN::TWNWCAPT, ICN::TWNZCAPT, norvane::AGG::NECROMANCER_CAPTAIN_RIGHT }, // captain's quarters
        { 0, 0, 0, 0, 0, ICN::TWNNTVRN }, // shrine
        { ICN::TWNKMAGE, ICN::TWNBMAGE, ICN::TWNSMAGE, ICN::TWNWMAGE, ICN::TWNZMAGE, ICN::TWNNMAGE }, // guild 1
        { ICN::TWNKMAGE, ICN::TWNBMAGE, ICN::TWNSMAGE, ICN::TWNWMAGE, ICN::TWNZMAGE, ICN::TWNNMAGE }, // guild 2
        { ICN::TWNKMAGE, ICN::TWNBMAGE, ICN::TWNSMAGE, ICN::TWNWMAGE, ICN::TWNZMAGE, ICN::TWNNMAGE }, // guild 3
        { ICN::TWNKMAGE, ICN::TWNBMAGE, ICN::TWNSMAGE, ICN::TWNWMAGE, ICN::TWNZMAGE, ICN::TWNNMAGE }, // guild 4
        { ICN::TWNKMAGE, ICN::TWNBMAGE, ICN::TWNSMAGE, ICN::TWNWMAGE, ICN::TWNZMAGE, ICN::TWNNMAGE }, // guild 5
        { ICN::TWNKTENT, ICN::TWNBTENT, ICN::TWNSTENT, ICN::TWNWTENT, ICN::TWNZTENT, ICN::TWNNTENT }, // tent
        { ICN::TWNKDW_0, ICN::TWNBDW_0, ICN::TWNSDW_0, ICN::TWNWDW_0, ICN::TWNZDW_0, ICN::TWNNDW_0 }, // dwelling 1
        { ICN::TWNKDW_1, ICN::TWNBDW_1, ICN::TWNSDW_1, ICN::TWNWDW_1, ICN::TWNZDW_1, ICN::TWNNDW_1 }, // dwelling 2
        { ICN::TWNKDW_2, ICN::TWNBDW_2, ICN::TWNSDW_2, ICN::TWNWDW_2, ICN::TWNZDW_2, ICN::TWNNDW_2 }, // dwelling 3
        { ICN::TWNKDW_3, ICN::TWNBDW_3, ICN::TWNSDW_3, ICN::TWNWDW_3, ICN::TWNZDW_3, ICN::TWNNDW_3 }, // dwelling 4
        { ICN::TWNKDW_4, ICN::TWNBDW_4, ICN::TWNSDW_4, ICN::TWNWDW_4, ICN::TWNZDW_4, ICN::TWNNDW_4 }, // dwelling 5
        { ICN::TWNKDW_5, ICN::TWNBDW_5, ICN::TWNSDW_5, ICN::TWNWDW_5, ICN::TWNZDW_5, ICN::TWNNDW_5 }, // dwelling 6
        { ICN::TWNKUP_1, ICN::TWNBUP_1, ICN::TWNSUP_1, 0, 0, ICN::TWNNUP_1 }, // upgrade 2
        { ICN::TWNKUP_2, 0, ICN::TWNSUP_2, 0, ICN::TWNZUP_2, ICN::TWNNUP_2 }, // upgrade 3
        { ICN::TWNKUP_3, ICN::TWNBUP_3, ICN::TWNSUP_3, ICN::TWNWUP_3, 0, ICN::TWNNUP_3 }, // upgrade 4
        { ICN::TWNKUP_4, ICN::TWNBUP_4, 0, 0, ICN::TWNZUP_4, ICN::TWNNUP_4 }, // upgrade 5
        { ICN::TWNKUP_5, 0, 0, ICN::TWNWUP_5, ICN::TWNZUP_5, 0 }, // upgrade 6
        { 0, 0, 0, ICN::TWNWUP5B, 0, 0 }, // second upgrade 6
    } };
    // clang-format on

    struct RaceView
    {
        // The key that findRaceView compares; the other fields are reached only through a matching
        // entry.
        int race;
        // The column of buildingSheets.
        size_t column;
        // Frame 0 is the whole backdrop, and its size also sets the area that building sprites are
        // clipped to.
        int background;
        // Frame 0 is the still picture; frames 1 to 5 are the animation drawn over it.
        int water;
        // The sheet for a boat at the shipyard, handed out by GetICNBoat.
        int boat;
    };

    // The column numbers must follow the column order of buildingSheets. Swapping two of them
    // would give a race another race's buildings on its own background.
    constexpr std::array<RaceView, 6> raceViews{ { { Race::KNIGHT, 0, ICN::TOWNBKG0, ICN::TWNKEXT0, ICN::TWNKBOAT },
                                                   { Race::BARBARIAN, 1, ICN::TOWNBKG1, ICN::TWNBEXT0, ICN::TWNBBOAT },
                                                   { Race::SORCERESS, 2, ICN::TOWNBKG2, ICN::TWNSEXT0, ICN::TWNSBOAT },
                                                   { Race::WARLOCK, 3, ICN::TOWNBKG3, ICN::TWNWEXT0, ICN::TWNWBOAT },
                                                   { Race::WIZARD, 4, ICN::TOWNBKG4, ICN::TWNZEXT0, ICN::TWNZBOAT },
                                                   { Race::NECROMANCER, 5, ICN::TOWNBKG5, ICN::TWNNEXT0, ICN::TWNNBOAT } } };

    // Returns a pointer into the constant table, so it stays valid for the whole run and must not
    // be freed. A race without an entry gives nullptr, which callers have to test before using the
    // view.
    const RaceView * findRaceView( const int race )
    {
        for ( const RaceView & view : raceViews ) {
            if ( view.race == race ) {
                return &view;
            }
        }
        return nullptr;
    }

    bool isMageGuild( const uint32_t building )
    {
        // The range alone would also accept several guild bits together. The last test rejects
        // those: for bits 1 and 2 set, 3 & 2 is 2, not 0.
        return building >= BUILD_MAGEGUILD1 && building <= BUILD_MAGEGUILD5 && ( building & ( building - 1 ) ) == 0;
    }

    // 1 to 5 for a guild level bit.
    int mageGuildLevel( const uint32_t building )
    {
        // Counts the shifts from the first guild bit to the one passed: BUILD_MAGEGUILD3 takes two
        // shifts and gives 3. The loop ends only on an exact match, so the argument must be a
        // single guild bit, as isMageGuild checks. It also relies on the five guild bits being
        // adjacent.
        int level = 1;
        for ( uint32_t bit = BUILD_MAGEGUILD1; bit != building; bit <<= 1 ) {
            ++level;
        }
        return level;
    }

    bool isUpgradableDwelling( const uint32_t building )
    {
        // Covers the base bits of dwellings 2 to 6. The first dwelling is left out, having no
        // upgrade row in buildingSheets, and the upgrade bits themselves are not matched either.
        return building >= DWELLING_MONSTER2 && building <= DWELLING_MONSTER6 && ( building & ( building - 1 ) ) == 0;
    }

    using Offset = norvane::PointBase2D<int>;
    using Area = norvane::RectBase2D<int, int>;

    // The rectangle that building sprites are clipped to: the background's size placed at the
    // view's offset. A race without a view gets a rectangle of zero size, which leaves no room for
    // any sprite.
    Area CastleGetMaxArea( const Castle & castle, const Offset & offset )
    {
        const RaceView * view = findRaceView( castle.GetRace() );
        if ( view == nullptr ) {
            return { offset.x, offset.y, 0, 0 };
        }
        const norvane::Sprite & background = norvane::AGG::GetICN( view->background, 0 );
        return { offset.x, offset.y, background.width(), background.height() };
    }

    // A frame of a sheet at the view's offset plus its own.
    void drawFrame( const int sheet, const uint32_t frame, const Offset & offset, const Area & area, const uint8_t alpha )
    {
        const norvane::Sprite & sprite = norvane::AGG::GetICN( sheet, frame );
        // The sprite's own x and y hold its place within the town view, so adding the offset is
        // enough to move the whole town on the display.
        CastleDialog::RedrawBuildingSpriteToArea( sprite, offset.x + sprite.x(), offset.y + sprite.y(), area, alpha );
    }

    // The frame that animates the start frame at this tick, when the sheet has one.
    void drawAnimationFrame( const int sheet, const uint32_t start, const uint32_t animationIndex, const Offset & offset, const Area & area,
                             const uint8_t alpha )
    {
        const uint32_t frame = ICN::AnimationFrame( sheet, start, animationIndex, false );
        // Frame 0 stands for no animation here. Drawing it would only repeat the still picture,
        // and during a fade it would be blended a second time.
        if ( frame != 0 ) {
            drawFrame( sheet, frame, offset, area, alpha );
        }
    }

    // The pieces that join two neighbouring buildings. The building passed counts as present while it fades in (alpha
    // below 255), its partner only when built.
    void redrawBuildingConnection( const Castle & castle, const Offset & offset, const uint32_t building, const uint8_t alpha )
    {
        // A building that is fading in is not built yet, so a partial alpha has to count as
        // presence. At 255 only the castle's own record decides.
        const bool present = alpha < 255 || castle.isBuild( building );
        if ( !present ) {
            return;
        }
        const Area area = CastleGetMaxArea( castle, offset );

        switch ( castle.GetRace() ) {
            case Race::BARBARIAN:
                // Each pair is tested in both directions, because either half may be the one
                // passed in. The partner has to be built already, so a piece never appears next to
                // an empty place.
                if ( ( isMageGuild( building ) && castle.isBuild( BUILD_SPEC ) ) ||
                     ( building == BUILD_SPEC && castle.isBuild( BUILD_MAGEGUILD1 ) ) ) {
                    drawFrame( ICN::TWNBEXT2, 0, offset, area, alpha );
                }
                else if ( ( building == DWELLING_MONSTER3 && castle.isBuild( BUILD_THIEVESGUILD ) ) ||
                          ( building == BUILD_THIEVESGUILD && castle.isBuild( DWELLING_MONSTER3 ) ) ) {
                    drawFrame( ICN::TWNBEXT3, 0, offset, area, alpha );
                }
                break;
            case Race::NECROMANCER:
                // The same two-way test for the Necromancer: the piece needs the captain's
                // quarters and the castle, whichever of them is passed.
                if ( ( building == BUILD_CAPTAIN && castle.isBuild( BUILD_CASTLE ) ) ||
                     ( building == BUILD_CASTLE && castle.isBuild( BUILD_CAPTAIN ) ) ) {
                    drawFrame( norvane::AGG::NECROMANCER_CAPTAIN_LEFT, 0, offset, area, alpha );
                }
                break;
            default:
                break;
        }
    }

    // Built entries that join a neighbour: the Barbarian guild's top level and thieves' guild, the Necromancer
    // captain's quarters.
    bool hasConnection( const Castle & castle, const uint32_t building )
    {
        // Names only one side of each pair, so a walk over the built entries draws a joining piece
        // once rather than once per neighbour. For the mage guild only the top level counts: with
        // level 3 built, the entries for levels 1 and 2 give false and level 3 gives true.
        switch ( castle.GetRace() ) {
            case Race::BARBARIAN:
                return building == BUILD_THIEVESGUILD ||
                       ( isMageGuild( building ) && mageGuildLevel( building ) == castle.GetLevelMageGuild() );
            case Race::NECROMANCER:
                return building == BUILD_CAPTAIN;
            default:
                return false;
        }
    }

    // An unbuilt building fading in brings its connection piece with it.
    bool fadesWithConnection( const Castle & castle, const uint32_t building )
    {
        // Differs from hasConnection in the guild test, as the level is still to come: with level
        // 2 built, level 3 fading in matches. The partners not named here, such as BUILD_SPEC, get
        // their fading piece from the built neighbour's entry in redrawBuiltDuringFade.
        switch ( castle.GetRace() ) {
            case Race::BARBARIAN:
                return building == BUILD_THIEVESGUILD ||
                       ( isMageGuild( building ) && mageGuildLevel( building ) > castle.GetLevelMageGuild() );
            case Race::NECROMANCER:
                return building == BUILD_CAPTAIN;
            default:
                return false;
        }
    }

    // Draws one built entry fully opaque: main picture, then extra parts, then the joining piece,
    // so that the piece covers the edges of what lies under it.
    void redrawBuiltWithoutFade( const Castle & castle, const Offset & offset, const uint32_t building, const uint32_t animationIndex )
    {
        CastleDialog::CastleRedrawBuilding( castle, offset, building, animationIndex, 255 );
        if ( building != BUILD_TENT ) {
            CastleDialog::CastleRedrawBuildingExtended( castle, offset, building, animationIndex, 255 );
        }
        if ( hasConnection( castle, building ) ) {
            redrawBuildingConnection( castle, offset, building, 255 );
        }
    }

    // Draws an entry that is already built while something fades in. It stays opaque itself; the
    // fade's alpha is used only for a boat and for a joining piece that belongs to the building
    // fading in.
    void redrawBuiltDuringFade( const Castle & castle, const Offset & offset, const uint32_t building,
                                const CastleDialog::FadeBuilding & fade, const uint32_t animationIndex )
    {
        CastleDialog::CastleRedrawBuilding( castle, offset, building, animationIndex, 255 );
        if ( building == BUILD_SHIPYARD ) {
            // A boat being bought fades in at the shipyard, which stays as it is.
            const uint8_t alpha = fade.GetBuild() == BUILD_SHIPYARD ? fade.GetAlpha() : 255;
            CastleDialog::CastleRedrawBuildingExtended( castle, offset, building, animationIndex, alpha );
            return;
        }
        if ( building == BUILD_TENT ) {
            return;
        }
        CastleDialog::CastleRedrawBuildingExtended( castle, offset, building, animationIndex, 255 );
        if ( hasConnection( castle, building ) ) {
            // Handles a partner that fades in beside this built entry. If a Barbarian has a mage
            // guild and BUILD_SPEC is at alpha 120, the guild's top level draws their joining
            // piece at 120 here. The next call draws nothing for that pair, since it needs
            // BUILD_SPEC to be built.
            redrawBuildingConnection( castle, offset, fade.GetBuild(), fade.GetAlpha() );
            redrawBuildingConnection( castle, offset, building, 255 );
        }
    }

    // Paints from back to front: background, river, water, then the entries in list order, so
    // later buildings cover earlier ones. Changing the order of these steps changes what hides
    // what.
    void CastleRedrawCurrentBuilding( const Castle & castle, const Offset & offset, const CastleDialog::CacheBuildings & orders,
                                      const CastleDialog::FadeBuilding & fade, const uint32_t animationIndex )
    {
        const RaceView * view = findRaceView( castle.GetRace() );
        const Area area = CastleGetMaxArea( castle, offset );
        norvane::Display & display = norvane::Display::instance();

        // The background is a plain picture under everything: copied whole, without transparency.
        if ( view != nullptr ) {
            const norvane::Sprite & background = norvane::AGG::GetICN( view->background, 0 );
            norvane::Copy( background, 0, 0, display, offset.x, offset.y, background.width(), background.height() );
        }

        // The river runs out of the view's frame on purpose.
        if ( castle.GetRace() == Race::BARBARIAN ) {
            // Cycles through frames 1 to 5: tick 0 gives 1, tick 4 gives 5 and tick 5 gives 1
            // again.
            const norvane::Sprite & river = norvane::AGG::GetICN( ICN::TWNBEXT1, animationIndex % 5 + 1 );
            norvane::Blit( river, display, offset.x + river.x(), offset.y + river.y() );
        }

        // The Wizard's water is drawn in every case. Other races get it only near the sea and
        // while no shipyard stands.
        if ( view != nullptr && ( castle.GetRace() == Race::WIZARD || ( !castle.isBuild( BUILD_SHIPYARD ) && castle.HaveNearlySea() ) ) ) {
            drawFrame( view->water, 0, offset, area, 255 );
            drawFrame( view->water, animationIndex % 5 + 1, offset, area, 255 );
        }

        // With no fade running only built entries are drawn; the list also holds buildings the
        // town does not have yet.
        if ( fade.GetBuild() == BUILD_NOTHING ) {
            for ( const CastleDialog::builds_t & entry : orders ) {
                if ( castle.isBuild( entry.id ) ) {
                    redrawBuiltWithoutFade( castle, offset, entry.id, animationIndex );
                }
            }
            return;
        }

        // The building fading in takes its place from the list, which decides what covers it. If
        // the list has no such entry, drawing ends with the background, river and water.
        const bool fadeInCache = std::any_of( orders.begin(), orders.end(),
                                              [&fade]( const CastleDialog::builds_t & entry ) { return entry.id == fade.GetBuild(); } );
        if ( !fadeInCache ) {
            return;
        }

        for ( const CastleDialog::builds_t & entry : orders ) {
            if ( castle.isBuild( entry.id ) ) {
                redrawBuiltDuringFade( castle, offset, entry.id, fade, animationIndex );
            }
            else if ( entry.id == fade.GetBuild() ) {
                CastleDialog::CastleRedrawBuilding( castle, offset, entry.id, animationIndex, fade.GetAlpha() );
                if ( entry.id != BUILD_TENT ) {
                    CastleDialog::CastleRedrawBuildingExtended( castle, offset, entry.id, animationIndex, fade.GetAlpha() );
                }
                if ( fadesWithConnection( castle, entry.id ) ) {
                    redrawBuildingConnection( castle, offset, entry.id, fade.GetAlpha() );
                }
            }
        }
    }
} // namespace

// Stores the race's buildings in drawing order, each with its area moved by the offset into
// display coordinates. The list depends on race and map version, not on what is built, so a new
// building does not make it stale. A different offset does, because the areas are shifted here
// once.
CastleDialog::CacheBuildings::CacheBuildings( const Castle & castle, const norvane::PointBase2D<int> & offset )
{
    // Version 1 of the current map file selects one drawing order and any other value the second,
    // so the map's information has to be loaded before this runs.
    const GameVersion version = Settings::Get().CurrentFileInfo().version == 1 ? GameVersion::BRANNOCK : GameVersion::CAIRNHOLT;
    const std::vector<building_t> order = norvane::getBuildingDrawingPriorities( castle.GetRace(), version );
    reserve( order.size() );
    for ( const building_t building : order ) {
        norvane::RectBase2D<int, int> area = norvane::getCastleBuildingArea( castle.GetRace(), building );
        area.x += offset.x;
        area.y += offset.y;
        emplace_back( building, area );
    }
}

// Starts from fully transparent. Calling it during another fade replaces that one, as there is
// room for a single building.
void CastleDialog::FadeBuilding::StartFadeBuilding( const uint32_t building )
{
    _alpha = 0;
    _build = building;
}

// Moves the fade on by one step when its delay has passed. It returns true only if the alpha
// changed, so the result tells the caller that a redraw is worthwhile.
bool CastleDialog::FadeBuilding::UpdateFadeBuilding()
{
    // An alpha of 255 means finished or stopped. Testing it first keeps an idle fade from querying
    // the animation delay.
    if ( _alpha == 255 ) {
        return false;
    }
    if ( !Game::validateAnimationDelay( Game::DELAY_BUILDING_FADE ) ) {
        return false;
    }
    // 17 steps in all: 0, 15, ..., 240, then straight to 255.
    _alpha = _alpha < 240 ? static_cast<uint8_t>( _alpha + 15 ) : uint8_t{ 255 };
    return true;
}

// Returns to the idle state, in which UpdateFadeBuilding gives false and drawing takes the path
// without a fade. That path shows built entries only, so the building must be recorded as built by
// then or its picture disappears. With nothing fading the call has no effect.
void CastleDialog::FadeBuilding::StopFadeBuilding()
{
    if ( _build != BUILD_NOTHING ) {
        _build = BUILD_NOTHING;
        _alpha = 255;
    }
}

void CastleDialog::RedrawAllBuilding( const Castle & castle, const norvane::PointBase2D<int> & offset, const CacheBuildings & orders,
                                      const FadeBuilding & alphaBuilding, const uint32_t animationIndex )
{
    CastleRedrawCurrentBuilding( castle, offset, orders, alphaBuilding, animationIndex );
    // The name goes last so that no building or water covers the banner.
    norvane::drawCastleName( castle, norvane::Display::instance(), offset );
}

// Draws a building's main picture and its animation frame at the given alpha. It does not check
// that the building is built, which is what lets the same code show one that is still fading in;
// the callers decide what is due.
void CastleDialog::CastleRedrawBuilding( const Castle & castle, const norvane::PointBase2D<int> & offset, uint32_t building,
                                         const uint32_t animationIndex, const uint8_t alpha )
{
    if ( building == BUILD_TENT ) {
        return;
    }
    // A dwelling shows its highest built upgrade.
    if ( isUpgradableDwelling( building ) ) {
        // The bit is replaced before the sheet is looked up, so a dwelling's single entry in the
        // list also serves its upgrades.
        building = castle.GetActualDwelling( building );
    }

    const int race = castle.GetRace();
    const int sheet = Castle::GetICNBuilding( building, race );
    uint32_t frame = 0;
    if ( isMageGuild( building ) ) {
        const int level = mageGuildLevel( building );
        // Each level's picture holds the levels below it.
        if ( level < castle.GetLevelMageGuild() ) {
            return;
        }
        // The Necromancer's sheet has its level pictures six frames apart, the others one apart:
        // level 3 is frame 12 for the Necromancer and frame 2 for the rest.
        frame = static_cast<uint32_t>( race == Race::NECROMANCER ? 6 * ( level - 1 ) : level - 1 );
    }
    // No sheet means this race has no picture for the building, as with the Necromancer's tavern.
    if ( sheet == 0 ) {
        return;
    }

    const Area area = CastleGetMaxArea( castle, offset );
    drawFrame( sheet, frame, offset, area, alpha );

    // The Knight's right turret stands in front of the castle: the castle's animation goes on top of the turret.
    if ( race == Race::KNIGHT && castle.isBuild( BUILD_RIGHTTURRET ) && castle.isBuild( BUILD_CASTLE ) ) {
        // The castle's still picture is already drawn above; only its animation waits for the
        // turret's turn.
        if ( building == BUILD_CASTLE ) {
            return;
        }
        if ( building == BUILD_RIGHTTURRET ) {
            drawAnimationFrame( sheet, frame, animationIndex, offset, area, alpha );
            // The castle's animation is looked up from its own sheet with start frame 0, not from
            // the turret's sheet and frame.
            drawAnimationFrame( Castle::GetICNBuilding( BUILD_CASTLE, race ), 0, animationIndex, offset, area, alpha );
            return;
        }
    }
    drawAnimationFrame( sheet, frame, animationIndex, offset, area, alpha );
}

// Draws the parts that depend on more than the building itself: the boat at the shipyard, the
// Sorceress's growth building beside a statue, and the left parts used where no castle stands. For
// other cases it does nothing, so callers can pass any building.
void CastleDialog::CastleRedrawBuildingExtended( const Castle & castle, const norvane::PointBase2D<int> & offset, const uint32_t building,
                                                 const uint32_t animationIndex, const uint8_t alpha )
{
    const int race = castle.GetRace();
    const Area area = CastleGetMaxArea( castle, offset );

    if ( building == BUILD_SHIPYARD ) {
        // The boat has a sheet of its own and is drawn over the shipyard. Its alpha can differ
        // from the shipyard's, which is how a purchase fades in.
        if ( castle.PresentBoat() ) {
            const int boat = Castle::GetICNBoat( race );
            drawFrame( boat, 0, offset, area, alpha );
            drawAnimationFrame( boat, 0, animationIndex, offset, area, alpha );
        }
        else {
            drawAnimationFrame( Castle::GetICNBuilding( BUILD_SHIPYARD, race ), 0, animationIndex, offset, area, alpha );
        }
        return;
    }

    if ( building == BUILD_WEL2 && race == Race::SORCERESS ) {
        // With the statue built, a different picture is used for the growth building. It is drawn
        // over the ordinary one that CastleRedrawBuilding has already put there, so this call has
        // to come second.
        const int sheet = castle.isBuild( BUILD_STATUE ) ? ICN::TWNSEXT1 : Castle::GetICNBuilding( BUILD_WEL2, race );
        drawFrame( sheet, 0, offset, area, alpha );
        drawAnimationFrame( sheet, 0, animationIndex, offset, area, alpha );
        return;
    }

    // Without the castle the Knight farm and the Barbarian captain's quarters would end in the castle's gap: the left
    // parts close them. They are placed against their building, not at their own offsets.
    if ( building == BUILD_WEL2 && race == Race::KNIGHT && !castle.isCastle() ) {
        const norvane::Sprite & farm = norvane::AGG::GetICN( norvane::AGG::KNIGHT_CASTLE_WELL, 0 );
        const norvane::Sprite & left = norvane::AGG::GetICN( norvane::AGG::KNIGHT_CASTLE_LEFT_FARM, 0 );
        // Subtracting the width makes the part end where the farm begins: with the farm at x 300
        // and a part 40 wide, it covers 260 to 299. The tops are level.
        CastleDialog::RedrawBuildingSpriteToArea( left, offset.x + farm.x() - left.width(), offset.y + farm.y(), area, alpha );
        return;
    }

    if ( building == BUILD_CAPTAIN && race == Race::BARBARIAN && !castle.isCastle() ) {
        const norvane::Sprite & captain = norvane::AGG::GetICN( ICN::TWNBCAPT, 0 );
        const norvane::Sprite & left = norvane::AGG::GetICN( norvane::AGG::BARBARIAN_CAPTAIN_LEFT, 0 );
        // Placed against the left edge in the same way, but here the part's own offset is added as
        // a further shift, unlike the Knight's.
        CastleDialog::RedrawBuildingSpriteToArea( left, offset.x + captain.x() - left.width() + left.x(), offset.y + captain.y() + left.y(),
                                                  area, alpha );
    }
}

// Draws only the part of a sprite that lies inside the area. Fixed4Blit gives the rectangle to
// read from the sprite and the point to write it to: a sprite 50 wide that starts 10 pixels left
// of the area is read from column 10, 40 wide, and written at the area's edge.
void CastleDialog::RedrawBuildingSpriteToArea( const norvane::Sprite & sprite, const int32_t x, const int32_t y,
                                               const norvane::RectBase2D<int, int> & area, const uint8_t alpha )
{
    const std::pair<norvane::Rect, norvane::Point> part = norvane::Fixed4Blit( { x, y, sprite.width(), sprite.height() }, area );
    const norvane::Rect & source = part.first;
    // Nothing is left when the sprite lies wholly outside the area or the area is empty.
    if ( source.width <= 0 || source.height <= 0 ) {
        return;
    }
    norvane::Display & display = norvane::Display::instance();
    // Full alpha needs no blending, so the plain blit gives the same picture with less work.
    if ( alpha == 255 ) {
        norvane::Blit( sprite, source.x, source.y, display, part.second.x, part.second.y, source.width, source.height );
    }
    else {
        norvane::AlphaBlit( sprite, source.x, source.y, display, part.second.x, part.second.y, source.width, source.height, alpha );
    }
}

// Hands out a reference to one counter shared by all callers, so a change made through it lasts
// for the rest of the run. It starts at 0. The drawing functions take the tick as an argument and
// do not read this counter themselves.
uint32_t & castleAnimationIndex()
{
    static uint32_t index = 0;
    return index;
}

int Castle::GetICNBuilding( const uint32_t building, const int race )
{
    const RaceView * view = findRaceView( race );
    // Exactly one bit must be set. Zero would never shift down to 1, so the loop below could not
    // end, and a combination would be taken for its highest bit. These cases and an unknown race
    // give 0, which callers treat as no picture.
    if ( view == nullptr || building == BUILD_NOTHING || ( building & ( building - 1 ) ) != 0 ) {
        return 0;
    }
    size_t bit = 0;
    // The number of shifts is the row: 8 becomes 1 after three, so row 3 is the well, and column 4
    // makes it the Wizard's, ICN::TWNZWELL.
    while ( ( building >> bit ) != 1 ) {
        ++bit;
    }
    return buildingSheets[bit][view->column];
}

// Gives 0 for a race without a view, matching the no-sheet value of GetICNBuilding.
int Castle::GetICNBoat( const int race )
{
    const RaceView * view = findRaceView( race );
    return view == nullptr ? 0 : view->boat;
}
