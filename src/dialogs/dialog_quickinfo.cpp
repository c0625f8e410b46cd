/*
 * Composes and shows the pop-up boxes that describe a map tile, a castle or a hero while the right
 * mouse button is held. For a tile, the viewer and the scouting level are worked out first, then
 * turned into one text, and the drawing starts after that. For a castle or a hero, the radar is
 * first centred on the object, and what the viewer may know decides which parts are drawn. The
 * three boxes share one course: find the corner, save the screen under it, draw, and hand over to
 * holdBox, which waits and cleans up. The settings, the world and the display are global state, so
 * the text depends on the player whose turn it is.
 */
#include "dialog_quickinfo.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "agg_image.h"
#include "army.h"
#include "artifact.h"
#include "captain.h"
#include "castle.h"
#include "castle_ui.h"
#include "color.h"
#include "cursor.h"
#include "game.h"
#include "ground.h"
#include "heroes.h"
#include "heroes_base.h"
#include "icn.h"
#include "image.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "interface_radar.h"
#include "kingdom.h"
#include "localevent.h"
#include "players.h"
#include "logging.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "profit.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "skill.h"
#include "spell.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "troop.h"
#include "ui_text.h"
#include "world.h"

namespace {
    // The hero's visions are being cast: his scouting reaches as far as his visions.
    constexpr uint32_t heroVisionsMode = 0x4000;

    // A road costs the same to everyone, whatever lies under it.
    constexpr int roadPenalty = 75;

    // The frame of the first of the two flags of a colour in the flag sheet.
    uint32_t colorFlagIndex( const int color )
    {
        // The colours own neighbouring pairs of frames, so the results are even and drawFlags adds
        // 1 for the second flag: red gives 4 and 5. An unlisted value falls back to the blue pair.
        switch ( color ) {
        case Color::NONE:
            return 12;
        case Color::BLUE:
            return 0;
        case Color::GREEN:
            return 2;
        case Color::RED:
            return 4;
        case Color::YELLOW:
            return 6;
        case Color::ORANGE:
            return 8;
        case Color::PURPLE:
            return 10;
        default:
            return 0;
        }
    }

    const Kingdom & viewerKingdom( const Dialog::QuickInfoViewer & viewer )
    {
        return world.GetKingdom( viewer.color );
    }

    bool extendedScouting()
    {
        return Settings::Get().ExtWorldScouteExtended();
    }

    const char * visitedText( const bool visited )
    {
        return visited ? Translation::gettext( "(already visited)" ) : Translation::gettext( "(not visited)" );
    }

    // The visit is looked up for the whole kingdom and this tile, so it holds whichever of the
    // player's heroes came here.
    std::string showGlobalVisitInfo( const Maps::Tiles & tile, const Kingdom & kingdom )
    {
        std::string text = MP2::StringObject( tile.GetObject( false ), 1 );
        text += "\n \n";
        text += visitedText( kingdom.isVisited( tile ) );
        return text;
    }

    std::string getMinesIncomeString( const int resource )
    {
        // An income of 2 becomes " (+2)" with its leading space. Zero or less gives an empty
        // string, so callers append the result without a check.
        const int32_t income = ProfitConditions::FromMine( resource ).Get( resource );
        if ( income <= 0 ) {
            return {};
        }
        return " (+" + std::to_string( income ) + ")";
    }

    // The count text lower-cased and the monster named in the singular only for exactly one at the exact level.
    std::string countedMonster( const char * pattern, const Troop & troop, const int level )
    {
        std::string text = pattern;
        StringReplace( text, "%{count}", Translation::StringLower( Game::CountScoute( troop.GetCount(), level, false ) ) );
        // Naming one creature in the singular at a lower level would give away a number that the
        // count text is meant to leave vague.
        const bool single = troop.GetCount() == 1 && level == Skill::Level::EXPERT;
        StringReplace( text, "%{monster}", Translation::StringLower( single ? troop.GetName() : troop.GetMultiName() ) );
        return text;
    }

    int mineResource( const Maps::Tiles & tile )
    {
        return tile.QuantityResourceCount().resourceType;
    }

    // Builds the object's name first and then, if the viewer may know of it, a guard line. An
    // object without a valid troop ends after the name.
    std::string guardedObjectText( const Maps::Tiles & tile, const Dialog::QuickInfoViewer & viewer, const int level )
    {
        const MP2::MapObjectType object = tile.GetObject( false );
        const int owner = tile.QuantityColor();
        // Without the test for NONE, an unowned object would count as owned by a viewer who has no
        // colour.
        const bool ownedByViewer = owner == viewer.color && viewer.color != Color::NONE;
        const bool abandonedMine = object == MP2::OBJ_ABANDONED_MINE || object == MP2::OBJ_NON_ACTION_ABANDONED_MINE;

        std::string text;
        if ( object == MP2::OBJ_MINES ) {
            const int resource = mineResource( tile );
            text = Maps::GetMinesName( resource );
            // The income is appended here whoever owns the mine, unlike the mine row of
            // objectKindText, which asks for the owner.
            text += getMinesIncomeString( resource );
        }
        else if ( abandonedMine ) {
            text = tile.GetObjectSpriteIndex() == 5 ? MP2::StringObject( object, 1 ) : Maps::GetMinesName( mineResource( tile ) );
        }
        else {
            text = MP2::StringObject( object, 1 );
        }

        const Troop troop = tile.QuantityTroop();
        // Three things open the guard line: ownership, an abandoned mine, or a scouting level
        // above 0 with extended scouting switched on. The abandoned mine passes even at level 0,
        // which the branches below must handle.
        if ( !troop.isValid() || !( ownedByViewer || abandonedMine || ( level > 0 && extendedScouting() ) ) ) {
            return text;
        }

        text += "\n \n";
        if ( ownedByViewer ) {
            // The owner gets the exact count whatever the scouting level, as his own level may
            // well be 0 when no hero is near.
            text += countedMonster( Translation::gettext( "guarded by %{count} %{monster}" ), troop, Skill::Level::EXPERT );
        }
        else if ( level == 0 ) {
            // Level 0 gets this far for an abandoned mine alone, because the other way in for a
            // viewer who is not the owner needs a level above 0. The troop is then described by
            // its size in words.
            text += Translation::gettext( "guarded by " );
            text += Translation::StringLower( Army::TroopSizeString( troop ) );
        }
        else {
            text += countedMonster( Translation::gettext( "guarded by %{count} %{monster}" ), troop, level );
        }
        return text;
    }

