// The screen of a shown battle: its window and layout, and the picture of the battle
// field composed frame by frame off screen (ground, cover, town walls, obstacles, grid
// and shadows, the dead and living units with their count boxes, the acting unit's
// outline) before it is copied to the display.
//
// The arena calls it through Battle::Interface. The screen never changes the battle:
// it reads the board, the units and the town, and draws. The pieces of a frame that
// need no screen (where a sprite goes, which cells the cursor shades, which frame a
// wall or a count box takes) are free functions, so they can be reasoned about without
// a window. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle_figures.h"
#include "battle_interface.h"
#include "battle_status.h"
#include "cursor.h"
#include "dialog_frame.h"
#include "image.h"
#include "math_base.h"
#include "spell.h"
#include "ui_button.h"
#include "ui_window.h"

class Castle;
class LocalEvent;

namespace Battle {
    class Board;
    class Unit;

    // Cursor themes of the battle field: 0x2000 plus a frame of the battle cursor sheet.
    enum BattleCursor : int
    {
        BATTLE_CURSOR_NONE = 0x2000,
        BATTLE_CURSOR_MOVE = 0x2001,
        BATTLE_CURSOR_FLY = 0x2002,
        BATTLE_CURSOR_SHOOT = 0x2003,
        BATTLE_CURSOR_HERO = 0x2004,
        BATTLE_CURSOR_INFO = 0x2005,
        BATTLE_CURSOR_POINTER = 0x2006,
        BATTLE_CURSOR_SWORD_BOTTOM_LEFT = 0x2007,
        BATTLE_CURSOR_SWORD_LEFT = 0x2008,
        BATTLE_CURSOR_SWORD_TOP_LEFT = 0x2009,
        BATTLE_CURSOR_SWORD_TOP_RIGHT = 0x200a,
        BATTLE_CURSOR_SWORD_RIGHT = 0x200b,
        BATTLE_CURSOR_SWORD_BOTTOM_RIGHT = 0x200c,
        BATTLE_CURSOR_SHOOT_PENALTY = 0x200f
    };

    // The generated half-height buttons used with soft waiting.
    constexpr int SKIP_SMALL_BUTTON = 876;
    constexpr int WAIT_SMALL_BUTTON = 877;

    // The picture under the field: a backdrop and its frame by the ground of the battle's
    // tile and whether trees stand around it (0: none for a ground without pictures).
    struct SceneBackdrop
    {
        int backgroundIcn{ 0 };
        int frameIcn{ 0 };
        // Desert, snow, wasteland and beach take the bright outline colours.
        bool brightGround{ false };
    };

    SceneBackdrop GetSceneBackdrop( int ground, bool trees );

    // A hexagon outline of the cell's size plus one pixel each way (45 x 53), transparent elsewhere.
    norvane::Image DrawHexagon( uint8_t colour );
    // A 44 x 52 hexagon whose pixels carry the transform value, transparent elsewhere.
    norvane::Image DrawHexagonShadow( uint8_t value );

    // Where a unit's sprite is drawn on the field, before any walking or flying shift.
    norvane::Point GetTroopPosition( const Unit & unit, const norvane::Sprite & sprite );

    // The shift of a walking unit's sprite along its step: progress p (0 up to below 1)
    // of the way from its rectangle's corner towards the target's y, x held back by half
    // the sprite's drift from the step's first frame so diagonal steps stay on the line.
    norvane::Point WalkingShift( const norvane::Rect & rect, const norvane::Point & target, double progress, int32_t offsetX,
                                 int32_t firstOffsetX );
    // The shift of a flying unit's sprite: from its rectangle to the flight's start, then
    // progress p of the way to the target.
    norvane::Point FlyingShift( const norvane::Rect & rect, const norvane::Point & start, const norvane::Point & target, double progress );

    // The frame of the count box sheet by the unit's spell effects: 10 none, 12 only
    // helpful ones, 14 only harmful ones, 13 both.
    uint32_t GetIndexIndicator( const Unit & unit );

    // The obstacle sheet of a cell object, or 0 for an object that is no obstacle.
    int GetObstacleSheet( int cellObject );
    // Low obstacles lie under the units and are drawn with the ground.
    bool isLowObstacle( int cellObject );

    // The frame of the town's castle sheet for a wall piece at cell 8, 29, 73 or 96 in a
    // state (its cell object); 0 for another cell.
    uint32_t GetWallFrame( int32_t cell, int state, bool fortified );

    // The outline colour at a step of its cycle.
    uint8_t GetContourColor( bool brightGround, uint32_t cycle );

