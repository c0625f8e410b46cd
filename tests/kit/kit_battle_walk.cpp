#include "kit_battle_walk.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "agg_image.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_human_turn.h"
#include "battle_interface.h"
#include "battle_scene.h"
#include "battle_troop.h"
#include "icn.h"
#include "image.h"
#include "kit_events.h"
#include "screen.h"

namespace {
    // Polls of one turn without anything left to say before the walk closes the window.
    constexpr size_t walkEmptyPollBound = 200;

    // The game's screen, telling the walk when a person's turn runs and what it gave.
    class WalkScreen : public Battle::BattleScreen
    {
    public:
        WalkScreen( Battle::Arena & arena, const int32_t tileIndex, kit::BattleWalk & walk )
            : BattleScreen( arena, tileIndex )
            , _walk( walk )
            , _arena( arena )
        {}

        void HumanTurn( const Battle::Unit & unit, Battle::Actions & actions ) override
        {
            _walk.beginHumanTurn( _arena, unit );
            BattleScreen::HumanTurn( unit, actions );
            _walk.endHumanTurn( actions );
        }

        void getPendingActions( Battle::Actions & actions ) override
        {
            BattleScreen::getPendingActions( actions );
            _walk.recordPending( actions );
        }

        void FadeArena( const bool retreatOrSurrender ) override
        {
            _walk.battleClosing();
            BattleScreen::FadeArena( retreatOrSurrender );
        }

        bool DialogBattleSummary( const Battle::Result & result, const std::vector<Artifact> & spoils, const bool allowToRestart ) override
        {
            _walk.battleClosing();
            return BattleScreen::DialogBattleSummary( result, spoils, allowToRestart );
        }

    private:
        kit::BattleWalk & _walk;
        Battle::Arena & _arena;
    };

    norvane::Point walkCentre( const norvane::Rect & rect )
    {
        return { rect.x + rect.width / 2, rect.y + rect.height / 2 };
    }

    Battle::BattleScreen & walkScreen()
    {
        return *dynamic_cast<Battle::BattleScreen *>( Battle::Arena::GetInterface() );
    }

    // A point of the cell (relative to the battle area) whose cursor passes the test, scanning from the centre
    // outwards row by row; the cursor found goes to `cursor`.
    template <typename Accept>
    bool walkPointInCell( const Battle::Arena & arena, const Battle::Unit & unit, const int32_t index, const Accept & accept, norvane::Point & point,
                          int & cursor )
    {
        const Battle::Cell * cell = Battle::Board::GetCell( index );
        if ( cell == nullptr ) {
            return false;
        }
        const norvane::Rect & pos = cell->GetPos();
        const norvane::Point centre = walkCentre( pos );
        for ( int32_t dy = 0; dy <= pos.height / 2; ++dy ) {
            for ( const int32_t y : { centre.y - dy, centre.y + dy } ) {
                for ( int32_t x = pos.x + 2; x < pos.x + pos.width - 2; ++x ) {
                    const norvane::Point candidate{ x, y };
                    // The screen reads the hovered cell from the pointer, so the point must lie in this cell.
                    if ( arena.GetBoard()->GetIndexAbsPosition( candidate ) != index ) {
                        continue;
                    }
                    std::string text;
                    const int theme = Battle::GetBattleCursor( arena, &unit, index, candidate, text );
                    if ( accept( theme ) ) {
                        point = candidate;
                        cursor = theme;
                        return true;
                    }
                }
            }
        }
        return false;
    }

    bool walkIsSword( const int cursor )
    {
        return cursor >= Battle::BATTLE_CURSOR_SWORD_BOTTOM_LEFT && cursor <= Battle::BATTLE_CURSOR_SWORD_BOTTOM_RIGHT;
    }

    bool walkIsShot( const int cursor )
    {
        return cursor == Battle::BATTLE_CURSOR_SHOOT || cursor == Battle::BATTLE_CURSOR_SHOOT_PENALTY;
    }
} // namespace

kit::BattleWalk::BattleWalk()
{
    LocalEvent::Get().setEventSource( this );
    AI::SetBattleOpponent( this );
    Battle::Interface::SetMaker( [this]( Battle::Arena & arena, const int32_t tileIndex ) {
        ++_screensMade;
        return std::make_unique<WalkScreen>( arena, tileIndex, *this );
    } );
}

kit::BattleWalk::~BattleWalk()
{
    Battle::Interface::SetMaker( {} );
    AI::SetBattleOpponent( nullptr );
    LocalEvent::Get().setEventSource( nullptr );
}