    std::string placeText( const Maps::Tiles & tile, const MP2::MapObjectType object, const Dialog::QuickInfoViewer & viewer )
    {
        // Most tiles of a map are bare ground: one allocation for the whole text.
        std::string text;
        text.reserve( 64 );
        // The order matters: a coast is named before a road, and a road before the ground under
        // it.
        if ( object == MP2::OBJ_COAST ) {
            text = MP2::StringObject( MP2::OBJ_COAST, 1 );
        }
        else if ( tile.isRoad() ) {
            text = Translation::gettext( "Road" );
        }
        else {
            text = Maps::Ground::String( tile.GetGround() );
        }
        text += "\n \n";
        text += tile.GoodForUltimateArtifact() ? Translation::gettext( "(digging ok)" ) : Translation::gettext( "(no digging)" );

        // The penalty depends on the hero's Pathfinding, so without a hero there is nothing to
        // compute and the line is left out.
        if ( viewer.hero != nullptr && Settings::Get().ExtWorldShowTerrainPenalty() ) {
            const int penalty = tile.isRoad() ? roadPenalty
                                              : Maps::Ground::GetPenalty( tile, viewer.hero->GetLevelSkill( Skill::Secondary::PATHFINDING ) );
            // A penalty of 0 is not worth a line, so the text then ends with the digging remark.
            if ( penalty != 0 ) {
                // The count goes where the translated line names it, written straight into the text.
                const std::string_view line = Translation::gettext( "penalty: %{cost}" );
                const std::string_view placeholder = "%{cost}";
                // With the English pattern the placeholder is found at 9, so a road gives
                // "penalty: " followed by 75 and an empty rest. The placeholder may stand
                // elsewhere in a translation, and if it is absent the line goes in whole, without
                // the number.
                const size_t at = line.find( placeholder );
                text += '\n';
                if ( at == std::string_view::npos ) {
                    text += line;
                }
                else {
                    text += line.substr( 0, at );
                    text += std::to_string( penalty );
                    text += line.substr( at + placeholder.size() );
                }
            }
        }
        return text;
    }

    std::string inParentheses( const std::string & text )
    {
        // The newline comes first so that several remarks can be appended one after another, each
        // on its own line.
        return "\n(" + text + ")";
    }

