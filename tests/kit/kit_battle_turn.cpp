/*
 * Feeds scripted SDL events to human turns on the game's battle screen and keeps the commands
 * those turns append as text. The installer has to exist before a battle makes its screen, because
 * its maker builds the recording screen and passes itself along. On every call the event source
 * finds that screen through the arena and reads its running flag, which decides whether the script
 * is spent, nothing is returned or closing events go out. The cell and click helpers build points
 * and batches for such a script.
 */
#include "kit_battle_turn.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_troop.h"
#include "kit_events.h"

namespace {
    const char * turnCommandName( const Battle::CommandType type )
    {
        // There is no default label: a type without a case leaves the switch and becomes UNKNOWN,
        // and describeCommand still prints its parameters.
        switch ( type ) {
            case Battle::CommandType::MOVE:
                return "MOVE";
            case Battle::CommandType::ATTACK:
                return "ATTACK";
            case Battle::CommandType::SPELLCAST:
                return "SPELLCAST";
            case Battle::CommandType::MORALE:
                return "MORALE";
            case Battle::CommandType::CATAPULT:
                return "CATAPULT";
            case Battle::CommandType::TOWER:
                return "TOWER";
            case Battle::CommandType::RETREAT:
                return "RETREAT";
            case Battle::CommandType::SURRENDER:
                return "SURRENDER";
            case Battle::CommandType::SKIP:
                return "SKIP";
            case Battle::CommandType::END_TURN:
                return "END_TURN";
            case Battle::CommandType::AUTO_BATTLE:
                return "AUTO_BATTLE";
        }
        return "UNKNOWN";
    }
} // namespace

namespace kit {
    // Stored parameters 45, 3 of a MOVE give "MOVE 3 45"; a command without parameters is just its
    // name, with no trailing space.
    std::string describeCommand( const Battle::Command & command )
    {
        std::string text = turnCommandName( command.GetType() );
        const std::vector<int32_t> & parameters = command.GetParameters();
        // The last parameter is read first.
        for ( auto it = parameters.rbegin(); it != parameters.rend(); ++it ) {
            text += ' ';
            text += std::to_string( *it );
        }
        return text;
    }

    TurnRecordingScreen::TurnRecordingScreen( Battle::Arena & arena, const int32_t tileIndex, TurnScreenInstaller & installer )
        : Battle::BattleScreen( arena, tileIndex ), _installer( installer )
    {}

    void TurnRecordingScreen::HumanTurn( const Battle::Unit & unit, Battle::Actions & actions )
    {
        // The list may already hold commands, so its size marks where this turn's own begin: with
        // 2 before and 5 after, the last 3 are recorded.
        const size_t before = actions.size();
        // The base call runs the event loop, and BattleTurnEvents::poll reads this flag from
        // inside it, so it must be set before the call and cleared after.
        _humanTurnRunning = true;
        Battle::BattleScreen::HumanTurn( unit, actions );
        _humanTurnRunning = false;

        TurnScreenInstaller::Turn turn{ unit.GetUID(), {} };
        // A turn that appended nothing is still recorded, with an empty command list, so the
        // record keeps one entry per human turn.
        auto it = actions.begin();
        std::advance( it, static_cast<std::ptrdiff_t>( before ) );
        for ( ; it != actions.end(); ++it ) {
            turn.commands.push_back( describeCommand( *it ) );
        }
        _installer.turns.push_back( std::move( turn ) );
    }

    TurnScreenInstaller::TurnScreenInstaller()
    {
        // The maker captures this and each screen keeps a reference to the installer, so the
        // installer must outlive every battle shown through it.
        Battle::Interface::SetMaker( [this]( Battle::Arena & arena, const int32_t tileIndex ) {
            ++screensMade;
            return std::make_unique<TurnRecordingScreen>( arena, tileIndex, *this );
        } );
    }

    TurnScreenInstaller::~TurnScreenInstaller()
    {
        // Drops the maker that captured this, so a later battle cannot call into a destroyed
        // installer.
        Battle::Interface::SetMaker( {} );
    }

    Battle::BattleScreen * TurnScreenInstaller::screen()
    {
        return dynamic_cast<Battle::BattleScreen *>( Battle::Arena::GetInterface() );
    }

    BattleTurnEvents::BattleTurnEvents( std::vector<std::vector<SDL_Event>> polls ) : _script( std::move( polls ) )
    {
        // Events queued earlier are dropped, so the first poll of a turn sees only its own batch.
        SDL_FlushEvents( SDL_FIRSTEVENT, SDL_LASTEVENT );
        LocalEvent::Get().setEventSource( this );
    }

    BattleTurnEvents::~BattleTurnEvents()
    {
        // The source is detached before the flush; script events still queued then do not leak
        // into whatever polls next.
        LocalEvent::Get().setEventSource( nullptr );
        SDL_FlushEvents( SDL_FIRSTEVENT, SDL_LASTEVENT );
    }