bool kit::BattleWalk::poll( SDL_Event & event )
{
    if ( !_pollStarted ) {
        _pollStarted = true;
        if ( _inTurn ) {
            if ( !_polls.empty() ) {
                pushEvents( _polls.front() );
                _polls.pop_front();
                _emptyPolls = 0;
            }
            else if ( ++_emptyPolls == walkEmptyPollBound ) {
                ++_forcedClosed;
                pushEvents( { quitEvent() } );
            }
        }
        else if ( _closing ) {
            pushEvents( { keyDown( SDLK_RETURN ), keyUp( SDLK_RETURN ), mouseUp( SDL_BUTTON_RIGHT, 0, 0 ) } );
        }
    }
    if ( SDL_PollEvent( &event ) != 0 ) {
        return true;
    }
    _pollStarted = false;
    return false;
}

void kit::BattleWalk::BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions )
{
    _computer.BattleTurn( arena, unit, actions );
    _batches.push_back( actions );
}

void kit::BattleWalk::recordPending( const Battle::Actions & actions )
{
    if ( !actions.empty() ) {
        _batches.push_back( actions );
    }
}

void kit::BattleWalk::endHumanTurn( const Battle::Actions & actions )
{
    _inTurn = false;
    _polls.clear();
    _batches.push_back( actions );
}

bool kit::BattleWalk::isDone( const Step step ) const
{
    return std::find( _done.begin(), _done.end(), step ) != _done.end();
}

void kit::BattleWalk::click( const int32_t x, const int32_t y )
{
    // The screen reads the hovered cell in the pass after the pointer moved, and the click in the pass of the release.
    _polls.push_back( { mouseMotion( x, y ) } );
    _polls.push_back( { mouseDown( SDL_BUTTON_LEFT, x, y ) } );
    _polls.push_back( { mouseUp( SDL_BUTTON_LEFT, x, y ) } );
}

void kit::BattleWalk::beginHumanTurn( Battle::Arena & arena, const Battle::Unit & unit )
{
    ++_humanTurns;
    _inTurn = true;
    _emptyPolls = 0;
    _polls.clear();

    // The cursors below depend on where the unit can go, as they do in the turn itself.
    Battle::Board & board = *Battle::Arena::GetBoard();
    board.Reset();
    board.SetScanPassability( unit );

    for ( const Step step : { Step::SETTINGS, Step::HERO_OPTIONS } ) {
        if ( !isDone( step ) && plan( step, arena, unit ) ) {
            _done.push_back( step );
        }
    }
    for ( const Step step : { Step::SHOOT, Step::ATTACK, Step::MOVE, Step::WAIT, Step::SKIP } ) {
        if ( !isDone( step ) && plan( step, arena, unit ) ) {
            _done.push_back( step );
            return;
        }
    }
    if ( _done.size() < 7 ) {
        // Something is still to do that this unit cannot do now: it goes towards the enemy, or lets the turn pass.
        if ( !plan( Step::MOVE, arena, unit ) ) {
            plan( Step::SKIP, arena, unit );
        }
        return;
    }
    plan( Step::AUTO_BATTLE, arena, unit );
    if ( !isDone( Step::AUTO_BATTLE ) ) {
        _done.push_back( Step::AUTO_BATTLE );
    }
}

