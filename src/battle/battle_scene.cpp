/*
 * Paints the battle board, its units, a besieged castle and the controls around them. A redraw
 * builds the picture on _battleSurface from back to front: backdrop, grid, low obstacles and
 * shadows, then the rows from top to bottom, and the flying unit last. The result is copied to the
 * display, and the status bar and buttons are drawn straight onto the display over it. Free
 * functions work out the frames, offsets, colours and cells that the screen's methods draw with.
 * _focus, only read here, carries the state of the turn: the acting, walking and flying units, the
 * hovered cell and the animation frames. The first picture goes through fullRedraw, because the
 * window that restores the display has to exist before the battle covers it.
 */
#include "battle_scene.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "agg_async.h"
#include "agg_image.h"
#include "battle_animation.h"
#include "battle_arena.h"
#include "battle_army.h"
#include "battle_board.h"
#include "battle_bridge.h"
#include "battle_cell.h"
#include "battle_tower.h"
#include "battle_troop.h"
#include "castle.h"
#include "game_delays.h"
#include "ground.h"
#include "heroes_base.h"
#include "icn.h"
#include "image_tool.h"
#include "localevent.h"
#include "m82.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster_info.h"
#include "mp2.h"
#include "pal.h"
#include "players.h"
#include "race.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "world.h"

namespace {
    constexpr int32_t sceneCellsPerRow = 11;
    // Nine rows of eleven cells make the 99 of the board; a cell's row is its index divided by 11,
    // and its column is the remainder.
    constexpr int32_t sceneRows = 9;
    // The one castle cell of each row, top to bottom.
    constexpr int32_t sceneCastleCells[sceneRows] = { 8, 19, 29, 40, 50, 62, 73, 85, 96 };

    // Eight neighbouring mode bits, 17 to 24; the negative ones below take the remaining seven, 25
    // to 31, so the two masks share no bit.
    constexpr uint32_t positiveEffects = 0x20000 | 0x40000 | 0x80000 | 0x100000 | 0x200000 | 0x400000 | 0x800000 | 0x1000000;
    constexpr uint32_t negativeEffects = 0x2000000 | 0x4000000 | 0x8000000 | 0x10000000 | 0x20000000 | 0x40000000 | 0x80000000;
    // The highest of the negative bits, so a petrified unit also counts as negatively affected in
    // GetIndexIndicator. The mirror image bit below lies in neither mask and leaves the indicator
    // alone.
    constexpr uint32_t petrifiedMode = 0x80000000;
    constexpr uint32_t mirrorImageMode = 0x8000;

    int sceneCastleSheet( const Castle & castle )
    {
        return ICN::Get4Castle( castle.GetRace() );
    }

    // One row of a small translation table, read by sceneLookUp. As that answers 0 for a missing
    // code, a row whose target is 0 could not be told from no row at all.
    struct SceneCode
    {
        int from;
        int to;
    };

    // The value a table gives for the code, 0 for a code it does not hold.
    template <size_t size>
    int sceneLookUp( const SceneCode ( &table )[size], const int code )
    {
        // The first matching row wins, so a code listed twice would answer with the earlier one.
        for ( const SceneCode & row : table ) {
            if ( row.from == code ) {
                return row.to;
            }
        }
        return 0;
    }

    // The backdrop of a castle's race.
    constexpr SceneCode sceneCastleBackdrops[] = {
        { Race::KNIGHT, ICN::CASTBKGK },  { Race::BARBARIAN, ICN::CASTBKGB }, { Race::SORCERESS, ICN::CASTBKGS },
        { Race::WARLOCK, ICN::CASTBKGW }, { Race::WIZARD, ICN::CASTBKGZ },    { Race::NECROMANCER, ICN::CASTBKGN },
    };

    // A frame of a sheet drawn at its own offset shifted by the point.
    void sceneBlitAtOffset( const int icn, const uint32_t frame, norvane::Image & output, const int32_t x = 0, const int32_t y = 0 )
    {
        const norvane::Sprite & sprite = norvane::AGG::GetICN( icn, frame );
        norvane::Blit( sprite, output, x + sprite.x(), y + sprite.y() );
    }

    // The side a sword cursor strikes from.
    constexpr SceneCode sceneSwordDirections[] = {
        { Battle::BATTLE_CURSOR_SWORD_BOTTOM_LEFT, Battle::BOTTOM_LEFT },
        { Battle::BATTLE_CURSOR_SWORD_LEFT, Battle::LEFT },
        { Battle::BATTLE_CURSOR_SWORD_TOP_LEFT, Battle::TOP_LEFT },
        { Battle::BATTLE_CURSOR_SWORD_TOP_RIGHT, Battle::TOP_RIGHT },
        { Battle::BATTLE_CURSOR_SWORD_RIGHT, Battle::RIGHT },
        { Battle::BATTLE_CURSOR_SWORD_BOTTOM_RIGHT, Battle::BOTTOM_RIGHT },
    };

    // Adds the head and tail cells that the position has. A null one is skipped, so an empty
    // position adds nothing, and a one-cell position adds its head alone.
    void sceneAddPosition( std::set<int32_t> & cells, const Battle::Position & position )
    {
        if ( position.GetHead() != nullptr ) {
            cells.insert( position.GetHead()->GetIndex() );
        }
        if ( position.GetTail() != nullptr ) {
            cells.insert( position.GetTail()->GetIndex() );
        }
    }
} // namespace

// Picks the background sheet, the frame sheet and whether the ground is bright, which later
// selects the contour's colour cycle. Trees change the answer for snow, dirt and grass alone.
// Unknown ground gives an empty backdrop, and RedrawCoverStatic skips a sheet numbered 0.
Battle::SceneBackdrop Battle::GetSceneBackdrop( const int ground, const bool trees )
{
    switch ( ground ) {
        case Maps::Ground::DESERT:
            return { ICN::CBKGDSRT, ICN::FRNG0004, true };
        case Maps::Ground::SNOW:
            return trees ? SceneBackdrop{ ICN::CBKGSNTR, ICN::FRNG0006, true } : SceneBackdrop{ ICN::CBKGSNMT, ICN::FRNG0007, true };
        case Maps::Ground::SWAMP:
            return { ICN::CBKGSWMP, ICN::FRNG0008, false };
        case Maps::Ground::WASTELAND:
            return { ICN::CBKGCRCK, ICN::FRNG0003, true };
        case Maps::Ground::BEACH:
            return { ICN::CBKGBEAC, ICN::FRNG0002, true };
        case Maps::Ground::LAVA:
            return { ICN::CBKGLAVA, ICN::FRNG0005, false };
        case Maps::Ground::DIRT:
            return trees ? SceneBackdrop{ ICN::CBKGDITR, ICN::FRNG0010, false } : SceneBackdrop{ ICN::CBKGDIMT, ICN::FRNG0009, false };
        case Maps::Ground::GRASS:
            return trees ? SceneBackdrop{ ICN::CBKGGRTR, ICN::FRNG0011, false } : SceneBackdrop{ ICN::CBKGGRMT, ICN::FRNG0012, false };
        case Maps::Ground::OCEAN:
            return { ICN::CBKGWATR, ICN::FRNG0013, false };
        default:
            return {};
    }
}

