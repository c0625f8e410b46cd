/*
 * Checks the battle command as a stack of 32-bit values under a type. The typed constructor stores
 * its arguments in reverse so that they are read back in argument order, while values pushed with
 * << come back last first until ReverseParameters turns the stack over. Reads remove what they
 * return, so a case compares the stored parameters before it drains them with readAll. The later
 * tests build on that stored order: the seed folding runs over it, and the kit's byte stream has
 * to rebuild commands that read the same.
 */
#include "battle_command.h"

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_battle_commands.h"

namespace {
    using Battle::Command;
    using Battle::CommandType;

    // Pops everything the command holds, top first.
    std::vector<int32_t> readAll( Command & command )
    {
        // GetValue removes the value it returns, and the loop ends only because of that. The
        // command is taken by reference and left empty, so a check of the stored order has to come
        // before this call.
        std::vector<int32_t> values;
        while ( !command.GetParameters().empty() ) {
            values.push_back( command.GetValue() );
        }
        return values;
    }
} // namespace

TEST( BattleCommand, TypedConstructorKeepsWhatTheTypeCarriesAndReadsBackInArgumentOrder )
{
    // One constructor call and what must remain of it. Arguments the type does not carry are still
    // passed, some with values other than -1, to show that they are dropped.
    struct Case
    {
        std::string name;
        CommandType type;
        int32_t p1, p2, p3, p4;
        // Bottom of the stack first: the reverse of the argument order.
        std::vector<int32_t> stored;
    };
    // For example, a move given 7 and 30 stores { 30, 7 } and so reads 7 and then 30. The spell
    // without a target keeps its -1 but drops both 50s, since the target decides how many values
    // are stored.
    const Case cases[] = {
        { "move", CommandType::MOVE, 7, 30, -1, -1, { 30, 7 } },
        { "attack", CommandType::ATTACK, 7, 12, 41, 32, { 32, 41, 12, 7 } },
        { "shot", CommandType::ATTACK, 7, 12, 41, 0, { 0, 41, 12, 7 } },
        { "teleport", CommandType::SPELLCAST, 5, 12, 40, -1, { 40, 12, 5 } },
        { "teleport keeps three", CommandType::SPELLCAST, 5, 12, 40, 77, { 40, 12, 5 } },
        { "mirror image", CommandType::SPELLCAST, 41, 33, -1, -1, { 33, 41 } },
        { "lightning", CommandType::SPELLCAST, 1, 33, -1, -1, { 33, 1 } },
        { "spell without target", CommandType::SPELLCAST, 1, -1, 50, 50, { -1, 1 } },
        { "morale", CommandType::MORALE, 3, 1, 9, 9, { 1, 3 } },
        { "catapult", CommandType::CATAPULT, 2, 3, 50, 1, {} },
        { "tower", CommandType::TOWER, 4, 9, -1, -1, { 9, 4 } },
        { "retreat", CommandType::RETREAT, 7, 8, 9, 10, {} },
        { "surrender", CommandType::SURRENDER, 7, -1, -1, -1, {} },
        { "skip", CommandType::SKIP, 7, 1, -1, -1, { 1, 7 } },
        { "end turn", CommandType::END_TURN, 7, -1, -1, -1, { 7 } },
        { "auto battle", CommandType::AUTO_BATTLE, 4, -1, -1, -1, { 4 } },
        // Types nobody handles keep their value and nothing else.
        { "type -1", static_cast<CommandType>( -1 ), 7, 30, 1, 1, {} },
        { "type 11", static_cast<CommandType>( 11 ), 7, 30, 1, 1, {} },
        { "type max", static_cast<CommandType>( INT32_MAX ), 7, 30, 1, 1, {} },
    };
    for ( const Case & c : cases ) {
        Command command( c.type, c.p1, c.p2, c.p3, c.p4 );
        // The stored vector is compared first, because readAll on the next lines empties it.
        EXPECT_EQ( command.GetParameters(), c.stored ) << c.name;

        // The last element is the top of the stack, so the reads are the stored values backwards.
        const std::vector<int32_t> expected( c.stored.rbegin(), c.stored.rend() );
        EXPECT_EQ( readAll( command ), expected ) << c.name;
        // readAll has emptied the command, so this read finds nothing and must give 0.
        EXPECT_EQ( command.GetValue(), 0 ) << c.name;
        // Reading consumes the parameters, never the type.
        EXPECT_EQ( command.GetType(), c.type ) << c.name;
    }
}