    // The cells the cursor acts on for the acting unit with that cursor theme over the
    // hovered cell, or with the chosen spell (id 0: none): before the tests for
    // obstacles and resistance.
    std::set<int32_t> CollectCursorShadowCells( const Unit & acting, int32_t hoverCell, int cursorTheme, const Spell & spell );
    // Those cells that are shaded: no obstacle on them and no unit there that fully
    // resists the spell at the power given.
    std::set<int32_t> ShadedCursorCells( const Unit & acting, int32_t hoverCell, int cursorTheme, const Spell & spell, uint32_t spellPower );

    // Where a sprite of the sheet is drawn over the unit.
    norvane::Point CalculateSpellPosition( const Unit & unit, int icn, const norvane::Sprite & sprite );

    // The real screen. It is made only through Interface::Create (see battle_interface.cpp).
    class BattleScreen : public Interface
    {
    public:
        // What the human turn and the animations set for the frames they draw; each
        // clears its own fields when it is done.
        struct SceneFocus
        {
            Spell castSpell{ Spell::NONE };
            // The unit whose turn it is: outlined, given move shadows.
            const Unit * actingUnit{ nullptr };
            // Drawn walking or flying (the flyer above everything).
            const Unit * walkingUnit{ nullptr };
            const Unit * flyingUnit{ nullptr };
            // Drawn for the acting unit in place of its frame, without outline.
            const norvane::Sprite * actingUnitSprite{ nullptr };
            norvane::Point moveTarget;
            norvane::Point flightStart;
            int32_t hoverCell{ -1 };
            int32_t teleportSource{ -1 };
            int catapultFrame{ 0 };
            bool bridgeAnimating{ false };
            int bridgeFrame{ 23 };
        };

        BattleScreen( Arena & arena, int32_t tileIndex );
        BattleScreen( const BattleScreen & ) = delete;
        BattleScreen & operator=( const BattleScreen & ) = delete;
        ~BattleScreen() override;

        norvane::Rect GetArea() const override { return _area; }
        void fullRedraw() override;
        void SetStatus( const std::string & text, bool top ) override;
        void SetArmiesOrder( const Units * units ) override;

        norvane::Point GetMouseCursor() const;
        const norvane::Rect & screenPosition() const { return _screenPosition; }
        const norvane::Image & battleSurface() const { return _battleSurface; }
        SceneFocus & focus() { return _focus; }
        const SceneFocus & focus() const { return _focus; }
        uint8_t contourColor() const { return _contourColor; }
        const norvane::Rect & castleTowerArea() const { return _castleTowerArea; }

        const norvane::ButtonBase & buttonAuto() const { return _buttonAuto; }
        const norvane::ButtonBase & buttonSettings() const { return _buttonSettings; }
        const norvane::ButtonBase & buttonSkip() const { return _buttonSkip; }
        // Used only with soft waiting.
        const norvane::ButtonBase & buttonWait() const { return _buttonWait; }
        bool hasWaitButton() const { return _softWait; }

        Status & status() { return _status; }
        StatusListBox & statusLog() { return *_statusLog; }
        const StatusListBox & statusLog() const { return *_statusLog; }
        ArmiesOrder & armiesOrder() { return _armiesOrder; }
        PopupDamageInfo & popupDamageInfo() { return _popupDamageInfo; }

        void Redraw();
        void RedrawPartialStart();
        void RedrawPartialFinish();
        void RedrawCover();
        void RedrawCoverStatic();
        void RedrawArmies();
        void RedrawInterface();

        // One step of the outline colour cycle.
        void UpdateContourColor();
        bool IdleTroopsAnimation() const;
        void ResetIdleTroopAnimation() const;

        // One unit's sprite (with its outline when it is the acting unit) and its count box.
        void RedrawTroopSprite( const Unit & unit );
        // Places and draws one sprite for the unit; the point used.
        norvane::Point drawTroopSprite( const Unit & unit, const norvane::Sprite & sprite );
        void RedrawTroopCount( const Unit & unit );

        // The person's turn (battle_human_turn_screen.cpp): the input loop until the unit's
        // commands are appended, or until the window system asks to quit.
        void HumanTurn( const Unit & unit, Actions & actions ) override;
        void getPendingActions( Actions & actions ) override;
        // The commanders' figures; null for a side without commander.
        const OpponentSprite * attackerFigure() const { return _attackerFigure.get(); }
        const OpponentSprite * defenderFigure() const { return _defenderFigure.get(); }
        OpponentSprite * attackerFigure() { return _attackerFigure.get(); }
        OpponentSprite * defenderFigure() { return _defenderFigure.get(); }
        // Both figures and the flags of those that exist.
        void RedrawOpponents();
        void RedrawOpponentsFlags();
        // Plays the figure's animation to its last frame, drawing the scene at each step; nothing for null.
        void AnimateOpponents( OpponentSprite * figure );
        // One step of both figures, as the periodic scene ticks run it.
        void UpdateOpponents();
        // The step counter of the flags' waving.
        uint32_t flagFrame() const { return _flagFrame; }
        void setFlagFrame( const uint32_t frame ) { _flagFrame = frame; }

