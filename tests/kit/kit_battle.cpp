#include "kit_battle.h"

#include <map>
#include <set>
#include <stdexcept>

#include "battle_army.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_grave.h"
#include "castle.h"
#include "kit_hero.h"
#include "monster.h"
#include "troop.h"

kit::TestBattle::TestBattle( const uint32_t seed ) : _attackerArmy( nullptr ), _defenderArmy( nullptr ), _generator( seed ) {}

kit::TestBattle::~TestBattle() = default;

kit::BattleBuilder & kit::BattleBuilder::attacker( const int monster, const uint32_t count, const int32_t headCell )
{
    _attacker.stacks.push_back( { monster, count, headCell } );
    return *this;
}

kit::BattleBuilder & kit::BattleBuilder::defender( const int monster, const uint32_t count, const int32_t headCell )
{
    _defender.stacks.push_back( { monster, count, headCell } );
    return *this;
}

kit::BattleBuilder & kit::BattleBuilder::attackerCommander( HeroStub & hero )
{
    _attacker.commander = &hero;
    return *this;
}

kit::BattleBuilder & kit::BattleBuilder::defenderCommander( HeroStub & hero )
{
    _defender.commander = &hero;
    return *this;
}

kit::BattleBuilder & kit::BattleBuilder::attackerColor( const int color )
{
    _attacker.color = color;
    return *this;
}

kit::BattleBuilder & kit::BattleBuilder::defenderColor( const int color )
{
    _defender.color = color;
    return *this;
}

kit::BattleBuilder & kit::BattleBuilder::attackerGrouped()
{
    _attacker.spread = false;
    return *this;
}

kit::BattleBuilder & kit::BattleBuilder::defenderGrouped()
{
    _defender.spread = false;
    return *this;
}

kit::BattleBuilder & kit::BattleBuilder::castle( Castle & town )
{
    _castle = &town;
    return *this;
}

kit::BattleBuilder & kit::BattleBuilder::seed( const uint32_t value )
{
    _seed = value;
    return *this;
}

Army & kit::BattleBuilder::fillArmy( const Side & side, Army & own )
{
    if ( side.stacks.size() > Army::maximumTroopCount ) {
        throw std::invalid_argument( "an army holds at most five stacks" );
    }

    Army & army = side.commander != nullptr ? side.commander->army : own;
    if ( side.commander != nullptr ) {
        side.commander->color = side.color;
    }
    army.Clean();
    army.SetColor( side.color );
    army.SetSpreadFormat( side.spread );
    for ( size_t slot = 0; slot < side.stacks.size(); ++slot ) {
        // Kept as given, so that a test can state an empty slot as a stack of 0.
        army.GetTroop( slot )->SetMonster( Monster( side.stacks[slot].monster ) );
        army.GetTroop( slot )->SetCount( side.stacks[slot].count );
    }
    return army;
}

void kit::BattleBuilder::placeUnits( const Side & side, Battle::Force & force )
{
    // The units of the valid stacks, in slot order, as the force made them.
    std::vector<std::pair<Battle::Unit *, int32_t>> moves;
    size_t unitIndex = 0;
    for ( const Stack & stack : side.stacks ) {
        if ( stack.count == 0 || !Monster( stack.monster ).isValid() ) {
            continue;
        }
        Battle::Unit * unit = force.at( unitIndex++ );
        if ( stack.headCell >= 0 ) {
            moves.emplace_back( unit, stack.headCell );
        }
    }

    // Every unit that moves leaves first, so that none lets go of a cell another has just taken.
    for ( const auto & move : moves ) {
        move.first->SetPosition( -1 );
    }
    for ( const auto & move : moves ) {
        move.first->SetPosition( move.second );
    }
}

std::unique_ptr<kit::TestBattle> kit::BattleBuilder::build() const
{
    if ( Battle::GetArena() != nullptr ) {
        throw std::logic_error( "a battle is running already" );
    }

    std::unique_ptr<TestBattle> battle( new TestBattle( _seed ) );
    Army & attackerArmy = fillArmy( _attacker, battle->_attackerArmy );
    Army & defenderArmy = fillArmy( _defender, battle->_defenderArmy );
    battle->_arena = std::make_unique<Battle::Arena>( attackerArmy, defenderArmy, battle->_generator, _castle );

    // Both sides leave before either is placed by hand.
    placeUnits( _attacker, battle->_arena->GetForce1() );
    placeUnits( _defender, battle->_arena->GetForce2() );
    return battle;
}

namespace {
    const char * sideLetter( const Battle::Arena & arena, const Battle::Unit & unit )
    {
        for ( const Battle::Unit * own : arena.GetForce1() ) {
            if ( own == &unit ) {
                return "A";
            }
        }
        return "D";
    }

    std::vector<const Battle::Unit *> allUnits( const Battle::Arena & arena )
    {
        std::vector<const Battle::Unit *> units( arena.GetForce1().begin(), arena.GetForce1().end() );
        units.insert( units.end(), arena.GetForce2().begin(), arena.GetForce2().end() );
        return units;
    }

    std::string unitName( const Battle::Unit & unit )
    {
        return "unit " + std::to_string( unit.GetUID() ) + " (" + unit.GetMultiName() + ")";
    }
} // namespace