TEST( BattleCommand, ReadingPastTheLastParameterIsSafeAndDefined )
{
    // The two ways of reading differ on an empty command: >> leaves its target as it was, GetValue
    // returns 0. Here the move holds two values, so the third >> finds nothing and the preset -1
    // stays.
    Command move( CommandType::MOVE, 7, 30, -1, -1 );
    int32_t uid = -1;
    int32_t cell = -1;
    int32_t missing = -1;
    move >> uid >> cell >> missing;
    EXPECT_EQ( uid, 7 );
    EXPECT_EQ( cell, 30 );
    // A handler that must tell a missing cell from cell 0 presets the target.
    EXPECT_EQ( missing, -1 );

    // An empty command yields 0 as often as it is asked, and stays empty.
    Command retreat( CommandType::RETREAT );
    // Three reads in a row show that an empty read neither fails nor leaves anything behind for
    // the next one.
    for ( int i = 0; i < 3; ++i ) {
        EXPECT_EQ( retreat.GetValue(), 0 );
    }
    // A preset that is neither 0 nor -1 shows that >> did not write a default.
    int32_t untouched = 12345;
    retreat >> untouched;
    EXPECT_EQ( untouched, 12345 );
    EXPECT_TRUE( retreat.GetParameters().empty() );
}

TEST( BattleCommand, PushedParametersReadLastFirstUnlessReversed )
{
    // END_TURN given without arguments starts with an empty stack, so only the pushed values are
    // read.
    Command pushed( CommandType::END_TURN );
    pushed << 1 << 2 << 3;
    EXPECT_EQ( readAll( pushed ), ( std::vector<int32_t>{ 3, 2, 1 } ) );

    // A pushed parameter goes on top of what the typed constructor stored.
    Command move( CommandType::MOVE, 7, 30, -1, -1 );
    move << 99;
    EXPECT_EQ( readAll( move ), ( std::vector<int32_t>{ 99, 7, 30 } ) );
}

TEST( BattleCommand, CatapultShotsReadBackInTheOrderTheyWereDecided )
{
    struct Shot
    {
        int32_t target;
        int32_t damage;
        int32_t hit;
    };
    // The rounds cover no shot, one, two and three, so the leading count is also checked when
    // nothing follows it.
    const std::vector<std::vector<Shot>> rounds = {
        {},
        { { 3, 2, 1 } },
        // A target of 0 means nothing was left to shoot at.
        { { 3, 2, 1 }, { 0, 0, 0 } },
        { { 1, 1, 0 }, { 6, 2, 1 }, { 8, 1, 1 } },
    };
    for ( const std::vector<Shot> & shots : rounds ) {
        Command command( CommandType::CATAPULT );
        // The count is pushed first so that after the reversal it lies on top, where a reader
        // needs it to know how many triples follow.
        command << static_cast<int32_t>( shots.size() );
        for ( const Shot & shot : shots ) {
            command << shot.target << shot.damage << shot.hit;
        }
        // For the single shot { 3, 2, 1 } the stack is 1, 3, 2, 1 from the bottom. Reversed it is
        // 1, 2, 3, 1, and popping from the end gives the count 1 and then 3, 2, 1. Without this
        // step the last hit would be read first.
        command.ReverseParameters();

        std::vector<int32_t> expected = { static_cast<int32_t>( shots.size() ) };
        for ( const Shot & shot : shots ) {
            expected.insert( expected.end(), { shot.target, shot.damage, shot.hit } );
        }
        EXPECT_EQ( readAll( command ), expected ) << shots.size() << " shots";
    }
}

