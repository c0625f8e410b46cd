// The arena's command handlers under arbitrary commands: a kit battle comes from the first
// bytes, then every command the rest of the bytes hold is applied through the arena as the
// screen or the opponent would hand it over, with a full round of the arena every few
// commands. After every command the kit's battle invariants hold, and no unit's turn takes
// more batches than the arena's bound.
//
// Layout (a read past the end gives 0 bytes):
//   flags byte: bit 0 attacker grouped, bit 1 defender grouped, bit 2 the attacker has a
//   commander, bit 3 the defender has one, bit 4 a siege, bit 5 the commanders are played
//   by the computer (else by a human, who has no screen here and so answers nothing),
//   bit 6 the opponent answers with the stream's next commands (else with END_TURN);
//   per side, attacker first: a side as the kit reads it (kit_battle_bytes.h), a
//   commander's spell byte count taken modulo 8;
//   with a siege, a byte: bit 0 moat, bit 1 fortification, bit 2 left turret, bit 3 right
//   turret, bit 4 bridge down, bit 5 bridge destroyed;
//   a byte whose value modulo 8, plus 1, is the number of commands between two rounds;
//   the rest: a command stream as the kit writes it (kit_battle_commands.h), its uids
//   chosen among the units of both sides, the towers, 0, the next three uids (the
//   elementals and images the battle may make) and a uid of nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ai.h"
#include "artifact.h"
#include "battle_arena.h"
#include "battle_army.h"
#include "battle_command.h"
#include "battle_tower.h"
#include "battle_troop.h"
#include "castle.h"
#include "fuzz_target.h"
#include "kit_battle.h"
#include "kit_battle_bytes.h"
#include "kit_battle_commands.h"
#include "kit_battle_policy.h"
#include "kit_hero.h"
#include "monster.h"
#include "players.h"
#include "spell.h"

namespace fuzz_battle_commands {
    namespace {
        constexpr size_t maximumCommands = 512;
        // The most batches the arena asks for in one unit's turn before it ends the turn itself.
        constexpr uint32_t maximumBatchesPerTurn = 16;
        // A commander's count of spell bytes is taken modulo this.
        constexpr uint8_t maximumSpells = 8;

        enum : uint8_t
        {
            // Bits 0 to 3 shape the sides (kit::BattleSideFlags).
            SIEGE = 0x10,
            COMPUTER_COMMANDERS = 0x20,
            OPPONENT_FROM_STREAM = 0x40
        };

        kit::SiegeSpec readSiege( kit::BattleByteReader & reader )
        {
            const uint8_t bits = reader.byte();
            kit::SiegeSpec siege;
            const uint32_t buildings[] = { BUILD_MOAT, BUILD_SPEC, BUILD_LEFTTURRET, BUILD_RIGHTTURRET };
            for ( size_t bit = 0; bit < std::size( buildings ); ++bit ) {
                if ( ( bits & ( 1u << bit ) ) != 0 ) {
                    siege.buildings |= buildings[bit];
                }
            }
            siege.bridgeDown = ( bits & 0x10 ) != 0;
            siege.bridgeDestroyed = ( bits & 0x20 ) != 0;
            return siege;
        }

        // Living and dead units, towers, nobody, the uids units made later will take, and a uid of nothing.
        std::vector<uint32_t> streamUids( Battle::Arena & arena )
        {
            std::vector<uint32_t> uids;
            uint32_t highest = 0;
            const auto add = [&uids, &highest]( const uint32_t uid ) {
                uids.push_back( uid );
                highest = std::max( highest, uid );
            };
            for ( const Battle::Unit * unit : arena.GetForce1() ) {
                add( unit->GetUID() );
            }
            for ( const Battle::Unit * unit : arena.GetForce2() ) {
                add( unit->GetUID() );
            }
            for ( const int type : { Battle::TOWER_LEFT, Battle::TOWER_MAIN, Battle::TOWER_RIGHT } ) {
                if ( const Battle::Tower * tower = Battle::Arena::GetTower( type ); tower != nullptr ) {
                    add( tower->GetUID() );
                }
            }
            uids.push_back( 0 );
            for ( uint32_t next = 1; next <= 3; ++next ) {
                uids.push_back( highest + next );
            }
            uids.push_back( 0xFFFFFFFF );
            return uids;
        }

        class Checker
        {
        public:
            explicit Checker( Battle::Arena & arena ) : _arena( arena ) {}

