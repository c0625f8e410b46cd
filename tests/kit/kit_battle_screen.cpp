/*
 * Stands in for the drawn battle screen: calls from the arena become lines of text in a log, and
 * the answers a player would give come from a script. The installer registers a maker that hands
 * each new screen its own script and log, so one log runs across several battles. Moves and
 * flights do more than log: on a field with a bridge they also shift the unit and work the bridge,
 * in the order an animation would.
 */
#include "kit_battle_screen.h"

#include <memory>
#include <utility>

#include "artifact.h"
#include "battle_arena.h"
#include "battle_bridge.h"
#include "battle_cell.h"
#include "battle_troop.h"
#include "rand.h"
#include "spell.h"

namespace {
    std::string uidOf( const Battle::Unit & unit )
    {
        // Lines name a unit by uid, so a test can match them to the uid in a command.
        return std::to_string( unit.GetUID() );
    }

    std::string spellOf( const Spell & spell )
    {
        return std::to_string( spell.GetID() );
    }
} // namespace

namespace kit {
    RecordingScreen::RecordingScreen( Battle::Arena & arena, BattleScreenScript & script, std::vector<std::string> & log )
        : _arena( arena )
        , _script( script )
        , _log( log )
    {}

    void RecordingScreen::SetArmiesOrder( const Battle::Units * units )
    {
        // Only whether a list was given is logged, not the units in it.
        _log.emplace_back( units != nullptr ? "order" : "no order" );
    }

    void RecordingScreen::fullRedraw()
    {
        _log.emplace_back( "redraw" );
    }

    void RecordingScreen::RedrawActionNewTurn()
    {
        _log.emplace_back( "round " + std::to_string( _arena.GetCurrentTurn() ) );
    }

    void RecordingScreen::FadeArena( const bool retreatOrSurrender )
    {
        _log.emplace_back( retreatOrSurrender ? "fade fled" : "fade" );
    }

    void RecordingScreen::RedrawBridgeAnimation( const bool down )
    {
        _log.emplace_back( down ? "bridge down" : "bridge up" );
    }

    void RecordingScreen::SetStatus( const std::string & text, const bool /* immediate */ )
    {
        _log.emplace_back( "status " + text );
    }

    void RecordingScreen::RedrawActionMorale( Battle::Unit & unit, const bool good )
    {
        // The brackets matter: without them the uid would be joined to the bad morale text alone.
        _log.emplace_back( ( good ? "good morale " : "bad morale " ) + uidOf( unit ) );
    }

    void RecordingScreen::RedrawActionSkipStatus( const Battle::Unit & unit )
    {
        _log.emplace_back( "skip " + uidOf( unit ) );
    }

    void RecordingScreen::RedrawActionSpellCastStatus( const Spell & spell, const int32_t cell, const std::string & /* caster */,
                                                       const Battle::TargetsInfo & /* targets */ )
    {
        // This line, the cast and the end of the cast all begin with "spell ", so a search for
        // that prefix finds all three; "creature spell" lines stay out.
        _log.emplace_back( "spell status " + spellOf( spell ) + " at " + std::to_string( cell ) );
    }

    void RecordingScreen::RedrawActionSpellCastPart1( const Spell & spell, const int32_t cell, const HeroBase * /* hero */,
                                                      const Battle::TargetsInfo & targets )
    {
        _log.emplace_back( "spell " + spellOf( spell ) + " at " + std::to_string( cell ) + " on " + std::to_string( targets.size() ) );
    }

    void RecordingScreen::RedrawActionSpellCastPart2( const Spell & spell, const Battle::TargetsInfo & /* targets */ )
    {
        _log.emplace_back( "spell done " + spellOf( spell ) );
    }

    void RecordingScreen::RedrawActionMonsterSpellCastStatus( const Battle::Unit & attacker, const Battle::TargetInfo & /* target */ )
    {
        _log.emplace_back( "creature spell " + uidOf( attacker ) );
    }

    void RecordingScreen::RedrawActionResistSpell( const Battle::Unit & unit, const bool sound )
    {
        _log.emplace_back( "resist " + uidOf( unit ) + ( sound ? " heard" : "" ) );
    }

    void RecordingScreen::RedrawActionSummonElementalSpell( Battle::Unit & unit )
    {
        _log.emplace_back( "summon " + uidOf( unit ) );
    }

    void RecordingScreen::RedrawActionTeleportSpell( Battle::Unit & unit, const int32_t cell )
    {
        _log.emplace_back( "teleport " + uidOf( unit ) + " to " + std::to_string( cell ) );
    }

    void RecordingScreen::RedrawActionMirrorImageSpell( const Battle::Unit & unit, const Battle::Position & /* position */ )
    {
        _log.emplace_back( "mirror image " + uidOf( unit ) );
    }

    void RecordingScreen::RedrawActionEarthQuakeSpell( const std::vector<int> & targets )
    {
        _log.emplace_back( "earthquake on " + std::to_string( targets.size() ) );
    }