TEST( BattleCommand, CopiesReadIndependently )
{
    // The original is const and therefore cannot be read with GetValue; its copy can be drained,
    // and the original must still hold all four values.
    const Command original( CommandType::ATTACK, 7, 12, 41, 32 );
    Command copy = original;
    EXPECT_EQ( readAll( copy ), ( std::vector<int32_t>{ 7, 12, 41, 32 } ) );
    EXPECT_EQ( original.GetParameters(), ( std::vector<int32_t>{ 32, 41, 12, 7 } ) );

    Battle::Actions actions;
    actions.push_back( original );
    actions.emplace_back( CommandType::END_TURN, 7, -1, -1, -1 );
    // This takes one value from the element in the list, not from the command that was pushed into
    // it.
    EXPECT_EQ( actions.front().GetValue(), 7 );
    EXPECT_EQ( original.GetParameters().size(), 4u );
}

TEST( BattleCommand, SeedTakesInTypesAndStoredParametersBottomFirst )
{
    // Builds a list from copies, so the same const commands can serve in several batches.
    const auto batch = []( std::initializer_list<Command> commands ) {
        Battle::Actions actions;
        for ( const Command & command : commands ) {
            actions.push_back( command );
        }
        return actions;
    };
    const Command move( CommandType::MOVE, 7, 30, -1, -1 );
    const Command attack( CommandType::ATTACK, 7, 12, 41, 32 );
    const Command endTurn( CommandType::END_TURN, 7, -1, -1, -1 );
    const Command autoBattle( CommandType::AUTO_BATTLE, 4, -1, -1, -1 );

    // One batch folded into one starting seed. An empty batch and one with nothing but automatic
    // combat must both return the seed unchanged.
    struct Case
    {
        std::string name;
        uint32_t seed;
        Battle::Actions actions;
        uint32_t folded;
    };
    // Committed values: a change here changes every replayed battle.
    const Case cases[] = {
        { "empty batch", 12345, {}, 12345 },
        { "end turn alone still changes the seed", 12345, batch( { endTurn } ), 0xc8f2c923 },
        { "from seed 0", 0, batch( { endTurn } ), 0xcd94b172 },
        { "move, attack, end turn", 12345, batch( { move, attack, endTurn } ), 0x79366d5e },
        { "automatic combat is left out", 12345, batch( { autoBattle, move, attack, autoBattle, endTurn } ), 0x79366d5e },
        { "only automatic combat", 12345, batch( { autoBattle } ), 12345 },
        { "-1 goes in as 0xffffffff", 0xffffffff, batch( { Command( CommandType::SPELLCAST, 1, -1, -1, -1 ) } ), 0xd465555d },
    };
    // The two rows that differ only in the automatic combat commands expect the same result, which
    // shows that those commands are skipped wherever they stand.
    for ( const Case & c : cases ) {
        EXPECT_EQ( Battle::FoldCommandsIntoSeed( c.seed, c.actions ), c.folded ) << c.name;
    }

    // The stored order counts: the same values pushed the other way round fold differently.
    Command swapped( CommandType::MOVE );
    // This stores { 7, 30 }, while the typed move stores { 30, 7 }: same type, same values, other
    // order.
    swapped << 7 << 30;
    EXPECT_NE( Battle::FoldCommandsIntoSeed( 12345, batch( { swapped } ) ), Battle::FoldCommandsIntoSeed( 12345, batch( { move } ) ) );
}