// The outline's tips are at (22, 0) and (22, 52) and its upright sides at x 0 and 44. The last
// pixels are therefore 44 and 52, which is why the image is 45 by 53.
norvane::Image Battle::DrawHexagon( const uint8_t colour )
{
    norvane::Image hexagon( 45, 53 );
    hexagon.reset();
    norvane::DrawLine( hexagon, { 22, 0 }, { 0, 10 }, colour );
    norvane::DrawLine( hexagon, { 22, 0 }, { 44, 10 }, colour );
    norvane::DrawLine( hexagon, { 0, 11 }, { 0, 42 }, colour );
    norvane::DrawLine( hexagon, { 44, 11 }, { 44, 42 }, colour );
    norvane::DrawLine( hexagon, { 22, 52 }, { 0, 42 }, colour );
    norvane::DrawLine( hexagon, { 22, 52 }, { 44, 42 }, colour );
    return hexagon;
}

norvane::Image Battle::DrawHexagonShadow( const uint8_t value )
{
    norvane::Image shadow( 44, 52 );
    shadow.reset();
    // Fills the hexagon with eleven nested rectangles, each two columns narrower on either side
    // and one row taller at either end than the one before. Pass 0 covers columns 2 to 42 and rows
    // 11 to 41; pass 10 is the single column 22 from row 1 to 51.
    for ( int32_t i = 0; i <= 10; ++i ) {
        const int32_t left = 2 + 2 * i;
        const int32_t top = 11 - i;
        norvane::FillTransform( shadow, left, top, 42 - 2 * i - left + 1, 41 + i - top + 1, value );
    }
    return shadow;
}

// Places a sprite by its own offset from an anchor: the middle of a one-cell unit, or the middle
// of the rear half of a two-cell one, 9 pixels above the bottom of its rectangle. RedrawObstacle
// uses the same 9, so units and obstacles stand on one line.
norvane::Point Battle::GetTroopPosition( const Unit & unit, const norvane::Sprite & sprite )
{
    const norvane::Rect r = unit.GetRectPosition();
    const bool wide = unit.isWide();
    int32_t x = 0;
    if ( unit.isReflect() ) {
        // Mirrors the sprite about the anchor. With r.x 100, width 44, a sprite 30 wide and offset
        // -10, the anchor is 122: unreflected it covers 112 to 141, reflected 103 to 132. Without
        // the final 1 the mirrored picture would sit a pixel too far left.
        x = ( wide ? r.x + r.width / 2 + r.width / 4 : r.x + r.width / 2 ) - sprite.width() - sprite.x() + 1;
    }
    else {
        x = ( wide ? r.x + r.width / 4 : r.x + r.width / 2 ) + sprite.x();
    }
    return { x, r.y + r.height + sprite.y() - 9 };
}

// The vertical shift grows with progress, while the sideways one follows the frame's offset and
// not progress. On a level step dy is 0 and the frames alone move the unit, so the shift stays
// zero.
norvane::Point Battle::WalkingShift( const norvane::Rect & rect, const norvane::Point & target, const double progress,
                                     const int32_t offsetX, const int32_t firstOffsetX )
{
    const int32_t dy = target.y - rect.y;
    norvane::Point shift{ 0, static_cast<int32_t>( dy * progress ) };
    if ( dy != 0 ) {
        const int32_t dx = target.x - rect.x;
        const int32_t sign = ( dx > 0 ) - ( dx < 0 );
        // Takes back half of the drift since the first frame, against the direction of travel.
        // Moving right with the offset grown from 0 to 10 gives -5. The sign is multiplied in
        // before the division, and integer division truncates towards zero, so odd drifts round
        // alike both ways.
        shift.x = -( sign * ( offsetX - firstOffsetX ) / 2 );
    }
    return shift;
}

// The shift is measured from the rectangle the unit has on the board, wherever that is on the
// flight. With rect.x 200, a start at 100 and a target at 300, progress 0.25 gives -100 + 50 =
// -50, which draws the unit at 150.
norvane::Point Battle::FlyingShift( const norvane::Rect & rect, const norvane::Point & start, const norvane::Point & target,
                                    const double progress )
{
    return { start.x - rect.x + static_cast<int32_t>( ( target.x - start.x ) * progress ),
             start.y - rect.y + static_cast<int32_t>( ( target.y - start.y ) * progress ) };
}

// The frame of the count box in the TEXTBAR sheet: 10 with no effect, 12 with positive ones, 14
// with negative ones, 13 with both. The mixed case has to be tested first, or the negative test
// would claim it.
uint32_t Battle::GetIndexIndicator( const Unit & unit )
{
    const bool positive = unit.isModes( positiveEffects );
    const bool negative = unit.isModes( negativeEffects );
    if ( positive && negative ) {
        return 13;
    }
    if ( negative ) {
        return 14;
    }
    return positive ? 12 : 10;
}

// Object codes 128 to 159 map in order onto the sheets that follow COBJ0000, so 130 gives COBJ0000
// + 2. This holds only while those sheet constants stay consecutive. Zero tells RedrawObstacle
// there is nothing to draw.
int Battle::GetObstacleSheet( const int cellObject )
{
    if ( cellObject < 128 || cellObject > 159 ) {
        return 0;
    }
    return ICN::COBJ0000 + ( cellObject - 128 );
}