    void RecordingScreen::RedrawActionMove( Battle::Unit & unit, const std::vector<int32_t> & path )
    {
        // The path follows the uid: unit 5 going over cells 12 and 13 gives "move 5 12 13", and an
        // empty path gives "move 5".
        std::string line = "move " + uidOf( unit );
        for ( const int32_t index : path ) {
            line += ' ' + std::to_string( index );
        }
        _log.push_back( std::move( line ) );

        // As the walking animation does: the bridge comes down before the cell that needs it
        // and goes up behind the unit once nothing is left on it.
        Battle::Bridge * bridge = Battle::Arena::GetBridge();
        // Without a bridge the call only logs, and the unit's position is left untouched here.
        if ( bridge == nullptr ) {
            return;
        }
        for ( const int32_t index : path ) {
            // The order within a step matters: lower the bridge, move the unit, then ask whether
            // it may rise, since that answer depends on where the unit now stands.
            if ( bridge->NeedDown( unit, index ) ) {
                bridge->Action( unit, index );
            }
            // A wide unit whose next cell is its own tail turns round on the spot. With its tail
            // on 21, a step to 21 flips the reflection instead of setting a position.
            if ( unit.isWide() && unit.GetTailIndex() == index ) {
                unit.SetReflection( !unit.isReflect() );
            }
            else {
                unit.SetPosition( index );
            }
            if ( bridge->AllowUp() ) {
                bridge->Action( unit, index );
            }
        }
    }

    void RecordingScreen::RedrawActionFly( Battle::Unit & unit, const Battle::Position & position )
    {
        // A position without a head cell is logged as "to -1" and then left alone by the check
        // below.
        const int32_t head = position.GetHead() != nullptr ? position.GetHead()->GetIndex() : -1;
        _log.emplace_back( "fly " + uidOf( unit ) + " to " + std::to_string( head ) );

        // As the flight animation does: down for the cell the unit lands on, up again behind it.
        Battle::Bridge * bridge = Battle::Arena::GetBridge();
        if ( bridge == nullptr || head == -1 ) {
            return;
        }
        const int32_t tail = unit.isWide() && position.GetTail() != nullptr ? position.GetTail()->GetIndex() : -1;
        // The head cell is asked about first and the tail only if the head needs nothing, so the
        // bridge is told to come down at most once per flight.
        if ( bridge->NeedDown( unit, head ) ) {
            bridge->Action( unit, head );
        }
        else if ( tail != -1 && bridge->NeedDown( unit, tail ) ) {
            bridge->Action( unit, tail );
        }
        unit.SetPosition( position );
        if ( bridge->AllowUp() ) {
            bridge->Action( unit, head );
        }
    }

    bool RecordingScreen::DialogBattleSummary( const Battle::Result & result, const std::vector<Artifact> & spoils, const bool allowToRestart )
    {
        // With no scripted answer left the summary declines a restart, so a battle cannot restart
        // for ever. Each answer serves one summary: with true and then false queued, the first
        // asks for a restart and the second does not.
        bool answer = false;
        if ( !_script.summaryAnswers.empty() ) {
            answer = _script.summaryAnswers.front();
            _script.summaryAnswers.pop_front();
        }
        _log.emplace_back( "summary " + std::to_string( result.army1 ) + ' ' + std::to_string( result.army2 ) + " spoils "
                           + std::to_string( spoils.size() ) + ( allowToRestart ? " may restart" : "" ) + ( answer ? " -> restart" : "" ) );
        return answer;
    }

    void RecordingScreen::DialogBattleNecromancy( const uint32_t raised, const int monster )
    {
        _log.emplace_back( "necromancy " + std::to_string( raised ) + " of " + std::to_string( monster ) );
    }

    // Adds no command and logs nothing, so being asked leaves no trace in the log.
    void RecordingScreen::getPendingActions( Battle::Actions & /* actions */ ) {}

    void RecordingScreen::HumanTurn( const Battle::Unit & unit, Battle::Actions & actions )
    {
        _log.emplace_back( "human " + uidOf( unit ) );
        // The callback takes precedence: while it is set, queued batches are neither used nor
        // removed.
        if ( _script.humanTurn ) {
            _script.humanTurn( _arena, unit, actions );
            return;
        }
        if ( !_script.batches.empty() ) {
            // A reference to the front of the queue, so its commands must be copied out before
            // pop_front destroys them. They are appended after whatever the caller already had in
            // the list.
            Battle::Actions & batch = _script.batches.front();
            actions.insert( actions.end(), batch.begin(), batch.end() );
            _script.batches.pop_front();
            return;
        }
        // With neither callback nor batch the unit just ends its turn, so a battle goes on after
        // the script runs out.
        actions.emplace_back( Battle::CommandType::END_TURN, static_cast<int32_t>( unit.GetUID() ), -1, -1, -1 );
    }

    RecordingScreenInstaller::RecordingScreenInstaller()
    {
        // The maker holds a pointer to this installer, which must therefore stay in place for as
        // long as the maker is set.
        Battle::Interface::SetMaker( [this]( Battle::Arena & arena, int32_t /* tileIndex */ ) {
            log.emplace_back( "screen" );
            // Taken as the screen is made, so each "screen" line has its seed at the same place in
            // order, and a test can compare the seeds of successive battles.
            seedsAtMaking.push_back( arena.GetRandomGenerator().GetSeed() );
            return std::make_unique<RecordingScreen>( arena, script, log );
        } );
    }

    RecordingScreenInstaller::~RecordingScreenInstaller()
    {
        // Left in place, the maker would write through a pointer to a destroyed installer.
        Battle::Interface::SetMaker( {} );
    }

    std::vector<std::string> RecordingScreenInstaller::linesStartingWith( const std::string & prefix ) const
    {
        std::vector<std::string> lines;
        for ( const std::string & line : log ) {
            // A line shorter than the prefix does not match, and an empty prefix matches every
            // line. The copies keep the order of the log.
            if ( line.compare( 0, prefix.size(), prefix ) == 0 ) {
                lines.push_back( line );
            }
        }
        return lines;
    }
} // namespace kit
