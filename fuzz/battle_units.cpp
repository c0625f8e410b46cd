// Battle units under any sequence of blows, spells, raisings, rounds and board resets:
// two armies and their commanders come from the first bytes and are built by the kit's
// battle builder, then each step the bytes choose is applied through the units' own
// rules, and after every step the kit's battle invariants hold.
//
// Layout (a read past the end gives 0 bytes):
//   flags byte: bit 0 attacker grouped, bit 1 defender grouped, bit 2 the attacker has a
//   commander, bit 3 the defender has one;
//   per side, attacker first: a side as the kit reads it (kit_battle_bytes.h), counts up
//   to 2^32 - 1, a commander's spell byte count taken modulo 4;
//   steps, at most 256, until the bytes run out: an operation byte and its operands,
//   unit indexes taken modulo the number of units of both forces; the operation is the
//   byte modulo 6:
//     0 strike: attacker and defender index; luck, damage and bookkeeping, and the
//       defender's answer when it may give one;
//     1 spell: caster byte (modulo 3: 0 none, a creature's power; 1 the attacker's
//       commander; 2 the defender's), spell byte (modulo 73), target index, chain place
//       (modulo 4); the dead take only the raising spells, and only where their cells
//       are free;
//     2 raise: unit index, spell byte (even Resurrect True, odd Animate Dead), power byte;
//     3 drain: unit index, four bytes of points, a byte whose bit 0 allows overflow: the
//       life drain of a living unit;
//     4 round: both forces start a new round;
//     5 with bit 7 clear, board reset (then the dead may no longer stand on any cell);
//       with bit 7 set, move: unit index and cell, when the landing cells are free.
// The temporary Resurrect brings creatures back without taking them off the losses, so
// a unit's losses may pass its initial count by what it gained; the checks allow that.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "artifact.h"
#include "battle_arena.h"
#include "battle_army.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_target.h"
#include "battle_troop.h"
#include "fuzz_target.h"
#include "heroes_base.h"
#include "kit_battle.h"
#include "kit_battle_bytes.h"
#include "kit_bytes.h"
#include "monster.h"
#include "spell.h"

namespace fuzz_battle_units {
    namespace {
        constexpr size_t maximumSteps = 256;
        // A commander's count of spell bytes is taken modulo this.
        constexpr uint8_t maximumSpells = 4;

        std::vector<Battle::Unit *> allUnits( Battle::Arena & arena )
        {
            std::vector<Battle::Unit *> units( arena.GetForce1().begin(), arena.GetForce1().end() );
            units.insert( units.end(), arena.GetForce2().begin(), arena.GetForce2().end() );
            return units;
        }

        bool cellsAreFree( const Battle::Position & position, const Battle::Unit & unit )
        {
            if ( position.GetHead() == nullptr || ( unit.isWide() && position.GetTail() == nullptr ) ) {
                return false;
            }
            for ( const Battle::Cell * cell : { position.GetHead(), position.GetTail() } ) {
                if ( cell != nullptr &&
                     ( cell->GetObject() != Battle::OBJECT_NONE || ( cell->GetUnit() != nullptr && cell->GetUnit() != &unit ) ) ) {
                    return false;
                }
            }
            return true;
        }

        void strikeProcess( Battle::Unit & attacker, Battle::Unit & defender )
        {
            attacker.SetRandomLuck();
            const uint64_t damage = attacker.GetDamage( defender );
            defender.ApplyDamage( attacker, damage );
            attacker.PostAttackAction();
        }

        void check( Battle::Arena & arena, kit::GainedCreatures & gained, const bool boardReset, const char * step )
        {
            gained.note( arena );
            kit::abortOnErrors( arena, kit::checkBattleInvariants( arena, boardReset, gained.byUid() ), step );
        }

        // A writer of the layout above, for the seeds.
        struct SeedWriter : kit::BattleByteWriter
        {
            SeedWriter & strike( const uint8_t attacker, const uint8_t defender ) { return step( { 0, attacker, defender } ); }
            SeedWriter & spell( const uint8_t caster, const uint8_t id, const uint8_t target )
            {
                return step( { 1, caster, id, target, 0 } );
            }
            SeedWriter & raise( const uint8_t unit, const uint8_t power ) { return step( { 2, unit, 0, power } ); }
            SeedWriter & drain( const uint8_t unit, const uint32_t points )
            {
                add( { 3, unit } );
                kit::appendLE32( bytes, points );
                return step( { 1 } );
            }
            SeedWriter & round() { return step( { 4 } ); }
            SeedWriter & reset() { return step( { 5 } ); }
            SeedWriter & move( const uint8_t unit, const uint8_t cell ) { return step( { 0x85, unit, cell } ); }

        private:
            SeedWriter & step( std::initializer_list<uint8_t> values )
            {
                add( values );
                return *this;
            }
        };
    } // namespace