// Low obstacles are painted with the ground, beneath every unit; the others go in with their row
// and can cover the units of the rows above. The two redraw methods split on this one test, so no
// obstacle is drawn twice in a frame.
bool Battle::isLowObstacle( const int cellObject )
{
    return cellObject == 132 || cellObject == 135 || cellObject == 144 || cellObject == 158 || cellObject == 159;
}

// Each wall state has four neighbouring frames, one for each of the wall cells 8, 29, 73 and 96
// from top to bottom. Cell 73 is column 2, so in state 1 it gives 9 + 2 = 11, and in state 2 of a
// fortified castle 32 + 2 = 34. Other cells answer 0.
uint32_t Battle::GetWallFrame( const int32_t cell, const int state, const bool fortified )
{
    int column = 0;
    switch ( cell ) {
        case 8:
            column = 0;
            break;
        case 29:
            column = 1;
            break;
        case 73:
            column = 2;
            break;
        case 96:
            column = 3;
            break;
        default:
            return 0;
    }
    const uint32_t base = static_cast<uint32_t>( column );
    if ( !fortified ) {
        if ( state <= 0 ) {
            return 13 + base;
        }
        return state == 1 ? 9 + base : 5 + base;
    }
    // The fortified frames do not run in the order of the states: state 0 starts at 36 but state 1
    // at 40. A negative state is treated as 0, and one above 3 falls back to the plain wall's
    // frames from 5.
    switch ( state ) {
        case 0:
            return 36 + base;
        case 1:
            return 40 + base;
        case 2:
            return 32 + base;
        case 3:
            return 28 + base;
        default:
            return state < 0 ? 36 + base : 5 + base;
    }
}

// Each table rises and falls so that it loops without a jump. Cycle 7 gives entry 1 on bright
// ground, 115, and entry 7 on dark ground, 114. The table lengths differ, so the remainder must
// match the table.
uint8_t Battle::GetContourColor( const bool brightGround, const uint32_t cycle )
{
    static constexpr uint8_t bright[6] = { 108, 115, 122, 129, 122, 115 };
    static constexpr uint8_t dark[8] = { 110, 114, 118, 122, 126, 122, 118, 114 };
    return brightGround ? bright[cycle % 6] : dark[cycle % 8];
}

// Works out the cells an action would touch, before any filter for blocked cells or resistance. A
// valid spell decides alone and the cursor is then ignored. The result is a set, so overlapping
// parts of a pattern are shaded just once; a hover cell off the board gives an empty set.
std::set<int32_t> Battle::CollectCursorShadowCells( const Unit & acting, const int32_t hoverCell, const int cursorTheme,
                                                    const Spell & spell )
{
    std::set<int32_t> cells;
    if ( !Board::isValidIndex( hoverCell ) ) {
        return cells;
    }
    const auto addAll = [&cells]( const Indexes & indexes ) { cells.insert( indexes.begin(), indexes.end() ); };

    if ( spell.isValid() ) {
        switch ( spell.GetID() ) {
            case Spell::FIREBLAST:
                cells.insert( hoverCell );
                addAll( Board::GetDistanceIndexes( hoverCell, 2 ) );
                break;
            case Spell::FIREBALL:
            case Spell::METEOR_SHOWER:
                cells.insert( hoverCell );
                addAll( Board::GetAroundIndexes( hoverCell ) );
                break;
            case Spell::COLD_RING:
                // The ring spares its centre, so the hovered cell is deliberately not added here.
                addAll( Board::GetAroundIndexes( hoverCell ) );
                break;
            default:
                cells.insert( hoverCell );
                break;
        }
        return cells;
    }

    // Zero means the cursor is no sword, which relies on none of the direction constants being 0.
    const int swordDirection = sceneLookUp( sceneSwordDirections, cursorTheme );
    if ( acting.isAbilityPresent( norvane::MonsterAbilityType::CLOUD_ATTACK ) &&
         ( cursorTheme == BATTLE_CURSOR_SHOOT || cursorTheme == BATTLE_CURSOR_SHOOT_PENALTY ) ) {
        cells.insert( hoverCell );
        addAll( Board::GetAroundIndexes( hoverCell ) );
    }
    else if ( acting.isWide() && ( cursorTheme == BATTLE_CURSOR_MOVE || cursorTheme == BATTLE_CURSOR_FLY ) ) {
        // A two-cell unit may end up with its head or its tail on the hovered cell, so both cells
        // come from the position it would really take. If there is no such position, nothing is
        // shaded.
        sceneAddPosition( cells, Position::GetReachable( acting, hoverCell ) );
    }
    else if ( swordDirection != 0 ) {
        cells.insert( hoverCell );
        // At the edge of the board there may be no cell on the side the sword points from; then
        // only the target is shaded.
        if ( !Board::isValidDirection( hoverCell, swordDirection ) ) {
            return cells;
        }
        // The sword direction runs from the target to the attacker, so this neighbour is where the
        // attacker stands.
        const int32_t standCell = Board::GetIndexDirection( hoverCell, swordDirection );
        const Position standing = Position::GetReachable( acting, standCell );
        sceneAddPosition( cells, standing );
        if ( acting.isDoubleCellAttack() ) {
            // The second cell struck lies beyond the target, opposite the attacker: with a sword
            // from the left, it is the target's right neighbour. It is shaded whether or not a
            // unit stands there.
            const int behind = Board::GetReflectDirection( swordDirection );
            if ( Board::isValidDirection( hoverCell, behind ) ) {
                cells.insert( Board::GetIndexDirection( hoverCell, behind ) );
            }
        }
        else if ( acting.isAllAdjacentCellsAttack() && standing.GetHead() != nullptr ) {
            // These are the neighbours of the attacker's whole position, not of the target. Only
            // cells with a unit of another colour are added, since the blow does not concern empty
            // cells or the attacker's own side.
            for ( const int32_t around : Board::GetAroundIndexes( standing ) ) {
                const Cell * cell = Board::GetCell( around );
                const Unit * other = cell != nullptr ? cell->GetUnit() : nullptr;
                if ( around != hoverCell && other != nullptr && other->GetColor() != acting.GetColor() ) {
                    cells.insert( around );
                }
            }
        }
    }
    else {
        cells.insert( hoverCell );
    }
    return cells;
}