std::string kit::printBoard( const Battle::Arena & arena )
{
    const Battle::Board * board = Battle::Arena::GetBoard();
    if ( board == nullptr ) {
        return "no battle is running\n";
    }

    std::string text;
    for ( int32_t row = 0; row < Battle::Board::heightInCells; ++row ) {
        // Even rows lie half a cell to the right of odd rows.
        text += row % 2 == 0 ? "  " : "";
        for ( int32_t column = 0; column < Battle::Board::widthInCells; ++column ) {
            const Battle::Cell & cell = *board->cellAt( row * Battle::Board::widthInCells + column );
            std::string token = ".";
            if ( const Battle::Unit * unit = cell.GetUnit(); unit != nullptr ) {
                std::string letter = sideLetter( arena, *unit );
                if ( unit->GetTailIndex() == cell.GetIndex() ) {
                    letter[0] = static_cast<char>( letter[0] - 'A' + 'a' );
                }
                token = letter + std::to_string( unit->GetUID() );
            }
            else if ( cell.GetObject() != Battle::OBJECT_NONE ) {
                token = "#" + std::to_string( cell.GetObject() );
            }
            token.resize( 4, ' ' );
            text += token;
        }
        text += "\n";
    }

    for ( const Battle::Unit * unit : allUnits( arena ) ) {
        text += sideLetter( arena, *unit ) + std::to_string( unit->GetUID() ) + ": " + std::to_string( unit->GetCount() ) + " " +
                unit->GetMultiName() + ", head " + std::to_string( unit->GetHeadIndex() ) + ", tail " +
                std::to_string( unit->GetTailIndex() ) + ", hp " + std::to_string( unit->GetHitPoints() ) + ", dead " +
                std::to_string( unit->GetDead() ) + ", modes " + std::to_string( unit->GetModes() ) + "\n";
    }
    return text;
}

std::vector<std::string> kit::checkBattleInvariants( const Battle::Arena & arena, const bool boardReset )
{
    std::vector<std::string> errors;
    const Battle::Board * board = Battle::Arena::GetBoard();
    if ( board == nullptr || Battle::GetArena() != &arena ) {
        errors.emplace_back( "the arena is not the running battle" );
        return errors;
    }

    // Cells name units that stand on them.
    for ( const Battle::Cell & cell : *board ) {
        const Battle::Unit * unit = cell.GetUnit();
        if ( unit != nullptr && !unit->GetPosition().contains( cell.GetIndex() ) ) {
            errors.push_back( "cell " + std::to_string( cell.GetIndex() ) + " holds " + unitName( *unit ) + ", which stands elsewhere" );
        }
        if ( unit != nullptr && boardReset && !unit->isValid() ) {
            errors.push_back( "cell " + std::to_string( cell.GetIndex() ) + " still holds dead " + unitName( *unit ) );
        }
    }

    std::map<int32_t, const Battle::Unit *> occupied;
    std::set<uint32_t> uids;
    for ( const Battle::Unit * unit : allUnits( arena ) ) {
        const std::string name = unitName( *unit );

        if ( unit->GetUID() == 0 || !uids.insert( unit->GetUID() ).second ) {
            errors.push_back( name + " does not have a uid of its own" );
        }

        if ( unit->isValid() ) {
            // Living units stand on the cells that name them, and on no other unit's cell.
            for ( const Battle::Cell * cell : { unit->GetPosition().GetHead(), unit->GetPosition().GetTail() } ) {
                if ( cell == nullptr ) {
                    continue;
                }
                if ( cell->GetUnit() != unit ) {
                    errors.push_back( name + " stands on cell " + std::to_string( cell->GetIndex() ) + ", which does not name it" );
                }
                const auto placed = occupied.emplace( cell->GetIndex(), unit );
                if ( !placed.second ) {
                    errors.push_back( name + " shares cell " + std::to_string( cell->GetIndex() ) + " with " +
                                      unitName( *placed.first->second ) );
                }
            }

            const uint64_t creatureHitPoints = Monster( unit->GetID() ).GetHitPoints();
            const uint64_t count = unit->GetCount();
            if ( unit->GetHitPoints() <= ( count - 1 ) * creatureHitPoints || unit->GetHitPoints() > count * creatureHitPoints ) {
                errors.push_back( name + " has " + std::to_string( unit->GetHitPoints() ) + " hit points for " + std::to_string( count ) +
                                  " creatures" );
            }
        }
        else if ( unit->GetHitPoints() != 0 ) {
            errors.push_back( name + " is dead with " + std::to_string( unit->GetHitPoints() ) + " hit points" );
        }

        if ( unit->GetDead() > unit->GetInitialCount() ) {
            errors.push_back( name + " lost " + std::to_string( unit->GetDead() ) + " of " + std::to_string( unit->GetInitialCount() ) );
        }

        uint32_t timedBits = 0;
        for ( const Battle::ModeDuration & entry : unit->GetAffected() ) {
            if ( ( timedBits & entry.mode ) != 0 ) {
                errors.push_back( name + " has two timed entries for mode " + std::to_string( entry.mode & timedBits ) );
            }
            timedBits |= entry.mode;
        }
    }

    const Battle::Graveyard * graveyard = Battle::Arena::GetGraveyard();
    for ( const int32_t index : graveyard->GetClosedCells() ) {
        for ( const uint32_t uid : graveyard->GetTroopUIDs( index ) ) {
            const Battle::Unit * corpse = nullptr;
            for ( const Battle::Unit * unit : allUnits( arena ) ) {
                if ( unit->GetUID() == uid ) {
                    corpse = unit;
                    break;
                }
            }
            if ( corpse == nullptr ) {
                errors.push_back( "the graveyard of cell " + std::to_string( index ) + " names uid " + std::to_string( uid ) +
                                  ", no unit of the battle" );
            }
            else if ( corpse->isValid() ) {
                errors.push_back( "the graveyard of cell " + std::to_string( index ) + " names living " + unitName( *corpse ) );
            }
            else if ( !corpse->GetPosition().contains( index ) ) {
                errors.push_back( "the graveyard of cell " + std::to_string( index ) + " names " + unitName( *corpse ) +
                                  ", which died elsewhere" );
            }
        }
    }

    return errors;
}