bool kit::BattleWalk::plan( const Step step, const Battle::Arena & arena, const Battle::Unit & unit )
{
    Battle::BattleScreen & screen = walkScreen();
    const norvane::Rect & area = screen.screenPosition();

    switch ( step ) {
    case Step::SETTINGS: {
        const norvane::Point button = walkCentre( screen.buttonSettings().area() );
        click( button.x, button.y );
        // The window stands centred on the display; the speed cell is its first option cell.
        const norvane::Display & display = norvane::Display::instance();
        const norvane::Sprite & picture = norvane::AGG::GetICN( ICN::CSPANBKG, 0 );
        const norvane::Sprite & cellIcon = norvane::AGG::GetICN( ICN::CSPANEL, 0 );
        const norvane::Point speed{ ( display.width() - picture.width() ) / 2 + 36 + cellIcon.width() / 2,
                                    ( display.height() - picture.height() ) / 2 + 47 + cellIcon.height() / 2 };
        _polls.push_back( { mouseMotion( speed.x, speed.y ) } );
        for ( int turn = 0; turn < 3; ++turn ) {
            _polls.push_back( { mouseWheel( 0, 1 ) } );
        }
        _polls.push_back( { keyDown( SDLK_RETURN ), keyUp( SDLK_RETURN ) } );
        return true;
    }
    case Step::HERO_OPTIONS: {
        // The person's own commander: the window opens with its buttons, and Escape closes it without an action.
        const Battle::OpponentSprite * figure = screen.attackerFigure();
        if ( figure == nullptr ) {
            return false;
        }
        const norvane::Rect & figureArea = figure->GetArea();
        click( area.x + figureArea.x + figureArea.width / 2, area.y + figureArea.y + figureArea.height / 2 );
        _polls.push_back( { keyDown( SDLK_ESCAPE ), keyUp( SDLK_ESCAPE ) } );
        return true;
    }
    case Step::SHOOT:
    case Step::ATTACK: {
        const auto accept = [step]( const int cursor ) { return step == Step::SHOOT ? walkIsShot( cursor ) : walkIsSword( cursor ); };
        for ( const Battle::Unit * enemy : arena.getEnemyForce( unit.GetCurrentColor() ) ) {
            if ( !enemy->isValid() ) {
                continue;
            }
            for ( const int32_t index : { enemy->GetHeadIndex(), enemy->GetTailIndex() } ) {
                norvane::Point point;
                int cursor = 0;
                if ( Battle::Board::isValidIndex( index ) && walkPointInCell( arena, unit, index, accept, point, cursor ) ) {
                    click( area.x + point.x, area.y + point.y );
                    return true;
                }
            }
        }
        return false;
    }
    case Step::MOVE: {
        // The reachable cell closest to an enemy.
        int32_t best = -1;
        uint32_t bestDistance = std::numeric_limits<uint32_t>::max();
        norvane::Point bestPoint;
        for ( int32_t index = 0; index < Battle::Board::sizeInCells; ++index ) {
            norvane::Point point;
            int cursor = 0;
            const auto isMove = []( const int theme ) { return theme == Battle::BATTLE_CURSOR_MOVE || theme == Battle::BATTLE_CURSOR_FLY; };
            if ( index == unit.GetHeadIndex() || !walkPointInCell( arena, unit, index, isMove, point, cursor ) ) {
                continue;
            }
            for ( const Battle::Unit * enemy : arena.getEnemyForce( unit.GetCurrentColor() ) ) {
                if ( enemy->isValid() && Battle::Board::GetDistance( index, enemy->GetHeadIndex() ) < bestDistance ) {
                    bestDistance = Battle::Board::GetDistance( index, enemy->GetHeadIndex() );
                    best = index;
                    bestPoint = point;
                }
            }
        }
        if ( best < 0 ) {
            return false;
        }
        click( area.x + bestPoint.x, area.y + bestPoint.y );
        return true;
    }
    case Step::WAIT: {
        if ( !screen.hasWaitButton() || unit.Modes( Battle::MODE_WAITING ) ) {
            return false;
        }
        const norvane::Point button = walkCentre( screen.buttonWait().area() );
        click( button.x, button.y );
        return true;
    }
    case Step::SKIP: {
        const norvane::Point button = walkCentre( screen.buttonSkip().area() );
        click( button.x, button.y );
        return true;
    }
    case Step::AUTO_BATTLE: {
        const norvane::Point button = walkCentre( screen.buttonAuto().area() );
        click( button.x, button.y );
        return true;
    }
    }
    return false;
}

std::deque<Battle::Actions> kit::BattleWalk::replayBatches() const
{
    std::deque<Battle::Actions> replay;
    for ( const Battle::Actions & batch : _batches ) {
        Battle::Actions kept;
        for ( const Battle::Command & command : batch ) {
            if ( command.GetType() != Battle::CommandType::AUTO_BATTLE ) {
                kept.push_back( command );
            }
        }
        if ( !kept.empty() ) {
            replay.push_back( std::move( kept ) );
        }
    }
    return replay;
}

kit::BatchReplayOpponent::BatchReplayOpponent( std::deque<Battle::Actions> batches ) : _batches( std::move( batches ) )
{
    AI::SetBattleOpponent( this );
}

kit::BatchReplayOpponent::~BatchReplayOpponent()
{
    AI::SetBattleOpponent( nullptr );
}

void kit::BatchReplayOpponent::BattleTurn( Battle::Arena & /* arena */, const Battle::Unit & unit, Battle::Actions & actions )
{
    if ( _batches.empty() ) {
        ++_overrun;
        actions.emplace_back( Battle::CommandType::END_TURN, static_cast<int32_t>( unit.GetUID() ), -1, -1, -1 );
        return;
    }
    actions = std::move( _batches.front() );
    _batches.pop_front();
}
