// The battle command: the one record through which everything that changes a
// running battle passes, from the battle screen, the artificial opponent and the
// arena itself. A command is a type plus a small stack of integer parameters that
// its handler pops in the order the producer gave them.
//
// Commands are outside input for their handlers, so reading is always safe: popping
// an empty stack yields 0 (`GetValue`) or leaves the target alone (`operator>>`),
// and a type outside the known ones is kept as it is for the handler to ignore.
// A command owns its parameters and is copied and moved like a value; it is never
// written to a file. Main thread only, like the whole battle.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

namespace Battle {
    // The values are fixed: they are folded into the battle's seed, so replays depend on them.
    enum class CommandType : int32_t
    {
        MOVE = 0,
        ATTACK = 1,
        SPELLCAST = 2,
        MORALE = 3,
        CATAPULT = 4,
        TOWER = 5,
        RETREAT = 6,
        SURRENDER = 7,
        SKIP = 8,
        END_TURN = 9,
        AUTO_BATTLE = 10
    };

    class Command
    {
    public:
        // A command with no parameters; the catapult's command is built this way and filled with `operator<<`.
        explicit Command( const CommandType type ) : _type( type ) {}

        // A command whose parameters read back as p1, p2, p3, p4. Only the parameters the
        // type carries are kept (by convention callers pass -1 for the others); a type that
        // is not known keeps none.
        Command( CommandType type, int32_t p1, int32_t p2, int32_t p3, int32_t p4 );

        CommandType GetType() const { return _type; }

        // Pushes a parameter on top: it is the next one read.
        Command & operator<<( int32_t value );

        // Pops the top parameter into value; on an empty stack value keeps what it held, so a
        // handler that must tell a missing cell from cell 0 presets the target to -1.
        Command & operator>>( int32_t & value );

        // Pops and returns the top parameter, or 0 when none is left.
        int32_t GetValue();

        // The parameters still held, bottom of the stack first: the last element is read next.
        // This is the order in which the battle's seed takes them in.
        const std::vector<int32_t> & GetParameters() const { return _parameters; }

        // Turns the stack upside down, so that what was pushed first is read first: the
        // catapult pushes its shots in the order they were decided and then reverses.
        void ReverseParameters();

    private:
        std::vector<int32_t> _parameters;
        CommandType _type;
    };

    // The commands of one batch, worked off from the front while handlers may append
    // at the back; a list, so that appending never moves the command being applied.
    class Actions : public std::list<Command>
    {};

    // The battle's seed after taking in a batch of commands: each command's type, then its
    // stored parameters bottom first, each mixed in as
    // s ^= value + 0x9e3779b9 + (s << 6) + (s >> 2) in wrapping 32-bit arithmetic.
    // Automatic-combat switches are left out: a player may press one at any moment, even
    // outside a unit's turn, and a replay must not depend on when.
    uint32_t FoldCommandsIntoSeed( uint32_t seed, const Actions & actions );
} // namespace Battle