    // One poll spans several calls: the first pushes a batch into SDL's queue, the following ones
    // hand its events out, and the call that finds the queue empty returns false and ends it. A
    // batch of two events takes three calls.
    bool BattleTurnEvents::poll( SDL_Event & event )
    {
        const auto * recording = dynamic_cast<const TurnRecordingScreen *>( TurnScreenInstaller::screen() );
        const bool inTurn = recording != nullptr && recording->humanTurnRunning();
        if ( _pollStarted && _batchOfTurn && !inTurn ) {
            // The turn ended on the window close amid its batch; whatever is left of it waits for the next turn.
            _pollStarted = false;
        }
        if ( !_pollStarted ) {
            if ( inTurn ) {
                // A turn's poll resets the outside count, so the patience measures only an
                // unbroken run of polls between turns.
                _outsidePolls = 0;
                ++_pollCount;
                if ( onPoll ) {
                    onPoll();
                }
                // With three batches, polls one to three take indexes 0 to 2 and the fourth is the
                // first overrun.
                if ( _next < _script.size() ) {
                    pushEvents( _script[_next] );
                    ++_next;
                }
                else {
                    ++_overrun;
                    pushClosing();
                }
            }
            else if ( ++_outsidePolls < outsideTurnPatience ) {
                // Between turns: an animation polls and finds nothing.
                return false;
            }
            else {
                // The 19,999 calls before this returned false without touching SDL's queue, so
                // leftovers of a cut-off batch stayed in it; call 20,000 gets here.
                _outsidePolls = 0;
                ++_overrun;
                pushClosing();
            }
            _pollStarted = true;
            // Remembers who opened the batch: only a turn's batch is cut short when the turn ends,
            // while one pushed outside is drained to its end.
            _batchOfTurn = inTurn;
        }
        if ( SDL_PollEvent( &event ) != 0 ) {
            return true;
        }
        _pollStarted = false;
        return false;
    }

    void BattleTurnEvents::pushClosing()
    {
        pushEvents( { keyDown( SDLK_ESCAPE ), keyUp( SDLK_ESCAPE ), mouseUp( SDL_BUTTON_RIGHT, 0, 0 ), quitEvent() } );
    }

    norvane::Point cellPoint( const Battle::BattleScreen & screen, const int32_t cell, const int direction )
    {
        const Battle::Cell * target = Battle::Board::GetCell( cell );
        if ( target == nullptr ) {
            return {};
        }
        const norvane::Rect & pos = target->GetPos();
        // Cell positions count from the battle area's corner, so its place on the display is added
        // to each result: centre x 122 in an area at x 20 gives 142.
        const norvane::Point origin{ screen.screenPosition().x, screen.screenPosition().y };
        const norvane::Point centre{ pos.x + pos.width / 2, pos.y + pos.height / 2 };
        if ( direction == 0 ) {
            return { origin.x + centre.x, origin.y + centre.y };
        }
        // The triangle's points, and of them the one nearest their middle.
        std::vector<norvane::Point> inside;
        int64_t sumX = 0;
        int64_t sumY = 0;
        for ( int32_t y = pos.y; y <= pos.y + pos.height; ++y ) {
            for ( int32_t x = pos.x; x <= pos.x + pos.width; ++x ) {
                if ( target->GetTriangleDirection( { x, y } ) == direction ) {
                    inside.push_back( { x, y } );
                    sumX += x;
                    sumY += y;
                }
            }
        }
        // A direction that matches no point of the cell falls back to the centre.
        if ( inside.empty() ) {
            return { origin.x + centre.x, origin.y + centre.y };
        }
        const int64_t count = static_cast<int64_t>( inside.size() );
        // The rounded mean need not be one of the collected points, so the nearest collected one
        // is returned instead.
        const norvane::Point middle{ static_cast<int32_t>( sumX / count ), static_cast<int32_t>( sumY / count ) };
        norvane::Point best = inside.front();
        int64_t bestDistance = -1;
        for ( const norvane::Point & point : inside ) {
            const int64_t dx = point.x - middle.x;
            const int64_t dy = point.y - middle.y;
            const int64_t distance = dx * dx + dy * dy;
            // Squared distances are enough for comparing; the strict test keeps the first of
            // equals, the topmost and then leftmost.
            if ( bestDistance < 0 || distance < bestDistance ) {
                bestDistance = distance;
                best = point;
            }
        }
        return { origin.x + best.x, origin.y + best.y };
    }

    std::vector<SDL_Event> pointAt( const norvane::Point & at )
    {
        return { mouseMotion( at.x, at.y ) };
    }

    std::vector<std::vector<SDL_Event>> clickAt( const norvane::Point & at )
    {
        // The release has its own batch, so one pass of the loop sees the button held before the
        // next sees it let go.
        return { { mouseMotion( at.x, at.y ), mouseDown( SDL_BUTTON_LEFT, at.x, at.y ) }, { mouseUp( SDL_BUTTON_LEFT, at.x, at.y ) } };
    }

    std::vector<std::vector<SDL_Event>> rightPressAt( const norvane::Point & at )
    {
        return { { mouseMotion( at.x, at.y ), mouseDown( SDL_BUTTON_RIGHT, at.x, at.y ) }, { mouseUp( SDL_BUTTON_RIGHT, at.x, at.y ) } };
    }

    std::vector<SDL_Event> windowClose()
    {
        return { quitEvent() };
    }

    int fightRounds( Battle::Arena & arena, const int bound )
    {
        int rounds = 0;
        // A battle already over gives 0. A result equal to the bound does not tell whether the
        // last round ended the battle; ask BattleValid for that.
        while ( arena.BattleValid() && rounds < bound ) {
            arena.Turns();
            ++rounds;
        }
        return rounds;
    }
} // namespace kit
