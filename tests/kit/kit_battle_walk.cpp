/*
 * Plays battles through the game's battle screen without a person: when a human turn begins, it
 * chooses from a list of wanted steps, turns the choice into batches of mouse and key events, and
 * lets the turn's event loop poll them. A subclass of the screen tells the walk when turns begin
 * and end and when the summary opens and closes, which sets what a poll delivers. Commands from
 * human turns, computer turns and pending actions go into one list in the order they arise, and a
 * replay opponent can hand such a list back batch by batch.
 */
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
#include "heroes_base.h"
#include "image.h"
#include "kit_battle_digest.h"
#include "kit_events.h"
#include "screen.h"
#include "settings.h"
#include "spell_book.h"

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
            // Must come before the base call: that call runs the loop which polls the batches
            // queued here.
            _walk.beginHumanTurn( _arena, unit );
            BattleScreen::HumanTurn( unit, actions );
            _walk.endHumanTurn( actions );
        }

        void getPendingActions( Battle::Actions & actions ) override
        {
            // The base call fills the list first; recording before it would miss the commands it
            // adds.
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
            // The result, digest and log are taken before the window opens, as the battle ended.
            // summaryOpening must also run first, because it queues the restart click that the
            // window's own loop polls.
            kit::BattleWalk::Summary seen;
            seen.army1 = result.army1;
            seen.army2 = result.army2;
            seen.exp1 = result.exp1;
            seen.exp2 = result.exp2;
            seen.killed = result.killed;
            seen.restartOffered = allowToRestart;
            seen.digest = kit::battleDigest( _arena );
            seen.log = statusLog().messages();
            _walk.summaryOpening( seen );
            const bool restart = BattleScreen::DialogBattleSummary( result, spoils, allowToRestart );
            _walk.summaryClosed( restart );
            return restart;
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
        // Valid only while a battle is shown on a BattleScreen. plan and planCast meet this
        // because they run from beginHumanTurn, which the screen itself calls.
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
        // Rows are tried in the order centre, one above, one below, two above and so on. At dy 0
        // both values name the same row, which is merely scanned twice.
        for ( int32_t dy = 0; dy <= pos.height / 2; ++dy ) {
            for ( const int32_t y : { centre.y - dy, centre.y + dy } ) {
                // Within a row the scan runs left to right, two pixels clear of both edges: a cell
                // at x 100 and 44 wide is tried from 102 to 141. The first hit is therefore the
                // leftmost in its row, not the one nearest the centre.
                for ( int32_t x = pos.x + 2; x < pos.x + pos.width - 2; ++x ) {
                    const norvane::Point candidate{ x, y };
                    // The screen reads the hovered cell from the pointer, so the point must lie in this cell.
                    if ( arena.GetBoard()->GetIndexAbsPosition( candidate ) != index ) {
                        continue;
                    }
                    std::string text;
                    // The cursor is asked for each pixel and not once per cell, because the answer
                    // also depends on the point, as with the side a sword strikes from.
                    const int theme = Battle::GetBattleCursor( arena, &unit, index, candidate, text );
                    if ( accept( theme ) ) {
                        // The outputs are written only on success; after a false return they hold
                        // what the caller put there.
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
        // Relies on the sword cursors standing together in the enum with these two at the ends;
        // another value placed between them would count as a sword.
        return cursor >= Battle::BATTLE_CURSOR_SWORD_BOTTOM_LEFT && cursor <= Battle::BATTLE_CURSOR_SWORD_BOTTOM_RIGHT;
    }

    bool walkIsShot( const int cursor )
    {
        return cursor == Battle::BATTLE_CURSOR_SHOOT || cursor == Battle::BATTLE_CURSOR_SHOOT_PENALTY;
    }

    // A point of the cell (relative to the battle area) that the board reads as that cell, from the centre outwards.
    bool walkCellPoint( const Battle::Arena & arena, const int32_t index, norvane::Point & point )
    {
        const Battle::Cell * cell = Battle::Board::GetCell( index );
        if ( cell == nullptr ) {
            return false;
        }
        const norvane::Rect & pos = cell->GetPos();
        const norvane::Point centre = walkCentre( pos );
        // Both rows and columns spread from the centre here, so the centre itself wins whenever
        // the board reads it as this cell. No cursor is asked, which suits spell targets that
        // planCast has already tested.
        for ( int32_t dy = 0; dy <= pos.height / 2; ++dy ) {
            for ( const int32_t y : { centre.y - dy, centre.y + dy } ) {
                for ( int32_t dx = 0; dx <= pos.width / 2; ++dx ) {
                    for ( const int32_t x : { centre.x - dx, centre.x + dx } ) {
                        if ( arena.GetBoard()->GetIndexAbsPosition( { x, y } ) == index ) {
                            point = { x, y };
                            return true;
                        }
                    }
                }
            }
        }
        return false;
    }

    // The enemy unit closest to the cell: its distance.
    uint32_t walkDistanceToEnemy( const Battle::Arena & arena, const Battle::Unit & unit, const int32_t index )
    {
        // Stays at the maximum when no enemy is valid, so a strict "closer than" test against that
        // same maximum cannot pick a cell. Only the enemies' head cells are measured.
        uint32_t best = std::numeric_limits<uint32_t>::max();
        for ( const Battle::Unit * enemy : arena.getEnemyForce( unit.GetCurrentColor() ) ) {
            if ( enemy->isValid() ) {
                best = std::min( best, Battle::Board::GetDistance( index, enemy->GetHeadIndex() ) );
            }
        }
        return best;
    }

    // Where the book window shows the spell in its first view, on the display: inside the spell's icon, which stands
    // centred on its column above the spell's name. False when the first view does not hold it.
    bool walkBookSpellPoint( const HeroBase & commander, const int spell, norvane::Point & point )
    {
        // The position in this filtered list is taken as the spell's position in the window, so
        // the filter must match the one the book opens with.
        const SpellStorage shown = commander.GetSpellBook().SetFilter( SpellBook::Filter::CMBT, &commander );
        size_t place = 0;
        while ( place < shown.size() && shown[place].GetID() != spell ) {
            ++place;
        }
        // One test covers both failures. A spell that is absent leaves place at shown.size(), and
        // one beyond the first view is at least spellsPerView; with 3 spells shown, an absent one
        // gives 3 >= 3.
        if ( place >= std::min( shown.size(), SpellBook::spellsPerView ) ) {
            return false;
        }
        const norvane::Display & display = norvane::Display::instance();
        const norvane::Sprite & page = norvane::AGG::GetICN( ICN::BOOK, 0 );
        // The picture is a single page, so the open book is twice as wide as it when centred.
        const norvane::Point corner{ ( display.width() - 2 * page.width() ) / 2, ( display.height() - page.height() ) / 2 };
        // Six spells a page, in two columns; the column nearer the spine stands a little higher.
        const int32_t side = static_cast<int32_t>( place / 6 );
        const int32_t onPage = static_cast<int32_t>( place % 6 );
        // Place 8 is on side 1 with onPage 2: its column is 220 + 84 = 304 and its row 78 + 71 - 5
        // = 144.
        const int32_t column = side * 220 + ( onPage % 2 == 0 ? 84 : 165 );
        const int32_t row = ( onPage / 2 ) * 78 + 71 - 5 * ( ( onPage + side ) % 2 );
        point = { corner.x + column - 1, corner.y + row - 2 };
        return true;
    }
} // namespace

std::vector<kit::BattleWalk::Step> kit::BattleWalk::defaultSteps()
{
    // The order here does not matter, since beginHumanTurn tries the steps in an order of its own.
    // Casts and flying must be asked for, and the automatic battle follows by itself once all
    // listed steps are done.
    return { Step::SETTINGS, Step::HERO_OPTIONS, Step::SHOOT, Step::ATTACK, Step::MOVE, Step::WAIT, Step::SKIP };
}

kit::BattleWalk::BattleWalk( std::vector<Step> steps, const int damageSpell )
    : _steps( std::move( steps ) )
    , _damageSpell( damageSpell )
{
    // The event source, the opponent and the screen maker all refer to this object from here on,
    // so it must stay alive until the battles it drives are over.
    LocalEvent::Get().setEventSource( this );
    AI::SetBattleOpponent( this );
    Battle::Interface::SetMaker( [this]( Battle::Arena & arena, const int32_t tileIndex ) {
        ++_screensMade;
        return std::make_unique<WalkScreen>( arena, tileIndex, *this );
    } );
}

kit::BattleWalk::~BattleWalk()
{
    // The three hooks are emptied, not set back to what they held before, so two walks must not
    // overlap.
    Battle::Interface::SetMaker( {} );
    AI::SetBattleOpponent( nullptr );
    LocalEvent::Get().setEventSource( nullptr );
}

// The first call of a poll pushes at most one batch; further calls drain SDL's queue until it is
// empty, which ends the poll. Outside a turn and before the closing nothing is pushed, so
// animations find no scripted input.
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
            // Queued clicks, such as the one on the restart button, go out first. After them each
            // poll presses Return and releases the right button, so a window waiting for either
            // can close.
            if ( !_polls.empty() ) {
                pushEvents( _polls.front() );
                _polls.pop_front();
            }
            else {
                pushEvents( { keyDown( SDLK_RETURN ), keyUp( SDLK_RETURN ), mouseUp( SDL_BUTTON_RIGHT, 0, 0 ) } );
            }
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
    // The walk takes the opponent's place only to listen: _computer decides, and a copy of its
    // commands joins the batches in playing order.
    _computer.BattleTurn( arena, unit, actions );
    _batches.push_back( actions );
}

void kit::BattleWalk::recordPending( const Battle::Actions & actions )
{
    // Empty pending lists are dropped at once, whereas a turn's list is kept even when empty and
    // filtered later by replayBatches.
    if ( !actions.empty() ) {
        _batches.push_back( actions );
    }
}

void kit::BattleWalk::endHumanTurn( const Battle::Actions & actions )
{
    _inTurn = false;
    // Batches the turn did not use are thrown away, so a late click cannot land in the next turn
    // or in an animation.
    _polls.clear();
    _batches.push_back( actions );
}

void kit::BattleWalk::summaryOpening( const Summary & summary )
{
    _closing = true;
    _polls.clear();
    // Answers are matched by position, so the size is read before the push: the third summary
    // looks at _summaryAnswers[2]. Without an entry there no click is queued, and the Return from
    // poll answers the window.
    const size_t order = _summaries.size();
    _summaries.push_back( summary );
    if ( order >= _summaryAnswers.size() || _summaryAnswers[order] != SummaryAnswer::RESTART ) {
        return;
    }
    // The restart button stands beside OK at the bottom of the window, which is centred on the display.
    const norvane::Display & display = norvane::Display::instance();
    const bool evil = Settings::Get().ExtGameEvilInterface();
    const norvane::Sprite & window = norvane::AGG::GetICN( evil ? ICN::WINLOSEE : ICN::WINLOSE, 0 );
    const norvane::Sprite & restart = norvane::AGG::GetICN( evil ? 896 : 893, 0 );
    const norvane::Point corner{ ( display.width() - window.width() ) / 2, ( display.height() - window.height() ) / 2 };
    // Aims at the middle of the button: the window's corner, plus the button's offset of 168 and
    // 410, plus half its picture. The three batches of the click are polled before any Return.
    click( corner.x + 168 + restart.width() / 2, corner.y + 410 + restart.height() / 2 );
}

void kit::BattleWalk::summaryClosed( const bool restart )
{
    // The last entry is the one summaryOpening added just before the window opened, so the list is
    // not empty here.
    Summary & summary = _summaries.back();
    summary.answeredRestart = restart;
    const norvane::Display & display = norvane::Display::instance();
    summary.displayAfter.resize( display.width(), display.height() );
    // Copied as soon as the window has closed, before later drawing changes the display.
    norvane::Copy( display, summary.displayAfter );
    _polls.clear();
    // Without a restart _closing stays set, so windows that follow the battle still get Return
    // from poll.
    if ( restart ) {
        // The battle is fought again: nothing is to close until it ends.
        _closing = false;
    }
}

bool kit::BattleWalk::isDone( const Step step ) const
{
    return std::find( _done.begin(), _done.end(), step ) != _done.end();
}

bool kit::BattleWalk::isWanted( const Step step ) const
{
    return std::find( _steps.begin(), _steps.end(), step ) != _steps.end();
}

void kit::BattleWalk::click( const int32_t x, const int32_t y )
{
    // The screen reads the hovered cell in the pass after the pointer moved, and the click in the pass of the release.
    _polls.push_back( { mouseMotion( x, y ) } );
    _polls.push_back( { mouseDown( SDL_BUTTON_LEFT, x, y ) } );
    _polls.push_back( { mouseUp( SDL_BUTTON_LEFT, x, y ) } );
}

// Queues the whole input of one turn before its loop starts. Leftover batches are cleared first,
// then the windows, a cast and the unit's own steps are tried in that order. A cast or a unit's
// step ends the planning, since one of these is all a turn can use.
void kit::BattleWalk::beginHumanTurn( Battle::Arena & arena, const Battle::Unit & unit )
{
    ++_humanTurns;
    _inTurn = true;
    _emptyPolls = 0;
    _polls.clear();

    // The cursors below depend on where the unit can go, as they do in the turn itself.
    Battle::Board & board = *Battle::Arena::GetBoard();
    // The board is reset before the scan so that reachability found for another unit does not mix
    // with this one's.
    board.Reset();
    board.SetScanPassability( unit );

    // These two only open and close windows and leave the unit its turn, so there is no return
    // here: both can be queued ahead of the action planned below.
    for ( const Step step : { Step::SETTINGS, Step::HERO_OPTIONS } ) {
        if ( isWanted( step ) && !isDone( step ) && plan( step, arena, unit ) ) {
            _done.push_back( step );
        }
    }
    // The commander casts before the unit acts, once a round; the unit's turn comes again after the cast.
    const HeroBase * commander = unit.GetCurrentOrArmyCommander();
    if ( commander != nullptr && !commander->Modes( HeroBase::SPELL_CAST_THIS_ROUND ) ) {
        for ( const Step step : { Step::CAST_DAMAGE, Step::CAST_TELEPORT, Step::CAST_MIRROR_IMAGE } ) {
            // plan stands last because it queues input as it succeeds; it must not run for a step
            // that is unwanted or done.
            if ( isWanted( step ) && !isDone( step ) && plan( step, arena, unit ) ) {
                _done.push_back( step );
                return;
            }
        }
    }
    // The first step that can be planned wins. A shooter asked for SHOOT and ATTACK shoots in one
    // turn and strikes in a later one, if a sword cursor can be found then.
    for ( const Step step : { Step::SHOOT, Step::ATTACK, Step::FLY, Step::MOVE, Step::WAIT, Step::SKIP } ) {
        if ( isWanted( step ) && !isDone( step ) && plan( step, arena, unit ) ) {
            _done.push_back( step );
            return;
        }
    }
    // An empty step list counts as all done, so such a walk asks for the automatic battle in its
    // first turn.
    const bool allDone = std::all_of( _steps.begin(), _steps.end(), [this]( const Step step ) { return isDone( step ); } );
    if ( !allDone ) {
        // Something is still to do that this unit cannot do now: it goes towards the enemy, or lets the turn pass.
        if ( !plan( Step::MOVE, arena, unit ) ) {
            // Planning a skip cannot fail, so the turn gets input even when the unit has nowhere
            // to go. These fallback moves and skips are not put into _done: a unit that wants to
            // attack may walk for several turns first.
            plan( Step::SKIP, arena, unit );
        }
        return;
    }
    // Planned again in each human turn that gets this far, but noted in _done only once.
    plan( Step::AUTO_BATTLE, arena, unit );
    if ( !isDone( Step::AUTO_BATTLE ) ) {
        _done.push_back( Step::AUTO_BATTLE );
    }
}

// Works out every point the cast needs before queuing anything, so a failed check leaves the queue
// as it was and beginHumanTurn can try another step.
bool kit::BattleWalk::planCast( const Battle::Arena & arena, const Battle::Unit & unit, const int spellId )
{
    const HeroBase * commander = unit.GetCurrentOrArmyCommander();
    const Spell spell( spellId );
    norvane::Point bookPoint;
    // The null test has to stay first, as the other two use the commander.
    if ( commander == nullptr || !commander->CanCastSpell( spell ) || !walkBookSpellPoint( *commander, spellId, bookPoint ) ) {
        return false;
    }

    const int color = unit.GetCurrentColor();
    // Teleport and mirror image are aimed at the caster's own troops, and any other spell at the
    // enemy's.
    const bool onEnemy = spellId != Spell::TELEPORT && spellId != Spell::MIRROR_IMAGE;
    std::vector<int32_t> targets;
    for ( const Battle::Unit * other : onEnemy ? arena.getEnemyForce( color ) : arena.getForce( color ) ) {
        std::string text;
        // Mirror images are passed over, and a troop counts only if the game's own spell cursor
        // accepts its head cell. The -1 says that no teleport source is chosen yet; the scan for a
        // destination passes the target cell instead.
        if ( other->isValid() && !other->Modes( Battle::MODE_IS_MIRROR_IMAGE )
             && Battle::GetBattleSpellCursor( arena, &unit, other->GetHeadIndex(), spell, -1, text ) != Battle::BATTLE_CURSOR_NONE ) {
            targets.push_back( other->GetHeadIndex() );
        }
    }
    if ( targets.empty() ) {
        return false;
    }
    const int32_t target = targets.front();

    // A teleport goes from the unit to the free cell closest to an enemy.
    int32_t destination = -1;
    if ( spellId == Spell::TELEPORT ) {
        uint32_t bestDistance = std::numeric_limits<uint32_t>::max();
        for ( int32_t index = 0; index < Battle::Board::sizeInCells; ++index ) {
            std::string text;
            // The strict comparison keeps the lowest index among equally close cells. If no cell
            // shows the teleport cursor, destination stays -1 and the cast is given up.
            if ( Battle::GetBattleSpellCursor( arena, &unit, index, spell, target, text ) == Battle::SPELL_CURSOR_TELEPORT
                 && walkDistanceToEnemy( arena, unit, index ) < bestDistance ) {
                bestDistance = walkDistanceToEnemy( arena, unit, index );
                destination = index;
            }
        }
        if ( destination < 0 ) {
            return false;
        }
    }

    const norvane::Rect & area = walkScreen().screenPosition();
    norvane::Point targetPoint;
    norvane::Point destinationPoint;
    if ( !walkCellPoint( arena, target, targetPoint ) || ( destination >= 0 && !walkCellPoint( arena, destination, destinationPoint ) ) ) {
        return false;
    }
    // The book opens on the combat spells by the cast key (its default, c).
    _polls.push_back( { keyDown( SDLK_c ), keyUp( SDLK_c ) } );
    // The order is fixed: the book must be open before the spell is clicked, and the spell chosen
    // before its target. With the key's poll this makes 1 + 3 + 3 = 7 polls, and 10 for a teleport
    // with its second cell.
    click( bookPoint.x, bookPoint.y );
    // Cell points count from the battle area and need its offset, while the book's point is
    // already a display point.
    click( area.x + targetPoint.x, area.y + targetPoint.y );
    if ( destination >= 0 ) {
        click( area.x + destinationPoint.x, area.y + destinationPoint.y );
    }
    return true;
}

// Turns one step into queued input. False means that nothing was queued, and beginHumanTurn relies
// on this when it goes on to the next step.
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
        // Each wheel notch is a poll of its own, so the window handles them one at a time, with
        // the pointer resting on the speed cell from the poll before.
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
        // The figure's area counts from the battle area, so the offset is added; the button areas
        // in the other steps are used as they are.
        click( area.x + figureArea.x + figureArea.width / 2, area.y + figureArea.y + figureArea.height / 2 );
        _polls.push_back( { keyDown( SDLK_ESCAPE ), keyUp( SDLK_ESCAPE ) } );
        return true;
    }
    case Step::SHOOT:
    case Step::ATTACK: {
        // Both steps share the search below and differ only in the cursor they accept.
        const auto accept = [step]( const int cursor ) { return step == Step::SHOOT ? walkIsShot( cursor ) : walkIsSword( cursor ); };
        for ( const Battle::Unit * enemy : arena.getEnemyForce( unit.GetCurrentColor() ) ) {
            if ( !enemy->isValid() ) {
                continue;
            }
            // Head and tail are both tried, since a wide troop may show the wanted cursor on only
            // one of its cells. The index test drops a cell that is not on the board.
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
    case Step::CAST_DAMAGE:
        return planCast( arena, unit, _damageSpell );
    case Step::CAST_TELEPORT:
        return planCast( arena, unit, Spell::TELEPORT );
    case Step::CAST_MIRROR_IMAGE:
        return planCast( arena, unit, Spell::MIRROR_IMAGE );
    case Step::FLY:
    case Step::MOVE: {
        if ( step == Step::FLY && !unit.isFlying() ) {
            return false;
        }
        // The reachable cell closest to an enemy.
        int32_t best = -1;
        uint32_t bestDistance = std::numeric_limits<uint32_t>::max();
        norvane::Point bestPoint;
        for ( int32_t index = 0; index < Battle::Board::sizeInCells; ++index ) {
            norvane::Point point;
            int cursor = 0;
            // FLY accepts only the flying cursor, while MOVE accepts either, so a flying unit can
            // serve both steps in different turns.
            const auto isMove = [step]( const int theme ) {
                return theme == Battle::BATTLE_CURSOR_FLY || ( step == Step::MOVE && theme == Battle::BATTLE_CURSOR_MOVE );
            };
            // The unit's own head cell is ruled out, and before the costly pixel search, so the
            // chosen cell is another one.
            if ( index == unit.GetHeadIndex() || !walkPointInCell( arena, unit, index, isMove, point, cursor ) ) {
                continue;
            }
            for ( const Battle::Unit * enemy : arena.getEnemyForce( unit.GetCurrentColor() ) ) {
                // Each reachable cell is measured to every valid enemy's head and the smallest
                // distance wins: with 4, 3 and 3 the first cell at 3 is kept. With no valid enemy
                // best stays -1 and the step fails.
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
        // A unit that has waited already, or a screen without the button, fails here, and
        // beginHumanTurn goes on to SKIP in the same turn.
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
        // The key takes one poll, the button the three of a click.
        if ( _autoBattleByKey ) {
            _polls.push_back( { keyDown( SDLK_a ), keyUp( SDLK_a ) } );
            return true;
        }
        const norvane::Point button = walkCentre( screen.buttonAuto().area() );
        click( button.x, button.y );
        return true;
    }
    }
    return false;
}

// Copies the recorded batches without their AUTO_BATTLE commands, leaving the walk's own list as
// it is. A batch left empty is dropped too, because the replay opponent spends one batch per turn:
// MOVE, AUTO_BATTLE, ATTACK in three batches becomes two.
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
    // This is the hook BattleWalk uses as well, so the walk has to be destroyed first; its
    // destructor would otherwise empty the hook under the replay.
    AI::SetBattleOpponent( this );
}

kit::BatchReplayOpponent::~BatchReplayOpponent()
{
    AI::SetBattleOpponent( nullptr );
}

// Hands out the next batch whichever unit is asking, so the result fits only if turns come in the
// order in which they were recorded.
void kit::BatchReplayOpponent::BattleTurn( Battle::Arena & /* arena */, const Battle::Unit & unit, Battle::Actions & actions )
{
    if ( _batches.empty() ) {
        // Past the last batch the unit just ends its turn, which lets the battle go on. A count
        // above zero shows that more turns were asked for than the record holds.
        ++_overrun;
        actions.emplace_back( Battle::CommandType::END_TURN, static_cast<int32_t>( unit.GetUID() ), -1, -1, -1 );
        return;
    }
    // Replaces whatever the list held. The batch is moved out first, and its emptied place is
    // removed after.
    actions = std::move( _batches.front() );
    _batches.pop_front();
}