    // Picks the text by type, while the name comes from the tile's GetObject( false ). The two may
    // differ, and a type without a row of its own still ends with that name.
    std::string objectKindText( const Maps::Tiles & tile, const MP2::MapObjectType type, const Dialog::QuickInfoViewer & viewer,
                                const int level )
    {
        // Bare places are answered first, before the kingdom and the object's name are looked up,
        // since they need neither.
        switch ( type ) {
        case MP2::OBJ_NONE:
        case MP2::OBJ_COAST:
        case MP2::OBJ_EVENT:
            return placeText( tile, type, viewer );
        default:
            break;
        }

        const Kingdom & kingdom = viewerKingdom( viewer );
        const MP2::MapObjectType under = tile.GetObject( false );
        // Not const: the rows that tell the name alone hand it over without a copy.
        std::string name = MP2::StringObject( under, 1 );
        // Both parts are needed: with extended scouting switched off, a high level opens none of
        // the rows that ask for detail.
        const bool detail = level > 0 && extendedScouting();
        // The owner is looked up among the captured objects: only the rows that tell an output ask.
        const auto ownedByViewer = [&tile, &viewer]() { return viewer.color != Color::NONE && tile.QuantityColor() == viewer.color; };

        switch ( type ) {

        case MP2::OBJ_MINES: {
            const int resource = mineResource( tile );
            std::string text = Maps::GetMinesName( resource );
            // Other viewers see the mine's kind without its income.
            if ( ownedByViewer() ) {
                text += getMinesIncomeString( resource );
            }
            return text;
        }

        case MP2::OBJ_ALCHEMIST_LAB:
        case MP2::OBJ_SAWMILL:
            // The type picks the resource: wood for the sawmill, mercury for the laboratory.
            return ownedByViewer() ? name + getMinesIncomeString( type == MP2::OBJ_SAWMILL ? Resource::WOOD : Resource::MERCURY ) : name;

        case MP2::OBJ_WATER_WHEEL:
        case MP2::OBJ_WINDMILL:
        case MP2::OBJ_MAGIC_GARDEN:
            // When these objects can be captured, the visit remark is dropped and the name stands
            // alone.
            return Settings::Get().ExtWorldExtObjectsCaptured() ? name : showGlobalVisitInfo( tile, kingdom );

        case MP2::OBJ_OBELISK:
        case MP2::OBJ_ARTESIAN_SPRING:
        case MP2::OBJ_SKELETON:
        case MP2::OBJ_DAEMON_CAVE:
        case MP2::OBJ_GRAVEYARD:
        case MP2::OBJ_SHIPWRECK:
        case MP2::OBJ_PYRAMID:
        case MP2::OBJ_WAGON:
        case MP2::OBJ_LEAN_TO:
        case MP2::OBJ_DERELICT_SHIP:
            return showGlobalVisitInfo( tile, kingdom );

        case MP2::OBJ_MAGELLANS_MAPS:
            // The object's type is passed here instead of the tile, so every object of this type
            // on the map gives the same answer.
            return name + "\n \n" + visitedText( kingdom.isVisited( static_cast<int32_t>( MP2::OBJ_MAGELLANS_MAPS ) ) );

        case MP2::OBJ_ARCHERS_HOUSE:
        case MP2::OBJ_GOBLIN_HUT:
        case MP2::OBJ_DWARF_COTTAGE:
        case MP2::OBJ_PEASANT_HUT:
        case MP2::OBJ_DRAGON_CITY:
        case MP2::OBJ_DESERT_TENT:
        case MP2::OBJ_WAGON_CAMP:
        case MP2::OBJ_WATCH_TOWER:
        case MP2::OBJ_TREE_HOUSE:
        case MP2::OBJ_TREE_CITY:
        case MP2::OBJ_RUINS:
        case MP2::OBJ_THATCHED_HUT:
        case MP2::OBJ_HALFLING_HOLE:
        case MP2::OBJ_CITY_OF_THE_DEAD:
        case MP2::OBJ_EXCAVATION:
        case MP2::OBJ_TROLL_BRIDGE:
        case MP2::OBJ_CAVE:
        case MP2::OBJ_BARROW_MOUNDS:
        case MP2::OBJ_FIRE_SUMMONING_ALTAR:
        case MP2::OBJ_AIR_SUMMONING_ALTAR:
        case MP2::OBJ_EARTH_SUMMONING_ALTAR:
        case MP2::OBJ_WATER_SUMMONING_ALTAR: {
            // A visit by the kingdom or scouting detail opens the row. Without either the name
            // stands alone, and not even an empty dwelling is revealed.
            const bool visited = kingdom.isVisited( tile );
            if ( !visited && !detail ) {
                return name;
            }
            const Troop troop = tile.QuantityTroop();
            // An invalid troop means that nobody is left to hire, which is said in words instead
            // of showing a count.
            if ( !troop.isValid() ) {
                return name + '\n' + Translation::gettext( "(empty)" );
            }
            std::string line = Translation::gettext( "(available: %{count})" );
            // A visit outranks scouting: a visited dwelling shows its count at EXPERT even at
            // level 0, while an unvisited one seen at level 2 is counted at level 2.
            StringReplace( line, "%{count}", Game::CountScoute( troop.GetCount(), visited ? Skill::Level::EXPERT : level, false ) );
            return name + '\n' + line;
        }

        case MP2::OBJ_MONSTER: {
            const Troop troop = tile.QuantityTroop();
            // QuickInfoScoutingLevel already answers EXPERT for a tile under the crystal ball, so
            // the level passed on fits this test. A caller that supplies its own level must keep
            // the two in step.
            if ( kingdom.IsTileVisibleFromCrystalBall( tile.GetIndex() ) || detail ) {
                return countedMonster( "%{count} %{monster}", troop, level );
            }
            // Without that knowledge the size is told in words, with no count.
            return Army::TroopSizeString( troop );
        }

        case MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE:
        case MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE:
        case MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE: {
            // The circle sets the level needed: 1, 2 or 3. A level of 2 therefore reveals the
            // spell of the first two kinds of shrine but not of the third.
            const bool levelEnough = type == MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE    ? level >= 1
                                     : type == MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE ? level >= 2
                                                                                    : level == 3;
            // A kingdom that has visited the shrine knows the spell already, whatever its hero's
            // level and the setting.
            if ( !kingdom.isVisited( tile ) && !( extendedScouting() && levelEnough ) ) {
                return name;
            }
            const Spell spell = tile.QuantitySpell();
            std::string text = name + inParentheses( spell.GetName() );
            // This remark follows the spell's name, so it cannot give away a spell that the viewer
            // may not see.
            if ( viewer.hero != nullptr && viewer.hero->HaveSpell( spell ) ) {
                text += inParentheses( Translation::gettext( "already learned" ) );
            }
            return text;
        }

        case MP2::OBJ_ARTIFACT:
            // The artifact's own name needs detail; otherwise the name of the map object is all
            // that is told.
            return detail ? name + inParentheses( tile.QuantityArtifact().GetName() ) : name;

        case MP2::OBJ_WITCHS_HUT: {
            // Stricter than most rows: scouting opens the hut at level 3 alone, unless the kingdom
            // has been here.
            if ( !kingdom.isVisited( tile ) && !( level == 3 && extendedScouting() ) ) {
                return name;
            }
            const Skill::Secondary skill = tile.QuantitySkill();
            std::string text = name + inParentheses( Skill::Secondary::String( skill.Skill() ) );
            if ( viewer.hero != nullptr ) {
                // Tested before the full slots: a hero who knows the skill and has no free slot is
                // told that he knows it, which is the more useful reason.
                if ( viewer.hero->HasSecondarySkill( skill.Skill() ) ) {
                    text += inParentheses( Translation::gettext( "already knows this skill" ) );
                }
                else if ( viewer.hero->HasMaxSecondarySkill() ) {
                    text += inParentheses( Translation::gettext( "already has max skills" ) );
                }
            }
            return text;
        }

        case MP2::OBJ_BUOY:
        case MP2::OBJ_FAERIE_RING:
        case MP2::OBJ_FOUNTAIN:
        case MP2::OBJ_OASIS:
        case MP2::OBJ_IDOL:
        case MP2::OBJ_TEMPLE:
        case MP2::OBJ_WATERING_HOLE:
        case MP2::OBJ_MAGIC_WELL:
        case MP2::OBJ_MERMAID:
        case MP2::OBJ_SIRENS:
        case MP2::OBJ_STABLES:
        case MP2::OBJ_ARENA:
            // The remark concerns the hero himself, not his kingdom, so with no hero in focus it
            // is left out.
            if ( viewer.hero == nullptr ) {
                return name;
            }
            // Asked by the type of object, so a visit to one fountain marks the others as visited
            // too, for as long as the hero remembers that type.
            return name + "\n \n" + visitedText( viewer.hero->isObjectTypeVisited( under ) );

        case MP2::OBJ_GAZEBO:
        case MP2::OBJ_FORT:
        case MP2::OBJ_STANDING_STONES:
        case MP2::OBJ_TREE_OF_KNOWLEDGE:
        case MP2::OBJ_WITCH_DOCTORS_HUT:
        case MP2::OBJ_MERCENARY_CAMP:
        case MP2::OBJ_XANADU:
            if ( viewer.hero == nullptr ) {
                return name;
            }
            // Asked by tile, unlike the group above: two forts are remembered separately.
            return name + "\n \n" + visitedText( viewer.hero->isVisited( tile ) );

        case MP2::OBJ_BARRIER: {
            std::string text = Translation::gettext( "%{color} Barrier" );
            StringReplace( text, "%{color}", norvane::getBarrierColorName( tile.QuantityColor() ) );
            return text;
        }

        case MP2::OBJ_TRAVELLERS_TENT: {
            std::string text = Translation::gettext( "%{color} Tent" );
            StringReplace( text, "%{color}", norvane::getTentColorName( tile.QuantityColor() ) );
            // The kingdom's visit is kept by the tent's colour, so one tent of a colour answers
            // for others of that colour. An unvisited tent gets no remark.
            if ( kingdom.IsVisitTravelersTent( tile.QuantityColor() ) ) {
                text += "\n \n";
                text += Translation::gettext( "(already visited)" );
            }
            return text;
        }

        case MP2::OBJ_CAMPFIRE: {
            if ( !detail ) {
                return name;
            }
            // A campfire holds gold and one other resource. They come from two different calls and
            // are written as two lines inside one pair of parentheses.
            const ResourceCount other = tile.QuantityResourceCount();
            std::string inner = Resource::String( Resource::GOLD );
            inner += ": ";
            inner += Game::CountScoute( tile.QuantityGold(), level, false );
            inner += '\n';
            inner += Resource::String( other.resourceType );
            inner += ": ";
            // The signed count is raised to 0 before the cast, as -1 would turn into 4294967295.
            inner += Game::CountScoute( static_cast<uint32_t>( std::max( other.count, 0 ) ), level, false );
            return name + inParentheses( inner );
        }

        case MP2::OBJ_RESOURCE: {
            const ResourceCount resource = tile.QuantityResourceCount();
            // The kind of resource can be seen by anyone; the amount needs detail.
            std::string text = Resource::String( resource.resourceType );
            if ( detail ) {
                text += ": ";
                text += Game::CountScoute( static_cast<uint32_t>( std::max( resource.count, 0 ) ), level, false );
            }
            return text;
        }

        default:
            return name;
        }
    }