        // The scene's periodic ticks (outline colours, figures, flags) and the player's
        // request to break an auto-battle; every input loop of the screen runs it once a pass.
        void CheckGlobalEvents( LocalEvent & event );
        // The request to break an auto-battle alone, for loops that step the figures themselves.
        void CheckAutoBattleInterrupt( LocalEvent & event );
        // Whether a tick or an input asked for the scene to be drawn again.
        bool needRedraw() const { return _needRedraw; }

        // ---- Shared steps of the action animations (battle_anim_units.cpp) ----
        // Plays the unit's current animation to its last frame in `totalMs`.
        void AnimateUnitWithDelay( Unit & unit, uint32_t totalMs );
        // The same on the unit-frame delay slot.
        void RedrawTroopDefaultDelay( Unit & unit );
        // Plays every frame of the sheet over the unit, with the sound (M82::UNKNOWN: none).
        void RedrawTroopWithFrameAnimation( Unit & unit, int icn, int m82, CreatueSpellAnimation mode );
        // The winces and deaths of all targets together, and the attacker's current animation to its end.
        void RedrawActionWincesKills( const TargetsInfo & targets, Unit * attacker );
        // A missile of the monster from start to end, on the battle surface.
        void RedrawMissileAnimation( const norvane::Point & start, const norvane::Point & end, double angle, uint32_t monsterId );

        // ---- Unit action animations (battle_anim_units.cpp) ----
        // Each plays to its end and returns; the unit it animated stands again, except that
        // an attack's first part leaves the attacker on its blow and the dead keep their
        // last frame.
        void RedrawActionNewTurn() override;
        void RedrawActionMove( Unit & unit, const std::vector<int32_t> & path ) override;
        void RedrawActionFly( Unit & unit, const Position & position ) override;
        void RedrawActionAttackPart1( Unit & attacker, const Unit & defender, const TargetsInfo & targets ) override;
        void RedrawActionAttackPart2( Unit & attacker, const TargetsInfo & targets ) override;
        void RedrawActionMorale( Unit & unit, bool good ) override;
        void RedrawActionLuck( const Unit & unit );
        // The width of the good-luck rainbow's strip at a step of its widening.
        static int32_t LuckRainbowWidth( uint32_t step );
        // The points a flight passes, both ends included, a step of the record's flight speed apart.
        static std::vector<norvane::Point> FlightPoints( const norvane::Point & from, const norvane::Point & to, int flightSpeed );
        // The points a missile passes: a mage's bolt in steps of 50 pixels, a sprite in steps
        // of its width but at least 25.
        static std::vector<norvane::Point> MissilePoints( const norvane::Point & start, const norvane::Point & end, int32_t spriteWidth, bool bolt );
        void RedrawActionSkipStatus( const Unit & unit ) override;
        void RedrawActionResistSpell( const Unit & unit, bool sound ) override;
        void RedrawActionSpellCastStatus( const Spell & spell, int32_t cell, const std::string & caster, const TargetsInfo & targets ) override;
        void RedrawActionMonsterSpellCastStatus( const Unit & attacker, const TargetInfo & target ) override;
        // Stops every sound and fades the battle area out.
        void FadeArena( bool clearStatus ) override;

        // ---- Spell animations (battle_anim_spells.cpp) ----
        // One end of a lightning segment: a point and the line's thickness there.
        struct LightningPoint
        {
            int32_t x{ 0 };
            int32_t y{ 0 };
            uint32_t thickness{ 0 };
        };
        using LightningSegment = std::pair<LightningPoint, LightningPoint>;

        // Halving passes of a bolt of that length: one per hundred pixels, 3 to 5.
        static uint32_t LightningPasses( int32_t length );
        // A jagged bolt from `from` to `to` (segments in drawing order, branches among them),
        // drawn with the ordinary generator.
        static std::vector<LightningSegment> GenerateLightning( const norvane::Point & from, const norvane::Point & to );
        // The bolt's lines on the image within the clip window.
        static void DrawLightning( norvane::Image & image, const std::vector<LightningSegment> & bolt, const norvane::Rect & clip );

