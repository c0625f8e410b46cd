/*
 * Maps a commander to a sprite sheet, frame lists and screen positions, then steps and draws the
 * figures from them. A figure fixes its sheet and standing area when built; SetAnimation swaps in
 * another frame list, and Redraw places whichever frame the sequence is on. Frames advance in one
 * of two ways: UpdateOpponents gives both figures one step per call, while AnimateOpponents runs
 * its own input loop until one figure's current animation ends. Drawing goes to the battle
 * surface, figures first and flags over them.
 */
#include "battle_figures.h"

#include <array>

#include "agg_image.h"
#include "battle_arena.h"
#include "battle_army.h"
#include "battle_scene.h"
#include "game_delays.h"
#include "heroes_base.h"
#include "icn.h"
#include "localevent.h"
#include "race.h"
#include "rand.h"

namespace {
    // Also the index of the last row of the frame table, so the two must move together.
    constexpr int figureTypeCaptain = 6;
    // The table covers ids 0 to 8, OP_JOY to OP_IDLE2; OP_STATIC and OP_SORROW are answered
    // outside it.
    constexpr int figureTableIds = 9;
    constexpr uint32_t figureIdleDelayMs = 8000;

    // Where a figure stands in its battle area: the attacker from the left edge, the
    // defender mirrored against the right, a little higher.
    constexpr int32_t figureLeftX = 30;
    constexpr int32_t figureLeftY = 183;
    // The mirror image of 30 in an area 640 wide: 30 + 610 = 640.
    constexpr int32_t figureRightX = 610;
    constexpr int32_t figureRightY = 148;
    // A captain stands on the town's battlements: further out and higher.
    constexpr int32_t figureCaptainShiftX = 6;
    constexpr int32_t figureCaptainShiftY = 13;

    using FigureTable = std::array<std::array<std::vector<int>, figureTableIds>, 7>;

    // Indexed by matchHeroType and then by animation id, so the order of rows and lists is fixed
    // by both. A held pose and its return belong together: a Knight's OP_CAST_UP ends on frame 13,
    // and its return goes through 12 to 6. The table is built once, so references to its lists
    // stay valid.
    const FigureTable & figureTable()
    {
        // Rows: Knight, Barbarian, Sorceress, Warlock, Wizard, Necromancer, captain.
        static const FigureTable table{ {
            { { { 6, 7, 8, 9, 8, 9, 8, 7, 6 },
                { 10, 11 },
                { 10 },
                { 6, 12, 13 },
                { 12, 6 },
                { 2, 14 },
                { 2 },
                { 15, 16, 17 },
                { 18, 19 } } },
            { { { 6, 7, 8, 9, 9, 8, 7, 6 },
                { 6, 10, 11 },
                { 10, 6 },
                { 6, 12, 13 },
                { 12, 6 },
                { 6, 14 },
                { 6 },
                { 15, 16, 17 },
                { 18 } } },
            { { { 6, 7, 8, 7, 6 }, { 6, 7, 9 }, { 7, 6 }, { 6, 10, 11 }, { 10, 6 }, { 6, 12 }, { 6 }, { 13, 14, 15 }, { 16 } } },
            { { { 6, 7, 8, 9, 10, 9, 8, 7, 6 }, { 6, 7, 11, 12 }, { 11, 6 }, { 6, 7, 13 }, { 6 }, { 6, 14 }, { 6 }, { 15, 16 }, { 6 } } },
            { { { 6, 7, 8, 9, 8, 7, 6 },
                { 6, 10, 11, 12, 13 },
                { 12, 11, 10, 6 },
                { 6, 14 },
                { 6 },
                { 6, 15 },
                { 6 },
                { 16, 17 },
                { 18 } } },
            { { { 6, 7, 6, 7, 6, 7 },
                { 7, 8, 9, 10, 11 },
                { 10, 9, 7 },
                { 7, 12, 13, 14, 15 },
                { 7 },
                { 7, 12, 13, 14, 16 },
                { 7 },
                { 17 },
                { 18, 19 } } },
            { { { 1 }, { 2, 3, 4 }, { 3, 2 }, { 5, 6 }, { 5 }, { 5, 7 }, { 5 }, { 8 }, {} } },
        } };
        return table;
    }

