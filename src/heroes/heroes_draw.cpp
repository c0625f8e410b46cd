/*
 * Looks up a hero's sprites, places them around its tile and blits them in two passes, foam and
 * shadow in one, hero and flag in the other. HeroesDraw turns the sprites into Placements with
 * mirroring and walking shift applied, and blitHeroPiece clips and blends them. A second group of
 * methods repaints the map tiles around the hero so that scenery overlaps it correctly. That group
 * shares _redrawIndex: SetRedrawIndexes fills it, the UpdateRedraw methods only clear entries, and
 * RedrawTop and RedrawBottom read what is left, so they must run in that order.
 */
#include "heroes_draw.h"

#include <algorithm>

#include "agg_image.h"
#include "color.h"
#include "direction.h"
#include "game.h"
#include "heroes.h"
#include "heroes_move.h"
#include "icn.h"
#include "image.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "maps.h"
#include "maps_tiles.h"
#include "maps_tiles_draw.h"
#include "mp2.h"
#include "race.h"
#include "world.h"

namespace {
    constexpr int framesPerRow = 9;
    // An index from here on means the hero is turning on its tile, so the walking shift and the
    // look-ahead to the next tile are switched off by comparing with it.
    constexpr int turningRowStart = 45;

    // A frame read from outside data may be negative: the remainder is kept non-negative
    // so the sprite stays in its row.
    int heroFrameInRow( const int frame )
    {
        // In C++ the remainder takes the sign of the dividend: -1 gives -1, which becomes 8 below,
        // while 12 gives 3.
        const int rest = frame % framesPerRow;
        return rest < 0 ? rest + framesPerRow : rest;
    }

    // A facing that is not one of the eight directions draws from the first row.
    int heroRowStart( const int direction )
    {
        return std::max( HeroMovement::SpriteRowStart( direction ), 0 );
    }

    // The boat's shadow distinguishes all eight facings.
    int boatShadowRowStart( const int direction )
    {
        switch ( direction ) {
            case Direction::TOP:
                return 0;
            case Direction::TOP_RIGHT:
                return 9;
            case Direction::RIGHT:
                return 18;
            case Direction::BOTTOM_RIGHT:
                return 27;
            case Direction::BOTTOM:
                return 36;
            case Direction::BOTTOM_LEFT:
                return 45;
            case Direction::LEFT:
                return 54;
            case Direction::TOP_LEFT:
                return 63;
            default:
                return 0;
        }
    }

    // The frame may be a full sprite index, since only its remainder counts: 21 with a row start
    // of 9 gives 9 + 3 = 12. With turningRow the direction is ignored and the same frame gives 48.
    int heroSpriteIndex( const Heroes & hero, const int frame, const bool turningRow )
    {
        return ( turningRow ? turningRowStart : heroRowStart( hero.GetDirection() ) ) + heroFrameInRow( frame );
    }

    int heroSheet( const Heroes & hero )
    {
        // Tested first, so every race shares the one boat sheet and the race matters only on foot.
        if ( hero.isShipMaster() ) {
            return ICN::BOAT32;
        }
        switch ( hero.GetRace() ) {
            case Race::KNIGHT:
                return ICN::KNGT32;
            case Race::BARBARIAN:
                return ICN::BARB32;
            case Race::SORCERESS:
                return ICN::SORC32;
            case Race::WARLOCK:
                return ICN::WRLK32;
            case Race::WIZARD:
                return ICN::WZRD32;
            case Race::NECROMANCER:
                return ICN::NECR32;
            default:
                return ICN::UNKNOWN;
        }
    }

    int flagSheet( const Heroes & hero )
    {
        const bool boat = hero.isShipMaster();
        // Only a single colour matches a case; any other value ends at ICN::UNKNOWN.
        switch ( hero.GetColor() ) {
            case Color::BLUE:
                return boat ? ICN::B_BFLG32 : ICN::B_FLAG32;
            case Color::GREEN:
                return boat ? ICN::G_BFLG32 : ICN::G_FLAG32;
            case Color::RED:
                return boat ? ICN::R_BFLG32 : ICN::R_FLAG32;
            case Color::YELLOW:
                return boat ? ICN::Y_BFLG32 : ICN::Y_FLAG32;
            case Color::ORANGE:
                return boat ? ICN::O_BFLG32 : ICN::O_FLAG32;
            case Color::PURPLE:
                return boat ? ICN::P_BFLG32 : ICN::P_FLAG32;
            default:
                return ICN::UNKNOWN;
        }
    }

