#include "kit_scripted_player.h"

#include <iostream>
#include <sstream>
#include <utility>

#include "army.h"
#include "battle_loader.h"
#include "dialog_game.h"
#include "game_delays.h"
#include "heroes.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "logging.h"
#include "maps.h"
#include "maps_tiles.h"
#include "spell.h"
#include "world.h"

namespace {
    // Milliseconds the delay clock moves on at each reading: short enough that a walk
    // still takes several readings per movement tick, long enough that no loop spins.
    constexpr uint64_t scriptedClockStep = 10;

    // The boxes echo to the standard error stream in text support mode; while it lives,
    // that stream writes into the text instead. Error lines are written beside it, not
    // through it, and stay out of what was shown.
    class ShownTextCapture
    {
    public:
        explicit ShownTextCapture( std::string & shown ) : _shown( shown ), _previous( std::cerr.rdbuf( _buffer.rdbuf() ) ) {}
        ShownTextCapture( const ShownTextCapture & ) = delete;
        ShownTextCapture & operator=( const ShownTextCapture & ) = delete;

        ~ShownTextCapture()
        {
            std::cerr.rdbuf( _previous );
            _shown += _buffer.str();
        }

    private:
        std::string & _shown;
        std::ostringstream _buffer;
        std::streambuf * _previous;
    };

    kit::WalkedTile scriptedWalkedTile( const int32_t index )
    {
        const Maps::Tiles & tile = world.GetTiles( index );
        return { index, tile.GetGround(), tile.isRoad(), tile.isWater() };
    }
} // namespace

namespace kit {
    ScriptedPlayer::ScriptedPlayer( std::unique_ptr<Dialog::Answerer> answerer )
    {
        Game::setDelayClock( [this]() {
            _now += scriptedClockStep;
            return _now;
        } );
        Game::AnimateDelaysInitialize();
        Dialog::SetAnswerer( std::move( answerer ) );
        Battle::SetResolver( [this]( Army & attacker, Army & defender, const int32_t mapIndex, Battle::Result & result ) {
            resolveBattle( attacker, defender, mapIndex, result );
        } );
        Logging::setTextSupportMode( true );
    }

    ScriptedPlayer::~ScriptedPlayer()
    {
        Logging::setTextSupportMode( false );
        Battle::SetResolver( {} );
        Dialog::SetAnswerer( nullptr );
        Game::setDelayClock( {} );
        Game::AnimateDelaysInitialize();
    }

    void ScriptedPlayer::scriptBattles( const std::vector<bool> & attackerWins )
    {
        _battleScript.insert( _battleScript.end(), attackerWins.begin(), attackerWins.end() );
    }

    bool ScriptedPlayer::setDestination( Heroes & hero, const int32_t index ) const
    {
        return Maps::isValidAbsIndex( index ) && hero.calculatePath( index );
    }

    std::vector<WalkedTile> ScriptedPlayer::walk( Heroes & hero, const WalkMode mode )
    {
        std::vector<WalkedTile> walked;
        const ShownTextCapture capture( _shown );

        hero.SetMove( true );
        size_t ticks = 0;
        int32_t standing = hero.GetIndex();
        // Readings of the movement delay are bounded too: a clock that stood still would never let it come due.
        for ( size_t reading = 0; hero.isMoveEnabled() && reading < _maximumReadingsPerWalk; ++reading ) {
            // An animated hero takes one frame each time its movement delay comes due, as the adventure screen
            // paces it; the clock moves on at each reading, so the delay comes due after a few.
            if ( mode == WalkMode::animated && !Game::validateAnimationDelay( Game::DELAY_HUMAN_HERO_MOVE ) ) {
                continue;
            }
            hero.Move( mode == WalkMode::fast );
            ++ticks;

            // A hero freed by a lost battle leaves the map.
            if ( hero.isFreeman() ) {
                break;
            }
            if ( hero.GetIndex() != standing ) {
                standing = hero.GetIndex();
                if ( Maps::isValidAbsIndex( standing ) ) {
                    walked.push_back( scriptedWalkedTile( standing ) );
                }
            }
        }
        _moveTicks += ticks;
        return walked;
    }

    bool ScriptedPlayer::cast( Heroes & hero, const Spell & spell )
    {
        const ShownTextCapture capture( _shown );
        return hero.ActionSpellCast( spell );
    }

    // The real windows' walk: see the header.
    void ScriptedPlayer::act( const std::function<void()> & action )
    {
        const ShownTextCapture capture( _shown );
        action();
    }

    void ScriptedPlayer::endDay( const int color )
    {
        world.NewDay();
        world.GetKingdom( color ).ActionBeforeTurn();
    }

    std::string ScriptedPlayer::takeShown()
    {
        std::string shown;
        std::swap( shown, _shown );
        return shown;
    }

    std::vector<std::string> ScriptedPlayer::takeRequests()
    {
        Interface::Basic & basic = Interface::Basic::Get();
        std::vector<std::string> requests = basic.requests();
        basic.clearRequests();
        return requests;
    }

    void ScriptedPlayer::resolveBattle( Army & attacker, Army & defender, const int32_t mapIndex, Battle::Result & result )
    {
        bool attackerWins = true;
        if ( !_battleScript.empty() ) {
            attackerWins = _battleScript.front();
            _battleScript.pop_front();
        }
        _battles.push_back( { mapIndex, attackerWins } );

        Army & loser = attackerWins ? defender : attacker;
        loser.Clean();
        result.army1 = attackerWins ? Battle::RESULT_WINS : Battle::RESULT_LOSS;
        result.army2 = attackerWins ? Battle::RESULT_LOSS : Battle::RESULT_WINS;
        result.exp1 = 0;
        result.exp2 = 0;
    }
} // namespace kit