// Narrows the collected cells to those worth shading. Cells that fail the passability test are
// dropped, and so, while a spell is being cast, are units that resist it at the given power. Cells
// that are not on the board go too, so RedrawCursorShadow can use every index without a null
// check.
std::set<int32_t> Battle::ShadedCursorCells( const Unit & acting, const int32_t hoverCell, const int cursorTheme, const Spell & spell,
                                             const uint32_t spellPower )
{
    std::set<int32_t> shaded;
    for ( const int32_t index : CollectCursorShadowCells( acting, hoverCell, cursorTheme, spell ) ) {
        const Cell * cell = Board::GetCell( index );
        if ( cell == nullptr || !cell->isPassable1( false ) ) {
            continue;
        }
        const Unit * unit = cell->GetUnit();
        if ( spell.isValid() && unit != nullptr && unit->isMagicResist( spell, spellPower ) ) {
            continue;
        }
        shaded.insert( index );
    }
    return shaded;
}

Battle::BattleScreen::BattleScreen( Arena & arena, const int32_t tileIndex )
    : _arena( arena ), _border( 16 ), _cursorRestorer( true, BATTLE_CURSOR_POINTER )
{
    const norvane::Display & display = norvane::Display::instance();
    // Centres the battle on the display. GetMouseCursor and the final copy both rely on this
    // origin; the border starts 16 pixels further out on the left and top, the width it was built
    // with.
    _screenPosition = { ( display.width() - _area.width ) / 2, ( display.height() - _area.height ) / 2, _area.width, _area.height };
    _border.SetPosition( _screenPosition.x - 16, _screenPosition.y - 16, _area.width, _area.height );
    _battleSurface.resize( _area.width, _area.height );
    _battleSurface.reset();

    bool trees = false;
    int ground = 0;
    // A tile off the map leaves the ground at 0 and the trees at false, and GetSceneBackdrop is
    // asked all the same.
    if ( Maps::isValidAbsIndex( tileIndex ) ) {
        ground = world.GetTiles( tileIndex ).GetGround();
        trees = !Maps::ScanAroundObject( tileIndex, MP2::OBJ_TREES ).empty();
    }
    const SceneBackdrop backdrop = GetSceneBackdrop( ground, trees );
    _backgroundIcn = backdrop.backgroundIcn;
    _frameIcn = backdrop.frameIcn;
    _brightGround = backdrop.brightGround;
    // The first entry of each table in GetContourColor, so the outline has a proper colour before
    // UpdateContourColor first runs.
    _contourColor = _brightGround ? 108 : 110;

    _gridSprite = DrawHexagon( norvane::GetColorId( 104, 140, 4 ) );
    _cursorShadow = DrawHexagonShadow( 2 );
    _reachShadow = DrawHexagonShadow( 4 );

    _buttonAuto.setICNInfo( ICN::TEXTBAR, 4, 5 );
    _buttonSettings.setICNInfo( ICN::TEXTBAR, 6, 7 );

    // The figure exists only for a side with a commander; without one the pointer stays empty.
    if ( const HeroBase * commander = _arena.GetCommander1(); commander != nullptr ) {
        _attackerFigure = std::make_unique<OpponentSprite>( _area, commander, false );
    }
    if ( const HeroBase * commander = _arena.GetCommander2(); commander != nullptr ) {
        _defenderFigure = std::make_unique<OpponentSprite>( _area, commander, true );
    }

    if ( Arena::GetCastle() != nullptr ) {
        _castleTowerArea = { 570, 145, 70, 160 };
    }

    // The layout hangs on the border's inner area, so it must come after SetPosition. The settings
    // button sits in the bottom left corner and the auto button on top of it: with the bottom at
    // 480 and both 18 high, their tops are at 462 and 444.
    const norvane::Rect & inner = _border.GetArea();
    const norvane::Sprite & settingsSprite = norvane::AGG::GetICN( ICN::TEXTBAR, 6 );
    const norvane::Sprite & autoSprite = norvane::AGG::GetICN( ICN::TEXTBAR, 4 );
    const int32_t bottom = inner.y + inner.height;
    _buttonSettings.setPosition( inner.x, bottom - settingsSprite.height() );
    _buttonAuto.setPosition( inner.x, bottom - settingsSprite.height() - autoSprite.height() );

    // The setting is read once and kept, because it decides both which buttons are laid out here
    // and whether RedrawInterface draws the wait button.
    _softWait = Settings::Get().ExtBattleSoftWait();
    const int32_t right = inner.x + inner.width;
    if ( !_softWait ) {
        _buttonSkip.setICNInfo( ICN::TEXTBAR, 0, 1 );
        const norvane::Sprite & skipSprite = norvane::AGG::GetICN( ICN::TEXTBAR, 0 );
        _buttonSkip.setPosition( right - skipSprite.width(), bottom - skipSprite.height() );
        _buttonWait.hide();
    }
    else {
        _buttonSkip.setICNInfo( SKIP_SMALL_BUTTON, 0, 1 );
        _buttonWait.setICNInfo( WAIT_SMALL_BUTTON, 0, 1 );
        const norvane::Sprite & skipSprite = norvane::AGG::GetICN( SKIP_SMALL_BUTTON, 0 );
        const norvane::Sprite & waitSprite = norvane::AGG::GetICN( WAIT_SMALL_BUTTON, 0 );
        _buttonSkip.setPosition( right - skipSprite.width(), bottom - skipSprite.height() );
        // The wait button stands directly on the smaller skip button, so the height of both is
        // taken off the bottom.
        _buttonWait.setPosition( right - waitSprite.width(), bottom - skipSprite.height() - waitSprite.height() );
    }

    // The status bar starts where the left-hand buttons end and takes its top from the auto
    // button, so the buttons must be placed first. The log's position below needs the bar's height
    // in turn.
    _status.SetPosition( inner.x + settingsSprite.width(), _buttonAuto.area().y );
    _statusLog = std::make_unique<StatusListBox>();
    _statusLog->SetPosition( inner.x, bottom - _status.area().height - 122 );
    _status.SetLogs( _statusLog.get() );

    AGG::ResetAudio();
    AGG::PlaySound( M82::PREBATTL, false );
}

Battle::BattleScreen::~BattleScreen()
{
    AGG::ResetAudio();
    // The log's and the pop-up's windows put back what they saved while the battle was on
    // the display; the screen's window, restored after them, has the last word.
    _popupDamageInfo.Reset();
    // The status bar was given a bare pointer to the log, so it must let go before the log is
    // destroyed.
    _status.SetLogs( nullptr );
    _statusLog.reset();
    // The window puts back what it covered before the cursor restorer, declared before it, goes.
    _backgroundWindow.reset();
}