    // The cast point's shift from the figure's front edge, by figure type.
    struct FigureCastShift
    {
        // Counted inward from the front edge, so a larger value lies deeper in the figure on
        // either side.
        int32_t dx;
        // Counted from the figure's middle height; negative is higher.
        int32_t dy;
    };

    FigureCastShift figureCastShift( const HeroBase * hero )
    {
        if ( hero == nullptr ) {
            return { 0, 0 };
        }
        const bool captain = hero->isCaptain();
        switch ( hero->GetRace() ) {
            case Race::KNIGHT:
                return captain ? FigureCastShift{ 0, 3 } : FigureCastShift{ 13, -7 };
            case Race::BARBARIAN:
                return captain ? FigureCastShift{ 0, 3 } : FigureCastShift{ 16, -15 };
            case Race::SORCERESS:
                return captain ? FigureCastShift{ 0, 3 } : FigureCastShift{ 11, -8 };
            case Race::WARLOCK:
                return captain ? FigureCastShift{ 2, 5 } : FigureCastShift{ 9, -11 };
            case Race::WIZARD:
                return captain ? FigureCastShift{ 5, 8 } : FigureCastShift{ 1, -9 };
            case Race::NECROMANCER:
                return captain ? FigureCastShift{ 5, 6 } : FigureCastShift{ 13, -7 };
            default:
                return { 0, 0 };
        }
    }

    // These poses stay on their last frame until another SetAnimation, normally the matching
    // return animation, releases them.
    bool figureHoldsPose( const int animation )
    {
        return animation == Battle::OP_CAST_MASS || animation == Battle::OP_CAST_UP || animation == Battle::OP_CAST_DOWN;
    }
} // namespace

int Battle::matchHeroType( const HeroBase * hero )
{
    if ( hero == nullptr ) {
        return 0;
    }
    // Tested before the race, because a captain has a race too and would otherwise get a hero's
    // row.
    if ( hero->isCaptain() ) {
        return figureTypeCaptain;
    }
    switch ( hero->GetRace() ) {
        case Race::BARBARIAN:
            return 1;
        case Race::SORCERESS:
            return 2;
        case Race::WARLOCK:
            return 3;
        case Race::WIZARD:
            return 4;
        case Race::NECROMANCER:
            return 5;
        default:
            return 0;
    }
}

// The order of the tests matters. Standing is answered before the null test, so even a figure
// without a commander has a frame list to start with. Sorrow is id 10, beyond the table, so it
// must be answered before the range test would reject it.
const std::vector<int> & Battle::getHeroAnimation( const HeroBase * hero, const int animation )
{
    static const std::vector<int> standing{ 1 };
    static const std::vector<int> sorrow{ 2, 3, 4, 5, 4, 5, 4, 3, 2 };
    static const std::vector<int> none;

    if ( animation == OP_STATIC ) {
        return standing;
    }
    if ( hero == nullptr ) {
        return none;
    }
    if ( animation == OP_SORROW ) {
        return hero->isCaptain() ? standing : sorrow;
    }
    if ( animation < 0 || animation >= figureTableIds ) {
        return none;
    }
    return figureTable()[static_cast<size_t>( matchHeroType( hero ) )][static_cast<size_t>( animation )];
}