    // The screen's picture under the radar that lies inside `area`, to be put back after the radar was redrawn.
    class RadarGuard
    {
    public:
        // Takes its copy from the display at this moment, so it must be built before the radar is
        // redrawn.
        explicit RadarGuard( const norvane::Rect & area )
        {
            const norvane::Rect radar = Interface::Basic::Get().GetRadar().GetRect();
            // The overlap runs from the larger of the near edges to the smaller of the far ones. A
            // radar from 480 to 624 and an area from 400 to 500 give 480 to 500, a width of 20.
            const int32_t left = std::max( radar.x, area.x );
            const int32_t top = std::max( radar.y, area.y );
            const int32_t right = std::min( radar.x + radar.width, area.x + area.width );
            const int32_t bottom = std::min( radar.y + radar.height, area.y + area.height );
            // Rectangles that merely touch have no pixels in common, so nothing is saved for them.
            if ( right > left && bottom > top ) {
                _overlap = { left, top, right - left, bottom - top };
                _saved = norvane::Image( _overlap.width, _overlap.height );
                norvane::Copy( norvane::Display::instance(), left, top, _saved, 0, 0, _overlap.width, _overlap.height );
            }
        }

        void putBack() const
        {
            // A width above 0 is the sign that the constructor saved something. The copy is kept,
            // so this can be called again after each redraw.
            if ( _overlap.width > 0 ) {
                norvane::Copy( _saved, 0, 0, norvane::Display::instance(), _overlap.x, _overlap.y, _overlap.width, _overlap.height );
            }
        }

    private:
        norvane::Rect _overlap;
        norvane::Image _saved;
    };

    // The radar framing the object while its box is open; the map view's centre and the guarded part of the screen
    // are put back afterwards. The map view itself is not redrawn.
    class RadarFocus
    {
    public:
        // The initialiser list runs before the body, so the screen and the old centre are both
        // taken before SetCenter and Redraw change them.
        RadarFocus( const norvane::Point & tile, const norvane::Rect & activeArea )
            : _guard( activeArea )
            , _centre( Interface::Basic::Get().getGameArea().getCurrentCenterInPixels() )
        {
            Interface::Basic & basic = Interface::Basic::Get();
            basic.getGameArea().SetCenter( tile );
            basic.GetRadar().Redraw();
            // The radar has just painted over whatever covered it inside the active area, so the
            // saved pixels go back on top.
            _guard.putBack();
        }