// The mouse in the coordinates of _battleSurface. With the battle's corner at (80, 60), a mouse at
// (100, 100) becomes (20, 40); left of or above the battle the result is negative.
norvane::Point Battle::BattleScreen::GetMouseCursor() const
{
    const norvane::Point & mouse = LocalEvent::Get().GetMouseCursor();
    return { mouse.x - _screenPosition.x, mouse.y - _screenPosition.y };
}

void Battle::BattleScreen::fullRedraw()
{
    // The window is made once, on the first call, and keeps what was on the display beneath it.
    // Made after a redraw, it would keep a picture of the battle instead and put that back at the
    // end.
    if ( _backgroundWindow == nullptr ) {
        _backgroundWindow = std::make_unique<norvane::StandardWindow>( _area.width, _area.height, norvane::Display::instance() );
        _backgroundWindow->render();
    }
    Redraw();
}

// The redraw is in two halves so that more can be painted on _battleSurface between them: it then
// lies over the armies but under the order strip, and reaches the display in the same frame.
void Battle::BattleScreen::Redraw()
{
    RedrawPartialStart();
    RedrawPartialFinish();
}

void Battle::BattleScreen::RedrawPartialStart()
{
    RedrawCover();
    RedrawArmies();
}

void Battle::BattleScreen::RedrawPartialFinish()
{
    // The order strip is part of the battle picture and so must be drawn before the copy. The
    // interface goes straight to the display, where an earlier drawing would be covered by the
    // copy; render comes last to show it all at once.
    if ( Settings::Get().BattleShowArmyOrder() ) {
        _armiesOrder.Redraw( _focus.actingUnit, _contourColor, _battleSurface );
    }
    norvane::Display & display = norvane::Display::instance();
    norvane::Copy( _battleSurface, 0, 0, display, _screenPosition.x, _screenPosition.y, _area.width, _area.height );
    RedrawInterface();
    display.render();
}

void Battle::BattleScreen::RedrawInterface()
{
    norvane::Display & display = norvane::Display::instance();
    _status.Redraw();
    _buttonAuto.draw( display );
    _buttonSettings.draw( display );
    if ( _softWait ) {
        _buttonWait.draw( display );
    }
    _buttonSkip.draw( display );
    _popupDamageInfo.Redraw( _screenPosition.x + _area.width + 60, _screenPosition.y + _area.height );
    // An open log is drawn last so that it lies over the buttons and the pop-up.
    if ( _statusLog->isOpenLog() ) {
        _statusLog->Redraw();
    }
}

void Battle::BattleScreen::SetStatus( const std::string & text, const bool top )
{
    // A line set while a turn waits for input shows in the turn's next pass.
    _needRedraw = true;
    if ( top ) {
        _status.SetMessage( text, true );
        // A new lasting message pushes out the hover text, but clearing the message with an empty
        // one leaves the hover text in place.
        if ( !_status.GetMessage().empty() ) {
            _status.clearHover();
        }
        return;
    }
    _status.SetMessage( text, false );
}

void Battle::BattleScreen::SetArmiesOrder( const Units * units )
{
    _armiesOrder.Set( _area, units, _arena.GetArmyColor2() );
}

// Paints everything that lies flat beneath the units, and the order is the layering: backdrop,
// frame, cover, castle ground and moat, grid, low obstacles, the castle's front piece, and the
// reach shadow on top.
void Battle::BattleScreen::RedrawCoverStatic()
{
    const Settings & settings = Settings::Get();
    if ( _backgroundIcn != 0 ) {
        norvane::Copy( norvane::AGG::GetICN( _backgroundIcn, 0 ), _battleSurface );
    }
    if ( _frameIcn != 0 ) {
        sceneBlitAtOffset( _frameIcn, 0, _battleSurface );
    }
    if ( _arena.GetICNCovr() != 0 ) {
        sceneBlitAtOffset( _arena.GetICNCovr(), 0, _battleSurface );
    }

    const Castle * castle = Arena::GetCastle();
    // Zero stands for both no castle and a race without a backdrop, so one test below skips the
    // castle ground, the moat and the later castle frame together.
    const int castleBackdrop = castle != nullptr ? sceneLookUp( sceneCastleBackdrops, castle->GetRace() ) : 0;
    if ( castleBackdrop != 0 ) {
        sceneBlitAtOffset( castleBackdrop, 1, _battleSurface );
        if ( castle->isBuild( BUILD_MOAT ) ) {
            sceneBlitAtOffset( ICN::MOATWHOL, 0, _battleSurface );
        }
    }

    // The board is dereferenced unchecked, so the arena must have made it before the first redraw.
    const Board & board = *Arena::GetBoard();
    if ( settings.BattleShowGrid() ) {
        for ( const Cell & cell : board ) {
            norvane::Blit( _gridSprite, _battleSurface, cell.GetPos().x, cell.GetPos().y );
        }
    }

    for ( int32_t index = 0; index < Board::sizeInCells; ++index ) {
        RedrawLowObjects( index );
    }

    if ( castleBackdrop != 0 ) {
        sceneBlitAtOffset( castleBackdrop, castle->isFortificationBuild() ? 4 : 3, _battleSurface );
    }

    const Unit * acting = _focus.actingUnit;
    // The reach shadow appears only for a unit the player controls, and not while a unit walks. It
    // reads marks that the cells already carry, so they have to be up to date for the acting unit.
    if ( _focus.walkingUnit == nullptr && settings.BattleShowMoveShadow() && acting != nullptr &&
         ( acting->GetCurrentControl() & CONTROL_AI ) == 0 ) {
        for ( const Cell & cell : board ) {
            if ( cell.isReachableForHead() || cell.isReachableForTail() ) {
                norvane::Blit( _reachShadow, _battleSurface, cell.GetPos().x, cell.GetPos().y );
            }
        }
    }
}