int Battle::GetOpponentSheet( const HeroBase * hero )
{
    if ( hero == nullptr ) {
        return ICN::UNKNOWN;
    }
    const bool captain = hero->isCaptain();
    switch ( hero->GetRace() ) {
        case Race::KNIGHT:
            return captain ? ICN::CMBTCAPK : ICN::CMBTHROK;
        case Race::BARBARIAN:
            return captain ? ICN::CMBTCAPB : ICN::CMBTHROB;
        case Race::SORCERESS:
            return captain ? ICN::CMBTCAPS : ICN::CMBTHROS;
        case Race::WARLOCK:
            return captain ? ICN::CMBTCAPW : ICN::CMBTHROW;
        case Race::WIZARD:
            return captain ? ICN::CMBTCAPZ : ICN::CMBTHROZ;
        case Race::NECROMANCER:
            return captain ? ICN::CMBTCAPN : ICN::CMBTHRON;
        default:
            // Such a race still gets row 0 from matchHeroType, so it has frame lists but no sheet.
            return ICN::UNKNOWN;
    }
}

// The sprite's own x offset is mirrored with it. With a zero offset, a sprite with x -5 and width
// 60 covers 25 to 85 on the left; mirrored it starts at 610 - (-5 + 60) = 555 and ends at 615,
// just as far from the edge of a 640 wide area.
norvane::Point Battle::GetOpponentSpritePosition( const norvane::Sprite & sprite, const norvane::Point & offset, const bool mirrored )
{
    if ( mirrored ) {
        return { offset.x + figureRightX - ( sprite.x() + sprite.width() ), offset.y + figureRightY + sprite.y() };
    }
    return { offset.x + figureLeftX + sprite.x(), offset.y + figureLeftY + sprite.y() };
}

void Battle::DrawOpponentFlag( const int color, const uint32_t flagFrame, const norvane::Point & offset, const bool mirrored,
                               norvane::Image & output )
{
    const int sheet = ICN::GetFlagIcnId( color );
    const norvane::Sprite & flag = norvane::AGG::GetICN( sheet, ICN::AnimationFrame( sheet, 0, flagFrame, false ) );
    const norvane::Point at = GetOpponentSpritePosition( flag, offset, mirrored );
    norvane::Blit( flag, output, at.x, at.y, mirrored );
}

Battle::OpponentSprite::OpponentSprite( const norvane::Rect & battleArea, const HeroBase * hero, const bool mirrored )
    : _hero( hero ), _sequence( getHeroAnimation( hero, OP_STATIC ) ), _idleTimer( figureIdleDelayMs ), _sheet( GetOpponentSheet( hero ) ),
      _mirrored( mirrored ), _offset( battleArea.x, battleArea.y )
{
    // The area is measured once from the standing frame, so hovering and the cast point do not
    // shift while other animations play. framePosition reads the commander, the side and the
    // offset, which the initialisers have already set.
    const norvane::Sprite & standing = norvane::AGG::GetICN( _sheet, static_cast<uint32_t>( _sequence.getFrame() ) );
    const norvane::Point at = framePosition( standing );
    _area = { at.x, at.y, standing.width(), standing.height() };
}

void Battle::OpponentSprite::SetAnimation( const int animation )
{
    _animation = animation;
    _sequence = getHeroAnimation( _hero, animation );
}

// One call either advances a frame or changes the animation, never both. A Knight's idle 15, 16,
// 17 takes two calls to reach 17, and the third puts the figure back to standing.
void Battle::OpponentSprite::Update()
{
    if ( !_sequence.isLastFrame() ) {
        _sequence.playAnimation( false );
        return;
    }

    if ( _animation == OP_STATIC ) {
        // The timer is asked only while standing, so an idle animation cannot break into a pose or
        // a cheer.
        if ( _idleTimer.checkDelay() ) {
            // A captain has only the one idle animation: its second list is empty.
            const bool second = _hero != nullptr && !_hero->isCaptain() && Rand::Get( 1, 3 ) == 1;
            // A hero plays the second idle animation about one time in three.
            SetAnimation( second ? OP_IDLE2 : OP_IDLE );
        }
    }
    else if ( !figureHoldsPose( _animation ) ) {
        SetAnimation( OP_STATIC );
    }
}