        // The pictures of single frames of the full-field effects, drawn into the battle
        // surface; each loop presents them with RedrawPartialFinish.
        void RedrawBlurFrame( const norvane::Image & still, const norvane::Image & blurred, uint8_t alpha );
        void RedrawDeathWaveFrame( const norvane::Image & picture, int32_t x, int32_t waveWidth, int strength );
        void RedrawStormFrame( uint32_t step );
        void RedrawLightningFrame( const std::vector<LightningSegment> & bolt, const norvane::Rect & window );

        void RedrawActionSpellCastPart1( const Spell & spell, int32_t cell, const HeroBase * caster, const TargetsInfo & targets ) override;
        void RedrawActionSpellCastPart2( const Spell & spell, const TargetsInfo & targets ) override;
        void RedrawActionTeleportSpell( Unit & unit, int32_t cell ) override;
        void RedrawActionSummonElementalSpell( Unit & unit ) override;
        void RedrawActionMirrorImageSpell( const Unit & unit, const Position & position ) override;
        void RedrawActionRemoveMirrorImage( const std::vector<Unit *> & images ) override;
        void RedrawActionEarthQuakeSpell( const std::vector<int> & targets ) override;

        // A sheet over every target with a unit; with wince, the damaged ones wince meanwhile.
        void RedrawTargetsWithFrameAnimation( const TargetsInfo & targets, int icn, int m82, bool wince );
        // A sheet centred on the cell, played 1 + repeats times while the damaged targets wince.
        void RedrawTargetsWithFrameAnimation( int32_t cell, const TargetsInfo & targets, int icn, int m82, int repeats );
        // A trail of the sheet's sprites from the caster to the unit, every `step` pixels.
        void RedrawRaySpell( const Unit & unit, int icn, int m82, uint32_t step );
        // Bolts from point to point (in the clip's coordinates), then sparks on every point but the first.
        void RedrawLightningOnTargets( const std::vector<norvane::Point> & points, const norvane::Rect & clip );
        void RedrawActionLightningBoltSpell( const Unit & unit );
        void RedrawActionChainLightningSpell( const TargetsInfo & targets );
        void RedrawActionColdRaySpell( Unit & unit );
        void RedrawActionDisruptingRaySpell( const Unit & unit );
        void RedrawActionArrowSpell( const Unit & unit );
        void RedrawActionColdRingSpell( int32_t cell, const TargetsInfo & targets );
        void RedrawActionHolyShoutSpell( const TargetsInfo & targets, int strength );
        void RedrawActionDeathWaveSpell( const TargetsInfo & targets, int strength );
        void RedrawActionArmageddonSpell();
        void RedrawActionElementalStormSpell( const TargetsInfo & targets );
        void RedrawActionStoneSpell( const Unit & unit );
        void RedrawActionBloodLustSpell( const Unit & unit );
        void RedrawActionResurrectSpell( Unit & unit, const Spell & spell );


        // ---- Siege animations (battle_anim_siege.cpp) ----
        // The tower's arrow flies to the unit, before the damage.
        void RedrawActionTowerPart1( const Tower & tower, const Unit & defender ) override;
        // The target winces or dies and the log tells the damage; nothing is logged for a mirror image.
        void RedrawActionTowerPart2( const Tower & tower, const TargetInfo & target ) override;
        // The catapult's swing, the boulder's flight and the cloud where it lands.
        void RedrawActionCatapult( int target, bool hit ) override;
        // Lowers (true) or raises the drawbridge; the bridge keeps its own state.
        void RedrawBridgeAnimation( bool down ) override;


        // ---- End-of-battle windows (battle_summary.cpp) ----
        // The summary with this battle's commanders and losses, and the necromancy window.
        bool DialogBattleSummary( const Result & result, const std::vector<Artifact> & spoils, bool allowToRestart ) override;
        void DialogBattleNecromancy( uint32_t raised, int monster ) override;


    private:
        // ---- Human turn (battle_human_turn_screen.cpp) ----
        // One pass of input without a chosen spell; the hover text goes to text.
        void HumanBattleTurn( const Unit & unit, Actions & actions, std::string & text );
        // One pass while the chosen spell waits for its target.
        void HumanCastSpellTurn( const Unit & unit, Actions & actions, std::string & text );
        void EventAutoSwitch( const Unit & unit, Actions & actions );
        // The settings window with its button drawn pressed meanwhile.
        void EventShowOptions();
        // The four buttons under the field, with the pointer over one: its action on a
        // click, its help while the right button is held.
        void ButtonAutoAction( const Unit & unit, Actions & actions );
        void ButtonSettingsAction();
        void ButtonWaitAction( const Unit & unit, Actions & actions );
        void ButtonSkipAction( const Unit & unit, Actions & actions );
        // The main tower's description (and the moat's) on a click or while the right button is held.
        void TowerInfoAction();
        // The hero options of the figure's commander: true when the mouse is over the figure.
        bool HeroFigureAction( const OpponentSprite * figure, int ownerColor, Actions & actions, std::string & text );
        void MouseLeftClickBoardAction( int cursor, int32_t cell, Actions & actions );
        void MousePressRightBoardAction( int32_t cell ) const;
        // Carries out what the hero options window asked for: cast, retreat or surrender.
        void ProcessingHeroDialogResult( int result, Actions & actions );
        // The field less the status bar at the bottom, on the display.
        norvane::Rect fieldArea() const;