    using FlagWave = std::array<norvane::Point, framesPerRow>;

    // How far a standing hero's flag is blown, by frame.
    constexpr FlagWave flagWaveTop{ { { 0, 0 }, { 0, 2 }, { 0, 3 }, { 0, 2 }, { 0, 0 }, { 0, 1 }, { 0, 3 }, { 0, 2 }, { 0, 1 } } };
    // Offsets are in screen pixels with y growing downwards, so the negative values here lift the
    // flag by up to 3 pixels.
    constexpr FlagWave flagWaveBottom{ { { 0, 0 }, { 0, -1 }, { 0, -2 }, { 0, 0 }, { 0, -1 }, { 0, -2 }, { 0, -3 }, { 0, 0 }, { 0, -1 } } };
    // Written for the right-facing sprite. heroAndFlag subtracts x when it mirrors, so the 2 of
    // frame 5 moves a left-facing flag 2 pixels left.
    constexpr FlagWave flagWaveSideways{ { { 0, 0 }, { -1, 0 }, { 0, 0 }, { 1, 0 }, { 1, -1 }, { 2, -1 }, { 1, 0 }, { 0, 0 }, { 1, 0 } } };
    constexpr FlagWave flagWaveTopSideways{
        { { 0, 0 }, { -1, 0 }, { 0, 0 }, { -1, -1 }, { -2, -1 }, { -2, 0 }, { -1, 0 }, { 0, 0 }, { 1, 0 } }
    };
    constexpr FlagWave flagWaveBottomSideways{
        { { 0, 0 }, { -1, 0 }, { 0, -1 }, { 2, -2 }, { 0, -2 }, { -1, -3 }, { -1, -2 }, { -1, -1 }, { 1, 0 } }
    };
    // A standing boat's flag uses frame 0, so heroAndFlag reads just the first entry of the ship
    // tables, here one pixel up.
    constexpr FlagWave flagWaveShipTopBottom{
        { { 0, -1 }, { 0, 0 }, { 0, 1 }, { 0, 1 }, { 0, 1 }, { 0, 0 }, { 0, 1 }, { 0, 1 }, { 0, 1 } }
    };
    constexpr FlagWave flagWaveShipSideways{
        { { 0, -2 }, { 0, -1 }, { 0, 0 }, { 0, 1 }, { 0, 0 }, { 0, -1 }, { 0, 0 }, { 0, -1 }, { 0, 1 } }
    };
    constexpr FlagWave flagWaveShipTopSideways{
        { { 0, 0 }, { 0, -1 }, { 0, 0 }, { 0, 1 }, { 0, 0 }, { 0, -1 }, { 0, 0 }, { 0, -1 }, { 0, 1 } }
    };
    constexpr FlagWave flagWaveShipBottomSideways{
        { { 0, -2 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } }
    };

    // Left and right counterparts share a table because x is flipped later. A null result means no
    // wave, and SpriteFlag then keeps its offset at (0, 0).
    const FlagWave * flagWave( const int direction, const bool boat )
    {
        switch ( direction ) {
            case Direction::TOP:
                return boat ? &flagWaveShipTopBottom : &flagWaveTop;
            case Direction::BOTTOM:
                return boat ? &flagWaveShipTopBottom : &flagWaveBottom;
            case Direction::LEFT:
            case Direction::RIGHT:
                return boat ? &flagWaveShipSideways : &flagWaveSideways;
            case Direction::TOP_LEFT:
            case Direction::TOP_RIGHT:
                return boat ? &flagWaveShipTopSideways : &flagWaveTopSideways;
            case Direction::BOTTOM_LEFT:
            case Direction::BOTTOM_RIGHT:
                return boat ? &flagWaveShipBottomSideways : &flagWaveBottomSideways;
            default:
                return nullptr;
        }
    }

