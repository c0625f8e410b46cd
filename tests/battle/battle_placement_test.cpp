// Units placed by commands never take another unit's cell: a mirror image of a one- or
// two-cell creature stands only where both its cells were free, and a move whose landing
// place is not free of other units is refused with an error line. Every case goes through
// the arena's command path (Arena::ApplyAction), as the battle screen's and the computer's
// commands do, and ends with every unit standing on cells that name it, none shared.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_command.h"
#include "battle_troop.h"
#include "heroes_base.h"
#include "kit_battle.h"
#include "monster.h"
#include "spell.h"

namespace battle_placement_test {
    struct Place
    {
        int32_t head;
        int32_t tail;

        bool operator==( const Place & other ) const { return head == other.head && tail == other.tail; }
    };

    Place placeOf( const Battle::Unit & unit )
    {
        return { unit.GetHeadIndex(), unit.GetTailIndex() };
    }

    std::string describe( const Place & place )
    {
        return "(" + std::to_string( place.head ) + ", " + std::to_string( place.tail ) + ")";
    }

    std::vector<Battle::Unit *> allUnits( Battle::Arena & arena )
    {
        std::vector<Battle::Unit *> units;
        for ( Battle::Force * force : { &arena.GetForce1(), &arena.GetForce2() } ) {
            units.insert( units.end(), force->begin(), force->end() );
        }
        return units;
    }

    // Where every living unit stands, by uid.
    std::map<uint32_t, std::pair<int32_t, int32_t>> placesByUid( Battle::Arena & arena )
    {
        std::map<uint32_t, std::pair<int32_t, int32_t>> places;
        for ( const Battle::Unit * unit : allUnits( arena ) ) {
            if ( unit->isValid() ) {
                places[unit->GetUID()] = { unit->GetHeadIndex(), unit->GetTailIndex() };
            }
        }
        return places;
    }

    // Every cell that names a unit lies under it, and every living unit's cells name it and no other's.
    void expectSoundBoard( Battle::Arena & arena, const std::string & label )
    {
        EXPECT_EQ( kit::checkBattleInvariants( arena ), std::vector<std::string>() ) << label << "\n" << kit::printBoard( arena );
        std::set<int32_t> taken;
        for ( const Battle::Unit * unit : allUnits( arena ) ) {
            if ( !unit->isValid() ) {
                continue;
            }
            const Battle::Position & position = unit->GetPosition();
            ASSERT_NE( position.GetHead(), nullptr ) << label << ": unit " << unit->GetUID() << " stands on no cell";
            EXPECT_EQ( position.GetTail() != nullptr, unit->isWide() ) << label << ": unit " << unit->GetUID();
            for ( const Battle::Cell * cell : { position.GetHead(), position.GetTail() } ) {
                if ( cell == nullptr ) {
                    continue;
                }
                EXPECT_EQ( cell->GetUnit(), unit ) << label << ": cell " << cell->GetIndex() << " does not name unit " << unit->GetUID();
                EXPECT_TRUE( taken.insert( cell->GetIndex() ).second ) << label << ": cell " << cell->GetIndex() << " is shared";
            }
        }
    }

    bool hasErrorLine( const std::string & captured, const std::string & function )
    {
        return captured.find( "[ERROR]" ) != std::string::npos && captured.find( function ) != std::string::npos;
    }

    kit::CommanderSpec mirrorCaster()
    {
        kit::CommanderSpec spec;
        spec.power = 1;
        spec.knowledge = 10;
        spec.spells = { Spell::MIRROR_IMAGE };
        return spec;
    }

    // The cell beside a cell in a row, or -1 past the row's end.
    int32_t beside( const int32_t index, const int step )
    {
        const Battle::Cell * cell = Battle::Board::GetCell( index, step < 0 ? Battle::LEFT : Battle::RIGHT );
        return cell != nullptr ? cell->GetIndex() : -1;
    }