void Battle::BattleScreen::RedrawCover()
{
    RedrawCoverStatic();

    const Bridge * bridge = Arena::GetBridge();
    const Castle * castle = Arena::GetCastle();
    // A lowered or moving bridge lies flat and is painted here, beneath the units. While it moves,
    // _focus.bridgeFrame takes precedence over the resting frames 21 and 24. A raised bridge at
    // rest is not drawn here.
    if ( bridge != nullptr && castle != nullptr && ( bridge->isDown() || _focus.bridgeAnimating ) ) {
        uint32_t frame = bridge->isDestroy() ? 24 : 21;
        if ( _focus.bridgeAnimating ) {
            // A negative frame is raised to 0 first, as the cast to unsigned would turn -1 into a
            // huge frame number.
            frame = static_cast<uint32_t>( std::max( _focus.bridgeFrame, 0 ) );
        }
        sceneBlitAtOffset( sceneCastleSheet( *castle ), frame, _battleSurface );
    }

    RedrawCursorShadow();
}

void Battle::BattleScreen::RedrawCursorShadow()
{
    if ( !Board::isValidIndex( _focus.hoverCell ) || _focus.actingUnit == nullptr || !Settings::Get().BattleShowMouseShadow() ) {
        return;
    }
    const HeroBase * commander = _arena.GetCurrentCommander();
    // Power is 0 without a commander and never negative, since ShadedCursorCells takes it
    // unsigned.
    const uint32_t power = commander != nullptr ? static_cast<uint32_t>( std::max( commander->GetPower(), 0 ) ) : 0;
    for ( const int32_t index :
          ShadedCursorCells( *_focus.actingUnit, _focus.hoverCell, Cursor::Get().Themes(), _focus.castSpell, power ) ) {
        const norvane::Rect & pos = Board::GetCell( index )->GetPos();
        norvane::Blit( _cursorShadow, _battleSurface, pos.x, pos.y );
    }
}

void Battle::BattleScreen::RedrawObstacle( const int32_t index )
{
    const Cell * cell = Board::GetCell( index );
    if ( cell == nullptr ) {
        return;
    }
    const int sheet = GetObstacleSheet( cell->GetObject() );
    if ( sheet == 0 ) {
        return;
    }
    const norvane::Rect & pos = cell->GetPos();
    const norvane::Sprite & sprite = norvane::AGG::GetICN( sheet, 0 );
    // The sprite's offset counts from the bottom middle of the cell, as for a one-cell unit in
    // GetTroopPosition.
    norvane::Blit( sprite, _battleSurface, pos.x + pos.width / 2 + sprite.x(), pos.y + pos.height + sprite.y() - 9 );
}

void Battle::BattleScreen::RedrawLowObjects( const int32_t index )
{
    const Cell * cell = Board::GetCell( index );
    if ( cell != nullptr && isLowObstacle( cell->GetObject() ) ) {
        RedrawObstacle( index );
    }
}

void Battle::BattleScreen::RedrawHighObjects( const int32_t index )
{
    const Cell * cell = Board::GetCell( index );
    if ( cell != nullptr && !isLowObstacle( cell->GetObject() ) ) {
        RedrawObstacle( index );
    }
}

// Used only in open battle, where all the dead lie beneath every row. In a siege
// RedrawSiegeRowUnits sorts them with their cells, so that the walls can cover them.
void Battle::BattleScreen::RedrawKilled()
{
    for ( const int32_t index : _arena.GraveyardClosedCells() ) {
        for ( const Unit * unit : _arena.GetGraveyardTroops( index ) ) {
            // A two-cell unit may be listed in both its cells; leaving out the tail draws it once.
            if ( unit != nullptr && unit->GetTailIndex() != index ) {
                RedrawTroopSprite( *unit );
            }
        }
    }
}

namespace {
    // The units of part of a row, sorted for drawing.
    struct SceneRowLists
    {
        // Filled only in a siege; in open battle RedrawKilled has already drawn the dead.
        std::vector<const Battle::Unit *> dead;
        std::vector<const Battle::Unit *> living;
        // A subset of living: only units that stand or idle show their count, as the box would not
        // follow an attack or another movement.
        std::vector<const Battle::Unit *> counted;
        // Besides the walking unit, this takes units still on a cell that are no longer valid,
        // such as one that is just dying.
        std::vector<const Battle::Unit *> moving;
    };
} // namespace

void Battle::BattleScreen::RedrawArmies()
{
    const Castle * castle = Arena::GetCastle();
    if ( castle == nullptr ) {
        RedrawKilled();
    }
    // Going from the top row down lets nearer units and obstacles cover the ones behind them.
    // Within a row the high obstacles come before the units.
    for ( int32_t row = 0; row < sceneRows; ++row ) {
        for ( int32_t column = 0; column < sceneCellsPerRow; ++column ) {
            RedrawHighObjects( row * sceneCellsPerRow + column );
        }
        if ( castle == nullptr ) {
            RedrawRowUnits( row );
        }
        else {
            RedrawSiegeRowUnits( row, *castle );
        }
        // The commanders' figures go in after the third row, so rows 0 to 2 lie behind them and
        // the rest may cover them.
        if ( row == 2 ) {
            RedrawOpponents();
        }
    }
    // The flying unit is left out of the row lists and drawn once here, above every row it passes
    // over.
    if ( _focus.flyingUnit != nullptr ) {
        RedrawTroopSprite( *_focus.flyingUnit );
    }
}

namespace {
    void sceneSortUnit( const Battle::Unit * unit, const int32_t index, const Battle::Unit * walking, const Battle::Unit * flying,
                        SceneRowLists & lists )
    {
        // The tail test keeps a two-cell unit from being listed twice, once for each cell.
        if ( unit == nullptr || unit == flying || unit->GetTailIndex() == index ) {
            return;
        }
        if ( unit->isValid() && unit != walking ) {
            lists.living.push_back( unit );
            const int state = unit->GetAnimationState();
            if ( state == Monster_Info::ANIM_STAND || state == Monster_Info::ANIM_IDLE ) {
                lists.counted.push_back( unit );
            }
        }
        else {
            lists.moving.push_back( unit );
        }
    }

    // The dead lie under the living, the counts stand over them, and what moves passes over all of it.
    void sceneDrawRowLists( Battle::BattleScreen & screen, const SceneRowLists & lists )
    {
        for ( const Battle::Unit * unit : lists.dead ) {
            screen.RedrawTroopSprite( *unit );
        }
        for ( const Battle::Unit * unit : lists.living ) {
            screen.RedrawTroopSprite( *unit );
        }
        for ( const Battle::Unit * unit : lists.counted ) {
            screen.RedrawTroopCount( *unit );
        }
        for ( const Battle::Unit * unit : lists.moving ) {
            screen.RedrawTroopSprite( *unit );
        }
    }
} // namespace