    // The shift of a hero in the middle of a step: 4 pixels a frame from frame 2 on
    // (frames 0 and 1 have not left the tile yet), plus the smooth-scroll offset.
    norvane::Point heroWalkingShift( const Heroes & hero )
    {
        norvane::Point shift = hero.GetOffset();
        const int spriteIndex = hero.GetSpriteIndex();
        if ( spriteIndex >= turningRowStart ) {
            return shift;
        }
        const int frame = heroFrameInRow( spriteIndex );
        // Frame 2 gives 4 pixels, frame 5 gives 16 and frame 8 gives 28, just short of a 32-pixel
        // tile.
        const int step = frame >= 1 ? 4 * ( frame - 1 ) : 0;

        // Diagonals take the full step on both axes: BOTTOM_LEFT at frame 3 moves 8 pixels left
        // and 8 down.
        switch ( hero.GetDirection() ) {
            case Direction::TOP_LEFT:
                return { shift.x - step, shift.y - step };
            case Direction::TOP:
                return { shift.x, shift.y - step };
            case Direction::TOP_RIGHT:
                return { shift.x + step, shift.y - step };
            case Direction::RIGHT:
                return { shift.x + step, shift.y };
            case Direction::BOTTOM_RIGHT:
                return { shift.x + step, shift.y + step };
            case Direction::BOTTOM:
                return { shift.x, shift.y + step };
            case Direction::BOTTOM_LEFT:
                return { shift.x - step, shift.y + step };
            case Direction::LEFT:
                return { shift.x - step, shift.y };
            default:
                return shift;
        }
    }

    // A sailing hero and its pieces sit 10 pixels higher on the tile.
    int32_t heroBaseRow( const Heroes & hero, const int32_t dy )
    {
        return hero.isShipMaster() ? dy - 10 : dy;
    }

    // The flag frame: a moving hero's flag follows its steps; standing, a boat's flag is
    // still and a flag on foot waves with the map animation.
    int heroFlagFrame( const Heroes & hero )
    {
        if ( hero.isMoveEnabled() ) {
            // The full sprite index can be passed on, as SpriteFlag reduces it to its place in the
            // row and so shows the same frame as the hero.
            return hero.GetSpriteIndex();
        }
        if ( hero.isShipMaster() ) {
            return 0;
        }
        // The animation counter wraps; only its place in a row matters.
        return static_cast<int>( Game::MapsAnimationFrame() % framesPerRow );
    }

    bool isHeroTileVisible( const Heroes & hero, const norvane::Rect & visibleTileROI )
    {
        // Looks at the hero's own tile only; clipping by pixels is left to blitHeroPiece.
        return visibleTileROI.contains( hero.GetCenter() );
    }

    void blitHeroPiece( norvane::Image & dst, const HeroesDraw::Placement & piece, const Interface::GameArea & area, const uint8_t alpha )
    {
        // frothAndShadow leaves its first placement null when there is no foam, so this test must
        // precede any use of the sprite.
        if ( piece.sprite == nullptr ) {
            return;
        }
        norvane::Point position = piece.position;
        // The returned rectangle selects the part of the sprite to copy, and position is where
        // that part lands in dst. The placement itself is const and stays unchanged.
        const norvane::Rect visible = area.RectFixed( position, piece.sprite->width(), piece.sprite->height() );
        if ( visible.width <= 0 || visible.height <= 0 ) {
            return;
        }
        // A mirrored blit counts the source column from the sprite's right edge, so the
        // visible part's offset serves both ways.
        norvane::AlphaBlit( *piece.sprite, visible.x, visible.y, dst, position.x, position.y, visible.width, visible.height, alpha,
                            piece.mirror );
    }
} // namespace

const norvane::Sprite & SpriteHero( const Heroes & hero, const int frame, const bool turningRow )
{
    return norvane::AGG::GetICN( heroSheet( hero ), static_cast<uint32_t>( heroSpriteIndex( hero, frame, turningRow ) ) );
}