    // The cells of the place an image takes with its head on the cell: its tail lies on the side of the unit's tail.
    Place imagePlace( const Battle::Unit & unit, const int32_t head )
    {
        const int behindStep = unit.isReflect() ? 1 : -1;
        return { head, unit.isWide() ? beside( head, behindStep ) : -1 };
    }
} // namespace battle_placement_test

// The table: creatures of one and two cells, facing left (the defender's way) and right,
// and image places beside the unit's head, on its tail's side and in other rows. Every
// cell around the image's place holds a unit (of either side), except, for a two-cell
// image, the cell behind its tail when the arena's choice of place needs it free; every other
// cell of the board is a rock, so the place is the only one the arena can choose.
TEST( BattlePlacement, MirrorImageStandsOnlyOnFreeCellsWithUnitsOnEveryNeighbouringCell )
{
    using namespace battle_placement_test;

    struct Creature
    {
        const char * name;
        int monster;
        bool wide;
    };
    const Creature creatures[] = {
        { "goblins", Monster::GOBLIN, false },
        { "gargoyles", Monster::GARGOYLE, false },
        { "cavalry", Monster::CAVALRY, true },
        { "griffins", Monster::GRIFFIN, true },
    };

    // An image place, told by steps from the unit's head: `ahead` cells along the unit's
    // facing (negative: toward its tail), and a row above or below.
    struct Where
    {
        const char * name;
        int ahead;
        int rows;
    };
    const Where wheres[] = {
        // A two-cell image here has the unit's head right behind its tail, so every one of its
        // neighbouring cells holds a unit; on its head side stands the unit the fault took from.
        { "beside the head", 2, 0 },
        { "right beside the head", 1, 0 },
        { "behind the tail", -3, 0 },
        { "a row up", 0, -1 },
        { "two rows down", 1, 2 },
        { "three rows up, toward the tail", -1, -3 },
    };

    constexpr int32_t unitHead = 49; // Row 4, column 5: room on every side.
    size_t cast = 0;

    for ( const Creature & creature : creatures ) {
        ASSERT_EQ( Monster( creature.monster ).isWide(), creature.wide ) << creature.name;
        for ( const bool facingLeft : { true, false } ) {
            for ( const Where & where : wheres ) {
                const std::string label = std::string( creature.name ) + ( facingLeft ? " facing left, " : " facing right, " ) + where.name;

                // Work out the places on a battle of the creature alone.
                std::vector<int32_t> neighbours;
                Place expected{ -1, -1 };
                std::set<int32_t> keepFree;
                {
                    auto probe = kit::BattleBuilder().attacker( Monster::PEASANT, 1, 0 ).defender( creature.monster, 5, unitHead ).build();
                    Battle::Unit & unit = probe->defender( 0 );
                    if ( !facingLeft ) {
                        unit.SetReflection( false );
                    }
                    const int aheadStep = unit.isReflect() ? -1 : 1;
                    int32_t head = unit.GetHeadIndex();
                    for ( int i = 0; i < where.rows || i < -where.rows; ++i ) {
                        const Battle::Cell * next
                            = Battle::Board::GetCell( head, where.rows > 0 ? Battle::BOTTOM_RIGHT : Battle::TOP_RIGHT );
                        ASSERT_NE( next, nullptr ) << label;
                        head = next->GetIndex();
                    }
                    for ( int i = 0; i < where.ahead || i < -where.ahead; ++i ) {
                        head = beside( head, where.ahead > 0 ? aheadStep : -aheadStep );
                        ASSERT_GE( head, 0 ) << label;
                    }
                    expected = imagePlace( unit, head );
                    if ( creature.wide && expected.tail < 0 ) {
                        continue;
                    }
                    if ( unit.GetPosition().contains( expected.head ) || unit.GetPosition().contains( expected.tail ) ) {
                        // The place overlaps the unit itself: not an image place.
                        continue;
                    }
                    ASSERT_LE( Battle::Board::GetDistance( unit.GetHeadIndex(), expected.head ), 4U ) << label;

                    if ( creature.wide ) {
                        // The arena's choice of place tests the image's tail cell as a head too: the cell behind it must be free or the unit's own.
                        const int32_t behindTail = beside( expected.tail, -aheadStep );
                        if ( behindTail >= 0 && !unit.GetPosition().contains( behindTail ) ) {
                            keepFree.insert( behindTail );
                        }
                    }
                    std::set<int32_t> around;
                    for ( const int32_t cell : { expected.head, expected.tail } ) {
                        if ( cell < 0 ) {
                            continue;
                        }
                        for ( const int32_t index : Battle::Board::GetAroundIndexes( cell, -1 ) ) {
                            around.insert( index );
                        }
                    }
                    for ( const int32_t index : around ) {
                        if ( index != expected.head && index != expected.tail && !unit.GetPosition().contains( index )
                             && keepFree.count( index ) == 0 ) {
                            neighbours.push_back( index );
                        }
                    }
                }
                // Five attackers and four more defenders stand around the place. The builder places
                // the attackers while the defenders still stand in their formation at the right edge,
                // so the cells there go to defenders.
                ASSERT_LE( neighbours.size(), 9U ) << label;
                std::stable_sort( neighbours.begin(), neighbours.end(),
                                  []( const int32_t left, const int32_t right ) { return left % 11 < right % 11; } );
                std::reverse( neighbours.begin(), neighbours.end() );

                kit::BattleBuilder builder;
                builder.defender( creature.monster, 5, unitHead ).defenderCommander( mirrorCaster() );
                for ( size_t i = 0; i < neighbours.size(); ++i ) {
                    if ( i < 4 ) {
                        builder.defender( Monster::PEASANT, 10, neighbours[i] );
                    }
                    else {
                        builder.attacker( Monster::PEASANT, 10, neighbours[i] );
                    }
                }
                if ( neighbours.size() <= 4 ) {
                    builder.attacker( Monster::PEASANT, 10, 0 );
                }
                auto battle = builder.build();
                Battle::Arena & arena = battle->arena();
                Battle::Unit & unit = battle->defender( 0 );
                if ( !facingLeft ) {
                    unit.SetReflection( false );
                }

                // Rocks on every other cell.
                for ( int32_t index = 0; index < 99; ++index ) {
                    Battle::Cell * cell = battle->board().cellAt( index );
                    if ( cell->GetUnit() == nullptr && index != expected.head && index != expected.tail && keepFree.count( index ) == 0 ) {
                        cell->SetObject( 0x40 );
                    }
                }
                for ( const int32_t index : neighbours ) {
                    ASSERT_NE( battle->board().cellAt( index )->GetUnit(), nullptr ) << label << " cell " << index;
                }
                expectSoundBoard( arena, label + ", before" );
                const auto before = placesByUid( arena );
                const size_t defenders = arena.GetForce2().size();

                testing::internal::CaptureStderr();
                Battle::Command command( Battle::CommandType::SPELLCAST, Spell::MIRROR_IMAGE, unit.GetHeadIndex(), -1, -1 );
                arena.ApplyAction( command );
                const std::string errors = testing::internal::GetCapturedStderr();

                EXPECT_TRUE( battle->defenderCommander()->Modes( HeroBase::SPELL_CAST_THIS_ROUND ) ) << label;
                EXPECT_EQ( errors.find( "[ERROR]" ), std::string::npos ) << label << ": " << errors;
                ASSERT_EQ( arena.GetForce2().size(), defenders + 1 ) << label << "\n" << kit::printBoard( arena );
                Battle::Unit * image = unit.GetMirror();
                ASSERT_NE( image, nullptr ) << label;
                EXPECT_EQ( placeOf( *image ), expected ) << label << ": the image stands on " << describe( placeOf( *image ) ) << "\n"
                                                         << kit::printBoard( arena );
                EXPECT_EQ( image->isReflect(), unit.isReflect() ) << label;
                // Nobody else moved or lost a cell.
                for ( const auto & [uid, place] : before ) {
                    const Battle::Unit * other = arena.GetTroopUID( uid );
                    ASSERT_NE( other, nullptr ) << label;
                    EXPECT_EQ( std::make_pair( other->GetHeadIndex(), other->GetTailIndex() ), place )
                        << label << ": unit " << uid << " moved";
                }
                expectSoundBoard( arena, label );
                ++cast;
            }
        }
    }
    // Every place of the table but "right beside the head" of a two-cell unit, which is the unit's own head.
    EXPECT_EQ( cast, 44U );
}