            void check( const bool boardReset, const char * step )
            {
                _gained.note( _arena );
                std::vector<std::string> errors = kit::checkBattleInvariants( _arena, boardReset, _gained.byUid() );
                // A living unit off the board can neither be struck nor act, and the battle stalls.
                for ( const Battle::Force * force : { &_arena.GetForce1(), &_arena.GetForce2() } ) {
                    for ( const Battle::Unit * unit : *force ) {
                        const Battle::Position & position = unit->GetPosition();
                        if ( unit->isValid() && ( position.GetHead() == nullptr || ( unit->isWide() && position.GetTail() == nullptr ) ) ) {
                            errors.push_back( "living unit " + std::to_string( unit->GetUID() ) + " stands on no cell" );
                        }
                    }
                }
                kit::abortOnErrors( _arena, errors, step );
            }

        private:
            Battle::Arena & _arena;
            kit::GainedCreatures _gained;
        };

        // Plays every unit the arena hands over: checks the battle after the last batch, counts
        // the batches of the unit's turn, and answers with the stream's next command or with END_TURN.
        class StreamOpponent : public AI::Base
        {
        public:
            StreamOpponent( Checker & checker, Battle::Actions & stream, const bool fromStream )
                : _checker( checker ), _stream( stream ), _fromStream( fromStream )
            {}

            // A round starts: no turn is under way.
            void newRound() { _turnUid = 0; }

            void BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) override
            {
                _checker.check( false, "a batch of a unit's turn" );

                // A turn is the unbroken run of batches of one unit in one stage of one round: a
                // unit waits at most once, and whatever ends its turn leaves it moved or waiting.
                const bool waiting = unit.Modes( Battle::MODE_WAITING );
                if ( unit.GetUID() != _turnUid || arena.GetCurrentTurn() != _turnRound || waiting != _turnWaiting ) {
                    _turnUid = unit.GetUID();
                    _turnRound = arena.GetCurrentTurn();
                    _turnWaiting = waiting;
                    _batches = 0;
                }
                if ( ++_batches > maximumBatchesPerTurn ) {
                    std::fprintf( stderr, "the turn of unit %u asked for batch %u, past the bound of %u\n", unit.GetUID(), _batches,
                                  maximumBatchesPerTurn );
                    std::fprintf( stderr, "%s", kit::printBoard( arena ).c_str() );
                    std::abort();
                }

                if ( _fromStream && !_stream.empty() ) {
                    actions.push_back( _stream.front() );
                    _stream.pop_front();
                    return;
                }
                actions.emplace_back( Battle::CommandType::END_TURN, static_cast<int32_t>( unit.GetUID() ), -1, -1, -1 );
            }

            void resetPathfinder() override {}

        private:
            Checker & _checker;
            Battle::Actions & _stream;
            const bool _fromStream;
            uint32_t _turnUid{ 0 };
            uint32_t _turnRound{ 0 };
            bool _turnWaiting{ false };
            uint32_t _batches{ 0 };
        };

        // A writer of the layout above, for the seeds.
        struct SeedWriter : kit::BattleByteWriter
        {
            SeedWriter & commands( const std::vector<kit::StreamCommand> & stream )
            {
                const std::vector<uint8_t> written = kit::commandStream( stream );
                bytes.insert( bytes.end(), written.begin(), written.end() );
                return *this;
            }
        };

        kit::StreamArgument uid( const int32_t index )
        {
            return { kit::CommandArgument::UID, index };
        }
        kit::StreamArgument cell( const int32_t index )
        {
            return { kit::CommandArgument::CELL, index };
        }
        kit::StreamArgument spell( const int32_t id )
        {
            return { kit::CommandArgument::SPELL, id };
        }
        kit::StreamArgument small( const int32_t value )
        {
            return { kit::CommandArgument::SMALL, value };
        }
        kit::StreamArgument raw( const int32_t value )
        {
            return { kit::CommandArgument::RAW, value };
        }