        // A copy would move the view back and redraw the radar a second time when destroyed, so
        // copying is ruled out.
        RadarFocus( const RadarFocus & ) = delete;
        RadarFocus & operator=( const RadarFocus & ) = delete;

        // Runs on every way out of the drawing functions, including the early return of the hero
        // box. The centre must be set before the redraw, since the radar shows the current one,
        // and the guarded pixels go on last.
        ~RadarFocus()
        {
            Interface::Basic & basic = Interface::Basic::Get();
            basic.getGameArea().SetCenterInPixels( _centre );
            basic.GetRadar().Redraw();
            _guard.putBack();
        }

    private:
        const RadarGuard _guard;
        const norvane::Point _centre;
    };

    // Keeps the box on screen while the right button is held; the screen under it is put back afterwards.
    void holdBox( norvane::ImageRestorer & restorer )
    {
        // The box must be fully drawn by now, and the restorer must have been made before the
        // drawing began. The box first becomes visible with this render.
        norvane::Display & display = norvane::Display::instance();
        display.render();

        LocalEvent & le = LocalEvent::Get();
        // Ends when the button is released or when HandleEvents asks to stop, so the program can
        // still be closed while a box is open.
        while ( le.HandleEvents( true, true ) && le.MousePressRight() ) {
            // Nothing in the box reacts to input.
        }

        // The second render is what takes the box off the screen; restoring alone changes just the
        // display's buffer.
        restorer.restore();
        display.render();
    }

    // Coordinates below 1 mean that the caller gave no place, and the box is then put near the
    // mouse. With a place of (500, 40), a box 200 wide starts at (300, 40).
    norvane::Point boxCorner( const norvane::Sprite & box, const norvane::Point & position )
    {
        if ( position.x >= 1 && position.y >= 1 ) {
            // The given point is the box's top-right corner.
            return { position.x - box.width(), position.y };
        }
        // Just the size of the view is used; its offset on the screen is built into
        // QuickInfoPlacement.
        const norvane::Rect & view = Interface::Basic::Get().getGameArea().GetROI();
        return Dialog::QuickInfoPlacement( LocalEvent::Get().GetMouseCursor(), { box.width(), box.height() }, { view.width, view.height } );
    }

    // leftRight is the right edge of the left flag and rightLeft the left edge of the right flag,
    // so the space between them stays the same whatever the width of the sprites.
    void drawFlags( const int color, const int32_t leftRight, const int32_t rightLeft, const int32_t top, norvane::Image & output )
    {
        const uint32_t index = colorFlagIndex( color );
        const norvane::Sprite & left = norvane::AGG::GetICN( ICN::FLAG32, index );
        norvane::Blit( left, output, leftRight - left.width(), top );
        norvane::Blit( norvane::AGG::GetICN( ICN::FLAG32, index + 1 ), output, rightLeft, top );
    }

    // A morale or luck stack: max(1, |value|) sprites.
    void drawStack( const uint32_t sprite, const int value, const int32_t x, const int32_t top, norvane::Image & output )
    {
        const norvane::Sprite & picture = norvane::AGG::GetICN( ICN::MINILKMR, sprite );
        // A value of 0 still draws one sprite, the neutral one, and -2 draws two of the bad one.
        const int count = std::max( 1, std::abs( value ) );
        // A single sprite is moved 7 pixels down from where a taller stack would start.
        int32_t y = count == 1 ? top + 7 : top;
        for ( int i = 0; i < count; ++i ) {
            norvane::Blit( picture, output, x, y );
            // Neighbours overlap by one pixel: sprites 10 high are drawn at top, top + 9 and top +
            // 18.
            y += picture.height() - 1;
        }
    }

    uint32_t moodSprite( const int value, const uint32_t bad, const uint32_t good, const uint32_t neutral )
    {
        return value < 0 ? bad : ( value > 0 ? good : neutral );
    }

    const norvane::Image & emptyPortrait()
    {
        // Static, so that a pointer to it stays valid after the call. It stands for a missing
        // portrait, which keeps the hero box's pointer from being null.
        static const norvane::Image empty;
        return empty;
    }
} // namespace

Dialog::QuickInfoViewer Dialog::CurrentQuickInfoViewer()
{
    // The hero may be null when none is in focus; the functions that take a viewer check for it.
    return { Settings::Get().GetPlayers().getCurrentColor(), Interface::GetFocusHeroes() };
}

// Leads from a part of a larger object to the tile that holds the object itself. The result refers
// to the argument or to a tile of the world, so callers can compare addresses to learn whether
// another tile was chosen.
const Maps::Tiles & Dialog::QuickInfoDescribedTile( const Maps::Tiles & tile )
{
    const MP2::MapObjectType object = tile.GetObject( true );
    const MP2::MapObjectType base = MP2::getBaseActionObjectType( object );
    // Nothing is redirected when the object is its own base or when the base is not an action
    // object.
    if ( base == object || !MP2::isActionObject( base ) ) {
        return tile;
    }
    const int32_t mainIndex = Maps::Tiles::getIndexOfMainTile( tile );
    // A main tile may not be found or may lie off the map, and then the clicked tile describes
    // itself.
    if ( mainIndex < 0 || !Maps::isValidAbsIndex( mainIndex ) ) {
        return tile;
    }
    return world.GetTiles( mainIndex );
}