// Without rocks the arena takes the nearest place where both cells are free: with
// units on every cell around the unit, the image goes further out, never onto a unit.
TEST( BattlePlacement, MirrorImageOfASurroundedUnitTakesNoNeighboursCell )
{
    using namespace battle_placement_test;

    for ( const int monster : { Monster::GOBLIN, Monster::CAVALRY, Monster::GRIFFIN, Monster::VAMPIRE_LORD } ) {
        for ( const bool facingLeft : { true, false } ) {
            const std::string label = Monster( monster ).GetMultiName() + std::string( facingLeft ? " facing left" : " facing right" );
            constexpr int32_t unitHead = 49;
            std::vector<int32_t> around;
            {
                auto probe = kit::BattleBuilder().attacker( Monster::PEASANT, 1, 0 ).defender( monster, 5, unitHead ).build();
                Battle::Unit & unit = probe->defender( 0 );
                if ( !facingLeft ) {
                    unit.SetReflection( false );
                }
                around = Battle::Board::GetAroundIndexes( unit );
            }
            ASSERT_LE( around.size(), 9U ) << label;

            kit::BattleBuilder builder;
            builder.defender( monster, 5, unitHead ).defenderCommander( mirrorCaster() );
            for ( size_t i = 0; i < around.size(); ++i ) {
                if ( i < 5 ) {
                    builder.attacker( Monster::PEASANT, 10, around[i] );
                }
                else {
                    builder.defender( Monster::PEASANT, 10, around[i] );
                }
            }
            auto battle = builder.build();
            Battle::Arena & arena = battle->arena();
            Battle::Unit & unit = battle->defender( 0 );
            if ( !facingLeft ) {
                unit.SetReflection( false );
            }
            expectSoundBoard( arena, label + ", before" );
            const auto before = placesByUid( arena );

            Battle::Command command( Battle::CommandType::SPELLCAST, Spell::MIRROR_IMAGE, unit.GetHeadIndex(), -1, -1 );
            arena.ApplyAction( command );

            Battle::Unit * image = unit.GetMirror();
            ASSERT_NE( image, nullptr ) << label;
            for ( const auto & [uid, place] : before ) {
                const Battle::Unit * other = arena.GetTroopUID( uid );
                ASSERT_NE( other, nullptr ) << label;
                EXPECT_EQ( std::make_pair( other->GetHeadIndex(), other->GetTailIndex() ), place ) << label << ": unit " << uid << " moved";
            }
            expectSoundBoard( arena, label );
        }
    }
}