    FuzzSeeds seeds()
    {
        FuzzSeeds seeds;

        // Archers and Griffins against Goblins and a Bone Dragon, both led by commanders with spells:
        // blows in both directions, spells of both commanders, a round, a reset.
        SeedWriter open;
        open.add( { 0x0C, 2 } ).stack( Monster::ARCHER, 10 ).stack( Monster::GRIFFIN, 3 );
        open.commander( { 2, 5, 3, 4 }, { Spell::BLESS, Spell::LIGHTNING_BOLT }, { Artifact::GOLD_WATCH } );
        open.add( { 2 } ).stack( Monster::GOBLIN, 40 ).stack( Monster::BONE_DRAGON, 2 );
        open.commander( { 1, 1, 1, 3 }, { Spell::CURE, Spell::HASTE, Spell::PARALYZE }, {} );
        open.strike( 0, 2 )
            .spell( 1, Spell::LIGHTNING_BOLT, 2 )
            .spell( 2, Spell::PARALYZE, 1 )
            .strike( 3, 1 )
            .round()
            .spell( 2, Spell::CURE, 2 );
        open.move( 1, 40 ).strike( 1, 3 ).reset().round().strike( 3, 1 );
        seeds.push_back( open.bytes );

        // The largest stacks, grouped, without commanders: blows both ways, life drain and Ghosts.
        SeedWriter huge;
        huge.add( { 0x03, 2 } ).stack( Monster::BLACK_DRAGON, 0xFFFFFFFF ).stack( Monster::VAMPIRE_LORD, 0x7FFFFFFF );
        huge.add( { 2 } ).stack( Monster::TITAN, 0xFFFFFFFF ).stack( Monster::GHOST, 0xFFFFFFF0 );
        huge.strike( 0, 2 ).strike( 2, 0 ).strike( 3, 0 ).strike( 1, 2 ).drain( 3, 0xFFFFFFFF ).round().strike( 3, 1 ).reset();
        seeds.push_back( huge.bytes );

        // Deaths and raisings: a small stack killed by a big one, raised, moved and struck again,
        // then raised for the battle only and struck down once more, losses past its count.
        SeedWriter raise;
        raise.add( { 0x04, 1 } ).stack( Monster::PEASANT, 5 );
        raise.commander( { 3, 3, 9, 5 }, { Spell::RESURRECT_TRUE, Spell::ANIMATE_DEAD, Spell::MIRROR_IMAGE }, {} );
        raise.add( { 1 } ).stack( Monster::CYCLOPS, 20 );
        raise.strike( 1, 0 ).reset().raise( 0, 20 ).spell( 1, Spell::RESURRECT_TRUE, 0 ).move( 0, 40 ).strike( 1, 0 ).round().reset();
        raise.spell( 1, Spell::RESURRECT, 0 ).strike( 1, 0 ).reset();
        seeds.push_back( raise.bytes );
        return seeds;
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        kit::BattleByteReader reader( data, size );
        const uint8_t flags = reader.byte();
        kit::BattleBuilder builder;
        kit::readBattleSides( reader, builder, flags, maximumSpells );
        builder.seed( size );

        auto battle = builder.build();
        Battle::Arena & arena = battle->arena();
        kit::GainedCreatures gained;
        check( arena, gained, false, "building" );
        const std::vector<Battle::Unit *> units = allUnits( arena );
        if ( units.empty() ) {
            return 0;
        }
        const auto unitAt = [&units]( const uint8_t index ) -> Battle::Unit & { return *units[index % units.size()]; };

        for ( size_t step = 0; step < maximumSteps && !reader.atEnd(); ++step ) {
            const uint8_t operation = reader.byte();
            bool boardReset = false;
            switch ( operation % 6 ) {
                case 0: {
                    Battle::Unit & attacker = unitAt( reader.byte() );
                    Battle::Unit & defender = unitAt( reader.byte() );
                    if ( &attacker == &defender || !attacker.isValid() || !defender.isValid() ) {
                        break;
                    }
                    strikeProcess( attacker, defender );
                    if ( defender.isValid() && attacker.isValid() && defender.AllowResponse() ) {
                        strikeProcess( defender, attacker );
                        defender.SetResponse();
                    }
                    break;
                }
                case 1: {
                    const uint8_t caster = reader.byte() % 3;
                    const Spell spell( reader.byte() % 73 );
                    Battle::Unit & target = unitAt( reader.byte() );
                    Battle::TargetInfo info( &target );
                    info.damage = reader.byte() % 4;
                    const HeroBase * hero = caster == 1 ? arena.GetCommander1() : caster == 2 ? arena.GetCommander2() : nullptr;
                    if ( !target.isValid() && !spell.isResurrect() ) {
                        break;
                    }
                    if ( !target.isValid() && ( target.GetHeadIndex() < 0 || !cellsAreFree( target.GetPosition(), target ) ) ) {
                        break;
                    }
                    target.ApplySpell( spell, hero, info );
                    break;
                }
                case 2: {
                    Battle::Unit & target = unitAt( reader.byte() );
                    const Spell spell( reader.byte() % 2 == 0 ? Spell::RESURRECT_TRUE : Spell::ANIMATE_DEAD );
                    const uint32_t power = reader.byte();
                    if ( target.isValid() || ( target.GetHeadIndex() >= 0 && cellsAreFree( target.GetPosition(), target ) ) ) {
                        target.SpellRestoreAction( spell, power, arena.GetCommander1() );
                    }
                    break;
                }
                case 3: {
                    Battle::Unit & target = unitAt( reader.byte() );
                    const uint32_t points = reader.le32();
                    const bool overflow = ( reader.byte() & 1 ) != 0;
                    if ( target.isValid() ) {
                        target.Resurrect( points, overflow, false );
                    }
                    break;
                }
                case 4:
                    arena.GetForce1().NewTurn();
                    arena.GetForce2().NewTurn();
                    break;
                default:
                    if ( ( operation & 0x80 ) != 0 ) {
                        Battle::Unit & unit = unitAt( reader.byte() );
                        const int32_t cell = reader.byte() % Battle::Board::sizeInCells;
                        const Battle::Position position = Battle::Position::GetPositionWhenMoved( unit, cell );
                        if ( unit.isValid() && cellsAreFree( position, unit ) ) {
                            unit.SetPosition( position );
                            unit.UpdateDirection();
                        }
                        break;
                    }
                    battle->board().Reset();
                    boardReset = true;
                    break;
            }
            check( arena, gained, boardReset, "a step" );
        }
        return 0;
    }
} // namespace fuzz_battle_units