// Answers how precisely the viewer sees the tile. The crystal ball gives EXPERT without a hero;
// otherwise the distance decides whether the hero sees it at all, and his Scouting skill decides
// how well.
int Dialog::QuickInfoScoutingLevel( const Maps::Tiles & tile, const QuickInfoViewer & viewer )
{
    if ( viewerKingdom( viewer ).IsTileVisibleFromCrystalBall( tile.GetIndex() ) ) {
        return Skill::Level::EXPERT;
    }
    const Heroes * hero = viewer.hero;
    if ( hero == nullptr ) {
        return 0;
    }

    uint32_t reach = 0;
    // Monsters are measured by the hero's visions alone, with or without extended scouting.
    if ( tile.GetObject( false ) == MP2::OBJ_MONSTER ) {
        reach = hero->GetVisionsDistance();
    }
    else if ( extendedScouting() ) {
        reach = static_cast<uint32_t>( std::max( hero->GetScoute(), 0 ) );
        if ( hero->Modes( heroVisionsMode ) ) {
            // Visions can lengthen the reach but not shorten it: a scouting distance of 5 and
            // visions of 3 leave 5.
            reach = std::max( reach, hero->GetVisionsDistance() );
        }
    }
    else {
        return 0;
    }

    const int32_t heroIndex = hero->GetIndex();
    // A negative index means that the hero stands on no tile, and it is tested first so that no
    // distance is computed from it. The edge counts as seen: with a reach of 4, a tile at distance
    // 4 passes and one at 5 gives 0.
    if ( heroIndex < 0 || Maps::GetApproximateDistance( heroIndex, tile.GetIndex() ) > reach ) {
        return 0;
    }
    return static_cast<int>( hero->GetSecondaryValues( Skill::Secondary::SCOUTING ) );
}

std::string Dialog::QuickInfoTileText( const Maps::Tiles & tile, const QuickInfoViewer & viewer, const int scoutingLevel,
                                       const bool mainTile )
{
    // Comes before everything else, so that no object is named on a tile the viewer has not
    // uncovered.
    if ( tile.isFog( viewer.color ) ) {
        return Translation::gettext( "Uncharted Territory" );
    }
    // mainTile is true when the tile was reached from another part of the object, and it turns the
    // flag of GetObject from true to false.
    const MP2::MapObjectType type = tile.GetObject( !mainTile );
    // Abandoned mines and protected objects share the text that can carry a guard line; the rest
    // go by their type.
    if ( type == MP2::OBJ_ABANDONED_MINE || tile.isCaptureObjectProtected() ) {
        return guardedObjectText( tile, viewer, scoutingLevel );
    }
    return objectKindText( tile, type, viewer, scoutingLevel );
}

norvane::Point Dialog::QuickInfoPlacement( const norvane::Point & mouse, const norvane::Size & boxSize, const norvane::Size & viewSize )
{
    // The map view starts 16 pixels from the screen's edge; (cx + 32, cy + 32) is the middle of the tile under the
    // mouse.
    const int32_t cx = ( mouse.x - 16 ) / 32 * 32;
    const int32_t cy = ( mouse.y - 16 ) / 32 * 32;
    int32_t x = cx + 32 - boxSize.width / 2;
    int32_t y = cy + 32 - boxSize.height / 2;
    // In a view 480 wide, a box 200 wide at a mouse x of 330 starts at 288 + 32 - 100 = 220. At a
    // mouse x of 40 it would start at -68 and is moved to 16; at 480 it would start at 380 and is
    // held at 296, ending at 496, the view's right edge.
    x = x <= 15 ? 16 : std::min( x, viewSize.width + 16 - boxSize.width );
    y = y <= 15 ? 16 : std::min( y, viewSize.height + 16 - boxSize.height );
    return { x, y };
}

// Friends and the crystal ball see everything. For others the number of thieves' guilds is the
// level, capped at 3: five guilds give 3, and none gives 0, which the castle box shows as unknown
// defenders.
int Dialog::QuickInfoTownLevel( const Castle & castle )
{
    const int color = Settings::Get().GetPlayers().getCurrentColor();
    const Kingdom & kingdom = world.GetKingdom( color );
    if ( castle.isFriends( color ) || kingdom.IsTileVisibleFromCrystalBall( castle.GetIndex() ) ) {
        return Skill::Level::EXPERT;
    }
    return static_cast<int>( std::min<uint32_t>( kingdom.GetCountThievesGuild(), 3 ) );
}

bool Dialog::QuickInfoHeroFullyKnown( const HeroBase & hero )
{
    const int color = Settings::Get().GetPlayers().getCurrentColor();
    const Kingdom & kingdom = world.GetKingdom( color );
    // Any one of three things is enough: the kingdom's identify mode, the hero being the player's
    // own or a friend's, or his tile lying under the crystal ball. The test for NONE keeps a
    // viewer without a colour from matching unowned heroes, and the index test keeps a hero off
    // the map from being looked up.
    return kingdom.Modes( Kingdom::IDENTIFYHERO ) || ( color != Color::NONE && ( hero.GetColor() == color || Players::isFriends( color, hero.GetColor() ) ) ) ||
           ( hero.GetIndex() >= 0 && kingdom.IsTileVisibleFromCrystalBall( hero.GetIndex() ) );
}