const norvane::Sprite & SpriteFlag( const Heroes & hero, const int frame, const bool turningRow, norvane::Point & offset )
{
    // Cleared first, so a moving hero or an unlisted direction never leaves the caller's old value
    // in place.
    offset = norvane::Point();
    if ( !hero.isMoveEnabled() ) {
        const FlagWave * wave = flagWave( hero.GetDirection(), hero.isShipMaster() );
        if ( wave != nullptr ) {
            offset = ( *wave )[static_cast<size_t>( heroFrameInRow( frame ) )];
        }
    }
    // The flag sheets are indexed like the hero sheets, which keeps the flag in the row of the
    // hero's direction.
    return norvane::AGG::GetICN( flagSheet( hero ), static_cast<uint32_t>( heroSpriteIndex( hero, frame, turningRow ) ) );
}

const norvane::Sprite & SpriteShad( const Heroes & hero, const int frame )
{
    if ( hero.isShipMaster() ) {
        // LEFT at frame 4 gives 54 + 4 = 58. Left-facing boats have shadow rows of their own, so
        // this sprite needs no mirroring.
        return norvane::AGG::GetICN( ICN::BOATSHAD,
                                     static_cast<uint32_t>( boatShadowRowStart( hero.GetDirection() ) + heroFrameInRow( frame ) ) );
    }

    // The shadow follows the frame the hero shows; a frame beyond the hero's rows is the
    // one SpriteHero draws for it.
    int shown = frame;
    // Indexes 0 to 53 pass unchanged. One outside, such as 60 for a direction whose row starts at
    // 18, becomes 18 + 6 = 24, which the mapping below turns into 74.
    if ( shown < 0 || shown >= turningRowStart + framesPerRow ) {
        shown = heroSpriteIndex( hero, frame, false );
    }

    int index = shown;
    // The shadow sheet is ordered differently from the hero sheet. The rows from 9 to 35 move to
    // 59 to 85, while 0 to 8, 36 to 45, 48, 52 and 53 keep their index.
    if ( shown >= 9 && shown <= 35 ) {
        index = shown + 50;
    }
    else if ( shown == 46 || shown == 47 ) {
        index = 55;
    }
    else if ( shown == 49 ) {
        // Turning frames 49, 50 and 51 map in reverse order to 58, 57 and 56.
        index = 58;
    }
    else if ( shown == 50 ) {
        index = 57;
    }
    else if ( shown == 51 ) {
        index = 56;
    }
    return norvane::AGG::GetICN( ICN::SHADOW32, static_cast<uint32_t>( index ) );
}

const norvane::Sprite & SpriteFroth( const Heroes & hero, const int frame )
{
    // The foam uses the hero's row layout, so it has to be mirrored together with the hero.
    return norvane::AGG::GetICN( ICN::FROTH, static_cast<uint32_t>( heroSpriteIndex( hero, frame, false ) ) );
}

bool ReflectSprite( const int direction )
{
    return direction == Direction::TOP_LEFT || direction == Direction::BOTTOM_LEFT || direction == Direction::LEFT;
}

namespace HeroesDraw {
    std::array<Placement, 2> heroAndFlag( const Heroes & hero, const int32_t dx, const int32_t dy )
    {
        // Hero and flag share the mirror flag, base row and shift; a change to one piece alone
        // would pull them apart on screen.
        const bool mirror = ReflectSprite( hero.GetDirection() );
        const int32_t baseY = heroBaseRow( hero, dy );
        const norvane::Point shift = heroWalkingShift( hero );

        const norvane::Sprite & heroSprite = SpriteHero( hero, hero.GetSpriteIndex(), false );
        norvane::Point wave;
        const norvane::Sprite & flag = SpriteFlag( hero, heroFlagFrame( hero ), false, wave );

        // The hero's mirror axis lies one pixel right of the flag's.
        const int32_t heroX = mirror ? dx + 33 - heroSprite.x() - heroSprite.width() : dx + heroSprite.x();
        // Mirroring measures from the right: a flag with x 20, width 10 and wave 1 starts at dx +
        // 32 - 20 - 1 - 10 = dx + 1, against dx + 21 unmirrored.
        const int32_t flagX = mirror ? dx + 32 - flag.x() - wave.x - flag.width() : dx + flag.x() + wave.x;

        // Sprite y counts from the bottom edge of the tile, hence the + 32: a y of -30 puts the
        // top 2 pixels below baseY. The flag comes second so that it is painted over the hero.
        return { Placement{ &heroSprite, { heroX + shift.x, baseY + heroSprite.y() + 32 + shift.y }, mirror },
                 Placement{ &flag, { flagX + shift.x, baseY + flag.y() + wave.y + 32 + shift.y }, mirror } };
    }

