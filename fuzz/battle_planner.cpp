// Whole battles played by the computer on both sides: two armies, their commanders and
// the field come from the first bytes and are built by the kit's battle builder, then
// the arena runs its rounds and every unit's turn is answered by the computer opponent.
// Each answer must end as a turn ends (with an end of turn, or be one lone spell), every
// spell named must be cast by the handler, no unit's turn may ask for as many batches as
// the arena allows, and the battle's invariants hold before every answer.
//
// Layout (a read past the end gives 0 bytes):
//   flags byte: bit 0 attacker grouped, bit 1 defender grouped, bit 2 a siege, bit 3 the
//   town's moat, bit 4 its turrets, bit 5 the bridge down;
//   per side, attacker first: a byte of stacks (modulo 6), each stack a monster byte
//   (modulo 67, 0 an empty slot) and a count byte (plus one); then the commander's
//   attack, defense, power (1 + byte modulo 255) and knowledge bytes, a byte of spells
//   (modulo 8) with a spell byte each (modulo 73), and a level byte (modulo 10, plus one);
//   the battle's seed, four bytes little-endian.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai.h"
#include "battle_arena.h"
#include "battle_command.h"
#include "battle_troop.h"
#include "castle.h"
#include "color.h"
#include "fuzz_target.h"
#include "heroes_base.h"
#include "kit_battle.h"
#include "kit_battle_bytes.h"
#include "kit_hero.h"
#include "monster.h"
#include "spell.h"

namespace fuzz_battle_planner {
    namespace {
        // The arena gives up on a turn after this many batches; the computer must never get there.
        constexpr int arenaBatchBound = 16;
        constexpr uint32_t maximumRounds = 12;

        class Commander : public kit::HeroStub
        {
        public:
            explicit Commander( const int color_ )
            {
                control = CONTROL_AI;
                color = color_;
            }
            void setLevel( const int level ) { _experience = Heroes::GetExperienceFromLevel( level - 1 ); }
        };

        [[noreturn]] void fail( const std::string & what )
        {
            std::fprintf( stderr, "%s\n", what.c_str() );
            std::abort();
        }

        // The computer opponent with the checks around it.
        class CheckedOpponent : public AI::Base, public Battle::Arena::Observer
        {
        public:
            CheckedOpponent()
            {
                AI::SetBattleOpponent( this );
                Battle::Arena::SetObserver( this );
            }
            CheckedOpponent( const CheckedOpponent & ) = delete;
            CheckedOpponent & operator=( const CheckedOpponent & ) = delete;
            ~CheckedOpponent() override
            {
                Battle::Arena::SetObserver( nullptr );
                AI::SetBattleOpponent( nullptr );
            }

            void BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) override
            {
                _gained.note( arena );
                const std::vector<std::string> errors = kit::checkBattleInvariants( arena, false, _gained.byUid() );
                if ( !errors.empty() ) {
                    fail( errors.front() + "\n" + kit::printBoard( arena ) );
                }

                // Consecutive questions about the same unit in the same round belong to one turn.
                if ( unit.GetUID() == _lastUid && arena.GetCurrentTurn() == _lastRound ) {
                    ++_batches;
                }
                else {
                    _batches = 1;
                }
                _lastUid = unit.GetUID();
                _lastRound = arena.GetCurrentTurn();
                if ( _batches >= arenaBatchBound ) {
                    fail( "the turn of unit " + std::to_string( unit.GetUID() ) + " reached the arena's batch bound" );
                }

                Battle::Actions plan;
                _planner.BattleTurn( arena, unit, plan );
                if ( plan.empty() ) {
                    fail( "an empty answer" );
                }
                const bool loneSpell = plan.size() == 1 && plan.front().GetType() == Battle::CommandType::SPELLCAST;
                if ( !loneSpell && plan.back().GetType() != Battle::CommandType::END_TURN ) {
                    fail( "an answer that neither ends the turn nor is one lone spell" );
                }
                for ( const Battle::Command & command : plan ) {
                    if ( command.GetType() == Battle::CommandType::SPELLCAST ) {
                        _spellsNamed.push_back( arena.GetCurrentCommander() );
                    }
                }
                actions.splice( actions.end(), plan );
            }

            void commandApplied( const Battle::Arena & arena, const Battle::Command & command ) override
            {
                if ( command.GetType() != Battle::CommandType::SPELLCAST || _spellsNamed.empty() ) {
                    return;
                }
                const HeroBase * caster = _spellsNamed.front();
                _spellsNamed.erase( _spellsNamed.begin() );
                if ( caster == nullptr || !caster->Modes( HeroBase::SPELL_CAST_THIS_ROUND ) ) {
                    fail( "the handler refused a spell the planner named\n" + kit::printBoard( arena ) );
                }
            }

            void resetPathfinder() override {}

        private:
            AI::Normal _planner;
            kit::GainedCreatures _gained;
            std::vector<const HeroBase *> _spellsNamed;
            uint32_t _lastUid{ 0 };
            uint32_t _lastRound{ 0 };
            int _batches{ 0 };
        };