void Battle::BattleScreen::RedrawRowUnits( const int32_t row )
{
    SceneRowLists lists;
    for ( int32_t column = 0; column < sceneCellsPerRow; ++column ) {
        const int32_t index = row * sceneCellsPerRow + column;
        sceneSortUnit( Board::GetCell( index )->GetUnit(), index, _focus.walkingUnit, _focus.flyingUnit, lists );
    }
    sceneDrawRowLists( *this, lists );
}

// Draws a row in two parts with its castle piece between them, so that units behind the wall are
// covered by it and units in front cover it.
void Battle::BattleScreen::RedrawSiegeRowUnits( const int32_t row, const Castle & castle )
{
    // The main tower and the catapult belong to no castle cell of a row, so they are drawn before
    // all units of rows 5 and 7. Cell 77, the first of row 7, is the key under which RedrawCastle
    // knows the catapult.
    if ( row == 5 ) {
        RedrawCastleMainTower( castle );
    }
    else if ( row == 7 ) {
        RedrawCastle( castle, 77 );
    }

    const int32_t wallCell = sceneCastleCells[row];
    const Cell * wall = Board::GetCell( wallCell );
    // With an object of 0 in wall cell 73 or 96, the wall piece is drawn under the entire row, so
    // it cannot cover a unit on either side.
    const bool rubbleFirst = ( wallCell == 73 || wallCell == 96 ) && wall != nullptr && wall->GetObject() == 0;

    SceneRowLists before;
    SceneRowLists after;
    for ( int32_t column = 0; column < sceneCellsPerRow; ++column ) {
        const int32_t index = row * sceneCellsPerRow + column;
        // The side drawn first changes at row 5. In row 2 the wall is at 29, so cells 22 to 28 go
        // before it and 29 to 32 after; in row 6 it is at 73, so 74 to 76 go before and 66 to 73
        // after. The wall's own cell always comes after.
        bool drawnBefore = row < 5 ? index < wallCell : index > wallCell;
        if ( rubbleFirst ) {
            drawnBefore = false;
        }
        SceneRowLists & lists = drawnBefore ? before : after;
        for ( const Unit * dead : _arena.GetGraveyardTroops( index ) ) {
            if ( dead != nullptr && dead->GetTailIndex() != index ) {
                lists.dead.push_back( dead );
            }
        }
        sceneSortUnit( Board::GetCell( index )->GetUnit(), index, _focus.walkingUnit, _focus.flyingUnit, lists );
    }

    sceneDrawRowLists( *this, before );
    RedrawCastle( castle, wallCell );
    sceneDrawRowLists( *this, after );
}

// Draws the piece that belongs to one cell: the catapult for 77, the gate for 50, walls for 8, 29,
// 73 and 96, and towers for 19, 40, 62 and 85. Other cells draw nothing.
void Battle::BattleScreen::RedrawCastle( const Castle & castle, const int32_t cell )
{
    const int sheet = sceneCastleSheet( castle );
    const auto drawAt = [this, sheet]( const uint32_t frame, const int32_t x, const int32_t y ) {
        const norvane::Sprite & sprite = norvane::AGG::GetICN( sheet, frame );
        norvane::Blit( sprite, _battleSurface, x + sprite.x(), y + sprite.y() );
    };

    switch ( cell ) {
        case 77: {
            const norvane::Sprite & sprite =
                norvane::AGG::GetICN( ICN::CATAPULT, static_cast<uint32_t>( std::max( _focus.catapultFrame, 0 ) ) );
            norvane::Blit( sprite, _battleSurface, 22 + sprite.x(), 390 + sprite.y() );
            break;
        }
        case 50: {
            const Bridge * bridge = Arena::GetBridge();
            if ( bridge != nullptr && !bridge->isDestroy() ) {
                sceneBlitAtOffset( sheet, 4, _battleSurface );
            }
            break;
        }
        case 8:
        case 29:
        case 73:
        case 96: {
            const Cell * wall = Board::GetCell( cell );
            // The object number of a wall cell doubles as the wall's state, so a change to the
            // cell shows in the next frame.
            sceneBlitAtOffset( sheet, GetWallFrame( cell, wall != nullptr ? wall->GetObject() : 0, castle.isFortificationBuild() ),
                               _battleSurface );
            break;
        }
        case 19:
        case 85: {
            // Frame 17 is the bare corner tower. Only a turret that is both built and present in
            // the arena changes it, to 18 while it is valid and 19 afterwards. The two corners
            // differ only in tower number, building and height on the screen.
            const bool left = cell == 19;
            const Tower * tower = Arena::GetTower( left ? 1 : 4 );
            uint32_t frame = 17;
            if ( castle.isBuild( left ? BUILD_LEFTTURRET : BUILD_RIGHTTURRET ) && tower != nullptr ) {
                frame = tower->isValid() ? 18 : 19;
            }
            drawAt( frame, 443, left ? 153 : 405 );
            break;
        }
        case 40:
            drawAt( 17, 399, 237 );
            break;
        case 62:
            drawAt( 17, 399, 321 );
            break;
        default:
            break;
    }
}

void Battle::BattleScreen::RedrawCastleMainTower( const Castle & castle )
{
    const Tower * tower = Arena::GetTower( 2 );
    // No main tower at all leaves nothing to draw.
    if ( tower == nullptr ) {
        return;
    }
    sceneBlitAtOffset( sceneCastleSheet( castle ), tower->isValid() ? 20 : 26, _battleSurface );
}