    std::array<Placement, 2> frothAndShadow( const Heroes & hero, const int32_t dx, const int32_t dy )
    {
        const bool mirror = ReflectSprite( hero.GetDirection() );
        const int32_t baseY = heroBaseRow( hero, dy );
        const norvane::Point shift = heroWalkingShift( hero );

        std::array<Placement, 2> placed;
        // isInDeepOcean stands last because it may look at eight tiles, a cost that heroes on foot
        // or at rest then skip.
        if ( hero.isShipMaster() && hero.isMoveEnabled() && hero.isInDeepOcean() ) {
            const norvane::Sprite & froth = SpriteFroth( hero, hero.GetSpriteIndex() );
            // The foam mirrors about 32 like the flag, not 33 like the hero.
            const int32_t frothX = mirror ? dx + 32 - froth.x() - froth.width() : dx + froth.x();
            placed[0] = Placement{ &froth, { frothX + shift.x, baseY + froth.y() + 32 + shift.y }, mirror };
        }

        const norvane::Sprite & shadow = SpriteShad( hero, hero.GetSpriteIndex() );
        // The shadow is placed unmirrored for every direction, yet takes the same shift so that it
        // keeps up with a walking hero.
        placed[1] = Placement{ &shadow, { dx + shadow.x() + shift.x, baseY + shadow.y() + 32 + shift.y }, false };
        return placed;
    }
} // namespace HeroesDraw

// True when no neighbour of the reference tile is land; the reference tile itself is not tested.
bool Heroes::isInDeepOcean() const
{
    int32_t reference = GetIndex();
    const int spriteIndex = GetSpriteIndex();
    // From frame 5 the hero is at least 16 pixels towards the next tile, so the coast is judged
    // from there. A turning hero, or one facing the map's edge, is judged from its own tile.
    if ( spriteIndex < turningRowStart && heroFrameInRow( spriteIndex ) > 4 && Maps::isValidDirection( reference, _direction ) ) {
        reference = Maps::GetDirectionIndex( reference, _direction );
    }

    // Walked through the eight directions rather than a neighbour list: the map drawing
    // asks this of every sailing hero in every frame and must not allocate.
    for ( int direction = Direction::TOP_LEFT; direction <= Direction::LEFT; direction <<= 1 ) {
        // Neighbours beyond the map are skipped, so the map's edge does not count as land. The
        // validity test must come before the index is computed.
        if ( Maps::isValidDirection( reference, direction ) &&
             !world.GetTiles( Maps::GetDirectionIndex( reference, direction ) ).isWater() ) {
            return false;
        }
    }
    return true;
}

// Gives up repainting a tile's upper sprites when a boat or hero is on that tile, or when the hero
// there repaints the same tile itself. Entries are only cleared here, so SetRedrawIndexes must
// have run before.
void Heroes::UpdateRedrawTop( const Maps::Tiles & tile )
{
    const MP2::MapObjectType object = tile.GetObject();
    if ( object != MP2::OBJ_BOAT && object != MP2::OBJ_HEROES ) {
        return;
    }

    const int32_t index = tile.GetIndex();
    // The entries that are set name different tiles, so at most one can match.
    if ( index == _redrawIndex.overBelow ) {
        _redrawIndex.overBelow = -1;
    }
    else if ( index == _redrawIndex.overNext ) {
        _redrawIndex.overNext = -1;
    }
    else if ( index == _redrawIndex.overNextBelow ) {
        _redrawIndex.overNextBelow = -1;
    }

    const Heroes * other = tile.GetHeroes();
    if ( other == nullptr ) {
        return;
    }
    const RedrawIndex & theirs = other->GetRedrawIndex();
    // Two cleared entries also compare equal, which only writes -1 over -1. When two heroes are
    // updated against each other, the first gives up the shared tile and the second then finds -1
    // there and keeps its own entry.
    if ( _redrawIndex.overBelow == theirs.overNext || _redrawIndex.overBelow == theirs.overNextBelow ) {
        _redrawIndex.overBelow = -1;
    }
    if ( _redrawIndex.overNext == theirs.overBelow || _redrawIndex.overNext == theirs.overNextBelow ) {
        _redrawIndex.overNext = -1;
    }
}