// Steps the frames only; unlike Update it never switches to another animation at the end.
int Battle::OpponentSprite::IncreaseAnimFrame( const bool loop )
{
    return _sequence.playAnimation( loop );
}

norvane::Point Battle::OpponentSprite::framePosition( const norvane::Sprite & sprite ) const
{
    norvane::Point at = GetOpponentSpritePosition( sprite, _offset, _mirrored );
    if ( _hero != nullptr && _hero->isCaptain() ) {
        // Outward means left for the attacker and right for the defender: the anchors become 24
        // and 616 across, 170 and 135 down.
        at.x += _mirrored ? figureCaptainShiftX : -figureCaptainShiftX;
        at.y -= figureCaptainShiftY;
    }
    return at;
}

void Battle::OpponentSprite::Redraw( norvane::Image & output ) const
{
    const norvane::Sprite & sprite = norvane::AGG::GetICN( _sheet, static_cast<uint32_t>( _sequence.getFrame() ) );
    // Worked out anew for each frame, since sprites of one sheet can differ in size and offset.
    const norvane::Point at = framePosition( sprite );
    norvane::Blit( sprite, output, at.x, at.y, _mirrored );
}

// Measured from the standing area, which already holds a captain's shift. For a Knight hero with
// an area from x 25, 60 wide, the point is at 25 + 60 - 13 = 72; mirrored, with the area from 555,
// the front is the left edge and it is at 555 + 13 = 568.
norvane::Point Battle::OpponentSprite::GetCastPosition() const
{
    const FigureCastShift shift = figureCastShift( _hero );
    const int32_t y = _area.y + _area.height / 2 + shift.dy;
    if ( _mirrored ) {
        return { _area.x + shift.dx, y };
    }
    return { _area.x + _area.width - shift.dx, y };
}

void Battle::BattleScreen::RedrawOpponents()
{
    if ( _attackerFigure != nullptr ) {
        _attackerFigure->Redraw( _battleSurface );
    }
    if ( _defenderFigure != nullptr ) {
        _defenderFigure->Redraw( _battleSurface );
    }
    RedrawOpponentsFlags();
}

void Battle::BattleScreen::RedrawOpponentsFlags()
{
    // The captain's shift is the figure's alone: a flag stands where a hero's would.
    if ( _attackerFigure != nullptr ) {
        DrawOpponentFlag( _arena.GetArmyColor1(), _flagFrame, _attackerFigure->Offset(), false, _battleSurface );
    }
    if ( _defenderFigure != nullptr ) {
        DrawOpponentFlag( _arena.GetForce2().GetColor(), _flagFrame, _defenderFigure->Offset(), true, _battleSurface );
    }
}

// Blocks until the animation set beforehand reaches its last frame, or until event handling
// reports the end. The figure is left on that last frame; a later Update or SetAnimation moves it
// on.
void Battle::BattleScreen::AnimateOpponents( OpponentSprite * figure )
{
    if ( figure == nullptr ) {
        return;
    }
    LocalEvent & le = LocalEvent::Get();
    // A figure whose animation has no frames counts as finished at once.
    while ( !figure->isFinishFrame() && le.HandleEvents() ) {
        // The figures' own ticks would step this figure twice; only the player's request is heard here.
        CheckAutoBattleInterrupt( le );
        if ( Game::validateAnimationDelay( Game::DELAY_BATTLE_OPPONENTS ) ) {
            // Without looping the sequence stops at its last frame, which is what ends the loop.
            figure->IncreaseAnimFrame( false );
            RedrawCover();
            RedrawArmies();
            RedrawPartialFinish();
        }
    }
}

// No delay is checked here, so the caller's rate of calls sets the pace of both figures.
void Battle::BattleScreen::UpdateOpponents()
{
    if ( _attackerFigure != nullptr ) {
        _attackerFigure->Update();
    }
    if ( _defenderFigure != nullptr ) {
        _defenderFigure->Update();
    }
}