void Battle::BattleScreen::RedrawTroopSprite( const Unit & unit )
{
    // A sprite set for the acting unit replaces its normal frame altogether: no palette is applied
    // and no contour drawn.
    if ( &unit == _focus.actingUnit && _focus.actingUnitSprite != nullptr ) {
        drawTroopSprite( unit, *_focus.actingUnitSprite );
        return;
    }
    const norvane::Sprite & frame =
        norvane::AGG::GetICN( unit.GetMonsterSprite(), static_cast<uint32_t>( std::max( unit.GetFrame(), 0 ) ) );

    const bool outlined = &unit == _focus.actingUnit;
    norvane::Point drawn;
    if ( unit.isModes( petrifiedMode ) || unit.isModes( mirrorImageMode ) ) {
        // The recolouring works on a copy, because the frame belongs to the shared sheet and must
        // keep its colours for other units. Petrified wins when both modes are set.
        norvane::Sprite recoloured( frame );
        const auto type = unit.isModes( petrifiedMode ) ? PAL::PaletteType::GRAY : PAL::PaletteType::MIRROR_IMAGE;
        norvane::ApplyPalette( recoloured, PAL::GetPalette( type ) );
        drawn = drawTroopSprite( unit, recoloured );
        // A petrified unit never gets the contour, even when it is the acting one; a mirror image
        // gets it like any other unit.
        if ( unit.isModes( petrifiedMode ) || !outlined ) {
            return;
        }
    }
    else {
        drawn = drawTroopSprite( unit, frame );
        if ( !outlined ) {
            return;
        }
    }
    // The contour is made from the untouched frame and laid at the point the sprite was really
    // drawn at, so it stays on the unit during a step or flight.
    const norvane::Sprite contour = norvane::CreateContour( frame, _contourColor );
    norvane::Blit( contour, _battleSurface, drawn.x, drawn.y, unit.isReflect() );
}

// Draws the sprite at its resting point plus the shift of a step or flight, and returns that final
// point for the contour.
norvane::Point Battle::BattleScreen::drawTroopSprite( const Unit & unit, const norvane::Sprite & sprite )
{
    norvane::Point point = GetTroopPosition( unit, sprite );
    const norvane::Rect rect = unit.GetRectPosition();
    const AnimationState & animation = unit.GetAnimation();
    if ( &unit == _focus.walkingUnit ) {
        // The step's frames carry the unit sideways by their own offsets; the scene adds the
        // way down or up, and holds back half that sideways drift on a diagonal step, which
        // covers half a cell across.
        if ( animation.isValid() ) {
            // The drift is counted from the first frame's offset, not from zero, so that a step
            // starts without a sideways jump.
            const int32_t firstOffsetX =
                norvane::AGG::GetICN( unit.GetMonsterSprite(), static_cast<uint32_t>( std::max( animation.firstFrame(), 0 ) ) ).x();
            const norvane::Point shift = WalkingShift( rect, _focus.moveTarget, animation.movementProgress(), sprite.x(), firstOffsetX );
            point.x += shift.x;
            point.y += shift.y;
        }
    }
    else if ( &unit == _focus.flyingUnit ) {
        const norvane::Point shift = FlyingShift( rect, _focus.flightStart, _focus.moveTarget, animation.movementProgress() );
        point.x += shift.x;
        point.y += shift.y;
    }
    // Anything from 255 up is opaque and takes the plain blit; the limit also keeps the later cast
    // to eight bits from wrapping, as 256 would become 0.
    const uint32_t alpha = std::min<uint32_t>( unit.GetCustomAlpha(), 255 );
    if ( alpha >= 255 ) {
        norvane::Blit( sprite, _battleSurface, point.x, point.y, unit.isReflect() );
    }
    else {
        norvane::AlphaBlit( sprite, _battleSurface, point.x, point.y, static_cast<uint8_t>( alpha ), unit.isReflect() );
    }
    return point;
}

// Draws the box with the unit's count on the side it faces, with the frame chosen by
// GetIndexIndicator.
void Battle::BattleScreen::RedrawTroopCount( const Unit & unit )
{
    const norvane::Sprite & box = norvane::AGG::GetICN( ICN::TEXTBAR, GetIndexIndicator( unit ) );
    const norvane::Rect r = unit.GetRectPosition();
    const bool left = unit.isReflect();

    int32_t shift = unit.GetAnimation().getTroopCountOffset( left );
    // The box normally moves out by the animation's offset. If the next cell ahead holds a unit,
    // it stays close, or it would cover that neighbour.
    if ( shift > 0 ) {
        const int32_t head = unit.GetHeadIndex();
        const int direction = left ? LEFT : RIGHT;
        if ( Board::isValidDirection( head, direction ) ) {
            const int32_t neighbour = Board::GetIndexDirection( head, direction );
            const Cell * cell = Board::GetCell( neighbour );
            // The row test guards against neighbours by number alone: cells 21 and 22 follow each
            // other but lie in rows 1 and 2.
            if ( neighbour / sceneCellsPerRow == head / sceneCellsPerRow && cell != nullptr && cell->GetUnit() != nullptr ) {
                shift = 0;
            }
        }
    }

    // With r.x 100, width 44 and shift 5, the box starts at 136 facing right and at 88 facing
    // left. Facing left it also sits 12 pixels higher.
    const int32_t x = left ? r.x - 7 - shift : r.x + r.width - 13 + shift;
    const int32_t y = left ? r.y + r.height - box.height() - 21 : r.y + r.height - box.height() - 9;
    norvane::Blit( box, _battleSurface, x, y );

    // The count is unsigned and the text helper is given an int, so it is held to the largest int;
    // otherwise a huge count could turn negative.
    const Text count( GetStringShort( static_cast<int>( std::min<uint32_t>( unit.GetCount(), 0x7FFFFFFF ) ) ), 1 );
    count.Blit( x + ( box.width() - count.w() ) / 2, y, _battleSurface );
}

void Battle::BattleScreen::UpdateContourColor()
{
    // The cycle moves on before the colour is read, so the first call gives the second entry of
    // the table, after the constructor's first one.
    ++_contourCycle;
    _contourColor = GetContourColor( _brightGround, _contourCycle );
}

// Answers whether anything changed and a redraw is worthwhile; until the idle delay has passed it
// touches no unit.
bool Battle::BattleScreen::IdleTroopsAnimation() const
{
    if ( !Game::validateAnimationDelay( Game::DELAY_BATTLE_IDLE ) ) {
        return false;
    }
    // Both armies are animated before the results are joined. Calling them inside the || would
    // skip the second army whenever the first had moved.
    const bool first = _arena.GetForce1().animateIdleUnits();
    const bool second = _arena.GetForce2().animateIdleUnits();
    return first || second;
}

// Puts both armies' idle animations back through the arena; the screen itself holds no idle state,
// which is why this can be const.
void Battle::BattleScreen::ResetIdleTroopAnimation() const
{
    _arena.GetForce1().resetIdleAnimation();
    _arena.GetForce2().resetIdleAnimation();
}