void Heroes::UpdateRedrawBottom( const Maps::Tiles & tile )
{
    const Heroes * other = tile.GetHeroes();
    // Unlike UpdateRedrawTop, an empty boat changes nothing here.
    if ( other == nullptr ) {
        return;
    }

    const int32_t index = tile.GetIndex();
    if ( index == _redrawIndex.underNextBelow ) {
        _redrawIndex.underNextBelow = -1;
    }
    // The comparison is one-sided: the hero that has the tile as underBelow gives it up, and the
    // one that has it as underNextBelow keeps it.
    if ( index == _redrawIndex.underBelow || _redrawIndex.underBelow == other->GetRedrawIndex().underNextBelow ) {
        _redrawIndex.underBelow = -1;
    }
}

void Heroes::Redraw( norvane::Image & dst, const int32_t dx, const int32_t dy, const norvane::Rect & visibleTileROI,
                     const Interface::GameArea & area ) const
{
    if ( !isHeroTileVisible( *this, visibleTileROI ) ) {
        return;
    }
    // The range-for keeps the returned array alive for the whole loop. Both pieces use the same
    // alpha, so hero and flag fade together.
    for ( const HeroesDraw::Placement & piece : HeroesDraw::heroAndFlag( *this, dx, dy ) ) {
        blitHeroPiece( dst, piece, area, getAlphaValue() );
    }
}

// Blits paint over what is already there, so this has to run before Redraw for the shadow and foam
// to lie beneath the hero.
void Heroes::RedrawShadow( norvane::Image & dst, const int32_t dx, const int32_t dy, const norvane::Rect & visibleTileROI,
                           const Interface::GameArea & area ) const
{
    if ( !isHeroTileVisible( *this, visibleTileROI ) ) {
        return;
    }
    for ( const HeroesDraw::Placement & piece : HeroesDraw::frothAndShadow( *this, dx, dy ) ) {
        blitHeroPiece( dst, piece, area, getAlphaValue() );
    }
}

bool Heroes::isInVisibleMapArea() const
{
    // Asks the current game area, whereas the drawing methods use the region their caller passes
    // in.
    return Interface::Basic::Get().getGameArea().GetVisibleTileROI().contains( GetCenter() );
}