TEST( KitCommandStream, WrittenCommandsReadBackAsBuilt )
{
    using kit::CommandArgument;
    // A uid argument is an index into this list, taken modulo its four entries: index 2 gives 7,
    // and index 5 gives entry 1, which is 3.
    const std::vector<uint32_t> uids = { 0, 3, 7, 250 };
    const std::vector<kit::StreamCommand> commands = {
        { 0, true, { { CommandArgument::UID, 2 }, { CommandArgument::CELL, 30 } } },
        { 1,
          true,
          { { CommandArgument::UID, 2 }, { CommandArgument::UID, 5 }, { CommandArgument::CELL, -5 }, { CommandArgument::SMALL, 0 } } },
        { 2, true, { { CommandArgument::SPELL, 5 }, { CommandArgument::CELL, 200 }, { CommandArgument::CELL, 0 } } },
        { 4,
          false,
          { { CommandArgument::SMALL, 1 }, { CommandArgument::SMALL, 3 }, { CommandArgument::SMALL, 2 }, { CommandArgument::SMALL, 1 } } },
        { 9, false, {} },
        { -2, false, { { CommandArgument::RAW, INT32_MIN } } },
        { 12, true, { { CommandArgument::RAW, INT32_MAX } } },
        { 1000, false, { { CommandArgument::SMALL, -128 }, { CommandArgument::SMALL, 127 } } },
        { INT32_MIN, true, {} },
    };
    // The type as a plain number, so that values outside the enumeration can be compared too, and
    // the values in reading order.
    struct Expected
    {
        int32_t type;
        std::vector<int32_t> reads;
    };
    // The flag in each stream command decides what survives an unhandled type: type 12 with true
    // keeps nothing, as with the typed constructor, while type 1000 with false keeps both of its
    // values.
    const Expected expected[] = {
        { 0, { 7, 30 } },
        // Uid index 5 wraps to the list's second entry.
        { 1, { 7, 3, -5, 0 } },
        { 2, { 5, 200, 0 } },
        { 4, { 1, 3, 2, 1 } },
        { 9, {} },
        { -2, { INT32_MIN } },
        { 12, {} },
        { 1000, { -128, 127 } },
        { INT32_MIN, {} },
    };

    const std::vector<uint8_t> bytes = kit::commandStream( commands );
    Battle::Actions actions = kit::readCommandStream( bytes.data(), bytes.size(), uids );
    // The sizes must agree before the loop, which indexes the expectations by the command's
    // position.
    ASSERT_EQ( actions.size(), std::size( expected ) );
    size_t i = 0;
    for ( Command & command : actions ) {
        EXPECT_EQ( static_cast<int32_t>( command.GetType() ), expected[i].type ) << i;
        EXPECT_EQ( readAll( command ), expected[i].reads ) << i;
        ++i;
    }
}

TEST( KitCommandStream, AnyBytesGiveCommandsAndCutStreamsReadZeros )
{
    // A pushed command promising seven arguments, cut after the first.
    const std::vector<uint8_t> cut = { 0x70 | 11, static_cast<uint8_t>( kit::CommandArgument::SMALL ), 0xFF };
    // The first byte, 0x7B, carries the count 7 in its upper half. The one argument present is
    // 0xFF, read as a signed byte and so -1; the six that were cut off read as 0.
    Battle::Actions actions = kit::readCommandStream( cut.data(), cut.size(), {} );
    ASSERT_EQ( actions.size(), 1u );
    EXPECT_EQ( actions.front().GetType(), CommandType::END_TURN );
    EXPECT_EQ( readAll( actions.front() ), ( std::vector<int32_t>{ -1, 0, 0, 0, 0, 0, 0 } ) );

    // With no uids to choose from, a uid argument is 0.
    const std::vector<kit::StreamCommand> commands = { { 9, true, { { kit::CommandArgument::UID, 3 } } } };
    const std::vector<uint8_t> bytes = kit::commandStream( commands );
    actions = kit::readCommandStream( bytes.data(), bytes.size(), {} );
    ASSERT_EQ( actions.size(), 1u );
    EXPECT_EQ( actions.front().GetValue(), 0 );

    // A null pointer is allowed together with a length of 0 and gives an empty list.
    EXPECT_TRUE( kit::readCommandStream( nullptr, 0, {} ).empty() );
}