        // ---- Unit action animations, private (battle_anim_units.cpp) ----
        // One pass of an animation loop: input (with the idle sleep or without) and the scene's ticks.
        void animationPass( bool idleSleep );
        // The scene, what the overlay draws on the battle surface, and the frame presented.
        template <typename Overlay>
        void drawAnimationFrame( const Overlay & overlay );
        // Steps the unit's animation to its last frame, a frame each time `elapsed` says so.
        template <typename Elapsed>
        void playUnitToLastFrame( Unit & unit, const Elapsed & elapsed, bool idleSleep );
        // The message of a finished move, completed with the unit's head cell now.
        void finishMoveMessage( const Unit & unit, std::string message );

        // ---- Spell animations, private (battle_anim_spells.cpp) ----
        // The figure of the side whose commander casts now; null without one.
        const OpponentSprite * spellCasterFigure() const;
        // One pass of a spell loop: input, the scene's ticks; true when the slot passed.
        bool spellLoopPass( int delaySlot );
        bool spellLoopCustomPass( uint64_t delayMs );
        // The commander's pose played to its last frame.
        void spellCastPose( OpponentSprite * figure, int animation );
        // With the bolts left out, only the sound and the sparks.
        void spellLightning( const std::vector<norvane::Point> & points, const norvane::Rect & clip, bool withBolts );
        // Targets with damage step their wince, or stand once it is over.
        static void spellAdvanceWinces( const TargetsInfo & targets );


        // ---- Siege animations, private (battle_anim_siege.cpp) ----
        // One frame of the scene with the sprite's top-left corner at the point of the field.
        void RedrawSceneWithSiegeSprite( const norvane::Sprite & sprite, const norvane::Point & at );


        // ---- Scene ----

        void RedrawCastle( const Castle & castle, int32_t cell );
        void RedrawCastleMainTower( const Castle & castle );
        void RedrawLowObjects( int32_t cell );
        void RedrawHighObjects( int32_t cell );
        void RedrawKilled();
        void RedrawObstacle( int32_t cell );
        void RedrawCursorShadow();
        void RedrawRowUnits( int32_t row );
        void RedrawSiegeRowUnits( int32_t row, const Castle & castle );

        Arena & _arena;
        Dialog::FrameBorder _border;
        norvane::Rect _screenPosition;
        const norvane::Rect _area{ 0, 0, 640, 480 };
        norvane::Image _battleSurface;
        norvane::Image _gridSprite;
        norvane::Image _reachShadow;
        norvane::Image _cursorShadow;
        int _backgroundIcn{ 0 };
        int _frameIcn{ 0 };
        norvane::Button _buttonAuto;
        norvane::Button _buttonSettings;
        norvane::Button _buttonSkip;
        norvane::Button _buttonWait;
        bool _softWait{ false };
        Status _status;
        // The status only points to it.
        std::unique_ptr<StatusListBox> _statusLog;
        ArmiesOrder _armiesOrder;
        PopupDamageInfo _popupDamageInfo;
        // Attacker and defender figures, drawn after row 2.
        std::unique_ptr<OpponentSprite> _attackerFigure;
        std::unique_ptr<OpponentSprite> _defenderFigure;
        SceneFocus _focus;
        // The person's turn (battle_human_turn_screen.cpp): whether it is over and whether its
        // loop must draw the scene again (both true until a turn begins), the flags' step
        // counter, and the colour whose request to break an auto-battle waits for the arena.
        bool _turnDone{ true };
        bool _needRedraw{ true };
        uint32_t _flagFrame{ 0 };
        int _pendingAutoBattleColor{ 0 };
        uint8_t _contourColor{ 110 };
        bool _brightGround{ false };
        uint32_t _contourCycle{ 0 };
        norvane::Rect _castleTowerArea;
        CursorRestorer _cursorRestorer;
        std::unique_ptr<norvane::StandardWindow> _backgroundWindow;
    };
} // namespace Battle