// The arena makes an image only on a place free of every other unit.
TEST( BattlePlacement, CreateMirrorImageRefusesATakenPlace )
{
    using namespace battle_placement_test;

    auto battle = kit::BattleBuilder().attacker( Monster::PEASANT, 10, 51 ).defender( Monster::CAVALRY, 5, 48 ).build();
    Battle::Arena & arena = battle->arena();
    Battle::Unit & cavalry = battle->defender( 0 );
    ASSERT_TRUE( cavalry.isReflect() );
    ASSERT_EQ( placeOf( cavalry ), ( Place{ 48, 49 } ) );

    struct Case
    {
        const char * label;
        int32_t head;
        bool made;
    };
    const Case cases[] = {
        { "the peasants' cell as its tail", 50, false },
        { "the peasants' cell as its head", 51, false },
        { "the unit's own tail", 49, false },
        { "beside the unit", 46, true },
    };
    for ( const Case & c : cases ) {
        const Battle::Position position = Battle::Position::GetPositionWhenMoved( cavalry, c.head );
        const auto before = placesByUid( arena );
        testing::internal::CaptureStderr();
        Battle::Unit * image = arena.CreateMirrorImage( cavalry, position );
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ( image != nullptr, c.made ) << c.label;
        EXPECT_EQ( hasErrorLine( errors, "CreateMirrorImage" ), !c.made ) << c.label << ": " << errors;
        if ( !c.made ) {
            EXPECT_EQ( placesByUid( arena ), before ) << c.label;
            EXPECT_EQ( cavalry.GetMirror(), nullptr ) << c.label;
        }
        expectSoundBoard( arena, c.label );
    }
}