// The result depends on tile, direction and sprite index, so it is stale once any of them changes.
// On a map 36 tiles wide and numbered row by row, a hero walking RIGHT from tile 100 gets
// overBelow 136, overNext 101 and overNextBelow 137.
void Heroes::SetRedrawIndexes()
{
    // Entries for an earlier position must go first, since the code below sets only those that
    // apply now.
    _redrawIndex = RedrawIndex();

    const int32_t tileIndex = GetIndex();
    // A bottom sprite that a passing hero cannot hide need not be drawn under it again.
    const auto bottomNeedsRedraw = []( const int32_t index ) {
        const Maps::Tiles & tile = world.GetTiles( index );
        return !Interface::SkipRedrawTileBottom4Hero( tile.GetObjectTileset(), tile.GetObjectSpriteIndex(), tile.GetPassable() );
    };

    if ( Maps::isValidDirection( tileIndex, Direction::BOTTOM ) ) {
        _redrawIndex.overBelow = Maps::GetDirectionIndex( tileIndex, Direction::BOTTOM );
        // The upper sprites of the tile below are always repainted, its lower ones only if the
        // hero can hide them.
        if ( bottomNeedsRedraw( _redrawIndex.overBelow ) ) {
            _redrawIndex.underBelow = _redrawIndex.overBelow;
        }
    }

    const int direction = _direction;
    const bool sideways = direction == Direction::TOP_LEFT || direction == Direction::TOP_RIGHT || direction == Direction::LEFT ||
                          direction == Direction::RIGHT;
    // TOP and BOTTOM are left out because RedrawTop handles the tile above by itself and overBelow
    // already holds the tile below.
    const bool hasNext = direction != Direction::TOP && direction != Direction::BOTTOM && Maps::isValidDirection( tileIndex, direction );
    if ( !hasNext ) {
        return;
    }
    const int32_t next = Maps::GetDirectionIndex( tileIndex, direction );
    _redrawIndex.overNext = next;

    // The lower diagonals stop at overNext, and so does a turning hero, which is not moving
    // towards the next tile yet.
    if ( sideways && _spriteIndex < turningRowStart && Maps::isValidDirection( next, Direction::BOTTOM ) ) {
        _redrawIndex.overNextBelow = Maps::GetDirectionIndex( next, Direction::BOTTOM );
        if ( bottomNeedsRedraw( _redrawIndex.overNextBelow ) ) {
            _redrawIndex.underNextBelow = _redrawIndex.overNextBelow;
        }
    }
}

// Puts upper sprites back over the hero, so it must follow Redraw on the same image; otherwise the
// hero would cover them.
void Heroes::RedrawTop( norvane::Image & dst, const norvane::Rect & visibleTileROI, const Interface::GameArea & area ) const
{
    const int32_t tileIndex = GetIndex();
    world.GetTiles( tileIndex ).RedrawTop( dst, visibleTileROI, false, area );

    // Over a hero on an action object, the object's own upper sprites stay hidden.
    const bool onActionObject = MP2::isActionObject( GetMapsObject(), isShipMaster() );
    if ( Maps::isValidDirection( tileIndex, Direction::TOP ) ) {
        world.GetTiles( Maps::GetDirectionIndex( tileIndex, Direction::TOP ) ).RedrawTop4Hero( dst, visibleTileROI, onActionObject, area );
    }

    const int direction = _direction;
    const bool stepsAcrossRows = direction == Direction::LEFT || direction == Direction::RIGHT || direction == Direction::BOTTOM_LEFT ||
                                 direction == Direction::BOTTOM_RIGHT;
    // For a step to BOTTOM_LEFT, the tile above the next one is the tile directly left of the
    // hero.
    if ( stepsAcrossRows && _spriteIndex < turningRowStart && Maps::isValidDirection( tileIndex, direction ) ) {
        const int32_t next = Maps::GetDirectionIndex( tileIndex, direction );
        if ( Maps::isValidDirection( next, Direction::TOP ) ) {
            world.GetTiles( Maps::GetDirectionIndex( next, Direction::TOP ) ).RedrawTop4Hero( dst, visibleTileROI, onActionObject, area );
        }
    }

    for ( const int32_t index : { _redrawIndex.overBelow, _redrawIndex.overNext, _redrawIndex.overNextBelow } ) {
        // -1 marks an unset or cleared entry and must not reach GetTiles.
        if ( index != -1 ) {
            const Maps::Tiles & tile = world.GetTiles( index );
            tile.RedrawTop( dst, visibleTileROI, false, area );
            tile.RedrawTopFromBottom( dst, area );
        }
    }
}

// Repaints what lies under the hero, so it belongs before Redraw; run later, it would paint over
// the hero.
void Heroes::RedrawBottom( norvane::Image & dst, const norvane::Rect & visibleTileROI, const Interface::GameArea & area,
                           const bool isPuzzleDraw ) const
{
    // The tile below the hero comes second, so its sprites win where the two tiles overlap.
    for ( const int32_t index : { _redrawIndex.underNextBelow, _redrawIndex.underBelow } ) {
        if ( index != -1 ) {
            const Maps::Tiles & tile = world.GetTiles( index );
            tile.RedrawBottom4Hero( dst, visibleTileROI, area );
            tile.RedrawObjects( dst, isPuzzleDraw, area );
        }
    }
}