        void readSide( kit::BattleByteReader & reader, kit::BattleBuilder & builder, Commander & commander, const bool attacker )
        {
            const int stacks = reader.byte() % 6;
            for ( int i = 0; i < stacks; ++i ) {
                const int monster = reader.byte() % 67;
                const uint32_t count = monster == 0 ? 0 : static_cast<uint32_t>( reader.byte() ) + 1;
                if ( attacker ) {
                    builder.attacker( monster, count );
                }
                else {
                    builder.defender( monster, count );
                }
            }
            commander.setPrimary( reader.byte(), reader.byte(), 1 + reader.byte() % 255, reader.byte() );
            const int spells = reader.byte() % 8;
            if ( spells > 0 ) {
                commander.SpellBookActivate();
            }
            for ( int i = 0; i < spells; ++i ) {
                commander.spellBook.Append( Spell( reader.byte() % 73 ) );
            }
            commander.spellPoints = static_cast<uint32_t>( commander.knowledge ) * 10;
            commander.setLevel( 1 + reader.byte() % 10 );
        }
    } // namespace

    int testOneInput( const uint8_t * data, const size_t size )
    {
        kit::BattleByteReader reader( data, size );
        const uint8_t flags = reader.byte();

        Commander attacker( Color::BLUE );
        Commander defender( Color::RED );
        kit::BattleBuilder builder;
        builder.attackerCommander( attacker ).defenderCommander( defender );
        if ( flags & 0x01 ) {
            builder.attackerGrouped();
        }
        if ( flags & 0x02 ) {
            builder.defenderGrouped();
        }
        readSide( reader, builder, attacker, true );
        readSide( reader, builder, defender, false );
        if ( flags & 0x04 ) {
            kit::SiegeSpec siege;
            siege.buildings = ( ( flags & 0x08 ) ? BUILD_MOAT : 0u ) | ( ( flags & 0x10 ) ? ( BUILD_LEFTTURRET | BUILD_RIGHTTURRET ) : 0u );
            siege.bridgeDown = ( flags & 0x20 ) != 0;
            builder.siege( siege );
        }
        builder.seed( reader.le32() );

        CheckedOpponent opponent;
        std::unique_ptr<kit::TestBattle> battle;
        try {
            battle = builder.build();
        }
        catch ( const std::invalid_argument & ) {
            return 0;
        }
        Battle::Arena & arena = battle->arena();
        for ( uint32_t round = 0; round < maximumRounds && arena.BattleValid(); ++round ) {
            arena.Turns();
        }
        return 0;
    }

    FuzzSeeds seeds()
    {
        FuzzSeeds seeds;
        const auto side = []( std::vector<uint8_t> & bytes, std::vector<std::pair<int, uint8_t>> stacks, std::vector<int> spells,
                              const uint8_t level ) {
            bytes.push_back( static_cast<uint8_t>( stacks.size() ) );
            for ( const auto & stack : stacks ) {
                bytes.push_back( static_cast<uint8_t>( stack.first ) );
                bytes.push_back( stack.second );
            }
            for ( const uint8_t skill : { 2, 2, 3, 5 } ) {
                bytes.push_back( skill );
            }
            bytes.push_back( static_cast<uint8_t>( spells.size() ) );
            for ( const int spell : spells ) {
                bytes.push_back( static_cast<uint8_t>( spell ) );
            }
            bytes.push_back( level );
        };

        // An open field: shooters, flyers and walkers, commanders with damage and blessing spells.
        std::vector<uint8_t> open{ 0x00 };
        side( open, { { Monster::ARCHER, 20 }, { Monster::GRIFFIN, 5 }, { Monster::SWORDSMAN, 15 } },
              { Spell::LIGHTNING_BOLT, Spell::BLESS }, 4 );
        side( open, { { Monster::GOBLIN, 60 }, { Monster::ORC, 20 }, { Monster::WOLF, 10 } }, { Spell::SLOW, Spell::CURE }, 2 );
        open.insert( open.end(), { 7, 0, 0, 0 } );
        seeds.push_back( open );

        // A siege with a moat and turrets: besiegers walk to the wall, the defenders guard.
        std::vector<uint8_t> siege{ 0x1C };
        side( siege, { { Monster::SWORDSMAN, 30 }, { Monster::CAVALRY, 10 }, { Monster::ARCHER, 20 } }, {}, 3 );
        side( siege, { { Monster::PIKEMAN, 20 }, { Monster::ARCHER, 10 } }, { Spell::HASTE }, 1 );
        siege.insert( siege.end(), { 42, 1, 0, 0 } );
        seeds.push_back( siege );

        // A lopsided fight with a lich's cloud and a hero that may think of fleeing.
        std::vector<uint8_t> lopsided{ 0x03 };
        side( lopsided, { { Monster::PEASANT, 5 }, { Monster::LICH, 2 } }, { Spell::BERSERKER }, 6 );
        side( lopsided, { { Monster::BLACK_DRAGON, 40 }, { Monster::ZOMBIE, 200 } }, { Spell::FIREBALL }, 1 );
        lopsided.insert( lopsided.end(), { 3, 3, 3, 3 } );
        seeds.push_back( lopsided );

        // Found by this target (issue 66): a computer commander casts Mirror Image on a two-cell
        // creature with a unit beside the head side of the image's place; the image was made on
        // its head cell, read as its tail, and took the cell ahead from the Vampire Lords there.
        seeds.push_back( { 0x02, 0x14, 0x20, 0xFF, 0x00, 0x00, 0x29, 0xFF, 0xFF, 0x02, 0xFF, 0x29, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } );
        return seeds;
    }
} // namespace fuzz_battle_planner