// MOVE commands of walkers and flyers of one and two cells to their own head, their own
// tail, and cells whose landing place is taken: a move that would land on another unit is
// refused with an error line and changes nothing; the others land where a move lands.
TEST( BattlePlacement, AMoveNeverLandsOnAnotherUnit )
{
    using namespace battle_placement_test;

    struct Creature
    {
        const char * name;
        int monster;
        bool wide;
        bool flying;
    };
    const Creature creatures[] = {
        { "goblins (walk, one cell)", Monster::GOBLIN, false, false },
        { "gargoyles (fly, one cell)", Monster::GARGOYLE, false, true },
        { "cavalry (walk, two cells)", Monster::CAVALRY, true, false },
        { "griffins (fly, two cells)", Monster::GRIFFIN, true, true },
    };

    // The moving unit is a defender facing left, head 49 and for two cells tail 50. Cells
    // are given as steps from the head along the row (negative: to the left).
    enum class Outcome
    {
        STAYS, // refused with an error line, or no move at all
        REFUSED, // refused with an error line
        LANDS // lands on the place given
    };
    struct Case
    {
        const char * label;
        int destination; // steps from the head
        std::vector<int> others; // peasants, steps from the head
        Outcome narrow;
        Place narrowPlace;
        Outcome wide;
        Place widePlace;
    };
    constexpr int32_t head = 49;
    const Case cases[] = {
        // Sent to its head, a two-cell unit would stand one cell further on: refused where
        // another unit stands there.
        { "its own head, a unit ahead", 0, { -1 }, Outcome::STAYS, { 49, -1 }, Outcome::REFUSED, { 49, 50 } },
        { "its own head, free ahead", 0, {}, Outcome::STAYS, { 49, -1 }, Outcome::LANDS, { 48, 49 } },
        { "its own head, units on both sides", 0, { -1, 2 }, Outcome::STAYS, { 49, -1 }, Outcome::REFUSED, { 49, 50 } },
        // Its tail cell (for a one-cell unit a free cell beside it).
        { "its own tail, a unit behind", 1, { 2 }, Outcome::LANDS, { 50, -1 }, Outcome::STAYS, { 49, 50 } },
        { "its own tail, free behind", 1, {}, Outcome::LANDS, { 50, -1 }, Outcome::LANDS, { 50, 51 } },
        // Another unit's cell.
        { "a unit's cell", -1, { -1 }, Outcome::STAYS, { 49, -1 }, Outcome::STAYS, { 49, 50 } },
        { "a unit's cell two away", -2, { -2 }, Outcome::STAYS, { 49, -1 }, Outcome::STAYS, { 49, 50 } },
        // Free cells whose landing place for a two-cell unit is next to or on other units.
        { "a free cell, a unit behind it", -3, { -2 }, Outcome::LANDS, { 46, -1 }, Outcome::LANDS, { 45, 46 } },
        { "a free cell between units", -3, { -4, -2 }, Outcome::LANDS, { 46, -1 }, Outcome::STAYS, { 49, 50 } },
    };

    for ( const Creature & creature : creatures ) {
        ASSERT_EQ( Monster( creature.monster ).isWide(), creature.wide ) << creature.name;
        ASSERT_EQ( Monster( creature.monster ).isFlying(), creature.flying ) << creature.name;
        for ( const Case & c : cases ) {
            const std::string label = std::string( creature.name ) + ", " + c.label;
            kit::BattleBuilder builder;
            builder.defender( creature.monster, 5, head );
            for ( const int other : c.others ) {
                builder.attacker( Monster::PEASANT, 10, head + other );
            }
            if ( c.others.empty() ) {
                builder.attacker( Monster::PEASANT, 10, 0 );
            }
            auto battle = builder.build();
            Battle::Arena & arena = battle->arena();
            Battle::Unit & unit = battle->defender( 0 );
            ASSERT_TRUE( unit.isReflect() ) << label;
            ASSERT_EQ( placeOf( unit ), ( Place{ head, creature.wide ? head + 1 : -1 } ) ) << label << "\n" << kit::printBoard( arena );
            expectSoundBoard( arena, label + ", before" );
            const auto before = placesByUid( arena );

            const Outcome outcome = creature.wide ? c.wide : c.narrow;
            const Place place = creature.wide ? c.widePlace : c.narrowPlace;

            testing::internal::CaptureStderr();
            Battle::Command command( Battle::CommandType::MOVE, static_cast<int32_t>( unit.GetUID() ), head + c.destination, -1, -1 );
            arena.ApplyAction( command );
            const std::string errors = testing::internal::GetCapturedStderr();

            switch ( outcome ) {
            case Outcome::REFUSED:
                EXPECT_TRUE( hasErrorLine( errors, "ApplyActionMove" ) ) << label << ": " << errors;
                EXPECT_EQ( placesByUid( arena ), before ) << label << "\n" << kit::printBoard( arena );
                break;
            case Outcome::STAYS:
                EXPECT_EQ( placesByUid( arena ), before ) << label << "\n" << kit::printBoard( arena );
                break;
            case Outcome::LANDS:
                EXPECT_EQ( errors.find( "[ERROR]" ), std::string::npos ) << label << ": " << errors;
                EXPECT_EQ( placeOf( unit ), place ) << label << ": stands on " << describe( placeOf( unit ) ) << "\n"
                                                    << kit::printBoard( arena );
                break;
            }
            EXPECT_EQ( unit.isReflect(), true ) << label << ": the defender turns back to its side's facing";
            // Nobody else moved.
            for ( const auto & [uid, at] : before ) {
                if ( uid != unit.GetUID() ) {
                    EXPECT_EQ( placesByUid( arena ).at( uid ), at ) << label << ": unit " << uid << " moved";
                }
            }
            expectSoundBoard( arena, label );
        }
    }
}