void Dialog::Windows::QuickInfo( const Maps::Tiles & tile )
{
    const Maps::Tiles & described = QuickInfoDescribedTile( tile );
    // Comparing addresses tells whether another tile was chosen, so the tile must not be copied on
    // the way here.
    const bool mainTile = &described != &tile;
    const QuickInfoViewer viewer = CurrentQuickInfoViewer();
    // The level is measured to the described tile, not to the clicked one, so each part of a large
    // object gives the same answer.
    const int level = QuickInfoScoutingLevel( described, viewer );
    const std::string text = QuickInfoTileText( described, viewer, level, mainTile );

    const CursorRestorer cursorRestorer( false, 0x1000 );
    norvane::Display & display = norvane::Display::instance();
    const norvane::Sprite & box = norvane::AGG::GetICN( ICN::QWIKINFO, 0 );
    const norvane::Point corner = boxCorner( box, {} );
    // Made before the first Blit, because it has to save the screen as it was without the box.
    norvane::ImageRestorer restorer( display, corner.x, corner.y, box.width(), box.height() );
    norvane::Blit( box, display, corner.x, corner.y );

    TextBox textBox( text, static_cast<int>( LegacyFont::SMALL ), 118 );
    // The text is centred in the box less 16 pixels at the left and at the bottom. In a box of 160
    // by 100, a text of 100 by 40 starts 16 + 22 = 38 pixels in and 22 down.
    textBox.Blit( corner.x + 16 + ( box.width() - 16 - textBox.w() ) / 2, corner.y + ( box.height() - 16 - textBox.h() ) / 2, display );

    if ( Logging::isTextSupportModeEnabled() ) {
        // The points count from 0 and the printed ones from 1, so the top-left tile is written as
        // [1, 1].
        const norvane::Point point = Maps::GetPoint( described.GetIndex() );
        std::cerr << "----------" << std::endl
                  << '[' << point.x + 1 << ", " << point.y + 1 << ']' << std::endl
                  << text << std::endl
                  << "----------" << std::endl;
    }

    holdBox( restorer );
}

void Dialog::Windows::QuickInfo( const Castle & castle, const norvane::Rect & activeArea, const norvane::Point & position )
{
    // Declared first and so destroyed last: the radar goes back to its old centre after holdBox
    // has removed the box.
    const RadarFocus radarFocus( castle.GetCenter(), activeArea );

    const CursorRestorer cursorRestorer( false, 0x1000 );
    norvane::Display & display = norvane::Display::instance();
    const norvane::Sprite & box = norvane::AGG::GetICN( ICN::QWIKTOWN, 0 );
    const norvane::Point corner = boxCorner( box, position );
    norvane::ImageRestorer restorer( display, corner.x, corner.y, box.width(), box.height() );
    norvane::Blit( box, display, corner.x, corner.y );

    // Everything is centred in the 192-pixel column that starts 22 pixels in.
    const int32_t columnLeft = corner.x + 22;
    const int32_t columnWidth = 192;

    const Text name( castle.GetName(), static_cast<int>( LegacyFont::SMALL ) );
    name.Blit( columnLeft + ( columnWidth - name.w() ) / 2, corner.y + 9, display );

    const norvane::Sprite & frame =
        norvane::AGG::GetICN( Settings::Get().ExtGameEvilInterface() ? ICN::LOCATORE : ICN::LOCATORS, 23 );
    // The frame is centred by its own width, and the flags below are placed from its edges, so a
    // frame of another size keeps them aligned.
    const int32_t frameX = columnLeft + ( columnWidth - frame.width() ) / 2;
    const int32_t frameY = corner.y + 20;
    norvane::Blit( frame, display, frameX, frameY );
    norvane::drawCastleIcon( castle, display, { frameX + 4, corner.y + 24 } );
    drawFlags( castle.GetColor(), frameX - 5, frameX + frame.width() + 5, corner.y + 24, display );

    const int level = QuickInfoTownLevel( castle );
    const int color = Settings::Get().GetPlayers().getCurrentColor();
    // Kept apart from the level because three guilds also give level 3, while scouting stays false
    // for a town that is neither friendly nor under the crystal ball.
    const bool scouting = castle.isFriends( color ) || world.GetKingdom( color ).IsTileVisibleFromCrystalBall( castle.GetIndex() );

    // The lines below are placed from this value, so a change to it moves the guard's name, his
    // portrait and the army together.
    int32_t lineTop = frameY + frame.height() + 5;
    const Heroes * guard = castle.GetHeroes().second;
    // The hero is shown from level 2 on. Below that the box falls back to the heading for
    // defenders, so his presence is not given away.
    const bool guardShown = guard != nullptr && level >= 2;
    if ( guardShown ) {
        const Text guardName( guard->GetName(), static_cast<int>( LegacyFont::SMALL ) );
        guardName.Blit( columnLeft + ( columnWidth - guardName.w() ) / 2, lineTop, display );
        const norvane::Image & portrait = guard->GetPortrait( Heroes::PORT_SMALL );
        if ( !portrait.empty() ) {
            // Moves past the name to make room for the portrait. Without a portrait the value
            // stays, and the army is drawn 15 pixels higher.
            lineTop += 15;
            norvane::Blit( portrait, display, columnLeft + ( columnWidth - portrait.width() ) / 2, lineTop );
        }
    }
    else {
        const Text defenders( Translation::gettext( "Defenders:" ), static_cast<int>( LegacyFont::SMALL ) );
        defenders.Blit( columnLeft + ( columnWidth - defenders.w() ) / 2, lineTop, display );
    }

    const Army & army = castle.GetArmy();
    // An empty army is reported as "None" at every level, even 0. "Unknown" is kept for an army
    // that exists but may not be seen.
    if ( !army.isValid() || level == 0 ) {
        const Text none( army.isValid() ? Translation::gettext( "Unknown" ) : Translation::gettext( "None" ),
                         static_cast<int>( LegacyFont::SMALL ) );
        none.Blit( columnLeft + ( columnWidth - none.w() ) / 2, lineTop + 45, display );
    }
    else {
        Army::DrawMonsterLines( army, corner.x + 17, lineTop + 20, 192, static_cast<uint32_t>( level ), guardShown, scouting );
    }

    holdBox( restorer );
}