        kit::StreamCommand typed( const Battle::CommandType type, std::vector<kit::StreamArgument> arguments )
        {
            return { static_cast<int32_t>( type ), true, std::move( arguments ) };
        }
        kit::StreamCommand pushed( const int32_t type, std::vector<kit::StreamArgument> arguments )
        {
            return { type, false, std::move( arguments ) };
        }
    } // namespace

    FuzzSeeds seeds()
    {
        using Battle::CommandType;
        FuzzSeeds seeds;

        // A field battle of two commanders with books full of spells that aim at cells, units
        // and nothing: moves, strikes, casts (Chain Lightning at an empty cell, Teleport onto
        // a unit, Mirror Image of an enemy and twice of one unit), waits and rounds between.
        // Units: 0 Archers, 1 Griffins (attacker); 2 Goblins, 3 Bone Dragons (defender). Until
        // the first round the arena's current side is the defender's.
        SeedWriter field;
        field.add( { kit::ATTACKER_COMMANDER | kit::DEFENDER_COMMANDER | COMPUTER_COMMANDERS | OPPONENT_FROM_STREAM, 2 } );
        field.stack( Monster::ARCHER, 10 ).stack( Monster::GRIFFIN, 3 );
        field.commander( { 2, 5, 3, 40 },
                         { Spell::CHAIN_LIGHTNING, Spell::TELEPORT, Spell::MIRROR_IMAGE, Spell::FIREBALL, Spell::SUMMON_EARTH_ELEMENTAL },
                         { Artifact::GOLD_WATCH } );
        field.add( { 2 } ).stack( Monster::GOBLIN, 40 ).stack( Monster::BONE_DRAGON, 2 );
        field.commander(
            { 1, 1, 5, 40 },
            { Spell::MIRROR_IMAGE, Spell::CHAIN_LIGHTNING, Spell::TELEPORT, Spell::SUMMON_EARTH_ELEMENTAL, Spell::HASTE, Spell::RESURRECT },
            {} );
        field.add( { 2 } );
        field.commands( {
            typed( CommandType::SPELLCAST, { spell( Spell::CHAIN_LIGHTNING ), cell( 50 ) } ),
            typed( CommandType::MOVE, { uid( 1 ), cell( 40 ) } ),
            typed( CommandType::ATTACK, { uid( 0 ), uid( 2 ), small( -1 ), small( -1 ) } ),
            typed( CommandType::SPELLCAST, { spell( Spell::TELEPORT ), cell( 0 ), cell( 10 ) } ),
            typed( CommandType::SPELLCAST, { spell( Spell::MIRROR_IMAGE ), cell( 0 ) } ),
            typed( CommandType::END_TURN, { uid( 1 ) } ),
            typed( CommandType::SPELLCAST, { spell( Spell::MIRROR_IMAGE ), cell( 10 ) } ),
            typed( CommandType::SKIP, { uid( 2 ), small( 0 ) } ),
            typed( CommandType::SKIP, { uid( 2 ), small( 0 ) } ),
            typed( CommandType::MORALE, { uid( 3 ), small( 1 ) } ),
            typed( CommandType::SPELLCAST, { spell( Spell::SUMMON_EARTH_ELEMENTAL ), small( -1 ) } ),
            // Index 5 is the first uid the battle hands out later: the elemental's.
            typed( CommandType::ATTACK, { uid( 5 ), uid( 3 ), cell( 200 ), small( 7 ) } ),
            typed( CommandType::AUTO_BATTLE, { small( 1 ) } ),
            typed( CommandType::RETREAT, {} ),
        } );
        seeds.push_back( field.bytes );

        // A siege with moat, fortification and both turrets, attacked by a commander (so the
        // catapult shoots each round): catapult commands that claim more shots than they carry,
        // hit unknown targets and heal walls, tower shots of absent towers and at the dead,
        // commands of unknown types and raw parameters.
        // Units: 0 Ogres (attacker); 1 Pikemen, 2 Archers (defender); 3 the left turret, 4 the ballista, 5 the right turret.
        SeedWriter siege;
        siege.add( { kit::ATTACKER_COMMANDER | SIEGE | COMPUTER_COMMANDERS, 1 } ).stack( Monster::OGRE, 30 );
        siege.commander( { 3, 3, 10, 20 }, { Spell::EARTHQUAKE, Spell::LIGHTNING_BOLT }, {} );
        siege.add( { 2 } ).stack( Monster::PIKEMAN, 20 ).stack( Monster::ARCHER, 15 );
        siege.add( { 0x0F, 0 } );
        siege.commands( {
            pushed( static_cast<int32_t>( CommandType::CATAPULT ), { small( 100 ), small( 1 ), small( 1 ), small( 1 ) } ),
            pushed( static_cast<int32_t>( CommandType::CATAPULT ),
                    { small( 2 ), small( 3 ), raw( -2147483647 - 1 ), small( 1 ), small( 9 ), small( 5 ), small( 1 ) } ),
            pushed( static_cast<int32_t>( CommandType::CATAPULT ), { small( 1 ), small( 2 ), small( -50 ), small( 1 ) } ),
            typed( CommandType::TOWER, { small( 1 ), uid( 0 ) } ),
            typed( CommandType::TOWER, { small( 3 ), uid( 0 ) } ),
            typed( CommandType::SPELLCAST, { spell( Spell::EARTHQUAKE ) } ),
            pushed( 77, { raw( 12345 ), cell( -5 ) } ),
            typed( CommandType::MOVE, { uid( 0 ), cell( 200 ) } ),
            typed( CommandType::MOVE, { uid( 0 ), cell( 50 ) } ),
            typed( CommandType::SURRENDER, {} ),
            pushed( -2, {} ),
        } );
        seeds.push_back( siege.bytes );

        // Human sides without a screen, so every turn ends by the arena's own bound, and
        // commands with too few and too many parameters.
        SeedWriter silent;
        silent.add( { kit::ATTACKER_GROUPED, 1 } ).stack( Monster::PEASANT, 200 );
        silent.add( { 1 } ).stack( Monster::SKELETON, 30 );
        silent.add( { 7 } );
        silent.commands( {
            pushed( static_cast<int32_t>( CommandType::ATTACK ), { uid( 0 ) } ),
            pushed( static_cast<int32_t>( CommandType::SPELLCAST ), {} ),
            pushed( static_cast<int32_t>( CommandType::MOVE ),
                    { uid( 1 ), cell( 30 ), cell( 31 ), cell( 32 ), small( 1 ), small( 2 ), small( 3 ) } ),
            typed( CommandType::END_TURN, { uid( 5 ) } ),
        } );
        seeds.push_back( silent.bytes );

        // Found by this target (issue 66): a MOVE of a two-cell flyer to the cell its own head
        // stands on, which landed it one cell further on, on the Ogres beside it.
        seeds.push_back( { 0x34, 0x01, 0x10, 0x1E, 0x03, 0x03, 0x14, 0x02, 0x30, 0x00, 0x02, 0xFF, 0x02, 0x20, 0x03,
                           0xFF, 0x03, 0x82, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0xFF, 0x00, 0xFF, 0x82, 0xFF, 0xFF } );
        return seeds;
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        kit::BattleByteReader reader( data, size );
        const uint8_t flags = reader.byte();
        kit::BattleBuilder builder;
        kit::readBattleSides( reader, builder, flags, maximumSpells );
        if ( ( flags & SIEGE ) != 0 ) {
            builder.siege( readSiege( reader ) );
        }
        const size_t commandsPerRound = 1 + reader.byte() % 8;
        builder.seed( static_cast<uint32_t>( size ) );

        auto battle = builder.build();
        if ( ( flags & COMPUTER_COMMANDERS ) != 0 ) {
            for ( kit::HeroStub * commander : { battle->attackerCommander(), battle->defenderCommander() } ) {
                if ( commander != nullptr ) {
                    commander->control = CONTROL_AI;
                }
            }
        }

        Battle::Arena & arena = battle->arena();
        Checker checker( arena );
        checker.check( false, "building" );

        Battle::Actions stream = kit::readCommandStream( reader.rest(), reader.restSize(), streamUids( arena ) );
        if ( stream.size() > maximumCommands ) {
            stream.erase( std::next( stream.begin(), static_cast<std::ptrdiff_t>( maximumCommands ) ), stream.end() );
        }

        StreamOpponent opponent( checker, stream, ( flags & OPPONENT_FROM_STREAM ) != 0 );
        const kit::ScopedBattleOpponent installed( opponent );

        size_t applied = 0;
        while ( arena.BattleValid() && !stream.empty() ) {
            Battle::Command command = stream.front();
            stream.pop_front();
            arena.ApplyAction( command );
            checker.check( false, "a command" );
            // As after every batch of a turn.
            battle->board().Reset();
            checker.check( true, "a command and a board reset" );

            if ( ++applied % commandsPerRound == 0 && arena.BattleValid() ) {
                opponent.newRound();
                arena.Turns();
                checker.check( false, "a round" );
            }
        }
        return 0;
    }
} // namespace fuzz_battle_commands