// The same for a unit facing right (an attacker), whose landing place lies the other way.
TEST( BattlePlacement, AMoveOfAnAttackerToItsOwnHeadNeverLandsOnItsNeighbour )
{
    using namespace battle_placement_test;

    for ( const int monster : { Monster::GOBLIN, Monster::GARGOYLE, Monster::CAVALRY, Monster::GRIFFIN } ) {
        for ( const bool neighbourAhead : { true, false } ) {
            const std::string label
                = Monster( monster ).GetMultiName() + ( neighbourAhead ? std::string( ", a unit ahead" ) : ", free ahead" );
            constexpr int32_t head = 49;
            kit::BattleBuilder builder;
            builder.attacker( monster, 5, head ).defender( Monster::PEASANT, 10, neighbourAhead ? head + 1 : 98 );
            auto battle = builder.build();
            Battle::Arena & arena = battle->arena();
            Battle::Unit & unit = battle->attacker( 0 );
            ASSERT_FALSE( unit.isReflect() ) << label;
            const auto before = placesByUid( arena );

            testing::internal::CaptureStderr();
            Battle::Command command( Battle::CommandType::MOVE, static_cast<int32_t>( unit.GetUID() ), head, -1, -1 );
            arena.ApplyAction( command );
            const std::string errors = testing::internal::GetCapturedStderr();

            if ( !unit.isWide() ) {
                EXPECT_EQ( placesByUid( arena ), before ) << label;
            }
            else if ( neighbourAhead ) {
                EXPECT_TRUE( hasErrorLine( errors, "ApplyActionMove" ) ) << label << ": " << errors;
                EXPECT_EQ( placesByUid( arena ), before ) << label;
            }
            else {
                EXPECT_EQ( placeOf( unit ), ( Place{ head + 1, head } ) ) << label;
            }
            expectSoundBoard( arena, label );
        }
    }
}