void Dialog::Windows::QuickInfo( const HeroBase & hero, const norvane::Rect & activeArea, const norvane::Point & position )
{
    const RadarFocus radarFocus( hero.GetCenter(), activeArea );

    const CursorRestorer cursorRestorer( false, 0x1000 );
    norvane::Display & display = norvane::Display::instance();
    const norvane::Sprite & box = norvane::AGG::GetICN( ICN::QWIKHERO, 0 );
    const norvane::Point corner = boxCorner( box, position );
    norvane::ImageRestorer restorer( display, corner.x, corner.y, box.width(), box.height() );
    norvane::Blit( box, display, corner.x, corner.y );

    // This one answer splits the box: full knowledge adds the level, luck, morale, the skills and
    // the exact form of the army.
    const bool full = QuickInfoHeroFullyKnown( hero );
    // The two pointers are not both set in ordinary use, and both may be null. The code below
    // checks them before use and then makes do with what HeroBase offers.
    const Heroes * asHero = hero.isHeroes() ? dynamic_cast<const Heroes *>( &hero ) : nullptr;
    const Captain * asCaptain = hero.isCaptain() ? dynamic_cast<const Captain *>( &hero ) : nullptr;

    const int32_t columnLeft = corner.x + 28;
    const int32_t columnWidth = 146;

    std::string title;
    if ( full && asHero != nullptr ) {
        title = Translation::gettext( "%{name} (Level %{level})" );
        StringReplace( title, "%{name}", asHero->GetName() );
        StringReplace( title, "%{level}", asHero->GetLevel() );
    }
    else {
        title = hero.GetName();
    }
    const Text titleText( title, static_cast<int>( LegacyFont::SMALL ) );
    titleText.Blit( columnLeft + ( columnWidth - titleText.w() ) / 2, corner.y + 10, display );

    // Declared out here because the pointer below may refer to it until the end of the function;
    // inside the branch it would be gone before it is drawn.
    norvane::Image captainPortrait;
    const norvane::Image * portrait = &emptyPortrait();
    if ( asHero != nullptr ) {
        portrait = &asHero->GetPortrait( Heroes::PORT_SMALL );
    }
    else if ( asCaptain != nullptr ) {
        captainPortrait = asCaptain->GetPortrait( Heroes::PORT_SMALL );
        portrait = &captainPortrait;
    }
    if ( !portrait->empty() ) {
        norvane::Blit( *portrait, display, columnLeft + ( columnWidth - portrait->width() ) / 2, corner.y + 23 );
    }

    if ( full ) {
        const int luck = hero.GetLuck();
        // The sprites stand in threes, in the order bad, good, neutral: 0 to 2 for luck and 3 to 5
        // for morale. A luck of -2 therefore draws sprite 0 twice, to the right of the portrait.
        drawStack( moodSprite( luck, 0, 1, 2 ), luck, corner.x + 148, corner.y + 23, display );
        const int morale = hero.GetMorale();
        drawStack( moodSprite( morale, 3, 4, 5 ), morale, corner.x + 38, corner.y + 23, display );
    }

    // The owner's flags stand outside the test for full knowledge, so the colour is shown to every
    // viewer.
    drawFlags( hero.GetColor(), corner.x + 81, corner.x + 121, corner.y + 23, display );

    if ( !full ) {
        // The army is drawn at level 0 in place of the skills, and the box is held here because
        // the function ends early.
        Army::DrawMonsterLines( hero.GetArmy(), corner.x + 22, corner.y + 70, 160, 0, false, true );
        holdBox( restorer );
        return;
    }

    const int font = static_cast<int>( LegacyFont::SMALL );
    // The rows start right under the portrait: one 30 pixels high puts the first at 53 and the
    // sixth at 113 below the corner.
    int32_t lineTop = corner.y + 23 + portrait->height();
    // Captures lineTop by reference and moves it 12 pixels down after each row, so the order of
    // the calls is the order on screen. The label is passed untranslated and looked up inside.
    const auto line = [&]( const char * label, const std::string & value ) {
        Text( std::string( Translation::gettext( label ) ) + ":", font ).Blit( corner.x + 38, lineTop, display );
        Text( value, font ).Blit( corner.x + 113, lineTop, display );
        lineTop += 12;
    };
    line( "Attack", std::to_string( hero.GetAttack() ) );
    line( "Defense", std::to_string( hero.GetDefense() ) );
    line( "Spell Power", std::to_string( hero.GetPower() ) );
    line( "Knowledge", std::to_string( hero.GetKnowledge() ) );
    line( "Spell Points", std::to_string( hero.GetSpellPoints() ) + "/" + std::to_string( hero.GetMaxSpellPoints() ) );
    // Movement belongs to Heroes and not to HeroBase, so a captain's box has five rows instead of
    // six.
    if ( asHero != nullptr ) {
        line( "Move Points", std::to_string( asHero->GetMovePoints() ) + "/" + std::to_string( asHero->GetMaxMovePoints() ) );
    }

    // Placed from the corner and not from lineTop, so the army stays put however many rows were
    // written. More rows would run into it.
    Army::DrawMons32Line( hero.GetArmy(), corner.x + 21, corner.y + 126, 160, 0, 0 );

    holdBox( restorer );
}
